// The server host's conversions to and from Tavrin's server-host records.
#include "internal/tavrin/host_urls.h"
#include "internal/tavrin/server_host/server_host.h"
#include "internal/utils/typeutils.h"

namespace tavrin::server_host {

namespace types = framework::types;

namespace fw = framework;
using fw::diag::Diagnostics;
using fw::path::Root;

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
  Hosts = KeptHostUrls(ctx, Hosts, host->HostUrls, Root("hosts"), diags);
  Default = types::BoolPointerValue(host->IsDefault);
  return diags;
}

}  // namespace tavrin::server_host
