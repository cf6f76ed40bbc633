#include "libs/openapi/union.h"

namespace openapi {

void MergeObjects(nlohmann::json& target, const nlohmann::json& patch) {
  if (!patch.is_object() || !target.is_object()) {
    target = patch;
    return;
  }
  for (const auto& [k, v] : patch.items()) {
    auto it = target.find(k);
    if (it != target.end() && it->is_object() && v.is_object())
      MergeObjects(*it, v);
    else
      target[k] = v;
  }
}

common::Result<std::string> RawUnion::StringMember(const char* key, const char* name) const {
  auto j = ParseJSON(raw_ ? *raw_ : std::string());
  if (!j.ok()) return j.error();
  if (j->is_null()) return std::string();
  if (!j->is_object()) return detail::TypeError(*j, name);
  auto it = j->find(key);
  if (it == j->end() || it->is_null()) return std::string();
  if (!it->is_string()) return detail::TypeError(*it, "string");
  return it->get<std::string>();
}

}  // namespace openapi
