// The API key resource's operations.
#include "internal/clients/composite_id.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/ferrisk/security/api_key/api_key.h"
#include "internal/utils/clearing.h"
#include "internal/utils/diags.h"
#include "internal/utils/prior_state.h"

namespace ferrisk::security::api_key {

namespace types = framework::types;

namespace fw = framework;

using fw::diag::Diagnostics;

namespace {

std::pair<clients::ApiClientPtr, Diagnostics> Holder(const common::Context& ctx, const TfModel& m,
                                                     const clients::ApiClientPtr& provider) {
  return clients::ClientForResource(ctx, m.FerriskConnection, provider);
}

std::pair<std::optional<clients::Version>, Diagnostics> ServerVersion(const common::Context& ctx,
                                                                      clients::ApiClient& api) {
  Diagnostics d;
  auto [v, vd] = api.ServerVersion(ctx);
  if (utils::TakeErrors(vd, &d)) return {std::nullopt, d};
  if (!v) {
    d.AddError("Unable to determine the server version", "");
    return {std::nullopt, d};
  }
  return {v, d};
}

// The API model, refused when a descriptor carries a restriction the server cannot take.
std::pair<models::ApiKey, Diagnostics> BuildApiModel(const common::Context& ctx, clients::ApiClient& api,
                                                     const TfModel& m) {
  auto [key, d] = m.ToAPIModel();
  if (d.HasError()) return {key, d};
  std::vector<std::string> restricted;
  for (const auto& [name, rd] : key.RolesDescriptors.value_or(std::map<std::string, models::ApiKeyRoleDescriptor>{})) {
    if (rd.Restriction) restricted.push_back(name);
  }
  if (restricted.empty()) return {key, d};
  auto [version, vd] = ServerVersion(ctx, api);
  d.Append(vd);
  if (d.HasError()) return {key, d};
  if (*version < MinVersionWithRestriction()) {
    std::string names;
    for (const auto& n : restricted) names += (names.empty() ? "" : ", ") + n;
    const std::string summary =
        "Specifying `restriction` on an API key role description is not supported in this version of Ferrisk";
    d.AddAttributeError(fw::path::Root("role_descriptors"), summary, summary + ". Role descriptor(s) " + names);
  }
  return {key, d};
}

// The server keeps what an update does not name: descriptors or metadata the prior state holds and
// the configuration no longer writes are cleared with an empty object (its parser takes no null for
// either).
constexpr utils::Clearing kClearings[] = {
    {.member = "role_descriptors", .form = utils::kClearEmptyObject},
    {.member = "metadata", .form = utils::kClearEmptyObject},
};

// The update body the prior state makes, for ClearDropped to compare with.
std::pair<nlohmann::json, Diagnostics> PriorBody(const TfModel& prior) {
  auto [key, d] = prior.ToAPIModel();
  if (d.HasError()) return {nlohmann::json::object(), d};
  auto text = models::Marshal(key);
  if (!text.ok()) return {nlohmann::json::object(), utils::FromErr(text.error())};
  auto doc = models::ParseJson(*text);
  if (!doc.ok()) return {nlohmann::json::object(), utils::FromErr(doc.error())};
  return {std::move(*doc), d};
}

struct ReadResult {
  std::optional<TfModel> model;  // none: the key is gone
  std::optional<clients::Version> version;
  bool invalidated = false;
};

std::pair<ReadResult, Diagnostics> ReadKey(const common::Context& ctx, clients::ApiClient& api, const TfModel& m) {
  ReadResult out;
  auto [id, d] = m.GetID();
  if (d.HasError()) return {out, d};
  auto [key, gd] = clients::ferrisk::GetApiKey(ctx, api, id->ResourceId);
  d.Append(gd);
  if (d.HasError() || !key) return {out, d};
  auto [version, vd] = ServerVersion(ctx, api);
  d.Append(vd);
  if (d.HasError()) return {out, d};
  out.version = version;
  // An invalidated key cannot authenticate any more: it counts as gone.
  if (key->Invalidated) {
    out.invalidated = true;
    return {out, d};
  }
  TfModel copy = m;
  d.Append(copy.PopulateFromAPI(*version, *key));
  if (d.HasError()) return {out, d};
  out.model = std::move(copy);
  return {out, d};
}

}  // namespace

void ApiKeyResource::Metadata(const common::Context&, const fw::resource::MetadataRequest& req,
                              fw::resource::MetadataResponse* resp) {
  resp->TypeName = req.ProviderTypeName + "_ferrisk_security_api_key";
}

void ApiKeyResource::Schema(const common::Context&, const fw::resource::SchemaRequest&,
                            fw::resource::SchemaResponse* resp) {
  resp->Schema = GetSchema(1);
}

void ApiKeyResource::Configure(const common::Context&, const fw::resource::ConfigureRequest& req,
                               fw::resource::ConfigureResponse* resp) {
  auto [client, d] = clients::ConvertProviderData(req.ProviderData);
  resp->Diagnostics.Append(d);
  client_ = client;
}

void ApiKeyResource::Create(const common::Context& ctx, const fw::resource::CreateRequest& req,
                            fw::resource::CreateResponse* resp) {
  auto& diags = resp->Diagnostics;
  TfModel plan;
  diags.Append(req.Plan.Get(ctx, &plan));
  if (diags.HasError()) return;
  auto [api, hd] = Holder(ctx, plan, client_);
  diags.Append(hd);
  if (diags.HasError()) return;
  auto [key, bd] = BuildApiModel(ctx, *api, plan);
  diags.Append(bd);
  if (diags.HasError()) return;
  // The cluster's identity, which the identifier needs, is asked for before the key is made: the
  // answer, which alone carries the secret, must not be lost to a later request that fails.
  auto [cluster, cld] = api->ClusterID(ctx);
  if (utils::TakeErrors(cld, &diags)) return;
  auto [created, cd] = clients::ferrisk::CreateApiKey(ctx, *api, key);
  diags.Append(cd);
  if (created) {
    plan.ID = types::StringValue(clients::CompositeId{*cluster, created->Id}.String());
    plan.KeyID = types::StringValue(created->Id);
  }
  if (diags.HasError()) {
    // Made, but answered without its secret: kept by its id beside the error, Terraform taints it
    // and the next apply replaces it with a key whose secret is known.
    if (created) diags.Append(resp->State.Set(ctx, plan));
    return;
  }
  plan.Name = types::StringValue(created->Name);
  plan.APIKey = types::StringValue(created->Key);
  plan.Encoded = types::StringValue(created->EncodedKey);
  // Values the read-back has not filled yet: known, so the state written now is complete.
  if (plan.ExpirationTimestamp.IsUnknown()) plan.ExpirationTimestamp = types::Int64Value(0);
  TfModel first = plan;
  if (first.RoleDescriptors.IsUnknown()) first.RoleDescriptors = fw::jsontypes::NewNormalizedNull();
  if (first.Metadata.IsUnknown()) first.Metadata = fw::jsontypes::NewNormalizedNull();
  // The new key, with its secret, is in state even when the read-back fails.
  diags.Append(resp->State.Set(ctx, first));
  if (diags.HasError()) return;

  auto [r, rd] = ReadKey(ctx, *api, plan);
  diags.Append(rd);
  if (diags.HasError()) return;
  if (!r.model) {
    diags.AddError("API key not found after creation",
                   "The API key \"" + created->Id + "\" was created but could not be read back.");
    return;
  }
  diags.Append(resp->State.Set(ctx, *r.model));
}

void ApiKeyResource::Read(const common::Context& ctx, const fw::resource::ReadRequest& req,
                          fw::resource::ReadResponse* resp) {
  auto& diags = resp->Diagnostics;
  TfModel state;
  diags.Append(req.State.Get(ctx, &state));
  if (diags.HasError()) return;
  auto [api, hd] = Holder(ctx, state, client_);
  diags.Append(hd);
  if (diags.HasError()) return;
  auto [r, rd] = ReadKey(ctx, *api, state);
  diags.Append(rd);
  if (diags.HasError()) return;
  if (r.invalidated) {
    diags.AddWarning("API key invalidated",
                     "The API key \"" + state.KeyID.ValueString() +
                         "\" was invalidated outside Terraform and can no longer be used; it is removed from state and "
                         "the next apply creates a new one.");
  }
  if (!r.model) {
    resp->State.RemoveResource(ctx);
    return;
  }
  diags.Append(resp->State.Set(ctx, *r.model));
  if (diags.HasError()) return;
  diags.Append(resp->Private.SetKey(ctx, "cluster-version", ClusterVersionPrivateData(*r.version)));
}

void ApiKeyResource::Update(const common::Context& ctx, const fw::resource::UpdateRequest& req,
                            fw::resource::UpdateResponse* resp) {
  auto& diags = resp->Diagnostics;
  TfModel plan, prior;
  diags.Append(req.Plan.Get(ctx, &plan));
  diags.Append(req.State.Get(ctx, &prior));
  if (diags.HasError()) return;
  auto [api, hd] = Holder(ctx, plan, client_);
  diags.Append(hd);
  if (diags.HasError()) return;
  auto [key, bd] = BuildApiModel(ctx, *api, plan);
  diags.Append(bd);
  if (diags.HasError()) return;
  auto [held, pd] = PriorBody(prior);
  diags.Append(pd);
  if (diags.HasError()) return;
  // clang 14 cannot capture a structured binding in a lambda.
  const nlohmann::json& prior_body = held;
  diags.Append(clients::ferrisk::UpdateApiKey(ctx, *api, key, [&](nlohmann::json& body) {
    utils::ClearDropped(body, prior_body, kClearings);
    return Diagnostics{};
  }));
  if (diags.HasError()) return;
  auto [r, rd] = ReadKey(ctx, *api, plan);
  diags.Append(rd);
  if (diags.HasError()) return;
  if (!r.model) {
    diags.AddError("API key not found after update",
                   "The API key \"" + plan.KeyID.ValueString() + "\" could not be read back.");
    return;
  }
  diags.Append(resp->State.Set(ctx, *r.model));
}

void ApiKeyResource::Delete(const common::Context& ctx, const fw::resource::DeleteRequest& req,
                            fw::resource::DeleteResponse* resp) {
  auto& diags = resp->Diagnostics;
  TfModel state;
  diags.Append(req.State.Get(ctx, &state));
  if (diags.HasError()) return;
  auto [api, hd] = Holder(ctx, state, client_);
  diags.Append(hd);
  if (diags.HasError()) return;
  auto [id, idd] = state.GetID();
  diags.Append(idd);
  if (diags.HasError()) return;
  diags.Append(clients::ferrisk::DeleteApiKey(ctx, *api, id->ResourceId));
  if (diags.HasError()) return;
  resp->State.RemoveResource(ctx);
}

std::map<int64_t, fw::resource::StateUpgrader> ApiKeyResource::UpgradeState(const common::Context&) {
  // Version 0 kept an unset value as "": an expiration, descriptors or metadata stored so are unset
  // ("" is no duration and no JSON), and the next read fills in the computed ones. The prior state
  // is read here rather than by the framework, which refuses "" where a number is stored.
  return {{0, fw::resource::StateUpgrader{
                  .StateUpgrader =
                      [](const common::Context& ctx, const fw::resource::UpgradeStateRequest& req,
                         fw::resource::UpgradeStateResponse* resp) {
                        auto prior = utils::ReadPriorState(req.RawStateJSON, GetSchema(0), &resp->Diagnostics);
                        if (!prior) return;
                        TfModel m;
                        resp->Diagnostics.Append(prior->Get(ctx, &m));
                        if (resp->Diagnostics.HasError()) return;
                        auto blank = [](const auto& v) {
                          return !v.IsNull() && !v.IsUnknown() && v.ValueString().empty();
                        };
                        if (blank(m.Expiration)) m.Expiration = types::StringNull();
                        if (blank(m.RoleDescriptors)) m.RoleDescriptors = fw::jsontypes::NewNormalizedNull();
                        if (blank(m.Metadata)) m.Metadata = fw::jsontypes::NewNormalizedNull();
                        resp->Diagnostics.Append(resp->State.Set(ctx, m));
                      },
              }}};
}

std::shared_ptr<fw::resource::Resource> NewResource() { return std::make_shared<ApiKeyResource>(); }

}  // namespace ferrisk::security::api_key
