// The integration package resource: installs on create, uninstalls on destroy.
#include "internal/clients/lookup.h"
#include "internal/clients/tavrin/tavrin.h"
#include "internal/tavrin/integration/integration.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace tavrin::integration {

namespace types = framework::types;

namespace fw = framework;
using fw::diag::Diagnostics;

void IntegrationResource::Metadata(const common::Context&, const fw::resource::MetadataRequest& req,
                                   fw::resource::MetadataResponse* resp) {
  resp->TypeName = req.ProviderTypeName + "_tavrin_integration";
}

void IntegrationResource::Schema(const common::Context&, const fw::resource::SchemaRequest&,
                                 fw::resource::SchemaResponse* resp) {
  resp->Schema = GetSchema();
}

void IntegrationResource::Configure(const common::Context&, const fw::resource::ConfigureRequest& req,
                                    fw::resource::ConfigureResponse* resp) {
  auto [holder, d] = clients::ConvertProviderData(req.ProviderData);
  resp->Diagnostics.Append(d);
  client_ = holder;
}

namespace {

bool SetID(IntegrationModel& m, Diagnostics& diags) {
  auto id = IntegrationID(m.Name.ValueString(), m.Version.ValueString());
  if (!id.ok()) {
    diags.AddError(id.error().message(), "");
    return false;
  }
  m.ID = types::StringValue(*id);
  return true;
}

}  // namespace

Diagnostics IntegrationResource::Install(const common::Context& ctx, const fw::tfsdk::Plan& planData,
                                         fw::tfsdk::State* state) {
  Diagnostics diags;
  IntegrationModel plan;
  diags.Append(planData.Get(ctx, &plan));
  if (diags.HasError()) return diags;
  auto [tc, td] = clients::TavrinClientOf(client_.get());
  diags.Append(td);
  if (diags.HasError()) return diags;
  diags.Append(clients::tavrin::InstallPackage(ctx, *tc, plan.Name.ValueString(), plan.Version.ValueString(),
                                               plan.Force.ValueBool()));
  if (diags.HasError()) return diags;
  if (!SetID(plan, diags)) return diags;
  diags.Append(state->Set(ctx, plan));
  return diags;
}

void IntegrationResource::Create(const common::Context& ctx, const fw::resource::CreateRequest& req,
                                 fw::resource::CreateResponse* resp) {
  resp->Diagnostics.Append(Install(ctx, req.Plan, &resp->State));
}

void IntegrationResource::Update(const common::Context& ctx, const fw::resource::UpdateRequest& req,
                                 fw::resource::UpdateResponse* resp) {
  resp->Diagnostics.Append(Install(ctx, req.Plan, &resp->State));
}

void IntegrationResource::Read(const common::Context& ctx, const fw::resource::ReadRequest& req,
                               fw::resource::ReadResponse* resp) {
  auto& diags = resp->Diagnostics;
  IntegrationModel state;
  diags.Append(req.State.Get(ctx, &state));
  if (diags.HasError()) return;
  auto [tc, td] = clients::TavrinClientOf(client_.get());
  diags.Append(td);
  if (diags.HasError()) return;
  auto [pkg, gd] = clients::tavrin::GetPackage(ctx, *tc, state.Name.ValueString(), state.Version.ValueString());
  diags.Append(gd);
  if (diags.HasError()) {
    resp->State.RemoveResource(ctx);
    return;
  }
  if (pkg && pkg->Status && *pkg->Status != "installed") {
    resp->State.RemoveResource(ctx);
    return;
  }
  if (!SetID(state, diags)) return;
  diags.Append(resp->State.Set(ctx, state));
}

void IntegrationResource::Delete(const common::Context& ctx, const fw::resource::DeleteRequest& req,
                                 fw::resource::DeleteResponse* resp) {
  auto& diags = resp->Diagnostics;
  IntegrationModel state;
  diags.Append(req.State.Get(ctx, &state));
  if (diags.HasError()) return;
  auto [tc, td] = clients::TavrinClientOf(client_.get());
  diags.Append(td);
  if (diags.HasError()) return;
  if (state.SkipDestroy.ValueBool()) {
    tfplugin::tflog::Debug(ctx, "Skipping uninstall of integration package",
                           {{"name", state.Name.ValueString()}, {"version", state.Version.ValueString()}});
    return;
  }
  diags.Append(clients::tavrin::Uninstall(ctx, *tc, state.Name.ValueString(), state.Version.ValueString(),
                                          state.Force.ValueBool()));
}

std::shared_ptr<fw::resource::Resource> NewResource() { return std::make_shared<IntegrationResource>(); }

}  // namespace tavrin::integration
