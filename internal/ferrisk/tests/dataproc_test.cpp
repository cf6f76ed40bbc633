// The data-processing resources end to end: ingest pipelines, enrich policies, transforms, watches
// and Pipewick pipelines, in this process and through the provider binary.
#include <cstdlib>

#include "internal/ferrisk/enrich/enrich.h"
#include "internal/ferrisk/ingest/ingest.h"
#include "internal/ferrisk/pipewick/pipewick.h"
#include "internal/ferrisk/tests/older_fixture.h"
#include "internal/ferrisk/transform/transform.h"
#include "internal/ferrisk/watcher/watcher.h"

namespace ferrisk_older {
namespace {

constexpr const char* kPipeline = "orvalis_ferrisk_ingest_pipeline";
constexpr const char* kEnrich = "orvalis_ferrisk_enrich_policy";
constexpr const char* kTransform = "orvalis_ferrisk_transform";
constexpr const char* kWatch = "orvalis_ferrisk_watch";
constexpr const char* kPipewick = "orvalis_ferrisk_pipewick_pipeline";

std::shared_ptr<tfplugin::tfprotov6::ProviderServer> DataServer() {
  auto p = std::make_shared<sdk::schema::Provider>();
  p->Schema = {{"ferrisk", connection::GetFkConnectionSchema("ferrisk", true)},
               {"pravine", connection::GetPravineConnectionSchema()},
               {"tavrin", connection::GetTavrinConnectionSchema()}};
  p->ResourcesMap = {{kPipeline, ferrisk::ingest::ResourceIngestPipeline()},
                     {kEnrich, ferrisk::enrich::ResourceEnrichPolicy()},
                     {kTransform, ferrisk::transform::ResourceTransform()},
                     {kWatch, ferrisk::watcher::ResourceWatch()},
                     {kPipewick, ferrisk::pipewick::ResourcePipewickPipeline()}};
  p->DataSourcesMap = {{kEnrich, ferrisk::enrich::DataSourceEnrichPolicy()}};
  p->ConfigureContextFunc = clients::NewApiClientFuncFromSDK("test");
  return tfplugin::tf5to6::UpgradeServer(sdk::schema::NewGRPCProviderServer(p));
}

class Data : public OlderCluster {
 protected:
  explicit Data(const char* type) : OlderCluster(type, DataServer) {}

  // A new provider configuration, so that the holder asks for the server version again.
  void Reconfigure(const std::string& version) {
    fake.SetVersion(version);
    auto d = tf->Configure(json{{"ferrisk", json::array({json{{"endpoints", json::array({fake.Url()})}}})}});
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  }
  // Apply that must succeed; returns the plan.
  tfharness::PlanResult MustApply(Instance& inst, const json& cfg) {
    tfharness::PlanResult plan;
    auto d = tf->Apply(inst, &cfg, &plan);
    EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    return plan;
  }
  // The first error's summary or detail starts with `message`.
  static bool ErrorStarts(const tfharness::Diags& d, const std::string& message) {
    auto e = FirstError(d);
    return e.summary.rfind(message, 0) == 0 || e.detail.rfind(message, 0) == 0;
  }
  // Refresh, then the same configuration plans nothing.
  void ExpectSettled(Instance& inst, const json& cfg) {
    auto d = tf->Refresh(inst);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    auto plan = tf->Plan(inst, &cfg);
    EXPECT_FALSE(plan.changed) << cfg.dump();
    EXPECT_FALSE(tfharness::HasError(plan.diags)) << tfharness::Text(plan.diags);
  }
  // A free-JSON attribute with integers beyond 2^53 goes out (PUT `path`) and comes back into state
  // with its digits: compact with sorted keys, or as written where the read keeps the configured
  // text; nothing plans after a refresh.
  void ExpectLargeIntegersKept(Instance& inst, json cfg, const std::string& attribute, const std::string& path,
                               bool kept_as_written = false) {
    const std::string written = R"({"id": 9007199254740993, "n": [-9007199254740993, 1.50]})";
    cfg[attribute] = written;
    MustApply(inst, cfg);
    auto put = fake.Last("PUT", path);
    ASSERT_TRUE(put);
    EXPECT_NE(put->body.find("9007199254740993,"), std::string::npos) << put->body;
    EXPECT_NE(put->body.find("-9007199254740993,"), std::string::npos) << put->body;
    ExpectSettled(inst, cfg);
    EXPECT_EQ(Terraform::Attr(inst.state, attribute),
              kept_as_written ? written : R"({"id":9007199254740993,"n":[-9007199254740993,1.5]})");
  }
  // Successes of the read (GET `path`) that do not hold the object: each fails the refresh with the
  // read's summary and what the answer lacks, and the state stays as it was, neither blanked nor
  // removed.
  struct BadRead {
    std::string body, detail;
  };
  void ExpectBadReadsKeepState(Instance& inst, const std::string& path, const std::string& summary,
                               const std::vector<BadRead>& reads) {
    ASSERT_FALSE(inst.state.IsNull());
    const auto before = inst.state;
    for (const auto& r : reads) {
      SCOPED_TRACE(r.body);
      fake.FailNext("GET", path, 200, r.body);
      auto d = tf->Refresh(inst);
      EXPECT_EQ(FirstError(d).summary, summary) << tfharness::Text(d);
      EXPECT_EQ(FirstError(d).detail, r.detail);
      EXPECT_EQ(inst.state, before);
    }
    EXPECT_FALSE(tfharness::HasError(tf->Refresh(inst)));
    EXPECT_EQ(inst.state, before);
  }
  // Import by identifier, then the configuration plans nothing.
  void ExpectImportMatches(const std::string& type, const std::string& id, const json& cfg) {
    Instance imported;
    auto d = tf->Import(type, id, &imported);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    auto plan = tf->Plan(imported, &cfg);
    EXPECT_FALSE(plan.changed) << "import of " << id;
  }
};

#define DATA_SUITE(Name, type)                               \
  class Name : public Data {                                 \
   protected:                                                \
    Name() : Data(type) {}                                   \
  };                                                         \
  INSTANTIATE_TEST_SUITE_P(Ferrisk, Name, ::testing::Bool(), \
                           [](const auto& info) { return info.param ? "Binary" : "InProcess"; })

DATA_SUITE(IngestPipeline, kPipeline);
DATA_SUITE(EnrichPolicy, kEnrich);
DATA_SUITE(Transform, kTransform);
DATA_SUITE(Watch, kWatch);
DATA_SUITE(PipewickPipeline, kPipewick);

// ---- ingest pipelines ---------------------------------------------------------------------------

TEST_P(IngestPipeline, Lifecycle) {
  Instance p{kPipeline, {}, ""};
  json cfg = {
      {"name", "logs"},
      {"description", "parse logs"},
      {"processors", json::array({R"({"set": {"value": "1", "field": "a"}})", R"({"lowercase":{"field":"msg"}})"})},
      {"on_failure", json::array({R"({"set":{"field":"error","value":"{{ _ingest.on_failure_message }}"}})"})},
      {"metadata", R"({"owner": "ops", "n": 10.0})"}};
  MustApply(p, cfg);
  EXPECT_EQ(Terraform::Attr(p.state, "id"), "cluster-1/logs");
  auto put = fake.Last("PUT", "/_ingest/pipeline/logs");
  ASSERT_TRUE(put);
  EXPECT_EQ(
      put->body,
      R"({"description":"parse logs","on_failure":[{"set":{"field":"error","value":"{{ _ingest.on_failure_message }}"}}],)"
      R"("processors":[{"set":{"field":"a","value":"1"}},{"lowercase":{"field":"msg"}}],"_meta":{"n":10,"owner":"ops"}})");
  // Read back compact and key-sorted; compared by meaning, so nothing to plan.
  EXPECT_EQ(Terraform::Attr(p.state, "processors")[0], R"({"set":{"field":"a","value":"1"}})");
  ExpectSettled(p, cfg);

  // Whitespace and member order are no change; a changed element or a changed count is.
  json same = cfg;
  same["processors"][1] = "{ \"lowercase\" : { \"field\" : \"msg\" } }";
  EXPECT_FALSE(tf->Plan(p, &same).changed);
  json shorter = cfg;
  shorter["processors"] = json::array({cfg["processors"][0]});
  EXPECT_TRUE(tf->Plan(p, &shorter).changed);
  json doubled = cfg;
  doubled["processors"].push_back(cfg["processors"][1]);
  auto plan = MustApply(p, doubled);
  EXPECT_TRUE(plan.changed);
  EXPECT_TRUE(plan.requires_replace.empty());
  EXPECT_EQ(fake.Last("PUT", "/_ingest/pipeline/logs")->JsonBody()["processors"].size(), 3u);
  ExpectSettled(p, doubled);

  // Removing on_failure and description removes them on the engine too.
  json less = doubled;
  less.erase("on_failure");
  less.erase("description");
  MustApply(p, less);
  EXPECT_FALSE(fake.Last("PUT", "/_ingest/pipeline/logs")->JsonBody().contains("on_failure"));
  ExpectSettled(p, less);
  ExpectImportMatches(kPipeline, "cluster-1/logs", less);

  // Drift: changed on the engine shows as a change; deleted, it leaves state with a warning.
  fake.WithStore([](fakeferrisk::Store& s) {
    (*s.Find("ingest_pipeline", "logs"))["processors"] = json::parse(R"([{"drop":{}}])");
    return true;
  });
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(p)));
  EXPECT_TRUE(tf->Plan(p, &less).changed);
  fake.WithStore([](fakeferrisk::Store& s) { return s.Erase("ingest_pipeline", "logs"); });
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(p)));
  EXPECT_TRUE(p.state.IsNull());
  if (InProcess()) {
    EXPECT_TRUE(Warned("Injest pipeline \"logs\" not found, removing from state"));
  }

  // A new name replaces the pipeline.
  MustApply(p, less);
  json renamed = less;
  renamed["name"] = "logs2";
  plan = MustApply(p, renamed);
  EXPECT_FALSE(plan.requires_replace.empty());
  EXPECT_FALSE(fake.Object("ingest_pipeline", "logs"));
  EXPECT_TRUE(tf->Apply(p, nullptr).empty());
  EXPECT_FALSE(fake.Object("ingest_pipeline", "logs2"));
}

