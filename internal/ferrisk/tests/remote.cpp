/*
 * Puts a separate provider process behind the in-process server interface. Each forwarded RPC
 * hands its request and response to the process's gRPC stub method of the same name and returns
 * the resulting status, so callers holding the interface pointer from RemoteServer need no gRPC
 * code of their own.
 */
#include "internal/ferrisk/tests/remote.h"

namespace tfharness {

namespace {

namespace pb = ::tfplugin6;
using Stub = pb::Provider::Stub;

class Remote : public tfplugin::tfprotov6::ProviderServer {
 public:
  explicit Remote(std::shared_ptr<tfplugin::testclient::ProviderProcess> p) : p_(std::move(p)) {}

// The context parameter is unnamed and goes no further, so a caller's cancellation doesn't reach
// the process through it.
#define FORWARD(Rpc, Msg)                                                                                 \
  grpc::Status Rpc(const common::Context&, const pb::Msg::Request& req, pb::Msg::Response* resp) override { \
    return p_->Call(&Stub::Rpc, req, resp);                                                               \
  }
  FORWARD(GetProviderSchema, GetProviderSchema)
  FORWARD(ConfigureProvider, ConfigureProvider)
  FORWARD(ValidateResourceConfig, ValidateResourceConfig)
  FORWARD(ValidateDataResourceConfig, ValidateDataResourceConfig)
  FORWARD(UpgradeResourceState, UpgradeResourceState)
  FORWARD(ReadResource, ReadResource)
  FORWARD(PlanResourceChange, PlanResourceChange)
  FORWARD(ApplyResourceChange, ApplyResourceChange)
  FORWARD(ImportResourceState, ImportResourceState)
  FORWARD(ReadDataSource, ReadDataSource)
#undef FORWARD

 private:
  // Shared ownership keeps the process object alive as long as this server.
  std::shared_ptr<tfplugin::testclient::ProviderProcess> p_;
};

}  // namespace

std::shared_ptr<tfplugin::tfprotov6::ProviderServer> RemoteServer(
    std::shared_ptr<tfplugin::testclient::ProviderProcess> process) {
  return std::make_shared<Remote>(std::move(process));
}

}  // namespace tfharness
