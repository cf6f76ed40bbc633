/*
 * Implements arbitrary-precision decimal numbers as a sign, a string of significant digits and a
 * power of ten, with a flag for infinities. Parse brings finite input to one normal form, without
 * leading or trailing zeros, and the conversions from integers and doubles go through it as text.
 * Comparison, equality, hashing and the integer tests all rely on that form. A small big-integer
 * helper does the exact arithmetic between binary and decimal.
 */
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

#include "libs/tfplugin/tftypes/internal.h"
#include "libs/tfplugin/tftypes/tftypes.h"

namespace tfplugin::tftypes {

namespace {

// Exponents beyond this are refused on input, so text forms stay bounded by the input's size.
constexpr int64_t kMaxExponent = 1'000'000'000;
// Plain (exponent-free) text is used while it needs at most this many padding zeros.
constexpr int64_t kMaxPlainZeros = 1100;

// Minimal unsigned big integer, little-endian 32-bit limbs; only what the double-exactness test needs.
struct BigUint {
  // The top limb is never zero, and zero itself is the empty vector. BitLength depends on this,
  // because __builtin_clz is undefined for 0.
  std::vector<uint32_t> limbs;

  // Computes value * m + add in place. A limb product plus carry is at most (2^32 - 1) * 2^32, so
  // it fits in 64 bits. m must not be 0, or zero limbs would remain on top.
  void MulAdd(uint32_t m, uint32_t add) {
    uint64_t carry = add;
    for (auto& l : limbs) {
      uint64_t v = static_cast<uint64_t>(l) * m + carry;
      l = static_cast<uint32_t>(v);
      carry = v >> 32;
    }
    if (carry) limbs.push_back(static_cast<uint32_t>(carry));
  }
  // Long division from the top limb down, leaving the quotient in place and returning the
  // remainder. Since rem < d, each partial quotient fits in 32 bits.
  uint32_t DivSmall(uint32_t d) {
    uint64_t rem = 0;
    for (std::size_t i = limbs.size(); i-- > 0;) {
      uint64_t cur = (rem << 32) | limbs[i];
      limbs[i] = static_cast<uint32_t>(cur / d);
      rem = cur % d;
    }
    while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
    return static_cast<uint32_t>(rem);
  }
  bool IsZero() const { return limbs.empty(); }
  int64_t BitLength() const {
    if (limbs.empty()) return 0;
    return static_cast<int64_t>(limbs.size() - 1) * 32 + (32 - __builtin_clz(limbs.back()));
  }
  // Decimal digits, most significant first ("" for zero); consumes the value.
  std::string TakeDecimal() {
    std::string out;
    while (!IsZero()) {
      uint32_t chunk = DivSmall(1'000'000'000);
      // Each chunk must emit all nine digits, because zeros inside the number count. For
      // 1234567890123 the chunks are 567890123 and 1234; the second is padded to nine digits, and
      // the padding is stripped below before the text is reversed.
      for (int i = 0; i < 9; ++i) {
        out += static_cast<char>('0' + chunk % 10);
        chunk /= 10;
      }
    }
    while (!out.empty() && out.back() == '0') out.pop_back();
    return std::string(out.rbegin(), out.rend());
  }
  int64_t TrailingZeroBits() const {
    for (std::size_t i = 0; i < limbs.size(); ++i) {
      if (limbs[i]) return static_cast<int64_t>(i) * 32 + __builtin_ctz(limbs[i]);
    }
    return 0;
  }
};

}  // namespace

// Going through text lets Parse do the normalizing: 1500 becomes digits "15" with exponent 2. The
// text is a plain integer of at most 20 characters, so Parse cannot refuse it.
Number::Number(int64_t v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  *this = Parse(std::string_view(buf, res.ptr - buf)).value();
}

Number Number::FromUint64(uint64_t v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return Parse(std::string_view(buf, res.ptr - buf)).value();
}

// Takes the shortest decimal text that reads back as the same double, so 0.1 becomes exactly one
// tenth. FromDoubleExact keeps the full binary value instead, which for 0.1 has 55 significant
// digits.
common::Result<Number> Number::FromDouble(double v) {
  if (std::isnan(v)) return common::Error("NaN is not a number value");
  if (std::isinf(v)) return Infinity(v < 0);
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return Parse(std::string_view(buf, res.ptr - buf));
}

common::Result<Number> Number::FromDoubleExact(double v) {
  if (std::isnan(v)) return common::Error("NaN is not a number value");
  if (std::isinf(v)) return Infinity(v < 0);
  if (v == 0) return Number();
  // |v| = mant * 2^exp2 with a 53-bit integer mantissa.
  int exp2 = 0;
  // frexp yields a fraction in [0.5, 1), so scaling by 2^53 gives an integer without rounding. For
  // 0.75 the loop below reduces it to mant = 3, exp2 = -2, and the text becomes "75e-2". Zero has
  // to return earlier, or that loop would never end.
  const double frac = std::frexp(std::fabs(v), &exp2);
  uint64_t mant = static_cast<uint64_t>(std::ldexp(frac, 53));
  exp2 -= 53;
  while ((mant & 1) == 0) {
    mant >>= 1;
    ++exp2;
  }
  BigUint m;
  m.limbs = {static_cast<uint32_t>(mant), static_cast<uint32_t>(mant >> 32)};
  // A mantissa below 2^32 leaves the high limb zero, which the BigUint form does not allow.
  if (m.limbs.back() == 0) m.limbs.pop_back();
  int64_t exp10 = 0;
  if (exp2 >= 0) {
    for (int i = 0; i < exp2; ++i) m.MulAdd(2, 0);
  } else {
    // mant / 2^k = mant * 5^k / 10^k
    for (int i = 0; i < -exp2; ++i) m.MulAdd(5, 0);
    exp10 = exp2;
  }
  std::string text = v < 0 ? "-" : "";
  text += m.TakeDecimal();
  text += 'e';
  text += std::to_string(exp10);
  return Parse(text);
}

// The digits stay empty, just as for zero, so code that looks at digits_ has to test inf_ first.
Number Number::Infinity(bool negative) {
  Number n;
  n.inf_ = true;
  n.neg_ = negative;
  return n;
}

// Accepts an optional sign, digits with an optional point and an optional exponent; ".5" and "5."
// are valid, a lone "." is not. "-0012.3400e1" collects "123400" with frac = 4, then drops two
// zeros, giving -1234 * 10^-1.
common::Result<Number> Number::Parse(std::string_view text) {
  auto bad = [&]() { return common::Error("invalid number \"" + std::string(text.substr(0, 64)) + "\""); };
  std::size_t i = 0;
  bool neg = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    neg = text[i] == '-';
    ++i;
  }
  std::string_view rest = text.substr(i);
  if (rest == "Inf" || rest == "inf" || rest == "Infinity" || rest == "infinity") return Infinity(neg);
  std::string digits;
  int64_t frac = 0;
  bool any = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    if (!digits.empty() || text[i] != '0') digits += text[i];
    any = true;
    ++i;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      if (!digits.empty() || text[i] != '0') digits += text[i];
      ++frac;
      any = true;
      ++i;
    }
  }
  if (!any) return bad();
  int64_t exp = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool eneg = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      eneg = text[i] == '-';
      ++i;
    }
    bool edigits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      exp = exp * 10 + (text[i] - '0');
      // Testing after each digit keeps exp far below the int64 limit, however many digits follow.
      if (exp > kMaxExponent)
        return common::Error("number exponent out of range in \"" + std::string(text.substr(0, 64)) + "\"");
      edigits = true;
      ++i;
    }
    if (!edigits) return bad();
    if (eneg) exp = -exp;
  }
  if (i != text.size()) return bad();
  Number n;
  // Sign and exponent are dropped here, so "-0", "0.00" and "0e5" all yield the same number.
  if (digits.empty()) return n;  // zero, also "-0"
  // digits so far hold the leading-zero-free significand; fractional digits that were leading zeros
  // still count in `frac`.
  exp -= frac;
  // Always finds a digit, since the first one stored is non-zero. For "1500", end is 1 and the
  // exponent rises by 4 - 1 - 1 = 2.
  std::size_t end = digits.find_last_not_of('0');
  exp += static_cast<int64_t>(digits.size() - end - 1);
  digits.resize(end + 1);
  // The exponent ToString would print (d.ddd e±X) must be one this accepts again.
  const int64_t printed = exp + static_cast<int64_t>(digits.size()) - 1;
  if (printed > kMaxExponent || printed < -kMaxExponent) {
    return common::Error("number exponent out of range in \"" + std::string(text.substr(0, 64)) + "\"");
  }
  n.neg_ = neg;
  n.digits_ = std::move(digits);
  n.exp_ = exp;
  return n;
}

