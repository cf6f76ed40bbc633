#include "testing/tfharness/remote.h"

namespace tfharness {

namespace {

namespace pb = ::tfplugin6;
using Stub = pb::Provider::Stub;

class Remote : public tfplugin::tfprotov6::ProviderServer {
 public:
  explicit Remote(std::shared_ptr<tfplugin::testclient::ProviderProcess> p) : p_(std::move(p)) {}

#define FORWARD(Rpc, Msg)                                                                                   \
  grpc::Status Rpc(const common::Context&, const pb::Msg::Request& req, pb::Msg::Response* resp) override { \
    return p_->Call(&Stub::Rpc, req, resp);                                                                 \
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
};

}  // namespace

std::shared_ptr<tfplugin::tfprotov6::ProviderServer> RemoteServer(
    std::shared_ptr<tfplugin::testclient::ProviderProcess> process) {
  return std::make_shared<Remote>(std::move(process));
}

common::Result<std::shared_ptr<tfplugin::testclient::ProviderProcess>> StartServing(
    const std::vector<std::string>& resources, const std::vector<std::string>& data_sources) {
  auto started = tfplugin::testclient::ProviderProcess::Start();
  if (!started.ok()) return common::Wrap("provider binary", started.error());
  std::shared_ptr<tfplugin::testclient::ProviderProcess> process = std::move(*started);
  auto schema = process->GetProviderSchema();
  if (!schema.ok()) return common::Wrap("provider binary schema", schema.error());
  std::string missing;
  for (const auto& t : resources) {
    if (!schema->resource_schemas().count(t)) missing += " resource " + t;
  }
  for (const auto& t : data_sources) {
    if (!schema->data_source_schemas().count(t)) missing += " data source " + t;
  }
  if (!missing.empty()) {
    (void)process->Shutdown();
    return common::Error("the provider binary does not serve:" + missing);
  }
  return process;
}

}  // namespace tfharness
