// Rule operations against the fake Pravine: the bodies sent, the models decoded, absence and the
// error statuses as diagnostics.
#include <gtest/gtest.h>

#include <functional>

#include "internal/clients/api_client.h"
#include "internal/clients/pravine/pravine.h"
#include "testing/fakepravine/fakepravine.h"

namespace {

using nlohmann::json;

// Runs the alerting rule calls through a real API client aimed at the fake server the fixture
// holds, and checks both ends: the requests the fake recorded and the models or diagnostics the
// calls return. SetUp builds the client from the fake's address, so everything that uses the
// holder depends on it having run. Most tests start from the same small rule and set only the
// members under test. Error paths are reached by queueing a fault on the fake just before the
// call, by stopping the fake, or by using a client with nothing configured.
struct RuleOps : ::testing::Test {
  fakepravine::Server fake;
  std::shared_ptr<clients::ApiClient> holder;
  common::Context bg = common::Context::Background();

  // The fake is a member, so it exists and has an address before this runs. A fatal failure here
  // makes gtest skip the test body, which is why the tests dereference the holder without checking
  // it.
  void SetUp() override {
    clients::config::Client cfg;
    cfg.Pravine.Address = fake.Url();
    cfg.Pravine.Username = "admin";
    cfg.Pravine.Password = "s3cret";
    auto h = clients::NewApiClientFromConfig(cfg, "test");
    ASSERT_TRUE(h.ok()) << h.error().message();
    holder = *h;
  }
  // Create and update take this source, while get and delete take the holder itself. It
  // dereferences the holder, so it can be used only after SetUp has succeeded.
  clients::pravine::HolderAlertingSource source() const { return clients::pravine::HolderAlertingSource(*holder); }
  // Walks the log from the newest request back, so a PUT body is still found when a toggle POST
  // followed it. With no match the result is JSON null, which compares unequal to an expected
  // object instead of crashing the test.
  json LastBody(const std::string& method) const {
    auto reqs = fake.Requests();
    for (auto it = reqs.rbegin(); it != reqs.rend(); ++it)
      if (it->method == method) return json::parse(it->body);
    return nullptr;
  }
  // Leaves Enabled, NotifyWhen, Tags, AlertDelay, Throttle and Actions unset, so a test can see
  // which members are sent although nobody set them.
  static models::AlertingRule Minimal(const std::string& id) {
    models::AlertingRule r;
    r.RuleID = id;
    r.SpaceID = "team-a";
    r.Name = "errors";
    r.Consumer = "alerts";
    r.RuleTypeID = ".index-threshold";
    r.Schedule.Interval = "1m";
    r.Params = json{{"threshold", json::array({10})}};
    return r;
  }
};

TEST_F(RuleOps, CreateBodyAndDecodedModel) {
  // The slash in the id is deliberate: it must arrive escaped as r%2F1, or the server would see
  // two path segments.
  auto rule = Minimal("r/1");
  rule.Enabled = true;
  rule.NotifyWhen = "onActiveAlert";
  rule.Tags = std::vector<std::string>{"a", "b"};
  rule.AlertDelay = 3;
  // The two trailing empty initializers leave frequency and filter absent, and neither key may
  // then appear in the body.
  models::AlertingRuleAction plain{"threshold met", "conn-1", json{{"level", "info"}}, {}, {}};
  // Null params are sent as null, a frequency without a throttle omits that key, and a filter
  // holding only a timeframe omits the query.
  models::AlertingRuleAction timed{
      "threshold met", "conn-2", nullptr, models::ActionFrequency{true, "onThrottleInterval", std::nullopt},
      models::ActionAlertsFilter{std::nullopt,
                                 models::AlertsFilterTimeframe{std::vector<int32_t>{1, 7}, "UTC", "08:00", "17:30"}}};
  // Empty params stay {} and do not turn into null. A query on its own also brings an empty
  // "filters" list into the body.
  models::AlertingRuleAction queried{"recovered", "conn-3", json::object(),
                                     models::ActionFrequency{false, "onActiveAlert", "10m"},
                                     models::ActionAlertsFilter{"host.name: *", std::nullopt}};
  // A filter that is present but blank is sent as {}, unlike the first action's absent filter,
  // which sends no key at all.
  models::AlertingRuleAction empty_filter{"g", "conn-4", nullptr, {}, models::ActionAlertsFilter{}};
  rule.Actions = {plain, timed, queried, empty_filter};

  auto [got, diags] = clients::pravine::CreateAlertingRule(bg, source(), rule);
  // The streamed text is evaluated only when the assertion fails, so indexing the first error is
  // fine on the success path.
  ASSERT_FALSE(diags.HasError()) << diags.Errors()[0].Summary;
  auto reqs = fake.Requests();
  ASSERT_EQ(reqs.back().path, "/s/team-a/api/alerting/rule/r%2F1");
  EXPECT_EQ(reqs.back().Header("pvn-xsrf"), "true");
  // Both sides are parsed, so member order does not matter but the exact set of members does. The
  // rule never set a throttle, yet "throttle": null is expected.
  EXPECT_EQ(json::parse(reqs.back().body), json::parse(R"({
    "actions": [
      {"group": "threshold met", "id": "conn-1", "params": {"level": "info"}},
      {"group": "threshold met", "id": "conn-2", "params": null,
       "frequency": {"summary": true, "notify_when": "onThrottleInterval"},
       "alerts_filter": {"timeframe": {"days": [1, 7], "hours": {"start": "08:00", "end": "17:30"}, "timezone": "UTC"}}},
      {"group": "recovered", "id": "conn-3", "params": {},
       "frequency": {"summary": false, "notify_when": "onActiveAlert", "throttle": "10m"},
       "alerts_filter": {"query": {"pql": "host.name: *", "filters": []}}},
      {"group": "g", "id": "conn-4", "params": null, "alerts_filter": {}}
    ],
    "alert_delay": {"active": 3}, "consumer": "alerts", "enabled": true, "name": "errors",
    "notify_when": "onActiveAlert", "params": {"threshold": [10]}, "rule_type_id": ".index-threshold",
    "schedule": {"interval": "1m"}, "tags": ["a", "b"], "throttle": null})"));

  ASSERT_TRUE(got);
  EXPECT_EQ(got->RuleID, "r/1");
  EXPECT_EQ(got->SpaceID, "team-a");
  EXPECT_EQ(got->Enabled, std::optional<bool>(true));
  EXPECT_EQ(got->NotifyWhen, std::optional<std::string>("onActiveAlert"));
  EXPECT_EQ(got->AlertDelay, std::optional<float>(3));
  // The task id and execution status were not in the body sent, so they can only have come from
  // decoding the answer.
  EXPECT_EQ(got->ScheduledTaskID, std::optional<std::string>("r/1"));
  EXPECT_EQ(got->ExecutionStatus.Status, std::optional<std::string>("pending"));
  EXPECT_TRUE(got->ExecutionStatus.LastExecutionDate);
  ASSERT_EQ(got->Actions.size(), 4u);
  EXPECT_EQ(got->Actions[0].Params, json({{"level", "info"}}));
  EXPECT_FALSE(got->Actions[0].Frequency);
  // Both levels are asserted first because the next lines dereference them. Filter and timeframe
  // are separate optionals, and the query beside them stays absent.
  ASSERT_TRUE(got->Actions[1].AlertsFilter && got->Actions[1].AlertsFilter->Timeframe);
  EXPECT_EQ(got->Actions[1].AlertsFilter->Timeframe->Days, (std::vector<int32_t>{1, 7}));
  EXPECT_EQ(got->Actions[1].AlertsFilter->Timeframe->HoursEnd, "17:30");
  EXPECT_FALSE(got->Actions[1].AlertsFilter->Pql);
  EXPECT_FALSE(got->Actions[1].Frequency->Throttle);
  EXPECT_EQ(got->Actions[2].AlertsFilter->Pql, std::optional<std::string>("host.name: *"));
  EXPECT_EQ(got->Actions[2].Frequency->Throttle, std::optional<std::string>("10m"));

  // Read gives the same rule back; a rule id holding "/" is a single path segment.
  auto [read, rdiags] = clients::pravine::GetAlertingRule(bg, *holder, "r/1", "team-a");
  ASSERT_FALSE(rdiags.HasError());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Name, "errors");
  EXPECT_EQ(read->Tags, (std::vector<std::string>{"a", "b"}));
}

