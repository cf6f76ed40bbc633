#pragma once
// The Pravine resource tests' setting: the provider in this process or as the binary (the
// parameter), configured against a fresh fake Pravine.
#include <gtest/gtest.h>

#include "internal/ferrisk/tests/harness.h"
#include "internal/ferrisk/tests/remote.h"
#include "provider/provider.h"
#include "testing/fakepravine/fakepravine.h"

namespace pravinetest {

class ProviderOnFake : public ::testing::TestWithParam<bool> {
 protected:
  explicit ProviderOnFake(fakepravine::Options options = {}) : fake(std::move(options)) {}
  void SetUp() override {
    if (GetParam()) {
      auto p = tfplugin::testclient::ProviderProcess::Start();
      if (!p.ok()) GTEST_SKIP() << "provider binary: " << p.error().message();
      process = std::move(*p);
      tf = std::make_unique<tfharness::Terraform>(tfharness::RemoteServer(process));
    } else {
      auto factory = provider::ProtoV6ProviderServerFactory(common::Context::Background(), "test");
      ASSERT_TRUE(factory.ok()) << factory.error().message();
      tf = std::make_unique<tfharness::Terraform>((*factory)());
    }
    auto d = tf->Configure(nlohmann::json{{"pravine", nlohmann::json::array({nlohmann::json{
                                                          {"endpoints", nlohmann::json::array({fake.Url()})},
                                                          {"username", "elastic"},
                                                          {"password", "changeme"}}})}});
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  }
  void TearDown() override {
    if (process) {
      EXPECT_TRUE(process->Shutdown().ok());
    }
  }
  std::optional<fakepravine::Request> Last(const std::string& method) {
    auto reqs = fake.Requests();
    for (auto it = reqs.rbegin(); it != reqs.rend(); ++it)
      if (it->method == method) return *it;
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

inline std::string InProcessOrBinary(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "InProcess"; }

}  // namespace pravinetest
