// Every alerting operation against a recording server on 127.0.0.1: once with the least it needs
// (which, for changing operations, is refused before sending) and once with all its parameters.
#include <gtest/gtest.h>

#include "generated/alerting/client.h"
#include "libs/openapi/testsupport/recorder.h"

namespace alerting {
namespace {

using openapi::testsupport::Recorder;

// The generated calls return differently typed results, so Send reduces them to this one shape and
// table rows can share a single std::function signature. The flags record presence, not content:
// err unset with result false is a legal outcome, for example a 200 with an empty body.
struct Summary {
  std::optional<openapi::Error> err;
  bool result = false;
  bool response = false;
};
// Executes the call and keeps the error whole, because the tests later read its message, body and
// model. The typed result is dropped here; tests that check its fields call Execute themselves.
template <class T>
Summary Send(const Call<T>& call) {
  auto out = call.Execute();
  return {out.Err, out.Result.has_value(), out.Response.has_value()};
}

// One row of the operation table. Rows are filled by position, so a new field has to be added at
// the same place in each row of Operations.
struct Op {
  const char* name;
  // The API and the context are passed in at call time, so the table can be built without a client
  // or a running recorder.
  std::function<Summary(const AlertingAPI&, const common::Context&)> minimal;
  std::function<Summary(const AlertingAPI&, const common::Context&)> full;
  const char* method;
  // Compared as raw text, with path escapes and the query string included, so "%2F" and "/" count
  // as different.
  std::string target;   // of the full call
  // Checked both ways: false means the header must be absent, not merely unchecked.
  bool xsrf;            // the full call sends "pvn-xsrf"
  // Written without the line feed that ends a sent body; the test appends it before comparing.
  std::string body;     // the full call's body, "" for none
  // A non-empty text also implies that the summary has no response and that the recorder saw no
  // request.
  std::string refusal;  // the minimal call's refusal, "" when it is sent
};

// Leaves the request's params unset, which is why kRuleBody expects "params":null instead of a
// missing key. Changing a value here means changing kRuleBody as well.
CreateRuleRequest Rule() {
  CreateRuleRequest r;
  r.Name = "n";
  r.Consumer = "alerts";
  r.RuleTypeId = ".fk-query";
  r.Schedule.Interval = "1m";
  return r;
}
// Keys stand in sorted order, not in the order Rule() assigns them: "consumer" comes before
// "name".
const char* kRuleBody =
    R"({"consumer":"alerts","name":"n","params":null,"rule_type_id":".fk-query","schedule":{"interval":"1m"}})";

// The lambdas capture by copy because they run after this function has returned; capturing the
// local strings and requests by reference would leave them dangling. Expected paths and bodies are
// written out by hand instead of being computed with the library's own escaping, so a mistake
// there cannot hide itself.
std::vector<Op> Operations() {
  const std::string S = "team a";  // space
  // Holds a slash and a space on purpose: in a path it must become "a%2Fb%20c", since a bare slash
  // would split the identifier into two segments. Some operations take (I, S) and others (S, I);
  // both are strings, so a swap compiles and shows up only as a wrong target.
  const std::string I = "a/b c";   // identifiers
  // Operations on one rule append the escaped identifier to this, while the rules listing, health
  // and rule types spell out their own paths. The MuteAlert row shows that ":", "=" and "+" stay
  // unescaped inside a path segment.
  const std::string P = "/s/team%20a/api/alerting/rule";
  const std::string L = "/s/team%20a/api/alerts";
  // With just the name set, the expected body shows what an untouched update still sends:
  // "params":null and an empty "schedule".
  UpdateRuleRequest upd;
  upd.Name = "u";
  // Required texts that are not set are sent as "", so the expected body holds "alertTypeId",
  // "consumer" and "notifyWhen" with empty values.
  LegacyCreateAlertRequestProperties lc;
  lc.Name = "l";
  LegacyUpdateAlertRequestProperties lu;
  lu.Name = "l";
  // Only the id is given, so the query must carry has_reference[id] and no has_reference[type].
  // Its space turns into "+" there, unlike the "%20" used in paths.
  FindRulesHasReferenceParameter ref;
  ref.Id.Set("x y");
  // The counterpart with only the type set, which gives has_reference[type]=rule.
  LegacyFindAlertsHasReferenceParameter lref;
  lref.Type = "rule";
  // A generic lambda, so that the same ten parameters can be put on both the current and the
  // legacy find call. The reference arrives as JSON made by ToMap, because the two calls use
  // different record types for it.
  auto find_all = [](auto call, const nlohmann::json& ref) {
    return call.Query("default_search_operator", "AND")
        .Query("fields", std::vector<std::string>{"a", "b"})
        .Query("filter", "x:1")
        .Query("has_reference", openapi::Param::Map(ref))
        .Query("page", 2)
        .Query("per_page", 50)
        .Query("search", "s")
        .Query("search_fields", "name,tags")
        .Query("sort_field", "name")
        .Query("sort_order", "desc");
  };
  // The list "fields" repeats its key for each element, whereas "search_fields" is a single text
  // whose comma is escaped as %2C. The brackets of has_reference stay as they are.
  const std::string find_query =
      "default_search_operator=AND&fields=a&fields=b&filter=x%3A1&has_reference[id]=x+y&page=2&per_page=50&search=s"
      "&search_fields=name%2Ctags&sort_field=name&sort_order=desc";
  const std::string lfind_query =
      "default_search_operator=AND&fields=a&fields=b&filter=x%3A1&has_reference[type]=rule&page=2&per_page=50&search=s"
      "&search_fields=name%2Ctags&sort_field=name&sort_order=desc";
  // The refusal names the parameter pvnXsrf, not the header "pvn-xsrf". The minimal calls of
  // CreateRule and UpdateRule lack both header and body and still expect this text, so the header
  // is checked first. Rows that expect a complaint about the body therefore set PvnXsrf in their
  // minimal call.
  const std::string X = "pvnXsrf is required and must be specified";
  using A = const AlertingAPI&;
  using C = const common::Context&;
  // clang-format off
  return {
      {"CreateRule", [=](A a, C c) { return Send(a.CreateRule(c, S)); },
       [=](A a, C c) { return Send(a.CreateRule(c, S).PvnXsrf("true").Body(Rule())); }, "POST", P, true, kRuleBody, X},
      {"CreateRuleId", [=](A a, C c) { return Send(a.CreateRuleId(c, S, I).PvnXsrf("true")); },
       [=](A a, C c) { return Send(a.CreateRuleId(c, S, I).PvnXsrf("true").Body(Rule())); }, "POST", P + "/a%2Fb%20c", true,
       kRuleBody, "createRuleRequest is required and must be specified"},
      {"DeleteRule", [=](A a, C c) { return Send(a.DeleteRule(c, I, S)); },
       [=](A a, C c) { return Send(a.DeleteRule(c, I, S).PvnXsrf("true")); }, "DELETE", P + "/a%2Fb%20c", true, "", X},
      {"DisableRule", [=](A a, C c) { return Send(a.DisableRule(c, I, S)); },
       [=](A a, C c) { return Send(a.DisableRule(c, I, S).PvnXsrf("true")); }, "POST", P + "/a%2Fb%20c/_disable", true, "", X},
      {"EnableRule", [=](A a, C c) { return Send(a.EnableRule(c, I, S)); },
       [=](A a, C c) { return Send(a.EnableRule(c, I, S).PvnXsrf("true")); }, "POST", P + "/a%2Fb%20c/_enable", true, "", X},
      {"FindRules", [=](A a, C c) { return Send(a.FindRules(c, S)); },
       [=](A a, C c) { return Send(find_all(a.FindRules(c, S), *openapi::ToMap(ref))); }, "GET",
       "/s/team%20a/api/alerting/rules/_find?" + find_query, false, "", ""},
      {"GetAlertingHealth", [=](A a, C c) { return Send(a.GetAlertingHealth(c, S)); },
       [=](A a, C c) { return Send(a.GetAlertingHealth(c, S)); }, "GET", "/s/team%20a/api/alerting/_health", false, "", ""},
      {"GetRule", [=](A a, C c) { return Send(a.GetRule(c, I, S)); }, [=](A a, C c) { return Send(a.GetRule(c, I, S)); },
       "GET", P + "/a%2Fb%20c", false, "", ""},
      {"GetRuleTypes", [=](A a, C c) { return Send(a.GetRuleTypes(c, S)); },
       [=](A a, C c) { return Send(a.GetRuleTypes(c, S)); }, "GET", "/s/team%20a/api/alerting/rule_types", false, "", ""},
      {"LegacyCreateAlert", [=](A a, C c) { return Send(a.LegacyCreateAlert(c, I, S).PvnXsrf("true")); },
       [=](A a, C c) { return Send(a.LegacyCreateAlert(c, I, S).PvnXsrf("true").Body(lc)); }, "POST",
       L + "/alert/a%2Fb%20c", true, R"({"alertTypeId":"","consumer":"","name":"l","notifyWhen":"","params":null,"schedule":{}})",
       "legacyCreateAlertRequestProperties is required and must be specified"},
      {"LegacyDisableAlert", [=](A a, C c) { return Send(a.LegacyDisableAlert(c, S, I)); },
       [=](A a, C c) { return Send(a.LegacyDisableAlert(c, S, I).PvnXsrf("true")); }, "POST", L + "/alert/a%2Fb%20c/_disable",
       true, "", X},
      {"LegacyEnableAlert", [=](A a, C c) { return Send(a.LegacyEnableAlert(c, S, I)); },
       [=](A a, C c) { return Send(a.LegacyEnableAlert(c, S, I).PvnXsrf("true")); }, "POST", L + "/alert/a%2Fb%20c/_enable",
       true, "", X},
      {"LegacyFindAlerts", [=](A a, C c) { return Send(a.LegacyFindAlerts(c, S)); },
       [=](A a, C c) { return Send(find_all(a.LegacyFindAlerts(c, S), *openapi::ToMap(lref))); }, "GET",
       L + "/alerts/_find?" + lfind_query, false, "", ""},
      {"LegacyGetAlert", [=](A a, C c) { return Send(a.LegacyGetAlert(c, S, I)); },
       [=](A a, C c) { return Send(a.LegacyGetAlert(c, S, I)); }, "GET", L + "/alert/a%2Fb%20c", false, "", ""},
      {"LegacyGetAlertTypes", [=](A a, C c) { return Send(a.LegacyGetAlertTypes(c, S)); },
       [=](A a, C c) { return Send(a.LegacyGetAlertTypes(c, S)); }, "GET", L + "/alerts/list_alert_types", false, "", ""},
      {"LegacyGetAlertingHealth", [=](A a, C c) { return Send(a.LegacyGetAlertingHealth(c, S)); },
       [=](A a, C c) { return Send(a.LegacyGetAlertingHealth(c, S)); }, "GET", L + "/alerts/_health", false, "", ""},
      {"LegacyMuteAlertInstance", [=](A a, C c) { return Send(a.LegacyMuteAlertInstance(c, S, I, "i/1")); },
       [=](A a, C c) { return Send(a.LegacyMuteAlertInstance(c, S, I, "i/1").PvnXsrf("true")); }, "POST",
       L + "/alert/a%2Fb%20c/alert_instance/i%2F1/_mute", true, "", X},
      {"LegacyMuteAllAlertInstances", [=](A a, C c) { return Send(a.LegacyMuteAllAlertInstances(c, S, I)); },
       [=](A a, C c) { return Send(a.LegacyMuteAllAlertInstances(c, S, I).PvnXsrf("true")); }, "POST",
       L + "/alert/a%2Fb%20c/_mute_all", true, "", X},
      {"LegacyUnmuteAlertInstance", [=](A a, C c) { return Send(a.LegacyUnmuteAlertInstance(c, S, I, "i/1")); },
       [=](A a, C c) { return Send(a.LegacyUnmuteAlertInstance(c, S, I, "i/1").PvnXsrf("true")); }, "POST",
       L + "/alert/a%2Fb%20c/alert_instance/i%2F1/_unmute", true, "", X},
      {"LegacyUnmuteAllAlertInstances", [=](A a, C c) { return Send(a.LegacyUnmuteAllAlertInstances(c, S, I)); },
       [=](A a, C c) { return Send(a.LegacyUnmuteAllAlertInstances(c, S, I).PvnXsrf("true")); }, "POST",
       L + "/alert/a%2Fb%20c/_unmute_all", true, "", X},
      {"LegacyUpdateAlert", [=](A a, C c) { return Send(a.LegacyUpdateAlert(c, S, I).PvnXsrf("true")); },
       [=](A a, C c) { return Send(a.LegacyUpdateAlert(c, S, I).PvnXsrf("true").Body(lu)); }, "PUT", L + "/alert/a%2Fb%20c",
       true, R"({"name":"l","notifyWhen":"","params":null,"schedule":{}})",
       "legacyUpdateAlertRequestProperties is required and must be specified"},
      {"LegaryDeleteAlert", [=](A a, C c) { return Send(a.LegaryDeleteAlert(c, S, I)); },
       [=](A a, C c) { return Send(a.LegaryDeleteAlert(c, S, I).PvnXsrf("true")); }, "DELETE", L + "/alert/a%2Fb%20c", true,
       "", X},
      {"MuteAlert", [=](A a, C c) { return Send(a.MuteAlert(c, "x:y=z+1", I, S)); },
       [=](A a, C c) { return Send(a.MuteAlert(c, "x:y=z+1", I, S).PvnXsrf("true")); }, "POST",
       P + "/a%2Fb%20c/alert/x:y=z+1/_mute", true, "", X},
      {"MuteAllAlerts", [=](A a, C c) { return Send(a.MuteAllAlerts(c, I, S)); },
       [=](A a, C c) { return Send(a.MuteAllAlerts(c, I, S).PvnXsrf("true")); }, "POST", P + "/a%2Fb%20c/_mute_all", true, "", X},
      {"UnmuteAlert", [=](A a, C c) { return Send(a.UnmuteAlert(c, "x", I, S)); },
       [=](A a, C c) { return Send(a.UnmuteAlert(c, "x", I, S).PvnXsrf("true")); }, "POST", P + "/a%2Fb%20c/alert/x/_unmute",
       true, "", X},
      {"UnmuteAllAlerts", [=](A a, C c) { return Send(a.UnmuteAllAlerts(c, I, S)); },
       [=](A a, C c) { return Send(a.UnmuteAllAlerts(c, I, S).PvnXsrf("true")); }, "POST", P + "/a%2Fb%20c/_unmute_all", true,
       "", X},
      {"UpdateRule", [=](A a, C c) { return Send(a.UpdateRule(c, I, S)); },
       [=](A a, C c) { return Send(a.UpdateRule(c, I, S).PvnXsrf("true").Body(upd)); }, "PUT", P + "/a%2Fb%20c", true,
       R"({"name":"u","params":null,"schedule":{}})", X},
      {"UpdateRuleAPIKey", [=](A a, C c) { return Send(a.UpdateRuleAPIKey(c, I, S)); },
       [=](A a, C c) { return Send(a.UpdateRuleAPIKey(c, I, S).PvnXsrf("true")); }, "POST",
       P + "/a%2Fb%20c/_update_api_key", true, "", X},
  };
  // clang-format on
}

// The member order matters: rec is constructed before client, whose initializer asks it for its
// URL. gtest builds a new fixture for each test, so recorded requests and prepared answers do not
// carry over.
struct AlertingOperations : ::testing::Test {
  Recorder rec;
  APIClient client = [this] {
    Configuration cfg;
    cfg.UserAgent = "orvalis/0.11.14";
    cfg.Servers = {{rec.URL(), "", {}}};
    return NewAPIClient(cfg);
  }();
  // The key and its prefix are sent as one Authorization header, prefix first with a space
  // between, which the wire test checks for each operation.
  common::Context ctx = common::Context::Background().WithValue(
      ContextAPIKeys, std::map<std::string, APIKey>{{"apiKeyAuth", APIKey{"secret", "ApiKey"}}});
};

// Each operation runs twice against the same prepared answer, first the minimal and then the full
// call. An ASSERT that fails ends the whole test, so the operations after it in the table go
// unchecked.
TEST_F(AlertingOperations, EveryOperationOnTheWire) {
  auto ops = Operations();
  // The loop would pass just as well over a shortened table; this count makes a lost row visible
  // and has to change along with the table.
  EXPECT_EQ(ops.size(), 28u);
  for (const auto& op : ops) {
    // Starts the row with no recorded requests, so the counts below belong to this operation
    // alone. The answer that follows is picked by the name: "Types" occurs in GetRuleTypes and
    // LegacyGetAlertTypes, which need "[]".
    rec.Clear();
    // The type listings answer with a JSON array.
    rec.Answer(200, "OK", std::string(op.name).find("Types") != std::string::npos ? "[]" : "{}");
    auto minimal = op.minimal(*client.AlertingAPI, ctx);
    if (!op.refusal.empty()) {
      // Must be an ASSERT, since the next line dereferences the error.
      ASSERT_TRUE(minimal.err) << op.name;
      EXPECT_EQ(minimal.err->Message(), op.refusal) << op.name;
      EXPECT_FALSE(minimal.response) << op.name;
      EXPECT_EQ(rec.Count(), 0u) << op.name << ": nothing is sent";
    } else {
      EXPECT_FALSE(minimal.err) << op.name;
      EXPECT_EQ(rec.Count(), 1u) << op.name;
      // The count above is an EXPECT and lets the test go on, so the last request is looked at
      // only when there is one.
      if (rec.Count()) {
        EXPECT_EQ(rec.Last().Query(), "") << op.name << ": no defaults are sent";
      }
    }
    // Drops the request a minimal read has sent; otherwise the count after the full call would be
    // 2. The answer is not set again, so the full call relies on the one prepared above.
    rec.Clear();
    auto full = op.full(*client.AlertingAPI, ctx);
    EXPECT_FALSE(full.err) << op.name << ": " << (full.err ? full.err->Message() : "");
    // An ASSERT, because the checks that follow all read the last recorded request.
    ASSERT_EQ(rec.Count(), 1u) << op.name;
    auto r = rec.Last();
    EXPECT_EQ(r.method, op.method) << op.name;
    EXPECT_EQ(r.target, op.target) << op.name;
    EXPECT_EQ(r.Header("Accept"), "application/json") << op.name;
    EXPECT_EQ(r.Header("Authorization"), "ApiKey secret") << op.name;
    EXPECT_EQ(r.HeaderFold("User-Agent"), "orvalis/0.11.14") << op.name;
    EXPECT_EQ(r.HasHeader("pvn-xsrf"), op.xsrf) << op.name;
    if (op.xsrf) {
      EXPECT_EQ(r.Header("pvn-xsrf"), "true") << op.name;
    }
    if (op.body.empty()) {
      // A call without a body must not announce a content type either.
      EXPECT_FALSE(r.HasHeader("Content-Type")) << op.name;
      EXPECT_EQ(r.body, "") << op.name;
    } else {
      EXPECT_EQ(r.Header("Content-Type"), "application/json") << op.name;
      // The sent JSON ends in a line feed, which the table leaves out.
      EXPECT_EQ(r.body, op.body + "\n") << op.name;
    }
  }
}

// Covers what comes back: the typed result, which error model belongs to which operation and
// status, and answers that are empty or of an unexpected content type.
TEST_F(AlertingOperations, AnswersAndErrors) {
  const char* rule = R"({"id":"r-1","name":"n","enabled":true,"actions":[],"schedule":{"interval":"1m"},
                        "created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z"})";
  rec.Answer(200, "OK", rule);
  // Executed directly and not through Send, because the fields of the result are checked. The
  // arguments are the id and then the space, which the target below confirms.
  auto got = client.AlertingAPI->GetRule(ctx, "r-1", "default").Execute();
  ASSERT_TRUE(got.ok());
  EXPECT_EQ(got.Result->Id, "r-1");
  EXPECT_EQ(rec.Last().target, "/s/default/api/alerting/rule/r-1");

