// The index resource end to end.
#include "internal/ferrisk/tests/fixture.h"

namespace ferrisk_e2e {
namespace {

constexpr const char* kType = "orvalis_ferrisk_index";

bool HasWarning(const tfharness::Diags& d, const std::string& summary) {
  for (const auto& x : d) {
    if (!x.error && x.summary == summary) return true;
  }
  return false;
}

json BaseConfig() {
  return {{"name", "logs"},
          {"number_of_shards", 1},
          {"number_of_replicas", 1},
          {"refresh_interval", "1s"},
          {"query_default_field", {"a", "b"}},
          {"mappings", R"({"properties": {"a": {"type": "keyword"}}})"},
          {"alias", json::array({json{{"name", "cur"}}, json{{"name", "old"}, {"is_hidden", true}}})},
          {"deletion_protection", false}};
}

TEST_P(Cluster, IndexLifecycle) {
  Instance idx{kType, {}, ""};
  json cfg = BaseConfig();
  auto d = tf->Apply(idx, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(idx.state, "id"), "cluster-1/logs");
  auto put = fake.Last("PUT", "/logs");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->Param("wait_for_active_shards"), "1");
  EXPECT_EQ(put->Param("master_timeout"), "30000ms");
  EXPECT_EQ(put->JsonBody()["settings"]["number_of_shards"], 1);
  EXPECT_EQ(put->JsonBody()["settings"]["query.default_field"], json({"a", "b"}));
  EXPECT_EQ(put->JsonBody()["aliases"]["old"], json({{"is_hidden", true}}));
  json raw = json::parse(Terraform::Attr(idx.state, "settings_raw").get<std::string>());
  EXPECT_TRUE(raw.contains("index.number_of_replicas")) << raw.dump();

