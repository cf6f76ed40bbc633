#include "internal/utils/answerform.h"

#include <algorithm>
#include <cctype>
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

// The walk's place: the configured member names from the attribute's root; a list element is kListElement.
using Path = std::vector<std::string_view>;
constexpr std::string_view kListElement = "[]";

// The language the engine gives a script that names none.
constexpr std::string_view kDefaultScriptLanguage = "lullscript";

struct Walk {
  AnswerRewrites rewrites;
  // Comparing two stated values rather than reading an answer: a null member is a member, as the
  // JSON texts tell them apart.
  bool nulls_are_members = false;
};

bool Matches(std::span<const std::string_view> pattern, std::span<const std::string_view> path) {
  if (pattern.empty()) return path.empty();
  if (pattern.front() == "**") {
    return Matches(pattern.subspan(1), path) || (!path.empty() && Matches(pattern, path.subspan(1)));
  }
  if (path.empty()) return false;
  const bool same = pattern.front() == "*" || pattern.front() == path.front();
  return same && Matches(pattern.subspan(1), path.subspan(1));
}

bool Named(std::string_view names, std::string_view name) { return names.empty() || common::HasWord(names, name); }

// Whether the server fills in `member` of the object at `path`.
bool Fills(const Path& path, std::string_view member, AnswerRewrites rewrites) {
  for (const auto& r : rewrites) {
    if (!r.fills || !Named(r.filled, member)) continue;
    std::vector<std::string_view> pattern;
    if (!r.path.empty()) {
      for (std::string_view rest = r.path;;) {
        const auto slash = rest.find('/');
        pattern.push_back(rest.substr(0, slash));
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
      }
    }
    if (Matches(pattern, path)) return true;
  }
  return false;
}

json Keep(const json& configured, const json& answered, const Walk& walk, Path& path);

bool SameLeaf(const json& configured, const json& answered, AnswerRewrites rewrites, std::string_view member) {
  for (const auto& r : rewrites) {
    if (r.same != nullptr && Applies(r, member) && r.same(configured, answered)) return true;
  }
  return false;
}

// The answer's member that stands for the configured `name`: its own, or one a rewrite renames it to.
std::pair<std::string_view, const json*> Find(const json& answered, const std::string& name, AnswerRewrites rewrites) {
  if (auto it = answered.find(name); it != answered.end()) return {name, &*it};
  for (const auto& r : rewrites) {
    if (r.answered_as.empty() || r.member != name) continue;
    if (auto it = answered.find(std::string(r.answered_as)); it != answered.end()) return {r.answered_as, &*it};
  }
  return {{}, nullptr};
}

json KeepObject(const json& configured, const json& answered, const Walk& walk, Path& path) {
  json out = json::object();
  std::vector<std::string_view> taken;  // answered names that stand for configured members
  bool lacking = false;
  for (const auto& [name, value] : configured.items()) {
    auto [as, found] = Find(answered, name, walk.rewrites);
    if (found != nullptr) {
      taken.push_back(as);
      path.push_back(name);
      out[name] = Keep(value, *found, walk, path);
      path.pop_back();
    } else if (value.is_null() && !walk.nulls_are_members) {
      out[name] = nullptr;  // servers leave out what is null
    } else {
      lacking = true;
    }
  }
  for (const auto& [name, value] : answered.items()) {
    if (configured.contains(name) || std::find(taken.begin(), taken.end(), name) != taken.end()) continue;
    if (value.is_null() && !walk.nulls_are_members) continue;  // a null member is an unset one
    // Where a configured member is gone, what the answer holds beside it may be what replaced it.
    if (!lacking && Fills(path, name, walk.rewrites)) continue;
    out[name] = value;
  }
  return out;
}

json Keep(const json& configured, const json& answered, const Walk& walk, Path& path) {
  const std::string_view member = path.empty() || path.back() == kListElement ? std::string_view() : path.back();
  if (DeepEqual(configured, answered) || SameLeaf(configured, answered, walk.rewrites, member)) return configured;
  if (configured.is_object() && answered.is_object()) return KeepObject(configured, answered, walk, path);
  if (configured.is_array() && answered.is_array() && configured.size() == answered.size()) {
    json out = json::array();
    path.push_back(kListElement);
    for (size_t i = 0; i < configured.size(); i++) out.push_back(Keep(configured[i], answered[i], walk, path));
    path.pop_back();
    return out;
  }
  return answered;
}

