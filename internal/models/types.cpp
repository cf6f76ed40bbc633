/*
 * Reads and writes the member types whose JSON form needs more than the plain rules: dates, lists
 * given as CSV, number literals and raw JSON. The Codec functions work on parsed JSON and signal
 * failure by throwing JsonError, while the UnmarshalJSON methods take raw bytes and return a
 * status. For dates and lists both entries share one reader: the date codec turns its value back
 * into text for UnmarshalJSON, and the list's UnmarshalJSON parses and then calls ReadCsv. Results
 * are stored only once the whole input has been accepted, so a failed read leaves the target as it
 * was.
 */
#include "internal/models/types.h"

#include <cstdio>

#include "libs/common/strings.h"

namespace models {
namespace {

using nlohmann::json;
using namespace std::chrono;

// The length check comes first, so the loop cannot index past the end. *out is set only when all n
// characters are ASCII digits.
bool Digits(std::string_view s, size_t pos, size_t n, int* out) {
  if (pos + n > s.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + n; i++) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  *out = v;
  return true;
}

// The range tests run before the casts to unsigned; ok() then applies month lengths and leap
// years, so 2024-02-30 is refused.
bool ValidDate(int y, int m, int d) {
  if (m < 1 || m > 12 || d < 1) return false;
  return year_month_day(year(y), month(static_cast<unsigned>(m)), day(static_cast<unsigned>(d))).ok();
}

// 2024-01-11 is day 19733, so midnight is 19733 * 86400 = 1704931200, and 10:05:27 adds 36327.
int64_t UnixSeconds(int y, int m, int d, int hh, int mm, int ss) {
  sys_days days(year(y) / month(static_cast<unsigned>(m)) / day(static_cast<unsigned>(d)));
  return static_cast<int64_t>(days.time_since_epoch().count()) * 86400 + hh * 3600 + mm * 60 + ss;
}

// yyyy-mm-ddThh:mm:ss[.fraction](Z|+hh:mm|-hh:mm)
bool ParseRfc3339(std::string_view s, BuildDate* out) {
  int y, mo, d, h, mi, se;
  if (s.size() < 19 || !Digits(s, 0, 4, &y) || !Digits(s, 5, 2, &mo) || !Digits(s, 8, 2, &d) || !Digits(s, 11, 2, &h) ||
      !Digits(s, 14, 2, &mi) || !Digits(s, 17, 2, &se)) {
    return false;
  }
  if (s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':') return false;
  if (!ValidDate(y, mo, d) || h > 23 || mi > 59 || se > 59) return false;
  std::string_view rest = s.substr(19);
  int32_t nanos = 0;
  if (rest.size() >= 2 && rest[0] == '.' && rest[1] >= '0' && rest[1] <= '9') {
    size_t n = 1;
    int digits = 0;
    while (n < rest.size() && rest[n] >= '0' && rest[n] <= '9') {
      // Digits past the ninth are dropped without rounding, which also keeps nanos within int32_t.
      // The loop below pads short fractions: .5 gives 5, then 500000000.
      if (digits < 9) {
        nanos = nanos * 10 + (rest[n] - '0');
        digits++;
      }
      n++;
    }
    for (; digits < 9; digits++) nanos *= 10;
    rest = rest.substr(n);
  }
  int offset = 0;
  if (rest != "Z") {
    int oh, om;
    if (rest.size() != 6 || (rest[0] != '+' && rest[0] != '-') || rest[3] != ':' || !Digits(rest, 1, 2, &oh) ||
        !Digits(rest, 4, 2, &om) || oh > 23 || om > 59) {
      return false;
    }
    offset = (oh * 60 + om) * 60 * (rest[0] == '-' ? -1 : 1);
  }
  // Local time minus offset is UTC: 12:05:27+02:00 loses 7200 seconds and becomes 10:05:27.
  out->unix_seconds = UnixSeconds(y, mo, d, h, mi, se) - offset;
  out->nanos = nanos;
  out->offset_seconds = offset;
  return true;
}

bool ParseDateOnly(std::string_view s, BuildDate* out) {
  int y, mo, d;
  if (s.size() != 10 || !Digits(s, 0, 4, &y) || s[4] != '-' || !Digits(s, 5, 2, &mo) || s[7] != '-' ||
      !Digits(s, 8, 2, &d) || !ValidDate(y, mo, d)) {
    return false;
  }
  out->unix_seconds = UnixSeconds(y, mo, d, 0, 0, 0);
  out->nanos = 0;
  out->offset_seconds = 0;
  return true;
}

// The raw JSON text of an already parsed member.
std::string RawText(const json& j) {
  if (j.is_string()) return "\"" + j.get<std::string>() + "\"";
  return j.dump();
}

// Items are not trimmed and empty ones are kept, so n commas give n + 1 items: "a,,b" gives a, an
// empty text and b.
void SplitCsv(const std::string& s, std::vector<std::string>& out) {
  out.clear();
  size_t start = 0;
  while (true) {
    size_t comma = s.find(',', start);
    out.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

const char kCsvError[] = "expected array of strings, or a csv string";

void ReadCsv(const json& j, StringSliceOrCSV& v) {
  if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) return;
  if (j.is_array()) {
    // Collected apart so that a bad element leaves v unchanged. An array refused here reaches the
    // throw below, as it is not a string either.
    std::vector<std::string> items;
    bool ok = true;
    for (const auto& e : j) {
      if (e.is_string()) {
        items.push_back(e.get<std::string>());
      } else if (e.is_null()) {
        items.emplace_back();
      } else {
        ok = false;
        break;
      }
    }
    if (ok) {
      v.assign(items.begin(), items.end());
      return;
    }
  }
  if (!j.is_string()) throw JsonError(kCsvError);
  SplitCsv(j.get<std::string>(), v);
}

}  // namespace

common::Result<std::string> BuildDate::Format() const {
  int64_t local = unix_seconds + offset_seconds;
  // Rounds toward minus infinity, as plain division would give a negative time of day before 1970:
  // local -1 gives day -1 and second 86399.
  int64_t days = local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
  int64_t secs = local - days * 86400;
  year_month_day ymd{sys_days(std::chrono::days(days))};
  int y = static_cast<int>(ymd.year());
  if (y < 0 || y > 9999) return common::Error("BuildDate.MarshalJSON: year outside of range [0,9999]");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", y, static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                static_cast<int>(secs % 60));
  std::string out = buf;
  if (nanos != 0) {
    // Padding to nine digits keeps leading zeros: 5000000 becomes .005000000 and is then cut to
    // .005.
    std::snprintf(buf, sizeof buf, ".%09d", nanos);
    std::string frac = buf;
    while (frac.back() == '0') frac.pop_back();
    out += frac;
  }
  if (offset_seconds == 0) {
    out += "Z";
  } else {
    int off = offset_seconds < 0 ? -offset_seconds : offset_seconds;
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", offset_seconds < 0 ? '-' : '+', off / 3600, off / 60 % 60);
    out += buf;
  }
  return out;
}

common::Status BuildDate::UnmarshalJSON(std::string_view raw) {
  std::string_view s = raw;
  while (!s.empty() && s.front() == '"') s.remove_prefix(1);
  while (!s.empty() && s.back() == '"') s.remove_suffix(1);
  if (s == "null") {
    *this = BuildDate{};
    return {};
  }
  BuildDate parsed;
  // The two forms cannot both match: a plain date has exactly 10 characters, a date-time at least
  // 20.
  if (ParseRfc3339(s, &parsed) || ParseDateOnly(s, &parsed)) {
    *this = parsed;
    return {};
  }
  return common::Error("cannot parse build date \"" + std::string(s) + "\" as an RFC 3339 time or a yyyy-mm-dd date");
}

void Codec<BuildDate>::Write(const BuildDate& v, std::string& out, unsigned) {
  auto text = v.Format();
  if (!text.ok()) throw JsonError(text.error().message());
  utils::AppendJsonString(out, *text);
}

void Codec<BuildDate>::Read(const json& j, BuildDate& v, const std::string&, unsigned) {
  if (auto st = v.UnmarshalJSON(RawText(j)); !st) throw JsonError(st.error().message());
}

common::Status StringSliceOrCSV::UnmarshalJSON(std::string_view raw) {
  if (raw == "null" || raw == "\"\"") return {};
  auto parsed = ParseJson(raw);
  if (!parsed.ok()) return common::Error(kCsvError);
  try {
    ReadCsv(*parsed, *this);
  } catch (const JsonError& e) {
    return common::Error(e.what());
  }
  return {};
}

void Codec<StringSliceOrCSV>::Read(const json& j, StringSliceOrCSV& v, const std::string&, unsigned) { ReadCsv(j, v); }

bool IsValidNumberLiteral(std::string_view s) {
  size_t i = 0;
  auto digit = [&](size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
  if (i < s.size() && s[i] == '-') i++;
  if (!digit(i)) return false;
  // A leading 0 ends the integer part, so in 01 the 1 is left over and the final length test
  // fails.
  if (s[i] == '0') {
    i++;
  } else {
    while (digit(i)) i++;
  }
  if (i < s.size() && s[i] == '.') {
    i++;
    if (!digit(i)) return false;
    while (digit(i)) i++;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    i++;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) i++;
    if (!digit(i)) return false;
    while (digit(i)) i++;
  }
  return i == s.size();
}

void Codec<JsonNumber>::Write(const JsonNumber& v, std::string& out, unsigned) {
  // An unset number writes 0; other text is checked because it goes out unquoted.
  if (v.text.empty()) {
    out += "0";
    return;
  }
  if (!IsValidNumberLiteral(v.text)) throw JsonError("json: invalid number literal " + common::Quote(v.text));
  out += v.text;
}

void Codec<JsonNumber>::Read(const json& j, JsonNumber& v, const std::string& where, unsigned) {
  if (j.is_null()) return;
  if (j.is_number()) {
    v.text = j.dump();
    return;
  }
  // A quoted number keeps its exact text, whereas the branch above stores what dump() makes of the
  // parsed number.
  if (j.is_string() && IsValidNumberLiteral(j.get_ref<const std::string&>())) {
    v.text = j.get<std::string>();
    return;
  }
  ThrowWrongKind(j, where, "number");
}

void Codec<RawJson>::Write(const RawJson& v, std::string& out, unsigned) {
  auto compact = utils::CompactJson(v.text);
  if (!compact.ok()) throw JsonError(compact.error().message());
  out += *compact;
}

void Codec<RawJson>::Read(const json& j, RawJson& v, const std::string&, unsigned) {
  // No indent gives compact text, non-ASCII characters stay unescaped, and invalid UTF-8 is
  // replaced where dump() would otherwise throw.
  v.text = j.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace models
