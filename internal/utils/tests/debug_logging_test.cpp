#include "internal/utils/debug_logging.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "libs/pravine-rest/client.h"
#include "libs/quenmar-transport/gzip.h"
#include "libs/quenmar-transport/roundtrip.h"
#include "libs/quenmar-transport/transport.h"
#include "testing/fakepravine/fakepravine.h"

namespace {

namespace qt = quenmartransport;

// The log level is read when the log is first used: set it before anything runs.
const bool kLevelSet = [] {
  unsetenv("TF_LOG_PROVIDER");
  setenv("TF_LOG", "DEBUG", 1);
  return true;
}();

class LocalServer {
 public:
  explicit LocalServer(std::function<void(httplib::Server&)> routes) {
    routes(server_);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LocalServer() {
    server_.stop();
    thread_.join();
  }
  std::string URL() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// The "@message" of every log line, and the raw text.
struct Captured {
  std::string raw;
  std::vector<std::string> messages;
};
Captured Parse(std::string raw) {
  Captured c{std::move(raw), {}};
  size_t pos = 0;
  while (pos < c.raw.size()) {
    size_t nl = c.raw.find('\n', pos);
    if (nl == std::string::npos) nl = c.raw.size();
    auto j = nlohmann::json::parse(c.raw.substr(pos, nl - pos), nullptr, false);
    if (j.is_object() && j.contains("@message")) c.messages.push_back(j["@message"].get<std::string>());
    pos = nl + 1;
  }
  return c;
}

void ExpectNoSecret(const Captured& c, const std::vector<std::string>& secrets) {
  for (const auto& s : secrets) {
    EXPECT_EQ(c.raw.find(s), std::string::npos) << "secret in log: " << s << "\n" << c.raw;
    for (const auto& m : c.messages) EXPECT_EQ(m.find(s), std::string::npos) << "secret in message: " << s;
  }
}

TEST(DebugDump, SearchEngineTransportMasksEveryCredential) {
  ASSERT_EQ(utils::TerraformLogLevel(), "DEBUG");
  ASSERT_TRUE(utils::DebugDumpsEnabled());
  const std::string answer =
      R"({"id":"k1","name":"ci","api_key":"RESP-KEY-SECRET","encoded":"RU5DT0RFRC1TRUNSRVQ=","expiration":1})";
  LocalServer server([&](httplib::Server& s) {
    s.Post("/_security/user/bob", [&](const httplib::Request&, httplib::Response& res) {
      res.set_header("Set-Cookie", "sid=COOKIE-SECRET-2; HttpOnly");
      res.set_content(answer, "application/json");
    });
  });

  qt::Config cfg;
  cfg.URLs.push_back(qt::URL::Parse(server.URL()).value());
  cfg.Username = "ops-admin";
  cfg.Password = "s3cr3t-pass";
  cfg.DisableRetry = true;
  cfg.Header.Set("FK-Client-Authentication", "SharedSecret CLIENT-AUTH-SECRET");
  cfg.Logger = std::make_shared<utils::DebugLogger>("ferrisk");
  auto client = qt::New(cfg);
  ASSERT_TRUE(client.ok()) << client.error().message();

  qt::Request req;
  req.method = "POST";
  req.url = qt::URL::Parse("/_security/user/bob?pretty&api_key=QUERY-SECRET").value();
  req.header.Set("Content-Type", "application/json");
  req.header.Set("Cookie", "session=COOKIE-SECRET-1");
  req.body = R"({"password":"hunter2-secret","password_hash":"$2a$10$HASH-SECRET","roles":["admin"],)"
             R"("metadata":{"private_key":"-----BEGIN PRIVATE KEY-----PK-SECRET"},"full_name":"Bob"})";

  testing::internal::CaptureStderr();
  auto resp = client.value()->Perform(req);
  Captured log = Parse(testing::internal::GetCapturedStderr());
  ASSERT_TRUE(resp.ok()) << resp.error().message();
  EXPECT_EQ(resp.value().body, answer);  // the caller's answer is untouched

  ExpectNoSecret(
      log, {"s3cr3t-pass", "b3BzLWFkbWluOnMzY3IzdC1wYXNz", "CLIENT-AUTH-SECRET", "COOKIE-SECRET-1", "COOKIE-SECRET-2",
            "hunter2-secret", "HASH-SECRET", "PK-SECRET", "RESP-KEY-SECRET", "RU5DT0RFRC1TRUNSRVQ=", "QUERY-SECRET"});

  ASSERT_EQ(log.messages.size(), 3u) << log.raw;
  const std::string call = "POST " + server.URL() + "/_security/user/bob?pretty&api_key=********";
  EXPECT_EQ(log.messages[0].rfind("ferrisk request [" + call + "] executed. Took ", 0), 0u) << log.messages[0];
  EXPECT_TRUE(log.messages[0].ends_with(". <nil>")) << log.messages[0];

  const std::string& request = log.messages[1];
  EXPECT_EQ(request.rfind("ferrisk API Request Details:\n---[ REQUEST ]---------------------------------------\n"
                          "POST /_security/user/bob?pretty&api_key=******** HTTP/1.1\r\n",
                          0),
            0u)
      << request;
  EXPECT_TRUE(request.ends_with("\n-----------------------------------------------------")) << request;
  // One asterisk per byte of the value, the carriage return counted.
  const std::string basic = "Basic b3BzLWFkbWluOnMzY3IzdC1wYXNz\r";
  EXPECT_NE(request.find("\nAuthorization: " + std::string(basic.size(), '*') + "\n"), std::string::npos) << request;
  EXPECT_NE(request.find("\nFk-Client-Authentication: ****"), std::string::npos) << request;
  // The compact body, indented one blank per level, secrets masked, the rest readable.
  EXPECT_NE(request.find("{\n \"password\": \"********\",\n \"password_hash\": \"********\",\n \"roles\": [\n  "
                         "\"admin\"\n ],\n \"metadata\": {\n  \"private_key\": \"********\"\n },\n \"full_name\": "
                         "\"Bob\"\n}"),
            std::string::npos)
      << request;

  const std::string& response = log.messages[2];
  EXPECT_EQ(response.rfind("ferrisk API Response for [" + call +
                               "] Details:\n---[ RESPONSE ]--------------------------------------\nHTTP/1.1 200 OK\r\n",
                           0),
            0u)
      << response;
  EXPECT_NE(response.find("\"id\": \"k1\""), std::string::npos) << response;
  EXPECT_NE(response.find("\"encoded\": \"********\""), std::string::npos) << response;
}

TEST(DebugDump, TransportErrorLogsRequestButNoResponse) {
  qt::Config cfg;
  cfg.URLs.push_back(qt::URL::Parse("http://127.0.0.1:1").value());
  cfg.DisableRetry = true;
  cfg.Logger = std::make_shared<utils::DebugLogger>("ferrisk");
  auto client = qt::New(cfg);
  ASSERT_TRUE(client.ok());
  qt::Request get;
  get.url = qt::URL::Parse("/").value();
  qt::Request put;
  put.method = "PUT";
  put.url = qt::URL::Parse("/idx").value();
  put.body = R"({"token":"TOKEN-SECRET"})";

  testing::internal::CaptureStderr();
  EXPECT_FALSE(client.value()->Perform(get).ok());
  EXPECT_FALSE(client.value()->Perform(put).ok());
  Captured log = Parse(testing::internal::GetCapturedStderr());
  ExpectNoSecret(log, {"TOKEN-SECRET"});
  ASSERT_EQ(log.messages.size(), 3u) << log.raw;  // GET: one line; PUT: line and request
  EXPECT_EQ(log.messages[0].rfind("ferrisk request [GET http://127.0.0.1:1/] executed. Took ", 0), 0u);
  EXPECT_NE(log.messages[0].find("&common.Error{msg:\""), std::string::npos) << log.messages[0];
  EXPECT_EQ(log.messages[2].rfind("ferrisk API Request Details:", 0), 0u);
}

// A key with a line break inside is refused unsent, at the first attempt; the dump of that request
// keeps the value on its line, which the masking covers whole.
TEST(DebugDump, RefusedKeyWithALineBreakStaysMasked) {
  qt::Config cfg;
  cfg.URLs.push_back(qt::URL::Parse("http://127.0.0.1:1").value());
  cfg.APIKey = "KEY-PART-ONE\r\nX-Injected: KEY-PART-TWO";
  cfg.Logger = std::make_shared<utils::DebugLogger>("ferrisk");
  auto client = qt::New(cfg);
  ASSERT_TRUE(client.ok());
  qt::Request put;
  put.method = "PUT";
  put.url = qt::URL::Parse("/idx").value();
  put.body = "{}";

  testing::internal::CaptureStderr();
  EXPECT_FALSE(client.value()->Perform(put).ok());
  Captured log = Parse(testing::internal::GetCapturedStderr());
  ExpectNoSecret(log, {"KEY-PART-ONE", "KEY-PART-TWO"});
  ASSERT_EQ(log.messages.size(), 2u) << log.raw;  // its line and its request
  EXPECT_NE(log.messages[1].find("\nAuthorization: ****"), std::string::npos) << log.messages[1];
  EXPECT_EQ(log.messages[1].find("X-Injected"), std::string::npos) << log.messages[1];
}

TEST(DebugDump, RoundTripperDumpsExchangeAndKeepsBody) {
  const std::string answer =
      "{\n  \"user\": \"bob\",\n  \"password\": \"RESP-PASS-SECRET\",\n  \"secrets\": {\n"
      "    \"webhook\": \"WEBHOOK-SECRET\"\n  }\n}";
  LocalServer server([&](httplib::Server& s) {
    s.Post("/api/actions/connector",
           [&](const httplib::Request&, httplib::Response& res) { res.set_content(answer, "application/json"); });
  });
  auto inner = std::make_shared<qt::HTTPTransport>();
  auto rt = utils::NewDebugTransport("Pravine", inner);
  ASSERT_NE(rt.get(), inner.get());

  qt::Request req;
  req.method = "POST";
  req.url = qt::URL::Parse(server.URL() + "/api/actions/connector").value();
  req.header.Set("Authorization", "ApiKey PRAVINE-KEY-SECRET");
  req.header.Set("Content-Type", "application/json");
  req.body = "{\n \"name\": \"hook\",\n \"secrets\": {\n  \"user\": \"u\",\n  \"pw\": \"NESTED-SECRET\"\n }\n}";

  testing::internal::CaptureStderr();
  auto resp = rt->RoundTrip(req);
  Captured log = Parse(testing::internal::GetCapturedStderr());
  ASSERT_TRUE(resp.ok()) << resp.error().message();
  EXPECT_EQ(resp.value().body, answer);
  ExpectNoSecret(log, {"PRAVINE-KEY-SECRET", "NESTED-SECRET", "RESP-PASS-SECRET", "WEBHOOK-SECRET"});
  ASSERT_EQ(log.messages.size(), 2u) << log.raw;
  EXPECT_EQ(log.messages[0].rfind("Pravine API Request Details:\n", 0), 0u);
  EXPECT_EQ(log.messages[1].rfind("Pravine API Response Details:\n---[ RESPONSE ]", 0), 0u);
  // An already indented body stays as it came, apart from the masked values.
  EXPECT_NE(
      log.messages[1].find("{\n  \"user\": \"bob\",\n  \"password\": \"********\",\n  \"secrets\": \"********\"\n}"),
      std::string::npos)
      << log.messages[1];
  EXPECT_NE(log.messages[0].find(" \"name\": \"hook\",\n \"secrets\": \"********\"\n}"), std::string::npos)
      << log.messages[0];
}

TEST(DebugDump, PrettyPrintJSONLines) {
  std::string deep;  // laid out, 100,000 levels would take some 10 GB
  for (int i = 0; i < 100000; ++i) deep += "[";
  deep += std::string(100000, ']');
  struct Case {
    const char* name;
    std::string in, want;
  } cases[] = {
      {"compact json indented", R"({"a":{"b":[1,2]},"c":[]})",
       "{\n \"a\": {\n  \"b\": [\n   1,\n   2\n  ]\n },\n \"c\": []\n}"},
      {"each line of ndjson on its own", "{\"a\":1}\n{\"b\":2}", "{\n \"a\": 1\n}\n{\n \"b\": 2\n}"},
      {"multi-line json as it came", "{\n\"a\": 1\n}", "{\n\"a\": 1\n}"},
      {"authorization by bytes", "GET / HTTP/1.1\r\nAuthorization: Basic abc\r\n\r\n",
       "GET / HTTP/1.1\r\nAuthorization: **********\n\r\n"},
      {"any header ending in authorization", "proxy-authorization: x", "proxy-authorization: *"},
      {"client authentication header", "FK-Client-Authentication: SharedSecret k",
       "FK-Client-Authentication: **************"},
      {"cookies and key headers", "Cookie: a=b\nX-Api-Key: k1", "Cookie: ***\nX-Api-Key: **"},
      {"plain headers stay", "Content-Type: application/json\r", "Content-Type: application/json\r"},
      {"empty", "", ""},
      {"nested beyond the limit as it came", deep, deep},
  };
  for (const auto& c : cases) EXPECT_EQ(utils::PrettyPrintJSONLines(c.in), c.want) << c.name;
}

TEST(DebugDump, CompressedRequestBodyShownInflatedAndMasked) {
  qt::Request req;
  req.method = "PUT";
  req.url = qt::URL::Parse("http://127.0.0.1:9/_security/user/u").value();
  req.header.Set("Content-Encoding", "gzip");
  auto gz = qt::NewSimpleGzipCompressor(1)->Compress(R"({"password":"GZ-SECRET","enabled":true})");
  ASSERT_TRUE(gz.ok());
  req.body = *gz.value();
  std::string dump = utils::PrettyPrintJSONLines(utils::DumpRequest(req));
  EXPECT_NE(dump.find("{\n \"password\": \"********\",\n \"enabled\": true\n}"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("GZ-SECRET"), std::string::npos);
  req.body = "\x1f\x8b broken";
  EXPECT_NE(utils::DumpRequest(req).find("[9 bytes of gzip data]"), std::string::npos);
}

TEST(DebugDump, MaskSecrets) {
  struct Case {
    const char* name;
    std::string in, want;
  } cases[] = {
      {"strings of secret members", R"({"password":"p","new_password" : "q","name":"n"})",
       R"({"password":"********","new_password" : "********","name":"n"})"},
      {"identifiers and lists stay", R"({"api_key_id":"i","api_keys":[{"id":"x"}],"tokens":[]})",
       R"({"api_key_id":"i","api_keys":[{"id":"x"}],"tokens":[]})"},
      {"whole secret objects", R"({"secrets":{"a":{"b":"]"}},"x":1})", R"({"secrets":"********","x":1})"},
      {"numbers masked, literals shown", R"({"pin_token":1234,"password":null})",
       R"({"pin_token":"********","password":null})"},
      {"escaped member names", R"({"pass\u0077ord":"p"})", R"({"pass\u0077ord":"********"})"},
      {"encoded api key and private key", R"({"encoded":"e","ssl":{"key":"k","certificate":"c"}})",
       R"({"encoded":"********","ssl":{"key":"********","certificate":"c"}})"},
      {"an output's advanced settings", R"({"config_yaml":"password: p","type":"ferrisk"})",
       R"({"config_yaml":"********","type":"ferrisk"})"},
      {"url passwords", "hosts: https://user:pw@host:9200/x and http://plain:9200",
       "hosts: https://user:xxxxx@host:9200/x and http://plain:9200"},
      {"a stray quote spoils one line only", "ETag: \"abc\nX: 1\n{\"token\":\"t\"}",
       "ETag: \"abc\nX: 1\n{\"token\":\"********\"}"},
      {"monitor parameters as an object or as encoded JSON", R"({"params":{"site":"s"},"b":{"params":"{\"a\":1}"}})",
       R"({"params":"********","b":{"params":"********"}})"},
      {"secrets inside a string of encoded JSON",
       R"({"attributes":"{\"name\":\"m\",\"params\":{\"a\":\"s\"}}","n":"{}"})",
       R"({"attributes":"{\"name\":\"m\",\"params\":\"********\"}","n":"{}"})"},
      {"encoded JSON twice over", R"(["[\"{\\\"password\\\":\\\"p\\\"}\"]"])",
       R"(["[\"{\\\"password\\\":\\\"********\\\"}\"]"])"},
      {"encoded JSON without secrets as it came", R"({"a":"{\"b\":\"\u003c\"}","c":"[not json"})",
       R"({"a":"{\"b\":\"\u003c\"}","c":"[not json"})"},
  };
  for (const auto& c : cases) EXPECT_EQ(utils::MaskSecrets(c.in), c.want) << c.name;
  EXPECT_EQ(utils::RedactURL(qt::URL::Parse("https://u:p@h:1/a?x=1&access_token=t").value()),
            "https://u:xxxxx@h:1/a?x=1&access_token=********");
}

