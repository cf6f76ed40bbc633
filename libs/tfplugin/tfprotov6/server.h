/*
 * Defines the interface that a protocol 6 provider implements, together with the factory type that
 * creates one. A caller passes a context, a request and a response to fill, then reads the
 * returned status before it trusts the response. Every method has a default that answers
 * UNIMPLEMENTED, so new calls can be added without breaking existing providers. Each method has
 * the same name as its message type, which the forwarding macro relies on to generate a whole
 * wrapper from one list of names.
 */
#pragma once
// The provider side of plugin protocol 6: one virtual method per RPC of tfplugin6.Provider.
// Problems of the provider go into the response's diagnostics with an OK status; a non-OK status
// means the call itself is broken or the RPC is not implemented.
#include <functional>
#include <memory>

#include <grpcpp/support/status.h>

#include "libs/common/context.h"
#include "libs/tfplugin/proto/tfplugin6.pb.h"

namespace tfplugin6 {
// The proto message is GetMetadata_ (see the .proto); code uses the protocol's name.
using GetMetadata = GetMetadata_;
}  // namespace tfplugin6

namespace tfplugin::tfprotov6 {

// When a virtual method is added here, add its name to TFPROTOV6_EACH_RPC as well.
// ForwardingServer would otherwise still compile but inherit the UNIMPLEMENTED default, and the
// call would not reach the wrapped server.
class ProviderServer {
 public:
  // Virtual because servers are held and passed as ProviderServer, so destroying one through the
  // base must run the derived destructor.
  virtual ~ProviderServer() = default;

