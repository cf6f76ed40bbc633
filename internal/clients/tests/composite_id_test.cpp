#include <gtest/gtest.h>

#include "internal/clients/composite_id.h"

namespace clients {
namespace {

constexpr const char* kSummary = "Wrong resource ID.";
constexpr const char* kDetail = "Resource ID must have following format: <cluster_uuid>/<resource identifier>";

// A name after the cluster UUID may hold "/" ("team/ops"); the UUID never does.
TEST(CompositeId, SplitsAtTheFirstSlash) {
  struct Case {
    const char *in, *cluster, *resource;
  } good[] = {
      {"uuid-1/my-index", "uuid-1", "my-index"},
      {"uuid-1/a/b", "uuid-1", "a/b"},
      {"uuid-1/a/b/c", "uuid-1", "a/b/c"},
      {"uuid-1/", "uuid-1", ""},
      {"uuid-1//", "uuid-1", "/"},
      {"/my-index", "", "my-index"},
      {"/", "", ""},
      {"default/rule:1", "default", "rule:1"},
  };
  for (const auto& c : good) {
    auto [id, diags] = CompositeIdFromStr(c.in);
    ASSERT_TRUE(id.has_value()) << c.in;
    EXPECT_TRUE(diags.empty());
    EXPECT_EQ(id->ClusterId, c.cluster);
    EXPECT_EQ(id->ResourceId, c.resource);
    EXPECT_EQ(id->String(), c.in);
  }
  for (const char* bad : {"no-slash", ""}) {
    auto [id, diags] = CompositeIdFromStr(bad);
    EXPECT_FALSE(id.has_value()) << bad;
    ASSERT_EQ(diags.size(), 1u) << bad;
    EXPECT_EQ(diags[0], framework::diag::NewErrorDiagnostic(kSummary, kDetail));
  }
}

TEST(CompositeId, SingleSlashFormRefusesMore) {
  auto [id, diags] = SingleSlashCompositeIdFromStr("team-a/api-latency");
  ASSERT_TRUE(id.has_value());
  EXPECT_EQ(*id, (CompositeId{"team-a", "api-latency"}));
  for (const char* bad : {"no-slash", "a/b/c", "//", "", "a//"}) {
    auto [none, bad_diags] = SingleSlashCompositeIdFromStr(bad);
    EXPECT_FALSE(none.has_value()) << bad;
    ASSERT_EQ(bad_diags.size(), 1u) << bad;
    EXPECT_EQ(bad_diags[0], framework::diag::NewErrorDiagnostic(kSummary, kDetail));
  }
}

TEST(CompositeId, ResourceIdFromStr) {
  auto [rid, diags] = ResourceIDFromStr("cluster/team/ops");
  EXPECT_EQ(rid, "team/ops");
  EXPECT_TRUE(diags.empty());

  auto [bad, bad_diags] = ResourceIDFromStr("resource");
  EXPECT_EQ(bad, "");
  EXPECT_TRUE(bad_diags.HasError());
}

}  // namespace
}  // namespace clients
