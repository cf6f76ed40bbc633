// The security role and role mapping resources and data sources end to end.
#include <gtest/gtest.h>

#include <cmath>

#include "internal/clients/api_client.h"
#include "internal/connection/connection.h"
#include "internal/ferrisk/security/roles.h"
#include "internal/ferrisk/tests/fixture.h"
#include "libs/sdk/schema/grpc_provider.h"
#include "libs/tfplugin/tf5to6/tf5to6.h"

namespace ferrisk_e2e {
namespace {

using fakeferrisk::Json;
using nlohmann::json;
using tfharness::FirstError;
using tfharness::Instance;
using tfharness::Terraform;

// These type names key both the resource and the data source maps. They are not fakeferrisk::kRole
// and kRoleMapping, which name object kinds in the fake server's store.
constexpr const char* kRole = "orvalis_ferrisk_security_role";
constexpr const char* kMapping = "orvalis_ferrisk_security_role_mapping";

// Factory for the in-process runs: a provider holding just the role types and the connection
// blocks. It is written against the older plugin protocol, so UpgradeServer wraps it to give the
// protocol 6 interface the harness drives.
std::shared_ptr<tfplugin::tfprotov6::ProviderServer> RolesServer() {
  auto p = std::make_shared<sdk::schema::Provider>();
  p->Schema = {{"ferrisk", connection::GetFkConnectionSchema("ferrisk", true)},
               {"pravine", connection::GetPravineConnectionSchema()},
               {"tavrin", connection::GetTavrinConnectionSchema()}};
  p->DataSourcesMap = {{kRole, ferrisk::security::DataSourceRole()},
                       {kMapping, ferrisk::security::DataSourceRoleMapping()}};
  p->ResourcesMap = {{kRole, ferrisk::security::ResourceRole()}, {kMapping, ferrisk::security::ResourceRoleMapping()}};
  p->ConfigureContextFunc = clients::NewApiClientFuncFromSDK("test");
  return tfplugin::tf5to6::UpgradeServer(sdk::schema::NewGRPCProviderServer(p));
}

// Each test runs against these types in this process and in the provider binary (which must serve
// them).
class Roles : public ferrisk_case::ProviderCase {
 protected:
  // The first list names resource types and the second data source types; both types exist in both
  // forms.
  Roles() : ProviderCase(RolesServer, {kRole, kMapping}, {kRole, kMapping}) {}
};

// ---- roles ----------------------------------------------------------------------------------

TEST_P(Roles, RoleLifecycle) {
  Instance role{kRole, {}, ""};
  // The first index entry sets query and field_security and leaves allow_restricted_indices out,
  // the second does the reverse, so the loop below sees each member both set and unset. The
  // metadata has loose spacing and unsorted keys on purpose.
  json cfg = {
      {"name", "reader"},
      {"description", "reads logs"},
      {"cluster", {"monitor"}},
      {"indices",
       json::array({json{{"names", {"logs-*"}},
                         {"privileges", {"read"}},
                         {"query", R"({"match": {"team": "a"}})"},
                         {"field_security", json::array({json{{"grant", {"*"}}, {"except", {"secret"}}}})}},
                    json{{"names", {"audit"}}, {"privileges", {"read"}}, {"allow_restricted_indices", true}}})},
      {"applications", json::array({json{{"application", "app"}, {"privileges", {"p"}}, {"resources", {"*"}}}})},
      {"global", R"({"application": {"manage": {"applications": ["app"]}}})"},
      {"metadata", R"({"version": 1,  "team": "a"})"},
      {"run_as", {"other"}}};

  auto d = tf->Apply(role, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  // The id is the cluster's id and the role name joined by a slash, the same form that Import
  // takes further down.
  EXPECT_EQ(Terraform::Attr(role.state, "id"), "cluster-1/reader");
  auto put = fake.Last("PUT", "/_security/role/reader");
  ASSERT_TRUE(put);
  Json body = put->JsonBody();
  EXPECT_EQ(body["description"], "reads logs");
  EXPECT_EQ(body["cluster"], Json({"monitor"}));
  // The configuration holds global as JSON text, but the body must carry it as a nested object.
  EXPECT_EQ(body["global"]["application"]["manage"]["applications"], Json({"app"}));
  EXPECT_EQ(body["metadata"], Json({{"team", "a"}, {"version", 1}}));
  EXPECT_EQ(body["run_as"], Json({"other"}));
  // An unconfigured block is left out of the body, not sent as an empty array.
  EXPECT_FALSE(body.contains("remote_indices"));
  ASSERT_EQ(body["indices"].size(), 2u);
  // Entries are told apart by their names and not by position, so the check doesn't depend on the
  // order in which they are sent.
  for (const auto& entry : body["indices"]) {
    // This has to stop the test on failure: entry is const, and reading a missing key of a const
    // JSON object with [] is undefined.
    ASSERT_TRUE(entry.contains("allow_restricted_indices")) << entry.dump();
    if (entry["names"] == Json({"logs-*"})) {
      EXPECT_EQ(entry["allow_restricted_indices"], false);       // unset is sent as false
      EXPECT_EQ(entry["query"], R"({"match": {"team": "a"}})");  // a string, not an object
      EXPECT_EQ(entry["field_security"], Json({{"grant", {"*"}}, {"except", {"secret"}}}));
    } else {
      EXPECT_EQ(entry["allow_restricted_indices"], true);
      EXPECT_FALSE(entry.contains("query"));
      EXPECT_FALSE(entry.contains("field_security"));
    }
  }
  // State holds the text compact with sorted keys, so {"version": 1,  "team": "a"} becomes
  // {"team":"a","version":1}.
  EXPECT_EQ(Terraform::Attr(role.state, "metadata"), R"({"team":"a","version":1})");

  // No drift: the server's JSON texts compare equal by meaning.
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(role)));
  // The configured metadata still has its own spacing and key order, so comparing the texts byte
  // by byte would report a change here.
  EXPECT_FALSE(tf->Plan(role, &cfg).changed);