  // No drift.
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(idx)));
  EXPECT_FALSE(tf->Plan(idx, &cfg).changed);
  // Mappings differing only in spacing and order plan nothing either.
  json spaced = cfg;
  spaced["mappings"] = R"({ "properties" : { "a" : { "type" : "keyword" } } })";
  EXPECT_FALSE(tf->Plan(idx, &spaced).changed);

  // One dynamic setting changed, another removed: one settings request with every planned dynamic
  // setting and a null for the removed one; nothing for aliases or mappings.
  fake.ClearRequests();
  cfg["number_of_replicas"] = 2;
  cfg.erase("refresh_interval");
  d = tf->Apply(idx, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  ASSERT_EQ(fake.Count("PUT", "/logs/_settings"), 1u);
  EXPECT_EQ(fake.Last("PUT", "/logs/_settings")->JsonBody(),
            json::parse(R"({"number_of_replicas":2,"query.default_field":["a","b"],"refresh_interval":null})"));
  EXPECT_EQ(fake.Count("PUT", "/logs/_mapping"), 0u);
  EXPECT_EQ(fake.Count("PUT", "/logs/_aliases/{x}"), 0u);

  // Dropping an alias deletes it and rewrites the kept one.
  fake.ClearRequests();
  cfg["alias"] = json::array({json{{"name", "cur"}}});
  d = tf->Apply(idx, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(fake.Count("DELETE", "/logs/_aliases/old"), 1u);
  EXPECT_EQ(fake.Count("PUT", "/logs/_aliases/cur"), 1u);
  EXPECT_EQ(fake.Count("PUT", "/logs/_settings"), 0u);

  // A static setting forces replacement.
  fake.ClearRequests();
  cfg["number_of_shards"] = 2;
  tfharness::PlanResult plan;
  d = tf->Apply(idx, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(plan.requires_replace, std::vector<std::string>{"number_of_shards"});
  EXPECT_EQ(fake.Count("DELETE", "/logs"), 1u);
  EXPECT_EQ(fake.Count("PUT", "/logs"), 1u);

  // Import fills what a read fills, the settings the server reports, and the create defaults.
  Instance imported;
  d = tf->Import(kType, "cluster-1/logs", &imported);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(imported.state, "name"), "logs");
  EXPECT_EQ(Terraform::Attr(imported.state, "alias").size(), 1u);
  EXPECT_EQ(Terraform::Attr(imported.state, "number_of_shards"), 2);
  EXPECT_TRUE(Terraform::Attr(imported.state, "codec").is_null());
  EXPECT_EQ(Terraform::Attr(imported.state, "deletion_protection"), true);
  EXPECT_EQ(Terraform::Attr(imported.state, "wait_for_active_shards"), "1");
  EXPECT_EQ(Terraform::Attr(imported.state, "master_timeout"), "30s");
  Instance missing;
  d = tf->Import(kType, "cluster-1/nope", &missing);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(missing.state.IsNull());

  // Protected indices are not destroyed.
  cfg["deletion_protection"] = true;
  ASSERT_FALSE(tfharness::HasError(tf->Apply(idx, &cfg)));
  d = tf->Apply(idx, nullptr);
  auto e = FirstError(d);
  EXPECT_EQ(e.summary, "cannot destroy index without setting deletion_protection=false and running `terraform apply`");
  EXPECT_EQ(e.path, "deletion_protection");
  EXPECT_TRUE(fake.Object(fakeferrisk::kIndex, "logs"));
  cfg["deletion_protection"] = false;
  ASSERT_FALSE(tfharness::HasError(tf->Apply(idx, &cfg)));

  // Gone on the server: the next refresh removes it.
  fake.DeleteObject(fakeferrisk::kIndex, "logs");
  d = tf->Refresh(idx);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(idx.state.IsNull());
}

// An index made with analysis components, imported into an empty state: the read fills the analysis
// attributes from the server's settings, so the configuration that made it (as jsonencode writes it)
// plans nothing, numbers and booleans included although the server answers them as text.
TEST_P(Cluster, IndexImportWithAnalysis) {
  Instance idx{kType, {}, ""};
  json cfg = {
      {"name", "words"},
      {"number_of_shards", 1},
      {"number_of_replicas", 1},
      {"analysis_analyzer",
       R"({"a1":{"filter":["lowercase"],"tokenizer":"t1","type":"custom"},"a2":{"lowercase":true,"pattern":"\\W+","type":"pattern"}})"},
      {"analysis_tokenizer", R"({"t1":{"max_gram":4,"min_gram":3,"token_chars":["letter","digit"],"type":"ngram"}})"}};
  auto d = tf->Apply(idx, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  auto stored = fake.Object(fakeferrisk::kIndex, "words");
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["settings"]["index.analysis.tokenizer.t1.min_gram"], "3");
  EXPECT_EQ((*stored)["settings"]["index.analysis.analyzer.a2.lowercase"], "true");

  Instance imported;
  d = tf->Import(kType, "cluster-1/words", &imported);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(imported.state, "analysis_analyzer"), cfg["analysis_analyzer"]);
  EXPECT_EQ(Terraform::Attr(imported.state, "analysis_tokenizer"), cfg["analysis_tokenizer"]);
  EXPECT_TRUE(Terraform::Attr(imported.state, "analysis_filter").is_null());
  auto plan = tf->Plan(imported, &cfg);
  EXPECT_FALSE(tfharness::HasError(plan.diags)) << tfharness::Text(plan.diags);
  EXPECT_FALSE(plan.changed);

  // Later reads keep the configured texts: a refresh of the first instance changes nothing either.
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(idx)));
  EXPECT_EQ(Terraform::Attr(idx.state, "analysis_tokenizer"), cfg["analysis_tokenizer"]);
  EXPECT_FALSE(tf->Plan(idx, &cfg).changed);

  // The engine takes analysis only at creation: a real change replaces the index.
  const struct {
    const char* what;
    const char* attribute;
    json value;
    bool changed, replaced;
  } changes[] = {
      {"a changed component", "analysis_tokenizer",
       R"({"t1":{"max_gram":5,"min_gram":3,"token_chars":["letter","digit"],"type":"ngram"}})", true, true},
      {"a new component", "analysis_filter", R"({"f1":{"type":"lowercase"}})", true, true},
      {"the same in another layout", "analysis_tokenizer",
       R"({ "t1": { "type": "ngram", "min_gram": 3, "max_gram": 4, "token_chars": ["letter", "digit"] } })", false,
       false},
      {"one that leaves the configuration stays on the index", "analysis_tokenizer", nullptr, true, false},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    json changed = cfg;
    if (c.value.is_null()) {
      changed.erase(c.attribute);
    } else {
      changed[c.attribute] = c.value;
    }
    auto p = tf->Plan(idx, &changed);
    ASSERT_FALSE(tfharness::HasError(p.diags)) << tfharness::Text(p.diags);
    EXPECT_EQ(p.changed, c.changed);
    EXPECT_EQ(!p.requires_replace.empty(), c.replaced);
  }

  // An index without analysis imports with the attributes null.
  json plain = {{"name", "plain"}, {"number_of_shards", 1}, {"number_of_replicas", 1}};
  Instance other{kType, {}, ""};
  ASSERT_FALSE(tfharness::HasError(tf->Apply(other, &plain)));
  Instance imported_plain;
  ASSERT_FALSE(tfharness::HasError(tf->Import(kType, "cluster-1/plain", &imported_plain)));
  EXPECT_TRUE(Terraform::Attr(imported_plain.state, "analysis_analyzer").is_null());
  EXPECT_FALSE(tf->Plan(imported_plain, &plain).changed);
}

