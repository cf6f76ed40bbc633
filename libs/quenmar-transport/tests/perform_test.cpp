#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>

#include <nlohmann/json.hpp>

#include "libs/common/unanswered.h"
#include "libs/quenmar-transport/gzip.h"
#include "libs/quenmar-transport/tests/testsupport.h"
#include "libs/quenmar-transport/transport.h"
#include "testing/testutil/silent_server.h"

namespace qt = quenmartransport;
using testsupport::LocalServer;

namespace {

qt::URL U(const std::string& s) { return qt::URL::Parse(s).value(); }

std::shared_ptr<qt::Client> MakeClient(qt::Config cfg) {
  if (!cfg.Timers) cfg.Timers = std::make_shared<testsupport::FakeTimers>();
  auto c = qt::New(std::move(cfg));
  EXPECT_TRUE(c.ok()) << c.error().message();
  return c.value();
}

qt::Request Req(const std::string& method, const std::string& path, std::optional<std::string> body = {}) {
  qt::Request r;
  r.method = method;
  r.url.path = path;
  r.body = std::move(body);
  return r;
}

// Counts round trips as the transport reports them to its logger.
class CountingLogger : public qt::Logger {
 public:
  common::Status LogRoundTrip(const qt::Request& req, const qt::Response& resp, const common::Error* err,
                              std::chrono::system_clock::time_point, std::chrono::nanoseconds) override {
    std::lock_guard<std::mutex> lock(mu);
    statuses.push_back(err ? -1 : resp.status_code);
    paths.push_back(req.url.EscapedPath());
    return common::Status::Ok();
  }
  bool RequestBodyEnabled() const override { return false; }
  bool ResponseBodyEnabled() const override { return false; }
  std::mutex mu;
  std::vector<int> statuses;
  std::vector<std::string> paths;
};

TEST(Perform, RetriesOnConfiguredStatusesUpToTheLimit) {
  LocalServer<> srv;
  std::atomic<int> hits{0};
  std::vector<std::string> bodies;
  std::mutex mu;
  srv.server.Post("/503", [&](const httplib::Request& req, httplib::Response& res) {
    ++hits;
    std::lock_guard<std::mutex> lock(mu);
    bodies.push_back(req.body);
    res.status = 503;
    res.set_content("busy", "text/plain");
  });
  srv.server.Get("/flaky", [&](const httplib::Request&, httplib::Response& res) {
    res.status = hits++ == 0 ? 502 : 200;
    res.set_content("ok", "text/plain");
  });
  srv.server.Get("/404", [&](const httplib::Request&, httplib::Response& res) {
    ++hits;
    res.status = 404;
  });
  srv.Start();
  auto logger = std::make_shared<CountingLogger>();
  qt::Config cfg;
  cfg.URLs = {U(srv.Base())};
  cfg.Logger = logger;
  auto client = MakeClient(cfg);

  // Every attempt answers 503: four attempts, each with the whole body; the last answer is returned.
  auto r = Req("POST", "/503", std::string(100000, 'x') + "end");
  auto res = client->Perform(r);
  ASSERT_TRUE(res.ok()) << res.error().message();
  EXPECT_EQ(res->status_code, 503);
  EXPECT_EQ(res->body, "busy");
  EXPECT_EQ(hits.load(), 4);
  ASSERT_EQ(bodies.size(), 4u);
  for (const auto& b : bodies) EXPECT_EQ(b, std::string(100000, 'x') + "end");

  // 502 then 200.
  hits = 0;
  auto r2 = Req("GET", "/flaky");
  res = client->Perform(r2);
  ASSERT_TRUE(res.ok());
  EXPECT_EQ(res->status_code, 200);
  EXPECT_EQ(hits.load(), 2);

  // Other statuses are not retried.
  hits = 0;
  auto r3 = Req("GET", "/404");
  res = client->Perform(r3);
  ASSERT_TRUE(res.ok());
  EXPECT_EQ(res->status_code, 404);
  EXPECT_EQ(hits.load(), 1);

  // Retries off: one attempt.
  hits = 0;
  cfg.DisableRetry = true;
  auto once = MakeClient(cfg);
  auto r4 = Req("POST", "/503", "b");
  res = once->Perform(r4);
  ASSERT_TRUE(res.ok());
  EXPECT_EQ(hits.load(), 1);

  // Custom statuses and retry count.
  hits = 0;
  cfg.DisableRetry = false;
  cfg.RetryOnStatus = {404};
  cfg.MaxRetries = 1;
  auto custom = MakeClient(cfg);
  auto r5 = Req("GET", "/404");
  res = custom->Perform(r5);
  EXPECT_EQ(hits.load(), 2);
}

TEST(Perform, TransportErrorsRetryAcrossNodesAndMarkThemDead) {
  LocalServer<> srv;
  srv.server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("up", "text/plain"); });
  srv.Start();
  testsupport::ClosedPort closed_port;
  int closed = closed_port.port;
  auto logger = std::make_shared<CountingLogger>();
  qt::Config cfg;
  cfg.URLs = {U("http://127.0.0.1:" + std::to_string(closed)), U(srv.Base())};
  cfg.Logger = logger;
  auto timers = std::make_shared<testsupport::FakeTimers>();
  cfg.Timers = timers;
  auto client = MakeClient(cfg);
  auto r = Req("GET", "/");
  auto res = client->Perform(r);
  ASSERT_TRUE(res.ok()) << res.error().message();
  EXPECT_EQ(res->body, "up");
  EXPECT_EQ(logger->statuses, (std::vector<int>{-1, 200}));
  EXPECT_EQ(client->URLs().size(), 1u) << "the refused node is set aside";
  EXPECT_EQ(timers->Count(), 1u);

  // A refused single node: every attempt fails, the last error comes back.
  qt::Config one;
  one.URLs = {U("http://127.0.0.1:" + std::to_string(closed))};
  auto l2 = std::make_shared<CountingLogger>();
  one.Logger = l2;
  auto c2 = MakeClient(one);
  auto r2 = Req("GET", "/");
  res = c2->Perform(r2);
  ASSERT_FALSE(res.ok());
  EXPECT_NE(res.error().message().find("Get \"http://127.0.0.1:" + std::to_string(closed) + "/\": "), std::string::npos)
      << res.error().message();
  EXPECT_EQ(l2->statuses.size(), 4u);

  // RetryOnError answering no: one attempt.
  one.RetryOnError = [](const qt::Request&, const common::Error&) { return false; };
  auto l3 = std::make_shared<CountingLogger>();
  one.Logger = l3;
  auto c3 = MakeClient(one);
  auto r3 = Req("GET", "/");
  EXPECT_FALSE(c3->Perform(r3).ok());
  EXPECT_EQ(l3->statuses.size(), 1u);

  // No nodes at all.
  auto none = MakeClient(qt::Config{});
  auto r4 = Req("GET", "/");
  EXPECT_EQ(none->Perform(r4).error().message(), "cannot get connection: no connection available");
}

