// The data-processing operations against the fake search engine: paths, queries and bodies sent,
// absence, lookups in keyed answers, the transform version gates and the enrich translations.
#include <functional>

#include <gtest/gtest.h>

#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/models/ingest.h"
#include "internal/models/objects.h"
#include "internal/utils/diags.h"
#include "testing/fakeferrisk/fakeferrisk.h"

namespace {

using fakeferrisk::Json;

// Each test gets its own fake server and a client holder pointed at it. A test either runs an
// operation against what the server has stored, or first queues an answer with FailNext for the
// next request on a path. It then looks at the returned value and diagnostics, and asks the fake
// through Last or Count what was sent. State builds up inside a test, so later steps often depend
// on what earlier ones stored or left queued.
class DataOps : public ::testing::Test {
 protected:
  // A fresh holder: the server version is cached per holder.
  clients::ApiClientPtr Holder() {
    clients::config::Client cfg;
    ferriskclient::Config fk;
    fk.Addresses = {fake.Url()};
    // With retries on, a second attempt could get past an answer queued for one request, and the
    // tests would no longer see the error they provoke.
    fk.DisableRetry = true;
    cfg.Ferrisk = fk;
    auto h = clients::NewApiClientFromConfig(cfg, "test");
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and this
    // function has to return a holder.
    EXPECT_TRUE(h.ok()) << h.error().message();
    return *h;
  }
  void SetUp() override { api = Holder(); }

  // Declared before api, so it is built first and destroyed last: the holder made from its address
  // is released while the server still exists.
  fakeferrisk::Server fake;
  clients::ApiClientPtr api;
  common::Context ctx = common::Context::Background();
};

// Expects exactly one diagnostic, of error severity, with this exact summary. Only the start of
// the detail is compared, so an empty prefix accepts every detail; a detail shorter than the
// prefix is compared whole and fails.
void ExpectOneError(const clients::ferrisk::Diagnostics& d, const std::string& summary,
                    const std::string& detail_prefix) {
  // Checked first since the lines below read d[0]. A failing ASSERT leaves only this helper, and
  // the calling test goes on.
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].Severity, framework::diag::Severity::Error);
  EXPECT_EQ(d[0].Summary, summary);
  EXPECT_EQ(d[0].Detail.substr(0, detail_prefix.size()), detail_prefix) << d[0].Detail;
}

// Takes the pipeline "p1" from a refused put through an accepted one, a read and two deletes.
// Queued answers in between show how a read tells absence (no value, no diagnostics) from an
// answer it cannot use (no value, one error).
TEST_F(DataOps, IngestPipelines) {
  // Without processors the body carries "processors": null and nothing else; the engine refuses it.
  models::IngestPipeline bare;
  bare.Name = "p1";
  auto d = clients::ferrisk::PutIngestPipeline(ctx, *api, bare);
  ExpectOneError(d, "Unable to create or update ingest pipeline: p1", "Failed with: ");
  // The body is compared as text, so extra members would fail the test as well. The fake records
  // the request even though it refuses it.
  EXPECT_EQ(fake.Last("PUT", "/_ingest/pipeline/p1")->body, R"({"processors":null})");

  models::IngestPipeline p;
  p.Name = "p1";
  p.Description = "d";
  p.Processors = std::vector<Json>{Json::parse(R"({"set":{"field":"a","value":"1"}})")};
  p.Metadata = Json::object();  // empty, and sent: a user may write "{}"
  ASSERT_TRUE(clients::ferrisk::PutIngestPipeline(ctx, *api, p).empty());
  // A comparison of text also fixes the order of the members, which is not alphabetical here:
  // description, processors, then _meta.
  EXPECT_EQ(fake.Last("PUT", "/_ingest/pipeline/p1")->body,
            R"({"description":"d","processors":[{"set":{"field":"a","value":"1"}}],"_meta":{}})");

  auto [got, gd] = clients::ferrisk::GetIngestPipeline(ctx, *api, "p1");
  ASSERT_TRUE(gd.empty());
  ASSERT_TRUE(got);
  EXPECT_EQ(got->Name, "p1");
  EXPECT_EQ(got->Description, "d");
  ASSERT_TRUE(got->Processors);
  EXPECT_EQ(got->Processors->size(), 1u);

  // The caller sees a pipeline the server does not have as an empty value without diagnostics, so
  // both halves of the pair must be looked at.
  auto [gone, dg] = clients::ferrisk::GetIngestPipeline(ctx, *api, "nope");
  EXPECT_FALSE(gone);
  EXPECT_TRUE(dg.empty());

  // An answer that lists other pipelines only is no pipeline emptied on the server: an error.
  fake.FailNext("GET", "/_ingest/pipeline/p2", 200, R"({"other":{"description":"x"}})");
  auto [only_name, dn] = clients::ferrisk::GetIngestPipeline(ctx, *api, "p2");
  EXPECT_FALSE(only_name);
  ExpectOneError(dn, "Unable to get requested ingest pipeline: p2", "The answer holds no 'p2'.");

  // An unknown processor is refused as the engine refuses it.
  models::IngestPipeline unknown = p;
  // All else is copied from the pipeline accepted above, which leaves the processor as the only
  // cause of the refusal.
  unknown.Processors = std::vector<Json>{Json::parse(R"({"no_such":{}})")};
  ExpectOneError(clients::ferrisk::PutIngestPipeline(ctx, *api, unknown),
                 "Unable to create or update ingest pipeline: p1", "Failed with: ");

  ASSERT_TRUE(clients::ferrisk::DeleteIngestPipeline(ctx, *api, "p1").empty());
  EXPECT_TRUE(clients::ferrisk::DeleteIngestPipeline(ctx, *api, "p1").empty());  // gone already: done
  fake.DropNext("DELETE", "/_ingest/pipeline/p9", 0);
  auto dd = clients::ferrisk::DeleteIngestPipeline(ctx, *api, "p9");
  // A delete that fails this way gives one error with an empty Detail, unlike the refused puts
  // above, whose Detail starts with "Failed with: ".
  ASSERT_EQ(dd.size(), 1u);
  EXPECT_TRUE(dd.HasError());
  EXPECT_TRUE(dd[0].Detail.empty()) << dd[0].Summary << " | " << dd[0].Detail;
}

