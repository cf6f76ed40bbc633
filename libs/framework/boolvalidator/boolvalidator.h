/*
 * Ties the generic cross-attribute validators to bool attributes. The overloads that take path
 * expressions one by one gather them into a path::Expressions and call the overload that takes the
 * list, which makes the shared, const validator.
 */
#pragma once
// Stock validators for bool attributes.
#include "libs/framework/validator/validator.h"

namespace framework::boolvalidator {

inline std::shared_ptr<const validator::Bool> ConflictsWith(path::Expressions exprs) {
  return std::make_shared<validator::ConflictsWithImpl<validator::Bool>>(std::move(exprs));
}
inline std::shared_ptr<const validator::Bool> AlsoRequires(path::Expressions exprs) {
  return std::make_shared<validator::AlsoRequiresImpl<validator::Bool>>(std::move(exprs));
}

// The separate first parameter demands at least one expression.
template <class... E>
std::shared_ptr<const validator::Bool> ConflictsWith(const path::Expression& first, const E&... rest) {
  return ConflictsWith(path::Expressions{first, rest...});
}
template <class... E>
std::shared_ptr<const validator::Bool> AlsoRequires(const path::Expression& first, const E&... rest) {
  return AlsoRequires(path::Expressions{first, rest...});
}

}  // namespace framework::boolvalidator
