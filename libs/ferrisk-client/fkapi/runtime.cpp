#include "libs/ferrisk-client/fkapi/runtime.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

#include "libs/common/pathsegment.h"
#include "libs/common/strings.h"

namespace ferriskclient::fkapi {

namespace {

// Shortest digits and decimal exponent of a finite double: value = 0.d1d2d3... * 10^(exp+1).
std::string FloatText(double v) {
  if (v != v) return "NaN";
  if (v == std::numeric_limits<double>::infinity()) return "+Inf";
  if (v == -std::numeric_limits<double>::infinity()) return "-Inf";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string sci(buf, r.ptr);  // "-1.2345e+06"
  bool neg = !sci.empty() && sci[0] == '-';
  if (neg) sci.erase(0, 1);
  auto e = sci.find('e');
  std::string mant = sci.substr(0, e);
  int exp = std::stoi(sci.substr(e + 1));
  std::string digits;
  for (char c : mant)
    if (c != '.') digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = neg ? "-" : "";
  if (exp < -4 || exp >= 6) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char eb[16];
    std::snprintf(eb, sizeof eb, "e%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
    out += eb;
  } else if (exp < 0) {
    out += "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
  } else if (static_cast<size_t>(exp) + 1 >= digits.size()) {
    out += digits + std::string(static_cast<size_t>(exp) + 1 - digits.size(), '0');
  } else {
    out += digits.substr(0, static_cast<size_t>(exp) + 1) + "." + digits.substr(static_cast<size_t>(exp) + 1);
  }
  return out;
}

const char kHex[] = "0123456789ABCDEF";

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

bool SubDelimOrColonAt(unsigned char c) {
  switch (c) {
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
    case ':':
    case '@':
      return true;
    default:
      return false;
  }
}

std::string Join(const std::vector<std::string>& v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) out += ',';
    out += v[i];
  }
  return out;
}

}  // namespace

std::string AnyValue::Text() const {
  struct V {
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return FloatText(d); }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(V{}, v_);
}

std::string Response::Status() const {
  return std::to_string(StatusCode) + " " + std::string(common::StatusText(StatusCode));
}

std::string Response::String() const {
  std::string out = "[" + Status() + "]";
  if (StatusCode > 0) out += ' ';
  out += Body;
  return out;
}

std::vector<std::string> Response::Warnings() const {
  const auto* v = Header.FindRaw("Warning");
  return v ? *v : std::vector<std::string>{};
}

std::string FormatDuration(Duration d) {
  int64_t ns = d.count();
  if (ns < 1000000) return std::to_string(ns) + "nanos";
  return std::to_string(ns / 1000000) + "ms";
}

OptionValue::OptionValue() = default;
OptionValue::OptionValue(std::string v) : v_(std::move(v)) {}
OptionValue::OptionValue(std::vector<std::string> v) : v_(std::move(v)) {}
OptionValue::OptionValue(bool v) : v_(v) {}
OptionValue::OptionValue(int64_t v) : v_(v) {}
OptionValue::OptionValue(Duration v) : v_(v) {}
OptionValue::OptionValue(AnyValue v) : v_(std::move(v)) {}
OptionValue::OptionValue(BodyArg v) : v_(std::move(v)) {}
OptionValue::OptionValue(common::Context v) : v_(std::move(v)) {}
OptionValue::OptionValue(Headers v) : v_(std::move(v)) {}
OptionValue::OptionValue(const OptionValue& other) = default;
OptionValue::OptionValue(OptionValue&& other) noexcept = default;
OptionValue& OptionValue::operator=(const OptionValue& other) = default;
OptionValue& OptionValue::operator=(OptionValue&& other) noexcept = default;
OptionValue::~OptionValue() = default;

