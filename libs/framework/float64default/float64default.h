/*
 * Builds the default that plans a fixed float64, described with the text the value type itself
 * prints.
 */
#pragma once
#include "libs/framework/defaults/defaults.h"

namespace framework::float64default {
inline std::shared_ptr<const defaults::Float64> StaticFloat64(double v) {
  return std::make_shared<defaults::StaticImpl<defaults::Float64>>(
      types::Float64Value(v), "value defaults to " + types::Float64Value(v).ToString());
}
}  // namespace framework::float64default
