// The fake Pravine driven by the generated clients as the provider drives Pravine: rules,
// connectors and SLOs through create, read, update and delete, and the fake's refusals and faults;
// and a synthetic monitor's update over plain HTTP.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "generated/alerting/client.h"
#include "generated/connectors/connectors.gen.h"
#include "generated/slo/client.h"
#include "testing/fakepravine/fakepravine.h"

namespace {

// GoogleTest builds this anew for each TEST_F, so every such test starts with its own server and
// no objects left by another. The options are positional: user name, password, API key, version.
struct FakePravine : ::testing::Test {
  fakepravine::Server fake{fakepravine::Options{"admin", "s3cret", "k3y", "8.17.0"}};
  common::Context bg = common::Context::Background();
};

// Walks one rule through its life with the API key as credentials, comparing the typed answers
// with what the server's own store holds. The rule is made in "team-a", and the last lines repeat
// the create in the default space.
TEST_F(FakePravine, AlertingRuleLifecycle) {
  alerting::Configuration cfg;
  cfg.Servers = {{fake.Url(), "", {}}};
  auto client = alerting::NewAPIClient(cfg);
  auto ctx = bg.WithValue(alerting::ContextAPIKeys,
                          std::map<std::string, alerting::APIKey>{{"apiKeyAuth", {"k3y", "ApiKey"}}});
  auto& api = *client.AlertingAPI;

  alerting::CreateRuleRequest rule;
  rule.Name = "errors";
  rule.Consumer = "alerts";
  rule.RuleTypeId = ".fk-query";
  rule.Schedule.Interval = "1m";
  rule.Params = alerting::Json{{"size", 100}};
  rule.Tags = std::vector<std::string>{"prod"};
  rule.Throttle.Set("10m");
  // The slash in the id must travel escaped and be decoded by the server; otherwise it would split
  // into two path segments and no rule "r/1" would be stored. Mind the argument order: here the
  // space precedes the id, while UpdateRule, GetRule, DisableRule and DeleteRule take the id
  // first, and both are strings, so a swap still compiles.
  auto created = api.CreateRuleId(ctx, "team-a", "r/1").PvnXsrf("true").Body(rule).Execute();
  ASSERT_TRUE(created.ok()) << created.Err->Message() << " " << created.Response->body;
  EXPECT_EQ(created.Result->Id, "r/1");
  EXPECT_TRUE(created.Result->Enabled);
  EXPECT_TRUE(fake.Object(fakepravine::kRule, "team-a", "r/1"));

  auto again = api.CreateRuleId(ctx, "team-a", "r/1").PvnXsrf("true").Body(rule).Execute();
  ASSERT_TRUE(again.Err);
  EXPECT_EQ(again.Response->status_code, 409);

  // Leaves Tags and Throttle unset: the checks below tell replacing from merging by what becomes
  // of them.
  alerting::UpdateRuleRequest upd;
  upd.Name = "errors v2";
  upd.Schedule.Interval = "5m";
  upd.Params = alerting::Json::object();
  auto updated = api.UpdateRule(ctx, "r/1", "team-a").PvnXsrf("true").Body(upd).Execute();
  ASSERT_TRUE(updated.ok());
  EXPECT_EQ(updated.Result->Name, "errors v2");
  // An update replaces what the owner writes: the tags and throttle it leaves out are gone; the
  // rule's type and owner stay.
  EXPECT_EQ(updated.Result->Tags, std::vector<std::string>{});
  EXPECT_EQ(updated.Result->Throttle.Get(), nullptr);
  EXPECT_EQ(updated.Result->Consumer, "alerts");
  EXPECT_EQ(updated.Result->RuleTypeId, ".fk-query");
  ASSERT_TRUE(api.DisableRule(ctx, "r/1", "team-a").PvnXsrf("true").Execute().ok());
  EXPECT_FALSE(api.GetRule(ctx, "r/1", "team-a").Execute().Result->Enabled);
  ASSERT_TRUE(api.DeleteRule(ctx, "r/1", "team-a").PvnXsrf("true").Execute().ok());
  auto gone = api.GetRule(ctx, "r/1", "team-a").Execute();
  ASSERT_TRUE(gone.Err);
  EXPECT_EQ(gone.Response->status_code, 404);
  // ModelAs shows that the error body was decoded into the 404 type, which a bare status would not
  // prove.
  EXPECT_TRUE(gone.Err->ModelAs<alerting::Model404Response>());

  // The default space has no prefix; spaces are apart.
  auto in_default = api.CreateRule(ctx, "default").PvnXsrf("true").Body(rule).Execute();
  // The body sent is the one used for "team-a", whose rule is deleted by now. One id in the
  // default space and none in "team-a" therefore shows that the new rule landed only where it
  // belongs.
  ASSERT_TRUE(in_default.ok());
  EXPECT_EQ(fake.Ids(fakepravine::kRule, "default").size(), 1u);
  EXPECT_TRUE(fake.Ids(fakepravine::kRule, "team-a").empty());
}

// The same walk for an SLO, this time with basic credentials and with the id chosen by the server,
// so each later call takes it from the create's Result.
TEST_F(FakePravine, SloLifecycle) {
  slo::Configuration cfg;
  cfg.Servers = {{fake.Url(), "", {}}};
  auto client = slo::NewAPIClient(cfg);
  auto ctx = bg.WithValue(slo::ContextBasicAuth, slo::BasicAuth{"admin", "s3cret"});
  auto& api = *client.SloAPI;
  slo::CreateSloRequest req;
  req.Name = "availability";
  req.BudgetingMethod = "occurrences";
  req.TimeWindow = {"30d", "rolling"};
  req.Objective.Target = 0.999;
  slo::IndicatorPropertiesCustomPql pql;
  pql.Type = "sli.pql.custom";
  pql.Params.Index = "logs-*";
  pql.Params.Good = "status:ok";
  pql.Params.Total = "*";
  pql.Params.TimestampField = "@timestamp";
  // The member set here decides which kind of indicator is sent, and the read below checks that it
  // comes back as the same one.
  req.Indicator.IndicatorPropertiesCustomPql = pql;
  auto created = api.CreateSloOp(ctx, "default").PvnXsrf("true").Body(req).Execute();
  ASSERT_TRUE(created.ok()) << created.Response->body;
  auto got = api.GetSloOp(ctx, "default", created.Result->Id).PvnXsrf("true").Execute();
  ASSERT_TRUE(got.ok()) << got.Err->Message();
  ASSERT_TRUE(got.Result->Indicator.IndicatorPropertiesCustomPql);
  EXPECT_EQ(got.Result->Indicator.IndicatorPropertiesCustomPql->Params.Good, "status:ok");
  // The request sets no SyncDelay, so "1m" can only be a default filled in by the server.
  EXPECT_EQ(*got.Result->Settings.SyncDelay, "1m");
  // Only the name is given: an SLO update is partial, so nothing else has to be repeated.
  slo::UpdateSloRequest upd;
  upd.Name = "availability v2";
  auto updated = api.UpdateSloOp(ctx, "default", created.Result->Id).PvnXsrf("true").Body(upd).Execute();
  ASSERT_TRUE(updated.ok());
  EXPECT_EQ(updated.Result->Name, "availability v2");
  ASSERT_TRUE(api.DeleteSloOp(ctx, "default", created.Result->Id).PvnXsrf("true").Execute().ok());
  auto gone = api.GetSloOp(ctx, "default", created.Result->Id).PvnXsrf("true").Execute();
  EXPECT_EQ(gone.Response->status_code, 404);
  EXPECT_TRUE(gone.Err->ModelAs<slo::Model404Response>());
}

// Creates a connector with a secret, then checks it from two sides: the API must not reveal the
// secret, while the control endpoint must show that it was kept. The delete is checked from both
// sides as well.
TEST_F(FakePravine, ConnectorLifecycle) {
  auto client = *connectors::NewClient(
      fake.Url(), {connectors::WithRequestEditorFn([](const common::Context&, connectors::Request& r) {
        r.header.Set("Authorization", "ApiKey k3y");
        return common::Status();
      })});
  connectors::CreateConnectorRequestWebhook hook;
  hook.Name = "hook";
  hook.ConnectorTypeId = ".webhook";
  hook.Config.Url = "https://example.invalid/hook";
  hook.Secrets = connectors::Json{{"password", "s3cret"}};
  connectors::CreateConnectorParams xsrf{"true"};
  auto rsp = client.CreateConnectorWithBody(bg, "default", &xsrf, "application/json", *openapi::Marshal(hook));
  ASSERT_TRUE(rsp.ok());
  auto created = connectors::ParseCreateConnectorResponse(*rsp);
  ASSERT_TRUE(created.ok() && created->JSON200) << rsp->body;
  auto value = created->JSON200->ValueByDiscriminator();
  ASSERT_TRUE(value.ok());
  auto webhook = std::any_cast<connectors::ConnectorResponsePropertiesWebhook>(*value);
  EXPECT_EQ(webhook.Config.Url, "https://example.invalid/hook");
  // Searches the raw text, not the decoded value, so the secret can't hide in a member the
  // client's type leaves out.
  EXPECT_EQ(created->Body.find("s3cret"), std::string::npos);  // secrets never answered
  // ... but kept, as the control endpoint shows; by space, the default one unless named.
  httplib::Client control(fake.Url());
  auto kept = control.Get("/_fake/objects/connector/" + webhook.Id);
  ASSERT_TRUE(kept);
  ASSERT_EQ(kept->status, 200) << kept->body;
  EXPECT_EQ(connectors::Json::parse(kept->body)["secrets"], connectors::Json({{"password", "s3cret"}}));
  auto elsewhere = control.Get("/_fake/objects/connector/" + webhook.Id + "?space=other");
  ASSERT_TRUE(elsewhere);
  EXPECT_EQ(elsewhere->status, 404);

  auto list = connectors::ParseGetConnectorsResponse(*client.GetConnectors(bg, "default"));
  ASSERT_TRUE(list.ok());
  ASSERT_EQ(list->JSON200->size(), 1u);
  connectors::DeleteConnectorParams del{"true"};
  auto deleted = connectors::ParseDeleteConnectorResponse(*client.DeleteConnector(bg, "default", webhook.Id, &del));
  EXPECT_EQ(deleted->StatusCode(), 204);
  auto missing = connectors::ParseGetConnectorResponse(*client.GetConnector(bg, "default", webhook.Id));
  ASSERT_TRUE(missing.ok());
  EXPECT_TRUE(missing->JSON404);
  // Asked of the store directly, so the connector is shown to be gone and not merely hidden by the
  // API.
  EXPECT_EQ(control.Get("/_fake/objects/connector/" + webhook.Id)->status, 404);
}

// Pravine's route validation types each member of a body: a text, switch or number given as null is
// refused with its 400 where the schema takes no null, and taken where it does. Steps run in order
// (the first of each group makes the object the later ones change); a refused update changes nothing.
TEST_F(FakePravine, NullWhereTheSchemaTakesNone) {
  httplib::Client http(fake.Url());
  http.set_basic_auth("admin", "s3cret");
  const httplib::Headers xsrf = {{"pvn-xsrf", "true"}};
  // Members without the enclosing braces, so that each step can add its own before closing the
  // object.
  const std::string rule = R"("name":"r","consumer":"alerts","rule_type_id":".fk-query","schedule":{"interval":"1m"})";
  // Ends inside "params" with three objects still open once a step has put its "{" in front:
  // params, indicator and the body. Hence the "}}}" in the steps, and a "filter" added before it
  // falls into params.
  const std::string slo = R"("name":"s","description":"","budgetingMethod":"occurrences",)"
                          R"("timeWindow":{"duration":"30d","type":"rolling"},"objective":{"target":0.9},)"
                          R"("indicator":{"type":"sli.pql.custom","params":{"index":"i","good":"g","total":"t",)"
                          R"("timestampField":"@timestamp")";
  struct Step {
    const char* method;
    std::string path, body;
    int status;
    std::string refusal;  // the member and type the 400 names: "[request body.<refusal>] but got [null]"
  } steps[] = {
      // Data views.
      {"POST", "/api/data_views/data_view", R"({"data_view":{"id":"v1","title":"a-*","name":""}})", 200, ""},
      {"POST", "/api/data_views/data_view", R"({"data_view":{"id":"v2","title":"a-*","name":null}})", 400,
       "data_view.name]: expected value of type [string"},
      {"POST", "/api/data_views/data_view/v1", R"({"data_view":{"timeFieldName":null}})", 400,
       "data_view.timeFieldName]: expected value of type [string"},
      {"POST", "/api/data_views/data_view/v1", R"({"data_view":{"allowNoIndex":null}})", 400,
       "data_view.allowNoIndex]: expected value of type [boolean"},
      // Alerting rules.
      {"POST", "/api/alerting/rule/r1", "{" + rule + R"(,"params":null,"throttle":null})", 200, ""},
      {"POST", "/api/alerting/rule/r2", "{" + rule + R"(,"params":{},"enabled":null})", 400,
       "enabled]: expected value of type [boolean"},
      {"PUT", "/api/alerting/rule/r1", R"({"name":null,"schedule":{"interval":"1m"},"params":{}})", 400,
       "name]: expected value of type [string"},
      {"PUT", "/api/alerting/rule/r1", R"({"name":"r","schedule":{"interval":"1m"},"params":{},"tags":["a",null]})",
       400, "tags.1]: expected value of type [string"},
      {"PUT", "/api/alerting/rule/r1",
       R"({"name":"r","schedule":{"interval":"1m"},"params":{},"actions":[{"group":"default","id":"c","params":{},)"
       R"("frequency":{"summary":null,"notify_when":"onActiveAlert"}}]})",
       400, "actions.0.frequency.summary]: expected value of type [boolean"},
      // Connectors.
      {"POST", "/api/actions/connector/c1",
       R"({"name":"c","connector_type_id":".index","config":{"index":"i","executionTimeField":null},"secrets":null})",
       200, ""},
      {"PUT", "/api/actions/connector/c1", R"({"name":"c","config":{"index":"i","refresh":null}})", 400,
       "config.refresh]: expected value of type [boolean"},
      {"POST", "/api/actions/connector/c2", R"({"name":null,"connector_type_id":".webhook","config":{"url":"u"}})", 400,
       "name]: expected value of type [string"},
      {"POST", "/api/actions/connector/c3", R"({"name":"e","connector_type_id":".email","config":{"port":null}})", 400,
       "config.port]: expected value of type [number"},
      // SLOs.
      {"POST", "/api/observability/slos", R"({"id":"s1",)" + slo + "}}}", 200, ""},
      {"POST", "/api/observability/slos", R"({"id":"s2",)" + slo + R"(,"filter":null}}})", 400,
       "indicator.params.filter]: expected value of type [string"},
      {"PUT", "/api/observability/slos/s1", R"({"objective":{"target":null}})", 400,
       "objective.target]: expected value of type [number"},
      {"PUT", "/api/observability/slos/s1", R"({"description":null})", 400,
       "description]: expected value of type [string"},
      // Spaces.
      {"POST", "/api/spaces/space", R"({"id":"sp","name":"Sp","description":null})", 400,
       "description]: expected value of type [string"},
      {"POST", "/api/spaces/space", R"({"id":"sp","name":"Sp"})", 200, ""},
      {"PUT", "/api/spaces/space/sp", R"({"id":"sp","name":"Sp","color":null})", 400,
       "color]: expected value of type [string"},
      // Roles.
      {"PUT", "/api/security/role/r", R"({"transient_metadata":{"enabled":null}})", 400,
       "transient_metadata.enabled]: expected value of type [boolean"},
      {"PUT", "/api/security/role/r", R"({"ferrisk":{"indices":[{"names":["a"],"privileges":["read"],"query":null}]}})",
       400, "ferrisk.indices.0.query]: expected value of type [string"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.method) + " " + step.path + " " + step.body);
    auto r = std::string(step.method) == "PUT" ? http.Put(step.path, xsrf, step.body, "application/json")
                                               : http.Post(step.path, xsrf, step.body, "application/json");
    ASSERT_TRUE(r);
    // ASSERT rather than EXPECT: once a step goes wrong, the object that later steps change may be
    // missing or different, and their results would mean nothing.
    ASSERT_EQ(r->status, step.status) << r->body;
    if (step.status != 400) continue;
    // Compares the whole body. refusal lacks the opening and the last closing bracket, which are
    // added here: "name]: expected value of type [string" becomes "[request body.name]: expected
    // value of type [string] but got [null]".
    EXPECT_EQ(nlohmann::json::parse(r->body),
              nlohmann::json({{"statusCode", 400},
                              {"error", "Bad Request"},
                              {"message", "[request body." + step.refusal + "] but got [null]"}}));
  }
  // Each accepted object still has the value from its create, so no refused null got through. v1's
  // empty name also shows that an empty text is stored as given, where null was refused.
  EXPECT_EQ((*fake.Object(fakepravine::kDataView, "default", "v1"))["name"], "");
  EXPECT_EQ((*fake.Object(fakepravine::kRule, "default", "r1"))["name"], "r");
  EXPECT_EQ((*fake.Object(fakepravine::kConnector, "default", "c1"))["config"]["refresh"], false);
  EXPECT_EQ((*fake.Object(fakepravine::kSlo, "default", "s1"))["objective"]["target"], 0.9);
  EXPECT_EQ((*fake.Object(fakepravine::kSpace, "", "sp"))["color"], "#54B399");
  EXPECT_FALSE(fake.Object(fakepravine::kRole, "", "r"));
}

