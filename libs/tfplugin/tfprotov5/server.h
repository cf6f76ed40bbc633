/*
 * Defines the interface that a protocol 5 provider implements and the factory type that yields
 * instances of it. Each call takes a context and a request by const reference and fills a response
 * through a pointer, while the returned gRPC status tells whether the call itself worked. No
 * method is pure virtual, so a provider overrides only what it supports and inherits an
 * UNIMPLEMENTED answer for the rest. The methods are not const, so an implementation may keep
 * state between calls, such as a client built in Configure and used by later reads and changes.
 */
#pragma once
// The provider side of plugin protocol 5: one virtual method per RPC of tfplugin5.Provider.
// Problems of the provider go into the response's diagnostics with an OK status; a non-OK status
// means the call itself is broken or the RPC is not implemented.
#include <functional>
#include <memory>

#include <grpcpp/support/status.h>

#include "libs/common/context.h"
#include "libs/tfplugin/proto/tfplugin5.pb.h"

namespace tfplugin5 {
// The proto message is GetMetadata_ (see the .proto); code uses the protocol's name.
using GetMetadata = GetMetadata_;
}  // namespace tfplugin5

namespace tfplugin::tfprotov5 {

// Has no data members and no pure virtual methods, so it can be created as it is and then answers
// UNIMPLEMENTED to every call. Mark overrides with "override": a method whose message types differ
// slightly would otherwise hide the base method, and callers would still get the default.
class ProviderServer {
 public:
  // Virtual so that a derived server can be destroyed through a ProviderServer pointer.
  virtual ~ProviderServer() = default;

