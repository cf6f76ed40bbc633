// One exchange of HTTPTransport: what it sends again after a dropped connection, and its cookie jar.
#include <gtest/gtest.h>

#include <barrier>
#include <future>

#include "libs/quenmar-transport/roundtrip.h"
#include "libs/quenmar-transport/tests/testsupport.h"

namespace qt = quenmartransport;
using testsupport::LocalServer;

namespace {

// A keep-alive HTTP/1.1 server on raw sockets: it answers every request with "ok", except the second
// request of the first connection, which it reads whole and then closes the connection on.
class DropSecondRequest {
 public:
  DropSecondRequest() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    port_ = testsupport::BindLoopback(fd_);
    listen(fd_, 16);
    thread_ = std::thread([this] {
      for (int conn = 0;; ++conn) {
        int c = accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        Serve(c, conn == 0);
        close(c);
      }
    });
  }
  ~DropSecondRequest() {
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> Seen() {
    std::lock_guard<std::mutex> lock(mu_);
    return seen_;
  }

 private:
  void Serve(int c, bool first) {
    std::string buf;
    for (int n = 0;; ++n) {
      size_t end;
      while ((end = buf.find("\r\n\r\n")) == std::string::npos) {
        if (!ReadMore(c, buf)) return;
      }
      std::string head = buf.substr(0, end);
      size_t length = 0;
      if (auto at = head.find("Content-Length: "); at != std::string::npos) length = std::stoul(head.substr(at + 16));
      while (buf.size() < end + 4 + length) {
        if (!ReadMore(c, buf)) return;
      }
      buf.erase(0, end + 4 + length);
      {
        std::lock_guard<std::mutex> lock(mu_);
        seen_.push_back(head.substr(0, head.find(' ')));
      }
      if (first && n == 1) return;
      static const std::string kOk = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
      (void)!write(c, kOk.data(), kOk.size());
    }
  }
  static bool ReadMore(int c, std::string& buf) {
    char chunk[4096];
    ssize_t got = read(c, chunk, sizeof(chunk));
    if (got <= 0) return false;
    buf.append(chunk, static_cast<size_t>(got));
    return true;
  }

  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::mutex mu_;
  std::vector<std::string> seen_;
};

qt::Request Req(const std::string& base, const std::string& method, const std::string& path) {
  qt::Request r;
  r.method = method;
  r.url = qt::URL::Parse(base + path).value();
  if (method == "POST" || method == "PUT" || method == "PATCH") r.body = "{}";
  return r;
}

TEST(RoundTrip, OnlyRequestsThatChangeNothingGoAgainAfterADroppedConnection) {
  struct Case {
    const char* method;
    bool sent_again;
    const char* op;  // as the error names it
  };
  const Case cases[] = {{"POST", false, "Post"}, {"PUT", false, "Put"}, {"PATCH", false, "Patch"},
                        {"DELETE", false, "Delete"}, {"GET", true, ""}, {"HEAD", true, ""}};
  for (const auto& c : cases) {
    DropSecondRequest srv;
    qt::HTTPTransport transport;
    auto warm = Req(srv.Base(), "GET", "/");
    ASSERT_TRUE(transport.RoundTrip(warm).ok());
    // The second request goes over the kept connection, which the server closes without answering.
    auto r = Req(srv.Base(), c.method, "/x");
    auto res = transport.RoundTrip(r);
    const auto seen = srv.Seen();
    if (c.sent_again) {
      ASSERT_TRUE(res.ok()) << c.method << ": " << res.error().message();
      EXPECT_EQ(seen, (std::vector<std::string>{"GET", c.method, c.method}));
    } else {
      ASSERT_FALSE(res.ok()) << c.method;
      EXPECT_EQ(seen, (std::vector<std::string>{"GET", c.method})) << c.method;
      EXPECT_EQ(res.error().message(), std::string(c.op) + " \"" + srv.Base() +
                                           "/x\": the server closed the connection without an answer; the "
                                           "request is not sent again");
    }
  }
}

TEST(RoundTrip, CookieJarIsSharedByEveryHandleOfTheTransport) {
  LocalServer<> srv;
  std::barrier both(2);
  srv.server.Get("/login", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Set-Cookie", "sid=s3cr3t; Path=/; HttpOnly");
    res.set_content("in", "text/plain");
  });
  srv.server.Get("/whoami", [&](const httplib::Request& req, httplib::Response& res) {
    // Two requests at once, so that two handles serve them.
    both.arrive_and_wait();
    res.set_content(req.get_header_value("Cookie"), "text/plain");
  });
  srv.Start();
  for (bool jar : {true, false}) {
    qt::HTTPTransport transport;
    transport.CookieJar = jar;
    auto login = Req(srv.Base(), "GET", "/login");
    ASSERT_TRUE(transport.RoundTrip(login).ok());
    auto ask = [&] {
      auto r = Req(srv.Base(), "GET", "/whoami");
      auto res = transport.RoundTrip(r);
      return res.ok() ? res->body : res.error().message();
    };
    auto a = std::async(std::launch::async, ask);
    auto b = std::async(std::launch::async, ask);
    const std::string want = jar ? "sid=s3cr3t" : "";
    EXPECT_EQ(a.get(), want);
    EXPECT_EQ(b.get(), want);
    EXPECT_EQ(transport.HandlesCreated(), 2u);
  }
}

}  // namespace