TEST(Perform, DecoratesUrlAuthUserAgentAndGlobalHeaders) {
  LocalServer<> srv;
  std::mutex mu;
  std::vector<httplib::Request> seen;
  auto record = [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mu);
    seen.push_back(req);
    res.status = seen.size() == 1 ? 503 : 200;
  };
  srv.server.Get(".*", record);
  srv.Start();

  qt::Config cfg;
  cfg.URLs = {U(srv.Base() + "/prefix")};
  cfg.UserAgent = "default-agent";
  cfg.APIKey = "k1";
  cfg.Username = "u";
  cfg.Password = "p";
  cfg.Header.Add("X-Global", "g1");
  cfg.Header.Add("X-Global", "g2");
  cfg.Header.Add("X-Mine", "global");
  auto client = MakeClient(cfg);
  auto r = Req("GET", "/_cat/indices");
  r.url.raw_query = "v=true";
  r.header.Set("X-Mine", "own");
  auto res = client->Perform(r);
  ASSERT_TRUE(res.ok()) << res.error().message();
  ASSERT_EQ(seen.size(), 2u);
  for (const auto& s : seen) {
    EXPECT_EQ(s.path, "/prefix/_cat/indices") << "the prefix does not pile up over attempts";
    EXPECT_EQ(s.get_param_value("v"), "true");
    EXPECT_EQ(s.get_header_value("Authorization"), "APIKey k1");
    EXPECT_EQ(s.get_header_value("User-Agent"), "default-agent");
    EXPECT_EQ(s.get_header_value_count("X-Global"), 2u);
    EXPECT_EQ(s.get_header_value_count("X-Mine"), 1u);
    EXPECT_EQ(s.get_header_value("X-Mine"), "own");
  }

  struct AuthCase {
    std::string node;
    std::string apikey, token, user, pass, preset;
    std::string want;
  };
  const AuthCase cases[] = {
      {"http://nu:np@", "k", "t", "u", "p", "", "Basic bnU6bnA="},
      {"http://", "k", "t", "u", "p", "", "APIKey k"},
      {"http://", "", "t", "u", "p", "", "Bearer t"},
      {"http://", "", "", "u", "p", "", "Basic dTpw"},
      {"http://", "", "", "u", "", "", ""},
      {"http://nu:np@", "k", "", "", "", "Custom x", "Custom x"},
  };
  for (const auto& c : cases) {
    seen.clear();
    qt::Config ac;
    ac.URLs = {U(c.node + "127.0.0.1:" + std::to_string(srv.port))};
    ac.APIKey = c.apikey;
    ac.ServiceToken = c.token;
    ac.Username = c.user;
    ac.Password = c.pass;
    ac.Header.Set("User-Agent", "global-agent");
    ac.UserAgent = "ignored";
    auto cl = MakeClient(ac);
    auto rq = Req("GET", "/");
    if (!c.preset.empty()) rq.header.Set("Authorization", c.preset);
    seen.push_back({});  // the next answer is 200
    ASSERT_TRUE(cl->Perform(rq).ok());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].get_header_value("Authorization"), c.want) << c.node << c.apikey << c.token << c.user;
    EXPECT_EQ(seen[1].get_header_value_count("User-Agent"), 1u);
    EXPECT_EQ(seen[1].get_header_value("User-Agent"), "global-agent");
  }
}

