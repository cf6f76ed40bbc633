/*
 * Answers each protocol 6 provider call that a derived server does not override. Every body builds
 * an UNIMPLEMENTED status whose message names the method, and leaves the unnamed context, request
 * and response untouched. ForwardingServer overrides all of these calls, so it gets here only when
 * the server it wraps lacks an override, and it then passes that server's status back unchanged.
 * Nothing is stored between calls, so the defaults may run in any order.
 */
#include "libs/tfplugin/tfprotov6/server.h"

namespace tfplugin::tfprotov6 {

grpc::Status ProviderServer::GetMetadata(const common::Context&, const ::tfplugin6::GetMetadata::Request&,
                                         ::tfplugin6::GetMetadata::Response*) {
  // A status, not a diagnostic, reports the gap: the caller can test the code without parsing
  // text, and the response stays free of entries the provider did not write.
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "GetMetadata is not implemented");
}

// Method, message type and status text agree on GetProviderSchema here, whereas the protocol 5
// method is called GetSchema. Code or log searches that cover both protocols need both names.
grpc::Status ProviderServer::GetProviderSchema(const common::Context&, const ::tfplugin6::GetProviderSchema::Request&,
                                               ::tfplugin6::GetProviderSchema::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "GetProviderSchema is not implemented");
}

// The protocol 6 counterpart of PrepareProviderConfig. Its answer holds only diagnostics, so an
// override has no configuration to hand back.
grpc::Status ProviderServer::ValidateProviderConfig(const common::Context&,
                                                    const ::tfplugin6::ValidateProviderConfig::Request&,
                                                    ::tfplugin6::ValidateProviderConfig::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "ValidateProviderConfig is not implemented");
}

grpc::Status ProviderServer::ValidateResourceConfig(const common::Context&,
                                                    const ::tfplugin6::ValidateResourceConfig::Request&,
                                                    ::tfplugin6::ValidateResourceConfig::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "ValidateResourceConfig is not implemented");
}

// Named ValidateDataSourceConfig in protocol 5. The two servers are separate classes with separate
// message types, so an override written for one does not serve the other.
grpc::Status ProviderServer::ValidateDataResourceConfig(const common::Context&,
                                                        const ::tfplugin6::ValidateDataResourceConfig::Request&,
                                                        ::tfplugin6::ValidateDataResourceConfig::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "ValidateDataResourceConfig is not implemented");
}

// A provider with resources has to override this even if its schemas have never changed, because
// Terraform sends stored state through it regardless.
grpc::Status ProviderServer::UpgradeResourceState(const common::Context&,
                                                  const ::tfplugin6::UpgradeResourceState::Request&,
                                                  ::tfplugin6::UpgradeResourceState::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "UpgradeResourceState is not implemented");
}

grpc::Status ProviderServer::GetResourceIdentitySchemas(const common::Context&,
                                                        const ::tfplugin6::GetResourceIdentitySchemas::Request&,
                                                        ::tfplugin6::GetResourceIdentitySchemas::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "GetResourceIdentitySchemas is not implemented");
}

// Needed only by a provider that also returns schemas from GetResourceIdentitySchemas. Without
// identities, both can stay at the default.
grpc::Status ProviderServer::UpgradeResourceIdentity(const common::Context&,
                                                     const ::tfplugin6::UpgradeResourceIdentity::Request&,
                                                     ::tfplugin6::UpgradeResourceIdentity::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "UpgradeResourceIdentity is not implemented");
}

// Fails the call, so a provider without settings must still override it and return OK.
grpc::Status ProviderServer::ConfigureProvider(const common::Context&, const ::tfplugin6::ConfigureProvider::Request&,
                                               ::tfplugin6::ConfigureProvider::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "ConfigureProvider is not implemented");
}

// An OK status with an unset state could be taken for a finished read. The error status makes
// clear that nothing was looked up.
grpc::Status ProviderServer::ReadResource(const common::Context&, const ::tfplugin6::ReadResource::Request&,
                                          ::tfplugin6::ReadResource::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "ReadResource is not implemented");
}

// Override this together with ApplyResourceChange: a provider that can plan but not apply would
// fail only after the plan had been accepted.
grpc::Status ProviderServer::PlanResourceChange(const common::Context&, const ::tfplugin6::PlanResourceChange::Request&,
                                                ::tfplugin6::PlanResourceChange::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "PlanResourceChange is not implemented");
}

grpc::Status ProviderServer::ApplyResourceChange(const common::Context&,
                                                 const ::tfplugin6::ApplyResourceChange::Request&,
                                                 ::tfplugin6::ApplyResourceChange::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "ApplyResourceChange is not implemented");
}

// Import is a separate ability: a provider can manage resources and leave this default, and then
// only import requests fail.
grpc::Status ProviderServer::ImportResourceState(const common::Context&,
                                                 const ::tfplugin6::ImportResourceState::Request&,
                                                 ::tfplugin6::ImportResourceState::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "ImportResourceState is not implemented");
}

grpc::Status ProviderServer::MoveResourceState(const common::Context&, const ::tfplugin6::MoveResourceState::Request&,
                                               ::tfplugin6::MoveResourceState::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "MoveResourceState is not implemented");
}

// Independent of ReadResource: serving resources does not make data sources readable, so each
// needs its own override.
grpc::Status ProviderServer::ReadDataSource(const common::Context&, const ::tfplugin6::ReadDataSource::Request&,
                                            ::tfplugin6::ReadDataSource::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "ReadDataSource is not implemented");
}

grpc::Status ProviderServer::ValidateEphemeralResourceConfig(
    const common::Context&, const ::tfplugin6::ValidateEphemeralResourceConfig::Request&,
    ::tfplugin6::ValidateEphemeralResourceConfig::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "ValidateEphemeralResourceConfig is not implemented");
}

// Does not open anything, so there is nothing to renew or close after this status.
grpc::Status ProviderServer::OpenEphemeralResource(const common::Context&,
                                                   const ::tfplugin6::OpenEphemeralResource::Request&,
                                                   ::tfplugin6::OpenEphemeralResource::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "OpenEphemeralResource is not implemented");
}

// Overriding OpenEphemeralResource does not cover this call. If the open answer asks for renewal
// at some time, this needs an override too.
grpc::Status ProviderServer::RenewEphemeralResource(const common::Context&,
                                                    const ::tfplugin6::RenewEphemeralResource::Request&,
                                                    ::tfplugin6::RenewEphemeralResource::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "RenewEphemeralResource is not implemented");
}

grpc::Status ProviderServer::CloseEphemeralResource(const common::Context&,
                                                    const ::tfplugin6::CloseEphemeralResource::Request&,
                                                    ::tfplugin6::CloseEphemeralResource::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "CloseEphemeralResource is not implemented");
}

// The error differs from an OK answer with an empty function map, which says that the provider
// knows the call and has no functions.
grpc::Status ProviderServer::GetFunctions(const common::Context&, const ::tfplugin6::GetFunctions::Request&,
                                          ::tfplugin6::GetFunctions::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "GetFunctions is not implemented");
}

grpc::Status ProviderServer::CallFunction(const common::Context&, const ::tfplugin6::CallFunction::Request&,
                                          ::tfplugin6::CallFunction::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "CallFunction is not implemented");
}

// Called Stop in protocol 5. The default returns at once and does not signal running calls, so a
// provider with long operations needs its own version to end them early.
grpc::Status ProviderServer::StopProvider(const common::Context&, const ::tfplugin6::StopProvider::Request&,
                                          ::tfplugin6::StopProvider::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "StopProvider is not implemented");
}

}  // namespace tfplugin::tfprotov6
