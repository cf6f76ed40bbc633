#pragma once
// Internal: the mapping between schema maps, Terraform types and values, and the dynamic values
// that resource code sees.
#include <string>
#include <vector>

#include "libs/sdk/schema/schema.h"
#include "libs/tfplugin/tftypes/tftypes.h"

namespace sdk::schema {

namespace tft = tfplugin::tftypes;

// An attribute of an object; a null or unknown object, or a missing attribute, gives the null value.
inline tft::Value Attr(const tft::Value& obj, const std::string& name) {
  if (obj.IsNull() || obj.IsUnknown()) return tft::Value();
  auto a = obj.GetAttr(name);
  return a ? *a : tft::Value();
}

// A list or set of a nested resource that appears in configuration (computed-only ones are
// attributes).
bool IsBlock(const Schema& s);
tft::Type CoreType(const Schema& s);
tft::Type CoreObjectType(const SchemaMap& m);

// Terraform value -> dynamic value; null and unknown give the zero value.
Dyn ValueToDyn(const tft::Value& v, const Schema& s);
// An object as a map with every attribute of the schema (zero values for null ones).
Dyn ObjectToDyn(const tft::Value& obj, const SchemaMap& m);

// Dynamic value -> Terraform value of the schema's type; `key` names the place in errors.
common::Result<tft::Value> DynToValue(const Dyn& d, const Schema& s, const std::string& key);
common::Result<tft::Value> DynToObject(const Dyn& d, const SchemaMap& m, const std::string& key);

// A default value converted weakly to the schema's primitive type (environment texts into bools
// and numbers, as defaults are read from their text form).
common::Result<Dyn> WeakConvert(const Dyn& d, const Schema& s, const std::string& key);

// A null object of the schema with its blocks as empty collections (nested blocks are never null).
tft::Value EmptyObject(const SchemaMap& m);
// Null blocks become empty collections, everywhere inside.
tft::Value NormalizeBlocks(const tft::Value& obj, const SchemaMap& m);
// Unknown values become null (blocks: empty), everywhere inside.
tft::Value UnknownsToNull(const tft::Value& obj, const SchemaMap& m);

std::vector<std::string> SplitKey(const std::string& key);
// Reads a flat key from the top-level dynamic value of `parts[0]`.
Dyn Navigate(const Dyn& top, const Schema& s, const std::vector<std::string>& parts, bool* exists);
const Schema* SchemaAt(const SchemaMap& m, const std::vector<std::string>& parts);
// The Terraform value at a flat key of an object (null when absent or out of range).
tft::Value ValueAt(const tft::Value& obj, const SchemaMap& m, const std::vector<std::string>& parts);

// The flat text of a primitive value, as diff suppression compares it.
std::string FlatString(const tft::Value& v);

// Flat key <-> attribute path.
tft::AttributePath KeyToPath(const std::string& key);

}  // namespace sdk::schema

namespace sdk::schema {

struct PlanResult {
  tft::Value planned;
  std::vector<tft::AttributePath> requires_replace;
  diag::Diagnostics diags;
};

// Plans a managed resource: `prior` null means create; `config` is the configuration object.
PlanResult PlanResource(const common::Context& ctx, const Resource& res, const std::shared_ptr<const SchemaMap>& m,
                        const tft::Value& prior, const tft::Value& config, const Meta& meta);
// The configuration with defaults applied and computed values unknown (data sources, provider).
tft::Value PlanFromConfig(const std::shared_ptr<const SchemaMap>& m, const tft::Value& config, diag::Diagnostics& diags);

// Validates a configuration object against a schema map.
diag::Diagnostics ValidateConfig(const SchemaMap& m, const tft::Value& config);
// Int attributes anywhere in `config` holding a number that is not a whole int64 (validation sees
// them too; planning checks again for values that were unknown then).
diag::Diagnostics CheckWholeNumbers(const SchemaMap& m, const tft::Value& config);

}  // namespace sdk::schema