TEST(DebugDump, LevelDecidesOnce) {
  struct Case {
    const char* value;  // nullptr: unset
    const char* level;
    bool dumps;
  } cases[] = {
      {nullptr, "", false},     {"", "", false},          {"info", "INFO", false}, {"Warn", "WARN", false},
      {"trace", "TRACE", true}, {"DEBUG", "DEBUG", true}, {"json", "TRACE", true},
  };
  auto inner = std::make_shared<qt::HTTPTransport>();
  for (const auto& c : cases) {
    if (c.value)
      setenv("TF_LOG", c.value, 1);
    else
      unsetenv("TF_LOG");
    testing::internal::CaptureStderr();
    EXPECT_EQ(utils::TerraformLogLevel(), c.level) << (c.value ? c.value : "unset");
    std::string warned = testing::internal::GetCapturedStderr();
    EXPECT_EQ(warned.find("[WARN] Invalid log level: \"json\". Defaulting to level: TRACE. Valid levels are: "
                          "[TRACE DEBUG INFO WARN ERROR]") != std::string::npos,
              std::string(c.value ? c.value : "") == "json")
        << warned;
    testing::internal::CaptureStderr();
    EXPECT_EQ(utils::NewDebugTransport("Tavrin", inner).get() != inner.get(), c.dumps) << c.level;
    testing::internal::GetCapturedStderr();
  }
  setenv("TF_LOG", "DEBUG", 1);
}

}  // namespace

