/*
 * Declares the model that mirrors one configured lifecycle and the resource that carries it
 * between Terraform and the server. A write turns the plan into lifecycle settings, sends them,
 * stores the plan and then reads back; a refresh only reads back. Either way the server's answer
 * is laid over the values the model already holds, so a model has to carry the plan or the prior
 * state before it is populated. The identifier ties the steps together: the read back and the
 * delete take their target from it, not from the name attribute.
 */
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

namespace ferrisk::index::data_stream_lifecycle {

struct DownsamplingTfModel {
  framework::types::String After;
  framework::types::String FixedInterval;
  TFSDK_MODEL(DownsamplingTfModel, TFSDK_FIELD(After, "after"), TFSDK_FIELD(FixedInterval, "fixed_interval"));
};

// Needs one field for each attribute and block of GetSchema, under the same name. The framework
// refuses to convert between the two when they differ, so an attribute is added or removed in both
// places.
struct TfModel {
  framework::types::String ID;
  framework::types::List FerriskConnection;
  framework::types::String Name;
  framework::types::String DataRetention;
  framework::types::String ExpandWildcards;
  framework::types::Bool Enabled;
  framework::types::List Downsampling;
  TFSDK_MODEL(TfModel, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(FerriskConnection, "ferrisk_connection"),
              TFSDK_FIELD(Name, "name"), TFSDK_FIELD(DataRetention, "data_retention"),
              TFSDK_FIELD(ExpandWildcards, "expand_wildcards"), TFSDK_FIELD(Enabled, "enabled"),
              TFSDK_FIELD(Downsampling, "downsampling"));

  std::pair<std::optional<clients::CompositeId>, framework::diag::Diagnostics> GetID() const;
  std::pair<models::LifecycleSettings, framework::diag::Diagnostics> ToAPIModel(const common::Context& ctx) const;
  // Takes a list because a name with wildcards can select several data streams, while the model
  // has room for one set of values.
  framework::diag::Diagnostics PopulateFromAPI(const common::Context& ctx,
                                               const std::vector<models::DataStreamLifecycle>& ds);
};

framework::schema::Schema GetSchema();
framework::attr::Type DownsamplingElementType();
std::pair<framework::types::List, framework::diag::Diagnostics> ConvertDownsamplingToModel(
    const common::Context& ctx, const std::vector<models::Downsampling>& d);

class DataStreamLifecycleResource : public framework::resource::Resource,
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
  // Create and Update: one PUT of the whole lifecycle, then the read back. `stored_id` is the
  // identifier in state ("" on a create), which an update keeps.
  framework::diag::Diagnostics Put(const common::Context& ctx, const framework::tfsdk::Plan& plan,
                                   const std::string& stored_id, framework::tfsdk::State* state);
  // An empty optional without an error means that no selected data stream has a lifecycle left,
  // and callers then remove the resource from state. Check the diagnostics first, as a failure
  // leaves the optional empty too.
  std::pair<std::optional<TfModel>, framework::diag::Diagnostics> ReadBack(const common::Context& ctx,
                                                                           clients::ApiClient& api,
                                                                           const TfModel& model);

  // Set by Configure, and handed to ClientForResource together with the connection block of the
  // single resource.
  clients::ApiClientPtr client_;
};

std::shared_ptr<framework::resource::Resource> NewResource();

}  // namespace ferrisk::index::data_stream_lifecycle
