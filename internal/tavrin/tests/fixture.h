#pragma once
// The provider in this process, configured against a fake Pravine, for the Tavrin types (on the one
// fixture, testing/tfharness/fixture.h).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "testing/fakepravine/fakepravine.h"
#include "testing/tfharness/fixture.h"

namespace tavrintest {

using nlohmann::json;
using tfharness::FirstError;
using tfharness::Instance;
using tfharness::Terraform;

class Fixture : public tfharness::ProviderTest<fakepravine::Server> {
 protected:
  Fixture() : ProviderTest(tfharness::PravineSetup()) {}
  void SetUp() override { StartProvider(false); }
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
};

}  // namespace tavrintest
