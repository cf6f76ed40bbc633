// The synthetics resources through the provider, in this process and as the binary: the state a
// create or an update leaves whatever the answer lacks, and the failure paths (each failed call
// names what failed in its summary, carries Pravine's message as detail, and loses nothing from
// state).
#include <gtest/gtest.h>

#include "testing/fakepravine/fakepravine.h"
#include "testing/tfharness/fixture.h"

namespace {

using nlohmann::json;
using tfharness::FirstError;
using tfharness::Instance;
using tfharness::Terraform;

constexpr const char* kMonitor = "orvalis_pravine_synthetics_monitor";
constexpr const char* kLocation = "orvalis_pravine_synthetics_private_location";

class SyntheticsResources : public tfharness::ProviderTestBothWays<fakepravine::Server> {
 protected:
  SyntheticsResources() : ProviderTestBothWays(tfharness::PravineSetup()) {}
  static fakepravine::Fault Boom(const std::string& method, const std::string& path) {
    return {method, path, 1, {}, 500, R"({"statusCode":500,"error":"Internal Server Error","message":"boom"})"};
  }
};

// A create or an update answered without members that were configured: the state holds the plan,
// as Terraform requires, and as Pravine keeps them all the refresh finds nothing to change. A
// configured member Pravine really dropped shows at the refresh, and the apply puts it back.
TEST_P(SyntheticsResources, AppliedStateIsThePlan) {
  json cfg = {{"locations", {"japan"}},
              {"params", R"({"env":"prod"})"},
              {"alert", {{"status", {{"enabled", false}}}}},
              {"http",
               {{"url", "https://example.com"},
                {"check", R"({"request":{"method":"POST","headers":{"X-A":"1"}}})"},
                {"response", R"({"include_body":"always"})"}}}};
  const struct {
    const char* what;
    const char* method;
    std::vector<std::string> omit;  // of the answer
    const char* name;
  } cases[] = {
      {"a create", "POST", {"/check.request.headers", "/params", "/alert"}, "web"},
      {"an update", "PUT", {"/check.request.method", "/response.include_body"}, "web-2"},
  };
  Instance m{kMonitor, {}, ""};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cfg["name"] = c.name;
    fake.AddFault({c.method, "/monitors", 1, {}, 0, "", false, "", c.omit});
    auto d = tf->Apply(m, &cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    const json http = Terraform::Attr(m.state, "http");
    EXPECT_EQ(http["check"], cfg["http"]["check"]);
    EXPECT_EQ(http["response"], cfg["http"]["response"]);
    EXPECT_EQ(Terraform::Attr(m.state, "params"), cfg["params"]);
    EXPECT_EQ(Terraform::Attr(m.state, "alert"), json({{"status", {{"enabled", false}}}, {"tls", nullptr}}));
    EXPECT_FALSE(tf->Plan(m, &cfg).changed);
  }

  auto stored = *fake.Object(fakepravine::kMonitor, "default", "fake-1");
  stored.erase("check.request.headers");
  fake.PutObject(fakepravine::kMonitor, "default", "fake-1", stored);
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(m)));
  // The headers are gone; the empty body Pravine fills in in their stead is no change.
  EXPECT_EQ(Terraform::Attr(m.state, "http")["check"], R"({"request":{"method":"POST"}})");
  tfharness::PlanResult plan;
  auto d = tf->Apply(m, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(plan.changed);
  EXPECT_EQ((*fake.Object(fakepravine::kMonitor, "default", "fake-1"))["check.request.headers"], json({{"X-A", "1"}}));
  EXPECT_FALSE(tf->Plan(m, &cfg).changed);
}

