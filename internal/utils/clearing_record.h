#pragma once
// ClearDropped over two generated API records: the plan's body and the one the prior state makes.
#include <nlohmann/json.hpp>

#include "internal/utils/clearing.h"
#include "libs/common/result.h"
#include "libs/openapi/record.h"

namespace utils {

// `body` with the clearing form of each member of `table` that `prior` holds and `body` lacks; on
// an error `body` is left as it was.
template <class Record>
common::Status ClearDroppedIn(Record& body, const Record& prior, Clearings table) {
  auto sent = openapi::ToMap(body);
  if (!sent.ok()) return sent.error();
  auto held = openapi::ToMap(prior);
  if (!held.ok()) return held.error();
  ClearDropped(*sent, *held, table);
  Record cleared;
  if (auto st = openapi::UnmarshalValue(*sent, cleared); !st.ok()) return st;
  body = std::move(cleared);
  return {};
}

}  // namespace utils