// A member removed on the engine reads back unset, and the next plan puts it back.
TEST_P(IngestPipeline, MembersRemovedOnTheEngine) {
  struct Case {
    std::string member;  // removed from the stored pipeline
    std::string attribute;
  };
  const std::vector<Case> cases = {{"description", "description"}, {"on_failure", "on_failure"}, {"_meta", "metadata"}};
  const json cfg = {{"name", "kept"},
                    {"description", "parse"},
                    {"processors", json::array({R"({"lowercase":{"field":"msg"}})"})},
                    {"on_failure", json::array({R"({"set":{"field":"error","value":"x"}})"})},
                    {"metadata", R"({"owner":"ops"})"}};
  Instance p{kPipeline, {}, ""};
  MustApply(p, cfg);
  ExpectSettled(p, cfg);
  const json applied = *fake.Object("ingest_pipeline", "kept");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    fake.WithStore([&](fakeferrisk::Store& st) { return st.Find("ingest_pipeline", "kept")->erase(c.member); });
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(p)));
    EXPECT_TRUE(Terraform::Attr(p.state, c.attribute).is_null());
    EXPECT_TRUE(tf->Plan(p, &cfg).changed);
    MustApply(p, cfg);
    ExpectSettled(p, cfg);
    EXPECT_EQ(*fake.Object("ingest_pipeline", "kept"), applied);
  }
}

TEST_P(IngestPipeline, MetadataKeepsLargeIntegers) {
  Instance p{kPipeline, {}, ""};
  ExpectLargeIntegersKept(p, {{"name", "big"}, {"processors", json::array({R"({"set": {"field": "a", "value": 1}})"})}},
                          "metadata", "/_ingest/pipeline/big");
}

TEST_P(IngestPipeline, BadInput) {
  struct Case {
    json processors;
    std::string message;  // prefix of the first error
    bool at_plan;
  };
  const std::vector<Case> cases = {
      {json::array({R"({"no_such": {}})"}), "Unable to create or update ingest pipeline: bad", false},
      {json::array({"[1, 2]"}), "cannot decode a JSON array into an object", false},
      {json::array({""}), "", false},
      {json::array({"{not json"}), "", true},
  };
  for (const auto& c : cases) {
    Instance p{kPipeline, {}, ""};
    json cfg = {{"name", "bad"}, {"processors", c.processors}};
    auto plan = tf->Plan(p, &cfg);
    if (c.at_plan) {
      EXPECT_TRUE(tfharness::HasError(plan.diags)) << c.processors.dump();
      EXPECT_NE(tfharness::Text(plan.diags).find("contains an invalid JSON"), std::string::npos)
          << tfharness::Text(plan.diags);
      continue;
    }
    fake.ClearRequests();
    auto d = tf->Apply(p, &cfg);
    EXPECT_TRUE(tfharness::HasError(d)) << c.processors.dump();
    EXPECT_TRUE(ErrorStarts(d, c.message)) << tfharness::Text(d);
    EXPECT_TRUE(p.state.IsNull());
    if (c.message.empty() || c.message[0] == 'c') {
      EXPECT_EQ(fake.Count("PUT", "/_ingest/pipeline/bad"), 0u);
    }
  }
  // An error status on read keeps the state.
  Instance p{kPipeline, {}, ""};
  json cfg = {{"name", "ok"}, {"processors", json::array({R"({"drop":{}})"})}};
  MustApply(p, cfg);
  fake.FailNext("GET", "/_ingest/pipeline/ok", 500, "down");
  auto d = tf->Refresh(p);
  EXPECT_EQ(FirstError(d).summary, "Unable to get requested ingest pipeline: ok");
  EXPECT_EQ(FirstError(d).detail, "Failed with: down");
  EXPECT_FALSE(p.state.IsNull());
}

TEST_P(IngestPipeline, AnswersWithoutThePipelineKeepTheState) {
  Instance p{kPipeline, {}, ""};
  MustApply(p, {{"name", "logs"}, {"description", "d"}, {"processors", json::array({R"({"drop":{}})"})}});
  ExpectBadReadsKeepState(p, "/_ingest/pipeline/logs", "Unable to get requested ingest pipeline: logs",
                          {
                              {"null", "The answer holds no object: it is JSON null."},
                              {"{}", "The answer holds no 'logs'."},
                              {R"({"other":{"processors":[]}})", "The answer holds no 'logs'."},
                              {R"({"logs":null})", "The answer holds no 'logs'."},
                              {R"({"logs":{}})", "The answer holds no 'logs.processors'."},
                              {R"({"logs":{"description":"d"}})", "The answer holds no 'logs.processors'."},
                          });
}

// ---- enrich policies ----------------------------------------------------------------------------

