// The Pravine role resource and data source end to end against the fake Pravine, through the
// provider in this process and through the provider binary.
#include "internal/pravine/tests/fixture.h"
#include "libs/common/jsonstring.h"

namespace {

using nlohmann::json;
using tfharness::Instance;
using tfharness::Terraform;

constexpr const char* kRole = "orvalis_pravine_security_role";

class Roles : public pravinetest::ProviderWithFake {
 protected:
  std::optional<json> Stored(const std::string& name) { return fake.Object(fakepravine::kRole, "", name); }
  std::optional<fakepravine::Request> LastPut() { return Last("PUT"); }
};

json ReaderConfig() {
  return json{{"name", "reader"},
              {"ferrisk",
               {{{"cluster", {"monitor"}},
                 {"indices",
                  {{{"names", {"logs-*"}},
                    {"privileges", {"read"}},
                    {"query", R"({"match_all": {}})"},
                    {"field_security", {{{"grant", {"message"}}}}}}}}}}},
              {"pravine",
               {{{"feature", {{{"name", "discover"}, {"privileges", {"read"}}}}}, {"spaces", {"default"}}},
                {{"base", {"ALL"}}, {"spaces", {"ops"}}}}},
              {"metadata", R"({"team": "a"})"}};
}

TEST_P(Roles, Lifecycle) {
  Instance r{kRole, {}, ""};
  json cfg = ReaderConfig();
  auto d = tf->Apply(r, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  auto put = LastPut();
  ASSERT_TRUE(put);
  EXPECT_EQ(put->path, "/api/security/role/reader");
  EXPECT_EQ(put->query, "createOnly=true");
  // The query goes as a JSON string holding its text; field security without except sends an empty one;
  // a base privilege is sent as written.
  json body = json::parse(put->body);
  EXPECT_EQ(body["ferrisk"], json::parse(R"({"cluster":["monitor"],"indices":[{"names":["logs-*"],"privileges":["read"],
      "query":"{\"match_all\": {}}","field_security":{"grant":["message"],"except":[]}}]})"));
  EXPECT_EQ(body["metadata"], (json{{"team", "a"}}));
  EXPECT_FALSE(body.contains("name"));
  EXPECT_NE(body["pravine"].dump().find("\"base\":[\"ALL\"]"), std::string::npos) << body.dump();
  EXPECT_EQ(Terraform::Attr(r.state, "id"), "reader");
  EXPECT_FALSE(tf->Plan(r, &cfg).changed);

