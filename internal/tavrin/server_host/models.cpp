// The server host's schema and its conversions to and from Tavrin's server-host records.
#include "internal/tavrin/server_host/server_host.h"
#include "internal/utils/typeutils.h"
#include "libs/framework/boolplanmodifier/boolplanmodifier.h"
#include "libs/framework/listvalidator/listvalidator.h"
#include "libs/framework/stringplanmodifier/stringplanmodifier.h"

namespace server_host {

namespace types = framework::types;

namespace fw = framework;
using fw::diag::Diagnostics;
using fw::path::Root;

fw::schema::Schema GetSchema() {
  return fw::schema::Schema{
      .Description = "Creates a new Tavrin Server Host.",
      .Attributes =
          {
              {"id", fw::schema::StringAttribute{.Description = "The ID of this resource.",
                                                 .Computed = true,
                                                 .PlanModifiers = {fw::stringplanmodifier::UseStateForUnknown()}}},
              // Tavrin cannot rename a host's identifier: another one is another host. The prior
              // value is kept when unconfigured, so that an update has the identifier to send.
              {"host_id", fw::schema::StringAttribute{.Description = "Unique identifier of the Tavrin server host.",
                                                      .Optional = true,
                                                      .Computed = true,
                                                      .PlanModifiers = {fw::stringplanmodifier::UseStateForUnknown(),
                                                                        fw::stringplanmodifier::RequiresReplace()}}},
              {"name",
               fw::schema::StringAttribute{.Description = "The name of the Tavrin server host.", .Required = true}},
              {"hosts",
               fw::schema::ListAttribute{.Description = "A list of hosts.",
                                         .Required = true,
                                         .ElementType = types::StringType,
                                         .Validators = {fw::listvalidator::SizeAtLeast(1)}}},
              // Computed as well: Tavrin answers the flag also when it was not configured.
              {"default",
               fw::schema::BoolAttribute{.Description = "Set as default.",
                                         .Optional = true,
                                         .Computed = true,
                                         .PlanModifiers = {fw::boolplanmodifier::UseStateForUnknown()}}},
          },
  };
}

std::pair<pvapi::PostTavrinTavrinServerHostsJSONRequestBody, Diagnostics> ServerHostModel::ToAPICreateModel(
    const common::Context& ctx) const {
  Diagnostics diags;
  pvapi::PostTavrinTavrinServerHostsJSONRequestBody body;
  body.HostUrls = utils::ListTypeToSlice_String(ctx, Hosts, Root("hosts"), diags);
  // An unconfigured identifier is left to Tavrin.
  if (utils::IsKnown(HostID)) body.Id = HostID.ValueString();
  if (utils::IsKnown(Default)) body.IsDefault = Default.ValueBool();
  body.Name = Name.ValueString();
  return {std::move(body), diags};
}

std::pair<pvapi::PutTavrinTavrinServerHostsItemidJSONRequestBody, Diagnostics> ServerHostModel::ToAPIUpdateModel(
    const common::Context& ctx) const {
  Diagnostics diags;
  pvapi::PutTavrinTavrinServerHostsItemidJSONRequestBody body;
  body.HostUrls = utils::ListTypeToSlice_String(ctx, Hosts, Root("hosts"), diags);
  if (utils::IsKnown(Default)) body.IsDefault = Default.ValueBool();
  if (!Name.IsNull()) body.Name = Name.ValueString();
  return {std::move(body), diags};
}

Diagnostics ServerHostModel::PopulateFromAPI(const common::Context& ctx, const std::optional<pvapi::ServerHost>& host) {
  Diagnostics diags;
  if (!host) return diags;
  Id = types::StringValue(host->Id);
  HostID = types::StringValue(host->Id);
  Name = types::StringValue(host->Name);
  Hosts = utils::SliceToListType_String(ctx, host->HostUrls, Root("hosts"), diags);
  Default = types::BoolPointerValue(host->IsDefault);
  return diags;
}

}  // namespace server_host
