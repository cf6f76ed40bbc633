/*
 * Gives every RPC of the protocol 5 provider interface a default body that returns a status with
 * code UNIMPLEMENTED and a message naming the method. The context, request and response parameters
 * have no names because no default reads or writes them, so the response comes back exactly as the
 * caller passed it. A derived server overrides the calls it serves, and virtual dispatch lands
 * here for the rest. The bodies share no state and do not call one another, so they need no order
 * of calls.
 */
#include "libs/tfplugin/tfprotov5/server.h"

namespace tfplugin::tfprotov5 {

grpc::Status ProviderServer::GetMetadata(const common::Context&, const ::tfplugin5::GetMetadata::Request&,
                                         ::tfplugin5::GetMetadata::Response*) {
  // UNIMPLEMENTED is also the code gRPC itself returns for a method that a server does not know,
  // so a caller can handle a provider without this call like one that predates it.
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "GetMetadata is not implemented");
}

// The one method here whose name differs from its message type: the call is GetSchema, the
// messages are GetProviderSchema. The status text carries the method name, so search logs for
// GetSchema.
grpc::Status ProviderServer::GetSchema(const common::Context&, const ::tfplugin5::GetProviderSchema::Request&,
                                       ::tfplugin5::GetProviderSchema::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "GetSchema is not implemented");
}

// The protocol 5 answer carries a prepared configuration besides diagnostics. This default fills
// in neither, so an override has to set both itself.
grpc::Status ProviderServer::PrepareProviderConfig(const common::Context&,
                                                   const ::tfplugin5::PrepareProviderConfig::Request&,
                                                   ::tfplugin5::PrepareProviderConfig::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "PrepareProviderConfig is not implemented");
}

// Returning OK with no diagnostics would mean that the configuration was checked and accepted. The
// error status keeps an unchecked configuration from passing as a valid one.
grpc::Status ProviderServer::ValidateResourceTypeConfig(const common::Context&,
                                                        const ::tfplugin5::ValidateResourceTypeConfig::Request&,
                                                        ::tfplugin5::ValidateResourceTypeConfig::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "ValidateResourceTypeConfig is not implemented");
}

grpc::Status ProviderServer::ValidateDataSourceConfig(const common::Context&,
                                                      const ::tfplugin5::ValidateDataSourceConfig::Request&,
                                                      ::tfplugin5::ValidateDataSourceConfig::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "ValidateDataSourceConfig is not implemented");
}

// Terraform calls this for stored state even when the schema version has not changed, so a
// provider that has resources needs an override that at least hands the state back.
grpc::Status ProviderServer::UpgradeResourceState(const common::Context&,
                                                  const ::tfplugin5::UpgradeResourceState::Request&,
                                                  ::tfplugin5::UpgradeResourceState::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "UpgradeResourceState is not implemented");
}

// Goes together with UpgradeResourceIdentity: a provider whose resources have no identity can
// leave both at these defaults.
grpc::Status ProviderServer::GetResourceIdentitySchemas(const common::Context&,
                                                        const ::tfplugin5::GetResourceIdentitySchemas::Request&,
                                                        ::tfplugin5::GetResourceIdentitySchemas::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "GetResourceIdentitySchemas is not implemented");
}

grpc::Status ProviderServer::UpgradeResourceIdentity(const common::Context&,
                                                     const ::tfplugin5::UpgradeResourceIdentity::Request&,
                                                     ::tfplugin5::UpgradeResourceIdentity::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "UpgradeResourceIdentity is not implemented");
}

// The default is an error, not an empty success. A provider with no settings still needs an
// override that returns OK, or its configuration step fails.
grpc::Status ProviderServer::Configure(const common::Context&, const ::tfplugin5::Configure::Request&,
                                       ::tfplugin5::Configure::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "Configure is not implemented");
}

