// Rows of the machine-learning, rollup, monitoring, point-in-time, flame-graph and searchable-snapshot
// endpoints, called through the table against a recording transport: once with their positional
// arguments alone and once with every option they offer, each with the request it must produce and the
// path parts an instrumented transport must see reported.
#include "libs/ferrisk-client/fkapi/tests/rows.h"

namespace fkapi_rows {
namespace {

// Table fields of the endpoints that take no body at all: they never report a request body.
// clang-format off
const std::set<std::string> kNoBodyField = {
    "ML.GetDatafeedStats", "ML.GetDatafeeds", "ML.GetFilters", "ML.GetJobStats", "ML.GetJobs",
    "ML.GetMemoryStats", "ML.GetModelSnapshotUpgradeStats", "ML.GetTrainedModels", "ML.GetTrainedModelsStats",
    "ML.StartTrainedModelDeployment", "ML.PutTrainedModelAlias", "ML.ResetJob", "ML.UpgradeJobSnapshot",
    "ML.Info", "ML.PutCalendarJob", "ML.SetUpgradeMode", "Rollup.DeleteJob", "Rollup.GetJobs", "Rollup.GetCaps",
    "Rollup.GetIndexCaps", "Rollup.StartJob", "Rollup.StopJob", "SearchableSnapshotsCacheStats",
    "SearchableSnapshotsClearCache", "SearchableSnapshotsStats"};
// clang-format on

std::string TableField(const std::string& name) { return name.substr(0, name.find(' ')); }

std::vector<Case> MlRollupMonitoringCases();

// Its own fixture: these cases also carry the path parts they report.
class MlRollupMonitoringRowTest : public ::testing::TestWithParam<Case> {};

TEST_P(MlRollupMonitoringRowTest, SendsTheDocumentedRequest) { Check(GetParam()); }

// The same call over a transport that offers hooks: the parts reported, and whether the endpoint
// reports its body (every endpoint with a body field does, set or not; the others never do).
TEST_P(MlRollupMonitoringRowTest, ReportsItsPathPartsAndBody) {
  const Case& c = GetParam();
  fkapi_test::InstrumentedTransport t;
  auto ins = std::make_shared<fkapi_test::RecordingInstrumentation>();
  t.instrumentation = ins;
  API api = ferriskclient::fkapi::New(t);
  auto res = c.call(api);
  ASSERT_TRUE(res.ok()) << res.error().message();
  std::vector<std::string> parts;
  int bodies = 0;
  for (const auto& e : ins->events) {
    if (e.rfind("RecordPathPart ", 0) == 0) parts.push_back(e.substr(15));
    if (e.rfind("RecordRequestBody ", 0) == 0) {
      ++bodies;
      EXPECT_EQ(e, "RecordRequestBody " + std::string(ins->events[0].substr(6)) + " " + (c.body ? kBody : "<none>"));
    }
  }
  EXPECT_EQ(parts, c.parts);
  EXPECT_EQ(bodies, kNoBodyField.count(TableField(c.name)) ? 0 : 1);
  ASSERT_FALSE(ins->events.empty());
  EXPECT_EQ(ins->events.back(), "Close");
}

INSTANTIATE_TEST_SUITE_P(MlRollupMonitoring, MlRollupMonitoringRowTest, ::testing::ValuesIn(MlRollupMonitoringCases()),
                         [](const auto& info) { return TestName(info.param.name); });

// ---- machine learning, rollups, monitoring, point in time, flame graph, searchable snapshots ----

std::vector<Case> MlRollupMonitoringCases() {
  // clang-format off
  return {
      // Datafeed, filter, job and memory reads: every identifier is an optional part.
      {"ML.GetDatafeedStats", [](API& a) { return a.ML.GetDatafeedStats(); }, "GET", "/_ml/datafeeds/_stats"},
      {"ML.GetDatafeedStats all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetDatafeedStats;
         return a.ML.GetDatafeedStats(E::WithDatafeedID("df-1"), E::WithAllowNoMatch(false), ROWS_COMMON(E));
       },
       "GET", "/_ml/datafeeds/df-1/_stats", {"allow_no_match=false"}, false, true, {"datafeed_id=df-1"}},
      {"ML.GetDatafeedStats empty id",
       [](API& a) { return a.ML.GetDatafeedStats(ferriskclient::fkapi::MLGetDatafeedStats::WithDatafeedID("")); }, "GET",
       "/_ml/datafeeds/_stats"},
      {"ML.GetDatafeeds", [](API& a) { return a.ML.GetDatafeeds(); }, "GET", "/_ml/datafeeds"},
      {"ML.GetDatafeeds all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetDatafeeds;
         return a.ML.GetDatafeeds(E::WithDatafeedID("df-1"), E::WithAllowNoMatch(true), E::WithExcludeGenerated(false),
                                  ROWS_COMMON(E));
       },
       "GET", "/_ml/datafeeds/df-1", {"allow_no_match=true", "exclude_generated=false"}, false, true,
       {"datafeed_id=df-1"}},
      {"ML.GetFilters", [](API& a) { return a.ML.GetFilters(); }, "GET", "/_ml/filters"},
      {"ML.GetFilters all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetFilters;
         return a.ML.GetFilters(E::WithFilterID("f1"), E::WithFrom(0), E::WithSize(-1), ROWS_COMMON(E));
       },
       "GET", "/_ml/filters/f1", {"from=0", "size=-1"}, false, true, {"filter_id=f1"}},
      {"ML.GetJobStats", [](API& a) { return a.ML.GetJobStats(); }, "GET", "/_ml/anomaly_detectors/_stats"},
      {"ML.GetJobStats all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetJobStats;
         return a.ML.GetJobStats(E::WithJobID("j1"), E::WithAllowNoMatch(false), ROWS_COMMON(E));
       },
       "GET", "/_ml/anomaly_detectors/j1/_stats", {"allow_no_match=false"}, false, true, {"job_id=j1"}},
      {"ML.GetJobs", [](API& a) { return a.ML.GetJobs(); }, "GET", "/_ml/anomaly_detectors"},
      {"ML.GetJobs all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetJobs;
         return a.ML.GetJobs(E::WithJobID("j1"), E::WithAllowNoMatch(false), E::WithExcludeGenerated(true), ROWS_COMMON(E));
       },
       "GET", "/_ml/anomaly_detectors/j1", {"allow_no_match=false", "exclude_generated=true"}, false, true,
       {"job_id=j1"}},
      // A comma or a wildcard in a single identifier is escaped like every other reserved character.
      {"ML.GetJobs pattern", [](API& a) { return a.ML.GetJobs(ferriskclient::fkapi::MLGetJobs::WithJobID("job-a,job-*")); },
       "GET", "/_ml/anomaly_detectors/job-a%2Cjob-%2A", {}, false, false, {"job_id=job-a,job-*"}},
      {"ML.GetMemoryStats", [](API& a) { return a.ML.GetMemoryStats(); }, "GET", "/_ml/memory/_stats"},
      {"ML.GetMemoryStats all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetMemoryStats;
         return a.ML.GetMemoryStats(E::WithNodeID("node-1"), E::WithMasterTimeout(1500us), E::WithTimeout(-5ns),
                                    ROWS_COMMON(E));
       },
       "GET", "/_ml/memory/node-1/_stats", {"master_timeout=1ms", "timeout=-5nanos"}, false, true,
       {"node_id=node-1"}},
      {"ML.GetMemoryStats durations",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetMemoryStats;
         return a.ML.GetMemoryStats(E::WithMasterTimeout(0ns), E::WithTimeout(999us));
       },
       "GET", "/_ml/memory/_stats", {"timeout=999000nanos"}},

      // Result and model-snapshot reads.
      {"ML.GetInfluencers", [](API& a) { return a.ML.GetInfluencers("j1"); }, "POST",
       "/_ml/anomaly_detectors/j1/results/influencers", {}, false, false, {"job_id=j1"}},
      {"ML.GetInfluencers all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetInfluencers;
         return a.ML.GetInfluencers("j1", E::WithBody(kBody), E::WithDesc(true), E::WithEnd("e"),
                                    E::WithExcludeInterim(false), E::WithFrom(0), E::WithInfluencerScore(1e6),
                                    E::WithSize(0), E::WithSort("s"), E::WithStart("2024-01-01T00:00:00Z"), ROWS_COMMON(E));
       },
       "POST", "/_ml/anomaly_detectors/j1/results/influencers",
       {"desc=true", "end=e", "exclude_interim=false", "from=0", "influencer_score=1e%2B06", "size=0", "sort=s",
        "start=2024-01-01T00%3A00%3A00Z"},
       true, true, {"job_id=j1"}},
      {"ML.GetInfluencers score 50", [](API& a) { return a.ML.GetInfluencers("j1", ferriskclient::fkapi::MLGetInfluencers::WithInfluencerScore(50)); },
       "POST", "/_ml/anomaly_detectors/j1/results/influencers", {"influencer_score=50"}, false, false, {"job_id=j1"}},
      {"ML.GetInfluencers score 80.0",
       [](API& a) { return a.ML.GetInfluencers("j1", ferriskclient::fkapi::MLGetInfluencers::WithInfluencerScore(80.0)); }, "POST",
       "/_ml/anomaly_detectors/j1/results/influencers", {"influencer_score=80"}, false, false, {"job_id=j1"}},
      {"ML.GetInfluencers score text",
       [](API& a) { return a.ML.GetInfluencers("j1", ferriskclient::fkapi::MLGetInfluencers::WithInfluencerScore("60")); }, "POST",
       "/_ml/anomaly_detectors/j1/results/influencers", {"influencer_score=60"}, false, false, {"job_id=j1"}},
      {"ML.GetModelSnapshotUpgradeStats", [](API& a) { return a.ML.GetModelSnapshotUpgradeStats("s1", "j1"); },
       "GET", "/_ml/anomaly_detectors/j1/model_snapshots/s1/_upgrade/_stats", {}, false, false,
       {"job_id=j1", "snapshot_id=s1"}},
      {"ML.GetModelSnapshotUpgradeStats all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetModelSnapshotUpgradeStats;
         return a.ML.GetModelSnapshotUpgradeStats("s1", "j1", E::WithAllowNoMatch(false), ROWS_COMMON(E));
       },
       "GET", "/_ml/anomaly_detectors/j1/model_snapshots/s1/_upgrade/_stats", {"allow_no_match=false"}, false, true,
       {"job_id=j1", "snapshot_id=s1"}},
      {"ML.GetModelSnapshotUpgradeStats empty snapshot",
       [](API& a) { return a.ML.GetModelSnapshotUpgradeStats("", "j1"); }, "GET",
       "/_ml/anomaly_detectors/j1/model_snapshots//_upgrade/_stats", {}, false, false, {"job_id=j1", "snapshot_id="}},
      {"ML.GetModelSnapshots", [](API& a) { return a.ML.GetModelSnapshots("j1"); }, "POST",
       "/_ml/anomaly_detectors/j1/model_snapshots", {}, false, false, {"job_id=j1"}},
      {"ML.GetModelSnapshots all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetModelSnapshots;
         return a.ML.GetModelSnapshots("j1", E::WithBody(kBody), E::WithSnapshotID("s0"), E::WithSnapshotID("s1"),
                                       E::WithDesc(false), E::WithEnd(75.5), E::WithFrom(2), E::WithSize(3),
                                       E::WithSort("timestamp"), E::WithStart(0), ROWS_COMMON(E));
       },
       "POST", "/_ml/anomaly_detectors/j1/model_snapshots/s1",
       {"desc=false", "end=75.5", "from=2", "size=3", "sort=timestamp", "start=0"}, true, true,
       {"job_id=j1", "snapshot_id=s1"}},
      // An empty text is still a value for an any-value field.
      {"ML.GetModelSnapshots empty start",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetModelSnapshots;
         return a.ML.GetModelSnapshots("j1", E::WithSnapshotID(""), E::WithStart(""));
       },
       "POST", "/_ml/anomaly_detectors/j1/model_snapshots", {"start="}, false, false, {"job_id=j1"}},
      {"ML.GetOverallBuckets", [](API& a) { return a.ML.GetOverallBuckets("j1"); }, "POST",
       "/_ml/anomaly_detectors/j1/results/overall_buckets", {}, false, false, {"job_id=j1"}},
      {"ML.GetOverallBuckets all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetOverallBuckets;
         return a.ML.GetOverallBuckets("j1", E::WithBody(kBody), E::WithAllowNoMatch(true), E::WithBucketSpan("1h"),
                                       E::WithEnd("e"), E::WithExcludeInterim(true), E::WithOverallScore(80.0),
                                       E::WithStart("s"), E::WithTopN(0), ROWS_COMMON(E));
       },
       "POST", "/_ml/anomaly_detectors/j1/results/overall_buckets",
       {"allow_no_match=true", "bucket_span=1h", "end=e", "exclude_interim=true", "overall_score=80", "start=s",
        "top_n=0"},
       true, true, {"job_id=j1"}},
      {"ML.GetRecords", [](API& a) { return a.ML.GetRecords("j1"); }, "POST",
       "/_ml/anomaly_detectors/j1/results/records", {}, false, false, {"job_id=j1"}},
      {"ML.GetRecords empty job", [](API& a) { return a.ML.GetRecords(""); }, "POST",
       "/_ml/anomaly_detectors//results/records", {}, false, false, {"job_id="}},
      {"ML.GetRecords all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetRecords;
         return a.ML.GetRecords("j1", E::WithBody(kBody), E::WithDesc(false), E::WithEnd("e"),
                                E::WithExcludeInterim(false), E::WithFrom(1), E::WithRecordScore(75.5), E::WithSize(2),
                                E::WithSort("t"), E::WithStart("2024-01-01T00:00:00Z"), ROWS_COMMON(E));
       },
       "POST", "/_ml/anomaly_detectors/j1/results/records",
       {"desc=false", "end=e", "exclude_interim=false", "from=1", "record_score=75.5", "size=2", "sort=t",
        "start=2024-01-01T00%3A00%3A00Z"},
       true, true, {"job_id=j1"}},
      // A text start, unlike the any-value one, is left out when empty.
      {"ML.GetRecords empty start", [](API& a) { return a.ML.GetRecords("j1", ferriskclient::fkapi::MLGetRecords::WithStart("")); },
       "POST", "/_ml/anomaly_detectors/j1/results/records", {}, false, false, {"job_id=j1"}},

      // Trained-model reads, inference and deployments.
      {"ML.GetTrainedModels", [](API& a) { return a.ML.GetTrainedModels(); }, "GET", "/_ml/trained_models"},
      {"ML.GetTrainedModels all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetTrainedModels;
         return a.ML.GetTrainedModels(E::WithModelID("m"), E::WithAllowNoMatch(false),
                                      E::WithDecompressDefinition(false), E::WithExcludeGenerated(false),
                                      E::WithFrom(0), E::WithInclude("definition"),
                                      E::WithIncludeModelDefinition(false), E::WithSize(-2), E::WithTags("a", "b"),
                                      ROWS_COMMON(E));
       },
       "GET", "/_ml/trained_models/m",
       {"allow_no_match=false", "decompress_definition=false", "exclude_generated=false", "from=0",
        "include=definition", "include_model_definition=false", "size=-2", "tags=a%2Cb"},
       false, true, {"model_id=m"}},
      {"ML.GetTrainedModels empty texts",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetTrainedModels;
         return a.ML.GetTrainedModels(E::WithInclude(""), E::WithTags(std::vector<std::string>{}));
       },
       "GET", "/_ml/trained_models"},
      {"ML.GetTrainedModelsStats", [](API& a) { return a.ML.GetTrainedModelsStats(); }, "GET",
       "/_ml/trained_models/_stats"},
      {"ML.GetTrainedModelsStats all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetTrainedModelsStats;
         return a.ML.GetTrainedModelsStats(E::WithModelID("m"), E::WithAllowNoMatch(true), E::WithFrom(0),
                                           E::WithSize(10), ROWS_COMMON(E));
       },
       "GET", "/_ml/trained_models/m/_stats", {"allow_no_match=true", "from=0", "size=10"}, false, true,
       {"model_id=m"}},
      {"ML.InferTrainedModel", [](API& a) { return a.ML.InferTrainedModel(kBody, "m"); }, "POST",
       "/_ml/trained_models/m/deployment/_infer", {}, true, false, {"model_id=m"}},
      {"ML.InferTrainedModel no body", [](API& a) { return a.ML.InferTrainedModel(std::nullopt, ""); }, "POST",
       "/_ml/trained_models//deployment/_infer", {}, false, false, {"model_id="}},
      {"ML.InferTrainedModel all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLInferTrainedModel;
         return a.ML.InferTrainedModel(kBody, "m", E::WithTimeout(250ms), ROWS_COMMON(E));
       },
       "POST", "/_ml/trained_models/m/deployment/_infer", {"timeout=250ms"}, true, true, {"model_id=m"}},
      {"ML.StartTrainedModelDeployment", [](API& a) { return a.ML.StartTrainedModelDeployment("m"); }, "POST",
       "/_ml/trained_models/m/deployment/_start", {}, false, false, {"model_id=m"}},
      {"ML.StartTrainedModelDeployment all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLStartTrainedModelDeployment;
         return a.ML.StartTrainedModelDeployment(
             "m", E::WithCacheSize("1gb"), E::WithDeploymentID("d1"), E::WithNumberOfAllocations(0),
             E::WithPriority("low"), E::WithQueueCapacity(-1), E::WithThreadsPerAllocation(4), E::WithTimeout(999ns),
             E::WithWaitFor("started"), ROWS_COMMON(E));
       },
       "POST", "/_ml/trained_models/m/deployment/_start",
       {"cache_size=1gb", "deployment_id=d1", "number_of_allocations=0", "priority=low", "queue_capacity=-1",
        "threads_per_allocation=4", "timeout=999nanos", "wait_for=started"},
       false, true, {"model_id=m"}},
      {"ML.StopTrainedModelDeployment", [](API& a) { return a.ML.StopTrainedModelDeployment("m"); }, "POST",
       "/_ml/trained_models/m/deployment/_stop", {}, false, false, {"model_id=m"}},
      {"ML.StopTrainedModelDeployment all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLStopTrainedModelDeployment;
         return a.ML.StopTrainedModelDeployment("m", E::WithBody(kBody), E::WithAllowNoMatch(false),
                                                E::WithForce(true), ROWS_COMMON(E));
       },
       "POST", "/_ml/trained_models/m/deployment/_stop", {"allow_no_match=false", "force=true"}, true, true,
       {"model_id=m"}},
      {"ML.UpdateTrainedModelDeployment", [](API& a) { return a.ML.UpdateTrainedModelDeployment("m"); }, "POST",
       "/_ml/trained_models/m/deployment/_update", {}, false, false, {"model_id=m"}},
      {"ML.UpdateTrainedModelDeployment all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLUpdateTrainedModelDeployment;
         return a.ML.UpdateTrainedModelDeployment("m", E::WithBody(kBody), E::WithNumberOfAllocations(2), ROWS_COMMON(E));
       },
       "POST", "/_ml/trained_models/m/deployment/_update", {"number_of_allocations=2"}, true, true, {"model_id=m"}},

      // Trained-model uploads and aliases.
      {"ML.PutTrainedModel", [](API& a) { return a.ML.PutTrainedModel(kBody, "m"); }, "PUT", "/_ml/trained_models/m",
       {}, true, false, {"model_id=m"}},
      {"ML.PutTrainedModel empty", [](API& a) { return a.ML.PutTrainedModel(std::nullopt, ""); }, "PUT",
       "/_ml/trained_models/", {}, false, false, {"model_id="}},
      {"ML.PutTrainedModel all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLPutTrainedModel;
         return a.ML.PutTrainedModel(kBody, "m", E::WithDeferDefinitionDecompression(false),
                                     E::WithWaitForCompletion(false), ROWS_COMMON(E));
       },
       "PUT", "/_ml/trained_models/m", {"defer_definition_decompression=false", "wait_for_completion=false"}, true,
       true, {"model_id=m"}},
      {"ML.PutTrainedModelAlias", [](API& a) { return a.ML.PutTrainedModelAlias("A", "M"); }, "PUT",
       "/_ml/trained_models/M/model_aliases/A", {}, false, false, {"model_id=M", "model_alias=A"}},
      {"ML.PutTrainedModelAlias all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLPutTrainedModelAlias;
         return a.ML.PutTrainedModelAlias("A", "M", E::WithReassign(false), ROWS_COMMON(E));
       },
       "PUT", "/_ml/trained_models/M/model_aliases/A", {"reassign=false"}, false, true,
       {"model_id=M", "model_alias=A"}},
      {"ML.PutTrainedModelDefinitionPart", [](API& a) { return a.ML.PutTrainedModelDefinitionPart(kBody, "m", 0); },
       "PUT", "/_ml/trained_models/m/definition/0", {}, true, false, {"model_id=m", "part=0"}},
      {"ML.PutTrainedModelDefinitionPart all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLPutTrainedModelDefinitionPart;
         return a.ML.PutTrainedModelDefinitionPart(kBody, "m", -3, ROWS_COMMON(E));
       },
       "PUT", "/_ml/trained_models/m/definition/-3", {}, true, true, {"model_id=m", "part=-3"}},
      {"ML.PutTrainedModelVocabulary", [](API& a) { return a.ML.PutTrainedModelVocabulary(kBody, "m"); }, "PUT",
       "/_ml/trained_models/m/vocabulary", {}, true, false, {"model_id=m"}},
      {"ML.PutTrainedModelVocabulary all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLPutTrainedModelVocabulary;
         return a.ML.PutTrainedModelVocabulary(std::nullopt, "", ROWS_COMMON(E));
       },
       "PUT", "/_ml/trained_models//vocabulary", {}, false, true, {"model_id="}},

      // Anomaly-detection jobs.
      {"ML.OpenJob", [](API& a) { return a.ML.OpenJob("job-1"); }, "POST", "/_ml/anomaly_detectors/job-1/_open", {},
       false, false, {"job_id=job-1"}},
      {"ML.OpenJob all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLOpenJob;
         return a.ML.OpenJob("job-1", E::WithBody(kBody), ROWS_COMMON(E));
       },
       "POST", "/_ml/anomaly_detectors/job-1/_open", {}, true, true, {"job_id=job-1"}},
      {"ML.PostData", [](API& a) { return a.ML.PostData("job-1", kBody); }, "POST",
       "/_ml/anomaly_detectors/job-1/_data", {}, true, false, {"job_id=job-1"}},
      {"ML.PostData all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLPostData;
         return a.ML.PostData("job-1", kBody, E::WithResetEnd("2024-01-01T00:00:00Z"), E::WithResetStart("1000"),
                              ROWS_COMMON(E));
       },
       "POST", "/_ml/anomaly_detectors/job-1/_data", {"reset_end=2024-01-01T00%3A00%3A00Z", "reset_start=1000"},
       true, true, {"job_id=job-1"}},
      {"ML.PutJob", [](API& a) { return a.ML.PutJob("job-1", kBody); }, "PUT", "/_ml/anomaly_detectors/job-1", {},
       true, false, {"job_id=job-1"}},
      {"ML.PutJob empty job", [](API& a) { return a.ML.PutJob("", std::nullopt); }, "PUT", "/_ml/anomaly_detectors/",
       {}, false, false, {"job_id="}},
      {"ML.PutJob all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLPutJob;
         return a.ML.PutJob("job-1", kBody, E::WithAllowNoIndices(false), E::WithExpandWildcards("open,hidden"),
                            E::WithIgnoreThrottled(true), E::WithIgnoreUnavailable(true), ROWS_COMMON(E));
       },
       "PUT", "/_ml/anomaly_detectors/job-1",
       {"allow_no_indices=false", "expand_wildcards=open%2Chidden", "ignore_throttled=true", "ignore_unavailable=true"},
       true, true, {"job_id=job-1"}},
      {"ML.ResetJob", [](API& a) { return a.ML.ResetJob("job-1"); }, "POST", "/_ml/anomaly_detectors/job-1/_reset",
       {}, false, false, {"job_id=job-1"}},
      {"ML.ResetJob all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLResetJob;
         return a.ML.ResetJob("job-1", E::WithDeleteUserAnnotations(true), E::WithWaitForCompletion(true),
                              E::WithWaitForCompletion(false), ROWS_COMMON(E));
       },
       "POST", "/_ml/anomaly_detectors/job-1/_reset", {"delete_user_annotations=true", "wait_for_completion=false"},
       false, true, {"job_id=job-1"}},
      {"ML.UpdateJob", [](API& a) { return a.ML.UpdateJob("job-1", kBody); }, "POST",
       "/_ml/anomaly_detectors/job-1/_update", {}, true, false, {"job_id=job-1"}},
      {"ML.UpdateJob all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLUpdateJob;
         return a.ML.UpdateJob("job-1", kBody, ROWS_COMMON(E));
       },
       "POST", "/_ml/anomaly_detectors/job-1/_update", {}, true, true, {"job_id=job-1"}},
      {"ML.Validate", [](API& a) { return a.ML.Validate(kBody); }, "POST", "/_ml/anomaly_detectors/_validate", {},
       true},
      {"ML.Validate no body", [](API& a) { return a.ML.Validate(std::nullopt); }, "POST",
       "/_ml/anomaly_detectors/_validate"},
      {"ML.Validate all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLValidate;
         return a.ML.Validate(kBody, ROWS_COMMON(E));
       },
       "POST", "/_ml/anomaly_detectors/_validate", {}, true, true},
      {"ML.ValidateDetector", [](API& a) { return a.ML.ValidateDetector(kBody); }, "POST",
       "/_ml/anomaly_detectors/_validate/detector", {}, true},
      {"ML.ValidateDetector all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLValidateDetector;
         return a.ML.ValidateDetector(kBody, ROWS_COMMON(E));
       },
       "POST", "/_ml/anomaly_detectors/_validate/detector", {}, true, true},

      // Model-snapshot actions: the snapshot comes before the job.
      {"ML.RevertModelSnapshot", [](API& a) { return a.ML.RevertModelSnapshot("s", "j"); }, "POST",
       "/_ml/anomaly_detectors/j/model_snapshots/s/_revert", {}, false, false, {"job_id=j", "snapshot_id=s"}},
      {"ML.RevertModelSnapshot all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLRevertModelSnapshot;
         return a.ML.RevertModelSnapshot("s", "j", E::WithBody(kBody), E::WithDeleteInterveningResults(true),
                                         E::WithDeleteInterveningResults(false), ROWS_COMMON(E));
       },
       "POST", "/_ml/anomaly_detectors/j/model_snapshots/s/_revert", {"delete_intervening_results=false"}, true, true,
       {"job_id=j", "snapshot_id=s"}},
      {"ML.UpdateModelSnapshot", [](API& a) { return a.ML.UpdateModelSnapshot("s", "j", kBody); }, "POST",
       "/_ml/anomaly_detectors/j/model_snapshots/s/_update", {}, true, false, {"job_id=j", "snapshot_id=s"}},
      {"ML.UpdateModelSnapshot all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLUpdateModelSnapshot;
         return a.ML.UpdateModelSnapshot("s", "", kBody, ROWS_COMMON(E));
       },
       "POST", "/_ml/anomaly_detectors//model_snapshots/s/_update", {}, true, true, {"job_id=", "snapshot_id=s"}},
      {"ML.UpgradeJobSnapshot", [](API& a) { return a.ML.UpgradeJobSnapshot("s", "j"); }, "POST",
       "/_ml/anomaly_detectors/j/model_snapshots/s/_upgrade", {}, false, false, {"job_id=j", "snapshot_id=s"}},
      {"ML.UpgradeJobSnapshot all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLUpgradeJobSnapshot;
         return a.ML.UpgradeJobSnapshot("s", "j", E::WithTimeout(1s), E::WithTimeout(250ms),
                                        E::WithWaitForCompletion(true), ROWS_COMMON(E));
       },
       "POST", "/_ml/anomaly_detectors/j/model_snapshots/s/_upgrade", {"timeout=250ms", "wait_for_completion=true"},
       false, true, {"job_id=j", "snapshot_id=s"}},

      // Datafeeds.
      {"ML.PreviewDatafeed", [](API& a) { return a.ML.PreviewDatafeed(); }, "POST", "/_ml/datafeeds/_preview"},
      {"ML.PreviewDatafeed all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLPreviewDatafeed;
         return a.ML.PreviewDatafeed(E::WithBody(kBody), E::WithDatafeedID("df1"), E::WithEnd("e"), E::WithStart("s"),
                                     ROWS_COMMON(E));
       },
       "POST", "/_ml/datafeeds/df1/_preview", {"end=e", "start=s"}, true, true, {"datafeed_id=df1"}},
      {"ML.PutDatafeed", [](API& a) { return a.ML.PutDatafeed(kBody, "df1"); }, "PUT", "/_ml/datafeeds/df1", {}, true,
       false, {"datafeed_id=df1"}},
      {"ML.PutDatafeed all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLPutDatafeed;
         return a.ML.PutDatafeed(kBody, "df1", E::WithAllowNoIndices(false), E::WithExpandWildcards("open,hidden"),
                                 E::WithIgnoreThrottled(false), E::WithIgnoreUnavailable(true), ROWS_COMMON(E));
       },
       "PUT", "/_ml/datafeeds/df1",
       {"allow_no_indices=false", "expand_wildcards=open%2Chidden", "ignore_throttled=false",
        "ignore_unavailable=true"},
       true, true, {"datafeed_id=df1"}},
      {"ML.StartDatafeed", [](API& a) { return a.ML.StartDatafeed("df1"); }, "POST", "/_ml/datafeeds/df1/_start", {},
       false, false, {"datafeed_id=df1"}},
      {"ML.StartDatafeed all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLStartDatafeed;
         return a.ML.StartDatafeed("df1", E::WithBody(kBody), E::WithEnd("e"), E::WithStart("s"),
                                   E::WithTimeout(500us), ROWS_COMMON(E));
       },
       "POST", "/_ml/datafeeds/df1/_start", {"end=e", "start=s", "timeout=500000nanos"}, true, true,
       {"datafeed_id=df1"}},
      {"ML.StopDatafeed", [](API& a) { return a.ML.StopDatafeed(""); }, "POST", "/_ml/datafeeds//_stop", {}, false,
       false, {"datafeed_id="}},
      {"ML.StopDatafeed all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLStopDatafeed;
         return a.ML.StopDatafeed("df1", E::WithBody(kBody), E::WithAllowNoDatafeeds(true), E::WithAllowNoMatch(false),
                                  E::WithForce(true), E::WithForce(false), E::WithTimeout(20s), ROWS_COMMON(E));
       },
       "POST", "/_ml/datafeeds/df1/_stop",
       {"allow_no_datafeeds=true", "allow_no_match=false", "force=false", "timeout=20000ms"}, true, true,
       {"datafeed_id=df1"}},
      {"ML.UpdateDatafeed", [](API& a) { return a.ML.UpdateDatafeed(kBody, "df1"); }, "POST",
       "/_ml/datafeeds/df1/_update", {}, true, false, {"datafeed_id=df1"}},
      {"ML.UpdateDatafeed all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLUpdateDatafeed;
         return a.ML.UpdateDatafeed(kBody, "df1", E::WithAllowNoIndices(true), E::WithExpandWildcards("all"),
                                    E::WithIgnoreThrottled(true), E::WithIgnoreUnavailable(false), ROWS_COMMON(E));
       },
       "POST", "/_ml/datafeeds/df1/_update",
       {"allow_no_indices=true", "expand_wildcards=all", "ignore_throttled=true", "ignore_unavailable=false"}, true,
       true, {"datafeed_id=df1"}},

      // Data-frame analytics.
      {"ML.PreviewDataFrameAnalytics", [](API& a) { return a.ML.PreviewDataFrameAnalytics(); }, "POST",
       "/_ml/data_frame/analytics/_preview"},
      {"ML.PreviewDataFrameAnalytics all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLPreviewDataFrameAnalytics;
         return a.ML.PreviewDataFrameAnalytics(E::WithDocumentID("J"), E::WithBody(kBody), ROWS_COMMON(E));
       },
       "POST", "/_ml/data_frame/analytics/J/_preview", {}, true, true, {"id=J"}},
      {"ML.PutDataFrameAnalytics", [](API& a) { return a.ML.PutDataFrameAnalytics("J", kBody); }, "PUT",
       "/_ml/data_frame/analytics/J", {}, true, false, {"id=J"}},
      {"ML.PutDataFrameAnalytics all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLPutDataFrameAnalytics;
         return a.ML.PutDataFrameAnalytics("", kBody, ROWS_COMMON(E));
       },
       "PUT", "/_ml/data_frame/analytics/", {}, true, true, {"id="}},
      {"ML.StartDataFrameAnalytics", [](API& a) { return a.ML.StartDataFrameAnalytics("J"); }, "POST",
       "/_ml/data_frame/analytics/J/_start", {}, false, false, {"id=J"}},
      {"ML.StartDataFrameAnalytics all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLStartDataFrameAnalytics;
         return a.ML.StartDataFrameAnalytics("J", E::WithBody(kBody), E::WithTimeout(-5ms), ROWS_COMMON(E));
       },
       "POST", "/_ml/data_frame/analytics/J/_start", {"timeout=-5000000nanos"}, true, true, {"id=J"}},
      {"ML.StopDataFrameAnalytics", [](API& a) { return a.ML.StopDataFrameAnalytics("J"); }, "POST",
       "/_ml/data_frame/analytics/J/_stop", {}, false, false, {"id=J"}},
      {"ML.StopDataFrameAnalytics all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLStopDataFrameAnalytics;
         return a.ML.StopDataFrameAnalytics("J", E::WithBody(kBody), E::WithAllowNoMatch(true), E::WithForce(false),
                                            E::WithTimeout(30s), ROWS_COMMON(E));
       },
       "POST", "/_ml/data_frame/analytics/J/_stop", {"allow_no_match=true", "force=false", "timeout=30000ms"}, true,
       true, {"id=J"}},
      {"ML.UpdateDataFrameAnalytics", [](API& a) { return a.ML.UpdateDataFrameAnalytics("J", kBody); }, "POST",
       "/_ml/data_frame/analytics/J/_update", {}, true, false, {"id=J"}},
      {"ML.UpdateDataFrameAnalytics all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLUpdateDataFrameAnalytics;
         return a.ML.UpdateDataFrameAnalytics("", kBody, ROWS_COMMON(E));
       },
       "POST", "/_ml/data_frame/analytics//_update", {}, true, true, {"id="}},

      // Calendars, filters, information and upgrade mode.
      {"ML.Info", [](API& a) { return a.ML.Info(); }, "GET", "/_ml/info"},
      {"ML.Info all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLInfo;
         return a.ML.Info(ROWS_COMMON(E));
       },
       "GET", "/_ml/info", {}, false, true},
      {"ML.PostCalendarEvents", [](API& a) { return a.ML.PostCalendarEvents("c", kBody); }, "POST",
       "/_ml/calendars/c/events", {}, true, false, {"calendar_id=c"}},
      {"ML.PostCalendarEvents all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLPostCalendarEvents;
         return a.ML.PostCalendarEvents("c", kBody, ROWS_COMMON(E));
       },
       "POST", "/_ml/calendars/c/events", {}, true, true, {"calendar_id=c"}},
      {"ML.PutCalendar", [](API& a) { return a.ML.PutCalendar("c"); }, "PUT", "/_ml/calendars/c", {}, false, false,
       {"calendar_id=c"}},
      {"ML.PutCalendar all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLPutCalendar;
         return a.ML.PutCalendar("", E::WithBody("{}"), E::WithBody(kBody), ROWS_COMMON(E));
       },
       "PUT", "/_ml/calendars/", {}, true, true, {"calendar_id="}},
      {"ML.PutCalendarJob", [](API& a) { return a.ML.PutCalendarJob("c", "j"); }, "PUT", "/_ml/calendars/c/jobs/j",
       {}, false, false, {"calendar_id=c", "job_id=j"}},
      {"ML.PutCalendarJob all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLPutCalendarJob;
         return a.ML.PutCalendarJob("c", "", ROWS_COMMON(E));
       },
       "PUT", "/_ml/calendars/c/jobs/", {}, false, true, {"calendar_id=c", "job_id="}},
      {"ML.PutFilter", [](API& a) { return a.ML.PutFilter(kBody, "f"); }, "PUT", "/_ml/filters/f", {}, true, false,
       {"filter_id=f"}},
      {"ML.PutFilter all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLPutFilter;
         return a.ML.PutFilter(kBody, "f", ROWS_COMMON(E));
       },
       "PUT", "/_ml/filters/f", {}, true, true, {"filter_id=f"}},
      {"ML.SetUpgradeMode", [](API& a) { return a.ML.SetUpgradeMode(); }, "POST", "/_ml/set_upgrade_mode"},
      {"ML.SetUpgradeMode all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLSetUpgradeMode;
         return a.ML.SetUpgradeMode(E::WithEnabled(true), E::WithTimeout(1s), ROWS_COMMON(E));
       },
       "POST", "/_ml/set_upgrade_mode", {"enabled=true", "timeout=1000ms"}, false, true},
      {"ML.SetUpgradeMode last wins",
       [](API& a) {
         using E = ferriskclient::fkapi::MLSetUpgradeMode;
         return a.ML.SetUpgradeMode(E::WithEnabled(true), E::WithEnabled(false), E::WithTimeout(0ns));
       },
       "POST", "/_ml/set_upgrade_mode", {"enabled=false"}},
      {"ML.UpdateFilter", [](API& a) { return a.ML.UpdateFilter(kBody, "f"); }, "POST", "/_ml/filters/f/_update", {},
       true, false, {"filter_id=f"}},
      {"ML.UpdateFilter all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLUpdateFilter;
         return a.ML.UpdateFilter(kBody, "f", ROWS_COMMON(E));
       },
       "POST", "/_ml/filters/f/_update", {}, true, true, {"filter_id=f"}},

      // Rollups.
      {"Rollup.DeleteJob", [](API& a) { return a.Rollup.DeleteJob("j1"); }, "DELETE", "/_rollup/job/j1", {}, false,
       false, {"id=j1"}},
      {"Rollup.DeleteJob all",
       [](API& a) {
         using E = ferriskclient::fkapi::RollupDeleteJob;
         return a.Rollup.DeleteJob("j1", ROWS_COMMON(E));
       },
       "DELETE", "/_rollup/job/j1", {}, false, true, {"id=j1"}},
      {"Rollup.GetJobs", [](API& a) { return a.Rollup.GetJobs(ferriskclient::fkapi::RollupGetJobs::WithJobID("")); }, "GET",
       "/_rollup/job"},
      {"Rollup.GetJobs all",
       [](API& a) {
         using E = ferriskclient::fkapi::RollupGetJobs;
         return a.Rollup.GetJobs(E::WithJobID("j1"), ROWS_COMMON(E));
       },
       "GET", "/_rollup/job/j1", {}, false, true, {"id=j1"}},
      {"Rollup.GetCaps", [](API& a) { return a.Rollup.GetCaps(); }, "GET", "/_rollup/data"},
      {"Rollup.GetCaps all",
       [](API& a) {
         using E = ferriskclient::fkapi::RollupGetRollupCaps;
         return a.Rollup.GetCaps(E::WithIndex("logs-a"), ROWS_COMMON(E));
       },
       "GET", "/_rollup/data/logs-a", {}, false, true, {"id=logs-a"}},
      {"Rollup.GetIndexCaps", [](API& a) { return a.Rollup.GetIndexCaps("r1"); }, "GET", "/r1/_rollup/data", {},
       false, false, {"index=r1"}},
      {"Rollup.GetIndexCaps all",
       [](API& a) {
         using E = ferriskclient::fkapi::RollupGetRollupIndexCaps;
         return a.Rollup.GetIndexCaps("", ROWS_COMMON(E));
       },
       "GET", "//_rollup/data", {}, false, true, {"index="}},
      {"Rollup.PutJob", [](API& a) { return a.Rollup.PutJob("j1", kBody); }, "PUT", "/_rollup/job/j1", {}, true,
       false, {"id=j1"}},
      {"Rollup.PutJob all",
       [](API& a) {
         using E = ferriskclient::fkapi::RollupPutJob;
         return a.Rollup.PutJob("j1", std::nullopt, ROWS_COMMON(E));
       },
       "PUT", "/_rollup/job/j1", {}, false, true, {"id=j1"}},
      {"Rollup.Search", [](API& a) { return a.Rollup.Search({"a", "b"}, kBody); }, "POST", "/a,b/_rollup_search", {},
       true, false, {"index=a,b"}},
      {"Rollup.Search one empty name", [](API& a) { return a.Rollup.Search({""}, kBody); }, "POST",
       "//_rollup_search", {}, true, false, {"index="}},
      {"Rollup.Search all",
       [](API& a) {
         using E = ferriskclient::fkapi::RollupRollupSearch;
         return a.Rollup.Search({"a"}, kBody, E::WithRestTotalHitsAsInt(true), E::WithTypedKeys(false), ROWS_COMMON(E));
       },
       "POST", "/a/_rollup_search", {"rest_total_hits_as_int=true", "typed_keys=false"}, true, true, {"index=a"}},
      {"Rollup.StartJob", [](API& a) { return a.Rollup.StartJob("j1"); }, "POST", "/_rollup/job/j1/_start", {}, false,
       false, {"id=j1"}},
      {"Rollup.StartJob all",
       [](API& a) {
         using E = ferriskclient::fkapi::RollupStartJob;
         return a.Rollup.StartJob("j1", ROWS_COMMON(E));
       },
       "POST", "/_rollup/job/j1/_start", {}, false, true, {"id=j1"}},
      {"Rollup.StopJob", [](API& a) { return a.Rollup.StopJob("j1"); }, "POST", "/_rollup/job/j1/_stop", {}, false,
       false, {"id=j1"}},
      {"Rollup.StopJob all",
       [](API& a) {
         using E = ferriskclient::fkapi::RollupStopJob;
         return a.Rollup.StopJob("j1", E::WithTimeout(30s), E::WithWaitForCompletion(false), ROWS_COMMON(E));
       },
       "POST", "/_rollup/job/j1/_stop", {"timeout=30000ms", "wait_for_completion=false"}, false, true, {"id=j1"}},

      // Monitoring bulk, point in time, flame graph.
      {"Monitoring.Bulk", [](API& a) { return a.Monitoring.Bulk(kBody); }, "POST", "/_monitoring/bulk", {}, true},
      {"Monitoring.Bulk all",
       [](API& a) {
         using E = ferriskclient::fkapi::MonitoringBulk;
         return a.Monitoring.Bulk(kBody, E::WithDocumentType("stats"), E::WithInterval("10s"),
                                  E::WithSystemAPIVersion("7"), E::WithSystemID("node-a"), ROWS_COMMON(E));
       },
       "POST", "/_monitoring/stats/bulk", {"interval=10s", "system_api_version=7", "system_id=node-a"}, true, true,
       {"type=stats"}},
      {"Monitoring.Bulk empty texts",
       [](API& a) {
         using E = ferriskclient::fkapi::MonitoringBulk;
         return a.Monitoring.Bulk(std::nullopt, E::WithDocumentType(""), E::WithInterval(""));
       },
       "POST", "/_monitoring/bulk"},
      {"OpenPointInTime", [](API& a) { return a.OpenPointInTime({"logs-a", "logs-b"}, "1m"); }, "POST",
       "/logs-a,logs-b/_pit", {"keep_alive=1m"}, false, false, {"index=logs-a,logs-b"}},
      {"OpenPointInTime no keep-alive", [](API& a) { return a.OpenPointInTime({""}, ""); }, "POST", "//_pit", {},
       false, false, {"index="}},
      {"OpenPointInTime all",
       [](API& a) {
         using E = ferriskclient::fkapi::OpenPointInTime;
         return a.OpenPointInTime({"logs-a"}, "1m", E::WithBody(kBody), E::WithAllowPartialSearchResults(false),
                                  E::WithExpandWildcards("open,hidden"), E::WithIgnoreUnavailable(true),
                                  E::WithKeepAlive("5m"), E::WithPreference("_local"), E::WithRouting("r1"),
                                  ROWS_COMMON(E));
       },
       "POST", "/logs-a/_pit",
       {"allow_partial_search_results=false", "expand_wildcards=open%2Chidden", "ignore_unavailable=true",
        "keep_alive=5m", "preference=_local", "routing=r1"},
       true, true, {"index=logs-a"}},
      {"ProfilingFlamegraph", [](API& a) { return a.ProfilingFlamegraph(kBody); }, "POST", "/_profiling/flamegraph",
       {}, true},
      {"ProfilingFlamegraph all",
       [](API& a) {
         using E = ferriskclient::fkapi::ProfilingFlamegraph;
         return a.ProfilingFlamegraph(kBody, ROWS_COMMON(E));
       },
       "POST", "/_profiling/flamegraph", {}, true, true},

      // Searchable snapshots.
      {"SearchableSnapshotsCacheStats", [](API& a) { return a.SearchableSnapshotsCacheStats(); }, "GET",
       "/_searchable_snapshots/cache/stats"},
      {"SearchableSnapshotsCacheStats all",
       [](API& a) {
         using E = ferriskclient::fkapi::SearchableSnapshotsCacheStats;
         return a.SearchableSnapshotsCacheStats(E::WithNodeID("node-a", "node-b"), ROWS_COMMON(E));
       },
       "GET", "/_searchable_snapshots/node-a,node-b/cache/stats", {}, false, true, {"node_id=node-a,node-b"}},
      {"SearchableSnapshotsClearCache", [](API& a) { return a.SearchableSnapshotsClearCache(); }, "POST",
       "/_searchable_snapshots/cache/clear"},
      {"SearchableSnapshotsClearCache all",
       [](API& a) {
         using E = ferriskclient::fkapi::SearchableSnapshotsClearCache;
         return a.SearchableSnapshotsClearCache(E::WithIndex("a", "b"), E::WithAllowNoIndices(true),
                                                E::WithExpandWildcards("open"), E::WithIgnoreUnavailable(false),
                                                ROWS_COMMON(E));
       },
       "POST", "/a,b/_searchable_snapshots/cache/clear",
       {"allow_no_indices=true", "expand_wildcards=open", "ignore_unavailable=false", "index=a%2Cb"}, false, true,
       {"index=a,b"}},
      {"SearchableSnapshotsClearCache emptied list",
       [](API& a) {
         using E = ferriskclient::fkapi::SearchableSnapshotsClearCache;
         return a.SearchableSnapshotsClearCache(E::WithIndex("a"), E::WithIndex(std::vector<std::string>{}));
       },
       "POST", "/_searchable_snapshots/cache/clear"},
      {"SearchableSnapshotsClearCache one empty name",
       [](API& a) { return a.SearchableSnapshotsClearCache(ferriskclient::fkapi::SearchableSnapshotsClearCache::WithIndex("")); },
       "POST", "//_searchable_snapshots/cache/clear", {"index="}, false, false, {"index="}},
      {"SearchableSnapshotsMount", [](API& a) { return a.SearchableSnapshotsMount("r", "s", kBody); }, "POST",
       "/_snapshot/r/s/_mount", {}, true, false, {"repository=r", "snapshot=s"}},
      {"SearchableSnapshotsMount all",
       [](API& a) {
         using E = ferriskclient::fkapi::SearchableSnapshotsMount;
         return a.SearchableSnapshotsMount("", "s", kBody, E::WithMasterTimeout(30s), E::WithStorage("shared_cache"),
                                           E::WithWaitForCompletion(false), ROWS_COMMON(E));
       },
       "POST", "/_snapshot//s/_mount", {"master_timeout=30000ms", "storage=shared_cache", "wait_for_completion=false"},
       true, true, {"repository=", "snapshot=s"}},
      {"SearchableSnapshotsStats", [](API& a) { return a.SearchableSnapshotsStats(); }, "GET",
       "/_searchable_snapshots/stats"},
      {"SearchableSnapshotsStats all",
       [](API& a) {
         using E = ferriskclient::fkapi::SearchableSnapshotsStats;
         return a.SearchableSnapshotsStats(E::WithIndex("a", "b"), E::WithLevel("l"), ROWS_COMMON(E));
       },
       "GET", "/a,b/_searchable_snapshots/stats", {"level=l"}, false, true, {"index=a,b"}},
  };
  // clang-format on
}

