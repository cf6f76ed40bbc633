// The integration policy's own rules: the order of inputs and the secrets store.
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
std::vector<std::string> Ids(const std::vector<IntegrationPolicyInputModel>& records) {
  std::vector<std::string> out;
  for (const auto& r : records) out.push_back(r.InputID.ValueString());
  return out;
}

TEST(IntegrationPolicyInputs, Order) {
  struct Row {
    const char* name;
    std::vector<std::string> answered, prior, want;
  };
  const Row rows[] = {
      {"the plan's order, extra inputs last", {"a", "b", "c"}, {"b", "a"}, {"b", "a", "c"}},
      {"no prior list: by id", {"c", "a", "b"}, {}, {"a", "b", "c"}},
      {"an id listed twice counts at its last place", {"a", "b"}, {"a", "b", "a"}, {"b", "a"}},
      {"prior ids the answer lacks", {"x"}, {"gone", "x"}, {"x"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto records = Records(row.answered);
    SortInputs(records, Records(row.prior));
    EXPECT_EQ(Ids(records), row.want);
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

json Ref(const std::string& id) { return {{"id", id}, {"isSecretRef", true}}; }

json Store(const fw::privatestate::ProviderData& priv) {
  auto [bytes, d] = priv.GetKey(kCtx, kSecretsKey);
  EXPECT_FALSE(d.HasError());
  return bytes.empty() ? json() : json::parse(bytes);
}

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
    auto p = Answer({{"v", row.value}}, json::object(), json::object(), {"unknown"});
    fw::privatestate::ProviderData priv;
    ASSERT_FALSE(HandleRespSecrets(kCtx, &p, &priv).HasError());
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
  for (const char* stored : {R"("text")", "[1]"}) {
    SCOPED_TRACE(stored);
    fw::privatestate::ProviderData priv;
    ASSERT_FALSE(priv.SetKey(kCtx, kSecretsKey, stored).HasError());
    auto p = Answer({{"password", Ref("r1")}}, json::object(), json::object(), {"r1"});
    auto d = HandleRespSecrets(kCtx, &p, &priv);
    ASSERT_TRUE(d.HasError());
    EXPECT_EQ(d[0].Summary, "could not unmarshal secret store");
    EXPECT_EQ(p.Vars->at("password"), Ref("r1"));
    EXPECT_EQ(priv.GetKey(kCtx, kSecretsKey).first, stored);
  }
}

}  // namespace
