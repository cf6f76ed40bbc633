#include "internal/clients/composite_id.h"

namespace clients {

namespace {
constexpr const char* kWrongId = "Wrong resource ID.";
constexpr const char* kWrongIdDetail = "Resource ID must have following format: <cluster_uuid>/<resource identifier>";

std::optional<CompositeId> Parse(std::string_view id) {
  auto slash = id.find('/');
  if (slash == std::string_view::npos || id.find('/', slash + 1) != std::string_view::npos) return std::nullopt;
  return CompositeId{std::string(id.substr(0, slash)), std::string(id.substr(slash + 1))};
}
}  // namespace

std::pair<std::optional<CompositeId>, framework::diag::Diagnostics> CompositeIdFromStr(std::string_view id) {
  auto parsed = Parse(id);
  framework::diag::Diagnostics diags;
  if (!parsed) diags.AddError(kWrongId, kWrongIdDetail);
  return {std::move(parsed), std::move(diags)};
}

std::pair<std::string, framework::diag::Diagnostics> ResourceIDFromStr(std::string_view id) {
  auto [parsed, diags] = CompositeIdFromStr(id);
  if (!parsed) return {std::string(), std::move(diags)};
  return {parsed->ResourceId, {}};
}

}  // namespace clients