namespace {

// The Pravine REST client over the dumping doer: credentials and secret members masked, an
// uploaded file shown by its size only.
TEST(DebugDump, PravineSavedObjectCallsMaskAndElideUploads) {
  fakepravine::Server fake;
  auto rt = utils::NewDebugTransport("Pravine", std::make_shared<qt::HTTPTransport>());
  auto client = pravinerest::NewClient({fake.Url(), "admin", "s3cret", ""}, rt);
  const std::string file =
      R"({"type":"index-pattern","id":"FILE-ID-MARKER","attributes":{"title":"t","password":"FILE-PASS"}})";

  testing::internal::CaptureStderr();
  auto imported = client->API->PravineSavedObject->Import(common::Context::Background(), file + "\n", true, "ops");
  auto created = client->API->PravineSavedObject->Create(
      common::Context::Background(), nlohmann::json{{"attributes", {{"title", "x"}, {"api_key", "ATTR-KEY-SECRET"}}}},
      "dashboard", "d1", false, "");
  Captured log = Parse(testing::internal::GetCapturedStderr());
  ASSERT_TRUE(imported.ok()) << imported.error().message();
  ASSERT_TRUE(created.ok()) << created.error().message();

  ExpectNoSecret(log, {"YWRtaW46czNjcmV0", "FILE-PASS", "ATTR-KEY-SECRET"});
  ASSERT_EQ(log.messages.size(), 4u) << log.raw;
  const std::string& upload = log.messages[0];
  EXPECT_EQ(upload.find("FILE-ID-MARKER"), std::string::npos) << upload;  // only the answer names it
  EXPECT_NE(upload.find("POST /s/ops/api/saved_objects/_import?overwrite=true HTTP/1.1"), std::string::npos) << upload;
  EXPECT_NE(upload.find("Content-Disposition: form-data; name=\"file\"; filename=\"file.ndjson\"\r\n"
                        "Content-Type: application/octet-stream\r\n\r\n[" +
                        std::to_string(file.size() + 1) + " bytes]"),
            std::string::npos)
      << upload;
  EXPECT_NE(upload.find("\nAuthorization: ****"), std::string::npos) << upload;
  // The import's answer and the JSON requests stay readable apart from their secrets.
  EXPECT_NE(log.messages[1].find("\"successCount\": 1"), std::string::npos) << log.messages[1];
  EXPECT_NE(log.messages[2].find("\"api_key\": \"********\""), std::string::npos) << log.messages[2];
}

TEST(DebugDump, MultipartPartsShownBySize) {
  qt::Request req;
  req.method = "POST";
  req.url = qt::URL::Parse("http://127.0.0.1:9/api/saved_objects/_import").value();
  req.header.Set("Content-Type", "multipart/form-data; boundary=XyZ");
  req.body =
      "--XyZ\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nfirst\r\n--XyZ\r\n"
      "Content-Disposition: form-data; name=\"b\"\r\n\r\nsecond part\r\n--XyZ--\r\n";
  std::string dump = utils::DumpRequest(req);
  EXPECT_TRUE(
      dump.ends_with("\r\n\r\n--XyZ\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n[5 bytes]\r\n--XyZ\r\n"
                     "Content-Disposition: form-data; name=\"b\"\r\n\r\n[11 bytes]\r\n--XyZ--\r\n"))
      << dump;
  req.body = "no boundary inside";
  EXPECT_TRUE(utils::DumpRequest(req).ends_with("\r\n\r\n[18 bytes of multipart data]")) << utils::DumpRequest(req);
}

}  // namespace

