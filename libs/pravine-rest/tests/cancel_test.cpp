// Every call group of the Pravine REST client against a server that takes the connection and never
// answers: the call's context ends it with the context's error, and nothing is sent again.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>

#include "libs/pravine-rest/client.h"
#include "testing/testutil/silent_server.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;
namespace pv = pravinerest::pvapi;

// Drops the value a call returns and keeps its success or its error, so calls with different
// result types fit the one Call signature below. Calls that already return a Status go into the
// table without it.
template <class R>
common::Status StatusOf(const R& r) {
  return r.ok() ? common::Status() : common::Status(r.error());
}

// Builds a new record for each call, because CreateOrUpdate empties the Name of the record it is
// given.
pv::PravineRole Reader() {
  pv::PravineRole role;
  role.Name = "reader";
  return role;
}

TEST(PravineRestCancel, EveryCallGroupEndsWithItsContext) {
  using Call = std::function<common::Status(const pv::API&, const common::Context&)>;
  // The table's lambdas capture this record and the three below by reference and read them on
  // another thread. They must stay declared outside the loop, so that they outlive each running
  // call.
  pv::PravineSpace space;
  space.ID = "team-a";
  space.Name = "Team A";
  const pv::PravineSpaceCopySavedObjectParameter copy{{"team-b"}, false, false, false, {{"dashboard", "d1"}}};
  const pv::PipewickPipeline pipeline{"main", "", "input {} output {}", nullptr, ""};
  const pv::ShortenURL url{"DISCOVER_APP_LOCATOR", json{{"query", "x"}}, "", false};
  const struct {
    std::string name;
    Call call;
  } cases[] = {
      {"space get", [](auto& api, auto& ctx) { return StatusOf(api.PravineSpaces->Get(ctx, "team-a")); }},
      {"space list", [](auto& api, auto& ctx) { return StatusOf(api.PravineSpaces->List(ctx)); }},
      {"space create", [&](auto& api, auto& ctx) { return StatusOf(api.PravineSpaces->Create(ctx, &space)); }},
      {"space update", [&](auto& api, auto& ctx) { return StatusOf(api.PravineSpaces->Update(ctx, &space)); }},
      {"space delete", [](auto& api, auto& ctx) { return api.PravineSpaces->Delete(ctx, "team-a"); }},
      {"space copy", [&](auto& api, auto& ctx) { return api.PravineSpaces->CopySavedObjects(ctx, &copy, "team-a"); }},
      {"role get", [](auto& api, auto& ctx) { return StatusOf(api.PravineRoles->Get(ctx, "reader")); }},
      {"role put",
       [](auto& api, auto& ctx) {
         pv::PravineRole role = Reader();
         return api.PravineRoles->Put(ctx, &role);
       }},
      // Put, then get, under one context: the get is never sent.
      {"role create or update",
       [](auto& api, auto& ctx) {
         pv::PravineRole role = Reader();
         return StatusOf(api.PravineRoles->CreateOrUpdate(ctx, &role));
       }},
      {"role delete", [](auto& api, auto& ctx) { return api.PravineRoles->Delete(ctx, "reader"); }},
      {"status", [](auto& api, auto& ctx) { return StatusOf(api.PravineStatus->Get(ctx)); }},
      {"saved object get",
       [](auto& api, auto& ctx) { return StatusOf(api.PravineSavedObject->Get(ctx, "dashboard", "d1", "ops")); }},
      {"saved object find",
       [](auto& api, auto& ctx) { return StatusOf(api.PravineSavedObject->Find(ctx, "dashboard", "", nullptr)); }},
      {"saved object create",
       [](auto& api, auto& ctx) {
         return StatusOf(api.PravineSavedObject->Create(ctx, json{{"attributes", {}}}, "dashboard", "d1", false, ""));
       }},
      {"saved object import",
       [](auto& api, auto& ctx) {
         return StatusOf(api.PravineSavedObject->Import(ctx, R"({"type":"dashboard","id":"d1"})", true, ""));
       }},
      {"saved object export",
       [](auto& api, auto& ctx) {
         return StatusOf(api.PravineSavedObject->Export(ctx, {"dashboard"}, {}, false, ""));
       }},
      {"dashboard export",
       [](auto& api, auto& ctx) { return StatusOf(api.PravineDashboard->Export(ctx, {"d1"}, "")); }},
      {"dashboard import",
       [](auto& api, auto& ctx) {
         return api.PravineDashboard->Import(ctx, json{{"objects", json::array()}}, {}, false, "");
       }},
      {"Pipewick pipeline get",
       [](auto& api, auto& ctx) { return StatusOf(api.PravinePipewickPipeline->Get(ctx, "main")); }},
      // Put, then get, as the role's.
      {"Pipewick pipeline create or update",
       [&](auto& api, auto& ctx) { return StatusOf(api.PravinePipewickPipeline->CreateOrUpdate(ctx, &pipeline)); }},
      {"Pipewick pipeline delete",
       [](auto& api, auto& ctx) { return api.PravinePipewickPipeline->Delete(ctx, "main"); }},
      {"short URL create", [&](auto& api, auto& ctx) { return StatusOf(api.PravineShortenURL->Create(ctx, &url)); }},
      {"private location get",
       [](auto& api, auto& ctx) { return StatusOf(api.PravineSynthetics->PrivateLocation->Get(ctx, "l1")); }},
  };
  // Each case gets its own server, client and context, so the request counts checked at the end
  // start from zero.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A future from std::async waits in its destructor until the thread is done. That wait is why
    // its place before the server matters.
    std::future<common::Status> running;
    // Declared after the call, so destroyed before it: closing the connections ends a call that
    // ignores its context, and the test fails rather than hangs.
    testutil::SilentServer silent;
    auto client = pravinerest::NewClient({silent.Url(), "admin", "s3cret", ""}, nullptr);
    // The delay gives the request time to reach the server, so the context ends a call in flight
    // and not one still to be sent.
    testutil::CancelledAfter stop(100ms);
    // Without launch::async the call could be deferred, and wait_for would then report deferred
    // rather than ready. The client and the context are captured by copy; c by reference, as the
    // future is finished before the loop moves on.
    running = std::async(std::launch::async, [&c, client, ctx = stop.ctx()] { return c.call(*client->API, ctx); });
    // One second is ten times the 100 ms after which the context ends, which leaves room for a
    // slow machine.
    if (running.wait_for(1s) != std::future_status::ready) {
      ADD_FAILURE() << "the call did not return within a second";
      continue;
    }
    common::Status st = running.get();
    // An ASSERT here ends the whole test, since the lines below read error(), which a success does
    // not have.
    ASSERT_FALSE(st.ok());
    EXPECT_NE(st.error().message().find("context canceled"), std::string::npos) << st.error().message();
    // The server gave no answer, so the error must not carry a status code.
    EXPECT_FALSE(pv::AsAPIError(st.error())) << st.error().message();
    EXPECT_TRUE(silent.WaitFor(1)) << "the request never reached the server";
    // A second request would mean a retry or, in the put-then-get cases, a get sent after its put
    // was cancelled.
    EXPECT_FALSE(silent.WaitFor(2, 0, 200ms)) << "the request was sent again";
  }
}

}  // namespace
