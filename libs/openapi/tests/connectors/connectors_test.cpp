// The connectors client against a recording server on 127.0.0.1, its records and the response
// union on answers shaped like the server's.
#include <gtest/gtest.h>

#include "generated/connectors/connectors.gen.h"
#include "libs/openapi/testsupport/recorder.h"

namespace connectors {
namespace {

using openapi::testsupport::Recorder;

template <class T>
std::string Enc(const T& v) {
  auto r = openapi::Marshal(v);
  return r.ok() ? *r : "<error: " + r.error().message() + ">";
}

TEST(ConnectorRecords, Writes) {
  CreateConnectorRequestEmail email;
  email.Name = "mail";
  email.ConnectorTypeId = ".email";
  CreateConnectorRequestCasesWebhook hook;
  UpdateConnectorRequestGemini gemini;
  CreateConnectorRequestIndex index;
  index.Name = "i";
  index.ConnectorTypeId = ".index";
  index.Config.Index = "logs";
  UpdateConnectorRequestServerlog log;
  log.Name = "l";
  CreateConnectorRequestJira jira;
  jira.Config = {"https://j.example", "PRJ"};
  jira.Secrets = {"t<k>", "me@example.com"};
  CreateConnectorRequestWebhook webhook;
  webhook.Config.Url = "https://h";
  webhook.Config.Headers = Json{{"b", "2"}, {"a", "1"}};
  webhook.Secrets = Json{{"user", "u"}, {"password", "p"}};
  ConfigPropertiesEmail config;
  ConnectorResponsePropertiesServerlog serverlog;
  struct Case {
    const char* name;
    std::string got, want;
  };
  std::vector<Case> cases = {
      {"email create: secrets null when unset", Enc(email),
       R"({"config":{"clientId":null,"oauthTokenUrl":null,"secure":null,"tenantId":null},"connector_type_id":".email","name":"mail","secrets":null})"},
      {"cases-webhook create: optional secrets left out",
       Enc(hook).find("secrets") == std::string::npos ? "none" : Enc(hook), "none"},
      {"gemini update: optional secrets left out", Enc(gemini),
       R"({"config":{"apiUrl":"","gcpProjectID":"","gcpRegion":""},"name":""})"},
      {"index has no secrets member", Enc(index),
       R"({"config":{"executionTimeField":null,"index":"logs"},"connector_type_id":".index","name":"i"})"},
      {"server-log update has its name alone", Enc(log), R"({"name":"l"})"},
      {"declared order, escapes", Enc(jira),
       R"({"config":{"apiUrl":"https://j.example","projectKey":"PRJ"},"connector_type_id":"","name":"","secrets":{"apiToken":"t\u003ck\u003e","email":"me@example.com"}})"},
      {"free objects sorted", Enc(webhook),
       R"({"config":{"headers":{"a":"1","b":"2"},"url":"https://h"},"connector_type_id":"","name":"","secrets":{"password":"p","user":"u"}})"},
      {"email configuration with nothing set", Enc(config),
       R"({"clientId":null,"oauthTokenUrl":null,"secure":null,"tenantId":null})"},
      {"server-log answer: free configuration null", Enc(serverlog),
       R"({"config":null,"connector_type_id":"","id":"","is_preconfigured":false,"name":""})"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

// Answers as the server gives them, one per connector type that the provider manages.
const char* kJira =
    R"({"id":"c1","name":"jira","connector_type_id":".jira","is_preconfigured":false,"is_deprecated":false,
  "is_missing_secrets":false,"is_system_action":false,"config":{"apiUrl":"https://j.example","projectKey":"PRJ"}})";
const char* kSlack =
    R"({"id":"c2","name":"slack","connector_type_id":".slack","is_preconfigured":false,"is_deprecated":false,"config":{}})";
const char* kSir = R"({"id":"c3","name":"sir","connector_type_id":".servicenow-sir","is_preconfigured":false,
  "config":{"apiUrl":"https://sn.example","usesTableApi":false,"isOAuth":false}})";
const char* kIndex = R"({"id":"c4","name":"idx","connector_type_id":".index","is_preconfigured":true,
  "config":{"index":"alerts","refresh":true,"executionTimeField":null}})";
const char* kWebhook = R"({"id":"c5","name":"wh","connector_type_id":".webhook","is_preconfigured":false,
  "config":{"url":"https://h","method":"post","hasAuth":true,"headers":{"X":"1"}}})";
