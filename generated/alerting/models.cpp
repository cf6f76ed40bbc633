/*
 * Ties each record of models.h to its JSON form: one DESCRIBE entry per struct defines that
 * struct's static Describe(), which returns a table of member pointers, JSON keys and presence
 * marks. The table is a function-local static, so it is built on the first call, once even when
 * threads race, and later calls return the same object. The entries in the second argument are
 * chained member calls and so stand side by side without commas; a comma between two would start a
 * third macro argument and break the build. A member added in models.h without an entry here still
 * compiles, but has no JSON key.
 */
#include "generated/alerting/models.h"

// The record tables: member, JSON key and presence, in declared order.
#define DESCRIBE(R, members)                                                              \
  const ::openapi::RecordDesc& R::Describe() {                                            \
    using Self = R;                                                                       \
    static const auto d = ::openapi::Record<R>(#R, ::openapi::KeyOrder::Sorted) members.Build(); \
    return d;                                                                             \
  }
// Marks a key as required. It is used for plain members such as Name or Schedule, but also for
// some std::optional ones: Params in several records, and Actions, MutedAlertIds and Tags in
// RuleResponseProperties. A member's C++ type therefore does not show whether its key is required;
// the entry here decides that, and the two must be read together. &Self::m relies on the alias
// Self that DESCRIBE declares inside the function, so the macro works only within a DESCRIBE
// entry. It also lets the compiler check the member name, while a misspelt key string goes
// unnoticed.
#define REQ(m, k) .Req(&Self::m, k)
// Marks a key that may be left out. In each use here the member is a std::optional, so nullopt
// stays distinct from false, 0, empty text or an empty list. The key is spelled out because the
// member name does not determine it: State has "$state", HasFieldsForAAD has
// "has_fields_for_a_a_d", and some current records carry camelCase keys such as "fieldMap". The
// order of entries does not set the written order, since DESCRIBE asks for sorted keys: Filter
// lists meta, query, $state and is written as $state, meta, query, because '$' sorts before the
// letters.
#define OPT(m, k) .Opt(&Self::m, k)
// Marks a key that may be left out and may also be null. Its members are Nullable<std::string> or,
// for NextRun, Nullable<Time>, so changing an entry between OPT and NUL also means changing the
// member's type in models.h. Fields that look alike are not always marked alike: throttle is NUL
// in CreateRuleRequest, RNUL in RuleResponseProperties and OPT in
// LegacyCreateAlertRequestProperties, and the id and name of an action group are NUL for rule
// types but OPT for legacy alert types. Check the record itself before copying an entry from a
// similar one.
#define NUL(m, k) .Nul(&Self::m, k)
// Marks a key that must be there but may hold null, which keeps absent and null apart:
// "updated_by": null is an accepted answer for a rule, whereas NUL would also let the key be
// missing and REQ makes no allowance for null. In RuleResponseProperties it goes with Nullable
// members: ApiKeyOwner, CreatedBy, Throttle and UpdatedBy. The one other use is NotifyWhen in
// ActionsInnerFrequency, whose member is a plain enum rather than a Nullable, so there a null
// leaves no trace of its own in the record.
#define RNUL(m, k) .ReqNul(&Self::m, k)

namespace alerting {

// Expands to Model400Response::Describe(), whose static is
// Record<Model400Response>("Model400Response", KeyOrder::Sorted).Req(&Self::Error,
// "error").Req(&Self::Message, "message").Req(&Self::StatusCode, "statusCode").Build(). The name
// passed in is #R, the text of the first argument, so renaming the struct changes that string too.
// All three keys are required here, while the 401 and 404 records mark the same keys optional and
// have std::optional members to match. Entries may also come from another macro: HEALTH, further
// down, turns into two OPT entries before DESCRIBE substitutes them, and serves six records.
DESCRIBE(Model400Response, REQ(Error, "error") REQ(Message, "message") REQ(StatusCode, "statusCode"))
DESCRIBE(Model401Response, OPT(Error, "error") OPT(Message, "message") OPT(StatusCode, "statusCode"))
DESCRIBE(Model404Response, OPT(Error, "error") OPT(Message, "message") OPT(StatusCode, "statusCode"))

DESCRIBE(Schedule, OPT(Interval, "interval"))
DESCRIBE(AlertDelay, REQ(Active, "active"))
// A notify-when answered as null reads as not set (the empty text) rather than failing the rule.
DESCRIBE(ActionsInnerFrequency, RNUL(NotifyWhen, "notify_when") REQ(Summary, "summary") NUL(Throttle, "throttle"))
DESCRIBE(FilterMeta, NUL(Alias, "alias") OPT(ControlledBy, "controlledBy") OPT(Disabled, "disabled")
                         OPT(Field, "field") OPT(Group, "group") OPT(Index, "index") OPT(IsMultiIndex, "isMultiIndex")
                             OPT(Key, "key") OPT(Negate, "negate") OPT(Params, "params") OPT(Type, "type")
                                 OPT(Value, "value"))
DESCRIBE(Filter, OPT(Meta, "meta") OPT(Query, "query") OPT(State, "$state"))
DESCRIBE(ActionsInnerAlertsFilterQuery, OPT(Pql, "pql") OPT(Filters, "filters"))
DESCRIBE(ActionsInnerAlertsFilterTimeframeHours, OPT(End, "end") OPT(Start, "start"))
DESCRIBE(ActionsInnerAlertsFilterTimeframe, OPT(Days, "days") OPT(Hours, "hours") OPT(Timezone, "timezone"))
DESCRIBE(ActionsInnerAlertsFilter, OPT(Query, "query") OPT(Timeframe, "timeframe"))
DESCRIBE(ActionsInner, OPT(AlertsFilter, "alerts_filter") OPT(ConnectorTypeId, "connector_type_id")
                           OPT(Frequency, "frequency") REQ(Group, "group") REQ(Id, "id") REQ(Params, "params")
                               OPT(Uuid, "uuid"))
DESCRIBE(CreateRuleRequest, OPT(Actions, "actions") REQ(Consumer, "consumer") OPT(Enabled, "enabled")
                                REQ(Name, "name") OPT(NotifyWhen, "notify_when") REQ(Params, "params")
                                    REQ(RuleTypeId, "rule_type_id") REQ(Schedule, "schedule") OPT(Tags, "tags")
                                        NUL(Throttle, "throttle") OPT(AlertDelay, "alert_delay"))
DESCRIBE(UpdateRuleRequest, OPT(Actions, "actions") OPT(AlertDelay, "alert_delay") REQ(Name, "name")
                                OPT(NotifyWhen, "notify_when") REQ(Params, "params") REQ(Schedule, "schedule")
                                    OPT(Tags, "tags") NUL(Throttle, "throttle"))
DESCRIBE(RuleResponsePropertiesExecutionStatus, OPT(LastDuration, "last_duration")
                                                    OPT(LastExecutionDate, "last_execution_date") OPT(Status, "status"))
DESCRIBE(RuleResponsePropertiesLastRunAlertsCount,
         OPT(Active, "active") OPT(Ignored, "ignored") OPT(New, "new") OPT(Recovered, "recovered"))
DESCRIBE(RuleResponsePropertiesLastRun, OPT(AlertsCount, "alerts_count") OPT(Outcome, "outcome")
                                            OPT(OutcomeMsg, "outcome_msg") OPT(OutcomeOrder, "outcome_order")
                                                NUL(Warning, "warning"))
DESCRIBE(RuleResponseProperties,
         REQ(Actions, "actions") OPT(AlertDelay, "alert_delay") OPT(ApiKeyCreatedByUser, "api_key_created_by_user")
             RNUL(ApiKeyOwner, "api_key_owner") REQ(Consumer, "consumer") REQ(CreatedAt, "created_at")
                 RNUL(CreatedBy, "created_by") REQ(Enabled, "enabled") REQ(ExecutionStatus, "execution_status")
                     REQ(Id, "id") OPT(LastRun, "last_run") REQ(MutedAlertIds, "muted_alert_ids")
                         REQ(MuteAll, "mute_all") REQ(Name, "name") NUL(NextRun, "next_run")
                             NUL(NotifyWhen, "notify_when") REQ(Params, "params") OPT(Revision, "revision")
                                 REQ(RuleTypeId, "rule_type_id") OPT(Running, "running") REQ(Schedule, "schedule")
                                     OPT(ScheduledTaskId, "scheduled_task_id") REQ(Tags, "tags")
                                         RNUL(Throttle, "throttle") REQ(UpdatedAt, "updated_at")
                                             RNUL(UpdatedBy, "updated_by"))

DESCRIBE(FindRules200Response, OPT(Data, "data") OPT(Page, "page") OPT(PerPage, "per_page") OPT(Total, "total"))
DESCRIBE(FindRulesHasReferenceParameter, NUL(Id, "id") NUL(Type, "type"))
#define HEALTH OPT(Status, "status") OPT(Timestamp, "timestamp")
DESCRIBE(GetAlertingHealth200ResponseAlertingFrameworkHealthDecryptionHealth, HEALTH)
DESCRIBE(GetAlertingHealth200ResponseAlertingFrameworkHealthExecutionHealth, HEALTH)
DESCRIBE(GetAlertingHealth200ResponseAlertingFrameworkHealthReadHealth, HEALTH)
DESCRIBE(GetAlertingHealth200ResponseAlertingFrameworkHealth, OPT(DecryptionHealth, "decryption_health")
                                                                  OPT(ExecutionHealth, "execution_health")
                                                                      OPT(ReadHealth, "read_health"))
DESCRIBE(GetAlertingHealth200Response, OPT(AlertingFrameworkHealth, "alerting_framework_health")
                                           OPT(HasPermanentEncryptionKey, "has_permanent_encryption_key")
                                               OPT(IsSufficientlySecure, "is_sufficiently_secure"))

DESCRIBE(GetRuleTypes200ResponseInnerActionGroupsInner, NUL(Id, "id") NUL(Name, "name"))
DESCRIBE(GetRuleTypes200ResponseInnerRecoveryActionGroup, NUL(Id, "id") NUL(Name, "name"))
DESCRIBE(GetRuleTypes200ResponseInnerActionVariablesContextInner,
         NUL(Name, "name") NUL(Description, "description")
             OPT(UseWithTripleBracesInTemplates, "useWithTripleBracesInTemplates"))
DESCRIBE(GetRuleTypes200ResponseInnerActionVariablesParamsInner, NUL(Description, "description") NUL(Name, "name"))
DESCRIBE(GetRuleTypes200ResponseInnerActionVariablesStateInner, OPT(Description, "description") OPT(Name, "name"))
DESCRIBE(GetRuleTypes200ResponseInnerActionVariables, OPT(Context, "context") OPT(Params, "params") OPT(State, "state"))
DESCRIBE(FieldmapPropertiesPropertiesValue, OPT(Type, "type"))
DESCRIBE(FieldmapProperties, OPT(Array, "array") OPT(Dynamic, "dynamic") OPT(Format, "format")
                                 OPT(IgnoreAbove, "ignore_above") OPT(Index, "index") OPT(Path, "path")
                                     OPT(Properties, "properties") OPT(Required, "required")
                                         OPT(ScalingFactor, "scaling_factor") OPT(Type, "type"))
DESCRIBE(GetRuleTypes200ResponseInnerAlertsMappings, OPT(FieldMap, "fieldMap"))
DESCRIBE(GetRuleTypes200ResponseInnerAlerts, OPT(Context, "context") OPT(Dynamic, "dynamic")
                                                 OPT(IsSpaceAware, "isSpaceAware") OPT(Mappings, "mappings")
                                                     OPT(SecondaryAlias, "secondaryAlias") OPT(ShouldWrite, "shouldWrite")
                                                         OPT(UseQms, "useQms") OPT(UseLegacyAlerts, "useLegacyAlerts"))
DESCRIBE(GetRuleTypes200ResponseInnerAuthorizedConsumersAlerts, OPT(All, "all") OPT(Read, "read"))
DESCRIBE(GetRuleTypes200ResponseInnerAuthorizedConsumers,
         OPT(Alerts, "alerts") OPT(Apm, "apm") OPT(Discover, "discover") OPT(Infrastructure, "infrastructure")
             OPT(Logs, "logs") OPT(Ml, "ml") OPT(Monitoring, "monitoring") OPT(Siem, "siem") OPT(Slo, "slo")
                 OPT(StackAlerts, "stackAlerts") OPT(Uptime, "uptime"))
DESCRIBE(GetRuleTypes200ResponseInner,
         OPT(ActionGroups, "action_groups") OPT(ActionVariables, "action_variables") OPT(Alerts, "alerts")
             OPT(AuthorizedConsumers, "authorized_consumers") OPT(Category, "category")
                 OPT(DefaultActionGroupId, "default_action_group_id")
                     OPT(DoesSetRecoveryContext, "does_set_recovery_context")
                         OPT(HasAlertsMappings, "has_alerts_mappings") OPT(HasFieldsForAAD, "has_fields_for_a_a_d")
                             OPT(Id, "id") OPT(IsExportable, "is_exportable") OPT(Name, "name")
                                 OPT(Producer, "producer") OPT(RecoveryActionGroup, "recovery_action_group")
                                     OPT(RuleTaskTimeout, "rule_task_timeout"))

DESCRIBE(LegacyUpdateAlertRequestPropertiesSchedule, OPT(Interval, "interval"))
DESCRIBE(LegacyUpdateAlertRequestPropertiesActionsInner,
         REQ(ActionTypeId, "actionTypeId") REQ(Group, "group") REQ(Id, "id") REQ(Params, "params"))
DESCRIBE(LegacyCreateAlertRequestProperties,
         OPT(Actions, "actions") REQ(AlertTypeId, "alertTypeId") REQ(Consumer, "consumer") OPT(Enabled, "enabled")
             REQ(Name, "name") REQ(NotifyWhen, "notifyWhen") REQ(Params, "params") REQ(Schedule, "schedule")
                 OPT(Tags, "tags") OPT(Throttle, "throttle"))
DESCRIBE(LegacyUpdateAlertRequestProperties,
         OPT(Actions, "actions") REQ(Name, "name") REQ(NotifyWhen, "notifyWhen") REQ(Params, "params")
             REQ(Schedule, "schedule") OPT(Tags, "tags") OPT(Throttle, "throttle"))
DESCRIBE(AlertResponsePropertiesExecutionStatus, OPT(LastExecutionDate, "lastExecutionDate") OPT(Status, "status"))
DESCRIBE(AlertResponsePropertiesSchedule, OPT(Interval, "interval"))
DESCRIBE(AlertResponseProperties,
         OPT(Actions, "actions") OPT(AlertTypeId, "alertTypeId") NUL(ApiKeyOwner, "apiKeyOwner")
             OPT(CreatedAt, "createdAt") OPT(CreatedBy, "createdBy") OPT(Enabled, "enabled")
                 OPT(ExecutionStatus, "executionStatus") OPT(Id, "id") OPT(MuteAll, "muteAll")
                     OPT(MutedInstanceIds, "mutedInstanceIds") OPT(Name, "name") OPT(NotifyWhen, "notifyWhen")
                         OPT(Params, "params") OPT(Schedule, "schedule") OPT(ScheduledTaskId, "scheduledTaskId")
                             OPT(Tags, "tags") NUL(Throttle, "throttle") OPT(UpdatedAt, "updatedAt")
                                 NUL(UpdatedBy, "updatedBy"))
DESCRIBE(LegacyFindAlerts200Response, OPT(Data, "data") OPT(Page, "page") OPT(PerPage, "perPage") OPT(Total, "total"))
DESCRIBE(LegacyFindAlertsHasReferenceParameter, OPT(Id, "id") OPT(Type, "type"))
DESCRIBE(LegacyGetAlertTypes200ResponseInnerActionGroupsInner, OPT(Id, "id") OPT(Name, "name"))
DESCRIBE(LegacyGetAlertTypes200ResponseInnerRecoveryActionGroup, NUL(Id, "id") NUL(Name, "name"))
DESCRIBE(LegacyGetAlertTypes200ResponseInnerActionVariables, OPT(Context, "context") OPT(Params, "params") OPT(State, "state"))
DESCRIBE(LegacyGetAlertTypes200ResponseInner,
         OPT(ActionGroups, "actionGroups") OPT(ActionVariables, "actionVariables")
             OPT(AuthorizedConsumers, "authorizedConsumers") OPT(DefaultActionGroupId, "defaultActionGroupId")
                 OPT(Id, "id") OPT(IsExportable, "isExportable") OPT(Name, "name") OPT(Producer, "producer")
                     OPT(RecoveryActionGroup, "recoveryActionGroup"))
DESCRIBE(LegacyGetAlertingHealth200ResponseAlertingFrameworkHealthDecryptionHealth, HEALTH)
DESCRIBE(LegacyGetAlertingHealth200ResponseAlertingFrameworkHealthExecutionHealth, HEALTH)
DESCRIBE(LegacyGetAlertingHealth200ResponseAlertingFrameworkHealthReadHealth, HEALTH)
DESCRIBE(LegacyGetAlertingHealth200ResponseAlertingFrameworkHealth, OPT(DecryptionHealth, "decryptionHealth")
                                                                        OPT(ExecutionHealth, "executionHealth")
                                                                            OPT(ReadHealth, "readHealth"))
DESCRIBE(LegacyGetAlertingHealth200Response, OPT(AlertingFrameworkHealth, "alertingFrameworkHealth")
                                                 OPT(HasPermanentEncryptionKey, "hasPermanentEncryptionKey")
                                                     OPT(IsSufficientlySecure, "isSufficientlySecure"))

}  // namespace alerting