TEST_P(EnrichPolicy, Lifecycle) {
  fake.PutObject("index", "users", json::object());
  Instance e{kEnrich, {}, ""};
  json cfg = {{"name", "by_email"},
              {"policy_type", "match"},
              {"indices", json::array({"users"})},
              {"match_field", "email"},
              {"enrich_fields", json::array({"name", "city"})}};
  MustApply(e, cfg);
  EXPECT_EQ(Terraform::Attr(e.state, "id"), "cluster-1/by_email");
  auto put = fake.Last("PUT", "/_enrich/policy/by_email");
  ASSERT_TRUE(put);
  EXPECT_FALSE(put->JsonBody()["match"].contains("query"));
  EXPECT_EQ(fake.Count("PUT", "/_enrich/policy/by_email/_execute"), 1u);
  // Stored without a query: no replacement on the next plan.
  EXPECT_TRUE(Terraform::Attr(e.state, "query").is_null());
  ExpectSettled(e, cfg);
  // Import fills `execute` with its default: a matching configuration plans nothing.
  ExpectImportMatches(kEnrich, "cluster-1/by_email", cfg);

  // The data source reads the policy (no query shows as the text null).
  auto [ds, dd] = tf->ReadData(kEnrich, json{{"name", "by_email"}});
  ASSERT_FALSE(tfharness::HasError(dd)) << tfharness::Text(dd);
  EXPECT_EQ(Terraform::Attr(ds, "id"), "cluster-1/by_email");
  EXPECT_EQ(Terraform::Attr(ds, "policy_type"), "match");
  EXPECT_EQ(Terraform::Attr(ds, "match_field"), "email");
  EXPECT_EQ(Terraform::Attr(ds, "query"), "null");
  EXPECT_EQ(Terraform::Attr(ds, "indices"), json::array({"users"}));

  // Any change replaces the policy; without execute nothing runs it.
  json changed = cfg;
  changed["query"] = R"({"term": {"active": true}})";
  changed["execute"] = false;
  fake.ClearRequests();
  auto plan = MustApply(e, changed);
  EXPECT_FALSE(plan.requires_replace.empty());
  EXPECT_EQ(fake.Count("DELETE", "/_enrich/policy/by_email"), 1u);
  EXPECT_EQ(fake.Count("PUT", "/_enrich/policy/by_email/_execute"), 0u);
  EXPECT_EQ(fake.Last("PUT", "/_enrich/policy/by_email")->JsonBody()["match"]["query"],
            json::parse(R"({"term":{"active":true}})"));
  json reformatted = changed;
  reformatted["query"] = R"({ "term" : { "active" : true } })";
  ExpectSettled(e, reformatted);

  // Deleted on the server: the resource leaves state with a warning.
  fake.WithStore([](fakeferrisk::Store& s) { return s.Erase("enrich_policy", "by_email"); });
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(e)));
  EXPECT_TRUE(e.state.IsNull());
  if (InProcess()) {
    EXPECT_TRUE(Warned("Enrich policy \"by_email\" not found, removing from state"));
  }

  // A failed execution leaves the policy on the server.
  fake.FailNext("PUT", "/_enrich/policy/by_email/_execute", 200, R"({"status":{"phase":"FAILED"}})");
  auto d = tf->Apply(e, &cfg);
  EXPECT_EQ(FirstError(d).summary, "Unexpected response to executing enrich policy: FAILED");
  EXPECT_TRUE(fake.Object("enrich_policy", "by_email"));
}

// Only an empty list of policies (or a 404) is absence; what holds no list, or a policy without its
// members, keeps the state.
TEST_P(EnrichPolicy, AnswersWithoutThePolicyKeepTheState) {
  fake.PutObject("index", "users", json::object());
  Instance e{kEnrich, {}, ""};
  MustApply(e, {{"name", "by_email"},
                {"policy_type", "match"},
                {"indices", json::array({"users"})},
                {"match_field", "email"},
                {"enrich_fields", json::array({"name"})},
                {"execute", false}});
  ExpectBadReadsKeepState(
      e, "/_enrich/policy/by_email", "Unable to get requested EnrichPolicy: by_email",
      {
          {"null", "The answer holds no object: it is JSON null."},
          {"{}", "The answer holds no 'policies'."},
          {R"({"policies":null})", "The answer holds no 'policies'."},
          {R"({"policies":[{"config":{"match":{"name":"by_email"}}}]})",
           "The answer holds no 'policies[0].config.match.indices'."},
          {R"({"policies":[{"config":{"match":{"name":"by_email","indices":["users"],"match_field":"email"}}}]})",
           "The answer holds no 'policies[0].config.match.enrich_fields'."},
      });
  fake.FailNext("GET", "/_enrich/policy/by_email", 200, R"({"policies":[]})");
  EXPECT_FALSE(tfharness::HasError(tf->Refresh(e)));
  EXPECT_TRUE(e.state.IsNull());
}

TEST_P(EnrichPolicy, Validation) {
  json base = {{"name", "v"},
               {"policy_type", "match"},
               {"indices", json::array({"i"})},
               {"match_field", std::string(255, 'f')},
               {"enrich_fields", json::array({"x"})}};
  Instance fresh{kEnrich, {}, ""};
  EXPECT_FALSE(tfharness::HasError(tf->Plan(fresh, &base).diags));
  struct Case {
    const char* key;
    json value;
  };
  for (const auto& c :
       std::vector<Case>{{"match_field", std::string(256, 'f')}, {"policy_type", "Match"}, {"query", "{broken"}}) {
    json cfg = base;
    cfg[c.key] = c.value;
    EXPECT_TRUE(tfharness::HasError(tf->Plan(fresh, &cfg).diags)) << c.key;
  }
}

// ---- transforms ---------------------------------------------------------------------------------

json TransformConfig(const std::string& name) {
  return {
      {"name", name},
      {"source", json::array({json{{"indices", json::array({"orders"})}}})},
      {"destination", json::array({json{{"index", "orders_by_user"}}})},
      {"pivot",
       R"({"group_by":{"user":{"terms":{"field":"user"}}},"aggregations":{"n":{"value_count":{"field":"user"}}}})"}};
}

TEST_P(Transform, MetadataKeepsLargeIntegers) {
  Reconfigure("8.10.0");
  Instance t{kTransform, {}, ""};
  ExpectLargeIntegersKept(t, TransformConfig("big"), "metadata", "/_transform/big");
}

