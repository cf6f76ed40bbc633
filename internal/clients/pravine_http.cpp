/*
 * Builds the HTTP stack the Pravine clients send through, from CA files on disk up to the debug
 * wrapper. NewPravineHTTPClient first has ReadCAFiles turn the configured paths into one optional
 * PEM text and returns its error if that fails; then NewPravineTransport puts the text, the
 * verification switch and the cookie setting on a new transport. The wording of file errors is
 * passed in as functions, so callers share the reading loop.
 */
#include "internal/clients/pravine_http.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "internal/utils/debug_logging.h"
#include "libs/common/strings.h"

namespace clients {

std::shared_ptr<quenmartransport::RoundTripper> NewPravineTransport(const std::string& name, bool insecure,
                                                                    std::optional<std::string> roots, bool cookie_jar) {
  auto transport = std::make_shared<quenmartransport::HTTPTransport>();
  transport->CookieJar = cookie_jar;
  quenmartransport::TLSConfig tls;
  tls.InsecureSkipVerify = insecure;
  tls.RootCAs = std::move(roots);
  transport->TLS = tls;
  return utils::NewDebugTransport(name, transport);
}

common::Error CAFileOpenError(const std::string& path, const std::string& reason) {
  common::Error cause("open " + path + ": " + reason);
  return common::Error("unable to open CA certificate file " + common::Quote(path) + ": " + cause.message(), cause);
}

common::Result<std::optional<std::string>> ReadCAFiles(const std::vector<std::string>& paths,
                                                       const CAFileErrors& errors) {
  if (paths.empty()) return std::optional<std::string>();
  std::string pem;
  for (const auto& path : paths) {
    std::ifstream in(path, std::ios::binary);
    // errno has to be read right after the failed open, since a later library call may overwrite
    // it.
    if (!in) return errors.unopened(path, std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    auto certs = quenmartransport::ParseCertificatesPEM(text.str());
    if (certs.ok()) {
      pem += *certs;
    } else if (errors.unparsed) {
      return errors.unparsed(path, certs.error());
    }
  }
  // With paths given, the optional is set even if no file added a certificate and the text is
  // empty; only an empty path list returns it unset.
  return std::optional<std::string>(std::move(pem));
}

common::Result<std::shared_ptr<quenmartransport::RoundTripper>> NewPravineHTTPClient(
    const config::PravineRestConfig& cfg) {
  auto roots = ReadCAFiles(
      cfg.CAs, {.unopened = CAFileOpenError, .unparsed = [](const std::string& path, const common::Error& parse) {
                  return common::Error("unable to load CA file " + path + ": " + parse.message());
                }});
  if (!roots.ok()) return roots.error();
  return NewPravineTransport("Pravine", cfg.DisableVerifySSL, std::move(*roots), /*cookie_jar=*/true);
}

}  // namespace clients
