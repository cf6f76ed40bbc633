// The API key resource end to end.
#include "internal/ferrisk/tests/fixture.h"
#include "libs/framework/privatestate/privatestate.h"

namespace ferrisk_e2e {
namespace {

constexpr const char* kType = "orvalis_ferrisk_security_api_key";

// The descriptors as a user writes them: no "allow_restricted_indices", which the server adds.
constexpr const char* kDescriptors =
    R"({"reader": {"cluster": ["monitor"], "indices": [{"names": ["logs-*"], "privileges": ["read"]}]}})";

class ApiKey : public Cluster {
 protected:
  json StoredKey(const Instance& k) {
    return *fake.Object("api_key", Terraform::Attr(k.state, "key_id").get<std::string>());
  }

  // The "cluster-version" entry of an instance's private state.
  std::string RecordedVersion(const Instance& k) {
    auto [data, d] = framework::privatestate::Data::FromBytes(k.priv);
    if (d.HasError()) return "";
    return data.Provider.GetKey(common::Context::Background(), "cluster-version").first;
  }

  // The holder keeps the version it first saw: a new server version needs a new provider.
  void ServeVersion(const std::string& version) {
    fake.SetVersion(version);
    if (!process) tf = std::make_unique<Terraform>(NewServer());
    auto d = tf->Configure(json{{"ferrisk", json::array({json{{"endpoints", json::array({fake.Url()})}}})}});
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  }
};

TEST_P(ApiKey, Lifecycle) {
  Instance k{kType, {}, ""};
  json cfg = {
      {"name", "ci key"}, {"role_descriptors", kDescriptors}, {"expiration", "1d"}, {"metadata", R"({"team": "ops"})"}};
  auto d = tf->Apply(k, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  auto put = fake.Last("PUT", "/_security/api_key");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->JsonBody(), json::parse(R"({"name":"ci key","expiration":"1d","metadata":{"team":"ops"},
      "role_descriptors":{"reader":{"cluster":["monitor"],"indices":[{"names":["logs-*"],"privileges":["read"]}]}}})"));
  json stored = StoredKey(k);
  EXPECT_EQ(Terraform::Attr(k.state, "id"), "cluster-1/" + stored["id"].get<std::string>());
  EXPECT_EQ(Terraform::Attr(k.state, "api_key"), stored["api_key"]);
  EXPECT_FALSE(Terraform::Attr(k.state, "encoded").get<std::string>().empty());
  EXPECT_EQ(Terraform::Attr(k.state, "expiration_timestamp"), stored["expiration"]);
  // The descriptors as configured, though the server answers them with its own defaults filled in.
  EXPECT_EQ(Terraform::Attr(k.state, "role_descriptors"), kDescriptors);
  EXPECT_EQ(stored["role_descriptors"]["reader"]["indices"][0]["allow_restricted_indices"], false);
  EXPECT_EQ(RecordedVersion(k), "");  // create records no version

  // The secret survives reads; the read records the server's version.
  const json secret = Terraform::Attr(k.state, "api_key"), encoded = Terraform::Attr(k.state, "encoded");
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(k)));
  EXPECT_EQ(Terraform::Attr(k.state, "api_key"), secret);
  EXPECT_EQ(Terraform::Attr(k.state, "encoded"), encoded);
  EXPECT_EQ(RecordedVersion(k), R"({"Version":"8.17.1"})");
  EXPECT_FALSE(tf->Plan(k, &cfg).changed);
  // Leaving descriptors and metadata out of the configuration plans their removal.
  json bare = {{"name", "ci key"}, {"expiration", "1d"}};
  EXPECT_TRUE(tf->Plan(k, &bare).changed);

