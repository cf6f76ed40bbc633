// The request machinery every endpoint shares: value texts, encodings, headers, options, hooks and
// the response.
#include <gtest/gtest.h>

#include "libs/ferrisk-client/fkapi/tests/support.h"

namespace {

using namespace std::chrono_literals;
using fkapi_test::InstrumentedTransport;
using fkapi_test::RecordingInstrumentation;
using fkapi_test::RecordingTransport;

TEST(FormatDuration, MillisecondsFromOneMillisecondElseNanoseconds) {
  struct Case {
    ferriskclient::fkapi::Duration d;
    std::string text;
  } cases[] = {
      {999999ns, "999999nanos"}, {1ms, "1ms"},      {1999999ns, "1ms"},        {1500us, "1ms"}, {30s, "30000ms"},
      {2min, "120000ms"},        {-5ns, "-5nanos"}, {-2s, "-2000000000nanos"}, {1ns, "1nanos"}, {500us, "500000nanos"},
  };
  for (const auto& c : cases) EXPECT_EQ(ferriskclient::fkapi::FormatDuration(c.d), c.text) << c.d.count();
}

TEST(AnyValue, DefaultTextOfEachKind) {
  struct Case {
    ferriskclient::fkapi::AnyValue v;
    std::string text;
  } cases[] = {
      // clang-format off
      {true, "true"},      {false, "false"},   {50, "50"},           {-7, "-7"},          {int64_t{1} << 40, "1099511627776"},
      {75.5, "75.5"},      {80.0, "80"},       {1e6, "1e+06"},       {123456.0, "123456"}, {1234567.0, "1.234567e+06"},
      {0.0001, "0.0001"},  {0.00001, "1e-05"}, {-2.5e-7, "-2.5e-07"}, {0.1, "0.1"},        {1e21, "1e+21"},
      {0.0, "0"},          {"60", "60"},       {std::string(""), ""},
      // clang-format on
  };
  for (const auto& c : cases) EXPECT_EQ(c.v.Text(), c.text);
}

TEST(Escaping, PathValuesAndQueryComponents) {
  using ferriskclient::fkapi::detail::Escape;
  struct Case {
    std::string in, unreserved, pathchars, form;
  } cases[] = {
      {"abc-._~09", "abc-._~09", "abc-._~09", "abc-._~09"},
      {"a/b", "a%2Fb", "a%2Fb", "a%2Fb"},
      {"x?y#z", "x%3Fy%23z", "x%3Fy%23z", "x%3Fy%23z"},
      {"a b", "a%20b", "a%20b", "a+b"},
      {"logs-*", "logs-%2A", "logs-*", "logs-%2A"},
      {"a,b", "a%2Cb", "a,b", "a%2Cb"},
      {"u:p@h", "u%3Ap%40h", "u:p@h", "u%3Ap%40h"},
      {"!$&'()+;=", "%21%24%26%27%28%29%2B%3B%3D", "!$&'()+;=", "%21%24%26%27%28%29%2B%3B%3D"},
      {"100%", "100%25", "100%25", "100%25"},
      {"\xC3\xA9", "%C3%A9", "%C3%A9", "%C3%A9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ferriskclient::fkapi::detail::EscapePathValue(c.in, Escape::kUnreserved), c.unreserved) << c.in;
    EXPECT_EQ(ferriskclient::fkapi::detail::EscapePathValue(c.in, Escape::kPathChars), c.pathchars) << c.in;
    EXPECT_EQ(ferriskclient::fkapi::detail::FormEscape(c.in), c.form) << c.in;
  }
}

TEST(Escaping, DotSegmentValuesStayNames) {
  // A path value of exactly "." or ".." would name another path once dot segments are removed;
  // it goes out as %2E or %2E%2E. Other dotted values, and lists of more than one value, stay.
  RecordingTransport t;
  auto api = ferriskclient::fkapi::New(t);
  struct Case {
    std::function<common::Result<ferriskclient::fkapi::Response>()> call;
    std::string path;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {[&] { return api.Get(".", ".."); }, "/%2E/_doc/%2E%2E"},
      {[&] { return api.Get("...", ".a"); }, "/.../_doc/.a"},
      {[&] { return api.Security.DeleteUser(".."); }, "/_security/user/%2E%2E"},
      {[&] { return api.Security.DeleteRole("."); }, "/_security/role/%2E"},
      {[&] { return api.Indices.Get({".."}); }, "/%2E%2E"},
      {[&] { return api.Indices.Get({"..", "."}); }, "/..,."},
      {[&] { return api.Indices.Get({"a..b"}); }, "/a..b"},
  };
  // clang-format on
  for (size_t i = 0; i < cases.size(); ++i) {
    ASSERT_TRUE(cases[i].call().ok()) << cases[i].path;
    ASSERT_EQ(t.requests.size(), i + 1);
    EXPECT_EQ(t.requests[i].url.EscapedPath(), cases[i].path);
  }
}

TEST(Query, SortedFormEncodedAndOnlyWhatIsSet) {
  RecordingTransport t;
  auto api = ferriskclient::fkapi::New(t);
  using E = ferriskclient::fkapi::IndicesGet;
  // Options in reverse order of their keys; values that need encoding.
  ASSERT_TRUE(api.Indices
                  .Get({"i"}, E::WithPretty(), E::WithMasterTimeout(0s), E::WithFlatSettings(false),
                       E::WithFeatures(""), E::WithExpandWildcards("open,hidden"), E::WithFilterPath())
                  .ok());
  EXPECT_EQ(t.requests[0].url.raw_query, "expand_wildcards=open%2Chidden&flat_settings=false&pretty=true");
  ASSERT_TRUE(api.Indices.Get({"i"}).ok());
  EXPECT_EQ(t.requests[1].url.raw_query, "");
  EXPECT_FALSE(t.requests[1].url.force_query);
}

TEST(Options, LaterOptionWinsAndFlagsStayOn) {
  RecordingTransport t;
  auto api = ferriskclient::fkapi::New(t);
  using E = ferriskclient::fkapi::ClusterGetSettings;
  ASSERT_TRUE(api.Cluster
                  .GetSettings(E::WithTimeout(30s), E::WithTimeout(1s), E::WithPretty(), E::WithPretty(),
                               E::WithFilterPath("x"), E::WithFilterPath("y", "z"))
                  .ok());
  EXPECT_EQ(t.requests[0].url.raw_query, "filter_path=y%2Cz&pretty=true&timeout=1000ms");
  // One option value serves any number of calls.
  auto opt = E::WithMasterTimeout(2s);
  ASSERT_TRUE(api.Cluster.GetSettings(opt).ok());
  ASSERT_TRUE(api.Cluster.GetSettings(opt).ok());
  EXPECT_EQ(t.requests[1].url.raw_query, "master_timeout=2000ms");
  EXPECT_EQ(t.requests[2].url.raw_query, "master_timeout=2000ms");
}

TEST(Headers, CanonicalKeysAccumulateAndOpaqueIdReplaces) {
  using E = ferriskclient::fkapi::ClusterGetSettings;
  struct Case {
    std::string name;
    std::vector<E::Option> options;
    std::vector<std::pair<std::string, std::vector<std::string>>> want;
  } cases[] = {
      {"canonical", {E::WithHeader({{"x-custom-header", "1"}})}, {{"X-Custom-Header", {"1"}}}},
      {"twice adds", {E::WithHeader({{"x-a", "1"}}), E::WithHeader({{"X-A", "2"}})}, {{"X-A", {"1", "2"}}}},
      {"same canonical form in one map", {E::WithHeader({{"x-a", "1"}, {"X-A", "2"}})}, {{"X-A", {"1", "2"}}}},
      {"not a token stays", {E::WithHeader({{"bad key", "v"}})}, {{"bad key", {"v"}}}},
      {"opaque after header",
       {E::WithHeader({{"x-opaque-id", "r2"}}), E::WithOpaqueID("abc")},
       {{"X-Opaque-Id", {"abc"}}}},
      {"header after opaque",
       {E::WithOpaqueID("r1"), E::WithHeader({{"x-opaque-id", "r2"}})},
       {{"X-Opaque-Id", {"r1", "r2"}}}},
  };
  for (const auto& c : cases) {
    RecordingTransport t;
    E::Request r;
    for (const auto& o : c.options) o.apply(r, o.value);
    ASSERT_TRUE(r.Do(std::nullopt, t).ok());
    const auto& h = t.requests.at(0).header;
    ASSERT_EQ(h.size(), c.want.size()) << c.name;
    for (const auto& [k, v] : c.want) {
      const auto* got = h.FindRaw(k);
      ASSERT_NE(got, nullptr) << c.name << " " << k;
      auto sorted = *got;
      if (c.name == "same canonical form in one map") std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(sorted, v) << c.name;
    }
  }
}

TEST(ContentType, DefaultOnlyWithABodyAndNeverOverTheCallers) {
  RecordingTransport t;
  auto api = ferriskclient::fkapi::New(t);
  using E = ferriskclient::fkapi::ClusterPutSettings;
  ASSERT_TRUE(api.Cluster.PutSettings("{}").ok());
  ASSERT_TRUE(api.Cluster.PutSettings("{}", E::WithHeader({{"content-type", "application/x-ndjson"}})).ok());
  ASSERT_TRUE(api.Cluster.PutSettings(std::nullopt).ok());
  ASSERT_TRUE(api.Cluster.PutSettings("{}", E::WithHeader({{"Content-Type", ""}})).ok());
  ASSERT_TRUE(api.Cluster.PutSettings("").ok());
  EXPECT_EQ(t.requests[0].header.Values("Content-Type"), std::vector<std::string>{"application/json"});
  EXPECT_EQ(t.requests[1].header.Values("Content-Type"), std::vector<std::string>{"application/x-ndjson"});
  EXPECT_FALSE(t.requests[2].header.Has("Content-Type"));
  EXPECT_FALSE(t.requests[2].body.has_value());
  EXPECT_EQ(t.requests[3].header.Values("Content-Type"), std::vector<std::string>{"application/json"});
  // A present but empty body is still a body.
  EXPECT_EQ(t.requests[4].body, std::optional<std::string>(""));
  EXPECT_EQ(t.requests[4].header.Values("Content-Type"), std::vector<std::string>{"application/json"});
}

TEST(Context, BoundOnlyWhenGiven) {
  RecordingTransport t;
  auto api = ferriskclient::fkapi::New(t);
  auto [ctx, cancel] = common::Context::WithCancel(common::Context::Background());
  cancel();
  ASSERT_TRUE(api.Info(ferriskclient::fkapi::Info::WithContext(ctx)).ok());
  ASSERT_TRUE(api.Info().ok());
  EXPECT_TRUE(t.requests[0].ctx.Done());
  EXPECT_FALSE(t.requests[1].ctx.Done());
}

TEST(Hooks, OrderOnEveryWayOut) {
  struct Case {
    std::string name;
    std::function<common::Result<ferriskclient::fkapi::Response>(ferriskclient::fkapi::API&)> call;
    bool transport_fails;
    std::vector<std::string> want;
  };
  // clang-format off
  std::vector<Case> cases = {
      {"success with body",
       [](ferriskclient::fkapi::API& a) { return a.Cluster.PutComponentTemplate("a/b", std::string("{}")); }, false,
       {"Start cluster.put_component_template", "RecordPathPart name=a/b",
        "BeforeRequest cluster.put_component_template", "RecordRequestBody cluster.put_component_template {}",
        "AfterRequest ferrisk cluster.put_component_template", "Close"}},
      {"success without body field",
       [](ferriskclient::fkapi::API& a) { return a.Indices.Get({"a", "b"}); }, false,
       {"Start indices.get", "RecordPathPart index=a,b", "BeforeRequest indices.get",
        "AfterRequest ferrisk indices.get", "Close"}},
      {"absent body is still recorded", [](ferriskclient::fkapi::API& a) { return a.ILM.PutLifecycle("p"); }, false,
       {"Start ilm.put_lifecycle", "RecordPathPart policy=p", "BeforeRequest ilm.put_lifecycle",
        "RecordRequestBody ilm.put_lifecycle <none>", "AfterRequest ferrisk ilm.put_lifecycle", "Close"}},
      {"optional part not written is not recorded", [](ferriskclient::fkapi::API& a) { return a.Security.GetUser(); }, false,
       {"Start security.get_user", "BeforeRequest security.get_user", "AfterRequest ferrisk security.get_user",
        "Close"}},
      {"empty required text part is recorded", [](ferriskclient::fkapi::API& a) { return a.GetScript(""); }, false,
       {"Start get_script", "RecordPathPart id=", "BeforeRequest get_script", "AfterRequest ferrisk get_script",
        "Close"}},
      {"path parts in path order", [](ferriskclient::fkapi::API& a) { return a.Indices.DeleteAlias({"i"}, {"x", "y"}); }, false,
       {"Start indices.delete_alias", "RecordPathPart index=i", "RecordPathPart name=x,y",
        "BeforeRequest indices.delete_alias", "AfterRequest ferrisk indices.delete_alias", "Close"}},
      {"no path parts reported", [](ferriskclient::fkapi::API& a) { return a.Indices.PutMapping({"i"}, std::string("{}")); },
       false,
       {"Start indices.put_mapping", "BeforeRequest indices.put_mapping", "RecordRequestBody indices.put_mapping {}",
        "AfterRequest ferrisk indices.put_mapping", "Close"}},
      {"integer parts in path order, not call order",
       [](ferriskclient::fkapi::API& a) { return a.SearchMvt({"i"}, "loc", 1, 2, 3); }, false,
       {"Start search_mvt", "RecordPathPart index=i", "RecordPathPart field=loc", "RecordPathPart zoom=3",
        "RecordPathPart x=1", "RecordPathPart y=2", "BeforeRequest search_mvt", "RecordRequestBody search_mvt <none>",
        "AfterRequest ferrisk search_mvt", "Close"}},
      {"transport error", [](ferriskclient::fkapi::API& a) { return a.Watcher.GetWatch("w"); }, true,
       {"Start watcher.get_watch", "RecordPathPart id=w", "BeforeRequest watcher.get_watch",
        "AfterRequest ferrisk watcher.get_watch", "RecordError connection refused", "Close"}},
      {"required part missing", [](ferriskclient::fkapi::API& a) { return a.Indices.Delete({}); }, false,
       {"Start indices.delete", "Close"}},
  };
  // clang-format on
  for (const auto& c : cases) {
    InstrumentedTransport t;
    auto ins = std::make_shared<RecordingInstrumentation>();
    t.instrumentation = ins;
    if (c.transport_fails) t.fail = common::Error("connection refused");
    auto api = ferriskclient::fkapi::New(t);
    auto res = c.call(api);
    EXPECT_EQ(ins->events, c.want) << c.name;
    if (c.transport_fails) {
      ASSERT_FALSE(res.ok());
      EXPECT_EQ(res.error().message(), "connection refused");
    }
  }
}

TEST(Hooks, RecordedBodyReplacesTheRequestBody) {
  InstrumentedTransport t;
  auto ins = std::make_shared<RecordingInstrumentation>();
  ins->replace_body = "replaced";
  t.instrumentation = ins;
  auto api = ferriskclient::fkapi::New(t);
  ASSERT_TRUE(api.Ingest.PutPipeline("p", std::string("original")).ok());
  EXPECT_EQ(ins->seen_body, std::optional<std::string>("original"));
  EXPECT_EQ(t.requests.at(0).body, std::optional<std::string>("replaced"));
}

TEST(Hooks, NoneWithoutInstrumentation) {
  InstrumentedTransport t;  // offers Instrumented but lends nothing
  auto api = ferriskclient::fkapi::New(t);
  ASSERT_TRUE(api.Indices.Get({"a"}).ok());
  ASSERT_EQ(t.requests.size(), 1u);
}

TEST(Hooks, AskedAnewOnEveryCall) {
  InstrumentedTransport t;
  auto api = ferriskclient::fkapi::New(t);
  ASSERT_TRUE(api.Info().ok());
  auto ins = std::make_shared<RecordingInstrumentation>();
  t.instrumentation = ins;
  ASSERT_TRUE(api.Info().ok());
  EXPECT_EQ(ins->events.front(), "Start info");
}

TEST(Statuses, AnyHttpStatusIsAResponse) {
  for (int status : {200, 299, 300, 404, 500}) {
    RecordingTransport t;
    t.status = status;
    t.body = "body";
    auto api = ferriskclient::fkapi::New(t);
    auto res = api.Indices.Get({"missing"});
    ASSERT_TRUE(res.ok()) << status;
    EXPECT_EQ(res->StatusCode, status);
    EXPECT_EQ(res->Body, "body");
    EXPECT_EQ(res->IsError(), status > 299) << status;
  }
}

TEST(Response, TextsAndWarnings) {
  ferriskclient::fkapi::Response r;
  r.StatusCode = 404;
  r.Body = R"({"error":"x"})";
  EXPECT_EQ(r.String(), R"([404 Not Found] {"error":"x"})");
  EXPECT_EQ(r.Status(), "404 Not Found");
  r.StatusCode = 200;
  r.Body = "{}";
  EXPECT_EQ(r.String(), "[200 OK] {}");
  EXPECT_EQ(r.Body, "{}");  // still readable afterwards
  r.Body.clear();
  EXPECT_EQ(r.String(), "[200 OK] ");
  r.StatusCode = 599;
  EXPECT_EQ(r.Status(), "599 ");
  r.StatusCode = 0;
  EXPECT_EQ(r.String(), "[0 ]");

  EXPECT_FALSE(r.HasWarnings());
  r.Header.Add("Warning", "299 first");
  r.Header.Add("Warning", "299 second");
  EXPECT_TRUE(r.HasWarnings());
  EXPECT_EQ(r.Warnings(), (std::vector<std::string>{"299 first", "299 second"}));
}

TEST(Table, RemoteIsPresentAndEmpty) {
  static_assert(std::is_empty_v<ferriskclient::fkapi::Remote>);
  RecordingTransport t;
  auto api = ferriskclient::fkapi::New(t);
  (void)api.Remote;
  EXPECT_TRUE(t.requests.empty());  // New sends nothing
}

}  // namespace
