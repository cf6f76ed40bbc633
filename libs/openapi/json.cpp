/*
 * Turns values into JSON text, parses JSON text into nlohmann values, and converts RFC 3339
 * timestamps to and from a count of seconds since 1970. The Writer methods append to one shared
 * buffer, out_; when a value cannot be represented they report through Fail and still write null,
 * so the surrounding text keeps its shape. Raw text passes a check before parsing, then is walked
 * recursively and written again through the same Writer methods. Time stores the UTC instant and
 * the offset separately: Parse subtracts the offset and formatting adds it back, with both
 * directions resting on a pair of inverse day-count functions.
 */
#include "libs/openapi/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "libs/common/jsonnumber.h"
#include "libs/common/jsonstring.h"

namespace openapi {
namespace {

// Scientific form with a negative exponent of one digit written without its leading zero
// ("1e-07" -> "1e-7"), as the JSON writers of the APIs' own clients do.
std::string CleanExponent(std::string s) {
  size_t n = s.size();
  // Only a zero in the tens place of the exponent is dropped, so "1e-10" stays as it is. The size
  // test keeps the indexing from the end in bounds.
  if (n >= 4 && s[n - 4] == 'e' && s[n - 3] == '-' && s[n - 2] == '0') s.erase(n - 2, 1);
  return s;
}

// Yields the shortest digits that read back as the same value, in fixed form when the magnitude is
// in [low, high) and in scientific form otherwise. Zero is below low but is kept fixed, giving "0"
// rather than "0e+00".
template <class F>
std::string FormatShortest(F v, F low, F high) {
  char buf[64];
  F a = std::fabs(v);
  std::chars_format fmt = (a != 0 && (a < low || a >= high)) ? std::chars_format::scientific : std::chars_format::fixed;
  auto r = std::to_chars(buf, buf + sizeof buf, v, fmt);
  return CleanExponent(std::string(buf, r.ptr));
}

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day comes last. For 1970-01-01 this gives y = 1969, era 4, yoe 369, doy 306 and doe 135080; 4
  // * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted by 399 first to round down; yoe
  // then stays within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil, using the same March-based 400-year eras of 146097 days; a change to
// one must be matched in the other. Day 0 gives doe 135080, yoe 369, doy 306 and mp 10, which is
// January 1, and the last step moves the year from 1969 to 1970.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

// Rounds toward negative infinity, so times before 1970 fall on the right day: FloorDiv(-1, 86400)
// is -1, where plain division gives 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

std::string FormatFloat32(float v) { return FormatShortest<float>(v, 1e-6f, 1e21f); }
std::string FormatFloat64(double v) {
  std::string out;
  if (!common::AppendJsonDouble(out, v)) return std::to_string(v);
  return out;
}
std::string FormatFloat32Plain(float v) {
  // Fixed form is used for every magnitude, so the buffer must hold the longest cases: 39 integer
  // digits near the float maximum, or dozens of leading zeros for the smallest values.
  char buf[128];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

void Writer::Float32(float v) {
  // JSON has no spelling for NaN or infinity, so these are rejected before formatting.
  if (!std::isfinite(v)) {
    Fail(common::Error("json: unsupported value: " + std::to_string(v)));
    out_ += "null";
    return;
  }
  out_ += FormatFloat32(v);
}

void Writer::Float64(double v) {
  if (!std::isfinite(v)) {
    Fail(common::Error("json: unsupported value: " + std::to_string(v)));
    out_ += "null";
    return;
  }
  out_ += FormatFloat64(v);
}

void Writer::String(std::string_view s) { common::AppendJsonString(out_, s, common::kGoJsonStyle); }

// Writes a parsed value depth first, calling itself for array elements and object members. The
// depth of the value is the depth of the recursion, so callers should bound nesting beforehand, as
// RawJSON does.
template <class J>
void Writer::JsonT(const J& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
      Null();
      break;
    case nlohmann::json::value_t::boolean:
      Bool(v.template get<bool>());
      break;
    case nlohmann::json::value_t::number_integer:
      Int(v.template get<int64_t>());
      break;
    case nlohmann::json::value_t::number_unsigned:
      Uint(v.template get<uint64_t>());
      break;
    case nlohmann::json::value_t::number_float:
      Float64(v.template get<double>());
      break;
    case nlohmann::json::value_t::string:
      String(v.template get_ref<const std::string&>());
      break;
    case nlohmann::json::value_t::array: {
      out_ += '[';
      bool first = true;
      for (const auto& e : v) {
        if (!first) out_ += ',';
        first = false;
        JsonT(e);
      }
      out_ += ']';
      break;
    }
    case nlohmann::json::value_t::object: {
      // nlohmann::json keeps the keys in ascending byte order, ordered_json in their order.
      out_ += '{';
      bool first = true;
      for (const auto& [k, e] : v.items()) {
        if (!first) out_ += ',';
        first = false;
        // Keys go through the same escaping as string values.
        String(k);
        out_ += ':';
        JsonT(e);
      }
      out_ += '}';
      break;
    }
    case nlohmann::json::value_t::binary:
      Fail(common::Error("json: unsupported type: binary"));
      Null();
      break;
  }
}

// The template body lives in this source file, so both value types used by callers elsewhere must
// be instantiated explicitly here.
template void Writer::JsonT(const nlohmann::json&);
template void Writer::JsonT(const nlohmann::ordered_json&);

void Writer::RawJSON(std::string_view text) {
  // Must come before the parse, since JsonT would otherwise recurse as deep as the input nests.
  if (auto deep = common::CheckJsonText(text); !deep.ok()) {
    Fail(deep.error());
    Null();
    return;
  }
  try {
    // Parsing and rewriting drops the input's whitespace and applies this writer's number and
    // string forms; ordered_json keeps the members in their input order.
    JsonT(nlohmann::ordered_json::parse(text.begin(), text.end()));
  } catch (const nlohmann::json::exception& e) {
    Fail(common::Error(common::Excerpt(e.what())));
    Null();
  }
}

common::Result<nlohmann::json> ParseJSON(std::string_view text) {
  // Nesting is bounded before parsing: the readers and writers walk values recursively.
  if (auto deep = common::CheckJsonText(text); !deep.ok()) return deep.error();
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    return common::Error(common::Excerpt(e.what()));
  }
}

const char* KindName(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "bool";
    case nlohmann::json::value_t::string:
      return "string";
    case nlohmann::json::value_t::array:
      return "array";
    case nlohmann::json::value_t::object:
      return "object";
    // Signed, unsigned and floating values share one name.
    default:
      return "number";
  }
}