namespace {

// Cookies Pravine sets, and secret members of its answers, are masked in the dumps of these calls.
TEST(DebugDump, PravineImportAnswerCookiesMasked) {
  LocalServer server([](httplib::Server& s) {
    s.Post("/api/saved_objects/_import", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Set-Cookie", "sid=PV-COOKIE-SECRET; Path=/; HttpOnly");
      res.set_content(R"({"success":true,"successCount":0,"access_token":"PV-TOKEN-SECRET"})", "application/json");
    });
  });
  auto client = pravinerest::NewClient({server.URL(), "", "", "PV-API-KEY"},
                                       utils::NewDebugTransport("Pravine", std::make_shared<qt::HTTPTransport>()));
  testing::internal::CaptureStderr();
  auto imported = client->API->PravineSavedObject->Import(common::Context::Background(), "{}\n", false, "");
  Captured log = Parse(testing::internal::GetCapturedStderr());
  ASSERT_TRUE(imported.ok()) << imported.error().message();
  EXPECT_EQ((*imported)["access_token"], "PV-TOKEN-SECRET");  // the caller's answer is untouched
  ExpectNoSecret(log, {"PV-COOKIE-SECRET", "PV-TOKEN-SECRET", "PV-API-KEY"});
  ASSERT_EQ(log.messages.size(), 2u) << log.raw;
  EXPECT_NE(log.messages[1].find("\nSet-Cookie: ***"), std::string::npos) << log.messages[1];
}

}  // namespace

