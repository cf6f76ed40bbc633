// Cluster maintenance, bulk, capabilities, clear-scroll and cat rows: each endpoint once with its
// positional arguments alone and once with every option it offers. Path values keep the
// sub-delimiters, ":" and "@".
#include "libs/ferrisk-client/fkapi/tests/rows.h"

namespace {

using namespace fkapi_rows;

// Holds the expected requests of the cluster, bulk, capabilities, clear-scroll and cat endpoints
// as a table of cases. Each case pairs a lambda that makes one call with the method, escaped path
// and query pairs it must produce, and with flags for a body and the common options. The list
// feeds a parameterized suite, and Check in rows.h replays a case against a recording transport
// and compares the single request it captured. The tests after the table cover what a request
// alone can't show: refusals, reported path parts, endpoint descriptions and record field order.
std::vector<Case> ClusterCatCases() {
  // clang-format off
  return {
      // ---- Cluster ----
      {"Cluster.AllocationExplain", [](API& a) { return a.Cluster.AllocationExplain(); }, "POST",
       "/_cluster/allocation/explain"},
      {"Cluster.AllocationExplain all",
       [](API& a) {
         using E = ferriskclient::fkapi::ClusterAllocationExplain;
         // Both flags of this case are true, so Check wants exactly two headers, Content-Type and
         // X-Opaque-Id. The three own query pairs are merged with the four common ones and sorted
         // by key, which puts error_trace, filter_path and human before include_disk_info, and
         // pretty after master_timeout.
         return a.Cluster.AllocationExplain(E::WithBody(kBody), E::WithIncludeDiskInfo(true),
                                            E::WithIncludeYesDecisions(false), E::WithMasterTimeout(30s),
                                            ROWS_COMMON(E));
       },
       "POST", "/_cluster/allocation/explain",
       {"include_disk_info=true", "include_yes_decisions=false", "master_timeout=30000ms"}, true, true},
      {"Cluster.DeleteVotingConfigExclusions", [](API& a) { return a.Cluster.DeleteVotingConfigExclusions(); },
       "DELETE", "/_cluster/voting_config_exclusions"},
      {"Cluster.DeleteVotingConfigExclusions all",
       [](API& a) {
         using E = ferriskclient::fkapi::ClusterDeleteVotingConfigExclusions;
         // A boolean option set to false is still sent, as wait_for_removal=false. Leaving the
         // option out is a different request, as the plain case shows with its empty query.
         return a.Cluster.DeleteVotingConfigExclusions(E::WithMasterTimeout(1s), E::WithWaitForRemoval(false),
                                                       ROWS_COMMON(E));
       },
       "DELETE", "/_cluster/voting_config_exclusions", {"master_timeout=1000ms", "wait_for_removal=false"}, false,
       true},
      {"Cluster.Health", [](API& a) { return a.Cluster.Health(); }, "GET", "/_cluster/health"},
      {"Cluster.Health empty index list",
       [](API& a) { return a.Cluster.Health(ferriskclient::fkapi::ClusterHealth::WithIndex(std::vector<std::string>{})); }, "GET",
       "/_cluster/health"},
      {"Cluster.Health all",
       [](API& a) {
         using E = ferriskclient::fkapi::ClusterHealth;
         // The index list becomes a path segment and must not appear in the query. The two
         // timeouts cover both duration forms: 500us is shorter than a millisecond and goes out as
         // 500 * 1000 = 500000nanos, while 2min goes out as 120000ms. In ">=3" both signs are
         // escaped, giving %3E%3D3.
         return a.Cluster.Health(E::WithIndex("i1", "i2"), E::WithExpandWildcards("open"), E::WithLevel("shards"),
                                 E::WithLocal(false), E::WithMasterTimeout(500us), E::WithTimeout(2min),
                                 E::WithWaitForActiveShards("all"), E::WithWaitForEvents("urgent"),
                                 E::WithWaitForNoInitializingShards(true), E::WithWaitForNoRelocatingShards(false),
                                 E::WithWaitForNodes(">=3"), E::WithWaitForStatus("green"), ROWS_COMMON(E));
       },
       "GET", "/_cluster/health/i1,i2",
       {"expand_wildcards=open", "level=shards", "local=false", "master_timeout=500000nanos", "timeout=120000ms",
        "wait_for_active_shards=all", "wait_for_events=urgent", "wait_for_no_initializing_shards=true",
        "wait_for_no_relocating_shards=false", "wait_for_nodes=%3E%3D3", "wait_for_status=green"},
       false, true},
      {"Cluster.Info", [](API& a) { return a.Cluster.Info({"http"}); }, "GET", "/_info/http"},
      {"Cluster.Info all",
       [](API& a) {
         using E = ferriskclient::fkapi::ClusterInfo;
         // The {} in the query slot default-constructs a Query whose exact flag stays false, so
         // ExpectedQuery still adds the common pairs and expects the text of kCommonQuery. A raw
         // "" in that slot would set exact and demand no query at all, even with the common flag
         // on.
         return a.Cluster.Info({"http", "ingest"}, ROWS_COMMON(E));
       },
       "GET", "/_info/http,ingest", {}, false, true},
      {"Cluster.PendingTasks", [](API& a) { return a.Cluster.PendingTasks(); }, "GET", "/_cluster/pending_tasks"},
      {"Cluster.PendingTasks all",
       [](API& a) {
         using E = ferriskclient::fkapi::ClusterPendingTasks;
         // Own and common keys interleave once sorted: error_trace, filter_path, human, local,
         // master_timeout, pretty. The pairs in a case may therefore be written in any order, as
         // long as no key occurs twice.
         return a.Cluster.PendingTasks(E::WithLocal(true), E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "GET", "/_cluster/pending_tasks", {"local=true", "master_timeout=1000ms"}, false, true},
      {"Cluster.PostVotingConfigExclusions", [](API& a) { return a.Cluster.PostVotingConfigExclusions(); }, "POST",
       "/_cluster/voting_config_exclusions"},
      // Node ids and names are single texts: a comma in them is the caller's.
      {"Cluster.PostVotingConfigExclusions all",
       [](API& a) {
         using E = ferriskclient::fkapi::ClusterPostVotingConfigExclusions;
         // Because the ids are one text, the comma is data and is escaped to %2C. The blank in "a
         // b" becomes "+", the form encoding used in queries; in a path a blank becomes %20
         // instead, as the Cat.Indices escaping case shows.
         return a.Cluster.PostVotingConfigExclusions(E::WithMasterTimeout(1s), E::WithNodeIds("n1,n2"),
                                                     E::WithNodeNames("a b"), E::WithTimeout(2s), ROWS_COMMON(E));
       },
       "POST", "/_cluster/voting_config_exclusions",
       {"master_timeout=1000ms", "node_ids=n1%2Cn2", "node_names=a+b", "timeout=2000ms"}, false, true},
      {"Cluster.PostVotingConfigExclusions empty texts",
       [](API& a) {
         using E = ferriskclient::fkapi::ClusterPostVotingConfigExclusions;
         // Setting an option to an empty text or a zero duration counts as not setting it. The
         // expected query is empty, with no "node_ids=" and no "timeout=0ms".
         return a.Cluster.PostVotingConfigExclusions(E::WithNodeIds(""), E::WithNodeNames(""), E::WithTimeout(0s));
       },
       "POST", "/_cluster/voting_config_exclusions"},
      {"Cluster.RemoteInfo", [](API& a) { return a.Cluster.RemoteInfo(); }, "GET", "/_remote/info"},
      {"Cluster.RemoteInfo all",
       [](API& a) {
         using E = ferriskclient::fkapi::ClusterRemoteInfo;
         // With no body and the common options on, Check computes the header count as 0 + 1, so
         // X-Opaque-Id must be the only header. A stray Content-Type would fail the case.
         return a.Cluster.RemoteInfo(ROWS_COMMON(E));
       },
       "GET", "/_remote/info", {}, false, true},
      {"Cluster.Reroute", [](API& a) { return a.Cluster.Reroute(); }, "POST", "/_cluster/reroute"},
      {"Cluster.Reroute empty metric",
       [](API& a) { return a.Cluster.Reroute(ferriskclient::fkapi::ClusterReroute::WithMetric(std::vector<std::string>{})); },
       "POST", "/_cluster/reroute"},
      {"Cluster.Reroute all",
       [](API& a) {
         using E = ferriskclient::fkapi::ClusterReroute;
         // A duration of at least one millisecond is cut to whole milliseconds: 1500us is 1.5ms
         // and is sent as 1ms, with the rest dropped rather than rounded up. The metric list
         // travels in the query here, so its comma is escaped, unlike the metric of Cluster.State,
         // which is a path segment with a literal comma.
         return a.Cluster.Reroute(E::WithBody(kBody), E::WithDryRun(true), E::WithExplain(false),
                                  E::WithMasterTimeout(1s), E::WithMetric("blocks", "nodes"), E::WithRetryFailed(true),
                                  E::WithTimeout(1500us), ROWS_COMMON(E));
       },
       "POST", "/_cluster/reroute",
       {"dry_run=true", "explain=false", "master_timeout=1000ms", "metric=blocks%2Cnodes", "retry_failed=true",
        "timeout=1ms"},
       true, true},
      {"Cluster.State", [](API& a) { return a.Cluster.State(); }, "GET", "/_cluster/state"},
      {"Cluster.State metrics only",
       [](API& a) { return a.Cluster.State(ferriskclient::fkapi::ClusterState::WithMetric("metadata", "nodes")); }, "GET",
       "/_cluster/state/metadata,nodes"},
      {"Cluster.State indices only", [](API& a) { return a.Cluster.State(ferriskclient::fkapi::ClusterState::WithIndex("i1")); },
       "GET", "/_cluster/state/i1"},
      {"Cluster.State all",
       [](API& a) {
         using E = ferriskclient::fkapi::ClusterState;
         // The path puts the metric before the index, whatever the order of the options: WithIndex
         // comes first here, yet the path ends in metadata/i1,i2. WithWaitForMetadataVersion(0)
         // must be sent as "=0", since for this optional integer zero is a real value, unlike a
         // zero duration, which is dropped.
         return a.Cluster.State(E::WithIndex("i1", "i2"), E::WithMetric("metadata"), E::WithAllowNoIndices(false),
                                E::WithExpandWildcards("all"), E::WithFlatSettings(true),
                                E::WithIgnoreUnavailable(true), E::WithLocal(false), E::WithMasterTimeout(1s),
                                E::WithWaitForMetadataVersion(0), E::WithWaitForTimeout(3s), ROWS_COMMON(E));
       },
       "GET", "/_cluster/state/metadata/i1,i2",
       {"allow_no_indices=false", "expand_wildcards=all", "flat_settings=true", "ignore_unavailable=true",
        "local=false", "master_timeout=1000ms", "wait_for_metadata_version=0", "wait_for_timeout=3000ms"},
       false, true},
      {"Cluster.Stats", [](API& a) { return a.Cluster.Stats(); }, "GET", "/_cluster/stats"},
      {"Cluster.Stats all",
       [](API& a) {
         using E = ferriskclient::fkapi::ClusterStats;
         // Node ids bring a fixed "nodes" segment with them. Without ids both are absent and the
         // path ends at "/_cluster/stats", as in the plain case.
         return a.Cluster.Stats(E::WithNodeID("n1", "n2"), E::WithIncludeRemotes(false), E::WithTimeout(1s),
                                ROWS_COMMON(E));
       },
       "GET", "/_cluster/stats/nodes/n1,n2", {"include_remotes=false", "timeout=1000ms"}, false, true},

      // ---- Bulk, capabilities, clear scroll ----
      {"Bulk", [](API& a) { return a.Bulk(kBody); }, "POST", "/_bulk", {}, true},
      {"Bulk all",
       [](API& a) {
         using E = ferriskclient::fkapi::Bulk;
         // The body is positional, while the index is an option that adds a segment in front of
         // "_bulk". Two options are sent under keys unlike their names: WithSource as _source and
         // WithDocumentType as type. The underscore sorts before lower-case letters, so the three
         // _source keys lead the query, ahead of error_trace. In bytes "_" is 0x5F and "a" is
         // 0x61.
         return a.Bulk(kBody, E::WithIndex("i1"), E::WithListExecutedPipelines(true), E::WithPipeline("p1"),
                       E::WithRefresh("wait_for"), E::WithRequireAlias(false), E::WithRequireDataStream(true),
                       E::WithRouting("r1"), E::WithSource("a", "b"), E::WithSourceExcludes("x"),
                       E::WithSourceIncludes("y", "z"), E::WithTimeout(1s), E::WithDocumentType("t"),
                       E::WithWaitForActiveShards("2"), ROWS_COMMON(E));
       },
       "POST", "/i1/_bulk",
       {"list_executed_pipelines=true", "pipeline=p1", "refresh=wait_for", "require_alias=false",
        "require_data_stream=true", "routing=r1", "_source=a%2Cb", "_source_excludes=x", "_source_includes=y%2Cz",
        "timeout=1000ms", "type=t", "wait_for_active_shards=2"},
       true, true},
      {"Capabilities", [](API& a) { return a.Capabilities(); }, "GET", "/_capabilities"},
      {"Capabilities all",
       [](API& a) {
         using E = ferriskclient::fkapi::Capabilities;
         // The path option is a query value here and doesn't change the request's own path. As a
         // query value its slashes and braces are escaped, so "/_doc/{id}" becomes
         // %2F_doc%2F%7Bid%7D. Parameters is a single text, and its comma is escaped like those of
         // the node ids above.
         return a.Capabilities(E::WithCapabilities("c1"), E::WithLocalOnly(true), E::WithMethod("PUT"),
                               E::WithParameters("p1,p2"), E::WithPath("/_doc/{id}"), ROWS_COMMON(E));
       },
       "GET", "/_capabilities",
       {"capabilities=c1", "local_only=true", "method=PUT", "parameters=p1%2Cp2", "path=%2F_doc%2F%7Bid%7D"}, false,
       true},
      {"ClearScroll", [](API& a) { return a.ClearScroll(); }, "DELETE", "/_search/scroll"},
      {"ClearScroll all",
       [](API& a) {
         using E = ferriskclient::fkapi::ClearScroll;
         // Scroll ids in the path and a body can be given together, and neither replaces the
         // other. The request is a DELETE that carries a body, so it needs the JSON content type
         // as well.
         return a.ClearScroll(E::WithBody(kBody), E::WithScrollID("s1", "s2"), ROWS_COMMON(E));
       },
       "DELETE", "/_search/scroll/s1,s2", {}, true, true},

      // ---- Cat ----
      {"Cat.Aliases", [](API& a) { return a.Cat.Aliases(); }, "GET", "/_cat/aliases"},
      {"Cat.Aliases one empty name", [](API& a) { return a.Cat.Aliases(ferriskclient::fkapi::CatAliases::WithName("")); }, "GET",
       "/_cat/aliases/"},
      {"Cat.Aliases all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatAliases;
         // The name is a list, which is why the case before this one expects a trailing "/": a
         // list holding one empty text isn't an empty list, so the segment is written, with
         // nothing in it. The columns given to WithH are a list too, joined before escaping into
         // h=alias%2Cindex.
         return a.Cat.Aliases(E::WithName("a1", "a2"), E::WithExpandWildcards("open"), E::WithFormat("json"),
                              E::WithH("alias", "index"), E::WithHelp(false), E::WithLocal(true), E::WithS("alias"),
                              E::WithV(true), ROWS_COMMON(E));
       },
       "GET", "/_cat/aliases/a1,a2",
       {"expand_wildcards=open", "format=json", "h=alias%2Cindex", "help=false", "local=true", "s=alias", "v=true"},
       false, true},
      {"Cat.Allocation", [](API& a) { return a.Cat.Allocation(); }, "GET", "/_cat/allocation"},
      {"Cat.Allocation all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatAllocation;
         // Here help is true and local and v are false, the reverse of the alias case. Between
         // them the two cases show that both values of each flag are written out.
         return a.Cat.Allocation(E::WithNodeID("n1", "n2"), E::WithBytes("mb"), E::WithFormat("json"), E::WithH("ip"),
                                 E::WithHelp(true), E::WithLocal(false), E::WithMasterTimeout(30s), E::WithS("node"),
                                 E::WithV(false), ROWS_COMMON(E));
       },
       "GET", "/_cat/allocation/n1,n2",
       {"bytes=mb", "format=json", "h=ip", "help=true", "local=false", "master_timeout=30000ms", "s=node", "v=false"},
       false, true},
      {"Cat.ComponentTemplates", [](API& a) { return a.Cat.ComponentTemplates(); }, "GET",
       "/_cat/component_templates"},
      {"Cat.ComponentTemplates empty name",
       [](API& a) { return a.Cat.ComponentTemplates(ferriskclient::fkapi::CatComponentTemplates::WithName("")); }, "GET",
       "/_cat/component_templates"},
      {"Cat.ComponentTemplates all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatComponentTemplates;
         // This name is one text, not a list, so an empty name drops the whole segment, unlike the
         // empty alias name. The same character can be treated differently by position: "," and
         // "*" stay literal in the path, and ":" would too, but in the query "name:desc" becomes
         // name%3Adesc.
         return a.Cat.ComponentTemplates(E::WithName("a,b*"), E::WithFormat("txt"), E::WithH("name"),
                                         E::WithHelp(false), E::WithLocal(true), E::WithMasterTimeout(1s),
                                         E::WithS("name:desc"), E::WithV(true), ROWS_COMMON(E));
       },
       "GET", "/_cat/component_templates/a,b*",
       {"format=txt", "h=name", "help=false", "local=true", "master_timeout=1000ms", "s=name%3Adesc", "v=true"},
       false, true},
      {"Cat.Count", [](API& a) { return a.Cat.Count(); }, "GET", "/_cat/count"},
      {"Cat.Count all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatCount;
         // A list with one item is sent as the bare item, with no comma. With the common pairs the
         // full query is
         // error_trace=true&filter_path=a%2Cb&format=json&h=count&help=true&human=true&pretty=true&s=count&v=false.
         return a.Cat.Count(E::WithIndex("i1", "i2"), E::WithFormat("json"), E::WithH("count"), E::WithHelp(true),
                            E::WithS("count"), E::WithV(false), ROWS_COMMON(E));
       },
       "GET", "/_cat/count/i1,i2", {"format=json", "h=count", "help=true", "s=count", "v=false"}, false, true},
      {"Cat.Fielddata", [](API& a) { return a.Cat.Fielddata(); }, "GET", "/_cat/fielddata"},
      {"Cat.Fielddata all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatFielddata;
         // The fields are sent twice: as a path segment with a literal comma, and again as the
         // query value fields=f1%2Cf2. Dropping either one would fail this case.
         return a.Cat.Fielddata(E::WithFields("f1", "f2"), E::WithBytes("kb"), E::WithFormat("json"),
                                E::WithH("field"), E::WithHelp(false), E::WithS("size"), E::WithV(true),
                                ROWS_COMMON(E));
       },
       "GET", "/_cat/fielddata/f1,f2",
       {"bytes=kb", "fields=f1%2Cf2", "format=json", "h=field", "help=false", "s=size", "v=true"}, false, true},
      {"Cat.Health", [](API& a) { return a.Cat.Health(); }, "GET", "/_cat/health"},
      {"Cat.Health all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatHealth;
         // WithTime takes a unit as text and sends it as given, so "s" stays "s"; it isn't a
         // duration like the argument of WithMasterTimeout. The ts flag is a separate key that
         // sorts right after time.
         return a.Cat.Health(E::WithFormat("json"), E::WithH("status"), E::WithHelp(true), E::WithS("status"),
                             E::WithTime("s"), E::WithTs(false), E::WithV(true), ROWS_COMMON(E));
       },
       "GET", "/_cat/health", {"format=json", "h=status", "help=true", "s=status", "time=s", "ts=false", "v=true"},
       false, true},
      {"Cat.Help", [](API& a) { return a.Cat.Help(); }, "GET", "/_cat"},
      {"Cat.Help all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatHelp;
         // The path is the bare "/_cat" with no further segment, and the help flag is just a query
         // key. The sort columns form a list, hence s=a%2Cb.
         return a.Cat.Help(E::WithHelp(false), E::WithS("a", "b"), ROWS_COMMON(E));
       },
       "GET", "/_cat", {"help=false", "s=a%2Cb"}, false, true},
      {"Cat.Indices", [](API& a) { return a.Cat.Indices(); }, "GET", "/_cat/indices"},
      {"Cat.Indices all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatIndices;
         // Keys that share a beginning show the sort order best: h, health, help, human, then
         // include_unloaded_segments, and later pretty before pri. The common pairs thus land
         // among the endpoint's own and can't simply be appended at the end.
         return a.Cat.Indices(E::WithIndex("i1"), E::WithBytes("b"), E::WithExpandWildcards("all"),
                              E::WithFormat("json"), E::WithH("index", "health"), E::WithHealth("green"),
                              E::WithHelp(false), E::WithIncludeUnloadedSegments(true), E::WithMasterTimeout(1s),
                              E::WithPri(true), E::WithS("index"), E::WithTime("ms"), E::WithV(true),
                              ROWS_COMMON(E));
       },
       "GET", "/_cat/indices/i1",
       {"bytes=b", "expand_wildcards=all", "format=json", "h=index%2Chealth", "health=green", "help=false",
        "include_unloaded_segments=true", "master_timeout=1000ms", "pri=true", "s=index", "time=ms", "v=true"},
       false, true},
      {"Cat.Master", [](API& a) { return a.Cat.Master(); }, "GET", "/_cat/master"},
      {"Cat.Master all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatMaster;
         // No option of this call reaches the path, so it equals that of the plain case, and only
         // the query and the headers differ.
         return a.Cat.Master(E::WithFormat("json"), E::WithH("ip", "name"), E::WithHelp(false), E::WithLocal(true),
                             E::WithMasterTimeout(30s), E::WithS("ip"), E::WithV(false), ROWS_COMMON(E));
       },
       "GET", "/_cat/master",
       {"format=json", "h=ip%2Cname", "help=false", "local=true", "master_timeout=30000ms", "s=ip", "v=false"}, false,
       true},
      {"Cat.Nodeattrs", [](API& a) { return a.Cat.Nodeattrs(); }, "GET", "/_cat/nodeattrs"},
      {"Cat.Nodeattrs all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatNodeattrs;
         return a.Cat.Nodeattrs(E::WithFormat("json"), E::WithH("attr"), E::WithHelp(true), E::WithLocal(false),
                                E::WithMasterTimeout(1s), E::WithS("attr"), E::WithV(true), ROWS_COMMON(E));
       },
       "GET", "/_cat/nodeattrs",
       {"format=json", "h=attr", "help=true", "local=false", "master_timeout=1000ms", "s=attr", "v=true"}, false, true},
      {"Cat.Nodes", [](API& a) { return a.Cat.Nodes(); }, "GET", "/_cat/nodes"},
      {"Cat.Nodes all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatNodes;
         // WithV is passed first but v comes last in the query: the order of the options has no
         // effect on the order of the keys. Among the keys in "f" the sequence is filter_path,
         // format, full_id.
         return a.Cat.Nodes(E::WithV(true), E::WithBytes("gb"), E::WithFormat("json"), E::WithFullID(true),
                            E::WithH("ip"), E::WithHelp(false), E::WithIncludeUnloadedSegments(false),
                            E::WithMasterTimeout(1s), E::WithS("ip"), E::WithTime("s"), ROWS_COMMON(E));
       },
       "GET", "/_cat/nodes",
       {"bytes=gb", "format=json", "full_id=true", "h=ip", "help=false", "include_unloaded_segments=false",
        "master_timeout=1000ms", "s=ip", "time=s", "v=true"},
       false, true},
      {"Cat.PendingTasks", [](API& a) { return a.Cat.PendingTasks(); }, "GET", "/_cat/pending_tasks"},
      {"Cat.PendingTasks all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatPendingTasks;
         // Two time values of different kinds meet here: time=ms is a unit text passed through
         // unchanged, while master_timeout=1000ms is a converted duration of one second.
         return a.Cat.PendingTasks(E::WithFormat("json"), E::WithH("source"), E::WithHelp(false), E::WithLocal(true),
                                   E::WithMasterTimeout(1s), E::WithS("source"), E::WithTime("ms"), E::WithV(true),
                                   ROWS_COMMON(E));
       },
       "GET", "/_cat/pending_tasks",
       {"format=json", "h=source", "help=false", "local=true", "master_timeout=1000ms", "s=source", "time=ms",
        "v=true"},
       false, true},
      {"Cat.Plugins", [](API& a) { return a.Cat.Plugins(); }, "GET", "/_cat/plugins"},
      {"Cat.Plugins all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatPlugins;
         // The own key include_bootstrap falls between the common human and the own local, so the
         // expected text has own keys on both sides of the common ones.
         return a.Cat.Plugins(E::WithFormat("json"), E::WithH("name"), E::WithHelp(false),
                              E::WithIncludeBootstrap(true), E::WithLocal(false), E::WithMasterTimeout(1s),
                              E::WithS("name"), E::WithV(true), ROWS_COMMON(E));
       },
       "GET", "/_cat/plugins",
       {"format=json", "h=name", "help=false", "include_bootstrap=true", "local=false", "master_timeout=1000ms",
        "s=name", "v=true"},
       false, true},
      {"Cat.Recovery", [](API& a) { return a.Cat.Recovery(); }, "GET", "/_cat/recovery"},
      {"Cat.Recovery one empty name", [](API& a) { return a.Cat.Recovery(ferriskclient::fkapi::CatRecovery::WithIndex("")); },
       "GET", "/_cat/recovery/", {"index="}},
      {"Cat.Recovery all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatRecovery;
         // Like the fields of Cat.Fielddata, the index list is sent in both the path and the
         // query. The case before this one takes that to the edge: one empty name gives the path
         // "/_cat/recovery/" and also "index=" with no value. Its braces matter, since they make
         // "index=" a list of pairs rather than a raw query text.
         return a.Cat.Recovery(E::WithIndex("i1", "i2"), E::WithActiveOnly(true), E::WithBytes("b"),
                               E::WithDetailed(false), E::WithFormat("json"), E::WithH("index"), E::WithHelp(false),
                               E::WithS("index"), E::WithTime("ms"), E::WithV(true), ROWS_COMMON(E));
       },
       "GET", "/_cat/recovery/i1,i2",
       {"index=i1%2Ci2", "active_only=true", "bytes=b", "detailed=false", "format=json", "h=index", "help=false",
        "s=index", "time=ms", "v=true"},
       false, true},
      {"Cat.Repositories", [](API& a) { return a.Cat.Repositories(); }, "GET", "/_cat/repositories"},
      {"Cat.Repositories all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatRepositories;
         return a.Cat.Repositories(E::WithFormat("json"), E::WithH("id"), E::WithHelp(true), E::WithLocal(true),
                                   E::WithMasterTimeout(1s), E::WithS("id"), E::WithV(false), ROWS_COMMON(E));
       },
       "GET", "/_cat/repositories",
       {"format=json", "h=id", "help=true", "local=true", "master_timeout=1000ms", "s=id", "v=false"}, false, true},
      {"Cat.Segments", [](API& a) { return a.Cat.Segments(); }, "GET", "/_cat/segments"},
      {"Cat.Segments all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatSegments;
         // Unlike Cat.Recovery, this call sends its index list in the path only. An index key in
         // the query would fail the exact comparison.
         return a.Cat.Segments(E::WithIndex("i1", "i2"), E::WithBytes("kb"), E::WithFormat("json"), E::WithH("id"),
                               E::WithHelp(false), E::WithS("id"), E::WithV(true), ROWS_COMMON(E));
       },
       "GET", "/_cat/segments/i1,i2", {"bytes=kb", "format=json", "h=id", "help=false", "s=id", "v=true"}, false,
       true},
      {"Cat.Shards", [](API& a) { return a.Cat.Shards(); }, "GET", "/_cat/shards"},
      {"Cat.Shards all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatShards;
         return a.Cat.Shards(E::WithIndex("i1", "i2"), E::WithBytes("kb"), E::WithFormat("json"), E::WithH("shard"),
                             E::WithHelp(false), E::WithMasterTimeout(1s), E::WithS("shard"), E::WithTime("s"),
                             E::WithV(true), ROWS_COMMON(E));
       },
       "GET", "/_cat/shards/i1,i2",
       {"bytes=kb", "format=json", "h=shard", "help=false", "master_timeout=1000ms", "s=shard", "time=s", "v=true"},
       false, true},
      {"Cat.Snapshots", [](API& a) { return a.Cat.Snapshots(); }, "GET", "/_cat/snapshots"},
      {"Cat.Snapshots all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatSnapshots;
         // The repository forms the last path segment and has no query key of its own.
         // RecordedPathParts below expects it to be reported under the name "repository".
         return a.Cat.Snapshots(E::WithRepository("r1"), E::WithFormat("json"), E::WithH("id"), E::WithHelp(false),
                                E::WithIgnoreUnavailable(true), E::WithMasterTimeout(1s), E::WithS("id"),
                                E::WithTime("s"), E::WithV(false), ROWS_COMMON(E));
       },
       "GET", "/_cat/snapshots/r1",
       {"format=json", "h=id", "help=false", "ignore_unavailable=true", "master_timeout=1000ms", "s=id", "time=s",
        "v=false"},
       false, true},
      {"Cat.Tasks", [](API& a) { return a.Cat.Tasks(); }, "GET", "/_cat/tasks"},
      {"Cat.Tasks all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatTasks;
         // Nothing here goes into the path: actions and nodes are lists sent as query values with
         // escaped commas. The parent task id is a single text whose colon is escaped, so "n1:7"
         // becomes n1%3A7.
         return a.Cat.Tasks(E::WithActions("a1", "a2"), E::WithDetailed(false), E::WithFormat("json"),
                            E::WithH("action"), E::WithHelp(false), E::WithNodes("n1", "n2"),
                            E::WithParentTaskID("n1:7"), E::WithS("action"), E::WithTime("ms"), E::WithV(true),
                            ROWS_COMMON(E));
       },
       "GET", "/_cat/tasks",
       {"actions=a1%2Ca2", "detailed=false", "format=json", "h=action", "help=false", "nodes=n1%2Cn2",
        "parent_task_id=n1%3A7", "s=action", "time=ms", "v=true"},
       false, true},
      {"Cat.Templates", [](API& a) { return a.Cat.Templates(); }, "GET", "/_cat/templates"},
      {"Cat.Templates all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatTemplates;
         // The name is one text that happens to contain a comma. The path keeps both characters,
         // so "t,*" arrives just as a list of "t" and "*" would; an empty name, by contrast, is
         // treated as unset.
         return a.Cat.Templates(E::WithName("t,*"), E::WithFormat("json"), E::WithH("name"), E::WithHelp(true),
                                E::WithLocal(false), E::WithMasterTimeout(1s), E::WithS("name"), E::WithV(true),
                                ROWS_COMMON(E));
       },
       "GET", "/_cat/templates/t,*",
       {"format=json", "h=name", "help=true", "local=false", "master_timeout=1000ms", "s=name", "v=true"}, false, true},
      {"Cat.ThreadPool", [](API& a) { return a.Cat.ThreadPool(); }, "GET", "/_cat/thread_pool"},
      {"Cat.ThreadPool all",
       [](API& a) {
         using E = ferriskclient::fkapi::CatThreadPool;
         // The patterns are a list and become the path segment "write,search". They have no query
         // key, so the expected pairs don't mention them.
         return a.Cat.ThreadPool(E::WithThreadPoolPatterns("write", "search"), E::WithFormat("json"),
                                 E::WithH("name"), E::WithHelp(false), E::WithLocal(true), E::WithMasterTimeout(1s),
                                 E::WithS("name"), E::WithTime("s"), E::WithV(true), ROWS_COMMON(E));
       },
       "GET", "/_cat/thread_pool/write,search",
       {"format=json", "h=name", "help=false", "local=true", "master_timeout=1000ms", "s=name", "time=s", "v=true"},
       false, true},
      // Empty texts, empty lists and zero durations send nothing; a later option replaces an earlier one.
      {"Cat.Shards unset and replaced",
       [](API& a) {
         using E = ferriskclient::fkapi::CatShards;
         // The second WithIndex replaces the first instead of adding to it, so the path is "i9"
         // and not "old,i9"; format goes from empty to json the same way. WithH gets an explicit
         // empty vector because an empty text would be a list of one item. Of the eight options
         // only format=json is left in the query.
         return a.Cat.Shards(E::WithIndex("old"), E::WithIndex("i9"), E::WithFormat(""), E::WithFormat("json"),
                             E::WithH(std::vector<std::string>{}), E::WithBytes(""), E::WithTime(""),
                             E::WithMasterTimeout(0s));
       },
       "GET", "/_cat/shards/i9", {"format=json"}},
      // A value holding "/", "?", "#" or a blank stays one segment; sub-delimiters, ":" and "@" stay.
      {"Cat.Indices escaping",
       [](API& a) { return a.Cat.Indices(ferriskclient::fkapi::CatIndices::WithIndex("a/b?c#d e", "x:y@z!$&'()*+;=")); }, "GET",
       "/_cat/indices/a%2Fb%3Fc%23d%20e,x:y@z!$&'()*+;="},
  };
  // clang-format on
}