const char* kServerLog =
    R"({"id":"c6","name":"log","connector_type_id":".server-log","is_preconfigured":false,"config":{}})";

TEST(ConnectorUnion, ResolvesByTypeId) {
  struct Case {
    const char* text;
    std::string want;  // the member type held, or the error
  };
  auto held = [](const std::any& v) -> std::string {
    if (std::any_cast<ConnectorResponsePropertiesJira>(&v)) return "Jira";
    if (std::any_cast<ConnectorResponsePropertiesSlack>(&v)) return "Slack";
    if (std::any_cast<ConnectorResponsePropertiesServicenowSir>(&v)) return "ServicenowSir";
    if (std::any_cast<ConnectorResponsePropertiesIndex>(&v)) return "Index";
    if (std::any_cast<ConnectorResponsePropertiesWebhook>(&v)) return "Webhook";
    if (std::any_cast<ConnectorResponsePropertiesServerlog>(&v)) return "Serverlog";
    return "other";
  };
  std::vector<Case> cases = {
      {kJira, "Jira"},
      {kSlack, "Slack"},
      {kSir, "ServicenowSir"},
      {kIndex, "Index"},
      {kWebhook, "Webhook"},
      {kServerLog, "Serverlog"},
      {R"({"connector_type_id":".foo"})", "unknown discriminator value: .foo"},
      {R"({"id":"x"})", "unknown discriminator value: "},
      {R"({"connector_type_id":5})", "cannot unmarshal number"},
      {"[1]", "cannot unmarshal array"},
      {R"({"connector_type_id":".jira","config":{"apiUrl":5}})", "cannot unmarshal number"},
  };
  for (const auto& c : cases) {
    ConnectorResponseProperties u;
    ASSERT_TRUE(u.UnmarshalJSON(c.text).ok()) << c.text;
    auto v = u.ValueByDiscriminator();
    std::string got = v.ok() ? held(*v) : v.error().message();
    EXPECT_NE(got.find(c.want), std::string::npos) << c.text << " -> " << got;
  }
  ConnectorResponseProperties u;
  ASSERT_TRUE(u.UnmarshalJSON(kIndex).ok());
  auto idx = std::any_cast<ConnectorResponsePropertiesIndex>(*u.ValueByDiscriminator());
  EXPECT_EQ(idx.Config.Index, "alerts");
  EXPECT_TRUE(idx.Config.ExecutionTimeField.IsNull());
  EXPECT_TRUE(idx.IsPreconfigured);
  EXPECT_EQ(*u.MarshalJSON(), kIndex);  // kept as it came

  ConnectorResponseProperties deep;
  auto st = deep.UnmarshalJSON("{\"config\":" + std::string(600, '[') + std::string(600, ']') + "}");
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().message(), "JSON nested deeper than 512 levels");
}

TEST(ConnectorUnion, AsFromMerge) {
  ConnectorResponseProperties none;
  EXPECT_FALSE(none.Discriminator().ok());
  EXPECT_EQ(*none.MarshalJSON(), "null");

  ConnectorResponseProperties slack;
  ASSERT_TRUE(slack.UnmarshalJSON(kSlack).ok());
  auto [jira, st] = slack.As<ConnectorResponsePropertiesJira>();
  EXPECT_TRUE(st.ok());
  EXPECT_EQ(jira.Id, "c2");
  EXPECT_EQ(jira.ConnectorTypeId, ".slack");
  EXPECT_EQ(jira.Config.ApiUrl, "");

  ConnectorResponsePropertiesSlack teams_id;
  teams_id.ConnectorTypeId = ".teams";
  ConnectorResponseProperties from;
  ASSERT_TRUE(from.From(teams_id).ok());
  EXPECT_EQ(*from.Discriminator(), ".slack");

  ConnectorResponsePropertiesIndex index;
  index.Id = "i";
  ConnectorResponseProperties a, b;
  ASSERT_TRUE(a.Merge(index).ok());
  ASSERT_TRUE(b.From(index).ok());
  EXPECT_EQ(*a.MarshalJSON(), *b.MarshalJSON());
  EXPECT_EQ(
      *a.MarshalJSON(),
      R"({"config":{"executionTimeField":null,"index":""},"connector_type_id":".index","id":"i","is_preconfigured":false,"name":""})");
  // Merging keeps keys the record lacks and merges objects key by key.
  ConnectorResponseProperties kept;
  ASSERT_TRUE(kept.UnmarshalJSON(R"({"extra":1,"config":{"index":"old","other":true}})").ok());
  ASSERT_TRUE(kept.Merge(index).ok());
  EXPECT_EQ(
      *kept.MarshalJSON(),
      R"({"extra":1,"config":{"index":"","other":true,"executionTimeField":null},"connector_type_id":".index","id":"i","is_preconfigured":false,"name":""})");
}

