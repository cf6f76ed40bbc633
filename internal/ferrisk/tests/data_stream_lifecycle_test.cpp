// The data stream lifecycle resource end to end.
#include "internal/ferrisk/tests/fixture.h"

namespace ferrisk_provider {
namespace {

constexpr const char* kType = "orvalis_ferrisk_data_stream_lifecycle";

class DataStreamLifecycle : public ProviderCase {
 protected:
  DataStreamLifecycle() : ProviderCase({kType}) {}

  void SetUp() override {
    ProviderCase::SetUp();
    if (IsSkipped()) return;
    fake.PutObject("index_template", "logs", json::parse(R"({"index_patterns":["logs-*"],"composed_of":[],
                                                           "data_stream":{"hidden":false,"allow_custom_routing":false}})"));
    for (const char* ds : {"logs-a", "logs-b"}) {
      auto st = fake.Object("data_stream", ds);
      ASSERT_FALSE(st);
    }
    Stream("logs-a");
    Stream("logs-b");
  }

  void Stream(const std::string& name) {
    fake.PutObject("data_stream", name,
                   {{"name", name}, {"template", "logs"}, {"indices", json::array()}, {"generation", 1}});
  }
  json Lifecycle(const std::string& name) { return fake.Object("data_stream", name)->value("lifecycle", json()); }
};

TEST_P(DataStreamLifecycle, Lifecycle) {
  Instance r{kType, {}, ""};
  json cfg = {{"name", "logs-a"}, {"data_retention", "7d"}};
  ApplyClean(r, cfg);
  EXPECT_EQ(Terraform::Attr(r.state, "id"), "cluster-1/logs-a");
  EXPECT_EQ(Terraform::Attr(r.state, "enabled"), true);
  EXPECT_EQ(Terraform::Attr(r.state, "expand_wildcards"), "open");
  auto put = fake.Last("PUT", "/_data_stream/logs-a/_lifecycle");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->body, R"({"data_retention":"7d","enabled":true})");
  EXPECT_EQ(put->Param("expand_wildcards"), "open");

  // A false is sent, so that it takes effect.
  cfg["enabled"] = false;
  cfg["downsampling"] = json::array({{{"after", "1d"}, {"fixed_interval", "1h"}}});
  ApplyClean(r, cfg);
  EXPECT_EQ(fake.Last("PUT", "/_data_stream/logs-a/_lifecycle")->body,
            R"({"data_retention":"7d","enabled":false,"downsampling":[{"after":"1d","fixed_interval":"1h"}]})");
  EXPECT_EQ(Lifecycle("logs-a")["enabled"], false);

  // Retention changed on the server: the state takes the server's text.
  fake.WithStore([](fakeferrisk::Store& s) {
    (*s.Find("data_stream", "logs-a"))["lifecycle"]["data_retention"] = "30d";
    return 0;
  });
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(r)));
  EXPECT_EQ(Terraform::Attr(r.state, "data_retention"), "30d");
  EXPECT_TRUE(tf->Plan(r, &cfg).changed);
  ApplyClean(r, cfg);

  // Turned on, then its retention dropped, on the server: each reads back as the server holds it.
  const struct {
    const char* what;
    const char* lifecycle;
    const char* attribute;
    json read;
  } drifts[] = {
      {"turned on", R"({"enabled":true,"data_retention":"7d"})", "enabled", true},
      {"retention dropped", R"({"enabled":false})", "data_retention", nullptr},
  };
  for (const auto& c : drifts) {
    SCOPED_TRACE(c.what);
    fake.WithStore([&](fakeferrisk::Store& s) {
      (*s.Find("data_stream", "logs-a"))["lifecycle"] = json::parse(c.lifecycle);
      return 0;
    });
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(r)));
    EXPECT_EQ(Terraform::Attr(r.state, c.attribute), c.read);
    EXPECT_TRUE(tf->Plan(r, &cfg).changed);
    ApplyClean(r, cfg);
    EXPECT_EQ(Lifecycle("logs-a")["enabled"], false);
    EXPECT_EQ(Lifecycle("logs-a")["data_retention"], "7d");
  }

  // Import of the existing lifecycle: name, flag and wildcard kinds are filled; the matching
  // configuration plans nothing.
  Instance imported;
  auto d = tf->Import(kType, "cluster-1/logs-a", &imported);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(imported.state, "name"), "logs-a");
  EXPECT_EQ(Terraform::Attr(imported.state, "enabled"), false);
  auto ip = tf->Plan(imported, &cfg);
  EXPECT_FALSE(ip.changed) << imported.state.DebugString() << "\n" << ip.planned.DebugString();
  for (const char* bad : {"cluster-1", "logs-a"}) {
    Instance x;
    EXPECT_EQ(FirstError(tf->Import(kType, bad, &x)).summary, "Wrong resource ID.") << bad;
  }

  // Another name replaces: the old data stream loses the lifecycle.
  cfg["name"] = "logs-b";
  tfharness::PlanResult plan;
  ApplyClean(r, cfg, &plan);
  EXPECT_FALSE(plan.requires_replace.empty());
  EXPECT_TRUE(Lifecycle("logs-a").is_null());
  EXPECT_FALSE(Lifecycle("logs-b").is_null());

  // Removed on the server: the resource leaves the state.
  fake.WithStore([](fakeferrisk::Store& s) {
    (*s.Find("data_stream", "logs-b")).erase("lifecycle");
    return 0;
  });
  d = tf->Refresh(r);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(r.state.IsNull());
}