TEST_P(Cluster, IndexMappingsModifier) {
  Instance idx{kType, {}, ""};
  json cfg = {{"name", "docs"},
              {"deletion_protection", false},
              {"mappings", R"({"properties":{"a":{"type":"keyword"},"b":{"type":"text"},)"
                           R"("o":{"properties":{"x":{"type":"long"},"y":{"type":"long"}}}}})"}};
  ASSERT_FALSE(tfharness::HasError(tf->Apply(idx, &cfg)));

  // A field only the server added (dynamic mapping) is no change: the state keeps what was configured.
  auto doc = fake.Object(fakeferrisk::kIndex, "docs");
  ASSERT_TRUE(doc);
  (*doc)["mappings"]["properties"]["seen"] = {{"type", "long"}};
  fake.PutObject(fakeferrisk::kIndex, "docs", *doc);
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(idx)));
  EXPECT_EQ(Terraform::Attr(idx.state, "mappings"), cfg["mappings"]);
  auto plan = tf->Plan(idx, &cfg);
  ASSERT_FALSE(tfharness::HasError(plan.diags)) << tfharness::Text(plan.diags);
  EXPECT_FALSE(plan.changed);
  EXPECT_TRUE(plan.diags.empty()) << tfharness::Text(plan.diags);

  // Fields the configuration drops stay on the server: kept, with a warning per field, and no replacement.
  json dropped = cfg;
  dropped["mappings"] = R"({"properties":{"a":{"type":"keyword"},"o":{"properties":{"x":{"type":"long"}}}}})";
  plan = tf->Plan(idx, &dropped);
  ASSERT_FALSE(tfharness::HasError(plan.diags)) << tfharness::Text(plan.diags);
  EXPECT_EQ(Terraform::Attr(plan.planned, "mappings"), Terraform::Attr(idx.state, "mappings"));
  EXPECT_TRUE(plan.requires_replace.empty());
  EXPECT_TRUE(HasWarning(plan.diags, R"(removing field [mappings["properties"]["b"]] in mappings is ignored.)"))
      << tfharness::Text(plan.diags);
  EXPECT_TRUE(HasWarning(plan.diags,
                         R"(removing field [mappings["properties"]["o"]["properties"]["y"]] in mappings is ignored.)"))
      << tfharness::Text(plan.diags);

  // An object field whose configuration lacks its properties keeps the state's; naming its type
  // "object" is no change of type.
  for (const char* m : {R"({"properties":{"a":{"type":"keyword"},"b":{"type":"text"},"o":{}}})",
                        R"({"properties":{"a":{"type":"keyword"},"b":{"type":"text"},"o":{"type":"object"}}})"}) {
    json no_props = cfg;
    no_props["mappings"] = m;
    plan = tf->Plan(idx, &no_props);
    EXPECT_TRUE(plan.requires_replace.empty()) << m;
    EXPECT_TRUE(
        HasWarning(plan.diags, R"(removing field [mappings["properties"]["o"]["properties"]] in mappings is ignored.)"))
        << m << tfharness::Text(plan.diags);
  }

  // A type change, a dropped type, an object made another kind and mappings without properties all replace.
  for (const char* m :
       {R"({"properties":{"a":{"type":"text"}}})", R"({"properties":{"a":{}}})",
        R"({"properties":{"o":{"type":"nested","properties":{"x":{"type":"long"}}}}})", R"({"dynamic":false})"}) {
    json changed = cfg;
    changed["mappings"] = m;
    auto p = tf->Plan(idx, &changed);
    ASSERT_FALSE(tfharness::HasError(p.diags)) << tfharness::Text(p.diags);
    EXPECT_EQ(p.requires_replace, std::vector<std::string>{"mappings"}) << m;
  }
}

