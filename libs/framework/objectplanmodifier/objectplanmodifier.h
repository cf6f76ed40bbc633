#pragma once
// Stock plan modifiers for object attributes.
#include "libs/framework/planmodifier/planmodifier.h"

namespace framework::objectplanmodifier {

using RequiresReplaceIfFuncResponse = planmodifier::RequiresReplaceIfFuncResponse;
using RequiresReplaceIfFunc = planmodifier::RequiresReplaceIfFunc<planmodifier::Object>;

// Keeps the prior state's value when the planned value is unknown (and the config is not).
inline std::shared_ptr<const planmodifier::Object> UseStateForUnknown() {
  return planmodifier::MakeUseStateForUnknown<planmodifier::Object>();
}
// Any change of the value on an existing resource replaces it.
inline std::shared_ptr<const planmodifier::Object> RequiresReplace() {
  return planmodifier::MakeRequiresReplace<planmodifier::Object>();
}
// A change replaces the resource when the value is set in the configuration.
inline std::shared_ptr<const planmodifier::Object> RequiresReplaceIfConfigured() {
  return planmodifier::MakeRequiresReplaceIfConfigured<planmodifier::Object>();
}
// A change replaces the resource when `fn` says so (it may read the prior private state).
inline std::shared_ptr<const planmodifier::Object> RequiresReplaceIf(RequiresReplaceIfFunc fn, std::string description,
                                                                     std::string markdownDescription) {
  return planmodifier::MakeRequiresReplaceIf<planmodifier::Object>(std::move(fn), std::move(description),
                                                                   std::move(markdownDescription));
}

}  // namespace framework::objectplanmodifier