  virtual grpc::Status GetMetadata(const common::Context& ctx, const ::tfplugin5::GetMetadata::Request& req,
                                   ::tfplugin5::GetMetadata::Response* resp);
  // Takes the GetProviderSchema messages although the method is GetSchema. Code that derives the
  // message type from the method name, as the protocol 6 forwarding macro does, would not compile
  // for this method.
  virtual grpc::Status GetSchema(const common::Context& ctx, const ::tfplugin5::GetProviderSchema::Request& req,
                                 ::tfplugin5::GetProviderSchema::Response* resp);
  // Runs before Configure and may see values that are not known yet, so an implementation should
  // check only what is known and must not need a configured client.
  virtual grpc::Status PrepareProviderConfig(const common::Context& ctx,
                                             const ::tfplugin5::PrepareProviderConfig::Request& req,
                                             ::tfplugin5::PrepareProviderConfig::Response* resp);
  virtual grpc::Status ValidateResourceTypeConfig(const common::Context& ctx,
                                                  const ::tfplugin5::ValidateResourceTypeConfig::Request& req,
                                                  ::tfplugin5::ValidateResourceTypeConfig::Response* resp);
  virtual grpc::Status ValidateDataSourceConfig(const common::Context& ctx,
                                                const ::tfplugin5::ValidateDataSourceConfig::Request& req,
                                                ::tfplugin5::ValidateDataSourceConfig::Response* resp);
  // The old state arrives in raw form, not as a value of the current schema, because it may have
  // been written under an earlier version of that schema.
  virtual grpc::Status UpgradeResourceState(const common::Context& ctx,
                                            const ::tfplugin5::UpgradeResourceState::Request& req,
                                            ::tfplugin5::UpgradeResourceState::Response* resp);
  virtual grpc::Status GetResourceIdentitySchemas(const common::Context& ctx,
                                                  const ::tfplugin5::GetResourceIdentitySchemas::Request& req,
                                                  ::tfplugin5::GetResourceIdentitySchemas::Response* resp);
  virtual grpc::Status UpgradeResourceIdentity(const common::Context& ctx,
                                               const ::tfplugin5::UpgradeResourceIdentity::Request& req,
                                               ::tfplugin5::UpgradeResourceIdentity::Response* resp);
  // Gives the provider its final settings. Reads, plans and applies come after it and rely on what
  // it stored.
  virtual grpc::Status Configure(const common::Context& ctx, const ::tfplugin5::Configure::Request& req,
                                 ::tfplugin5::Configure::Response* resp);
  virtual grpc::Status ReadResource(const common::Context& ctx, const ::tfplugin5::ReadResource::Request& req,
                                    ::tfplugin5::ReadResource::Response* resp);
  // Computes the planned state without changing anything. A null prior state means create and a
  // null proposed state means destroy, so an implementation must handle both before it looks at
  // attributes.
  virtual grpc::Status PlanResourceChange(const common::Context& ctx,
                                          const ::tfplugin5::PlanResourceChange::Request& req,
                                          ::tfplugin5::PlanResourceChange::Response* resp);
  // Carries out a plan made by PlanResourceChange. After a partial failure the response should
  // still hold the state reached so far along with the error diagnostic, since Terraform stores
  // that state.
  virtual grpc::Status ApplyResourceChange(const common::Context& ctx,
                                           const ::tfplugin5::ApplyResourceChange::Request& req,
                                           ::tfplugin5::ApplyResourceChange::Response* resp);
  // Turns an identifier into an initial state, which may be incomplete: Terraform follows an
  // import with ReadResource to fill in the rest.
  virtual grpc::Status ImportResourceState(const common::Context& ctx,
                                           const ::tfplugin5::ImportResourceState::Request& req,
                                           ::tfplugin5::ImportResourceState::Response* resp);
  virtual grpc::Status MoveResourceState(const common::Context& ctx, const ::tfplugin5::MoveResourceState::Request& req,
                                         ::tfplugin5::MoveResourceState::Response* resp);
  virtual grpc::Status ReadDataSource(const common::Context& ctx, const ::tfplugin5::ReadDataSource::Request& req,
                                      ::tfplugin5::ReadDataSource::Response* resp);
  virtual grpc::Status ValidateEphemeralResourceConfig(const common::Context& ctx,
                                                       const ::tfplugin5::ValidateEphemeralResourceConfig::Request& req,
                                                       ::tfplugin5::ValidateEphemeralResourceConfig::Response* resp);
  // Starts the life of an ephemeral resource. Private data put in the response comes back in the
  // renew and close requests, so a handle needed later belongs there.
  virtual grpc::Status OpenEphemeralResource(const common::Context& ctx,
                                             const ::tfplugin5::OpenEphemeralResource::Request& req,
                                             ::tfplugin5::OpenEphemeralResource::Response* resp);
  virtual grpc::Status RenewEphemeralResource(const common::Context& ctx,
                                              const ::tfplugin5::RenewEphemeralResource::Request& req,
                                              ::tfplugin5::RenewEphemeralResource::Response* resp);
  virtual grpc::Status CloseEphemeralResource(const common::Context& ctx,
                                              const ::tfplugin5::CloseEphemeralResource::Request& req,
                                              ::tfplugin5::CloseEphemeralResource::Response* resp);
  virtual grpc::Status GetFunctions(const common::Context& ctx, const ::tfplugin5::GetFunctions::Request& req,
                                    ::tfplugin5::GetFunctions::Response* resp);
  // The response has an error field of its own in place of a diagnostics list, so a function's
  // failure is reported there.
  virtual grpc::Status CallFunction(const common::Context& ctx, const ::tfplugin5::CallFunction::Request& req,
                                    ::tfplugin5::CallFunction::Response* resp);
  // Can arrive while other calls are still running, so an override must guard the state it shares
  // with them and should signal them to end, not wait for them. Its response carries an error
  // string, not diagnostics.
  virtual grpc::Status Stop(const common::Context& ctx, const ::tfplugin5::Stop::Request& req,
                            ::tfplugin5::Stop::Response* resp);
};

using ProviderServerFactory = std::function<std::shared_ptr<ProviderServer>()>;

}  // namespace tfplugin::tfprotov5
