#pragma once
// What an update says about the members the configuration stopped writing, where the product merges
// an update into what it holds. Only a member the prior state holds and the new body lacks is
// cleared, and each in the form its product takes there: an empty text, list or object, the
// product's default, or null only where the product takes null (a nullable member, a setting that
// null resets). A member neither holds stays out of the body.
#include <functional>
#include <span>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace utils {

// JSON texts of the usual clearing forms.
inline constexpr std::string_view kClearNull = "null";
inline constexpr std::string_view kClearEmptyText = R"("")";
inline constexpr std::string_view kClearEmptyList = "[]";
inline constexpr std::string_view kClearEmptyObject = "{}";

// How one member is cleared.
struct Clearing {
  // The member's place in the update body: names joined by "/" (a name may hold dots: Pravine's
  // "service.name" is one member).
  std::string_view member;
  // The JSON text sent to clear it.
  std::string_view form;
  // Where the prior document holds the member, when it differs from `member` (the older style's
  // prior document is the state: "retention_policy/0", "docs_per_second").
  std::string_view held = {};
  // The JSON text of what the product holds once cleared, when that is not `form` (a setting that
  // null resets to its default, true): a prior value equal to it needs no clearing.
  std::string_view resets_to = {};
  // Cleared member by member: each member below `member` that the prior holds and the body lacks
  // gets `form`, recursively through objects; the paths below named in `whole` (blank-separated,
  // "/"-joined) are cleared whole, never member by member.
  bool each = false;
  std::string_view whole = {};
};
using Clearings = std::span<const Clearing>;

// Whether `v` holds something to clear: not absent or null, and not an empty text, list or object
// (clearing those changes nothing).
bool HoldsValue(const nlohmann::json* v);

// The member at a "/"-joined path (list elements by their index), or null when absent.
const nlohmann::json* MemberAt(const nlohmann::json& doc, std::string_view path);

// Sets each member of `table` that the prior holds and the body lacks (absent or null) to its
// clearing form. `prior` is the document the prior state makes, in the body's shape unless an entry
// names where it `held` the member; `written` (optional) further tells, of an entry the body lacks,
// whether the configuration still writes it (a member the body leaves out for another reason, such
// as a server version that cannot take it, is not cleared).
void ClearDropped(nlohmann::json& body, const nlohmann::json& prior, Clearings table,
                  const std::function<bool(const Clearing&)>& written = {});

}  // namespace utils
