// The component and index template resources and the index template data source end to end.
#include "internal/ferrisk/tests/fixture.h"

namespace ferrisk_provider {
namespace {

constexpr const char* kIndexTemplate = "orvalis_ferrisk_index_template";
constexpr const char* kComponent = "orvalis_ferrisk_component_template";

class Templates : public ProviderCase {
 protected:
  Templates() : ProviderCase({kIndexTemplate, kComponent}, {kIndexTemplate}) {}
};

json TemplateConfig() {
  return {{"name", "logs"},
          {"index_patterns", {"logs-*"}},
          {"data_stream", json::array({json::object()})},
          {"metadata", R"({"owner": "team", "n": 1})"},
          {"template",
           json::array({{{"settings", R"({"number_of_shards": 1, "index": {"codec": "best_compression"}})"},
                         {"mappings", R"({"properties": {"msg": {"type": "text"}}})"},
                         {"lifecycle", json::array({{{"data_retention", "7d"}}})},
                         {"alias", json::array({{{"name", "all-logs"}, {"routing", "r1"}},
                                                {{"name", "filtered"}, {"filter", R"({"term": {"a": 1}})"}}})}}})}};
}

TEST_P(Templates, IndexTemplateLifecycle) {
  Instance t{kIndexTemplate, {}, ""};
  json cfg = TemplateConfig();
  ApplyClean(t, cfg);
  EXPECT_EQ(Terraform::Attr(t.state, "id"), "cluster-1/logs");
  auto put = fake.Last("PUT", "/_index_template/logs");
  ASSERT_TRUE(put);
  json body = put->JsonBody();
  EXPECT_EQ(body["composed_of"], json::array());
  // An empty data_stream block: hidden false, no allow_custom_routing.
  EXPECT_EQ(body["data_stream"], json({{"hidden", false}}));
  EXPECT_FALSE(body.contains("priority"));
  EXPECT_FALSE(body.contains("version"));
  EXPECT_EQ(body["template"]["lifecycle"], json({{"data_retention", "7d"}}));
  EXPECT_EQ(body["template"]["aliases"]["all-logs"], json({{"routing", "r1"}}));

  // Stored settings are nested strings and the alias routing is split: no change after a refresh.
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(t)));
  EXPECT_FALSE(tf->Plan(t, &cfg).changed);
  // JSON written differently means the same.
  json same = cfg;
  same["metadata"] = R"({"n":1,"owner":"team"})";
  same["template"][0]["settings"] = R"({"index.number_of_shards": "1", "index.codec": "best_compression"})";
  EXPECT_FALSE(tf->Plan(t, &same).changed);

  // In place: priority, custom routing on, then off again (sent as false).
  cfg["priority"] = 10;
  cfg["data_stream"] = json::array({{{"allow_custom_routing", true}}});
  tfharness::PlanResult plan;
  ApplyClean(t, cfg, &plan);
  EXPECT_TRUE(plan.requires_replace.empty());
  EXPECT_EQ(fake.Last("PUT", "/_index_template/logs")->JsonBody()["data_stream"],
            json({{"hidden", false}, {"allow_custom_routing", true}}));
  cfg["data_stream"] = json::array({{{"allow_custom_routing", false}}});
  ApplyClean(t, cfg);
  EXPECT_EQ(fake.Last("PUT", "/_index_template/logs")->JsonBody()["data_stream"],
            json({{"hidden", false}, {"allow_custom_routing", false}}));
  cfg["priority"] = 11;
  ApplyClean(t, cfg);
  EXPECT_FALSE(fake.Last("PUT", "/_index_template/logs")->JsonBody()["data_stream"].contains("allow_custom_routing"));

  // The data source reads the same template.
  auto [ds, dd] = tf->ReadData(kIndexTemplate, {{"name", "logs"}});
  ASSERT_FALSE(tfharness::HasError(dd)) << tfharness::Text(dd);
  EXPECT_EQ(Terraform::Attr(ds, "id"), "cluster-1/logs");
  EXPECT_EQ(Terraform::Attr(ds, "priority"), 11);
  EXPECT_EQ(Terraform::Attr(ds, "index_patterns"), json({"logs-*"}));