// The server writes a retention back in its own form: one that means the configured length of time
// keeps the configured text (a newer-style apply must give back what was planned); another one is drift.
TEST_P(DataStreamLifecycle, RetentionInTheServersForm) {
  const struct {
    const char* configured;
    const char* answered;
  } cases[] = {{"30D", "30d"}, {"0", "0ms"}, {"12H", "12h"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.configured);
    Instance r{kType, {}, ""};
    json cfg = {{"name", "logs-a"}, {"data_retention", c.configured}};
    ApplyClean(r, cfg);
    EXPECT_EQ(Lifecycle("logs-a")["data_retention"], c.answered);
    EXPECT_EQ(Terraform::Attr(r.state, "data_retention"), c.configured);
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(r)));
    EXPECT_EQ(Terraform::Attr(r.state, "data_retention"), c.configured);

    fake.WithStore([](fakeferrisk::Store& s) {
      (*s.Find("data_stream", "logs-a"))["lifecycle"]["data_retention"] = "1d";
      return 0;
    });
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(r)));
    EXPECT_EQ(Terraform::Attr(r.state, "data_retention"), "1d");
    EXPECT_TRUE(tf->Plan(r, &cfg).changed);
    ApplyClean(r, cfg);
    ASSERT_FALSE(tfharness::HasError(tf->Apply(r, nullptr)));
  }
}

TEST_P(DataStreamLifecycle, PatternsAndBadInput) {
  // A pattern sets every matching data stream; destroy removes them all.
  Instance r{kType, {}, ""};
  json cfg = {{"name", "logs-*"}, {"data_retention", "1d"}, {"expand_wildcards", "all"}};
  ApplyClean(r, cfg);
  EXPECT_EQ(Lifecycle("logs-a")["data_retention"], "1d");
  EXPECT_EQ(Lifecycle("logs-b")["data_retention"], "1d");
  // One stream changed on the server: its retention is the one that differs.
  fake.WithStore([](fakeferrisk::Store& s) {
    (*s.Find("data_stream", "logs-b"))["lifecycle"]["data_retention"] = "2d";
    return 0;
  });
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(r)));
  EXPECT_EQ(Terraform::Attr(r.state, "data_retention"), "2d");
  // Answers without the list say nothing about the lifecycle: an error, and the state stays (an empty
  // list is the one that says it is gone).
  const auto before = r.state;
  const std::vector<std::pair<std::string, std::string>> answers = {
      {"null", "The answer holds no object: it is JSON null."},
      {"{}", "The answer holds no 'data_streams'."},
      {R"({"data_streams":null})", "The answer holds no 'data_streams'."},
      {R"({"data_streams":[{"lifecycle":{"enabled":true,"data_retention":"1d"}}]})",
       "The answer holds no 'data_streams[0].name'."},
  };
  for (const auto& [body, detail] : answers) {
    fake.FailNext("GET", "/_data_stream/logs-*/_lifecycle", 200, body);
    auto e = FirstError(tf->Refresh(r));
    EXPECT_EQ(e.summary, "Unable to get requested DataStreamLifecycle: logs-*") << body;
    EXPECT_EQ(e.detail, detail) << body;
    EXPECT_EQ(r.state, before) << body;
  }
  ASSERT_FALSE(tfharness::HasError(tf->Apply(r, nullptr)));
  EXPECT_TRUE(Lifecycle("logs-a").is_null());
  EXPECT_TRUE(Lifecycle("logs-b").is_null());

  // No data stream of that name: the server's 404 as the summary of the write.
  Instance missing{kType, {}, ""};
  json mcfg = {{"name", "nope"}};
  auto e = FirstError(tf->Apply(missing, &mcfg));
  EXPECT_EQ(e.summary, "Unable to create DataStreamLifecycle: nope");
  EXPECT_EQ(e.detail.rfind("Failed with: ", 0), 0u);

  json eleven = json::array();
  for (int i = 0; i < 11; ++i) eleven.push_back({{"after", std::to_string(i + 1) + "d"}, {"fixed_interval", "1h"}});
  const std::vector<std::pair<json, std::string>> cases = {
      {{{"name", "logs-a"}, {"downsampling", eleven}}, "list must contain at most 10 elements"},
      {{{"name", "logs-a"}, {"expand_wildcards", "closed,hidden"}}, "value must be one of"},
  };
  for (const auto& [c, message] : cases) {
    Instance fresh{kType, {}, ""};
    auto d = tf->Plan(fresh, &c).diags;
    EXPECT_NE(tfharness::Text(d).find(message), std::string::npos) << c.dump() << ": " << tfharness::Text(d);
  }
  json ten = eleven;
  ten.erase(ten.end() - 1);
  Instance ok{kType, {}, ""};
  json tcfg = {{"name", "logs-a"}, {"downsampling", ten}};
  ApplyClean(ok, tcfg);
}

INSTANTIATE_TEST_SUITE_P(Ferrisk, DataStreamLifecycle, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Binary" : "InProcess"; });

}  // namespace
}  // namespace ferrisk_provider
