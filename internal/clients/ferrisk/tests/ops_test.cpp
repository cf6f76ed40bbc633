// The operations against the fake search engine: the bodies and paths they send, absence on 404 (and success on a
// delete), error statuses as diagnostics, lookups in keyed answers, and the body-before-client rule.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/models/index.h"
#include "internal/models/objects.h"
#include "internal/models/security.h"
#include "testing/fakeferrisk/fakeferrisk.h"

namespace {

using fakeferrisk::Json;

// Fixture that runs the operations over real HTTP requests to a fake server it owns. A test
// scripts or stores state in the fake, calls an operation with one of the two clients, then checks
// both the returned value and diagnostics and the request the fake recorded. googletest builds a
// new fixture for each test, so stored objects, added routes, queued failures and request counts
// do not carry over from one test to the next.
class Ops : public ::testing::Test {
 protected:
  void SetUp() override {
    clients::config::Client cfg;
    ferriskclient::Config fk;
    fk.Addresses = {fake.Url()};
    // One operation must mean one attempt here. With retries on, a queued 503 could be used up by
    // the first attempt and the fake's ordinary answer would then turn the expected error into a
    // success.
    fk.DisableRetry = true;
    cfg.Ferrisk = fk;
    auto h = clients::NewApiClientFromConfig(cfg, "test");
    // A fatal failure in SetUp makes googletest skip the test body, so no test goes on to
    // dereference a client that was not built.
    ASSERT_TRUE(h.ok()) << h.error().message();
    api = *h;
    // An empty configuration still yields a client object. What is missing shows only when an
    // operation is called on it, as the "ferrisk client not found" error, and the tests use this
    // client to reach that path.
    auto none = clients::NewApiClientFromConfig(clients::config::Client{}, "test");
    ASSERT_TRUE(none.ok()) << none.error().message();
    no_client = *none;
  }

  // Declared before the clients because members are destroyed in reverse order: the server
  // outlives the clients that hold its address.
  fakeferrisk::Server fake;
  clients::ApiClientPtr api;
  clients::ApiClientPtr no_client;
  common::Context ctx = common::Context::Background();
};

// Requires exactly one error whose summary matches in full, while the detail is compared only as
// far as the given prefix. An empty prefix therefore accepts any detail, and a test that cares
// must check the detail itself. The ASSERT leaves this helper only, not the calling test, so a
// caller that indexes the list afterwards cannot rely on it having one entry.
void ExpectOneError(const clients::ferrisk::Diagnostics& d, const std::string& summary,
                    const std::string& detail_prefix) {
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].Severity, framework::diag::Severity::Error);
  EXPECT_EQ(d[0].Summary, summary);
  EXPECT_EQ(d[0].Detail.substr(0, detail_prefix.size()), detail_prefix) << d[0].Detail;
}

TEST_F(Ops, ClusterInfoIsDecodedAndErrorStatusesAreReported) {
  fake.SetClusterUuid("uuid-1");
  auto [info, d] = clients::ferrisk::GetClusterInfo(ctx, *api);
  // The streamed message is evaluated only when the assertion fails, so reading d[0] here does not
  // touch an empty list on the passing path.
  ASSERT_TRUE(d.empty()) << d[0].Summary;
  ASSERT_TRUE(info);
  EXPECT_EQ(info->ClusterUUID, "uuid-1");

  // A 404 of the root endpoint is an error, not absence.
  fake.FailNext("GET", "/", 404, R"({"oops":1})");
  auto [none, d404] = clients::ferrisk::GetClusterInfo(ctx, *api);
  EXPECT_FALSE(none);
  ExpectOneError(d404, "Unable to connect to the Ferrisk cluster", R"(Failed with: {"oops":1})");

  // The empty prefix leaves the detail open; only the summary is pinned for the client without a
  // connection.
  auto [_, dnc] = clients::ferrisk::GetClusterInfo(ctx, *no_client);
  ExpectOneError(dnc, "ferrisk client not found", "");
}

TEST_F(Ops, UserRoundTripAbsenceAndErrors) {
  models::User u;
  u.Username = "alice";
  u.FullName = "Alice";
  u.Roles = std::vector<std::string>{"admin"};
  u.Password = std::string("secret123");
  u.Enabled = true;
  ASSERT_TRUE(clients::ferrisk::PutUser(ctx, *api, u).empty());
  auto put = fake.Last("PUT", "/_security/user/alice");
  ASSERT_TRUE(put);
  // The body is compared as a whole, so an extra member would fail too. The user name is absent
  // from it because it travels in the path, which is also why the user read back below has an
  // empty Username.
  EXPECT_EQ(put->JsonBody(),
            Json::parse(R"({"full_name":"Alice","roles":["admin"],"password":"secret123","enabled":true})"));

  auto [got, d] = clients::ferrisk::GetUser(ctx, *api, "alice");
  ASSERT_TRUE(d.empty());
  ASSERT_TRUE(got);
  EXPECT_EQ(got->Username, "");  // the caller knows the name
  EXPECT_EQ(got->FullName, "Alice");
  EXPECT_FALSE(got->Password);  // never read back

  // "bob" was not stored, so the server's 404 becomes an empty value without diagnostics. Callers
  // tell absence from failure by the diagnostics, not by the missing value alone.
  auto [gone, dg] = clients::ferrisk::GetUser(ctx, *api, "bob");
  EXPECT_FALSE(gone);
  EXPECT_TRUE(dg.empty());

  ASSERT_TRUE(clients::ferrisk::DeleteUser(ctx, *api, "alice").empty());
  EXPECT_TRUE(clients::ferrisk::DeleteUser(ctx, *api, "alice").empty());  // gone already: done

  // The pattern stands for any user name. The same PutUser that succeeded above now fails, and the
  // response body is carried over into the detail after "Failed with: ".
  fake.FailNext("PUT", "/_security/user/*", 503, "busy");
  ExpectOneError(clients::ferrisk::PutUser(ctx, *api, u), "Unable to create or update a user", "Failed with: busy");
  fake.FailNext("PUT", "/_security/user/*/_enable", 400, "no");
  ExpectOneError(clients::ferrisk::EnableUser(ctx, *api, "x"), "Unable to enable system user", "Failed with: no");
}

