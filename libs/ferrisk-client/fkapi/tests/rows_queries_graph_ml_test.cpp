// Event and piped queries, point-in-time close, graph exploration, migration and the first group of
// machine-learning endpoints.
#include "libs/ferrisk-client/fkapi/tests/rows.h"

namespace fkapi_rows {
namespace {

std::vector<Case> QueriesGraphMlCases() {
  const std::string& Q = kCommonQuery;
  const std::string mt = "error_trace=true&filter_path=a%2Cb&human=true&pretty=true";
  (void)mt;
  // clang-format off
  return {
      // ---- Event queries ----
      {"UqlDelete", [](API& a) { return a.UqlDelete(""); }, "DELETE", "/_uql/search/", ""},
      {"UqlDelete all",
       [](API& a) {
         using E = ferriskclient::fkapi::UqlDelete;
         return a.UqlDelete("q1", ROWS_COMMON(E));
       },
       "DELETE", "/_uql/search/q1", Q, false, true},
      {"UqlGet", [](API& a) { return a.UqlGet("q1"); }, "GET", "/_uql/search/q1", ""},
      {"UqlGet all",
       [](API& a) {
         using E = ferriskclient::fkapi::UqlGet;
         return a.UqlGet("q1", E::WithKeepAlive(1min), E::WithWaitForCompletionTimeout(2s), ROWS_COMMON(E));
       },
       "GET", "/_uql/search/q1",
       "error_trace=true&filter_path=a%2Cb&human=true&keep_alive=60000ms&pretty=true&"
       "wait_for_completion_timeout=2000ms",
       false, true},
      {"UqlGetStatus", [](API& a) { return a.UqlGetStatus(""); }, "GET", "/_uql/search/status/", ""},
      {"UqlGetStatus all",
       [](API& a) {
         using E = ferriskclient::fkapi::UqlGetStatus;
         return a.UqlGetStatus("q1", ROWS_COMMON(E));
       },
       "GET", "/_uql/search/status/q1", Q, false, true},
      {"UqlSearch", [](API& a) { return a.UqlSearch("logs", kBody); }, "POST", "/logs/_uql/search", "", true},
      {"UqlSearch empty index no body", [](API& a) { return a.UqlSearch("", std::nullopt); }, "POST",
       "//_uql/search", ""},
      {"UqlSearch all",
       [](API& a) {
         using E = ferriskclient::fkapi::UqlSearch;
         return a.UqlSearch("logs", kBody, E::WithKeepAlive(1s), E::WithKeepOnCompletion(false),
                            E::WithWaitForCompletionTimeout(0s), ROWS_COMMON(E));
       },
       "POST", "/logs/_uql/search",
       "error_trace=true&filter_path=a%2Cb&human=true&keep_alive=1000ms&keep_on_completion=false&pretty=true", true,
       true},

      // ---- Piped queries ----
      {"FkqlAsyncQuery", [](API& a) { return a.FkqlAsyncQuery(kBody); }, "POST", "/_query/async", "", true},
      {"FkqlAsyncQuery all",
       [](API& a) {
         using E = ferriskclient::fkapi::FkqlAsyncQuery;
         return a.FkqlAsyncQuery(kBody, E::WithDelimiter(";"), E::WithDropNullColumns(false), E::WithFormat("csv"),
                                 ROWS_COMMON(E));
       },
       "POST", "/_query/async",
       "delimiter=%3B&drop_null_columns=false&error_trace=true&filter_path=a%2Cb&format=csv&human=true&pretty=true",
       true, true},
      {"FkqlAsyncQueryGet", [](API& a) { return a.FkqlAsyncQueryGet(""); }, "GET", "/_query/async/", ""},
      {"FkqlAsyncQueryGet all",
       [](API& a) {
         using E = ferriskclient::fkapi::FkqlAsyncQueryGet;
         return a.FkqlAsyncQueryGet("q1", E::WithDropNullColumns(true), E::WithKeepAlive(5s),
                                    E::WithWaitForCompletionTimeout(100ms), ROWS_COMMON(E));
       },
       "GET", "/_query/async/q1",
       "drop_null_columns=true&error_trace=true&filter_path=a%2Cb&human=true&keep_alive=5000ms&pretty=true&"
       "wait_for_completion_timeout=100ms",
       false, true},
      {"FkqlQuery", [](API& a) { return a.FkqlQuery(std::nullopt); }, "POST", "/_query", ""},
      {"FkqlQuery all",
       [](API& a) {
         using E = ferriskclient::fkapi::FkqlQuery;
         return a.FkqlQuery(kBody, E::WithDelimiter(""), E::WithDropNullColumns(true), E::WithFormat("json"),
                            ROWS_COMMON(E));
       },
       "POST", "/_query",
       "drop_null_columns=true&error_trace=true&filter_path=a%2Cb&format=json&human=true&pretty=true", true, true},

      // ---- Point in time, graph ----
      {"ClosePointInTime", [](API& a) { return a.ClosePointInTime(); }, "DELETE", "/_pit", ""},
      {"ClosePointInTime all",
       [](API& a) {
         using E = ferriskclient::fkapi::ClosePointInTime;
         return a.ClosePointInTime(E::WithBody(kBody), ROWS_COMMON(E));
       },
       "DELETE", "/_pit", Q, true, true},
      {"GraphExplore", [](API& a) { return a.GraphExplore({"a", "b"}); }, "POST", "/a,b/_graph/explore", ""},
      {"GraphExplore one empty name",
       [](API& a) {
         using E = ferriskclient::fkapi::GraphExplore;
         return a.GraphExplore({""}, E::WithRouting(""), E::WithTimeout(0s));
       },
       "POST", "//_graph/explore", ""},
      {"GraphExplore all",
       [](API& a) {
         using E = ferriskclient::fkapi::GraphExplore;
         return a.GraphExplore({"a"}, E::WithBody(kBody), E::WithRouting("r1"), E::WithTimeout(2s), ROWS_COMMON(E));
       },
       "POST", "/a/_graph/explore",
       "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&routing=r1&timeout=2000ms", true, true},

      // ---- Migration ----
      {"Migration.Deprecations", [](API& a) { return a.Migration.Deprecations(); }, "GET",
       "/_migration/deprecations", ""},
      {"Migration.Deprecations empty index",
       [](API& a) { return a.Migration.Deprecations(ferriskclient::fkapi::MigrationDeprecations::WithIndex("")); }, "GET",
       "/_migration/deprecations", ""},
      {"Migration.Deprecations all",
       [](API& a) {
         using E = ferriskclient::fkapi::MigrationDeprecations;
         return a.Migration.Deprecations(E::WithIndex("logs"), ROWS_COMMON(E));
       },
       "GET", "/logs/_migration/deprecations", Q, false, true},
      {"Migration.GetFeatureUpgradeStatus", [](API& a) { return a.Migration.GetFeatureUpgradeStatus(); }, "GET",
       "/_migration/system_features", ""},
      {"Migration.GetFeatureUpgradeStatus all",
       [](API& a) {
         using E = ferriskclient::fkapi::MigrationGetFeatureUpgradeStatus;
         return a.Migration.GetFeatureUpgradeStatus(ROWS_COMMON(E));
       },
       "GET", "/_migration/system_features", Q, false, true},
      {"Migration.PostFeatureUpgrade", [](API& a) { return a.Migration.PostFeatureUpgrade(); }, "POST",
       "/_migration/system_features", ""},
      {"Migration.PostFeatureUpgrade all",
       [](API& a) {
         using E = ferriskclient::fkapi::MigrationPostFeatureUpgrade;
         return a.Migration.PostFeatureUpgrade(ROWS_COMMON(E));
       },
       "POST", "/_migration/system_features", Q, false, true},

      // ---- ML: jobs, forecasts, model snapshots ----
      {"ML.CloseJob", [](API& a) { return a.ML.CloseJob(""); }, "POST", "/_ml/anomaly_detectors//_close", ""},
      {"ML.CloseJob all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLCloseJob;
         return a.ML.CloseJob("j1", E::WithBody(kBody), E::WithAllowNoMatch(true), E::WithForce(false),
                              E::WithTimeout(1s), ROWS_COMMON(E));
       },
       "POST", "/_ml/anomaly_detectors/j1/_close",
       "allow_no_match=true&error_trace=true&filter_path=a%2Cb&force=false&human=true&pretty=true&timeout=1000ms",
       true, true},
      {"ML.DeleteExpiredData", [](API& a) { return a.ML.DeleteExpiredData(); }, "DELETE",
       "/_ml/_delete_expired_data", ""},
      {"ML.DeleteExpiredData zero rate",
       [](API& a) { return a.ML.DeleteExpiredData(ferriskclient::fkapi::MLDeleteExpiredData::WithRequestsPerSecond(0)); },
       "DELETE", "/_ml/_delete_expired_data", "requests_per_second=0"},
      {"ML.DeleteExpiredData all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLDeleteExpiredData;
         return a.ML.DeleteExpiredData(E::WithBody(kBody), E::WithJobID("j1"), E::WithRequestsPerSecond(10),
                                       E::WithTimeout(1s), ROWS_COMMON(E));
       },
       "DELETE", "/_ml/_delete_expired_data/j1",
       "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&requests_per_second=10&timeout=1000ms", true,
       true},
      {"ML.DeleteForecast", [](API& a) { return a.ML.DeleteForecast("j1"); }, "DELETE",
       "/_ml/anomaly_detectors/j1/_forecast", ""},
      {"ML.DeleteForecast all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLDeleteForecast;
         return a.ML.DeleteForecast("j1", E::WithForecastID("f1"), E::WithAllowNoForecasts(true), E::WithTimeout(1s),
                                    ROWS_COMMON(E));
       },
       "DELETE", "/_ml/anomaly_detectors/j1/_forecast/f1",
       "allow_no_forecasts=true&error_trace=true&filter_path=a%2Cb&human=true&pretty=true&timeout=1000ms", false,
       true},
      {"ML.DeleteJob", [](API& a) { return a.ML.DeleteJob("j1"); }, "DELETE", "/_ml/anomaly_detectors/j1", ""},
      {"ML.DeleteJob all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLDeleteJob;
         return a.ML.DeleteJob("j1", E::WithDeleteUserAnnotations(true), E::WithForce(false),
                               E::WithWaitForCompletion(true), ROWS_COMMON(E));
       },
       "DELETE", "/_ml/anomaly_detectors/j1",
       "delete_user_annotations=true&error_trace=true&filter_path=a%2Cb&force=false&human=true&pretty=true&"
       "wait_for_completion=true",
       false, true},
      // Snapshot first in the call, job first in the path.
      {"ML.DeleteModelSnapshot", [](API& a) { return a.ML.DeleteModelSnapshot("s1", "j1"); }, "DELETE",
       "/_ml/anomaly_detectors/j1/model_snapshots/s1", ""},
      {"ML.DeleteModelSnapshot all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLDeleteModelSnapshot;
         return a.ML.DeleteModelSnapshot("s1", "j1", ROWS_COMMON(E));
       },
       "DELETE", "/_ml/anomaly_detectors/j1/model_snapshots/s1", Q, false, true},
      {"ML.EstimateModelMemory", [](API& a) { return a.ML.EstimateModelMemory(std::nullopt); }, "POST",
       "/_ml/anomaly_detectors/_estimate_model_memory", ""},
      {"ML.EstimateModelMemory all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLEstimateModelMemory;
         return a.ML.EstimateModelMemory(kBody, ROWS_COMMON(E));
       },
       "POST", "/_ml/anomaly_detectors/_estimate_model_memory", Q, true, true},
      {"ML.FlushJob", [](API& a) { return a.ML.FlushJob("j1", ferriskclient::fkapi::MLFlushJob::WithStart("")); }, "POST",
       "/_ml/anomaly_detectors/j1/_flush", ""},
      {"ML.FlushJob all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLFlushJob;
         return a.ML.FlushJob("j1", E::WithBody(kBody), E::WithAdvanceTime("now"), E::WithCalcInterim(true),
                              E::WithEnd("e"), E::WithSkipTime("k"), E::WithStart("s"), ROWS_COMMON(E));
       },
       "POST", "/_ml/anomaly_detectors/j1/_flush",
       "advance_time=now&calc_interim=true&end=e&error_trace=true&filter_path=a%2Cb&human=true&pretty=true&"
       "skip_time=k&start=s",
       true, true},
      {"ML.Forecast", [](API& a) { return a.ML.Forecast("j1", ferriskclient::fkapi::MLForecast::WithDuration(0s)); }, "POST",
       "/_ml/anomaly_detectors/j1/_forecast", ""},
      {"ML.Forecast all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLForecast;
         return a.ML.Forecast("j1", E::WithBody(kBody), E::WithDuration(90min), E::WithExpiresIn(1s),
                              E::WithMaxModelMemory("20mb"), ROWS_COMMON(E));
       },
       "POST", "/_ml/anomaly_detectors/j1/_forecast",
       "duration=5400000ms&error_trace=true&expires_in=1000ms&filter_path=a%2Cb&human=true&max_model_memory=20mb&"
       "pretty=true",
       true, true},

      // ---- ML: calendars and filters ----
      {"ML.DeleteCalendar", [](API& a) { return a.ML.DeleteCalendar(""); }, "DELETE", "/_ml/calendars/", ""},
      {"ML.DeleteCalendar all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLDeleteCalendar;
         return a.ML.DeleteCalendar("c1", ROWS_COMMON(E));
       },
       "DELETE", "/_ml/calendars/c1", Q, false, true},
      {"ML.DeleteCalendarEvent", [](API& a) { return a.ML.DeleteCalendarEvent("c1", "e1"); }, "DELETE",
       "/_ml/calendars/c1/events/e1", ""},
      {"ML.DeleteCalendarEvent all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLDeleteCalendarEvent;
         return a.ML.DeleteCalendarEvent("c1", "e1", ROWS_COMMON(E));
       },
       "DELETE", "/_ml/calendars/c1/events/e1", Q, false, true},
      {"ML.DeleteCalendarJob", [](API& a) { return a.ML.DeleteCalendarJob("c1", "j1"); }, "DELETE",
       "/_ml/calendars/c1/jobs/j1", ""},
      {"ML.DeleteCalendarJob all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLDeleteCalendarJob;
         return a.ML.DeleteCalendarJob("c1", "j1", ROWS_COMMON(E));
       },
       "DELETE", "/_ml/calendars/c1/jobs/j1", Q, false, true},
      {"ML.DeleteFilter", [](API& a) { return a.ML.DeleteFilter(""); }, "DELETE", "/_ml/filters/", ""},
      {"ML.DeleteFilter all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLDeleteFilter;
         return a.ML.DeleteFilter("f1", ROWS_COMMON(E));
       },
       "DELETE", "/_ml/filters/f1", Q, false, true},
      {"ML.GetCalendarEvents", [](API& a) { return a.ML.GetCalendarEvents(""); }, "GET", "/_ml/calendars//events",
       ""},
      // A present end is sent even when its text is empty; an empty start is not.
      {"ML.GetCalendarEvents empty end and start",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetCalendarEvents;
         return a.ML.GetCalendarEvents("c1", E::WithEnd(""), E::WithStart(""));
       },
       "GET", "/_ml/calendars/c1/events", "end="},
      {"ML.GetCalendarEvents all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetCalendarEvents;
         return a.ML.GetCalendarEvents("c1", E::WithEnd(500), E::WithFrom(0), E::WithJobID("j1"), E::WithSize(10),
                                       E::WithStart("s"), ROWS_COMMON(E));
       },
       "GET", "/_ml/calendars/c1/events",
       "end=500&error_trace=true&filter_path=a%2Cb&from=0&human=true&job_id=j1&pretty=true&size=10&start=s", false,
       true},
      {"ML.GetCalendars", [](API& a) { return a.ML.GetCalendars(ferriskclient::fkapi::MLGetCalendars::WithCalendarID("")); },
       "POST", "/_ml/calendars", ""},
      {"ML.GetCalendars all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetCalendars;
         return a.ML.GetCalendars(E::WithBody(kBody), E::WithCalendarID("c1"), E::WithFrom(0), E::WithSize(100),
                                  ROWS_COMMON(E));
       },
       "POST", "/_ml/calendars/c1", "error_trace=true&filter_path=a%2Cb&from=0&human=true&pretty=true&size=100",
       true, true},

      // ---- ML: datafeeds and data-frame analytics ----
      {"ML.DeleteDataFrameAnalytics", [](API& a) { return a.ML.DeleteDataFrameAnalytics(""); }, "DELETE",
       "/_ml/data_frame/analytics/", ""},
      {"ML.DeleteDataFrameAnalytics all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLDeleteDataFrameAnalytics;
         return a.ML.DeleteDataFrameAnalytics("d1", E::WithForce(false), E::WithTimeout(30s), ROWS_COMMON(E));
       },
       "DELETE", "/_ml/data_frame/analytics/d1",
       "error_trace=true&filter_path=a%2Cb&force=false&human=true&pretty=true&timeout=30000ms", false, true},
      {"ML.DeleteDatafeed", [](API& a) { return a.ML.DeleteDatafeed(""); }, "DELETE", "/_ml/datafeeds/", ""},
      {"ML.DeleteDatafeed all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLDeleteDatafeed;
         return a.ML.DeleteDatafeed("f1", E::WithForce(true), ROWS_COMMON(E));
       },
       "DELETE", "/_ml/datafeeds/f1", "error_trace=true&filter_path=a%2Cb&force=true&human=true&pretty=true", false,
       true},
      {"ML.EvaluateDataFrame", [](API& a) { return a.ML.EvaluateDataFrame(kBody); }, "POST",
       "/_ml/data_frame/_evaluate", "", true},
      {"ML.EvaluateDataFrame all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLEvaluateDataFrame;
         return a.ML.EvaluateDataFrame(kBody, ROWS_COMMON(E));
       },
       "POST", "/_ml/data_frame/_evaluate", Q, true, true},
      {"ML.ExplainDataFrameAnalytics", [](API& a) { return a.ML.ExplainDataFrameAnalytics(); }, "POST",
       "/_ml/data_frame/analytics/_explain", ""},
      {"ML.ExplainDataFrameAnalytics all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLExplainDataFrameAnalytics;
         return a.ML.ExplainDataFrameAnalytics(E::WithBody(kBody), E::WithDocumentID("d1"), ROWS_COMMON(E));
       },
       "POST", "/_ml/data_frame/analytics/d1/_explain", Q, true, true},
      {"ML.GetDataFrameAnalytics", [](API& a) { return a.ML.GetDataFrameAnalytics(); }, "GET",
       "/_ml/data_frame/analytics", ""},
      {"ML.GetDataFrameAnalytics all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetDataFrameAnalytics;
         return a.ML.GetDataFrameAnalytics(E::WithID("d1"), E::WithAllowNoMatch(false), E::WithExcludeGenerated(true),
                                           E::WithFrom(0), E::WithSize(5), ROWS_COMMON(E));
       },
       "GET", "/_ml/data_frame/analytics/d1",
       "allow_no_match=false&error_trace=true&exclude_generated=true&filter_path=a%2Cb&from=0&human=true&"
       "pretty=true&size=5",
       false, true},
      {"ML.GetDataFrameAnalyticsStats", [](API& a) { return a.ML.GetDataFrameAnalyticsStats(); }, "GET",
       "/_ml/data_frame/analytics/_stats", ""},
      {"ML.GetDataFrameAnalyticsStats all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetDataFrameAnalyticsStats;
         return a.ML.GetDataFrameAnalyticsStats(E::WithID("d1"), E::WithAllowNoMatch(true), E::WithFrom(1),
                                                E::WithSize(2), E::WithVerbose(false), ROWS_COMMON(E));
       },
       "GET", "/_ml/data_frame/analytics/d1/_stats",
       "allow_no_match=true&error_trace=true&filter_path=a%2Cb&from=1&human=true&pretty=true&size=2&verbose=false",
       false, true},

      // ---- ML: trained models ----
      {"ML.ClearTrainedModelDeploymentCache", [](API& a) { return a.ML.ClearTrainedModelDeploymentCache(""); },
       "POST", "/_ml/trained_models//deployment/cache/_clear", ""},
      {"ML.ClearTrainedModelDeploymentCache all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLClearTrainedModelDeploymentCache;
         return a.ML.ClearTrainedModelDeploymentCache("m1", ROWS_COMMON(E));
       },
       "POST", "/_ml/trained_models/m1/deployment/cache/_clear", Q, false, true},
      {"ML.DeleteTrainedModel", [](API& a) { return a.ML.DeleteTrainedModel("m1"); }, "DELETE",
       "/_ml/trained_models/m1", ""},
      {"ML.DeleteTrainedModel all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLDeleteTrainedModel;
         return a.ML.DeleteTrainedModel("m1", E::WithForce(false), E::WithTimeout(-1s), ROWS_COMMON(E));
       },
       "DELETE", "/_ml/trained_models/m1",
       "error_trace=true&filter_path=a%2Cb&force=false&human=true&pretty=true&timeout=-1000000000nanos", false,
       true},
      // Alias first in the call, model first in the path.
      {"ML.DeleteTrainedModelAlias", [](API& a) { return a.ML.DeleteTrainedModelAlias("al", "m1"); }, "DELETE",
       "/_ml/trained_models/m1/model_aliases/al", ""},
      {"ML.DeleteTrainedModelAlias all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLDeleteTrainedModelAlias;
         return a.ML.DeleteTrainedModelAlias("al", "m1", ROWS_COMMON(E));
       },
       "DELETE", "/_ml/trained_models/m1/model_aliases/al", Q, false, true},

      // ---- ML: buckets and categories ----
      {"ML.GetBuckets", [](API& a) { return a.ML.GetBuckets(""); }, "POST", "/_ml/anomaly_detectors//results/buckets",
       ""},
      {"ML.GetBuckets empty texts",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetBuckets;
         return a.ML.GetBuckets("j1", E::WithAnomalyScore(""), E::WithEnd(""), E::WithStart(""), E::WithSort(""));
       },
       "POST", "/_ml/anomaly_detectors/j1/results/buckets", "anomaly_score="},
      {"ML.GetBuckets all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetBuckets;
         return a.ML.GetBuckets("j1", E::WithBody(kBody), E::WithTimestamp("t1"), E::WithAnomalyScore(75),
                                E::WithDesc(false), E::WithEnd("e"), E::WithExcludeInterim(true),
                                E::WithExpand(true), E::WithFrom(0), E::WithSize(10), E::WithSort("ts"),
                                E::WithStart("s"), ROWS_COMMON(E));
       },
       "POST", "/_ml/anomaly_detectors/j1/results/buckets/t1",
       "anomaly_score=75&desc=false&end=e&error_trace=true&exclude_interim=true&expand=true&filter_path=a%2Cb&"
       "from=0&human=true&pretty=true&size=10&sort=ts&start=s",
       true, true},
      {"ML.GetCategories", [](API& a) { return a.ML.GetCategories("j1"); }, "POST",
       "/_ml/anomaly_detectors/j1/results/categories", ""},
      {"ML.GetCategories negative category",
       [](API& a) { return a.ML.GetCategories("j1", ferriskclient::fkapi::MLGetCategories::WithCategoryID(-3)); }, "POST",
       "/_ml/anomaly_detectors/j1/results/categories/-3", ""},
      {"ML.GetCategories all",
       [](API& a) {
         using E = ferriskclient::fkapi::MLGetCategories;
         return a.ML.GetCategories("j1", E::WithBody(kBody), E::WithCategoryID(0), E::WithFrom(0),
                                   E::WithPartitionFieldValue("p"), E::WithSize(3), ROWS_COMMON(E));
       },
       "POST", "/_ml/anomaly_detectors/j1/results/categories/0",
       "error_trace=true&filter_path=a%2Cb&from=0&human=true&partition_field_value=p&pretty=true&size=3", true, true},
  };
  // clang-format on
}

