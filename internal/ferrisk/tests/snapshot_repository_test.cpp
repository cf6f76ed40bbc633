// The snapshot repository resource and data source end to end.
#include <functional>

#include "internal/ferrisk/cluster/snapshot_repository.h"
#include "internal/ferrisk/tests/older_fixture.h"

namespace ferrisk_older {
namespace {

// Drives the resource and data source against a fake cluster and checks both sides of a step: the
// requests the fake received and the state held afterwards. Calls go through tf, while fake
// supplies stored documents, injected failures and the request log. Steps inside a test build on
// one another, because an Instance carries its state from call to call and the fake keeps its
// objects, so reordering them changes what later expectations see. Each test runs twice, in
// process and against the binary.
constexpr const char* kType = "orvalis_ferrisk_snapshot_repository";

class SnapshotRepository : public OlderCluster {
 protected:
  SnapshotRepository() : OlderCluster(kType) {}

  // The stored settings of a repository.
  json Stored(const std::string& name) {
    auto doc = fake.Object("snapshot_repository", name);
    return doc ? (*doc)["settings"] : json();
  }
};

// Compares the whole settings object of each put, so a setting that is missing, extra or sent as
// text instead of a number or boolean fails its case. The second half of each round then checks
// the way back, from refresh to an empty plan.
TEST_P(SnapshotRepository, EachTypeSendsItsTypedSettings) {
  // Configured values and defaults go out with their attribute types, a written 0 and false
  // included; blank texts stay out.
  struct Case {
    std::string type;
    json block;
    // Holds the block's own values plus the defaults of that type. For fs, the blank chunk_size is
    // gone, the written compress false stays, and 40mb, readonly false and 500 are filled in.
    json body_settings;  // what the put sends
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"fs",
       {{"location", "/mnt/a"}, {"compress", false}, {"chunk_size", "  "}},
       {{"location", "/mnt/a"}, {"compress", false}, {"max_snapshot_bytes_per_sec", "40mb"}, {"readonly", false},
        {"max_number_of_snapshots", 500}}},
      {"url",
       {{"url", "file:///mnt/b"}, {"http_max_retries", 0}, {"readonly", true}},
       {{"url", "file:///mnt/b"}, {"compress", true}, {"max_snapshot_bytes_per_sec", "40mb"}, {"readonly", true},
        {"max_number_of_snapshots", 500}, {"http_max_retries", 0}, {"http_socket_timeout", "50s"}}},
      {"gcs",
       {{"bucket", "g"}, {"base_path", "p/q"}},
       {{"bucket", "g"}, {"client", "default"}, {"base_path", "p/q"}, {"compress", true},
        {"max_snapshot_bytes_per_sec", "40mb"}, {"readonly", false}}},
      {"azure",
       {{"container", "c"}, {"location_mode", "secondary_only"}},
       {{"container", "c"}, {"client", "default"}, {"location_mode", "secondary_only"}, {"compress", true},
        {"max_snapshot_bytes_per_sec", "40mb"}, {"readonly", false}}},
      {"s3",
       {{"bucket", "b"}, {"server_side_encryption", true}, {"canned_acl", "bucket-owner-read"}, {"buffer_size", "100mb"}},
       {{"bucket", "b"}, {"client", "default"}, {"server_side_encryption", true}, {"canned_acl", "bucket-owner-read"},
        {"storage_class", "standard"}, {"path_style_access", false}, {"buffer_size", "100mb"}, {"compress", true},
        {"max_snapshot_bytes_per_sec", "40mb"}, {"readonly", false}}},
      {"hdfs",
       {{"uri", "hdfs://nn:8020/"}, {"path", "snaps"}, {"load_defaults", false}},
       {{"uri", "hdfs://nn:8020/"}, {"path", "snaps"}, {"load_defaults", false}, {"compress", true},
        {"max_snapshot_bytes_per_sec", "40mb"}, {"readonly", false}}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Instance r{kType, {}, ""};
    // The type serves as block key and name suffix, so fs gives repo-fs with an fs list of one
    // element. Separate names keep the Last lookup below from finding another case's put.
    json cfg = {{"name", "repo-" + c.type}, {c.type, json::array({c.block})}};
    auto d = tf->Apply(r, &cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    auto put = fake.Last("PUT", "/_snapshot/repo-" + c.type);
    ASSERT_TRUE(put);
    EXPECT_EQ(put->JsonBody()["type"], c.type);
    EXPECT_EQ(put->JsonBody()["settings"], c.body_settings);
    EXPECT_EQ(put->Param("verify"), "true");
    EXPECT_EQ(Terraform::Attr(r.state, "id"), "cluster-1/repo-" + c.type);

    // Read back from the server's text settings: the configuration plans no change.
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(r)));
    // For fs this also covers the blank chunk_size: it was never sent, and its absence from the
    // server must not show as a difference.
    EXPECT_FALSE(tf->Plan(r, &cfg).changed) << Terraform::Attr(r.state, c.type).dump();
  }
}

// Two instances run through this test. r follows "backups" from a refused create through updates
// and drift to its loss on the server; imported follows "made-elsewhere" from import through a
// type change to its destruction.
TEST_P(SnapshotRepository, LifecycleImportDriftAndVerify) {
  Instance r{kType, {}, ""};
  json cfg = {{"name", "backups"}, {"fs", json::array({json{{"location", "/unreachable/nfs"}}})}};

  // The server checks the location unless verify is false, which it reads from the query.
  auto e = FirstError(tf->Apply(r, &cfg));
  EXPECT_EQ(e.summary, "Unable to create or update the snapshot repository");
  EXPECT_NE(e.detail.find("repository_verification_exception"), std::string::npos) << e.detail;
  // A refused create must leave nothing in state, otherwise the next apply would treat the
  // repository as existing and plan an update.
  EXPECT_TRUE(r.state.IsNull());
  cfg["verify"] = false;
  auto d = tf->Apply(r, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(fake.Last("PUT", "/_snapshot/backups")->Param("verify"), "false");
  EXPECT_EQ(Terraform::Attr(r.state, "verify"), false);

  // Settings of the block and verify carry no forcing flag: each change is an update in place, one
  // put that sends the new settings (verify=true again once it is back to its default).
  struct Change {
    const char* name;
    // Edits the shared cfg in place, so the changes add up: by the last case the location is
    // /mnt/nfs, compress is false and the snapshot limit is 100.
    std::function<void(json&)> edit;
    std::string setting;
    // Value expected under the named setting in the put. The verify case changes no setting, so it
    // looks at compress, still false from the second case, to show that the full settings go out
    // again.
    json sent;
    const char* verify;
  };
  // Order matters. The first edit must leave /unreachable/nfs in the same step that drops verify,
  // because the put then carries verify=true and the server would refuse the old location, as it
  // did at the first apply.
  const std::vector<Change> changes = {
      {"location",
       [](json& c) {
         c["fs"][0]["location"] = "/mnt/nfs";
         c.erase("verify");
       },
       "location", "/mnt/nfs", "true"},
      {"compress", [](json& c) { c["fs"][0]["compress"] = false; }, "compress", false, "true"},
      {"max_number_of_snapshots", [](json& c) { c["fs"][0]["max_number_of_snapshots"] = 100; },
       "max_number_of_snapshots", 100, "true"},
      {"verify", [](json& c) { c["verify"] = false; }, "compress", false, "false"},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    c.edit(cfg);
    // Without this the counts below would include the puts of earlier changes.
    fake.ClearRequests();
    tfharness::PlanResult plan;
    d = tf->Apply(r, &cfg, &plan);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_TRUE(plan.changed);
    EXPECT_TRUE(plan.requires_replace.empty()) << ::testing::PrintToString(plan.requires_replace);
    // A replacement would show as a delete followed by a put, so no delete and exactly one put
    // together prove an update in place.
    EXPECT_EQ(fake.Count("DELETE", "/_snapshot/backups"), 0u);
    EXPECT_EQ(fake.Count("PUT", "/_snapshot/backups"), 1u);
    auto put = fake.Last("PUT", "/_snapshot/backups");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->JsonBody()["settings"][c.setting], c.sent);
    EXPECT_EQ(put->Param("verify"), c.verify);
    EXPECT_EQ(Terraform::Attr(r.state, "id"), "cluster-1/backups");
    EXPECT_FALSE(tf->Plan(r, &cfg).changed);
  }

  // Import of a repository made elsewhere with fewer settings: the omitted ones read as their
  // defaults, verify takes its default, and a matching configuration plans nothing.
  fake.PutObject("snapshot_repository", "made-elsewhere",
                 {{"type", "fs"}, {"settings", {{"location", "/mnt/x"}, {"compress", "false"}}}});
  Instance imported;
  d = tf->Import(kType, "cluster-1/made-elsewhere", &imported);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(imported.state, "name"), "made-elsewhere");
  EXPECT_EQ(Terraform::Attr(imported.state, "verify"), true);
  // Leaves out verify and the other defaulted settings on purpose: the plan is empty only if
  // import filled in the same defaults that the configuration gets. The stored text "false" must
  // also equal the boolean here.
  json matching = {{"name", "made-elsewhere"},
                   {"fs", json::array({json{{"location", "/mnt/x"}, {"compress", false}}})}};
  auto p = tf->Plan(imported, &matching);
  EXPECT_FALSE(p.changed) << tfharness::Text(p.diags);