// A delete of what the server no longer holds (an earlier delete whose answer was lost) has reached
// its end: the server's 404 is success. Any other refusal fails with the operation's words.
TEST_F(Ops, DeletesOfWhatIsGoneSucceedOtherRefusalsFail) {
  namespace fk = clients::ferrisk;
  // One row per delete operation. The call is kept as a closure because the loop runs it twice:
  // once when the object is not there and once against a queued failure.
  struct Case {
    std::string path;
    std::function<fk::Diagnostics()> del;
    std::string summary;
  };
  // The paths are those the operations must send, since the loop looks up the recorded request by
  // them. The API key row has no id in its path because the id goes in the body. Summaries are
  // matched in full, and they differ in form: some end with the object's name, as in "Unable to
  // delete the index: i1", others do not. A new delete operation that treats 404 as success
  // belongs in this table.
  const std::vector<Case> cases = {
      {"/_security/user/u", [&] { return fk::DeleteUser(ctx, *api, "u"); }, "Unable to delete a user"},
      {"/_security/role/r", [&] { return fk::DeleteRole(ctx, *api, "r"); }, "Unable to delete role"},
      {"/_security/role_mapping/m", [&] { return fk::DeleteRoleMapping(ctx, *api, "m"); },
       "Unable to delete role mapping"},
      {"/_security/api_key", [&] { return fk::DeleteApiKey(ctx, *api, "k"); }, "Unable to delete an apikey"},
      {"/i1", [&] { return fk::DeleteIndex(ctx, *api, "i1"); }, "Unable to delete the index: i1"},
      {"/_data_stream/ds", [&] { return fk::DeleteDataStream(ctx, *api, "ds"); }, "Unable to delete DataStream: ds"},
      {"/_data_stream/ds/_lifecycle", [&] { return fk::DeleteDataStreamLifecycle(ctx, *api, "ds", ""); },
       "Unable to delete DataStreamLifecycle: ds"},
      {"/_ilm/policy/p", [&] { return fk::DeleteIlm(ctx, *api, "p"); }, "Unable to delete ILM policy."},
      {"/_component_template/c", [&] { return fk::DeleteComponentTemplate(ctx, *api, "c"); },
       "Unable to delete component template"},
      {"/_index_template/t", [&] { return fk::DeleteIndexTemplate(ctx, *api, "t"); },
       "Unable to delete index template"},
      {"/_ingest/pipeline/p", [&] { return fk::DeleteIngestPipeline(ctx, *api, "p"); },
       "Unable to delete ingest pipeline: p"},
      {"/_pipewick/pipeline/p", [&] { return fk::DeletePipewickPipeline(ctx, *api, "p"); },
       "Unable to delete pipewick pipeline"},
      {"/_enrich/policy/e", [&] { return fk::DeleteEnrichPolicy(ctx, *api, "e"); },
       "Unable to delete enrich policy: e"},
      {"/_transform/t", [&] { return fk::DeleteTransform(ctx, *api, "t"); }, "Unable to delete transform: t"},
      {"/_watcher/watch/w", [&] { return fk::DeleteWatch(ctx, *api, "w"); }, "Unable to delete watch"},
      {"/_snapshot/r", [&] { return fk::DeleteSnapshotRepository(ctx, *api, "r"); },
       "Unable to delete snapshot repository: r"},
      {"/_slm/policy/s", [&] { return fk::DeleteSlm(ctx, *api, "s"); }, "Unable to delete SLM policy: s"},
      {"/_scripts/s", [&] { return fk::DeleteScript(ctx, *api, "s"); }, "Unable to delete script: s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // This call has to come before the 500 is queued below, or it would receive the 500 instead of
    // the fake's own 404. Nothing in this test has stored an object yet, so each first delete
    // finds nothing.
    EXPECT_TRUE(c.del().empty());
    auto sent = fake.Last("DELETE", c.path);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->status, 404);  // nothing stored: the fake answered as the server does
    fake.FailNext("DELETE", c.path, 500, "busy");
    ExpectOneError(c.del(), c.summary, "Failed with: busy");
  }
  // The server's own refusal fails as well: a reserved user is not deleted.
  fake.PutObject(fakeferrisk::kUser, "reserved", {{"metadata", {{"_reserved", true}}}});
  // Only the fixed start of the detail is checked because the rest is the server's own text. No
  // failure was queued: the refusal comes from the stored object's _reserved mark.
  ExpectOneError(fk::DeleteUser(ctx, *api, "reserved"), "Unable to delete a user", "Failed with: ");
}

