#pragma once
// Writing an older-style resource's state from the values its read gathered, and reading one that
// an older schema version stored.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "internal/utils/diags.h"
#include "libs/sdk/schema/schema.h"

namespace utils {

// Attribute names with the values to set, in the order they are set.
using StateWrites = std::vector<std::pair<std::string, sdk::schema::Dyn>>;

// Sets each attribute in order and stops at the first that fails: its error is the one diagnostic,
// and the attributes after it keep what they had.
inline Diagnostics SetAttributes(sdk::schema::ResourceData& d, const StateWrites& writes) {
  for (const auto& [key, value] : writes) {
    if (auto st = d.Set(key, value); !st.ok()) return FromErr(st.error());
  }
  return {};
}

// In `state`, a stored state's JSON of the schema `m`, every "" at a place of a number, a bool, a
// list, a set, a map or a block becomes null: older providers stored an unset value so whatever its
// type, which no schema reads, and the next read fills the value in. "" at a text place is kept.
inline void BlanksToNull(nlohmann::json& state, const sdk::schema::SchemaMap& m);

namespace detail {
inline void BlanksToNullAt(nlohmann::json& v, const sdk::schema::Schema& s) {
  namespace sch = sdk::schema;
  if (v.is_string()) {
    if (v.get_ref<const std::string&>().empty() && s.Type != sch::TypeString) v = nullptr;
    return;
  }
  static const sch::Schema text{.Type = sch::TypeString};
  const sch::Schema& elem = s.Elem.schema() ? *s.Elem.schema() : text;
  if ((s.Type == sch::TypeList || s.Type == sch::TypeSet) && v.is_array()) {
    for (auto& e : v) {
      if (const sch::Resource* r = s.Elem.resource()) {
        if (e.is_string() && e.get_ref<const std::string&>().empty()) e = nullptr;
        BlanksToNull(e, r->Schema);
      } else {
        BlanksToNullAt(e, elem);
      }
    }
  } else if (s.Type == sch::TypeMap && v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) BlanksToNullAt(it.value(), elem);
  }
}
}  // namespace detail

inline void BlanksToNull(nlohmann::json& state, const sdk::schema::SchemaMap& m) {
  if (!state.is_object()) return;
  for (const auto& [name, s] : m) {
    if (auto it = state.find(name); it != state.end()) detail::BlanksToNullAt(*it, s);
  }
}

}  // namespace utils
