// The data stream lifecycle resource.
#include "internal/ferrisk/index/data_stream_lifecycle/data_stream_lifecycle.h"

#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/clients/lookup.h"
#include "internal/models/index.h"
#include "internal/utils/diags.h"

namespace ferrisk::index::data_stream_lifecycle {

namespace types = framework::types;

namespace fw = framework;
using fw::diag::Diagnostics;

// Existing state refers to the resource by this type name, so a changed suffix would cut it off
// from resources already managed.
void DataStreamLifecycleResource::Metadata(const common::Context&, const fw::resource::MetadataRequest& req,
                                           fw::resource::MetadataResponse* resp) {
  resp->TypeName = req.ProviderTypeName + "_ferrisk_data_stream_lifecycle";
}

void DataStreamLifecycleResource::Schema(const common::Context&, const fw::resource::SchemaRequest&,
                                         fw::resource::SchemaResponse* resp) {
  resp->Schema = GetSchema();
}

// Runs before the operations that talk to the server, all of which pass client_ on when they pick
// their client.
void DataStreamLifecycleResource::Configure(const common::Context&, const fw::resource::ConfigureRequest& req,
                                            fw::resource::ConfigureResponse* resp) {
  auto [client, d] = clients::ConvertProviderData(req.ProviderData);
  resp->Diagnostics.Append(d);
  client_ = client;
}

// Shared by Put and Read. It works on a copy of the given model, so values the server does not
// return, such as the connection block and the wildcard kinds, carry over from the plan or the
// prior state.
std::pair<std::optional<TfModel>, Diagnostics> DataStreamLifecycleResource::ReadBack(const common::Context& ctx,
                                                                                     clients::ApiClient& api,
                                                                                     const TfModel& model) {
  auto [id, d] = model.GetID();
  if (d.HasError()) return {std::nullopt, d};
  // An import leaves the wildcard kinds null, so the lookup then gets an empty string; the default
  // is filled in only further down.
  std::string wildcards = model.ExpandWildcards.IsNull() || model.ExpandWildcards.IsUnknown()
                              ? std::string()
                              : model.ExpandWildcards.ValueString();
  auto [list, gd] = clients::ferrisk::GetDataStreamLifecycle(ctx, api, id->ResourceId, wildcards);
  if (gd.HasError()) return {std::nullopt, gd};
  // Data streams answered without a lifecycle (no member at all) do not count: a lifecycle
  // removed on the server is gone.
  std::vector<models::DataStreamLifecycle> found;
  for (auto& e : list.value_or(std::vector<models::DataStreamLifecycle>{})) {
    const auto& lc = e.Lifecycle;
    // Tests whether "enabled" is present, not whether it is true: a lifecycle that was switched
    // off explicitly still counts as one and stays in state. Only an entry with none of the three
    // members is passed over.
    if (lc.Enabled || !lc.DataRetention.empty() || lc.Downsampling) found.push_back(std::move(e));
  }
  // Not an error. With a pattern, one matching stream that still has a lifecycle is enough to keep
  // the resource.
  if (found.empty()) return {std::nullopt, {}};
  TfModel copy = model;
  Diagnostics pd = copy.PopulateFromAPI(ctx, found);
  if (pd.HasError()) return {std::nullopt, pd};
  // After an import only the identifier is known: the name comes from it and the wildcard kinds
  // from their default, so that the matching configuration plans no change.
  if (copy.Name.IsNull()) copy.Name = types::StringValue(id->ResourceId);
  // Has to stay equal to the default of expand_wildcards in GetSchema, or every import would be
  // followed by a planned change.
  if (copy.ExpandWildcards.IsNull()) copy.ExpandWildcards = types::StringValue("open");
  return {std::move(copy), pd};
}

// The order is fixed: pick the client, settle the identifier, send the lifecycle, store the plan,
// read back. Up to the PUT an error returns with the state untouched; after it the plan is already
// stored, so a later error cannot lose track of what the server now holds.
Diagnostics DataStreamLifecycleResource::Put(const common::Context& ctx, const fw::tfsdk::Plan& planData,
                                             const std::string& stored_id, fw::tfsdk::State* state) {
  Diagnostics diags;
  TfModel plan;
  diags.Append(planData.Get(ctx, &plan));
  if (diags.HasError()) return diags;
  auto [api, hd] = clients::ClientForResource(ctx, plan.FerriskConnection, client_);
  diags.Append(hd);
  if (diags.HasError()) return diags;
  auto [id, idd] = clients::IdToStore(ctx, *api, stored_id, plan.Name.ValueString());
  if (idd.HasError()) {
    diags.Append(idd);
    return diags;
  }
  // ReadBack finds its target by parsing this value, so it has to be set before that call and
  // before the plan is stored. A cluster id "abc" and the name "logs-*" give "abc/logs-*".
  plan.ID = types::StringValue(id->ClusterId + "/" + id->ResourceId);
  auto [settings, sd] = plan.ToAPIModel(ctx);
  diags.Append(sd);
  if (diags.HasError()) return diags;
  diags.Append(clients::ferrisk::PutDataStreamLifecycle(ctx, *api, plan.Name.ValueString(),
                                                        plan.ExpandWildcards.ValueString(), settings));
  if (diags.HasError()) return diags;
  // The server holds the lifecycle from here on: a failed read-back still leaves it in state.
  diags.Append(state->Set(ctx, plan));
  if (diags.HasError()) return diags;
  auto [read, rd] = ReadBack(ctx, *api, plan);
  diags.Append(rd);
  if (diags.HasError()) return diags;
  // The PUT went through, yet no selected stream reports a lifecycle, so the plan stored a moment
  // ago is taken out again.
  if (!read) {
    state->RemoveResource(ctx);
    return diags;
  }
  // Replaces the stored plan with the values read back.
  diags.Append(state->Set(ctx, *read));
  return diags;
}

void DataStreamLifecycleResource::Create(const common::Context& ctx, const fw::resource::CreateRequest& req,
                                         fw::resource::CreateResponse* resp) {
  resp->Diagnostics.Append(Put(ctx, req.Plan, "", &resp->State));
}

void DataStreamLifecycleResource::Update(const common::Context& ctx, const fw::resource::UpdateRequest& req,
                                         fw::resource::UpdateResponse* resp) {
  types::String stored;
  // The identifier comes from the prior state, not from the plan, so that an update keeps the one
  // under which the resource was created.
  resp->Diagnostics.Append(req.State.GetAttribute(ctx, fw::path::Root("id"), &stored));
  if (resp->Diagnostics.HasError()) return;
  resp->Diagnostics.Append(Put(ctx, req.Plan, stored.IsNull() ? "" : stored.ValueString(), &resp->State));
}

void DataStreamLifecycleResource::Read(const common::Context& ctx, const fw::resource::ReadRequest& req,
                                       fw::resource::ReadResponse* resp) {
  auto& diags = resp->Diagnostics;
  TfModel state;
  diags.Append(req.State.Get(ctx, &state));
  if (diags.HasError()) return;
  auto [api, hd] = clients::ClientForResource(ctx, state.FerriskConnection, client_);
  diags.Append(hd);
  if (diags.HasError()) return;
  auto [read, rd] = ReadBack(ctx, *api, state);
  diags.Append(rd);
  if (diags.HasError()) return;
  // Dropping the resource makes the next plan offer to create the lifecycle again.
  if (!read) {
    resp->State.RemoveResource(ctx);
    return;
  }
  diags.Append(resp->State.Set(ctx, *read));
}

// Needs no state change of its own: the framework removes the resource when a delete ends without
// errors.
void DataStreamLifecycleResource::Delete(const common::Context& ctx, const fw::resource::DeleteRequest& req,
                                         fw::resource::DeleteResponse* resp) {
  auto& diags = resp->Diagnostics;
  TfModel state;
  diags.Append(req.State.Get(ctx, &state));
  if (diags.HasError()) return;
  auto [api, hd] = clients::ClientForResource(ctx, state.FerriskConnection, client_);
  diags.Append(hd);
  if (diags.HasError()) return;
  auto [id, idd] = state.GetID();
  diags.Append(idd);
  if (diags.HasError()) return;
  // The stored wildcard kinds go along, so that the pattern is expanded for the removal with the
  // same kinds as for the PUT.
  std::string wildcards = state.ExpandWildcards.IsNull() ? std::string() : state.ExpandWildcards.ValueString();
  diags.Append(clients::ferrisk::DeleteDataStreamLifecycle(ctx, *api, id->ResourceId, wildcards));
}

// Fills in the id alone, so it has to have the "cluster/name" form that Put stores. The Read that
// follows derives the name and the wildcard kinds from it and from the default.
void DataStreamLifecycleResource::ImportState(const common::Context& ctx, const fw::resource::ImportStateRequest& req,
                                              fw::resource::ImportStateResponse* resp) {
  fw::resource::ImportStatePassthroughID(ctx, fw::path::Root("id"), req, resp);
}

std::shared_ptr<fw::resource::Resource> NewResource() { return std::make_shared<DataStreamLifecycleResource>(); }

}  // namespace ferrisk::index::data_stream_lifecycle
