#pragma once
// `orvalis_ferrisk_indices`: the indices a target expression matches, each in the attribute shapes
// of the index resource, settings included.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "internal/clients/api_client.h"
#include "libs/framework/datasource/datasource.h"

namespace index_::indices {

namespace fw = framework;

fw::schema::Schema GetSchema();
// The object type of one listed index.
fw::attr::Type IndicesElementType();

// One listed index as a value of IndicesElementType(), from its name and the answer.
std::pair<tfplugin::tftypes::Value, fw::diag::Diagnostics> PopulateFromAPI(const std::string& name,
                                                                           const models::Index& index);

class DataSource : public fw::datasource::DataSource, public fw::datasource::DataSourceWithConfigure {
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
  clients::ApiClientPtr client_;
};

std::shared_ptr<fw::datasource::DataSource> NewDataSource();

}  // namespace index_::indices
