#pragma once
// The protocol-5 server of a classic-style provider: turns each RPC into the framework's
// validation, planning and resource handler calls.
#include <memory>

#include "libs/sdk/schema/schema.h"
#include "libs/tfplugin/tfprotov5/server.h"

namespace sdk::schema {

// The server for `provider`, which must not change afterwards (but for its provider data).
std::shared_ptr<tfplugin::tfprotov5::ProviderServer> NewGRPCProviderServer(std::shared_ptr<Provider> provider);

// Terraform's JSON state -> a value of the schema: attributes not in the schema are dropped, missing
// ones are null, primitives are converted where Terraform would convert them.
common::Result<tfplugin::tftypes::Value> StateFromJSON(const nlohmann::json& state, const SchemaMap& m);

}  // namespace sdk::schema
