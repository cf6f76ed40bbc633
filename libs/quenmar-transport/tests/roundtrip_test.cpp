// One exchange of HTTPTransport: the headers it refuses to send, what it sends again after a dropped
// connection, its cookie jar, and the decoding of compressed answers.
#include <gtest/gtest.h>
#include <zlib.h>

#include <barrier>
#include <future>
#include <map>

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
    fd_ = testsupport::ListenLoopback(&port_);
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

// A credential read from a file often ends in a line feed; written as it is, it would end the
// request head early, and a CR LF inside it would add a header of its own. Such a request is
// refused before any connection, with an error that names the header and never shows the value.
TEST(RoundTrip, HeaderWithAControlCharacterIsRefusedUnsent) {
  const std::string kValueError =
      "invalid value for header \"Authorization\": it holds a control character (a line break at its end, as a "
      "value read with file() often has, is dropped with trimspace())";
  struct Case {
    const char* name;
    std::string key, value;
    std::string error;  // after the request's name; "" when the header goes out as it is
  };
  const Case cases[] = {
      {"line feed at the end", "Authorization", "APIKey k3y-secret\n", kValueError},
      {"carriage return", "Authorization", "APIKey k3y\rsecret", kValueError},
      {"a header of its own", "Authorization", "APIKey k3y\r\nX-Injected: secret", kValueError},
      {"NUL", "Authorization", std::string("APIKey k3y\0secret", 17), kValueError},
      {"DEL", "Authorization", "APIKey k3y\x7fsecret", kValueError},
      {"a name holding a line break", "X-A\r\nX-Injected", "yes",
       "invalid header name \"X-A\\r\\nX-Injected\": it holds a control character"},
      {"tab", "Authorization", "APIKey k3y\tsecret", ""},
      {"UTF-8", "Authorization", "APIKey k3y\xc3\xa9secret", ""},
  };
  qt::HTTPTransport transport;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::RawServer srv("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    auto r = Req(srv.Base(), "GET", "/");
    r.header.Set(c.key, c.value);
    auto res = transport.RoundTrip(r);
    if (c.error.empty()) {
      if (!res.ok()) {
        ADD_FAILURE() << res.error().message();
        continue;
      }
      EXPECT_NE(srv.Received().find("\r\n" + c.key + ": " + c.value + "\r\n"), std::string::npos) << srv.Received();
      continue;
    }
    if (res.ok()) {
      ADD_FAILURE() << "sent:\n" << srv.Received();
      continue;
    }
    EXPECT_EQ(res.error().message(), "Get \"" + srv.Base() + "/\": " + c.error);
    EXPECT_EQ(res.error().kind(), qt::kInvalidHeaderKind);
    EXPECT_EQ(srv.Connections(), 0u);
  }
}

