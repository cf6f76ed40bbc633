#pragma once
// Stock validators for list attributes and blocks. Null and unknown values pass.
#include "libs/framework/validator/validator.h"

namespace framework::listvalidator {

using Ptr = std::shared_ptr<const validator::List>;

Ptr SizeBetween(int64_t min, int64_t max);
Ptr SizeAtLeast(int64_t min);
Ptr SizeAtMost(int64_t max);
Ptr ConflictsWith(path::Expressions exprs);
Ptr AlsoRequires(path::Expressions exprs);
// Runs the string validators on every element of a list of strings, at the element's path.
Ptr ValueStringsAre(std::vector<std::shared_ptr<const validator::String>> validators);
template <class... E>
Ptr ConflictsWith(const path::Expression& first, const E&... rest) {
  return ConflictsWith(path::Expressions{first, rest...});
}
template <class... E>
Ptr AlsoRequires(const path::Expression& first, const E&... rest) {
  return AlsoRequires(path::Expressions{first, rest...});
}

}  // namespace framework::listvalidator
