#include <gtest/gtest.h>

#include "libs/quenmar-transport/connection.h"
#include "libs/quenmar-transport/logger.h"
#include "libs/quenmar-transport/tests/testsupport.h"

namespace qt = quenmartransport;

namespace {

class CaptureLogger : public qt::DebuggingLogger {
 public:
  common::Status Log(std::string_view text) override {
    std::lock_guard<std::mutex> lock(mu);
    out += text;
    return common::Status::Ok();
  }
  std::string Take() {
    std::lock_guard<std::mutex> lock(mu);
    return std::exchange(out, "");
  }
  std::mutex mu;
  std::string out;
};

qt::ConnectionPtr Conn(const std::string& url) { return std::make_shared<qt::Connection>(qt::URL::Parse(url).value()); }

struct PoolFixture : ::testing::Test {
  void SetUp() override {
    logger = std::make_shared<CaptureLogger>();
    qt::SetDebugLogger(logger);
    timers = std::make_shared<testsupport::FakeTimers>();
    a = Conn("http://a:9200");
    b = Conn("http://b:9200");
    c = Conn("http://c:9200");
    pool = std::make_shared<qt::StatusConnectionPool>(std::vector<qt::ConnectionPtr>{a, b, c},
                                                      std::make_shared<qt::RoundRobinSelector>(), timers);
  }
  void TearDown() override { qt::SetDebugLogger(nullptr); }

