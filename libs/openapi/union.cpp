#include "libs/openapi/union.h"

namespace openapi {

void MergeObjects(nlohmann::json& target, const nlohmann::json& patch) {
  if (!patch.is_object() || !target.is_object()) {
    target = patch;
    return;
  }
  for (const auto& [k, v] : patch.items()) {
    auto it = target.find(k);
    if (it != target.end() && it->is_object() && v.is_object()) MergeObjects(*it, v);
    else target[k] = v;
  }
}

}  // namespace openapi