struct ConnectorsClient : ::testing::Test {
  Recorder rec;
  Client client = *NewClient(rec.URL(), {WithRequestEditorFn([](const common::Context&, Request& r) {
                               r.header.Set("Authorization", "ApiKey k");
                               return common::Status();
                             })});
  common::Context ctx = common::Context::Background();
};

TEST_F(ConnectorsClient, EveryMethodOnTheWire) {
  CreateConnectorParams cp{"true"};
  UpdateConnectorParams up{"true"};
  DeleteConnectorParams dp{"true"};
  RunConnectorParams rp{"true"};
  LegacyCreateConnectorParams lcp{"true"};
  LegacyUpdateConnectorParams lup{"true"};
  LegacyDeleteConnectorParams ldp{"true"};
  LegacyRunConnectorParams lrp{"true"};
  GetConnectorTypesParams tp{"x y"};
  CreateConnectorJSONRequestBody raw{R"({"name":"n", "connector_type_id":".index","config":{"index":"<i>"}})"};
  RunConnectorJSONRequestBody run{RawJSON{R"({"documents":[{"a":1}]})"}};
  LegacyCreateConnectorJSONRequestBody lc;
  lc.Name = "n";
  lc.ActionTypeId = ".index";
  LegacyRunConnectorJSONRequestBody lr;
  const std::string I = "a/b c";
  struct Case {
    const char* name;
    std::function<common::Result<Response>()> call;
    const char* method;
    std::string target;
    bool xsrf;
    std::string body;  // "" for none
  };
  std::vector<Case> cases = {
      {"CreateConnectorWithBody",
       [&] { return client.CreateConnectorWithBody(ctx, "default", &cp, "application/json", "{\"a\":1}"); }, "POST",
       "/s/default/api/actions/connector", true, "{\"a\":1}"},
      {"CreateConnectorWithIDWithBody",
       [&] { return client.CreateConnectorWithIDWithBody(ctx, "default", I, &cp, "application/json", "{}"); }, "POST",
       "/s/default/api/actions/connector/a%2Fb%20c", true, "{}"},
      {"CreateConnector", [&] { return client.CreateConnector(ctx, "default", &cp, raw); }, "POST",
       "/s/default/api/actions/connector", true,
       R"({"name":"n","connector_type_id":".index","config":{"index":"\u003ci\u003e"}})"},
      {"CreateConnector without params", [&] { return client.CreateConnector(ctx, "default", nullptr, raw); }, "POST",
       "/s/default/api/actions/connector", false,
       R"({"name":"n","connector_type_id":".index","config":{"index":"\u003ci\u003e"}})"},
      {"GetConnector", [&] { return client.GetConnector(ctx, "default", I); }, "GET",
       "/s/default/api/actions/connector/a%2Fb%20c", false, ""},
      {"UpdateConnectorWithBody",
       [&] { return client.UpdateConnectorWithBody(ctx, "team a", I, &up, "application/json", "{}"); }, "PUT",
       "/s/team%20a/api/actions/connector/a%2Fb%20c", true, "{}"},
      {"UpdateConnector", [&] { return client.UpdateConnector(ctx, "s", "c", &up, UpdateConnectorJSONRequestBody{}); },
       "PUT", "/s/s/api/actions/connector/c", true, "null"},
      {"DeleteConnector", [&] { return client.DeleteConnector(ctx, "s", "c", &dp); }, "DELETE",
       "/s/s/api/actions/connector/c", true, ""},
      {"RunConnector", [&] { return client.RunConnector(ctx, "s", "c", &rp, run); }, "POST",
       "/s/s/api/actions/connector/c/_execute", true, R"({"params":{"documents":[{"a":1}]}})"},
      {"RunConnectorWithBody", [&] { return client.RunConnectorWithBody(ctx, "s", "c", &rp, "text/plain", "x"); },
       "POST", "/s/s/api/actions/connector/c/_execute", true, "x"},
      {"GetConnectorTypes", [&] { return client.GetConnectorTypes(ctx, "s", &tp); }, "GET",
       "/s/s/api/actions/connector_types?feature_id=x+y", false, ""},
      {"GetConnectorTypes without a feature",
       [&] {
         GetConnectorTypesParams none;
         return client.GetConnectorTypes(ctx, "s", &none);
       },
       "GET", "/s/s/api/actions/connector_types", false, ""},
      {"GetConnectorTypes without params", [&] { return client.GetConnectorTypes(ctx, "s", nullptr); }, "GET",
       "/s/s/api/actions/connector_types", false, ""},
      {"GetConnectors", [&] { return client.GetConnectors(ctx, "s"); }, "GET", "/s/s/api/actions/connectors", false,
       ""},
      {"LegacyGetConnectors", [&] { return client.LegacyGetConnectors(ctx, "s"); }, "GET", "/s/s/api/actions", false,
       ""},
      {"LegacyCreateConnector", [&] { return client.LegacyCreateConnector(ctx, "s", &lcp, lc); }, "POST",
       "/s/s/api/actions", true, R"({"actionTypeId":".index","name":"n"})"},
      {"LegacyCreateConnectorWithBody",
       [&] { return client.LegacyCreateConnectorWithBody(ctx, "s", &lcp, "application/json", "{}"); }, "POST",
       "/s/s/api/actions", true, "{}"},
      {"LegacyGetConnector", [&] { return client.LegacyGetConnector(ctx, "s", I); }, "GET",
       "/s/s/api/actions/action/a%2Fb%20c", false, ""},
      {"LegacyUpdateConnector",
       [&] { return client.LegacyUpdateConnector(ctx, "s", "a", &lup, LegacyUpdateConnectorJSONRequestBody{}); }, "PUT",
       "/s/s/api/actions/action/a", true, "{}"},
      {"LegacyUpdateConnectorWithBody",
       [&] { return client.LegacyUpdateConnectorWithBody(ctx, "s", "a", &lup, "application/json", "{}"); }, "PUT",
       "/s/s/api/actions/action/a", true, "{}"},
      {"LegacyDeleteConnector", [&] { return client.LegacyDeleteConnector(ctx, "s", "a", &ldp); }, "DELETE",
       "/s/s/api/actions/action/a", true, ""},
      {"LegacyRunConnector", [&] { return client.LegacyRunConnector(ctx, "s", "a", &lrp, lr); }, "POST",
       "/s/s/api/actions/action/a/_execute", true, R"({"params":null})"},
      {"LegacyRunConnectorWithBody",
       [&] { return client.LegacyRunConnectorWithBody(ctx, "s", "a", &lrp, "application/json", "{}"); }, "POST",
       "/s/s/api/actions/action/a/_execute", true, "{}"},
      {"LegacyGetConnectorTypes", [&] { return client.LegacyGetConnectorTypes(ctx, "s"); }, "GET",
       "/s/s/api/actions/list_action_types", false, ""},
  };
  for (const auto& c : cases) {
    rec.Clear();
    auto rsp = c.call();
    ASSERT_TRUE(rsp.ok()) << c.name << ": " << rsp.error().message();
    ASSERT_EQ(rec.Count(), 1u) << c.name;
    auto r = rec.Last();
    EXPECT_EQ(r.method, c.method) << c.name;
    EXPECT_EQ(r.target, c.target) << c.name;
    EXPECT_EQ(r.HeaderFold("pvn-xsrf"), c.xsrf ? "true" : "") << c.name;
    EXPECT_EQ(r.HeaderFold("Authorization"), "ApiKey k") << c.name;
    EXPECT_EQ(r.body, c.body) << c.name;
    if (!c.body.empty()) {
      EXPECT_FALSE(r.HeaderFold("Content-Type").empty()) << c.name;
    }
  }
}