  // Changed on the server: the next plan puts it back.
  fake.WithStore([](fakeferrisk::Store& st) {
    (*st.Find("snapshot_repository", "backups"))["settings"]["location"] = "/mnt/other";
    return true;
  });
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(r)));
  EXPECT_EQ(Terraform::Attr(r.state, "fs")[0]["location"], "/mnt/other");
  EXPECT_TRUE(tf->Plan(r, &cfg).changed);

  // Deleted on the server: dropped from state with a warning.
  fake.DeleteObject("snapshot_repository", "backups");
  d = tf->Refresh(r);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(r.state.IsNull());
  if (InProcess()) {
    // The warning text is looked up only in the in-process run; the state check above holds for
    // both runs.
    EXPECT_TRUE(Warned("Snapshot repository \"backups\" not found, removing from state"));
  }

  // Another type of repository is another number of elements in the forcing blocks: a replacement.
  json as_url = {{"name", "made-elsewhere"}, {"url", json::array({json{{"url", "file:///mnt/x"}}})}};
  tfharness::PlanResult plan;
  fake.ClearRequests();
  d = tf->Apply(imported, &as_url, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(plan.requires_replace, (std::vector<std::string>{"fs", "url"}));
  EXPECT_EQ(fake.Count("DELETE", "/_snapshot/made-elsewhere"), 1u);
  // Finding type url under the unchanged name shows that the put came after the delete. The other
  // way round, the new repository would have been removed.
  EXPECT_EQ((*fake.Object("snapshot_repository", "made-elsewhere"))["type"], "url");

  // Destroy.
  d = tf->Apply(imported, nullptr);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(fake.Object("snapshot_repository", "made-elsewhere"));
}

