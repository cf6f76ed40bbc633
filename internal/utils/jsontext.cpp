/*
 * Turns JSON text into nlohmann values and back, and renders values as plain text. Both decoders
 * go through Decode, which checks the text, replaces invalid UTF-8, parses, settles the number
 * types and refuses numbers that are not finite. AppendFreeValue writes a value back as JSON and
 * RenderValueWith gives its display form, both by recursion. CompactJson and IndentJson work on
 * the characters instead, so key order and number literals stay as written.
 */
#include "internal/utils/jsontext.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "libs/common/jsonnumber.h"
#include "libs/common/jsonstring.h"

namespace utils {
namespace {

using nlohmann::json;

// Thrown by the recursive check inside Decode and caught by that same function, which turns it
// into an error result.
struct DecodeFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// nlohmann prefixes its messages with "[json.exception.parse_error.101] "; callers get the rest.
// Its "last read" part quotes the input, so the message is cut to an excerpt.
std::string CleanParseMessage(const char* what) {
  std::string s(what);
  // The first "] " ends the prefix, so brackets later in the message are kept.
  if (!s.empty() && s[0] == '[') {
    auto close = s.find("] ");
    if (close != std::string::npos) s = s.substr(close + 2);
  }
  return common::Excerpt(s);
}

// Shortest decimal digits of a finite positive double: value = 0.<digits> * 10^dp.
struct Decimal {
  // No point and no sign: 12.5 is digits "125" with dp 2, and 0.005 is digits "5" with dp -2.
  std::string digits;
  int dp = 0;
};

Decimal Shortest(double abs_value) {
  Decimal d;
  // With dp 1, AppendFixed writes zero as a single 0 without a fraction.
  if (abs_value == 0) {
    d.digits = "0";
    d.dp = 1;
    return d;
  }
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, abs_value, std::chars_format::scientific);
  std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
  auto e = s.find('e');
  for (char c : s.substr(0, e)) {
    if (c != '.') d.digits.push_back(c);
  }
  int exp = 0;
  // from_chars takes a minus sign but no plus, so a plus is stepped over.
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp);
  d.dp = exp + 1;
  return d;
}

// Puts the point after the first digit, so the exponent is dp - 1, written with its sign and at
// least two digits: digits "15" with dp 8 give 1.5e+07.
void AppendExp(std::string& out, const Decimal& d) {
  out.push_back(d.digits[0]);
  if (d.digits.size() > 1) {
    out.push_back('.');
    out.append(d.digits, 1, std::string::npos);
  }
  int exp = d.digits == "0" ? 0 : d.dp - 1;
  out.push_back('e');
  out.push_back(exp < 0 ? '-' : '+');
  int a = exp < 0 ? -exp : exp;
  std::string digits = std::to_string(a);
  if (digits.size() < 2) digits.insert(0, "0");
  out += digits;
}

// Writes dp digits before the point, filled up with zeros, and nd - dp after it. Digits "12" with
// dp 4 give 1200; digits "5" with dp -2 give 0.005, where the indexes -2 and -1 supply the two
// zeros.
void AppendFixed(std::string& out, const Decimal& d) {
  int nd = static_cast<int>(d.digits.size());
  if (d.dp > 0) {
    for (int i = 0; i < d.dp; i++) out.push_back(i < nd ? d.digits[i] : '0');
  } else {
    out.push_back('0');
  }
  int prec = nd - d.dp;
  if (prec > 0) {
    out.push_back('.');
    for (int i = 0; i < prec; i++) {
      int idx = d.dp + i;
      out.push_back(idx >= 0 && idx < nd ? d.digits[idx] : '0');
    }
  }
}

using common::Utf8Len;

// Works in place. is_number_integer holds for signed and unsigned integers alike, so both kinds
// become doubles here.
void ToDoubles(json& v) {
  if (v.is_number_integer()) {
    // The parser reads a plain 0 as unsigned; a signed integer zero was written "-0".
    v = v.type() == json::value_t::number_integer && v.get<int64_t>() == 0 ? -0.0 : v.get<double>();
  } else if (v.is_structured()) {
    for (auto& e : v) ToDoubles(e);
  }
}

// Integers stay as read; only "-0" becomes negative zero, so that it is written back as it came.
void NegativeZeros(json& v) {
  // The exact type is compared because is_number_integer would also take in the unsigned 0 of a
  // plain "0".
  if (v.type() == json::value_t::number_integer) {
    if (v.get<int64_t>() == 0) v = -0.0;
  } else if (v.is_structured()) {
    for (auto& e : v) NegativeZeros(e);
  }
}

