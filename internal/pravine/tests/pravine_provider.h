#pragma once
// The provider configured against a fake Pravine, in this process or as the binary, for the Pravine
// resource tests.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "provider/provider.h"
#include "testing/fakepravine/fakepravine.h"
#include "testing/tfharness/harness.h"
#include "testing/tfharness/remote.h"

namespace pravinetest {

class PravineProvider {
 protected:
  // `binary`: through the provider binary (skipped when it is not built), else in this process.
  void StartProvider(bool binary) {
    if (binary) {
      auto p = tfplugin::testclient::ProviderProcess::Start();
      if (!p.ok()) GTEST_SKIP() << "provider binary: " << p.error().message();
      process = std::move(*p);
      tf = std::make_unique<tfharness::Terraform>(tfharness::RemoteServer(process));
    } else {
      auto factory = provider::ProtoV6ProviderServerFactory(common::Context::Background(), "test");
      ASSERT_TRUE(factory.ok()) << factory.error().message();
      tf = std::make_unique<tfharness::Terraform>((*factory)());
    }
    using nlohmann::json;
    auto d = tf->Configure(json{{"pravine", json::array({json{{"endpoints", json::array({fake.Url()})},
                                                               {"username", "admin"},
                                                               {"password", "s3cret"}}})}});
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  }
  void StopProvider() {
    if (process) {
      EXPECT_TRUE(process->Shutdown().ok());
      process.reset();
    }
  }
  // The last request of this method (whose path holds `path`) that the fake received.
  std::optional<fakepravine::Request> Last(const std::string& method, const std::string& path = "") {
    auto reqs = fake.Requests();
    for (auto it = reqs.rbegin(); it != reqs.rend(); ++it)
      if (it->method == method && it->path.find(path) != std::string::npos) return *it;
    return std::nullopt;
  }
  static std::string FirstError(const tfharness::Diags& d) {
    for (const auto& x : d)
      if (x.error) return x.summary;
    return "";
  }

  fakepravine::Server fake;
  std::shared_ptr<tfplugin::testclient::ProviderProcess> process;
  std::unique_ptr<tfharness::Terraform> tf;
};

// The same for tests run both ways: the parameter says whether through the binary.
class PravineProviderBothWays : public ::testing::TestWithParam<bool>, protected PravineProvider {
 protected:
  void SetUp() override { StartProvider(GetParam()); }
  void TearDown() override { StopProvider(); }
};

}  // namespace pravinetest
