#pragma once
// The two-part identifier "<cluster_uuid>/<resource identifier>" that search-engine resources keep
// as their Terraform identifier (Pravine resources put the space identifier first).
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "libs/framework/diag/diag.h"

namespace clients {

struct CompositeId {
  std::string ClusterId;
  std::string ResourceId;

  // "<ClusterId>/<ResourceId>", neither part escaped.
  std::string String() const { return ClusterId + "/" + ResourceId; }
  bool operator==(const CompositeId&) const = default;
};

// Exactly one "/" is required; empty parts are accepted.
std::pair<std::optional<CompositeId>, framework::diag::Diagnostics> CompositeIdFromStr(std::string_view id);
// "<space>/<object id>": split at the first "/" only, since space ids never hold one while object
// ids (a rule id, for one) may.
std::pair<std::optional<CompositeId>, framework::diag::Diagnostics> PravineCompositeIdFromStr(std::string_view id);
// The ResourceId part alone; "" with the diagnostics when the text does not parse.
std::pair<std::string, framework::diag::Diagnostics> ResourceIDFromStr(std::string_view id);

}  // namespace clients
