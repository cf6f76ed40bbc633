#pragma once
// The one runner of the endpoint-row tests: each case is one call through the table against a
// recording transport, with the request it must produce; refusals must send nothing; table rows
// must carry their type, operation name, unit and positional arguments.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "libs/ferrisk-client/fkapi/tests/support.h"

namespace fkapi_rows {

using namespace std::chrono_literals;
using ferriskclient::fkapi::API;
using Result = common::Result<ferriskclient::fkapi::Response>;
using Call = std::function<Result(API&)>;

inline const std::string kBody = R"({"k":"v"})";

// The common options, appended to every all-options call. They add error_trace=true,
// filter_path=a%2Cb, human=true and pretty=true to the query and an "X-Opaque-Id".
#define ROWS_COMMON(E) \
  E::WithErrorTrace(), E::WithFilterPath("a", "b"), E::WithHuman(), E::WithPretty(), E::WithOpaqueID("op-1")
// The query text that ROWS_COMMON adds, for endpoints without own query keys.
inline const std::string kCommonQuery = "error_trace=true&filter_path=a%2Cb&human=true&pretty=true";

// The query a call must send: a raw text, compared exactly ("" for none), or "key=value" pairs as
// sent in any order, which the runner sorts by key (adding the common options' four pairs when the
// case sets `common`).
struct Query {
  Query() = default;
  Query(const char* raw) : text(raw), exact(true) {}             // NOLINT: implicit by design
  Query(std::string raw) : text(std::move(raw)), exact(true) {}  // NOLINT
  Query(std::initializer_list<std::string> p) : pairs(p) {}      // NOLINT
  std::string text;
  std::vector<std::string> pairs;
  bool exact = false;
};

struct Case {
  Case(std::string n, Call c, std::string m, std::string p, Query q = {}, bool b = false, bool cm = false,
       std::vector<std::string> pp = {})
      : name(std::move(n)),
        call(std::move(c)),
        method(std::move(m)),
        path(std::move(p)),
        query(std::move(q)),
        body(b),
        common(cm),
        parts(std::move(pp)) {}
  std::string name;  // the table field first, then a word on the variant
  Call call;
  std::string method;
  std::string path;  // as sent, escaped
  Query query;
  bool body = false;               // kBody is sent with "Content-Type: application/json"
  bool common = false;             // ROWS_COMMON was passed: "X-Opaque-Id" is sent
  std::vector<std::string> parts;  // "name=value" as reported to RecordPathPart, in order (where checked)
  bool scheme = true;              // the URL text starts with "http://"
};

// The same case for a call whose URL has no scheme.
inline Case NoScheme(Case c) {
  c.scheme = false;
  return c;
}

inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

inline std::string ExpectedQuery(const Case& c) {
  if (c.query.exact) return c.query.text;
  std::vector<std::string> q = c.query.pairs;
  if (c.common) {
    for (const char* p : {"error_trace=true", "filter_path=a%2Cb", "human=true", "pretty=true"}) q.emplace_back(p);
  }
  std::sort(q.begin(), q.end(), [](const std::string& a, const std::string& b) {
    return a.substr(0, a.find('=')) < b.substr(0, b.find('='));
  });
  std::string out;
  for (const auto& p : q) out += (out.empty() ? "" : "&") + p;
  return out;
}

// The request of one case, and nothing but what the call asked for.
inline void Check(const Case& c) {
  fkapi_test::RecordingTransport t;
  API api = ferriskclient::fkapi::New(t);
  auto res = c.call(api);
  ASSERT_TRUE(res.ok()) << res.error().message();
  EXPECT_EQ(res->StatusCode, 200);
  ASSERT_EQ(t.requests.size(), 1u);
  const auto& req = t.requests[0];
  EXPECT_EQ(req.method, c.method);
  EXPECT_EQ(req.url.scheme, c.scheme ? "http" : "");
  EXPECT_EQ(req.url.host, "");
  EXPECT_EQ(req.url.EscapedPath(), c.path);
  EXPECT_EQ(req.url.raw_query, ExpectedQuery(c));
  if (c.body) {
    ASSERT_TRUE(req.body.has_value());
    EXPECT_EQ(*req.body, kBody);
    EXPECT_EQ(req.header.Values("Content-Type"), std::vector<std::string>{"application/json"});
  } else {
    EXPECT_FALSE(req.body.has_value());
    EXPECT_FALSE(req.header.Has("Content-Type"));
  }
  if (c.common) {
    EXPECT_EQ(req.header.Values("X-Opaque-Id"), std::vector<std::string>{"op-1"});
  }
  EXPECT_EQ(req.header.size(), size_t{c.body} + size_t{c.common});
}

// A case name as a test name: every character but letters and digits becomes "_".
inline std::string TestName(const std::string& name) {
  std::string n = name;
  for (auto& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

class RowTest : public ::testing::TestWithParam<Case> {};

// Instantiates the row test for one list of cases: ROWS_SUITE(ClusterCat, ClusterCatCases()).
#define ROWS_SUITE(prefix, cases)                                       \
  INSTANTIATE_TEST_SUITE_P(prefix, RowTest, ::testing::ValuesIn(cases), \
                           [](const auto& info) { return ::fkapi_rows::TestName(info.param.name); })

// The path parts an instrumented call reports, in order.
inline std::vector<std::string> RecordedParts(const Call& call) {
  fkapi_test::InstrumentedTransport t;
  auto ins = std::make_shared<fkapi_test::RecordingInstrumentation>();
  t.instrumentation = ins;
  API api = ferriskclient::fkapi::New(t);
  auto res = call(api);
  EXPECT_TRUE(res.ok());
  std::vector<std::string> out;
  for (const auto& e : ins->events)
    if (e.rfind("RecordPathPart ", 0) == 0) out.push_back(e.substr(15));
  return out;
}

// A call that must be refused before anything is sent.
struct Refusal {
  Refusal(Call c, std::string m) : call(std::move(c)), message(std::move(m)) {}
  Refusal(std::string n, Call c, std::string m) : name(std::move(n)), call(std::move(c)), message(std::move(m)) {}
  std::string name;
  Call call;
  std::string message;
};

// The refusal's message, no request, and an instrumentation that sees Start and Close only.
inline void CheckRefusal(const Refusal& r) {
  SCOPED_TRACE(r.name);
  fkapi_test::InstrumentedTransport t;
  auto ins = std::make_shared<fkapi_test::RecordingInstrumentation>();
  t.instrumentation = ins;
  API api = ferriskclient::fkapi::New(t);
  auto res = r.call(api);
  ASSERT_FALSE(res.ok());
  EXPECT_EQ(res.error().message(), r.message);
  EXPECT_TRUE(t.requests.empty());
  ASSERT_EQ(ins->events.size(), 2u);
  EXPECT_EQ(ins->events[0].rfind("Start ", 0), 0u);
  EXPECT_EQ(ins->events[1], "Close");
}

inline const std::string S = "string", L = "string list", B = "body stream", I = "optional integer";
using Args = std::vector<std::pair<std::string, std::string>>;

inline Args ArgsOf(const ferriskclient::fkapi::EndpointInfo& e) {
  Args args;
  for (const auto& a : e.args) args.emplace_back(a.field, a.kind);
  return args;
}

// Table field -> (endpoint type, positional arguments as (field, kind)).
struct TypeAndArgs {
  std::string type;
  Args args;
};

inline void CheckTypesAndArgs(const std::map<std::string, TypeAndArgs>& want) {
  std::set<std::string> seen;
  for (const auto& e : ferriskclient::fkapi::Endpoints()) {
    auto it = want.find(std::string(e.table_field));
    if (it == want.end()) continue;
    seen.insert(it->first);
    EXPECT_EQ(e.type, it->second.type) << it->first;
    EXPECT_EQ(ArgsOf(e), it->second.args) << it->first;
  }
  for (const auto& [field, row] : want) EXPECT_TRUE(seen.count(field)) << field << " has no row";
}

// One table row in full: field, endpoint type, operation name, whether its unit belongs to the
// extended-feature bundle, and the positional arguments (field, kind) in call order.
struct Row {
  std::string field;
  std::string type;
  std::string name;
  bool norrin = false;
  Args args;
};

inline void CheckRows(const std::vector<Row>& rows) {
  std::map<std::string, const ferriskclient::fkapi::EndpointInfo*> table;
  for (const auto& e : ferriskclient::fkapi::Endpoints()) table[std::string(e.table_field)] = &e;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.field);
    auto it = table.find(r.field);
    ASSERT_NE(it, table.end()) << r.field << " has no row";
    const auto& e = *it->second;
    EXPECT_EQ(e.type, r.type);
    EXPECT_EQ(e.name, r.name);
    EXPECT_EQ(e.file, (r.norrin ? "api.norrin." : "api.") + r.name);
    EXPECT_EQ(ArgsOf(e), r.args);
  }
}

}  // namespace fkapi_rows
