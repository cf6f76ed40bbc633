/*
 * Formats debug messages printf-style and hands them to one process-wide logger, which can be
 * swapped or cleared at run time. DebugLogf reads the current logger from an atomic slot and does
 * nothing when it is null. A separate helper renders durations as short text such as "1h1m1.5s".
 */
#include "libs/quenmar-transport/logger.h"

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <vector>

namespace quenmartransport {
namespace {

std::string VFormat(const char* format, va_list ap) {
  va_list copy;
  // The measuring pass uses up its argument list, so it works on a copy and leaves `ap` for the
  // real one.
  va_copy(copy, ap);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return "";
  // vsnprintf also writes a terminating zero; the extra byte makes room for it and the last resize
  // removes it.
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, ap);
  out.resize(static_cast<size_t>(n));
  return out;
}

// Never destroyed: timer threads may still log while the process exits.
std::atomic<std::shared_ptr<DebuggingLogger>>& Slot() {
  static auto* slot = new std::atomic<std::shared_ptr<DebuggingLogger>>();
  return *slot;
}

}  // namespace

common::Status DebuggingLogger::Logf(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string text = VFormat(format, ap);
  va_end(ap);
  return Log(text);
}

common::Status StreamDebuggingLogger::Log(std::string_view text) {
  if (!Output) return common::Error("no output");
  if (std::fwrite(text.data(), 1, text.size(), Output) != text.size()) {
    return common::Error("write error");
  }
  std::fflush(Output);
  return common::Status::Ok();
}

std::shared_ptr<DebuggingLogger> GetDebugLogger() { return Slot().load(); }
void SetDebugLogger(std::shared_ptr<DebuggingLogger> logger) { Slot().store(std::move(logger)); }

void DebugLogf(const char* format, ...) {
  // The local reference keeps the logger alive through the call even if SetDebugLogger replaces it
  // meanwhile. Checking first also spares the formatting when logging is off.
  auto logger = GetDebugLogger();
  if (!logger) return;
  va_list ap;
  va_start(ap, format);
  std::string text = VFormat(format, ap);
  va_end(ap);
  (void)logger->Log(text);
}

std::string FormatDuration(std::chrono::nanoseconds d) {
  int64_t ns = d.count();
  if (ns == 0) return "0s";
  bool neg = ns < 0;
  // Negating the smallest int64 directly would overflow; adding 1 before the negation and again
  // after, in unsigned, gives the exact magnitude.
  uint64_t u = neg ? static_cast<uint64_t>(-(ns + 1)) + 1 : static_cast<uint64_t>(ns);
  auto frac = [](uint64_t v, int prec, std::string& digits) {
    // Writes v / 10^prec with the fraction's trailing zeros dropped; returns the integer part.
    std::string f;
    bool print = false;
    for (int i = 0; i < prec; ++i) {
      int digit = static_cast<int>(v % 10);
      print = print || digit != 0;
      // Digits come lowest first, and zeros are skipped until a nonzero one appears. For 1500 with
      // prec 3, "00" is dropped, "5" is kept and 1 is returned, giving "1.5".
      if (print) f.insert(f.begin(), static_cast<char>('0' + digit));
      v /= 10;
    }
    if (print) digits = "." + f;
    return v;
  };
  std::string out;
  if (u < 1000000000ULL) {
    std::string digits;
    uint64_t whole;
    const char* unit;
    if (u < 1000) {
      whole = u;
      unit = "ns";
    } else if (u < 1000000) {
      whole = frac(u, 3, digits);
      unit = "\xC2\xB5s";
    } else {
      whole = frac(u, 6, digits);
      unit = "ms";
    }
    out = std::to_string(whole) + digits + unit;
  } else {
    std::string digits;
    uint64_t secs = frac(u, 9, digits);
    // Built from right to left: 3661.5 seconds gives "1.5s", then "1m1.5s", then "1h1m1.5s". Hours
    // are not broken down into days.
    out = std::to_string(secs % 60) + digits + "s";
    uint64_t mins = secs / 60;
    if (mins > 0) {
      out = std::to_string(mins % 60) + "m" + out;
      uint64_t hours = mins / 60;
      if (hours > 0) out = std::to_string(hours) + "h" + out;
    }
  }
  return neg ? "-" + out : out;
}

}  // namespace quenmartransport
