// The monitor's model conversion in process: the request a plan becomes, and the state an answer
// becomes over the planned model; plus the identifier rules both synthetics resources share.
#include <gtest/gtest.h>

#include "internal/pravine/synthetics/private_location/private_location.h"
#include "internal/pravine/synthetics/synthetics.h"

namespace pravine::synthetics {

namespace types = framework::types;

namespace fw = framework;
namespace {

using nlohmann::json;
// Checks the two directions of the model conversion with tables of cases. Planned and PlannedHTTP
// give a model as a plan holds it, and Answer gives what Pravine returns; a case edits fresh
// copies of these. The request tests encode what ToPravineAPIRequest builds, without a prior model
// for a create and with one for an update. The state tests call ToModelV0 on the prior model,
// which supplies the configured texts and whatever the answer lacks. The last test runs the same
// ids through both identifier parsers.
const common::Context kCtx = common::Context::Background();

// An empty vector gives a known, empty list, which the conversion treats differently from
// ListNull.
types::List Strings(std::vector<std::string> v) {
  std::vector<fw::attr::Value> elems;
  for (auto& s : v) elems.push_back(types::StringValue(s).ToAttrValue());
  return types::ListValueMust(types::StringType, elems);
}

// A plan that sets the name, one location, the params and the retest switch. Attributes left out
// are unknown or null, and both stay out of a create request. No kind is set, so a test has to
// fill in HTTP, TCP, ICMP or Browser before converting, unless it wants the error.
TfModelV0 Planned() {
  TfModelV0 m;
  m.ID = types::StringUnknown();
  m.Name = types::StringValue("web");
  m.SpaceID = types::StringUnknown();
  m.Schedule = types::Int64Unknown();
  m.Locations = Strings({"japan"});
  m.PrivateLocations = types::ListNull(types::StringType);
  m.Enabled = types::BoolUnknown();
  m.Tags = types::ListNull(types::StringType);
  // Even an unknown object carries its attribute types; taking them from AlertAttrTypes keeps them
  // equal to the schema's.
  m.Alert = types::ObjectUnknown(AlertAttrTypes());
  m.APMServiceName = types::StringUnknown();
  m.TimeoutSeconds = types::Int64Unknown();
  // Spaced and unsorted on purpose of the checks below: a request shows the members sorted as
  // `{"a":2,"b":1}`, while a state that keeps the configured text shows it exactly as written
  // here.
  m.Params = fw::jsontypes::NewNormalizedValue(R"({ "b": 1, "a": 2 })");
  // A set false, so request bodies have to carry `"retest_on_failure":false` and not treat it as
  // unset.
  m.RetestOnFailure = types::BoolValue(false);
  return m;
}

// Mixes unknown, null and set members, so one model shows which of them reach a request. The TLS
// members are all unknown or null, which means no `ssl` object is sent unless a test sets one.
TfHTTPMonitorFieldsV0 PlannedHTTP() {
  TfHTTPMonitorFieldsV0 h;
  h.URL = types::StringValue("https://example.com");
  h.MaxRedirects = types::Int64Unknown();
  h.Mode = types::StringUnknown();
  h.IPv4 = types::BoolUnknown();
  // Set to false beside an unknown IPv4: the body has `"ipv6":false` and no `ipv4`.
  h.IPv6 = types::BoolValue(false);
  h.ProxyURL = types::StringUnknown();
  h.Username = types::StringValue("u");
  // Differs from the "from-server" used later, so a state test can tell whether the password came
  // from the prior model or the answer.
  h.Password = types::StringValue("configured");
  h.Check = fw::jsontypes::NewNormalizedValue(R"({"request":{"method":"POST"}})");
  h.SslVerificationMode = types::StringUnknown();
  h.SslSupportedProtocols = types::ListUnknown(types::StringType);
  h.SslCertificateAuthorities = types::ListNull(types::StringType);
  h.SslCertificate = types::StringUnknown();
  h.SslKey = types::StringUnknown();
  h.SslKeyPassphrase = types::StringUnknown();
  return h;
}

// The request body a model becomes, or the first error summary.
std::string Body(const TfModelV0& m) {
  auto [req, d] = m.ToPravineAPIRequest(kCtx);
  if (d.HasError()) return "error: " + d.Errors()[0].Summary;
  // The kind's own fields merge the common config into one request, which is encoded to text.
  // Callers that compare this text also check the member order.
  return pravinerest::pvapi::EncodeRequest(req->fields->APIRequest(req->config));
}

// No prior model is passed, so nothing is cleared here. The bodies are compared as exact text,
// with the common members first, then `type` and the members of the kind.
TEST(MonitorRequest, WhatAPlanSends) {
  struct Case {
    std::string name;
    std::function<void(TfModelV0&)> edit;
    std::string body;
  } cases[] = {
      {"http: unset flags, alert and TLS attributes are left out; params and check as objects",
       [](TfModelV0& m) { m.HTTP = PlannedHTTP(); },
       R"({"name":"web","locations":["japan"],"params":{"a":2,"b":1},"retest_on_failure":false,"type":"http",)"
       R"("url":"https://example.com","ipv6":false,"username":"u","password":"configured","check":{"request":{"method":"POST"}}})"},
      {"a known empty TLS text still sends an ssl object",
       [](TfModelV0& m) {
         m.HTTP = PlannedHTTP();
         // A known TLS member is enough to create the `ssl` object, but an empty text is not
         // written into it, hence `"ssl":{}`. In the case before, with the certificate unknown,
         // the object is missing altogether.
         m.HTTP->SslCertificate = types::StringValue("");
         m.Params = fw::jsontypes::NewNormalizedNull();
       },
       R"({"name":"web","locations":["japan"],"retest_on_failure":false,"type":"http","url":"https://example.com",)"
       R"("ssl":{},"ipv6":false,"username":"u","password":"configured","check":{"request":{"method":"POST"}}})"},
      {"icmp wait as text; the space as namespace; alert switches as set",
       [](TfModelV0& m) {
         // The number 5 has to come out as the text "5", whereas the schedule of 10 below stays a
         // number.
         m.ICMP = TfICMPMonitorFieldsV0{types::StringValue("10.0.0.1"), types::Int64Value(5)};
         m.SpaceID = types::StringValue("team-a");
         m.Schedule = types::Int64Value(10);
         m.Params = fw::jsontypes::NewNormalizedNull();
         // With TLS left as nullopt the request's alert holds `status` alone; no `tls` member is
         // made up.
         m.Alert = types::ObjectValueFrom(kCtx, AlertAttrTypes(),
                                          TfAlertConfigV0{TfStatusConfigV0{types::BoolValue(false)}, std::nullopt})
                       .first;
       },
       R"({"name":"web","schedule":10,"locations":["japan"],"alert":{"status":{"enabled":false}},"namespace":"team-a",)"
       R"("retest_on_failure":false,"type":"icmp","host":"10.0.0.1","wait":"5"})"},
      {"icmp wait unknown sends no wait",
       [](TfModelV0& m) {
         // Unknown has to drop the member; sending "0" would set a wait that nobody configured.
         m.ICMP = TfICMPMonitorFieldsV0{types::StringValue("10.0.0.1"), types::Int64Unknown()};
         m.Params = fw::jsontypes::NewNormalizedNull();
       },
       R"({"name":"web","locations":["japan"],"retest_on_failure":false,"type":"icmp","host":"10.0.0.1"})"},
      {"two kinds: the first in the order http, tcp, icmp, browser",
       [](TfModelV0& m) {
         // Browser is set before TCP, yet the body is of type tcp: the conversion's own order
         // decides, not the order of assignment.
         m.Browser = TfBrowserMonitorFieldsV0{types::StringValue("step()"), types::StringUnknown(),
                                              types::ListNull(types::StringType), types::BoolUnknown(),
                                              fw::jsontypes::NewNormalizedNull()};
         // The members besides the host stay default constructed and add nothing to the body.
         m.TCP = TfTCPMonitorFieldsV0{};
         m.TCP->Host = types::StringValue("h:1");
         m.Params = fw::jsontypes::NewNormalizedNull();
       },
       R"({"name":"web","locations":["japan"],"retest_on_failure":false,"type":"tcp","host":"h:1"})"},
      {"no kind", [](TfModelV0&) {}, "error: Unsupported monitor type config"},
      {"params that are no object",
       [](TfModelV0& m) {
         // A kind is set so that the error comes from the params and not from a missing kind.
         m.ICMP = TfICMPMonitorFieldsV0{types::StringValue("h"), types::Int64Null()};
         // Valid JSON, but an array: params have to be an object, so the conversion fails instead
         // of sending it.
         m.Params = fw::jsontypes::NewNormalizedValue("[1]");
       },
       "error: Normalized JSON Unmarshal Error"},
  };
  for (const auto& c : cases) {
    // A fresh model per case keeps one case's edits out of the next.
    TfModelV0 m = Planned();
    c.edit(m);
    EXPECT_EQ(Body(m), c.body) << c.name;
  }
}

// An update: Pravine keeps what it is not given, so a member the prior state holds and the plan
// no longer writes is sent in a form of its own type that Pravine takes (never null); a member
// neither holds stays out, and a written 0 or empty list is sent as written.
TEST(MonitorRequest, WhatAnUpdateClears) {
  auto json_ = [](const char* text) { return fw::jsontypes::NewNormalizedValue(text); };
  // Takes out what PlannedHTTP sets for a user, leaving the URL and the IPv6 flag. Used for both
  // prior and plan it gives no difference; used for the plan alone it drops the credentials and
  // the check.
  auto plainHttp = [](TfModelV0& m) {
    m.HTTP = PlannedHTTP();
    m.HTTP->Username = types::StringNull();
    m.HTTP->Password = types::StringNull();
    m.HTTP->Check = fw::jsontypes::NewNormalizedNull();
  };
  auto tcp = [](TfModelV0& m) {
    m.TCP = TfTCPMonitorFieldsV0{};
    m.TCP->Host = types::StringValue("h:1");
  };
  auto browser = [](TfModelV0& m) {
    m.Browser = TfBrowserMonitorFieldsV0{types::StringValue("step"), types::StringValue("on"),
                                         types::ListNull(types::StringType), types::BoolValue(false),
                                         fw::jsontypes::NewNormalizedNull()};
  };
  struct Case {
    std::string name;
    std::function<void(TfModelV0&)> prior, plan;
    std::string body;
  } cases[] = {
      {"plain http, only the schedule changed: nothing cleared",
       [&](TfModelV0& m) {
         // Prior and plan differ in the schedule alone, 3 against 10. The body still carries the
         // planned members in full, but no empty values for members that neither side holds.
         plainHttp(m);
         m.Schedule = types::Int64Value(3);
       },
       [&](TfModelV0& m) {
         plainHttp(m);
         m.Schedule = types::Int64Value(10);
       },
       R"({"name":"web","schedule":10,"locations":["japan"],"params":{"a":2,"b":1},"retest_on_failure":false,)"
       R"("type":"http","url":"https://example.com","ipv6":false})"},
      {"plain tcp, only the schedule changed: nothing cleared",
       [&](TfModelV0& m) {
         tcp(m);
         m.Schedule = types::Int64Value(3);
       },
       [&](TfModelV0& m) {
         tcp(m);
         m.Schedule = types::Int64Value(10);
       },
       R"({"name":"web","schedule":10,"locations":["japan"],"params":{"a":2,"b":1},"retest_on_failure":false,)"
       R"("type":"tcp","host":"h:1"})"},
      {"http: each dropped member in its own form, the checks member by member as Pravine's defaults",
       [&](TfModelV0& m) {
         // The prior holds nearly everything a user can set and the plan drops it. Each type has
         // its own empty form: the tags go from `["a"]` to `[]`, the service name from "svc" to
         // "", the proxy headers to `{}`.
         m.Tags = Strings({"a"});
         m.PrivateLocations = Strings({"dc-1"});
         m.APMServiceName = types::StringValue("svc");
         m.HTTP = PlannedHTTP();
         m.HTTP->ProxyURL = types::StringValue("http://proxy");
         m.HTTP->ProxyHeader = json_(R"({"X":"1"})");
         m.HTTP->SslCertificate = types::StringValue("cert");
         m.HTTP->SslKey = types::StringValue("key");
         m.HTTP->SslKeyPassphrase = types::StringValue("pass");
         m.HTTP->SslCertificateAuthorities = Strings({"ca"});
         // A dropped check is cleared down to its members: the method returns to "GET", the
         // request body to "", headers to `{}` and the status list to `[]`.
         m.HTTP->Check = json_(
             R"({"request":{"method":"POST","headers":{"A":"1"},"body":"ping"},)"
             R"("response":{"status":[200],"headers":{"C":"3"},"body":{"positive":["ok"],"negative":["bad"]},"json":[{"x":1}]}})");
         // A prior false or 0 counts as held. These three come back as "on_error", true and 1024,
         // not as empty values, because clearing restores Pravine's defaults.
         m.HTTP->Response = json_(R"({"include_body":"always","include_headers":false,"include_body_max_bytes":0})");
       },
       [&](TfModelV0& m) {
         plainHttp(m);
         // Planned sets params, so the prior holds them and this null is sent as `"params":{}`.
         m.Params = fw::jsontypes::NewNormalizedNull();
       },
       R"({"name":"web","locations":["japan"],"retest_on_failure":false,"type":"http","url":"https://example.com",)"
       R"("ipv6":false,"private_locations":[],"tags":[],"params":{},"service.name":"","username":"","password":"",)"
       R"("proxy_url":"","proxy_headers":{},"ssl":{"certificate":"","key":"","key_passphrase":"",)"
       R"("certificate_authorities":[]},"check":{"request":{"method":"GET","headers":{},"body":""},)"
       R"("response":{"status":[],"headers":{},"body":{"positive":[],"negative":[]},"json":[]}},)"
       R"("response":{"include_body":"on_error","include_headers":true,"include_body_max_bytes":1024}})"},
      {"members of a kept check dropped; a header object given is sent whole; a written 0",
       [&](TfModelV0& m) {
         m.HTTP = PlannedHTTP();
         // Inside a kept check the comparison goes member by member. The dropped response status
         // is sent as `[]`, while the headers go out whole as `{"A":"1"}`, with no entry to clear
         // "B".
         m.HTTP->Check =
             json_(R"({"request":{"method":"POST","headers":{"A":"1","B":"2"}},"response":{"status":[200]}})");
         m.HTTP->Response = json_(R"({"include_body":"always","include_body_max_bytes":0})");
       },
       [&](TfModelV0& m) {
         m.HTTP = PlannedHTTP();
         m.HTTP->Check = json_(R"({"request":{"method":"POST","headers":{"A":"1"}}})");
         // The written 0 is sent as 0, and the dropped `include_body` is added as "on_error".
         // `include_headers` is held by neither side and stays out.
         m.HTTP->Response = json_(R"({"include_body_max_bytes":0})");
         // Sent as `"timeout":0`: a known 0 is a value, not a sign that the timeout is unset.
         m.TimeoutSeconds = types::Int64Value(0);
       },
       R"({"name":"web","locations":["japan"],"params":{"a":2,"b":1},"retest_on_failure":false,"type":"http",)"
       R"("url":"https://example.com","ipv6":false,"username":"u","password":"configured",)"
       R"("response":{"include_body_max_bytes":0,"include_body":"on_error"},)"
       R"("check":{"request":{"headers":{"A":"1"},"method":"POST"},"response":{"status":[]}},"timeout":0})"},
      {"tcp payloads, proxy and TLS texts dropped; a written empty list",
       [&](TfModelV0& m) {
         tcp(m);
         // Dropped payloads go out as empty texts under the request's own names, `check.send` and
         // `check.receive`.
         m.TCP->CheckSend = types::StringValue("ping");
         m.TCP->CheckReceive = types::StringValue("pong");
         m.TCP->ProxyURL = types::StringValue("socks5://proxy");
         m.TCP->SslKey = types::StringValue("key");
         m.TCP->SslCertificateAuthorities = Strings({"ca"});
       },
       [&](TfModelV0& m) {
         tcp(m);
         // A written empty list is sent as `[]`, and it shares one `ssl` object with the key and
         // authorities cleared from the prior.
         m.TCP->SslSupportedProtocols = Strings({});
       },
       R"({"name":"web","locations":["japan"],"params":{"a":2,"b":1},"retest_on_failure":false,"type":"tcp",)"
       R"("host":"h:1","ssl":{"supported_protocols":[],"key":"","certificate_authorities":[]},"check.send":"",)"
       R"("check.receive":"","proxy_url":""})"},
      {"browser arguments and options dropped",
       [&](TfModelV0& m) {
         browser(m);
         // The plan is the plain `browser` model, so the arguments are cleared to `[]` and the
         // options to `{}`; script, screenshots and the flag are sent as planned.
         m.Browser->SyntheticsArgs = Strings({"--no-sandbox"});
         m.Browser->PlaywrightOptions = json_(R"({"a":1})");
       },
       browser,
       R"({"name":"web","locations":["japan"],"params":{"a":2,"b":1},"retest_on_failure":false,"type":"browser",)"
       R"("inline_script":"step","screenshots":"on","ignore_https_errors":false,"synthetics_args":[],)"
       R"("playwright_options":{}})"},
  };
  for (const auto& c : cases) {
    // Prior and plan start from the same model, so a difference between them comes from the case's
    // edits alone.
    TfModelV0 prior = Planned(), m = Planned();
    c.prior(prior);
    c.plan(m);
    // Passing the prior model is what makes this an update; without it no member would be cleared.
    auto [req, d] = m.ToPravineAPIRequest(kCtx, &prior);
    ASSERT_FALSE(d.HasError()) << c.name;
    // Both sides are parsed first, so the member order does not count here, unlike in
    // WhatAPlanSends.
    EXPECT_EQ(json::parse(pravinerest::pvapi::EncodeRequest(req->fields->APIRequest(req->config))), json::parse(c.body))
        << c.name;
  }
}

// A plain http answer. The redirects, the timeout, the schedule's number and the body limit are
// texts, as Pravine writes them, so ToModelV0 has to parse or compare them as such.
pravinerest::pvapi::SyntheticsMonitor Answer() {
  pravinerest::pvapi::SyntheticsMonitor a;
  a.Id = "m1";
  a.ConfigId = "c1";
  a.Namespace = "default";
  a.Name = "web";
  a.Type = "http";
  a.Url = "https://example.com";
  a.Timeout = "16";
  a.Schedule = pravinerest::pvapi::MonitorScheduleConfig{"10", "m"};
  // The last flag splits the entries: true goes to the locations under its first text, "japan";
  // false goes to the private locations under its second, "dc-1" and not "p1".
  a.Locations = {{"japan", "Japan", std::nullopt, true}, {"p1", "dc-1", std::nullopt, false}};
  a.MaxRedirects = "0";
  // Not the default "GET", so the method shows in `check` even when nothing is configured.
  a.CheckRequestMethod = "POST";
  // This and the two response members below hold Pravine's defaults, so an unconfigured `response`
  // stays null.
  a.ResponseIncludeBody = "on_error";
  a.ResponseIncludeHeaders = true;
  a.ResponseIncludeBodyMaxBytes = "1024";
  return a;
}

TEST(MonitorState, WhatAnAnswerBecomes) {
  TfModelV0 prior = Planned();
  prior.HTTP = PlannedHTTP();

  auto [m, d] = prior.ToModelV0(kCtx, Answer());
  ASSERT_FALSE(d.HasError());
  // Joined from the namespace and the monitor's id; the config id "c1" plays no part.
  EXPECT_EQ(m->ID.ValueString(), "default/m1");
  EXPECT_EQ(m->SpaceID.ValueString(), "default");
  EXPECT_EQ(m->Schedule.ValueInt64(), 10);
  EXPECT_EQ(m->TimeoutSeconds.ValueInt64(), 16);
  EXPECT_EQ(m->Locations, Strings({"japan"}));
  EXPECT_EQ(m->PrivateLocations, Strings({"dc-1"}));
  EXPECT_TRUE(m->Tags.IsNull());
  // The prior value was unknown and the answer has none. It has to end as null, since a state
  // cannot hold an unknown after an apply.
  EXPECT_TRUE(m->Enabled.IsNull());
  EXPECT_TRUE(m->Alert.IsNull());
  EXPECT_EQ(m->Params.ValueString(), R"({ "b": 1, "a": 2 })");  // not answered: the planned text stays
  EXPECT_FALSE(m->RetestOnFailure.ValueBool());
  EXPECT_EQ(m->HTTP->Password.ValueString(), "configured");  // never answered
  EXPECT_TRUE(m->HTTP->Username.IsNull());                   // cleared in Pravine, which answers "" for none
  EXPECT_EQ(m->HTTP->Check.ValueString(), R"({"request":{"method":"POST"}})");
  EXPECT_TRUE(m->HTTP->SslSupportedProtocols.IsNull());
  EXPECT_TRUE(m->HTTP->SslKey.IsNull());  // Pravine answers "" for none
  EXPECT_FALSE(m->ICMP || m->TCP || m->Browser);

  auto answered = Answer();
  // The value tests the escaping of `<`, `&` and `>`, and the nested object, given as y before b,
  // tests that the sorting reaches inner members.
  answered.Params = json::parse(R"({"z":"<&>","a":{"y":1,"b":2}})");
  answered.Password = "from-server";
  // Without a schedule in the answer the state gets a known 0, not null and not the prior value.
  answered.Schedule.reset();
  // An answered empty list becomes a known, empty list, whereas the first answer, which lacks the
  // member, gave null.
  answered.SslSupportedProtocols = std::vector<std::string>{};
  auto [m2, d2] = prior.ToModelV0(kCtx, answered);
  ASSERT_FALSE(d2.HasError());
  // What Pravine holds: "z" only the answer holds (Pravine adds nothing to params), "a" it changed,
  // "b" it dropped.
  EXPECT_EQ(m2->Params.ValueString(), R"({"a":{"b":2,"y":1},"z":"\u003c\u0026\u003e"})");
  EXPECT_EQ(m2->HTTP->Password.ValueString(), "from-server");
  EXPECT_EQ(m2->Schedule, types::Int64Value(0));
  EXPECT_EQ(m2->HTTP->SslSupportedProtocols, Strings({}));

  // Configured empty lists stay empty lists: Pravine answers them as none.
  TfModelV0 empties = prior;
  empties.Tags = Strings({});
  empties.HTTP->SslCertificateAuthorities = Strings({});
  // Answer() gives neither tags nor authorities, so the empty lists below can come from the prior
  // model alone.
  auto [m4, d4] = empties.ToModelV0(kCtx, Answer());
  ASSERT_FALSE(d4.HasError());
  EXPECT_EQ(m4->Tags, Strings({}));
  EXPECT_EQ(m4->HTTP->SslCertificateAuthorities, Strings({}));

  // The retest switch from the attempts Pravine makes, whatever the prior holds; without them the
  // prior stays.
  struct Retest {
    types::Bool prior;
    int64_t attempts;
    types::Bool want;
  };
  // Two attempts mean a retest and one means none, whichever of true, false, null or unknown the
  // prior holds. 0 stands for no count in the answer: a prior false stays false, and a prior
  // unknown becomes null because it may not remain in the state.
  for (const auto& c :
       {Retest{types::BoolValue(false), 2, types::BoolValue(true)},
        Retest{types::BoolValue(true), 1, types::BoolValue(false)},
        Retest{types::BoolValue(false), 0, types::BoolValue(false)},
        Retest{types::BoolUnknown(), 2, types::BoolValue(true)}, Retest{types::BoolNull(), 2, types::BoolValue(true)},
        Retest{types::BoolNull(), 1, types::BoolValue(false)}, Retest{types::BoolUnknown(), 0, types::BoolNull()}}) {
    auto retested = Answer();
    retested.MaxAttempts = c.attempts;
    TfModelV0 p = prior;
    p.RetestOnFailure = c.prior;
    auto [m5, d5] = p.ToModelV0(kCtx, retested);
    ASSERT_FALSE(d5.HasError());
    EXPECT_EQ(m5->RetestOnFailure, c.want) << c.attempts;
  }

  // After an import the prior model has only `id`: the service-managed locations and the retest
  // switch come from the answer.
  TfModelV0 imported;
  // No kind is set in the prior model, and the http block is still filled below: the kind follows
  // the answer's type.
  imported.ID = types::StringValue("default/m1");
  auto retesting = Answer();
  retesting.MaxAttempts = 2;
  auto [m3, d3] = imported.ToModelV0(kCtx, retesting);
  ASSERT_FALSE(d3.HasError());
  EXPECT_EQ(m3->Locations, Strings({"japan"}));
  EXPECT_EQ(m3->RetestOnFailure, types::BoolValue(true));
  EXPECT_EQ(m3->HTTP->Check.ValueString(), R"({"request":{"method":"POST"}})");  // beyond Pravine's defaults
  // The answer holds nothing but defaults for the response, so an import does not write them into
  // the state.
  EXPECT_TRUE(m3->HTTP->Response.IsNull());
}

// The JSON attributes against the configured (prior) text: what Pravine fills in or writes in its
// own form is no change; a configured member it changed or dropped is, and so is a member it holds
// where it fills in nothing.
TEST(MonitorState, JsonAttributesKeptToTheConfiguration) {
  struct Case {
    std::string name;
    const char* check;  // prior `check`, nullptr for null
    const char* response;
    const char* params;
    std::function<void(pravinerest::pvapi::SyntheticsMonitor&)> edit;
    const char* wantCheck;  // nullptr: null; "=": the prior text itself
    const char* wantResponse;
    const char* wantParams;
  } cases[] = {
      {"defaults and numbers as texts", R"({ "response": { "status": [200, 201] } })",
       R"({"include_body": "always", "include_body_max_bytes": 2048})", R"({"env": "prod"})",
       [](auto& a) {
         // The method is set to its default, since the configured check says nothing of the
         // request and a default counts as filled in. The statuses "200" and "201" match the
         // configured 200 and 201, and "=" expects even the configured spacing back.
         a.CheckRequestMethod = "GET";
         a.CheckResponseStatus = {"200", "201"};
         a.ResponseIncludeBody = "always";
         a.ResponseIncludeHeaders = true;
         a.ResponseIncludeBodyMaxBytes = "2048";
         a.CheckRequestHeaders = json::object();
         a.CheckRequestBody = json::parse(R"({"type":"text","value":""})");
         a.Params = json::parse(R"({"env":"prod"})");
       },
       "=", "=", "="},
      {"a request body in Pravine's form", R"({"request":{"method":"POST","body":{"q":[1,2]}}})",
       R"({"include_body":"never"})", nullptr,
       [](auto& a) {
         // A configured object comes back wrapped, with its type and its JSON as a text.
         // Unwrapped, the value is `{"q":[1,2]}` again, so the configured text stays.
         a.CheckRequestBody = json::parse(R"({"type":"json","value":"{\"q\":[1,2]}"})");
         a.ResponseIncludeBody = "never";
       },
       "=", "=", nullptr},
      {"a text body in Pravine's form", R"({"request":{"method":"POST","body":"ping"}})", nullptr, nullptr,
       [](auto& a) { a.CheckRequestBody = json::parse(R"({"type":"text","value":"ping"})"); }, "=", nullptr, nullptr},
      {"a body changed on the server", R"({"request":{"method":"POST","body":"ping"}})", nullptr, nullptr,
       [](auto& a) { a.CheckRequestBody = json::parse(R"({"type":"json","value":"\"ping\""})"); },
       R"({"request":{"body":{"type":"json","value":"\"ping\""},"method":"POST"}})", nullptr, nullptr},
      {"a params member added on the server", nullptr, nullptr, R"({"env":"prod"})",
       [](auto& a) {
         // The method is the default and no check is configured, so `check` stays null and the
         // params alone show a difference.
         a.CheckRequestMethod = "GET";
         a.Params = json::parse(R"({"env":"prod","added":"x"})");
       },
       nullptr, nullptr, R"({"added":"x","env":"prod"})"},
      // Pravine fills in the request alone: members of configured headers or response checks are
      // a user's.
      {"a header added on the server", R"({"request":{"method":"POST","headers":{"A":"1"}}})", nullptr, nullptr,
       [](auto& a) { a.CheckRequestHeaders = json::parse(R"({"A":"1","B":"2"})"); },
       R"({"request":{"headers":{"A":"1","B":"2"},"method":"POST"}})", nullptr, nullptr},
      {"a body check added on the server", R"({"request":{"method":"POST"},"response":{"status":[200]}})", nullptr,
       nullptr,
       [](auto& a) {
         // Matches the configured 200, so the state writes this member in the configured form,
         // `[200]`, next to the positive body check that Pravine added.
         a.CheckResponseStatus = {"200"};
         a.CheckResponseBodyPositive = {"ok"};
       },
       R"({"request":{"method":"POST"},"response":{"body":{"positive":["ok"]},"status":[200]}})", nullptr, nullptr},
      {"a status changed on the server", R"({"request":{"method":"POST"},"response":{"status":[200]}})", nullptr,
       nullptr, [](auto& a) { a.CheckResponseStatus = {"500"}; },
       R"({"request":{"method":"POST"},"response":{"status":["500"]}})", nullptr, nullptr},
      {"configured headers dropped", R"({"request":{"method":"POST","headers":{"X-A":"1"}}})", nullptr, nullptr,
       [](auto&) {}, R"({"request":{"method":"POST"}})", nullptr, nullptr},
      {"a member the answer is not read for counts as kept", R"({"request":{"method":"POST"},"response":{"json":[1]}})",
       nullptr, nullptr, [](auto&) {}, "=", nullptr, nullptr},
      {"a params value changed", nullptr, nullptr, R"({"env":"prod"})",
       [](auto& a) {
         a.CheckRequestMethod = "GET";
         a.Params = json::parse(R"({"env":"dev"})");
       },
       nullptr, nullptr, R"({"env":"dev"})"},
      {"unconfigured checks of Pravine's defaults stay null", nullptr, nullptr, nullptr,
       [](auto& a) {
         // Default method, empty headers and an empty text body add up to nothing beyond the
         // defaults, so `check` is null. The params have no defaults, so `{"k":"v"}` shows
         // although it was not configured.
         a.CheckRequestMethod = "GET";
         a.CheckRequestHeaders = json::object();
         a.CheckRequestBody = json::parse(R"({"type":"text","value":""})");
         a.Params = json::parse(R"({"k":"v"})");
       },
       nullptr, nullptr, R"({"k":"v"})"},
      // Not configured (removed, or imported): what Pravine holds beyond its defaults shows.
      {"unconfigured checks Pravine holds", nullptr, nullptr, nullptr,
       [](auto& a) {
         // The empty headers are a default and drop out, while the "POST" of Answer() shows. The
         // status appears as the text "500", there being no configured form to keep. The body
         // limit of 1024 is a default and stays out of `response`, and empty params become null.
         a.CheckRequestHeaders = json::object();
         a.CheckResponseStatus = {"500"};
         a.ResponseIncludeBody = "never";
         a.ResponseIncludeHeaders = false;
         a.Params = json::object();  // none
       },
       R"({"request":{"method":"POST"},"response":{"status":["500"]}})",
       R"({"include_body":"never","include_headers":false})", nullptr},
      {"a configured default that Pravine holds otherwise", R"({"request":{"method":"GET"}})",
       R"({"include_headers":true})", nullptr, [](auto& a) { a.ResponseIncludeHeaders = false; },
       R"({"request":{"method":"POST"}})", R"({"include_headers":false})", nullptr},
  };
  auto normalized = [](const char* text) {
    return text ? fw::jsontypes::NewNormalizedValue(text) : fw::jsontypes::NewNormalizedNull();
  };
  // "=" compares with the prior text itself, spacing and member order included, so a value that
  // was merely equal as JSON but rewritten would fail.
  auto expect = [](const fw::jsontypes::Normalized& got, const char* prior, const char* want, const std::string& what) {
    if (want == nullptr) {
      EXPECT_TRUE(got.IsNull()) << what;
    } else {
      EXPECT_EQ(got.ValueString(), std::string(want) == "=" ? prior : want) << what;
    }
  };
  for (const auto& c : cases) {
    TfModelV0 prior = Planned();
    prior.HTTP = PlannedHTTP();
    prior.HTTP->Check = normalized(c.check);
    prior.HTTP->Response = normalized(c.response);
    prior.Params = normalized(c.params);
    auto a = Answer();
    // The edits go onto a fresh Answer(), so what a case does not set keeps the values given
    // there, the "POST" method among them.
    c.edit(a);
    auto [m, d] = prior.ToModelV0(kCtx, a);
    ASSERT_FALSE(d.HasError()) << c.name;
    expect(m->HTTP->Check, c.check, c.wantCheck, c.name + ": check");
    expect(m->HTTP->Response, c.response, c.wantResponse, c.name + ": response");
    expect(m->Params, c.params, c.wantParams, c.name + ": params");
  }
}

TEST(MonitorState, AlertSwitchesFilledInByPravineAreNoChange) {
  // A missing argument leaves that switch null in the object, as when the configuration does not
  // write it.
  auto alert = [](std::optional<bool> status, std::optional<bool> tls) {
    TfAlertConfigV0 a;
    if (status) a.Status = TfStatusConfigV0{types::BoolValue(*status)};
    if (tls) a.TLS = TfStatusConfigV0{types::BoolValue(*tls)};
    return types::ObjectValueFrom(kCtx, AlertAttrTypes(), a).first;
  };
  // The answer gives both switches, status false and tls true, and all the cases below receive it.
  pravinerest::pvapi::MonitorAlertConfig both;
  both.Status = pravinerest::pvapi::SyntheticsStatusConfig{false};
  both.Tls = pravinerest::pvapi::SyntheticsStatusConfig{true};
  struct Case {
    std::string name;
    types::Object prior, want;
  } cases[] = {
      {"tls left out of the configuration", alert(false, std::nullopt), alert(false, std::nullopt)},
      {"a configured switch changed on the server", alert(true, std::nullopt), alert(false, std::nullopt)},
      {"not configured: the whole answer", types::ObjectUnknown(AlertAttrTypes()), alert(false, true)},
  };
  // A prior that writes status alone gets no `tls` from the answer, as Pravine filled that in. A
  // prior status of true still turns false, because the configured switch itself changed. With an
  // unknown prior there is no configuration to keep to, and both switches are taken.
  for (const auto& c : cases) {
    TfModelV0 prior = Planned();
    prior.HTTP = PlannedHTTP();
    prior.Alert = c.prior;
    auto a = Answer();
    a.Alert = both;
    auto [m, d] = prior.ToModelV0(kCtx, a);
    ASSERT_FALSE(d.HasError()) << c.name;
    EXPECT_EQ(m->Alert, c.want) << c.name;
  }
}

TEST(MonitorState, AnswersThatFailTheConversion) {
  struct Case {
    std::string name;
    std::function<void(pravinerest::pvapi::SyntheticsMonitor&)> edit;
    std::string summary, detail;
  } cases[] = {
      // clang-format off
      {"schedule", [](auto& a) { a.Schedule->Number = "ten"; }, "Failed to convert schedule to int64", "parsing \"ten\": invalid syntax"},
      {"timeout", [](auto& a) { a.Timeout = "1.5"; }, "Failed to convert timeout to int64", "parsing \"1.5\": invalid syntax"},
      {"type", [](auto& a) { a.Type = "dns"; }, "Failed to convert monitor fields", "unsupported monitor type: dns"},
      {"max_redirects", [](auto& a) { a.MaxRedirects = "many"; }, "Failed to parse max_redirects", "parsing \"many\": invalid syntax"},
      {"icmp wait", [](auto& a) { a.Type = "icmp"; a.Wait = "99999999999999999999"; }, "Failed to convert monitor fields",
       "parsing \"99999999999999999999\": value out of range"},
      // clang-format on
  };
  // The texts fail for different reasons: "ten" and "many" hold no digits, "1.5" is a number but
  // no integer, and the twenty digits of the icmp wait exceed an int64. A bad number has to stop
  // the conversion; it must not turn into 0 in the state.
  for (const auto& c : cases) {
    auto a = Answer();
    c.edit(a);
    TfModelV0 prior = Planned();
    // The prior stays http even where the answer says icmp or dns, so these errors also show that
    // the answer's type picks the conversion.
    prior.HTTP = PlannedHTTP();
    auto [m, d] = prior.ToModelV0(kCtx, a);
    // A failure returns no model at all, so a half-converted state cannot be stored.
    EXPECT_FALSE(m) << c.name;
    ASSERT_TRUE(d.HasError()) << c.name;
    EXPECT_EQ(d.Errors()[0].Summary, c.summary) << c.name;
    EXPECT_EQ(d.Errors()[0].Detail, c.detail) << c.name;
  }
}

TEST(SyntheticsIds, CompositeAndPlain) {
  struct Case {
    std::string id;
    std::string monitorSpace, monitorId;  // "!" when GetCompositeId fails
    std::string locationId;               // "!" when the private location refuses it
  } cases[] = {
      {"team-a/abc", "team-a", "abc", "abc"},
      {"abc", "!", "", "abc"},
      {"cluster/", "cluster", "", ""},
      // A space id never holds "/": the rest is the object's id.
      {"team-a/x/y", "team-a", "x/y", "x/y"},
  };
  // "abc" has no space, which the monitor refuses and the private location takes as a plain id.
  // "cluster/" is split without an error and leaves an empty object id, so a caller of
  // GetCompositeId cannot rely on that part being filled.
  for (const auto& c : cases) {
    auto [id, d] = GetCompositeId(c.id);
    if (c.monitorSpace == "!") {
      ASSERT_TRUE(d.HasError()) << c.id;
      EXPECT_EQ(d.Errors()[0].Summary, "Failed to parse monitor ID " + c.id);
      EXPECT_EQ(d.Errors()[0].Detail,
                "Resource ID must have following format: <cluster_uuid>/<resource identifier>. Current value: " + c.id);
    } else {
      // Checked with ASSERT because the lines below dereference the optional.
      ASSERT_TRUE(id) << c.id;
      EXPECT_EQ(id->ClusterId, c.monitorSpace) << c.id;
      EXPECT_EQ(id->ResourceId, c.monitorId) << c.id;
    }
    // The private location returns the part after the first "/", or the whole text when there is
    // none: "team-a/x/y" gives "x/y" and "abc" stays "abc".
    auto [loc, ld] = private_location::TryReadCompositeId(c.id);
    EXPECT_FALSE(ld.HasError()) << c.id;
    EXPECT_EQ(loc, c.locationId) << c.id;
  }
}

}  // namespace
}  // namespace pravine::synthetics
