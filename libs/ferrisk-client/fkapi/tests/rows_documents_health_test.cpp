// Single-document, count, field-capability, health, dangling-index, feature, agent-management and
// connector rows: each endpoint with its positional arguments alone and with every option it offers.
// Path values are escaped to the unreserved characters.
#include "libs/ferrisk-client/fkapi/tests/rows.h"

namespace {

using namespace fkapi_rows;

// A body endpoint of the connector family: body, then connector id, nothing else of its own.
#define CONNECTOR_UPDATE(F, SEG)                                                                                   \
  Case{#F, [](API& a) { return a.F(kBody, "c1"); }, "PUT", "/_connector/c1/" SEG, {}, true},                                                \
      Case{#F " empty id", [](API& a) { return a.F(std::nullopt, ""); }, "PUT", "/_connector//" SEG}, Case {       \
#F " all", [](API & a) { return a.F(kBody, "c1", ROWS_COMMON(ferriskclient::fkapi::F)); }, "PUT",              \
                                                                                            "/_connector/c1/" SEG, \
                                                                                            {}, true, true         \
  }

std::vector<Case> DocumentsHealthCases() {
  // clang-format off
  return {
      // ---- Single documents ----
      {"Create", [](API& a) { return a.Create("books", "1", kBody); }, "PUT", "/books/_create/1", {}, true},
      {"Create empty id, no body", [](API& a) { return a.Create("books", "", std::nullopt); }, "PUT",
       "/books/_create/"},
      {"Create all",
       [](API& a) {
         using E = ferriskclient::fkapi::Create;
         return a.Create("books", "1", kBody, E::WithPipeline("p"), E::WithRefresh("true"), E::WithRouting("r"),
                         E::WithTimeout(1s), E::WithVersion(0), E::WithVersionType("external"),
                         E::WithWaitForActiveShards("all"), ROWS_COMMON(E));
       },
       "PUT", "/books/_create/1",
       {"pipeline=p", "refresh=true", "routing=r", "timeout=1000ms", "version=0", "version_type=external",
        "wait_for_active_shards=all"},
       true, true},
      {"Delete", [](API& a) { return a.Delete("books", "1"); }, "DELETE", "/books/_doc/1"},
      {"Delete empty index", [](API& a) { return a.Delete("", "1"); }, "DELETE", "//_doc/1"},
      {"Delete all",
       [](API& a) {
         using E = ferriskclient::fkapi::Delete;
         return a.Delete("books", "1", E::WithIfPrimaryTerm(2), E::WithIfSeqNo(0), E::WithRefresh("wait_for"),
                         E::WithRouting(""), E::WithTimeout(-5ns), E::WithVersion(-3), E::WithVersionType("internal"),
                         E::WithWaitForActiveShards("1"), ROWS_COMMON(E));
       },
       "DELETE", "/books/_doc/1",
       {"if_primary_term=2", "if_seq_no=0", "refresh=wait_for", "timeout=-5nanos", "version=-3",
        "version_type=internal", "wait_for_active_shards=1"},
       false, true},
      {"Get", [](API& a) { return a.Get("logs", "7"); }, "GET", "/logs/_doc/7"},
      {"Get all",
       [](API& a) {
         using E = ferriskclient::fkapi::Get;
         return a.Get("logs", "7", E::WithForceSyntheticSource(true), E::WithPreference("_local"),
                      E::WithRealtime(false), E::WithRefresh(true), E::WithRouting("r1"), E::WithSource("a", "b"),
                      E::WithSourceExcludes(""), E::WithSourceIncludes("c"), E::WithStoredFields("f1", "f2"),
                      E::WithVersion(0), E::WithVersionType("external"), ROWS_COMMON(E));
       },
       "GET", "/logs/_doc/7",
       {"force_synthetic_source=true", "preference=_local", "realtime=false", "refresh=true", "routing=r1",
        "_source=a%2Cb", "_source_excludes=", "_source_includes=c", "stored_fields=f1%2Cf2", "version=0",
        "version_type=external"},
       false, true},
      {"GetSource", [](API& a) { return a.GetSource("logs", "7"); }, "GET", "/logs/_source/7"},
      {"GetSource all",
       [](API& a) {
         using E = ferriskclient::fkapi::GetSource;
         return a.GetSource("logs", "7", E::WithPreference("p"), E::WithRealtime(true), E::WithRefresh(false),
                            E::WithRouting("r"), E::WithSource("a"), E::WithSourceExcludes("b"),
                            E::WithSourceIncludes("c"), E::WithVersion(4), E::WithVersionType("v"), ROWS_COMMON(E));
       },
       "GET", "/logs/_source/7",
       {"preference=p", "realtime=true", "refresh=false", "routing=r", "_source=a", "_source_excludes=b",
        "_source_includes=c", "version=4", "version_type=v"},
       false, true},
      {"Exists", [](API& a) { return a.Exists("logs", "7"); }, "HEAD", "/logs/_doc/7"},
      {"Exists all",
       [](API& a) {
         using E = ferriskclient::fkapi::Exists;
         return a.Exists("logs", "7", E::WithPreference("p"), E::WithRealtime(true), E::WithRefresh(false),
                         E::WithRouting("r"), E::WithSource("a"), E::WithSourceExcludes("b"),
                         E::WithSourceIncludes("c"), E::WithStoredFields("s"), E::WithVersion(4),
                         E::WithVersionType("v"), ROWS_COMMON(E));
       },
       "HEAD", "/logs/_doc/7",
       {"preference=p", "realtime=true", "refresh=false", "routing=r", "_source=a", "_source_excludes=b",
        "_source_includes=c", "stored_fields=s", "version=4", "version_type=v"},
       false, true},
      {"ExistsSource", [](API& a) { return a.ExistsSource("logs", "7"); }, "HEAD", "/logs/_source/7"},
      {"ExistsSource all",
       [](API& a) {
         using E = ferriskclient::fkapi::ExistsSource;
         return a.ExistsSource("logs", "7", E::WithPreference("p"), E::WithRealtime(true), E::WithRefresh(false),
                               E::WithRouting("r"), E::WithSource("a"), E::WithSourceExcludes("b"),
                               E::WithSourceIncludes("c"), E::WithVersion(4), E::WithVersionType("v"),
                               ROWS_COMMON(E));
       },
       "HEAD", "/logs/_source/7",
       {"preference=p", "realtime=true", "refresh=false", "routing=r", "_source=a", "_source_excludes=b",
        "_source_includes=c", "version=4", "version_type=v"},
       false, true},
      {"Explain", [](API& a) { return a.Explain("logs", "7"); }, "POST", "/logs/_explain/7"},
      {"Explain all",
       [](API& a) {
         using E = ferriskclient::fkapi::Explain;
         return a.Explain("logs", "7", E::WithBody(kBody), E::WithAnalyzer("std"), E::WithAnalyzeWildcard(false),
                          E::WithDefaultOperator("AND"), E::WithDf("title"), E::WithLenient(true),
                          E::WithPreference("p"), E::WithQuery("a:b c"), E::WithRouting("r"), E::WithSource("s"),
                          E::WithSourceExcludes("x"), E::WithSourceIncludes("y"), E::WithStoredFields("z"),
                          ROWS_COMMON(E));
       },
       "POST", "/logs/_explain/7",
       {"analyzer=std", "analyze_wildcard=false", "default_operator=AND", "df=title", "lenient=true",
        "preference=p", "q=a%3Ab+c", "routing=r", "_source=s", "_source_excludes=x", "_source_includes=y",
        "stored_fields=z"},
       true, true},
      // Path values cannot leave their segment.
      {"Get escaping", [](API& a) { return a.Get("a/b", "x?y#z:@"); }, "GET", "/a%2Fb/_doc/x%3Fy%23z%3A%40"},

      // ---- Count and field capabilities ----
      {"Count", [](API& a) { return a.Count(); }, "POST", "/_count"},
      {"Count one empty index", [](API& a) { return a.Count(ferriskclient::fkapi::Count::WithIndex("")); }, "POST", "//_count"},
      {"Count all",
       [](API& a) {
         using E = ferriskclient::fkapi::Count;
         return a.Count(E::WithBody(kBody), E::WithIndex("logs-a", "logs-b"), E::WithAllowNoIndices(true),
                        E::WithAnalyzer("std"), E::WithAnalyzeWildcard(false), E::WithDefaultOperator("OR"),
                        E::WithDf("f"), E::WithExpandWildcards("open"), E::WithIgnoreThrottled(false),
                        E::WithIgnoreUnavailable(true), E::WithLenient(false), E::WithMinScore(0),
                        E::WithPreference("p"), E::WithQuery("q1"), E::WithRouting("r1", "r2"),
                        E::WithTerminateAfter(-1), ROWS_COMMON(E));
       },
       "POST", "/logs-a,logs-b/_count",
       {"allow_no_indices=true", "analyzer=std", "analyze_wildcard=false", "default_operator=OR", "df=f",
        "expand_wildcards=open", "ignore_throttled=false", "ignore_unavailable=true", "lenient=false",
        "min_score=0", "preference=p", "q=q1", "routing=r1%2Cr2", "terminate_after=-1"},
       true, true},
      {"FieldCaps", [](API& a) { return a.FieldCaps(); }, "POST", "/_field_caps"},
      {"FieldCaps all",
       [](API& a) {
         using E = ferriskclient::fkapi::FieldCaps;
         return a.FieldCaps(E::WithBody(kBody), E::WithIndex("i1"), E::WithAllowNoIndices(false),
                            E::WithExpandWildcards("all"), E::WithFields("a*", "b"), E::WithFilters("-metadata"),
                            E::WithIgnoreUnavailable(true), E::WithIncludeEmptyFields(false),
                            E::WithIncludeUnmapped(true), E::WithTypes("keyword", "text"), ROWS_COMMON(E));
       },
       "POST", "/i1/_field_caps",
       {"allow_no_indices=false", "expand_wildcards=all", "fields=a%2A%2Cb", "filters=-metadata",
        "ignore_unavailable=true", "include_empty_fields=false", "include_unmapped=true", "types=keyword%2Ctext"},
       true, true},

      // ---- Health report, dangling indices, features ----
      {"HealthReport", [](API& a) { return a.HealthReport(); }, "GET", "/_health_report"},
      {"HealthReport empty feature", [](API& a) { return a.HealthReport(ferriskclient::fkapi::HealthReport::WithFeature("")); },
       "GET", "/_health_report"},
      {"HealthReport all",
       [](API& a) {
         using E = ferriskclient::fkapi::HealthReport;
         return a.HealthReport(E::WithFeature("disk"), E::WithSize(0), E::WithTimeout(1500ms), E::WithVerbose(false),
                               ROWS_COMMON(E));
       },
       "GET", "/_health_report/disk", {"size=0", "timeout=1500ms", "verbose=false"}, false, true},
      {"DanglingIndicesDeleteDanglingIndex", [](API& a) { return a.DanglingIndicesDeleteDanglingIndex("u1"); },
       "DELETE", "/_dangling/u1"},
      {"DanglingIndicesDeleteDanglingIndex empty", [](API& a) { return a.DanglingIndicesDeleteDanglingIndex(""); },
       "DELETE", "/_dangling/"},
      {"DanglingIndicesDeleteDanglingIndex all",
       [](API& a) {
         using E = ferriskclient::fkapi::DanglingIndicesDeleteDanglingIndex;
         return a.DanglingIndicesDeleteDanglingIndex("u1", E::WithAcceptDataLoss(false), E::WithMasterTimeout(1s),
                                                     E::WithTimeout(999999ns), ROWS_COMMON(E));
       },
       "DELETE", "/_dangling/u1", {"accept_data_loss=false", "master_timeout=1000ms", "timeout=999999nanos"}, false,
       true},
      {"DanglingIndicesImportDanglingIndex", [](API& a) { return a.DanglingIndicesImportDanglingIndex("u1"); },
       "POST", "/_dangling/u1"},
      {"DanglingIndicesImportDanglingIndex all",
       [](API& a) {
         using E = ferriskclient::fkapi::DanglingIndicesImportDanglingIndex;
         return a.DanglingIndicesImportDanglingIndex("u1", E::WithAcceptDataLoss(true), E::WithMasterTimeout(1s),
                                                     E::WithTimeout(2s), ROWS_COMMON(E));
       },
       "POST", "/_dangling/u1", {"accept_data_loss=true", "master_timeout=1000ms", "timeout=2000ms"}, false, true},
      {"DanglingIndicesListDanglingIndices", [](API& a) { return a.DanglingIndicesListDanglingIndices(); }, "GET",
       "/_dangling"},
      {"DanglingIndicesListDanglingIndices all",
       [](API& a) { return a.DanglingIndicesListDanglingIndices(ROWS_COMMON(ferriskclient::fkapi::DanglingIndicesListDanglingIndices)); },
       "GET", "/_dangling", {}, false, true},
      {"FeaturesGetFeatures", [](API& a) { return a.FeaturesGetFeatures(); }, "GET", "/_features"},
      {"FeaturesGetFeatures all",
       [](API& a) {
         using E = ferriskclient::fkapi::FeaturesGetFeatures;
         return a.FeaturesGetFeatures(E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "GET", "/_features", {"master_timeout=1000ms"}, false, true},
      {"FeaturesResetFeatures", [](API& a) { return a.FeaturesResetFeatures(); }, "POST", "/_features/_reset"},
      {"FeaturesResetFeatures all",
       [](API& a) {
         using E = ferriskclient::fkapi::FeaturesResetFeatures;
         return a.FeaturesResetFeatures(E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "POST", "/_features/_reset", {"master_timeout=1000ms"}, false, true},

      // ---- Agent management ----
      {"TavrinDeleteSecret", [](API& a) { return a.TavrinDeleteSecret("s1"); }, "DELETE", "/_tavrin/secret/s1"},
      {"TavrinDeleteSecret all",
       [](API& a) { return a.TavrinDeleteSecret("s1", ROWS_COMMON(ferriskclient::fkapi::TavrinDeleteSecret)); }, "DELETE",
       "/_tavrin/secret/s1", {}, false, true},
      {"TavrinGetSecret", [](API& a) { return a.TavrinGetSecret(""); }, "GET", "/_tavrin/secret/"},
      {"TavrinGetSecret all", [](API& a) { return a.TavrinGetSecret("s1", ROWS_COMMON(ferriskclient::fkapi::TavrinGetSecret)); },
       "GET", "/_tavrin/secret/s1", {}, false, true},
      {"TavrinGlobalCheckpoints", [](API& a) { return a.TavrinGlobalCheckpoints("logs"); }, "GET",
       "/logs/_tavrin/global_checkpoints"},
      {"TavrinGlobalCheckpoints empty index", [](API& a) { return a.TavrinGlobalCheckpoints(""); }, "GET",
       "//_tavrin/global_checkpoints"},
      {"TavrinGlobalCheckpoints all",
       [](API& a) {
         using E = ferriskclient::fkapi::TavrinGlobalCheckpoints;
         return a.TavrinGlobalCheckpoints("logs", E::WithCheckpoints("1", "2"), E::WithTimeout(500us),
                                          E::WithWaitForAdvance(false), E::WithWaitForIndex(true), ROWS_COMMON(E));
       },
       "GET", "/logs/_tavrin/global_checkpoints",
       {"checkpoints=1%2C2", "timeout=500000nanos", "wait_for_advance=false", "wait_for_index=true"}, false, true},
      {"TavrinMsearch", [](API& a) { return a.TavrinMsearch(kBody); }, "POST", "/_tavrin/_tavrin_msearch", {}, true},
      {"TavrinMsearch all",
       [](API& a) {
         using E = ferriskclient::fkapi::TavrinMsearch;
         return a.TavrinMsearch(kBody, E::WithIndex("logs"), ROWS_COMMON(E));
       },
       "POST", "/logs/_tavrin/_tavrin_msearch", {}, true, true},
      {"TavrinPostSecret", [](API& a) { return a.TavrinPostSecret(kBody); }, "POST", "/_tavrin/secret", {}, true},
      {"TavrinPostSecret all", [](API& a) { return a.TavrinPostSecret(kBody, ROWS_COMMON(ferriskclient::fkapi::TavrinPostSecret)); },
       "POST", "/_tavrin/secret", {}, true, true},
      {"TavrinSearch", [](API& a) { return a.TavrinSearch("logs"); }, "POST", "/logs/_tavrin/_tavrin_search"},
      {"TavrinSearch all",
       [](API& a) {
         using E = ferriskclient::fkapi::TavrinSearch;
         return a.TavrinSearch("logs", E::WithBody(kBody), E::WithAllowPartialSearchResults(false),
                               E::WithWaitForCheckpoints("3"), E::WithWaitForCheckpointsTimeout(2s),
                               ROWS_COMMON(E));
       },
       "POST", "/logs/_tavrin/_tavrin_search",
       {"allow_partial_search_results=false", "wait_for_checkpoints=3", "wait_for_checkpoints_timeout=2000ms"}, true,
       true},

      // ---- Connector secrets ----
      {"ConnectorSecretDelete", [](API& a) { return a.ConnectorSecretDelete("s1"); }, "DELETE",
       "/_connector/_secret/s1"},
      {"ConnectorSecretDelete all",
       [](API& a) { return a.ConnectorSecretDelete("s1", ROWS_COMMON(ferriskclient::fkapi::ConnectorSecretDelete)); }, "DELETE",
       "/_connector/_secret/s1", {}, false, true},
      {"ConnectorSecretGet", [](API& a) { return a.ConnectorSecretGet(""); }, "GET", "/_connector/_secret/"},
      {"ConnectorSecretGet all",
       [](API& a) { return a.ConnectorSecretGet("s1", ROWS_COMMON(ferriskclient::fkapi::ConnectorSecretGet)); }, "GET",
       "/_connector/_secret/s1", {}, false, true},
      {"ConnectorSecretPost", [](API& a) { return a.ConnectorSecretPost(kBody); }, "POST", "/_connector/_secret", {},
       true},
      {"ConnectorSecretPost no body", [](API& a) { return a.ConnectorSecretPost(std::nullopt); }, "POST",
       "/_connector/_secret"},
      {"ConnectorSecretPost all",
       [](API& a) { return a.ConnectorSecretPost(kBody, ROWS_COMMON(ferriskclient::fkapi::ConnectorSecretPost)); }, "POST",
       "/_connector/_secret", {}, true, true},
      {"ConnectorSecretPut", [](API& a) { return a.ConnectorSecretPut("s1", kBody); }, "PUT",
       "/_connector/_secret/s1", {}, true},
      {"ConnectorSecretPut all",
       [](API& a) { return a.ConnectorSecretPut("s1", kBody, ROWS_COMMON(ferriskclient::fkapi::ConnectorSecretPut)); }, "PUT",
       "/_connector/_secret/s1", {}, true, true},

      // ---- Connectors ----
      {"ConnectorPost", [](API& a) { return a.ConnectorPost(); }, "POST", "/_connector"},
      {"ConnectorPost all",
       [](API& a) {
         using E = ferriskclient::fkapi::ConnectorPost;
         return a.ConnectorPost(E::WithBody(kBody), ROWS_COMMON(E));
       },
       "POST", "/_connector", {}, true, true},
      {"ConnectorPut", [](API& a) { return a.ConnectorPut(); }, "PUT", "/_connector"},
      {"ConnectorPut all",
       [](API& a) {
         using E = ferriskclient::fkapi::ConnectorPut;
         return a.ConnectorPut(E::WithBody(kBody), E::WithConnectorID("abc"), ROWS_COMMON(E));
       },
       "PUT", "/_connector/abc", {}, true, true},
      {"ConnectorGet", [](API& a) { return a.ConnectorGet("c1"); }, "GET", "/_connector/c1"},
      {"ConnectorGet empty", [](API& a) { return a.ConnectorGet(""); }, "GET", "/_connector/"},
      {"ConnectorGet all", [](API& a) { return a.ConnectorGet("c1", ROWS_COMMON(ferriskclient::fkapi::ConnectorGet)); }, "GET",
       "/_connector/c1", {}, false, true},
      {"ConnectorList", [](API& a) { return a.ConnectorList(); }, "GET", "/_connector"},
      {"ConnectorList all",
       [](API& a) {
         using E = ferriskclient::fkapi::ConnectorList;
         return a.ConnectorList(E::WithConnectorName("a", "b"), E::WithFrom(0), E::WithIndexName("i"),
                                E::WithQuery("q x"), E::WithServiceType("s1", "s2"), E::WithSize(-1),
                                ROWS_COMMON(E));
       },
       "GET", "/_connector",
       {"connector_name=a%2Cb", "from=0", "index_name=i", "query=q+x", "service_type=s1%2Cs2", "size=-1"}, false,
       true},
      {"ConnectorList empty values",
       [](API& a) {
         using E = ferriskclient::fkapi::ConnectorList;
         return a.ConnectorList(E::WithConnectorName(std::vector<std::string>{}), E::WithQuery(""));
       },
       "GET", "/_connector"},
      {"ConnectorDelete", [](API& a) { return a.ConnectorDelete("c1"); }, "DELETE", "/_connector/c1"},
      {"ConnectorDelete all",
       [](API& a) {
         using E = ferriskclient::fkapi::ConnectorDelete;
         return a.ConnectorDelete("c1", E::WithDeleteSyncJobs(false), ROWS_COMMON(E));
       },
       "DELETE", "/_connector/c1", {"delete_sync_jobs=false"}, false, true},
      {"ConnectorCheckIn", [](API& a) { return a.ConnectorCheckIn("c1"); }, "PUT", "/_connector/c1/_check_in"},
      {"ConnectorCheckIn empty", [](API& a) { return a.ConnectorCheckIn(""); }, "PUT", "/_connector//_check_in"},
      {"ConnectorCheckIn all",
       [](API& a) { return a.ConnectorCheckIn("c1", ROWS_COMMON(ferriskclient::fkapi::ConnectorCheckIn)); }, "PUT",
       "/_connector/c1/_check_in", {}, false, true},
      CONNECTOR_UPDATE(ConnectorLastSync, "_last_sync"),
      CONNECTOR_UPDATE(ConnectorUpdateError, "_error"),
      CONNECTOR_UPDATE(ConnectorUpdateStatus, "_status"),

      // ---- Connector sync jobs ----
      {"ConnectorSyncJobCancel", [](API& a) { return a.ConnectorSyncJobCancel("j1"); }, "PUT",
       "/_connector/_sync_job/j1/_cancel"},
      {"ConnectorSyncJobCancel empty", [](API& a) { return a.ConnectorSyncJobCancel(""); }, "PUT",
       "/_connector/_sync_job//_cancel"},
      {"ConnectorSyncJobCancel all",
       [](API& a) { return a.ConnectorSyncJobCancel("j1", ROWS_COMMON(ferriskclient::fkapi::ConnectorSyncJobCancel)); }, "PUT",
       "/_connector/_sync_job/j1/_cancel", {}, false, true},
      {"ConnectorSyncJobCheckIn", [](API& a) { return a.ConnectorSyncJobCheckIn("j1"); }, "PUT",
       "/_connector/_sync_job/j1/_check_in"},
      {"ConnectorSyncJobCheckIn all",
       [](API& a) { return a.ConnectorSyncJobCheckIn("j1", ROWS_COMMON(ferriskclient::fkapi::ConnectorSyncJobCheckIn)); }, "PUT",
       "/_connector/_sync_job/j1/_check_in", {}, false, true},
      {"ConnectorSyncJobClaim", [](API& a) { return a.ConnectorSyncJobClaim(kBody, "j1"); }, "PUT",
       "/_connector/_sync_job/j1/_claim", {}, true},
      {"ConnectorSyncJobClaim all",
       [](API& a) { return a.ConnectorSyncJobClaim(kBody, "j1", ROWS_COMMON(ferriskclient::fkapi::ConnectorSyncJobClaim)); }, "PUT",
       "/_connector/_sync_job/j1/_claim", {}, true, true},
      {"ConnectorSyncJobDelete", [](API& a) { return a.ConnectorSyncJobDelete("j1"); }, "DELETE",
       "/_connector/_sync_job/j1"},
      {"ConnectorSyncJobDelete all",
       [](API& a) { return a.ConnectorSyncJobDelete("j1", ROWS_COMMON(ferriskclient::fkapi::ConnectorSyncJobDelete)); }, "DELETE",
       "/_connector/_sync_job/j1", {}, false, true},
      {"ConnectorSyncJobError", [](API& a) { return a.ConnectorSyncJobError(kBody, "j1"); }, "PUT",
       "/_connector/_sync_job/j1/_error", {}, true},
      {"ConnectorSyncJobError all",
       [](API& a) { return a.ConnectorSyncJobError(kBody, "j1", ROWS_COMMON(ferriskclient::fkapi::ConnectorSyncJobError)); }, "PUT",
       "/_connector/_sync_job/j1/_error", {}, true, true},
      {"ConnectorSyncJobGet", [](API& a) { return a.ConnectorSyncJobGet(""); }, "GET", "/_connector/_sync_job/"},
      {"ConnectorSyncJobGet all",
       [](API& a) { return a.ConnectorSyncJobGet("j1", ROWS_COMMON(ferriskclient::fkapi::ConnectorSyncJobGet)); }, "GET",
       "/_connector/_sync_job/j1", {}, false, true},
      {"ConnectorSyncJobList", [](API& a) { return a.ConnectorSyncJobList(); }, "GET", "/_connector/_sync_job"},
      {"ConnectorSyncJobList all",
       [](API& a) {
         using E = ferriskclient::fkapi::ConnectorSyncJobList;
         return a.ConnectorSyncJobList(E::WithConnectorID("c1"), E::WithFrom(0), E::WithJobType("a", "b"),
                                       E::WithSize(0), E::WithStatus("pending"), ROWS_COMMON(E));
       },
       "GET", "/_connector/_sync_job",
       {"connector_id=c1", "from=0", "job_type=a%2Cb", "size=0", "status=pending"}, false, true},
      {"ConnectorSyncJobList one empty job type",
       [](API& a) { return a.ConnectorSyncJobList(ferriskclient::fkapi::ConnectorSyncJobList::WithJobType("")); }, "GET",
       "/_connector/_sync_job", {"job_type="}},
      {"ConnectorSyncJobPost", [](API& a) { return a.ConnectorSyncJobPost(kBody); }, "POST", "/_connector/_sync_job",
       {}, true},
      {"ConnectorSyncJobPost all",
       [](API& a) { return a.ConnectorSyncJobPost(kBody, ROWS_COMMON(ferriskclient::fkapi::ConnectorSyncJobPost)); }, "POST",
       "/_connector/_sync_job", {}, true, true},
      {"ConnectorSyncJobUpdateStats", [](API& a) { return a.ConnectorSyncJobUpdateStats(kBody, "j1"); }, "PUT",
       "/_connector/_sync_job/j1/_stats", {}, true},
      {"ConnectorSyncJobUpdateStats all",
       [](API& a) {
         return a.ConnectorSyncJobUpdateStats(kBody, "j1", ROWS_COMMON(ferriskclient::fkapi::ConnectorSyncJobUpdateStats));
       },
       "PUT", "/_connector/_sync_job/j1/_stats", {}, true, true},

      // ---- Connector filtering and settings ----
      {"ConnectorUpdateActiveFiltering", [](API& a) { return a.ConnectorUpdateActiveFiltering("c1"); }, "PUT",
       "/_connector/c1/_filtering/_activate"},
      {"ConnectorUpdateActiveFiltering all",
       [](API& a) {
         return a.ConnectorUpdateActiveFiltering("", ROWS_COMMON(ferriskclient::fkapi::ConnectorUpdateActiveFiltering));
       },
       "PUT", "/_connector//_filtering/_activate", {}, false, true},
      CONNECTOR_UPDATE(ConnectorUpdateFiltering, "_filtering"),
      CONNECTOR_UPDATE(ConnectorUpdateFilteringValidation, "_filtering/_validation"),
      CONNECTOR_UPDATE(ConnectorUpdateAPIKeyDocumentID, "_api_key_id"),
      CONNECTOR_UPDATE(ConnectorUpdateConfiguration, "_configuration"),
      CONNECTOR_UPDATE(ConnectorUpdateFeatures, "_features"),
      CONNECTOR_UPDATE(ConnectorUpdateIndexName, "_index_name"),
      CONNECTOR_UPDATE(ConnectorUpdateName, "_name"),
      CONNECTOR_UPDATE(ConnectorUpdateNative, "_native"),
      CONNECTOR_UPDATE(ConnectorUpdatePipeline, "_pipeline"),
      CONNECTOR_UPDATE(ConnectorUpdateScheduling, "_scheduling"),
      CONNECTOR_UPDATE(ConnectorUpdateServiceDocumentType, "_service_type"),
  };
  // clang-format on
}

ROWS_SUITE(DocumentsHealth, DocumentsHealthCases());

TEST(DocumentsHealthRows, RecordedPathParts) {
  struct R {
    std::function<Result(API&)> call;
    std::vector<std::string> parts;
  };
  std::vector<R> cases = {
      {[](API& a) { return a.Create("b", "", kBody); }, {"index=b", "id="}},
      {[](API& a) { return a.Get("logs", "7"); }, {"index=logs", "id=7"}},
      {[](API& a) { return a.Explain("a/b", "7"); }, {"index=a/b", "id=7"}},
      {[](API& a) { return a.Count(); }, {}},
      {[](API& a) { return a.FieldCaps(ferriskclient::fkapi::FieldCaps::WithIndex("logs-a", "logs-b")); },
       {"index=logs-a,logs-b"}},
      {[](API& a) { return a.HealthReport(ferriskclient::fkapi::HealthReport::WithFeature("disk")); },
       {"feature=disk"}},
      {[](API& a) { return a.DanglingIndicesImportDanglingIndex(""); }, {"index_uuid="}},
      {[](API& a) { return a.TavrinMsearch(kBody); }, {}},
      {[](API& a) { return a.TavrinSearch("logs"); }, {"index=logs"}},
      {[](API& a) { return a.TavrinGetSecret("s"); }, {"id=s"}},
      {[](API& a) { return a.ConnectorSecretPut("s1", kBody); }, {"id=s1"}},
      {[](API& a) { return a.ConnectorPut(); }, {}},
      {[](API& a) { return a.ConnectorPut(ferriskclient::fkapi::ConnectorPut::WithConnectorID("abc")); },
       {"connector_id=abc"}},
      {[](API& a) { return a.ConnectorUpdateName(kBody, ""); }, {"connector_id="}},
      {[](API& a) { return a.ConnectorSyncJobCancel(""); }, {"connector_sync_job_id="}},
      {[](API& a) { return a.ConnectorSyncJobList(); }, {}},
  };
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(RecordedParts(cases[i].call), cases[i].parts) << "case " << i;
}

// A caller's content type wins over the default, whatever the letter case of its key.
TEST(DocumentsHealthRows, CallerContentTypeStays) {
  fkapi_test::RecordingTransport t;
  API api = ferriskclient::fkapi::New(t);
  ASSERT_TRUE(
      api.Create("i", "1", kBody, ferriskclient::fkapi::Create::WithHeader({{"content-type", "application/x-ndjson"}}))
          .ok());
  EXPECT_EQ(t.requests.at(0).header.Values("Content-Type"), std::vector<std::string>{"application/x-ndjson"});
}

TEST(DocumentsHealthRows, NamesTypesAndArguments) {
  CheckTypesAndArgs({
      {"ConnectorCheckIn", {"ConnectorCheckIn", {{"ConnectorID", S}}}},
      {"ConnectorDelete", {"ConnectorDelete", {{"ConnectorID", S}}}},
      {"ConnectorGet", {"ConnectorGet", {{"ConnectorID", S}}}},
      {"ConnectorLastSync", {"ConnectorLastSync", {{"Body", B}, {"ConnectorID", S}}}},
      {"ConnectorList", {"ConnectorList", {}}},
      {"ConnectorPost", {"ConnectorPost", {}}},
      {"ConnectorPut", {"ConnectorPut", {}}},
      {"ConnectorSecretDelete", {"ConnectorSecretDelete", {{"DocumentID", S}}}},
      {"ConnectorSecretGet", {"ConnectorSecretGet", {{"DocumentID", S}}}},
      {"ConnectorSecretPost", {"ConnectorSecretPost", {{"Body", B}}}},
      {"ConnectorSecretPut", {"ConnectorSecretPut", {{"DocumentID", S}, {"Body", B}}}},
      {"ConnectorSyncJobCancel", {"ConnectorSyncJobCancel", {{"ConnectorSyncJobID", S}}}},
      {"ConnectorSyncJobCheckIn", {"ConnectorSyncJobCheckIn", {{"ConnectorSyncJobID", S}}}},
      {"ConnectorSyncJobClaim", {"ConnectorSyncJobClaim", {{"Body", B}, {"ConnectorSyncJobID", S}}}},
      {"ConnectorSyncJobDelete", {"ConnectorSyncJobDelete", {{"ConnectorSyncJobID", S}}}},
      {"ConnectorSyncJobError", {"ConnectorSyncJobError", {{"Body", B}, {"ConnectorSyncJobID", S}}}},
      {"ConnectorSyncJobGet", {"ConnectorSyncJobGet", {{"ConnectorSyncJobID", S}}}},
      {"ConnectorSyncJobList", {"ConnectorSyncJobList", {}}},
      {"ConnectorSyncJobPost", {"ConnectorSyncJobPost", {{"Body", B}}}},
      {"ConnectorSyncJobUpdateStats", {"ConnectorSyncJobUpdateStats", {{"Body", B}, {"ConnectorSyncJobID", S}}}},
      {"ConnectorUpdateAPIKeyDocumentID", {"ConnectorUpdateAPIKeyDocumentID", {{"Body", B}, {"ConnectorID", S}}}},
      {"ConnectorUpdateActiveFiltering", {"ConnectorUpdateActiveFiltering", {{"ConnectorID", S}}}},
      {"ConnectorUpdateConfiguration", {"ConnectorUpdateConfiguration", {{"Body", B}, {"ConnectorID", S}}}},
      {"ConnectorUpdateError", {"ConnectorUpdateError", {{"Body", B}, {"ConnectorID", S}}}},
      {"ConnectorUpdateFeatures", {"ConnectorUpdateFeatures", {{"Body", B}, {"ConnectorID", S}}}},
      {"ConnectorUpdateFiltering", {"ConnectorUpdateFiltering", {{"Body", B}, {"ConnectorID", S}}}},
      {"ConnectorUpdateFilteringValidation", {"ConnectorUpdateFilteringValidation", {{"Body", B}, {"ConnectorID", S}}}},
      {"ConnectorUpdateIndexName", {"ConnectorUpdateIndexName", {{"Body", B}, {"ConnectorID", S}}}},
      {"ConnectorUpdateName", {"ConnectorUpdateName", {{"Body", B}, {"ConnectorID", S}}}},
      {"ConnectorUpdateNative", {"ConnectorUpdateNative", {{"Body", B}, {"ConnectorID", S}}}},
      {"ConnectorUpdatePipeline", {"ConnectorUpdatePipeline", {{"Body", B}, {"ConnectorID", S}}}},
      {"ConnectorUpdateScheduling", {"ConnectorUpdateScheduling", {{"Body", B}, {"ConnectorID", S}}}},
      {"ConnectorUpdateServiceDocumentType", {"ConnectorUpdateServiceDocumentType", {{"Body", B}, {"ConnectorID", S}}}},
      {"ConnectorUpdateStatus", {"ConnectorUpdateStatus", {{"Body", B}, {"ConnectorID", S}}}},
      {"Count", {"Count", {}}},
      {"Create", {"Create", {{"Index", S}, {"DocumentID", S}, {"Body", B}}}},
      {"DanglingIndicesDeleteDanglingIndex", {"DanglingIndicesDeleteDanglingIndex", {{"IndexUUID", S}}}},
      {"DanglingIndicesImportDanglingIndex", {"DanglingIndicesImportDanglingIndex", {{"IndexUUID", S}}}},
      {"DanglingIndicesListDanglingIndices", {"DanglingIndicesListDanglingIndices", {}}},
      {"Delete", {"Delete", {{"Index", S}, {"DocumentID", S}}}},
      {"Exists", {"Exists", {{"Index", S}, {"DocumentID", S}}}},
      {"ExistsSource", {"ExistsSource", {{"Index", S}, {"DocumentID", S}}}},
      {"Explain", {"Explain", {{"Index", S}, {"DocumentID", S}}}},
      {"FeaturesGetFeatures", {"FeaturesGetFeatures", {}}},
      {"FeaturesResetFeatures", {"FeaturesResetFeatures", {}}},
      {"FieldCaps", {"FieldCaps", {}}},
      {"TavrinDeleteSecret", {"TavrinDeleteSecret", {{"DocumentID", S}}}},
      {"TavrinGetSecret", {"TavrinGetSecret", {{"DocumentID", S}}}},
      {"TavrinGlobalCheckpoints", {"TavrinGlobalCheckpoints", {{"Index", S}}}},
      {"TavrinMsearch", {"TavrinMsearch", {{"Body", B}}}},
      {"TavrinPostSecret", {"TavrinPostSecret", {{"Body", B}}}},
      {"TavrinSearch", {"TavrinSearch", {{"Index", S}}}},
      {"Get", {"Get", {{"Index", S}, {"DocumentID", S}}}},
      {"GetSource", {"GetSource", {{"Index", S}, {"DocumentID", S}}}},
      {"HealthReport", {"HealthReport", {}}},
  });
}

// Names and files where the table field does not spell the endpoint.
TEST(DocumentsHealthRows, OperationNamesAndFiles) {
  std::map<std::string, std::pair<std::string, std::string>> want = {
      {"ConnectorUpdateAPIKeyDocumentID", {"connector.update_api_key_id", "api.connector.update_api_key_id"}},
      {"ConnectorUpdateServiceDocumentType", {"connector.update_service_type", "api.connector.update_service_type"}},
      {"DanglingIndicesListDanglingIndices",
       {"dangling_indices.list_dangling_indices", "api.dangling_indices.list_dangling_indices"}},
      {"TavrinSearch", {"tavrin.search", "api.tavrin.search"}},
      {"GetSource", {"get_source", "api.get_source"}},
  };
  size_t seen = 0;
  for (const auto& e : ferriskclient::fkapi::Endpoints()) {
    auto it = want.find(std::string(e.table_field));
    if (it == want.end()) continue;
    ++seen;
    EXPECT_EQ(e.name, it->second.first);
    EXPECT_EQ(e.file, it->second.second);
  }
  EXPECT_EQ(seen, want.size());
}

TEST(DocumentsHealthRows, RecordFieldOrder) {
  ferriskclient::fkapi::CreateRequest c{
      .Index = "i", .DocumentID = "1", .Body = "{}", .Pipeline = "p", .WaitForActiveShards = "1"};
  ferriskclient::fkapi::ExplainRequest e{
      .Index = "i", .DocumentID = "1", .Body = "{}", .Analyzer = "a", .Query = "q", .StoredFields = {"s"}};
  ferriskclient::fkapi::ConnectorPutRequest p{.Body = "{}", .ConnectorID = "c"};
  ferriskclient::fkapi::TavrinSearchRequest s{.Index = "i", .Body = "{}", .AllowPartialSearchResults = true};
  ferriskclient::fkapi::ConnectorSyncJobListRequest l{
      .ConnectorID = "c", .From = 0, .JobType = {"a"}, .Size = 1, .Status = "s"};
  EXPECT_EQ(c.Pipeline + e.Query + p.ConnectorID + s.Index + l.Status, "pqcis");
}

}  // namespace
