#pragma once
// How resources and data sources reach their clients: the opening of an older-style operation on
// an existing object.
#include <optional>
#include <string_view>
#include <utility>

#include "internal/clients/api_client.h"
#include "internal/clients/composite_id.h"
#include "libs/framework/diag/diag.h"
#include "libs/sdk/schema/schema.h"

namespace clients {

// The holder an older-style operation calls through and the object it acts on.
struct SdkTarget {
  ApiClientPtr api;
  CompositeId id;
};

using IdParser = std::pair<std::optional<CompositeId>, framework::diag::Diagnostics> (*)(std::string_view);

// The holder (NewApiClientFromSDKResource) and the resource's identifier as `parse` reads it. When
// a step fails there is no target, and the diagnostics are that step's alone.
std::pair<std::optional<SdkTarget>, framework::diag::Diagnostics> ClientAndId(const sdk::schema::ResourceData& d,
                                                                              const sdk::schema::Meta& meta,
                                                                              IdParser parse = CompositeIdFromStr);

}  // namespace clients