  // Metadata changes in place; the update carries only descriptors and metadata.
  cfg["metadata"] = R"({"team": "search"})";
  tfharness::PlanResult plan;
  fake.ClearRequests();
  d = tf->Apply(k, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(plan.requires_replace.empty());
  auto upd = fake.Last("PUT", "/_security/api_key/" + StoredKey(k)["id"].get<std::string>());
  ASSERT_TRUE(upd);
  EXPECT_EQ(upd->JsonBody(), json::parse(R"({"metadata":{"team":"search"},
      "role_descriptors":{"reader":{"cluster":["monitor"],"indices":[{"names":["logs-*"],"privileges":["read"]}]}}})"));
  EXPECT_EQ(Terraform::Attr(k.state, "api_key"), secret);
  // Emptying the metadata clears it on the server.
  cfg["metadata"] = "{}";
  d = tf->Apply(k, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(StoredKey(k)["metadata"], json::object());

  // Name and expiration replace the key: the old one is invalidated, a new secret comes.
  for (const auto& [attr, value] :
       std::vector<std::pair<std::string, std::string>>{{"name", "ci key 2"}, {"expiration", "2d"}}) {
    SCOPED_TRACE(attr);
    const json old_id = Terraform::Attr(k.state, "key_id");
    cfg[attr] = value;
    d = tf->Apply(k, &cfg, &plan);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_EQ(plan.requires_replace, std::vector<std::string>{attr});
    EXPECT_EQ((*fake.Object("api_key", old_id.get<std::string>()))["invalidated"], true);
    EXPECT_NE(Terraform::Attr(k.state, "key_id"), old_id);
    EXPECT_NE(Terraform::Attr(k.state, "api_key"), secret);
  }

  // Invalidated outside Terraform: gone, with a warning saying so.
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(k)));
  fake.WithStore([&](fakeferrisk::Store& st) {
    (*st.Find("api_key", Terraform::Attr(k.state, "key_id").get<std::string>()))["invalidated"] = true;
    return true;
  });
  Instance copy = k;
  d = tf->Refresh(copy);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(copy.state.IsNull());
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].summary, "API key invalidated");
  // Deleted on the server (404): gone without a word.
  fake.DeleteObject("api_key", Terraform::Attr(k.state, "key_id").get<std::string>());
  d = tf->Refresh(k);
  EXPECT_TRUE(d.empty()) << tfharness::Text(d);
  EXPECT_TRUE(k.state.IsNull());
}

TEST_P(ApiKey, DestroyInvalidatesTheKey) {
  Instance k{kType, {}, ""};
  json cfg = {{"name", "short"}};
  ASSERT_FALSE(tfharness::HasError(tf->Apply(k, &cfg)));
  // Without descriptors and metadata the server answers empty ones: none, as configured.
  EXPECT_TRUE(Terraform::Attr(k.state, "role_descriptors").is_null());
  EXPECT_TRUE(Terraform::Attr(k.state, "metadata").is_null());
  EXPECT_EQ(Terraform::Attr(k.state, "expiration_timestamp"), 0);
  EXPECT_TRUE(Terraform::Attr(k.state, "expiration").is_null());
  const std::string id = Terraform::Attr(k.state, "key_id");
  auto d = tf->Apply(k, nullptr);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(fake.Last("DELETE", "/_security/api_key")->JsonBody(), json({{"ids", {id}}}));
  EXPECT_TRUE(k.state.IsNull());
}

