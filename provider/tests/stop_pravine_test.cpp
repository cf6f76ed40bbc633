// Ctrl-C while a call of the Pravine REST client waits on a server that never answers: StopProvider
// ends it, and the state keeps only what the server confirmed.
#include "provider/tests/stop_fixture.h"
#include "testing/fakepravine/fakepravine.h"

namespace stop_case {
namespace {

constexpr const char* kSpace = "orvalis_pravine_space";
constexpr const char* kRole = "orvalis_pravine_security_role";

const json kSpaceConfig = {{"space_id", "team-a"}, {"name", "Team A"}};
const json kRoleConfig = {{"name", "reader"}, {"ferrisk", {{{"cluster", {"monitor"}}}}}};

class StopPravine : public StopCase {
 protected:
  // The object made against the fake Pravine by a binary of its own: the state that a refresh or a
  // destroy against the silent server starts from.
  Instance Made(const std::string& type, const json& cfg) {
    Start(PravineAt(fake.Url()), {type});
    Instance inst{type, {}, ""};
    Diags d = tf->Apply(inst, &cfg);
    EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_FALSE(inst.state.IsNull());
    return inst;
  }

  fakepravine::Server fake;
};

// Creates cut short leave no state. The alerting rule (a provider block without `ferrisk`) asks
// Pravine's status call for the server version before anything else.
TEST_F(StopPravine, CreatesEndWithTheStop) {
  struct Case {
    std::string type;
    json config;
  } cases[] = {
      {kSpace, kSpaceConfig},
      {"orvalis_pravine_import_saved_objects",
       {{"file_contents", R"({"type":"index-pattern","id":"logs","attributes":{"title":"logs-*"},"references":[]})"}}},
      {"orvalis_pravine_alerting_rule",
       {{"name", "cpu"},
        {"consumer", "alerts"},
        {"rule_type_id", ".index-threshold"},
        {"interval", "1m"},
        {"notify_when", "onActiveAlert"},
        {"params", R"({"threshold":[10],"aggType":"avg"})"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Start(PravineAt(silent.Url()), {c.type});
    Instance inst{c.type, {}, ""};
    Diags d = StopWhileHanging([&] { return tf->Apply(inst, &c.config); });
    ExpectCancelled(d);
    EXPECT_TRUE(inst.state.IsNull()) << "nothing was confirmed by the server";
  }
}

TEST_F(StopPravine, RoleRefreshEndsWithTheStop) {
  Instance role = Made(kRole, kRoleConfig);
  const auto before = role.state;
  Start(PravineAt(silent.Url()), {kRole});
  Diags d = StopWhileHanging([&] { return tf->Refresh(role); });
  ExpectCancelled(d);
  EXPECT_TRUE(role.state == before) << "a read cut short changes nothing";
}

TEST_F(StopPravine, SpaceDeleteEndsWithTheStopAndKeepsTheSpace) {
  Instance space = Made(kSpace, kSpaceConfig);
  const auto before = space.state;
  Start(PravineAt(silent.Url()), {kSpace});
  Diags d = StopWhileHanging([&] { return tf->Apply(space, nullptr); });
  ExpectCancelled(d);
  EXPECT_TRUE(space.state == before) << "the space was not deleted";
  EXPECT_TRUE(fake.Object(fakepravine::kSpace, "", "team-a"));
}

TEST_F(StopPravine, DataSourceReadsEndWithTheStop) {
  struct Case {
    std::string type;
    json config;
  } cases[] = {
      {"orvalis_pravine_spaces", json::object()},
      {kRole, {{"name", "reader"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Start(PravineAt(silent.Url()), {}, {c.type});
    Diags d = StopWhileHanging([&] { return tf->ReadData(c.type, c.config).second; });
    ExpectCancelled(d);
  }
}

}  // namespace
}  // namespace stop_case
