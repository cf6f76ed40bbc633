// Connector operations against the fake Pravine, and the type table's bodies, conversions and
// configuration defaults.
#include <set>

#include <gtest/gtest.h>

#include "internal/clients/api_client.h"
#include "internal/clients/pravine/pravine.h"
#include "testing/fakepravine/fakepravine.h"

namespace {

using models::PravineActionConnector;
using nlohmann::json;

// Checks connector handling at two levels. The type table tests work on JSON text alone: models to
// request bodies, responses to models, and planned configurations filled with defaults. The
// fixture tests send the same kinds of models through a real API client to a fake server and check
// paths, headers, ids and diagnostics. Both build their models here, with a fixed space and name
// that later assertions rely on, and with secrets blank unless given.
PravineActionConnector Conn(std::string type, std::string config, std::string secrets = "") {
  PravineActionConnector c;
  c.SpaceID = "team-a";
  c.Name = "n";
  c.ConnectorTypeID = std::move(type);
  c.ConfigJSON = std::move(config);
  c.SecretsJSON = std::move(secrets);
  return c;
}

// The type id selects how config and secrets are read and written again, so the same blank input
// gives a different body per type and, for some types, per operation.
TEST(ConnectorTypeTable, RequestBodies) {
  struct Case {
    const char* name;
    bool create;
    // Both JSON strings may be blank. For .index a blank config still gives a full record, with a
    // null time field and an empty index name.
    PravineActionConnector model;
    const char* key;   // the member checked
    const char* want;  // its value; nullptr: not in the body
  };
  // Blank secrets show the differences best: .email sends null, .servicenow sends {}, a .gemini
  // create sends a record with an empty credential, and a .gemini update leaves the member out. A
  // member the type has no use for, such as a .slack config, is dropped without an error.
  const std::vector<Case> cases = {
      {"index config from nothing", true, Conn(".index", ""), "config", R"({"executionTimeField": null, "index": ""})"},
      {"index has no secrets", true, Conn(".index", "", R"({"a":1})"), "secrets", nullptr},
      {"email without secrets", true, Conn(".email", "{}"), "secrets", "null"},
      {"email free-form secrets", true, Conn(".email", "{}", R"({"user":"u","password":"p"})"), "secrets",
       R"({"password": "p", "user": "u"})"},
      {"cases-webhook update without secrets", false, Conn(".cases-webhook", "{}"), "secrets", nullptr},
      {"gemini create without secrets", true, Conn(".gemini", "{}"), "secrets", R"({"credentialsJson": ""})"},
      {"gemini update without secrets", false, Conn(".gemini", "{}"), "secrets", nullptr},
      {"servicenow create without secrets", true, Conn(".servicenow", "{}"), "secrets", "{}"},
      {"slack ignores a config", true, Conn(".slack", R"({"x":1})"), "config", nullptr},
      {"update has no type id", false, Conn(".webhook", "{}"), "connector_type_id", nullptr},
      {"create names the type", true, Conn(".webhook", "{}"), "connector_type_id", R"(".webhook")"},
  };
  for (const auto& c : cases) {
    auto body = c.create ? clients::pravine::CreateConnectorRequestBody(c.model)
                         : clients::pravine::UpdateConnectorRequestBody(c.model);
    ASSERT_TRUE(body.ok()) << c.name << ": " << body.error().message();
    // Kept non-const so that indexing a missing member yields null, which fails the comparison
    // instead of being undefined behaviour.
    auto j = json::parse(*body);
    EXPECT_EQ(j["name"], "n") << c.name;
    // The text "null" and a null pointer mean different things here: the first wants the member
    // present with a null value, the second wants no member.
    if (c.want) {
      // Has to come before the indexing below, which would insert a missing member as null and let
      // an expected null pass.
      ASSERT_TRUE(j.contains(c.key)) << c.name << ": " << *body;
      EXPECT_EQ(j[c.key], json::parse(c.want)) << c.name << ": " << *body;
    } else {
      EXPECT_FALSE(j.contains(c.key)) << c.name << ": " << *body;
    }
  }

  // Members in the record's order; a member the record does not know is dropped.
  auto index = clients::pravine::CreateConnectorRequestBody(Conn(".index", ""));
  // Compared as raw text because parsing would hide the member order.
  EXPECT_EQ(*index, R"({"config":{"executionTimeField":null,"index":""},"connector_type_id":".index","name":"n"})");
  auto jira = clients::pravine::CreateConnectorRequestBody(
      Conn(".jira", R"({"apiUrl":"https://j","projectKey":"P","extra":1})"));
  ASSERT_TRUE(jira.ok());
  // Dropping the extra member is silent: the body is still built and the known members keep their
  // values.
  EXPECT_FALSE(json::parse(*jira)["config"].contains("extra"));
  EXPECT_EQ(json::parse(*jira)["config"]["projectKey"], "P");

  struct Bad {
    PravineActionConnector model;
    std::string want;  // the start of the error
  };
  // Type ids are matched by exact case, so ".Email" is unknown. An array as config and a string as
  // secrets are both valid JSON, yet are refused because an object is needed.
  for (const auto& b : std::vector<Bad>{{Conn(".nope", "{}"), "unknown connector type [.nope]"},
                                        {Conn(".Email", "{}"), "unknown connector type [.Email]"},
                                        {Conn(".webhook", "[1]"), "failed to unmarshal [config] attribute: "},
                                        {Conn(".jira", "{}", "\"x\""), "failed to unmarshal [secrets] attribute: "}}) {
    // Update must refuse the same input with the same text, although its body does not carry the
    // type id.
    for (bool create : {true, false}) {
      auto body = create ? clients::pravine::CreateConnectorRequestBody(b.model)
                         : clients::pravine::UpdateConnectorRequestBody(b.model);
      ASSERT_FALSE(body.ok()) << b.want;
      // Only the start is compared, since the parser's own reason follows the colon. A message
      // shorter than expected simply compares unequal.
      EXPECT_EQ(body.error().message().substr(0, b.want.size()), b.want);
    }
  }
}

TEST(ConnectorTypeTable, ResponsesToModels) {
  // Uses EXPECT because a fatal ASSERT returns without a value, which a lambda with a result
  // cannot do. The space is passed in separately, as the response texts here do not carry one.
  auto convert = [](const std::string& text) {
    connectors::ConnectorResponseProperties r;
    EXPECT_TRUE(r.UnmarshalJSON(text).ok());
    return clients::pravine::ConnectorResponseToModel("team-a", r);
  };
  auto teams = convert(R"({"id":"t1","name":"T","connector_type_id":".teams","is_preconfigured":false})");
  ASSERT_TRUE(teams.ok()) << teams.error().message();
  // A .teams answer without a config becomes an empty string, and flags missing from the answer
  // read as false.
  EXPECT_EQ(teams->ConfigJSON, "");
  EXPECT_EQ(teams->ConnectorID, "t1");
  EXPECT_EQ(teams->SpaceID, "team-a");
  EXPECT_FALSE(teams->IsDeprecated);
  EXPECT_FALSE(teams->IsMissingSecrets);

  auto log = convert(
      R"({"id":"l","name":"L","connector_type_id":".server-log","is_preconfigured":true,"is_deprecated":true})");
  ASSERT_TRUE(log.ok());
  // For .server-log the missing config becomes the text "null" instead of an empty string, so code
  // reading this field has to accept both forms.
  EXPECT_EQ(log->ConfigJSON, "null");
  EXPECT_TRUE(log->IsPreconfigured);
  EXPECT_TRUE(log->IsDeprecated);

  auto index =
      convert(R"({"id":"i","name":"I","connector_type_id":".index","config":{"index":"logs","refresh":true,"x":1}})");
  ASSERT_TRUE(index.ok());
  // The stored config is the type's record written out again and not the server's text: "x" is
  // gone and a null time field has been added.
  EXPECT_EQ(json::parse(index->ConfigJSON),
            json::parse(R"({"executionTimeField":null,"index":"logs","refresh":true})"));
  EXPECT_EQ(index->SecretsJSON, "");

  auto unknown = convert(R"({"id":"u","name":"U","connector_type_id":".carrier-pigeon"})");
  // Decoding accepts a type it does not know. The refusal comes only when the response is turned
  // into a model.
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ(unknown.error().message(), "unknown connector type [.carrier-pigeon]");
}

// Defaults fill only members missing from the planned config. An .email service given as "" stays
// "", and a .webhook method given as "put" is not reset to "post".
TEST(ConnectorTypeTable, ConfigDefaults) {
  struct Case {
    const char* type;
    const char* planned;
    // Matters for isOAuth in the ServiceNow cases. A backend value of false is carried over, while
    // a backend value of true or a backend object without the member leaves it out of the result.
    // For .servicenow-itom a blank backend gives false.
    const char* backend;
    const char* want;  // by meaning; members asserted below
    std::vector<std::string> absent;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {".email", "{}", "", R"({"hasAuth": true, "service": "other"})", {}},
      {".email", R"({"hasAuth": false, "service": ""})", "", R"({"hasAuth": false, "service": ""})", {}},
      {".cases-webhook", "{}", "", R"({"createIncidentMethod": "post", "hasAuth": true, "updateIncidentMethod": "put"})", {}},
      {".index", R"({"index": "i"})", "", R"({"index": "i", "refresh": false})", {}},
      {".servicenow", R"({"apiUrl": "u"})", R"({"isOAuth": false})", R"({"isOAuth": false, "usesTableApi": true})", {}},
      {".servicenow-sir", R"({"apiUrl": "u"})", R"({"isOAuth": true})", R"({"usesTableApi": true})", {"isOAuth"}},
      {".servicenow", R"({"apiUrl": "u"})", "{}", R"({"usesTableApi": true})", {"isOAuth"}},
      {".servicenow-itom", R"({"apiUrl": "u"})", "", R"({"isOAuth": false})", {}},
      {".swimlane", R"({"apiUrl": "u"})", "", R"({"mappings": {}})", {}},
      {".xmatters", "{}", "", R"({"usesBasic": true})", {}},
      {".webhook", R"({"url": "https://hook"})", "", R"({"hasAuth": true, "method": "post", "url": "https://hook"})", {"headers"}},
      {".webhook", R"({"url": "u", "method": "put", "hasAuth": false})", "", R"({"hasAuth": false, "method": "put"})", {}},
      {".jira", R"({"apiUrl": "u", "projectKey": "P", "extra": 1})", "", R"({"apiUrl": "u", "projectKey": "P"})", {"extra"}},
  };
  // clang-format on
  for (const auto& c : cases) {
    auto got = clients::pravine::ConnectorConfigWithDefaults(c.type, c.planned, c.backend);
    ASSERT_TRUE(got.ok()) << c.type << " " << c.planned << ": " << got.error().message();
    auto j = json::parse(*got);
    const json want = json::parse(c.want);
    // Checks a subset: members of the result that are not listed in the case are ignored. A
    // missing one reads as null and fails, since no case expects null.
    for (const auto& [k, v] : want.items()) EXPECT_EQ(j[k], v) << c.type << " " << k << ": " << *got;
    for (const auto& k : c.absent) EXPECT_FALSE(j.contains(k)) << c.type << " " << k << ": " << *got;
  }
  // The record's always-written members appear (null where absent members are written so).
  auto email = json::parse(*clients::pravine::ConnectorConfigWithDefaults(".email", "{}", ""));
  // An unset member is written as null here, whereas the .webhook case above expects its unset
  // headers to be left out altogether.
  EXPECT_TRUE(email.contains("clientId") && email["clientId"].is_null()) << email.dump();

  // Types without defaults, and unknown ones, come back as they were, even when not JSON.
  for (const char* type : {".slack", ".tines", ".nope"}) {
    // The text is not even parsed for these types, so a successful result does not prove that the
    // config is valid JSON or that the type is known.
    auto got = clients::pravine::ConnectorConfigWithDefaults(type, "not json {", "");
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(*got, "not json {");
  }
  // A type with defaults has to parse the plan, so blank text is an error here, although a blank
  // .index config is accepted when building a request body.
  EXPECT_FALSE(clients::pravine::ConnectorConfigWithDefaults(".email", "", "").ok());
  // Neither an apiUrl nor a backend config is given here, and the call fails instead of returning
  // a partly filled config.
  EXPECT_FALSE(clients::pravine::ConnectorConfigWithDefaults(".servicenow", "{}", "").ok());
}

// gtest builds a new fixture for each test, so connectors and recorded requests do not carry over
// from one test to another.
struct ConnectorOps : ::testing::Test {
  fakepravine::Server fake;
  std::shared_ptr<clients::ApiClient> holder;
  common::Context bg = common::Context::Background();

  // Must finish before a test body touches the holder. If the client cannot be built, the fatal
  // failure stops the test here.
  void SetUp() override {
    clients::config::Client cfg;
    cfg.Pravine.Address = fake.Url();
    cfg.Pravine.Username = "admin";
    cfg.Pravine.Password = "s3cret";
    auto h = clients::NewApiClientFromConfig(cfg, "test");
    ASSERT_TRUE(h.ok()) << h.error().message();
    holder = *h;
  }
};

// The steps depend on their order: the id chosen by the server in the second create is the one
// read, renamed, deleted and then looked up again.
TEST_F(ConnectorOps, Lifecycle) {
  // Without an identifier the server chooses one; a given one is the connector's own path.
  auto c = Conn(".index", R"({"index":"logs"})");
  c.ConnectorID = "mine";
  // Create returns only an id beside the diagnostics, so the stored values have to be read back
  // separately.
  auto [mine, md] = clients::pravine::CreateConnector(bg, *holder, c);
  ASSERT_FALSE(md.HasError()) << md[0].Summary;
  EXPECT_EQ(mine, "mine");
  EXPECT_EQ(fake.Requests().back().path, "/s/team-a/api/actions/connector/mine");
  c.ConnectorID = "";
  auto [id, cd] = clients::pravine::CreateConnector(bg, *holder, c);
  ASSERT_FALSE(cd.HasError()) << cd[0].Summary;
  auto req = fake.Requests().back();
  EXPECT_EQ(req.method, "POST");
  // Without an id the path ends at the collection, with no trailing slash.
  EXPECT_EQ(req.path, "/s/team-a/api/actions/connector");
  EXPECT_EQ(req.Header("pvn-xsrf"), "true");
  EXPECT_EQ(req.Header("Content-Type"), "application/json");
  // The same model is sent twice with only its id cleared, so a different id shows that the server
  // chose it.
  EXPECT_NE(id, "mine");
  // Fatal because the later paths are built from this id, and a blank one would no longer name a
  // single connector.
  ASSERT_FALSE(id.empty());

  auto [got, gd] = clients::pravine::GetConnector(bg, *holder, id, "team-a");
  ASSERT_FALSE(gd.HasError()) << gd[0].Summary;
  ASSERT_TRUE(got);
  EXPECT_EQ(got->ConnectorTypeID, ".index");
  EXPECT_EQ(json::parse(got->ConfigJSON)["index"], "logs");
  EXPECT_EQ(got->SecretsJSON, "");

  // Updating from the model just read checks that a config produced by decoding is accepted again
  // as input.
  auto changed = *got;
  changed.Name = "renamed";
  auto [uid, ud] = clients::pravine::UpdateConnector(bg, *holder, changed);
  ASSERT_FALSE(ud.HasError()) << ud[0].Summary;
  EXPECT_EQ(uid, id);
  EXPECT_EQ(fake.Requests().back().path, "/s/team-a/api/actions/connector/" + id);
  EXPECT_EQ(fake.Requests().back().method, "PUT");

  EXPECT_TRUE(clients::pravine::DeleteConnector(bg, *holder, id, "team-a").empty());
  EXPECT_EQ(fake.Requests().back().Header("pvn-xsrf"), "true");
  auto [gone, god] = clients::pravine::GetConnector(bg, *holder, id, "team-a");
  // Reading a deleted connector gives neither a value nor a diagnostic, so absence has to be told
  // from the empty optional.
  EXPECT_FALSE(gone);
  EXPECT_TRUE(god.empty());
  EXPECT_TRUE(clients::pravine::DeleteConnector(bg, *holder, id, "team-a").empty());  // gone already: done
}

TEST_F(ConnectorOps, Search) {
  // Sets up three connectors: two named "n" with different types, and one named "N" that shares
  // the .index type.
  ASSERT_FALSE(clients::pravine::CreateConnector(bg, *holder, Conn(".index", R"({"index":"a"})")).second.HasError());
  ASSERT_FALSE(
      clients::pravine::CreateConnector(bg, *holder, Conn(".webhook", R"({"url":"https://h"})")).second.HasError());
  auto other = Conn(".index", "{}");
  other.Name = "N";  // the case counts
  ASSERT_FALSE(clients::pravine::CreateConnector(bg, *holder, other).second.HasError());

  // A blank type matches any type, so both connectors named "n" are expected and the one named "N"
  // is not.
  auto [all, ad] = clients::pravine::SearchConnectors(bg, *holder, "n", "team-a", "");
  ASSERT_FALSE(ad.HasError());
  ASSERT_EQ(all.size(), 2u);
  // Collected into a set so that the test does not depend on the order in which the results come
  // back.
  std::set<std::string> types{all[0].ConnectorTypeID, all[1].ConnectorTypeID};
  EXPECT_EQ(types, (std::set<std::string>{".index", ".webhook"}));
  auto [one, od] = clients::pravine::SearchConnectors(bg, *holder, "n", "team-a", ".webhook");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(json::parse(one[0].ConfigJSON)["url"], "https://h");
  // Finding nothing is a normal result: an empty list without diagnostics.
  auto [none, nd] = clients::pravine::SearchConnectors(bg, *holder, "missing", "team-a", "");
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(nd.empty());
}

// Connector failures put the whole message into the summary and leave the detail empty, whereas a
// failed rule call names the action in the summary and gives the body as detail.
TEST_F(ConnectorOps, ErrorStatuses) {
  struct Case {
    const char* name;
    fakepravine::Fault fault;
    std::function<clients::pravine::Diagnostics()> run;
    std::string want;
  };
  // The model must build a valid body, or the create would be refused before any request and the
  // fault would never be reached.
  auto create = [&] { return clients::pravine::CreateConnector(bg, *holder, Conn(".index", "{}")).second; };
  auto get = [&] { return clients::pravine::GetConnector(bg, *holder, "c1", "team-a").second; };
  auto del = [&] { return clients::pravine::DeleteConnector(bg, *holder, "c1", "team-a"); };
  // A JSON body gives its error and message, as in "Bad Request: bad config", and a plain one
  // gives the status line and the text. With a blank fault body the fake supplies its own message,
  // "injected fault". A 404 with plain text is an error on a read, although reading a deleted
  // connector is not. Delete has its own wording with the status code.
  const std::vector<Case> cases = {
      {"create 400 JSON",
       {"POST", "/connector", 1, {}, 400, R"({"error":"Bad Request","message":"bad config"})"},
       create,
       "Bad Request: bad config"},
      {"create 401 JSON", {"POST", "/connector", 1, {}, 401, ""}, create, "Unauthorized: injected fault"},
      {"create 500 text", {"POST", "/connector", 1, {}, 500, "boom"}, create, "500 Internal Server Error: boom"},
      {"get 401 JSON", {"GET", "/connector", 1, {}, 401, ""}, get, "Unauthorized: injected fault"},
      {"get 404 text", {"GET", "/connector", 1, {}, 404, "gone"}, get, "404 Not Found: gone"},
      {"delete 409",
       {"DELETE", "/connector", 1, {}, 409, ""},
       del,
       "failed to delete connector: got status [409] [409 Conflict]"},
      // A connector without its id would be stored as "<space>/" and read back blank.
      {"create 200 without an id",
       {"POST", "/connector", 1, {}, 200, R"({"connector_type_id":".index","name":"x"})"},
       create,
       "unable to create connector: the answer holds no connector id"},
      {"get 200 without an id",
       {"GET", "/connector", 1, {}, 200, R"({"connector_type_id":".index","name":"x"})"},
       get,
       "unable to get connector: the answer holds no connector id"},
  };
  for (const auto& c : cases) {
    fake.AddFault(c.fault);
    auto d = c.run();
    // Exactly one entry is required before indexing, so a failure reported twice would be caught
    // too.
    ASSERT_EQ(d.size(), 1u) << c.name;
    EXPECT_EQ(d[0].Summary, c.want) << c.name;
    EXPECT_EQ(d[0].Detail, "") << c.name;
  }
  // Refused bodies are never sent.
  fake.ClearRequests();
  // The body is built before anything is sent, so an unknown type ends the call with the builder's
  // own message.
  auto [id, bd] = clients::pravine::CreateConnector(bg, *holder, Conn(".nope", "{}"));
  ASSERT_EQ(bd.size(), 1u);
  EXPECT_EQ(bd[0].Summary, "unknown connector type [.nope]");
  EXPECT_TRUE(fake.Requests().empty());

  // This client has no connector client configured. All five operations must say so with the same
  // text and must not fail in some way of their own.
  clients::ApiClient empty;
  const std::string missing = "pravine action connector client not found";
  EXPECT_EQ(clients::pravine::CreateConnector(bg, empty, Conn(".index", "{}")).second[0].Summary, missing);
  EXPECT_EQ(clients::pravine::UpdateConnector(bg, empty, Conn(".index", "{}")).second[0].Summary, missing);
  EXPECT_EQ(clients::pravine::GetConnector(bg, empty, "c", "default").second[0].Summary, missing);
  EXPECT_EQ(clients::pravine::SearchConnectors(bg, empty, "n", "default", "").second[0].Summary, missing);
  // Delete returns its diagnostics directly, while the other four return them as the second half
  // of a pair.
  EXPECT_EQ(clients::pravine::DeleteConnector(bg, empty, "c", "default")[0].Summary, missing);
}

}  // namespace