  // In place, without createOnly; metadata written differently but equal plans nothing.
  cfg["ferrisk"][0]["cluster"] = {"monitor", "manage"};
  cfg["metadata"] = R"({ "team" : "a" })";
  tfharness::PlanResult plan;
  d = tf->Apply(r, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(plan.requires_replace.empty());
  EXPECT_EQ(LastPut()->query, "");
  EXPECT_EQ((*Stored("reader"))["ferrisk"]["cluster"].size(), 2u);
  EXPECT_FALSE(tf->Plan(r, &cfg).changed);

  // Metadata the configuration stops writing is planned away and gone from Pravine after one apply.
  cfg.erase("metadata");
  d = tf->Apply(r, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(plan.changed);
  EXPECT_EQ((*Stored("reader"))["metadata"], json::object());
  EXPECT_FALSE(tf->Plan(r, &cfg).changed);

  // A new name replaces the role.
  cfg["name"] = "reader2";
  d = tf->Apply(r, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(plan.requires_replace.empty());
  EXPECT_FALSE(Stored("reader"));
  EXPECT_TRUE(Stored("reader2"));

  // Drift: a change on the server is planned back; a role deleted outside leaves the state quietly.
  auto changed = *Stored("reader2");
  changed["ferrisk"]["run_as"] = {"someone"};
  fake.PutObject(fakepravine::kRole, "", "reader2", changed);
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(r)));
  EXPECT_TRUE(tf->Plan(r, &cfg).changed);
  fake.AddFault({"GET", "/api/security/role/reader2", 1, {}, 404, ""});
  d = tf->Refresh(r);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(r.state.IsNull());

  Instance again{kRole, {}, ""};
  ASSERT_FALSE(tfharness::HasError(tf->Import(kRole, "reader2", &again)));
  fake.AddFault({"DELETE", "/api/security/role/reader2", 1, {}, 500, ""});
  EXPECT_EQ(FirstError(tf->Apply(again, nullptr)).summary, "500 Internal Server Error");
  EXPECT_TRUE(Stored("reader2"));  // nothing lost
  d = tf->Apply(again, nullptr);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(Stored("reader2"));
}

TEST_P(Roles, RemoteIndicesNeedAtLeast8100) {
  struct Case {
    std::string version;
    bool remote;
    std::string error;
  } cases[] = {
      {"8.9.5", true, "'remote_indices' is supported only for Pravine v8.10.0 and above"},
      {"8.9.5", false, ""},
      {"8.10.0", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version + (c.remote ? " with" : " without"));
    fake.SetVersion(c.version);
    json cfg = {{"name", "r-" + c.version}, {"ferrisk", {{{"cluster", {"monitor"}}}}}};
    if (c.remote)
      cfg["ferrisk"][0]["remote_indices"] = {{{"clusters", {"eu"}}, {"names", {"x-*"}}, {"privileges", {"read"}}}};
    Instance r{kRole, {}, ""};
    fake.ClearRequests();
    auto d = tf->Apply(r, &cfg);
    EXPECT_EQ(FirstError(d).summary, c.error);
    EXPECT_EQ(Stored(cfg["name"]).has_value(), c.error.empty());
    if (c.remote && c.error.empty()) {
      EXPECT_EQ(json::parse(LastPut()->body)["ferrisk"]["remote_indices"][0]["clusters"], json({"eu"}));
    }
    if (!c.error.empty()) {
      EXPECT_FALSE(LastPut());  // refused before anything was written
    }
  }
  // The version is asked for on every write: when it cannot be had, nothing is written.
  fake.AddFault({"GET", "/api/status", 1, {}, 503, ""});
  json cfg = {{"name", "nover"}, {"ferrisk", {{{"cluster", {"monitor"}}}}}};
  Instance r{kRole, {}, ""};
  EXPECT_EQ(FirstError(tf->Apply(r, &cfg)).summary, "503 Service Unavailable");
  EXPECT_FALSE(Stored("nover"));
}

TEST_P(Roles, PrivilegeEntriesCheckedWhenWritten) {
  struct Case {
    json pravine;
    std::string error;
  } cases[] = {
      {{{{"base", {"read"}}, {"feature", {{{"name", "discover"}, {"privileges", {"all"}}}}}, {"spaces", {"default"}}}},
       "Only one of the `feature` or `base` privileges allowed!"},
      {{{{"spaces", {"default"}}}}, "Either on of the `feature` or `base` privileges must be set for pravine role!"},
  };
  for (const auto& c : cases) {
    json cfg = {{"name", "bad"}, {"ferrisk", {{{"cluster", {"monitor"}}}}}, {"pravine", c.pravine}};
    SCOPED_TRACE(cfg.dump());
    EXPECT_EQ(FirstError(tf->Plan(Instance{kRole, {}, ""}, &cfg).diags).summary, "");  // plans fine
    Instance r{kRole, {}, ""};
    EXPECT_EQ(FirstError(tf->Apply(r, &cfg)).summary, c.error);
    EXPECT_FALSE(Stored("bad"));
  }
  json cfg = {{"name", "bad"},
              {"ferrisk", {{{"cluster", {"monitor"}}}}},
              {"pravine", {{{"base", {"write"}}, {"spaces", {"default"}}}}}};
  auto plan = tf->Plan(Instance{kRole, {}, ""}, &cfg);
  EXPECT_NE(FirstError(plan.diags).summary.find("to be one of [\"all\" \"read\"], got write"), std::string::npos)
      << FirstError(plan.diags).summary;
  cfg["metadata"] = "[1]";
  cfg["pravine"][0]["base"] = {"read"};
  Instance r{kRole, {}, ""};
  EXPECT_EQ(FirstError(tf->Apply(r, &cfg)).summary, "cannot decode a JSON array into an object");
}

TEST_P(Roles, ImportThenMatchingConfigurationPlansNothing) {
  fake.PutObject(fakepravine::kRole, "", "made-elsewhere",
                 json::parse(R"({"name":"made-elsewhere","metadata":{},"transient_metadata":{"enabled":true},
                   "ferrisk":{"cluster":[],"run_as":["bob"],"indices":[{"names":["a"],"privileges":["read"],
                   "query":{"term":{"x":1}}}],"remote_indices":[]},
                   "pravine":[{"base":[],"feature":{"dashboard":["read"]},"spaces":["*"]}]})"));
  Instance r{kRole, {}, ""};
  auto d = tf->Import(kRole, "made-elsewhere", &r);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(r.state, "metadata"), nullptr);  // Pravine's empty metadata is none
  json cfg = {{"name", "made-elsewhere"},
              {"ferrisk",
               {{{"run_as", {"bob"}},
                 {"indices", {{{"names", {"a"}}, {"privileges", {"read"}}, {"query", R"({"term": {"x": 1}})"}}}}}}},
              {"pravine", {{{"feature", {{{"name", "dashboard"}, {"privileges", {"read"}}}}}, {"spaces", {"*"}}}}}};
  auto plan = tf->Plan(r, &cfg);
  EXPECT_FALSE(plan.changed) << tfharness::Text(plan.diags);
}

