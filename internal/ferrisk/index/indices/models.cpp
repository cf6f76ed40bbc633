// One listed index from the answer: each setting filled from the flat settings by the kind of its attribute.
#include "internal/ferrisk/index/indices/indices.h"

#include <charconv>
#include <set>

#include "internal/ferrisk/index/index/index.h"
#include "internal/models/index.h"
#include "internal/utils/jsontext.h"

namespace ferrisk::index::indices {

namespace fw = framework;
namespace tft = tfplugin::tftypes;
namespace types = framework::types;
using fw::diag::Diagnostics;

namespace {

// Turns one index from the API answer into an object value with the attribute types of the data
// source's schema. PopulateFromAPI starts with a null for each attribute, then fills in the name,
// mappings, aliases and settings, and finishes with the raw settings as JSON text. Convert picks
// the conversion by the attribute's type, and uses PlainText and TypeName only to word its errors.
// The first failure ends the work: the caller gets a null of the whole object type and the error.
std::string PlainText(const nlohmann::json& v) {
  if (v.is_string()) return v.get<std::string>();
  return v.dump();
}

// All three JSON number kinds report as float64, so a 3 in place of a list shows up in the message
// as float64(3).
std::string TypeName(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::string:
      return "string";
    case nlohmann::json::value_t::boolean:
      return "bool";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "float64";
    case nlohmann::json::value_t::array:
      return "[]interface {}";
    case nlohmann::json::value_t::object:
      return "map[string]interface {}";
    default:
      return "<nil>";
  }
}

// A setting value by the kind of its attribute; the error's summary and detail otherwise.
std::pair<tft::Value, Diagnostics> Convert(const tft::Type& t, const nlohmann::json& v) {
  Diagnostics d;
  // Each failure returns a null of the wanted type with the error, so the caller must check
  // HasError before using the value.
  auto fail = [&](const std::string& s, const std::string& detail) {
    d.AddError(s, detail);
    return std::pair<tft::Value, Diagnostics>{tft::Value::Null(t), d};
  };
  if (t.kind() == tft::Type::Kind::String) {
    // Numbers and booleans are not turned into text: a setting that arrives as 5 rather than "5"
    // fails here.
    if (!v.is_string())
      return fail("failed to convert setting to string", "expected setting to be a string but got " + PlainText(v));
    return {tft::Value::String(v.get<std::string>()), d};
  }
  if (t.kind() == tft::Type::Kind::Bool) {
    if (v.is_boolean()) return {tft::Value::Bool(v.get<bool>()), d};
    if (v.is_string()) {
      // Only these spellings count, so "yes", "on" and "tRUE" are errors.
      static const std::set<std::string> yes = {"1", "t", "T", "TRUE", "true", "True"};
      static const std::set<std::string> no = {"0", "f", "F", "FALSE", "false", "False"};
      const std::string s = v.get<std::string>();
      if (yes.count(s)) return {tft::Value::Bool(true), d};
      if (no.count(s)) return {tft::Value::Bool(false), d};
      return fail("failed to convert setting to bool",
                  "expected setting to be a bool but it was a string. Attempted to parse it but got \"" + s +
                      "\" is not a boolean");
    }
    return fail("failed to convert setting to bool", "expected setting to be a bool but got " + PlainText(v));
  }
  if (t.kind() == tft::Type::Kind::Number) {
    // A whole number is accepted only as text: "5" converts, while a bare JSON 5 goes to the error
    // below.
    if (v.is_string()) {
      const std::string s = v.get<std::string>();
      int64_t n = 0;
      const char* b = s.data();
      const char* e = s.data() + s.size();
      if (b != e && *b == '+') ++b;
      auto [p, ec] = std::from_chars(b, e, n);
      // The parse must use up the whole text: "12ms" stops at the m and fails, as does an empty
      // string. "9223372036854775808" is one past the 64-bit maximum, so its error says out of
      // range.
      if (b != e && ec == std::errc() && p == e) return {tft::Value::Number(tft::Number(n)), d};
      return fail("failed to convert setting to int",
                  "expected setting to be an int but it was a string. Attempted to parse it but got \"" + s + "\" is " +
                      (ec == std::errc::result_out_of_range ? "out of the 64-bit range" : "not a decimal integer"));
    }
    return fail("failed to convert setting to int", "expected setting to be a int but got " + PlainText(v));
  }
  if (t.IsList() || t.IsSet()) {
    if (t.ElementType().kind() != tft::Type::Kind::String) {
      return t.IsList() ? fail("expected list of string",
                               "expected list element type to be string but got " + t.ElementType().FriendlyName())
                        : fail("expected set of string",
                               "expected set element type to be string but got " + t.ElementType().FriendlyName());
    }
    if (!v.is_array()) {
      return fail("failed to convert setting to []string",
                  std::string(t.IsList() ? "expected setting to be a []string but got "
                                         : "expected setting to be a thing []string but got ") +
                      TypeName(v) + "(" + PlainText(v) + ")");
    }
    std::vector<tft::Value> items;
    for (const auto& e : v) {
      // One wrong element drops the whole collection; the items gathered so far are not returned.
      if (!e.is_string()) {
        d.AddError("Value Conversion Error",
                   "An unexpected error was encountered trying to build a value. This is always "
                   "an error in the provider. Please report the following to the provider "
                   "developer:\n\nexpected a string element, got " +
                       TypeName(e));
        return {tft::Value::Null(t), d};
      }
      items.push_back(tft::Value::String(e.get<std::string>()));
    }
    return {t.IsList() ? tft::Value::List(t.ElementType(), std::move(items))
                       : tft::Value::Set(t.ElementType(), std::move(items)),
            d};
  }
  return fail("unknown value type", "unknown index setting value type " + t.FriendlyName());
}

}  // namespace

