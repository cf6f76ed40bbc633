// The fake search engine as a process of its own, for tests that drive other processes (the
// Terraform CLI) against it. It listens on a free loopback port (HTTPS with --tls-cert and
// --tls-key), prints its URL on the first stdout line, writes the port to --port-file when given,
// and runs until SIGTERM or SIGINT, or until the process that started it ends. --threads N serves N
// connections at once (each holds a worker while it is open, delayed answers included).
#include <cstdlib>
#include <iostream>
#include <string>

#include "testing/fakeferrisk/fakeferrisk.h"
#include "testing/testutil/process.h"

namespace {

int Usage() {
  std::cerr << "usage: fakeferrisk [--port-file PATH] [--cluster-uuid UUID] [--version X.Y.Z]\n"
               "       [--tls-cert FILE --tls-key FILE] [--threads N]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string port_file, uuid, version;
  fakeferrisk::Options opts;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return Usage();
    if (a == "--port-file") {
      port_file = argv[++i];
    } else if (a == "--cluster-uuid") {
      uuid = argv[++i];
    } else if (a == "--version") {
      version = argv[++i];
    } else if (a == "--tls-cert") {
      opts.cert_file = argv[++i];
    } else if (a == "--tls-key") {
      opts.key_file = argv[++i];
    } else if (a == "--threads") {
      opts.threads = std::atoi(argv[++i]);
      if (opts.threads <= 0) return Usage();
    } else {
      return Usage();
    }
  }
  if (!testutil::StartAsChild()) return 1;
  fakeferrisk::Server server(opts);
  fakeferrisk::AddControlRoutes(server);
  if (!uuid.empty()) server.SetClusterUuid(uuid);
  if (!version.empty()) server.SetVersion(version);
  if (!port_file.empty()) {
    if (std::string err = testutil::WritePortFile(port_file, server.Port()); !err.empty()) {
      std::cerr << "fakeferrisk: " << err << "\n";
      return 1;
    }
  }
  std::cout << server.Url() << std::endl;
  testutil::WaitForStop();
  server.Stop();
  return 0;
}