// Writes one pipeline, reads it back and deletes it twice. The read looks the pipeline up by its
// id in an object keyed by id, so a successful answer can still lack it.
TEST_F(DataOps, PipewickPipelines) {
  models::PipewickPipeline p;
  p.PipelineID = "lp";
  p.Pipeline = "input {}";
  p.LastModified = "2024-05-01T13:45:07.123Z";
  // Set to an empty object while the metadata stays unset, so that the body shows both forms side
  // by side: {} for the one and null for the other.
  p.PipelineSettings = Json::object();
  p.Username = "api_key";
  ASSERT_TRUE(clients::ferrisk::PutPipewickPipeline(ctx, *api, p).empty());
  // Every member but "description" is written, an absent object as null.
  EXPECT_EQ(
      fake.Last("PUT", "/_pipewick/pipeline/lp")->body,
      R"({"last_modified":"2024-05-01T13:45:07.123Z","pipeline":"input {}","pipeline_metadata":null,"pipeline_settings":{},"username":"api_key"})");

  auto [got, d] = clients::ferrisk::GetPipewickPipeline(ctx, *api, "lp");
  ASSERT_TRUE(d.empty());
  ASSERT_TRUE(got);
  EXPECT_EQ(got->PipelineID, "lp");
  EXPECT_EQ(got->Pipeline, "input {}");

  auto [gone, dg] = clients::ferrisk::GetPipewickPipeline(ctx, *api, "nope");
  EXPECT_FALSE(gone);
  EXPECT_TRUE(dg.empty());
  // "lp" is still stored in the fake, so the error below can come only from this answer, which has
  // no "lp" key. It has a summary of its own, not the one used for a pipeline whose members are
  // missing.
  fake.FailNext("GET", "/_pipewick/pipeline/lp", 200, R"({"other":{}})");
  auto [miss, dm] = clients::ferrisk::GetPipewickPipeline(ctx, *api, "lp");
  EXPECT_FALSE(miss);
  ExpectOneError(dm, "Unable to find pipewick pipeline in the cluster",
                 "Unable to find \"lp\" pipewick pipeline in the cluster");

  ASSERT_TRUE(clients::ferrisk::DeletePipewickPipeline(ctx, *api, "lp").empty());
  EXPECT_TRUE(clients::ferrisk::DeletePipewickPipeline(ctx, *api, "lp").empty());
}

