/*
 * Builds the default that plans a fixed bool, with a description that spells it true or false.
 */
#pragma once
#include "libs/framework/defaults/defaults.h"

namespace framework::booldefault {
inline std::shared_ptr<const defaults::Bool> StaticBool(bool v) {
  return std::make_shared<defaults::StaticImpl<defaults::Bool>>(
      types::BoolValue(v), std::string("value defaults to ") + (v ? "true" : "false"));
}
}  // namespace framework::booldefault
