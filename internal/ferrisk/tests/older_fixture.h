/*
 * Puts a provider together from schema maps and wraps it so that the harness can drive it like a
 * newer one. The SDK provider is served through its own gRPC server, which the tf5to6 layer then
 * lifts to protocol 6. The test base class hands that factory to the common fixture together with
 * the one resource type a suite is about, so suites derive from it and name their type.
 */
#pragma once
// The shared fixture with an older-style provider in process that serves the cluster settings,
// stored script, system user, snapshot repository and snapshot lifecycle types.
#include "internal/clients/api_client.h"
#include "internal/connection/connection.h"
#include "internal/ferrisk/cluster/script.h"
#include "internal/ferrisk/cluster/settings.h"
#include "internal/ferrisk/cluster/slm.h"
#include "internal/ferrisk/cluster/snapshot_repository.h"
#include "internal/ferrisk/security/system_user.h"
#include "internal/ferrisk/tests/fixture.h"
#include "libs/sdk/schema/grpc_provider.h"
#include "libs/tfplugin/tf5to6/tf5to6.h"

namespace ferrisk_older {

using nlohmann::json;
using tfharness::FirstError;
using tfharness::Instance;
using tfharness::Terraform;

// Each call builds a new provider, so servers made by separate calls don't share a Provider
// object. The connection blocks go into Schema, and ConfigureContextFunc supplies the client built
// from them.
inline std::shared_ptr<tfplugin::tfprotov6::ProviderServer> NewOlderServer() {
  auto p = std::make_shared<sdk::schema::Provider>();
  p->Schema = {{"ferrisk", connection::GetFkConnectionSchema("ferrisk", true)},
               {"pravine", connection::GetPravineConnectionSchema()},
               {"tavrin", connection::GetTavrinConnectionSchema()}};
  p->ResourcesMap = {{"orvalis_ferrisk_cluster_settings", ferrisk::cluster::ResourceSettings()},
                     {"orvalis_ferrisk_script", ferrisk::cluster::ResourceScript()},
                     {"orvalis_ferrisk_security_system_user", ferrisk::security::ResourceSystemUser()},
                     {"orvalis_ferrisk_snapshot_repository", ferrisk::cluster::ResourceSnapshotRepository()},
                     {"orvalis_ferrisk_snapshot_lifecycle", ferrisk::cluster::ResourceSlm()}};
  // The snapshot repository name is also a key in ResourcesMap. The two maps are separate, so the
  // resource and the data source can share it.
  p->DataSourcesMap = {{"orvalis_ferrisk_snapshot_repository", ferrisk::cluster::DataSourceSnapshotRespository()}};
  p->ConfigureContextFunc = clients::NewApiClientFuncFromSDK("test");
  return tfplugin::tf5to6::UpgradeServer(sdk::schema::NewGRPCProviderServer(p));
}

using ServerFactory = ferrisk_case::ServerFactory;

// Only the type under test needs to be served by the binary.
class OlderCluster : public ferrisk_case::ProviderCase {
 protected:
  // The type goes into the resource list and the data source list stays empty. A suite that needs
  // a different in-process server can pass its own factory.
  explicit OlderCluster(std::string type, ServerFactory in_process = NewOlderServer)
      : ferrisk_case::ProviderCase(std::move(in_process), {std::move(type)}, {}) {}
};

}  // namespace ferrisk_older
