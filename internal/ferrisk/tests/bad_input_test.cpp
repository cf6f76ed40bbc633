// Hostile and malformed input from Terraform and from the server: each gets a clear diagnostic,
// nothing crashes and nothing in state is lost.
#include "internal/ferrisk/tests/fixture.h"
#include "libs/common/jsonstring.h"

namespace ferrisk_e2e {
namespace {

namespace tft = tfplugin::tftypes;
namespace pb = ::tfplugin6;

constexpr const char* kIndex = "orvalis_ferrisk_index";

std::string Nested(int levels) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += "{\"a\":";
  s += "1";
  s += std::string(levels, '}');
  return s;
}

pb::DynamicValue Dyn(const tft::Value& v) {
  pb::DynamicValue d;
  d.set_msgpack(tft::EncodeMsgpack(v));
  return d;
}

tft::Value WithAttr(const tft::Value& obj, const std::string& name, tft::Value v) {
  auto attrs = obj.Attributes().ToMap();
  attrs[name] = std::move(v);
  return tft::Value::Object(obj.Type(), std::move(attrs));
}

class BadInput : public Cluster {
 protected:
  tfharness::Diags Validate(const tft::Value& config) {
    pb::ValidateResourceConfig::Request req;
    req.set_type_name(kIndex);
    *req.mutable_config() = Dyn(config);
    pb::ValidateResourceConfig::Response resp;
    EXPECT_TRUE(tf->server().ValidateResourceConfig(ctx, req, &resp).ok());
    return tfharness::DiagsFromProto(resp.diagnostics());
  }
  std::pair<pb::PlanResourceChange::Response, tfharness::Diags> PlanCreate(const tft::Value& config) {
    pb::PlanResourceChange::Request req;
    req.set_type_name(kIndex);
    *req.mutable_prior_state() = Dyn(tft::Value::Null(config.Type()));
    *req.mutable_proposed_new_state() = Dyn(config);
    *req.mutable_config() = Dyn(config);
    pb::PlanResourceChange::Response resp;
    EXPECT_TRUE(tf->server().PlanResourceChange(ctx, req, &resp).ok());
    return {resp, tfharness::DiagsFromProto(resp.diagnostics())};
  }
  common::Context ctx = common::Context::Background();
};

// An Int64 attribute given a number that is not a whole int64 is refused where it is, in validation
// and in planning (where a value unknown at validation arrives), never read as 0.
TEST_P(BadInput, Int64AttributesRefuseWhatTheyCannotHold) {
  const tft::Value base = tf->ResourceConfig(kIndex, {{"name", "logs"}, {"deletion_protection", false}});
  struct Case {
    std::string name;
    tft::Value value;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"fraction", tft::Value::Number(tft::Number::Parse("1.5").value()), "Value 1.5 is not an integer."},
      // Written on the wire as a float64.
      {"float64 beyond 2^53", tft::Value::Number(tft::Number::Parse("1234565167890123.25").value()),
       "Value 1234565167890123.25 is not an integer."},
      {"beyond int64", tft::Value::Number(tft::Number::Parse("9223372036854775808").value()),
       "Value 9223372036854775808 cannot be represented as a 64-bit integer."},
  };
  for (const auto& c : cases) {
    const tft::Value config = WithAttr(base, "number_of_shards", c.value);
    for (const auto& [step, diags] :
         {std::pair{"validate", Validate(config)}, std::pair{"plan", PlanCreate(config).second}}) {
      auto e = FirstError(diags);
      EXPECT_EQ(e.summary, "Value Conversion Error") << c.name << " (" << step << "): " << tfharness::Text(diags);
      EXPECT_EQ(e.path, "number_of_shards") << c.name << " (" << step << ")";
      EXPECT_NE(e.detail.find(c.says), std::string::npos) << c.name << " (" << step << "): " << e.detail;
    }
  }
  // A whole number still plans as given.
  auto [unused, diags] = PlanCreate(WithAttr(base, "number_of_shards", tft::Value::Number(3)));
  ASSERT_FALSE(tfharness::HasError(diags)) << tfharness::Text(diags);
}

TEST_P(BadInput, ApplyWithNeitherPriorNorPlannedStateIsRefused) {
  const tft::Value config = tf->ResourceConfig(kIndex, {{"name", "logs"}});
  pb::ApplyResourceChange::Request req;
  req.set_type_name(kIndex);
  *req.mutable_prior_state() = Dyn(tft::Value::Null(config.Type()));
  *req.mutable_config() = Dyn(config);  // no planned state at all
  pb::ApplyResourceChange::Response resp;
  ASSERT_TRUE(tf->server().ApplyResourceChange(ctx, req, &resp).ok());
  auto e = FirstError(tfharness::DiagsFromProto(resp.diagnostics()));
  EXPECT_EQ(e.summary, "Invalid Resource Change");
  EXPECT_NE(e.detail.find("neither a prior state nor a planned state"), std::string::npos) << e.detail;
  EXPECT_TRUE(fake.Requests("DELETE", "/logs").empty());
}