  // Update in place: a removed description is simply not sent.
  fake.ClearRequests();
  cfg.erase("description");
  cfg["cluster"] = {"monitor", "manage"};
  // Apply fills this with the plan it carried out, which shows whether the change was an update or
  // a replacement.
  tfharness::PlanResult plan;
  d = tf->Apply(role, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(plan.requires_replace.empty());
  // Together with the empty requires_replace this shows an update by a second PUT, with no delete
  // in between.
  EXPECT_EQ(fake.Count("DELETE", "/_security/role/reader"), 0u);
  body = fake.Last("PUT", "/_security/role/reader")->JsonBody();
  EXPECT_FALSE(body.contains("description"));
  EXPECT_EQ(body["cluster"].size(), 2u);

  // A new name replaces the role.
  fake.ClearRequests();
  // The name is part of the request path and of the id, so a rename has to delete the old role and
  // create one under the new path.
  cfg["name"] = "reader2";
  d = tf->Apply(role, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(plan.requires_replace.empty());
  EXPECT_EQ(fake.Count("DELETE", "/_security/role/reader"), 1u);
  EXPECT_TRUE(fake.Object(fakeferrisk::kRole, "reader2"));

  // Import fills everything from the server.
  Instance imported;
  // The imported instance starts without a configuration, so what its state holds comes from the
  // server's answer.
  d = tf->Import(kRole, "cluster-1/reader2", &imported);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(imported.state, "name"), "reader2");
  EXPECT_EQ(Terraform::Attr(imported.state, "run_as"), json({"other"}));
  EXPECT_EQ(Terraform::Attr(imported.state, "indices").size(), 2u);
  // empty() is true for null as well as for an empty list, so either form passes.
  EXPECT_TRUE(Terraform::Attr(imported.state, "remote_indices").empty());

  // Gone on the server: the next refresh drops it without an error.
  fake.DeleteObject(fakeferrisk::kRole, "reader2");
  d = tf->Refresh(role);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  // A null state means the resource is no longer tracked, so a later apply would create it again.
  EXPECT_TRUE(role.state.IsNull());
}

// Covers the sparse shapes of the body: an empty nested block, members left unset, and the places
// where indices and remote_indices differ.
TEST_P(Roles, RoleBodyDetails) {
  Instance role{kRole, {}, ""};
  json cfg = {
      {"name", "remote"},
      {"indices", json::array({json{
                      {"names", {"a"}}, {"privileges", {"read"}}, {"field_security", json::array({json::object()})}}})},
      {"remote_indices",
       json::array({json{
           {"clusters", {"east"}}, {"names", {"b"}}, {"privileges", {"read"}}, {"query", R"({"term":{"x":1}})"}}})}};
  auto d = tf->Apply(role, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  Json body = fake.Last("PUT", "/_security/role/remote")->JsonBody();
  const Json& idx = body["indices"][0];
  // An unset query is omitted; it is not sent as an empty string.
  EXPECT_FALSE(idx.contains("query")) << idx.dump();
  EXPECT_EQ(idx["field_security"], Json::object());  // an empty block sends an empty object
  const Json& rem = body["remote_indices"][0];
  // Unlike an indices entry, where an unset flag goes out as false, a remote_indices entry has no
  // such member at all.
  EXPECT_FALSE(rem.contains("allow_restricted_indices")) << rem.dump();
  EXPECT_EQ(rem["query"], R"({"term":{"x":1}})");
  EXPECT_EQ(rem["clusters"], Json({"east"}));
  EXPECT_FALSE(body.contains("description"));
  EXPECT_FALSE(body.contains("global"));
  EXPECT_FALSE(body.contains("metadata"));
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(role)));
  // The empty field_security block has to survive the round trip. If the read dropped it, the plan
  // would try to add it back each time.
  EXPECT_FALSE(tf->Plan(role, &cfg).changed);
}

// Attributes the server is too old for are refused before anything is sent.
// A member removed on the server reads back unset, and the next plan puts it back.
TEST_P(Roles, RoleMembersRemovedOnTheServer) {
  struct Case {
    std::string member;  // removed from the stored role
    std::string attribute;
  };
  // Both members have the same name in the stored role and in the state.
  const std::vector<Case> cases = {{"description", "description"}, {"global", "global"}};
  const json cfg = {{"name", "keeper"},
                    {"description", "keeps"},
                    {"cluster", {"monitor"}},
                    {"global", R"({"application": {"manage": {"applications": ["app"]}}})"}};
  Instance role{kRole, {}, ""};
  ApplyClean(role, cfg);
  // A copy of the stored role taken before the loop starts removing members; it is what each
  // repair is compared with.
  const Json applied = *fake.Object(fakeferrisk::kRole, "keeper");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    // Edits the store directly, behind the provider's back, so the state still holds the old value
    // until the refresh.
    fake.WithStore([&](fakeferrisk::Store& st) { return st.Find(fakeferrisk::kRole, "keeper")->erase(c.member); });
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(role)));
    // The refresh must clear the attribute. If it kept the old value, state and configuration
    // would agree and the plan would miss the loss.
    EXPECT_TRUE(Terraform::Attr(role.state, c.attribute).is_null());
    EXPECT_TRUE(tf->Plan(role, &cfg).changed);
    ApplyClean(role, cfg);
    // Comparing the whole object shows that the member is back and that the others are unchanged.
    // It also leaves the role complete for the next case.
    EXPECT_EQ(*fake.Object(fakeferrisk::kRole, "keeper"), applied);
  }
}