TEST_F(Ops, KeyedReadsReportMissingEntries) {
  // An answer that lists other objects than the one asked for.
  fake.AddRoute({"GET", "/_security/user/{name}", {}, [](fakeferrisk::Call&) {
                   return fakeferrisk::Reply::Of(200, Json::parse(R"({"bob":{"roles":[]}})"));
                 }});
  fake.AddRoute({"GET", "/_security/role_mapping/{name}", {}, [](fakeferrisk::Call&) {
                   return fakeferrisk::Reply::Of(200, Json::parse(R"({"other":{"enabled":true}})"));
                 }});
  // The status is 200 but the answer has only the key "bob". A success that lacks the requested
  // name is an error here, whereas a 404 for the same user would be absence without an error.
  auto [u, du] = clients::ferrisk::GetUser(ctx, *api, "alice");
  EXPECT_FALSE(u);
  ExpectOneError(du, "Unable to find a user in the cluster", "Unable to find \"alice\" user in the cluster");
  auto [m, dm] = clients::ferrisk::GetRoleMapping(ctx, *api, "ops");
  EXPECT_FALSE(m);
  ExpectOneError(dm, "unable to find role mapping 'ops' in the cluster", "");
  // The helper accepts any detail when its prefix is empty, so the exact empty detail is checked
  // separately.
  EXPECT_EQ(dm[0].Detail, "");
}

