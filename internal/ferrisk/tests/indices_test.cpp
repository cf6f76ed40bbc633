// The indices data source end to end.
#include "internal/ferrisk/tests/fixture.h"

namespace ferrisk_provider {
namespace {

constexpr const char* kType = "orvalis_ferrisk_indices";

// Each test writes indices into the fake and reads them back through the provider. The base
// constructor gets an empty first list and the data source type in the second, because nothing
// here manages a resource.
class Indices : public ProviderCase {
 protected:
  Indices() : ProviderCase({}, {kType}) {}

  // Stores the index directly in the fake, so the provider's own write path plays no part. The
  // settings are taken by value, which lets the uuid be added without touching the caller's
  // object: "logs-1" is stored with index.uuid "u-logs-1". Setting keys are flat, as in
  // "index.number_of_shards".
  void Index(const std::string& name, json settings, json mappings = json::object(), json aliases = json::object()) {
    settings["index.uuid"] = "u-" + name;
    fake.PutObject("index", name, {{"settings", settings}, {"mappings", mappings}, {"aliases", aliases}});
  }
  // Finds an entry by name, so the tests hold whatever order the list comes back in. An index that
  // is not listed gives JSON null.
  json Listed(const json& state, const std::string& name) {
    for (const auto& i : state) {
      if (i["name"] == name) return i;
    }
    return nullptr;
  }
};

TEST_P(Indices, ReadsSettingsAliasesAndMappings) {
  // Scalar settings are given as text and the sort settings as arrays, so the read has to convert
  // "2" to a number and "true" to a boolean. The custom key has no attribute of its own and is
  // looked for in settings_raw.
  Index(
      "logs-1",
      {{"index.number_of_shards", "2"},
       {"index.blocks.read_only", "true"},
       {"index.sort.field", {"ts"}},
       {"index.sort.order", {"desc"}},
       {"index.refresh_interval", "5s"},
       {"index.custom.thing", "x"}},
      json::parse(R"({"properties":{"ts":{"type":"date"}}})"),
      json::parse(
          R"({"cur":{"index_routing":"1","search_routing":"1","is_write_index":true},"f":{"filter":{"term":{"a":1}}}})"));
  Index("logs-2", {{"index.number_of_shards", "1"}});
  // This name falls outside logs-*, so the first read must leave it out, while the read without a
  // target must count it.
  Index("other", {{"index.number_of_shards", "1"}});

  auto [state, d] = tf->ReadData(kType, {{"target", "logs-*"}});
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(state, "id"), "logs-*");
  json listed = Terraform::Attr(state, "indices");
  ASSERT_EQ(listed.size(), 2u) << listed.dump();
  json one = Listed(listed, "logs-1");
  EXPECT_EQ(one["number_of_shards"], 2);
  EXPECT_EQ(one["blocks_read_only"], true);
  EXPECT_EQ(one["sort_field"], json({"ts"}));
  EXPECT_EQ(one["sort_order"], json({"desc"}));
  EXPECT_EQ(one["refresh_interval"], "5s");
  // Scalar settings the index doesn't carry stay null instead of taking a zero value, so a reader
  // can tell unset from 0 or false.
  EXPECT_TRUE(one["number_of_replicas"].is_null());
  EXPECT_TRUE(one["deletion_protection"].is_null());
  EXPECT_TRUE(one["id"].is_null());
  // The mappings come back as JSON text. Parsing both sides keeps key order and spacing out of the
  // comparison.
  EXPECT_EQ(json::parse(one["mappings"].get<std::string>()), json::parse(R"({"properties":{"ts":{"type":"date"}}})"));
  EXPECT_TRUE(json::parse(one["settings_raw"].get<std::string>()).contains("index.custom.thing"));
  ASSERT_EQ(one["alias"].size(), 2u);
  // Branching on the name avoids relying on alias order. What an alias leaves out differs by
  // attribute: a missing routing reads as "", a missing filter as null and a missing is_hidden as
  // false.
  for (const auto& a : one["alias"]) {
    if (a["name"] == "cur") {
      EXPECT_EQ(a["index_routing"], "1");
      EXPECT_EQ(a["routing"], "");
      EXPECT_EQ(a["is_write_index"], true);
      EXPECT_TRUE(a["filter"].is_null());
    } else {
      EXPECT_EQ(json::parse(a["filter"].get<std::string>()), json::parse(R"({"term":{"a":1}})"));
      EXPECT_EQ(a["is_hidden"], false);
    }
  }
  // Without sort or default-field settings the collections are empty, not null; no aliases give an
  // empty set.
  json two = Listed(listed, "logs-2");
  EXPECT_EQ(two["sort_field"], json::array());
  EXPECT_EQ(two["query_default_field"], json::array());
  EXPECT_EQ(two["alias"], json::array());

