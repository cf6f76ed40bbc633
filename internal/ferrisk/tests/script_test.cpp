// The stored script resource end to end.
#include "internal/ferrisk/tests/older_fixture.h"

namespace ferrisk_older {
namespace {

constexpr const char* kType = "orvalis_ferrisk_script";

class Script : public OlderCluster {
 protected:
  Script() : OlderCluster(kType) {}
};

TEST_P(Script, DotSegmentIdsStayNames) {
  // Behind anything that removes dot segments, an id of "." or ".." sent as it is would address
  // another path ("/_scripts/../score" is "/score", an index). Escaped, it names the script.
  fake.NormalizePaths(true);
  for (const std::string id : {".", ".."}) {
    SCOPED_TRACE(id);
    const std::string escaped = id == "." ? "%2E" : "%2E%2E";
    fake.ClearRequests();
    Instance s{kType, {}, ""};
    json cfg = {{"script_id", id}, {"lang", "lullscript"}, {"source", "1"}, {"context", "score"}};
    auto d = tf->Apply(s, &cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    auto put = fake.Last("PUT", "*");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->raw_path, "/_scripts/" + escaped + "/score");
    auto stored = fake.Object("script", id);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["context"], "score");
    EXPECT_TRUE(fake.Names(fakeferrisk::kIndex).empty());

    ASSERT_FALSE(tfharness::HasError(tf->Refresh(s)));
    EXPECT_FALSE(tf->Plan(s, &cfg).changed);
    d = tf->Apply(s, nullptr);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_EQ(fake.Last("DELETE", "*")->raw_path, "/_scripts/" + escaped);
    EXPECT_FALSE(fake.Object("script", id));
  }
}

TEST_P(Script, Lifecycle) {
  Instance s{kType, {}, ""};
  json cfg = {{"script_id", "s1"}, {"lang", "lullscript"}, {"source", "doc['a'].value * 2"}};

  // Create: without params the body still carries "params": null.
  auto d = tf->Apply(s, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(s.state, "id"), "cluster-1/s1");
  auto put = fake.Last("PUT", "/_scripts/s1");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->JsonBody(),
            json::parse(R"({"script":{"lang":"lullscript","source":"doc['a'].value * 2","params":null}})"));
  EXPECT_FALSE(put->Param("context"));

  ASSERT_FALSE(tfharness::HasError(tf->Refresh(s)));
  EXPECT_FALSE(tf->Plan(s, &cfg).changed);

  // Params and a context are applied in place; the context goes into the path and the query.
  cfg["params"] = R"({"factor": 2, "names": ["x", "y"]})";
  cfg["context"] = "score";
  fake.ClearRequests();
  tfharness::PlanResult plan;
  d = tf->Apply(s, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(plan.requires_replace.empty());
  EXPECT_EQ(fake.Count("DELETE", "/_scripts/s1"), 0u);
  put = fake.Last("PUT", "/_scripts/s1/score");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->Param("context"), "score");
  EXPECT_EQ(put->JsonBody()["script"]["params"], json::parse(R"({"factor": 2, "names": ["x", "y"]})"));

  // Params differing only in layout and key order are no change.
  json same = cfg;
  same["params"] = "{\n  \"names\": [\"x\",\"y\"],\n  \"factor\": 2\n}";
  EXPECT_FALSE(tf->Plan(s, &same).changed);

