// The monitor resource's operations.
#include "internal/pravine/synthetics/synthetics.h"
#include "libs/framework/resourcevalidator/resourcevalidator.h"
#include "libs/pravine-rest/client.h"

namespace synthetics {

namespace fw = framework;

namespace {

// The monitor as state: the answer over the planned or prior model.
void SetState(const common::Context& ctx, const TfModelV0& prior, const pvapi::SyntheticsMonitor& monitor,
              fw::tfsdk::State* state, Diagnostics& diags) {
  auto [model, d] = prior.ToModelV0(ctx, monitor);
  diags.Append(d);
  if (diags.HasError() || !model) return;
  diags.Append(state->Set(ctx, *model));
}

}  // namespace

void MonitorResource::Metadata(const common::Context&, const fw::resource::MetadataRequest& req,
                               fw::resource::MetadataResponse* resp) {
  resp->TypeName = req.ProviderTypeName + "_pravine_synthetics_monitor";
}

void MonitorResource::Schema(const common::Context&, const fw::resource::SchemaRequest&,
                             fw::resource::SchemaResponse* resp) {
  resp->Schema = GetSchema();
}

void MonitorResource::Configure(const common::Context&, const fw::resource::ConfigureRequest& req,
                                fw::resource::ConfigureResponse* resp) {
  auto [client, d] = clients::ConvertProviderData(req.ProviderData);
  resp->Diagnostics.Append(d);
  client_ = client;
}

std::vector<std::shared_ptr<const fw::validator::ConfigValidator>> MonitorResource::ConfigValidators(
    const common::Context&) {
  namespace rv = fw::resourcevalidator;
  using fw::path::MatchRoot;
  return {rv::ExactlyOneOf(MatchRoot("http"), MatchRoot("tcp"), MatchRoot("icmp"), MatchRoot("browser")),
          rv::AtLeastOneOf(MatchRoot("locations"), MatchRoot("private_locations"))};
}

void MonitorResource::Create(const common::Context& ctx, const fw::resource::CreateRequest& req,
                             fw::resource::CreateResponse* resp) {
  auto& diags = resp->Diagnostics;
  auto [rest, client_diags] = clients::PravineClientOf(client_.get(), kRestClientMissing);
  diags.Append(client_diags);
  if (!rest) return;
  TfModelV0 plan;
  diags.Append(req.Plan.Get(ctx, &plan));
  if (diags.HasError()) return;
  auto [request, rd] = plan.ToPravineAPIRequest(ctx);
  diags.Append(rd);
  if (diags.HasError()) return;
  const std::string space = plan.SpaceID.ValueString();
  auto monitor = rest->API->PravineSynthetics->Monitor->Add(ctx, request->config, *request->fields, space);
  if (!monitor.ok()) {
    diags.AddError("Failed to create Pravine monitor `" + plan.Name.ValueString() + "`, namespace " + space,
                   monitor.error().message());
    return;
  }
  SetState(ctx, plan, *monitor, &resp->State, diags);
}

void MonitorResource::Read(const common::Context& ctx, const fw::resource::ReadRequest& req,
                           fw::resource::ReadResponse* resp) {
  auto& diags = resp->Diagnostics;
  auto [rest, client_diags] = clients::PravineClientOf(client_.get(), kRestClientMissing);
  diags.Append(client_diags);
  if (!rest) return;
  TfModelV0 state;
  diags.Append(req.State.Get(ctx, &state));
  if (diags.HasError()) return;
  auto [id, idd] = GetCompositeId(state.ID.ValueString());
  diags.Append(idd);
  if (diags.HasError()) return;
  auto monitor = rest->API->PravineSynthetics->Monitor->Get(ctx, id->ResourceId, id->ClusterId);
  if (!monitor.ok()) {
    auto api = pvapi::AsAPIError(monitor.error());
    if (api && api->Code == 404) {
      resp->State.RemoveResource(ctx);
      return;
    }
    diags.AddError("Failed to get monitor `" + id->ResourceId + "`, namespace " + id->ClusterId, monitor.error().message());
    return;
  }
  SetState(ctx, state, *monitor, &resp->State, diags);
}

void MonitorResource::Update(const common::Context& ctx, const fw::resource::UpdateRequest& req,
                             fw::resource::UpdateResponse* resp) {
  auto& diags = resp->Diagnostics;
  auto [rest, client_diags] = clients::PravineClientOf(client_.get(), kRestClientMissing);
  diags.Append(client_diags);
  if (!rest) return;
  TfModelV0 plan;
  diags.Append(req.Plan.Get(ctx, &plan));
  if (diags.HasError()) return;
  auto [request, rd] = plan.ToPravineAPIRequest(ctx);
  diags.Append(rd);
  if (diags.HasError()) return;
  auto [id, idd] = GetCompositeId(plan.ID.ValueString());
  diags.Append(idd);
  if (diags.HasError()) return;
  const std::string space = plan.SpaceID.ValueString();
  auto monitor =
      rest->API->PravineSynthetics->Monitor->Update(ctx, id->ResourceId, request->config, *request->fields, space);
  if (!monitor.ok()) {
    diags.AddError("Failed to update Pravine monitor `" + plan.Name.ValueString() + "`, namespace " + space,
                   monitor.error().message());
    return;
  }
  SetState(ctx, plan, *monitor, &resp->State, diags);
}

void MonitorResource::Delete(const common::Context& ctx, const fw::resource::DeleteRequest& req,
                             fw::resource::DeleteResponse* resp) {
  auto& diags = resp->Diagnostics;
  auto [rest, client_diags] = clients::PravineClientOf(client_.get(), kRestClientMissing);
  diags.Append(client_diags);
  if (!rest) return;
  TfModelV0 state;
  diags.Append(req.State.Get(ctx, &state));
  if (diags.HasError()) return;
  auto [id, idd] = GetCompositeId(state.ID.ValueString());
  diags.Append(idd);
  if (diags.HasError()) return;
  const std::string space = state.SpaceID.ValueString();
  // Pravine's per-monitor statuses are not examined: an accepted call counts as deleted.
  auto statuses = rest->API->PravineSynthetics->Monitor->Delete(ctx, space, {id->ResourceId});
  if (!statuses.ok()) {
    diags.AddError("Failed to delete monitor `" + state.ID.ValueString() + "`, namespace " + space,
                   statuses.error().message());
  }
}

void MonitorResource::ImportState(const common::Context& ctx, const fw::resource::ImportStateRequest& req,
                                  fw::resource::ImportStateResponse* resp) {
  fw::resource::ImportStatePassthroughID(ctx, fw::path::Root("id"), req, resp);
}

std::shared_ptr<fw::resource::Resource> NewResource() { return std::make_shared<MonitorResource>(); }

}  // namespace synthetics
