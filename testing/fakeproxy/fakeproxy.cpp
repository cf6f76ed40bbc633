#include "testing/fakeproxy/fakeproxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

namespace fakeproxy {
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// A client's connection, in TLS when the proxy is an https:// one, or a server's.
struct Conn {
  int fd = -1;
  SSL* ssl = nullptr;
  ssize_t Recv(char* buf, size_t n) {
    if (!ssl) return recv(fd, buf, n, 0);
    int got = SSL_read(ssl, buf, static_cast<int>(n));
    return got > 0 ? got : -1;
  }
  bool Buffered() const { return ssl && SSL_pending(ssl) > 0; }
};

bool WriteAll(Conn& c, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = c.ssl ? SSL_write(c.ssl, data.data(), static_cast<int>(data.size()))
                      : send(c.fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool ReadMore(Conn& c, std::string& buf) {
  char chunk[16384];
  ssize_t n = c.Recv(chunk, sizeof(chunk));
  if (n <= 0) return false;
  buf.append(chunk, static_cast<size_t>(n));
  return true;
}

struct Head {
  std::string method, target, version;
  std::vector<std::pair<std::string, std::string>> fields;
  const std::string* Find(std::string_view name) const {
    for (const auto& [k, v] : fields) {
      if (Lower(k) == Lower(std::string(name))) return &v;
    }
    return nullptr;
  }
};

// The head of a message (request or answer) up to its blank line; false at a malformed one.
bool ParseHead(const std::string& text, Head* head) {
  size_t eol = text.find("\r\n");
  std::string first = text.substr(0, eol);
  size_t a = first.find(' ');
  size_t b = first.find(' ', a + 1);
  if (a == std::string::npos || b == std::string::npos) return false;
  head->method = first.substr(0, a);
  head->target = first.substr(a + 1, b - a - 1);
  head->version = first.substr(b + 1);
  size_t at = eol == std::string::npos ? text.size() : eol + 2;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 2;
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(" \t"));
    head->fields.emplace_back(line.substr(0, colon), value);
  }
  return true;
}

std::string Answer(int status, const std::string& reason, const std::string& body, const std::string& extra = "") {
  return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n" + extra +
         "Content-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A TCP connection to "HOST:PORT" (numeric IPv4).
int Dial(const std::string& address) {
  size_t colon = address.rfind(':');
  if (colon == std::string::npos) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(std::atoi(address.c_str() + colon + 1)));
  if (inet_pton(AF_INET, address.substr(0, colon).c_str(), &addr.sin_addr) != 1) return -1;
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Copies bytes both ways until either side closes.
void Splice(Conn& a, Conn& b) {
  Conn* side[2] = {&a, &b};
  pollfd fds[2] = {{a.fd, POLLIN, 0}, {b.fd, POLLIN, 0}};
  char buf[16384];
  for (;;) {
    // Bytes TLS has already taken off the socket are not seen by poll.
    const bool buffered = a.Buffered() || b.Buffered();
    if (!buffered && poll(fds, 2, -1) < 0) return;
    for (int i = 0; i < 2; ++i) {
      const bool ready = side[i]->Buffered() || (!buffered && (fds[i].revents & (POLLIN | POLLHUP | POLLERR)));
      if (!ready) continue;
      ssize_t n = side[i]->Recv(buf, sizeof(buf));
      if (n <= 0 || !WriteAll(*side[1 - i], std::string_view(buf, static_cast<size_t>(n)))) return;
    }
  }
}

}  // namespace

Server::Server(Options options) : options_(std::move(options)) {
  std::map<std::string, std::string> names;
  for (const auto& [k, v] : options_.names) names[Lower(k)] = v;
  options_.names = std::move(names);
  if (!options_.username.empty()) {
    const std::string plain = options_.username + ":" + options_.password;
    std::string encoded(4 * ((plain.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                            reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
    encoded.resize(static_cast<size_t>(n));
    want_authorization_ = "Basic " + encoded;
  }
  if (!options_.tls_cert_file.empty()) {
    tls_ = SSL_CTX_new(TLS_server_method());
    if (SSL_CTX_use_certificate_chain_file(tls_, options_.tls_cert_file.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(tls_, options_.tls_key_file.c_str(), SSL_FILETYPE_PEM) != 1) {
      ERR_clear_error();
      SSL_CTX_free(tls_);
      tls_ = nullptr;
    }
  }
  listen_fd_ = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
  socklen_t len = sizeof(addr);
  getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  listen(listen_fd_, 64);
  acceptor_ = std::thread([this] {
    for (;;) {
      int c = accept(listen_fd_, nullptr, nullptr);
      if (c < 0) return;
      std::lock_guard<std::mutex> lock(mu_);
      if (stopped_) {
        close(c);
        return;
      }
      open_.insert(c);
      workers_.emplace_back([this, c] { Serve(c); });
    }
  });
}

Server::~Server() {
  Stop();
  if (tls_) SSL_CTX_free(tls_);
}

void Server::Stop() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (stopped_) return;
    stopped_ = true;
    shutdown(listen_fd_, SHUT_RDWR);
    for (int fd : open_) shutdown(fd, SHUT_RDWR);
  }
  acceptor_.join();
  close(listen_fd_);
  for (auto& t : workers_) t.join();
}

std::vector<Served> Server::Record() {
  std::lock_guard<std::mutex> lock(mu_);
  return record_;
}

std::string Server::RecordJSON() {
  nlohmann::json out = nlohmann::json::array();
  for (const Served& s : Record()) {
    out.push_back({{"method", s.method}, {"target", s.target}, {"status", s.status}, {"authorized", s.authorized}});
  }
  return out.dump();
}

void Server::Remember(Served s) {
  std::lock_guard<std::mutex> lock(mu_);
  record_.push_back(std::move(s));
}

void Server::Serve(int fd) {
  std::string buf;
  int upstream = -1;
  Conn client{fd, nullptr};
  auto forget = [&] {
    {
      std::lock_guard<std::mutex> lock(mu_);
      open_.erase(fd);
      if (upstream >= 0) open_.erase(upstream);
    }
    if (upstream >= 0) close(upstream);
    if (client.ssl) SSL_free(client.ssl);
    ERR_clear_error();
    close(fd);
  };
  if (tls_) {
    client.ssl = SSL_new(tls_);
    SSL_set_fd(client.ssl, fd);
    if (SSL_accept(client.ssl) != 1) return forget();
  }
  for (;;) {
    size_t end;
    while ((end = buf.find("\r\n\r\n")) == std::string::npos) {
      if (!ReadMore(client, buf)) return forget();
    }
    Head req;
    if (!ParseHead(buf.substr(0, end), &req)) {
      WriteAll(client, Answer(400, "Bad Request", "malformed request\n", "Connection: close\r\n"));
      return forget();
    }
    size_t length = 0;
    if (const std::string* cl = req.Find("Content-Length")) length = std::strtoul(cl->c_str(), nullptr, 10);
    while (buf.size() < end + 4 + length) {
      if (!ReadMore(client, buf)) return forget();
    }
    const std::string body = buf.substr(end + 4, length);
    buf.erase(0, end + 4 + length);

    // The proxy's own control endpoint.
    if (!req.target.empty() && req.target[0] == '/') {
      if (req.target == "/_fake/requests" && req.method == "GET") {
        std::string json = RecordJSON();
        WriteAll(client, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                             std::to_string(json.size()) + "\r\n\r\n" + json);
      } else if (req.target == "/_fake/requests" && req.method == "DELETE") {
        {
          std::lock_guard<std::mutex> lock(mu_);
          record_.clear();
        }
        WriteAll(client, Answer(200, "OK", ""));
      } else {
        WriteAll(client, Answer(404, "Not Found", "not a control endpoint\n"));
      }
      continue;
    }

    Served served{req.method, req.target, 0, true};
    if (!want_authorization_.empty()) {
      const std::string* got = req.Find("Proxy-Authorization");
      served.authorized = got && *got == want_authorization_;
    }
    if (!served.authorized) {
      served.status = 407;
      Remember(served);
      WriteAll(client, Answer(407, "Proxy Authentication Required", "proxy credentials needed\n",
                              "Proxy-Authenticate: Basic realm=\"fakeproxy\"\r\n"));
      continue;
    }
    // The authority: CONNECT's target, or that of the absolute URL; the path goes on to the server.
    const bool tunnel = req.method == "CONNECT";
    std::string authority = req.target, path = "/";
    if (!tunnel) {
      size_t scheme_end = req.target.find("://");
      if (scheme_end == std::string::npos) {
        served.status = 400;
        Remember(served);
        WriteAll(client, Answer(400, "Bad Request", "not an absolute URL\n"));
        continue;
      }
      authority = req.target.substr(scheme_end + 3);
      size_t slash = authority.find('/');
      if (slash != std::string::npos) {
        path = authority.substr(slash);
        authority.erase(slash);
      }
    }
    std::string name = authority;
    if (size_t colon = name.rfind(':'); colon != std::string::npos && name.find(']') == std::string::npos) {
      name.erase(colon);
    }
    auto known = options_.names.find(Lower(name));
    if (known == options_.names.end() || (upstream = Dial(known->second)) < 0) {
      served.status = 502;
      Remember(served);
      WriteAll(client,
               Answer(502, "Bad Gateway",
                      known == options_.names.end() ? "unknown host " + name + "\n" : "cannot reach " + name + "\n"));
      continue;
    }
    {
      std::lock_guard<std::mutex> lock(mu_);
      open_.insert(upstream);
      if (stopped_) shutdown(upstream, SHUT_RDWR);
    }
    if (tunnel) {
      served.status = 200;
      Remember(served);
      Conn server{upstream, nullptr};
      if (WriteAll(client, "HTTP/1.1 200 Connection established\r\n\r\n") && WriteAll(server, buf)) {
        Splice(client, server);
      }
      return forget();
    }
    // One exchange per server connection: the answer ends where the server closes.
    std::string out = req.method + " " + path + " " + req.version + "\r\n";
    for (const auto& [k, v] : req.fields) {
      const std::string key = Lower(k);
      if (key == "proxy-authorization" || key == "proxy-connection" || key == "connection") continue;
      out += k + ": " + v + "\r\n";
    }
    out += "Connection: close\r\n\r\n" + body;
    std::string answer;
    Conn server{upstream, nullptr};
    if (WriteAll(server, out)) {
      while (ReadMore(server, answer)) {
      }
    }
    {
      std::lock_guard<std::mutex> lock(mu_);
      open_.erase(upstream);
    }
    close(upstream);
    upstream = -1;
    size_t answer_end = answer.find("\r\n\r\n");
    Head resp;
    if (answer_end == std::string::npos || !ParseHead(answer.substr(0, answer_end), &resp)) {
      served.status = 502;
      Remember(served);
      WriteAll(client, Answer(502, "Bad Gateway", "no answer from " + name + "\n"));
      continue;
    }
    served.status = std::atoi(resp.target.c_str());  // the status code stands where a request's target does
    Remember(served);
    // The client's connection stays open when the answer's own framing says where it ends.
    const bool framed = resp.Find("Content-Length") || resp.Find("Transfer-Encoding");
    std::string relay = answer.substr(0, answer.find("\r\n") + 2);
    for (const auto& [k, v] : resp.fields) {
      if (Lower(k) != "connection") relay += k + ": " + v + "\r\n";
    }
    if (!framed) relay += "Connection: close\r\n";
    relay += "\r\n" + answer.substr(answer_end + 4);
    if (!WriteAll(client, relay) || !framed) return forget();
  }
}

}  // namespace fakeproxy
