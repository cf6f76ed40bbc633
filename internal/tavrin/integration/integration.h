#pragma once
// `orvalis_tavrin_integration`: one installed version of a Tavrin integration package.
#include <memory>
#include <string>

#include "internal/clients/api_client.h"
#include "libs/framework/resource/resource.h"

namespace integration {

namespace fw = framework;
namespace types = framework::types;

struct integrationModel {
  types::String ID;
  types::String Name;
  types::String Version;
  types::Bool Force;
  types::Bool SkipDestroy;
  TFSDK_MODEL(integrationModel, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(Name, "name"), TFSDK_FIELD(Version, "version"),
              TFSDK_FIELD(Force, "force"), TFSDK_FIELD(SkipDestroy, "skip_destroy"));
};

fw::schema::Schema getSchema();
// The digest of name and version run together.
common::Result<std::string> integrationID(const std::string& name, const std::string& version);

class integrationResource : public fw::resource::Resource, public fw::resource::ResourceWithConfigure {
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

 private:
  // Create and Update: install the planned version.
  fw::diag::Diagnostics create(const common::Context& ctx, const fw::tfsdk::Plan& plan, fw::tfsdk::State* state);

  clients::ApiClientPtr client;
};

std::shared_ptr<fw::resource::Resource> NewResource();

}  // namespace integration
