// The data view resource against the fake Pravine, through the provider in this process and through
// the provider binary; and the namespaces rule of its read-back on its own.
#include <gtest/gtest.h>

#include "internal/pravine/data_view/data_view.h"
#include "internal/pravine/tests/fixture.h"

namespace {

using nlohmann::json;
using tfharness::Instance;
using tfharness::Terraform;

constexpr const char* kType = "orvalis_pravine_data_view";

TEST(DataViewNamespaces, ReadBackKeepsTheConfiguredList) {
  using List = std::optional<std::vector<std::string>>;
  struct Case {
    const char* name;
    List answer;  // nullopt: Pravine sent no "namespaces"
    List prior;   // nullopt: null in the model
    std::string space;
    List want;  // nullopt: null
  };
  const std::vector<Case> cases = {
      {"own space added to one configured space", List{{"a", "default"}}, List{{"a"}}, "default", List{{"a"}}},
      {"same entries in another order", List{{"default", "a"}}, List{{"a", "default"}}, "default",
       List{{"a", "default"}}},
      {"not configured, answered the own space", List{{"default"}}, std::nullopt, "default", std::nullopt},
      {"not configured, answered two", List{{"default", "b"}}, std::nullopt, "default", List{{"default", "b"}}},
      {"a configured space missing", List{{"a", "c", "default"}}, List{{"a", "b"}}, "default",
       List{{"a", "c", "default"}}},
      {"configured empty, answered the own space", List{{"default"}}, List{std::vector<std::string>{}}, "default",
       List{std::vector<std::string>{}}},
      {"no answer keeps the configured list", std::nullopt, List{{"a"}}, "default", List{{"a"}}},
      {"no answer, not configured", std::nullopt, std::nullopt, "default", std::nullopt},
      {"another space's view", List{{"default", "team"}}, List{{"default"}}, "team", List{{"default"}}},
  };
  const auto ctx = common::Context::Background();
  for (const auto& c : cases) {
    framework::types::List prior = framework::types::ListNull(framework::types::StringType);
    if (c.prior) prior = framework::types::ListValueFrom(ctx, framework::types::StringType, *c.prior).first;
    pravine::data_view::Diagnostics d;
    auto got = pravine::data_view::ReconcileNamespaces(ctx, c.answer, prior, c.space, c.space, &d);
    EXPECT_FALSE(d.HasError()) << c.name;
    if (!c.want) {
      EXPECT_TRUE(got.IsNull()) << c.name;
      continue;
    }
    std::vector<std::string> values;
    ASSERT_FALSE(got.ElementsAs(ctx, &values, false).HasError()) << c.name;
    EXPECT_EQ(values, *c.want) << c.name;
  }
}

TEST(DataViewIdentifier, SplitsAtTheFirstSlashOnly) {
  struct Case {
    std::string id, space_id, space, view;
  } cases[] = {
      {"default/abc", "x", "default", "abc"},
      {"team/a/b", "x", "team", "a/b"},  // a view id holding "/" stays whole
      {"abc", "team", "team", "abc"},    // no "/": the view id itself, in space_id
  };
  for (const auto& c : cases) {
    auto [space, view] = pravine::data_view::GetViewIDAndSpaceID(c.id, c.space_id);
    EXPECT_EQ(space, c.space) << c.id;
    EXPECT_EQ(view, c.view) << c.id;
  }
}

class DataViews : public pravinetest::PravineProviderBothWays {
 protected:
  std::optional<json> Stored(const std::string& space, const std::string& id) {
    return fake.Object(fakepravine::kDataView, space, id);
  }
  static json View(const Instance& i) { return Terraform::Attr(i.state, "data_view"); }
};

TEST_P(DataViews, Lifecycle) {
  Instance s{kType, {}, ""};
  json cfg = {{"data_view",
               {{"title", "logs-*"},
                {"name", "Logs"},
                {"namespaces", {"team-a"}},
                {"source_filters", json::array()},
                {"field_attrs", {{"host", {{"count", 3}}}}},
                {"runtime_field_map", {{"day", {{"type", "keyword"}, {"script_source", "emit('x')"}}}}},
                {"field_formats",
                 {{"bytes", {{"id", "bytes"}, {"params", {{"pattern", "0,0.[000]b"}, {"colors", json::array()}}}}}}}}}};
  auto d = tf->Apply(s, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  auto post = Last("POST");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->path, "/s/default/api/data_views/data_view");
  EXPECT_EQ(json::parse(post->body),
            json::parse(R"js({"data_view":{"title":"logs-*","name":"Logs","namespaces":["team-a","default"],
              "sourceFilters":[],"fieldAttrs":{"host":{"count":3}},
              "runtimeFieldMap":{"day":{"type":"keyword","script":{"source":"emit('x')"}}},
              "fieldFormats":{"bytes":{"id":"bytes","params":{"pattern":"0,0.[000]b","colors":[]}}},
              "allowNoIndex":false},"override":false})js"));
  const std::string viewId = View(s)["id"];
  EXPECT_EQ(Terraform::Attr(s.state, "id"), "default/" + viewId);
  EXPECT_EQ(Terraform::Attr(s.state, "space_id"), "default");
  EXPECT_EQ(View(s)["namespaces"], json({"team-a"}));  // the own space Pravine adds is not shown
  EXPECT_EQ(View(s)["source_filters"], json::array());
  EXPECT_EQ(View(s)["time_field_name"], nullptr);
  EXPECT_EQ(View(s)["field_formats"]["bytes"]["params"]["colors"], json::array());
  EXPECT_FALSE(tf->Plan(s, &cfg).changed);