  // Works with the forwarding macro only through the GetMetadata alias above, since the macro
  // forms the message type from the method name.
  virtual grpc::Status GetMetadata(const common::Context& ctx, const ::tfplugin6::GetMetadata::Request& req,
                                   ::tfplugin6::GetMetadata::Response* resp);
  // Describes the types that the other calls exchange. Values in those calls are encoded against
  // these schemas, so both must come from the same definitions.
  virtual grpc::Status GetProviderSchema(const common::Context& ctx, const ::tfplugin6::GetProviderSchema::Request& req,
                                         ::tfplugin6::GetProviderSchema::Response* resp);
  // Called before ConfigureProvider, so it cannot count on a configured client. Values may still
  // be unknown, and those should be let through, not reported as missing.
  virtual grpc::Status ValidateProviderConfig(const common::Context& ctx,
                                              const ::tfplugin6::ValidateProviderConfig::Request& req,
                                              ::tfplugin6::ValidateProviderConfig::Response* resp);
  virtual grpc::Status ValidateResourceConfig(const common::Context& ctx,
                                              const ::tfplugin6::ValidateResourceConfig::Request& req,
                                              ::tfplugin6::ValidateResourceConfig::Response* resp);
  virtual grpc::Status ValidateDataResourceConfig(const common::Context& ctx,
                                                  const ::tfplugin6::ValidateDataResourceConfig::Request& req,
                                                  ::tfplugin6::ValidateDataResourceConfig::Response* resp);
  // Receives the state in raw form with the schema version it was written under, and returns it as
  // a value of the current schema.
  virtual grpc::Status UpgradeResourceState(const common::Context& ctx,
                                            const ::tfplugin6::UpgradeResourceState::Request& req,
                                            ::tfplugin6::UpgradeResourceState::Response* resp);
  virtual grpc::Status GetResourceIdentitySchemas(const common::Context& ctx,
                                                  const ::tfplugin6::GetResourceIdentitySchemas::Request& req,
                                                  ::tfplugin6::GetResourceIdentitySchemas::Response* resp);
  virtual grpc::Status UpgradeResourceIdentity(const common::Context& ctx,
                                               const ::tfplugin6::UpgradeResourceIdentity::Request& req,
                                               ::tfplugin6::UpgradeResourceIdentity::Response* resp);
  // Later calls depend on what this one stores. In a class derived from ForwardingServer, an
  // override has to call inner().ConfigureProvider as well, or the wrapped server stays
  // unconfigured.
  virtual grpc::Status ConfigureProvider(const common::Context& ctx, const ::tfplugin6::ConfigureProvider::Request& req,
                                         ::tfplugin6::ConfigureProvider::Response* resp);
  // Refreshes a known state. A null new state with an OK status tells Terraform that the object no
  // longer exists.
  virtual grpc::Status ReadResource(const common::Context& ctx, const ::tfplugin6::ReadResource::Request& req,
                                    ::tfplugin6::ReadResource::Response* resp);
  // Must be free of side effects, since a plan may be thrown away. Values that only the apply can
  // know are marked unknown in the planned state.
  virtual grpc::Status PlanResourceChange(const common::Context& ctx,
                                          const ::tfplugin6::PlanResourceChange::Request& req,
                                          ::tfplugin6::PlanResourceChange::Response* resp);
  // The new state has to agree with every known value of the plan, because Terraform rejects a
  // result that contradicts it. A null planned state means that the resource is to be deleted.
  virtual grpc::Status ApplyResourceChange(const common::Context& ctx,
                                           const ::tfplugin6::ApplyResourceChange::Request& req,
                                           ::tfplugin6::ApplyResourceChange::Response* resp);
  virtual grpc::Status ImportResourceState(const common::Context& ctx,
                                           const ::tfplugin6::ImportResourceState::Request& req,
                                           ::tfplugin6::ImportResourceState::Response* resp);
  // Takes over state from another resource type, possibly of another provider, so the source state
  // comes in raw form and the source type has to be checked before it is decoded.
  virtual grpc::Status MoveResourceState(const common::Context& ctx, const ::tfplugin6::MoveResourceState::Request& req,
                                         ::tfplugin6::MoveResourceState::Response* resp);
  virtual grpc::Status ReadDataSource(const common::Context& ctx, const ::tfplugin6::ReadDataSource::Request& req,
                                      ::tfplugin6::ReadDataSource::Response* resp);
  virtual grpc::Status ValidateEphemeralResourceConfig(const common::Context& ctx,
                                                       const ::tfplugin6::ValidateEphemeralResourceConfig::Request& req,
                                                       ::tfplugin6::ValidateEphemeralResourceConfig::Response* resp);
  // The result is not kept in state. What renewal or closing will need must go into the response's
  // private data, which Terraform passes back.
  virtual grpc::Status OpenEphemeralResource(const common::Context& ctx,
                                             const ::tfplugin6::OpenEphemeralResource::Request& req,
                                             ::tfplugin6::OpenEphemeralResource::Response* resp);
  // Terraform calls this only if the open answer, or the previous renewal, gave a time for the
  // next renewal.
  virtual grpc::Status RenewEphemeralResource(const common::Context& ctx,
                                              const ::tfplugin6::RenewEphemeralResource::Request& req,
                                              ::tfplugin6::RenewEphemeralResource::Response* resp);
  virtual grpc::Status CloseEphemeralResource(const common::Context& ctx,
                                              const ::tfplugin6::CloseEphemeralResource::Request& req,
                                              ::tfplugin6::CloseEphemeralResource::Response* resp);
  virtual grpc::Status GetFunctions(const common::Context& ctx, const ::tfplugin6::GetFunctions::Request& req,
                                    ::tfplugin6::GetFunctions::Response* resp);
  // Reports failure through the response's own error field, which can name the argument at fault,
  // as there is no diagnostics list in it.
  virtual grpc::Status CallFunction(const common::Context& ctx, const ::tfplugin6::CallFunction::Request& req,
                                    ::tfplugin6::CallFunction::Response* resp);
  // May run at the same time as the call it is meant to interrupt, so shared state needs guarding.
  // An error here goes into a plain string of the response.
  virtual grpc::Status StopProvider(const common::Context& ctx, const ::tfplugin6::StopProvider::Request& req,
                                    ::tfplugin6::StopProvider::Response* resp);
};

using ProviderServerFactory = std::function<std::shared_ptr<ProviderServer>()>;

}  // namespace tfplugin::tfprotov6
