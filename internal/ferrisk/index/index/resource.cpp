// The index resource's operations.
#include "internal/clients/lookup.h"
#include "internal/ferrisk/index/index/index.h"
#include "internal/models/index.h"
#include "internal/utils/diags.h"
#include "internal/utils/jsontext.h"

namespace ferrisk::index::index {

namespace types = framework::types;

namespace fw = framework;

namespace tft = tfplugin::tftypes;
using fw::diag::Diagnostics;

namespace {

// The applied mappings are the planned text: a server that holds more fields than the
// configuration (kept there, as the plan's warnings say) must not make the result differ from the
// plan. The next refresh reads the server's text.
void KeepPlannedMappings(const fw::jsontypes::Normalized& planned, TfModel* read) {
  if (!planned.IsNull() && !planned.IsUnknown()) read->Mappings = planned;
}

// Private state, set while the configuration leaves the mappings out: a read then takes the whole
// answer, not the answer kept to the prior text.
constexpr const char* kMappingsFromServer = "mappings_from_server";

Diagnostics NoteMappingsSource(const common::Context& ctx, const fw::tfsdk::Config& config,
                               fw::privatestate::ProviderData* priv) {
  auto [configured, d] = config.ValueAtPath(fw::path::Root("mappings"));
  if (d.HasError()) return d;
  return priv->SetKey(ctx, kMappingsFromServer, configured.IsNull() ? "true" : "");
}

bool MappingsFromServer(const common::Context& ctx, const fw::privatestate::ProviderData& priv) {
  return priv.GetKey(ctx, kMappingsFromServer).first == "true";
}

// Takes the model by value: a refresh hands its state over, a create or update a copy of its plan.
std::pair<std::optional<TfModel>, Diagnostics> ReadIndex(const common::Context& ctx, clients::ApiClient& api,
                                                         TfModel copy, bool answerMappings = false) {
  auto [id, d] = copy.GetID();
  if (d.HasError()) return {std::nullopt, d};
  auto [index, gd] = clients::ferrisk::GetIndex(ctx, api, id->ResourceId);
  if (gd.HasError()) return {std::nullopt, gd};
  if (!index) return {std::nullopt, {}};
  Diagnostics pd = copy.PopulateFromAPI(ctx, id->ResourceId, *index, answerMappings);
  if (pd.HasError()) return {std::nullopt, pd};
  return {std::move(copy), Diagnostics{}};
}

// The dynamic settings of a settings document.
nlohmann::json DynamicOnly(const nlohmann::json& doc) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& key : DynamicSettingsKeys()) {
    auto it = doc.find(key);
    if (it != doc.end()) out[key] = *it;
  }
  return out;
}

Diagnostics UpdateAliases(const common::Context& ctx, clients::ApiClient& api, const std::string& index,
                          const std::map<std::string, models::IndexAlias>& planned,
                          const std::map<std::string, models::IndexAlias>& prior) {
  std::vector<std::string> removed;
  for (const auto& [name, _] : prior) {
    if (!planned.count(name)) removed.push_back(name);
  }
  if (!removed.empty()) {
    Diagnostics d = clients::ferrisk::DeleteIndexAlias(ctx, api, index, removed);
    if (d.HasError()) return d;
  }
  for (const auto& [_, alias] : planned) {
    Diagnostics d = clients::ferrisk::UpdateIndexAlias(ctx, api, index, alias);
    if (d.HasError()) return d;
  }
  return {};
}

Diagnostics UpdateSettings(const common::Context& ctx, clients::ApiClient& api, const std::string& index,
                           const nlohmann::json& plannedDoc, const nlohmann::json& priorDoc) {
  nlohmann::json planned = DynamicOnly(plannedDoc);
  const nlohmann::json prior = DynamicOnly(priorDoc);
  if (planned == prior) return {};
  for (const auto& [key, _] : prior.items()) {
    if (!planned.contains(key)) planned[key] = nullptr;
  }
  return clients::ferrisk::UpdateIndexSettings(ctx, api, index, planned);
}

Diagnostics UpdateMappings(const common::Context& ctx, clients::ApiClient& api, const std::string& index,
                           const fw::jsontypes::Normalized& planned, const fw::jsontypes::Normalized& prior) {
  if (planned.IsNull() || planned.IsUnknown()) return {};
  auto want = utils::DecodeExactValue(planned.ValueString());
  if (!want.ok()) return clients::ferrisk::UpdateIndexMappings(ctx, api, index, planned.ValueString());
  nlohmann::json have = nlohmann::json::object();
  if (!prior.IsNull() && !prior.IsUnknown()) {
    auto decoded = utils::DecodeExactValue(prior.ValueString());
    // The prior text may hold the engine's form of the same mappings: that is no change to send.
    if (decoded.ok() && SameMappings(*want, *decoded)) return {};
    if (decoded.ok()) have = std::move(*decoded);
  }
  auto body = utils::EncodeFreeValue(MappingsUpdate(std::move(*want), have));
  if (!body.ok()) return utils::FromErr(body.error());
  return clients::ferrisk::UpdateIndexMappings(ctx, api, index, *body);
}

}  // namespace

