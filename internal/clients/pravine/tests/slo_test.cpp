// SLO operations against the fake Pravine: bodies, group-by forms, absence and errors.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "internal/clients/api_client.h"
#include "internal/clients/pravine/pravine.h"
#include "testing/fakepravine/fakepravine.h"

namespace {

using nlohmann::json;

// A new fixture object is built for each test, so stored SLOs, recorded requests and pending
// faults do not carry over from one test to the next. The fake is declared before the holder and
// so outlives it: members are destroyed in reverse order.
struct SloOps : ::testing::Test {
  fakepravine::Server fake;
  std::shared_ptr<clients::ApiClient> holder;
  common::Context bg = common::Context::Background();

  void SetUp() override {
    clients::config::Client cfg;
    cfg.Pravine.Address = fake.Url();
    cfg.Pravine.Username = "admin";
    cfg.Pravine.Password = "s3cret";
    auto h = clients::NewApiClientFromConfig(cfg, "test");
    // A fatal failure in SetUp keeps the test body from running, which is why the tests
    // dereference the holder without checking it.
    ASSERT_TRUE(h.ok()) << h.error().message();
    holder = *h;
  }
  // Needs at least one recorded request, and the latest must carry a JSON body: parse throws on
  // empty text. Call it right after a create or update, before another call adds its own request.
  json LastBody() const { return json::parse(fake.Requests().back().body); }
  // GroupBy and Settings stay unset, so tests can see that unset members are left out of the body.
  // An empty id leaves the choice to the server; a set one is sent as "id".
  static models::Slo Availability(const std::string& id) {
    models::Slo s;
    s.SloID = id;
    s.SpaceID = "team-a";
    s.Name = "checkout";
    s.Description = "errors";
    slo::IndicatorPropertiesApmAvailability a;
    a.Type = "sli.apm.transactionErrorRate";
    a.Params.Service = "checkout";
    a.Params.Environment = "prod";
    a.Params.TransactionType = "request";
    a.Params.TransactionName = "GET /";
    a.Params.Index = "metrics-apm*";
    s.Indicator.IndicatorPropertiesApmAvailability = a;
    s.TimeWindow = {"30d", "rolling"};
    s.BudgetingMethod = slo::BudgetingMethod("occurrences");
    s.Objective.Target = 0.99;
    s.Tags = {"team"};
    return s;
  }
};

TEST_F(SloOps, CreateReadUpdateDelete) {
  auto s = Availability("");
  // The flag is the one GroupByForms calls multi: it decides whether a group-by of one value goes
  // out as a list or as plain text.
  auto [created, cd] = clients::pravine::CreateSlo(bg, *holder, true, s);
  ASSERT_FALSE(cd.HasError()) << cd[0].Summary;
  auto reqs = fake.Requests();
  EXPECT_EQ(reqs.back().path, "/s/team-a/api/observability/slos");
  EXPECT_EQ(reqs.back().Header("pvn-xsrf"), "true");
  // Whole objects are compared, so a stray "id", "settings" or "groupBy" for a field the model
  // leaves unset fails here. The space belongs to the path alone and must not show up in the body.
  EXPECT_EQ(LastBody(), json::parse(R"({
    "name": "checkout", "description": "errors",
    "indicator": {"params": {"service": "checkout", "environment": "prod", "transactionType": "request",
                             "transactionName": "GET /", "index": "metrics-apm*"},
                  "type": "sli.apm.transactionErrorRate"},
    "timeWindow": {"duration": "30d", "type": "rolling"}, "budgetingMethod": "occurrences",
    "objective": {"target": 0.99}, "tags": ["team"]})"));
  ASSERT_TRUE(created);
  ASSERT_FALSE(created->SloID.empty());  // the server's
  EXPECT_EQ(created->Name, "checkout");

  // Read: the fake's defaults come back; a single group-by text becomes a one-element list.
  auto [read, rd] = clients::pravine::GetSlo(bg, *holder, created->SloID, "team-a");
  ASSERT_FALSE(rd.HasError()) << rd[0].Summary;
  EXPECT_EQ(fake.Requests().back().Header("pvn-xsrf"), "true");  // also on the read
  ASSERT_TRUE(read);
  EXPECT_EQ(read->SpaceID, "team-a");
  EXPECT_EQ(read->GroupBy, (std::vector<std::string>{"*"}));
  ASSERT_TRUE(read->Settings);
  EXPECT_EQ(read->Settings->SyncDelay, std::optional<std::string>("1m"));
  ASSERT_TRUE(read->Indicator.IndicatorPropertiesApmAvailability);
  EXPECT_EQ(read->Indicator.IndicatorPropertiesApmAvailability->Params.Service, "checkout");

  // Starting from the SLO just read carries over its id and space, which the update needs for its
  // path. Name and description are blanked and the settings dropped to tell two things apart:
  // empty text is still sent as "", while an unset member is not sent at all.
  auto upd = *read;
  upd.Name = "";
  upd.Description = "";
  upd.Settings.reset();
  upd.GroupBy = std::vector<std::string>{"host.name", "service.name"};
  auto [updated, ud] = clients::pravine::UpdateSlo(bg, *holder, true, upd);
  ASSERT_FALSE(ud.HasError()) << ud[0].Summary;
  EXPECT_EQ(fake.Requests().back().method, "PUT");
  EXPECT_EQ(fake.Requests().back().path, "/s/team-a/api/observability/slos/" + created->SloID);
  auto body = LastBody();
  EXPECT_EQ(body["name"], "");
  EXPECT_EQ(body["description"], "");
  EXPECT_FALSE(body.contains("settings"));
  // JSON arrays compare element by element, so the order of the group-by fields must survive as
  // well.
  EXPECT_EQ(body["groupBy"], json::parse(R"(["host.name", "service.name"])"));
  ASSERT_TRUE(updated);
  EXPECT_EQ(updated->GroupBy, (std::vector<std::string>{"host.name", "service.name"}));

  // DeleteSlo takes the space before the id, GetSlo the id before the space. Both are strings, so
  // the compiler does not notice a swap.
  EXPECT_FALSE(clients::pravine::DeleteSlo(bg, *holder, "team-a", created->SloID).HasError());
  auto [gone, gd] = clients::pravine::GetSlo(bg, *holder, created->SloID, "team-a");
  // Absence is no SLO together with no diagnostics whatsoever; the empty() check is stricter than
  // HasError and would also catch a warning.
  EXPECT_FALSE(gone);
  EXPECT_TRUE(gd.empty());

  EXPECT_TRUE(clients::pravine::DeleteSlo(bg, *holder, "team-a", created->SloID).empty());  // gone already: done
}

TEST_F(SloOps, GroupByForms) {
  using L = std::optional<std::vector<std::string>>;
  // The optional separates a group-by that is not set (nullopt) from one that is set to an empty
  // list; the two must lead to different bodies.
  struct Case {
    const char* name;
    L group_by;
    bool multi;
    const char* want;  // the "groupBy" member sent; nullptr: not sent
  };
  // Only a single value for an older server collapses to plain text: {"a"} with multi false is
  // sent as "a", with multi true as ["a"]. An empty list stays [] under either flag, and an absent
  // one sends no member.
  const std::vector<Case> cases = {
      {"two values, newer server", L{{"a", "b"}}, true, R"(["a","b"])"},
      {"one value, newer server", L{{"a"}}, true, R"(["a"])"},
      {"one value, older server", L{{"a"}}, false, R"("a")"},
      {"empty list, older server", L{std::vector<std::string>{}}, false, "[]"},
      {"empty list, newer server", L{std::vector<std::string>{}}, true, "[]"},
      {"absent", std::nullopt, true, nullptr},
  };
  int n = 0;
  for (const auto& c : cases) {
    // All cases share one fake, so each creates its SLO under an id of its own, g0 to g5 for the
    // six rows.
    auto s = Availability("g" + std::to_string(n++));
    s.GroupBy = c.group_by;
    auto [created, d] = clients::pravine::CreateSlo(bg, *holder, c.multi, s);
    ASSERT_FALSE(d.HasError()) << c.name;
    EXPECT_EQ(created->SloID, s.SloID) << c.name;
    auto body = LastBody();
    EXPECT_EQ(body["id"], s.SloID) << c.name;
    if (c.want) {
      EXPECT_EQ(body["groupBy"], json::parse(c.want)) << c.name;
    } else {
      EXPECT_FALSE(body.contains("groupBy")) << c.name;
    }
  }
}

// Goes from the inside out: models refused before a request is made, error statuses, successes
// without an SLO in them, and finally a holder that has no client.
TEST_F(SloOps, RefusalsAndErrors) {
  auto timeslice = Availability("t");
  timeslice.Indicator = {};
  // The presence of the member is enough for the refusal; its fields are left at their defaults.
  // Clearing the indicator first removes the availability member that would otherwise be accepted.
  timeslice.Indicator.IndicatorPropertiesTimesliceMetric = slo::IndicatorPropertiesTimesliceMetric{};
  auto none = Availability("n");
  none.Indicator = {};
  struct Case {
    const char* name;
    models::Slo model;
    const char* want;
  };
  for (const auto& c :
       std::vector<Case>{{"time-slice", timeslice, "unknown indicator type: *slo.IndicatorPropertiesTimesliceMetric"},
                         {"no member", none, "unknown indicator type: <nil>"}}) {
    // Clearing first makes the check for no requests at the end of the loop cover just this case's
    // two calls.
    fake.ClearRequests();
    auto [cr, cd] = clients::pravine::CreateSlo(bg, *holder, true, c.model);
    auto [up, ud] = clients::pravine::UpdateSlo(bg, *holder, true, c.model);
    EXPECT_FALSE(cr || up) << c.name;
    ASSERT_EQ(cd.size(), 1u);
    EXPECT_EQ(cd[0].Summary, c.want);
    // Create and update must refuse a model with identical diagnostics, so the wording is checked
    // on the create alone.
    EXPECT_EQ(ud, cd) << c.name;
    EXPECT_TRUE(fake.Requests().empty()) << c.name;
  }

  // An error status: the client's error text, no detail.
  fake.AddFault({"POST", "/api/observability/slos", 1, {}, 500, ""});
  // The fault names neither the space prefix nor an id, yet it applies to
  // /s/team-a/api/observability/slos here and to the path ending in /slos/e for the read below.
  auto [cr, cd] = clients::pravine::CreateSlo(bg, *holder, true, Availability("e"));
  EXPECT_FALSE(cr);
  ASSERT_EQ(cd.size(), 1u);
  EXPECT_EQ(cd[0].Summary, "500 Internal Server Error");
  EXPECT_EQ(cd[0].Detail, "");
  fake.AddFault({"GET", "/api/observability/slos", 1, {}, 503, ""});
  auto [rd, rdd] = clients::pravine::GetSlo(bg, *holder, "e", "team-a");
  ASSERT_EQ(rdd.size(), 1u);
  EXPECT_EQ(rdd[0].Summary, "503 Service Unavailable");

  // A success that holds no SLO (JSON null, an object without its id): an error naming the call,
  // never a blank SLO, nor (for the read) one that is gone.
  ASSERT_FALSE(clients::pravine::CreateSlo(bg, *holder, true, Availability("s1")).second.HasError());
  // The calls are wrapped in lambdas because each runs once per body, and only after its own fault
  // has been added. That s1 could be created just before also shows that the earlier POST fault
  // was used up by one request.
  const std::vector<std::pair<const char*, std::function<clients::pravine::Found<models::Slo>()>>> calls = {
      {"POST", [&] { return clients::pravine::CreateSlo(bg, *holder, true, Availability("s2")); }},
      {"PUT", [&] { return clients::pravine::UpdateSlo(bg, *holder, true, Availability("s1")); }},
      {"GET", [&] { return clients::pravine::GetSlo(bg, *holder, "s1", "team-a"); }},
  };
  const std::map<std::string, std::string> summaries = {{"POST", "Create slo returned an empty response"},
                                                        {"PUT", "Update slo returned an empty response"},
                                                        {"GET", "Get slo returned an empty response"}};
  // Two bodies times three calls give six rounds. The second body is valid JSON with a name, so it
  // is the missing id that has to be noticed.
  for (const char* body : {"null", R"({"name":"checkout"})"}) {
    for (const auto& [method, call] : calls) {
      SCOPED_TRACE(std::string(method) + " " + body);
      fake.AddFault({method, "/api/observability/slos", 1, {}, 200, body});
      auto [got, d] = call();
      EXPECT_FALSE(got);
      ASSERT_EQ(d.size(), 1u);
      EXPECT_EQ(d[0].Summary, summaries.at(method));
    }
  }

  // A default-constructed holder has no SLO client, and the calls must report that as a
  // diagnostic. The address of a server is never needed for these three checks.
  clients::ApiClient empty;
  EXPECT_EQ(clients::pravine::GetSlo(bg, empty, "s", "default").second[0].Summary, "slo client not found");
  EXPECT_EQ(clients::pravine::DeleteSlo(bg, empty, "default", "s")[0].Summary, "slo client not found");
  EXPECT_EQ(clients::pravine::CreateSlo(bg, empty, true, Availability("")).second[0].Summary, "slo client not found");
}

}  // namespace
