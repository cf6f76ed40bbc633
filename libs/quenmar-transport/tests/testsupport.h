#pragma once
// Test helpers: certificates made at test time, local HTTP(S) servers on 127.0.0.1, fake timers.
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "libs/quenmar-transport/connection.h"

namespace testsupport {

// ---- certificates ----

struct KeyCert {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  std::string key_pem, cert_pem;
};

inline std::string PemOf(X509* c) {
  BIO* b = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(b, c);
  char* d;
  long n = BIO_get_mem_data(b, &d);
  std::string s(d, static_cast<size_t>(n));
  BIO_free(b);
  return s;
}

inline std::string PemOf(EVP_PKEY* k) {
  BIO* b = BIO_new(BIO_s_mem());
  PEM_write_bio_PrivateKey(b, k, nullptr, nullptr, 0, nullptr, nullptr);
  char* d;
  long n = BIO_get_mem_data(b, &d);
  std::string s(d, static_cast<size_t>(n));
  BIO_free(b);
  return s;
}

inline std::string Sha256Hex(X509* c) {
  unsigned char* der = nullptr;
  int len = i2d_X509(c, &der);
  unsigned char md[32];
  unsigned int n = 0;
  EVP_Digest(der, static_cast<size_t>(len), md, &n, EVP_sha256(), nullptr);
  OPENSSL_free(der);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char b : md) {
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 15]);
  }
  return out;
}

inline void AddExt(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// A certificate for `cn`, signed by `issuer` (self-signed when null). CA certificates may sign others.
inline KeyCert MakeCert(const std::string& cn, const KeyCert* issuer, bool is_ca, long serial) {
  KeyCert kc;
  kc.key = EVP_EC_gen("P-256");
  kc.cert = X509_new();
  X509_set_version(kc.cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(kc.cert), serial);
  X509_gmtime_adj(X509_getm_notBefore(kc.cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(kc.cert), 86400);
  X509_set_pubkey(kc.cert, kc.key);
  X509_NAME* name = X509_get_subject_name(kc.cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
  X509* issuer_cert = issuer ? issuer->cert : kc.cert;
  X509_set_issuer_name(kc.cert, X509_get_subject_name(issuer_cert));
  if (is_ca) {
    AddExt(kc.cert, issuer_cert, NID_basic_constraints, "critical,CA:TRUE");
    AddExt(kc.cert, issuer_cert, NID_key_usage, "critical,keyCertSign,cRLSign,digitalSignature");
  } else {
    AddExt(kc.cert, issuer_cert, NID_basic_constraints, "critical,CA:FALSE");
    AddExt(kc.cert, issuer_cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    AddExt(kc.cert, issuer_cert, NID_ext_key_usage, "serverAuth,clientAuth");
  }
  X509_sign(kc.cert, issuer ? issuer->key : kc.key, EVP_sha256());
  kc.key_pem = PemOf(kc.key);
  kc.cert_pem = PemOf(kc.cert);
  return kc;
}

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/transport-test-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string Write(const std::string& name, const std::string& content) const {
    std::string p = path_ + "/" + name;
    std::ofstream(p) << content;
    return p;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// ---- servers ----

// An httplib server on 127.0.0.1 in a thread of its own; counts the distinct client connections.
template <class S = httplib::Server>
class LocalServer {
 public:
  template <class... Args>
  explicit LocalServer(Args&&... args) : server(std::forward<Args>(args)...) {
    server.set_keep_alive_max_count(100000);
    server.set_keep_alive_timeout(30);
    server.set_tcp_nodelay(true);
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
      std::lock_guard<std::mutex> lock(mu);
      peers.insert(req.remote_port);
      ++requests;
      return httplib::Server::HandlerResponse::Unhandled;
    });
  }
  void Start() {
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LocalServer() {
    server.stop();
    if (thread.joinable()) thread.join();
  }
  size_t Connections() {
    std::lock_guard<std::mutex> lock(mu);
    return peers.size();
  }
  size_t Requests() {
    std::lock_guard<std::mutex> lock(mu);
    return requests;
  }
  std::string Base(const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port);
  }

  S server;
  int port = 0;
  std::thread thread;
  std::mutex mu;
  std::set<int> peers;
  size_t requests = 0;
};

// A raw TCP server answering every connection with fixed bytes, then closing it.
class RawServer {
 public:
  explicit RawServer(std::string answer) : answer_(std::move(answer)) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    socklen_t len = sizeof(addr);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    listen(fd_, 16);
    thread_ = std::thread([this] {
      for (;;) {
        int c = accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        char buf[4096];
        (void)!read(c, buf, sizeof(buf));
        (void)!write(c, answer_.data(), answer_.size());
        shutdown(c, SHUT_RDWR);
        close(c);
      }
    });
  }
  ~RawServer() {
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port); }
  int port = 0;

 private:
  std::string answer_;
  int fd_ = -1;
  std::thread thread_;
};

// A port on which nothing listens.
inline int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
  socklen_t len = sizeof(addr);
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

// ---- timers ----

// Records timers; tests fire them explicitly, each on a thread of its own as the real ones run.
class FakeTimers : public quenmartransport::Timers {
 public:
  struct Armed {
    std::chrono::nanoseconds delay;
    std::function<void()> fn;
  };
  void AfterFunc(std::chrono::nanoseconds delay, std::function<void()> fn) override {
    std::lock_guard<std::mutex> lock(mu_);
    armed_.push_back({delay, std::move(fn)});
  }
  std::vector<std::chrono::nanoseconds> Delays() {
    std::lock_guard<std::mutex> lock(mu_);
    std::vector<std::chrono::nanoseconds> out;
    for (auto& a : armed_) out.push_back(a.delay);
    return out;
  }
  // Fires timer i (in arming order) and waits for its callback.
  void Fire(size_t i) {
    std::function<void()> fn;
    {
      std::lock_guard<std::mutex> lock(mu_);
      fn = armed_.at(i).fn;
    }
    std::thread(fn).join();
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mu_);
    return armed_.size();
  }

 private:
  std::mutex mu_;
  std::vector<Armed> armed_;
};

}  // namespace testsupport
