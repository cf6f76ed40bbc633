// What the reads have in common: how an answer that does not hold the object is found and reported.
#include "internal/clients/ferrisk/call.h"

#include <nlohmann/json.hpp>

namespace clients::ferrisk::detail {

Diagnostics HoldsNo(const std::string& summary, const std::string& member) {
  Diagnostics d;
  d.AddError(summary, "The answer holds no '" + member + "'.");
  return d;
}

Diagnostics HoldsNoObject(const std::string& summary) {
  Diagnostics d;
  d.AddError(summary, "The answer holds no object: it is JSON null.");
  return d;
}

const nlohmann::json* MemberOf(const nlohmann::json& obj, const std::string& key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return nullptr;
  return &*it;
}

const nlohmann::json& ElementOf(const nlohmann::json& obj, const std::string& key, size_t i) {
  static const nlohmann::json kNone;
  const nlohmann::json* list = MemberOf(obj, key);
  if (!list || !list->is_array() || i >= list->size()) return kNone;
  return (*list)[i];
}

std::optional<std::string> Lacking(const nlohmann::json& obj, const std::vector<std::string>& members,
                                   const std::string& at) {
  for (const std::string& path : members) {
    // Walks down the path; the name reported ends at the first step that is missing.
    const nlohmann::json* cur = &obj;
    size_t start = 0;
    while (true) {
      const size_t dot = path.find('.', start);
      const size_t end = dot == std::string::npos ? path.size() : dot;
      cur = MemberOf(*cur, path.substr(start, end - start));
      if (!cur) {
        const std::string missing = path.substr(0, end);
        return at.empty() ? missing : at + "." + missing;
      }
      if (dot == std::string::npos) break;
      start = dot + 1;
    }
  }
  return std::nullopt;
}

}  // namespace clients::ferrisk::detail
