#pragma once
// A fake search engine and a configured provider, for the resource tests.
#include <gtest/gtest.h>

#include "internal/ferrisk/tests/testprovider.h"
#include "testing/fakeferrisk/fakeferrisk.h"
#include "testing/tfharness/harness.h"
#include "testing/tfharness/remote.h"

namespace ferrisk_e2e {

using nlohmann::json;
using tfharness::Instance;
using tfharness::Terraform;

// Runs each test twice: against the provider's servers in this process, and against the provider
// binary over gRPC as Terraform starts it (a failure when the binary does not serve these types).
class Cluster : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    fake.SetClusterUuid("cluster-1");
    if (GetParam()) {
      auto p = tfharness::StartServing({"orvalis_ferrisk_index", "orvalis_ferrisk_security_user"},
                                       {"orvalis_ferrisk_info"});
      ASSERT_TRUE(p.ok()) << p.error().message();
      process = std::move(*p);
      tf = std::make_unique<Terraform>(tfharness::RemoteServer(process));
    } else {
      tf = std::make_unique<Terraform>(NewServer());
    }
    auto d = tf->Configure(json{{"ferrisk", json::array({json{{"endpoints", json::array({fake.Url()})}}})}});
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  }

  // The first error diagnostic, or an empty one.
  static tfharness::Diag FirstError(const tfharness::Diags& d) {
    for (const auto& x : d) {
      if (x.error) return x;
    }
    return {};
  }

  void TearDown() override {
    if (process) {
      EXPECT_TRUE(process->Shutdown().ok());
    }
  }

  fakeferrisk::Server fake;
  std::shared_ptr<tfplugin::testclient::ProviderProcess> process;
  std::unique_ptr<Terraform> tf;
};

}  // namespace ferrisk_e2e