TEST_F(RuleOps, MinimalRuleSendsEmptyActionsNullThrottleNoTags) {
  // An empty id asks the server to choose one. The id segment is then blank, so the request path
  // ends in a slash.
  auto rule = Minimal("");
  rule.Schedule.Interval = "";
  rule.Params = nullptr;
  auto [got, diags] = clients::pravine::CreateAlertingRule(bg, source(), rule);
  // The fake fills what was not sent; the server chose the identifier.
  ASSERT_FALSE(diags.HasError()) << diags.Errors()[0].Summary;
  EXPECT_EQ(fake.Requests().back().path, "/s/team-a/api/alerting/rule/");
  // Unset enabled, tags, notify_when and alert_delay are left out, while actions, params, throttle
  // and the schedule are written even when empty or null.
  EXPECT_EQ(LastBody("POST"), json::parse(R"({"actions": [], "consumer": "alerts", "name": "errors",
    "params": null, "rule_type_id": ".index-threshold", "schedule": {"interval": ""}, "throttle": null})"));
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->RuleID.empty());
  EXPECT_FALSE(got->NotifyWhen);  // answered as null
  EXPECT_FALSE(got->Throttle);
  EXPECT_FALSE(got->AlertDelay);
  EXPECT_TRUE(got->Actions.empty());

  // Starting from the decoded answer changes what is sent: the tags now hold the empty list the
  // fake filled in, so the PUT carries "tags": [], which the create body did not have.
  auto update = *got;
  update.Enabled = true;
  update.Params = nullptr;  // answered as {}
  auto [upd, udiags] = clients::pravine::UpdateAlertingRule(bg, source(), update);
  ASSERT_FALSE(udiags.HasError()) << udiags.Errors()[0].Summary;
  // Consumer, rule type and enabled are set on the model but must stay out of an update body. The
  // enabled state travels in a separate call.
  EXPECT_EQ(LastBody("PUT"), json::parse(R"({"actions": [], "name": "errors", "params": null,
    "schedule": {"interval": ""}, "tags": [], "throttle": null})"));
}

