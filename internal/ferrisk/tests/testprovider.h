#pragma once
// The provider's two implementations as the program joins them, limited to the search-engine types
// under test: a newer-style provider with the index and API key resources and an older-style one with the user
// resource and data source and the cluster information data source, behind the multiplexing server.
#include <memory>

#include "libs/tfplugin/tfprotov6/server.h"

namespace ferrisk_e2e {

std::shared_ptr<tfplugin::tfprotov6::ProviderServer> NewServer();

}  // namespace ferrisk_e2e
