#pragma once
// The provider, in this process (parameter false) or as the binary over gRPC (true), configured
// against a fresh fake Pravine, with the lookups the Pravine resource tests share.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "internal/ferrisk/tests/harness.h"
#include "internal/ferrisk/tests/remote.h"
#include "provider/provider.h"
#include "testing/fakepravine/fakepravine.h"

namespace pravinetest {

class ProviderWithFake : public ::testing::TestWithParam<bool> {
 public:
  static std::string Mode(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "InProcess"; }

 protected:
  explicit ProviderWithFake(fakepravine::Options options = {}) : fake(std::move(options)) {}
  void SetUp() override {
    if (GetParam()) {
      auto p = tfplugin::testclient::ProviderProcess::Start();
      ASSERT_TRUE(p.ok()) << p.error().message();
      process = std::move(*p);
      tf = std::make_unique<tfharness::Terraform>(tfharness::RemoteServer(process));
    } else {
      auto factory = provider::ProtoV6ProviderServerFactory(common::Context::Background(), "test");
      ASSERT_TRUE(factory.ok()) << factory.error().message();
      tf = std::make_unique<tfharness::Terraform>((*factory)());
    }
    using nlohmann::json;
    auto d = tf->Configure(json{{"pravine", json::array({json{{"endpoints", json::array({fake.Url()})},
                                                              {"username", "elastic"},
                                                              {"password", "changeme"}}})}});
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  }
  void TearDown() override {
    if (process) {
      auto st = process->Shutdown();
      EXPECT_TRUE(st.ok()) << st.error().message();
    }
  }

  // The last request of the method (with a body, for LastBody); none when there is none.
  std::optional<fakepravine::Request> Last(const std::string& method, bool with_body = false) const {
    auto reqs = fake.Requests();
    for (auto it = reqs.rbegin(); it != reqs.rend(); ++it)
      if (it->method == method && (!with_body || !it->body.empty())) return *it;
    return std::nullopt;
  }
  nlohmann::json LastBody(const std::string& method) const {
    auto r = Last(method, true);
    return r ? nlohmann::json::parse(r->body) : nlohmann::json();
  }
  // Summary and detail of the first error; empty texts when there is none.
  static std::pair<std::string, std::string> FirstError(const tfharness::Diags& d) {
    for (const auto& x : d)
      if (x.error) return {x.summary, x.detail};
    return {"", ""};
  }

  fakepravine::Server fake;
  std::shared_ptr<tfplugin::testclient::ProviderProcess> process;
  std::unique_ptr<tfharness::Terraform> tf;
};

// A JSON object nested `levels` deep, {"a":{"a":...1...}}: hostile answers and configurations.
inline std::string Nested(int levels) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += "{\"a\":";
  return s + "1" + std::string(levels, '}');
}

}  // namespace pravinetest