// Four parts that build on each other: the bodies put for different queries, reads of stored and
// queued answers, execution, and deletion. The policy "ep" left by the first part is used by all
// the later ones.
TEST_F(DataOps, EnrichPolicies) {
  models::EnrichPolicy p;
  p.Type = "match";
  p.Name = "ep";
  p.Indices = std::vector<std::string>{"users"};
  p.MatchField = "email";
  p.EnrichFields = std::vector<std::string>{"name", "city"};

  // Query: empty leaves it out; "null" sends null; broken text is logged and left out.
  struct Case {
    std::string query;
    std::string body;
  };
  // The type is the outer key of the body, and the name goes only into the path. The text "null"
  // parses as JSON and is sent as a null query, while "{not json" does not parse and gives the
  // same body as the row with no query.
  const std::vector<Case> cases = {
      {"", R"({"match":{"enrich_fields":["name","city"],"indices":["users"],"match_field":"email"}})"},
      {"null", R"({"match":{"enrich_fields":["name","city"],"indices":["users"],"match_field":"email","query":null}})"},
      {"{not json", R"({"match":{"enrich_fields":["name","city"],"indices":["users"],"match_field":"email"}})"},
      {R"({"match_all": {}})",
       R"({"match":{"enrich_fields":["name","city"],"indices":["users"],"match_field":"email","query":{"match_all":{}}}})"},
  };
  for (const auto& c : cases) {
    // Removes what the previous row stored, so that each put creates the policy afresh under the
    // same name. On the first row there is nothing to remove.
    fake.WithStore([](fakeferrisk::Store& s) { return s.Erase("enrich_policy", "ep"); });
    p.Query = c.query;
    ASSERT_TRUE(clients::ferrisk::PutEnrichPolicy(ctx, *api, p).empty()) << c.query;
    EXPECT_EQ(fake.Last("PUT", "/_enrich/policy/ep")->body, c.body) << c.query;
  }
  // Reads the policy of the last row above, the one with match_all. Another row added after that
  // one would change what is expected here.
  auto [got, d] = clients::ferrisk::GetEnrichPolicy(ctx, *api, "ep");
  ASSERT_TRUE(d.empty());
  ASSERT_TRUE(got);
  EXPECT_EQ(got->Type, "match");
  EXPECT_EQ(got->Name, "ep");
  // The query was sent with a space after the colon and comes back without it: Query holds the
  // JSON written out again, not the caller's text.
  EXPECT_EQ(got->Query, R"({"match_all":{}})");
  EXPECT_EQ(*got->EnrichFields, (std::vector<std::string>{"name", "city"}));

  // Type detection order, a policy without query, two entries, no known type, an empty list.
  struct Read {
    std::string answer;
    // A non-empty error is the summary the read must fail with; type and query are then not looked
    // at.
    std::string type, query, error;
  };
  // The second row lists match before range in one config and expects range, so the type written
  // first is not simply taken. The third row has two policies and expects geo_match, the type of
  // the first. Without a query in the answer, Query reads as the text "null", not as an empty
  // string.
  const std::vector<Read> reads = {
      {R"({"policies":[{"config":{"match":{"name":"ep","indices":["a"],"match_field":"f","enrich_fields":["g"]}}}]})",
       "match", "null", ""},
      {R"({"policies":[{"config":{"match":{"name":"ep"},"range":{"name":"ep","indices":[],"match_field":"f",)"
       R"("enrich_fields":[]}}}]})",
       "range", "null", ""},
      {R"({"policies":[{"config":{"geo_match":{"name":"ep","indices":["a"],"match_field":"f","enrich_fields":["g"]}}},)"
       R"({"config":{"match":{"name":"ep"}}}]})",
       "geo_match", "null", ""},
      {R"({"policies":[{"config":{"other":{"name":"ep"}}}]})", "", "", "Did not find expected policy type."},
  };
  for (const auto& r : reads) {
    // The queued answer stands in for the stored policy on one GET, so each row queues its own
    // just before it reads.
    fake.FailNext("GET", "/_enrich/policy/ep", 200, r.answer);
    auto [rp, rd] = clients::ferrisk::GetEnrichPolicy(ctx, *api, "ep");
    if (!r.error.empty()) {
      EXPECT_FALSE(rp);
      ExpectOneError(rd, r.error, "");
      // Skips the checks on the policy, since there is none to dereference.
      continue;
    }
    ASSERT_TRUE(rd.empty()) << r.answer;
    ASSERT_TRUE(rp);
    EXPECT_EQ(rp->Type, r.type);
    EXPECT_EQ(rp->Query, r.query);
  }
  auto [none, dn] = clients::ferrisk::GetEnrichPolicy(ctx, *api, "absent");  // 200 with an empty list
  EXPECT_FALSE(none);
  EXPECT_TRUE(dn.empty());

  // Execution: completes; another phase or status is an error.
  ASSERT_TRUE(clients::ferrisk::ExecuteEnrichPolicy(ctx, *api, "ep").empty());
  // The call asks the server to answer once the run is over, which is why the phase RUNNING below
  // is treated as an error and not as progress.
  EXPECT_EQ(fake.Last("PUT", "/_enrich/policy/ep/_execute")->Param("wait_for_completion"), "true");
  fake.FailNext("PUT", "/_enrich/policy/ep/_execute", 200, R"({"status":{"phase":"RUNNING"}})");
  ExpectOneError(clients::ferrisk::ExecuteEnrichPolicy(ctx, *api, "ep"),
                 "Unexpected response to executing enrich policy: RUNNING", "");
  // Executing a policy that does not exist is an error, whereas reading or deleting one is not.
  ExpectOneError(clients::ferrisk::ExecuteEnrichPolicy(ctx, *api, "absent"),
                 "Executing policy \"absent\" failed with http status 404", "");

  ASSERT_TRUE(clients::ferrisk::DeleteEnrichPolicy(ctx, *api, "ep").empty());
  EXPECT_TRUE(clients::ferrisk::DeleteEnrichPolicy(ctx, *api, "ep").empty());
}

