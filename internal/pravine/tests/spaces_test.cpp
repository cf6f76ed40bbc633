// The space resource and the spaces data source end to end against the fake Pravine, through the
// provider in this process and through the provider binary.
#include <gtest/gtest.h>

#include "internal/pravine/tests/fixture.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace {

using nlohmann::json;
using tfharness::Instance;
using tfharness::Terraform;

// Resource and data source names differ only in the final "s"; the first goes with Instance and
// Import, the second with ReadData.
constexpr const char* kSpace = "orvalis_pravine_space";
constexpr const char* kSpaces = "orvalis_pravine_spaces";

// The tests are parameterized: each TEST_P body runs once for either value of the Bool() given at
// the end.
class Spaces : public pravinetest::ProviderWithFake {
 protected:
  // Spaces are kept in the fake under an empty space name, since they do not lie within a space
  // themselves. The PutObject calls below must use the same "" for Stored to find them.
  std::optional<json> Stored(const std::string& id) { return fake.Object(fakepravine::kSpace, "", id); }
};

TEST_P(Spaces, Lifecycle) {
  Instance s{kSpace, {}, ""};
  json cfg = {{"space_id", "team-a"}, {"name", "Team A"}};
  auto d = tf->Apply(s, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  // Only the two configured keys are sent; Pravine's avatar defaults come back into state.
  EXPECT_EQ(json::parse(Last("POST")->body), (json{{"id", "team-a"}, {"name", "Team A"}}));
  EXPECT_EQ(Terraform::Attr(s.state, "id"), "team-a");
  // Neither initials nor color is configured. They are in the state because the server answered
  // with them, and the plan below must not try to remove them.
  EXPECT_EQ(Terraform::Attr(s.state, "initials"), "TA");
  EXPECT_EQ(Terraform::Attr(s.state, "color"), "#54B399");
  EXPECT_FALSE(tf->Plan(s, &cfg).changed);

  // In place: a description and disabled features, then the description removed again.
  cfg["description"] = "ours";
  // Terraform's `disabled_features` is the API's `disabledFeatures`, as the import test below
  // shows.
  cfg["disabled_features"] = {"dev_tools", "canvas"};
  tfharness::PlanResult plan;
  d = tf->Apply(s, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  // A changed description and feature list is an update of the same space, sent as a PUT to the
  // path that ends in its id.
  EXPECT_TRUE(plan.requires_replace.empty());
  EXPECT_EQ(Last("PUT")->path, "/api/spaces/space/team-a");
  EXPECT_EQ((*Stored("team-a"))["description"], "ours");
  EXPECT_FALSE(tf->Plan(s, &cfg).changed);
  cfg.erase("description");
  d = tf->Apply(s, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  // A removed description is left out of the body rather than sent as "" or null. The empty plan
  // after it shows that the old text "ours" did not stay in the state.
  EXPECT_FALSE(json::parse(Last("PUT")->body).contains("description"));
  EXPECT_FALSE(tf->Plan(s, &cfg).changed);

  // A new space_id replaces the space.
  cfg["space_id"] = "team-b";
  d = tf->Apply(s, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  // The id is the space's identity, so the plan must ask for replacement. The checks in the fake
  // then show both halves: "team-a" deleted and "team-b" created.
  EXPECT_FALSE(plan.requires_replace.empty());
  EXPECT_FALSE(Stored("team-a"));
  EXPECT_TRUE(Stored("team-b"));

  // Drift: changed on the server is planned back; deleted on the server leaves the state quietly.
  auto changed = *Stored("team-b");
  changed["name"] = "Renamed";
  // Overwrites the stored space past the provider. The refresh takes "Renamed" into the state,
  // which differs from the configured "Team A" and gives the plan its change.
  fake.PutObject(fakepravine::kSpace, "", "team-b", changed);
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(s)));
  EXPECT_TRUE(tf->Plan(s, &cfg).changed);
  d = tf->Apply(s, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ((*Stored("team-b"))["name"], "Team A");

  d = tf->Apply(s, nullptr);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(Stored("team-b"));
}

TEST_P(Spaces, GoneOutsideTerraformAndFailedDelete) {
  Instance s{kSpace, {}, ""};
  json cfg = {{"space_id", "gone"}, {"name", "Gone"}};
  ASSERT_FALSE(tfharness::HasError(tf->Apply(s, &cfg)));
  // Makes the destroy below fail with a server error. The fake answers in place of the real
  // delete, so the space stays stored.
  fake.AddFault({"DELETE", "/api/spaces/space/gone", 1, {}, 500, ""});
  auto d = tf->Apply(s, nullptr);
  EXPECT_EQ(FirstError(d).summary, "500 Internal Server Error");
  EXPECT_TRUE(Stored("gone"));  // nothing lost: the state still holds the space

  Instance again{kSpace, {}, ""};
  ASSERT_FALSE(tfharness::HasError(tf->Import(kSpace, "gone", &again)));
  // Added after the import, which needs a successful read of its own. The space is still in the
  // fake, so the injected 404 alone makes the refresh take it for deleted.
  fake.AddFault({"GET", "/api/spaces/space/gone", 1, {}, 404, ""});
  d = tf->Refresh(again);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(again.state.IsNull());
}

TEST_P(Spaces, ImportThenMatchingConfigurationPlansNothing) {
  fake.PutObject(fakepravine::kSpace, "", "ops",
                 {{"id", "ops"},
                  {"name", "Ops"},
                  {"description", "d"},
                  {"disabledFeatures", {"ml"}},
                  {"initials", "OP"},
                  {"color", "#AABBCC"},
                  {"imageUrl", "data:image/png;base64,AAAA"}});
  // The space id can be given bare or after a prefix and a slash: "cluster-1/ops" must end up as
  // the space_id "ops" as well.
  for (const std::string id : {"ops", "cluster-1/ops"}) {
    SCOPED_TRACE(id);
    Instance s{kSpace, {}, ""};
    auto d = tf->Import(kSpace, id, &s);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_EQ(Terraform::Attr(s.state, "space_id"), "ops");
    EXPECT_EQ(Terraform::Attr(s.state, "description"), "d");
    EXPECT_EQ(Terraform::Attr(s.state, "disabled_features"), json({"ml"}));
    EXPECT_EQ(Terraform::Attr(s.state, "initials"), "OP");
    EXPECT_EQ(Terraform::Attr(s.state, "color"), "#AABBCC");
    EXPECT_EQ(Terraform::Attr(s.state, "image_url"), "data:image/png;base64,AAAA");
    // Leaves out initials and color, although the import brought in "OP" and "#AABBCC".
    // Unconfigured values of these two must not count as a change.
    json cfg = {{"space_id", "ops"},
                {"name", "Ops"},
                {"description", "d"},
                {"disabled_features", {"ml"}},
                {"image_url", "data:image/png;base64,AAAA"}};
    EXPECT_FALSE(tf->Plan(s, &cfg).changed);
  }
}

TEST_P(Spaces, Validation) {
  // The length of initials is counted in bytes, not characters. The two-byte character passes the
  // range of 1 to 2, and the three-byte one is refused although it is a single character too.
  struct Case {
    json cfg;
    std::string error;  // "" passes
  } cases[] = {
      {{{"initials", "ABC"}}, "expected length of initials to be in the range (1 - 2), got ABC"},
      {{{"initials", "\xC3\xA9"}}, ""},  // one character of two bytes
      {{{"initials", "\xE2\x82\xAC"}}, "expected length of initials to be in the range (1 - 2), got \xE2\x82\xAC"},
      {{{"image_url", "http://x/y.png"}}, "invalid value for image_url (must be a valid data-URL encoded image)"},
      {{{"image_url", "data:image/png;base64,AAAA"}}, ""},
  };
  for (auto& c : cases) {
    // Adds the two keys that the rows leave out, so an error can only come from the attribute
    // under test. This is why the loop variable is not const.
    c.cfg["space_id"] = "v";
    c.cfg["name"] = "V";
    SCOPED_TRACE(c.cfg.dump());
    // A plan is enough to run the validation; no space is created for the accepted rows.
    auto plan = tf->Plan(Instance{kSpace, {}, ""}, &c.cfg);
    EXPECT_EQ(FirstError(plan.diags).summary, c.error);
  }
}

TEST_P(Spaces, DataSourceListsInPravineOrder) {
  // Stored without a description and without disabled features, to show below how the data source
  // presents keys that are missing in the answer.
  fake.PutObject(fakepravine::kSpace, "", "team-a",
                 {{"id", "team-a"}, {"name", "Team A"}, {"initials", "TA"}, {"color", "#111111"}});
  auto [state, d] = tf->ReadData(kSpaces, json::object());
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(state, "id"), "spaces");
  json listed = Terraform::Attr(state, "spaces");
  // The fake holds a "default" space from the start, which makes two with the one added here. The
  // check must stop the test, as the lines after it index both elements.
  ASSERT_EQ(listed.size(), 2u) << listed.dump();
  EXPECT_EQ(listed[0]["id"], "default");
  EXPECT_EQ(listed[0]["disabled_features"], json::array());
  EXPECT_EQ(listed[1]["id"], "team-a");
  EXPECT_EQ(listed[1]["description"], "");             // an empty text, not null
  EXPECT_EQ(listed[1]["disabled_features"], nullptr);  // absent in the answer

  // An answer that is no list of spaces is an error, not "no spaces" (JSON null once read as
  // none); no spaces at all is the empty list.
  struct Case {
    int status;
    std::string body;
    std::string detail;  // "" for a read without error; else the start of the detail
  };
  // The rows fail at different stages: the HTTP status, the JSON syntax, the nesting depth (600
  // levels against a limit of 512), the outer type, and a single space without an id. One bad
  // element fails the whole read instead of being skipped.
  const std::vector<Case> cases = {
      {503, "", "503 Service Unavailable"},
      {200, "null", "cannot decode Pravine spaces: expected a JSON array"},
      {200, "{}", "cannot decode Pravine spaces: expected a JSON array"},
      {200, "<html>moved</html>", "invalid JSON in Pravine's answer"},
      {200, "[" + pravinetest::Nested(600) + "]", "invalid JSON in Pravine's answer: JSON nested deeper than 512"},
      {200, "[{}]", "cannot decode Pravine space: the answer holds no \"id\""},
      {200, "[]", ""},
  };
  for (const auto& c : cases) {
    // Cuts the label to 40 characters, as the deeply nested body would otherwise fill the failure
    // output.
    SCOPED_TRACE(c.body.substr(0, 40));
    // Replaces the answer for the read that follows, so the spaces stored in the fake do not
    // appear in it.
    fake.AddFault({"GET", "/api/spaces/space", 1, {}, c.status, c.body});
    auto [got, fd] = tf->ReadData(kSpaces, json::object());
    if (c.detail.empty()) {
      ASSERT_FALSE(tfharness::HasError(fd)) << tfharness::Text(fd);
      EXPECT_EQ(Terraform::Attr(got, "spaces"), json::array());
      continue;
    }
    ASSERT_TRUE(tfharness::HasError(fd));
    EXPECT_EQ(fd[0].summary, "unable to list spaces");
    // Compares only the beginning, so the detail may go on after the expected text, for example
    // with a parser's own message.
    EXPECT_EQ(fd[0].detail.substr(0, c.detail.size()), c.detail);
  }
}

// Bool() supplies false and true, and Mode turns the value into the suffix of the test name.
// Without this line the TEST_P bodies above would not run.
INSTANTIATE_TEST_SUITE_P(Pravine, Spaces, ::testing::Bool(), pravinetest::ProviderWithFake::Mode);

}  // namespace