// The engine answers "dynamic" as text, one copy_to target as a list and an object field with
// sub-fields without its type: none of that plans a change or sends the mappings again, from a
// state that holds the configured form or (as earlier versions and an import wrote it) the engine's.
TEST_P(Cluster, IndexMappingsInTheEnginesForm) {
  Instance idx{kType, {}, ""};
  const std::string mappings =
      R"({"dynamic":false,"properties":{"first":{"type":"text","copy_to":"full"},"full":{"type":"text"},)"
      R"("o":{"type":"object","dynamic":true,"properties":{"a":{"type":"long"}}}}})";
  json cfg = {{"name", "people"}, {"deletion_protection", false}, {"mappings", mappings}};
  ASSERT_FALSE(tfharness::HasError(tf->Apply(idx, &cfg)));
  const json stored = fake.Object(fakeferrisk::kIndex, "people").value()["mappings"];
  EXPECT_EQ(stored["dynamic"], "false");
  EXPECT_EQ(stored["properties"]["first"]["copy_to"], json::array({"full"}));
  EXPECT_FALSE(stored["properties"]["o"].contains("type"));

  ASSERT_FALSE(tfharness::HasError(tf->Refresh(idx)));
  EXPECT_EQ(Terraform::Attr(idx.state, "mappings"), mappings);
  EXPECT_FALSE(tf->Plan(idx, &cfg).changed);
  fake.ClearRequests();
  cfg["number_of_replicas"] = 0;
  ASSERT_FALSE(tfharness::HasError(tf->Apply(idx, &cfg)));
  EXPECT_EQ(fake.Count("PUT", "/people/_settings"), 1u);
  EXPECT_EQ(fake.Count("PUT", "/people/_mapping"), 0u);

  Instance imported;
  ASSERT_FALSE(tfharness::HasError(tf->Import(kType, "cluster-1/people", &imported)));
  EXPECT_EQ(json::parse(Terraform::Attr(imported.state, "mappings").get<std::string>()), stored);
  auto plan = tf->Plan(imported, &cfg);
  ASSERT_FALSE(tfharness::HasError(plan.diags)) << tfharness::Text(plan.diags);
  EXPECT_EQ(Terraform::Attr(plan.planned, "mappings"), Terraform::Attr(imported.state, "mappings"));
  fake.ClearRequests();
  ASSERT_FALSE(tfharness::HasError(tf->Apply(imported, &cfg)));  // deletion_protection and timeouts
  EXPECT_EQ(fake.Count("PUT", "/people/_mapping"), 0u);
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(imported)));
  EXPECT_FALSE(tf->Plan(imported, &cfg).changed);
}

// A configured member the server changed is drift: planned, and the apply sends the configuration.
TEST_P(Cluster, IndexMappingsDriftIsPlannedBack) {
  const std::string mappings = R"({"dynamic":false,"properties":{"first":{"type":"text","copy_to":"full"},)"
                               R"("full":{"type":"text"},"other":{"type":"text"}}})";
  const std::string undynamic = R"({"properties":{"a":{"type":"keyword"}}})";
  // The engine merges the update into what it holds: what it must no longer hold is said, and only
  // that (a root's dynamic the state never held is not named).
  struct Case {
    const char* what;
    const std::string& configured;
    void (*change)(json& stored);  // made behind Terraform's back
    const char* sent;              // none: the configured mappings
  } cases[] = {
      {"dynamic", mappings, [](json& m) { m["dynamic"] = "strict"; }, nullptr},
      {"copy_to", mappings, [](json& m) { m["properties"]["first"]["copy_to"] = json::array({"other"}); }, nullptr},
      {"dynamic not configured", undynamic, [](json& m) { m["dynamic"] = "strict"; },
       R"({"dynamic":true,"properties":{"a":{"type":"keyword"}}})"},
      {"a runtime field", undynamic,
       [](json& m) {
         m["runtime"] = {{"r", {{"type", "keyword"}}}};
       },
       R"({"properties":{"a":{"type":"keyword"}},"runtime":{"r":null}})"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Instance idx{kType, {}, ""};
    json cfg = {{"name", "drift-" + std::to_string(n++)}, {"deletion_protection", false}, {"mappings", c.configured}};
    ASSERT_FALSE(tfharness::HasError(tf->Apply(idx, &cfg)));
    const std::string name = cfg["name"], path = "/" + name + "/_mapping";
    json doc = fake.Object(fakeferrisk::kIndex, name).value();
    c.change(doc["mappings"]);
    fake.PutObject(fakeferrisk::kIndex, name, doc);
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(idx)));
    EXPECT_NE(Terraform::Attr(idx.state, "mappings"), c.configured);
    fake.ClearRequests();
    tfharness::PlanResult plan;
    auto d = tf->Apply(idx, &cfg, &plan);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_TRUE(plan.changed);
    EXPECT_TRUE(plan.requires_replace.empty());
    ASSERT_EQ(fake.Count("PUT", path), 1u);
    EXPECT_EQ(fake.Last("PUT", path)->JsonBody(), json::parse(c.sent ? c.sent : c.configured));
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(idx)));
    EXPECT_EQ(Terraform::Attr(idx.state, "mappings"), c.configured);
    EXPECT_FALSE(tf->Plan(idx, &cfg).changed);
  }
}

