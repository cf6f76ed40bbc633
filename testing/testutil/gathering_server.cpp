#include "testing/testutil/gathering_server.h"

#include <httplib.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "testing/testutil/backlog.h"

namespace testutil {
namespace {

// Established TCP connections from 127.0.0.1 to 127.0.0.1:`port` whose client ends are on one of
// `client_ports`: a listening port is taken again while connections accepted on it before stay, so
// those of an earlier server on the same port (of this process or another) are left out.
size_t EstablishedTo(int port, const std::set<int>& client_ports) {
  char want[16];
  std::snprintf(want, sizeof want, "0100007F:%04X", static_cast<unsigned>(port));
  std::ifstream in("/proc/net/tcp");
  std::string line;
  std::getline(in, line);  // the column names
  // The kernel lists the table in pieces while sockets come and go: an entry can show up twice.
  std::set<int> open;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    if (remote != want || state != "01" || local.rfind("0100007F:", 0) != 0) continue;
    const int client_port = std::stoi(local.substr(9), nullptr, 16);
    if (client_ports.count(client_port)) open.insert(client_port);
  }
  return open.size();
}

}  // namespace

bool RaiseOpenFileLimit(size_t n) {
  rlimit lim{};
  if (::getrlimit(RLIMIT_NOFILE, &lim) != 0) return false;
  if (lim.rlim_cur == RLIM_INFINITY || lim.rlim_cur >= n) return true;
  if (lim.rlim_max != RLIM_INFINITY && lim.rlim_max < n) return false;
  lim.rlim_cur = n;
  return ::setrlimit(RLIMIT_NOFILE, &lim) == 0;
}

struct GatheringServer::Impl {
  Impl(size_t size, Answer a, std::chrono::milliseconds d) : gathering(size), answer(std::move(a)), deadline(d) {}

  void Handle(const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard<std::mutex> l(mu);
      ++requests;
      connections.emplace(req.remote_addr, req.remote_port);
    }
    // Once one request gave up, the client has shown it sends fewer at once: the rest fail at once.
    if (gathering.GaveUp() > 0 || !gathering.Arrive(deadline)) {
      res.status = 503;
      res.set_content(R"({"error":")" + GatherFailure(gathering.size()) + R"("})", "application/json");
      return;
    }
    HeldAnswer out = answer(HeldRequest{req.method, req.path, req.body});
    res.status = out.status;
    for (const auto& [name, value] : out.headers) res.set_header(name, value);
    res.set_content(out.body, out.content_type);
  }

  Gathering gathering;
  const Answer answer;
  const std::chrono::milliseconds deadline;
  Backlogged<httplib::Server> http;
  int port = 0;
  std::thread thread;
  mutable std::mutex mu;
  size_t requests = 0;
  std::set<std::pair<std::string, int>> connections;
};

GatheringServer::GatheringServer(size_t size, Answer answer, std::chrono::milliseconds deadline)
    : impl_(std::make_unique<Impl>(size, std::move(answer), deadline)) {
  // Each connection has both ends here, and a libcurl handle keeps a wake-up pair beside its socket.
  const size_t files = 4 * size + 256;
  if (!RaiseOpenFileLimit(files)) {
    throw std::runtime_error("gathering server: the hard limit of open files is below " + std::to_string(files));
  }
  // Writing to a connection the client closed must fail, not end the test process.
  std::signal(SIGPIPE, SIG_IGN);
  auto& I = *impl_;
  // Every request of a group holds a worker until the group is complete.
  I.http.new_task_queue = [size] { return new httplib::ThreadPool(size + 16); };
  I.http.set_keep_alive_max_count(100000);
  I.http.set_tcp_nodelay(true);
  auto handler = [this](const httplib::Request& req, httplib::Response& res) { impl_->Handle(req, res); };
  I.http.Get(".*", handler);
  I.http.Post(".*", handler);
  I.http.Put(".*", handler);
  I.http.Delete(".*", handler);
  I.http.Patch(".*", handler);
  I.port = I.http.bind_to_any_port("127.0.0.1");
  if (I.port <= 0) throw std::runtime_error("gathering server: cannot bind 127.0.0.1");
  I.http.RaiseBacklog();
  I.thread = std::thread([this] { impl_->http.listen_after_bind(); });
  while (!I.http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

GatheringServer::~GatheringServer() {
  impl_->gathering.Stop();
  impl_->http.stop();
  impl_->thread.join();
}

int GatheringServer::Port() const { return impl_->port; }
std::string GatheringServer::Url() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }
const Gathering& GatheringServer::gathering() const { return impl_->gathering; }

size_t GatheringServer::Requests() const {
  std::lock_guard<std::mutex> l(impl_->mu);
  return impl_->requests;
}

size_t GatheringServer::Connections() const {
  std::lock_guard<std::mutex> l(impl_->mu);
  return impl_->connections.size();
}

size_t GatheringServer::OpenClientConnections() const {
  std::set<int> ports;
  {
    std::lock_guard<std::mutex> l(impl_->mu);
    for (const auto& [addr, port] : impl_->connections) {
      if (addr == "127.0.0.1") ports.insert(port);
    }
  }
  return EstablishedTo(impl_->port, ports);
}

std::vector<std::string> CallFromThreads(size_t n, const std::function<std::string(size_t)>& call) {
  std::vector<std::string> out(n);
  std::vector<std::thread> threads;
  threads.reserve(n);
  for (size_t i = 0; i < n; ++i) threads.emplace_back([&, i] { out[i] = call(i); });
  for (auto& t : threads) t.join();
  std::erase(out, std::string());
  return out;
}

}  // namespace testutil
