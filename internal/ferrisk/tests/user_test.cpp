// The security user resource and data source end to end.
#include "internal/ferrisk/tests/fixture.h"

namespace ferrisk_e2e {
namespace {

using fakeferrisk::Json;

constexpr const char* kType = "orvalis_ferrisk_security_user";

TEST_P(Cluster, UserLifecycle) {
  Instance user{kType, {}, ""};
  json cfg = {{"username", "alice"},
              {"password", "first-secret"},
              {"roles", {"viewer"}},
              {"metadata", R"({"team": "a", "level": 1})"}};

  // Create: the password goes out once.
  auto d = tf->Apply(user, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(user.state, "id"), "cluster-1/alice");
  auto put = fake.Last("PUT", "/_security/user/alice");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->JsonBody()["password"], "first-secret");
  EXPECT_EQ(put->JsonBody()["enabled"], true);
  EXPECT_EQ(Terraform::Attr(user.state, "password"), "first-secret");  // kept as configured

  // No drift: refresh, then an empty plan (metadata compared by meaning).
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(user)));
  EXPECT_FALSE(tf->Plan(user, &cfg).changed);

  // Update in place without touching the password: none is sent.
  fake.ClearRequests();
  cfg["full_name"] = "Alice A";
  d = tf->Apply(user, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  put = fake.Last("PUT", "/_security/user/alice");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->JsonBody()["full_name"], "Alice A");
  EXPECT_FALSE(put->JsonBody().contains("password"));
  EXPECT_FALSE(put->JsonBody().contains("password_hash"));

  // A new password is sent; the server never returns one.
  cfg["password"] = "second-secret";
  d = tf->Apply(user, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(fake.Last("PUT", "/_security/user/alice")->JsonBody()["password"], "second-secret");

  // A new name replaces the user.
  fake.ClearRequests();
  cfg["username"] = "alice2";
  tfharness::PlanResult plan;
  d = tf->Apply(user, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(plan.requires_replace.empty());
  EXPECT_EQ(fake.Count("DELETE", "/_security/user/alice"), 1u);
  EXPECT_TRUE(fake.Object(fakeferrisk::kUser, "alice2"));
  EXPECT_EQ(Terraform::Attr(user.state, "id"), "cluster-1/alice2");

  // Import reads everything but the password.
  Instance imported;
  d = tf->Import(kType, "cluster-1/alice2", &imported);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(imported.state, "username"), "alice2");
  EXPECT_EQ(Terraform::Attr(imported.state, "full_name"), "Alice A");
  EXPECT_TRUE(Terraform::Attr(imported.state, "password").is_null());

  // Gone on the server: the next refresh drops it without an error.
  fake.DeleteObject(fakeferrisk::kUser, "alice2");
  d = tf->Refresh(user);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(user.state.IsNull());
}

// Integers beyond 2^53 in the metadata reach the server and come back with their digits.
TEST_P(Cluster, UserMetadataKeepsLargeIntegers) {
  Instance user{kType, {}, ""};
  json cfg = {{"username", "big"},
              {"password", "s3cret-pass"},
              {"roles", {"viewer"}},
              {"metadata", R"({"id": 9007199254740993, "n": -9007199254740993})"}};
  auto d = tf->Apply(user, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ((*fake.Object(fakeferrisk::kUser, "big"))["metadata"]["id"], Json(9007199254740993u));
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(user)));
  EXPECT_EQ(Terraform::Attr(user.state, "metadata"), R"({"id":9007199254740993,"n":-9007199254740993})");
  EXPECT_FALSE(tf->Plan(user, &cfg).changed);
}