// Mappings the configuration leaves out take the whole answer on every read.
TEST_P(Cluster, IndexMappingsLeftOutTakeTheAnswer) {
  Instance idx{kType, {}, ""};
  json cfg = {{"name", "unmapped"}, {"deletion_protection", false}};
  ASSERT_FALSE(tfharness::HasError(tf->Apply(idx, &cfg)));
  json doc = fake.Object(fakeferrisk::kIndex, "unmapped").value();
  doc["mappings"] = json::parse(R"({"dynamic":"false","properties":{"seen":{"type":"long"}}})");
  fake.PutObject(fakeferrisk::kIndex, "unmapped", doc);
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(idx)));
  EXPECT_EQ(json::parse(Terraform::Attr(idx.state, "mappings").get<std::string>()),
            json::parse(R"({"dynamic":"false","properties":{"seen":{"type":"long"}}})"));
  EXPECT_FALSE(tf->Plan(idx, &cfg).changed);
}

// Fields that indexed documents add (the engine's dynamic mapping; here through the mapping API) are
// no change wherever a field list is or could be: the state keeps what was configured, and nothing
// warns or replaces. A runtime field only the server holds is someone's change.
TEST_P(Cluster, IndexMappingsFieldsTheEngineAdds) {
  const struct {
    const char* what;
    const char* mappings;
    const char* added;
    bool planned;
  } cases[] = {
      {"beside the configured fields", R"({"properties":{"a":{"type":"keyword"}}})",
       R"({"properties":{"seen":{"type":"long"}}})", false},
      {"to a root written without fields", R"({"dynamic":true})", R"({"properties":{"seen":{"type":"long"}}})", false},
      {"to an object field written without fields", R"({"properties":{"o":{"type":"object"}}})",
       R"({"properties":{"o":{"properties":{"x":{"type":"long"}}}}})", false},
      {"to a nested field", R"({"properties":{"n":{"type":"nested","properties":{"a":{"type":"keyword"}}}}})",
       R"({"properties":{"n":{"type":"nested","properties":{"x":{"type":"long"}}}}})", false},
      {"a runtime field", R"({"properties":{"a":{"type":"keyword"}}})", R"({"runtime":{"r":{"type":"keyword"}}})",
       true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Instance idx{kType, {}, ""};
    const std::string name = "added-" + std::to_string(n++);
    json cfg = {{"name", name}, {"deletion_protection", false}, {"mappings", c.mappings}};
    ASSERT_FALSE(tfharness::HasError(tf->Apply(idx, &cfg)));
    ASSERT_EQ(fake.Send("PUT", "/" + name + "/_mapping", c.added).first, 200);
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(idx)));
    auto plan = tf->Plan(idx, &cfg);
    ASSERT_FALSE(tfharness::HasError(plan.diags)) << tfharness::Text(plan.diags);
    EXPECT_EQ(plan.changed, c.planned);
    EXPECT_TRUE(plan.requires_replace.empty());
    if (!c.planned) {
      EXPECT_EQ(Terraform::Attr(idx.state, "mappings"), cfg["mappings"]);
      EXPECT_TRUE(plan.diags.empty()) << tfharness::Text(plan.diags);
    }
  }
}

