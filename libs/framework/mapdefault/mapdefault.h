/*
 * Builds a fixed default for maps, rendering the description before the value is moved away.
 */
#pragma once
#include "libs/framework/defaults/defaults.h"

namespace framework::mapdefault {
inline std::shared_ptr<const defaults::Map> StaticValue(types::Map v) {
  std::string d = "value defaults to " + v.ToString();
  return std::make_shared<defaults::StaticImpl<defaults::Map>>(std::move(v), d);
}
}  // namespace framework::mapdefault
