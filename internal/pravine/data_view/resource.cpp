// The data view resource's operations.
#include "internal/clients/composite_id.h"
#include "internal/clients/lookup.h"
#include "internal/clients/pravine_oapi/pravine_oapi.h"
#include "internal/pravine/data_view/data_view.h"
#include "internal/utils/planmodifiers/answerform.h"
#include "internal/utils/typeutils.h"

namespace pravine::data_view {

namespace types = framework::types;

namespace fw = framework;

// Carries out create, read, update, delete and import of a data view, with DataViewModel as the
// carrier between framework values and API bodies. Configure has to store the client first, since
// the four operations that call Pravine resolve their API client from it. Create takes the space
// from the plan; read, update and delete split the stored id here, so "ops/logs/a" gives space
// "ops" and view "logs/a". An id that does not parse is taken as a bare view id in the given
// space, and the parse diagnostics are dropped. Answers are merged into the model before it is
// stored.
std::pair<std::string, std::string> GetViewIDAndSpaceID(const std::string& id, const std::string& space_id) {
  // Space ids never hold a "/", view ids may: the first "/" separates them.
  auto [parsed, d] = clients::CompositeIdFromStr(id);
  if (parsed) return {parsed->ClusterId, parsed->ResourceId};
  return {space_id, id};
}

void DataViewResource::Metadata(const common::Context&, const fw::resource::MetadataRequest& req,
                                fw::resource::MetadataResponse* resp) {
  resp->TypeName = req.ProviderTypeName + "_pravine_data_view";
}

void DataViewResource::Schema(const common::Context&, const fw::resource::SchemaRequest&,
                              fw::resource::SchemaResponse* resp) {
  resp->Schema = GetSchema();
}

void DataViewResource::Configure(const common::Context&, const fw::resource::ConfigureRequest& req,
                                 fw::resource::ConfigureResponse* resp) {
  auto [holder, d] = clients::ConvertProviderData(req.ProviderData);
  resp->Diagnostics.Append(d);
  // The holder is stored even when the conversion reported a problem. Each operation that needs
  // Pravine asks PravineOapiClientOf again and returns when that yields no client.
  client_ = holder;
}

void DataViewResource::Create(const common::Context& ctx, const fw::resource::CreateRequest& req,
                              fw::resource::CreateResponse* resp) {
  auto& diags = resp->Diagnostics;
  DataViewModel plan;
  diags.Append(req.Plan.Get(ctx, &plan));
  if (diags.HasError()) return;
  auto [body, bd] = plan.ToAPICreateModel(ctx);
  diags.Append(bd);
  if (diags.HasError()) return;
  auto [oapi, od] = clients::PravineOapiClientOf(client_.get());
  diags.Append(od);
  if (!oapi) return;
  const std::string space = plan.SpaceID.ValueString();
  auto [view, cd, status] = clients::pravine_oapi::CreateDataView(ctx, *oapi, space, body);
  diags.Append(cd);
  if (diags.HasError()) return;
  // Without the answer the view's identifier is not known, and the state could not be stored.
  if (!view) {
    diags.AddError("Unexpected answer from server", "Pravine created the data view but its answer was not JSON.");
    return;
  }
  // On a create the computed id is still unknown in the plan, and Terraform accepts only known
  // values after an apply, so the answer has to be merged in before State.Set.
  diags.Append(plan.PopulateFromAPI(ctx, view, space));
  if (diags.HasError()) return;
  // The mark goes to private state, outside the model. Create and Update write false; only a Read
  // that began without a view writes true.
  diags.Append(utils::planmodifiers::MarkWholeAnswer(ctx, &resp->Private, false));
  diags.Append(resp->State.Set(ctx, plan));
}

void DataViewResource::Read(const common::Context& ctx, const fw::resource::ReadRequest& req,
                            fw::resource::ReadResponse* resp) {
  auto& diags = resp->Diagnostics;
  DataViewModel state;
  diags.Append(req.State.Get(ctx, &state));
  if (diags.HasError()) return;
  auto [oapi, od] = clients::PravineOapiClientOf(client_.get());
  diags.Append(od);
  if (!oapi) return;
  auto [space, viewId] = GetViewIDAndSpaceID(state.ID.ValueString(), state.SpaceID.ValueString());
  auto [view, gd, status] = clients::pravine_oapi::GetDataView(ctx, *oapi, space, viewId);
  diags.Append(gd);
  if (diags.HasError()) return;
  // A 200 that is not JSON says nothing about the view: the state stays as it is.
  if (!view && status == 200) {
    diags.AddError("Unexpected answer from server",
                   "Pravine answered the read of data view \"" + viewId + "\" without JSON; the state is kept.");
    return;
  }
  if (!view) {
    // Reached only without an error diagnostic and with a status other than 200, so the view
    // counts as gone. Dropping it from the state makes the next plan propose a new one.
    resp->State.RemoveResource(ctx);
    return;
  }
  // Without a prior view (an import) the state takes the whole answer.
  const bool whole = !utils::IsKnown(state.DataView);
  // The flag above has to be taken before this call: once the answer is in state.DataView, an
  // import can no longer be told from a plain refresh.
  diags.Append(state.PopulateFromAPI(ctx, view, space));
  if (diags.HasError()) return;
  if (whole) diags.Append(utils::planmodifiers::MarkWholeAnswer(ctx, &resp->Private, true));
  diags.Append(resp->State.Set(ctx, state));
}

void DataViewResource::Update(const common::Context& ctx, const fw::resource::UpdateRequest& req,
                              fw::resource::UpdateResponse* resp) {
  auto& diags = resp->Diagnostics;
  DataViewModel plan;
  diags.Append(req.Plan.Get(ctx, &plan));
  if (diags.HasError()) return;
  auto [oapi, od] = clients::PravineOapiClientOf(client_.get());
  diags.Append(od);
  if (!oapi) return;
  // The prior state serves only ClearRemoved, which needs it beside the plan to see what the
  // configuration no longer holds.
  DataViewModel prior;
  diags.Append(req.State.Get(ctx, &prior));
  if (diags.HasError()) return;
  auto [body, bd] = plan.ToAPIUpdateModel(ctx);
  diags.Append(bd);
  // Must follow ToAPIUpdateModel because it works on the finished body. The error check comes
  // after both calls, so problems from either are reported together.
  diags.Append(plan.ClearRemoved(ctx, prior, &body));
  if (diags.HasError()) return;
  // The plan's id is known in an update because the schema copies it from the state
  // (UseStateForUnknown).
  auto [space, viewId] = GetViewIDAndSpaceID(plan.ID.ValueString(), plan.SpaceID.ValueString());
  // Without a JSON answer the planned values are stored as they are.
  auto [view, ud, status] = clients::pravine_oapi::UpdateDataView(ctx, *oapi, space, viewId, body);
  diags.Append(ud);
  if (diags.HasError()) return;
  // Unlike in Create, a null view is no error here, as the identifier is already known from the
  // plan.
  diags.Append(plan.PopulateFromAPI(ctx, view, space));
  if (diags.HasError()) return;
  diags.Append(utils::planmodifiers::MarkWholeAnswer(ctx, &resp->Private, false));
  diags.Append(resp->State.Set(ctx, plan));
}

void DataViewResource::Delete(const common::Context& ctx, const fw::resource::DeleteRequest& req,
                              fw::resource::DeleteResponse* resp) {
  auto& diags = resp->Diagnostics;
  DataViewModel state;
  diags.Append(req.State.Get(ctx, &state));
  if (diags.HasError()) return;
  auto [oapi, od] = clients::PravineOapiClientOf(client_.get());
  diags.Append(od);
  if (!oapi) return;
  auto [space, viewId] = GetViewIDAndSpaceID(state.ID.ValueString(), state.SpaceID.ValueString());
  // The state is not touched: the framework removes the resource when Delete returns without an
  // error, and keeps it otherwise.
  diags.Append(clients::pravine_oapi::DeleteDataView(ctx, *oapi, space, viewId));
}

void DataViewResource::ImportState(const common::Context& ctx, const fw::resource::ImportStateRequest& req,
                                   fw::resource::ImportStateResponse* resp) {
  // "<space>/<view id>", split at the first "/" so that a view id holding one can be imported.
  auto [id, d] = clients::CompositeIdFromStr(req.ID);
  resp->Diagnostics.Append(d);
  if (resp->Diagnostics.HasError()) return;
  // `data_view` is left null (not unknown) so that the imported state is wholly known; the read
  // that follows fills it either way.
  DataViewModel state{types::StringValue(req.ID), types::StringValue(id->ClusterId), types::BoolValue(false),
                      types::ObjectNull(GetDataViewAttrTypes())};
  // For "ops/logs" the state holds id "ops/logs", space_id "ops", override false (the schema's
  // default, so it causes no difference in the next plan) and a null view. That null is what makes
  // the following Read mark the answer as whole.
  resp->Diagnostics.Append(resp->State.Set(ctx, state));
}

std::shared_ptr<fw::resource::Resource> NewResource() { return std::make_shared<DataViewResource>(); }

}  // namespace pravine::data_view
