// The synthetics calls against the fake Pravine: paths and space prefixes, request bodies, Pravine's
// error bodies in APIError, decoding of the flat monitor answer, and the private-location lock.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <thread>

#include "libs/pravine-rest/client.h"
#include "testing/fakepravine/fakepravine.h"
#include "testing/testutil/silent_server.h"

namespace {

using nlohmann::json;

// A background context is never cancelled, so calls made with it end only by an answer or an
// error; the test about waiting turns brings contexts of its own.
const common::Context kCtx = common::Context::Background();

// Members are built in declaration order: the fake must exist before the client takes its URL, and
// both references point into objects reached through `client`, so they must stay below it.
// GoogleTest builds a new fixture for each test, so recorded requests, faults and stored records
// do not carry over.
struct Synthetics : ::testing::Test {
  fakepravine::Server fake;
  std::shared_ptr<pravinerest::Client> client = pravinerest::NewClient({fake.Url(), "admin", "s3cret", ""}, nullptr);
  pravinerest::pvapi::PravineSyntheticsMonitorAPI& monitors = *client->API->PravineSynthetics->Monitor;
  pravinerest::pvapi::PravineSyntheticsPrivateLocationAPI& locations = *client->API->PravineSynthetics->PrivateLocation;

  // Needs at least one recorded request, since back() on an empty list is undefined; call it only
  // after a call that reached the fake.
  fakepravine::Request Last() const { return fake.Requests().back(); }
  static pravinerest::pvapi::SyntheticsMonitorConfig Config(const std::string& name) {
    pravinerest::pvapi::SyntheticsMonitorConfig c;
    c.Name = name;
    c.Locations = {"japan"};
    return c;
  }
};

TEST_F(Synthetics, PathsAndSpacePrefix) {
  // Only "" and the exact "default" give no prefix; "Default" counts as a space of its own. Space
  // and id are escaped as single path segments, "/" to %2F and "?" to %3F, so an id such as
  // "../../api/status?y" cannot change the route or start a query.
  struct Case {
    std::string space, id, path;
  } cases[] = {
      {"", "abc", "/api/synthetics/monitors/abc"},
      {"default", "abc", "/api/synthetics/monitors/abc"},
      {"Default", "abc", "/s/Default/api/synthetics/monitors/abc"},
      {"team-a", "abc", "/s/team-a/api/synthetics/monitors/abc"},
      {"a/../x", "../../api/status?y", "/s/a%2F..%2Fx/api/synthetics/monitors/..%2F..%2Fapi%2Fstatus%3Fy"},
  };
  for (const auto& c : cases) {
    auto got = monitors.Get(kCtx, c.id, c.space);
    // No monitor was added, so each lookup fails with 404, but the fake has recorded the request
    // by then and its path can be compared.
    ASSERT_FALSE(got.ok()) << c.path;
    EXPECT_EQ(Last().method, "GET");
    EXPECT_EQ(Last().path, c.path);
    auto api = pravinerest::pvapi::AsAPIError(got.error());
    ASSERT_TRUE(api) << got.error().message();
    EXPECT_EQ(api->Code, 404) << c.path;
  }
  // Private locations never carry a space; an empty identifier is refused as absent without a request,
  // while a delete of it goes out with the trailing "/".
  fake.ClearRequests();
  auto none = locations.Get(kCtx, "");
  ASSERT_FALSE(none.ok());
  auto api = pravinerest::pvapi::AsAPIError(none.error());
  ASSERT_TRUE(api);
  EXPECT_EQ(api->Code, 404);
  EXPECT_EQ(api->Message, "Private location id or label is empty");
  // The list was cleared just before, so its being empty proves that the 404 above was made by the
  // client itself and not answered by the fake.
  EXPECT_TRUE(fake.Requests().empty());
  EXPECT_FALSE(locations.Delete(kCtx, "").ok());
  EXPECT_EQ(Last().method, "DELETE");
  EXPECT_EQ(Last().path, "/api/synthetics/private_locations/");
  EXPECT_FALSE(locations.Get(kCtx, "x/y").ok());
  EXPECT_EQ(Last().path, "/api/synthetics/private_locations/x%2Fy");
}

TEST_F(Synthetics, MonitorLifecycle) {
  pravinerest::pvapi::HTTPMonitorFields http;
  http.Url = "https://example.com/<a>&";
  http.Ipv4 = false;
  auto config = Config("web");
  config.Namespace = "team-a";
  config.Enabled = false;
  auto added = monitors.Add(kCtx, config, http, "team-a");
  ASSERT_TRUE(added.ok()) << added.error().message();
  auto req = Last();
  EXPECT_EQ(req.path, "/s/team-a/api/synthetics/monitors");
  // Config keys, then "type", then the kind's keys; false is sent, empty and unset keys are not.
  EXPECT_EQ(req.body, R"({"name":"web","locations":["japan"],"enabled":false,"namespace":"team-a","type":"http",)"
                      R"("url":"https://example.com/\u003ca\u003e\u0026","ipv4":false})");
  EXPECT_EQ(added->Namespace, "team-a");
  EXPECT_EQ(added->Type, "http");
  EXPECT_EQ(added->Enabled, false);
  // The request body above has no timeout key, so this value can only come from the answer.
  EXPECT_EQ(added->Timeout, "16");
  ASSERT_TRUE(added->SslSupportedProtocols);

  auto got = monitors.Get(kCtx, added->Id, "team-a");
  ASSERT_TRUE(got.ok()) << got.error().message();
  EXPECT_EQ(got->Url, "https://example.com/<a>&");

  config.Name = "web2";
  http.Ssl = pravinerest::pvapi::SSLConfig{};
  http.Ssl->VerificationMode = "none";
  auto updated = monitors.Update(kCtx, added->Id, config, http, "team-a");
  ASSERT_TRUE(updated.ok()) << updated.error().message();
  EXPECT_EQ(Last().method, "PUT");
  EXPECT_EQ(Last().path, "/s/team-a/api/synthetics/monitors/" + added->Id);
  // The closing brace directly after "none" matters: it shows that the unset keys of the ssl
  // object are left out instead of being sent empty.
  EXPECT_NE(Last().body.find(R"("ssl":{"verification_mode":"none"})"), std::string::npos) << Last().body;
  EXPECT_EQ(updated->Name, "web2");
  // The mode is sent inside a nested ssl object but read back from a field directly on the
  // monitor.
  EXPECT_EQ(updated->SslVerificationMode, "none");

  // The ids travel in the body, not in the path. One unknown id does not fail the call: each id
  // gets a status of its own, and "gone" comes back with Deleted false.
  auto statuses = monitors.Delete(kCtx, "team-a", {added->Id, "gone"});
  ASSERT_TRUE(statuses.ok()) << statuses.error().message();
  EXPECT_EQ(Last().method, "DELETE");
  EXPECT_EQ(Last().path, "/s/team-a/api/synthetics/monitors");
  // Both sides are parsed before comparing, so spacing does not matter. The raw strings end right
  // at the quotes around the id: for an id of 7 the text is {"ids":["7","gone"]}.
  EXPECT_EQ(json::parse(Last().body), json::parse(R"({"ids":[")" + added->Id + R"(","gone"]})"));
  ASSERT_EQ(statuses->size(), 2u);
  EXPECT_EQ((*statuses)[0].Id, added->Id);
  EXPECT_TRUE((*statuses)[0].Deleted);
  EXPECT_EQ((*statuses)[1].Id, "gone");
  EXPECT_FALSE((*statuses)[1].Deleted);
}

TEST_F(Synthetics, ErrorsAndDecodingFailures) {
  struct Case {
    std::string name;
    fakepravine::Fault fault;
    int code;             // 0: not an APIError
    std::string message;  // expected text (a part of it when code is 0)
  } cases[] = {
      // clang-format off
      {"404 with Pravine's body", {"GET", "/monitors/", 1, {}, 404, R"({"statusCode":404,"error":"Not Found","message":"Monitor id m1 not found!"})"},
       404, "Not Found: Monitor id m1 not found!"},
      {"error status without a JSON body", {"GET", "/monitors/", 1, {}, 502, "<html>bad gateway</html>"}, 502, "502"},
      {"200 that is not JSON", {"GET", "/monitors/", 1, {}, 200, "not json"}, 0, "invalid JSON"},
      {"max_redirects as a number", {"GET", "/monitors/", 1, {}, 200, R"({"type":"http","max_redirects":3})"}, 0,
       "\"max_redirects\" is not a string"},
      // clang-format on
  };
  for (const auto& c : cases) {
    // The fault has to be in place before the call, which then gets the prepared answer instead of
    // the fake's own.
    fake.AddFault(c.fault);
    auto got = monitors.Get(kCtx, "m1", "");
    ASSERT_FALSE(got.ok()) << c.name;
    auto api = pravinerest::pvapi::AsAPIError(got.error());
    // Code 0 marks the cases answered with status 200 whose body cannot be decoded. Their error
    // must not convert to an APIError, or a caller would take it for a refusal by the server.
    if (c.code == 0) {
      EXPECT_FALSE(api) << c.name;
      EXPECT_NE(got.error().message().find(c.message), std::string::npos) << c.name << ": " << got.error().message();
    } else {
      ASSERT_TRUE(api) << c.name;
      EXPECT_EQ(api->Code, c.code) << c.name;
      // For the 404 the whole text is fixed: the body's "error" and "message" joined by ": ". For
      // the 502 the body is not JSON, so only the start is checked; rfind with position 0 matches
      // nowhere but at the beginning.
      if (c.code == 404)
        EXPECT_EQ(api->Message, c.message);
      else
        EXPECT_EQ(api->Message.rfind(c.message, 0), 0u) << c.name << ": " << api->Message;
    }
  }
  // A delete answer that is not a list is a decoding error, not an APIError.
  fake.AddFault({"DELETE", "/monitors", 1, {}, 200, R"({"deleted":true})"});
  auto del = monitors.Delete(kCtx, "", {"m1"});
  ASSERT_FALSE(del.ok());
  EXPECT_FALSE(pravinerest::pvapi::AsAPIError(del.error()));
}

TEST(SyntheticsMonitorDecoding, FlatAnswer) {
  auto m = pravinerest::pvapi::SyntheticsMonitor::FromJson(json::parse(R"({
    "NAME": "n", "type": "icmp", "timeout": 16, "wait": "5", "enabled": null, "Enabled": true,
    "schedule": {"number": "10", "unit": "m"}, "unknown": {"x": 1},
    "locations": [{"id": "japan", "label": "Japan", "isServiceManaged": true},
                  {"id": "p1", "label": "dc-1", "geo": {"lat": 1.5, "lon": -2}, "isServiceManaged": false}],
    "ssl.supported_protocols": [], "params": {"b": 1}
  })"));
  ASSERT_TRUE(m.ok()) << m.error().message();
  EXPECT_EQ(m->Name, "n");
  // The answer has the number 16 here and the string "5" for wait; both end up as text.
  EXPECT_EQ(m->Timeout, "16");
  EXPECT_EQ(m->Wait, "5");
  // "enabled" and "Enabled" are two separate keys to the JSON parser but one field to the decoder,
  // and the null must not wipe out the true.
  EXPECT_EQ(m->Enabled, true);
  EXPECT_EQ(m->Schedule->Number, "10");
  ASSERT_EQ(m->Locations.size(), 2u);
  EXPECT_EQ(m->Locations[1].Geo, (pravinerest::pvapi::SyntheticGeoConfig{1.5, -2}));
  // The list is optional: an empty one in the answer is kept as present and empty, while a missing
  // key, as for SyntheticsArgs below, leaves the field unset.
  EXPECT_TRUE(m->SslSupportedProtocols && m->SslSupportedProtocols->empty());
  EXPECT_FALSE(m->SyntheticsArgs);
  EXPECT_EQ(*m->Params, json::parse(R"({"b":1})"));
  // Each text breaks one rule: a timeout that is no number, a string in place of a list, a
  // schedule number not given as a string (a timeout may be one, this may not), and a top level
  // that is not an object.
  for (const char* bad : {R"({"timeout":"soon"})", R"({"tags":"a"})", R"({"schedule":{"number":10}})", R"([])"}) {
    EXPECT_FALSE(pravinerest::pvapi::SyntheticsMonitor::FromJson(json::parse(bad)).ok()) << bad;
  }
}

// Counts the exchanges in flight at once.
class Counting : public quenmartransport::RoundTripper {
 public:
  common::Result<quenmartransport::Response> RoundTrip(quenmartransport::Request& req) override {
    int now = ++inFlight;
    int seen = max.load();
    // Raises `max` to `now` without a lock. A failed exchange loads the current maximum into
    // `seen` and the condition is tested again: with now 2 and seen 1 it stores 2, but if another
    // thread stored 3 first, seen becomes 3 and the loop ends.
    while (now > seen && !max.compare_exchange_weak(seen, now)) {
    }
    auto resp = inner->RoundTrip(req);
    --inFlight;
    return resp;
  }
  std::string TypeName() const override { return "Counting"; }
  // Requests are passed on to the default transport, so they really reach the fake while being
  // counted.
  std::shared_ptr<quenmartransport::RoundTripper> inner = quenmartransport::DefaultTransport();
  std::atomic<int> inFlight{0}, max{0};
};

TEST_F(Synthetics, PrivateLocationCreatesAndDeletesOneAtATime) {
  // Two clients, as two provider instances would have: the lock is the process's, not a client's.
  auto counting = std::make_shared<Counting>();
  auto a = pravinerest::NewClient({fake.Url(), "admin", "s3cret", ""}, counting);
  auto b = pravinerest::NewClient({fake.Url(), "admin", "s3cret", ""}, counting);
  // The 100 ms stretch every exchange, so calls that were not serialized would overlap and push
  // the maximum above 1. Without the delay, quick calls could miss each other and the test would
  // pass with no lock at all.
  fake.AddFault({"POST", "/private_locations", 4, std::chrono::milliseconds(100), 0, ""});
  fake.AddFault({"DELETE", "/private_locations", 4, std::chrono::milliseconds(100), 0, ""});
  // Sized up front so that each thread writes only its own element and the vector never
  // reallocates; no mutex is needed.
  std::vector<std::string> ids(4);
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    // `i` is captured by value because the loop changes it while the threads run.
    threads.emplace_back([&, i] {
      // Odd numbers use `a` and even ones `b`, so calls of both clients compete for the same turn.
      auto& group = *(i % 2 ? a : b)->API->PravineSynthetics->PrivateLocation;
      pravinerest::pvapi::PrivateLocationConfig cfg{
          "loc-" + std::to_string(i), "policy-" + std::to_string(i), {}, std::nullopt};
      auto created = group.Create(kCtx, cfg);
      if (created.ok()) ids[i] = created->Id;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(counting->max.load(), 1);
  threads.clear();
  // Reset, or the 1 left by the creates would satisfy the check below even if no delete had passed
  // through the transport.
  counting->max = 0;
  for (int i = 0; i < 4; ++i) {
    ASSERT_FALSE(ids[i].empty()) << i;
    threads.emplace_back(
        [&, i] { EXPECT_TRUE(((i % 2 ? a : b)->API->PravineSynthetics->PrivateLocation->Delete(kCtx, ids[i])).ok()); });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(counting->max.load(), 1);
  EXPECT_TRUE(fake.Ids(fakepravine::kPrivateLocation, "").empty());
}

// A call waiting for its turn ends with its own context while the call ahead of it still waits on a
// server that never answers.
TEST_F(Synthetics, PrivateLocationTurnsEndWithTheWaitersContext) {
  testutil::SilentServer silent;
  auto hung = pravinerest::NewClient({silent.Url(), "admin", "s3cret", ""}, nullptr);
  auto& group = *hung->API->PravineSynthetics->PrivateLocation;
  const pravinerest::pvapi::PrivateLocationConfig cfg{"dc-1", "policy-1", {}, std::nullopt};
  // Declared before the context that ends the call ahead: on every way out, that call is cancelled
  // first, and a waiter that did not watch its context then gets its turn and ends.
  std::vector<std::future<common::Status>> calls;
  // Locals are destroyed in reverse order, so this goes before `calls`, whose futures come from
  // std::async and block in their destructors until the calls return. The 60 seconds lie far
  // beyond the 2 second waits below, so the call ahead keeps its turn while the waiters are
  // checked.
  testutil::CancelledAfter first(std::chrono::seconds(60));
  calls.push_back(std::async(std::launch::async, [&]() -> common::Status {
    auto r = group.Create(first.ctx(), cfg);
    return r.ok() ? common::Status::Ok() : common::Status(r.error());
  }));
  // Without this wait a waiter could start first and take the turn itself.
  ASSERT_TRUE(silent.WaitFor(1));  // connected: it holds the turn
  // Create returns a Result and Delete a Status; wrapping both to return a Status lets one loop
  // check them.
  const std::pair<const char*, std::function<common::Status(const common::Context&)>> waiters[] = {
      {"create",
       [&](const common::Context& ctx) -> common::Status {
         auto r = group.Create(ctx, cfg);
         return r.ok() ? common::Status::Ok() : common::Status(r.error());
       }},
      {"delete", [&](const common::Context& ctx) { return group.Delete(ctx, "loc-1"); }},
  };
  for (const auto& [name, call] : waiters) {
    SCOPED_TRACE(name);
    // Shared with the lambda, so the context stays alive for a call still running when a failed
    // assertion leaves the loop body.
    auto stop = std::make_shared<testutil::CancelledAfter>();
    // The init capture `call = call` copies the function for the new thread; before C++20 a
    // structured binding cannot be captured directly.
    calls.push_back(std::async(std::launch::async, [stop, call = call] { return call(stop->ctx()); }));
    ASSERT_EQ(calls.back().wait_for(std::chrono::seconds(2)), std::future_status::ready)
        << "it waited for the call ahead";
    common::Status st = calls.back().get();
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().message(), "context canceled");
  }
  // Still the one connection of the call ahead, so both waiters gave up before sending anything.
  EXPECT_EQ(silent.Accepted(), 1) << "a waiter sent its request";
}

TEST_F(Synthetics, PrivateLocationRecords) {
  pravinerest::pvapi::PrivateLocationConfig cfg{"dc-1", "policy-1", {}, std::nullopt};
  auto created = locations.Create(kCtx, cfg);
  ASSERT_TRUE(created.ok()) << created.error().message();
  EXPECT_EQ(Last().body, R"({"label":"dc-1","agentPolicyId":"policy-1"})");
  EXPECT_TRUE(created->Tags.empty());
  EXPECT_FALSE(created->Geo);
  // A latitude of 0 is a real value: once Geo is set both coordinates are sent, whereas the unset
  // Geo and empty tags of the first record left no keys in the body.
  cfg = {"dc-2", "policy-2", {"a", "b"}, pravinerest::pvapi::SyntheticGeoConfig{0, 12.25}};
  created = locations.Create(kCtx, cfg);
  ASSERT_TRUE(created.ok()) << created.error().message();
  EXPECT_EQ(Last().body, R"({"label":"dc-2","agentPolicyId":"policy-2","tags":["a","b"],"geo":{"lat":0,"lon":12.25}})");
  // The lookup is by label here, so it must find the record that the create returned under its id.
  auto byLabel = locations.Get(kCtx, "dc-2");
  ASSERT_TRUE(byLabel.ok()) << byLabel.error().message();
  EXPECT_EQ(byLabel->Id, created->Id);
  EXPECT_EQ(byLabel->Tags, (std::vector<std::string>{"a", "b"}));
  // A second location with the same label is refused with Pravine's message.
  auto again = locations.Create(kCtx, {"dc-2", "policy-3", {}, std::nullopt});
  ASSERT_FALSE(again.ok());
  auto api = pravinerest::pvapi::AsAPIError(again.error());
  ASSERT_TRUE(api);
  EXPECT_EQ(api->Code, 400);
  EXPECT_NE(api->Message.find("already exists"), std::string::npos) << api->Message;
}

}  // namespace
