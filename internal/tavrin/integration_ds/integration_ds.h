#pragma once
// `orvalis_tavrin_integration` (data source): the version of a package that Tavrin's list offers.
#include <memory>
#include <optional>
#include <vector>

#include "generated/pvapi/models_packages.h"
#include "internal/clients/api_client.h"
#include "libs/framework/datasource/datasource.h"

namespace tavrin::integration_ds {

struct IntegrationDataSourceModel {
  framework::types::String ID;
  framework::types::String Name;
  framework::types::Bool Prerelease;
  framework::types::String Version;
  TFSDK_MODEL(IntegrationDataSourceModel, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(Name, "name"),
              TFSDK_FIELD(Prerelease, "prerelease"), TFSDK_FIELD(Version, "version"));
};

framework::schema::Schema GetSchema();
// The version of the first entry named exactly `name`; null when none is.
framework::types::String VersionOf(const std::optional<std::vector<pvapi::PackageListItem>>& items,
                                   const std::string& name);

class IntegrationDataSource : public framework::datasource::DataSource,
                              public framework::datasource::DataSourceWithConfigure {
 public:
  void Metadata(const common::Context& ctx, const framework::datasource::MetadataRequest& req,
                framework::datasource::MetadataResponse* resp) override;
  void Schema(const common::Context& ctx, const framework::datasource::SchemaRequest& req,
              framework::datasource::SchemaResponse* resp) override;
  void Configure(const common::Context& ctx, const framework::datasource::ConfigureRequest& req,
                 framework::datasource::ConfigureResponse* resp) override;
  void Read(const common::Context& ctx, const framework::datasource::ReadRequest& req,
            framework::datasource::ReadResponse* resp) override;

 private:
  clients::ApiClientPtr client_;
};

std::shared_ptr<framework::datasource::DataSource> NewDataSource();

}  // namespace tavrin::integration_ds