namespace {

// A monitor's parameters hold the secrets its script uses, under names of the user's choosing: no
// value of them reaches a dump, in the requests nor in the answers, as an object or as encoded JSON.
TEST(DebugDump, SyntheticsMonitorParamsMasked) {
  fakepravine::Server fake{fakepravine::Options{"admin", "s3cret", "", "8.17.0"}};
  auto client = pravinerest::NewClient({fake.Url(), "admin", "s3cret", ""},
                                       utils::NewDebugTransport("Pravine", std::make_shared<qt::HTTPTransport>()));
  auto& monitors = *client->API->PravineSynthetics->Monitor;
  pravinerest::pvapi::SyntheticsMonitorConfig config;
  config.Name = "login-check";
  config.Locations = {"japan"};
  config.Params = nlohmann::json{{"site_user", "PARAM-USER-VALUE"}, {"login", {{"code", "PARAM-NESTED-VALUE"}}}};
  pravinerest::pvapi::HTTPMonitorFields http;
  http.Url = "https://example.com";

  testing::internal::CaptureStderr();
  auto added = monitors.Add(common::Context::Background(), config, http, "");
  auto got = added.ok() ? monitors.Get(common::Context::Background(), added->Id, "") : added;
  Captured log = Parse(testing::internal::GetCapturedStderr());
  ASSERT_TRUE(got.ok()) << got.error().message();
  ASSERT_TRUE(got->Params);
  EXPECT_EQ(got->Params->at("site_user"), "PARAM-USER-VALUE");  // the caller's answer is untouched
  ExpectNoSecret(log, {"PARAM-USER-VALUE", "PARAM-NESTED-VALUE"});
  ASSERT_EQ(log.messages.size(), 4u) << log.raw;
  for (size_t i : {0, 1, 3}) {  // the create's request and answer, the read's answer
    EXPECT_NE(log.messages[i].find("\"params\": \"********\""), std::string::npos) << log.messages[i];
  }
  EXPECT_NE(log.messages[0].find("\"name\": \"login-check\""), std::string::npos) << log.messages[0];

  // Answers that carry the parameters as encoded JSON, or a monitor kept as text inside another.
  LocalServer server([](httplib::Server& s) {
    s.Get("/api/synthetics/monitors/m1", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"id":"m1","params":"{\"site_user\":\"ENCODED-PARAM-VALUE\"}","name":"m"})",
                      "application/json");
    });
    s.Get("/api/synthetics/monitors", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"monitors":[{"attributes":"{\"params\":{\"k\":\"KEPT-PARAM-VALUE\"}}"}],"total":1})",
                      "application/json");
    });
  });
  auto rt = utils::NewDebugTransport("Pravine", std::make_shared<qt::HTTPTransport>());
  testing::internal::CaptureStderr();
  for (const char* path : {"/api/synthetics/monitors/m1", "/api/synthetics/monitors"}) {
    qt::Request req;
    req.method = "GET";
    req.url = qt::URL::Parse(server.URL() + path).value();
    auto resp = rt->RoundTrip(req);
    ASSERT_TRUE(resp.ok()) << resp.error().message();
  }
  log = Parse(testing::internal::GetCapturedStderr());
  ExpectNoSecret(log, {"ENCODED-PARAM-VALUE", "KEPT-PARAM-VALUE"});
  ASSERT_EQ(log.messages.size(), 4u) << log.raw;
  EXPECT_NE(log.messages[1].find("\"params\": \"********\",\n \"name\": \"m\""), std::string::npos) << log.messages[1];
  EXPECT_NE(log.messages[3].find(R"("attributes": "{\"params\":\"********\"}")"), std::string::npos) << log.messages[3];
}

}  // namespace
