/*
 * Wraps a fixed set value as a default, rendering its description before the value is moved.
 */
#pragma once
#include "libs/framework/defaults/defaults.h"

namespace framework::setdefault {
inline std::shared_ptr<const defaults::Set> StaticValue(types::Set v) {
  std::string d = "value defaults to " + v.ToString();
  return std::make_shared<defaults::StaticImpl<defaults::Set>>(std::move(v), d);
}
}  // namespace framework::setdefault
