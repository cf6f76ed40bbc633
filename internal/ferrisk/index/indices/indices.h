#pragma once
// `orvalis_ferrisk_indices`: the indices a target expression matches, each in the attribute shapes
// of the index resource, settings included.
#include <memory>
#include <string>

#include "internal/clients/api_client.h"
#include "internal/models/index.h"
#include "libs/framework/datasource/datasource.h"

namespace ferrisk::index::indices {

framework::schema::Schema GetSchema();
// The object type of one listed index.
framework::attr::Type IndicesElementType();

// One listed index as a value of IndicesElementType(), from its name and the answer.
std::pair<tfplugin::tftypes::Value, framework::diag::Diagnostics> PopulateFromAPI(const std::string& name,
                                                                                  const models::Index& index);

class IndicesDataSource : public framework::datasource::DataSource,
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

}  // namespace ferrisk::index::indices
