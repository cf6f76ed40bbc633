/*
 * Describes each operation of the alerting HTTP API as a constant and gives AlertingAPI one method
 * for each. A method pairs the shared client core and its constant with the caller's context and
 * path values, and returns them as a request record. NewAPIClient builds that core from a
 * configuration and hands it to the API object, so all requests made through one client use the
 * same settings. Path values carry the names of the placeholders in the constants' templates, and
 * the two must agree.
 */
#include "generated/alerting/client.h"

namespace alerting {
namespace {

using openapi::DecodeModel;
using openapi::ErrorModel;
using openapi::Operation;

// An error model ties a status to the decoder for its body. These two stand before the operations
// because namespace-scope objects in one file are initialized from top to bottom, and the
// operations below are built from them.
const ErrorModel k401{401, DecodeModel<Model401Response>};
const ErrorModel k404{404, DecodeModel<Model404Response>};

// key, method, path, requires "pvn-xsrf", required body, error models by status.
const Operation kCreateRule{"AlertingAPIService.CreateRule", "POST", "/s/{spaceId}/api/alerting/rule", true,
                            "createRuleRequest", {k401, k404}};
// Uses the same body name as kCreateRule, but the caller chooses the id through the path.
const Operation kCreateRuleId{"AlertingAPIService.CreateRuleId", "POST", "/s/{spaceId}/api/alerting/rule/{ruleId}", true,
                              "createRuleRequest", {k401, k404}};
// nullptr in the body position means that the operation has no required body. The xsrf flag is
// independent of that: in this table it is true for every POST, PUT and DELETE and false for every
// GET.
const Operation kDeleteRule{"AlertingAPIService.DeleteRule", "DELETE", "/s/{spaceId}/api/alerting/rule/{ruleId}", true,
                            nullptr, {k401, k404}};
const Operation kDisableRule{"AlertingAPIService.DisableRule", "POST", "/s/{spaceId}/api/alerting/rule/{ruleId}/_disable",
                             true, nullptr, {k401, k404}};
// The API declares the 404 answer of enable with the 401 model.
const Operation kEnableRule{"AlertingAPIService.EnableRule", "POST", "/s/{spaceId}/api/alerting/rule/{ruleId}/_enable",
                            true, nullptr, {k401, {404, DecodeModel<Model401Response>}}};
// Only a 401 model is declared, so a 404 from this path has no decoder in the table.
const Operation kFindRules{"AlertingAPIService.FindRules", "GET", "/s/{spaceId}/api/alerting/rules/_find", false, nullptr,
                           {k401}};
const Operation kGetAlertingHealth{"AlertingAPIService.GetAlertingHealth", "GET", "/s/{spaceId}/api/alerting/_health",
                                   false, nullptr, {k401}};
// Shares its path with kCreateRuleId, kUpdateRule and kDeleteRule; the HTTP method alone tells the
// four apart.
const Operation kGetRule{"AlertingAPIService.GetRule", "GET", "/s/{spaceId}/api/alerting/rule/{ruleId}", false, nullptr,
                         {k401, k404}};
const Operation kGetRuleTypes{"AlertingAPIService.GetRuleTypes", "GET", "/s/{spaceId}/api/alerting/rule_types", false,
                              nullptr, {k401}};
// Acts on one alert of a rule and so needs two ids besides the space, while kMuteAllAlerts stops
// at the rule.
const Operation kMuteAlert{"AlertingAPIService.MuteAlert", "POST",
                           "/s/{spaceId}/api/alerting/rule/{ruleId}/alert/{alertId}/_mute", true, nullptr, {k401}};
const Operation kMuteAllAlerts{"AlertingAPIService.MuteAllAlerts", "POST",
                               "/s/{spaceId}/api/alerting/rule/{ruleId}/_mute_all", true, nullptr, {k401}};
// Differs from kMuteAlert only in its key and the last path segment; keep the two in step when the
// path changes.
const Operation kUnmuteAlert{"AlertingAPIService.UnmuteAlert", "POST",
                             "/s/{spaceId}/api/alerting/rule/{ruleId}/alert/{alertId}/_unmute", true, nullptr, {k401}};
const Operation kUnmuteAllAlerts{"AlertingAPIService.UnmuteAllAlerts", "POST",
                                 "/s/{spaceId}/api/alerting/rule/{ruleId}/_unmute_all", true, nullptr, {k401}};
// Update has a body name of its own, so it does not share the createRuleRequest of the create
// operations.
const Operation kUpdateRule{"AlertingAPIService.UpdateRule", "PUT", "/s/{spaceId}/api/alerting/rule/{ruleId}", true,
                            "updateRuleRequest", {k401, k404}};
// The one operation here that declares a 400 model, and it declares no other, so neither k401 nor
// k404 applies.
const Operation kUpdateRuleAPIKey{"AlertingAPIService.UpdateRuleAPIKey", "POST",
                                  "/s/{spaceId}/api/alerting/rule/{ruleId}/_update_api_key", true, nullptr,
                                  {{400, DecodeModel<Model400Response>}}};

// The legacy alert API declares only its 401 model.
const Operation kLegacyCreateAlert{"AlertingAPIService.LegacyCreateAlert", "POST", "/s/{spaceId}/api/alerts/alert/{alertId}",
                                   true, "legacyCreateAlertRequestProperties", {k401}};
const Operation kLegacyDisableAlert{"AlertingAPIService.LegacyDisableAlert", "POST",
                                    "/s/{spaceId}/api/alerts/alert/{alertId}/_disable", true, nullptr, {k401}};
const Operation kLegacyEnableAlert{"AlertingAPIService.LegacyEnableAlert", "POST",
                                   "/s/{spaceId}/api/alerts/alert/{alertId}/_enable", true, nullptr, {k401}};
// Find, the type list and the health check lie under alerts/alerts, whereas operations on a single
// alert lie under alerts/alert.
const Operation kLegacyFindAlerts{"AlertingAPIService.LegacyFindAlerts", "GET", "/s/{spaceId}/api/alerts/alerts/_find",
                                  false, nullptr, {k401}};
const Operation kLegacyGetAlert{"AlertingAPIService.LegacyGetAlert", "GET", "/s/{spaceId}/api/alerts/alert/{alertId}",
                                false, nullptr, {k401}};
const Operation kLegacyGetAlertTypes{"AlertingAPIService.LegacyGetAlertTypes", "GET",
                                     "/s/{spaceId}/api/alerts/alerts/list_alert_types", false, nullptr, {k401}};
const Operation kLegacyGetAlertingHealth{"AlertingAPIService.LegacyGetAlertingHealth", "GET",
                                         "/s/{spaceId}/api/alerts/alerts/_health", false, nullptr, {k401}};
// The legacy paths name their ids differently: where the newer mute path has ruleId and then
// alertId, this one has alertId and then alertInstanceId.
const Operation kLegacyMuteAlertInstance{"AlertingAPIService.LegacyMuteAlertInstance", "POST",
                                         "/s/{spaceId}/api/alerts/alert/{alertId}/alert_instance/{alertInstanceId}/_mute",
                                         true, nullptr, {k401}};
const Operation kLegacyMuteAllAlertInstances{"AlertingAPIService.LegacyMuteAllAlertInstances", "POST",
                                             "/s/{spaceId}/api/alerts/alert/{alertId}/_mute_all", true, nullptr, {k401}};
const Operation kLegacyUnmuteAlertInstance{
    "AlertingAPIService.LegacyUnmuteAlertInstance", "POST",
    "/s/{spaceId}/api/alerts/alert/{alertId}/alert_instance/{alertInstanceId}/_unmute", true, nullptr, {k401}};
// Needs only the alert's id, since it covers all instances; kLegacyUnmuteAlertInstance takes the
// instance id as well.
const Operation kLegacyUnmuteAllAlertInstances{"AlertingAPIService.LegacyUnmuteAllAlertInstances", "POST",
                                               "/s/{spaceId}/api/alerts/alert/{alertId}/_unmute_all", true, nullptr,
                                               {k401}};
const Operation kLegacyUpdateAlert{"AlertingAPIService.LegacyUpdateAlert", "PUT", "/s/{spaceId}/api/alerts/alert/{alertId}",
                                   true, "legacyUpdateAlertRequestProperties", {k401}};
// The spelling Legary runs through the constant, the key, the method and the request record, so a
// rename has to change all of them together with the class declaration.
const Operation kLegaryDeleteAlert{"AlertingAPIService.LegaryDeleteAlert", "DELETE",
                                   "/s/{spaceId}/api/alerts/alert/{alertId}", true, nullptr, {k401}};

using Path = std::vector<std::pair<std::string, std::string>>;

}  // namespace

// Expands to the head of a const member function. OP(GetRule, ApiGetRuleRequest, kGetRule, S
// ruleId, S spaceId) becomes ApiGetRuleRequest AlertingAPI::GetRule(Ctx ctx, S ruleId, S spaceId)
// const. The operation that takes effect is the one named in the body's braces. At least one
// parameter must follow Op, or the comma after ctx would be left dangling.
#define OP(Name, Record, Op, ...)                                                      \
  Record AlertingAPI::Name(Ctx ctx, __VA_ARGS__) const

// The braces construct the return type directly, so their order must match the record's
// constructor: core, operation, context, path values.
OP(CreateRule, ApiCreateRuleRequest, kCreateRule, S spaceId) { return {core_, kCreateRule, ctx, Path{{"spaceId", spaceId}}}; }
// The space comes first here, but last in the other methods that take a ruleId. Both parameters
// have the same type, so the compiler does not notice swapped arguments.
OP(CreateRuleId, ApiCreateRuleIdRequest, kCreateRuleId, S spaceId, S ruleId) {
  return {core_, kCreateRuleId, ctx, Path{{"spaceId", spaceId}, {"ruleId", ruleId}}};
}
// The pairs follow the parameter order, not the path, where spaceId comes first. What links a
// value to its place is the name, which must be spelled exactly as in the template.
OP(DeleteRule, ApiDeleteRuleRequest, kDeleteRule, S ruleId, S spaceId) {
  return {core_, kDeleteRule, ctx, Path{{"ruleId", ruleId}, {"spaceId", spaceId}}};
}
OP(DisableRule, ApiDisableRuleRequest, kDisableRule, S ruleId, S spaceId) {
  return {core_, kDisableRule, ctx, Path{{"ruleId", ruleId}, {"spaceId", spaceId}}};
}
OP(EnableRule, ApiEnableRuleRequest, kEnableRule, S ruleId, S spaceId) {
  return {core_, kEnableRule, ctx, Path{{"ruleId", ruleId}, {"spaceId", spaceId}}};
}
OP(FindRules, ApiFindRulesRequest, kFindRules, S spaceId) { return {core_, kFindRules, ctx, Path{{"spaceId", spaceId}}}; }
OP(GetAlertingHealth, ApiGetAlertingHealthRequest, kGetAlertingHealth, S spaceId) {
  return {core_, kGetAlertingHealth, ctx, Path{{"spaceId", spaceId}}};
}
OP(GetRule, ApiGetRuleRequest, kGetRule, S ruleId, S spaceId) {
  return {core_, kGetRule, ctx, Path{{"ruleId", ruleId}, {"spaceId", spaceId}}};
}
OP(GetRuleTypes, ApiGetRuleTypesRequest, kGetRuleTypes, S spaceId) {
  return {core_, kGetRuleTypes, ctx, Path{{"spaceId", spaceId}}};
}
// Takes alertId before spaceId, unlike the other legacy methods, which start with spaceId.
OP(LegacyCreateAlert, ApiLegacyCreateAlertRequest, kLegacyCreateAlert, S alertId, S spaceId) {
  return {core_, kLegacyCreateAlert, ctx, Path{{"alertId", alertId}, {"spaceId", spaceId}}};
}
OP(LegacyDisableAlert, ApiLegacyDisableAlertRequest, kLegacyDisableAlert, S spaceId, S alertId) {
  return {core_, kLegacyDisableAlert, ctx, Path{{"spaceId", spaceId}, {"alertId", alertId}}};
}
OP(LegacyEnableAlert, ApiLegacyEnableAlertRequest, kLegacyEnableAlert, S spaceId, S alertId) {
  return {core_, kLegacyEnableAlert, ctx, Path{{"spaceId", spaceId}, {"alertId", alertId}}};
}
OP(LegacyFindAlerts, ApiLegacyFindAlertsRequest, kLegacyFindAlerts, S spaceId) {
  return {core_, kLegacyFindAlerts, ctx, Path{{"spaceId", spaceId}}};
}
OP(LegacyGetAlert, ApiLegacyGetAlertRequest, kLegacyGetAlert, S spaceId, S alertId) {
  return {core_, kLegacyGetAlert, ctx, Path{{"spaceId", spaceId}, {"alertId", alertId}}};
}
OP(LegacyGetAlertTypes, ApiLegacyGetAlertTypesRequest, kLegacyGetAlertTypes, S spaceId) {
  return {core_, kLegacyGetAlertTypes, ctx, Path{{"spaceId", spaceId}}};
}
OP(LegacyGetAlertingHealth, ApiLegacyGetAlertingHealthRequest, kLegacyGetAlertingHealth, S spaceId) {
  return {core_, kLegacyGetAlertingHealth, ctx, Path{{"spaceId", spaceId}}};
}
// The template has three placeholders, so three pairs are needed; the order here runs from the
// outermost id to the innermost.
OP(LegacyMuteAlertInstance, ApiLegacyMuteAlertInstanceRequest, kLegacyMuteAlertInstance, S spaceId, S alertId,
   S alertInstanceId) {
  return {core_, kLegacyMuteAlertInstance, ctx,
          Path{{"spaceId", spaceId}, {"alertId", alertId}, {"alertInstanceId", alertInstanceId}}};
}
OP(LegacyMuteAllAlertInstances, ApiLegacyMuteAllAlertInstancesRequest, kLegacyMuteAllAlertInstances, S spaceId,
   S alertId) {
  return {core_, kLegacyMuteAllAlertInstances, ctx, Path{{"spaceId", spaceId}, {"alertId", alertId}}};
}
OP(LegacyUnmuteAlertInstance, ApiLegacyUnmuteAlertInstanceRequest, kLegacyUnmuteAlertInstance, S spaceId, S alertId,
   S alertInstanceId) {
  return {core_, kLegacyUnmuteAlertInstance, ctx,
          Path{{"spaceId", spaceId}, {"alertId", alertId}, {"alertInstanceId", alertInstanceId}}};
}
OP(LegacyUnmuteAllAlertInstances, ApiLegacyUnmuteAllAlertInstancesRequest, kLegacyUnmuteAllAlertInstances, S spaceId,
   S alertId) {
  return {core_, kLegacyUnmuteAllAlertInstances, ctx, Path{{"spaceId", spaceId}, {"alertId", alertId}}};
}
OP(LegacyUpdateAlert, ApiLegacyUpdateAlertRequest, kLegacyUpdateAlert, S spaceId, S alertId) {
  return {core_, kLegacyUpdateAlert, ctx, Path{{"spaceId", spaceId}, {"alertId", alertId}}};
}
// Declared among the legacy methods and, like most of them, takes the space first, whereas
// DeleteRule takes it last.
OP(LegaryDeleteAlert, ApiLegaryDeleteAlertRequest, kLegaryDeleteAlert, S spaceId, S alertId) {
  return {core_, kLegaryDeleteAlert, ctx, Path{{"spaceId", spaceId}, {"alertId", alertId}}};
}
// The ids run from the innermost outwards, the reverse of LegacyMuteAlertInstance, so a call moved
// from one to the other needs its arguments reordered.
OP(MuteAlert, ApiMuteAlertRequest, kMuteAlert, S alertId, S ruleId, S spaceId) {
  return {core_, kMuteAlert, ctx, Path{{"alertId", alertId}, {"ruleId", ruleId}, {"spaceId", spaceId}}};
}
OP(MuteAllAlerts, ApiMuteAllAlertsRequest, kMuteAllAlerts, S ruleId, S spaceId) {
  return {core_, kMuteAllAlerts, ctx, Path{{"ruleId", ruleId}, {"spaceId", spaceId}}};
}
OP(UnmuteAlert, ApiUnmuteAlertRequest, kUnmuteAlert, S alertId, S ruleId, S spaceId) {
  return {core_, kUnmuteAlert, ctx, Path{{"alertId", alertId}, {"ruleId", ruleId}, {"spaceId", spaceId}}};
}
OP(UnmuteAllAlerts, ApiUnmuteAllAlertsRequest, kUnmuteAllAlerts, S ruleId, S spaceId) {
  return {core_, kUnmuteAllAlerts, ctx, Path{{"ruleId", ruleId}, {"spaceId", spaceId}}};
}
// Only the path values are passed here; the required updateRuleRequest body is not among the
// parameters.
OP(UpdateRule, ApiUpdateRuleRequest, kUpdateRule, S ruleId, S spaceId) {
  return {core_, kUpdateRule, ctx, Path{{"ruleId", ruleId}, {"spaceId", spaceId}}};
}
OP(UpdateRuleAPIKey, ApiUpdateRuleAPIKeyRequest, kUpdateRuleAPIKey, S ruleId, S spaceId) {
  return {core_, kUpdateRuleAPIKey, ctx, Path{{"ruleId", ruleId}, {"spaceId", spaceId}}};
}

// Builds one core and shares it: the AlertingAPI object receives the core, and client.cfg points
// to the same configuration object that the core holds.
APIClient NewAPIClient(Configuration cfg) {
  // A transport set by the caller is kept; the default only fills an empty one. This has to come
  // before the configuration is moved into a const object, after which it can no longer be changed
  // through the core. cfg is a by-value parameter, so the caller's own object keeps its empty
  // field.
  if (!cfg.HTTPClient) cfg.HTTPClient = quenmartransport::DefaultTransport();
  auto core = std::make_shared<openapi::ClientCore>();
  core->cfg = std::make_shared<const Configuration>(std::move(cfg));
  // Tag selects this API's key reader, so the core gets the reader meant for the alerting client.
  core->keys = openapi::ReaderFor<Tag>();
  APIClient client;
  client.cfg = core->cfg;
  // The core is filled in completely before the API object receives it, so that object never sees
  // a core without configuration or keys.
  client.AlertingAPI = std::make_shared<alerting::AlertingAPI>(core);
  return client;
}

}  // namespace alerting