TEST_P(SnapshotRepository, BadAnswersAndBadConfiguration) {
  Instance r{kType, {}, ""};
  json cfg = {{"name", "r1"}, {"fs", json::array({json{{"location", "/mnt/r1"}}})}};
  // The refreshes below need a good state to start from, since the point is that a failed read
  // leaves it alone.
  ASSERT_FALSE(tfharness::HasError(tf->Apply(r, &cfg)));

  // Answers the read cannot use end in an error and leave the state as it was.
  struct Answer {
    json doc;
    std::string summary, detail;
  };
  // The first two answers have the right type but a text that does not parse: "yes" is no accepted
  // boolean and "1.5" no whole number. The third has a type for which the resource has no block.
  const std::vector<Answer> answers = {
      {{{"type", "fs"}, {"settings", {{"location", "/mnt/r1"}, {"compress", "yes"}}}},
       "Unable to parse snapshot repository settings.",
       "Unable to parse settings returned by FK API: Failed to parse value = \"yes\" for setting = \"compress\""},
      {{{"type", "fs"}, {"settings", {{"location", "/mnt/r1"}, {"max_number_of_snapshots", "1.5"}}}},
       "Unable to parse snapshot repository settings.",
       "Unable to parse settings returned by FK API: Failed to parse value = \"1.5\" for setting = "
       "\"max_number_of_snapshots\""},
      {{{"type", "source"}, {"settings", {{"delegate_type", "fs"}}}},
       "API responded with unsupported type of the snapshot repository.",
       "The type of the snapshot repository is not supported."},
  };
  // Taken once, before the loop, so each failed refresh is compared with the state of the good
  // apply and a partly written state cannot become the new reference.
  const tfplugin::tftypes::Value before = r.state;
  for (const auto& a : answers) {
    fake.PutObject("snapshot_repository", "r1", a.doc);
    auto e = FirstError(tf->Refresh(r));
    EXPECT_EQ(e.summary, a.summary);
    EXPECT_EQ(e.detail, a.detail);
    EXPECT_TRUE(r.state == before);
  }
  // Unknown settings are ignored; text booleans and numbers become typed values.
  fake.PutObject(
      "snapshot_repository", "r1",
      {{"type", "fs"},
       {"settings",
        {{"location", "/mnt/r1"}, {"compress", "True"}, {"max_number_of_snapshots", "100"}, {"other", "x"}}}});
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(r)));
  // "True" with a capital is accepted, unlike "yes" above.
  EXPECT_EQ(Terraform::Attr(r.state, "fs")[0]["compress"], true);
  EXPECT_EQ(Terraform::Attr(r.state, "fs")[0]["max_number_of_snapshots"], 100);

  // Error statuses.
  fake.FailNext("GET", "/_snapshot/r1", 500, "boom");
  auto e = FirstError(tf->Refresh(r));
  EXPECT_EQ(e.summary, "Unable to get the information about snapshot repository: r1");
  EXPECT_EQ(e.detail, "Failed with: boom");
  // Gone before the destroy: done.
  fake.DeleteObject("snapshot_repository", "r1");
  // An error here would leave the state holding an object that can no longer be deleted, so a
  // missing repository has to count as a successful destroy.
  auto gone = tf->Apply(r, nullptr);
  EXPECT_FALSE(tfharness::HasError(gone)) << tfharness::Text(gone);
  EXPECT_TRUE(r.state.IsNull());

  // Configuration checks: nothing reaches the server.
  struct Bad {
    json cfg;
    // Searched for in both summary and detail, because the checks do not all put their text in the
    // same one.
    std::string message;  // part of the first error
  };
  // Covers no block at all, two blocks at once, and single values out of range: an s3 URL
  // protocol, an unlisted canned_acl, and a snapshot limit of 0 where 1 is the minimum.
  const std::vector<Bad> bad = {
      {{{"name", "v"}}, "one of `azure,fs,gcs,hdfs,s3,url` must be specified"},
      {{{"name", "v"},
        {"fs", json::array({json{{"location", "/a"}}})},
        {"url", json::array({json{{"url", "file:///a"}}})}},
       "only one of `azure,fs,gcs,hdfs,s3,url` can be specified, but `fs,url` were specified"},
      {{{"name", "v"}, {"url", json::array({json{{"url", "s3://bucket/a"}}})}},
       "Url following protocols supported: file, ftp, http, https, jar"},
      {{{"name", "v"}, {"s3", json::array({json{{"bucket", "b"}, {"canned_acl", "Private"}}})}}, "expected"},
      {{{"name", "v"}, {"fs", json::array({json{{"location", "/a"}, {"max_number_of_snapshots", 0}}})}},
       "at least (1)"},
  };
  fake.ClearRequests();
  for (const auto& b : bad) {
    Instance fresh{kType, {}, ""};
    // Only a plan is made, so these mistakes must surface before any apply.
    auto diags = tf->Plan(fresh, &b.cfg).diags;
    auto err = FirstError(diags);
    EXPECT_TRUE(err.summary.find(b.message) != std::string::npos || err.detail.find(b.message) != std::string::npos)
        << b.cfg.dump() << ": " << tfharness::Text(diags);
  }
  // Each case uses the name v, so this one count covers the whole loop.
  EXPECT_EQ(fake.Count("PUT", "/_snapshot/v"), 0u);
}

