#pragma once
// Stock plan modifiers for set attributes.
#include "libs/framework/planmodifier/planmodifier.h"

namespace framework::setplanmodifier {

using RequiresReplaceIfFuncResponse = planmodifier::RequiresReplaceIfFuncResponse;
using RequiresReplaceIfFunc = planmodifier::RequiresReplaceIfFunc<planmodifier::Set>;

// Keeps the prior state's value when the planned value is unknown (and the config is not).
inline std::shared_ptr<const planmodifier::Set> UseStateForUnknown() {
  return planmodifier::MakeUseStateForUnknown<planmodifier::Set>();
}
// Any change of the value on an existing resource replaces it.
inline std::shared_ptr<const planmodifier::Set> RequiresReplace() {
  return planmodifier::MakeRequiresReplace<planmodifier::Set>();
}
// A change replaces the resource when the value is set in the configuration.
inline std::shared_ptr<const planmodifier::Set> RequiresReplaceIfConfigured() {
  return planmodifier::MakeRequiresReplaceIfConfigured<planmodifier::Set>();
}
// A change replaces the resource when `fn` says so (it may read the prior private state).
inline std::shared_ptr<const planmodifier::Set> RequiresReplaceIf(RequiresReplaceIfFunc fn, std::string description,
                                                                  std::string markdownDescription) {
  return planmodifier::MakeRequiresReplaceIf<planmodifier::Set>(std::move(fn), std::move(description),
                                                                std::move(markdownDescription));
}

}  // namespace framework::setplanmodifier
