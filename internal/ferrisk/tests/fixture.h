#pragma once
// The search-engine suites on the one fixture (testing/tfharness/fixture.h): a fake search engine
// and the provider configured against it, in this process and as the binary, which must serve the
// types under test.
#include <string>
#include <vector>

#include "internal/ferrisk/tests/testprovider.h"
#include "testing/fakeferrisk/fakeferrisk.h"
#include "testing/tfharness/fixture.h"

namespace ferrisk_case {

using nlohmann::json;
using tfharness::FirstError;
using tfharness::Instance;
using tfharness::Terraform;
using ServerFactory = tfharness::ServerFactory;

// Parameter: false in process (`in_process` builds the server), true against the provider binary.
class ProviderCase : public tfharness::ProviderTestBothWays<fakeferrisk::Server> {
 protected:
  ProviderCase(ServerFactory in_process, std::vector<std::string> resources, std::vector<std::string> data_sources)
      : ProviderTestBothWays({.in_process = std::move(in_process),
                              .provider_block = tfharness::FerriskBlock,
                              .resources = std::move(resources),
                              .data_sources = std::move(data_sources)}) {
    fake.SetClusterUuid("cluster-1");
  }
};

}  // namespace ferrisk_case

namespace ferrisk_e2e {

using nlohmann::json;
using tfharness::FirstError;
using tfharness::Instance;
using tfharness::Terraform;

// The index, API key and user types and the cluster information on the joined server of
// testprovider.h.
class Cluster : public ferrisk_case::ProviderCase {
 protected:
  Cluster()
      : ProviderCase(NewServer, {"orvalis_ferrisk_index", "orvalis_ferrisk_security_user"}, {"orvalis_ferrisk_info"}) {}
};

}  // namespace ferrisk_e2e

namespace ferrisk_provider {

using nlohmann::json;
using tfharness::FirstError;
using tfharness::Instance;
using tfharness::Terraform;

// The provider's own joined server in process (link orvalis_provider).
class ProviderCase : public ferrisk_case::ProviderCase {
 protected:
  // Resource and data source types the test needs the binary to serve.
  explicit ProviderCase(std::vector<std::string> resources, std::vector<std::string> data_sources = {})
      : ferrisk_case::ProviderCase(tfharness::WholeProvider, std::move(resources), std::move(data_sources)) {}
};

}  // namespace ferrisk_provider
