#include "libs/openapi/client.h"

#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <regex>

namespace openapi {
namespace {

std::string TypeName(const std::any& a) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(a.type().name(), nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : a.type().name();
  std::free(demangled);
  return out;
}

template <class T>
const T* As(const std::any* v) {
  return v ? std::any_cast<T>(v) : nullptr;
}

std::optional<int64_t> AsIndex(const std::any& v) {
  if (const auto* i = std::any_cast<int>(&v)) return *i;
  if (const auto* l = std::any_cast<int64_t>(&v)) return *l;
  return std::nullopt;
}

const char kHex[] = "0123456789ABCDEF";

void PercentByte(std::string& out, unsigned char c) {
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 0xF];
}

bool Unreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~'; }

std::string FormEscape(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (Unreserved(c))
      out += static_cast<char>(c);
    else if (c == ' ')
      out += '+';
    else
      PercentByte(out, c);
  }
  return out;
}

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    pos += to.size();
  }
  return s;
}

// One value's text for a header or a query.
void Render(const std::string& key, const Param& value,
            const std::function<void(const std::string&, std::string)>& put);

void RenderJSON(const std::string& key, const nlohmann::json& v,
                const std::function<void(const std::string&, std::string)>& put) {
  switch (v.type()) {
    case nlohmann::json::value_t::object:
      for (const auto& [k, e] : v.items()) RenderJSON(key + "[" + k + "]", e, put);
      break;
    case nlohmann::json::value_t::array:
      for (const auto& e : v) RenderJSON(key, e, put);
      break;
    case nlohmann::json::value_t::string:
      put(key, v.get<std::string>());
      break;
    case nlohmann::json::value_t::boolean:
      put(key, v.get<bool>() ? "true" : "false");
      break;
    case nlohmann::json::value_t::number_integer:
      put(key, std::to_string(v.get<int64_t>()));
      break;
    case nlohmann::json::value_t::number_unsigned:
      put(key, std::to_string(v.get<uint64_t>()));
      break;
    case nlohmann::json::value_t::number_float:
      put(key, FormatParamFloat(v.get<double>()));
      break;
    default:
      put(key, "null");
      break;
  }
}

void Render(const std::string& key, const Param& value,
            const std::function<void(const std::string&, std::string)>& put) {
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>)
          put(key, "null");
        else if constexpr (std::is_same_v<V, bool>)
          put(key, v ? "true" : "false");
        else if constexpr (std::is_same_v<V, int64_t>)
          put(key, std::to_string(v));
        else if constexpr (std::is_same_v<V, double>)
          put(key, FormatParamFloat(v));
        else if constexpr (std::is_same_v<V, std::string>)
          put(key, v);
        else if constexpr (std::is_same_v<V, std::vector<std::optional<std::string>>>) {
          for (const auto& e : v) put(key, e ? *e : "null");
        } else
          RenderJSON(key, v, put);
      },
      value.v);
}

}  // namespace

