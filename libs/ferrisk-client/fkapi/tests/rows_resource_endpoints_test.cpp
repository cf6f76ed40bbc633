// The endpoints the provider's resources call (cluster settings, indices, ingest, snapshots, lifecycles,
// security, watches, enrich, transforms, ...), through the table against a recording transport: once
// with their positional arguments alone and once with every option they offer. The expected requests
// are written out by hand from the endpoints' documented method, path and query keys.
#include "libs/ferrisk-client/fkapi/tests/rows.h"

namespace fkapi_rows {
namespace {

// Builds the table of expected HTTP requests for the resource endpoints. A row holds a label, a
// lambda that makes the call on the API it is given, and the method, escaped path and query that
// call should produce. Two trailing flags follow: the first is true where the call passes kBody,
// the second where it sets the shared options of ROWS_COMMON or an opaque id. Query keys stand in
// alphabetical order, whatever the order of options in the call. ROWS_SUITE runs the rows; the
// tests after it cover refusals, option makers and a few URL shapes of their own.
std::vector<Case> ResourceEndpointCases() {
  // clang-format off
  return {
      // ---- Cluster: settings and component templates ----
      {"Cluster.GetSettings", [](API& a) { return a.Cluster.GetSettings(); }, "GET", "/_cluster/settings", ""},
      {"Cluster.GetSettings all",
       [](API& a) {
         using E = ferriskclient::fkapi::ClusterGetSettings;
         // Durations reach the query as text in one of two units. From one millisecond up they are
         // whole milliseconds, so 30s gives master_timeout=30000ms; below that they are
         // nanoseconds, so 500us gives timeout=500000nanos. ROWS_COMMON accounts for the four keys
         // error_trace, filter_path, human and pretty, and the comma inside the filter list is
         // escaped as %2C.
         return a.Cluster.GetSettings(E::WithFlatSettings(true), E::WithIncludeDefaults(false),
                                      E::WithMasterTimeout(30s), E::WithTimeout(500us), ROWS_COMMON(E));
       },
       "GET", "/_cluster/settings",
       "error_trace=true&filter_path=a%2Cb&flat_settings=true&human=true&include_defaults=false&"
       "master_timeout=30000ms&pretty=true&timeout=500000nanos",
       false, true},
      {"Cluster.PutSettings", [](API& a) { return a.Cluster.PutSettings(kBody); }, "PUT", "/_cluster/settings", "",
       true},
      {"Cluster.PutSettings all",
       [](API& a) {
         using E = ferriskclient::fkapi::ClusterPutSettings;
         // A flag set to false is sent as flat_settings=false and not dropped, so leaving an
         // option out and setting it to false are two different requests; the row before has an
         // empty query. Two minutes are written as 120000ms, with no larger unit.
         return a.Cluster.PutSettings(kBody, E::WithFlatSettings(false), E::WithMasterTimeout(2min),
                                      E::WithTimeout(30s), ROWS_COMMON(E));
       },
       "PUT", "/_cluster/settings",
       "error_trace=true&filter_path=a%2Cb&flat_settings=false&human=true&master_timeout=120000ms&pretty=true&"
       "timeout=30000ms",
       true, true},
      {"Cluster.GetComponentTemplate", [](API& a) { return a.Cluster.GetComponentTemplate(); }, "GET",
       "/_component_template", ""},
      {"Cluster.GetComponentTemplate all",
       [](API& a) {
         using E = ferriskclient::fkapi::ClusterGetComponentTemplate;
         // Several names make one path segment, joined by a bare comma, while the comma in
         // filter_path is escaped. The star of b* also stays as it is here, unlike the index
         // template name further down, where it becomes %2A. Without WithName both the segment and
         // its slash are gone, as the row before shows.
         return a.Cluster.GetComponentTemplate(E::WithName("a", "b*"), E::WithIncludeDefaults(true),
                                               E::WithLocal(false), E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "GET", "/_component_template/a,b*",
       "error_trace=true&filter_path=a%2Cb&human=true&include_defaults=true&local=false&master_timeout=1000ms&"
       "pretty=true",
       false, true},
      {"Cluster.PutComponentTemplate", [](API& a) { return a.Cluster.PutComponentTemplate("t1", kBody); }, "PUT",
       "/_component_template/t1", "", true},
      {"Cluster.PutComponentTemplate all",
       [](API& a) {
         using E = ferriskclient::fkapi::ClusterPutComponentTemplate;
         // The name is positional and lands in the path, while create and the two timeouts go to
         // the query. The key create sorts ahead of error_trace and so opens the expected string;
         // a further option has to be slotted in by the spelling of its key, not by its place in
         // the call.
         return a.Cluster.PutComponentTemplate("t1", kBody, E::WithCreate(true), E::WithMasterTimeout(1s),
                                               E::WithTimeout(2s), ROWS_COMMON(E));
       },
       "PUT", "/_component_template/t1",
       "create=true&error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&timeout=2000ms",
       true, true},
      // Sub-delimiters, ":" and "@" stay; "/", "?" and the blank are escaped.
      {"Cluster.DeleteComponentTemplate",
       [](API& a) { return a.Cluster.DeleteComponentTemplate("a/b?c d:e@f+g"); }, "DELETE",
       "/_component_template/a%2Fb%3Fc%20d:e@f+g", ""},
      {"Cluster.DeleteComponentTemplate empty", [](API& a) { return a.Cluster.DeleteComponentTemplate(""); },
       "DELETE", "/_component_template/", ""},
      {"Cluster.DeleteComponentTemplate all",
       [](API& a) {
         using E = ferriskclient::fkapi::ClusterDeleteComponentTemplate;
         // The two rows before this one fix what happens to awkward names. An empty name is not
         // refused but leaves a trailing slash, /_component_template/. A slash inside a name
         // becomes %2F, so it cannot open a further segment and point the DELETE at another
         // resource.
         return a.Cluster.DeleteComponentTemplate("t1", E::WithMasterTimeout(1s), E::WithTimeout(2s), ROWS_COMMON(E));
       },
       "DELETE", "/_component_template/t1",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&timeout=2000ms", false,
       true},
      {"Cluster.ExistsComponentTemplate", [](API& a) { return a.Cluster.ExistsComponentTemplate("t1"); }, "HEAD",
       "/_component_template/t1", ""},
      {"Cluster.ExistsComponentTemplate all",
       [](API& a) {
         using E = ferriskclient::fkapi::ClusterExistsComponentTemplate;
         // Get, put, delete and exists by name share this path, so the expected method HEAD is
         // what catches a mix-up between the four.
         return a.Cluster.ExistsComponentTemplate("t1", E::WithLocal(false), E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "HEAD", "/_component_template/t1",
       "error_trace=true&filter_path=a%2Cb&human=true&local=false&master_timeout=1000ms&pretty=true", false, true},

      // ---- Indices ----
      {"Indices.Create", [](API& a) { return a.Indices.Create("books"); }, "PUT", "/books", ""},
      {"Indices.Create empty", [](API& a) { return a.Indices.Create(""); }, "PUT", "/", ""},
      {"Indices.Create all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesCreate;
         // The body is optional for this endpoint: the plain row sends none and leaves its flag
         // unset, while WithBody turns the flag to true here. The shard count is passed as text,
         // so such an option can hold a number like 2 or the word all, as the row for closing an
         // index does. An empty index name is sent as PUT on the path /.
         return a.Indices.Create("books", E::WithBody(kBody), E::WithMasterTimeout(30s), E::WithTimeout(1s),
                                 E::WithWaitForActiveShards("2"), ROWS_COMMON(E));
       },
       "PUT", "/books",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=30000ms&pretty=true&timeout=1000ms&"
       "wait_for_active_shards=2",
       true, true},
      {"Indices.Get", [](API& a) { return a.Indices.Get({"books"}); }, "GET", "/books", ""},
      {"Indices.Get one empty name", [](API& a) { return a.Indices.Get({""}); }, "GET", "/", ""},
      {"Indices.Get all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesGet;
         // The index list is positional and has no option maker, which a static_assert near the
         // end of the file holds in place. The two names become the single segment a,b. A list
         // with one empty name passes and yields the path /, whereas a list with no names is
         // refused before anything is sent, as the RequiredParts test checks.
         return a.Indices.Get({"a", "b"}, E::WithAllowNoIndices(false), E::WithExpandWildcards("open"),
                              E::WithFeatures("aliases"), E::WithFlatSettings(true), E::WithIgnoreUnavailable(true),
                              E::WithIncludeDefaults(false), E::WithLocal(true), E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "GET", "/a,b",
       "allow_no_indices=false&error_trace=true&expand_wildcards=open&features=aliases&filter_path=a%2Cb&"
       "flat_settings=true&human=true&ignore_unavailable=true&include_defaults=false&local=true&"
       "master_timeout=1000ms&pretty=true",
       false, true},
      // A value holding "/", "?" or "#" stays inside its segment.
      {"Indices.Delete", [](API& a) { return a.Indices.Delete({"a/_doc", "x?y#z"}); }, "DELETE",
       "/a%2F_doc,x%3Fy%23z", ""},
      {"Indices.Delete all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesDelete;
         // In the row before, each name is escaped by itself and the comma that joins them stays
         // bare: a/_doc gives a%2F_doc and x?y#z gives x%3Fy%23z. Left unescaped, the slash would
         // aim the DELETE at a different path, the question mark would start the query and the
         // hash would start a fragment.
         return a.Indices.Delete({"a", "b"}, E::WithAllowNoIndices(true), E::WithExpandWildcards("all"),
                                 E::WithIgnoreUnavailable(false), E::WithMasterTimeout(1s), E::WithTimeout(2s),
                                 ROWS_COMMON(E));
       },
       "DELETE", "/a,b",
       "allow_no_indices=true&error_trace=true&expand_wildcards=all&filter_path=a%2Cb&human=true&"
       "ignore_unavailable=false&master_timeout=1000ms&pretty=true&timeout=2000ms",
       false, true},
      NoScheme({"Indices.PutMapping", [](API& a) { return a.Indices.PutMapping({"books"}, kBody); }, "PUT",
                "/books/_mapping", "", true, false}),
      NoScheme({"Indices.PutMapping no index", [](API& a) { return a.Indices.PutMapping({}, kBody); }, "PUT",
                "/_mapping", "", true, false}),
      NoScheme({"Indices.PutMapping all",
                [](API& a) {
                  using E = ferriskclient::fkapi::IndicesPutMapping;
                  // The three mapping rows go through NoScheme because this endpoint gives its URL
                  // without a scheme. With an empty list the index segment is dropped and the path
                  // is /_mapping, so here a positional list may be empty, in contrast to
                  // Indices.Get and Indices.Delete. A list holding one empty name is not in the
                  // table: it has its own PutMapping test below.
                  return a.Indices.PutMapping({"a", "b"}, kBody, E::WithAllowNoIndices(true),
                                              E::WithExpandWildcards("open"), E::WithIgnoreUnavailable(true),
                                              E::WithMasterTimeout(1s), E::WithTimeout(2s),
                                              E::WithWriteIndexOnly(false), ROWS_COMMON(E));
                },
                "PUT", "/a,b/_mapping",
                "allow_no_indices=true&error_trace=true&expand_wildcards=open&filter_path=a%2Cb&human=true&"
                "ignore_unavailable=true&master_timeout=1000ms&pretty=true&timeout=2000ms&write_index_only=false",
                true, true}),
      {"Indices.PutSettings", [](API& a) { return a.Indices.PutSettings(kBody); }, "PUT", "/_settings", "", true},
      {"Indices.PutSettings all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesPutSettings;
         // The index is an option here, though the mapping call above takes it as an argument;
         // leaving it out shrinks the path from /books/_settings to /_settings. In the query
         // preserve_existing comes before pretty, since the two keys first differ in their fourth
         // letter and s sorts before t.
         return a.Indices.PutSettings(kBody, E::WithIndex("books"), E::WithAllowNoIndices(false),
                                      E::WithExpandWildcards("open"), E::WithFlatSettings(true),
                                      E::WithIgnoreUnavailable(true), E::WithMasterTimeout(1s),
                                      E::WithPreserveExisting(false), E::WithReopen(true), E::WithTimeout(2s),
                                      ROWS_COMMON(E));
       },
       "PUT", "/books/_settings",
       "allow_no_indices=false&error_trace=true&expand_wildcards=open&filter_path=a%2Cb&flat_settings=true&"
       "human=true&ignore_unavailable=true&master_timeout=1000ms&preserve_existing=false&pretty=true&reopen=true&"
       "timeout=2000ms",
       true, true},
      {"Indices.PutAlias", [](API& a) { return a.Indices.PutAlias({"books"}, "alias1"); }, "PUT",
       "/books/_aliases/alias1", ""},
      {"Indices.PutAlias empty name", [](API& a) { return a.Indices.PutAlias({"books"}, ""); }, "PUT",
       "/books/_aliases/", ""},
      {"Indices.PutAlias all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesPutAlias;
         // Putting and deleting an alias use the segment _aliases, while the get and exists calls
         // further down use _alias, so an expected path cannot be copied from one pair to the
         // other. The alias name may be empty, which gives /books/_aliases/, but the index list
         // may not.
         return a.Indices.PutAlias({"a", "b"}, "x", E::WithBody(kBody), E::WithMasterTimeout(1s), E::WithTimeout(2s),
                                   ROWS_COMMON(E));
       },
       "PUT", "/a,b/_aliases/x",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&timeout=2000ms", true, true},
      {"Indices.DeleteAlias", [](API& a) { return a.Indices.DeleteAlias({"a", "b"}, {"x"}); }, "DELETE",
       "/a,b/_aliases/x", ""},
      {"Indices.DeleteAlias all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesDeleteAlias;
         // Both lists are positional and become two segments, each joined on its own: the index a
         // and the aliases x and y give /a/_aliases/x,y. When both lists are empty the refusal
         // names the index, so that list is checked first.
         return a.Indices.DeleteAlias({"a"}, {"x", "y"}, E::WithMasterTimeout(1s), E::WithTimeout(2s), ROWS_COMMON(E));
       },
       "DELETE", "/a/_aliases/x,y",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&timeout=2000ms", false,
       true},
      {"Indices.PutIndexTemplate", [](API& a) { return a.Indices.PutIndexTemplate("t", kBody); }, "PUT",
       "/_index_template/t", "", true},
      {"Indices.PutIndexTemplate all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesPutIndexTemplate;
         // The blank in "c d" is written as a plus sign, because query values use form encoding,
         // while a blank in a path becomes %20, as in the row that deletes a component template.
         // The value makes the row fail if the path encoder were used for the query.
         return a.Indices.PutIndexTemplate("t", kBody, E::WithCause("c d"), E::WithCreate(false),
                                           E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "PUT", "/_index_template/t",
       "cause=c+d&create=false&error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true",
       true, true},
      {"Indices.GetIndexTemplate", [](API& a) { return a.Indices.GetIndexTemplate(); }, "GET", "/_index_template",
       ""},
      {"Indices.GetIndexTemplate all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesGetIndexTemplate;
         // Here the star is escaped, so logs-* becomes logs-%2A. An empty string given to WithName
         // counts as no name and leaves the segment out, which the IndexTemplate test at the end
         // of the file checks; a positional name that is empty keeps its slash instead.
         return a.Indices.GetIndexTemplate(E::WithName("logs-*"), E::WithFlatSettings(true),
                                           E::WithIncludeDefaults(false), E::WithLocal(true),
                                           E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "GET", "/_index_template/logs-%2A",
       "error_trace=true&filter_path=a%2Cb&flat_settings=true&human=true&include_defaults=false&local=true&"
       "master_timeout=1000ms&pretty=true",
       false, true},
      {"Indices.DeleteIndexTemplate", [](API& a) { return a.Indices.DeleteIndexTemplate("t"); }, "DELETE",
       "/_index_template/t", ""},
      {"Indices.DeleteIndexTemplate all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesDeleteIndexTemplate;
         // The two timeouts differ, 1000ms against 2000ms, so the row fails if the options were
         // written to each other's keys. With equal values such a swap would pass unseen.
         return a.Indices.DeleteIndexTemplate("t", E::WithMasterTimeout(1s), E::WithTimeout(2s), ROWS_COMMON(E));
       },
       "DELETE", "/_index_template/t",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&timeout=2000ms", false,
       true},
      {"Indices.PutDataLifecycle", [](API& a) { return a.Indices.PutDataLifecycle({"ds"}); }, "PUT",
       "/_data_stream/ds/_lifecycle", ""},
      {"Indices.PutDataLifecycle one empty name", [](API& a) { return a.Indices.PutDataLifecycle({""}); }, "PUT",
       "/_data_stream//_lifecycle", ""},
      {"Indices.PutDataLifecycle all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesPutDataLifecycle;
         // The names stand in the middle of the path, so a single empty one leaves a double slash,
         // /_data_stream//_lifecycle, as the row before expects. For an empty list the refusal
         // speaks of name and not of index, here and in the get and delete calls for the same
         // path.
         return a.Indices.PutDataLifecycle({"a", "b"}, E::WithBody(kBody), E::WithExpandWildcards("all"),
                                           E::WithMasterTimeout(1s), E::WithTimeout(2s), ROWS_COMMON(E));
       },
       "PUT", "/_data_stream/a,b/_lifecycle",
       "error_trace=true&expand_wildcards=all&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&"
       "timeout=2000ms",
       true, true},
      {"Indices.GetDataLifecycle", [](API& a) { return a.Indices.GetDataLifecycle({"ds"}); }, "GET",
       "/_data_stream/ds/_lifecycle", ""},
      {"Indices.GetDataLifecycle all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesGetDataLifecycle;
         // Among the keys that begin with e, error_trace comes before expand_wildcards because r
         // sorts before x. This call sets master_timeout alone; the put and delete calls on the
         // same path also have timeout.
         return a.Indices.GetDataLifecycle({"ds"}, E::WithExpandWildcards("open"), E::WithIncludeDefaults(false),
                                           E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "GET", "/_data_stream/ds/_lifecycle",
       "error_trace=true&expand_wildcards=open&filter_path=a%2Cb&human=true&include_defaults=false&"
       "master_timeout=1000ms&pretty=true",
       false, true},
      {"Indices.DeleteDataLifecycle", [](API& a) { return a.Indices.DeleteDataLifecycle({"ds"}); }, "DELETE",
       "/_data_stream/ds/_lifecycle", ""},
      {"Indices.DeleteDataLifecycle all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesDeleteDataLifecycle;
         // PUT, GET and DELETE on this one path are three endpoints, so a wrong method here would
         // be another operation and not just a wrong string.
         return a.Indices.DeleteDataLifecycle({"ds"}, E::WithExpandWildcards("open"), E::WithMasterTimeout(1s),
                                              E::WithTimeout(2s), ROWS_COMMON(E));
       },
       "DELETE", "/_data_stream/ds/_lifecycle",
       "error_trace=true&expand_wildcards=open&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&"
       "timeout=2000ms",
       false, true},
      {"Indices.CreateDataStream", [](API& a) { return a.Indices.CreateDataStream("ds"); }, "PUT",
       "/_data_stream/ds", ""},
      {"Indices.CreateDataStream empty", [](API& a) { return a.Indices.CreateDataStream(""); }, "PUT",
       "/_data_stream/", ""},
      {"Indices.CreateDataStream all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesCreateDataStream;
         // This is a PUT without a body: the first flag stays false even with the full set of
         // options. Creating an index is also a PUT but can take a body through WithBody, so the
         // method does not tell whether a body is expected.
         return a.Indices.CreateDataStream("ds", E::WithMasterTimeout(1s), E::WithTimeout(2s), ROWS_COMMON(E));
       },
       "PUT", "/_data_stream/ds",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&timeout=2000ms", false,
       true},
      {"Indices.DeleteDataStream", [](API& a) { return a.Indices.DeleteDataStream({"ds"}); }, "DELETE",
       "/_data_stream/ds", ""},
      {"Indices.DeleteDataStream all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesDeleteDataStream;
         // Deletion takes a list while creation takes a single name, so two data streams make one
         // request for a,b and not two requests. An empty list is refused; if it were sent, the
         // path would no longer say what to delete.
         return a.Indices.DeleteDataStream({"a", "b"}, E::WithExpandWildcards("all"), E::WithMasterTimeout(1s),
                                           ROWS_COMMON(E));
       },
       "DELETE", "/_data_stream/a,b",
       "error_trace=true&expand_wildcards=all&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true",
       false, true},
      {"Indices.GetDataStream", [](API& a) { return a.Indices.GetDataStream(); }, "GET", "/_data_stream", ""},
      {"Indices.GetDataStream all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesGetDataStream;
         // The names are an option here, against the positional list of the delete call above, so
         // the plain call goes to /_data_stream with no trailing slash and is not refused.
         // WithName takes the names as separate arguments and they are joined into a,b.
         return a.Indices.GetDataStream(E::WithName("a", "b"), E::WithExpandWildcards("all"),
                                        E::WithIncludeDefaults(false), E::WithMasterTimeout(1s), E::WithVerbose(true),
                                        ROWS_COMMON(E));
       },
       "GET", "/_data_stream/a,b",
       "error_trace=true&expand_wildcards=all&filter_path=a%2Cb&human=true&include_defaults=false&"
       "master_timeout=1000ms&pretty=true&verbose=true",
       false, true},

