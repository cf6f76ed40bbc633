#pragma once
// Managed resources. A resource implements Resource and, as it needs them, the extension
// interfaces below (the server finds them with dynamic_cast). A new instance is made for every
// call and configured with the provider data first.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "libs/framework/privatestate/privatestate.h"
#include "libs/framework/schema/schema.h"

namespace framework::resource {

struct MetadataRequest {
  std::string ProviderTypeName;
};
struct MetadataResponse {
  std::string TypeName;
};
struct SchemaRequest {};
struct SchemaResponse {
  schema::Schema Schema;
  diag::Diagnostics Diagnostics;
};
struct ConfigureRequest {
  std::any ProviderData;  // empty before the provider is configured
};
struct ConfigureResponse {
  diag::Diagnostics Diagnostics;
};
struct CreateRequest {
  tfsdk::Config Config;
  tfsdk::Plan Plan;
};
struct CreateResponse {
  tfsdk::State State;  // starts null
  privatestate::ProviderData Private;
  diag::Diagnostics Diagnostics;
};
struct ReadRequest {
  tfsdk::State State;
  privatestate::ProviderData Private;
};
struct ReadResponse {
  tfsdk::State State;  // starts as the prior state; RemoveResource when the object is gone
  privatestate::ProviderData Private;
  diag::Diagnostics Diagnostics;
};
struct UpdateRequest {
  tfsdk::Config Config;
  tfsdk::Plan Plan;
  tfsdk::State State;
  privatestate::ProviderData Private;
};
struct UpdateResponse {
  tfsdk::State State;  // starts as the plan
  privatestate::ProviderData Private;
  diag::Diagnostics Diagnostics;
  // What the server is known to hold should the update end in an error, returned then in place of
  // State: starts as the prior state. A step the server confirmed (an identifier it gave, a value it
  // answered) is recorded here; the next apply redoes everything else.
  tfsdk::State Confirmed;
};
struct DeleteRequest {
  tfsdk::State State;
  privatestate::ProviderData Private;
};
struct DeleteResponse {
  tfsdk::State State;
  privatestate::ProviderData Private;
  diag::Diagnostics Diagnostics;
};
struct ImportStateRequest {
  std::string ID;
};
struct ImportStateResponse {
  tfsdk::State State;  // starts null
  privatestate::ProviderData Private;
  diag::Diagnostics Diagnostics;
};
struct ModifyPlanRequest {
  tfsdk::Config Config;
  tfsdk::Plan Plan;  // null when destroying
  tfsdk::State State;
  privatestate::ProviderData Private;
};
struct ModifyPlanResponse {
  tfsdk::Plan Plan;
  path::Paths RequiresReplace;
  privatestate::ProviderData Private;
  diag::Diagnostics Diagnostics;
};
struct ValidateConfigRequest {
  tfsdk::Config Config;
};
struct ValidateConfigResponse {
  diag::Diagnostics Diagnostics;
};
struct UpgradeStateRequest {
  const tfsdk::State* State = nullptr;  // the prior state read with the upgrader's prior schema, if any
  std::string RawStateJSON;             // the stored state as JSON
};
struct UpgradeStateResponse {
  tfsdk::State State;                                    // starts null, in the current schema
  std::optional<tfplugin::tftypes::Value> DynamicValue;  // alternative to State: the whole upgraded value
  diag::Diagnostics Diagnostics;
};
struct StateUpgrader {
  std::optional<schema::Schema> PriorSchema{};
  std::function<void(const common::Context&, const UpgradeStateRequest&, UpgradeStateResponse*)> StateUpgrader{};
};

class Resource {
 public:
  virtual ~Resource() = default;
  virtual void Metadata(const common::Context& ctx, const MetadataRequest& req, MetadataResponse* resp) = 0;
  virtual void Schema(const common::Context& ctx, const SchemaRequest& req, SchemaResponse* resp) = 0;
  virtual void Create(const common::Context& ctx, const CreateRequest& req, CreateResponse* resp) = 0;
  virtual void Read(const common::Context& ctx, const ReadRequest& req, ReadResponse* resp) = 0;
  virtual void Update(const common::Context& ctx, const UpdateRequest& req, UpdateResponse* resp) = 0;
  virtual void Delete(const common::Context& ctx, const DeleteRequest& req, DeleteResponse* resp) = 0;
};

class ResourceWithConfigure {
 public:
  virtual ~ResourceWithConfigure() = default;
  virtual void Configure(const common::Context& ctx, const ConfigureRequest& req, ConfigureResponse* resp) = 0;
};
class ResourceWithImportState {
 public:
  virtual ~ResourceWithImportState() = default;
  virtual void ImportState(const common::Context& ctx, const ImportStateRequest& req, ImportStateResponse* resp) = 0;
};
class ResourceWithUpgradeState {
 public:
  virtual ~ResourceWithUpgradeState() = default;
  // Upgraders keyed by the schema version they upgrade from.
  virtual std::map<int64_t, StateUpgrader> UpgradeState(const common::Context& ctx) = 0;
};
class ResourceWithModifyPlan {
 public:
  virtual ~ResourceWithModifyPlan() = default;
  virtual void ModifyPlan(const common::Context& ctx, const ModifyPlanRequest& req, ModifyPlanResponse* resp) = 0;
};
class ResourceWithValidateConfig {
 public:
  virtual ~ResourceWithValidateConfig() = default;
  virtual void ValidateConfig(const common::Context& ctx, const ValidateConfigRequest& req,
                              ValidateConfigResponse* resp) = 0;
};
using ConfigValidator = validator::ConfigValidator;
class ResourceWithConfigValidators {
 public:
  virtual ~ResourceWithConfigValidators() = default;
  virtual std::vector<std::shared_ptr<const ConfigValidator>> ConfigValidators(const common::Context& ctx) = 0;
};

// Import that writes the given identifier into the attribute at `attrPath`.
void ImportStatePassthroughID(const common::Context& ctx, const path::Path& attrPath, const ImportStateRequest& req,
                              ImportStateResponse* resp);

using Factory = std::function<std::shared_ptr<Resource>()>;

}  // namespace framework::resource