// The put replaces the role: what the configuration stops writing is gone from the server, the
// metadata too (only a user sets it; the server answers {} for none), and the plan after is empty.
TEST_P(Roles, RoleAttributesDroppedFromTheConfiguration) {
  // The loop drops one attribute at a time from this. The name and cluster stay throughout, so the
  // role keeps a privilege in each pass.
  const json full = {
      {"name", "dropper"},
      {"description", "d"},
      {"cluster", {"monitor"}},
      {"global", R"({"application": {"manage": {"applications": ["app"]}}})"},
      {"metadata", R"({"team": "a"})"},
      {"run_as", {"other"}},
      {"applications", json::array({json{{"application", "app"}, {"privileges", {"p"}}, {"resources", {"*"}}}})}};
  for (const char* attribute : {"metadata", "description", "global", "run_as", "applications"}) {
    SCOPED_TRACE(attribute);
    // A new instance for each pass, matched by the destroy at the end of the pass, so one
    // attribute's result can't carry over to the next.
    Instance role{kRole, {}, ""};
    ApplyClean(role, full);
    // Shows that the attribute reached the server first; without it the absence checked after the
    // second apply would prove nothing.
    ASSERT_TRUE(fake.Object(fakeferrisk::kRole, "dropper")->contains(attribute));
    json cfg = full;
    cfg.erase(attribute);
    // Dropping the attribute must count as a change. If the schema treated it as computed, the
    // plan would keep the value from state and stay empty.
    EXPECT_TRUE(tf->Plan(role, &cfg).changed);
    ApplyClean(role, cfg);
    EXPECT_FALSE(fake.Object(fakeferrisk::kRole, "dropper")->contains(attribute));
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(role)));
    EXPECT_FALSE(tf->Plan(role, &cfg).changed);
    // Applying a null configuration destroys the role.
    ASSERT_FALSE(tfharness::HasError(tf->Apply(role, nullptr)));
  }

  // Without metadata the state holds none; metadata added on the server is drift, taken off again.
  Instance role{kRole, {}, ""};
  json cfg = {{"name", "plain"}, {"cluster", {"monitor"}}};
  ApplyClean(role, cfg);
  // The server's {} for no metadata must become null here. Kept as {}, it would differ from a
  // configuration that has no metadata.
  EXPECT_TRUE(Terraform::Attr(role.state, "metadata").is_null());
  fake.WithStore([](fakeferrisk::Store& st) {
    (*st.Find(fakeferrisk::kRole, "plain"))["metadata"] = {{"owner", "x"}};
    return true;
  });
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(role)));
  // Metadata that the configuration never mentioned still has to show up in state, or the plan
  // could not take it off.
  EXPECT_EQ(Terraform::Attr(role.state, "metadata"), R"({"owner":"x"})");
  ApplyClean(role, cfg);
  EXPECT_FALSE(fake.Object(fakeferrisk::kRole, "plain")->contains("metadata"));
  // Metadata written as {} stays so; a description written empty reaches the server.
  cfg["metadata"] = "{}";
  // An empty description is not the same as a missing one: a missing one is left out of the body,
  // this one is sent as "".
  cfg["description"] = "";
  ApplyClean(role, cfg);
  EXPECT_EQ(fake.Last("PUT", "/_security/role/plain")->JsonBody()["description"], "");
  // A configured {} is not turned into null, although the server gives the same answer for both;
  // otherwise the next plan would show a change.
  EXPECT_EQ(Terraform::Attr(role.state, "metadata"), "{}");
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(role)));
  EXPECT_FALSE(tf->Plan(role, &cfg).changed);
}

