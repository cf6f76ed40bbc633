#include "internal/clients/pravine_http.h"

#include <fstream>
#include <sstream>

#include "internal/utils/debug_logging.h"

namespace clients {

common::Result<std::shared_ptr<quenmartransport::RoundTripper>> NewPravineHTTPClient(const config::PravineRestConfig& cfg) {
  auto transport = std::make_shared<quenmartransport::HTTPTransport>();
  quenmartransport::TLSConfig tls;
  tls.InsecureSkipVerify = cfg.DisableVerifySSL;
  if (!cfg.CAs.empty()) {
    std::string pem;
    for (const auto& path : cfg.CAs) {
      std::ifstream in(path, std::ios::binary);
      if (!in) return common::Error("unable to read CA file " + path);
      std::ostringstream text;
      text << in.rdbuf();
      auto certs = quenmartransport::ParseCertificatesPEM(text.str());
      if (!certs.ok()) return common::Error("unable to load CA file " + path + ": " + certs.error().message());
      pem += *certs;
    }
    tls.RootCAs = pem;
  }
  transport->TLS = tls;
  return utils::NewDebugTransport("Pravine", transport);
}

}  // namespace clients
