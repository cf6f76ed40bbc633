#pragma once
// Plan modifiers that plan a fixed default for an optional, computed attribute whose planned value
// is still unknown. A configuration value that is itself unknown keeps the plan unknown, and a plan
// already made known (by the configuration or an earlier modifier) stays.
#include <memory>
#include <string>

#include "libs/framework/planmodifier/planmodifier.h"

namespace utils::planmodifiers {

// For a schema's PlanModifiers list.
std::shared_ptr<const framework::planmodifier::Bool> BoolDefault(bool defaultValue);
std::shared_ptr<const framework::planmodifier::String> StringDefault(std::string defaultValue);

}  // namespace utils::planmodifiers
