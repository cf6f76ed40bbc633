#pragma once
// `orvalis_ferrisk_security_api_key`: a search-engine API key. State keeps the secret from the
// creation answer (the server never shows it again); role descriptors and metadata change in place
// from server version 8.4.0 on, and replace the key below it, judged by the version the last read
// recorded in private state.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "internal/clients/api_client.h"
#include "internal/clients/version.h"
#include "internal/models/models.h"
#include "libs/framework/jsontypes/jsontypes.h"
#include "libs/framework/resource/resource.h"

namespace ferrisk::security::api_key {

// Minimum versions: in-place update, role descriptors in the read, restrictions in descriptors.
const clients::Version& MinVersionWithUpdate();
const clients::Version& MinVersionReturningRoleDescriptors();
const clients::Version& MinVersionWithRestriction();

framework::schema::Schema GetSchema(int64_t version);

struct TfModel {
  framework::types::String ID;
  framework::types::List FerriskConnection;
  framework::types::String KeyID;
  framework::types::String Name;
  framework::jsontypes::Normalized RoleDescriptors;
  framework::types::String Expiration;
  framework::types::Int64 ExpirationTimestamp;
  framework::jsontypes::Normalized Metadata;
  framework::types::String APIKey;
  framework::types::String Encoded;
  TFSDK_MODEL(TfModel, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(FerriskConnection, "ferrisk_connection"),
              TFSDK_FIELD(KeyID, "key_id"), TFSDK_FIELD(Name, "name"), TFSDK_FIELD(RoleDescriptors, "role_descriptors"),
              TFSDK_FIELD(Expiration, "expiration"), TFSDK_FIELD(ExpirationTimestamp, "expiration_timestamp"),
              TFSDK_FIELD(Metadata, "metadata"), TFSDK_FIELD(APIKey, "api_key"), TFSDK_FIELD(Encoded, "encoded"));

  std::pair<std::optional<clients::CompositeId>, framework::diag::Diagnostics> GetID() const;
  std::pair<models::ApiKey, framework::diag::Diagnostics> ToAPIModel() const;
  // Writes the server's view; descriptors only from `version` 8.5.0 on. A text equal in meaning to
  // the one held stays as it is.
  framework::diag::Diagnostics PopulateFromAPI(const clients::Version& version, const models::ApiKeyResponse& key);
};

// Whether two role-descriptor texts mean the same descriptors: compared in the model's shape, with
// the members the server fills in with their defaults (empty lists and objects,
// "allow_restricted_indices": false) counted as absent.
bool RoleDescriptorsEquivalent(const std::string& a, const std::string& b);

// The "cluster-version" private-state entry.
std::string ClusterVersionPrivateData(const clients::Version& v);
std::optional<clients::Version> ClusterVersionOfLastRead(const common::Context& ctx,
                                                         const framework::privatestate::ProviderData& priv);

class ApiKeyResource : public framework::resource::Resource,
                       public framework::resource::ResourceWithConfigure,
                       public framework::resource::ResourceWithUpgradeState {
 public:
  void Metadata(const common::Context& ctx, const framework::resource::MetadataRequest& req,
                framework::resource::MetadataResponse* resp) override;
  void Schema(const common::Context& ctx, const framework::resource::SchemaRequest& req,
              framework::resource::SchemaResponse* resp) override;
  void Configure(const common::Context& ctx, const framework::resource::ConfigureRequest& req,
                 framework::resource::ConfigureResponse* resp) override;
  void Create(const common::Context& ctx, const framework::resource::CreateRequest& req,
              framework::resource::CreateResponse* resp) override;
  void Read(const common::Context& ctx, const framework::resource::ReadRequest& req,
            framework::resource::ReadResponse* resp) override;
  void Update(const common::Context& ctx, const framework::resource::UpdateRequest& req,
              framework::resource::UpdateResponse* resp) override;
  void Delete(const common::Context& ctx, const framework::resource::DeleteRequest& req,
              framework::resource::DeleteResponse* resp) override;
  std::map<int64_t, framework::resource::StateUpgrader> UpgradeState(const common::Context& ctx) override;

 private:
  clients::ApiClientPtr client_;
};

std::shared_ptr<framework::resource::Resource> NewResource();

}  // namespace ferrisk::security::api_key