  // In place: title, time field and a runtime field; the update carries neither namespaces nor field
  // attributes nor the id.
  cfg["data_view"]["title"] = "logs-*,metrics-*";
  cfg["data_view"]["time_field_name"] = "@timestamp";
  cfg["data_view"]["runtime_field_map"]["day"]["script_source"] = "emit('y')";
  tfharness::PlanResult plan;
  d = tf->Apply(s, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(plan.requires_replace.empty());
  auto update = Last("POST");
  EXPECT_EQ(update->path, "/s/default/api/data_views/data_view/" + viewId);
  const json sent = json::parse(update->body)["data_view"];
  for (const char* key : {"namespaces", "fieldAttrs", "id"}) EXPECT_FALSE(sent.contains(key)) << key;
  EXPECT_EQ(sent["timeFieldName"], "@timestamp");
  EXPECT_EQ((*Stored("default", viewId))["title"], "logs-*,metrics-*");
  EXPECT_FALSE(tf->Plan(s, &cfg).changed);

  // A name, time field, runtime fields and field formats left out of the configuration are cleared:
  // the texts sent empty, the collections empty. The source filters were configured empty: Pravine
  // holds none, so nothing clears them.
  cfg["data_view"].erase("name");
  cfg["data_view"].erase("time_field_name");
  cfg["data_view"].erase("source_filters");
  cfg["data_view"].erase("runtime_field_map");
  cfg["data_view"].erase("field_formats");
  d = tf->Apply(s, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  const json cleared = json::parse(Last("POST")->body)["data_view"];
  EXPECT_EQ(cleared["runtimeFieldMap"], json::object());
  EXPECT_EQ(cleared["fieldFormats"], json::object());
  EXPECT_FALSE(cleared.contains("sourceFilters"));
  EXPECT_EQ(cleared["name"], "");
  EXPECT_EQ(cleared["timeFieldName"], "");
  EXPECT_EQ(View(s)["name"], nullptr);
  EXPECT_EQ(View(s)["time_field_name"], nullptr);
  EXPECT_EQ(View(s)["runtime_field_map"], nullptr);
  EXPECT_EQ(View(s)["source_filters"], nullptr);
  EXPECT_EQ((*Stored("default", viewId))["fieldFormats"], json::object());
  EXPECT_FALSE(tf->Plan(s, &cfg).changed);

  // Replacement: namespaces, field attributes and allow_no_index cannot change in place.
  for (const auto& [key, value] :
       std::vector<std::pair<std::string, json>>{{"namespaces", {"team-b"}},
                                                 {"field_attrs", {{"host", {{"custom_label", "Host"}}}}},
                                                 {"allow_no_index", true}}) {
    json changed = cfg;
    changed["data_view"][key] = value;
    auto p = tf->Plan(s, &changed);
    EXPECT_FALSE(p.requires_replace.empty()) << key;
  }
  cfg["data_view"]["namespaces"] = {"team-b"};
  d = tf->Apply(s, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(plan.requires_replace.empty());
  EXPECT_FALSE(Stored("default", viewId));
  const std::string second = View(s)["id"];
  EXPECT_NE(second, viewId);

  // Drift: a change on the server is planned back; a view deleted there leaves the state quietly.
  auto stored = *Stored("default", second);
  stored["title"] = "other-*";
  fake.PutObject(fakepravine::kDataView, "default", second, stored);
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(s)));
  EXPECT_EQ(View(s)["title"], "other-*");
  EXPECT_TRUE(tf->Plan(s, &cfg).changed);
  d = tf->Apply(s, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ((*Stored("default", second))["title"], "logs-*,metrics-*");

  d = tf->Apply(s, nullptr);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(Stored("default", second));
}

// Pravine merges an update into the view: a clear goes out only for what the prior state holds and
// the configuration dropped, as an empty text, never for what neither holds. Pravine then holds the
// configuration and the plan settles.
TEST_P(DataViews, AnUpdateClearsOnlyWhatWasDropped) {
  struct Case {
    const char* what;
    json before, after;  // the data_view block applied, then changed to
    json sent;           // the update's data_view
    json stored;         // members of the view in Pravine afterwards; null: absent
  } cases[] = {
      {"a plain view retitled",
       {{"title", "a-*"}},
       {{"title", "b-*"}},
       {{"title", "b-*"}, {"allowNoIndex", false}},
       {{"title", "b-*"}, {"name", nullptr}, {"timeFieldName", nullptr}}},
      {"the name dropped, the time field kept",
       {{"title", "a-*"}, {"name", "A"}, {"time_field_name", "ts"}},
       {{"title", "a-*"}, {"time_field_name", "ts"}},
       {{"title", "a-*"}, {"name", ""}, {"timeFieldName", "ts"}, {"allowNoIndex", false}},
       {{"name", ""}, {"timeFieldName", "ts"}}},
      {"an empty name dropped",
       {{"title", "a-*"}, {"name", ""}},
       {{"title", "a-*"}},
       {{"title", "a-*"}, {"allowNoIndex", false}},
       {{"name", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Instance s{kType, {}, ""};
    json cfg = {{"data_view", c.before}};
    auto d = tf->Apply(s, &cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    const std::string viewId = View(s)["id"];
    cfg["data_view"] = c.after;
    d = tf->Apply(s, &cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    auto update = Last("POST");
    ASSERT_TRUE(update);
    EXPECT_EQ(update->path, "/s/default/api/data_views/data_view/" + viewId);
    EXPECT_EQ(json::parse(update->body)["data_view"], c.sent);
    const json stored = *Stored("default", viewId);
    for (const auto& [k, v] : c.stored.items()) {
      if (v.is_null()) {
        EXPECT_FALSE(stored.contains(k)) << k;
      } else {
        EXPECT_EQ(stored[k], v) << k;
      }
    }
    EXPECT_EQ(View(s)["name"], nullptr);
    EXPECT_FALSE(tf->Plan(s, &cfg).changed);
    ASSERT_FALSE(tfharness::HasError(tf->Apply(s, nullptr)));
  }
}

// What Pravine keeps of fields besides the configured members (popularity counts, labels set up
// there) is no change; a state holding all of it with no mark of this release plans one in-place
// update, never a replacement.
TEST_P(DataViews, FieldAttributesPravineKeepsBesides) {
  Instance s{kType, {}, ""};
  json cfg = {{"data_view", {{"title", "logs-*"}, {"field_attrs", {{"host", {{"custom_label", "Host"}}}}}}}};
  auto d = tf->Apply(s, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  const std::string viewId = View(s)["id"];
  auto stored = *Stored("default", viewId);
  const json everything = {{"host", {{"customLabel", "Host"}, {"count", 4}}}, {"msg", {{"count", 1}}}};
  stored["fieldAttrs"] = everything;
  fake.PutObject(fakepravine::kDataView, "default", viewId, stored);
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(s)));
  EXPECT_EQ(View(s)["field_attrs"], json({{"host", {{"custom_label", "Host"}, {"count", nullptr}}}}));
  EXPECT_FALSE(tf->Plan(s, &cfg).changed);

  json old = {{"id", "default/" + viewId}, {"space_id", "default"}, {"override", false}, {"data_view", View(s)}};
  old["data_view"]["field_attrs"] = {{"host", {{"custom_label", "Host"}, {"count", 4}}},
                                     {"msg", {{"custom_label", nullptr}, {"count", 1}}}};
  Instance older{kType, tf->ResourceConfig(kType, old), ""};
  auto plan = tf->Plan(older, &cfg);
  EXPECT_TRUE(plan.changed);
  EXPECT_TRUE(plan.requires_replace.empty());
  d = tf->Apply(older, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ((*Stored("default", viewId))["fieldAttrs"], everything);  // an update does not carry them
  EXPECT_FALSE(tf->Plan(older, &cfg).changed);
  // Once the state is this release's own, a changed label replaces the view as before.
  cfg["data_view"]["field_attrs"]["host"]["custom_label"] = "Server";
  EXPECT_FALSE(tf->Plan(older, &cfg).requires_replace.empty());
}

// Runtime fields and field formats only a user makes: one that only the view in Pravine holds, and a
// configured one changed or dropped there, show at the refresh as Pravine holds them and plan one
// update in place that sends the configuration. Field entries Pravine adds for the popularity it
// counts are no change.
TEST_P(DataViews, ChangesMadeInPravine) {
  const json runtime = {{"day", {{"type", "keyword"}, {"script", {{"source", "emit('d')"}}}}}};
  const json formats = {{"bytes", {{"id", "bytes"}}}};
  struct Case {
    const char* what;
    const char* member;  // the view's member changed in Pravine
    json value;          // what Pravine holds there then
    const char* attribute;
    json refreshed;  // the attribute after the refresh; null: as configured
  } cases[] = {
      {"a runtime field added",
       "runtimeFieldMap",
       {{"day", {{"type", "keyword"}, {"script", {{"source", "emit('d')"}}}}},
        {"hour", {{"type", "long"}, {"script", {{"source", "emit(1)"}}}}}},
       "runtime_field_map",
       {{"day", {{"type", "keyword"}, {"script_source", "emit('d')"}}},
        {"hour", {{"type", "long"}, {"script_source", "emit(1)"}}}}},
      {"a configured runtime field changed",
       "runtimeFieldMap",
       {{"day", {{"type", "long"}, {"script", {{"source", "emit('d')"}}}}}},
       "runtime_field_map",
       {{"day", {{"type", "long"}, {"script_source", "emit('d')"}}}}},
      {"a configured runtime field dropped", "runtimeFieldMap", json::object(), "runtime_field_map", json::object()},
      {"a field format added",
       "fieldFormats",
       {{"bytes", {{"id", "bytes"}}}, {"took", {{"id", "duration"}}}},
       "field_formats",
       {{"bytes", {{"id", "bytes"}, {"params", nullptr}}}, {"took", {{"id", "duration"}, {"params", nullptr}}}}},
      {"popularity counted",
       "fieldAttrs",
       {{"host", {{"customLabel", "Host"}, {"count", 9}}}, {"msg", {{"count", 2}}}},
       "field_attrs",
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Instance s{kType, {}, ""};
    json cfg = {{"data_view",
                 {{"title", "logs-*"},
                  {"field_attrs", {{"host", {{"custom_label", "Host"}}}}},
                  {"runtime_field_map", {{"day", {{"type", "keyword"}, {"script_source", "emit('d')"}}}}},
                  {"field_formats", {{"bytes", {{"id", "bytes"}}}}}}}};
    auto d = tf->Apply(s, &cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    const std::string viewId = View(s)["id"];
    const json configured = View(s)[c.attribute];
    auto stored = *Stored("default", viewId);
    stored[c.member] = c.value;
    fake.PutObject(fakepravine::kDataView, "default", viewId, stored);
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(s)));
    EXPECT_EQ(View(s)[c.attribute], c.refreshed.is_null() ? configured : c.refreshed);

    tfharness::PlanResult plan;
    fake.ClearRequests();
    d = tf->Apply(s, &cfg, &plan);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_EQ(plan.changed, !c.refreshed.is_null());
    EXPECT_TRUE(plan.requires_replace.empty());
    if (plan.changed) {
      const json sent = json::parse(Last("POST")->body)["data_view"];
      EXPECT_EQ(sent["runtimeFieldMap"], runtime);
      EXPECT_EQ(sent["fieldFormats"], formats);
      EXPECT_EQ((*Stored("default", viewId))[c.member], sent[c.member]);
    }
    EXPECT_EQ(View(s)[c.attribute], configured);
    EXPECT_FALSE(tf->Plan(s, &cfg).changed);
    ASSERT_FALSE(tfharness::HasError(tf->Apply(s, nullptr)));
  }
}

TEST_P(DataViews, ImportOfAViewInAnotherSpaceWithASlashInItsId) {
  fake.PutObject(fakepravine::kDataView, "team", "v/1",
                 {{"id", "v/1"},
                  {"title", "app-*"},
                  {"name", "App"},
                  {"timeFieldName", "ts"},
                  {"sourceFilters", json::array()},
                  {"fieldAttrs", json::object()},
                  {"runtimeFieldMap", json::object()},
                  {"fieldFormats", json::object()},
                  {"allowNoIndex", false},
                  {"namespaces", {"default", "team"}}});
  Instance s{kType, {}, ""};
  auto d = tf->Import(kType, "team/v/1", &s);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Last("GET")->path, "/s/team/api/data_views/data_view/v%2F1");
  EXPECT_EQ(Terraform::Attr(s.state, "id"), "team/v/1");
  EXPECT_EQ(Terraform::Attr(s.state, "space_id"), "team");
  EXPECT_EQ(Terraform::Attr(s.state, "override"), false);
  EXPECT_EQ(View(s)["id"], "v/1");
  EXPECT_EQ(View(s)["source_filters"], nullptr);

  // The configuration leaves out the view's own space: the same namespaces, no replacement.
  json cfg = {
      {"space_id", "team"},
      {"data_view",
       {{"title", "app-*"}, {"name", "App"}, {"id", "v/1"}, {"time_field_name", "ts"}, {"namespaces", {"default"}}}}};
  auto plan = tf->Plan(s, &cfg);
  EXPECT_FALSE(plan.changed) << tfharness::Text(plan.diags);
  // Listing it is the same too.
  cfg["data_view"]["namespaces"] = {"default", "team"};
  EXPECT_FALSE(tf->Plan(s, &cfg).changed);
  cfg["data_view"]["namespaces"] = {"other"};
  EXPECT_FALSE(tf->Plan(s, &cfg).requires_replace.empty());

  // The id holding "/" survives refreshes, and the view is deleted where it lives.
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(s)));
  EXPECT_FALSE(s.state.IsNull());
  d = tf->Apply(s, nullptr);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Last("DELETE")->path, "/s/team/api/data_views/data_view/v%2F1");
  EXPECT_FALSE(Stored("team", "v/1"));

  Instance bare{kType, {}, ""};
  d = tf->Import(kType, "v1", &bare);
  EXPECT_EQ(FirstError(d).summary, "Wrong resource ID.");
}

TEST_P(DataViews, ErrorsKeepTheState) {
  Instance s{kType, {}, ""};
  json cfg = {{"space_id", "team"}, {"data_view", {{"title", "x-*"}}}};
  fake.AddFault({"POST", "/api/data_views/data_view", 1, {}, 500, R"({"statusCode":500,"message":"boom"})"});
  auto d = tf->Apply(s, &cfg);
  ASSERT_EQ(FirstError(d).summary, "Unexpected status code from server: got HTTP 500");
  EXPECT_EQ(d[0].detail, R"({"statusCode":500,"message":"boom"})");
  EXPECT_TRUE(s.state.IsNull());

  d = tf->Apply(s, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(Stored("team", View(s)["id"]));
  fake.AddFault({"GET", "/api/data_views/data_view/", 1, {}, 503, ""});
  d = tf->Refresh(s);
  EXPECT_EQ(FirstError(d).summary, "Unexpected status code from server: got HTTP 503");
  EXPECT_FALSE(s.state.IsNull());
  // A 200 answer that is not JSON is no proof that the view is gone.
  fake.AddFault({"GET", "/api/data_views/data_view/", 1, {}, 200, "not json"});
  d = tf->Refresh(s);
  EXPECT_EQ(FirstError(d).summary, "Unexpected answer from server");
  EXPECT_FALSE(s.state.IsNull());

  // Deleting a view Pravine no longer has succeeds.
  fake.AddFault({"DELETE", "/api/data_views/data_view/", 1, {}, 404, ""});
  d = tf->Apply(s, nullptr);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(s.state.IsNull());
}

TEST_P(DataViews, EmptyTitleIsRefusedWhenValidating) {
  json cfg = {{"data_view", {{"title", ""}}}};
  auto plan = tf->Plan(Instance{kType, {}, ""}, &cfg);
  ASSERT_EQ(FirstError(plan.diags).summary, "Invalid Attribute Value Length");
  EXPECT_EQ(plan.diags[0].detail, "Attribute data_view.title string length must be at least 1, got: 0");
}

INSTANTIATE_TEST_SUITE_P(Pravine, DataViews, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Binary" : "InProcess"; });

}  // namespace
