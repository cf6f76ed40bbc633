// Runs the row tables of rows_p11_test.cpp, rows_p12_test.cpp, rows_p14_test.cpp and
// rows_p15_test.cpp against a recording transport, and checks the generated table for their rows.
#include <cctype>
#include <map>

#include <gtest/gtest.h>

#include "libs/ferrisk-client/fkapi/tests/rows_p11_15.h"

namespace rows_test {

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

namespace {

std::string TestName(const std::string& in) {
  std::string n = in;
  for (auto& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

class RowsTest : public ::testing::TestWithParam<Case> {};

TEST_P(RowsTest, SendsTheDocumentedRequest) {
  const Case& c = GetParam();
  fkapi_test::RecordingTransport t;
  API api = fkapi::New(t);
  auto res = c.call(api);
  ASSERT_TRUE(res.ok()) << res.error().message();
  EXPECT_EQ(res->StatusCode, 200);
  ASSERT_EQ(t.requests.size(), 1u);
  const auto& req = t.requests[0];
  EXPECT_EQ(req.method, c.method);
  EXPECT_EQ(req.url.scheme, "http");
  EXPECT_EQ(req.url.host, "");
  EXPECT_EQ(req.url.EscapedPath(), c.path);
  EXPECT_EQ(req.url.raw_query, c.query);
  if (c.body) {
    ASSERT_TRUE(req.body.has_value());
    EXPECT_EQ(*req.body, kBody);
    EXPECT_EQ(req.header.Values("Content-Type"), std::vector<std::string>{"application/json"});
  } else {
    EXPECT_FALSE(req.body.has_value());
    EXPECT_FALSE(req.header.Has("Content-Type"));
  }
  if (c.opaque) {
    EXPECT_EQ(req.header.Values("X-Opaque-Id"), std::vector<std::string>{"op-1"});
  }
  // Nothing but what the call asked for.
  EXPECT_EQ(req.header.size(), size_t{c.body} + size_t{c.opaque});
}

auto Named = [](const auto& info) { return TestName(info.param.name); };
INSTANTIATE_TEST_SUITE_P(P11, RowsTest, ::testing::ValuesIn(P11Cases()), Named);
INSTANTIATE_TEST_SUITE_P(P12, RowsTest, ::testing::ValuesIn(P12Cases()), Named);
INSTANTIATE_TEST_SUITE_P(P14, RowsTest, ::testing::ValuesIn(P14Cases()), Named);
INSTANTIATE_TEST_SUITE_P(P15, RowsTest, ::testing::ValuesIn(P15Cases()), Named);

// A refused call sends nothing; an instrumented one sees Start and Close and no other hook.
TEST(RowsRefusals, EmptyRequiredPartsSendNothing) {
  std::vector<Refusal> all;
  for (auto part : {P11Refusals(), P12Refusals(), P14Refusals(), P15Refusals()}) all.insert(all.end(), part.begin(), part.end());
  for (const auto& r : all) {
    SCOPED_TRACE(r.name);
    fkapi_test::InstrumentedTransport t;
    auto inst = std::make_shared<fkapi_test::RecordingInstrumentation>();
    t.instrumentation = inst;
    API api = fkapi::New(t);
    auto res = r.call(api);
    ASSERT_FALSE(res.ok());
    EXPECT_EQ(res.error().message(), r.message);
    EXPECT_TRUE(t.requests.empty());
    ASSERT_EQ(inst->events.size(), 2u);
    EXPECT_EQ(inst->events[0].rfind("Start ", 0), 0u);
    EXPECT_EQ(inst->events[1], "Close");
  }
}

// Every row of these pieces is in the table with its type, operation name, unit and positional
// arguments.
TEST(RowsTable, RowsArePresentWithTheirTypesNamesAndArguments) {
  std::map<std::string, const fkapi::EndpointInfo*> table;
  for (const auto& e : fkapi::Endpoints()) table[std::string(e.table_field)] = &e;
  std::vector<Row> all;
  for (auto part : {P11Rows(), P12Rows(), P14Rows(), P15Rows()}) all.insert(all.end(), part.begin(), part.end());
  for (const auto& r : all) {
    SCOPED_TRACE(r.field);
    auto it = table.find(r.field);
    ASSERT_NE(it, table.end()) << r.field << " has no row";
    const auto& e = *it->second;
    EXPECT_EQ(e.type, r.type);
    EXPECT_EQ(e.name, r.name);
    EXPECT_EQ(e.file, (r.norrin ? "api.norrin." : "api.") + r.name);
    std::vector<std::pair<std::string, std::string>> args;
    for (const auto& a : e.args) args.emplace_back(a.field, a.kind);
    EXPECT_EQ(args, r.args);
  }
}

// The path parts reported to the instrumentation, in the order written: where the call order and
// the path order differ, and where an optional part is left out.
TEST(RowsPathParts, RecordedInPathOrder) {
  struct PartsCase {
    std::string name;
    std::function<Result(API&)> call;
    std::vector<std::string> parts;
  };
  std::vector<PartsCase> cases = {
      {"Security.DeletePrivileges", [](API& a) { return a.Security.DeletePrivileges("read", "app1"); },
       {"application=app1", "name=read"}},
      {"Security.GetPrivileges name only",
       [](API& a) { return a.Security.GetPrivileges(fkapi::SecurityGetPrivileges::WithName("read")); },
       {"name=read"}},
      {"Security.ClearCachedServiceTokens",
       [](API& a) { return a.Security.ClearCachedServiceTokens({"t1", "t2"}, "ns", "s1"); },
       {"namespace=ns", "service=s1", "name=t1,t2"}},
      {"Security.CreateServiceToken without name", [](API& a) { return a.Security.CreateServiceToken("ns", "s1"); },
       {"namespace=ns", "service=s1"}},
      {"Security.SamlServiceProviderMetadata empty",
       [](API& a) { return a.Security.SamlServiceProviderMetadata(""); }, {"realm_name="}},
      {"Security.GetUserProfile one empty", [](API& a) { return a.Security.GetUserProfile({""}); }, {"uid="}},
      {"Watcher.Stats", [](API& a) { return a.Watcher.Stats(fkapi::WatcherStats::WithMetric("m1", "m2")); },
       {"metric=m1,m2"}},
      {"SQL.GetAsync", [](API& a) { return a.SQL.GetAsync("a/b"); }, {"id=a/b"}},
      {"TextStructureFindFieldStructure", [](API& a) { return a.TextStructureFindFieldStructure("i", "f"); }, {}},
      {"Snapshot.Clone", [](API& a) { return a.Snapshot.Clone("r1", "s1", kBody, "t1"); },
       {"repository=r1", "snapshot=s1", "target_snapshot=t1"}},
      {"Snapshot.Status names only",
       [](API& a) { return a.Snapshot.Status(fkapi::SnapshotStatus::WithSnapshot("s1", "s2")); },
       {"snapshot=s1,s2"}},
      {"SynonymsPutSynonymRule", [](API& a) { return a.SynonymsPutSynonymRule(kBody, "A", "B"); },
       {"set_id=B", "rule_id=A"}},
      {"SynonymsGetSynonym", [](API& a) { return a.SynonymsGetSynonym("set1"); }, {"id=set1"}},
      {"Termvectors", [](API& a) { return a.Termvectors("i", fkapi::Termvectors::WithDocumentID("7")); },
       {"index=i", "id=7"}},
      {"Update", [](API& a) { return a.Update("docs", "7", kBody); }, {"index=docs", "id=7"}},
      {"Tasks.Cancel", [](API& a) { return a.Tasks.Cancel(); }, {}},
      {"Cat.MLDataFrameAnalytics",
       [](API& a) { return a.Cat.MLDataFrameAnalytics(fkapi::CatMLDataFrameAnalytics::WithDocumentID("d1")); },
       {"id=d1"}},
      {"CCR.FollowInfo", [](API& a) { return a.CCR.FollowInfo({"a", "b"}); }, {"index=a,b"}},
      {"ML.DeleteModelSnapshot", [](API& a) { return a.ML.DeleteModelSnapshot("s1", "j1"); },
       {"job_id=j1", "snapshot_id=s1"}},
      {"ML.DeleteTrainedModelAlias", [](API& a) { return a.ML.DeleteTrainedModelAlias("al", "m1"); },
       {"model_id=m1", "model_alias=al"}},
      {"ML.DeleteForecast", [](API& a) { return a.ML.DeleteForecast("j1", fkapi::MLDeleteForecast::WithForecastID("f1")); },
       {"job_id=j1", "forecast_id=f1"}},
      {"ML.GetCategories", [](API& a) { return a.ML.GetCategories("j1", fkapi::MLGetCategories::WithCategoryID(0)); },
       {"job_id=j1", "category_id=0"}},
      {"ML.GetBuckets", [](API& a) { return a.ML.GetBuckets("j1"); }, {"job_id=j1"}},
      {"Migration.Deprecations", [](API& a) { return a.Migration.Deprecations(); }, {}},
      {"UqlSearch", [](API& a) { return a.UqlSearch("", kBody); }, {"index="}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fkapi_test::InstrumentedTransport t;
    auto inst = std::make_shared<fkapi_test::RecordingInstrumentation>();
    t.instrumentation = inst;
    API api = fkapi::New(t);
    ASSERT_TRUE(c.call(api).ok());
    std::vector<std::string> parts;
    for (const auto& e : inst->events)
      if (e.rfind("RecordPathPart ", 0) == 0) parts.push_back(e.substr(15));
    EXPECT_EQ(parts, c.parts);
  }
}

}  // namespace
}  // namespace rows_test
