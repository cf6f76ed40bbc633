// Terraform at -parallelism=64 has 64 calls in flight at once: the provider binary runs them all at
// once, which the fake search engine proves by holding every index create until 64 wait together.
#include <future>
#include <string>
#include <vector>

#include "provider/tests/stop_fixture.h"
#include "testing/fakeferrisk/fakeferrisk.h"

namespace {

using namespace std::chrono_literals;
using stop_case::json;
using tfharness::Diags;
using tfharness::Instance;

constexpr size_t kCalls = 64;
constexpr const char* kIndex = "orvalis_ferrisk_index";

TEST(ParallelCalls, SixtyFourCreatesRunAtOnce) {
  fakeferrisk::Server engine;
  // A create still alone after 10 s is answered 503: a provider that runs fewer at once never
  // completes the group.
  engine.GatherNext("PUT", "/{x}", kCalls, static_cast<int>(kCalls), 10s);
  stop_case::Session s;
  s.Start(stop_case::FerriskAt(engine.Url()), {kIndex}, {}, {.call_timeout = 120s});
  ASSERT_TRUE(s.tf);

  std::vector<Instance> made(kCalls, Instance{kIndex, {}, ""});
  std::vector<std::future<Diags>> calls;
  for (size_t i = 0; i < kCalls; ++i) {
    calls.push_back(std::async(std::launch::async, [&, i] {
      const json cfg = {{"name", "par-" + std::to_string(i)}, {"deletion_protection", false}};
      return s.tf->Apply(made[i], &cfg);
    }));
  }
  size_t failed = 0;
  for (size_t i = 0; i < kCalls; ++i) {
    SCOPED_TRACE("par-" + std::to_string(i));
    const Diags d = calls[i].get();
    failed += tfharness::HasError(d) ? 1 : 0;
    EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    if (made[i].state.IsNull()) {
      ADD_FAILURE() << "no object returned";
      continue;
    }
    EXPECT_EQ(tfharness::Terraform::Attr(made[i].state, "name"), "par-" + std::to_string(i));
  }
  EXPECT_EQ(failed, 0u);
  EXPECT_EQ(engine.Count("PUT", "/{x}"), kCalls) << "each create sent once, none answered 503";
  EXPECT_EQ(engine.Names(fakeferrisk::kIndex).size(), kCalls);
}

}  // namespace
