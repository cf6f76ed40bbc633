#pragma once
// A fake search engine and a configured provider, for the resource tests.
#include <gtest/gtest.h>

#include "internal/ferrisk/tests/harness.h"
#include "internal/ferrisk/tests/testprovider.h"
#include "testing/fakeferrisk/fakeferrisk.h"

namespace ferrisk_e2e {

using nlohmann::json;
using tfharness::Instance;
using tfharness::Terraform;

class Cluster : public ::testing::Test {
 protected:
  void SetUp() override {
    fake.SetClusterUuid("cluster-1");
    tf = std::make_unique<Terraform>(NewServer());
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

  fakeferrisk::Server fake;
  std::unique_ptr<Terraform> tf;
};

}  // namespace ferrisk_e2e
