#pragma once
// `orvalis_tavrin_enrollment_tokens`: Tavrin's enrollment tokens, all of them or one agent policy's.
#include <memory>
#include <optional>
#include <vector>

#include "generated/pvapi/models_hosts_views.h"
#include "internal/clients/api_client.h"
#include "libs/framework/datasource/datasource.h"

namespace enrollment_tokens {

namespace fw = framework;
namespace types = framework::types;

struct enrollmentTokenModel {
  types::String KeyID;
  types::String ApiKey;
  types::String ApiKeyID;
  types::String CreatedAt;
  types::String Name;
  types::Bool Active;
  types::String PolicyID;
  TFSDK_MODEL(enrollmentTokenModel, TFSDK_FIELD(KeyID, "key_id"), TFSDK_FIELD(ApiKey, "api_key"),
              TFSDK_FIELD(ApiKeyID, "api_key_id"), TFSDK_FIELD(CreatedAt, "created_at"), TFSDK_FIELD(Name, "name"),
              TFSDK_FIELD(Active, "active"), TFSDK_FIELD(PolicyID, "policy_id"));
};

struct enrollmentTokensModel {
  types::String ID;
  types::String PolicyID;
  types::List Tokens;
  TFSDK_MODEL(enrollmentTokensModel, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(PolicyID, "policy_id"),
              TFSDK_FIELD(Tokens, "tokens"));

  // Only `tokens`: absent gives a null list, present (also empty) a known one.
  fw::diag::Diagnostics populateFromAPI(const common::Context& ctx,
                                        const std::optional<std::vector<pvapi::EnrollmentApiKey>>& keys);
};

enrollmentTokenModel newEnrollmentTokenModel(const pvapi::EnrollmentApiKey& key);
fw::schema::Schema getSchema();
fw::attr::Type getTokenType();

class enrollmentTokensDataSource : public fw::datasource::DataSource, public fw::datasource::DataSourceWithConfigure {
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

}  // namespace enrollment_tokens
