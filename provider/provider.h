#pragma once
// The two provider implementations and the protocol-6 server that joins them: the newer-style
// `Provider` (typed schemas) first, the older-style provider made by `New` (schema maps) second.
#include <memory>
#include <string>
#include <vector>

#include "libs/common/context.h"
#include "libs/common/result.h"
#include "libs/framework/provider/provider.h"
#include "libs/sdk/schema/schema.h"
#include "libs/tfplugin/tfprotov6/server.h"

namespace provider {

// The provider type name every resource and data source type name begins with.
inline constexpr const char* kTypeName = "orvalis";

// The newer-style provider. Everything a configured provider needs lives in the API client holder
// that Configure hands to its resources and data sources.
class Provider : public framework::provider::Provider {
 public:
  explicit Provider(std::string version) : version_(std::move(version)) {}

  void Metadata(const common::Context& ctx, const framework::provider::MetadataRequest& req,
                framework::provider::MetadataResponse* resp) override;
  void Schema(const common::Context& ctx, const framework::provider::SchemaRequest& req,
              framework::provider::SchemaResponse* resp) override;
  void Configure(const common::Context& ctx, const framework::provider::ConfigureRequest& req,
                 framework::provider::ConfigureResponse* resp) override;
  std::vector<framework::datasource::Factory> DataSources(const common::Context& ctx) override;
  std::vector<framework::resource::Factory> Resources(const common::Context& ctx) override;

 private:
  std::string version_;
};

// The older-style provider: its schema, resource and data-source maps and configure function.
std::shared_ptr<sdk::schema::Provider> New(const std::string& version);

// The factory of the protocol-6 server that joins the newer-style and the older-style provider.
common::Result<tfplugin::tfprotov6::ProviderServerFactory> ProtoV6ProviderServerFactory(const common::Context& ctx,
                                                                                        const std::string& version);

}  // namespace provider
