#pragma once
// `orvalis_ferrisk_data_stream_lifecycle`: retention, on/off and downsampling of the data streams a
// name or pattern selects.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "internal/clients/api_client.h"
#include "internal/models/models.h"
#include "libs/framework/resource/resource.h"

namespace index_::data_stream_lifecycle {

namespace fw = framework;
namespace types = framework::types;

struct DownsamplingTfModel {
  types::String After;
  types::String FixedInterval;
  TFSDK_MODEL(DownsamplingTfModel, TFSDK_FIELD(After, "after"), TFSDK_FIELD(FixedInterval, "fixed_interval"));
};

struct TfModel {
  types::String ID;
  types::List FerriskConnection;
  types::String Name;
  types::String DataRetention;
  types::String ExpandWildcards;
  types::Bool Enabled;
  types::List Downsampling;
  TFSDK_MODEL(TfModel, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(FerriskConnection, "ferrisk_connection"),
              TFSDK_FIELD(Name, "name"), TFSDK_FIELD(DataRetention, "data_retention"),
              TFSDK_FIELD(ExpandWildcards, "expand_wildcards"), TFSDK_FIELD(Enabled, "enabled"),
              TFSDK_FIELD(Downsampling, "downsampling"));

  std::pair<std::optional<clients::CompositeId>, fw::diag::Diagnostics> GetID() const;
  std::pair<models::LifecycleSettings, fw::diag::Diagnostics> ToAPIModel(const common::Context& ctx) const;
  fw::diag::Diagnostics PopulateFromAPI(const common::Context& ctx, const std::vector<models::DataStreamLifecycle>& ds);
};

fw::schema::Schema GetSchema();
fw::attr::Type DownsamplingElementType();
std::pair<types::List, fw::diag::Diagnostics> ConvertDownsamplingToModel(const common::Context& ctx,
                                                                         const std::vector<models::Downsampling>& d);

class Resource : public fw::resource::Resource,
                 public fw::resource::ResourceWithConfigure,
                 public fw::resource::ResourceWithImportState {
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

 private:
  // Create and Update: one PUT of the whole lifecycle, then the read back.
  fw::diag::Diagnostics create(const common::Context& ctx, const fw::tfsdk::Plan& plan, fw::tfsdk::State* state);
  std::pair<std::optional<TfModel>, fw::diag::Diagnostics> read(const common::Context& ctx, clients::ApiClient& api,
                                                                const TfModel& model);

  clients::ApiClientPtr client_;
};

std::shared_ptr<fw::resource::Resource> NewResource();

}  // namespace index_::data_stream_lifecycle
