// A few endpoints end to end: through the search-engine client and its transport to a local server.
#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "libs/ferrisk-client/client.h"

namespace {

using namespace std::chrono_literals;

// Drives the client over real HTTP against a loopback server and checks what arrives. The server's
// handler copies each request into a record under a mutex and answers with the configured status
// and a fixed JSON body. A test starts a server, connects a client, makes its calls one after
// another, then takes a copy of the records and reads them by arrival order. The response status
// is shared with the handler without a lock, so it must be set before the first call.
struct Seen {
  std::string method, target, body, content_type, opaque_id;
  // content_type alone can't tell a missing header from an empty one, nor a single header from a
  // repeated one; the count can.
  size_t content_types = 0;
};

class Server {
 public:
  Server() {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard<std::mutex> lock(mu_);
        Seen s{req.method,
               req.target,
               req.body,
               req.get_header_value("Content-Type"),
               req.get_header_value("X-Opaque-Id"),
               req.get_header_value_count("Content-Type")};
        seen_.push_back(s);
      }
      res.status = status;
      res.set_header("X-Quenmar-Product", "Ferrisk");
      res.set_content(R"({"acknowledged":true})", "application/json");
    };
    srv_.Get(".*", handler);  // also serves HEAD
    srv_.Put(".*", handler);
    srv_.Post(".*", handler);
    srv_.Delete(".*", handler);
    // Binding comes before the thread starts, so port_ is settled by the time Base() can be
    // called.
    port_ = srv_.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until stop(), hence its own thread. The constructor then polls
    // until the server runs, so that no test calls too early.
    thread_ = std::thread([this] { srv_.listen_after_bind(); });
    while (!srv_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~Server() {
    // stop() must precede join(): the thread ends only when the listen call returns, and
    // destroying a joinable std::thread terminates the process.
    srv_.stop();
    thread_.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<Seen> seen() {
    // The handler appends from the server's threads, so the copy is taken under the same lock.
    std::lock_guard<std::mutex> lock(mu_);
    return seen_;
  }

  int status = 200;

 private:
  httplib::Server srv_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mu_;
  std::vector<Seen> seen_;
};

// Returns null after a recorded failure, because ASSERT macros can't be used in a function that
// returns a value. Callers therefore assert on the pointer first.
std::shared_ptr<ferriskclient::Client> Connect(const Server& s) {
  ferriskclient::Config cfg;
  cfg.Addresses = {s.Base()};
  // The tests index the records by position, so a repeated request would shift every later index.
  cfg.DisableRetry = true;
  auto c = ferriskclient::NewClient(cfg);
  EXPECT_TRUE(c.ok()) << c.error().message();
  return c.ok() ? c.value() : nullptr;
}

TEST(EndToEnd, RequestsReachTheServerAsBuilt) {
  Server srv;
  auto client = Connect(srv);
  ASSERT_TRUE(client);
  auto& api = client->API;

  // Path values stay one segment; the list comma stays literal.
  auto r1 = api.Indices.Delete({"a/_doc", "x?y"});
  ASSERT_TRUE(r1.ok()) << r1.error().message();
  EXPECT_EQ(r1->StatusCode, 200);
  // HEAD.
  ASSERT_TRUE(
      api.Cluster.ExistsComponentTemplate("t1", ferriskclient::fkapi::ClusterExistsComponentTemplate::WithLocal(false))
          .ok());
  // DELETE with a body, and the default content type.
  ASSERT_TRUE(api.Security.InvalidateAPIKey(std::string(R"({"ids":["k"]})")).ok());
  // A caller's content type stands; the opaque id travels.
  using PS = ferriskclient::fkapi::ClusterPutSettings;
  ASSERT_TRUE(api.Cluster
                  .PutSettings(std::string("{}"), PS::WithHeader({{"content-type", "application/vnd+json"}}),
                               PS::WithOpaqueID("req-7"), PS::WithFlatSettings(true), PS::WithTimeout(30s))
                  .ok());
  // No body, no content type.
  ASSERT_TRUE(api.Indices.Create("books").ok());

  auto seen = srv.seen();
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].method, "DELETE");
  // The comma between the two list items is literal, while "/" and "?" inside an item become %2F
  // and %3F.
  EXPECT_EQ(seen[0].target, "/a%2F_doc,x%3Fy");
  EXPECT_EQ(seen[1].method, "HEAD");
  EXPECT_EQ(seen[1].target, "/_component_template/t1?local=false");
  EXPECT_EQ(seen[2].method, "DELETE");
  EXPECT_EQ(seen[2].target, "/_security/api_key");
  EXPECT_EQ(seen[2].body, R"({"ids":["k"]})");
  EXPECT_EQ(seen[2].content_type, "application/json");
  EXPECT_EQ(seen[3].method, "PUT");
  // The 30s timeout is sent as 30 * 1000 = 30000ms.
  EXPECT_EQ(seen[3].target, "/_cluster/settings?flat_settings=true&timeout=30000ms");
  EXPECT_EQ(seen[3].content_type, "application/vnd+json");
  // The caller wrote the header name in lower case; a count of one shows that no default was added
  // beside it.
  EXPECT_EQ(seen[3].content_types, 1u);
  EXPECT_EQ(seen[3].opaque_id, "req-7");
  EXPECT_EQ(seen[3].body, "{}");
  EXPECT_EQ(seen[4].method, "PUT");
  EXPECT_EQ(seen[4].target, "/books");
  EXPECT_EQ(seen[4].content_types, 0u);
}

// Sent raw, ".." is a dot segment that path normalization removes together with the segment before
// it, so "/_security/user/.." would shrink to "/_security/".
TEST(EndToEnd, DotSegmentValuesReachTheServerEscaped) {
  Server srv;
  auto client = Connect(srv);
  ASSERT_TRUE(client);
  ASSERT_TRUE(client->API.Security.GetUser(ferriskclient::fkapi::SecurityGetUser::WithUsername("..")).ok());
  ASSERT_TRUE(client->API.DeleteScript(".").ok());
  auto seen = srv.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].target, "/_security/user/%2E%2E");
  EXPECT_EQ(seen[1].target, "/_scripts/%2E");
}

// ok() reports that a response came back, whatever its status; the HTTP failure shows in IsError()
// and the body stays readable.
TEST(EndToEnd, ErrorStatusesAreResponses) {
  Server srv;
  srv.status = 404;
  auto client = Connect(srv);
  ASSERT_TRUE(client);
  auto res = client->API.Watcher.GetWatch("missing");
  ASSERT_TRUE(res.ok()) << res.error().message();
  EXPECT_EQ(res->StatusCode, 404);
  EXPECT_TRUE(res->IsError());
  EXPECT_EQ(res->Body, R"({"acknowledged":true})");
}

}  // namespace
