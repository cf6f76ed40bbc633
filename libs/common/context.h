#pragma once
// Cancellation and deadlines carried through a call, in the spirit of a request context:
// Terraform's StopProvider cancels the contexts of the provider's calls, which ends their HTTP requests.
#include <any>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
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

  // A child carrying one more key-value entry; it shares the parent's cancellation. A lookup finds
  // the innermost entry whose key has the same type and the same text, so keys of distinct types
  // never meet even when their texts are equal.
  template <class Key>
  Context WithValue(const Key& key, std::any value) const {
    return WithEntry(typeid(Key), key.text, std::move(value));
  }
  template <class Key>
  const std::any* Value(const Key& key) const {
    return FindEntry(typeid(Key), key.text);
  }

  struct State;
  struct Entry;

 private:
  explicit Context(std::shared_ptr<State> s) : state_(std::move(s)) {}
  static std::pair<Context, std::function<void()>> Child(const Context& parent,
                                                         std::optional<Clock::time_point> deadline);
  Context WithEntry(const std::type_info& type, const std::string& text, std::any value) const;
  const std::any* FindEntry(const std::type_info& type, const std::string& text) const;
  std::shared_ptr<State> state_;
  std::shared_ptr<const Entry> values_;
};

// A mutex whose waiters watch their own contexts: a call queued behind another call's request
// gives up with its own stop or deadline instead of waiting for that request to end.
class ContextMutex {
 public:
  ContextMutex();
  // Waits until the mutex is held (true) or `ctx` is done (false, ctx.Err() says why); a context
  // that is done already never takes it.
  [[nodiscard]] bool Lock(const Context& ctx);
  void Unlock();

 private:
  struct State;
  // Shared with the cancellation callbacks of the waiters, which may run after a waiter has left.
  std::shared_ptr<State> state_;
};

// Holds a ContextMutex for a scope when Lock succeeded; false when the context ended the wait.
class ContextLock {
 public:
  ContextLock(ContextMutex& mu, const Context& ctx) : mu_(mu), held_(mu.Lock(ctx)) {}
  ~ContextLock() {
    if (held_) mu_.Unlock();
  }
  ContextLock(const ContextLock&) = delete;
  ContextLock& operator=(const ContextLock&) = delete;
  explicit operator bool() const { return held_; }

 private:
  ContextMutex& mu_;
  const bool held_;
};

}  // namespace common
