// The cluster settings resource. The request form of a block is a map from setting name to a text,
// a list of texts, or null (reset to the default); a setting that leaves the configuration is sent
// as null so that the cluster forgets it.
#include "internal/ferrisk/cluster/settings.h"

#include <nlohmann/json.hpp>

#include "internal/clients/api_client.h"
#include "internal/clients/composite_id.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/clients/lookup.h"
#include "internal/connection/connection.h"
#include "internal/utils/diags.h"

namespace ferrisk::cluster {

namespace sch = sdk::schema;
using nlohmann::json;
using utils::Diagnostics;

namespace {

// Manages just the cluster settings that the configuration names, in the two blocks listed here.
// ExpandSettings turns a block into a JSON map from name to value, and GetConfiguredSettings
// gathers these maps under their block names. An apply adds a null for each name that has left the
// configuration, sends the result, stores the identifier and reads back. The read uses the same
// configured map as a filter over the server's answer, and the delete turns it into nulls. These
// block names serve at once as schema attributes and as keys of the request and the answer.
constexpr const char* kBlocks[] = {"persistent", "transient"};
// The second part of every identifier this resource stores.
constexpr const char* kIdName = "cluster-settings";

// Only the form the resource stores imports: any other would be kept as the identifier and fail
// every later apply. States written before are read whatever they hold.
sdk::diag::Diagnostics ValidateImportID(std::string_view id) {
  // The parse error is dropped because the message below covers each way to fail.
  // "abc/cluster-settings" passes; "abc/other" parses but has the wrong second part.
  auto [parsed, ignored] = clients::CompositeIdFromStr(id);
  if (parsed && !parsed->ClusterId.empty() && parsed->ResourceId == kIdName) return {};
  sdk::diag::Diagnostic wrong;
  wrong.summary = "Wrong resource ID.";
  wrong.detail =
      "The cluster settings are imported as <cluster_uuid>/cluster-settings: the cluster's UUID, one \"/\" and "
      "always that second part.";
  return {wrong};
}

// Whether a settings map names any setting. The engine refuses an update that names none ("no
// settings to update"), so such an update is not sent: with nothing managed there is nothing to do.
bool NamesAnySetting(const json& settings) {
  for (const char* key : kBlocks) {
    // A null setting counts as named: {"persistent": {"a": null}} is worth sending, since it
    // resets "a", while {"persistent": {}} is not. The object test also passes over a block that
    // GetConfiguredSettings left as null.
    if (settings.contains(key) && settings[key].is_object() && !settings[key].empty()) return true;
  }
  return false;
}

// The `setting` elements of a block's list value (at most one block).
sch::List SettingElements(const sch::Dyn& block) {
  const sch::List& blocks = block.AsList();
  if (blocks.empty()) return {};
  const sch::Map& m = blocks.front().AsMap();
  auto it = m.find("setting");
  if (it == m.end()) return {};
  return it->second.AsList();
}

// Turns one block into its request map. A wrong value or value_list stops at once and gives no
// map; a repeated name records an error but goes on, so the caller gets both a map and an error
// and must check the diagnostics before sending it.
std::pair<std::optional<json>, Diagnostics> ExpandSettings(const sch::Dyn& block) {
  Diagnostics diags;
  json settings = json::object();
  for (const auto& element : SettingElements(block)) {
    const sch::Map& m = element.AsMap();
    // An attribute missing from the element reads as a nil value, so that it can go through the
    // same emptiness tests as one left blank.
    auto field = [&](const char* k) {
      auto it = m.find(k);
      return it == m.end() ? sch::Dyn() : it->second;
    };
    const std::string name = field("name").AsString();
    const std::string value = field("value").AsString();
    const std::vector<std::string> value_list = field("value_list").AsStrings();
    // The set type does not rule out a repeated name: two elements with the name "a" and different
    // values are different members of the set.
    if (settings.contains(name)) {
      diags.AddError("Unable to set \"" + name + "\".", "Found setting \"" + name + "\" have been already configured.");
    }
    if (!value.empty() && !value_list.empty()) {
      const std::string msg = "Only one of \"value\" or \"value_list\" can be set.";
      diags.AddError(msg, msg);
      return {std::nullopt, diags};
    }
    if (value.empty() && value_list.empty()) {
      const std::string msg = "At least one of \"value\" or \"value_list\" must be set to not empty value.";
      diags.AddError(msg, msg);
      return {std::nullopt, diags};
    }
    // The two checks above leave exactly one of the forms non-empty, so an empty value means that
    // the list is the one to send.
    settings[name] = value.empty() ? json(value_list) : json(value);
  }
  return {std::move(settings), diags};
}

// The settings map of the current values (the plan during apply, the state on refresh).
std::pair<json, Diagnostics> GetConfiguredSettings(const sch::ResourceData& d) {
  json settings = json::object();
  Diagnostics diags;
  for (const char* key : kBlocks) {
    // A block that is not configured gets no key at all, which later steps tell apart from a block
    // that is present.
    auto [v, ok] = d.GetOk(key);
    if (!ok) continue;
    auto [m, ed] = ExpandSettings(v);
    diags.Append(ed);
    // A block that failed to expand is kept as null. The apply stops on its error, while the read
    // and the delete ignore the error and skip the block through their is_object tests.
    settings[key] = m ? *m : json(nullptr);
  }
  return {std::move(settings), diags};
}

// Adds to settings a null for each name that the old block had and the new one lacks. With old {a:
// "1", b: "2"} and new {a: "3"} it adds b: null; the new value of "a" is already there from
// GetConfiguredSettings.
Diagnostics UpdateRemovedSettings(const std::string& key, const sch::Dyn& old_value, const sch::Dyn& new_value,
                                  json& settings) {
  if (old_value.IsNil() || new_value.IsNil()) return {};
  json old_map = json::object();
  if (!SettingElements(old_value).empty()) {
    // Errors in the old block are ignored, as the user can no longer correct them in the
    // configuration. Without a map, nothing is reset for it.
    if (auto [m, ignored] = ExpandSettings(old_value); m) old_map = *m;
  }
  json new_map = json::object();
  if (!SettingElements(new_value).empty()) {
    auto [m, nd] = ExpandSettings(new_value);
    if (nd.HasError()) return nd;
    if (m) new_map = *m;
  }
  // JSON objects compare by key and value, so a different order of the elements is no difference.
  if (old_map == new_map) return {};
  for (const auto& [name, value] : old_map.items()) {
    if (new_map.contains(name)) continue;
    // When the whole block has left the configuration, settings has no entry for it, and one is
    // made to carry the nulls.
    if (!settings.contains(key) || !settings[key].is_object()) settings[key] = json::object();
    settings[key][name] = nullptr;
  }
  return {};
}

// The state form of one block: the configured names the server reports, typed by the server's value.
sch::List FlattenSettings(const std::string& key, const json& configured, const json& server) {
  if (!configured.contains(key) || !configured[key].is_object()) return {};
  // Stays null when the server reports nothing for this block, and each configured name is then
  // skipped below.
  const json* scope = server.is_object() && server.contains(key) && server[key].is_object() ? &server[key] : nullptr;
  sch::List elements;
  for (const auto& [name, ignored] : configured[key].items()) {
    // A configured setting that the server does not report is left out of the state, so the next
    // plan shows it as one to set.
    if (!scope || !scope->contains(name)) continue;
    const json& v = (*scope)[name];
    sch::Map element{{"name", name}};
    if (v.is_array()) {
      std::vector<std::string> items;
      for (const auto& item : v) {
        if (item.is_string()) items.push_back(item.get<std::string>());
      }
      element["value_list"] = items;
    } else if (v.is_string()) {
      element["value"] = v.get<std::string>();
    }
    elements.emplace_back(std::move(element));
  }
  // No block is returned instead of a block with an empty set, because the schema asks for at
  // least one setting in a block.
  if (elements.empty()) return {};
  return {sch::Map{{"setting", sch::List(std::move(elements))}}};
}

Diagnostics ResourceClusterSettingsRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  auto [server, gd] = clients::ferrisk::GetSettings(ctx, *api);
  if (gd.HasError()) return gd;
  // Taken before the loop, which overwrites the very blocks that the names come from. Right after
  // an import the state has no blocks, so both come out empty until an apply.
  auto [configured, ignored] = GetConfiguredSettings(d);
  const json server_map = server ? *server : json::object();
  for (const char* key : kBlocks) {
    if (auto st = d.Set(key, FlattenSettings(key, configured, server_map)); !st.ok()) {
      return utils::FromErr(st.error());
    }
  }
  return {};
}

Diagnostics ResourceClusterSettingsPut(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  auto [id, id_diags] = clients::IdToStore(ctx, *api, d.Id(), kIdName);
  if (id_diags.HasError()) return id_diags;

  auto [settings, cd] = GetConfiguredSettings(d);
  if (cd.HasError()) return cd;
  // Runs after GetConfiguredSettings, because the nulls are added to the map of the new values.
  // Unchanged blocks cannot have lost a name and are passed over.
  for (const char* key : kBlocks) {
    if (!d.HasChange(key)) continue;
    auto [old_value, new_value] = d.GetChange(key);
    if (auto ud = UpdateRemovedSettings(key, old_value, new_value, settings); ud.HasError()) return ud;
  }
  if (NamesAnySetting(settings)) {
    if (auto pd = clients::ferrisk::PutSettings(ctx, *api, settings); pd.HasError()) return pd;
  }
  // Set even when no request was needed, so that a configuration without settings still gives a
  // resource in the state.
  d.SetId(id->String());
  return ResourceClusterSettingsRead(ctx, d, meta);
}

// Resets the settings that the state names and leaves the cluster's other settings alone. The
// cluster settings as such cannot be deleted, so this too is a put.
Diagnostics ResourceClusterSettingsDelete(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  auto [configured, ignored] = GetConfiguredSettings(d);
  json body = json::object();
  for (const char* key : kBlocks) {
    json nulls = json::object();
    if (configured.contains(key) && configured[key].is_object()) {
      for (const auto& [name, value] : configured[key].items()) nulls[name] = nullptr;
    }
    // Both blocks go into the body, an unused one as an empty object: {"persistent": {"a": null},
    // "transient": {}}.
    body[key] = std::move(nulls);
  }
  if (!NamesAnySetting(body)) return {};
  auto pd = clients::ferrisk::PutSettings(ctx, *api, body);
  if (pd.HasError()) return pd;
  return {};
}

// Builds the schema shared by both blocks: a list of at most one block, which holds a set of
// settings. SettingElements relies on that limit when it looks at the first block and no further.
sch::Schema SettingsBlock(const std::string& description) {
  sch::Resource setting{
      .Schema = {
          {"name",
           sch::Schema{
               .Type = sch::TypeString, .Required = true, .Description = "The name of the setting to set and track."}},
          {"value",
           sch::Schema{
               .Type = sch::TypeString, .Optional = true, .Description = "The value of the setting to set and track."}},
          {"value_list",
           sch::Schema{.Type = sch::TypeList,
                       .Optional = true,
                       .Description = "The list of values to be set for the key, where the list is required.",
                       .Elem = sch::Schema{.Type = sch::TypeString}}},
      }};
  sch::Resource block{.Schema = {
                          {"setting", sch::Schema{.Type = sch::TypeSet,
                                                  .Required = true,
                                                  .Description = "Defines the setting in the cluster.",
                                                  .Elem = setting,
                                                  .MinItems = 1}},
                      }};
  return sch::Schema{.Type = sch::TypeList, .Optional = true, .Description = description, .Elem = block, .MaxItems = 1};
}

}  // namespace

std::shared_ptr<sch::Resource> ResourceSettings() {
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Updates cluster-wide settings. Only the settings named in the configuration are managed.";
  r->Schema = {
      {"id",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "Internal identifier of the resource"}},
      {"persistent", SettingsBlock("Settings will apply across restarts.")},
      {"transient", SettingsBlock("Settings do not survive a full cluster restart.")},
      {"ferrisk_connection", connection::GetFkConnectionSchema("ferrisk_connection", false)},
  };
  r->CreateContext = utils::SdkCrud(ResourceClusterSettingsPut);
  r->UpdateContext = utils::SdkCrud(ResourceClusterSettingsPut);
  r->ReadContext = utils::SdkCrud(ResourceClusterSettingsRead);
  r->DeleteContext = utils::SdkCrud(ResourceClusterSettingsDelete);
  r->Importer = sch::ImportStatePassthroughContext();
  // Has to follow the line above, which creates the importer that it changes.
  r->Importer->ValidateID = ValidateImportID;
  return r;
}

}  // namespace ferrisk::cluster