common::Result<Time> Time::Parse(std::string_view s) {
  auto fail = [&]() { return common::Error("parsing time \"" + std::string(s) + "\" as RFC 3339: invalid timestamp"); };
  // Reads exactly n decimal digits at pos, failing on a short input or any other character, signs
  // and spaces included.
  auto digits = [&](size_t pos, size_t n, int64_t& out) {
    if (pos + n > s.size()) return false;
    out = 0;
    for (size_t i = pos; i < pos + n; ++i) {
      if (s[i] < '0' || s[i] > '9') return false;
      out = out * 10 + (s[i] - '0');
    }
    return true;
  };
  int64_t y, mo, d, h, mi, se;
  // The length test must precede the direct indexing that follows it. Twenty characters is the
  // shortest valid form, as in "2024-01-02T03:04:05Z".
  if (!digits(0, 4, y) || s.size() < 20 || s[4] != '-' || !digits(5, 2, mo) || s[7] != '-' || !digits(8, 2, d) ||
      s[10] != 'T' || !digits(11, 2, h) || s[13] != ':' || !digits(14, 2, mi) || s[16] != ':' || !digits(17, 2, se))
    return fail();
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month range is tested first because it guards the kDays lookup. February gains a day in
  // leap years, and a seconds value of 60 is rejected.
  if (mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] + (mo == 2 && IsLeap(y)) || h > 23 || mi > 59 || se > 59)
    return fail();
  size_t pos = 19;
  int32_t nanos = 0;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    size_t start = pos;
    int64_t scale = 100000000;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      // Each digit is worth a tenth of the one before: ".25" adds 200000000 and 50000000. After
      // nine digits scale reaches 0, so further digits are accepted but cut off without rounding.
      if (scale > 0) nanos += static_cast<int32_t>((s[pos] - '0') * scale);
      scale /= 10;
      ++pos;
    }
    if (pos == start) return fail();
  }
  int32_t offset = 0;
  const bool utc = pos < s.size() && s[pos] == 'Z';
  if (utc) {
    ++pos;
  } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
    int64_t oh, om;
    if (!digits(pos + 1, 2, oh) || pos + 3 >= s.size() || s[pos + 3] != ':' || !digits(pos + 4, 2, om) || oh > 23 ||
        om > 59)
      return fail();
    // The sign covers hours and minutes together, so "-05:30" becomes -330.
    offset = static_cast<int32_t>(oh * 60 + om) * (s[pos] == '-' ? -1 : 1);
    pos += 6;
  } else {
    return fail();
  }
  if (pos != s.size()) return fail();
  // The fields are local time, so the offset is subtracted to reach UTC: 1970-01-01T01:00:00+01:00
  // gives 3600 - 3600 = 0.
  int64_t secs = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 + h * 3600 + mi * 60 +
                 se - static_cast<int64_t>(offset) * 60;
  return Time{secs, nanos, offset, utc};
}

