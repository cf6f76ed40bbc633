#include "internal/clients/tavrin/client.h"

#include "internal/clients/pravine_http.h"
#include "libs/common/strings.h"
#include "libs/pravine-rest/pvapi/api.h"

namespace clients::tavrin {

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

common::Result<std::shared_ptr<Client>> NewClient(const Config& cfg) {
  // Only the listed authorities are trusted once any file is named; a file without certificates
  // adds none and is no error.
  auto roots = clients::ReadCAFiles(
      cfg.CACerts, {.unopened = [](const std::string& path, const std::string& reason) {
        return common::Error("unable to open CA certificate file " + common::Quote(path) + ": " + reason);
      }});
  if (!roots.ok()) return roots.error();
  auto http = std::make_shared<Transport>(cfg, clients::NewPravineTransport("Tavrin", cfg.Insecure, std::move(*roots)));
  // Its paths resolve under the address: one "/" after it, however many the user wrote.
  std::string server = pravinerest::pvapi::WithoutTrailingSlashes(cfg.URL) + "/";
  auto api = pvapi::NewClientWithResponses(server, {pvapi::WithHTTPClient(http)});
  if (!api.ok()) return common::Error("unable to create Tavrin API client: " + api.error().message(), api.error());
  auto c = std::make_shared<Client>();
  c->URL = cfg.URL;
  c->HTTP = http;
  c->API = std::make_shared<pvapi::ClientWithResponses>(std::move(*api));
  return c;
}

}  // namespace clients::tavrin
