#pragma once
// One protocol-6 server made of several: calls on a resource, data source, ephemeral resource or
// function go to the one server that declares the type; provider-level calls go to all of them.
#include <memory>
#include <vector>

#include "libs/common/context.h"
#include "libs/common/result.h"
#include "libs/tfplugin/tfprotov6/server.h"

namespace tfplugin::mux {

// Calls each factory once, in order. Earlier servers come first in every fan-out (ConfigureProvider
// stops at the first server that reports an error). Fails when a factory yields no server.
common::Result<std::shared_ptr<tfprotov6::ProviderServer>> NewMuxServer(
    const common::Context& ctx, std::vector<tfprotov6::ProviderServerFactory> factories);

// Empty when the two provider (or provider_meta) schemas agree in every attribute and block name,
// type, nesting, required/optional/computed/sensitive/write-only flag and description; otherwise a
// short account of the first difference. Item limits, description kinds and versions are ignored.
std::string SchemaDifference(const ::tfplugin6::Schema& a, const ::tfplugin6::Schema& b);

}  // namespace tfplugin::mux
