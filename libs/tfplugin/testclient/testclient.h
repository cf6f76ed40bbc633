#pragma once
// Starts the provider binary exactly as Terraform does and talks to it over gRPC: the harness of
// the protocol and end-to-end tests.
//
//   auto p = testclient::ProviderProcess::Start();          // handshake, mutual TLS, health check
//   ASSERT_TRUE(p.ok()) << p.error().message();
//   auto schema = (*p)->GetProviderSchema();
//   tfplugin6::ReadResource::Response resp;
//   grpc::Status st = (*p)->Call(&tfplugin6::Provider::Stub::ReadResource, req, &resp);
//   EXPECT_TRUE((*p)->Shutdown().ok());                     // exits within 2 s
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <grpcpp/grpcpp.h>

#include "libs/common/result.h"
#include "libs/tfplugin/proto/grpc_broker.grpc.pb.h"
#include "libs/tfplugin/proto/grpc_controller.grpc.pb.h"
#include "libs/tfplugin/proto/grpc_stdio.grpc.pb.h"
#include "libs/tfplugin/proto/health.grpc.pb.h"
#include "libs/tfplugin/proto/tfplugin6.grpc.pb.h"
#include "libs/tfplugin/tfprotov6/server.h"

namespace tfplugin::testclient {

inline constexpr std::chrono::milliseconds kDefaultCallTimeout{30000};

// The plugin's handshake line, split.
struct Handshake {
  int core_version = 0;
  int protocol_version = 0;
  std::string network;   // "unix" or "tcp"
  std::string address;   // socket path or host:port
  std::string protocol;  // "grpc"
  std::string cert_der;  // empty without TLS
  std::string line;
};
common::Result<Handshake> ParseHandshake(std::string_view line);

struct ClientCertificate {
  std::string cert_pem;
  std::string key_pem;
};
// A fresh self-signed client certificate, as Terraform makes one per plugin.
ClientCertificate NewClientCertificate();

struct StartOptions {
  // Empty: $ORVALIS_PROVIDER_BINARY.
  std::string binary;
  std::vector<std::string> args;
  // A program run in the plugin's place that starts it, as its last arguments say, and stays: the
  // plugin's parent is then another process than this one, and pid() is the launcher's
  // ({"/bin/sh", "-c", "\"$@\" & wait", "sh"}).
  std::vector<std::string> launcher;
  // Changes to this process's environment for the plugin, applied after the plugin variables
  // below; std::nullopt removes a variable. TF_LOG and TF_LOG_PROVIDER are removed unless set here.
  std::vector<std::pair<std::string, std::optional<std::string>>> env;
  std::optional<std::string> magic_cookie;  // default: Terraform's cookie
  std::string protocol_versions = "5,6";
  bool auto_mtls = true;  // PLUGIN_CLIENT_CERT with a fresh client certificate
  // The client certificate to use instead of a fresh one.
  std::optional<ClientCertificate> client_certificate;
  // Open GRPCStdio.StreamStdio and GRPCBroker.StartStream after connecting, as Terraform does.
  bool open_streams = true;
  std::chrono::milliseconds startup_timeout{15000};
};

class ProviderProcess {
 public:
  // Spawn, read the handshake line, connect with the client certificate, check health and open the
  // streams. The error says what failed and carries the plugin's stderr.
  static common::Result<std::unique_ptr<ProviderProcess>> Start(StartOptions opts = {});
  // Only starts the process: for tests of refused starts and of the handshake itself.
  static common::Result<std::unique_ptr<ProviderProcess>> Spawn(StartOptions opts = {});

  ~ProviderProcess();  // kills the process if it still runs
  ProviderProcess(const ProviderProcess&) = delete;
  ProviderProcess& operator=(const ProviderProcess&) = delete;

  // Waits for and parses the first line on stdout.
  common::Result<Handshake> ReadHandshake(std::chrono::milliseconds timeout);
  // A channel to the handshake's address: TLS trusting the plugin's certificate (server name
  // "localhost") and presenting `client_cert` (none when null), or plaintext when the line has no
  // certificate.
  std::shared_ptr<grpc::Channel> Dial(const ClientCertificate* client_cert) const;
  // Dial with this process's client certificate, check health, open the streams if asked.
  common::Status Connect(std::chrono::milliseconds timeout);

