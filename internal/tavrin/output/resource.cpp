// The output resource's operations.
#include "internal/clients/lookup.h"
#include "internal/clients/tavrin/tavrin.h"
#include "internal/tavrin/output/output.h"

namespace tavrin::output {

namespace fw = framework;

using fw::diag::Diagnostics;

void OutputResource::Metadata(const common::Context&, const fw::resource::MetadataRequest& req,
                              fw::resource::MetadataResponse* resp) {
  resp->TypeName = req.ProviderTypeName + "_tavrin_output";
}

void OutputResource::Schema(const common::Context&, const fw::resource::SchemaRequest&,
                            fw::resource::SchemaResponse* resp) {
  resp->Schema = GetSchema();
}

void OutputResource::Configure(const common::Context&, const fw::resource::ConfigureRequest& req,
                               fw::resource::ConfigureResponse* resp) {
  auto [holder, d] = clients::ConvertProviderData(req.ProviderData);
  resp->Diagnostics.Append(d);
  client_ = holder;
}

void OutputResource::Create(const common::Context& ctx, const fw::resource::CreateRequest& req,
                            fw::resource::CreateResponse* resp) {
  auto& diags = resp->Diagnostics;
  OutputModel plan;
  diags.Append(req.Plan.Get(ctx, &plan));
  if (diags.HasError()) return;
  auto [tc, td] = clients::TavrinClientOf(client_.get());
  diags.Append(td);
  if (diags.HasError()) return;
  auto [body, bd] = plan.ToAPICreateModel(ctx);
  diags.Append(bd);
  if (diags.HasError()) return;
  auto [created, cd] = clients::tavrin::CreateOutput(ctx, *tc, body);
  diags.Append(cd);
  if (!diags.HasError()) diags.Append(plan.PopulateFromAPI(ctx, created));
  if (diags.HasError()) {
    // Made, but its answer refused: kept by its id beside the error, to be tainted and replaced.
    if (auto id = created ? clients::tavrin::OutputId(*created) : ""; !id.empty()) {
      plan.ID = plan.OutputID = fw::types::StringValue(id);
      diags.Append(resp->State.Set(ctx, plan));
    }
    return;
  }
  diags.Append(resp->State.Set(ctx, plan));
}

void OutputResource::Read(const common::Context& ctx, const fw::resource::ReadRequest& req,
                          fw::resource::ReadResponse* resp) {
  auto& diags = resp->Diagnostics;
  OutputModel state;
  diags.Append(req.State.Get(ctx, &state));
  if (diags.HasError()) return;
  auto [tc, td] = clients::TavrinClientOf(client_.get());
  diags.Append(td);
  if (diags.HasError()) return;
  auto [found, gd] = clients::tavrin::GetOutput(ctx, *tc, state.OutputID.ValueString());
  diags.Append(gd);
  if (diags.HasError()) {
    resp->State.RemoveResource(ctx);
    return;
  }
  if (!found) {
    resp->State.RemoveResource(ctx);
    return;
  }
  diags.Append(state.PopulateFromAPI(ctx, found));
  if (diags.HasError()) return;
  diags.Append(resp->State.Set(ctx, state));
}

void OutputResource::Update(const common::Context& ctx, const fw::resource::UpdateRequest& req,
                            fw::resource::UpdateResponse* resp) {
  auto& diags = resp->Diagnostics;
  OutputModel plan, prior;
  diags.Append(req.Plan.Get(ctx, &plan));
  diags.Append(req.State.Get(ctx, &prior));
  if (diags.HasError()) return;
  auto [tc, td] = clients::TavrinClientOf(client_.get());
  diags.Append(td);
  if (diags.HasError()) return;
  auto [body, bd] = plan.ToAPIUpdateModel(ctx, &prior);
  diags.Append(bd);
  if (diags.HasError()) return;
  auto [updated, ud] = clients::tavrin::UpdateOutput(ctx, *tc, plan.OutputID.ValueString(), body);
  diags.Append(ud);
  if (diags.HasError()) return;
  diags.Append(plan.PopulateFromAPI(ctx, updated));
  if (diags.HasError()) return;
  diags.Append(resp->State.Set(ctx, plan));
}

void OutputResource::Delete(const common::Context& ctx, const fw::resource::DeleteRequest& req,
                            fw::resource::DeleteResponse* resp) {
  auto& diags = resp->Diagnostics;
  OutputModel state;
  diags.Append(req.State.Get(ctx, &state));
  if (diags.HasError()) return;
  auto [tc, td] = clients::TavrinClientOf(client_.get());
  diags.Append(td);
  if (diags.HasError()) return;
  diags.Append(clients::tavrin::DeleteOutput(ctx, *tc, state.OutputID.ValueString()));
}

void OutputResource::ImportState(const common::Context& ctx, const fw::resource::ImportStateRequest& req,
                                 fw::resource::ImportStateResponse* resp) {
  fw::resource::ImportStatePassthroughID(ctx, fw::path::Root("output_id"), req, resp);
}

std::shared_ptr<fw::resource::Resource> NewResource() { return std::make_shared<OutputResource>(); }

}  // namespace tavrin::output