TEST_P(SyntheticsResources, MonitorFailuresNameWhatFailed) {
  const std::pair<std::string, std::string> boom = {"", "Internal Server Error: boom"};
  json cfg = {{"name", "web"}, {"locations", {"japan"}}, {"icmp", {{"host", "10.0.0.1"}}}};
  Instance m{kMonitor, {}, ""};

  // A failed create names the planned name and the planned space, empty when unset; no state.
  for (const std::string space : {"", "team-a"}) {
    json c = cfg;
    if (!space.empty()) c["space_id"] = space;
    fake.AddFault(Boom("POST", "/monitors"));
    auto d = tf->Apply(m, &c);
    EXPECT_EQ(FirstError(d).summary, "Failed to create Pravine monitor `web`, namespace " + space);
    EXPECT_EQ(FirstError(d).detail, boom.second);
    EXPECT_TRUE(m.state.IsNull());
  }

  ASSERT_FALSE(tfharness::HasError(tf->Apply(m, &cfg)));
  const json id = Terraform::Attr(m.state, "id");
  ASSERT_EQ(id, "default/fake-1");

  fake.AddFault(Boom("GET", "/monitors/fake-1"));
  auto d = tf->Refresh(m);
  EXPECT_EQ(FirstError(d).summary, "Failed to get monitor `fake-1`, namespace default");
  EXPECT_EQ(FirstError(d).detail, boom.second);
  EXPECT_EQ(Terraform::Attr(m.state, "id"), id);  // kept as it was

  cfg["name"] = "web2";
  fake.AddFault(Boom("PUT", "/monitors/fake-1"));
  d = tf->Apply(m, &cfg);
  EXPECT_EQ(FirstError(d).summary, "Failed to update Pravine monitor `web2`, namespace default");
  EXPECT_EQ(FirstError(d).detail, boom.second);
  EXPECT_EQ(Terraform::Attr(m.state, "name"), "web");

  // An answer the conversion refuses fails the read and keeps the state.
  auto stored = *fake.Object(fakepravine::kMonitor, "default", "fake-1");
  stored["type"] = "dns";
  fake.PutObject(fakepravine::kMonitor, "default", "fake-1", stored);
  d = tf->Refresh(m);
  EXPECT_EQ(FirstError(d).summary, "Failed to convert monitor fields");
  EXPECT_EQ(FirstError(d).detail, "unsupported monitor type: dns");
  EXPECT_EQ(Terraform::Attr(m.state, "id"), id);
  stored["type"] = "icmp";
  fake.PutObject(fakepravine::kMonitor, "default", "fake-1", stored);

  // Answers that are not the monitor fail the read and keep the state: parameters nested 100,000
  // levels (once a stack overflow), JSON null, an object without the monitor's id.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "{\"a\":";
  deep += "1" + std::string(100000, '}');
  const auto before = m.state;
  for (const auto& [body, says] : std::vector<std::pair<std::string, std::string>>{
           {R"({"id":"fake-1","type":"icmp","host":"10.0.0.1","params":)" + deep + "}",
            "JSON nested deeper than 512 levels"},
           {"null", "expected a JSON object"},
           {R"({"type":"icmp","host":"10.0.0.1"})", "the answer holds no \"id\""}}) {
    SCOPED_TRACE(says);
    fake.AddFault({"GET", "/monitors/fake-1", 1, {}, 200, body});
    d = tf->Refresh(m);
    EXPECT_EQ(FirstError(d).summary, "Failed to get monitor `fake-1`, namespace default");
    EXPECT_NE(FirstError(d).detail.find(says), std::string::npos) << FirstError(d).detail;
    EXPECT_EQ(m.state, before);
  }

  fake.AddFault(Boom("DELETE", "/monitors"));
  d = tf->Apply(m, nullptr);
  EXPECT_EQ(FirstError(d).summary, "Failed to delete monitor `default/fake-1`, namespace default");
  EXPECT_EQ(FirstError(d).detail, boom.second);
  EXPECT_TRUE(fake.Object(fakepravine::kMonitor, "default", "fake-1"));

  // An id that does not split into space and monitor.
  Instance bad{kMonitor, {}, ""};
  d = tf->Import(kMonitor, "fake-1", &bad);
  EXPECT_EQ(FirstError(d).summary, "Failed to parse monitor ID fake-1");
}

