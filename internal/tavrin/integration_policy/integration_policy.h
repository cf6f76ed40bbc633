#pragma once
// `orvalis_tavrin_integration_policy`: one integration (package) policy of an agent policy, with
// its inputs, streams and variables in the simplified format. Secret variables come back from
// Tavrin as references; the values configured for them are kept in the resource's private state
// and put back before the answer reaches the state.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "generated/pvapi/client.h"
#include "internal/clients/api_client.h"
#include "libs/framework/jsontypes/jsontypes.h"
#include "libs/framework/resource/resource.h"

namespace integration_policy {

namespace fw = framework;
namespace types = framework::types;
using fw::diag::Diagnostics;
using Normalized = fw::jsontypes::Normalized;

struct integrationPolicyInputModel {
  types::String InputID;
  types::Bool Enabled;
  Normalized StreamsJson;
  Normalized VarsJson;
  TFSDK_MODEL(integrationPolicyInputModel, TFSDK_FIELD(InputID, "input_id"), TFSDK_FIELD(Enabled, "enabled"),
              TFSDK_FIELD(StreamsJson, "streams_json"), TFSDK_FIELD(VarsJson, "vars_json"));
};

struct integrationPolicyModel {
  types::String ID;
  types::String PolicyID;
  types::String Name;
  types::String Namespace;
  types::String AgentPolicyID;
  types::String Description;
  types::Bool Enabled;
  types::Bool Force;
  types::String IntegrationName;
  types::String IntegrationVersion;
  types::List Input;
  Normalized VarsJson;
  TFSDK_MODEL(integrationPolicyModel, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(PolicyID, "policy_id"),
              TFSDK_FIELD(Name, "name"), TFSDK_FIELD(Namespace, "namespace"),
              TFSDK_FIELD(AgentPolicyID, "agent_policy_id"), TFSDK_FIELD(Description, "description"),
              TFSDK_FIELD(Enabled, "enabled"), TFSDK_FIELD(Force, "force"),
              TFSDK_FIELD(IntegrationName, "integration_name"), TFSDK_FIELD(IntegrationVersion, "integration_version"),
              TFSDK_FIELD(Input, "input"), TFSDK_FIELD(VarsJson, "vars_json"));

  // The create body (`update` false: no "id" unless policy_id is configured) or the update body.
  std::pair<pvapi::PackagePolicyRequest, Diagnostics> toAPIModel(const common::Context& ctx, bool update) const;
  // Fills the model from an answer; the current `input` list gives the order of the inputs.
  Diagnostics populateFromAPI(const common::Context& ctx, const pvapi::PackagePolicy* policy);
};

// Schema version 0: the same attributes, with plain strings for the JSON ones (empty for none).
struct integrationPolicyInputModelV0 {
  types::String InputID;
  types::Bool Enabled;
  types::String StreamsJson;
  types::String VarsJson;
  TFSDK_MODEL(integrationPolicyInputModelV0, TFSDK_FIELD(InputID, "input_id"), TFSDK_FIELD(Enabled, "enabled"),
              TFSDK_FIELD(StreamsJson, "streams_json"), TFSDK_FIELD(VarsJson, "vars_json"));
};
struct integrationPolicyModelV0 {
  types::String ID, PolicyID, Name, Namespace, AgentPolicyID, Description;
  types::Bool Enabled, Force;
  types::String IntegrationName, IntegrationVersion;
  types::List Input;
  types::String VarsJson;
  TFSDK_MODEL(integrationPolicyModelV0, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(PolicyID, "policy_id"),
              TFSDK_FIELD(Name, "name"), TFSDK_FIELD(Namespace, "namespace"),
              TFSDK_FIELD(AgentPolicyID, "agent_policy_id"), TFSDK_FIELD(Description, "description"),
              TFSDK_FIELD(Enabled, "enabled"), TFSDK_FIELD(Force, "force"),
              TFSDK_FIELD(IntegrationName, "integration_name"), TFSDK_FIELD(IntegrationVersion, "integration_version"),
              TFSDK_FIELD(Input, "input"), TFSDK_FIELD(VarsJson, "vars_json"));
};

fw::schema::Schema getSchema();
fw::schema::Schema getSchemaV0();
fw::attr::Type getInputTypeV1();
fw::attr::Type getInputTypeV0();

// Orders `records` by the position of their input_id in `prior`; ids `prior` does not hold come
// last. Without prior records: by input_id.
void sortInputs(std::vector<integrationPolicyInputModel>& records,
                const std::vector<integrationPolicyInputModel>& prior);

// ---- secret variables (secrets.cpp) ----------------------------------------------------------------

// The private-state key of the secrets store.
inline constexpr const char* kSecretsKey = "secrets";

// Secret reference id -> the value configured for the variable that carries it.
class secretStore {
 public:
  static std::pair<secretStore, Diagnostics> load(const common::Context& ctx, const pvapi::PackagePolicy& policy,
                                                  const fw::privatestate::ProviderData& priv);
  Diagnostics Save(const common::Context& ctx, fw::privatestate::ProviderData* priv) const;

  std::map<std::string, nlohmann::json> entries;
};

// After a read: references whose value the store holds get it back.
Diagnostics HandleRespSecrets(const common::Context& ctx, pvapi::PackagePolicy* policy,
                              fw::privatestate::ProviderData* priv);
// After a create or update: references take the value the request gave the same variable, and the
// store learns it.
Diagnostics HandleReqRespSecrets(const common::Context& ctx, const pvapi::PackagePolicyRequest& req,
                                 pvapi::PackagePolicy* policy, fw::privatestate::ProviderData* priv);

// ---- the resource --------------------------------------------------------------------------------

class integrationPolicyResource : public fw::resource::Resource,
                                  public fw::resource::ResourceWithConfigure,
                                  public fw::resource::ResourceWithImportState,
                                  public fw::resource::ResourceWithUpgradeState {
 public:
  void Metadata(const common::Context& ctx, const fw::resource::MetadataRequest& req,
                fw::resource::MetadataResponse* resp) override;
  void Schema(const common::Context& ctx, const fw::resource::SchemaRequest& req,
              fw::resource::SchemaResponse* resp) override;
  void Configure(const common::Context& ctx, const fw::resource::ConfigureRequest& req,
                 fw::resource::ConfigureResponse* resp) override;
  void Create(const common::Context& ctx, const fw::resource::CreateRequest& req,
              fw::resource::CreateResponse* resp) override;
  void Read(const common::Context& ctx, const fw::resource::ReadRequest& req, fw::resource::ReadResponse* resp) override;
  void Update(const common::Context& ctx, const fw::resource::UpdateRequest& req,
              fw::resource::UpdateResponse* resp) override;
  void Delete(const common::Context& ctx, const fw::resource::DeleteRequest& req,
              fw::resource::DeleteResponse* resp) override;
  void ImportState(const common::Context& ctx, const fw::resource::ImportStateRequest& req,
                   fw::resource::ImportStateResponse* resp) override;
  std::map<int64_t, fw::resource::StateUpgrader> UpgradeState(const common::Context& ctx) override;

 private:
  // Create and update share every step but the call.
  void write(const common::Context& ctx, const fw::tfsdk::Plan& planData, bool update, fw::tfsdk::State* state,
             fw::privatestate::ProviderData* priv, Diagnostics* diags);

  clients::ApiClientPtr client_;
};

void upgradeV0(const common::Context& ctx, const fw::resource::UpgradeStateRequest& req,
               fw::resource::UpgradeStateResponse* resp);

std::shared_ptr<fw::resource::Resource> NewResource();

}  // namespace integration_policy
