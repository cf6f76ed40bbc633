#pragma once
// A meeting point for requests a test server holds until `size` of them wait together: proof that a
// client put that many on the wire at once. Each group of `size` goes on together; a request still
// alone when its deadline passes gives up (the server then answers it with an error), and so does
// every waiter when the server stops.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testutil {

class Gathering {
 public:
  explicit Gathering(size_t size) : size_(size) {}

  // Waits until `size` requests (this one among them) have arrived since the last group went, at
  // most `deadline`; true when the group is complete.
  bool Arrive(std::chrono::milliseconds deadline) {
    std::unique_lock<std::mutex> l(mu_);
    const unsigned group = groups_;
    if (++waiting_ >= size_) {
      waiting_ = 0;
      ++groups_;
      cv_.notify_all();
      return true;
    }
    if (cv_.wait_for(l, deadline, [&] { return stopping_ || groups_ != group; }) && groups_ != group) return true;
    // Gave up: no longer counted among those waiting for this group.
    if (groups_ == group) --waiting_;
    ++gave_up_;
    return false;
  }
  // Every waiter gives up at once.
  void Stop() {
    {
      std::lock_guard<std::mutex> l(mu_);
      stopping_ = true;
    }
    cv_.notify_all();
  }
  size_t size() const { return size_; }
  // How many wait now, how many groups went on, and how many gave up.
  size_t Waiting() const {
    std::lock_guard<std::mutex> l(mu_);
    return waiting_;
  }
  unsigned Groups() const {
    std::lock_guard<std::mutex> l(mu_);
    return groups_;
  }
  unsigned GaveUp() const {
    std::lock_guard<std::mutex> l(mu_);
    return gave_up_;
  }

 private:
  const size_t size_;
  mutable std::mutex mu_;
  std::condition_variable cv_;
  size_t waiting_ = 0;
  unsigned groups_ = 0;
  unsigned gave_up_ = 0;
  bool stopping_ = false;
};

// What a fake answers (with 503) a request that gave up waiting for its group of `size`.
inline std::string GatherFailure(size_t size) {
  return "injected fault: fewer than " + std::to_string(size) + " requests waited together";
}

// The gatherings of a fake's faults since the last clearing, those of faults used up included:
// their requests may still wait. Unlocked: the fake guards it as it guards its faults.
class Gatherings {
 public:
  // Where the requests of a fault gathering `size` meet; null for none.
  std::shared_ptr<Gathering> Add(size_t size) {
    if (size == 0) return nullptr;
    all_.push_back(std::make_shared<Gathering>(size));
    return all_.back();
  }
  // The fake stops: every waiter gives up.
  void Stop() {
    for (auto& g : all_) g->Stop();
  }
  // The faults are cleared: every waiter gives up, and the gatherings are forgotten.
  void Clear() {
    Stop();
    all_.clear();
  }
  // How many requests wait now.
  size_t Waiting() const {
    size_t n = 0;
    for (const auto& g : all_) n += g->Waiting();
    return n;
  }

 private:
  std::vector<std::shared_ptr<Gathering>> all_;
};

}  // namespace testutil
