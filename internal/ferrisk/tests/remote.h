#pragma once
// The provider binary behind the in-process server interface, so that the harness drives the real
// program over gRPC exactly as it drives an in-process server.
#include <memory>

#include "libs/tfplugin/testclient/testclient.h"
#include "libs/tfplugin/tfprotov6/server.h"

namespace tfharness {

std::shared_ptr<tfplugin::tfprotov6::ProviderServer> RemoteServer(
    std::shared_ptr<tfplugin::testclient::ProviderProcess> process);

}  // namespace tfharness