// The update compares the state reported by the PUT with the wanted one, counting absent as false,
// and sends a toggle only when they differ. For example, enabled on the server with nothing wanted
// gives a PUT and then /_disable.
TEST_F(RuleOps, UpdateBringsTheEnabledStateInLine) {
  struct Case {
    const char* name;
    std::optional<bool> server_enabled;  // before the update
    std::optional<bool> wanted;
    const char* toggle;  // the path suffix of the follow-up call, "" for none
  };
  const std::vector<Case> cases = {
      {"absent disables an enabled rule", true, std::nullopt, "/_disable"},
      {"false disables an enabled rule", true, false, "/_disable"},
      {"true keeps an enabled rule", true, true, ""},
      {"true enables a disabled rule", false, true, "/_enable"},
      {"absent keeps a disabled rule", false, std::nullopt, ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    // All cases share one fake, so each needs its own id (u0, u1 and so on); a repeated id would
    // be answered with a conflict.
    auto rule = Minimal("u" + std::to_string(n++));
    rule.Enabled = c.server_enabled;
    ASSERT_FALSE(clients::pravine::CreateAlertingRule(bg, source(), rule).second.HasError()) << c.name;
    // Drops the create request, so index 0 is the PUT and index 1, if there is one, is the toggle.
    fake.ClearRequests();
    rule.Enabled = c.wanted;
    rule.Name = "renamed";
    auto [got, diags] = clients::pravine::UpdateAlertingRule(bg, source(), rule);
    ASSERT_FALSE(diags.HasError()) << c.name;
    auto reqs = fake.Requests();
    ASSERT_EQ(reqs.size(), std::string(c.toggle).empty() ? 1u : 2u) << c.name;
    EXPECT_EQ(reqs[0].method, "PUT");
    EXPECT_EQ(json::parse(reqs[0].body).count("enabled"), 0u) << c.name;
    if (reqs.size() == 2) {
      EXPECT_EQ(reqs[1].path, "/s/team-a/api/alerting/rule/" + rule.RuleID + c.toggle) << c.name;
      EXPECT_EQ(reqs[1].Header("pvn-xsrf"), "true");
    }
    // The model is the update call's report, before the toggle.
    ASSERT_TRUE(got);
    // The returned model can lag behind the server. In the first case it still says enabled while
    // the stored rule, checked below, is already disabled.
    EXPECT_EQ(got->Enabled, c.server_enabled) << c.name;
    EXPECT_EQ(got->Name, "renamed");
    auto stored = fake.Object(fakepravine::kRule, "team-a", rule.RuleID);
    EXPECT_EQ((*stored)["enabled"].get<bool>(), c.wanted.value_or(false)) << c.name;
  }
}

TEST_F(RuleOps, ErrorsAndAbsence) {
  auto rule = Minimal("dup");
  ASSERT_FALSE(clients::pravine::CreateAlertingRule(bg, source(), rule).second.HasError());

  // A conflict has its own summary holding status, space and id, with the detail left empty,
  // unlike the other statuses tested below.
  auto [again, conflict] = clients::pravine::CreateAlertingRule(bg, source(), rule);
  EXPECT_FALSE(again);
  ASSERT_EQ(conflict.Errors().size(), 1u);
  EXPECT_EQ(conflict.Errors()[0].Summary,
            "Status code [409], Saved object [team-a/dup] conflict (Rule ID already exists in this Space)");
  EXPECT_EQ(conflict.Errors()[0].Detail, "");

  // A missing rule is neither a value nor an error, so a caller has to test the optional as well
  // as the diagnostics.
  auto [none, nd] = clients::pravine::GetAlertingRule(bg, *holder, "missing", "team-a");
  EXPECT_FALSE(none);
  EXPECT_FALSE(nd.HasError());
  EXPECT_EQ(nd.Errors().size(), 0u);

  // A delete of what is gone already is done.
  EXPECT_TRUE(clients::pravine::DeleteAlertingRule(bg, *holder, "missing", "team-a").empty());

  struct Case {
    const char* name;
    const char* method;
    // Deferred so that the fault can be queued before the call is made. The lambdas capture by
    // reference and are run only inside this test.
    std::function<clients::pravine::Diagnostics()> run;
    const char* summary;
  };
  const std::vector<Case> cases = {
      {"create", "POST", [&] { return clients::pravine::CreateAlertingRule(bg, source(), Minimal("x")).second; },
       "Unable to create alerting rule"},
      {"update", "PUT", [&] { return clients::pravine::UpdateAlertingRule(bg, source(), rule).second; },
       "Unable to update alerting rule"},
      {"read", "GET", [&] { return clients::pravine::GetAlertingRule(bg, *holder, "dup", "team-a").second; },
       "Unable to get alerting rule"},
      {"delete", "DELETE", [&] { return clients::pravine::DeleteAlertingRule(bg, *holder, "dup", "team-a"); },
       "Unable to delete alerting rule"},
  };
  for (const auto& c : cases) {
    // The path given is just a fragment of the real one, which starts with the space prefix and
    // may end in an id.
    fake.AddFault({c.method, "/api/alerting/rule", 1, {}, 500, "boom"});
    auto d = c.run();
    ASSERT_EQ(d.Errors().size(), 1u) << c.name;
    EXPECT_EQ(d.Errors()[0].Summary, c.summary);
    EXPECT_EQ(d.Errors()[0].Detail, "Failed with: boom");
  }
  // A failing disable after a successful update.
  rule.Enabled = false;
  // Matches only the toggle's path, so the PUT before it goes through normally.
  fake.AddFault({"POST", "/_disable", 1, {}, 503, "later"});
  auto [upd, ud] = clients::pravine::UpdateAlertingRule(bg, source(), rule);
  // The new values are already on the server at this point, but the caller gets no rule back, only
  // the error.
  EXPECT_FALSE(upd);
  ASSERT_EQ(ud.Errors().size(), 1u);
  EXPECT_EQ(ud.Errors()[0].Summary, "Unable to disable alerting rule");
  EXPECT_EQ(ud.Errors()[0].Detail, "Failed with: later");
}

// A success that holds no whole rule is an error naming the call, with the reason as detail: read
// as a blank rule, JSON null or an object without the rule's id once wrote empty values over the
// state and a create recorded the id "<space>/"; an object without the other members a rule
// requires (or with them null) wrote consumer "", interval "", params "null" and enabled false.
TEST_F(RuleOps, AnswersWithoutTheRule) {
  auto rule = Minimal("r1");
  ASSERT_FALSE(clients::pravine::CreateAlertingRule(bg, source(), rule).second.HasError());
  // Taken from a complete stored rule, so the two nulled members are the only ones the error may
  // list.
  json nulled = *fake.Object(fakepravine::kRule, "team-a", "r1");
  nulled["params"] = nullptr;
  nulled["schedule"] = nullptr;
  // The whole rule with an unknown member nested beyond the reader's limit.
  std::string deep = fake.Object(fakepravine::kRule, "team-a", "r1")->dump();
  std::string nested = "1";
  // Wraps the value in 600 objects, well past the 512 levels named in the expected message.
  for (int i = 0; i < 600; ++i) nested = "{\"a\":" + nested + "}";
  // The dumped text ends with the rule's closing brace, so inserting one character before the end
  // adds "x" as a last top-level member and leaves the rest of the rule whole.
  deep.insert(deep.size() - 1, ",\"x\":" + nested);

  struct Call {
    const char* method;
    std::function<clients::pravine::Found<models::AlertingRule>()> run;
    const char* summary;
    const char* empty;  // the detail for an answer that holds no rule at all
  };
  const std::vector<Call> calls = {
      {"POST", [&] { return clients::pravine::CreateAlertingRule(bg, source(), Minimal("r2")); },
       "Create rule returned an empty response", "Create rule returned an empty response with HTTP status code [200]."},
      {"PUT", [&] { return clients::pravine::UpdateAlertingRule(bg, source(), rule); },
       "Update rule returned an empty response", "Update rule returned an empty response with HTTP status code [200]."},
      {"GET", [&] { return clients::pravine::GetAlertingRule(bg, *holder, "r1", "team-a"); },
       "Unable to get alerting rule", "The answer with HTTP status code [200] held no rule."},
  };
  struct Answer {
    const char* name;
    std::string body;
    std::string content_type;
    std::string says;  // within the detail; "" for the call's own empty text
  };
  const std::vector<Answer> answers = {
      {"null", "null", "", ""},
      {"null among blanks", " null\n", "", ""},
      {"empty object", "{}", "", ""},
      {"no id", R"({"name":"errors","rule_type_id":".index-threshold"})", "", ""},
      {"only the id", R"({"id":"r1"})", "",
       "The answer with HTTP status code [200] held the rule without its required \"actions\", \"consumer\", "
       "\"created_at\", \"enabled\", \"execution_status\", \"muted_alert_ids\", \"mute_all\", \"name\", "
       "\"params\", \"rule_type_id\", \"schedule\", \"tags\", \"updated_at\"."},
      {"params and schedule null", nulled.dump(), "",
       "The answer with HTTP status code [200] held the rule without its required \"params\", \"schedule\"."},
      {"not JSON", "<html>moved</html>", "text/html", "undefined response type"},
      {"broken JSON", "{\"id\":", "application/json", "unexpected end of input"},
      {"too deep", deep, "application/json", "JSON nested deeper than 512 levels"},
  };
  for (const auto& a : answers) {
    for (const auto& c : calls) {
      SCOPED_TRACE(std::string(c.method) + " " + a.name);
      // The status stays 200 throughout, so an error can only come from the body. Nine answers for
      // three calls make 27 runs, each with its own fault.
      fake.AddFault({c.method, "/api/alerting/rule", 1, {}, 200, a.body, false, a.content_type});
      auto [got, d] = c.run();
      // A create answered with a rule that names itself made it: the rule comes beside the error.
      if (std::string(c.method) == "POST" && a.says.find("without its required") != std::string::npos) {
        ASSERT_TRUE(got);
        // The create asked for "r2", so this id shows that the model follows the answer and not
        // the request.
        EXPECT_EQ(got->RuleID, "r1");
      } else {
        EXPECT_FALSE(got);
      }
      ASSERT_EQ(d.Errors().size(), 1u);
      EXPECT_EQ(d.Errors()[0].Summary, c.summary);
      // An answer holding no rule must give the call's exact text. The others are matched in part,
      // which leaves the rest of the message free to change.
      if (a.says.empty()) {
        EXPECT_EQ(d.Errors()[0].Detail, c.empty);
      } else {
        EXPECT_NE(d.Errors()[0].Detail.find(a.says), std::string::npos) << d.Errors()[0].Detail;
      }
    }
  }
  // The rule the fake answers in full is taken.
  auto [got, d] = clients::pravine::GetAlertingRule(bg, *holder, "r1", "team-a");
  EXPECT_FALSE(d.HasError());
  ASSERT_TRUE(got);
  EXPECT_EQ(got->Consumer, "alerts");
}

TEST_F(RuleOps, NoResponseAndNoClient) {
  auto rule = Minimal("gone");
  // With the server stopped there is no status or body to report. The summary then depends on the
  // transport, so it is only required not to be empty.
  fake.Stop();
  auto [got, diags] = clients::pravine::CreateAlertingRule(bg, source(), rule);
  EXPECT_FALSE(got);
  ASSERT_EQ(diags.Errors().size(), 1u);
  EXPECT_FALSE(diags.Errors()[0].Summary.empty());
  EXPECT_EQ(diags.Errors()[0].Detail, "");

  // A default-constructed client has no alerting client configured. Get and delete find that out
  // directly and create through the source, and all three must report the same text.
  clients::ApiClient empty;
  auto [none, nd] = clients::pravine::GetAlertingRule(bg, empty, "r", "default");
  ASSERT_EQ(nd.Errors().size(), 1u);
  EXPECT_EQ(nd.Errors()[0].Summary, "alerting client not found");
  EXPECT_EQ(clients::pravine::DeleteAlertingRule(bg, empty, "r", "default").Errors()[0].Summary,
            "alerting client not found");
  EXPECT_EQ(clients::pravine::CreateAlertingRule(bg, clients::pravine::HolderAlertingSource(empty), rule)
                .second.Errors()[0]
                .Summary,
            "alerting client not found");
}

}  // namespace
