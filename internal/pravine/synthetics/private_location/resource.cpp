// The private location resource.
#include "internal/clients/pravine/rest.h"
#include "internal/pravine/synthetics/private_location/private_location.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace pravine::synthetics::private_location {

namespace fw = framework;

// Runs the private location's life cycle against Pravine's REST client. Configure stores the
// provider's client, and Create, Read and Delete each derive the REST client from it, decode the
// plan or state, make one call and report through the response's diagnostics. Create and Read
// write the returned record to state, while Update makes no call and answers with an error.
void PrivateLocationResource::Metadata(const common::Context&, const fw::resource::MetadataRequest& req,
                                       fw::resource::MetadataResponse* resp) {
  resp->TypeName = req.ProviderTypeName + "_pravine_synthetics_private_location";
}

void PrivateLocationResource::Schema(const common::Context&, const fw::resource::SchemaRequest&,
                                     fw::resource::SchemaResponse* resp) {
  resp->Schema = GetSchema();
}

void PrivateLocationResource::Configure(const common::Context&, const fw::resource::ConfigureRequest& req,
                                        fw::resource::ConfigureResponse* resp) {
  auto [client, d] = clients::ConvertProviderData(req.ProviderData);
  resp->Diagnostics.Append(d);
  // Stored even when the conversion reported errors; each operation that calls Pravine tests the
  // client it gets from this one before going on.
  client_ = client;
}

void PrivateLocationResource::Create(const common::Context& ctx, const fw::resource::CreateRequest& req,
                                     fw::resource::CreateResponse* resp) {
  auto& diags = resp->Diagnostics;
  auto [rest, client_diags] = clients::PravineClientOf(client_.get(), synthetics::kRestClientMissing);
  diags.Append(client_diags);
  if (!rest) return;
  TfModelV0 plan;
  diags.Append(req.Plan.Get(ctx, &plan));
  if (diags.HasError()) return;
  auto [created, cd] =
      clients::pravine::CreatePrivateLocation(ctx, *rest, plan.ToPrivateLocationConfig(ctx), plan.Label.ValueString());
  diags.Append(cd);
  // Tested before the diagnostics, because a record can arrive together with an error. Returning
  // on the error first would lose the id of a location that already exists in Pravine.
  if (!created) return;
  if (diags.HasError()) {
    // Made, but its answer refused: the plan with the new id beside the error, Terraform taints
    // it and the next apply replaces it.
    plan.ID = fw::types::StringValue(created->Id);
    diags.Append(resp->State.Set(ctx, plan));
    return;
  }
  // The plan goes in as the prior model, so an empty tags list written in the configuration
  // survives the conversion.
  diags.Append(resp->State.Set(ctx, ToModelV0(ctx, *created, plan)));
}

void PrivateLocationResource::Read(const common::Context& ctx, const fw::resource::ReadRequest& req,
                                   fw::resource::ReadResponse* resp) {
  auto& diags = resp->Diagnostics;
  auto [rest, client_diags] = clients::PravineClientOf(client_.get(), synthetics::kRestClientMissing);
  diags.Append(client_diags);
  if (!rest) return;
  TfModelV0 state;
  diags.Append(req.State.Get(ctx, &state));
  if (diags.HasError()) return;
  // An imported id may be composite. The call needs only the resource part, and the conversion
  // below then stores the id from Pravine's record, so a composite id is gone from state after the
  // first successful read.
  auto [id, idd] = TryReadCompositeId(state.ID.ValueString());
  diags.Append(idd);
  if (diags.HasError()) return;
  auto [location, ld] = clients::pravine::GetPrivateLocation(ctx, *rest, id);
  diags.Append(ld);
  if (diags.HasError()) return;
  // No location and no error means it no longer exists. Dropping it from state makes Terraform
  // plan a new one; the error check has to come first, or a failed call would look like a
  // deletion.
  if (!location) {
    resp->State.RemoveResource(ctx);
    return;
  }
  diags.Append(resp->State.Set(ctx, ToModelV0(ctx, *location, state)));
}

// Reached when a change forces no replacement, such as one to geo alone.
void PrivateLocationResource::Update(const common::Context& ctx, const fw::resource::UpdateRequest&,
                                     fw::resource::UpdateResponse* resp) {
  tfplugin::tflog::Warn(ctx, "Update isn't supported for orvalis__pravine_synthetics_private_location");
  resp->Diagnostics.AddError("synthetics private location update not supported",
                             "Synthetics private location could only be replaced. Please, note, that only unused "
                             "locations could be deleted.");
}

void PrivateLocationResource::Delete(const common::Context& ctx, const fw::resource::DeleteRequest& req,
                                     fw::resource::DeleteResponse* resp) {
  auto& diags = resp->Diagnostics;
  auto [rest, client_diags] = clients::PravineClientOf(client_.get(), synthetics::kRestClientMissing);
  diags.Append(client_diags);
  if (!rest) return;
  TfModelV0 state;
  diags.Append(req.State.Get(ctx, &state));
  if (diags.HasError()) return;
  auto [id, idd] = TryReadCompositeId(state.ID.ValueString());
  diags.Append(idd);
  if (diags.HasError()) return;
  // With no error in the diagnostics, the framework removes the resource from state by itself
  // after this returns.
  diags.Append(clients::pravine::DeletePrivateLocation(ctx, *rest, id));
}

void PrivateLocationResource::ImportState(const common::Context& ctx, const fw::resource::ImportStateRequest& req,
                                          fw::resource::ImportStateResponse* resp) {
  // Only the id is filled in here; the read that follows an import supplies the other attributes.
  fw::resource::ImportStatePassthroughID(ctx, fw::path::Root("id"), req, resp);
}

std::shared_ptr<fw::resource::Resource> NewResource() { return std::make_shared<PrivateLocationResource>(); }

}  // namespace pravine::synthetics::private_location
