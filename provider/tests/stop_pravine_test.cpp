// Ctrl-C while a read of the Pravine REST client waits on a server that never answers: StopProvider
// ends it at once, and the state stays as it was.
#include "provider/tests/stop_fixture.h"
#include "testing/fakepravine/fakepravine.h"

namespace stop_case {
namespace {

constexpr const char* kRole = "orvalis_pravine_security_role";

TEST(PravineStop, ReadsEndWithTheStop) {
  fakepravine::Server fake;
  const Instance role =
      Made(PravineAt(fake.Url()), kRole, {{"name", "reader"}, {"ferrisk", {{{"cluster", {"monitor"}}}}}});
  const struct Case {
    const char* name;
    std::vector<std::string> resources, data_sources;
    std::function<Diags(tfharness::Terraform&)> call;
  } cases[] = {
      {"role refresh",
       {kRole},
       {},
       [&](tfharness::Terraform& tf) {
         Instance r = role;
         Diags d = tf.Refresh(r);
         EXPECT_TRUE(r.state == role.state) << "a read cut short changes nothing";
         return d;
       }},
      {"spaces data source",
       {},
       {"orvalis_pravine_spaces"},
       [](tfharness::Terraform& tf) { return tf.ReadData("orvalis_pravine_spaces", json::object()).second; }},
      {"role data source",
       {},
       {kRole},
       [](tfharness::Terraform& tf) {
         return tf.ReadData(kRole, {{"name", "reader"}}).second;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.Start(PravineAt(s.silent.Url()), c.resources, c.data_sources);
    ASSERT_TRUE(s.tf);
    const Stopped got = StopWhen(s, s.SilentReached(), [&] { return c.call(*s.tf); });
    ExpectCancelled(got.diags);
  }
}

}  // namespace
}  // namespace stop_case
