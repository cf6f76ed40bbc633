#pragma once
// Writing an older-style resource's state from the values its read gathered.
#include <string>
#include <utility>
#include <vector>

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

}  // namespace utils