TEST_F(ConnectorsClient, ServerURLsAndEditors) {
  EXPECT_EQ(NewClient("")->Server, "/");
  EXPECT_EQ(NewClient("http://h:1")->Server, "http://h:1/");
  auto based = *NewClient(rec.URL() + "/base?x=1");
  ASSERT_TRUE(based.GetConnector(ctx, "default", "abc").ok());
  EXPECT_EQ(rec.Last().target, "/base/s/default/api/actions/connector/abc");
  // A dot segment cannot move the request elsewhere.
  ASSERT_TRUE(client.GetConnector(ctx, "..", "..").ok());
  EXPECT_EQ(rec.Last().target, "/s/%2E%2E/api/actions/connector/%2E%2E");

  std::vector<std::string> order;
  auto failing = *NewClient(rec.URL(), {WithRequestEditorFn([&](const common::Context&, Request&) {
                              order.push_back("client");
                              return common::Status();
                            })});
  rec.Clear();
  auto rsp = failing.GetConnectors(ctx, "s",
                                   {[&](const common::Context&, Request&) {
                                      order.push_back("call 1");
                                      return common::Status(common::Error("refused"));
                                    },
                                    [&](const common::Context&, Request&) {
                                      order.push_back("call 2");
                                      return common::Status();
                                    }});
  ASSERT_FALSE(rsp.ok());
  EXPECT_EQ(rsp.error().message(), "refused");
  EXPECT_EQ(order, (std::vector<std::string>{"client", "call 1"}));
  EXPECT_EQ(rec.Count(), 0u);
  auto bad_option = NewClient("x", {[](Client&) { return common::Status(common::Error("bad option")); }});
  EXPECT_EQ(bad_option.error().message(), "bad option");
}