  // An omitted target lists everything.
  auto [all, ad] = tf->ReadData(kType, json::object());
  ASSERT_FALSE(tfharness::HasError(ad)) << tfharness::Text(ad);
  // Three are expected: logs-1, logs-2 and other, all stored above.
  EXPECT_EQ(Terraform::Attr(all, "indices").size(), 3u);
  EXPECT_TRUE(Terraform::Attr(all, "target").is_null());

  // Nothing matches (404): an empty list, no error.
  auto [none, nd] = tf->ReadData(kType, {{"target", "missing"}});
  ASSERT_FALSE(tfharness::HasError(nd)) << tfharness::Text(nd);
  EXPECT_EQ(Terraform::Attr(none, "id"), "missing");
  EXPECT_EQ(Terraform::Attr(none, "indices"), json::array());
}

// Each setting has the wrong JSON type or unparsable text. Summaries are compared whole, but
// details only by their beginning, since some expected texts stop just before the rejected value
// or the parse error.
TEST_P(Indices, SettingValuesThatDoNotFit) {
  struct Case {
    json settings;
    std::string summary, detail;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {{{"index.blocks.read", "yes"}}, "failed to convert setting to bool",
       "expected setting to be a bool but it was a string. Attempted to parse it but got "},
      {{{"index.number_of_shards", 5}}, "failed to convert setting to int", "expected setting to be a int but got 5"},
      {{{"index.number_of_shards", "five"}}, "failed to convert setting to int",
       "expected setting to be an int but it was a string. Attempted to parse it but got "},
      {{{"index.sort.field", "ts"}}, "failed to convert setting to []string", "expected setting to be a thing []string but got "},
      {{{"index.sort.order", "asc"}}, "failed to convert setting to []string", "expected setting to be a []string but got "},
      {{{"index.codec", 3}}, "failed to convert setting to string", "expected setting to be a string but got 3"},
  };
  // clang-format on
  for (const auto& c : cases) {
    // Removing the index first keeps one case's settings from reaching the next.
    fake.DeleteObject("index", "bad");
    Index("bad", c.settings);
    auto [state, d] = tf->ReadData(kType, {{"target", "bad"}});
    auto e = FirstError(d);
    EXPECT_EQ(e.summary, c.summary) << c.settings.dump();
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the detail begins with the expected text.
    EXPECT_EQ(e.detail.rfind(c.detail, 0), 0u) << c.settings.dump() << ": " << e.detail;
  }
  // A boolean written as text reads as the boolean.
  fake.DeleteObject("index", "bad");
  Index("bad", {{"index.blocks.read", "True"}});
  auto [state, d] = tf->ReadData(kType, {{"target", "bad"}});
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(state, "indices")[0]["blocks_read"], true);
  // An error status of the server.
  fake.FailNext("GET", "/bad", 500, "down");
  // The failure is set up for the next GET of /bad. The index still exists with good settings, so
  // the error can come only from the status, and the body "down" ends up in the detail.
  auto e = FirstError(tf->ReadData(kType, {{"target", "bad"}}).second);
  EXPECT_EQ(e.summary, "Unable to get requested index: bad");
  EXPECT_EQ(e.detail, "Failed with: down");
}

// Bool() runs each test twice, and the name generator labels the false run InProcess and the true
// run Binary.
INSTANTIATE_TEST_SUITE_P(Ferrisk, Indices, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Binary" : "InProcess"; });

}  // namespace
}  // namespace ferrisk_provider