bool Means(const json& configured, const json& answered, const Walk& walk) {
  Path path;
  return DeepEqual(Keep(configured, answered, walk, path), configured);
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A non-negative decimal held exactly: the whole number `digits` times ten to the power of minus
// `scale`; normalised (no leading zeros, none trailing after the point) so that equal values
// compare equal.
struct Exact {
  std::string digits;
  int scale = 0;
  bool operator==(const Exact&) const = default;
};

Exact Normalised(Exact e) {
  while (e.scale > 0 && !e.digits.empty() && e.digits.back() == '0') {
    e.digits.pop_back();
    e.scale--;
  }
  e.digits.erase(0, std::min(e.digits.find_first_not_of('0'), e.digits.size()));
  if (e.digits.empty()) e = {.digits = "0", .scale = 0};
  return e;
}

// A plain decimal ("15", "1.5", ".5", "5."), optionally with an exponent when `exponent` ("1e3");
// none for any other text.
std::optional<Exact> ParseExact(std::string_view s, bool exponent = false) {
  Exact e;
  bool point = false;
  size_t i = 0;
  for (; i < s.size(); i++) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      e.digits.push_back(c);
      if (point) e.scale++;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (e.digits.empty()) return std::nullopt;
  if (i < s.size()) {
    if (!exponent || (s[i] != 'e' && s[i] != 'E')) return std::nullopt;
    std::string_view rest = s.substr(i + 1);
    const bool negative = !rest.empty() && rest.front() == '-';
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) rest.remove_prefix(1);
    if (rest.empty() || rest.size() > 4 || rest.find_first_not_of("0123456789") != std::string_view::npos) {
      return std::nullopt;
    }
    const int n = std::stoi(std::string(rest));
    if (negative) {
      e.scale += n;
    } else {
      const int shift = std::min(n, e.scale);
      e.scale -= shift;
      e.digits.append(static_cast<size_t>(n - shift), '0');
    }
  }
  return Normalised(std::move(e));
}

// `e` times a whole number, exactly.
Exact Times(const Exact& e, uint64_t factor) {
  std::vector<unsigned> product(e.digits.size() + 20, 0);  // least significant first
  std::string f = std::to_string(factor);
  for (size_t i = 0; i < e.digits.size(); i++) {
    for (size_t j = 0; j < f.size(); j++) {
      product[i + j] += static_cast<unsigned>(e.digits[e.digits.size() - 1 - i] - '0') *
                        static_cast<unsigned>(f[f.size() - 1 - j] - '0');
    }
  }
  for (size_t k = 0; k + 1 < product.size(); k++) {
    product[k + 1] += product[k] / 10;
    product[k] %= 10;
  }
  Exact out{.digits = {}, .scale = e.scale};
  for (auto it = product.rbegin(); it != product.rend(); ++it) out.digits.push_back(static_cast<char>('0' + *it));
  return Normalised(std::move(out));
}

// Nanoseconds of a duration in the search engine's units ("0" alone too); none for another text.
std::optional<Exact> DurationNanos(std::string_view s) {
  static constexpr std::pair<std::string_view, uint64_t> kUnits[] = {
      {"d", 86400000000000}, {"h", 3600000000000}, {"m", 60000000000}, {"s", 1000000000},
      {"ms", 1000000},       {"micros", 1000},     {"nanos", 1},
  };
  if (s == "0") return Exact{.digits = "0", .scale = 0};
  const size_t i = std::min(s.find_first_not_of("0123456789."), s.size());
  auto n = ParseExact(s.substr(0, i));
  if (!n) return std::nullopt;
  for (const auto& [name, scale] : kUnits) {
    if (s.substr(i) == name) return Times(*n, scale);
  }
  return std::nullopt;
}

