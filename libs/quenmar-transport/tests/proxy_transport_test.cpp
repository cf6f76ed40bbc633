// HTTPTransport through a real local proxy: the decision of each request reaches libcurl, credentials
// go as proxy authentication, and a handle reused for a request with another decision keeps none of
// the previous one.
#include <gtest/gtest.h>

#include <map>

#include "libs/quenmar-transport/roundtrip.h"
#include "libs/quenmar-transport/tests/testsupport.h"
#include "testing/fakeproxy/fakeproxy.h"

namespace qt = quenmartransport;
using testsupport::LocalServer;

namespace {

// Answers every request with the Host header it came with, so a test sees where it arrived.
template <class S>
void ServeHost(LocalServer<S>& srv) {
  auto echo = [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("host " + req.get_header_value("Host"), "text/plain");
  };
  srv.server.Get(".*", echo);
  srv.server.Post(".*", echo);
}

fakeproxy::Options Leading(std::map<std::string, std::string> names, std::string username = "",
                           std::string password = "") {
  fakeproxy::Options o;
  o.names = std::move(names);
  o.username = std::move(username);
  o.password = std::move(password);
  return o;
}

std::shared_ptr<qt::HTTPTransport> Through(const std::string& http_proxy, const std::string& https_proxy = "") {
  auto t = std::make_shared<qt::HTTPTransport>();
  t->Proxies = std::make_shared<qt::ProxyConfig>(qt::ProxyConfig::Values{http_proxy, https_proxy, ""});
  // One handle: every request after the first reuses it.
  t->MaxIdleHandles = 1;
  return t;
}

common::Result<qt::Response> Send(qt::HTTPTransport& t, const std::string& method, const std::string& url) {
  qt::Request r;
  r.method = method;
  r.url = qt::URL::Parse(url).value();
  if (method == "POST") r.body = "{}";
  return t.RoundTrip(r);
}

std::vector<std::string> Targets(fakeproxy::Server& proxy) {
  std::vector<std::string> out;
  for (const auto& s : proxy.Record()) {
    out.push_back(s.method + " " + s.target + " " + std::to_string(s.status) + (s.authorized ? "" : " unauthorized"));
  }
  return out;
}

TEST(ProxyTransport, DecisionPerRequestOnOneHandle) {
  LocalServer<> srv;
  ServeHost(srv);
  srv.Start();
  const std::string port = std::to_string(srv.port);
  fakeproxy::Server proxy(Leading({{"svc.test", "127.0.0.1:" + port}}, "proxy-user", "p@ss:word"));
  const std::string creds_url = "http://proxy-user:p%40ss%3Aword@127.0.0.1:" + std::to_string(proxy.Port());
  auto t = Through(creds_url);

  struct Step {
    const char* method;
    std::string url;
    std::string want_body;
  };
  const Step steps[] = {
      {"GET", "http://svc.test:" + port + "/a", "host svc.test:" + port},
      {"GET", "http://localhost:" + port + "/b", "host localhost:" + port},
      {"POST", "http://svc.test/c", "host svc.test"},
      {"GET", "http://127.0.0.1:" + port + "/d", "host 127.0.0.1:" + port},
      {"GET", "http://svc.test/e", "host svc.test"},
  };
  for (const Step& s : steps) {
    auto r = Send(*t, s.method, s.url);
    ASSERT_TRUE(r.ok()) << s.url << ": " << r.error().message();
    EXPECT_EQ(r->status_code, 200) << s.url;
    EXPECT_EQ(r->body, s.want_body) << s.url;
  }
  EXPECT_EQ(t->HandlesCreated(), 1u);
  // Only the named service went through the proxy, each time with the credentials.
  EXPECT_EQ(Targets(proxy), (std::vector<std::string>{"GET http://svc.test:" + port + "/a 200",
                                                      "POST http://svc.test/c 200", "GET http://svc.test/e 200"}));
  EXPECT_EQ(srv.Requests(), 5u);
}

TEST(ProxyTransport, CredentialsRefusedAndNeverInMessages) {
  LocalServer<> srv;
  ServeHost(srv);
  srv.Start();
  fakeproxy::Server proxy(Leading({{"svc.test", "127.0.0.1:" + std::to_string(srv.port)}}, "proxy-user", "right-one"));

  // Wrong credentials: the proxy's own answer comes back.
  auto wrong = Through("http://proxy-user:wrong-one@127.0.0.1:" + std::to_string(proxy.Port()));
  auto r = Send(*wrong, "GET", "http://svc.test/x");
  ASSERT_TRUE(r.ok()) << r.error().message();
  EXPECT_EQ(r->status_code, 407);
  // None at all, and a name the proxy does not know.
  auto none = Through("127.0.0.1:" + std::to_string(proxy.Port()));
  EXPECT_EQ(Send(*none, "GET", "http://svc.test/x")->status_code, 407);
  auto right = Through("http://proxy-user:right-one@127.0.0.1:" + std::to_string(proxy.Port()));
  EXPECT_EQ(Send(*right, "GET", "http://elsewhere.test/x")->status_code, 502);
  EXPECT_EQ(Targets(proxy),
            (std::vector<std::string>{"GET http://svc.test/x 407 unauthorized",
                                      "GET http://svc.test/x 407 unauthorized", "GET http://elsewhere.test/x 502"}));

  // A proxy where nothing listens: the error names the request, never the proxy's password.
  testsupport::ClosedPort dead;
  const std::string dead_url = "http://proxy-user:hidden-pw@127.0.0.1:" + std::to_string(dead.port);
  for (const char* url : {"http://svc.test/x", "https://svc.test/x"}) {
    auto to_dead = Through(dead_url, dead_url);
    auto e = Send(*to_dead, "GET", url);
    ASSERT_FALSE(e.ok()) << url;
    EXPECT_EQ(e.error().message().find("hidden-pw"), std::string::npos) << e.error().message();
    EXPECT_NE(e.error().message().find(std::string("Get \"") + url + "\""), std::string::npos) << e.error().message();
  }
}

// libcurl would send even 127.0.0.1 to http_proxy or ALL_PROXY: its own reading never applies.
TEST(ProxyTransport, LibcurlReadsNoVariable) {
  LocalServer<> srv;
  ServeHost(srv);
  srv.Start();
  testsupport::ClosedPort dead;
  const std::string dead_url = "http://127.0.0.1:" + std::to_string(dead.port);
  const char* names[] = {"http_proxy", "ALL_PROXY", "all_proxy"};
  for (const char* n : names) setenv(n, dead_url.c_str(), 1);
  auto t = Through("", "");
  auto r = Send(*t, "GET", srv.Base() + "/x");
  for (const char* n : names) unsetenv(n);
  ASSERT_TRUE(r.ok()) << r.error().message();
  EXPECT_EQ(r->body, "host 127.0.0.1:" + std::to_string(srv.port));
}

TEST(ProxyTransport, HttpsThroughConnect) {
  auto ca = testsupport::MakeCert("proxy test ca", nullptr, true, 1);
  auto leaf = testsupport::MakeCert("svc.test", &ca, false, 2, "DNS:svc.test,IP:127.0.0.1,DNS:localhost");
  const common::testsupport::CertsFreed freed{&ca, &leaf};
  testsupport::TempDir dir;
  const std::string cert = dir.Write("cert.pem", leaf.cert_pem), key = dir.Write("key.pem", leaf.key_pem);
  LocalServer<httplib::SSLServer> srv(cert.c_str(), key.c_str());
  ServeHost(srv);
  srv.Start();
  const std::string port = std::to_string(srv.port);
  fakeproxy::Server proxy(Leading({{"svc.test", "127.0.0.1:" + port}}));
  auto t = Through("", "http://127.0.0.1:" + std::to_string(proxy.Port()));
  t->TLS = qt::TLSConfig{ca.cert_pem, std::nullopt, false};

  // The server's certificate is checked against the name asked for, through the tunnel.
  const std::pair<std::string, std::string> steps[] = {
      {"https://svc.test/a", "host svc.test"},
      {"https://127.0.0.1:" + port + "/b", "host 127.0.0.1:" + port},
      {"https://svc.test:8443/c", "host svc.test:8443"},
  };
  for (const auto& [url, want] : steps) {
    auto r = Send(*t, "GET", url);
    ASSERT_TRUE(r.ok()) << url << ": " << r.error().message();
    EXPECT_EQ(r->body, want) << url;
  }
  EXPECT_EQ(Targets(proxy), (std::vector<std::string>{"CONNECT svc.test:443 200", "CONNECT svc.test:8443 200"}));
}

}  // namespace

