#pragma once
// `orvalis_tavrin_integration` (data source): the version of a package that Tavrin's list offers.
#include <memory>
#include <optional>
#include <vector>

#include "generated/pvapi/models_packages.h"
#include "internal/clients/api_client.h"
#include "libs/framework/datasource/datasource.h"

namespace integration_ds {

namespace fw = framework;
namespace types = framework::types;

struct integrationDataSourceModel {
  types::String ID;
  types::String Name;
  types::Bool Prerelease;
  types::String Version;
  TFSDK_MODEL(integrationDataSourceModel, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(Name, "name"),
              TFSDK_FIELD(Prerelease, "prerelease"), TFSDK_FIELD(Version, "version"));
};

fw::schema::Schema getSchema();
// The version of the first entry named exactly `name`; null when none is.
types::String versionOf(const std::optional<std::vector<pvapi::PackageListItem>>& items, const std::string& name);

class integrationDataSource : public fw::datasource::DataSource, public fw::datasource::DataSourceWithConfigure {
 public:
  void Metadata(const common::Context& ctx, const fw::datasource::MetadataRequest& req,
                fw::datasource::MetadataResponse* resp) override;
  void Schema(const common::Context& ctx, const fw::datasource::SchemaRequest& req,
              fw::datasource::SchemaResponse* resp) override;
  void Configure(const common::Context& ctx, const fw::datasource::ConfigureRequest& req,
                 fw::datasource::ConfigureResponse* resp) override;
  void Read(const common::Context& ctx, const fw::datasource::ReadRequest& req,
            fw::datasource::ReadResponse* resp) override;

 private:
  clients::ApiClientPtr client;
};

std::shared_ptr<fw::datasource::DataSource> NewDataSource();

}  // namespace integration_ds
