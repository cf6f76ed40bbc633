#pragma once
// A forward HTTP proxy on 127.0.0.1 for tests: absolute-form requests (http:// targets) and CONNECT
// tunnels (https:// targets). It knows only the host names it is given, each leading to a local
// address, and answers 502 for any other; it can demand Basic proxy credentials (407 without them),
// and it records what it served. Given a certificate it is an https:// proxy. `GET /_fake/requests` in origin form (a
// request to the proxy itself) answers that record as JSON, `DELETE /_fake/requests` clears it.
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct ssl_ctx_st;

namespace fakeproxy {

// One request the proxy answered: its method and target as sent ("CONNECT h:443",
// "GET http://h/path"), the status the proxy answered (the server's, for a forwarded request), and
// whether it carried the credentials demanded (true when none are).
struct Served {
  std::string method;
  std::string target;
  int status = 0;
  bool authorized = false;
};

struct Options {
  // Host name (any case) -> "127.0.0.1:PORT": where a request to that name goes, whatever its port.
  std::map<std::string, std::string> names;
  // When `username` is set, every proxied request must bring these as Basic Proxy-Authorization.
  std::string username;
  std::string password;
  // PEM files: with both, clients speak TLS to the proxy itself.
  std::string tls_cert_file;
  std::string tls_key_file;
};

class Server {
 public:
  explicit Server(Options options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  int Port() const { return port_; }
  std::string Url() const { return (tls_ ? "https" : "http") + std::string("://127.0.0.1:") + std::to_string(port_); }
  std::vector<Served> Record();
  // The record as the control endpoint answers it.
  std::string RecordJSON();
  void Stop();

 private:
  void Serve(int fd);
  void Remember(Served s);

  Options options_;
  std::string want_authorization_;
  ssl_ctx_st* tls_ = nullptr;
  int listen_fd_ = -1;
  int port_ = 0;
  std::thread acceptor_;
  std::mutex mu_;
  bool stopped_ = false;
  std::set<int> open_;
  std::vector<std::thread> workers_;
  std::vector<Served> record_;
};

}  // namespace fakeproxy
