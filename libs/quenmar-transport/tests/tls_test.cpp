/*
 * Runs HTTPS exchanges against local servers to check which certificates the client accepts, by a
 * given authority, the system's authorities or a pinned fingerprint, and how it presents its own.
 * The certificates are made once per process and shared; each test serves a chain from them on a
 * server of its own. A helper builds a new client for each exchange and returns setup and
 * transport errors through the same result, so a test compares both in one way. The keep-alive
 * test alone holds on to one client. One test changes environment variables, which the whole
 * process shares.
 */
#include <gtest/gtest.h>
#include <openssl/x509.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "libs/quenmar-transport/tests/testsupport.h"
#include "libs/quenmar-transport/transport.h"

namespace qt = quenmartransport;
using testsupport::KeyCert;
using testsupport::LocalServer;
using testsupport::MakeCert;

namespace {

// Members are initialized in declaration order, so `ca` has to stay above `leaf` and `client`,
// which take its address as their issuer. A null issuer makes a certificate that none of the
// others vouches for.
struct Pki {
  KeyCert ca = MakeCert("test ca", nullptr, true, 1);
  KeyCert leaf = MakeCert("127.0.0.1", &ca, false, 2);
  KeyCert client = MakeCert("client", &ca, false, 3);
  KeyCert other_ca = MakeCert("other ca", nullptr, true, 4);
  // The attacker's own self-signed certificate.
  KeyCert attacker = MakeCert("127.0.0.1", nullptr, false, 5);
};

// Made on first use and never freed; the static pointer keeps it reachable, so a leak checker does
// not report it.
Pki& P() {
  static Pki* p = new Pki;
  return *p;
}

class TlsServer {
 public:
  // `chain_pem` is what the server presents (leaf first); `client_ca` set requires client certificates.
  TlsServer(const std::string& chain_pem, const std::string& key_pem, const std::string& client_ca = "")
      : cert_(dir_.Write("chain.pem", chain_pem)),
        key_(dir_.Write("key.pem", key_pem)),
        ca_(client_ca.empty() ? "" : dir_.Write("client-ca.pem", client_ca)),
        srv_(cert_.c_str(), key_.c_str(), ca_.empty() ? nullptr : ca_.c_str()) {
    // The route is set before Start(), which hands the server to its listening thread.
    srv_.server.Get("/",
                    [](const httplib::Request&, httplib::Response& res) { res.set_content("secure", "text/plain"); });
    // Returns once the server is running, so Base() already holds the bound port.
    srv_.Start();
  }
  std::string Base() const { return srv_.Base("https"); }
  size_t Connections() { return srv_.Connections(); }

