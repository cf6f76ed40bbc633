// Index rows: legacy templates, name resolution, resizing, blocks, maintenance, statistics,
// analysis and query validation, each with its positional arguments alone and with every option.
#include "libs/ferrisk-client/fkapi/tests/rows.h"

namespace {

using namespace fkapi_rows;

// Clone, shrink and split share one shape: index, target, an optional body and three options.
#define RESIZE(F, SEG)                                                                                               \
  Case{"Indices." #F, [](API& a) { return a.Indices.F("a", "b"); }, "PUT", "/a/" SEG "/b"},                          \
      Case{"Indices." #F " empty", [](API& a) { return a.Indices.F("", ""); }, "PUT", "//" SEG "/"}, Case {          \
    "Indices." #F " all",                                                                                            \
        [](API& a) {                                                                                                 \
          using E = ferriskclient::fkapi::Indices##F;                                                                \
          return a.Indices.F("a", "b", E::WithBody(kBody), E::WithMasterTimeout(1s), E::WithTimeout(2s),             \
                             E::WithWaitForActiveShards("all"), ROWS_COMMON(E));                                     \
        },                                                                                                           \
        "PUT", "/a/" SEG "/b", {"master_timeout=1000ms", "timeout=2000ms", "wait_for_active_shards=all"}, true, true \
  }

std::vector<Case> IndexAdminCases() {
  // clang-format off
  return {
      // ---- Legacy templates ----
      {"Indices.PutTemplate", [](API& a) { return a.Indices.PutTemplate("t1", kBody); }, "PUT", "/_template/t1", {},
       true},
      {"Indices.PutTemplate empty, no body", [](API& a) { return a.Indices.PutTemplate("", std::nullopt); }, "PUT",
       "/_template/"},
      {"Indices.PutTemplate all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesPutTemplate;
         return a.Indices.PutTemplate("t1", kBody, E::WithCreate(false), E::WithMasterTimeout(1s), E::WithOrder(-2),
                                      ROWS_COMMON(E));
       },
       "PUT", "/_template/t1", {"create=false", "master_timeout=1000ms", "order=-2"}, true, true},
      {"Indices.GetTemplate", [](API& a) { return a.Indices.GetTemplate(); }, "GET", "/_template"},
      {"Indices.GetTemplate all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesGetTemplate;
         return a.Indices.GetTemplate(E::WithName("t1", "t2"), E::WithFlatSettings(true), E::WithLocal(false),
                                      E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "GET", "/_template/t1,t2", {"flat_settings=true", "local=false", "master_timeout=1000ms"}, false, true},
      {"Indices.ExistsTemplate", [](API& a) { return a.Indices.ExistsTemplate({"t1"}); }, "HEAD", "/_template/t1"},
      {"Indices.ExistsTemplate one empty name", [](API& a) { return a.Indices.ExistsTemplate({""}); }, "HEAD",
       "/_template/"},
      {"Indices.ExistsTemplate all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesExistsTemplate;
         return a.Indices.ExistsTemplate({"t1", "t2"}, E::WithFlatSettings(false), E::WithLocal(true),
                                         E::WithMasterTimeout(1s), ROWS_COMMON(E));
       },
       "HEAD", "/_template/t1,t2", {"flat_settings=false", "local=true", "master_timeout=1000ms"}, false, true},
      {"Indices.DeleteTemplate", [](API& a) { return a.Indices.DeleteTemplate("t1"); }, "DELETE", "/_template/t1"},
      {"Indices.DeleteTemplate all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesDeleteTemplate;
         return a.Indices.DeleteTemplate("t1", E::WithMasterTimeout(1s), E::WithTimeout(2s), ROWS_COMMON(E));
       },
       "DELETE", "/_template/t1", {"master_timeout=1000ms", "timeout=2000ms"}, false, true},

      // ---- Resolution ----
      {"Indices.ResolveIndex", [](API& a) { return a.Indices.ResolveIndex({"a", "b"}); }, "GET",
       "/_resolve/index/a,b"},
      {"Indices.ResolveIndex all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesResolveIndex;
         return a.Indices.ResolveIndex({"a*"}, E::WithAllowNoIndices(false), E::WithExpandWildcards("open"),
                                       E::WithIgnoreUnavailable(true), ROWS_COMMON(E));
       },
       "GET", "/_resolve/index/a%2A", {"allow_no_indices=false", "expand_wildcards=open", "ignore_unavailable=true"},
       false, true},
      {"Indices.ResolveCluster", [](API& a) { return a.Indices.ResolveCluster({"c1"}); }, "GET",
       "/_resolve/cluster/c1"},
      {"Indices.ResolveCluster all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesResolveCluster;
         return a.Indices.ResolveCluster({"c1", "c2"}, E::WithAllowNoIndices(true), E::WithExpandWildcards("all"),
                                         E::WithIgnoreThrottled(false), E::WithIgnoreUnavailable(false),
                                         ROWS_COMMON(E));
       },
       "GET", "/_resolve/cluster/c1,c2",
       {"allow_no_indices=true", "expand_wildcards=all", "ignore_throttled=false", "ignore_unavailable=false"}, false,
       true},

      // ---- Resizing, rollover, downsampling, blocks ----
      RESIZE(Clone, "_clone"),
      RESIZE(Shrink, "_shrink"),
      RESIZE(Split, "_split"),
      {"Indices.Rollover", [](API& a) { return a.Indices.Rollover("a"); }, "POST", "/a/_rollover"},
      {"Indices.Rollover empty alias and new index",
       [](API& a) { return a.Indices.Rollover("", ferriskclient::fkapi::IndicesRollover::WithNewIndex("")); }, "POST",
       "//_rollover"},
      {"Indices.Rollover all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesRollover;
         return a.Indices.Rollover("a", E::WithBody(kBody), E::WithNewIndex("b"), E::WithDryRun(false),
                                   E::WithLazy(true), E::WithMasterTimeout(1s), E::WithTargetFailureStore(false),
                                   E::WithTimeout(2s), E::WithWaitForActiveShards("1"), ROWS_COMMON(E));
       },
       "POST", "/a/_rollover/b",
       {"dry_run=false", "lazy=true", "master_timeout=1000ms", "target_failure_store=false", "timeout=2000ms",
        "wait_for_active_shards=1"},
       true, true},
      {"Indices.Downsample", [](API& a) { return a.Indices.Downsample("i", kBody, "t"); }, "POST",
       "/i/_downsample/t", {}, true},
      {"Indices.Downsample no body", [](API& a) { return a.Indices.Downsample("i", std::nullopt, "t"); }, "POST",
       "/i/_downsample/t"},
      {"Indices.Downsample all",
       [](API& a) { return a.Indices.Downsample("i", kBody, "t", ROWS_COMMON(ferriskclient::fkapi::IndicesDownsample)); }, "POST",
       "/i/_downsample/t", {}, true, true},
      {"Indices.AddBlock", [](API& a) { return a.Indices.AddBlock({"a", "b"}, "write"); }, "PUT",
       "/a,b/_block/write"},
      {"Indices.AddBlock one empty name, empty block", [](API& a) { return a.Indices.AddBlock({""}, ""); }, "PUT",
       "//_block/"},
      {"Indices.AddBlock all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesAddBlock;
         return a.Indices.AddBlock({"a"}, "read_only", E::WithAllowNoIndices(false), E::WithExpandWildcards("open"),
                                   E::WithIgnoreUnavailable(true), E::WithMasterTimeout(1s), E::WithTimeout(2s),
                                   ROWS_COMMON(E));
       },
       "PUT", "/a/_block/read_only",
       {"allow_no_indices=false", "expand_wildcards=open", "ignore_unavailable=true", "master_timeout=1000ms",
        "timeout=2000ms"},
       false, true},

      // ---- Maintenance ----
      {"Indices.Refresh", [](API& a) { return a.Indices.Refresh(); }, "POST", "/_refresh"},
      {"Indices.Refresh all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesRefresh;
         return a.Indices.Refresh(E::WithIndex("a", "b"), E::WithAllowNoIndices(true), E::WithExpandWildcards("all"),
                                  E::WithIgnoreUnavailable(false), ROWS_COMMON(E));
       },
       "POST", "/a,b/_refresh", {"allow_no_indices=true", "expand_wildcards=all", "ignore_unavailable=false"}, false,
       true},
      {"Indices.Flush", [](API& a) { return a.Indices.Flush(ferriskclient::fkapi::IndicesFlush::WithIndex(std::vector<std::string>{})); },
       "POST", "/_flush"},
      {"Indices.Flush all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesFlush;
         return a.Indices.Flush(E::WithIndex("a"), E::WithAllowNoIndices(false), E::WithExpandWildcards("open"),
                                E::WithForce(false), E::WithIgnoreUnavailable(true), E::WithWaitIfOngoing(true),
                                ROWS_COMMON(E));
       },
       "POST", "/a/_flush",
       {"allow_no_indices=false", "expand_wildcards=open", "force=false", "ignore_unavailable=true",
        "wait_if_ongoing=true"},
       false, true},
      {"Indices.Forcemerge", [](API& a) { return a.Indices.Forcemerge(); }, "POST", "/_forcemerge"},
      {"Indices.Forcemerge all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesForcemerge;
         return a.Indices.Forcemerge(E::WithIndex("a"), E::WithAllowNoIndices(true), E::WithExpandWildcards("all"),
                                     E::WithFlush(false), E::WithIgnoreUnavailable(false), E::WithMaxNumSegments(0),
                                     E::WithOnlyExpungeDeletes(true), E::WithWaitForCompletion(false),
                                     ROWS_COMMON(E));
       },
       "POST", "/a/_forcemerge",
       {"allow_no_indices=true", "expand_wildcards=all", "flush=false", "ignore_unavailable=false",
        "max_num_segments=0", "only_expunge_deletes=true", "wait_for_completion=false"},
       false, true},
      {"Indices.ClearCache", [](API& a) { return a.Indices.ClearCache(); }, "POST", "/_cache/clear"},
      {"Indices.ClearCache all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesClearCache;
         return a.Indices.ClearCache(E::WithIndex("a", "b"), E::WithAllowNoIndices(false),
                                     E::WithExpandWildcards("open"), E::WithFielddata(false), E::WithFields("f1", "f2"),
                                     E::WithIgnoreUnavailable(true), E::WithQuery(true), E::WithRequest(true),
                                     ROWS_COMMON(E));
       },
       "POST", "/a,b/_cache/clear",
       {"index=a%2Cb", "allow_no_indices=false", "expand_wildcards=open", "fielddata=false", "fields=f1%2Cf2",
        "ignore_unavailable=true", "query=true", "request=true"},
       false, true},

      // ---- Statistics and storage ----
      {"Indices.Stats", [](API& a) { return a.Indices.Stats(); }, "GET", "/_stats"},
      {"Indices.Stats metric only", [](API& a) { return a.Indices.Stats(ferriskclient::fkapi::IndicesStats::WithMetric("docs")); },
       "GET", "/_stats/docs"},
      {"Indices.Stats index only", [](API& a) { return a.Indices.Stats(ferriskclient::fkapi::IndicesStats::WithIndex("i")); }, "GET",
       "/i/_stats"},
      {"Indices.Stats all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesStats;
         return a.Indices.Stats(E::WithIndex("i1", "i2"), E::WithMetric("docs", "store"),
                                E::WithCompletionFields("c"), E::WithExpandWildcards("all"),
                                E::WithFielddataFields("fd1", "fd2"), E::WithFields("f"),
                                E::WithForbidClosedIndices(false), E::WithGroups("g"),
                                E::WithIncludeSegmentFileSizes(true), E::WithIncludeUnloadedSegments(false),
                                E::WithLevel("shards"), ROWS_COMMON(E));
       },
       "GET", "/i1,i2/_stats/docs,store",
       {"completion_fields=c", "expand_wildcards=all", "fielddata_fields=fd1%2Cfd2", "fields=f",
        "forbid_closed_indices=false", "groups=g", "include_segment_file_sizes=true",
        "include_unloaded_segments=false", "level=shards"},
       false, true},
      {"Indices.Segments", [](API& a) { return a.Indices.Segments(); }, "GET", "/_segments"},
      {"Indices.Segments all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesSegments;
         return a.Indices.Segments(E::WithIndex("i"), E::WithAllowNoIndices(true), E::WithExpandWildcards("open"),
                                   E::WithIgnoreUnavailable(false), E::WithVerbose(true), ROWS_COMMON(E));
       },
       "GET", "/i/_segments",
       {"allow_no_indices=true", "expand_wildcards=open", "ignore_unavailable=false", "verbose=true"}, false, true},
      {"Indices.Recovery", [](API& a) { return a.Indices.Recovery(); }, "GET", "/_recovery"},
      {"Indices.Recovery all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesRecovery;
         return a.Indices.Recovery(E::WithIndex("i"), E::WithActiveOnly(false), E::WithDetailed(true),
                                   ROWS_COMMON(E));
       },
       "GET", "/i/_recovery", {"active_only=false", "detailed=true"}, false, true},
      {"Indices.ShardStores", [](API& a) { return a.Indices.ShardStores(); }, "GET", "/_shard_stores"},
      {"Indices.ShardStores all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesShardStores;
         return a.Indices.ShardStores(E::WithIndex("i"), E::WithAllowNoIndices(false), E::WithExpandWildcards("all"),
                                      E::WithIgnoreUnavailable(true), E::WithStatus("green", "red"),
                                      ROWS_COMMON(E));
       },
       "GET", "/i/_shard_stores",
       {"allow_no_indices=false", "expand_wildcards=all", "ignore_unavailable=true", "status=green%2Cred"}, false,
       true},
      {"Indices.DiskUsage", [](API& a) { return a.Indices.DiskUsage(""); }, "POST", "//_disk_usage"},
      {"Indices.DiskUsage all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesDiskUsage;
         return a.Indices.DiskUsage("i", E::WithAllowNoIndices(true), E::WithExpandWildcards("open"),
                                    E::WithFlush(false), E::WithIgnoreUnavailable(false),
                                    E::WithRunExpensiveTasks(true), ROWS_COMMON(E));
       },
       "POST", "/i/_disk_usage",
       {"allow_no_indices=true", "expand_wildcards=open", "flush=false", "ignore_unavailable=false",
        "run_expensive_tasks=true"},
       false, true},
      {"Indices.FieldUsageStats", [](API& a) { return a.Indices.FieldUsageStats("i"); }, "GET",
       "/i/_field_usage_stats"},
      {"Indices.FieldUsageStats all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesFieldUsageStats;
         return a.Indices.FieldUsageStats("i", E::WithAllowNoIndices(false), E::WithExpandWildcards("all"),
                                          E::WithFields("a", "b"), E::WithIgnoreUnavailable(true), ROWS_COMMON(E));
       },
       "GET", "/i/_field_usage_stats",
       {"allow_no_indices=false", "expand_wildcards=all", "fields=a%2Cb", "ignore_unavailable=true"}, false, true},

      // ---- Analysis and validation ----
      {"Indices.Analyze", [](API& a) { return a.Indices.Analyze(ferriskclient::fkapi::IndicesAnalyze::WithIndex("")); }, "POST",
       "/_analyze"},
      {"Indices.Analyze all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesAnalyze;
         return a.Indices.Analyze(E::WithBody(kBody), E::WithIndex("logs"), ROWS_COMMON(E));
       },
       "POST", "/logs/_analyze", {"index=logs"}, true, true},
      // One value, not a list: a comma in it is escaped like any other reserved character.
      {"Indices.Analyze comma", [](API& a) { return a.Indices.Analyze(ferriskclient::fkapi::IndicesAnalyze::WithIndex("a,b")); },
       "POST", "/a%2Cb/_analyze", {"index=a%2Cb"}},
      {"Indices.ValidateQuery", [](API& a) { return a.Indices.ValidateQuery(); }, "POST", "/_validate/query"},
      {"Indices.ValidateQuery all",
       [](API& a) {
         using E = ferriskclient::fkapi::IndicesValidateQuery;
         return a.Indices.ValidateQuery(E::WithBody(kBody), E::WithIndex("a", "b"), E::WithAllowNoIndices(true),
                                        E::WithAllShards(false), E::WithAnalyzer("std"), E::WithAnalyzeWildcard(true),
                                        E::WithDefaultOperator("AND"), E::WithDf("f"), E::WithExpandWildcards("open"),
                                        E::WithExplain(false), E::WithIgnoreUnavailable(true), E::WithLenient(false),
                                        E::WithQuery("x:1"), E::WithRewrite(true), ROWS_COMMON(E));
       },
       "POST", "/a,b/_validate/query",
       {"allow_no_indices=true", "all_shards=false", "analyzer=std", "analyze_wildcard=true", "default_operator=AND",
        "df=f", "expand_wildcards=open", "explain=false", "ignore_unavailable=true", "lenient=false", "q=x%3A1",
        "rewrite=true"},
       true, true},
  };
  // clang-format on
}

