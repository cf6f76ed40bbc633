#pragma once
// Stock plan modifiers for bool attributes.
#include "libs/framework/planmodifier/planmodifier.h"

namespace framework::boolplanmodifier {

using RequiresReplaceIfFuncResponse = planmodifier::RequiresReplaceIfFuncResponse;
using RequiresReplaceIfFunc = planmodifier::RequiresReplaceIfFunc<planmodifier::Bool>;

// Keeps the prior state's value when the planned value is unknown (and the config is not).
inline std::shared_ptr<const planmodifier::Bool> UseStateForUnknown() {
  return planmodifier::MakeUseStateForUnknown<planmodifier::Bool>();
}
// Any change of the value on an existing resource replaces it.
inline std::shared_ptr<const planmodifier::Bool> RequiresReplace() {
  return planmodifier::MakeRequiresReplace<planmodifier::Bool>();
}
// A change replaces the resource when the value is set in the configuration.
inline std::shared_ptr<const planmodifier::Bool> RequiresReplaceIfConfigured() {
  return planmodifier::MakeRequiresReplaceIfConfigured<planmodifier::Bool>();
}
// A change replaces the resource when `fn` says so (it may read the prior private state).
inline std::shared_ptr<const planmodifier::Bool> RequiresReplaceIf(RequiresReplaceIfFunc fn, std::string description,
                                                                   std::string markdownDescription) {
  return planmodifier::MakeRequiresReplaceIf<planmodifier::Bool>(std::move(fn), std::move(description),
                                                                 std::move(markdownDescription));
}

}  // namespace framework::boolplanmodifier
