#include "libs/pravine-rest/client.h"

namespace pravinerest {

std::shared_ptr<Client> NewClient(const Config& cfg, std::shared_ptr<quenmartransport::RoundTripper> http) {
  auto rest = std::make_shared<pvapi::RestClient>(
      pvapi::RestClient::Settings{cfg.Address, cfg.Username, cfg.Password, cfg.ApiKey}, std::move(http));
  auto c = std::make_shared<Client>();
  c->API = pvapi::New(rest);
  c->Client = rest;
  return c;
}

}  // namespace pravinerest
