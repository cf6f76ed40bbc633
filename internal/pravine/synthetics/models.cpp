// The monitor's model: the plan as a monitor request, and Pravine's answer back as state.
#include <charconv>
#include <initializer_list>
#include <string_view>

#include <nlohmann/json.hpp>

#include "internal/pravine/synthetics/synthetics.h"
#include "internal/utils/answerform.h"
#include "internal/utils/clearing.h"
#include "internal/utils/jsontext.h"
#include "internal/utils/typeutils.h"
#include "libs/openapi/json.h"

namespace pravine::synthetics {

namespace types = framework::types;

namespace fw = framework;

namespace {

// An unset flag is planned unknown; sending false for it would create a disabled monitor that pings
// over neither IPv4 nor IPv6. Left out, Pravine applies its default and the answer fills the state.
std::optional<bool> Flag(const types::Bool& b) {
  if (b.IsNull() || b.IsUnknown()) return std::nullopt;
  return b.ValueBool();
}

std::vector<std::string> Texts(const common::Context& ctx, const types::List& list, const fw::path::Path& p,
                               Diagnostics& diags) {
  return utils::ListTypeToSlice_String(ctx, list, p, diags).value_or(std::vector<std::string>{});
}

std::string TfInt64ToString(const types::Int64& v) {
  if (v.IsNull() || v.IsUnknown()) return "";
  return std::to_string(v.ValueInt64());
}

// Null gives nothing to send; anything else must decode as a JSON object.
std::pair<pravinerest::pvapi::JsonObject, Diagnostics> ToJsonObject(const fw::jsontypes::Normalized& v) {
  if (v.IsNull()) return {pravinerest::pvapi::JsonObject(), {}};
  nlohmann::json j;
  Diagnostics d = v.Unmarshal(&j);
  if (!d.HasError() && !j.is_object()) {
    d.AddError("Normalized JSON Unmarshal Error", "expected a JSON object, got " + std::string(j.type_name()));
  }
  if (d.HasError()) return {pravinerest::pvapi::JsonObject(), d};
  return {j, d};
}

// Base-10 64-bit integer; the error text is the parse problem.
common::Result<int64_t> ParseInt64(const std::string& s) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  if (ec == std::errc::result_out_of_range) return common::Error("parsing \"" + s + "\": value out of range");
  if (ec != std::errc() || end != s.data() + s.size()) return common::Error("parsing \"" + s + "\": invalid syntax");
  return v;
}

// 0 for the empty text.
std::pair<int64_t, bool> ParseOrZero(const std::string& s, const std::string& summary, Diagnostics& diags) {
  if (s.empty()) return {0, true};
  auto v = ParseInt64(s);
  if (!v.ok()) {
    diags.AddError(summary, v.error().message());
    return {0, false};
  }
  return {*v, true};
}

std::optional<pravinerest::pvapi::SSLConfig> ToSSLConfig(const common::Context& ctx, Diagnostics& diags,
                                                         const std::string& kind, const TfSSLConfig& s) {
  std::optional<pravinerest::pvapi::SSLConfig> out;
  auto use = [&]() -> pravinerest::pvapi::SSLConfig& {
    if (!out) out.emplace();
    return *out;
  };
  auto known = [](const auto& v) { return !v.IsNull() && !v.IsUnknown(); };
  if (known(s.SslSupportedProtocols)) {
    auto texts = utils::ListTypeToSlice_String(ctx, s.SslSupportedProtocols,
                                               fw::path::Root(kind).AtName("ssl_supported_protocols"), diags);
    if (diags.HasError()) return std::nullopt;
    use().SupportedProtocols = texts.value_or(std::vector<std::string>{});
  }
  if (known(s.SslVerificationMode)) use().VerificationMode = s.SslVerificationMode.ValueString();
  if (known(s.SslCertificateAuthorities)) {
    auto cas =
        Texts(ctx, s.SslCertificateAuthorities, fw::path::Root(kind).AtName("ssl_certificate_authorities"), diags);
    if (!cas.empty()) use().CertificateAuthorities = cas;
  }
  if (known(s.SslCertificate)) use().Certificate = s.SslCertificate.ValueString();
  if (known(s.SslKey)) use().Key = s.SslKey.ValueString();
  if (known(s.SslKeyPassphrase)) use().KeyPassphrase = s.SslKeyPassphrase.ValueString();
  return out;
}

std::optional<pravinerest::pvapi::MonitorAlertConfig> ToTFAlertConfig(const common::Context& ctx,
                                                                      const types::Object& alert, Diagnostics& diags) {
  if (alert.IsNull() || alert.IsUnknown()) return std::nullopt;
  TfAlertConfigV0 a;
  diags.Append(alert.As(ctx, &a, types::ObjectAsOptions{}));
  if (diags.HasError()) return std::nullopt;
  pravinerest::pvapi::MonitorAlertConfig out;
  if (a.Status) out.Status = pravinerest::pvapi::SyntheticsStatusConfig{Flag(a.Status->Enabled)};
  if (a.TLS) out.Tls = pravinerest::pvapi::SyntheticsStatusConfig{Flag(a.TLS->Enabled)};
  return out;
}

std::pair<std::shared_ptr<pravinerest::pvapi::MonitorFields>, Diagnostics> ToHttpMonitorFields(
    const common::Context& ctx, const TfHTTPMonitorFieldsV0& h) {
  auto out = std::make_shared<pravinerest::pvapi::HTTPMonitorFields>();
  Diagnostics diags;
  for (auto [value, target] : {std::pair{&h.ProxyHeader, &out->ProxyHeader}, std::pair{&h.Response, &out->Response},
                               std::pair{&h.Check, &out->Check}}) {
    auto [obj, d] = ToJsonObject(*value);
    diags.Append(d);
    if (diags.HasError()) return {nullptr, diags};
    *target = obj;
  }
  out->Ssl = ToSSLConfig(ctx, diags, "http", h);
  out->MaxRedirects = TfInt64ToString(h.MaxRedirects);
  out->Url = h.URL.ValueString();
  out->Mode = h.Mode.ValueString();
  out->Username = h.Username.ValueString();
  out->Password = h.Password.ValueString();
  out->ProxyUrl = h.ProxyURL.ValueString();
  out->Ipv4 = Flag(h.IPv4);
  out->Ipv6 = Flag(h.IPv6);
  return {out, diags};
}

std::pair<std::shared_ptr<pravinerest::pvapi::MonitorFields>, Diagnostics> ToTCPMonitorFields(
    const common::Context& ctx, const TfTCPMonitorFieldsV0& t) {
  auto out = std::make_shared<pravinerest::pvapi::TCPMonitorFields>();
  Diagnostics diags;
  out->Ssl = ToSSLConfig(ctx, diags, "tcp", t);
  out->Host = t.Host.ValueString();
  out->CheckSend = t.CheckSend.ValueString();
  out->CheckReceive = t.CheckReceive.ValueString();
  out->ProxyUrl = t.ProxyURL.ValueString();
  out->ProxyUseLocalResolver = Flag(t.ProxyUseLocalResolver);
  return {out, diags};
}

std::pair<std::shared_ptr<pravinerest::pvapi::MonitorFields>, Diagnostics> ToBrowserMonitorFields(
    const common::Context& ctx, const TfBrowserMonitorFieldsV0& b) {
  auto out = std::make_shared<pravinerest::pvapi::BrowserMonitorFields>();
  auto [obj, diags] = ToJsonObject(b.PlaywrightOptions);
  if (diags.HasError()) return {nullptr, diags};
  out->PlaywrightOptions = obj;
  out->InlineScript = b.InlineScript.ValueString();
  out->Screenshots = b.Screenshots.ValueString();
  out->SyntheticsArgs = Texts(ctx, b.SyntheticsArgs, fw::path::Root("browser").AtName("synthetics_args"), diags);
  out->IgnoreHttpsErrors = Flag(b.IgnoreHttpsErrors);
  return {out, diags};
}

// ---- what the fields leave out ------------------------------------------------------------------

// A written 0 or empty list that the fields leave out.
void AddWritten(const TfModelV0& plan, nlohmann::json& given) {
  if (utils::IsKnown(plan.TimeoutSeconds) && plan.TimeoutSeconds.ValueInt64() == 0) given["timeout"] = 0;
  const TfSSLConfig* ssl = plan.HTTP  ? static_cast<const TfSSLConfig*>(&*plan.HTTP)
                           : plan.TCP ? static_cast<const TfSSLConfig*>(&*plan.TCP)
                                      : nullptr;
  if (ssl && utils::IsKnown(ssl->SslSupportedProtocols) && ssl->SslSupportedProtocols.Elements().empty())
    given["ssl"]["supported_protocols"] = nlohmann::json::array();
}

// What an update says of a member the configuration stopped writing: Pravine keeps what an update
// does not give, and its schema takes no null for a text, switch or number. So a text is cleared
// empty, a list or object empty, and each member of `check` and `response` as Pravine's default
// (a header object a check gives is sent whole and replaces the held one). Values Pravine always
// holds (schedule, enabled, the retest switch, the TLS mode, ...) are planned from state instead.
constexpr utils::Clearing kClearings[] = {
    {.member = "locations", .form = utils::kClearEmptyList},
    {.member = "private_locations", .form = utils::kClearEmptyList},
    {.member = "tags", .form = utils::kClearEmptyList},
    {.member = "params", .form = utils::kClearEmptyObject},
    {.member = "service.name", .form = utils::kClearEmptyText},
    {.member = "username", .form = utils::kClearEmptyText},
    {.member = "password", .form = utils::kClearEmptyText},
    {.member = "proxy_url", .form = utils::kClearEmptyText},
    {.member = "proxy_headers", .form = utils::kClearEmptyObject},
    {.member = "check/request/method", .form = R"("GET")"},
    {.member = "check/request/headers", .form = utils::kClearEmptyObject},
    {.member = "check/request/body", .form = utils::kClearEmptyText},
    {.member = "check/response/status", .form = utils::kClearEmptyList},
    {.member = "check/response/headers", .form = utils::kClearEmptyObject},
    {.member = "check/response/body/positive", .form = utils::kClearEmptyList},
    {.member = "check/response/body/negative", .form = utils::kClearEmptyList},
    {.member = "check/response/json", .form = utils::kClearEmptyList},
    {.member = "response/include_body", .form = R"("on_error")"},
    {.member = "response/include_headers", .form = "true"},
    {.member = "response/include_body_max_bytes", .form = "1024"},
    {.member = "ssl/certificate", .form = utils::kClearEmptyText},
    {.member = "ssl/key", .form = utils::kClearEmptyText},
    {.member = "ssl/key_passphrase", .form = utils::kClearEmptyText},
    {.member = "ssl/certificate_authorities", .form = utils::kClearEmptyList},
    {.member = "check.send", .form = utils::kClearEmptyText},
    {.member = "check.receive", .form = utils::kClearEmptyText},
    {.member = "synthetics_args", .form = utils::kClearEmptyList},
    {.member = "playwright_options", .form = utils::kClearEmptyObject},
};

// ---- answer to model ---------------------------------------------------------------------------

// Pravine keeps a request body as its text and the editor mode it is in: a text as
// {"type":"text","value":text}, JSON as {"type":"json","value":its text}.
bool RequestBodyAsTypedText(const nlohmann::json& configured, const nlohmann::json& answered) {
  auto typed = [](const nlohmann::json& v) {
    return v.is_object() && v.size() == 2 && v.contains("type") && v.contains("value") && v["value"].is_string();
  };
  if (typed(configured) && !typed(answered)) return RequestBodyAsTypedText(answered, configured);
  if (!typed(answered) || typed(configured)) return false;
  const auto& text = answered["value"].get_ref<const std::string&>();
  if (configured.is_string()) return answered["type"] == "text" && configured.get_ref<const std::string&>() == text;
  if (!configured.is_structured() || answered["type"] != "json") return false;
  auto parsed = utils::DecodeExactValue(text);
  return parsed.ok() && utils::DeepEqual(*parsed, configured);
}

// Pravine writes the numbers of a check (statuses, byte counts) back as texts. It adds no member
// to params, proxy headers or playwright options: only a user names those. What it fills in where
// nothing is configured (a GET request without headers or body, the response indexing defaults)
// is left out of the answered checks (AnsweredCheck, AnsweredResponse): no change, while any other
// value it holds shows.
constexpr utils::AnswerRewrite kJsonRewrites[] = {{.same = utils::NumberAsText}};
constexpr utils::AnswerRewrite kCheckRewrites[] = {
    {.same = utils::NumberAsText},
    {.member = "body", .same = RequestBodyAsTypedText},
};

}  // namespace