// A success that does not hold the object (JSON null, {}, members missing) is an error that names the
// operation and what is missing: never a blank object, never absence.
TEST_F(Ops, SuccessesWithoutTheObjectAreErrors) {
  using Get = std::function<std::pair<bool, clients::ferrisk::Diagnostics>()>;
  // The reads return pairs with different optional types. This reduces each to whether a value was
  // returned, plus its diagnostics, so that all of them fit the one Get signature used in the
  // table.
  auto wrap = [](auto r) { return std::make_pair(r.first.has_value(), r.second); };
  const Get info = [&] { return wrap(clients::ferrisk::GetClusterInfo(ctx, *api)); };
  const Get settings = [&] { return wrap(clients::ferrisk::GetSettings(ctx, *api)); };
  const Get script = [&] { return wrap(clients::ferrisk::GetScript(ctx, *api, "s")); };
  const Get repo = [&] { return wrap(clients::ferrisk::GetSnapshotRepository(ctx, *api, "r")); };
  const Get slm = [&] { return wrap(clients::ferrisk::GetSlm(ctx, *api, "daily")); };
  const Get user = [&] { return wrap(clients::ferrisk::GetUser(ctx, *api, "alice")); };
  const Get role = [&] { return wrap(clients::ferrisk::GetRole(ctx, *api, "r")); };
  const Get mapping = [&] { return wrap(clients::ferrisk::GetRoleMapping(ctx, *api, "m")); };
  const Get index = [&] { return wrap(clients::ferrisk::GetIndex(ctx, *api, "logs")); };
  const Get indices = [&] { return wrap(clients::ferrisk::GetIndices(ctx, *api, "logs")); };
  const Get key = [&] { return wrap(clients::ferrisk::GetApiKey(ctx, *api, "k")); };
  // The closure below captures this by reference, so it must stay alive until the loop has run.
  models::ApiKey new_key;
  new_key.Name = "k";
  const Get create_key = [&] { return wrap(clients::ferrisk::CreateApiKey(ctx, *api, new_key)); };
  const std::string kInfo = "Unable to connect to the Ferrisk cluster";
  const std::string kIndex = "Unable to get requested index: logs";
  const std::string kNull = "The answer holds no object: it is JSON null.";
  // One scripted 200 answer and the error it must give. Here the detail is the full expected text,
  // not a prefix.
  struct Case {
    std::string method, path, body;
    Get get;
    std::string summary, detail;
  };
  // The detail names the first required member that is missing, as a path from the root of the
  // answer. For example, {"alice":{}} lacks both roles and enabled and reports 'alice.roles'; once
  // roles is there, 'alice.enabled' is reported. List positions appear in brackets, as in
  // 'api_keys[0].id'. A member that is present but null counts as missing ("settings":null gives
  // 'logs.settings'), while an empty object such as "aliases":{} is accepted. An answer that is
  // null as a whole has its own wording.
  const std::vector<Case> cases = {
      {"GET", "/", "null", info, kInfo, kNull},
      {"GET", "/", "{}", info, kInfo, "The answer holds no 'name'."},
      {"GET", "/", R"({"name":"n","cluster_name":"c","cluster_uuid":"u","version":{"build_flavor":"default"}})", info,
       kInfo, "The answer holds no 'version.number'."},
      {"GET", "/", R"({"name":"n","cluster_name":"c","version":{"number":"8.0.0"}})", info, kInfo,
       "The answer holds no 'cluster_uuid'."},
      {"GET", "/_cluster/settings", "{}", settings, "Unable to read cluster settings.",
       "The answer holds no 'persistent'."},
      {"GET", "/_cluster/settings", R"({"persistent":{"a.b":"1"}})", settings, "Unable to read cluster settings.",
       "The answer holds no 'transient'."},
      {"GET", "/_scripts/s", "{}", script, "Unable to get stored script: s", "The answer holds no 'script'."},
      {"GET", "/_scripts/s", R"({"_id":"s","found":true,"script":{"lang":"lullscript"}})", script,
       "Unable to get stored script: s", "The answer holds no 'script.source'."},
      {"GET", "/_snapshot/r", "null", repo, "Unable to get the information about snapshot repository: r", kNull},
      {"GET", "/_snapshot/r", R"({"r":{"settings":{}}})", repo,
       "Unable to get the information about snapshot repository: r", "The answer holds no 'r.type'."},
      {"GET", "/_slm/policy/daily", R"({"daily":{}})", slm, "Unable to get SLM policy from FK API",
       "The answer holds no 'daily.policy'."},
      {"GET", "/_slm/policy/daily", R"({"daily":{"policy":{"name":"<s>","repository":"r"}}})", slm,
       "Unable to get SLM policy from FK API", "The answer holds no 'daily.policy.schedule'."},
      {"GET", "/_security/user/alice", "null", user, "Unable to get a user.", kNull},
      {"GET", "/_security/user/alice", R"({"alice":{}})", user, "Unable to get a user.",
       "The answer holds no 'alice.roles'."},
      {"GET", "/_security/user/alice", R"({"alice":{"roles":["a"]}})", user, "Unable to get a user.",
       "The answer holds no 'alice.enabled'."},
      {"GET", "/_security/role/r", R"({"r":{"cluster":["all"]}})", role, "Unable to get a role.",
       "The answer holds no 'r.indices'."},
      {"GET", "/_security/role_mapping/m", R"({"m":{"enabled":true,"roles":["a"]}})", mapping,
       "Unable to get a role mapping.", "The answer holds no 'm.rules'."},
      {"GET", "/logs", "null", index, kIndex, kNull},
      {"GET", "/logs", "{}", index, kIndex, "The answer holds no 'logs'."},
      {"GET", "/logs", R"({"logs":{}})", index, kIndex, "The answer holds no 'logs.aliases'."},
      {"GET", "/logs", R"({"logs":{"aliases":{},"mappings":{},"settings":null}})", index, kIndex,
       "The answer holds no 'logs.settings'."},
      {"GET", "/logs", R"({"logs":{"aliases":{},"settings":{}}})", indices, kIndex,
       "The answer holds no 'logs.mappings'."},
      {"GET", "/_security/api_key", "null", key, "Unable to get an apikey.", kNull},
      {"GET", "/_security/api_key", R"({"api_keys":[{}]})", key, "Unable to get an apikey.",
       "The answer holds no 'api_keys[0].id'."},
      {"GET", "/_security/api_key", R"({"api_keys":[{"id":"k","name":"k"}]})", key, "Unable to get an apikey.",
       "The answer holds no 'api_keys[0].invalidated'."},
      {"PUT", "/_security/api_key", "{}", create_key, "Unable to create apikey", "The answer holds no 'id'."},
      {"PUT", "/_security/api_key", R"({"id":"k","name":"k"})", create_key, "Unable to create apikey",
       "The answer holds no 'api_key'."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " " + c.body);
    // The scripted path is given without a query, although reads such as GetIndex and GetApiKey
    // send one. The answer is queued inside the loop, right before the call that uses it, so rows
    // with the same path do not receive each other's bodies.
    fake.FailNext(c.method, c.path, 200, c.body);
    auto [found, d] = c.get();
    // A key answered with its id but not its secret was made: it comes beside the error.
    EXPECT_EQ(found, c.method == "PUT" && c.body.find("\"id\"") != std::string::npos);
    ExpectOneError(d, c.summary, c.detail);
    // The helper compares only a prefix and returns to this loop even when the list is empty, so
    // the exact comparison needs its own guard.
    if (!d.empty()) {
      EXPECT_EQ(d[0].Detail, c.detail);
    }
  }

  // A pattern that matches no index is still an empty map, and other indices than the one asked
  // for (the name was an alias) still no index.
  fake.FailNext("GET", "/logs*", 200, "{}");
  // GetIndices returns a map, so "no match" is a present but empty value. The same "{}" given to
  // GetIndex for the plain name "logs" is an error in the table above.
  auto [none, dn] = clients::ferrisk::GetIndices(ctx, *api, "logs*");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  EXPECT_TRUE(dn.empty());
  fake.FailNext("GET", "/logs", 200, R"({"logs-1":{"aliases":{"logs":{}},"mappings":{},"settings":{}}})");
  // The answer is keyed by the real index "logs-1", so there is no "logs" entry to return. Because
  // the answer does list an index, this counts as absence rather than as an incomplete answer.
  auto [alias, da] = clients::ferrisk::GetIndex(ctx, *api, "logs");
  EXPECT_FALSE(alias);
  EXPECT_TRUE(da.empty());
}