common::Result<json> Decode(std::string_view text, bool exact) {
  if (auto st = common::CheckJsonText(text); !st) return st.error();
  // Declared outside the branch because text becomes a view into it, which the parse below still
  // reads.
  std::string repaired;
  if (!IsValidUtf8(text)) {
    repaired = ReplaceInvalidUtf8(text);
    text = repaired;
  }
  try {
    // No callback, exceptions on, comments refused: bad text throws and becomes an error below.
    json v = json::parse(text.begin(), text.end(), nullptr, true, false);
    // Free values hold doubles, as every reader of decoded JSON sees them: integers beyond 2^53
    // become their nearest double. Exact values keep each integer that fits 64 bits.
    if (exact) {
      NegativeZeros(v);
    } else {
      ToDoubles(v);
    }
    // Looks at each number at any depth, since JSON has no form for infinity or NaN. The lambda
    // receives itself as an argument because it cannot name itself while its type is being
    // deduced.
    auto check = [](const json& x, auto& self) -> void {
      if (x.is_number_float() && !std::isfinite(x.get<double>())) throw DecodeFailure("number out of range");
      if (x.is_structured()) {
        for (const auto& e : x) self(e, self);
      }
    };
    check(v, check);
    return v;
  } catch (const json::exception& e) {
    // Takes nlohmann's range error for a number such as 1e999 as well as its syntax errors; both
    // carry the bracketed prefix.
    return common::Error(CleanParseMessage(e.what()));
  } catch (const DecodeFailure& e) {
    return common::Error(e.what());
  }
}

}  // namespace

common::Result<json> DecodeFreeValue(std::string_view text) { return Decode(text, false); }

common::Result<json> DecodeExactValue(std::string_view text) { return Decode(text, true); }

bool IsEmptyObjectText(std::string_view text) {
  // Text that does not decode is answered with false, not an error; "{ }" is true, "null" and "[]"
  // are false.
  if (text.empty()) return false;
  auto v = Decode(text, false);
  return v.ok() && v->is_object() && v->empty();
}

bool DeepEqual(const json& a, const json& b) { return common::JsonDeepEqual(a, b); }

void AppendJsonString(std::string& out, std::string_view s) { common::AppendJsonString(out, s, common::kGoJsonStyle); }

void AppendJsonInt(std::string& out, int64_t v) { out += std::to_string(v); }
void AppendJsonUint(std::string& out, uint64_t v) { out += std::to_string(v); }

std::string FormatFloatShortest(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
  std::string out;
  // signbit, unlike v < 0, also sees negative zero, which is written "-0".
  if (std::signbit(v)) out.push_back('-');
  double a = std::fabs(v);
  Decimal d = Shortest(a);
  // The power of ten of the first digit chooses the form: 100000 has 5 and stays fixed, 1000000
  // has 6 and becomes 1e+06; 0.0001 has -4 and stays fixed, 0.00001 becomes 1e-05.
  int exp = a == 0 ? 0 : d.dp - 1;
  if (exp < -4 || exp >= 6) {
    AppendExp(out, d);
  } else {
    AppendFixed(out, d);
  }
  return out;
}

// Stops at the first value JSON cannot hold. What was appended before it stays in out, so a caller
// must drop out on an error, as EncodeFreeValue does.
common::Status AppendFreeValue(std::string& out, const json& v) {
  switch (v.type()) {
    case json::value_t::null:
    case json::value_t::discarded:
      out += "null";
      return {};
    case json::value_t::boolean:
      out += v.get<bool>() ? "true" : "false";
      return {};
    case json::value_t::number_integer:
      AppendJsonInt(out, v.get<int64_t>());
      return {};
    case json::value_t::number_unsigned:
      AppendJsonUint(out, v.get<uint64_t>());
      return {};
    case json::value_t::number_float: {
      double d = v.get<double>();
      if (!AppendJsonDouble(out, d)) return common::Error("json: unsupported value: " + FormatFloatShortest(d));
      return {};
    }
    case json::value_t::string:
      AppendJsonString(out, v.get_ref<const std::string&>());
      return {};
    case json::value_t::array: {
      out.push_back('[');
      bool first = true;
      for (const auto& e : v) {
        if (!first) out.push_back(',');
        first = false;
        if (auto st = AppendFreeValue(out, e); !st) return st;
      }
      out.push_back(']');
      return {};
    }
    case json::value_t::object: {
      // nlohmann::json keeps object members in a std::map, which orders keys bytewise.
      out.push_back('{');
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out.push_back(',');
        first = false;
        AppendJsonString(out, it.key());
        out.push_back(':');
        if (auto st = AppendFreeValue(out, it.value()); !st) return st;
      }
      out.push_back('}');
      return {};
    }
    case json::value_t::binary:
      return common::Error("json: unsupported value: binary");
  }
  return {};
}

