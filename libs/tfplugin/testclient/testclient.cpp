/*
 * Runs a provider binary as a child process and talks to it over gRPC. Start chains Spawn,
 * ReadHandshake and Connect: Spawn builds the environment and launches the child, ReadHandshake
 * parses its first stdout line, and Connect dials the address found there, so the order has to
 * hold. A reader thread gathers both output pipes into stdout_ and stderr_ under mu_ and signals
 * cv_, which the handshake, exit and text waits rely on. The exit status is stored when the child
 * is reaped, and from then on no signal goes to its pid.
 */
#include "libs/tfplugin/testclient/testclient.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

#include "libs/common/strings.h"
#include "libs/tfplugin/server/certs.h"
#include "libs/tfplugin/server/serve.h"

extern char** environ;

namespace tfplugin::testclient {
namespace {

using Clock = std::chrono::steady_clock;

// Accepts a decimal number only when it fills the whole string: "6" gives 6, "6x" fails at the x.
// The empty string needs its own check, since strtol would leave end on the terminator and yield
// 0.
bool ParseInt(const std::string& s, int* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0') return false;
  *out = static_cast<int>(v);
  return true;
}

// Codes without a case print as a number, so PERMISSION_DENIED becomes "status 7".
std::string CodeName(grpc::StatusCode c) {
  switch (c) {
    case grpc::StatusCode::OK:
      return "OK";
    case grpc::StatusCode::CANCELLED:
      return "CANCELLED";
    case grpc::StatusCode::UNKNOWN:
      return "UNKNOWN";
    case grpc::StatusCode::INVALID_ARGUMENT:
      return "INVALID_ARGUMENT";
    case grpc::StatusCode::DEADLINE_EXCEEDED:
      return "DEADLINE_EXCEEDED";
    case grpc::StatusCode::NOT_FOUND:
      return "NOT_FOUND";
    case grpc::StatusCode::UNIMPLEMENTED:
      return "UNIMPLEMENTED";
    case grpc::StatusCode::INTERNAL:
      return "INTERNAL";
    case grpc::StatusCode::UNAVAILABLE:
      return "UNAVAILABLE";
    default:
      return "status " + std::to_string(static_cast<int>(c));
  }
}

}  // namespace

// Four fields are required, the protocol and the certificate are optional:
// "1|6|unix|/tmp/a/s|grpc" gives versions 1 and 6, that socket path and an empty cert_der.
// Trailing line ends are cut first, or they would stick to the last field.
common::Result<Handshake> ParseHandshake(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  auto parts = common::Split(line, '|');
  if (parts.size() < 4) return common::Error("unrecognized handshake line: \"" + std::string(line) + "\"");
  Handshake h;
  h.line = std::string(line);
  if (!ParseInt(parts[0], &h.core_version) || !ParseInt(parts[1], &h.protocol_version)) {
    return common::Error("handshake line has no protocol versions: \"" + std::string(line) + "\"");
  }
  h.network = parts[2];
  h.address = parts[3];
  h.protocol = parts.size() > 4 ? parts[4] : "netrpc";
  // An empty field means no certificate and makes Dial use plaintext. One that cannot be decoded
  // is an error, so that it does not turn into plaintext silently.
  if (parts.size() > 5 && !parts[5].empty()) {
    auto der = server::Base64Decode(parts[5]);
    if (!der) return common::Wrap("handshake certificate", der.error());
    h.cert_der = *der;
  }
  return h;
}

// Failure is reported as an empty cert_pem, which Spawn checks for.
ClientCertificate NewClientCertificate() {
  auto cert = server::GenerateCertificate();
  if (!cert) return {};
  return ClientCertificate{cert->cert_pem, cert->key_pem};
}

common::Error ProviderProcess::StatusError(const grpc::Status& st) {
  return common::Error(CodeName(st.error_code()) + ": " + st.error_message());
}

// Success means only that the process was launched. A child that refuses to run shows up later,
// through ReadHandshake or WaitExit.
common::Result<std::unique_ptr<ProviderProcess>> ProviderProcess::Spawn(StartOptions opts) {
  std::unique_ptr<ProviderProcess> p(new ProviderProcess());
  if (opts.binary.empty()) {
    const char* b = std::getenv("ORVALIS_PROVIDER_BINARY");
    if (b == nullptr || *b == '\0') return common::Error("ORVALIS_PROVIDER_BINARY is not set");
    opts.binary = b;
  }
  p->opts_ = opts;

  // A map keeps one value per name, so the later assignments and erasures replace what was
  // inherited. Splitting at the first '=' keeps the others in the value: "A=b=c" sets A to "b=c".
  std::map<std::string, std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view kv(*e);
    size_t eq = kv.find('=');
    if (eq == std::string_view::npos) continue;
    env[std::string(kv.substr(0, eq))] = std::string(kv.substr(eq + 1));
  }
  // Whatever the calling shell has set here must not alter the child's logging or mode. opts.env
  // is applied further down and can put these back.
  env.erase("TF_LOG");
  env.erase("TF_LOG_PROVIDER");
  env.erase("TF_REATTACH_PROVIDERS");
  env[server::kMagicCookieKey] = opts.magic_cookie.value_or(server::kMagicCookieValue);
  env["PLUGIN_PROTOCOL_VERSIONS"] = opts.protocol_versions;
  env["PLUGIN_MIN_PORT"] = "10000";
  env["PLUGIN_MAX_PORT"] = "25000";
  if (opts.auto_mtls) {
    p->client_cert_ = opts.client_certificate ? *opts.client_certificate : NewClientCertificate();
    if (p->client_cert_.cert_pem.empty()) return common::Error("generate the client certificate");
    env["PLUGIN_CLIENT_CERT"] = p->client_cert_.cert_pem;
  } else {
    // Connect presents no certificate in this mode, so an inherited one must not reach the child.
    env.erase("PLUGIN_CLIENT_CERT");
  }
  // Applied last so that the caller's entries win over the plugin variables, the cookie included.
  for (const auto& [k, v] : opts.env) {
    if (v) {
      env[k] = *v;
    } else {
      env.erase(k);
    }
  }
  std::vector<std::string> env_strings;
  for (const auto& [k, v] : env) env_strings.push_back(k + "=" + v);
  // The pointers refer into env_strings, so that vector must be complete before they are taken and
  // must live until posix_spawn returns. The same goes for args and argv.
  std::vector<char*> envp;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);

  // The launcher's words come first, then the binary and its arguments. args[0] is therefore the
  // launcher's program, or the binary itself when there is no launcher.
  std::vector<std::string> args = opts.launcher;
  args.push_back(opts.binary);
  args.insert(args.end(), opts.args.begin(), opts.args.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int out[2], err[2];
  // Close-on-exec keeps the original pipe ends out of this child and of others. The dup2 copies on
  // 1 and 2 lose the flag and stay open, which leaves them as the child's only ends.
  if (::pipe2(out, O_CLOEXEC) != 0) return common::Error(std::string("pipe: ") + std::strerror(errno));
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return common::Error(std::string("pipe: ") + std::strerror(errno));
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_adddup2(&fa, err[1], 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // Blocked and ignored signals survive exec. Resetting them lets SIGINT, SIGTERM and SIGPIPE act
  // on the child normally even when the caller ignores them.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, args[0].c_str(), &fa, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  ::close(out[1]);
  ::close(err[1]);
  // The parent's write ends are closed by now in either case; held open, they would keep
  // ReadOutput from ever seeing end of file. posix_spawn returns the error number itself, hence
  // strerror(rc).
  if (rc != 0) {
    ::close(out[0]);
    ::close(err[0]);
    return common::Error("start " + args[0] + ": " + std::strerror(rc));
  }
  p->pid_ = pid;
  // The thread takes over both read ends and closes them. It holds a raw pointer, which stays good
  // because the object lives on the heap and its destructor joins the thread.
  p->reader_ = std::thread([raw = p.get(), o = out[0], e = err[0]] { raw->ReadOutput(o, e); });
  return p;
}

// Both pipes are polled together, so a child that fills one of them is not stuck while the other
// is being read.
void ProviderProcess::ReadOutput(int out_fd, int err_fd) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  int open = 2;
  char buf[8192];
  while (open > 0) {
    int n = ::poll(fds, 2, -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // A closed pipe has fd -1, which poll ignores. Any event leads to a read, a hangup too: the
      // remaining data comes first, then 0 for end of file.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t r = ::read(fds[i].fd, buf, sizeof buf);
      if (r < 0 && errno == EINTR) continue;
      std::lock_guard<std::mutex> l(mu_);
      if (r <= 0) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
        if (i == 0) stdout_closed_ = true;
      } else {
        (i == 0 ? stdout_ : stderr_).append(buf, static_cast<size_t>(r));
      }
      cv_.notify_all();
    }
  }
  // Also reached when poll fails, so that waiters are released instead of running into their
  // timeouts.
  std::lock_guard<std::mutex> l(mu_);
  stdout_closed_ = true;
  output_done_ = true;
  cv_.notify_all();
}