      // ---- Ingest pipelines ----
      {"Ingest.DeletePipeline", [](API& a) { return a.Ingest.DeletePipeline("p"); }, "DELETE", "/_ingest/pipeline/p",
       ""},
      {"Ingest.DeletePipeline all",
       [](API& a) {
         using E = ferriskclient::fkapi::IngestDeletePipeline;
         // A negative duration keeps its sign and falls under the nanosecond form: -5ns holds no
         // whole millisecond, so it is sent as -5nanos. The client neither rejects it nor turns it
         // into zero.
         return a.Ingest.DeletePipeline("p", E::WithMasterTimeout(1s), E::WithTimeout(-5ns), ROWS_COMMON(E));
       },
       "DELETE", "/_ingest/pipeline/p",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&timeout=-5nanos", false,
       true},
      {"Ingest.GetPipeline", [](API& a) { return a.Ingest.GetPipeline(); }, "GET", "/_ingest/pipeline", ""},
      {"Ingest.GetPipeline all",
       [](API& a) {
         using E = ferriskclient::fkapi::IngestGetPipeline;
         // The pipeline id is an option, but no key for it shows up in the query: it is path text,
         // /_ingest/pipeline/p. The same goes for the other options that fill a segment in this
         // table, except the script context further down, which is sent in both places.
         return a.Ingest.GetPipeline(E::WithPipelineID("p"), E::WithMasterTimeout(1s), E::WithSummary(false),
                                     ROWS_COMMON(E));
       },
       "GET", "/_ingest/pipeline/p",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&summary=false", false, true},
      {"Ingest.PutPipeline", [](API& a) { return a.Ingest.PutPipeline("p", kBody); }, "PUT", "/_ingest/pipeline/p",
       "", true},
      {"Ingest.PutPipeline all",
       [](API& a) {
         using E = ferriskclient::fkapi::IngestPutPipeline;
         // Zero is a real value here: if_version=0 is sent, so the option has to tell unset from
         // zero. The plain row shows the unset case, where the key is missing altogether. A check
         // that skipped zero values would break this row.
         return a.Ingest.PutPipeline("p", kBody, E::WithIfVersion(0), E::WithMasterTimeout(1s), E::WithTimeout(2s),
                                     ROWS_COMMON(E));
       },
       "PUT", "/_ingest/pipeline/p",
       "error_trace=true&filter_path=a%2Cb&human=true&if_version=0&master_timeout=1000ms&pretty=true&timeout=2000ms",
       true, true},

      // ---- Snapshot repositories ----
      {"Snapshot.CreateRepository", [](API& a) { return a.Snapshot.CreateRepository("r", kBody); }, "PUT",
       "/_snapshot/r", "", true},
      {"Snapshot.CreateRepository all",
       [](API& a) {
         using E = ferriskclient::fkapi::SnapshotCreateRepository;
         // If false were treated as unset, the query would end at timeout=2000ms and the request
         // would no longer ask for verification to be skipped. The keys timeout and verify close
         // the string because t and v sort after pretty.
         return a.Snapshot.CreateRepository("r", kBody, E::WithMasterTimeout(1s), E::WithTimeout(2s),
                                            E::WithVerify(false), ROWS_COMMON(E));
       },
       "PUT", "/_snapshot/r",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&timeout=2000ms&verify=false",
       true, true},
      {"Snapshot.DeleteRepository", [](API& a) { return a.Snapshot.DeleteRepository({"a", "b"}); }, "DELETE",
       "/_snapshot/a,b", ""},
      {"Snapshot.DeleteRepository all",
       [](API& a) {
         using E = ferriskclient::fkapi::SnapshotDeleteRepository;
         // A list of repositories goes into one request, a,b in the row before. An empty list is
         // refused with a message that begins with the word repository, where the index and data
         // stream calls say index or name.
         return a.Snapshot.DeleteRepository({"r"}, E::WithMasterTimeout(1s), E::WithTimeout(2s), ROWS_COMMON(E));
       },
       "DELETE", "/_snapshot/r",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&timeout=2000ms", false,
       true},
      {"Snapshot.GetRepository", [](API& a) { return a.Snapshot.GetRepository(); }, "GET", "/_snapshot", ""},
      {"Snapshot.GetRepository all",
       [](API& a) {
         using E = ferriskclient::fkapi::SnapshotGetRepository;
         // Unlike the delete call, get works without a repository and then asks for /_snapshot.
         // Optional lists such as this one are given as separate arguments to their maker, while
         // positional lists are braced.
         return a.Snapshot.GetRepository(E::WithRepository("a", "b"), E::WithLocal(true), E::WithMasterTimeout(1s),
                                         ROWS_COMMON(E));
       },
       "GET", "/_snapshot/a,b",
       "error_trace=true&filter_path=a%2Cb&human=true&local=true&master_timeout=1000ms&pretty=true", false, true},

      // ---- Index lifecycle ----
      {"ILM.DeleteLifecycle", [](API& a) { return a.ILM.DeleteLifecycle("p"); }, "DELETE", "/_ilm/policy/p", ""},
      {"ILM.DeleteLifecycle empty", [](API& a) { return a.ILM.DeleteLifecycle(""); }, "DELETE", "/_ilm/policy/",
       ""},
      {"ILM.DeleteLifecycle all",
       [](API& a) {
         using E = ferriskclient::fkapi::ILMDeleteLifecycle;
         // With nothing but the shared options the query has exactly four keys: error_trace,
         // filter_path, human and pretty. The same string recurs in the other rows that add no
         // query option of their own, so a change to ROWS_COMMON touches them as well.
         return a.ILM.DeleteLifecycle("p", ROWS_COMMON(E));
       },
       "DELETE", "/_ilm/policy/p", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"ILM.GetLifecycle", [](API& a) { return a.ILM.GetLifecycle(); }, "GET", "/_ilm/policy", ""},
      {"ILM.GetLifecycle all",
       [](API& a) {
         using E = ferriskclient::fkapi::ILMGetLifecycle;
         // WithPolicy fills the path and leaves the query at the four shared keys; without it the
         // path ends at policy with no slash. An empty policy in the positional delete call does
         // keep the slash and gives /_ilm/policy/.
         return a.ILM.GetLifecycle(E::WithPolicy("p"), ROWS_COMMON(E));
       },
       "GET", "/_ilm/policy/p", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"ILM.PutLifecycle", [](API& a) { return a.ILM.PutLifecycle("p"); }, "PUT", "/_ilm/policy/p", ""},
      {"ILM.PutLifecycle all",
       [](API& a) {
         using E = ferriskclient::fkapi::ILMPutLifecycle;
         // The policy's content comes in as an option, so the short call is a PUT that sends no
         // body, and its body flag is left unset. EnrichPutPolicy and PutUser take the body as an
         // argument instead.
         return a.ILM.PutLifecycle("p", E::WithBody(kBody), ROWS_COMMON(E));
       },
       "PUT", "/_ilm/policy/p", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", true, true},

      // ---- Security: users ----
      {"Security.PutUser", [](API& a) { return a.Security.PutUser("u", kBody); }, "PUT", "/_security/user/u", "",
       true},
      {"Security.PutUser all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityPutUser;
         // The refresh option is text and not a boolean, so it can hold wait_for here and true in
         // the neighbouring rows. DeleteByQuery further down is given a boolean refresh, so a
         // value cannot simply be moved between the two.
         return a.Security.PutUser("u", kBody, E::WithRefresh("wait_for"), ROWS_COMMON(E));
       },
       "PUT", "/_security/user/u", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&refresh=wait_for", true,
       true},
      {"Security.GetUser", [](API& a) { return a.Security.GetUser(); }, "GET", "/_security/user", ""},
      {"Security.GetUser all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityGetUser;
         // The doubled With is the maker's prefix in front of an option that itself begins with
         // With; its key in the query is with_profile_uid. The two user names are joined into one
         // segment and stay out of the query.
         return a.Security.GetUser(E::WithUsername("a", "b"), E::WithWithProfileUID(true), ROWS_COMMON(E));
       },
       "GET", "/_security/user/a,b",
       "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&with_profile_uid=true", false, true},
      // Everything but letters, digits and "-._~" is escaped here.
      {"Security.DeleteUser", [](API& a) { return a.Security.DeleteUser("a/b:c@d"); }, "DELETE",
       "/_security/user/a%2Fb%3Ac%40d", ""},
      {"Security.DeleteUser all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityDeleteUser;
         // User names are escaped more strictly than component template names: a/b:c@d gives
         // a%2Fb%3Ac%40d, while the colon and the at sign were left alone there. The expected path
         // of one endpoint therefore does not carry over to another as soon as the name holds such
         // characters.
         return a.Security.DeleteUser("u", E::WithRefresh("true"), ROWS_COMMON(E));
       },
       "DELETE", "/_security/user/u", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&refresh=true", false,
       true},
      {"Security.EnableUser", [](API& a) { return a.Security.EnableUser("u"); }, "PUT", "/_security/user/u/_enable",
       ""},
      {"Security.EnableUser empty", [](API& a) { return a.Security.EnableUser(""); }, "PUT",
       "/_security/user//_enable", ""},
      {"Security.EnableUser all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityEnableUser;
         // An empty user name is not refused, and as _enable follows it the path gets a double
         // slash, /_security/user//_enable. The two slashes must stay: folded into one, the path
         // would read as the user called _enable.
         return a.Security.EnableUser("u", E::WithRefresh("true"), ROWS_COMMON(E));
       },
       "PUT", "/_security/user/u/_enable", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&refresh=true",
       false, true},
      {"Security.DisableUser", [](API& a) { return a.Security.DisableUser("u"); }, "PUT",
       "/_security/user/u/_disable", ""},
      {"Security.DisableUser all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityDisableUser;
         // Enabling and disabling differ in the last segment alone. Both are a PUT without a body
         // and accept the same refresh option, so the path is what catches a mix-up.
         return a.Security.DisableUser("u", E::WithRefresh("true"), ROWS_COMMON(E));
       },
       "PUT", "/_security/user/u/_disable", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&refresh=true",
       false, true},
      {"Security.ChangePassword", [](API& a) { return a.Security.ChangePassword(kBody); }, "PUT",
       "/_security/user/_password", "", true},
      {"Security.ChangePassword all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityChangePassword;
         // The body is positional and the user is an option. Without WithUsername the path is
         // /_security/user/_password; with it the name goes in front of _password and not behind
         // it, giving /_security/user/u/_password.
         return a.Security.ChangePassword(kBody, E::WithUsername("u"), E::WithRefresh("true"), ROWS_COMMON(E));
       },
       "PUT", "/_security/user/u/_password", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&refresh=true",
       true, true},

      // ---- Security: roles and role mappings ----
      {"Security.PutRole", [](API& a) { return a.Security.PutRole("r", kBody); }, "PUT", "/_security/role/r", "",
       true},
      {"Security.PutRole all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityPutRole;
         // The text true and a boolean true look alike in the query, so refresh=true on its own
         // does not show which type the option has. The rows that pass wait_for do.
         return a.Security.PutRole("r", kBody, E::WithRefresh("true"), ROWS_COMMON(E));
       },
       "PUT", "/_security/role/r", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&refresh=true", true,
       true},
      {"Security.GetRole", [](API& a) { return a.Security.GetRole(); }, "GET", "/_security/role", ""},
      {"Security.GetRole all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityGetRole;
         // Both role names go into one request with alpha,beta as the last segment, in the order
         // in which the arguments were given.
         return a.Security.GetRole(E::WithName("alpha", "beta"), ROWS_COMMON(E));
       },
       "GET", "/_security/role/alpha,beta", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"Security.DeleteRole", [](API& a) { return a.Security.DeleteRole("r"); }, "DELETE", "/_security/role/r", ""},
      {"Security.DeleteRole all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityDeleteRole;
         // One role is deleted by its name in the path. BulkDeleteRole further down sends DELETE
         // to the same path without a name and takes a body, so losing the name here would turn
         // one endpoint into the other.
         return a.Security.DeleteRole("r", E::WithRefresh("true"), ROWS_COMMON(E));
       },
       "DELETE", "/_security/role/r", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&refresh=true", false,
       true},
      {"Security.PutRoleMapping", [](API& a) { return a.Security.PutRoleMapping("m", kBody); }, "PUT",
       "/_security/role_mapping/m", "", true},
      {"Security.PutRoleMapping all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityPutRoleMapping;
         // The segment is role_mapping and not role. Method, query and flags are the same as in
         // the PutRole row, so the path alone tells the two calls apart.
         return a.Security.PutRoleMapping("m", kBody, E::WithRefresh("true"), ROWS_COMMON(E));
       },
       "PUT", "/_security/role_mapping/m", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&refresh=true",
       true, true},
      {"Security.GetRoleMapping", [](API& a) { return a.Security.GetRoleMapping(); }, "GET",
       "/_security/role_mapping", ""},
      {"Security.GetRoleMapping all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityGetRoleMapping;
         // The names are optional for reading, while put and delete take a single name as an
         // argument. Reading without names goes to /_security/role_mapping with no trailing slash.
         return a.Security.GetRoleMapping(E::WithName("alpha", "beta"), ROWS_COMMON(E));
       },
       "GET", "/_security/role_mapping/alpha,beta", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true",
       false, true},
      {"Security.DeleteRoleMapping", [](API& a) { return a.Security.DeleteRoleMapping("m"); }, "DELETE",
       "/_security/role_mapping/m", ""},
      {"Security.DeleteRoleMapping all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityDeleteRoleMapping;
         return a.Security.DeleteRoleMapping("m", E::WithRefresh("true"), ROWS_COMMON(E));
       },
       "DELETE", "/_security/role_mapping/m",
       "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&refresh=true", false, true},

      // ---- Security: API keys ----
      {"Security.CreateAPIKey", [](API& a) { return a.Security.CreateAPIKey(kBody); }, "PUT", "/_security/api_key",
       "", true},
      {"Security.CreateAPIKey all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityCreateAPIKey;
         // Creating a key is a PUT on the collection path with no id. UpdateAPIKey is a PUT too,
         // and the id at the end of its path is what separates the two requests.
         return a.Security.CreateAPIKey(kBody, E::WithRefresh("wait_for"), ROWS_COMMON(E));
       },
       "PUT", "/_security/api_key", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&refresh=wait_for",
       true, true},
      {"Security.GetAPIKey", [](API& a) { return a.Security.GetAPIKey(); }, "GET", "/_security/api_key", ""},
      {"Security.GetAPIKey all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityGetAPIKey;
         // Here id, name and username are filters that go to the query, in contrast to the user
         // and role lookups, where WithUsername and WithName fill a path segment. The path stays
         // /_security/api_key whatever is set. The values i, n, rl and u differ, so text written
         // under the wrong key shows up.
         return a.Security.GetAPIKey(E::WithActiveOnly(false), E::WithID("i"), E::WithName("n"), E::WithOwner(true),
                                     E::WithRealmName("rl"), E::WithUsername("u"), E::WithWithLimitedBy(true),
                                     E::WithWithProfileUID(false), ROWS_COMMON(E));
       },
       "GET", "/_security/api_key",
       "active_only=false&error_trace=true&filter_path=a%2Cb&human=true&id=i&name=n&owner=true&pretty=true&"
       "realm_name=rl&username=u&with_limited_by=true&with_profile_uid=false",
       false, true},
      {"Security.UpdateAPIKey", [](API& a) { return a.Security.UpdateAPIKey("k"); }, "PUT", "/_security/api_key/k",
       ""},
      {"Security.UpdateAPIKey all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityUpdateAPIKey;
         // The id is positional and the body an option, so the client also accepts an update with
         // no body at all. The body adds nothing to the query, which stays at the four shared
         // keys.
         return a.Security.UpdateAPIKey("k", E::WithBody(kBody), ROWS_COMMON(E));
       },
       "PUT", "/_security/api_key/k", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", true, true},
      {"Security.InvalidateAPIKey", [](API& a) { return a.Security.InvalidateAPIKey(kBody); }, "DELETE",
       "/_security/api_key", "", true},
      {"Security.InvalidateAPIKey all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityInvalidateAPIKey;
         // This DELETE has a positional body and no id in its path, so the body flag is true in
         // the short row as well. What is to be invalidated cannot be read from the URL.
         return a.Security.InvalidateAPIKey(kBody, ROWS_COMMON(E));
       },
       "DELETE", "/_security/api_key", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", true, true},

      // ---- Watches ----
      {"Watcher.DeleteWatch", [](API& a) { return a.Watcher.DeleteWatch("w1"); }, "DELETE", "/_watcher/watch/w1",
       ""},
      {"Watcher.DeleteWatch all",
       [](API& a) {
         using E = ferriskclient::fkapi::WatcherDeleteWatch;
         return a.Watcher.DeleteWatch("w1", ROWS_COMMON(E));
       },
       "DELETE", "/_watcher/watch/w1", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"Watcher.GetWatch", [](API& a) { return a.Watcher.GetWatch("w1"); }, "GET", "/_watcher/watch/w1", ""},
      {"Watcher.GetWatch empty", [](API& a) { return a.Watcher.GetWatch(""); }, "GET", "/_watcher/watch/", ""},
      {"Watcher.GetWatch all",
       [](API& a) {
         using E = ferriskclient::fkapi::WatcherGetWatch;
         // A get with an empty id is sent as /_watcher/watch/ and not refused. The table treats
         // single names in this way wherever it tries an empty one, whereas most required lists
         // are refused when they have no entries.
         return a.Watcher.GetWatch("w1", ROWS_COMMON(E));
       },
       "GET", "/_watcher/watch/w1", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"Watcher.PutWatch", [](API& a) { return a.Watcher.PutWatch("w1"); }, "PUT", "/_watcher/watch/w1", ""},
      {"Watcher.PutWatch all",
       [](API& a) {
         using E = ferriskclient::fkapi::WatcherPutWatch;
         // Numbers are passed on without a range check: if_seq_no=0 is not taken for unset and
         // version=-3 keeps its sign. The body is an option, so the short row is a PUT without
         // one. The key active opens the query because it sorts before error_trace.
         return a.Watcher.PutWatch("w1", E::WithBody(kBody), E::WithActive(false), E::WithIfPrimaryTerm(1),
                                   E::WithIfSeqNo(0), E::WithVersion(-3), ROWS_COMMON(E));
       },
       "PUT", "/_watcher/watch/w1",
       "active=false&error_trace=true&filter_path=a%2Cb&human=true&if_primary_term=1&if_seq_no=0&pretty=true&"
       "version=-3",
       true, true},

      // ---- More of Indices ----
      {"Indices.Exists", [](API& a) { return a.Indices.Exists({"books"}); }, "HEAD", "/books", ""},
      {"Indices.Exists all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesExists;
         // This is the path that Indices.Get asks with GET, sent with HEAD. The options are those
         // of the Indices.Get row without features and master_timeout, so a query copied from
         // there would not match.
         return a.Indices.Exists({"a", "b"}, E::WithAllowNoIndices(true), E::WithExpandWildcards("open"),
                                 E::WithFlatSettings(false), E::WithIgnoreUnavailable(true),
                                 E::WithIncludeDefaults(true), E::WithLocal(false), ROWS_COMMON(E));
       },
       "HEAD", "/a,b",
       "allow_no_indices=true&error_trace=true&expand_wildcards=open&filter_path=a%2Cb&flat_settings=false&"
       "human=true&ignore_unavailable=true&include_defaults=true&local=false&pretty=true",
       false, true},
      {"Indices.Open", [](API& a) { return a.Indices.Open({"a", "b"}); }, "POST", "/a,b/_open", ""},
      {"Indices.Open all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesOpen;
         // The action word follows the whole joined list: the short row expects /a,b/_open, one
         // request for both indices. The word closed is plain text in expand_wildcards, just like
         // open and all in other rows.
         return a.Indices.Open({"i"}, E::WithAllowNoIndices(false), E::WithExpandWildcards("closed"),
                               E::WithIgnoreUnavailable(true), E::WithMasterTimeout(1s), E::WithTimeout(2s),
                               E::WithWaitForActiveShards("1"), ROWS_COMMON(E));
       },
       "POST", "/i/_open",
       "allow_no_indices=false&error_trace=true&expand_wildcards=closed&filter_path=a%2Cb&human=true&"
       "ignore_unavailable=true&master_timeout=1000ms&pretty=true&timeout=2000ms&wait_for_active_shards=1",
       false, true},
      {"Indices.Close", [](API& a) { return a.Indices.Close({"i"}); }, "POST", "/i/_close", ""},
      {"Indices.Close all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesClose;
         // The shard option holds the word all here and the digit 1 in the row for opening an
         // index. A numeric option could not carry both, which is why the makers take text.
         return a.Indices.Close({"i"}, E::WithAllowNoIndices(false), E::WithExpandWildcards("open"),
                                E::WithIgnoreUnavailable(false), E::WithMasterTimeout(1s), E::WithTimeout(2s),
                                E::WithWaitForActiveShards("all"), ROWS_COMMON(E));
       },
       "POST", "/i/_close",
       "allow_no_indices=false&error_trace=true&expand_wildcards=open&filter_path=a%2Cb&human=true&"
       "ignore_unavailable=false&master_timeout=1000ms&pretty=true&timeout=2000ms&wait_for_active_shards=all",
       false, true},
      {"Indices.GetMapping", [](API& a) { return a.Indices.GetMapping(); }, "GET", "/_mapping", ""},
      {"Indices.GetMapping all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesGetMapping;
         // This reads what PutMapping writes, yet the row is not wrapped in NoScheme. The index
         // list is an option here, and leaving it out gives /_mapping, the same path that
         // PutMapping has with an empty list; the method tells them apart.
         return a.Indices.GetMapping(E::WithIndex("a", "b"), E::WithAllowNoIndices(true),
                                     E::WithExpandWildcards("all"), E::WithIgnoreUnavailable(false),
                                     E::WithLocal(true), E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "GET", "/a,b/_mapping",
       "allow_no_indices=true&error_trace=true&expand_wildcards=all&filter_path=a%2Cb&human=true&"
       "ignore_unavailable=false&local=true&master_timeout=1000ms&pretty=true",
       false, true},
      {"Indices.GetFieldMapping", [](API& a) { return a.Indices.GetFieldMapping({"f1", "f2"}); }, "GET",
       "/_mapping/field/f1,f2", ""},
      {"Indices.GetFieldMapping one empty field", [](API& a) { return a.Indices.GetFieldMapping({""}); }, "GET",
       "/_mapping/field/", ""},
      {"Indices.GetFieldMapping all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesGetFieldMapping;
         // The field list is positional but comes last in the path, while the optional index goes
         // in front: /i/_mapping/field/f. One empty field name leaves /_mapping/field/, and a list
         // with no entries is refused with a message that names fields.
         return a.Indices.GetFieldMapping({"f"}, E::WithIndex("i"), E::WithAllowNoIndices(true),
                                          E::WithExpandWildcards("open"), E::WithIgnoreUnavailable(true),
                                          E::WithIncludeDefaults(false), E::WithLocal(true), ROWS_COMMON(E));
       },
       "GET", "/i/_mapping/field/f",
       "allow_no_indices=true&error_trace=true&expand_wildcards=open&filter_path=a%2Cb&human=true&"
       "ignore_unavailable=true&include_defaults=false&local=true&pretty=true",
       false, true},
      {"Indices.GetSettings", [](API& a) { return a.Indices.GetSettings(); }, "GET", "/_settings", ""},
      {"Indices.GetSettings name alone",
       [](API& a) { return a.Indices.GetSettings(ferriskclient::fkapi::IndicesGetSettings::WithName("index.*")); }, "GET",
       "/_settings/index.%2A", ""},
      {"Indices.GetSettings all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesGetSettings;
         // Index and name are independent options on either side of _settings. Name alone gives
         // /_settings/index.%2A, both give /i/_settings/n and neither gives /_settings. Swapping
         // the two would still form a plausible path, /n/_settings/i, so the row uses different
         // letters for them.
         return a.Indices.GetSettings(E::WithIndex("i"), E::WithName("n"), E::WithAllowNoIndices(true),
                                      E::WithExpandWildcards("open"), E::WithFlatSettings(true),
                                      E::WithIgnoreUnavailable(false), E::WithIncludeDefaults(true),
                                      E::WithLocal(false), E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "GET", "/i/_settings/n",
       "allow_no_indices=true&error_trace=true&expand_wildcards=open&filter_path=a%2Cb&flat_settings=true&"
       "human=true&ignore_unavailable=false&include_defaults=true&local=false&master_timeout=1000ms&pretty=true",
       false, true},
      {"Indices.GetAlias", [](API& a) { return a.Indices.GetAlias(); }, "GET", "/_alias", ""},
      {"Indices.GetAlias name alone", [](API& a) { return a.Indices.GetAlias(ferriskclient::fkapi::IndicesGetAlias::WithName("x")); },
       "GET", "/_alias/x", ""},
      {"Indices.GetAlias all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesGetAlias;
         // Both lists are options: the index goes before _alias and the alias names after it.
         // Leaving out the index drops its segment along with the slash, so the name alone gives
         // /_alias/x and not //_alias/x.
         return a.Indices.GetAlias(E::WithIndex("i"), E::WithName("x", "y"), E::WithAllowNoIndices(false),
                                   E::WithExpandWildcards("all"), E::WithIgnoreUnavailable(true), E::WithLocal(true),
                                   ROWS_COMMON(E));
       },
       "GET", "/i/_alias/x,y",
       "allow_no_indices=false&error_trace=true&expand_wildcards=all&filter_path=a%2Cb&human=true&"
       "ignore_unavailable=true&local=true&pretty=true",
       false, true},
      {"Indices.ExistsAlias", [](API& a) { return a.Indices.ExistsAlias({"x"}); }, "HEAD", "/_alias/x", ""},
      {"Indices.ExistsAlias all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesExistsAlias;
         // The alias names are required and the index is optional, yet the index still comes first
         // in the path, /i/_alias/x. An empty list of aliases is refused with the message about
         // name, unlike GetAlias, which takes the same list as an option and works without it.
         return a.Indices.ExistsAlias({"x"}, E::WithIndex("i"), E::WithAllowNoIndices(true),
                                      E::WithExpandWildcards("open"), E::WithIgnoreUnavailable(false),
                                      E::WithLocal(true), ROWS_COMMON(E));
       },
       "HEAD", "/i/_alias/x",
       "allow_no_indices=true&error_trace=true&expand_wildcards=open&filter_path=a%2Cb&human=true&"
       "ignore_unavailable=false&local=true&pretty=true",
       false, true},
      {"Indices.UpdateAliases", [](API& a) { return a.Indices.UpdateAliases(kBody); }, "POST", "/_aliases", "",
       true},
      {"Indices.UpdateAliases all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesUpdateAliases;
         // These changes go in the body to /_aliases, with neither index nor alias in the path.
         // PutAlias writes one alias with PUT and names both in the path instead, so the two calls
         // share no expected string.
         return a.Indices.UpdateAliases(kBody, E::WithMasterTimeout(1s), E::WithTimeout(2s), ROWS_COMMON(E));
       },
       "POST", "/_aliases",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&timeout=2000ms", true, true},
      {"Indices.ExistsIndexTemplate", [](API& a) { return a.Indices.ExistsIndexTemplate("t"); }, "HEAD",
       "/_index_template/t", ""},
      {"Indices.ExistsIndexTemplate all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesExistsIndexTemplate;
         // The keys filter_path and flat_settings both begin with f; i sorts before l, so the
         // filter comes first. The same order holds in each row that has both keys.
         return a.Indices.ExistsIndexTemplate("t", E::WithFlatSettings(true), E::WithLocal(false),
                                              E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "HEAD", "/_index_template/t",
       "error_trace=true&filter_path=a%2Cb&flat_settings=true&human=true&local=false&master_timeout=1000ms&"
       "pretty=true",
       false, true},
      {"Indices.SimulateIndexTemplate", [](API& a) { return a.Indices.SimulateIndexTemplate("idx"); }, "POST",
       "/_index_template/_simulate_index/idx", ""},
      {"Indices.SimulateIndexTemplate empty", [](API& a) { return a.Indices.SimulateIndexTemplate(""); }, "POST",
       "/_index_template/_simulate_index/", ""},
      {"Indices.SimulateIndexTemplate all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesSimulateIndexTemplate;
         // The index name comes after the fixed segment _simulate_index, and an empty one leaves
         // that segment with a trailing slash. The options cause, create and master_timeout go to
         // the query just as they do for PutIndexTemplate, but the body is optional here.
         return a.Indices.SimulateIndexTemplate("idx", E::WithBody(kBody), E::WithCause("c"), E::WithCreate(true),
                                                E::WithIncludeDefaults(false), E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "POST", "/_index_template/_simulate_index/idx",
       "cause=c&create=true&error_trace=true&filter_path=a%2Cb&human=true&include_defaults=false&"
       "master_timeout=1000ms&pretty=true",
       true, true},
      {"Indices.SimulateTemplate", [](API& a) { return a.Indices.SimulateTemplate(); }, "POST",
       "/_index_template/_simulate", ""},
      {"Indices.SimulateTemplate all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesSimulateTemplate;
         // The template name is optional and comes last; without it the path stops at _simulate
         // with no slash. The calls for _simulate and _simulate_index are both POST with the same
         // query keys, so the fixed segment is what tells them apart.
         return a.Indices.SimulateTemplate(E::WithBody(kBody), E::WithName("t"), E::WithCause("c"),
                                           E::WithCreate(false), E::WithIncludeDefaults(true),
                                           E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "POST", "/_index_template/_simulate/t",
       "cause=c&create=false&error_trace=true&filter_path=a%2Cb&human=true&include_defaults=true&"
       "master_timeout=1000ms&pretty=true",
       true, true},
      {"Indices.ExplainDataLifecycle", [](API& a) { return a.Indices.ExplainDataLifecycle("i"); }, "GET",
       "/i/_lifecycle/explain", ""},
      {"Indices.ExplainDataLifecycle empty", [](API& a) { return a.Indices.ExplainDataLifecycle(""); }, "GET",
       "//_lifecycle/explain", ""},
      {"Indices.ExplainDataLifecycle all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesExplainDataLifecycle;
         // The index name stands first in the path, so an empty one gives //_lifecycle/explain.
         // The row is not wrapped in NoScheme and both slashes remain part of the path, whereas
         // the mapping call turns the same shape into a host, as its own test below shows.
         return a.Indices.ExplainDataLifecycle("i", E::WithIncludeDefaults(false), E::WithMasterTimeout(1s),
                                               ROWS_COMMON(E));
       },
       "GET", "/i/_lifecycle/explain",
       "error_trace=true&filter_path=a%2Cb&human=true&include_defaults=false&master_timeout=1000ms&pretty=true",
       false, true},
      {"Indices.ModifyDataStream", [](API& a) { return a.Indices.ModifyDataStream(kBody); }, "POST",
       "/_data_stream/_modify", "", true},
      {"Indices.ModifyDataStream all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesModifyDataStream;
         // The word _modify stands where a data stream name would stand in other calls. The method
         // POST and the positional body keep this request apart from one that concerns a single
         // stream.
         return a.Indices.ModifyDataStream(kBody, ROWS_COMMON(E));
       },
       "POST", "/_data_stream/_modify", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", true, true},
      {"Indices.DataStreamsStats", [](API& a) { return a.Indices.DataStreamsStats(); }, "GET",
       "/_data_stream/_stats", ""},
      {"Indices.DataStreamsStats all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesDataStreamsStats;
         // The name goes in front of _stats, giving /_data_stream/a/_stats. Adding it at the end
         // would give /_data_stream/_stats/a, a different path, so an optional segment has to be
         // placed and not just appended.
         return a.Indices.DataStreamsStats(E::WithName("a"), ROWS_COMMON(E));
       },
       "GET", "/_data_stream/a/_stats", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"Indices.MigrateToDataStream", [](API& a) { return a.Indices.MigrateToDataStream("al"); }, "POST",
       "/_data_stream/_migrate/al", ""},
      {"Indices.MigrateToDataStream all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesMigrateToDataStream;
         // For migrating and promoting, the action comes before the name,
         // /_data_stream/_migrate/al. That is the other way round from _lifecycle and _stats,
         // which follow the name.
         return a.Indices.MigrateToDataStream("al", E::WithMasterTimeout(1s), E::WithTimeout(2s), ROWS_COMMON(E));
       },
       "POST", "/_data_stream/_migrate/al",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&timeout=2000ms", false,
       true},
      {"Indices.PromoteDataStream", [](API& a) { return a.Indices.PromoteDataStream("ds"); }, "POST",
       "/_data_stream/_promote/ds", ""},
      {"Indices.PromoteDataStream all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesPromoteDataStream;
         // This call has master_timeout but no timeout key, which is the difference in the query
         // from the migrate row above.
         return a.Indices.PromoteDataStream("ds", E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "POST", "/_data_stream/_promote/ds",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true", false, true},
      {"Indices.ReloadSearchAnalyzers", [](API& a) { return a.Indices.ReloadSearchAnalyzers({"a", "b"}); }, "POST",
       "/a,b/_reload_search_analyzers", ""},
      {"Indices.ReloadSearchAnalyzers all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesReloadSearchAnalyzers;
         // The key resource sorts after pretty and so closes the query, although its maker comes
         // before the shared options in the call. The index list is required: two names are joined
         // as a,b and an empty list is refused.
         return a.Indices.ReloadSearchAnalyzers({"i"}, E::WithAllowNoIndices(true), E::WithExpandWildcards("open"),
                                                E::WithIgnoreUnavailable(false), E::WithResource("syn"), ROWS_COMMON(E));
       },
       "POST", "/i/_reload_search_analyzers",
       "allow_no_indices=true&error_trace=true&expand_wildcards=open&filter_path=a%2Cb&human=true&"
       "ignore_unavailable=false&pretty=true&resource=syn",
       false, true},
      {"Indices.Unfreeze", [](API& a) { return a.Indices.Unfreeze("i"); }, "POST", "/i/_unfreeze", ""},
      {"Indices.Unfreeze all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesUnfreeze;
         // Unfreeze takes a single index name, while opening and closing take a list. The six
         // query options and their keys are the same in the three rows, so the last segment and
         // the values are what differ.
         return a.Indices.Unfreeze("i", E::WithAllowNoIndices(false), E::WithExpandWildcards("all"),
                                   E::WithIgnoreUnavailable(true), E::WithMasterTimeout(1s), E::WithTimeout(2s),
                                   E::WithWaitForActiveShards("1"), ROWS_COMMON(E));
       },
       "POST", "/i/_unfreeze",
       "allow_no_indices=false&error_trace=true&expand_wildcards=all&filter_path=a%2Cb&human=true&"
       "ignore_unavailable=true&master_timeout=1000ms&pretty=true&timeout=2000ms&wait_for_active_shards=1",
       false, true},

      // ---- More of ILM ----
      {"ILM.ExplainLifecycle", [](API& a) { return a.ILM.ExplainLifecycle("i"); }, "GET", "/i/_ilm/explain", ""},
      {"ILM.ExplainLifecycle empty", [](API& a) { return a.ILM.ExplainLifecycle(""); }, "GET", "//_ilm/explain",
       ""},
      {"ILM.ExplainLifecycle all",
       [](API& a) {
         using E = ferriskclient::fkapi::ILMExplainLifecycle;
         // The two switches have opposite values, so the row fails if only_errors and only_managed
         // were exchanged. In the row before, the empty index name leaves a leading double slash,
         // //_ilm/explain.
         return a.ILM.ExplainLifecycle("i", E::WithOnlyErrors(true), E::WithOnlyManaged(false), ROWS_COMMON(E));
       },
       "GET", "/i/_ilm/explain",
       "error_trace=true&filter_path=a%2Cb&human=true&only_errors=true&only_managed=false&pretty=true", false, true},
      {"ILM.GetStatus", [](API& a) { return a.ILM.GetStatus(); }, "GET", "/_ilm/status", ""},
      {"ILM.GetStatus all", [](API& a) { using E = ferriskclient::fkapi::ILMGetStatus; return a.ILM.GetStatus(ROWS_COMMON(E)); }, "GET",
       "/_ilm/status", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"ILM.MigrateToDataTiers", [](API& a) { return a.ILM.MigrateToDataTiers(); }, "POST",
       "/_ilm/migrate_to_data_tiers", ""},
      {"ILM.MigrateToDataTiers all",
       [](API& a) {
         using E = ferriskclient::fkapi::ILMMigrateToDataTiers;
         // Both the body and the dry run switch are options, so the short row is a bare POST. Here
         // dry_run=false is written out; if it were dropped as a default, the two rows would have
         // the same query apart from the shared keys.
         return a.ILM.MigrateToDataTiers(E::WithBody(kBody), E::WithDryRun(false), ROWS_COMMON(E));
       },
       "POST", "/_ilm/migrate_to_data_tiers", "dry_run=false&error_trace=true&filter_path=a%2Cb&human=true&pretty=true",
       true, true},
      {"ILM.MoveToStep", [](API& a) { return a.ILM.MoveToStep("i"); }, "POST", "/_ilm/move/i", ""},
      {"ILM.MoveToStep empty", [](API& a) { return a.ILM.MoveToStep(""); }, "POST", "/_ilm/move/", ""},
      {"ILM.MoveToStep all",
       [](API& a) {
         using E = ferriskclient::fkapi::ILMMoveToStep;
         // The index comes last in this path, /_ilm/move/i, while explain, remove and retry put it
         // first. An empty index therefore leaves a trailing slash here and a leading double slash
         // in the explain row.
         return a.ILM.MoveToStep("i", E::WithBody(kBody), ROWS_COMMON(E));
       },
       "POST", "/_ilm/move/i", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", true, true},
      {"ILM.RemovePolicy", [](API& a) { return a.ILM.RemovePolicy("i"); }, "POST", "/i/_ilm/remove", ""},
      {"ILM.RemovePolicy all", [](API& a) { using E = ferriskclient::fkapi::ILMRemovePolicy; return a.ILM.RemovePolicy("i", ROWS_COMMON(E)); },
       "POST", "/i/_ilm/remove", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"ILM.Retry", [](API& a) { return a.ILM.Retry("i"); }, "POST", "/i/_ilm/retry", ""},
      {"ILM.Retry all", [](API& a) { using E = ferriskclient::fkapi::ILMRetry; return a.ILM.Retry("i", ROWS_COMMON(E)); }, "POST",
       "/i/_ilm/retry", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"ILM.Start", [](API& a) { return a.ILM.Start(); }, "POST", "/_ilm/start", ""},
      {"ILM.Start all", [](API& a) { using E = ferriskclient::fkapi::ILMStart; return a.ILM.Start(ROWS_COMMON(E)); }, "POST",
       "/_ilm/start", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"ILM.Stop", [](API& a) { return a.ILM.Stop(); }, "POST", "/_ilm/stop", ""},
      {"ILM.Stop all", [](API& a) { using E = ferriskclient::fkapi::ILMStop; return a.ILM.Stop(ROWS_COMMON(E)); }, "POST", "/_ilm/stop",
       "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},

      // ---- More of Ingest and Snapshot ----
      {"Ingest.ProcessorGrok", [](API& a) { return a.Ingest.ProcessorGrok(); }, "GET", "/_ingest/processor/grok", ""},
      {"Ingest.ProcessorGrok all",
       [](API& a) { using E = ferriskclient::fkapi::IngestProcessorGrok; return a.Ingest.ProcessorGrok(ROWS_COMMON(E)); }, "GET",
       "/_ingest/processor/grok", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"Ingest.Simulate", [](API& a) { return a.Ingest.Simulate(kBody); }, "POST", "/_ingest/pipeline/_simulate", "",
       true},
      {"Ingest.Simulate all",
       [](API& a) {
         using E = ferriskclient::fkapi::IngestSimulate;
         // The pipeline id is optional and goes between pipeline and _simulate:
         // /_ingest/pipeline/p/_simulate. The body is positional, so its flag is true in the short
         // row too.
         return a.Ingest.Simulate(kBody, E::WithPipelineID("p"), E::WithVerbose(false), ROWS_COMMON(E));
       },
       "POST", "/_ingest/pipeline/p/_simulate",
       "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&verbose=false", true, true},
      {"Snapshot.CleanupRepository", [](API& a) { return a.Snapshot.CleanupRepository("r"); }, "POST",
       "/_snapshot/r/_cleanup", ""},
      {"Snapshot.CleanupRepository all",
       [](API& a) {
         using E = ferriskclient::fkapi::SnapshotCleanupRepository;
         // Cleaning up takes one repository name, whereas DeleteRepository takes a list. The
         // request is a POST without a body, so the repository in the path and the two timeouts
         // are all it carries besides the shared options.
         return a.Snapshot.CleanupRepository("r", E::WithMasterTimeout(1s), E::WithTimeout(2s), ROWS_COMMON(E));
       },
       "POST", "/_snapshot/r/_cleanup",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&timeout=2000ms", false,
       true},
      {"Snapshot.RepositoryAnalyze", [](API& a) { return a.Snapshot.RepositoryAnalyze("r"); }, "POST",
       "/_snapshot/r/_analyze", ""},
      {"Snapshot.RepositoryAnalyze all",
       [](API& a) {
         using E = ferriskclient::fkapi::SnapshotRepositoryAnalyze;
         // Numbers go out as plain decimal text: rare_action_probability=0 is sent and not left
         // out, and seed=-4 keeps its sign. Sizes such as 10mb are text and pass through as given.
         // In the query rare_action_probability comes before rarely_abort_writes, because the two
         // first differ where one has an underscore, which sorts before the letter l.
         return a.Snapshot.RepositoryAnalyze("r", E::WithBlobCount(10), E::WithConcurrency(2), E::WithDetailed(false),
                                             E::WithEarlyReadNodeCount(1), E::WithMaxBlobSize("10mb"),
                                             E::WithMaxTotalDataSize("1gb"), E::WithRareActionProbability(0),
                                             E::WithRarelyAbortWrites(true), E::WithReadNodeCount(3), E::WithSeed(-4),
                                             E::WithTimeout(30s), ROWS_COMMON(E));
       },
       "POST", "/_snapshot/r/_analyze",
       "blob_count=10&concurrency=2&detailed=false&early_read_node_count=1&error_trace=true&filter_path=a%2Cb&"
       "human=true&max_blob_size=10mb&max_total_data_size=1gb&pretty=true&rare_action_probability=0&"
       "rarely_abort_writes=true&read_node_count=3&seed=-4&timeout=30000ms",
       false, true},
      {"Snapshot.RepositoryVerifyIntegrity", [](API& a) { return a.Snapshot.RepositoryVerifyIntegrity("r"); },
       "POST", "/_snapshot/r/_verify_integrity", ""},
      {"Snapshot.RepositoryVerifyIntegrity all",
       [](API& a) {
         using E = ferriskclient::fkapi::SnapshotRepositoryVerifyIntegrity;
         // The counts run from 1 to 6 without a repeat, so each can be traced to its key although
         // the names are long and alike. Exchanging the two index options, for example, would send
         // index_snapshot_verification_concurrency=3 in place of 2 and fail the row. The calls
         // give the options in the same order as the sorted query, apart from the shared ones.
         return a.Snapshot.RepositoryVerifyIntegrity(
             "r", E::WithBlobThreadPoolConcurrency(1), E::WithIndexSnapshotVerificationConcurrency(2),
             E::WithIndexVerificationConcurrency(3), E::WithMaxBytesPerSec("40mb"), E::WithMaxFailedShardSnapshots(4),
             E::WithMetaThreadPoolConcurrency(5), E::WithSnapshotVerificationConcurrency(6),
             E::WithVerifyBlobContents(false), ROWS_COMMON(E));
       },
       "POST", "/_snapshot/r/_verify_integrity",
       "blob_thread_pool_concurrency=1&error_trace=true&filter_path=a%2Cb&human=true&"
       "index_snapshot_verification_concurrency=2&index_verification_concurrency=3&max_bytes_per_sec=40mb&"
       "max_failed_shard_snapshots=4&meta_thread_pool_concurrency=5&pretty=true&"
       "snapshot_verification_concurrency=6&verify_blob_contents=false",
       false, true},
      {"Snapshot.VerifyRepository", [](API& a) { return a.Snapshot.VerifyRepository("r"); }, "POST",
       "/_snapshot/r/_verify", ""},
      {"Snapshot.VerifyRepository empty", [](API& a) { return a.Snapshot.VerifyRepository(""); }, "POST",
       "/_snapshot//_verify", ""},
      {"Snapshot.VerifyRepository all",
       [](API& a) {
         using E = ferriskclient::fkapi::SnapshotVerifyRepository;
         // An empty repository gives /_snapshot//_verify. With a single slash the path would read
         // as a repository called _verify. The ending _verify is also distinct from
         // _verify_integrity in the rows above, which is another endpoint with other options.
         return a.Snapshot.VerifyRepository("r", E::WithMasterTimeout(1s), E::WithTimeout(2s), ROWS_COMMON(E));
       },
       "POST", "/_snapshot/r/_verify",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&timeout=2000ms", false,
       true},

      // ---- More of Security ----
      {"Security.QueryUser", [](API& a) { return a.Security.QueryUser(); }, "POST", "/_security/_query/user", ""},
      {"Security.QueryUser all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityQueryUser;
         // The short call has no body but is still a POST, so the method does not depend on
         // whether WithBody was used. The other _query calls in the table behave in the same way.
         return a.Security.QueryUser(E::WithBody(kBody), E::WithWithProfileUID(false), ROWS_COMMON(E));
       },
       "POST", "/_security/_query/user", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&with_profile_uid=false",
       true, true},
      {"Security.BulkPutRole", [](API& a) { return a.Security.BulkPutRole(kBody); }, "POST", "/_security/role", "",
       true},
      {"Security.BulkPutRole all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityBulkPutRole;
         // Writing many roles is a POST to /_security/role, the path that GetRole reads with GET
         // and BulkDeleteRole uses with DELETE. The roles are not named in the URL, so the body is
         // a positional argument.
         return a.Security.BulkPutRole(kBody, E::WithRefresh("true"), ROWS_COMMON(E));
       },
       "POST", "/_security/role", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&refresh=true", true, true},
      {"Security.BulkDeleteRole", [](API& a) { return a.Security.BulkDeleteRole(kBody); }, "DELETE",
       "/_security/role", "", true},
      {"Security.BulkDeleteRole all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityBulkDeleteRole;
         // A DELETE with a body: the path names no role, so the body is the one place left to say
         // which roles are meant. That is why the first flag is true in both rows of this
         // endpoint.
         return a.Security.BulkDeleteRole(kBody, E::WithRefresh("wait_for"), ROWS_COMMON(E));
       },
       "DELETE", "/_security/role", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&refresh=wait_for", true, true},
      {"Security.QueryRole", [](API& a) { return a.Security.QueryRole(); }, "POST", "/_security/_query/role", ""},
      {"Security.QueryRole all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityQueryRole;
         return a.Security.QueryRole(E::WithBody(kBody), ROWS_COMMON(E));
       },
       "POST", "/_security/_query/role", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", true, true},
      {"Security.ClearCachedRoles", [](API& a) { return a.Security.ClearCachedRoles({"alpha", "beta"}); }, "POST",
       "/_security/role/alpha,beta/_clear_cache", ""},
      {"Security.ClearCachedRoles one empty name", [](API& a) { return a.Security.ClearCachedRoles({""}); }, "POST",
       "/_security/role//_clear_cache", ""},
      {"Security.ClearCachedRoles all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityClearCachedRoles;
         // A list with one empty name is not an empty list. In the row before it is sent as
         // /_security/role//_clear_cache, while a list with no entries is refused before sending,
         // as the RequiredParts test checks.
         return a.Security.ClearCachedRoles({"r"}, ROWS_COMMON(E));
       },
       "POST", "/_security/role/r/_clear_cache", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"Security.BulkUpdateAPIKeys", [](API& a) { return a.Security.BulkUpdateAPIKeys(kBody); }, "POST",
       "/_security/api_key/_bulk_update", "", true},
      {"Security.BulkUpdateAPIKeys all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityBulkUpdateAPIKeys;
         // Updating one key is a PUT with the id in the path; updating many is a POST to the fixed
         // path _bulk_update with no id. The body is optional in the first call and positional in
         // this one.
         return a.Security.BulkUpdateAPIKeys(kBody, ROWS_COMMON(E));
       },
       "POST", "/_security/api_key/_bulk_update", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", true, true},
      {"Security.QueryAPIKeys", [](API& a) { return a.Security.QueryAPIKeys(); }, "POST", "/_security/_query/api_key",
       ""},
      {"Security.QueryAPIKeys all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityQueryAPIKeys;
         // The query carries switches alone here, with no id, name or owner keys as in the
         // GetAPIKey row. The two calls do share with_limited_by and with_profile_uid, which are
         // the last two keys in both expected strings.
         return a.Security.QueryAPIKeys(E::WithBody(kBody), E::WithTypedKeys(false), E::WithWithLimitedBy(true),
                                        E::WithWithProfileUID(true), ROWS_COMMON(E));
       },
       "POST", "/_security/_query/api_key",
       "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&typed_keys=false&with_limited_by=true&"
       "with_profile_uid=true",
       true, true},
      {"Security.GrantAPIKey", [](API& a) { return a.Security.GrantAPIKey(kBody); }, "POST",
       "/_security/api_key/grant", "", true},
      {"Security.GrantAPIKey all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityGrantAPIKey;
         // The word grant has no leading underscore and stands where UpdateAPIKey puts a key id.
         // POST against PUT is what keeps this request apart from an update of a key called grant.
         return a.Security.GrantAPIKey(kBody, E::WithRefresh("true"), ROWS_COMMON(E));
       },
       "POST", "/_security/api_key/grant", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&refresh=true", true, true},
      {"Security.CreateCrossClusterAPIKey", [](API& a) { return a.Security.CreateCrossClusterAPIKey(kBody); },
       "POST", "/_security/cross_cluster/api_key", "", true},
      {"Security.CreateCrossClusterAPIKey all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityCreateCrossClusterAPIKey;
         return a.Security.CreateCrossClusterAPIKey(kBody, ROWS_COMMON(E));
       },
       "POST", "/_security/cross_cluster/api_key", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", true, true},
      {"Security.UpdateCrossClusterAPIKey", [](API& a) { return a.Security.UpdateCrossClusterAPIKey("k", kBody); },
       "PUT", "/_security/cross_cluster/api_key/k", "", true},
      {"Security.UpdateCrossClusterAPIKey empty", [](API& a) { return a.Security.UpdateCrossClusterAPIKey("", kBody); },
       "PUT", "/_security/cross_cluster/api_key/", "", true},
      {"Security.UpdateCrossClusterAPIKey all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityUpdateCrossClusterAPIKey;
         // The id is the first argument and the body the second. An empty id is sent and leaves a
         // trailing slash, /_security/cross_cluster/api_key/, which still differs from the create
         // call: that one uses POST and has no slash at the end.
         return a.Security.UpdateCrossClusterAPIKey("k", kBody, ROWS_COMMON(E));
       },
       "PUT", "/_security/cross_cluster/api_key/k", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", true, true},
      {"Security.ClearAPIKeyCache", [](API& a) { return a.Security.ClearAPIKeyCache({"a", "b"}); }, "POST",
       "/_security/api_key/a,b/_clear_cache", ""},
      {"Security.ClearAPIKeyCache all",
       [](API& a) {
         using E = ferriskclient::fkapi::SecurityClearAPIKeyCache;
         // The ids are joined in front of _clear_cache, as in /_security/api_key/a,b/_clear_cache.
         // For an empty list the refusal speaks of ids, where the matching call for roles speaks
         // of name.
         return a.Security.ClearAPIKeyCache({"a"}, ROWS_COMMON(E));
       },
       "POST", "/_security/api_key/a/_clear_cache", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},

      // ---- More of Watcher ----
      {"Watcher.AckWatch", [](API& a) { return a.Watcher.AckWatch("w1"); }, "PUT", "/_watcher/watch/w1/_ack", ""},
      {"Watcher.AckWatch all",
       [](API& a) {
         using E = ferriskclient::fkapi::WatcherAckWatch;
         // The watch is positional, the action ids are optional. Several of them become one last
         // segment, a1,a2, and without them the path ends at _ack with no slash.
         return a.Watcher.AckWatch("w1", E::WithActionID("a1", "a2"), ROWS_COMMON(E));
       },
       "PUT", "/_watcher/watch/w1/_ack/a1,a2", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"Watcher.ActivateWatch", [](API& a) { return a.Watcher.ActivateWatch("w1"); }, "PUT",
       "/_watcher/watch/w1/_activate", ""},
      {"Watcher.ActivateWatch all",
       [](API& a) { using E = ferriskclient::fkapi::WatcherActivateWatch; return a.Watcher.ActivateWatch("w1", ROWS_COMMON(E)); }, "PUT",
       "/_watcher/watch/w1/_activate", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"Watcher.DeactivateWatch", [](API& a) { return a.Watcher.DeactivateWatch("w1"); }, "PUT",
       "/_watcher/watch/w1/_deactivate", ""},
      {"Watcher.DeactivateWatch all",
       [](API& a) { using E = ferriskclient::fkapi::WatcherDeactivateWatch; return a.Watcher.DeactivateWatch("w1", ROWS_COMMON(E)); },
       "PUT", "/_watcher/watch/w1/_deactivate", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"Watcher.ExecuteWatch", [](API& a) { return a.Watcher.ExecuteWatch(); }, "PUT", "/_watcher/watch/_execute",
       ""},
      {"Watcher.ExecuteWatch all",
       [](API& a) {
         using E = ferriskclient::fkapi::WatcherExecuteWatch;
         // The watch id is optional and goes between watch and _execute. Without it the path is
         // /_watcher/watch/_execute, where the fixed word stands in the place of an id. The id and
         // the body are set independently.
         return a.Watcher.ExecuteWatch(E::WithWatchID("w1"), E::WithBody(kBody), E::WithDebug(false), ROWS_COMMON(E));
       },
       "PUT", "/_watcher/watch/w1/_execute", "debug=false&error_trace=true&filter_path=a%2Cb&human=true&pretty=true",
       true, true},
      {"Watcher.QueryWatches", [](API& a) { return a.Watcher.QueryWatches(); }, "POST", "/_watcher/_query/watches",
       ""},
      {"Watcher.QueryWatches all",
       [](API& a) {
         using E = ferriskclient::fkapi::WatcherQueryWatches;
         return a.Watcher.QueryWatches(E::WithBody(kBody), ROWS_COMMON(E));
       },
       "POST", "/_watcher/_query/watches", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", true, true},

      // ---- More of the top level ----
      {"Ping", [](API& a) { return a.Ping(); }, "HEAD", "/", ""},
      {"Ping all", [](API& a) { using E = ferriskclient::fkapi::Ping; return a.Ping(ROWS_COMMON(E)); }, "HEAD", "/", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"GetScriptContext", [](API& a) { return a.GetScriptContext(); }, "GET", "/_script_context", ""},
      {"GetScriptContext all",
       [](API& a) { using E = ferriskclient::fkapi::GetScriptContext; return a.GetScriptContext(ROWS_COMMON(E)); }, "GET",
       "/_script_context", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"GetScriptLanguages", [](API& a) { return a.GetScriptLanguages(); }, "GET", "/_script_language", ""},
      {"GetScriptLanguages all",
       [](API& a) { using E = ferriskclient::fkapi::GetScriptLanguages; return a.GetScriptLanguages(ROWS_COMMON(E)); }, "GET",
       "/_script_language", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"EnrichStats", [](API& a) { return a.EnrichStats(); }, "GET", "/_enrich/_stats", ""},
      {"EnrichStats all",
       [](API& a) {
         using E = ferriskclient::fkapi::EnrichStats;
         // The calls in this section are made on the API object itself and not on a member such as
         // Indices. The type that holds the option makers then has the same name as the call, with
         // no group in front.
         return a.EnrichStats(E::WithMasterTimeout(30s), ROWS_COMMON(E));
       },
       "GET", "/_enrich/_stats", "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=30000ms&pretty=true",
       false, true},
      {"SlmExecuteLifecycle", [](API& a) { return a.SlmExecuteLifecycle("nightly"); }, "PUT",
       "/_slm/policy/nightly/_execute", ""},
      {"SlmExecuteLifecycle all",
       [](API& a) { using E = ferriskclient::fkapi::SlmExecuteLifecycle; return a.SlmExecuteLifecycle("p", ROWS_COMMON(E)); }, "PUT",
       "/_slm/policy/p/_execute", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"SlmExecuteRetention", [](API& a) { return a.SlmExecuteRetention(); }, "POST", "/_slm/_execute_retention", ""},
      {"SlmExecuteRetention all",
       [](API& a) { using E = ferriskclient::fkapi::SlmExecuteRetention; return a.SlmExecuteRetention(ROWS_COMMON(E)); }, "POST",
       "/_slm/_execute_retention", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"SlmGetStats", [](API& a) { return a.SlmGetStats(); }, "GET", "/_slm/stats", ""},
      {"SlmGetStats all", [](API& a) { using E = ferriskclient::fkapi::SlmGetStats; return a.SlmGetStats(ROWS_COMMON(E)); }, "GET",
       "/_slm/stats", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"SlmGetStatus", [](API& a) { return a.SlmGetStatus(); }, "GET", "/_slm/status", ""},
      {"SlmGetStatus all", [](API& a) { using E = ferriskclient::fkapi::SlmGetStatus; return a.SlmGetStatus(ROWS_COMMON(E)); }, "GET",
       "/_slm/status", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"SlmStart", [](API& a) { return a.SlmStart(); }, "POST", "/_slm/start", ""},
      {"SlmStart all",
       [](API& a) {
         using E = ferriskclient::fkapi::SlmStart;
         // The unit is picked for each value separately: in one query 30s is written as 30000ms
         // and 500us as 500000nanos. Neither value sets the unit for the other.
         return a.SlmStart(E::WithMasterTimeout(30s), E::WithTimeout(500us), ROWS_COMMON(E));
       },
       "POST", "/_slm/start",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=30000ms&pretty=true&timeout=500000nanos", false,
       true},
      {"SlmStop", [](API& a) { return a.SlmStop(); }, "POST", "/_slm/stop", ""},
      {"SlmStop all",
       [](API& a) {
         using E = ferriskclient::fkapi::SlmStop;
         return a.SlmStop(E::WithMasterTimeout(1s), E::WithTimeout(2s), ROWS_COMMON(E));
       },
       "POST", "/_slm/stop",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&timeout=2000ms", false,
       true},
      {"TransformGetNodeStats", [](API& a) { return a.TransformGetNodeStats(); }, "GET", "/_transform/_node_stats",
       ""},
      {"TransformGetNodeStats all",
       [](API& a) { using E = ferriskclient::fkapi::TransformGetNodeStats; return a.TransformGetNodeStats(ROWS_COMMON(E)); }, "GET",
       "/_transform/_node_stats", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"TransformPreviewTransform", [](API& a) { return a.TransformPreviewTransform(); }, "POST",
       "/_transform/_preview", ""},
      {"TransformPreviewTransform all",
       [](API& a) {
         using E = ferriskclient::fkapi::TransformPreviewTransform;
         // The transform id is optional and goes in front of _preview; the body is optional as
         // well. The short call leaves out both and is still a POST, to /_transform/_preview.
         return a.TransformPreviewTransform(E::WithBody(kBody), E::WithTransformID("t1"), E::WithTimeout(1s),
                                            ROWS_COMMON(E));
       },
       "POST", "/_transform/t1/_preview", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&timeout=1000ms", true, true},
      {"TransformUpgradeTransforms", [](API& a) { return a.TransformUpgradeTransforms(); }, "POST",
       "/_transform/_upgrade", ""},
      {"TransformUpgradeTransforms all",
       [](API& a) {
         using E = ferriskclient::fkapi::TransformUpgradeTransforms;
         // No transform id is taken: the request goes to /_transform/_upgrade and concerns no
         // single transform. The key dry_run opens the query since d sorts before e.
         return a.TransformUpgradeTransforms(E::WithDryRun(true), E::WithTimeout(1s), ROWS_COMMON(E));
       },
       "POST", "/_transform/_upgrade",
       "dry_run=true&error_trace=true&filter_path=a%2Cb&human=true&pretty=true&timeout=1000ms", false, true},
      {"TransformResetTransform", [](API& a) { return a.TransformResetTransform("t1"); }, "POST",
       "/_transform/t1/_reset", ""},
      {"TransformResetTransform all",
       [](API& a) {
         using E = ferriskclient::fkapi::TransformResetTransform;
         // The key force stands between filter_path and human, because fi sorts before fo. Its
         // value false is sent and not dropped, in contrast to the short row, whose query is
         // empty.
         return a.TransformResetTransform("t1", E::WithForce(false), E::WithTimeout(1s), ROWS_COMMON(E));
       },
       "POST", "/_transform/t1/_reset", "error_trace=true&filter_path=a%2Cb&force=false&human=true&pretty=true&timeout=1000ms",
       false, true},
      {"TransformScheduleNowTransform", [](API& a) { return a.TransformScheduleNowTransform("t1"); }, "POST",
       "/_transform/t1/_schedule_now", ""},
      {"TransformScheduleNowTransform all",
       [](API& a) {
         using E = ferriskclient::fkapi::TransformScheduleNowTransform;
         return a.TransformScheduleNowTransform("t1", E::WithTimeout(1s), ROWS_COMMON(E));
       },
       "POST", "/_transform/t1/_schedule_now", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&timeout=1000ms", false, true},

      // ---- Top level: documents, delete by query, vector tiles ----
      {"Index", [](API& a) { return a.Index("books", kBody); }, "POST", "/books/_doc", "", true},
      {"Index all",
       [](API& a) {
         using E = ferriskclient::fkapi::Index;
         // A document id changes two things at once: the path gains /1 and the method turns from
         // POST to PUT. The choice is made after the options have been applied in turn, so in the
         // next row the empty id set last undoes the 7 and the request is a POST to /books/_doc
         // again. The version is a number here, while refresh and the shard count are text.
         return a.Index("books", kBody, E::WithDocumentID("1"), E::WithIfPrimaryTerm(1), E::WithIfSeqNo(0),
                        E::WithOpType("create"), E::WithPipeline("p"), E::WithRefresh("true"),
                        E::WithRequireAlias(false), E::WithRequireDataStream(true), E::WithRouting("r"),
                        E::WithTimeout(1s), E::WithVersion(3), E::WithVersionType("external"),
                        E::WithWaitForActiveShards("all"), ROWS_COMMON(E));
       },
       "PUT", "/books/_doc/1",
       "error_trace=true&filter_path=a%2Cb&human=true&if_primary_term=1&if_seq_no=0&op_type=create&pipeline=p&"
       "pretty=true&refresh=true&require_alias=false&require_data_stream=true&routing=r&timeout=1000ms&version=3&"
       "version_type=external&wait_for_active_shards=all",
       true, true},
      {"Index last id wins before the method is chosen",
       [](API& a) { return a.Index("books", kBody, ferriskclient::fkapi::Index::WithDocumentID("7"), ferriskclient::fkapi::Index::WithDocumentID("")); },
       "POST", "/books/_doc", "", true},
      {"DeleteByQuery", [](API& a) { return a.DeleteByQuery({"logs-a", "logs-b"}, kBody); }, "POST",
       "/logs-a,logs-b/_delete_by_query", "", true},
      {"DeleteByQuery all",
       [](API& a) {
         using E = ferriskclient::fkapi::DeleteByQuery;
         // WithQuery writes the key q, and the colon of its value is escaped, so a:b gives
         // q=a%3Ab. Lists in the query are joined and their commas escaped: r1 and r2 give
         // routing=r1%2Cr2. The key analyze_wildcard precedes analyzer because the underscore
         // sorts before r. refresh and version are booleans here, unlike in the Index row. slices
         // takes text such as auto, and in the next row the whole number 0, which is sent too.
         return a.DeleteByQuery(
             {"i"}, kBody, E::WithAllowNoIndices(true), E::WithAnalyzer("std"), E::WithAnalyzeWildcard(false),
             E::WithConflicts("proceed"), E::WithDefaultOperator("AND"), E::WithDf("f"), E::WithExpandWildcards("open"),
             E::WithFrom(0), E::WithIgnoreUnavailable(true), E::WithLenient(false), E::WithMaxDocs(10),
             E::WithPreference("_local"), E::WithQuery("a:b"), E::WithRefresh(false), E::WithRequestCache(true),
             E::WithRequestsPerSecond(-1), E::WithRouting("r1", "r2"), E::WithScroll(1min), E::WithScrollSize(100),
             E::WithSearchTimeout(2s), E::WithSearchType("dfs_query_then_fetch"), E::WithSlices("auto"),
             E::WithSort("a:asc", "b"), E::WithStats("s1"), E::WithTerminateAfter(5), E::WithTimeout(500ms),
             E::WithVersion(true), E::WithWaitForActiveShards("1"), E::WithWaitForCompletion(false), ROWS_COMMON(E));
       },
       "POST", "/i/_delete_by_query",
       "allow_no_indices=true&analyze_wildcard=false&analyzer=std&conflicts=proceed&default_operator=AND&df=f&"
       "error_trace=true&expand_wildcards=open&filter_path=a%2Cb&from=0&human=true&ignore_unavailable=true&"
       "lenient=false&max_docs=10&preference=_local&pretty=true&q=a%3Ab&refresh=false&request_cache=true&"
       "requests_per_second=-1&routing=r1%2Cr2&scroll=60000ms&scroll_size=100&search_timeout=2000ms&"
       "search_type=dfs_query_then_fetch&slices=auto&sort=a%3Aasc%2Cb&stats=s1&terminate_after=5&timeout=500ms&"
       "version=true&wait_for_active_shards=1&wait_for_completion=false",
       true, true},
      {"DeleteByQuery whole-number slices",
       [](API& a) { return a.DeleteByQuery({"i"}, std::nullopt, ferriskclient::fkapi::DeleteByQuery::WithSlices(0)); }, "POST",
       "/i/_delete_by_query", "slices=0"},
      {"DeleteByQueryRethrottle", [](API& a) { return a.DeleteByQueryRethrottle("t1", std::nullopt); }, "POST",
       "/_delete_by_query/t1/_rethrottle", ""},
      {"DeleteByQueryRethrottle positional zero", [](API& a) { return a.DeleteByQueryRethrottle("t1", 0); }, "POST",
       "/_delete_by_query/t1/_rethrottle", "requests_per_second=0"},
      {"DeleteByQueryRethrottle all",
       [](API& a) {
         using E = ferriskclient::fkapi::DeleteByQueryRethrottle;
         // The rate can be given twice, and the option wins over the argument: 5 and then 10 leave
         // a single requests_per_second=10. In the rows before, an absent argument leaves the key
         // out while 0 is sent as requests_per_second=0, so zero and unset are kept apart.
         return a.DeleteByQueryRethrottle("t1", 5, E::WithRequestsPerSecond(10), ROWS_COMMON(E));
       },
       "POST", "/_delete_by_query/t1/_rethrottle",
       "error_trace=true&filter_path=a%2Cb&human=true&pretty=true&requests_per_second=10", false, true},
      {"SearchMvt", [](API& a) { return a.SearchMvt({"a", "b"}, "loc", 1, 2, 3); }, "POST", "/a,b/_mvt/loc/3/1/2",
       ""},
      {"SearchMvt zeros and empty field", [](API& a) { return a.SearchMvt({"a"}, "", 0, 0, 0); }, "POST",
       "/a/_mvt//0/0/0", ""},
      {"SearchMvt all",
       [](API& a) {
         using E = ferriskclient::fkapi::SearchMvt;
         // The three numbers are x, y and zoom, but the path puts zoom first: -1, 2, 3 gives
         // /3/-1/2. Negative and zero values pass without a range check. In the row before, an
         // empty field is not refused and leaves a double slash, /a/_mvt//0/0/0. In the query
         // size=0 is sent and not taken for unset.
         return a.SearchMvt({"a"}, "loc", -1, 2, 3, E::WithBody(kBody), E::WithExactBounds(true), E::WithExtent(4096),
                            E::WithGridPrecision(8), E::WithGridType("grid"), E::WithSize(0),
                            E::WithTrackTotalHits(true), E::WithWithLabels(false), ROWS_COMMON(E));
       },
       "POST", "/a/_mvt/loc/3/-1/2",
       "error_trace=true&exact_bounds=true&extent=4096&filter_path=a%2Cb&grid_precision=8&grid_type=grid&"
       "human=true&pretty=true&size=0&track_total_hits=true&with_labels=false",
       true, true},

      // ---- Top level: info and stored scripts ----
      {"Info", [](API& a) { return a.Info(); }, "GET", "/", ""},
      {"Info all",
       [](API& a) {
         using E = ferriskclient::fkapi::Info;
         // Info has no WithPretty maker, so the options are spelled out in place of ROWS_COMMON,
         // and pretty is missing from the expected query. WithOpaqueID adds no query key either,
         // yet the last flag is true, as in the ROWS_COMMON rows.
         return a.Info(E::WithHuman(), E::WithErrorTrace(), E::WithFilterPath("a", "b"), E::WithOpaqueID("op-1"));
       },
       "GET", "/", "error_trace=true&filter_path=a%2Cb&human=true", false, true},
      {"GetScript", [](API& a) { return a.GetScript("s"); }, "GET", "/_scripts/s", ""},
      {"GetScript empty", [](API& a) { return a.GetScript(""); }, "GET", "/_scripts/", ""},
      {"GetScript all",
       [](API& a) {
         using E = ferriskclient::fkapi::GetScript;
         // 1500us is one and a half milliseconds and comes out as 1ms: the part below a whole
         // millisecond is cut, not rounded up. Shorter values keep their full precision because
         // they are written in nanoseconds, as 500us shows in other rows.
         return a.GetScript("s", E::WithMasterTimeout(1500us), ROWS_COMMON(E));
       },
       "GET", "/_scripts/s", "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1ms&pretty=true", false,
       true},
      {"PutScript", [](API& a) { return a.PutScript("s", kBody); }, "PUT", "/_scripts/s", "", true},
      {"PutScript all",
       [](API& a) {
         using E = ferriskclient::fkapi::PutScript;
         // The script context is used twice, as the last path segment and under the query key
         // context. Both are expected, so losing either one fails the row. Without the option
         // neither appears and the path ends at /_scripts/s.
         return a.PutScript("s", kBody, E::WithScriptContext("c"), E::WithMasterTimeout(1s), E::WithTimeout(2s),
                            ROWS_COMMON(E));
       },
       "PUT", "/_scripts/s/c",
       "context=c&error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&timeout=2000ms",
       true, true},
      {"DeleteScript", [](API& a) { return a.DeleteScript("s"); }, "DELETE", "/_scripts/s", ""},
      {"DeleteScript all",
       [](API& a) {
         using E = ferriskclient::fkapi::DeleteScript;
         // Of the shared options just pretty is set, so error_trace, filter_path and human are
         // absent. Both trailing flags are left out as well, since the call passes neither a body
         // nor an opaque id.
         return a.DeleteScript("s", E::WithMasterTimeout(30s), E::WithTimeout(1s), E::WithPretty());
       },
       "DELETE", "/_scripts/s", "master_timeout=30000ms&pretty=true&timeout=1000ms"},

      // ---- Snapshot lifecycle ----
      {"SlmDeleteLifecycle", [](API& a) { return a.SlmDeleteLifecycle("a/b?c"); }, "DELETE",
       "/_slm/policy/a%2Fb%3Fc", ""},
      {"SlmDeleteLifecycle all",
       [](API& a) {
         using E = ferriskclient::fkapi::SlmDeleteLifecycle;
         // In the row before, the policy id a/b?c is escaped to a%2Fb%3Fc. The slash would
         // otherwise add a segment and the question mark would cut the id short and start the
         // query.
         return a.SlmDeleteLifecycle("p", ROWS_COMMON(E));
       },
       "DELETE", "/_slm/policy/p", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"SlmGetLifecycle", [](API& a) { return a.SlmGetLifecycle(); }, "GET", "/_slm/policy", ""},
      {"SlmGetLifecycle all",
       [](API& a) {
         using E = ferriskclient::fkapi::SlmGetLifecycle;
         // Hyphens are not escaped, and the comma between the two ids stays bare, so the ids can
         // be read in the path as they were given. Reading without ids drops the last segment and
         // its slash.
         return a.SlmGetLifecycle(E::WithPolicyID("daily-snap", "weekly-snap"), ROWS_COMMON(E));
       },
       "GET", "/_slm/policy/daily-snap,weekly-snap", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true",
       false, true},
      {"SlmPutLifecycle", [](API& a) { return a.SlmPutLifecycle("p"); }, "PUT", "/_slm/policy/p", ""},
      {"SlmPutLifecycle all",
       [](API& a) {
         using E = ferriskclient::fkapi::SlmPutLifecycle;
         // The body is an option for this PUT, so the short row expects none. Put, get and delete
         // of a policy share the path by id, and the method tells them apart.
         return a.SlmPutLifecycle("p", E::WithBody(kBody), ROWS_COMMON(E));
       },
       "PUT", "/_slm/policy/p", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", true, true},

      // ---- Enrich policies ----
      {"EnrichDeletePolicy", [](API& a) { return a.EnrichDeletePolicy("p"); }, "DELETE", "/_enrich/policy/p", ""},
      {"EnrichDeletePolicy all",
       [](API& a) {
         using E = ferriskclient::fkapi::EnrichDeletePolicy;
         // The one duration in the enrich rows is master_timeout, so no timeout key is to be
         // expected for these calls.
         return a.EnrichDeletePolicy("p", E::WithMasterTimeout(30s), ROWS_COMMON(E));
       },
       "DELETE", "/_enrich/policy/p",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=30000ms&pretty=true", false, true},
      {"EnrichExecutePolicy", [](API& a) { return a.EnrichExecutePolicy("p"); }, "PUT",
       "/_enrich/policy/p/_execute", ""},
      {"EnrichExecutePolicy empty", [](API& a) { return a.EnrichExecutePolicy(""); }, "PUT",
       "/_enrich/policy//_execute", ""},
      {"EnrichExecutePolicy all",
       [](API& a) {
         using E = ferriskclient::fkapi::EnrichExecutePolicy;
         // In the row before, an empty policy name gives /_enrich/policy//_execute. The switch
         // wait_for_completion is sent as false here; if it were skipped, the request would look
         // as if the caller had made no choice.
         return a.EnrichExecutePolicy("p", E::WithMasterTimeout(1s), E::WithWaitForCompletion(false), ROWS_COMMON(E));
       },
       "PUT", "/_enrich/policy/p/_execute",
       "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true&wait_for_completion=false",
       false, true},
      {"EnrichGetPolicy", [](API& a) { return a.EnrichGetPolicy(); }, "GET", "/_enrich/policy", ""},
      {"EnrichGetPolicy all",
       [](API& a) {
         using E = ferriskclient::fkapi::EnrichGetPolicy;
         // The names are optional for reading and joined as a,b, while delete, execute and put
         // take one name as an argument.
         return a.EnrichGetPolicy(E::WithName("a", "b"), E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "GET", "/_enrich/policy/a,b", "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true",
       false, true},
      {"EnrichPutPolicy", [](API& a) { return a.EnrichPutPolicy("p", kBody); }, "PUT", "/_enrich/policy/p", "",
       true},
      {"EnrichPutPolicy all",
       [](API& a) {
         using E = ferriskclient::fkapi::EnrichPutPolicy;
         // This PUT takes its body as an argument, so the flag is true in both rows; the execute
         // call above is a PUT as well but sends none.
         return a.EnrichPutPolicy("p", kBody, E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "PUT", "/_enrich/policy/p", "error_trace=true&filter_path=a%2Cb&human=true&master_timeout=1000ms&pretty=true",
       true, true},

      // ---- Pipewick pipelines ----
      {"PipewickDeletePipeline", [](API& a) { return a.PipewickDeletePipeline("p"); }, "DELETE",
       "/_pipewick/pipeline/p", ""},
      {"PipewickDeletePipeline all",
       [](API& a) {
         using E = ferriskclient::fkapi::PipewickDeletePipeline;
         return a.PipewickDeletePipeline("p", ROWS_COMMON(E));
       },
       "DELETE", "/_pipewick/pipeline/p", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"PipewickGetPipeline", [](API& a) { return a.PipewickGetPipeline(); }, "GET", "/_pipewick/pipeline", ""},
      {"PipewickGetPipeline all",
       [](API& a) {
         using E = ferriskclient::fkapi::PipewickGetPipeline;
         // The maker is called WithDocumentID although it fills the pipeline segment; the matching
         // lookup for ingest pipelines uses WithPipelineID. As there, the value stays out of the
         // query.
         return a.PipewickGetPipeline(E::WithDocumentID("p"), ROWS_COMMON(E));
       },
       "GET", "/_pipewick/pipeline/p", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", false, true},
      {"PipewickPutPipeline", [](API& a) { return a.PipewickPutPipeline("p", kBody); }, "PUT",
       "/_pipewick/pipeline/p", "", true},
      {"PipewickPutPipeline all",
       [](API& a) {
         using E = ferriskclient::fkapi::PipewickPutPipeline;
         return a.PipewickPutPipeline("p", kBody, ROWS_COMMON(E));
       },
       "PUT", "/_pipewick/pipeline/p", "error_trace=true&filter_path=a%2Cb&human=true&pretty=true", true, true},

      // ---- Transforms ----
      {"TransformDeleteTransform", [](API& a) { return a.TransformDeleteTransform("t1"); }, "DELETE",
       "/_transform/t1", ""},
      {"TransformDeleteTransform all",
       [](API& a) {
         using E = ferriskclient::fkapi::TransformDeleteTransform;
         // 500ms is above the one millisecond limit and is written as timeout=500ms, not in
         // nanoseconds. The key delete_dest_index sorts before error_trace, and force comes
         // between filter_path and human.
         return a.TransformDeleteTransform("t1", E::WithDeleteDestIndex(true), E::WithForce(true),
                                           E::WithTimeout(500ms), ROWS_COMMON(E));
       },
       "DELETE", "/_transform/t1",
       "delete_dest_index=true&error_trace=true&filter_path=a%2Cb&force=true&human=true&pretty=true&timeout=500ms",
       false, true},
      {"TransformGetTransform", [](API& a) { return a.TransformGetTransform(); }, "GET", "/_transform", ""},
      {"TransformGetTransform all",
       [](API& a) {
         using E = ferriskclient::fkapi::TransformGetTransform;
         // The option from is a number here and is sent even when it is 0. In the call that starts
         // a transform, the option of the same name takes text such as now-2h, so its meaning and
         // type depend on the endpoint.
         return a.TransformGetTransform(E::WithTransformID("t1"), E::WithAllowNoMatch(false),
                                        E::WithExcludeGenerated(true), E::WithFrom(0), E::WithSize(100), ROWS_COMMON(E));
       },
       "GET", "/_transform/t1",
       "allow_no_match=false&error_trace=true&exclude_generated=true&filter_path=a%2Cb&from=0&human=true&"
       "pretty=true&size=100",
       false, true},
      {"TransformGetTransformStats", [](API& a) { return a.TransformGetTransformStats("t1"); }, "GET",
       "/_transform/t1/_stats", ""},
      {"TransformGetTransformStats all",
       [](API& a) {
         using E = ferriskclient::fkapi::TransformGetTransformStats;
         // The id is positional here, while TransformGetTransform has it as an option. Both from=0
         // and size=0 are sent, so a size of zero is a request in its own right and not the same
         // as leaving the size out.
         return a.TransformGetTransformStats("t1", E::WithAllowNoMatch(true), E::WithFrom(0), E::WithSize(0),
                                             E::WithTimeout(250ms), ROWS_COMMON(E));
       },
       "GET", "/_transform/t1/_stats",
       "allow_no_match=true&error_trace=true&filter_path=a%2Cb&from=0&human=true&pretty=true&size=0&timeout=250ms",
       false, true},
      {"TransformPutTransform", [](API& a) { return a.TransformPutTransform(kBody, "t1"); }, "PUT",
       "/_transform/t1", "", true},
      {"TransformPutTransform empty", [](API& a) { return a.TransformPutTransform(kBody, ""); }, "PUT",
       "/_transform/", "", true},
      {"TransformPutTransform all",
       [](API& a) {
         using E = ferriskclient::fkapi::TransformPutTransform;
         // The body comes before the id in this call and in the update call, the reverse of
         // PutScript or EnrichPutPolicy, where the name comes first. An empty id is sent as PUT on
         // /_transform/ and not refused.
         return a.TransformPutTransform(kBody, "t1", E::WithDeferValidation(true), E::WithTimeout(1s), ROWS_COMMON(E));
       },
       "PUT", "/_transform/t1",
       "defer_validation=true&error_trace=true&filter_path=a%2Cb&human=true&pretty=true&timeout=1000ms", true, true},
      {"TransformUpdateTransform", [](API& a) { return a.TransformUpdateTransform(kBody, "t1"); }, "POST",
       "/_transform/t1/_update", "", true},
      {"TransformUpdateTransform all",
       [](API& a) {
         using E = ferriskclient::fkapi::TransformUpdateTransform;
         // An update is a POST to the segment _update after the id, while creating is a PUT on the
         // id itself. The two calls have the same arguments and options, so method and path are
         // what tell them apart.
         return a.TransformUpdateTransform(kBody, "t1", E::WithDeferValidation(false), E::WithTimeout(1s),
                                           ROWS_COMMON(E));
       },
       "POST", "/_transform/t1/_update",
       "defer_validation=false&error_trace=true&filter_path=a%2Cb&human=true&pretty=true&timeout=1000ms", true,
       true},
      {"TransformStartTransform", [](API& a) { return a.TransformStartTransform("t1"); }, "POST",
       "/_transform/t1/_start", ""},
      {"TransformStartTransform empty", [](API& a) { return a.TransformStartTransform(""); }, "POST",
       "/_transform//_start", ""},
      {"TransformStartTransform all",
       [](API& a) {
         using E = ferriskclient::fkapi::TransformStartTransform;
         // 999ns holds no whole millisecond and is sent as 999nanos; counted in milliseconds it
         // would be cut to 0ms. The value now-2h goes out as text with its hyphen unescaped, and
         // an empty id, in the row before, leaves a double slash in front of _start.
         return a.TransformStartTransform("t1", E::WithFrom("now-2h"), E::WithTimeout(999ns), ROWS_COMMON(E));
       },
       "POST", "/_transform/t1/_start",
       "error_trace=true&filter_path=a%2Cb&from=now-2h&human=true&pretty=true&timeout=999nanos", false, true},
      {"TransformStopTransform", [](API& a) { return a.TransformStopTransform("nightly-sales"); }, "POST",
       "/_transform/nightly-sales/_stop", ""},
      {"TransformStopTransform all",
       [](API& a) {
         using E = ferriskclient::fkapi::TransformStopTransform;
         // The two wait options have opposite values, checkpoint true and completion false, so the
         // row fails if they were written under each other's key. The hyphen in nightly-sales
         // stays as it is in the short row.
         return a.TransformStopTransform("t1", E::WithAllowNoMatch(true), E::WithForce(false), E::WithTimeout(1s),
                                         E::WithWaitForCheckpoint(true), E::WithWaitForCompletion(false), ROWS_COMMON(E));
       },
       "POST", "/_transform/t1/_stop",
       "allow_no_match=true&error_trace=true&filter_path=a%2Cb&force=false&human=true&pretty=true&timeout=1000ms&"
       "wait_for_checkpoint=true&wait_for_completion=false",
       false, true},
  };
  // clang-format on
}

}  // namespace

// The table is used here, outside the unnamed namespace that holds its function. The name is still
// found because an unnamed namespace is visible in the namespace around it within the same source
// file.
ROWS_SUITE(ResourceEndpoints, ResourceEndpointCases());

namespace {

// Endpoints that refuse an empty required list send nothing.
TEST(RequiredParts, EmptyListsFailBeforeAnythingIsSent) {
  // Pairs a call that must be refused with the exact message it must give, so the loop below can
  // treat calls to different endpoints alike.
  struct Refusal {
    // Each lambda in the list has a type of its own; std::function gives them one common type, so
    // that they fit in a single vector.
    std::function<Result(API&)> call;
    // Compared as a whole and not searched for a part, so the wording in the list has to match the
    // client's message to the letter.
    std::string message;
  };
  // Shared by the calls whose first required list is the index. The wording ends in "nil or
  // empty", while the messages for single numbers such as zoom end in "nil", since a number has no
  // empty form.
  const std::string index = "index is required and cannot be nil or empty";
  // Used for lists of aliases, roles and data streams alike: the message follows the field's name
  // in the client and not the kind of thing it lists.
  const std::string name = "name is required and cannot be nil or empty";
  // The order of checks shows where several parts are missing. DeleteAlias with two empty lists
  // reports the index; with an index given it reports the name. SearchMvt reports the index first,
  // then zoom, then x, then y: with no numbers at all the message is about zoom, with zoom 3 alone
  // it is about x, and with x 1 and zoom 3 it is about y. A reordering of the checks in the client
  // would fail here even if the same inputs were refused.
  std::vector<Refusal> cases = {
      {[](API& a) { return a.Indices.Get({}); }, index},
      {[](API& a) { return a.Indices.Delete({}); }, index},
      {[](API& a) { return a.Indices.PutAlias({}, "x"); }, index},
      {[](API& a) { return a.Indices.DeleteAlias({}, {}); }, index},
      {[](API& a) { return a.Indices.DeleteAlias({"a"}, {}); }, name},
      {[](API& a) { return a.Indices.PutDataLifecycle({}); }, name},
      {[](API& a) { return a.Indices.GetDataLifecycle({}); }, name},
      {[](API& a) { return a.Indices.DeleteDataLifecycle({}); }, name},
      {[](API& a) { return a.Indices.DeleteDataStream({}); }, name},
      {[](API& a) { return a.Snapshot.DeleteRepository({}); }, "repository is required and cannot be nil or empty"},
      {[](API& a) { return a.DeleteByQuery({}, kBody); }, index},
      {[](API& a) { return a.Indices.Exists({}); }, index},
      {[](API& a) { return a.Indices.Open({}); }, index},
      {[](API& a) { return a.Indices.Close({}); }, index},
      {[](API& a) { return a.Indices.ReloadSearchAnalyzers({}); }, index},
      {[](API& a) { return a.Indices.ExistsAlias({}); }, name},
      {[](API& a) { return a.Indices.GetFieldMapping({}); }, "fields is required and cannot be nil or empty"},
      {[](API& a) { return a.Security.ClearCachedRoles({}); }, name},
      {[](API& a) { return a.Security.ClearAPIKeyCache({}); }, "ids is required and cannot be nil or empty"},
      {[](API& a) { return a.SearchMvt({}, "f", std::nullopt, std::nullopt, std::nullopt); }, index},
      {[](API& a) { return a.SearchMvt({"i"}, "f", std::nullopt, std::nullopt, std::nullopt); },
       "zoom is required and cannot be nil"},
      {[](API& a) { return a.SearchMvt({"i"}, "f", std::nullopt, std::nullopt, 3); },
       "x is required and cannot be nil"},
      {[](API& a) { return a.SearchMvt({"i"}, "f", 1, std::nullopt, 3); }, "y is required and cannot be nil"},
  };
  // Taken by reference, since each element owns a std::function and a string that would otherwise
  // be copied on each pass.
  for (const auto& c : cases) {
    // A new transport for each case, so that the check for no requests speaks of this call alone
    // and not of an earlier one.
    fkapi_test::RecordingTransport t;
    // The API sends through this very object, which is how the tests can read the requests
    // afterwards. The transport is declared first and so is destroyed after the API that uses it.
    API api = ferriskclient::fkapi::New(t);
    auto res = c.call(api);
    // An assertion that ends the test, because the next line reads the error, which is there only
    // when the call has failed. The remaining cases are then not run.
    ASSERT_FALSE(res.ok());
    EXPECT_EQ(res.error().message(), c.message);
    // A refusal alone is not enough: a client that sent the request and reported an error
    // afterwards would pass the two checks above but leave an entry here.
    EXPECT_TRUE(t.requests.empty());
  }
}

// The option makers that exist and those that must not.
template <class E>
concept HasWithPretty = requires {
  E::WithPretty();
};
// Info is the exception among these types, which is why its full row in the table lists its
// options one by one. If a WithPretty maker were added, the build would stop here, before any test
// runs.
static_assert(!HasWithPretty<ferriskclient::fkapi::Info>);
// The positive counterpart to the line above. Without it, a concept that was false for each type,
// through a misspelt name for instance, would let the negative check pass and prove nothing.
static_assert(HasWithPretty<ferriskclient::fkapi::IndicesCreate>);
// The requires expression is checked for validity and not run, so no vector is built and no option
// made. A type without such a maker makes the concept false instead of causing a compile error.
template <class E>
concept HasWithIndex = requires {
  E::WithIndex(std::vector<std::string>{});
};
static_assert(!HasWithIndex<ferriskclient::fkapi::IndicesGet>, "positional fields have no option maker");
// PutSettings takes its index through an option, which its full row in the table relies on to get
// /books/_settings.
static_assert(HasWithIndex<ferriskclient::fkapi::IndicesPutSettings>);
// The argument is an int64_t, so the concept asks for a maker that accepts a whole number and not
// merely for one with this name.
template <class E>
concept HasWithRequestsPerSecond = requires {
  E::WithRequestsPerSecond(int64_t{1});
};
// This is the exception to the rule checked for IndicesGet: the rate is an argument and an option
// at once. The full rethrottle row depends on it when it passes 5 as the argument and 10 as the
// option and expects 10.
static_assert(HasWithRequestsPerSecond<ferriskclient::fkapi::DeleteByQueryRethrottle>,
              "a positional field with an option maker");

// The mapping endpoint hands over its path without a scheme, so an empty first index turns the
// path into a network-path reference whose first segment is taken for a host.
TEST(PutMapping, EmptyIndexNameBecomesAHostPart) {
  fkapi_test::RecordingTransport t;
  API api = ferriskclient::fkapi::New(t);
  // Must hold before the recorded request is read. The call counts as a success for the client,
  // since a list with one empty name is not an empty list.
  ASSERT_TRUE(api.Indices.PutMapping({""}, kBody).ok());
  // at() throws if nothing was recorded, where an index operator would read past the end. The
  // reference stays valid because no further request is sent in this test.
  const auto& u = t.requests.at(0).url;
  // Slash, empty name, slash and _mapping make //_mapping. With no scheme, two leading slashes
  // announce a host, so _mapping is read as the host name.
  EXPECT_EQ(u.host, "_mapping");
  // Nothing follows the host in //_mapping, so no path remains, not even a single slash.
  EXPECT_EQ(u.path, "");
}

// Covers the way around the missing WithPretty maker: the field can still be set on the request
// record itself, and must then reach the query.
TEST(Info, HonoursPrettyOnTheRecord) {
  fkapi_test::RecordingTransport t;
  ferriskclient::fkapi::InfoRequest r;
  r.Pretty = true;
  // The record is run directly against the transport, without an API object or option makers in
  // between, so the test covers the record's own building of the query.
  auto res = r.Do(std::nullopt, t);
  ASSERT_TRUE(res.ok());
  // The whole query is compared, so the test also shows that fields left untouched on the record
  // add no keys of their own.
  EXPECT_EQ(t.requests.at(0).url.raw_query, "pretty=true");
}

// Sets two kinds of optional segment against each other. For the single template name an empty
// string means absent. For the list of user names what counts is whether the list has entries, so
// one empty name is still an entry and keeps its slash.
TEST(IndexTemplate, EmptyNameLeavesTheOptionalSegmentOut) {
  fkapi_test::RecordingTransport t;
  API api = ferriskclient::fkapi::New(t);
  ASSERT_TRUE(api.Indices.GetIndexTemplate(ferriskclient::fkapi::IndicesGetIndexTemplate::WithName("")).ok());
  // Calling the maker with no names gives an empty list, which has the same effect as not using
  // the option at all. Optional lists are not refused when empty, unlike the required ones in the
  // test above.
  ASSERT_TRUE(api.Security.GetUser(ferriskclient::fkapi::SecurityGetUser::WithUsername()).ok());
  ASSERT_TRUE(api.Security.GetUser(ferriskclient::fkapi::SecurityGetUser::WithUsername("")).ok());
  // The three calls share one transport, so the entries are read in the order of the calls: 0 is
  // the template lookup, 1 the user lookup without names and 2 the one with an empty name.
  EXPECT_EQ(t.requests.at(0).url.EscapedPath(), "/_index_template");
  EXPECT_EQ(t.requests.at(1).url.EscapedPath(), "/_security/user");
  // The trailing slash is the trace of the one empty name; it is the single difference from the
  // path of the request before.
  EXPECT_EQ(t.requests.at(2).url.EscapedPath(), "/_security/user/");
}

}  // namespace
}  // namespace fkapi_rows
