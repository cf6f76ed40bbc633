// A context with a grace: it outlives its parent's end by the grace, then ends as the parent did,
// and the wait for the grace leaves no thread behind. The context mutex: a waiter ends its wait with
// its own context, the holder's release reaches the waiters that still want the mutex.
#include "libs/common/context.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace common {
namespace {

using namespace std::chrono_literals;
using Clock = Context::Clock;

// The threads of this process.
size_t Threads() {
  size_t n = 0;
  if (DIR* d = opendir("/proc/self/task")) {
    while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
  }
  return n;
}

// True once the process runs `n` threads, within five seconds.
bool ThreadsBecome(size_t n) {
  for (auto until = Clock::now() + 5s; Clock::now() < until; std::this_thread::sleep_for(5ms)) {
    if (Threads() == n) return true;
  }
  return Threads() == n;
}

struct Key {
  std::string text;
};

TEST(ContextGrace, EndsTheGraceAfterTheParentIsCancelled) {
  const size_t idle = Threads();
  // Cancelled while the grace child lives, and cancelled before it is made.
  for (bool before : {false, true}) {
    SCOPED_TRACE(before ? "parent cancelled before" : "parent cancelled after");
    auto [root, cancel_root] = Context::WithCancel(Context::Background().WithValue(Key{"k"}, 7));
    // The grace starts at the later of the parent's end and the child's making: no sooner than this.
    auto stopped = Clock::now();
    if (before) cancel_root();
    auto [ctx, cancel] = Context::WithGrace(root, 300ms);
    // Callbacks run in the order they were added, and the child's end is one of them: added first,
    // this one has run by the time a waiter on the child wakes.
    std::atomic<bool> called{false};
    ctx.OnCancel([&] { called = true; });
    auto [inner, cancel_inner] = Context::WithCancel(ctx);
    if (!before) stopped = Clock::now();
    cancel_root();
    EXPECT_TRUE(root.Done());
    EXPECT_FALSE(ctx.Done());
    EXPECT_EQ(ctx.Err(), "");
    EXPECT_FALSE(inner.Done());
    EXPECT_FALSE(called);
    ASSERT_NE(ctx.Value(Key{"k"}), nullptr);
    EXPECT_EQ(std::any_cast<int>(*ctx.Value(Key{"k"})), 7);

    // A waiter wakes when the grace is over; callbacks and children see the end.
    EXPECT_TRUE(inner.WaitFor(10s));
    EXPECT_GE(Clock::now() - stopped, 300ms);
    EXPECT_TRUE(ctx.Done());
    EXPECT_EQ(ctx.Err(), "context canceled");
    EXPECT_EQ(inner.Err(), "context canceled");
    EXPECT_TRUE(called);
    cancel_inner();
    cancel();
    EXPECT_TRUE(ThreadsBecome(idle));  // the wait is over
  }
}

TEST(ContextGrace, OwnCancelEndsItAtOnceAndLeavesNoThread) {
  const size_t idle = Threads();
  {
    // During the grace: the thread that waits for it ends too.
    auto [root, cancel_root] = Context::WithCancel(Context::Background());
    auto [ctx, cancel] = Context::WithGrace(root, 1h);
    cancel_root();
    EXPECT_FALSE(ctx.Done());
    EXPECT_EQ(Threads(), idle + 1);
    cancel();
    EXPECT_TRUE(ctx.Done());
    EXPECT_EQ(ctx.Err(), "context canceled");
    EXPECT_TRUE(ThreadsBecome(idle));
  }
  {
    // Before the parent ends: the parent's end starts nothing.
    auto [root, cancel_root] = Context::WithCancel(Context::Background());
    auto [ctx, cancel] = Context::WithGrace(root, 1h);
    cancel();
    EXPECT_TRUE(ctx.Done());
    cancel_root();
    EXPECT_EQ(Threads(), idle);
  }
  {
    // A parent that never ends needs no thread either.
    auto [ctx, cancel] = Context::WithGrace(Context::Background(), 1h);
    EXPECT_FALSE(ctx.Done());
    EXPECT_FALSE(ctx.Deadline().has_value());
    EXPECT_EQ(Threads(), idle);
    cancel();
    EXPECT_TRUE(ctx.Done());
  }
}

TEST(ContextGrace, ExtendsTheParentsDeadline) {
  const auto deadline = Clock::now() + 50ms;
  auto [root, cancel_root] = Context::WithDeadline(Context::Background(), deadline);
  auto [ctx, cancel] = Context::WithGrace(root, 1h);
  EXPECT_EQ(ctx.Deadline(), deadline + 1h);
  EXPECT_TRUE(root.WaitFor(10s));
  EXPECT_EQ(root.Err(), "context deadline exceeded");
  EXPECT_FALSE(ctx.Done());
  // A child's own earlier deadline still counts.
  auto [inner, cancel_inner] = Context::WithTimeout(ctx, 1ms);
  EXPECT_TRUE(inner.WaitFor(10s));
  EXPECT_EQ(inner.Err(), "context deadline exceeded");
  cancel_inner();
  cancel();
  cancel_root();
}

TEST(ContextMutex, AWaiterGivesUpWhenItsContextEnds) {
  struct Case {
    const char* name;
    std::function<std::pair<Context, std::function<void()>>()> make;
    bool cancel_later;
    std::string err;
  };
  const Case cases[] = {
      {"cancelled while waiting", [] { return Context::WithCancel(Context::Background()); }, true, "context canceled"},
      {"deadline while waiting", [] { return Context::WithTimeout(Context::Background(), 100ms); }, false,
       "context deadline exceeded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ContextMutex mu;
    ASSERT_TRUE(mu.Lock(Context::Background()));
    auto [ctx, cancel] = c.make();
    auto waiter = std::async(std::launch::async, [&mu, ctx = ctx] { return mu.Lock(ctx); });
    std::thread canceller;
    if (c.cancel_later)
      canceller = std::thread([cancel = cancel] {
        std::this_thread::sleep_for(100ms);
        cancel();
      });
    // The holder keeps the mutex all along: only the waiter's context can end its wait.
    const bool ended = waiter.wait_for(2s) == std::future_status::ready;
    EXPECT_TRUE(ended) << "the waiter did not watch its context";
    if (canceller.joinable()) canceller.join();
    mu.Unlock();
    if (ended) {
      EXPECT_FALSE(waiter.get());
      EXPECT_EQ(ctx.Err(), c.err);
    } else if (waiter.get()) {
      mu.Unlock();
    }
    // Nothing of the waiter holds it: the next caller takes it at once.
    EXPECT_TRUE(mu.Lock(Context::Background()));
    mu.Unlock();
    cancel();
  }
}

TEST(ContextMutex, ReleaseReachesTheWaitersThatStillWantIt) {
  ContextMutex mu;
  ASSERT_TRUE(mu.Lock(Context::Background()));
  // One waiter gives up first; the release must still reach the other.
  auto [gone, cancel_gone] = Context::WithCancel(Context::Background());
  auto [live, cancel_live] = Context::WithCancel(Context::Background());
  auto leaving = std::async(std::launch::async, [&mu, ctx = gone] { return mu.Lock(ctx); });
  auto staying = std::async(std::launch::async, [&mu, ctx = live] {
    bool got = mu.Lock(ctx);
    if (got) mu.Unlock();
    return got;
  });
  std::this_thread::sleep_for(50ms);
  cancel_gone();
  EXPECT_FALSE(leaving.get());
  mu.Unlock();
  ASSERT_EQ(staying.wait_for(2s), std::future_status::ready);
  EXPECT_TRUE(staying.get());
  cancel_live();

  // A context that is done already never takes it, even when it is free.
  auto [done, cancel_done] = Context::WithCancel(Context::Background());
  cancel_done();
  EXPECT_FALSE(mu.Lock(done));
  ContextLock scoped(mu, Context::Background());
  EXPECT_TRUE(static_cast<bool>(scoped));
}

}  // namespace
}  // namespace common