// Builds a small pivot transform that counts by the field "u". The tests vary only the name and,
// for updates, the optional parts.
models::Transform SampleTransform(const std::string& name) {
  models::Transform t;
  t.Name = name;
  // The two null members are not sent: the update body in TransformLifecycle has a source with
  // nothing but "index". The same holds for the unset members of the destination below.
  t.Source = models::TransformSource{std::vector<std::string>{"src"}, nullptr, nullptr};
  t.Destination = models::TransformDestination{"dst", std::nullopt, ""};
  t.Pivot =
      Json::parse(R"({"group_by":{"u":{"terms":{"field":"u"}}},"aggregations":{"n":{"value_count":{"field":"u"}}}})");
  return t;
}

// Puts one transform per server version and checks two limits. Below 7.2.0 puts and updates are
// refused; the timeout is left out at 7.16.3 and sent at 7.17.0.
TEST_F(DataOps, TransformVersionGatesAndTimeouts) {
  using namespace std::chrono_literals;
  struct Case {
    std::string version;
    std::chrono::nanoseconds timeout;
    bool gated;
    // Empty means that the parameter must be missing from the request, not that it is sent blank.
    std::optional<std::string> sent_timeout;  // on put and on the start that follows
  };
  // A timeout of 30s goes out in milliseconds, as 30000ms. The last version is newer than the one
  // in the row before, so there only the zero timeout can be why nothing is sent.
  const std::vector<Case> cases = {
      {"7.1.0", 30s, true, std::nullopt},
      {"7.16.3", 30s, false, std::nullopt},
      {"7.17.0", 30s, false, "30000ms"},
      {"8.10.0", 0s, false, std::nullopt},
  };
  // Gives the rows the names t0 to t3, so that no row meets a transform stored by an earlier one.
  int n = 0;
  for (const auto& c : cases) {
    fake.SetVersion(c.version);
    // A holder keeps the version it has read, so with one shared holder the version of an earlier
    // row could decide a later one.
    auto holder = Holder();
    const std::string name = "t" + std::to_string(n++);
    // Comes after the holder is made, so the counts below cover only the requests of the
    // operations in this row.
    fake.ClearRequests();
    // The options are positional: whether to defer validation, the timeout, and whether to start
    // the transform once it is put.
    auto d = clients::ferrisk::PutTransform(ctx, *holder, SampleTransform(name), {false, c.timeout, true});
    if (c.gated) {
      ExpectOneError(d, "Transforms not supported",
                     "Transform feature requires a minimum Ferrisk version of \"7.2.0\"");
      // The refusal is made before sending: no PUT has reached the fake.
      EXPECT_EQ(fake.Count("PUT", "/_transform/" + name), 0u);
      auto ud = clients::ferrisk::UpdateTransform(ctx, *holder, SampleTransform(name), {});
      ExpectOneError(ud, "Transforms not supported",
                     "Transform feature requires a minimum Ferrisk version of \"7.2.0\"");
      // Reads and deletes are not gated.
      auto [t, gd] = clients::ferrisk::GetTransform(ctx, *holder, name);
      EXPECT_FALSE(t);
      EXPECT_TRUE(gd.empty());
      // The read also returns nothing without an error, so only the count shows that it really
      // asked the server.
      EXPECT_EQ(fake.Count("GET", "/_transform/" + name), 1u);
      continue;
    }
    // The message reads d[0] only when the assertion fails, and then there is at least one
    // diagnostic.
    ASSERT_TRUE(d.empty()) << c.version << ": " << d[0].Summary;
    auto put = fake.Last("PUT", "/_transform/" + name);
    ASSERT_TRUE(put);
    EXPECT_EQ(put->Param("defer_validation"), "false");
    EXPECT_EQ(put->Param("timeout"), c.sent_timeout) << c.version;
    // The start is a second request made by the same PutTransform call, and it carries the timeout
    // under the same rule as the put.
    auto start = fake.Last("POST", "/_transform/" + name + "/_start");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->Param("timeout"), c.sent_timeout) << c.version;
  }
}

