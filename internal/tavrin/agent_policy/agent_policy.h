/*
 * Declares the data model of one agent policy and the resource that manages it through the API
 * client. The model stands between two forms: its field table ties it to the Terraform attributes,
 * and its methods build the API's create and update bodies or take a policy from the API back in.
 * The resource object itself holds just the client; plans, states and results travel through the
 * request and response of each call.
 */
#pragma once
// `orvalis_tavrin_agent_policy`: one Tavrin agent policy.
#include <memory>

#include "generated/pvapi/client.h"
#include "internal/clients/api_client.h"
#include "libs/framework/resource/resource.h"

namespace tavrin::agent_policy {

// The fields are framework types rather than plain strings and bools, so that null and unknown
// stay distinct from "" and false. A new attribute needs a field here, an entry in the table below
// and one in GetSchema under the same name.
struct AgentPolicyModel {
  framework::types::String ID;
  framework::types::String PolicyID;
  framework::types::String Name;
  framework::types::String Namespace;
  framework::types::String Description;
  framework::types::String DataOutputId;
  framework::types::String MonitoringOutputId;
  framework::types::String TavrinServerHostId;
  framework::types::String DownloadSourceId;
  framework::types::Bool MonitorLogs;
  framework::types::Bool MonitorMetrics;
  framework::types::Bool SysMonitoring;
  framework::types::Bool SkipDestroy;
  // Links each field to its attribute name, for example DataOutputId to "data_output_id". The
  // names are plain texts, so a misspelt one is not caught by the compiler.
  TFSDK_MODEL(AgentPolicyModel, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(PolicyID, "policy_id"), TFSDK_FIELD(Name, "name"),
              TFSDK_FIELD(Namespace, "namespace"), TFSDK_FIELD(Description, "description"),
              TFSDK_FIELD(DataOutputId, "data_output_id"), TFSDK_FIELD(MonitoringOutputId, "monitoring_output_id"),
              TFSDK_FIELD(TavrinServerHostId, "tavrin_server_host_id"),
              TFSDK_FIELD(DownloadSourceId, "download_source_id"), TFSDK_FIELD(MonitorLogs, "monitor_logs"),
              TFSDK_FIELD(MonitorMetrics, "monitor_metrics"), TFSDK_FIELD(SysMonitoring, "sys_monitoring"),
              TFSDK_FIELD(SkipDestroy, "skip_destroy"));

  // Builds the body from this model without changing it, as does the update below; PopulateFromAPI
  // is the method that writes into the model.
  pvapi::PostTavrinAgentPoliciesJSONRequestBody ToAPICreateModel() const;
  // With the prior state, also what the configuration dropped, cleared in the form Tavrin takes.
  pvapi::PutTavrinAgentPoliciesAgentpolicyidJSONRequestBody ToAPIUpdateModel(
      const AgentPolicyModel* prior = nullptr) const;
  void PopulateFromAPI(const pvapi::AgentPolicy* policy);
};

// Set and true: a null or unknown flag counts as false.
bool IsTrue(const framework::types::Bool& b);

// A free function, so the schema can be had without a resource object or a client.
framework::schema::Schema GetSchema();

class AgentPolicyResource : public framework::resource::Resource,
                            public framework::resource::ResourceWithConfigure,
                            public framework::resource::ResourceWithImportState {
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

 private:
  // No constructor takes a client and NewResource has no parameters, so it has to arrive through
  // Configure before the methods that call the API can use it.
  clients::ApiClientPtr client_;
};

// Returns the resource under its base type, not yet configured.
std::shared_ptr<framework::resource::Resource> NewResource();

}  // namespace tavrin::agent_policy
