#pragma once
// A provider server that hands every call to another: a base for one that changes a few calls and
// leaves the rest as they are.
#include <memory>
#include <utility>

#include "libs/tfplugin/tfprotov6/server.h"

namespace tfplugin::tfprotov6 {

// Every RPC of tfplugin6.Provider, for code written once per RPC.
#define TFPROTOV6_EACH_RPC(X)        \
  X(GetMetadata)                     \
  X(GetProviderSchema)               \
  X(ValidateProviderConfig)          \
  X(ValidateResourceConfig)          \
  X(ValidateDataResourceConfig)      \
  X(UpgradeResourceState)            \
  X(GetResourceIdentitySchemas)      \
  X(UpgradeResourceIdentity)         \
  X(ConfigureProvider)               \
  X(ReadResource)                    \
  X(PlanResourceChange)              \
  X(ApplyResourceChange)             \
  X(ImportResourceState)             \
  X(MoveResourceState)               \
  X(ReadDataSource)                  \
  X(ValidateEphemeralResourceConfig) \
  X(OpenEphemeralResource)           \
  X(RenewEphemeralResource)          \
  X(CloseEphemeralResource)          \
  X(GetFunctions)                    \
  X(CallFunction)                    \
  X(StopProvider)

class ForwardingServer : public ProviderServer {
 public:
  explicit ForwardingServer(std::shared_ptr<ProviderServer> inner) : inner_(std::move(inner)) {}

#define TFPROTOV6_FORWARD(Name)                                                        \
  grpc::Status Name(const common::Context& ctx, const ::tfplugin6::Name::Request& req, \
                    ::tfplugin6::Name::Response* resp) override {                      \
    return inner_->Name(ctx, req, resp);                                               \
  }
  TFPROTOV6_EACH_RPC(TFPROTOV6_FORWARD)
#undef TFPROTOV6_FORWARD

 protected:
  ProviderServer& inner() const { return *inner_; }

 private:
  std::shared_ptr<ProviderServer> inner_;
};

}  // namespace tfplugin::tfprotov6
