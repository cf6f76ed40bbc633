/*
 * Offers ready-made checks as shared pointers to const validators. The limits of Between, AtLeast
 * and AtMost are themselves accepted. The variadic overloads collect one or more path expressions
 * and call the overload that takes the list.
 */
#pragma once
// Stock validators for int64 attributes. Null and unknown values pass.
#include <vector>

#include "libs/framework/validator/validator.h"

namespace framework::int64validator {

using Ptr = std::shared_ptr<const validator::Int64>;

Ptr OneOf(std::vector<int64_t> values);
Ptr Between(int64_t min, int64_t max);
Ptr AtLeast(int64_t min);
Ptr AtMost(int64_t max);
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

}  // namespace framework::int64validator
