/*
 * Runs calls through a whole client made by NewClient against local servers and checks both the
 * returned result and what reached the wire. The first test records the request in an HTTP
 * handler. The others use raw servers that replay a fixed answer and count connections, so a call
 * refused before sending shows up as an unchanged count.
 */
#include <gtest/gtest.h>

#include "libs/ferrisk-client/client.h"
#include "libs/quenmar-transport/tests/testsupport.h"

namespace fc = ferriskclient;

TEST(Client, EndpointsSendThroughTheClientRoot) {
  testsupport::LocalServer<> srv;
  httplib::Request seen;
  std::mutex mu;
  // The handler runs on a server thread, so it copies the request out under the mutex; the test
  // reads the copy only after Info() has returned.
  srv.server.Get("/", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mu);
    seen = req;
    // The client checks success answers for this product header, so without it Info() would return
    // an error instead of the body.
    res.set_header("X-Quenmar-Product", "Ferrisk");
    res.set_content(R"({"cluster_uuid":"u"})", "application/json");
  });
  srv.Start();
  fc::Config cfg;
  cfg.Addresses = {srv.Base()};
  cfg.APIKey = "key";
  auto client = fc::NewClient(cfg);
  ASSERT_TRUE(client.ok()) << client.error().message();
  auto res = client.value()->API.Info();
  ASSERT_TRUE(res.ok()) << res.error().message();
  EXPECT_EQ(res->StatusCode, 200);
  EXPECT_EQ(res->Body, R"({"cluster_uuid":"u"})");
  EXPECT_EQ(seen.get_header_value("Authorization"), "APIKey key");
  EXPECT_EQ(seen.get_header_value("X-Quenmar-Client-Meta"), client.value()->MetaHeader());
  EXPECT_EQ(seen.get_header_value("User-Agent"), fc::detail::DefaultUserAgent());
}

// An API key read from a file keeps its line feed: the first request is refused before anything
// reaches a node, once, and no node counts it as a failure (none is put aside).
TEST(Client, ApiKeyWithALineBreakIsRefusedUnsentAndOnce) {
  // Content-Length is 2 to match the body {}, so the client sees a complete answer.
  const std::string answer = "HTTP/1.1 200 OK\r\nX-Quenmar-Product: Ferrisk\r\nContent-Length: 2\r\n\r\n{}";
  testsupport::RawServer first(answer), second(answer);
  fc::Config cfg;
  // Two nodes give a wrongly retried request somewhere else to go: it would show as a second
  // failure.
  cfg.Addresses = {first.Base(), second.Base()};
  cfg.APIKey = "k3y-secret\n";
  cfg.EnableMetrics = true;
  cfg.Timers = std::make_shared<testsupport::FakeTimers>();
  auto client = fc::NewClient(cfg);
  ASSERT_TRUE(client.ok()) << client.error().message();
  auto res = client.value()->API.Info();
  ASSERT_FALSE(res.ok()) << "sent:\n" << first.Received() << second.Received();
  // The whole message is compared, which also proves that the key itself is not repeated in it.
  // The URL names the first node: a node is already chosen when the header is refused.
  EXPECT_EQ(res.error().message(), "Get \"" + first.Base() +
                                       "/\": invalid value for header \"Authorization\": it holds a control character "
                                       "(a line break at its end, as a value read with file() often has, is dropped "
                                       "with trimspace())");
  EXPECT_EQ(first.Connections() + second.Connections(), 0u);
  auto metrics = client.value()->Metrics();
  ASSERT_TRUE(metrics.ok()) << metrics.error().message();
  EXPECT_EQ(metrics->Failures, 1) << "attempts";
  for (const auto& c : metrics->Connections) EXPECT_FALSE(c.IsDead) << c.URL;
}

// A client that requires its callers' contexts refuses a call made without one before anything is
// sent; with one, or from a client that does not require it, the call goes out.
TEST(Client, ACallWithoutItsContextIsRefusedWhereContextsAreRequired) {
  const std::string answer = "HTTP/1.1 200 OK\r\nX-Quenmar-Product: Ferrisk\r\nContent-Length: 2\r\n\r\n{}";
  testsupport::RawServer server(answer);
  struct Case {
    const char* name;
    bool required, with_context, sent;
  } cases[] = {
      {"required, without", true, false, false},
      {"required, with", true, true, true},
      {"not required, without", false, false, true},
  };
  // Running total over all cases, as they share one server whose count is not reset: 0 after the
  // first case, 1 after the second, 2 after the third. Each case builds its own client, so no
  // connection is carried over from an earlier one.
  size_t connections = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fc::Config cfg;
    cfg.Addresses = {server.Base()};
    cfg.RequireContext = c.required;
    auto client = fc::NewClient(cfg);
    ASSERT_TRUE(client.ok()) << client.error().message();
    using E = fc::fkapi::SecurityGetAPIKey;
    auto res = c.with_context ? client.value()->API.Security.GetAPIKey(E::WithID("k1"),
                                                                       E::WithContext(common::Context::Background()))
                              : client.value()->API.Security.GetAPIKey(E::WithID("k1"));
    if (c.sent) {
      EXPECT_TRUE(res.ok()) << res.error().message();
      ++connections;
    } else {
      ASSERT_FALSE(res.ok());
      EXPECT_EQ(res.error().message(),
                "security.get_api_key: called without its caller's context (WithContext): nothing could cancel it");
    }
    EXPECT_EQ(server.Connections(), connections);
  }
}