// JSON nested beyond the readers' limit is refused with the limit named, from a configuration and from
// the server alike; just within it still works.
TEST_P(BadInput, DeeplyNestedJsonIsRefused) {
  json cfg = {{"name", "logs"}, {"deletion_protection", false}, {"mappings", Nested(600)}};
  auto plan = tf->Plan(Instance{kIndex, {}, ""}, &cfg);
  auto e = FirstError(plan.diags);
  EXPECT_NE(e.detail.find("JSON nested deeper than 512 levels"), std::string::npos) << tfharness::Text(plan.diags);
  EXPECT_EQ(e.path, "mappings");

  // A user whose metadata the server returns nested too deep: reading it fails, the state stays.
  Instance user{"orvalis_ferrisk_security_user", {}, ""};
  json ucfg = {{"username", "deep"}, {"password", "secret-1"}, {"roles", {"r"}}};
  auto d = tf->Apply(user, &ucfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  const tft::Value before = user.state;
  auto stored = fake.Object(fakeferrisk::kUser, "deep");
  ASSERT_TRUE(stored);
  (*stored)["metadata"] = json::parse(Nested(600));
  fake.PutObject(fakeferrisk::kUser, "deep", *stored);
  d = tf->Refresh(user);
  EXPECT_NE(tfharness::Text(d).find("JSON nested deeper than 512 levels"), std::string::npos) << tfharness::Text(d);
  EXPECT_EQ(user.state, before);

  (*stored)["metadata"] = json::parse(Nested(500));
  fake.PutObject(fakeferrisk::kUser, "deep", *stored);
  d = tf->Refresh(user);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
}

// Answers that are not the object keep the state as it was: JSON null (once read as a blank user,
// and as an index gone), a success naming no index or an object without the members it cannot be
// without (read as a blank one), and an error body that is not UTF-8, whose message must still reach
// Terraform (protobuf refuses to send such text).
TEST_P(BadInput, AnswersThatAreNotTheObjectKeepTheState) {
  Instance index{kIndex, {}, ""};
  json cfg = {{"name", "logs"}, {"deletion_protection", false}};
  auto d = tf->Apply(index, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  const tft::Value before = index.state;
  struct Case {
    int status;
    std::string body, says;
  };
  const std::vector<Case> cases = {
      {200, "null", "The answer holds no object: it is JSON null."},
      {200, "{}", "The answer holds no 'logs'."},
      {200, R"({"logs":{}})", "The answer holds no 'logs.aliases'."},
      {200, R"({"logs":{"aliases":{},"mappings":{}}})", "The answer holds no 'logs.settings'."},
      {500, "\xFF\xFE busy", " busy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    fake.FailNext("GET", "/logs", c.status, c.body);
    d = tf->Refresh(index);
    ASSERT_TRUE(tfharness::HasError(d));
    EXPECT_NE(tfharness::Text(d).find(c.says), std::string::npos) << tfharness::Text(d);
    if (GetParam()) {
      EXPECT_TRUE(common::IsValidUtf8(tfharness::Text(d))) << tfharness::Text(d);
    }
    EXPECT_EQ(index.state, before);
  }

  Instance user{"orvalis_ferrisk_security_user", {}, ""};
  json ucfg = {{"username", "u1"}, {"password", "secret-1"}, {"roles", {"r"}}};
  d = tf->Apply(user, &ucfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  const tft::Value user_before = user.state;
  const std::vector<Case> user_cases = {
      {200, "null", "The answer holds no object: it is JSON null."},
      {200, R"({"u1":{}})", "The answer holds no 'u1.roles'."},
      {200, R"({"u1":{"username":"u1","roles":["r"]}})", "The answer holds no 'u1.enabled'."},
  };
  for (const auto& c : user_cases) {
    SCOPED_TRACE(c.body);
    fake.FailNext("GET", "/_security/user/u1", c.status, c.body);
    d = tf->Refresh(user);
    EXPECT_EQ(FirstError(d).summary, "Unable to get a user.");
    EXPECT_EQ(FirstError(d).detail, c.says);
    EXPECT_EQ(user.state, user_before);
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, BadInput, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Binary" : "InProcess"; });

}  // namespace
}  // namespace ferrisk_e2e
