// The context mutex: a waiter ends its wait with its own context, the holder's release reaches the
// waiters that still want the mutex.
#include "libs/common/context.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace common {
namespace {

using namespace std::chrono_literals;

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
