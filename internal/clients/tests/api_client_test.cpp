// The API client holder against local search-engine stand-ins: the cluster identity is fetched
// once, failures are not cached, per-resource holders report the cluster their connection reaches.
#include "internal/clients/api_client.h"
#include "internal/clients/lookup.h"
#include "internal/clients/tavrin/client.h"
#include "internal/clients/tavrin/tavrin.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <strings.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include "generated/alerting/client.h"
#include "generated/connectors/connectors.gen.h"
#include "generated/slo/client.h"
#include "internal/clients/pravine_http.h"
#include "internal/clients/pravine_oapi/pravine_oapi.h"
#include "internal/connection/connection.h"
#include "libs/common/strings.h"
#include "libs/common/testsupport/certs.h"
#include "libs/ferrisk-client/client.h"
#include "libs/openapi/testsupport/recorder.h"
#include "libs/pravine-rest/client.h"
#include "libs/sdk/schema/core.h"
#include "testing/fakeferrisk/fakeferrisk.h"
#include "testing/fakepravine/fakepravine.h"
#include "testing/testutil/silent_server.h"

namespace {

using namespace std::chrono_literals;
namespace tft = tfplugin::tftypes;
namespace types = framework::types;

// Checks what an API client holder does with its connections: when it fetches the cluster's
// identity and how callers share that fetch, what it reports for missing clients and unusable
// settings, and what the clients it builds put on the wire. Holders are made from the provider's
// configuration, from a resource's own connection in either style, or from a plain config, and
// then pointed at servers local to the test. FakeCluster counts and delays the identity requests,
// so a test can tell how many fetches were made while calls overlapped. Further tests cover CA
// files, the lookups that turn a missing client into diagnostics, and version parsing.
class FakeCluster {
 public:
  // Returns only once the server is running. The port is bound first so that Base() can name it,
  // then a thread of its own listens, and the loop waits for it; a test's first request therefore
  // cannot come too early.
  explicit FakeCluster(std::string uuid) : uuid_(std::move(uuid)) {
    srv_.Get("/", [this](const httplib::Request&, httplib::Response& res) {
      // Each request takes its own number from the atomic counter, even when several arrive
      // together. With failures set to 1, request 1 gets the 401 and request 2 the cluster
      // information.
      int n = ++hits;
      // Comes after the count, so a test can see in hits that a request has arrived while its
      // answer is still held back here.
      std::this_thread::sleep_for(delay);
      // Set ahead of the failure branch, so the 401 carries the header as well.
      res.set_header("X-Quenmar-Product", "Ferrisk");
      if (n <= failures) {
        res.status = 401;
        res.set_content(R"({"error":"no"})", "application/json");
        return;
      }
      // The uuid goes into the JSON unescaped, so a test must not pass one that holds a quote or a
      // backslash.
      res.set_content(R"({"name":"n1","cluster_name":"c","cluster_uuid":")" + uuid_ +
                          R"(","version":{"number":"8.17.1","build_flavor":"default"},"tagline":"t"})",
                      "application/json");
    });
    port_ = srv_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { srv_.listen_after_bind(); });
    while (!srv_.is_running()) std::this_thread::sleep_for(1ms);
  }
  // stop() makes the listening call return and join() waits for that. Both are needed, because
  // destroying a thread that can still be joined ends the process.
  ~FakeCluster() {
    srv_.stop();
    thread_.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // Requests for "/" so far, refused ones included. Atomic because the server's threads write it
  // while the test reads it.
  std::atomic<int> hits{0};
  int failures = 0;  // the first answers are 401
  // How long each answer is held back. Like failures, it is read on the server's threads without a
  // lock, so a test sets it before the first request.
  std::chrono::milliseconds delay{0};

 private:
  std::string uuid_;
  httplib::Server srv_;
  int port_ = 0;
  std::thread thread_;
};

clients::config::FerriskConnection Connection(const std::string& url) {
  clients::config::FerriskConnection c;
  c.Endpoints = types::ListValueMust(types::StringType, {types::StringValue(url).ToAttrValue()});
  return c;
}

// Makes a holder the way the provider does, from one search-engine block and no other blocks. A
// failure is recorded by the EXPECT but does not stop the caller, which may then be given an empty
// pointer.
clients::ApiClientPtr ProviderHolder(const std::string& url) {
  auto [holder, diags] =
      clients::NewApiClientFromFramework(common::Context::Background(), {Connection(url)}, {}, {}, "0.11.14");
  EXPECT_FALSE(diags.HasError());
  return holder;
}

// A resource's `ferrisk_connection` list value with one element pointing at `url`.
types::List ResourceConnection(const std::string& url) {
  // Takes the type from the real schema, so a new attribute in the connection block needs no
  // change here.
  framework::schema::Block block = connection::GetFkFWConnectionBlock("ferrisk_connection", false);
  tft::Type list = block.Type().TerraformType();
  const tft::Type& elem = list.ElementType();
  std::map<std::string, tft::Value> attrs;
  // An object value needs an entry for every attribute of its type, so all of them start as nulls
  // of the right type.
  for (const auto& [name, t] : elem.AttributeTypes()) attrs.emplace(name, tft::Value::Null(t));
  // Replaces the null entered by the loop above; the other attributes stay null, as if not
  // configured.
  attrs["endpoints"] = tft::Value::List(tft::Type::String(), {tft::Value::String(url)});
  return types::List(framework::attr::Value{block.Type(), tft::Value::List(elem, {tft::Value::Object(elem, attrs)})});
}

// An older-style resource's data whose `ferrisk_connection` block points at `url`.
sdk::schema::ResourceData SdkResourceConnection(const std::string& url) {
  namespace sch = sdk::schema;
  // Handed over as a shared pointer, so the schema lives on with the returned data after this
  // function ends.
  auto m = std::make_shared<sch::SchemaMap>(
      sch::SchemaMap{{"ferrisk_connection", connection::GetFkConnectionSchema("ferrisk_connection", false)}});
  tft::Type type = sch::CoreObjectType(*m);
  const tft::Type& elem = type.AttributeTypes().at("ferrisk_connection").ElementType();
  std::map<std::string, tft::Value> attrs;
  // Same filling with typed nulls as for the newer style, but from the older schema's element
  // type.
  for (const auto& [name, t] : elem.AttributeTypes()) attrs.emplace(name, tft::Value::Null(t));
  attrs["endpoints"] = tft::Value::List(tft::Type::String(), {tft::Value::String(url)});
  tft::Value config =
      tft::Value::Object(type, {{"ferrisk_connection", tft::Value::List(elem, {tft::Value::Object(elem, attrs)})}});
  // The first value is a typed null and the same configuration serves for the other two, so the
  // block is found whichever of those two is read.
  return sch::ResourceData(m, tft::Value::Null(type), config, config);
}

// Removes the variables before each test, so that endpoints, credentials or a log level set in the
// developer's shell cannot change what the holders are built from.
class HolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"FERRISK_ENDPOINTS", "FERRISK_USERNAME", "FERRISK_PASSWORD", "FERRISK_API_KEY", "TF_LOG"}) {
      unsetenv(v);
    }
  }
};