  // Import of the existing template, then the matching configuration plans nothing.
  Instance imported;
  auto d = tf->Import(kIndexTemplate, "cluster-1/logs", &imported);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  json as_stored = cfg;
  as_stored["template"][0]["alias"] =
      json::array({{{"name", "all-logs"}, {"index_routing", "r1"}, {"search_routing", "r1"}},
                   {{"name", "filtered"}, {"filter", R"({"term": {"a": 1}})"}}});
  auto ip = tf->Plan(imported, &as_stored);
  EXPECT_FALSE(ip.changed) << imported.state.DebugString() << "\n" << ip.planned.DebugString();

  // A new name replaces the template.
  cfg["name"] = "logs2";
  cfg["index_patterns"] = {"logs2-*"};
  d = tf->Apply(t, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(plan.requires_replace.empty());
  EXPECT_FALSE(fake.Object("index_template", "logs"));

  // Deleted on the server: leaves the state with a warning; the data source finds nothing.
  fake.DeleteObject("index_template", "logs2");
  d = tf->Refresh(t);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(t.state.IsNull());
  if (InProcess()) {
    EXPECT_TRUE(Warned("Index template \"logs2\" not found, removing from state"));
  }
  auto [gone, gd] = tf->ReadData(kIndexTemplate, {{"name", "logs2"}});
  EXPECT_FALSE(tfharness::HasError(gd)) << tfharness::Text(gd);
}

// The server writes a lifecycle's retention in its own form: the configured text stays while it means
// the same length of time; another retention is drift.
TEST_P(Templates, LifecycleRetentionInTheServersForm) {
  Instance t{kIndexTemplate, {}, ""};
  json cfg = TemplateConfig();
  cfg["template"][0]["lifecycle"] = json::array({{{"data_retention", "7D"}}});
  ApplyClean(t, cfg);
  EXPECT_EQ((*fake.Object("index_template", "logs"))["template"]["lifecycle"]["data_retention"], "7d");
  EXPECT_EQ(Terraform::Attr(t.state, "template")[0]["lifecycle"][0]["data_retention"], "7D");

  fake.WithStore([](fakeferrisk::Store& s) {
    (*s.Find("index_template", "logs"))["template"]["lifecycle"]["data_retention"] = "1d";
    return 0;
  });
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(t)));
  EXPECT_EQ(Terraform::Attr(t.state, "template")[0]["lifecycle"][0]["data_retention"], "1d");
  EXPECT_TRUE(tf->Plan(t, &cfg).changed);
  ApplyClean(t, cfg);
}

// A member removed on the server reads back unset, and the next plan puts it back.
TEST_P(Templates, RemovedOnTheServer) {
  struct Case {
    bool component;      // else the index template
    std::string member;  // removed from the stored template
    std::string attribute;
    json read;  // the attribute's state after the refresh
  };
  const std::vector<Case> cases = {
      {false, "_meta", "metadata", nullptr},
      {false, "data_stream", "data_stream", json::array()},
      {false, "template", "template", json::array()},
      {true, "_meta", "metadata", nullptr},
  };
  const json icfg = TemplateConfig();
  const json ccfg = {{"name", "base"},
                     {"metadata", R"({"owner": "team"})"},
                     {"template", json::array({{{"settings", R"({"index": {"number_of_replicas": 0}})"}}})}};
  Instance it{kIndexTemplate, {}, ""}, ct{kComponent, {}, ""};
  ApplyClean(it, icfg);
  ApplyClean(ct, ccfg);
  const json applied_index = *fake.Object("index_template", "logs");
  const json applied_component = *fake.Object("component_template", "base");
  for (const auto& c : cases) {
    SCOPED_TRACE((c.component ? "component " : "index ") + c.member);
    const char* kind = c.component ? "component_template" : "index_template";
    const std::string name = c.component ? "base" : "logs";
    Instance& inst = c.component ? ct : it;
    const json& cfg = c.component ? ccfg : icfg;
    fake.WithStore([&](fakeferrisk::Store& st) { return st.Find(kind, name)->erase(c.member); });
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(inst)));
    EXPECT_EQ(Terraform::Attr(inst.state, c.attribute), c.read);
    EXPECT_TRUE(tf->Plan(inst, &cfg).changed);
    ApplyClean(inst, cfg);
    EXPECT_EQ(*fake.Object(kind, name), c.component ? applied_component : applied_index);
  }
}

