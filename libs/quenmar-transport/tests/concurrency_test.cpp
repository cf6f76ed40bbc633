// Terraform runs many calls at once: the transport puts every request of a burst on the wire
// together, on a connection of its own when none is idle, and keeps only a bounded number idle after.
#include <gtest/gtest.h>

#include "libs/quenmar-transport/tests/testsupport.h"
#include "libs/quenmar-transport/transport.h"
#include "testing/testutil/gathering_server.h"

namespace qt = quenmartransport;

namespace {

testutil::HeldAnswer ClusterInfo(const testutil::HeldRequest&) {
  return {200,
          R"({"name":"node-0","cluster_name":"c","cluster_uuid":"Fq3mDkZ8TqWc9b1n2v4FzA",)"
          R"("version":{"number":"8.17.1"}})",
          {{"X-Quenmar-Product", "Ferrisk"}}};
}

// Through the transport itself, and through the client that picks the node and retries over it.
enum class Layer { kRoundTrip, kPerform };

struct Burst : ::testing::TestWithParam<std::tuple<Layer, size_t>> {};

TEST_P(Burst, EveryRequestOnTheWireAtOnceAndFewIdleAfter) {
  const Layer layer = std::get<0>(GetParam());
  const size_t n = std::get<1>(GetParam());
  testutil::GatheringServer srv(n, ClusterInfo);
  auto transport = std::make_shared<qt::HTTPTransport>();
  qt::Config cfg;
  cfg.URLs = {qt::URL::Parse(srv.Url()).value()};
  cfg.Transport = transport;
  cfg.Timers = std::make_shared<testsupport::FakeTimers>();
  auto client = qt::New(cfg).value();

  auto failures = testutil::CallFromThreads(n, [&](size_t) -> std::string {
    qt::Request req;
    req.method = "GET";
    common::Result<qt::Response> res = common::Error("not sent");
    if (layer == Layer::kRoundTrip) {
      req.url = qt::URL::Parse(srv.Url() + "/").value();
      res = transport->RoundTrip(req);
    } else {
      req.url.path = "/";
      res = client->Perform(req);
    }
    if (!res.ok()) return res.error().message();
    return res->status_code == 200 ? "" : res->status + ": " + res->body;
  });
  EXPECT_TRUE(failures.empty()) << failures.size() << " failed, the first: " << failures[0];
  EXPECT_EQ(srv.gathering().Groups(), 1u) << "never " << n << " requests at once";
  EXPECT_EQ(srv.Connections(), n);
  EXPECT_LE(srv.OpenClientConnections(), transport->MaxIdleHandles);
}

INSTANTIATE_TEST_SUITE_P(Concurrency, Burst,
                         ::testing::Combine(::testing::Values(Layer::kRoundTrip, Layer::kPerform),
                                            ::testing::Values(size_t{64}, size_t{256})),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) == Layer::kRoundTrip ? "RoundTrip" : "Perform") +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
