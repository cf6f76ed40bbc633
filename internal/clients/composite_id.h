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

// Split at the first "/": a cluster UUID or a space identifier never holds one, while the names
// after it may ("team/ops" is a valid role name), so String() parses back. Empty parts are
// accepted; a text without "/" is "Wrong resource ID.".
std::pair<std::optional<CompositeId>, framework::diag::Diagnostics> CompositeIdFromStr(std::string_view id);
// Exactly one "/": for the identifiers whose second part can never hold one (an SLO's).
std::pair<std::optional<CompositeId>, framework::diag::Diagnostics> SingleSlashCompositeIdFromStr(std::string_view id);
// The ResourceId part alone; "" with the diagnostics when the text does not parse.
std::pair<std::string, framework::diag::Diagnostics> ResourceIDFromStr(std::string_view id);

}  // namespace clients