// The status keeps "cannot read" apart from "the resource is gone", which a provider reports as an
// OK status with a null new state.
grpc::Status ProviderServer::ReadResource(const common::Context&, const ::tfplugin5::ReadResource::Request&,
                                          ::tfplugin5::ReadResource::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "ReadResource is not implemented");
}

grpc::Status ProviderServer::PlanResourceChange(const common::Context&, const ::tfplugin5::PlanResourceChange::Request&,
                                                ::tfplugin5::PlanResourceChange::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "PlanResourceChange is not implemented");
}

// The response's new state stays unset here, so a caller must look at the status before it reads
// the response and must not record that unset state as the result.
grpc::Status ProviderServer::ApplyResourceChange(const common::Context&,
                                                 const ::tfplugin5::ApplyResourceChange::Request&,
                                                 ::tfplugin5::ApplyResourceChange::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "ApplyResourceChange is not implemented");
}

grpc::Status ProviderServer::ImportResourceState(const common::Context&,
                                                 const ::tfplugin5::ImportResourceState::Request&,
                                                 ::tfplugin5::ImportResourceState::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "ImportResourceState is not implemented");
}

// The message is fixed text and does not quote the request, so it does not tell which resource
// type was asked for. An override that handles only some types has to name the type itself.
grpc::Status ProviderServer::MoveResourceState(const common::Context&, const ::tfplugin5::MoveResourceState::Request&,
                                               ::tfplugin5::MoveResourceState::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "MoveResourceState is not implemented");
}

grpc::Status ProviderServer::ReadDataSource(const common::Context&, const ::tfplugin5::ReadDataSource::Request&,
                                            ::tfplugin5::ReadDataSource::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "ReadDataSource is not implemented");
}

// First of the four ephemeral resource calls. Each default stands alone: overriding
// OpenEphemeralResource leaves the validate, renew and close calls answering UNIMPLEMENTED.
grpc::Status ProviderServer::ValidateEphemeralResourceConfig(
    const common::Context&, const ::tfplugin5::ValidateEphemeralResourceConfig::Request&,
    ::tfplugin5::ValidateEphemeralResourceConfig::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "ValidateEphemeralResourceConfig is not implemented");
}

grpc::Status ProviderServer::OpenEphemeralResource(const common::Context&,
                                                   const ::tfplugin5::OpenEphemeralResource::Request&,
                                                   ::tfplugin5::OpenEphemeralResource::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "OpenEphemeralResource is not implemented");
}

grpc::Status ProviderServer::RenewEphemeralResource(const common::Context&,
                                                    const ::tfplugin5::RenewEphemeralResource::Request&,
                                                    ::tfplugin5::RenewEphemeralResource::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "RenewEphemeralResource is not implemented");
}

// A provider that opens ephemeral resources but has nothing to release still needs an override
// that returns OK, since this default turns each close into a failed call.
grpc::Status ProviderServer::CloseEphemeralResource(const common::Context&,
                                                    const ::tfplugin5::CloseEphemeralResource::Request&,
                                                    ::tfplugin5::CloseEphemeralResource::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "CloseEphemeralResource is not implemented");
}

grpc::Status ProviderServer::GetFunctions(const common::Context&, const ::tfplugin5::GetFunctions::Request&,
                                          ::tfplugin5::GetFunctions::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "GetFunctions is not implemented");
}

// Only reached for a provider that does not override it. Override it together with GetFunctions,
// or functions would be announced that cannot be called.
grpc::Status ProviderServer::CallFunction(const common::Context&, const ::tfplugin5::CallFunction::Request&,
                                          ::tfplugin5::CallFunction::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "CallFunction is not implemented");
}

// Nothing is interrupted by this default: work already running in other calls goes on to its end.
grpc::Status ProviderServer::Stop(const common::Context&, const ::tfplugin5::Stop::Request&,
                                  ::tfplugin5::Stop::Response*) {
  return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "Stop is not implemented");
}

}  // namespace tfplugin::tfprotov5
