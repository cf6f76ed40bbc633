#pragma once
// In-memory Pravine records, converted field by field to and from the generated clients' types.
// They have no JSON form of their own.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "generated/slo/models.h"
#include "libs/openapi/json.h"

namespace models {

struct AlertingRuleSchedule {
  std::string Interval;  // time units
};

struct AlertsFilterTimeframe {
  std::optional<std::vector<int32_t>> Days;  // 1 is Monday; absent means every day
  std::string Timezone;
  std::string HoursStart;  // HH:mm
  std::string HoursEnd;    // HH:mm
};

struct ActionAlertsFilter {
  std::optional<std::string> Pql;
  std::optional<AlertsFilterTimeframe> Timeframe;
};

struct ActionFrequency {
  bool Summary = false;
  std::string NotifyWhen;
  std::optional<std::string> Throttle;
};

struct AlertingRuleAction {
  std::string Group;
  std::string ID;         // connector identifier
  nlohmann::json Params;  // free object
  std::optional<ActionFrequency> Frequency;
  std::optional<ActionAlertsFilter> AlertsFilter;
};

struct AlertingRuleExecutionStatus {
  std::optional<openapi::Time> LastExecutionDate;  // with the zone the answer gave
  std::optional<std::string> Status;
};

struct AlertingRule {
  std::string RuleID;
  std::string SpaceID;
  std::string Name;
  std::string Consumer;
  std::optional<std::string> NotifyWhen;
  nlohmann::json Params;  // free object; null when absent
  std::string RuleTypeID;
  AlertingRuleSchedule Schedule;
  std::vector<AlertingRuleAction> Actions;
  std::optional<bool> Enabled;
  std::optional<std::vector<std::string>> Tags;
  std::optional<std::string> Throttle;
  std::optional<std::string> ScheduledTaskID;
  AlertingRuleExecutionStatus ExecutionStatus;
  std::optional<float> AlertDelay;
};

struct PravineActionConnector {
  std::string ConnectorID;
  std::string SpaceID;
  std::string Name;
  std::string ConnectorTypeID;
  std::string ConfigJSON;
  std::string SecretsJSON;
  bool IsDeprecated = false;
  bool IsMissingSecrets = false;
  bool IsPreconfigured = false;
};

// A service-level objective; five of its members are the generated SLO client's types.
struct Slo {
  std::string SloID;
  std::string Name;
  std::string Description;
  slo::SloResponseIndicator Indicator;
  slo::TimeWindow TimeWindow;
  slo::BudgetingMethod BudgetingMethod;
  slo::Objective Objective;
  std::optional<slo::Settings> Settings;
  std::string SpaceID;
  std::optional<std::vector<std::string>> GroupBy;  // absent differs from empty
  std::vector<std::string> Tags;
};

}  // namespace models