// Chooses among four layouts by where the decimal point falls: 15 * 10^2 gives "1500", 1234 *
// 10^-1 gives "123.4", 5 * 10^-3 gives "0.005", and 15 * 10^2000 gives "1.5e+2001".
std::string Number::ToString() const {
  if (inf_) return neg_ ? "-Inf" : "+Inf";
  if (digits_.empty()) return "0";
  std::string out;
  if (neg_) out += '-';
  const int64_t nd = static_cast<int64_t>(digits_.size());
  if (exp_ >= 0 && exp_ <= kMaxPlainZeros) {
    out += digits_;
    out.append(static_cast<std::size_t>(exp_), '0');
  } else if (exp_ < 0 && -exp_ < nd) {
    out.append(digits_, 0, static_cast<std::size_t>(nd + exp_));
    out += '.';
    out.append(digits_, static_cast<std::size_t>(nd + exp_), std::string::npos);
  } else if (exp_ < 0 && -exp_ - nd <= kMaxPlainZeros) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exp_ - nd), '0');
    out += digits_;
  } else {
    // d.ddd e±X
    out += digits_[0];
    if (nd > 1) {
      out += '.';
      out.append(digits_, 1, std::string::npos);
    }
    int64_t e = exp_ + nd - 1;
    out += e < 0 ? "e-" : "e+";
    out += std::to_string(e < 0 ? -e : e);
  }
  return out;
}

