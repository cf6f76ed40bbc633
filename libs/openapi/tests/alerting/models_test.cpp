// Alerting records: what each writes and how answers are read, expected JSON written by hand.
#include <gtest/gtest.h>

#include "generated/alerting/models.h"

namespace alerting {
namespace {

// Encodes a record for comparison. A failure is reported without ending the test, and the returned
// "<error>" equals none of the expected JSON texts, so the comparison fails too and no failed
// result is dereferenced.
template <class T>
std::string Enc(const T& v) {
  auto r = openapi::Marshal(v);
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message());
  return r.ok() ? *r : "<error>";
}
// Reads text into a value-initialised record, so members missing from the text keep their
// defaults. It uses EXPECT because gtest's ASSERT macros need a function returning void; after a
// failure the caller still gets a record and goes on.
template <class T>
T Dec(const std::string& text) {
  T v{};
  auto st = openapi::Unmarshal(text, v);
  EXPECT_TRUE(st.ok()) << text << ": " << (st.ok() ? "" : st.error().message());
  return v;
}
// Returns the reader's message, or an empty string when the text was accepted. An empty string
// contains none of the expected fragments, so wrongly accepted input fails its case.
template <class T>
std::string DecErr(const std::string& text) {
  T v{};
  auto st = openapi::Unmarshal(text, v);
  return st.ok() ? "" : st.error().message();
}

// Compares whole encoded strings, so key order, escapes and the difference between an absent key
// and a null one all count.
TEST(AlertingModels, Writes) {
  struct Case {
    const char* name;
    std::string got, want;
  };
  // Left untouched, like m401 below: this model still writes its zero values, "" and 0, while the
  // 401 model leaves its unset member out.
  Model400Response m400;
  Model401Response m401;
  Model401Response m401msg;
  m401msg.Message = "m";
  // Initialised by position, so reordering the struct's members would put these values under other
  // keys.
  Model400Response m400full{"e", "m", 400};
  // Params and Schedule are left alone on purpose: the expected text shows them written as null
  // and {}, while unset optional members have no key.
  CreateRuleRequest minimal;
  minimal.Consumer = "alerts";
  minimal.Name = "n";
  minimal.RuleTypeId = ".index-threshold";
  // Starts from the required members, so the differences between the two expected texts come from
  // the lines below.
  CreateRuleRequest full = minimal;
  // A list that is set but empty is written as [], unlike the unset one in minimal, which has no
  // key.
  full.Actions = std::vector<ActionsInner>{};
  // An empty object is written as {}, where the default value is written as null.
  full.Params = Json::object();
  // An explicit null writes "throttle":null; never touching the member, as in minimal, writes
  // nothing.
  full.Throttle.SetNull();
  full.NotifyWhen = NotifyWhen("onActiveAlert");
  full.AlertDelay = AlertDelay{3};
  full.Tags = std::vector<std::string>{"a&b"};
  full.Schedule.Interval = "1m";
  UpdateRuleRequest update;
  update.Name = "n";
  ActionsInnerFrequency freq;
  ActionsInnerAlertsFilterQuery q;
  q.Pql = "x:1";
  q.Filters = std::vector<Filter>{};
  Filter filter;
  // The nested braces form one key with its value, hence an object, which is expected under the
  // key "$state".
  filter.State = Json{{"store", "appState"}};
  filter.Meta = FilterMeta{};
  filter.Meta->ControlledBy = "c";
  filter.Meta->IsMultiIndex = true;
  ActionsInnerAlertsFilterTimeframeHours hours{"17:00", "08:00"};
  // Its two timestamps have different defaults: created_at is a time, whose zero value is written
  // as year 1, while updated_at is plain text and comes out empty.
  RuleResponseProperties resp;
  AlertDelay delay{2};
  // Guards the number format: widened to double, 0.1f would print as 0.10000000149011612, but the
  // expected text is 0.1.
  AlertDelay tenth{0.1f};
  GetAlertingHealth200Response health;
  GetAlertingHealth200Response health_read;
  // Each enclosing optional has to be created before the status inside it can be set.
  health_read.AlertingFrameworkHealth.emplace().ReadHealth.emplace().Status = "ok";
  FindRulesHasReferenceParameter ref;
  ref.Id.SetNull();
  GetRuleTypes200ResponseInnerActionVariablesContextInner ctxvar;
  ctxvar.Name.SetNull();
  GetRuleTypes200ResponseInnerActionVariablesContextInner ctxvar2;
  // Name is set before description, yet the output must have description first.
  ctxvar2.Name.Set("n");
  ctxvar2.Description.Set("d");
  GetRuleTypes200ResponseInnerAuthorizedConsumers consumers;
  // The second member is given as absent, so only "all" appears in the output.
  consumers.StackAlerts = GetRuleTypes200ResponseInnerAuthorizedConsumersAlerts{true, std::nullopt};
  LegacyCreateAlertRequestProperties legacy;
  legacy.AlertTypeId = "t";
  legacy.Consumer = "c";
  legacy.Name = "n";
  legacy.NotifyWhen = "onActiveAlert";
  // Shows that an explicit false is written, whereas legacy itself, with Enabled unset, has no
  // "enabled" key.
  LegacyCreateAlertRequestProperties legacy_off = legacy;
  legacy_off.Enabled = false;
  LegacyUpdateAlertRequestProperties legacy_update;
  // The missing middle element must keep its place as null, so that "c" stays third.
  legacy_update.Tags = std::vector<std::optional<std::string>>{"a", std::nullopt, "c"};
  LegacyUpdateAlertRequestPropertiesActionsInner legacy_action;

  // The records are encoded while this table is built, so they must be complete by here; later
  // changes do not reach the stored strings.
  std::vector<Case> cases = {
      {"400 model with nothing set writes all three keys", Enc(m400), R"({"error":"","message":"","statusCode":0})"},
      {"401 model with nothing set", Enc(m401), "{}"},
      {"401 model with a message", Enc(m401msg), R"({"message":"m"})"},
      {"keys sorted whatever the declared order", Enc(m400full), R"({"error":"e","message":"m","statusCode":400})"},
      {"create rule with only its required members", Enc(minimal),
       R"({"consumer":"alerts","name":"n","params":null,"rule_type_id":".index-threshold","schedule":{}})"},
      {"create rule with everything", Enc(full),
       R"({"actions":[],"alert_delay":{"active":3},"consumer":"alerts","name":"n","notify_when":"onActiveAlert","params":{},"rule_type_id":".index-threshold","schedule":{"interval":"1m"},"tags":["a\u0026b"],"throttle":null})"},
      {"update rule never writes consumer, enabled or rule type", Enc(update),
       R"({"name":"n","params":null,"schedule":{}})"},
      {"frequency with nothing set", Enc(freq), R"({"notify_when":"","summary":false})"},
      {"query with an empty filter list", Enc(q), R"({"filters":[],"pql":"x:1"})"},
      {"filter state under $state, camel-case meta keys", Enc(filter),
       R"({"$state":{"store":"appState"},"meta":{"controlledBy":"c","isMultiIndex":true}})"},
      {"hours declared end first, written sorted", Enc(hours), R"({"end":"17:00","start":"08:00"})"},
      {"answer with nothing set: required nullable and required lists as null", Enc(resp),
       R"({"actions":null,"api_key_owner":null,"consumer":"","created_at":"0001-01-01T00:00:00Z","created_by":null,"enabled":false,"execution_status":{},"id":"","mute_all":false,"muted_alert_ids":null,"name":"","params":null,"rule_type_id":"","schedule":{},"tags":null,"throttle":null,"updated_at":"","updated_by":null})"},
      {"alert delay count", Enc(delay), R"({"active":2})"},
      {"32-bit float 0.1", Enc(tenth), R"({"active":0.1})"},
      {"empty health report", Enc(health), "{}"},
      {"health report with one read status", Enc(health_read),
       R"({"alerting_framework_health":{"read_health":{"status":"ok"}}})"},
      {"reference with id null", Enc(ref), R"({"id":null})"},
      {"context variable with name null", Enc(ctxvar), R"({"name":null})"},
      {"context variable keys sorted", Enc(ctxvar2), R"({"description":"d","name":"n"})"},
      {"one authorised consumer", Enc(consumers), R"({"stackAlerts":{"all":true}})"},
      {"legacy create with its required members", Enc(legacy),
       R"({"alertTypeId":"t","consumer":"c","name":"n","notifyWhen":"onActiveAlert","params":null,"schedule":{}})"},
      {"legacy create enabled false", Enc(legacy_off),
       R"({"alertTypeId":"t","consumer":"c","enabled":false,"name":"n","notifyWhen":"onActiveAlert","params":null,"schedule":{}})"},
      {"legacy update tags with a missing element", Enc(legacy_update),
       R"({"name":"","notifyWhen":"","params":null,"schedule":{},"tags":["a",null,"c"]})"},
      {"legacy action with nothing set", Enc(legacy_action), R"({"actionTypeId":"","group":"","id":"","params":null})"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
  // Unset goes back from null to absent, so the output changes from {"id":null} to {}.
  ref.Id.Unset();
  EXPECT_EQ(Enc(ref), "{}");
}

// Reads a full answer, checks single members, then encodes the record again to see what a round
// trip keeps, adds and reorders.
TEST(AlertingModels, ReadsRuleAnswers) {
  // The text also holds a key the record does not know, "unknown", which must not make the read
  // fail.
  auto rule = Dec<RuleResponseProperties>(R"({
    "id":"r1","name":"n","consumer":"alerts","enabled":true,"rule_type_id":".fk-query","mute_all":false,
    "created_at":"2024-05-01T10:00:00.123Z","updated_at":"yesterday","notify_when":null,"throttle":"1m",
    "schedule":{"interval":"1m"},"params":{"size":100},"tags":["t"],"muted_alert_ids":[],"created_by":"admin",
    "execution_status":{"status":"ok","last_execution_date":"2024-05-01T10:01:00Z","last_duration":12},
    "actions":[{"group":"default","id":"c1","params":{"message":"<hi>"},"frequency":{"notify_when":"onActiveAlert","summary":false,"throttle":null},
                "alerts_filter":{"query":{"pql":"a","filters":[{"$state":{"store":"appState"},"meta":{"alias":null}}]}}}],
    "api_key_created_by_user":false,"next_run":null,"revision":3,"unknown":{"x":1}})");
  EXPECT_EQ(rule.Id, "r1");
  // A null that was sent counts as present: IsNull and Has are both true, while Get falls back to
  // an empty string.
  EXPECT_TRUE(rule.NotifyWhen.IsNull());
  EXPECT_TRUE(openapi::Has(rule, &RuleResponseProperties::NotifyWhen));
  EXPECT_EQ(openapi::Get(rule, &RuleResponseProperties::NotifyWhen), "");
  // Taken as plain text, so a value that is no date is accepted here; created_at would refuse it.
  EXPECT_EQ(rule.UpdatedAt, "yesterday");
  // The fraction .123 of a second is 123 * 1,000,000 = 123,000,000 nanoseconds.
  EXPECT_EQ(rule.CreatedAt.Nanos, 123000000);
  // The key is missing from the text, so the member is unset, not null; encoding below writes null
  // all the same.
  EXPECT_FALSE(rule.ApiKeyOwner.IsSet());
  // Ends the test here if the list is missing, because the lines below dereference it.
  ASSERT_TRUE(rule.Actions);
  EXPECT_EQ((*rule.Actions)[0].Frequency->NotifyWhen.value, "onActiveAlert");
  EXPECT_TRUE((*rule.Actions)[0].AlertsFilter->Query->Filters->at(0).Meta->Alias.IsNull());
  EXPECT_EQ((*rule.Actions)[0].AlertsFilter->Query->Filters->at(0).State->at("store"), "appState");
  // Written again: an absent api_key_owner comes out as null, keys sorted at every level.
  auto again = Enc(rule);
  EXPECT_NE(again.find(R"("api_key_owner":null)"), std::string::npos);
  EXPECT_NE(
      again.find(
          R"("actions":[{"alerts_filter":{"query":{"filters":[{"$state":{"store":"appState"},"meta":{"alias":null}}],"pql":"a"}},"frequency":{"notify_when":"onActiveAlert","summary":false,"throttle":null},"group":"default","id":"c1","params":{"message":"\u003chi\u003e"}}])"),
      std::string::npos)
      << again;

  // An answer with nearly everything missing is still read without error; the absent list is
  // written back as null, not as [].
  auto bare = Dec<RuleResponseProperties>(R"({"id":"r"})");
  EXPECT_FALSE(bare.Actions);
  EXPECT_NE(Enc(bare).find(R"("actions":null)"), std::string::npos);
}

// Each case feeds one bad value and looks for a fragment of the message, so the rest of the
// wording may change freely.
TEST(AlertingModels, ReadFailures) {
  struct Case {
    const char* name;
    std::string err, want;
  };
  // Some inputs are near misses: "onactivealert" differs from the valid value only in case, and
  // 4294967296 is 2^32, where int32 ends at 2147483647. The key "dynamic" must be text in one
  // record and a boolean in the other, so each gets the other's type.
  std::vector<Case> cases = {
      {"frequency notify_when outside the values",
       DecErr<RuleResponseProperties>(R"({"actions":[{"frequency":{"notify_when":"onactivealert"}}]})"),
       "onactivealert is not a valid NotifyWhen"},
      {"notify_when a number", DecErr<ActionsInnerFrequency>(R"({"notify_when":1})"), "cannot unmarshal number"},
      {"created_at not RFC 3339", DecErr<RuleResponseProperties>(R"({"created_at":"May 1"})"), "RFC 3339"},
      {"page beyond 32 bits", DecErr<FindRules200Response>(R"({"page":4294967296})"), "int32"},
      {"status a number", DecErr<GetAlertingHealth200ResponseAlertingFrameworkHealthReadHealth>(R"({"status":1})"),
       "string"},
      {"alerts dynamic a boolean", DecErr<GetRuleTypes200ResponseInnerAlerts>(R"({"dynamic":true})"), "string"},
      {"field map dynamic a string", DecErr<FieldmapProperties>(R"({"dynamic":"true"})"), "bool"},
      {"ignore_above with a fraction", DecErr<FieldmapProperties>(R"({"ignore_above":1.5})"), "int32"},
      {"legacy createdAt not RFC 3339", DecErr<AlertResponseProperties>(R"({"createdAt":"x"})"), "RFC 3339"},
      {"legacy tags an object", DecErr<AlertResponseProperties>(R"({"tags":{}})"), "array"},
  };
  for (const auto& c : cases) EXPECT_NE(c.err.find(c.want), std::string::npos) << c.name << ": " << c.err;
  // A frequency whose notify_when is null reads as one without it, and the rule with it.
  auto rule = Dec<RuleResponseProperties>(R"({"id":"r","actions":[{"group":"default","id":"c1",
      "frequency":{"notify_when":null,"summary":true,"throttle":null}}]})");
  ASSERT_TRUE(rule.Actions && (*rule.Actions)[0].Frequency);
  // Null leaves the value empty and does not raise the "not a valid NotifyWhen" error that a wrong
  // text gets.
  EXPECT_EQ((*rule.Actions)[0].Frequency->NotifyWhen.value, "");
  // Members after the null are still read.
  EXPECT_TRUE((*rule.Actions)[0].Frequency->Summary);
  // The optional rule-level notify_when of a request is left absent by null.
  auto req = Dec<CreateRuleRequest>(R"({"notify_when":null})");
  EXPECT_FALSE(req.NotifyWhen);
}