// Ten threads ask for an id while the first answer is held back for 100 ms, so their calls overlap
// and have to settle on one request. The version and the flavor asked for afterwards come from the
// same stored answer, and the count stays at 1.
TEST_F(HolderTest, ConcurrentCallersShareOneFetch) {
  FakeCluster cluster("uuid-1");
  cluster.delay = 100ms;
  auto holder = ProviderHolder(cluster.Base());
  ASSERT_TRUE(holder);
  std::vector<std::thread> threads;
  // Sized in advance, with each thread writing only its own element, so no lock is needed.
  std::vector<std::string> got(10);
  for (int i = 0; i < 10; ++i) {
    // i is captured by value, because the loop goes on changing it while the threads start.
    threads.emplace_back([&, i] {
      auto [id, diags] = holder->ID(common::Context::Background(), "idx-" + std::to_string(i));
      // A failed call leaves its element empty, and the comparison after the joins then reports
      // it.
      if (id) got[i] = id->String();
    });
  }
  // All threads must be done before got is read; the joins also make their writes visible here.
  for (auto& t : threads) t.join();
  EXPECT_EQ(cluster.hits.load(), 1);
  // An id is the cluster's uuid, a slash and the resource's name, so "idx-3" becomes
  // "uuid-1/idx-3".
  for (int i = 0; i < 10; ++i) EXPECT_EQ(got[i], "uuid-1/idx-" + std::to_string(i));

  auto [version, vdiags] = holder->ServerVersion(common::Context::Background());
  ASSERT_TRUE(version.has_value());
  EXPECT_EQ(version->String(), "8.17.1");
  EXPECT_EQ(holder->ServerFlavor(common::Context::Background()).first, "default");
  EXPECT_EQ(cluster.hits.load(), 1);
}

// The first request is refused and the second answered. The refusal goes to its caller and is not
// stored, so the next call asks again and the server counts 2. Were it stored, one short failure
// would spoil the holder for the rest of its life.
TEST_F(HolderTest, FailuresAreNotCached) {
  FakeCluster cluster("uuid-2");
  cluster.failures = 1;
  auto holder = ProviderHolder(cluster.Base());
  auto [first, d1] = holder->ClusterID(common::Context::Background());
  EXPECT_FALSE(first.has_value());
  ASSERT_EQ(d1.size(), 1u);
  EXPECT_EQ(d1[0].Summary, "Unable to connect to the Ferrisk cluster");
  // The 401's body follows a fixed prefix in the detail, while the summary names the general
  // problem.
  EXPECT_EQ(d1[0].Detail, R"(Failed with: {"error":"no"})");
  auto [second, d2] = holder->ClusterID(common::Context::Background());
  EXPECT_EQ(second, std::optional<std::string>("uuid-2"));
  EXPECT_TRUE(d2.empty());
  EXPECT_EQ(cluster.hits.load(), 2);
}

// A caller waiting for another caller's fetch of the identity watches its own context; a fetch its
// caller's context ends stores nothing, and the caller after it fetches.
TEST_F(HolderTest, AWaiterForTheIdentityWatchesItsOwnContext) {
  FakeCluster cluster("uuid-3");
  // The window in which everything about overlap has to happen: the waiter below must give up
  // while this second is still running.
  cluster.delay = 1s;
  auto holder = ProviderHolder(cluster.Base());
  // Polls until the server has received n requests, for 5000 rounds of at least 1 ms each, and
  // returns false when they do not come, so a broken fetch cannot hang the test. It depends on the
  // handler counting a request before it sleeps.
  auto until_hits = [&](int n) {
    for (int i = 0; i < 5000 && cluster.hits.load() < n; ++i) std::this_thread::sleep_for(1ms);
    return cluster.hits.load() >= n;
  };
  {
    // The fetch runs on a second thread with a context that does not end. If an ASSERT below
    // returns early, the destructor of a future from std::async still waits for that thread, so
    // the locals it uses stay alive.
    auto fetcher = std::async(std::launch::async, [&] { return holder->ClusterID(common::Context::Background()); });
    // The fetch must be under way before the next call; otherwise that call would become the
    // fetcher and not the waiter.
    ASSERT_TRUE(until_hits(1));
    testutil::CancelledAfter stop;
    auto [id, diags] = holder->ClusterID(stop.ctx());
    EXPECT_FALSE(id);
    ASSERT_TRUE(diags.HasError());
    EXPECT_EQ(diags[0].Summary, "context canceled");
    // A wait of zero only asks for the state. A timeout means that the fetch is still running, so
    // the waiter came back because of its own context.
    EXPECT_EQ(fetcher.wait_for(0s), std::future_status::timeout) << "the waiter waited for the fetch";
    // The fetch it left goes on, and its value lands for every later caller.
    EXPECT_EQ(fetcher.get().first, std::optional<std::string>("uuid-3"));
    EXPECT_EQ(holder->ClusterID(common::Context::Background()).first, std::optional<std::string>("uuid-3"));
    // Three calls, one of them cancelled, and still a single request.
    EXPECT_EQ(cluster.hits.load(), 1);
  }
  {
    // Needs a new holder, as the first has its identity stored by now. The server's count goes on
    // from 1, so the fetch that gets cancelled is request 2 and the one after it request 3.
    auto other = ProviderHolder(cluster.Base());
    testutil::CancelledAfter stop;
    // This time the cancelled context belongs to the fetcher itself.
    auto fetcher = std::async(std::launch::async, [&] { return other->ClusterID(stop.ctx()); });
    ASSERT_TRUE(until_hits(2));
    // Made while request 2 is held back. It must neither take over the other caller's cancellation
    // nor return empty, but fetch for itself.
    auto [id, diags] = other->ClusterID(common::Context::Background());
    auto [cancelled, cd] = fetcher.get();
    EXPECT_FALSE(cancelled);
    ASSERT_TRUE(cd.HasError());
    // Searched for and not compared whole, because here the cancellation comes out of the request
    // and other text may surround it.
    EXPECT_NE(cd[0].Summary.find("context canceled"), std::string::npos) << cd[0].Summary;
    EXPECT_EQ(id, std::optional<std::string>("uuid-3")) << (diags.HasError() ? diags[0].Summary : "");
    EXPECT_EQ(cluster.hits.load(), 3);
  }
}

// The search-engine clients of the holders, the provider's and a resource's own, take no call
// without its caller's context: nothing could stop such a call.
TEST_F(HolderTest, SearchEngineClientsRefuseACallWithoutItsContext) {
  FakeCluster cluster("uuid-4");
  auto provider = ProviderHolder(cluster.Base());
  auto [own, d] = clients::MaybeNewApiClientFromFrameworkResource(common::Context::Background(),
                                                                  ResourceConnection(cluster.Base()), provider);
  ASSERT_TRUE(own && !d.HasError());
  // Two different holders are needed; with the same one the loop would check the provider's twice.
  ASSERT_NE(own, provider);
  for (const auto& holder : {provider, own}) {
    auto fk = holder->GetFKClient();
    ASSERT_TRUE(fk.ok());
    // Called without WithContext on purpose.
    auto res = (*fk)->API.Info();
    ASSERT_FALSE(res.ok());
    EXPECT_EQ(res.error().message(),
              "info: called without its caller's context (WithContext): nothing could cancel it");
  }
  // The refusal comes before anything is sent, so neither holder has reached the server, not even
  // for the identity.
  EXPECT_EQ(cluster.hits.load(), 0);
}

