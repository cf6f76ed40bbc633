/*
 * Turns monitor and private location settings into JSON request bodies, sends them through a
 * shared client, and decodes the answers into plain structs. Requests are built as ordered JSON
 * from the common settings, then the kind's own keys, then the free-form extras that fill gaps.
 * Answers pass through the error check first, then JSON parsing, then a table of per-key setters
 * that write through pointers into a local result, handed out only when the whole decode succeeds.
 * The API objects are sets of closures that each keep the client alive; creating and deleting
 * private locations also share one process-wide lock.
 */
#include "libs/pravine-rest/pvapi/synthetics.h"

#include <cctype>
#include <cstdlib>
#include <map>

#include "libs/openapi/json.h"
#include "libs/pravine-rest/pvapi/api.h"
#include "libs/pravine-rest/pvapi/call.h"

namespace pravinerest::pvapi {
namespace {

using OJson = nlohmann::ordered_json;

// Creating or deleting private locations concurrently makes Pravine rewrite the agent policies of
// several locations at once; one at a time per process, whatever the client. A call waiting for
// its turn ends with its own context, whatever the request ahead of it waits on.
common::ContextMutex& PrivateLocationMutex() {
  // A function-local static is built once, on the first call, even when threads race for it, and
  // every later call returns that same mutex.
  static common::ContextMutex mu;
  return mu;
}

std::string Lower(std::string s) {
  // std::tolower is undefined for negative values other than EOF, so a char holding a byte above
  // 127 must become unsigned first.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

common::Error DecodeError(const std::string& what, const std::string& key, const std::string& expected) {
  return common::Error("cannot decode " + what + ": \"" + key + "\" is not " + expected);
}

// One decoder per member; the reader matches keys without regard to case, skips nulls and unknown
// keys, and a later duplicate wins.
using Setter = std::function<common::Status(const Json&)>;
using Fields = std::map<std::string, std::pair<std::string, Setter>>;  // lower-case key -> key, setter

// The lower-case key serves the lookup, while the given spelling is stored beside the setter.
// Adding two keys that differ only in case keeps the second.
void Add(Fields& f, const std::string& key, Setter s) { f[Lower(key)] = {key, std::move(s)}; }

// Stops at the first setter that fails, and targets written before that stay written. Callers
// therefore decode into a local and drop it on error. The setters hold raw pointers, so the table
// must not be used once its targets are gone.
common::Status ReadObject(const std::string& what, const Json& j, const Fields& fields) {
  if (!j.is_object()) return common::Error("cannot decode " + what + ": expected a JSON object");
  for (const auto& [k, v] : j.items()) {
    // A null is dropped before its type is checked, so the target keeps its default. This covers
    // members only: a null inside a list still reaches the element check.
    if (v.is_null()) continue;
    auto it = fields.find(Lower(k));
    if (it == fields.end()) continue;
    auto st = it->second.second(v);
    if (!st.ok()) return st;
  }
  return common::Status::Ok();
}

Setter TextInto(const std::string& what, const std::string& key, std::string* out) {
  // The capture copies the strings and the pointer, so a temporary key such as "alert.status" may
  // die before the setter runs, but the target of `out` must still exist then.
  return [=](const Json& v) -> common::Status {
    if (!v.is_string()) return DecodeError(what, key, "a string");
    *out = v.get<std::string>();
    return common::Status::Ok();
  };
}

// The whole text must be used up by strtod: "16" and "1.5" pass, "16s" stops early and fails.
// strtod skips leading blanks by itself, so " 16" needs the separate check on the first character.
bool IsNumberText(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && !std::isspace(static_cast<unsigned char>(s[0]));
}

// A JSON number, kept as its text, or a string that holds one.
Setter NumberTextInto(const std::string& what, const std::string& key, std::string* out) {
  return [=](const Json& v) -> common::Status {
    // The number 16 and the string "16" both end up as the text 16, so readers of the field need
    // not know which form was sent.
    if (v.is_number()) {
      *out = v.dump();
      return common::Status::Ok();
    }
    if (v.is_string() && IsNumberText(v.get<std::string>())) {
      *out = v.get<std::string>();
      return common::Status::Ok();
    }
    return DecodeError(what, key, "a number");
  };
}

Setter BoolInto(const std::string& what, const std::string& key, bool* out) {
  return [=](const Json& v) -> common::Status {
    if (!v.is_boolean()) return DecodeError(what, key, "a boolean");
    *out = v.get<bool>();
    return common::Status::Ok();
  };
}

Setter OptBoolInto(const std::string& what, const std::string& key, std::optional<bool>* out) {
  return [=](const Json& v) -> common::Status {
    if (!v.is_boolean()) return DecodeError(what, key, "a boolean");
    *out = v.get<bool>();
    return common::Status::Ok();
  };
}

Setter IntInto(const std::string& what, const std::string& key, int64_t* out) {
  return [=](const Json& v) -> common::Status {
    // A number written with a fraction or exponent, such as 3.0, is parsed as floating point and
    // is refused here even though its value is whole.
    if (!v.is_number_integer()) return DecodeError(what, key, "an integer");
    *out = v.get<int64_t>();
    return common::Status::Ok();
  };
}

// One element that is not a string, null included, fails the whole list; an empty array gives an
// empty list.
common::Result<std::vector<std::string>> Strings(const std::string& what, const std::string& key, const Json& v) {
  if (!v.is_array()) return DecodeError(what, key, "a list of strings");
  std::vector<std::string> out;
  for (const auto& e : v) {
    if (!e.is_string()) return DecodeError(what, key, "a list of strings");
    out.push_back(e.get<std::string>());
  }
  return out;
}

Setter StringsInto(const std::string& what, const std::string& key, std::vector<std::string>* out) {
  return [=](const Json& v) -> common::Status {
    auto s = Strings(what, key, v);
    if (!s.ok()) return s.error();
    *out = std::move(*s);
    return common::Status::Ok();
  };
}

// An empty array makes the optional present but empty, while a missing or null key leaves it
// unset. StringsInto cannot show that difference.
Setter OptStringsInto(const std::string& what, const std::string& key, std::optional<std::vector<std::string>>* out) {
  return [=](const Json& v) -> common::Status {
    auto s = Strings(what, key, v);
    if (!s.ok()) return s.error();
    *out = std::move(*s);
    return common::Status::Ok();
  };
}

// An empty object still counts as given: {} sets the optional, and only a missing or null key
// leaves it unset.
Setter ObjectInto(const std::string& what, const std::string& key, std::optional<JsonObject>* out) {
  return [=](const Json& v) -> common::Status {
    if (!v.is_object()) return DecodeError(what, key, "an object");
    *out = v;
    return common::Status::Ok();
  };
}

Setter StatusConfigInto(const std::string& what, const std::string& key, std::optional<SyntheticsStatusConfig>* out) {
  return [=](const Json& v) -> common::Status {
    // The config is fresh for each call, so {} yields a present config with no Enabled value, and
    // nothing is carried over from an earlier key.
    SyntheticsStatusConfig s;
    Fields f;
    Add(f, "enabled", OptBoolInto(what, key + ".enabled", &s.Enabled));
    auto st = ReadObject(what, v, f);
    if (!st.ok()) return st;
    *out = s;
    return common::Status::Ok();
  };
}

Setter AlertInto(const std::string& what, std::optional<MonitorAlertConfig>* out) {
  return [=](const Json& v) -> common::Status {
    // The nested setters point into this local, and `out` is assigned only after both parts
    // decode. A second "alert" key in another case replaces the first as a whole instead of
    // merging with it.
    MonitorAlertConfig a;
    Fields f;
    Add(f, "status", StatusConfigInto(what, "alert.status", &a.Status));
    Add(f, "tls", StatusConfigInto(what, "alert.tls", &a.Tls));
    auto st = ReadObject(what, v, f);
    if (!st.ok()) return st;
    *out = a;
    return common::Status::Ok();
  };
}

Setter GeoInto(const std::string& what, std::optional<SyntheticGeoConfig>* out) {
  return [=](const Json& v) -> common::Status {
    // A coordinate missing from the object stays 0, so {"lat": 5} gives 5 and 0.
    SyntheticGeoConfig g;
    Fields f;
    for (const auto& entry : {std::pair{"lat", &g.Lat}, std::pair{"lon", &g.Lon}}) {
      // The setter needs its own key and target, so both are copied out of the loop entry and
      // captured by value; the entry is gone when ReadObject runs.
      const std::string key = entry.first;
      double* field = entry.second;
      Add(f, key, [what, key, field](const Json& n) -> common::Status {
        if (!n.is_number()) return DecodeError(what, "geo." + key, "a number");
        *field = n.get<double>();
        return common::Status::Ok();
      });
    }
    auto st = ReadObject(what, v, f);
    if (!st.ok()) return st;
    *out = g;
    return common::Status::Ok();
  };
}

void PutText(OJson& j, const char* key, const std::string& v) {
  if (!v.empty()) j[key] = v;
}
void PutStrings(OJson& j, const char* key, const std::vector<std::string>& v) {
  if (!v.empty()) j[key] = v;
}
void PutBool(OJson& j, const char* key, const std::optional<bool>& v) {
  // Tests presence and not the value, so an explicit false is sent.
  if (v) j[key] = *v;
}
void PutObject(OJson& j, const char* key, const JsonObject& v) {
  // Null, {} and any value that is not an object are left out. The source type sorts its keys, so
  // the copied members appear in sorted order.
  if (v.is_object() && !v.empty()) j[key] = OJson(v);
}
// The members of `given` that `j` lacks, into `j`; objects both hold are merged the same way.
void AddMissing(OJson& j, const Json& given) {
  // What the body holds wins. With {"params":{"a":1}} in the body and
  // {"params":{"a":2,"b":3},"tags":[]} given, the result is {"params":{"a":1,"b":3},"tags":[]}. A
  // given null is copied too when the key is absent.
  if (!given.is_object()) return;
  for (const auto& [k, v] : given.items()) {
    // Keys are compared literally, so a dotted key like "check.send" is one name and never meets a
    // nested "check" object. The lookup is repeated per member because an insertion can move the
    // ordered members and invalidate older iterators.
    auto it = j.find(k);
    if (it == j.end())
      j[k] = OJson(v);
    else if (it->is_object() && v.is_object())
      AddMissing(*it, v);
  }
}
OJson Geo(const SyntheticGeoConfig& g) { return OJson{{"lat", g.Lat}, {"lon", g.Lon}}; }

void PutSsl(OJson& j, const std::optional<SSLConfig>& ssl) {
  // Presence alone decides whether "ssl" is sent: a config with every part empty still produces an
  // empty object.
  if (!ssl) return;
  OJson s = OJson::object();
  PutText(s, "verification_mode", ssl->VerificationMode);
  PutStrings(s, "supported_protocols", ssl->SupportedProtocols);
  PutStrings(s, "certificate_authorities", ssl->CertificateAuthorities);
  PutText(s, "certificate", ssl->Certificate);
  PutText(s, "key", ssl->Key);
  PutText(s, "key_passphrase", ssl->KeyPassphrase);
  j["ssl"] = s;
}

// Pravine's error body ("statusCode", "error", "message") in the APIError of an error status; the
// status line with the decoding problem when the body is no such object.
common::Result<quenmartransport::Response> HandlePravineError(common::Result<quenmartransport::Response> resp) {
  // A failed exchange has no status or body to read, so its error passes through unchanged.
  if (!resp.ok()) return resp;
  // Anything from 300 up counts as an error, redirects included, so callers that get an ok result
  // can decode the body as a success answer.
  if (resp->status_code < 300) return resp;
  const std::string line = resp->status.empty() ? std::to_string(resp->status_code) : resp->status;
  auto parsed = openapi::ParseJSON(resp->body);
  std::string error, message, problem;
  if (!parsed.ok()) {
    problem = "invalid JSON in the error body";
  } else {
    const Json& body = *parsed;
    Fields f;
    int64_t code = 0;
    // The code is decoded only to check its type; the resulting error carries the status of the
    // HTTP response itself.
    Add(f, "statusCode", IntInto("error body", "statusCode", &code));
    Add(f, "error", TextInto("error body", "error", &error));
    Add(f, "message", TextInto("error body", "message", &message));
    if (auto st = ReadObject("error body", body, f); !st.ok()) problem = st.error().message();
  }
  std::string text;
  // A decoding problem outweighs texts already read. If "statusCode" is a string, `error` and
  // `message` may be filled by then, yet the status line and the problem are reported.
  if (problem.empty() && (!error.empty() || !message.empty())) {
    // With both texts the result is "Not Found: no such monitor"; with one of them it is that text
    // alone, without a stray colon.
    text = error.empty() ? message : message.empty() ? error : error + ": " + message;
  } else {
    // For a 502 with no status text and a body that is not JSON this gives "502: invalid JSON in
    // the error body". A valid object without either text gives just the status line.
    text = line + (problem.empty() ? "" : ": " + problem);
  }
  return APIError{resp->status_code, text}.ToError();
}

common::Result<Json> DecodeBody(const quenmartransport::Response& resp) { return detail::Decode(resp.body); }

// The suffix is appended as it stands, so it has to begin with a slash.
std::string BasePath(const std::string& space, const std::string& suffix) {
  return SpacePrefix(space) + "/api/synthetics" + suffix;
}
std::string BasePathWithId(const std::string& space, const std::string& suffix, const std::string& id) {
  // Only the id is escaped; the suffix contains slashes that must remain path separators.
  return BasePath(space, suffix) + "/" + EscapePathValue(id);
}

}  // namespace

std::string EncodeRequest(const OJson& body) {
  openapi::Writer w;
  w.Json(body);
  return w.Take();
}

// The order of the steps sets the order of the bytes sent, since ordered JSON keeps members as
// inserted. The name is sent even when empty.
OJson MonitorFields::APIRequest(const SyntheticsMonitorConfig& c) const {
  OJson j = OJson::object();
  j["name"] = c.Name;
  if (c.Schedule != 0) j["schedule"] = c.Schedule;
  PutStrings(j, "locations", c.Locations);
  PutStrings(j, "private_locations", c.PrivateLocations);
  PutBool(j, "enabled", c.Enabled);
  PutStrings(j, "tags", c.Tags);
  // A present alert is sent even when neither part is set, as {}. A part without an Enabled value
  // likewise becomes an empty object.
  if (c.Alert) {
    OJson a = OJson::object();
    for (auto [key, s] : {std::pair{"status", &c.Alert->Status}, std::pair{"tls", &c.Alert->Tls}}) {
      if (!*s) continue;
      OJson e = OJson::object();
      PutBool(e, "enabled", (*s)->Enabled);
      a[key] = e;
    }
    j["alert"] = a;
  }
  PutText(j, "service.name", c.APMServiceName);
  if (c.TimeoutSeconds != 0) j["timeout"] = c.TimeoutSeconds;
  PutText(j, "namespace", c.Namespace);
  PutObject(j, "params", c.Params);
  PutBool(j, "retest_on_failure", c.RetestOnFailure);
  j["type"] = Type();
  AddKeys(j);
  // Must come last: the extras only fill gaps, so they cannot replace the type or any key written
  // above. With TimeoutSeconds at 0 no "timeout" was written, and a given {"timeout":0} then gets
  // through.
  AddMissing(j, c.Given);
  return j;
}

// The url is sent even when empty; everything else is left out when unset. "response" and "check"
// go out as nested objects, although an answer is read from flat keys such as
// "check.request.method".
void HTTPMonitorFields::AddKeys(OJson& j) const {
  j["url"] = Url;
  PutSsl(j, Ssl);
  PutText(j, "max_redirects", MaxRedirects);
  PutText(j, "mode", Mode);
  PutBool(j, "ipv4", Ipv4);
  PutBool(j, "ipv6", Ipv6);
  PutText(j, "username", Username);
  PutText(j, "password", Password);
  PutObject(j, "proxy_headers", ProxyHeader);
  PutText(j, "proxy_url", ProxyUrl);
  PutObject(j, "response", Response);
  PutObject(j, "check", Check);
}

void TCPMonitorFields::AddKeys(OJson& j) const {
  j["host"] = Host;
  PutSsl(j, Ssl);
  // These are flat keys with a dot in the name, unlike the nested "check" object of an HTTP
  // monitor.
  PutText(j, "check.send", CheckSend);
  PutText(j, "check.receive", CheckReceive);
  PutText(j, "proxy_url", ProxyUrl);
  PutBool(j, "proxy_use_local_resolver", ProxyUseLocalResolver);
}

void ICMPMonitorFields::AddKeys(OJson& j) const {
  j["host"] = Host;
  // The wait is sent as a JSON string, while the decoder accepts a number or a string for it.
  PutText(j, "wait", Wait);
}

void BrowserMonitorFields::AddKeys(OJson& j) const {
  // Written without an emptiness check, so the script key is present in every browser monitor
  // body.
  j["inline_script"] = InlineScript;
  PutText(j, "screenshots", Screenshots);
  PutStrings(j, "synthetics_args", SyntheticsArgs);
  PutBool(j, "ignore_https_errors", IgnoreHttpsErrors);
  PutObject(j, "playwright_options", PlaywrightOptions);
}

// Label and agent policy are sent even when empty. A geo that is set to 0, 0 is still sent,
// because the optional decides and not the coordinates.
OJson PrivateLocationRequest(const PrivateLocationConfig& c) {
  OJson j = OJson::object();
  j["label"] = c.Label;
  j["agentPolicyId"] = c.AgentPolicyId;
  PutStrings(j, "tags", c.Tags);
  if (c.Geo) j["geo"] = Geo(*c.Geo);
  return j;
}

// Builds a table of setters aimed at the members of `m`, then runs the answer through it once. No
// key is required here; the API closures check the id afterwards.
common::Result<SyntheticsMonitor> SyntheticsMonitor::FromJson(const Json& j) {
  const std::string what = "synthetics monitor";
  SyntheticsMonitor m;
  Fields f;
  // Dotted names are literal keys of the flat answer, not paths into nested objects.
  std::pair<const char*, std::string*> texts[] = {
      {"name", &m.Name},
      {"type", &m.Type},
      {"config_id", &m.ConfigId},
      {"id", &m.Id},
      {"created_at", &m.CreatedAt},
      {"updated_at", &m.UpdatedAt},
      {"namespace", &m.Namespace},
      {"service.name", &m.APMServiceName},
      {"origin", &m.Origin},
      {"url", &m.Url},
      {"mode", &m.Mode},
      {"max_redirects", &m.MaxRedirects},
      {"username", &m.Username},
      {"password", &m.Password},
      {"response.include_body", &m.ResponseIncludeBody},
      {"response.include_body_max_bytes", &m.ResponseIncludeBodyMaxBytes},
      {"check.request.method", &m.CheckRequestMethod},
      {"proxy_url", &m.ProxyUrl},
      {"ssl.verification_mode", &m.SslVerificationMode},
      {"ssl.certificate", &m.SslCertificate},
      {"ssl.key", &m.SslKey},
      {"ssl.key_passphrase", &m.SslKeyPassphrase},
      {"host", &m.Host},
      {"check.send", &m.CheckSend},
      {"check.receive", &m.CheckReceive},
      {"screenshots", &m.Screenshots},
      {"inline_script", &m.InlineScript},
  };
  for (auto [key, field] : texts) Add(f, key, TextInto(what, key, field));
  Add(f, "timeout", NumberTextInto(what, "timeout", &m.Timeout));
  Add(f, "wait", NumberTextInto(what, "wait", &m.Wait));
  for (auto [key, field] : {std::pair{"enabled", &m.Enabled}, std::pair{"ipv4", &m.Ipv4}, std::pair{"ipv6", &m.Ipv6},
                            std::pair{"proxy_use_local_resolver", &m.ProxyUseLocalResolver},
                            std::pair{"ignore_https_errors", &m.IgnoreHttpsErrors}})
    Add(f, key, OptBoolInto(what, key, field));
  // This member has no unset state, so a missing key and an explicit false look the same to the
  // caller.
  Add(f, "response.include_headers", BoolInto(what, "response.include_headers", &m.ResponseIncludeHeaders));
  Add(f, "max_attempts", IntInto(what, "max_attempts", &m.MaxAttempts));
  Add(f, "revision", IntInto(what, "revision", &m.Revision));
  for (auto [key, field] :
       {std::pair{"tags", &m.Tags}, std::pair{"check.response.body.positive", &m.CheckResponseBodyPositive},
        std::pair{"check.response.status", &m.CheckResponseStatus},
        std::pair{"ssl.certificate_authorities", &m.SslCertificateAuthorities}})
    Add(f, key, StringsInto(what, key, field));
  // These two lists keep a missing key apart from an empty array; the lists above come out empty
  // in both cases.
  Add(f, "ssl.supported_protocols", OptStringsInto(what, "ssl.supported_protocols", &m.SslSupportedProtocols));
  Add(f, "synthetics_args", OptStringsInto(what, "synthetics_args", &m.SyntheticsArgs));
  for (auto [key, field] :
       {std::pair{"params", &m.Params}, std::pair{"__ui", &m.Ui}, std::pair{"proxy_headers", &m.ProxyHeaders},
        std::pair{"check.request.body", &m.CheckRequestBody},
        std::pair{"check.request.headers", &m.CheckRequestHeaders},
        std::pair{"playwright_options", &m.PlaywrightOptions}})
    Add(f, key, ObjectInto(what, key, field));
  Add(f, "alert", AlertInto(what, &m.Alert));
  // Capturing by reference is sound because the table is used only by the ReadObject call below,
  // while `m` and `what` are alive.
  Add(f, "schedule", [&](const Json& v) -> common::Status {
    MonitorScheduleConfig s;
    Fields sf;
    // The number must arrive as a JSON string: "10" is accepted, a bare 10 fails the whole
    // monitor.
    Add(sf, "number", TextInto(what, "schedule.number", &s.Number));
    Add(sf, "unit", TextInto(what, "schedule.unit", &s.Unit));
    auto st = ReadObject(what, v, sf);
    if (!st.ok()) return st;
    m.Schedule = s;
    return common::Status::Ok();
  });
  Add(f, "locations", [&](const Json& v) -> common::Status {
    if (!v.is_array()) return DecodeError(what, "locations", "a list");
    std::vector<MonitorLocationConfig> out;
    for (const auto& e : v) {
      MonitorLocationConfig l;
      // The table is rebuilt for each element because its setters point into that element's own
      // `l`.
      Fields lf;
      Add(lf, "id", TextInto(what, "locations.id", &l.Id));
      Add(lf, "label", TextInto(what, "locations.label", &l.Label));
      Add(lf, "geo", GeoInto(what, &l.Geo));
      Add(lf, "isServiceManaged", BoolInto(what, "locations.isServiceManaged", &l.IsServiceManaged));
      // A null element is not skipped like a null member; it is no object, so it fails the decode.
      auto st = ReadObject(what, e, lf);
      if (!st.ok()) return st;
      out.push_back(std::move(l));
    }
    // Assigned only after every element has decoded, and it replaces the list as a whole.
    m.Locations = std::move(out);
    return common::Status::Ok();
  });
  auto st = ReadObject(what, j, f);
  if (!st.ok()) return st.error();
  return m;
}

// Works like the monitor decoder: unknown keys are ignored, missing ones keep their defaults, and
// the first value of a wrong type ends the decode with an error.
common::Result<PrivateLocation> PrivateLocation::FromJson(const Json& j) {
  const std::string what = "private location";
  PrivateLocation p;
  Fields f;
  for (auto [key, field] : {std::pair{"id", &p.Id}, std::pair{"namespace", &p.Namespace}, std::pair{"label", &p.Label},
                            std::pair{"agentPolicyId", &p.AgentPolicyId}})
    Add(f, key, TextInto(what, key, field));
  Add(f, "tags", StringsInto(what, "tags", &p.Tags));
  Add(f, "geo", GeoInto(what, &p.Geo));
  auto st = ReadObject(what, j, f);
  if (!st.ok()) return st.error();
  return p;
}

// Every closure copies the shared pointer, so the client lives as long as any of these functions,
// even after the caller drops its own reference.
std::shared_ptr<PravineSyntheticsAPI> NewSyntheticsAPI(std::shared_ptr<RestClient> client) {
  auto api = std::make_shared<PravineSyntheticsAPI>();
  auto monitor = std::make_shared<PravineSyntheticsMonitorAPI>();

  // The order matters: an error status is reported before the body is treated as a monitor, and
  // the id is checked only once the fields are decoded. The lambda captures nothing, so each
  // closure can hold its own copy.
  auto decodeMonitor = [](common::Result<quenmartransport::Response> resp) -> common::Result<SyntheticsMonitor> {
    resp = HandlePravineError(std::move(resp));
    if (!resp.ok()) return resp.error();
    auto j = DecodeBody(*resp);
    if (!j.ok()) return j.error();
    auto m = SyntheticsMonitor::FromJson(*j);
    if (!m.ok()) return m.error();
    if (auto st = detail::Identified(m->Id, "synthetics monitor", "id"); !st.ok()) return st.error();
    return m;
  };
  monitor->Add = [client, decodeMonitor](const common::Context& ctx, const SyntheticsMonitorConfig& config,
                                         const MonitorFields& fields, const std::string& space) {
    return decodeMonitor(
        client->Do(ctx, "POST", BasePath(space, "/monitors"), "", EncodeRequest(fields.APIRequest(config))));
  };
  monitor->Get = [client, decodeMonitor](const common::Context& ctx, const MonitorID& id, const std::string& space) {
    return decodeMonitor(client->Do(ctx, "GET", BasePathWithId(space, "/monitors", id)));
  };
  // Builds the body exactly as Add does, so unset members are simply absent from the PUT; clearing
  // one takes an entry in the config's Given.
  monitor->Update = [client, decodeMonitor](const common::Context& ctx, const MonitorID& id,
                                            const SyntheticsMonitorConfig& config, const MonitorFields& fields,
                                            const std::string& space) {
    return decodeMonitor(
        client->Do(ctx, "PUT", BasePathWithId(space, "/monitors", id), "", EncodeRequest(fields.APIRequest(config))));
  };
  monitor->Delete = [client](const common::Context& ctx, const std::string& space,
                             const std::vector<MonitorID>& ids) -> common::Result<std::vector<MonitorDeleteStatus>> {
    // The library reads a brace list of pairs that start with a string as an object, so this is
    // {"ids":[...]}. An empty id list still sends a request, with an empty array.
    OJson body = {{"ids", ids}};
    auto resp = HandlePravineError(client->Do(ctx, "DELETE", BasePath(space, "/monitors"), "", EncodeRequest(body)));
    if (!resp.ok()) return resp.error();
    auto j = DecodeBody(*resp);
    if (!j.ok()) return j.error();
    if (!j->is_array()) return common::Error("cannot decode monitor delete statuses: expected a JSON array");
    std::vector<MonitorDeleteStatus> out;
    // The statuses keep the order of the answer, not that of the ids. An entry with "deleted"
    // false is no error here, so callers must look at each one.
    for (const auto& e : *j) {
      MonitorDeleteStatus s;
      Fields f;
      Add(f, "id", TextInto("monitor delete status", "id", &s.Id));
      Add(f, "deleted", BoolInto("monitor delete status", "deleted", &s.Deleted));
      auto st = ReadObject("monitor delete status", e, f);
      if (!st.ok()) return st.error();
      out.push_back(std::move(s));
    }
    return out;
  };
  api->Monitor = monitor;

  auto locations = std::make_shared<PravineSyntheticsPrivateLocationAPI>();
  // Same sequence as for monitors: error status, JSON, fields, then the id.
  auto decodeLocation = [](common::Result<quenmartransport::Response> resp) -> common::Result<PrivateLocation> {
    resp = HandlePravineError(std::move(resp));
    if (!resp.ok()) return resp.error();
    auto j = DecodeBody(*resp);
    if (!j.ok()) return j.error();
    auto l = PrivateLocation::FromJson(*j);
    if (!l.ok()) return l.error();
    if (auto st = detail::Identified(l->Id, "private location", "id"); !st.ok()) return st.error();
    return l;
  };
  locations->Create = [client, decodeLocation](const common::Context& ctx,
                                               const PrivateLocationConfig& config) -> common::Result<PrivateLocation> {
    // The turn is held until the closure returns, so it covers the request and the decoding of its
    // answer. If the context ends while waiting, its error is returned and nothing is sent.
    common::ContextLock turn(PrivateLocationMutex(), ctx);
    if (!turn) return common::Error(ctx.Err());
    return decodeLocation(
        client->Do(ctx, "POST", BasePath("", "/private_locations"), "", EncodeRequest(PrivateLocationRequest(config))));
  };
  // Takes no turn, as it changes nothing; a lookup can run while a create or delete is in
  // progress.
  locations->Get = [client, decodeLocation](const common::Context& ctx,
                                            const std::string& id) -> common::Result<PrivateLocation> {
    if (id.empty()) return APIError{404, "Private location id or label is empty"}.ToError();
    return decodeLocation(client->Do(ctx, "GET", BasePathWithId("", "/private_locations", id)));
  };
  locations->Delete = [client](const common::Context& ctx, const std::string& id) -> common::Status {
    // The same mutex as in Create, so a delete also waits for a running create and the other way
    // round.
    common::ContextLock turn(PrivateLocationMutex(), ctx);
    if (!turn) return common::Error(ctx.Err());
    auto resp = HandlePravineError(client->Do(ctx, "DELETE", BasePathWithId("", "/private_locations", id)));
    if (!resp.ok()) return resp.error();
    // The body of a successful delete is not parsed, so an empty one is fine.
    return common::Status::Ok();
  };
  api->PrivateLocation = locations;
  return api;
}

}  // namespace pravinerest::pvapi
