#pragma once
// What every Tavrin resource and data source shares: the holder's Tavrin client, asked for at the
// start of each operation.
#include <memory>
#include <utility>

#include "internal/clients/api_client.h"
#include "internal/clients/tavrin/tavrin.h"
#include "libs/framework/diag/diag.h"

namespace tavrin_common {

// The Tavrin client of the holder; the error "tavrin client not found" (empty detail) when there
// is none, or no holder at all.
inline std::pair<std::shared_ptr<tavrin::Client>, framework::diag::Diagnostics> GetClient(
    const clients::ApiClientPtr& holder) {
  framework::diag::Diagnostics d;
  if (holder) {
    auto c = holder->GetTavrinClient();
    if (c.ok()) return {*c, d};
  }
  d.AddError("tavrin client not found", "");
  return {nullptr, d};
}

}  // namespace tavrin_common