// A uuid that is only a placeholder gives an error and no id. The test is made on the stored
// information at every call, not just at the fetch, so the second call fails in the same way
// without a second request.
TEST_F(HolderTest, PlaceholderUuidsAreRefusedEveryTime) {
  for (const char* uuid : {"_na_", ""}) {
    SCOPED_TRACE(uuid);
    FakeCluster cluster(uuid);
    auto holder = ProviderHolder(cluster.Base());
    for (int i = 0; i < 2; ++i) {
      auto [id, diags] = holder->ClusterID(common::Context::Background());
      EXPECT_FALSE(id.has_value());
      ASSERT_EQ(diags.size(), 1u);
      EXPECT_EQ(diags[0].Summary, "Unable to get cluster UUID");
      EXPECT_EQ(diags[0].Detail,
                "Unable to get cluster UUID.\n\t\tThere might be a problem with permissions or cluster is still "
                "starting up and UUID has not been populated yet.");
    }
    EXPECT_EQ(cluster.hits.load(), 1);  // the information itself is cached
  }
}

// A holder for a resource's own connection reports the cluster that connection reaches, in both
// styles, also after the provider holder has fetched its own; the holders of one connection share
// one fetch.
TEST_F(HolderTest, PerResourceHolderReportsTheClusterItsConnectionReaches) {
  fakeferrisk::Server provider_engine;
  fakeferrisk::Server other_engine;
  // The two engines differ in uuid, version and flavor, so a value taken from the wrong one shows
  // at once. The provider's engine keeps the version and flavor it starts with, which the last
  // case expects as 8.17.1 and "default".
  provider_engine.SetClusterUuid("provider-uuid");
  other_engine.SetClusterUuid("other-uuid");
  other_engine.SetVersion("8.5.0");
  other_engine.SetBuildFlavor("serverless");
  auto ctx = common::Context::Background();
  auto provider = ProviderHolder(provider_engine.Url());
  // A plain name, not a structured binding: the cases' lambdas capture it.
  clients::ApiClientPtr early;
  {
    // Made now but first asked inside the loop, after the provider has fetched. It shows that a
    // holder made early does not end up with the provider's identity.
    auto [made, ed] =
        clients::MaybeNewApiClientFromFrameworkResource(ctx, ResourceConnection(other_engine.Url()), provider);
    ASSERT_TRUE(made && !ed.HasError());
    early = made;
  }
  // Stores the provider's identity before the cases run; a holder that wrongly shared it would
  // report "provider-uuid" from here on.
  ASSERT_EQ(provider->ClusterID(ctx).first, std::optional<std::string>("provider-uuid"));

  // The older style passes the provider's holder on as an untyped std::any.
  const sdk::schema::Meta meta = provider;
  using Made = std::pair<clients::ApiClientPtr, framework::diag::Diagnostics>;
  struct Case {
    const char* name;
    // Called in the loop, so a holder is made at its case's turn. The lambdas refer to locals of
    // this test and must not outlive it.
    std::function<Made()> make;
    std::string uuid, version, flavor;
  } cases[] = {
      {"newer style, made before the provider fetched",
       [&] {
         return Made{early, {}};
       },
       "other-uuid", "8.5.0", "serverless"},
      {"newer style, made after",
       [&] {
         return clients::MaybeNewApiClientFromFrameworkResource(ctx, ResourceConnection(other_engine.Url()), provider);
       },
       "other-uuid", "8.5.0", "serverless"},
      {"older style",
       [&] {
         auto d = SdkResourceConnection(other_engine.Url());
         return clients::NewApiClientFromSDKResource(d, meta);
       },
       "other-uuid", "8.5.0", "serverless"},
      {"older style, the provider's own cluster",
       [&] {
         auto d = SdkResourceConnection(provider_engine.Url());
         return clients::NewApiClientFromSDKResource(d, meta);
       },
       "provider-uuid", "8.17.1", "default"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto [holder, d] = c.make();
    ASSERT_TRUE(holder && !d.HasError());
    // Holds for the last case too: a connection to the provider's own cluster still gets a holder
    // of its own.
    EXPECT_NE(holder, provider);
    auto [id, idd] = holder->ID(ctx, "idx");
    ASSERT_TRUE(id) << idd.at(0).Summary;
    EXPECT_EQ(id->String(), c.uuid + "/idx");
    auto [version, vd] = holder->ServerVersion(ctx);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->String(), c.version);
    EXPECT_EQ(holder->ServerFlavor(ctx).first, c.flavor);
    // The provider's version is carried over to the resource's holder, unlike the generated
    // clients checked next.
    EXPECT_EQ(holder->version(), "0.11.14");
    // The generated Pravine clients are not shared.
    EXPECT_EQ(holder->GetSloClient().error().message(), "slo client not found");
    EXPECT_EQ(holder->GetAlertingClient().error().message(), "alerting client not found");
    EXPECT_EQ(holder->GetPravineConnectorsClient(ctx).error().message(), "pravine action connector client not found");
  }
  // Three cases reach this engine through three holders, and the last case reaches the provider's
  // engine after the provider itself did. Each engine still saw one fetch, because the identity is
  // shared by connection and not by holder.
  EXPECT_EQ(other_engine.Count("GET", "/"), 1u);
  EXPECT_EQ(provider_engine.Count("GET", "/"), 1u);
  // The provider's own information is unchanged after the other holders have fetched theirs.
  EXPECT_EQ(provider->ServerVersion(ctx).first->String(), "8.17.1");

  // Null, unknown and empty lists mean the provider holder itself.
  framework::schema::Block block = connection::GetFkFWConnectionBlock("ferrisk_connection", false);
  tft::Type list = block.Type().TerraformType();
  for (const auto& raw :
       {tft::Value::Null(list), tft::Value::Unknown(list), tft::Value::List(list.ElementType(), {})}) {
    auto [same, d] = clients::MaybeNewApiClientFromFrameworkResource(
        ctx, types::List(framework::attr::Value{block.Type(), raw}), provider);
    // The very same pointer, not an equal holder, so the resource also uses whatever the
    // provider's holder has stored.
    EXPECT_EQ(same, provider);
    EXPECT_TRUE(d.empty());
  }
}

