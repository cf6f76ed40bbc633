#pragma once
// The Pravine REST client: one shared RestClient and the call groups on it. The HTTP doer is the
// caller's, so that the generated Pravine clients send over the same connections and dumps.
#include <memory>
#include <string>
#include <vector>

#include "libs/pravine-rest/pvapi/api.h"

namespace pravinerest {

struct Config {
  std::string Address;
  std::string Username;
  std::string Password;
  std::string ApiKey;
};

struct Client {
  std::shared_ptr<pvapi::API> API;
  std::shared_ptr<pvapi::RestClient> Client;
};

// Never fails; a null doer gets a fresh libcurl transport.
std::shared_ptr<Client> NewClient(const Config& cfg, std::shared_ptr<quenmartransport::RoundTripper> http);

}  // namespace pravinerest
