/*
 * Runs a loopback TCP listener whose single thread accepts connections, discards what they send
 * and never writes back. That thread alone touches the connection list; it updates the two
 * counters under the mutex and signals the condition variable after each change, so that waiting
 * tests wake. A byte in a pipe ends the loop. A second class cancels a context from a timer
 * thread.
 */
#include "testing/testutil/silent_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace testutil {

SilentServer::SilentServer() {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) throw std::runtime_error("silent server: socket failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_fd_, 64) != 0)
    throw std::runtime_error("silent server: cannot listen");
  // The bind asked for port 0, so the kernel chose one; getsockname reads it back, since `addr`
  // still holds 0.
  socklen_t len = sizeof addr;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  if (::pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("silent server: pipe failed");
  loop_ = std::thread([this] { Loop(); });
}

// The byte wakes poll, and the join comes before the closes: the loop must not poll closed
// descriptors, whose numbers could be reused.
SilentServer::~SilentServer() {
  (void)!::write(wake_[1], "x", 1);
  loop_.join();
  for (int fd : {listen_fd_, wake_[0], wake_[1]}) ::close(fd);
}

std::string SilentServer::Url(const std::string& scheme) const {
  return scheme + "://127.0.0.1:" + std::to_string(port_);
}

int SilentServer::Accepted() const {
  std::lock_guard<std::mutex> l(mu_);
  return accepted_;
}

size_t SilentServer::Received() const {
  std::lock_guard<std::mutex> l(mu_);
  return received_;
}

bool SilentServer::WaitFor(int n, size_t bytes, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> l(mu_);
  return cv_.wait_for(l, timeout, [&] { return accepted_ >= n && received_ >= bytes; });
}

void SilentServer::Loop() {
  for (;;) {
    // Slots 0 and 1 are fixed, so connections start at index 2; one accepted in this round is
    // polled from the next.
    std::vector<pollfd> fds = {{wake_[0], POLLIN, 0}, {listen_fd_, POLLIN, 0}};
    for (int c : conns_) fds.push_back({c, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents) break;
    std::vector<int> open;
    if (fds[1].revents & POLLIN) {
      int c = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c >= 0) {
        open.push_back(c);
        std::lock_guard<std::mutex> l(mu_);
        ++accepted_;
        cv_.notify_all();
      }
    }
    for (size_t i = 2; i < fds.size(); ++i) {
      if (!fds[i].revents) {
        open.push_back(fds[i].fd);
        continue;
      }
      // A hangup or error also sets revents, unasked; the read then returns 0 or less and the
      // connection is dropped.
      char buf[4096];
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        ::close(fds[i].fd);  // the client hung up
        continue;
      }
      open.push_back(fds[i].fd);
      std::lock_guard<std::mutex> l(mu_);
      received_ += static_cast<size_t>(n);
      cv_.notify_all();
    }
    conns_.swap(open);
  }
  for (int c : conns_) ::close(c);
  conns_.clear();
}

CancelledAfter::CancelledAfter(std::chrono::milliseconds after) : ctx_(common::Context::Background()) {
  auto [ctx, cancel] = common::Context::WithCancel(common::Context::Background());
  ctx_ = ctx;
  cancel_ = cancel;
  thread_ = std::thread([ctx = ctx_, cancel = cancel_, after] {
    ctx.WaitFor(after);
    cancel();
  });
}

CancelledAfter::~CancelledAfter() {
  // Cancel precedes the join, and the thread calls it too, so it may run twice.
  cancel_();
  thread_.join();
}

}  // namespace testutil