TEST_P(SyntheticsResources, PrivateLocationFailuresNameWhatFailed) {
  const std::string boom = "Internal Server Error: boom";
  json cfg = {{"label", "dc-1"}, {"agent_policy_id", "policy-1"}};
  Instance p{kLocation, {}, ""};
  fake.AddFault(Boom("POST", "/private_locations"));
  auto d = tf->Apply(p, &cfg);
  EXPECT_EQ(FirstError(d).summary, "Failed to create private location `dc-1`");
  EXPECT_EQ(FirstError(d).detail, boom);
  EXPECT_TRUE(p.state.IsNull());

  ASSERT_FALSE(tfharness::HasError(tf->Apply(p, &cfg)));
  ASSERT_EQ(Terraform::Attr(p.state, "id"), "fake-1");
  fake.AddFault(Boom("GET", "/private_locations/fake-1"));
  d = tf->Refresh(p);
  EXPECT_EQ(FirstError(d).summary, "Failed to get private location `fake-1`");
  EXPECT_EQ(FirstError(d).detail, boom);
  EXPECT_EQ(Terraform::Attr(p.state, "id"), "fake-1");

  // Answers that hold no whole location fail the read (keeping the state) and the create, saying
  // why: read as a location, one without its label and agent policy once wrote label "" and
  // agent_policy_id "" over the state. A create answered with a location's id records that id,
  // tainted; one answered without an id records nothing.
  std::string deep = R"({"id":"fake-1","label":"dc-1","agentPolicyId":"policy-1","tags":)";
  for (int i = 0; i < 600; ++i) deep += "[";
  deep += std::string(600, ']') + "}";
  const std::vector<std::pair<std::string, std::string>> answers = {
      {R"({"id":"fake-1"})", "cannot decode private location: the answer holds no \"label\", \"agentPolicyId\""},
      {R"({"id":"fake-1","label":null,"agentPolicyId":"policy-1"})",
       "cannot decode private location: the answer holds no \"label\""},
      {R"({"id":"fake-1","label":"dc-1","agentPolicyId":null})",
       "cannot decode private location: the answer holds no \"agentPolicyId\""},
      {"{}", "cannot decode private location: the answer holds no \"id\""},
      {"null", "expected a JSON object"},
      {"<html>moved</html>", "invalid JSON in Pravine's answer"},
      {deep, "JSON nested deeper than 512 levels"},
  };
  const auto before = p.state;
  for (const auto& [body, says] : answers) {
    SCOPED_TRACE(body.substr(0, 60));
    fake.AddFault({"GET", "/private_locations/fake-1", 1, {}, 200, body});
    d = tf->Refresh(p);
    EXPECT_EQ(FirstError(d).summary, "Failed to get private location `fake-1`");
    EXPECT_NE(FirstError(d).detail.find(says), std::string::npos) << FirstError(d).detail;
    EXPECT_EQ(p.state, before);

    Instance other{kLocation, {}, ""};
    json again = {{"label", "dc-2"}, {"agent_policy_id", "policy-2"}};
    fake.AddFault({"POST", "/private_locations", 1, {}, 200, body});
    d = tf->Apply(other, &again);
    EXPECT_EQ(FirstError(d).summary, "Failed to create private location `dc-2`");
    EXPECT_NE(FirstError(d).detail.find(says), std::string::npos) << FirstError(d).detail;
    if (says.starts_with("cannot decode private location") && says.find("\"id\"") == std::string::npos) {
      EXPECT_TRUE(other.tainted);
      EXPECT_EQ(Terraform::Attr(other.state, "id"), "fake-1");
      EXPECT_EQ(Terraform::Attr(other.state, "label"), "dc-2");
    } else {
      EXPECT_TRUE(other.state.IsNull());
    }
  }

  // A location in use by a monitor cannot be deleted: Pravine's reason is the detail.
  json mon = {{"name", "m"}, {"private_locations", {"dc-1"}}, {"icmp", {{"host", "h"}}}};
  Instance m{kMonitor, {}, ""};
  ASSERT_FALSE(tfharness::HasError(tf->Apply(m, &mon)));
  d = tf->Apply(p, nullptr);
  EXPECT_EQ(FirstError(d).summary, "Failed to delete private location `fake-1`");
  EXPECT_NE(FirstError(d).detail.find("used by 1 monitor(s)"), std::string::npos) << FirstError(d).detail;
  EXPECT_FALSE(p.state.IsNull());
  ASSERT_FALSE(tfharness::HasError(tf->Apply(m, nullptr)));
  ASSERT_FALSE(tfharness::HasError(tf->Apply(p, nullptr)));
  EXPECT_TRUE(fake.Ids(fakepravine::kPrivateLocation, "").empty());
}

// A location made but answered without its label: kept by its id, tainted; it reads back whole and
// the next apply deletes it and makes another.
TEST_P(SyntheticsResources, MadeLocationWhoseAnswerIsRefusedIsReplaced) {
  json cfg = {{"label", "dc-1"}, {"agent_policy_id", "policy-1"}};
  Instance p{kLocation, {}, ""};
  fake.AddFault({"POST", "/private_locations", 1, {}, 0, "", false, "", {"/label"}});
  auto d = tf->Apply(p, &cfg);
  EXPECT_EQ(FirstError(d).detail, "cannot decode private location: the answer holds no \"label\"");
  ASSERT_TRUE(p.tainted);
  const std::string made = Terraform::Attr(p.state, "id");
  EXPECT_TRUE(fake.Object(fakepravine::kPrivateLocation, "", made));

  d = tf->Refresh(p);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(p.state, "label"), "dc-1");

  fake.ClearRequests();
  d = tf->Apply(p, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(p.tainted);
  EXPECT_FALSE(fake.Object(fakepravine::kPrivateLocation, "", made));
  EXPECT_TRUE(fake.Object(fakepravine::kPrivateLocation, "", Terraform::Attr(p.state, "id")));
  const auto reqs = fake.Requests();
  ASSERT_FALSE(reqs.empty());
  EXPECT_EQ(reqs.front().method, "DELETE");
  EXPECT_NE(reqs.front().path.find(made), std::string::npos);
  EXPECT_FALSE(tf->Plan(p, &cfg).changed);
}

INSTANTIATE_TEST_SUITE_P(Pravine, SyntheticsResources, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Binary" : "InProcess"; });

}  // namespace
