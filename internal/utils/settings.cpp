/*
 * Gathers settings that are defined as separate attributes into one flat JSON object. Keys whose
 * attribute has no value are left out, so the result can be an empty object.
 */
#include "internal/utils/jsontext.h"

#include <nlohmann/json.hpp>
#include "internal/utils/utils.h"

namespace utils {

nlohmann::json ExpandIndividuallyDefinedSettings(const common::Context&, const GetIfSetFunc& get,
                                                 const std::vector<std::string>& settings_keys,
                                                 const TraceFunc& trace) {
  nlohmann::json result = nlohmann::json::object();
  for (const auto& key : settings_keys) {
    std::string attribute = key;
    // The key "a.b" is looked up as "a_b" but stored under "a.b", as a single dotted member and
    // not as nested objects.
    for (auto& c : attribute) {
      if (c == '.') c = '_';
    }
    std::optional<nlohmann::json> value = get ? get(attribute) : std::nullopt;
    if (!value) continue;
    result[key] = *value;
    if (trace) {
      trace("expandIndividuallyDefinedSettings: settingsKey:" + key + " tfFieldKey:" + attribute +
            " value:" + RenderValue(*value) + ", " + RenderValue(result));
    }
  }
  return result;
}

}  // namespace utils
