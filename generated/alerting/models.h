/*
 * Holds request and answer bodies as plain structs whose JSON mapping lives outside them: each
 * struct declares a static Describe(), and models.cpp defines it with one entry per member. Nested
 * records come before the ones that hold them, since std::optional needs a complete type. The
 * records have no constructors, so a member's type carries its unset state: std::optional or
 * Nullable where that must be visible, otherwise a plain value that starts as 0, false or empty.
 * Adding a field takes two edits, the member here and its entry in models.cpp.
 */
#pragma once
// Records of Pravine's alerting API: rules, rule searches, health, rule types and the legacy alert
// API. Members are public and keep the API's JSON keys exactly (snake_case for current records,
// camelCase for legacy ones); bodies are written with their keys in ascending order.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "libs/openapi/record.h"

// Leaves out the final semicolon, so each use supplies its own. A static function adds nothing to
// an object's size and keeps the struct an aggregate, so brace initialisation works in declaration
// order, and reordering members can silently change what such an initialiser sets. A record
// without a DESCRIBE entry compiles, but fails to link once its Describe() is called.
#define ORVALIS_RECORD static const ::openapi::RecordDesc& Describe()

namespace alerting {

using openapi::Nullable;
using Json = nlohmann::json;
using NullableString = openapi::Nullable<std::string>;
using NullableTime = openapi::Nullable<openapi::Time>;

// When a rule action notifies.
struct NotifyWhen : openapi::StringEnum<NotifyWhen> {
  using StringEnum::StringEnum;
  static constexpr const char* kName = "NotifyWhen";
  // The size is written by hand. A fourth text with the size left at 3 fails to build, but a size
  // larger than the list leaves null pointers at the end, so change both together.
  static constexpr std::array<const char*, 3> kValues = {"onActionGroupChange", "onActiveAlert", "onThrottleInterval"};
};

// ---------------------------------------------------------------------------- error models

struct Model400Response {
  std::string Error;
  std::string Message;
  // Without the initialiser, a default-initialised record would hold an indeterminate number here.
  int32_t StatusCode = 0;
  ORVALIS_RECORD;
};
struct Model401Response {
  std::optional<std::string> Error;
  std::optional<std::string> Message;
  // Check this before use, as dereferencing an empty optional is undefined behaviour; value_or(0)
  // gives the same fallback as Model400Response.
  std::optional<int32_t> StatusCode;
  ORVALIS_RECORD;
};
struct Model404Response {
  std::optional<std::string> Error;
  std::optional<std::string> Message;
  std::optional<int32_t> StatusCode;
  ORVALIS_RECORD;
};

// ---------------------------------------------------------------------------- rules

struct Schedule {
  std::optional<std::string> Interval;
  ORVALIS_RECORD;
};
struct AlertDelay {
  // A float holds whole numbers exactly only up to 16,777,216; 16,777,217 would be stored as
  // 16,777,216.
  float Active = 0;
  ORVALIS_RECORD;
};
struct ActionsInnerFrequency {
  // The qualified type is needed because the member has the same name, and inside the struct
  // NotifyWhen then means the member. Schedule and AlertDelay are qualified in later records for
  // the same reason.
  alerting::NotifyWhen NotifyWhen;
  bool Summary = false;
  NullableString Throttle;
  ORVALIS_RECORD;
};
struct FilterMeta {
  NullableString Alias;
  std::optional<std::string> ControlledBy;
  std::optional<bool> Disabled;
  std::optional<std::string> Field;
  std::optional<std::string> Group;
  std::optional<std::string> Index;
  std::optional<bool> IsMultiIndex;
  std::optional<std::string> Key;
  std::optional<bool> Negate;
  // Kept as raw JSON, so an object, list, number or text fits without a record of its own.
  std::optional<Json> Params;
  std::optional<std::string> Type;
  std::optional<std::string> Value;
  ORVALIS_RECORD;
};
struct Filter {
  std::optional<FilterMeta> Meta;
  std::optional<Json> Query;
  std::optional<Json> State;  // "$state"
  ORVALIS_RECORD;
};
struct ActionsInnerAlertsFilterQuery {
  std::optional<std::string> Pql;
  std::optional<std::vector<Filter>> Filters;
  ORVALIS_RECORD;
};
struct ActionsInnerAlertsFilterTimeframeHours {
  // End is declared before Start, so a positional initialiser reads backwards: {"17:00", "08:00"}
  // sets End to 17:00 and Start to 08:00. Assign the members by name.
  std::optional<std::string> End;
  std::optional<std::string> Start;
  ORVALIS_RECORD;
};
struct ActionsInnerAlertsFilterTimeframe {
  std::optional<std::vector<int32_t>> Days;
  std::optional<ActionsInnerAlertsFilterTimeframeHours> Hours;
  std::optional<std::string> Timezone;
  ORVALIS_RECORD;
};
struct ActionsInnerAlertsFilter {
  std::optional<ActionsInnerAlertsFilterQuery> Query;
  std::optional<ActionsInnerAlertsFilterTimeframe> Timeframe;
  ORVALIS_RECORD;
};
// Used both ways: in the bodies that create and update a rule and in the rule that comes back. A
// change to a member or its entry therefore affects sending and reading alike.
struct ActionsInner {
  std::optional<ActionsInnerAlertsFilter> AlertsFilter;
  std::optional<std::string> ConnectorTypeId;
  std::optional<ActionsInnerFrequency> Frequency;
  std::string Group;
  std::string Id;
  std::optional<Json> Params;  // required; null when never given
  std::optional<std::string> Uuid;
  ORVALIS_RECORD;
};
struct CreateRuleRequest {
  // Unset and empty differ: nullopt means no list was given, while an empty vector is a list with
  // no actions.
  std::optional<std::vector<ActionsInner>> Actions;
  std::string Consumer;
  // A condition such as if (r.Enabled) tests whether a value is present, not whether it is true:
  // an optional holding false passes. Use value_or or compare with true.
  std::optional<bool> Enabled;
  std::string Name;
  std::optional<alerting::NotifyWhen> NotifyWhen;
  // A default-constructed Json is null, not an empty object; assign Json::object() to give {}.
  std::optional<Json> Params;  // required
  std::string RuleTypeId;
  // Held by value, so a schedule is present even if the caller never touches it; only its Interval
  // can then be unset.
  alerting::Schedule Schedule;
  std::optional<std::vector<std::string>> Tags;
  NullableString Throttle;
  std::optional<alerting::AlertDelay> AlertDelay;
  ORVALIS_RECORD;
};
// Unlike CreateRuleRequest, this has no Consumer, Enabled or RuleTypeId, so an update body cannot
// carry them.
struct UpdateRuleRequest {
  std::optional<std::vector<ActionsInner>> Actions;
  std::optional<alerting::AlertDelay> AlertDelay;
  std::string Name;
  std::optional<alerting::NotifyWhen> NotifyWhen;
  std::optional<Json> Params;  // required
  alerting::Schedule Schedule;
  std::optional<std::vector<std::string>> Tags;
  NullableString Throttle;
  ORVALIS_RECORD;
};
struct RuleResponsePropertiesExecutionStatus {
  std::optional<int32_t> LastDuration;
  std::optional<openapi::Time> LastExecutionDate;
  std::optional<std::string> Status;
  ORVALIS_RECORD;
};
struct RuleResponsePropertiesLastRunAlertsCount {
  std::optional<int32_t> Active;
  std::optional<int32_t> Ignored;
  std::optional<int32_t> New;
  std::optional<int32_t> Recovered;
  ORVALIS_RECORD;
};
struct RuleResponsePropertiesLastRun {
  // Absence can occur at three levels: LastRun, AlertsCount and each single count are separately
  // optional. Reading Active means checking all three.
  std::optional<RuleResponsePropertiesLastRunAlertsCount> AlertsCount;
  std::optional<std::string> Outcome;
  std::optional<std::vector<std::string>> OutcomeMsg;
  std::optional<int32_t> OutcomeOrder;
  NullableString Warning;
  ORVALIS_RECORD;
};
struct RuleResponseProperties {
  // The optional wrapper and the required mark are independent: the key is required, yet the
  // member can still tell a list that was never filled from an empty one.
  std::optional<std::vector<ActionsInner>> Actions;  // required
  std::optional<alerting::AlertDelay> AlertDelay;
  std::optional<bool> ApiKeyCreatedByUser;
  NullableString ApiKeyOwner;  // required nullable
  std::string Consumer;
  openapi::Time CreatedAt;
  NullableString CreatedBy;  // required nullable
  // A default-constructed rule reads as disabled, so false means something only after an answer
  // has been read into the record.
  bool Enabled = false;
  RuleResponsePropertiesExecutionStatus ExecutionStatus;
  std::string Id;
  std::optional<RuleResponsePropertiesLastRun> LastRun;
  std::optional<std::vector<std::string>> MutedAlertIds;  // required
  bool MuteAll = false;
  std::string Name;
  NullableTime NextRun;
  // Requests hold this field as an optional enum, so carrying a rule's value over into an
  // UpdateRuleRequest needs a conversion rather than a plain copy.
  NullableString NotifyWhen;  // plain text in answers
  std::optional<Json> Params;  // required
  std::optional<int32_t> Revision;
  std::string RuleTypeId;
  std::optional<bool> Running;
  alerting::Schedule Schedule;
  std::optional<std::string> ScheduledTaskId;
  std::optional<std::vector<std::string>> Tags;  // required
  NullableString Throttle;   // required nullable
  std::string UpdatedAt;     // the server's text, not parsed
  NullableString UpdatedBy;  // required nullable
  ORVALIS_RECORD;
};

// ---------------------------------------------------------------------------- search and health

struct FindRules200Response {
  std::optional<std::vector<RuleResponseProperties>> Data;
  std::optional<int32_t> Page;
  std::optional<int32_t> PerPage;
  std::optional<int32_t> Total;
  ORVALIS_RECORD;
};
struct FindRulesHasReferenceParameter {
  NullableString Id;
  NullableString Type;
  ORVALIS_RECORD;
};
// The three entries of the health report share one shape, as distinct records.
#define ORVALIS_HEALTH_ENTRY            \
  std::optional<std::string> Status;    \
  std::optional<openapi::Time> Timestamp; \
  ORVALIS_RECORD
// The fields come from ORVALIS_HEALTH_ENTRY and the matching entries from HEALTH in models.cpp.
// The two macros must change together, and a change reaches the three legacy health records as
// well.
struct GetAlertingHealth200ResponseAlertingFrameworkHealthDecryptionHealth {
  ORVALIS_HEALTH_ENTRY;
};
struct GetAlertingHealth200ResponseAlertingFrameworkHealthExecutionHealth {
  ORVALIS_HEALTH_ENTRY;
};
struct GetAlertingHealth200ResponseAlertingFrameworkHealthReadHealth {
  ORVALIS_HEALTH_ENTRY;
};
struct GetAlertingHealth200ResponseAlertingFrameworkHealth {
  std::optional<GetAlertingHealth200ResponseAlertingFrameworkHealthDecryptionHealth> DecryptionHealth;
  std::optional<GetAlertingHealth200ResponseAlertingFrameworkHealthExecutionHealth> ExecutionHealth;
  std::optional<GetAlertingHealth200ResponseAlertingFrameworkHealthReadHealth> ReadHealth;
  ORVALIS_RECORD;
};
struct GetAlertingHealth200Response {
  std::optional<GetAlertingHealth200ResponseAlertingFrameworkHealth> AlertingFrameworkHealth;
  std::optional<bool> HasPermanentEncryptionKey;
  std::optional<bool> IsSufficientlySecure;
  ORVALIS_RECORD;
};

// ---------------------------------------------------------------------------- rule types

#define ORVALIS_ID_NAME_NULLABLE \
  NullableString Id;             \
  NullableString Name;           \
  ORVALIS_RECORD
struct GetRuleTypes200ResponseInnerActionGroupsInner {
  // ORVALIS_ID_NAME_NULLABLE serves three records, but models.cpp writes out the entries of each,
  // so a new member in the macro needs three new entries there.
  ORVALIS_ID_NAME_NULLABLE;
};
struct GetRuleTypes200ResponseInnerRecoveryActionGroup {
  ORVALIS_ID_NAME_NULLABLE;
};
struct GetRuleTypes200ResponseInnerActionVariablesContextInner {
  NullableString Name;
  NullableString Description;
  std::optional<bool> UseWithTripleBracesInTemplates;
  ORVALIS_RECORD;
};
struct GetRuleTypes200ResponseInnerActionVariablesParamsInner {
  // Description comes first here, while the context record above starts with Name; a positional
  // initialiser copied from one to the other would compile and swap the two texts.
  NullableString Description;
  NullableString Name;
  ORVALIS_RECORD;
};
struct GetRuleTypes200ResponseInnerActionVariablesStateInner {
  std::optional<std::string> Description;
  std::optional<std::string> Name;
  ORVALIS_RECORD;
};
struct GetRuleTypes200ResponseInnerActionVariables {
  std::optional<std::vector<GetRuleTypes200ResponseInnerActionVariablesContextInner>> Context;
  std::optional<std::vector<GetRuleTypes200ResponseInnerActionVariablesParamsInner>> Params;
  std::optional<std::vector<GetRuleTypes200ResponseInnerActionVariablesStateInner>> State;
  ORVALIS_RECORD;
};
struct FieldmapPropertiesPropertiesValue {
  std::optional<std::string> Type;
  ORVALIS_RECORD;
};
struct FieldmapProperties {
  std::optional<bool> Array;
  // A bool here, while Dynamic in GetRuleTypes200ResponseInnerAlerts is text, although both use
  // the key "dynamic".
  std::optional<bool> Dynamic;
  std::optional<std::string> Format;
  std::optional<int32_t> IgnoreAbove;
  std::optional<bool> Index;
  std::optional<std::string> Path;
  // Nesting ends one level down, since the value record holds only Type. For fieldMap {"a":
  // {"properties": {"b": {"type": "keyword"}}}}, FieldMap->at("a").Properties->at("b").Type holds
  // "keyword".
  std::optional<std::map<std::string, FieldmapPropertiesPropertiesValue>> Properties;
  std::optional<bool> Required;
  std::optional<int32_t> ScalingFactor;
  std::optional<std::string> Type;
  ORVALIS_RECORD;
};
struct GetRuleTypes200ResponseInnerAlertsMappings {
  // The field names are data, so they become map keys rather than members. Use find or at to look
  // one up, as operator[] would insert an empty entry for an unknown name.
  std::optional<std::map<std::string, FieldmapProperties>> FieldMap;
  ORVALIS_RECORD;
};
struct GetRuleTypes200ResponseInnerAlerts {
  std::optional<std::string> Context;
  std::optional<std::string> Dynamic;
  std::optional<bool> IsSpaceAware;
  std::optional<GetRuleTypes200ResponseInnerAlertsMappings> Mappings;
  std::optional<std::string> SecondaryAlias;
  std::optional<bool> ShouldWrite;
  std::optional<bool> UseQms;
  std::optional<bool> UseLegacyAlerts;
  ORVALIS_RECORD;
};
struct GetRuleTypes200ResponseInnerAuthorizedConsumersAlerts {
  std::optional<bool> All;
  std::optional<bool> Read;
  ORVALIS_RECORD;
};
struct GetRuleTypes200ResponseInnerAuthorizedConsumers {
  using C = GetRuleTypes200ResponseInnerAuthorizedConsumersAlerts;
  // These are eleven separate optionals of one type. A missing consumer is nullopt, which differs
  // from one that is present with All and Read false. A consumer outside this list has no member
  // to land in.
  std::optional<C> Alerts, Apm, Discover, Infrastructure, Logs, Ml, Monitoring, Siem, Slo, StackAlerts, Uptime;
  ORVALIS_RECORD;
};
struct GetRuleTypes200ResponseInner {
  std::optional<std::vector<GetRuleTypes200ResponseInnerActionGroupsInner>> ActionGroups;
  std::optional<GetRuleTypes200ResponseInnerActionVariables> ActionVariables;
  std::optional<GetRuleTypes200ResponseInnerAlerts> Alerts;
  std::optional<GetRuleTypes200ResponseInnerAuthorizedConsumers> AuthorizedConsumers;
  std::optional<std::string> Category;
  std::optional<std::string> DefaultActionGroupId;
  std::optional<bool> DoesSetRecoveryContext;
  std::optional<bool> HasAlertsMappings;
  std::optional<bool> HasFieldsForAAD;
  std::optional<std::string> Id;
  std::optional<bool> IsExportable;
  std::optional<std::string> Name;
  std::optional<std::string> Producer;
  std::optional<GetRuleTypes200ResponseInnerRecoveryActionGroup> RecoveryActionGroup;
  std::optional<std::string> RuleTaskTimeout;
  ORVALIS_RECORD;
};

// ---------------------------------------------------------------------------- legacy alerts

struct LegacyUpdateAlertRequestPropertiesSchedule {
  std::optional<std::string> Interval;
  ORVALIS_RECORD;
};
struct LegacyUpdateAlertRequestPropertiesActionsInner {
  std::string ActionTypeId;
  std::string Group;
  std::string Id;
  std::optional<Json> Params;  // required
  ORVALIS_RECORD;
};
struct LegacyCreateAlertRequestProperties {
  std::optional<std::vector<LegacyUpdateAlertRequestPropertiesActionsInner>> Actions;
  std::string AlertTypeId;
  std::string Consumer;
  std::optional<bool> Enabled;
  std::string Name;
  // Plain text instead of the NotifyWhen enum, so the type does not limit the value. It is
  // required and starts empty, so the caller has to set it.
  std::string NotifyWhen;
  std::optional<Json> Params;  // required
  LegacyUpdateAlertRequestPropertiesSchedule Schedule;
  std::optional<std::vector<std::string>> Tags;
  std::optional<std::string> Throttle;
  ORVALIS_RECORD;
};
struct LegacyUpdateAlertRequestProperties {
  std::optional<std::vector<LegacyUpdateAlertRequestPropertiesActionsInner>> Actions;
  std::string Name;
  std::string NotifyWhen;
  std::optional<Json> Params;  // required
  LegacyUpdateAlertRequestPropertiesSchedule Schedule;
  // Single tags may be unset here, unlike the plain strings in the create record, so a tag list
  // cannot be assigned directly from one record to the other.
  std::optional<std::vector<std::optional<std::string>>> Tags;
  std::optional<std::string> Throttle;
  ORVALIS_RECORD;
};
struct AlertResponsePropertiesExecutionStatus {
  std::optional<openapi::Time> LastExecutionDate;
  std::optional<std::string> Status;
  ORVALIS_RECORD;
};
// Has the same single field as LegacyUpdateAlertRequestPropertiesSchedule but is a distinct type.
// To send a received schedule back, copy Interval across.
struct AlertResponsePropertiesSchedule {
  std::optional<std::string> Interval;
  ORVALIS_RECORD;
};
struct AlertResponseProperties {
  // Each action stays raw JSON, so its fields are looked up by key, and reusing one in a legacy
  // update means filling the typed action record by hand.
  std::optional<std::vector<Json>> Actions;
  std::optional<std::string> AlertTypeId;
  NullableString ApiKeyOwner;
  std::optional<openapi::Time> CreatedAt;
  std::optional<std::string> CreatedBy;
  std::optional<bool> Enabled;
  std::optional<AlertResponsePropertiesExecutionStatus> ExecutionStatus;
  std::optional<std::string> Id;
  std::optional<bool> MuteAll;
  std::optional<std::vector<std::string>> MutedInstanceIds;
  std::optional<std::string> Name;
  std::optional<std::string> NotifyWhen;
  std::optional<Json> Params;
  std::optional<AlertResponsePropertiesSchedule> Schedule;
  std::optional<std::string> ScheduledTaskId;
  std::optional<std::vector<std::string>> Tags;
  NullableString Throttle;
  // Text, while CreatedAt is an openapi::Time, so comparing the two needs a conversion first.
  std::optional<std::string> UpdatedAt;
  NullableString UpdatedBy;
  ORVALIS_RECORD;
};
struct LegacyFindAlerts200Response {
  std::optional<std::vector<AlertResponseProperties>> Data;
  std::optional<int32_t> Page;
  std::optional<int32_t> PerPage;
  std::optional<int32_t> Total;
  ORVALIS_RECORD;
};
// Its members are std::optional, whereas FindRulesHasReferenceParameter uses Nullable for the same
// two keys, so this version has no separate null state.
struct LegacyFindAlertsHasReferenceParameter {
  std::optional<std::string> Id;
  std::optional<std::string> Type;
  ORVALIS_RECORD;
};
struct LegacyGetAlertTypes200ResponseInnerActionGroupsInner {
  std::optional<std::string> Id;
  std::optional<std::string> Name;
  ORVALIS_RECORD;
};
struct LegacyGetAlertTypes200ResponseInnerRecoveryActionGroup {
  ORVALIS_ID_NAME_NULLABLE;
};
struct LegacyGetAlertTypes200ResponseInnerActionVariables {
  // Borrows the state record of the current rule types, which works because its keys, description
  // and name, are spelled the same in both styles. Renaming a key there would change this record
  // too.
  std::optional<std::vector<GetRuleTypes200ResponseInnerActionVariablesStateInner>> Context;
  std::optional<Json> Params;  // any JSON value
  std::optional<Json> State;   // any JSON value
  ORVALIS_RECORD;
};
struct LegacyGetAlertTypes200ResponseInner {
  std::optional<std::vector<LegacyGetAlertTypes200ResponseInnerActionGroupsInner>> ActionGroups;
  std::optional<LegacyGetAlertTypes200ResponseInnerActionVariables> ActionVariables;
  // Raw JSON, unlike the current record with its fixed consumers, so a consumer of any name is
  // kept here.
  std::optional<Json> AuthorizedConsumers;
  std::optional<std::string> DefaultActionGroupId;
  std::optional<std::string> Id;
  std::optional<bool> IsExportable;
  std::optional<std::string> Name;
  std::optional<std::string> Producer;
  std::optional<LegacyGetAlertTypes200ResponseInnerRecoveryActionGroup> RecoveryActionGroup;
  ORVALIS_RECORD;
};
struct LegacyGetAlertingHealth200ResponseAlertingFrameworkHealthDecryptionHealth {
  ORVALIS_HEALTH_ENTRY;
};
struct LegacyGetAlertingHealth200ResponseAlertingFrameworkHealthExecutionHealth {
  ORVALIS_HEALTH_ENTRY;
};
struct LegacyGetAlertingHealth200ResponseAlertingFrameworkHealthReadHealth {
  ORVALIS_HEALTH_ENTRY;
};
struct LegacyGetAlertingHealth200ResponseAlertingFrameworkHealth {
  std::optional<LegacyGetAlertingHealth200ResponseAlertingFrameworkHealthDecryptionHealth> DecryptionHealth;
  std::optional<LegacyGetAlertingHealth200ResponseAlertingFrameworkHealthExecutionHealth> ExecutionHealth;
  std::optional<LegacyGetAlertingHealth200ResponseAlertingFrameworkHealthReadHealth> ReadHealth;
  ORVALIS_RECORD;
};
// Mirrors GetAlertingHealth200Response member by member, but with camelCase keys, such as
// "isSufficientlySecure" for "is_sufficiently_secure". The types are not interchangeable, and the
// wrong one would look for the wrong keys.
struct LegacyGetAlertingHealth200Response {
  std::optional<LegacyGetAlertingHealth200ResponseAlertingFrameworkHealth> AlertingFrameworkHealth;
  std::optional<bool> HasPermanentEncryptionKey;
  std::optional<bool> IsSufficientlySecure;
  ORVALIS_RECORD;
};

}  // namespace alerting
