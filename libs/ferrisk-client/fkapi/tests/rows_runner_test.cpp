// The row runner's one parameterised test (every file instantiates it with ROWS_SUITE for its
// cases), and the path parts that calls of the snapshot, security, watch-service, SQL, text-structure
// and machine-learning endpoints report, in path order.
#include "libs/ferrisk-client/fkapi/tests/rows.h"

namespace fkapi_rows {

TEST_P(RowTest, SendsTheDocumentedRequest) { Check(GetParam()); }

namespace {

// The path parts reported to the instrumentation, in the order written: where the call order and
// the path order differ, and where an optional part is left out.
TEST(RowsPathParts, RecordedInPathOrder) {
  struct PartsCase {
    std::string name;
    std::function<Result(API&)> call;
    std::vector<std::string> parts;
  };
  // clang-format off
  std::vector<PartsCase> cases = {
      {"Security.DeletePrivileges", [](API& a) { return a.Security.DeletePrivileges("read", "app1"); },
       {"application=app1", "name=read"}},
      {"Security.GetPrivileges name only",
       [](API& a) { return a.Security.GetPrivileges(ferriskclient::fkapi::SecurityGetPrivileges::WithName("read")); },
       {"name=read"}},
      {"Security.ClearCachedServiceTokens",
       [](API& a) { return a.Security.ClearCachedServiceTokens({"t1", "t2"}, "ns", "s1"); },
       {"namespace=ns", "service=s1", "name=t1,t2"}},
      {"Security.CreateServiceToken without name", [](API& a) { return a.Security.CreateServiceToken("ns", "s1"); },
       {"namespace=ns", "service=s1"}},
      {"Security.SamlServiceProviderMetadata empty",
       [](API& a) { return a.Security.SamlServiceProviderMetadata(""); }, {"realm_name="}},
      {"Security.GetUserProfile one empty", [](API& a) { return a.Security.GetUserProfile({""}); }, {"uid="}},
      {"Watcher.Stats", [](API& a) { return a.Watcher.Stats(ferriskclient::fkapi::WatcherStats::WithMetric("m1", "m2")); },
       {"metric=m1,m2"}},
      {"SQL.GetAsync", [](API& a) { return a.SQL.GetAsync("a/b"); }, {"id=a/b"}},
      {"TextStructureFindFieldStructure", [](API& a) { return a.TextStructureFindFieldStructure("i", "f"); }, {}},
      {"Snapshot.Clone", [](API& a) { return a.Snapshot.Clone("r1", "s1", kBody, "t1"); },
       {"repository=r1", "snapshot=s1", "target_snapshot=t1"}},
      {"Snapshot.Status names only",
       [](API& a) { return a.Snapshot.Status(ferriskclient::fkapi::SnapshotStatus::WithSnapshot("s1", "s2")); },
       {"snapshot=s1,s2"}},
      {"SynonymsPutSynonymRule", [](API& a) { return a.SynonymsPutSynonymRule(kBody, "A", "B"); },
       {"set_id=B", "rule_id=A"}},
      {"SynonymsGetSynonym", [](API& a) { return a.SynonymsGetSynonym("set1"); }, {"id=set1"}},
      {"Termvectors", [](API& a) { return a.Termvectors("i", ferriskclient::fkapi::Termvectors::WithDocumentID("7")); },
       {"index=i", "id=7"}},
      {"Update", [](API& a) { return a.Update("docs", "7", kBody); }, {"index=docs", "id=7"}},
      {"Tasks.Cancel", [](API& a) { return a.Tasks.Cancel(); }, {}},
      {"Cat.MLDataFrameAnalytics",
       [](API& a) { return a.Cat.MLDataFrameAnalytics(ferriskclient::fkapi::CatMLDataFrameAnalytics::WithDocumentID("d1")); },
       {"id=d1"}},
      {"CCR.FollowInfo", [](API& a) { return a.CCR.FollowInfo({"a", "b"}); }, {"index=a,b"}},
      {"ML.DeleteModelSnapshot", [](API& a) { return a.ML.DeleteModelSnapshot("s1", "j1"); },
       {"job_id=j1", "snapshot_id=s1"}},
      {"ML.DeleteTrainedModelAlias", [](API& a) { return a.ML.DeleteTrainedModelAlias("al", "m1"); },
       {"model_id=m1", "model_alias=al"}},
      {"ML.DeleteForecast", [](API& a) { return a.ML.DeleteForecast("j1", ferriskclient::fkapi::MLDeleteForecast::WithForecastID("f1")); },
       {"job_id=j1", "forecast_id=f1"}},
      {"ML.GetCategories", [](API& a) { return a.ML.GetCategories("j1", ferriskclient::fkapi::MLGetCategories::WithCategoryID(0)); },
       {"job_id=j1", "category_id=0"}},
      {"ML.GetBuckets", [](API& a) { return a.ML.GetBuckets("j1"); }, {"job_id=j1"}},
      {"Migration.Deprecations", [](API& a) { return a.Migration.Deprecations(); }, {}},
      {"UqlSearch", [](API& a) { return a.UqlSearch("", kBody); }, {"index="}},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(RecordedParts(c.call), c.parts) << c.name;
}

}  // namespace
}  // namespace fkapi_rows
