// Alerting rules: the model to and from the generated client's records, and the four operations.

#include <cstdio>
#include "generated/alerting/client.h"
#include "internal/clients/api_client.h"
#include "internal/clients/lookup.h"
#include "internal/clients/pravine/pravine.h"
#include "internal/utils/diags.h"

namespace clients::pravine {

namespace {

// Runs snprintf twice: once with no buffer to learn the length, then into a string of that size.
// The arguments go through C varargs, so they must match the format exactly, and a std::string has
// to be passed as c_str().
std::string Format(const char* fmt, auto... args) {
  int n = std::snprintf(nullptr, 0, fmt, args...);
  std::string out(size_t(n), '\0');
  // The extra byte is for the terminator, which lands on the string's own closing null. For "[%d]"
  // and 409, n is 5, the string holds 5 characters and snprintf may write 6.
  std::snprintf(out.data(), out.size() + 1, fmt, args...);
  return out;
}

// Only JSON null counts as absent. An empty object is a value and is sent as one.
std::optional<nlohmann::json> ParamsOf(const nlohmann::json& params) {
  if (params.is_null()) return std::nullopt;
  return params;
}

// Records an absent throttle as an explicit null instead of leaving the member untouched, so
// create and update both state it in every request.
void SetThrottle(alerting::NullableString& out, const std::optional<std::string>& throttle) {
  if (throttle) {
    out.Set(*throttle);
  } else {
    out.SetNull();
  }
}

// Get gives a pointer that is null when there is no value; the text is copied so that the model
// does not depend on the response's lifetime.
std::optional<std::string> ValueOf(const alerting::NullableString& v) {
  if (const auto* s = v.Get()) return *s;
  return std::nullopt;
}

// An error status comes back with its response; the error alone counts only without one.
template <class T>
bool NoResponse(const openapi::Outcome<T>& out) {
  // Callers dereference out.Response as soon as this returns false, so it has to be asked before
  // any look at the status. An error that came with a response is left for the status check and
  // WhyNoRule.
  return out.Err && !out.Response;
}

// Why a successful answer gives no rule to use, or none when it does: the decoder's reason, `empty`
// when it holds no rule at all (no body, JSON null, no id), or the members a rule requires that it
// left out or gave as null, which would otherwise reach the state as blank values.
std::optional<std::string> WhyNoRule(const openapi::Outcome<alerting::RuleResponseProperties>& out,
                                     const std::string& empty) {
  // The order matters: the decoder's error explains more than an absent result does, and a rule
  // without an id is reported as `empty` even if other members are missing too.
  if (out.Err) return out.Err->Message();
  if (!out.Result || out.Result->Id.empty()) return empty;
  if (out.Missing.empty()) return std::nullopt;
  std::string keys;
  // The quote that opens the first key has no comma before it. Missing keys a and b come out as
  // "a", "b".
  for (const auto& k : out.Missing) keys += (keys.empty() ? "\"" : ", \"") + k + "\"";
  return "The answer with HTTP status code [" + std::to_string(out.Response->status_code) +
         "] held the rule without its required " + keys + ".";
}

}  // namespace

// The holder's result is passed on as it is, error included; the operations turn that error into
// diagnostics.
common::Result<std::shared_ptr<alerting::AlertingAPI>> HolderAlertingSource::GetAlertingClient() const {
  return api_.GetAlertingClient();
}
common::Context HolderAlertingSource::SetAlertingAuthContext(const common::Context& ctx) const {
  return api_.SetAlertingAuthContext(ctx);
}

// Shared by create and update. The order of the actions is kept, and a rule without actions gives
// an empty list, which the callers still put into the request.
std::vector<alerting::ActionsInner> RuleActionsToActionsInner(const std::vector<models::AlertingRuleAction>& actions) {
  std::vector<alerting::ActionsInner> out;
  out.reserve(actions.size());
  for (const auto& a : actions) {
    alerting::ActionsInner r;
    r.Group = a.Group;
    r.Id = a.ID;
    r.Params = ParamsOf(a.Params);
    if (a.Frequency) {
      alerting::ActionsInnerFrequency f;
      f.Summary = a.Frequency->Summary;
      f.NotifyWhen = alerting::NotifyWhen(a.Frequency->NotifyWhen);
      // Unlike the rule's own throttle, an absent one is not set to null here: the member keeps
      // its initial state.
      if (a.Frequency->Throttle) f.Throttle.Set(*a.Frequency->Throttle);
      r.Frequency = std::move(f);
    }
    if (a.AlertsFilter) {
      alerting::ActionsInnerAlertsFilter filter;
      if (a.AlertsFilter->Pql) {
        alerting::ActionsInnerAlertsFilterQuery q;
        q.Pql = *a.AlertsFilter->Pql;
        // Filters is given an empty list and not left unset, because only the query text is taken
        // from the model.
        q.Filters = std::vector<alerting::Filter>{};
        filter.Query = std::move(q);
      }
      if (const auto& tf = a.AlertsFilter->Timeframe) {
        alerting::ActionsInnerAlertsFilterTimeframe t;
        t.Days = tf->Days;
        // The members are filled by position, end before start. Both are text, so swapping them
        // would still compile and would reverse the time window.
        t.Hours = alerting::ActionsInnerAlertsFilterTimeframeHours{tf->HoursEnd, tf->HoursStart};
        t.Timezone = tf->Timezone;
        filter.Timeframe = std::move(t);
      }
      r.AlertsFilter = std::move(filter);
    }
    out.push_back(std::move(r));
  }
  return out;
}

// Flattens the response into the model. The space is not read from the response, so the caller
// passes the one it used in the request. A null rule gives no model.
std::optional<models::AlertingRule> RuleResponseToModel(const std::string& space_id,
                                                        const alerting::RuleResponseProperties* rule) {
  if (!rule) return std::nullopt;
  models::AlertingRule m;
  m.RuleID = rule->Id;
  m.SpaceID = space_id;
  m.Name = rule->Name;
  m.Consumer = rule->Consumer;
  m.NotifyWhen = ValueOf(rule->NotifyWhen);
  if (rule->Params) m.Params = *rule->Params;
  m.RuleTypeID = rule->RuleTypeId;
  // The model's interval is plain text, so an absent one becomes an empty string.
  m.Schedule.Interval = rule->Schedule.Interval.value_or("");
  m.Enabled = rule->Enabled;
  m.Tags = rule->Tags;
  m.Throttle = ValueOf(rule->Throttle);
  m.ScheduledTaskID = rule->ScheduledTaskId;
  m.ExecutionStatus.LastExecutionDate = rule->ExecutionStatus.LastExecutionDate;
  m.ExecutionStatus.Status = rule->ExecutionStatus.Status;
  // The response wraps the delay in an object while the model holds the bare value; create and
  // update wrap it again when they send it.
  if (rule->AlertDelay) m.AlertDelay = rule->AlertDelay->Active;
  if (rule->Actions) {
    for (const auto& a : *rule->Actions) {
      models::AlertingRuleAction act;
      act.Group = a.Group;
      act.ID = a.Id;
      if (a.Params) act.Params = *a.Params;
      if (a.Frequency) {
        act.Frequency = models::ActionFrequency{a.Frequency->Summary, a.Frequency->NotifyWhen.value,
                                                ValueOf(a.Frequency->Throttle)};
      }
      if (a.AlertsFilter) {
        // Once the response has a filter, the model gets one too, even if it has neither query nor
        // timeframe. An empty filter thus stays distinct from no filter.
        models::ActionAlertsFilter f;
        if (a.AlertsFilter->Query) f.Pql = a.AlertsFilter->Query->Pql;
        if (const auto& tf = a.AlertsFilter->Timeframe) {
          models::AlertsFilterTimeframe t;
          t.Days = tf->Days;
          t.Timezone = tf->Timezone.value_or("");
          if (tf->Hours) {
            t.HoursStart = tf->Hours->Start.value_or("");
            t.HoursEnd = tf->Hours->End.value_or("");
          }
          f.Timeframe = std::move(t);
        }
        act.AlertsFilter = std::move(f);
      }
      m.Actions.push_back(std::move(act));
    }
  }
  return m;
}

Found<models::AlertingRule> CreateAlertingRule(const common::Context& ctx, const AlertingClientSource& api,
                                               const models::AlertingRule& rule) {
  auto client = api.GetAlertingClient();
  // Without a client nothing is sent, and the getter's message becomes the diagnostic.
  if (!client.ok()) return {std::nullopt, utils::Errorf(client.error().message())};
  auto actx = api.SetAlertingAuthContext(ctx);

  alerting::CreateRuleRequest body;
  body.Actions = RuleActionsToActionsInner(rule.Actions);
  if (rule.AlertDelay) body.AlertDelay = alerting::AlertDelay{*rule.AlertDelay};
  body.Consumer = rule.Consumer;
  // Create sends the enabled flag in its body. Update has no such step and switches the rule with
  // a second request.
  body.Enabled = rule.Enabled;
  body.Name = rule.Name;
  if (rule.NotifyWhen) body.NotifyWhen = alerting::NotifyWhen(*rule.NotifyWhen);
  body.Params = ParamsOf(rule.Params);
  body.RuleTypeId = rule.RuleTypeID;
  body.Schedule.Interval = rule.Schedule.Interval;
  body.Tags = rule.Tags;
  SetThrottle(body.Throttle, rule.Throttle);

  auto out = (*client)->CreateRuleId(actx, rule.SpaceID, rule.RuleID).PvnXsrf("true").Body(body).Execute();
  if (NoResponse(out)) return {std::nullopt, utils::Errorf(out.Err->Message())};
  // Checked before the general HTTP check so that the message can name the object. Space "s" and
  // rule "r" give "Saved object [s/r] conflict".
  if (out.Response->status_code == 409) {
    return {std::nullopt, utils::Errorf(Format(
                              "Status code [%d], Saved object [%s/%s] conflict (Rule ID already exists in this Space)",
                              out.Response->status_code, rule.SpaceID.c_str(), rule.RuleID.c_str()))};
  }
  auto diags = utils::CheckHttpError(*out.Response, "Unable to create alerting rule");
  if (diags.HasError()) return {std::nullopt, diags};
  // The status has passed by now, so this judges only the content of the answer.
  if (auto why = WhyNoRule(out, Format("Create rule returned an empty response with HTTP status code [%d].",
                                       out.Response->status_code))) {
    Diagnostics d;
    d.AddError("Create rule returned an empty response", *why);
    // The rule exists on the server once an id came back, so it is returned together with the
    // error and the caller still learns which object was created. Without an id there is nothing
    // to point to, and only the error goes back.
    if (out.Result && !out.Result->Id.empty()) return {RuleResponseToModel(rule.SpaceID, &*out.Result), d};
    return {std::nullopt, d};
  }
  return {RuleResponseToModel(rule.SpaceID, &*out.Result), {}};
}

// Works in up to two steps: the update itself, then an enable or disable request if the answer
// shows the other state. Consumer, rule type and the enabled flag are not part of the update body.
Found<models::AlertingRule> UpdateAlertingRule(const common::Context& ctx, const AlertingClientSource& api,
                                               const models::AlertingRule& rule) {
  auto client = api.GetAlertingClient();
  if (!client.ok()) return {std::nullopt, utils::Errorf(client.error().message())};
  auto actx = api.SetAlertingAuthContext(ctx);

  alerting::UpdateRuleRequest body;
  body.Actions = RuleActionsToActionsInner(rule.Actions);
  if (rule.AlertDelay) body.AlertDelay = alerting::AlertDelay{*rule.AlertDelay};
  body.Name = rule.Name;
  if (rule.NotifyWhen) body.NotifyWhen = alerting::NotifyWhen(*rule.NotifyWhen);
  body.Params = ParamsOf(rule.Params);
  body.Schedule.Interval = rule.Schedule.Interval;
  body.Tags = rule.Tags;
  SetThrottle(body.Throttle, rule.Throttle);

  // The rule id comes before the space here, the reverse of the create call. Both are strings, so
  // the compiler would not notice a swap.
  auto out = (*client)->UpdateRule(actx, rule.RuleID, rule.SpaceID).PvnXsrf("true").Body(body).Execute();
  if (NoResponse(out)) return {std::nullopt, utils::Errorf(out.Err->Message())};
  auto diags = utils::CheckHttpError(*out.Response, "Unable to update alerting rule");
  if (diags.HasError()) return {std::nullopt, diags};
  // This has to pass before the next step, which reads the id and the enabled state from the
  // answer.
  if (auto why = WhyNoRule(out, Format("Update rule returned an empty response with HTTP status code [%d].",
                                       out.Response->status_code))) {
    Diagnostics d;
    d.AddError("Update rule returned an empty response", *why);
    return {std::nullopt, d};
  }

  const auto& updated = *out.Result;
  // An unset flag counts as false, so a rule that the server reports as enabled is then disabled.
  const bool want_enabled = rule.Enabled.value_or(false);
  // Stays empty when the wanted and the reported state agree, and then no second request is made.
  // `summary` is set in the same branches, so it is non-null whenever `toggled` holds an outcome.
  std::optional<openapi::Outcome<openapi::None>> toggled;
  const char* summary = nullptr;
  if (want_enabled && !updated.Enabled) {
    toggled = (*client)->EnableRule(actx, updated.Id, rule.SpaceID).PvnXsrf("true").Execute();
    summary = "Unable to enable alerting rule";
  } else if (!want_enabled && updated.Enabled) {
    toggled = (*client)->DisableRule(actx, updated.Id, rule.SpaceID).PvnXsrf("true").Execute();
    summary = "Unable to disable alerting rule";
  }
  if (toggled) {
    // The update has already been applied at this point. A failure here reports only the switch,
    // and no model is returned.
    if (NoResponse(*toggled)) return {std::nullopt, utils::Errorf(toggled->Err->Message())};
    auto d = utils::CheckHttpError(*toggled->Response, summary);
    if (d.HasError()) return {std::nullopt, d};
  }
  return {RuleResponseToModel(rule.SpaceID, &updated), {}};
}

// Has three outcomes: a model, an error, or neither. The last means that the rule does not exist,
// so callers must look at the diagnostics before they take an empty result for absence.
Found<models::AlertingRule> GetAlertingRule(const common::Context& ctx, const clients::ApiClient& api,
                                            const std::string& rule_id, const std::string& space_id) {
  auto [client, cd] = clients::AlertingClientOf(&api);
  if (!client) return {std::nullopt, cd};
  auto out = client->GetRule(api.SetAlertingAuthContext(ctx), rule_id, space_id).Execute();
  if (NoResponse(out)) return {std::nullopt, utils::Errorf(out.Err->Message())};
  // Must come before the general check below, so that absence is returned without any diagnostic.
  if (out.Response->status_code == 404) return {std::nullopt, {}};
  auto diags = utils::CheckHttpError(*out.Response, "Unable to get alerting rule");
  if (diags.HasError()) return {std::nullopt, diags};
  // Only a 404 means absence: an answer without a whole rule (a body that does not decode, JSON
  // null, an object without the rule's id or other required members, a redirection) must neither
  // make the resource leave the state nor write blank values over it.
  if (auto why = WhyNoRule(
          out, "The answer with HTTP status code [" + std::to_string(out.Response->status_code) + "] held no rule.")) {
    Diagnostics d;
    d.AddError("Unable to get alerting rule", *why);
    return {std::nullopt, d};
  }
  return {RuleResponseToModel(space_id, &*out.Result), diags};
}

Diagnostics DeleteAlertingRule(const common::Context& ctx, const clients::ApiClient& api, const std::string& rule_id,
                               const std::string& space_id) {
  auto [client, cd] = clients::AlertingClientOf(&api);
  if (!client) return cd;
  auto out = client->DeleteRule(api.SetAlertingAuthContext(ctx), rule_id, space_id).PvnXsrf("true").Execute();
  if (NoResponse(out)) return utils::Errorf(out.Err->Message());
  // Deletion has its own status check, separate from the CheckHttpError that the other operations
  // use.
  return utils::CheckHttpDeleteError(*out.Response, "Unable to delete alerting rule");
}

}  // namespace clients::pravine
