// Deletes against the fake Pravine: what the server no longer holds is deleted already (an earlier
// delete whose answer was lost), so its 404 is success; any other refusal fails.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "internal/clients/api_client.h"
#include "internal/clients/lookup.h"
#include "internal/clients/pravine/pravine.h"
#include "internal/clients/pravine/rest.h"
#include "testing/fakepravine/fakepravine.h"

namespace {

TEST(PravineDeletes, GoneIsDoneOtherRefusalsFail) {
  fakepravine::Server fake;
  clients::config::Client cfg;
  cfg.Pravine.Address = fake.Url();
  cfg.Pravine.Username = "admin";
  cfg.Pravine.Password = "s3cret";
  auto h = clients::NewApiClientFromConfig(cfg, "test");
  ASSERT_TRUE(h.ok()) << h.error().message();
  clients::ApiClient& holder = **h;
  auto [client, rd] = clients::PravineClientOf(&holder);
  ASSERT_TRUE(client) << rd[0].Summary;
  auto rest = client;  // a plain name, not a structured binding: the cases' lambdas capture it
  common::Context bg = common::Context::Background();

  namespace pv = clients::pravine;
  struct Case {
    std::string path;  // of the delete request
    int gone_status;   // what the fake answers, as the server does, for an object it does not hold
    std::function<pv::Diagnostics()> del;
    std::string summary;  // of the error for any other refusal; "" when it is the client's own text
  };
  const std::vector<Case> cases = {
      {"/s/team-a/api/alerting/rule/gone", 404, [&] { return pv::DeleteAlertingRule(bg, holder, "gone", "team-a"); },
       "Unable to delete alerting rule"},
      {"/s/team-a/api/observability/slos/gone", 404, [&] { return pv::DeleteSlo(bg, holder, "team-a", "gone"); },
       "Unable to delete slo with ID gone"},
      {"/s/team-a/api/actions/connector/gone", 404, [&] { return pv::DeleteConnector(bg, holder, "gone", "team-a"); },
       "failed to delete connector: got status [500] [500 Internal Server Error]"},
      {"/api/spaces/space/gone", 404, [&] { return pv::DeleteSpace(bg, *rest, "gone"); }, ""},
      {"/api/security/role/gone", 404, [&] { return pv::DeleteRole(bg, *rest, "gone"); }, ""},
      {"/api/synthetics/private_locations/gone", 404, [&] { return pv::DeletePrivateLocation(bg, *rest, "gone"); },
       "Failed to delete private location `gone`"},
      // The bulk delete answers 200 with "deleted": false for an id it does not hold.
      {"/api/synthetics/monitors", 200, [&] { return pv::DeleteMonitor(bg, *rest, "gone", "default", "default/gone"); },
       "Failed to delete monitor `default/gone`, namespace default"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    fake.ClearRequests();
    auto d = c.del();
    EXPECT_TRUE(d.empty()) << d[0].Summary << ": " << d[0].Detail;
    auto sent = fake.Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "DELETE");
    EXPECT_EQ(sent[0].path, c.path);
    EXPECT_EQ(sent[0].status, c.gone_status);

    fake.AddFault({"DELETE", c.path, 1, {}, 500, ""});
    auto failed = c.del();
    ASSERT_TRUE(failed.HasError());
    if (!c.summary.empty()) {
      EXPECT_EQ(failed.Errors()[0].Summary, c.summary);
    }
  }

  // The server's own refusal fails too: the default space is not deleted.
  EXPECT_TRUE(pv::DeleteSpace(bg, *rest, "default").HasError());
}

}  // namespace