// Checks how null, absent and empty differ from member to member, and that keys match only in
// their exact spelling.
TEST(AlertingModels, ReadsSearchTypesAndLegacyAnswers) {
  // An empty list counts as present and is written back as []; the read of {} below has no list at
  // all.
  auto page = Dec<FindRules200Response>(R"({"data":[],"page":1})");
  EXPECT_TRUE(openapi::Has(page, &FindRules200Response::Data));
  EXPECT_EQ(Enc(page), R"({"data":[],"page":1})");
  EXPECT_FALSE(openapi::Has(Dec<FindRules200Response>("{}"), &FindRules200Response::Data));

  auto ref = Dec<FindRulesHasReferenceParameter>(R"({"id":null})");
  EXPECT_TRUE(openapi::Has(ref, &FindRulesHasReferenceParameter::Id));
  // The null pointer says there is no value, and the true beside it says the key was given.
  EXPECT_EQ(openapi::GetOk(ref, &FindRulesHasReferenceParameter::Id),
            (std::pair<const std::string*, bool>{nullptr, true}));

  // This member has no separate null state: a null status reads like a missing one.
  auto entry = Dec<GetAlertingHealth200ResponseAlertingFrameworkHealthReadHealth>(R"({"status":null})");
  EXPECT_FALSE(entry.Status);

  // The "observability" consumer is accepted on reading but is gone from the text written below.
  auto type = Dec<GetRuleTypes200ResponseInner>(R"({"alerts":{"mappings":{"fieldMap":{}}},"has_fields_for_a_a_d":true,
      "authorized_consumers":{"stackAlerts":{"all":true},"observability":{"all":true}}})");
  EXPECT_TRUE(type.Alerts->Mappings->FieldMap);
  EXPECT_EQ(type.HasFieldsForAAD, true);
  EXPECT_EQ(
      Enc(type),
      R"({"alerts":{"mappings":{"fieldMap":{}}},"authorized_consumers":{"stackAlerts":{"all":true}},"has_fields_for_a_a_d":true})");
  // The more natural spelling of the key is not recognised and leaves the member empty.
  EXPECT_FALSE(Dec<GetRuleTypes200ResponseInner>(R"({"has_fields_for_aad":true})").HasFieldsForAAD);
  EXPECT_FALSE(Dec<GetRuleTypes200ResponseInnerAlerts>(R"({"mappings":{}})").Mappings->FieldMap);
  // The same input gives different results in two similar records: the context variable remembers
  // the null, while the state variable below treats it as absent.
  EXPECT_TRUE(Dec<GetRuleTypes200ResponseInnerActionVariablesContextInner>(R"({"name":null})").Name.IsSet());
  EXPECT_FALSE(Dec<GetRuleTypes200ResponseInnerActionVariablesStateInner>(R"({"name":null})").Name);

  // Of the two nulls, updatedBy is kept and written back, while createdBy reads as absent. The key
  // perPage does not survive the round trip either.
  auto alert =
      Dec<AlertResponseProperties>(R"({"updatedBy":null,"createdBy":null,"updatedAt":"whenever","perPage":1})");
  EXPECT_TRUE(alert.UpdatedBy.IsSet());
  EXPECT_FALSE(alert.ApiKeyOwner.IsSet());
  EXPECT_FALSE(alert.CreatedBy);
  EXPECT_EQ(Enc(alert), R"({"updatedAt":"whenever","updatedBy":null})");
  // The legacy answer expects camel case, so per_page is passed over without an error and perPage
  // gives 5.
  EXPECT_FALSE(Dec<LegacyFindAlerts200Response>(R"({"per_page":5})").PerPage);
  EXPECT_EQ(Dec<LegacyFindAlerts200Response>(R"({"perPage":5})").PerPage, 5);

  // An object is kept as it stands, while the null state reads as absent and so disappears from
  // the output.
  auto vars = Dec<LegacyGetAlertTypes200ResponseInnerActionVariables>(R"({"params":{"a":1},"state":null})");
  EXPECT_TRUE(vars.Params);
  EXPECT_FALSE(vars.State);
  EXPECT_EQ(Enc(vars), R"({"params":{"a":1}})");
  EXPECT_FALSE(Dec<LegacyGetAlertTypes200ResponseInnerActionGroupsInner>(R"({"name":null})").Name);
  // Unlike the action group above, the recovery group remembers a null name and writes it back.
  auto recovery = Dec<LegacyGetAlertTypes200ResponseInnerRecoveryActionGroup>(R"({"name":null})");
  EXPECT_TRUE(recovery.Name.IsSet());
  EXPECT_EQ(Enc(recovery), R"({"name":null})");
  // The reading side of the tags case in Writes: the null element still counts towards the size of
  // 3. The size is asserted first because the next line indexes the list.
  auto tags = Dec<LegacyUpdateAlertRequestProperties>(R"({"tags":["a",null,"c"]})");
  ASSERT_EQ(tags.Tags->size(), 3u);
  EXPECT_FALSE((*tags.Tags)[1]);
}

}  // namespace
}  // namespace alerting
