#include "libs/common/jsonnumber.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace common {
namespace {

using nlohmann::json;

// 2^53: every whole double below it is written as its own integer.
constexpr double kExactIntegerLimit = 9007199254740992.0;

// `d` as the integer type I when it is a whole number inside I's range. 2^63 and 2^64 are exact
// doubles: inside those bounds the double converts without loss.
template <class I>
bool WholeAs(double d, I* out) {
  if (!std::isfinite(d) || std::trunc(d) != d) return false;
  if constexpr (std::is_signed_v<I>) {
    if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return false;
  } else {
    if (d < 0 || d >= 18446744073709551616.0) return false;
  }
  *out = static_cast<I>(d);
  return true;
}

// Whether an integer and a double are the same number, without rounding either.
template <class I>
bool SameNumber(I i, double d) {
  I whole;
  return WholeAs(d, &whole) && whole == i;
}

bool NumbersEqual(const json& a, const json& b) {
  const bool af = a.is_number_float(), bf = b.is_number_float();
  if (af && bf) return a.get<double>() == b.get<double>();
  if (af || bf) {
    const json& i = af ? b : a;
    double d = (af ? a : b).get<double>();
    return i.is_number_unsigned() ? SameNumber(i.get<uint64_t>(), d) : SameNumber(i.get<int64_t>(), d);
  }
  if (a.is_number_unsigned() == b.is_number_unsigned()) return a == b;
  // One signed, one unsigned: equal only when the signed one is not negative.
  const json& s = a.is_number_unsigned() ? b : a;
  const json& u = a.is_number_unsigned() ? a : b;
  return s.get<int64_t>() >= 0 && static_cast<uint64_t>(s.get<int64_t>()) == u.get<uint64_t>();
}

}  // namespace

bool AppendJsonDouble(std::string& out, double v) {
  if (!std::isfinite(v)) return false;
  const double a = std::fabs(v);
  const bool exponent = a != 0 && (a < 1e-6 || a >= kExactIntegerLimit);
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, exponent ? std::chars_format::scientific : std::chars_format::fixed);
  std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
  if (!exponent) {
    out += s;
    return true;
  }
  // to_chars writes at least two exponent digits ("1e-07"); the JSON form has no leading zeros.
  const size_t e = s.find('e');
  out += s.substr(0, e + 2);
  std::string_view digits = s.substr(e + 2);
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  out += digits;
  return true;
}

std::string JsonNumberText(const json& v) {
  if (v.is_number_unsigned()) return std::to_string(v.get<uint64_t>());
  if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
  const double d = v.get<double>();
  if (int64_t i; WholeAs(d, &i)) return std::to_string(i);
  if (uint64_t u; WholeAs(d, &u)) return std::to_string(u);
  std::string out;
  AppendJsonDouble(out, d);
  return out;
}

bool JsonDeepEqual(const json& a, const json& b) {
  if (a.is_number() && b.is_number()) return NumbersEqual(a, b);
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case json::value_t::null:
      return true;
    case json::value_t::boolean:
      return a.get<bool>() == b.get<bool>();
    case json::value_t::string:
      return a.get_ref<const std::string&>() == b.get_ref<const std::string&>();
    case json::value_t::array: {
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); i++) {
        if (!JsonDeepEqual(a[i], b[i])) return false;
      }
      return true;
    }
    case json::value_t::object: {
      if (a.size() != b.size()) return false;
      for (auto it = a.begin(); it != a.end(); ++it) {
        auto other = b.find(it.key());
        if (other == b.end() || !JsonDeepEqual(it.value(), *other)) return false;
      }
      return true;
    }
    default:
      return a == b;
  }
}

}  // namespace common
