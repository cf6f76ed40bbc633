/*
 * Builds the default that plans a fixed list, described by the list's own text.
 */
#pragma once
#include "libs/framework/defaults/defaults.h"

namespace framework::listdefault {
inline std::shared_ptr<const defaults::List> StaticValue(types::List v) {
  // Has to be taken before v is moved into the default.
  std::string d = "value defaults to " + v.ToString();
  return std::make_shared<defaults::StaticImpl<defaults::List>>(std::move(v), d);
}
}  // namespace framework::listdefault