ROWS_SUITE(IndexAdmin, IndexAdminCases());

TEST(IndexAdminRows, EmptyRequiredListsSendNothing) {
  const std::string name = "name is required and cannot be nil or empty";
  for (const auto& r : std::vector<Refusal>{
           {[](API& a) { return a.Indices.ExistsTemplate({}); }, name},
           {[](API& a) { return a.Indices.ResolveIndex({}); }, name},
           {[](API& a) { return a.Indices.ResolveCluster({}); }, name},
           {[](API& a) {
              using E = ferriskclient::fkapi::IndicesAddBlock;
              return a.Indices.AddBlock({}, "write", E::WithTimeout(1s));
            },
            "index is required and cannot be nil or empty"},
       })
    CheckRefusal(r);
}

TEST(IndexAdminRows, RecordedPathParts) {
  struct R {
    std::function<Result(API&)> call;
    std::vector<std::string> parts;
  };
  // clang-format off
  std::vector<R> cases = {
      {[](API& a) { return a.Indices.GetTemplate(); }, {}},
      {[](API& a) { return a.Indices.PutTemplate("", kBody); }, {"name="}},
      {[](API& a) { return a.Indices.ResolveIndex({"a", "b"}); }, {"name=a,b"}},
      {[](API& a) { return a.Indices.Clone("a", "b"); }, {"index=a", "target=b"}},
      {[](API& a) { return a.Indices.Rollover("a"); }, {"alias=a"}},
      {[](API& a) { return a.Indices.Rollover("a", ferriskclient::fkapi::IndicesRollover::WithNewIndex("b")); },
       {"alias=a", "new_index=b"}},
      {[](API& a) { return a.Indices.Downsample("i", kBody, "t"); }, {"index=i", "target_index=t"}},
      {[](API& a) { return a.Indices.AddBlock({"a", "b"}, "write"); }, {"index=a,b", "block=write"}},
      {[](API& a) { return a.Indices.Refresh(ferriskclient::fkapi::IndicesRefresh::WithIndex("a", "b")); }, {"index=a,b"}},
      {[](API& a) { return a.Indices.ClearCache(); }, {}},
      {[](API& a) {
         using E = ferriskclient::fkapi::IndicesStats;
         return a.Indices.Stats(E::WithMetric("m"), E::WithIndex("i"));
       },
       {"index=i", "metric=m"}},
      {[](API& a) { return a.Indices.Stats(ferriskclient::fkapi::IndicesStats::WithMetric("m")); }, {"metric=m"}},
      {[](API& a) { return a.Indices.DiskUsage(""); }, {"index="}},
      {[](API& a) { return a.Indices.Analyze(ferriskclient::fkapi::IndicesAnalyze::WithIndex("logs")); }, {"index=logs"}},
      {[](API& a) { return a.Indices.ValidateQuery(); }, {}},
  };
  // clang-format on
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(RecordedParts(cases[i].call), cases[i].parts) << "case " << i;
}

