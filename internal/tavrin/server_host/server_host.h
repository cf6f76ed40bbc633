#pragma once
// `orvalis_tavrin_server_host`: one Tavrin server host (a name, its host URLs, the default flag).
#include <memory>
#include <optional>
#include <utility>

#include "generated/pvapi/models_hosts_views.h"
#include "internal/clients/api_client.h"
#include "libs/framework/resource/resource.h"

namespace tavrin::server_host {

struct ServerHostModel {
  framework::types::String Id;
  framework::types::String HostID;
  framework::types::String Name;
  framework::types::List Hosts;
  framework::types::Bool Default;
  TFSDK_MODEL(ServerHostModel, TFSDK_FIELD(Id, "id"), TFSDK_FIELD(HostID, "host_id"), TFSDK_FIELD(Name, "name"),
              TFSDK_FIELD(Hosts, "hosts"), TFSDK_FIELD(Default, "default"));

  std::pair<pvapi::PostTavrinTavrinServerHostsJSONRequestBody, framework::diag::Diagnostics> ToAPICreateModel(
      const common::Context& ctx) const;
  std::pair<pvapi::PutTavrinTavrinServerHostsItemidJSONRequestBody, framework::diag::Diagnostics> ToAPIUpdateModel(
      const common::Context& ctx) const;
  // No answer leaves the model as it is.
  framework::diag::Diagnostics PopulateFromAPI(const common::Context& ctx,
                                               const std::optional<pvapi::ServerHost>& host);
};

framework::schema::Schema GetSchema();

class ServerHostResource : public framework::resource::Resource,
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

}  // namespace tavrin::server_host
