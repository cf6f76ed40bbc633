#pragma once
// The threads that run the provider calls that may wait on the network. Every call starts at once,
// however many Terraform has in flight: `-parallelism` is the user's limit, not ours. An idle thread
// takes a call, else a new one starts; threads beyond the idle reserve end after a while without
// work. Where no thread can be made, the call waits for one to come free.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace tfplugin::server {

// Threads kept however long they idle: Terraform's default parallelism.
inline constexpr size_t kCallReserve = 10;
// How long a thread beyond the reserve waits for work before it ends.
inline constexpr std::chrono::seconds kCallIdle{10};

struct CallPoolOptions {
  size_t reserve = kCallReserve;  // at least one
  std::chrono::milliseconds idle = kCallIdle;
  // Starts a thread running `work`; false when none could be made. Null: a detached std::thread.
  std::function<bool(std::function<void()> work)> start_thread = {};
};

class CallPool {
 public:
  explicit CallPool(CallPoolOptions opts = {});
  // Waits for the calls running and queued, then for every thread to end.
  ~CallPool();
  CallPool(const CallPool&) = delete;
  CallPool& operator=(const CallPool&) = delete;

  void Run(std::function<void()> job);

  // The threads alive now, for tests.
  size_t Threads() const;

 private:
  void Work();
  bool StartThread();

  const CallPoolOptions opts_;
  const size_t reserve_;
  mutable std::mutex mu_;
  std::condition_variable cv_;       // work queued, or the pool ends
  std::condition_variable gone_cv_;  // a thread ended
  std::deque<std::function<void()>> jobs_;
  size_t threads_ = 0;
  size_t idle_ = 0;
  bool stop_ = false;
  bool said_no_thread_ = false;
};

}  // namespace tfplugin::server
