// The saved-object import resource end to end against the fake Pravine, through the provider in
// this process and through the provider binary.
#include <regex>

#include "internal/pravine/tests/fixture.h"

namespace {

using nlohmann::json;
using tfharness::Instance;
using tfharness::Terraform;

constexpr const char* kImport = "orvalis_pravine_import_saved_objects";

// Two saved objects, one JSON object per line, the index pattern first. The order and count matter
// below: a full import reports success_count 2, and the dashboard is entry 1 of success_results.
constexpr const char* kFile =
    R"({"type":"index-pattern","id":"logs","attributes":{"title":"logs-*"},"references":[]}
{"type":"dashboard","id":"d1","attributes":{"title":"Overview"},"references":[]}
)";

// gtest builds a new fixture object for each test, so stored objects and the request log do not
// carry over between tests. They do carry over between the cases looped over inside one test.
class ImportSavedObjects : public pravinetest::ProviderWithFake {
 protected:
  // Counts the import requests in the fake's log, adding 1 for a path that holds "/_import" and 0
  // otherwise. Matching on a part of the path also counts imports into a space, such as
  // /s/ops/api/saved_objects/_import.
  size_t Imports() {
    size_t n = 0;
    for (const auto& r : fake.Requests()) n += r.path.find("/_import") != std::string::npos;
    return n;
  }
};

TEST_P(ImportSavedObjects, ImportsOnEveryApplyAndNeverReads) {
  Instance r{kImport, {}, ""};
  json cfg = {{"file_contents", kFile}};
  auto d = tf->Apply(r, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Last("POST")->path, "/api/saved_objects/_import");
  EXPECT_EQ(Last("POST")->query, "overwrite=false");
  const std::string id = Terraform::Attr(r.state, "id");
  // The form of a version 4 UUID: the third group starts with 4 and the fourth with 8, 9, a or b.
  // The value is kept to check that a later apply does not change it.
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << id;
  EXPECT_EQ(Terraform::Attr(r.state, "success"), true);
  EXPECT_EQ(Terraform::Attr(r.state, "success_count"), 2);
  // With nothing failed the attribute is null, not an empty list.
  EXPECT_EQ(Terraform::Attr(r.state, "errors"), nullptr);
  json results = Terraform::Attr(r.state, "success_results");
  ASSERT_EQ(results.size(), 2u) << results.dump();
  // The whole object is compared, so an attribute added to or missing from the result fails here.
  // A destination_id that does not apply is an empty string, not null.
  EXPECT_EQ(results[1], (json{{"id", "d1"},
                              {"type", "dashboard"},
                              {"destination_id", ""},
                              {"meta", {{"icon", "dashboardApp"}, {"title", "Overview"}}}}));
  EXPECT_TRUE(fake.Object(fakepravine::kSavedObject, "default", "dashboard/d1"));

  // Reads change nothing and send nothing.
  fake.ClearRequests();
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(r)));
  EXPECT_TRUE(fake.Requests().empty());
  EXPECT_FALSE(tf->Plan(r, &cfg).changed);

  // Any change imports again in place, into the new space, and keeps the id.
  cfg["space_id"] = "ops";
  // Both changes go into one apply: the space shows in the request's path, the overwrite flag in
  // its query.
  cfg["overwrite"] = true;
  tfharness::PlanResult plan;
  d = tf->Apply(r, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(plan.requires_replace.empty());
  EXPECT_EQ(Last("POST")->path, "/s/ops/api/saved_objects/_import");
  EXPECT_EQ(Last("POST")->query, "overwrite=true");
  EXPECT_EQ(Terraform::Attr(r.state, "id"), id);
  EXPECT_TRUE(fake.Object(fakepravine::kSavedObject, "ops", "dashboard/d1"));
  EXPECT_FALSE(tf->Plan(r, &cfg).changed);

  // Destroying forgets the resource; the objects stay.
  fake.ClearRequests();
  // A null configuration plans the destruction of the resource.
  d = tf->Apply(r, nullptr);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(r.state.IsNull());
  EXPECT_TRUE(fake.Requests().empty());
  EXPECT_TRUE(fake.Object(fakepravine::kSavedObject, "ops", "dashboard/d1"));

  Instance imported{kImport, {}, ""};
  // Even an id that this resource really had cannot be imported into state.
  EXPECT_TRUE(tfharness::HasError(tf->Import(kImport, id, &imported)));
}

