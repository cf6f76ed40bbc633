// The SLO resource against the fake Pravine through the provider: each indicator kind sent as the
// API expects it and read back without drift, the group-by version gates, import, and state of
// schema version 0.
#include <gtest/gtest.h>

#include "internal/pravine/tests/fixture.h"

namespace {

using nlohmann::json;
using tfharness::Instance;
using tfharness::Terraform;

// Used for the instances, for the import and upgrade calls, and as the key that looks up the
// schema, so all of them name the same resource type.
constexpr const char* kType = "orvalis_pravine_slo";

// Fixture for the SLO tests. Config builds a full configuration around an indicator, Start brings
// up a provider against a fake of a given version, and LastBody shows what the provider sent.
class Slos : public pravinetest::PravineProvider {
 protected:
  // 8.17.0 lies above the 8.14.0 group-by gate, so tests that do not call Start themselves expect
  // `groupBy` to be sent as a list.
  void SetUp() override { Start("8.17.0"); }
  // May be called again within a test, as GroupByGates does for its rows. The version is set
  // before the provider starts, so that provider meets the new version from its first request on.
  void Start(const std::string& version) {
    fake.SetVersion(version);
    StartProvider(false);
  }
  // A configuration around one indicator block.
  static json Config(const std::string& block, json indicator) {
    // Blocks are lists of objects, hence the explicit json::array around single elements: a bare
    // brace list of text-and-value pairs would become an object. Optional attributes such as
    // slo_id, space_id, group_by, settings and tags are left out for the tests to add.
    return {{"name", "availability"},
            {"description", "the SLO"},
            {block, json::array({std::move(indicator)})},
            {"time_window", json::array({{{"duration", "7d"}, {"type", "rolling"}}})},
            {"budgeting_method", "occurrences"},
            {"objective", json::array({{{"target", 0.99}}})}};
  }
  // The attributes both APM kinds share. It is complete for availability; the latency kind also
  // gets a `threshold` from the test that uses it.
  static json Apm() {
    return {{"index", "traces-*"},
            {"service", "web"},
            {"environment", "prod"},
            {"transaction_type", "request"},
            {"transaction_name", "GET /"}};
  }
  // Returns nullopt when no such request was made, so a test can tell "nothing sent" from a body.
  // Callers check the result before they dereference it, except where the step before must have
  // sent the request.
  std::optional<json> LastBody(const std::string& method) {
    auto r = Last(method, "/slos");
    if (!r) return std::nullopt;
    return json::parse(r->body);
  }
};

TEST_F(Slos, EachIndicatorKindIsSentAndReadBackWithoutDrift) {
  // The metric under `total` has a filter and the one under `good` has none, so the comparison
  // with the sent body shows both that a filter is passed on and that an unset one adds no key.
  json metric = {
      {"index", "metrics-*"},
      {"good", json::array({{{"metrics", json::array({{{"name", "A"}, {"aggregation", "sum"}, {"field", "ok"}}})},
                             {"equation", "A"}}})},
      {"total",
       json::array(
           {{{"metrics", json::array({{{"name", "B"}, {"aggregation", "sum"}, {"field", "all"}, {"filter", "x:1"}}})},
             {"equation", "B"}}})}};
  // `good` is a range from 0 to 100, while `total` sets neither bound. The expected body has
  // `from` = 0 in the first and no `from` at all in the second, so a zero must stay distinct from
  // an unset value.
  json histogram = {{"index", "h-*"},
                    {"good", json::array({{{"field", "latency"}, {"aggregation", "range"}, {"from", 0}, {"to", 100}}})},
                    {"total", json::array({{{"field", "latency"}, {"aggregation", "value_count"}}})}};
  json latency = Apm();
  latency["threshold"] = 500;
  // `indicator` is written with the configuration's names and `sent` with the API's, such as
  // `transaction_type` and `transactionType`. Some values in `sent` are not in the configuration:
  // a missing `total` of the pql kind goes out as "", and a missing timestamp field as
  // "@timestamp".
  struct Case {
    std::string block;
    json indicator;
    json sent;  // the "indicator" of the create body
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"apm_availability_indicator", Apm(),
       {{"type", "sli.apm.transactionErrorRate"},
        {"params", {{"service", "web"}, {"environment", "prod"}, {"transactionType", "request"},
                    {"transactionName", "GET /"}, {"index", "traces-*"}}}}},
      {"apm_latency_indicator", latency,
       {{"type", "sli.apm.transactionDuration"},
        {"params", {{"service", "web"}, {"environment", "prod"}, {"transactionType", "request"},
                    {"transactionName", "GET /"}, {"index", "traces-*"}, {"threshold", 500}}}}},
      {"pql_custom_indicator", {{"index", "logs-*"}, {"good", "status:ok"}, {"filter", "svc:a"}},
       {{"type", "sli.pql.custom"},
        {"params", {{"index", "logs-*"}, {"filter", "svc:a"}, {"good", "status:ok"}, {"total", ""},
                    {"timestampField", "@timestamp"}}}}},
      {"metric_custom_indicator", metric,
       {{"type", "sli.metric.custom"},
        {"params", {{"index", "metrics-*"}, {"timestampField", "@timestamp"},
                    {"good", {{"metrics", json::array({{{"name", "A"}, {"aggregation", "sum"}, {"field", "ok"}}})},
                              {"equation", "A"}}},
                    {"total", {{"metrics", json::array({{{"name", "B"}, {"aggregation", "sum"}, {"field", "all"},
                                                          {"filter", "x:1"}}})},
                               {"equation", "B"}}}}}}},
      // A written `from` = 0 is sent: the range starts at 0.
      {"histogram_custom_indicator", histogram,
       {{"type", "sli.histogram.custom"},
        {"params", {{"index", "h-*"}, {"timestampField", "@timestamp"},
                    {"good", {{"field", "latency"}, {"aggregation", "range"}, {"from", 0}, {"to", 100}}},
                    {"total", {{"field", "latency"}, {"aggregation", "value_count"}}}}}}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block);
    // An instance without state makes the Apply below a create, which is why the body is looked up
    // under POST.
    Instance s{kType, {}, ""};
    json cfg = Config(c.block, c.indicator);
    auto d = tf->Apply(s, &cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    auto body = LastBody("POST");
    // Must stop the test here: the next lines dereference the optional.
    ASSERT_TRUE(body);
    EXPECT_EQ((*body)["indicator"], c.sent);
    EXPECT_FALSE(body->contains("groupBy"));  // not configured: the server's default is read back
    EXPECT_EQ(Terraform::Attr(s.state, "group_by"), json({"*"}));
    // No slo_id is configured, so the value comes from the create. The resource id joins space and
    // SLO id with a slash, the same form that import takes.
    const std::string sloId = Terraform::Attr(s.state, "slo_id");
    EXPECT_EQ(Terraform::Attr(s.state, "id"), "default/" + sloId);
    // Planning the same configuration against the state just read back finds any indicator field
    // that was lost or altered on the way.
    EXPECT_FALSE(tf->Plan(s, &cfg).changed);
    // A null configuration destroys the instance. The check after it looks in the fake itself,
    // since an empty state alone would not prove the delete reached the server.
    ASSERT_FALSE(tfharness::HasError(tf->Apply(s, nullptr)));
    EXPECT_FALSE(fake.Object(fakepravine::kSlo, "default", sloId));
  }
}

// The SLO is put straight into the fake, as no configuration could create it. Import then runs the
// read path on it, and the expected error arises because none of the indicator blocks can hold
// this kind.
TEST_F(Slos, TimesliceMetricAnswerIsReported) {
  // The sixth kind is read by the client but has no block here.
  fake.PutObject(
      fakepravine::kSlo, "default", "ts-slo",
      {{"id", "ts-slo"},
       {"name", "n"},
       {"description", "d"},
       {"budgetingMethod", "timeslices"},
       {"indicator",
        {{"type", "sli.metric.timeslice"},
         {"params",
          {{"index", "m-*"},
           {"timestampField", "@timestamp"},
           {"metric", {{"metrics", json::array()}, {"equation", "A"}, {"comparator", "GT"}, {"threshold", 1}}}}}}},
       {"timeWindow", {{"duration", "7d"}, {"type", "rolling"}}},
       {"objective", {{"target", 0.9}}},
       {"settings", json::object()},
       {"groupBy", "*"},
       {"tags", json::array()}});
  Instance s{kType, {}, ""};
  auto d = tf->Import(kType, "default/ts-slo", &s);
  EXPECT_EQ(FirstError(d).summary, "indicator not set");
}

// The steps build on each other. `cfg` is edited throughout, `s` owns the SLO from the create on,
// and `imported` is a second instance of the same SLO, which goes stale once `s` is destroyed.
TEST_F(Slos, UpdateReplaceDriftAndImport) {
  Instance s{kType, {}, ""};
  json cfg = Config("apm_availability_indicator", Apm());
  // A chosen id makes the resource id predictable: "default/my-slo-1", used again for the import
  // below.
  cfg["slo_id"] = "my-slo-1";
  cfg["tags"] = {"a"};
  cfg["settings"] = json::array({{{"sync_delay", "5m"}}});
  ASSERT_FALSE(tfharness::HasError(tf->Apply(s, &cfg)));
  EXPECT_EQ(Terraform::Attr(s.state, "id"), "default/my-slo-1");
  // Only sync_delay was configured; the frequency of "1m" was filled in. The later plans, which
  // still leave frequency out, must not take it for a change.
  EXPECT_EQ(Terraform::Attr(s.state, "settings"), json::parse(R"([{"sync_delay":"5m","frequency":"1m"}])"));

  cfg["name"] = "renamed";
  // Receives the plan that Apply carried out, so the test can see that the rename needed no
  // replacement.
  tfharness::PlanResult plan;
  auto d = tf->Apply(s, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(plan.requires_replace.empty());
  EXPECT_EQ((*LastBody("PUT"))["name"], "renamed");
  EXPECT_FALSE(tf->Plan(s, &cfg).changed);

  // These two changes are planned but not applied, so the state keeps "my-slo-1" in the default
  // space. The slo_id is put back before space_id is set; otherwise the second check could pass
  // because of the first change.
  cfg["slo_id"] = "my-slo-2";
  EXPECT_FALSE(tf->Plan(s, &cfg).requires_replace.empty());
  cfg["slo_id"] = "my-slo-1";
  cfg["space_id"] = "other";
  EXPECT_FALSE(tf->Plan(s, &cfg).requires_replace.empty());
  // Without this, `cfg` would still ask for the space "other" and the plan for the imported
  // instance below could not be empty.
  cfg.erase("space_id");

  // Import of the existing SLO; a matching configuration plans nothing.
  Instance imported{kType, {}, ""};
  d = tf->Import(kType, "default/my-slo-1", &imported);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  // The space comes from the part of the import id before the slash. `cfg` names no space, and the
  // plan after this must accept the value as it is.
  EXPECT_EQ(Terraform::Attr(imported.state, "space_id"), "default");
  EXPECT_FALSE(tf->Plan(imported, &cfg).changed);

  // Deleted behind the imported instance's back: gone from its state on the next read, quietly.
  ASSERT_FALSE(tfharness::HasError(tf->Apply(s, nullptr)));
  d = tf->Refresh(imported);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(imported.state.IsNull());

  // An import id needs both parts: "my-slo-1" has no space before it and is refused.
  Instance bare{kType, {}, ""};
  EXPECT_EQ(FirstError(tf->Import(kType, "my-slo-1", &bare)).summary, "Wrong resource ID.");
}

// An SLO whose answer has "groupBy" null is read as one without grouping, so the configured
// grouping shows as drift instead of every refresh failing.
TEST_F(Slos, RefreshReadsGroupByNullAsNone) {
  Instance s{kType, {}, ""};
  json cfg = Config("apm_availability_indicator", Apm());
  cfg["slo_id"] = "grouped";
  cfg["group_by"] = {"host"};
  ASSERT_FALSE(tfharness::HasError(tf->Apply(s, &cfg)));
  // Proves the grouping was in the state beforehand, so the empty list found after the refresh can
  // only come from the changed answer.
  ASSERT_EQ(Terraform::Attr(s.state, "group_by"), json({"host"}));
  auto stored = fake.Object(fakepravine::kSlo, "default", "grouped");
  ASSERT_TRUE(stored);
  (*stored)["groupBy"] = nullptr;
  // Writes the edited SLO back under the same id, past the provider, so the state still holds
  // ["host"] until the refresh.
  fake.PutObject(fakepravine::kSlo, "default", "grouped", *stored);

  auto d = tf->Refresh(s);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  // Null becomes the empty list, neither null nor the ["*"] that stands for an unconfigured
  // grouping. The empty list differs from the configured ["host"], which makes the plan below show
  // a change.
  EXPECT_EQ(Terraform::Attr(s.state, "group_by"), json::array());
  EXPECT_EQ(Terraform::Attr(s.state, "name"), "availability");
  EXPECT_TRUE(tf->Plan(s, &cfg).changed);
  d = tf->Apply(s, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  // The repair goes out as an update and carries the grouping as a list, the form used from 8.14.0
  // on even for one field.
  EXPECT_EQ((*LastBody("PUT"))["groupBy"], json({"host"}));
  EXPECT_FALSE(tf->Plan(s, &cfg).changed);
}

TEST_F(Slos, GroupByGates) {
  // Versions before 8.14.0 take one field, sent as a bare text; from 8.14.0 on a list is sent. So
  // ["host"] goes out as "host" to 8.13.0 and as ["host"] to 8.14.0, while two fields are refused
  // for 8.13.0.
  struct Case {
    std::string version;
    json group_by;  // null: not configured
    std::string error;
    json sent;  // the "groupBy" of the create body; null: none
  };
  // Compared as a whole with the error's summary, so any change of wording in the provider has to
  // be made here too.
  const std::string gate =
      "multiple group_by fields are not supported in this version of the Orvalis. Multiple group_by fields requires "
      "8.14.0";
  const std::vector<Case> cases = {
      {"8.13.0", {"host", "zone"}, gate, nullptr},
      {"8.13.0", {"host"}, "", "host"},
      {"8.14.0", {"host", "zone"}, "", {"host", "zone"}},
      {"8.14.0", {"host"}, "", {"host"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version + " " + c.group_by.dump());
    // Replaces the provider that SetUp started for 8.17.0 with one that faces this row's version.
    Start(c.version);
    // Without this, LastBody could return the POST of an earlier row and hide that this row sent
    // none.
    fake.ClearRequests();
    Instance s{kType, {}, ""};
    json cfg = Config("apm_availability_indicator", Apm());
    cfg["group_by"] = c.group_by;
    auto d = tf->Apply(s, &cfg);
    // Covers both outcomes: a run without error gives an empty summary, which equals the "" of the
    // accepted rows.
    EXPECT_EQ(FirstError(d).summary, c.error);
    auto body = LastBody("POST");
    // A refused configuration must fail before the create is sent. Nothing exists then, so the row
    // ends here without a destroy.
    if (c.sent.is_null()) {
      EXPECT_FALSE(body);
      continue;
    }
    ASSERT_TRUE(body);
    EXPECT_EQ((*body)["groupBy"], c.sent);
    // The state holds a list in either version, even where the API was sent the bare text "host",
    // so the plan below stays empty.
    EXPECT_EQ(Terraform::Attr(s.state, "group_by"), c.group_by);
    EXPECT_FALSE(tf->Plan(s, &cfg).changed);
    ASSERT_FALSE(tfharness::HasError(tf->Apply(s, nullptr)));
  }
}

TEST_F(Slos, ValidationBeforeAnyCall) {
  // Three faulty configurations: two indicator blocks at once, no indicator block, and a budgeting
  // method that differs from the accepted "occurrences" only in its capital letter.
  json two = Config("apm_availability_indicator", Apm());
  two["pql_custom_indicator"] = json::array({{{"index", "x"}}});
  json none = Config("apm_availability_indicator", Apm());
  none.erase("apm_availability_indicator");
  json method = Config("apm_availability_indicator", Apm());
  method["budgeting_method"] = "Occurrences";
  // Drops whatever was requested before the plans, so that the check after the loop counts
  // requests made by the plans alone.
  fake.ClearRequests();
  for (const auto& cfg : {two, none, method}) {
    auto plan = tf->Plan(Instance{kType, {}, ""}, &cfg);
    EXPECT_TRUE(tfharness::HasError(plan.diags)) << cfg.dump();
  }
  EXPECT_TRUE(fake.Requests().empty());
}

// Every form a state of schema version 0 holds is read by the current schema. Version 0 kept one
// group-by field as a text, "" when none was set (as it stored any unset value): unset values are
// null after the upgrade, and the next read fills them in from the server.
TEST_F(Slos, StateOfVersionZeroIsReadByTheCurrentSchema) {
  // Asks the running server for its schema and checks that the current version is 1, so the
  // upgrade from 0 below is a real step.
  tfplugin6::GetProviderSchema::Response schema;
  ASSERT_TRUE(tf->server().GetProviderSchema(common::Context::Background(), {}, &schema).ok());
  EXPECT_EQ(schema.resource_schemas().at(kType).version(), 1);
  json apm = {{"index", "traces-*"},
              {"filter", ""},
              {"service", "web"},
              {"environment", "prod"},
              {"transaction_type", "request"},
              {"transaction_name", "GET /"}};
  // Unset values are stored here as 0 for the number and "" for the text. The rows below put other
  // values in their place.
  json objective = {{"target", 0.99}, {"timeslice_target", 0}, {"timeslice_window", ""}};
  // Written by hand as a provider of schema version 0 stored it.
  json v0 = {{"id", "default/old-slo"},
             {"slo_id", "old-slo"},
             {"name", "old"},
             {"description", "d"},
             {"apm_availability_indicator", json::array({apm})},
             {"apm_latency_indicator", json::array()},
             {"pql_custom_indicator", json::array()},
             {"metric_custom_indicator", json::array()},
             {"histogram_custom_indicator", json::array()},
             {"time_window", json::array({{{"duration", "7d"}, {"type", "rolling"}}})},
             {"budgeting_method", "occurrences"},
             {"objective", json::array({objective})},
             {"settings", json::array({{{"sync_delay", "1m"}, {"frequency", "1m"}}})},
             {"space_id", "default"},
             {"tags", json::array()}};
  // The SLO on the server, grouped by every value as the server does when none is given.
  fake.PutObject(fakepravine::kSlo, "default", "old-slo",
                 {{"id", "old-slo"},
                  {"name", "old"},
                  {"description", "d"},
                  {"indicator",
                   {{"type", "sli.apm.transactionErrorRate"},
                    {"params",
                     {{"service", "web"},
                      {"environment", "prod"},
                      {"transactionType", "request"},
                      {"transactionName", "GET /"},
                      {"index", "traces-*"}}}}},
                  {"timeWindow", {{"duration", "7d"}, {"type", "rolling"}}},
                  {"budgetingMethod", "occurrences"},
                  {"objective", {{"target", 0.99}}},
                  {"settings", {{"syncDelay", "1m"}, {"frequency", "1m"}}},
                  {"groupBy", "*"},
                  {"tags", json::array()}});
  // Marks a key to be left out. It has to be a text that no row stores as a real value, since JSON
  // null is itself one of the stored forms under test.
  const json absent = "<absent>";
  struct Row {
    const char* name;
    const char* attr;
    const char* inner;  // an attribute of the one element of block `attr`; nullptr: `attr` itself
    json stored;        // `absent`: not in the stored state
    json upgraded;
  };
  // What "" becomes depends on the attribute's type: null for a list or a number, an empty list
  // for a block, and still "" for a text. A group-by text becomes a list of one, so "host" turns
  // into ["host"], while a value that is already a list passes unchanged.
  const Row rows[] = {
      {"group_by absent", "group_by", nullptr, absent, nullptr},
      {"group_by null", "group_by", nullptr, nullptr, nullptr},
      {"group_by unset", "group_by", nullptr, "", nullptr},
      {"group_by a text", "group_by", nullptr, "host", {"host"}},
      {"group_by every value", "group_by", nullptr, "*", {"*"}},
      {"group_by already a list", "group_by", nullptr, {"host", "zone"}, {"host", "zone"}},
      {"group_by an empty list", "group_by", nullptr, json::array(), json::array()},
      {"a list blank", "tags", nullptr, "", nullptr},
      {"a block blank", "settings", nullptr, "", json::array()},  // blocks are never null
      {"a number blank", "objective", "timeslice_target", "", nullptr},
      {"a number as text", "objective", "timeslice_target", "0.5", 0.5},
      {"a text blank", "objective", "timeslice_window", "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    json state = v0;
    // Refers into `state`, this row's own copy, so `v0` stays intact for the next row. With attr
    // "objective" and inner "timeslice_target" it is the object state["objective"][0]; without
    // inner it is the whole state.
    json& parent = row.inner ? state[row.attr][0] : state;
    const std::string key = row.inner ? row.inner : row.attr;
    // Erasing a key that is not there does nothing, which suits the group_by row: `v0` has no such
    // key to begin with.
    if (row.stored == absent)
      parent.erase(key);
    else
      parent[key] = row.stored;
    tfplugin::tftypes::Value upgraded;
    auto ud = tf->UpgradeState(kType, 0, state, &upgraded);
    // Stricter than HasError: a warning from the upgrade fails the row too.
    ASSERT_TRUE(ud.empty()) << tfharness::Text(ud);
    json got = Terraform::Attr(upgraded, row.attr);
    // The assignment takes its operand by value, so the inner value is copied before the list that
    // holds it is dropped.
    if (row.inner) got = got[0][row.inner];
    EXPECT_EQ(got, row.upgraded);
    EXPECT_EQ(Terraform::Attr(upgraded, "name"), "old");

    // The next read takes the server's values.
    Instance s{kType, upgraded, ""};
    // The refresh only reads, so the one SLO put into the fake before the loop serves all rows.
    auto d = tf->Refresh(s);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    // Holds whatever the upgrade produced: an upgraded ["host"] also gives way to the server's
    // "*", read as ["*"].
    EXPECT_EQ(Terraform::Attr(s.state, "group_by"), json({"*"}));
    EXPECT_EQ(Terraform::Attr(s.state, "settings"), json::parse(R"([{"sync_delay":"1m","frequency":"1m"}])"));
    EXPECT_EQ(Terraform::Attr(s.state, "tags"), json::array());
  }
}

}  // namespace
