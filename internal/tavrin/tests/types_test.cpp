// The output, server host and enrollment token types through the provider against the fake
// Pravine, in this process (the acceptance suite drives the binary through the real CLI).
#include <gtest/gtest.h>
#include <openssl/sha.h>

#include "testing/fakepravine/fakepravine.h"
#include "testing/tfharness/fixture.h"

namespace {

using nlohmann::json;
using tfharness::FirstError;
using tfharness::Instance;
using tfharness::Terraform;

constexpr const char* kOutput = "orvalis_tavrin_output";
constexpr const char* kHost = "orvalis_tavrin_server_host";
constexpr const char* kTokens = "orvalis_tavrin_enrollment_tokens";
constexpr const char* kIntegration = "orvalis_tavrin_integration";

std::string Sha1Hex(const std::string& s) {
  unsigned char md[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(s.data()), s.size(), md);
  std::string out;
  char buf[3];
  for (unsigned char c : md) std::snprintf(buf, sizeof buf, "%02x", c), out += buf;
  return out;
}

class TavrinTypes : public tfharness::ProviderTest<fakepravine::Server> {
 protected:
  TavrinTypes() : ProviderTest(tfharness::PravineSetup()) {}
  void SetUp() override { StartProvider(false); }
  std::optional<json> Stored(const char* kind, const std::string& id) { return fake.Object(kind, "", id); }
  std::optional<fakepravine::Request> Last(const std::string& method) {
    auto reqs = fake.Requests();
    for (auto it = reqs.rbegin(); it != reqs.rend(); ++it)
      if (it->method == method) return *it;
    return std::nullopt;
  }
  void ApplyOk(Instance& s, const json& cfg, tfharness::PlanResult* plan = nullptr) {
    auto d = tf->Apply(s, &cfg, plan);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    auto again = tf->Plan(s, &cfg);
    EXPECT_FALSE(again.changed) << "second plan not empty";
  }
};

TEST_F(TavrinTypes, OutputLifecycle) {
  Instance s{kOutput, {}, ""};
  json cfg = {
      {"name", "primary"},
      {"type", "ferrisk"},
      {"hosts", {"https://es1:9200", "https://es2:9200"}},
      {"ca_trusted_fingerprint", "ab:cd"},
      {"ssl", json::array({json{{"certificate_authorities", {"CA"}}, {"certificate", "CERT"}, {"key", "KEY"}}})}};
  ApplyOk(s, cfg);
  const std::string id = Terraform::Attr(s.state, "output_id");
  EXPECT_EQ(Terraform::Attr(s.state, "id"), id);
  EXPECT_EQ(Terraform::Attr(s.state, "default_integrations"), false);
  auto sent = json::parse(Last("POST")->body);
  EXPECT_EQ(sent["ssl"], (json{{"certificate", "CERT"}, {"certificate_authorities", {"CA"}}, {"key", "KEY"}}));
  EXPECT_EQ(sent["config_yaml"], nullptr);

  // In place, also a change of kind; the update never names the output in its body, and what the
  // configuration no longer sets is cleared on the server: the fingerprint with "" (Tavrin takes no
  // null there), the TLS settings with null. The fingerprint neither held stays out.
  cfg.erase("ca_trusted_fingerprint");
  cfg.erase("ssl");
  cfg["name"] = "renamed";
  cfg["type"] = "pipewick";
  cfg["hosts"] = {"ls:5044"};
  cfg["config_yaml"] = "worker: 2";
  tfharness::PlanResult plan;
  ApplyOk(s, cfg, &plan);
  EXPECT_TRUE(plan.requires_replace.empty());
  EXPECT_EQ(Last("PUT")->path, "/api/tavrin/outputs/" + id);
  auto put = json::parse(Last("PUT")->body);
  EXPECT_FALSE(put.contains("id"));
  EXPECT_EQ(put["ca_trusted_fingerprint"], "");
  EXPECT_TRUE(put.contains("ssl") && put["ssl"].is_null()) << put;
  EXPECT_FALSE(put.contains("ca_sha256")) << put;
  auto stored = *Stored(fakepravine::kTavrinOutput, id);
  EXPECT_EQ(stored["type"], "pipewick");
  EXPECT_EQ(stored["ca_trusted_fingerprint"], "");
  EXPECT_FALSE(stored.contains("ssl"));
  EXPECT_TRUE(Terraform::Attr(s.state, "ssl").empty());
  EXPECT_TRUE(Terraform::Attr(s.state, "ca_trusted_fingerprint").is_null());

  // Once cleared, nothing more: a rename sends neither the fingerprints nor the TLS settings.
  cfg["name"] = "renamed again";
  ApplyOk(s, cfg);
  put = json::parse(Last("PUT")->body);
  for (const char* member : {"ca_sha256", "ca_trusted_fingerprint", "ssl"})
    EXPECT_FALSE(put.contains(member)) << member << ": " << put;
  cfg["name"] = "renamed";
  ApplyOk(s, cfg);

  // Drift: changed on the server is planned back; deleted there leaves the state quietly.
  auto doc = *Stored(fakepravine::kTavrinOutput, id);
  doc["name"] = "theirs";
  fake.PutObject(fakepravine::kTavrinOutput, "", id, doc);
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(s)));
  EXPECT_TRUE(tf->Plan(s, &cfg).changed);
  ApplyOk(s, cfg);
  EXPECT_EQ((*Stored(fakepravine::kTavrinOutput, id))["name"], "renamed");

  // A configured identifier other than the one in state replaces the output.
  cfg["output_id"] = "fixed-id";
  ApplyOk(s, cfg, &plan);
  EXPECT_FALSE(plan.requires_replace.empty());
  EXPECT_FALSE(Stored(fakepravine::kTavrinOutput, id));
  EXPECT_TRUE(Stored(fakepravine::kTavrinOutput, "fixed-id"));

  // A failing read reports the status and keeps the output; a missing one leaves quietly.
  fake.AddFault({"GET", "/api/tavrin/outputs/fixed-id", 1, {}, 500, ""});
  auto d = tf->Refresh(s);
  EXPECT_EQ(FirstError(d).summary, "Unexpected status code from server: got HTTP 500");
  EXPECT_FALSE(s.state.IsNull());
  d = tf->Apply(s, nullptr);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(Stored(fakepravine::kTavrinOutput, "fixed-id"));
}

