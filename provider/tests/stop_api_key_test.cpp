// Ctrl-C during the API key's calls: its read, update and invalidation end with the stop; its create
// waits up to 30 s after the stop for the answer, which alone carries the key's secret.
#include <functional>
#include <string>
#include <thread>

#include "provider/tests/stop_fixture.h"
#include "testing/fakeferrisk/fakeferrisk.h"

namespace stop_case {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kType = "orvalis_ferrisk_security_api_key";
constexpr const char* kKeyPath = "/_security/api_key";

class ApiKeyStop : public StopCase {
 protected:
  // Whether the fake holds a request to `path` it has not answered yet.
  bool Pending(const std::string& path) {
    for (const auto& r : fake.Requests("", path)) {
      if (r.status == -1) return true;
    }
    return false;
  }

  std::string Secret(const Instance& k) {
    auto stored = fake.Object(fakeferrisk::kApiKey, tfharness::Terraform::Attr(k.state, "key_id").get<std::string>());
    return stored ? (*stored)["api_key"].get<std::string>() : "";
  }

  fakeferrisk::Server fake;
  json cfg = {{"name", "ci key"}, {"metadata", R"({"team": "ops"})"}};
};

TEST_F(ApiKeyStop, ReadUpdateAndInvalidationEndWithTheStop) {
  // A key made on the fake search engine; each case then drives it with a fresh binary configured at
  // the silent server (a stopped provider stays stopped).
  Start(FerriskAt(fake.Url()), {kType});
  Instance key{kType, {}, ""};
  Diags made = tf->Apply(key, &cfg);
  ASSERT_FALSE(tfharness::HasError(made)) << tfharness::Text(made);
  json changed = cfg;
  changed["metadata"] = R"({"team": "search"})";
  const struct {
    const char* name;
    std::function<Diags(Instance&)> call;
  } cases[] = {
      {"read", [&](Instance& k) { return tf->Refresh(k); }},
      {"update", [&](Instance& k) { return tf->Apply(k, &changed); }},
      {"invalidation", [&](Instance& k) { return tf->Apply(k, nullptr); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start(FerriskAt(silent.Url()), {kType});
    Instance k = key;
    Diags d = StopWhileHanging([&] { return c.call(k); });
    ExpectCancelled(d);
    EXPECT_EQ(k.state, key.state) << "the state keeps the key as it was";
  }
}

TEST_F(ApiKeyStop, CreateStoppedBeforeItsRequestMakesNothing) {
  // The cluster's identity comes first, and the stop ends the create there.
  Start(FerriskAt(silent.Url()), {kType});
  Instance k{kType, {}, ""};
  Diags d = StopWhileHanging([&] { return tf->Apply(k, &cfg); });
  ExpectCancelled(d);
  EXPECT_TRUE(k.state.IsNull());
}

TEST_F(ApiKeyStop, CreateAnsweredTenSecondsAfterTheStopKeepsTheSecret) {
  Start(FerriskAt(fake.Url()), {kType});
  fake.DelayNext("", kKeyPath, 10s);
  Instance k{kType, {}, ""};
  Diags d = StopWhen([&] { return tf->Apply(k, &cfg); }, [&] { return Pending(kKeyPath); }, 20s);
  EXPECT_GE(Clock::now() - stopped_at, 9s) << "the create waited for its answer";
  // Made and answered: kept with its secret. The read-back after it falls to the stop.
  ASSERT_FALSE(k.state.IsNull()) << tfharness::Text(d);
  const std::string secret = Secret(k);
  EXPECT_FALSE(secret.empty());
  EXPECT_EQ(tfharness::Terraform::Attr(k.state, "api_key"), secret);
  EXPECT_EQ(tfharness::Terraform::Attr(k.state, "name"), "ci key");
  ExpectCancelled(d);
}

TEST_F(ApiKeyStop, CreateWithoutAnAnswerGivesUpThirtySecondsAfterTheStop) {
  call_timeout = 120s;
  Start(FerriskAt(fake.Url()), {kType});
  fake.DelayNext("", kKeyPath, 10min);
  Instance k{kType, {}, ""};
  Diags d = StopWhen([&] { return tf->Apply(k, &cfg); }, [&] { return Pending(kKeyPath); }, 60s);
  const auto waited = Clock::now() - stopped_at;
  EXPECT_GE(waited, 25s);
  EXPECT_LE(waited, 40s);
  EXPECT_TRUE(k.state.IsNull());
  ASSERT_TRUE(tfharness::HasError(d));
  const std::string text = tfharness::Text(d);
  for (const char* says : {"\"ci key\"", "may have been made", "invalidate"}) {
    EXPECT_NE(text.find(says), std::string::npos) << says << " in " << text;
  }
}

}  // namespace
}  // namespace stop_case