TEST(RoundTrip, OnlyRequestsThatChangeNothingGoAgainAfterADroppedConnection) {
  struct Case {
    const char* method;
    bool sent_again;
    const char* op;  // as the error names it
  };
  const Case cases[] = {{"POST", false, "Post"},     {"PUT", false, "Put"}, {"PATCH", false, "Patch"},
                        {"DELETE", false, "Delete"}, {"GET", true, ""},     {"HEAD", true, ""}};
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

// A keep-alive HTTP/1.1 server on raw sockets with a fixed answer per path; it keeps the head of
// every request it reads.
class CannedServer {
 public:
  explicit CannedServer(std::map<std::string, std::string> answers) : answers_(std::move(answers)) {
    fd_ = testsupport::ListenLoopback(&port_);
    accepter_ = std::thread([this] {
      for (;;) {
        int c = accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        std::lock_guard<std::mutex> lock(mu_);
        conns_.push_back(c);
        serving_.emplace_back([this, c] { Serve(c); });
      }
    });
  }
  ~CannedServer() {
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    accepter_.join();
    for (int c : conns_) shutdown(c, SHUT_RDWR);
    for (auto& t : serving_) t.join();
    for (int c : conns_) close(c);
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string LastHead() {
    std::lock_guard<std::mutex> lock(mu_);
    return heads_.empty() ? "" : heads_.back();
  }

 private:
  void Serve(int c) {
    std::string buf;
    for (;;) {
      size_t end;
      while ((end = buf.find("\r\n\r\n")) == std::string::npos) {
        char chunk[4096];
        ssize_t got = read(c, chunk, sizeof(chunk));
        if (got <= 0) return;
        buf.append(chunk, static_cast<size_t>(got));
      }
      std::string head = buf.substr(0, end);
      buf.erase(0, end + 4);
      const size_t sp = head.find(' ');
      const std::string path = head.substr(sp + 1, head.find(' ', sp + 1) - sp - 1);
      {
        std::lock_guard<std::mutex> lock(mu_);
        heads_.push_back(head);
      }
      const std::string& answer = answers_.at(path);
      if (write(c, answer.data(), answer.size()) != static_cast<ssize_t>(answer.size())) return;
    }
  }

  std::map<std::string, std::string> answers_;
  int fd_ = -1;
  int port_ = 0;
  std::thread accepter_;
  std::mutex mu_;
  std::vector<int> conns_;
  std::vector<std::thread> serving_;
  std::vector<std::string> heads_;
};

// `plain` compressed by zlib with these window bits: 15 + 16 gzip, 15 zlib, -15 raw deflate.
std::string Pack(const std::string& plain, int window_bits) {
  z_stream zs{};
  EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, window_bits, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&zs, plain.size()), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  zs.avail_in = static_cast<uInt>(plain.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
  out.resize(out.size() - zs.avail_out);
  deflateEnd(&zs);
  return out;
}

std::string Answer(const std::string& encoding, const std::string& body) {
  return "HTTP/1.1 200 OK\r\n" + (encoding.empty() ? "" : "Content-Encoding: " + encoding + "\r\n") +
         "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Answers are decoded for the caller when it left Accept-Encoding to the transport: gzip and the other
// codings a standard client knows, with a clear error for a body that does not decode. All cases run on
// one handle, so that each one also shows that whatever the one before left behind does no harm.
TEST(RoundTrip, CompressedAnswersAreDecodedOrRefusedClearly) {
  const std::string doc = R"({"logs-1":{"settings":{"index.number_of_shards":"1"},"aliases":{}}})";
  std::string big;  // many writes in, many chunks out
  for (int i = 0; i < 20000; ++i) big += "{\"n\":" + std::to_string(i * 7919 % 100003) + "}\n";
  const std::string gz = Pack(doc, 15 + 16);
  const std::string layered = Pack(Pack(doc, 15), 15 + 16);  // deflate, then gzip
  const std::string bad_codings = "identity, identity, identity, identity, identity, gzip";
  struct Case {
    std::string path;
    std::string answer;
    std::string want_body;         // when it succeeds
    std::string want_error;        // after "Get \"<url>\": "; empty when it succeeds
    std::string want_encoding;     // the Content-Encoding the caller still sees
    bool caller_encoding = false;  // the caller sends its own Accept-Encoding: gzip
  };
  const std::string bad = "Unrecognized or bad HTTP Content or Transfer-Encoding (";
  const std::vector<Case> cases = {
      {"/gzip", Answer("gzip", gz), doc, "", ""},
      {"/big", Answer("gzip", Pack(big, 15 + 16)), big, "", ""},
      {"/plain", Answer("", doc), doc, "", ""},
      {"/broken", Answer("gzip", "not a gzip stream"), "",
       bad + "Error while processing content unencoding: incorrect header check)", ""},
      {"/after-broken", Answer("gzip", gz), doc, "", ""},
      {"/truncated", Answer("gzip", gz.substr(0, gz.size() / 2)), "",
       bad + "Error while processing content unencoding: the compressed body ends before its stream)", ""},
      {"/no-trailer", Answer("gzip", gz.substr(0, gz.size() - 4)), "",
       bad + "Error while processing content unencoding: the compressed body ends before its stream)", ""},
      {"/after-truncated", Answer("gzip", gz), doc, "", ""},
      {"/garbage-after", Answer("gzip", gz + "xyz"), "",
       "Failed writing received data to disk/application (data after the end of the compressed body)", ""},
      // Names as a standard client matches them; only an exact "gzip" is taken off the answer.
      {"/x-gzip", Answer("x-gzip", gz), doc, "", "x-gzip"},
      {"/upper", Answer("  GZip ", gz), doc, "", "GZip"},
      {"/identity", Answer("identity", doc), doc, "", "identity"},
      {"/zlib-as-gzip", Answer("gzip", Pack(doc, 15)), doc, "", ""},
      {"/deflate", Answer("deflate", Pack(doc, 15)), doc, "", "deflate"},
      {"/raw-deflate", Answer("deflate", Pack(doc, -15)), doc, "", "deflate"},
      {"/twice", Answer("gzip, gzip", Pack(gz, 15 + 16)), doc, "", "gzip, gzip"},
      {"/two-lines",
       "HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\nContent-Encoding: gzip\r\nContent-Length: " +
           std::to_string(layered.size()) + "\r\n\r\n" + layered,
       doc, "", "deflate"},
      {"/br", Answer("br", doc), "",
       bad + "Unrecognized content encoding type. libcurl understands deflate, gzip content encodings.)", ""},
      {"/too-many", Answer(bad_codings, gz), "", bad + "Reject response due to more than 5 content encodings)", ""},
      {"/empty-gzip", Answer("gzip", ""), "", "", ""},
      // A caller that asks for itself gets the bytes as sent.
      {"/own", Answer("gzip", gz), gz, "", "gzip", true},
      {"/last", Answer("gzip", gz), doc, "", ""},
  };
  std::map<std::string, std::string> answers;
  for (const auto& c : cases) answers[c.path] = c.answer;
  CannedServer srv(answers);
  qt::HTTPTransport transport;
  for (const auto& c : cases) {
    auto r = Req(srv.Base(), "GET", c.path);
    if (c.caller_encoding) r.header.Set("Accept-Encoding", "gzip");
    auto res = transport.RoundTrip(r);
    const std::string head = srv.LastHead() + "\r\n";
    EXPECT_EQ(head.find("\r\nAccept-Encoding: gzip\r\n"), head.find("\r\n", head.find("Host:")))
        << c.path << ": asked for once, right after Host:\n"
        << head;
    EXPECT_EQ(head.find("Accept-Encoding", head.find("Accept-Encoding") + 1), std::string::npos) << head;
    if (!c.want_error.empty()) {
      if (res.ok()) {
        ADD_FAILURE() << c.path << ": taken as " << res->body;
      } else {
        EXPECT_EQ(res.error().message(), "Get \"" + srv.Base() + c.path + "\": " + c.want_error);
        EXPECT_EQ(res.error().kind(), "transport") << c.path;
      }
      continue;
    }
    if (!res.ok()) {
      ADD_FAILURE() << c.path << ": " << res.error().message();
      continue;
    }
    EXPECT_EQ(res->body, c.want_body) << c.path;
    EXPECT_EQ(res->header.Get("Content-Encoding"), c.want_encoding) << c.path;
    // The length goes with a coding taken off.
    const bool taken_off = c.answer.find("Content-Encoding") != std::string::npos && c.want_encoding.empty();
    EXPECT_EQ(res->header.Has("Content-Length"), !taken_off) << c.path;
  }
  EXPECT_EQ(transport.HandlesCreated(), 1u);

  // HEAD asks for nothing.
  auto head = Req(srv.Base(), "HEAD", "/plain");
  ASSERT_TRUE(transport.RoundTrip(head).ok());
  EXPECT_EQ(srv.LastHead().find("Accept-Encoding"), std::string::npos) << srv.LastHead();
}

}  // namespace