void IndexResource::Metadata(const common::Context&, const fw::resource::MetadataRequest& req,
                             fw::resource::MetadataResponse* resp) {
  resp->TypeName = req.ProviderTypeName + "_ferrisk_index";
}

void IndexResource::Schema(const common::Context&, const fw::resource::SchemaRequest&,
                           fw::resource::SchemaResponse* resp) {
  resp->Schema = GetSchema();
}

void IndexResource::Configure(const common::Context&, const fw::resource::ConfigureRequest& req,
                              fw::resource::ConfigureResponse* resp) {
  auto [client, d] = clients::ConvertProviderData(req.ProviderData);
  resp->Diagnostics.Append(d);
  client_ = client;
}

void IndexResource::Create(const common::Context& ctx, const fw::resource::CreateRequest& req,
                           fw::resource::CreateResponse* resp) {
  auto& diags = resp->Diagnostics;
  auto [plan, d] = TfModel::FromObject(ctx, req.Plan.Type, req.Plan.Raw);
  diags.Append(d);
  if (diags.HasError()) return;
  auto [api, hd] = clients::ClientForResource(ctx, plan.FerriskConnection, client_);
  diags.Append(hd);
  if (diags.HasError()) return;
  auto [id, idd] = api->ID(ctx, plan.Name.ValueString());
  if (utils::TakeErrors(idd, &diags)) return;
  plan.ID = types::StringValue(id->ClusterId + "/" + id->ResourceId);

  auto [index, ad] = plan.ToAPIModel(ctx);
  diags.Append(ad);
  if (diags.HasError()) return;
  auto [flavor, fd] = api->ServerFlavor(ctx);
  if (utils::TakeErrors(fd, &diags)) return;
  diags.Append(clients::ferrisk::PutIndex(ctx, *api, index, plan.ToPutIndexParams(flavor)));
  if (diags.HasError()) return;
  // The index exists from here on: a failed read-back still leaves it in state, tainted, for the
  // next apply to replace; unprotected there, or the replacement could not delete it.
  TfModel made = plan;
  made.DeletionProtection = types::BoolValue(false);
  resp->State.Raw = made.ToObject(ctx, resp->State.Type, &diags);
  if (diags.HasError()) return;

  // The plan is not needed past this point but for its name and mappings: the read takes it over.
  const std::string name = plan.Name.ValueString();
  fw::jsontypes::Normalized planned = plan.Mappings;
  auto [read, rd] = ReadIndex(ctx, *api, std::move(plan));
  diags.Append(rd);
  if (diags.HasError()) return;
  if (!read) {
    diags.AddError("Index not found after creation",
                   "The index \"" + name + "\" was created but could not be read back.");
    return;
  }
  KeepPlannedMappings(planned, &*read);
  diags.Append(NoteMappingsSource(ctx, req.Config, &resp->Private));
  resp->State.Raw = read->ToObject(ctx, resp->State.Type, &diags);
}

void IndexResource::Read(const common::Context& ctx, const fw::resource::ReadRequest& req,
                         fw::resource::ReadResponse* resp) {
  auto& diags = resp->Diagnostics;
  auto [state, d] = TfModel::FromObject(ctx, req.State.Type, req.State.Raw);
  diags.Append(d);
  if (diags.HasError()) return;
  auto [api, hd] = clients::ClientForResource(ctx, state.FerriskConnection, client_);
  diags.Append(hd);
  if (diags.HasError()) return;
  // Only an import leaves `name` unset: its read also takes the settings and analysis components
  // the server reports. Later reads keep the configured analysis texts and take the server's
  // value of each configured dynamic setting.
  const bool imported = state.Name.IsNull();
  auto [read, rd] = ReadIndex(ctx, *api, std::move(state), MappingsFromServer(ctx, req.Private));
  diags.Append(rd);
  if (diags.HasError()) return;
  if (!read) {
    resp->State.RemoveResource(ctx);
    return;
  }
  nlohmann::json flat;
  if (!read->SettingsRaw.IsNull() && !read->SettingsRaw.Unmarshal(&flat).HasError()) {
    if (imported) {
      read->SetSettingsFromServer(flat);
      read->SetAnalysisFromServer(flat);
    } else {
      read->TakeSettingsDrift(flat);
    }
  }
  resp->State.Raw = read->ToObject(ctx, resp->State.Type, &diags);
}