// What the configuration writes reaches the server as written (a 0, an empty template block), and
// what it stops writing is gone from it; the stored template is the server's own form.
TEST_P(Templates, WrittenAndRemovedValuesReachTheServer) {
  struct Case {
    std::string name;
    const char* type;
    json before, after;  // configurations; `name` is added
    json stored;         // the server's template after `after` is applied
  };
  const json settings = json::array({{{"settings", R"({"index": {"number_of_replicas": 1}})"}}});
  const json empty_block = json::array({json::object()});
  const std::vector<Case> cases = {
      {"index template: 0 written, composition dropped",
       kIndexTemplate,
       {{"index_patterns", {"w1-*"}}, {"priority", 10}, {"version", 3}, {"composed_of", {"base"}}},
       {{"index_patterns", {"w1-*"}}, {"priority", 0}, {"version", 0}},
       {{"index_patterns", {"w1-*"}}, {"composed_of", json::array()}, {"priority", 0}, {"version", 0}}},
      {"index template: numbers dropped",
       kIndexTemplate,
       {{"index_patterns", {"w2-*"}}, {"priority", 10}, {"version", 3}},
       {{"index_patterns", {"w2-*"}}},
       {{"index_patterns", {"w2-*"}}, {"composed_of", json::array()}}},
      {"index template: an empty template block",
       kIndexTemplate,
       {{"index_patterns", {"w3-*"}}, {"priority", 3}, {"template", settings}},
       {{"index_patterns", {"w3-*"}}, {"priority", 3}, {"template", empty_block}},
       {{"index_patterns", {"w3-*"}}, {"composed_of", json::array()}, {"priority", 3}, {"template", json::object()}}},
      {"component template: 0 written, an empty template block",
       kComponent,
       {{"version", 2}, {"template", settings}},
       {{"version", 0}, {"template", empty_block}},
       {{"template", json::object()}, {"version", 0}}},
      // The engine keeps an empty `_meta` and drops an empty settings object.
      {"index template: empty objects written",
       kIndexTemplate,
       {{"index_patterns", {"w4-*"}}, {"priority", 4}, {"metadata", R"({"a": 1})"}, {"template", settings}},
       {{"index_patterns", {"w4-*"}},
        {"priority", 4},
        {"metadata", "{}"},
        {"template", json::array({{{"settings", "{}"}, {"mappings", "{}"}}})}},
       {{"index_patterns", {"w4-*"}},
        {"composed_of", json::array()},
        {"_meta", json::object()},
        {"priority", 4},
        {"template", json::object()}}},
      {"component template: empty objects written",
       kComponent,
       {{"metadata", R"({"a": 1})"}, {"template", settings}},
       {{"metadata", "{}"}, {"template", json::array({{{"settings", "{}"}}})}},
       {{"_meta", json::object()}, {"template", json::object()}}},
      // A written false flag is sent, an unset one is not (the state holds false for both).
      {"index template: alias flags written false",
       kIndexTemplate,
       {{"index_patterns", {"w5-*"}},
        {"template",
         json::array({{{"alias", json::array({{{"name", "a"}, {"is_write_index", true}, {"is_hidden", true}},
                                              {{"name", "b"}, {"is_write_index", true}}})}}})}},
       {{"index_patterns", {"w5-*"}},
        {"template", json::array({{{"alias", json::array({{{"name", "a"}, {"is_write_index", false}},
                                                          {{"name", "b"}, {"is_hidden", false}}})}}})}},
       {{"index_patterns", {"w5-*"}},
        {"composed_of", json::array()},
        {"template", {{"aliases", {{"a", {{"is_write_index", false}}}, {"b", {{"is_hidden", false}}}}}}}}},
      {"component template: alias flag written false",
       kComponent,
       {{"template", json::array({{{"alias", json::array({{{"name", "c"}, {"is_write_index", true}}})}}})}},
       {{"template", json::array({{{"alias", json::array({{{"name", "c"}, {"is_write_index", false}}})}}})}},
       {{"template", {{"aliases", {{"c", {{"is_write_index", false}}}}}}}}},
  };
  fake.WithStore([](fakeferrisk::Store& s) {
    s.Put("component_template", "base", {{"template", json::object()}});
    return 0;
  });
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "written" + std::to_string(n++);
    json before = c.before, after = c.after;
    before["name"] = after["name"] = name;
    Instance inst{c.type, {}, ""};
    ApplyClean(inst, before);
    EXPECT_TRUE(tf->Plan(inst, &after).changed);
    ApplyClean(inst, after);
    auto stored = fake.Object(c.type == kComponent ? "component_template" : "index_template", name);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, c.stored);
  }
}

