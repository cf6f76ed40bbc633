// The snapshot lifecycle policy resource end to end.
#include "internal/ferrisk/cluster/slm.h"
#include "internal/ferrisk/tests/older_fixture.h"

namespace ferrisk_older {
namespace {

constexpr const char* kType = "orvalis_ferrisk_snapshot_lifecycle";

class Slm : public OlderCluster {
 protected:
  Slm() : OlderCluster(kType) {}
  void SetUp() override {
    OlderCluster::SetUp();
    fake.PutObject("snapshot_repository", "repo", {{"type", "fs"}, {"settings", {{"location", "/mnt/r"}}}});
  }
};

TEST_P(Slm, BodyScheduleRetentionAndConfig) {
  Instance s{kType, {}, ""};
  json cfg = {{"name", "nightly"}, {"schedule", "0 30 1 * * ?"}, {"repository", "repo"}};

  // Defaults only: retention is an empty object; false booleans go out except partial.
  auto d = tf->Apply(s, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  auto put = fake.Last("PUT", "/_slm/policy/nightly");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->JsonBody(), json::parse(R"({"config":{"expand_wildcards":"open,hidden","ignore_unavailable":false,
      "include_global_state":true},"name":"<snap-{now/d}>","repository":"repo","retention":{},"schedule":"0 30 1 * * ?"})"));
  EXPECT_EQ(Terraform::Attr(s.state, "id"), "cluster-1/nightly");
  EXPECT_FALSE(tf->Plan(s, &cfg).changed);

  // Everything set; a false partial stays out.
  cfg.update({{"snapshot_name", "<nightly-{now/d}>"},
              {"expand_wildcards", "open, hidden"},
              {"ignore_unavailable", true},
              {"include_global_state", false},
              {"indices", {"logs-*", "metrics"}},
              {"feature_states", {"geoip"}},
              {"metadata", R"({"taken_by": "tf", "n": 2})"},
              {"partial", true},
              {"expire_after", "30d"},
              {"min_count", 5}});
  tfharness::PlanResult plan;
  d = tf->Apply(s, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(plan.requires_replace.empty());
  EXPECT_EQ(fake.Last("PUT", "/_slm/policy/nightly")->JsonBody(),
            json::parse(R"({"config":{"expand_wildcards":"open, hidden",
      "ignore_unavailable":true,"include_global_state":false,"indices":["logs-*","metrics"],"feature_states":["geoip"],
      "metadata":{"n":2,"taken_by":"tf"},"partial":true},"name":"<nightly-{now/d}>","repository":"repo",
      "retention":{"expire_after":"30d","min_count":5},"schedule":"0 30 1 * * ?"})"));
  EXPECT_EQ(Terraform::Attr(s.state, "metadata"), R"({"n":2,"taken_by":"tf"})");
  // The same metadata with other spacing and key order is no change.
  json same = cfg;
  same["metadata"] = "{\n  \"n\": 2,\n  \"taken_by\": \"tf\"\n}";
  EXPECT_FALSE(tf->Plan(s, &same).changed);

