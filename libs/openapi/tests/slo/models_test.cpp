// SLO records and wrappers, expected JSON written by hand.
#include <gtest/gtest.h>

#include "generated/slo/models.h"

namespace slo {
namespace {

// A failed write comes back as marked text instead of JSON, so it shows up as a plain string
// mismatch in EXPECT_EQ and the error result is never dereferenced.
template <class T>
std::string Enc(const T& v) {
  auto r = openapi::Marshal(v);
  return r.ok() ? *r : "<error: " + r.error().message() + ">";
}
// Returns "" on success and the error text otherwise. The target is filled in place, so callers
// can also look at what a failed read left in it.
template <class T>
std::string Read(const std::string& text, T& v) {
  auto st = openapi::Unmarshal(text, v);
  return st.ok() ? "" : st.error().message();
}

// Sets every string of the kind, so its JSON is exactly the `pql` text that several expected
// values below splice in. A change here must be made there too.
IndicatorPropertiesCustomPql Pql() {
  IndicatorPropertiesCustomPql k;
  k.Type = "sli.pql.custom";
  k.Params.Index = "logs-*";
  k.Params.Good = "status:ok";
  k.Params.Total = "*";
  k.Params.TimestampField = "@timestamp";
  return k;
}

TEST(SloModels, Writes) {
  CreateSloRequest create;
  create.Name = "n";
  create.TimeWindow = TimeWindow{"1w", "rolling"};
  create.BudgetingMethod = "occurrences";
  create.Objective.Target = 0.99;
  // Filling one member of the wrapper chooses the kind. The wrapper adds no level of its own: the
  // kind's object is written directly under "indicator".
  create.Indicator.IndicatorPropertiesCustomPql = Pql();
  const std::string pql =
      R"({"params":{"good":"status:ok","index":"logs-*","timestampField":"@timestamp","total":"*"},"type":"sli.pql.custom"})";
  CreateSloRequest with_id = create;
  // Optional members are dropped only when unset, not when empty: `create` writes no "id" at all,
  // while this copy writes "id":"".
  with_id.Id = "";
  with_id.Settings = Settings{};
  ErrorBudget budget;
  Objective zero;
  // Target is written even when never assigned, but TimesliceTarget appears only once it is set.
  // Setting it to 0 therefore has to add "timesliceTarget":0 to the output.
  zero.TimesliceTarget = 0;
  DeleteSloInstancesRequest del;
  DeleteSloInstancesRequest del_empty;
  // Makes the list present but empty, which is written as []. The untouched `del` above gives null
  // instead, so the key is there in both cases.
  del_empty.List.emplace();
  IndicatorPropertiesHistogramParamsGood side;
  side.From = 0;
  side.Filter = "";
  IndicatorPropertiesCustomMetricParamsGood good;
  TimesliceMetricPercentileMetric pct;
  Model404Response m404{404, "Not Found", "x<y"};
  // Both members are filled on purpose to pin the precedence: the list is written and the string
  // "c" is lost without an error.
  SloResponseGroupBy both;
  both.ArrayOfString = std::vector<std::string>{"a", "b"};
  both.String = "c";
  CreateSloRequest grouped = create;
  grouped.GroupBy = both;
  IndicatorPropertiesApmLatency latency;

  // `got` is computed while the table is being built, so every object above must have its final
  // values before this point.
  struct Case {
    const char* name;
    std::string got, want;
  };
  std::vector<Case> cases = {
      {"create with required members", Enc(create),
       R"({"budgetingMethod":"occurrences","description":"","indicator":)" + pql +
           R"(,"name":"n","objective":{"target":0.99},"timeWindow":{"duration":"1w","type":"rolling"}})"},
      {"an empty id is set; empty settings written", Enc(with_id),
       R"({"budgetingMethod":"occurrences","description":"","id":"","indicator":)" + pql +
           R"(,"name":"n","objective":{"target":0.99},"settings":{},"timeWindow":{"duration":"1w","type":"rolling"}})"},
      {"update with nothing set", Enc(UpdateSloRequest{}), "{}"},
      {"error budget never set", Enc(budget), R"({"consumed":0,"initial":0,"isEstimated":false,"remaining":0})"},
      {"timeslice target 0", Enc(zero), R"({"target":0,"timesliceTarget":0})"},
      {"list not set", Enc(del), R"({"list":null})"},
      {"list empty", Enc(del_empty), R"({"list":[]})"},
      {"histogram side with from 0 and an empty filter", Enc(side),
       R"({"aggregation":"","field":"","filter":"","from":0})"},
      {"metrics not set", Enc(good), R"({"equation":"","metrics":null})"},
      {"percentile written when 0", Enc(pct), R"({"aggregation":"","field":"","name":"","percentile":0})"},
      {"error body keys sorted, escapes", Enc(m404), R"({"error":"Not Found","message":"x\u003cy","statusCode":404})"},
      {"group-by with both members writes the list", Enc(grouped).substr(Enc(grouped).find("groupBy")),
       R"(groupBy":["a","b"],"indicator":)" + pql +
           R"(,"name":"n","objective":{"target":0.99},"timeWindow":{"duration":"1w","type":"rolling"}})"},
      {"latency kind with nothing set", Enc(latency),
       R"({"params":{"environment":"","index":"","service":"","threshold":0,"transactionName":"","transactionType":""},"type":""})"},
  };
  // The comparison is on the whole text, so key order counts: keys come out sorted by name,
  // whatever order the members were assigned in.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
  // A request or answer whose indicator holds no kind cannot be written.
  EXPECT_FALSE(openapi::Marshal(CreateSloRequest{}).ok());
  EXPECT_FALSE(openapi::Marshal(SloResponse{}).ok());
  // Pins how doubles are printed. Whole numbers get no decimal point, 0.000001 is still written
  // out while 0.0000001 becomes 1e-7, and 1e21 gets an explicit plus sign. Exponents are not
  // padded to two digits.
  struct Num {
    double v;
    const char* want;
  };
  for (const auto& n :
       std::vector<Num>{{0.99, "0.99"}, {2, "2"}, {0.000001, "0.000001"}, {0.0000001, "1e-7"}, {1e21, "1e+21"}}) {
    // A new Objective for each number keeps timesliceTarget unset, so the target is the only key
    // in the text.
    Objective o;
    o.Target = n.v;
    EXPECT_EQ(Enc(o), std::string(R"({"target":)") + n.want + "}");
  }
}

TEST(SloModels, ReadsAnswers) {
  SloResponse r;
  // Besides the normal members, this body has a key with a capital letter ("Name") and an unknown
  // key inside params. Neither may make the read fail.
  ASSERT_EQ(Read(R"({"id":"s1","Name":"n","budgetingMethod":"timeslices","enabled":true,
      "indicator":{"type":"sli.apm.transactionDuration","params":{"service":"api","threshold":500,"environment":"prod",
                   "transactionType":"request","transactionName":"GET /","index":"apm-*","unknown":1}},
      "groupBy":"host.name","summary":{"status":"NO_DATA","sliValue":-1,"errorBudget":{"initial":0.01,"consumed":0,"remaining":1,"isEstimated":false}},
      "objective":{"target":0.95,"timesliceTarget":0.9,"timesliceWindow":"5m"},"timeWindow":{"duration":"30d","type":"rolling"},
      "settings":{"syncDelay":"1m","frequency":"1m"},"revision":2,"instanceId":"*","createdAt":"c","updatedAt":"u"})",
                 r),
            "");
  EXPECT_EQ(r.Name, "n");  // matched ignoring case
  // The "type" value inside the indicator selects the member to fill:
  // "sli.apm.transactionDuration" leads to the latency kind, and the availability kind stays
  // unset.
  ASSERT_TRUE(r.Indicator.IndicatorPropertiesApmLatency);
  EXPECT_EQ(r.Indicator.IndicatorPropertiesApmLatency->Type, "sli.apm.transactionDuration");
  EXPECT_EQ(r.Indicator.IndicatorPropertiesApmLatency->Params.Threshold, 500);
  EXPECT_FALSE(r.Indicator.IndicatorPropertiesApmAvailability);
  EXPECT_EQ(*r.GroupBy.String, "host.name");
  // The body has no tags, so the member stays unset, and GetOk reports that with a null pointer
  // instead of a pointer to an empty list.
  EXPECT_FALSE(r.Tags);
  EXPECT_TRUE(openapi::GetOk(r, &SloResponse::Tags).first == nullptr);

  struct Case {
    const char* name;
    std::string body;
    std::string want;  // error text, "" for success
  };
  std::vector<Case> cases = {
      {"budgeting method in another case", R"({"budgetingMethod":"Occurrences"})",
       "Occurrences is not a valid BudgetingMethod"},
      {"budgeting method null", R"({"budgetingMethod":null})",
       "error reading 'budgetingMethod': null is not a valid BudgetingMethod"},
      {"summary status null", R"({"summary":{"status":null}})",
       "error reading 'status': null is not a valid SummaryStatus"},
      {"budgeting method a number", R"({"budgetingMethod":1})", "cannot unmarshal number"},
      {"summary status outside the values", R"({"summary":{"status":"OK"}})", "OK is not a valid SummaryStatus"},
      {"group-by null", R"({"groupBy":null})", ""},
      {"group-by an object", R"({"groupBy":{}})", "data failed to match schemas in oneOf(SloResponseGroupBy)"},
      {"group-by a mixed list", R"({"groupBy":["a",1]})", "data failed to match schemas in oneOf(SloResponseGroupBy)"},
      {"indicator params a string", R"({"indicator":{"type":"sli.apm.transactionErrorRate","params":"x"}})",
       "failed to unmarshal SloResponseIndicator as IndicatorPropertiesApmAvailability: "},
      {"indicator a list", R"({"indicator":[]})", "failed to unmarshal JSON into map for the discriminator lookup"},
      {"indicator of an unknown type", R"({"indicator":{"type":"sli.other"}})", ""},
      {"indicator with a numeric type", R"({"indicator":{"type":5}})", ""},
      {"indicator null", R"({"indicator":null})", ""},
      {"missing budgeting method and summary", R"({})", ""},
      {"custom PQL with an object for good", R"({"indicator":{"type":"sli.pql.custom","params":{"good":{}}}})",
       "failed to unmarshal SloResponseIndicator as IndicatorPropertiesCustomPql"},
  };
  for (const auto& c : cases) {
    // Each case reads into a new object, so nothing left by an earlier body can affect the
    // outcome.
    SloResponse v;
    auto err = Read(c.body, v);
    // Success needs its own branch: searching for "" finds a match in any string, so the substring
    // check below would accept every error.
    if (c.want.empty()) {
      EXPECT_EQ(err, "") << c.name;
    } else {
      // The expected text only has to occur somewhere in the message, which lets a case name just
      // the telling part, such as "cannot unmarshal number".
      EXPECT_NE(err.find(c.want), std::string::npos) << c.name << ": " << err;
    }
  }
  SloResponseIndicator pql;
  // The discriminator accepts the schema name as well as the "sli.pql.custom" value, and both lead
  // to the same kind.
  ASSERT_EQ(Read(R"({"type":"indicator_properties_custom_pql","params":{"index":"i"}})", pql), "");
  EXPECT_TRUE(pql.IndicatorPropertiesCustomPql);
  EXPECT_EQ(std::get<const IndicatorPropertiesCustomPql*>(pql.GetActualInstance())->Params.Index, "i");

  // An SLO without grouping answered with "groupBy" null reads as one without a group-by.
  SloResponse ungrouped;
  // Set beforehand so that the null in the body has something to clear. On a new object the check
  // below would pass even if null were ignored.
  ungrouped.GroupBy.String = "host.name";
  ASSERT_EQ(Read(R"({"id":"s2","groupBy":null,"budgetingMethod":"occurrences"})", ungrouped), "");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(ungrouped.GroupBy.GetActualInstance()));
  EXPECT_EQ(ungrouped.BudgetingMethod.value, "occurrences");

  FindSloResponse find;
  ASSERT_EQ(Read(R"({"results":[]})", find), "");
  // An empty list counts as present. Only a response that never received "results" reports it as
  // missing.
  EXPECT_TRUE(openapi::Has(find, &FindSloResponse::Results));
  EXPECT_FALSE(openapi::Has(FindSloResponse{}, &FindSloResponse::Results));
  HistoricalSummaryResponseInner h;
  EXPECT_NE(Read(R"({"status":"BAD"})", h).find("BAD is not a valid SummaryStatus"), std::string::npos);
  HistoricalSummaryResponseInner h2;
  // Null is accepted here and leaves the status unset, whereas a null status inside an SLO's
  // summary is refused in the table above.
  EXPECT_EQ(Read(R"({"status":null})", h2), "");
  EXPECT_FALSE(h2.Status);
}

