#pragma once
// Shared pieces of the row tests: one case per call, with the request the recording transport must
// see. Query pairs are written as sent (form-encoded) in any order; the runner expects them in
// ascending key order, joined with "&".
#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "libs/ferrisk-client/fkapi/tests/support.h"

namespace rows_a {

using namespace std::chrono_literals;
using fkapi::API;
using Result = common::Result<fkapi::Response>;

inline const std::string kBody = R"({"k":"v"})";

// The common options; with `common` set a case expects their four query keys and the "X-Opaque-Id".
#define ROWS_A_COMMON(E) \
  E::WithErrorTrace(), E::WithFilterPath("a", "b"), E::WithHuman(), E::WithPretty(), E::WithOpaqueID("op-1")

struct Case {
  Case(std::string n, std::function<Result(API&)> c, std::string m, std::string p, std::vector<std::string> q = {},
       bool b = false, bool cm = false)
      : name(std::move(n)), call(std::move(c)), method(std::move(m)), path(std::move(p)), query(std::move(q)),
        body(b), common(cm) {}
  std::string name;
  std::function<Result(API&)> call;
  std::string method;
  std::string path;                // as sent, escaped
  std::vector<std::string> query;  // "key=value" pairs as sent
  bool body = false;               // kBody is sent with "Content-Type: application/json"
  bool common = false;
};

inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

inline std::string ExpectedQuery(const Case& c) {
  std::vector<std::string> q = c.query;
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

inline void Check(const Case& c) {
  fkapi_test::RecordingTransport t;
  API api = fkapi::New(t);
  auto res = c.call(api);
  ASSERT_TRUE(res.ok()) << res.error().message();
  ASSERT_EQ(t.requests.size(), 1u);
  const auto& req = t.requests[0];
  EXPECT_EQ(req.method, c.method);
  EXPECT_EQ(req.url.scheme, "http");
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

inline std::string TestName(const std::string& name) {
  std::string n = name;
  for (auto& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

// The path parts an instrumented call reports, in order.
inline std::vector<std::string> RecordedParts(const std::function<Result(API&)>& call) {
  fkapi_test::InstrumentedTransport t;
  auto ins = std::make_shared<fkapi_test::RecordingInstrumentation>();
  t.instrumentation = ins;
  API api = fkapi::New(t);
  auto res = call(api);
  EXPECT_TRUE(res.ok());
  std::vector<std::string> out;
  for (const auto& e : ins->events)
    if (e.rfind("RecordPathPart ", 0) == 0) out.push_back(e.substr(15));
  return out;
}

struct Refusal {
  std::function<Result(API&)> call;
  std::string message;
};

inline void CheckRefusal(const Refusal& r) {
  fkapi_test::RecordingTransport t;
  API api = fkapi::New(t);
  auto res = r.call(api);
  ASSERT_FALSE(res.ok());
  EXPECT_EQ(res.error().message(), r.message);
  EXPECT_TRUE(t.requests.empty());
}

// Table field -> (endpoint type, positional arguments as (field, kind)).
struct Row {
  std::string type;
  std::vector<std::pair<std::string, std::string>> args;
};
inline const std::string S = "string", L = "string list", B = "body stream", I = "optional integer";

inline void CheckRows(const std::map<std::string, Row>& want) {
  std::set<std::string> seen;
  for (const auto& e : fkapi::Endpoints()) {
    auto it = want.find(std::string(e.table_field));
    if (it == want.end()) continue;
    seen.insert(it->first);
    EXPECT_EQ(e.type, it->second.type) << it->first;
    std::vector<std::pair<std::string, std::string>> args;
    for (const auto& a : e.args) args.emplace_back(a.field, a.kind);
    EXPECT_EQ(args, it->second.args) << it->first;
  }
  for (const auto& [field, row] : want) EXPECT_TRUE(seen.count(field)) << field << " has no row";
}

}  // namespace rows_a
