#include "internal/clients/composite_id.h"

#include <algorithm>

namespace clients {

bool HasError(const IdDiagnostics& diags) {
  return std::any_of(diags.begin(), diags.end(),
                     [](const IdDiagnostic& d) { return d.severity == IdDiagnostic::Severity::kError; });
}

std::pair<std::optional<CompositeId>, IdDiagnostics> CompositeIdFromStr(std::string_view id) {
  auto slash = id.find('/');
  if (slash == std::string_view::npos || id.find('/', slash + 1) != std::string_view::npos) {
    return {std::nullopt,
            {IdDiagnostic{IdDiagnostic::Severity::kError, "Wrong resource ID.",
                          "Resource ID must have following format: <cluster_uuid>/<resource identifier>"}}};
  }
  return {CompositeId{std::string(id.substr(0, slash)), std::string(id.substr(slash + 1))}, {}};
}

std::pair<std::optional<CompositeId>, IdDiagnostics> CompositeIdFromStrFw(std::string_view id) {
  // Newer-style lists hold each equal diagnostic once and drop paths; a single
  // path-less diagnostic passes through unchanged.
  return CompositeIdFromStr(id);
}

std::pair<std::string, IdDiagnostics> ResourceIDFromStr(std::string_view id) {
  auto [parsed, diags] = CompositeIdFromStr(id);
  if (HasError(diags) || !parsed) return {std::string(), std::move(diags)};
  return {parsed->ResourceId, {}};
}

}  // namespace clients