// Follows the transform "a" from creation through updates and lookups to deletion, while "b"
// serves only for the start that fails. The order counts: the checks on _start and _stop use
// totals for the whole test.
TEST_F(DataOps, TransformLifecycle) {
  fake.SetVersion("8.10.0");
  // Created stopped; a failed start is reported although the transform exists.
  ASSERT_TRUE(clients::ferrisk::PutTransform(ctx, *api, SampleTransform("a"), {true, {}, false}).empty());
  EXPECT_EQ(fake.Count("POST", "/_transform/a/_start"), 0u);
  EXPECT_EQ(fake.Last("PUT", "/_transform/a")->Param("defer_validation"), "true");
  // The failure is bound to the start path, so the PUT of "b" before it still succeeds. Nothing
  // undoes that put afterwards.
  fake.FailNext("POST", "/_transform/b/_start", 500, "no");
  ExpectOneError(clients::ferrisk::PutTransform(ctx, *api, SampleTransform("b"), {false, {}, true}),
                 "Unable to start transform: b", "Failed with: no");
  EXPECT_TRUE(fake.Object("transform", "b"));

  auto [t, d] = clients::ferrisk::GetTransform(ctx, *api, "a");
  ASSERT_TRUE(d.empty());
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Name, "a");
  EXPECT_EQ(t->Source->Indices, (std::vector<std::string>{"src"}));
  auto [s, sd] = clients::ferrisk::GetTransformStats(ctx, *api, "a");
  ASSERT_TRUE(sd.empty());
  // The running state comes from the separate stats call; it is stopped because the put above
  // asked for no start.
  EXPECT_EQ(s->State, "stopped");

  // Update without ApplyEnabled never starts or stops; with it and Enabled clear it stops.
  auto upd = SampleTransform("a");
  // With a null pivot the update body has no such member, as the comparison with seen further down
  // shows.
  upd.Pivot = nullptr;
  upd.Description = "new";
  // The third option is Enabled and the fourth ApplyEnabled. Here Enabled is true but ApplyEnabled
  // is false, so no start is sent; the next call has them the other way round and sends exactly
  // one stop.
  ASSERT_TRUE(clients::ferrisk::UpdateTransform(ctx, *api, upd, {false, {}, true, false, {}}).empty());
  EXPECT_EQ(fake.Count("POST", "/_transform/a/_start"), 0u);
  ASSERT_TRUE(clients::ferrisk::UpdateTransform(ctx, *api, upd, {false, {}, false, true, {}}).empty());
  EXPECT_EQ(fake.Count("POST", "/_transform/a/_stop"), 1u);
  // Settings not set in the model leave no member in the body, not even an empty object.
  EXPECT_FALSE(fake.Last("POST", "/_transform/a/_update")->JsonBody().contains("settings"));

  // The caller's clears go into the body the model makes, which they see whole; a failed one sends
  // nothing.
  upd.Description.reset();
  upd.Settings = models::TransformSettings{};
  // A zero that is set differs from no value: it goes out as "docs_per_second":0, while the
  // settings left unset do not appear.
  upd.Settings->DocsPerSecond = 0;
  Json seen;
  auto clear = [&](Json& body) {
    // Copied before the edits below, so seen keeps the body exactly as the model made it.
    seen = body;
    // The model leaves out a description that was reset, so emptying it on the server takes an
    // explicit empty string, just as the page size below takes an explicit null.
    body["description"] = "";
    body["settings"]["max_page_search_size"] = nullptr;
    // No diagnostics means that the update goes ahead with the changed body.
    return clients::ferrisk::Diagnostics{};
  };
  ASSERT_TRUE(clients::ferrisk::UpdateTransform(ctx, *api, upd, {false, {}, false, false, clear}).empty());
  EXPECT_EQ(seen,
            Json::parse(R"({"source":{"index":["src"]},"dest":{"index":"dst"},"settings":{"docs_per_second":0}})"));
  // Compared as parsed JSON, so the order of members does not matter. It is the body in seen plus
  // the two members the hook added.
  EXPECT_EQ(fake.Last("POST", "/_transform/a/_update")->JsonBody(),
            Json::parse(R"({"description":"","source":{"index":["src"]},)"
                        R"("dest":{"index":"dst"},"settings":{"docs_per_second":0,"max_page_search_size":null}})"));
  // Taken before the refused update, so that an equal count afterwards proves that no request went
  // out.
  const size_t updates = fake.Count("POST", "/_transform/a/_update");
  auto refuse = [](Json&) { return utils::Errorf("the prior state does not decode"); };
  ExpectOneError(clients::ferrisk::UpdateTransform(ctx, *api, upd, {false, {}, false, false, refuse}),
                 "the prior state does not decode", "");
  EXPECT_EQ(fake.Count("POST", "/_transform/a/_update"), updates);

  // Lookups: listings without the id, stats 404 as an error.
  fake.FailNext("GET", "/_transform/a", 200, R"({"count":1,"transforms":[{"id":"A"}]})");
  // The id in the answer differs from the one asked for only by case, so ids are matched exactly
  // and a single entry is not taken on trust.
  auto [miss, md] = clients::ferrisk::GetTransform(ctx, *api, "a");
  EXPECT_FALSE(miss);
  ExpectOneError(md, "Unable to find the transform in the cluster", "Unable to find \"a\" transform in the cluster");
  // Here the answer is a success with an empty list; the lookup of "zz" below covers a transform
  // that the server does not know. Both are errors, unlike a transform read that finds nothing.
  fake.FailNext("GET", "/_transform/a/_stats", 200, R"({"count":0,"transforms":[]})");
  ExpectOneError(clients::ferrisk::GetTransformStats(ctx, *api, "a").second,
                 "Unable to find the transform stats in the cluster",
                 "Unable to find \"a\" transform stats in the cluster");
  ExpectOneError(clients::ferrisk::GetTransformStats(ctx, *api, "zz").second, "Unable to get transform stats: zz",
                 "Failed with: ");

  ASSERT_TRUE(clients::ferrisk::DeleteTransform(ctx, *api, "a").empty());
  EXPECT_EQ(fake.Last("DELETE", "/_transform/a")->Param("force"), "true");
  EXPECT_TRUE(clients::ferrisk::DeleteTransform(ctx, *api, "a").empty());
}