  tfplugin6::Provider::Stub* Provider() const { return provider_.get(); }
  plugin::GRPCController::Stub* Controller() const { return controller_.get(); }
  grpc::health::v1::Health::Stub* Health() const { return health_.get(); }
  plugin::GRPCStdio::Stub* Stdio() const { return stdio_.get(); }
  plugin::GRPCBroker::Stub* Broker() const { return broker_.get(); }
  std::shared_ptr<grpc::Channel> Channel() const { return channel_; }

  // A unary tfplugin6.Provider call with a deadline.
  template <class Req, class Resp>
  grpc::Status Call(grpc::Status (tfplugin6::Provider::Stub::*method)(grpc::ClientContext*, const Req&, Resp*),
                    const Req& req, Resp* resp, std::chrono::milliseconds timeout = kDefaultCallTimeout) const {
    grpc::ClientContext ctx;
    ctx.set_deadline(std::chrono::system_clock::now() + timeout);
    return (provider_.get()->*method)(&ctx, req, resp);
  }
  // The same returning the response; a non-OK status becomes the error "<code>: <message>".
  template <class Resp, class Req>
  common::Result<Resp> Invoke(grpc::Status (tfplugin6::Provider::Stub::*method)(grpc::ClientContext*, const Req&,
                                                                                Resp*),
                              const Req& req, std::chrono::milliseconds timeout = kDefaultCallTimeout) const {
    Resp resp;
    grpc::Status st = Call(method, req, &resp, timeout);
    if (!st.ok()) return StatusError(st);
    return resp;
  }
  common::Result<tfplugin6::GetProviderSchema::Response> GetProviderSchema() const;
  common::Result<tfplugin6::GetMetadata::Response> GetMetadata() const;
  // grpc.health.v1 Check of `service`: ok when SERVING.
  common::Status CheckHealth(const std::string& service = "plugin",
                             std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const;

  // GRPCController.Shutdown, then waits up to `within` for a zero exit status. On failure the
  // process is killed and the error says why.
  common::Status Shutdown(std::chrono::milliseconds within = std::chrono::milliseconds(2000));
  // The exit status (128 + signal number after a signal), or nullopt when still running after
  // `timeout`. Once it has a status, everything the process wrote is in Stdout()/Stderr().
  std::optional<int> WaitExit(std::chrono::milliseconds timeout);
  void Kill();
  void Signal(int sig);
  pid_t pid() const { return pid_; }

  // What the plugin wrote so far. Stdout excludes nothing: the handshake line is its first line.
  std::string Stderr() const;
  std::string Stdout() const;
  // Waits until stderr (or stdout) contains `text`.
  bool WaitForStderr(std::string_view text, std::chrono::milliseconds timeout) const;
  bool WaitForStdout(std::string_view text, std::chrono::milliseconds timeout) const;

  const Handshake& handshake() const { return handshake_; }
  const ClientCertificate& client_certificate() const { return client_cert_; }

  static common::Error StatusError(const grpc::Status& st);

 private:
  ProviderProcess() = default;
  void ReadOutput(int out_fd, int err_fd);
  void CloseStreams();

  StartOptions opts_;
  pid_t pid_ = -1;
  std::optional<int> exit_status_;
  ClientCertificate client_cert_;
  Handshake handshake_;

  mutable std::mutex mu_;
  mutable std::condition_variable cv_;
  std::string stdout_, stderr_;
  bool stdout_closed_ = false;
  bool output_done_ = false;  // both pipes at EOF
  std::thread reader_;

  std::shared_ptr<grpc::Channel> channel_;
  std::unique_ptr<tfplugin6::Provider::Stub> provider_;
  std::unique_ptr<plugin::GRPCController::Stub> controller_;
  std::unique_ptr<grpc::health::v1::Health::Stub> health_;
  std::unique_ptr<plugin::GRPCStdio::Stub> stdio_;
  std::unique_ptr<plugin::GRPCBroker::Stub> broker_;
  std::vector<std::unique_ptr<grpc::ClientContext>> stream_ctxs_;
  std::vector<std::thread> stream_threads_;
};

}  // namespace tfplugin::testclient
