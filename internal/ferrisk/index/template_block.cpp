// The template block (aliases, mappings, settings, data stream lifecycle) between the attributes and
// the models.
#include "internal/ferrisk/index/index_management.h"
#include "internal/utils/diags.h"

#include "internal/models/index.h"
#include "internal/utils/answerform.h"
#include "internal/utils/jsontext.h"
#include "internal/utils/sdk_state.h"
#include "internal/utils/utils.h"

namespace ferrisk::index {

namespace sch = sdk::schema;
namespace tftypes = tfplugin::tftypes;
using utils::Diagnostics;

namespace {

// A JSON object from attribute text; the decoder's error otherwise.
std::pair<nlohmann::json, Diagnostics> DecodeObject(const std::string& text) {
  // The decode error is passed on as it is, so malformed text and a wrong JSON type give different
  // messages.
  auto parsed = utils::DecodeExactValue(text);
  if (!parsed.ok()) return {nullptr, utils::FromErr(parsed.error())};
  // Any valid JSON other than an object is refused here, the literal `null` included: the text
  // `[1]` ends as "cannot decode a JSON array into an object".
  if (!parsed->is_object()) {
    return {nullptr, utils::Errorf("cannot decode a JSON " + std::string(parsed->type_name()) + " into an object")};
  }
  return {std::move(*parsed), Diagnostics{}};
}

// The reverse of DecodeObject for values the server answered. On failure the text is empty, so
// callers check the diagnostics before they use it.
std::pair<std::string, Diagnostics> EncodeText(const nlohmann::json& v) {
  auto text = utils::EncodeFreeValue(v);
  if (!text.ok()) return {"", utils::FromErr(text.error())};
  return {*text, {}};
}

// The first element of a list value, when it is a block object.
const sch::Map* FirstObject(const sch::Dyn& v) {
  // The kind is checked before the list is read, so an attribute that was never set comes back as
  // null and not as a block. The returned pointer borrows from v, which must outlive it.
  if (v.kind() != sch::Dyn::Kind::List && v.kind() != sch::Dyn::Kind::Set) return nullptr;
  const sch::List& items = v.AsList();
  if (items.empty() || items[0].kind() != sch::Dyn::Kind::Map) return nullptr;
  return &items[0].AsMap();
}

// A missing key and an empty text both read as "", and callers treat both as not configured.
std::string Str(const sch::Map& m, const char* key) {
  auto it = m.find(key);
  return it == m.end() ? std::string() : it->second.AsString();
}

// Texts that cannot be compared count as different, so the caller then keeps the server's text.
bool SameJson(const std::string& a, const std::string& b) {
  auto r = utils::JSONBytesEqual(a, b);
  return r.ok() && *r;
}

}  // namespace

// `alias` is the alias as the state holds it, defaults filled in; `written` is the same alias in
// the raw configuration and serves only to tell a written flag from a defaulted one.
std::pair<models::IndexAlias, Diagnostics> ExpandIndexAlias(const sch::Map& alias, const tftypes::Value& written) {
  models::IndexAlias a;
  a.Name = Str(alias, "name");
  std::string filter = Str(alias, "filter");
  // An empty filter leaves Filter untouched, since decoding "" would fail.
  if (!filter.empty()) {
    auto [obj, d] = DecodeObject(filter);
    if (d.HasError()) return {models::IndexAlias{}, d};
    a.Filter = std::move(obj);
  }
  a.IndexRouting = Str(alias, "index_routing");
  a.Routing = Str(alias, "routing");
  a.SearchRouting = Str(alias, "search_routing");
  // The flags default to false in the state; only a written one is sent, a false included: the
  // engine takes an alias's only index as its write index unless told not to.
  for (auto [key, flag] : {std::pair{"is_hidden", &a.IsHidden}, {"is_write_index", &a.IsWriteIndex}}) {
    // A flag the configuration leaves out keeps its optional empty, so the default false in the
    // state is not taken for a choice of the user.
    auto it = alias.find(key);
    if (it != alias.end() && utils::WrittenInConfig(written, key)) *flag = it->second.AsBool();
  }
  return {std::move(a), Diagnostics{}};
}

std::pair<std::map<std::string, models::IndexAlias>, Diagnostics> ExpandIndexAliases(const sch::Dyn& aliases,
                                                                                     const tftypes::Value& written) {
  // The configuration's aliases by name: a set's elements are matched by what they hold.
  std::map<std::string, tftypes::Value> byName;
  if (written.IsKnown() && !written.IsNull()) {
    for (const auto& w : written.Elements()) {
      auto name = w.GetAttr("name");
      // A name not known yet cannot be matched, so such an alias is skipped here and its lookup
      // below falls back to an empty written value.
      if (name && name->IsKnown() && !name->IsNull()) byName.emplace(name->AsString(), w);
    }
  }
  std::map<std::string, models::IndexAlias> out;
  for (const auto& item : aliases.AsList()) {
    if (item.kind() != sch::Dyn::Kind::Map) continue;
    // State and configuration need not list the set's elements in the same order, so the name and
    // not the position joins them.
    auto w = byName.find(Str(item.AsMap(), "name"));
    auto [a, d] = ExpandIndexAlias(item.AsMap(), w == byName.end() ? tftypes::Value{} : w->second);
    if (d.HasError()) return {{}, d};
    // The move is only a cast until the assignment runs, so a.Name is still intact when it is read
    // as the key. A later element with the same name replaces an earlier one.
    out[a.Name] = std::move(a);
  }
  return {std::move(out), Diagnostics{}};
}

// No block gives nullopt, which keeps "no lifecycle" apart from a lifecycle whose retention is
// empty.
std::optional<models::LifecycleSettings> ExpandLifecycle(const sch::Dyn& lifecycle) {
  const sch::Map* first = FirstObject(lifecycle);
  if (!first) return std::nullopt;
  models::LifecycleSettings out;
  out.DataRetention = Str(*first, "data_retention");
  return out;
}

// Returns the template together with hasBlock, because an empty tmpl alone cannot tell a missing
// block from one written as `template {}`. On an error a fresh result is returned, never a half
// filled one.
std::pair<ExpandedTemplate, Diagnostics> ExpandTemplate(const sch::Dyn& value, const tftypes::Value& written) {
  ExpandedTemplate out;
  const bool listed = value.kind() == sch::Dyn::Kind::List || value.kind() == sch::Dyn::Kind::Set;
  if (!listed || value.AsList().empty()) return {std::move(out), Diagnostics{}};
  // An empty block is an empty template: the engine refuses a component template without one.
  out.hasBlock = true;
  // A block with nothing set may arrive as an element that is not a map; it still counts as a
  // block, with an empty template.
  const sch::Map* item = FirstObject(value);
  if (!item) return {std::move(out), Diagnostics{}};
  if (auto it = item->find("alias"); it != item->end() && !it->second.AsList().empty()) {
    tftypes::Value written_aliases;
    // The raw configuration has the same list shape as the state, so element 0 is the one template
    // block and its `alias` is the written counterpart of the set expanded here.
    if (written.IsKnown() && !written.IsNull() && !written.Elements().empty()) {
      if (auto a = written.Elements()[0].GetAttr("alias")) written_aliases = *a;
    }
    auto [aliases, d] = ExpandIndexAliases(it->second, written_aliases);
    if (d.HasError()) return {ExpandedTemplate{}, d};
    out.tmpl.Aliases = std::move(aliases);
  }
  if (auto it = item->find("lifecycle"); it != item->end()) out.tmpl.Lifecycle = ExpandLifecycle(it->second);
  // Mappings and settings take the same path: empty text is not set and is skipped, anything else
  // must decode to an object.
  for (const char* key : {"mappings", "settings"}) {
    std::string text = Str(*item, key);
    if (text.empty()) continue;
    auto [obj, d] = DecodeObject(text);
    if (d.HasError()) return {ExpandedTemplate{}, d};
    (std::string(key) == "mappings" ? out.tmpl.Mappings : out.tmpl.Settings) = std::move(obj);
  }
  return {std::move(out), Diagnostics{}};
}

// `prior` is the same alias as last held in the state, or null when there was none; without it the
// server's values go in unchanged.
std::pair<sch::Map, Diagnostics> FlattenIndexAlias(const std::string& name, const models::IndexAlias& alias,
                                                   const sch::Map* prior) {
  std::string filter;
  if (!alias.Filter.is_null()) {
    auto [text, d] = EncodeText(alias.Filter);
    if (d.HasError()) return {{}, d};
    filter = text;
  }
  std::string routing = alias.Routing;
  std::string index_routing = alias.IndexRouting;
  std::string search_routing = alias.SearchRouting;
  if (prior) {
    // The server stores `routing` as index and search routing and never answers it: a configured
    // `routing` that both equal is kept as configured.
    std::string pr = Str(*prior, "routing");
    std::string pi = Str(*prior, "index_routing");
    std::string ps = Str(*prior, "search_routing");
    // An empty index or search routing in the state stands for the configured `routing`. With
    // routing "a" and index_routing "b" configured, an answer of index "b" and search "a" matches,
    // and all three are kept as configured. An answer of index "c" does not match, so the server's
    // values are stored and show as a change.
    if (routing.empty() && !pr.empty() && (pi.empty() ? pr : pi) == index_routing &&
        (ps.empty() ? pr : ps) == search_routing) {
      routing = pr;
      index_routing = pi;
      search_routing = ps;
    }
    std::string pf = Str(*prior, "filter");
    // Only the spelling is taken from the state; a filter that means something else stays as the
    // server gave it.
    if (!pf.empty() && !filter.empty() && SameJson(pf, filter)) filter = pf;
    // An empty filter object is answered as none: a configured `{}` stays.
    if (filter.empty() && utils::IsEmptyObjectText(pf)) filter = pf;
  }
  sch::Map m{{"name", name},
             {"filter", filter},
             {"index_routing", index_routing},
             {"is_hidden", alias.IsHidden.value_or(false)},
             {"is_write_index", alias.IsWriteIndex.value_or(false)},
             {"routing", routing},
             {"search_routing", search_routing}};
  return {std::move(m), Diagnostics{}};
}

// Pairs each answered alias with its earlier state by name. The result follows the map's name
// order, and aliases found only in the state are dropped.
std::pair<sch::List, Diagnostics> FlattenIndexAliases(const std::map<std::string, models::IndexAlias>& aliases,
                                                      const sch::Dyn& prior) {
  std::map<std::string, sch::Map> priorByName;
  if (prior.kind() == sch::Dyn::Kind::List || prior.kind() == sch::Dyn::Kind::Set) {
    for (const auto& p : prior.AsList()) {
      if (p.kind() == sch::Dyn::Kind::Map) priorByName[Str(p.AsMap(), "name")] = p.AsMap();
    }
  }
  sch::List out;
  for (const auto& [name, alias] : aliases) {
    auto it = priorByName.find(name);
    auto [m, d] = FlattenIndexAlias(name, alias, it == priorByName.end() ? nullptr : &it->second);
    if (d.HasError()) return {{}, d};
    out.push_back(std::move(m));
  }
  return {std::move(out), Diagnostics{}};
}

// Builds the one-element `template` list, with keys only for the parts the server answered.
// Mappings and settings leave here as the server's text; aliases and lifecycle are already
// reconciled with `prior`.
std::pair<sch::List, Diagnostics> FlattenTemplateData(const models::Template& tmpl, const sch::Dyn& prior) {
  const sch::Map* before = FirstObject(prior);
  sch::Map block;
  if (!tmpl.Mappings.is_null()) {
    auto [text, d] = EncodeText(tmpl.Mappings);
    if (d.HasError()) return {{}, d};
    block["mappings"] = text;
  }
  if (!tmpl.Settings.is_null()) {
    auto [text, d] = EncodeText(tmpl.Settings);
    if (d.HasError()) return {{}, d};
    block["settings"] = text;
  }
  if (tmpl.Aliases) {
    auto [aliases, d] =
        FlattenIndexAliases(*tmpl.Aliases, before && before->count("alias") ? before->at("alias") : sch::Dyn{});
    if (d.HasError()) return {{}, d};
    block["alias"] = aliases;
  }
  if (tmpl.Lifecycle) {
    // The server writes the retention in its own form: one that means the last applied stays so.
    std::string retention = tmpl.Lifecycle->DataRetention;
    // Without an earlier lifecycle block there is nothing to keep, and the server's form is
    // stored.
    if (const sch::Map* was = before && before->count("lifecycle") ? FirstObject(before->at("lifecycle")) : nullptr) {
      std::string kept = Str(*was, "data_retention");
      if (utils::SameDuration(kept, retention)) retention = kept;
    }
    block["lifecycle"] = sch::List{sch::Map{{"data_retention", retention}}};
  }
  return {sch::List{block}, {}};
}

}  // namespace ferrisk::index
