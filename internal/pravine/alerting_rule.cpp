// The alerting rule resource. Its identifier is "<space>/<rule id>"; rule ids may hold "/", so the
// identifier splits at the first one. Features newer than the connected server are refused while
// the model is built, never dropped.
#include <cstdio>
#include <ctime>
#include <optional>
#include <string_view>

#include "internal/clients/api_client.h"
#include "internal/clients/lookup.h"
#include "internal/clients/pravine/pravine.h"
#include "internal/ferrisk/jsonattr.h"
#include "internal/pravine/pravine.h"
#include "internal/utils/answerform.h"
#include "internal/utils/diags.h"
#include "internal/utils/jsontext.h"
#include "internal/utils/sdk_state.h"
#include "internal/utils/utils.h"
#include "libs/sdk/validation/validation.h"

namespace pravine {

namespace sch = sdk::schema;
namespace val = sdk::validation;

namespace {

// The values taken by both the rule-level `notify_when` and the one in an action's `frequency`;
// one list keeps the two validators alike.
const std::vector<std::string> kNotifyWhen = {"onActionGroupChange", "onActiveAlert", "onThrottleInterval"};

// Adapts `utils::StringIsHours` to the validator shape the schema wants: the value goes in as
// JSON, warnings pass through unchanged and each error is reduced to its message text.
sch::SchemaValidateFunc Hours() {
  return [](const sch::Dyn& v, const std::string& k) -> std::pair<sch::Warnings, sch::Errors> {
    auto r = utils::StringIsHours(v.ToJSON(), k);
    sch::Errors errors;
    for (const auto& e : r.errors) errors.push_back(e.message());
    return {r.warnings, errors};
  };
}

// Builds the two `params` attributes, the rule's and each action's, so both are required, must
// parse as JSON and leave the question of whether two texts differ to `ferrisk::Suppress`.
sch::Schema Json(std::string description) {
  return sch::Schema{.Type = sch::TypeString,
                     .Required = true,
                     .DiffSuppressFunc = ferrisk::Suppress,
                     .Description = std::move(description),
                     .ValidateFunc = val::StringIsJSON};
}

// True when the server is older than `min`: 8.5.3 is below "8.6.0", 8.6.0 itself is not. The parse
// result is dereferenced unchecked, so `min` must be a literal that parses as a version.
bool Below(const clients::Version& v, const char* min) { return v < *clients::Version::Parse(min); }

// Turns the `actions` blocks into models, in their written order. It is all or nothing: the first
// bad `params` or unsupported block returns an empty list with the error, so the caller must test
// the diagnostics before using the list.
std::pair<std::vector<models::AlertingRuleAction>, utils::Diagnostics> GetActionsFromResourceData(
    const sch::ResourceData& d, const clients::Version& version) {
  std::vector<models::AlertingRuleAction> out;
  // In flattened keys `.#` holds a list's length and a number picks an element, so the second
  // action's group is read from "actions.1.group". No actions gives 0 and the loop does not run.
  const int n = static_cast<int>(d.Get("actions.#").AsInt());
  for (int i = 0; i < n; ++i) {
    const std::string at = "actions." + std::to_string(i) + ".";
    models::AlertingRuleAction a;
    // The text is decoded here because the model carries a value, not a string. A failure ends the
    // whole build with the decoder's own message.
    auto params = ferrisk::DecodeObject(d.Get(at + "params").AsString());
    if (!params.ok()) return {{}, utils::Errorf(params.error().message())};
    a.Params = std::move(*params);
    a.Group = d.Get(at + "group").AsString();
    a.ID = d.Get(at + "id").AsString();
    // The schema allows at most one `frequency` block, so a count above 0 means it was written and
    // index 0 is the whole of it. The version is tested before the contents are read: 8.5 is
    // refused, 8.6.0 passes.
    if (d.Get(at + "frequency.#").AsInt() > 0) {
      if (Below(version, "8.6.0"))
        return {{}, utils::Errorf("actions.frequency is only supported for Ferrisk v8.6 or higher")};
      models::ActionFrequency f;
      f.Summary = d.Get(at + "frequency.0.summary").AsBool();
      f.NotifyWhen = d.Get(at + "frequency.0.notify_when").AsString();
      // An empty throttle counts as not set and leaves the optional unset. `ActionsToState` does
      // the reverse and writes "" for an unset one, so the value survives the round trip.
      if (auto t = d.Get(at + "frequency.0.throttle").AsString(); !t.empty()) f.Throttle = t;
      a.Frequency = std::move(f);
    }
    if (d.Get(at + "alerts_filter.#").AsInt() > 0) {
      // Refused as soon as the block exists, even an empty one, since a server before 8.9.0 could
      // not hold the filter.
      if (Below(version, "8.9.0")) {
        return {{}, utils::Errorf("actions.alerts_filter is only supported for Ferrisk v8.9 or higher")};
      }
      models::ActionAlertsFilter filter;
      const std::string af = at + "alerts_filter.0.";
      if (d.Get(af + "timeframe.#").AsInt() > 0) {
        models::AlertsFilterTimeframe tf;
        std::vector<int32_t> days;
        // The schema limits each day to 1 through 7, so narrowing to 32 bits loses nothing. An
        // empty list still sets `Days`, to an empty vector, which keeps "written but empty" apart
        // from "not given".
        for (const auto& day : d.Get(af + "timeframe.0.days").AsList())
          days.push_back(static_cast<int32_t>(day.AsInt()));
        tf.Days = std::move(days);
        tf.Timezone = d.Get(af + "timeframe.0.timezone").AsString();
        tf.HoursStart = d.Get(af + "timeframe.0.hours_start").AsString();
        tf.HoursEnd = d.Get(af + "timeframe.0.hours_end").AsString();
        filter.Timeframe = std::move(tf);
      }
      // `GetOk` reports an empty string as not set, so an empty `pql` stays out of the request.
      if (auto [pql, ok] = d.GetOk(af + "pql"); ok) filter.Pql = pql.AsString();
      // Set even when the block held neither `timeframe` nor `pql`: the model then carries an
      // empty filter instead of none, and `ActionsToState` has a matching case for it.
      a.AlertsFilter = std::move(filter);
    }
    out.push_back(std::move(a));
  }
  return {std::move(out), utils::Diagnostics{}};
}

// Builds the whole model from the plan. The checks that depend on the server's version sit here
// because the schema's validators see just the value and its key. The first failure returns an
// empty rule with the error, and `WriteRule` then stops before sending anything to create or
// update the rule.
std::pair<models::AlertingRule, utils::Diagnostics> GetAlertingRuleFromResourceData(const sch::ResourceData& d,
                                                                                    const clients::Version& version) {
  models::AlertingRule r;
  r.SpaceID = d.Get("space_id").AsString();
  r.Name = d.Get("name").AsString();
  r.Consumer = d.Get("consumer").AsString();
  r.RuleTypeID = d.Get("rule_type_id").AsString();
  r.Schedule.Interval = d.Get("interval").AsString();
  // Left unset on a create that names no id; the server's answer then supplies it. On an update
  // the id is already in the state, because `ResourceRuleRead` stores it.
  if (auto [id, ok] = d.GetOk("rule_id"); ok) r.RuleID = id.AsString();
  auto params = ferrisk::DecodeObject(d.Get("params").AsString());
  if (!params.ok()) return {{}, utils::Errorf(params.error().message())};
  r.Params = std::move(*params);

  // An omitted `enabled` reads as false, so the request states false outright and does not leave
  // the choice to the server.
  r.Enabled = d.Get("enabled").AsBool();
  if (auto [t, ok] = d.GetOk("throttle"); ok) r.Throttle = t.AsString();
  // Needed on servers before 8.6.0: without it 8.5.2 is refused, while 8.6.0 goes on with the
  // field unset, as there each action's `frequency` can carry the setting.
  if (auto [nw, ok] = d.GetOk("notify_when"); ok) {
    r.NotifyWhen = nw.AsString();
  } else if (Below(version, "8.6.0")) {
    return {{}, utils::ErrorText("notify_when is required until v8.6")};
  }
  // A written 0 is sent too; an older server, which knows no delay, has it without being told.
  if (utils::WrittenInConfig(d, "alert_delay")) {
    // On 8.13.0 or later both 0 and 3 are sent. On 8.12 a 3 is refused, while a 0 passes and the
    // model's delay stays unset.
    const double delay = d.Get("alert_delay").AsFloat();
    if (!Below(version, "8.13.0")) {
      // The model holds a float, so a number such as 0.1 loses digits here. `ResourceRuleRead`
      // allows for that when it compares the answer with the kept number.
      r.AlertDelay = static_cast<float>(delay);
    } else if (delay != 0) {
      return {{}, utils::ErrorText("alert_delay is only supported for Ferrisk v8.13 or higher")};
    }
  }
  // The actions get the same version as the rule, and their error is passed on unchanged.
  auto [actions, ad] = GetActionsFromResourceData(d, version);
  if (ad.HasError()) return {{}, ad};
  r.Actions = std::move(actions);
  // An empty list counts as not set, so `Tags` stays unset for both `tags = []` and no `tags` at
  // all.
  if (auto [tags, ok] = d.GetOk("tags"); ok) r.Tags = tags.AsStrings();
  return {std::move(r), utils::Diagnostics{}};
}

// "2024-05-01 12:20:30.5 +0200 CEST": the time in the zone the answer gave, fraction up to
// milliseconds without trailing zeros, the offset, then the zone's name: "UTC" for "Z", the local
// zone's when it has that offset at that instant, else the offset again.
std::string FormatExecutionDate(const openapi::Time& t) {
  // Shifting the instant by the offset and then formatting it with `gmtime_r` gives the wall clock
  // of the answer's zone whatever zone this machine is in: 10:20:30 UTC with 120 minutes adds 7200
  // seconds and prints 12:20:30. The cast widens the minutes before they are multiplied.
  const int64_t offset = static_cast<int64_t>(t.OffsetMinutes) * 60;
  const std::time_t wall = static_cast<std::time_t>(t.Seconds + offset);
  std::tm tm{};
  gmtime_r(&wall, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  std::string out = buf;
  // Digits below a millisecond are cut, not rounded: 999999 nanoseconds give 0 and no fraction is
  // printed.
  if (int millis = t.Nanos / 1000000; millis > 0) {
    // Adding 1000 and dropping the first digit keeps the leading zeros: 50 becomes "1050", then
    // "050", and the loop trims it to "05". Since `millis` is above 0, some digit is not zero, so
    // the loop stops before the string is empty.
    std::string f = std::to_string(1000 + millis).substr(1);  // three digits
    while (f.back() == '0') f.pop_back();
    out += "." + f;
  }
  // The sign is printed apart from the digits, so the division works on a positive number: -90
  // gives 1 and 30, printed "-0130", and -30 keeps its sign as "-0030".
  const int32_t magnitude = t.OffsetMinutes < 0 ? -t.OffsetMinutes : t.OffsetMinutes;
  std::snprintf(buf, sizeof buf, "%c%02d%02d", t.OffsetMinutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  const std::string numeric = buf;
  std::string zone = numeric;
  if (t.Utc) {
    zone = "UTC";
  } else {
    // The lookup uses the true instant, not the shifted one, because daylight saving depends on
    // the date. On a machine set to Berlin time, +0200 in May matches and gives "CEST"; +0200 in
    // January does not match the local +0100, so the offset is printed twice.
    const std::time_t instant = static_cast<std::time_t>(t.Seconds);
    std::tm local{};
    if (localtime_r(&instant, &local) && local.tm_gmtoff == offset && local.tm_zone && *local.tm_zone) {
      zone = local.tm_zone;
    }
  }
  return out + " " + numeric + " " + zone;
}

// Where the server adds members to a rule's params: a rule type's params schema fills in its
// defaults at the root; any other member only the answer holds is someone's change.
constexpr utils::AnswerRewrite kIndexThresholdDefaults[] = {utils::FillsIn("", "aggType groupBy")};
// Member names are separated by spaces, and the empty first argument stands for the root of
// `params`. A default missing from this list would show up as a change in every plan that leaves
// it out.
constexpr utils::AnswerRewrite kSearchQueryDefaults[] = {
    utils::FillsIn("", "aggType groupBy searchType excludeHitsFromPreviousRun")};

// Picks the table by the exact rule type id. Other types get no rewrites, so a member that only
// the answer holds counts as a difference. A new type with server-side defaults needs both a table
// and a branch here.
utils::AnswerRewrites ParamsRewrites(std::string_view rule_type_id) {
  if (rule_type_id == ".index-threshold") return kIndexThresholdDefaults;
  if (rule_type_id == ".fk-query") return kSearchQueryDefaults;
  return {};
}

// The reverse of `GetActionsFromResourceData`. If an action's `params` cannot be encoded, it sets
// `failed` and returns an empty list, which looks the same as a rule without actions. `failed` is
// not touched on success, so the caller must start it as Ok and test it before using the list.
sch::List ActionsToState(const std::vector<models::AlertingRuleAction>& actions, common::Status& failed) {
  sch::List out;
  for (const auto& a : actions) {
    auto params = utils::EncodeFreeValue(a.Params);
    if (!params.ok()) {
      failed = params.error();
      return {};
    }
    sch::Map m = {{"group", a.Group}, {"id", a.ID}, {"params", *params}};
    // A nested block is stored as a list holding one map, the shape the "frequency.0." keys read.
    // Without a frequency the key is left out.
    if (a.Frequency) {
      m["frequency"] = sch::List{sch::Map{{"summary", a.Frequency->Summary},
                                          {"notify_when", a.Frequency->NotifyWhen},
                                          {"throttle", a.Frequency->Throttle.value_or("")}}};
    }
    if (a.AlertsFilter) {
      sch::Map filter;
      if (const auto& tf = a.AlertsFilter->Timeframe) {
        sch::List days;
        // Unset days are stored as an empty list, as `days` is a required list in the schema.
        for (int32_t day : tf->Days.value_or(std::vector<int32_t>{})) days.emplace_back(day);
        filter["timeframe"] = sch::List{sch::Map{
            {"days", days}, {"timezone", tf->Timezone}, {"hours_start", tf->HoursStart}, {"hours_end", tf->HoursEnd}}};
      }
      if (a.AlertsFilter->Pql) filter["pql"] = *a.AlertsFilter->Pql;
      // A filter with neither part becomes a list with one null element, not an empty list. The
      // count stays 1, so the block still reads as written and does not differ from an empty block
      // in the configuration.
      m["alerts_filter"] = sch::List{filter.empty() ? sch::Dyn() : sch::Dyn(filter)};
    }
    out.emplace_back(std::move(m));
  }
  return out;
}

// Refreshes the state from the server. It also ends each successful create and update, and fills
// in an import, where `d` holds little more than the id. In the split identifier `ClusterId` is
// the space and `ResourceId` the rule id.
utils::Diagnostics ResourceRuleRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;

  auto [rule, gd] = clients::pravine::GetAlertingRule(ctx, *api, id.ResourceId, id.ClusterId);
  // No rule and no diagnostics means the rule is gone from the server. Clearing the id drops it
  // from the state, so the next plan creates it again; an error must not take this path, or a
  // failed request would lose the rule.
  if (!rule && gd.empty()) {
    d.SetId("");
    return {};
  }
  if (gd.HasError()) return gd;

  // The server completes params with the rule type's defaults: the state keeps the text last
  // applied (or refreshed) wherever the answer means it, and takes the whole answer on import.
  auto [kept, has_kept] = d.GetOk("params");
  // The rewrites are chosen by the rule type in the answer, not the one in the state, because an
  // import has no type there yet.
  auto params = utils::KeepConfiguredText(has_kept ? std::optional<std::string_view>(kept.AsString()) : std::nullopt,
                                          rule->Params, ParamsRewrites(rule->RuleTypeID));
  if (!params.ok()) return utils::FromErr(params.error());
  // Params and actions are both converted before the first attribute is written, so a value that
  // cannot be encoded leaves the earlier state as it was.
  common::Status failed = common::Status::Ok();
  sch::List actions = ActionsToState(rule->Actions, failed);
  if (!failed.ok()) return utils::FromErr(failed.error());

  // An absent value is written as null, not as an empty string, which clears whatever the state
  // held before.
  auto optional = [](const std::optional<std::string>& v) { return v ? sch::Dyn(*v) : sch::Dyn(); };
  // `space_id` comes from the identifier, not from the answer. After an import this is what fills
  // it in, and `ResourceRuleDelete` relies on it.
  utils::StateWrites writes = {
      {"rule_id", rule->RuleID},
      {"space_id", id.ClusterId},
      {"name", rule->Name},
      {"consumer", rule->Consumer},
      {"notify_when", optional(rule->NotifyWhen)},
      {"rule_type_id", rule->RuleTypeID},
      {"interval", rule->Schedule.Interval},
      {"enabled", rule->Enabled.value_or(false)},
      {"tags", rule->Tags ? sch::Dyn(*rule->Tags) : sch::Dyn()},
      {"throttle", optional(rule->Throttle)},
      {"scheduled_task_id", optional(rule->ScheduledTaskID)},
      {"last_execution_status", optional(rule->ExecutionStatus.Status)},
  };
  // Written when the answer has a date; otherwise the attribute is left out of the writes.
  if (rule->ExecutionStatus.LastExecutionDate) {
    writes.emplace_back("last_execution_date", FormatExecutionDate(*rule->ExecutionStatus.LastExecutionDate));
  }
  writes.emplace_back("params", *params);
  writes.emplace_back("actions", std::move(actions));
  // The server keeps the delay as a float: the kept number stands where it is the same one, and a
  // kept 0 where the server holds none.
  const auto [kept_delay, delay_kept] = d.GetOkExists("alert_delay");
  const double kept_number = delay_kept ? kept_delay.AsFloat() : 0;
  // The comparison is made in float. A configured 0.1 comes back as about 0.100000001 once widened
  // to double, which would look like a change; as floats the two are equal, so the kept 0.1 is
  // written. If someone set 5 on the server, the numbers differ and 5 is stored.
  if (rule->AlertDelay) {
    writes.emplace_back("alert_delay", delay_kept && static_cast<float>(kept_number) == *rule->AlertDelay
                                           ? kept_delay
                                           : sch::Dyn(static_cast<double>(*rule->AlertDelay)));
  } else {
    // With no delay on the server, a kept 0 stays 0, while a kept 3 becomes null so that the next
    // plan shows the difference.
    writes.emplace_back("alert_delay", delay_kept && kept_number == 0 ? kept_delay : sch::Dyn());
  }
  // Returning `gd` on success passes on any warnings that came with the fetched rule.
  if (auto sd = utils::SetAttributes(d, writes); sd.HasError()) return sd;
  return gd;
}

using RuleCall = clients::pravine::Found<models::AlertingRule> (*)(const common::Context&,
                                                                   const clients::pravine::AlertingClientSource&,
                                                                   const models::AlertingRule&);

// Create and update: the model from the plan (gated by the server's version), the call, then a read.
utils::Diagnostics WriteRule(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta, RuleCall call) {
  // `call` is the one thing that differs between create and update; the model, the version checks
  // and the final read are shared.
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  // The version is fetched first because building the model depends on it. If it is unknown the
  // write stops, as no version check could be answered.
  auto [version, vd] = api->ServerVersion(ctx);
  if (vd.HasError()) return vd;
  if (!version) return utils::Errorf("unable to determine the server version");
  auto [rule, rd] = GetAlertingRuleFromResourceData(d, *version);
  if (rd.HasError()) return rd;
  auto [saved, sd] = call(ctx, clients::pravine::HolderAlertingSource(*api), rule);
  if (sd.HasError()) {
    // A create whose answer was refused after the rule was made: kept by its id beside the error,
    // Terraform taints it and the next apply replaces it.
    if (saved && d.Id().empty()) d.SetId(rule.SpaceID + "/" + saved->RuleID);
    return sd;
  }
  // The space comes from the plan and the rule id from the answer, since the server may have made
  // the id: space "default" and answer "abc" give "default/abc". It has to be set before the read,
  // which takes its target from this identifier.
  d.SetId(rule.SpaceID + "/" + saved->RuleID);
  // Reading back fills in what the server decides, such as `scheduled_task_id`, and stores the
  // rule as the server now holds it.
  return ResourceRuleRead(ctx, d, meta);
}

utils::Diagnostics ResourceRuleCreate(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  return WriteRule(ctx, d, meta, clients::pravine::CreateAlertingRule);
}

// A change to `rule_id`, `space_id`, `consumer` or `rule_type_id` forces a replacement, so an
// update works on the same rule and leaves the identifier the same.
utils::Diagnostics ResourceRuleUpdate(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  return WriteRule(ctx, d, meta, clients::pravine::UpdateAlertingRule);
}

// The rule id comes from the identifier and the space from the `space_id` attribute; they agree
// because `ResourceRuleRead` writes that attribute from the identifier.
utils::Diagnostics ResourceRuleDelete(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  auto dd = clients::pravine::DeleteAlertingRule(ctx, *api, id.ResourceId, d.Get("space_id").AsString());
  // The id is cleared only on success, so after a failed delete the rule stays in the state and
  // can be deleted again.
  if (!dd.HasError()) d.SetId("");
  return dd;
}

// "^[1-9][0-9]*(?:d|h|m|s)$": the durations of rule intervals and throttles.
sch::SchemaValidateFunc StringIsAlertingDuration() {
  // One whole number without a leading zero, then one unit: "10m" and "1h" pass; "0m", "1.5h",
  // "1h30m", "10" and the empty string do not.
  return val::StringMatch(
      "^[1-9][0-9]*(?:d|h|m|s)$",
      "string is not a valid Alerting duration in seconds (s), minutes (m), hours (h), or days (d)");
}

}  // namespace

// Defines the attributes and ties them to the functions above. The nested blocks are built from
// the inside out, as each becomes the `Elem` of the next: `timeframe` in `alerts_filter`, then
// that and `frequency` in `action`. The attribute names are repeated as plain strings in the model
// builders and in `ResourceRuleRead`, so a rename has to be made in all of them.
std::shared_ptr<sch::Resource> ResourceAlertingRule() {
  // All four members are required, so the model builder reads them without asking whether they are
  // set.
  sch::Resource timeframe{
      .Schema = {
          {"days", sch::Schema{.Type = sch::TypeList,
                               .Required = true,
                               .Description = "Defines the days of the week that the action can run, represented as an "
                                              "array of numbers. For example, 1 represents Monday. An empty array is "
                                              "equivalent to specifying all the days of the week.",
                               .Elem = sch::Schema{.Type = sch::TypeInt, .ValidateFunc = val::IntBetween(1, 7)}}},
          {"timezone",
           sch::Schema{
               .Type = sch::TypeString, .Required = true, .Description = "The ISO time zone for the hours values."}},
          {"hours_start", sch::Schema{.Type = sch::TypeString,
                                      .Required = true,
                                      .Description = "The start of the time frame in 24-hour notation (HH:mm).",
                                      .ValidateFunc = Hours()}},
          {"hours_end", sch::Schema{.Type = sch::TypeString,
                                    .Required = true,
                                    .Description = "The end of the time frame in 24-hour notation (HH:mm).",
                                    .ValidateFunc = Hours()}},
      }};
  // Both members are optional, so an empty block passes the schema; the model builder and
  // `ActionsToState` each handle that case.
  sch::Resource alerts_filter{
      .Schema = {
          {"pql", sch::Schema{.Type = sch::TypeString,
                              .Optional = true,
                              .Description = "Defines a query filter that determines whether the action runs."}},
          {"timeframe", sch::Schema{.Type = sch::TypeList,
                                    .Optional = true,
                                    .Description = "Defines a period that limits whether the action runs.",
                                    .Elem = timeframe,
                                    .MaxItems = 1}},
      }};
  // The schema accepts this block whatever the server's version; the 8.6.0 limit is applied while
  // the model is built, when the version is known.
  sch::Resource frequency{
      .Schema = {
          {"summary",
           sch::Schema{
               .Type = sch::TypeBool, .Required = true, .Description = "Indicates whether the action is a summary."}},
          {"notify_when", sch::Schema{.Type = sch::TypeString,
                                      .Required = true,
                                      .Description = "Defines how often alerts generate actions. One of "
                                                     "`onActionGroupChange`, `onActiveAlert`, or `onThrottleInterval`.",
                                      .ValidateFunc = val::StringInSlice(kNotifyWhen, false)}},
          {"throttle",
           sch::Schema{.Type = sch::TypeString,
                       .Optional = true,
                       .Description = "Defines how often an alert generates repeated actions. This custom "
                                      "action interval must be specified in seconds, minutes, hours, or days. "
                                      "For example, 10m or 1h.",
                       .ValidateFunc = StringIsAlertingDuration()}},
      }};
  // `frequency` and `alerts_filter` are lists with `MaxItems` 1, which is why the code reads index
  // 0 and no other. An action without a group gets "default", so the model has a group even when
  // none is written.
  sch::Resource action{
      .Schema = {
          {"group", sch::Schema{.Type = sch::TypeString,
                                .Optional = true,
                                .Default = "default",
                                .Description = "The group name, which affects when the action runs (for example, when "
                                               "the threshold is met or when the alert is recovered)."}},
          {"id", sch::Schema{.Type = sch::TypeString,
                             .Required = true,
                             .Description = "The identifier for the connector saved object."}},
          {"params", Json("The parameters for the action, which are sent to the connector.")},
          {"frequency",
           sch::Schema{.Type = sch::TypeList,
                       .Optional = true,
                       .Description = "The properties that affect how often actions are generated. If the "
                                      "rule type supports setting summary to true, the action can be a "
                                      "summary of alerts at the specified notification interval. Cannot be "
                                      "combined with a rule-level `notify_when` or `throttle`.",
                       .Elem = frequency,
                       .MaxItems = 1}},
          {"alerts_filter",
           sch::Schema{.Type = sch::TypeList,
                       .Optional = true,
                       .Description = "Conditions that affect whether the action runs. If you specify "
                                      "multiple conditions, all conditions must be met for the action to run.",
                       .Elem = alerts_filter,
                       .MaxItems = 1}},
      }};

  auto r = std::make_shared<sch::Resource>();
  r->Description = "Creates a Pravine alerting rule.";
  // `rule_id` is both optional and computed: a written id is used, an omitted one is filled from
  // the server without showing as a change. `alert_delay` has no default, which leaves an omitted
  // delay distinct from a written 0.
  r->Schema = {
      {"id",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "Internal identifier of the resource."}},
      {"rule_id", sch::Schema{.Type = sch::TypeString,
                              .Optional = true,
                              .Computed = true,
                              .ForceNew = true,
                              .Description = "A UUID v1 or v4 to use instead of a randomly generated ID. Servers "
                                             "before 8.17.0 expect a version 1 or version 4 UUID; later ones take "
                                             "any text."}},
      {"space_id", sch::Schema{.Type = sch::TypeString,
                               .Optional = true,
                               .ForceNew = true,
                               .Default = "default",
                               .Description = "An identifier for the space. If space_id is not provided, the default "
                                              "space is used."}},
      {"name", sch::Schema{.Type = sch::TypeString, .Required = true, .Description = "The name of the rule."}},
      {"consumer", sch::Schema{.Type = sch::TypeString,
                               .Required = true,
                               .ForceNew = true,
                               .Description = "The name of the application or feature that owns the rule."}},
      {"notify_when", sch::Schema{.Type = sch::TypeString,
                                  .Optional = true,
                                  .Description = "Defines how often alerts generate actions. One of "
                                                 "`onActionGroupChange`, `onActiveAlert`, or `onThrottleInterval`. "
                                                 "Required on servers before 8.6.0. Deprecated since 8.13.0 in favour "
                                                 "of the action frequency's `notify_when`.",
                                  .ValidateFunc = val::StringInSlice(kNotifyWhen, false)}},
      {"params", Json("The rule parameters, which differ for each rule type.")},
      {"rule_type_id", sch::Schema{.Type = sch::TypeString,
                                   .Required = true,
                                   .ForceNew = true,
                                   .Description = "The ID of the rule type that you want to call when the rule is "
                                                  "scheduled to run."}},
      {"interval", sch::Schema{.Type = sch::TypeString,
                               .Required = true,
                               .Description = "The check interval, which specifies how frequently the rule conditions "
                                              "are checked. The interval must be specified in seconds, minutes, hours "
                                              "or days.",
                               .ValidateFunc = StringIsAlertingDuration()}},
      {"actions", sch::Schema{.Type = sch::TypeList,
                              .Optional = true,
                              .Description = "An action that runs under defined conditions.",
                              .Elem = action}},
      {"enabled", sch::Schema{.Type = sch::TypeBool,
                              .Optional = true,
                              .Description = "Indicates if you want to run the rule on an interval basis."}},
      {"tags", sch::Schema{.Type = sch::TypeList,
                           .Optional = true,
                           .Description = "A list of tag names that are applied to the rule.",
                           .Elem = sch::Schema{.Type = sch::TypeString}}},
      {"throttle", sch::Schema{.Type = sch::TypeString,
                               .Optional = true,
                               .Description = "Defines how often an alert generates repeated actions. This custom "
                                              "action interval must be specified in seconds, minutes, hours, or days. "
                                              "For example, 10m or 1h. Applies only with `notify_when` set to "
                                              "`onThrottleInterval`. Deprecated since 8.13.0 in favour of the action "
                                              "frequency's `throttle`.",
                               .ValidateFunc = StringIsAlertingDuration()}},
      {"scheduled_task_id", sch::Schema{.Type = sch::TypeString,
                                        .Computed = true,
                                        .Description = "ID of the scheduled task that will execute the alert."}},
      {"last_execution_status",
       sch::Schema{
           .Type = sch::TypeString, .Computed = true, .Description = "Status of the last execution of this rule."}},
      {"last_execution_date",
       sch::Schema{
           .Type = sch::TypeString, .Computed = true, .Description = "Date of the last execution of this rule."}},
      {"alert_delay", sch::Schema{.Type = sch::TypeFloat,
                                  .Optional = true,
                                  .Description = "A number that indicates how many consecutive runs need to meet the "
                                                 "rule conditions for an alert to occur."}},
  };
  r->CreateContext = utils::SdkCrud(ResourceRuleCreate);
  r->ReadContext = utils::SdkCrud(ResourceRuleRead);
  r->UpdateContext = utils::SdkCrud(ResourceRuleUpdate);
  r->DeleteContext = utils::SdkCrud(ResourceRuleDelete);
  // The id given to the import is taken as it is and then read, so it must already have the
  // "<space>/<rule id>" form. `ResourceRuleRead` fills in the rest.
  r->Importer = sch::ImportStatePassthroughContext();
  return r;
}

}  // namespace pravine
