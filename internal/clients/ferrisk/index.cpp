// Index operations: create, read and delete indices; change an index's aliases, settings and mappings.
#include <sstream>

#include "internal/clients/ferrisk/call.h"
#include "internal/models/index.h"
#include "libs/common/jsonstring.h"

namespace clients::ferrisk {

namespace {

// A write; the pattern's own errors (no client, transport failure) carry their text twice.
template <class F>
Diagnostics IndexWrite(clients::ApiClient& api, const std::string& summary, F&& call) {
  detail::Answer a = detail::Send(api, std::forward<F>(call));
  if (!a.resp) return utils::WithTextAsDetail(a.diags);
  return utils::CheckError(*a.resp, summary);
}

// "[a b]", a list as a value is printed in messages.
std::string ListText(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += " ";
    out += items[i];
  }
  return out + "]";
}

}  // namespace

Diagnostics PutIndex(const common::Context& ctx, clients::ApiClient& api, const models::Index& index,
                     const PutIndexParams& params) {
  auto body = models::Marshal(index);
  if (!body.ok()) return utils::ErrorText(body.error().message());
  return IndexWrite(api, "Unable to create index: " + index.Name, [&](ferriskclient::Client& c) {
    using E = ferriskclient::fkapi::IndicesCreate;
    return c.API.Indices.Create(index.Name, E::WithBody(*body), E::WithContext(ctx),
                                E::WithWaitForActiveShards(params.WaitForActiveShards),
                                E::WithMasterTimeout(params.MasterTimeout), E::WithTimeout(params.Timeout));
  });
}

Diagnostics DeleteIndex(const common::Context& ctx, clients::ApiClient& api, const std::string& name) {
  detail::Answer a = detail::Send(api, [&](ferriskclient::Client& c) {
    return c.API.Indices.Delete({name}, ferriskclient::fkapi::IndicesDelete::WithContext(ctx));
  });
  if (!a.resp) return utils::WithTextAsDetail(a.diags);
  return utils::CheckDeleteError(*a.resp, "Unable to delete the index: " + name);
}

Found<std::map<std::string, models::Index>> GetIndices(const common::Context& ctx, clients::ApiClient& api,
                                                       const std::string& target) {
  detail::Answer a = detail::Send(api, [&](ferriskclient::Client& c) {
    return c.API.Indices.Get({target}, ferriskclient::fkapi::IndicesGet::WithFlatSettings(true),
                             ferriskclient::fkapi::IndicesGet::WithContext(ctx));
  });
  if (!a.resp) return {std::nullopt, utils::WithTextAsDetail(a.diags)};
  if (a.resp->StatusCode == 404) return {std::nullopt, {}};
  const std::string summary = "Unable to get requested index: " + target;
  Diagnostics d = utils::CheckError(*a.resp, summary);
  if (d.HasError()) return {std::nullopt, d};
  auto parsed = models::ParseJson(a.resp->Body);
  if (!parsed.ok()) return {std::nullopt, utils::ErrorText(parsed.error().message())};
  if (parsed->is_null()) return {std::nullopt, detail::HoldsNoObject(summary)};
  std::map<std::string, models::Index> indices;
  if (auto st = models::FromJson(*parsed, indices); !st.ok()) {
    return {std::nullopt, utils::ErrorText(st.error().message())};
  }
  // The server answers all three for every index, if only as {}: without one, the index would read
  // as one without aliases, mappings or settings.
  for (const auto& entry : indices) {
    if (auto m = detail::Lacking(parsed->at(entry.first), {"aliases", "mappings", "settings"}, entry.first)) {
      return {std::nullopt, detail::HoldsNo(summary, *m)};
    }
  }
  return {std::move(indices), Diagnostics{}};
}

Found<models::Index> GetIndex(const common::Context& ctx, clients::ApiClient& api, const std::string& name) {
  auto [indices, d] = GetIndices(ctx, api, name);
  if (d.HasError()) return {std::nullopt, d};
  if (!indices) return {std::nullopt, {}};
  // A missing index is a 404; a success naming no index at all holds none, and is no proof that
  // the index is gone. (One naming other indices answers for an alias of that name.)
  if (indices->empty()) return {std::nullopt, detail::HoldsNo("Unable to get requested index: " + name, name)};
  auto it = indices->find(name);
  if (it == indices->end()) return {std::nullopt, {}};
  models::Index out;
  out.Aliases = std::move(it->second.Aliases);
  out.Mappings = std::move(it->second.Mappings);
  out.Settings = std::move(it->second.Settings);
  return {std::move(out), Diagnostics{}};
}

Diagnostics DeleteIndexAlias(const common::Context& ctx, clients::ApiClient& api, const std::string& index,
                             const std::vector<std::string>& aliases) {
  return IndexWrite(api, "Unable to delete aliases '" + ListText(aliases) + "' for index '" + index + "'",
                    [&](ferriskclient::Client& c) {
                      return c.API.Indices.DeleteAlias({index}, aliases,
                                                       ferriskclient::fkapi::IndicesDeleteAlias::WithContext(ctx));
                    });
}

Diagnostics UpdateIndexAlias(const common::Context& ctx, clients::ApiClient& api, const std::string& index,
                             const models::IndexAlias& alias) {
  auto body = models::Marshal(alias);
  if (!body.ok()) return utils::ErrorText(body.error().message());
  return IndexWrite(
      api, "Unable to update alias '" + alias.Name + "' for index '" + index + "'", [&](ferriskclient::Client& c) {
        return c.API.Indices.PutAlias({index}, alias.Name, ferriskclient::fkapi::IndicesPutAlias::WithBody(*body),
                                      ferriskclient::fkapi::IndicesPutAlias::WithContext(ctx));
      });
}

Diagnostics UpdateIndexSettings(const common::Context& ctx, clients::ApiClient& api, const std::string& index,
                                const nlohmann::json& settings) {
  auto body = models::Marshal(settings);
  if (!body.ok()) return utils::ErrorText(body.error().message());
  return IndexWrite(api, "Unable to update index settings", [&](ferriskclient::Client& c) {
    return c.API.Indices.PutSettings(
        *body, ferriskclient::fkapi::IndicesPutSettings::WithIndex(std::vector<std::string>{index}),
        ferriskclient::fkapi::IndicesPutSettings::WithContext(ctx));
  });
}

Diagnostics UpdateIndexMappings(const common::Context& ctx, clients::ApiClient& api, const std::string& index,
                                const std::string& mappings) {
  return IndexWrite(api, "Unable to update index mappings", [&](ferriskclient::Client& c) {
    return c.API.Indices.PutMapping({index}, mappings, ferriskclient::fkapi::IndicesPutMapping::WithContext(ctx));
  });
}

}  // namespace clients::ferrisk
