/*
 * Ties the SLO structs to their JSON keys and picks the alternative of each union type. DESCRIBE
 * builds a table per record that names the member behind a key and whether the key is required.
 * The wrappers have ReadJSON and WriteJSON instead: a request's indicator and the group-by value
 * count how many alternatives decode, an answer's indicator goes by its "type" text, and a
 * timeslice metric takes the first shape that fits. The result lives in the wrapper's optional
 * members, and writing uses the first one set.
 */
#include "generated/slo/models.h"

// Defines R::Describe with a function-local static, so the table is built on the first call, once
// even with several threads, and the returned reference stays valid afterwards. The members
// argument is a chain without commas: for TimeWindow the expansion is
// Record<TimeWindow>("TimeWindow", Sorted).Req(&Self::Duration, "duration").Req(&Self::Type,
// "type").Build(). Self lets the row macros name a member without knowing R.
#define DESCRIBE(R, members)                                                                     \
  const ::openapi::RecordDesc& R::Describe() {                                                   \
    using Self = R;                                                                              \
    static const auto d = ::openapi::Record<R>(#R, ::openapi::KeyOrder::Sorted) members.Build(); \
    return d;                                                                                    \
  }
// Works only inside DESCRIBE, which supplies Self. The same holds for the two macros below.
#define REQ(m, k) .Req(&Self::m, k)
#define OPT(m, k) .Opt(&Self::m, k)
// For a key that must be there but may hold null. Only "groupBy" of SloResponse needs it.
#define RNUL(m, k) .ReqNul(&Self::m, k)

namespace slo {

// Has to stay in step with ORVALIS_SLO_ERROR in models.h: a member renamed there no longer
// compiles here, but a member added there and not listed here gets no JSON key. The other shared
// row lists below pair with their struct macros in the same way.
#define ERR REQ(StatusCode, "statusCode") REQ(Error, "error") REQ(Message, "message")
DESCRIBE(Model400Response, ERR)
DESCRIBE(Model401Response, ERR)
DESCRIBE(Model403Response, ERR)
DESCRIBE(Model404Response, ERR)
DESCRIBE(Model409Response, ERR)

#define APM                                                                                         \
  REQ(Service, "service") REQ(Environment, "environment") REQ(TransactionType, "transactionType") \
  REQ(TransactionName, "transactionName") OPT(Filter, "filter") REQ(Index, "index")
DESCRIBE(IndicatorPropertiesApmAvailabilityParams, APM)
DESCRIBE(IndicatorPropertiesApmLatencyParams, APM REQ(Threshold, "threshold"))
DESCRIBE(IndicatorPropertiesCustomPqlParams, REQ(Index, "index") OPT(Filter, "filter") REQ(Good, "good")
                                                 REQ(Total, "total") REQ(TimestampField, "timestampField"))
#define METRIC REQ(Name, "name") REQ(Aggregation, "aggregation") REQ(Field, "field") OPT(Filter, "filter")
DESCRIBE(IndicatorPropertiesCustomMetricParamsGoodMetricsInner, METRIC)
DESCRIBE(IndicatorPropertiesCustomMetricParamsTotalMetricsInner, METRIC)
DESCRIBE(TimesliceMetricBasicMetricWithField, METRIC)
DESCRIBE(IndicatorPropertiesCustomMetricParamsGood, REQ(Metrics, "metrics") REQ(Equation, "equation"))
DESCRIBE(IndicatorPropertiesCustomMetricParamsTotal, REQ(Metrics, "metrics") REQ(Equation, "equation"))
#define SIDES REQ(Index, "index") OPT(Filter, "filter") REQ(TimestampField, "timestampField") REQ(Good, "good") REQ(Total, "total")
DESCRIBE(IndicatorPropertiesCustomMetricParams, SIDES)
DESCRIBE(IndicatorPropertiesHistogramParams, SIDES)
#define HSIDE REQ(Field, "field") REQ(Aggregation, "aggregation") OPT(Filter, "filter") OPT(From, "from") OPT(To, "to")
DESCRIBE(IndicatorPropertiesHistogramParamsGood, HSIDE)
DESCRIBE(IndicatorPropertiesHistogramParamsTotal, HSIDE)
DESCRIBE(TimesliceMetricDocCountMetric, REQ(Name, "name") REQ(Aggregation, "aggregation") OPT(Filter, "filter"))
DESCRIBE(TimesliceMetricPercentileMetric, REQ(Name, "name") REQ(Aggregation, "aggregation") REQ(Field, "field")
                                              REQ(Percentile, "percentile") OPT(Filter, "filter"))
DESCRIBE(IndicatorPropertiesTimesliceMetricParamsMetric, REQ(Metrics, "metrics") REQ(Equation, "equation")
                                                             REQ(Comparator, "comparator") REQ(Threshold, "threshold"))
DESCRIBE(IndicatorPropertiesTimesliceMetricParams, REQ(Index, "index") OPT(Filter, "filter")
                                                       REQ(TimestampField, "timestampField") REQ(Metric, "metric"))
#define KIND REQ(Params, "params") REQ(Type, "type")
DESCRIBE(IndicatorPropertiesApmAvailability, KIND)
DESCRIBE(IndicatorPropertiesApmLatency, KIND)
DESCRIBE(IndicatorPropertiesCustomPql, KIND)
DESCRIBE(IndicatorPropertiesCustomMetric, KIND)
DESCRIBE(IndicatorPropertiesHistogram, KIND)
DESCRIBE(IndicatorPropertiesTimesliceMetric, KIND)

DESCRIBE(TimeWindow, REQ(Duration, "duration") REQ(Type, "type"))
DESCRIBE(Objective, REQ(Target, "target") OPT(TimesliceTarget, "timesliceTarget") OPT(TimesliceWindow, "timesliceWindow"))
DESCRIBE(Settings, OPT(SyncDelay, "syncDelay") OPT(Frequency, "frequency"))
DESCRIBE(ErrorBudget, REQ(Initial, "initial") REQ(Consumed, "consumed") REQ(Remaining, "remaining")
                          REQ(IsEstimated, "isEstimated"))
DESCRIBE(Summary, REQ(Status, "status") REQ(SliValue, "sliValue") REQ(ErrorBudget, "errorBudget"))
DESCRIBE(CreateSloRequest, OPT(Id, "id") REQ(Name, "name") REQ(Description, "description") REQ(Indicator, "indicator")
                               REQ(TimeWindow, "timeWindow") REQ(BudgetingMethod, "budgetingMethod")
                                   REQ(Objective, "objective") OPT(Settings, "settings") OPT(GroupBy, "groupBy")
                                       OPT(Tags, "tags"))
DESCRIBE(CreateSloResponse, REQ(Id, "id"))
DESCRIBE(UpdateSloRequest, OPT(Name, "name") OPT(Description, "description") OPT(Indicator, "indicator")
                               OPT(TimeWindow, "timeWindow") OPT(BudgetingMethod, "budgetingMethod")
                                   OPT(Objective, "objective") OPT(Settings, "settings") OPT(GroupBy, "groupBy")
                                       OPT(Tags, "tags"))
// An SLO without grouping may come with "groupBy" null, which would fit both choices of the union.
DESCRIBE(SloResponse,
         REQ(Id, "id") REQ(Name, "name") REQ(Description, "description") REQ(Indicator, "indicator")
             REQ(TimeWindow, "timeWindow") REQ(BudgetingMethod, "budgetingMethod") REQ(Objective, "objective")
                 REQ(Settings, "settings") REQ(Revision, "revision") REQ(Summary, "summary") REQ(Enabled, "enabled")
                     RNUL(GroupBy, "groupBy") REQ(InstanceId, "instanceId") REQ(Tags, "tags")
                         REQ(CreatedAt, "createdAt") REQ(UpdatedAt, "updatedAt"))
DESCRIBE(FindSloResponse, OPT(Page, "page") OPT(PerPage, "perPage") OPT(Total, "total") OPT(Results, "results"))
DESCRIBE(DeleteSloInstancesRequestListInner, REQ(SloId, "sloId") REQ(InstanceId, "instanceId"))
DESCRIBE(DeleteSloInstancesRequest, REQ(List, "list"))
DESCRIBE(HistoricalSummaryRequest, REQ(List, "list"))
DESCRIBE(HistoricalSummaryResponseInner, OPT(Date, "date") OPT(Status, "status") OPT(SliValue, "sliValue")
                                             OPT(ErrorBudget, "errorBudget"))

// ---------------------------------------------------------------------------- wrappers

namespace {

// Decodes the data into one member; it fits when decoding succeeds and the member, written again,
// is not an empty object. JSON null fits and leaves the member unset.
template <class T>
bool Trial(const nlohmann::json& data, std::optional<T>& member) {
  // Cleared first, so that a failed or null trial leaves no value from an earlier read.
  member.reset();
  // Null counts as a fit for whichever type is tried. A caller that adds up its trials therefore
  // gets 6 for a null indicator and 2 for a null group-by value, and rejects both as ambiguous.
  if (data.is_null()) return true;  // written again as null, which is no empty object
  T v{};
  // Decoding goes into a local value, so a half-filled record never reaches the member.
  if (!openapi::UnmarshalValue(data, v).ok()) return false;
  auto again = openapi::Marshal(v);
  // Only a successful writing that gives exactly "{}" turns the candidate down. If writing itself
  // fails, the decoded value still counts as a fit.
  if (again.ok() && *again == "{}") return false;
  member = std::move(v);
  return true;
}

// Tells whether it wrote, so that callers can chain calls with ||: the first set member ends the
// chain and at most one value reaches the writer.
template <class T>
bool WriteFirst(openapi::Writer& w, const std::optional<T>& member) {
  if (!member) return false;
  openapi::Codec<T>::Write(w, *member);
  return true;
}

// Takes either indicator wrapper, since ORVALIS_INDICATOR_MEMBERS gives both the same member
// names. A new kind has to be added here, in WriteIndicator, in Instance and in both ReadJSON
// methods.
template <class W>
void ResetIndicator(W& w) {
  w.IndicatorPropertiesApmAvailability.reset();
  w.IndicatorPropertiesApmLatency.reset();
  w.IndicatorPropertiesCustomPql.reset();
  w.IndicatorPropertiesCustomMetric.reset();
  w.IndicatorPropertiesHistogram.reset();
  w.IndicatorPropertiesTimesliceMetric.reset();
}

template <class W>
common::Status WriteIndicator(const W& x, openapi::Writer& w) {
  // The value of the chain is dropped on purpose; only its short circuit matters. With the latency
  // and histogram members both set, latency is written and histogram is not reached.
  WriteFirst(w, x.IndicatorPropertiesApmAvailability) || WriteFirst(w, x.IndicatorPropertiesApmLatency) ||
      WriteFirst(w, x.IndicatorPropertiesCustomPql) || WriteFirst(w, x.IndicatorPropertiesCustomMetric) ||
      WriteFirst(w, x.IndicatorPropertiesHistogram) || WriteFirst(w, x.IndicatorPropertiesTimesliceMetric);
  // Also reached when no kind is set; the writer has then received nothing and the status is still
  // success.
  return {};
}

// The pointer leads into x itself, so it is valid only while x lives and its member is not reset
// or assigned. The checks run in the same order as WriteIndicator, so both pick the same kind when
// several are set.
template <class W>
IndicatorInstance Instance(const W& x) {
  if (x.IndicatorPropertiesApmAvailability) return &*x.IndicatorPropertiesApmAvailability;
  if (x.IndicatorPropertiesApmLatency) return &*x.IndicatorPropertiesApmLatency;
  if (x.IndicatorPropertiesCustomPql) return &*x.IndicatorPropertiesCustomPql;
  if (x.IndicatorPropertiesCustomMetric) return &*x.IndicatorPropertiesCustomMetric;
  if (x.IndicatorPropertiesHistogram) return &*x.IndicatorPropertiesHistogram;
  if (x.IndicatorPropertiesTimesliceMetric) return &*x.IndicatorPropertiesTimesliceMetric;
  return std::monostate{};
}

// Unlike Trial, this decodes one chosen type and passes the decoding error on, with the type's
// name in front, because the "type" text has already settled which kind is meant.
template <class T>
common::Status ByDiscriminator(const nlohmann::json& data, std::optional<T>& member, const char* name) {
  T v{};
  auto st = openapi::UnmarshalValue(data, v);
  if (!st.ok()) {
    // Drops an earlier value, so that a failed read does not leave it looking like the new answer.
    member.reset();
    return common::Error(std::string("failed to unmarshal SloResponseIndicator as ") + name + ": " + st.error().message());
  }
  member = std::move(v);
  return {};
}

}  // namespace

// The sum uses +, not ||, so all six trials run and an ambiguous document is noticed. If only the
// custom PQL kind decodes, the sum is 0+0+1+0+0+0 = 1 and that member keeps its value; the other
// five were reset by their own trials.
common::Status CreateSloRequestIndicator::ReadJSON(const nlohmann::json& data) {
  int fits = Trial(data, IndicatorPropertiesApmAvailability) + Trial(data, IndicatorPropertiesApmLatency) +
             Trial(data, IndicatorPropertiesCustomPql) + Trial(data, IndicatorPropertiesCustomMetric) +
             Trial(data, IndicatorPropertiesHistogram) + Trial(data, IndicatorPropertiesTimesliceMetric);
  if (fits == 1) return {};
  // With several fits several members are set by now; they are cleared so that a failed read
  // leaves no indicator behind.
  ResetIndicator(*this);
  if (fits > 1) return common::Error("data matches more than one schema in oneOf(CreateSloRequestIndicator)");
  return common::Error("data failed to match schemas in oneOf(CreateSloRequestIndicator)");
}
common::Status CreateSloRequestIndicator::WriteJSON(openapi::Writer& w) const { return WriteIndicator(*this, w); }
IndicatorInstance CreateSloRequestIndicator::GetActualInstance() const { return Instance(*this); }

common::Status SloResponseIndicator::ReadJSON(const nlohmann::json& data) {
  // Null passes this check and ends on the next line as an empty indicator, while an array, number
  // or string is an error.
  if (!data.is_null() && !data.is_object()) return common::Error("failed to unmarshal JSON into map for the discriminator lookup");
  // Without a usable "type" the read succeeds and sets nothing. The contains test must come first:
  // on a const JSON object, operator[] requires that the key exists.
  if (data.is_null() || !data.contains("type") || !data["type"].is_string()) return {};
  const std::string type = data["type"].get<std::string>();
  // Each kind answers to two texts, a schema name and an "sli." name. Thus "sli.pql.custom" and
  // "indicator_properties_custom_pql" both decode into IndicatorPropertiesCustomPql.
  if (type == "indicator_properties_apm_availability" || type == "sli.apm.transactionErrorRate")
    return ByDiscriminator(data, IndicatorPropertiesApmAvailability, "IndicatorPropertiesApmAvailability");
  if (type == "indicator_properties_apm_latency" || type == "sli.apm.transactionDuration")
    return ByDiscriminator(data, IndicatorPropertiesApmLatency, "IndicatorPropertiesApmLatency");
  if (type == "indicator_properties_custom_pql" || type == "sli.pql.custom")
    return ByDiscriminator(data, IndicatorPropertiesCustomPql, "IndicatorPropertiesCustomPql");
  if (type == "indicator_properties_custom_metric" || type == "sli.metric.custom")
    return ByDiscriminator(data, IndicatorPropertiesCustomMetric, "IndicatorPropertiesCustomMetric");
  if (type == "indicator_properties_histogram" || type == "sli.histogram.custom")
    return ByDiscriminator(data, IndicatorPropertiesHistogram, "IndicatorPropertiesHistogram");
  if (type == "indicator_properties_timeslice_metric" || type == "sli.metric.timeslice")
    return ByDiscriminator(data, IndicatorPropertiesTimesliceMetric, "IndicatorPropertiesTimesliceMetric");
  // An unknown "type" is no error, so one SLO of an unfamiliar kind does not make a whole answer
  // fail. Callers see it as std::monostate from GetActualInstance.
  return {};
}
common::Status SloResponseIndicator::WriteJSON(openapi::Writer& w) const { return WriteIndicator(*this, w); }
IndicatorInstance SloResponseIndicator::GetActualInstance() const { return Instance(*this); }

// Exactly one of the two forms must decode: a value that decodes only as a string gives 0 + 1 = 1.
// Null would give 2 and fail, so the record holding this member has to deal with null before it
// gets here.
common::Status SloResponseGroupBy::ReadJSON(const nlohmann::json& data) {
  int fits = Trial(data, ArrayOfString) + Trial(data, String);
  if (fits == 1) return {};
  ArrayOfString.reset();
  String.reset();
  if (fits > 1) return common::Error("data matches more than one schema in oneOf(SloResponseGroupBy)");
  return common::Error("data failed to match schemas in oneOf(SloResponseGroupBy)");
}
common::Status SloResponseGroupBy::WriteJSON(openapi::Writer& w) const {
  WriteFirst(w, ArrayOfString) || WriteFirst(w, String);
  return {};
}
// Returns a pointer into this object, or std::monostate when neither form is set; the list is
// looked at first, as in WriteJSON.
std::variant<std::monostate, const std::vector<std::string>*, const std::string*> SloResponseGroupBy::GetActualInstance()
    const {
  if (ArrayOfString) return &*ArrayOfString;
  if (String) return &*String;
  return std::monostate{};
}

// Stops at the first fit, so the order of the lines is part of the result: data that fits several
// shapes is kept as the earliest one. Null fits at the first line and leaves the element without a
// shape.
common::Status IndicatorPropertiesTimesliceMetricParamsMetricMetricsInner::ReadJSON(const nlohmann::json& data) {
  if (Trial(data, TimesliceMetricBasicMetricWithField)) return {};
  if (Trial(data, TimesliceMetricDocCountMetric)) return {};
  if (Trial(data, TimesliceMetricPercentileMetric)) return {};
  return common::Error("data failed to match schemas in anyOf(IndicatorPropertiesTimesliceMetricParamsMetricMetricsInner)");
}
common::Status IndicatorPropertiesTimesliceMetricParamsMetricMetricsInner::WriteJSON(openapi::Writer& w) const {
  WriteFirst(w, TimesliceMetricBasicMetricWithField) || WriteFirst(w, TimesliceMetricDocCountMetric) ||
      WriteFirst(w, TimesliceMetricPercentileMetric);
  return {};
}

}  // namespace slo