  std::shared_ptr<CaptureLogger> logger;
  std::shared_ptr<testsupport::FakeTimers> timers;
  qt::ConnectionPtr a, b, c;
  std::shared_ptr<qt::StatusConnectionPool> pool;
};

TEST_F(PoolFixture, RoundRobinSkipsDeadAndResurrectsByTimer) {
  EXPECT_EQ(pool->Next().value(), a);
  EXPECT_EQ(pool->Next().value(), b);
  EXPECT_EQ(pool->Next().value(), c);
  EXPECT_EQ(pool->Next().value(), a);

  ASSERT_TRUE(pool->OnFailure(b).ok());
  EXPECT_TRUE(b->IsDead);
  EXPECT_EQ(b->Failures, 1);
  ASSERT_TRUE(b->DeadSince.has_value());
  EXPECT_EQ(pool->live, (std::vector<qt::ConnectionPtr>{a, c}));
  EXPECT_EQ(pool->dead, (std::vector<qt::ConnectionPtr>{b}));
  EXPECT_EQ(timers->Delays(), (std::vector<std::chrono::nanoseconds>{std::chrono::seconds(60)}));
  std::string log = logger->Take();
  EXPECT_NE(log.find("Removing http://b:9200...\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Resurrect http://b:9200 (failures=1, factor=0.0, timeout=1m0s) in "), std::string::npos) << log;
  for (int i = 0; i < 6; ++i) {
    auto n = pool->Next().value();
    EXPECT_NE(n, b);
  }
  // A second report for a node already dead changes nothing.
  ASSERT_TRUE(pool->OnFailure(b).ok());
  EXPECT_EQ(b->Failures, 1);
  EXPECT_EQ(logger->Take(), "Already removed http://b:9200\n");

  timers->Fire(0);
  EXPECT_FALSE(b->IsDead);
  EXPECT_EQ(b->Failures, 1) << "resurrection keeps the failure count";
  EXPECT_TRUE(b->DeadSince.has_value());
  EXPECT_EQ(pool->live.back(), b);
  EXPECT_TRUE(pool->dead.empty());
  EXPECT_EQ(logger->Take(), "Resurrecting http://b:9200\n");

  // The same timer firing again finds the node alive.
  timers->Fire(0);
  EXPECT_EQ(logger->Take(), "Already resurrected http://b:9200\n");
}

// The process-wide timers run a callback once and then let go of it, so what it holds (a pool, whose
// timers these are) is released after the firing.
TEST(Timers, DefaultTimersReleaseTheCallbackOnceItRan) {
  auto held = std::make_shared<int>(1);
  std::weak_ptr<int> watch = held;
  std::atomic<bool> ran{false};
  qt::DefaultTimers()->AfterFunc(std::chrono::milliseconds(1), [held, &ran] { ran = true; });
  held.reset();
  for (int i = 0; i < 5000 && !watch.expired(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(ran.load());
  EXPECT_TRUE(watch.expired());
}

TEST_F(PoolFixture, AllDeadHandsOutFewestFailuresAsLastResort) {
  ASSERT_TRUE(pool->OnFailure(a).ok());
  ASSERT_TRUE(pool->OnFailure(b).ok());
  ASSERT_TRUE(pool->OnFailure(c).ok());
  // c: a second failure after being handed out.
  EXPECT_EQ(pool->dead.size(), 3u);
  auto got = pool->Next().value();
  EXPECT_FALSE(got->IsDead);
  EXPECT_EQ(pool->live, (std::vector<qt::ConnectionPtr>{got}));
  EXPECT_EQ(got->Failures, 1) << "counters stay";
  ASSERT_TRUE(pool->OnFailure(got).ok());
  EXPECT_EQ(got->Failures, 2);
  EXPECT_EQ(pool->dead.front(), got) << "sorted by failures, highest first";
  EXPECT_EQ(timers->Delays().back(), std::chrono::seconds(120));

  // Empty pool.
  qt::StatusConnectionPool empty({}, std::make_shared<qt::RoundRobinSelector>(), timers);
  EXPECT_EQ(empty.Next().error().message(), "no connection available");
}

TEST_F(PoolFixture, SuccessOnDeadNodeResetsItAndOnLiveNodeKeepsCount) {
  ASSERT_TRUE(pool->OnFailure(a).ok());
  timers->Fire(0);  // resurrected, Failures stays 1
  ASSERT_TRUE(pool->OnSuccess(a).ok());
  EXPECT_EQ(a->Failures, 1) << "success on a live node does not reset";

  ASSERT_TRUE(pool->OnFailure(a).ok());
  EXPECT_EQ(a->Failures, 2);
  ASSERT_TRUE(pool->OnSuccess(a).ok());
  EXPECT_FALSE(a->IsDead);
  EXPECT_EQ(a->Failures, 0);
  EXPECT_FALSE(a->DeadSince.has_value());
  EXPECT_TRUE(pool->dead.empty());
  EXPECT_EQ(pool->live.back(), a);
}

TEST_F(PoolFixture, FailureOfConnectionOutsideLiveList) {
  auto stray = Conn("http://x:1");
  EXPECT_EQ(pool->OnFailure(stray).error().message(), "connection not in live list");
  EXPECT_TRUE(stray->IsDead);
  EXPECT_EQ(timers->Count(), 1u);
}

TEST_F(PoolFixture, UpdateMergesByHostPortAndPath) {
  // live [A, B], dead [C]
  pool->live = {a, b};
  pool->dead = {c};
  c->IsDead = true;
  c->Failures = 2;
  ASSERT_TRUE(pool->Update({Conn("http://b:9200"), Conn("https://user:pw@c:9200")}).ok());
  EXPECT_EQ(pool->live, (std::vector<qt::ConnectionPtr>{b}));
  EXPECT_EQ(pool->dead, (std::vector<qt::ConnectionPtr>{c}));
  EXPECT_EQ(c->Failures, 2);

  pool->live = {a, b};
  pool->dead = {c};
  auto d = Conn("http://d:9200");
  ASSERT_TRUE(pool->Update({Conn("http://a:9200"), d}).ok());
  EXPECT_EQ(pool->live, (std::vector<qt::ConnectionPtr>{a, d}));
  EXPECT_TRUE(pool->dead.empty());

  // Path and port matter.
  ASSERT_TRUE(pool->Update({Conn("http://a:9201"), Conn("http://d:9200/prefix")}).ok());
  EXPECT_EQ(pool->live.size(), 2u);
  EXPECT_NE(pool->live[0], a);
  EXPECT_NE(pool->live[1], d);

  auto before = pool->live;
  EXPECT_EQ(pool->Update({}).error().message(), "no connections provided, connection pool left untouched");
  EXPECT_EQ(pool->live, before);
}

TEST(ResurrectTimeout, DoublesUpToThirtyTwoMinutes) {
  const std::pair<int, int> cases[] = {{1, 60}, {2, 120}, {3, 240}, {4, 480}, {5, 960}, {6, 1920}, {9, 1920}};
  for (auto [failures, seconds] : cases) {
    EXPECT_EQ(qt::ResurrectTimeout(failures), std::chrono::seconds(seconds)) << failures;
  }
}

TEST(SinglePool, AlwaysHandsOutItsConnection) {
  auto only = Conn("http://only:9200");
  auto pool = qt::NewConnectionPool({only}, nullptr);
  ASSERT_NE(dynamic_cast<qt::SingleConnectionPool*>(pool.get()), nullptr);
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(pool->OnFailure(only).ok());
    EXPECT_EQ(pool->Next().value(), only);
  }
  EXPECT_FALSE(only->IsDead);
  EXPECT_NE(dynamic_cast<qt::StatusConnectionPool*>(qt::NewConnectionPool({}, nullptr).get()), nullptr);
}

TEST(ConnectionText, MasksUserInfo) {
  auto c = Conn("https://admin:s3cret@node:9200/p");
  EXPECT_EQ(c->String(), "<https://node:9200/p> dead=false failures=0");
}

TEST(DurationText, GoStyle) {
  using namespace std::chrono;
  EXPECT_EQ(qt::FormatDuration(seconds(60)), "1m0s");
  EXPECT_EQ(qt::FormatDuration(minutes(32)), "32m0s");
  EXPECT_EQ(qt::FormatDuration(seconds(59)), "59s");
  EXPECT_EQ(qt::FormatDuration(seconds(0)), "0s");
  EXPECT_EQ(qt::FormatDuration(seconds(-5)), "-5s");
  EXPECT_EQ(qt::FormatDuration(hours(2) + seconds(1)), "2h0m1s");
  EXPECT_EQ(qt::FormatDuration(milliseconds(1500)), "1.5s");
  EXPECT_EQ(qt::FormatDuration(milliseconds(250)), "250ms");
}

TEST(Timers, ResurrectionTimerDoesNotOutliveUsefulness) {
  // A pool destroyed by its owner stays alive for its armed timer only.
  auto timers = std::make_shared<testsupport::FakeTimers>();
  auto c1 = Conn("http://a:1");
  std::weak_ptr<qt::StatusConnectionPool> weak;
  {
    auto pool = std::make_shared<qt::StatusConnectionPool>(std::vector<qt::ConnectionPtr>{c1, Conn("http://b:1")},
                                                           std::make_shared<qt::RoundRobinSelector>(), timers);
    weak = pool;
    ASSERT_TRUE(pool->OnFailure(c1).ok());
  }
  EXPECT_FALSE(weak.expired());
  timers->Fire(0);
  EXPECT_FALSE(c1->IsDead);
}

}  // namespace