// A key made but answered without its secret: kept by its id, tainted; the next apply invalidates it
// and makes one whose secret is known.
TEST_P(ApiKey, MadeKeyAnsweredWithoutItsSecretIsReplaced) {
  Instance k{kType, {}, ""};
  json cfg = {{"name", "short"}};
  for (const char* method : {"PUT", "POST"})
    fake.AddFault({method, "/_security/api_key", 1, {}, false, 0, "", true, {"/api_key"}});
  auto d = tf->Apply(k, &cfg);
  fake.ClearFaults();
  EXPECT_EQ(FirstError(d).summary, "Unable to create apikey");
  ASSERT_TRUE(k.tainted);
  const std::string made = Terraform::Attr(k.state, "key_id");
  EXPECT_TRUE(fake.Object("api_key", made));
  EXPECT_TRUE(Terraform::Attr(k.state, "api_key").is_null());

  d = tf->Refresh(k);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  d = tf->Apply(k, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(k.tainted);
  EXPECT_NE(Terraform::Attr(k.state, "key_id"), made);
  EXPECT_FALSE(Terraform::Attr(k.state, "api_key").get<std::string>().empty());
  EXPECT_EQ(fake.Last("DELETE", "/_security/api_key")->JsonBody(), json({{"ids", {made}}}));
  EXPECT_FALSE(tf->Plan(k, &cfg).changed);
}

TEST_P(ApiKey, VersionGates) {
  // The version the last read recorded decides between update in place and replacement.
  struct Case {
    std::string version;
    bool replace;
  };
  for (const auto& c : std::vector<Case>{{"8.3.0", true}, {"8.4.0", false}, {"8.17.1", false}}) {
    SCOPED_TRACE(c.version);
    ServeVersion(c.version);
    Instance k{kType, {}, ""};
    json cfg = {{"name", "gate"}, {"role_descriptors", kDescriptors}, {"metadata", R"({"a": 1})"}};
    ASSERT_FALSE(tfharness::HasError(tf->Apply(k, &cfg)));
    cfg["metadata"] = R"({"a": 2})";
    // Right after create no version is recorded yet: in place.
    EXPECT_TRUE(tf->Plan(k, &cfg).requires_replace.empty());
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(k)));
    auto plan = tf->Plan(k, &cfg);
    EXPECT_EQ(!plan.requires_replace.empty(), c.replace) << tfharness::Text(plan.diags);
    fake.ClearRequests();
    auto d = tf->Apply(k, &cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_EQ(fake.Count("PUT", "/_security/api_key/{id}"), c.replace ? 0u : 1u);
    EXPECT_EQ(fake.Count("PUT", "/_security/api_key"), c.replace ? 1u : 0u);
  }

  // Below 8.5.0 the server lists no descriptors: the state keeps its own.
  ServeVersion("8.4.3");
  Instance k{kType, {}, ""};
  json cfg = {{"name", "old"}, {"role_descriptors", kDescriptors}};
  ASSERT_FALSE(tfharness::HasError(tf->Apply(k, &cfg)));
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(k)));
  EXPECT_EQ(Terraform::Attr(k.state, "role_descriptors"), kDescriptors);

  // A restriction needs 8.9.0: refused before anything is sent, naming the descriptor.
  const std::string restricted =
      R"({"r1": {"cluster": ["all"], "restriction": {"workflows": ["search_application_query"]}}, "r2": {"cluster": ["all"]}})";
  ServeVersion("8.8.2");
  fake.ClearRequests();
  Instance r{kType, {}, ""};
  json rcfg = {{"name", "restricted"}, {"role_descriptors", restricted}};
  auto d = tf->Apply(r, &rcfg);
  tfharness::Diag e = FirstError(d);
  EXPECT_EQ(e.summary,
            "Specifying `restriction` on an API key role description is not supported in this version of Ferrisk");
  EXPECT_EQ(e.detail,
            "Specifying `restriction` on an API key role description is not supported in this version of Ferrisk. Role "
            "descriptor(s) r1");
  EXPECT_EQ(e.path, "role_descriptors");
  EXPECT_EQ(fake.Count("PUT", "/_security/api_key"), 0u);
  ServeVersion("8.9.0");
  d = tf->Apply(r, &rcfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(fake.Last("PUT", "/_security/api_key")->JsonBody()["role_descriptors"]["r1"]["restriction"],
            json({{"workflows", {"search_application_query"}}}));
}

