// Tavrin answers that lack a member the object requires, through the provider against the fake
// Pravine: a read keeps the state it had; a create that the server carried out records the new
// object by its id beside the error, so that Terraform taints it and the next apply replaces it.
#include "internal/tavrin/tests/fixture.h"

namespace {

using namespace tavrintest;

struct Kind {
  const char* type;
  const char* fake_kind;
  const char* path;  // of the create; the object's own is path + "/" + id
  json config;
  const char* omitted;  // a member the answer then lacks
};

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"orvalis_tavrin_agent_policy",
       fakepravine::kTavrinAgentPolicy,
       "/api/tavrin/agent_policies",
       {{"name", "Hosts"}, {"namespace", "default"}, {"description", "d"}},
       "namespace"},
      {"orvalis_tavrin_output",
       fakepravine::kTavrinOutput,
       "/api/tavrin/outputs",
       {{"name", "ES"}, {"type", "ferrisk"}, {"hosts", {"https://es:9200"}}},
       "name"},
      {"orvalis_tavrin_server_host",
       fakepravine::kTavrinServerHost,
       "/api/tavrin/tavrin_server_hosts",
       {{"name", "main"}, {"hosts", {"https://t1:8220"}}},
       "name"},
      {"orvalis_tavrin_integration_policy",
       fakepravine::kTavrinPackagePolicy,
       "/api/tavrin/package_policies",
       {{"name", "nginx-1"},
        {"namespace", "default"},
        {"agent_policy_id", "agent-1"},
        {"integration_name", "nginx"},
        {"integration_version", "1.20.0"}},
       "revision"},
  };
  return kinds;
}

class RefusedAnswers : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    // The agent policy the integration policy joins.
    Instance agent{"orvalis_tavrin_agent_policy", {}, ""};
    json cfg = {{"policy_id", "agent-1"}, {"name", "A"}, {"namespace", "default"}};
    ASSERT_FALSE(tfharness::HasError(tf->Apply(agent, &cfg)));
  }
  static std::string Lacking(const std::string& operation, const char* member) {
    return "Unexpected response from server to the " + operation +
           ": HTTP 200 with the object lacking its required \"" + member + "\"";
  }
  static std::string Noun(const Kind& k) {
    std::string t = std::string(k.type).substr(std::string("orvalis_tavrin_").size());
    for (auto& ch : t)
      if (ch == '_') ch = ' ';
    return t;
  }
};

// A create answered without a required member: the object is on the server and in state, tainted;
// it reads back whole, and the next apply destroys it and makes another.
TEST_F(RefusedAnswers, CreateKeepsTheMadeObjectTaintedAndReplacesIt) {
  for (const auto& k : Kinds()) {
    SCOPED_TRACE(k.type);
    Instance p{k.type, {}, ""};
    fake.AddFault({"POST", k.path, 1, {}, 0, "", false, "", {std::string("/item/") + k.omitted}});
    auto d = tf->Apply(p, &k.config);
    EXPECT_EQ(FirstError(d).summary, Lacking(Noun(k) + " create", k.omitted));
    ASSERT_FALSE(p.state.IsNull());
    EXPECT_TRUE(p.tainted);
    const std::string made = Terraform::Attr(p.state, "id");
    EXPECT_TRUE(Stored(k.fake_kind, made)) << made;
    // The state holds what the configuration said and what the server told: nothing unknown.
    EXPECT_EQ(Terraform::Attr(p.state, "name"), k.config["name"]);

    d = tf->Refresh(p);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_TRUE(p.tainted);
    EXPECT_EQ(Terraform::Attr(p.state, "id"), made);

    fake.ClearRequests();
    d = tf->Apply(p, &k.config);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_FALSE(p.tainted);
    const std::string next = Terraform::Attr(p.state, "id");
    EXPECT_NE(next, made);
    EXPECT_FALSE(Stored(k.fake_kind, made));
    EXPECT_TRUE(Stored(k.fake_kind, next));
    // The old one went first: its delete (the agent policies' names the id in the body), then the create.
    std::optional<size_t> deleted, created;
    const auto reqs = fake.Requests();
    for (size_t i = 0; i < reqs.size(); ++i) {
      const auto& r = reqs[i];
      if (r.method == "POST" && r.path == k.path) created = created.value_or(i);
      if (r.method != "GET" && r.path != k.path && (r.path + r.body).find(made) != std::string::npos)
        deleted = deleted.value_or(i);
    }
    ASSERT_TRUE(deleted && created);
    EXPECT_LT(*deleted, *created);
    EXPECT_FALSE(tf->Plan(p, &k.config).changed);
    ASSERT_FALSE(tfharness::HasError(tf->Apply(p, nullptr)));
  }
}

// A read answered without a required member (or with it null) is an error naming it, and the state
// stays as it was: once it read as an empty text over the configured value.
TEST_F(RefusedAnswers, ReadKeepsTheState) {
  for (const auto& k : Kinds()) {
    SCOPED_TRACE(k.type);
    Instance p{k.type, {}, ""};
    ASSERT_FALSE(tfharness::HasError(tf->Apply(p, &k.config)));
    const std::string id = Terraform::Attr(p.state, "id");
    const auto before = p.state;
    fake.AddFault(
        {"GET", std::string(k.path) + "/" + id, 1, {}, 0, "", false, "", {std::string("/item/") + k.omitted}});
    auto d = tf->Refresh(p);
    EXPECT_EQ(FirstError(d).summary, Lacking(Noun(k) + " read", k.omitted));
    EXPECT_EQ(p.state, before);
    ASSERT_FALSE(tfharness::HasError(tf->Apply(p, nullptr)));
  }
}

}  // namespace
