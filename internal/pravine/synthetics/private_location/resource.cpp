// The private location resource.
#include "internal/pravine/synthetics/private_location/private_location.h"
#include "internal/utils/typeutils.h"
#include "libs/framework/listplanmodifier/listplanmodifier.h"
#include "libs/framework/stringplanmodifier/stringplanmodifier.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace private_location {

namespace types = framework::types;

namespace fw = framework;

pvapi::PrivateLocationConfig TfModelV0::ToPrivateLocationConfig(const common::Context& ctx) const {
  pvapi::PrivateLocationConfig c;
  c.Label = Label.ValueString();
  c.AgentPolicyId = AgentPolicyId.ValueString();
  Diagnostics d;
  c.Tags = utils::ListTypeToSlice_String(ctx, Tags, fw::path::Root("tags"), d).value_or(std::vector<std::string>{});
  if (Geo) c.Geo = Geo->ToSyntheticGeoConfig();
  return c;
}

TfModelV0 ToModelV0(const common::Context& ctx, const pvapi::PrivateLocation& l) {
  TfModelV0 m;
  m.ID = types::StringValue(l.Id);
  m.Label = types::StringValue(l.Label);
  m.AgentPolicyId = types::StringValue(l.AgentPolicyId);
  utils::Slice<std::string> tags;
  if (!l.Tags.empty()) tags = l.Tags;
  Diagnostics d;
  m.Tags = utils::SliceToListType_String(ctx, tags, fw::path::Root("tags"), d);
  m.Geo = synthetics::FromSyntheticGeoConfig(l.Geo);
  return m;
}

std::pair<std::string, Diagnostics> TryReadCompositeId(const std::string& id) {
  if (id.find('/') == std::string::npos) return {id, {}};
  auto [parsed, d] = synthetics::GetCompositeId(id);
  if (!parsed) return {std::string(), d};
  return {parsed->ResourceId, {}};
}

fw::schema::Schema PrivateLocationSchema() {
  auto replaced = [](const std::string& description, bool required) {
    return fw::schema::StringAttribute{
        .Description = description,
        .Required = required,
        .Computed = !required,
        .PlanModifiers = {fw::stringplanmodifier::UseStateForUnknown(), fw::stringplanmodifier::RequiresReplace()}};
  };
  return fw::schema::Schema{
      .Description =
          "Synthetics private location config, see the create-private-location API of Pravine's synthetics "
          "documentation for more details.",
      .Attributes =
          {
              {"id",
               replaced("Generated id for the private location. For monitor setup please use private location label.",
                        false)},
              {"label", replaced("A label for the private location, used as unique identifier", true)},
              {"agent_policy_id",
               replaced("The ID of the agent policy associated with the private location. To create a "
                        "private location for a Tavrin policy, the policy must exist first.",
                        true)},
              {"tags", fw::schema::ListAttribute{.Description = "An array of tags to categorize the private location.",
                                                 .Optional = true,
                                                 .ElementType = types::StringType,
                                                 .PlanModifiers = {fw::listplanmodifier::UseStateForUnknown(),
                                                                   fw::listplanmodifier::RequiresReplace()}}},
              {"geo",
               fw::schema::SingleNestedAttribute{
                   .Description = "Geographic coordinates (WGS84) for the location",
                   .Optional = true,
                   .Attributes = {{"lat", fw::schema::Float64Attribute{.Description = "The latitude of the location.",
                                                                       .Required = true}},
                                  {"lon", fw::schema::Float64Attribute{.Description = "The longitude of the location.",
                                                                       .Required = true}}}}},
          },
  };
}

void PrivateLocationResource::Metadata(const common::Context&, const fw::resource::MetadataRequest& req,
                        fw::resource::MetadataResponse* resp) {
  resp->TypeName = req.ProviderTypeName + "_pravine_synthetics_private_location";
}