// The server holds a field the configuration never named and the user adds another: the plan
// keeps the configured text (Terraform accepts nothing else), the apply's result matches it, and
// after the next refresh the state still holds what was configured and the plan is empty.
TEST_P(Cluster, IndexMappingsServerFieldAndNewField) {
  Instance idx{kType, {}, ""};
  json cfg = {
      {"name", "dyn"}, {"deletion_protection", false}, {"mappings", R"({"properties":{"a":{"type":"keyword"}}})"}};
  ASSERT_FALSE(tfharness::HasError(tf->Apply(idx, &cfg)));
  auto doc = fake.Object(fakeferrisk::kIndex, "dyn");
  ASSERT_TRUE(doc);
  (*doc)["mappings"]["properties"]["seen"] = {{"type", "long"}};  // added by dynamic mapping
  fake.PutObject(fakeferrisk::kIndex, "dyn", *doc);
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(idx)));

  const std::string added = R"({"properties":{"a":{"type":"keyword"},"b":{"type":"text"}}})";
  cfg["mappings"] = added;
  tfharness::PlanResult plan;
  auto d = tf->Apply(idx, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(plan.planned, "mappings"), added);
  EXPECT_TRUE(plan.requires_replace.empty());
  EXPECT_FALSE(HasWarning(plan.diags, R"(removing field [mappings["properties"]["seen"]] in mappings is ignored.)"))
      << tfharness::Text(plan.diags);
  EXPECT_EQ(Terraform::Attr(idx.state, "mappings"), added);
  auto put = fake.Last("PUT", "/dyn/_mapping");
  ASSERT_TRUE(put);
  // Neither the state nor the configuration holds a root's dynamic: the update names none.
  EXPECT_EQ(put->JsonBody(), json::parse(added));
  EXPECT_EQ(fake.Object(fakeferrisk::kIndex, "dyn").value()["mappings"]["properties"].size(), 3u);

  ASSERT_FALSE(tfharness::HasError(tf->Refresh(idx)));
  EXPECT_EQ(Terraform::Attr(idx.state, "mappings"), added);
  auto next = tf->Plan(idx, &cfg);
  ASSERT_FALSE(tfharness::HasError(next.diags)) << tfharness::Text(next.diags);
  EXPECT_FALSE(next.changed);
}

// The server answers an alias's `routing` as index and search routing only.
TEST_P(Cluster, IndexAliasRoutingReadsBack) {
  Instance idx{kType, {}, ""};
  json cfg = {{"name", "routed"},
              {"deletion_protection", false},
              {"alias", json::array({json{{"name", "r1"}, {"routing", "1"}},
                                     json{{"name", "r2"}, {"routing", "1"}, {"search_routing", "2"}}})}};
  auto d = tf->Apply(idx, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  auto stored = fake.Object(fakeferrisk::kIndex, "routed").value()["aliases"];
  EXPECT_EQ(stored["r1"], json({{"index_routing", "1"}, {"search_routing", "1"}}));
  EXPECT_EQ(stored["r2"], json({{"index_routing", "1"}, {"search_routing", "2"}}));
  for (const auto& a : Terraform::Attr(idx.state, "alias")) {
    EXPECT_EQ(a["routing"], "1") << a;
    EXPECT_EQ(a["index_routing"], nullptr) << a;
  }
  EXPECT_FALSE(tf->Plan(idx, &cfg).changed);

  // Changed behind Terraform's back: the routing no longer reads back, the specific one does.
  auto doc = fake.Object(fakeferrisk::kIndex, "routed").value();
  doc["aliases"]["r1"]["index_routing"] = "7";
  fake.PutObject(fakeferrisk::kIndex, "routed", doc);
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(idx)));
  for (const auto& a : Terraform::Attr(idx.state, "alias")) {
    if (a["name"] != "r1") continue;
    EXPECT_EQ(a["routing"], nullptr);
    EXPECT_EQ(a["index_routing"], "7");
    EXPECT_EQ(a["search_routing"], "1");
  }
  EXPECT_TRUE(tf->Plan(idx, &cfg).changed);
}

