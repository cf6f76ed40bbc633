// The Tavrin client sends a burst of calls together, a connection each, through its authenticating
// transport and the debug dumps (on in this binary), and keeps a bounded number idle after.
#include <gtest/gtest.h>

#include "internal/clients/tavrin/tavrin.h"
#include "libs/tfplugin/tflog/tflog.h"
#include "testing/testutil/gathering_server.h"

namespace {

namespace tflog = tfplugin::tflog;

testutil::HeldAnswer AgentPolicy(const testutil::HeldRequest& req) {
  if (req.path != "/api/tavrin/agent_policies/p")
    return {404, R"({"statusCode":404,"error":"Not Found","message":"Not Found"})"};
  return {200, R"({"item":{"id":"p","name":"hosts","namespace":"default","description":"","status":"active",)"
               R"("is_managed":false,"is_protected":false,"revision":1,"data_output_id":null,)"
               R"("monitoring_output_id":null,"tavrin_server_host_id":null,"download_source_id":null,)"
               R"("monitoring_enabled":["logs","metrics"],"inactivity_timeout":1209600,)"
               R"("updated_at":"2026-01-05T10:00:00.000Z","updated_by":"admin","has_system_monitoring":false}})"};
}

struct TavrinBurst : ::testing::TestWithParam<size_t> {
  // The dumps of a burst stay out of the test's output.
  void SetUp() override {
    tflog::SetSink([](std::string_view) {});
  }
  void TearDown() override { tflog::SetSink(nullptr); }
};

TEST_P(TavrinBurst, EveryCallOnTheWireAtOnceAndFewIdleAfter) {
  const size_t n = GetParam();
  testutil::GatheringServer srv(n, AgentPolicy);
  auto client = clients::tavrin::NewClient({srv.Url(), "admin", "s3cret", "", false, {}}).value();

  auto failures = testutil::CallFromThreads(n, [&](size_t) -> std::string {
    auto [policy, diags] = clients::tavrin::GetAgentPolicy(common::Context::Background(), *client, "p");
    if (diags.HasError()) return diags[0].Summary + ": " + diags[0].Detail;
    return policy && policy->Id == "p" ? "" : "no policy";
  });
  EXPECT_TRUE(failures.empty()) << failures.size() << " failed, the first: " << failures[0];
  EXPECT_EQ(srv.gathering().Groups(), 1u) << "never " << n << " calls at once";
  EXPECT_EQ(srv.Connections(), n);
  EXPECT_LE(srv.OpenClientConnections(), quenmartransport::kDefaultMaxIdleHandles);
}

INSTANTIATE_TEST_SUITE_P(Concurrency, TavrinBurst, ::testing::Values(size_t{64}, size_t{256}));

}  // namespace