TEST(Perform, GzipBodiesDecodeOnTheServer) {
  LocalServer<> srv;
  std::mutex mu;
  std::vector<std::pair<std::string, std::string>> got;  // (encoding, body as received)
  srv.server.Post("/", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mu);
    got.emplace_back(req.get_header_value("Content-Encoding"), req.body);
    res.status = got.size() == 1 ? 502 : 200;
  });
  srv.Start();
  for (bool pooled : {false, true}) {
    got.clear();
    qt::Config cfg;
    cfg.URLs = {U(srv.Base())};
    cfg.CompressRequestBody = true;
    cfg.CompressRequestBodyLevel = 9;
    cfg.PoolCompressor = pooled;
    auto client = MakeClient(cfg);
    std::string body;
    for (int i = 0; i < 5000; ++i) body += "{\"field\":" + std::to_string(i) + "}\n";
    auto r = Req("POST", "/", body);
    auto res = client->Perform(r);
    ASSERT_TRUE(res.ok()) << res.error().message();
    ASSERT_EQ(got.size(), 2u);
    for (const auto& [enc, raw] : got) {
      // httplib inflates gzip bodies itself when built with zlib; accept either form.
      if (raw == body) continue;
      EXPECT_EQ(enc, "gzip");
      EXPECT_EQ(qt::GunzipForTest(raw).value(), body);
    }
    EXPECT_EQ(*r.body, body) << "the caller keeps its own bytes";
  }
  // An invalid level fails every compression before anything is sent.
  qt::Config bad;
  bad.URLs = {U(srv.Base())};
  bad.CompressRequestBody = true;
  bad.CompressRequestBodyLevel = 12;
  bad.PoolCompressor = true;
  auto client = MakeClient(bad);
  for (int i = 0; i < 2; ++i) {
    auto r = Req("POST", "/", "x");
    auto res = client->Perform(r);
    ASSERT_FALSE(res.ok());
    EXPECT_EQ(res.error().message(),
              "failed setting up up compress request body (level 12): gzip: invalid compression level: 12");
  }
}

TEST(Gzip, EmptyBodyIsAValidStream) {
  for (auto comp : {qt::NewSimpleGzipCompressor(-1), qt::NewPooledGzipCompressor(1)}) {
    auto buf = comp->Compress("").value();
    EXPECT_GE(buf->size(), 18u);
    EXPECT_EQ(qt::GunzipForTest(*buf).value(), "");
    comp->CollectBuffer(buf);
  }
}