// Puts a watch that is switched off, reads it back and deletes it, checking which parts travel in
// the body and which beside it.
TEST_F(DataOps, Watches) {
  models::Watch w;
  w.WatchID = "w1";
  // The active state is sent as a query parameter, not in the body, and is read back from the
  // status in the answer.
  w.Status.State.Active = false;
  w.Body.Trigger = Json::parse(R"({"schedule":{"interval":"1m"}})");
  w.Body.Input = Json::parse(R"({"none":{}})");
  w.Body.Condition = Json::parse(R"({"always":{}})");
  // Empty objects for the actions and the metadata are still sent as {}, unlike an empty
  // transform.
  w.Body.Actions = Json::object();
  w.Body.Metadata = Json::object();
  ASSERT_TRUE(clients::ferrisk::PutWatch(ctx, *api, w).empty());
  auto put = fake.Last("PUT", "/_watcher/watch/w1");
  EXPECT_EQ(put->Param("active"), "false");
  // No status, no wrapper; an empty transform and a zero throttle period are left out.
  EXPECT_EQ(
      put->body,
      R"({"trigger":{"schedule":{"interval":"1m"}},"input":{"none":{}},"condition":{"always":{}},"actions":{},"metadata":{}})");

  auto [got, d] = clients::ferrisk::GetWatch(ctx, *api, "w1");
  ASSERT_TRUE(d.empty());
  ASSERT_TRUE(got);
  EXPECT_EQ(got->WatchID, "w1");
  EXPECT_FALSE(got->Status.State.Active);
  EXPECT_EQ(got->Body.Trigger, w.Body.Trigger);

  auto [gone, dg] = clients::ferrisk::GetWatch(ctx, *api, "nope");
  EXPECT_FALSE(gone);
  EXPECT_TRUE(dg.empty());
  ASSERT_TRUE(clients::ferrisk::DeleteWatch(ctx, *api, "w1").empty());
  EXPECT_TRUE(clients::ferrisk::DeleteWatch(ctx, *api, "w1").empty());
  fake.DropNext("DELETE", "/_watcher/watch/w2", 0);
  auto dd = clients::ferrisk::DeleteWatch(ctx, *api, "w2");
  ASSERT_EQ(dd.size(), 1u);
  EXPECT_TRUE(dd[0].Detail.empty()) << dd[0].Summary << " | " << dd[0].Detail;
}

