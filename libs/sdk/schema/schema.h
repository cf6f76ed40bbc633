#pragma once
// Schema maps and resources in the classic style: a resource is a map of attribute schemas plus
// handlers; the framework plans, validates and applies them (see grpc_provider.h for the server).
//
// A resource reads like this:
//
//   auto r = std::make_shared<schema::Resource>();
//   r->Schema = {
//       {"name", schema::Schema{.Type = schema::TypeString, .Required = true, .ForceNew = true,
//                               .ValidateFunc = validation::StringLenBetween(1, 255)}},
//       {"phase", schema::Schema{.Type = schema::TypeList, .Optional = true,
//                                .Elem = schema::Resource{.Schema = {...}}, .MaxItems = 1}},
//   };
//   r->CreateContext = [](const common::Context& ctx, schema::ResourceData& d, const schema::Meta& meta) {
//     d.SetId(d.Get("name").AsString());
//     return diag::Diagnostics{};
//   };
//
// Schema fields are declared in this order, so designated initialisers must follow it:
//   Type, Required, Optional, Computed, ForceNew, DiffSuppressFunc, Default, DefaultFunc,
//   Description, Elem, MaxItems, MinItems, Set, ConflictsWith, ExactlyOneOf, AtLeastOneOf,
//   RequiredWith, Deprecated, ValidateFunc, ValidateDiagFunc, Sensitive
#include <any>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "libs/common/context.h"
#include "libs/common/result.h"
#include "libs/sdk/diag/diag.h"
#include "libs/sdk/schema/value.h"
#include "libs/tfplugin/tftypes/tftypes.h"

namespace sdk::schema {

enum class ValueType { TypeInvalid, TypeBool, TypeInt, TypeFloat, TypeString, TypeList, TypeMap, TypeSet };
inline constexpr ValueType TypeBool = ValueType::TypeBool;
inline constexpr ValueType TypeInt = ValueType::TypeInt;
inline constexpr ValueType TypeFloat = ValueType::TypeFloat;
inline constexpr ValueType TypeString = ValueType::TypeString;
inline constexpr ValueType TypeList = ValueType::TypeList;
inline constexpr ValueType TypeMap = ValueType::TypeMap;
inline constexpr ValueType TypeSet = ValueType::TypeSet;

// How descriptions are declared to Terraform. Set once at start-up, before any schema is served.
enum class StringKind { StringPlain, StringMarkdown };
void SetDescriptionKind(StringKind kind);
StringKind DescriptionKind();

// The provider data that the configure function returns and every handler receives.
using Meta = std::any;

class ResourceData;
class ResourceDiff;
struct Schema;
struct Resource;

using SchemaMap = std::map<std::string, Schema>;

using Warnings = std::vector<std::string>;
using Errors = std::vector<std::string>;
// (value, attribute key) -> warnings and errors; the key is the flat key such as "block.0.attr".
using SchemaValidateFunc = std::function<std::pair<Warnings, Errors>(const Dyn& value, const std::string& key)>;
using SchemaValidateDiagFunc =
    std::function<diag::Diagnostics(const Dyn& value, const tfplugin::tftypes::AttributePath& path)>;
// (key, old, new, data) -> true when the change is not a change. Old and new are the flat texts.
using SchemaDiffSuppressFunc = std::function<bool(const std::string& key, const std::string& old_value,
                                                  const std::string& new_value, const ResourceData& d)>;
// A default computed at plan time; a nil result means no default.
using SchemaDefaultFunc = std::function<common::Result<Dyn>()>;
using SchemaSetFunc = Set::HashFunc;

// The element of a list, set or map: a primitive schema or a nested resource (a block).
class Elem {
 public:
  Elem() = default;
  Elem(const Schema& s);                                                // NOLINT: implicit by design
  Elem(const Resource& r);                                              // NOLINT
  Elem(std::shared_ptr<const Resource> r) : resource_(std::move(r)) {}  // NOLINT
  const Schema* schema() const { return schema_.get(); }
  const Resource* resource() const { return resource_.get(); }
  bool empty() const { return !schema_ && !resource_; }

 private:
  std::shared_ptr<const Schema> schema_;
  std::shared_ptr<const Resource> resource_;
};

struct Schema {
  ValueType Type = ValueType::TypeInvalid;
  bool Required = false;
  bool Optional = false;
  bool Computed = false;
  bool ForceNew = false;
  SchemaDiffSuppressFunc DiffSuppressFunc{};
  Dyn Default{};  // nil: none
  SchemaDefaultFunc DefaultFunc{};
  std::string Description{};
  schema::Elem Elem{};
  int MaxItems = 0;
  int MinItems = 0;
  SchemaSetFunc Set{};  // hash of set elements; default: over the element's serialised form
  std::vector<std::string> ConflictsWith{};
  std::vector<std::string> ExactlyOneOf{};
  std::vector<std::string> AtLeastOneOf{};
  std::vector<std::string> RequiredWith{};
  std::string Deprecated{};
  SchemaValidateFunc ValidateFunc{};
  SchemaValidateDiagFunc ValidateDiagFunc{};
  bool Sensitive = false;

