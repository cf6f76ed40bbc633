#pragma once
// Validators of a whole configuration (resources, data sources and providers alike).
#include "libs/framework/validator/validator.h"

namespace framework::resourcevalidator {

using Ptr = std::shared_ptr<const validator::ConfigValidator>;

// Exactly one of the attributes must be configured.
Ptr ExactlyOneOf(path::Expressions exprs);
// At least one of the attributes must be configured.
Ptr AtLeastOneOf(path::Expressions exprs);
// At most one of the attributes may be configured.
Ptr Conflicting(path::Expressions exprs);
// All or none of the attributes must be configured.
Ptr RequiredTogether(path::Expressions exprs);

template <class... E>
Ptr ExactlyOneOf(const path::Expression& first, const E&... rest) {
  return ExactlyOneOf(path::Expressions{first, rest...});
}
template <class... E>
Ptr AtLeastOneOf(const path::Expression& first, const E&... rest) {
  return AtLeastOneOf(path::Expressions{first, rest...});
}

}  // namespace framework::resourcevalidator
