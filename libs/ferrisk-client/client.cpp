#include "libs/ferrisk-client/client.h"

#include <cstdlib>
#include <thread>

#include "libs/common/strings.h"

namespace ferriskclient {

common::Result<std::shared_ptr<Client>> NewClient(Config cfg) {
  auto tp = NewTransport(cfg);
  if (!tp.ok()) return tp.error();
  bool compat = false;
  if (const char* env = std::getenv("QUENMAR_CLIENT_APIVERSIONING")) compat = common::ParseBool(env).value_or(false);
  auto client = std::make_shared<Client>(tp.value(), InitMetaHeader(*tp.value()), cfg.EnableCompatibilityMode || compat,
                                         cfg.DisableMetaHeader);
  client->API = fkapi::New(*client);
  if (cfg.DiscoverNodesOnStart) {
    std::thread([client] { (void)client->DiscoverNodes(); }).detach();
  }
  return client;
}

}  // namespace ferriskclient
