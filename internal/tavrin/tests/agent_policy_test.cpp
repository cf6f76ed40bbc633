// The agent policy resource through the provider against the fake Pravine.
#include "internal/tavrin/tests/fixture.h"

namespace {

using namespace tavrintest;

constexpr const char* kType = "orvalis_tavrin_agent_policy";

class AgentPolicy : public Fixture {
 protected:
  std::optional<json> Policy(const std::string& id) { return Stored(fakepravine::kTavrinAgentPolicy, id); }
};

TEST_F(AgentPolicy, CreateUpdateReplaceDestroy) {
  Instance p{kType, {}, ""};
  json cfg = {{"name", "Hosts"}, {"namespace", "default"}};
  auto d = tf->Apply(p, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  auto post = Last("POST");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->query, "sys_monitoring=false");
  // Unset outputs and hosts go out as null, an unset description not at all, the flags as a list.
  EXPECT_EQ(json::parse(post->body), json::parse(R"({"id":"","name":"Hosts","namespace":"default",
      "data_output_id":null,"monitoring_output_id":null,"tavrin_server_host_id":null,"download_source_id":null,
      "monitoring_enabled":[]})"));
  const std::string id = Terraform::Attr(p.state, "id");
  EXPECT_EQ(Terraform::Attr(p.state, "policy_id"), id);
  EXPECT_EQ(Terraform::Attr(p.state, "monitor_logs"), false);
  EXPECT_EQ(Terraform::Attr(p.state, "monitor_metrics"), false);
  EXPECT_FALSE(tf->Plan(p, &cfg).changed);

  // A rename of the plain policy says nothing of the description neither holds (Tavrin takes no null
  // there).
  cfg["name"] = "All Hosts";
  d = tf->Apply(p, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(json::parse(Last("PUT")->body).contains("description")) << Last("PUT")->body;
  EXPECT_EQ((*Policy(id))["name"], "All Hosts");
  EXPECT_FALSE(tf->Plan(p, &cfg).changed);

  // In place: the update never carries the id.
  struct Row {
    json change;
    json monitoring;
  };
  for (const auto& row : {Row{{{"monitor_metrics", true}}, {"metrics"}},
                          Row{{{"monitor_logs", true}, {"monitor_metrics", true}}, {"logs", "metrics"}}}) {
    json next = cfg;
    next.update(row.change);
    next["description"] = "all hosts";
    tfharness::PlanResult plan;
    d = tf->Apply(p, &next, &plan);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_TRUE(plan.requires_replace.empty());
    auto put = Last("PUT");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->path, "/api/tavrin/agent_policies/" + id);
    auto body = json::parse(put->body);
    EXPECT_FALSE(body.contains("id")) << body;
    EXPECT_EQ(body["monitoring_enabled"], row.monitoring);
    EXPECT_EQ(body["description"], "all hosts");
    EXPECT_FALSE(tf->Plan(p, &next).changed);
    cfg = next;
  }

  // Tavrin keeps what an update leaves out: a description removed is cleared with "", which reads
  // back as none.
  cfg.erase("description");
  d = tf->Apply(p, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(json::parse(Last("PUT")->body)["description"], "");
  EXPECT_EQ((*Policy(id))["description"], "");
  EXPECT_TRUE(Terraform::Attr(p.state, "description").is_null());
  EXPECT_FALSE(tf->Plan(p, &cfg).changed);
  // A written "" stands.
  cfg["description"] = "";
  d = tf->Apply(p, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(p.state, "description"), "");
  EXPECT_FALSE(tf->Plan(p, &cfg).changed);
  cfg.erase("description");

  // System monitoring is only sent at creation: a change replaces the policy.
  cfg["sys_monitoring"] = true;
  tfharness::PlanResult plan;
  d = tf->Apply(p, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(plan.requires_replace.empty());
  EXPECT_EQ(Last("POST")->query, "sys_monitoring=true");
  EXPECT_FALSE(Policy(id));
  const std::string second = Terraform::Attr(p.state, "id");
  EXPECT_TRUE(Policy(second));

  // A configured policy_id is the id Tavrin gives the policy; changing it replaces.
  cfg["policy_id"] = "hosts-policy";
  d = tf->Apply(p, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(plan.requires_replace.empty());
  EXPECT_EQ(Terraform::Attr(p.state, "id"), "hosts-policy");
  EXPECT_FALSE(Policy(second));
  EXPECT_FALSE(tf->Plan(p, &cfg).changed);

  // skip_destroy: no request, the state is dropped, the policy stays.
  cfg["skip_destroy"] = true;
  ASSERT_FALSE(tfharness::HasError(tf->Apply(p, &cfg)));
  const size_t posts = Count("POST");
  d = tf->Apply(p, nullptr);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Count("POST"), posts);
  EXPECT_TRUE(Policy("hosts-policy"));
}

TEST_F(AgentPolicy, ImportMonitoringFlagsAndMatchingConfiguration) {
  struct Row {
    const char* name;
    json monitoring;  // null: the member is absent
    bool logs, metrics;
  };
  const Row rows[] = {
      {"logs only", {"logs"}, true, false},
      {"both", {"metrics", "logs"}, true, true},
      {"none listed", json::array(), false, false},
      {"no member", nullptr, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    json stored = {{"id", "imp"},
                   {"name", "Imported"},
                   {"namespace", "ops"},
                   {"description", "d"},
                   {"data_output_id", "out-1"},
                   {"monitoring_output_id", nullptr},
                   {"status", "active"},
                   {"is_managed", false},
                   {"is_protected", false},
                   {"revision", 1},
                   {"updated_at", "2024-01-01T00:00:00.000Z"},
                   {"updated_by", "admin"}};
    if (!row.monitoring.is_null()) stored["monitoring_enabled"] = row.monitoring;
    fake.PutObject(fakepravine::kTavrinAgentPolicy, "", "imp", stored);
    Instance p{kType, {}, ""};
    auto d = tf->Import(kType, "imp", &p);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_EQ(Terraform::Attr(p.state, "id"), "imp");
    EXPECT_EQ(Terraform::Attr(p.state, "policy_id"), "imp");
    EXPECT_EQ(Terraform::Attr(p.state, "monitor_logs"), row.logs);
    EXPECT_EQ(Terraform::Attr(p.state, "monitor_metrics"), row.metrics);
    EXPECT_EQ(Terraform::Attr(p.state, "monitoring_output_id"), nullptr);
    json cfg = {{"name", "Imported"},        {"namespace", "ops"},       {"description", "d"},
                {"data_output_id", "out-1"}, {"monitor_logs", row.logs}, {"monitor_metrics", row.metrics}};
    EXPECT_FALSE(tf->Plan(p, &cfg).changed);

    // The answer does not tell whether system monitoring was set up at create: configuring it
    // after an import is stored by one in-place update, not a new policy.
    cfg["sys_monitoring"] = true;
    tfharness::PlanResult plan;
    d = tf->Apply(p, &cfg, &plan);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_TRUE(plan.changed);
    EXPECT_TRUE(plan.requires_replace.empty());
    EXPECT_EQ(Terraform::Attr(p.state, "id"), "imp");
    EXPECT_EQ(Terraform::Attr(p.state, "sys_monitoring"), true);
    EXPECT_FALSE(tf->Plan(p, &cfg).changed);
    // From then on a change replaces the policy as for one made here.
    cfg["sys_monitoring"] = false;
    EXPECT_FALSE(tf->Plan(p, &cfg).requires_replace.empty());
  }
}

TEST_F(AgentPolicy, ReadAnswers) {
  Instance p{kType, {}, ""};
  json cfg = {{"name", "Logs"}, {"namespace", "default"}, {"monitor_logs", true}};
  ASSERT_FALSE(tfharness::HasError(tf->Apply(p, &cfg)));
  const std::string id = Terraform::Attr(p.state, "id");

  // Collection turned off on the server reads as off: the plan shows the drift and apply restores it.
  struct Row {
    const char* name;
    json monitoring;  // null: the member is absent
    bool logs, metrics;
  };
  cfg["monitor_metrics"] = true;
  ASSERT_FALSE(tfharness::HasError(tf->Apply(p, &cfg)));
  for (const auto& row : {Row{"logs dropped", {"metrics"}, false, true}, Row{"metrics dropped", {"logs"}, true, false},
                          Row{"none listed", json::array(), false, false}, Row{"no member", nullptr, false, false}}) {
    SCOPED_TRACE(row.name);
    auto stored = *Policy(id);
    if (row.monitoring.is_null())
      stored.erase("monitoring_enabled");
    else
      stored["monitoring_enabled"] = row.monitoring;
    fake.PutObject(fakepravine::kTavrinAgentPolicy, "", id, stored);
    auto d = tf->Refresh(p);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_EQ(Terraform::Attr(p.state, "monitor_logs"), row.logs);
    EXPECT_EQ(Terraform::Attr(p.state, "monitor_metrics"), row.metrics);
    EXPECT_TRUE(tf->Plan(p, &cfg).changed);
    d = tf->Apply(p, &cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_EQ(json::parse(Last("PUT")->body)["monitoring_enabled"], json({"logs", "metrics"}));
    EXPECT_EQ((*Policy(id))["monitoring_enabled"], json({"logs", "metrics"}));
    EXPECT_FALSE(tf->Plan(p, &cfg).changed);
  }

  // A failing read leaves the state as it was; a policy gone on the server leaves the state quietly.
  fake.AddFault({"GET", "/api/tavrin/agent_policies/" + id, 1, {}, 500, ""});
  const auto before = p.state;
  auto d = tf->Refresh(p);
  EXPECT_EQ(FirstError(d).summary, "Unexpected status code from server: got HTTP 500");
  EXPECT_EQ(p.state, before);
  fake.AddFault({"GET", "/api/tavrin/agent_policies/" + id, 1, {}, 404, ""});
  d = tf->Refresh(p);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(p.state.IsNull());
}

TEST_F(AgentPolicy, ServerRefusalsAreDiagnostics) {
  Instance a{kType, {}, ""};
  json cfg = {{"name", "Same"}, {"namespace", "default"}};
  ASSERT_FALSE(tfharness::HasError(tf->Apply(a, &cfg)));
  Instance b{kType, {}, ""};
  auto d = tf->Apply(b, &cfg);
  EXPECT_EQ(FirstError(d).summary, "Unexpected status code from server: got HTTP 409");
  EXPECT_TRUE(b.state.IsNull());
  // A failed delete keeps the policy in state.
  fake.AddFault({"POST", "/api/tavrin/agent_policies/delete", 1, {}, 500, ""});
  d = tf->Apply(a, nullptr);
  EXPECT_EQ(FirstError(d).summary, "Unexpected status code from server: got HTTP 500");
  EXPECT_FALSE(a.state.IsNull());
}

// Answers that hold no policy are errors naming the call, and the state stays as it was: read as a
// blank policy, JSON null or an item without its id once wrote empty values over the state, and a
// create recorded an empty id.
TEST_F(AgentPolicy, AnswersWithoutThePolicy) {
  Instance p{kType, {}, ""};
  json cfg = {{"name", "Logs"}, {"namespace", "default"}};
  ASSERT_FALSE(tfharness::HasError(tf->Apply(p, &cfg)));
  const std::string id = Terraform::Attr(p.state, "id");
  const auto before = p.state;
  const std::vector<std::pair<std::string, std::string>> bodies = {
      {"null", ""}, {"{}", ""}, {R"({"item":null})", ""}, {R"({"item":{"name":"Logs"}})", ""}, {"<html>", "text/html"}};
  for (const auto& [body, type] : bodies) {
    SCOPED_TRACE(body);
    fake.AddFault({"GET", "/api/tavrin/agent_policies/" + id, 1, {}, 200, body, false, type});
    auto d = tf->Refresh(p);
    EXPECT_EQ(FirstError(d).summary,
              "Unexpected response from server to the agent policy read: HTTP 200 without the object");
    EXPECT_EQ(p.state, before);
  }
  Instance other{kType, {}, ""};
  json other_cfg = {{"name", "Other"}, {"namespace", "default"}};
  for (const auto& [body, type] : bodies) {
    SCOPED_TRACE(body);
    fake.AddFault({"POST", "/api/tavrin/agent_policies", 1, {}, 200, body, false, type});
    auto d = tf->Apply(other, &other_cfg);
    EXPECT_EQ(FirstError(d).summary,
              "Unexpected response from server to the agent policy create: HTTP 200 without the object");
    EXPECT_TRUE(other.state.IsNull());
  }
}

}  // namespace
