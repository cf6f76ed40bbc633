#pragma once
// Stock validators for string attributes. Null and unknown values pass.
#include <string>
#include <vector>

#include "libs/framework/validator/validator.h"

namespace framework::stringvalidator {

using Ptr = std::shared_ptr<const validator::String>;

// Length in characters (UTF-8 code points).
Ptr LengthBetween(int64_t min, int64_t max);
Ptr LengthAtLeast(int64_t min);
Ptr LengthAtMost(int64_t max);
Ptr OneOf(std::vector<std::string> values);
Ptr NoneOf(std::vector<std::string> values);
// The value must contain a match of `pattern` (ECMAScript syntax); `message` replaces the default
// description in the error when not empty.
Ptr RegexMatches(const std::string& pattern, std::string message);
Ptr ConflictsWith(path::Expressions exprs);
Ptr AlsoRequires(path::Expressions exprs);
template <class... E>
Ptr ConflictsWith(const path::Expression& first, const E&... rest) {
  return ConflictsWith(path::Expressions{first, rest...});
}
template <class... E>
Ptr AlsoRequires(const path::Expression& first, const E&... rest) {
  return AlsoRequires(path::Expressions{first, rest...});
}

}  // namespace framework::stringvalidator
