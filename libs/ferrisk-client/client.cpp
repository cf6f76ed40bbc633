/*
 * Builds a Client through the root construction it shares with NewBaseClient, adding the context
 * rule and the endpoint table.
 */
#include "libs/ferrisk-client/client.h"

namespace ferriskclient {

common::Result<std::shared_ptr<Client>> NewClient(Config cfg) {
  auto root = detail::NewRoot(cfg, [required = cfg.RequireContext](std::shared_ptr<quenmartransport::Interface> tp,
                                                                   std::string meta, bool compat, bool no_meta) {
    auto client = std::make_shared<Client>(std::move(tp), std::move(meta), compat, no_meta);
    client->require_context_ = required;
    // The table refers to the client by address, so it is bound only once the object is in its
    // final place.
    client->API = fkapi::New(*client);
    return client;
  });
  if (!root.ok()) return root.error();
  // The callback above makes nothing but Clients, so the static cast holds.
  return std::static_pointer_cast<Client>(root.value());
}

}  // namespace ferriskclient