TEST_P(Transform, Lifecycle) {
  Reconfigure("8.10.0");
  Instance t{kTransform, {}, ""};
  json cfg = TransformConfig("orders");
  cfg["sync"] = json::array({json{{"time", json::array({json{{"field", "ts"}}})}}});
  MustApply(t, cfg);
  EXPECT_EQ(Terraform::Attr(t.state, "id"), "cluster-1/orders");
  auto put = fake.Last("PUT", "/_transform/orders");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->Param("defer_validation"), "false");
  EXPECT_EQ(put->Param("timeout"), "30000ms");
  json body = put->JsonBody();
  EXPECT_EQ(body["source"]["query"], json::parse(R"({"match_all":{}})"));
  EXPECT_EQ(body["frequency"], "1m");
  EXPECT_EQ(body["sync"], json::parse(R"({"time":{"field":"ts","delay":"60s"}})"));
  EXPECT_FALSE(body.contains("settings"));
  EXPECT_EQ(fake.Count("POST", "/_transform/orders/_start"), 0u);
  EXPECT_EQ(Terraform::Attr(t.state, "enabled"), false);
  ExpectSettled(t, cfg);

  // An update of the description sends no pivot and starts nothing; enabling starts it.
  json desc = cfg;
  desc["description"] = "per user";
  desc["max_page_search_size"] = 100;
  fake.ClearRequests();
  auto plan = MustApply(t, desc);
  EXPECT_TRUE(plan.requires_replace.empty());
  auto upd = fake.Last("POST", "/_transform/orders/_update");
  ASSERT_TRUE(upd);
  EXPECT_FALSE(upd->JsonBody().contains("pivot"));
  EXPECT_EQ(upd->JsonBody()["settings"], json::parse(R"({"max_page_search_size":100})"));
  EXPECT_EQ(fake.Count("POST", "/_transform/orders/_start"), 0u);
  json on = desc;
  on["enabled"] = true;
  MustApply(t, on);
  EXPECT_EQ(fake.Count("POST", "/_transform/orders/_start"), 1u);
  ExpectSettled(t, on);
  ExpectImportMatches(kTransform, "cluster-1/orders", on);

  // Stopped outside Terraform: the next plan starts it again.
  fake.WithStore([](fakeferrisk::Store& s) {
    (*s.Find("transform_state", "orders"))["state"] = "stopped";
    return true;
  });
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(t)));
  EXPECT_EQ(Terraform::Attr(t.state, "enabled"), false);
  MustApply(t, on);
  EXPECT_EQ(fake.Count("POST", "/_transform/orders/_start"), 2u);

  // A new pivot replaces the transform; destroy deletes with force.
  json repivot = on;
  repivot["pivot"] =
      R"({"group_by":{"u":{"terms":{"field":"user"}}},"aggregations":{"n":{"value_count":{"field":"user"}}}})";
  plan = MustApply(t, repivot);
  EXPECT_FALSE(plan.requires_replace.empty());
  EXPECT_EQ(fake.Last("DELETE", "/_transform/orders")->Param("force"), "true");
  fake.WithStore([](fakeferrisk::Store& s) { return s.Erase("transform", "orders"); });
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(t)));
  EXPECT_TRUE(t.state.IsNull());
  if (InProcess()) {
    EXPECT_TRUE(Warned("Transform \"orders\" not found, removing from state"));
  }
}

TEST_P(Transform, ShortAggregationsNameIsTheSameMember) {
  // The engine answers "aggs" as "aggregations": neither form replaces the transform.
  Reconfigure("8.10.0");
  Instance t{kTransform, {}, ""};
  json cfg = TransformConfig("short");
  cfg["pivot"] = R"({"group_by": {"user": {"terms": {"field": "user"}}}, "aggs": {"n": {"max": {"field": "ts"}}}})";
  MustApply(t, cfg);
  EXPECT_EQ(Terraform::Attr(t.state, "pivot"), cfg["pivot"]);
  json stored;
  fake.WithStore([&](fakeferrisk::Store& s) { return (stored = (*s.Find("transform", "short"))["pivot"]), true; });
  EXPECT_EQ(
      stored,
      json::parse(R"({"group_by":{"user":{"terms":{"field":"user"}}},"aggregations":{"n":{"max":{"field":"ts"}}}})"));
  ExpectSettled(t, cfg);

  // An import holds the long name, as states written before did; the short one plans nothing.
  Instance imported;
  ASSERT_FALSE(tfharness::HasError(tf->Import(kTransform, "cluster-1/short", &imported)));
  EXPECT_EQ(json::parse(Terraform::Attr(imported.state, "pivot").get<std::string>()), stored);
  EXPECT_FALSE(tf->Plan(imported, &cfg).changed);
  // Nor does the long name in the configuration over a state with the short one.
  json long_name = cfg;
  long_name["pivot"] =
      R"({"group_by": {"user": {"terms": {"field": "user"}}}, "aggregations": {"n": {"max": {"field": "ts"}}}})";
  EXPECT_FALSE(tf->Plan(t, &long_name).changed);

  // Under either name a changed aggregation replaces, and so does one changed on the server.
  json other = cfg;
  other["pivot"] = R"({"group_by": {"user": {"terms": {"field": "user"}}}, "aggs": {"n": {"min": {"field": "ts"}}}})";
  auto plan = tf->Plan(imported, &other);
  EXPECT_FALSE(plan.requires_replace.empty());
  fake.WithStore([](fakeferrisk::Store& s) {
    (*s.Find("transform", "short"))["pivot"]["aggregations"]["n"]["max"]["field"] = "created";
    return true;
  });
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(t)));
  plan = tf->Plan(t, &cfg);
  EXPECT_FALSE(plan.requires_replace.empty());
  MustApply(t, cfg);
  ExpectSettled(t, cfg);
}

// A setting removed on the server reads back as the engine's default (unset, or true where true
// is the default), and the next plan puts it back. (A configured false is the unset form of a
// boolean whose default is false: its removal plans nothing.)
TEST_P(Transform, SettingsRemovedOnTheServer) {
  Reconfigure("8.10.0");
  const std::vector<std::pair<std::string, json>> settings = {
      {"align_checkpoints", false}, {"dates_as_epoch_millis", true}, {"deduce_mappings", false},
      {"docs_per_second", 50.0},    {"max_page_search_size", 100},   {"num_failure_retries", 3},
      {"unattended", true}};
  json cfg = TransformConfig("tuned");
  for (const auto& [key, value] : settings) cfg[key] = value;
  Instance t{kTransform, {}, ""};
  MustApply(t, cfg);
  ExpectSettled(t, cfg);
  const json applied = (*fake.Object("transform", "tuned"))["settings"];
  for (const auto& setting : settings) {
    const std::string& key = setting.first;
    SCOPED_TRACE(key);
    fake.WithStore([&](fakeferrisk::Store& st) { return (*st.Find("transform", "tuned"))["settings"].erase(key); });
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(t)));
    EXPECT_EQ(Terraform::Attr(t.state, key), setting.second == false ? json(true) : json());
    EXPECT_TRUE(tf->Plan(t, &cfg).changed);
    MustApply(t, cfg);
    ExpectSettled(t, cfg);
    EXPECT_EQ((*fake.Object("transform", "tuned"))["settings"], applied);
  }
}