// Covers in turn wrong credentials, a missing header, an injected fault and the status API. The
// status call must stay the last request, since the final check looks at the newest record.
TEST_F(FakePravine, RefusalsStatusAndFaults) {
  alerting::Configuration cfg;
  cfg.Servers = {{fake.Url(), "", {}}};
  auto client = alerting::NewAPIClient(cfg);
  auto& api = *client.AlertingAPI;
  auto basic = bg.WithValue(alerting::ContextBasicAuth, alerting::BasicAuth{"admin", "s3cret"});
  auto wrong = bg.WithValue(alerting::ContextBasicAuth, alerting::BasicAuth{"admin", "nope"});

  // No rule "r" exists, yet the answer is 401 and not 404: credentials are checked before the
  // lookup.
  auto denied = api.GetRule(wrong, "r", "default").Execute();
  EXPECT_EQ(denied.Response->status_code, 401);
  EXPECT_TRUE(denied.Err->ModelAs<alerting::Model401Response>());
  // A changing request without "pvn-xsrf" (sent here by the connectors client without params).
  auto conn = *connectors::NewClient(fake.Url());
  // The null params leave the header out, and the editor given with this one call adds the
  // credentials, so the missing header is the only thing left to refuse. "x" does not exist
  // either, so 400 shows that the header is checked before the lookup.
  auto no_xsrf = conn.DeleteConnector(bg, "default", "x", nullptr, {[](const common::Context&, connectors::Request& r) {
                                        quenmartransport::SetBasicAuth(r, "admin", "s3cret");
                                        return common::Status();
                                      }});
  ASSERT_TRUE(no_xsrf.ok());
  EXPECT_EQ(no_xsrf->status_code, 400);
  EXPECT_NE(no_xsrf->body.find("pvn-xsrf"), std::string::npos);

  // Good for one GET, held back 50 ms and then answered 503. The path stops short of the id, and
  // the request for "r" below still meets it.
  fake.AddFault({"GET", "/api/alerting/rule/", 1, std::chrono::milliseconds(50), 503, ""});
  auto start = std::chrono::steady_clock::now();
  auto faulted = api.GetRule(basic, "r", "default").Execute();
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  EXPECT_EQ(faulted.Response->status_code, 503);
  EXPECT_EQ(api.GetRule(basic, "r", "default").Execute().Response->status_code, 404);  // the fault is spent

  // The status API.
  fake.SetVersion("9.0.1");
  quenmartransport::Request req;
  req.url = *quenmartransport::URL::Parse(fake.Url() + "/api/status");
  quenmartransport::SetBasicAuth(req, "admin", "s3cret");
  auto status = quenmartransport::DefaultTransport()->RoundTrip(req);
  ASSERT_TRUE(status.ok());
  // The version set a moment ago, not the one the fixture was built with, is answered: it can
  // change while the server runs.
  EXPECT_EQ(nlohmann::json::parse(status->body)["version"]["number"], "9.0.1");
  EXPECT_EQ(fake.Requests().back().path, "/api/status");
}