// Bytes of a size in the search engine's units, in any case, blanks around the number allowed;
// none for another text.
std::optional<Exact> ByteSizeBytes(std::string_view text) {
  static constexpr std::pair<std::string_view, uint64_t> kUnits[] = {
      {"pb", uint64_t{1} << 50}, {"tb", uint64_t{1} << 40}, {"gb", uint64_t{1} << 30},
      {"mb", uint64_t{1} << 20}, {"kb", uint64_t{1} << 10}, {"b", 1},
  };
  const std::string s = Lower(common::TrimSpace(text));
  for (const auto& [unit, scale] : kUnits) {
    if (s.size() <= unit.size() || !std::string_view(s).ends_with(unit)) continue;
    auto n = ParseExact(common::TrimSpace(std::string_view(s).substr(0, s.size() - unit.size())));
    if (!n) return std::nullopt;
    return Times(*n, scale);
  }
  return std::nullopt;
}

// A JSON number held exactly: integers as they are, a double by the shortest text that reads back as it.
std::optional<Exact> ExactNumber(const json& n) {
  std::string text;
  if (n.is_number_unsigned()) {
    text = std::to_string(n.get<uint64_t>());
  } else if (n.is_number_integer()) {
    text = std::to_string(n.get<int64_t>());
  } else if (n.is_number_float()) {
    if (!AppendJsonDouble(text, n.get<double>())) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (text == "-0") text = "0";
  return ParseExact(text, true);  // a negative number is no length of time
}

struct UrlParts {
  std::string scheme, user, host, port, rest;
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
  // The user (and password) before the host are as written: only the scheme and host are case-free.
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    p.user = std::string(authority.substr(0, at + 1));
    authority.remove_prefix(at + 1);
  }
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
  Path path;
  return Keep(configured, answered, Walk{.rewrites = rewrites}, path);
}

bool AnswerMeans(const json& configured, const json& answered, AnswerRewrites rewrites) {
  return Means(configured, answered, Walk{.rewrites = rewrites});
}

bool SameButForRewrites(const json& a, const json& b, AnswerRewrites rewrites) {
  // Each way, so that a member only one side holds counts; either side may hold a member under its
  // configured name or the server's, so the rules apply as they are and with the names swapped
  // (their `same` takes either order).
  std::vector<AnswerRewrite> both(rewrites.begin(), rewrites.end());
  for (const auto& r : rewrites) {
    if (!r.answered_as.empty()) both.push_back({.member = r.answered_as, .answered_as = r.member, .same = r.same});
  }
  const Walk walk{.rewrites = both, .nulls_are_members = true};
  return Means(a, b, walk) && Means(b, a, walk);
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
  return !x.scheme.empty() && x.scheme == y.scheme && x.user == y.user && x.host == y.host && x.port == y.port &&
         x.rest == y.rest;
}

bool UrlWithDefaultPort(const json& configured, const json& answered) {
  return configured.is_string() && answered.is_string() &&
         SameUrl(configured.get_ref<const std::string&>(), answered.get_ref<const std::string&>());
}

bool DurationAsMillis(const json& configured, const json& answered) {
  const json* text = configured.is_string() ? &configured : answered.is_string() ? &answered : nullptr;
  const json* millis = configured.is_number() ? &configured : answered.is_number() ? &answered : nullptr;
  if (text == nullptr || millis == nullptr) return false;
  auto nanos = DurationNanos(text->get_ref<const std::string&>());
  auto ms = ExactNumber(*millis);
  return nanos && ms && *nanos == Times(*ms, 1000000);
}

bool ScriptTextAsObject(const json& configured, const json& answered) {
  if (configured.is_string() && answered.is_object()) {
    auto source = answered.find("source");
    if (source == answered.end() || !DeepEqual(*source, configured)) return false;
    // Params or another language beside the source make another script than the text alone.
    for (const auto& [name, value] : answered.items()) {
      if (name != "source" && !(name == "lang" && value == kDefaultScriptLanguage)) return false;
    }
    return true;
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
  auto nanos = [](std::string_view text) { return DurationNanos(Lower(common::TrimSpace(text))); };
  const auto a = nanos(configured.get_ref<const std::string&>()), b = nanos(answered.get_ref<const std::string&>());
  return a && b && *a == *b;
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
  return a && b && *a == *b;
}

}  // namespace utils