TEST_P(Templates, ComponentTemplatesAndComposition) {
  Instance c{kComponent, {}, ""};
  json ccfg = {{"name", "base"},
               {"version", 2},
               {"template", json::array({{{"settings", R"({"index": {"number_of_replicas": 0}})"},
                                          {"alias", json::array({{{"name", "a1"}}})}}})}};
  ApplyClean(c, ccfg);
  EXPECT_EQ(
      fake.Last("PUT", "/_component_template/base")->JsonBody(),
      json::parse(R"({"template":{"aliases":{"a1":{}},"settings":{"index":{"number_of_replicas":0}}},"version":2})"));
  // An alias without a filter reads back with an empty one.
  EXPECT_EQ(Terraform::Attr(c.state, "template")[0]["alias"][0]["filter"], "");

  ccfg["version"] = 3;
  tfharness::PlanResult plan;
  ApplyClean(c, ccfg, &plan);
  EXPECT_TRUE(plan.requires_replace.empty());

  // An index template composed of it; one of a missing component is refused by the server.
  Instance t{kIndexTemplate, {}, ""};
  json tcfg = {{"name", "composed"}, {"index_patterns", {"c-*"}}, {"composed_of", {"base"}}};
  ApplyClean(t, tcfg);
  Instance bad{kIndexTemplate, {}, ""};
  json bcfg = {{"name", "broken"}, {"index_patterns", {"b-*"}}, {"composed_of", {"nope"}}};
  auto e = FirstError(tf->Apply(bad, &bcfg));
  EXPECT_EQ(e.summary, "Unable to create index template");
  EXPECT_NE(e.detail.find("specifies component templates [nope] that do not exist"), std::string::npos) << e.detail;
  EXPECT_TRUE(bad.state.IsNull());

  // Overlapping patterns at the same priority are refused; another priority is accepted.
  Instance overlap{kIndexTemplate, {}, ""};
  json ocfg = {{"name", "overlap"}, {"index_patterns", {"c-*"}}};
  e = FirstError(tf->Apply(overlap, &ocfg));
  EXPECT_NE(e.detail.find("that have the same priority [0]"), std::string::npos) << e.detail;
  ocfg["priority"] = 5;
  ApplyClean(overlap, ocfg);

  Instance imported;
  auto d = tf->Import(kComponent, "cluster-1/base", &imported);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(tf->Plan(imported, &ccfg).changed);

  // Changed on the server: the next plan shows it.
  fake.WithStore([](fakeferrisk::Store& s) {
    (*s.Find("component_template", "base"))["version"] = 9;
    return 0;
  });
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(c)));
  EXPECT_EQ(Terraform::Attr(c.state, "version"), 9);
  EXPECT_TRUE(tf->Plan(c, &ccfg).changed);

  ASSERT_FALSE(tfharness::HasError(tf->Apply(t, nullptr)));
  ASSERT_FALSE(tfharness::HasError(tf->Apply(c, nullptr)));
  EXPECT_FALSE(fake.Object("component_template", "base"));
}

