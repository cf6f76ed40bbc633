// The monitor resource's operations.
#include <map>
#include <string>

#include "internal/clients/pravine/rest.h"
#include "internal/pravine/synthetics/synthetics.h"
#include "libs/framework/resourcevalidator/resourcevalidator.h"
#include "libs/tfplugin/tftypes/tftypes.h"

namespace pravine::synthetics {

namespace fw = framework;

namespace {

namespace tft = tfplugin::tftypes;

// The monitor as state: the answer over the planned or prior model.
void SetState(const common::Context& ctx, const TfModelV0& prior, const pravinerest::pvapi::SyntheticsMonitor& monitor,
              fw::tfsdk::State* state, Diagnostics& diags) {
  auto [model, d] = prior.ToModelV0(ctx, monitor);
  diags.Append(d);
  // The diagnostics are the caller's, so an error collected earlier also keeps the state from
  // being written, not just one from this conversion.
  if (diags.HasError() || !model) return;
  diags.Append(state->Set(ctx, *model));
}

// What a create or an update leaves in state: the planned value wherever the plan knows it, as
// Terraform takes the result of an apply only so; the answer where the plan left the value to
// Pravine. What Pravine made of a configured value (a member it dropped or stores otherwise) shows
// at the next read.
tft::Value PlannedWhereKnown(const tft::Value& planned, const tft::Value& answered) {
  // A null counts as known, so an attribute planned as null stays null even if Pravine answers
  // with a value.
  if (planned.IsWhollyKnown()) return planned;
  // Only objects are merged member by member. A list or map with an unknown anywhere inside is
  // taken whole from the answer, since its elements can't be paired by name. An answer that is
  // null or unknown has no members to descend into and is returned as it is.
  if (planned.IsUnknown() || !answered.IsKnown() || answered.IsNull() || !planned.Type().IsObject()) return answered;
  std::map<std::string, tft::Value> out;
  // Planned {name: "a", id: unknown} with answered {name: "A", id: "x/1"} gives {name: "a", id:
  // "x/1"}. The lookup throws on a missing name, so both values must have the same members, as
  // they do when both follow the resource's schema.
  for (const auto& [name, value] : planned.Attributes())
    out.emplace(name, PlannedWhereKnown(value, answered.Attributes().at(name)));
  return tft::Value::Object(planned.Type(), std::move(out));
}

// SetState after a create or an update.
void SetAppliedState(const common::Context& ctx, const TfModelV0& plan, const tft::Value& planned,
                     const pravinerest::pvapi::SyntheticsMonitor& monitor, fw::tfsdk::State* state,
                     Diagnostics& diags) {
  SetState(ctx, plan, monitor, state, diags);
  // Has to run after SetState, which puts the full answer into the raw state that is merged here.
  // After an error that value may not have been written, so the merge is skipped.
  if (!diags.HasError()) state->Raw = PlannedWhereKnown(planned, state->Raw);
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
  // A monitor has exactly one type block, so both none and two are refused, and it needs a place
  // to run: locations, private_locations or both. These checks run on the configuration, before
  // any call to Pravine.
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
  // The request is built and its errors are checked before the call, so a plan that can't be
  // converted creates nothing in Pravine.
  auto [request, rd] = plan.ToPravineAPIRequest(ctx);
  diags.Append(rd);
  if (diags.HasError()) return;
  const std::string space = plan.SpaceID.ValueString();
  auto [monitor, md] =
      clients::pravine::CreateMonitor(ctx, *rest, request->config, *request->fields, space, plan.Name.ValueString());
  diags.Append(md);
  if (!monitor) return;
  // The raw plan is passed beside the decoded model because the merge works on the untyped value,
  // where known and unknown members can be told apart at every depth.
  SetAppliedState(ctx, plan, req.Plan.Raw, *monitor, &resp->State, diags);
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
  // The stored id is always parsed as composite here, with no path for a plain id as the private
  // location has. The result is dereferenced only after the error check below.
  auto [id, idd] = GetCompositeId(state.ID.ValueString());
  diags.Append(idd);
  if (diags.HasError()) return;
  auto [monitor, md] = clients::pravine::GetMonitor(ctx, *rest, id->ResourceId, id->ClusterId);
  diags.Append(md);
  if (diags.HasError()) return;
  // A missing monitor without an error was deleted outside Terraform. Removing it from state lets
  // the next plan create it again.
  if (!monitor) {
    resp->State.RemoveResource(ctx);
    return;
  }
  // Read saves the answer without merging in planned values, so this is where a difference between
  // Pravine and the configuration becomes visible.
  SetState(ctx, state, *monitor, &resp->State, diags);
}

void MonitorResource::Update(const common::Context& ctx, const fw::resource::UpdateRequest& req,
                             fw::resource::UpdateResponse* resp) {
  auto& diags = resp->Diagnostics;
  auto [rest, client_diags] = clients::PravineClientOf(client_.get(), kRestClientMissing);
  diags.Append(client_diags);
  if (!rest) return;
  TfModelV0 plan, prior;
  diags.Append(req.Plan.Get(ctx, &plan));
  // Both decodes run before the check, so problems in the plan and in the prior state are reported
  // together.
  diags.Append(req.State.Get(ctx, &prior));
  if (diags.HasError()) return;
  // Unlike in Create, the prior state goes into the conversion along with the plan.
  auto [request, rd] = plan.ToPravineAPIRequest(ctx, &prior);
  diags.Append(rd);
  if (diags.HasError()) return;
  // The id comes from the plan, not from the prior state, so the plan must already carry the known
  // id: an unknown one would read as an empty string.
  auto [id, idd] = GetCompositeId(plan.ID.ValueString());
  diags.Append(idd);
  if (diags.HasError()) return;
  const std::string space = plan.SpaceID.ValueString();
  auto [monitor, md] = clients::pravine::UpdateMonitor(ctx, *rest, id->ResourceId, request->config, *request->fields,
                                                       space, plan.Name.ValueString());
  diags.Append(md);
  if (!monitor) return;
  SetAppliedState(ctx, plan, req.Plan.Raw, *monitor, &resp->State, diags);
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
  // The call is addressed by the resource part of the id and the space, both from state, as a
  // delete has no plan to read.
  diags.Append(clients::pravine::DeleteMonitor(ctx, *rest, id->ResourceId, space, state.ID.ValueString()));
}

void MonitorResource::ImportState(const common::Context& ctx, const fw::resource::ImportStateRequest& req,
                                  fw::resource::ImportStateResponse* resp) {
  // Import stores the given id unparsed; the read that follows splits it and reports a malformed
  // one.
  fw::resource::ImportStatePassthroughID(ctx, fw::path::Root("id"), req, resp);
}

std::shared_ptr<fw::resource::Resource> NewResource() { return std::make_shared<MonitorResource>(); }

}  // namespace pravine::synthetics
