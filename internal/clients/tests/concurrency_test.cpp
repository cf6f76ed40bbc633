// The holder's Pravine clients share one transport with a cookie jar: a burst of calls spread over
// the REST client, the generated alerting client and the data-view holder goes on the wire together,
// a connection each, with the debug dumps off and on, and leaves a bounded number idle.
#include <gtest/gtest.h>

#include <cstdlib>

#include "generated/alerting/client.h"
#include "internal/clients/api_client.h"
#include "internal/clients/pravine_oapi/pravine_oapi.h"
#include "libs/pravine-rest/client.h"
#include "libs/tfplugin/tflog/tflog.h"
#include "testing/testutil/gathering_server.h"

namespace {

namespace tflog = tfplugin::tflog;

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Pravine's answers, each with the session cookie it sets.
testutil::HeldAnswer Pravine(const testutil::HeldRequest& req) {
  testutil::HeldAnswer a;
  a.headers = {{"Set-Cookie", "sid=Fe26.2**a1b2; Path=/; HttpOnly"}};
  if (Contains(req.path, "/api/status")) {
    a.body = R"({"name":"pravine-0","version":{"number":"8.12.1","build_flavor":"default"},)"
             R"("status":{"overall":{"level":"available"}}})";
  } else if (Contains(req.path, "/api/alerting/rule/r")) {
    a.body = R"({"id":"r","name":"cpu","consumer":"alerts","rule_type_id":".index-threshold","enabled":true,)"
             R"("schedule":{"interval":"1m"},"params":{},"tags":[],"actions":[],"throttle":null,)"
             R"("notify_when":null,"mute_all":false,"muted_alert_ids":[],"revision":0,"created_by":"admin",)"
             R"("updated_by":"admin","api_key_owner":"admin","created_at":"2026-01-05T10:00:00.000Z",)"
             R"("updated_at":"2026-01-05T10:00:00.000Z","next_run":null,"scheduled_task_id":"r",)"
             R"("execution_status":{"status":"ok","last_execution_date":"2026-01-05T10:01:00.000Z"}})";
  } else if (Contains(req.path, "/api/data_views/data_view/v")) {
    a.body = R"({"data_view":{"id":"v","name":"logs","title":"logs-*","timeFieldName":"@timestamp",)"
             R"("namespaces":["default"],"sourceFilters":[],"fieldFormats":{},"runtimeFieldMap":{},)"
             R"("allowNoIndex":false,"version":"WzEsMV0="}})";
  } else {
    a.status = 404;
    a.body = R"({"statusCode":404,"error":"Not Found","message":"Not Found"})";
  }
  return a;
}

struct HolderBurst : ::testing::TestWithParam<std::tuple<size_t, bool>> {
  void SetUp() override {
    level_ = tflog::CurrentLevel();
    if (std::get<1>(GetParam())) {
      // Dumps are made and masked, then dropped.
      setenv("TF_LOG", "DEBUG", 1);
      tflog::SetLevel(tflog::Level::Debug);
      tflog::SetSink([](std::string_view) {});
    } else {
      unsetenv("TF_LOG");
    }
  }
  void TearDown() override {
    unsetenv("TF_LOG");
    tflog::SetLevel(level_);
    tflog::SetSink(nullptr);
  }
  tflog::Level level_ = tflog::Level::Off;
};

TEST_P(HolderBurst, EveryCallOnTheWireAtOnceAndFewIdleAfter) {
  const size_t n = std::get<0>(GetParam());
  testutil::GatheringServer srv(n, Pravine);
  clients::config::Client cfg;
  cfg.Pravine.Address = srv.Url();
  cfg.Pravine.Username = "admin";
  cfg.Pravine.Password = "s3cret";
  cfg.PravineOapi = {srv.Url(), "admin", "s3cret", "", false, {}};
  auto holder = clients::NewApiClientFromConfig(cfg, "0.11.14").value();

  auto bg = common::Context::Background();
  auto failures = testutil::CallFromThreads(n, [&](size_t i) -> std::string {
    switch (i % 3) {
      case 0: {
        auto status = (*holder->GetPravineClient())->API->PravineStatus->Get(bg);
        if (!status.ok()) return status.error().message();
        return *status && (*status)->contains("version") ? "" : "no status";
      }
      case 1: {
        auto rule =
            (*holder->GetAlertingClient())->GetRule(holder->SetAlertingAuthContext(bg), "r", "default").Execute();
        if (!rule.ok()) return rule.Err->Message();
        return rule.Result && rule.Result->Id == "r" ? "" : "no rule";
      }
      default: {
        auto found = clients::pravine_oapi::GetDataView(bg, **holder->GetPravineOapiClient(), "default", "v");
        if (found.diags.HasError()) return found.diags[0].Summary;
        return found.view ? "" : "no data view";
      }
    }
  });
  EXPECT_TRUE(failures.empty()) << failures.size() << " failed, the first: " << failures[0];
  EXPECT_EQ(srv.gathering().Groups(), 1u) << "never " << n << " calls at once";
  EXPECT_EQ(srv.Connections(), n);
  EXPECT_LE(srv.OpenClientConnections(), quenmartransport::kDefaultMaxIdleHandles);
}

INSTANTIATE_TEST_SUITE_P(Concurrency, HolderBurst,
                         ::testing::Combine(::testing::Values(size_t{64}, size_t{256}), ::testing::Bool()),
                         [](const auto& info) {
                           return std::to_string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "WithDumps" : "WithoutDumps");
                         });

}  // namespace