// The engine's update keeps what it is not given: what the configuration stops writing is cleared
// in the form the engine's parser takes (a text or an object empty, a setting or the retention
// policy null) and is gone after the apply, a false or 0 written on purpose reaches the engine, and
// what neither the state nor the configuration holds is never named.
TEST_P(Transform, WhatTheConfigurationWritesIsWhatTheEngineHolds) {
  Reconfigure("8.10.0");
  json bare = TransformConfig("tuned");
  json full = bare;
  full["description"] = "per user";
  full["metadata"] = R"({"team":"a"})";
  full["destination"][0]["pipeline"] = "enrich";
  full["sync"] = json::array({json{{"time", json::array({json{{"field", "ts"}}})}}});
  full["retention_policy"] = json::array({json{{"time", json::array({json{{"field", "ts"}, {"max_age", "30d"}}})}}});
  const json written = {{"align_checkpoints", false}, {"dates_as_epoch_millis", true}, {"deduce_mappings", false},
                        {"docs_per_second", 0},       {"max_page_search_size", 500},   {"num_failure_retries", 0},
                        {"unattended", true}};
  for (const auto& [key, value] : written.items()) full[key] = value;
  Instance t{kTransform, {}, ""};
  MustApply(t, full);
  auto stored = [&] { return *fake.Object("transform", "tuned"); };
  EXPECT_EQ(stored()["settings"], written);
  ExpectSettled(t, full);

  // Each member alone, dropped or written empty, then all of them: the engine no longer holds it,
  // or holds it empty. Sync cannot be dropped by an update: the transform is replaced.
  const struct {
    const char* attribute;
    const char* written;  // what the configuration writes instead; none: nothing
    const char* member;   // in the engine's form
    const char* sent;     // what the update carries for it; none: the transform is replaced
    const char* held;     // what the engine then holds; none: nothing
  } removed[] = {{"description", nullptr, "description", R"("")", R"("")"},
                 {"description", R"("")", "description", R"("")", R"("")"},
                 {"metadata", nullptr, "_meta", "{}", "{}"},
                 {"metadata", R"("")", "_meta", "{}", "{}"},
                 {"sync", nullptr, "sync", nullptr, nullptr},
                 {"retention_policy", nullptr, "retention_policy", "null", nullptr},
                 {"max_page_search_size", nullptr, "settings/max_page_search_size", "null", nullptr},
                 {"align_checkpoints", nullptr, "settings/align_checkpoints", "null", nullptr},
                 {"unattended", nullptr, "settings/unattended", "null", nullptr}};
  for (const auto& r : removed) {
    SCOPED_TRACE(std::string(r.attribute) + (r.written ? " written empty" : " dropped"));
    json cfg = full;
    cfg.erase(r.attribute);
    if (r.written) cfg[r.attribute] = json::parse(r.written);
    const json::json_pointer at(std::string("/") + r.member);
    fake.ClearRequests();
    auto plan = MustApply(t, cfg);
    EXPECT_TRUE(plan.changed);
    EXPECT_EQ(plan.requires_replace.empty(), r.sent != nullptr);
    if (r.sent) {
      json body = fake.Last("POST", "/_transform/tuned/_update")->JsonBody();
      EXPECT_EQ(body.value(at, json("absent")), json::parse(r.sent));
    }
    EXPECT_EQ(stored().value(at, json("absent")), r.held ? json::parse(r.held) : json("absent"));
    ExpectSettled(t, cfg);
    MustApply(t, full);
    EXPECT_TRUE(stored().contains(at));
  }

  // All but sync at once, in one update.
  json continuous = bare;
  continuous["sync"] = full["sync"];
  EXPECT_TRUE(MustApply(t, continuous).requires_replace.empty());
  json held = stored();
  EXPECT_EQ(held["description"], "");
  EXPECT_EQ(held["_meta"], json::object());
  EXPECT_FALSE(held.contains("retention_policy"));
  EXPECT_EQ(held["dest"], json::parse(R"({"index":"orders_by_user"})"));
  EXPECT_EQ(held["settings"], json::object());
  ExpectSettled(t, continuous);
  EXPECT_FALSE(MustApply(t, bare).requires_replace.empty());
  ExpectSettled(t, bare);

  // An update that changes something else says nothing of the members neither side holds.
  json often = bare;
  often["frequency"] = "5m";
  fake.ClearRequests();
  MustApply(t, often);
  json body = fake.Last("POST", "/_transform/tuned/_update")->JsonBody();
  EXPECT_EQ(body["frequency"], "5m");
  for (const char* never : {"description", "_meta", "sync", "retention_policy", "settings"})
    EXPECT_FALSE(body.contains(never)) << never;
  ExpectSettled(t, often);
  MustApply(t, bare);

  // A false written over the engine's default of true plans, and reaches it.
  for (const char* key : {"align_checkpoints", "deduce_mappings"}) {
    SCOPED_TRACE(key);
    json off = bare;
    off[key] = false;
    EXPECT_TRUE(MustApply(t, off).changed);
    EXPECT_EQ(stored()["settings"], json({{key, false}}));
    ExpectSettled(t, off);
    MustApply(t, bare);
    EXPECT_EQ(stored()["settings"], json::object());
  }
  ExpectImportMatches(kTransform, "cluster-1/tuned", bare);
}

// A transform re-created through the engine's own API with another pivot: the refresh holds the
// pivot as the server does, and the plan replaces the transform to put the configured one back.
TEST_P(Transform, RecreatedOnTheServer) {
  Reconfigure("8.10.0");
  Instance t{kTransform, {}, ""};
  json cfg = TransformConfig("sales");
  cfg["pivot"] =
      R"({"group_by":{"user":{"terms":{"field":"user"}}},"aggregations":{"total":{"sum":{"field":"price"}}}})";
  MustApply(t, cfg);
  const json written = fake.Last("PUT", "/_transform/sales")->JsonBody();
  const json stored = fake.Object("transform", "sales").value()["pivot"];

  const struct {
    const char* what;
    const char* pivot;  // as written to the engine
    const char* held;   // the state's pivot after a refresh
  } cases[] = {
      {"an aggregation replaced",
       R"({"group_by":{"user":{"terms":{"field":"user"}}},"aggs":{"total":{"avg":{"field":"price"}}}})",
       R"({"group_by":{"user":{"terms":{"field":"user"}}},"aggregations":{"total":{"avg":{"field":"price"}}}})"},
      {"an aggregation added",
       R"({"group_by":{"user":{"terms":{"field":"user"}}},)"
       R"("aggs":{"total":{"sum":{"field":"price"}},"orders":{"value_count":{"field":"order_id"}}}})",
       R"({"group_by":{"user":{"terms":{"field":"user"}}},)"
       R"("aggregations":{"total":{"sum":{"field":"price"}},"orders":{"value_count":{"field":"order_id"}}}})"},
      {"a group added",
       R"({"group_by":{"user":{"terms":{"field":"user"}},"shop":{"terms":{"field":"shop"}}},)"
       R"("aggregations":{"total":{"sum":{"field":"price"}}}})",
       R"({"group_by":{"user":{"terms":{"field":"user"}},"shop":{"terms":{"field":"shop"}}},)"
       R"("aggregations":{"total":{"sum":{"field":"price"}}}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json body = written;
    body["pivot"] = json::parse(c.pivot);
    ASSERT_EQ(fake.Send("DELETE", "/_transform/sales").first, 200);
    ASSERT_EQ(fake.Send("PUT", "/_transform/sales", body.dump()).first, 200);
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(t)));
    EXPECT_EQ(json::parse(Terraform::Attr(t.state, "pivot").get<std::string>()), json::parse(c.held));
    auto plan = MustApply(t, cfg);
    EXPECT_FALSE(plan.requires_replace.empty());
    EXPECT_EQ(fake.Object("transform", "sales").value()["pivot"], stored);
    ExpectSettled(t, cfg);
  }
}

TEST_P(Transform, BatchRunKeepsEnabled) {
  // Without sync the transform stops by itself after its run: `enabled` stays, nothing restarts.
  Reconfigure("8.10.0");
  Instance t{kTransform, {}, ""};
  json cfg = TransformConfig("once");
  cfg["enabled"] = true;
  MustApply(t, cfg);
  EXPECT_EQ(fake.Count("POST", "/_transform/once/_start"), 1u);
  EXPECT_EQ(Terraform::Attr(t.state, "enabled"), true);
  ExpectSettled(t, cfg);
  MustApply(t, cfg);
  EXPECT_EQ(fake.Count("POST", "/_transform/once/_start"), 1u);
  ExpectImportMatches(kTransform, "cluster-1/once", cfg);
  // Disabling still stops it (the server accepts a stop of a stopped transform).
  json off = cfg;
  off["enabled"] = false;
  MustApply(t, off);
  EXPECT_EQ(fake.Count("POST", "/_transform/once/_stop"), 1u);
  ExpectSettled(t, off);
}

