#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "internal/utils/jsontext.h"
#include "internal/utils/utils.h"

namespace utils {
namespace {

using nlohmann::json;

void FlattenInto(const json& map, const std::string& prefix, json& out) {
  for (auto it = map.begin(); it != map.end(); ++it) {
    std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    if (it.value().is_object()) {
      FlattenInto(it.value(), key, out);
    } else {
      out[key] = it.value();
    }
  }
}

// A settings text as a map: null is the empty map; anything but an object is refused. Integers
// keep their digits, as they are sent.
std::optional<json> DecodeSettings(std::string_view text) {
  auto v = DecodeExactValue(text);
  if (!v.ok()) return std::nullopt;
  if (v->is_null()) return json::object();
  if (!v->is_object()) return std::nullopt;
  return std::move(v).value();
}

// Whether a text is exactly one JSON number, without white space.
bool IsNumberText(const std::string& s, json* number) {
  if (s.empty() || (s.front() != '-' && (s.front() < '0' || s.front() > '9')) || s.back() < '0' || s.back() > '9') {
    return false;
  }
  auto v = DecodeExactValue(s);
  if (!v.ok() || !v->is_number()) return false;
  *number = std::move(*v);
  return true;
}

// A setting value's text where it differs from RenderValue's. The server keeps settings as text
// and answers 1000000 as "1000000": numbers, and texts that are one JSON number, take the text of
// common::JsonNumberText, so that a number and the server's text of it are one setting whatever
// their form (2^60 written 1.152921504606846976e18, 1152921504606846976 or "1152921504606846976").
std::optional<std::string> SettingText(const json& v) {
  if (v.is_number()) return common::JsonNumberText(v);
  json number;
  if (v.is_string() && IsNumberText(v.get_ref<const std::string&>(), &number)) return common::JsonNumberText(number);
  return std::nullopt;
}

bool IsUnicodeSpace(uint32_t cp) {
  switch (cp) {
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case ' ':
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

// Length of the valid UTF-8 sequence at s[i] with its code point; 0 when invalid.
size_t Utf8At(std::string_view s, size_t i, uint32_t* cp) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : c < 0xC2 ? 0 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  uint32_t v = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < n; k++) {
    unsigned char b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    v = (v << 6) | (b & 0x3F);
  }
  *cp = v;
  return n;
}

bool IsBlank(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    uint32_t cp = 0;
    size_t n = Utf8At(s, i, &cp);
    if (n == 0 || !IsUnicodeSpace(cp)) return false;
    i += n;
  }
  return true;
}

}  // namespace

common::Result<bool> JSONBytesEqual(std::string_view a, std::string_view b) {
  auto va = DecodeExactValue(a);
  if (!va.ok()) return va.error();
  auto vb = DecodeExactValue(b);
  if (!vb.ok()) return vb.error();
  return DeepEqual(*va, *vb);
}

bool DiffJsonSuppress(std::string_view, std::string_view old_value, std::string_view new_value) {
  auto eq = JSONBytesEqual(old_value, new_value);
  return eq.ok() && *eq;
}

json FlattenMap(const json& map) {
  json out = json::object();
  if (map.is_object()) FlattenInto(map, "", out);
  return out;
}

std::map<std::string, std::string> NormalizeIndexSettings(const json& map) {
  std::map<std::string, std::string> out;
  if (!map.is_object()) return out;
  for (auto it = map.begin(); it != map.end(); ++it) {
    const std::string& k = it.key();
    std::string key = k.rfind("index.", 0) == 0 ? k : "index." + k;
    out[key] = RenderValueWith(it.value(), SettingText);
  }
  return out;
}

bool DiffIndexSettingSuppress(std::string_view, std::string_view old_value, std::string_view new_value) {
  auto o = DecodeSettings(old_value);
  auto n = DecodeSettings(new_value);
  if (!o || !n) return false;
  return NormalizeIndexSettings(FlattenMap(*n)) == NormalizeIndexSettings(FlattenMap(*o));
}

bool IsEmpty(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return true;
    case json::value_t::string:
      return IsBlank(value.get_ref<const std::string&>());
    case json::value_t::array:
      return value.empty();
    case json::value_t::number_integer:
      return value.get<int64_t>() == 0;
    case json::value_t::number_unsigned:
      return value.get<uint64_t>() == 0;
    case json::value_t::number_float:
      return value.get<double>() == 0;
    default:
      return false;
  }
}

}  // namespace utils
