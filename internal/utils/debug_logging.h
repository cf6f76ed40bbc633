#pragma once
// HTTP debug dumps into Terraform's structured log: every request and response in wire form,
// JSON lines indented, and no secret in the clear. Credential headers (Authorization, the
// search-engine client-authentication header, cookies, API-key and token headers) show asterisks,
// passwords in URLs show "xxxxx", and the values of secret-bearing JSON members (passwords and
// their hashes, API keys and their encoded form, tokens, connector secrets, private keys, integration
// variables, synthetics monitor parameters), also inside strings that hold encoded JSON, and of
// secret-named query parameters show "********".
//
// The loggers are installed only while Terraform's log level is DEBUG or TRACE; each client decides
// that once, when it is made.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "libs/common/result.h"
#include "libs/quenmar-transport/http.h"
#include "libs/quenmar-transport/logger.h"
#include "libs/quenmar-transport/roundtrip.h"

namespace utils {

// Terraform's log level as the older-style framework reads TF_LOG: "" when unset or empty; TRACE,
// DEBUG, INFO, WARN or ERROR for a value with that upper-case form; "TRACE" for anything else,
// after a warning line on the standard log.
std::string TerraformLogLevel();
// Whether dumps are on: the level is DEBUG or TRACE.
bool DebugDumpsEnabled();

// Whether a JSON member, header or query parameter of this name carries a secret.
bool IsSecretName(std::string_view name);
// Masks secrets anywhere in a text: values of secret-named JSON members (on one line or spread
// over several, or within a string value that is itself JSON text), and passwords in URLs.
std::string MaskSecrets(std::string_view text);
// A URL for logs: its password as "xxxxx", values of secret-named query parameters masked.
std::string RedactURL(const quenmartransport::URL& url);

// Formats a dump: each line that is valid JSON on its own indented by one blank per level, the
// values of credential header lines replaced by one "*" per byte, and secrets masked.
std::string PrettyPrintJSONLines(std::string_view dump);

// Wire forms (HTTP/1.1, CRLF line ends) with the headers the HTTP client adds itself. A gzip
// request body is shown inflated.
std::string DumpRequest(const quenmartransport::Request& req);
std::string DumpResponse(const quenmartransport::Response& resp);

// The round-trip logger of the search-engine transport; `Name` starts every message.
class DebugLogger : public quenmartransport::Logger {
 public:
  explicit DebugLogger(std::string name) : Name(std::move(name)) {}
  common::Status LogRoundTrip(const quenmartransport::Request& req, const quenmartransport::Response& resp,
                              const common::Error* err, std::chrono::system_clock::time_point start,
                              std::chrono::nanoseconds duration) override;
  bool RequestBodyEnabled() const override { return true; }
  bool ResponseBodyEnabled() const override { return true; }

  const std::string Name;
};

// Wraps another round tripper and dumps each exchange; an error of the inner one is returned
// unchanged.
class DebugRoundTripper : public quenmartransport::RoundTripper {
 public:
  DebugRoundTripper(std::string name, std::shared_ptr<quenmartransport::RoundTripper> transport)
      : name_(std::move(name)), transport_(std::move(transport)) {}
  common::Result<quenmartransport::Response> RoundTrip(quenmartransport::Request& req) override;
  std::string TypeName() const override { return "*utils.debugRoundTripper"; }

 private:
  const std::string name_;
  const std::shared_ptr<quenmartransport::RoundTripper> transport_;
};

// `inner` wrapped in a DebugRoundTripper when dumps are on now, else `inner` itself.
std::shared_ptr<quenmartransport::RoundTripper> NewDebugTransport(
    std::string name, std::shared_ptr<quenmartransport::RoundTripper> inner);

}  // namespace utils
