#pragma once
// `orvalis_tavrin_output`: one Tavrin output of the search-engine or the Pipewick kind.
#include <memory>
#include <optional>
#include <utility>

#include "generated/pvapi/models_outputs.h"
#include "internal/clients/api_client.h"
#include "libs/framework/resource/resource.h"

namespace output {

namespace fw = framework;
namespace types = framework::types;

struct outputSslModel {
  types::List CertificateAuthorities;
  types::String Certificate;
  types::String Key;
  TFSDK_MODEL(outputSslModel, TFSDK_FIELD(CertificateAuthorities, "certificate_authorities"),
              TFSDK_FIELD(Certificate, "certificate"), TFSDK_FIELD(Key, "key"));
};

struct outputModel {
  types::String ID;
  types::String OutputID;
  types::String Name;
  types::String Type;
  types::List Hosts;
  types::String CaSha256;
  types::String CaTrustedFingerprint;
  types::Bool DefaultIntegrations;
  types::Bool DefaultMonitoring;
  types::List Ssl;
  types::String ConfigYaml;
  TFSDK_MODEL(outputModel, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(OutputID, "output_id"), TFSDK_FIELD(Name, "name"),
              TFSDK_FIELD(Type, "type"), TFSDK_FIELD(Hosts, "hosts"), TFSDK_FIELD(CaSha256, "ca_sha256"),
              TFSDK_FIELD(CaTrustedFingerprint, "ca_trusted_fingerprint"),
              TFSDK_FIELD(DefaultIntegrations, "default_integrations"),
              TFSDK_FIELD(DefaultMonitoring, "default_monitoring"), TFSDK_FIELD(Ssl, "ssl"),
              TFSDK_FIELD(ConfigYaml, "config_yaml"));

  std::pair<pvapi::NewOutputUnion, fw::diag::Diagnostics> toAPICreateModel(const common::Context& ctx) const;
  std::pair<pvapi::UpdateOutputUnion, fw::diag::Diagnostics> toAPIUpdateModel(const common::Context& ctx) const;
  // Leaves the model untouched on any error, and when there is no answer.
  fw::diag::Diagnostics populateFromAPI(const common::Context& ctx, const std::optional<pvapi::OutputUnion>& union_);
};

fw::schema::Schema getSchema();
// The element type of the `ssl` block.
fw::attr::Type getSslAttrTypes();

class outputResource : public fw::resource::Resource,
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

}  // namespace output