  // An empty snapshot name is no name: the default goes out and no change is planned after.
  cfg["snapshot_name"] = "";
  d = tf->Apply(s, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(fake.Last("PUT", "/_slm/policy/nightly")->JsonBody()["name"], "<snap-{now/d}>");
  EXPECT_FALSE(tf->Plan(s, &cfg).changed);

  // A new name replaces the policy.
  cfg["name"] = "weekly";
  fake.ClearRequests();
  d = tf->Apply(s, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(plan.requires_replace.empty());
  EXPECT_EQ(fake.Count("DELETE", "/_slm/policy/nightly"), 1u);

  // Import, then the matching configuration plans nothing.
  Instance imported;
  d = tf->Import(kType, "cluster-1/weekly", &imported);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  auto p = tf->Plan(imported, &cfg);
  EXPECT_FALSE(p.changed) << tfharness::Text(p.diags);

  // Changed on the server, then deleted there.
  fake.WithStore([](fakeferrisk::Store& st) {
    (*st.Find("slm_policy", "weekly"))["schedule"] = "0 0 0 * * ?";
    return true;
  });
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(s)));
  EXPECT_EQ(Terraform::Attr(s.state, "schedule"), "0 0 0 * * ?");
  EXPECT_TRUE(tf->Plan(s, &cfg).changed);
  fake.DeleteObject("slm_policy", "weekly");
  d = tf->Refresh(s);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(s.state.IsNull());
  if (InProcess()) {
    EXPECT_TRUE(Warned("SLM policy \"weekly\" not found, removing from state"));
  }
}

TEST_P(Slm, AnswersWithoutConfigAndIndicesAsText) {
  Instance s{kType, {}, ""};
  json cfg = {
      {"name", "p"}, {"schedule", "@daily"}, {"repository", "repo"}, {"indices", {"a"}}, {"feature_states", {"f"}}};
  ASSERT_FALSE(tfharness::HasError(tf->Apply(s, &cfg)));
  // Indices answered as one comma-separated text.
  fake.WithStore([](fakeferrisk::Store& st) {
    (*st.Find("slm_policy", "p"))["config"]["indices"] = "a,b";
    return true;
  });
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(s)));
  EXPECT_EQ(Terraform::Attr(s.state, "indices"), json({"a", "b"}));
  // No config in the answer: none is set there, and the configured indices and feature states plan
  // back.
  fake.WithStore([](fakeferrisk::Store& st) {
    st.Find("slm_policy", "p")->erase("config");
    return true;
  });
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(s)));
  EXPECT_EQ(Terraform::Attr(s.state, "indices"), json::array());
  EXPECT_EQ(Terraform::Attr(s.state, "feature_states"), json::array());
  EXPECT_TRUE(tf->Plan(s, &cfg).changed);

  // A 200 answer without the policy, and error statuses.
  fake.AddRoute({"GET", "/_slm/policy/{policy_id}", {}, [](fakeferrisk::Call&) {
                   return fakeferrisk::Reply::Of(200, json::object());
                 }});
  auto e = FirstError(tf->Refresh(s));
  EXPECT_EQ(e.summary, "Unable to find the SLM policy in the response");
  EXPECT_EQ(e.detail, "Unable to find \"p\" policy in the FK API response.");
  fake.FailNext("PUT", "/_slm/policy/p", 400, "bad");
  cfg["schedule"] = "@hourly";
  e = FirstError(tf->Apply(s, &cfg));
  EXPECT_EQ(e.summary, "Unable to create or update the SLM");
  EXPECT_EQ(e.detail, "Failed with: bad");
}

// The server writes the retention's time in its own form: the configured text stays while it means
// the answered one; another time is drift.
TEST_P(Slm, RetentionTimeInTheServersForm) {
  Instance s{kType, {}, ""};
  json cfg = {{"name", "monthly"}, {"schedule", "0 30 1 * * ?"}, {"repository", "repo"}, {"expire_after", "30D"}};
  ApplyClean(s, cfg);
  EXPECT_EQ((*fake.Object("slm_policy", "monthly"))["retention"]["expire_after"], "30d");
  EXPECT_EQ(Terraform::Attr(s.state, "expire_after"), "30D");
  // Imported, the state holds the server's form: the configured one plans nothing.
  Instance imported;
  ASSERT_FALSE(tfharness::HasError(tf->Import(kType, "cluster-1/monthly", &imported)));
  EXPECT_EQ(Terraform::Attr(imported.state, "expire_after"), "30d");
  EXPECT_FALSE(tf->Plan(imported, &cfg).changed);

  fake.WithStore([](fakeferrisk::Store& st) {
    (*st.Find("slm_policy", "monthly"))["retention"]["expire_after"] = "7d";
    return 0;
  });
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(s)));
  EXPECT_EQ(Terraform::Attr(s.state, "expire_after"), "7d");
  EXPECT_TRUE(tf->Plan(s, &cfg).changed);
  ApplyClean(s, cfg);
}

// A member the server's answer lacks is unset there: the state holds it unset (null, or the
// attribute's default, which the server then applies) and the next plan puts it back.
TEST_P(Slm, RemovedOnTheServer) {
  struct Case {
    std::vector<std::string> path;  // removed from the stored policy
    std::string attribute;
    json read;  // the attribute's state after the refresh
  };
  // clang-format off
  const std::vector<Case> cases = {
      {{"retention", "expire_after"}, "expire_after", nullptr},
      {{"retention", "max_count"}, "max_count", nullptr},
      {{"retention", "min_count"}, "min_count", nullptr},
      {{"retention"}, "expire_after", nullptr},
      {{"config", "expand_wildcards"}, "expand_wildcards", "open,hidden"},
      {{"config", "ignore_unavailable"}, "ignore_unavailable", false},
      {{"config", "include_global_state"}, "include_global_state", true},
      {{"config", "partial"}, "partial", false},
      {{"config", "metadata"}, "metadata", nullptr},
      {{"config", "indices"}, "indices", json::array()},
      {{"config", "feature_states"}, "feature_states", json::array()},
      {{"config"}, "include_global_state", true},
  };
  // clang-format on
  const json cfg = {{"name", "gone"},
                    {"schedule", "@daily"},
                    {"repository", "repo"},
                    {"expand_wildcards", "all"},
                    {"ignore_unavailable", true},
                    {"include_global_state", false},
                    {"partial", true},
                    {"metadata", R"({"by":"tf"})"},
                    {"indices", {"logs-*"}},
                    {"feature_states", {"geoip"}},
                    {"expire_after", "30d"},
                    {"max_count", 50},
                    {"min_count", 5}};
  Instance s{kType, {}, ""};
  ApplyClean(s, cfg);
  const json applied = *fake.Object("slm_policy", "gone");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.back());
    fake.WithStore([&](fakeferrisk::Store& st) {
      json* at = st.Find("slm_policy", "gone");
      for (size_t i = 0; i + 1 < c.path.size(); ++i) at = &(*at)[c.path[i]];
      at->erase(c.path.back());
      return 0;
    });
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(s)));
    EXPECT_EQ(Terraform::Attr(s.state, c.attribute), c.read);
    EXPECT_TRUE(tf->Plan(s, &cfg).changed);
    ApplyClean(s, cfg);
    json stored = *fake.Object("slm_policy", "gone");
    stored.erase("_version");
    json want = applied;
    want.erase("_version");
    EXPECT_EQ(stored, want);
  }
}