TEST_P(Roles, EmptyMetadataIsNone) {
  // Pravine's {} for a role without metadata stays unset in state; a configuration that writes "{}"
  // keeps it.
  Instance r{kRole, {}, ""};
  json cfg = ReaderConfig();
  cfg.erase("metadata");
  ASSERT_FALSE(tfharness::HasError(tf->Apply(r, &cfg)));
  EXPECT_EQ(Terraform::Attr(r.state, "metadata"), nullptr);
  json written = cfg;
  written["metadata"] = "{}";
  tfharness::PlanResult plan;
  ASSERT_FALSE(tfharness::HasError(tf->Apply(r, &written, &plan)));
  EXPECT_EQ(Terraform::Attr(r.state, "metadata"), "{}");
  EXPECT_FALSE(tf->Plan(r, &written).changed);

  // A state of an earlier release holds "{}" where the configuration wrote none: one apply, which
  // sends no metadata, settles it.
  json older = cfg;
  older["id"] = "reader";
  older["metadata"] = "{}";
  Instance kept{kRole, tf->ResourceConfig(kRole, older), ""};
  ASSERT_FALSE(tfharness::HasError(tf->Apply(kept, &cfg, &plan)));
  EXPECT_TRUE(plan.changed);
  EXPECT_EQ(Terraform::Attr(kept.state, "metadata"), nullptr);
  EXPECT_FALSE(tf->Plan(kept, &cfg).changed);
}

TEST_P(Roles, DataSource) {
  Instance r{kRole, {}, ""};
  json cfg = ReaderConfig();
  ASSERT_FALSE(tfharness::HasError(tf->Apply(r, &cfg)));
  auto [state, d] = tf->ReadData(kRole, json{{"name", "reader"}});
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(state, "id"), "reader");
  json fk = Terraform::Attr(state, "ferrisk");
  ASSERT_EQ(fk.size(), 1u) << fk.dump();
  EXPECT_EQ(fk[0]["cluster"], json({"monitor"}));
  EXPECT_EQ(fk[0]["indices"][0]["field_security"][0]["except"], json::array());
  EXPECT_EQ(Terraform::Attr(state, "pravine").size(), 2u);
  EXPECT_EQ(json::parse(Terraform::Attr(state, "metadata").get<std::string>()), (json{{"team", "a"}}));

  // A role without metadata shows Pravine's empty object.
  fake.PutObject(fakepravine::kRole, "", "bare",
                 json::parse(R"({"name":"bare","metadata":{},"ferrisk":{"cluster":[],"indices":[],"run_as":[]},
                   "pravine":[]})"));
  auto [bare, bd] = tf->ReadData(kRole, json{{"name", "bare"}});
  ASSERT_FALSE(tfharness::HasError(bd)) << tfharness::Text(bd);
  EXPECT_EQ(Terraform::Attr(bare, "metadata"), "{}");

  auto [none, nd] = tf->ReadData(kRole, json{{"name", "nobody"}});
  EXPECT_FALSE(tfharness::HasError(nd)) << tfharness::Text(nd);
  EXPECT_EQ(Terraform::Attr(none, "id"), nullptr);

  fake.AddFault({"GET", "/api/security/role/reader", 1, {}, 500, ""});
  auto [failed, fd] = tf->ReadData(kRole, json{{"name", "reader"}});
  EXPECT_EQ(FirstError(fd).summary, "500 Internal Server Error");
}

