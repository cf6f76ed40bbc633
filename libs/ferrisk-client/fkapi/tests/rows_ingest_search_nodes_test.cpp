// Ingest database, inference, profiling, multi-document, nodes, query-rule, search, reindex,
// search-application and analytics rows: each endpoint with its positional arguments alone and with
// every option it offers.
#include "libs/ferrisk-client/fkapi/tests/rows.h"

namespace {

using namespace fkapi_rows;

// Describes the request that each of a group of client calls must build, and checks those calls
// from several sides. A table row holds a label, a lambda making the call, the expected method,
// escaped path and endpoint query strings, then two flags: whether a body is passed, and whether
// the shared options of ROWS_COMMON are. The query strings leave out the shared parameters, which
// the last flag stands for. ROWS_SUITE runs the table, and the separate tests after it cover the
// scroll request, refused arguments, recorded path parts, argument lists and record field order.
// Scroll has no row, because its URL has no scheme or host.
std::vector<Case> IngestSearchNodesCases() {
  // clang-format off
  return {
      // ---- Ingest databases ----
      {"Ingest.DeleteGeoipDatabase", [](API& a) { return a.Ingest.DeleteGeoipDatabase({"a", "b"}); }, "DELETE",
       "/_ingest/geoip/database/a,b"},
      {"Ingest.DeleteGeoipDatabase all",
       [](API& a) { return a.Ingest.DeleteGeoipDatabase({"a"}, ROWS_COMMON(ferriskclient::fkapi::IngestDeleteGeoipDatabase)); },
       "DELETE", "/_ingest/geoip/database/a", {}, false, true},
      {"Ingest.DeleteIPLocationDatabase one empty id",
       [](API& a) { return a.Ingest.DeleteIPLocationDatabase({""}); }, "DELETE", "/_ingest/ip_location/database/"},
      {"Ingest.DeleteIPLocationDatabase all",
       [](API& a) {
         // A single id fills the last segment without a comma. The row before passes a list
         // holding one empty string, which counts as a supplied list and leaves a trailing slash.
         // A list with no entries at all is refused instead, as RequiredPartsSendNothing checks.
         return a.Ingest.DeleteIPLocationDatabase({"a"}, ROWS_COMMON(ferriskclient::fkapi::IngestDeleteIPLocationDatabase));
       },
       "DELETE", "/_ingest/ip_location/database/a", {}, false, true},
      {"Ingest.GeoIPStats", [](API& a) { return a.Ingest.GeoIPStats(); }, "GET", "/_ingest/geoip/stats"},
      {"Ingest.GeoIPStats all", [](API& a) { return a.Ingest.GeoIPStats(ROWS_COMMON(ferriskclient::fkapi::IngestGeoIPStats)); },
       "GET", "/_ingest/geoip/stats", {}, false, true},
      {"Ingest.GetGeoipDatabase", [](API& a) { return a.Ingest.GetGeoipDatabase(); }, "GET",
       "/_ingest/geoip/database"},
      {"Ingest.GetGeoipDatabase all",
       [](API& a) {
         using E = ferriskclient::fkapi::IngestGetGeoipDatabase;
         // Several ids share one path segment, so "x" and "y" become x,y with a bare comma. The
         // same joining in a query value escapes the comma to %2C.
         return a.Ingest.GetGeoipDatabase(E::WithDocumentID("x", "y"), ROWS_COMMON(E));
       },
       "GET", "/_ingest/geoip/database/x,y", {}, false, true},
      {"Ingest.GetIPLocationDatabase",
       [](API& a) {
         // The option is passed but carries zero ids, and the path must then equal that of a call
         // without the option: no extra segment and no trailing slash. This differs from the
         // delete calls, where the id list is a positional argument and an empty one is an error.
         return a.Ingest.GetIPLocationDatabase(
             ferriskclient::fkapi::IngestGetIPLocationDatabase::WithDocumentID(std::vector<std::string>{}));
       },
       "GET", "/_ingest/ip_location/database"},
      {"Ingest.GetIPLocationDatabase all",
       [](API& a) {
         using E = ferriskclient::fkapi::IngestGetIPLocationDatabase;
         // The optional id adds one segment to the path that the row before expects without it.
         // Listing and fetching by id therefore share one call and differ only in whether the
         // option has entries.
         return a.Ingest.GetIPLocationDatabase(E::WithDocumentID("x"), ROWS_COMMON(E));
       },
       "GET", "/_ingest/ip_location/database/x", {}, false, true},
      {"Ingest.PutGeoipDatabase", [](API& a) { return a.Ingest.PutGeoipDatabase("g1", kBody); }, "PUT",
       "/_ingest/geoip/database/g1", {}, true},
      {"Ingest.PutGeoipDatabase all",
       [](API& a) { return a.Ingest.PutGeoipDatabase("g1", kBody, ROWS_COMMON(ferriskclient::fkapi::IngestPutGeoipDatabase)); },
       "PUT", "/_ingest/geoip/database/g1", {}, true, true},
      {"Ingest.PutIPLocationDatabase empty id, no body",
       [](API& a) { return a.Ingest.PutIPLocationDatabase("", std::nullopt); }, "PUT",
       "/_ingest/ip_location/database/"},
      {"Ingest.PutIPLocationDatabase all",
       [](API& a) {
         // The id comes before the body in this signature, while QueryRulesPutRule takes the body
         // first. The row before passes an empty id and no body: the slash ahead of the id stays,
         // and the body flag keeps its default because std::nullopt sends none.
         return a.Ingest.PutIPLocationDatabase("l1", kBody, ROWS_COMMON(ferriskclient::fkapi::IngestPutIPLocationDatabase));
       },
       "PUT", "/_ingest/ip_location/database/l1", {}, true, true},

      // ---- Inference ----
      {"InferenceDelete", [](API& a) { return a.InferenceDelete("e"); }, "DELETE", "/_inference/e"},
      {"InferenceDelete empty id", [](API& a) { return a.InferenceDelete(""); }, "DELETE", "/_inference/"},
      {"InferenceDelete all",
       [](API& a) {
         using E = ferriskclient::fkapi::InferenceDelete;
         // The task type comes from an option, yet it goes in front of the positional id, giving
         // /_inference/t/e. A flag set to false is still sent, as dry_run=false, so setting an
         // option to false is not the same as leaving it out.
         return a.InferenceDelete("e", E::WithTaskType("t"), E::WithDryRun(false), E::WithForce(true),
                                  ROWS_COMMON(E));
       },
       "DELETE", "/_inference/t/e", {"dry_run=false", "force=true"}, false, true},
      {"InferenceGet", [](API& a) { return a.InferenceGet(); }, "GET", "/_inference"},
      {"InferenceGet id only", [](API& a) { return a.InferenceGet(ferriskclient::fkapi::InferenceGet::WithInferenceID("e")); },
       "GET", "/_inference/e"},
      {"InferenceGet task type only", [](API& a) { return a.InferenceGet(ferriskclient::fkapi::InferenceGet::WithTaskType("t")); },
       "GET", "/_inference/t"},
      {"InferenceGet all",
       [](API& a) {
         using E = ferriskclient::fkapi::InferenceGet;
         // The options are given id first, but the path has the task type first, so the order of
         // options has no effect on the path. With just one of them set, the path has a single
         // segment after /_inference, and /_inference/t looks just like an id lookup.
         return a.InferenceGet(E::WithInferenceID("e"), E::WithTaskType("t"), ROWS_COMMON(E));
       },
       "GET", "/_inference/t/e", {}, false, true},
      {"InferenceInference", [](API& a) { return a.InferenceInference("e"); }, "POST", "/_inference/e"},
      {"InferenceInference all",
       [](API& a) {
         using E = ferriskclient::fkapi::InferenceInference;
         // The body is an option here and not a positional argument. The row before leaves it out
         // and still expects POST, so the method does not depend on whether there is a body.
         return a.InferenceInference("e", E::WithBody(kBody), E::WithTaskType("t"), ROWS_COMMON(E));
       },
       "POST", "/_inference/t/e", {}, true, true},
      {"InferencePut", [](API& a) { return a.InferencePut("e"); }, "PUT", "/_inference/e"},
      {"InferencePut all",
       [](API& a) {
         using E = ferriskclient::fkapi::InferencePut;
         // Unlike the ingest PUT calls, this one takes its body as an option, so InferencePut("e")
         // alone compiles and sends a PUT without a body. The body flag is therefore true in this
         // row and unset in the one before.
         return a.InferencePut("e", E::WithBody(kBody), E::WithTaskType("t"), ROWS_COMMON(E));
       },
       "PUT", "/_inference/t/e", {}, true, true},
      {"InferenceStreamInference empty id", [](API& a) { return a.InferenceStreamInference(""); }, "POST",
       "/_inference//_stream"},
      {"InferenceStreamInference all",
       [](API& a) {
         using E = ferriskclient::fkapi::InferenceStreamInference;
         // The fixed _stream suffix follows the id. In the row before, the id is empty and its
         // segment stays empty, giving /_inference//_stream; the double slash must not be
         // collapsed, or _stream would move into the place of the id.
         return a.InferenceStreamInference("e", E::WithBody(kBody), E::WithTaskType("t"), ROWS_COMMON(E));
       },
       "POST", "/_inference/t/e/_stream", {}, true, true},

      // ---- Profiling ----
      {"ProfilingStacktraces", [](API& a) { return a.ProfilingStacktraces(kBody); }, "POST",
       "/_profiling/stacktraces", {}, true},
      {"ProfilingStacktraces all",
       [](API& a) { return a.ProfilingStacktraces(kBody, ROWS_COMMON(ferriskclient::fkapi::ProfilingStacktraces)); }, "POST",
       "/_profiling/stacktraces", {}, true, true},
      {"ProfilingStatus", [](API& a) { return a.ProfilingStatus(); }, "GET", "/_profiling/status"},
      {"ProfilingStatus all",
       [](API& a) {
         using E = ferriskclient::fkapi::ProfilingStatus;
         // Durations have two spellings. 30s is written in milliseconds as 30000ms, but 999us is
         // shorter than one millisecond and would come out as 0 in that unit, so it is written as
         // 999 * 1000 = 999000nanos.
         return a.ProfilingStatus(E::WithMasterTimeout(30s), E::WithTimeout(999us),
                                  E::WithWaitForResourcesCreated(false), ROWS_COMMON(E));
       },
       "GET", "/_profiling/status",
       {"master_timeout=30000ms", "timeout=999000nanos", "wait_for_resources_created=false"}, false, true},
      {"ProfilingTopnFunctions no body", [](API& a) { return a.ProfilingTopnFunctions(std::nullopt); }, "POST",
       "/_profiling/topn/functions"},
      {"ProfilingTopnFunctions all",
       [](API& a) { return a.ProfilingTopnFunctions(kBody, ROWS_COMMON(ferriskclient::fkapi::ProfilingTopnFunctions)); }, "POST",
       "/_profiling/topn/functions", {}, true, true},

      // ---- Multi-document and kNN ----
      {"KnnSearch", [](API& a) { return a.KnnSearch({"a", "b"}); }, "POST", "/a,b/_knn_search"},
      {"KnnSearch one empty name", [](API& a) { return a.KnnSearch({""}); }, "POST", "//_knn_search"},
      {"KnnSearch all",
       [](API& a) {
         using E = ferriskclient::fkapi::KnnSearch;
         // The two routing values are joined with a comma and then escaped, giving r1%2Cr2,
         // whereas the index names in the path of the first KnnSearch row keep their comma. Body
         // and index have no entry in the query.
         return a.KnnSearch({"a"}, E::WithBody(kBody), E::WithRouting("r1", "r2"), ROWS_COMMON(E));
       },
       "POST", "/a/_knn_search", {"routing=r1%2Cr2"}, true, true},
      {"Mget", [](API& a) { return a.Mget(kBody); }, "POST", "/_mget", {}, true},
      {"Mget empty index", [](API& a) { return a.Mget(kBody, ferriskclient::fkapi::Mget::WithIndex("")); }, "POST", "/_mget", {},
       true},
      {"Mget all",
       [](API& a) {
         using E = ferriskclient::fkapi::Mget;
         // The index is a single string here, and an empty one counts as not given, so the row
         // before expects plain /_mget. Msearch takes a list, where one empty name still adds a
         // segment. Routing is also one string: "r1,r2" is passed already joined and escapes to
         // the same text that a list of two would give. The three source options are sent under
         // names with a leading underscore.
         return a.Mget(kBody, E::WithIndex("a"), E::WithForceSyntheticSource(true), E::WithPreference("p"),
                       E::WithRealtime(false), E::WithRefresh(true), E::WithRouting("r1,r2"), E::WithSource("s"),
                       E::WithSourceExcludes("x"), E::WithSourceIncludes("y"), E::WithStoredFields("f1", "f2"),
                       ROWS_COMMON(E));
       },
       "POST", "/a/_mget",
       {"force_synthetic_source=true", "preference=p", "realtime=false", "refresh=true", "routing=r1%2Cr2",
        "_source=s", "_source_excludes=x", "_source_includes=y", "stored_fields=f1%2Cf2"},
       true, true},
      {"Msearch", [](API& a) { return a.Msearch(kBody); }, "POST", "/_msearch", {}, true},
      {"Msearch one empty name", [](API& a) { return a.Msearch(kBody, ferriskclient::fkapi::Msearch::WithIndex("")); }, "POST",
       "//_msearch", {}, true},
      {"Msearch all",
       [](API& a) {
         using E = ferriskclient::fkapi::Msearch;
         // Zero and negative numbers are real values and must reach the query, hence
         // max_concurrent_searches=0 and pre_filter_shard_size=-1. A check for nonzero or positive
         // values in place of a check for being set would drop them and break this row.
         return a.Msearch(kBody, E::WithIndex("a", "b"), E::WithCcsMinimizeRoundtrips(false),
                          E::WithMaxConcurrentSearches(0), E::WithMaxConcurrentShardRequests(5),
                          E::WithPreFilterShardSize(-1), E::WithRestTotalHitsAsInt(true),
                          E::WithSearchType("dfs_query_then_fetch"), E::WithTypedKeys(false), ROWS_COMMON(E));
       },
       "POST", "/a,b/_msearch",
       {"ccs_minimize_roundtrips=false", "max_concurrent_searches=0", "max_concurrent_shard_requests=5",
        "pre_filter_shard_size=-1", "rest_total_hits_as_int=true", "search_type=dfs_query_then_fetch",
        "typed_keys=false"},
       true, true},
      {"MsearchTemplate", [](API& a) { return a.MsearchTemplate(kBody); }, "POST", "/_msearch/template", {}, true},
      {"MsearchTemplate all",
       [](API& a) {
         using E = ferriskclient::fkapi::MsearchTemplate;
         // The index list goes ahead of the two fixed segments _msearch/template. The three
         // booleans have the opposite values of those in the Msearch row, so between them the two
         // rows send both true and false for each.
         return a.MsearchTemplate(kBody, E::WithIndex("a", "b"), E::WithCcsMinimizeRoundtrips(true),
                                  E::WithMaxConcurrentSearches(3), E::WithRestTotalHitsAsInt(false),
                                  E::WithSearchType("query_then_fetch"), E::WithTypedKeys(true), ROWS_COMMON(E));
       },
       "POST", "/a,b/_msearch/template",
       {"ccs_minimize_roundtrips=true", "max_concurrent_searches=3", "rest_total_hits_as_int=false",
        "search_type=query_then_fetch", "typed_keys=true"},
       true, true},
      {"Mtermvectors", [](API& a) { return a.Mtermvectors(); }, "POST", "/_mtermvectors"},
      {"Mtermvectors all",
       [](API& a) {
         using E = ferriskclient::fkapi::Mtermvectors;
         // Body and index shape the body and the path, and the remaining options become query
         // parameters. The ids 1 and 2 travel in the query as ids=1%2C2, not in the path, and
         // version=-1 keeps its sign.
         return a.Mtermvectors(E::WithBody(kBody), E::WithIndex("a"), E::WithFields("f"),
                               E::WithFieldStatistics(false), E::WithIds("1", "2"), E::WithOffsets(true),
                               E::WithPayloads(false), E::WithPositions(true), E::WithPreference("p"),
                               E::WithRealtime(false), E::WithRouting("r"), E::WithTermStatistics(true),
                               E::WithVersion(-1), E::WithVersionType("external"), ROWS_COMMON(E));
       },
       "POST", "/a/_mtermvectors",
       {"fields=f", "field_statistics=false", "ids=1%2C2", "offsets=true", "payloads=false", "positions=true",
        "preference=p", "realtime=false", "routing=r", "term_statistics=true", "version=-1",
        "version_type=external"},
       true, true},

      // ---- Nodes ----
      {"Nodes.ClearRepositoriesMeteringArchive",
       [](API& a) { return a.Nodes.ClearRepositoriesMeteringArchive(0, {"n1"}); }, "DELETE",
       "/_nodes/n1/_repositories_metering/0"},
      {"Nodes.ClearRepositoriesMeteringArchive all",
       [](API& a) {
         // The version is the first argument but the last path segment, after the node ids. It is
         // written as a signed number, so -3 stays -3. The row before passes 0, which counts as
         // supplied; only std::nullopt is treated as missing.
         return a.Nodes.ClearRepositoriesMeteringArchive(
             -3, {"a", "b"}, ROWS_COMMON(ferriskclient::fkapi::NodesClearRepositoriesMeteringArchive));
       },
       "DELETE", "/_nodes/a,b/_repositories_metering/-3", {}, false, true},
      {"Nodes.GetRepositoriesMeteringInfo", [](API& a) { return a.Nodes.GetRepositoriesMeteringInfo({""}); }, "GET",
       "/_nodes//_repositories_metering"},
      {"Nodes.GetRepositoriesMeteringInfo all",
       [](API& a) {
         // The row before passes one empty node id, which satisfies the required list and gives
         // /_nodes//_repositories_metering. Two ids, as here, fill that same segment as a,b.
         return a.Nodes.GetRepositoriesMeteringInfo({"a", "b"}, ROWS_COMMON(ferriskclient::fkapi::NodesGetRepositoriesMeteringInfo));
       },
       "GET", "/_nodes/a,b/_repositories_metering", {}, false, true},
      {"Nodes.HotThreads", [](API& a) { return a.Nodes.HotThreads(); }, "GET", "/_nodes/hot_threads"},
      {"Nodes.HotThreads all",
       [](API& a) {
         using E = ferriskclient::fkapi::NodesHotThreads;
         // WithDocumentType is sent as type=wait, so the option name and the parameter name
         // differ. Zero snapshots and zero threads are still sent, and the durations come out as
         // 500ms and 1000ms. The node ids go between /_nodes and hot_threads, not at the end.
         return a.Nodes.HotThreads(E::WithNodeID("n1", "n2"), E::WithIgnoreIdleThreads(false), E::WithInterval(500ms),
                                   E::WithSnapshots(0), E::WithSort("cpu"), E::WithThreads(0), E::WithTimeout(1s),
                                   E::WithDocumentType("wait"), ROWS_COMMON(E));
       },
       "GET", "/_nodes/n1,n2/hot_threads",
       {"ignore_idle_threads=false", "interval=500ms", "snapshots=0", "sort=cpu", "threads=0", "timeout=1000ms",
        "type=wait"},
       false, true},
      {"Nodes.Info", [](API& a) { return a.Nodes.Info(); }, "GET", "/_nodes"},
      {"Nodes.Info metric only", [](API& a) { return a.Nodes.Info(ferriskclient::fkapi::NodesInfo::WithMetric("jvm")); }, "GET",
       "/_nodes/jvm"},
      {"Nodes.Info all",
       [](API& a) {
         using E = ferriskclient::fkapi::NodesInfo;
         // The metric is passed first, but the node id leads in the path: /_nodes/n1/jvm,os. When
         // the metric is the only one set, it moves up to the segment right after /_nodes, as the
         // row before expects with /_nodes/jvm.
         return a.Nodes.Info(E::WithMetric("jvm", "os"), E::WithNodeID("n1"), E::WithFlatSettings(false),
                             E::WithTimeout(2s), ROWS_COMMON(E));
       },
       "GET", "/_nodes/n1/jvm,os", {"flat_settings=false", "timeout=2000ms"}, false, true},
      {"Nodes.ReloadSecureSettings", [](API& a) { return a.Nodes.ReloadSecureSettings(); }, "POST",
       "/_nodes/reload_secure_settings"},
      {"Nodes.ReloadSecureSettings all",
       [](API& a) {
         using E = ferriskclient::fkapi::NodesReloadSecureSettings;
         // Node id and body are both optional. The node id is inserted before the fixed last
         // segment, and the row before shows that the call without either is still a POST, with
         // neither body nor extra segment.
         return a.Nodes.ReloadSecureSettings(E::WithBody(kBody), E::WithNodeID("n1"), E::WithTimeout(1s),
                                             ROWS_COMMON(E));
       },
       "POST", "/_nodes/n1/reload_secure_settings", {"timeout=1000ms"}, true, true},
      {"Nodes.Stats", [](API& a) { return a.Nodes.Stats(); }, "GET", "/_nodes/stats"},
      {"Nodes.Stats index metric only",
       [](API& a) { return a.Nodes.Stats(ferriskclient::fkapi::NodesStats::WithIndexMetric("docs")); }, "GET",
       "/_nodes/stats/docs"},
      {"Nodes.Stats node ids only", [](API& a) { return a.Nodes.Stats(ferriskclient::fkapi::NodesStats::WithNodeID("n1")); }, "GET",
       "/_nodes/n1/stats"},
      {"Nodes.Stats all",
       [](API& a) {
         using E = ferriskclient::fkapi::NodesStats;
         // The full path runs node ids, stats, metric, index metric, whatever the order of the
         // options. Each optional segment that is left out vanishes together with its slash: the
         // index metric alone gives /_nodes/stats/docs, with no gap where the metric would be, and
         // node ids alone give /_nodes/n1/stats.
         return a.Nodes.Stats(E::WithIndexMetric("docs", "store"), E::WithMetric("indices"), E::WithNodeID("n1", "n2"),
                              E::WithCompletionFields("c"), E::WithFielddataFields("fd"), E::WithFields("f"),
                              E::WithGroups(false), E::WithIncludeSegmentFileSizes(false),
                              E::WithIncludeUnloadedSegments(true), E::WithLevel("node"), E::WithTimeout(1s),
                              E::WithTypes("t1", "t2"), ROWS_COMMON(E));
       },
       "GET", "/_nodes/n1,n2/stats/indices/docs,store",
       {"completion_fields=c", "fielddata_fields=fd", "fields=f", "groups=false", "include_segment_file_sizes=false",
        "include_unloaded_segments=true", "level=node", "timeout=1000ms", "types=t1%2Ct2"},
       false, true},
      {"Nodes.Usage", [](API& a) { return a.Nodes.Usage(); }, "GET", "/_nodes/usage"},
      {"Nodes.Usage all",
       [](API& a) {
         using E = ferriskclient::fkapi::NodesUsage;
         // The two optional segments lie on opposite sides of the fixed one: the node id before
         // usage and the metric after it. Without them the path closes up to /_nodes/usage.
         return a.Nodes.Usage(E::WithMetric("rest_actions"), E::WithNodeID("n1"), E::WithTimeout(1s),
                              ROWS_COMMON(E));
       },
       "GET", "/_nodes/n1/usage/rest_actions", {"timeout=1000ms"}, false, true},

      // ---- Query rules ----
      {"QueryRulesDeleteRule", [](API& a) { return a.QueryRulesDeleteRule("r1", "s1"); }, "DELETE",
       "/_query_rules/s1/_rule/r1"},
      {"QueryRulesDeleteRule all",
       [](API& a) { return a.QueryRulesDeleteRule("r1", "s1", ROWS_COMMON(ferriskclient::fkapi::QueryRulesDeleteRule)); },
       "DELETE", "/_query_rules/s1/_rule/r1", {}, false, true},
      {"QueryRulesDeleteRuleset", [](API& a) { return a.QueryRulesDeleteRuleset("s1"); }, "DELETE",
       "/_query_rules/s1"},
      {"QueryRulesDeleteRuleset all",
       [](API& a) { return a.QueryRulesDeleteRuleset("s1", ROWS_COMMON(ferriskclient::fkapi::QueryRulesDeleteRuleset)); },
       "DELETE", "/_query_rules/s1", {}, false, true},
      {"QueryRulesGetRule", [](API& a) { return a.QueryRulesGetRule("r1", "s1"); }, "GET",
       "/_query_rules/s1/_rule/r1"},
      {"QueryRulesGetRule all",
       [](API& a) { return a.QueryRulesGetRule("r1", "s1", ROWS_COMMON(ferriskclient::fkapi::QueryRulesGetRule)); }, "GET",
       "/_query_rules/s1/_rule/r1", {}, false, true},
      {"QueryRulesGetRuleset empty", [](API& a) { return a.QueryRulesGetRuleset(""); }, "GET", "/_query_rules/"},
      {"QueryRulesGetRuleset all",
       [](API& a) { return a.QueryRulesGetRuleset("s1", ROWS_COMMON(ferriskclient::fkapi::QueryRulesGetRuleset)); }, "GET",
       "/_query_rules/s1", {}, false, true},
      {"QueryRulesListRulesets", [](API& a) { return a.QueryRulesListRulesets(); }, "GET", "/_query_rules"},
      {"QueryRulesListRulesets all",
       [](API& a) {
         using E = ferriskclient::fkapi::QueryRulesListRulesets;
         // Size is passed before from, while the expected list names from first. The from=0 entry
         // shows that a page offset of zero is sent explicitly and not treated as unset.
         return a.QueryRulesListRulesets(E::WithSize(20), E::WithFrom(0), ROWS_COMMON(E));
       },
       "GET", "/_query_rules", {"from=0", "size=20"}, false, true},
      {"QueryRulesPutRule", [](API& a) { return a.QueryRulesPutRule(kBody, "r1", "s1"); }, "PUT",
       "/_query_rules/s1/_rule/r1", {}, true},
      {"QueryRulesPutRule no body", [](API& a) { return a.QueryRulesPutRule(std::nullopt, "r1", "s1"); }, "PUT",
       "/_query_rules/s1/_rule/r1"},
      {"QueryRulesPutRule all",
       [](API& a) { return a.QueryRulesPutRule(kBody, "r1", "s1", ROWS_COMMON(ferriskclient::fkapi::QueryRulesPutRule)); }, "PUT",
       "/_query_rules/s1/_rule/r1", {}, true, true},
      {"QueryRulesPutRuleset", [](API& a) { return a.QueryRulesPutRuleset(kBody, "s1"); }, "PUT", "/_query_rules/s1",
       {}, true},
      {"QueryRulesPutRuleset all",
       [](API& a) { return a.QueryRulesPutRuleset(kBody, "s1", ROWS_COMMON(ferriskclient::fkapi::QueryRulesPutRuleset)); }, "PUT",
       "/_query_rules/s1", {}, true, true},
      {"QueryRulesTest", [](API& a) { return a.QueryRulesTest(kBody, "s1"); }, "POST", "/_query_rules/s1/_test", {},
       true},
      {"QueryRulesTest all",
       [](API& a) { return a.QueryRulesTest(kBody, "s1", ROWS_COMMON(ferriskclient::fkapi::QueryRulesTest)); }, "POST",
       "/_query_rules/s1/_test", {}, true, true},

      // ---- Search, rank evaluation, reindex, templates, scripts ----
      {"Search", [](API& a) { return a.Search(); }, "POST", "/_search"},
      {"Search one empty name", [](API& a) { return a.Search(ferriskclient::fkapi::Search::WithIndex("")); }, "POST", "//_search"},
      {"Search all",
       [](API& a) {
         using E = ferriskclient::fkapi::Search;
         // The escaping cases are the ones to watch: the query text "a b" becomes q=a+b under the
         // short name q, and the sort keys "f:asc" and "g" become f%3Aasc%2Cg. The timeout of
         // 500ns is under a millisecond and stays 500nanos, while the scroll of 3ms is written as
         // 3ms. Zero for size and batched_reduce_size is sent. WithTrackTotalHits takes a boolean
         // here and a number in the next row, and both go out under track_total_hits.
         return a.Search(
             E::WithBody(kBody), E::WithIndex("a", "b"), E::WithAllowNoIndices(false),
             E::WithAllowPartialSearchResults(true), E::WithAnalyzer("std"), E::WithAnalyzeWildcard(false),
             E::WithBatchedReduceSize(0), E::WithCcsMinimizeRoundtrips(true), E::WithDefaultOperator("AND"),
             E::WithDf("f"), E::WithDocvalueFields("d1", "d2"), E::WithExpandWildcards("open"), E::WithExplain(false),
             E::WithForceSyntheticSource(true), E::WithFrom(10), E::WithIgnoreThrottled(false),
             E::WithIgnoreUnavailable(true), E::WithIncludeNamedQueriesScore(false), E::WithLenient(true),
             E::WithMaxConcurrentShardRequests(5), E::WithMinCompatibleShardNode("8.0.0"), E::WithPreference("p"),
             E::WithPreFilterShardSize(1), E::WithQuery("a b"), E::WithRequestCache(false),
             E::WithRestTotalHitsAsInt(true), E::WithRouting("r"), E::WithScroll(3ms),
             E::WithSearchType("query_then_fetch"), E::WithSeqNoPrimaryTerm(true), E::WithSize(0),
             E::WithSort("f:asc", "g"), E::WithSource("s"), E::WithSourceExcludes("x"), E::WithSourceIncludes("y"),
             E::WithStats("g1"), E::WithStoredFields("sf"), E::WithSuggestField("sg"), E::WithSuggestMode("always"),
             E::WithSuggestSize(2), E::WithSuggestText("t"), E::WithTerminateAfter(100), E::WithTimeout(500ns),
             E::WithTrackScores(false), E::WithTrackTotalHits(false), E::WithTypedKeys(true), E::WithVersion(false),
             ROWS_COMMON(E));
       },
       "POST", "/a,b/_search",
       {"allow_no_indices=false", "allow_partial_search_results=true", "analyzer=std", "analyze_wildcard=false",
        "batched_reduce_size=0", "ccs_minimize_roundtrips=true", "default_operator=AND", "df=f",
        "docvalue_fields=d1%2Cd2", "expand_wildcards=open", "explain=false", "force_synthetic_source=true", "from=10",
        "ignore_throttled=false", "ignore_unavailable=true", "include_named_queries_score=false", "lenient=true",
        "max_concurrent_shard_requests=5", "min_compatible_shard_node=8.0.0", "preference=p",
        "pre_filter_shard_size=1", "q=a+b", "request_cache=false", "rest_total_hits_as_int=true", "routing=r",
        "scroll=3ms", "search_type=query_then_fetch", "seq_no_primary_term=true", "size=0", "sort=f%3Aasc%2Cg",
        "_source=s", "_source_excludes=x", "_source_includes=y", "stats=g1", "stored_fields=sf", "suggest_field=sg",
        "suggest_mode=always", "suggest_size=2", "suggest_text=t", "terminate_after=100", "timeout=500nanos",
        "track_scores=false", "track_total_hits=false", "typed_keys=true", "version=false"},
       true, true},
      {"Search total hits as a number",
       [](API& a) { return a.Search(ferriskclient::fkapi::Search::WithTrackTotalHits(10000)); }, "POST", "/_search",
       {"track_total_hits=10000"}},
      {"RankEval", [](API& a) { return a.RankEval(kBody); }, "POST", "/_rank_eval", {}, true},
      {"RankEval all",
       [](API& a) {
         using E = ferriskclient::fkapi::RankEval;
         // The body is a positional argument and the index list an option, yet the index is what
         // changes the path, from /_rank_eval to /a,b/_rank_eval. Leaving the option out drops the
         // leading segment entirely.
         return a.RankEval(kBody, E::WithIndex("a", "b"), E::WithAllowNoIndices(true), E::WithExpandWildcards("all"),
                           E::WithIgnoreUnavailable(false), E::WithSearchType("dfs_query_then_fetch"),
                           ROWS_COMMON(E));
       },
       "POST", "/a,b/_rank_eval",
       {"allow_no_indices=true", "expand_wildcards=all", "ignore_unavailable=false",
        "search_type=dfs_query_then_fetch"},
       true, true},
      {"Reindex no body", [](API& a) { return a.Reindex(std::nullopt); }, "POST", "/_reindex"},
      {"Reindex all",
       [](API& a) {
         using E = ferriskclient::fkapi::Reindex;
         // WithSlices accepts text here and an integer in the next row, giving slices=auto and
         // slices=4. The -1 for requests_per_second and the 0 for max_docs must both be sent, so
         // neither may serve as an internal marker for "not set".
         return a.Reindex(kBody, E::WithMaxDocs(0), E::WithRefresh(false), E::WithRequestsPerSecond(-1),
                          E::WithScroll(2ms), E::WithSlices("auto"), E::WithTimeout(1s),
                          E::WithWaitForActiveShards("all"), E::WithWaitForCompletion(false), ROWS_COMMON(E));
       },
       "POST", "/_reindex",
       {"max_docs=0", "refresh=false", "requests_per_second=-1", "scroll=2ms", "slices=auto", "timeout=1000ms",
        "wait_for_active_shards=all", "wait_for_completion=false"},
       true, true},
      {"Reindex integer slices", [](API& a) { return a.Reindex(kBody, ferriskclient::fkapi::Reindex::WithSlices(4)); }, "POST",
       "/_reindex", {"slices=4"}, true},
      {"ReindexRethrottle", [](API& a) { return a.ReindexRethrottle("", std::nullopt); }, "POST",
       "/_reindex//_rethrottle"},
      {"ReindexRethrottle all",
       [](API& a) {
         using E = ferriskclient::fkapi::ReindexRethrottle;
         // The rate is given twice, as the argument 5 and as the option 2, and the option wins:
         // the query has requests_per_second=2 alone. With std::nullopt and no option, as in the
         // row before, the parameter is absent. The colon in the task id is escaped inside the
         // path segment, so n1:7 becomes n1%3A7.
         return a.ReindexRethrottle("n1:7", 5, E::WithRequestsPerSecond(2), ROWS_COMMON(E));
       },
       "POST", "/_reindex/n1%3A7/_rethrottle", {"requests_per_second=2"}, false, true},
      {"ReindexRethrottle negative", [](API& a) { return a.ReindexRethrottle("t", -1); }, "POST",
       "/_reindex/t/_rethrottle", {"requests_per_second=-1"}},
      {"RenderSearchTemplate", [](API& a) { return a.RenderSearchTemplate(); }, "POST", "/_render/template"},
      {"RenderSearchTemplate all",
       [](API& a) {
         using E = ferriskclient::fkapi::RenderSearchTemplate;
         // The template id is optional and adds a last segment when set. The body comes through an
         // option too, so the call can be made with no arguments at all.
         return a.RenderSearchTemplate(E::WithBody(kBody), E::WithTemplateID("t1"), ROWS_COMMON(E));
       },
       "POST", "/_render/template/t1", {}, true, true},
      {"ScriptsLullscriptExecute", [](API& a) { return a.ScriptsLullscriptExecute(); }, "POST",
       "/_scripts/lullscript/_execute"},
      {"ScriptsLullscriptExecute all",
       [](API& a) {
         using E = ferriskclient::fkapi::ScriptsLullscriptExecute;
         // The path is fixed, since the call takes nothing that could change it. Only the body and
         // the shared options tell this row from the one before.
         return a.ScriptsLullscriptExecute(E::WithBody(kBody), ROWS_COMMON(E));
       },
       "POST", "/_scripts/lullscript/_execute", {}, true, true},

      // ---- Search applications and analytics ----
      {"SearchApplicationDelete", [](API& a) { return a.SearchApplicationDelete("app"); }, "DELETE",
       "/_application/search_application/app"},
      {"SearchApplicationDelete all",
       [](API& a) { return a.SearchApplicationDelete("app", ROWS_COMMON(ferriskclient::fkapi::SearchApplicationDelete)); },
       "DELETE", "/_application/search_application/app", {}, false, true},
      {"SearchApplicationGet empty", [](API& a) { return a.SearchApplicationGet(""); }, "GET",
       "/_application/search_application/"},
      {"SearchApplicationGet all",
       [](API& a) { return a.SearchApplicationGet("app", ROWS_COMMON(ferriskclient::fkapi::SearchApplicationGet)); }, "GET",
       "/_application/search_application/app", {}, false, true},
      {"SearchApplicationList", [](API& a) { return a.SearchApplicationList(); }, "GET",
       "/_application/search_application"},
      {"SearchApplicationList all",
       [](API& a) {
         using E = ferriskclient::fkapi::SearchApplicationList;
         // The search text goes out as q, with its space written as a plus sign: q=a+b. This is
         // the same name and form as in the Search row.
         return a.SearchApplicationList(E::WithFrom(10), E::WithQuery("a b"), E::WithSize(5), ROWS_COMMON(E));
       },
       "GET", "/_application/search_application", {"from=10", "q=a+b", "size=5"}, false, true},
      {"SearchApplicationPut", [](API& a) { return a.SearchApplicationPut("app", kBody); }, "PUT",
       "/_application/search_application/app", {}, true},
      {"SearchApplicationPut all",
       [](API& a) {
         using E = ferriskclient::fkapi::SearchApplicationPut;
         // The name comes before the body here, as in the ingest PUT calls. A create flag of false
         // is sent and not dropped.
         return a.SearchApplicationPut("app", kBody, E::WithCreate(false), ROWS_COMMON(E));
       },
       "PUT", "/_application/search_application/app", {"create=false"}, true, true},
      {"SearchApplicationRenderQuery", [](API& a) { return a.SearchApplicationRenderQuery("app"); }, "POST",
       "/_application/search_application/app/_render_query"},
      {"SearchApplicationRenderQuery all",
       [](API& a) {
         using E = ferriskclient::fkapi::SearchApplicationRenderQuery;
         // The fixed suffix follows the name. The body is optional, and the row before expects a
         // POST without one.
         return a.SearchApplicationRenderQuery("app", E::WithBody(kBody), ROWS_COMMON(E));
       },
       "POST", "/_application/search_application/app/_render_query", {}, true, true},
      {"SearchApplicationSearch", [](API& a) { return a.SearchApplicationSearch("app"); }, "POST",
       "/_application/search_application/app/_search"},
      {"SearchApplicationSearch all",
       [](API& a) {
         using E = ferriskclient::fkapi::SearchApplicationSearch;
         // The body goes through an option, and typed_keys is the only query parameter of the
         // endpoint set here. The path differs from the render call in its last segment alone.
         return a.SearchApplicationSearch("app", E::WithBody(kBody), E::WithTypedKeys(true), ROWS_COMMON(E));
       },
       "POST", "/_application/search_application/app/_search", {"typed_keys=true"}, true, true},
      {"SearchApplicationDeleteBehavioralAnalytics",
       [](API& a) { return a.SearchApplicationDeleteBehavioralAnalytics("c1"); }, "DELETE",
       "/_application/analytics/c1"},
      {"SearchApplicationDeleteBehavioralAnalytics all",
       [](API& a) {
         // The name is a single string, so it needs no list and no joining. These calls live under
         // /_application/analytics and not under search_application, although their names start
         // the same way.
         return a.SearchApplicationDeleteBehavioralAnalytics(
             "c1", ROWS_COMMON(ferriskclient::fkapi::SearchApplicationDeleteBehavioralAnalytics));
       },
       "DELETE", "/_application/analytics/c1", {}, false, true},
      {"SearchApplicationGetBehavioralAnalytics", [](API& a) { return a.SearchApplicationGetBehavioralAnalytics(); },
       "GET", "/_application/analytics"},
      {"SearchApplicationGetBehavioralAnalytics one empty name",
       [](API& a) {
         // The name option is a list, and a list with one empty entry is not empty: the path gains
         // a trailing slash. Leaving the option out, as in the row before, ends the path at
         // analytics.
         return a.SearchApplicationGetBehavioralAnalytics(ferriskclient::fkapi::SearchApplicationGetBehavioralAnalytics::WithName(""));
       },
       "GET", "/_application/analytics/"},
      {"SearchApplicationGetBehavioralAnalytics all",
       [](API& a) {
         using E = ferriskclient::fkapi::SearchApplicationGetBehavioralAnalytics;
         // Two names share one segment as a,b. The get call takes a list of names, while the
         // delete and put calls for the same resource take one name.
         return a.SearchApplicationGetBehavioralAnalytics(E::WithName("a", "b"), ROWS_COMMON(E));
       },
       "GET", "/_application/analytics/a,b", {}, false, true},
      {"SearchApplicationPostBehavioralAnalyticsEvent",
       [](API& a) { return a.SearchApplicationPostBehavioralAnalyticsEvent(kBody, "c1", "search"); }, "POST",
       "/_application/analytics/c1/event/search", {}, true},
      {"SearchApplicationPostBehavioralAnalyticsEvent empty type, no body",
       [](API& a) { return a.SearchApplicationPostBehavioralAnalyticsEvent(std::nullopt, "c1", ""); }, "POST",
       "/_application/analytics/c1/event/"},
      {"SearchApplicationPostBehavioralAnalyticsEvent all",
       [](API& a) {
         using E = ferriskclient::fkapi::SearchApplicationPostBehavioralAnalyticsEvent;
         // The body is the first argument, followed by the collection name and the event type,
         // which appear in the path in that order around the fixed word event. In the row before,
         // the empty type keeps the slash in front of it, and std::nullopt sends no body.
         return a.SearchApplicationPostBehavioralAnalyticsEvent(kBody, "c1", "search", E::WithDebug(false),
                                                                ROWS_COMMON(E));
       },
       "POST", "/_application/analytics/c1/event/search", {"debug=false"}, true, true},
      {"SearchApplicationPutBehavioralAnalytics", [](API& a) { return a.SearchApplicationPutBehavioralAnalytics("c1"); },
       "PUT", "/_application/analytics/c1"},
      {"SearchApplicationPutBehavioralAnalytics all",
       [](API& a) {
         // This PUT has no parameter for a body, so the body flag is false even in the row with
         // all options. The name alone makes up the request.
         return a.SearchApplicationPutBehavioralAnalytics("c1",
                                                          ROWS_COMMON(ferriskclient::fkapi::SearchApplicationPutBehavioralAnalytics));
       },
       "PUT", "/_application/analytics/c1", {}, false, true},
  };
  // clang-format on
}

// Runs the checks over the table. A new row placed in the table above is picked up here without
// further changes.
ROWS_SUITE(IngestSearchNodes, IngestSearchNodesCases());

// The scroll request carries the path alone, without a scheme.
TEST(IngestSearchNodesRows, ScrollHasNoScheme) {
  // The first pass sets nothing but an empty scroll id, and the second sets a body and the
  // options. The expected values below are chosen by the same flag, so the two passes must stay in
  // step with the two calls.
  for (bool with_options : {false, true}) {
    // A fresh transport for each pass means that request 0 below belongs to this pass. It is
    // declared before the client and so destroyed after it.
    fkapi_test::RecordingTransport t;
    API api = ferriskclient::fkapi::New(t);
    using E = ferriskclient::fkapi::Scroll;
    // Both arms call the same method, so they share one result type, which the conditional
    // operator needs for auto. An empty scroll id counts as unset: the first pass expects no
    // scroll_id parameter at all, rather than one with an empty value.
    auto res = with_options ? api.Scroll(E::WithBody(kBody), E::WithScrollID("abc"), E::WithRestTotalHitsAsInt(false),
                                         E::WithScroll(1s), ROWS_COMMON(E))
                            : api.Scroll(E::WithScrollID(""));
    // A fatal check is needed here: if the call failed before sending, the list of requests could
    // be empty, and at(0) below would throw instead of giving a clear failure.
    ASSERT_TRUE(res.ok());
    // The reference points into the transport, which lives until the end of this pass, so nothing
    // is copied.
    const auto& req = t.requests.at(0);
    EXPECT_EQ(req.method, "POST");
    // Scheme and host are compared on their own, because the path check below would pass just as
    // well with a full address.
    EXPECT_EQ(req.url.scheme, "");
    EXPECT_EQ(req.url.host, "");
    EXPECT_EQ(req.url.EscapedPath(), "/_search/scroll");
    // The whole string is compared, so both the order and the set of parameters matter. Keys are
    // in alphabetical order, with the four shared ones mixed in by name, although the scroll id
    // was passed before the others. The comma in filter_path is escaped, and the scroll time of 1s
    // is written as 1000ms. Without options the query is empty.
    EXPECT_EQ(req.url.raw_query, with_options ? "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&"
                                                "rest_total_hits_as_int=false&scroll=1000ms&scroll_id=abc"
                                              : "");
    // Only the second pass supplies a body, so the flag also states whether one is expected.
    EXPECT_EQ(req.body.has_value(), with_options);
    // The content type header must come and go with the body. A request without a body may not
    // carry it.
    EXPECT_EQ(req.header.Has("Content-Type"), with_options);
  }
}

// Checks that leaving out a required list or number gives an error that names the argument. Only a
// list with no entries is refused; a list holding one empty string is accepted, as the rows with
// empty names show.
TEST(IngestSearchNodesRows, RequiredPartsSendNothing) {
  // The order of the checks is part of the result. When both arguments of the metering call are
  // missing, the message is about node_id, although the version comes first in the signature; the
  // version is reported only once the node list is filled. Its message lacks "or empty", since a
  // number cannot be empty. The KnnSearch entry shows that a supplied body does not make up for
  // the missing index.
  for (const auto& r : std::vector<Refusal>{
           {[](API& a) { return a.Ingest.DeleteGeoipDatabase({}); }, "id is required and cannot be nil or empty"},
           {[](API& a) { return a.Ingest.DeleteIPLocationDatabase({}); }, "id is required and cannot be nil or empty"},
           {[](API& a) { return a.KnnSearch({}, ferriskclient::fkapi::KnnSearch::WithBody(kBody)); },
            "index is required and cannot be nil or empty"},
           {[](API& a) { return a.Nodes.ClearRepositoriesMeteringArchive(std::nullopt, {}); },
            "node_id is required and cannot be nil or empty"},
           {[](API& a) { return a.Nodes.ClearRepositoriesMeteringArchive(std::nullopt, {"n1"}); },
            "max_archive_version is required and cannot be nil"},
           {[](API& a) { return a.Nodes.GetRepositoriesMeteringInfo({}); },
            "node_id is required and cannot be nil or empty"},
       })
    CheckRefusal(r);
}

// Checks the path values that are recorded by name for a call, written as name=value. They are
// listed in path order, not in argument order: QueryRulesGetRule("r1", "s1") records ruleset_id
// before rule_id. On a mismatch the loop prints the position of the case, counted from 0, because
// the cases have no labels.
TEST(IngestSearchNodesRows, RecordedPathParts) {
  // Pairs one call with the parts it must record.
  struct R {
    // Each lambda has a type of its own, so std::function is needed to keep them all in one
    // vector.
    std::function<Result(API&)> call;
    // An empty list means that no part is recorded at all. That differs from a part with an empty
    // value: an empty index in Mget records nothing, but in Msearch it records "index=", which
    // matches the paths the table expects for the two calls. List values are joined with an
    // unescaped comma, as in "id=a,b".
    std::vector<std::string> parts;
  };
  // clang-format off
  std::vector<R> cases = {
      {[](API& a) { return a.Ingest.GetGeoipDatabase(); }, {}},
      {[](API& a) { return a.Ingest.DeleteGeoipDatabase({"a", "b"}); }, {"id=a,b"}},
      {[](API& a) { return a.Ingest.PutIPLocationDatabase("", kBody); }, {"id="}},
      {[](API& a) { return a.InferenceDelete("e", ferriskclient::fkapi::InferenceDelete::WithTaskType("t")); },
       {"task_type=t", "inference_id=e"}},
      {[](API& a) { return a.InferenceGet(ferriskclient::fkapi::InferenceGet::WithInferenceID("e")); }, {"inference_id=e"}},
      {[](API& a) { return a.InferenceStreamInference(""); }, {"inference_id="}},
      {[](API& a) { return a.ProfilingStatus(); }, {}},
      {[](API& a) { return a.KnnSearch({"a", "b"}); }, {"index=a,b"}},
      {[](API& a) { return a.Mget(kBody, ferriskclient::fkapi::Mget::WithIndex("")); }, {}},
      {[](API& a) { return a.Msearch(kBody, ferriskclient::fkapi::Msearch::WithIndex("")); }, {"index="}},
      {[](API& a) { return a.Nodes.ClearRepositoriesMeteringArchive(0, {"a"}); },
       {"node_id=a", "max_archive_version=0"}},
      {[](API& a) {
         using E = ferriskclient::fkapi::NodesStats;
         // The options are passed in the reverse of path order on purpose of the comparison:
         // node_id must still be recorded first, then metric, then index_metric.
         return a.Nodes.Stats(E::WithIndexMetric("i"), E::WithMetric("m"), E::WithNodeID("n"));
       },
       {"node_id=n", "metric=m", "index_metric=i"}},
      {[](API& a) {
         using E = ferriskclient::fkapi::NodesInfo;
         // As with the stats call, the node id is recorded ahead of the metric even though it is
         // passed last.
         return a.Nodes.Info(E::WithMetric("m"), E::WithNodeID("n"));
       },
       {"node_id=n", "metric=m"}},
      {[](API& a) { return a.QueryRulesGetRule("r1", "s1"); }, {"ruleset_id=s1", "rule_id=r1"}},
      {[](API& a) { return a.QueryRulesListRulesets(); }, {}},
      {[](API& a) { return a.Search(ferriskclient::fkapi::Search::WithIndex("a", "b")); }, {"index=a,b"}},
      {[](API& a) { return a.Scroll(); }, {}},
      {[](API& a) { return a.ReindexRethrottle("", std::nullopt); }, {"task_id="}},
      {[](API& a) { return a.RenderSearchTemplate(); }, {}},
      {[](API& a) { return a.RenderSearchTemplate(ferriskclient::fkapi::RenderSearchTemplate::WithTemplateID("t1")); }, {"id=t1"}},
      {[](API& a) { return a.SearchApplicationRenderQuery("app"); }, {"name=app"}},
      {[](API& a) { return a.SearchApplicationList(); }, {}},
      {[](API& a) { return a.SearchApplicationPostBehavioralAnalyticsEvent(kBody, "c", ""); },
       {"collection_name=c", "event_type="}},
  };
  // clang-format on
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(RecordedParts(cases[i].call), cases[i].parts) << "case " << i;
}

// Links the name of each call to the name of its request type and to its positional arguments,
// each with a kind. For calls on a sub-client the type name is the call name without the dot, so
// Nodes.Stats becomes NodesStats.
TEST(IngestSearchNodesRows, NamesTypesAndArguments) {
  // Arguments are listed in signature order, and values that come through options are left out:
  // InferencePut lists just its id, since its body is an option. The order matters most where
  // neighbours have the same kind. RuleID and RulesetID are both strings, so swapping them would
  // still compile at the call site but would address a different rule.
  CheckTypesAndArgs({
      {"Ingest.DeleteGeoipDatabase", {"IngestDeleteGeoipDatabase", {{"DocumentID", L}}}},
      {"Ingest.DeleteIPLocationDatabase", {"IngestDeleteIPLocationDatabase", {{"DocumentID", L}}}},
      {"Ingest.GeoIPStats", {"IngestGeoIPStats", {}}},
      {"Ingest.GetGeoipDatabase", {"IngestGetGeoipDatabase", {}}},
      {"Ingest.GetIPLocationDatabase", {"IngestGetIPLocationDatabase", {}}},
      {"Ingest.PutGeoipDatabase", {"IngestPutGeoipDatabase", {{"DocumentID", S}, {"Body", B}}}},
      {"Ingest.PutIPLocationDatabase", {"IngestPutIPLocationDatabase", {{"DocumentID", S}, {"Body", B}}}},
      {"Nodes.ClearRepositoriesMeteringArchive",
       {"NodesClearRepositoriesMeteringArchive", {{"MaxArchiveVersion", I}, {"NodeID", L}}}},
      {"Nodes.GetRepositoriesMeteringInfo", {"NodesGetRepositoriesMeteringInfo", {{"NodeID", L}}}},
      {"Nodes.HotThreads", {"NodesHotThreads", {}}},
      {"Nodes.Info", {"NodesInfo", {}}},
      {"Nodes.ReloadSecureSettings", {"NodesReloadSecureSettings", {}}},
      {"Nodes.Stats", {"NodesStats", {}}},
      {"Nodes.Usage", {"NodesUsage", {}}},
      {"InferenceDelete", {"InferenceDelete", {{"InferenceID", S}}}},
      {"InferenceGet", {"InferenceGet", {}}},
      {"InferenceInference", {"InferenceInference", {{"InferenceID", S}}}},
      {"InferencePut", {"InferencePut", {{"InferenceID", S}}}},
      {"InferenceStreamInference", {"InferenceStreamInference", {{"InferenceID", S}}}},
      {"KnnSearch", {"KnnSearch", {{"Index", L}}}},
      {"Mget", {"Mget", {{"Body", B}}}},
      {"Msearch", {"Msearch", {{"Body", B}}}},
      {"MsearchTemplate", {"MsearchTemplate", {{"Body", B}}}},
      {"Mtermvectors", {"Mtermvectors", {}}},
      {"ProfilingStacktraces", {"ProfilingStacktraces", {{"Body", B}}}},
      {"ProfilingStatus", {"ProfilingStatus", {}}},
      {"ProfilingTopnFunctions", {"ProfilingTopnFunctions", {{"Body", B}}}},
      {"QueryRulesDeleteRule", {"QueryRulesDeleteRule", {{"RuleID", S}, {"RulesetID", S}}}},
      {"QueryRulesDeleteRuleset", {"QueryRulesDeleteRuleset", {{"RulesetID", S}}}},
      {"QueryRulesGetRule", {"QueryRulesGetRule", {{"RuleID", S}, {"RulesetID", S}}}},
      {"QueryRulesGetRuleset", {"QueryRulesGetRuleset", {{"RulesetID", S}}}},
      {"QueryRulesListRulesets", {"QueryRulesListRulesets", {}}},
      {"QueryRulesPutRule", {"QueryRulesPutRule", {{"Body", B}, {"RuleID", S}, {"RulesetID", S}}}},
      {"QueryRulesPutRuleset", {"QueryRulesPutRuleset", {{"Body", B}, {"RulesetID", S}}}},
      {"QueryRulesTest", {"QueryRulesTest", {{"Body", B}, {"RulesetID", S}}}},
      {"RankEval", {"RankEval", {{"Body", B}}}},
      {"Reindex", {"Reindex", {{"Body", B}}}},
      {"ReindexRethrottle", {"ReindexRethrottle", {{"TaskID", S}, {"RequestsPerSecond", I}}}},
      {"RenderSearchTemplate", {"RenderSearchTemplate", {}}},
      {"ScriptsLullscriptExecute", {"ScriptsLullscriptExecute", {}}},
      {"Scroll", {"Scroll", {}}},
      {"SearchApplicationDeleteBehavioralAnalytics", {"SearchApplicationDeleteBehavioralAnalytics", {{"Name", S}}}},
      {"SearchApplicationDelete", {"SearchApplicationDelete", {{"Name", S}}}},
      {"SearchApplicationGetBehavioralAnalytics", {"SearchApplicationGetBehavioralAnalytics", {}}},
      {"SearchApplicationGet", {"SearchApplicationGet", {{"Name", S}}}},
      {"SearchApplicationList", {"SearchApplicationList", {}}},
      {"SearchApplicationPostBehavioralAnalyticsEvent",
       {"SearchApplicationPostBehavioralAnalyticsEvent", {{"Body", B}, {"CollectionName", S}, {"EventType", S}}}},
      {"SearchApplicationPutBehavioralAnalytics", {"SearchApplicationPutBehavioralAnalytics", {{"Name", S}}}},
      {"SearchApplicationPut", {"SearchApplicationPut", {{"Name", S}, {"Body", B}}}},
      {"SearchApplicationRenderQuery", {"SearchApplicationRenderQuery", {{"Name", S}}}},
      {"SearchApplicationSearch", {"SearchApplicationSearch", {{"Name", S}}}},
      {"Search", {"Search", {}}},
  });
}

// Guards the order of the record fields mainly at compile time. C++ requires designated
// initializers to follow declaration order, so moving a named field past another one used here
// stops the test from building. Fields may be skipped, which is why a few per record are enough.
TEST(IngestSearchNodesRows, RecordFieldOrder) {
  // The body is declared first, then the id, then the optional task type, which is the reverse of
  // the order in which the last two appear in the path.
  ferriskclient::fkapi::InferencePutRequest i{.Body = "{}", .InferenceID = "e", .TaskType = "t"};
  // The three path fields come before the query options. Index metric leads and node id is last
  // among them, again the opposite of the path.
  ferriskclient::fkapi::NodesStatsRequest n{
      .IndexMetric = {"i"}, .Metric = {"m"}, .NodeID = {"n"}, .Groups = true, .Types = {"t"}};
  // These fields follow the argument order of QueryRulesPutRule: body, rule id, ruleset id.
  ferriskclient::fkapi::QueryRulesPutRuleRequest q{.Body = "{}", .RuleID = "r", .RulesetID = "s"};
  // The Scroll field shares its name with the call and takes a duration, while ScrollID is text
  // and stands before the query options.
  ferriskclient::fkapi::ScrollRequest s{.Body = "{}", .ScrollID = "x", .RestTotalHitsAsInt = true, .Scroll = 1s};
  // The index list precedes the body here, whereas the other records above that set a body have it
  // first. TrackTotalHits takes a plain number in this record, matching the row that passes 10000
  // through the option.
  ferriskclient::fkapi::SearchRequest se{
      .Index = {"i"}, .Body = "{}", .AllowNoIndices = true, .TrackTotalHits = 1, .Version = true};
  // The version precedes the node ids, as in the signature, although the path has them the other
  // way round.
  ferriskclient::fkapi::NodesClearRepositoriesMeteringArchiveRequest c{.MaxArchiveVersion = 1, .NodeID = {"n"}};
  // Reads one field from each record, so the values are also checked at run time: "t" from the
  // task type, "t" from the types, "s", "x", "i" and "n" join to "ttsxin".
  EXPECT_EQ(i.TaskType + n.Types[0] + q.RulesetID + s.ScrollID + se.Index[0] + c.NodeID[0], "ttsxin");
}

}  // namespace