// What the configuration stops writing is cleared: the server keeps what an update does not name, so
// the update names it empty, and only what the state holds. Every attribute is known after each
// apply, on a server that lists no descriptors (below 8.5.0) too, and the plan after it is empty.
TEST_P(ApiKey, WhatTheConfigurationDropsIsCleared) {
  for (const char* version : {"8.4.3", "8.17.1"}) {
    SCOPED_TRACE(version);
    ServeVersion(version);
    const bool lists_descriptors = std::string(version) != "8.4.3";

    // Name and metadata alone.
    Instance k{kType, {}, ""};
    json cfg = {{"name", "plain"}, {"metadata", R"({"team": "ops"})"}};
    auto d = tf->Apply(k, &cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_TRUE(Terraform::Attr(k.state, "role_descriptors").is_null());
    EXPECT_EQ(Terraform::Attr(k.state, "metadata"), R"({"team": "ops"})");
    EXPECT_FALSE(tf->Plan(k, &cfg).changed);
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(k)));
    EXPECT_FALSE(tf->Plan(k, &cfg).changed);

    // The metadata changed on a key without descriptors: the update names no descriptors.
    cfg["metadata"] = R"({"team": "search"})";
    fake.ClearRequests();
    d = tf->Apply(k, &cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    auto changed = fake.Last("PUT", "/_security/api_key/" + Terraform::Attr(k.state, "key_id").get<std::string>());
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->JsonBody(), json::parse(R"({"metadata":{"team":"search"}})"));

    // Descriptors added, then both dropped: the update says so with empty objects.
    cfg["role_descriptors"] = kDescriptors;
    d = tf->Apply(k, &cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_EQ(Terraform::Attr(k.state, "role_descriptors"), kDescriptors);
    json bare = {{"name", "plain"}};
    fake.ClearRequests();
    tfharness::PlanResult plan;
    d = tf->Apply(k, &bare, &plan);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_TRUE(plan.changed);
    EXPECT_TRUE(plan.requires_replace.empty());
    auto upd = fake.Last("PUT", "/_security/api_key/" + Terraform::Attr(k.state, "key_id").get<std::string>());
    ASSERT_TRUE(upd);
    EXPECT_EQ(upd->JsonBody(), json::parse(R"({"metadata":{},"role_descriptors":{}})"));
    EXPECT_EQ(StoredKey(k)["metadata"], json::object());
    EXPECT_EQ(StoredKey(k)["role_descriptors"], json::object());
    EXPECT_TRUE(Terraform::Attr(k.state, "role_descriptors").is_null());
    EXPECT_TRUE(Terraform::Attr(k.state, "metadata").is_null());
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(k)));
    EXPECT_FALSE(tf->Plan(k, &bare).changed);

    // Added on the server behind Terraform's back: drift (descriptors only where the server lists
    // them), and the apply takes it off again. Descriptors a server does not list the state cannot
    // hold, so nothing clears them there.
    fake.WithStore([&](fakeferrisk::Store& st) {
      json& key = *st.Find("api_key", Terraform::Attr(k.state, "key_id").get<std::string>());
      key["metadata"] = {{"owner", "x"}};
      key["role_descriptors"] = {{"extra", {{"cluster", {"all"}}}}};
      return true;
    });
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(k)));
    EXPECT_EQ(Terraform::Attr(k.state, "metadata"), R"({"owner":"x"})");
    EXPECT_EQ(Terraform::Attr(k.state, "role_descriptors").is_null(), !lists_descriptors);
    d = tf->Apply(k, &bare);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_EQ(StoredKey(k)["metadata"], json::object());
    EXPECT_EQ(StoredKey(k)["role_descriptors"].empty(), lists_descriptors);
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(k)));
    EXPECT_FALSE(tf->Plan(k, &bare).changed);
  }

  // A state in which an older provider kept the server's empty answers: no change to plan.
  Instance made{kType, {}, ""};
  json bare = {{"name", "kept"}};
  ASSERT_FALSE(tfharness::HasError(tf->Apply(made, &bare)));
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(made)));
  auto stored = tfplugin::tftypes::EncodeJSON(made.state);
  ASSERT_TRUE(stored.ok());
  json old = json::parse(*stored);
  old["role_descriptors"] = "{}";
  old["metadata"] = "{}";
  Instance k{kType, {}, made.priv};
  auto d = tf->UpgradeState(kType, 0, old, &k.state);
  ASSERT_TRUE(d.empty()) << tfharness::Text(d);
  EXPECT_FALSE(tf->Plan(k, &bare).changed);
}

TEST_P(ApiKey, StateFromVersionZero) {
  // A version-0 state as an older provider wrote it, with "" for what was unset.
  tfplugin6::GetProviderSchema::Response schema;
  ASSERT_TRUE(tf->server().GetProviderSchema(common::Context::Background(), {}, &schema).ok());
  EXPECT_EQ(schema.resource_schemas().at(kType).version(), 1);
  auto upgrade = [&](const json& v0, tfplugin::tftypes::Value* out) {
    auto d = tf->UpgradeState(kType, 0, v0, out);
    ASSERT_TRUE(d.empty()) << tfharness::Text(d);
  };
  const json v0 = {{"id", "cluster-1/abc"},
                   {"key_id", "abc"},
                   {"name", "legacy"},
                   {"role_descriptors", "{}"},
                   {"expiration", "7d"},
                   {"expiration_timestamp", 0},
                   {"metadata", "{}"},
                   {"api_key", "s3cr3t"},
                   {"encoded", "YWJjOnMzY3IzdA=="},
                   {"ferrisk_connection", json::array()}};
  struct Row {
    const char* attr;
    json stored;
    json upgraded;
  };
  const Row rows[] = {
      {"expiration", "", nullptr},
      {"expiration", "7d", "7d"},
      {"role_descriptors", "", nullptr},
      {"role_descriptors", kDescriptors, kDescriptors},
      {"metadata", "", nullptr},
      {"metadata", R"({"team":"ops"})", R"({"team":"ops"})"},
      {"expiration_timestamp", "", nullptr},
      {"expiration_timestamp", "1700000000000", 1700000000000},
      {"expiration_timestamp", 0, 0},
      {"ferrisk_connection", "", nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.attr) + " " + row.stored.dump());
    json state = v0;
    state[row.attr] = row.stored;
    tfplugin::tftypes::Value upgraded;
    ASSERT_NO_FATAL_FAILURE(upgrade(state, &upgraded));
    EXPECT_EQ(Terraform::Attr(upgraded, row.attr), row.upgraded);
    EXPECT_EQ(Terraform::Attr(upgraded, "api_key"), "s3cr3t");
    EXPECT_EQ(Terraform::Attr(upgraded, "name"), "legacy");
  }

  // A key whose version-0 state holds every unset value as "": changed in place straight from the
  // upgraded state (as `apply -refresh=false` does), then read.
  Instance made{kType, {}, ""};
  json cfg = {{"name", "legacy"}};
  ASSERT_FALSE(tfharness::HasError(tf->Apply(made, &cfg)));
  auto stored = tfplugin::tftypes::EncodeJSON(made.state);
  ASSERT_TRUE(stored.ok());
  json old = json::parse(*stored);
  for (const char* attr : {"role_descriptors", "metadata", "expiration"}) old[attr] = "";
  Instance k{kType, {}, made.priv};
  ASSERT_NO_FATAL_FAILURE(upgrade(old, &k.state));
  cfg["metadata"] = R"({"team":"ops"})";
  tfharness::PlanResult plan;
  auto d = tf->Apply(k, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(plan.requires_replace.empty());
  EXPECT_EQ(StoredKey(k)["metadata"], json({{"team", "ops"}}));
  EXPECT_TRUE(Terraform::Attr(k.state, "role_descriptors").is_null());
  d = tf->Refresh(k);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(tf->Plan(k, &cfg).changed);
}

