/*
 * Tests the layer below the typed API: how a Config and the environment become a transport, and
 * what BaseClient adds to or checks on each exchange. Configuration tests build a transport and
 * compare its URLs or its error text, with no server involved. Header, credential and product
 * tests send requests through Perform to a local Engine, then look at the last request it stored.
 * Environment variables are process-wide, so tests that change one hold an EnvGuard and set the
 * variable before building the client or transport that is to see it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <regex>

#include "libs/common/strings.h"
#include "libs/ferrisk-client/baseclient.h"
#include "libs/quenmar-transport/tests/testsupport.h"

namespace fc = ferriskclient;
namespace qt = quenmartransport;
using testsupport::LocalServer;

namespace {

fc::Config Addrs(std::vector<std::string> addrs, bool disable_meta = false) {
  fc::Config c;
  c.Addresses = std::move(addrs);
  c.DisableMetaHeader = disable_meta;
  return c;
}

// Returns the node URLs as the transport holds them after parsing and trimming, in its own order,
// so tests compare the resulting addresses rather than the configured text.
std::vector<std::string> UrlsOf(const fc::Config& cfg) {
  auto t = fc::NewTransport(cfg);
  EXPECT_TRUE(t.ok()) << t.error().message();
  std::vector<std::string> out;
  for (const auto& u : t.value()->URLs()) out.push_back(u.String());
  return out;
}

// Saves an environment variable and puts it back at the end of the scope, so that a test's changes
// do not reach later tests in the same process. Create it before the first setenv or unsetenv of
// that name.
struct EnvGuard {
  explicit EnvGuard(const char* name) : name_(name) {
    // Copied into a string because a later setenv may invalidate the pointer that getenv returned.
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~EnvGuard() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // Borrowed, not copied: the name must outlive the guard, as a string literal does.
  const char* name_;
  // Empty when the variable was not set at all, which is restored with unsetenv; a variable set to
  // an empty string is restored as such.
  std::optional<std::string> old_;
};

TEST(ClientRoot, AddressSelection) {
  EnvGuard env("FERRISK_URL");
  unsetenv("FERRISK_URL");
  EXPECT_EQ(UrlsOf({}), (std::vector<std::string>{"http://localhost:9200"}));
  // A variable that is set but empty counts as unset and gives the default address.
  setenv("FERRISK_URL", "", 1);
  EXPECT_EQ(UrlsOf({}), (std::vector<std::string>{"http://localhost:9200"}));

  setenv("FERRISK_URL", " http://a:9200/ ,\thttps://b:9201//", 1);
  auto t = fc::NewTransport({}).value();
  // Two addresses give a pool that tracks node status; a single address, checked further down,
  // gives the simpler single-connection pool.
  EXPECT_NE(dynamic_cast<qt::StatusConnectionPool*>(t->pool().get()), nullptr);
  EXPECT_EQ(UrlsOf({}), (std::vector<std::string>{"http://a:9200", "https://b:9201"}));

  fc::Config listed;
  // FERRISK_URL still holds two other addresses here, which is what makes this a test of
  // precedence. Only the trailing slash goes; the path /base stays.
  listed.Addresses = {"http://x:1/", "http://y:2/base/"};
  EXPECT_EQ(UrlsOf(listed), (std::vector<std::string>{"http://x:1", "http://y:2/base"}))
      << "the list beats the environment";
  EXPECT_NE(dynamic_cast<qt::SingleConnectionPool*>(fc::NewTransport(Addrs({"http://x:1"})).value()->pool().get()),
            nullptr);

  fc::Config both;
  both.Addresses = {"http://x:1"};
  // The part after the colon is not valid base64, yet the error is about the conflict: that check
  // comes before any decoding.
  both.CloudID = "a:b";
  EXPECT_EQ(fc::NewTransport(both).error().message(), "cannot create client: both Addresses and CloudID are set");

  fc::Config bad;
  // One address that cannot be parsed fails the whole configuration, even though the first is
  // good.
  bad.Addresses = {"http://ok:1", "http://[::1:9200"};
  EXPECT_EQ(fc::NewTransport(bad).error().message(),
            "cannot create client: cannot parse url: parse \"http://[::1:9200\": missing ']' in host");

  fc::Config bad_ca;
  bad_ca.CACert = "nothing";
  EXPECT_EQ(fc::NewTransport(bad_ca).error().message(), "error creating transport: unable to add CA certificate");
}

TEST(ClientRoot, CloudIdDecoding) {
  // Standard base64 with padding, so the cases below can be written in plain text. For example h$d
  // is three bytes and becomes aCRk.
  auto encode = [](const std::string& s) {
    static const char* tbl = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size() because size() - 2 would wrap around for strings shorter than two
    // bytes. The loop leaves zero, one or two bytes for the padded endings.
    for (; i + 2 < s.size(); i += 3) {
      // The casts stop bytes of 0x80 and above from being sign-extended over their neighbours.
      unsigned v = (unsigned char)s[i] << 16 | (unsigned char)s[i + 1] << 8 | (unsigned char)s[i + 2];
      for (int k = 18; k >= 0; k -= 6) out.push_back(tbl[(v >> k) & 63]);
    }
    if (i + 1 == s.size()) {
      unsigned v = (unsigned char)s[i] << 16;
      out += std::string{tbl[v >> 18], tbl[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == s.size()) {
      // Two bytes left over fill three characters and one padding sign: the final ep of host$dep
      // becomes ZXA=.
      unsigned v = (unsigned char)s[i] << 16 | (unsigned char)s[i + 1] << 8;
      out += std::string{tbl[v >> 18], tbl[(v >> 12) & 63], tbl[(v >> 6) & 63], '='};
    }
    return out;
  };
  // The decoded text is split at the dollar signs. The second part goes in front of the first, and
  // a third part is ignored.
  EXPECT_EQ(fc::detail::AddrFromCloudID("name:" + encode("host.example$deploy$pravine")).value(),
            "https://deploy.host.example");
  EXPECT_EQ(fc::detail::AddrFromCloudID("name:" + encode("h$d")).value(), "https://d.h");
  // Exactly one colon is accepted; two and none give the same error.
  EXPECT_EQ(fc::detail::AddrFromCloudID("a:b:c").error().message(), "unexpected format: \"a:b:c\"");
  EXPECT_EQ(fc::detail::AddrFromCloudID("nocolon").error().message(), "unexpected format: \"nocolon\"");
  EXPECT_EQ(fc::detail::AddrFromCloudID("n:" + encode("nodollar")).error().message(),
            "invalid encoded value: [nodollar]");
  // The reported position counts from the start of the encoded part, not of the whole ID: the
  // asterisk is at index 2 of ab*d.
  EXPECT_EQ(fc::detail::AddrFromCloudID("n:ab*d").error().message(), "illegal base64 data at input byte 2");
  fc::Config cfg;
  cfg.CloudID = "n:!!!";
  EXPECT_EQ(fc::NewTransport(cfg).error().message(),
            "cannot create client: cannot parse CloudID: illegal base64 data at input byte 0");
  cfg.CloudID = "n:" + encode("host$dep");
  EXPECT_EQ(UrlsOf(cfg), (std::vector<std::string>{"https://dep.host"}));
}

// Any suffix after the leading number shrinks to a p, and text that does not start with a digit
// gives 0.0p, even when a number follows later, as in "devel +abc 1.2".
TEST(ClientRoot, VersionsUserAgentAndMetaHeader) {
  // clang-format off
  const std::pair<const char*, const char*> cases[] = {
      {"8.17.1", "8.17.1"}, {"8.0.0-SNAPSHOT", "8.0.0p"}, {"1.22rc1", "1.22p"}, {"devel +abc 1.2", "0.0p"}, {"abc", "0.0p"}};
  // clang-format on
  for (auto [in, want] : cases) EXPECT_EQ(fc::detail::BuildStrippedVersion(in), want) << in;
  // The platform and toolchain parts differ between machines and are matched by pattern; the
  // client version is literal and has to change along with the client's.
  EXPECT_TRUE(std::regex_match(fc::detail::DefaultUserAgent(),
                               std::regex(R"(cpp-ferrisk/8\.17\.1 \(linux \w+; \w+ [0-9.]+\))")))
      << fc::detail::DefaultUserAgent();
  auto t = fc::NewTransport({}).value();
  EXPECT_TRUE(std::regex_match(fc::detail::InitMetaHeader(*t),
                               std::regex(R"(fk=8\.17\.1,cpp=[0-9.]+p?,t=8\.6\.1,hc=[0-9.]+p?)")))
      << fc::detail::InitMetaHeader(*t);
  // An empty optional means the text is not a boolean, which is distinct from false.
  const std::pair<const char*, std::optional<bool>> bools[] = {
      {"1", true}, {"True", true}, {"F", false}, {"yes", {}}, {"", {}}};
  for (auto [in, want] : bools) EXPECT_EQ(common::ParseBool(in), want) << in;
}

// A search-engine stand-in that echoes what it received.
struct Engine {
  // Both handlers capture this, and they are registered before the server starts.
  Engine() {
    srv.server.Post(".*", [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
    srv.server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
    srv.Start();
  }
  // The lock serialises handler threads. Tests change status and product and read last without it,
  // which relies on no request being in flight at that moment.
  void Answer(const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mu);
    last = req;
    res.status = status;
    // An empty product leaves the header out altogether, instead of sending an empty value.
    if (!product.empty()) res.set_header("X-Quenmar-Product", product);
    res.set_content("{}", "application/json");
  }
  std::string Base() const { return srv.Base(); }
  LocalServer<> srv;
  std::mutex mu;
  httplib::Request last;
  int status = 200;
  std::string product = "Ferrisk";
};

// Perform takes the request by mutable reference, so tests build a new one for each call and
// headers cannot carry over.
qt::Request Req(const std::string& method, std::optional<std::string> body = {}) {
  qt::Request r;
  r.method = method;
  r.url.path = "/";
  r.body = std::move(body);
  return r;
}

TEST(ClientRoot, ClientMetaAndCompatibilityHeaders) {
  EnvGuard env("QUENMAR_CLIENT_APIVERSIONING");
  Engine e;
  unsetenv("QUENMAR_CLIENT_APIVERSIONING");
  auto client = fc::NewBaseClient(Addrs({e.Base()})).value();
  auto r = Req("GET");
  ASSERT_TRUE(client->Perform(r).ok());
  EXPECT_EQ(e.last.get_header_value("X-Quenmar-Client-Meta"), client->MetaHeader());
  EXPECT_FALSE(e.last.has_header("Accept"));
  r = Req("GET");
  // The lower-case name shows that the caller's value is found whatever its case. It is joined
  // behind the client's own with a comma, in one header.
  r.header.Set("x-quenmar-client-meta", "h=1");
  ASSERT_TRUE(client->Perform(r).ok());
  EXPECT_EQ(e.last.get_header_value_count("X-Quenmar-Client-Meta"), 1u);
  EXPECT_EQ(e.last.get_header_value("X-Quenmar-Client-Meta"), client->MetaHeader() + ",h=1");

  auto quiet = fc::NewBaseClient(Addrs({e.Base()}, true)).value();
  r = Req("GET");
  // Disabling the header also removes a value that the caller set.
  r.header.Set("X-Quenmar-Client-Meta", "mine");
  ASSERT_TRUE(quiet->Perform(r).ok());
  EXPECT_FALSE(e.last.has_header("X-Quenmar-Client-Meta"));

  // "yes" is not among the accepted boolean spellings, so the mode stays off.
  setenv("QUENMAR_CLIENT_APIVERSIONING", "yes", 1);
  EXPECT_FALSE(fc::NewBaseClient(Addrs({e.Base()})).value()->CompatibilityHeader());
  setenv("QUENMAR_CLIENT_APIVERSIONING", "true", 1);
  auto compat = fc::NewBaseClient(Addrs({e.Base()})).value();
  EXPECT_TRUE(compat->CompatibilityHeader());
  r = Req("GET");
  ASSERT_TRUE(compat->Perform(r).ok());
  EXPECT_EQ(e.last.get_header_value("Accept"), fc::kCompatibilityMediaType);
  // Without a body there is no Content-Type to rewrite, so only Accept is set. The POST below has
  // its existing value replaced, not joined by a second one.
  EXPECT_FALSE(e.last.has_header("Content-Type"));
  r = Req("POST", "{}");
  r.header.Set("Content-Type", "application/json");
  ASSERT_TRUE(compat->Perform(r).ok());
  EXPECT_EQ(e.last.get_header_value("Content-Type"), fc::kCompatibilityMediaType);
  EXPECT_EQ(e.last.get_header_value_count("Content-Type"), 1u);
}

TEST(ClientRoot, FirstAddressCredentialsServeOtherNodes) {
  Engine e;
  fc::Config cfg;
  // Both addresses lead to the same server, but only the first carries credentials. They override
  // Username and Password and also serve the second address.
  cfg.Addresses = {"http://first:pw@127.0.0.1:" + std::to_string(e.srv.port), e.Base() + "/"};
  cfg.Username = "ignored";
  cfg.Password = "ignored";
  auto client = fc::NewBaseClient(cfg).value();
  // Equal values collapse in the set, so a call sent without credentials or with the configured
  // ones would add a second entry.
  std::set<std::string> auths;
  for (int i = 0; i < 2; ++i) {
    auto r = Req("GET");
    ASSERT_TRUE(client->Perform(r).ok());
    auths.insert(e.last.get_header_value("Authorization"));
  }
  EXPECT_EQ(auths, (std::set<std::string>{"Basic Zmlyc3Q6cHc="}));
}

TEST(ClientRoot, ProductCheck) {
  Engine e;
  auto client = fc::NewBaseClient(Addrs({e.Base()})).value();
  e.product = "";
  e.status = 401;
  auto r = Req("GET");
  auto res = client->Perform(r);
  ASSERT_TRUE(res.ok()) << "error statuses are not checked";
  EXPECT_EQ(res->status_code, 401);

  e.status = 200;
  // The empty name sends no header and the lower-case one shows that the comparison is
  // case-sensitive. Neither failure is remembered: the genuine answer that follows passes.
  for (const char* wrong : {"", "ferrisk"}) {
    e.product = wrong;
    r = Req("GET");
    res = client->Perform(r);
    ASSERT_FALSE(res.ok());
    EXPECT_EQ(res.error().message(), fc::kProductCheckError);
  }
  e.product = "Ferrisk";
  r = Req("GET");
  ASSERT_TRUE(client->Perform(r).ok());
  e.product = "";
  r = Req("GET");
  EXPECT_TRUE(client->Perform(r).ok()) << "checking ends with the first genuine answer";

  // Concurrent first answers: all pass, the check runs once.
  e.product = "Ferrisk";
  auto fresh = fc::NewBaseClient(Addrs({e.Base()})).value();
  std::atomic<int> runs{0}, ok{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      auto st = fresh->DoProductCheck([&] {
        ++runs;
        // Keeps the first check open for a moment so that the other threads arrive while it runs;
        // they must still succeed without running their own.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return common::Status::Ok();
      });
      if (st.ok()) ++ok;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(ok.load(), 8);
  EXPECT_EQ(runs.load(), 1);
  // The same race again, this time through Perform and real answers.
  std::vector<std::thread> callers;
  std::atomic<int> passed{0};
  auto again = fc::NewBaseClient(Addrs({e.Base()})).value();
  for (int i = 0; i < 8; ++i) {
    callers.emplace_back([&] {
      auto rq = Req("GET");
      if (again->Perform(rq).ok()) ++passed;
    });
  }
  for (auto& t : callers) t.join();
  EXPECT_EQ(passed.load(), 8);
}

TEST(ClientRoot, MissingCapabilities) {
  // Implements nothing but Perform. BaseClient must report the optional abilities as absent: an
  // error for the two calls, a null pointer for instrumentation.
  struct Plain : qt::Interface {
    common::Result<qt::Response> Perform(qt::Request&) override { return qt::Response{}; }
  };
  fc::BaseClient b(std::make_shared<Plain>(), "m", false, false);
  EXPECT_EQ(b.Metrics().error().message(), "transport is missing method Metrics()");
  EXPECT_EQ(b.DiscoverNodes().error().message(), "transport is missing method DiscoverNodes()");
  EXPECT_EQ(b.InstrumentationEnabled(), nullptr);
}

}  // namespace
