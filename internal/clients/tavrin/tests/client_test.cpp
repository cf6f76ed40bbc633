// The Tavrin client's HTTP stack: headers on every request, the server URL, CA files and the
// debug dumps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "internal/clients/tavrin/tavrin.h"
#include "libs/openapi/testsupport/recorder.h"

namespace {

using openapi::testsupport::Recorded;
using openapi::testsupport::Recorder;

// Dumps are on from the start: the log level is read when the log is first used.
const bool kLevelSet = [] {
  // Cleared so that a value inherited from the shell cannot compete with the TF_LOG set next.
  unsetenv("TF_LOG_PROVIDER");
  // The final 1 replaces a TF_LOG that is already set.
  setenv("TF_LOG", "DEBUG", 1);
  return true;
}();

// Builds a client and records a failure without ending the test, in which case the caller gets a
// null pointer. The error message is only evaluated when the check fails.
std::shared_ptr<clients::tavrin::Client> Make(const clients::tavrin::Config& cfg) {
  auto c = clients::tavrin::NewClient(cfg);
  EXPECT_TRUE(c.ok()) << c.error().message();
  return c.ok() ? *c : nullptr;
}

// Collects each Authorization value instead of the first, so a test can tell one header from two.
// Names are compared without regard to case, as HTTP header names are.
std::vector<std::string> Authorizations(const Recorded& r) {
  std::vector<std::string> out;
  for (const auto& [k, v] : r.headers) {
    if (strcasecmp(k.c_str(), "Authorization") == 0) out.push_back(v);
  }
  return out;
}

TEST(TavrinClient, XsrfOnChangingRequestsOnly) {
  Recorder server;
  auto c = Make({server.URL(), "", "", "", false, {}});
  const common::Context bg = common::Context::Background();
  struct Row {
    const char* method;
    std::function<void()> call;
  };
  // The calls go through the public operations, so the method comes from the generated client. Ids
  // and bodies are placeholders and the results are dropped: only the recorded request counts.
  const Row rows[] = {
      {"GET", [&] { clients::tavrin::GetOutput(bg, *c, "o"); }},
      {"POST", [&] { clients::tavrin::CreateOutput(bg, *c, {}); }},
      {"PUT", [&] { clients::tavrin::UpdateTavrinServerHost(bg, *c, "h", {}); }},
      {"DELETE", [&] { clients::tavrin::DeleteOutput(bg, *c, "o"); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.method);
    // Keeps the check below from reading a request of the row before.
    server.Clear();
    row.call();
    auto r = server.Last();
    EXPECT_EQ(r.method, row.method);
    // A GET has to show the header as empty text.
    EXPECT_EQ(r.HeaderFold("pvn-xsrf"), std::string(row.method) == "GET" ? "" : "true");
  }
}

TEST(TavrinClient, Credentials) {
  Recorder server;
  struct Row {
    const char* name;
    const char* user;
    const char* pass;
    const char* key;
    std::vector<std::string> want;
  };
  // The expected lists follow the order of choice in Transport::RoundTrip: a key wins, then a user
  // name, and with neither no header is set. A password alone therefore gives an empty list, while
  // a user name is enough for Basic even when its password is empty.
  const Row rows[] = {
      {"none", "", "", "", {}},
      {"password without user name sends nothing", "", "secret", "", {}},
      {"user name with an empty password", "bob", "", "", {"Basic Ym9iOg=="}},
      {"user name and password", "bob", "pw", "", {"Basic Ym9iOnB3"}},
      {"API key", "", "", "K1", {"ApiKey K1"}},
      // The user name is often inherited from the search engine's settings: the key alone goes out.
      {"user name, password and API key", "bob", "pw", "K1", {"ApiKey K1"}},
      {"user name with an empty password and API key", "bob", "", "K1", {"ApiKey K1"}},
      {"password and API key", "", "secret", "K1", {"ApiKey K1"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The transport keeps a constant copy of its configuration, so each row needs a client of its
    // own.
    auto c = Make({server.URL(), row.user, row.pass, row.key, false, {}});
    server.Clear();
    clients::tavrin::GetAgentPolicy(common::Context::Background(), *c, "p");
    // Comparing whole lists also fails when a second Authorization value goes out beside the right
    // one.
    EXPECT_EQ(Authorizations(server.Last()), row.want);
  }
}

// A key read from a file keeps its line feed, or holds a line break inside: the call fails with the
// transport's refusal before anything reaches the server, and the dump of the refused request
// shows no part of the key.
TEST(TavrinClient, KeyWithALineBreakIsRefusedUnsent) {
  Recorder server;
  // The first key ends in a line feed; the second has a break inside, after which the rest would
  // read as a header of its own.
  for (const std::string key : {"KEY-PART-ONE\n", "KEY-PART-ONE\r\nX-Injected: KEY-PART-TWO"}) {
    SCOPED_TRACE(key);
    auto c = Make({server.URL(), "", "", key, false, {}});
    testing::internal::CaptureStderr();
    auto [policy, d] = clients::tavrin::GetAgentPolicy(common::Context::Background(), *c, "p");
    const std::string log = testing::internal::GetCapturedStderr();
    // Stops the test here if the count is wrong, as d[0] is read next.
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].Summary, "Get \"" + server.URL() +
                                "/api/tavrin/agent_policies/p\": invalid value for header \"Authorization\": it holds "
                                "a control character (a line break at its end, as a value read with file() often "
                                "has, is dropped with trimspace())");
    // The server is shared by both keys, so this count covers the refusals of the whole loop so
    // far.
    EXPECT_EQ(server.Connections(), 0u);
    EXPECT_NE(log.find("Tavrin API Request Details:"), std::string::npos) << log;
    // Both parts are looked for under either key, though only the second key holds KEY-PART-TWO.
    for (const char* part : {"KEY-PART-ONE", "KEY-PART-TWO"}) EXPECT_EQ(log.find(part), std::string::npos) << log;
  }
}

TEST(TavrinClient, ServerUrlKeepsItsBasePath) {
  Recorder server;
  // With and without the final slash, NewClient strips the slashes and adds one, so both bases
  // resolve to the same path.
  for (const std::string& base : {server.URL() + "/pravine", server.URL() + "/pravine/"}) {
    SCOPED_TRACE(base);
    auto c = Make({base, "", "", "", false, {}});
    // The client's URL field keeps the user's spelling; only the generated client gets the
    // normalized address.
    EXPECT_EQ(c->URL, base);
    server.Clear();
    clients::tavrin::GetOutput(common::Context::Background(), *c, "o1");
    EXPECT_EQ(server.Last().target, "/pravine/api/tavrin/outputs/o1");
  }
}

TEST(TavrinClient, CertificateFiles) {
  const std::string dir = ::testing::TempDir();
  const std::string empty = dir + "/tavrin-empty.pem";
  // The file can be read but holds no certificate block, which sets it apart from the file that
  // cannot be opened.
  std::ofstream(empty) << "no certificate here\n";
  const std::string missing = dir + "/tavrin-missing.pem";
  // Removes a leftover of an earlier run, so that opening the file is sure to fail.
  std::remove(missing.c_str());

  // A file without certificates is no error.
  EXPECT_TRUE(clients::tavrin::NewClient({"https://127.0.0.1:1", "", "", "", false, {empty}}).ok());
  // The readable file comes first, so the error must name the second one and not merely the first
  // in the list.
  auto bad = clients::tavrin::NewClient({"https://127.0.0.1:1", "", "", "", false, {empty, missing}});
  ASSERT_FALSE(bad.ok());
  // rfind with position 0 tests for a prefix. The reason after the colon comes from the failed
  // open, so its wording is left out of the check.
  EXPECT_EQ(bad.error().message().rfind("unable to open CA certificate file \"" + missing + "\": ", 0), 0u)
      << bad.error().message();
}

TEST(TavrinClient, DumpsHideCredentialsKeysAndVariables) {
  Recorder server;
  // The answer carries a key of its own, so the response dump is tested as well as the request
  // dump.
  server.Answer(200, "OK",
                R"({"items":[{"id":"t1","api_key":"ENROLL-KEY-SECRET","api_key_id":"k1","active":true,)"
                R"("created_at":"2024-01-01"}],"list":[],"page":1,"perPage":20,"total":1})");
  // Password and key are both set: only the key is sent, yet neither may show up in the log.
  auto c = Make({server.URL(), "bob", "PASSWORD-SECRET", "APIKEY-SECRET", false, {}});
  const common::Context bg = common::Context::Background();
  pvapi::PackagePolicyRequest req;
  req.Name = "p";
  req.Package = {std::nullopt, "nginx", std::nullopt, std::nullopt, "1.0.0"};
  // The values must stay hidden whatever the variable is called: api_url does not sound secret,
  // but its value is checked too.
  req.Vars = pvapi::AnyMap{{"password", "VAR-SECRET-1"}, {"api_url", "VAR-SECRET-2"}};
  pvapi::PackagePolicyInput input;
  // Variables also sit inside inputs, one level deeper than the policy's own.
  input.Vars = pvapi::AnyMap{{"token", "VAR-SECRET-3"}};
  req.Inputs = std::map<std::string, pvapi::PackagePolicyInput>{{"in", input}};

  testing::internal::CaptureStderr();
  auto [tokens, d] = clients::tavrin::GetEnrollmentTokens(bg, *c);
  // The result is dropped, since this call is made for the dump of its request body.
  clients::tavrin::CreatePackagePolicy(bg, *c, req);
  const std::string log = testing::internal::GetCapturedStderr();

  // Stops the test here when there is no list, as tokens is dereferenced next.
  ASSERT_TRUE(tokens) << (d.empty() ? "" : d[0].Summary);
  EXPECT_EQ(tokens->at(0).ApiKey, "ENROLL-KEY-SECRET");  // the caller gets the answer as sent
  // These three checks show that dumps were written at all; with an empty log the search for
  // secrets below would pass without proving anything.
  EXPECT_NE(log.find("Tavrin API Request Details:"), std::string::npos) << log;
  EXPECT_NE(log.find("Tavrin API Response Details:"), std::string::npos) << log;
  EXPECT_NE(log.find("Pvn-Xsrf: true"), std::string::npos) << log;
  for (const char* secret : {"PASSWORD-SECRET", "APIKEY-SECRET", "Ym3eDzOUG3KRG4NCFBZBW7WYXK", "ENROLL-KEY-SECRET",
                             "VAR-SECRET-1", "VAR-SECRET-2", "VAR-SECRET-3"}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in\n" << log;
  }
}

}  // namespace
