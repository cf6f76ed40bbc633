#pragma once
// A server that takes connections and never answers: a hung load balancer, a stalled TLS handshake
// or CONNECT, a product restarting behind a proxy. What a client sends is read and dropped, so that a
// request body never blocks the sender on a full window.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "libs/common/context.h"

namespace testutil {

class SilentServer {
 public:
  SilentServer();   // listens on 127.0.0.1, a free port
  ~SilentServer();  // closes every connection
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& scheme = "http") const;  // scheme://127.0.0.1:PORT
  // Connections taken so far.
  int Accepted() const;
  // Bytes received on all connections so far.
  size_t Received() const;
  // Until `n` connections were taken and, with `bytes`, at least that many bytes received; false on timeout.
  bool WaitFor(int n, size_t bytes = 0, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

 private:
  void Loop();

  int listen_fd_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::vector<int> conns_;  // loop thread only
  mutable std::mutex mu_;
  mutable std::condition_variable cv_;
  int accepted_ = 0;
  size_t received_ = 0;
  std::thread loop_;
};

// A context a thread of its own cancels `after` from now, as Terraform's Ctrl-C would cancel the
// call of one that waits on a silent server.
class CancelledAfter {
 public:
  explicit CancelledAfter(std::chrono::milliseconds after = std::chrono::milliseconds(100));
  ~CancelledAfter();  // cancels at once if it has not yet
  CancelledAfter(const CancelledAfter&) = delete;
  CancelledAfter& operator=(const CancelledAfter&) = delete;

  const common::Context& ctx() const { return ctx_; }

 private:
  common::Context ctx_;
  std::function<void()> cancel_;
  std::thread thread_;
};

}  // namespace testutil