// Each read gets a 200 whose body does not parse or has a member of the wrong type. It must return
// no value and a single error, so that a garbled answer is never taken for a missing object.
TEST_F(DataOps, BrokenAnswersAreOneErrorEach) {
  fake.SetVersion("8.10.0");
  using Get = std::function<std::pair<bool, clients::ferrisk::Diagnostics>()>;
  // The reads return optionals of different models; this reduces each to whether there is a value,
  // so that they all fit into one table.
  auto wrap = [](auto r) { return std::make_pair(r.first.has_value(), r.second); };
  struct Case {
    std::string path, body;
    Get get;
  };
  // "{broken", "[1," and the empty body do not parse. The others are valid JSON of the wrong type:
  // a string where a list belongs, the number 7 as an id, and "yes" as a boolean.
  const std::vector<Case> cases = {
      {"/_ingest/pipeline/x", "{broken", [&] { return wrap(clients::ferrisk::GetIngestPipeline(ctx, *api, "x")); }},
      {"/_ingest/pipeline/x", R"({"x":{"processors":"nope"}})",
       [&] { return wrap(clients::ferrisk::GetIngestPipeline(ctx, *api, "x")); }},
      {"/_pipewick/pipeline/x", "[1,", [&] { return wrap(clients::ferrisk::GetPipewickPipeline(ctx, *api, "x")); }},
      {"/_enrich/policy/x", R"({"policies":"none"})",
       [&] { return wrap(clients::ferrisk::GetEnrichPolicy(ctx, *api, "x")); }},
      {"/_transform/x", R"({"count":1,"transforms":[{"id":7}]})",
       [&] { return wrap(clients::ferrisk::GetTransform(ctx, *api, "x")); }},
      {"/_transform/x/_stats", "", [&] { return wrap(clients::ferrisk::GetTransformStats(ctx, *api, "x")); }},
      {"/_watcher/watch/x", R"({"status":{"state":{"active":"yes"}}})",
       [&] { return wrap(clients::ferrisk::GetWatch(ctx, *api, "x")); }},
  };
  for (const auto& c : cases) {
    fake.FailNext("GET", c.path, 200, c.body);
    auto [found, d] = c.get();
    EXPECT_FALSE(found) << c.path << " " << c.body;
    // Fatal, because the last check of the loop reads d[0].
    ASSERT_EQ(d.size(), 1u) << c.path << " " << c.body;
    EXPECT_TRUE(d.HasError());
    EXPECT_FALSE(d[0].Summary.empty());
  }
  // Kept out of the table because execution returns diagnostics alone, without a value to wrap.
  fake.FailNext("PUT", "/_enrich/policy/x/_execute", 200, "{broken");
  EXPECT_TRUE(clients::ferrisk::ExecuteEnrichPolicy(ctx, *api, "x").HasError());
}

