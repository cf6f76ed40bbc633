#include "libs/framework/listvalidator/listvalidator.h"

namespace framework::listvalidator {

Ptr SizeBetween(int64_t min, int64_t max) { return validator::SizeBetween<validator::List>("list", min, max); }
Ptr SizeAtLeast(int64_t min) { return validator::SizeAtLeast<validator::List>("list", min); }
Ptr SizeAtMost(int64_t max) { return validator::SizeAtMost<validator::List>("list", max); }
Ptr ConflictsWith(path::Expressions exprs) {
  return std::make_shared<validator::ConflictsWithImpl<validator::List>>(std::move(exprs));
}
Ptr AlsoRequires(path::Expressions exprs) {
  return std::make_shared<validator::AlsoRequiresImpl<validator::List>>(std::move(exprs));
}

}  // namespace framework::listvalidator