// Numbers the server answers in the metadata reach the state as the same value, in a form that
// reads back as that value: a double from 2^53 on keeps its exponent, since its padded digits
// (2^60 as 1152921504606847000) would name another integer. The configuration may write the value
// in any form; another value is a change.
TEST_P(Cluster, UserMetadataKeepsAnsweredNumbers) {
  Instance user{kType, {}, ""};
  json cfg = {{"username", "nums"}, {"password", "s3cret-pass"}, {"roles", {"viewer"}}, {"metadata", R"({"n":0})"}};
  auto d = tf->Apply(user, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  const struct {
    const char* answered;  // the number as the server writes it
    const char* state;     // as the state keeps it
    const char* same;      // the same value written otherwise
    const char* other;     // a neighbouring value
  } cases[] = {
      {"1.152921504606846976e18", "1.152921504606847e+18", "1152921504606846976", "1152921504606847000"},
      {"1152921504606846976", "1152921504606846976", "1.152921504606846976e18", "1152921504606846977"},
      {"9007199254740992", "9007199254740992", "9007199254740992.0", "9007199254740993"},
      {"9007199254740993", "9007199254740993", "9007199254740993", "9007199254740992.0"},
      {"1e21", "1e+21", "1000000000000000000000", "1.0000000000000001e21"},
      {"1.8446744073709550e19", "1.844674407370955e+19", "18446744073709549568", "18446744073709550000"},
      {"18446744073709551615", "18446744073709551615", "18446744073709551615", "18446744073709551614"},
      {"-1.152921504606846976e18", "-1.152921504606847e+18", "-1152921504606846976", "-1152921504606847000"},
      {"-9223372036854775808", "-9223372036854775808", "-9.223372036854775808e18", "-9223372036854775807"},
      {"0.1", "0.1", "1e-1", "0.10000000000000002"},
      {"1.5e-7", "1.5e-7", "0.00000015", "1.5e-8"},
      {"-0.0", "-0", "0", "1e-300"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answered);
    const std::string answer = std::string(R"({"nums":{"username":"nums","roles":["viewer"],"full_name":null,)") +
                               R"("email":null,"enabled":true,"metadata":{"n":)" + c.answered + "}}}";
    // A later row of the same shape takes over the user's reads.
    fake.AddRoute({"GET", "/_security/user/nums", {"with_profile_uid"}, [answer](fakeferrisk::Call&) {
                     fakeferrisk::Reply r;
                     r.body = answer;
                     return r;
                   }});
    d = tf->Refresh(user);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_EQ(Terraform::Attr(user.state, "metadata"), std::string(R"({"n":)") + c.state + "}");
    for (const char* written : {c.answered, c.state, c.same}) {
      cfg["metadata"] = std::string(R"({"n": )") + written + "}";
      EXPECT_FALSE(tf->Plan(user, &cfg).changed) << written;
    }
    cfg["metadata"] = std::string(R"({"n": )") + c.other + "}";
    EXPECT_TRUE(tf->Plan(user, &cfg).changed) << c.other;
  }
}

// Only a user sets the metadata, and the put replaces the user: metadata no longer configured is
// gone from the server; unset, the state holds none though the server answers {}; added on the
// server, it is drift the next apply takes off. The data source shows the server's answer.
TEST_P(Cluster, UserMetadataOnlyAsConfigured) {
  Instance user{kType, {}, ""};
  json cfg = {{"username", "meta"}, {"password", "s3cret-pass"}, {"roles", {"viewer"}}};
  ApplyClean(user, cfg);
  EXPECT_FALSE(fake.Last("PUT", "/_security/user/meta")->JsonBody().contains("metadata"));
  EXPECT_TRUE(Terraform::Attr(user.state, "metadata").is_null());
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(user)));
  EXPECT_FALSE(tf->Plan(user, &cfg).changed);
  auto [ds, dd] = tf->ReadData(kType, json{{"username", "meta"}});
  ASSERT_FALSE(tfharness::HasError(dd)) << tfharness::Text(dd);
  EXPECT_EQ(Terraform::Attr(ds, "metadata"), "{}");

  const struct {
    const char* name;
    json metadata;  // configured; null: not
    Json stored;    // on the server after the apply
    json state;     // in state after the apply
  } steps[] = {
      {"set", R"({"team": "a"})", {{"team", "a"}}, R"({"team":"a"})"},
      {"removed", nullptr, Json::object(), nullptr},
      {"written empty", "{}", Json::object(), "{}"},
      {"removed again", nullptr, Json::object(), nullptr},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    json c = cfg;
    if (!s.metadata.is_null()) c["metadata"] = s.metadata;
    ApplyClean(user, c);
    EXPECT_EQ((*fake.Object(fakeferrisk::kUser, "meta"))["metadata"], s.stored);
    EXPECT_EQ(Terraform::Attr(user.state, "metadata"), s.state);
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(user)));
    EXPECT_FALSE(tf->Plan(user, &c).changed);
  }

  fake.WithStore([](fakeferrisk::Store& st) {
    (*st.Find(fakeferrisk::kUser, "meta"))["metadata"] = {{"owner", "x"}};
    return true;
  });
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(user)));
  EXPECT_EQ(Terraform::Attr(user.state, "metadata"), R"({"owner":"x"})");
  EXPECT_TRUE(tf->Plan(user, &cfg).changed);
  ApplyClean(user, cfg);
  EXPECT_EQ((*fake.Object(fakeferrisk::kUser, "meta"))["metadata"], Json::object());
}

