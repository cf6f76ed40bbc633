/*
 * Turns log calls into single JSON lines and hands them to a sink or to stderr. An entry passes
 * the level check in Write, is built as text by FormatLine, and goes out through Emit. The level
 * lives in an atomic so that filtering takes no lock, while the root module and the sink share one
 * mutex. Logger puts its own module and fixed fields in front of this path, and gRPC's log
 * callback feeds into it too.
 */
#include "libs/tfplugin/tflog/tflog.h"

#include <grpc/support/log.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <nlohmann/json.hpp>

namespace tfplugin::tflog {

const Fields& NoFields() {
  static const Fields none;
  return none;
}
namespace {

// Lies outside Level's range 0 to 5, so it can mark "environment not read yet".
constexpr int kUnset = -1;
std::atomic<int> g_level{kUnset};

// `mu` guards both `module` and `sink`; take it for every read or write of them.
struct Output {
  std::mutex mu;
  std::string module = "provider";
  Sink sink;
};
Output& Out() {
  static Output* o = new Output();  // never destroyed: logging may happen during exit
  return *o;
}

const char* LevelName(Level l) {
  switch (l) {
    case Level::Trace:
      return "trace";
    case Level::Debug:
      return "debug";
    case Level::Info:
      return "info";
    case Level::Warn:
      return "warn";
    case Level::Error:
      return "error";
    case Level::Off:
      break;
  }
  return "off";
}

// Returns `s` quoted and escaped, so a newline in it cannot split the entry. The replace handler
// substitutes U+FFFD for invalid UTF-8, where the default handler would throw out of a log call.
std::string JsonString(std::string_view s) {
  return nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// RFC 3339 with microseconds and the local zone, as go-hclog writes it.
std::string Timestamp() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  struct tm tm;
  time_t secs = tv.tv_sec;
  localtime_r(&secs, &tm);
  char buf[64];
  size_t n = strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  n += snprintf(buf + n, sizeof buf - n, ".%06ld", static_cast<long>(tv.tv_usec));
  long off = tm.tm_gmtoff;
  if (off == 0) {
    snprintf(buf + n, sizeof buf - n, "Z");
  } else {
    // The sign is taken before `off` is made positive, so the divisions work on a magnitude. For
    // example -12600 seconds gives '-', 12600 / 3600 = 3 and 1800 / 60 = 30, written as "-03:30".
    char sign = off < 0 ? '-' : '+';
    if (off < 0) off = -off;
    snprintf(buf + n, sizeof buf - n, "%c%02ld:%02ld", sign, off / 3600, (off % 3600) / 60);
  }
  return buf;
}

// write may accept only part of the data, so the loop drops what was taken and goes on. An
// interrupted call is retried; any other error discards the rest silently, as there is nowhere
// left to report it.
void WriteAll(int fd, std::string_view s) {
  while (!s.empty()) {
    ssize_t w = ::write(fd, s.data(), s.size());
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    s.remove_prefix(static_cast<size_t>(w));
  }
}

// The lock is held for the whole output so that lines from different threads do not mix. The mutex
// is not recursive: a sink must not log an enabled entry or call SetSink or SetModule.
void Emit(const std::string& line) {
  Output& o = Out();
  std::lock_guard<std::mutex> l(o.mu);
  if (o.sink) {
    o.sink(line);
  } else {
    WriteAll(2, line);
  }
}

// Returns a copy, so the name stays valid after the lock is released. Must not be called with `mu`
// held.
std::string RootModule() {
  Output& o = Out();
  std::lock_guard<std::mutex> l(o.mu);
  return o.module;
}

}  // namespace

Level ParseLevel(const char* value) {
  if (value == nullptr || *value == '\0') return Level::Off;
  std::string up;
  // toupper is undefined for negative values, which a plain char above 0x7f may have, hence the
  // cast to unsigned char.
  for (const char* p = value; *p; ++p) up.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*p))));
  if (up == "TRACE") return Level::Trace;
  if (up == "DEBUG") return Level::Debug;
  if (up == "INFO") return Level::Info;
  if (up == "WARN") return Level::Warn;
  if (up == "ERROR") return Level::Error;
  return Level::Trace;  // JSON and unknown values mean everything
}

Level LevelFromEnv() {
  const char* p = std::getenv("TF_LOG_PROVIDER");
  if (p != nullptr && *p != '\0') return ParseLevel(p);
  return ParseLevel(std::getenv("TF_LOG"));
}

