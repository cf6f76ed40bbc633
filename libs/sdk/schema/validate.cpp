/*
 * Checks a configuration value against its schema and gathers the findings as diagnostics.
 * ValidateConfig starts at the top object; from there each attribute goes through presence,
 * default and cross-attribute rules, then through checks on its type, item count and value, and
 * nested blocks send the walk back to the object step. Cross-attribute rules look keys up from the
 * root value, not from the nested object at hand, so the root and its schema must stay alive and
 * unchanged during the walk. CheckWholeNumbers is a separate, narrower walk that looks at int
 * attributes alone.
 */
#include <algorithm>
#include <optional>

#include "libs/common/strings.h"
#include "libs/sdk/schema/core.h"

namespace sdk::schema {

namespace tft = tfplugin::tftypes;

namespace {

// Unknown is kept apart from the other two because the rules treat it differently: it satisfies
// AtLeastOneOf and RequiredWith, is not counted as specified by ExactlyOneOf, and raises no
// conflict in ConflictsWith.
enum class Presence { Absent, Unknown, Present };

std::string Join(const std::vector<std::string>& v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) out += ",";
    out += v[i];
  }
  return out;
}

// Adds the attribute's own key, so a schema may list it in its group or leave it out. The sort
// must come before std::unique, which drops only neighbouring duplicates: {"b","a"} with self "a"
// becomes {"a","b"}. The sorted order also keeps the messages stable.
std::vector<std::string> SortedKeys(std::vector<std::string> keys, const std::string& self) {
  keys.push_back(self);
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

// Why `n` cannot be an int attribute's value (it would otherwise be cut to a whole number or 0).
std::optional<std::string> IntMisfit(const tft::Number& n) {
  // The order of tests picks the message: only integers too large for 64 bits reach the second
  // line, while 1.5 falls through to the last.
  if (n.IsInt64()) return std::nullopt;
  if (n.IsInteger()) return "Expected a whole number within the 64-bit integer range, got " + n.ToString();
  return "Expected a whole number, got " + n.ToString();
}

// Declared ahead because the two functions call each other: an attribute may hold nested blocks,
// and a block holds attributes.
void WholeNumbers(const SchemaMap& m, const tft::Value& obj, const tft::AttributePath& path, diag::Diagnostics* out);

void WholeNumber(const Schema& s, const tft::Value& v, const tft::AttributePath& path, diag::Diagnostics* out) {
  if (v.IsUnknown() || v.IsNull()) return;
  switch (s.Type) {
    case TypeInt:
      if (auto why = IntMisfit(v.AsNumber()))
        out->push_back(diag::Error("Attribute must be a whole number", *why, path));
      return;
    case TypeList:
    case TypeSet: {
      const auto& elems = v.Elements();
      for (size_t i = 0; i < elems.size(); ++i) {
        // List elements are addressed by position, but set elements by their value, since a set
        // has no positions.
        auto epath =
            s.Type == TypeSet ? path.WithElementKeyValue(elems[i]) : path.WithElementKeyInt(static_cast<int64_t>(i));
        if (const Resource* r = s.Elem.resource()) {
          WholeNumbers(r->Schema, elems[i], epath, out);
        } else if (const Schema* e = s.Elem.schema()) {
          WholeNumber(*e, elems[i], epath, out);
        }
      }
      return;
    }
    case TypeMap:
      if (const Schema* e = s.Elem.schema()) {
        for (const auto& [k, ev] : v.MapElements()) WholeNumber(*e, ev, path.WithElementKeyString(k), out);
      }
      return;
    default:
      return;
  }
}

// Walks the schema's attributes, so one that the object lacks is skipped and a name unknown to the
// schema is not reported.
void WholeNumbers(const SchemaMap& m, const tft::Value& obj, const tft::AttributePath& path, diag::Diagnostics* out) {
  if (obj.IsNull() || obj.IsUnknown()) return;
  for (const auto& [k, s] : m) {
    if (auto v = obj.GetAttr(k)) WholeNumber(s, *v, path.WithAttributeName(k), out);
  }
}

// Holds references to the schema and the root value, so both must outlive it. Diagnostics pile up
// in the order the walk meets them.
struct Validator {
  const SchemaMap& root_schema;
  const tft::Value& root;
  diag::Diagnostics diags;

  // Looks up a dotted key from the root of the configuration. It reads the value as configured, so
  // a default from DefaultFunc does not make an attribute present. Unknown is tested before
  // Length, and a block with no elements counts as absent, the same rule that Validate applies.
  Presence Get(const std::string& key) const {
    auto parts = SplitKey(key);
    tft::Value v = ValueAt(root, root_schema, parts);
    if (v.IsUnknown()) return Presence::Unknown;
    if (v.IsNull()) return Presence::Absent;
    const Schema* s = SchemaAt(root_schema, parts);
    if (s && IsBlock(*s) && v.Length() == 0) return Presence::Absent;
    return Presence::Present;
  }

  // Goes by the schema rather than the object, so an attribute left out is still visited, as a
  // null of its own type, and can be reported when required. Keys grow with depth: prefix "rule.0"
  // and attribute "days" give "rule.0.days".
  void Object(const SchemaMap& m, const tft::Value& obj, const std::string& prefix, const tft::AttributePath& path) {
    for (const auto& [k, s] : m) {
      std::optional<tft::Value> v;
      if (!obj.IsNull() && !obj.IsUnknown()) v = obj.GetAttr(k);
      Validate(prefix.empty() ? k : prefix + "." + k, s, v ? *v : tft::Value::Null(CoreType(s)),
               path.WithAttributeName(k));
    }
  }

  // Group rules run before the exit for unset attributes, because "one of these must be specified"
  // has to be reported even when this attribute is missing. Most failures return at once, so one
  // mistake does not bring a string of follow-up errors.
  void Validate(const std::string& key, const Schema& s, const tft::Value& raw, const tft::AttributePath& path) {
    // An unknown value counts as set. Length is asked only of a known block, and an empty block is
    // treated as not configured.
    bool ok = !raw.IsNull() && !(IsBlock(s) && raw.IsKnown() && raw.Length() == 0);
    tft::Value value = raw;
    if (!ok && s.DefaultFunc) {
      auto dv = s.DefaultFunc();
      if (!dv.ok()) {
        diags.push_back(diag::Error("Failed to determine default value", dv.error().message(), path));
        return;
      }
      // A nil default leaves the attribute unset, so a required one is still reported below. Any
      // other default is converted to the schema's type and then checked like a configured value.
      if (!dv->IsNil()) {
        auto wv = WeakConvert(dv.value(), s, key);
        auto tv = wv.ok() ? DynToValue(wv.value(), s, key) : common::Result<tft::Value>(wv.error());
        if (!tv.ok()) {
          diags.push_back(diag::Error("Invalid default value", tv.error().message(), path));
          return;
        }
        {
          ok = true;
          value = tv.value();
        }
      }
    }
    if (!s.ExactlyOneOf.empty()) {
      auto all = SortedKeys(s.ExactlyOneOf, key);
      std::vector<std::string> specified;
      // Unknown keys only hold back the "none specified" error. With a set and b unknown the rule
      // passes; with both unknown it passes too; with both set it fails.
      int unknown = 0;
      for (const auto& k : all) {
        auto p = Get(k);
        if (p == Presence::Unknown)
          ++unknown;
        else if (p == Presence::Present)
          specified.push_back(k);
      }
      if (specified.empty() && unknown == 0) {
        diags.push_back(diag::Error("Invalid combination of arguments",
                                    common::Quote(key) + ": one of `" + Join(all) + "` must be specified", path));
        return;
      }
      if (specified.size() > 1) {
        diags.push_back(diag::Error("Invalid combination of arguments",
                                    common::Quote(key) + ": only one of `" + Join(all) + "` can be specified, but `" +
                                        Join(specified) + "` were specified.",
                                    path));
        return;
      }
    }
    if (!s.AtLeastOneOf.empty()) {
      auto all = SortedKeys(s.AtLeastOneOf, key);
      bool any = false;
      for (const auto& k : all) any = any || Get(k) != Presence::Absent;
      if (!any) {
        diags.push_back(diag::Error("Invalid combination of arguments",
                                    common::Quote(key) + ": one of `" + Join(all) + "` must be specified", path));
        return;
      }
    }
    // An optional attribute that is unset ends here with no diagnostic.
    if (!ok) {
      if (s.Required) {
        diags.push_back(diag::Error("Missing required argument",
                                    "The argument " + common::Quote(key) + " is required, but no definition was found.",
                                    path));
      }
      return;
    }
    // Neither required nor optional means the user may not set it. There is no return, so the
    // later checks still add their findings.
    if (!s.Required && !s.Optional) {
      diags.push_back(diag::Error("Value for unconfigurable attribute",
                                  "Can't configure a value for " + common::Quote(key) +
                                      ": its value will be decided automatically based on the result of applying "
                                      "this configuration.",
                                  path));
    }
    if (!s.RequiredWith.empty()) {
      auto all = SortedKeys(s.RequiredWith, key);
      for (const auto& k : all) {
        if (Get(k) == Presence::Absent) {
          diags.push_back(diag::Error("Missing required argument",
                                      common::Quote(key) + ": all of `" + Join(all) + "` must be specified", path));
          return;
        }
      }
    }
    // A partly unknown value gets its deprecation warning here and goes on; the IsWhollyKnown test
    // further down keeps it from being warned about twice. A value that is itself unknown has no
    // contents to check, so it stops.
    if (!value.IsWhollyKnown()) {
      if (!s.Deprecated.empty()) diags.push_back(diag::Warning("Argument is deprecated", s.Deprecated, path));
      if (value.IsUnknown()) return;
    }
    for (const auto& k : s.ConflictsWith) {
      if (Get(k) == Presence::Present) {
        diags.push_back(
            diag::Error("Conflicting configuration arguments", common::Quote(key) + ": conflicts with " + k, path));
        return;
      }
    }
    if (!s.Deprecated.empty() && value.IsWhollyKnown()) {
      diags.push_back(diag::Warning("Argument is deprecated", s.Deprecated, path));
    }
    Type(key, s, value, path);
  }

  // Validators see only wholly known, non-null values. When both kinds are set, ValidateDiagFunc
  // is used and ValidateFunc is not called.
  void RunValidators(const std::string& key, const Schema& s, const tft::Value& v, const tft::AttributePath& path) {
    if (!s.ValidateFunc && !s.ValidateDiagFunc) return;
    if (!v.IsWhollyKnown() || v.IsNull()) return;
    Dyn d = ValueToDyn(v, s);
    if (s.ValidateDiagFunc) {
      for (auto dg : s.ValidateDiagFunc(d, path)) {
        // A validator may point at a deeper path of its own; only an empty one is filled in with
        // the attribute's path.
        if (dg.attribute_path.Empty()) dg.attribute_path = path;
        diags.push_back(std::move(dg));
      }
      return;
    }
    auto [warnings, errors] = s.ValidateFunc(d, key);
    for (const auto& w : warnings) diags.push_back(diag::Warning(w, "", path));
    for (const auto& e : errors) diags.push_back(diag::Error(e, "", path));
  }

  // Elements that are blocks go back through Object and get the full rules; plain elements get
  // only this type check, so presence and group rules on an element schema are not applied.
  void Type(const std::string& key, const Schema& s, const tft::Value& v, const tft::AttributePath& path) {
    if (v.IsUnknown() || v.IsNull()) return;
    switch (s.Type) {
      case TypeList:
      case TypeSet: {
        int n = static_cast<int>(v.Length());
        // A limit of 0 means no limit. Unknown elements count towards both limits, though they are
        // not looked into.
        if (s.MaxItems > 0 && n > s.MaxItems) {
          diags.push_back(diag::Error("Too many list items",
                                      "Attribute supports " + std::to_string(s.MaxItems) +
                                          " item maximum, but config has " + std::to_string(n) + " declared.",
                                      path));
          return;
        }
        if (s.MinItems > 0 && n < s.MinItems) {
          diags.push_back(diag::Error("Not enough list items",
                                      "Attribute requires " + std::to_string(s.MinItems) +
                                          " item minimum, but config has only " + std::to_string(n) + " declared.",
                                      path));
          return;
        }
        const auto& elems = v.Elements();
        for (size_t i = 0; i < elems.size(); ++i) {
          std::string ekey = key + "." + std::to_string(i);
          auto epath = path.WithElementKeyInt(static_cast<int64_t>(i));
          if (elems[i].IsUnknown()) continue;
          if (const Resource* r = s.Elem.resource()) {
            Object(r->Schema, elems[i], ekey, epath);
          } else if (const Schema* e = s.Elem.schema()) {
            Type(ekey, *e, elems[i], epath);
          }
        }
        return;
      }
      case TypeMap: {
        if (const Schema* e = s.Elem.schema()) {
          for (const auto& [k, ev] : v.MapElements()) Type(key + "." + k, *e, ev, path.WithElementKeyString(k));
        }
        // The elements are checked first, then the map as a whole.
        RunValidators(key, s, v, path);
        return;
      }
      case TypeInt:
        // A number that does not fit stops here, before a validator could be handed a converted
        // int that differs from it.
        if (auto why = IntMisfit(v.AsNumber())) {
          diags.push_back(diag::Error("Attribute must be a whole number", *why, path));
          return;
        }
        RunValidators(key, s, v, path);
        return;
      default:
        RunValidators(key, s, v, path);
    }
  }
};

}  // namespace

diag::Diagnostics CheckWholeNumbers(const SchemaMap& m, const tft::Value& config) {
  diag::Diagnostics out;
  WholeNumbers(m, config, {}, &out);
  return out;
}

// A null or unknown configuration yields no diagnostics, not even for required attributes.
diag::Diagnostics ValidateConfig(const SchemaMap& m, const tft::Value& config) {
  Validator v{m, config, {}};
  if (config.IsNull() || config.IsUnknown()) return {};
  v.Object(m, config, "", {});
  // A member is not moved implicitly on return, so std::move spares a copy of the list.
  return std::move(v.diags);
}

}  // namespace sdk::schema
