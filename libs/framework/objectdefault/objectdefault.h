/*
 * Builds a fixed default for objects, rendering the description text before the value is moved
 * away.
 */
#pragma once
#include "libs/framework/defaults/defaults.h"

namespace framework::objectdefault {
inline std::shared_ptr<const defaults::Object> StaticValue(types::Object v) {
  std::string d = "value defaults to " + v.ToString();
  return std::make_shared<defaults::StaticImpl<defaults::Object>>(std::move(v), d);
}
}  // namespace framework::objectdefault
