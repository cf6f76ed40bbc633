#pragma once
// Cancellation and deadlines carried through a call, in the spirit of a request context:
// Terraform's StopProvider cancels the provider's root context, which ends in-flight HTTP requests.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace common {

class Context {
 public:
  using Clock = std::chrono::steady_clock;

  // A context that is never cancelled and has no deadline.
  static Context Background();

  // A child that is cancelled when the parent is, or when its own cancel function runs.
  static std::pair<Context, std::function<void()>> WithCancel(const Context& parent);
  // A child whose deadline is the earlier of the parent's and `deadline`.
  static std::pair<Context, std::function<void()>> WithDeadline(const Context& parent, Clock::time_point deadline);
  static std::pair<Context, std::function<void()>> WithTimeout(const Context& parent, Clock::duration timeout);

  // True once cancelled or past the deadline.
  bool Done() const;
  // "context canceled" or "context deadline exceeded"; empty while not done.
  std::string Err() const;
  std::optional<Clock::time_point> Deadline() const;

  // Blocks until done or until `d` has passed; returns Done().
  bool WaitFor(Clock::duration d) const;

  // Runs `fn` once when the context is cancelled (at once if it already is). Returns a handle id
  // for RemoveCallback. Callbacks must be cheap and must not block.
  uint64_t OnCancel(std::function<void()> fn) const;
  void RemoveCallback(uint64_t id) const;

  struct State;

 private:
  explicit Context(std::shared_ptr<State> s) : state_(std::move(s)) {}
  std::shared_ptr<State> state_;
};

}  // namespace common
