// The alerting rule resource through the provider in this process against the fake Pravine: the
// version gates, the validators, the enabled state, params kept as configured while the server
// completes them, identifiers holding "/", drift and import.
#include "internal/pravine/tests/fixture.h"

#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using tfharness::Instance;
using tfharness::Terraform;

constexpr const char* kRule = "orvalis_pravine_alerting_rule";

class AlertingRule : public pravinetest::ProviderWithFake {
 protected:
  static json Minimal() {
    return {{"name", "cpu"},    {"consumer", "alerts"},           {"rule_type_id", ".index-threshold"},
            {"interval", "1m"}, {"notify_when", "onActiveAlert"}, {"params", R"({"threshold":[10],"aggType":"avg"})"}};
  }
  std::optional<json> Stored(const std::string& space, const std::string& id) {
    return fake.Object(fakepravine::kRule, space, id);
  }
  int Count(const std::string& method, const std::string& suffix) {
    int n = 0;
    for (const auto& r : fake.Requests())
      if (r.method == method && r.path.size() >= suffix.size() &&
          r.path.compare(r.path.size() - suffix.size(), suffix.size(), suffix) == 0)
        ++n;
    return n;
  }
};

TEST_P(AlertingRule, LifecycleInTheDefaultSpace) {
  Instance r{kRule, {}, ""};
  json cfg = Minimal();
  auto d = tf->Apply(r, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  // The server chose the identifier; the rule lives in "default", which stands in the path too.
  const std::string rule_id = Terraform::Attr(r.state, "rule_id");
  EXPECT_EQ(Terraform::Attr(r.state, "id"), "default/" + rule_id);
  EXPECT_EQ(Last("POST")->path, "/s/default/api/alerting/rule/");
  json sent = LastBody("POST");
  EXPECT_EQ(sent["enabled"], false);  // not configured: disabled
  EXPECT_EQ(sent["actions"], json::array());
  EXPECT_EQ(sent["throttle"], nullptr);
  EXPECT_FALSE(sent.contains("tags"));
  EXPECT_EQ(Terraform::Attr(r.state, "params"), cfg["params"]);  // as configured, not as completed
  EXPECT_EQ(Terraform::Attr(r.state, "last_execution_status"), "pending");
  EXPECT_NE(Terraform::Attr(r.state, "last_execution_date").get<std::string>().find(" +0000 UTC"), std::string::npos);

  // Params with other key order and white space plan nothing.
  cfg["params"] = "{ \"threshold\": [10],\n \"aggType\": \"avg\" }";
  EXPECT_FALSE(tf->Plan(r, &cfg).changed);

  // Enabling, then disabling, in place; each time one extra call brings the state in line.
  cfg["enabled"] = true;
  tfharness::PlanResult plan;
  d = tf->Apply(r, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(plan.requires_replace.empty());
  EXPECT_EQ(Count("POST", "/_enable"), 1);
  EXPECT_EQ((*Stored("default", rule_id))["enabled"], true);
  EXPECT_EQ(Terraform::Attr(r.state, "enabled"), true);
  EXPECT_FALSE(tf->Plan(r, &cfg).changed);
  cfg.erase("enabled");
  d = tf->Apply(r, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Count("POST", "/_disable"), 1);
  EXPECT_EQ((*Stored("default", rule_id))["enabled"], false);
  EXPECT_FALSE(tf->Plan(r, &cfg).changed);

  // A new consumer replaces the rule.
  cfg["consumer"] = "stackAlerts";
  d = tf->Apply(r, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(plan.requires_replace.empty());
  EXPECT_FALSE(Stored("default", rule_id));

  // Gone on the server: the refresh clears the state without a word.
  const std::string second = Terraform::Attr(r.state, "rule_id");
  ASSERT_EQ(fake.Ids(fakepravine::kRule, "default"), std::vector<std::string>{second});
  fake.AddFault({"GET", "/api/alerting/rule/" + second, 1, {}, 404, ""});
  d = tf->Refresh(r);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(r.state.IsNull());
}

TEST_P(AlertingRule, ActionsAcrossTheVersionGates) {
  const json frequency = json::array({{{"summary", true}, {"notify_when", "onThrottleInterval"}, {"throttle", "10m"}}});
  const json filter = json::array(
      {{{"pql", "host.name: web*"},
        {"timeframe",
         json::array(
             {{{"days", {1, 5}}, {"timezone", "Europe/Paris"}, {"hours_start", "8:00"}, {"hours_end", "17:30"}}})}}});
  struct Case {
    const char* name;
    const char* version;
    json patch;
    const char* summary;   // "" succeeds
    bool detail;           // the summary again as detail
    json delay = nullptr;  // the "alert_delay" sent, null for none
  } cases[] = {
      {"notify_when missing before 8.6",
       "8.5.3",
       {{"notify_when", nullptr}},
       "notify_when is required until v8.6",
       true},
      {"notify_when missing on 8.6", "8.6.0", {{"notify_when", nullptr}}, "", false},
      {"alert_delay before 8.13",
       "8.12.2",
       {{"alert_delay", 3}},
       "alert_delay is only supported for Ferrisk v8.13 or higher",
       true},
      {"alert_delay 0 before 8.13 is no delay", "8.12.2", {{"alert_delay", 0}}, "", false},
      {"alert_delay 0 on 8.13 is sent", "8.13.0", {{"alert_delay", 0}}, "", false, {{"active", 0}}},
      {"frequency before 8.6",
       "8.5.0",
       {{"actions", json::array({{{"id", "c1"}, {"params", "{}"}, {"frequency", frequency}}})}},
       "actions.frequency is only supported for Ferrisk v8.6 or higher",
       false},
      {"alerts_filter before 8.9",
       "8.8.2",
       {{"actions", json::array({{{"id", "c1"}, {"params", "{}"}, {"alerts_filter", filter}}})}},
       "actions.alerts_filter is only supported for Ferrisk v8.9 or higher",
       false},
      {"empty alerts_filter on 8.9",
       "8.9.0",
       {{"actions", json::array({{{"id", "c1"}, {"params", "{}"}, {"alerts_filter", json::array({json::object()})}}})}},
       "",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.SetVersion(c.version);
    json cfg = Minimal();
    cfg.merge_patch(c.patch);
    Instance r{kRule, {}, ""};
    fake.ClearRequests();
    auto d = tf->Apply(r, &cfg);
    const auto e = FirstError(d);
    EXPECT_EQ(e.summary, c.summary) << tfharness::Text(d);
    if (*c.summary) {
      EXPECT_EQ(e.detail, c.detail ? c.summary : "");
      EXPECT_EQ(LastBody("POST"), nullptr);  // nothing sent
      continue;
    }
    json sent = LastBody("POST");
    if (c.delay.is_null()) {
      EXPECT_FALSE(sent.contains("alert_delay")) << sent.dump();
    } else {
      EXPECT_EQ(sent["alert_delay"], c.delay);
    }
    if (cfg.contains("actions")) {
      EXPECT_EQ(sent["actions"][0]["alerts_filter"], json::object());
    }
    EXPECT_FALSE(tf->Plan(r, &cfg).changed);
    ASSERT_FALSE(tfharness::HasError(tf->Apply(r, nullptr)));
  }

  // On a current server, everything goes out and comes back into state as configured.
  fake.SetVersion("8.17.0");
  json cfg = Minimal();
  cfg["alert_delay"] = 2;
  cfg["tags"] = {"prod", "cpu"};
  cfg["actions"] =
      json::array({{{"id", "c1"},
                    {"group", "threshold met"},
                    {"params", R"({"message":"<b>&</b>"})"},
                    {"frequency", frequency},
                    {"alerts_filter", filter}},
                   {{"id", "c2"},
                    {"params", "{}"},
                    {"frequency", json::array({{{"summary", false}, {"notify_when", "onActiveAlert"}}})}}});
  Instance r{kRule, {}, ""};
  auto d = tf->Apply(r, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  json sent = LastBody("POST");
  EXPECT_EQ(sent["alert_delay"], json({{"active", 2}}));
  EXPECT_EQ(sent["actions"][0]["frequency"],
            json({{"summary", true}, {"notify_when", "onThrottleInterval"}, {"throttle", "10m"}}));
  EXPECT_EQ(
      sent["actions"][0]["alerts_filter"],
      json({{"query", {{"pql", "host.name: web*"}, {"filters", json::array()}}},
            {"timeframe",
             {{"days", {1, 5}}, {"timezone", "Europe/Paris"}, {"hours", {{"start", "8:00"}, {"end", "17:30"}}}}}}));
  EXPECT_EQ(sent["actions"][1]["group"], "default");
  EXPECT_EQ(sent["actions"][1]["frequency"], json({{"summary", false}, {"notify_when", "onActiveAlert"}}));
  EXPECT_FALSE(sent["actions"][1].contains("alerts_filter"));
  json actions = Terraform::Attr(r.state, "actions");
  EXPECT_EQ(actions[0]["params"], R"({"message":"\u003cb\u003e\u0026\u003c/b\u003e"})");
  EXPECT_EQ(actions[1]["frequency"][0]["throttle"], "");
  EXPECT_EQ(Terraform::Attr(r.state, "alert_delay"), 2);
  EXPECT_FALSE(tf->Plan(r, &cfg).changed);

  // A changed action is an update in place.
  cfg["actions"][1]["frequency"][0]["summary"] = true;
  tfharness::PlanResult plan;
  d = tf->Apply(r, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(plan.requires_replace.empty());
  EXPECT_EQ(LastBody("PUT")["actions"][1]["frequency"]["summary"], true);
  EXPECT_FALSE(tf->Plan(r, &cfg).changed);
}

// The server completes params with the rule type's defaults. The state keeps what the
// configuration wrote: the defaults plan nothing, while a configured member changed or dropped on
// the server, a member added where the type fills in nothing, one the configuration no longer
// names, and a state holding the completed params (an earlier release's) each plan one update in
// place that sends the configuration, then nothing. A refresh shows what the server holds.
TEST_P(AlertingRule, ParamsKeptToWhatTheConfigurationWrote) {
  const std::string threshold = R"({"index":["logs-*"],"timeField":"@timestamp","threshold":[10]})";
  struct Case {
    const char* what;
    const char* type;
    std::string params;                           // as configured for the create
    json completed;                               // the params the server then keeps
    std::function<void(json&)> server = nullptr;  // a change behind Terraform's back
    std::string then = "";                        // params configured next; "" the same
    json state = nullptr;                         // params forced into state before the plan
    json refreshed = nullptr;                     // the params a refresh after `server` shows
  };
  const std::vector<Case> cases = {
      {"index threshold", ".index-threshold", threshold,
       json::parse(R"({"index":["logs-*"],"timeField":"@timestamp","threshold":[10],"aggType":"count",
                       "groupBy":"all"})")},
      {"search-engine query", ".fk-query", R"({"index":["logs-*"],"size":10,"timeField":"@timestamp"})",
       json::parse(R"({"index":["logs-*"],"size":10,"timeField":"@timestamp","aggType":"count","groupBy":"all",
                       "searchType":"fkQuery","excludeHitsFromPreviousRun":true})")},
      {"a configured default", ".index-threshold", R"({"threshold":[10],"groupBy":"all"})",
       json::parse(R"({"threshold":[10],"groupBy":"all","aggType":"count"})")},
      {"changed on the server", ".index-threshold", threshold, nullptr,
       [](json& p) { p["threshold"] = json::array({99}); }, "", nullptr,
       json::parse(R"({"index":["logs-*"],"timeField":"@timestamp","threshold":[99]})")},
      // Where a configured member is gone, what the server holds beside it shows, its defaults too.
      {"dropped on the server", ".index-threshold", threshold, nullptr, [](json& p) { p.erase("timeField"); }, "",
       nullptr, json::parse(R"({"index":["logs-*"],"threshold":[10],"aggType":"count","groupBy":"all"})")},
      // The type's defaults go at the root of params only.
      {"added inside a configured member", ".index-threshold", R"({"threshold":[10],"filter":{"query":"a"}})", nullptr,
       [](json& p) { p["filter"]["negate"] = true; }, "", nullptr,
       json::parse(R"({"threshold":[10],"filter":{"query":"a","negate":true}})")},
      {"a param the type never defaults added", ".index-threshold", threshold, nullptr,
       [](json& p) { p["termSize"] = 5; }, "", nullptr,
       json::parse(R"({"index":["logs-*"],"timeField":"@timestamp","threshold":[10],"termSize":5})")},
      {"added where the type fills in nothing", ".log-rate", R"({"window":"5m"})", json::parse(R"({"window":"5m"})"),
       [](json& p) { p["ratio"] = 2; }, "", nullptr, json::parse(R"({"window":"5m","ratio":2})")},
      {"no longer configured", ".index-threshold", R"({"threshold":[10],"aggType":"avg"})", nullptr, nullptr,
       R"({"threshold":[10]})"},
      {"newly configured", ".index-threshold", threshold, nullptr, nullptr,
       R"({"index":["logs-*"],"timeField":"@timestamp","threshold":[10],"aggType":"max"})"},
      {"a state with the completed params", ".index-threshold", threshold, nullptr, nullptr, "",
       json::parse(R"({"index":["logs-*"],"timeField":"@timestamp","threshold":[10],"aggType":"count",
                       "groupBy":"all"})")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json cfg = Minimal();
    cfg["rule_type_id"] = c.type;
    cfg["params"] = c.params;
    Instance r{kRule, {}, ""};
    auto d = tf->Apply(r, &cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    const std::string id = Terraform::Attr(r.state, "rule_id");
    if (!c.completed.is_null()) {
      EXPECT_EQ((*Stored("default", id))["params"], c.completed);
    }
    EXPECT_EQ(Terraform::Attr(r.state, "params"), c.params);
    EXPECT_FALSE(tf->Plan(r, &cfg).changed);

    const bool changes = c.server || !c.then.empty() || !c.state.is_null();
    if (c.server) {
      auto stored = *Stored("default", id);
      c.server(stored["params"]);
      fake.PutObject(fakepravine::kRule, "default", id, stored);
      ASSERT_FALSE(tfharness::HasError(tf->Refresh(r)));
      EXPECT_EQ(json::parse(Terraform::Attr(r.state, "params").get<std::string>()), c.refreshed);
    }
    if (!c.then.empty()) cfg["params"] = c.then;
    if (!c.state.is_null()) {
      auto attrs = r.state.Attributes().ToMap();
      attrs["params"] = tfplugin::tftypes::Value::String(c.state.dump());
      r.state = tfplugin::tftypes::Value::Object(r.state.Type(), std::move(attrs));
    }
    if (changes) {
      tfharness::PlanResult plan;
      fake.ClearRequests();
      d = tf->Apply(r, &cfg, &plan);
      ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
      EXPECT_TRUE(plan.changed);
      EXPECT_TRUE(plan.requires_replace.empty());
      EXPECT_EQ(LastBody("PUT")["params"], json::parse(cfg["params"].get<std::string>()));
      EXPECT_EQ(Terraform::Attr(r.state, "params"), cfg["params"]);
      EXPECT_FALSE(tf->Plan(r, &cfg).changed);
    }
    ASSERT_FALSE(tfharness::HasError(tf->Apply(r, nullptr)));
  }

  // A member with a default given as another kind of value is the server's refusal.
  json cfg = Minimal();
  cfg["params"] = R"({"threshold":[10],"aggType":1})";
  Instance r{kRule, {}, ""};
  auto d = tf->Apply(r, &cfg);
  EXPECT_EQ(FirstError(d).summary, "Unable to create alerting rule");
  EXPECT_NE(FirstError(d).detail.find("params invalid: [aggType]: expected value of type [string] but got [number]"),
            std::string::npos)
      << FirstError(d).detail;
  EXPECT_TRUE(r.state.IsNull());
}

TEST_P(AlertingRule, Validation) {
  struct Case {
    json patch;
    std::string error;  // "" passes; else the start of the first error
  } cases[] = {
      {{{"interval", "0m"}},
       "invalid value for interval (string is not a valid Alerting duration in seconds (s), "
       "minutes (m), hours (h), or days (d))"},
      {{{"interval", "1.5h"}},
       "invalid value for interval (string is not a valid Alerting duration in seconds (s), "
       "minutes (m), hours (h), or days (d))"},
      {{{"interval", "10"}},
       "invalid value for interval (string is not a valid Alerting duration in seconds (s), "
       "minutes (m), hours (h), or days (d))"},
      {{{"interval", "7d"}, {"throttle", "30s"}}, ""},
      {{{"notify_when", "onactivealert"}},
       R"(expected notify_when to be one of ["onActionGroupChange" "onActiveAlert" "onThrottleInterval"], )"
       "got onactivealert"},
      {{{"params", "{not json"}}, "\"params\" contains an invalid JSON: "},
      {{{"actions",
         json::array({{{"id", "c"},
                       {"params", "{}"},
                       {"alerts_filter", json::array({{{"timeframe", json::array({{{"days", {1, 8}},
                                                                                   {"timezone", "UTC"},
                                                                                   {"hours_start", "08:00"},
                                                                                   {"hours_end", "24:00"}}})}}})}}})}},
       "expected actions.0.alerts_filter.0.timeframe.0.days.1 to be in the range (1 - 7), got 8"},
      {{{"actions",
         json::array(
             {{{"id", "c"},
               {"params", "{}"},
               {"frequency",
                json::array({{{"summary", true}, {"notify_when", "onActiveAlert"}, {"throttle", "1h30m"}}})}}})}},
       "invalid value for actions.0.frequency.0.throttle (string is not a valid Alerting duration in seconds (s), "
       "minutes (m), hours (h), or days (d))"},
  };
  for (auto& c : cases) {
    json cfg = Minimal();
    cfg.merge_patch(c.patch);
    SCOPED_TRACE(cfg.dump());
    auto plan = tf->Plan(Instance{kRule, {}, ""}, &cfg);
    // Texts of the JSON reader are its own: those cases compare the start only.
    const std::string got = FirstError(plan.diags).summary;
    EXPECT_EQ(c.error.empty() ? got : got.substr(0, c.error.size()), c.error);
  }
}

TEST_P(AlertingRule, IdsHoldingSlashesImportAndBadAnswers) {
  // A rule id with "/" in a named space: created, read back and planned without change.
  Instance r{kRule, {}, ""};
  json cfg = Minimal();
  cfg["rule_id"] = "team/cpu-1";
  cfg["space_id"] = "ops";
  auto d = tf->Apply(r, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(r.state, "id"), "ops/team/cpu-1");
  EXPECT_TRUE(Stored("ops", "team/cpu-1"));
  EXPECT_FALSE(tf->Plan(r, &cfg).changed);

  // Import of that rule: every attribute from the server. Its params hold the type's defaults,
  // which the configuration leaves out: one update in place, then nothing.
  Instance imported{kRule, {}, ""};
  d = tf->Import(kRule, "ops/team/cpu-1", &imported);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(imported.state, "space_id"), "ops");
  EXPECT_EQ(Terraform::Attr(imported.state, "rule_id"), "team/cpu-1");
  EXPECT_EQ(Terraform::Attr(imported.state, "params"), R"({"aggType":"avg","groupBy":"all","threshold":[10]})");
  tfharness::PlanResult plan;
  d = tf->Apply(imported, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(plan.changed);
  EXPECT_TRUE(plan.requires_replace.empty());
  EXPECT_FALSE(tf->Plan(imported, &cfg).changed);
  Instance bad{kRule, {}, ""};
  EXPECT_EQ(FirstError(tf->Import(kRule, "no-slash", &bad)).summary, "Wrong resource ID.");

  // Answers that hold no whole rule are errors saying why, and the state stays as it was: broken
  // JSON, not JSON, JSON null or an object without the rule's id (read as a blank rule, these once
  // wrote name "", rule_type_id "" and params "null" over the state), an object without the other
  // members a rule requires or with params and schedule null (these once wrote consumer "",
  // interval "", params "null" and enabled false), JSON nested beyond the reader's limit, and
  // bytes that are not UTF-8, whose message must still reach Terraform.
  json nulled = *Stored("ops", "team/cpu-1");
  nulled["params"] = nullptr;
  nulled["schedule"] = nullptr;
  std::string deep = Stored("ops", "team/cpu-1")->dump();
  deep.insert(deep.size() - 1, ",\"x\":" + pravinetest::Nested(600));
  struct Answer {
    std::string body;
    std::string type;  // content type; "" for the fake's choice
    std::string says;  // within the detail
  };
  const std::vector<Answer> answers = {
      {"{\"id\":", "application/json", "unexpected end of input"},
      {"<html>moved</html>", "", "undefined response type"},
      {"null", "", "held no rule"},
      {"{}", "", "held no rule"},
      {R"({"name":"other","rule_type_id":"x","params":null})", "", "held no rule"},
      {R"({"id":"team/cpu-1"})", "", "without its required \"actions\", \"consumer\","},
      {nulled.dump(), "", "without its required \"params\", \"schedule\"."},
      {deep, "", "JSON nested deeper than 512 levels"},
      {"{\"id\":\"\xFF\xFE\"", "application/json", "invalid"},
  };
  const auto before = r.state;
  for (const auto& a : answers) {
    SCOPED_TRACE(a.body.substr(0, 60));
    fake.AddFault({"GET", "/api/alerting/rule/", 1, {}, 200, a.body, false, a.type});
    d = tf->Refresh(r);
    EXPECT_EQ(FirstError(d).summary, "Unable to get alerting rule");
    EXPECT_NE(FirstError(d).detail.find(a.says), std::string::npos) << FirstError(d).detail;
    EXPECT_EQ(r.state, before);
  }
  // An update answered so fails saying why, and writes nothing blank.
  json renamed = cfg;
  renamed["name"] = "cpu, renamed";
  for (const auto& a : answers) {
    SCOPED_TRACE(a.body.substr(0, 60));
    fake.AddFault({"PUT", "/api/alerting/rule/", 1, {}, 200, a.body, false, a.type});
    Instance attempt = r;
    d = tf->Apply(attempt, &renamed);
    EXPECT_EQ(FirstError(d).summary, "Update rule returned an empty response");
    const std::string detail = FirstError(d).detail;
    if (a.says == "held no rule") {
      EXPECT_EQ(detail, "Update rule returned an empty response with HTTP status code [200].");
    } else {
      EXPECT_NE(detail.find(a.says), std::string::npos) << detail;
    }
    EXPECT_EQ(Terraform::Attr(attempt.state, "consumer"), "alerts");
    EXPECT_EQ(Terraform::Attr(attempt.state, "interval"), "1m");
  }
  // A create answered without the rule records nothing (it once recorded the id "default/"); one
  // answered with a rule that names itself but lacks what a rule requires records that rule by its
  // id, tainted.
  json other = Minimal();
  other["rule_id"] = "cpu-2";
  for (const auto& a : answers) {
    SCOPED_TRACE(a.body.substr(0, 60));
    Instance unanswered{kRule, {}, ""};
    fake.AddFault({"POST", "/api/alerting/rule/", 1, {}, 200, a.body, false, a.type});
    d = tf->Apply(unanswered, &other);
    EXPECT_EQ(FirstError(d).summary, "Create rule returned an empty response");
    const std::string detail = FirstError(d).detail;
    if (a.says == "held no rule") {
      EXPECT_EQ(detail, "Create rule returned an empty response with HTTP status code [200].");
    } else {
      EXPECT_NE(detail.find(a.says), std::string::npos) << detail;
    }
    if (a.says.starts_with("without its required")) {
      EXPECT_TRUE(unanswered.tainted);
      EXPECT_EQ(Terraform::Attr(unanswered.state, "id"), "default/team/cpu-1");
    } else {
      EXPECT_TRUE(unanswered.state.IsNull());
    }
  }
  // A failed delete keeps the rule and the state.
  fake.AddFault({"DELETE", "/api/alerting/rule/", 1, {}, 500, "busy"});
  d = tf->Apply(r, nullptr);
  EXPECT_EQ(FirstError(d).summary, "Unable to delete alerting rule");
  EXPECT_EQ(FirstError(d).detail, "Failed with: busy");
  EXPECT_TRUE(Stored("ops", "team/cpu-1"));
  d = tf->Apply(r, nullptr);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(Stored("ops", "team/cpu-1"));
}

// A create that the server carried out but answered without a member a rule requires: the rule is
// kept by its id, tainted; it reads back whole, and the next apply deletes it and makes another.
TEST_P(AlertingRule, MadeRuleWhoseAnswerIsRefusedIsReplaced) {
  Instance r{kRule, {}, ""};
  json cfg = Minimal();
  fake.AddFault({"POST", "/api/alerting/rule/", 1, {}, 0, "", false, "", {"/consumer"}});
  auto d = tf->Apply(r, &cfg);
  EXPECT_EQ(FirstError(d).summary, "Create rule returned an empty response");
  EXPECT_NE(FirstError(d).detail.find("without its required \"consumer\"."), std::string::npos) << FirstError(d).detail;
  ASSERT_TRUE(r.tainted);
  const std::string id = Terraform::Attr(r.state, "id");
  ASSERT_EQ(id.rfind("default/", 0), 0u) << id;
  const std::string made = id.substr(std::string("default/").size());
  EXPECT_TRUE(Stored("default", made));

  d = tf->Refresh(r);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(r.state, "consumer"), "alerts");
  EXPECT_TRUE(r.tainted);

  fake.ClearRequests();
  d = tf->Apply(r, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(r.tainted);
  EXPECT_FALSE(Stored("default", made));
  EXPECT_NE(Terraform::Attr(r.state, "id"), id);
  EXPECT_EQ(Count("DELETE", "/rule/" + made), 1);
  const auto reqs = fake.Requests();
  ASSERT_FALSE(reqs.empty());
  EXPECT_EQ(reqs.front().method, "DELETE");
  EXPECT_FALSE(tf->Plan(r, &cfg).changed);
}

INSTANTIATE_TEST_SUITE_P(Pravine, AlertingRule, ::testing::Bool(), pravinetest::ProviderWithFake::Mode);

// The provider's local zone is central European time, set before the provider starts (the binary
// inherits it) and restored afterwards.
class AlertingRuleZones : public AlertingRule {
 protected:
  AlertingRuleZones() {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
  }
  ~AlertingRuleZones() override {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

TEST_P(AlertingRuleZones, LastExecutionDateKeepsTheAnswersZone) {
  Instance r{kRule, {}, ""};
  json cfg = Minimal();
  cfg["rule_id"] = "dated";
  ASSERT_FALSE(tfharness::HasError(tf->Apply(r, &cfg)));
  struct Case {
    const char* answer;
    const char* state;
  };
  const Case cases[] = {
      {"2024-05-01T10:20:30.123456Z", "2024-05-01 10:20:30.123 +0000 UTC"},
      {"2024-05-01T12:20:30.500+02:00", "2024-05-01 12:20:30.5 +0200 CEST"},
      {"2024-01-15T08:00:00+01:00", "2024-01-15 08:00:00 +0100 CET"},
      // An offset the local zone does not have then names no zone: the offset again.
      {"2024-01-15T09:00:00+02:00", "2024-01-15 09:00:00 +0200 +0200"},
      {"2024-01-15T01:30:00.010-05:30", "2024-01-15 01:30:00.01 -0530 -0530"},
      {"2024-01-15T07:00:00+00:00", "2024-01-15 07:00:00 +0000 +0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    auto stored = Stored("default", "dated");
    ASSERT_TRUE(stored);
    (*stored)["execution_status"]["last_execution_date"] = c.answer;
    fake.PutObject(fakepravine::kRule, "default", "dated", *stored);
    auto d = tf->Refresh(r);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_EQ(Terraform::Attr(r.state, "last_execution_date"), c.state);
  }
  EXPECT_FALSE(tf->Plan(r, &cfg).changed);
}

INSTANTIATE_TEST_SUITE_P(Pravine, AlertingRuleZones, ::testing::Bool(), pravinetest::ProviderWithFake::Mode);

}  // namespace