TEST_P(Transform, OlderServers) {
  // 7.2.0: frequency and the destination pipeline are dropped with a warning, and their
  // configured values stay in state.
  Reconfigure("7.2.0");
  Instance t{kTransform, {}, ""};
  json cfg = TransformConfig("old");
  cfg["destination"][0]["pipeline"] = "enrich_orders";
  cfg["metadata"] = R"({"team":"a"})";
  MustApply(t, cfg);
  json body = fake.Last("PUT", "/_transform/old")->JsonBody();
  EXPECT_FALSE(body.contains("frequency"));
  EXPECT_FALSE(body["dest"].contains("pipeline"));
  EXPECT_FALSE(body.contains("_meta"));
  EXPECT_FALSE(fake.Last("PUT", "/_transform/old")->Param("timeout"));
  if (InProcess()) {
    EXPECT_TRUE(Warned("Setting [frequency] not allowed for Ferrisk server version 7.2.0; min required is 7.3.0"));
    EXPECT_TRUE(
        Warned("Setting [destination.pipeline] not allowed for Ferrisk server version 7.2.0; min required is 7.3.0"));
    EXPECT_TRUE(Warned("Setting [metadata] not allowed for Ferrisk server version 7.2.0; min required is 7.16.0"));
  }
  ExpectSettled(t, cfg);

  // 8.4.0 drops unattended and still creates the transform.
  Reconfigure("8.4.0");
  Instance u{kTransform, {}, ""};
  json ucfg = TransformConfig("unattended");
  ucfg["unattended"] = true;
  ucfg["num_failure_retries"] = 5;
  MustApply(u, ucfg);
  EXPECT_EQ(fake.Last("PUT", "/_transform/unattended")->JsonBody()["settings"],
            json::parse(R"({"num_failure_retries":5})"));
  if (InProcess()) {
    EXPECT_TRUE(Warned("Setting [unattended] not allowed for Ferrisk server version 8.4.0; min required is 8.5.0"));
  }
  ExpectSettled(u, ucfg);
  // Nor is it cleared when the configuration drops it: the server does not know the setting.
  json dropped = ucfg;
  dropped.erase("unattended");
  dropped.erase("num_failure_retries");
  MustApply(u, dropped);
  EXPECT_EQ(fake.Last("POST", "/_transform/unattended/_update")->JsonBody()["settings"],
            json::parse(R"({"num_failure_retries":null})"));
  ExpectSettled(u, dropped);

  // Below 7.2.0 transforms are refused before anything is sent.
  Reconfigure("7.1.0");
  Instance v{kTransform, {}, ""};
  auto d = tf->Apply(v, &cfg);
  EXPECT_EQ(FirstError(d).summary, "Transforms not supported");
  EXPECT_EQ(FirstError(d).detail, "Transform feature requires a minimum Ferrisk version of \"7.2.0\"");
  EXPECT_EQ(fake.Count("PUT", "/_transform/old2"), 0u);
}

TEST_P(Transform, Validation) {
  Instance fresh{kTransform, {}, ""};
  json both = TransformConfig("x1");
  both["latest"] = R"({"unique_key":["user"],"sort":"ts"})";
  json neither = TransformConfig("x1");
  neither.erase("pivot");
  json upper = TransformConfig("Bad-Name");
  json dotdest = TransformConfig("x1");
  dotdest["destination"][0]["index"] = "..";
  json settings = TransformConfig("x1");
  settings["max_page_search_size"] = 5;
  for (const auto& cfg : {both, neither, upper, dotdest, settings}) {
    EXPECT_TRUE(tfharness::HasError(tf->Plan(fresh, &cfg).diags)) << cfg.dump();
  }
  json good = TransformConfig("x1");
  EXPECT_FALSE(tfharness::HasError(tf->Plan(fresh, &good).diags));
}

TEST_P(Transform, AnswersWithoutTheTransformKeepTheState) {
  Reconfigure("8.10.0");
  Instance t{kTransform, {}, ""};
  MustApply(t, TransformConfig("orders"));
  ExpectBadReadsKeepState(
      t, "/_transform/orders", "Unable to get requested transform: orders",
      {
          {"null", "The answer holds no object: it is JSON null."},
          {R"({"count":1,"transforms":[{"id":"orders"}]})", "The answer holds no 'transforms[0].source'."},
          {R"({"count":1,"transforms":[{"id":"orders","source":{"index":["orders"]}}]})",
           "The answer holds no 'transforms[0].dest'."},
      });
}

// ---- watches ------------------------------------------------------------------------------------

TEST_P(Watch, MetadataKeepsLargeIntegers) {
  Instance w{kWatch, {}, ""};
  ExpectLargeIntegersKept(w, {{"watch_id", "big"}, {"trigger", R"({"schedule": {"interval": "1m"}})"}}, "metadata",
                          "/_watcher/watch/big", true);
}

TEST_P(Watch, Lifecycle) {
  Instance w{kWatch, {}, ""};
  json cfg = {{"watch_id", "errors"}, {"trigger", R"({"schedule": {"interval": "1m"}})"}};
  MustApply(w, cfg);
  EXPECT_EQ(Terraform::Attr(w.state, "id"), "cluster-1/errors");
  auto put = fake.Last("PUT", "/_watcher/watch/errors");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->Param("active"), "true");
  EXPECT_EQ(
      put->body,
      R"({"trigger":{"schedule":{"interval":"1m"}},"input":{"none":{}},"condition":{"always":{}},"actions":{},"metadata":{},"throttle_period_in_millis":5000})");
  ExpectSettled(w, cfg);
  ExpectImportMatches(kWatch, "cluster-1/errors", cfg);

  // Inactive, a transform and no throttling: an in-place put that says the 0.
  json off = cfg;
  off["active"] = false;
  off["transform"] = R"({"script": "return ctx.payload"})";
  off["throttle_period_in_millis"] = 0;
  auto plan = MustApply(w, off);
  EXPECT_TRUE(plan.requires_replace.empty());
  put = fake.Last("PUT", "/_watcher/watch/errors");
  EXPECT_EQ(put->Param("active"), "false");
  EXPECT_EQ(put->JsonBody()["throttle_period_in_millis"], 0);
  EXPECT_EQ(Terraform::Attr(w.state, "active"), false);
  ExpectSettled(w, off);

  // Activated outside Terraform: planned back.
  fake.WithStore([](fakeferrisk::Store& s) {
    (*s.Find("watch", "errors"))["active"] = true;
    return true;
  });
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(w)));
  EXPECT_TRUE(tf->Plan(w, &off).changed);

  // A trigger that is JSON but no object fails at the put; nothing is sent.
  Instance bad{kWatch, {}, ""};
  json arr = {{"watch_id", "bad"}, {"trigger", "[1]"}};
  auto d = tf->Apply(bad, &arr);
  EXPECT_EQ(FirstError(d).summary, "cannot decode a JSON array into an object");
  EXPECT_EQ(fake.Count("PUT", "/_watcher/watch/bad"), 0u);

  fake.WithStore([](fakeferrisk::Store& s) { return s.Erase("watch", "errors"); });
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(w)));
  EXPECT_TRUE(w.state.IsNull());
  if (InProcess()) {
    EXPECT_TRUE(Warned("Watch \"errors\" not found, removing from state"));
  }
}

// A watch the engine answers in the form it parsed it in: the search request with its defaults,
// script texts as objects with their language, the logging action's level, the action's throttle
// period in milliseconds.
json ParsedFormsWatch() {
  return {{"watch_id", "forms"},
          {"trigger", R"({"schedule": {"interval": "10m"}})"},
          {"input", R"({"search": {"request": {"indices": ["logs"], "body": {"query": {"match_all": {}}}}}})"},
          {"condition", R"({"script": "return true"})"},
          {"actions", R"({"log": {"throttle_period": "15m", "logging": {"text": "found"}}})"},
          {"transform", R"({"script": {"source": "return ctx.payload"}})"}};
}

