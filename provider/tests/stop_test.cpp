// Ctrl-C during changes: a change in flight at StopProvider goes on for the grace and returns what
// it would have returned without the stop; one the grace's end cuts off claims nothing the server
// did not confirm, and a create whose request went unanswered says what may be left and how to
// adopt it. A change sent after the stop ends at once, and the end of Terraform cuts the grace short.
#include <sys/prctl.h>
#include <sys/wait.h>

#include <csignal>
#include <fstream>
#include <thread>
#include <utility>

#include "provider/tests/stop_fixture.h"
#include "testing/fakeferrisk/fakeferrisk.h"
#include "testing/fakepravine/fakepravine.h"

namespace stop_case {
namespace {

using tfharness::Terraform;

constexpr const char* kIndex = "orvalis_ferrisk_index";
constexpr const char* kApiKey = "orvalis_ferrisk_security_api_key";
constexpr const char* kSpace = "orvalis_pravine_space";
constexpr const char* kRole = "orvalis_pravine_security_role";
constexpr const char* kConnector = "orvalis_pravine_action_connector";

const json kKeyConfig = {{"name", "ci key"}, {"metadata", R"({"team": "ops"})"}};
const json kSpaceConfig = {{"space_id", "team-a"}, {"name", "Team A"}};
const json kConnectorConfig = {{"name", "oncall"}, {"connector_type_id", ".server-log"}};
const json kIndexConfig = {{"name", "logs"}, {"deletion_protection", false}, {"number_of_replicas", 1}};

// Grace sessions: their calls outlive a stop by the grace.
const SessionOptions kGraced = {.call_timeout = 120s};

class Grace : public ::testing::Test {
 protected:
  // Whether the engine holds a request to `path` it has not answered.
  bool Pending(const std::string& path) const {
    for (const auto& r : engine.Requests("", path)) {
      if (r.status == -1) return true;
    }
    return false;
  }