// Enough because trailing zeros are stripped: a negative exponent then means a real fraction, as
// 15.0 is stored with exponent 0.
bool Number::IsInteger() const { return !inf_ && exp_ >= 0; }

bool Number::IsUint64() const {
  if (!IsInteger() || (neg_ && !IsZero())) return false;
  // 2^64 - 1 has 20 digits, so longer numbers are out. This also bounds the loops below, while the
  // overflow checks settle the 20-digit cases.
  if (static_cast<int64_t>(digits_.size()) + exp_ > 20) return false;
  uint64_t v = 0;
  for (char c : digits_) {
    if (__builtin_mul_overflow(v, 10u, &v) || __builtin_add_overflow(v, static_cast<uint64_t>(c - '0'), &v))
      return false;
  }
  for (int64_t i = 0; i < exp_; ++i) {
    if (__builtin_mul_overflow(v, 10u, &v)) return false;
  }
  return true;
}

// Returns 0 for values that do not fit, so callers must ask IsUint64 to tell that from a real
// zero.
uint64_t Number::ToUint64() const {
  if (!IsUint64()) return 0;
  uint64_t v = 0;
  for (char c : digits_) v = v * 10 + static_cast<uint64_t>(c - '0');
  for (int64_t i = 0; i < exp_; ++i) v *= 10;
  return v;
}

bool Number::IsInt64() const {
  if (!IsInteger()) return false;
  // Nineteen digits stay below 10^19, which fits in uint64, so the accumulation needs no overflow
  // checks. The last line then allows one more in magnitude for negatives, 2^63.
  if (static_cast<int64_t>(digits_.size()) + exp_ > 19) return false;
  uint64_t v = 0;
  for (char c : digits_) v = v * 10 + static_cast<uint64_t>(c - '0');
  for (int64_t i = 0; i < exp_; ++i) v *= 10;
  return neg_ ? v <= (1ULL << 63) : v <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
}

int64_t Number::ToInt64() const {
  if (!IsInt64()) return 0;
  uint64_t v = 0;
  for (char c : digits_) v = v * 10 + static_cast<uint64_t>(c - '0');
  for (int64_t i = 0; i < exp_; ++i) v *= 10;
  // Negating in unsigned arithmetic also covers the smallest int64, whose magnitude 2^63 has no
  // positive signed counterpart.
  return neg_ ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
}

