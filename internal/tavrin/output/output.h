#pragma once
// `orvalis_tavrin_output`: one Tavrin output of the search-engine or the Pipewick kind.
#include <memory>
#include <optional>
#include <utility>

#include "generated/pvapi/models_outputs.h"
#include "internal/clients/api_client.h"
#include "libs/framework/resource/resource.h"

namespace tavrin::output {

struct OutputSslModel {
  framework::types::List CertificateAuthorities;
  framework::types::String Certificate;
  framework::types::String Key;
  TFSDK_MODEL(OutputSslModel, TFSDK_FIELD(CertificateAuthorities, "certificate_authorities"),
              TFSDK_FIELD(Certificate, "certificate"), TFSDK_FIELD(Key, "key"));
};

struct OutputModel {
  framework::types::String ID;
  framework::types::String OutputID;
  framework::types::String Name;
  framework::types::String Type;
  framework::types::List Hosts;
  framework::types::String CaSha256;
  framework::types::String CaTrustedFingerprint;
  framework::types::Bool DefaultIntegrations;
  framework::types::Bool DefaultMonitoring;
  framework::types::List Ssl;
  framework::types::String ConfigYaml;
  TFSDK_MODEL(OutputModel, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(OutputID, "output_id"), TFSDK_FIELD(Name, "name"),
              TFSDK_FIELD(Type, "type"), TFSDK_FIELD(Hosts, "hosts"), TFSDK_FIELD(CaSha256, "ca_sha256"),
              TFSDK_FIELD(CaTrustedFingerprint, "ca_trusted_fingerprint"),
              TFSDK_FIELD(DefaultIntegrations, "default_integrations"),
              TFSDK_FIELD(DefaultMonitoring, "default_monitoring"), TFSDK_FIELD(Ssl, "ssl"),
              TFSDK_FIELD(ConfigYaml, "config_yaml"));

  std::pair<pvapi::NewOutputUnion, framework::diag::Diagnostics> ToAPICreateModel(const common::Context& ctx) const;
  // With the prior state, also what the configuration dropped, cleared in the form Tavrin takes.
  std::pair<pvapi::UpdateOutputUnion, framework::diag::Diagnostics> ToAPIUpdateModel(
      const common::Context& ctx, const OutputModel* prior = nullptr) const;
  // Leaves the model untouched on any error, and when there is no answer.
  framework::diag::Diagnostics PopulateFromAPI(const common::Context& ctx,
                                               const std::optional<pvapi::OutputUnion>& union_);
};

framework::schema::Schema GetSchema();
// The element type of the `ssl` block.
framework::attr::Type GetSslAttrTypes();

class OutputResource : public framework::resource::Resource,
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

}  // namespace tavrin::output
