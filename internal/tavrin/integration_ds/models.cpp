// The integration data source's version lookup in Tavrin's package list.
#include "internal/tavrin/integration_ds/integration_ds.h"

namespace tavrin::integration_ds {

namespace types = framework::types;

types::String VersionOf(const std::optional<std::vector<pvapi::PackageListItem>>& items, const std::string& name) {
  if (items) {
    for (const auto& item : *items)
      if (item.Name == name) return types::StringValue(item.Version);
  }
  return types::StringNull();
}

}  // namespace tavrin::integration_ds
