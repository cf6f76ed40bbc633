// The fake's Tavrin routes over plain HTTP: the bodies Tavrin's validation refuses, and an agent
// policy update that keeps what it is not given.
#include <gtest/gtest.h>
#include <httplib.h>

#include "testing/fakepravine/fakepravine.h"

namespace {

using fakepravine::Json;

struct FakeTavrin : ::testing::Test {
  fakepravine::Server fake{fakepravine::Options{"admin", "s3cret", "k3y", "8.17.0"}};
  httplib::Client http{fake.Url()};
  const httplib::Headers xsrf = {{"pvn-xsrf", "true"}};

  FakeTavrin() { http.set_basic_auth("admin", "s3cret"); }
  httplib::Result Send(const std::string& method, const std::string& path, const std::string& body) {
    if (method == "PUT") return http.Put(path, xsrf, body, "application/json");
    return http.Post(path, xsrf, body, "application/json");
  }
};

// A text, switch or number given as null is refused where Tavrin's schema takes none; the nullable
// members take it.
TEST_F(FakeTavrin, NullOnlyWhereTheSchemaTakesIt) {
  ASSERT_EQ(Send("POST", "/api/tavrin/agent_policies", R"({"id":"ap","name":"p","namespace":"default"})")->status, 200);
  ASSERT_EQ(Send("POST", "/api/tavrin/outputs", R"({"id":"o","name":"o","type":"ferrisk","hosts":["https://a:9200"]})")
                ->status,
            200);
  ASSERT_EQ(Send("POST", "/api/tavrin/tavrin_server_hosts", R"({"id":"h","name":"h","host_urls":["https://a:8220"]})")
                ->status,
            200);
  const std::string pkg = R"("name":"pp","package":{"name":"tcp","version":"1.16.0"})";
  ASSERT_EQ(Send("POST", "/api/tavrin/package_policies", "{" + pkg + R"(,"id":"pp","policy_id":null})")->status, 200);
  struct Case {
    const char* method;
    const char* path;
    std::string body;
    const char* refused;  // the member the 400 names; nullptr: taken
    const char* type = "string";
  } cases[] = {
      {"PUT", "/api/tavrin/agent_policies/ap", R"({"name":"p","namespace":"default","description":null})",
       "description"},
      {"POST", "/api/tavrin/agent_policies", R"({"name":"q","namespace":"default","description":null})", "description"},
      {"PUT", "/api/tavrin/agent_policies/ap", R"({"name":"p","namespace":"default","keep_monitoring_alive":null})",
       "keep_monitoring_alive", "boolean"},
      {"PUT", "/api/tavrin/agent_policies/ap", R"({"name":"p","namespace":"default","inactivity_timeout":null})",
       "inactivity_timeout", "number"},
      {"PUT", "/api/tavrin/agent_policies/ap",
       R"({"name":"p","namespace":"default","data_output_id":null,"download_source_id":null,)"
       R"("tavrin_server_host_id":null,"monitoring_output_id":null,"description":""})",
       nullptr},
      {"PUT", "/api/tavrin/outputs/o", R"({"ca_sha256":null})", "ca_sha256"},
      {"PUT", "/api/tavrin/outputs/o", R"({"ca_trusted_fingerprint":null})", "ca_trusted_fingerprint"},
      {"PUT", "/api/tavrin/outputs/o", R"({"is_default":null})", "is_default", "boolean"},
      {"PUT", "/api/tavrin/outputs/o", R"({"ssl":{"certificate":null}})", "ssl.certificate"},
      {"PUT", "/api/tavrin/outputs/o", R"({"config_yaml":null,"ssl":null,"ca_sha256":""})", nullptr},
      {"PUT", "/api/tavrin/tavrin_server_hosts/h", R"({"name":null})", "name"},
      {"PUT", "/api/tavrin/tavrin_server_hosts/h", R"({"is_default":null})", "is_default", "boolean"},
      {"PUT", "/api/tavrin/package_policies/pp", "{" + pkg + R"(,"policy_id":null,"description":null})", "description"},
      {"PUT", "/api/tavrin/package_policies/pp", "{" + pkg + R"(,"policy_id":null,"enabled":null})", "enabled",
       "boolean"},
      {"PUT", "/api/tavrin/package_policies/pp",
       "{" + pkg + R"(,"policy_id":null,"inputs":{"tcp-tcp":{"streams":{"tcp.generic":{"enabled":null}}}}})",
       "inputs.tcp-tcp.streams.tcp.generic.enabled", "boolean"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    auto r = Send(c.method, c.path, c.body);
    ASSERT_TRUE(r);
    if (c.refused == nullptr) {
      EXPECT_EQ(r->status, 200) << r->body;
      continue;
    }
    EXPECT_EQ(r->status, 400);
    EXPECT_EQ(Json::parse(r->body)["message"],
              std::string("[request body.") + c.refused + "]: expected value of type [" + c.type + "] but got [null]");
  }
}

// Tavrin merges an update into the agent policy: what the body leaves out stays, an empty
// description is held as given.
TEST_F(FakeTavrin, AgentPolicyUpdateKeepsWhatItIsNotGiven) {
  ASSERT_EQ(Send("POST", "/api/tavrin/agent_policies",
                 R"({"id":"ap","name":"p","namespace":"default","description":"d","data_output_id":"out",)"
                 R"("monitoring_enabled":["logs"]})")
                ->status,
            200);
  struct Step {
    const char* body;
    Json want;
  } steps[] = {
      {R"({"name":"p2","namespace":"default"})",
       {{"name", "p2"}, {"description", "d"}, {"data_output_id", "out"}, {"monitoring_enabled", {"logs"}}}},
      {R"({"name":"p2","namespace":"default","description":"","data_output_id":null,"monitoring_enabled":[]})",
       {{"description", ""}, {"data_output_id", nullptr}, {"monitoring_enabled", Json::array()}}},
  };
  for (const auto& step : steps) {
    auto put = Send("PUT", "/api/tavrin/agent_policies/ap", step.body);
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 200) << step.body << ": " << put->body;
    auto stored = *fake.Object(fakepravine::kTavrinAgentPolicy, "", "ap");
    for (const auto& [k, v] : step.want.items()) EXPECT_EQ(stored[k], v) << step.body << ": " << k;
  }
}

}  // namespace
