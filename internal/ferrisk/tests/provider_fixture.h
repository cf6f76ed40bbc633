#pragma once
// The shared fixture with the provider's own joined server in process.
#include "internal/ferrisk/tests/case_fixture.h"
#include "provider/provider.h"

namespace ferrisk_provider {

using nlohmann::json;
using tfharness::Instance;
using tfharness::Terraform;

inline std::shared_ptr<tfplugin::tfprotov6::ProviderServer> WholeProvider() {
  auto factory = provider::ProtoV6ProviderServerFactory(common::Context::Background(), "test");
  EXPECT_TRUE(factory.ok()) << factory.error().message();
  return factory.ok() ? (*factory)() : nullptr;
}

class ProviderCase : public ferrisk_case::ProviderCase {
 protected:
  // Resource and data source types the test needs the binary to serve.
  explicit ProviderCase(std::vector<std::string> resources, std::vector<std::string> data_sources = {})
      : ferrisk_case::ProviderCase(WholeProvider, std::move(resources), std::move(data_sources)) {}
};

}  // namespace ferrisk_provider
