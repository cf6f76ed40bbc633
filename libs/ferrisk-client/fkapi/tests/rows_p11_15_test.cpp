// Runs the row tables of rows_p11_test.cpp to rows_p15_test.cpp against a
// recording transport, and checks the generated table for their rows.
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
  if (c.opaque) EXPECT_EQ(req.header.Values("X-Opaque-Id"), std::vector<std::string>{"op-1"});
  // Nothing but what the call asked for.
  EXPECT_EQ(req.header.size(), size_t{c.body} + size_t{c.opaque});
}

auto Named = [](const auto& info) { return TestName(info.param.name); };
INSTANTIATE_TEST_SUITE_P(P11, RowsTest, ::testing::ValuesIn(P11Cases()), Named);
INSTANTIATE_TEST_SUITE_P(P12, RowsTest, ::testing::ValuesIn(P12Cases()), Named);
INSTANTIATE_TEST_SUITE_P(P13, RowsTest, ::testing::ValuesIn(P13Cases()), Named);
INSTANTIATE_TEST_SUITE_P(P14, RowsTest, ::testing::ValuesIn(P14Cases()), Named);
INSTANTIATE_TEST_SUITE_P(P15, RowsTest, ::testing::ValuesIn(P15Cases()), Named);

// A refused call sends nothing; an instrumented one sees Start and Close and no other hook.
TEST(RowsRefusals, EmptyRequiredPartsSendNothing) {
  std::vector<Refusal> all;
  for (auto part : {P11Refusals(), P12Refusals(), P13Refusals(), P14Refusals(), P15Refusals()}) all.insert(all.end(), part.begin(), part.end());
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
  for (auto part : {P11Rows(), P12Rows(), P13Rows(), P14Rows(), P15Rows()}) all.insert(all.end(), part.begin(), part.end());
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

}  // namespace
}  // namespace rows_test