// Test names come from the case names through TestName, which turns "Cat.Shards all" into
// "Cat_Shards_all". GoogleTest requires parameterized names to be unique within a suite, so two
// case names that differ only in punctuation or blanks would collide.
ROWS_SUITE(ClusterCat, ClusterCatCases());

// The target is a required path value, so an empty list is an error. An optional list behaves
// differently: an empty index list for Cluster.Health just leaves its segment out and the request
// is sent.
TEST(ClusterCatRows, ClusterInfoRefusesAnEmptyTarget) {
  // CheckRefusal compares the whole message, so a change of wording fails here too. It also
  // requires that the transport recorded no request and that the instrumentation saw exactly two
  // events, a Start and a Close, so the refusal must come after the instrumentation has started
  // and must still close it.
  CheckRefusal({[](API& a) { return a.Cluster.Info({}); }, "target is required and cannot be nil or empty"});
}

// Which path parts an instrumentation hears of, under which names and in which order.
TEST(ClusterCatRows, RecordedPathParts) {
  // Pairs a call with the parts it must report. The values are compared before escaping: an index
  // of "a/b" is reported as index=a/b although the path carries a%2Fb.
  struct R {
    // RecordedParts runs this against an instrumented transport and expects success, so a refused
    // call can't be listed here.
    std::function<Result(API&)> call;
    // Each entry is the event text after the 15 characters of "RecordPathPart ", with list items
    // joined by commas. An empty vector means that no part is reported, as for the node ids of
    // Cluster.Stats even though they are in its path. That differs from the single entry "index=",
    // which Cat.Recovery reports for one empty name.
    std::vector<std::string> parts;
  };
  // clang-format off
  std::vector<R> cases = {
      {[](API& a) { return a.Cluster.State(); }, {}},
      {[](API& a) {
         using E = ferriskclient::fkapi::ClusterState;
         // The index is set first but the metric is reported first, so the reports follow the
         // order of the path segments and not that of the options.
         return a.Cluster.State(E::WithIndex("i1"), E::WithMetric("m1", "m2"));
       },
       {"metric=m1,m2", "index=i1"}},
      {[](API& a) { return a.Cluster.Stats(ferriskclient::fkapi::ClusterStats::WithNodeID("n1")); }, {}},
      {[](API& a) { return a.Cluster.Health(ferriskclient::fkapi::ClusterHealth::WithIndex("a/b")); }, {"index=a/b"}},
      {[](API& a) { return a.Cluster.Info({"http", "ingest"}); }, {"target=http,ingest"}},
      {[](API& a) { return a.Bulk(kBody); }, {}},
      {[](API& a) { return a.Bulk(kBody, ferriskclient::fkapi::Bulk::WithIndex("i1")); }, {"index=i1"}},
      {[](API& a) { return a.ClearScroll(ferriskclient::fkapi::ClearScroll::WithScrollID("s1", "s2")); }, {"scroll_id=s1,s2"}},
      {[](API& a) { return a.Cat.Aliases(ferriskclient::fkapi::CatAliases::WithName("a", "b")); }, {"name=a,b"}},
      {[](API& a) { return a.Cat.Allocation(ferriskclient::fkapi::CatAllocation::WithNodeID("n1")); }, {"node_id=n1"}},
      {[](API& a) { return a.Cat.ComponentTemplates(ferriskclient::fkapi::CatComponentTemplates::WithName("c")); }, {"name=c"}},
      {[](API& a) { return a.Cat.Count(ferriskclient::fkapi::CatCount::WithIndex("i")); }, {"index=i"}},
      {[](API& a) { return a.Cat.Fielddata(ferriskclient::fkapi::CatFielddata::WithFields("f")); }, {"fields=f"}},
      {[](API& a) { return a.Cat.Indices(ferriskclient::fkapi::CatIndices::WithIndex("i")); }, {"index=i"}},
      {[](API& a) { return a.Cat.Recovery(ferriskclient::fkapi::CatRecovery::WithIndex("")); }, {"index="}},
      {[](API& a) { return a.Cat.Recovery(); }, {}},
      {[](API& a) { return a.Cat.Segments(ferriskclient::fkapi::CatSegments::WithIndex("i")); }, {"index=i"}},
      {[](API& a) { return a.Cat.Shards(ferriskclient::fkapi::CatShards::WithIndex("i1", "i2")); }, {"index=i1,i2"}},
      {[](API& a) { return a.Cat.Snapshots(ferriskclient::fkapi::CatSnapshots::WithRepository("r")); }, {"repository=r"}},
      {[](API& a) { return a.Cat.Templates(ferriskclient::fkapi::CatTemplates::WithName("")); }, {}},
      {[](API& a) { return a.Cat.Templates(ferriskclient::fkapi::CatTemplates::WithName("t")); }, {"name=t"}},
      {[](API& a) { return a.Cat.ThreadPool(ferriskclient::fkapi::CatThreadPool::WithThreadPoolPatterns("w")); },
       {"thread_pool_patterns=w"}},
      {[](API& a) { return a.Cat.Tasks(); }, {}},
  };
  // clang-format on
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(RecordedParts(cases[i].call), cases[i].parts) << "case " << i;
}

