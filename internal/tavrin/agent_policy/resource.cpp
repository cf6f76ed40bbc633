// The agent policy resource.
#include <algorithm>

#include "internal/clients/tavrin/tavrin.h"
#include "internal/tavrin/agent_policy/agent_policy.h"
#include "internal/tavrin/common.h"
#include "libs/framework/booldefault/booldefault.h"
#include "libs/framework/boolplanmodifier/boolplanmodifier.h"
#include "libs/framework/stringplanmodifier/stringplanmodifier.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace agent_policy {

namespace types = framework::types;

namespace fw = framework;
using fw::diag::Diagnostics;

fw::schema::Schema GetSchema() {
  auto optional = [](const char* description) {
    return fw::schema::StringAttribute{.Description = description, .Optional = true};
  };
  return fw::schema::Schema{
      .Description = "Creates a new Tavrin Agent Policy. See https://docs.pravine.dev/tavrin/agent-policies",
      .Attributes =
          {
              {"id", fw::schema::StringAttribute{.Description = "The ID of this resource.",
                                                 .Computed = true,
                                                 .PlanModifiers = {fw::stringplanmodifier::UseStateForUnknown()}}},
              {"policy_id", fw::schema::StringAttribute{.Description = "Unique identifier of the agent policy.",
                                                        .Optional = true,
                                                        .Computed = true,
                                                        .PlanModifiers = {fw::stringplanmodifier::UseStateForUnknown(),
                                                                          fw::stringplanmodifier::RequiresReplace()}}},
              {"name", fw::schema::StringAttribute{.Description = "The name of the agent policy.", .Required = true}},
              {"namespace",
               fw::schema::StringAttribute{.Description = "The namespace of the agent policy.", .Required = true}},
              {"description", optional("The description of the agent policy.")},
              {"data_output_id", optional("The identifier for the data output.")},
              {"monitoring_output_id", optional("The identifier for monitoring output.")},
              {"tavrin_server_host_id", optional("The identifier for the Tavrin server host.")},
              {"download_source_id", optional("The identifier for the Quenmar Agent binary download server.")},
              {"monitor_logs", fw::schema::BoolAttribute{.Description = "Enable collection of agent logs.",
                                                         .Optional = true,
                                                         .Computed = true,
                                                         .Default = fw::booldefault::StaticBool(false)}},
              {"monitor_metrics", fw::schema::BoolAttribute{.Description = "Enable collection of agent metrics.",
                                                            .Optional = true,
                                                            .Computed = true,
                                                            .Default = fw::booldefault::StaticBool(false)}},
              {"sys_monitoring",
               fw::schema::BoolAttribute{.Description = "Enable collection of system logs and metrics.",
                                         .Optional = true,
                                         .PlanModifiers = {fw::boolplanmodifier::RequiresReplace()}}},
              {"skip_destroy",
               fw::schema::BoolAttribute{.Description =
                                             "Set to true if you do not wish the agent policy to be deleted at destroy "
                                             "time, and instead just remove the agent policy from the Terraform state.",
                                         .Optional = true}},
          },
  };
}

namespace {

// Null gives none; an unknown value (a policy_id not yet known) is sent as the empty string.
std::optional<std::string> Text(const types::String& s) {
  if (s.IsNull()) return std::nullopt;
  if (s.IsUnknown()) return std::string();
  return s.ValueString();
}

bool IsTrue(const types::Bool& b) { return !b.IsNull() && !b.IsUnknown() && b.ValueBool(); }

types::String FromOptional(const std::optional<std::string>& s) {
  return s ? types::StringValue(*s) : types::StringNull();
}

template <class Body>
Body toBody(const AgentPolicyModel& m) {
  Body b;
  b.Name = m.Name.ValueString();
  b.Namespace = m.Namespace.ValueString();
  b.Description = Text(m.Description);
  b.DataOutputId = Text(m.DataOutputId);
  b.MonitoringOutputId = Text(m.MonitoringOutputId);
  b.TavrinServerHostId = Text(m.TavrinServerHostId);
  b.DownloadSourceId = Text(m.DownloadSourceId);
  std::vector<std::string> monitoring;
  if (IsTrue(m.MonitorLogs)) monitoring.push_back("logs");
  if (IsTrue(m.MonitorMetrics)) monitoring.push_back("metrics");
  b.MonitoringEnabled = std::move(monitoring);
  return b;
}

}  // namespace

pvapi::PostTavrinAgentPoliciesJSONRequestBody AgentPolicyModel::ToAPICreateModel() const {
  auto b = toBody<pvapi::PostTavrinAgentPoliciesJSONRequestBody>(*this);
  b.Id = Text(PolicyID);
  return b;
}

pvapi::PutTavrinAgentPoliciesAgentpolicyidJSONRequestBody AgentPolicyModel::ToAPIUpdateModel() const {
  return toBody<pvapi::PutTavrinAgentPoliciesAgentpolicyidJSONRequestBody>(*this);
}