// Calls refused before anything is built: the transport sees nothing and the hooks see only Start
// and Close.
TEST(MlRollupMonitoringRows, MissingRequiredPartsSendNothing) {
  const std::vector<Refusal> refusals = {
      {"ML.PutTrainedModelDefinitionPart",
       [](API& a) { return a.ML.PutTrainedModelDefinitionPart(kBody, "m", std::nullopt); },
       "part is required and cannot be nil"},
      {"Rollup.Search", [](API& a) { return a.Rollup.Search({}, kBody); },
       "index is required and cannot be nil or empty"},
      {"OpenPointInTime",
       [](API& a) {
         using E = ferriskclient::fkapi::OpenPointInTime;
         return a.OpenPointInTime({}, "1m", E::WithBody(kBody), E::WithRouting("r"));
       },
       "index is required and cannot be nil or empty"},
  };
  for (const auto& r : refusals) CheckRefusal(r);
}

// A caller's "Content-Type" stays, in whatever letter case it was given; an empty one gets the default.
TEST(MlRollupMonitoringRows, CallersContentTypeStaysAndEmptyOneIsDefaulted) {
  struct Want {
    std::string name;
    std::function<Result(API&)> call;
    std::string type;
  };
  const std::vector<Want> cases = {
      {"ML.GetInfluencers",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetInfluencers;
         return a.ML.GetInfluencers("j1", E::WithBody(kBody), E::WithHeader({{"Content-Type", "text/plain"}}));
       },
       "text/plain"},
      {"Monitoring.Bulk lower case",
       [](API& a) {
         return a.Monitoring.Bulk(kBody, ferriskclient::fkapi::MonitoringBulk::WithHeader({{"content-type", "x/y"}}));
       },
       "x/y"},
      {"ML.OpenJob empty",
       [](API& a) {
         using E = ferriskclient::fkapi::MLOpenJob;
         return a.ML.OpenJob("job-1", E::WithBody(kBody), E::WithHeader({{"Content-Type", ""}}));
       },
       "application/json"},
      // Without a body field nothing is defaulted, and a caller's header goes out as given.
      {"ML.ResetJob",
       [](API& a) {
         return a.ML.ResetJob("job-1", ferriskclient::fkapi::MLResetJob::WithHeader({{"Content-Type", "a/b"}}));
       },
       "a/b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fkapi_test::RecordingTransport t;
    API api = ferriskclient::fkapi::New(t);
    ASSERT_TRUE(c.call(api).ok());
    ASSERT_EQ(t.requests.size(), 1u);
    EXPECT_EQ(t.requests[0].header.Values("Content-Type"), std::vector<std::string>{c.type});
  }
}

