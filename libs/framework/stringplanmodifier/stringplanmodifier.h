#pragma once
// Stock plan modifiers for string attributes.
#include "libs/framework/planmodifier/planmodifier.h"

namespace framework::stringplanmodifier {

using RequiresReplaceIfFuncResponse = planmodifier::RequiresReplaceIfFuncResponse;
using RequiresReplaceIfFunc = planmodifier::RequiresReplaceIfFunc<planmodifier::String>;

// Keeps the prior state's value when the planned value is unknown (and the config is not).
inline std::shared_ptr<const planmodifier::String> UseStateForUnknown() {
  return planmodifier::MakeUseStateForUnknown<planmodifier::String>();
}
// Any change of the value on an existing resource replaces it.
inline std::shared_ptr<const planmodifier::String> RequiresReplace() {
  return planmodifier::MakeRequiresReplace<planmodifier::String>();
}
// A change replaces the resource when the value is set in the configuration.
inline std::shared_ptr<const planmodifier::String> RequiresReplaceIfConfigured() {
  return planmodifier::MakeRequiresReplaceIfConfigured<planmodifier::String>();
}
// A change replaces the resource when `fn` says so (it may read the prior private state).
inline std::shared_ptr<const planmodifier::String> RequiresReplaceIf(RequiresReplaceIfFunc fn, std::string description,
                                                                     std::string markdownDescription) {
  return planmodifier::MakeRequiresReplaceIf<planmodifier::String>(std::move(fn), std::move(description),
                                                                   std::move(markdownDescription));
}

}  // namespace framework::stringplanmodifier
