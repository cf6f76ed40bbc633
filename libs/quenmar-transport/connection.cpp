/*
 * Hands out nodes for requests and keeps failing ones out of rotation for a while. In the status
 * pool Next selects from `live`; OnFailure moves a node to `dead` and arms a timer, whose check
 * moves it back. A success reported for a node still marked dead revives it at once and clears its
 * failure count. Where both locks are held, the pool's is taken before the connection's; keep that
 * order, or two threads can deadlock.
 */
#include "libs/quenmar-transport/connection.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <thread>

#include <nlohmann/json.hpp>

#include "libs/quenmar-transport/logger.h"

namespace quenmartransport {
namespace {

// Set once the process starts exiting; timer threads then drop their callbacks instead of touching
// objects that static destruction may be tearing down.
std::atomic<bool>& Exiting() {
  // Allocated and never freed, so a detached timer thread can still read it while static objects
  // are being destroyed.
  static auto* flag = new std::atomic<bool>(false);
  return *flag;
}

class ThreadTimers : public Timers {
 public:
  ThreadTimers() {
    std::atexit([] { Exiting().store(true); });
  }
  void AfterFunc(std::chrono::nanoseconds delay, std::function<void()> fn) override {
    std::thread([delay, fn = std::move(fn)] {
      std::this_thread::sleep_for(delay);
      if (Exiting().load()) return;
      fn();
    }).detach();
  }
};

bool Contains(const std::vector<ConnectionPtr>& list, const ConnectionPtr& c) {
  return std::find(list.begin(), list.end(), c) != list.end();
}

void Remove(std::vector<ConnectionPtr>& list, const ConnectionPtr& c) {
  auto it = std::find(list.begin(), list.end(), c);
  if (it != list.end()) list.erase(it);
}

}  // namespace

std::shared_ptr<Timers> DefaultTimers() {
  static auto* timers = new std::shared_ptr<Timers>(std::make_shared<ThreadTimers>());
  return *timers;
}

// ---- Connection ----

Connection::Connection(struct URL url) : URL(std::move(url)) {}
Connection::~Connection() = default;

void Connection::MarkAsDead() {
  IsDead = true;
  // Keeps the time of the first failure: only MarkAsHealthy clears it, not a revival by timer.
  if (!DeadSince) DeadSince = std::chrono::system_clock::now();
  ++Failures;
}

// Failures and DeadSince stay, so a node that fails again after a revival waits longer: 60 s the
// first time, 120 s the second.
void Connection::MarkAsLive() { IsDead = false; }

void Connection::MarkAsHealthy() {
  IsDead = false;
  DeadSince.reset();
  Failures = 0;
}

bool Connection::Cmp(const Connection& other) const {
  return URL.Hostname() == other.URL.Hostname() && URL.Port() == other.URL.Port() && URL.path == other.URL.path;
}

std::string Connection::String() {
  std::lock_guard<std::mutex> lock(mu_);
  return "<" + URL.Redacted() + "> dead=" + (IsDead ? "true" : "false") + " failures=" + std::to_string(Failures);
}

// ---- selector ----

common::Result<ConnectionPtr> RoundRobinSelector::Select(const std::vector<ConnectionPtr>& connections) {
  std::lock_guard<std::mutex> lock(mu_);
  // Starting from -1, three nodes give 0, 1, 2, 0. The modulo also brings the index back into
  // range when the list has shrunk: 4 with three nodes left gives 2. An empty list would divide by
  // zero.
  curr = (curr + 1) % static_cast<int64_t>(connections.size());
  return connections[static_cast<size_t>(curr)];
}

// ---- status pool ----

StatusConnectionPool::StatusConnectionPool(std::vector<ConnectionPtr> live_connections, std::shared_ptr<Selector> sel,
                                           std::shared_ptr<Timers> timers)
    : live(std::move(live_connections)), selector(std::move(sel)), timers_(std::move(timers)) {
  if (!timers_) timers_ = DefaultTimers();
}

common::Result<ConnectionPtr> StatusConnectionPool::Next() {
  std::lock_guard<std::mutex> lock(mu_);
  if (!live.empty()) return selector->Select(live);
  if (!dead.empty()) {
    // With no live node left, the dead one with the fewest failures is tried early; it is last
    // because OnFailure sorts by falling count. It is already popped, hence the false passed to
    // Resurrect.
    ConnectionPtr c = dead.back();
    dead.pop_back();
    c->Lock();
    Resurrect(c, false);
    c->Unlock();
    return c;
  }
  return common::Error("no connection available");
}

common::Status StatusConnectionPool::OnFailure(const ConnectionPtr& c) {
  std::lock_guard<std::mutex> lock(mu_);
  c->Lock();
  // Several requests in flight can fail on the same node; only the first counts, so one outage
  // neither raises the count repeatedly nor arms more timers.
  if (c->IsDead) {
    DebugLogf("Already removed %s\n", c->URL.Redacted().c_str());
    c->Unlock();
    return common::Status::Ok();
  }
  DebugLogf("Removing %s...\n", c->URL.Redacted().c_str());
  c->MarkAsDead();
  ScheduleResurrect(c);
  c->Unlock();

  if (!Contains(live, c)) return common::Error("connection not in live list");
  dead.push_back(c);
  std::sort(dead.begin(), dead.end(),
            [](const ConnectionPtr& a, const ConnectionPtr& b) { return a->Failures > b->Failures; });
  Remove(live, c);
  return common::Status::Ok();
}

std::chrono::nanoseconds ResurrectTimeout(int64_t failures) {
  // One failure gives factor 0 and 60 s, three give 2 and 240 s; from six on the factor stays at
  // 5, which is 1920 s.
  double factor = std::min(static_cast<double>(failures - 1), 5.0);
  double seconds = 60.0 * std::pow(2.0, factor);
  return std::chrono::nanoseconds(static_cast<int64_t>(seconds * 1e9));
}

void StatusConnectionPool::ScheduleResurrect(const ConnectionPtr& c) {
  double factor = std::min(static_cast<double>(c->Failures - 1), 5.0);
  auto timeout = ResurrectTimeout(c->Failures);
  if (GetDebugLogger()) {
    auto left = *c->DeadSince + std::chrono::duration_cast<std::chrono::system_clock::duration>(timeout) -
                std::chrono::system_clock::now();
    auto left_s = std::chrono::duration_cast<std::chrono::seconds>(left);
    DebugLogf("Resurrect %s (failures=%lld, factor=%1.1f, timeout=%s) in %s\n", c->URL.Redacted().c_str(),
              static_cast<long long>(c->Failures), factor, FormatDuration(timeout).c_str(),
              FormatDuration(left_s).c_str());
  }
  // The timer keeps this pool and the connection alive until it fires.
  std::weak_ptr<StatusConnectionPool> weak = weak_from_this();
  // Null when no shared_ptr owns the pool; the timer then does nothing.
  std::shared_ptr<StatusConnectionPool> self = weak.lock();
  timers_->AfterFunc(timeout, [self, c] {
    if (self) self->ResurrectionCheck(c);
  });
}

void StatusConnectionPool::ResurrectionCheck(const ConnectionPtr& c) {
  std::lock_guard<std::mutex> lock(mu_);
  c->Lock();
  // Next or OnSuccess may have revived the node before the timer fired; adding it again would put
  // it into `live` twice.
  if (c->IsDead) {
    Resurrect(c, true);
  } else {
    DebugLogf("Already resurrected %s\n", c->URL.Redacted().c_str());
  }
  c->Unlock();
}

void StatusConnectionPool::Resurrect(const ConnectionPtr& c, bool removeDead) {
  DebugLogf("Resurrecting %s\n", c->URL.Redacted().c_str());
  c->MarkAsLive();
  live.push_back(c);
  if (removeDead) Remove(dead, c);
}

common::Status StatusConnectionPool::OnSuccess(const ConnectionPtr& c) {
  c->Lock();
  if (!c->IsDead) {
    c->Unlock();
    return common::Status::Ok();
  }
  // The check above needs only the connection's lock, which spares live nodes the pool's lock. It
  // is released here to keep the lock order, and the state is tested again because another thread
  // may have revived the node in between.
  c->Unlock();
  std::lock_guard<std::mutex> lock(mu_);
  c->Lock();
  if (!c->IsDead) {
    c->Unlock();
    return common::Status::Ok();
  }
  c->MarkAsHealthy();
  Resurrect(c, true);
  c->Unlock();
  return common::Status::Ok();
}

common::Status StatusConnectionPool::Update(const std::vector<ConnectionPtr>& n) {
  if (n.empty()) return common::Error("no connections provided, connection pool left untouched");
  // Keeps the existing objects of nodes that are also in `n`, with their failure counts and state,
  // instead of replacing them by the new ones.
  auto keep = [&](std::vector<ConnectionPtr>& list) {
    std::vector<ConnectionPtr> out;
    for (const auto& c : list) {
      bool found = std::any_of(n.begin(), n.end(), [&](const ConnectionPtr& x) { return c->Cmp(*x); });
      if (found) out.push_back(c);
    }
    list = std::move(out);
  };
  keep(live);
  keep(dead);
  for (const auto& x : n) {
    auto same = [&](const ConnectionPtr& c) { return c->Cmp(*x); };
    // `live` grows during the loop, so a node listed twice in `n` is added once.
    if (std::none_of(live.begin(), live.end(), same) && std::none_of(dead.begin(), dead.end(), same)) {
      live.push_back(x);
    }
  }
  return common::Status::Ok();
}

std::vector<URL> StatusConnectionPool::URLs() {
  std::lock_guard<std::mutex> lock(mu_);
  std::vector<URL> out;
  out.reserve(live.size());
  for (const auto& c : live) out.push_back(c->URL);
  return out;
}

std::vector<ConnectionPtr> StatusConnectionPool::Connections() {
  std::vector<ConnectionPtr> out = live;
  out.insert(out.end(), dead.begin(), dead.end());
  return out;
}

std::shared_ptr<ConnectionPool> NewConnectionPool(std::vector<ConnectionPtr> connections,
                                                  std::shared_ptr<Selector> selector, std::shared_ptr<Timers> timers) {
  // An empty list also goes to the status pool, whose Next then returns an error.
  if (connections.size() == 1) return std::make_shared<SingleConnectionPool>(connections.front());
  if (!selector) selector = std::make_shared<RoundRobinSelector>();
  return std::make_shared<StatusConnectionPool>(std::move(connections), std::move(selector), std::move(timers));
}

}  // namespace quenmartransport
