// The cluster information data source.
#include "internal/ferrisk/cluster/cluster.h"
#include "internal/ferrisk/tests/fixture.h"

namespace ferrisk_e2e {
namespace {

TEST_P(Cluster, InfoReadsTheRootDocument) {
  // Starting from the fake's own document keeps the members the test doesn't set, among them the
  // uuid "cluster-1" expected below.
  json info = fake.ClusterInfo();
  info["name"] = "node-1";
  info["version"]["number"] = "8.15.0";
  // A date without a time is accepted and reads back as midnight UTC in the long text form.
  info["version"]["build_date"] = "2024-08-05";
  fake.SetClusterInfo(info);

  auto [state, d] = tf->ReadData("orvalis_ferrisk_info", json::object());
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(state, "id"), "cluster-1");
  EXPECT_EQ(Terraform::Attr(state, "cluster_uuid"), "cluster-1");
  EXPECT_EQ(Terraform::Attr(state, "name"), "node-1");
  // The nested version object is exposed as a list with one element, hence the size check before
  // indexing.
  json version = Terraform::Attr(state, "version");
  ASSERT_EQ(version.size(), 1u);
  EXPECT_EQ(version[0]["number"], "8.15.0");
  EXPECT_EQ(version[0]["build_date"], "2024-08-05 00:00:00 +0000 UTC");
}

TEST_P(Cluster, InfoReportsErrorStatusesWithTheBody) {
  // The body is JSON here, yet the detail must repeat it verbatim after "Failed with: " instead of
  // picking out a member.
  fake.FailNext("GET", "/", 401, R"({"error":"nope"})");
  auto [state, d] = tf->ReadData("orvalis_ferrisk_info", json::object());
  auto e = FirstError(d);
  EXPECT_EQ(e.summary, "Unable to connect to the Ferrisk cluster");
  EXPECT_EQ(e.detail, R"(Failed with: {"error":"nope"})");
}

// A success that is not the cluster's identity is an error naming what it lacks, not a blank cluster.
TEST_P(Cluster, InfoRefusesAnswersWithoutTheCluster) {
  // Only the nested number is removed, so the earlier checks pass and the one on version.number is
  // reached.
  json partial = fake.ClusterInfo();
  partial["version"].erase("number");
  struct Case {
    std::string body, detail;
  };
  // Just the first absent member is named: {} lacks them all but reports 'name', and the third
  // body has a name, so the report moves on to 'cluster_uuid'.
  const std::vector<Case> cases = {
      {"{}", "The answer holds no 'name'."},
      {"null", "The answer holds no object: it is JSON null."},
      {R"({"name":"n","cluster_name":"c","tagline":"t"})", "The answer holds no 'cluster_uuid'."},
      {partial.dump(), "The answer holds no 'version.number'."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // FailNext serves here to replace the body; with status 200 the refusal has to come from the
    // content.
    fake.FailNext("GET", "/", 200, c.body);
    auto [state, d] = tf->ReadData("orvalis_ferrisk_info", json::object());
    auto e = FirstError(d);
    EXPECT_EQ(e.summary, "Unable to connect to the Ferrisk cluster");
    EXPECT_EQ(e.detail, c.detail);
  }
}

TEST(ClusterInfoWithoutEngine, NeedsTheFerriskBlock) {
  Terraform tf(NewServer());
  // Configuring without a ferrisk block succeeds. The missing client shows up only when a data
  // source that needs it is read.
  auto d = tf.Configure(json::object());
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  auto [state, rd] = tf.ReadData("orvalis_ferrisk_info", json::object());
  ASSERT_TRUE(tfharness::HasError(rd));
  EXPECT_EQ(rd[0].summary, "ferrisk client not found");
}

TEST(ClusterInfoTime, StandardTextForm) {
  struct Case {
    models::BuildDate t;
    std::string want;
  };
  // A default-constructed date stands for the first instant of year 1, not for the Unix epoch.
  models::BuildDate zero;
  models::BuildDate frac;
  frac.unix_seconds = 1700000000;
  // 120000000 nanoseconds are 0.12 s, and the trailing zeros of the fraction are dropped, giving
  // 20.12.
  frac.nanos = 120000000;
  models::BuildDate offset;
  offset.unix_seconds = 1700000000;
  // The offset is -19800 seconds, so 22:13:20 UTC becomes 16:43:20. With no zone name to print,
  // the numeric offset -0530 appears twice.
  offset.offset_seconds = -(5 * 3600 + 30 * 60);
  for (const auto& c : std::vector<Case>{{zero, "0001-01-01 00:00:00 +0000 UTC"},
                                         {frac, "2023-11-14 22:13:20.12 +0000 UTC"},
                                         {offset, "2023-11-14 16:43:20 -0530 -0530"}}) {
    EXPECT_EQ(ferrisk::cluster::TimeText(c.t), c.want);
  }
}

}  // namespace
}  // namespace ferrisk_e2e
