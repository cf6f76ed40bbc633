#pragma once
// Stock plan modifiers for number attributes.
#include "libs/framework/planmodifier/planmodifier.h"

namespace framework::numberplanmodifier {

using RequiresReplaceIfFuncResponse = planmodifier::RequiresReplaceIfFuncResponse;
using RequiresReplaceIfFunc = planmodifier::RequiresReplaceIfFunc<planmodifier::Number>;

// Keeps the prior state's value when the planned value is unknown (and the config is not).
inline std::shared_ptr<const planmodifier::Number> UseStateForUnknown() {
  return planmodifier::MakeUseStateForUnknown<planmodifier::Number>();
}
// Any change of the value on an existing resource replaces it.
inline std::shared_ptr<const planmodifier::Number> RequiresReplace() {
  return planmodifier::MakeRequiresReplace<planmodifier::Number>();
}
// A change replaces the resource when the value is set in the configuration.
inline std::shared_ptr<const planmodifier::Number> RequiresReplaceIfConfigured() {
  return planmodifier::MakeRequiresReplaceIfConfigured<planmodifier::Number>();
}
// A change replaces the resource when `fn` says so (it may read the prior private state).
inline std::shared_ptr<const planmodifier::Number> RequiresReplaceIf(RequiresReplaceIfFunc fn, std::string description,
                                                                     std::string markdownDescription) {
  return planmodifier::MakeRequiresReplaceIf<planmodifier::Number>(std::move(fn), std::move(description),
                                                                   std::move(markdownDescription));
}

}  // namespace framework::numberplanmodifier
