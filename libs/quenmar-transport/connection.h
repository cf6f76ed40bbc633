#pragma once
// Node connections, connection pools, node selection and dead-node resurrection.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "libs/common/result.h"
#include "libs/quenmar-transport/http.h"

namespace quenmartransport {

// One-shot timers whose callbacks run on a thread of their own. Injectable so that tests can fire
// resurrection timers without waiting.
class Timers {
 public:
  virtual ~Timers() = default;
  // Runs `fn` once after `delay`. Timers are never cancelled; the default ones drop `fn` once it has
  // run (or once the process is exiting), so nothing it holds outlives the firing.
  virtual void AfterFunc(std::chrono::nanoseconds delay, std::function<void()> fn) = 0;
};

// The default: one detached thread per timer. Callbacks armed when the process begins to exit are dropped.
std::shared_ptr<Timers> DefaultTimers();

// One search-engine node, shared by reference between pool, selector and requests in flight.
class Connection {
 public:
  // Out of line: the attribute values are complete only in the source file.
  explicit Connection(struct URL url);
  ~Connection();

  void Lock() { mu_.lock(); }
  void Unlock() { mu_.unlock(); }

  // Call with the connection's lock held.
  void MarkAsDead();
  void MarkAsLive();
  void MarkAsHealthy();

  // Same node: equal host names, ports and paths.
  bool Cmp(const Connection& other) const;
  // "<url> dead=<bool> failures=<n>", read under the connection's lock.
  std::string String();

  const struct URL URL;
  bool IsDead = false;                                             // guarded by the lock
  std::optional<std::chrono::system_clock::time_point> DeadSince;  // guarded by the lock
  int64_t Failures = 0;                                            // guarded by the lock
  std::string ID;
  std::string Name;
  std::vector<std::string> Roles;
  std::map<std::string, nlohmann::json> Attributes;

 private:
  std::mutex mu_;
};

using ConnectionPtr = std::shared_ptr<Connection>;

class ConnectionPool {
 public:
  virtual ~ConnectionPool() = default;
  virtual common::Result<ConnectionPtr> Next() = 0;
  virtual common::Status OnFailure(const ConnectionPtr& c) = 0;
  virtual common::Status OnSuccess(const ConnectionPtr& c) = 0;
  virtual std::vector<URL> URLs() = 0;
};

// Optional capabilities of a pool.
class UpdatableConnectionPool {
 public:
  virtual ~UpdatableConnectionPool() = default;
  // Called with the pool's lock held.
  virtual common::Status Update(const std::vector<ConnectionPtr>& connections) = 0;
};
class Connectionable {
 public:
  virtual ~Connectionable() = default;
  virtual std::vector<ConnectionPtr> Connections() = 0;
};
class Lockable {
 public:
  virtual ~Lockable() = default;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
};

class Selector {
 public:
  virtual ~Selector() = default;
  // Only ever given a non-empty list.
  virtual common::Result<ConnectionPtr> Select(const std::vector<ConnectionPtr>& connections) = 0;
};

class RoundRobinSelector : public Selector {
 public:
  common::Result<ConnectionPtr> Select(const std::vector<ConnectionPtr>& connections) override;
  int64_t curr = -1;

 private:
  std::mutex mu_;
};

class SingleConnectionPool : public ConnectionPool, public Connectionable {
 public:
  explicit SingleConnectionPool(ConnectionPtr c) : connection(std::move(c)) {}
  common::Result<ConnectionPtr> Next() override { return connection; }
  common::Status OnFailure(const ConnectionPtr&) override { return common::Status::Ok(); }
  common::Status OnSuccess(const ConnectionPtr&) override { return common::Status::Ok(); }
  std::vector<URL> URLs() override { return {connection->URL}; }
  std::vector<ConnectionPtr> Connections() override { return {connection}; }

  const ConnectionPtr connection;
};

class StatusConnectionPool : public ConnectionPool,
                             public UpdatableConnectionPool,
                             public Connectionable,
                             public Lockable,
                             public std::enable_shared_from_this<StatusConnectionPool> {
 public:
  StatusConnectionPool(std::vector<ConnectionPtr> live_connections, std::shared_ptr<Selector> sel,
                       std::shared_ptr<Timers> timers);

  common::Result<ConnectionPtr> Next() override;
  common::Status OnFailure(const ConnectionPtr& c) override;
  common::Status OnSuccess(const ConnectionPtr& c) override;
  std::vector<URL> URLs() override;
  common::Status Update(const std::vector<ConnectionPtr>& connections) override;
  // Takes no lock: the caller holds the pool's lock.
  std::vector<ConnectionPtr> Connections() override;
  void Lock() override { mu_.lock(); }
  void Unlock() override { mu_.unlock(); }

  // Guarded by the pool's lock; exposed for inspection.
  std::vector<ConnectionPtr> live;
  std::vector<ConnectionPtr> dead;
  const std::shared_ptr<Selector> selector;

 private:
  // Called with the pool's lock and c's lock held.
  void ScheduleResurrect(const ConnectionPtr& c);
  void Resurrect(const ConnectionPtr& c, bool removeDead);
  void ResurrectionCheck(const ConnectionPtr& c);

  std::mutex mu_;
  std::shared_ptr<Timers> timers_;
};

// One connection gives a SingleConnectionPool; any other number a StatusConnectionPool with the
// selector (a new round-robin one when none is given). `timers` defaults to DefaultTimers().
std::shared_ptr<ConnectionPool> NewConnectionPool(std::vector<ConnectionPtr> connections,
                                                  std::shared_ptr<Selector> selector,
                                                  std::shared_ptr<Timers> timers = nullptr);

// Delay of the resurrection timer after the given number of failures: 60 s doubling up to 32 minutes.
std::chrono::nanoseconds ResurrectTimeout(int64_t failures);

}  // namespace quenmartransport
