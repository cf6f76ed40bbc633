// The index model conversions and the JSON-object validators.
#include <gtest/gtest.h>

#include "internal/ferrisk/index/index/index.h"
#include "internal/ferrisk/index/validators.h"

namespace index_::index {
namespace {

namespace tft = tfplugin::tftypes;
using nlohmann::json;

// A model with every attribute null but those given.
tfModel Model(const std::map<std::string, tft::Value>& values) {
  auto type = getSchema().Type();
  const tft::Type object = type.TerraformType();
  std::map<std::string, tft::Value> attrs;
  for (const auto& [name, t] : object.AttributeTypes()) {
    auto it = values.find(name);
    attrs[name] = it != values.end() ? it->second : tft::Value::Null(t);
  }
  auto [m, d] = tfModel::FromObject(common::Context::Background(), type,
                                    tft::Value::Object(type.TerraformType(), attrs));
  EXPECT_FALSE(d.HasError());
  return m;
}

tft::Value S(const std::string& s) { return tft::Value::String(s); }
tft::Value N(int64_t n) { return tft::Value::Number(tft::Number(n)); }

tft::Value DeprecatedSettings(const std::vector<std::pair<std::string, std::string>>& entries) {
  auto t = getSchema().Type().TerraformType().AttributeTypes().at("settings");
  tft::Type entry = t.ElementType().AttributeTypes().at("setting").ElementType();
  std::vector<tft::Value> items;
  for (const auto& [k, v] : entries) items.push_back(tft::Value::Object(entry, {{"name", S(k)}, {"value", S(v)}}));
  return tft::Value::List(t.ElementType(),
                          {tft::Value::Object(t.ElementType(), {{"setting", tft::Value::Set(entry, items)}})});
}

TEST(IndexModel, SettingsDocument) {
  auto ctx = common::Context::Background();
  struct Case {
    const char* name;
    std::map<std::string, tft::Value> values;
    json want;
    const char* error;
  };
  std::vector<Case> cases = {
      {"name only", {{"name", S("i")}}, json::object(), nullptr},
      {"typed settings keep dots and kinds",
       {{"number_of_shards", N(3)},
        {"sort_field", tft::Value::Set(tft::Type::String(), {S("a"), S("b")})},
        {"unassigned_node_left_delayed_timeout", S("5m")}},
       {{"number_of_shards", 3}, {"sort.field", {"a", "b"}}, {"unassigned.node_left.delayed_timeout", "5m"}},
       nullptr},
      {"analysis members", {{"analysis_analyzer", S(R"({"x":{"type":"custom"}})")}},
       {{"analysis", {{"analyzer", {{"x", {{"type", "custom"}}}}}}}}, nullptr},
      {"deprecated entry beside a typed one", {{"number_of_replicas", N(1)}, {"settings", DeprecatedSettings({{"index.number_of_replicas", "2"}})}},
       {{"number_of_replicas", 1}, {"index.number_of_replicas", "2"}}, nullptr},
      {"deprecated entry duplicating a typed one", {{"number_of_replicas", N(1)}, {"settings", DeprecatedSettings({{"number_of_replicas", "2"}})}},
       json::object(), "duplicate setting definition"},
  };
  for (const auto& c : cases) {
    auto [doc, d] = Model(c.values).toIndexSettings(ctx);
    if (c.error) {
      ASSERT_TRUE(d.HasError()) << c.name;
      EXPECT_EQ(d[0].Summary, c.error) << c.name;
    } else {
      EXPECT_FALSE(d.HasError()) << c.name;
      EXPECT_EQ(doc, c.want) << c.name;
    }
  }
  auto [index, d] = Model({{"name", S("i")}}).toAPIModel(ctx);
  EXPECT_EQ(*models::Marshal(index), "{}");
}

TEST(IndexModel, PutParamsAndIdentifier) {
  auto m = Model({{"wait_for_active_shards", S("1")}, {"master_timeout", S("1m")}, {"timeout", S("bogus")}});
  auto p = m.toPutIndexParams("default");
  EXPECT_EQ(p.WaitForActiveShards, "1");
  EXPECT_EQ(p.MasterTimeout, std::chrono::seconds(60));
  EXPECT_EQ(p.Timeout.count(), 0);
  EXPECT_EQ(m.toPutIndexParams("serverless").WaitForActiveShards, "");

  for (const char* bad : {"nouuid", "a/b/c"}) {
    auto [id, d] = Model({{"id", S(bad)}}).GetID();
    EXPECT_FALSE(id);
    ASSERT_TRUE(d.HasError());
    EXPECT_EQ(d[0].Summary, "Wrong resource ID.");
  }
}

TEST(IndexModel, ReadBack) {
  auto ctx = common::Context::Background();
  models::Index api;
  api.Settings = json{{"index.number_of_shards", "1"}};
  auto m = Model({{"number_of_shards", N(7)}});
  ASSERT_FALSE(m.populateFromAPI(ctx, "logs", api).HasError());
  EXPECT_EQ(m.Name.ValueString(), "logs");
  EXPECT_FALSE(m.Alias.IsNull());  // a known empty set
  EXPECT_TRUE(m.Alias.Elements().empty());
  EXPECT_EQ(m.SettingsRaw.ValueString(), R"({"index.number_of_shards":"1"})");
  EXPECT_EQ(m.SettingAttributes.at("number_of_shards").Raw, N(7));  // never filled from the server

  auto [alias, d] = newAliasModelFromAPI("a", models::IndexAlias{});
  EXPECT_TRUE(alias.Filter.IsNull());
  EXPECT_FALSE(alias.IsHidden.ValueBool());
}

TEST(JsonObjectValidators, BothStyles) {
  struct Case {
    const char* text;
    bool ok;
  };
  for (const auto& c : std::vector<Case>{{"{}", true}, {"null", true}, {R"({"a":1})", true}, {"[]", false},
                                         {"3", false}, {"", false}, {"{", false}}) {
    auto [w, errs] = index_::stringIsJSONObject(sdk::schema::Dyn(std::string(c.text)), "mappings");
    EXPECT_EQ(errs.empty(), c.ok) << c.text;
    if (!c.ok) {
      ASSERT_EQ(errs.size(), 1u);
      EXPECT_EQ(errs[0].rfind("expected mappings to be a JSON object. Check the documentation for the expected format. ", 0), 0u)
          << errs[0];
    }
    framework::validator::StringRequest req;
    req.Path = framework::path::Root("mappings");
    req.ConfigValue = framework::types::StringValue(c.text);
    framework::validator::StringResponse resp;
    index_::StringIsJSONObject().ValidateString(common::Context::Background(), req, &resp);
    EXPECT_EQ(resp.Diagnostics.HasError(), !c.ok) << c.text;
    if (!c.ok) {
      EXPECT_EQ(resp.Diagnostics[0].Summary, "expected value to be a JSON object");
    }
  }
  auto [w, errs] = index_::stringIsJSONObject(sdk::schema::Dyn(true), "settings");
  ASSERT_EQ(errs.size(), 1u);
  EXPECT_EQ(errs[0], "expected type of settings to be string");
}

TEST(IndexSchema, AttributeNames) {
  auto s = getSchema();
  EXPECT_EQ(allSettingsKeys().size(), 52u);
  EXPECT_TRUE(s.Attributes.count("unassigned_node_left_delayed_timeout"));
  for (const auto& k : allSettingsKeys()) EXPECT_TRUE(s.Attributes.count(AttributeName(k))) << k;
}

}  // namespace
}  // namespace index_::index
