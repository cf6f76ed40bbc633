/*
 * Serves two providers as one protocol 6 server: NewServer takes a framework provider as it is,
 * lifts an SDK provider from protocol 5, and puts both behind a mux that passes a call for a
 * resource or data source to the half registering its type. Both halves declare the same three
 * connection blocks, because Terraform muxing expects matching provider schemas. Each half is
 * configured on its own and builds its own API client from those blocks.
 */
#include "internal/ferrisk/tests/testprovider.h"

#include "internal/clients/api_client.h"
#include "internal/connection/connection.h"
#include "internal/ferrisk/cluster/cluster.h"
#include "internal/ferrisk/index/index/index.h"
#include "internal/ferrisk/security/api_key/api_key.h"
#include "internal/ferrisk/security/security.h"
#include "libs/framework/provider/provider.h"
#include "libs/framework/providerserver/providerserver.h"
#include "libs/sdk/schema/grpc_provider.h"
#include "libs/tfplugin/mux/mux.h"
#include "libs/tfplugin/tf5to6/tf5to6.h"

namespace ferrisk_e2e {

namespace fw = framework;

namespace {

class NewerProvider : public fw::provider::Provider {
 public:
  void Metadata(const common::Context&, const fw::provider::MetadataRequest&,
                fw::provider::MetadataResponse* resp) override {
    resp->TypeName = "orvalis";
    resp->Version = "test";
  }
  void Schema(const common::Context&, const fw::provider::SchemaRequest&, fw::provider::SchemaResponse* resp) override {
    resp->Schema = fw::schema::Schema{.Blocks = {{"ferrisk", connection::GetFkFWConnectionBlock("ferrisk", true)},
                                                 {"pravine", connection::GetPvFWConnectionBlock()},
                                                 {"tavrin", connection::GetTavrinFWConnectionBlock()}}};
  }
  void Configure(const common::Context& ctx, const fw::provider::ConfigureRequest& req,
                 fw::provider::ConfigureResponse* resp) override {
    clients::config::ProviderConfiguration cfg;
    // Decoding errors end the call here, so no client is built from a partly filled configuration.
    resp->Diagnostics.Append(req.Config.Get(ctx, &cfg));
    if (resp->Diagnostics.HasError()) return;
    auto [client, d] = clients::NewApiClientFromFramework(ctx, cfg.Ferrisk, cfg.Pravine, cfg.Tavrin, "test");
    // Appended before the check, so warnings are reported even when the client is usable, and an
    // error leaves both data fields unset.
    resp->Diagnostics.Append(d);
    if (resp->Diagnostics.HasError()) return;
    resp->DataSourceData = client;
    resp->ResourceData = client;
  }
  std::vector<fw::datasource::Factory> DataSources(const common::Context&) override { return {}; }
  std::vector<fw::resource::Factory> Resources(const common::Context&) override {
    return {[] { return ferrisk::index::index::NewResource(); },
            [] { return ferrisk::security::api_key::NewResource(); }};
  }
};

std::shared_ptr<sdk::schema::Provider> OlderProvider() {
  auto p = std::make_shared<sdk::schema::Provider>();
  p->Schema = {{"ferrisk", connection::GetFkConnectionSchema("ferrisk", true)},
               {"pravine", connection::GetPravineConnectionSchema()},
               {"tavrin", connection::GetTavrinConnectionSchema()}};
  // Keys are full type names, and a type may be registered in one half only: the mux refuses
  // duplicates.
  p->DataSourcesMap = {{"orvalis_ferrisk_security_user", ferrisk::security::DataSourceUser()},
                       {"orvalis_ferrisk_info", ferrisk::cluster::DataSourceClusterInfo()}};
  p->ResourcesMap = {{"orvalis_ferrisk_security_user", ferrisk::security::ResourceUser()}};
  p->ConfigureContextFunc = clients::NewApiClientFuncFromSDK("test");
  return p;
}

}  // namespace

std::shared_ptr<tfplugin::tfprotov6::ProviderServer> NewServer() {
  auto newer = fw::providerserver::NewProtocol6(std::make_shared<NewerProvider>());
  auto older = tfplugin::tf5to6::UpgradeServer(sdk::schema::NewGRPCProviderServer(OlderProvider()));
  // The mux takes factories: the lambda shares ownership of the one upgraded server and returns
  // that same instance on every call.
  auto mux = tfplugin::mux::NewMuxServer(common::Context::Background(), {newer, [older] { return older; }});
  // A failed join throws with the mux's message, so a caller never gets an unusable server back.
  if (!mux.ok()) throw std::runtime_error(mux.error().message());
  return *mux;
}

}  // namespace ferrisk_e2e
