// The fake Pravine as a process of its own: it listens on a free loopback port (HTTPS with
// --tls-cert and --tls-key), prints its URL (with the base path, when given) on the first stdout
// line and runs until SIGTERM or SIGINT, or until the process that started it ends.
#include <iostream>
#include <string>

#include "testing/fakepravine/fakepravine.h"
#include "testing/testutil/process.h"

int main(int argc, char** argv) {
  fakepravine::Options opts;
  std::string port_file;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--username")
      opts.username = argv[i + 1];
    else if (a == "--password")
      opts.password = argv[i + 1];
    else if (a == "--api-key")
      opts.api_key = argv[i + 1];
    else if (a == "--version")
      opts.version = argv[i + 1];
    else if (a == "--base-path")
      opts.base_path = argv[i + 1];
    else if (a == "--port-file")
      port_file = argv[i + 1];
    else if (a == "--tls-cert")
      opts.cert_file = argv[i + 1];
    else if (a == "--tls-key")
      opts.key_file = argv[i + 1];
    else {
      std::cerr << "usage: fakepravine [--username U] [--password P] [--api-key K] [--version X.Y.Z] [--base-path /P]"
                   " [--port-file F]\n"
                   "       [--tls-cert FILE --tls-key FILE]\n";
      return 2;
    }
  }
  if (!testutil::StartAsChild()) return 1;
  fakepravine::Server server(opts);
  if (!port_file.empty()) {
    if (std::string err = testutil::WritePortFile(port_file, server.Port()); !err.empty()) {
      std::cerr << "fakepravine: " << err << "\n";
      return 1;
    }
  }
  std::cout << server.Url() << server.BasePath() << std::endl;
  testutil::WaitForStop();
  server.Stop();
  return 0;
}
