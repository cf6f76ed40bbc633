#pragma once
// Stock plan modifiers for list attributes.
#include "libs/framework/planmodifier/planmodifier.h"

namespace framework::listplanmodifier {

using RequiresReplaceIfFuncResponse = planmodifier::RequiresReplaceIfFuncResponse;
using RequiresReplaceIfFunc = planmodifier::RequiresReplaceIfFunc<planmodifier::List>;

// Keeps the prior state's value when the planned value is unknown (and the config is not).
inline std::shared_ptr<const planmodifier::List> UseStateForUnknown() {
  return planmodifier::MakeUseStateForUnknown<planmodifier::List>();
}
// Any change of the value on an existing resource replaces it.
inline std::shared_ptr<const planmodifier::List> RequiresReplace() {
  return planmodifier::MakeRequiresReplace<planmodifier::List>();
}
// A change replaces the resource when the value is set in the configuration.
inline std::shared_ptr<const planmodifier::List> RequiresReplaceIfConfigured() {
  return planmodifier::MakeRequiresReplaceIfConfigured<planmodifier::List>();
}
// A change replaces the resource when `fn` says so (it may read the prior private state).
inline std::shared_ptr<const planmodifier::List> RequiresReplaceIf(RequiresReplaceIfFunc fn, std::string description,
                                                                   std::string markdownDescription) {
  return planmodifier::MakeRequiresReplaceIf<planmodifier::List>(std::move(fn), std::move(description),
                                                                 std::move(markdownDescription));
}

}  // namespace framework::listplanmodifier