  // The default value (Default, else DefaultFunc), nil when none; an error of DefaultFunc is returned.
  common::Result<Dyn> DefaultValue() const;
  bool HasDefault() const { return !Default.IsNil() || DefaultFunc != nullptr; }
  // The zero value of the type (a set gets this schema's hash function).
  Dyn ZeroValue() const;
  // The hash function for elements of this set.
  SchemaSetFunc SetHash() const;
};

using CreateContextFunc = std::function<diag::Diagnostics(const common::Context&, ResourceData&, const Meta&)>;
using ReadContextFunc = CreateContextFunc;
using UpdateContextFunc = CreateContextFunc;
using DeleteContextFunc = CreateContextFunc;
// Plan customisation: sees the planned difference and may replace planned values.
using CustomizeDiffFunc = std::function<common::Status(const common::Context&, ResourceDiff&, const Meta&)>;
// Import: may change the data (its Id is the identifier given to terraform import).
using StateContextFunc = std::function<common::Status(const common::Context&, ResourceData&, const Meta&)>;

struct ResourceImporter {
  StateContextFunc StateContext{};
  // Checks the identifier before anything else: an error fails the import with its own summary and
  // detail, where a StateContext failure has only a message.
  std::function<diag::Diagnostics(std::string_view id)> ValidateID{};
};
// The import identifier becomes the resource's identifier unchanged.
std::shared_ptr<ResourceImporter> ImportStatePassthroughContext();

// Upgrades the raw JSON state of schema version `Version` to version `Version + 1`.
using StateUpgradeFunc =
    std::function<common::Result<nlohmann::json>(const common::Context&, nlohmann::json raw_state, const Meta&)>;
struct StateUpgrader {
  int Version = 0;
  StateUpgradeFunc Upgrade{};
};

struct Resource {
  SchemaMap Schema{};
  int SchemaVersion = 0;
  std::vector<StateUpgrader> StateUpgraders{};
  CreateContextFunc CreateContext{};
  ReadContextFunc ReadContext{};
  UpdateContextFunc UpdateContext{};
  DeleteContextFunc DeleteContext{};
  CustomizeDiffFunc CustomizeDiff{};
  std::shared_ptr<ResourceImporter> Importer{};
  std::string Description{};
  std::string DeprecationMessage{};

  // The schema with the implicit "id" attribute (optional and computed) when it has none.
  SchemaMap SchemaWithId() const;
};

// Checks a schema map for definitions the framework cannot serve (for tests of resource code):
// no type, Required with Optional or Computed, a Default on a required or computed attribute,
// ForceNew or validators on computed-only attributes, a block without element, and so on.
common::Status InternalValidate(const SchemaMap& m, bool top_level = true);

// Hash functions for sets.
int64_t HashString(const Dyn& v);  // CRC-32 of the string itself
SchemaSetFunc HashSchema(const Schema& s);
SchemaSetFunc HashResource(const Resource& r);
// The serialised forms that the default hashes are computed over.
void SerializeValueForHash(std::string& buf, const Dyn& v, const Schema& s);
void SerializeResourceForHash(std::string& buf, const Dyn& v, const Resource& r);

// Defaults from the environment: the variable's value when set and non-empty, else `dv`.
SchemaDefaultFunc EnvDefaultFunc(std::string key, Dyn dv);
SchemaDefaultFunc MultiEnvDefaultFunc(std::vector<std::string> keys, Dyn dv);
// For a boolean attribute: the variable's value when it is a boolean text (common::ParseBool), else
// `dv`; any other text ("yes", "on") is ignored rather than failing every plan.
SchemaDefaultFunc EnvBoolDefaultFunc(std::string key, Dyn dv);

// ------------------------------------------------------------------------------------ ResourceData

// The data of one resource during a call: the prior state, the configuration and the planned
// values, plus what the handler writes with Set and SetId.
class ResourceData {
 public:
  ResourceData(std::shared_ptr<const SchemaMap> schema, tfplugin::tftypes::Value state, tfplugin::tftypes::Value config,
               tfplugin::tftypes::Value plan);

