#include "internal/utils/answerform.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "internal/utils/jsontext.h"
#include "libs/common/strings.h"

namespace utils {

namespace {

using nlohmann::json;

bool Applies(const AnswerRewrite& r, std::string_view member) { return r.member.empty() || r.member == member; }

json Keep(const json& configured, const json& answered, AnswerRewrites rewrites, std::string_view member);

bool SameLeaf(const json& configured, const json& answered, AnswerRewrites rewrites, std::string_view member) {
  for (const auto& r : rewrites) {
    if (r.same != nullptr && Applies(r, member) && r.same(configured, answered)) return true;
  }
  return false;
}

json KeepObject(const json& configured, const json& answered, AnswerRewrites rewrites) {
  json out = json::object();
  for (const auto& [name, value] : configured.items()) {
    const json* found = nullptr;
    if (auto it = answered.find(name); it != answered.end()) found = &*it;
    for (const auto& r : rewrites) {
      if (found != nullptr) break;
      if (r.answered_as.empty() || r.member != name) continue;
      if (auto it = answered.find(std::string(r.answered_as)); it != answered.end()) found = &*it;
    }
    if (found != nullptr) {
      out[name] = Keep(value, *found, rewrites, name);
    } else if (value.is_null()) {
      out[name] = nullptr;  // servers leave out what is null
    }
  }
  return out;
}

json Keep(const json& configured, const json& answered, AnswerRewrites rewrites, std::string_view member) {
  if (DeepEqual(configured, answered) || SameLeaf(configured, answered, rewrites, member)) return configured;
  if (configured.is_object() && answered.is_object()) return KeepObject(configured, answered, rewrites);
  if (configured.is_array() && answered.is_array() && configured.size() == answered.size()) {
    json out = json::array();
    for (size_t i = 0; i < configured.size(); i++) out.push_back(Keep(configured[i], answered[i], rewrites, {}));
    return out;
  }
  return answered;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The value of a plain decimal ("15", "1.5"); none for any other text.
std::optional<double> Decimal(std::string_view s) {
  if (s.empty() || s.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
  try {
    size_t used = 0;
    const double n = std::stod(std::string(s), &used);
    if (used != s.size()) return std::nullopt;
    return n;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Milliseconds of a duration in the search engine's units; none for another text.
std::optional<double> DurationMillis(std::string_view s) {
  static constexpr std::pair<std::string_view, double> kUnits[] = {
      {"d", 86400000}, {"h", 3600000}, {"m", 60000}, {"s", 1000}, {"ms", 1}, {"micros", 1e-3}, {"nanos", 1e-6},
  };
  const size_t i = std::min(s.find_first_not_of("0123456789."), s.size());
  auto n = Decimal(s.substr(0, i));
  if (!n) return std::nullopt;
  for (const auto& [name, scale] : kUnits) {
    if (s.substr(i) == name) return *n * scale;
  }
  return std::nullopt;
}

// Bytes of a size in the search engine's units, in any case, blanks around the number allowed;
// none for another text.
std::optional<double> ByteSizeBytes(std::string_view text) {
  static constexpr std::pair<std::string_view, double> kUnits[] = {
      {"pb", 1125899906842624.0}, {"tb", 1099511627776.0}, {"gb", 1073741824.0},
      {"mb", 1048576.0},          {"kb", 1024.0},          {"b", 1.0},
  };
  const std::string s = Lower(common::TrimSpace(text));
  for (const auto& [unit, scale] : kUnits) {
    if (s.size() <= unit.size() || !std::string_view(s).ends_with(unit)) continue;
    auto n = Decimal(common::TrimSpace(std::string_view(s).substr(0, s.size() - unit.size())));
    if (!n) return std::nullopt;
    return *n * scale;
  }
  return std::nullopt;
}

struct UrlParts {
  std::string scheme, host, port, rest;
};

UrlParts SplitUrl(std::string_view url) {
  UrlParts p;
  const auto sep = url.find("://");
  if (sep == std::string_view::npos) {
    p.rest = std::string(url);
    return p;
  }
  p.scheme = Lower(url.substr(0, sep));
  std::string_view after = url.substr(sep + 3);
  const auto slash = after.find_first_of("/?#");
  std::string_view authority = after.substr(0, slash);
  p.rest = slash == std::string_view::npos ? "" : std::string(after.substr(slash));
  // A port follows the last colon after any bracketed IPv6 address.
  const auto bracket = authority.rfind(']');
  const auto colon = authority.rfind(':');
  if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
    p.port = std::string(authority.substr(colon + 1));
    authority = authority.substr(0, colon);
  }
  p.host = Lower(authority);
  if ((p.scheme == "https" && p.port == "443") || (p.scheme == "http" && p.port == "80")) p.port.clear();
  if (p.rest == "/") p.rest.clear();
  return p;
}

}  // namespace

json KeepConfigured(const json& configured, const json& answered, AnswerRewrites rewrites) {
  return Keep(configured, answered, rewrites, {});
}

bool AnswerMeans(const json& configured, const json& answered, AnswerRewrites rewrites) {
  return DeepEqual(KeepConfigured(configured, answered, rewrites), configured);
}

bool SameButForRewrites(const json& a, const json& b, AnswerRewrites rewrites) {
  if (!AnswerMeans(a, b, rewrites)) return false;
  // The other way, so that a member only `b` holds counts too: the rules read with the names
  // swapped (their `same` takes either order).
  std::vector<AnswerRewrite> reversed;
  reversed.reserve(rewrites.size());
  for (const auto& r : rewrites) {
    if (r.answered_as.empty()) {
      reversed.push_back(r);
    } else {
      reversed.push_back({r.answered_as, r.member, r.same});
    }
  }
  return AnswerMeans(b, a, reversed);
}

common::Result<std::string> KeepConfiguredText(std::optional<std::string_view> kept, const json& answered,
                                               AnswerRewrites rewrites) {
  if (kept && !kept->empty()) {
    if (auto configured = DecodeExactValue(*kept); configured.ok()) {
      json out = KeepConfigured(*configured, answered, rewrites);
      if (DeepEqual(out, *configured)) return std::string(*kept);
      return EncodeFreeValue(out);
    }
  }
  return EncodeFreeValue(answered);
}

bool BooleanAsText(const json& configured, const json& answered) {
  if (configured.is_boolean() && answered.is_string()) {
    return answered.get_ref<const std::string&>() == (configured.get<bool>() ? "true" : "false");
  }
  if (configured.is_string() && answered.is_boolean()) return BooleanAsText(answered, configured);
  return false;
}

bool OneAsList(const json& configured, const json& answered) {
  if (answered.is_array() && !configured.is_array()) return answered.size() == 1 && DeepEqual(configured, answered[0]);
  if (configured.is_array() && !answered.is_array()) return OneAsList(answered, configured);
  return false;
}

bool SameUrl(std::string_view a, std::string_view b) {
  if (a == b) return true;
  const UrlParts x = SplitUrl(a), y = SplitUrl(b);
  return !x.scheme.empty() && x.scheme == y.scheme && x.host == y.host && x.port == y.port && x.rest == y.rest;
}

bool UrlWithDefaultPort(const json& configured, const json& answered) {
  return configured.is_string() && answered.is_string() &&
         SameUrl(configured.get_ref<const std::string&>(), answered.get_ref<const std::string&>());
}

bool DurationAsMillis(const json& configured, const json& answered) {
  const json* text = configured.is_string() ? &configured : answered.is_string() ? &answered : nullptr;
  const json* millis = configured.is_number() ? &configured : answered.is_number() ? &answered : nullptr;
  if (text == nullptr || millis == nullptr) return false;
  auto ms = DurationMillis(text->get_ref<const std::string&>());
  return ms && std::fabs(*ms - millis->get<double>()) < 0.5;
}

bool ScriptTextAsObject(const json& configured, const json& answered) {
  if (configured.is_string() && answered.is_object()) {
    auto source = answered.find("source");
    return source != answered.end() && DeepEqual(*source, configured);
  }
  if (configured.is_object() && answered.is_string()) return ScriptTextAsObject(answered, configured);
  return false;
}

bool NumberAsText(const json& configured, const json& answered) {
  if (configured.is_number() && answered.is_string()) {
    const auto& text = answered.get_ref<const std::string&>();
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) != 0 ||
        std::isspace(static_cast<unsigned char>(text.back())) != 0)
      return false;
    auto number = DecodeExactValue(text);
    return number.ok() && number->is_number() && DeepEqual(configured, *number);
  }
  if (configured.is_string() && answered.is_number()) return NumberAsText(answered, configured);
  return false;
}

bool JsonAsText(const nlohmann::json& configured, const nlohmann::json& answered) {
  if (configured.is_structured() && answered.is_string()) {
    auto parsed = DecodeExactValue(answered.get_ref<const std::string&>());
    return parsed.ok() && DeepEqual(*parsed, configured);
  }
  if (configured.is_string() && answered.is_structured()) return JsonAsText(answered, configured);
  return false;
}

bool SameDuration(const nlohmann::json& configured, const nlohmann::json& answered) {
  if (!configured.is_string() || !answered.is_string()) return false;
  auto millis = [](std::string_view text) -> std::optional<double> {
    const std::string s = Lower(common::TrimSpace(text));
    if (s == "0") return 0.0;
    return DurationMillis(s);
  };
  const auto a = millis(configured.get_ref<const std::string&>()), b = millis(answered.get_ref<const std::string&>());
  return a && b && std::fabs(*a - *b) < 1e-9;
}

bool SameTextButForRewrites(std::string_view a, std::string_view b, AnswerRewrites rewrites) {
  if (a == b) return true;
  auto x = DecodeExactValue(a);
  auto y = DecodeExactValue(b);
  return x.ok() && y.ok() && SameButForRewrites(*x, *y, rewrites);
}

common::Result<std::string> KeepSameText(std::optional<std::string_view> kept, const nlohmann::json& answered,
                                         AnswerRewrites rewrites) {
  if (kept && !kept->empty()) {
    if (auto configured = DecodeExactValue(*kept);
        configured.ok() && SameButForRewrites(*configured, answered, rewrites))
      return std::string(*kept);
  }
  return EncodeFreeValue(answered);
}

bool SameByteSize(const nlohmann::json& configured, const nlohmann::json& answered) {
  if (!configured.is_string() || !answered.is_string()) return false;
  const auto a = ByteSizeBytes(configured.get_ref<const std::string&>()),
             b = ByteSizeBytes(answered.get_ref<const std::string&>());
  return a && b && std::fabs(*a - *b) < 0.5;
}

}  // namespace utils
