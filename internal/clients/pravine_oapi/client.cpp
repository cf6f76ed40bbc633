#include "internal/clients/pravine_http.h"
#include "internal/clients/pravine_oapi/pravine_oapi.h"
#include "internal/utils/debug_logging.h"
#include "libs/pravine-rest/pvapi/api.h"

namespace clients::pravine_oapi {

namespace qt = quenmartransport;

common::Result<qt::Response> Transport::RoundTrip(qt::Request& req) {
  if (req.method != "GET" && req.method != "HEAD") req.header.Add("pvn-xsrf", "true");
  // One Authorization value only: servers read the first of several or refuse the request, and the
  // user name may be inherited from the search engine's settings while the key is Pravine's own.
  if (!cfg_.APIKey.empty())
    req.header.Set("Authorization", "ApiKey " + cfg_.APIKey);
  else if (!cfg_.Username.empty())
    qt::SetBasicAuth(req, cfg_.Username, cfg_.Password);
  return next_->RoundTrip(req);
}

namespace {

// The holder's own transport: only the listed authorities (the system's when none are listed),
// verification skipped when asked, dumps while Terraform logs at DEBUG or TRACE.
common::Result<std::shared_ptr<qt::RoundTripper>> OwnTransport(const Config& cfg) {
  qt::TLSConfig tls;
  tls.InsecureSkipVerify = cfg.Insecure;
  // A file without certificates adds nothing.
  auto roots = clients::ReadCAFiles(cfg.CACerts, {.unopened = clients::CAFileOpenError});
  if (!roots.ok()) return roots.error();
  tls.RootCAs = std::move(*roots);
  auto http = std::make_shared<qt::HTTPTransport>();
  http->TLS = tls;
  return utils::NewDebugTransport("Pravine", http);
}

}  // namespace

common::Result<std::shared_ptr<Client>> NewClient(const Config& cfg, std::shared_ptr<qt::RoundTripper> http) {
  if (!http) {
    auto own = OwnTransport(cfg);
    if (!own.ok()) return own.error();
    http = *own;
  }
  auto decorated = std::make_shared<Transport>(cfg, std::move(http));
  // Its paths resolve under the address: one "/" after it, however many the user wrote.
  std::string server = pravinerest::pvapi::WithoutTrailingSlashes(cfg.URL) + "/";
  auto api = pvapi::NewClientWithResponses(server, {pvapi::WithHTTPClient(decorated)});
  if (!api.ok()) return common::Wrap("unable to create Pravine API client", api.error());
  auto out = std::make_shared<Client>();
  out->URL = cfg.URL;
  out->HTTP = decorated;
  out->API = std::make_shared<pvapi::ClientWithResponses>(std::move(*api));
  return out;
}

}  // namespace clients::pravine_oapi