  // One failing answer and what the error should hold. The calls capture the api reference and the
  // fixture by reference, which is fine as they run inside this test body.
  struct Case {
    const char* name;
    std::function<Summary()> call;
    int status;
    const char* reason;
    std::string body;
    const char* model;  // "401", "404", "400" or "" for none
  };
  auto& api = *client.AlertingAPI;
  // The model depends on the pair of operation and status, not on the status alone: a 404 yields
  // the 404 model for UpdateRule, the 401 model for EnableRule and none for UpdateRuleAPIKey. The
  // delete row shows that an empty body still yields a model.
  std::vector<Case> cases = {
      {"404 of update has the 404 model",
       [&] { return Send(api.UpdateRule(ctx, "r", "s").PvnXsrf("true").Body(UpdateRuleRequest{})); }, 404, "Not Found",
       R"({"error":"Not Found","message":"gone","statusCode":404})", "404"},
      {"404 of enable has the 401 model", [&] { return Send(api.EnableRule(ctx, "r", "s").PvnXsrf("true")); }, 404,
       "Not Found", R"({"message":"gone"})", "401"},
      {"404 of the API-key renewal has no model",
       [&] { return Send(api.UpdateRuleAPIKey(ctx, "r", "s").PvnXsrf("true")); }, 404, "Not Found", "{}", ""},
      {"400 of the API-key renewal has the 400 model",
       [&] { return Send(api.UpdateRuleAPIKey(ctx, "r", "s").PvnXsrf("true")); }, 400, "Bad Request",
       R"({"error":"Bad Request","message":"m","statusCode":400})", "400"},
      {"409 of create has no model", [&] { return Send(api.CreateRuleId(ctx, "s", "r").PvnXsrf("true").Body(Rule())); },
       409, "Conflict", R"({"message":"exists"})", ""},
      {"404 with an empty body to delete", [&] { return Send(api.DeleteRule(ctx, "r", "s").PvnXsrf("true")); }, 404,
       "Not Found", "", "404"},
      {"403 of health has no model", [&] { return Send(api.GetAlertingHealth(ctx, "s")); }, 403, "Forbidden", "{}", ""},
      {"401 of health has the 401 model", [&] { return Send(api.GetAlertingHealth(ctx, "s")); }, 401, "Unauthorized",
       R"({"statusCode":401})", "401"},
      {"404 of a legacy read has no model", [&] { return Send(api.LegacyGetAlert(ctx, "s", "a")); }, 404, "Not Found",
       "{}", ""},
  };
  for (const auto& c : cases) {
    rec.Answer(c.status, c.reason, c.body);
    auto out = c.call();
    ASSERT_TRUE(out.err) << c.name;
    // The message is built from status and reason, such as "404 Not Found"; the "message" inside
    // the JSON body is reached through the model or the raw body.
    EXPECT_EQ(out.err->Message(), std::to_string(c.status) + " " + c.reason) << c.name;
    EXPECT_EQ(out.err->Body(), c.body) << c.name;
    // Unlike a call refused before sending, a failed answer still hands over its response.
    EXPECT_TRUE(out.response) << c.name;
    // Asks for the three model types in turn and takes the first that matches, so an empty text
    // means the error holds none of them.
    std::string model = out.err->ModelAs<Model401Response>()   ? "401"
                        : out.err->ModelAs<Model404Response>() ? "404"
                        : out.err->ModelAs<Model400Response>() ? "400"
                                                               : "";
    EXPECT_EQ(model, c.model) << c.name;
  }
  // The loop sees only the model's type; this looks inside it, where the body of the 404 was read
  // into the 401 type.
  rec.Answer(404, "Not Found", R"({"message":"gone"})");
  auto enabled = api.EnableRule(ctx, "r", "s").PvnXsrf("true").Execute();
  EXPECT_EQ(*enabled.Err->ModelAs<Model401Response>()->Message, "gone");