std::pair<tft::Value, Diagnostics> PopulateFromAPI(const std::string& name, const models::Index& index) {
  const tft::Type type = IndicesElementType().TerraformType();
  const auto& attrTypes = type.AttributeTypes();
  std::map<std::string, tft::Value> out;
  // Attributes that nothing below fills, such as id or timeout, keep this null, so the object
  // built at the end has a value for each attribute of its type.
  for (const auto& [k, t] : attrTypes) out[k] = tft::Value::Null(t);
  Diagnostics d;
  out["name"] = tft::Value::String(name);
  // These three read as empty rather than null when the index lacks the setting. They must be set
  // before the settings loop, which writes over them if it finds a value.
  out["sort_field"] = tft::Value::Set(tft::Type::String(), {});
  out["sort_order"] = tft::Value::List(tft::Type::String(), {});
  out["query_default_field"] = tft::Value::Set(tft::Type::String(), {});

  if (!index.Mappings.is_null()) {
    auto text = utils::EncodeFreeValue(index.Mappings);
    if (!text.ok()) {
      d.AddError("failed to marshal index mappings", text.error().message());
      return {tft::Value::Null(type), d};
    }
    out["mappings"] = tft::Value::String(*text);
  }

  const tft::Type aliasType = attrTypes.at("alias").ElementType();
  std::vector<tft::Value> aliases;
  // With no aliases in the answer, the attribute becomes an empty set, not null.
  if (index.Aliases) {
    for (const auto& [alias, a] : *index.Aliases) {
      tft::Value filter = tft::Value::Null(tft::Type::String());
      if (!a.Filter.is_null()) {
        auto text = utils::EncodeFreeValue(a.Filter);
        if (!text.ok()) {
          d.AddError("failed to marshal alias filter", text.error().message());
          return {tft::Value::Null(type), d};
        }
        filter = tft::Value::String(*text);
      }
      // An unset flag becomes false here, so the result doesn't tell it from a false in the
      // answer; a missing filter stays null.
      aliases.push_back(
          tft::Value::Object(aliasType, {{"name", tft::Value::String(alias)},
                                         {"filter", filter},
                                         {"index_routing", tft::Value::String(a.IndexRouting)},
                                         {"is_hidden", tft::Value::Bool(a.IsHidden.value_or(false))},
                                         {"is_write_index", tft::Value::Bool(a.IsWriteIndex.value_or(false))},
                                         {"routing", tft::Value::String(a.Routing)},
                                         {"search_routing", tft::Value::String(a.SearchRouting)}}));
    }
  }
  out["alias"] = tft::Value::Set(aliasType, std::move(aliases));

  const nlohmann::json& settings = index.Settings;
  for (const auto& key : ferrisk::index::index::AllSettingsKeys()) {
    if (!settings.is_object()) break;
    // The lookup expects flat settings: a key x is searched as "index.x" at the top level, so
    // settings nested under an "index" object would be passed over without an error.
    auto it = settings.find("index." + key);
    if (it == settings.end()) continue;
    const std::string attr = ferrisk::index::index::AttributeName(key);
    auto t = attrTypes.find(attr);
    // GetSchema adds an attribute for each key of this same list, so a miss means the two have
    // gone out of step.
    if (t == attrTypes.end()) {
      d.AddError("failed to find setting value", "expected setting with key " + attr);
      return {tft::Value::Null(type), d};
    }
    auto [v, cd] = Convert(t->second, *it);
    // Returning cd alone loses nothing, since an earlier error in d would already have ended the
    // call.
    if (cd.HasError()) return {tft::Value::Null(type), cd};
    out[attr] = std::move(v);
  }
  // The raw text holds the full settings, including those with no attribute of their own.
  auto raw = utils::EncodeFreeValue(settings);
  if (!raw.ok()) {
    d.AddError("failed to marshal raw settings", raw.error().message());
    return {tft::Value::Null(type), d};
  }
  out["settings_raw"] = tft::Value::String(*raw);
  return {tft::Value::Object(type, std::move(out)), d};
}

}  // namespace ferrisk::index::indices