std::vector<Refusal> QueriesGraphMlRefusals() {
  return {
      {"GraphExplore", [](API& a) { return a.GraphExplore({}); }, "index is required and cannot be nil or empty"},
  };
}

std::vector<Row> QueriesGraphMlRows() {
  auto ml = [](std::string f, std::string name, std::vector<std::pair<std::string, std::string>> args) {
    return Row{"ML." + f, "ML" + f, "ml." + name, true, std::move(args)};
  };
  // clang-format off
  return {
      {"UqlDelete", "UqlDelete", "uql.delete", true, {{"DocumentID", S}}},
      {"UqlGet", "UqlGet", "uql.get", true, {{"DocumentID", S}}},
      {"UqlGetStatus", "UqlGetStatus", "uql.get_status", true, {{"DocumentID", S}}},
      {"UqlSearch", "UqlSearch", "uql.search", true, {{"Index", S}, {"Body", B}}},
      {"FkqlAsyncQueryGet", "FkqlAsyncQueryGet", "fkql.async_query_get", true, {{"DocumentID", S}}},
      {"FkqlAsyncQuery", "FkqlAsyncQuery", "fkql.async_query", true, {{"Body", B}}},
      {"FkqlQuery", "FkqlQuery", "fkql.query", true, {{"Body", B}}},
      {"ClosePointInTime", "ClosePointInTime", "close_point_in_time", true, {}},
      {"GraphExplore", "GraphExplore", "graph.explore", true, {{"Index", L}}},
      {"Migration.Deprecations", "MigrationDeprecations", "migration.deprecations", true, {}},
      {"Migration.GetFeatureUpgradeStatus", "MigrationGetFeatureUpgradeStatus",
       "migration.get_feature_upgrade_status", true, {}},
      {"Migration.PostFeatureUpgrade", "MigrationPostFeatureUpgrade", "migration.post_feature_upgrade", true, {}},
      ml("CloseJob", "close_job", {{"JobID", S}}),
      ml("DeleteExpiredData", "delete_expired_data", {}),
      ml("DeleteForecast", "delete_forecast", {{"JobID", S}}),
      ml("DeleteJob", "delete_job", {{"JobID", S}}),
      ml("DeleteModelSnapshot", "delete_model_snapshot", {{"SnapshotID", S}, {"JobID", S}}),
      ml("EstimateModelMemory", "estimate_model_memory", {{"Body", B}}),
      ml("FlushJob", "flush_job", {{"JobID", S}}),
      ml("Forecast", "forecast", {{"JobID", S}}),
      ml("DeleteCalendar", "delete_calendar", {{"CalendarID", S}}),
      ml("DeleteCalendarEvent", "delete_calendar_event", {{"CalendarID", S}, {"EventID", S}}),
      ml("DeleteCalendarJob", "delete_calendar_job", {{"CalendarID", S}, {"JobID", S}}),
      ml("DeleteFilter", "delete_filter", {{"FilterID", S}}),
      ml("GetCalendarEvents", "get_calendar_events", {{"CalendarID", S}}),
      ml("GetCalendars", "get_calendars", {}),
      ml("DeleteDataFrameAnalytics", "delete_data_frame_analytics", {{"ID", S}}),
      ml("DeleteDatafeed", "delete_datafeed", {{"DatafeedID", S}}),
      ml("EvaluateDataFrame", "evaluate_data_frame", {{"Body", B}}),
      ml("ExplainDataFrameAnalytics", "explain_data_frame_analytics", {}),
      ml("GetDataFrameAnalytics", "get_data_frame_analytics", {}),
      ml("GetDataFrameAnalyticsStats", "get_data_frame_analytics_stats", {}),
      ml("ClearTrainedModelDeploymentCache", "clear_trained_model_deployment_cache", {{"ModelID", S}}),
      ml("DeleteTrainedModel", "delete_trained_model", {{"ModelID", S}}),
      ml("DeleteTrainedModelAlias", "delete_trained_model_alias", {{"ModelAlias", S}, {"ModelID", S}}),
      ml("GetBuckets", "get_buckets", {{"JobID", S}}),
      ml("GetCategories", "get_categories", {{"JobID", S}}),
  };
  // clang-format on
}

}  // namespace

ROWS_SUITE(QueriesGraphMl, QueriesGraphMlCases());

TEST(QueriesGraphMlRows, EmptyRequiredPartsSendNothing) {
  for (const auto& r : QueriesGraphMlRefusals()) CheckRefusal(r);
}

TEST(QueriesGraphMlRows, RowsArePresentWithTheirTypesNamesAndArguments) { CheckRows(QueriesGraphMlRows()); }

}  // namespace fkapi_rows