common::Result<Handshake> ProviderProcess::ReadHandshake(std::chrono::milliseconds timeout) {
  std::string line;
  {
    std::unique_lock<std::mutex> l(mu_);
    // A true result without a newline means that stdout closed; false means that the time ran out.
    bool got = cv_.wait_for(l, timeout, [&] { return stdout_.find('\n') != std::string::npos || stdout_closed_; });
    size_t nl = stdout_.find('\n');
    if (nl == std::string::npos) {
      std::string why = got ? "the plugin closed stdout without a handshake line" : "no handshake line in time";
      // WaitExit and Stderr lock mu_ themselves, so holding it here would deadlock.
      l.unlock();
      // After a closed stdout the exit is probably near and worth 2 s; after a timeout a single
      // look is enough.
      auto code = WaitExit(std::chrono::milliseconds(got ? 2000 : 0));
      if (code) why += " (exit status " + std::to_string(*code) + ")";
      return common::Error(why + "; stderr: " + Stderr());
    }
    line = stdout_.substr(0, nl);
  }
  auto h = ParseHandshake(line);
  if (!h) return h.error();
  handshake_ = *h;
  return h;
}

// The channel connects at its first call, so a wrong address or a refused certificate appears
// there and not here.
std::shared_ptr<grpc::Channel> ProviderProcess::Dial(const ClientCertificate* client_cert) const {
  grpc::ChannelArguments args;
  args.SetMaxReceiveMessageSize(server::kMaxMessageBytes);
  args.SetMaxSendMessageSize(server::kMaxMessageBytes);
  // Each dial gets its own connection, so that tests with different certificates do not share one.
  args.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
  std::string target = handshake_.network == "unix" ? "unix:" + handshake_.address : handshake_.address;
  std::shared_ptr<grpc::ChannelCredentials> creds;
  if (handshake_.cert_der.empty()) {
    creds = grpc::InsecureChannelCredentials();
  } else {
    grpc::SslCredentialsOptions ssl;
    auto pem = server::DerToPem(handshake_.cert_der);
    ssl.pem_root_certs = pem ? *pem : "";
    if (client_cert != nullptr) {
      ssl.pem_cert_chain = client_cert->cert_pem;
      ssl.pem_private_key = client_cert->key_pem;
    }
    creds = grpc::SslCredentials(ssl);
    // The target is a socket path or an address, so the certificate's name is checked against
    // "localhost" instead.
    args.SetSslTargetNameOverride("localhost");
  }
  return grpc::CreateCustomChannel(target, creds, args);
}