TEST(IndexAdminRows, NamesTypesAndArguments) {
  CheckTypesAndArgs({
      {"Indices.AddBlock", {"IndicesAddBlock", {{"Index", L}, {"Block", S}}}},
      {"Indices.Analyze", {"IndicesAnalyze", {}}},
      {"Indices.ClearCache", {"IndicesClearCache", {}}},
      {"Indices.Clone", {"IndicesClone", {{"Index", S}, {"Target", S}}}},
      {"Indices.DeleteTemplate", {"IndicesDeleteTemplate", {{"Name", S}}}},
      {"Indices.DiskUsage", {"IndicesDiskUsage", {{"Index", S}}}},
      {"Indices.Downsample", {"IndicesDownsample", {{"Index", S}, {"Body", B}, {"TargetIndex", S}}}},
      {"Indices.ExistsTemplate", {"IndicesExistsTemplate", {{"Name", L}}}},
      {"Indices.FieldUsageStats", {"IndicesFieldUsageStats", {{"Index", S}}}},
      {"Indices.Flush", {"IndicesFlush", {}}},
      {"Indices.Forcemerge", {"IndicesForcemerge", {}}},
      {"Indices.GetTemplate", {"IndicesGetTemplate", {}}},
      {"Indices.PutTemplate", {"IndicesPutTemplate", {{"Name", S}, {"Body", B}}}},
      {"Indices.Recovery", {"IndicesRecovery", {}}},
      {"Indices.Refresh", {"IndicesRefresh", {}}},
      {"Indices.ResolveCluster", {"IndicesResolveCluster", {{"Name", L}}}},
      {"Indices.ResolveIndex", {"IndicesResolveIndex", {{"Name", L}}}},
      {"Indices.Rollover", {"IndicesRollover", {{"Alias", S}}}},
      {"Indices.Segments", {"IndicesSegments", {}}},
      {"Indices.ShardStores", {"IndicesShardStores", {}}},
      {"Indices.Shrink", {"IndicesShrink", {{"Index", S}, {"Target", S}}}},
      {"Indices.Split", {"IndicesSplit", {{"Index", S}, {"Target", S}}}},
      {"Indices.Stats", {"IndicesStats", {}}},
      {"Indices.ValidateQuery", {"IndicesValidateQuery", {}}},
  });
}

