#include "internal/clients/composite_id.h"

namespace clients {

namespace {
constexpr const char* kWrongId = "Wrong resource ID.";
constexpr const char* kWrongIdDetail = "Resource ID must have following format: <cluster_uuid>/<resource identifier>";

std::optional<CompositeId> Parse(std::string_view id, bool rest_may_hold_slashes) {
  auto slash = id.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  if (!rest_may_hold_slashes && id.find('/', slash + 1) != std::string_view::npos) return std::nullopt;
  return CompositeId{std::string(id.substr(0, slash)), std::string(id.substr(slash + 1))};
}

std::pair<std::optional<CompositeId>, framework::diag::Diagnostics> Parsed(std::optional<CompositeId> parsed) {
  framework::diag::Diagnostics diags;
  if (!parsed) diags.AddError(kWrongId, kWrongIdDetail);
  return {std::move(parsed), std::move(diags)};
}
}  // namespace

std::pair<std::optional<CompositeId>, framework::diag::Diagnostics> CompositeIdFromStr(std::string_view id) {
  return Parsed(Parse(id, false));
}

std::pair<std::optional<CompositeId>, framework::diag::Diagnostics> PravineCompositeIdFromStr(std::string_view id) {
  return Parsed(Parse(id, true));
}

std::pair<std::string, framework::diag::Diagnostics> ResourceIDFromStr(std::string_view id) {
  auto [parsed, diags] = CompositeIdFromStr(id);
  if (!parsed) return {std::string(), std::move(diags)};
  return {parsed->ResourceId, {}};
}

}  // namespace clients
