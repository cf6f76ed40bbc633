#include "testing/fakeferrisk/internal.h"

#include <cctype>
#include <limits>
#include <utility>

namespace fakeferrisk::internal {

Json SettingString(const Json& v) {
  if (v.is_null()) return nullptr;
  if (v.is_string()) return v;
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  // Unsigned first: is_number_integer() holds for unsigned values too, beyond 2^63 as well.
  if (v.is_number_unsigned()) return std::to_string(v.get<unsigned long long>());
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  if (v.is_number_float()) return v.dump();
  if (v.is_array()) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(e.is_string() ? e : (e.is_primitive() ? SettingString(e) : Json(e.dump())));
    return out;
  }
  return v.dump();
}

void FlattenInto(const Json& in, const std::string& prefix, Json& out) {
  for (const auto& [k, v] : in.items()) {
    std::string key = prefix.empty() ? k : prefix + "." + k;
    if (v.is_object()) {
      FlattenInto(v, key, out);
    } else {
      out[key] = SettingString(v);
    }
  }
}

Json Unflatten(const Json& flat) {
  Json out = Json::object();
  for (const auto& [k, v] : flat.items()) {
    Json* at = &out;
    size_t start = 0;
    for (;;) {
      size_t dot = k.find('.', start);
      std::string part = k.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
      if (dot == std::string::npos) {
        (*at)[part] = v;
        break;
      }
      if (!(*at)[part].is_object()) (*at)[part] = Json::object();
      at = &(*at)[part];
      start = dot + 1;
    }
  }
  return out;
}

std::optional<Reply> CheckTyped(const Json& body, std::span<const Typed> table) {
  for (const Typed& t : table) {
    const Json* at = &body;
    std::string_view path = t.path, name = path;
    while (at && !path.empty()) {
      const auto slash = path.find('/');
      name = path.substr(0, slash);
      auto it = at->is_object() ? at->find(std::string(name)) : at->end();
      at = at->is_object() && it != at->end() ? &*it : nullptr;
      path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    if (!at || (at->is_null() && t.nullable)) continue;
    const char* want = nullptr;
    switch (t.kind) {
      case Takes::kText:
        if (!at->is_string()) want = "a string";
        break;
      case Takes::kObject:
        if (!at->is_object()) want = "an object";
        break;
      case Takes::kList:
        if (!at->is_array()) want = "a list";
        break;
      case Takes::kTextOrList:
        if (!at->is_string() && !at->is_array()) want = "a string or a list";
        break;
      case Takes::kBoolean:
        if (!at->is_boolean()) want = "a boolean";
        break;
      case Takes::kNumber:
        if (!at->is_number()) want = "a number";
        break;
      case Takes::kInteger:
        if (!at->is_number_integer()) want = "an integer";
        break;
    }
    if (want)
      return ErrorReply(400, "x_content_parse_exception",
                        "[" + std::string(name) + "] must be " + want + ", found [" + at->type_name() + "]");
  }
  return std::nullopt;
}

std::vector<std::string> SplitComma(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i <= s.size()) {
    size_t j = s.find(',', i);
    if (j == std::string::npos) j = s.size();
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

bool Glob(const std::string& p, const std::string& s) {
  size_t pi = 0, si = 0, star = std::string::npos, mark = 0;
  while (si < s.size()) {
    if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = si;
    } else if (pi < p.size() && p[pi] == s[si]) {
      ++pi;
      ++si;
    } else if (star != std::string::npos) {
      pi = star + 1;
      si = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

bool IsTimeValue(const std::string& v) {
  if (v == "-1" || v == "0") return true;
  size_t i = 0;
  while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) ++i;
  if (i == 0) return false;
  if (i < v.size() && v[i] == '.') {
    size_t j = ++i;
    while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) ++i;
    if (i == j) return false;
  }
  std::string unit = v.substr(i);
  for (const char* u : {"nanos", "micros", "ms", "s", "m", "h", "d"}) {
    if (unit == u) return true;
  }
  return false;
}

std::optional<int64_t> TimeMillis(const std::string& v) {
  size_t i = 0;
  while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) ++i;
  if (i == 0 || i == v.size() || i > 18) return std::nullopt;
  const int64_t n = std::stoll(v.substr(0, i));
  const std::string unit = v.substr(i);
  static constexpr std::pair<const char*, int64_t> kUnits[] = {
      {"ms", 1}, {"s", 1000}, {"m", 60'000}, {"h", 3'600'000}, {"d", 86'400'000}};
  for (const auto& [name, scale] : kUnits) {
    if (unit != name) continue;
    if (n > std::numeric_limits<int64_t>::max() / scale) return std::nullopt;
    return n * scale;
  }
  return std::nullopt;
}

void CheckTimeParams(const Call& call, const std::vector<std::string>& names, std::optional<Reply>& error) {
  for (const auto& n : names) {
    auto v = call.Param(n);
    if (v && !IsTimeValue(*v)) {
      error = ErrorReply(400, "parse_exception",
                         "failed to parse setting [" + n + "] with value [" + *v +
                             "] as a time value: unit is missing or unrecognized");
      return;
    }
  }
}

Reply Validation(const std::string& problem) {
  return ErrorReply(400, "action_request_validation_exception", "Validation Failed: 1: " + problem + ";");
}

Route Row(std::string method, std::string pattern, std::vector<std::string> params, Handler handler) {
  Route r;
  r.method = std::move(method);
  r.pattern = std::move(pattern);
  r.params = std::move(params);
  r.handler = std::move(handler);
  return r;
}

std::optional<Reply> NormalizeAlias(const std::string& name, const Json& in, Json& out) {
  out = Json::object();
  if (in.is_null()) return std::nullopt;
  if (!in.is_object()) return ErrorReply(400, "illegal_argument_exception", "alias [" + name + "] must be an object");
  for (const auto& [k, v] : in.items()) {
    if (k == "filter") {
      if (!v.is_object())
        return ErrorReply(400, "illegal_argument_exception", "failed to parse filter for alias [" + name + "]");
      out["filter"] = v;
    } else if (k == "routing") {
      out["index_routing"] = SettingString(v);
      out["search_routing"] = SettingString(v);
    } else if (k == "index_routing" || k == "search_routing") {
      out[k] = SettingString(v);
    } else if (k == "is_write_index" || k == "is_hidden") {
      if (!v.is_boolean()) return ErrorReply(400, "illegal_argument_exception", "[" + k + "] must be a boolean");
      out[k] = v;
    } else {
      return ErrorReply(400, "x_content_parse_exception", "[alias] unknown field [" + k + "]");
    }
  }
  // Given both ways, the specific ones win.
  if (in.contains("index_routing")) out["index_routing"] = SettingString(in["index_routing"]);
  if (in.contains("search_routing")) out["search_routing"] = SettingString(in["search_routing"]);
  return std::nullopt;
}

}  // namespace fakeferrisk::internal
