// The integration package's identifier.
#include "internal/tavrin/integration/integration.h"
#include "internal/utils/utils.h"

namespace tavrin::integration {

common::Result<std::string> IntegrationID(const std::string& name, const std::string& version) {
  return utils::StringToHash(name + version);
}

}  // namespace tavrin::integration