TEST_F(Ops, PasswordChangeSendsOnlyWhatIsSet) {
  models::User u;
  u.Username = "kim";
  u.Roles = std::vector<std::string>{"r"};
  u.Password = std::string("first-pass");
  ASSERT_TRUE(clients::ferrisk::PutUser(ctx, *api, u).empty());
  models::UserPassword p;
  p.PasswordHash = std::string("$2a$10$abcdefghijklmnopqrstuv");
  ASSERT_TRUE(clients::ferrisk::ChangeUserPassword(ctx, *api, "kim", p).empty());
  auto req = fake.Last("PUT", "/_security/user/kim/_password");
  ASSERT_TRUE(req);
  // Whole-body equality shows that the unset plain password is left out altogether rather than
  // sent as null.
  EXPECT_EQ(req->JsonBody(), Json({{"password_hash", "$2a$10$abcdefghijklmnopqrstuv"}}));
}

TEST_F(Ops, IndexLifecycle) {
  models::Index idx;
  idx.Name = "logs";
  idx.Settings = Json{{"number_of_shards", 1}};
  idx.Mappings = Json::parse(R"({"properties":{"a":{"type":"keyword"}}})");
  // The index stored here is the one the reads, alias changes, settings and mapping updates below
  // work on, until the delete at the end. Reordering these steps changes what the server holds
  // when each runs.
  ASSERT_TRUE(clients::ferrisk::PutIndex(ctx, *api, idx, {}).empty());
  auto put = fake.Last("PUT", "/logs");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->query, "");  // empty and zero parameters are not sent

  // The two durations use different units on purpose: both must come out in milliseconds, so 60
  // seconds is sent as "60000ms" and 1 millisecond as "1ms".
  clients::ferrisk::PutIndexParams params{"1", std::chrono::seconds(60), std::chrono::milliseconds(1)};
  idx.Name = "logs2";
  ASSERT_TRUE(clients::ferrisk::PutIndex(ctx, *api, idx, params).empty());
  auto put2 = fake.Last("PUT", "/logs2");
  ASSERT_TRUE(put2);
  EXPECT_EQ(put2->Param("wait_for_active_shards"), "1");
  EXPECT_EQ(put2->Param("master_timeout"), "60000ms");
  EXPECT_EQ(put2->Param("timeout"), "1ms");

  auto [got, d] = clients::ferrisk::GetIndex(ctx, *api, "logs");
  ASSERT_FALSE(d.HasError());
  ASSERT_TRUE(got);
  EXPECT_EQ(fake.Last("GET", "/logs")->Param("flat_settings"), "true");
  // The setting was written as number_of_shards and comes back under its full dotted name, because
  // the read asks for flat settings. Code that compares written with read settings has to allow
  // for this difference.
  EXPECT_TRUE(got->Settings.contains("index.number_of_shards")) << got->Settings.dump();

  // For a single index, absence is an empty optional; for the pattern below it is an engaged
  // optional that holds an empty map. Neither adds a diagnostic.
  auto [none, dn] = clients::ferrisk::GetIndex(ctx, *api, "nope");
  EXPECT_FALSE(none);
  EXPECT_TRUE(dn.empty());
  auto [empty, de] = clients::ferrisk::GetIndices(ctx, *api, "zzz*");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());

  models::IndexAlias a;
  a.Name = "current";
  a.IsWriteIndex = true;
  ASSERT_TRUE(clients::ferrisk::UpdateIndexAlias(ctx, *api, "logs", a).empty());
  // Compared as raw text to show that only the field that was set is sent. The alias "b" sets
  // nothing beyond its name, which is in the path, so its body is a bare {}.
  EXPECT_EQ(fake.Last("PUT", "/logs/_aliases/current")->body, R"({"is_write_index":true})");
  models::IndexAlias b;
  b.Name = "b";
  ASSERT_TRUE(clients::ferrisk::UpdateIndexAlias(ctx, *api, "logs", b).empty());
  EXPECT_EQ(fake.Last("PUT", "/logs/_aliases/b")->body, "{}");
  ASSERT_TRUE(clients::ferrisk::DeleteIndexAlias(ctx, *api, "logs", {"current", "b"}).empty());
  // Both aliases go out in one request with their names joined by a comma, not in one request
  // each.
  EXPECT_EQ(fake.Count("DELETE", "/logs/_aliases/current,b"), 1u);

  // Unlike the deletes that take a 404 as success, removing aliases reports it as an error. The
  // summary lists the names in brackets separated by a space, "[a b]", while the path separates
  // them with a comma.
  fake.FailNext("DELETE", "/logs/_aliases/*", 404, "nf");
  auto da = clients::ferrisk::DeleteIndexAlias(ctx, *api, "logs", {"a", "b"});
  ASSERT_EQ(da.size(), 1u);
  EXPECT_EQ(da[0].Summary, "Unable to delete aliases '[a b]' for index 'logs'");
  EXPECT_EQ(da[0].Detail, "Failed with: nf");

  ASSERT_TRUE(clients::ferrisk::UpdateIndexSettings(ctx, *api, "logs",
                                                    Json{{"refresh_interval", nullptr}, {"number_of_replicas", 2}})
                  .empty());
  // The explicit null must reach the server rather than be dropped like an unset field. The raw
  // text also fixes the key order: sorted by name, not in the order given above.
  EXPECT_EQ(fake.Last("PUT", "/logs/_settings")->body, R"({"number_of_replicas":2,"refresh_interval":null})");

  // The irregular spacing is deliberate. Mappings are passed on as the caller's text, and parsing
  // and writing them again would change the spacing and fail the comparison below.
  const std::string mappings = "{ \"properties\" : {\"b\": {\"type\": \"long\"}} }";
  ASSERT_TRUE(clients::ferrisk::UpdateIndexMappings(ctx, *api, "logs", mappings).empty());
  EXPECT_EQ(fake.Last("PUT", "/logs/_mapping")->body, mappings);

  ASSERT_TRUE(clients::ferrisk::DeleteIndex(ctx, *api, "logs").empty());
  EXPECT_TRUE(clients::ferrisk::DeleteIndex(ctx, *api, "logs").empty());
}

