#pragma once
// `orvalis_tavrin_integration`: one installed version of a Tavrin integration package.
#include <memory>
#include <string>

#include "internal/clients/api_client.h"
#include "libs/framework/resource/resource.h"

namespace tavrin::integration {

struct IntegrationModel {
  framework::types::String ID;
  framework::types::String Name;
  framework::types::String Version;
  framework::types::Bool Force;
  framework::types::Bool SkipDestroy;
  TFSDK_MODEL(IntegrationModel, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(Name, "name"), TFSDK_FIELD(Version, "version"),
              TFSDK_FIELD(Force, "force"), TFSDK_FIELD(SkipDestroy, "skip_destroy"));
};

framework::schema::Schema GetSchema();
// The digest of name and version run together.
common::Result<std::string> IntegrationID(const std::string& name, const std::string& version);

class IntegrationResource : public framework::resource::Resource, public framework::resource::ResourceWithConfigure {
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

 private:
  // Create and Update: install the planned version.
  framework::diag::Diagnostics Install(const common::Context& ctx, const framework::tfsdk::Plan& plan,
                                       framework::tfsdk::State* state);

  clients::ApiClientPtr client_;
};

std::shared_ptr<framework::resource::Resource> NewResource();

}  // namespace tavrin::integration
