#pragma once
// `orvalis_pravine_spaces`: every Pravine space, in Pravine's order.
#include <memory>

#include "internal/clients/api_client.h"
#include "libs/framework/datasource/datasource.h"

namespace spaces {

namespace fw = framework;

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
  std::shared_ptr<pvapi::PravineSpacesAPI> client_;
};

std::shared_ptr<fw::datasource::DataSource> NewDataSource();

}  // namespace spaces
