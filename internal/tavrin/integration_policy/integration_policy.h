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

namespace tavrin::integration_policy {

using framework::diag::Diagnostics;
using Normalized = framework::jsontypes::Normalized;

// Which inputs a state filled from an answer holds. Tavrin answers every input of the package, the
// ones nobody configured included (disabled), so the state must not simply take them all.
enum class InputSelection {
  kPlanned,  // after create and update: exactly the plan's inputs, in its order
  kListed,   // after a refresh: the prior state's inputs that the answer still has, in their order, each
             // one's JSON kept to what the prior state holds (Tavrin adds the package's defaults)
  kAll,      // after an import: every returned input, by input_id
};

struct IntegrationPolicyInputModel {
  framework::types::String InputID;
  framework::types::Bool Enabled;
  Normalized StreamsJson;
  Normalized VarsJson;
  TFSDK_MODEL(IntegrationPolicyInputModel, TFSDK_FIELD(InputID, "input_id"), TFSDK_FIELD(Enabled, "enabled"),
              TFSDK_FIELD(StreamsJson, "streams_json"), TFSDK_FIELD(VarsJson, "vars_json"));
};

struct IntegrationPolicyModel {
  framework::types::String ID;
  framework::types::String PolicyID;
  framework::types::String Name;
  framework::types::String Namespace;
  framework::types::String AgentPolicyID;
  framework::types::String Description;
  framework::types::Bool Enabled;
  framework::types::Bool Force;
  framework::types::String IntegrationName;
  framework::types::String IntegrationVersion;
  framework::types::List Input;
  Normalized VarsJson;
  TFSDK_MODEL(IntegrationPolicyModel, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(PolicyID, "policy_id"),
              TFSDK_FIELD(Name, "name"), TFSDK_FIELD(Namespace, "namespace"),
              TFSDK_FIELD(AgentPolicyID, "agent_policy_id"), TFSDK_FIELD(Description, "description"),
              TFSDK_FIELD(Enabled, "enabled"), TFSDK_FIELD(Force, "force"),
              TFSDK_FIELD(IntegrationName, "integration_name"), TFSDK_FIELD(IntegrationVersion, "integration_version"),
              TFSDK_FIELD(Input, "input"), TFSDK_FIELD(VarsJson, "vars_json"));

  // The create body (`update` false: no "id" unless policy_id is configured) or the update body.
  std::pair<pvapi::PackagePolicyRequest, Diagnostics> ToAPIModel(const common::Context& ctx, bool update) const;
  // Fills the model from an answer; `selection` says which inputs, the current `input` list being
  // the plan's or the prior state's. A null or unknown list gives nothing to go by: every input.
  Diagnostics PopulateFromAPI(const common::Context& ctx, const pvapi::PackagePolicy* policy, InputSelection selection);
};

// Schema version 0: the same attributes, with plain strings for the JSON ones (empty for none).
struct IntegrationPolicyInputModelV0 {
  framework::types::String InputID;
  framework::types::Bool Enabled;
  framework::types::String StreamsJson;
  framework::types::String VarsJson;
  TFSDK_MODEL(IntegrationPolicyInputModelV0, TFSDK_FIELD(InputID, "input_id"), TFSDK_FIELD(Enabled, "enabled"),
              TFSDK_FIELD(StreamsJson, "streams_json"), TFSDK_FIELD(VarsJson, "vars_json"));
};
struct IntegrationPolicyModelV0 {
  framework::types::String ID, PolicyID, Name, Namespace, AgentPolicyID, Description;
  framework::types::Bool Enabled, Force;
  framework::types::String IntegrationName, IntegrationVersion;
  framework::types::List Input;
  framework::types::String VarsJson;
  TFSDK_MODEL(IntegrationPolicyModelV0, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(PolicyID, "policy_id"),
              TFSDK_FIELD(Name, "name"), TFSDK_FIELD(Namespace, "namespace"),
              TFSDK_FIELD(AgentPolicyID, "agent_policy_id"), TFSDK_FIELD(Description, "description"),
              TFSDK_FIELD(Enabled, "enabled"), TFSDK_FIELD(Force, "force"),
              TFSDK_FIELD(IntegrationName, "integration_name"), TFSDK_FIELD(IntegrationVersion, "integration_version"),
              TFSDK_FIELD(Input, "input"), TFSDK_FIELD(VarsJson, "vars_json"));
};

framework::schema::Schema GetSchema();
framework::schema::Schema GetSchemaV0();
framework::attr::Type GetInputTypeV1();
framework::attr::Type GetInputTypeV0();

// The input list of a new state from the records of an answer and the plan's or prior state's
// records (`listed`; none: every answered record, by input_id).
std::vector<IntegrationPolicyInputModel> SelectInputs(
    std::vector<IntegrationPolicyInputModel> answered,
    const std::optional<std::vector<IntegrationPolicyInputModel>>& listed, InputSelection selection);

// ---- secret variables (secrets.cpp) ----------------------------------------------------------------

// The private-state key of the secrets store.
inline constexpr const char* kSecretsKey = "secrets";

// Secret reference id -> the value configured for the variable that carries it.
class SecretStore {
 public:
  static std::pair<SecretStore, Diagnostics> Load(const common::Context& ctx, const pvapi::PackagePolicy& policy,
                                                  const framework::privatestate::ProviderData& priv);
  Diagnostics Save(const common::Context& ctx, framework::privatestate::ProviderData* priv) const;

  std::map<std::string, nlohmann::json> entries;
};

// After a read: references whose value the store holds get it back.
Diagnostics HandleRespSecrets(const common::Context& ctx, pvapi::PackagePolicy* policy,
                              framework::privatestate::ProviderData* priv);
// After a create or update: references take the value the request gave the same variable, and the
// store learns it.
Diagnostics HandleReqRespSecrets(const common::Context& ctx, const pvapi::PackagePolicyRequest& req,
                                 pvapi::PackagePolicy* policy, framework::privatestate::ProviderData* priv);

// ---- the resource --------------------------------------------------------------------------------

class IntegrationPolicyResource : public framework::resource::Resource,
                                  public framework::resource::ResourceWithConfigure,
                                  public framework::resource::ResourceWithImportState,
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
  void ImportState(const common::Context& ctx, const framework::resource::ImportStateRequest& req,
                   framework::resource::ImportStateResponse* resp) override;
  std::map<int64_t, framework::resource::StateUpgrader> UpgradeState(const common::Context& ctx) override;

 private:
  // Create and update share every step but the call.
  void Write(const common::Context& ctx, const framework::tfsdk::Plan& planData, bool update,
             framework::tfsdk::State* state, framework::privatestate::ProviderData* priv, Diagnostics* diags);

  clients::ApiClientPtr client_;
};

void UpgradeV0(const common::Context& ctx, const framework::resource::UpgradeStateRequest& req,
               framework::resource::UpgradeStateResponse* resp);

std::shared_ptr<framework::resource::Resource> NewResource();

}  // namespace tavrin::integration_policy
