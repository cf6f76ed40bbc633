/*
 * Adapts one framework provider to the calls of plugin protocol 6, with an override for each call
 * that takes a request and fills a response. Init fills two maps from type name to entry; an
 * entry's schema comes later, through Built and the entry's own flag, so types that are not used
 * cost little. Data handed to resources and data sources is separate state, under its own mutex.
 */
#pragma once
// Serves a framework provider over plugin protocol 6.
#include <memory>
#include <mutex>

#include "libs/framework/provider/provider.h"
#include "libs/tfplugin/tfprotov6/server.h"

namespace framework::providerserver {

// A factory that makes a new protocol-6 server around `p` on each call.
tfplugin::tfprotov6::ProviderServerFactory NewProtocol6(std::shared_ptr<provider::Provider> p);

class Server : public tfplugin::tfprotov6::ProviderServer {
 public:
  explicit Server(std::shared_ptr<provider::Provider> p);

  // The grpc::Status tells how the call itself went. Protocol 6 carries the provider's own errors
  // as diagnostics in the response, so an OK status does not mean that the operation worked.
  grpc::Status GetMetadata(const common::Context& ctx, const ::tfplugin6::GetMetadata::Request& req,
                           ::tfplugin6::GetMetadata::Response* resp) override;
  grpc::Status GetProviderSchema(const common::Context& ctx, const ::tfplugin6::GetProviderSchema::Request& req,
                                 ::tfplugin6::GetProviderSchema::Response* resp) override;
  grpc::Status ValidateProviderConfig(const common::Context& ctx,
                                      const ::tfplugin6::ValidateProviderConfig::Request& req,
                                      ::tfplugin6::ValidateProviderConfig::Response* resp) override;
  // Terraform can validate configurations before it configures the provider, so this path must not
  // count on provider data being present.
  grpc::Status ValidateResourceConfig(const common::Context& ctx,
                                      const ::tfplugin6::ValidateResourceConfig::Request& req,
                                      ::tfplugin6::ValidateResourceConfig::Response* resp) override;
  grpc::Status ValidateDataResourceConfig(const common::Context& ctx,
                                          const ::tfplugin6::ValidateDataResourceConfig::Request& req,
                                          ::tfplugin6::ValidateDataResourceConfig::Response* resp) override;
  grpc::Status UpgradeResourceState(const common::Context& ctx, const ::tfplugin6::UpgradeResourceState::Request& req,
                                    ::tfplugin6::UpgradeResourceState::Response* resp) override;
  grpc::Status ConfigureProvider(const common::Context& ctx, const ::tfplugin6::ConfigureProvider::Request& req,
                                 ::tfplugin6::ConfigureProvider::Response* resp) override;
  grpc::Status ReadResource(const common::Context& ctx, const ::tfplugin6::ReadResource::Request& req,
                            ::tfplugin6::ReadResource::Response* resp) override;
  grpc::Status PlanResourceChange(const common::Context& ctx, const ::tfplugin6::PlanResourceChange::Request& req,
                                  ::tfplugin6::PlanResourceChange::Response* resp) override;
  grpc::Status ApplyResourceChange(const common::Context& ctx, const ::tfplugin6::ApplyResourceChange::Request& req,
                                   ::tfplugin6::ApplyResourceChange::Response* resp) override;
  grpc::Status ImportResourceState(const common::Context& ctx, const ::tfplugin6::ImportResourceState::Request& req,
                                   ::tfplugin6::ImportResourceState::Response* resp) override;
  grpc::Status ReadDataSource(const common::Context& ctx, const ::tfplugin6::ReadDataSource::Request& req,
                              ::tfplugin6::ReadDataSource::Response* resp) override;
  grpc::Status GetResourceIdentitySchemas(const common::Context& ctx,
                                          const ::tfplugin6::GetResourceIdentitySchemas::Request& req,
                                          ::tfplugin6::GetResourceIdentitySchemas::Response* resp) override;
  grpc::Status GetFunctions(const common::Context& ctx, const ::tfplugin6::GetFunctions::Request& req,
                            ::tfplugin6::GetFunctions::Response* resp) override;
  grpc::Status StopProvider(const common::Context& ctx, const ::tfplugin6::StopProvider::Request& req,
                            ::tfplugin6::StopProvider::Response* resp) override;

  // The once_flag makes an entry neither copyable nor movable, so it has to be constructed in
  // place in its map.
  struct Entry {
    std::shared_ptr<const schema::Schema> Schema;
    std::shared_ptr<const schema::detail::ObjectDef> Def;
    diag::Diagnostics Diagnostics;  // of its Schema method
    std::once_flag Built;           // a type's schema is asked for on its first use
  };
  struct ResourceEntry : Entry {
    // Makes further instances, while Described stays with the entry and lives at least as long.
    resource::Factory Factory;
    std::shared_ptr<resource::Resource> Described;  // the instance whose Schema method is asked
  };
  struct DataSourceEntry : Entry {
    datasource::Factory Factory;
    std::shared_ptr<datasource::DataSource> Described;
  };

 private:
  // Metadata, schemas and type names, gathered once on first use.
  const diag::Diagnostics& Init(const common::Context& ctx);
  // The pointer refers to an entry owned by resources_. A std::map does not move its nodes, so the
  // pointer stays valid while other entries are added.
  const ResourceEntry* FindResource(const common::Context& ctx, const std::string& name, diag::Diagnostics* d);
  const DataSourceEntry* FindDataSource(const common::Context& ctx, const std::string& name, diag::Diagnostics* d);
  // Response appears in no parameter and can't be deduced; as it follows E, a caller must spell
  // out both. The entry comes in mutable because std::call_once changes its flag, and goes out
  // const because later calls share it.
  template <class E, class Response>
  static const E& Built(const common::Context& ctx, E& e);
  std::shared_ptr<resource::Resource> NewResource(const common::Context& ctx, const ResourceEntry& e,
                                                  diag::Diagnostics* d);
  std::shared_ptr<datasource::DataSource> NewDataSource(const common::Context& ctx, const DataSourceEntry& e,
                                                        diag::Diagnostics* d);

  std::shared_ptr<provider::Provider> provider_;
  std::once_flag once_;
  // Kept because the gathering is not repeated: later callers of Init get the same outcome by
  // reference.
  diag::Diagnostics init_diags_;
  std::string type_name_, version_;
  Entry provider_entry_;
  std::map<std::string, ResourceEntry> resources_;
  std::map<std::string, DataSourceEntry> data_sources_;

  // gRPC can run handlers on several threads at once, so a configure call may overlap a read. Both
  // std::any members start out empty.
  std::mutex mu_;  // guards the provider data below
  std::any resource_data_, data_source_data_;
};

}  // namespace framework::providerserver
