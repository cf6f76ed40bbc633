// The integration policy resource.
#include "internal/clients/lookup.h"
#include "internal/clients/tavrin/tavrin.h"
#include "internal/tavrin/integration_policy/integration_policy.h"
#include "internal/utils/prior_state.h"
#include "internal/utils/typeutils.h"

namespace tavrin::integration_policy {

namespace types = framework::types;

namespace fw = framework;

void IntegrationPolicyResource::Metadata(const common::Context&, const fw::resource::MetadataRequest& req,
                                         fw::resource::MetadataResponse* resp) {
  resp->TypeName = req.ProviderTypeName + "_tavrin_integration_policy";
}

void IntegrationPolicyResource::Schema(const common::Context&, const fw::resource::SchemaRequest&,
                                       fw::resource::SchemaResponse* resp) {
  resp->Schema = GetSchema();
}

void IntegrationPolicyResource::Configure(const common::Context&, const fw::resource::ConfigureRequest& req,
                                          fw::resource::ConfigureResponse* resp) {
  auto [client, d] = clients::ConvertProviderData(req.ProviderData);
  resp->Diagnostics.Append(d);
  client_ = client;
}

void IntegrationPolicyResource::Write(const common::Context& ctx, const fw::tfsdk::Plan& planData, bool update,
                                      fw::tfsdk::State* state, fw::privatestate::ProviderData* priv,
                                      Diagnostics* diags) {
  IntegrationPolicyModel plan;
  diags->Append(planData.Get(ctx, &plan));
  if (diags->HasError()) return;
  auto [client, cd] = clients::TavrinClientOf(client_.get());
  diags->Append(cd);
  if (diags->HasError()) return;
  auto [body, bd] = plan.ToAPIModel(ctx, update);
  diags->Append(bd);
  if (diags->HasError()) return;
  auto [policy, d] = update ? clients::tavrin::UpdatePackagePolicy(ctx, *client, plan.PolicyID.ValueString(), body)
                            : clients::tavrin::CreatePackagePolicy(ctx, *client, body);
  diags->Append(d);
  if (!policy) return;
  if (!diags->HasError()) diags->Append(HandleReqRespSecrets(ctx, body, &*policy, priv));
  if (!diags->HasError()) diags->Append(plan.PopulateFromAPI(ctx, &*policy, InputSelection::kPlanned));
  if (diags->HasError()) {
    // A policy made but whose answer was refused: kept by its id beside the error, to be tainted and
    // replaced. An update keeps the state it had.
    if (!update) {
      plan.ID = plan.PolicyID = fw::types::StringValue(policy->Id);
      diags->Append(state->Set(ctx, plan));
    }
    return;
  }
  diags->Append(state->Set(ctx, plan));
}

void IntegrationPolicyResource::Create(const common::Context& ctx, const fw::resource::CreateRequest& req,
                                       fw::resource::CreateResponse* resp) {
  Write(ctx, req.Plan, false, &resp->State, &resp->Private, &resp->Diagnostics);
}

void IntegrationPolicyResource::Update(const common::Context& ctx, const fw::resource::UpdateRequest& req,
                                       fw::resource::UpdateResponse* resp) {
  Write(ctx, req.Plan, true, &resp->State, &resp->Private, &resp->Diagnostics);
}

void IntegrationPolicyResource::Read(const common::Context& ctx, const fw::resource::ReadRequest& req,
                                     fw::resource::ReadResponse* resp) {
  auto& diags = resp->Diagnostics;
  IntegrationPolicyModel state;
  diags.Append(req.State.Get(ctx, &state));
  if (diags.HasError()) return;
  auto [client, cd] = clients::TavrinClientOf(client_.get());
  diags.Append(cd);
  if (diags.HasError()) return;
  auto [policy, d] = clients::tavrin::GetPackagePolicy(ctx, *client, state.PolicyID.ValueString());
  diags.Append(d);
  if (diags.HasError()) return;
  if (!policy) {
    resp->State.RemoveResource(ctx);
    return;
  }
  diags.Append(HandleRespSecrets(ctx, &*policy, &resp->Private));
  if (diags.HasError()) return;
  // A state just imported holds policy_id alone (the id comes with the first answer): no inputs to go
  // by, so it takes all that Tavrin has.
  const auto selection = state.ID.IsNull() ? InputSelection::kAll : InputSelection::kListed;
  diags.Append(state.PopulateFromAPI(ctx, &*policy, selection));
  if (diags.HasError()) return;
  diags.Append(resp->State.Set(ctx, state));
}

void IntegrationPolicyResource::Delete(const common::Context& ctx, const fw::resource::DeleteRequest& req,
                                       fw::resource::DeleteResponse* resp) {
  auto& diags = resp->Diagnostics;
  IntegrationPolicyModel state;
  diags.Append(req.State.Get(ctx, &state));
  if (diags.HasError()) return;
  auto [client, cd] = clients::TavrinClientOf(client_.get());
  diags.Append(cd);
  if (diags.HasError()) return;
  const bool force = utils::IsKnown(state.Force) && state.Force.ValueBool();
  diags.Append(clients::tavrin::DeletePackagePolicy(ctx, *client, state.PolicyID.ValueString(), force));
}

void IntegrationPolicyResource::ImportState(const common::Context& ctx, const fw::resource::ImportStateRequest& req,
                                            fw::resource::ImportStateResponse* resp) {
  fw::resource::ImportStatePassthroughID(ctx, fw::path::Root("policy_id"), req, resp);
}

// The prior state is read by the upgrader rather than by the framework, which refuses the "" that
// version 0 may hold where a bool is stored.
std::map<int64_t, fw::resource::StateUpgrader> IntegrationPolicyResource::UpgradeState(const common::Context&) {
  return {{0, fw::resource::StateUpgrader{.StateUpgrader = UpgradeV0}}};
}

void UpgradeV0(const common::Context& ctx, const fw::resource::UpgradeStateRequest& req,
               fw::resource::UpgradeStateResponse* resp) {
  auto& diags = resp->Diagnostics;
  auto prior = utils::ReadPriorState(req.RawStateJSON, GetSchemaV0(), &diags);
  if (!prior) return;
  IntegrationPolicyModelV0 m;
  diags.Append(prior->Get(ctx, &m));
  if (diags.HasError()) return;
  // Version 0 wrote "" where there was no JSON; version 1 takes only valid JSON, so "" becomes null.
  auto emptyToNull = [](types::String& s) {
    if (!s.IsNull() && !s.IsUnknown() && s.ValueString().empty()) s = types::StringNull();
  };
  emptyToNull(m.VarsJson);
  const fw::path::Path at = fw::path::Root("input");
  auto inputs = utils::ListTypeAs<IntegrationPolicyInputModelV0>(ctx, m.Input, at, diags);
  if (inputs) {
    for (auto& in : *inputs) {
      emptyToNull(in.VarsJson);
      emptyToNull(in.StreamsJson);
    }
    m.Input = utils::ListValueFrom(ctx, inputs, GetInputTypeV0(), at, diags);
  }
  if (diags.HasError()) return;
  IntegrationPolicyModel out{m.ID,
                             m.PolicyID,
                             m.Name,
                             m.Namespace,
                             m.AgentPolicyID,
                             m.Description,
                             m.Enabled,
                             m.Force,
                             m.IntegrationName,
                             m.IntegrationVersion,
                             types::ListNull(GetInputTypeV1()),
                             Normalized(m.VarsJson)};
  if (inputs) {
    std::vector<IntegrationPolicyInputModel> v1;
    for (const auto& in : *inputs) {
      v1.push_back({in.InputID, in.Enabled, Normalized(in.StreamsJson), Normalized(in.VarsJson)});
    }
    out.Input = utils::ListValueFrom(ctx, std::optional(v1), GetInputTypeV1(), at, diags);
  } else if (!m.Input.IsNull()) {
    out.Input = types::ListUnknown(GetInputTypeV1());
  }
  if (diags.HasError()) return;
  diags.Append(resp->State.Set(ctx, out));
}

std::shared_ptr<fw::resource::Resource> NewResource() { return std::make_shared<IntegrationPolicyResource>(); }

}  // namespace tavrin::integration_policy
