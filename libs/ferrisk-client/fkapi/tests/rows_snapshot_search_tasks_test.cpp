// Snapshot, search-variant, shutdown, synonym, task, update, ingest-simulation, async-search,
// autoscaling, cat-extension and cross-cluster replication endpoints.
#include "libs/ferrisk-client/fkapi/tests/rows.h"

namespace fkapi_rows {
namespace {

// Builds a table of endpoint calls, pairing a lambda that makes the call with the HTTP method,
// path and query string it must produce. Nothing is sent while the table is built, because the
// lambdas run only when a test hands them a client. A second table holds calls that must be
// refused with a given message, and a third lists the types, endpoint names and positional
// arguments expected of the same endpoints. The suite and the two tests at the end feed these
// tables to the shared checkers, so covering a new endpoint means adding rows rather than test
// code.
std::vector<Case> SnapshotSearchTasksCases() {
  // Expected query for rows where the shared options are the sole source of parameters. A row that
  // adds its own parameters has to spell out the whole string, because keys are merged in byte
  // order and the shared ones end up scattered among the others. After the query come two flags,
  // both left out when false: the first is true on rows that pass kBody, the second on rows that
  // use ROWS_COMMON(E).
  const std::string& Q = kCommonQuery;
  // clang-format off
  return {
      // ---- Snapshots ----
      // The body is the third argument, before the target name.
      {"Snapshot.Clone", [](API& a) { return a.Snapshot.Clone("r1", "s1", kBody, "t1"); }, "PUT",
       "/_snapshot/r1/s1/_clone/t1", "", true},
      {"Snapshot.Clone all",
       [](API& a) {
         using E = ferriskclient::fkapi::SnapshotClone;
         // The alias E names this endpoint's option struct and is local to the lambda, so the same
         // short name can be bound to a different struct in the next row. ROWS_COMMON(E) then
         // draws the shared options from that struct. The 500ms duration must come out as
         // master_timeout=500ms, placed between human and pretty.
         return a.Snapshot.Clone("r1", "s1", kBody, "t1", E::WithMasterTimeout(500ms), ROWS_COMMON(E));
       },
       "PUT", "/_snapshot/r1/s1/_clone/t1",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=500ms&pretty=true", true, true},
      {"Snapshot.Create", [](API& a) { return a.Snapshot.Create("r1", "s1"); }, "PUT", "/_snapshot/r1/s1", ""},
      {"Snapshot.Create empty repository", [](API& a) { return a.Snapshot.Create("", "s1"); }, "PUT",
       "/_snapshot//s1", ""},
      // Path values keep only unreserved characters.
      {"Snapshot.Create escaped", [](API& a) { return a.Snapshot.Create("a/b", "c:d@e"); }, "PUT",
       "/_snapshot/a%2Fb/c%3Ad%40e", ""},
      {"Snapshot.Create all",
       [](API& a) {
         using E = ferriskclient::fkapi::SnapshotCreate;
         // Body is an option here, whereas Clone takes it by position. An explicit false has to
         // appear as wait_for_completion=false, since leaving it out would be the same as never
         // setting it. One second is written in milliseconds, giving master_timeout=1000ms.
         return a.Snapshot.Create("r1", "s1", E::WithBody(kBody), E::WithMasterTimeout(1s),
                                  E::WithWaitForCompletion(false), ROWS_COMMON(E));
       },
       "PUT", "/_snapshot/r1/s1",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&wait_for_completion=false",
       true, true},
      {"Snapshot.Delete", [](API& a) { return a.Snapshot.Delete("r1", {"s1"}); }, "DELETE", "/_snapshot/r1/s1", ""},
      {"Snapshot.Delete one empty name", [](API& a) { return a.Snapshot.Delete("r1", {""}); }, "DELETE",
       "/_snapshot/r1/", ""},
      {"Snapshot.Delete all",
       [](API& a) {
         using E = ferriskclient::fkapi::SnapshotDelete;
         // Two names are joined in the path with a plain comma, s1,s2, while the comma inside the
         // filter_path value is escaped as a%2Cb. The preceding row shows that a list holding one
         // empty name still goes out, as /_snapshot/r1/ with a trailing slash. A list with no
         // names is a different case and belongs to the refusals table.
         return a.Snapshot.Delete("r1", {"s1", "s2"}, E::WithMasterTimeout(1s), E::WithWaitForCompletion(true),
                                  ROWS_COMMON(E));
       },
       "DELETE", "/_snapshot/r1/s1,s2",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&wait_for_completion=true",
       false, true},
      {"Snapshot.Get", [](API& a) { return a.Snapshot.Get("r1", {"s1", "s2"}); }, "GET", "/_snapshot/r1/s1,s2", ""},
      {"Snapshot.Get zero offset and size",
       [](API& a) {
         using E = ferriskclient::fkapi::SnapshotGet;
         // Zero is a real value and not a sign of being unset, so both parameters must be written.
         // An implementation that tested the numbers for being non-zero would send an empty query
         // and fail this row.
         return a.Snapshot.Get("r1", {"s1"}, E::WithOffset(0), E::WithSize(0));
       },
       "GET", "/_snapshot/r1/s1", "offset=0&size=0"},
      {"Snapshot.Get all",
       [](API& a) {
         using E = ferriskclient::fkapi::SnapshotGet;
         // Options are given in one order and expected in another: from_sort_value is set second
         // but lands after filter_path, and slm_policy_filter lands between size and sort. The
         // star in p* is escaped to p%2A in the query. Mixing true and false among the flags shows
         // that either value is written once it has been set.
         return a.Snapshot.Get("r1", {"s1"}, E::WithAfter("x"), E::WithFromSortValue("v"),
                               E::WithIgnoreUnavailable(true), E::WithIncludeRepository(false),
                               E::WithIndexDetails(true), E::WithIndexNames(false), E::WithMasterTimeout(1s),
                               E::WithOffset(5), E::WithOrder("desc"), E::WithSize(10), E::WithSlmPolicyFilter("p*"),
                               E::WithSort("name"), E::WithVerbose(false), ROWS_COMMON(E));
       },
       "GET", "/_snapshot/r1/s1",
       "after=x&error_trace=true&filter_path=a%2Cb&from_sort_value=v&human=true&ignore_unavailable=true&"
       "include_repository=false&index_details=true&index_names=false&master_timeout=1000ms&offset=5&order=desc&"
       "pretty=true&size=10&slm_policy_filter=p%2A&sort=name&verbose=false",
       false, true},
      {"Snapshot.Restore", [](API& a) { return a.Snapshot.Restore("r1", "s1"); }, "POST", "/_snapshot/r1/s1/_restore",
       ""},
      {"Snapshot.Restore all",
       [](API& a) {
         using E = ferriskclient::fkapi::SnapshotRestore;
         // The plain Restore row sends no body, so the body has to stay optional here. This row
         // adds it through WithBody, and the first trailing flag turns true to match. The _restore
         // suffix follows the snapshot name in both rows.
         return a.Snapshot.Restore("r1", "s1", E::WithBody(kBody), E::WithMasterTimeout(1s),
                                   E::WithWaitForCompletion(true), ROWS_COMMON(E));
       },
       "POST", "/_snapshot/r1/s1/_restore",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&wait_for_completion=true",
       true, true},
      {"Snapshot.Status", [](API& a) { return a.Snapshot.Status(); }, "GET", "/_snapshot/_status", ""},
      {"Snapshot.Status repository only",
       [](API& a) { return a.Snapshot.Status(ferriskclient::fkapi::SnapshotStatus::WithRepository("r1")); }, "GET",
       "/_snapshot/r1/_status", ""},
      {"Snapshot.Status names only",
       [](API& a) { return a.Snapshot.Status(ferriskclient::fkapi::SnapshotStatus::WithSnapshot("s1", "s2")); }, "GET",
       "/_snapshot/s1,s2/_status", ""},
      {"Snapshot.Status all",
       [](API& a) {
         using E = ferriskclient::fkapi::SnapshotStatus;
         // Repository and snapshot are both optional path parts, and the four Status rows cover
         // the combinations. With neither the path is /_snapshot/_status, with one it holds just
         // that part, and with both the repository comes first. A part that was not set leaves no
         // doubled slash behind, unlike a required part that is passed as empty.
         return a.Snapshot.Status(E::WithRepository("r1"), E::WithSnapshot("s1", "s2"),
                                  E::WithIgnoreUnavailable(false), E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "GET", "/_snapshot/r1/s1,s2/_status",
       "error_trace=true&filter_path=a%2Cb&human=true&ignore_unavailable=false&master_timeout=1000ms&pretty=true",
       false, true},

      // ---- Search variants ----
      {"SearchShards", [](API& a) { return a.SearchShards(); }, "POST", "/_search_shards", ""},
      {"SearchShards all",
       [](API& a) {
         using E = ferriskclient::fkapi::SearchShards;
         // The index list is an option, yet it goes at the front of the path and not into the
         // query: a and b give /a,b/_search_shards. Without it the path starts directly at
         // /_search_shards. The underscore in _local is an unreserved character, so that value
         // stays as it is.
         return a.SearchShards(E::WithIndex("a", "b"), E::WithAllowNoIndices(true), E::WithExpandWildcards("open"),
                               E::WithIgnoreUnavailable(false), E::WithLocal(true), E::WithMasterTimeout(500ms),
                               E::WithPreference("_local"), E::WithRouting("r1"), ROWS_COMMON(E));
       },
       "POST", "/a,b/_search_shards",
       "allow_no_indices=true&error_trace=true&expand_wildcards=open&filter_path=a%2Cb&human=true&"
       "ignore_unavailable=false&local=true&master_timeout=500ms&preference=_local&pretty=true&routing=r1",
       false, true},
      {"SearchTemplate", [](API& a) { return a.SearchTemplate(kBody); }, "POST", "/_search/template", "", true},
      {"SearchTemplate no body", [](API& a) { return a.SearchTemplate(std::nullopt); }, "POST", "/_search/template",
       ""},
      {"SearchTemplate all",
       [](API& a) {
         using E = ferriskclient::fkapi::SearchTemplate;
         // The two routing values become one parameter with an escaped comma, routing=r1%2Cr2, and
         // not a repeated key. One minute of scroll is written as 60000ms. The body is a required
         // argument that may still be std::nullopt, as the row before this shows, and then the
         // body flag stays false.
         return a.SearchTemplate(kBody, E::WithIndex("a"), E::WithAllowNoIndices(false),
                                 E::WithCcsMinimizeRoundtrips(true), E::WithExpandWildcards("all"), E::WithExplain(true),
                                 E::WithIgnoreThrottled(false), E::WithIgnoreUnavailable(true), E::WithPreference("p"),
                                 E::WithProfile(false), E::WithRestTotalHitsAsInt(true), E::WithRouting("r1", "r2"),
                                 E::WithScroll(1min), E::WithSearchType("dfs_query_then_fetch"),
                                 E::WithTypedKeys(true), ROWS_COMMON(E));
       },
       "POST", "/a/_search/template",
       "allow_no_indices=false&ccs_minimize_roundtrips=true&error_trace=true&expand_wildcards=all&explain=true&"
       "filter_path=a%2Cb&human=true&ignore_throttled=false&ignore_unavailable=true&preference=p&pretty=true&"
       "profile=false&rest_total_hits_as_int=true&routing=r1%2Cr2&scroll=60000ms&"
       "search_type=dfs_query_then_fetch&typed_keys=true",
       true, true},
      {"TermsEnum", [](API& a) { return a.TermsEnum({"a"}); }, "POST", "/a/_terms_enum", ""},
      {"TermsEnum all",
       [](API& a) {
         using E = ferriskclient::fkapi::TermsEnum;
         // The index list is positional and must hold at least one entry, while the body is an
         // option. No option of this row adds a query parameter of its own, so the shared query is
         // the full expectation even though a body is sent.
         return a.TermsEnum({"a", "b"}, E::WithBody(kBody), ROWS_COMMON(E));
       },
       "POST", "/a,b/_terms_enum", Q, true, true},
      {"Termvectors", [](API& a) { return a.Termvectors("i"); }, "POST", "/i/_termvectors", ""},
      // The index part is written even when empty.
      {"Termvectors empty index", [](API& a) { return a.Termvectors(""); }, "POST", "//_termvectors", ""},
      {"Termvectors zero version",
       [](API& a) { return a.Termvectors("i", ferriskclient::fkapi::Termvectors::WithVersion(0)); }, "POST", "/i/_termvectors",
       "version=0"},
      {"Termvectors all",
       [](API& a) {
         using E = ferriskclient::fkapi::Termvectors;
         // The document id becomes the last path segment, /i/_termvectors/7, and must not show up
         // in the query. Without it the path ends at _termvectors. The keys are compared byte by
         // byte, so field_statistics comes before fields because an underscore sorts lower than
         // the letter s. The version is written as a plain number, and the earlier row proves that
         // version 0 is written too.
         return a.Termvectors("i", E::WithBody(kBody), E::WithDocumentID("7"), E::WithFields("f1", "f2"),
                              E::WithFieldStatistics(true), E::WithOffsets(false), E::WithPayloads(true),
                              E::WithPositions(false), E::WithPreference("p"), E::WithRealtime(true),
                              E::WithRouting("r"), E::WithTermStatistics(false), E::WithVersion(3),
                              E::WithVersionType("external"), ROWS_COMMON(E));
       },
       "POST", "/i/_termvectors/7",
       "error_trace=true&field_statistics=true&fields=f1%2Cf2&filter_path=a%2Cb&human=true&offsets=false&"
       "payloads=true&positions=false&preference=p&pretty=true&realtime=true&routing=r&term_statistics=false&"
       "version=3&version_type=external",
       true, true},

      // ---- Node shutdown ----
      {"ShutdownDeleteNode", [](API& a) { return a.ShutdownDeleteNode("node-a"); }, "DELETE",
       "/_nodes/node-a/shutdown", ""},
      {"ShutdownDeleteNode empty", [](API& a) { return a.ShutdownDeleteNode(""); }, "DELETE", "/_nodes//shutdown",
       ""},
      {"ShutdownDeleteNode all",
       [](API& a) {
         using E = ferriskclient::fkapi::ShutdownDeleteNode;
         // The node id is a required part, so its slot is kept even when it is empty: the row
         // above expects /_nodes//shutdown. The shared options are the only ones passed, and a
         // DELETE without a body leaves the first flag false.
         return a.ShutdownDeleteNode("node-a", ROWS_COMMON(E));
       },
       "DELETE", "/_nodes/node-a/shutdown", Q, false, true},
      {"ShutdownGetNode", [](API& a) { return a.ShutdownGetNode(); }, "GET", "/_nodes/shutdown", ""},
      {"ShutdownGetNode all",
       [](API& a) {
         using E = ferriskclient::fkapi::ShutdownGetNode;
         // Here the node id is optional. When it is not set the segment vanishes and the path is
         // /_nodes/shutdown, where the delete call with an empty id would keep the doubled slash.
         // When set, the id goes between _nodes and shutdown.
         return a.ShutdownGetNode(E::WithNodeID("node-a"), E::WithMasterTimeout(500ms), ROWS_COMMON(E));
       },
       "GET", "/_nodes/node-a/shutdown",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=500ms&pretty=true", false, true},
      // The body comes before the node id.
      {"ShutdownPutNode", [](API& a) { return a.ShutdownPutNode(kBody, "node-a"); }, "PUT", "/_nodes/node-a/shutdown",
       "", true},
      {"ShutdownPutNode empty no body", [](API& a) { return a.ShutdownPutNode(std::nullopt, ""); }, "PUT",
       "/_nodes//shutdown", ""},
      {"ShutdownPutNode all",
       [](API& a) {
         using E = ferriskclient::fkapi::ShutdownPutNode;
         // Body and node id are both positional, with the body first, so the order of the
         // arguments differs from the order in the path. The row before passes std::nullopt and an
         // empty id together, which must still send a PUT to /_nodes//shutdown without a body.
         return a.ShutdownPutNode(kBody, "node-a", ROWS_COMMON(E));
       },
       "PUT", "/_nodes/node-a/shutdown", Q, true, true},

      // ---- Synonym sets ----
      {"SynonymsDeleteSynonym", [](API& a) { return a.SynonymsDeleteSynonym("set1"); }, "DELETE", "/_synonyms/set1",
       ""},
      {"SynonymsDeleteSynonym all",
       [](API& a) {
         using E = ferriskclient::fkapi::SynonymsDeleteSynonym;
         // The set name alone identifies the target. Rules inside a set are deleted through a
         // separate endpoint that adds a second path segment.
         return a.SynonymsDeleteSynonym("set1", ROWS_COMMON(E));
       },
       "DELETE", "/_synonyms/set1", Q, false, true},
      // Rule first in the call, set first in the path.
      {"SynonymsDeleteSynonymRule", [](API& a) { return a.SynonymsDeleteSynonymRule("A", "B"); }, "DELETE",
       "/_synonyms/B/A", ""},
      {"SynonymsDeleteSynonymRule all",
       [](API& a) {
         using E = ferriskclient::fkapi::SynonymsDeleteSynonymRule;
         // Different values for the two arguments are essential, since passing the same string
         // twice would hide a swap. A is the rule and B the set, and the expected path
         // /_synonyms/B/A fails if the implementation writes them in call order.
         return a.SynonymsDeleteSynonymRule("A", "B", ROWS_COMMON(E));
       },
       "DELETE", "/_synonyms/B/A", Q, false, true},
      {"SynonymsGetSynonym", [](API& a) { return a.SynonymsGetSynonym(""); }, "GET", "/_synonyms/", ""},
      {"SynonymsGetSynonym all",
       [](API& a) {
         using E = ferriskclient::fkapi::SynonymsGetSynonym;
         // The set name is required, so the plain row with an empty name expects /_synonyms/ with
         // its trailing slash. That keeps it distinct from the call that lists the sets, which
         // uses /_synonyms. The values 10 and 20 differ, so exchanging from and size would be
         // noticed.
         return a.SynonymsGetSynonym("set1", E::WithFrom(10), E::WithSize(20), ROWS_COMMON(E));
       },
       "GET", "/_synonyms/set1", "error_trace=true&filter_path=a%2Cb&from=10&human=true&pretty=true&size=20", false,
       true},
      {"SynonymsGetSynonymRule", [](API& a) { return a.SynonymsGetSynonymRule("", ""); }, "GET", "/_synonyms//", ""},
      {"SynonymsGetSynonymRule all",
       [](API& a) {
         using E = ferriskclient::fkapi::SynonymsGetSynonymRule;
         // This is the row that checks the order of the path parts for this call. The plain row
         // passes two empty strings and expects /_synonyms//, which would look the same with rule
         // and set exchanged.
         return a.SynonymsGetSynonymRule("A", "B", ROWS_COMMON(E));
       },
       "GET", "/_synonyms/B/A", Q, false, true},
      {"SynonymsGetSynonymsSets", [](API& a) { return a.SynonymsGetSynonymsSets(); }, "GET", "/_synonyms", ""},
      {"SynonymsGetSynonymsSets later size wins",
       [](API& a) {
         using E = ferriskclient::fkapi::SynonymsGetSynonymsSets;
         // Setting the same option twice must overwrite the earlier value and not add a second
         // key: sizes 1 and 2 leave size=2 alone in the query. This fixes that options are applied
         // from left to right. The zero passed to WithFrom is written as from=0.
         return a.SynonymsGetSynonymsSets(E::WithFrom(0), E::WithSize(1), E::WithSize(2));
       },
       "GET", "/_synonyms", "from=0&size=2"},
      {"SynonymsGetSynonymsSets all",
       [](API& a) {
         using E = ferriskclient::fkapi::SynonymsGetSynonymsSets;
         // There is no path argument here, so from and size page through the sets themselves. Both
         // are merged with the shared keys, from after filter_path and size at the end.
         return a.SynonymsGetSynonymsSets(E::WithFrom(1), E::WithSize(5), ROWS_COMMON(E));
       },
       "GET", "/_synonyms", "error_trace=true&filter_path=a%2Cb&from=1&human=true&pretty=true&size=5", false, true},
      {"SynonymsPutSynonym", [](API& a) { return a.SynonymsPutSynonym("set1", kBody); }, "PUT", "/_synonyms/set1", "",
       true},
      {"SynonymsPutSynonym no body", [](API& a) { return a.SynonymsPutSynonym("set1", std::nullopt); }, "PUT",
       "/_synonyms/set1", ""},
      {"SynonymsPutSynonym all",
       [](API& a) {
         using E = ferriskclient::fkapi::SynonymsPutSynonym;
         // The set name comes first and the body second, the reverse of the call for a single rule
         // below. The body position accepts std::nullopt, in which case the PUT goes out with the
         // same path and the body flag stays false.
         return a.SynonymsPutSynonym("set1", kBody, ROWS_COMMON(E));
       },
       "PUT", "/_synonyms/set1", Q, true, true},
      {"SynonymsPutSynonymRule", [](API& a) { return a.SynonymsPutSynonymRule(kBody, "A", "B"); }, "PUT",
       "/_synonyms/B/A", "", true},
      {"SynonymsPutSynonymRule all",
       [](API& a) {
         using E = ferriskclient::fkapi::SynonymsPutSynonymRule;
         // Three positional arguments in the order body, rule, set, while the path holds set and
         // then rule. Both strings have the same type, so the compiler cannot catch an exchange,
         // and the expected /_synonyms/B/A has to do it.
         return a.SynonymsPutSynonymRule(kBody, "A", "B", ROWS_COMMON(E));
       },
       "PUT", "/_synonyms/B/A", Q, true, true},

      // ---- Tasks ----
      {"Tasks.Cancel", [](API& a) { return a.Tasks.Cancel(); }, "POST", "/_tasks/_cancel", ""},
      {"Tasks.Cancel empty id", [](API& a) { return a.Tasks.Cancel(ferriskclient::fkapi::TasksCancel::WithTaskID("")); }, "POST",
       "/_tasks/_cancel", ""},
      {"Tasks.Cancel all",
       [](API& a) {
         using E = ferriskclient::fkapi::TasksCancel;
         // The task id goes into the path with its colon escaped, so n1:7 becomes n1%3A7, and the
         // parent id n1:1 gets the same escaping in the query. Two action patterns turn into
         // a%2A%2Cb%2A, the stars and the joining comma being escaped alike. As an optional part,
         // an id set to the empty string counts as unset, and the row before expects plain
         // /_tasks/_cancel.
         return a.Tasks.Cancel(E::WithTaskID("n1:7"), E::WithActions("a*", "b*"), E::WithNodes("n1", "n2"),
                               E::WithParentTaskID("n1:1"), E::WithWaitForCompletion(false), ROWS_COMMON(E));
       },
       "POST", "/_tasks/n1%3A7/_cancel",
       "actions=a%2A%2Cb%2A&error_trace=true&filter_path=a%2Cb&human=true&nodes=n1%2Cn2&parent_task_id=n1%3A1&"
       "pretty=true&wait_for_completion=false",
       false, true},
      {"Tasks.Get", [](API& a) { return a.Tasks.Get("n1:7"); }, "GET", "/_tasks/n1%3A7", ""},
      {"Tasks.Get empty", [](API& a) { return a.Tasks.Get(""); }, "GET", "/_tasks/", ""},
      {"Tasks.Get all",
       [](API& a) {
         using E = ferriskclient::fkapi::TasksGet;
         // The id is required for this call, so an empty one keeps its slash and gives /_tasks/,
         // which differs from the /_tasks used for listing. Cancel drops an empty id instead. Half
         // a second is written as timeout=500ms.
         return a.Tasks.Get("t1", E::WithTimeout(500ms), E::WithWaitForCompletion(true), ROWS_COMMON(E));
       },
       "GET", "/_tasks/t1",
       "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&timeout=500ms&wait_for_completion=true", false,
       true},
      {"Tasks.List", [](API& a) { return a.Tasks.List(); }, "GET", "/_tasks", ""},
      {"Tasks.List empty parent", [](API& a) { return a.Tasks.List(ferriskclient::fkapi::TasksList::WithParentTaskID("")); }, "GET",
       "/_tasks", ""},
      {"Tasks.List all",
       [](API& a) {
         using E = ferriskclient::fkapi::TasksList;
         // Everything here goes into the query, and the path stays /_tasks whatever is set. The
         // parent id is a string option, and the preceding row shows that setting it to the empty
         // string writes no parent_task_id at all. Node names are joined into one value,
         // nodes=n1%2Cn2.
         return a.Tasks.List(E::WithActions("a"), E::WithDetailed(true), E::WithGroupBy("parents"),
                             E::WithNodes("n1", "n2"), E::WithParentTaskID("p"), E::WithTimeout(1s),
                             E::WithWaitForCompletion(false), ROWS_COMMON(E));
       },
       "GET", "/_tasks",
       "actions=a&detailed=true&error_trace=true&filter_path=a%2Cb&group_by=parents&human=true&nodes=n1%2Cn2&"
       "parent_task_id=p&pretty=true&timeout=1000ms&wait_for_completion=false",
       false, true},

      // ---- Document updates ----
      {"Update", [](API& a) { return a.Update("docs", "7", kBody); }, "POST", "/docs/_update/7", "", true},
      {"Update empty parts no body", [](API& a) { return a.Update("", "", std::nullopt); }, "POST", "//_update/", ""},
      {"Update all",
       [](API& a) {
         using E = ferriskclient::fkapi::Update;
         // The sequence number 0 must be written as if_seq_no=0, because a test for non-zero would
         // lose it while the primary term 1 next to it would survive. The three _source keys come
         // first, since an underscore sorts below the lowercase letters. Refresh is text in this
         // call, wait_for, while UpdateByQuery takes a bool for it. The document id follows
         // _update in the path, so two empty parts give //_update/.
         return a.Update("docs", "7", kBody, E::WithIfPrimaryTerm(1), E::WithIfSeqNo(0), E::WithLang("lullscript"),
                         E::WithRefresh("wait_for"), E::WithRequireAlias(true), E::WithRetryOnConflict(3),
                         E::WithRouting("r"), E::WithSource("true"), E::WithSourceExcludes("x"),
                         E::WithSourceIncludes("y", "z"), E::WithTimeout(1s), E::WithWaitForActiveShards("all"),
                         ROWS_COMMON(E));
       },
       "POST", "/docs/_update/7",
       "_source=true&_source_excludes=x&_source_includes=y%2Cz&error_trace=true&filter_path=a%2Cb&human=true&"
       "if_primary_term=1&if_seq_no=0&lang=lullscript&pretty=true&refresh=wait_for&require_alias=true&"
       "retry_on_conflict=3&routing=r&timeout=1000ms&wait_for_active_shards=all",
       true, true},
      {"UpdateByQuery", [](API& a) { return a.UpdateByQuery({"a", "b"}); }, "POST", "/a,b/_update_by_query", ""},
      {"UpdateByQuery one empty name", [](API& a) { return a.UpdateByQuery({""}); }, "POST", "//_update_by_query",
       ""},
      {"UpdateByQuery zero values and empty lists",
       [](API& a) {
         using E = ferriskclient::fkapi::UpdateByQuery;
         // Shows which empty-looking values are written and which are dropped. The numbers 0 and
         // the flag false were set on purpose, so from=0, slices=0 and refresh=false appear. A
         // zero scroll duration and a sort list without entries count as unset and leave no key.
         // Treating these groups alike would break this row in one direction or the other.
         return a.UpdateByQuery({"a"}, E::WithFrom(0), E::WithSlices(0), E::WithScroll(0s), E::WithSort(),
                                E::WithRefresh(false));
       },
       "POST", "/a/_update_by_query", "from=0&refresh=false&slices=0"},
      {"UpdateByQuery all",
       [](API& a) {
         using E = ferriskclient::fkapi::UpdateByQuery;
         // WithQuery writes the key q, which therefore sorts between pretty and refresh, and x:1
         // is escaped to x%3A1. WithSlices takes text such as auto here and a number in the row
         // before, so both forms must keep compiling. The three durations of one minute, two
         // seconds and three seconds become 60000ms, 2000ms and 3000ms under three separate keys,
         // which would expose a value stored in the wrong field.
         return a.UpdateByQuery(
             {"a"}, E::WithBody(kBody), E::WithAllowNoIndices(true), E::WithAnalyzer("std"),
             E::WithAnalyzeWildcard(false), E::WithConflicts("proceed"), E::WithDefaultOperator("AND"),
             E::WithDf("f"), E::WithExpandWildcards("open"), E::WithFrom(1), E::WithIgnoreUnavailable(true),
             E::WithLenient(false), E::WithMaxDocs(100), E::WithPipeline("p"), E::WithPreference("pref"),
             E::WithQuery("x:1"), E::WithRefresh(true), E::WithRequestCache(false), E::WithRequestsPerSecond(50),
             E::WithRouting("r1", "r2"), E::WithScroll(1min), E::WithScrollSize(500), E::WithSearchTimeout(2s),
             E::WithSearchType("query_then_fetch"), E::WithSlices("auto"), E::WithSort("f:asc"),
             E::WithStats("s"), E::WithTerminateAfter(9), E::WithTimeout(3s), E::WithVersion(true),
             E::WithVersionType(true), E::WithWaitForActiveShards("1"), E::WithWaitForCompletion(false),
             ROWS_COMMON(E));
       },
       "POST", "/a/_update_by_query",
       "allow_no_indices=true&analyze_wildcard=false&analyzer=std&conflicts=proceed&default_operator=AND&df=f&"
       "error_trace=true&expand_wildcards=open&filter_path=a%2Cb&from=1&human=true&ignore_unavailable=true&"
       "lenient=false&max_docs=100&pipeline=p&preference=pref&pretty=true&q=x%3A1&refresh=true&"
       "request_cache=false&requests_per_second=50&routing=r1%2Cr2&scroll=60000ms&scroll_size=500&"
       "search_timeout=2000ms&search_type=query_then_fetch&slices=auto&sort=f%3Aasc&stats=s&terminate_after=9&"
       "timeout=3000ms&version=true&version_type=true&wait_for_active_shards=1&wait_for_completion=false",
       true, true},
      {"UpdateByQueryRethrottle", [](API& a) { return a.UpdateByQueryRethrottle("t1", std::nullopt); }, "POST",
       "/_update_by_query/t1/_rethrottle", ""},
      {"UpdateByQueryRethrottle positional", [](API& a) { return a.UpdateByQueryRethrottle("t1", 5); }, "POST",
       "/_update_by_query/t1/_rethrottle", "requests_per_second=5"},
      // The option overrides the positional value.
      {"UpdateByQueryRethrottle all",
       [](API& a) {
         using E = ferriskclient::fkapi::UpdateByQueryRethrottle;
         // The rate can come from the second argument or from the option, and the options are
         // applied later: 5 by position followed by 8 leaves requests_per_second=8. Passing
         // std::nullopt by position writes no key, which differs from passing a number. The task
         // id sits in the middle of the path, ahead of _rethrottle.
         return a.UpdateByQueryRethrottle("t1", 5, E::WithRequestsPerSecond(8), ROWS_COMMON(E));
       },
       "POST", "/_update_by_query/t1/_rethrottle",
       "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&requests_per_second=8", false, true},

      // ---- Ingest simulation ----
      {"SimulateIngest", [](API& a) { return a.SimulateIngest(kBody); }, "POST", "/_ingest/_simulate", "", true},
      {"SimulateIngest empty index and pipeline",
       [](API& a) {
         using E = ferriskclient::fkapi::SimulateIngest;
         // Index and pipeline are optional text, so empty strings behave as if neither option had
         // been given. The index leaves no gap in /_ingest/_simulate and the pipeline writes no
         // key. With std::nullopt for the body as well, the request carries nothing beyond its
         // method and path.
         return a.SimulateIngest(std::nullopt, E::WithIndex(""), E::WithPipeline(""));
       },
       "POST", "/_ingest/_simulate", ""},
      {"SimulateIngest all",
       [](API& a) {
         using E = ferriskclient::fkapi::SimulateIngest;
         // The two options end up in different places: the index becomes a path segment before
         // _simulate, the pipeline becomes a query parameter. It lands between human and pretty.
         return a.SimulateIngest(kBody, E::WithIndex("i1"), E::WithPipeline("p1"), ROWS_COMMON(E));
       },
       "POST", "/_ingest/i1/_simulate", "error_trace=true&filter_path=a%2Cb&human=true&pipeline=p1&pretty=true",
       true, true},

      // ---- Async search ----
      {"AsyncSearch.Delete", [](API& a) { return a.AsyncSearch.Delete("id1"); }, "DELETE", "/_async_search/id1", ""},
      {"AsyncSearch.Delete empty", [](API& a) { return a.AsyncSearch.Delete(""); }, "DELETE", "/_async_search/", ""},
      {"AsyncSearch.Delete all",
       [](API& a) {
         using E = ferriskclient::fkapi::AsyncSearchDelete;
         // The id is a required last segment. An empty one is accepted and leaves /_async_search/
         // with its trailing slash, as the row before this expects.
         return a.AsyncSearch.Delete("id1", ROWS_COMMON(E));
       },
       "DELETE", "/_async_search/id1", Q, false, true},
      {"AsyncSearch.Get", [](API& a) { return a.AsyncSearch.Get("id1"); }, "GET", "/_async_search/id1", ""},
      {"AsyncSearch.Get all",
       [](API& a) {
         using E = ferriskclient::fkapi::AsyncSearchGet;
         // Five minutes are 5 * 60 * 1000 milliseconds, so the query must hold
         // keep_alive=300000ms. The duration for waiting has its own key and comes after
         // typed_keys. The flag typed_keys is set to false and is still written.
         return a.AsyncSearch.Get("id1", E::WithKeepAlive(5min), E::WithTypedKeys(false),
                                  E::WithWaitForCompletionTimeout(2s), ROWS_COMMON(E));
       },
       "GET", "/_async_search/id1",
       "error_trace=true&filter_path=a%2Cb&human=true&keep_alive=300000ms&pretty=true&typed_keys=false&"
       "wait_for_completion_timeout=2000ms",
       false, true},
      {"AsyncSearch.Status", [](API& a) { return a.AsyncSearch.Status("id1"); }, "GET", "/_async_search/status/id1",
       ""},
      {"AsyncSearch.Status all",
       [](API& a) {
         using E = ferriskclient::fkapi::AsyncSearchStatus;
         // The word status comes before the id, giving /_async_search/status/id1. That differs
         // from most suffixes in this table, which follow the name they act on, so it is an easy
         // place to get the path wrong.
         return a.AsyncSearch.Status("id1", E::WithKeepAlive(1s), ROWS_COMMON(E));
       },
       "GET", "/_async_search/status/id1",
       "error_trace=true&filter_path=a%2Cb&human=true&keep_alive=1000ms&pretty=true", false, true},
      {"AsyncSearch.Submit", [](API& a) { return a.AsyncSearch.Submit(); }, "POST", "/_async_search", ""},
      {"AsyncSearch.Submit track total hits number",
       [](API& a) { return a.AsyncSearch.Submit(ferriskclient::fkapi::AsyncSearchSubmit::WithTrackTotalHits(100)); }, "POST",
       "/_async_search", "track_total_hits=100"},
      {"AsyncSearch.Submit all",
       [](API& a) {
         using E = ferriskclient::fkapi::AsyncSearchSubmit;
         // The index list is optional and goes in front, giving /a,b/_async_search.
         // WithTrackTotalHits accepts a bool here and the number 100 in the row before, and both
         // are written under the same key. WithSource takes text, so false is passed as a string,
         // whereas the options holding flags take a bool. WithFrom(0) must be written. With this
         // many options, the single expected string also catches an option that writes to a
         // neighbour's key.
         return a.AsyncSearch.Submit(
             E::WithBody(kBody), E::WithIndex("a", "b"), E::WithAllowNoIndices(true),
             E::WithAllowPartialSearchResults(false), E::WithAnalyzer("std"), E::WithAnalyzeWildcard(true),
             E::WithBatchedReduceSize(5), E::WithCcsMinimizeRoundtrips(false), E::WithDefaultOperator("OR"),
             E::WithDf("f"), E::WithDocvalueFields("d1", "d2"), E::WithExpandWildcards("all"), E::WithExplain(true),
             E::WithFrom(0), E::WithIgnoreThrottled(true), E::WithIgnoreUnavailable(false),
             E::WithKeepOnCompletion(true), E::WithLenient(true), E::WithMaxConcurrentShardRequests(3),
             E::WithPreference("p"), E::WithQuery("q1"), E::WithRequestCache(true), E::WithRestTotalHitsAsInt(false),
             E::WithRouting("r"), E::WithSearchType("st"), E::WithSeqNoPrimaryTerm(true), E::WithSize(10),
             E::WithSort("s1"), E::WithSource("false"), E::WithSourceExcludes("x"), E::WithSourceIncludes("y"),
             E::WithStats("g"), E::WithStoredFields("sf"), E::WithSuggestField("sg"), E::WithSuggestMode("always"),
             E::WithSuggestSize(2), E::WithSuggestText("t"), E::WithTerminateAfter(7), E::WithTimeout(1s),
             E::WithTrackScores(false), E::WithTrackTotalHits(true), E::WithTypedKeys(true), E::WithVersion(false),
             E::WithWaitForCompletionTimeout(500ms), ROWS_COMMON(E));
       },
       "POST", "/a,b/_async_search",
       "_source=false&_source_excludes=x&_source_includes=y&allow_no_indices=true&"
       "allow_partial_search_results=false&analyze_wildcard=true&analyzer=std&batched_reduce_size=5&"
       "ccs_minimize_roundtrips=false&default_operator=OR&df=f&docvalue_fields=d1%2Cd2&error_trace=true&"
       "expand_wildcards=all&explain=true&filter_path=a%2Cb&from=0&human=true&ignore_throttled=true&"
       "ignore_unavailable=false&keep_on_completion=true&lenient=true&max_concurrent_shard_requests=3&"
       "preference=p&pretty=true&q=q1&request_cache=true&rest_total_hits_as_int=false&routing=r&search_type=st&"
       "seq_no_primary_term=true&size=10&sort=s1&stats=g&stored_fields=sf&suggest_field=sg&suggest_mode=always&"
       "suggest_size=2&suggest_text=t&terminate_after=7&timeout=1000ms&track_scores=false&track_total_hits=true&"
       "typed_keys=true&version=false&wait_for_completion_timeout=500ms",
       true, true},

      // ---- Autoscaling ----
      {"AutoscalingDeleteAutoscalingPolicy", [](API& a) { return a.AutoscalingDeleteAutoscalingPolicy("p1"); },
       "DELETE", "/_autoscaling/policy/p1", ""},
      {"AutoscalingDeleteAutoscalingPolicy all",
       [](API& a) {
         using E = ferriskclient::fkapi::AutoscalingDeleteAutoscalingPolicy;
         // A timeout of minus one nanosecond cannot be expressed in whole milliseconds, so it must
         // be written as -1nanos and not rounded to 0ms. The option therefore has to keep
         // nanosecond resolution, as a parameter holding integral milliseconds would not even
         // accept the literal. The second beside it still comes out as 1000ms, so both forms are
         // checked in one query.
         return a.AutoscalingDeleteAutoscalingPolicy("p1", E::WithMasterTimeout(1s), E::WithTimeout(-1ns),
                                                     ROWS_COMMON(E));
       },
       "DELETE", "/_autoscaling/policy/p1",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&timeout=-1nanos", false,
       true},
      {"AutoscalingGetAutoscalingCapacity", [](API& a) { return a.AutoscalingGetAutoscalingCapacity(); }, "GET",
       "/_autoscaling/capacity", ""},
      {"AutoscalingGetAutoscalingCapacity all",
       [](API& a) {
         using E = ferriskclient::fkapi::AutoscalingGetAutoscalingCapacity;
         // Capacity has no name to give, so the path is fixed. The master timeout is the one
         // parameter added to the shared keys.
         return a.AutoscalingGetAutoscalingCapacity(E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "GET", "/_autoscaling/capacity",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true", false, true},
      {"AutoscalingGetAutoscalingPolicy", [](API& a) { return a.AutoscalingGetAutoscalingPolicy(""); }, "GET",
       "/_autoscaling/policy/", ""},
      {"AutoscalingGetAutoscalingPolicy all",
       [](API& a) {
         using E = ferriskclient::fkapi::AutoscalingGetAutoscalingPolicy;
         // The name is required, and the plain row passes an empty one to show that the path keeps
         // its trailing slash, /_autoscaling/policy/. The auto-follow lookup further down takes
         // its name as an option and drops the slash.
         return a.AutoscalingGetAutoscalingPolicy("p1", E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "GET", "/_autoscaling/policy/p1",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true", false, true},
      {"AutoscalingPutAutoscalingPolicy", [](API& a) { return a.AutoscalingPutAutoscalingPolicy("p1", kBody); },
       "PUT", "/_autoscaling/policy/p1", "", true},
      {"AutoscalingPutAutoscalingPolicy all",
       [](API& a) {
         using E = ferriskclient::fkapi::AutoscalingPutAutoscalingPolicy;
         // Two durations with different lengths are set so that mixing them up would be seen: one
         // second must stay under master_timeout and two seconds under timeout. The name comes
         // before the body in the call.
         return a.AutoscalingPutAutoscalingPolicy("p1", kBody, E::WithMasterTimeout(1s), E::WithTimeout(2s),
                                                  ROWS_COMMON(E));
       },
       "PUT", "/_autoscaling/policy/p1",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&timeout=2000ms", true, true},

      // ---- Cat extensions ----
      {"Cat.MLDataFrameAnalytics", [](API& a) { return a.Cat.MLDataFrameAnalytics(); }, "GET",
       "/_cat/ml/data_frame/analytics", ""},
      {"Cat.MLDataFrameAnalytics all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatMLDataFrameAnalytics;
         // WithDocumentID supplies the last path segment, d1, and never reaches the query. Column
         // names are joined into h=id%2Cstate, and the colon in the sort value is escaped,
         // s=id%3Adesc. The keys h, help and human sort in that order, because a shorter key comes
         // before a longer one that starts with it.
         return a.Cat.MLDataFrameAnalytics(E::WithDocumentID("d1"), E::WithAllowNoMatch(false), E::WithBytes("kb"),
                                           E::WithFormat("json"), E::WithH("id", "state"), E::WithHelp(false),
                                           E::WithS("id:desc"), E::WithTime("ms"), E::WithV(true), ROWS_COMMON(E));
       },
       "GET", "/_cat/ml/data_frame/analytics/d1",
       "allow_no_match=false&bytes=kb&error_trace=true&filter_path=a%2Cb&format=json&h=id%2Cstate&help=false&"
       "human=true&pretty=true&s=id%3Adesc&time=ms&v=true",
       false, true},
      {"Cat.MLDatafeeds", [](API& a) { return a.Cat.MLDatafeeds(); }, "GET", "/_cat/ml/datafeeds", ""},
      {"Cat.MLDatafeeds all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatMLDatafeeds;
         // The path value is set through WithDatafeedID, so the option name follows the endpoint
         // and not a common scheme. Help is true and v is false here, the opposite of the row
         // before, so the two together show both values for both flags.
         return a.Cat.MLDatafeeds(E::WithDatafeedID("f1"), E::WithAllowNoMatch(true), E::WithFormat("txt"),
                                  E::WithH("id"), E::WithHelp(true), E::WithS("id"), E::WithTime("s"),
                                  E::WithV(false), ROWS_COMMON(E));
       },
       "GET", "/_cat/ml/datafeeds/f1",
       "allow_no_match=true&error_trace=true&filter_path=a%2Cb&format=txt&h=id&help=true&human=true&pretty=true&"
       "s=id&time=s&v=false",
       false, true},
      {"Cat.MLJobs", [](API& a) { return a.Cat.MLJobs(); }, "GET", "/_cat/ml/anomaly_detectors", ""},
      {"Cat.MLJobs all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatMLJobs;
         // The path uses anomaly_detectors although the method is called MLJobs, so it cannot be
         // derived from the method name. The job id is appended to it, and without an id the path
         // ends there.
         return a.Cat.MLJobs(E::WithJobID("j1"), E::WithAllowNoMatch(true), E::WithBytes("b"), E::WithFormat("json"),
                             E::WithH("a", "b"), E::WithHelp(false), E::WithS("a"), E::WithTime("d"),
                             E::WithV(true), ROWS_COMMON(E));
       },
       "GET", "/_cat/ml/anomaly_detectors/j1",
       "allow_no_match=true&bytes=b&error_trace=true&filter_path=a%2Cb&format=json&h=a%2Cb&help=false&human=true&"
       "pretty=true&s=a&time=d&v=true",
       false, true},
      {"Cat.MLTrainedModels", [](API& a) { return a.Cat.MLTrainedModels(); }, "GET", "/_cat/ml/trained_models", ""},
      {"Cat.MLTrainedModels all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatMLTrainedModels;
         // A size of -1 must be written as size=-1, and from=0 must be written too. Neither a test
         // for zero nor one for negative numbers may decide whether a value counts as set. The
         // model id goes into the path.
         return a.Cat.MLTrainedModels(E::WithModelID("m1"), E::WithAllowNoMatch(false), E::WithBytes("mb"),
                                      E::WithFormat("json"), E::WithFrom(0), E::WithH("id"), E::WithHelp(true),
                                      E::WithS("id"), E::WithSize(-1), E::WithTime("h"), E::WithV(false),
                                      ROWS_COMMON(E));
       },
       "GET", "/_cat/ml/trained_models/m1",
       "allow_no_match=false&bytes=mb&error_trace=true&filter_path=a%2Cb&format=json&from=0&h=id&help=true&"
       "human=true&pretty=true&s=id&size=-1&time=h&v=false",
       false, true},
      {"Cat.Transforms", [](API& a) { return a.Cat.Transforms(); }, "GET", "/_cat/transforms", ""},
      {"Cat.Transforms all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatTransforms;
         // There is no ml segment in this path, unlike the four cat calls above it. From and size
         // are given different values, 2 and 3, which would expose an exchange between them.
         return a.Cat.Transforms(E::WithTransformID("t1"), E::WithAllowNoMatch(true), E::WithFormat("json"),
                                 E::WithFrom(2), E::WithH("id"), E::WithHelp(false), E::WithS("id"), E::WithSize(3),
                                 E::WithTime("m"), E::WithV(true), ROWS_COMMON(E));
       },
       "GET", "/_cat/transforms/t1",
       "allow_no_match=true&error_trace=true&filter_path=a%2Cb&format=json&from=2&h=id&help=false&human=true&"
       "pretty=true&s=id&size=3&time=m&v=true",
       false, true},

      // ---- Cross-cluster replication: auto-follow patterns ----
      {"CCR.DeleteAutoFollowPattern", [](API& a) { return a.CCR.DeleteAutoFollowPattern("p1"); }, "DELETE",
       "/_ccr/auto_follow/p1", ""},
      {"CCR.DeleteAutoFollowPattern all",
       [](API& a) {
         using E = ferriskclient::fkapi::CCRDeleteAutoFollowPattern;
         // The pattern name is the last path segment. The delete call has no body, so the first
         // flag is false while the second marks the shared options.
         return a.CCR.DeleteAutoFollowPattern("p1", E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "DELETE", "/_ccr/auto_follow/p1",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true", false, true},
      {"CCR.GetAutoFollowPattern", [](API& a) { return a.CCR.GetAutoFollowPattern(); }, "GET", "/_ccr/auto_follow",
       ""},
      {"CCR.GetAutoFollowPattern all",
       [](API& a) {
         using E = ferriskclient::fkapi::CCRGetAutoFollowPattern;
         // The name is an option here although the other auto-follow calls take it by position.
         // Without it the path is /_ccr/auto_follow with no trailing slash, and with it the name
         // is appended.
         return a.CCR.GetAutoFollowPattern(E::WithName("p1"), E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "GET", "/_ccr/auto_follow/p1",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true", false, true},
      {"CCR.PauseAutoFollowPattern", [](API& a) { return a.CCR.PauseAutoFollowPattern(""); }, "POST",
       "/_ccr/auto_follow//pause", ""},
      {"CCR.PauseAutoFollowPattern all",
       [](API& a) {
         using E = ferriskclient::fkapi::CCRPauseAutoFollowPattern;
         // The name stands between auto_follow and pause, so an empty one gives a doubled slash,
         // /_ccr/auto_follow//pause. The part is written as passed and is not refused: among these
         // endpoints, the refusals table covers just empty lists.
         return a.CCR.PauseAutoFollowPattern("p1", E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "POST", "/_ccr/auto_follow/p1/pause",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true", false, true},
      {"CCR.PutAutoFollowPattern", [](API& a) { return a.CCR.PutAutoFollowPattern("p1", kBody); }, "PUT",
       "/_ccr/auto_follow/p1", "", true},
      {"CCR.PutAutoFollowPattern all",
       [](API& a) {
         using E = ferriskclient::fkapi::CCRPutAutoFollowPattern;
         // Name first, body second. The path is the same as for the delete call, so the method PUT
         // and the body are what tell the two apart.
         return a.CCR.PutAutoFollowPattern("p1", kBody, E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "PUT", "/_ccr/auto_follow/p1",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true", true, true},
      {"CCR.ResumeAutoFollowPattern", [](API& a) { return a.CCR.ResumeAutoFollowPattern("p1"); }, "POST",
       "/_ccr/auto_follow/p1/resume", ""},
      {"CCR.ResumeAutoFollowPattern all",
       [](API& a) {
         using E = ferriskclient::fkapi::CCRResumeAutoFollowPattern;
         // Mirrors the pause call with another suffix. Both are POST requests without a body, so
         // the last path segment is what separates them.
         return a.CCR.ResumeAutoFollowPattern("p1", E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "POST", "/_ccr/auto_follow/p1/resume",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true", false, true},

      // ---- Cross-cluster replication: followers ----
      {"CCR.Follow", [](API& a) { return a.CCR.Follow("f1", kBody); }, "PUT", "/f1/_ccr/follow", "", true},
      {"CCR.Follow all",
       [](API& a) {
         using E = ferriskclient::fkapi::CCRFollow;
         // The index leads the path, in contrast to the auto-follow calls where _ccr comes first.
         // The number of active shards is passed as text, because Update uses the word all for the
         // same option, and it is written as wait_for_active_shards=2.
         return a.CCR.Follow("f1", kBody, E::WithMasterTimeout(1s), E::WithWaitForActiveShards("2"), ROWS_COMMON(E));
       },
       "PUT", "/f1/_ccr/follow",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&wait_for_active_shards=2",
       true, true},
      {"CCR.FollowInfo", [](API& a) { return a.CCR.FollowInfo({"a", "b"}); }, "GET", "/a,b/_ccr/info", ""},
      {"CCR.FollowInfo all",
       [](API& a) {
         using E = ferriskclient::fkapi::CCRFollowInfo;
         // A list is required even for a single index, and one entry adds no comma. The plain row
         // passes two entries and expects /a,b/_ccr/info.
         return a.CCR.FollowInfo({"a"}, E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "GET", "/a/_ccr/info", "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true",
       false, true},
      {"CCR.FollowStats", [](API& a) { return a.CCR.FollowStats({""}); }, "GET", "//_ccr/stats", ""},
      {"CCR.FollowStats all",
       [](API& a) {
         using E = ferriskclient::fkapi::CCRFollowStats;
         // This call uses WithTimeout and the key timeout, where the neighbouring info call uses
         // the master timeout. The key sorts after pretty. A list with one empty name is still
         // sent in the row before, as //_ccr/stats, because only the number of entries matters.
         return a.CCR.FollowStats({"a", "b"}, E::WithTimeout(1s), ROWS_COMMON(E));
       },
       "GET", "/a,b/_ccr/stats", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&timeout=1000ms", false,
       true},
      {"CCR.ForgetFollower", [](API& a) { return a.CCR.ForgetFollower("l1", kBody); }, "POST",
       "/l1/_ccr/forget_follower", "", true},
      {"CCR.ForgetFollower all",
       [](API& a) {
         using E = ferriskclient::fkapi::CCRForgetFollower;
         // The body is positional and follows the index. The duration goes under timeout, as in
         // the stats call above.
         return a.CCR.ForgetFollower("l1", kBody, E::WithTimeout(1s), ROWS_COMMON(E));
       },
       "POST", "/l1/_ccr/forget_follower", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&timeout=1000ms",
       true, true},
      {"CCR.PauseFollow", [](API& a) { return a.CCR.PauseFollow(""); }, "POST", "//_ccr/pause_follow", ""},
      {"CCR.PauseFollow all",
       [](API& a) {
         using E = ferriskclient::fkapi::CCRPauseFollow;
         // An empty index is written as passed and gives //_ccr/pause_follow. That path has the
         // same shape as the one for a list holding an empty name, although this argument is a
         // single string.
         return a.CCR.PauseFollow("f1", E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "POST", "/f1/_ccr/pause_follow",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true", false, true},
      {"CCR.ResumeFollow", [](API& a) { return a.CCR.ResumeFollow("f1"); }, "POST", "/f1/_ccr/resume_follow", ""},
      {"CCR.ResumeFollow all",
       [](API& a) {
         using E = ferriskclient::fkapi::CCRResumeFollow;
         // Resuming works without a body, so it is given through WithBody, while Follow takes its
         // body by position. The plain row checks that nothing is sent as a body by default.
         return a.CCR.ResumeFollow("f1", E::WithBody(kBody), E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "POST", "/f1/_ccr/resume_follow",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true", true, true},
      {"CCR.Stats", [](API& a) { return a.CCR.Stats(); }, "GET", "/_ccr/stats", ""},
      {"CCR.Stats all",
       [](API& a) {
         using E = ferriskclient::fkapi::CCRStats;
         // There is no index here, so the path starts at /_ccr. The two durations differ in
         // length, one second and two, so that a value written under the wrong key changes the
         // expected query.
         return a.CCR.Stats(E::WithMasterTimeout(1s), E::WithTimeout(2s), ROWS_COMMON(E));
       },
       "GET", "/_ccr/stats",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&timeout=2000ms", false,
       true},
      {"CCR.Unfollow", [](API& a) { return a.CCR.Unfollow("f1"); }, "POST", "/f1/_ccr/unfollow", ""},
      {"CCR.Unfollow all",
       [](API& a) {
         using E = ferriskclient::fkapi::CCRUnfollow;
         // A POST without a body even though options are set. The index must precede _ccr, as in
         // the other follower calls.
         return a.CCR.Unfollow("f1", E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "POST", "/f1/_ccr/unfollow", "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true",
       false, true},
  };
  // clang-format on
}

// Lists the calls that must fail before anything is sent. They are the six endpoints in this group
// whose positional argument is a list, each called here with no entries. Whether the list is empty
// is what counts, not its contents: an empty list for Snapshot.Delete is refused, while a list
// holding one empty string is sent in the cases above. An endpoint that gains such a list argument
// needs a row here as well.
std::vector<Refusal> SnapshotSearchTasksRefusals() {
  // The message names the argument that is missing, so it differs between the index calls and the
  // snapshot calls. Four rows share this text, and a change to the client's wording has to be made
  // here too.
  const std::string index = "index is required and cannot be nil or empty";
  // Used for the two snapshot calls that take a list. The repository is filled with r1 in both, so
  // the empty list is the one thing that can cause the refusal.
  const std::string snapshot = "snapshot is required and cannot be nil or empty";
  return {
      {"Snapshot.Delete", [](API& a) { return a.Snapshot.Delete("r1", {}); }, snapshot},
      {"Snapshot.Get", [](API& a) { return a.Snapshot.Get("r1", {}); }, snapshot},
      {"TermsEnum", [](API& a) { return a.TermsEnum({}); }, index},
      {"UpdateByQuery", [](API& a) { return a.UpdateByQuery({}); }, index},
      {"CCR.FollowInfo", [](API& a) { return a.CCR.FollowInfo({}); }, index},
      {"CCR.FollowStats", [](API& a) { return a.CCR.FollowStats({}); }, index},
  };
}

// Describes the surface of the endpoints rather than their requests: the method as called, the
// name of its option struct, the dotted endpoint name, a flag and the positional arguments in call
// order. Options are left out, so a call that takes nothing but options, such as Tasks.List, has
// an empty list. Order matters: Snapshot.Clone has its body third, before the target, and the
// synonym rule calls name the rule before the set. An endpoint added to the cases needs a matching
// row here.
std::vector<Row> SnapshotSearchTasksRows() {
  // clang-format off
  return {
      {"Snapshot.Clone", "SnapshotClone", "snapshot.clone", false,
       {{"Repository", S}, {"Snapshot", S}, {"Body", B}, {"TargetSnapshot", S}}},
      {"Snapshot.Create", "SnapshotCreate", "snapshot.create", false, {{"Repository", S}, {"Snapshot", S}}},
      {"Snapshot.Delete", "SnapshotDelete", "snapshot.delete", false, {{"Repository", S}, {"Snapshot", L}}},
      {"Snapshot.Get", "SnapshotGet", "snapshot.get", false, {{"Repository", S}, {"Snapshot", L}}},
      {"Snapshot.Restore", "SnapshotRestore", "snapshot.restore", false, {{"Repository", S}, {"Snapshot", S}}},
      {"Snapshot.Status", "SnapshotStatus", "snapshot.status", false, {}},
      {"SearchShards", "SearchShards", "search_shards", false, {}},
      {"SearchTemplate", "SearchTemplate", "search_template", false, {{"Body", B}}},
      {"TermsEnum", "TermsEnum", "terms_enum", false, {{"Index", L}}},
      {"Termvectors", "Termvectors", "termvectors", false, {{"Index", S}}},
      {"ShutdownDeleteNode", "ShutdownDeleteNode", "shutdown.delete_node", false, {{"NodeID", S}}},
      {"ShutdownGetNode", "ShutdownGetNode", "shutdown.get_node", false, {}},
      {"ShutdownPutNode", "ShutdownPutNode", "shutdown.put_node", false, {{"Body", B}, {"NodeID", S}}},
      {"SynonymsDeleteSynonym", "SynonymsDeleteSynonym", "synonyms.delete_synonym", false, {{"DocumentID", S}}},
      {"SynonymsDeleteSynonymRule", "SynonymsDeleteSynonymRule", "synonyms.delete_synonym_rule", false,
       {{"RuleID", S}, {"SetID", S}}},
      {"SynonymsGetSynonym", "SynonymsGetSynonym", "synonyms.get_synonym", false, {{"DocumentID", S}}},
      {"SynonymsGetSynonymRule", "SynonymsGetSynonymRule", "synonyms.get_synonym_rule", false,
       {{"RuleID", S}, {"SetID", S}}},
      {"SynonymsGetSynonymsSets", "SynonymsGetSynonymsSets", "synonyms.get_synonyms_sets", false, {}},
      {"SynonymsPutSynonym", "SynonymsPutSynonym", "synonyms.put_synonym", false, {{"DocumentID", S}, {"Body", B}}},
      {"SynonymsPutSynonymRule", "SynonymsPutSynonymRule", "synonyms.put_synonym_rule", false,
       {{"Body", B}, {"RuleID", S}, {"SetID", S}}},
      {"Tasks.Cancel", "TasksCancel", "tasks.cancel", false, {}},
      {"Tasks.Get", "TasksGet", "tasks.get", false, {{"TaskID", S}}},
      {"Tasks.List", "TasksList", "tasks.list", false, {}},
      {"Update", "Update", "update", false, {{"Index", S}, {"DocumentID", S}, {"Body", B}}},
      {"UpdateByQuery", "UpdateByQuery", "update_by_query", false, {{"Index", L}}},
      {"UpdateByQueryRethrottle", "UpdateByQueryRethrottle", "update_by_query_rethrottle", false,
       {{"TaskID", S}, {"RequestsPerSecond", I}}},
      {"SimulateIngest", "SimulateIngest", "simulate.ingest", false, {{"Body", B}}},
      {"AsyncSearch.Delete", "AsyncSearchDelete", "async_search.delete", true, {{"DocumentID", S}}},
      {"AsyncSearch.Get", "AsyncSearchGet", "async_search.get", true, {{"DocumentID", S}}},
      {"AsyncSearch.Status", "AsyncSearchStatus", "async_search.status", true, {{"DocumentID", S}}},
      {"AsyncSearch.Submit", "AsyncSearchSubmit", "async_search.submit", true, {}},
      {"AutoscalingDeleteAutoscalingPolicy", "AutoscalingDeleteAutoscalingPolicy",
       "autoscaling.delete_autoscaling_policy", true, {{"Name", S}}},
      {"AutoscalingGetAutoscalingCapacity", "AutoscalingGetAutoscalingCapacity",
       "autoscaling.get_autoscaling_capacity", true, {}},
      {"AutoscalingGetAutoscalingPolicy", "AutoscalingGetAutoscalingPolicy", "autoscaling.get_autoscaling_policy",
       true, {{"Name", S}}},
      {"AutoscalingPutAutoscalingPolicy", "AutoscalingPutAutoscalingPolicy", "autoscaling.put_autoscaling_policy",
       true, {{"Name", S}, {"Body", B}}},
      {"Cat.MLDataFrameAnalytics", "CatMLDataFrameAnalytics", "cat.ml_data_frame_analytics", true, {}},
      {"Cat.MLDatafeeds", "CatMLDatafeeds", "cat.ml_datafeeds", true, {}},
      {"Cat.MLJobs", "CatMLJobs", "cat.ml_jobs", true, {}},
      {"Cat.MLTrainedModels", "CatMLTrainedModels", "cat.ml_trained_models", true, {}},
      {"Cat.Transforms", "CatTransforms", "cat.transforms", true, {}},
      {"CCR.DeleteAutoFollowPattern", "CCRDeleteAutoFollowPattern", "ccr.delete_auto_follow_pattern", true,
       {{"Name", S}}},
      {"CCR.GetAutoFollowPattern", "CCRGetAutoFollowPattern", "ccr.get_auto_follow_pattern", true, {}},
      {"CCR.PauseAutoFollowPattern", "CCRPauseAutoFollowPattern", "ccr.pause_auto_follow_pattern", true,
       {{"Name", S}}},
      {"CCR.PutAutoFollowPattern", "CCRPutAutoFollowPattern", "ccr.put_auto_follow_pattern", true,
       {{"Name", S}, {"Body", B}}},
      {"CCR.ResumeAutoFollowPattern", "CCRResumeAutoFollowPattern", "ccr.resume_auto_follow_pattern", true,
       {{"Name", S}}},
      {"CCR.Follow", "CCRFollow", "ccr.follow", true, {{"Index", S}, {"Body", B}}},
      {"CCR.FollowInfo", "CCRFollowInfo", "ccr.follow_info", true, {{"Index", L}}},
      {"CCR.FollowStats", "CCRFollowStats", "ccr.follow_stats", true, {{"Index", L}}},
      {"CCR.ForgetFollower", "CCRForgetFollower", "ccr.forget_follower", true, {{"Index", S}, {"Body", B}}},
      {"CCR.PauseFollow", "CCRPauseFollow", "ccr.pause_follow", true, {{"Index", S}}},
      {"CCR.ResumeFollow", "CCRResumeFollow", "ccr.resume_follow", true, {{"Index", S}}},
      {"CCR.Stats", "CCRStats", "ccr.stats", true, {}},
      {"CCR.Unfollow", "CCRUnfollow", "ccr.unfollow", true, {{"Index", S}}},
  };
  // clang-format on
}

}  // namespace

// Hands the complete case table to the shared suite macro under the name SnapshotSearchTasks. The
// table function sits in the unnamed namespace, so this line has to stay in the same source file,
// below the definition.
ROWS_SUITE(SnapshotSearchTasks, SnapshotSearchTasksCases());

// Runs the refusals one after another inside a single test, so they are reported under one test
// name. The temporary vector stays alive until the loop ends, which makes it valid to hold its
// elements by reference.
TEST(SnapshotSearchTasksRows, EmptyRequiredPartsSendNothing) {
  for (const auto& r : SnapshotSearchTasksRefusals()) CheckRefusal(r);
}

// Passes the whole table to the checker in one call, so the rows are seen together and not as
// separate tests. It needs no client of its own here, since the table holds names and argument
// kinds and no calls.
TEST(SnapshotSearchTasksRows, RowsArePresentWithTheirTypesNamesAndArguments) { CheckRows(SnapshotSearchTasksRows()); }

}  // namespace fkapi_rows