TEST(Perform, CancellationEndsInFlightRequestAndBackoff) {
  // Declared before the server, so they outlive it: the released handlers still read them while the
  // server's destructor waits for its threads.
  std::mutex mu;
  std::condition_variable cv;
  bool release = false;
  LocalServer<> srv;
  srv.server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    std::unique_lock<std::mutex> lock(mu);
    cv.wait_for(lock, std::chrono::seconds(20), [&] { return release; });
    res.set_content("late", "text/plain");
  });
  srv.server.Get("/busy", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
  srv.Start();
  qt::Config cfg;
  cfg.URLs = {U(srv.Base())};
  cfg.RetryBackoff = [](int) { return std::chrono::seconds(30); };
  auto client = MakeClient(cfg);

  {
    auto [ctx, cancel] = common::Context::WithCancel(common::Context::Background());
    auto r = Req("GET", "/slow");
    r.ctx = ctx;
    std::thread canceller([cancel = cancel] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      cancel();
    });
    auto start = std::chrono::steady_clock::now();
    auto res = client->Perform(r);
    auto took = std::chrono::steady_clock::now() - start;
    canceller.join();
    ASSERT_FALSE(res.ok());
    EXPECT_NE(res.error().message().find("context canceled"), std::string::npos) << res.error().message();
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_EQ(client->URLs().size(), 1u);
  }
  {
    auto [ctx, cancel] = common::Context::WithCancel(common::Context::Background());
    auto r = Req("GET", "/busy");
    r.ctx = ctx;
    std::thread canceller([cancel = cancel] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      cancel();
    });
    auto start = std::chrono::steady_clock::now();
    auto res = client->Perform(r);
    canceller.join();
    ASSERT_FALSE(res.ok());
    EXPECT_EQ(res.error().message(), "context canceled");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
  {
    // A deadline ends a transfer too.
    auto [ctx, cancel] = common::Context::WithTimeout(common::Context::Background(), std::chrono::milliseconds(150));
    auto r = Req("GET", "/slow");
    r.ctx = ctx;
    auto res = client->Perform(r);
    ASSERT_FALSE(res.ok());
    EXPECT_NE(res.error().message().find("context deadline exceeded"), std::string::npos) << res.error().message();
    cancel();
  }
  {
    std::lock_guard<std::mutex> lock(mu);
    release = true;
  }
  cv.notify_all();
}

// A request its caller cancels says nothing about the node it waits on: it is not sent to another
// node and puts no node aside, whatever it was waiting for (an answer, or a body's upload).
TEST(Perform, ACancelledRequestIsNotRetriedAndPutsNoNodeAside) {
  testutil::SilentServer first, second;
  qt::Config cfg;
  cfg.URLs = {U(first.Url()), U(second.Url())};
  cfg.EnableMetrics = true;
  cfg.RetryOnStatus = {502, 503, 504};
  auto client = MakeClient(cfg);
  ASSERT_EQ(client->MaxRetries(), 3);
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"GET", std::nullopt}, {"POST", std::string(8 << 20, 'x')},  // more than the sockets take before the server reads
  };
  int sent = 0;
  for (const auto& [method, body] : cases) {
    SCOPED_TRACE(method);
    testutil::CancelledAfter stop;
    auto r = Req(method, "/_search", body);
    auto unanswered = std::make_shared<common::Unanswered>();
    r.ctx = common::WithUnanswered(stop.ctx(), unanswered);
    auto res = client->Perform(r);
    ASSERT_FALSE(res.ok());
    EXPECT_NE(res.error().message().find("context canceled"), std::string::npos) << res.error().message();
    ++sent;
    EXPECT_EQ(first.Accepted() + second.Accepted(), sent) << "sent again after the cancellation";
    // Only a request that may have changed something is recorded as cut off.
    const auto cut_off = unanswered->Requests();
    if (std::string(method) == "GET") {
      EXPECT_TRUE(cut_off.empty());
    } else {
      ASSERT_EQ(cut_off.size(), 1u);
      EXPECT_EQ(cut_off[0].rfind("POST http://127.0.0.1:", 0), 0u) << cut_off[0];
      EXPECT_NE(cut_off[0].find("/_search"), std::string::npos) << cut_off[0];
    }
  }
  // Nothing sent, nothing recorded.
  auto done = std::make_shared<common::Unanswered>();
  auto [ended, end] = common::Context::WithCancel(common::Context::Background());
  end();
  auto r = Req("POST", "/_search", std::string("{}"));
  r.ctx = common::WithUnanswered(ended, done);
  EXPECT_FALSE(client->Perform(r).ok());
  EXPECT_TRUE(done->Empty());
  EXPECT_EQ(client->URLs().size(), 2u);
  auto metrics = client->Metrics();
  ASSERT_TRUE(metrics.ok()) << metrics.error().message();
  for (const auto& c : metrics->Connections) {
    EXPECT_FALSE(c.IsDead) << c.URL;
    EXPECT_EQ(c.Failures, 0) << c.URL;
  }
}