// Each case gives the fake server a version, starts again, and applies a small role with some
// extra attributes. Either the apply works with a single PUT, or it fails with the version message
// and no PUT.
TEST_P(Roles, RoleVersionGates) {
  const json remote = json::array({json{{"clusters", {"east"}}, {"names", {"b"}}, {"privileges", {"read"}}}});
  struct Case {
    std::string version;
    json extra;
    std::string error;  // "" = succeeds
  };
  // The versions sit on both sides of each limit: 8.14.3 and 8.15.0 for description, 8.9.2 and
  // 8.10.0 for remote_indices. An empty description or an empty list passes on a server that is
  // too old, because just a value with content is gated. With both attributes too new, the first
  // error is the one for description.
  const std::vector<Case> cases = {
      {"8.14.3", {{"description", "d"}}, "'description' is supported only for Ferrisk v8.15.0 and above"},
      {"8.14.3", json::object(), ""},
      {"8.14.3", {{"description", ""}}, ""},
      {"8.15.0", {{"description", "d"}}, ""},
      {"8.9.2", {{"remote_indices", json::array()}}, ""},
      {"8.9.2", {{"remote_indices", remote}}, "'remote_indices' is supported only for Ferrisk v8.10.0 and above"},
      {"8.9.2",
       {{"description", "d"}, {"remote_indices", remote}},
       "'description' is supported only for Ferrisk v8.15.0 and above"},
      {"8.10.0", {{"remote_indices", remote}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version + " " + c.extra.dump());
    // The version has to be set before Start, so that the provider started there meets it. The log
    // is cleared afterwards because the cases share one role name, and a PUT from an earlier case
    // would spoil the counts.
    fake.SetVersion(c.version);
    Start();
    fake.ClearRequests();
    json cfg = {{"name", "gated"}, {"cluster", {"monitor"}}};
    // Adds the case's attributes to the base configuration; an empty object leaves it as it is.
    cfg.update(c.extra);
    Instance role{kRole, {}, ""};
    auto d = tf->Apply(role, &cfg);
    if (c.error.empty()) {
      EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
      EXPECT_EQ(fake.Count("PUT", "/_security/role/gated"), 1u);
      // Destroys the role so that the next case starts with a create again.
      EXPECT_FALSE(tfharness::HasError(tf->Apply(role, nullptr)));
    } else {
      auto e = FirstError(d);
      EXPECT_EQ(e.summary, c.error);
      EXPECT_EQ(e.detail, "");
      // The version is checked before the role is sent, so a refused role never exists on the
      // server, not even in part.
      EXPECT_EQ(fake.Count("PUT", "/_security/role/gated"), 0u);
    }
  }
}

// Walks one role through a failed create, a failed read and a failed delete. In each the server's
// body is passed on unchanged after "Failed with: ", under a summary that names the operation.
TEST_P(Roles, RoleErrors) {
  Instance role{kRole, {}, ""};
  json cfg = {{"name", "r"}, {"cluster", {"monitor"}}};

  // Just the next matching request fails, so the second apply below gets through with the same
  // configuration.
  fake.FailNext("PUT", "/_security/role/r", 500, R"({"error":"boom"})");
  auto e = FirstError(tf->Apply(role, &cfg));
  EXPECT_EQ(e.summary, "Unable to create role");
  EXPECT_EQ(e.detail, R"(Failed with: {"error":"boom"})");

  ASSERT_FALSE(tfharness::HasError(tf->Apply(role, &cfg)));
  fake.FailNext("GET", "/_security/role/r", 500, R"({"error":"busy"})");
  // A 500 is not taken for a missing role: the refresh reports an error, and the state remains for
  // the destroy that follows.
  e = FirstError(tf->Refresh(role));
  EXPECT_EQ(e.summary, "Unable to get a role.");
  EXPECT_EQ(e.detail, R"(Failed with: {"error":"busy"})");

  fake.FailNext("DELETE", "/_security/role/r", 500, R"({"error":"no"})");
  e = FirstError(tf->Apply(role, nullptr));
  EXPECT_EQ(e.summary, "Unable to delete role");
  EXPECT_EQ(e.detail, R"(Failed with: {"error":"no"})");

  // A JSON array passes the schema's JSON check but is no object.
  fake.ClearRequests();
  Instance arr{kRole, {}, ""};
  json bad = {{"name", "arr"}, {"global", "[1]"}};
  EXPECT_TRUE(tfharness::HasError(tf->Apply(arr, &bad)));
  // The array is caught while the body is being built, before a request goes out.
  EXPECT_EQ(fake.Count("PUT", "/_security/role/arr"), 0u);

  // Text that is not JSON is refused by the schema.
  Instance broken{kRole, {}, ""};
  json nojson = {{"name", "nj"}, {"metadata", "{nope"}};
  // Here the error comes from the plan itself, one step earlier than for the array above.
  EXPECT_TRUE(tfharness::HasError(tf->Plan(broken, &nojson).diags));

  Instance imported;
  // An import id needs the form cluster/name; without a slash there is no role name to look up.
  e = FirstError(tf->Import(kRole, "no-slash", &imported));
  EXPECT_EQ(e.summary, "Wrong resource ID.");
}

// Creates a role through the resource and reads it back by name through the data source of the
// same type.
TEST_P(Roles, RoleDataSource) {
  Instance role{kRole, {}, ""};
  json cfg = {{"name", "ds"},
              {"cluster", {"monitor"}},
              {"run_as", {"u1"}},
              {"indices", json::array({json{{"names", {"i"}},
                                            {"privileges", {"read"}},
                                            {"field_security", json::array({json{{"grant", {"f"}}}})}}})}};
  ASSERT_FALSE(tfharness::HasError(tf->Apply(role, &cfg)));
  auto [state, d] = tf->ReadData(kRole, json{{"name", "ds"}});
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(state, "id"), "cluster-1/ds");
  EXPECT_EQ(Terraform::Attr(state, "cluster"), json({"monitor"}));
  EXPECT_EQ(Terraform::Attr(state, "run_as"), json({"u1"}));
  json indices = Terraform::Attr(state, "indices");
  ASSERT_EQ(indices.size(), 1u);
  // field_security is a block, so it reads back as a list with one element.
  EXPECT_EQ(indices[0]["field_security"][0]["grant"], json({"f"}));
  // The configuration left this flag unset; the put sent it as false, and that is what comes back.
  EXPECT_EQ(indices[0]["allow_restricted_indices"], false);

  // Looking up a role that doesn't exist gives no error, so a caller can't rely on a diagnostic to
  // notice it.
  auto [none, d2] = tf->ReadData(kRole, json{{"name", "nobody"}});
  EXPECT_FALSE(tfharness::HasError(d2)) << tfharness::Text(d2);
}

// ---- role mappings --------------------------------------------------------------------------