// Only a user sets indices, feature states and metadata: one the configuration stops writing plans
// its removal, and the put, which replaces the policy, leaves it off the server.
TEST_P(Slm, RemovedFromTheConfiguration) {
  const json full = {{"name", "dropped"},     {"schedule", "@daily"},
                     {"repository", "repo"},  {"metadata", R"({"by":"tf"})"},
                     {"indices", {"logs-*"}}, {"feature_states", {"geoip"}}};
  for (const char* attribute : {"indices", "feature_states", "metadata"}) {
    SCOPED_TRACE(attribute);
    Instance s{kType, {}, ""};
    ApplyClean(s, full);
    ASSERT_TRUE((*fake.Object("slm_policy", "dropped"))["config"].contains(attribute));
    json cfg = full;
    cfg.erase(attribute);
    EXPECT_TRUE(tf->Plan(s, &cfg).changed);
    ApplyClean(s, cfg);
    const json config = (*fake.Object("slm_policy", "dropped"))["config"];
    EXPECT_FALSE(config.contains(attribute)) << config.dump();
    for (const char* kept : {"indices", "feature_states", "metadata"}) {
      if (std::string(kept) != attribute) {
        EXPECT_TRUE(config.contains(kept)) << kept;
      }
    }
    ASSERT_FALSE(tfharness::HasError(tf->Apply(s, nullptr)));
  }
  // An empty metadata object written on purpose goes out as one and settles.
  Instance s{kType, {}, ""};
  json cfg = full;
  cfg["metadata"] = "{}";
  ApplyClean(s, cfg);
  EXPECT_EQ((*fake.Object("slm_policy", "dropped"))["config"]["metadata"], json::object());
}

TEST_P(Slm, ConfigurationChecks) {
  struct Case {
    json extra;
    std::string summary, detail;  // of the first error
  };
  // clang-format off
  const std::vector<Case> cases = {
      {{{"expand_wildcards", "open,all,bogus"}}, "Invalid value was provided.", "\"bogus\" is not valid value for this field."},
      {{{"expand_wildcards", "open, bogus"}}, "Invalid value was provided.", "\" bogus\" is not valid value for this field."},
      {{{"expand_wildcards", ""}}, "Invalid value was provided.", "\"\" is not valid value for this field."},
      {{{"max_count", 0}}, "expected max_count to be at least (1), got 0", ""},
      {{{"min_count", 0}}, "expected min_count to be at least (1), got 0", ""},
  };
  // clang-format on
  for (const auto& c : cases) {
    Instance s{kType, {}, ""};
    json cfg = {{"name", "v"}, {"schedule", "@daily"}, {"repository", "repo"}};
    cfg.update(c.extra);
    auto e = FirstError(tf->Plan(s, &cfg).diags);
    EXPECT_EQ(e.summary, c.summary) << c.extra.dump();
    EXPECT_EQ(e.detail, c.detail) << c.extra.dump();
  }
  // Metadata that is JSON but no object fails at apply, before the put.
  Instance s{kType, {}, ""};
  json cfg = {{"name", "v"}, {"schedule", "@daily"}, {"repository", "repo"}, {"metadata", "[1, 2]"}};
  auto e = FirstError(tf->Apply(s, &cfg));
  EXPECT_EQ(e.summary, "cannot decode a JSON array into an object");
  EXPECT_EQ(fake.Count("PUT", "/_slm/policy/v"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ferrisk, Slm, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Binary" : "InProcess"; });

}  // namespace
}  // namespace ferrisk_older
