#pragma once
// The requests a fake's hanging faults hold: each waits, unanswered, until the faults are cleared
// after it took its fault, or until the fake stops. A fake reads Clearings() and calls Cleared()
// under the lock that guards its faults, so that a clearing between taking a fault and holding the
// request is never missed.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace testutil {

class HeldRequests {
 public:
  // The clearings so far: taken with the fault, handed to Hold.
  unsigned Clearings() const {
    std::lock_guard<std::mutex> l(mu_);
    return clears_;
  }
  // Until a clearing after the `cleared`th; false when the fake stops first.
  bool Hold(unsigned cleared) {
    std::unique_lock<std::mutex> l(mu_);
    ++held_;
    cv_.wait(l, [&] { return stopping_ || clears_ != cleared; });
    --held_;
    return !stopping_;
  }
  // Waits `d` (a delayed answer); false when the fake stops first.
  bool Sleep(std::chrono::milliseconds d) {
    std::unique_lock<std::mutex> l(mu_);
    return !cv_.wait_for(l, d, [&] { return stopping_; });
  }
  // The faults were cleared: every request held goes on.
  void Cleared() {
    {
      std::lock_guard<std::mutex> l(mu_);
      ++clears_;
    }
    cv_.notify_all();
  }
  // The fake stops: every request held ends unanswered.
  void Stop() {
    {
      std::lock_guard<std::mutex> l(mu_);
      stopping_ = true;
    }
    cv_.notify_all();
  }
  // How many requests are held now.
  size_t Count() const {
    std::lock_guard<std::mutex> l(mu_);
    return held_;
  }

 private:
  mutable std::mutex mu_;
  std::condition_variable cv_;
  unsigned clears_ = 0;
  size_t held_ = 0;
  bool stopping_ = false;
};

}  // namespace testutil