utils::AnswerRewrites CheckAnswerForms() { return kCheckRewrites; }
utils::AnswerRewrites JsonAnswerForms() { return kJsonRewrites; }

namespace {

// A JSON attribute's next value: a known prior text (the plan, or the last state) is kept where the
// answer means it, so that what Pravine fills in is no change and what it changed, dropped or added
// elsewhere is. Without a prior text the whole answer is taken (an empty object, which Pravine
// answers for none, is none); without an answer the prior stays.
common::Result<fw::jsontypes::Normalized> KeepAnswered(const fw::jsontypes::Normalized& prior,
                                                       const std::optional<nlohmann::json>& answered,
                                                       utils::AnswerRewrites rewrites = kJsonRewrites) {
  if (!answered) return prior;
  if (prior.IsNull() || prior.IsUnknown()) {
    if (answered->is_object() && answered->empty()) return fw::jsontypes::NewNormalizedNull();
    return ToNormalizedValue(*answered);
  }
  auto text = utils::KeepConfiguredText(prior.ValueString(), *answered, rewrites);
  if (!text.ok()) return text.error();
  if (*text == prior.ValueString()) return prior;
  return fw::jsontypes::NewNormalizedValue(*text);
}

// Sets (or, for none, removes) the member at `path` of `obj`, making the objects on the way.
void SetAt(nlohmann::json& obj, std::initializer_list<const char*> path, const std::optional<nlohmann::json>& v) {
  nlohmann::json* at = &obj;
  size_t i = 0;
  for (const char* name : path) {
    const bool last = ++i == path.size();
    if (!at->is_object()) {
      if (!v) return;
      *at = nlohmann::json::object();
    }
    if (last) {
      if (v)
        (*at)[name] = *v;
      else
        at->erase(name);
      return;
    }
    if (!v && !at->contains(name)) return;
    at = &(*at)[name];
  }
}

std::optional<nlohmann::json> TextOrNone(const std::string& s) {
  if (s.empty()) return std::nullopt;
  return nlohmann::json(s);
}
std::optional<nlohmann::json> TextsOrNone(const std::vector<std::string>& v) {
  if (v.empty()) return std::nullopt;
  return nlohmann::json(v);
}

// Whether the configuration names the member at `path`.
bool Names(const nlohmann::json& configured, std::initializer_list<const char*> path) {
  const nlohmann::json* at = &configured;
  for (const char* name : path) {
    if (!at->is_object() || !at->contains(name)) return false;
    at = &(*at)[name];
  }
  return true;
}

// SetAt, but a value equal to what Pravine fills in stays out where the configuration does not
// name the member: that is Pravine's, no change.
void SetAnswered(nlohmann::json& a, const nlohmann::json& configured, std::initializer_list<const char*> path,
                 const std::optional<nlohmann::json>& v, const nlohmann::json& filledIn) {
  if (v && *v == filledIn && !Names(configured, path)) return;
  SetAt(a, path, v);
}

// `check` and `response` as the answer holds them, nested again from Pravine's flat keys. The
// members the answer is read for come from it (those it lacks are left out); any other member
// the configuration names is taken as kept, since the answer is not read for it.
nlohmann::json AnsweredCheck(const nlohmann::json& configured, const pravinerest::pvapi::SyntheticsMonitor& m) {
  using nlohmann::json;
  json a = configured.is_object() ? configured : json::object();
  SetAnswered(a, configured, {"request", "method"}, TextOrNone(m.CheckRequestMethod), "GET");
  SetAnswered(a, configured, {"request", "headers"}, m.CheckRequestHeaders, json::object());
  SetAnswered(a, configured, {"request", "body"}, m.CheckRequestBody, json{{"type", "text"}, {"value", ""}});
  SetAt(a, {"response", "status"}, TextsOrNone(m.CheckResponseStatus));
  SetAt(a, {"response", "body", "positive"}, TextsOrNone(m.CheckResponseBodyPositive));
  return a;
}
nlohmann::json AnsweredResponse(const nlohmann::json& configured, const pravinerest::pvapi::SyntheticsMonitor& m) {
  nlohmann::json a = configured.is_object() ? configured : nlohmann::json::object();
  SetAnswered(a, configured, {"include_body"}, TextOrNone(m.ResponseIncludeBody), "on_error");
  SetAnswered(a, configured, {"include_headers"}, nlohmann::json(m.ResponseIncludeHeaders), true);
  SetAnswered(a, configured, {"include_body_max_bytes"}, TextOrNone(m.ResponseIncludeBodyMaxBytes), "1024");
  return a;
}

// `check` or `response` from the answer, against the prior text (none for a null prior: then what
// Pravine holds beyond its own defaults, or null when that is nothing).
common::Result<fw::jsontypes::Normalized> KeepAnsweredFlat(
    const fw::jsontypes::Normalized& prior, const pravinerest::pvapi::SyntheticsMonitor& m,
    nlohmann::json (*answered)(const nlohmann::json&, const pravinerest::pvapi::SyntheticsMonitor&),
    utils::AnswerRewrites rewrites) {
  nlohmann::json configured = nlohmann::json::object();
  if (utils::IsKnown(prior)) {
    auto decoded = utils::DecodeExactValue(prior.ValueString());
    if (!decoded.ok()) return prior;
    configured = *decoded;
  }
  auto a = answered(configured, m);
  return KeepAnswered(prior, a, rewrites);
}

// Pravine answers an empty list and no list alike: a configured empty list stays as written.
types::List KeepEmpty(const types::List& answered, const types::List& prior) {
  return answered.IsNull() && utils::IsKnown(prior) && prior.Elements().empty() ? prior : answered;
}

// A text only a user sets: Pravine answers "" for none, so "" is null unless it is what was written.
types::String UserText(const std::string& answered, const types::String& prior) {
  if (!answered.empty()) return types::StringValue(answered);
  return utils::IsKnown(prior) && prior.ValueString().empty() ? prior : types::StringNull();
}

TfSSLConfig ToTFSSLConfig(const common::Context& ctx, Diagnostics& diags, const TfSSLConfig& prior,
                          const pravinerest::pvapi::SyntheticsMonitor& m, const std::string& kind) {
  TfSSLConfig s;
  s.SslSupportedProtocols = utils::SliceToListType_String(
      ctx, m.SslSupportedProtocols, fw::path::Root(kind).AtName("ssl_supported_protocols"), diags);
  s.SslVerificationMode = types::StringValue(m.SslVerificationMode);
  s.SslCertificate = UserText(m.SslCertificate, prior.SslCertificate);
  s.SslKey = UserText(m.SslKey, prior.SslKey);
  s.SslKeyPassphrase = UserText(m.SslKeyPassphrase, prior.SslKeyPassphrase);
  utils::Slice<std::string> cas;
  if (!m.SslCertificateAuthorities.empty()) cas = m.SslCertificateAuthorities;
  s.SslCertificateAuthorities = KeepEmpty(
      utils::SliceToListType_String(ctx, cas, fw::path::Root(kind).AtName("ssl_certificate_authorities"), diags),
      prior.SslCertificateAuthorities);
  return s;
}

std::optional<TfHTTPMonitorFieldsV0> ToTfHTTPMonitorFieldsV0(const common::Context& ctx, Diagnostics& diags,
                                                             const TfHTTPMonitorFieldsV0& prior,
                                                             const pravinerest::pvapi::SyntheticsMonitor& m) {
  TfHTTPMonitorFieldsV0 h;
  auto proxyHeader = KeepAnswered(prior.ProxyHeader, m.ProxyHeaders);
  if (!proxyHeader.ok()) {
    diags.AddError("Failed to parse proxy_headers", proxyHeader.error().message());
    return std::nullopt;
  }
  h.ProxyHeader = *proxyHeader;
  auto [redirects, ok] = ParseOrZero(m.MaxRedirects, "Failed to parse max_redirects", diags);
  if (!ok) return std::nullopt;
  h.MaxRedirects = types::Int64Value(redirects);
  static_cast<TfSSLConfig&>(h) = ToTFSSLConfig(ctx, diags, prior, m, "http");
  if (diags.HasError()) return std::nullopt;
  h.URL = types::StringValue(m.Url);
  h.Mode = types::StringValue(m.Mode);
  h.ProxyURL = UserText(m.ProxyUrl, prior.ProxyURL);
  h.IPv4 = types::BoolPointerValue(m.Ipv4);
  h.IPv6 = types::BoolPointerValue(m.Ipv6);
  // Pravine never answers the password; it answers the user name, "" for none.
  h.Username = UserText(m.Username, prior.Username);
  h.Password = m.Password.empty() ? prior.Password : types::StringValue(m.Password);
  auto check = KeepAnsweredFlat(prior.Check, m, AnsweredCheck, kCheckRewrites);
  auto response = KeepAnsweredFlat(prior.Response, m, AnsweredResponse, kJsonRewrites);
  for (const auto* r : {&check, &response}) {
    if (!r->ok()) {
      diags.AddError("Failed to parse the monitor's checks", r->error().message());
      return std::nullopt;
    }
  }
  h.Check = *check;
  h.Response = *response;
  return h;
}

std::optional<TfTCPMonitorFieldsV0> ToTfTCPMonitorFieldsV0(const common::Context& ctx, Diagnostics& diags,
                                                           const TfTCPMonitorFieldsV0& prior,
                                                           const pravinerest::pvapi::SyntheticsMonitor& m) {
  TfTCPMonitorFieldsV0 t;
  static_cast<TfSSLConfig&>(t) = ToTFSSLConfig(ctx, diags, prior, m, "tcp");
  if (diags.HasError()) return std::nullopt;
  t.Host = types::StringValue(m.Host);
  t.ProxyURL = UserText(m.ProxyUrl, prior.ProxyURL);
  t.CheckSend = UserText(m.CheckSend, prior.CheckSend);
  t.CheckReceive = UserText(m.CheckReceive, prior.CheckReceive);
  t.ProxyUseLocalResolver = types::BoolPointerValue(m.ProxyUseLocalResolver);
  return t;
}

common::Result<TfICMPMonitorFieldsV0> ToTfICMPMonitorFieldsV0(const pravinerest::pvapi::SyntheticsMonitor& m) {
  TfICMPMonitorFieldsV0 i;
  i.Host = types::StringValue(m.Host);
  int64_t wait = 0;
  if (!m.Wait.empty()) {
    auto v = ParseInt64(m.Wait);
    if (!v.ok()) return v.error();
    wait = *v;
  }
  i.Wait = types::Int64Value(wait);
  return i;
}

common::Result<TfBrowserMonitorFieldsV0> ToTfBrowserMonitorFieldsV0(const common::Context& ctx,
                                                                    const TfBrowserMonitorFieldsV0& prior,
                                                                    const pravinerest::pvapi::SyntheticsMonitor& m) {
  TfBrowserMonitorFieldsV0 b;
  auto playwright = KeepAnswered(prior.PlaywrightOptions, m.PlaywrightOptions);
  if (!playwright.ok()) return playwright.error();
  b.PlaywrightOptions = *playwright;
  b.SyntheticsArgs = prior.SyntheticsArgs.IsNull() ? types::ListNull(types::StringType) : prior.SyntheticsArgs;
  if (m.SyntheticsArgs) {
    Diagnostics d;
    utils::Slice<std::string> args;
    if (!m.SyntheticsArgs->empty()) args = *m.SyntheticsArgs;
    b.SyntheticsArgs = utils::SliceToListType_String(ctx, args, fw::path::Root("browser").AtName("synthetics_args"), d);
  }
  b.InlineScript = m.InlineScript.empty() ? prior.InlineScript : types::StringValue(m.InlineScript);
  b.Screenshots = types::StringValue(m.Screenshots);
  b.IgnoreHttpsErrors = types::BoolPointerValue(m.IgnoreHttpsErrors);
  return b;
}

std::pair<types::Object, Diagnostics> ToTfAlertConfigV0(
    const common::Context& ctx, const std::optional<pravinerest::pvapi::MonitorAlertConfig>& alert) {
  if (!alert) return {types::ObjectNull(AlertAttrTypes()), {}};
  TfAlertConfigV0 a;
  if (alert->Status) a.Status = TfStatusConfigV0{types::BoolPointerValue(alert->Status->Enabled)};
  if (alert->Tls) a.TLS = TfStatusConfigV0{types::BoolPointerValue(alert->Tls->Enabled)};
  return types::ObjectValueFrom(ctx, AlertAttrTypes(), a);
}

// A null list of strings for an empty one.
types::List ListOrNull(const common::Context& ctx, const std::vector<std::string>& v, const std::string& attribute,
                       Diagnostics& diags) {
  utils::Slice<std::string> s;
  if (!v.empty()) s = v;
  return utils::SliceToListType_String(ctx, s, fw::path::Root(attribute), diags);
}

}  // namespace