  // Flat keys: "name", "block.0.attr", "list.#".
  Dyn Get(const std::string& key) const;
  // The value, and whether it is set to something other than its zero value.
  std::pair<Dyn, bool> GetOk(const std::string& key) const;
  // The value, and whether it is present at all (zero values included).
  std::pair<Dyn, bool> GetOkExists(const std::string& key) const;
  // (old, new): the prior state and the planned or written value.
  std::pair<Dyn, Dyn> GetChange(const std::string& key) const;
  bool HasChange(const std::string& key) const;
  bool HasChanges(const std::vector<std::string>& keys) const;
  bool HasChangesExcept(const std::vector<std::string>& keys) const;

  // Writes a top-level attribute. Lists and sets of maps are converted by the schema (numbers
  // into ints, unknown map keys ignored); a value that does not fit is an error.
  common::Status Set(const std::string& key, const Dyn& value);

  const std::string& Id() const { return id_; }
  // SetId("") removes the resource from state.
  void SetId(std::string id) { id_ = std::move(id); }
  bool IsNewResource() const { return new_resource_; }
  void MarkNewResource() { new_resource_ = true; }

  const tfplugin::tftypes::Value& GetRawConfig() const { return config_; }
  const tfplugin::tftypes::Value& GetRawState() const { return state_; }
  const tfplugin::tftypes::Value& GetRawPlan() const { return plan_; }

  // An update that ends in an error returns the prior state but for the identifier and the
  // attributes named here: what a step the server confirmed made known, taken as written (or, where
  // not written, as planned) when the update ends. The next apply redoes everything else.
  void Confirm(const std::string& key) { confirmed_.insert(key); }

  // The state to store: planned (or prior) values overlaid with the writes; unknowns become null;
  // null when the identifier is empty.
  tfplugin::tftypes::Value State() const;
  // The state a failed update stores: the prior values, the identifier and the confirmed attributes;
  // null when the identifier is empty.
  tfplugin::tftypes::Value FailedUpdateState() const;
  // The same without the identifier rule (data sources, failed creates).
  tfplugin::tftypes::Value StateObject() const;

  const SchemaMap& schema() const { return *schema_; }

 private:
  // The top-level value behind `key` from the writes, the plan or the state.
  tfplugin::tftypes::Value Current(const std::string& top) const;

  std::shared_ptr<const SchemaMap> schema_;
  tfplugin::tftypes::Value state_, config_, plan_;
  std::map<std::string, tfplugin::tftypes::Value> writes_;
  std::set<std::string> confirmed_;
  std::string id_;
  bool new_resource_ = false;
};

// ------------------------------------------------------------------------------------ ResourceDiff

// The planned difference as plan customisation sees it.
class ResourceDiff {
 public:
  ResourceDiff(std::shared_ptr<const SchemaMap> schema, tfplugin::tftypes::Value prior, tfplugin::tftypes::Value config,
               tfplugin::tftypes::Value planned);

  Dyn Get(const std::string& key) const;  // planned
  std::pair<Dyn, bool> GetOk(const std::string& key) const;
  std::pair<Dyn, Dyn> GetChange(const std::string& key) const;
  bool HasChange(const std::string& key) const;
  // True when the planned value of `key` is not yet known.
  bool NewValueKnown(const std::string& key) const;
  std::string Id() const;

  // Replaces the planned value of a computed top-level attribute.
  common::Status SetNew(const std::string& key, const Dyn& value);
  // Marks a computed top-level attribute as known only after apply.
  common::Status SetNewComputed(const std::string& key);
  // Makes a change of `key` replace the resource.
  common::Status ForceNew(const std::string& key);

  const tfplugin::tftypes::Value& GetRawState() const { return prior_; }
  const tfplugin::tftypes::Value& GetRawConfig() const { return config_; }
  const tfplugin::tftypes::Value& GetRawPlan() const { return planned_; }

  const std::vector<std::string>& ForcedNew() const { return forced_new_; }

 private:
  std::shared_ptr<const SchemaMap> schema_;
  tfplugin::tftypes::Value prior_, config_, planned_;
  std::vector<std::string> forced_new_;
};

// -------------------------------------------------------------------------------------- Provider

using ConfigureFunc = std::function<std::pair<Meta, diag::Diagnostics>(const common::Context&, ResourceData&)>;

struct Provider {
  SchemaMap Schema{};
  std::map<std::string, std::shared_ptr<Resource>> ResourcesMap{};
  std::map<std::string, std::shared_ptr<Resource>> DataSourcesMap{};
  ConfigureFunc ConfigureContextFunc{};
  // Set by Configure (as Terraform's version string).
  std::string TerraformVersion{};

  // InternalValidate of the provider schema and of every resource and data source.
  common::Status InternalValidate() const;

  // The provider data from the last successful configure (empty before).
  Meta GetMeta() const;
  void SetMeta(Meta meta);

  struct MetaStore {
    std::mutex mu{};
    Meta meta{};
  };
  std::shared_ptr<MetaStore> meta_store = std::make_shared<MetaStore>();
};

}  // namespace sdk::schema
