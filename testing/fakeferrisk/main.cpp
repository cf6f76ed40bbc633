// The fake search engine as a process of its own, for tests that drive other processes (the
// Terraform CLI) against it. It listens on a free loopback port (HTTPS with --tls-cert and
// --tls-key), prints its URL on the first stdout line, writes the port to --port-file when given,
// and runs until SIGTERM or SIGINT, or until the process that started it ends.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "testing/fakeferrisk/fakeferrisk.h"

namespace {

int Usage() {
  std::cerr << "usage: fakeferrisk [--port-file PATH] [--cluster-uuid UUID] [--version X.Y.Z]\n"
               "       [--tls-cert FILE --tls-key FILE]\n";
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
    } else {
      return Usage();
    }
  }
  // Ends with its parent: a killed test leaves no server behind.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  // Blocked before the server's threads start, so that every thread inherits the mask and sigwait
  // below receives the signal.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  if (getppid() == 1) return 1;

  fakeferrisk::Server server(opts);
  fakeferrisk::AddControlRoutes(server);
  if (!uuid.empty()) server.SetClusterUuid(uuid);
  if (!version.empty()) server.SetVersion(version);
  if (!port_file.empty()) {
    // Written whole under another name and then renamed: a reader never sees half a number.
    std::string tmp = port_file + ".tmp";
    {
      std::ofstream out(tmp);
      out << server.Port() << "\n";
    }
    if (std::rename(tmp.c_str(), port_file.c_str()) != 0) {
      std::cerr << "fakeferrisk: cannot write " << port_file << ": " << std::strerror(errno) << "\n";
      return 1;
    }
  }
  std::cout << server.Url() << std::endl;
  int sig = 0;
  sigwait(&set, &sig);
  server.Stop();
  return 0;
}
