#pragma once
// The provider binary behind the in-process server interface, so that the harness drives the real
// program over gRPC exactly as it drives an in-process server.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "libs/tfplugin/testclient/testclient.h"
#include "libs/tfplugin/tfprotov6/server.h"

namespace tfharness {

// Each call is forwarded with the deadline `call_timeout`; in the provider, that deadline also ends
// the call's context.
std::shared_ptr<tfplugin::tfprotov6::ProviderServer> RemoteServer(
    std::shared_ptr<tfplugin::testclient::ProviderProcess> process,
    std::chrono::milliseconds call_timeout = tfplugin::testclient::kDefaultCallTimeout);

// Starts the provider binary and checks that it serves every named resource and data source
// type. A binary that does not start or lacks one of them is an error naming what is wrong, so
// that a registry regression fails the tests rather than skipping them.
common::Result<std::shared_ptr<tfplugin::testclient::ProviderProcess>> StartServing(
    const std::vector<std::string>& resources, const std::vector<std::string>& data_sources = {});

}  // namespace tfharness