// For the index operations, an error raised on the client side has the same text as summary and
// detail. It covers three sources: no client, a connection dropped before an answer, and an answer
// that is not valid JSON.
TEST_F(Ops, NewerStyleErrorsCarryTheirTextTwice) {
  auto d = clients::ferrisk::DeleteIndex(ctx, *no_client, "x");
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].Summary, "ferrisk client not found");
  EXPECT_EQ(d[0].Detail, "ferrisk client not found");

  fake.DropNext("GET", "/x");
  auto [none, dt] = clients::ferrisk::GetIndex(ctx, *api, "x");
  EXPECT_FALSE(none);
  ASSERT_EQ(dt.size(), 1u);
  // The wording of a connection error is not fixed here, only that it is not empty and appears in
  // both fields.
  EXPECT_EQ(dt[0].Summary, dt[0].Detail);
  EXPECT_FALSE(dt[0].Summary.empty());

  // The route lists flat_settings because GetIndex sends that query parameter. The reply keeps its
  // default status, so the failure comes from decoding the body and not from an HTTP error.
  fake.AddRoute({"GET", "/{index}", {"flat_settings"}, [](fakeferrisk::Call&) {
                   fakeferrisk::Reply r;
                   r.body = "{broken";
                   return r;
                 }});
  auto [bad, db] = clients::ferrisk::GetIndex(ctx, *api, "y");
  EXPECT_FALSE(bad);
  ASSERT_EQ(db.size(), 1u);
  EXPECT_EQ(db[0].Summary, db[0].Detail);
}

TEST_F(Ops, BodyComesBeforeTheClient) {
  // A number JSON cannot carry.
  models::User u;
  u.Username = "x";
  u.Metadata = Json{{"n", std::nan("")}};
  // Two things are wrong at once: the metadata cannot be encoded and there is no client. Only one
  // error comes back, so its text shows which step ran first. The encoding message itself is not
  // pinned; it just must not be the missing-client one.
  auto d = clients::ferrisk::PutUser(ctx, *no_client, u);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_NE(d[0].Summary, "ferrisk client not found");
  models::Index idx;
  idx.Name = "i";
  idx.Settings = Json{{"n", std::nan("")}};
  auto di = clients::ferrisk::PutIndex(ctx, *no_client, idx, {});
  ASSERT_EQ(di.size(), 1u);
  EXPECT_NE(di[0].Summary, "ferrisk client not found");
  // The index operation keeps the doubled summary and detail for encoding errors too.
  EXPECT_EQ(di[0].Summary, di[0].Detail);
}

TEST_F(Ops, ScriptsAndRepositories) {
  models::Script s;
  s.ID = "s1";
  s.Language = "lullscript";
  s.Source = "1";
  ASSERT_TRUE(clients::ferrisk::PutScript(ctx, *api, s).empty());
  auto p = fake.Last("PUT", "/_scripts/s1");
  ASSERT_TRUE(p);
  // The script sets no context, so the parameter is left out of the query rather than sent empty.
  EXPECT_FALSE(p->Param("context"));
  // A missing script, like the missing repository below, is absence: no value and no diagnostics.
  EXPECT_EQ(clients::ferrisk::GetScript(ctx, *api, "missing").second.size(), 0u);

  auto [repo, dr] = clients::ferrisk::GetSnapshotRepository(ctx, *api, "r");
  EXPECT_FALSE(repo);
  EXPECT_TRUE(dr.empty()) << (dr.empty() ? "" : dr[0].Summary);
}

