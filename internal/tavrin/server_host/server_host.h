#pragma once
// `orvalis_tavrin_server_host`: one Tavrin server host (a name, its host URLs, the default flag).
#include <memory>
#include <optional>
#include <utility>

#include "generated/pvapi/models_hosts_views.h"
#include "internal/clients/api_client.h"
#include "libs/framework/resource/resource.h"

namespace server_host {

namespace fw = framework;
namespace types = framework::types;

struct serverHostModel {
  types::String Id;
  types::String HostID;
  types::String Name;
  types::List Hosts;
  types::Bool Default;
  TFSDK_MODEL(serverHostModel, TFSDK_FIELD(Id, "id"), TFSDK_FIELD(HostID, "host_id"), TFSDK_FIELD(Name, "name"),
              TFSDK_FIELD(Hosts, "hosts"), TFSDK_FIELD(Default, "default"));

  std::pair<pvapi::PostTavrinTavrinServerHostsJSONRequestBody, fw::diag::Diagnostics> toAPICreateModel(
      const common::Context& ctx) const;
  std::pair<pvapi::PutTavrinTavrinServerHostsItemidJSONRequestBody, fw::diag::Diagnostics> toAPIUpdateModel(
      const common::Context& ctx) const;
  // No answer leaves the model as it is.
  fw::diag::Diagnostics populateFromAPI(const common::Context& ctx, const std::optional<pvapi::ServerHost>& host);
};

fw::schema::Schema getSchema();

class serverHostResource : public fw::resource::Resource,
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
  clients::ApiClientPtr client;
};

std::shared_ptr<fw::resource::Resource> NewResource();

}  // namespace server_host