TEST_P(Watch, AnswerInTheEnginesFormKeepsTheConfiguredTexts) {
  Instance w{kWatch, {}, ""};
  const json cfg = ParsedFormsWatch();
  auto plan = MustApply(w, cfg);
  for (const char* attribute : {"input", "condition", "actions", "transform"}) {
    EXPECT_EQ(Terraform::Attr(w.state, attribute), cfg[attribute]) << attribute;
  }
  ExpectSettled(w, cfg);
  json stored;
  fake.WithStore([&](fakeferrisk::Store& s) { return (stored = (*s.Find("watch", "forms"))["watch"]), true; });
  EXPECT_EQ(stored["input"]["search"]["request"]["search_type"], "query_then_fetch");
  EXPECT_EQ(stored["condition"], json::parse(R"({"script":{"source":"return true","lang":"lullscript"}})"));
  EXPECT_EQ(stored["actions"]["log"],
            json::parse(R"({"throttle_period_in_millis":900000,"logging":{"text":"found","level":"info"}})"));

  // What the server changes behind Terraform's back plans only where the configuration named it.
  struct Change {
    const char* what;
    const char* pointer;
    json value;
    bool planned;
  } changes[] = {
      {"a configured text", "/actions/log/logging/text", "other", true},
      {"the throttle period", "/actions/log/throttle_period_in_millis", 60000, true},
      {"a script's source", "/condition/script/source", "return false", true},
      {"a default the configuration never named", "/input/search/request/search_type", "dfs_query_then_fetch", false},
      {"the logging level", "/actions/log/logging/level", "debug", false},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    fake.WithStore([&](fakeferrisk::Store& s) {
      (*s.Find("watch", "forms"))["watch"][json::json_pointer(c.pointer)] = c.value;
      return true;
    });
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(w)));
    EXPECT_EQ(tf->Plan(w, &cfg).changed, c.planned);
    MustApply(w, cfg);
    ExpectSettled(w, cfg);
  }

  // A member the configuration no longer names is planned and sent.
  json plain = cfg;
  plain["actions"] = R"({"log": {"logging": {"text": "found"}}})";
  plan = MustApply(w, plain);
  EXPECT_TRUE(plan.changed);
  EXPECT_FALSE(fake.Last("PUT", "/_watcher/watch/forms")->JsonBody()["actions"]["log"].contains("throttle_period"));
  ExpectSettled(w, plain);

  // An import takes the engine's form: one update in place sends the configuration, then nothing.
  Instance imported;
  ASSERT_FALSE(tfharness::HasError(tf->Import(kWatch, "cluster-1/forms", &imported)));
  plan = MustApply(imported, cfg);
  EXPECT_TRUE(plan.changed);
  EXPECT_TRUE(plan.requires_replace.empty());
  ExpectSettled(imported, cfg);
}

// Changes made through the engine's own API: a configured member the server holds otherwise reaches
// the state as the server holds it, and so does a member only the server holds, unless it is one
// the engine fills in; the plan puts the configuration back (the engine replaces the whole watch).
TEST_P(Watch, ChangedOnTheServer) {
  Instance w{kWatch, {}, ""};
  const json cfg = {
      {"watch_id", "changed"},
      {"trigger", R"({"schedule": {"interval": "10m"}})"},
      {"input", R"({"search": {"request": {"indices": ["logs"], "body": {"query": {"match": {"level": "error"}}}}}})"},
      {"condition", R"({"compare": {"ctx.payload.hits.total": {"gt": 0}}})"},
      {"actions", R"({"log": {"throttle_period": "15m", "logging": {"text": "found"}}})"},
      {"transform", R"({"script": {"source": "return ctx.payload"}})"}};
  MustApply(w, cfg);
  const json written = fake.Last("PUT", "/_watcher/watch/changed")->JsonBody();
  const json stored = fake.Object("watch", "changed").value()["watch"];

  struct Case {
    const char* what;
    const char* pointer;  // into the watch as written
    json value;
    const char* attribute;
    json held;  // the attribute after a refresh; null: the configured text, and no plan
  } cases[] = {
      {"a condition replaced", "/condition", json::parse(R"({"script": {"source": "return true"}})"), "condition",
       json::parse(R"({"script": {"source": "return true", "lang": "lullscript"}})")},
      {"a trigger replaced", "/trigger/schedule", json::parse(R"({"cron": "0 0 * * * ?"})"), "trigger",
       json::parse(R"({"schedule": {"cron": "0 0 * * * ?"}})")},
      {"a query replaced", "/input/search/request/body/query", json::parse(R"({"term": {"level": "error"}})"), "input",
       json::parse(
           R"({"search": {"request": {"indices": ["logs"], "body": {"query": {"term": {"level": "error"}}}}}})")},
      {"an action added", "/actions/copy_out", json::parse(R"({"index": {"index": "elsewhere"}})"), "actions",
       json::parse(R"({"log": {"throttle_period": "15m", "logging": {"text": "found"}},)"
                   R"( "copy_out": {"index": {"index": "elsewhere"}}})")},
      {"a search type the configuration never named", "/input/search/request/search_type", "dfs_query_then_fetch",
       "input", nullptr},
      {"a logging level the configuration never named", "/actions/log/logging/level", "debug", "actions", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json body = written;
    body[json::json_pointer(c.pointer)] = c.value;
    ASSERT_EQ(fake.Send("PUT", "/_watcher/watch/changed", body.dump()).first, 200);
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(w)));
    auto plan = tf->Plan(w, &cfg);
    ASSERT_FALSE(tfharness::HasError(plan.diags)) << tfharness::Text(plan.diags);
    if (c.held.is_null()) {
      EXPECT_EQ(Terraform::Attr(w.state, c.attribute), cfg[c.attribute]);
      EXPECT_FALSE(plan.changed);
      continue;
    }
    EXPECT_EQ(json::parse(Terraform::Attr(w.state, c.attribute).get<std::string>()), c.held);
    EXPECT_TRUE(plan.changed);
    EXPECT_TRUE(plan.requires_replace.empty());
    MustApply(w, cfg);
    EXPECT_EQ(fake.Object("watch", "changed").value()["watch"], stored);
    ExpectSettled(w, cfg);
  }

  // The transform dropped on the server: the state holds none, and the plan puts it back.
  json body = written;
  body.erase("transform");
  ASSERT_EQ(fake.Send("PUT", "/_watcher/watch/changed", body.dump()).first, 200);
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(w)));
  EXPECT_TRUE(Terraform::Attr(w.state, "transform").is_null());
  EXPECT_TRUE(MustApply(w, cfg).changed);
  EXPECT_EQ(fake.Object("watch", "changed").value()["watch"], stored);
  ExpectSettled(w, cfg);
}

TEST_P(Watch, AnswersWithoutTheWatchKeepTheState) {
  Instance w{kWatch, {}, ""};
  MustApply(w, {{"watch_id", "errors"}, {"trigger", R"({"schedule": {"interval": "1m"}})"}});
  ExpectBadReadsKeepState(
      w, "/_watcher/watch/errors", "Unable to find watch on cluster.",
      {
          {"null", "The answer holds no object: it is JSON null."},
          {"{}", "The answer holds no 'watch'."},
          {R"({"found":true,"watch":{"trigger":{"schedule":{"interval":"1m"}}}})", "The answer holds no 'status'."},
      });
}

