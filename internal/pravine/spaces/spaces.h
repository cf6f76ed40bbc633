/*
 * Declares a data source that lists spaces through a REST client. The framework makes it with
 * NewDataSource, takes its shape from GetSchema, and hands it the provider's data in Configure,
 * which must succeed before Read can list anything.
 */
#pragma once
// `orvalis_pravine_spaces`: every Pravine space, in Pravine's order.
#include <memory>

#include "internal/clients/api_client.h"
#include "libs/framework/datasource/datasource.h"

namespace pravine::spaces {

framework::schema::Schema GetSchema();

class SpacesDataSource : public framework::datasource::DataSource,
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
  // Empty until Configure finds a client; Read tests it and reports an error when it is still
  // empty.
  std::shared_ptr<clients::PravineRestClient> client_;
};

std::shared_ptr<framework::datasource::DataSource> NewDataSource();

}  // namespace pravine::spaces
