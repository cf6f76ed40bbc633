// What the monitor and private location resources share.
#include "internal/pravine/synthetics/synthetics.h"

namespace pravine::synthetics {

namespace types = framework::types;

// Lets both resources read ids and coordinates alike: GetCompositeId turns a parser error or an
// empty result into one error that names the id, dropping the parser's own diagnostics, and two
// functions carry coordinates between model and API.
std::pair<std::optional<clients::CompositeId>, Diagnostics> GetCompositeId(const std::string& id) {
  auto [parsed, d] = clients::CompositeIdFromStr(id);
  if (!d.HasError() && parsed) return {parsed, {}};
  Diagnostics out;
  out.AddError("Failed to parse monitor ID " + id,
               "Resource ID must have following format: <cluster_uuid>/<resource identifier>. Current value: " + id);
  return {std::nullopt, out};
}

pravinerest::pvapi::SyntheticGeoConfig TFGeoConfigV0::ToSyntheticGeoConfig() const {
  return pravinerest::pvapi::SyntheticGeoConfig{Lat.ValueFloat64(), Lon.ValueFloat64()};
}

std::optional<TFGeoConfigV0> FromSyntheticGeoConfig(const std::optional<pravinerest::pvapi::SyntheticGeoConfig>& geo) {
  // Missing coordinates stay absent instead of becoming 0, 0.
  if (!geo) return std::nullopt;
  return TFGeoConfigV0{types::Float64Value(geo->Lat), types::Float64Value(geo->Lon)};
}

}  // namespace pravine::synthetics