TEST(IndexAdminRows, RecordFieldOrder) {
  ferriskclient::fkapi::IndicesPutTemplateRequest t{.Body = "{}", .Name = "n", .Create = true, .Order = 1};
  ferriskclient::fkapi::IndicesCloneRequest c{.Index = "i", .Body = "{}", .Target = "t"};
  ferriskclient::fkapi::IndicesRolloverRequest r{
      .Body = "{}", .Alias = "a", .NewIndex = "n", .WaitForActiveShards = "1"};
  ferriskclient::fkapi::IndicesDownsampleRequest d{.Index = "i", .Body = "{}", .TargetIndex = "t"};
  ferriskclient::fkapi::IndicesClearCacheRequest cc{.Index = {"i"}, .Fields = {"f"}, .Query = true, .Request = false};
  EXPECT_EQ(t.Name + c.Target + r.NewIndex + d.TargetIndex + cc.Fields[0], "ntntf");
}

// Positional fields get no option maker.
template <class E>
concept HasWithName = requires {
  E::WithName(std::vector<std::string>{});
};
static_assert(!HasWithName<ferriskclient::fkapi::IndicesResolveIndex>);
static_assert(!HasWithName<ferriskclient::fkapi::IndicesExistsTemplate>);
static_assert(HasWithName<ferriskclient::fkapi::IndicesGetTemplate>);

}  // namespace
