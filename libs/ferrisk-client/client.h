#pragma once
// The search-engine client: the client root with the endpoint table bound to it.
#include <memory>

#include "libs/ferrisk-client/baseclient.h"
#include "libs/ferrisk-client/fkapi/api._.h"

namespace ferriskclient {

class Client : public BaseClient {
 public:
  using BaseClient::BaseClient;
  // Every endpoint, sending through this client's Perform.
  fkapi::API API;
};

// Builds the transport and the client root, then binds the endpoint table to the client.
common::Result<std::shared_ptr<Client>> NewClient(Config cfg);

}  // namespace ferriskclient
