// The integration policy's own rules: which inputs a state holds, and the secrets store.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "internal/tavrin/integration_policy/integration_policy.h"

namespace types = framework::types;

namespace fw = framework;

namespace {

using namespace tavrin::integration_policy;
using nlohmann::json;

const common::Context kCtx = common::Context::Background();

std::vector<IntegrationPolicyInputModel> Records(const std::vector<std::string>& ids) {
  std::vector<IntegrationPolicyInputModel> out;
  for (const auto& id : ids) {
    IntegrationPolicyInputModel r;
    r.InputID = types::StringValue(id);
    out.push_back(r);
  }
  return out;
}
// Turns the result back into plain ids without sorting or removing repeats, so comparing two
// vectors also catches a wrong order or a missing duplicate.
std::vector<std::string> Ids(const std::vector<IntegrationPolicyInputModel>& records) {
  std::vector<std::string> out;
  for (const auto& r : records) out.push_back(r.InputID.ValueString());
  return out;
}

TEST(IntegrationPolicyInputs, WhichAndInWhatOrder) {
  struct Row {
    const char* name;
    std::vector<std::string> answered;
    // None and an empty list are different inputs. Under kListed an empty list with a and b
    // answered selects nothing, while none with c, a and b answered selects all three, sorted by
    // id.
    std::optional<std::vector<std::string>> listed;
    InputSelection selection;
    std::vector<std::string> want;
  };
  // In the first row the answer a, b, c meets the list b, a: the list sets the order, and c falls
  // out because it is not named there. The modes part over an id the answer lacks: kPlanned keeps
  // x, kListed drops gone. kAll does not use the list, so listing b alone still gives a, b, c.
  const Row rows[] = {
      // Tavrin answers the package's other inputs too; the state after an apply holds the plan's.
      {"apply: the plan's inputs in its order, extra ones dropped",
       {"a", "b", "c"},
       {{"b", "a"}},
       InputSelection::kPlanned,
       {"b", "a"}},
      {"apply: a planned input the answer lacks stays", {"a"}, {{"a", "x"}}, InputSelection::kPlanned, {"a", "x"}},
      {"apply: an id planned twice stays twice", {"a", "b"}, {{"a", "a"}}, InputSelection::kPlanned, {"a", "a"}},
      {"apply: no planned inputs, none kept", {"a", "b"}, {{}}, InputSelection::kPlanned, {}},
      {"refresh: the prior order, extra ones dropped",
       {"a", "b", "c"},
       {{"c", "a"}},
       InputSelection::kListed,
       {"c", "a"}},
      {"refresh: one the answer lost goes", {"x"}, {{"gone", "x"}}, InputSelection::kListed, {"x"}},
      {"refresh: an empty prior list stays empty", {"a", "b"}, {{}}, InputSelection::kListed, {}},
      {"refresh: no prior list at all, by id", {"c", "a", "b"}, std::nullopt, InputSelection::kListed, {"a", "b", "c"}},
      {"import: every input by id, whatever is listed",
       {"c", "a", "b"},
       {{"b"}},
       InputSelection::kAll,
       {"a", "b", "c"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::optional<std::vector<IntegrationPolicyInputModel>> listed;
    if (row.listed) listed = Records(*row.listed);
    EXPECT_EQ(Ids(SelectInputs(Records(row.answered), listed, row.selection)), row.want);
  }
}

// What a kept input holds: after an apply the plan's known values (Terraform takes back no other)
// and the answer's where the plan knew none; after a refresh the answer's.
TEST(IntegrationPolicyInputs, ValuesOfAKeptInput) {
  // The plan mixes known members with an unknown one, and the answer differs from it in both known
  // values, so the rows show member by member where a value came from.
  IntegrationPolicyInputModel planned;
  planned.InputID = types::StringValue("in");
  planned.Enabled = types::BoolValue(true);
  planned.StreamsJson = fw::jsontypes::NewNormalizedUnknown();
  planned.VarsJson = fw::jsontypes::NewNormalizedValue(R"({"a": 1})");
  IntegrationPolicyInputModel answered;
  answered.InputID = types::StringValue("in");
  answered.Enabled = types::BoolValue(false);
  answered.StreamsJson = fw::jsontypes::NewNormalizedValue(R"({"s":{"enabled":true}})");
  answered.VarsJson = fw::jsontypes::NewNormalizedValue(R"({"a":2})");
  struct Row {
    const char* name;
    std::vector<IntegrationPolicyInputModel> answered;
    InputSelection selection;
    types::Bool enabled;
    Normalized streams, vars;
  };
  // StreamsJson, unknown in the plan, takes the answer's text when the input is answered and turns
  // null when it is not. Enabled is false only in the refresh row, where the planned input plays
  // the prior state and its true gives way.
  const Row rows[] = {
      {"apply keeps what the plan knew, takes the rest from the answer",
       {answered},
       InputSelection::kPlanned,
       types::BoolValue(true),
       answered.StreamsJson,
       planned.VarsJson},
      {"apply without the input in the answer leaves nothing unknown",
       {},
       InputSelection::kPlanned,
       types::BoolValue(true),
       fw::jsontypes::NewNormalizedNull(),
       planned.VarsJson},
      {"refresh takes the answer's values",
       {answered},
       InputSelection::kListed,
       types::BoolValue(false),
       answered.StreamsJson,
       answered.VarsJson},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto got = SelectInputs(row.answered, std::vector{planned}, row.selection);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].InputID.ValueString(), "in");
    EXPECT_TRUE(got[0].Enabled.Equal(row.enabled)) << got[0].Enabled.ToString();
    EXPECT_TRUE(got[0].StreamsJson.Equal(row.streams)) << got[0].StreamsJson.ToString();
    EXPECT_TRUE(got[0].VarsJson.Equal(row.vars)) << got[0].VarsJson.ToString();
  }
  // An unknown flag the answer cannot fill becomes null, not unknown.
  planned.Enabled = types::BoolUnknown();
  auto got = SelectInputs({}, std::vector{planned}, InputSelection::kPlanned);
  EXPECT_TRUE(got[0].Enabled.IsNull());
}

// After a refresh a kept input's JSON holds what the prior state holds, with the answer's values:
// what Tavrin fills in (every variable of the package, every stream of the input) stays out; what
// else it holds shows: a configured member changed, a lost one and what the answer holds beside it,
// a member nobody configured where Tavrin adds none.
TEST(IntegrationPolicyInputs, RefreshKeepsTheAnswerToThePriorJson) {
  struct Row {
    const char* name;
    bool streams;                      // streams_json, else vars_json
    std::optional<std::string> prior;  // none: null
    std::string answered;
    std::string want;  // the state's text
  };
  const std::string streams =
      R"({"a":{"enabled":true,"vars":{"p":"/x","q":1}},"b":{"enabled":true,"vars":{"r":"30s"}}})";
  const std::string vars = R"({"o":{"k":1},"p":"/x","q":1})";
  // With the prior {"a":{"vars":{"p":"/y"}}} the result takes /x from the answer, while q, the
  // flag of a and stream b stay out. A prior member the answer lacks brings in its surroundings: a
  // lost z shows q next to p, but not the flag of a or stream b. A lost stream c does the same one
  // level up, so the full answer appears. Apart from that, a flag the prior does not name shows
  // when false and stays out when true.
  const Row rows[] = {
      {"streams: the prior's members, its own text", true, R"({ "a": {"vars": {"p": "/x"}} })", streams,
       R"({ "a": {"vars": {"p": "/x"}} })"},
      {"streams: a configured value changed", true, R"({"a":{"vars":{"p":"/y"}}})", streams,
       R"({"a":{"vars":{"p":"/x"}}})"},
      {"streams: a configured flag changed", true, R"({"b":{"enabled":false}})", streams, R"({"b":{"enabled":true}})"},
      {"streams: one named without its flag, disabled", true, R"({"a":{"vars":{"p":"/x"}}})",
       R"({"a":{"enabled":false,"vars":{"p":"/x","q":1}}})", R"({"a":{"enabled":false,"vars":{"p":"/x"}}})"},
      {"streams: a null flag is none", true, R"({"a":{"enabled":null,"vars":null}})", streams,
       R"({"a":{"enabled":null,"vars":null}})"},
      {"streams: a configured variable lost", true, R"({"a":{"vars":{"p":"/x","z":2}}})", streams,
       R"({"a":{"vars":{"p":"/x","q":1}}})"},
      {"streams: a configured stream lost", true, R"({"c":{"enabled":true}})", streams, streams},
      {"vars: the prior's members, its own text", false, R"({ "p": "/x" })", vars, R"({ "p": "/x" })"},
      {"vars: a configured value changed", false, R"({"p":"/y"})", vars, R"({"p":"/x"})"},
      {"vars: a configured variable lost", false, R"({"p":"/x","z":2})", vars, vars},
      {"vars: a member of a value only the answer holds", false, R"({"o":{}})", vars, R"({"o":{"k":1}})"},
      {"no prior value: the whole answer", true, std::nullopt, streams, streams},
      {"a prior value of another kind: the whole answer", false, "[1]", vars, vars},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    IntegrationPolicyInputModel prior;
    prior.InputID = types::StringValue("in");
    const Normalized given =
        row.prior ? fw::jsontypes::NewNormalizedValue(*row.prior) : fw::jsontypes::NewNormalizedNull();
    // One JSON member is under test in a row. The other is null in the prior and, through the copy
    // below, in the answer too, so it cannot affect the outcome.
    prior.StreamsJson = row.streams ? given : fw::jsontypes::NewNormalizedNull();
    prior.VarsJson = row.streams ? fw::jsontypes::NewNormalizedNull() : given;
    // Copying the prior gives the answer the same input id, without which kListed would drop the
    // input.
    IntegrationPolicyInputModel got = prior;
    (row.streams ? got.StreamsJson : got.VarsJson) = fw::jsontypes::NewNormalizedValue(row.answered);
    auto kept = SelectInputs({got}, std::vector{prior}, InputSelection::kListed);
    ASSERT_EQ(kept.size(), 1u);
    // Compares text, not parsed JSON. When nothing differs the prior's own spacing must survive,
    // as in { "p": "/x" }; a rebuilt value is compact, as in {"p":"/x"}.
    EXPECT_EQ((row.streams ? kept[0].StreamsJson : kept[0].VarsJson).ValueString(), row.want);
  }
}

// A returned policy whose variables come from `vars`, one input "in" with `input_vars` and one
// stream "s" with `stream_vars`, listing `refs`.
pvapi::PackagePolicy Answer(json vars, json input_vars, json stream_vars, std::vector<std::string> refs) {
  pvapi::PackagePolicy p;
  p.Id = "pp";
  p.Vars = vars.get<pvapi::AnyMap>();
  pvapi::PackagePolicyInputStream s;
  s.Vars = stream_vars.get<pvapi::AnyMap>();
  pvapi::PackagePolicyInput in;
  in.Vars = input_vars.get<pvapi::AnyMap>();
  in.Streams = std::map<std::string, pvapi::PackagePolicyInputStream>{{"s", s}};
  p.Inputs = std::map<std::string, pvapi::PackagePolicyInput>{{"in", in}};
  std::vector<pvapi::PackagePolicySecretRef> list;
  for (auto& id : refs) list.push_back({id});
  if (!refs.empty()) p.SecretReferences = list;
  return p;
}

// The shape by which the secrets code knows a reference: isSecretRef must be the boolean true,
// since the shapes table below shows that the text "true" does not count.
json Ref(const std::string& id) { return {{"id", id}, {"isSecretRef", true}}; }

// An entry without bytes yields JSON null, while a saved empty store yields {}. The checks against
// json::object() therefore prove that something was saved.
json Store(const fw::privatestate::ProviderData& priv) {
  auto [bytes, d] = priv.GetKey(kCtx, kSecretsKey);
  EXPECT_FALSE(d.HasError());
  return bytes.empty() ? json() : json::parse(bytes);
}

// One private state runs through the steps in order: the create fills it, the read trims it to the
// references still listed, and the last read empties it. The steps cannot be swapped, since the
// read gets hunter2 from what the create stored.
TEST(IntegrationPolicySecrets, WriteThenReadKeepsTheConfiguredValues) {
  pvapi::PackagePolicyRequest req;
  req.Vars = pvapi::AnyMap{{"password", "hunter2"}, {"host", "db"}};
  pvapi::PackagePolicyRequestInputStream rs;
  rs.Vars = pvapi::AnyMap{{"api_key", json{{"k", 1}}}};
  pvapi::PackagePolicyRequestInput ri;
  ri.Vars = pvapi::AnyMap{{"token", Ref("passed-through")}};
  ri.Streams = std::map<std::string, pvapi::PackagePolicyRequestInputStream>{{"s", rs}};
  req.Inputs = std::map<std::string, pvapi::PackagePolicyRequestInput>{{"in", ri}};

  auto created =
      Answer({{"password", Ref("r1")}, {"host", "db"}, {"orphan", Ref("r9")}}, {{"token", Ref("passed-through")}},
             {{"api_key", Ref("r2")}}, {"r1", "r2", "r9", "passed-through"});
  fw::privatestate::ProviderData priv;
  // Matches request and answer by variable: password is hunter2 in the request and reference r1 in
  // the answer, so the store maps r1 to hunter2. The answer is rewritten in place and then holds
  // the configured values.
  auto d = HandleReqRespSecrets(kCtx, req, &created, &priv);
  ASSERT_FALSE(d.HasError()) << d[0].Summary;
  EXPECT_EQ(json(*created.Vars), json::parse(R"({"password":"hunter2","host":"db","orphan":null})"));
  EXPECT_EQ(json(*created.Inputs->at("in").Vars), json({{"token", Ref("passed-through")}}));
  EXPECT_EQ(json(*created.Inputs->at("in").Streams->at("s").Vars), json::parse(R"({"api_key":{"k":1}})"));
  // A reference the configuration passed through is not learnt; one with no configured value is null.
  EXPECT_EQ(Store(priv), json::parse(R"({"r1":"hunter2","r2":{"k":1},"r9":null})"));
  auto [text, gd] = priv.GetKey(kCtx, kSecretsKey);
  EXPECT_EQ(text, R"({"r1":"hunter2","r2":{"k":1},"r9":null})");

  // A read puts the stored values back; a reference no longer listed is forgotten and stays a reference.
  auto read = Answer({{"password", Ref("r1")}, {"host", "db"}}, json::object(), {{"api_key", Ref("r2")}}, {"r1"});
  // Only r1 is listed, although api_key still points at r2. The stored {"k":1} for r2 is therefore
  // not put back, and api_key keeps its reference.
  d = HandleRespSecrets(kCtx, &read, &priv);
  ASSERT_FALSE(d.HasError());
  EXPECT_EQ(json(*read.Vars), json::parse(R"({"password":"hunter2","host":"db"})"));
  EXPECT_EQ(json(*read.Inputs->at("in").Streams->at("s").Vars), json({{"api_key", Ref("r2")}}));
  EXPECT_EQ(Store(priv), json::parse(R"({"r1":"hunter2"})"));

  // Without any reference listed the store empties.
  auto bare = Answer({{"host", "db"}}, json::object(), json::object(), {});
  ASSERT_FALSE(HandleRespSecrets(kCtx, &bare, &priv).HasError());
  EXPECT_EQ(Store(priv), json::object());
}

TEST(IntegrationPolicySecrets, VariableShapes) {
  struct Row {
    const char* name;
    json value;
    json want;  // discarded: removed from the map
  };
  // A value member marks a wrapper and is lifted out: {"type":"text","value":5} becomes 5. A true
  // isSecretRef marks a reference, which stays as it is when the store has no value for it. An
  // object that is neither is removed, while bare text, numbers and booleans pass through.
  const Row rows[] = {
      {"wrapped", {{"type", "text"}, {"value", 5}}, 5},
      {"wrapped null", {{"value", nullptr}}, nullptr},
      {"an object that is neither", {{"type", "text"}}, json(json::value_t::discarded)},
      {"isSecretRef as text is no reference", {{"id", "x"}, {"isSecretRef", "true"}}, json(json::value_t::discarded)},
      {"plain text", "abc", "abc"},
      {"plain number", 5, 5},
      {"plain boolean", true, true},
      {"a reference without an id stays", {{"isSecretRef", true}}, {{"isSecretRef", true}}},
      {"a reference nobody stored stays", Ref("unknown"), Ref("unknown")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The id unknown is listed but the store is empty, so the last row keeps its reference for
    // lack of a stored value, not because it was unlisted.
    auto p = Answer({{"v", row.value}}, json::object(), json::object(), {"unknown"});
    fw::privatestate::ProviderData priv;
    ASSERT_FALSE(HandleRespSecrets(kCtx, &p, &priv).HasError());
    // Null is a valid result, as the wrapped null row shows, so removal needs a marker of its own.
    if (row.want.is_discarded()) {
      EXPECT_FALSE(p.Vars->count("v")) << json(*p.Vars);
    } else {
      ASSERT_TRUE(p.Vars->count("v"));
      EXPECT_EQ(p.Vars->at("v"), row.want);
    }
    EXPECT_EQ(Store(priv), json::object());  // saved even when nothing changed
  }
}

TEST(IntegrationPolicySecrets, UnreadableStoreStopsBeforeAnyRewrite) {
  // Both texts are valid JSON but not an object, the form the store needs to map ids to values.
  for (const char* stored : {R"("text")", "[1]"}) {
    SCOPED_TRACE(stored);
    fw::privatestate::ProviderData priv;
    ASSERT_FALSE(priv.SetKey(kCtx, kSecretsKey, stored).HasError());
    auto p = Answer({{"password", Ref("r1")}}, json::object(), json::object(), {"r1"});
    // On the error nothing is half done: the password is still reference r1, and the stored text
    // is the same as before the call.
    auto d = HandleRespSecrets(kCtx, &p, &priv);
    ASSERT_TRUE(d.HasError());
    EXPECT_EQ(d[0].Summary, "could not unmarshal secret store");
    EXPECT_EQ(p.Vars->at("password"), Ref("r1"));
    EXPECT_EQ(priv.GetKey(kCtx, kSecretsKey).first, stored);
  }
}

}  // namespace