// An alias's flags and routings are the user's: set, they reach the engine, a written false too;
// left out or written "", the engine holds none (the alias is added again without them) and the
// plan settles.
TEST_P(Cluster, IndexAliasMembersLeaveTheEngine) {
  Instance idx{kType, {}, ""};
  auto config = [](json flags) {
    flags["name"] = "w";
    return json{{"name", "flagged"}, {"deletion_protection", false}, {"alias", json::array({flags})}};
  };
  struct Step {
    const char* what;
    json flags;
    json stored;
  } steps[] = {
      {"set",
       {{"is_write_index", true}, {"is_hidden", true}, {"index_routing", "2"}},
       {{"is_write_index", true}, {"is_hidden", true}, {"index_routing", "2"}}},
      {"left out", json::object(), json::object()},
      {"set again",
       {{"is_write_index", true}, {"search_routing", "3"}},
       {{"is_write_index", true}, {"search_routing", "3"}}},
      {"written false and empty",
       {{"is_write_index", false}, {"is_hidden", false}, {"routing", ""}, {"search_routing", ""}},
       {{"is_write_index", false}, {"is_hidden", false}}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    json cfg = config(s.flags);
    auto d = tf->Apply(idx, &cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_EQ(fake.Object(fakeferrisk::kIndex, "flagged").value()["aliases"]["w"], s.stored);
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(idx)));
    EXPECT_FALSE(tf->Plan(idx, &cfg).changed);
  }

  // Made the write index behind Terraform's back: the refresh shows it and the plan takes it back.
  auto doc = fake.Object(fakeferrisk::kIndex, "flagged").value();
  doc["aliases"]["w"]["is_write_index"] = true;
  fake.PutObject(fakeferrisk::kIndex, "flagged", doc);
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(idx)));
  EXPECT_EQ(Terraform::Attr(idx.state, "alias")[0]["is_write_index"], true);
  json cfg = config(json::object());
  EXPECT_TRUE(tf->Plan(idx, &cfg).changed);
}

// A configured dynamic setting changed or reset behind Terraform's back reads back as the engine
// holds it (the engine answers every value as text), and the apply puts the configured one back.
TEST_P(Cluster, IndexSettingsDriftShows) {
  Instance idx{kType, {}, ""};
  json cfg = {{"name", "tuned"},         {"deletion_protection", false}, {"number_of_replicas", 0},
              {"blocks_write", false},   {"max_result_window", 500},     {"query_default_field", {"a", "b"}},
              {"refresh_interval", "1s"}};
  ASSERT_FALSE(tfharness::HasError(tf->Apply(idx, &cfg)));
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(idx)));
  EXPECT_FALSE(tf->Plan(idx, &cfg).changed);
  const struct {
    const char* key;
    json server;  // null: reset to the engine's default
    const char* attribute;
    json read;
  } cases[] = {
      {"index.number_of_replicas", "2", "number_of_replicas", 2},
      {"index.blocks.write", "true", "blocks_write", true},
      {"index.max_result_window", nullptr, "max_result_window", nullptr},
      {"index.query.default_field", {"a"}, "query_default_field", {"a"}},
      {"index.refresh_interval", "30s", "refresh_interval", "30s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    auto doc = fake.Object(fakeferrisk::kIndex, "tuned").value();
    const json configured = doc["settings"][c.key];
    if (c.server.is_null()) {
      doc["settings"].erase(c.key);
    } else {
      doc["settings"][c.key] = c.server;
    }
    fake.PutObject(fakeferrisk::kIndex, "tuned", doc);
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(idx)));
    EXPECT_EQ(Terraform::Attr(idx.state, c.attribute), c.read);
    auto d = tf->Apply(idx, &cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_EQ(fake.Object(fakeferrisk::kIndex, "tuned").value()["settings"][c.key], configured);
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(idx)));
    EXPECT_FALSE(tf->Plan(idx, &cfg).changed);
  }
}

