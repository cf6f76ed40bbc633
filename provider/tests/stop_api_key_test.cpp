// Ctrl-C while the API key's read waits on a server that never answers: StopProvider ends it at
// once, and the state keeps the key as it was.
#include "provider/tests/stop_fixture.h"
#include "testing/fakeferrisk/fakeferrisk.h"

namespace stop_case {
namespace {

constexpr const char* kType = "orvalis_ferrisk_security_api_key";

TEST(ApiKeyStop, ReadEndsWithTheStop) {
  fakeferrisk::Server fake;
  const Instance key = Made(FerriskAt(fake.Url()), kType, {{"name", "ci key"}, {"metadata", R"({"team": "ops"})"}});
  Session s;
  s.Start(FerriskAt(s.silent.Url()), {kType});
  ASSERT_TRUE(s.tf);
  Instance k = key;
  const Stopped got = StopWhen(s, s.SilentReached(), [&] { return s.tf->Refresh(k); });
  ExpectCancelled(got.diags);
  EXPECT_TRUE(k.state == key.state);
}

}  // namespace
}  // namespace stop_case
