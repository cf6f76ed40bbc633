#pragma once
// The provider in this process, configured against a fake Pravine, for the Tavrin types.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "provider/provider.h"
#include "testing/fakepravine/fakepravine.h"
#include "testing/tfharness/harness.h"

namespace tavrintest {

using nlohmann::json;
using tfharness::Instance;
using tfharness::Terraform;

class Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto factory = provider::ProtoV6ProviderServerFactory(common::Context::Background(), "test");
    ASSERT_TRUE(factory.ok()) << factory.error().message();
    tf = std::make_unique<Terraform>((*factory)());
    auto d = tf->Configure(json{{"pravine", json::array({json{{"endpoints", json::array({fake.Url()})},
                                                               {"username", "admin"},
                                                               {"password", "s3cret"}}})}});
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  }
  std::optional<json> Stored(const char* kind, const std::string& id) { return fake.Object(kind, "", id); }
  // The last request with this method whose path starts with `prefix`.
  std::optional<fakepravine::Request> Last(const std::string& method, const std::string& prefix = "/api/tavrin/") {
    auto reqs = fake.Requests();
    for (auto it = reqs.rbegin(); it != reqs.rend(); ++it)
      if (it->method == method && it->path.rfind(prefix, 0) == 0) return *it;
    return std::nullopt;
  }
  size_t Count(const std::string& method) {
    size_t n = 0;
    for (const auto& r : fake.Requests()) n += r.method == method;
    return n;
  }
  static std::string FirstError(const tfharness::Diags& d) {
    for (const auto& x : d)
      if (x.error) return x.summary;
    return "";
  }

  fakepravine::Server fake;
  std::unique_ptr<Terraform> tf;
};

}  // namespace tavrintest
