/*
 * Builds the default that plans a fixed int64, with the same number in decimal in its description.
 */
#pragma once
#include "libs/framework/defaults/defaults.h"

namespace framework::int64default {
inline std::shared_ptr<const defaults::Int64> StaticInt64(int64_t v) {
  return std::make_shared<defaults::StaticImpl<defaults::Int64>>(types::Int64Value(v),
                                                                 "value defaults to " + std::to_string(v));
}
}  // namespace framework::int64default
