/*
 * Implements cancellable contexts and a mutex whose waiters give up when their context ends. Every
 * context points to a shared state; a child's state registers a callback with its parent's, so a
 * cancellation travels down the tree, while deadlines are copied at creation and noticed by
 * comparing with the clock. Key-value entries form a separate immutable chain that children share.
 * Callbacks run with no state lock held, which lets them take other locks.
 */
#include "libs/common/context.h"

#include <algorithm>

namespace common {

struct Context::State {
  std::mutex mu;
  std::condition_variable cv;
  bool cancelled = false;
  std::string err;
  // Set before the state is shared and not changed afterwards, which is why Deadline() reads it
  // without the lock.
  std::optional<Clock::time_point> deadline;
  std::shared_ptr<State> parent;
  uint64_t parent_cb = 0;
  // Ids start at 1, leaving 0 to mean that nothing is registered; removing id 0 matches no
  // callback.
  uint64_t next_id = 1;
  std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;

  void Cancel(const std::string& why) {
    std::vector<std::pair<uint64_t, std::function<void()>>> cbs;
    {
      std::lock_guard<std::mutex> l(mu);
      // Only the first cancellation counts: later calls neither replace the reason nor run
      // callbacks again.
      if (cancelled) return;
      cancelled = true;
      err = why;
      // The list is taken out under the lock and run after its release, because callbacks lock
      // other states and would deadlock if they came back to this one.
      cbs.swap(callbacks);
    }
    cv.notify_all();
    for (auto& [id, fn] : cbs) fn();
  }
  bool PastDeadline() const { return deadline && Clock::now() >= *deadline; }
};

Context Context::Background() {
  static std::shared_ptr<State> bg = std::make_shared<State>();
  return Context(bg);
}

namespace {

// A child of `parent`, ended with it.
std::pair<std::shared_ptr<Context::State>, std::function<void()>> MakeChild(
    const std::shared_ptr<Context::State>& parent, std::optional<Context::Clock::time_point> deadline) {
  auto s = std::make_shared<Context::State>();
  s->parent = parent;
  s->deadline = deadline;
  // The earlier deadline wins: a parent ending in 5 seconds caps a child asked to end in 10.
  // Copying it here is needed since a passing deadline runs no callbacks.
  if (parent->deadline && (!s->deadline || *parent->deadline < *s->deadline)) s->deadline = parent->deadline;
  // The child owns its parent, so the parent's callback holds the child only weakly; a strong
  // pointer would form a cycle.
  std::weak_ptr<Context::State> weak = s;
  std::string parent_err;
  {
    std::lock_guard<std::mutex> l(parent->mu);
    // Checking and registering under one lock leaves no gap in which a parent's cancellation could
    // miss the child. An already cancelled parent is handled after the lock is released.
    if (parent->cancelled) {
      parent_err = parent->err;
    } else {
      s->parent_cb = parent->next_id++;
      parent->callbacks.emplace_back(s->parent_cb, [weak] {
        auto p = weak.lock();
        if (!p) return;
        // The parent's reason is set before its callbacks run, so the child takes over the same
        // text.
        p->Cancel(p->parent ? p->parent->err : "context canceled");
      });
    }
  }
  if (!parent_err.empty()) s->Cancel(parent_err);
  std::function<void()> cancel = [weak] {
    auto p = weak.lock();
    if (!p) return;
    p->Cancel("context canceled");
    // Unregisters the child, so that a long-lived parent does not keep entries for calls that have
    // been cancelled.
    if (p->parent) {
      std::lock_guard<std::mutex> l(p->parent->mu);
      auto& v = p->parent->callbacks;
      v.erase(std::remove_if(v.begin(), v.end(), [&](auto& e) { return e.first == p->parent_cb; }), v.end());
    }
  };
  return {s, cancel};
}

}  // namespace

std::pair<Context, std::function<void()>> Context::Child(const Context& parent,
                                                         std::optional<Clock::time_point> deadline) {
  auto [state, cancel] = MakeChild(parent.state_, deadline);
  Context child(std::move(state));
  child.values_ = parent.values_;
  return {std::move(child), std::move(cancel)};
}

std::pair<Context, std::function<void()>> Context::WithCancel(const Context& parent) {
  return Child(parent, std::nullopt);
}

std::pair<Context, std::function<void()>> Context::WithDeadline(const Context& parent, Clock::time_point deadline) {
  return Child(parent, deadline);
}

struct Context::Entry {
  std::type_index type;
  std::string text;
  std::any value;
  std::shared_ptr<const Entry> next;
};

Context Context::WithEntry(const std::type_info& type, const std::string& text, std::any value) const {
  Context child(*this);
  // The new entry goes in front of the parent's chain, which stays untouched. A repeated key thus
  // hides the older value for this context and its descendants only.
  child.values_ = std::make_shared<const Entry>(Entry{std::type_index(type), text, std::move(value), values_});
  return child;
}

const std::any* Context::FindEntry(const std::type_info& type, const std::string& text) const {
  for (const Entry* e = values_.get(); e; e = e->next.get()) {
    if (e->type == std::type_index(type) && e->text == text) return &e->value;
  }
  return nullptr;
}

std::pair<Context, std::function<void()>> Context::WithTimeout(const Context& parent, Clock::duration timeout) {
  return WithDeadline(parent, Clock::now() + timeout);
}

bool Context::Done() const {
  std::lock_guard<std::mutex> l(state_->mu);
  return state_->cancelled || state_->PastDeadline();
}

std::string Context::Err() const {
  std::lock_guard<std::mutex> l(state_->mu);
  // An explicit cancellation takes precedence over a deadline that has passed as well.
  if (state_->cancelled) return state_->err;
  if (state_->PastDeadline()) return "context deadline exceeded";
  return "";
}

std::optional<Context::Clock::time_point> Context::Deadline() const { return state_->deadline; }

bool Context::WaitFor(Clock::duration d) const {
  std::unique_lock<std::mutex> l(state_->mu);
  auto until = Clock::now() + d;
  if (state_->deadline && *state_->deadline < until) until = *state_->deadline;
  // The predicate watches only for cancellation, as the wait is already cut short at the deadline.
  // It reads the fields directly because Done() would lock the same mutex again.
  state_->cv.wait_until(l, until, [&] { return state_->cancelled; });
  return state_->cancelled || state_->PastDeadline();
}

uint64_t Context::OnCancel(std::function<void()> fn) const {
  {
    std::lock_guard<std::mutex> l(state_->mu);
    if (!state_->cancelled) {
      uint64_t id = state_->next_id++;
      state_->callbacks.emplace_back(id, std::move(fn));
      return id;
    }
  }
  // Reached only when already cancelled; the lock has been released, so the callback may use this
  // context.
  fn();
  return 0;
}

void Context::RemoveCallback(uint64_t id) const {
  std::lock_guard<std::mutex> l(state_->mu);
  auto& v = state_->callbacks;
  v.erase(std::remove_if(v.begin(), v.end(), [&](auto& e) { return e.first == id; }), v.end());
}

struct ContextMutex::State {
  std::mutex mu;
  std::condition_variable cv;
  bool held = false;
};

ContextMutex::ContextMutex() : state_(std::make_shared<State>()) {}

bool ContextMutex::Lock(const Context& ctx) {
  std::shared_ptr<State> s = state_;
  // Taking the state's lock in the callback orders the wake-up after the waiter's check of Done:
  // a cancellation between the check and the wait is not lost.
  const uint64_t cb = ctx.OnCancel([s] {
    std::lock_guard<std::mutex> l(s->mu);
    s->cv.notify_all();
  });
  bool got = false;
  {
    std::unique_lock<std::mutex> l(s->mu);
    auto ready = [&] { return ctx.Done() || !s->held; };
    // A deadline fires no callback: the wait ends at it.
    if (auto deadline = ctx.Deadline())
      s->cv.wait_until(l, *deadline, ready);
    else
      s->cv.wait(l, ready);
    // Checked again because the wait also ends when the context is done: a done context does not
    // take the mutex even if it is free.
    got = !ctx.Done() && !s->held;
    if (got) s->held = true;
  }
  // Done after the mutex state's lock is released. A cancellation may already have taken the
  // callback out of the list, in which case nothing is removed and the callback's own pointer
  // keeps the state alive.
  ctx.RemoveCallback(cb);
  return got;
}

void ContextMutex::Unlock() {
  {
    std::lock_guard<std::mutex> l(state_->mu);
    state_->held = false;
  }
  // Every waiter looks again: one takes the mutex, those whose contexts are done leave.
  state_->cv.notify_all();
}

}  // namespace common
