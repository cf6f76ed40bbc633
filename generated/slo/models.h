/*
 * Defines the data that SLO calls send and receive. Plain records declare Describe, whose key
 * tables are in models.cpp, while the wrapper structs hold one optional member per alternative and
 * decide in ReadJSON which of them to fill. An indicator nests from its wrapper through a kind
 * with Params and Type down to the metric or filter fields. Requests and answers use different
 * indicator wrappers, because a request is matched by shape and an answer by its "type" text.
 */
#pragma once
// Records of Pravine's SLO API: requests, answers, the six indicator kinds and the one-of and
// any-of wrappers that choose among them. Every record is written with its keys in ascending order.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "libs/openapi/record.h"

// Leaves out the closing semicolon, which the line using it supplies. A struct that declares this
// needs a DESCRIBE line in models.cpp, or linking fails as soon as something calls its Describe.
#define ORVALIS_RECORD static const ::openapi::RecordDesc& Describe()

namespace slo {

// Passes itself to its base as the template argument, which gives the base access to the name and
// the list of values below.
struct BudgetingMethod : openapi::StringEnum<BudgetingMethod> {
  using StringEnum::StringEnum;
  static constexpr const char* kName = "BudgetingMethod";
  // The array size must equal the number of texts. More texts than the size do not compile, but
  // fewer would silently leave null pointers at the end.
  static constexpr std::array<const char*, 2> kValues = {"occurrences", "timeslices"};
};
struct SummaryStatus : openapi::StringEnum<SummaryStatus> {
  using StringEnum::StringEnum;
  static constexpr const char* kName = "SummaryStatus";
  // Adding a status means raising the 4 as well.
  static constexpr std::array<const char*, 4> kValues = {"NO_DATA", "HEALTHY", "DEGRADING", "VIOLATED"};
};

// The five error bodies share one shape, as distinct records.
#define ORVALIS_SLO_ERROR \
  double StatusCode = 0;  \
  std::string Error;      \
  std::string Message;    \
  ORVALIS_RECORD
// A separate type per status code, although the fields are the same, because Describe and its
// table belong to one struct each.
struct Model400Response {
  ORVALIS_SLO_ERROR;
};
struct Model401Response {
  ORVALIS_SLO_ERROR;
};
struct Model403Response {
  ORVALIS_SLO_ERROR;
};
struct Model404Response {
  ORVALIS_SLO_ERROR;
};
struct Model409Response {
  ORVALIS_SLO_ERROR;
};

// ---------------------------------------------------------------------------- indicator kinds

#define ORVALIS_APM_PARAMS               \
  std::string Service;                   \
  std::string Environment;               \
  std::string TransactionType;           \
  std::string TransactionName;           \
  std::optional<std::string> Filter;     \
  std::string Index
struct IndicatorPropertiesApmAvailabilityParams {
  // The shared list ends before ORVALIS_RECORD, unlike the metric and histogram macros, so that
  // the latency parameters can add Threshold to the same fields.
  ORVALIS_APM_PARAMS;
  ORVALIS_RECORD;
};
struct IndicatorPropertiesApmLatencyParams {
  ORVALIS_APM_PARAMS;
  double Threshold = 0;
  ORVALIS_RECORD;
};
struct IndicatorPropertiesCustomPqlParams {
  std::string Index;
  std::optional<std::string> Filter;
  std::string Good;
  std::string Total;
  std::string TimestampField;
  ORVALIS_RECORD;
};
// Used by three metric structs and matched by METRIC in models.cpp. It already contains
// ORVALIS_RECORD, so a struct using it must not declare Describe again.
#define ORVALIS_METRIC               \
  std::string Name;                  \
  std::string Aggregation;           \
  std::string Field;                 \
  std::optional<std::string> Filter; \
  ORVALIS_RECORD
struct IndicatorPropertiesCustomMetricParamsGoodMetricsInner {
  ORVALIS_METRIC;
};
struct IndicatorPropertiesCustomMetricParamsTotalMetricsInner {
  ORVALIS_METRIC;
};
struct IndicatorPropertiesCustomMetricParamsGood {
  // Optional although the key is required: an unset list and an empty list remain two different
  // states, which a bare vector could not tell apart. The other lists marked as required follow
  // the same pattern.
  std::optional<std::vector<IndicatorPropertiesCustomMetricParamsGoodMetricsInner>> Metrics;  // required
  std::string Equation;
  ORVALIS_RECORD;
};
struct IndicatorPropertiesCustomMetricParamsTotal {
  std::optional<std::vector<IndicatorPropertiesCustomMetricParamsTotalMetricsInner>> Metrics;  // required
  std::string Equation;
  ORVALIS_RECORD;
};
struct IndicatorPropertiesCustomMetricParams {
  std::string Index;
  std::optional<std::string> Filter;
  std::string TimestampField;
  IndicatorPropertiesCustomMetricParamsGood Good;
  IndicatorPropertiesCustomMetricParamsTotal Total;
  ORVALIS_RECORD;
};
// From and To are optional so that a bound of 0 differs from no bound: From holding 0 is a set
// value, an empty From is none.
#define ORVALIS_HISTOGRAM_SIDE       \
  std::string Field;                 \
  std::string Aggregation;           \
  std::optional<std::string> Filter; \
  std::optional<double> From;        \
  std::optional<double> To;          \
  ORVALIS_RECORD
struct IndicatorPropertiesHistogramParamsGood {
  ORVALIS_HISTOGRAM_SIDE;
};
struct IndicatorPropertiesHistogramParamsTotal {
  ORVALIS_HISTOGRAM_SIDE;
};
struct IndicatorPropertiesHistogramParams {
  std::string Index;
  std::optional<std::string> Filter;
  std::string TimestampField;
  IndicatorPropertiesHistogramParamsGood Good;
  IndicatorPropertiesHistogramParamsTotal Total;
  ORVALIS_RECORD;
};
struct TimesliceMetricBasicMetricWithField {
  ORVALIS_METRIC;
};
// The only one of the three timeslice shapes without Field.
struct TimesliceMetricDocCountMetric {
  std::string Name;
  std::string Aggregation;
  std::optional<std::string> Filter;
  ORVALIS_RECORD;
};
struct TimesliceMetricPercentileMetric {
  std::string Name;
  std::string Aggregation;
  std::string Field;
  // Required, so its 0 is merely the value before anything is assigned, not a sign that it is
  // missing.
  double Percentile = 0;
  std::optional<std::string> Filter;
  ORVALIS_RECORD;
};

// One element of the timeslice metric list: the first of the three metric shapes that fits.
struct IndicatorPropertiesTimesliceMetricParamsMetricMetricsInner {
  // The member has the name of its type, so the type is qualified with slo::. Unqualified, the
  // name would mean two things within one struct, which C++ does not allow.
  std::optional<slo::TimesliceMetricBasicMetricWithField> TimesliceMetricBasicMetricWithField;
  std::optional<slo::TimesliceMetricDocCountMetric> TimesliceMetricDocCountMetric;
  std::optional<slo::TimesliceMetricPercentileMetric> TimesliceMetricPercentileMetric;
  // Tries the shapes in the order of the members above, and fails when none fits.
  common::Status ReadJSON(const nlohmann::json& data);
  common::Status WriteJSON(openapi::Writer& w) const;
};
struct IndicatorPropertiesTimesliceMetricParamsMetric {
  // The elements are wrappers, so one list can mix basic, document count and percentile metrics.
  std::optional<std::vector<IndicatorPropertiesTimesliceMetricParamsMetricMetricsInner>> Metrics;  // required
  std::string Equation;
  std::string Comparator;
  double Threshold = 0;
  ORVALIS_RECORD;
};
struct IndicatorPropertiesTimesliceMetricParams {
  std::string Index;
  std::optional<std::string> Filter;
  std::string TimestampField;
  IndicatorPropertiesTimesliceMetricParamsMetric Metric;
  ORVALIS_RECORD;
};

// Like the other five kinds, a pair of Params and Type. Type is free text here and the struct does
// not check that it names this kind, so in a request the kinds are told apart by what decodes,
// above all by Params.
struct IndicatorPropertiesApmAvailability {
  slo::IndicatorPropertiesApmAvailabilityParams Params;
  std::string Type;
  ORVALIS_RECORD;
};
struct IndicatorPropertiesApmLatency {
  slo::IndicatorPropertiesApmLatencyParams Params;
  std::string Type;
  ORVALIS_RECORD;
};
struct IndicatorPropertiesCustomPql {
  slo::IndicatorPropertiesCustomPqlParams Params;
  std::string Type;
  ORVALIS_RECORD;
};
struct IndicatorPropertiesCustomMetric {
  slo::IndicatorPropertiesCustomMetricParams Params;
  std::string Type;
  ORVALIS_RECORD;
};
struct IndicatorPropertiesHistogram {
  slo::IndicatorPropertiesHistogramParams Params;
  std::string Type;
  ORVALIS_RECORD;
};
struct IndicatorPropertiesTimesliceMetric {
  slo::IndicatorPropertiesTimesliceMetricParams Params;
  std::string Type;
  ORVALIS_RECORD;
};

// The six kinds, in preference order.
#define ORVALIS_INDICATOR_MEMBERS                                                 \
  std::optional<slo::IndicatorPropertiesApmAvailability> IndicatorPropertiesApmAvailability; \
  std::optional<slo::IndicatorPropertiesApmLatency> IndicatorPropertiesApmLatency;           \
  std::optional<slo::IndicatorPropertiesCustomPql> IndicatorPropertiesCustomPql;             \
  std::optional<slo::IndicatorPropertiesCustomMetric> IndicatorPropertiesCustomMetric;       \
  std::optional<slo::IndicatorPropertiesHistogram> IndicatorPropertiesHistogram;             \
  std::optional<slo::IndicatorPropertiesTimesliceMetric> IndicatorPropertiesTimesliceMetric
using IndicatorInstance =
    std::variant<std::monostate, const IndicatorPropertiesApmAvailability*, const IndicatorPropertiesApmLatency*,
                 const IndicatorPropertiesCustomPql*, const IndicatorPropertiesCustomMetric*,
                 const IndicatorPropertiesHistogram*, const IndicatorPropertiesTimesliceMetric*>;

// The indicator of a request: exactly one kind must fit when read.
struct CreateSloRequestIndicator {
  // Both indicator wrappers take their members from one macro, which lets the helper templates in
  // models.cpp serve either. A new kind must also join IndicatorInstance.
  ORVALIS_INDICATOR_MEMBERS;
  // On failure all six members are reset. The caller gets an error both for no fit and for
  // several.
  common::Status ReadJSON(const nlohmann::json& data);
  common::Status WriteJSON(openapi::Writer& w) const;
  // Points into this wrapper, so the result must not outlive it. std::monostate means that no kind
  // is set.
  IndicatorInstance GetActualInstance() const;
};
// The indicator of an answer: the kind is chosen by "type".
struct SloResponseIndicator {
  ORVALIS_INDICATOR_MEMBERS;
  // Succeeds with no member set when "type" is missing, is not a string or is unknown, so success
  // alone does not promise an indicator.
  common::Status ReadJSON(const nlohmann::json& data);
  common::Status WriteJSON(openapi::Writer& w) const;
  IndicatorInstance GetActualInstance() const;
};
// A list of group-by fields or one field.
struct SloResponseGroupBy {
  // At most one of the two members is set after a read. A caller filling the struct by hand should
  // set just one, since writing takes the list and ignores the string.
  std::optional<std::vector<std::string>> ArrayOfString;
  std::optional<std::string> String;
  common::Status ReadJSON(const nlohmann::json& data);
  common::Status WriteJSON(openapi::Writer& w) const;
  std::variant<std::monostate, const std::vector<std::string>*, const std::string*> GetActualInstance() const;
};

// ---------------------------------------------------------------------------- requests and answers

struct TimeWindow {
  std::string Duration;
  std::string Type;
  ORVALIS_RECORD;
};
struct Objective {
  // A plain number because the key is required; the two timeslice fields are optional and may stay
  // unset.
  double Target = 0;
  std::optional<double> TimesliceTarget;
  std::optional<std::string> TimesliceWindow;
  ORVALIS_RECORD;
};
struct Settings {
  std::optional<std::string> SyncDelay;
  std::optional<std::string> Frequency;
  ORVALIS_RECORD;
};
// The fields have starting values so that a fresh object holds no indeterminate numbers.
// IsEstimated needs this too, as a bool member is otherwise left uninitialized.
struct ErrorBudget {
  double Initial = 0;
  double Consumed = 0;
  double Remaining = 0;
  bool IsEstimated = false;
  ORVALIS_RECORD;
};
struct Summary {
  SummaryStatus Status;
  double SliValue = 0;
  slo::ErrorBudget ErrorBudget;
  ORVALIS_RECORD;
};
// Members without std::optional belong to required keys, so a caller has to fill them: an
// untouched Name is an empty string, not a missing one.
struct CreateSloRequest {
  std::optional<std::string> Id;
  std::string Name;
  std::string Description;
  CreateSloRequestIndicator Indicator;
  slo::TimeWindow TimeWindow;
  slo::BudgetingMethod BudgetingMethod;
  slo::Objective Objective;
  std::optional<slo::Settings> Settings;
  // Shares its type with the answer, so an SLO that was read can hand its grouping straight to a
  // new request.
  std::optional<SloResponseGroupBy> GroupBy;
  std::optional<std::vector<std::string>> Tags;
  ORVALIS_RECORD;
};
struct CreateSloResponse {
  std::string Id;
  ORVALIS_RECORD;
};
// Unlike in CreateSloRequest, no key is required here, so an update can carry just the fields to
// change. There is no Id member; the SLO is named by the sloId argument of UpdateSloOp.
struct UpdateSloRequest {
  std::optional<std::string> Name;
  std::optional<std::string> Description;
  // The request wrapper again, so when read the indicator must fit exactly one kind.
  std::optional<CreateSloRequestIndicator> Indicator;
  std::optional<slo::TimeWindow> TimeWindow;
  std::optional<slo::BudgetingMethod> BudgetingMethod;
  std::optional<slo::Objective> Objective;
  std::optional<slo::Settings> Settings;
  std::optional<SloResponseGroupBy> GroupBy;
  std::optional<std::vector<std::string>> Tags;
  ORVALIS_RECORD;
};
struct SloResponse {
  std::string Id;
  std::string Name;
  std::string Description;
  // Chosen by "type", hence an answer with an unfamiliar kind still decodes, with an empty
  // indicator.
  SloResponseIndicator Indicator;
  slo::TimeWindow TimeWindow;
  slo::BudgetingMethod BudgetingMethod;
  slo::Objective Objective;
  slo::Settings Settings;
  double Revision = 0;
  slo::Summary Summary;
  bool Enabled = false;
  // Not optional itself: an SLO without grouping shows as a wrapper with neither member set.
  SloResponseGroupBy GroupBy;
  std::string InstanceId;
  std::optional<std::vector<std::string>> Tags;  // required
  std::string CreatedAt;
  std::string UpdatedAt;
  ORVALIS_RECORD;
};
// Has no required key. An unset Results therefore differs from an empty list, and both have to be
// handled before the first element is read.
struct FindSloResponse {
  std::optional<double> Page;
  std::optional<double> PerPage;
  std::optional<double> Total;
  std::optional<std::vector<SloResponse>> Results;
  ORVALIS_RECORD;
};
struct DeleteSloInstancesRequestListInner {
  std::string SloId;
  std::string InstanceId;
  ORVALIS_RECORD;
};
struct DeleteSloInstancesRequest {
  std::optional<std::vector<DeleteSloInstancesRequestListInner>> List;  // required
  ORVALIS_RECORD;
};
struct HistoricalSummaryRequest {
  std::optional<std::vector<std::string>> List;  // required
  ORVALIS_RECORD;
};
// One entry of a history. HistoricalSummaryOp answers with a map from a string to a list of these,
// and as no key is required, a caller has to test each value before using it.
struct HistoricalSummaryResponseInner {
  std::optional<std::string> Date;
  std::optional<SummaryStatus> Status;
  std::optional<double> SliValue;
  std::optional<slo::ErrorBudget> ErrorBudget;
  ORVALIS_RECORD;
};

}  // namespace slo