// Answers that are not the role keep the state as it was: nesting beyond the readers' limit in a
// free-form member (100,000 levels once overflowed the stack, 9,999 went into state), a body that is
// neither JSON nor UTF-8 (its message must still reach Terraform), JSON null and an object without
// the role's name.
TEST_P(Roles, AnswersThatAreNotTheRoleKeepTheState) {
  Instance r{kRole, {}, ""};
  json cfg = ReaderConfig();
  ASSERT_FALSE(tfharness::HasError(tf->Apply(r, &cfg)));
  const auto before = r.state;
  const std::string deep = pravinetest::Nested(100000);
  struct Case {
    std::string name, body, says;
  };
  const std::vector<Case> cases = {
      {"metadata 100,000 deep", R"({"name":"reader","metadata":)" + deep + "}", "JSON nested deeper than 512 levels"},
      {"metadata 9,999 deep", R"({"name":"reader","metadata":)" + pravinetest::Nested(9999) + "}",
       "JSON nested deeper than 512 levels"},
      {"query 100,000 deep",
       R"({"name":"reader","ferrisk":{"indices":[{"names":["a"],"privileges":["read"],"query":)" + deep + "}]}}",
       "JSON nested deeper than 512 levels"},
      {"not JSON, not UTF-8", "\xFF\xFE<html>", "invalid JSON in Pravine's answer"},
      {"null", "null", "expected a JSON object"},
      {"no name", R"({"metadata":{}})", "the answer holds no \"name\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.AddFault({"GET", "/api/security/role/reader", 1, {}, 200, c.body});
    auto d = tf->Refresh(r);
    ASSERT_TRUE(tfharness::HasError(d));
    EXPECT_NE(tfharness::Text(d).find(c.says), std::string::npos) << tfharness::Text(d);
    // What the binary sends has reached the client as valid text.
    if (GetParam()) {
      EXPECT_TRUE(common::IsValidUtf8(tfharness::Text(d))) << tfharness::Text(d);
    }
    EXPECT_EQ(r.state, before);
  }
}

// A value validation refuses can still reach planning (a prior state written by an older release,
// a plan call made directly): planning refuses it in the configuration and copes with it in the
// prior state, nothing walking it first.
TEST_P(Roles, DeepJsonThatValidationNeverSaw) {
  const std::string deep = pravinetest::Nested(100000);
  json cfg = ReaderConfig();
  json bad = cfg;
  bad["ferrisk"][0]["indices"][0]["query"] = deep;
  const auto config = tf->ResourceConfig(kRole, bad);
  namespace pb = ::tfplugin6;
  pb::PlanResourceChange::Request req;
  req.set_type_name(kRole);
  auto dyn = [](const tfplugin::tftypes::Value& v) {
    pb::DynamicValue d;
    d.set_msgpack(tfplugin::tftypes::EncodeMsgpack(v));
    return d;
  };
  *req.mutable_prior_state() = dyn(tfplugin::tftypes::Value::Null(config.Type()));
  *req.mutable_proposed_new_state() = dyn(config);
  *req.mutable_config() = dyn(config);
  pb::PlanResourceChange::Response resp;
  ASSERT_TRUE(tf->server().PlanResourceChange(common::Context::Background(), req, &resp).ok());
  auto diags = tfharness::DiagsFromProto(resp.diagnostics());
  EXPECT_EQ(FirstError(diags).summary,
            R"("ferrisk.indices.query" contains an invalid JSON: JSON nested deeper than 512 levels)");

  // In the prior state: the plan goes through and plans the configured query, and the removal of
  // the metadata the configuration no longer writes.
  bad["id"] = "reader";
  bad["metadata"] = pravinetest::Nested(9999);
  Instance r{kRole, tf->ResourceConfig(kRole, bad), ""};
  cfg.erase("metadata");
  auto plan = tf->Plan(r, &cfg);
  EXPECT_FALSE(tfharness::HasError(plan.diags)) << tfharness::Text(plan.diags);
  EXPECT_TRUE(plan.changed);
}

INSTANTIATE_TEST_SUITE_P(Pravine, Roles, ::testing::Bool(), pravinetest::ProviderWithFake::Mode);

}  // namespace
