#pragma once
// The two-part identifier "<cluster_uuid>/<resource identifier>" that search-engine resources keep
// as their Terraform identifier (Pravine resources put the space identifier first).
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace clients {

// A plain diagnostic until the frameworks' diagnostic lists exist; the older-style list takes
// these one for one, the newer-style list gets the same severity, summary and detail.
struct IdDiagnostic {
  enum class Severity { kError, kWarning };
  Severity severity = Severity::kError;
  std::string summary;
  std::string detail;
  bool operator==(const IdDiagnostic&) const = default;
};
using IdDiagnostics = std::vector<IdDiagnostic>;

bool HasError(const IdDiagnostics& diags);

struct CompositeId {
  std::string ClusterId;
  std::string ResourceId;

  // "<ClusterId>/<ResourceId>", neither part escaped.
  std::string String() const { return ClusterId + "/" + ResourceId; }
  bool operator==(const CompositeId&) const = default;
};

// Exactly one "/" is required; empty parts are accepted.
std::pair<std::optional<CompositeId>, IdDiagnostics> CompositeIdFromStr(std::string_view id);
// The same for newer-style callers.
std::pair<std::optional<CompositeId>, IdDiagnostics> CompositeIdFromStrFw(std::string_view id);
// The ResourceId part alone; "" with the diagnostics when the text does not parse.
std::pair<std::string, IdDiagnostics> ResourceIDFromStr(std::string_view id);

}  // namespace clients