TEST_P(Cluster, UserErrorsAndValidation) {
  Instance user{kType, {}, ""};
  json cfg = {{"username", "bob"}, {"password", "abcdef1"}, {"roles", {"r"}}};
  fake.FailNext("PUT", "/_security/user/bob", 500, R"({"error":"boom"})");
  auto d = tf->Apply(user, &cfg);
  auto e = FirstError(d);
  EXPECT_EQ(e.summary, "Unable to create or update a user");
  EXPECT_EQ(e.detail, R"(Failed with: {"error":"boom"})");

  // Both password forms, a name with a space, and metadata that is no object are refused.
  for (const json& bad :
       {json{{"username", "bob"}, {"password", "abcdef1"}, {"password_hash", "abcdef1"}, {"roles", {"r"}}},
        json{{"username", "has space"}, {"password", "abcdef1"}, {"roles", {"r"}}}}) {
    Instance fresh{kType, {}, ""};
    EXPECT_TRUE(tfharness::HasError(tf->Plan(fresh, &bad).diags)) << bad.dump();
  }
  fake.ClearRequests();
  Instance arr{kType, {}, ""};
  json meta = {{"username", "carl"}, {"password", "abcdef1"}, {"roles", {"r"}}, {"metadata", "[1]"}};
  d = tf->Apply(arr, &meta);
  EXPECT_TRUE(tfharness::HasError(d));
  EXPECT_EQ(fake.Count("PUT", "/_security/user/carl"), 0u);
}

TEST_P(Cluster, UserDataSource) {
  Instance user{kType, {}, ""};
  json cfg = {{"username", "dana"}, {"password", "abcdef1"}, {"roles", {"r1", "r2"}}, {"email", "d@x.io"}};
  ASSERT_FALSE(tfharness::HasError(tf->Apply(user, &cfg)));
  auto [state, d] = tf->ReadData(kType, json{{"username", "dana"}});
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(state, "id"), "cluster-1/dana");
  EXPECT_EQ(Terraform::Attr(state, "email"), "d@x.io");
  EXPECT_EQ(Terraform::Attr(state, "roles"), json({"r1", "r2"}));

  auto dd = tf->Apply(user, nullptr);  // destroy
  ASSERT_FALSE(tfharness::HasError(dd)) << tfharness::Text(dd);
  EXPECT_FALSE(fake.Object(fakeferrisk::kUser, "dana"));

  auto [none, d2] = tf->ReadData(kType, json{{"username", "nobody"}});
  EXPECT_FALSE(tfharness::HasError(d2)) << tfharness::Text(d2);
  json id = Terraform::Attr(none, "id");
  EXPECT_TRUE(id.is_null() || id == "") << id.dump();
}

}  // namespace
}  // namespace ferrisk_e2e