namespace {
// Shifts the instant back to local time before splitting it into fields. An out-of-range year is
// reported through year_ok and the text is still built, leaving the decision to the caller.
std::string FormatTime(const Time& t, bool with_fraction, bool& year_ok) {
  int64_t local = t.Seconds + static_cast<int64_t>(t.OffsetMinutes) * 60;
  int64_t days = FloorDiv(local, 86400);
  int64_t rem = local - days * 86400;
  int64_t y;
  unsigned m, d;
  CivilFromDays(days, y, m, d);
  year_ok = y >= 0 && y <= 9999;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld", static_cast<long long>(y), m, d,
                static_cast<long long>(rem / 3600), static_cast<long long>(rem / 60 % 60),
                static_cast<long long>(rem % 60));
  std::string out = buf;
  // Trailing zeros are trimmed, so 500000000 becomes ".5". Nanos being nonzero ensures a digit
  // remains after the point.
  if (with_fraction && t.Nanos != 0) {
    std::snprintf(buf, sizeof buf, ".%09d", t.Nanos);
    std::string frac = buf;
    while (frac.back() == '0') frac.pop_back();
    out += frac;
  }
  // The choice rests on the offset alone, so a time parsed with "+00:00" is written back with "Z".
  if (t.OffsetMinutes == 0) {
    out += 'Z';
  } else {
    // The sign is split off first, so that division and remainder work on a positive count: -330
    // prints as "-05:30".
    int32_t o = t.OffsetMinutes < 0 ? -t.OffsetMinutes : t.OffsetMinutes;
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", t.OffsetMinutes < 0 ? '-' : '+', o / 60, o % 60);
    out += buf;
  }
  return out;
}
}  // namespace

common::Result<std::string> Time::Format() const {
  bool year_ok = true;
  std::string s = FormatTime(*this, true, year_ok);
  if (!year_ok) return common::Error("Time.MarshalJSON: year outside of range [0,9999]");
  return s;
}

// Drops the fraction without rounding and returns text even when the year is outside the range
// that Format accepts.
std::string Time::FormatSeconds() const {
  bool year_ok = true;
  return FormatTime(*this, false, year_ok);
}

}  // namespace openapi