common::Result<fw::jsontypes::Normalized> ToNormalizedValue(const pravinerest::pvapi::JsonObject& obj) {
  openapi::Writer w;
  w.Json(obj);
  if (!w.status().ok()) return w.status().error();
  return fw::jsontypes::NewNormalizedValue(w.Take());
}

std::pair<std::optional<PravineAPIRequest>, Diagnostics> TfModelV0::ToPravineAPIRequest(const common::Context& ctx,
                                                                                        const TfModelV0* prior) const {
  Diagnostics diags;
  std::shared_ptr<pravinerest::pvapi::MonitorFields> fields;
  if (HTTP) {
    auto [f, d] = ToHttpMonitorFields(ctx, *HTTP);
    fields = f;
    diags.Append(d);
  } else if (TCP) {
    auto [f, d] = ToTCPMonitorFields(ctx, *TCP);
    fields = f;
    diags.Append(d);
  } else if (ICMP) {
    auto f = std::make_shared<pravinerest::pvapi::ICMPMonitorFields>();
    f->Host = ICMP->Host.ValueString();
    f->Wait = TfInt64ToString(ICMP->Wait);
    fields = f;
  } else if (Browser) {
    auto [f, d] = ToBrowserMonitorFields(ctx, *Browser);
    fields = f;
    diags.Append(d);
  } else {
    diags.AddError("Unsupported monitor type config", "one of http,tcp monitor fields is required");
  }
  if (diags.HasError()) return {std::nullopt, diags};

  pravinerest::pvapi::SyntheticsMonitorConfig c;
  c.Locations = Texts(ctx, Locations, fw::path::Root("locations"), diags);
  auto [params, pd] = ToJsonObject(Params);
  diags.Append(pd);
  if (diags.HasError()) return {std::nullopt, diags};
  c.Params = params;
  c.Name = Name.ValueString();
  c.Schedule = Schedule.ValueInt64();
  c.PrivateLocations = Texts(ctx, PrivateLocations, fw::path::Root("private_locations"), diags);
  c.Enabled = Flag(Enabled);
  c.Tags = Texts(ctx, Tags, fw::path::Root("tags"), diags);
  c.Alert = ToTFAlertConfig(ctx, Alert, diags);
  c.APMServiceName = APMServiceName.ValueString();
  c.TimeoutSeconds = TimeoutSeconds.ValueInt64();
  c.Namespace = SpaceID.ValueString();
  c.RetestOnFailure = Flag(RetestOnFailure);
  c.Given = nlohmann::json::object();
  AddWritten(*this, c.Given);
  if (diags.HasError()) return {std::nullopt, diags};
  if (prior) {
    // The prior state as the body it would send, against this one.
    auto [held, hd] = prior->ToPravineAPIRequest(ctx);
    diags.Append(hd);
    if (diags.HasError()) return {std::nullopt, diags};
    nlohmann::json body = fields->APIRequest(c);
    utils::ClearDropped(body, held->fields->APIRequest(held->config), kClearings);
    // Laid over the body, which already holds all else as given.
    c.Given = std::move(body);
  }
  return {PravineAPIRequest{fields, std::move(c)}, diags};
}

