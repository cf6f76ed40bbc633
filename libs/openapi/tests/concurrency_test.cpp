// Each kind of generated client (the operation executor of alerting and SLO, the plain client of the
// connectors, the doer client of the dashboard app) sends a burst of calls together, a connection
// each, and keeps a bounded number idle after.
#include <gtest/gtest.h>

#include "generated/alerting/client.h"
#include "generated/connectors/connectors.gen.h"
#include "generated/pvapi/client.h"
#include "testing/testutil/gathering_server.h"

namespace {

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

testutil::HeldAnswer Pravine(const testutil::HeldRequest& req) {
  if (Contains(req.path, "/api/alerting/_health")) {
    return {200, R"({"is_sufficiently_secure":true,"has_permanent_encryption_key":true,"alerting_framework_health":)"
                 R"({"decryption_health":{"status":"ok","timestamp":"2026-01-05T10:00:00.000Z"},)"
                 R"("execution_health":{"status":"ok","timestamp":"2026-01-05T10:00:00.000Z"},)"
                 R"("read_health":{"status":"ok","timestamp":"2026-01-05T10:00:00.000Z"}}})"};
  }
  if (Contains(req.path, "/api/actions/connector/c")) {
    return {200, R"({"id":"c","name":"audit log","connector_type_id":".server-log","config":{},)"
                 R"("is_preconfigured":false,"is_deprecated":false,"is_missing_secrets":false,)"
                 R"("is_system_action":false})"};
  }
  if (Contains(req.path, "/api/tavrin/tavrin_server_hosts/h")) {
    return {200, R"({"item":{"id":"h","name":"tavrin server","host_urls":["https://tavrin.example:8220"],)"
                 R"("is_default":false,"is_internal":false,"is_preconfigured":false,"proxy_id":null}})"};
  }
  return {404, R"({"statusCode":404,"error":"Not Found","message":"Not Found"})"};
}

enum class Runtime { kExecutor, kPlain, kDoer };

std::string TestName(const ::testing::TestParamInfo<std::tuple<Runtime, size_t>>& info) {
  static const char* const kNames[] = {"Executor", "Plain", "Doer"};
  return kNames[static_cast<int>(std::get<0>(info.param))] + std::to_string(std::get<1>(info.param));
}

// One call through a client of that kind made over its own default transport; "" when answered.
std::function<std::string()> CallOf(Runtime runtime, const std::string& url) {
  auto bg = common::Context::Background();
  switch (runtime) {
    case Runtime::kExecutor: {
      alerting::Configuration cfg;
      cfg.Servers = {{url, "", {}}};
      auto api = alerting::NewAPIClient(std::move(cfg)).AlertingAPI;
      return [api, bg]() -> std::string {
        auto out = api->GetAlertingHealth(bg, "default").Execute();
        if (!out.ok()) return out.Err->Message();
        return out.Result && out.Result->IsSufficientlySecure == true ? "" : "no health report";
      };
    }
    case Runtime::kPlain: {
      auto client = std::make_shared<connectors::Client>(connectors::NewClient(url).value());
      return [client, bg]() -> std::string {
        auto res = client->GetConnector(bg, "default", "c");
        if (!res.ok()) return res.error().message();
        auto parsed = connectors::ParseGetConnectorResponse(*res);
        if (!parsed.ok()) return parsed.error().message();
        return parsed->JSON200 ? "" : parsed->Body;
      };
    }
    case Runtime::kDoer: {
      auto client = std::make_shared<pvapi::ClientWithResponses>(pvapi::NewClientWithResponses(url + "/").value());
      return [client, bg]() -> std::string {
        auto res = client->GetTavrinTavrinServerHostsItemidWithResponse(bg, "h");
        if (!res.ok()) return res.error().message();
        return res->JSON200 && res->JSON200->Item.Id == "h" ? "" : res->Body;
      };
    }
  }
  return {};
}

struct GeneratedBurst : ::testing::TestWithParam<std::tuple<Runtime, size_t>> {};

TEST_P(GeneratedBurst, EveryCallOnTheWireAtOnceAndFewIdleAfter) {
  const auto [runtime, n] = GetParam();
  testutil::GatheringServer srv(n, Pravine);
  auto call = CallOf(runtime, srv.Url());

  auto failures = testutil::CallFromThreads(n, [&](size_t) { return call(); });
  EXPECT_TRUE(failures.empty()) << failures.size() << " failed, the first: " << failures[0];
  EXPECT_EQ(srv.gathering().Groups(), 1u) << "never " << n << " calls at once";
  EXPECT_EQ(srv.Connections(), n);
  EXPECT_LE(srv.OpenClientConnections(), quenmartransport::kDefaultMaxIdleHandles);
}

INSTANTIATE_TEST_SUITE_P(Concurrency, GeneratedBurst,
                         ::testing::Combine(::testing::Values(Runtime::kExecutor, Runtime::kPlain, Runtime::kDoer),
                                            ::testing::Values(size_t{64}, size_t{256})),
                         TestName);

}  // namespace
