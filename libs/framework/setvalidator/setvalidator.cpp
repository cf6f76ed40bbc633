/*
 * Binds the shared validator templates to set attributes. The size checks hand over the word "set"
 * with their bounds, and the path-based checks move their expressions into a shared validator
 * object.
 */
#include "libs/framework/setvalidator/setvalidator.h"

namespace framework::setvalidator {

Ptr SizeBetween(int64_t min, int64_t max) { return validator::SizeBetween<validator::Set>("set", min, max); }
Ptr SizeAtLeast(int64_t min) { return validator::SizeAtLeast<validator::Set>("set", min); }
Ptr SizeAtMost(int64_t max) { return validator::SizeAtMost<validator::Set>("set", max); }
Ptr ConflictsWith(path::Expressions exprs) {
  return std::make_shared<validator::ConflictsWithImpl<validator::Set>>(std::move(exprs));
}
Ptr AlsoRequires(path::Expressions exprs) {
  return std::make_shared<validator::AlsoRequiresImpl<validator::Set>>(std::move(exprs));
}

}  // namespace framework::setvalidator
