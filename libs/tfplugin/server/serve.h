#pragma once
// The plugin side of Terraform's plugin handshake and the gRPC server around one protocol-6
// provider server.
#include <chrono>
#include <string>
#include <string_view>

#include "libs/common/result.h"
#include "libs/tfplugin/server/call_pool.h"
#include "libs/tfplugin/tfprotov6/server.h"

namespace tfplugin::server {

inline constexpr const char* kMagicCookieKey = "TF_PLUGIN_MAGIC_COOKIE";
inline constexpr const char* kMagicCookieValue = "d602bf8f470bc67ca7faa0386276bbdd4330efaf76d1a219cb4d6991ca9872b2";
inline constexpr int kProtocolVersion = 6;
inline constexpr int kCoreProtocolVersion = 1;
// Terraform's own limit for messages in either direction.
inline constexpr int kMaxMessageBytes = 256 << 20;

// How long an ApplyResourceChange in flight at StopProvider goes on after it: an index create asks
// the engine to answer within as long.
inline constexpr std::chrono::seconds kChangeGrace{30};

struct ServeOptions {
  // Managed-debug mode: no cookie check, no handshake line; plaintext on a unix socket; prints the
  // TF_REATTACH_PROVIDERS value and serves until SIGINT or SIGTERM.
  bool debug = false;
  // StopProvider cancels every call at once but the ApplyResourceChange calls in flight, whose
  // contexts end this long after it. The end of Terraform (SIGTERM, the controller's Shutdown, the
  // parent or the pipes gone) ends them at once.
  std::chrono::milliseconds change_grace = kChangeGrace;
  // Every call that may wait on the network starts at once on a thread of its own; of the threads
  // left without work, `call_reserve` stay and the others end after `call_idle`.
  size_t call_reserve = kCallReserve;
  std::chrono::milliseconds call_idle = kCallIdle;
};

// Performs the handshake and serves `factory()`'s server until Terraform shuts the plugin down
// (GRPCController.Shutdown), SIGTERM arrives or, outside managed-debug mode, Terraform is gone (the
// plugin's parent changed, or its stdout or stderr lost their reader). On a normal stop it ends
// the process itself with status 0 (gRPC's global teardown can take seconds after large
// responses), so it returns only with an error. A missing or wrong magic cookie, and a client
// that does not offer protocol 6, end the process with status 1 after a message on stderr.
common::Status Serve(const std::string& registry_address, tfprotov6::ProviderServerFactory factory,
                     ServeOptions opts = {});

// Starts the start-up work that does not depend on the provider: gRPC's initialisation and, when
// Terraform asks for TLS, the server certificate and the listening gRPC server, on another thread
// (gRPC's initialisation on this one while the certificate is made). Calling it first thing in main
// lets that work overlap the building of the provider server. Optional; Serve calls it too
// (`debug` as in ServeOptions).
void PrepareStartup(bool debug = false);

// The protocol version to speak given PLUGIN_PROTOCOL_VERSIONS ("5,6" in any order): 6 when
// offered or when the variable is unset (a client that does not negotiate), else 0.
int ChooseProtocolVersion(const char* offered);

// "1|6|<network>|<address>|grpc|<cert>".
std::string HandshakeLine(std::string_view network, std::string_view address, std::string_view cert_der);

// The TF_REATTACH_PROVIDERS value for one provider on a unix socket.
std::string ReattachConfig(std::string_view registry_address, long pid, std::string_view network,
                           std::string_view address);

}  // namespace tfplugin::server