TEST(Perform, KeepAliveReusesConnectionsUnderConcurrency) {
  LocalServer<> srv;
  srv.server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  srv.Start();
  qt::Config cfg;
  cfg.URLs = {U(srv.Base())};
  auto client = MakeClient(cfg);
  for (int i = 0; i < 20; ++i) {
    auto r = Req("GET", "/");
    ASSERT_TRUE(client->Perform(r).ok());
  }
  EXPECT_EQ(srv.Connections(), 1u);

  constexpr int kThreads = 8;
  std::vector<std::thread> threads;
  std::atomic<int> ok{0};
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 25; ++i) {
        auto r = Req("GET", "/");
        auto res = client->Perform(r);
        if (res.ok() && res->body == "ok") ++ok;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(ok.load(), kThreads * 25);
  EXPECT_LE(srv.Connections(), static_cast<size_t>(kThreads) + 1);
}

TEST(Perform, BrokenServersGiveClearErrors) {
  const std::pair<std::string, std::string> cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc", "Transferred a partial file"},
      {"garbage\r\n\r\n", "Get \""},
      {"", "Server returned nothing"},
  };
  for (const auto& [answer, want] : cases) {
    testsupport::RawServer raw(answer);
    qt::Config cfg;
    cfg.URLs = {U(raw.Base())};
    cfg.DisableRetry = true;
    auto client = MakeClient(cfg);
    auto r = Req("GET", "/");
    auto res = client->Perform(r);
    ASSERT_FALSE(res.ok()) << answer;
    EXPECT_NE(res.error().message().find(want), std::string::npos) << res.error().message();
  }
  // An unusable node URL.
  qt::Config cfg;
  cfg.URLs = {U("ftp://127.0.0.1:1")};
  cfg.DisableRetry = true;
  auto client = MakeClient(cfg);
  auto r = Req("GET", "/");
  EXPECT_EQ(client->Perform(r).error().message(), "Get \"ftp://127.0.0.1:1/\": unsupported protocol scheme \"ftp\"");
}

TEST(Metrics, CountsRequestsFailuresAndResponses) {
  LocalServer<> srv;
  srv.server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
  srv.Start();
  qt::Config cfg;
  EXPECT_EQ(MakeClient(cfg)->Metrics().error().message(), "transport metrics not enabled");
  cfg.EnableMetrics = true;
  testsupport::ClosedPort closed;
  cfg.URLs = {U("http://u:secret@127.0.0.1:" + std::to_string(closed.port)), U(srv.Base())};
  auto client = MakeClient(cfg);
  auto fresh = client->Metrics().value();
  EXPECT_EQ(fresh.String().find(" Responses: "), std::string::npos);
  for (int i = 0; i < 2; ++i) {
    auto r = Req("GET", "/");
    ASSERT_TRUE(client->Perform(r).ok());
  }
  auto m = client->Metrics().value();
  EXPECT_EQ(m.Requests, 2);
  EXPECT_EQ(m.Failures, 1);
  EXPECT_EQ(m.Responses.at(200), 2);
  ASSERT_EQ(m.Connections.size(), 2u);
  std::string text = m.String();
  EXPECT_EQ(
      text.rfind("{Requests:2 Failures:1 Responses: [200:2] Connections: [{" + srv.Base() + "}, {http://127.0.0.1:", 0),
      0u)
      << text;
  EXPECT_NE(text.find(" dead=true failures=1 dead_since="), std::string::npos) << text;
  EXPECT_EQ(text.find("secret"), std::string::npos) << text;
  EXPECT_EQ(m.ToJSON()["connections"][1]["dead"], true);
}

