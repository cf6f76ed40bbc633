/*
 * Adapts a running provider process to the server interface and starts such processes for tests.
 * StartServing launches the process and compares its schema with the requested type names. The
 * shared pointer it returns can go to RemoteServer, whose adapter turns each overridden RPC into
 * one client call on that process and keeps the process object alive through shared ownership.
 */
#include "testing/tfharness/remote.h"

namespace tfharness {

namespace {

namespace pb = ::tfplugin6;
using Stub = pb::Provider::Stub;

class Remote : public tfplugin::tfprotov6::ProviderServer {
 public:
  Remote(std::shared_ptr<tfplugin::testclient::ProviderProcess> p, std::chrono::milliseconds timeout)
      : p_(std::move(p)), timeout_(timeout) {}

// Rpc names both the override and the stub method passed as a member pointer; Msg supplies the
// nested Request and Response types. The context argument is not used, so the call is given
// timeout_ rather than the caller's own deadline or cancellation.
#define FORWARD(Rpc, Msg)                                                                                   \
  grpc::Status Rpc(const common::Context&, const pb::Msg::Request& req, pb::Msg::Response* resp) override { \
    return p_->Call(&Stub::Rpc, req, resp, timeout_);                                                       \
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
  std::shared_ptr<tfplugin::testclient::ProviderProcess> p_;
  std::chrono::milliseconds timeout_;
};

}  // namespace

std::shared_ptr<tfplugin::tfprotov6::ProviderServer> RemoteServer(
    std::shared_ptr<tfplugin::testclient::ProviderProcess> process, std::chrono::milliseconds call_timeout) {
  return std::make_shared<Remote>(std::move(process), call_timeout);
}

common::Result<std::shared_ptr<tfplugin::testclient::ProviderProcess>> StartServing(
    const std::vector<std::string>& resources, const std::vector<std::string>& data_sources) {
  auto started = tfplugin::testclient::ProviderProcess::Start();
  if (!started.ok()) return common::Wrap("provider binary", started.error());
  std::shared_ptr<tfplugin::testclient::ProviderProcess> process = std::move(*started);
  auto schema = process->GetProviderSchema();
  if (!schema.ok()) return common::Wrap("provider binary schema", schema.error());
  // Collects missing names from both lists before failing, so one error reports them all. Each
  // entry brings its leading space: if only "b" is absent from the resources, the message ends
  // "does not serve: resource b".
  std::string missing;
  for (const auto& t : resources) {
    if (!schema->resource_schemas().count(t)) missing += " resource " + t;
  }
  for (const auto& t : data_sources) {
    if (!schema->data_source_schemas().count(t)) missing += " data source " + t;
  }
  // The shutdown result is discarded so that the caller gets the missing types as the error.
  if (!missing.empty()) {
    (void)process->Shutdown();
    return common::Error("the provider binary does not serve:" + missing);
  }
  return process;
}

}  // namespace tfharness
