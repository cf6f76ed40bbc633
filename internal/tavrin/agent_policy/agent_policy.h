#pragma once
// `orvalis_tavrin_agent_policy`: one Tavrin agent policy.
#include <memory>

#include "internal/clients/api_client.h"
#include "generated/pvapi/client.h"
#include "libs/framework/resource/resource.h"

namespace agent_policy {

namespace fw = framework;
namespace types = framework::types;

struct agentPolicyModel {
  types::String ID;
  types::String PolicyID;
  types::String Name;
  types::String Namespace;
  types::String Description;
  types::String DataOutputId;
  types::String MonitoringOutputId;
  types::String TavrinServerHostId;
  types::String DownloadSourceId;
  types::Bool MonitorLogs;
  types::Bool MonitorMetrics;
  types::Bool SysMonitoring;
  types::Bool SkipDestroy;
  TFSDK_MODEL(agentPolicyModel, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(PolicyID, "policy_id"), TFSDK_FIELD(Name, "name"),
              TFSDK_FIELD(Namespace, "namespace"), TFSDK_FIELD(Description, "description"),
              TFSDK_FIELD(DataOutputId, "data_output_id"), TFSDK_FIELD(MonitoringOutputId, "monitoring_output_id"),
              TFSDK_FIELD(TavrinServerHostId, "tavrin_server_host_id"),
              TFSDK_FIELD(DownloadSourceId, "download_source_id"), TFSDK_FIELD(MonitorLogs, "monitor_logs"),
              TFSDK_FIELD(MonitorMetrics, "monitor_metrics"), TFSDK_FIELD(SysMonitoring, "sys_monitoring"),
              TFSDK_FIELD(SkipDestroy, "skip_destroy"));

  pvapi::PostTavrinAgentPoliciesJSONRequestBody toAPICreateModel() const;
  pvapi::PutTavrinAgentPoliciesAgentpolicyidJSONRequestBody toAPIUpdateModel() const;
  void populateFromAPI(const pvapi::AgentPolicy* policy);
};

fw::schema::Schema getSchema();

class agentPolicyResource : public fw::resource::Resource,
                            public fw::resource::ResourceWithConfigure,
                            public fw::resource::ResourceWithImportState {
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

 private:
  clients::ApiClientPtr client_;
};

std::shared_ptr<fw::resource::Resource> NewResource();

}  // namespace agent_policy
