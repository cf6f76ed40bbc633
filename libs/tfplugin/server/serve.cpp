#include "libs/tfplugin/server/serve.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <absl/synchronization/mutex.h>
#include <grpc/grpc.h>
#include <grpcpp/grpcpp.h>
#include <grpcpp/security/server_credentials.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <tuple>

#include <nlohmann/json.hpp>

#include "libs/tfplugin/proto/grpc_broker.grpc.pb.h"
#include "libs/tfplugin/proto/grpc_controller.grpc.pb.h"
#include "libs/tfplugin/proto/grpc_stdio.grpc.pb.h"
#include "libs/tfplugin/proto/health.grpc.pb.h"
#include "libs/tfplugin/proto/tfplugin6.grpc.pb.h"
#include "libs/tfplugin/server/async_calls.h"
#include "libs/tfplugin/server/call_pool.h"
#include "libs/tfplugin/server/certs.h"
#include "libs/tfplugin/tflog/tflog.h"
#include "libs/tfplugin/tfprotov6/convert.h"
#include "libs/tfplugin/tftypes/protopath.h"

// gRPC's own closure executor: not among its public headers.
namespace grpc_core {
class Executor {
 public:
  static void SetThreadingDefault(bool enable);
};
}  // namespace grpc_core

namespace tfplugin::server {
namespace {

using Clock = std::chrono::steady_clock;

const tflog::Logger& Log() {
  static const tflog::Logger* l = new tflog::Logger(tflog::Logger().Named("server"));
  return *l;
}

void WriteAll(int fd, std::string_view s) {
  while (!s.empty()) {
    ssize_t w = ::write(fd, s.data(), s.size());
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    s.remove_prefix(static_cast<size_t>(w));
  }
}

[[noreturn]] void Exit(int status) {
  std::fflush(nullptr);
  _exit(status);
}

// With two threads on one connection (the polling thread reading, a pool thread finishing its call)
// gRPC hands the connection's reads and writes to its executor threads whenever both want it: a
// thread hop and a wake-up for many calls. The server resolves no names and its reactions are short,
// so that work can run on the thread at hand. After grpc_init, which starts the executor.
void InlineTransportWork() { grpc_core::Executor::SetThreadingDefault(false); }

// gRPC's default poller hands the polling from thread to thread at every wake-up when several poll
// one set; plain poll() lets any poll, and costs no more with our one polling thread and handful of
// descriptors. Before grpc_init, and before other threads read the environment; a value the user set
// stays.
void PickPoller() { ::setenv("GRPC_POLL_STRATEGY", "poll", 0); }

// The packaged abseil is built with its debug checks, so every mutex gRPC takes also updates a
// global lock-order graph under a lock of its own: a few percent of each call. Must run before gRPC
// takes its first mutex.
void SkipMutexDeadlockChecks() { absl::SetMutexDeadlockDetectionMode(absl::OnDeadlockCycle::kIgnore); }

// ---- signals: the handler only writes to a pipe; a thread turns that into a stop request.
int g_signal_pipe[2] = {-1, -1};
void OnSignal(int sig) {
  unsigned char b = static_cast<unsigned char>(sig);
  int saved = errno;
  (void)!::write(g_signal_pipe[1], &b, 1);
  errno = saved;
}

// ---- Terraform's end. Terraform stops the plugin through the controller's Shutdown; killed, it
// cannot, and nothing else would. Its end shows two ways: the plugin gets another parent, and the
// pipes Terraform reads the plugin's stdout and stderr from lose their reader (a pipe's write end
// polls POLLERR then, a unix socket POLLHUP). A wrapper between the two hides the first, so both are
// watched. Not PR_SET_PDEATHSIG: that follows the thread that started the plugin, which may end
// while Terraform runs on.
constexpr int kParentCheckMs = 500;

// Waits until Terraform looks gone; says how it showed.
std::string WaitForTerraformGone(pid_t parent) {
  pollfd fds[2] = {{1, 0, 0}, {2, 0, 0}};
  for (pollfd& p : fds) {
    struct stat st;
    if (::fstat(p.fd, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) p.fd = -1;  // poll skips it
  }
  for (;;) {
    int n = ::poll(fds, 2, kParentCheckMs);
    if (::getppid() != parent) return "the parent process ended";
    if (n <= 0) continue;
    for (pollfd& p : fds) {
      if (p.revents & (POLLERR | POLLHUP))
        return std::string("the reader of ") + (p.fd == 1 ? "stdout" : "stderr") + " is gone";
      if (p.revents & POLLNVAL) p.fd = -1;
    }
  }
}

// ---- the shared state of one running server.
//
// Two stops end the provider's work. StopProvider (Terraform's Ctrl-C) ends every call at once but
// the changes in flight, which keep their contexts for a grace from the stop: Terraform waits for
// them and records what they return, so a change the server has made reaches the state. The end of
// Terraform (SIGTERM, the controller's Shutdown, Terraform gone) ends everything at once.
class Runtime final : public StreamSet {
 public:
  Runtime() {
    std::tie(root_, cancel_root_) = common::Context::WithCancel(common::Context::Background());
    std::tie(stop_, cancel_stop_) = common::Context::WithCancel(root_);
    std::tie(changes_, cancel_changes_) = common::Context::WithCancel(root_);
  }

  const common::Context& root() const { return root_; }
  CallPool& pool() { return *pool_; }
  // Before the first call.
  void Configure(const ServeOptions& opts) {
    change_grace_ = opts.change_grace;
    pool_ = std::make_unique<CallPool>(CallPoolOptions{.reserve = opts.call_reserve, .idle = opts.call_idle});
  }

  // The parent of a call's context: a change started before StopProvider may outlive it by the
  // grace; everything else, and a change started after it, ends with it.
  const common::Context& ParentOf(bool change) const {
    return change && !stopped_.load(std::memory_order_acquire) ? changes_ : stop_;
  }

  // StopProvider: ends every call but the changes in flight now, and these once the grace is over.
  void StopProvider() {
    if (stopped_.exchange(true, std::memory_order_acq_rel)) return;
    const auto grace = change_grace_;
    Log().Debug("stop requested: cancelling the provider calls in flight but the changes, which may go on",
                {{"grace_ms", static_cast<int64_t>(grace.count())}});
    cancel_stop_();
    // The wait ends early with the root, which cancels the changes itself.
    auto wait = [root = root_, cancel = cancel_changes_, grace] {
      if (root.WaitFor(grace)) return;
      Log().Debug("the stop's grace is over: cancelling the changes still in flight");
      cancel();
    };
    try {
      std::thread(wait).detach();
    } catch (const std::system_error&) {
      cancel_changes_();  // no thread to wait with: no grace
    }
  }

  void RequestStop(std::string reason) {
    {
      std::lock_guard<std::mutex> l(mu_);
      if (stop_requested_) return;
      stop_requested_ = true;
      stop_reason_ = std::move(reason);
    }
    cv_.notify_all();
  }
  std::string WaitForStopRequest() {
    std::unique_lock<std::mutex> l(mu_);
    cv_.wait(l, [&] { return stop_requested_; });
    return stop_reason_;
  }

  // Ends the long-lived streams, on the polling thread, and the provider's in-flight work, changes
  // in their grace included.
  void BeginStop(Poller* poller) {
    // Streams that start from here on end at once.
    stopping_.store(true, std::memory_order_release);
    poller->Post([this] {
      std::set<HeldOpen*> open;
      open.swap(streams_);
      for (HeldOpen* s : open) s->End();
    });
    cancel_root_();
  }
  bool stopping() const { return stopping_.load(std::memory_order_acquire); }

  bool Add(HeldOpen* s) override {
    if (stopping()) return false;
    streams_.insert(s);
    return true;
  }
  void Remove(HeldOpen* s) override { streams_.erase(s); }

  // Counts the provider calls in flight, for the wait at shutdown.
  void CallStarted() { active_.fetch_add(1, std::memory_order_relaxed); }
  void CallEnded() {
    if (active_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      std::lock_guard<std::mutex> l(idle_mu_);
      idle_cv_.notify_all();
    }
  }
  // Waits until no provider call runs any more, at most `max`.
  bool WaitIdle(std::chrono::milliseconds max) {
    std::unique_lock<std::mutex> l(idle_mu_);
    return idle_cv_.wait_for(l, max, [&] { return active_.load(std::memory_order_acquire) == 0; });
  }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  bool stop_requested_ = false;
  std::string stop_reason_;
  std::atomic<bool> stopping_{false};
  std::set<HeldOpen*> streams_;  // polling thread only

  std::atomic<int> active_{0};
  std::mutex idle_mu_;
  std::condition_variable idle_cv_;

  common::Context root_ = common::Context::Background();
  std::function<void()> cancel_root_;
  common::Context stop_ = common::Context::Background();
  std::function<void()> cancel_stop_;
  common::Context changes_ = common::Context::Background();
  std::function<void()> cancel_changes_;
  std::atomic<bool> stopped_{false};
  std::chrono::milliseconds change_grace_ = kChangeGrace;
  std::unique_ptr<CallPool> pool_;
};

// A call's own context: the parent's, with the client's deadline when it set one.
std::pair<common::Context, std::function<void()>> CallContext(const grpc::ServerContext& sc,
                                                              const common::Context& parent) {
  auto deadline = sc.deadline();
  if (deadline == std::chrono::system_clock::time_point::max()) return common::Context::WithCancel(parent);
  auto left = deadline - std::chrono::system_clock::now();
  return common::Context::WithTimeout(parent, std::chrono::duration_cast<Clock::duration>(left));
}

// ---- tfplugin6.Provider: every RPC goes to the provider server with a ctx derived from the root.
// Calls that only compute run at once on the polling thread that read them: no thread hop. Calls
// that may wait on a server go to the pool and finish from there.
class ProviderService {
 public:
  using Async = ::tfplugin6::Provider::AsyncService;
  explicit ProviderService(Runtime* rt) : rt_(rt) {}
  grpc::Service* service() { return &service_; }

  // The server listens while the provider is still being built; the handshake line, after which
  // Terraform first calls, is written only once it is set.
  void SetProvider(std::shared_ptr<tfprotov6::ProviderServer> p) {
    owner_ = std::move(p);
    p_.store(owner_.get(), std::memory_order_release);
  }

  template <class Req, class Resp>
  using Method = grpc::Status (tfprotov6::ProviderServer::*)(const common::Context&, const Req&, Resp*);

  // The texts an answer carries to Terraform, made valid UTF-8 whatever produced them: a message
  // quoting a server's answer may hold any bytes, and protobuf refuses to serialise a string that
  // is not UTF-8 (the caller would see an RPC error instead of the message).
  template <class Resp>
  static void RepairTexts(Resp* resp) {
    if constexpr (requires { resp->mutable_diagnostics(); }) tfprotov6::RepairDiagnostics(resp->mutable_diagnostics());
    if constexpr (requires { resp->mutable_error(); }) {
      if constexpr (requires { resp->mutable_error()->mutable_text(); }) {
        if (resp->has_error()) tftypes::RepairUtf8(resp->mutable_error()->mutable_text());
      } else {
        tftypes::RepairUtf8(resp->mutable_error());
      }
    }
  }

  template <class Req, class Resp>
  static grpc::Status Invoke(tfprotov6::ProviderServer* provider, const char* rpc, Method<Req, Resp> method,
                             const common::Context& ctx, const Req& req, Resp* resp) {
    const bool trace = tflog::Enabled(tflog::Level::Trace);
    Clock::time_point start;
    if (trace) {
      start = Clock::now();
      Log().Trace("Received request", {{"tf_rpc", rpc}});
    }
    grpc::Status status;
    try {
      status = (provider->*method)(ctx, req, resp);
    } catch (const std::exception& e) {
      Log().Error("provider call failed", {{"tf_rpc", rpc}, {"error", e.what()}});
      status = grpc::Status(grpc::StatusCode::INTERNAL, std::string(rpc) + " failed: " + e.what());
    } catch (...) {
      Log().Error("provider call failed", {{"tf_rpc", rpc}});
      status = grpc::Status(grpc::StatusCode::INTERNAL, std::string(rpc) + " failed");
    }
    RepairTexts(resp);
    if (trace) {
      auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
      Log().Trace("Served request", {{"tf_rpc", rpc},
                                     {"tf_req_duration_ms", us / 1000.0},
                                     {"grpc_status", static_cast<int>(status.error_code())}});
    }
    return status;
  }

  // The client cannot cancel such a call while it runs (nothing is polled meanwhile), but
  // StopProvider, through the root, and the client's deadline reach it.
  template <class Call, class Req, class Resp>
  void Inline(Call* call, const char* rpc, Method<Req, Resp> method, const common::Context& parent) {
    tfprotov6::ProviderServer* provider = p_.load(std::memory_order_acquire);
    if (provider == nullptr) return call->Finish(NotReady());
    rt_->CallStarted();
    grpc::Status status;
    if (call->context().deadline() == std::chrono::system_clock::time_point::max()) {
      status = Invoke(provider, rpc, method, parent, call->request(), call->response());
    } else {
      auto [ctx, cancel] = CallContext(call->context(), parent);
      status = Invoke(provider, rpc, method, ctx, call->request(), call->response());
      cancel();
    }
    call->Finish(status);
    rt_->CallEnded();
  }

  // A cancelled gRPC call cancels its context. A change (`change`) started before StopProvider
  // goes on after it for the grace.
  template <class Call, class Req, class Resp>
  void Pooled(Call* call, const char* rpc, Method<Req, Resp> method, bool change = false) {
    tfprotov6::ProviderServer* provider = p_.load(std::memory_order_acquire);
    if (provider == nullptr) return call->Finish(NotReady());
    auto [ctx, cancel] = CallContext(call->context(), rt_->ParentOf(change));
    call->OnCancel(cancel);
    rt_->CallStarted();
    Runtime* rt = rt_;
    rt_->pool().Run([rt, provider, rpc, method, call, ctx = std::move(ctx), cancel = std::move(cancel)] {
      grpc::Status status = Invoke(provider, rpc, method, ctx, call->request(), call->response());
      cancel();
      call->Finish(status);  // the call may be gone from here on
      rt->CallEnded();
    });
  }

  // Asks gRPC for the first call of every method.
  void Start(Poller* poller) {
#define ORVALIS_INLINE(Name)                           \
  ServeUnary(poller, &service_, &Async::Request##Name, \
             [this](auto* call) { Inline(call, #Name, &tfprotov6::ProviderServer::Name, rt_->ParentOf(false)); });
#define ORVALIS_POOLED(Name)                           \
  ServeUnary(poller, &service_, &Async::Request##Name, \
             [this](auto* call) { Pooled(call, #Name, &tfprotov6::ProviderServer::Name); });
    // No I/O in either framework or the mux: schemas, validation, state upgrades and plans (no
    // resource's plan customisation calls its API).
    ORVALIS_INLINE(GetMetadata)
    ORVALIS_INLINE(GetProviderSchema)
    ORVALIS_INLINE(ValidateProviderConfig)
    ORVALIS_INLINE(ValidateResourceConfig)
    ORVALIS_INLINE(ValidateDataResourceConfig)
    ORVALIS_INLINE(UpgradeResourceState)
    ORVALIS_INLINE(GetResourceIdentitySchemas)
    ORVALIS_INLINE(UpgradeResourceIdentity)
    ORVALIS_INLINE(PlanResourceChange)
    ORVALIS_INLINE(ValidateEphemeralResourceConfig)
    ORVALIS_INLINE(GetFunctions)
    // These talk to the products' APIs, or may.
    ORVALIS_POOLED(ConfigureProvider)
    ORVALIS_POOLED(ReadResource)
    ServeUnary(poller, &service_, &Async::RequestApplyResourceChange, [this](auto* call) {
      Pooled(call, "ApplyResourceChange", &tfprotov6::ProviderServer::ApplyResourceChange, true);
    });
    ORVALIS_POOLED(ImportResourceState)
    ORVALIS_POOLED(MoveResourceState)
    ORVALIS_POOLED(ReadDataSource)
    ORVALIS_POOLED(OpenEphemeralResource)
    ORVALIS_POOLED(RenewEphemeralResource)
    ORVALIS_POOLED(CloseEphemeralResource)
    ORVALIS_POOLED(CallFunction)
#undef ORVALIS_POOLED
#undef ORVALIS_INLINE
    // Cancels the calls' contexts (now and later, the changes' after the grace) before the provider
    // hears of it.
    ServeUnary(poller, &service_, &Async::RequestStopProvider, [this](auto* call) {
      rt_->StopProvider();
      Inline(call, "StopProvider", &tfprotov6::ProviderServer::StopProvider, common::Context::Background());
    });
  }

 private:
  static grpc::Status NotReady() { return grpc::Status(grpc::StatusCode::UNAVAILABLE, "the provider is not ready"); }

  Runtime* rt_;
  Async service_;
  std::shared_ptr<tfprotov6::ProviderServer> owner_;
  std::atomic<tfprotov6::ProviderServer*> p_{nullptr};
};

// The plugin's own services: health, the controller's Shutdown, stdio and the broker.
class PluginServices {
 public:
  explicit PluginServices(Runtime* rt) : rt_(rt) {}
  std::vector<grpc::Service*> services() { return {&health_, &controller_, &stdio_, &broker_}; }

  void Start(Poller* poller) {
    using Health = ::grpc::health::v1::Health::AsyncService;
    using Response = ::grpc::health::v1::HealthCheckResponse;
    ServeUnary(poller, &health_, &Health::RequestCheck, [this](auto* call) {
      if (!Known(call->request().service())) {
        return call->Finish(grpc::Status(grpc::StatusCode::NOT_FOUND, "unknown service"));
      }
      call->response()->set_status(rt_->stopping() ? Response::NOT_SERVING : Response::SERVING);
      call->Finish(grpc::Status::OK);
    });
    ServeWriterStream(poller, rt_, &health_, &Health::RequestWatch,
                      std::function<std::optional<Response>(const ::grpc::health::v1::HealthCheckRequest&)>(
                          [](const ::grpc::health::v1::HealthCheckRequest& req) {
                            Response resp;
                            resp.set_status(Known(req.service()) ? Response::SERVING : Response::SERVICE_UNKNOWN);
                            return std::optional<Response>(std::move(resp));
                          }));
    // Only signals the main thread: stopping the server from here would wait on itself.
    ServeUnary(poller, &controller_, &::plugin::GRPCController::AsyncService::RequestShutdown, [this](auto* call) {
      rt_->RequestStop("shutdown requested by the client");
      call->Finish(grpc::Status::OK);
    });
    // The provider writes nothing to stdout or stderr that Terraform must relay, so the stream
    // carries no data; it stays open so that the client sees a healthy service.
    ServeWriterStream(poller, rt_, &stdio_, &::plugin::GRPCStdio::AsyncService::RequestStreamStdio,
                      std::function<std::optional<::plugin::StdioData>(const ::google::protobuf::Empty&)>());
    // The provider never offers or dials brokered connections; the stream is read until it ends.
    ServeReaderStream(poller, rt_, &broker_, &::plugin::GRPCBroker::AsyncService::RequestStartStream,
                      std::function<void(const ::plugin::ConnInfo&)>([](const ::plugin::ConnInfo& info) {
                        Log().Debug("ignoring broker message", {{"service_id", info.service_id()}});
                      }));
  }

 private:
  static bool Known(const std::string& s) { return s.empty() || s == "plugin"; }

  Runtime* rt_;
  ::grpc::health::v1::Health::AsyncService health_;
  ::plugin::GRPCController::AsyncService controller_;
  ::plugin::GRPCStdio::AsyncService stdio_;
  ::plugin::GRPCBroker::AsyncService broker_;
};

struct Services {
  explicit Services(Runtime* rt) : provider(rt), plugin(rt) {}
  ProviderService provider;
  PluginServices plugin;
};

// A started server and the one thread that polls its calls.
struct Built {
  std::unique_ptr<Services> services;
  std::unique_ptr<Poller> poller;
  std::unique_ptr<grpc::Server> server;
  // Hands gRPC the connections our own listening socket accepts.
  std::unique_ptr<grpc::experimental::ExternalConnectionAcceptor> acceptor;

  Built() = default;
  Built(Built&&) = default;
  Built& operator=(Built&& o) {
    Stop();
    services = std::move(o.services);
    poller = std::move(o.poller);
    server = std::move(o.server);
    acceptor = std::move(o.acceptor);
    return *this;
  }
  ~Built() { Stop(); }
  // Asks for the first calls and starts polling. Until then a client's calls wait in gRPC; the
  // handshake line, which names the server, goes out first.
  void Run() {
    services->provider.Start(poller.get());
    services->plugin.Start(poller.get());
    poller->Start();
  }
  // The server goes first: the queue must outlive it, and the services both.
  void Stop() {
    if (server) server->Shutdown(std::chrono::system_clock::now());
    if (poller) poller->Close();
    server.reset();
    acceptor.reset();
    poller.reset();
    services.reset();
  }
};

Built Build(const std::shared_ptr<grpc::ServerCredentials>& creds, Runtime* rt) {
  Built b;
  b.services = std::make_unique<Services>(rt);
  grpc::ServerBuilder builder;
  b.acceptor = builder.experimental().AddExternalConnectionAcceptor(
      grpc::ServerBuilder::experimental_type::ExternalConnectionType::FROM_FD, creds);
  builder.SetMaxReceiveMessageSize(kMaxMessageBytes);
  builder.SetMaxSendMessageSize(kMaxMessageBytes);
  builder.RegisterService(b.services->provider.service());
  for (grpc::Service* s : b.services->plugin.services()) builder.RegisterService(s);
  // Async services only: gRPC starts no threads of its own to run calls; ours polls this queue.
  b.poller = std::make_unique<Poller>(builder.AddCompletionQueue());
  b.server = builder.BuildAndStart();
  if (!b.server) {
    b.acceptor.reset();
    b.poller.reset();
  }
  return b;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

// A fresh directory for the socket, so that nothing else can sit at its path.
struct SocketDir {
  std::string dir;
  std::string path;
  ~SocketDir() { Remove(); }
  void Remove() {
    if (!path.empty()) ::unlink(path.c_str());
    if (!dir.empty()) ::rmdir(dir.c_str());
    path.clear();
    dir.clear();
  }
};

common::Status MakeSocketDir(SocketDir* out) {
  std::string base = Env("PLUGIN_UNIX_SOCKET_DIR");
  if (base.empty()) base = Env("TMPDIR");
  if (base.empty()) base = "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string tmpl = base + "/plugin-XXXXXX";
  // sun_path holds 108 bytes including the terminating NUL.
  if (tmpl.size() + std::strlen("/plugin.sock") > 107) {
    return common::Error("socket directory " + base + " is too long for a unix socket path");
  }
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (::mkdtemp(buf.data()) == nullptr) {
    return common::Error("create socket directory in " + base + ": " + std::strerror(errno));
  }
  out->dir = buf.data();
  out->path = out->dir + "/plugin.sock";
  return common::Status::Ok();
}

// A socket of our own, listening before gRPC has started: the handshake line can name it while
// gRPC still reads the key, and a client's connection waits in its backlog until gRPC takes it.
struct Socket {
  int fd = -1;
  Socket() = default;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() {
    if (fd >= 0) ::close(fd);
  }
};

bool ListenUnix(const std::string& path, Socket* s) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  if (path.size() >= sizeof a.sun_path) return false;
  std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, SOMAXCONN) != 0) {
    ::close(fd);
    return false;
  }
  s->fd = fd;
  return true;
}

// On 127.0.0.1:`port` (0: any free one); the port it listens on, or 0.
int ListenTcp(int port, Socket* s) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);  // as gRPC's own listeners
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    ::close(fd);
    return 0;
  }
  s->fd = fd;
  return ntohs(a.sin_port);
}

// Hands each connection the socket accepts to gRPC, until the socket is shut down.
void AcceptInto(int fd, grpc::experimental::ExternalConnectionAcceptor* acceptor) {
  for (;;) {
    int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (c < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        continue;
      }
      return;  // shut down
    }
    grpc::experimental::ExternalConnectionAcceptor::NewConnectionParameters p;
    p.listener_fd = fd;
    p.fd = c;
    acceptor->HandleNewConnection(&p);
  }
}

// Every call in flight holds its own connections (each about three descriptors with libcurl's
// wake-up pair): a few hundred calls pass the usual soft limit of 1024 long before the hard one.
void RaiseOpenFileLimit() {
  rlimit lim{};
  if (::getrlimit(RLIMIT_NOFILE, &lim) != 0 || lim.rlim_cur >= lim.rlim_max) return;
  const rlim_t was = lim.rlim_cur;
  // Without a hard limit the kernel's own ceiling (fs.nr_open, 2^20 unless changed) is the most it takes.
  for (rlim_t want : {lim.rlim_max, std::min<rlim_t>(lim.rlim_max, rlim_t{1} << 20)}) {
    lim.rlim_cur = want;
    if (::setrlimit(RLIMIT_NOFILE, &lim) == 0) return;
  }
  Log().Debug("cannot raise the open file limit",
              {{"soft", static_cast<int64_t>(was)}, {"error", std::strerror(errno)}});
}

void InstallSignals(bool debug) {
  if (::pipe2(g_signal_pipe, O_CLOEXEC) != 0) return;
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  if (debug) sigaction(SIGINT, &sa, nullptr);
}

// A listening socket and, once started, the gRPC server that takes its connections.
struct Listening {
  Runtime rt;
  Built built;
  SocketDir sock;
  Socket socket;
  std::string network, address;
  std::string cert_der;  // empty without TLS

  // Ends the accepting; gRPC's server is stopped by its owner.
  void StopAccepting() {
    if (socket.fd >= 0) ::shutdown(socket.fd, SHUT_RDWR);
  }
};

// Listens on a unix socket in a fresh directory, else on a tcp port of 127.0.0.1 (within
// PLUGIN_MIN_PORT..PLUGIN_MAX_PORT when both are set).
common::Status Bind(bool debug, Listening* l) {
  if (auto st = MakeSocketDir(&l->sock); st) {
    if (ListenUnix(l->sock.path, &l->socket)) {
      l->network = "unix";
      l->address = l->sock.path;
      return common::Status::Ok();
    }
    Log().Warn("cannot listen on a unix socket, falling back to tcp",
               {{"path", l->sock.path}, {"error", std::strerror(errno)}});
    l->sock.Remove();
  } else {
    Log().Warn("cannot listen on a unix socket, falling back to tcp", {{"error", st.error().message()}});
  }
  if (debug) return common::Error("cannot listen on a unix socket for managed-debug mode");
  int min_port = std::atoi(Env("PLUGIN_MIN_PORT").c_str());
  int max_port = std::atoi(Env("PLUGIN_MAX_PORT").c_str());
  int port = 0;
  if (min_port <= 0 || max_port <= 0) {
    port = ListenTcp(0, &l->socket);
  } else {
    if (min_port > max_port) return common::Error("PLUGIN_MIN_PORT is above PLUGIN_MAX_PORT");
    for (int p = min_port; p <= max_port && port == 0; ++p) port = ListenTcp(p, &l->socket);
  }
  if (port == 0) return common::Error("cannot listen on a unix socket or a tcp port on 127.0.0.1");
  l->network = "tcp";
  l->address = "127.0.0.1:" + std::to_string(port);
  return common::Status::Ok();
}

// Starts gRPC's server on the bound socket, TLS with `cert` when it is given, trusting
// `client_cert` alone; connections are handed to it from then on.
common::Status Start(const std::string& client_cert, const Certificate* cert, Listening* l) {
  std::shared_ptr<grpc::ServerCredentials> creds = grpc::InsecureServerCredentials();
  if (cert != nullptr) {
    grpc::SslServerCredentialsOptions ssl(GRPC_SSL_REQUEST_AND_REQUIRE_CLIENT_CERTIFICATE_AND_VERIFY);
    ssl.pem_root_certs = client_cert;
    ssl.pem_key_cert_pairs.push_back({cert->key_pem, cert->cert_pem});
    creds = grpc::SslServerCredentials(ssl);
  }
  l->built = Build(creds, &l->rt);
  if (!l->built.server) return common::Error("cannot start the gRPC server");
  std::thread(AcceptInto, l->socket.fd, l->built.acceptor.get()).detach();
  return common::Status::Ok();
}

// Start-up work done on another thread while the provider server is built.
struct Prepared {
  std::once_flag once;
  std::thread worker;
  std::promise<void> initialised;  // gRPC's
  // Set when the socket the handshake line names listens (or could not), and when the gRPC server
  // behind it has started; not the worker's exit, where gRPC's and OpenSSL's thread-local clean-up
  // runs.
  std::promise<void> bound, done;
  std::shared_future<void> bound_seen = bound.get_future().share();
  std::shared_future<void> done_seen = done.get_future().share();
  std::string prepared_for;  // the PLUGIN_CLIENT_CERT the certificate was made for
  common::Status client_cert_check;
  common::Result<Certificate> cert = common::Error("not generated");
  common::Status bind_status = common::Error("not started");
  common::Status start_status = common::Error("not started");
  std::unique_ptr<Listening> listening;
};
Prepared& Preparation() {
  static Prepared* p = new Prepared();
  return *p;
}
}  // namespace

void PrepareStartup(bool debug) {
  SkipMutexDeadlockChecks();
  tflog::RouteGrpcLogs();
  Prepared& p = Preparation();
  std::call_once(p.once, [&p, debug] {
    PickPoller();
    std::string client_cert = Env("PLUGIN_CLIENT_CERT");
    if (debug || client_cert.empty() || Env(kMagicCookieKey) != kMagicCookieValue) {
      p.worker = std::thread([&p] {
        grpc_init();
        InlineTransportWork();
        p.bound.set_value();
        p.done.set_value();
      });
      return;
    }
    // The longest path to the handshake line is OpenSSL's first use (~3 ms here): reading
    // PLUGIN_CLIENT_CERT and making the key. The worker walks it while this thread initialises
    // gRPC and then builds the providers; the line can go out once the worker's socket listens,
    // while gRPC reads the key again and starts behind it. Each OpenSSL first use stays on that
    // one thread: OpenSSL 3.0 building its tables on two threads at once can fail ("conflicting
    // names").
    p.worker = std::thread([&p, client_cert, initialised = p.initialised.get_future()] {
      p.client_cert_check = CheckPemCertificates(client_cert);
      if (p.client_cert_check.ok()) p.cert = GenerateCertificate();
      Listening* l = nullptr;  // Serve takes it over once bound
      if (p.client_cert_check.ok() && p.cert) {
        p.listening = std::make_unique<Listening>();
        l = p.listening.get();
        p.bind_status = Bind(false, l);
        l->cert_der = p.cert->cert_der;
      }
      p.prepared_for = client_cert;
      bool start = l != nullptr && p.bind_status.ok();
      p.bound.set_value();
      initialised.wait();
      if (start) p.start_status = Start(client_cert, &*p.cert, l);
      p.done.set_value();
    });
    grpc_init();
    InlineTransportWork();  // joins gRPC's executor threads (~0.3 ms) while the key is made
    p.initialised.set_value();
  });
}

int ChooseProtocolVersion(const char* offered) {
  if (offered == nullptr) return kProtocolVersion;
  std::string_view s(offered);
  while (!s.empty()) {
    size_t comma = s.find(',');
    std::string_view part = s.substr(0, comma);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (part == "6") return kProtocolVersion;
    if (comma == std::string_view::npos) break;
    s.remove_prefix(comma + 1);
  }
  return 0;
}

std::string HandshakeLine(std::string_view network, std::string_view address, std::string_view cert_der) {
  std::string line = std::to_string(kCoreProtocolVersion) + "|" + std::to_string(kProtocolVersion) + "|";
  line += network;
  line += '|';
  line += address;
  line += "|grpc|";
  if (!cert_der.empty()) line += Base64NoPad(cert_der);
  return line;
}

std::string ReattachConfig(std::string_view registry_address, long pid, std::string_view network,
                           std::string_view address) {
  nlohmann::ordered_json provider;
  provider["Protocol"] = "grpc";
  provider["ProtocolVersion"] = kProtocolVersion;
  provider["Pid"] = pid;
  provider["Test"] = true;
  provider["Addr"] = {{"Network", std::string(network)}, {"String", std::string(address)}};
  nlohmann::ordered_json all;
  all[std::string(registry_address)] = provider;
  return all.dump();
}

common::Status Serve(const std::string& registry_address, tfprotov6::ProviderServerFactory factory, ServeOptions opts) {
  SkipMutexDeadlockChecks();
  tflog::RouteGrpcLogs();
  const pid_t parent = ::getppid();  // Terraform, which waits for the handshake line
  if (!opts.debug) {
    // Terraform stops work with StopProvider when the user presses Ctrl-C.
    ::signal(SIGINT, SIG_IGN);
    if (Env(kMagicCookieKey) != kMagicCookieValue) {
      WriteAll(2,
               "This binary is a plugin. These are not meant to be executed directly.\n"
               "Please execute the program that consumes these plugins, which will\n"
               "load any plugins automatically\n");
      Exit(1);
    }
    const char* offered = std::getenv("PLUGIN_PROTOCOL_VERSIONS");
    if (ChooseProtocolVersion(offered) != kProtocolVersion) {
      std::string msg =
          "This provider speaks plugin protocol version 6, which the client does not offer "
          "(PLUGIN_PROTOCOL_VERSIONS=" +
          std::string(offered ? offered : "") + "). Use a Terraform version that supports protocol 6.\n";
      WriteAll(2, msg);
      Exit(1);
    }
  }
  ::signal(SIGPIPE, SIG_IGN);
  RaiseOpenFileLimit();
  InstallSignals(opts.debug);
  PrepareStartup(opts.debug);  // a no-op when main started it already

  if (!factory) return common::Error("no provider server factory");
  std::shared_ptr<tfprotov6::ProviderServer> provider = factory();
  if (!provider) return common::Error("the provider server factory returned no server");

  std::string client_cert = opts.debug ? "" : Env("PLUGIN_CLIENT_CERT");
  Prepared& prep = Preparation();
  prep.bound_seen.wait();
  std::unique_ptr<Listening> l;
  // What the worker prepared serves unless it was prepared for other settings.
  const bool prepared = !opts.debug && !client_cert.empty() && prep.prepared_for == client_cert;
  if (prepared) {
    if (!prep.client_cert_check.ok()) return common::Wrap("PLUGIN_CLIENT_CERT", prep.client_cert_check.error());
    if (!prep.cert) return common::Wrap("generate the server certificate", prep.cert.error());
    if (!prep.bind_status) return prep.bind_status;
    l = std::move(prep.listening);
  } else {
    prep.done_seen.wait();
    if (prep.listening) {
      prep.listening->StopAccepting();
      prep.listening.reset();
    }
    if (!client_cert.empty()) {
      if (auto bad = CheckPemCertificates(client_cert); !bad) return common::Wrap("PLUGIN_CLIENT_CERT", bad.error());
      prep.cert = GenerateCertificate();
      if (!prep.cert) return common::Wrap("generate the server certificate", prep.cert.error());
    }
    l = std::make_unique<Listening>();
    if (auto st = Bind(opts.debug, l.get()); !st) return st;
    if (!client_cert.empty()) l->cert_der = prep.cert->cert_der;
    if (auto st = Start(client_cert, client_cert.empty() ? nullptr : &*prep.cert, l.get()); !st) return st;
  }
  Runtime& rt = l->rt;
  rt.Configure(opts);
  const std::string& network = l->network;
  const std::string& address = l->address;
  const std::string& cert_der = l->cert_der;

  // The socket listens; a client that connects now waits for gRPC to take the connection.
  if (opts.debug) {
    std::string reattach = ReattachConfig(registry_address, static_cast<long>(::getpid()), network, address);
    WriteAll(1,
             "Provider started. To attach Terraform CLI, set the TF_REATTACH_PROVIDERS environment variable "
             "with the following:\n\n\tTF_REATTACH_PROVIDERS='" +
                 reattach +
                 "'\n\n"
                 "Stop the provider with Ctrl-C or SIGTERM.\n");
  } else {
    WriteAll(1, HandshakeLine(network, address, cert_der) + "\n");
  }
  if (prepared) {
    prep.done_seen.wait();
    if (!prep.start_status) return prep.start_status;
  }
  prep.worker.detach();
  l->built.services->provider.SetProvider(provider);

  l->built.Run();
  // After the line: a signal that comes first waits in the pipe.
  std::thread signals([&rt] {
    unsigned char b = 0;
    for (;;) {
      ssize_t n = ::read(g_signal_pipe[0], &b, 1);
      if (n == 1) {
        rt.RequestStop(std::string("signal ") + std::to_string(b));
        return;
      }
      if (n < 0 && errno == EINTR) continue;
      return;
    }
  });
  signals.detach();
  // A debugged provider serves until it is told to stop, whatever becomes of the process that started it.
  if (!opts.debug) std::thread([&rt, parent] { rt.RequestStop(WaitForTerraformGone(parent)); }).detach();
  Log().Debug(
      "plugin server started",
      {{"network", network}, {"address", address}, {"tls", !cert_der.empty()}, {"protocol_version", kProtocolVersion}});

  std::string reason = rt.WaitForStopRequest();
  Log().Debug("plugin server stopping", {{"reason", reason}});
  rt.BeginStop(l->built.poller.get());
  // Calls in flight have seen their ctx cancelled; give them a moment to answer. Then stop hard:
  // a graceful gRPC shutdown also waits for every client to hang up, which clients need not do.
  if (!rt.WaitIdle(std::chrono::milliseconds(1200))) Log().Warn("provider calls still running at shutdown");
  l->StopAccepting();
  l->built.server->Shutdown(std::chrono::system_clock::now() + std::chrono::milliseconds(50));
  l->sock.Remove();
  Exit(0);
}

}  // namespace tfplugin::server
