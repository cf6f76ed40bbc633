#pragma once
// `orvalis_pravine_synthetics_private_location`: a place, on an agent of a Tavrin agent policy,
// where synthetic monitors run. Never changed in place: every attribute but `geo` replaces it.
#include <memory>
#include <optional>
#include <string>

#include "internal/pravine/synthetics/synthetics.h"

namespace private_location {

namespace fw = framework;
namespace types = framework::types;
using fw::diag::Diagnostics;

struct tfModelV0 {
  types::String ID;
  types::String Label;
  types::String AgentPolicyId;
  types::List Tags;
  std::optional<synthetics::TFGeoConfigV0> Geo;
  TFSDK_MODEL(tfModelV0, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(Label, "label"),
              TFSDK_FIELD(AgentPolicyId, "agent_policy_id"), TFSDK_FIELD(Tags, "tags"), TFSDK_FIELD(Geo, "geo"));

  pvapi::PrivateLocationConfig toPrivateLocationConfig(const common::Context& ctx) const;
};
tfModelV0 toModelV0(const common::Context& ctx, const pvapi::PrivateLocation& location);

// The identifier to call with: `id` itself without a "/", else the part after the first "/".
std::pair<std::string, Diagnostics> tryReadCompositeId(const std::string& id);

fw::schema::Schema privateLocationSchema();

class Resource : public fw::resource::Resource,
                 public fw::resource::ResourceWithConfigure,
                 public fw::resource::ResourceWithImportState,
                 public synthetics::FKApiClient {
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
  clients::ApiClientPtr GetClient() const override { return client_; }

 private:
  clients::ApiClientPtr client_;
};

std::shared_ptr<fw::resource::Resource> NewResource();

}  // namespace private_location
