/*
 * Parses duration texts into signed nanoseconds and checks single JSON values for three text
 * formats. ParseDuration walks the text one number-and-unit piece at a time, shrinking a view as
 * its helpers consume digits, and adds up an unsigned magnitude whose sign is applied last. Each
 * validator first rejects values that are not strings, then runs its parser or matcher, and turns
 * a failure into one error naming the key. An empty result means the value passed.
 */
#include <nlohmann/json.hpp>

#include "internal/utils/jsontext.h"
#include "internal/utils/utils.h"
#include "libs/common/strings.h"

namespace utils {
namespace {

constexpr uint64_t kMaxNeg = uint64_t{1} << 63;  // magnitude of the most negative duration

// The duration parser's own quoting: quotes and backslashes escaped, every byte outside
// printable ASCII as \xHH.
std::string DurationQuote(std::string_view s) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 0x80 || c < 0x20) {
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    } else {
      if (c == '"' || c == '\\') out.push_back('\\');
      out.push_back(ch);
    }
  }
  return out + "\"";
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Consumes leading digits; false on overflow beyond 2^63.
bool LeadingInt(std::string_view& s, uint64_t* x) {
  // The bound of 2^63 itself is accepted because a negative duration may reach it. The check
  // before the multiplication keeps the 64-bit arithmetic from wrapping, and the one after it
  // rejects a last digit that goes too far: 9223372036854775808 passes, 9223372036854775809 fails.
  size_t i = 0;
  *x = 0;
  for (; i < s.size() && IsDigit(s[i]); i++) {
    if (*x > kMaxNeg / 10) return false;
    *x = *x * 10 + static_cast<uint64_t>(s[i] - '0');
    if (*x > kMaxNeg) return false;
  }
  s.remove_prefix(i);
  return true;
}

// Consumes leading fraction digits; stops gaining precision instead of overflowing.
void LeadingFraction(std::string_view& s, uint64_t* x, double* scale) {
  size_t i = 0;
  *x = 0;
  *scale = 1;
  // Value and scale grow together, so their quotient stays the fraction read: ".25" gives 25 and
  // 100. Once a digit no longer fits, the remaining ones are still consumed but ignored, so that
  // the unit is found right after them.
  bool overflow = false;
  for (; i < s.size() && IsDigit(s[i]); i++) {
    if (overflow) continue;
    if (*x > (kMaxNeg - 1) / 10) {
      overflow = true;
      continue;
    }
    uint64_t y = *x * 10 + static_cast<uint64_t>(s[i] - '0');
    if (y > kMaxNeg) {
      overflow = true;
      continue;
    }
    *x = y;
    *scale *= 10;
  }
  s.remove_prefix(i);
}

std::optional<uint64_t> UnitNanos(std::string_view u) {
  if (u == "ns") return 1;
  // Microseconds have three spellings: ASCII "us" and the UTF-8 forms of the micro sign (U+00B5)
  // and the Greek letter mu (U+03BC).
  if (u == "us" || u == "\xC2\xB5s" || u == "\xCE\xBCs") return 1000;
  if (u == "ms") return 1000000;
  if (u == "s") return 1000000000;
  if (u == "m") return uint64_t{60} * 1000000000;
  if (u == "h") return uint64_t{3600} * 1000000000;
  return std::nullopt;
}

// ^[0-9]+(?:\.[0-9]+)?(?:d|h|m|s|ms|micros|nanos)$
bool IsQuenmarDuration(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsDigit(s[i])) i++;
  if (i == 0) return false;
  if (i < s.size() && s[i] == '.') {
    // A point needs at least one digit after it: "1.5d" matches, "1.d" does not.
    size_t j = i + 1;
    while (j < s.size() && IsDigit(s[j])) j++;
    if (j == i + 1) return false;
    i = j;
  }
  // The whole remainder must be one unit, so compound values such as "1h30m" and bare numbers fail
  // here, although ParseDuration accepts the former.
  std::string_view unit = s.substr(i);
  return unit == "d" || unit == "h" || unit == "m" || unit == "s" || unit == "ms" || unit == "micros" ||
         unit == "nanos";
}

// ^([0-9]|0[0-9]|1[0-9]|2[0-3]):[0-5][0-9]$
bool IsHours(std::string_view s) {
  // Splitting at the first colon is enough: "12:30:00" leaves "30:00" as the minutes, which fails
  // the length check.
  auto colon = s.find(':');
  if (colon == std::string_view::npos) return false;
  std::string_view h = s.substr(0, colon), m = s.substr(colon + 1);
  bool hours_ok = (h.size() == 1 && IsDigit(h[0])) ||
                  (h.size() == 2 && IsDigit(h[1]) && (h[0] == '0' || h[0] == '1' || (h[0] == '2' && h[1] <= '3')));
  bool minutes_ok = m.size() == 2 && m[0] >= '0' && m[0] <= '5' && IsDigit(m[1]);
  return hours_ok && minutes_ok;
}