std::pair<std::optional<TfModelV0>, Diagnostics> TfModelV0::ToModelV0(
    const common::Context& ctx, const pravinerest::pvapi::SyntheticsMonitor& m) const {
  Diagnostics diags;
  int64_t schedule = 0;
  if (m.Schedule && !m.Schedule->Number.empty()) {
    auto [v, ok] = ParseOrZero(m.Schedule->Number, "Failed to convert schedule to int64", diags);
    if (!ok) return {std::nullopt, diags};
    schedule = v;
  }
  std::vector<std::string> privateLocations;
  for (const auto& l : m.Locations)
    if (!l.IsServiceManaged) privateLocations.push_back(l.Label);
  auto [timeout, tok] = ParseOrZero(m.Timeout, "Failed to convert timeout to int64", diags);
  if (!tok) return {std::nullopt, diags};

  TfModelV0 out;
  std::optional<std::string> fieldsError;
  if (m.Type == "http") {
    out.HTTP = ToTfHTTPMonitorFieldsV0(ctx, diags, HTTP.value_or(TfHTTPMonitorFieldsV0{}), m);
    if (diags.HasError()) return {std::nullopt, diags};
  } else if (m.Type == "tcp") {
    out.TCP = ToTfTCPMonitorFieldsV0(ctx, diags, TCP.value_or(TfTCPMonitorFieldsV0{}), m);
    if (diags.HasError()) return {std::nullopt, diags};
  } else if (m.Type == "icmp") {
    auto i = ToTfICMPMonitorFieldsV0(m);
    if (i.ok())
      out.ICMP = *i;
    else
      fieldsError = i.error().message();
  } else if (m.Type == "browser") {
    auto b = ToTfBrowserMonitorFieldsV0(ctx, Browser.value_or(TfBrowserMonitorFieldsV0{}), m);
    if (b.ok())
      out.Browser = *b;
    else
      fieldsError = b.error().message();
  } else {
    fieldsError = "unsupported monitor type: " + m.Type;
  }
  if (fieldsError) {
    diags.AddError("Failed to convert monitor fields", *fieldsError);
    return {std::nullopt, diags};
  }

  auto params = KeepAnswered(Params, m.Params);
  if (!params.ok()) {
    diags.AddError("Failed to parse params", params.error().message());
    return {std::nullopt, diags};
  }
  out.Params = *params;
  auto [alert, ad] = ToTfAlertConfigV0(ctx, m.Alert);
  diags.Append(ad);
  if (diags.HasError()) return {std::nullopt, diags};

  out.ID = types::StringValue(m.Namespace + "/" + m.Id);
  out.Name = types::StringValue(m.Name);
  out.SpaceID = types::StringValue(m.Namespace);
  out.Schedule = types::Int64Value(schedule);
  // Pravine answers the service-managed locations by id, the names a configuration gives.
  std::vector<std::string> managed;
  for (const auto& l : m.Locations)
    if (l.IsServiceManaged) managed.push_back(l.Id);
  out.Locations = KeepEmpty(ListOrNull(ctx, managed, "locations", diags), Locations);
  out.PrivateLocations = KeepEmpty(ListOrNull(ctx, privateLocations, "private_locations", diags), PrivateLocations);
  out.Enabled = types::BoolPointerValue(m.Enabled);
  out.Tags = KeepEmpty(ListOrNull(ctx, m.Tags, "tags", diags), Tags);
  // A switch left out of a configured alert is Pravine's to fill in: no change (the schema names
  // every switch, so no place of the alert takes members from the server).
  out.Alert = utils::IsKnown(Alert)
                  ? types::Object(utils::KeepConfiguredValue(Alert.ToAttrValue(), alert.ToAttrValue()))
                  : alert;
  out.APMServiceName = UserText(m.APMServiceName, APMServiceName);
  out.TimeoutSeconds = types::Int64Value(timeout);
  // Pravine always holds the switch, and answers it as the attempts it makes: two with a retest,
  // one without. Read as `enabled` is, on every read (an import's included).
  out.RetestOnFailure = m.MaxAttempts > 0                 ? types::BoolValue(m.MaxAttempts > 1)
                        : utils::IsKnown(RetestOnFailure) ? RetestOnFailure
                                                          : types::BoolNull();
  if (diags.HasError()) return {std::nullopt, diags};
  return {std::move(out), diags};
}

}  // namespace pravine::synthetics
