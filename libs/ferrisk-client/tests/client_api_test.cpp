#include <gtest/gtest.h>

#include "libs/ferrisk-client/client.h"
#include "libs/quenmar-transport/tests/testsupport.h"

namespace fc = ferriskclient;

TEST(Client, EndpointsSendThroughTheClientRoot) {
  testsupport::LocalServer<> srv;
  httplib::Request seen;
  std::mutex mu;
  srv.server.Get("/", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mu);
    seen = req;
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
