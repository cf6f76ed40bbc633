#pragma once
// The Tavrin client: the generated dashboard-app client over an HTTP stack of its own, which adds
// "pvn-xsrf" to changing requests and the configured credentials to every request. The holder
// builds it once per provider configuration; every Tavrin resource shares it.
#include <memory>
#include <string>

#include "generated/pvapi/client.h"
#include "internal/clients/config/config.h"
#include "libs/common/result.h"
#include "libs/quenmar-transport/roundtrip.h"

namespace clients::tavrin {

using Config = config::TavrinConfig;

struct Client {
  // The configured URL as given (the generated client gets it with a final "/").
  std::string URL;
  // The authenticating transport over the (debug-wrapped) HTTP transport.
  std::shared_ptr<quenmartransport::RoundTripper> HTTP;
  std::shared_ptr<pvapi::ClientWithResponses> API;
};

// Adds the headers Pravine wants on every request, then hands it on: "pvn-xsrf" on changing requests
// and one Authorization value, "ApiKey <key>" when an API key is set, else basic credentials when a
// user name is set.
class Transport : public quenmartransport::RoundTripper {
 public:
  Transport(Config cfg, std::shared_ptr<quenmartransport::RoundTripper> next)
      : cfg_(std::move(cfg)), next_(std::move(next)) {}
  common::Result<quenmartransport::Response> RoundTrip(quenmartransport::Request& req) override;
  std::string TypeName() const override { return "*tavrin.transport"; }

 private:
  const Config cfg_;
  const std::shared_ptr<quenmartransport::RoundTripper> next_;
};

// Fails only when a CA file cannot be read; a bad URL fails each request instead.
common::Result<std::shared_ptr<Client>> NewClient(const Config& cfg);

}  // namespace clients::tavrin