  fakeferrisk::Server engine;
  fakepravine::Server pravine;
};

// Nothing answers these changes: each fails when the grace runs out, keeping the state it started
// from, and a create whose own request was sent tells that its object may exist.
TEST_F(Grace, ChangesNeverAnsweredEndWhenTheGraceRunsOut) {
  const Instance key = Made(FerriskAt(engine.Url()), kApiKey, kKeyConfig);
  const Instance space = Made(PravineAt(pravine.Url()), kSpace, kSpaceConfig);
  json key_changed = kKeyConfig;
  key_changed["metadata"] = R"({"team": "search"})";
  // The engine answers the cluster's identity, but not these.
  for (const auto& [method, path] : {std::pair{"PUT", "/logs"}, std::pair{"PUT", "/_security/api_key"}}) {
    fakeferrisk::Fault hold;
    hold.method = method;
    hold.path = path;
    hold.hang = true;
    engine.AddFault(hold);
  }

  const struct Case {
    const char* name;
    json (*block)(const std::string& url);
    std::string url;   // empty: the session's silent server
    std::string held;  // with the engine: the path of the request it holds
    Instance prior;
    std::optional<json> config;  // none: destroy
    // In the diagnostics besides the cancellation; none: no word of an object that may exist.
    std::vector<std::string> says;
  } cases[] = {
      {"index create",
       FerriskAt,
       engine.Url(),
       "/logs",
       {kIndex, {}, ""},
       kIndexConfig,
       {"The create of orvalis_ferrisk_index \"logs\" was cut off", "may have been made",
        "import of the identifier \"<cluster_uuid>/logs\""}},
      {"space create",
       PravineAt,
       "",
       "",
       {kSpace, {}, ""},
       kSpaceConfig,
       {"The create of orvalis_pravine_space \"team-a\" was cut off", "may have been made",
        "import of the identifier \"team-a\""}},
      {"connector create, its id made by Pravine",
       PravineAt,
       "",
       "",
       {kConnector, {}, ""},
       kConnectorConfig,
       {"orvalis_pravine_action_connector \"oncall\" was cut off", "may have been made",
        "find it among the connectors of the Pravine space \"default\" by its name \"oncall\"",
        "the next apply makes another"}},
      {"API key create",
       FerriskAt,
       engine.Url(),
       "/_security/api_key",
       {kApiKey, {}, ""},
       kKeyConfig,
       {"orvalis_ferrisk_security_api_key \"ci key\" was cut off", "may have been made",
        "find it there by its name and invalidate it"}},
      // The cluster's identity comes first: no key was asked for.
      {"API key create stopped before its request", FerriskAt, "", "", {kApiKey, {}, ""}, kKeyConfig, {}},
      {"API key update", FerriskAt, "", "", key, key_changed, {}},
      {"API key invalidation", FerriskAt, "", "", key, std::nullopt, {}},
      {"space delete", PravineAt, "", "", space, std::nullopt, {}},
  };

  std::vector<std::unique_ptr<Session>> sessions;
  std::vector<Instance> states;
  for (const auto& c : cases) {
    auto& s = *sessions.emplace_back(std::make_unique<Session>());
    s.Start(c.block(c.url.empty() ? s.silent.Url() : c.url), {c.prior.type}, {}, kGraced);
    ASSERT_TRUE(s.tf) << c.name;
    states.push_back(c.prior);
  }
  std::vector<std::function<Stopped()>> runs;
  for (size_t i = 0; i < std::size(cases); ++i) {
    runs.push_back([this, &c = cases[i], &s = *sessions[i], &state = states[i]] {
      std::function<bool()> in_flight = c.held.empty() ? s.SilentReached() : [this, &c] { return Pending(c.held); };
      auto apply = [&] { return s.tf->Apply(state, c.config ? &*c.config : nullptr); };
      return StopWhen(s, in_flight, apply, 60s);
    });
  }
  const std::vector<Stopped> got = SideBySide(runs);

  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    ExpectCancelled(got[i].diags);
    EXPECT_GE(got[i].after_stop, 25s);
    EXPECT_LE(got[i].after_stop, 40s);
    EXPECT_TRUE(states[i].state == c.prior.state) << "the state claims only what the server confirmed";
    const std::string text = tfharness::Text(got[i].diags);
    for (const auto& says : c.says) EXPECT_TRUE(Has(got[i].diags, says)) << says << " in " << text;
    if (c.says.empty()) {
      EXPECT_FALSE(Has(got[i].diags, "may have been")) << text;
    }
  }
}

size_t Sent(const fakepravine::Server& fake, const std::string& method, const std::string& path) {
  size_t n = 0;
  for (const auto& r : fake.Requests()) n += r.method == method && r.path == path;
  return n;
}

// Each change's request is answered 3 s after it came, and StopProvider comes 0.5 s into the call:
// the change returns as it would have without the stop, each request sent once.
TEST_F(Grace, ChangesAnsweredLateReturnAsWithoutTheStop) {
  const Instance logs = Made(FerriskAt(engine.Url()), kIndex, kIndexConfig);
  const Instance space = Made(PravineAt(pravine.Url()), kSpace, kSpaceConfig);
  json more_replicas = kIndexConfig;
  more_replicas["number_of_replicas"] = 2;
  const json made_config = {{"name", "made"}, {"deletion_protection", false}, {"number_of_replicas", 0}};
  const json role_config = {{"name", "reader"}, {"ferrisk", {{{"cluster", {"monitor"}}}}}};
  const std::string uuid = engine.ClusterInfo()["cluster_uuid"];
  auto attr = [](const Instance& i, const char* name) { return Terraform::Attr(i.state, name); };

  const struct Case {
    const char* name;
    bool on_engine;  // else on Pravine
    Instance prior;
    std::optional<json> config;  // none: destroy
    std::string method, path;    // the request answered late
    // The state against the fake's object.
    std::function<void(const Instance&)> check;
  } cases[] = {
      {"index create",
       true,
       {kIndex, {}, ""},
       made_config,
       "PUT",
       "/made",
       [&](const Instance& i) {
         auto stored = engine.Object(fakeferrisk::kIndex, "made");
         ASSERT_TRUE(stored);
         EXPECT_EQ((*stored)["settings"]["index.number_of_replicas"], "0");
         EXPECT_EQ(attr(i, "id"), uuid + "/made");
         EXPECT_EQ(attr(i, "number_of_replicas"), 0);
       }},
      {"index update", true, logs, more_replicas, "PUT", "/logs/_settings",
       [&](const Instance& i) {
         const json stored = engine.Object(fakeferrisk::kIndex, "logs").value_or(json::object());
         EXPECT_EQ(stored.value("settings", json::object()).value("index.number_of_replicas", ""), "2");
         EXPECT_EQ(attr(i, "number_of_replicas"), 2);
       }},
      {"API key create",
       true,
       {kApiKey, {}, ""},
       kKeyConfig,
       "PUT",
       "/_security/api_key",
       [&](const Instance& i) {
         const std::string id = attr(i, "key_id");
         auto stored = engine.Object(fakeferrisk::kApiKey, id);
         ASSERT_TRUE(stored) << id;
         EXPECT_EQ(attr(i, "api_key"), (*stored)["api_key"]) << "the secret only the create's answer carries";
         EXPECT_EQ(attr(i, "id"), uuid + "/" + id);
       }},
      {"role create",
       false,
       {kRole, {}, ""},
       role_config,
       "PUT",
       "/api/security/role/reader",
       [&](const Instance& i) {
         auto stored = pravine.Object(fakepravine::kRole, "", "reader");
         ASSERT_TRUE(stored);
         EXPECT_EQ(attr(i, "name"), "reader");
       }},
      {"connector create, its id made by Pravine",
       false,
       {kConnector, {}, ""},
       kConnectorConfig,
       "POST",
       "/s/default/api/actions/connector",
       [&](const Instance& i) {
         const std::vector<std::string> ids = pravine.Ids(fakepravine::kConnector, "default");
         ASSERT_EQ(ids.size(), 1u);
         EXPECT_EQ(attr(i, "connector_id"), ids[0]);
         EXPECT_EQ(attr(i, "id"), "default/" + ids[0]);
       }},
      {"space delete", false, space, std::nullopt, "DELETE", "/api/spaces/space/team-a",
       [&](const Instance& i) {
         EXPECT_TRUE(i.state.IsNull());
         EXPECT_FALSE(pravine.Object(fakepravine::kSpace, "", "team-a"));
       }},
  };

  std::vector<std::unique_ptr<Session>> sessions;
  std::vector<Instance> states;
  for (const auto& c : cases) {
    auto& s = *sessions.emplace_back(std::make_unique<Session>());
    s.Start(c.on_engine ? FerriskAt(engine.Url()) : PravineAt(pravine.Url()), {c.prior.type}, {}, kGraced);
    ASSERT_TRUE(s.tf) << c.name;
    states.push_back(c.prior);
    // Made at once, answered 3 s later.
    if (c.on_engine) {
      engine.AnswerLate(c.method, c.path, 3s);
    } else {
      pravine.AnswerLate(c.method, c.path, 3s);
    }
  }
  std::vector<std::function<Stopped()>> runs;
  for (size_t i = 0; i < std::size(cases); ++i) {
    runs.push_back([&c = cases[i], &s = *sessions[i], &state = states[i]] {
      auto apply = [&] { return s.tf->Apply(state, c.config ? &*c.config : nullptr); };
      return StopWhen(s, s.ApplyingFor(500ms), apply, 20s);
    });
  }
  const std::vector<Stopped> got = SideBySide(runs);

  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(tfharness::HasError(got[i].diags)) << tfharness::Text(got[i].diags);
    // The answer came 3 s after the request, 2.5 s after the stop: the change outlived the stop.
    EXPECT_GE(got[i].after_stop, 2400ms);
    EXPECT_EQ(c.on_engine ? engine.Count(c.method, c.path) : Sent(pravine, c.method, c.path), 1u);
    c.check(states[i]);
  }
}

