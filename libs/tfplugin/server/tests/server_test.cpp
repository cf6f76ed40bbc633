/*
 * Checks the building blocks of the plugin server inside the test process, without starting a
 * plugin. The call pool runs with a thread starter that the test can make refuse, so that both
 * queueing and growth can be seen. The text formats are compared with fixed strings and, where
 * there is a parser, read back through it. The certificate test examines the generated pair with
 * OpenSSL directly instead of relying on the code that made it.
 */
#include <openssl/bio.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <future>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "libs/tfplugin/server/call_pool.h"
#include "libs/tfplugin/server/certs.h"
#include "libs/tfplugin/server/serve.h"
#include "libs/tfplugin/testclient/testclient.h"

namespace tfplugin::server {
namespace {

using namespace std::chrono_literals;

// Waits until `done` holds, at most 10 s.
template <class F>
bool Eventually(F done) {
  // The condition is tested before the clock, so it is tried at least once, and again after each
  // sleep of 1 ms.
  for (auto until = std::chrono::steady_clock::now() + 10s; !done(); std::this_thread::sleep_for(1ms)) {
    if (std::chrono::steady_clock::now() > until) return false;
  }
  return true;
}

// Where no thread can be made, calls wait for the threads there are: none is dropped, and once
// threads can be made again every call starts at once.
TEST(CallPool, CallsWaitForAThreadWhereNoneCanBeMade) {
  // Atomic because the pool may call the starter from its own threads while the test changes the
  // flag.
  std::atomic<bool> refuse{true};
  std::atomic<int> started{0};
  // The first thread is let through even while `refuse` is set, which leaves the pool with exactly
  // one. From then on each request fails until the flag is cleared.
  CallPool pool({.reserve = 1, .idle = 100ms, .start_thread = [&](std::function<void()> work) {
                   if (refuse && started > 0) return false;
                   ++started;
                   std::thread(std::move(work)).detach();
                   return true;
                 }});
  // The reserve already exists once the constructor returns, before a call has been run.
  ASSERT_EQ(pool.Threads(), 1u);

  std::promise<void> release;
  // A shared future, so that each call holds its own copy and a single set_value releases them
  // all, including those that have not begun yet.
  std::shared_future<void> go = release.get_future().share();
  std::atomic<int> running{0}, finished{0};
  for (int i = 0; i < 8; ++i) {
    pool.Run([&, go] {
      ++running;
      go.wait();
      ++finished;
    });
  }
  ASSERT_TRUE(Eventually([&] { return running == 1; }));
  // Gives a second call time to start by mistake; without the pause the check could pass too
  // early.
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(running.load(), 1) << "the only thread runs one call at a time";
  release.set_value();
  // Seven of the eight calls had to queue behind the first, so reaching 8 shows that none was
  // lost.
  ASSERT_TRUE(Eventually([&] { return finished == 8; }));

  refuse = false;
  std::promise<void> release2;
  std::shared_future<void> go2 = release2.get_future().share();
  // Resetting is sound here: each call raises `running` before `finished`, so with 8 finished none
  // of them will touch it again.
  running = 0;
  for (int i = 0; i < 32; ++i) {
    pool.Run([&, go2] {
      ++running;
      go2.wait();
    });
  }
  // Each call blocks until released, so a count of 32 needs 32 threads at the same time.
  ASSERT_TRUE(Eventually([&] { return running == 32; }));
  release2.set_value();
  // Those beyond the reserve end once idle.
  EXPECT_TRUE(Eventually([&] { return pool.Threads() == 1; })) << pool.Threads();
}

TEST(Base64NoPad, RoundTripsEveryRemainderWithoutPadding) {
  // The length is given because the data begins with a zero byte, which would end a plain C
  // string. The 17 bytes are the 16 written ones and the literal's terminating zero.
  const std::string data = std::string("\x00\xff\x10 certificate\x80", 17);
  for (size_t n = 0; n <= data.size(); ++n) {
    std::string in = data.substr(0, n);
    std::string enc = Base64NoPad(in);
    EXPECT_EQ(enc.find('='), std::string::npos);
    // This is 4n/3 rounded up: 1 byte gives 2 characters, 2 give 3, and 3 give 4.
    EXPECT_EQ(enc.size(), (n * 4 + 2) / 3) << n;
    auto dec = Base64Decode(enc);
    ASSERT_TRUE(dec.ok()) << n;
    EXPECT_EQ(*dec, in);
  }
  EXPECT_EQ(Base64NoPad("ab"), "YWI");
  // Decoding accepts padded input as well, although the encoder writes none.
  EXPECT_EQ(*Base64Decode("YWI="), "ab");
  EXPECT_FALSE(Base64Decode("YW*").ok());
  // One character carries only 6 bits, too few for a byte.
  EXPECT_FALSE(Base64Decode("Y").ok());
}

TEST(ChooseProtocolVersion, NeedsSixWhenTheClientNegotiates) {
  // A result of 0 means that no offered version fits. Entries are compared whole, so "66" does not
  // count as 6, and a null pointer, a client that offers nothing, gets 6.
  struct Case {
    const char* offered;
    int want;
  } cases[] = {{"5,6", 6}, {"6,5", 6}, {"6", 6}, {" 5, 6 ", 6}, {nullptr, 6},
               {"5", 0},   {"4,5", 0}, {"", 0},  {"66", 0},     {"x,7", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(ChooseProtocolVersion(c.offered), c.want) << (c.offered ? c.offered : "(unset)");
}

TEST(HandshakeLine, FormatAndParse) {
  EXPECT_EQ(HandshakeLine("unix", "/tmp/p/plugin.sock", ""), "1|6|unix|/tmp/p/plugin.sock|grpc|");
  std::string der("\x30\x82\x01", 3);
  std::string line = HandshakeLine("tcp", "127.0.0.1:10001", der);
  EXPECT_EQ(line, "1|6|tcp|127.0.0.1:10001|grpc|MIIB");
  // The line is parsed with its newline, as it would be read from a plugin's stdout.
  auto h = testclient::ParseHandshake(line + "\n");
  ASSERT_TRUE(h.ok()) << h.error().message();
  EXPECT_EQ(h->core_version, 1);
  EXPECT_EQ(h->protocol_version, 6);
  EXPECT_EQ(h->network, "tcp");
  EXPECT_EQ(h->address, "127.0.0.1:10001");
  EXPECT_EQ(h->protocol, "grpc");
  EXPECT_EQ(h->cert_der, der);
  EXPECT_FALSE(testclient::ParseHandshake("Provider started").ok());
  EXPECT_FALSE(testclient::ParseHandshake("x|6|unix|/p|grpc|").ok());
}

TEST(ReattachConfig, TerraformShape) {
  auto j =
      nlohmann::json::parse(ReattachConfig("registry.terraform.io/quenmar/orvalis", 42, "unix", "/tmp/a/plugin.sock"));
  // Both sides are compared as parsed JSON, so key order and spacing do not matter.
  auto want = nlohmann::json::parse(R"({"registry.terraform.io/quenmar/orvalis":{"Protocol":"grpc",
      "ProtocolVersion":6,"Pid":42,"Test":true,"Addr":{"Network":"unix","String":"/tmp/a/plugin.sock"}}})");
  EXPECT_EQ(j, want);
}

TEST(GenerateCertificate, SelfSignedLocalhostP256ForBothEnds) {
  auto c = GenerateCertificate();
  ASSERT_TRUE(c.ok()) << c.error().message();
  ASSERT_TRUE(CheckPemCertificates(c->cert_pem).ok());
  EXPECT_NE(c->key_pem.find("PRIVATE KEY"), std::string::npos);
  auto pem = DerToPem(c->cert_der);
  ASSERT_TRUE(pem.ok());
  EXPECT_EQ(*pem, c->cert_pem);

  // d2i_X509 moves the pointer it is given past the parsed bytes, so it gets a separate variable.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(c->cert_der.data());
  X509* x = d2i_X509(nullptr, &p, static_cast<long>(c->cert_der.size()));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(X509_check_host(x, "localhost", 0, 0, nullptr), 1) << "DNS SAN localhost";
  // The certificate is its own issuer, so it must count as a CA and also be fit for the server and
  // client ends below.
  EXPECT_EQ(X509_check_ca(x), 1);
  EXPECT_EQ(X509_check_purpose(x, X509_PURPOSE_SSL_SERVER, 0), 1);
  EXPECT_EQ(X509_check_purpose(x, X509_PURPOSE_SSL_CLIENT, 0), 1);
  // Borrowed from `x`: it must not be freed by itself and is valid only until X509_free.
  EVP_PKEY* key = X509_get0_pubkey(x);
  char group[64] = {0};
  size_t len = 0;
  ASSERT_EQ(EVP_PKEY_get_group_name(key, group, sizeof group, &len), 1);
  EXPECT_STREQ(group, "prime256v1");
  EXPECT_EQ(X509_verify(x, key), 1) << "self-signed";
  // The BIO reads straight from the string without copying it. The key parsed from it is a
  // separate object that has to be freed here.
  BIO* kb = BIO_new_mem_buf(c->key_pem.data(), static_cast<int>(c->key_pem.size()));
  EVP_PKEY* priv = PEM_read_bio_PrivateKey(kb, nullptr, nullptr, nullptr);
  BIO_free(kb);
  ASSERT_NE(priv, nullptr) << c->key_pem;
  EXPECT_EQ(EVP_PKEY_eq(priv, key), 1) << "the key is the certificate's";
  EVP_PKEY_free(priv);
  time_t now = time(nullptr);
  // X509_cmp_time is negative when the certificate's time is not later than the given one and
  // positive when it is later. Together the checks place the start between 35 and 25 seconds ago.
  time_t before = now - 25, after = now - 35;
  EXPECT_LT(X509_cmp_time(X509_get0_notBefore(x), &before), 0) << "valid from about 30 s ago";
  EXPECT_GT(X509_cmp_time(X509_get0_notBefore(x), &after), 0);
  time_t next_month = now + 30L * 24 * 3600;
  EXPECT_GT(X509_cmp_time(X509_get0_notAfter(x), &next_month), 0);
  X509_free(x);

  auto other = GenerateCertificate();
  ASSERT_TRUE(other.ok());
  EXPECT_NE(other->cert_der, c->cert_der) << "fresh per call";
  EXPECT_FALSE(CheckPemCertificates("not a certificate").ok());
}

}  // namespace
}  // namespace tfplugin::server
