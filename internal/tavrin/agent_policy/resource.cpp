// The agent policy resource.
#include "internal/clients/lookup.h"
#include "internal/clients/tavrin/tavrin.h"
#include "internal/tavrin/agent_policy/agent_policy.h"
#include "internal/utils/planmodifiers/answerform.h"
#include "internal/utils/typeutils.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace tavrin::agent_policy {

namespace fw = framework;
using fw::diag::Diagnostics;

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
  auto [client, cd] = clients::TavrinClientOf(client_.get());
  diags.Append(cd);
  if (diags.HasError()) return;
  auto [policy, d] =
      clients::tavrin::CreateAgentPolicy(ctx, *client, IsTrue(plan.SysMonitoring), plan.ToAPICreateModel());
  diags.Append(d);
  if (diags.HasError()) {
    // Made, but its answer refused: recorded by its id beside the error, Terraform taints it and the
    // next apply replaces it instead of making another.
    if (policy) {
      plan.ID = plan.PolicyID = fw::types::StringValue(policy->Id);
      diags.Append(resp->State.Set(ctx, plan));
    }
    return;
  }
  plan.PopulateFromAPI(policy ? &*policy : nullptr);
  diags.Append(utils::planmodifiers::MarkWholeAnswer(ctx, &resp->Private, false));
  diags.Append(resp->State.Set(ctx, plan));
}

void AgentPolicyResource::Read(const common::Context& ctx, const fw::resource::ReadRequest& req,
                               fw::resource::ReadResponse* resp) {
  auto& diags = resp->Diagnostics;
  AgentPolicyModel state;
  diags.Append(req.State.Get(ctx, &state));
  if (diags.HasError()) return;
  auto [client, cd] = clients::TavrinClientOf(client_.get());
  diags.Append(cd);
  if (diags.HasError()) return;
  auto [policy, d] =
      clients::tavrin::GetAgentPolicy(ctx, *client, state.PolicyID.IsNull() ? "" : state.PolicyID.ValueString());
  diags.Append(d);
  if (diags.HasError()) return;
  if (!policy) {
    resp->State.RemoveResource(ctx);
    return;
  }
  // After an import the state holds only what Tavrin answers: whether system monitoring was set up
  // at create is not among it.
  const bool imported = !utils::IsKnown(state.Name);
  state.PopulateFromAPI(&*policy);
  if (imported) diags.Append(utils::planmodifiers::MarkWholeAnswer(ctx, &resp->Private, true));
  diags.Append(resp->State.Set(ctx, state));
}

void AgentPolicyResource::Update(const common::Context& ctx, const fw::resource::UpdateRequest& req,
                                 fw::resource::UpdateResponse* resp) {
  auto& diags = resp->Diagnostics;
  AgentPolicyModel plan, prior;
  diags.Append(req.Plan.Get(ctx, &plan));
  diags.Append(req.State.Get(ctx, &prior));
  if (diags.HasError()) return;
  auto [client, cd] = clients::TavrinClientOf(client_.get());
  diags.Append(cd);
  if (diags.HasError()) return;
  auto [policy, d] =
      clients::tavrin::UpdateAgentPolicy(ctx, *client, plan.PolicyID.ValueString(), plan.ToAPIUpdateModel(&prior));
  diags.Append(d);
  if (diags.HasError()) return;
  plan.PopulateFromAPI(policy ? &*policy : nullptr);
  diags.Append(utils::planmodifiers::MarkWholeAnswer(ctx, &resp->Private, false));
  diags.Append(resp->State.Set(ctx, plan));
}

void AgentPolicyResource::Delete(const common::Context& ctx, const fw::resource::DeleteRequest& req,
                                 fw::resource::DeleteResponse* resp) {
  auto& diags = resp->Diagnostics;
  AgentPolicyModel state;
  diags.Append(req.State.Get(ctx, &state));
  if (diags.HasError()) return;
  auto [client, cd] = clients::TavrinClientOf(client_.get());
  diags.Append(cd);
  if (diags.HasError()) return;
  if (IsTrue(state.SkipDestroy)) {
    tfplugin::tflog::Debug(ctx, "Skipping destroy of Agent Policy", {{"policy_id", state.PolicyID.ValueString()}});
    return;
  }
  diags.Append(clients::tavrin::DeleteAgentPolicy(ctx, *client, state.PolicyID.ValueString()));
}

void AgentPolicyResource::ImportState(const common::Context& ctx, const fw::resource::ImportStateRequest& req,
                                      fw::resource::ImportStateResponse* resp) {
  fw::resource::ImportStatePassthroughID(ctx, fw::path::Root("policy_id"), req, resp);
}

std::shared_ptr<fw::resource::Resource> NewResource() { return std::make_shared<AgentPolicyResource>(); }

}  // namespace tavrin::agent_policy
