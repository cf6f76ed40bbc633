#pragma once
// A recording HTTP/1.1 server on 127.0.0.1 for client tests: it keeps every request exactly as it
// arrived (request line, header names as sent, body bytes) and answers each with the reply that
// the test scripted (by default 200 with an empty JSON object).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace openapi::testsupport {

struct Recorded {
  std::string method;
  std::string target;                                        // path and query exactly as sent
  std::vector<std::pair<std::string, std::string>> headers;  // names as sent
  std::string body;

  // First value of a header, names compared exactly; "" when absent.
  std::string Header(const std::string& name) const {
    for (const auto& [k, v] : headers)
      if (k == name) return v;
    return "";
  }
  bool HasHeader(const std::string& name) const {
    for (const auto& [k, v] : headers)
      if (k == name) return true;
    return false;
  }
  // Case-insensitive lookup, for headers whose spelling is the transport's.
  std::string HeaderFold(const std::string& name) const {
    for (const auto& [k, v] : headers)
      if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
    return "";
  }
  std::string Path() const { return target.substr(0, target.find('?')); }
  std::string Query() const {
    auto q = target.find('?');
    return q == std::string::npos ? "" : target.substr(q + 1);
  }
};

struct Reply {
  int status = 200;
  std::string reason = "OK";
  std::string content_type = "application/json";
  std::string body = "{}";
};

class Recorder {
 public:
  Recorder() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Loop(); });
  }
  ~Recorder() {
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    if (thread_.joinable()) thread_.join();
    {
      std::lock_guard<std::mutex> l(mu_);
      for (int c : conns_) ::shutdown(c, SHUT_RDWR);
    }
    for (auto& t : workers_) t.join();
    for (int c : conns_) ::close(c);
  }

  std::string URL() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // The reply to every following request.
  void Answer(Reply r) {
    std::lock_guard<std::mutex> l(mu_);
    reply_ = std::move(r);
  }
  void Answer(int status, std::string reason, std::string body, std::string content_type = "application/json") {
    Answer(Reply{status, std::move(reason), std::move(content_type), std::move(body)});
  }
  std::vector<Recorded> Requests() {
    std::lock_guard<std::mutex> l(mu_);
    return requests_;
  }
  Recorded Last() {
    std::lock_guard<std::mutex> l(mu_);
    return requests_.empty() ? Recorded{} : requests_.back();
  }
  size_t Count() {
    std::lock_guard<std::mutex> l(mu_);
    return requests_.size();
  }
  void Clear() {
    std::lock_guard<std::mutex> l(mu_);
    requests_.clear();
  }
  // Connections accepted so far: none when a request was refused before sending.
  size_t Connections() {
    std::lock_guard<std::mutex> l(mu_);
    return conns_.size();
  }

 private:
  void Loop() {
    while (!stop_) {
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      std::lock_guard<std::mutex> l(mu_);
      conns_.push_back(c);
      workers_.emplace_back([this, c] { Serve(c); });
    }
  }
  // One connection, keep-alive until the client closes it.
  void Serve(int c) {
    std::string buf;
    char tmp[8192];
    for (;;) {
      size_t end;
      while ((end = buf.find("\r\n\r\n")) == std::string::npos) {
        ssize_t n = ::recv(c, tmp, sizeof tmp, 0);
        if (n <= 0) return;
        buf.append(tmp, n);
      }
      Recorded r;
      std::string head = buf.substr(0, end);
      size_t line_end = head.find("\r\n");
      std::string line = head.substr(0, line_end);
      size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
      r.method = line.substr(0, sp1);
      r.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
      size_t length = 0;
      size_t pos = line_end == std::string::npos ? head.size() : line_end + 2;
      while (pos < head.size()) {
        size_t e = head.find("\r\n", pos);
        if (e == std::string::npos) e = head.size();
        std::string h = head.substr(pos, e - pos);
        size_t colon = h.find(':');
        std::string name = h.substr(0, colon);
        std::string value = colon == std::string::npos ? "" : h.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        if (strcasecmp(name.c_str(), "Content-Length") == 0) length = std::stoul(value);
        r.headers.emplace_back(name, value);
        pos = e + 2;
      }
      buf.erase(0, end + 4);
      while (buf.size() < length) {
        ssize_t n = ::recv(c, tmp, sizeof tmp, 0);
        if (n <= 0) return;
        buf.append(tmp, n);
      }
      r.body = buf.substr(0, length);
      buf.erase(0, length);
      Reply reply;
      {
        std::lock_guard<std::mutex> l(mu_);
        requests_.push_back(r);
        reply = reply_;
      }
      std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason + "\r\n";
      if (!reply.content_type.empty()) out += "Content-Type: " + reply.content_type + "\r\n";
      out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n" + reply.body;
      if (::send(c, out.data(), out.size(), MSG_NOSIGNAL) < 0) return;
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mu_;
  Reply reply_;
  std::vector<Recorded> requests_;
  std::vector<int> conns_;
  std::vector<std::thread> workers_;
};

}  // namespace openapi::testsupport
