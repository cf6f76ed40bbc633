// The generated-client holder against a recording server on 127.0.0.1: the decorator's headers, the
// server address, and what each data-view call makes of the answer's status.
#include <gtest/gtest.h>

#include "internal/clients/pravine_oapi/pravine_oapi.h"
#include "libs/openapi/testsupport/recorder.h"

namespace clients::pravine_oapi {
namespace {

using openapi::testsupport::Recorded;
using openapi::testsupport::Recorder;

// Returns each value sent under the name, ignoring case, in the order received. A list is used so
// that a header sent twice shows up as two entries and one not sent as an empty list.
std::vector<std::string> Values(const Recorded& r, const std::string& name) {
  std::vector<std::string> out;
  for (const auto& [k, v] : r.headers)
    if (strcasecmp(k.c_str(), name.c_str()) == 0) out.push_back(v);
  return out;
}

// No HTTP client is passed, so these tests run through the holder's own transport. A failure is
// recorded without stopping the test and null is returned, hence the ASSERT_TRUE after each call.
std::shared_ptr<Client> Make(const Config& cfg) {
  auto c = NewClient(cfg);
  EXPECT_TRUE(c.ok()) << c.error().message();
  return c.ok() ? *c : nullptr;
}

TEST(PravineOapiHolder, AddressKeepsTheConfiguredTextAndRequestsGoBeneathIt) {
  Recorder rec;
  // With and without a trailing slash, both addresses must lead to the same request path, while
  // the URL field keeps the text exactly as given.
  for (const std::string& url : {rec.URL() + "/base", rec.URL() + "/base/"}) {
    auto c = Make(Config{url, "", "", "", false, {}});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->URL, url);
    // The recorder serves both rounds; without clearing, the second would see two requests.
    rec.Clear();
    GetDataView(common::Context::Background(), *c, "default", "v1");
    ASSERT_EQ(rec.Requests().size(), 1u);
    // The default space is in the path too.
    EXPECT_EQ(rec.Requests()[0].Path(), "/base/s/default/api/data_views/data_view/v1") << url;
  }
}

TEST(PravineOapiHolder, PathValuesAreEscapedAsOneSegment) {
  Recorder rec;
  auto c = Make(Config{rec.URL(), "", "", "", false, {}});
  ASSERT_TRUE(c);
  // The id is chosen to break out of its segment if it were pasted in as it stands: its slashes
  // and dots would climb to another path and its "?" would start a query. Escaped, "/" becomes %2F
  // and "?" becomes %3F, so the dots remain plain text within one segment.
  GetDataView(common::Context::Background(), *c, "sp ace", "a/../../api/x?y");
  ASSERT_EQ(rec.Requests().size(), 1u);
  EXPECT_EQ(rec.Requests()[0].target, "/s/sp%20ace/api/data_views/data_view/a%2F..%2F..%2Fapi%2Fx%3Fy");
}

TEST(PravineOapiHolder, DecoratorHeaders) {
  struct Case {
    const char* name;
    std::string method;
    Config cfg;
    // The complete lists of expected values; an empty one means the header must not be sent.
    std::vector<std::string> xsrf, authorization;
  };
  const std::string basic = "Basic YWRtaW46czNjcmV0";  // admin:s3cret
  // The rows fix the precedence: an API key wins over a user name, a user name alone is enough for
  // basic credentials even with an empty password, and a password alone sends no Authorization.
  const std::vector<Case> cases = {
      {"GET without credentials", "GET", {"", "", "", "", false, {}}, {}, {}},
      {"GET with a user", "GET", {"", "admin", "s3cret", "", false, {}}, {}, {basic}},
      {"GET with a user and an empty password", "GET", {"", "admin", "", "", false, {}}, {}, {"Basic YWRtaW46"}},
      {"POST with an API key", "POST", {"", "", "", "k1", false, {}}, {"true"}, {"ApiKey k1"}},
      {"DELETE with only a password", "DELETE", {"", "", "s3cret", "", false, {}}, {"true"}, {}},
      // The user name is often inherited from the search engine's settings: the key alone goes out.
      {"POST with a user and an API key", "POST", {"", "admin", "s3cret", "k1", false, {}}, {"true"}, {"ApiKey k1"}},
      {"GET with a user, no password and an API key", "GET", {"", "admin", "", "k1", false, {}}, {}, {"ApiKey k1"}},
      {"DELETE with a password and an API key", "DELETE", {"", "", "s3cret", "k1", false, {}}, {"true"}, {"ApiKey k1"}},
  };
  Recorder rec;
  const common::Context ctx = common::Context::Background();
  for (const auto& tc : cases) {
    Config cfg = tc.cfg;
    // The recorder's address is known only at run time, so it is filled into a copy of the case's
    // configuration.
    cfg.URL = rec.URL();
    auto c = Make(cfg);
    ASSERT_TRUE(c);
    rec.Clear();
    // The method selects a data-view call that sends it. The results are ignored, as only the
    // headers of the request matter here.
    if (tc.method == "GET")
      GetDataView(ctx, *c, "s", "v");
    else if (tc.method == "DELETE")
      DeleteDataView(ctx, *c, "s", "v");
    else
      CreateDataView(ctx, *c, "s", {});
    ASSERT_EQ(rec.Requests().size(), 1u) << tc.name;
    const Recorded r = rec.Requests()[0];
    EXPECT_EQ(r.method, tc.method) << tc.name;
    EXPECT_EQ(Values(r, "pvn-xsrf"), tc.xsrf) << tc.name;
    EXPECT_EQ(Values(r, "Authorization"), tc.authorization) << tc.name;
  }
}

// Each call is reduced to whether it returned a view and which diagnostics it gave, so that one
// table can cover all four operations.
TEST(PravineOapiHolder, StatusesOfTheDataViewCalls) {
  struct Case {
    const char* name;
    std::function<std::pair<bool, Diagnostics>(const Client&)> call;
    int status;
    std::string content_type;
    bool view;
    std::string error;  // summary of the one error; "" for none
  };
  const common::Context ctx = common::Context::Background();
  auto get = [&](const Client& c) {
    auto r = GetDataView(ctx, c, "s", "v");
    return std::make_pair(r.view.has_value(), r.diags);
  };
  auto create = [&](const Client& c) {
    auto r = CreateDataView(ctx, c, "s", {});
    return std::make_pair(r.view.has_value(), r.diags);
  };
  auto update = [&](const Client& c) {
    auto r = UpdateDataView(ctx, c, "s", "v", {});
    return std::make_pair(r.view.has_value(), r.diags);
  };
  // A delete returns no view, so the first value is fixed to false.
  auto del = [&](const Client& c) { return std::make_pair(false, DeleteDataView(ctx, c, "s", "v")); };
  const std::string json = "application/json";
  // The same status means different things per call: 404 is absence for a get, success for a
  // delete and an error for an update. A 200 that is not JSON gives neither view nor error.
  const std::vector<Case> cases = {
      {"get 200", get, 200, json, true, ""},
      {"get 404 is absence", get, 404, json, false, ""},
      {"get 500", get, 500, json, false, "Unexpected status code from server: got HTTP 500"},
      {"get 200 not JSON", get, 200, "text/plain", false, ""},
      {"create 200", create, 200, json, true, ""},
      {"create 201", create, 201, json, false, "Unexpected status code from server: got HTTP 201"},
      {"create 200 not JSON", create, 200, "text/html", false, ""},
      {"create 400", create, 400, json, false, "Unexpected status code from server: got HTTP 400"},
      {"update 200 not JSON", update, 200, "text/plain", false, ""},
      {"update 404 is an error", update, 404, json, false, "Unexpected status code from server: got HTTP 404"},
      {"delete 200", del, 200, json, false, ""},
      {"delete 404 is success", del, 404, json, false, ""},
      {"delete 403", del, 403, json, false, "Unexpected status code from server: got HTTP 403"},
  };
  Recorder rec;
  auto c = Make(Config{rec.URL(), "", "", "", false, {}});
  ASSERT_TRUE(c);
  // Every case answers with this same body, errors included, so the outcome depends on status and
  // content type alone. It is also the text expected back as the detail of an unexpected status.
  const std::string body = R"({"data_view":{"id":"v","title":"logs-*"},"statusCode":1})";
  for (const auto& tc : cases) {
    rec.Answer(tc.status, "Reason", body, tc.content_type);
    auto [view, d] = tc.call(*c);
    EXPECT_EQ(view, tc.view) << tc.name;
    if (tc.error.empty()) {
      EXPECT_FALSE(d.HasError()) << tc.name;
    } else {
      ASSERT_EQ(d.size(), 1u) << tc.name;
      EXPECT_EQ(d[0].Summary, tc.error) << tc.name;
      EXPECT_EQ(d[0].Detail, body) << tc.name;
    }
  }
}

TEST(PravineOapiHolder, TransportFailureIsOneError) {
  // The recorder lives only inside the block. Its port number is kept after it is destroyed, so
  // that the request goes to an address where no server of this test is listening.
  int port;
  {
    Recorder gone;
    port = std::stoi(gone.URL().substr(gone.URL().rfind(':') + 1));
  }
  auto c = Make(Config{"http://127.0.0.1:" + std::to_string(port), "", "", "", false, {}});
  ASSERT_TRUE(c);
  auto [v, d, status] = GetDataView(common::Context::Background(), *c, "s", "v");
  EXPECT_FALSE(v);
  // Zero tells a caller that there was no answer, as opposed to a 404 or a 200 without a view.
  EXPECT_EQ(status, 0);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_FALSE(d[0].Summary.empty());
  EXPECT_EQ(d[0].Detail, "");
}

TEST(PravineOapiHolder, UnreadableCertificateFileNamesItsPath) {
  const std::string missing = ::testing::TempDir() + "/no-such-ca.pem";
  // The CA file is read while the client is being built, so the error comes from NewClient and the
  // address is not contacted.
  auto c = NewClient(Config{"http://127.0.0.1:1", "", "", "", false, {missing}});
  ASSERT_FALSE(c.ok());
  // rfind with position 0 is a prefix test. The system's reason follows the prefix and differs
  // between platforms, so it is not compared.
  EXPECT_EQ(c.error().message().rfind("unable to open CA certificate file \"" + missing + "\": open " + missing, 0), 0u)
      << c.error().message();
}

}  // namespace
}  // namespace clients::pravine_oapi