common::Status ProviderProcess::Connect(std::chrono::milliseconds timeout) {
  channel_ = Dial(opts_.auto_mtls ? &client_cert_ : nullptr);
  provider_ = tfplugin6::Provider::NewStub(channel_);
  controller_ = plugin::GRPCController::NewStub(channel_);
  health_ = grpc::health::v1::Health::NewStub(channel_);
  stdio_ = plugin::GRPCStdio::NewStub(channel_);
  broker_ = plugin::GRPCBroker::NewStub(channel_);
  if (auto st = CheckHealth("plugin", timeout); !st) return st;
  if (opts_.open_streams) {
    // The context sits on the heap so that the thread's pointer survives growth of stream_ctxs_
    // and CloseStreams can cancel it.
    auto sctx = std::make_unique<grpc::ClientContext>();
    auto* sc = sctx.get();
    stream_ctxs_.push_back(std::move(sctx));
    stream_threads_.emplace_back([this, sc] {
      google::protobuf::Empty req;
      auto reader = stdio_->StreamStdio(sc, req);
      plugin::StdioData data;
      while (reader->Read(&data)) {
      }
      (void)reader->Finish();
    });
    auto bctx = std::make_unique<grpc::ClientContext>();
    auto* bc = bctx.get();
    stream_ctxs_.push_back(std::move(bctx));
    stream_threads_.emplace_back([this, bc] {
      auto stream = broker_->StartStream(bc);
      plugin::ConnInfo info;
      while (stream->Read(&info)) {
      }
      (void)stream->Finish();
    });
  }
  return common::Status::Ok();
}

// The timeout applies to the handshake and to the health check separately, so 15 s can add up to
// 30 s. On failure the returning function destroys the process object, which kills the child.
common::Result<std::unique_ptr<ProviderProcess>> ProviderProcess::Start(StartOptions opts) {
  auto timeout = opts.startup_timeout;
  auto p = Spawn(std::move(opts));
  if (!p) return p.error();
  auto& proc = *p;
  if (auto h = proc->ReadHandshake(timeout); !h) return h.error();
  if (auto st = proc->Connect(timeout); !st) {
    return common::Error("connect to the plugin: " + st.error().message() + "; stderr: " + proc->Stderr());
  }
  return std::move(proc);
}

common::Result<tfplugin6::GetProviderSchema::Response> ProviderProcess::GetProviderSchema() const {
  return Invoke(&tfplugin6::Provider::Stub::GetProviderSchema, tfplugin6::GetProviderSchema::Request());
}

common::Result<tfplugin6::GetMetadata::Response> ProviderProcess::GetMetadata() const {
  return Invoke(&tfplugin6::Provider::Stub::GetMetadata, tfplugin6::GetMetadata::Request());
}

