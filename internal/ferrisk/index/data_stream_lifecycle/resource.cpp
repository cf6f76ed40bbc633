// The data stream lifecycle resource.
#include "internal/ferrisk/index/data_stream_lifecycle/data_stream_lifecycle.h"

#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/connection/connection.h"
#include "internal/utils/diags.h"
#include "libs/framework/booldefault/booldefault.h"
#include "libs/framework/listvalidator/listvalidator.h"
#include "libs/framework/stringdefault/stringdefault.h"
#include "libs/framework/stringplanmodifier/stringplanmodifier.h"
#include "libs/framework/stringvalidator/stringvalidator.h"

namespace index_::data_stream_lifecycle {

namespace types = framework::types;

namespace fw = framework;
using fw::diag::Diagnostics;

fw::schema::Schema GetSchema() {
  return fw::schema::Schema{
      .Description =
          "Configures the data stream lifecycle for the targeted data streams, see: "
          "https://docs.ferrisk.dev/api/data-stream-apis",
      .Attributes =
          {
              {"id",
               fw::schema::StringAttribute{.Description = "Internal identifier of the resource.",
                                           .Computed = true,
                                           .PlanModifiers = {framework::stringplanmodifier::UseStateForUnknown()}}},
              // Another name selects other data streams: the lifecycle moves by replacement, so the
              // streams of the old name do not keep it.
              {"name",
               fw::schema::StringAttribute{.Description = "Name of the data stream. Supports wildcards.",
                                           .Required = true,
                                           .PlanModifiers = {framework::stringplanmodifier::UseStateForUnknown(),
                                                             framework::stringplanmodifier::RequiresReplace()}}},
              {"data_retention",
               fw::schema::StringAttribute{.Description =
                                               "Every document added to this data stream will be stored at least "
                                               "for this time frame. When empty, every document in this data stream "
                                               "will be stored indefinitely",
                                           .Optional = true}},
              {"enabled", fw::schema::BoolAttribute{.Description = "Data stream lifecycle on/off.",
                                                    .Optional = true,
                                                    .Computed = true,
                                                    .Default = framework::booldefault::StaticBool(true)}},
              {"expand_wildcards",
               fw::schema::StringAttribute{
                   .Description = "Determines how wildcard patterns in the `indices` parameter match "
                                  "data streams and indices. Supports comma-separated values, such as "
                                  "`closed,hidden`.",
                   .Optional = true,
                   .Computed = true,
                   .Validators = {framework::stringvalidator::OneOf({"all", "open", "closed", "hidden", "none"})},
                   .Default = framework::stringdefault::StaticString("open")}},
              {"downsampling", fw::schema::ListNestedAttribute{.Description =
                                                                   "Downsampling configuration objects, each defining "
                                                                   "an after interval "
                                                                   "representing when the backing index is meant to be "
                                                                   "downsampled and a "
                                                                   "fixed_interval representing the downsampling "
                                                                   "interval.",
                                                               .Optional = true,
                                                               .NestedObject =
                                                                   fw::schema::NestedAttributeObject{
                                                                       .Attributes =
                                                                           {
                                                                               {"after",
                                                                                fw::schema::StringAttribute{.Description = "Interval representing when the "
                                                                                                                           "backing index is meant to be "
                                                                                                                           "downsampled",
                                                                                                            .Required =
                                                                                                                true}},
                                                                               {"fixed_interval", fw::schema::StringAttribute{.Description =
                                                                                                                                  "The interval at which to "
                                                                                                                                  "aggregate the original "
                                                                                                                                  "time series index.",
                                                                                                                              .Required = true}},
                                                                           }},
                                                               .Validators =
                                                                   {framework::listvalidator::SizeAtMost(10)}}},
          },
      .Blocks = {{"ferrisk_connection", connection::GetFkFWConnectionBlock("ferrisk_connection", false)}},
      .Version = 0,
  };
}

fw::attr::Type DownsamplingElementType() {
  static const fw::attr::Type t = GetSchema().Attributes.at("downsampling").GetType().ElementType();
  return t;
}

std::pair<std::optional<clients::CompositeId>, Diagnostics> TfModel::GetID() const {
  auto [id, d] = clients::CompositeIdFromStr(ID.ValueString());
  if (d.HasError()) return {std::nullopt, d};
  return {id, {}};
}

namespace {

std::pair<std::vector<DownsamplingTfModel>, Diagnostics> Rounds(const common::Context& ctx, const types::List& l) {
  std::vector<DownsamplingTfModel> out;
  if (l.IsNull() || l.IsUnknown()) return {out, {}};
  Diagnostics d = l.ElementsAs(ctx, &out, false);
  return {std::move(out), d};
}

}  // namespace

std::pair<models::LifecycleSettings, Diagnostics> TfModel::ToAPIModel(const common::Context& ctx) const {
  models::LifecycleSettings s;
  s.DataRetention = DataRetention.ValueString();
  // Sent as configured: the server reads a missing "enabled" as true.
  s.Enabled = Enabled.IsNull() || Enabled.IsUnknown() ? true : Enabled.ValueBool();
  auto [rounds, d] = Rounds(ctx, Downsampling);
  if (d.HasError()) return {models::LifecycleSettings{}, d};
  if (!rounds.empty()) {
    std::vector<models::Downsampling> list;
    for (const auto& r : rounds) list.push_back({r.After.ValueString(), r.FixedInterval.ValueString()});
    s.Downsampling = std::move(list);
  }
  return {std::move(s), Diagnostics{}};
}

std::pair<types::List, Diagnostics> ConvertDownsamplingToModel(const common::Context& ctx,
                                                               const std::vector<models::Downsampling>& rounds) {
  if (rounds.empty()) return {types::ListNull(DownsamplingElementType()), {}};
  std::vector<DownsamplingTfModel> out;
  for (const auto& r : rounds) out.push_back({types::StringValue(r.After), types::StringValue(r.FixedInterval)});
  return types::ListValueFrom(ctx, DownsamplingElementType(), out);
}

Diagnostics TfModel::PopulateFromAPI(const common::Context& ctx, const std::vector<models::DataStreamLifecycle>& ds) {
  const std::string retention = DataRetention.ValueString();
  auto [remembered, d] = Rounds(ctx, Downsampling);
  if (d.HasError()) return d;
  for (const auto& entry : ds) {
    const auto& lc = entry.Lifecycle;
    if (lc.DataRetention != retention) DataRetention = types::StringValue(lc.DataRetention);
    const std::vector<models::Downsampling> answered = lc.Downsampling.value_or(std::vector<models::Downsampling>{});
    bool same = answered.size() == remembered.size();
    for (size_t i = 0; same && i < answered.size(); ++i) {
      same = answered[i].After == remembered[i].After.ValueString() &&
             answered[i].FixedInterval == remembered[i].FixedInterval.ValueString();
    }
    if (!same) {
      auto [list, ld] = ConvertDownsamplingToModel(ctx, answered);
      if (ld.HasError()) return ld;
      Downsampling = list;
    }
  }
  return {};
}

void DataStreamLifecycleResource::Metadata(const common::Context&, const fw::resource::MetadataRequest& req,
                        fw::resource::MetadataResponse* resp) {
  resp->TypeName = req.ProviderTypeName + "_ferrisk_data_stream_lifecycle";
}

void DataStreamLifecycleResource::Schema(const common::Context&, const fw::resource::SchemaRequest&, fw::resource::SchemaResponse* resp) {
  resp->Schema = GetSchema();
}

void DataStreamLifecycleResource::Configure(const common::Context&, const fw::resource::ConfigureRequest& req,
                         fw::resource::ConfigureResponse* resp) {
  auto [client, d] = clients::ConvertProviderData(req.ProviderData);
  resp->Diagnostics.Append(d);
  client_ = client;
}

std::pair<std::optional<TfModel>, Diagnostics> DataStreamLifecycleResource::ReadBack(const common::Context& ctx, clients::ApiClient& api,
                                                              const TfModel& model) {
  auto [id, d] = model.GetID();
  if (d.HasError()) return {std::nullopt, d};
  std::string wildcards = model.ExpandWildcards.IsNull() || model.ExpandWildcards.IsUnknown()
                              ? std::string()
                              : model.ExpandWildcards.ValueString();
  auto [list, gd] = ferrisk::GetDataStreamLifecycle(ctx, api, id->ResourceId, wildcards);
  if (gd.HasError()) return {std::nullopt, gd};
  // Data streams answered without a lifecycle (no member at all) do not count: a lifecycle
  // removed on the server is gone.
  std::vector<models::DataStreamLifecycle> found;
  for (auto& e : list.value_or(std::vector<models::DataStreamLifecycle>{})) {
    const auto& lc = e.Lifecycle;
    if (lc.Enabled || !lc.DataRetention.empty() || lc.Downsampling) found.push_back(std::move(e));
  }
  if (found.empty()) return {std::nullopt, {}};
  TfModel copy = model;
  Diagnostics pd = copy.PopulateFromAPI(ctx, found);
  if (pd.HasError()) return {std::nullopt, pd};
  // After an import only the identifier is known: the name comes from it, the flag from the
  // server and the wildcard kinds from their default, so that the matching configuration plans no
  // change.
  if (copy.Name.IsNull()) copy.Name = types::StringValue(id->ResourceId);
  if (copy.Enabled.IsNull()) copy.Enabled = types::BoolValue(found.front().Lifecycle.Enabled.value_or(true));
  if (copy.ExpandWildcards.IsNull()) copy.ExpandWildcards = types::StringValue("open");
  return {std::move(copy), pd};
}

Diagnostics DataStreamLifecycleResource::Put(const common::Context& ctx, const fw::tfsdk::Plan& planData, fw::tfsdk::State* state) {
  Diagnostics diags;
  TfModel plan;
  diags.Append(planData.Get(ctx, &plan));
  if (diags.HasError()) return diags;
  auto [api, hd] = clients::ClientForResource(ctx, plan.FerriskConnection, client_);
  diags.Append(hd);
  if (diags.HasError()) return diags;
  auto [id, idd] = api->ID(ctx, plan.Name.ValueString());
  if (idd.HasError()) {
    diags.Append(idd);
    return diags;
  }
  plan.ID = types::StringValue(id->ClusterId + "/" + id->ResourceId);
  auto [settings, sd] = plan.ToAPIModel(ctx);
  diags.Append(sd);
  if (diags.HasError()) return diags;
  diags.Append(ferrisk::PutDataStreamLifecycle(ctx, *api, plan.Name.ValueString(), plan.ExpandWildcards.ValueString(),
                                               settings));
  if (diags.HasError()) return diags;
  auto [read, rd] = ReadBack(ctx, *api, plan);
  diags.Append(rd);
  if (diags.HasError()) return diags;
  if (!read) {
    state->RemoveResource(ctx);
    return diags;
  }
  diags.Append(state->Set(ctx, *read));
  return diags;
}

void DataStreamLifecycleResource::Create(const common::Context& ctx, const fw::resource::CreateRequest& req,
                      fw::resource::CreateResponse* resp) {
  resp->Diagnostics.Append(Put(ctx, req.Plan, &resp->State));
}

void DataStreamLifecycleResource::Update(const common::Context& ctx, const fw::resource::UpdateRequest& req,
                      fw::resource::UpdateResponse* resp) {
  resp->Diagnostics.Append(Put(ctx, req.Plan, &resp->State));
}

void DataStreamLifecycleResource::Read(const common::Context& ctx, const fw::resource::ReadRequest& req, fw::resource::ReadResponse* resp) {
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
  if (!read) {
    resp->State.RemoveResource(ctx);
    return;
  }
  diags.Append(resp->State.Set(ctx, *read));
}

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
  std::string wildcards = state.ExpandWildcards.IsNull() ? std::string() : state.ExpandWildcards.ValueString();
  diags.Append(ferrisk::DeleteDataStreamLifecycle(ctx, *api, id->ResourceId, wildcards));
}

void DataStreamLifecycleResource::ImportState(const common::Context& ctx, const fw::resource::ImportStateRequest& req,
                           fw::resource::ImportStateResponse* resp) {
  fw::resource::ImportStatePassthroughID(ctx, fw::path::Root("id"), req, resp);
}

std::shared_ptr<fw::resource::Resource> NewResource() { return std::make_shared<DataStreamLifecycleResource>(); }

}  // namespace index_::data_stream_lifecycle