namespace {

// An https:// proxy is trusted as the servers are: the configured authorities, the system's (here
// SSL_CERT_FILE), or no check at all with `insecure`.
TEST(ProxyTransport, HttpsProxyVerifiedAsTheServers) {
  auto ca = testsupport::MakeCert("proxy test ca", nullptr, true, 1);
  auto other_ca = testsupport::MakeCert("other ca", nullptr, true, 2);
  auto proxy_cert = testsupport::MakeCert("127.0.0.1", &ca, false, 3);
  auto leaf = testsupport::MakeCert("svc.test", &ca, false, 4, "DNS:svc.test");
  const common::testsupport::CertsFreed freed{&ca, &other_ca, &proxy_cert, &leaf};
  testsupport::TempDir dir;
  const std::string ca_file = dir.Write("ca.pem", ca.cert_pem);
  const std::string srv_cert = dir.Write("srv.pem", leaf.cert_pem), srv_key = dir.Write("srv-key.pem", leaf.key_pem);
  LocalServer<httplib::SSLServer> tls_srv(srv_cert.c_str(), srv_key.c_str());
  ServeHost(tls_srv);
  tls_srv.Start();
  LocalServer<> plain_srv;
  ServeHost(plain_srv);
  plain_srv.Start();
  fakeproxy::Options options;
  options.names = {{"svc.test", "127.0.0.1:" + std::to_string(tls_srv.port)},
                   {"plain.test", "127.0.0.1:" + std::to_string(plain_srv.port)}};
  options.tls_cert_file = dir.Write("proxy.pem", proxy_cert.cert_pem);
  options.tls_key_file = dir.Write("proxy-key.pem", proxy_cert.key_pem);
  fakeproxy::Server proxy(options);
  ASSERT_EQ(proxy.Url().rfind("https://", 0), 0u);

  struct Case {
    const char* name;
    std::optional<qt::TLSConfig> tls;
    const char* cert_file_env;  // SSL_CERT_FILE, for the system's authorities
    bool ok_http;               // through the proxy's TLS alone
    bool ok_https;              // and the server's inside it
    std::string pin = "";
  };
  const Case cases[] = {
      {"configured authority", qt::TLSConfig{ca.cert_pem, std::nullopt, false}, nullptr, true, true},
      {"another authority", qt::TLSConfig{other_ca.cert_pem, std::nullopt, false}, nullptr, false, false},
      {"insecure", qt::TLSConfig{other_ca.cert_pem, std::nullopt, true}, nullptr, true, true},
      {"the system's", std::nullopt, ca_file.c_str(), true, true},
      // A pin replaces the checks of every TLS connection, the proxy's too.
      {"the server pinned", std::nullopt, ca_file.c_str(), false, false, testsupport::Sha256Hex(leaf.cert)},
      {"the proxy pinned", std::nullopt, ca_file.c_str(), true, false, testsupport::Sha256Hex(proxy_cert.cert)},
  };
  for (const Case& c : cases) {
    for (const char* url : {"http://plain.test/p", "https://svc.test/s"}) {
      if (c.cert_file_env) setenv("SSL_CERT_FILE", c.cert_file_env, 1);
      auto t = Through(proxy.Url(), proxy.Url());
      t->TLS = c.tls;
      t->CertificateFingerprint = c.pin;
      auto r = Send(*t, "GET", url);
      if (c.cert_file_env) unsetenv("SSL_CERT_FILE");
      const bool want = std::string_view(url).rfind("https:", 0) == 0 ? c.ok_https : c.ok_http;
      EXPECT_EQ(r.ok(), want) << c.name << " " << url << ": " << (r.ok() ? r->body : r.error().message());
    }
  }
}

}  // namespace