ValidationResult Fail(std::string message) {
  ValidationResult r;
  r.errors.emplace_back(std::move(message));
  return r;
}

std::string NotString(std::string_view key) { return "expected type of " + std::string(key) + " to be string"; }

}  // namespace

common::Result<int64_t> ParseDuration(std::string_view text) {
  const std::string_view orig = text;
  auto invalid = [&] { return common::Error("time: invalid duration " + DurationQuote(orig)); };
  std::string_view s = text;
  uint64_t d = 0;
  bool neg = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    neg = s[0] == '-';
    s.remove_prefix(1);
  }
  // Zero is the one number allowed without a unit, with or without a sign.
  if (s == "0") return int64_t{0};
  if (s.empty()) return invalid();
  while (!s.empty()) {
    uint64_t v = 0, f = 0;
    double scale = 1;
    if (!(s[0] == '.' || IsDigit(s[0]))) return invalid();
    size_t before = s.size();
    // The helpers shorten the view, so comparing sizes before and after tells whether digits were
    // read. One side of the point may be empty, as in ".5s" or "1.s", but not both.
    if (!LeadingInt(s, &v)) return invalid();
    bool pre = before != s.size();
    bool post = false;
    if (!s.empty() && s[0] == '.') {
      s.remove_prefix(1);
      size_t len = s.size();
      LeadingFraction(s, &f, &scale);
      post = len != s.size();
    }
    if (!pre && !post) return invalid();
    // The unit runs up to the next digit or point, so a sign inside the text becomes part of it:
    // "1h-5m" fails with the unknown unit "h-".
    size_t i = 0;
    while (i < s.size() && !(s[i] == '.' || IsDigit(s[i]))) i++;
    if (i == 0) return common::Error("time: missing unit in duration " + DurationQuote(orig));
    std::string_view u = s.substr(0, i);
    s.remove_prefix(i);
    auto unit = UnitNanos(u);
    if (!unit) {
      return common::Error("time: unknown unit " + DurationQuote(u) + " in duration " + DurationQuote(orig));
    }
    // Dividing the limit avoids a wrapping product; for hours the largest whole number that passes
    // is 2562047.
    if (v > kMaxNeg / *unit) return invalid();
    v *= *unit;
    if (f > 0) {
      // For "1.5h" this adds 5 * (3600000000000 / 10) = 1800000000000 to the 3600000000000 of the
      // whole part. The cast drops any part below a nanosecond, so "0.5ns" adds nothing.
      v += static_cast<uint64_t>(static_cast<double>(f) * (static_cast<double>(*unit) / scale));
      if (v > kMaxNeg) return invalid();
    }
    d += v;
    if (d > kMaxNeg) return invalid();
  }
  // Negating while still unsigned lets a magnitude of 2^63 become the lowest int64_t, which has no
  // positive counterpart. For the same reason the positive limit below is one lower.
  if (neg) return static_cast<int64_t>(0 - d);
  if (d > kMaxNeg - 1) return invalid();
  return static_cast<int64_t>(d);
}

ValidationResult StringIsDuration(const nlohmann::json& value, std::string_view key) {
  // The type check must come first: get_ref throws when the value does not hold a string. A null
  // is therefore reported as a wrong type.
  if (!value.is_string()) return Fail(NotString(key));
  auto parsed = ParseDuration(value.get_ref<const std::string&>());
  if (!parsed.ok()) return Fail(common::Quote(key) + " contains an invalid duration: " + parsed.error().message());
  return {};
}

ValidationResult StringIsQuenmarDuration(const nlohmann::json& value, std::string_view key) {
  if (!value.is_string()) return Fail(NotString(key));
  const auto& s = value.get_ref<const std::string&>();
  if (s.empty()) return Fail(common::Quote(key) + " contains an invalid duration: [empty]");
  if (!IsQuenmarDuration(s)) {
    return Fail(common::Quote(key) + " contains an invalid duration: not conforming to Quenmar time-units format");
  }
  return {};
}

ValidationResult StringIsHours(const nlohmann::json& value, std::string_view key) {
  if (!value.is_string()) return Fail(NotString(key));
  const auto& s = value.get_ref<const std::string&>();
  if (s.empty()) return Fail(common::Quote(key) + " string is not a valid time in HH:mm format: [empty]");
  if (!IsHours(s)) return Fail(common::Quote(key) + " string is not a valid time in HH:mm format");
  return {};
}

}  // namespace utils