TEST_F(Ops, ClusterSettingsAndSnapshotLifecycle) {
  // Written as nested objects, the setting is read back below under the single key
  // indices.recovery.max_bytes_per_sec, since GetSettings asks for the flat form. The persistent
  // level itself stays a separate object.
  ASSERT_TRUE(clients::ferrisk::PutSettings(
                  ctx, *api, Json::parse(R"({"persistent":{"indices":{"recovery":{"max_bytes_per_sec":"50mb"}}}})"))
                  .empty());
  auto [settings, d] = clients::ferrisk::GetSettings(ctx, *api);
  ASSERT_TRUE(d.empty()) << d[0].Summary;
  EXPECT_EQ(fake.Last("GET", "/_cluster/settings")->Param("flat_settings"), "true");
  ASSERT_TRUE(settings);
  EXPECT_EQ((*settings)["persistent"]["indices.recovery.max_bytes_per_sec"], "50mb") << settings->dump();

  fake.FailNext("GET", "/_cluster/settings", 404, "gone");
  // Like the root endpoint, the settings endpoint names no object that could be absent, so its 404
  // is an error.
  ExpectOneError(clients::ferrisk::GetSettings(ctx, *api).second, "Unable to read cluster settings.",
                 "Failed with: gone");

  fake.AddRoute({"GET", "/_slm/policy/{policy_id}", {}, [](fakeferrisk::Call&) {
                   return fakeferrisk::Reply::Of(200, Json::parse(R"({"other":{"policy":{"name":"x"}}})"));
                 }});
  // The answer lists only the policy "other". As with users, a 200 without the requested name is
  // an error and not absence.
  auto [slm, ds] = clients::ferrisk::GetSlm(ctx, *api, "daily");
  EXPECT_FALSE(slm);
  ExpectOneError(ds, "Unable to find the SLM policy in the response",
                 "Unable to find \"daily\" policy in the FK API response.");
}

// Newer-style single error: the API key operations leave the detail empty for their own errors.
void ExpectOneFwError(const framework::diag::Diagnostics& d, const std::string& summary, const std::string& detail) {
  // Unlike ExpectOneError, this compares the whole detail, so an empty argument really demands an
  // empty detail.
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].Summary, summary);
  EXPECT_EQ(d[0].Detail, detail);
}

TEST_F(Ops, ApiKeyRoundTrip) {
  models::ApiKey key;
  key.Name = "ci";
  key.Expiration = "1d";
  key.Metadata = Json{{"team", "ops"}};
  models::ApiKeyRoleDescriptor rd;
  rd.Cluster = std::vector<std::string>{"monitor"};
  key.RolesDescriptors = std::map<std::string, models::ApiKeyRoleDescriptor>{{"reader", rd}};
  auto [created, dc] = clients::ferrisk::CreateApiKey(ctx, *api, key);
  ASSERT_FALSE(dc.HasError()) << dc[0].Summary;
  ASSERT_TRUE(created);
  auto put = fake.Last("PUT", "/_security/api_key");
  ASSERT_TRUE(put);
  // Role descriptor members that were not set, such as the indices, do not appear in the body. The
  // expiration is sent as the text "1d", while the read below returns it as a number.
  EXPECT_EQ(
      put->JsonBody(),
      Json::parse(
          R"({"name":"ci","role_descriptors":{"reader":{"cluster":["monitor"]}},"expiration":"1d","metadata":{"team":"ops"}})"));
  EXPECT_FALSE(created->Id.empty());
  EXPECT_FALSE(created->Key.empty());

  // The read sends the id as the query value and decodes the numeric expiration.
  auto [got, dg] = clients::ferrisk::GetApiKey(ctx, *api, created->Id);
  ASSERT_FALSE(dg.HasError()) << dg[0].Summary;
  ASSERT_TRUE(got);
  EXPECT_EQ(fake.Last("GET", "/_security/api_key")->Param("id"), created->Id);
  EXPECT_EQ(got->Name, "ci");
  EXPECT_GT(got->Expiration, 0);
  EXPECT_TRUE(got->Key.empty());  // the secret is only in the create answer
  EXPECT_FALSE(got->Invalidated);

  // Update never sends the name or the expiration; with nothing else it sends {}.
  key.ID = created->Id;
  ASSERT_TRUE(clients::ferrisk::UpdateApiKey(ctx, *api, key).empty());
  auto upd = fake.Last("PUT", "/_security/api_key/" + created->Id);
  ASSERT_TRUE(upd);
  EXPECT_EQ(upd->JsonBody(),
            Json::parse(R"({"role_descriptors":{"reader":{"cluster":["monitor"]}},"metadata":{"team":"ops"}})"));
  // The name and expiration are set here so that the bare {} proves they are dropped, not merely
  // absent. Metadata and role descriptors are unset, which leaves them out of the body and differs
  // from the empty ones sent next.
  models::ApiKey bare;
  bare.ID = created->Id;
  bare.Name = "ignored";
  bare.Expiration = "2d";
  ASSERT_TRUE(clients::ferrisk::UpdateApiKey(ctx, *api, bare).empty());
  EXPECT_EQ(fake.Last("PUT", "/_security/api_key/" + created->Id)->body, "{}");
  // Given empty, they are sent empty: that clears them.
  bare.Metadata = Json::object();
  bare.RolesDescriptors = std::map<std::string, models::ApiKeyRoleDescriptor>{};
  ASSERT_TRUE(clients::ferrisk::UpdateApiKey(ctx, *api, bare).empty());
  EXPECT_EQ(fake.Last("PUT", "/_security/api_key/" + created->Id)->JsonBody(),
            Json::parse(R"({"role_descriptors":{},"metadata":{}})"));
  // Checks the stored object as well as the request: the earlier {"team":"ops"} is replaced by the
  // empty object.
  EXPECT_EQ(fake.Object("api_key", created->Id)->at("metadata"), Json::object());

  // Delete invalidates by the one id in the body; the key is still listed.
  ASSERT_TRUE(clients::ferrisk::DeleteApiKey(ctx, *api, created->Id).empty());
  EXPECT_EQ(fake.Last("DELETE", "/_security/api_key")->JsonBody(), Json({{"ids", {created->Id}}}));
  auto [after, da] = clients::ferrisk::GetApiKey(ctx, *api, created->Id);
  // A deleted key is still found by a read, so callers must look at Invalidated and not take a
  // returned value to mean the key can be used.
  ASSERT_TRUE(after);
  EXPECT_TRUE(after->Invalidated);
}