TEST_P(Roles, RoleMappingLifecycle) {
  Instance m{kMapping, {}, ""};
  // Neither enabled nor metadata is set, so the first body shows their defaults: true and an empty
  // object.
  json cfg = {{"name", "admins"}, {"roles", {"admin"}}, {"rules", R"({"field": {"groups": "admins"}})"}};

  auto d = tf->Apply(m, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(m.state, "id"), "cluster-1/admins");
  auto put = fake.Last("PUT", "/_security/role_mapping/admins");
  ASSERT_TRUE(put);
  // Compares the raw text, so the order of the members and the absence of spaces count as well,
  // which a parsed comparison would not notice.
  EXPECT_EQ(put->body, R"({"enabled":true,"roles":["admin"],"rules":{"field":{"groups":"admins"}},"metadata":{}})");
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(m)));
  EXPECT_FALSE(tf->Plan(m, &cfg).changed);

  // Disabled, metadata laid out loosely: sent compact and false; no change after the read.
  cfg["enabled"] = false;
  cfg["metadata"] = "{\n  \"a\" : 1,\n  \"b\" : [ true ]\n}";
  d = tf->Apply(m, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  put = fake.Last("PUT", "/_security/role_mapping/admins");
  // Searches the raw body because parsing it would hide whether the line breaks and spaces were
  // really removed.
  EXPECT_NE(put->body.find(R"("metadata":{"a":1,"b":[true]})"), std::string::npos) << put->body;
  EXPECT_EQ(put->JsonBody()["enabled"], false);
  // State and configuration now differ in layout at most, which must not count as a change.
  EXPECT_FALSE(tf->Plan(m, &cfg).changed);

  // From roles to templates, in place.
  cfg.erase("roles");
  cfg["role_templates"] = R"([{"template": {"source": "{{#tojson}}groups{{/tojson}}"}, "format": "json"}])";
  tfharness::PlanResult plan;
  d = tf->Apply(m, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(plan.requires_replace.empty());
  Json body = fake.Last("PUT", "/_security/role_mapping/admins")->JsonBody();
  // The unused one of the two is left out altogether, not sent as an empty list.
  EXPECT_FALSE(body.contains("roles"));
  EXPECT_EQ(body["role_templates"][0]["format"], "json");
  EXPECT_FALSE(tf->Plan(m, &cfg).changed);

  // Switched back to roles through the engine's API: the state holds the roles and no templates,
  // and the apply puts the templates back.
  Json switched = body;
  // Starting from the last body keeps rules, metadata and enabled as they were, so the switch
  // between templates and roles is the one difference.
  switched.erase("role_templates");
  switched["roles"] = {"other"};
  // Sent straight to the fake server, as another client would do it, so the provider learns of it
  // at the refresh.
  ASSERT_EQ(fake.Send("PUT", "/_security/role_mapping/admins", switched.dump()).first, 200);
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(m)));
  EXPECT_EQ(Terraform::Attr(m.state, "roles"), Json({"other"}));
  // Absent templates read back as an empty string and not as null.
  EXPECT_EQ(Terraform::Attr(m.state, "role_templates"), "");
  d = tf->Apply(m, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  // The configuration is the same as in the last apply, so this change comes from the drift alone.
  EXPECT_TRUE(plan.changed);
  body = fake.Last("PUT", "/_security/role_mapping/admins")->JsonBody();
  EXPECT_FALSE(body.contains("roles"));
  EXPECT_EQ(body["role_templates"][0]["format"], "json");
  EXPECT_FALSE(tf->Plan(m, &cfg).changed);

  // A new name replaces the mapping.
  fake.ClearRequests();
  cfg["name"] = "admins2";
  d = tf->Apply(m, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(plan.requires_replace.empty());
  // Exactly one delete of the old name; the new mapping is written under its own path.
  EXPECT_EQ(fake.Count("DELETE", "/_security/role_mapping/admins"), 1u);

  Instance imported;
  d = tf->Import(kMapping, "cluster-1/admins2", &imported);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(imported.state, "name"), "admins2");
  EXPECT_EQ(Terraform::Attr(imported.state, "enabled"), false);
  // With no configured text to keep, the imported metadata is the compact form.
  EXPECT_EQ(Terraform::Attr(imported.state, "metadata"), R"({"a":1,"b":[true]})");

  // Removed behind the provider's back: as with roles, the refresh clears the state and reports no
  // error.
  fake.DeleteObject(fakeferrisk::kRoleMapping, "admins2");
  d = tf->Refresh(m);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(m.state.IsNull());
}

// The server answers a field matched against one value with that value and a template's script as
// its JSON text, with the format it defaults to: the state keeps the configured texts, a refresh plans
// nothing, and a value changed on the server is drift. A state holding the answer (an import) plans
// no change where only the form differs and one update where the server added a member.
TEST_P(Roles, RoleMappingKeepsConfiguredForms) {
  Instance m{kMapping, {}, ""};
  // Both groups and username are lists of one value, the form that the server answers as a plain
  // value.
  const std::string rules =
      R"({"all": [{"field": {"groups": ["admins"]}}, {"except": {"field": {"username": ["guest"]}}}]})";
  const std::string templates = R"([{"template": {"source": "viewer"}}])";
  json cfg = {{"name", "forms"}, {"rules", rules}, {"role_templates", templates}};
  ApplyClean(m, cfg);
  auto stored = fake.Object(fakeferrisk::kRoleMapping, "forms");
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["rules"]["all"][0]["field"]["groups"], "admins");
  // The template object has become a string of JSON, and the server has added the format it falls
  // back to. Neither is in the configuration, yet neither may show up as a change.
  EXPECT_EQ((*stored)["role_templates"][0], Json({{"template", R"({"source":"viewer"})"}, {"format", "string"}}));
  // State holds the configured text to the byte, spaces included, and not the server's form of it.
  EXPECT_EQ(Terraform::Attr(m.state, "rules"), rules);
  EXPECT_EQ(Terraform::Attr(m.state, "role_templates"), templates);
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(m)));
  EXPECT_EQ(Terraform::Attr(m.state, "rules"), rules);
  EXPECT_FALSE(tf->Plan(m, &cfg).changed);

  // The values are written in the server's own form, so each differs from the stored mapping in
  // content: a group, a template source, or one more rule. This guards against a comparison so
  // lenient that it hides real drift.
  const struct {
    const char* what;
    const char* member;
    Json value;
  } drift[] = {
      {"another group", "rules",
       Json::parse(R"({"all":[{"field":{"groups":"ops"}},{"except":{"field":{"username":"guest"}}}]})")},
      {"another template", "role_templates",
       Json::parse(R"([{"template":"{\"source\":\"editor\"}","format":"string"}])")},
      {"a rule added", "rules",
       Json::parse(R"({"all":[{"field":{"groups":"admins"}},{"except":{"field":{"username":"guest"}}},)"
                   R"({"field":{"realm.name":"saml"}}]})")},
  };
  for (const auto& c : drift) {
    SCOPED_TRACE(c.what);
    // Works on a copy of the stored mapping and changes one member, so the rest can't be the cause
    // of the planned change.
    Json changed = *fake.Object(fakeferrisk::kRoleMapping, "forms");
    changed[c.member] = c.value;
    fake.PutObject(fakeferrisk::kRoleMapping, "forms", changed);
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(m)));
    EXPECT_TRUE(tf->Plan(m, &cfg).changed);
    // Puts the configured mapping back, so that the next case starts without the drift of this
    // one.
    ApplyClean(m, cfg);
  }

  // An import has no earlier text to keep, so this state holds the server's form.
  Instance imported;
  ASSERT_FALSE(tfharness::HasError(tf->Import(kMapping, "cluster-1/forms", &imported)));
  json only_rules = cfg;
  // Writes out the format that the server added. What is left between this and the imported state
  // is form: lists of one against plain values, and an object against its JSON text.
  only_rules["role_templates"] = R"([{"template": {"source": "viewer"}, "format": "string"}])";
  auto ipl = tf->Plan(imported, &only_rules);
  EXPECT_FALSE(ipl.changed) << imported.state.DebugString() << "\n" << ipl.planned.DebugString();
  // The original configuration has no format member while the imported state does, so this one is
  // a real difference and plans an update.
  EXPECT_TRUE(tf->Plan(imported, &cfg).changed);
}