double Number::ToDouble() const {
  if (inf_) return neg_ ? -HUGE_VAL : HUGE_VAL;
  if (digits_.empty()) return 0.0;
  // The magnitude lies in [10^(adjusted-1), 10^adjusted), so beyond 400 either way the result is
  // certain to be infinity or zero, without calling strtod.
  const int64_t adjusted = static_cast<int64_t>(digits_.size()) + exp_;
  if (adjusted > 400) return neg_ ? -HUGE_VAL : HUGE_VAL;
  if (adjusted < -400) return neg_ ? -0.0 : 0.0;
  std::string text = neg_ ? "-" : "";
  text += digits_;
  text += 'e';
  text += std::to_string(exp_);
  return std::strtod(text.c_str(), nullptr);
}

bool Number::IsExactDouble() const {
  if (inf_ || digits_.empty()) return true;
  // An exact double has at most 767 significant decimal digits and lies within 2^-1074 .. 2^1024.
  if (digits_.size() > 800 || exp_ > 309 || exp_ < -1100) return false;
  // Together with the digit limit this keeps the big integer below small, even for numbers with
  // huge exponents.
  const int64_t adjusted = static_cast<int64_t>(digits_.size()) + exp_;
  if (adjusted > 309 || adjusted < -330) return false;
  BigUint m;
  for (char c : digits_) m.MulAdd(10, static_cast<uint32_t>(c - '0'));
  int64_t shift = 0;  // value = m * 2^shift
  if (exp_ >= 0) {
    for (int64_t i = 0; i < exp_; ++i) m.MulAdd(10, 0);
  } else {
    // value = m / (2^k * 5^k): exact in binary only when 5^k divides m.
    for (int64_t i = 0; i < -exp_; ++i) {
      // 0.75 is 75 * 10^-2: two divisions by 5 leave 3 with shift -2, which is exact. 0.1 leaves a
      // remainder at once and is rejected.
      if (m.DivSmall(5) != 0) return false;
    }
    shift = exp_;
  }
  const int64_t tz = m.TrailingZeroBits();
  // Bits between the highest and lowest set ones, which must fit the 53-bit mantissa. 2^53 + 1 is
  // odd and needs 54, so it fails.
  const int64_t bits = m.BitLength() - tz;
  shift += tz;
  return bits <= 53 && shift >= -1074 && bits + shift <= 1024;
}

int Compare(const Number& a, const Number& b) {
  auto sign = [](const Number& n) { return n.IsZero() ? 0 : (n.neg_ ? -1 : 1); };
  const int sa = sign(a), sb = sign(b);
  if (sa != sb) return sa < sb ? -1 : 1;
  if (sa == 0) return 0;
  int mag;  // magnitude comparison
  if (a.inf_ || b.inf_) {
    mag = a.inf_ == b.inf_ ? 0 : (a.inf_ ? 1 : -1);
  } else {
    // Position of the decimal point relative to the first digit; with no leading zeros, the larger
    // one is the larger magnitude: 1500 gives 4 and 999 gives 3.
    const int64_t ea = static_cast<int64_t>(a.digits_.size()) + a.exp_;
    const int64_t eb = static_cast<int64_t>(b.digits_.size()) + b.exp_;
    if (ea != eb) {
      mag = ea < eb ? -1 : 1;
    } else {
      // Both strings start at the same decimal place, so text order is numeric order: "15" sorts
      // before "2" as 1.5 is less than 2.
      int c = a.digits_.compare(b.digits_);
      mag = c == 0 ? 0 : (c < 0 ? -1 : 1);
    }
  }
  return sa < 0 ? -mag : mag;
}

// Comparing field by field is enough because Parse leaves one representation per value: "1.50" and
// "15e-1" both store "15" with exponent -1.
bool operator==(const Number& a, const Number& b) {
  return a.neg_ == b.neg_ && a.inf_ == b.inf_ && a.exp_ == b.exp_ && a.digits_ == b.digits_;
}

// Mixes the same four fields that operator== compares, so equal numbers hash alike; a change to
// one must be made in the other.
std::size_t Number::Hash() const {
  std::size_t h = std::hash<std::string>()(digits_);
  h = internal::HashCombine(h, std::hash<int64_t>()(exp_));
  return internal::HashCombine(h, (neg_ ? 1 : 0) + (inf_ ? 2 : 0));
}

std::ostream& operator<<(std::ostream& os, const Number& n) { return os << n.ToString(); }

}  // namespace tfplugin::tftypes