// The check walks the endpoint table, skips fields that aren't listed here, and then requires that
// each listed field was found. A renamed or removed endpoint therefore fails, but a newly added
// one goes unnoticed until it gets a line in this map.
TEST(ClusterCatRows, NamesTypesAndArguments) {
  // Only required values count as positional arguments, so just Cluster.Info and Bulk have any: a
  // string list named Target and a body stream named Body. Index, name and node id values that
  // reach the path through options are not listed, which is why the other entries have an empty
  // list.
  CheckTypesAndArgs({
      {"Cat.Aliases", {"CatAliases", {}}},
      {"Cat.Allocation", {"CatAllocation", {}}},
      {"Cat.ComponentTemplates", {"CatComponentTemplates", {}}},
      {"Cat.Count", {"CatCount", {}}},
      {"Cat.Fielddata", {"CatFielddata", {}}},
      {"Cat.Health", {"CatHealth", {}}},
      {"Cat.Help", {"CatHelp", {}}},
      {"Cat.Indices", {"CatIndices", {}}},
      {"Cat.Master", {"CatMaster", {}}},
      {"Cat.Nodeattrs", {"CatNodeattrs", {}}},
      {"Cat.Nodes", {"CatNodes", {}}},
      {"Cat.PendingTasks", {"CatPendingTasks", {}}},
      {"Cat.Plugins", {"CatPlugins", {}}},
      {"Cat.Recovery", {"CatRecovery", {}}},
      {"Cat.Repositories", {"CatRepositories", {}}},
      {"Cat.Segments", {"CatSegments", {}}},
      {"Cat.Shards", {"CatShards", {}}},
      {"Cat.Snapshots", {"CatSnapshots", {}}},
      {"Cat.Tasks", {"CatTasks", {}}},
      {"Cat.Templates", {"CatTemplates", {}}},
      {"Cat.ThreadPool", {"CatThreadPool", {}}},
      {"Cluster.AllocationExplain", {"ClusterAllocationExplain", {}}},
      {"Cluster.DeleteVotingConfigExclusions", {"ClusterDeleteVotingConfigExclusions", {}}},
      {"Cluster.Health", {"ClusterHealth", {}}},
      {"Cluster.Info", {"ClusterInfo", {{"Target", L}}}},
      {"Cluster.PendingTasks", {"ClusterPendingTasks", {}}},
      {"Cluster.PostVotingConfigExclusions", {"ClusterPostVotingConfigExclusions", {}}},
      {"Cluster.RemoteInfo", {"ClusterRemoteInfo", {}}},
      {"Cluster.Reroute", {"ClusterReroute", {}}},
      {"Cluster.State", {"ClusterState", {}}},
      {"Cluster.Stats", {"ClusterStats", {}}},
      {"Bulk", {"Bulk", {{"Body", B}}}},
      {"Capabilities", {"Capabilities", {}}},
      {"ClearScroll", {"ClearScroll", {}}},
  });
}