Level CurrentLevel() {
  int l = g_level.load(std::memory_order_relaxed);
  if (l == kUnset) {
    int fresh = static_cast<int>(LevelFromEnv());
    // Another thread may have set it meanwhile; keep whatever is there then.
    g_level.compare_exchange_strong(l, fresh, std::memory_order_relaxed);
    // A successful exchange leaves `l` at kUnset, so the value has to be loaded again.
    l = g_level.load(std::memory_order_relaxed);
  }
  return static_cast<Level>(l);
}

void SetLevel(Level level) { g_level.store(static_cast<int>(level), std::memory_order_relaxed); }

void SetModule(std::string module) {
  Output& o = Out();
  std::lock_guard<std::mutex> l(o.mu);
  o.module = std::move(module);
}

// Waits for an entry being written, so once this returns the previous sink is no longer called and
// what it captured may go away.
void SetSink(Sink sink) {
  Output& o = Out();
  std::lock_guard<std::mutex> l(o.mu);
  o.sink = std::move(sink);
}

namespace {

// The JSON line (without newline) of one entry.
std::string FormatLine(Level level, std::string_view module, std::string_view msg, const Fields& fields) {
  std::string line;
  line.reserve(96 + msg.size());
  line += "{\"@level\":\"";
  // Appended without escaping, since LevelName returns only fixed lowercase words.
  line += LevelName(level);
  line += "\",\"@message\":";
  line += JsonString(msg);
  line += ",\"@module\":";
  // An empty module is resolved for each entry, so a later SetModule affects loggers that have no
  // name of their own.
  line += module.empty() ? JsonString(RootModule()) : JsonString(module);
  line += ",\"@timestamp\":\"";
  line += Timestamp();
  line += '"';
  // Keys are not checked for duplicates; a repeated key appears twice, in the given order.
  for (const auto& [k, v] : fields) {
    line += ',';
    line += JsonString(k);
    line += ':';
    line += v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  line += '}';
  return line;
}

}  // namespace

void Write(Level level, std::string_view module, std::string_view msg, const Fields& fields) {
  if (!Enabled(level)) return;
  std::string line = FormatLine(level, module, msg, fields);
  line += '\n';
  Emit(line);
}

Logger::Logger(std::string module) : module_(std::move(module)) {}
Logger::Logger(std::string module, Fields fields) : module_(std::move(module)), fields_(std::move(fields)) {}

Logger Logger::With(Fields more) const {
  Logger l = *this;
  for (auto& f : more) l.fields_.push_back(std::move(f));
  return l;
}

Logger Logger::Named(std::string_view name) const {
  Logger l = *this;
  // The root name is fixed at this point: after Named("sdk") under "provider", the logger stays
  // "provider.sdk" even if SetModule changes the root.
  std::string base = module_.empty() ? RootModule() : module_;
  l.module_ = base.empty() ? std::string(name) : base + "." + std::string(name);
  return l;
}

void Logger::Log(Level level, std::string_view msg, const Fields& fields) const {
  // Checked before the field lists are joined, so a filtered entry costs no copying.
  if (!Enabled(level)) return;
  if (fields_.empty()) {
    Write(level, module_, msg, fields);
    return;
  }
  Fields all = fields_;
  all.insert(all.end(), fields.begin(), fields.end());
  Write(level, module_, msg, all);
}

namespace {
void GrpcLogFunction(gpr_log_func_args* args) {
  // Stays Error for a severity that matches none of the cases.
  Level level = Level::Error;
  switch (args->severity) {
    case GPR_LOG_SEVERITY_DEBUG:
      level = Level::Debug;
      break;
    case GPR_LOG_SEVERITY_INFO:
      level = Level::Info;
      break;
    case GPR_LOG_SEVERITY_ERROR:
      level = Level::Error;
      break;
  }
  if (!Enabled(level)) return;
  // Built once, at the first gRPC line that passes the level check; a SetModule after that does
  // not change it.
  static const std::string module = RootModule() + ".grpc";
  Fields fields;
  if (args->file != nullptr)
    fields.emplace_back("grpc_location", std::string(args->file) + ":" + std::to_string(args->line));
  Write(level, module, args->message != nullptr ? args->message : "", fields);
}
}  // namespace

void RouteGrpcLogs() {
  static std::once_flag once;
  std::call_once(once, [] { gpr_set_log_function(GrpcLogFunction); });
}

}  // namespace tfplugin::tflog