// A holder without a search-engine block is still made, and without a diagnostic. The lack shows
// at use: whatever needs that client fails with "ferrisk client not found", while the clients of
// the other services are built and usable.
TEST_F(HolderTest, WithoutFerriskBlockEverySearchEngineCallFails) {
  setenv("FERRISK_ENDPOINTS", "http://127.0.0.1:1", 1);  // variables never make a client by themselves
  auto [holder, diags] = clients::NewApiClientFromFramework(common::Context::Background(), {}, {}, {}, "0.11.14");
  // Removed as soon as the holder is built, ahead of the first ASSERT, so a failing test cannot
  // leave it to the tests that follow.
  unsetenv("FERRISK_ENDPOINTS");
  ASSERT_TRUE(holder);
  EXPECT_TRUE(diags.empty());
  auto ctx = common::Context::Background();
  EXPECT_EQ(holder->GetFKClient().error().message(), "ferrisk client not found");
  EXPECT_EQ(holder->ClusterID(ctx).second.at(0).Summary, "ferrisk client not found");
  EXPECT_EQ(holder->ID(ctx, "x").second.at(0).Summary, "ferrisk client not found");
  auto [flavor, fd] = holder->ServerFlavor(ctx);
  // The flavor is a plain string, so an empty one comes with the diagnostic; callers have to look
  // at the diagnostics to tell the two apart.
  EXPECT_EQ(flavor, "");
  EXPECT_EQ(fd.at(0).Summary, "ferrisk client not found");
  // The version then comes from Pravine's status (nothing listens at the default address here).
  EXPECT_TRUE(holder->GetPravineClient().ok());
  EXPECT_TRUE(holder->ServerVersion(ctx).second.HasError());
  // The Tavrin client is always built, from the Pravine settings when there is no block of its own.
  ASSERT_TRUE(holder->GetTavrinClient().ok());
  // The generated Pravine clients are built whether or not there is a search-engine block.
  EXPECT_TRUE(holder->GetPravineConnectorsClient(ctx).ok());
  EXPECT_TRUE(holder->GetAlertingClient().ok());
  EXPECT_TRUE(holder->GetSloClient().ok());
}

// One unreadable CA file fails the whole holder and not just the client it belongs to. Once the
// path is removed, the same configuration builds and keeps its address, so the file was the only
// obstacle.
TEST_F(HolderTest, UnreadableTavrinCertificateFailsTheHolder) {
  clients::config::Client cfg;
  cfg.Tavrin.URL = "https://127.0.0.1:1";
  cfg.Tavrin.CACerts = {"/nonexistent/tavrin-ca.pem"};
  auto holder = clients::NewApiClientFromConfig(cfg, "0.11.14");
  ASSERT_FALSE(holder.ok());
  // rfind with position 0 can match only at the start, so the result is 0 exactly when the message
  // begins with this text. What follows the final colon, the system's reason, is left open.
  EXPECT_EQ(
      holder.error().message().rfind(
          "Unable to create Tavrin client: unable to open CA certificate file \"/nonexistent/tavrin-ca.pem\": ", 0),
      0u)
      << holder.error().message();
  cfg.Tavrin.CACerts.clear();
  holder = clients::NewApiClientFromConfig(cfg, "0.11.14");
  ASSERT_TRUE(holder.ok()) << holder.error().message();
  EXPECT_EQ((*holder)->GetTavrinClient().value()->URL, "https://127.0.0.1:1");
}

// The Pravine CA files are read once for the HTTP client that the data-view holder shares: one that
// cannot be read fails the holder with its texts, the path quoted with escapes.
TEST_F(HolderTest, UnreadablePravineCertificateFailsTheHolder) {
  // The second path holds quotes and a tab, so its quoted form differs from the path itself; with
  // the first alone a missing escape would go unnoticed.
  for (const std::string path : {"/nonexistent/pravine-ca.pem", "/nonexistent/ca \"2\"\t.pem"}) {
    clients::config::Client cfg;
    cfg.Pravine.Address = "https://127.0.0.1:1";
    cfg.Pravine.CAs = {path};
    cfg.PravineOapi.CACerts = {path};
    auto holder = clients::NewApiClientFromConfig(cfg, "0.11.14");
    ASSERT_FALSE(holder.ok());
    // The path appears twice in the message: quoted with escapes after "file", and unchanged
    // inside the open failure.
    EXPECT_EQ(holder.error().message(), "Unable to create PravineOapi client: unable to open CA certificate file " +
                                            common::Quote(path) + ": open " + path + ": No such file or directory");
  }
  // The expected message above is built with Quote and would follow any change in it, so its
  // result is pinned here on its own.
  EXPECT_EQ(common::Quote("/nonexistent/ca \"2\"\t.pem"), R"("/nonexistent/ca \"2\"\t.pem")");
}

