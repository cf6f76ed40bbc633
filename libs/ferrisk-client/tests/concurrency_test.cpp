// The search-engine client sends a burst of calls together, a connection each, and keeps a bounded
// number idle after; its product check, made on the first answers, holds none of them back.
#include <gtest/gtest.h>

#include "libs/ferrisk-client/client.h"
#include "testing/testutil/gathering_server.h"

namespace fc = ferriskclient;
namespace qt = quenmartransport;

namespace {

struct ClientBurst : ::testing::TestWithParam<size_t> {};

TEST_P(ClientBurst, EveryCallOnTheWireAtOnceAndFewIdleAfter) {
  const size_t n = GetParam();
  testutil::GatheringServer srv(n, [](const testutil::HeldRequest&) {
    return testutil::HeldAnswer{200,
                                R"({"name":"node-0","cluster_name":"c","cluster_uuid":"Fq3mDkZ8TqWc9b1n2v4FzA",)"
                                R"("version":{"number":"8.17.1","build_flavor":"default"}})",
                                {{fc::kProductHeaderName, fc::kProductName}}};
  });
  fc::Config cfg;
  cfg.Addresses = {srv.Url()};
  cfg.RequireContext = true;
  auto client = fc::NewClient(cfg).value();

  auto failures = testutil::CallFromThreads(n, [&](size_t) -> std::string {
    auto res = client->API.Info(fc::fkapi::Info::WithContext(common::Context::Background()));
    if (!res.ok()) return res.error().message();
    return res->StatusCode == 200 ? "" : std::to_string(res->StatusCode) + ": " + res->Body;
  });
  EXPECT_TRUE(failures.empty()) << failures.size() << " failed, the first: " << failures[0];
  EXPECT_EQ(srv.gathering().Groups(), 1u) << "never " << n << " calls at once";
  EXPECT_EQ(srv.Connections(), n);
  EXPECT_LE(srv.OpenClientConnections(), qt::kDefaultMaxIdleHandles);
}

INSTANTIATE_TEST_SUITE_P(Concurrency, ClientBurst, ::testing::Values(size_t{64}, size_t{256}));

}  // namespace
