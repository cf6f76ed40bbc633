#pragma once
// Member types with reading rules of their own.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "internal/models/json.h"

namespace models {

// A point in time with the UTC offset it was given in. The zero value is January 1 of year 1,
// 00:00:00 UTC. Written in RFC 3339 form with as many fraction digits as needed.
struct BuildDate {
  static constexpr int64_t kZeroUnixSeconds = -62135596800;  // 0001-01-01T00:00:00Z

  int64_t unix_seconds = kZeroUnixSeconds;
  int32_t nanos = 0;           // 0 .. 999999999
  int32_t offset_seconds = 0;  // offset from UTC of the written form

  bool IsZero() const { return unix_seconds == kZeroUnixSeconds && nanos == 0; }
  // Same instant, whatever the offsets.
  bool Equal(const BuildDate& o) const { return unix_seconds == o.unix_seconds && nanos == o.nanos; }
  std::chrono::sys_seconds Seconds() const { return std::chrono::sys_seconds(std::chrono::seconds(unix_seconds)); }
  // RFC 3339 with the needed fraction digits; an error for years outside 0..9999.
  common::Result<std::string> Format() const;

  // Reads the raw JSON bytes of the member: quotes around it are removed, null (quoted or not) is
  // the zero time, then RFC 3339 date-time or a plain yyyy-mm-dd date (midnight UTC).
  common::Status UnmarshalJSON(std::string_view raw);
};

// A list of texts that reads from an array of strings or from one comma-separated string.
struct StringSliceOrCSV : std::vector<std::string> {
  using std::vector<std::string>::vector;
  // null and "" leave the list as it was.
  common::Status UnmarshalJSON(std::string_view raw);
};

// A JSON number kept as its literal text.
struct JsonNumber {
  std::string text;
  bool operator==(const JsonNumber&) const = default;
};

bool IsValidNumberLiteral(std::string_view s);

// JSON text that travels as it was given, only compacted (utils::CompactJson): keys keep their
// order and numbers their digits. Writing text that is not JSON (the empty text included) fails;
// reading keeps the compact text of the value read. Optional members of this type write null
// when absent.
struct RawJson {
  std::string text;
  bool operator==(const RawJson&) const = default;
};

template <>
struct Codec<BuildDate> {
  static void Write(const BuildDate& v, std::string& out, unsigned);
  static bool Empty(const BuildDate&, unsigned) { return false; }
  static void Read(const nlohmann::json& j, BuildDate& v, const std::string& where, unsigned);
};

template <>
struct Codec<StringSliceOrCSV> {
  static void Write(const StringSliceOrCSV& v, std::string& out, unsigned flags) {
    Codec<std::vector<std::string>>::Write(v, out, flags);
  }
  static bool Empty(const StringSliceOrCSV& v, unsigned) { return v.empty(); }
  static void Read(const nlohmann::json& j, StringSliceOrCSV& v, const std::string& where, unsigned);
};

template <>
struct Codec<RawJson> {
  static void Write(const RawJson& v, std::string& out, unsigned);
  static bool Empty(const RawJson& v, unsigned) { return v.text.empty(); }
  static void Read(const nlohmann::json& j, RawJson& v, const std::string& where, unsigned);
};

template <>
struct Codec<JsonNumber> {
  static void Write(const JsonNumber& v, std::string& out, unsigned);
  static bool Empty(const JsonNumber& v, unsigned) { return v.text.empty(); }
  static void Read(const nlohmann::json& j, JsonNumber& v, const std::string& where, unsigned);
};

}  // namespace models
