#include "provider/provider.h"

#include "libs/framework/providerserver/providerserver.h"
#include "libs/sdk/schema/grpc_provider.h"
#include "libs/tfplugin/mux/mux.h"
#include "libs/tfplugin/tf5to6/tf5to6.h"
#include "provider/unanswered_creates.h"

namespace provider {

common::Result<tfplugin::tfprotov6::ProviderServerFactory> ProtoV6ProviderServerFactory(const common::Context& ctx,
                                                                                        const std::string& version) {
  std::shared_ptr<sdk::schema::Provider> older_provider = New(version);
  auto newer_provider = std::make_shared<Provider>(version);
  // Newer-style implementation: a fresh server around the one provider each time it is asked for.
  tfplugin::tfprotov6::ProviderServerFactory newer = framework::providerserver::NewProtocol6(newer_provider);
  // Older-style implementation: its protocol-5 server, made once and adapted to protocol 6.
  std::shared_ptr<tfplugin::tfprotov6::ProviderServer> adapted =
      tfplugin::tf5to6::UpgradeServer(sdk::schema::NewGRPCProviderServer(older_provider));
  tfplugin::tfprotov6::ProviderServerFactory older = [adapted] { return adapted; };

  auto mux = tfplugin::mux::NewMuxServer(ctx, {newer, older});
  if (!mux) return common::Wrap("initialize mux server", mux.error());
  std::shared_ptr<tfplugin::tfprotov6::ProviderServer> server = WithUnansweredCreateAdvice(*mux);
  return tfplugin::tfprotov6::ProviderServerFactory([server] { return server; });
}

}  // namespace provider