TEST(SloModels, Wrappers) {
  // One object is reused for all the reads, so each successful read must also clear the member
  // filled by the one before it.
  SloResponseGroupBy g;
  ASSERT_EQ(Read(R"(["a","b"])", g), "");
  EXPECT_EQ(g.ArrayOfString->size(), 2u);
  EXPECT_FALSE(g.String);
  ASSERT_EQ(Read("[]", g), "");
  // [] fits the list form, and the list must be set though it has no elements. An unset member
  // would mean that no form was chosen.
  EXPECT_TRUE(g.ArrayOfString && g.ArrayOfString->empty());
  ASSERT_EQ(Read(R"("h")", g), "");
  EXPECT_EQ(*g.String, "h");
  EXPECT_FALSE(g.ArrayOfString);
  EXPECT_NE(Read("5", g).find("data failed to match schemas in oneOf(SloResponseGroupBy)"), std::string::npos);

  CreateSloRequestIndicator ci;
  // An empty object fits several kinds, since missing members do not rule a kind out. The oneOf
  // wrapper demands exactly one match and reports the ambiguity.
  EXPECT_EQ(Read("{}", ci), "data matches more than one schema in oneOf(CreateSloRequestIndicator)");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(ci.GetActualInstance()));
  // Null is ambiguous here as well, unlike the response's indicator, where null reads without an
  // error and no kind is set.
  EXPECT_EQ(Read("null", ci), "data matches more than one schema in oneOf(CreateSloRequestIndicator)");
  EXPECT_EQ(Read(R"("text")", ci), "data failed to match schemas in oneOf(CreateSloRequestIndicator)");

  using Inner = IndicatorPropertiesTimesliceMetricParamsMetricMetricsInner;
  Inner m;
  ASSERT_EQ(Read(R"({"name":"A","aggregation":"percentile","field":"f","percentile":99})", m), "");
  EXPECT_TRUE(m.TimesliceMetricBasicMetricWithField);  // the first shape that fits
  Inner doc;
  // The numeric "field" rules out the basic shape, which needs a string there. The doc count shape
  // still fits, so the search moves on to it.
  ASSERT_EQ(Read(R"({"name":"A","aggregation":"doc_count","field":5})", doc), "");
  EXPECT_FALSE(doc.TimesliceMetricBasicMetricWithField);
  EXPECT_TRUE(doc.TimesliceMetricDocCountMetric);
  Inner none;
  // For this anyOf wrapper null is a success that sets no shape, so callers must be ready for all
  // three members being empty.
  ASSERT_EQ(Read("null", none), "");
  EXPECT_FALSE(none.TimesliceMetricBasicMetricWithField || none.TimesliceMetricDocCountMetric ||
               none.TimesliceMetricPercentileMetric);
  Inner bad;
  EXPECT_EQ(Read(R"("x")", bad),
            "data failed to match schemas in anyOf(IndicatorPropertiesTimesliceMetricParamsMetricMetricsInner)");

  // An answer's kind moves into a request unchanged.
  SloResponseIndicator resp;
  ASSERT_EQ(Read(R"({"type":"sli.pql.custom","params":{"index":"logs-*","good":"a","total":"b","timestampField":"t"}})",
                 resp),
            "");
  CreateSloRequestIndicator req;
  // The pointer obtained from the response is dereferenced and the kind copied, so the request
  // holds its own value. std::get throws if the response holds another kind.
  req.IndicatorPropertiesCustomPql = *std::get<const IndicatorPropertiesCustomPql*>(resp.GetActualInstance());
  UpdateSloRequest upd;
  // Nothing else is set on the update, so the indicator is the only key expected in its JSON.
  upd.Indicator = req;
  EXPECT_EQ(
      Enc(upd),
      R"({"indicator":{"params":{"good":"a","index":"logs-*","timestampField":"t","total":"b"},"type":"sli.pql.custom"}})");
}

}  // namespace
}  // namespace slo