TEST_F(Ops, ApiKeyAbsenceAndErrors) {
  auto [none, dn] = clients::ferrisk::GetApiKey(ctx, *api, "nope");
  EXPECT_FALSE(none);
  EXPECT_TRUE(dn.empty());

  // Not exactly one key listed.
  for (const char* answer : {R"({"api_keys":[]})", R"({"api_keys":[{"id":"a"},{"id":"a"}]})"}) {
    // Both zero and two entries are errors, even when the two have the same id. The entries also
    // lack members that the read requires, yet the error is about the count, so the count is
    // judged first. A 404, as for "nope" above, remains plain absence.
    fake.FailNext("GET", "/_security/api_key", 200, answer);
    auto [k, d] = clients::ferrisk::GetApiKey(ctx, *api, "a");
    EXPECT_FALSE(k);
    ExpectOneFwError(d, "Unable to find an apikey in the cluster", "Unable to find \"a\" apikey in the cluster");
  }

  models::ApiKey key;
  key.Name = "k";
  fake.FailNext("PUT", "/_security/api_key", 404, "nf");
  // A 404 to a create is a failure; there is no absence to report for something being made.
  ExpectOneFwError(clients::ferrisk::CreateApiKey(ctx, *api, key).second, "Unable to create apikey", "Failed with: nf");
  fake.FailNext("GET", "/_security/api_key", 500, "x");
  ExpectOneFwError(clients::ferrisk::GetApiKey(ctx, *api, "a").second, "Unable to get an apikey.", "Failed with: x");
  // The update takes the id from the model and puts it in the path, which is where the failure
  // below is queued.
  key.ID = "a";
  fake.FailNext("PUT", "/_security/api_key/a", 400, "y");
  ExpectOneFwError(clients::ferrisk::UpdateApiKey(ctx, *api, key), "Unable to update apikey", "Failed with: y");
  fake.FailNext("DELETE", "/_security/api_key", 500, "z");
  ExpectOneFwError(clients::ferrisk::DeleteApiKey(ctx, *api, "a"), "Unable to delete an apikey", "Failed with: z");

  ExpectOneFwError(clients::ferrisk::DeleteApiKey(ctx, *no_client, "a"), "ferrisk client not found", "");
  fake.DropNext("DELETE", "/_security/api_key", 5);
  auto dt = clients::ferrisk::DeleteApiKey(ctx, *api, "a");
  ASSERT_EQ(dt.size(), 1u);
  EXPECT_FALSE(dt[0].Summary.empty());
  // Key operations leave the detail empty for connection and decoding errors, where the index
  // operations repeat the summary.
  EXPECT_EQ(dt[0].Detail, "");
  fake.FailNext("PUT", "/_security/api_key", 200, "{broken");
  auto [bad, db] = clients::ferrisk::CreateApiKey(ctx, *api, key);
  // An answer that cannot be parsed yields no key at all. This differs from a readable answer with
  // an id but no secret, where the key is returned together with the error.
  EXPECT_FALSE(bad);
  ASSERT_EQ(db.size(), 1u);
  EXPECT_EQ(db[0].Detail, "");
}

// Each key operation follows its context: once it is cancelled nothing reaches the server, the
// create included (its grace is for a request already sent).
TEST_F(Ops, ApiKeyOperationsUnderACancelledContextSendNothing) {
  namespace fk = clients::ferrisk;
  // WithCancel returns the derived context together with the function that cancels it. The pair is
  // kept in a local because the reference below points into it.
  const auto child = common::Context::WithCancel(ctx);
  child.second();
  const common::Context& stopped = child.first;
  models::ApiKey key;
  key.ID = "a";
  key.Name = "k";
  const std::pair<const char*, std::function<fk::Diagnostics()>> cases[] = {
      {"create", [&] { return fk::CreateApiKey(stopped, *api, key).second; }},
      {"read", [&] { return fk::GetApiKey(stopped, *api, "a").second; }},
      {"update", [&] { return fk::UpdateApiKey(stopped, *api, key); }},
      {"invalidation", [&] { return fk::DeleteApiKey(stopped, *api, "a"); }},
  };
  for (const auto& [name, call] : cases) {
    SCOPED_TRACE(name);
    auto d = call();
    ASSERT_EQ(d.size(), 1u);
    // Only the cancellation text is looked for, so an operation may add its own words around it.
    EXPECT_NE(d[0].Summary.find("context canceled"), std::string::npos) << d[0].Summary;
  }
  // Counts requests of every kind, not just those to the key endpoint. The zero holds because each
  // test has its own server and building the clients in SetUp sends nothing.
  EXPECT_EQ(fake.Count("", "*"), 0u);
}

}  // namespace