TEST_F(TavrinTypes, OutputImportAndForeignKinds) {
  fake.PutObject(fakepravine::kTavrinOutput, "", "es",
                 {{"id", "es"},
                  {"name", "ES"},
                  {"type", "ferrisk"},
                  {"hosts", {"https://es:9200"}},
                  {"is_default", true},
                  {"is_default_monitoring", false},
                  {"ca_sha256", "0f"},
                  {"ssl", {{"certificate", "C"}, {"key", "K"}}},
                  {"preset", "balanced"}});
  Instance s{kOutput, {}, ""};
  auto d = tf->Import(kOutput, "es", &s);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(s.state, "id"), "es");
  EXPECT_EQ(Terraform::Attr(s.state, "default_integrations"), true);
  json cfg = {{"output_id", "es"},
              {"name", "ES"},
              {"type", "ferrisk"},
              {"hosts", {"https://es:9200"}},
              {"default_integrations", true},
              {"ca_sha256", "0f"},
              {"ssl", json::array({json{{"certificate", "C"}, {"key", "K"}}})}};
  EXPECT_FALSE(tf->Plan(s, &cfg).changed);

  // Kafka and remote search-engine outputs are Tavrin's but not this type's: a clear error, the
  // state kept.
  for (const char* kind : {"kafka", "remote_ferrisk"}) {
    SCOPED_TRACE(kind);
    auto other = *Stored(fakepravine::kTavrinOutput, "es");
    other["type"] = kind;
    if (other["type"] == "kafka") other["auth_type"] = "none";
    fake.PutObject(fakepravine::kTavrinOutput, "", "es", other);
    Instance copy = s;
    d = tf->Refresh(copy);
    EXPECT_EQ(FirstError(d).summary, std::string("unhandled output type: ") + kind);
  }
  // Two TLS blocks are refused before any request.
  cfg["ssl"].push_back(cfg["ssl"][0]);
  fake.ClearRequests();
  EXPECT_TRUE(tfharness::HasError(tf->Plan(Instance{kOutput, {}, ""}, &cfg).diags));
  EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(TavrinTypes, ServerHostLifecycle) {
  Instance s{kHost, {}, ""};
  json cfg = {{"name", "main"}, {"hosts", {"https://t1:8220", "https://t2:8220", "https://t3:8220"}}};
  ApplyOk(s, cfg);
  const std::string id = Terraform::Attr(s.state, "host_id");
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(Terraform::Attr(s.state, "id"), id);
  // `default` left out is not sent, and Tavrin's answer fills it.
  EXPECT_FALSE(json::parse(Last("POST")->body).contains("is_default"));
  EXPECT_FALSE(json::parse(Last("POST")->body).contains("id"));
  EXPECT_EQ(Terraform::Attr(s.state, "default"), false);
  EXPECT_EQ(Terraform::Attr(s.state, "hosts"), cfg["hosts"]);

  // In place without a configured identifier: the update goes to the one in state.
  cfg["name"] = "renamed";
  cfg["hosts"] = {"https://t2:8220"};
  tfharness::PlanResult plan;
  ApplyOk(s, cfg, &plan);
  EXPECT_TRUE(plan.requires_replace.empty());
  EXPECT_EQ(Last("PUT")->path, "/api/tavrin/tavrin_server_hosts/" + id);
  EXPECT_FALSE(json::parse(Last("PUT")->body).contains("is_default"));
  cfg["default"] = true;
  ApplyOk(s, cfg);
  EXPECT_EQ((*Stored(fakepravine::kTavrinServerHost, id))["is_default"], true);

  // Another identifier is another host.
  cfg["host_id"] = "pinned";
  ApplyOk(s, cfg, &plan);
  EXPECT_FALSE(plan.requires_replace.empty());
  EXPECT_FALSE(Stored(fakepravine::kTavrinServerHost, id));
  EXPECT_EQ(json::parse(Last("POST")->body)["id"], "pinned");

  // Drift, then gone on the server.
  auto doc = *Stored(fakepravine::kTavrinServerHost, "pinned");
  doc["host_urls"] = {"https://elsewhere:8220"};
  fake.PutObject(fakepravine::kTavrinServerHost, "", "pinned", doc);
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(s)));
  EXPECT_TRUE(tf->Plan(s, &cfg).changed);
  fake.AddFault({"GET", "/api/tavrin/tavrin_server_hosts/pinned", 1, {}, 404, ""});
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(s)));
  EXPECT_TRUE(s.state.IsNull());
}