void AgentPolicyModel::PopulateFromAPI(const pvapi::AgentPolicy* p) {
  if (p == nullptr) return;
  ID = types::StringValue(p->Id);
  PolicyID = types::StringValue(p->Id);
  DataOutputId = FromOptional(p->DataOutputId);
  Description = FromOptional(p->Description);
  DownloadSourceId = FromOptional(p->DownloadSourceId);
  TavrinServerHostId = FromOptional(p->TavrinServerHostId);
  MonitoringOutputId = FromOptional(p->MonitoringOutputId);
  // Both flags as the server has them: one turned off there shows as drift and is put back.
  auto listed = [&](const char* what) {
    const auto& list = p->MonitoringEnabled;
    return list && std::find(list->begin(), list->end(), what) != list->end();
  };
  MonitorLogs = types::BoolValue(listed("logs"));
  MonitorMetrics = types::BoolValue(listed("metrics"));
  Name = types::StringValue(p->Name);
  Namespace = types::StringValue(p->Namespace);
}

void AgentPolicyResource::Metadata(const common::Context&, const fw::resource::MetadataRequest& req,
                                   fw::resource::MetadataResponse* resp) {
  resp->TypeName = req.ProviderTypeName + "_tavrin_agent_policy";
}

void AgentPolicyResource::Schema(const common::Context&, const fw::resource::SchemaRequest&,
                                 fw::resource::SchemaResponse* resp) {
  resp->Schema = GetSchema();
}

void AgentPolicyResource::Configure(const common::Context&, const fw::resource::ConfigureRequest& req,
                                    fw::resource::ConfigureResponse* resp) {
  auto [client, d] = clients::ConvertProviderData(req.ProviderData);
  resp->Diagnostics.Append(d);
  client_ = client;
}

void AgentPolicyResource::Create(const common::Context& ctx, const fw::resource::CreateRequest& req,
                                 fw::resource::CreateResponse* resp) {
  auto& diags = resp->Diagnostics;
  AgentPolicyModel plan;
  diags.Append(req.Plan.Get(ctx, &plan));
  if (diags.HasError()) return;
  auto [client, cd] = tavrin_common::GetClient(client_);
  diags.Append(cd);
  if (diags.HasError()) return;
  auto [policy, d] = tavrin::CreateAgentPolicy(ctx, *client, IsTrue(plan.SysMonitoring), plan.ToAPICreateModel());
  diags.Append(d);
  if (diags.HasError()) return;
  plan.PopulateFromAPI(policy ? &*policy : nullptr);
  diags.Append(resp->State.Set(ctx, plan));
}

void AgentPolicyResource::Read(const common::Context& ctx, const fw::resource::ReadRequest& req,
                               fw::resource::ReadResponse* resp) {
  auto& diags = resp->Diagnostics;
  AgentPolicyModel state;
  diags.Append(req.State.Get(ctx, &state));
  if (diags.HasError()) return;
  auto [client, cd] = tavrin_common::GetClient(client_);
  diags.Append(cd);
  if (diags.HasError()) return;
  auto [policy, d] = tavrin::GetAgentPolicy(ctx, *client, state.PolicyID.IsNull() ? "" : state.PolicyID.ValueString());
  diags.Append(d);
  if (diags.HasError()) return;
  if (!policy) {
    resp->State.RemoveResource(ctx);
    return;
  }
  state.PopulateFromAPI(&*policy);
  diags.Append(resp->State.Set(ctx, state));
}

void AgentPolicyResource::Update(const common::Context& ctx, const fw::resource::UpdateRequest& req,
                                 fw::resource::UpdateResponse* resp) {
  auto& diags = resp->Diagnostics;
  AgentPolicyModel plan;
  diags.Append(req.Plan.Get(ctx, &plan));
  if (diags.HasError()) return;
  auto [client, cd] = tavrin_common::GetClient(client_);
  diags.Append(cd);
  if (diags.HasError()) return;
  auto [policy, d] = tavrin::UpdateAgentPolicy(ctx, *client, plan.PolicyID.ValueString(), plan.ToAPIUpdateModel());
  diags.Append(d);
  if (diags.HasError()) return;
  plan.PopulateFromAPI(policy ? &*policy : nullptr);
  diags.Append(resp->State.Set(ctx, plan));
}

void AgentPolicyResource::Delete(const common::Context& ctx, const fw::resource::DeleteRequest& req,
                                 fw::resource::DeleteResponse* resp) {
  auto& diags = resp->Diagnostics;
  AgentPolicyModel state;
  diags.Append(req.State.Get(ctx, &state));
  if (diags.HasError()) return;
  auto [client, cd] = tavrin_common::GetClient(client_);
  diags.Append(cd);
  if (diags.HasError()) return;
  if (IsTrue(state.SkipDestroy)) {
    tfplugin::tflog::Debug(ctx, "Skipping destroy of Agent Policy", {{"policy_id", state.PolicyID.ValueString()}});
    return;
  }
  diags.Append(tavrin::DeleteAgentPolicy(ctx, *client, state.PolicyID.ValueString()));
}

void AgentPolicyResource::ImportState(const common::Context& ctx, const fw::resource::ImportStateRequest& req,
                                      fw::resource::ImportStateResponse* resp) {
  fw::resource::ImportStatePassthroughID(ctx, fw::path::Root("policy_id"), req, resp);
}

std::shared_ptr<fw::resource::Resource> NewResource() { return std::make_shared<AgentPolicyResource>(); }

}  // namespace agent_policy