// Covers a repository that exists, one that is missing and one of an unsupported type. Unlike the
// resource, the data source has nothing to drop from state, so a missing repository still yields a
// state.
TEST_P(SnapshotRepository, DataSource) {
  fake.PutObject(
      "snapshot_repository", "s3repo",
      {{"type", "s3"}, {"settings", {{"bucket", "b"}, {"server_side_encryption", "true"}, {"compress", "false"}}}});
  auto [state, d] = tf->ReadData(kType, {{"name", "s3repo"}});
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(state, "id"), "cluster-1/s3repo");
  EXPECT_EQ(Terraform::Attr(state, "type"), "s3");
  json s3 = Terraform::Attr(state, "s3");
  // Stops the test before the s3[0] lookups if the block is absent. Blocks of other types come
  // back as empty lists, as the check on fs shows.
  ASSERT_EQ(s3.size(), 1u);
  EXPECT_EQ(s3[0]["bucket"], "b");
  EXPECT_EQ(s3[0]["server_side_encryption"], true);
  EXPECT_EQ(s3[0]["compress"], false);
  EXPECT_TRUE(Terraform::Attr(state, "fs").empty());

  // A missing repository is a warning only, with the identifier set.
  auto [none, dn] = tf->ReadData(kType, {{"name", "nope"}});
  ASSERT_FALSE(tfharness::HasError(dn)) << tfharness::Text(dn);
  // With exactly one diagnostic, checking that entry is enough to know that the warning came
  // without an error.
  ASSERT_EQ(dn.size(), 1u);
  EXPECT_FALSE(dn[0].error);
  EXPECT_EQ(dn[0].summary, "Could not find snapshot repository [nope]");
  EXPECT_EQ(Terraform::Attr(none, "id"), "cluster-1/nope");
  // The null type is what tells a missing repository from a found one, since id is set in both
  // cases.
  EXPECT_TRUE(Terraform::Attr(none, "type").is_null());

  fake.PutObject("snapshot_repository", "src", {{"type", "source"}, {"settings", json::object()}});
  // ReadData returns the state and the diagnostics as a pair; only the diagnostics matter here.
  auto e = FirstError(tf->ReadData(kType, {{"name", "src"}}).second);
  EXPECT_EQ(e.summary, "API responded with unsupported type of the snapshot repository.");
}

INSTANTIATE_TEST_SUITE_P(Ferrisk, SnapshotRepository, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Binary" : "InProcess"; });

}  // namespace
}  // namespace ferrisk_older
