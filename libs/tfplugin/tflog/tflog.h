#pragma once
// Terraform's structured provider log: one go-hclog JSON object per line on stderr
// ("@level", "@message", "@module", "@timestamp", then the fields in the order given).
// The level comes from TF_LOG_PROVIDER, else TF_LOG, read once at first use. Thread-safe;
// a call below the level costs one atomic load.
//
// Callers must never pass secrets (passwords, tokens, API keys, request bodies with them) as
// messages or fields.
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "libs/common/context.h"

namespace tfplugin::tflog {

enum class Level { Trace = 0, Debug = 1, Info = 2, Warn = 3, Error = 4, Off = 5 };

// Ordered (key, JSON value) pairs.
using Fields = std::vector<std::pair<std::string, nlohmann::json>>;
// The empty list; a function so that this header needs only the JSON forward declarations.
const Fields& NoFields();

// The level Terraform means by a TF_LOG-style value: unset or empty is Off; TRACE, DEBUG, INFO,
// WARN, ERROR in any case give that level; JSON and anything else give Trace.
Level ParseLevel(const char* value);
// From TF_LOG_PROVIDER when it is set and non-empty, else from TF_LOG.
Level LevelFromEnv();

// The process-wide level (initially LevelFromEnv()); SetLevel overrides it.
Level CurrentLevel();
void SetLevel(Level level);
inline bool Enabled(Level level) { return level != Level::Off && level >= CurrentLevel(); }

// Module name of the root logger; "provider" unless set.
void SetModule(std::string module);

// Where lines go (each call gets one complete line with its newline). Default: stderr.
// Passing an empty function restores stderr. Meant for tests.
using Sink = std::function<void(std::string_view line)>;
void SetSink(Sink sink);

// Writes one entry when `level` is enabled. `module` empty means the root module.
void Write(Level level, std::string_view module, std::string_view msg, const Fields& fields);

// The package-level calls of the frameworks and resources. The context carries no log data today;
// it is taken so that call sites stay unchanged when it does.
inline void Trace(const common::Context&, std::string_view msg, const Fields& fields = NoFields()) {
  if (Enabled(Level::Trace)) tflog::Write(Level::Trace, {}, msg, fields);
}
inline void Debug(const common::Context&, std::string_view msg, const Fields& fields = NoFields()) {
  if (Enabled(Level::Debug)) tflog::Write(Level::Debug, {}, msg, fields);
}
inline void Info(const common::Context&, std::string_view msg, const Fields& fields = NoFields()) {
  if (Enabled(Level::Info)) tflog::Write(Level::Info, {}, msg, fields);
}
inline void Warn(const common::Context&, std::string_view msg, const Fields& fields = NoFields()) {
  if (Enabled(Level::Warn)) tflog::Write(Level::Warn, {}, msg, fields);
}
inline void Error(const common::Context&, std::string_view msg, const Fields& fields = NoFields()) {
  if (Enabled(Level::Error)) tflog::Write(Level::Error, {}, msg, fields);
}

// A sub-logger with its own module (for example "provider.sdk") and fields that precede the
// fields of every entry. Cheap to copy.
class Logger {
 public:
  Logger() = default;
  // Out of line: a defaulted Fields argument would need the complete JSON type here.
  explicit Logger(std::string module);
  Logger(std::string module, Fields fields);

  // A copy with more fixed fields (a later key with the same name wins in readers).
  Logger With(Fields more) const;
  // A copy whose module is this module, ".", and `name` (or just `name` for the root logger).
  Logger Named(std::string_view name) const;
  const std::string& module() const { return module_; }

  void Log(Level level, std::string_view msg, const Fields& fields = NoFields()) const;
  void Trace(std::string_view msg, const Fields& fields = NoFields()) const { Log(Level::Trace, msg, fields); }
  void Debug(std::string_view msg, const Fields& fields = NoFields()) const { Log(Level::Debug, msg, fields); }
  void Info(std::string_view msg, const Fields& fields = NoFields()) const { Log(Level::Info, msg, fields); }
  void Warn(std::string_view msg, const Fields& fields = NoFields()) const { Log(Level::Warn, msg, fields); }
  void Error(std::string_view msg, const Fields& fields = NoFields()) const { Log(Level::Error, msg, fields); }

 private:
  std::string module_;
  Fields fields_;
};

// Sends gRPC's own log lines (which carry no level Terraform understands) through this log,
// module "<root>.grpc". Idempotent.
void RouteGrpcLogs();

}  // namespace tfplugin::tflog