TEST_F(ConnectorsClient, ParseFunctions) {
  rec.Answer(200, "OK", kJira);
  auto created = ParseCreateConnectorResponse(*client.CreateConnector(ctx, "s", nullptr, RawJSON{"{}"}));
  ASSERT_TRUE(created.ok());
  ASSERT_TRUE(created->JSON200);
  EXPECT_EQ(*created->JSON200->Discriminator(), ".jira");
  EXPECT_EQ(created->Body, kJira);

  rec.Answer(404, "Not Found",
             R"({"statusCode":404,"error":"Not Found","message":"Saved object [action/x] not found"})");
  auto missing = ParseGetConnectorResponse(*client.GetConnector(ctx, "s", "x"));
  ASSERT_TRUE(missing.ok());
  EXPECT_FALSE(missing->JSON200);
  ASSERT_TRUE(missing->JSON404);
  EXPECT_EQ(*missing->JSON404->StatusCode, 404);

  rec.Answer(200, "OK", kJira, "text/plain");
  auto plain = ParseGetConnectorResponse(*client.GetConnector(ctx, "s", "x"));
  ASSERT_TRUE(plain.ok());
  EXPECT_FALSE(plain->JSON200);

  rec.Answer(200, "OK", "not json");
  EXPECT_FALSE(ParseGetConnectorResponse(*client.GetConnector(ctx, "s", "x")).ok());

  rec.Answer(
      200, "OK",
      std::string("[") +
          R"({"id":"c1","name":"n","connector_type_id":".index","is_preconfigured":false,"config":{"index":"i"},"referenced_by_count":2})" +
          "]");
  auto list = ParseGetConnectorsResponse(*client.GetConnectors(ctx, "s"));
  ASSERT_TRUE(list.ok());
  ASSERT_EQ(list->JSON200->size(), 1u);
  EXPECT_EQ((*list->JSON200)[0].ReferencedByCount, 2);

  rec.Answer(401, "Unauthorized", R"({"statusCode":401,"error":"Unauthorized","message":"no"})");
  auto denied = ParseGetConnectorsResponse(*client.GetConnectors(ctx, "s"));
  ASSERT_TRUE(denied->JSON401);
  EXPECT_EQ(*denied->JSON401->Message, "no");

  rec.Answer(204, "No Content", "", "");
  auto deleted = ParseDeleteConnectorResponse(*client.DeleteConnector(ctx, "s", "c", nullptr));
  ASSERT_TRUE(deleted.ok());
  EXPECT_EQ(deleted->Body, "");
  EXPECT_FALSE(deleted->JSON401 || deleted->JSON404);
}

}  // namespace
}  // namespace connectors
