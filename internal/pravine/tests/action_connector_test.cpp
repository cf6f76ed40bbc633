// The action connector resource and data source through the provider in this process against the
// fake Pravine: every connector type planning no change after its create, the configuration kept as
// configured while the server completes it, secrets kept in state as configured (also over a state
// that held a digest of them), import, drift and the data source's matches.
#include "internal/pravine/tests/fixture.h"

#include <functional>
#include <string>

namespace {

using nlohmann::json;
using tfharness::Instance;
using tfharness::Terraform;

constexpr const char* kConnector = "orvalis_pravine_action_connector";

class ActionConnector : public pravinetest::ProviderWithFake {
 protected:
  std::optional<json> Stored(const std::string& space, const std::string& id) {
    return fake.Object(fakepravine::kConnector, space, id);
  }
  static std::string Error(const tfharness::Diags& d) { return FirstError(d).summary; }
  static std::string ConnectorId(const Instance& c) { return Terraform::Attr(c.state, "connector_id"); }
};

// Each type with a configuration that leaves out what its server fills in, written with white space
// as a heredoc would be: the next plan shows no change.
TEST_P(ActionConnector, EveryTypePlansNoChangeAfterCreate) {
  struct Case {
    const char* type;
    json config;  // null: not configured
    json secrets;
  } cases[] = {
      {".cases-webhook",
       {{"createIncidentJson", "{}"},
        {"createIncidentResponseKey", "id"},
        {"createIncidentUrl", "https://cases/i"},
        {"getIncidentResponseExternalTitleKey", "title"},
        {"getIncidentUrl", "https://cases/i/{{{external.system.id}}}"},
        {"updateIncidentJson", "{}"},
        {"updateIncidentUrl", "https://cases/i/{{{external.system.id}}}"},
        {"viewIncidentUrl", "https://cases/view/{{{external.system.title}}}"}},
       {{"user", "u"}, {"password", "p"}}},
      {".email",
       {{"from", "alerts@example.com"}, {"host", "smtp.example.com"}, {"port", 587}},
       {{"user", "u"}, {"password", "p"}}},
      {".gemini",
       {{"apiUrl", "https://gemini"}, {"gcpProjectID", "proj"}, {"gcpRegion", "eu"}},
       {{"credentialsJson", "{}"}}},
      {".index", {{"index", "alerts-log"}}, nullptr},
      {".jira", {{"apiUrl", "https://jira"}, {"projectKey", "OPS"}}, {{"apiToken", "t"}, {"email", "e@example.com"}}},
      {".opsgenie", {{"apiUrl", "https://opsgenie"}}, {{"apiKey", "k"}}},
      {".pagerduty", {{"apiUrl", "https://pagerduty"}}, {{"routingKey", "k"}}},
      {".resilient", {{"apiUrl", "https://resilient"}, {"orgId", "201"}}, {{"apiKeyId", "i"}, {"apiKeySecret", "s"}}},
      {".server-log", nullptr, nullptr},
      {".servicenow", {{"apiUrl", "https://sn"}}, {{"username", "u"}, {"password", "p"}}},
      {".servicenow-itom", {{"apiUrl", "https://sn"}}, {{"username", "u"}, {"password", "p"}}},
      {".servicenow-sir", {{"apiUrl", "https://sn"}}, {{"username", "u"}, {"password", "p"}}},
      {".slack", nullptr, {{"webhookUrl", "https://hooks.example.com/1"}}},
      {".slack_api", nullptr, {{"token", "xoxb-1"}}},
      {".swimlane", {{"apiUrl", "https://swimlane"}, {"appId", "app"}, {"connectorType", "all"}}, {{"apiToken", "t"}}},
      {".teams", nullptr, {{"webhookUrl", "https://teams/1"}}},
      {".tines", {{"url", "https://tines"}}, {{"email", "e@example.com"}, {"token", "t"}}},
      {".webhook", {{"url", "https://hook"}}, {{"user", "u"}, {"password", "p"}}},
      {".xmatters", {{"configUrl", "https://xmatters"}}, {{"user", "u"}, {"password", "p"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    json cfg = {{"name", std::string("acc ") + c.type}, {"connector_type_id", c.type}};
    if (!c.config.is_null()) cfg["config"] = c.config.dump(2);
    if (!c.secrets.is_null()) cfg["secrets"] = c.secrets.dump(1);
    Instance conn{kConnector, {}, ""};
    auto d = tf->Apply(conn, &cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_EQ(Terraform::Attr(conn.state, "id"), "default/" + ConnectorId(conn));
    auto stored = Stored("default", ConnectorId(conn));
    ASSERT_TRUE(stored);
    if (!c.secrets.is_null()) {
      EXPECT_EQ((*stored)["secrets"], c.secrets);
      EXPECT_EQ(Terraform::Attr(conn.state, "secrets"), c.secrets.dump(1));
    } else {
      EXPECT_EQ(Terraform::Attr(conn.state, "secrets"), nullptr);
    }
    EXPECT_FALSE(tf->Plan(conn, &cfg).changed);
    ASSERT_FALSE(tfharness::HasError(tf->Apply(conn, nullptr)));
  }
}

// The server completes `config` with its type's defaults; the state keeps what the configuration
// wrote. A changed member is planned as written, an explicit false stays false, and a member no
// longer configured is an update (the state still holds it) after which the server fills its default.
TEST_P(ActionConnector, ConfigKeptAsConfiguredAndUpdatedInPlace) {
  Instance conn{kConnector, {}, ""};
  json cfg = {
      {"name", "mail"}, {"connector_type_id", ".email"}, {"config", R"({"from":"a@example.com","host":"smtp"})"}};
  auto d = tf->Apply(conn, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  const std::string id = ConnectorId(conn);
  EXPECT_EQ((*Stored("default", id))["config"]["hasAuth"], true);
  EXPECT_EQ((*Stored("default", id))["config"]["service"], "other");
  EXPECT_EQ(Terraform::Attr(conn.state, "config"), cfg["config"]);

  cfg["config"] = R"({"from":"a@example.com","host":"smtp2","hasAuth":false})";
  auto plan = tf->Plan(conn, &cfg);
  EXPECT_TRUE(plan.changed);
  EXPECT_TRUE(plan.requires_replace.empty());
  EXPECT_EQ(Terraform::Attr(plan.planned, "config"), cfg["config"]);
  d = tf->Apply(conn, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(ConnectorId(conn), id);
  EXPECT_EQ((*Stored("default", id))["config"]["host"], "smtp2");
  EXPECT_EQ((*Stored("default", id))["config"]["hasAuth"], false);
  EXPECT_FALSE(LastBody("PUT").contains("connector_type_id"));
  EXPECT_EQ(Terraform::Attr(conn.state, "config"), cfg["config"]);
  EXPECT_FALSE(tf->Plan(conn, &cfg).changed);

  cfg["config"] = R"({"from":"a@example.com","host":"smtp2"})";
  d = tf->Apply(conn, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(plan.changed);
  EXPECT_EQ((*Stored("default", id))["config"]["hasAuth"], true);
  EXPECT_EQ(Terraform::Attr(conn.state, "config"), cfg["config"]);
  EXPECT_FALSE(tf->Plan(conn, &cfg).changed);

  // A new type replaces the connector; its configuration is sent as written.
  cfg = {{"name", "mail"}, {"connector_type_id", ".index"}, {"config", R"({"index":"x"})"}};
  d = tf->Apply(conn, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(plan.requires_replace.empty());
  EXPECT_FALSE(Stored("default", id));
  EXPECT_FALSE(tf->Plan(conn, &cfg).changed);

  // Changed on the server: planned back. Deleted on the server: the refresh clears the state.
  const std::string second = ConnectorId(conn);
  auto changed = *Stored("default", second);
  changed["name"] = "renamed";
  fake.PutObject(fakepravine::kConnector, "default", second, changed);
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(conn)));
  EXPECT_EQ(Terraform::Attr(conn.state, "name"), "renamed");
  EXPECT_TRUE(tf->Plan(conn, &cfg).changed);
  fake.AddFault({"GET", "/api/actions/connector/" + second, 1, {}, 404, ""});
  d = tf->Refresh(conn);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(conn.state.IsNull());
}

// A state that holds the server's completed configuration (an import, or what earlier releases
// stored) plans nothing where the type's defaults tell that the configuration means it, else one
// update in place that sends the configuration; after it the state holds the configured text.
TEST_P(ActionConnector, StateHoldingTheServersFormSettles) {
  struct Case {
    const char* type;
    const char* config;
    const char* stored;  // the state's config before the plan
    bool update;
  } cases[] = {
      {".webhook", R"({"url":"https://hook"})", R"({"hasAuth":true,"method":"post","url":"https://hook"})", false},
      {".email", R"({"from":"a@example.com","host":"smtp"})",
       R"({"clientId":null,"from":"a@example.com","hasAuth":true,"host":"smtp","oauthTokenUrl":null,)"
       R"("secure":null,"service":"other","tenantId":null})",
       false},
      {".index", R"({"index":"logs"})", R"({"executionTimeField":null,"index":"logs","refresh":false})", false},
      // A member only the server added that the type's defaults do not know: one update.
      {".gemini", R"({"apiUrl":"https://gemini","gcpProjectID":"p","gcpRegion":"eu"})",
       R"({"apiUrl":"https://gemini","defaultModel":"pro","gcpProjectID":"p","gcpRegion":"eu"})", true},
      // A member the configuration no longer names: one update.
      {".webhook", R"({"url":"https://hook"})", R"({"hasAuth":true,"method":"put","url":"https://hook"})", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.stored);
    json cfg = {{"name", "c"}, {"connector_type_id", c.type}, {"config", c.config}};
    Instance conn{kConnector, {}, ""};
    auto d = tf->Apply(conn, &cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    auto attrs = conn.state.Attributes().ToMap();
    attrs["config"] = tfplugin::tftypes::Value::String(c.stored);
    conn.state = tfplugin::tftypes::Value::Object(conn.state.Type(), std::move(attrs));
    tfharness::PlanResult plan;
    fake.ClearRequests();
    d = tf->Apply(conn, &cfg, &plan);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_EQ(plan.changed, c.update);
    EXPECT_TRUE(plan.requires_replace.empty());
    EXPECT_EQ(Last("PUT").has_value(), c.update);
    EXPECT_EQ(Terraform::Attr(conn.state, "config"), c.update ? cfg["config"] : json(c.stored));
    EXPECT_FALSE(tf->Plan(conn, &cfg).changed);
    ASSERT_FALSE(tfharness::HasError(tf->Apply(conn, nullptr)));
  }
}

// A type the server fills in no defaults for: a member only the server holds is someone's change,
// as is a configured member it changed or dropped. The refresh shows what the server holds; the
// plan puts the configuration back.
TEST_P(ActionConnector, ServerChangesToATypeWithoutDefaultsArePlannedBack) {
  struct Case {
    const char* what;
    std::function<void(json&)> server;
    json refreshed;  // the config a refresh then shows
  };
  struct Connector {
    json cfg;
    std::vector<Case> cases;
  } connectors[] = {
      {{{"name", "ai"},
        {"connector_type_id", ".gemini"},
        {"config", R"({"apiUrl":"https://gemini","gcpProjectID":"p","gcpRegion":"eu"})"}},
       {
           {"a member added",
            [](json& c) { c["defaultModel"] = "pro"; },
            {{"apiUrl", "https://gemini"}, {"defaultModel", "pro"}, {"gcpProjectID", "p"}, {"gcpRegion", "eu"}}},
           {"a configured member changed",
            [](json& c) { c["gcpRegion"] = "us"; },
            {{"apiUrl", "https://gemini"}, {"gcpProjectID", "p"}, {"gcpRegion", "us"}}},
           // The type's record reads a required text it lacks as empty.
           {"a configured member dropped",
            [](json& c) { c.erase("gcpProjectID"); },
            {{"apiUrl", "https://gemini"}, {"gcpProjectID", ""}, {"gcpRegion", "eu"}}},
       }},
      // A type with defaults fills in only those: a member it never defaults is someone's change.
      {{{"name", "hook"}, {"connector_type_id", ".webhook"}, {"config", R"({"url":"https://hook.example.test"})"}},
       {
           {"a member the type never defaults added",
            [](json& c) {
              c["headers"] = {{"X-Extra", "1"}};
            },
            {{"url", "https://hook.example.test"}, {"headers", {{"X-Extra", "1"}}}}},
       }},
  };
  for (auto& conn_case : connectors) {
    json& cfg = conn_case.cfg;
    Instance conn{kConnector, {}, ""};
    auto d = tf->Apply(conn, &cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    const std::string id = ConnectorId(conn);
    const json applied = (*Stored("default", id))["config"];
    for (const auto& c : conn_case.cases) {
      SCOPED_TRACE(c.what);
      auto stored = *Stored("default", id);
      c.server(stored["config"]);
      fake.PutObject(fakepravine::kConnector, "default", id, stored);
      ASSERT_FALSE(tfharness::HasError(tf->Refresh(conn)));
      EXPECT_EQ(json::parse(Terraform::Attr(conn.state, "config").get<std::string>()), c.refreshed);
      tfharness::PlanResult plan;
      fake.ClearRequests();
      d = tf->Apply(conn, &cfg, &plan);
      ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
      EXPECT_TRUE(plan.changed);
      EXPECT_EQ(LastBody("PUT")["config"], json::parse(cfg["config"].get<std::string>()));
      EXPECT_EQ(Terraform::Attr(conn.state, "config"), cfg["config"]);
      EXPECT_EQ((*Stored("default", id))["config"], applied);
      EXPECT_FALSE(tf->Plan(conn, &cfg).changed);
    }
  }
}

// The state holds the secrets as configured (sensitive), as references to the attribute need: a
// refresh keeps them, the same secrets in another layout are no change, other secrets an update.
TEST_P(ActionConnector, SecretsKeptAsConfigured) {
  Instance conn{kConnector, {}, ""};
  const std::string first = R"({"user":"u","password":"first-secret"})";
  json cfg = {{"name", "hook"},
              {"connector_type_id", ".webhook"},
              {"space_id", "ops"},
              {"config", R"({"url":"https://hook"})"},
              {"secrets", first}};
  auto d = tf->Apply(conn, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  const std::string id = ConnectorId(conn);
  EXPECT_EQ(Terraform::Attr(conn.state, "id"), "ops/" + id);
  EXPECT_EQ(Terraform::Attr(conn.state, "secrets"), first);
  EXPECT_EQ(LastBody("POST")["secrets"], json({{"user", "u"}, {"password", "first-secret"}}));
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(conn)));
  EXPECT_EQ(Terraform::Attr(conn.state, "secrets"), first);

  // The same secrets in another layout: no change, and the plan keeps the stored text.
  cfg["secrets"] = "{\n  \"password\": \"first-secret\",\n  \"user\": \"u\"\n}";
  auto plan = tf->Plan(conn, &cfg);
  EXPECT_FALSE(plan.changed);
  EXPECT_EQ(Terraform::Attr(plan.planned, "secrets"), first);

  // Other secrets: an update in place that sends and keeps them.
  const std::string second = R"({"user":"u","password":"second-secret"})";
  cfg["secrets"] = second;
  d = tf->Apply(conn, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(plan.changed);
  EXPECT_TRUE(plan.requires_replace.empty());
  EXPECT_EQ(LastBody("PUT")["secrets"], json({{"user", "u"}, {"password", "second-secret"}}));
  EXPECT_EQ((*Stored("ops", id))["secrets"]["password"], "second-secret");
  EXPECT_EQ(Terraform::Attr(conn.state, "secrets"), second);
  EXPECT_FALSE(tf->Plan(conn, &cfg).changed);

  // A name change sends the secrets along.
  cfg["name"] = "hook2";
  d = tf->Apply(conn, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(LastBody("PUT")["secrets"]["password"], "second-secret");
  EXPECT_EQ(Terraform::Attr(conn.state, "secrets"), second);
  EXPECT_FALSE(tf->Plan(conn, &cfg).changed);

  // Left out of the configuration: an update that sends none, and none in state.
  cfg.erase("secrets");
  d = tf->Apply(conn, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(plan.changed);
  EXPECT_EQ(LastBody("PUT")["secrets"], nullptr);
  EXPECT_EQ(Terraform::Attr(conn.state, "secrets"), nullptr);
  EXPECT_FALSE(tf->Plan(conn, &cfg).changed);
}

// Earlier releases kept "sha256:<salt>:<digest>" in state in place of the secrets. Whatever the
// configuration says, that state plans one update in place, which sends the configured secrets and
// stores them; the plan after it is empty.
TEST_P(ActionConnector, DigestInStateGivesWayToTheConfiguredSecrets) {
  const std::string secrets = R"({"user":"u","password":"kept-secret"})";
  json cfg = {{"name", "hook"},
              {"connector_type_id", ".webhook"},
              {"config", R"({"url":"https://hook"})"},
              {"secrets", secrets}};
  Instance conn{kConnector, {}, ""};
  auto d = tf->Apply(conn, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  const std::string id = ConnectorId(conn);
  // As they wrote it: SHA-256 over the salt, ":" and the secrets' compact text.
  const std::string digest =
      "sha256:9b1f0c2d7e4a6b8c0d1e2f3a4b5c6d7e:"
      "5ee3d4aa91fa8e511c2773e838d207cd15aee7321cf3d8a310275381cc98fbeb";

  struct Case {
    const char* what;
    json secrets;  // null: left out of the configuration
    json sent;
  } cases[] = {
      {"the secrets the digest was made of", secrets, {{"user", "u"}, {"password", "kept-secret"}}},
      {"the same in another layout",
       "{\n  \"password\": \"kept-secret\",\n  \"user\": \"u\"\n}",
       {{"user", "u"}, {"password", "kept-secret"}}},
      {"other secrets", R"({"user":"u","password":"new-secret"})", {{"user", "u"}, {"password", "new-secret"}}},
      {"none", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto attrs = conn.state.Attributes().ToMap();
    attrs["secrets"] = tfplugin::tftypes::Value::String(digest);
    conn.state = tfplugin::tftypes::Value::Object(conn.state.Type(), std::move(attrs));
    if (c.secrets.is_null()) {
      cfg.erase("secrets");
    } else {
      cfg["secrets"] = c.secrets;
    }
    tfharness::PlanResult plan;
    d = tf->Apply(conn, &cfg, &plan);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_TRUE(plan.changed);
    EXPECT_TRUE(plan.requires_replace.empty());
    EXPECT_EQ(Terraform::Attr(plan.planned, "secrets"), c.secrets);
    EXPECT_EQ(LastBody("PUT")["secrets"], c.sent);
    EXPECT_EQ(Terraform::Attr(conn.state, "secrets"), c.secrets);
    EXPECT_EQ(ConnectorId(conn), id);
    EXPECT_FALSE(tf->Plan(conn, &cfg).changed);
  }
}

// An import knows no secrets: a configuration without them plans no change; configured ones are an
// update that sends and keeps them.
TEST_P(ActionConnector, ImportedConnectorTakesTheConfiguredSecrets) {
  fake.PutObject(fakepravine::kConnector, "default", "hook",
                 {{"id", "hook"},
                  {"name", "hook"},
                  {"connector_type_id", ".slack"},
                  {"is_preconfigured", false},
                  {"is_deprecated", false},
                  {"is_missing_secrets", false}});
  Instance conn{kConnector, {}, ""};
  auto d = tf->Import(kConnector, "default/hook", &conn);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(conn.state, "secrets"), nullptr);
  json cfg = {{"name", "hook"}, {"connector_type_id", ".slack"}};
  EXPECT_FALSE(tf->Plan(conn, &cfg).changed);

  const std::string secrets = R"({"webhookUrl":"https://hooks.example.com/imported"})";
  cfg["secrets"] = secrets;
  tfharness::PlanResult plan;
  d = tf->Apply(conn, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(plan.changed);
  EXPECT_TRUE(plan.requires_replace.empty());
  EXPECT_EQ(LastBody("PUT")["secrets"], json({{"webhookUrl", "https://hooks.example.com/imported"}}));
  EXPECT_EQ(Terraform::Attr(conn.state, "secrets"), secrets);
  EXPECT_FALSE(tf->Plan(conn, &cfg).changed);
}

// A configured identifier is the one Pravine stores: the next plan neither changes nor replaces it.
TEST_P(ActionConnector, ConfiguredIdentifierIsKept) {
  json cfg = {{"name", "logs"},
              {"space_id", "team-b"},
              {"connector_type_id", ".index"},
              {"connector_id", "my-logs"},
              {"config", R"({"index":"logs"})"}};
  Instance conn{kConnector, {}, ""};
  auto d = tf->Apply(conn, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(conn.state, "id"), "team-b/my-logs");
  EXPECT_EQ(ConnectorId(conn), "my-logs");
  EXPECT_TRUE(Stored("team-b", "my-logs"));
  EXPECT_FALSE(tf->Plan(conn, &cfg).changed);
  // A second connector under the same identifier is Pravine's conflict.
  Instance twin{kConnector, {}, ""};
  EXPECT_EQ(Error(tf->Apply(twin, &cfg)),
            "409 Conflict: {\"error\":\"Conflict\",\"message\":\"Saved object [action/my-logs] conflict\","
            "\"statusCode\":409}");
  EXPECT_TRUE(twin.state.IsNull());
}

TEST_P(ActionConnector, ImportAndErrors) {
  fake.PutObject(fakepravine::kConnector, "team-a", "existing",
                 {{"id", "existing"},
                  {"name", "logs"},
                  {"connector_type_id", ".index"},
                  {"config", {{"index", "logs"}, {"refresh", true}, {"executionTimeField", nullptr}}},
                  {"is_preconfigured", false},
                  {"is_deprecated", false},
                  {"is_missing_secrets", false}});
  Instance conn{kConnector, {}, ""};
  auto d = tf->Import(kConnector, "team-a/existing", &conn);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(conn.state, "space_id"), "team-a");
  EXPECT_EQ(Terraform::Attr(conn.state, "connector_id"), "existing");
  json cfg = {{"name", "logs"},
              {"space_id", "team-a"},
              {"connector_type_id", ".index"},
              {"config", R"({"index":"logs","refresh":true})"}};
  EXPECT_FALSE(tf->Plan(conn, &cfg).changed);
  Instance bad{kConnector, {}, ""};
  EXPECT_EQ(Error(tf->Import(kConnector, "existing", &bad)), "Wrong resource ID.");

  // Refusals of the server end the create with "<error>: <message>"; nothing is kept.
  Instance fresh{kConnector, {}, ""};
  json mail = {{"name", "m"}, {"connector_type_id", ".email"}};
  fake.AddFault(
      {"POST", "/api/actions/connector", 1, {}, 400, R"({"error":"Bad Request","message":"error validating"})"});
  EXPECT_EQ(Error(tf->Apply(fresh, &mail)), "Bad Request: error validating");
  EXPECT_TRUE(fresh.state.IsNull());
  // Configuration text that does not fit the type's record is refused before anything is sent.
  mail["config"] = R"({"port":"not a number"})";
  fake.ClearRequests();
  EXPECT_EQ(Error(tf->Apply(fresh, &mail)).rfind("failed to unmarshal [config] attribute: ", 0), 0u);
  EXPECT_EQ(LastBody("POST"), nullptr);
  mail.erase("config");
  mail["connector_type_id"] = ".Email";
  EXPECT_EQ(Error(tf->Apply(fresh, &mail)), "unknown connector type [.Email]");

  // A failed delete keeps the state.
  fake.AddFault({"DELETE", "/api/actions/connector/existing", 1, {}, 409, ""});
  EXPECT_EQ(Error(tf->Apply(conn, nullptr)), "failed to delete connector: got status [409] [409 Conflict]");
  EXPECT_FALSE(conn.state.IsNull());
  ASSERT_FALSE(tfharness::HasError(tf->Apply(conn, nullptr)));
  EXPECT_FALSE(Stored("team-a", "existing"));
}

TEST_P(ActionConnector, DataSourceFindsOneByNameAndType) {
  auto put = [&](const std::string& id, const std::string& name, const std::string& type) {
    fake.PutObject(fakepravine::kConnector, "default", id,
                   {{"id", id},
                    {"name", name},
                    {"connector_type_id", type},
                    {"config", json::object()},
                    {"is_preconfigured", false},
                    {"is_deprecated", true},
                    {"is_missing_secrets", false}});
  };
  put("c-1", "shared", ".server-log");
  put("c-2", "shared", ".slack");
  put("c-3", "Shared", ".index");
  struct Case {
    json cfg;
    std::string error;  // "" finds one
    std::string id = "";
  } cases[] = {
      {{{"name", "shared"}},
       "error while creating orvalis_pravine_action_connector datasource: multiple connectors "
       "found with name [default/shared] and type []"},
      {{{"name", "shared"}, {"connector_type_id", ".slack"}}, "", "c-2"},
      {{{"name", "Shared"}}, "", "c-3"},
      {{{"name", "shared"}, {"connector_type_id", ".index"}},
       "error while creating orvalis_pravine_action_connector datasource: connector with name [default/shared] and "
       "type [.index] not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cfg.dump());
    auto [state, d] = tf->ReadData(kConnector, c.cfg);
    EXPECT_EQ(Error(d), c.error);
    if (!c.error.empty()) continue;
    EXPECT_EQ(Terraform::Attr(state, "id"), "default/" + c.id);
    EXPECT_EQ(Terraform::Attr(state, "connector_id"), c.id);
    EXPECT_EQ(Terraform::Attr(state, "is_deprecated"), true);
  }
  auto [state, d] = tf->ReadData(kConnector, {{"name", "shared"}, {"connector_type_id", ".server-log"}});
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(state, "config"), "{}");
}

INSTANTIATE_TEST_SUITE_P(Pravine, ActionConnector, ::testing::Bool(), pravinetest::ProviderWithFake::Mode);

}  // namespace
