/*
 * Interfaces that a provider class implements, with a request and a response struct for each call
 * that takes one. Metadata, Schema, Configure and ValidateConfig return nothing: results and
 * errors go into the response they are given. DataSources, Resources and ConfigValidators hand
 * back their lists directly. The two optional interfaces do not derive from Provider, so a class
 * that wants them inherits them beside it.
 */
#pragma once
// The provider: its type name and version, its schema, configuration (which yields the data handed
// to every resource and data source), and the lists of resource and data source constructors.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "libs/framework/datasource/datasource.h"
#include "libs/framework/resource/resource.h"

namespace framework::provider {

struct MetadataRequest {};
struct MetadataResponse {
  std::string TypeName;
  std::string Version;
};
struct SchemaRequest {};
struct SchemaResponse {
  schema::Schema Schema;
  diag::Diagnostics Diagnostics;
};
struct ConfigureRequest {
  std::string TerraformVersion;
  tfsdk::Config Config;
};
struct ConfigureResponse {
  // std::any keeps the exact stored type, so a reader must any_cast to that same type. Both stay
  // empty when Configure sets nothing.
  std::any DataSourceData;
  std::any ResourceData;
  diag::Diagnostics Diagnostics;
};
struct ValidateConfigRequest {
  tfsdk::Config Config;
};
struct ValidateConfigResponse {
  diag::Diagnostics Diagnostics;
};

class Provider {
 public:
  virtual ~Provider() = default;
  virtual void Metadata(const common::Context& ctx, const MetadataRequest& req, MetadataResponse* resp) = 0;
  virtual void Schema(const common::Context& ctx, const SchemaRequest& req, SchemaResponse* resp) = 0;
  virtual void Configure(const common::Context& ctx, const ConfigureRequest& req, ConfigureResponse* resp) = 0;
  virtual std::vector<datasource::Factory> DataSources(const common::Context& ctx) = 0;
  virtual std::vector<resource::Factory> Resources(const common::Context& ctx) = 0;
};
class ProviderWithValidateConfig {
 public:
  virtual ~ProviderWithValidateConfig() = default;
  virtual void ValidateConfig(const common::Context& ctx, const ValidateConfigRequest& req,
                              ValidateConfigResponse* resp) = 0;
};
using ConfigValidator = validator::ConfigValidator;
class ProviderWithConfigValidators {
 public:
  virtual ~ProviderWithConfigValidators() = default;
  // Shared ownership of const validators: one instance may sit in several lists, and callers
  // cannot change it.
  virtual std::vector<std::shared_ptr<const ConfigValidator>> ConfigValidators(const common::Context& ctx) = 0;
};

}  // namespace framework::provider