TEST_P(Roles, RoleMappingMetadataTravelsAsWritten) {
  // The metadata text goes out compacted and otherwise unchanged: key order, large integers and
  // number forms as written.
  Instance m{kMapping, {}, ""};
  // The values are chosen so that parsing and writing them again would show: z comes before id and
  // f, 9007199254740993 is 2^53 + 1 and would become ...992 as a double, and 1.50 and 2e3 would
  // lose their written form.
  json cfg = {{"name", "meta"},
              {"roles", {"r"}},
              {"rules", R"({"field": {"username": "*"}})"},
              {"metadata", "{\n  \"z\": \"a b\",\n  \"id\": 9007199254740993,\n  \"f\": [1.50, 2e3]\n}"}};
  auto d = tf->Apply(m, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  auto put = fake.Last("PUT", "/_security/role_mapping/meta");
  ASSERT_TRUE(put);
  // A byte comparison, since two JSON values can be equal while their number forms and key order
  // differ.
  EXPECT_EQ(put->body, R"({"enabled":true,"roles":["r"],"rules":{"field":{"username":"*"}},)"
                       R"("metadata":{"z":"a b","id":9007199254740993,"f":[1.50,2e3]}})");
  auto stored = fake.Object(fakeferrisk::kRoleMapping, "meta");
  ASSERT_TRUE(stored);
  // Reads the id as an integer; going through a double would round it and hide a lost digit.
  EXPECT_EQ((*stored)["metadata"]["id"].get<uint64_t>(), 9007199254740993u);
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(m)));
  EXPECT_FALSE(tf->Plan(m, &cfg).changed);
}

// Metadata numbers written with an exponent reach the server as those values, and the state keeps
// the values the server answers, so that the next plan is empty: a double from 2^53 on written as
// its padded digits would read back as another integer, and every plan would change it again.
TEST_P(Roles, RoleMappingMetadataKeepsNumberValues) {
  Instance m{kMapping, {}, ""};
  // The key n is 2^60 written with an exponent and i is the same value as plain digits, so the two
  // must stay a double and an integer. The key u is the largest unsigned 64-bit value, and y is
  // the nearest double below 2^64.
  json cfg = {
      {"name", "nums"},
      {"roles", {"r"}},
      {"rules", R"({"field": {"username": "*"}})"},
      {"metadata", R"({"n": 1.152921504606846976e18, "m": -1.152921504606846976e18, "i": 1152921504606846976,)"
                   R"( "x": 1e21, "y": 1.8446744073709550e19, "u": 18446744073709551615, "s": 9007199254740993,)"
                   R"( "f": 0.1, "z": 1.5e-7, "w": -0.0})"}};
  ApplyClean(m, cfg);
  auto stored = fake.Object(fakeferrisk::kRoleMapping, "nums");
  ASSERT_TRUE(stored);
  const Json& meta = (*stored)["metadata"];
  // The type of each expected value matters: the literals with a point or an exponent give
  // doubles, those ending in u give unsigned integers.
  const struct {
    const char* key;
    Json want;
  } sent[] = {
      {"n", Json(1152921504606846976.0)},
      {"m", Json(-1152921504606846976.0)},
      {"i", Json(1152921504606846976u)},
      {"x", Json(1e21)},
      {"y", Json(18446744073709549568.0)},
      {"u", Json(18446744073709551615u)},
      {"s", Json(9007199254740993u)},
      {"f", Json(0.1)},
      {"z", Json(1.5e-7)},
      {"w", Json(-0.0)},
  };
  for (const auto& c : sent) {
    ASSERT_TRUE(meta.contains(c.key)) << c.key;
    // Types are compared separately because the JSON library treats an integer and a double of
    // equal value as equal, so n sent as an integer would pass the next check.
    EXPECT_EQ(meta[c.key].type(), c.want.type()) << c.key << ": " << meta[c.key].dump();
    EXPECT_EQ(meta[c.key], c.want) << c.key;
  }
  // -0.0 equals 0.0, so the comparison above can't tell whether the sign was kept.
  EXPECT_TRUE(std::signbit(meta["w"].get<double>()));
  // Doubles appear with the fewest digits that read back as the same value, such as
  // 1.152921504606847e+18 for n. Integers keep all their digits, and the keys are sorted.
  EXPECT_EQ(Terraform::Attr(m.state, "metadata"),
            R"({"f":0.1,"i":1152921504606846976,"m":-1.152921504606847e+18,"n":1.152921504606847e+18,)"
            R"("s":9007199254740993,"u":18446744073709551615,"w":-0,"x":1e+21,"y":1.844674407370955e+19,)"
            R"("z":1.5e-7})");
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(m)));
  EXPECT_FALSE(tf->Plan(m, &cfg).changed);

  // The padded digits are another number: a change.
  json padded = cfg;
  // Here n is the integer 1152921504606847000, which is 24 more than 2^60; the other values are as
  // before. Both would round to the same double, so a comparison made in doubles would miss the
  // change.
  padded["metadata"] =
      R"({"n": 1152921504606847000, "m": -1.152921504606846976e18, "i": 1152921504606846976, "x": 1e21,)"
      R"( "y": 1.8446744073709550e19, "u": 18446744073709551615, "s": 9007199254740993, "f": 0.1, "z": 1.5e-7,)"
      R"( "w": -0.0})";
  EXPECT_TRUE(tf->Plan(m, &padded).changed);
}