void IndexResource::Update(const common::Context& ctx, const fw::resource::UpdateRequest& req,
                           fw::resource::UpdateResponse* resp) {
  auto& diags = resp->Diagnostics;
  auto [plan, d1] = TfModel::FromObject(ctx, req.Plan.Type, req.Plan.Raw);
  auto [prior, d2] = TfModel::FromObject(ctx, req.State.Type, req.State.Raw);
  diags.Append(d1);
  diags.Append(d2);
  if (diags.HasError()) return;
  auto [api, hd] = clients::ClientForResource(ctx, plan.FerriskConnection, client_);
  diags.Append(hd);
  if (diags.HasError()) return;
  auto [id, idd] =
      clients::IdToStore(ctx, *api, prior.ID.IsNull() ? "" : prior.ID.ValueString(), plan.Name.ValueString());
  if (utils::TakeErrors(idd, &diags)) return;
  plan.ID = types::StringValue(id->String());

  auto [plannedIndex, pd] = plan.ToAPIModel(ctx);
  diags.Append(pd);
  if (diags.HasError()) return;
  auto [priorIndex, sd] = prior.ToAPIModel(ctx);
  diags.Append(sd);
  if (diags.HasError()) return;
  const std::string name = plan.Name.ValueString();

  if (!plan.Alias.Equal(prior.Alias)) {
    diags.Append(UpdateAliases(ctx, *api, name,
                               plannedIndex.Aliases.value_or(std::map<std::string, models::IndexAlias>{}),
                               priorIndex.Aliases.value_or(std::map<std::string, models::IndexAlias>{})));
    if (diags.HasError()) return;
    // Held by the server now: should a later step fail, a retry must not remove the old aliases again.
    diags.Append(resp->Confirmed.SetAttribute(ctx, fw::path::Root("alias"), plan.Alias));
  }
  diags.Append(UpdateSettings(ctx, *api, name, plannedIndex.Settings, priorIndex.Settings));
  if (diags.HasError()) return;
  // A failed mappings change still lets the state be refreshed from the server.
  Diagnostics md = UpdateMappings(ctx, *api, name, plan.Mappings, prior.Mappings);
  const bool mappingsFailed = md.HasError();
  diags.Append(md);

  auto [read, rd] = ReadIndex(ctx, *api, plan);
  diags.Append(rd);
  if (rd.HasError()) return;
  if (!read) {
    diags.AddError("Index not found after update", "The index \"" + name + "\" could not be read back.");
    return;
  }
  diags.Append(NoteMappingsSource(ctx, req.Config, &resp->Private));
  // After a failed mappings change what the read found is what the server holds, its mappings
  // text included: the next plan shows the mappings change again.
  if (mappingsFailed) {
    resp->Confirmed.Raw = read->ToObject(ctx, resp->Confirmed.Type, &diags);
    return;
  }
  KeepPlannedMappings(plan.Mappings, &*read);
  resp->State.Raw = read->ToObject(ctx, resp->State.Type, &diags);
}

void IndexResource::Delete(const common::Context& ctx, const fw::resource::DeleteRequest& req,
                           fw::resource::DeleteResponse* resp) {
  auto& diags = resp->Diagnostics;
  auto [state, d] = TfModel::FromObject(ctx, req.State.Type, req.State.Raw);
  diags.Append(d);
  if (diags.HasError()) return;
  if (state.DeletionProtection.ValueBool()) {
    const char* msg = "cannot destroy index without setting deletion_protection=false and running `terraform apply`";
    diags.AddAttributeError(fw::path::Root("deletion_protection"), msg, msg);
    return;
  }
  auto [api, hd] = clients::ClientForResource(ctx, state.FerriskConnection, client_);
  diags.Append(hd);
  if (diags.HasError()) return;
  auto [id, idd] = state.GetID();
  diags.Append(idd);
  if (diags.HasError()) return;
  diags.Append(clients::ferrisk::DeleteIndex(ctx, *api, id->ResourceId));
}

void IndexResource::ImportState(const common::Context& ctx, const fw::resource::ImportStateRequest& req,
                                fw::resource::ImportStateResponse* resp) {
  fw::resource::ImportStatePassthroughID(ctx, fw::path::Root("id"), req, resp);
  if (resp->Diagnostics.HasError()) return;
  // The defaults a create would have planned, so that a configuration that leaves them out plans
  // no change (a null deletion_protection would count as false).
  resp->Diagnostics.Append(
      resp->State.SetAttribute(ctx, fw::path::Root("deletion_protection"), types::BoolValue(true)));
  resp->Diagnostics.Append(
      resp->State.SetAttribute(ctx, fw::path::Root("wait_for_active_shards"), types::StringValue("1")));
  resp->Diagnostics.Append(resp->State.SetAttribute(ctx, fw::path::Root("master_timeout"), types::StringValue("30s")));
  resp->Diagnostics.Append(resp->State.SetAttribute(ctx, fw::path::Root("timeout"), types::StringValue("30s")));
}

std::shared_ptr<fw::resource::Resource> NewResource() { return std::make_shared<IndexResource>(); }

}  // namespace ferrisk::index::index