// The server keeps settings as text: a configured number equals the server's text of the same
// value whatever the form of either, a large double reaches it as that double (not its padded
// digits, another integer), and a neighbouring value is a change.
TEST_P(Templates, SettingsNumbersKeepTheirValues) {
  Instance c{kComponent, {}, ""};
  json cfg = {
      {"name", "nums"},
      {"template", json::array({{{"settings", R"({"index": {"max_result_window": 1000000,)"
                                              R"( "big": 1.152921504606846976e18, "neg": -1.152921504606846976e18,)"
                                              R"( "exact": 9007199254740993, "top": 18446744073709551615,)"
                                              R"( "huge": 1e21, "wide": 1.8446744073709550e19,)"
                                              R"( "tiny": 1.5e-7, "zero": -0.0}})"}}})}};
  ApplyClean(c, cfg);
  auto stored = fake.Object("component_template", "nums");
  ASSERT_TRUE(stored);
  const json& index = (*stored)["template"]["settings"]["index"];
  const struct {
    const char *key, *text;  // as the server keeps the value sent
  } sent[] = {
      {"max_result_window", "1000000"},
      {"big", "1.152921504606847e+18"},
      {"neg", "-1.152921504606847e+18"},
      {"exact", "9007199254740993"},
      {"top", "18446744073709551615"},
      {"huge", "1e+21"},
      {"wide", "1.844674407370955e+19"},
      {"tiny", "1.5e-07"},
      {"zero", "0"},  // "-0" reads as the integer 0
  };
  for (const auto& s : sent) EXPECT_EQ(index.value(s.key, json()), s.text) << s.key;

  Instance imported;
  auto d = tf->Import(kComponent, "cluster-1/nums", &imported);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(tf->Plan(imported, &cfg).changed);

  const struct {
    const char* settings;
    bool changed;
  } plans[] = {
      {R"({"index.max_result_window": "1000000", "index.big": 1152921504606846976,)"
       R"( "index.neg": "-1152921504606846976", "index.exact": "9007199254740993", "index.top": "18446744073709551615",)"
       R"( "index.huge": 1000000000000000000000, "index.wide": 18446744073709549568, "index.tiny": 0.00000015,)"
       R"( "index.zero": 0})",
       false},
      {R"({"index": {"max_result_window": 1000000, "big": 1152921504606847000, "neg": -1.152921504606846976e18,)"
       R"( "exact": 9007199254740993, "top": 18446744073709551615, "huge": 1e21, "wide": 1.8446744073709550e19,)"
       R"( "tiny": 1.5e-7, "zero": -0.0}})",
       true},
      {R"({"index": {"max_result_window": 1000000, "big": 1.152921504606846976e18, "neg": -1.152921504606846976e18,)"
       R"( "exact": 9007199254740992, "top": 18446744073709551615, "huge": 1e21, "wide": 1.8446744073709550e19,)"
       R"( "tiny": 1.5e-7, "zero": -0.0}})",
       true},
  };
  for (const auto& p : plans) {
    json other = cfg;
    other["template"][0]["settings"] = p.settings;
    EXPECT_EQ(tf->Plan(c, &other).changed, p.changed) << p.settings;
  }
}

TEST_P(Templates, BadInput) {
  struct Case {
    const char* type;
    json cfg;
    std::string message;  // part of the first error's summary or detail
  };
  const std::vector<Case> cases = {
      {kIndexTemplate,
       {{"name", "x"}, {"index_patterns", {"x"}}, {"template", json::array({{{"mappings", "[1]"}}})}},
       "JSON object"},
      {kIndexTemplate, {{"name", "x"}, {"index_patterns", {"x"}}, {"metadata", "{oops"}}, "invalid JSON"},
      {kIndexTemplate,
       {{"name", "x"}, {"index_patterns", {"x"}}, {"priority", -1}},
       "expected priority to be at least (0)"},
      {kComponent, {{"name", "x"}, {"template", json::array({{{"settings", "{\"a\":"}}})}}, "invalid JSON"},
  };
  for (const auto& c : cases) {
    Instance fresh{c.type, {}, ""};
    auto d = tf->Plan(fresh, &c.cfg).diags;
    auto e = FirstError(d);
    EXPECT_TRUE(e.summary.find(c.message) != std::string::npos || e.detail.find(c.message) != std::string::npos)
        << c.cfg.dump() << ": " << tfharness::Text(d);
  }
  // A server answer that cannot be decoded: an error, and the state is kept.
  Instance t{kIndexTemplate, {}, ""};
  json cfg = {{"name", "ok"}, {"index_patterns", {"ok-*"}}};
  ApplyClean(t, cfg);
  fake.FailNext("GET", "/_index_template/ok", 200,
                R"({"index_templates":[{"name":"ok","index_template":{"priority":"high"}}]})");
  auto d = tf->Refresh(t);
  EXPECT_TRUE(tfharness::HasError(d));
  EXPECT_EQ(Terraform::Attr(t.state, "id"), "cluster-1/ok");
}

INSTANTIATE_TEST_SUITE_P(Ferrisk, Templates, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Binary" : "InProcess"; });

}  // namespace
}  // namespace ferrisk_provider