// ---- Pipewick pipelines -------------------------------------------------------------------------

TEST_P(PipewickPipeline, Lifecycle) {
  if (InProcess()) unsetenv("FERRISK_USERNAME");
  Instance p{kPipewick, {}, ""};
  json cfg = {{"pipeline_id", "ingest"}, {"pipeline", "input { stdin {} }"}};
  MustApply(p, cfg);
  EXPECT_EQ(Terraform::Attr(p.state, "id"), "cluster-1/ingest");
  auto put = fake.Last("PUT", "/_pipewick/pipeline/ingest");
  ASSERT_TRUE(put);
  json body = put->JsonBody();
  EXPECT_EQ(body["pipeline_settings"], json::object());
  EXPECT_EQ(body["pipeline_metadata"], json::parse(R"({"type":"pipewick_pipeline","version":1})"));
  EXPECT_FALSE(body.contains("description"));
  const std::string stamp = body["last_modified"];
  EXPECT_EQ(stamp.size(), 24u) << stamp;
  EXPECT_EQ(Terraform::Attr(p.state, "last_modified"), stamp);
  if (InProcess()) {
    EXPECT_EQ(body["username"], "api_key");
  }
  ExpectSettled(p, cfg);

  // Settings: integers go out as numbers and come back; a written false or 0 is sent.
  json set = cfg;
  set["pipeline_workers"] = 4;
  set["queue_drain"] = false;
  set["queue_checkpoint_writes"] = 0;
  set["queue_max_bytes"] = "1024mb";
  set["description"] = "main";
  auto plan = MustApply(p, set);
  EXPECT_TRUE(plan.requires_replace.empty());
  body = fake.Last("PUT", "/_pipewick/pipeline/ingest")->JsonBody();
  EXPECT_EQ(
      body["pipeline_settings"],
      json::parse(
          R"({"pipeline.workers":4,"queue.checkpoint.writes":0,"queue.drain":false,"queue.max_bytes":"1024mb"})"));
  EXPECT_EQ(Terraform::Attr(p.state, "pipeline_workers"), 4);
  EXPECT_EQ(Terraform::Attr(p.state, "queue_drain"), false);
  ExpectSettled(p, set);
  ExpectImportMatches(kPipewick, "cluster-1/ingest", set);

  // A setting the resource does not manage is ignored with a warning.
  fake.WithStore([](fakeferrisk::Store& s) {
    (*s.Find("pipewick_pipeline", "ingest"))["pipeline_settings"]["pipeline.ecs"] = "x";
    return true;
  });
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(p)));
  if (InProcess()) {
    EXPECT_TRUE(Warned("setting 'pipeline.ecs' is not currently managed by terraform provider and has been ignored"));
  }
  EXPECT_FALSE(tf->Plan(p, &set).changed);

  fake.WithStore([](fakeferrisk::Store& s) { return s.Erase("pipewick_pipeline", "ingest"); });
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(p)));
  EXPECT_TRUE(p.state.IsNull());
  if (InProcess()) {
    EXPECT_TRUE(Warned("Pipewick pipeline \"ingest\" not found, removing from state"));
  }
}

// A setting removed on the engine reads back unset, and the next plan puts it back, a written 0 or
// false too.
TEST_P(PipewickPipeline, SettingsRemovedOnTheEngine) {
  struct Case {
    std::string setting;  // removed from the stored pipeline's settings
    std::string attribute;
  };
  const std::vector<Case> cases = {{"pipeline.workers", "pipeline_workers"},
                                   {"queue.max_bytes", "queue_max_bytes"},
                                   {"queue.drain", "queue_drain"},
                                   {"queue.checkpoint.writes", "queue_checkpoint_writes"},
                                   {"queue.checkpoint.retry", "queue_checkpoint_retry"}};
  const json cfg = {{"pipeline_id", "tuned"},
                    {"pipeline", "input { stdin {} }"},
                    {"pipeline_workers", 4},
                    {"queue_max_bytes", "1024mb"},
                    {"queue_drain", true},
                    {"queue_checkpoint_writes", 0},
                    {"queue_checkpoint_retry", false}};
  Instance p{kPipewick, {}, ""};
  MustApply(p, cfg);
  ExpectSettled(p, cfg);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    fake.WithStore([&](fakeferrisk::Store& st) {
      return (*st.Find("pipewick_pipeline", "tuned"))["pipeline_settings"].erase(c.setting);
    });
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(p)));
    EXPECT_TRUE(Terraform::Attr(p.state, c.attribute).is_null());
    EXPECT_TRUE(tf->Plan(p, &cfg).changed);
    MustApply(p, cfg);
    ExpectSettled(p, cfg);
    EXPECT_EQ((*fake.Object("pipewick_pipeline", "tuned"))["pipeline_settings"],
              json::parse(R"({"pipeline.workers":4,"queue.checkpoint.retry":false,"queue.checkpoint.writes":0,
                              "queue.drain":true,"queue.max_bytes":"1024mb"})"));
  }
}

TEST_P(PipewickPipeline, AnswersWithoutThePipelineKeepTheState) {
  Instance p{kPipewick, {}, ""};
  MustApply(p, {{"pipeline_id", "ingest"}, {"pipeline", "input { stdin {} }"}});
  ExpectBadReadsKeepState(p, "/_pipewick/pipeline/ingest", "Unable to find pipewick pipeline on cluster.",
                          {
                              {"null", "The answer holds no object: it is JSON null."},
                              {R"({"ingest":{}})", "The answer holds no 'ingest.pipeline'."},
                          });
}

TEST_P(PipewickPipeline, MetadataKeepsLargeIntegers) {
  Instance p{kPipewick, {}, ""};
  ExpectLargeIntegersKept(p, {{"pipeline_id", "big"}, {"pipeline", "input { stdin {} }"}}, "pipeline_metadata",
                          "/_pipewick/pipeline/big");
}

TEST_P(PipewickPipeline, UsernameFromEnvironmentAndValidation) {
  Instance fresh{kPipewick, {}, ""};
  const std::vector<std::pair<std::string, bool>> sizes = {
      {"1024mb", true}, {"4gb", true}, {"4 GB", false}, {"4g", false}};
  for (const auto& [size, ok] : sizes) {
    json cfg = {{"pipeline_id", "v"}, {"pipeline", "x"}, {"queue_max_bytes", size}};
    EXPECT_EQ(tfharness::HasError(tf->Plan(fresh, &cfg).diags), !ok) << size;
  }
  // Enumerations are exact; workers start at one.
  const std::vector<std::pair<std::string, json>> refused = {{"pipeline_workers", 0},
                                                             {"queue_type", "disk"},
                                                             {"queue_type", "Memory"},
                                                             {"pipeline_ordered", "yes"},
                                                             {"pipeline_qms_compatibility", "v7"}};
  for (const auto& [key, value] : refused) {
    json cfg = {{"pipeline_id", "v"}, {"pipeline", "x"}, {key, value}};
    EXPECT_TRUE(tfharness::HasError(tf->Plan(fresh, &cfg).diags)) << key << "=" << value.dump();
  }
  if (!InProcess()) return;
  setenv("FERRISK_USERNAME", "deployer", 1);
  Instance p{kPipewick, {}, ""};
  json cfg = {{"pipeline_id", "env"}, {"pipeline", "x"}};
  MustApply(p, cfg);
  unsetenv("FERRISK_USERNAME");
  EXPECT_EQ(fake.Last("PUT", "/_pipewick/pipeline/env")->JsonBody()["username"], "deployer");
}

}  // namespace
}  // namespace ferrisk_older
