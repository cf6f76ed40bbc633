/*
 * Answers the provider-level calls of plugin protocols 6 and 5 with fixed replies: a schema with
 * an empty block, success for validation and configuration, and success for stop. The two classes
 * mirror each other call by call, and the main difference is that protocol 5 hands the
 * configuration back while protocol 6 only validates it. Neither server keeps state, so the
 * replies do not depend on the order of calls or on an earlier configure.
 */
#include "provider/placeholder.h"

namespace provider::placeholder {
namespace {

class V6 final : public tfplugin::tfprotov6::ProviderServer {
 public:
  grpc::Status GetMetadata(const common::Context&, const ::tfplugin6::GetMetadata::Request&,
                           ::tfplugin6::GetMetadata::Response* resp) override {
    // Tells Terraform that it may use a cached schema and skip GetProviderSchema. That holds here
    // because no other call relies on it having run.
    resp->mutable_server_capabilities()->set_get_provider_schema_optional(true);
    return grpc::Status::OK;
  }
  grpc::Status GetProviderSchema(const common::Context&, const ::tfplugin6::GetProviderSchema::Request&,
                                 ::tfplugin6::GetProviderSchema::Response* resp) override {
    // Called for its side effect: mutable_block() makes the block present but empty, where
    // otherwise the field would be unset.
    resp->mutable_provider()->mutable_block();
    resp->mutable_server_capabilities()->set_get_provider_schema_optional(true);
    return grpc::Status::OK;
  }
  // An untouched response carries no diagnostics, which Terraform takes as acceptance of whatever
  // was configured.
  grpc::Status ValidateProviderConfig(const common::Context&, const ::tfplugin6::ValidateProviderConfig::Request&,
                                      ::tfplugin6::ValidateProviderConfig::Response*) override {
    return grpc::Status::OK;
  }
  grpc::Status ConfigureProvider(const common::Context&, const ::tfplugin6::ConfigureProvider::Request&,
                                 ::tfplugin6::ConfigureProvider::Response*) override {
    return grpc::Status::OK;
  }
  grpc::Status StopProvider(const common::Context&, const ::tfplugin6::StopProvider::Request&,
                            ::tfplugin6::StopProvider::Response*) override {
    return grpc::Status::OK;
  }
};

class V5 final : public tfplugin::tfprotov5::ProviderServer {
 public:
  grpc::Status GetMetadata(const common::Context&, const ::tfplugin5::GetMetadata::Request&,
                           ::tfplugin5::GetMetadata::Response* resp) override {
    resp->mutable_server_capabilities()->set_get_provider_schema_optional(true);
    return grpc::Status::OK;
  }
  grpc::Status GetSchema(const common::Context&, const ::tfplugin5::GetProviderSchema::Request&,
                         ::tfplugin5::GetProviderSchema::Response* resp) override {
    resp->mutable_provider()->mutable_block();
    resp->mutable_server_capabilities()->set_get_provider_schema_optional(true);
    return grpc::Status::OK;
  }
  // In protocol 5 Terraform reads the configuration back from this response, so it is copied over
  // unchanged; without the copy it would come back empty.
  grpc::Status PrepareProviderConfig(const common::Context&, const ::tfplugin5::PrepareProviderConfig::Request& req,
                                     ::tfplugin5::PrepareProviderConfig::Response* resp) override {
    *resp->mutable_prepared_config() = req.config();
    return grpc::Status::OK;
  }
  grpc::Status Configure(const common::Context&, const ::tfplugin5::Configure::Request&,
                         ::tfplugin5::Configure::Response*) override {
    return grpc::Status::OK;
  }
  grpc::Status Stop(const common::Context&, const ::tfplugin5::Stop::Request&,
                    ::tfplugin5::Stop::Response*) override {
    return grpc::Status::OK;
  }
};

}  // namespace

// The version is ignored, and each call makes a new server.
std::shared_ptr<tfplugin::tfprotov6::ProviderServer> NewV6Server(const std::string&) { return std::make_shared<V6>(); }
std::shared_ptr<tfplugin::tfprotov5::ProviderServer> NewV5Server(const std::string&) { return std::make_shared<V5>(); }

}  // namespace provider::placeholder