TEST_P(ApiKey, BadInput) {
  struct Case {
    json cfg;
    std::string summary_or_detail;  // part of the first error
  };
  const std::string name_rule = "Leading or trailing whitespace is not allowed";
  const std::vector<Case> cases = {
      {{{"name", " lead"}}, name_rule},
      {{{"name", "trail "}}, name_rule},
      {{{"name", "tab\there"}}, name_rule},
      {{{"name", ""}}, "length"},
      {{{"name", "k"}, {"role_descriptors", "{not json"}}, "JSON"},
      {{{"name", "k"}, {"metadata", "[1]"}}, "cannot decode a JSON array into an object"},
      {{{"name", "k"}, {"role_descriptors", R"({"r": {"cluster": "all"}})"}}, "Unmarshal"},
  };
  fake.ClearRequests();
  for (const auto& c : cases) {
    Instance k{kType, {}, ""};
    auto d = tf->Apply(k, &c.cfg);
    auto e = FirstError(d);
    EXPECT_TRUE(e.summary.find(c.summary_or_detail) != std::string::npos ||
                e.detail.find(c.summary_or_detail) != std::string::npos)
        << c.cfg.dump() << ": " << tfharness::Text(d);
    EXPECT_TRUE(k.state.IsNull());
  }
  EXPECT_EQ(fake.Count("PUT", "/_security/api_key"), 0u);

  // Blanks inside the name are fine.
  Instance ok{kType, {}, ""};
  json cfg = {{"name", "a b  c"}};
  ASSERT_FALSE(tfharness::HasError(tf->Apply(ok, &cfg)));

  // Server errors arrive as the action and the body; a failed read keeps the state.
  Instance k{kType, {}, ""};
  json kcfg = {{"name", "k"}};
  fake.FailNext("PUT", "/_security/api_key", 500, R"({"error":"boom"})");
  auto e = FirstError(tf->Apply(k, &kcfg));
  EXPECT_EQ(e.summary, "Unable to create apikey");
  EXPECT_EQ(e.detail, R"(Failed with: {"error":"boom"})");
  const tfplugin::tftypes::Value before = ok.state;
  fake.FailNext("GET", "/_security/api_key", 400, "busy");
  e = FirstError(tf->Refresh(ok));
  EXPECT_EQ(e.summary, "Unable to get an apikey.");
  EXPECT_EQ(e.detail, "Failed with: busy");
  EXPECT_TRUE(ok.state == before);
  fake.FailNext("GET", "/_security/api_key", 200, R"({"api_keys":[{"id":"x","expiration":"soon"}]})");
  EXPECT_TRUE(tfharness::HasError(tf->Refresh(ok)));
  EXPECT_TRUE(ok.state == before);
}

INSTANTIATE_TEST_SUITE_P(Ferrisk, ApiKey, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Binary" : "InProcess"; });

}  // namespace
}  // namespace ferrisk_e2e
