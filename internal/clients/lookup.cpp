#include "internal/clients/lookup.h"

namespace clients {

std::pair<std::optional<SdkTarget>, framework::diag::Diagnostics> ClientAndId(const sdk::schema::ResourceData& d,
                                                                              const sdk::schema::Meta& meta,
                                                                              IdParser parse) {
  auto [api, diags] = NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return {std::nullopt, diags};
  auto [id, id_diags] = parse(d.Id());
  if (id_diags.HasError()) return {std::nullopt, id_diags};
  return {SdkTarget{api, *id}, diags};
}

}  // namespace clients
