/*
 * Declares what a data source implements and the request and response pairs its calls exchange.
 * Each call reads a const request and writes its outcome through the response pointer, returning
 * nothing itself. Configuring and validating the configuration are separate interfaces that do not
 * derive from DataSource, so an implementation adds them by multiple inheritance. Code that holds
 * the pointer made by a Factory needs a dynamic_cast to reach them.
 */
#pragma once
// Data sources: Read with the configuration in and the state out.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libs/framework/schema/schema.h"

namespace framework::datasource {

struct MetadataRequest {
  std::string ProviderTypeName;
};
// Has no diagnostics, so Metadata cannot report a failure through it.
struct MetadataResponse {
  std::string TypeName;
};
struct SchemaRequest {};
struct SchemaResponse {
  schema::Schema Schema;
  diag::Diagnostics Diagnostics;
};
struct ConfigureRequest {
  // Holds whatever type was stored; std::any_cast must name exactly that type, and an any that was
  // never set is empty.
  std::any ProviderData;
};
struct ConfigureResponse {
  diag::Diagnostics Diagnostics;
};
struct ReadRequest {
  tfsdk::Config Config;
};
struct ReadResponse {
  tfsdk::State State;  // starts as the configuration
  diag::Diagnostics Diagnostics;
};
struct ValidateConfigRequest {
  tfsdk::Config Config;
};
struct ValidateConfigResponse {
  diag::Diagnostics Diagnostics;
};

class DataSource {
 public:
  virtual ~DataSource() = default;
  virtual void Metadata(const common::Context& ctx, const MetadataRequest& req, MetadataResponse* resp) = 0;
  virtual void Schema(const common::Context& ctx, const SchemaRequest& req, SchemaResponse* resp) = 0;
  virtual void Read(const common::Context& ctx, const ReadRequest& req, ReadResponse* resp) = 0;
};
class DataSourceWithConfigure {
 public:
  virtual ~DataSourceWithConfigure() = default;
  virtual void Configure(const common::Context& ctx, const ConfigureRequest& req, ConfigureResponse* resp) = 0;
};
class DataSourceWithValidateConfig {
 public:
  virtual ~DataSourceWithValidateConfig() = default;
  virtual void ValidateConfig(const common::Context& ctx, const ValidateConfigRequest& req,
                              ValidateConfigResponse* resp) = 0;
};
using ConfigValidator = validator::ConfigValidator;
// Where ValidateConfig does the check itself, this interface returns validator objects, which can
// be shared because they are const.
class DataSourceWithConfigValidators {
 public:
  virtual ~DataSourceWithConfigValidators() = default;
  virtual std::vector<std::shared_ptr<const ConfigValidator>> ConfigValidators(const common::Context& ctx) = 0;
};

using Factory = std::function<std::shared_ptr<DataSource>()>;

}  // namespace framework::datasource
