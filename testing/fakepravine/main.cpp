// The fake Pravine as a process of its own: it listens on a free loopback port (HTTPS with
// --tls-cert and --tls-key), prints its URL (with the base path, when given) on the first stdout
// line and runs until SIGTERM or SIGINT, or until the process that started it ends.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "testing/fakepravine/fakepravine.h"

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
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  if (getppid() == 1) return 1;
  fakepravine::Server server(opts);
  std::cout << server.Url() << server.BasePath() << std::endl;
  if (!port_file.empty()) {
    // Written whole under another name first, so a reader never sees a partial number.
    std::string tmp = port_file + ".tmp";
    std::ofstream(tmp) << server.Port() << "\n";
    std::rename(tmp.c_str(), port_file.c_str());
  }
  int sig = 0;
  sigwait(&set, &sig);
  server.Stop();
  return 0;
}