// The table's own view of these rows: endpoint type, operation name, generated unit and positional
// arguments, as the table layout lists them.

std::vector<Row> MlRollupMonitoringRows() {
  // clang-format off
  return {
      {"ML.GetDatafeedStats", "MLGetDatafeedStats", "ml.get_datafeed_stats", true, {}},
      {"ML.GetDatafeeds", "MLGetDatafeeds", "ml.get_datafeeds", true, {}},
      {"ML.GetFilters", "MLGetFilters", "ml.get_filters", true, {}},
      {"ML.GetJobStats", "MLGetJobStats", "ml.get_job_stats", true, {}},
      {"ML.GetJobs", "MLGetJobs", "ml.get_jobs", true, {}},
      {"ML.GetMemoryStats", "MLGetMemoryStats", "ml.get_memory_stats", true, {}},
      {"ML.GetInfluencers", "MLGetInfluencers", "ml.get_influencers", true, {{"JobID", S}}},
      {"ML.GetModelSnapshotUpgradeStats", "MLGetModelSnapshotUpgradeStats", "ml.get_model_snapshot_upgrade_stats", true,
       {{"SnapshotID", S}, {"JobID", S}}},
      {"ML.GetModelSnapshots", "MLGetModelSnapshots", "ml.get_model_snapshots", true, {{"JobID", S}}},
      {"ML.GetOverallBuckets", "MLGetOverallBuckets", "ml.get_overall_buckets", true, {{"JobID", S}}},
      {"ML.GetRecords", "MLGetRecords", "ml.get_records", true, {{"JobID", S}}},
      {"ML.GetTrainedModels", "MLGetTrainedModels", "ml.get_trained_models", true, {}},
      {"ML.GetTrainedModelsStats", "MLGetTrainedModelsStats", "ml.get_trained_models_stats", true, {}},
      {"ML.InferTrainedModel", "MLInferTrainedModel", "ml.infer_trained_model", true, {{"Body", B}, {"ModelID", S}}},
      {"ML.StartTrainedModelDeployment", "MLStartTrainedModelDeployment", "ml.start_trained_model_deployment", true,
       {{"ModelID", S}}},
      {"ML.StopTrainedModelDeployment", "MLStopTrainedModelDeployment", "ml.stop_trained_model_deployment", true,
       {{"ModelID", S}}},
      {"ML.UpdateTrainedModelDeployment", "MLUpdateTrainedModelDeployment", "ml.update_trained_model_deployment", true,
       {{"ModelID", S}}},
      {"ML.PutTrainedModel", "MLPutTrainedModel", "ml.put_trained_model", true, {{"Body", B}, {"ModelID", S}}},
      {"ML.PutTrainedModelAlias", "MLPutTrainedModelAlias", "ml.put_trained_model_alias", true,
       {{"ModelAlias", S}, {"ModelID", S}}},
      {"ML.PutTrainedModelDefinitionPart", "MLPutTrainedModelDefinitionPart", "ml.put_trained_model_definition_part", true,
       {{"Body", B}, {"ModelID", S}, {"Part", I}}},
      {"ML.PutTrainedModelVocabulary", "MLPutTrainedModelVocabulary", "ml.put_trained_model_vocabulary", true,
       {{"Body", B}, {"ModelID", S}}},
      {"ML.OpenJob", "MLOpenJob", "ml.open_job", true, {{"JobID", S}}},
      {"ML.PostData", "MLPostData", "ml.post_data", true, {{"JobID", S}, {"Body", B}}},
      {"ML.PutJob", "MLPutJob", "ml.put_job", true, {{"JobID", S}, {"Body", B}}},
      {"ML.ResetJob", "MLResetJob", "ml.reset_job", true, {{"JobID", S}}},
      {"ML.UpdateJob", "MLUpdateJob", "ml.update_job", true, {{"JobID", S}, {"Body", B}}},
      {"ML.Validate", "MLValidate", "ml.validate", true, {{"Body", B}}},
      {"ML.ValidateDetector", "MLValidateDetector", "ml.validate_detector", true, {{"Body", B}}},
      {"ML.RevertModelSnapshot", "MLRevertModelSnapshot", "ml.revert_model_snapshot", true,
       {{"SnapshotID", S}, {"JobID", S}}},
      {"ML.UpdateModelSnapshot", "MLUpdateModelSnapshot", "ml.update_model_snapshot", true,
       {{"SnapshotID", S}, {"JobID", S}, {"Body", B}}},
      {"ML.UpgradeJobSnapshot", "MLUpgradeJobSnapshot", "ml.upgrade_job_snapshot", true, {{"SnapshotID", S}, {"JobID", S}}},
      {"ML.PreviewDatafeed", "MLPreviewDatafeed", "ml.preview_datafeed", true, {}},
      {"ML.PutDatafeed", "MLPutDatafeed", "ml.put_datafeed", true, {{"Body", B}, {"DatafeedID", S}}},
      {"ML.StartDatafeed", "MLStartDatafeed", "ml.start_datafeed", true, {{"DatafeedID", S}}},
      {"ML.StopDatafeed", "MLStopDatafeed", "ml.stop_datafeed", true, {{"DatafeedID", S}}},
      {"ML.UpdateDatafeed", "MLUpdateDatafeed", "ml.update_datafeed", true, {{"Body", B}, {"DatafeedID", S}}},
      {"ML.PreviewDataFrameAnalytics", "MLPreviewDataFrameAnalytics", "ml.preview_data_frame_analytics", true, {}},
      {"ML.PutDataFrameAnalytics", "MLPutDataFrameAnalytics", "ml.put_data_frame_analytics", true, {{"ID", S}, {"Body", B}}},
      {"ML.StartDataFrameAnalytics", "MLStartDataFrameAnalytics", "ml.start_data_frame_analytics", true, {{"ID", S}}},
      {"ML.StopDataFrameAnalytics", "MLStopDataFrameAnalytics", "ml.stop_data_frame_analytics", true, {{"ID", S}}},
      {"ML.UpdateDataFrameAnalytics", "MLUpdateDataFrameAnalytics", "ml.update_data_frame_analytics", true,
       {{"DocumentID", S}, {"Body", B}}},
      {"ML.Info", "MLInfo", "ml.info", true, {}},
      {"ML.PostCalendarEvents", "MLPostCalendarEvents", "ml.post_calendar_events", true, {{"CalendarID", S}, {"Body", B}}},
      {"ML.PutCalendar", "MLPutCalendar", "ml.put_calendar", true, {{"CalendarID", S}}},
      {"ML.PutCalendarJob", "MLPutCalendarJob", "ml.put_calendar_job", true, {{"CalendarID", S}, {"JobID", S}}},
      {"ML.PutFilter", "MLPutFilter", "ml.put_filter", true, {{"Body", B}, {"FilterID", S}}},
      {"ML.SetUpgradeMode", "MLSetUpgradeMode", "ml.set_upgrade_mode", true, {}},
      {"ML.UpdateFilter", "MLUpdateFilter", "ml.update_filter", true, {{"Body", B}, {"FilterID", S}}},
      {"Rollup.DeleteJob", "RollupDeleteJob", "rollup.delete_job", true, {{"JobID", S}}},
      {"Rollup.GetJobs", "RollupGetJobs", "rollup.get_jobs", true, {}},
      {"Rollup.GetCaps", "RollupGetRollupCaps", "rollup.get_rollup_caps", true, {}},
      {"Rollup.GetIndexCaps", "RollupGetRollupIndexCaps", "rollup.get_rollup_index_caps", true, {{"Index", S}}},
      {"Rollup.PutJob", "RollupPutJob", "rollup.put_job", true, {{"JobID", S}, {"Body", B}}},
      {"Rollup.Search", "RollupRollupSearch", "rollup.rollup_search", true, {{"Index", L}, {"Body", B}}},
      {"Rollup.StartJob", "RollupStartJob", "rollup.start_job", true, {{"JobID", S}}},
      {"Rollup.StopJob", "RollupStopJob", "rollup.stop_job", true, {{"JobID", S}}},
      {"Monitoring.Bulk", "MonitoringBulk", "monitoring.bulk", true, {{"Body", B}}},
      {"OpenPointInTime", "OpenPointInTime", "open_point_in_time", true, {{"Index", L}, {"KeepAlive", S}}},
      {"ProfilingFlamegraph", "ProfilingFlamegraph", "profiling.flamegraph", true, {{"Body", B}}},
      {"SearchableSnapshotsCacheStats", "SearchableSnapshotsCacheStats", "searchable_snapshots.cache_stats", true, {}},
      {"SearchableSnapshotsClearCache", "SearchableSnapshotsClearCache", "searchable_snapshots.clear_cache", true, {}},
      {"SearchableSnapshotsMount", "SearchableSnapshotsMount", "searchable_snapshots.mount", true,
       {{"Repository", S}, {"Snapshot", S}, {"Body", B}}},
      {"SearchableSnapshotsStats", "SearchableSnapshotsStats", "searchable_snapshots.stats", true, {}},
  };
  // clang-format on
}

TEST(MlRollupMonitoringRows, RowsArePresentWithTheirTypesNamesAndArguments) { CheckRows(MlRollupMonitoringRows()); }

}  // namespace
}  // namespace fkapi_rows
