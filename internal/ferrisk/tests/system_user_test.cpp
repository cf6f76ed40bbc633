// The built-in user resource end to end.
#include "internal/ferrisk/tests/older_fixture.h"

namespace ferrisk_older {
namespace {

// Exercises a resource for a user that the server already owns: creating it takes the user over,
// updates go out as separate password, enable and disable calls, and destroying it only clears the
// state. A user qualifies by the _reserved mark in its metadata. The tests judge by the fake's
// request log, its stored user and the resulting state, and they clear the log wherever a count
// must cover one step alone.
constexpr const char* kType = "orvalis_ferrisk_security_system_user";
constexpr const char* kHash = "$2a$10$abcdefghijklmnopqrstuv1234567890ABCDEFGHIJKLMNOPQRSTU";

class SystemUser : public OlderCluster {
 protected:
  SystemUser() : OlderCluster(kType) {}

  // Seeds one user with the reserved mark and one without. dash_system starts disabled so that a
  // creation with the default enabled value has to send an enable call; bob is there to be
  // refused.
  void SetUp() override {
    OlderCluster::SetUp();
    fake.PutObject(fakeferrisk::kUser, "dash_system",
                   {{"username", "dash_system"},
                    {"roles", {"dash_system"}},
                    {"enabled", false},
                    {"metadata", {{"_reserved", true}}},
                    {"password", "initial"}});
    fake.PutObject(fakeferrisk::kUser, "bob",
                   {{"username", "bob"}, {"roles", {"viewer"}}, {"enabled", true}, {"metadata", json::object()}});
  }

  // Counts each logged request that is not a GET, whatever its path, so it also catches writes
  // that a Count on a known path would miss.
  size_t Writes() {
    size_t n = 0;
    for (const auto& r : fake.Requests()) n += r.method != "GET";
    return n;
  }
};

// Takes one instance through creation, an unchanged apply, an enabled change, a switch to a hash
// and the destroy. Each step starts from the state and the stored user that the one before it
// left.
TEST_P(SystemUser, Lifecycle) {
  Instance u{kType, {}, ""};
  json cfg = {{"username", "dash_system"}, {"password", "new-secret"}};

  // Creation adopts the user: the password goes out alone, and the default enables the user.
  auto d = tf->Apply(u, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(u.state, "id"), "cluster-1/dash_system");
  auto pw = fake.Last("PUT", "/_security/user/dash_system/_password");
  ASSERT_TRUE(pw);
  EXPECT_EQ(pw->JsonBody(), json({{"password", "new-secret"}}));
  EXPECT_EQ(fake.Count("PUT", "/_security/user/dash_system/_enable"), 1u);
  EXPECT_EQ(Terraform::Attr(u.state, "enabled"), true);
  EXPECT_EQ(fake.Count("PUT", "/_security/user/dash_system"), 0u);  // never put as a whole

  // Unchanged: an empty plan and nothing written.
  fake.ClearRequests();
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(u)));
  EXPECT_FALSE(tf->Plan(u, &cfg).changed);
  ASSERT_FALSE(tfharness::HasError(tf->Apply(u, &cfg)));
  EXPECT_EQ(Writes(), 0u);

