#pragma once
// Test helpers: certificates made at test time, local HTTP(S) servers on 127.0.0.1, fake timers.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "libs/common/testsupport/certs.h"
#include "libs/quenmar-transport/connection.h"

namespace testsupport {

// ---- certificates ----

using common::testsupport::AddExt;
using common::testsupport::KeyCert;
using common::testsupport::MakeCert;
using common::testsupport::PemOf;
using common::testsupport::Sha256Hex;
using common::testsupport::TempDir;

// ---- servers ----

// An httplib server on 127.0.0.1 in a thread of its own; counts the distinct client connections.
template <class S = httplib::Server>
class LocalServer {
 public:
  template <class... Args>
  explicit LocalServer(Args&&... args) : server(std::forward<Args>(args)...) {
    server.set_keep_alive_max_count(100000);
    server.set_keep_alive_timeout(30);
    server.set_tcp_nodelay(true);
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
      std::lock_guard<std::mutex> lock(mu);
      peers.insert(req.remote_port);
      ++requests;
      return httplib::Server::HandlerResponse::Unhandled;
    });
  }
  void Start() {
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LocalServer() {
    server.stop();
    if (thread.joinable()) thread.join();
  }
  size_t Connections() {
    std::lock_guard<std::mutex> lock(mu);
    return peers.size();
  }
  size_t Requests() {
    std::lock_guard<std::mutex> lock(mu);
    return requests;
  }
  std::string Base(const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port);
  }

  S server;
  int port = 0;
  std::thread thread;
  std::mutex mu;
  std::set<int> peers;
  size_t requests = 0;
};

// Binds `fd` to a free port of 127.0.0.1 and returns the port.
inline int BindLoopback(int fd) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
  socklen_t len = sizeof(addr);
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  return ntohs(addr.sin_port);
}

// A socket listening on a free port of 127.0.0.1; the port goes to `port`.
inline int ListenLoopback(int* port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
  *port = BindLoopback(fd);
  listen(fd, 16);
  return fd;
}

// A raw TCP server answering every connection with fixed bytes once it has read the request head
// (or the client stopped sending), then closing it. It keeps the bytes it read and counts the
// connections: a test can tell that nothing reached it.
class RawServer {
 public:
  explicit RawServer(std::string answer) : answer_(std::move(answer)) {
    fd_ = ListenLoopback(&port);
    thread_ = std::thread([this] {
      for (;;) {
        int c = accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        std::string got;
        char buf[4096];
        ssize_t n;
        while (got.find("\r\n\r\n") == std::string::npos && (n = read(c, buf, sizeof(buf))) > 0) {
          got.append(buf, static_cast<size_t>(n));
        }
        {
          std::lock_guard<std::mutex> lock(mu_);
          ++connections_;
          received_ += got;
        }
        (void)!write(c, answer_.data(), answer_.size());
        shutdown(c, SHUT_RDWR);
        close(c);
      }
    });
  }
  ~RawServer() {
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port); }
  // Connections accepted and bytes read so far; a connection counts once its answer is due.
  size_t Connections() {
    std::lock_guard<std::mutex> lock(mu_);
    return connections_;
  }
  std::string Received() {
    std::lock_guard<std::mutex> lock(mu_);
    return received_;
  }
  int port = 0;

 private:
  std::string answer_;
  int fd_ = -1;
  std::thread thread_;
  std::mutex mu_;
  size_t connections_ = 0;
  std::string received_;
};

// A port on which nothing listens, held for the test's life: the socket stays bound without
// listening (a connect is refused), so that no server started later, in this process or another,
// is given the same port.
class ClosedPort {
 public:
  ClosedPort() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    port = BindLoopback(fd_);
  }
  ~ClosedPort() { close(fd_); }
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;

  int port = 0;

 private:
  int fd_ = -1;
};

// ---- timers ----

// Records timers; tests fire them explicitly, each on a thread of its own as the real ones run.
//
// A fake keeps its callbacks (a test may fire one twice), and a callback keeps the pool that owns the
// fake: pool -> timers -> callback -> pool. So that no such cycle outlives its test (LeakSanitizer
// runs over these tests), the callbacks still held are dropped when each test ends.
class FakeTimers : public quenmartransport::Timers {
 public:
  struct Armed {
    std::chrono::nanoseconds delay;
    std::function<void()> fn;
  };
  FakeTimers() {
    auto& r = Registry();
    std::lock_guard<std::mutex> lock(r.mu);
    r.live.insert(this);
  }
  ~FakeTimers() override {
    auto& r = Registry();
    std::lock_guard<std::mutex> lock(r.mu);
    r.live.erase(this);
  }
  void AfterFunc(std::chrono::nanoseconds delay, std::function<void()> fn) override {
    std::lock_guard<std::mutex> lock(mu_);
    armed_.push_back({delay, std::move(fn)});
  }
  std::vector<std::chrono::nanoseconds> Delays() {
    std::lock_guard<std::mutex> lock(mu_);
    std::vector<std::chrono::nanoseconds> out;
    for (auto& a : armed_) out.push_back(a.delay);
    return out;
  }
  // Fires timer i (in arming order) and waits for its callback.
  void Fire(size_t i) {
    std::function<void()> fn;
    {
      std::lock_guard<std::mutex> lock(mu_);
      fn = armed_.at(i).fn;
    }
    std::thread(fn).join();
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mu_);
    return armed_.size();
  }

  // Drops every callback of every fake still alive.
  static void DropAllCallbacks() {
    std::vector<Armed> dropped;  // destroyed after the locks: that may destroy fakes too
    auto& r = Registry();
    {
      std::lock_guard<std::mutex> lock(r.mu);
      for (FakeTimers* t : r.live) {
        std::lock_guard<std::mutex> tl(t->mu_);
        for (auto& a : t->armed_) dropped.push_back(std::move(a));
        t->armed_.clear();
      }
    }
  }

 private:
  struct Live {
    std::mutex mu;
    std::set<FakeTimers*> live;
  };
  struct DropAtTestEnd : ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { DropAllCallbacks(); }
  };
  static Live& Registry() {
    static Live* r = [] {
      // gtest owns the listener; the registry lives as long as the process.
      ::testing::UnitTest::GetInstance()->listeners().Append(new DropAtTestEnd);
      return new Live;
    }();
    return *r;
  }

  std::mutex mu_;
  std::vector<Armed> armed_;
};

}  // namespace testsupport