TEST(Discovery, MergesNodesAndSkipsMasterOnly) {
  LocalServer<> srv;
  std::string answer;
  int status = 200;
  srv.server.Get("/_nodes/http", [&](const httplib::Request&, httplib::Response& res) {
    res.status = status;
    res.set_content(answer, "application/json");
  });
  srv.Start();
  qt::Config cfg;
  cfg.URLs = {U(srv.Base()), U("http://127.0.0.1:1")};
  auto client = MakeClient(cfg);
  answer = R"({"nodes":{
    "n1":{"name":"one","roles":["master","data"],"http":{"publish_address":"127.0.0.1:)" +
           std::to_string(srv.port) +
           R"("}},
    "n2":{"name":"two","roles":["master"],"http":{"publish_address":"node-2/10.0.0.5:9200"}},
    "n3":{"name":"three","roles":["data"],"attributes":{"zone":"a"},"http":{"publish_address":"localhost/127.0.0.1:)" +
           std::to_string(srv.port) + R"("}}}})";
  ASSERT_TRUE(client->DiscoverNodes().ok());
  auto urls = client->URLs();
  ASSERT_EQ(urls.size(), 2u);
  EXPECT_EQ(urls[0].String(), srv.Base());
  EXPECT_EQ(urls[1].String(), "http://localhost:" + std::to_string(srv.port));

  status = 201;
  auto st = client->DiscoverNodes();
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().message().rfind("discovery: get nodes: server error: 201 Created: {", 0), 0u)
      << st.error().message();
  status = 200;
  answer = "not json";
  EXPECT_FALSE(client->DiscoverNodes().ok());
  answer = R"({"nodes":{}})";
  EXPECT_TRUE(client->DiscoverNodes().ok());
  EXPECT_EQ(client->URLs().size(), 2u) << "an empty node list leaves the pool untouched";
}

}  // namespace

namespace {

TEST(DebugLogger, SwitchedOnProcessWideAndNeverShowsUserInfo) {
  qt::SetDebugLogger(nullptr);
  testsupport::ClosedPort closed_port;
  int closed = closed_port.port;
  LocalServer<> srv;
  srv.server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
  srv.Start();
  qt::Config on;
  on.EnableDebugLogger = true;
  on.URLs = {U("http://admin:hunter2@127.0.0.1:" + std::to_string(closed)), U(srv.Base())};
  ::testing::internal::CaptureStdout();
  auto client = MakeClient(on);
  auto other = MakeClient(qt::Config{});
  EXPECT_NE(qt::GetDebugLogger(), nullptr) << "on for every client once one asked";
  auto r = Req("GET", "/");
  ASSERT_TRUE(client->Perform(r).ok());
  std::string out = ::testing::internal::GetCapturedStdout();
  qt::SetDebugLogger(nullptr);
  EXPECT_NE(out.find("Removing http://127.0.0.1:" + std::to_string(closed) + "...\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Resurrect http://127.0.0.1:"), std::string::npos) << out;
  EXPECT_EQ(out.find("hunter2"), std::string::npos) << out;
  EXPECT_EQ(out.find("admin"), std::string::npos) << out;
}

class CountingHooks : public qt::Instrumentation {
 public:
  void AfterRequest(const qt::Request&, std::string_view, std::string_view) override {}
  void AfterResponse(const common::Context&, const qt::Response& resp) override {
    statuses.push_back(resp.status_code);
  }
  void BeforeRequest(const qt::Request&, std::string_view) override {}
  void Close(const common::Context&) override {}
  void RecordError(const common::Context&, const common::Error&) override {}
  void RecordPathPart(const common::Context&, std::string_view, std::string_view) override {}
  std::optional<std::string> RecordRequestBody(const common::Context&, std::string_view,
                                               const std::optional<std::string>&) override {
    return std::nullopt;
  }
  common::Context Start(const common::Context& ctx, std::string_view) override { return ctx; }
  std::vector<int> statuses;
};

TEST(Perform, AfterResponseHookSeesEveryAnswerAndBackoffCountsAttempts) {
  LocalServer<> srv;
  std::atomic<int> n{0};
  srv.server.Get("/", [&](const httplib::Request&, httplib::Response& res) { res.status = n++ < 2 ? 504 : 200; });
  srv.Start();
  auto hooks = std::make_shared<CountingHooks>();
  std::vector<int> waits;
  qt::Config cfg;
  cfg.URLs = {U(srv.Base())};
  cfg.Instrumentation = hooks;
  cfg.RetryBackoff = [&](int attempt) {
    waits.push_back(attempt);
    return std::chrono::milliseconds(1);
  };
  auto client = MakeClient(cfg);
  EXPECT_EQ(client->InstrumentationEnabled(), hooks);
  auto r = Req("GET", "/");
  ASSERT_TRUE(client->Perform(r).ok());
  EXPECT_EQ(hooks->statuses, (std::vector<int>{504, 504, 200}));
  EXPECT_EQ(waits, (std::vector<int>{1, 2}));
}

TEST(Discovery, NodeAddresses) {
  auto client = MakeClient(qt::Config{});
  const std::pair<const char*, const char*> cases[] = {
      {"node-1/10.0.0.5:9200", "https://node-1:9200"},
      {"10.0.0.5:9200", "https://10.0.0.5:9200"},
      {"[::1]:9200", "https://[::1]:9200"},
  };
  for (auto [addr, want] : cases) {
    qt::NodeInfo n;
    n.HTTP.PublishAddress = addr;
    EXPECT_EQ(client->GetNodeURL(n, "https").String(), want) << addr;
  }
}

}  // namespace

