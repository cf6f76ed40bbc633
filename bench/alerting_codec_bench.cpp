// Encode and decode of an alerting rule answer with 100 actions (each with a frequency, an alerts
// filter and free parameters) through the generated-client codec. Prints microseconds per call,
// the median of several rounds (run against a release build).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "generated/alerting/models.h"

namespace {

// Each round times `calls` back-to-back runs and keeps their mean, so the cost of reading the
// clock is spread over the whole batch. The median over rounds then drops a round disturbed by
// other load. Both counts must be at least 1: the mean divides by `calls`, and the result indexes
// a vector with one entry per round.
double MedianMicros(int rounds, int calls, const std::function<void()>& fn) {
  std::vector<double> per_call;
  for (int r = 0; r < rounds; ++r) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) fn();
    per_call.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
                       calls);
  }
  std::sort(per_call.begin(), per_call.end());
  // With 7 rounds this is index 3, the fourth smallest mean; an even count gives the upper of the
  // two middle ones.
  return per_call[per_call.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int actions = argc > 1 ? std::stoi(argv[1]) : 100;
  alerting::RuleResponseProperties rule;
  rule.Id = "rule-1";
  rule.Name = "error rate above threshold";
  rule.Consumer = "alerts";
  rule.RuleTypeId = ".fk-query";
  rule.Enabled = true;
  rule.Schedule.Interval = "1m";
  rule.Params = nlohmann::json{{"index", {"logs-*"}}, {"size", 100}, {"threshold", {0.5}}, {"timeField", "@timestamp"}};
  rule.Tags = std::vector<std::string>{"prod", "team-a"};
  rule.MutedAlertIds.emplace();
  rule.CreatedAt = *openapi::Time::Parse("2024-05-01T10:00:00.123Z");
  rule.UpdatedAt = "2024-05-01T10:00:00.123Z";
  rule.ApiKeyOwner.Set("admin");
  rule.Throttle.SetNull();
  // The list is engaged here because the loop below pushes through `->`.
  rule.Actions.emplace();
  for (int i = 0; i < actions; ++i) {
    alerting::ActionsInner a;
    a.Group = "query matched";
    a.Id = "connector-" + std::to_string(i);
    a.ConnectorTypeId = ".index";
    a.Uuid = "uuid-" + std::to_string(i);
    a.Params = nlohmann::json{{"documents", {{{"message", "rule {{rule.name}} fired <" + std::to_string(i) + ">"}}}}};
    a.Frequency = alerting::ActionsInnerFrequency{alerting::NotifyWhen("onActiveAlert"), false, {}};
    a.AlertsFilter.emplace();
    a.AlertsFilter->Query.emplace();
    a.AlertsFilter->Query->Pql = "host.name:web-" + std::to_string(i);
    a.AlertsFilter->Query->Filters.emplace();
    a.AlertsFilter->Timeframe = alerting::ActionsInnerAlertsFilterTimeframe{
        std::vector<int32_t>{1, 2, 3, 4, 5}, alerting::ActionsInnerAlertsFilterTimeframeHours{"17:00", "08:00"}, "UTC"};
    rule.Actions->push_back(std::move(a));
  }
  // Encoded once outside the timing, so the decode and parse figures work on the same bytes.
  std::string text = *openapi::Marshal(rule);
  // Every timed lambda adds to this and the final line prints it, which keeps the optimizer from
  // dropping results nobody reads.
  std::size_t sink = 0;
  double enc = MedianMicros(7, 200, [&] { sink += openapi::Marshal(rule)->size(); });
  double dec = MedianMicros(7, 200, [&] {
    // A fresh target per call keeps one decode from reusing what the last one filled in.
    alerting::RuleResponseProperties back;
    if (!openapi::Unmarshal(text, back).ok()) std::abort();
    sink += back.Actions->size();
  });
  // The share of decoding that is the JSON text parse alone.
  double parse = MedianMicros(7, 200, [&] { sink += nlohmann::json::parse(text).size(); });
  std::printf(
      "rule with %d actions (%zu bytes): encode %.1f us/call, decode %.1f us/call (of which JSON parse %.1f) (%zu)\n",
      actions, text.size(), enc, dec, parse, sink % 10);
  return 0;
}
