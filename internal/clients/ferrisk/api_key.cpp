// API key operations, under the call's context. Their own errors carry the text as summary and
// leave the detail empty.
#include <string>

#include "internal/clients/ferrisk/call.h"
#include "internal/models/security.h"
#include "internal/utils/jsontext.h"

namespace clients::ferrisk {

namespace {

// The answer of the key read.
struct ApiKeyList {
  models::List<models::ApiKeyResponse> ApiKeys;
};

// The body of the invalidation.
struct ApiKeyInvalidation {
  models::List<std::string> Ids;
};

}  // namespace
}  // namespace clients::ferrisk

namespace models {
namespace ferrisk = ::clients::ferrisk;  // the records keep their names in messages
MODELS_RECORD(ferrisk::ApiKeyList);
MODELS_RECORD(ferrisk::ApiKeyInvalidation);
MODELS_FIELDS(ferrisk::ApiKeyList, MODELS_FIELD("api_keys", ApiKeys, kAlways));
MODELS_FIELDS(ferrisk::ApiKeyInvalidation, MODELS_FIELD("ids", Ids, kAlways));
}  // namespace models

namespace clients::ferrisk {

Found<models::ApiKeyCreateResponse> CreateApiKey(const common::Context& ctx, clients::ApiClient& api,
                                                 const models::ApiKey& key) {
  auto body = models::Marshal(key);
  if (!body.ok()) return {std::nullopt, utils::FromErr(body.error())};
  // Stopped already: nothing is sent, no key is made.
  if (ctx.Done()) return {std::nullopt, utils::Errorf(ctx.Err())};
  const std::string summary = "Unable to create apikey";
  auto [answer, d] = detail::Read(api, summary, false, [&](ferriskclient::Client& c) {
    return c.API.Security.CreateAPIKey(*body, ferriskclient::fkapi::SecurityCreateAPIKey::WithContext(ctx));
  });
  if (!answer) return {std::nullopt, d};
  auto parsed = models::ParseJson(*answer);
  if (!parsed.ok()) return {std::nullopt, utils::FromErr(parsed.error())};
  models::ApiKeyCreateResponse created;
  if (auto st = models::FromJson(*parsed, created); !st.ok()) return {std::nullopt, utils::FromErr(st.error())};
  // The key's id and secret are given out once, here: without them the key is made but unusable.
  if (auto m = detail::Lacking(*parsed, {"id", "api_key"})) {
    // One that names its id was made: it comes beside the error, for the caller to keep the id.
    if (*m != "id") return {std::move(created), detail::HoldsNo(summary, *m)};
    return {std::nullopt, detail::HoldsNo(summary, *m)};
  }
  return {std::move(created), Diagnostics{}};
}

Diagnostics UpdateApiKey(const common::Context& ctx, clients::ApiClient& api, models::ApiKey key,
                         const std::function<Diagnostics(nlohmann::json& body)>& clear_dropped) {
  const std::string id = key.ID;
  // Name and expiration cannot change in place: only descriptors and metadata are sent.
  key.ID.clear();
  key.Name.clear();
  key.Expiration.clear();
  auto body = models::Marshal(key);
  if (!body.ok()) return utils::FromErr(body.error());
  // Empty descriptors or metadata given explicitly clear them: left out, the server would keep the
  // old ones and the key would not become what was asked for.
  const bool clear_metadata = key.Metadata.is_object() && key.Metadata.empty();
  const bool clear_descriptors = key.RolesDescriptors && key.RolesDescriptors->empty();
  if (clear_metadata || clear_descriptors || clear_dropped) {
    auto parsed = models::ParseJson(*body);
    if (!parsed.ok()) return utils::FromErr(parsed.error());
    nlohmann::json& doc = *parsed;
    if (clear_descriptors) doc["role_descriptors"] = nlohmann::json::object();
    if (clear_metadata) doc["metadata"] = nlohmann::json::object();
    if (clear_dropped) {
      if (auto cd = clear_dropped(doc); cd.HasError()) return cd;
    }
    body = utils::EncodeFreeValue(doc);
    if (!body.ok()) return utils::FromErr(body.error());
  }
  return detail::Write(api, "Unable to update apikey", [&](ferriskclient::Client& c) {
    using E = ferriskclient::fkapi::SecurityUpdateAPIKey;
    return c.API.Security.UpdateAPIKey(id, E::WithBody(*body), E::WithContext(ctx));
  });
}

Found<models::ApiKeyResponse> GetApiKey(const common::Context& ctx, clients::ApiClient& api, const std::string& id) {
  const std::string summary = "Unable to get an apikey.";
  auto [answer, d] = detail::Read(api, summary, true, [&](ferriskclient::Client& c) {
    using E = ferriskclient::fkapi::SecurityGetAPIKey;
    return c.API.Security.GetAPIKey(E::WithID(id), E::WithContext(ctx));
  });
  if (!answer) return {std::nullopt, d};
  auto parsed = models::ParseJson(*answer);
  if (!parsed.ok()) return {std::nullopt, utils::FromErr(parsed.error())};
  ApiKeyList list;
  if (auto st = models::FromJson(*parsed, list); !st.ok()) return {std::nullopt, utils::FromErr(st.error())};
  if (!list.ApiKeys || list.ApiKeys->size() != 1) {
    Diagnostics miss;
    miss.AddError("Unable to find an apikey in the cluster", "Unable to find \"" + id + "\" apikey in the cluster");
    return {std::nullopt, miss};
  }
  // Without the flag an invalidated key would read as one still in use.
  if (auto m =
          detail::Lacking(detail::ElementOf(*parsed, "api_keys", 0), {"id", "name", "invalidated"}, "api_keys[0]")) {
    return {std::nullopt, detail::HoldsNo(summary, *m)};
  }
  return {std::move(list.ApiKeys->front()), Diagnostics{}};
}

Diagnostics DeleteApiKey(const common::Context& ctx, clients::ApiClient& api, const std::string& id) {
  ApiKeyInvalidation req{std::vector<std::string>{id}};
  auto body = models::Marshal(req);
  if (!body.ok()) return utils::FromErr(body.error());
  return detail::Delete(api, "Unable to delete an apikey", [&](ferriskclient::Client& c) {
    return c.API.Security.InvalidateAPIKey(*body, ferriskclient::fkapi::SecurityInvalidateAPIKey::WithContext(ctx));
  });
}

}  // namespace clients::ferrisk