 private:
  // The order of these members matters: the directory must exist before the PEM files are written
  // into it, and the paths before the server that is built from them. Destruction runs the other
  // way, so the server stops before its files go.
  testsupport::TempDir dir_;
  std::string cert_, key_, ca_;
  LocalServer<httplib::SSLServer> srv_;
};

// One exchange with a new client. `cfg` is a copy, so the caller can change its own and call
// again. The request carries only a path; the host comes from URLs. Retry is off and the timers
// never fire by themselves, so the result is that of a single attempt.
common::Result<qt::Response> Get(const std::string& base, qt::Config cfg) {
  cfg.URLs = {qt::URL::Parse(base).value()};
  cfg.DisableRetry = true;
  cfg.Timers = std::make_shared<testsupport::FakeTimers>();
  auto client = qt::New(std::move(cfg));
  if (!client.ok()) return client.error();
  qt::Request r;
  r.url.path = "/";
  return client.value()->Perform(r);
}

TEST(Tls, CustomAuthorityAcceptedUnknownRefusedInsecureSkips) {
  TlsServer srv(P().leaf.cert_pem, P().leaf.key_pem);
  qt::Config cfg;
  cfg.CACert = P().ca.cert_pem;
  auto ok = Get(srv.Base(), cfg);
  ASSERT_TRUE(ok.ok()) << ok.error().message();
  EXPECT_EQ(ok->body, "secure");

  // The system roots alone do not know the test authority.
  auto sys = Get(srv.Base(), qt::Config{});
  ASSERT_FALSE(sys.ok());
  // The request's name in front shows that the client was built and the exchange failed; errors
  // from building it, as below, have no such prefix.
  EXPECT_NE(sys.error().message().find("Get \"" + srv.Base() + "/\": "), std::string::npos);

  // Same server and chain as the accepted case; only the trusted authority differs.
  cfg.CACert = P().other_ca.cert_pem;
  EXPECT_FALSE(Get(srv.Base(), cfg).ok());

  auto insecure = std::make_shared<qt::HTTPTransport>();
  insecure->TLS = qt::TLSConfig{};
  insecure->TLS->InsecureSkipVerify = true;
  qt::Config icfg;
  icfg.Transport = insecure;
  EXPECT_TRUE(Get(srv.Base(), icfg).ok());

  // CA texts without a certificate, and CAs on a foreign transport kind.
  for (std::string bad : {std::string(), std::string("not a pem"), P().ca.key_pem}) {
    // CACert is optional: one that is set but yields no certificate is an error, while one left
    // unset falls to the system's authorities. The last text is well-formed PEM, but of a key.
    qt::Config bc;
    bc.CACert = bad;
    EXPECT_EQ(Get(srv.Base(), bc).error().message(), "unable to add CA certificate");
  }
  struct Foreign : qt::RoundTripper {
    common::Result<qt::Response> RoundTrip(qt::Request&) override { return qt::Response{}; }
    std::string TypeName() const override { return "*tests.Foreign"; }
  };
  qt::Config fc;
  fc.Transport = std::make_shared<Foreign>();
  fc.CACert = P().ca.cert_pem;
  EXPECT_EQ(Get(srv.Base(), fc).error().message(), "unable to set CA certificate for transport of type *tests.Foreign");
  // Cleared first, since a CACert on this transport fails before the fingerprint could matter.
  fc.CACert.reset();
  fc.CertificateFingerprint = "00";
  EXPECT_TRUE(Get(srv.Base(), fc).ok()) << "a fingerprint is ignored on foreign transports";
}

TEST(Tls, ClientCertificates) {
  TlsServer srv(P().leaf.cert_pem, P().leaf.key_pem, P().ca.cert_pem);
  qt::Config cfg;
  cfg.CACert = P().ca.cert_pem;
  // Only the failure is checked: where in the exchange the refusal shows depends on the TLS
  // version.
  EXPECT_FALSE(Get(srv.Base(), cfg).ok()) << "the server requires a client certificate";

  testsupport::TempDir dir;
  auto pair = qt::LoadX509KeyPair(dir.Write("c.pem", P().client.cert_pem), dir.Write("k.pem", P().client.key_pem));
  ASSERT_TRUE(pair.ok()) << pair.error().message();
  auto t = std::make_shared<qt::HTTPTransport>();
  t->TLS = qt::TLSConfig{};
  t->TLS->ClientCertificate = pair.value();
  cfg.Transport = t;
  auto res = Get(srv.Base(), cfg);
  ASSERT_TRUE(res.ok()) << res.error().message();
  EXPECT_EQ(res->body, "secure");
  EXPECT_FALSE(t->TLS->RootCAs.has_value()) << "the caller's transport is not changed";

  // Only the first path is missing, and the error names it.
  EXPECT_EQ(qt::LoadX509KeyPair(dir.path() + "/missing.pem", dir.path() + "/k.pem").error().message(),
            "open " + dir.path() + "/missing.pem: No such file or directory");
  // Each half is valid alone; the pair is refused because the key belongs to another certificate.
  EXPECT_EQ(qt::X509KeyPair(P().client.cert_pem, P().leaf.key_pem).error().message(),
            "tls: private key does not match public key");
  EXPECT_EQ(qt::X509KeyPair("junk", P().leaf.key_pem).error().message(),
            "tls: failed to find any PEM data in certificate input");
}

TEST(Tls, FingerprintPinning) {
  TlsServer direct(P().attacker.cert_pem, P().attacker.key_pem);             // self-signed leaf, pinned directly
  TlsServer chained(P().leaf.cert_pem + P().ca.cert_pem, P().leaf.key_pem);  // pin on the presented CA
  // The attack: the attacker's own leaf followed by the public pinned certificate.
  TlsServer appended(P().attacker.cert_pem + P().ca.cert_pem, P().attacker.key_pem);

  // No authority is set, so acceptance rests on the pin alone.
  auto pin = [](const std::string& fp) {
    qt::Config c;
    c.CertificateFingerprint = fp;
    return c;
  };
  const std::string leaf_pin = testsupport::Sha256Hex(P().attacker.cert);
  const std::string ca_pin = testsupport::Sha256Hex(P().ca.cert);

  auto r = Get(direct.Base(), pin(leaf_pin));
  ASSERT_TRUE(r.ok()) << r.error().message();
  std::string upper = leaf_pin;
  for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_TRUE(Get(direct.Base(), pin(upper)).ok()) << "hex digits of either case";

  // The pinned certificate is not the leaf but its issuer, and the leaf is really signed by it.
  // The appended chain below presents the same CA behind a leaf it did not sign.
  r = Get(chained.Base(), pin(ca_pin));
  ASSERT_TRUE(r.ok()) << r.error().message();

  const std::string wrong = testsupport::Sha256Hex(P().other_ca.cert);
  auto bad = Get(direct.Base(), pin(wrong));
  ASSERT_FALSE(bad.ok());
  // The fingerprint in the message is the configured one, not the server's.
  EXPECT_EQ(bad.error().message(), "Get \"" + direct.Base() + "/\": fingerprint mismatch, provided: " + wrong);

  auto attack = Get(appended.Base(), pin(ca_pin));
  ASSERT_FALSE(attack.ok()) << "a chain that merely contains the pinned certificate is refused";
  EXPECT_NE(attack.error().message().find("fingerprint mismatch, provided: " + ca_pin), std::string::npos);

  // A truncated or non-hex pin never matches.
  EXPECT_FALSE(Get(direct.Base(), pin(leaf_pin.substr(0, 63))).ok());
  // A SHA-256 in hex has 64 digits: the pin above is one short, this one has all 64 behind two
  // characters that are not hex.
  EXPECT_FALSE(Get(direct.Base(), pin("zz" + leaf_pin)).ok());
}

// A transport without authorities of its own trusts the system's, and SSL_CERT_FILE and SSL_CERT_DIR
// name them in place of the distributions' places.
TEST(Tls, SystemAuthoritiesNamedByTheEnvironment) {
  TlsServer srv(P().leaf.cert_pem, P().leaf.key_pem);
  testsupport::TempDir dir;
  // The matching authority comes second, so reading only the first certificate of the file would
  // fail the case.
  const std::string bundle = dir.Write("bundle.pem", P().other_ca.cert_pem + P().ca.cert_pem);
  // A directory's certificates are found by the hash of their subject.
  char hashed[16];
  // OpenSSL looks for eight hex digits of the hash, then a sequence number, 0 for the first
  // subject with that hash.
  std::snprintf(hashed, sizeof hashed, "%08lx.0", X509_subject_name_hash(P().ca.cert));
  std::filesystem::create_directory(dir.path() + "/certs");
  dir.Write(std::string("certs/") + hashed, P().ca.cert_pem);
  // The directory case is a colon-separated list whose first entry does not exist, so the search
  // must go on to the second. The missing file is an error that names its path.
  struct Case {
    const char* var;
    std::string value;
    std::string error;  // empty: the exchange succeeds
  } cases[] = {
      {"SSL_CERT_FILE", bundle, ""},
      {"SSL_CERT_DIR", dir.path() + "/none:" + dir.path() + "/certs", ""},
      {"SSL_CERT_FILE", dir.path() + "/missing.pem", dir.path() + "/missing.pem"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.var) + "=" + c.value);
    setenv(c.var, c.value.c_str(), 1);
    auto r = Get(srv.Base(), qt::Config{});
    // Unset before the assertions, since a failing ASSERT leaves the test at once and would pass
    // the variable on to later ones.
    unsetenv(c.var);
    if (c.error.empty()) {
      ASSERT_TRUE(r.ok()) << r.error().message();
      EXPECT_EQ(r->body, "secure");
    } else {
      ASSERT_FALSE(r.ok());
      EXPECT_NE(r.error().message().find(c.error), std::string::npos) << r.error().message();
    }
  }
  EXPECT_FALSE(Get(srv.Base(), qt::Config{}).ok()) << "the environment is read by each new transport";
}

TEST(Tls, KeepAliveOverTls) {
  TlsServer srv(P().leaf.cert_pem, P().leaf.key_pem);
  qt::Config cfg;
  cfg.CACert = P().ca.cert_pem;
  cfg.URLs = {qt::URL::Parse(srv.Base()).value()};
  // Built here rather than through Get(), which would make a new client, and so a new connection,
  // for each request.
  auto client = qt::New(cfg).value();
  for (int i = 0; i < 10; ++i) {
    qt::Request r;
    r.url.path = "/";
    ASSERT_TRUE(client->Perform(r).ok());
  }
  // The server counts distinct client ports, so ten requests from one port mean one connection.
  EXPECT_EQ(srv.Connections(), 1u);
}

}  // namespace