common::Status ProviderProcess::CheckHealth(const std::string& service, std::chrono::milliseconds timeout) const {
  if (!health_) return common::Error("not connected");
  grpc::ClientContext ctx;
  ctx.set_deadline(std::chrono::system_clock::now() + timeout);
  grpc::health::v1::HealthCheckRequest req;
  req.set_service(service);
  grpc::health::v1::HealthCheckResponse resp;
  grpc::Status st = health_->Check(&ctx, req, &resp);
  if (!st.ok()) return StatusError(st);
  if (resp.status() != grpc::health::v1::HealthCheckResponse::SERVING) {
    return common::Error("health of \"" + service + "\" is " + std::to_string(resp.status()));
  }
  return common::Status::Ok();
}

// Each thread blocks in Read until its stream ends, so cancelling precedes joining, and the
// contexts are freed only after the threads that use them. A second call finds both lists empty.
void ProviderProcess::CloseStreams() {
  for (auto& c : stream_ctxs_) c->TryCancel();
  for (auto& t : stream_threads_) {
    if (t.joinable()) t.join();
  }
  stream_threads_.clear();
  stream_ctxs_.clear();
}

common::Status ProviderProcess::Shutdown(std::chrono::milliseconds within) {
  if (!controller_) return common::Error("not connected");
  auto start = Clock::now();
  grpc::ClientContext ctx;
  ctx.set_deadline(std::chrono::system_clock::now() + within);
  plugin::Empty req, resp;
  grpc::Status st = controller_->Shutdown(&ctx, req, &resp);
  // The plugin may already be gone by the time the answer would arrive; that counts as success.
  auto left = within - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  auto code = WaitExit(left > std::chrono::milliseconds(0) ? left : std::chrono::milliseconds(0));
  CloseStreams();
  if (!code) {
    Kill();
    return common::Error("the plugin did not exit within " + std::to_string(within.count()) + " ms of Shutdown" +
                         (st.ok() ? "" : " (Shutdown: " + StatusError(st).message() + ")"));
  }
  if (*code != 0) return common::Error("the plugin exited with status " + std::to_string(*code));
  return common::Status::Ok();
}

// waitpid delivers a status once, so it is kept for later calls. A timeout of 0 still checks once;
// nullopt also covers a process that never started or cannot be waited for.
std::optional<int> ProviderProcess::WaitExit(std::chrono::milliseconds timeout) {
  if (exit_status_) return exit_status_;
  if (pid_ <= 0) return std::nullopt;
  auto until = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      // An exit with 3 gives 3, a death by SIGKILL (9) gives 137.
      exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      // Let the reader drain what the process wrote just before it ended.
      std::unique_lock<std::mutex> l(mu_);
      // The wait is bounded because a process started by this one may still hold the pipes open.
      cv_.wait_for(l, std::chrono::seconds(2), [&] { return output_done_; });
      return exit_status_;
    }
    if (r < 0 && errno != EINTR) return std::nullopt;
    if (Clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void ProviderProcess::Signal(int sig) {
  if (pid_ > 0 && !exit_status_) ::kill(pid_, sig);
}

void ProviderProcess::Kill() {
  if (pid_ <= 0 || exit_status_) return;
  ::kill(pid_, SIGKILL);
  WaitExit(std::chrono::milliseconds(10000));
  // A killed plugin cannot remove its socket; do it for it.
  if (handshake_.network == "unix" && !handshake_.address.empty()) {
    ::unlink(handshake_.address.c_str());
    // "/tmp/plugin-12/s" gives "/tmp/plugin-12". The name test spares other directories, and rmdir
    // removes only an empty one.
    std::string dir = handshake_.address.substr(0, handshake_.address.rfind('/'));
    if (dir.find("/plugin-") != std::string::npos) ::rmdir(dir.c_str());
  }
}

// The kill comes before the join because the reader ends only when the write ends of both pipes
// are closed.
ProviderProcess::~ProviderProcess() {
  CloseStreams();
  Kill();
  if (reader_.joinable()) reader_.join();
}

std::string ProviderProcess::Stderr() const {
  std::lock_guard<std::mutex> l(mu_);
  return stderr_;
}

std::string ProviderProcess::Stdout() const {
  std::lock_guard<std::mutex> l(mu_);
  return stdout_;
}

// Searches everything received so far, so text that came before the call counts. The end of the
// process does not cut the wait short.
bool ProviderProcess::WaitForStderr(std::string_view text, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> l(mu_);
  return cv_.wait_for(l, timeout, [&] { return stderr_.find(text) != std::string::npos; });
}

bool ProviderProcess::WaitForStdout(std::string_view text, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> l(mu_);
  return cv_.wait_for(l, timeout, [&] { return stdout_.find(text) != std::string::npos; });
}

}  // namespace tfplugin::testclient
