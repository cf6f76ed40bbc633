#pragma once
// Round-trip logging and the process-wide debugging logger.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "libs/common/result.h"
#include "libs/quenmar-transport/http.h"

namespace quenmartransport {

// Receives every round trip of a transport.
class Logger {
 public:
  virtual ~Logger() = default;
  // `resp` is always present: a copy of the answer, or an empty record when the exchange produced none.
  virtual common::Status LogRoundTrip(const Request& req, const Response& resp, const common::Error* err,
                                      std::chrono::system_clock::time_point start,
                                      std::chrono::nanoseconds duration) = 0;
  virtual bool RequestBodyEnabled() const = 0;
  virtual bool ResponseBodyEnabled() const = 0;
};

// Free-form debugging messages of pools and discovery.
class DebuggingLogger {
 public:
  virtual ~DebuggingLogger() = default;
  // Writes the text as it is (no prefix, no line end).
  virtual common::Status Log(std::string_view text) = 0;
  // printf-style; callers put the line end into the format.
  common::Status Logf(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

// Writes to a stdio stream (standard output for the process-wide logger).
class StreamDebuggingLogger : public DebuggingLogger {
 public:
  explicit StreamDebuggingLogger(FILE* output) : Output(output) {}
  common::Status Log(std::string_view text) override;
  FILE* Output;
};

// The process-wide debugging logger: empty until a transport built with its debugging logger switched on
// fills it; nothing clears it. Read and written atomically.
std::shared_ptr<DebuggingLogger> GetDebugLogger();
void SetDebugLogger(std::shared_ptr<DebuggingLogger> logger);

// Logs through the process-wide debugging logger when it is filled.
void DebugLogf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Duration text as "1h2m3s", "1m0s", "59s", "1.5s", "250ms", "0s".
std::string FormatDuration(std::chrono::nanoseconds d);

}  // namespace quenmartransport
