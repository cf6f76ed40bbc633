// The test proxy as a process of its own, for the acceptance cases. It listens on a free loopback
// port, prints its URL on the first stdout line, writes the port to --port-file when given, and runs
// until SIGTERM or SIGINT, or until the process that started it ends.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "testing/fakeproxy/fakeproxy.h"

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
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  signal(SIGPIPE, SIG_IGN);
  if (getppid() == 1) return 1;

  fakeproxy::Server server(options);
  if (!port_file.empty()) {
    std::string tmp = port_file + ".tmp";
    {
      std::ofstream out(tmp);
      out << server.Port() << "\n";
    }
    if (std::rename(tmp.c_str(), port_file.c_str()) != 0) {
      std::cerr << "fakeproxy: cannot write " << port_file << ": " << std::strerror(errno) << "\n";
      return 1;
    }
  }
  std::cout << server.Url() << std::endl;
  int sig = 0;
  sigwait(&set, &sig);
  server.Stop();
  return 0;
}
