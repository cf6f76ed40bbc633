#include <gtest/gtest.h>

#include "internal/clients/composite_id.h"

namespace clients {
namespace {

TEST(CompositeId, ParsesExactlyOneSlash) {
  struct Case {
    const char *in, *cluster, *resource;
  } good[] = {
      {"uuid-1/my-index", "uuid-1", "my-index"},
      {"/my-index", "", "my-index"},
      {"uuid-1/", "uuid-1", ""},
      {"/", "", ""},
      {"space id/rule:1", "space id", "rule:1"},
  };
  for (const auto& c : good) {
    auto [id, diags] = CompositeIdFromStr(c.in);
    ASSERT_TRUE(id.has_value()) << c.in;
    EXPECT_TRUE(diags.empty());
    EXPECT_EQ(id->ClusterId, c.cluster);
    EXPECT_EQ(id->ResourceId, c.resource);
    EXPECT_EQ(id->String(), c.in);
  }

  const char* summary = "Wrong resource ID.";
  const char* detail = "Resource ID must have following format: <cluster_uuid>/<resource identifier>";
  for (const char* bad : {"no-slash", "a/b/c", "//", "", "a//"}) {
    auto [id, diags] = CompositeIdFromStr(bad);
    EXPECT_FALSE(id.has_value()) << bad;
    ASSERT_EQ(diags.size(), 1u) << bad;
    EXPECT_EQ(diags[0], framework::diag::NewErrorDiagnostic(summary, detail));
  }
}

TEST(CompositeId, PravineIdsSplitAtTheFirstSlash) {
  struct Case {
    const char *in, *space, *object;
  } good[] = {
      {"default/rule-1", "default", "rule-1"},
      {"team-a/r/1", "team-a", "r/1"},
      {"team-a//", "team-a", "/"},
      {"/", "", ""},
  };
  for (const auto& c : good) {
    auto [id, diags] = PravineCompositeIdFromStr(c.in);
    ASSERT_TRUE(id.has_value()) << c.in;
    EXPECT_TRUE(diags.empty());
    EXPECT_EQ(id->ClusterId, c.space);
    EXPECT_EQ(id->ResourceId, c.object);
    EXPECT_EQ(id->String(), c.in);
  }
  for (const char* bad : {"no-slash", ""}) {
    auto [id, diags] = PravineCompositeIdFromStr(bad);
    EXPECT_FALSE(id.has_value()) << bad;
    ASSERT_EQ(diags.size(), 1u) << bad;
    EXPECT_EQ(diags[0].Summary, "Wrong resource ID.");
  }
}

TEST(CompositeId, ResourceIdFromStr) {
  auto [rid, diags] = ResourceIDFromStr("cluster/resource");
  EXPECT_EQ(rid, "resource");
  EXPECT_TRUE(diags.empty());

  auto [bad, bad_diags] = ResourceIDFromStr("resource");
  EXPECT_EQ(bad, "");
  EXPECT_TRUE(bad_diags.HasError());

  // A part holding "/" gives a text that does not parse back.
  CompositeId id{"c", "a/b"};
  EXPECT_FALSE(CompositeIdFromStr(id.String()).first.has_value());
}

}  // namespace
}  // namespace clients