// The three Pravine-side holders read their CA files alike but word an unusable one each its own
// way: the REST and dashboard-app holders keep the open failure as the cause, Tavrin's has none, and
// only the REST client refuses a file without certificates.
TEST(CAFiles, EachHolderKeepsItsTexts) {
  common::testsupport::TempDir dir;
  // Named but not written, so opening it fails; the file on the next line opens and has no
  // certificate in it.
  const std::string missing = dir.path() + "/missing.pem";
  const std::string no_certs = dir.Write("no-certs.pem", "no certificates here\n");
  // The cause of the failure by itself, with the path unquoted. The REST and dashboard-app rows
  // expect it twice: at the end of the message and as the separate cause.
  const std::string open_failure = "open " + missing + ": No such file or directory";
  using Build = std::function<std::optional<common::Error>(const std::vector<std::string>&)>;
  // Reduces a result to its error, or to none when the holder was made. The parameter is auto
  // because the builders return different types.
  auto error_of = [](const auto& made) { return made.ok() ? std::nullopt : std::optional(made.error()); };
  const Build rest = [&](const std::vector<std::string>& paths) {
    clients::config::PravineRestConfig cfg;
    cfg.Address = "https://127.0.0.1:1";
    cfg.CAs = paths;
    return error_of(clients::NewPravineHTTPClient(cfg));
  };
  // The dashboard-app and Tavrin holders take the same settings.
  clients::config::PravineOapiConfig oapi_cfg;
  // The address only has to be present; building a holder does not contact it.
  oapi_cfg.URL = "https://127.0.0.1:1";
  const Build oapi = [&](const std::vector<std::string>& paths) {
    // Works on a copy, so the paths of one case do not stay in the shared settings for the next.
    auto cfg = oapi_cfg;
    cfg.CACerts = paths;
    return error_of(clients::pravine_oapi::NewClient(cfg, nullptr));
  };
  const Build tavrin = [&](const std::vector<std::string>& paths) {
    auto cfg = oapi_cfg;
    cfg.CACerts = paths;
    return error_of(clients::tavrin::NewClient(cfg));
  };
  struct Case {
    const char* name;
    Build build;
    std::string path;
    std::optional<std::string> message;  // none: the holder is made
    std::optional<std::string> cause;
  } cases[] = {
      {"rest, missing", rest, missing,
       "unable to open CA certificate file " + common::Quote(missing) + ": " + open_failure, open_failure},
      {"rest, no certificates", rest, no_certs, "unable to load CA file " + no_certs + ": no certificate found",
       std::nullopt},
      {"dashboard app, missing", oapi, missing,
       "unable to open CA certificate file " + common::Quote(missing) + ": " + open_failure, open_failure},
      {"dashboard app, no certificates", oapi, no_certs, std::nullopt, std::nullopt},
      {"tavrin, missing", tavrin, missing,
       "unable to open CA certificate file " + common::Quote(missing) + ": No such file or directory", std::nullopt},
      {"tavrin, no certificates", tavrin, no_certs, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto err = c.build({c.path});
    // Checks presence before content, since *c.message below may be opened only when there is one.
    // A row without a message expects the holder to be made and ends at the continue.
    ASSERT_EQ(err.has_value(), c.message.has_value()) << c.name << ": " << (err ? err->message() : "made");
    if (!err) continue;
    EXPECT_EQ(err->message(), *c.message) << c.name;
    // Compares two optionals, so a cause that should not be there fails just like one with the
    // wrong text.
    EXPECT_EQ(err->cause() ? std::optional(err->cause()->message()) : std::nullopt, c.cause) << c.name;
  }
}

// The files' certificates in the order named; a file without any adds none; no file, no roots.
TEST(CAFiles, ReadInOrder) {
  common::testsupport::TempDir dir;
  const auto a = common::testsupport::MakeCert("ca a", nullptr, true, 1);
  const auto b = common::testsupport::MakeCert("ca b", nullptr, true, 2);
  const std::string a_path = dir.Write("a.pem", a.cert_pem);
  // The certificate follows a line of other text, which must not turn up in the result.
  const std::string b_path = dir.Write("b.pem", "leading text\n" + b.cert_pem);
  const std::string none = dir.Write("none.pem", "");
  // Gives a wording for a file that cannot be opened; the reading below must accept the file
  // without certificates under these settings.
  const clients::CAFileErrors errors{.unopened = clients::CAFileOpenError};
  auto roots = clients::ReadCAFiles({b_path, none, a_path}, errors);
  ASSERT_TRUE(roots.ok()) << roots.error().message();
  // b comes before a because its path is named first. The leading text of b.pem and the empty file
  // between them leave no trace.
  EXPECT_EQ(*roots, b.cert_pem + a.cert_pem);
  roots = clients::ReadCAFiles({}, errors);
  ASSERT_TRUE(roots.ok());
  // No paths give no value at all, which is different from an empty text.
  EXPECT_EQ(*roots, std::nullopt);
  for (const auto& kc : {a, b}) {
    // The certificates and keys are raw OpenSSL objects that the test has to free itself. The loop
    // copies a and b, but the copies hold the same pointers, so each object is freed once.
    X509_free(kc.cert);
    EVP_PKEY_free(kc.key);
  }
}

// With no search engine configured, the version is read from the status endpoint. That answer is
// not stored: after the first success the same holder meets each fault below, which it could not
// do if it had kept 8.12.1.
TEST_F(HolderTest, ServerVersionFromPravineStatus) {
  // The fake is given the same user and password as the config below, and the version that the
  // first call must report.
  fakepravine::Server fake{fakepravine::Options{"admin", "s3cret", "", "8.12.1"}};
  clients::config::Client cfg;
  cfg.Pravine.Address = fake.Url();
  cfg.Pravine.Username = "admin";
  cfg.Pravine.Password = "s3cret";
  auto holder = clients::NewApiClientFromConfig(cfg, "0.11.14");
  ASSERT_TRUE(holder.ok()) << holder.error().message();
  auto ctx = common::Context::Background();
  auto [v, d] = (*holder)->ServerVersion(ctx);
  ASSERT_FALSE(d.HasError()) << d.at(0).Summary;
  EXPECT_EQ(v->String(), "8.12.1");

  // A fault's status and body with the summary expected for it. A refused request and a "version"
  // that is not an object share one text, a "number" that is not a string has its own, and a 500
  // is reported by its status line.
  struct Case {
    int status;
    std::string body, summary;
  } cases[] = {
      {404, "", "failed to get version from Pravine API"},
      {200, R"({"version":"8.1.0"})", "failed to get version from Pravine API"},
      {200, R"({"version":{"number":8}})", "failed to get version number from Pravine status"},
      {500, "", "500 Internal Server Error"},
  };
  for (const auto& c : cases) {
    fake.AddFault({"GET", "/api/status", 1, {}, c.status, c.body});
    auto [none, diags] = (*holder)->ServerVersion(ctx);
    EXPECT_FALSE(none) << c.summary;
    // One diagnostic per failed call, so nothing is carried over from the fault before.
    ASSERT_EQ(diags.size(), 1u) << c.summary;
    EXPECT_EQ(diags[0].Summary, c.summary);
  }
  // Every request of the REST client carried the header Pravine demands.
  for (const auto& r : fake.Requests()) EXPECT_EQ(r.Header("pvn-xsrf"), "true");
}

// The stage at which a CA file fails decides the diagnostic. A file that can be read but has no
// certificate comes out under the general "Failed to create API client", with the reason in the
// detail. One that cannot be read gets a summary of its own.
TEST_F(HolderTest, ClientConstructionErrorsBecomeDiagnostics) {
  // A CA file that holds no certificate is accepted by the builder and refused by the client.
  std::string ca = ::testing::TempDir() + "coreconfig_not_a_cert.pem";
  FILE* f = std::fopen(ca.c_str(), "w");
  std::fputs("not a certificate\n", f);
  std::fclose(f);
  clients::config::FerriskConnection conn = Connection("http://127.0.0.1:1");
  conn.CAFile = types::StringValue(ca);
  auto [holder, diags] = clients::NewApiClientFromFramework(common::Context::Background(), {conn}, {}, {}, "0.11.14");
  EXPECT_FALSE(holder);
  ASSERT_EQ(diags.size(), 1u);
  EXPECT_EQ(diags[0].Summary, "Failed to create API client");
  // Only the beginning is pinned, because the rest is the underlying client's reason.
  EXPECT_EQ(diags[0].Detail.rfind("Unable to create Ferrisk client: ", 0), 0u) << diags[0].Detail;

  // An unreadable CA file stops the builder before any client is made.
  conn.CAFile = types::StringValue(ca + ".missing");
  auto [none, d2] = clients::NewApiClientFromFramework(common::Context::Background(), {conn}, {}, {}, "0.11.14");
  EXPECT_FALSE(none);
  ASSERT_EQ(d2.size(), 1u);
  EXPECT_EQ(d2[0].Summary, "Unable to read CA file");
}

// The framework hands the holder over as a std::any. An empty one gives neither a holder nor a
// diagnostic, a value of another type and a null holder are errors, and a usable holder comes back
// as the same pointer.
TEST_F(HolderTest, ConvertProviderData) {
  auto [none, d0] = clients::ConvertProviderData(std::any());
  EXPECT_FALSE(none);
  EXPECT_TRUE(d0.empty());
  auto [wrong, d1] = clients::ConvertProviderData(std::any(42));
  EXPECT_FALSE(wrong);
  ASSERT_EQ(d1.size(), 1u);
  EXPECT_EQ(d1[0].Summary, "Unexpected Provider Data");
  // The text names the type found inside the any, here int because of the 42.
  EXPECT_EQ(d1[0].Detail, "Expected *ApiClient, got: int. Please report this issue to the provider developers.");
  // A null pointer of the right type is not treated like an empty any: this one is reported.
  auto [empty, d2] = clients::ConvertProviderData(std::any(clients::ApiClientPtr()));
  EXPECT_FALSE(empty);
  EXPECT_EQ(d2[0].Summary, "Unconfigured Client");
  // Holds no clients, which is enough, since the conversion looks only at the pointer.
  auto holder = std::make_shared<clients::ApiClient>();
  auto [ok, d3] = clients::ConvertProviderData(std::any(holder));
  EXPECT_EQ(ok, holder);
  EXPECT_TRUE(d3.empty());
}

// Each lookup reports a missing client in the caller's words, or the holder's when it gives none.
TEST_F(HolderTest, LookupsReportAMissingClientAsTheCallerSays) {
  const auto empty = std::make_shared<clients::ApiClient>();  // a holder with no client at all
  // One pair of texts for both situations: it is used whether the holder lacks the client or there
  // is no holder at all.
  const clients::Missing own{.summary = "unable to get pravine client", .detail = "pravine client not found"};
  // Adds a second pair for the missing holder. With it an empty holder still gives "s" and "d",
  // while a null one gives "Unconfigured Client" and its detail.
  const clients::Missing unconfigured{.summary = "s",
                                      .detail = "d",
                                      .unconfigured_summary = "Unconfigured Client",
                                      .unconfigured_detail = "Expected configured client."};
  struct Case {
    // Null means that there is no holder, as opposed to a holder that has no clients.
    const clients::ApiClient* holder;
    clients::Missing missing;
    std::string summary, detail;
  } cases[] = {
      {empty.get(), {}, "pravine client not found", ""},
      {nullptr, {}, "pravine client not found", ""},
      {empty.get(), own, "unable to get pravine client", "pravine client not found"},
      {nullptr, own, "unable to get pravine client", "pravine client not found"},
      {empty.get(), unconfigured, "s", "d"},
      {nullptr, unconfigured, "Unconfigured Client", "Expected configured client."},
  };
  // The first two cases pass no words of their own and get "pravine client not found" with an
  // empty detail, with or without a holder.
  for (const auto& c : cases) {
    auto [client, diags] = clients::PravineClientOf(c.holder, c.missing);
    EXPECT_FALSE(client);
    ASSERT_EQ(diags.size(), 1u) << c.summary;
    EXPECT_EQ(diags[0].Summary, c.summary);
    EXPECT_EQ(diags[0].Detail, c.detail);
  }
  // Each kind says its own name.
  auto ctx = common::Context::Background();
  // No texts are passed from here on, so each lookup must fall back to the words for its own kind
  // of client.
  EXPECT_EQ(clients::FerriskClientOf(nullptr).second[0].Summary, "ferrisk client not found");
  EXPECT_EQ(clients::PravineOapiClientOf(nullptr).second[0].Summary, "pravine_oapi client not found");
  EXPECT_EQ(clients::AlertingClientOf(nullptr).second[0].Summary, "alerting client not found");
  EXPECT_EQ(clients::ConnectorsClientOf(ctx, nullptr).second[0].Summary, "pravine action connector client not found");
  EXPECT_EQ(clients::SloClientOf(nullptr).second[0].Summary, "slo client not found");
  EXPECT_EQ(clients::TavrinClientOf(nullptr).second[0].Summary, "tavrin client not found");

  // The opposite case: even a holder made without any block has this client, so the lookup returns
  // it and adds no diagnostic.
  auto [holder, hd] = clients::NewApiClientFromFramework(ctx, {}, {}, {}, "0.11.14");
  ASSERT_TRUE(holder);
  auto [rest, rd] = clients::PravineClientOf(holder.get());
  EXPECT_TRUE(rest);
  EXPECT_TRUE(rd.empty());
}

// An older-style operation's opening: the holder's failure first, then the identifier's.
TEST_F(HolderTest, ClientAndIdStopsAtTheFirstFailingStep) {
  namespace sch = sdk::schema;
  auto schema = std::make_shared<sch::SchemaMap>(
      sch::SchemaMap{{"id", sch::Schema{.Type = sch::TypeString, .Optional = true, .Computed = true}}});
  tft::Type type = tft::Type::Object({{"id", tft::Type::String()}});
  // Starts with an empty id; each step below sets the one it needs through SetId.
  auto state = tft::Value::Object(type, {{"id", tft::Value::String("")}});
  sch::ResourceData d(schema, state, state, state);
  // A holder without clients will do, because ClientAndId only needs the holder to exist and does
  // not ask it for a client.
  const sch::Meta holder = std::make_shared<clients::ApiClient>();

  // A well-formed id, so the failure that follows can come only from the missing holder.
  d.SetId("cluster/name");
  // An empty Meta is an error here, although ConvertProviderData alone accepts an empty any in
  // silence.
  auto [none, nd] = clients::ClientAndId(d, sch::Meta());
  EXPECT_FALSE(none);
  ASSERT_EQ(nd.size(), 1u);
  EXPECT_EQ(nd[0].Summary, "Unconfigured Client");

  // Now the holder is there and the id is at fault: it has no slash to split at.
  d.SetId("no-slash");
  auto [wrong, wd] = clients::ClientAndId(d, holder);
  EXPECT_FALSE(wrong);
  ASSERT_EQ(wd.size(), 1u);
  EXPECT_EQ(wd[0].Summary, "Wrong resource ID.");

  // The older style reads a name holding "/" as the newer style does; a parser of its own may ask more.
  d.SetId("uuid/team/ops");
  auto [target, td] = clients::ClientAndId(d, holder);
  ASSERT_TRUE(target);
  EXPECT_TRUE(td.empty());
  EXPECT_EQ(target->api, std::any_cast<clients::ApiClientPtr>(holder));
  // Split at the first slash only, so "uuid/team/ops" gives the cluster "uuid" and the name
  // "team/ops".
  EXPECT_EQ(target->id, (clients::CompositeId{"uuid", "team/ops"}));
  // The same id with a stricter parser passed in: its second slash is now one too many.
  auto [strict, sd] = clients::ClientAndId(d, holder, clients::SingleSlashCompositeIdFromStr);
  EXPECT_FALSE(strict);
  EXPECT_EQ(sd[0].Summary, "Wrong resource ID.");
}

// First the texts that are accepted and the form they are printed in, then the order. Missing
// parts become zero and a leading "v" is dropped, so "v7.10" prints as 7.10.0, while a pre-release
// and build data are kept. A part that is not a number makes the text malformed.
TEST(VersionTest, LenientGrammarAndOrder) {
  struct Case {
    const char* text;
    const char* canonical;  // nullptr: malformed
  };
  for (const Case& c : std::vector<Case>{{"8.17.1", "8.17.1"},
                                         {"v7.10", "7.10.0"},
                                         {"8", "8.0.0"},
                                         {"8.0.0-SNAPSHOT", "8.0.0-SNAPSHOT"},
                                         {"9.0.0-beta1+build.5", "9.0.0-beta1+build.5"},
                                         {"", nullptr},
                                         {"8.x", nullptr},
                                         {"eight", nullptr}}) {
    SCOPED_TRACE(c.text);
    auto v = clients::Version::Parse(c.text);
    if (c.canonical == nullptr) {
      ASSERT_FALSE(v.ok());
      EXPECT_EQ(v.error().message(), std::string("Malformed version: ") + c.text);
    } else {
      ASSERT_TRUE(v.ok()) << v.error().message();
      EXPECT_EQ(v->String(), c.canonical);
    }
  }
  // Opens the result without a check, so it may be given only texts known to parse.
  auto V = [](const char* s) { return *clients::Version::Parse(s); };
  // A pre-release comes before the release it leads up to.
  EXPECT_LT(V("8.0.0-beta1"), V("8.0.0"));
  EXPECT_LT(V("8.0.0-alpha"), V("8.0.0-beta"));
  // Numeric parts of a pre-release compare as numbers: 2 is below 10, although as text "10" would
  // come first.
  EXPECT_LT(V("8.0.0-beta.2"), V("8.0.0-beta.10"));
  EXPECT_LT(V("7.17.9"), V("7.17.10"));
  // "8.1" is filled up to 8.1.0, and build data plays no part in the comparison, so the two are
  // equal although they print differently.
  EXPECT_EQ(V("8.1"), V("8.1.0+meta"));
  EXPECT_GE(V("8.10.0"), V("8.9.99"));
}

// The generated Pravine clients of a configured holder, against a recording server.
TEST(GeneratedPravineClients, CredentialsAddressAndUserAgent) {
  // One recorder serves all cases; it is cleared in each of them before the calls are made.
  openapi::testsupport::Recorder rec;
  struct Case {
    const char* name;
    // An API key takes precedence: the first case sets a user and password as well and still
    // expects only the key to be sent.
    std::string api_key, user, password;
    std::string want;  // Authorization on every client
  };
  std::vector<Case> cases = {
      {"API key", "k3y", "admin", "pw", "ApiKey k3y"},
      {"API key without a user", "k3y", "", "", "ApiKey k3y"},
      {"basic", "", "admin", "s3cret", "Basic YWRtaW46czNjcmV0"},
      {"basic with nothing configured", "", "", "", "Basic Og=="},
  };
  for (const auto& c : cases) {
    // This test does not use HolderTest, which would clear the variable. A log level left in the
    // environment could turn on Debug, which the end of the loop expects to be off.
    unsetenv("TF_LOG");
    clients::config::Client cfg;
    cfg.UserAgent = "orvalis/0.11.14 test";
    cfg.Pravine.Address = rec.URL();
    cfg.Pravine.ApiKey = c.api_key;
    cfg.Pravine.Username = c.user;
    cfg.Pravine.Password = c.password;
    auto holder = clients::NewApiClientFromConfig(cfg, "0.11.14");
    ASSERT_TRUE(holder.ok()) << holder.error().message();
    auto& h = **holder;
    auto bg = common::Context::Background();

    rec.Clear();
    auto alerting = h.GetAlertingClient();
    ASSERT_TRUE(alerting.ok());
    // This client takes its credentials from the context made by SetAlertingAuthContext. The
    // connectors client further down is called with the plain context and must send them all the
    // same.
    ASSERT_TRUE((*alerting)->GetRule(h.SetAlertingAuthContext(bg), "r", "default").Execute().ok()) << c.name;
    auto slo = h.GetSloClient();
    ASSERT_TRUE(slo.ok());
    ASSERT_TRUE((*slo)->GetSloOp(h.SetSloAuthContext(bg), "default", "s").PvnXsrf("true").Execute().ok()) << c.name;
    // The SLO context carries nothing for the alerting client.
    ASSERT_TRUE((*alerting)->GetRule(h.SetSloAuthContext(bg), "r", "default").Execute().ok()) << c.name;
    auto conn = h.GetPravineConnectorsClient(bg);
    ASSERT_TRUE(conn.ok());
    ASSERT_TRUE((*conn)->GetConnector(bg, "default", "c").ok()) << c.name;

    auto reqs = rec.Requests();
    // The indexes below depend on the order of the calls: 0 alerting, 1 SLO, 2 alerting with the
    // SLO context, 3 connectors.
    ASSERT_EQ(reqs.size(), 4u) << c.name;
    EXPECT_EQ(reqs[0].target, "/s/default/api/alerting/rule/r");
    EXPECT_EQ(reqs[1].target, "/s/default/api/observability/slos/s");
    EXPECT_EQ(reqs[3].target, "/s/default/api/actions/connector/c");
    // Exactly one Authorization value: servers read only the first of several, or refuse them.
    auto authorizations = [](const openapi::testsupport::Recorded& r) {
      // Collects every value and not just the first, so a header sent twice shows up as two
      // entries. Names are compared without regard to case, as HTTP header names are.
      std::vector<std::string> out;
      for (const auto& [k, v] : r.headers)
        if (strcasecmp(k.c_str(), "Authorization") == 0) out.push_back(v);
      return out;
    };
    // Index 2 is left out, being the call made with the wrong context. With nothing configured
    // these three requests still carry a Basic header.
    for (size_t i : {0u, 1u, 3u})
      EXPECT_EQ(authorizations(reqs[i]), std::vector<std::string>{c.want}) << c.name << " " << i;
    // The alerting client sends no credentials at all with the SLO client's context, where it
    // might have fallen back to others.
    EXPECT_EQ(authorizations(reqs[2]), std::vector<std::string>{}) << c.name;
    EXPECT_EQ(reqs[0].HeaderFold("User-Agent"), "orvalis/0.11.14 test");
    EXPECT_FALSE((*alerting)->GetConfig().Debug);
  }
}

// A Pravine address with a base path leads every Pravine and Tavrin client to the same paths, however
// many "/" follow it: each takes the address without them, as the REST client does.
TEST(GeneratedPravineClients, BasePathWithOrWithoutTrailingSlashes) {
  fakepravine::Options opts;
  // The fake answers for its objects only below this path, so a client that dropped the prefix
  // would miss them.
  opts.base_path = "/dashboards";
  fakepravine::Server fake{opts};
  for (std::string tail : {"", "/", "///"}) {
    SCOPED_TRACE("address ending in \"" + tail + "\"");
    clients::config::Client cfg;
    cfg.Pravine.Address = fake.Url() + "/dashboards" + tail;
    // All three settings get the same address, trailing slashes included, because each kind of
    // client trims its own.
    cfg.PravineOapi.URL = cfg.Pravine.Address;
    cfg.Tavrin.URL = cfg.Pravine.Address;
    cfg.Pravine.Username = "admin";
    cfg.Pravine.Password = "s3cret";
    auto holder = clients::NewApiClientFromConfig(cfg, "0.11.14");
    ASSERT_TRUE(holder.ok()) << holder.error().message();
    auto& h = **holder;
    auto bg = common::Context::Background();
    // From here on only the six calls below are recorded, whatever came before.
    fake.ClearRequests();

    auto status = (*h.GetPravineClient())->API->PravineStatus->Get(bg);
    EXPECT_TRUE(status.ok() && status->has_value());
    auto rule = (*h.GetAlertingClient())->GetRule(h.SetAlertingAuthContext(bg), "r", "team-a").Execute();
    auto slo = (*h.GetSloClient())->GetSloOp(h.SetSloAuthContext(bg), "team-a", "s").PvnXsrf("true").Execute();
    EXPECT_TRUE((*h.GetPravineConnectorsClient(bg))->GetConnector(bg, "team-a", "c").ok());
    // The results of this call and the next are dropped; only the paths they asked for matter.
    clients::pravine_oapi::GetDataView(bg, **h.GetPravineOapiClient(), "team-a", "v");
    clients::tavrin::GetAgentPolicy(bg, **h.GetTavrinClient(), "p");
    // In the order of the calls above. The status and the agent policy are not bound to a space,
    // so their paths lack the "/s/team-a" part.
    std::vector<std::string> want = {"/dashboards/api/status",
                                     "/dashboards/s/team-a/api/alerting/rule/r",
                                     "/dashboards/s/team-a/api/observability/slos/s",
                                     "/dashboards/s/team-a/api/actions/connector/c",
                                     "/dashboards/s/team-a/api/data_views/data_view/v",
                                     "/dashboards/api/tavrin/agent_policies/p"};

    std::vector<std::string> paths;
    for (const auto& r : fake.Requests()) paths.push_back(r.path);
    // The whole list is compared, so an additional, missing or reordered request fails as well as
    // a wrong path.
    EXPECT_EQ(paths, want);
    // Inside the base path: the objects' own 404 answers, not the server's.
    ASSERT_TRUE(rule.Response && slo.Response);
    EXPECT_NE(rule.Response->body.find("Saved object [alert/r] not found"), std::string::npos);
    EXPECT_NE(slo.Response->body.find("SLO [s] not found"), std::string::npos);
  }
}

// Four calls go through four different clients of one holder. Only the first answer sets a cookie,
// so the other three can send it only if they all share one jar.
TEST(GeneratedPravineClients, OneCookieJarForTheRestAndGeneratedClients) {
  // Pravine sets a session cookie on the first answer; every client of the shared stack sends it back.
  httplib::Server srv;
  // Guards cookies, which the handler fills on the server's threads.
  std::mutex mu;
  std::vector<std::string> cookies;
  // Runs ahead of the routing and returns Handled, so every path gets this same answer and no
  // routes are needed.
  srv.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mu);
    // A request without the header is recorded as an empty string, which is what the first one
    // must show.
    cookies.push_back(req.get_header_value("Cookie"));
    // The entry was added just above, so a size of 1 means that this is the first request.
    if (cookies.size() == 1) res.set_header("Set-Cookie", "sid=Fe26.2; Path=/; HttpOnly");
    // Shaped for the status call, which reads a version from it. The other clients get the same
    // body, but their results are ignored.
    res.set_content(R"({"version":{"number":"8.12.1"}})", "application/json");
    return httplib::Server::HandlerResponse::Handled;
  });
  int port = srv.bind_to_any_port("127.0.0.1");
  std::thread t([&] { srv.listen_after_bind(); });
  while (!srv.is_running()) std::this_thread::sleep_for(1ms);
  clients::config::Client cfg;
  cfg.Pravine.Address = "http://127.0.0.1:" + std::to_string(port);
  cfg.Tavrin.URL = cfg.Pravine.Address;
  auto holder = clients::NewApiClientFromConfig(cfg, "0.11.14");
  ASSERT_TRUE(holder.ok()) << holder.error().message();
  auto& h = **holder;
  auto bg = common::Context::Background();
  (void)(*h.GetAlertingClient())->GetRule(h.SetAlertingAuthContext(bg), "r", "default").Execute();
  (void)h.ServerVersion(bg);
  (void)(*h.GetSloClient())->GetSloOp(h.SetSloAuthContext(bg), "default", "s").PvnXsrf("true").Execute();
  (void)(*h.GetPravineConnectorsClient(bg))->GetConnector(bg, "default", "c");
  *holder = nullptr;  // closes the kept connections, so the server stops at once
  // h refers to the holder released just above and must not be used from here on.
  srv.stop();
  // After the join no handler runs any more, so cookies can be read without the lock.
  t.join();
  // Only the name and value come back; Path and HttpOnly are instructions to the client and are
  // not sent. Four entries also mean that no client made a second request.
  EXPECT_EQ(cookies, (std::vector<std::string>{"", "sid=Fe26.2", "sid=Fe26.2", "sid=Fe26.2"}));
}

