#pragma once
// The JSON text writer of the generated clients and the RFC 3339 timestamp they carry.
//
// The writer produces the exact bytes the Pravine APIs are sent: no white space, "<", ">" and "&"
// as \u003c, \u003e and \u0026, U+2028 and U+2029 escaped, each byte that is not valid UTF-8 as
// \ufffd, 32-bit floats in the shortest form that reads back as the same 32-bit value, 64-bit floats
// likewise in the form of common::AppendJsonDouble (exponent form from 2^53, so that a reader that
// keeps integers reads them back as doubles), and free-form objects with their keys in ascending
// byte order.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "libs/common/result.h"

namespace openapi {

class Writer {
 public:
  void Null() { out_ += "null"; }
  void Bool(bool v) { out_ += v ? "true" : "false"; }
  void Int(int64_t v) { out_ += std::to_string(v); }
  void Uint(uint64_t v) { out_ += std::to_string(v); }
  void Float32(float v);
  void Float64(double v);
  void String(std::string_view s);
  // Any JSON value as held: objects with sorted keys, numbers read from JSON as they were read.
  void Json(const nlohmann::json& v) { JsonT(v); }
  // The same for a value that keeps its keys in the order read.
  void Json(const nlohmann::ordered_json& v) { JsonT(v); }
  // Text that is already JSON; it is re-read and written through this writer, so escapes and the
  // absence of white space hold for it too, with its keys in their order. Text that is not JSON
  // fails the writer.
  void RawJSON(std::string_view text);
  void Raw(std::string_view text) { out_ += text; }

  // The first failure (a non-finite number, raw text that is not JSON, a value with no JSON form).
  void Fail(common::Error e) {
    if (err_.ok()) err_ = std::move(e);
  }
  // Replaces the failure with one that wraps it (the holder's key in front, for example).
  void WrapFailure(const std::string& prefix) {
    if (!err_.ok()) err_ = common::Wrap(prefix, err_.error());
  }
  const common::Status& status() const { return err_; }
  std::string& out() { return out_; }
  std::string Take() { return std::move(out_); }

 private:
  template <class J>
  void JsonT(const J& v);
  std::string out_;
  common::Status err_;
};

// Shortest decimal forms, as the writer puts them.
std::string FormatFloat32(float v);
std::string FormatFloat64(double v);
// The shortest text that reads back as the same 32-bit float, never with an exponent (query values).
std::string FormatFloat32Plain(float v);

// A timestamp: a UTC instant with nanoseconds and the offset it was written with. The zero value
// is midnight UTC on 1 January of year 1.
struct Time {
  static constexpr int64_t kZeroSeconds = -62135596800;  // 0001-01-01T00:00:00Z
  int64_t Seconds = kZeroSeconds;                        // since 1970-01-01T00:00:00Z
  int32_t Nanos = 0;
  int32_t OffsetMinutes = 0;  // east of UTC
  // Written with "Z" rather than as an offset: a zero offset read as "+00:00" is a zone without a
  // name, not UTC. Both are written back with "Z".
  bool Utc = true;

  static common::Result<Time> Parse(std::string_view rfc3339);
  static Time FromUnix(int64_t seconds, int32_t nanos = 0, int32_t offset_minutes = 0) {
    return Time{seconds, nanos, offset_minutes, offset_minutes == 0};
  }
  // RFC 3339 with as many fraction digits as needed; fails for a year outside 0 to 9999.
  common::Result<std::string> Format() const;
  // RFC 3339 with whole seconds (the query-parameter form).
  std::string FormatSeconds() const;
  bool IsZero() const { return Seconds == kZeroSeconds && Nanos == 0; }
  bool operator==(const Time&) const = default;
};

// Parses a whole body; the error names the position as the JSON reader reports it.
common::Result<nlohmann::json> ParseJSON(std::string_view text);

// JSON kind of a value in the words of the error texts ("string", "number", "object", ...).
const char* KindName(const nlohmann::json& v);

}  // namespace openapi