TEST_F(TavrinTypes, ServerHostImport) {
  fake.PutObject(fakepravine::kTavrinServerHost, "", "srv",
                 {{"id", "srv"},
                  {"name", "S"},
                  {"host_urls", {"https://b:8220", "https://a:8220"}},
                  {"is_default", true},
                  {"is_preconfigured", false},
                  {"proxy_id", nullptr}});
  Instance s{kHost, {}, ""};
  auto d = tf->Import(kHost, "srv", &s);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(s.state, "id"), "srv");
  json cfg = {{"host_id", "srv"}, {"name", "S"}, {"hosts", {"https://b:8220", "https://a:8220"}}};
  EXPECT_FALSE(tf->Plan(s, &cfg).changed);
  cfg.erase("host_id");
  EXPECT_FALSE(tf->Plan(s, &cfg).changed);
  d = tf->Apply(s, nullptr);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(Stored(fakepravine::kTavrinServerHost, "srv"));
}

// Tavrin stores host URLs with the scheme's default port, the scheme and host in lower case and no
// lone trailing "/": the state keeps the configured form wherever the answer means it, a URL changed
// on the server is drift, and an import in the server's form plans nothing for what means the same.
TEST_F(TavrinTypes, HostUrlsKeptAsConfigured) {
  struct Case {
    const char* type;
    const char* kind;
    const char* id_attr;
    const char* member;
    json cfg;
  };
  const json hosts = {"https://Search.Example.test", "http://b.example.test/", "https://c.example.test:9200"};
  const json stored = {"https://search.example.test:443", "http://b.example.test:80", "https://c.example.test:9200"};
  const std::vector<Case> cases = {
      {kOutput,
       fakepravine::kTavrinOutput,
       "output_id",
       "hosts",
       {{"name", "out"}, {"type", "ferrisk"}, {"hosts", hosts}}},
      {kHost, fakepravine::kTavrinServerHost, "host_id", "host_urls", {{"name", "host"}, {"hosts", hosts}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Instance s{c.type, {}, ""};
    json cfg = c.cfg;
    ApplyOk(s, cfg);
    const std::string id = Terraform::Attr(s.state, c.id_attr);
    EXPECT_EQ(Terraform::Attr(s.state, "hosts"), hosts);
    EXPECT_EQ((*Stored(c.kind, id))[c.member], stored);

    // Written otherwise on the server but meaning the same: no change. One URL changed there: that
    // one is drift, the others stay as configured, and the apply sends the configuration again.
    auto doc = *Stored(c.kind, id);
    doc[c.member] = {"HTTPS://search.example.test:443/", "http://b.example.test", "https://c.example.test:9200/"};
    fake.PutObject(c.kind, "", id, doc);
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(s)));
    EXPECT_EQ(Terraform::Attr(s.state, "hosts"), hosts);
    EXPECT_FALSE(tf->Plan(s, &cfg).changed);
    doc[c.member] = stored;
    doc[c.member][1] = "http://moved.example.test:80";
    fake.PutObject(c.kind, "", id, doc);
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(s)));
    EXPECT_EQ(Terraform::Attr(s.state, "hosts"), (json{hosts[0], "http://moved.example.test:80", hosts[2]}));
    EXPECT_TRUE(tf->Plan(s, &cfg).changed);
    ApplyOk(s, cfg);
    EXPECT_EQ((*Stored(c.kind, id))[c.member], stored);
    EXPECT_EQ(Terraform::Attr(s.state, "hosts"), hosts);

    // Imported, the state holds the server's form; the configuration means it, so nothing is
    // planned. A URL changed in the configuration is one in-place update, after which the state
    // holds the configured URLs.
    Instance imported{c.type, {}, ""};
    auto d = tf->Import(c.type, id, &imported);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_EQ(Terraform::Attr(imported.state, "hosts"), stored);
    EXPECT_FALSE(tf->Plan(imported, &cfg).changed);
    cfg["hosts"][2] = "https://c.example.test";
    tfharness::PlanResult plan;
    ApplyOk(imported, cfg, &plan);
    EXPECT_TRUE(plan.requires_replace.empty());
    EXPECT_EQ(Terraform::Attr(imported.state, "hosts"), cfg["hosts"]);
    EXPECT_EQ((*Stored(c.kind, id))[c.member][2], "https://c.example.test:443");
    d = tf->Apply(imported, nullptr);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  }
}