TEST_P(ImportSavedObjects, UnsuccessfulImports) {
  const std::string errors = R"([
      {"id":"d1","type":"dashboard","title":"Overview","error":{"type":"conflict"},"meta":{"icon":"dashboardApp","title":"Overview"}},
      {"id":"t1","type":"thing","error":{"type":"unsupported_type"},"meta":{"title":"Meta title"}}])";
  // The first error has a title of its own. The second has none, so the message takes "Meta title"
  // from its meta object, while the state checked below keeps that entry's title empty.
  const std::string detail =
      "import error [0]: [conflict] error on [dashboard] with ID [d1] and title [Overview]\n"
      "import error [1]: [unsupported_type] error on [thing] with ID [t1] and title [Meta title]\n"
      "see the `errors` attribute for the full resposne";
  // The success count decides the severity: 1 with errors gives a warning, 0 gives an error.
  // Ignoring import errors silences both, which the last case shows with a count of 0.
  struct Case {
    std::string name;
    int success_count;
    bool ignore;
    bool error;
    std::string summary;  // "" for no diagnostic
  } cases[] = {
      {"some imported", 1, false, false, "not all objects were imported successfully"},
      {"none imported", 0, false, true, "no objects imported successfully"},
      {"errors ignored", 0, true, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The answer has status 200, so the failure can be seen only in its body. The fault serves one
    // request, and each case adds its own.
    fake.AddFault(
        {"POST",
         "/_import",
         1,
         {},
         200,
         R"({"success":false,"successCount":)" + std::to_string(c.success_count) + R"(,"errors":)" + errors + "}"});
    Instance r{kImport, {}, ""};
    json cfg = {{"file_contents", kFile}, {"ignore_import_errors", c.ignore}};
    auto d = tf->Apply(r, &cfg);
    if (c.summary.empty()) {
      EXPECT_TRUE(d.empty()) << tfharness::Text(d);
    } else {
      ASSERT_EQ(d.size(), 1u) << tfharness::Text(d);
      EXPECT_EQ(d[0].error, c.error);
      EXPECT_EQ(d[0].summary, c.summary);
      EXPECT_EQ(d[0].detail, detail);
    }
    // The outcome is kept (with an error, Terraform keeps the answered state as tainted; the
    // harness drops it, the acceptance case shows it).
    if (c.error) continue;
    ASSERT_FALSE(r.state.IsNull());
    EXPECT_EQ(Terraform::Attr(r.state, "success"), false);
    json listed = Terraform::Attr(r.state, "errors");
    ASSERT_EQ(listed.size(), 2u);
    // Members the answer leaves out, here the title and the icon, become empty strings in state.
    EXPECT_EQ(listed[1], (json{{"id", "t1"},
                               {"type", "thing"},
                               {"title", ""},
                               {"error", {{"type", "unsupported_type"}}},
                               {"meta", {{"icon", ""}, {"title", "Meta title"}}}}));
    // The faked answer lists no successful results, and the attribute is then null.
    EXPECT_EQ(Terraform::Attr(r.state, "success_results"), nullptr);
  }
}

TEST_P(ImportSavedObjects, FailuresLeaveNoResource) {
  // The two 200 answers fail at different stages: the cut-off JSON fails as an import, while the
  // well-formed one with successCount as a string fails in decoding, under a summary of its own.
  struct Case {
    std::string name;
    fakepravine::Fault fault;
    std::string file, summary, detail;  // detail "" for any
  } cases[] = {
      // clang-format off
      {"empty file", {}, "", "failed to import saved objects", "You must provide data parameters"},
      {"server error", {"POST", "/_import", 1, {}, 500, ""}, kFile, "failed to import saved objects", "500 Internal Server Error"},
      {"broken answer", {"POST", "/_import", 1, {}, 200, "{\"success\":"}, kFile, "failed to import saved objects", ""},
      // Once: the import is not sent again on a new connection (the fault would be used up).
      {"dropped connection", {"POST", "/_import", 1, {}, 0, "", true}, kFile, "failed to import saved objects", ""},
      {"wrong kind", {"POST", "/_import", 1, {}, 200, R"({"success":true,"successCount":"2"})"}, kFile,
       "failed to decode response", ""},
      {"bad file", {}, "not json\n", "failed to import saved objects", "400 Bad Request"},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases without a fault have an empty path here. The fake then answers by itself, as with the
    // 400 for the bad file.
    if (!c.fault.path.empty()) fake.AddFault(c.fault);
    // The request log keeps growing over the cases, so each one compares against the count taken
    // just before its apply.
    const size_t before = Imports();
    Instance r{kImport, {}, ""};
    json cfg = {{"file_contents", c.file}};
    auto d = tf->Apply(r, &cfg);
    ASSERT_TRUE(tfharness::HasError(d));
    EXPECT_EQ(d[0].summary, c.summary);
    if (!c.detail.empty()) {
      EXPECT_EQ(d[0].detail, c.detail);
    }
    EXPECT_TRUE(r.state.IsNull());
    EXPECT_EQ(Imports() > before, !c.file.empty());  // an empty file sends nothing
  }
}

// Bool() yields false and true, so each test above runs in this process and through the binary.
INSTANTIATE_TEST_SUITE_P(Pravine, ImportSavedObjects, ::testing::Bool(), pravinetest::ProviderWithFake::Mode);

}  // namespace