// A static setting replaces the index only when the index's value really changes.
TEST_P(Cluster, IndexStaticSettingReplacesOnlyOnARealChange) {
  Instance idx{kType, {}, ""};
  json cfg = {{"name", "stat"}, {"deletion_protection", false}};
  ASSERT_FALSE(tfharness::HasError(tf->Apply(idx, &cfg)));  // the server picks 1 shard
  ASSERT_TRUE(Terraform::Attr(idx.state, "number_of_shards").is_null());

  struct Case {
    json shards;
    std::vector<std::string> replace;
  };
  for (const auto& c : std::vector<Case>{{1, {}}, {3, {"number_of_shards"}}}) {
    json with = cfg;
    with["number_of_shards"] = c.shards;
    auto plan = tf->Plan(idx, &with);
    ASSERT_FALSE(tfharness::HasError(plan.diags)) << tfharness::Text(plan.diags);
    EXPECT_EQ(plan.requires_replace, c.replace) << c.shards;
  }

  // Leaving the configuration keeps the index and its value.
  json two = cfg;
  two["name"] = "stat2";
  two["number_of_shards"] = 2;
  Instance idx2{kType, {}, ""};
  ASSERT_FALSE(tfharness::HasError(tf->Apply(idx2, &two)));
  json dropped = two;
  dropped.erase("number_of_shards");
  tfharness::PlanResult plan;
  auto d = tf->Apply(idx2, &dropped, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(plan.requires_replace.empty());
  EXPECT_EQ(fake.Count("DELETE", "/stat2"), 0u);
  EXPECT_EQ(fake.Object(fakeferrisk::kIndex, "stat2").value()["settings"]["index.number_of_shards"], "2");
}

TEST_P(Cluster, IndexNameRuleSaysWhatIsAllowed) {
  Instance idx{kType, {}, ""};
  json cfg = {{"name", "Upper"}};
  auto plan = tf->Plan(idx, &cfg);
  auto e = FirstError(plan.diags);
  EXPECT_EQ(e.path, "name");
  EXPECT_NE(e.detail.find("must contain lower case alphanumeric characters and selected punctuation"),
            std::string::npos)
      << e.detail;
  EXPECT_EQ(e.detail.find("http"), std::string::npos) << e.detail;
}

TEST_P(Cluster, IndexErrorsAndServerless) {
  fake.SetBuildFlavor("serverless");
  Instance idx{kType, {}, ""};
  json cfg = {{"name", "svl"}, {"deletion_protection", false}};
  ASSERT_FALSE(tfharness::HasError(tf->Apply(idx, &cfg)));
  auto put = fake.Last("PUT", "/svl");
  ASSERT_TRUE(put);
  EXPECT_FALSE(put->Param("wait_for_active_shards"));
  EXPECT_TRUE(put->Param("master_timeout"));
  auto d = tf->Apply(idx, nullptr);  // destroy
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(fake.Count("DELETE", "/svl"), 1u);
  EXPECT_FALSE(fake.Object(fakeferrisk::kIndex, "svl"));

  fake.FailNext("PUT", "/bad", 400, R"({"error":"no"})");
  Instance bad{kType, {}, ""};
  json bcfg = {{"name", "bad"}};
  auto e = FirstError(tf->Apply(bad, &bcfg));
  EXPECT_EQ(e.summary, "Unable to create index: bad");
  EXPECT_EQ(e.detail, R"(Failed with: {"error":"no"})");
  EXPECT_TRUE(bad.state.IsNull());

  // Names the server would refuse are refused at validation.
  for (const char* name : {"Upper", "_x", "..", "a b"}) {
    Instance v{kType, {}, ""};
    json c = {{"name", name}};
    EXPECT_TRUE(tfharness::HasError(tf->Plan(v, &c).diags)) << name;
  }
}

TEST_P(Cluster, IndexOwnConnectionGoesToItsCluster) {
  fakeferrisk::Server other;
  other.SetClusterUuid("cluster-2");
  Instance idx{kType, {}, ""};
  json cfg = {{"name", "elsewhere"},
              {"deletion_protection", false},
              {"ferrisk_connection", json::array({json{{"endpoints", json::array({other.Url()})}}})}};
  auto d = tf->Apply(idx, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(other.Object(fakeferrisk::kIndex, "elsewhere"));
  EXPECT_FALSE(fake.Object(fakeferrisk::kIndex, "elsewhere"));
  EXPECT_EQ(Terraform::Attr(idx.state, "id"), "cluster-2/elsewhere");
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(idx)));
  EXPECT_FALSE(idx.state.IsNull());
  ASSERT_FALSE(tfharness::HasError(tf->Apply(idx, nullptr)));
  EXPECT_FALSE(other.Object(fakeferrisk::kIndex, "elsewhere"));
}

INSTANTIATE_TEST_SUITE_P(Provider, Cluster, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Binary" : "InProcess";
                         });

}  // namespace
}  // namespace ferrisk_e2e
