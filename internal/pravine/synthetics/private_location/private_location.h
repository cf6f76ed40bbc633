#pragma once
// `orvalis_pravine_synthetics_private_location`: a place, on an agent of a Tavrin agent policy,
// where synthetic monitors run. Never changed in place: every attribute but `geo` replaces it.
#include <memory>
#include <optional>
#include <string>

#include "internal/pravine/synthetics/synthetics.h"

namespace pravine::synthetics::private_location {

using framework::diag::Diagnostics;

struct TfModelV0 {
  framework::types::String ID;
  framework::types::String Label;
  framework::types::String AgentPolicyId;
  framework::types::List Tags;
  std::optional<synthetics::TFGeoConfigV0> Geo;
  TFSDK_MODEL(TfModelV0, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(Label, "label"),
              TFSDK_FIELD(AgentPolicyId, "agent_policy_id"), TFSDK_FIELD(Tags, "tags"), TFSDK_FIELD(Geo, "geo"));

  pravinerest::pvapi::PrivateLocationConfig ToPrivateLocationConfig(const common::Context& ctx) const;
};
// Pravine's record as state; `prior` (the plan or the last state) keeps a written empty `tags`,
// which Pravine answers as none.
TfModelV0 ToModelV0(const common::Context& ctx, const pravinerest::pvapi::PrivateLocation& location,
                    const TfModelV0& prior);

// The identifier to call with: `id` itself without a "/", else the part after the first "/".
std::pair<std::string, Diagnostics> TryReadCompositeId(const std::string& id);

framework::schema::Schema GetSchema();

class PrivateLocationResource : public framework::resource::Resource,
                                public framework::resource::ResourceWithConfigure,
                                public framework::resource::ResourceWithImportState {
 public:
  void Metadata(const common::Context& ctx, const framework::resource::MetadataRequest& req,
                framework::resource::MetadataResponse* resp) override;
  void Schema(const common::Context& ctx, const framework::resource::SchemaRequest& req,
              framework::resource::SchemaResponse* resp) override;
  void Configure(const common::Context& ctx, const framework::resource::ConfigureRequest& req,
                 framework::resource::ConfigureResponse* resp) override;
  void Create(const common::Context& ctx, const framework::resource::CreateRequest& req,
              framework::resource::CreateResponse* resp) override;
  void Read(const common::Context& ctx, const framework::resource::ReadRequest& req,
            framework::resource::ReadResponse* resp) override;
  void Update(const common::Context& ctx, const framework::resource::UpdateRequest& req,
              framework::resource::UpdateResponse* resp) override;
  void Delete(const common::Context& ctx, const framework::resource::DeleteRequest& req,
              framework::resource::DeleteResponse* resp) override;
  void ImportState(const common::Context& ctx, const framework::resource::ImportStateRequest& req,
                   framework::resource::ImportStateResponse* resp) override;

 private:
  clients::ApiClientPtr client_;
};

std::shared_ptr<framework::resource::Resource> NewResource();

}  // namespace pravine::synthetics::private_location