// The level is read while the clients are built, so it is set before each holder is made. Letter
// case does not matter, and a level that is not known, here "bogus", turns the dumps on as well;
// INFO leaves them off.
TEST(GeneratedPravineClients, DebugFollowsTheLogLevel) {
  openapi::testsupport::Recorder rec;
  clients::config::Client cfg;
  cfg.Pravine.Address = rec.URL();
  for (const char* level : {"debug", "TRACE", "bogus"}) {
    setenv("TF_LOG", level, 1);
    auto holder = clients::NewApiClientFromConfig(cfg, "0.11.14");
    ASSERT_TRUE(holder.ok());
    EXPECT_TRUE((*(*holder)->GetAlertingClient())->GetConfig().Debug) << level;
    EXPECT_TRUE((*(*holder)->GetSloClient())->GetConfig().Debug) << level;
    // The shared HTTP client dumps each exchange through the masking debug round tripper.
    EXPECT_EQ((*clients::NewPravineHTTPClient(cfg.Pravine))->TypeName(), "*utils.debugRoundTripper") << level;
  }
  setenv("TF_LOG", "INFO", 1);
  auto holder = clients::NewApiClientFromConfig(cfg, "0.11.14");
  EXPECT_FALSE((*(*holder)->GetAlertingClient())->GetConfig().Debug);
  // At INFO the bare transport is returned without the dumping layer around it, so the type name
  // tells which of the two was built.
  EXPECT_EQ((*clients::NewPravineHTTPClient(cfg.Pravine))->TypeName(), "*quenmartransport.HTTPTransport");
  unsetenv("TF_LOG");

  // A copy that differs in its CA file alone, so the failure below can come from nothing else.
  clients::config::Client bad = cfg;
  bad.Pravine.CAs = {"/nonexistent/ca.pem"};
  auto failed = clients::NewApiClientFromConfig(bad, "0.11.14");
  ASSERT_FALSE(failed.ok());
  // Only the path is looked for, as the exact wording is checked in the tests of the CA files.
  EXPECT_NE(failed.error().message().find("/nonexistent/ca.pem"), std::string::npos);
}

}  // namespace
