/*
 * Wraps a fixed string as a default, quoting it in the description before it is moved away.
 */
#pragma once
#include "libs/framework/defaults/defaults.h"

namespace framework::stringdefault {
inline std::shared_ptr<const defaults::String> StaticString(std::string v) {
  std::string d = "value defaults to \"" + v + "\"";
  return std::make_shared<defaults::StaticImpl<defaults::String>>(types::StringValue(std::move(v)), d);
}
}  // namespace framework::stringdefault
