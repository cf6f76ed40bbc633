#pragma once
#include <string>

#include "libs/common/context.h"
#include "libs/common/result.h"
#include "libs/tfplugin/tfprotov6/server.h"

namespace provider {

// The provider type name every resource and data source type name begins with.
inline constexpr const char* kTypeName = "orvalis";

// The factory of the protocol-6 server that joins the newer-style and the older-style provider.
common::Result<tfplugin::tfprotov6::ProviderServerFactory> ProtoV6ProviderServerFactory(const common::Context& ctx,
                                                                                        const std::string& version);

}  // namespace provider