// A success that does not hold the object (JSON null, {}, members missing) is an error that names the
// operation and what is missing: never a blank object, never absence.
TEST_F(DataOps, SuccessesWithoutTheObjectAreErrors) {
  using Get = std::function<std::pair<bool, clients::ferrisk::Diagnostics>()>;
  auto wrap = [](auto r) { return std::make_pair(r.first.has_value(), r.second); };
  // All the reads ask for the id "x". In a row of the table, path and read must belong together,
  // or the queued answer would not be the one that is read.
  const Get ingest = [&] { return wrap(clients::ferrisk::GetIngestPipeline(ctx, *api, "x")); };
  const Get enrich = [&] { return wrap(clients::ferrisk::GetEnrichPolicy(ctx, *api, "x")); };
  const Get pipewick = [&] { return wrap(clients::ferrisk::GetPipewickPipeline(ctx, *api, "x")); };
  const Get transform = [&] { return wrap(clients::ferrisk::GetTransform(ctx, *api, "x")); };
  const Get stats = [&] { return wrap(clients::ferrisk::GetTransformStats(ctx, *api, "x")); };
  const Get watch = [&] { return wrap(clients::ferrisk::GetWatch(ctx, *api, "x")); };
  const std::string kIngest = "Unable to get requested ingest pipeline: x";
  const std::string kEnrich = "Unable to get requested EnrichPolicy: x";
  const std::string kNull = "The answer holds no object: it is JSON null.";
  struct Case {
    std::string path, body;
    Get get;
    std::string summary, detail;
  };
  // The detail gives the path of the missing member within the answer. With "y" at index 0 and "x"
  // at index 1 it names transforms[1].dest: the index is the position in the answer, and the
  // missing source of "y" is not reported. A member that is null counts as missing, so {} and
  // {"x":null} give the same detail.
  const std::vector<Case> cases = {
      {"/_ingest/pipeline/x", "null", ingest, kIngest, kNull},
      {"/_ingest/pipeline/x", "{}", ingest, kIngest, "The answer holds no 'x'."},
      {"/_ingest/pipeline/x", R"({"x":null})", ingest, kIngest, "The answer holds no 'x'."},
      {"/_ingest/pipeline/x", R"({"x":{}})", ingest, kIngest, "The answer holds no 'x.processors'."},
      {"/_ingest/pipeline/x", R"({"x":{"description":"d","processors":null}})", ingest, kIngest,
       "The answer holds no 'x.processors'."},
      {"/_enrich/policy/x", "null", enrich, kEnrich, kNull},
      {"/_enrich/policy/x", "{}", enrich, kEnrich, "The answer holds no 'policies'."},
      {"/_enrich/policy/x", R"({"policies":null})", enrich, kEnrich, "The answer holds no 'policies'."},
      {"/_enrich/policy/x", R"({"policies":[{"config":{"match":{}}}]})", enrich, kEnrich,
       "The answer holds no 'policies[0].config.match.name'."},
      {"/_enrich/policy/x", R"({"policies":[{"config":{"match":{"name":"x","match_field":"f","enrich_fields":[]}}}]})",
       enrich, kEnrich, "The answer holds no 'policies[0].config.match.indices'."},
      {"/_pipewick/pipeline/x", "null", pipewick, "Unable to find pipewick pipeline on cluster.", kNull},
      {"/_pipewick/pipeline/x", R"({"x":{}})", pipewick, "Unable to find pipewick pipeline on cluster.",
       "The answer holds no 'x.pipeline'."},
      {"/_transform/x", "null", transform, "Unable to get requested transform: x", kNull},
      {"/_transform/x", R"({"count":1,"transforms":[{"id":"x"}]})", transform, "Unable to get requested transform: x",
       "The answer holds no 'transforms[0].source'."},
      {"/_transform/x", R"({"count":2,"transforms":[{"id":"y"},{"id":"x","source":{"index":["s"]}}]})", transform,
       "Unable to get requested transform: x", "The answer holds no 'transforms[1].dest'."},
      {"/_transform/x/_stats", "null", stats, "Unable to get transform stats: x", kNull},
      {"/_transform/x/_stats", R"({"count":1,"transforms":[{"id":"x"}]})", stats, "Unable to get transform stats: x",
       "The answer holds no 'transforms[0].state'."},
      {"/_watcher/watch/x", "null", watch, "Unable to find watch on cluster.", kNull},
      {"/_watcher/watch/x", "{}", watch, "Unable to find watch on cluster.", "The answer holds no 'watch'."},
      {"/_watcher/watch/x", R"({"watch":{"trigger":{"schedule":{"interval":"1m"}}}})", watch,
       "Unable to find watch on cluster.", "The answer holds no 'status'."},
      {"/_watcher/watch/x", R"({"watch":{"trigger":{}},"status":{"state":{}}})", watch,
       "Unable to find watch on cluster.", "The answer holds no 'status.state.active'."},
  };
  for (const auto& c : cases) {
    // Failures inside ExpectOneError point at the helper, so the trace is what tells which row was
    // running.
    SCOPED_TRACE(c.path + " " + c.body);
    fake.FailNext("GET", c.path, 200, c.body);
    auto [found, d] = c.get();
    EXPECT_FALSE(found);
    ExpectOneError(d, c.summary, c.detail);
    // The helper compares only a prefix, so the whole detail is checked here. The guard is needed
    // because the helper's ASSERT does not stop this loop when d is empty.
    if (!d.empty()) {
      EXPECT_EQ(d[0].Detail, c.detail);
    }
  }

  // What the server says of a policy that is gone stays absence.
  fake.FailNext("GET", "/_enrich/policy/x", 200, R"({"policies":[]})");
  // An empty list says that there is no such policy, while the missing and null lists in the table
  // say nothing about it.
  auto [none, dn] = clients::ferrisk::GetEnrichPolicy(ctx, *api, "x");
  EXPECT_FALSE(none);
  EXPECT_TRUE(dn.empty());
}

}  // namespace