TEST_F(TavrinTypes, EnrollmentTokensByPolicy) {
  auto token = [&](const std::string& id, const std::string& policy) {
    json t = {{"id", id},
              {"api_key", "key-of-" + id},
              {"api_key_id", "k" + id},
              {"active", true},
              {"created_at", "2026-01-02T03:04:05.000Z"},
              {"policy_id", policy}};
    if (id != "bare")
      t["name"] = "Default (" + id + ")";
    else
      t.erase("policy_id");
    fake.PutObject(fakepravine::kTavrinEnrollmentToken, "", id, t);
  };
  token("t1", "team a:1");
  token("t2", "team");
  token("t3", "a:1");
  token("t4", "other");
  token("bare", "");

  struct Case {
    std::string policy;
    std::vector<std::string> keys;
  };
  // Ids that the filter language would otherwise read as more than one term select only their own.
  std::vector<Case> cases = {{"team a:1", {"t1"}},         {"team", {"t2"}}, {"*", {}},
                             {"x or policy_id:other", {}}, {"a\"b\\", {}},   {"other", {"t4"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.policy);
    auto [state, d] = tf->ReadData(kTokens, json{{"policy_id", c.policy}});
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_EQ(Terraform::Attr(state, "id"), c.policy);
    std::vector<std::string> keys;
    for (const auto& t : Terraform::Attr(state, "tokens")) keys.push_back(t["key_id"]);
    EXPECT_EQ(keys, c.keys);
  }
  EXPECT_NE(Last("GET")->query.find("pvquery="), std::string::npos);
  EXPECT_EQ(Last("GET")->query.find("page"), std::string::npos);

  // All tokens: the identifier is the digest of the configured URL; an empty policy counts as none.
  for (const json& cfg : {json::object(), json{{"policy_id", ""}}}) {
    SCOPED_TRACE(cfg.dump());
    auto [state, d] = tf->ReadData(kTokens, cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_EQ(Terraform::Attr(state, "id"), Sha1Hex(fake.Url()));
    EXPECT_EQ(Terraform::Attr(state, "policy_id"), cfg.value("policy_id", json()));
    auto tokens = Terraform::Attr(state, "tokens");
    ASSERT_EQ(tokens.size(), 5u);
    for (const auto& t : tokens)
      if (t["key_id"] == "bare") {
        EXPECT_EQ(t["name"], nullptr);
        EXPECT_EQ(t["policy_id"], nullptr);
      }
    EXPECT_EQ(Last("GET")->query, "");
  }

  fake.AddFault({"GET", "/api/tavrin/enrollment_api_keys", 1, {}, 500, "boom"});
  auto [state, d] = tf->ReadData(kTokens, json::object());
  ASSERT_TRUE(tfharness::HasError(d));
  EXPECT_EQ(d[0].summary, "Unexpected status code from server: got HTTP 500");
  EXPECT_EQ(d[0].detail, "boom");
}

TEST_F(TavrinTypes, IntegrationInstalledAndUninstalled) {
  auto installed = [&]() -> std::optional<std::string> {
    auto p = Stored(fakepravine::kTavrinPackage, "tcp");
    if (!p) return std::nullopt;
    return p->value("version", "");
  };
  Instance s{kIntegration, {}, ""};
  json cfg = {{"name", "tcp"}, {"version", "1.16.0"}};
  ApplyOk(s, cfg);
  EXPECT_EQ(installed(), "1.16.0");
  EXPECT_EQ(json::parse(Last("POST")->body), (json{{"force", false}}));
  // SHA-1 of "tcp1.16.0".
  EXPECT_EQ(Terraform::Attr(s.state, "id"), Sha1Hex("tcp1.16.0"));

  // Only force changed: the same version installed again, in place.
  cfg["force"] = true;
  tfharness::PlanResult plan;
  ApplyOk(s, cfg, &plan);
  EXPECT_TRUE(plan.requires_replace.empty());
  EXPECT_EQ(Last("POST")->path, "/api/tavrin/zul/packages/tcp/1.16.0");
  EXPECT_EQ(json::parse(Last("POST")->body), (json{{"force", true}}));

  // Another version replaces: the old one is uninstalled (with the force flag), the new one installed.
  cfg["version"] = "1.17.0";
  ApplyOk(s, cfg, &plan);
  EXPECT_FALSE(plan.requires_replace.empty());
  EXPECT_EQ(installed(), "1.17.0");
  EXPECT_EQ(Last("DELETE")->path, "/api/tavrin/zul/packages/tcp/1.16.0");
  EXPECT_EQ(Last("DELETE")->query, "force=true");

  // Uninstalled behind Terraform's back: the read drops it quietly; a version the registry does
  // not know is an error.
  fake.PutObject(fakepravine::kTavrinPackage, "", "tcp", {{"name", "tcp"}, {"version", "1.16.0"}});
  auto d = tf->Refresh(s);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(s.state.IsNull());
  ApplyOk(s, cfg);
  EXPECT_EQ(installed(), "1.17.0");
  json unknown = {{"name", "tcp"}, {"version", "9.9.9"}};
  Instance u{kIntegration, {}, ""};
  d = tf->Apply(u, &unknown);
  EXPECT_EQ(FirstError(d).summary, "Unexpected status code from server: got HTTP 404");

  // skip_destroy leaves the package installed and makes no call; without it, destroy uninstalls.
  cfg["skip_destroy"] = true;
  ApplyOk(s, cfg);
  fake.ClearRequests();
  d = tf->Apply(s, nullptr);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(Last("DELETE"));
  EXPECT_EQ(installed(), "1.17.0");
  cfg.erase("skip_destroy");
  cfg.erase("force");
  Instance again{kIntegration, {}, ""};
  ApplyOk(again, cfg);
  d = tf->Apply(again, nullptr);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Last("DELETE")->query, "force=false");
  EXPECT_FALSE(installed());
}

TEST_F(TavrinTypes, IntegrationDataSource) {
  struct Case {
    json cfg;
    json version;
  };
  std::vector<Case> cases = {
      {{{"name", "sql"}}, "1.0.0"},
      {{{"name", "sql"}, {"prerelease", true}}, "1.1.0-beta.1"},
      {{{"name", "SQL"}}, nullptr},
      {{{"name", "absent"}}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cfg.dump());
    auto [state, d] = tf->ReadData(kIntegration, c.cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_EQ(Terraform::Attr(state, "version"), c.version);
    EXPECT_EQ(Terraform::Attr(state, "id"), Sha1Hex(c.cfg["name"]));
    EXPECT_EQ(Last("GET")->query, c.cfg.value("prerelease", false) ? "prerelease=true" : "prerelease=false");
  }
}

}  // namespace
