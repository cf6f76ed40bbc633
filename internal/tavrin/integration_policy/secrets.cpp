// Secret variables. Tavrin answers a secret variable with a reference ({"id": ..., "isSecretRef":
// true}) and lists the references the policy uses; the store in private state maps each reference
// id to the value the configuration gave, so that the state keeps matching the configuration.
#include <set>

#include "internal/tavrin/integration_policy/integration_policy.h"
#include "internal/utils/jsontext.h"

namespace tavrin::integration_policy {

namespace fw = framework;

namespace {

using nlohmann::json;

bool IsRef(const json& v) {
  if (!v.is_object()) return false;
  auto it = v.find("isSecretRef");
  return it != v.end() && it->is_boolean() && it->get<bool>();
}
// A reference without a string id cannot be resolved: it stays as it came.
std::optional<std::string> RefId(const json& v) {
  auto it = v.find("id");
  if (it == v.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// Unwraps {"value": ...}, drops other objects that are not references, and hands each reference
// to `resolve` (variable name, reference id, the variable's value to replace).
template <class Resolve>
void Rewrite(std::optional<pvapi::AnyMap>& vars, Resolve resolve) {
  if (!vars) return;
  for (auto it = vars->begin(); it != vars->end();) {
    json& v = it->second;
    if (v.is_object()) {
      if (v.contains("value")) {
        json inner = v["value"];
        v = std::move(inner);
      } else if (!IsRef(v)) {
        it = vars->erase(it);
        continue;
      }
    }
    if (IsRef(v)) {
      if (auto id = RefId(v)) resolve(it->first, *id, v);
    }
    ++it;
  }
}

}  // namespace

std::pair<SecretStore, Diagnostics> SecretStore::Load(const common::Context& ctx, const pvapi::PackagePolicy& policy,
                                                      const fw::privatestate::ProviderData& priv) {
  SecretStore store;
  auto [bytes, diags] = priv.GetKey(ctx, kSecretsKey);
  if (diags.HasError()) return {store, diags};
  if (!bytes.empty()) {
    json j = json::parse(bytes, nullptr, false);
    if (j.is_discarded() || !(j.is_object() || j.is_null())) {
      diags.AddError("could not unmarshal secret store",
                     j.is_discarded() ? "the stored text is not JSON" : "the stored value is not a JSON object");
      return {store, diags};
    }
    if (j.is_object()) store.entries = j.get<std::map<std::string, json>>();
  }
  std::set<std::string> used;
  for (const auto& ref : policy.SecretReferences.value_or(std::vector<pvapi::PackagePolicySecretRef>{}))
    used.insert(ref.Id);
  for (auto it = store.entries.begin(); it != store.entries.end();) {
    it = used.count(it->first) ? std::next(it) : store.entries.erase(it);
  }
  return {store, diags};
}

Diagnostics SecretStore::Save(const common::Context& ctx, fw::privatestate::ProviderData* priv) const {
  auto text = utils::EncodeFreeValue(json(entries));
  if (!text.ok()) {
    Diagnostics d;
    d.AddError("could not marshal secret store", text.error().message());
    return d;
  }
  return priv->SetKey(ctx, kSecretsKey, *text);
}

Diagnostics HandleRespSecrets(const common::Context& ctx, pvapi::PackagePolicy* policy,
                              fw::privatestate::ProviderData* priv) {
  // References, not a structured binding: clang before 16 refuses to capture a binding in a lambda.
  auto loaded = SecretStore::Load(ctx, *policy, *priv);
  SecretStore& store = loaded.first;
  Diagnostics& diags = loaded.second;
  if (diags.HasError()) return diags;
  auto resolve = [&](const std::string&, const std::string& id, json& value) {
    if (auto it = store.entries.find(id); it != store.entries.end()) value = it->second;
  };
  Rewrite(policy->Vars, resolve);
  if (policy->Inputs) {
    for (auto& entry : *policy->Inputs) {
      auto& input = entry.second;
      Rewrite(input.Vars, resolve);
      if (input.Streams) {
        for (auto& stream : *input.Streams) Rewrite(stream.second.Vars, resolve);
      }
    }
  }
  diags.Append(store.Save(ctx, priv));
  return diags;
}

Diagnostics HandleReqRespSecrets(const common::Context& ctx, const pvapi::PackagePolicyRequest& req,
                                 pvapi::PackagePolicy* policy, fw::privatestate::ProviderData* priv) {
  auto loaded = SecretStore::Load(ctx, *policy, *priv);
  SecretStore& store = loaded.first;
  Diagnostics& diags = loaded.second;
  if (diags.HasError()) return diags;
  // The request's value for the same variable replaces the reference (null when it has none), and
  // the store learns it unless it is a reference passed through.
  auto against = [&store](const std::optional<pvapi::AnyMap>& sent) {
    return [&store, &sent](const std::string& name, const std::string& id, json& value) {
      json given;
      if (sent) {
        if (auto it = sent->find(name); it != sent->end()) given = it->second;
      }
      value = given;
      if (!IsRef(given)) store.entries[id] = given;
    };
  };
  Rewrite(policy->Vars, against(req.Vars));
  if (req.Inputs && policy->Inputs) {
    for (const auto& [input_id, sent_input] : *req.Inputs) {
      auto got = policy->Inputs->find(input_id);
      if (got == policy->Inputs->end()) continue;
      Rewrite(got->second.Vars, against(sent_input.Vars));
      if (!sent_input.Streams || !got->second.Streams) continue;
      for (const auto& [stream_id, sent_stream] : *sent_input.Streams) {
        auto stream = got->second.Streams->find(stream_id);
        if (stream != got->second.Streams->end()) Rewrite(stream->second.Vars, against(sent_stream.Vars));
      }
    }
  }
  diags.Append(store.Save(ctx, priv));
  return diags;
}

}  // namespace tavrin::integration_policy
