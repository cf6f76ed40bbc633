#pragma once
// `orvalis_tavrin_enrollment_tokens`: Tavrin's enrollment tokens, all of them or one agent policy's.
#include <memory>
#include <optional>
#include <vector>

#include "generated/pvapi/models_hosts_views.h"
#include "internal/clients/api_client.h"
#include "libs/framework/datasource/datasource.h"

namespace tavrin::enrollment_tokens {

struct EnrollmentTokenModel {
  framework::types::String KeyID;
  framework::types::String ApiKey;
  framework::types::String ApiKeyID;
  framework::types::String CreatedAt;
  framework::types::String Name;
  framework::types::Bool Active;
  framework::types::String PolicyID;
  TFSDK_MODEL(EnrollmentTokenModel, TFSDK_FIELD(KeyID, "key_id"), TFSDK_FIELD(ApiKey, "api_key"),
              TFSDK_FIELD(ApiKeyID, "api_key_id"), TFSDK_FIELD(CreatedAt, "created_at"), TFSDK_FIELD(Name, "name"),
              TFSDK_FIELD(Active, "active"), TFSDK_FIELD(PolicyID, "policy_id"));
};

struct EnrollmentTokensModel {
  framework::types::String ID;
  framework::types::String PolicyID;
  framework::types::List Tokens;
  TFSDK_MODEL(EnrollmentTokensModel, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(PolicyID, "policy_id"),
              TFSDK_FIELD(Tokens, "tokens"));

  // Only `tokens`: absent gives a null list, present (also empty) a known one.
  framework::diag::Diagnostics PopulateFromAPI(const common::Context& ctx,
                                               const std::optional<std::vector<pvapi::EnrollmentApiKey>>& keys);
};

EnrollmentTokenModel NewEnrollmentTokenModel(const pvapi::EnrollmentApiKey& key);
framework::schema::Schema GetSchema();
framework::attr::Type GetTokenType();

class EnrollmentTokensDataSource : public framework::datasource::DataSource,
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

}  // namespace tavrin::enrollment_tokens