namespace {

TEST(Perform, MethodsAndBodiesOnAReusedHandle) {
  LocalServer<> srv;
  std::vector<std::string> seen;
  std::mutex mu;
  auto record = [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mu);
    seen.push_back(req.method + " " + req.body + " len=" + req.get_header_value("Content-Length") +
                   " type=" + req.get_header_value("Content-Type") + " once=" + req.get_header_value("X-Once"));
    res.set_content("answer", "text/plain");
  };
  srv.server.Post("/", record);
  srv.server.Get("/", record);
  srv.server.Put("/", record);
  srv.server.Delete("/", record);
  srv.server.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
    if (req.method != "HEAD") return httplib::Server::HandlerResponse::Unhandled;
    std::lock_guard<std::mutex> lock(mu);
    seen.push_back("HEAD");
    res.set_header("X-Head", "1");
    return httplib::Server::HandlerResponse::Handled;
  });
  srv.Start();
  qt::Config cfg;
  cfg.URLs = {U(srv.Base())};
  cfg.DisableRetry = true;
  auto client = MakeClient(cfg);
  struct Case {
    const char* method;
    std::optional<std::string> body;
    const char* content_type;
    std::string want;
  };
  // The handle keeps its options between exchanges: nothing of one exchange (body, method, a
  // header) may show in the next.
  const Case cases[] = {
      {"POST", "{\"a\":1}", "application/json", "POST {\"a\":1} len=7 type=application/json once=1"},
      {"GET", std::nullopt, nullptr, "GET  len= type= once="},
      {"HEAD", std::nullopt, nullptr, "HEAD"},
      {"PUT", std::nullopt, nullptr, "PUT  len=0 type= once="},
      {"DELETE", std::nullopt, nullptr, "DELETE  len= type= once="},
      {"DELETE", std::string("q"), "application/json", "DELETE q len=1 type=application/json once="},
      {"GET", std::nullopt, nullptr, "GET  len= type= once="},
      {"PUT", std::string("{}"), "application/json", "PUT {} len=2 type=application/json once=1"},
      {"HEAD", std::nullopt, nullptr, "HEAD"},
      {"POST", std::string("xyz"), nullptr, "POST xyz len=3 type= once="},
      {"GET", std::nullopt, nullptr, "GET  len= type= once="},
  };
  for (const auto& c : cases) {
    auto r = Req(c.method, "/", c.body);
    if (c.content_type) r.header.Set("Content-Type", c.content_type);
    if (std::string_view(c.want).ends_with("once=1")) r.header.Set("X-Once", "1");
    r.header.Set("Content-Length", "999");  // ignored: the body gives the length
    auto res = client->Perform(r);
    ASSERT_TRUE(res.ok()) << c.method << ": " << res.error().message();
    EXPECT_EQ(res->body, std::string(c.method) == "HEAD" ? "" : "answer");
    std::lock_guard<std::mutex> lock(mu);
    EXPECT_EQ(seen.back(), c.want);
  }
}

}  // namespace

