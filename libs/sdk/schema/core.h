#pragma once
// Internal: the mapping between schema maps, Terraform types and values, and the dynamic values
// that resource code sees.
#include <string>
#include <vector>

#include "libs/sdk/schema/schema.h"
#include "libs/tfplugin/tftypes/tftypes.h"

namespace sdk::schema {

// An attribute of an object; a null or unknown object, or a missing attribute, gives the null value.
inline tfplugin::tftypes::Value Attr(const tfplugin::tftypes::Value& obj, const std::string& name) {
  if (obj.IsNull() || obj.IsUnknown()) return tfplugin::tftypes::Value();
  auto a = obj.GetAttr(name);
  return a ? *a : tfplugin::tftypes::Value();
}

// A list or set of a nested resource that appears in configuration (computed-only ones are
// attributes).
bool IsBlock(const Schema& s);
tfplugin::tftypes::Type CoreType(const Schema& s);
tfplugin::tftypes::Type CoreObjectType(const SchemaMap& m);

// Terraform value -> dynamic value; null and unknown give the zero value.
Dyn ValueToDyn(const tfplugin::tftypes::Value& v, const Schema& s);
// An object as a map with every attribute of the schema (zero values for null ones).
Dyn ObjectToDyn(const tfplugin::tftypes::Value& obj, const SchemaMap& m);

// Dynamic value -> Terraform value of the schema's type; `key` names the place in errors.
common::Result<tfplugin::tftypes::Value> DynToValue(const Dyn& d, const Schema& s, const std::string& key);
common::Result<tfplugin::tftypes::Value> DynToObject(const Dyn& d, const SchemaMap& m, const std::string& key);

// A default value converted weakly to the schema's primitive type (environment texts into bools
// and numbers, as defaults are read from their text form).
common::Result<Dyn> WeakConvert(const Dyn& d, const Schema& s, const std::string& key);

// A null object of the schema with its blocks as empty collections (nested blocks are never null).
tfplugin::tftypes::Value EmptyObject(const SchemaMap& m);
// Null blocks become empty collections, everywhere inside.
tfplugin::tftypes::Value NormalizeBlocks(const tfplugin::tftypes::Value& obj, const SchemaMap& m);
// Unknown values become null (blocks: empty), everywhere inside.
tfplugin::tftypes::Value UnknownsToNull(const tfplugin::tftypes::Value& obj, const SchemaMap& m);

std::vector<std::string> SplitKey(const std::string& key);
// Reads a flat key from the top-level dynamic value of `parts[0]`.
Dyn Navigate(const Dyn& top, const Schema& s, const std::vector<std::string>& parts, bool* exists);
const Schema* SchemaAt(const SchemaMap& m, const std::vector<std::string>& parts);
// The Terraform value at a flat key of an object (null when absent or out of range).
tfplugin::tftypes::Value ValueAt(const tfplugin::tftypes::Value& obj, const SchemaMap& m,
                                 const std::vector<std::string>& parts);

// The flat text of a primitive value, as diff suppression compares it.
std::string FlatString(const tfplugin::tftypes::Value& v);

// Flat key <-> attribute path.
tfplugin::tftypes::AttributePath KeyToPath(const std::string& key);

}  // namespace sdk::schema

namespace sdk::schema {

struct PlanResult {
  tfplugin::tftypes::Value planned;
  std::vector<tfplugin::tftypes::AttributePath> requires_replace;
  diag::Diagnostics diags;
};

// Plans a managed resource: `prior` null means create; `config` is the configuration object.
PlanResult PlanResource(const common::Context& ctx, const Resource& res, const std::shared_ptr<const SchemaMap>& m,
                        const tfplugin::tftypes::Value& prior, const tfplugin::tftypes::Value& config,
                        const Meta& meta);
// The configuration with defaults applied and computed values unknown (data sources, provider).
tfplugin::tftypes::Value PlanFromConfig(const std::shared_ptr<const SchemaMap>& m,
                                        const tfplugin::tftypes::Value& config, diag::Diagnostics& diags);

// Validates a configuration object against a schema map.
diag::Diagnostics ValidateConfig(const SchemaMap& m, const tfplugin::tftypes::Value& config);
// Int attributes anywhere in `config` holding a number that is not a whole int64 (validation sees
// them too; planning checks again for values that were unknown then).
diag::Diagnostics CheckWholeNumbers(const SchemaMap& m, const tfplugin::tftypes::Value& config);

}  // namespace sdk::schema