void PrivateLocationResource::Schema(const common::Context&, const fw::resource::SchemaRequest&, fw::resource::SchemaResponse* resp) {
  resp->Schema = PrivateLocationSchema();
}

void PrivateLocationResource::Configure(const common::Context&, const fw::resource::ConfigureRequest& req,
                         fw::resource::ConfigureResponse* resp) {
  auto [client, d] = clients::ConvertProviderData(req.ProviderData);
  resp->Diagnostics.Append(d);
  client_ = client;
}

void PrivateLocationResource::Create(const common::Context& ctx, const fw::resource::CreateRequest& req,
                      fw::resource::CreateResponse* resp) {
  auto& diags = resp->Diagnostics;
  auto rest = synthetics::GetPravineClient(*this, diags);
  if (!rest) return;
  TfModelV0 plan;
  diags.Append(req.Plan.Get(ctx, &plan));
  if (diags.HasError()) return;
  auto created = rest->API->PravineSynthetics->PrivateLocation->Create(ctx, plan.ToPrivateLocationConfig(ctx));
  if (!created.ok()) {
    diags.AddError("Failed to create private location `" + plan.Label.ValueString() + "`", created.error().message());
    return;
  }
  diags.Append(resp->State.Set(ctx, ToModelV0(ctx, *created)));
}

void PrivateLocationResource::Read(const common::Context& ctx, const fw::resource::ReadRequest& req, fw::resource::ReadResponse* resp) {
  auto& diags = resp->Diagnostics;
  auto rest = synthetics::GetPravineClient(*this, diags);
  if (!rest) return;
  TfModelV0 state;
  diags.Append(req.State.Get(ctx, &state));
  if (diags.HasError()) return;
  auto [id, idd] = TryReadCompositeId(state.ID.ValueString());
  diags.Append(idd);
  if (diags.HasError()) return;
  auto location = rest->API->PravineSynthetics->PrivateLocation->Get(ctx, id);
  if (!location.ok()) {
    auto api = pvapi::AsAPIError(location.error());
    if (api && api->Code == 404) {
      resp->State.RemoveResource(ctx);
      return;
    }
    diags.AddError("Failed to get private location `" + id + "`", location.error().message());
    return;
  }
  diags.Append(resp->State.Set(ctx, ToModelV0(ctx, *location)));
}

void PrivateLocationResource::Update(const common::Context& ctx, const fw::resource::UpdateRequest&, fw::resource::UpdateResponse* resp) {
  tfplugin::tflog::Warn(ctx, "Update isn't supported for orvalis__pravine_synthetics_private_location");
  resp->Diagnostics.AddError("synthetics private location update not supported",
                             "Synthetics private location could only be replaced. Please, note, that only unused "
                             "locations could be deleted.");
}

void PrivateLocationResource::Delete(const common::Context& ctx, const fw::resource::DeleteRequest& req,
                      fw::resource::DeleteResponse* resp) {
  auto& diags = resp->Diagnostics;
  auto rest = synthetics::GetPravineClient(*this, diags);
  if (!rest) return;
  TfModelV0 state;
  diags.Append(req.State.Get(ctx, &state));
  if (diags.HasError()) return;
  auto [id, idd] = TryReadCompositeId(state.ID.ValueString());
  diags.Append(idd);
  if (diags.HasError()) return;
  auto st = rest->API->PravineSynthetics->PrivateLocation->Delete(ctx, id);
  if (!st.ok()) diags.AddError("Failed to delete private location `" + id + "`", st.error().message());
}

void PrivateLocationResource::ImportState(const common::Context& ctx, const fw::resource::ImportStateRequest& req,
                           fw::resource::ImportStateResponse* resp) {
  fw::resource::ImportStatePassthroughID(ctx, fw::path::Root("id"), req, resp);
}

std::shared_ptr<fw::resource::Resource> NewResource() { return std::make_shared<PrivateLocationResource>(); }

}  // namespace private_location