// Faults put through the control endpoint, which wants neither credentials nor "pvn-xsrf" and is
// not recorded: before the request is carried out (nothing stored), after it (stored, its answer
// lost), spent after `times`, standing until cleared.
TEST(FakePravineControl, FaultsBeforeAndAfterTheRequest) {
  using fakepravine::Json;
  struct Step {
    std::string method, path;
    int status;
  };
  const std::string space = "/api/spaces/space", t = "/api/spaces/space/t";
  // Each case puts one fault and then runs its steps. "before" gets 500, then 404 since nothing
  // was stored, then 200 because a fault without times is used once. "after" gets 503 although the
  // space was stored, so the repeated create conflicts with 409. With times 2, a POST and a GET
  // use it up and the next GET reaches the API.
  struct Case {
    std::string name, fault;
    std::vector<Step> steps;
    bool stored;      // the space "t" exists at the end
    Json first = {};  // the first answer's body; null: Pravine's error body for its status
  } cases[] = {
      {"before",
       R"({"method":"POST","path":"/api/spaces/{x}","status":500})",
       {{"POST", space, 500}, {"GET", t, 404}, {"POST", space, 200}},
       true},
      {"a pattern of the whole path", R"({"path":"/spaces/space","status":500})", {{"POST", space, 200}}, true},
      {"after",
       R"({"method":"POST","path":"*/space","status":503,"after":true})",
       {{"POST", space, 503}, {"GET", t, 200}, {"POST", space, 409}},
       true},
      {"twice, any request",
       R"({"status":500,"times":2})",
       {{"POST", space, 500}, {"GET", t, 500}, {"GET", t, 404}},
       false},
      {"after, until cleared, own body",
       R"({"path":"/api/spaces/*","status":502,"times":0,"after":true,"body":"{\"lost\":true}"})",
       {{"POST", space, 502}, {"DELETE", t, 502}, {"DELETE", "/_fake/faults", 200}, {"GET", t, 404}},
       false,
       {{"lost", true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new server for each case, so neither spaces nor faults carry over. It runs with the
    // default options, which the Authorization value sent below must match.
    fakepravine::Server fake;
    httplib::Client cli(fake.Url());
    auto put = cli.Put("/_fake/faults", c.fault, "application/json");
    ASSERT_TRUE(put);
    ASSERT_EQ(put->status, 200) << put->body;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& st = c.steps[i];
      httplib::Headers h;
      if (st.path.rfind("/_fake/", 0) != 0) h = {{"Authorization", "Basic YWRtaW46czNjcmV0"}, {"pvn-xsrf", "true"}};
      // Each POST makes the same space "t", which is what makes a repeated POST a conflict.
      auto r = st.method == "GET"    ? cli.Get(st.path, h)
               : st.method == "POST" ? cli.Post(st.path, h, R"({"id":"t","name":"T"})", "application/json")
                                     : cli.Delete(st.path, h);
      ASSERT_TRUE(r);
      EXPECT_EQ(r->status, st.status) << i << ": " << st.method << " " << st.path << " " << r->body;
      if (i != 0) continue;
      Json body = Json::parse(r->body, nullptr, false);
      // Only the first answer's body is looked at. A case with its own body expects just that;
      // another 5xx must carry the injected fault's text; a first answer of 200, as in the second
      // case, is not compared.
      if (!c.first.is_null()) {
        EXPECT_EQ(body, c.first);
      } else if (st.status >= 500) {
        EXPECT_EQ(body, Json({{"statusCode", st.status},
                              {"error", st.status == 500 ? "Internal Server Error" : "Service Unavailable"},
                              {"message", "injected fault"}}));
      }
    }
    auto seen = fake.Requests();
    // The case with its own body is also the one with a step to the control endpoint, which is not
    // recorded: four steps, three records. The others have one record for each step.
    EXPECT_EQ(seen.size(), c.steps.size() - (c.first.is_null() ? 0 : 1));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().status, c.steps.front().status);
    EXPECT_EQ(fake.Object(fakepravine::kSpace, "", "t").has_value(), c.stored);
  }

  // A separate server for faults that must be refused: no effect given, members of the wrong type,
  // negative counts, a wait without a group, an array, and broken JSON.
  fakepravine::Server fake;
  httplib::Client cli(fake.Url());
  for (const char* bad :
       {R"({"path":"*"})", R"({"status":"500"})", R"({"status":500,"times":-1})", R"({"status":500,"after":"yes"})",
        R"({"status":500,"hang":"yes"})", R"({"gather":-2})", R"({"gather_ms":10})", "[]", "{"}) {
    auto r = cli.Put("/_fake/faults", bad, "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400) << bad;
  }
  EXPECT_TRUE(fake.Requests().empty());
}

// A slow Pravine: the space is made at once and answered late, with Pravine's own answer; a
// client that gave up meanwhile gets nothing, and the fake goes on serving.
TEST(FakePravineControl, AnswerLateCarriesOutFirst) {
  using fakepravine::Json;
  const httplib::Headers h = {{"Authorization", "Basic YWRtaW46czNjcmV0"}, {"pvn-xsrf", "true"}};
  fakepravine::Server fake;
  // Two uses: the first is taken by the client that gives up, the second by the patient one.
  fake.AnswerLate("POST", "*/space", std::chrono::seconds(1), 2);
  {
    httplib::Client gone(fake.Url());
    // Zero seconds and 100000 microseconds, so this client gives up after 100 ms, well before the
    // 1 s answer. Leaving the block then destroys the client and closes its connection.
    gone.set_read_timeout(0, 100000);
    EXPECT_FALSE(gone.Post("/api/spaces/space", h, R"({"id":"t","name":"T"})", "application/json"));
  }
  EXPECT_TRUE(fake.Object(fakepravine::kSpace, "", "t")) << "made before the answer";
  httplib::Client cli(fake.Url());
  cli.set_read_timeout(30, 0);
  auto late = cli.Post("/api/spaces/space", h, R"({"id":"u","name":"U"})", "application/json");
  ASSERT_TRUE(late);
  EXPECT_EQ(late->status, 200);
  EXPECT_EQ(Json::parse(late->body)["id"], "u");
}

// A hang holds its request unanswered and not carried out, while others are served, until the
// faults are cleared (then the fault answers) or the server stops (then the connection ends).
TEST(FakePravineControl, HangHoldsTheRequestUntilClearedOrStopped) {
  using fakepravine::Json;
  const httplib::Headers h = {{"Authorization", "Basic YWRtaW46czNjcmV0"}, {"pvn-xsrf", "true"}};
  for (bool clear : {true, false}) {
    SCOPED_TRACE(clear ? "cleared" : "stopped");
    // Held by pointer so that the second pass can destroy the server while a request is hanging in
    // it.
    auto fake = std::make_unique<fakepravine::Server>();
    httplib::Client cli(fake->Url());
    auto held = [&] { return Json::parse(cli.Get("/_fake/faults")->body); };
    ASSERT_EQ(
        cli.Put("/_fake/faults", R"({"method":"POST","path":"*/space","status":503,"hang":true})", "application/json")
            ->status,
        200);
    // -1 until the request ends, then 0 for a lost connection or else the HTTP status. The thread
    // writes it, so it may be read only after join.
    int status = -1;
    // The URL is copied in, because the server may be destroyed while the thread still runs. From
    // here to join only EXPECT is used: an ASSERT that fails would return with the thread
    // joinable, and its destructor would end the whole program.
    std::thread client([&, url = fake->Url()] {
      httplib::Client c(url);
      c.set_read_timeout(30, 0);
      auto r = c.Post("/api/spaces/space", h, R"({"id":"t","name":"T"})", "application/json");
      status = r ? r->status : 0;
    });
    // Waits for the request to arrive, for up to 5000 turns of at least 1 ms, so that the checks
    // below do not run ahead of it. If it does not arrive, the next check fails.
    for (int i = 0; i < 5000 && held()["held"] != 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(held(), Json({{"held", 1}, {"gathering", 0}}));
    EXPECT_EQ(cli.Get("/api/spaces/space/default", h)->status, 200) << "others are served meanwhile";
    EXPECT_FALSE(fake->Object(fakepravine::kSpace, "", "t"));
    if (clear) {
      // Clearing releases the request with the fault's 503; the space is absent afterwards too, so
      // release does not carry it out.
      EXPECT_EQ(cli.Delete("/_fake/faults")->status, 200);
      client.join();
      EXPECT_EQ(status, 503);
      EXPECT_EQ(held(), Json({{"held", 0}, {"gathering", 0}}));
      EXPECT_FALSE(fake->Object(fakepravine::kSpace, "", "t"));
    } else {
      // Destroying the server has to come before join, since nothing else would end the request
      // short of its 30 s timeout. `held` must not be called from here on.
      fake.reset();
      client.join();
      EXPECT_EQ(status, 0);
    }
  }
}

// A gather holds each request, not carried out, until its group is complete, then serves the whole
// group; a request alone past the deadline is answered 503 and not carried out, and one waiting when
// the server stops fails.
TEST(FakePravineControl, GatherServesGroupsAndFailsStragglers) {
  using fakepravine::Json;
  const httplib::Headers h = {{"Authorization", "Basic YWRtaW46czNjcmV0"}, {"pvn-xsrf", "true"}};
  auto fake = std::make_unique<fakepravine::Server>();
  // Sends a create from another thread and hands back its status as a future, 0 for no answer. The
  // url and id are copied because they may be gone before the thread is done; h stays by
  // reference, as it outlives the futures.
  auto post = [&h, url = fake->Url()](const std::string& id) {
    return std::async(std::launch::async, [&h, url, id] {
      httplib::Client c(url);
      c.set_read_timeout(30, 0);
      auto r = c.Post("/api/spaces/space", h, Json({{"id", id}, {"name", id}}).dump(), "application/json");
      return r ? r->status : 0;
    });
  };
  // Polls until n requests are being held, or gives up after some 5 s, and returns the last count
  // so that the caller's ASSERT shows it.
  auto gathering = [&](size_t n) {
    for (int i = 0; i < 5000 && fake->Gathering() != n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return fake->Gathering();
  };
  httplib::Client cli(fake->Url());
  ASSERT_EQ(cli.Put("/_fake/faults", R"({"method":"POST","path":"*/space","gather":2,"times":2})", "application/json")
                ->status,
            200);
  auto t = post("t");
  // "t" must be known to be waiting before "u" is sent; otherwise the next check could pass merely
  // because the request had not arrived.
  ASSERT_EQ(gathering(1), 1u);
  EXPECT_FALSE(fake->Object(fakepravine::kSpace, "", "t")) << "not carried out while its group gathers";
  auto u = post("u");
  EXPECT_EQ(t.get(), 200);
  EXPECT_EQ(u.get(), 200);
  EXPECT_TRUE(fake->Object(fakepravine::kSpace, "", "t"));
  EXPECT_TRUE(fake->Object(fakepravine::kSpace, "", "u"));

  // A group of two with only one request to come, and 200 ms to wait. The post can run on this
  // thread because the deadline itself ends it.
  fake->GatherNext("POST", "*/space", 2, 1, std::chrono::milliseconds(200));
  auto alone = cli.Post("/api/spaces/space", h, R"({"id":"v","name":"V"})", "application/json");
  ASSERT_TRUE(alone);
  EXPECT_EQ(alone->status, 503);
  EXPECT_EQ(Json::parse(alone->body)["error"], "Service Unavailable");
  EXPECT_FALSE(fake->Object(fakepravine::kSpace, "", "v"));
  EXPECT_EQ(fake->Requests().back().status, 503);

  fake->GatherNext("POST", "*/space", 2, 0);
  auto w = post("w");
  ASSERT_EQ(gathering(1), 1u);
  const auto stopping = std::chrono::steady_clock::now();
  fake.reset();
  const int status = w.get();
  // Stopping may either answer the waiting request or just cut its connection; both count as
  // failing.
  EXPECT_TRUE(status == 0 || status == 503) << status;
  EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(3));
}

// Under a base path the API answers only there; the control endpoints stay at the root.
TEST(FakePravineBasePath, ApiOnlyUnderIt) {
  fakepravine::Options opts;
  opts.base_path = "/dashboards/";
  fakepravine::Server fake{opts};
  EXPECT_EQ(fake.BasePath(), "/dashboards");
  httplib::Client cli(fake.Url());
  const httplib::Headers basic = {{"Authorization", "Basic YWRtaW46czNjcmV0"}};
  // Each path is complete, from the root. The near misses matter: a longer first segment, a
  // doubled slash, and the base path by itself must each be 404.
  struct Case {
    std::string path;
    bool credentials;
    int status;
  } cases[] = {
      {"/dashboards/api/status", true, 200},
      {"/dashboards/api/spaces/space/default", true, 200},
      {"/dashboards/api/spaces/space/default", false, 401},
      {"/api/status", true, 404},
      {"/api/spaces/space/default", true, 404},
      // Outside the base path nothing is there to authenticate against.
      {"/api/status", false, 404},
      {"/dashboardsx/api/status", true, 404},
      {"/dashboards//api/status", true, 404},
      {"/dashboards//s/team-a/api/alerting/rule/r", true, 404},
      {"/dashboards", true, 404},
      {"/_fake/objects/space/default?space=", false, 200},
      {"/dashboards/_fake/objects/space/default?space=", true, 404},
  };
  for (const auto& c : cases) {
    auto r = cli.Get(c.path, c.credentials ? basic : httplib::Headers{});
    ASSERT_TRUE(r) << c.path;
    EXPECT_EQ(r->status, c.status) << c.path << " " << r->body;
    // Outside the base path the plain 404 body is expected word for word. Paths that start with
    // "/dashboards/" are skipped, as only their status is laid down here.
    if (c.status == 404 && c.path.rfind("/dashboards/", 0) != 0) {
      EXPECT_EQ(fakepravine::Json::parse(r->body),
                (fakepravine::Json{{"statusCode", 404}, {"error", "Not Found"}, {"message", "Not Found"}}))
          << c.path;
    }
  }
  // The record keeps each API path as sent, the base path included.
  EXPECT_EQ(fake.Requests().front().path, "/dashboards/api/status");
}

// Pravine merges a monitor update into the monitor: what the body does not give stays, a list or
// object given as null goes back to Pravine's default, and a null group resets every key in it. A
// switch, text or number given as null is refused, and the monitor stays as it was.
TEST_F(FakePravine, MonitorUpdateKeepsWhatItIsNotGiven) {
  using fakepravine::Json;
  httplib::Client http(fake.Url());
  http.set_basic_auth("admin", "s3cret");
  const httplib::Headers xsrf = {{"pvn-xsrf", "true"}};
  // Values such as POST differ from the defaults that later steps name, GET in this case, so a
  // value that is kept can be told from one that was reset.
  auto created = http.Post("/api/synthetics/monitors", xsrf,
                           R"({"name":"web","type":"http","url":"https://example.com","locations":["japan"],)"
                           R"("tags":["a"],"params":{"k":"v"},"retest_on_failure":false,"username":"u",)"
                           R"("check":{"request":{"method":"POST","headers":{"A":"1"}},"response":{"status":[200]}}})",
                           "application/json");
  ASSERT_TRUE(created);
  ASSERT_EQ(created->status, 200) << created->body;
  const std::string id = Json::parse(created->body)["id"];
  auto refused = [](const char* member, const char* type) {
    return std::string("[request body.") + member + "]: expected value of type [" + type + "] but got [null]";
  };
  // Steps change one monitor in turn, so a later one starts from what the earlier ones left: after
  // "check": null the method is GET, and the refused null method further down still expects GET.
  struct Step {
    const char* body;
    int status;
    // Keys are the stored monitor's own, in which a group is flattened to dotted names. Some
    // values are stored in another form: retest_on_failure false is max_attempts 1 and true is 2,
    // and the status 200 becomes the text "200".
    Json want;  // members of the stored monitor after the step
    std::string error = {};
  } steps[] = {
      {R"({"name":"web-2"})",
       200,
       {{"name", "web-2"},
        {"url", "https://example.com"},
        {"tags", {"a"}},
        {"params", {{"k", "v"}}},
        {"max_attempts", 1},
        {"username", "u"},
        {"check.request.method", "POST"},
        {"check.response.status", {"200"}}}},
      {R"({"tags":[],"params":{},"username":"","retest_on_failure":true,"check":{"response":{"status":null}}})",
       200,
       {{"tags", Json::array()},
        {"params", Json::object()},
        {"username", ""},
        {"max_attempts", 2},
        {"check.request.method", "POST"},
        {"check.request.headers", {{"A", "1"}}},
        {"check.response.status", Json::array()}}},
      {R"({"check":null})", 200, {{"check.request.method", "GET"}, {"check.request.headers", Json::object()}}},
      {R"({"retest_on_failure":null})", 400, {{"max_attempts", 2}}, refused("retest_on_failure", "boolean")},
      {R"({"service.name":null})", 400, {{"service.name", ""}}, refused("service.name", "string")},
      {R"({"timeout":null})", 400, {{"timeout", "16"}}, refused("timeout", "number")},
      {R"({"check":{"request":{"method":null}}})",
       400,
       {{"check.request.method", "GET"}},
       refused("check.request.method", "string")},
      {R"({"response":{"include_headers":null}})",
       400,
       {{"response.include_headers", true}},
       refused("response.include_headers", "boolean")},
      {R"({"ssl":{"certificate":null}})", 400, {{"ssl.certificate", ""}}, refused("ssl.certificate", "string")},
      {R"({"response":{"include_body_max_bytes":null}})",
       400,
       {{"response.include_body_max_bytes", "1024"}},
       refused("response.include_body_max_bytes", "number")},
      {R"({"response":{"include_body_max_bytes":"2048"}})", 200, {{"response.include_body_max_bytes", "2048"}}},
      {R"({"locations":["germany"]})", 200, {{"locations", {{{"id", "germany"}}}}}},
      {R"({"type":"tcp","host":"h:1"})", 400, {{"type", "http"}}},
      {R"({"locations":[]})", 400, {{"locations", {{{"id", "germany"}}}}}},
  };
  for (const auto& step : steps) {
    auto put = http.Put("/api/synthetics/monitors/" + id, xsrf, step.body, "application/json");
    ASSERT_TRUE(put) << step.body;
    EXPECT_EQ(put->status, step.status) << step.body << ": " << put->body;
    if (!step.error.empty()) {
      EXPECT_EQ(Json::parse(put->body)["message"], step.error) << step.body;
    }
    // Read from the store after refused steps too, which is what proves that they changed nothing.
    auto stored = *fake.Object(fakepravine::kMonitor, "default", id);
    for (const auto& [k, v] : step.want.items()) {
      if (k == "locations") {
        // ASSERT, because the next line reads element 0. A location is sent as a bare name but
        // stored as an object, so its id is compared and not the whole element.
        ASSERT_EQ(stored[k].size(), v.size()) << step.body;
        EXPECT_EQ(stored[k][0]["id"], v[0]["id"]) << step.body;
      } else {
        EXPECT_EQ(stored[k], v) << step.body << ": " << k;
      }
    }
  }
}

}  // namespace
