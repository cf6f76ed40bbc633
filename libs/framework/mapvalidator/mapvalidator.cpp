/*
 * Instantiates the generic validator templates for maps. The size checks forward their bounds with
 * the word "map", and the path-based checks move their expression list into a new shared const
 * object.
 */
#include "libs/framework/mapvalidator/mapvalidator.h"

namespace framework::mapvalidator {

Ptr SizeBetween(int64_t min, int64_t max) { return validator::SizeBetween<validator::Map>("map", min, max); }
Ptr SizeAtLeast(int64_t min) { return validator::SizeAtLeast<validator::Map>("map", min); }
Ptr SizeAtMost(int64_t max) { return validator::SizeAtMost<validator::Map>("map", max); }
Ptr ConflictsWith(path::Expressions exprs) {
  return std::make_shared<validator::ConflictsWithImpl<validator::Map>>(std::move(exprs));
}
Ptr AlsoRequires(path::Expressions exprs) {
  return std::make_shared<validator::AlsoRequiresImpl<validator::Map>>(std::move(exprs));
}

}  // namespace framework::mapvalidator
