#pragma once
// Stock plan modifiers for map attributes.
#include "libs/framework/planmodifier/planmodifier.h"

namespace framework::mapplanmodifier {

using RequiresReplaceIfFuncResponse = planmodifier::RequiresReplaceIfFuncResponse;
using RequiresReplaceIfFunc = planmodifier::RequiresReplaceIfFunc<planmodifier::Map>;

// Keeps the prior state's value when the planned value is unknown (and the config is not).
inline std::shared_ptr<const planmodifier::Map> UseStateForUnknown() {
  return planmodifier::MakeUseStateForUnknown<planmodifier::Map>();
}
// Any change of the value on an existing resource replaces it.
inline std::shared_ptr<const planmodifier::Map> RequiresReplace() {
  return planmodifier::MakeRequiresReplace<planmodifier::Map>();
}
// A change replaces the resource when the value is set in the configuration.
inline std::shared_ptr<const planmodifier::Map> RequiresReplaceIfConfigured() {
  return planmodifier::MakeRequiresReplaceIfConfigured<planmodifier::Map>();
}
// A change replaces the resource when `fn` says so (it may read the prior private state).
inline std::shared_ptr<const planmodifier::Map> RequiresReplaceIf(RequiresReplaceIfFunc fn, std::string description,
                                                                  std::string markdownDescription) {
  return planmodifier::MakeRequiresReplaceIf<planmodifier::Map>(std::move(fn), std::move(description),
                                                                std::move(markdownDescription));
}

}  // namespace framework::mapplanmodifier
