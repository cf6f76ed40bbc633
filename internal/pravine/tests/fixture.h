#pragma once
// The Pravine suites on the one fixture (testing/tfharness/fixture.h): the provider as the program
// serves it, in this process or as the binary over gRPC, configured against a fresh fake Pravine,
// with the lookups the Pravine resource tests share.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "testing/fakepravine/fakepravine.h"
#include "testing/tfharness/fixture.h"

namespace pravinetest {

using tfharness::FirstError;

// Each test twice: parameter false in this process, true as the binary.
class ProviderWithFake : public tfharness::ProviderTestBothWays<fakepravine::Server> {
 protected:
  explicit ProviderWithFake(fakepravine::Options options = {})
      : ProviderTestBothWays(tfharness::PravineSetup(), std::move(options)) {}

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
};

// The test says where the provider runs (StartProvider).
class PravineProvider : public tfharness::ProviderTest<fakepravine::Server> {
 protected:
  PravineProvider() : ProviderTest(tfharness::PravineSetup()) {}

  // The last request of this method (whose path holds `path`) that the fake received.
  std::optional<fakepravine::Request> Last(const std::string& method, const std::string& path = "") {
    auto reqs = fake.Requests();
    for (auto it = reqs.rbegin(); it != reqs.rend(); ++it)
      if (it->method == method && it->path.find(path) != std::string::npos) return *it;
    return std::nullopt;
  }
};

// The same for tests run both ways: the parameter says whether through the binary.
class PravineProviderBothWays : public PravineProvider, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override { StartProvider(GetParam()); }
};

// A JSON object nested `levels` deep, {"a":{"a":...1...}}: hostile answers and configurations.
inline std::string Nested(int levels) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += "{\"a\":";
  return s + "1" + std::string(levels, '}');
}

}  // namespace pravinetest
