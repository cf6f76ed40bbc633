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

common::Result<std::shared_ptr<quenmartransport::RoundTripper>> NewPravineHTTPClient(
    const config::PravineRestConfig& cfg) {
  std::optional<std::string> roots;
  if (!cfg.CAs.empty()) {
    std::string pem;
    for (const auto& path : cfg.CAs) {
      std::ifstream in(path, std::ios::binary);
      if (!in) {
        common::Error cause("open " + path + ": " + std::strerror(errno));
        return common::Error("unable to open CA certificate file " + common::Quote(path) + ": " + cause.message(),
                             cause);
      }
      std::ostringstream text;
      text << in.rdbuf();
      auto certs = quenmartransport::ParseCertificatesPEM(text.str());
      if (!certs.ok()) return common::Error("unable to load CA file " + path + ": " + certs.error().message());
      pem += *certs;
    }
    roots = pem;
  }
  return NewPravineTransport("Pravine", cfg.DisableVerifySSL, std::move(roots), /*cookie_jar=*/true);
}

}  // namespace clients