  // Only enabled changes: a disable and no password change.
  cfg["enabled"] = false;
  // The log needs no clearing first, because the check above proved that it holds no writes.
  d = tf->Apply(u, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(fake.Count("PUT", "/_security/user/dash_system/_disable"), 1u);
  EXPECT_EQ(fake.Count("PUT", "/_security/user/dash_system/_password"), 0u);
  // The fallback is true so that a document without the field fails the check instead of passing
  // as disabled.
  EXPECT_EQ(fake.Object(fakeferrisk::kUser, "dash_system")->value("enabled", true), false);

  // Switching to a hash sends the hash alone.
  fake.ClearRequests();
  // The plain password has to go first, as password and password_hash conflict.
  cfg.erase("password");
  cfg["password_hash"] = kHash;
  d = tf->Apply(u, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  pw = fake.Last("PUT", "/_security/user/dash_system/_password");
  ASSERT_TRUE(pw);
  EXPECT_EQ(pw->JsonBody(), json({{"password_hash", kHash}}));
  // A single write also means that the unchanged enabled value, still false, caused no second
  // disable call.
  EXPECT_EQ(Writes(), 1u);

  // Destroying forgets the user: no request, no error, the user keeps its state.
  fake.ClearRequests();
  d = tf->Apply(u, nullptr);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(u.state.IsNull());
  EXPECT_EQ(Writes(), 0u);
  EXPECT_TRUE(fake.Object(fakeferrisk::kUser, "dash_system"));
  if (InProcess()) {
    EXPECT_TRUE(Warned("System user 'dash_system' is not deletable, just removing from state"));
  }
}

TEST_P(SystemUser, CreationMatchesTheServersEnablementThenLostMark) {
  // Creation compares the configured value with the server's own: a call is made exactly when
  // they differ, the state holds the configured value, and a second apply changes nothing.
  struct Case {
    bool server;
    std::optional<bool> configured;  // unset: the default, true
    size_t enables, disables;
    // Expected both in the state and on the server after the apply.
    bool stored;
  };
  // These are all six pairings of two server values with three configured ones. For example, a
  // disabled user with enabled unset takes the default true, so one enable goes out and true is
  // stored; when both sides are false, no call is made.
  const std::vector<Case> cases = {
      {true, false, 0, 1, false}, {false, true, 1, 0, true},        {false, std::nullopt, 1, 0, true},
      {true, true, 0, 0, true},   {true, std::nullopt, 0, 0, true}, {false, false, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("server ") + (c.server ? "enabled" : "disabled") + ", configured " +
                 (c.configured ? (*c.configured ? "true" : "false") : "unset"));
    fake.ClearRequests();
    // Puts the user back to the case's starting value, since the previous round may have switched
    // it.
    fake.PutObject(
        fakeferrisk::kUser, "dash_system",
        {{"username", "dash_system"}, {"roles", {"r"}}, {"enabled", c.server}, {"metadata", {{"_reserved", true}}}});
    // A fresh instance has no state, which makes each apply a creation rather than an update of
    // the previous round.
    Instance u{kType, {}, ""};
    json cfg = {{"username", "dash_system"}};
    // Leaves the key out when unset, so the default itself is tested and not a written true.
    if (c.configured) cfg["enabled"] = *c.configured;
    auto d = tf->Apply(u, &cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_EQ(fake.Count("PUT", "/_security/user/dash_system/_enable"), c.enables);
    EXPECT_EQ(fake.Count("PUT", "/_security/user/dash_system/_disable"), c.disables);
    EXPECT_EQ(fake.Count("PUT", "/_security/user/dash_system/_password"), 0u);
    EXPECT_EQ(Terraform::Attr(u.state, "enabled"), c.stored);
    // The fallback is the opposite of the expected value, so a missing field fails in both
    // directions.
    EXPECT_EQ(fake.Object(fakeferrisk::kUser, "dash_system")->value("enabled", !c.stored), c.stored);

    fake.ClearRequests();
    EXPECT_FALSE(tf->Plan(u, &cfg).changed);
    d = tf->Apply(u, &cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_EQ(Writes(), 0u);
  }

  Instance u{kType, {}, ""};
  // The last case left the user disabled, so this matches the server. The document put below then
  // differs from the stored one in its reserved mark, which makes the mark the reason for the
  // removal.
  json cfg = {{"username", "dash_system"}, {"enabled", false}};
  auto d = tf->Apply(u, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);

  // A user that lost its reserved mark leaves the state on the next read.
  fake.PutObject(fakeferrisk::kUser, "dash_system",
                 {{"username", "dash_system"}, {"roles", {"r"}}, {"enabled", false}, {"metadata", json::object()}});
  d = tf->Refresh(u);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(u.state.IsNull());
  if (InProcess()) {
    EXPECT_TRUE(Warned("System user \"dash_system\" not found, removing from state"));
  }
}

TEST_P(SystemUser, ErrorsAndValidation) {
  // Native or missing users are refused, and nothing is written.
  for (const std::string name : {"bob", "nobody"}) {
    fake.ClearRequests();
    Instance u{kType, {}, ""};
    json cfg = {{"username", name}, {"password", "abcdef"}};
    auto d = tf->Apply(u, &cfg);
    auto e = FirstError(d);
    EXPECT_EQ(e.summary, "System user \"" + name + "\" not found") << tfharness::Text(d);
    EXPECT_EQ(e.detail, "");
    EXPECT_EQ(Writes(), 0u);
  }

  // Server refusals name the action and carry the body.
  struct Refusal {
    std::string method, path, summary;
  };
  // The enable case relies on dash_system still being disabled from SetUp. If an earlier refused
  // apply had enabled it, no enable call would be sent and the injected failure would never be
  // met.
  const std::vector<Refusal> refusals = {
      {"GET", "/_security/user/dash_system", "Unable to get a user."},
      {"PUT", "/_security/user/dash_system/_password", "Unable to change user's password"},
      {"PUT", "/_security/user/dash_system/_enable", "Unable to enable system user"},
  };
  for (const auto& r : refusals) {
    Instance u{kType, {}, ""};
    json cfg = {{"username", "dash_system"}, {"password", "abcdef"}};
    fake.FailNext(r.method, r.path, 400, R"({"error":"no"})");
    auto e = FirstError(tf->Apply(u, &cfg));
    EXPECT_EQ(e.summary, r.summary) << r.path;
    EXPECT_EQ(e.detail, R"(Failed with: {"error":"no"})") << r.path;
    // Drops a fault that was not used up, so it cannot hit the next case.
    fake.ClearFaults();
  }

  // Configuration checks.
  struct Case {
    json cfg;
    std::string message;
  };
  // "abc" has 3 characters, below the minimum of 6. The conflict case uses "abcdef", exactly 6, so
  // that the length check stays quiet and the conflict is the first error.
  const std::vector<Case> cases = {
      {{{"username", "has space"}}, "invalid value for username (must contain alphanumeric characters"},
      {{{"username", "u"}, {"password", "abc"}}, "expected length of password to be in the range (6 - 128), got abc"},
      {{{"username", "u"}, {"password", "abcdef"}, {"password_hash", kHash}},
       "\"password\": conflicts with password_hash"},
  };
  for (const auto& c : cases) {
    Instance fresh{kType, {}, ""};
    auto diags = tf->Plan(fresh, &c.cfg).diags;
    auto e = FirstError(diags);
    // rfind with position 0 matches only at the start, so each message is a prefix and may be cut
    // short, as the username one is.
    EXPECT_TRUE(e.summary.rfind(c.message, 0) == 0 || e.detail.rfind(c.message, 0) == 0)
        << c.cfg.dump() << ": " << tfharness::Text(diags);
  }
}

INSTANTIATE_TEST_SUITE_P(Ferrisk, SystemUser, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Binary" : "InProcess"; });

}  // namespace
}  // namespace ferrisk_older