// The grace is for the changes in flight at the stop: one sent after it ends at once.
TEST(StopThenChange, TheChangeEndsAtOnce) {
  Session s;
  s.Start(FerriskAt(s.silent.Url()), {kIndex}, {}, kGraced);
  ASSERT_TRUE(s.tf);
  s.StopProvider();
  Instance idx{kIndex, {}, ""};
  auto running = std::async(std::launch::async, [&] { return s.tf->Apply(idx, &kIndexConfig); });
  ASSERT_EQ(running.wait_for(2s), std::future_status::ready)
      << "a change sent after the stop waits on the silent server";
  ExpectCancelled(running.get());
  EXPECT_TRUE(idx.state.IsNull());
}

// The children of a single-threaded process.
std::vector<pid_t> ChildrenOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> out;
  for (pid_t c; in >> c;) out.push_back(c);
  return out;
}

// Whether `pid`, a child of this process, ends within `within`.
bool ReapedWithin(pid_t pid, std::chrono::milliseconds within) {
  for (const auto until = Clock::now() + within; Clock::now() < until; std::this_thread::sleep_for(20ms)) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return true;
  }
  return false;
}

// What a killed launcher leaves becomes this process's child, to be reaped here.
class EndOfTerraform : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }
  void TearDown() override { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
};

// The end of Terraform during a create in its grace: the create ends, and the provider with it.
TEST_F(EndOfTerraform, CutsTheGraceShort) {
  const struct Case {
    const char* name;
    std::vector<std::string> launcher;  // none: the provider is this process's child
  } cases[] = {
      {"SIGTERM", {}},
      {"its parent killed", {"/bin/sh", "-c", "\"$@\" & wait", "sh"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    SessionOptions o = kGraced;
    o.launcher = c.launcher;
    o.exit_is_error = true;
    s.Start(PravineAt(s.silent.Url()), {kSpace}, {}, o);
    ASSERT_TRUE(s.tf);
    const std::vector<pid_t> children = c.launcher.empty() ? std::vector<pid_t>{} : ChildrenOf(s.process->pid());
    ASSERT_EQ(children.size(), c.launcher.empty() ? 0u : 1u);
    const pid_t provider = c.launcher.empty() ? s.process->pid() : children[0];

    Instance created{kSpace, {}, ""};
    auto running = InFlight(s.SilentReached(), [&] { return s.tf->Apply(created, &kSpaceConfig); });
    ASSERT_TRUE(running.valid());
    s.StopProvider();
    EXPECT_EQ(running.wait_for(500ms), std::future_status::timeout) << "the create goes on after the stop";
    s.ended = true;
    if (c.launcher.empty()) {
      s.process->Signal(SIGTERM);
      EXPECT_TRUE(s.process->WaitExit(5s).has_value()) << "the provider still runs 5 s after SIGTERM";
    } else {
      ::kill(s.process->pid(), SIGKILL);
      if (!ReapedWithin(provider, 5s)) {
        ADD_FAILURE() << "the provider still runs 5 s after its parent was killed";
        ::kill(provider, SIGKILL);
        ReapedWithin(provider, 5s);
      }
    }
    ASSERT_EQ(running.wait_for(1s), std::future_status::ready);
    EXPECT_TRUE(tfharness::HasError(running.get()));
    EXPECT_TRUE(created.state.IsNull());
  }
}

}  // namespace
}  // namespace stop_case
