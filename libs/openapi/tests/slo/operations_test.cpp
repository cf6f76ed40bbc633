// Every SLO operation against a recording server on 127.0.0.1.
#include <gtest/gtest.h>

#include "generated/alerting/client.h"
#include "generated/slo/client.h"
#include "libs/openapi/testsupport/recorder.h"

namespace slo {
namespace {

using openapi::testsupport::Recorder;

// Each operation returns a different result type. Reducing an outcome to the error and two flags
// lets calls of all types share one function signature in the tables below.
struct Summary {
  std::optional<openapi::Error> err;
  bool result = false;
  bool response = false;
};
// Runs the call exactly once, which matters because the tests count the requests that reach the
// server. The decoded values are dropped, so tests that need them call Execute directly.
template <class T>
Summary Send(const Call<T>& call) {
  auto out = call.Execute();
  return {out.Err, out.Result.has_value(), out.Response.has_value()};
}

// The indicator has to be filled, because a create request whose indicator holds no kind cannot be
// written. An otherwise empty histogram is enough for that.
CreateSloRequest Create() {
  CreateSloRequest r;
  r.Name = "n";
  r.BudgetingMethod = "occurrences";
  r.TimeWindow = {"1w", "rolling"};
  r.Objective.Target = 0.99;
  IndicatorPropertiesHistogram h;
  h.Type = "sli.histogram.custom";
  r.Indicator.IndicatorPropertiesHistogram = h;
  return r;
}

struct SloOperations : ::testing::Test {
  // Must stay declared before `client`: members are initialised in declaration order, and the
  // client's initialiser asks the recorder for its URL.
  Recorder rec;
  APIClient client = [this] {
    Configuration cfg;
    cfg.UserAgent = "orvalis/0.11.14";
    cfg.Servers = {{rec.URL(), "", {}}};
    return NewAPIClient(cfg);
  }();
  // The credentials travel in the context and not in the configuration, so a test can replace them
  // for one call by passing another context.
  common::Context ctx = common::Context::Background().WithValue(ContextBasicAuth, BasicAuth{"u", "p"});
};

TEST_F(SloOperations, EveryOperationOnTheWire) {
  using A = const SloAPI&;
  using C = const common::Context&;
  // The space name "team a" is escaped as team%20a within the path. The historical summary does
  // not use this base, since it lives under /internal.
  const std::string B = "/s/team%20a/api/observability/slos";
  UpdateSloRequest upd;
  upd.Name = "u";
  DeleteSloInstancesRequest del;
  del.List = std::vector<DeleteSloInstancesRequestListInner>{{"s1", "i1"}};
  HistoricalSummaryRequest hist;
  hist.List = std::vector<std::string>{"s1"};
  // Each row has two forms of the same call: `minimal` leaves out the required header and must not
  // be sent, while `full` supplies everything and is compared with the recorded request.
  struct Op {
    const char* name;
    std::function<Summary(A, C)> minimal, full;
    const char* method;
    std::string target;
    std::string body;     // "" for none
    std::string refusal;  // of the call with pvn-xsrf but no body, "" when it has none
    const char* reply;
  };
  // Chosen to need escaping. The slash in the id must become %2F, giving a%2Fb%20c, or the server
  // would see two path segments instead of one.
  const std::string S = "team a", I = "a/b c";
  // clang-format off
  std::vector<Op> ops = {
      {"CreateSloOp", [=](A a, C c) { return Send(a.CreateSloOp(c, S)); },
       [=](A a, C c) { return Send(a.CreateSloOp(c, S).PvnXsrf("true").Body(Create())); }, "POST", B,
       R"({"budgetingMethod":"occurrences","description":"","indicator":{"params":{"good":{"aggregation":"","field":""},"index":"","timestampField":"","total":{"aggregation":"","field":""}},"type":"sli.histogram.custom"},"name":"n","objective":{"target":0.99},"timeWindow":{"duration":"1w","type":"rolling"}})",
       "createSloRequest is required and must be specified", R"({"id":"new"})"},
      {"DeleteSloInstancesOp", [=](A a, C c) { return Send(a.DeleteSloInstancesOp(c, S)); },
       [=](A a, C c) { return Send(a.DeleteSloInstancesOp(c, S).PvnXsrf("true").Body(del)); }, "POST", B + "/_delete_instances",
       R"({"list":[{"instanceId":"i1","sloId":"s1"}]})", "deleteSloInstancesRequest is required and must be specified", "{}"},
      {"DeleteSloOp", [=](A a, C c) { return Send(a.DeleteSloOp(c, S, I)); },
       [=](A a, C c) { return Send(a.DeleteSloOp(c, S, I).PvnXsrf("true")); }, "DELETE", B + "/a%2Fb%20c", "", "", ""},
      {"DisableSloOp", [=](A a, C c) { return Send(a.DisableSloOp(c, S, I)); },
       [=](A a, C c) { return Send(a.DisableSloOp(c, S, I).PvnXsrf("true")); }, "POST", B + "/a%2Fb%20c/disable", "", "", ""},
      {"EnableSloOp", [=](A a, C c) { return Send(a.EnableSloOp(c, S, I)); },
       [=](A a, C c) { return Send(a.EnableSloOp(c, S, I).PvnXsrf("true")); }, "POST", B + "/a%2Fb%20c/enable", "", "", ""},
      {"FindSlosOp", [=](A a, C c) { return Send(a.FindSlosOp(c, S)); },
       [=](A a, C c) {
         // The parameters are added out of order, yet the expected target has them sorted by name.
         // Page 0 must still be sent, and a space becomes + in the query, where the path uses %20.
         return Send(a.FindSlosOp(c, S).PvnXsrf("true").Query("pqlQuery", "slo.name:a b").Query("page", 0).Query("perPage", 25)
                         .Query("sortBy", "status").Query("sortDirection", "asc"));
       },
       "GET", B + "?page=0&perPage=25&pqlQuery=slo.name%3Aa+b&sortBy=status&sortDirection=asc", "", "", R"({"page":1,"results":[]})"},
      {"GetSloOp", [=](A a, C c) { return Send(a.GetSloOp(c, S, I)); },
       [=](A a, C c) { return Send(a.GetSloOp(c, S, I).PvnXsrf("true").Query("instanceId", "host-1")); }, "GET",
       B + "/a%2Fb%20c?instanceId=host-1", "", "", R"({"id":"s1","groupBy":"*"})"},
      {"HistoricalSummaryOp", [=](A a, C c) { return Send(a.HistoricalSummaryOp(c, S)); },
       [=](A a, C c) { return Send(a.HistoricalSummaryOp(c, S).PvnXsrf("true").Body(hist)); }, "POST",
       "/s/team%20a/internal/observability/slos/_historical_summary", R"({"list":["s1"]})",
       "historicalSummaryRequest is required and must be specified", R"({"s1":[{"status":"HEALTHY","sliValue":1}]})"},
      {"UpdateSloOp", [=](A a, C c) { return Send(a.UpdateSloOp(c, S, I)); },
       [=](A a, C c) { return Send(a.UpdateSloOp(c, S, I).PvnXsrf("true").Body(upd)); }, "PUT", B + "/a%2Fb%20c",
       R"({"name":"u"})", "updateSloRequest is required and must be specified", R"({"id":"s1","groupBy":["a"]})"},
  };
  // clang-format on
  for (const auto& op : ops) {
    // Forgets the requests of the previous operation, so the counts below, 0 after the refused
    // call and 1 after the full one, belong to this row alone.
    rec.Clear();
    rec.Answer(200, "OK", op.reply);
    auto refused = op.minimal(*client.SloAPI, ctx);
    ASSERT_TRUE(refused.err) << op.name;
    // The missing header is reported even for operations that also lack their body, so the header
    // check comes before the body check.
    EXPECT_EQ(refused.err->Message(), "pvnXsrf is required and must be specified") << op.name;
    EXPECT_FALSE(refused.err->IsGeneric());
    EXPECT_FALSE(refused.response);
    // The refusal happens in the client: no request went out, which is also why there is no
    // response to hand back.
    EXPECT_EQ(rec.Count(), 0u) << op.name;
    auto full = op.full(*client.SloAPI, ctx);
    EXPECT_FALSE(full.err) << op.name << ": " << (full.err ? full.err->Message() : "");
    // A result is expected only when the reply has a body, except for DeleteSloInstancesOp, which
    // gives none although the server answers {}. The std::string wrappers make these comparisons
    // look at the text and not at pointers.
    EXPECT_EQ(full.result, std::string(op.reply) != "" && op.name != std::string("DeleteSloInstancesOp")) << op.name;
    // Stops the test on a mismatch, since the checks that follow read the last recorded request
    // and need one to exist.
    ASSERT_EQ(rec.Count(), 1u) << op.name;
    auto r = rec.Last();
    EXPECT_EQ(r.method, op.method) << op.name;
    EXPECT_EQ(r.target, op.target) << op.name;
    EXPECT_EQ(r.Header("pvn-xsrf"), "true") << op.name;
    EXPECT_EQ(r.Header("Accept"), "application/json") << op.name;
    EXPECT_EQ(r.HeaderFold("Authorization"), "Basic dTpw") << op.name;
    // Without a body there must be no Content-Type either, while Accept is expected on every
    // operation.
    if (op.body.empty()) {
      EXPECT_FALSE(r.HasHeader("Content-Type")) << op.name;
    } else {
      EXPECT_EQ(r.Header("Content-Type"), "application/json") << op.name;
      // The JSON encoder ends the body with a newline, which is part of what is sent.
      EXPECT_EQ(r.body, op.body + "\n") << op.name;
    }
  }
  // The answers decoded.
  rec.Answer(200, "OK", R"({"id":"new"})");
  // The id is read within the same expression as the call, while the temporary outcome is still
  // alive.
  EXPECT_EQ(client.SloAPI->CreateSloOp(ctx, "default").PvnXsrf("true").Body(Create()).Execute().Result->Id, "new");
  rec.Answer(200, "OK", R"({"s1":[{"status":"HEALTHY","sliValue":1}]})");
  auto hist_out = client.SloAPI->HistoricalSummaryOp(ctx, "default").PvnXsrf("true").Body(hist).Execute();
  // The answer is a map from SLO id to a list of entries. Both `at` calls throw if the key or the
  // entry is missing, so a wrong decode fails the test.
  EXPECT_EQ(hist_out.Result->at("s1").at(0).Status->value, "HEALTHY");
}

TEST_F(SloOperations, ErrorStatusesAndModels) {
  struct Case {
    const char* name;
    std::function<Summary()> call;
    int status;
    const char* reason;
    std::string body;
    // Tells whether the operation declares a model for this status. The same 409 has one for
    // create and none for update.
    bool model;
  };
  auto& api = *client.SloAPI;
  // Shared by the three rows that differ only in the server's answer. It captures by reference,
  // which works because the rows run before this test returns.
  auto get = [&] { return Send(api.GetSloOp(ctx, "s", "x").PvnXsrf("true")); };
  std::vector<Case> cases = {
      {"409 of create", [&] { return Send(api.CreateSloOp(ctx, "s").PvnXsrf("true").Body(Create())); }, 409, "Conflict",
       R"({"statusCode":409,"error":"Conflict","message":"exists"})", true},
      {"409 of update is undeclared",
       [&] { return Send(api.UpdateSloOp(ctx, "s", "x").PvnXsrf("true").Body(UpdateSloRequest{})); }, 409, "Conflict",
       "{}", false},
      {"404 of the historical summary is undeclared",
       [&] { return Send(api.HistoricalSummaryOp(ctx, "s").PvnXsrf("true").Body(HistoricalSummaryRequest{})); }, 404,
       "Not Found", "{}", false},
      {"404 of get", get, 404, "Not Found", R"({"statusCode":404,"error":"Not Found","message":"SLO [x] not found"})",
       true},
      {"403 of get", get, 403, "Forbidden", R"({"statusCode":403})", true},
      {"400 of get", get, 400, "Bad Request", R"({"statusCode":400})", true},
  };
  for (const auto& c : cases) {
    // The answer has to be set before the call, as the row's function sends its request right
    // away.
    rec.Answer(c.status, c.reason, c.body);
    auto out = c.call();
    ASSERT_TRUE(out.err) << c.name;
    // For declared and undeclared statuses alike, the message is the status line, for example "404
    // Not Found". The server's own text is found only in the model.
    EXPECT_EQ(out.err->Message(), std::to_string(c.status) + " " + c.reason) << c.name;
    EXPECT_EQ(out.err->Model().has_value(), c.model) << c.name;
    // The response is kept alongside the error, in contrast to a call refused before sending, so
    // callers can still inspect the status.
    EXPECT_TRUE(out.response) << c.name;
  }
  rec.Answer(404, "Not Found", R"({"statusCode":404,"message":"gone"})");
  // Executed directly because Send would drop the typed model and the status code checked next.
  auto out = api.GetSloOp(ctx, "s", "x").PvnXsrf("true").Execute();
  EXPECT_EQ(out.Err->ModelAs<Model404Response>()->Message, "gone");
  EXPECT_EQ(out.Response->status_code, 404);
  // A body that does not fit the model gives the reader's text and no model.
  rec.Answer(400, "Bad Request", R"({"statusCode":"400"})");
  auto bad = api.GetSloOp(ctx, "s", "x").PvnXsrf("true").Execute();
  EXPECT_NE(bad.Err->Message().find("cannot unmarshal"), std::string::npos);
  EXPECT_FALSE(bad.Err->Model().has_value());
  // An empty body with status 200 is not an error: the call succeeds without a result, so callers
  // must check Result before using it even when ok() is true.
  rec.Answer(200, "OK", "");
  auto empty = api.GetSloOp(ctx, "s", "x").PvnXsrf("true").Execute();
  EXPECT_TRUE(empty.ok());
  EXPECT_FALSE(empty.Result);
}

TEST_F(SloOperations, AlertingCredentialsDoNotReachTheSloClient) {
  auto alerting_only = common::Context::Background()
                           .WithValue(alerting::ContextBasicAuth, alerting::BasicAuth{"a", "b"})
                           .WithValue(alerting::ContextAPIKeys,
                                      std::map<std::string, alerting::APIKey>{{"apiKeyAuth", {"k", "ApiKey"}}});
  // Having no usable credentials does not stop the call. The request is sent without an
  // Authorization header, and it is left to the server to refuse it.
  ASSERT_TRUE(client.SloAPI->DeleteSloOp(alerting_only, "s", "x").PvnXsrf("true").Execute().ok());
  // Both packages use the same names for their context keys, but the keys are distinct, so values
  // stored under the alerting ones are not found by this client.
  EXPECT_EQ(rec.Last().HeaderFold("Authorization"), "");
  // An SLO operation key in the alerting configuration's servers changes nothing here, and the
  // reverse: each configuration is its own.
  auto keyed = common::Context::Background().WithValue(
      ContextAPIKeys, std::map<std::string, APIKey>{{"apiKeyAuth", {"slo-key", "ApiKey"}}});
  ASSERT_TRUE(client.SloAPI->DeleteSloOp(keyed, "s", "x").PvnXsrf("true").Execute().ok());
  // The prefix and the key are joined with a space, so {"slo-key", "ApiKey"} becomes "ApiKey
  // slo-key".
  EXPECT_EQ(rec.Last().Header("Authorization"), "ApiKey slo-key");
}

}  // namespace
}  // namespace slo
