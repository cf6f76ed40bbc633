// The server host resource's operations.
#include "internal/clients/lookup.h"
#include "internal/clients/tavrin/tavrin.h"
#include "internal/tavrin/server_host/server_host.h"

namespace tavrin::server_host {

namespace types = framework::types;

namespace fw = framework;

using fw::diag::Diagnostics;

namespace {

// The flag is sent only when configured: the state's copy of Tavrin's answer is no request.
ServerHostModel UnconfiguredDefaultDropped(const common::Context& ctx, const fw::tfsdk::Config& config,
                                           ServerHostModel plan, Diagnostics& diags) {
  types::Bool configured;
  diags.Append(config.GetAttribute(ctx, fw::path::Root("default"), &configured));
  if (configured.IsNull()) plan.Default = types::BoolNull();
  return plan;
}

}  // namespace

void ServerHostResource::Metadata(const common::Context&, const fw::resource::MetadataRequest& req,
                                  fw::resource::MetadataResponse* resp) {
  resp->TypeName = req.ProviderTypeName + "_tavrin_server_host";
}

void ServerHostResource::Schema(const common::Context&, const fw::resource::SchemaRequest&,
                                fw::resource::SchemaResponse* resp) {
  resp->Schema = GetSchema();
}

void ServerHostResource::Configure(const common::Context&, const fw::resource::ConfigureRequest& req,
                                   fw::resource::ConfigureResponse* resp) {
  auto [holder, d] = clients::ConvertProviderData(req.ProviderData);
  resp->Diagnostics.Append(d);
  client_ = holder;
}

void ServerHostResource::Create(const common::Context& ctx, const fw::resource::CreateRequest& req,
                                fw::resource::CreateResponse* resp) {
  auto& diags = resp->Diagnostics;
  ServerHostModel plan;
  diags.Append(req.Plan.Get(ctx, &plan));
  if (diags.HasError()) return;
  auto [tc, td] = clients::TavrinClientOf(client_.get());
  diags.Append(td);
  if (diags.HasError()) return;
  auto [body, bd] = UnconfiguredDefaultDropped(ctx, req.Config, plan, diags).ToAPICreateModel(ctx);
  diags.Append(bd);
  if (diags.HasError()) return;
  auto [created, cd] = clients::tavrin::CreateTavrinServerHost(ctx, *tc, body);
  diags.Append(cd);
  if (!diags.HasError()) diags.Append(plan.PopulateFromAPI(ctx, created));
  if (diags.HasError()) {
    // Made, but its answer refused: kept by its id beside the error, to be tainted and replaced.
    if (created && !created->Id.empty()) {
      plan.Id = plan.HostID = fw::types::StringValue(created->Id);
      diags.Append(resp->State.Set(ctx, plan));
    }
    return;
  }
  diags.Append(resp->State.Set(ctx, plan));
}

void ServerHostResource::Read(const common::Context& ctx, const fw::resource::ReadRequest& req,
                              fw::resource::ReadResponse* resp) {
  auto& diags = resp->Diagnostics;
  ServerHostModel state;
  diags.Append(req.State.Get(ctx, &state));
  if (diags.HasError()) return;
  auto [tc, td] = clients::TavrinClientOf(client_.get());
  diags.Append(td);
  if (diags.HasError()) return;
  auto [found, gd] = clients::tavrin::GetTavrinServerHost(ctx, *tc, state.HostID.ValueString());
  diags.Append(gd);
  if (diags.HasError()) return;
  if (!found) {
    resp->State.RemoveResource(ctx);
    return;
  }
  diags.Append(state.PopulateFromAPI(ctx, found));
  if (diags.HasError()) return;
  diags.Append(resp->State.Set(ctx, state));
}

void ServerHostResource::Update(const common::Context& ctx, const fw::resource::UpdateRequest& req,
                                fw::resource::UpdateResponse* resp) {
  auto& diags = resp->Diagnostics;
  ServerHostModel plan, prior;
  diags.Append(req.Plan.Get(ctx, &plan));
  diags.Append(req.State.Get(ctx, &prior));
  if (diags.HasError()) return;
  auto [tc, td] = clients::TavrinClientOf(client_.get());
  diags.Append(td);
  if (diags.HasError()) return;
  auto [body, bd] = UnconfiguredDefaultDropped(ctx, req.Config, plan, diags).ToAPIUpdateModel(ctx);
  diags.Append(bd);
  if (diags.HasError()) return;
  // The identifier is the prior state's: a changed one replaces the host instead.
  auto [updated, ud] = clients::tavrin::UpdateTavrinServerHost(ctx, *tc, prior.HostID.ValueString(), body);
  diags.Append(ud);
  if (diags.HasError()) return;
  diags.Append(plan.PopulateFromAPI(ctx, updated));
  if (diags.HasError()) return;
  diags.Append(resp->State.Set(ctx, plan));
}

void ServerHostResource::Delete(const common::Context& ctx, const fw::resource::DeleteRequest& req,
                                fw::resource::DeleteResponse* resp) {
  auto& diags = resp->Diagnostics;
  ServerHostModel state;
  diags.Append(req.State.Get(ctx, &state));
  if (diags.HasError()) return;
  auto [tc, td] = clients::TavrinClientOf(client_.get());
  diags.Append(td);
  if (diags.HasError()) return;
  diags.Append(clients::tavrin::DeleteTavrinServerHost(ctx, *tc, state.HostID.ValueString()));
}

void ServerHostResource::ImportState(const common::Context& ctx, const fw::resource::ImportStateRequest& req,
                                     fw::resource::ImportStateResponse* resp) {
  fw::resource::ImportStatePassthroughID(ctx, fw::path::Root("host_id"), req, resp);
}

std::shared_ptr<fw::resource::Resource> NewResource() { return std::make_shared<ServerHostResource>(); }

}  // namespace tavrin::server_host