  rec.Answer(200, "OK", "[]");
  auto types = api.GetRuleTypes(ctx, "s").Execute();
  ASSERT_TRUE(types.ok());
  EXPECT_TRUE(types.Result->empty());
  // A 200 without a body succeeds but yields no Result, so ok() alone does not allow dereferencing
  // it. The empty array above differs: there the Result exists and is an empty list.
  rec.Answer(200, "OK", "");
  auto empty = api.GetRule(ctx, "r", "s").Execute();
  EXPECT_TRUE(empty.ok());
  EXPECT_FALSE(empty.Result);
  rec.Answer(200, "OK", "not json", "text/plain");
  EXPECT_TRUE(api.DeleteRule(ctx, "r", "s").PvnXsrf("true").Execute().ok());  // the body is not examined
  // An HTML error body replaces the usual "401 Unauthorized" message with this text.
  rec.Answer(401, "Unauthorized", "<html/>", "text/html");
  EXPECT_EQ(api.GetRule(ctx, "r", "s").Execute().Err->Message(), "undefined response type");
}

// Checks that credentials are found by the type of the context key and not by its text. The
// contexts start from Background() and not from ctx, so the fixture's API key cannot supply the
// header.
TEST_F(AlertingOperations, CredentialsAreThisClientsOwn) {
  auto basic = common::Context::Background().WithValue(ContextBasicAuth, BasicAuth{"admin", "s3cret"});
  ASSERT_TRUE(client.AlertingAPI->GetRule(basic, "r", "s").Execute().ok());
  // Basic authentication sends the user and password joined by a colon, in base64.
  EXPECT_EQ(rec.Last().HeaderFold("Authorization"), "Basic YWRtaW46czNjcmV0");
  // Entries under a plain key type of the same text are not this client's.
  struct Other {};
  // The call still succeeds, only without credentials: the missing Authorization header reads as
  // an empty text.
  auto foreign = common::Context::Background().WithValue(openapi::ContextKey<Other>{"basic"},
                                                         openapi::BasicAuthT<Other>{"u", "p"});
  ASSERT_TRUE(client.AlertingAPI->GetRule(foreign, "r", "s").Execute().ok());
  EXPECT_EQ(rec.Last().HeaderFold("Authorization"), "");
}

}  // namespace
}  // namespace alerting
