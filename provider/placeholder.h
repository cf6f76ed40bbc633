#pragma once
// TEMPORARY stand-ins for the two provider implementations until the frameworks serve them:
// both declare the same empty provider block and no resources or data sources.
#include <memory>
#include <string>

#include "libs/tfplugin/tfprotov5/server.h"
#include "libs/tfplugin/tfprotov6/server.h"

namespace provider::placeholder {

std::shared_ptr<tfplugin::tfprotov6::ProviderServer> NewV6Server(const std::string& version);
std::shared_ptr<tfplugin::tfprotov5::ProviderServer> NewV5Server(const std::string& version);

}  // namespace provider::placeholder
