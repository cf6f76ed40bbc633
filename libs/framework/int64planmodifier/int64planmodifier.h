#pragma once
// Stock plan modifiers for int64 attributes.
#include "libs/framework/planmodifier/planmodifier.h"

namespace framework::int64planmodifier {

using RequiresReplaceIfFuncResponse = planmodifier::RequiresReplaceIfFuncResponse;
using RequiresReplaceIfFunc = planmodifier::RequiresReplaceIfFunc<planmodifier::Int64>;

// Keeps the prior state's value when the planned value is unknown (and the config is not).
inline std::shared_ptr<const planmodifier::Int64> UseStateForUnknown() {
  return planmodifier::MakeUseStateForUnknown<planmodifier::Int64>();
}
// Any change of the value on an existing resource replaces it.
inline std::shared_ptr<const planmodifier::Int64> RequiresReplace() {
  return planmodifier::MakeRequiresReplace<planmodifier::Int64>();
}
// A change replaces the resource when the value is set in the configuration.
inline std::shared_ptr<const planmodifier::Int64> RequiresReplaceIfConfigured() {
  return planmodifier::MakeRequiresReplaceIfConfigured<planmodifier::Int64>();
}
// A change replaces the resource when `fn` says so (it may read the prior private state).
inline std::shared_ptr<const planmodifier::Int64> RequiresReplaceIf(RequiresReplaceIfFunc fn, std::string description,
                                                                    std::string markdownDescription) {
  return planmodifier::MakeRequiresReplaceIf<planmodifier::Int64>(std::move(fn), std::move(description),
                                                                  std::move(markdownDescription));
}

}  // namespace framework::int64planmodifier
