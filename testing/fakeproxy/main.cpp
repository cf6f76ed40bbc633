// The test proxy as a process of its own, for the acceptance cases. It listens on a free loopback
// port, prints its URL on the first stdout line, writes the port to --port-file when given, and runs
// until SIGTERM or SIGINT, or until the process that started it ends.
#include <iostream>
#include <string>

#include "testing/fakeproxy/fakeproxy.h"
#include "testing/testutil/process.h"

namespace {

int Usage() {
  std::cerr << "usage: fakeproxy_server [--port-file PATH] [--map NAME=127.0.0.1:PORT]... [--username U --password P]"
               " [--tls-cert FILE --tls-key FILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string port_file;
  fakeproxy::Options options;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return Usage();
    std::string v = argv[++i];
    if (a == "--port-file") {
      port_file = v;
    } else if (a == "--map") {
      size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0) return Usage();
      options.names[v.substr(0, eq)] = v.substr(eq + 1);
    } else if (a == "--username") {
      options.username = v;
    } else if (a == "--password") {
      options.password = v;
    } else if (a == "--tls-cert") {
      options.tls_cert_file = v;
    } else if (a == "--tls-key") {
      options.tls_key_file = v;
    } else {
      return Usage();
    }
  }
  if (!testutil::StartAsChild()) return 1;
  fakeproxy::Server server(options);
  if (!port_file.empty()) {
    if (std::string err = testutil::WritePortFile(port_file, server.Port()); !err.empty()) {
      std::cerr << "fakeproxy: " << err << "\n";
      return 1;
    }
  }
  std::cout << server.Url() << std::endl;
  testutil::WaitForStop();
  server.Stop();
  return 0;
}