std::string FormatParamFloat(double d) {
  float v = static_cast<float>(d);
  if (!std::isfinite(v)) return std::isnan(v) ? "NaN" : (v > 0 ? "+Inf" : "-Inf");
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string sci(buf, r.ptr);  // d.ddde±XX
  size_t e = sci.find('e');
  int exp = std::atoi(sci.c_str() + e + 1);
  if (v != 0 && (exp < -4 || exp >= 6)) {
    // At least two exponent digits, as %g writes them.
    std::string mant = sci.substr(0, e);
    std::string digits = std::to_string(std::abs(exp));
    if (digits.size() < 2) digits = "0" + digits;
    return mant + "e" + (exp < 0 ? "-" : "+") + digits;
  }
  r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

void AddToHeader(std::map<std::string, std::string>& headers, const std::string& key, const Param& value) {
  Render(key, value, [&](const std::string& k, std::string text) { headers[k] = std::move(text); });
}

void AddToQuery(std::vector<std::pair<std::string, std::string>>& query, const std::string& key, const Param& value,
                std::string_view collection_format) {
  Render(key, value, [&](const std::string& k, std::string text) {
    if (collection_format == "csv") {
      for (auto& [qk, qv] : query) {
        if (qk == k && !qv.empty()) {
          qv += "," + text;
          return;
        }
      }
    }
    query.emplace_back(k, std::move(text));
  });
}

std::string EscapePathSegment(std::string_view s) {
  // A whole segment of "." or ".." would move the request to another path once dot segments are
  // resolved (by URL resolution or by the transport): its dots are escaped.
  if (s == ".") return "%2E";
  if (s == "..") return "%2E%2E";
  std::string out;
  for (unsigned char c : s) {
    if (Unreserved(c) || c == '$' || c == '&' || c == '+' || c == ':' || c == '=' || c == '@')
      out += static_cast<char>(c);
    else
      PercentByte(out, c);
  }
  return out;
}

std::string RestoreKeyBrackets(std::string_view piece) {
  size_t eq = piece.find('=');
  std::string key(piece.substr(0, eq));
  key = ReplaceAll(ReplaceAll(std::move(key), "%5B", "["), "%5D", "]");
  if (eq == std::string_view::npos) return key;
  return key + std::string(piece.substr(eq));
}

std::string EncodeQuery(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::vector<std::pair<std::string, std::string>> sorted = pairs;
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  for (const auto& [k, v] : sorted) {
    if (!out.empty()) out += '&';
    out += RestoreKeyBrackets(FormEscape(k) + "=" + FormEscape(v));
  }
  return out;
}

bool IsJSONContentType(std::string_view ct) {
  static const std::regex re("(application|text)/(vnd\\.[^;]+\\+)?json", std::regex::icase);
  return std::regex_search(ct.begin(), ct.end(), re);
}
bool IsXMLContentType(std::string_view ct) {
  static const std::regex re("(application|text)/xml", std::regex::icase);
  return std::regex_search(ct.begin(), ct.end(), re);
}

common::Result<std::string> ServerURL(const ServerConfigurations& servers, int64_t index,
                                      const std::map<std::string, std::string>* variables) {
  if (index < 0 || index >= static_cast<int64_t>(servers.size())) {
    return common::Error("index " + std::to_string(index) + " out of range " +
                         std::to_string(int64_t(servers.size()) - 1));
  }
  const auto& server = servers[index];
  std::string url = server.URL;
  for (const auto& [name, var] : server.Variables) {
    std::string value = var.DefaultValue;
    if (variables) {
      if (auto it = variables->find(name); it != variables->end()) {
        value = it->second;
        if (!var.EnumValues.empty() &&
            std::find(var.EnumValues.begin(), var.EnumValues.end(), value) == var.EnumValues.end()) {
          std::string allowed = "[";
          for (size_t i = 0; i < var.EnumValues.size(); ++i) allowed += (i ? " " : "") + var.EnumValues[i];
          allowed += "]";
          return common::Error("the variable " + name + " in the server URL has invalid value " + value + ". Must be " +
                               allowed);
        }
      }
    }
    url = ReplaceAll(std::move(url), "{" + name + "}", value);
  }
  return url;
}

common::Result<std::string> ServerURLWithContext(const Configuration& cfg, const ContextReader& keys,
                                                 const common::Context& ctx, const std::string& operation) {
  const ServerConfigurations* servers = &cfg.Servers;
  if (auto it = cfg.OperationServers.find(operation); it != cfg.OperationServers.end()) servers = &it->second;

  int64_t index = 0;
  bool have_index = false;
  if (const std::any* v = keys.lookup(ctx, "serverOperationIndices")) {
    const auto* m = std::any_cast<std::map<std::string, int>>(v);
    if (!m) return common::Error("Invalid type " + TypeName(*v) + " should be map[string]int");
    if (auto it = m->find(operation); it != m->end()) {
      index = it->second;
      have_index = true;
    }
  }
  if (!have_index) {
    if (const std::any* v = keys.lookup(ctx, "serverIndex")) {
      auto i = AsIndex(*v);
      if (!i) return common::Error("Invalid type " + TypeName(*v) + " should be int");
      index = *i;
    }
  }
  const std::map<std::string, std::string>* vars = nullptr;
  if (const std::any* v = keys.lookup(ctx, "serverOperationVariables")) {
    const auto* m = As<std::map<std::string, std::map<std::string, std::string>>>(v);
    if (!m) {
      return common::Error("ctx value of ContextOperationServerVariables has invalid type " + TypeName(*v) +
                           " should be map[string]map[string]string");
    }
    if (auto it = m->find(operation); it != m->end()) vars = &it->second;
  }
  if (!vars) {
    if (const std::any* v = keys.lookup(ctx, "serverVariables")) {
      vars = As<std::map<std::string, std::string>>(v);
      if (!vars) {
        return common::Error("ctx value of ContextServerVariables has invalid type " + TypeName(*v) +
                             " should be map[string]string");
      }
    }
  }
  return ServerURL(*servers, index, vars);
}

Exchange Run(const CallData& call) {
  const Operation& op = *call.op;
  const Configuration& cfg = *call.core->cfg;
  const ContextReader& keys = call.core->keys;
  Exchange ex;

  auto base = ServerURLWithContext(cfg, keys, call.ctx, op.key);
  if (!base.ok()) {
    ex.err = Error::Generic(base.error().message());
    return ex;
  }
  std::string path = op.path;
  for (const auto& [name, value] : call.path)
    path = ReplaceAll(std::move(path), "{" + name + "}", EscapePathSegment(value));
  std::string url = *base + path;

  if (op.xsrf && !call.xsrf) {
    ex.err = Error::Plain("pvnXsrf is required and must be specified");
    return ex;
  }
  if (op.body && !call.body) {
    ex.err = Error::Plain(std::string(op.body) + " is required and must be specified");
    return ex;
  }

  std::map<std::string, std::string> headers;
  std::vector<std::pair<std::string, std::string>> query;
  for (const auto& [k, v] : call.query) AddToQuery(query, k, v, "multi");
  if (op.body) headers["Content-Type"] = "application/json";
  headers["Accept"] = "application/json";
  if (op.xsrf) AddToHeader(headers, "pvn-xsrf", *call.xsrf);
  if (const std::any* v = keys.lookup(call.ctx, "apiKeys")) {
    if (auto key = keys.api_key(*v))
      headers["Authorization"] = key->second.empty() ? key->first : key->second + " " + key->first;
  }

  // Request preparation.
  quenmartransport::Request req;
  req.method = op.method;
  req.ctx = call.ctx;
  if (call.body) {
    auto text = (*call.body)();
    if (!text.ok()) {
      ex.err = Error::Plain(text.error().message());
      return ex;
    }
    req.body = *text + "\n";
  }
  auto parsed = quenmartransport::URL::Parse(url);
  if (!parsed.ok()) {
    ex.err = Error::Plain(parsed.error().message());
    return ex;
  }
  req.url = *parsed;
  if (!cfg.Host.empty()) req.url.host = cfg.Host;
  if (!cfg.Scheme.empty()) req.url.scheme = cfg.Scheme;
  std::vector<std::pair<std::string, std::string>> all;
  if (!req.url.raw_query.empty()) {
    size_t start = 0;
    const std::string& rq = req.url.raw_query;
    while (start <= rq.size()) {
      size_t amp = rq.find('&', start);
      std::string piece = rq.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
      if (!piece.empty()) {
        size_t eq = piece.find('=');
        auto k = quenmartransport::QueryUnescape(piece.substr(0, eq));
        auto v = quenmartransport::QueryUnescape(eq == std::string::npos ? "" : piece.substr(eq + 1));
        if (k.ok() && v.ok()) all.emplace_back(*k, *v);
      }
      if (amp == std::string::npos) break;
      start = amp + 1;
    }
  }
  all.insert(all.end(), query.begin(), query.end());
  req.url.raw_query = EncodeQuery(all);
  req.url.force_query = false;
  // Header parameters go out under their names exactly ("pvn-xsrf" in lower case).
  for (const auto& [k, v] : headers) req.header.RawSlot(k) = {v};
  req.header.Set("User-Agent", cfg.UserAgent);
  if (const std::any* v = keys.lookup(call.ctx, "basic")) {
    if (auto b = keys.basic(*v)) quenmartransport::SetBasicAuth(req, b->first, b->second);
  }
  for (const auto& [k, v] : cfg.DefaultHeader) req.header.Add(k, v);

  if (!cfg.HTTPClient) {
    ex.err = Error::Plain("no HTTP client configured");
    return ex;
  }
  auto resp = cfg.HTTPClient->RoundTrip(req);
  if (!resp.ok()) {
    ex.err = Error::Plain(resp.error().message());
    return ex;
  }
  ex.response = std::move(*resp);
  const auto& r = *ex.response;
  if (r.status_code >= 300) {
    Error err = Error::Generic(r.status, r.body);
    for (const auto& m : op.errors) {
      if (m.status != r.status_code) continue;
      std::any model;
      auto st = m.decode(r.body, r.header.Get("Content-Type"), model);
      // No error model of these APIs has a title or detail, so the text stays the status line.
      err = st.ok() ? Error::Generic(r.status, r.body, std::move(model)) : Error::Generic(st.error().message(), r.body);
      break;
    }
    ex.err = std::move(err);
  }
  return ex;
}

}  // namespace openapi
