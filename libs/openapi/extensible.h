#pragma once
// The members that every record with additional properties offers: the map of keys it does not
// name, `Get` and `Set` on it, and `UnmarshalJSON` and `MarshalJSON` through the record's table
// (which names the map with `Record::AdditionalProperties`).
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "libs/common/result.h"
#include "libs/openapi/record.h"

namespace openapi {

template <class D>
struct Extensible {
  std::map<std::string, nlohmann::json> AdditionalProperties;

  // The additional property and whether it is there; declared members are not consulted.
  std::pair<nlohmann::json, bool> Get(const std::string& name) const {
    auto it = AdditionalProperties.find(name);
    if (it == AdditionalProperties.end()) return {nlohmann::json(), false};
    return {it->second, true};
  }
  void Set(const std::string& name, nlohmann::json value) { AdditionalProperties[name] = std::move(value); }
  common::Status UnmarshalJSON(std::string_view text) { return Unmarshal(text, static_cast<D&>(*this)); }
  common::Result<std::string> MarshalJSON() const { return Marshal(static_cast<const D&>(*this)); }
  bool operator==(const Extensible&) const = default;
};

}  // namespace openapi