namespace {

TEST(Discovery, ScheduledRunsKeepReschedulingAndStopWithTheClient) {
  LocalServer<> srv;
  std::atomic<int> runs{0};
  srv.server.Get("/_nodes/http", [&](const httplib::Request&, httplib::Response& res) {
    ++runs;
    res.set_content(R"({"nodes":{"a":{"name":"a","roles":["data"],"http":{"publish_address":"127.0.0.1:)" +
                        std::to_string(srv.port) + R"("}}}})",
                    "application/json");
  });
  srv.Start();
  auto timers = std::make_shared<testsupport::FakeTimers>();
  qt::Config cfg;
  cfg.URLs = {U(srv.Base())};
  cfg.DiscoverNodesInterval = std::chrono::seconds(5);
  cfg.Timers = timers;
  auto client = MakeClient(cfg);
  ASSERT_EQ(timers->Delays(), (std::vector<std::chrono::nanoseconds>{std::chrono::seconds(5)}));
  timers->Fire(0);
  EXPECT_EQ(timers->Count(), 2u) << "the next run is armed at once";
  for (int i = 0; i < 200 && runs.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(runs.load(), 1);
  std::weak_ptr<qt::Client> weak = client;
  // Let the detached run finish before the client is dropped.
  for (int i = 0; i < 200 && weak.use_count() > 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  client.reset();
  EXPECT_TRUE(weak.expired()) << "armed timers do not keep the client alive";
  timers->Fire(1);
  EXPECT_EQ(timers->Count(), 2u);
}

}  // namespace

// A body beyond the transport's limit is refused with the limit named, also when it only grows that
// large while a small gzip answer inflates; one that fits still arrives whole.
TEST(Perform, ResponseBodiesAreLimited) {
  EXPECT_EQ(qt::kMaxResponseBodyBytes, size_t{256} << 20);
  EXPECT_EQ(qt::HTTPTransport().MaxResponseBodyBytes, qt::kMaxResponseBodyBytes);
  const size_t limit = size_t{1} << 20;
  const std::string fits(limit, 'a');
  const std::string zeros(8 * limit, '\0');
  auto packed = qt::NewSimpleGzipCompressor(9)->Compress(zeros).value();
  const std::string bomb(packed->data(), packed->size());
  ASSERT_LT(bomb.size(), size_t{64} << 10);

  LocalServer<> srv;
  srv.server.Get("/fits",
                 [&](const httplib::Request&, httplib::Response& res) { res.set_content(fits, "text/plain"); });
  srv.server.Get("/big",
                 [&](const httplib::Request&, httplib::Response& res) { res.set_content(fits + "b", "text/plain"); });
  srv.server.Get("/bomb", [&](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Encoding", "gzip");
    res.set_content(bomb, "application/json");
  });
  srv.Start();

  auto transport = std::make_shared<qt::HTTPTransport>();
  transport->MaxResponseBodyBytes = limit;
  qt::Config cfg;
  cfg.URLs = {U(srv.Base())};
  cfg.Transport = transport;
  cfg.DisableRetry = true;
  auto client = MakeClient(cfg);

  auto ok = Req("GET", "/fits");
  auto res = client->Perform(ok);
  ASSERT_TRUE(res.ok()) << res.error().message();
  EXPECT_EQ(res->body.size(), limit);
  for (const char* path : {"/big", "/bomb"}) {
    auto r = Req("GET", path);
    auto refused = client->Perform(r);
    ASSERT_FALSE(refused.ok()) << path;
    EXPECT_NE(refused.error().message().find("response body larger than the limit of 1 MiB"), std::string::npos)
        << path << ": " << refused.error().message();
  }
  // The handle that refused one answer serves the next.
  auto again = Req("GET", "/fits");
  ASSERT_TRUE(client->Perform(again).ok());
}