namespace detail {

const std::string& AsString(const OptionValue& v) { return std::get<std::string>(v.storage()); }
const std::vector<std::string>& AsList(const OptionValue& v) { return std::get<std::vector<std::string>>(v.storage()); }
bool AsBool(const OptionValue& v) { return std::get<bool>(v.storage()); }
int64_t AsInt(const OptionValue& v) { return std::get<int64_t>(v.storage()); }
Duration AsDuration(const OptionValue& v) { return std::get<Duration>(v.storage()); }
const AnyValue& AsAny(const OptionValue& v) { return std::get<AnyValue>(v.storage()); }
std::string AsBody(const OptionValue& v) { return std::get<BodyArg>(v.storage()).bytes; }
const common::Context& AsContext(const OptionValue& v) { return std::get<common::Context>(v.storage()); }

void AddHeaders(quenmartransport::Header& h, const OptionValue& v) {
  for (const auto& [k, val] : std::get<OptionValue::Headers>(v.storage())) h.Add(k, val);
}

void SetOpaqueID(quenmartransport::Header& h, const OptionValue& v) { h.Set("X-Opaque-Id", AsString(v)); }

std::shared_ptr<Instrumentation> InstrumentationOf(Transport& t) {
  if (auto* i = dynamic_cast<Instrumented*>(&t)) return i->InstrumentationEnabled();
  return nullptr;
}

std::string EscapePathValue(std::string_view v, Escape mode) {
  std::string out;
  out.reserve(v.size());
  for (unsigned char c : v) {
    if (Unreserved(c) || (mode == Escape::kPathChars && SubDelimOrColonAt(c))) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string FormEscape(std::string_view v) {
  std::string out;
  out.reserve(v.size());
  for (unsigned char c : v) {
    if (Unreserved(c)) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

Call::Call(const std::optional<common::Context>& ctx, std::shared_ptr<Instrumentation> instrument,
           std::string_view name, Escape escape)
    : instrument_(std::move(instrument)), name_(name), escape_(escape), ctx_(ctx), ctx_given_(ctx.has_value()) {
  if (instrument_) {
    start_ctx_ = instrument_->Start(ctx ? *ctx : common::Context::Background(), name_);
    ctx_ = start_ctx_;
  }
}

Call::~Call() {
  if (instrument_) instrument_->Close(start_ctx_);
}

void Call::Begin(bool with_scheme) {
  url_.reserve(96);
  if (with_scheme) url_ = "http://";
}

// The transport sends paths as they are (no dot-segment removal), so a value of "." or ".." is
// escaped here to keep naming what the caller named.
void Call::Part(std::string_view record, const std::string& v) {
  url_ += common::EscapeDotSegment(EscapePathValue(v, escape_));
  if (instrument_ && !record.empty()) instrument_->RecordPathPart(*ctx_, record, v);
}

void Call::Part(std::string_view record, const std::vector<std::string>& v) {
  std::string segment;
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) segment += ',';
    segment += EscapePathValue(v[i], escape_);
  }
  url_ += common::EscapeDotSegment(segment);
  if (instrument_ && !record.empty()) instrument_->RecordPathPart(*ctx_, record, Join(v));
}

void Call::Part(std::string_view record, const std::optional<int64_t>& v) {
  std::string text = v ? std::to_string(*v) : "";
  url_ += EscapePathValue(text, escape_);
  if (instrument_ && !record.empty()) instrument_->RecordPathPart(*ctx_, record, text);
}

void Call::Set(std::string_view key, std::string value) {
  for (auto& kv : query_) {
    if (kv.first == key) {
      kv.second = std::move(value);
      return;
    }
  }
  query_.emplace_back(std::string(key), std::move(value));
}

void Call::Query(std::string_view key, const std::string& v) {
  if (!v.empty()) Set(key, v);
}
void Call::Query(std::string_view key, const std::vector<std::string>& v) {
  if (!v.empty()) Set(key, Join(v));
}
void Call::Query(std::string_view key, const std::optional<bool>& v) {
  if (v) Set(key, *v ? "true" : "false");
}
void Call::Query(std::string_view key, const std::optional<int64_t>& v) {
  if (v) Set(key, std::to_string(*v));
}
void Call::Query(std::string_view key, Duration v) {
  if (v.count() != 0) Set(key, FormatDuration(v));
}
void Call::Query(std::string_view key, const std::optional<AnyValue>& v) {
  if (v) Set(key, v->Text());
}

void Call::Common(bool pretty, bool human, bool error_trace, const std::vector<std::string>& filter_path) {
  if (pretty) Set("pretty", "true");
  if (human) Set("human", "true");
  if (error_trace) Set("error_trace", "true");
  if (!filter_path.empty()) Set("filter_path", Join(filter_path));
}

common::Result<Response> Call::Send(std::string_view method, Transport& transport,
                                    const quenmartransport::Header& header, const Bytes* body) {
  if (!ctx_given_) {
    if (auto* required = dynamic_cast<const ContextRequired*>(&transport); required && required->RequiresContext())
      return Fail(std::string(name_) + ": called without its caller's context (WithContext): nothing could cancel it");
  }
  auto url = quenmartransport::URL::Parse(url_);
  if (!url.ok()) {
    if (instrument_) instrument_->RecordError(*ctx_, url.error());
    return url.error();
  }
  quenmartransport::Request req;
  req.method = std::string(method);
  req.url = std::move(*url);
  if (body && body->has_value()) req.body = **body;
  if (!query_.empty()) {
    std::sort(query_.begin(), query_.end());
    std::string raw;
    for (const auto& [k, v] : query_) {
      if (!raw.empty()) raw += '&';
      raw += FormEscape(k);
      raw += '=';
      raw += FormEscape(v);
    }
    req.url.raw_query = std::move(raw);
  }
  if (!header.empty()) req.header = header;
  if (body && body->has_value() && req.header.Get("Content-Type").empty())
    req.header.Set("Content-Type", "application/json");
  if (ctx_) req.ctx = *ctx_;
  if (instrument_) {
    instrument_->BeforeRequest(req, name_);
    if (body) {
      if (auto replaced = instrument_->RecordRequestBody(*ctx_, name_, *body)) req.body = std::move(*replaced);
    }
  }
  auto res = transport.Perform(req);
  if (instrument_) instrument_->AfterRequest(req, "ferrisk", name_);
  if (!res.ok()) {
    if (instrument_) instrument_->RecordError(*ctx_, res.error());
    return res.error();
  }
  Response out;
  out.StatusCode = res->status_code;
  out.Header = std::move(res->header);
  out.Body = std::move(res->body);
  return out;
}

}  // namespace detail
}  // namespace ferriskclient::fkapi
