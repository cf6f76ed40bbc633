// terraform-provider-orvalis: Terraform starts this program as a plugin and talks to it over
// plugin protocol 6.
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

#include "libs/common/context.h"
#include "libs/tfplugin/server/serve.h"
#include "provider/provider.h"

namespace {

constexpr const char* kVersion = "0.11.14";
constexpr const char* kRegistryAddress = "registry.terraform.io/quenmar/orvalis";
constexpr const char* kDebugUsage = "set to true to run the provider with support for debuggers";

// Terraform reads the plugin handshake from stdout, so usage, errors and log lines go to stderr.
void Err(std::string_view s) { std::fwrite(s.data(), 1, s.size(), stderr); }

// Flushes the open stdio output streams, then ends the process with _exit, which skips atexit
// handlers and static destructors. Clean-up that relies on either must happen before this call.
[[noreturn]] void Exit(int status) {
  std::fflush(nullptr);
  _exit(status);
}

// A line of the standard log: date and time, then the message.
void StdLog(const std::string& msg) {
  time_t now = time(nullptr);
  struct tm tm;
  localtime_r(&now, &tm);
  // The stamp is 20 characters for a four-digit year, as in "2024/01/02 03:04:05 ", plus the
  // terminating zero, so it fits in 32 bytes.
  char stamp[32];
  strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S ", &tm);
  std::string line = stamp + msg;
  if (line.empty() || line.back() != '\n') line += '\n';
  Err(line);
}

void Usage(const char* program) {
  Err(std::string("Usage of ") + program + ":\n  -debug\n    \t" + kDebugUsage + "\n");
}

std::string Quote(std::string_view s) {
  std::string out = "\"";
  // The bytes are read as unsigned: with a signed char, UTF-8 bytes from 0x80 up would be negative
  // and fall under the control-character test. As it is they pass through unchanged, while a tab
  // becomes \x09.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      char buf[8];
      snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The truth values the usual command-line conventions accept.
bool ParseBool(std::string_view v, bool* out) {
  // Spellings must match exactly, so "tRuE" is refused. On refusal *out keeps its old value.
  for (const char* t : {"1", "t", "T", "TRUE", "true", "True"}) {
    if (v == t) return *out = true, true;
  }
  for (const char* f : {"0", "f", "F", "FALSE", "false", "False"}) {
    if (v == f) return *out = false, true;
  }
  return false;
}

// Does not return, so ParseFlags needs no return or break after calling it.
[[noreturn]] void FlagError(const char* program, const std::string& msg) {
  Err(msg + "\n");
  Usage(program);
  Exit(2);
}

// Flags are "-name" or "--name", optionally "=value"; parsing stops at the first non-flag
// argument or after "--".
bool ParseFlags(int argc, char** argv) {
  bool debug = false;
  const char* program = argv[0] != nullptr ? argv[0] : "terraform-provider-orvalis";
  for (int i = 1; i < argc; ++i) {
    std::string_view s = argv[i];
    // An empty argument, a lone "-" and a plain word each end the parsing without an error.
    if (s.size() < 2 || s[0] != '-') break;
    size_t dashes = 1;
    if (s[1] == '-') {
      dashes = 2;
      if (s.size() == 2) break;
    }
    std::string_view name = s.substr(dashes);
    if (name.empty() || name[0] == '-' || name[0] == '=') FlagError(program, "bad flag syntax: " + std::string(s));
    bool has_value = false;
    std::string_view value;
    // Only the first '=' splits. "-debug=" therefore has a value, the empty one, which ParseBool
    // refuses.
    if (size_t eq = name.find('='); eq != std::string_view::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      has_value = true;
    }
    if (name == "debug") {
      // A bare -debug never takes the next argument: "-debug false" gives true and stops at
      // "false". When the flag is repeated the last one wins, so "-debug -debug=false" gives
      // false.
      if (!has_value) {
        debug = true;
      } else if (!ParseBool(value, &debug)) {
        FlagError(program, "invalid boolean value " + Quote(value) + " for -debug: parse error");
      }
    } else if (name == "help" || name == "h") {
      Usage(program);
      Exit(0);
    } else {
      FlagError(program, "flag provided but not defined: -" + std::string(name));
    }
  }
  return debug;
}

}  // namespace

int main(int argc, char** argv) {
  bool debug = ParseFlags(argc, argv);
  tfplugin::server::PrepareStartup(debug);  // TLS and gRPC set-up overlap the building of the providers

  auto factory = provider::ProtoV6ProviderServerFactory(common::Context::Background(), kVersion);
  if (!factory) {
    StdLog(factory.error().message());
    Exit(1);
  }

  tfplugin::server::ServeOptions opts;
  opts.debug = debug;
  common::Status served = tfplugin::server::Serve(kRegistryAddress, *factory, opts);
  if (!served) {
    StdLog(served.error().message());
    Exit(1);
  }
  Exit(0);
}
