#pragma once
// The search-engine client: the client root with the endpoint table bound to it.
#include <memory>

#include "libs/ferrisk-client/baseclient.h"
#include "libs/ferrisk-client/fkapi/api._.h"

namespace ferriskclient {

class Client : public BaseClient, public fkapi::ContextRequired {
 public:
  using BaseClient::BaseClient;
  // Every endpoint, sending through this client's Perform.
  fkapi::API API;
  bool RequiresContext() const override { return require_context_; }

 private:
  friend common::Result<std::shared_ptr<Client>> NewClient(Config cfg);
  bool require_context_ = false;
};

// Builds the transport and the client root, then binds the endpoint table to the client.
common::Result<std::shared_ptr<Client>> NewClient(Config cfg);

}  // namespace ferriskclient