// Record fields stand in the documented order (designated initializers only compile in it).
TEST(ClusterCatRows, RecordFieldOrder) {
  // C++20 allows fields to be skipped in a designated initializer but not reordered, so swapping
  // two of these members in the record breaks the build. Index comes before Metric here, although
  // the path has them the other way round.
  ferriskclient::fkapi::ClusterStateRequest s{
      .Index = {"i"}, .Metric = {"m"}, .AllowNoIndices = true, .WaitForMetadataVersion = 1};
  // Index stands before Body in the record, although Body is the call's positional argument and
  // the index is an option.
  ferriskclient::fkapi::BulkRequest b{
      .Index = "i", .Body = "{}", .ListExecutedPipelines = true, .DocumentType = "t", .WaitForActiveShards = "1"};
  // Here the order is the opposite of the bulk record: the body comes before the value used in the
  // path.
  ferriskclient::fkapi::ClearScrollRequest c{.Body = "{}", .ScrollID = {"s"}};
  // Pretty belongs to the common fields that follow a record's own ones, so naming it after Target
  // checks that boundary.
  ferriskclient::fkapi::ClusterInfoRequest i{.Target = {"t"}, .Pretty = true};
  // The real check is that the initializers above compile. The sum reads one value from each
  // record, a one-item metric list, the one-letter type "t", one scroll id and one target, giving
  // 1 + 1 + 1 + 1 = 4.
  EXPECT_EQ(s.Metric.size() + b.DocumentType.size() + c.ScrollID.size() + i.Target.size(), 4u);
}

}  // namespace