  // The engine keeps no params, and a refresh keeps the state's; an answer that holds some is taken,
  // and the plan puts the configured ones back.
  struct Answered {
    const char* name;
    json params;     // what the server answers
    json refreshed;  // the state's params after a refresh
  };
  const std::vector<Answered> answers = {
      {"none", nullptr, cfg["params"]},
      {"other params", {{"factor", 3}, {"names", {"x", "y"}}}, R"({"factor":3,"names":["x","y"]})"},
  };
  for (const auto& a : answers) {
    SCOPED_TRACE(a.name);
    EXPECT_FALSE(fake.Object("script", "s1")->contains("params"));
    if (!a.params.is_null()) {
      fake.WithStore([&](fakeferrisk::Store& st) {
        (*st.Find("script", "s1"))["params"] = a.params;
        return true;
      });
    }
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(s)));
    EXPECT_EQ(Terraform::Attr(s.state, "params"), a.refreshed);
    EXPECT_EQ(Terraform::Attr(s.state, "context"), "score");
    EXPECT_EQ(tf->Plan(s, &cfg).changed, !a.params.is_null());
    d = tf->Apply(s, &cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_EQ(Terraform::Attr(s.state, "params"), cfg["params"]);
    EXPECT_FALSE(tf->Plan(s, &cfg).changed);
  }

  // A new script id replaces the script.
  cfg["script_id"] = "s2";
  fake.ClearRequests();
  d = tf->Apply(s, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(plan.requires_replace.empty());
  EXPECT_EQ(fake.Count("DELETE", "/_scripts/s1"), 1u);
  EXPECT_EQ(Terraform::Attr(s.state, "id"), "cluster-1/s2");

  // Import fills what the server returns: neither params nor the context.
  Instance imported;
  d = tf->Import(kType, "cluster-1/s2", &imported);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(imported.state, "script_id"), "s2");
  EXPECT_EQ(Terraform::Attr(imported.state, "lang"), "lullscript");
  EXPECT_EQ(Terraform::Attr(imported.state, "source"), "doc['a'].value * 2");
  EXPECT_TRUE(Terraform::Attr(imported.state, "params").is_null());
  EXPECT_TRUE(Terraform::Attr(imported.state, "context").is_null());

  // Deleted outside Terraform: dropped on refresh with a warning, no error.
  fake.WithStore([](fakeferrisk::Store& st) { return st.Erase("script", "s2"); });
  d = tf->Refresh(s);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(s.state.IsNull());
  if (InProcess()) {
    EXPECT_TRUE(Warned("Script \"s2\" not found, removing from state"));
  }
}

TEST_P(Script, ErrorsAndValidation) {
  // Server refusals arrive as the action's summary and the body.
  Instance s{kType, {}, ""};
  json cfg = {{"script_id", "t1"}, {"lang", "mustache"}, {"source", R"({"query":{"match_all":{}}})"}};
  fake.FailNext("PUT", "/_scripts/t1", 500, R"({"error":"boom"})");
  auto e = FirstError(tf->Apply(s, &cfg));
  EXPECT_EQ(e.summary, "Unable to put stored script");
  EXPECT_EQ(e.detail, R"(Failed with: {"error":"boom"})");

  ASSERT_FALSE(tfharness::HasError(tf->Apply(s, &cfg)));
  fake.FailNext("GET", "/_scripts/t1", 400, "unavailable");
  e = FirstError(tf->Refresh(s));
  EXPECT_EQ(e.summary, "Unable to get stored script: t1");
  EXPECT_EQ(e.detail, "Failed with: unavailable");

  // Gone before the destroy: the server's 404 is the end the destroy asked for.
  fake.WithStore([](fakeferrisk::Store& st) { return st.Erase("script", "t1"); });
  auto gone = tf->Apply(s, nullptr);
  EXPECT_FALSE(tfharness::HasError(gone)) << tfharness::Text(gone);
  EXPECT_TRUE(s.state.IsNull());

  // Configuration checks: nothing reaches the server.
  struct Case {
    json cfg;
    std::string message;  // prefix of the first error's summary or detail
  };
  const std::vector<Case> cases = {
      {{{"script_id", "v"}, {"lang", "Lullscript"}, {"source", "1"}},
       R"(expected lang to be one of ["lullscript" "expression" "mustache" "java"], got Lullscript)"},
      {{{"script_id", "v"}, {"lang", "lullscript"}, {"source", "1"}, {"params", "{not json"}},
       R"("params" contains an invalid JSON: )"},
  };
  fake.ClearRequests();
  for (const auto& c : cases) {
    Instance fresh{kType, {}, ""};
    auto d = tf->Plan(fresh, &c.cfg).diags;
    auto err = FirstError(d);
    EXPECT_TRUE(err.summary.rfind(c.message, 0) == 0 || err.detail.rfind(c.message, 0) == 0)
        << c.cfg.dump() << ": " << tfharness::Text(d);
  }
  // Valid JSON that is no object fails at apply, before the put.
  Instance arr{kType, {}, ""};
  json list = {{"script_id", "v"}, {"lang", "lullscript"}, {"source", "1"}, {"params", "[1, 2]"}};
  EXPECT_TRUE(tfharness::HasError(tf->Apply(arr, &list)));
  EXPECT_EQ(fake.Count("PUT", "/_scripts/v"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ferrisk, Script, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Binary" : "InProcess"; });

}  // namespace
}  // namespace ferrisk_older
