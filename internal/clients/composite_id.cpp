#include "internal/clients/composite_id.h"

namespace clients {

namespace {
constexpr const char* kWrongId = "Wrong resource ID.";
constexpr const char* kWrongIdDetail = "Resource ID must have following format: <cluster_uuid>/<resource identifier>";

std::pair<std::optional<CompositeId>, framework::diag::Diagnostics> Parse(std::string_view id,
                                                                          bool rest_may_hold_slashes) {
  framework::diag::Diagnostics diags;
  auto slash = id.find('/');
  if (slash == std::string_view::npos ||
      (!rest_may_hold_slashes && id.find('/', slash + 1) != std::string_view::npos)) {
    diags.AddError(kWrongId, kWrongIdDetail);
    return {std::nullopt, std::move(diags)};
  }
  return {CompositeId{std::string(id.substr(0, slash)), std::string(id.substr(slash + 1))}, std::move(diags)};
}
}  // namespace

std::pair<std::optional<CompositeId>, framework::diag::Diagnostics> CompositeIdFromStr(std::string_view id) {
  return Parse(id, true);
}

std::pair<std::optional<CompositeId>, framework::diag::Diagnostics> SingleSlashCompositeIdFromStr(std::string_view id) {
  return Parse(id, false);
}

std::pair<std::string, framework::diag::Diagnostics> ResourceIDFromStr(std::string_view id) {
  auto [parsed, diags] = CompositeIdFromStr(id);
  if (!parsed) return {std::string(), std::move(diags)};
  return {parsed->ResourceId, {}};
}

}  // namespace clients