// Integers beyond 2^53 in the free JSON of roles and role mappings reach the server and come back
// into state with their digits (compact, keys sorted); a change of one digit on the server is drift.
TEST_P(Roles, FreeJsonKeepsLargeIntegers) {
  // Holds the largest unsigned 64-bit value and -(2^53 + 1) inside a nested list, so that digits
  // must survive at depth and with a sign, not just at the top level. The keys are unsorted, and
  // 1.50 should come back as 1.5.
  const std::string written =
      "{\"n\": {\"deep\": [18446744073709551615, -9007199254740993]}, \"id\": 9007199254740993, \"f\": 1.50}";
  const std::string compact =
      R"({"f":1.5,"id":9007199254740993,"n":{"deep":[18446744073709551615,-9007199254740993]}})";
  // type is the Terraform type, kind is the matching object kind in the fake store, and cfg has
  // what that type needs besides the metadata.
  const struct {
    const char* type;
    const char* kind;
    json cfg;
  } cases[] = {
      {kMapping,
       fakeferrisk::kRoleMapping,
       {{"name", "big"}, {"roles", {"r"}}, {"rules", R"({"field": {"username": "*"}})"}}},
      {kRole, fakeferrisk::kRole, {{"name", "big"}, {"cluster", {"monitor"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Instance inst{c.type, {}, ""};
    json cfg = c.cfg;
    // The same metadata goes into both types, so both are held to the same expected text.
    cfg["metadata"] = written;
    auto d = tf->Apply(inst, &cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    auto stored = fake.Object(c.kind, "big");
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["metadata"]["id"], Json(9007199254740993u));
    EXPECT_EQ((*stored)["metadata"]["n"]["deep"][1], Json(-9007199254740993));
    EXPECT_EQ(Terraform::Attr(inst.state, "metadata"), compact);
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(inst)));
    // The read must give the same text as the apply did, or the state would change with a refresh
    // alone.
    EXPECT_EQ(Terraform::Attr(inst.state, "metadata"), compact);
    EXPECT_FALSE(tf->Plan(inst, &cfg).changed);

    (*stored)["metadata"]["id"] = 9007199254740992u;
    fake.PutObject(c.kind, "big", *stored);
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(inst)));
    EXPECT_EQ(Terraform::Attr(inst.state, "metadata"),
              R"({"f":1.5,"id":9007199254740992,"n":{"deep":[18446744073709551615,-9007199254740993]}})");
    EXPECT_TRUE(tf->Plan(inst, &cfg).changed);
    d = tf->Apply(inst, &cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    // The apply has to restore the last digit as well, not just notice that it changed.
    EXPECT_EQ((*fake.Object(c.kind, "big"))["metadata"]["id"], Json(9007199254740993u));
  }
}

TEST_P(Roles, RoleMappingRefusals) {
  const std::string rules = R"({"field": {"username": "*"}})";
  // Refused by the schema, at plan time.
  struct PlanCase {
    json cfg;
    std::string detail_part;
  };
  // The first case sets both members and the second sets neither. In the first, role_templates is
  // an empty list and still counts as set.
  for (const auto& c : std::vector<PlanCase>{
           {{{"name", "x"}, {"rules", rules}, {"roles", {"r"}}, {"role_templates", "[]"}},
            "only one of `role_templates,roles`"},
           {{{"name", "x"}, {"rules", rules}}, "one of `role_templates,roles` must be specified"},
       }) {
    Instance fresh{kMapping, {}, ""};
    auto e = FirstError(tf->Plan(fresh, &c.cfg).diags);
    EXPECT_EQ(e.summary, "Invalid combination of arguments") << c.cfg.dump();
    // Looks for a part of the message, so the wording around the attribute names may vary.
    EXPECT_NE(e.detail.find(c.detail_part), std::string::npos) << e.detail;
  }

  // Refused by the put before anything is sent.
  for (const json& bad : {json{{"name", "y"}, {"rules", "[1]"}, {"roles", {"r"}}},
                          json{{"name", "y"}, {"rules", rules}, {"roles", {"r"}}, {"metadata", "{not json"}},
                          json{{"name", "y"}, {"rules", rules}, {"roles", {"r"}}, {"metadata", ""}},
                          json{{"name", "y"}, {"rules", rules}, {"role_templates", "{}"}}}) {
    // The refused inputs are rules that are an array, metadata that isn't JSON, metadata that is
    // an empty string, and templates that are an object instead of an array. The log is cleared
    // for each so that the count belongs to this input.
    fake.ClearRequests();
    Instance fresh{kMapping, {}, ""};
    auto d = tf->Apply(fresh, &bad);
    EXPECT_TRUE(tfharness::HasError(d)) << bad.dump();
    // Nothing may reach the server, since a put replaces the mapping stored under that name.
    EXPECT_EQ(fake.Count("PUT", "/_security/role_mapping/y"), 0u) << bad.dump();
  }

  // An empty template list satisfies the schema but sends neither roles nor templates.
  fake.ClearRequests();
  Instance empty{kMapping, {}, ""};
  // "[]" is a set attribute to the schema, but it has no template to send.
  json cfg = {{"name", "z"}, {"rules", rules}, {"role_templates", "[]"}};
  auto e = FirstError(tf->Apply(empty, &cfg));
  auto put = fake.Last("PUT", "/_security/role_mapping/z");
  // Unlike the inputs above, this one does get as far as a request, so the refusal is the
  // server's.
  ASSERT_TRUE(put);
  EXPECT_EQ(put->body, R"({"enabled":true,"rules":{"field":{"username":"*"}},"metadata":{}})");
  EXPECT_EQ(e.summary, "Unable to put role mapping");  // the server wants one of them
  // rfind with position 0 tests for a prefix; the rest of the text is the server's own answer.
  EXPECT_EQ(e.detail.rfind("Failed with: ", 0), 0u) << e.detail;
}

// Runs one mapping through failures of the put, the get and the delete, with a data source read in
// between while it exists on the server.
TEST_P(Roles, RoleMappingErrorsAndDataSource) {
  Instance m{kMapping, {}, ""};
  json cfg = {{"name", "m"},
              {"roles", {"r1", "r2"}},
              {"rules", R"({"any": [{"field": {"username": "a"}}]})"},
              {"metadata", R"({"k": "v"})"}};
  fake.FailNext("PUT", "/_security/role_mapping/m", 500, R"({"error":"boom"})");
  auto e = FirstError(tf->Apply(m, &cfg));
  EXPECT_EQ(e.summary, "Unable to put role mapping");
  EXPECT_EQ(e.detail, R"(Failed with: {"error":"boom"})");

  // The earlier failure was for one request, so the same instance and configuration now succeed.
  ASSERT_FALSE(tfharness::HasError(tf->Apply(m, &cfg)));
  auto [state, d] = tf->ReadData(kMapping, json{{"name", "m"}});
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(state, "id"), "cluster-1/m");
  EXPECT_EQ(Terraform::Attr(state, "roles"), json({"r1", "r2"}));
  EXPECT_EQ(Terraform::Attr(state, "rules"), R"({"any":[{"field":{"username":"a"}}]})");
  EXPECT_EQ(Terraform::Attr(state, "metadata"), R"({"k":"v"})");
  // The configuration doesn't set enabled, so this is the default that the put sent.
  EXPECT_EQ(Terraform::Attr(state, "enabled"), true);

  fake.FailNext("GET", "/_security/role_mapping/m", 500, R"({"error":"busy"})");
  // A failed read is an error and does not drop the mapping from state, so the destroy below still
  // has something to delete.
  e = FirstError(tf->Refresh(m));
  EXPECT_EQ(e.summary, "Unable to get a role mapping.");
  EXPECT_EQ(e.detail, R"(Failed with: {"error":"busy"})");

  fake.FailNext("DELETE", "/_security/role_mapping/m", 500, R"({"error":"no"})");
  // After the failed delete the instance keeps its state, and the refresh below uses it.
  e = FirstError(tf->Apply(m, nullptr));
  EXPECT_EQ(e.summary, "Unable to delete role mapping");
  EXPECT_EQ(e.detail, R"(Failed with: {"error":"no"})");

  // An answer that lacks the requested mapping.
  fake.AddRoute({"GET", "/_security/role_mapping/{name}", {}, [](fakeferrisk::Call&) {
                   // The answer is a success, but its one key is another mapping's name.
                   return fakeferrisk::Reply::Of(200, Json{{"other", Json::object()}});
                 }});
  // A success without the requested name is reported as an error. This differs from a mapping
  // deleted on the server, where the refresh clears the state quietly.
  e = FirstError(tf->Refresh(m));
  EXPECT_EQ(e.summary, "unable to find role mapping 'm' in the cluster");
  EXPECT_EQ(e.detail, "");

  Instance imported;
  e = FirstError(tf->Import(kMapping, "no-slash", &imported));
  EXPECT_EQ(e.summary, "Wrong resource ID.");
}

// Runs each test above twice, once with the server from RolesServer in this process and once with
// the provider binary.
INSTANTIATE_TEST_SUITE_P(Provider, Roles, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           // The returned text becomes the end of the test's name, so it has to be
                           // unique and free of spaces and punctuation.
                           return info.param ? "Binary" : "InProcess";
                         });

}  // namespace
}  // namespace ferrisk_e2e
