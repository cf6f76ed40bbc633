// The indices data source's schema. The setting attributes take their kinds and descriptions from the index
// resource's schema.
#include "internal/ferrisk/index/indices/indices.h"

#include "internal/ferrisk/index/index/index.h"
#include "internal/ferrisk/index/validators.h"
#include "internal/utils/customtypes/duration.h"
#include "libs/framework/jsontypes/jsontypes.h"
#include "libs/framework/stringvalidator/stringvalidator.h"

namespace ferrisk::index::indices {

namespace fw = framework;
namespace tft = tfplugin::tftypes;
namespace types = framework::types;

namespace {

// Builds the data source's schema: an optional target, and a computed list of indices whose nested
// attributes follow the index resource. GetSchema writes the general attributes by hand, with
// DescriptionOf borrowing texts, then adds the JSON analysis attributes and last the settings keys
// through SettingAttribute. IndicesElementType takes the type of a listed index from the finished
// schema, so values built from it have the declared attributes. A new settings key needs an
// attribute in the resource's schema first, as its kind is read from there.
const std::map<std::string, std::vector<std::string>>& OneOfs() {
  // Keyed by attribute name. SettingAttribute looks here only after the other kinds have returned,
  // so an entry for a number, boolean, set or list attribute would have no effect.
  static const std::map<std::string, std::vector<std::string>> m = {
      {"codec", {"best_compression"}},
      {"shard_check_on_startup", {"false", "true", "checksum"}},
      {"routing_allocation_enable", {"all", "primaries", "new_primaries", "none"}},
      {"routing_rebalance_enable", {"all", "primaries", "replicas", "none"}},
      {"search_slowlog_level", {"warn", "info", "debug", "trace"}},
      {"indexing_slowlog_level", {"warn", "info", "debug", "trace"}},
  };
  return m;
}

// The same kind of attribute as the index resource's, without its plan modifiers and defaults.
fw::schema::Attribute SettingAttribute(const std::string& name, const fw::schema::Attribute& like) {
  const std::string desc = like.GetDescription();
  // The kind is judged on the plain Terraform type, so custom types are not carried over: a string
  // with a custom type in the resource comes out as an ordinary StringAttribute.
  const tft::Type t = like.GetType().TerraformType();
  const bool computed = name == "number_of_replicas";
  // Each number attribute becomes a 64-bit integer, which fits Convert in the model code: it
  // accepts whole numbers such as "5" and rejects "1.5".
  if (t.kind() == tft::Type::Kind::Number)
    return fw::schema::Int64Attribute{.Description = desc, .Optional = true, .Computed = computed};
  if (t.kind() == tft::Type::Kind::Bool) return fw::schema::BoolAttribute{.Description = desc, .Optional = true};
  // The element type is fixed to string here whatever the resource's is; Convert fills only sets
  // and lists of strings.
  if (t.IsSet())
    return fw::schema::SetAttribute{.Description = desc, .Optional = true, .ElementType = types::StringType};
  if (t.IsList())
    return fw::schema::ListAttribute{.Description = desc, .Optional = true, .ElementType = types::StringType};
  // Whatever is left becomes a string, even a map or object kind if the resource had one, so a new
  // kind needs its own branch above.
  fw::schema::StringAttribute a{.Description = desc, .Optional = true};
  // Attributes without an entry get no validator.
  if (auto it = OneOfs().find(name); it != OneOfs().end())
    a.Validators = {framework::stringvalidator::OneOf(it->second)};
  return a;
}

fw::schema::Attribute JsonAttribute(const std::string& desc, bool computed) {
  fw::schema::StringAttribute a{.Description = desc,
                                .Optional = true,
                                .Computed = computed,
                                .CustomType = framework::jsontypes::NormalizedType{}};
  a.Validators = {std::make_shared<ferrisk::index::StringIsJSONObject>()};
  return a;
}

// The first of the index resource's attributes or blocks' descriptions.
std::string DescriptionOf(const std::string& name) {
  // Kept static because GetSchema asks for several descriptions, and each call would otherwise
  // build the whole resource schema again.
  static const fw::schema::Schema s = ferrisk::index::index::GetSchema();
  // An attribute wins over a block of the same name. A name found in neither gives an empty
  // description and no error, so a misspelt name goes unnoticed.
  if (auto it = s.Attributes.find(name); it != s.Attributes.end()) return it->second.GetDescription();
  if (auto it = s.Blocks.find(name); it != s.Blocks.end()) return it->second.GetDescription();
  return "";
}

}  // namespace

fw::schema::Schema GetSchema() {
  const fw::schema::Schema resource = ferrisk::index::index::GetSchema();
  // An index name may not be "." or "..", has a length of 1 to 255 and must pass both patterns:
  // logs-1 does, _logs fails on its first character and Logs on its capital. PopulateFromAPI
  // writes name, mappings, settings_raw, alias and the alias fields by these exact keys, so a
  // rename or a new alias field has to be made in both places.
  fw::schema::Attributes nested =
      {
          {"id", fw::schema::StringAttribute{.Description = "Internal identifier of the resource.", .Computed = true}},
          {"name",
           fw::schema::StringAttribute{
               .Description = "Name of the index.",
               .Required = true,
               .Validators = {framework::stringvalidator::LengthBetween(1, 255),
                              framework::stringvalidator::NoneOf({".", ".."}),
                              framework::stringvalidator::RegexMatches("^[^-_+]", "cannot start with -, _, +"),
                              framework::stringvalidator::RegexMatches(
                                  "^[a-z0-9!$%&'()+.;=@[\\]^{}~_-]+$",
                                  "must contain lower case alphanumeric characters and selected punctuation, see: "
                                  "https://docs.ferrisk.dev/api/indices-create-index#path-parameters")}}},
          {"deletion_protection",
           fw::schema::BoolAttribute{
               .Description = DescriptionOf("deletion_protection"), .Optional = true, .Computed = true}},
          {"wait_for_active_shards",
           fw::schema::StringAttribute{
               .Description = DescriptionOf("wait_for_active_shards"), .Optional = true, .Computed = true}},
          {"master_timeout", fw::schema::StringAttribute{.Description = DescriptionOf("master_timeout"),
                                                         .Optional = true,
                                                         .Computed = true,
                                                         .CustomType = utils::customtypes::DurationType{}}},
          {"timeout", fw::schema::StringAttribute{.Description = DescriptionOf("timeout"),
                                                  .Optional = true,
                                                  .Computed = true,
                                                  .CustomType = utils::customtypes::DurationType{}}},
          {"mappings", JsonAttribute(DescriptionOf("mappings"), true)},
          {"settings_raw", fw::schema::StringAttribute{.Description = DescriptionOf("settings_raw"),
                                                       .Computed = true,
                                                       .CustomType = framework::jsontypes::NormalizedType{}}},
          {"alias", fw::schema::SetNestedAttribute{.Description = "Aliases for the index.",
                                                   .Optional = true,
                                                   .NestedObject =
                                                       fw::schema::NestedAttributeObject{
                                                           .Attributes =
                                                               {
                                                                   {"name", fw::schema::StringAttribute{.Description = "Index alias name.", .Required = true}},
                                                                   {"filter", fw::schema::StringAttribute{.Description = "Query used to limit documents the alias can access.", .Optional = true, .CustomType = framework::jsontypes::NormalizedType{}}},
                                                                   {"index_routing", fw::schema::StringAttribute{.Description = "Value used to route indexing operations to a specific shard.", .Optional = true, .Computed = true}},
                                                                   {"is_hidden", fw::schema::BoolAttribute{.Description = "If true, the alias is hidden.", .Optional = true, .Computed = true}},
                                                                   {"is_write_index", fw::schema::BoolAttribute{.Description = "If true, the index is the write index for the alias.", .Optional = true, .Computed = true}},
                                                                   {"routing", fw::schema::StringAttribute{.Description = "Value used to route indexing and search operations to a specific shard.", .Optional = true, .Computed = true}},
                                                                   {"search_routing", fw::schema::
                                                                                          StringAttribute{.Description = "Value used to route search operations to a specific shard.",
                                                                                                          .Optional =
                                                                                                              true,
                                                                                                          .Computed =
                                                                                                              true}},
                                                               }}}},
      };
  // These five are placed before the settings loop. An emplace does not replace an existing key,
  // so if one of these names also came up among the settings, the JSON form with its validator
  // would stay.
  for (const char* a :
       {"analysis_analyzer", "analysis_tokenizer", "analysis_char_filter", "analysis_filter", "analysis_normalizer"})
    nested.emplace(a, JsonAttribute(DescriptionOf(a), false));
  for (const auto& key : ferrisk::index::index::AllSettingsKeys()) {
    const std::string name = ferrisk::index::index::AttributeName(key);
    // The at call throws when the resource's schema lacks the name, so each settings key must have
    // an attribute there. PopulateFromAPI finds the attribute again through the same AttributeName
    // call.
    nested.emplace(name, SettingAttribute(name, resource.Attributes.at(name)));
  }
  // Read builds the state with exactly id, target and indices, so an attribute added or removed
  // here needs the same change there.
  return fw::schema::Schema{
      .Description = "Manages Ferrisk indices. See: https://docs.ferrisk.dev/api/indices-get-index",
      .Attributes =
          {
              {"id", fw::schema::StringAttribute{.Description = "Generated ID for the indices.", .Computed = true}},
              {"target",
               fw::schema::StringAttribute{.Description =
                                               "Comma-separated list of data streams, indices, and aliases "
                                               "used to limit the request. Supports wildcards (*). To target "
                                               "all data streams and indices, omit this attribute or use * or "
                                               "_all. ",
                                           .Optional = true}},
              {"indices",
               fw::schema::ListNestedAttribute{
                   .Description = "The list of indices.",
                   .Computed = true,
                   .NestedObject = fw::schema::NestedAttributeObject{.Attributes = std::move(nested)}}},
          },
  };
}

fw::attr::Type IndicesElementType() {
  // Built once and then reused, since PopulateFromAPI asks for this type for each index. GetType
  // on the list attribute gives the list type, and ElementType the object inside it. GetSchema
  // must not call this function, or the static would be entered again while it is being set up.
  static const fw::attr::Type t = GetSchema().Attributes.at("indices").GetType().ElementType();
  return t;
}

}  // namespace ferrisk::index::indices