common::Result<std::string> EncodeFreeValue(const json& v) {
  std::string out;
  if (auto st = AppendFreeValue(out, v); !st) return st.error();
  return out;
}

common::Result<std::string> CompactJson(std::string_view text) {
  // The decoded value serves only as a check and is dropped: writing it back would sort the keys
  // and turn integers into doubles.
  if (auto v = DecodeFreeValue(text); !v.ok()) return v.error();
  // Invalid UTF-8 is read as U+FFFD by the decoder; send what it read so the body stays JSON.
  std::string repaired;
  if (!IsValidUtf8(text)) {
    repaired = ReplaceInvalidUtf8(text);
    text = repaired;
  }
  std::string out;
  out.reserve(text.size());
  bool in_string = false, escaped = false;
  // The text has passed the decoder, so a quote outside a string opens one. The escaped flag keeps
  // \" from closing it: {"a\" b": 1} becomes {"a\" b":1}, with the blank inside the key kept.
  for (char c : text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      continue;
    } else if (c == '"') {
      in_string = true;
    }
    out.push_back(c);
  }
  return out;
}

// Expects valid JSON and does not check it. The prefix follows line breaks only, so the first line
// goes without it and the caller has to place it there if wanted.
std::string IndentJson(std::string_view src, std::string_view prefix, std::string_view indent) {
  std::string out;
  out.reserve(src.size() * 2);
  int depth = 0;
  bool need_indent = false;
  bool in_string = false;
  bool escaped = false;
  auto newline = [&] {
    out.push_back('\n');
    out += prefix;
    for (int i = 0; i < depth; i++) out += indent;
  };
  for (char c : src) {
    if (in_string) {
      out.push_back(c);
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    // White space between tokens is dropped, so text that is already laid out is laid out afresh.
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    // The first member after an opening bracket brings the delayed line break, one level deeper.
    if (need_indent && c != '}' && c != ']') {
      need_indent = false;
      depth++;
      newline();
    }
    switch (c) {
      case '"':
        in_string = true;
        out.push_back(c);
        break;
      case '{':
      case '[':
        need_indent = true;  // delayed so that empty objects and arrays stay {} and []
        out.push_back(c);
        break;
      case ',':
        out.push_back(c);
        newline();
        break;
      case ':':
        out += ": ";
        break;
      case '}':
      case ']':
        // A flag still set means nothing came since the opening bracket, so the pair closes on the
        // spot. Otherwise depth drops before the break, which lines the closing bracket up with
        // the line that opened it.
        if (need_indent) {
          need_indent = false;
        } else {
          depth--;
          newline();
        }
        out.push_back(c);
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

// {"a":[1,true],"b":null} gives map[a:[1 true] b:<nil>]. Texts are not quoted, so the number 1 and
// the text "1" look the same and the result cannot be read back into a value.
std::string RenderValueWith(const json& v, std::optional<std::string> (*leaf)(const json&)) {
  // Lists and maps are not offered to leaf themselves; it is handed down to their elements.
  if (leaf && !v.is_array() && !v.is_object()) {
    if (auto text = leaf(v)) return std::move(*text);
  }
  switch (v.type()) {
    case json::value_t::null:
    case json::value_t::discarded:
      return "<nil>";
    case json::value_t::boolean:
      return v.get<bool>() ? "true" : "false";
    case json::value_t::number_integer:
      return std::to_string(v.get<int64_t>());
    case json::value_t::number_unsigned:
      return std::to_string(v.get<uint64_t>());
    case json::value_t::number_float:
      return FormatFloatShortest(v.get<double>());
    case json::value_t::string:
      return v.get<std::string>();
    case json::value_t::array: {
      std::string out = "[";
      bool first = true;
      for (const auto& e : v) {
        if (!first) out.push_back(' ');
        first = false;
        out += RenderValueWith(e, leaf);
      }
      return out + "]";
    }
    case json::value_t::object: {
      std::string out = "map[";
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out.push_back(' ');
        first = false;
        out += it.key();
        out.push_back(':');
        out += RenderValueWith(it.value(), leaf);
      }
      return out + "]";
    }
    // Shown as an empty list whatever the bytes are, where AppendFreeValue answers with an error.
    case json::value_t::binary:
      return "[]";
  }
  return "";
}

std::string RenderValue(const json& v) { return RenderValueWith(v, nullptr); }

}  // namespace utils
