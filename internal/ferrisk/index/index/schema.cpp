// The index resource's schema and setting key lists.
#include "internal/ferrisk/index/index/index.h"
#include "internal/ferrisk/index/validators.h"
#include "internal/schema/connection.h"
#include "internal/utils/planmodifiers/defaults.h"
#include "libs/framework/boolplanmodifier/boolplanmodifier.h"
#include "libs/framework/int64planmodifier/int64planmodifier.h"
#include "libs/framework/listplanmodifier/listplanmodifier.h"
#include "libs/framework/listvalidator/listvalidator.h"
#include "libs/framework/setplanmodifier/setplanmodifier.h"
#include "libs/framework/setvalidator/setvalidator.h"
#include "libs/framework/stringplanmodifier/stringplanmodifier.h"
#include "libs/framework/stringvalidator/stringvalidator.h"

namespace index_::index {

namespace sch = framework::schema;

const std::vector<std::string>& staticSettingsKeys() {
  static const std::vector<std::string> keys = {
      "number_of_shards", "number_of_routing_shards", "codec", "routing_partition_size",
      "load_fixed_bitset_filters_eagerly", "shard.check_on_startup", "sort.field", "sort.order", "mapping.coerce"};
  return keys;
}

const std::vector<std::string>& dynamicSettingsKeys() {
  static const std::vector<std::string> keys = {
      "number_of_replicas", "auto_expand_replicas", "refresh_interval", "search.idle.after", "max_result_window",
      "max_inner_result_window", "max_rescore_window", "max_docvalue_fields_search", "max_script_fields",
      "max_ngram_diff", "max_shingle_diff", "blocks.read_only", "blocks.read_only_allow_delete", "blocks.read",
      "blocks.write", "blocks.metadata", "max_refresh_listeners", "analyze.max_token_count",
      "highlight.max_analyzed_offset", "max_terms_count", "max_regex_length", "query.default_field",
      "routing.allocation.enable", "routing.rebalance.enable", "gc_deletes", "default_pipeline", "final_pipeline",
      "unassigned.node_left.delayed_timeout", "search.slowlog.threshold.query.warn",
      "search.slowlog.threshold.query.info", "search.slowlog.threshold.query.debug",
      "search.slowlog.threshold.query.trace", "search.slowlog.threshold.fetch.warn",
      "search.slowlog.threshold.fetch.info", "search.slowlog.threshold.fetch.debug",
      "search.slowlog.threshold.fetch.trace", "search.slowlog.level", "indexing.slowlog.threshold.index.warn",
      "indexing.slowlog.threshold.index.info", "indexing.slowlog.threshold.index.debug",
      "indexing.slowlog.threshold.index.trace", "indexing.slowlog.level", "indexing.slowlog.source"};
  return keys;
}

const std::vector<std::string>& allSettingsKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> all = staticSettingsKeys();
    all.insert(all.end(), dynamicSettingsKeys().begin(), dynamicSettingsKeys().end());
    return all;
  }();
  return keys;
}

std::string AttributeName(const std::string& key) {
  std::string out = key;
  for (char& c : out) {
    if (c == '.') c = '_';
  }
  return out;
}

namespace {

enum class Kind { Int, Str, Bool, StrSet, StrList };

struct SettingDef {
  const char* key;
  Kind kind;
  const char* description;
  std::vector<std::string> one_of;
};

const std::vector<SettingDef>& SettingDefs() {
  static const std::vector<SettingDef> defs = {
      {"number_of_shards", Kind::Int, "Number of shards for the index.", {}},
      {"number_of_routing_shards", Kind::Int, "Value used with number_of_shards to route documents to a primary shard.", {}},
      {"codec", Kind::Str, "The compression of stored data: the default uses LZ4, `best_compression` uses DEFLATE; leave unset for the default.", {"best_compression"}},
      {"routing_partition_size", Kind::Int, "The number of shards a custom routing value can go to.", {}},
      {"load_fixed_bitset_filters_eagerly", Kind::Bool, "Whether cached filters are pre-loaded for nested queries.", {}},
      {"shard.check_on_startup", Kind::Str, "Whether shards are checked for corruption before opening.", {"false", "true", "checksum"}},
      {"sort.field", Kind::StrSet, "The fields to sort the shards by.", {}},
      {"sort.order", Kind::StrList, "The sort direction per field, `asc` or `desc`.", {}},
      {"mapping.coerce", Kind::Bool, "Index-level coercion for all mapping types.", {}},
      {"number_of_replicas", Kind::Int, "Number of shard replicas.", {}},
      {"auto_expand_replicas", Kind::Str, "Replicas follow the node count: a dash-delimited lower and upper bound, or `all` as upper bound.", {}},
      {"refresh_interval", Kind::Str, "How often the index is refreshed; `-1` disables refresh.", {}},
      {"search.idle.after", Kind::Str, "Time without search or get requests after which a shard is search idle.", {}},
      {"max_result_window", Kind::Int, "The maximum of `from + size` for searches.", {}},
      {"max_inner_result_window", Kind::Int, "The maximum of `from + size` for inner hits and top-hits aggregations.", {}},
      {"max_rescore_window", Kind::Int, "The maximum `window_size` of rescore requests.", {}},
      {"max_docvalue_fields_search", Kind::Int, "The maximum number of docvalue fields in a query.", {}},
      {"max_script_fields", Kind::Int, "The maximum number of script fields in a query.", {}},
      {"max_ngram_diff", Kind::Int, "The maximum difference between min_gram and max_gram of n-gram tokenizers and filters.", {}},
      {"max_shingle_diff", Kind::Int, "The maximum difference between max_shingle_size and min_shingle_size of the shingle filter.", {}},
      {"blocks.read_only", Kind::Bool, "True makes the index and its metadata read only.", {}},
      {"blocks.read_only_allow_delete", Kind::Bool, "Read only, but deleting the index is allowed.", {}},
      {"blocks.read", Kind::Bool, "True disables reads.", {}},
      {"blocks.write", Kind::Bool, "True disables data writes (metadata unaffected).", {}},
      {"blocks.metadata", Kind::Bool, "True disables metadata reads and writes.", {}},
      {"max_refresh_listeners", Kind::Int, "The maximum refresh listeners per shard.", {}},
      {"analyze.max_token_count", Kind::Int, "The maximum tokens produced by the analyze API.", {}},
      {"highlight.max_analyzed_offset", Kind::Int, "The maximum characters analysed for a highlight request.", {}},
      {"max_terms_count", Kind::Int, "The maximum terms in a terms query.", {}},
      {"max_regex_length", Kind::Int, "The maximum regular-expression length in a regexp query.", {}},
      {"query.default_field", Kind::StrSet, "Wildcard patterns of the fields searched by default.", {}},
      {"routing.allocation.enable", Kind::Str, "Shard allocation for the index.", {"all", "primaries", "new_primaries", "none"}},
      {"routing.rebalance.enable", Kind::Str, "Shard rebalancing for the index.", {"all", "primaries", "replicas", "none"}},
      {"gc_deletes", Kind::Str, "How long a deleted document's version number stays available.", {}},
      {"default_pipeline", Kind::Str, "The default ingest pipeline; indexing fails if it does not exist.", {}},
      {"final_pipeline", Kind::Str, "The ingest pipeline run after all others; `_none` runs none.", {}},
      {"unassigned.node_left.delayed_timeout", Kind::Str, "Delay before replicas of a departed node are reallocated.", {}},
      {"search.slowlog.threshold.query.warn", Kind::Str, "Query-phase cutoff of the search slow log at level warn (example `10s`).", {}},
      {"search.slowlog.threshold.query.info", Kind::Str, "Query-phase cutoff at level info (example `5s`).", {}},
      {"search.slowlog.threshold.query.debug", Kind::Str, "Query-phase cutoff at level debug (example `2s`).", {}},
      {"search.slowlog.threshold.query.trace", Kind::Str, "Query-phase cutoff at level trace (example `500ms`).", {}},
      {"search.slowlog.threshold.fetch.warn", Kind::Str, "Fetch-phase cutoff at level warn.", {}},
      {"search.slowlog.threshold.fetch.info", Kind::Str, "Fetch-phase cutoff at level info.", {}},
      {"search.slowlog.threshold.fetch.debug", Kind::Str, "Fetch-phase cutoff at level debug.", {}},
      {"search.slowlog.threshold.fetch.trace", Kind::Str, "Fetch-phase cutoff at level trace.", {}},
      {"search.slowlog.level", Kind::Str, "The level of the search slow log.", {"warn", "info", "debug", "trace"}},
      {"indexing.slowlog.threshold.index.warn", Kind::Str, "Indexing slow-log cutoff at level warn.", {}},
      {"indexing.slowlog.threshold.index.info", Kind::Str, "Indexing slow-log cutoff at level info.", {}},
      {"indexing.slowlog.threshold.index.debug", Kind::Str, "Indexing slow-log cutoff at level debug.", {}},
      {"indexing.slowlog.threshold.index.trace", Kind::Str, "Indexing slow-log cutoff at level trace.", {}},
      {"indexing.slowlog.level", Kind::Str, "The level of the indexing slow log.", {"warn", "info", "debug", "trace"}},
      {"indexing.slowlog.source", Kind::Str, "Characters of `_source` written to slow-log lines; `false` or `0` writes none, `true` all.", {}},
  };
  return defs;
}

bool IsStatic(const std::string& key) {
  for (const auto& k : staticSettingsKeys()) {
    if (k == key) return true;
  }
  return false;
}

sch::Attribute SettingAttribute(const SettingDef& def) {
  const bool replace = IsStatic(def.key);
  std::string desc = def.description;
  switch (def.kind) {
    case Kind::Int: {
      sch::Int64Attribute a{.Description = desc, .Optional = true};
      if (replace) a.PlanModifiers = {framework::int64planmodifier::RequiresReplace()};
      return a;
    }
    case Kind::Bool: {
      sch::BoolAttribute a{.Description = desc, .Optional = true};
      if (replace) a.PlanModifiers = {framework::boolplanmodifier::RequiresReplace()};
      return a;
    }
    case Kind::StrSet: {
      sch::SetAttribute a{.Description = desc, .Optional = true, .ElementType = types::StringType};
      if (replace) a.PlanModifiers = {framework::setplanmodifier::RequiresReplace()};
      return a;
    }
    case Kind::StrList: {
      sch::ListAttribute a{.Description = desc, .Optional = true, .ElementType = types::StringType};
      if (replace) a.PlanModifiers = {framework::listplanmodifier::RequiresReplace()};
      return a;
    }
    case Kind::Str:
    default: {
      sch::StringAttribute a{.Description = desc, .Optional = true};
      if (!def.one_of.empty()) a.Validators = {framework::stringvalidator::OneOf(def.one_of)};
      if (replace) a.PlanModifiers = {framework::stringplanmodifier::RequiresReplace()};
      return a;
    }
  }
}

sch::Attribute JsonObjectAttribute(std::string desc) {
  return sch::StringAttribute{.Description = std::move(desc),
                              .Optional = true,
                              .CustomType = framework::jsontypes::NormalizedType{},
                              .Validators = {std::make_shared<index_::StringIsJSONObject>()}};
}

// An absent block arrives as an empty list; only configured blocks are held to the size rule.
class ConfiguredListSize : public framework::validator::List {
 public:
  explicit ConfiguredListSize(framework::listvalidator::Ptr inner) : inner_(std::move(inner)) {}
  std::string Description(const common::Context& ctx) const override { return inner_->Description(ctx); }
  void ValidateList(const common::Context& ctx, const framework::validator::ListRequest& req,
                    framework::validator::ListResponse* resp) const override {
    if (req.ConfigValue.IsNull() || req.ConfigValue.IsUnknown() || req.ConfigValue.Elements().empty()) return;
    inner_->Validate(ctx, req, resp);
  }

 private:
  framework::listvalidator::Ptr inner_;
};

}  // namespace

sch::Schema getSchema() {
  sch::Attributes attrs = {
      {"id", sch::StringAttribute{.Description = "Internal identifier of the resource: the cluster UUID, a slash and the index name.",
                                  .Computed = true,
                                  .PlanModifiers = {framework::stringplanmodifier::UseStateForUnknown()}}},
      {"name", sch::StringAttribute{
                   .Description = "Name of the index to create.",
                   .Required = true,
                   .Validators = {framework::stringvalidator::LengthBetween(1, 255),
                                  framework::stringvalidator::NoneOf({".", ".."}),
                                  framework::stringvalidator::RegexMatches("^[^-_+]", "cannot start with -, _, +"),
                                  framework::stringvalidator::RegexMatches(
                                      "^[a-z0-9!$%&'()+.;=@[\\]^{}~_-]+$",
                                      "must contain lower case alphanumeric characters and selected punctuation, see: "
                                      "https://docs.ferrisk.dev/api/indices-create-index#path-parameters")},
                   .PlanModifiers = {framework::stringplanmodifier::RequiresReplace()}}},
      {"analysis_analyzer", JsonObjectAttribute("A JSON object describing the analyzers of the index.")},
      {"analysis_tokenizer", JsonObjectAttribute("A JSON object describing the tokenizers of the index.")},
      {"analysis_char_filter", JsonObjectAttribute("A JSON object describing the character filters of the index.")},
      {"analysis_filter", JsonObjectAttribute("A JSON object describing the token filters of the index.")},
      {"analysis_normalizer", JsonObjectAttribute("A JSON object describing the normalizers of the index.")},
      {"mappings", sch::StringAttribute{
                       .Description = "Mapping for fields in the index. Changing the data type of a field re-creates the "
                                      "index; removing a field is ignored, as the search engine keeps it until the data "
                                      "is re-indexed.",
                       .Optional = true,
                       .Computed = true,
                       .CustomType = framework::jsontypes::NormalizedType{},
                       .Validators = {std::make_shared<index_::StringIsJSONObject>()},
                       .PlanModifiers = {framework::stringplanmodifier::UseStateForUnknown(),
                                         std::make_shared<mappingsPlanModifier>()}}},
      {"settings_raw", sch::StringAttribute{.Description = "All settings of the index as the cluster reports them.",
                                            .Computed = true,
                                            .CustomType = framework::jsontypes::NormalizedType{}}},
      {"deletion_protection", sch::BoolAttribute{.Description = "While true in state, destroying the index fails.",
                                                 .Optional = true,
                                                 .Computed = true,
                                                 .PlanModifiers = {planmodifiers::BoolDefault(true)}}},
      {"wait_for_active_shards", sch::StringAttribute{
                                     .Description = "The number of shard copies that must be active before creation "
                                                    "proceeds: `all` or a positive number up to number_of_replicas+1. "
                                                    "Not sent to serverless projects.",
                                     .Optional = true,
                                     .Computed = true,
                                     .PlanModifiers = {planmodifiers::StringDefault("1")}}},
      {"master_timeout", sch::StringAttribute{.Description = "Time to wait for a connection to the master node. "
                                                             "Serverless projects ignore it.",
                                              .Optional = true,
                                              .Computed = true,
                                              .CustomType = customtypes::DurationType{},
                                              .PlanModifiers = {planmodifiers::StringDefault("30s")}}},
      {"timeout", sch::StringAttribute{.Description = "Time to wait for a response.",
                                       .Optional = true,
                                       .Computed = true,
                                       .CustomType = customtypes::DurationType{},
                                       .PlanModifiers = {planmodifiers::StringDefault("30s")}}},
  };
  for (const auto& def : SettingDefs()) attrs.emplace(AttributeName(def.key), SettingAttribute(def));

  sch::SetNestedBlock alias{
      .Description = "Aliases of the index.",
      .NestedObject = sch::NestedBlockObject{
          .Attributes = {
              {"name", sch::StringAttribute{.Description = "Alias name.", .Required = true}},
              {"filter", sch::StringAttribute{.Description = "Query that limits the documents the alias can access.",
                                              .Optional = true,
                                              .CustomType = framework::jsontypes::NormalizedType{}}},
              {"index_routing", sch::StringAttribute{.Description = "Routing value for indexing operations; overrides `routing` for them.",
                                                     .Optional = true,
                                                     .Computed = true,
                                                     .PlanModifiers = {framework::stringplanmodifier::UseStateForUnknown(),
                                                                       planmodifiers::StringDefault("")}}},
              {"is_hidden", sch::BoolAttribute{.Description = "Whether the alias is hidden.",
                                               .Optional = true,
                                               .Computed = true,
                                               .PlanModifiers = {framework::boolplanmodifier::UseStateForUnknown(),
                                                                 planmodifiers::BoolDefault(false)}}},
              {"is_write_index", sch::BoolAttribute{.Description = "Whether the index is the alias's write index.",
                                                    .Optional = true,
                                                    .Computed = true,
                                                    .PlanModifiers = {framework::boolplanmodifier::UseStateForUnknown(),
                                                                      planmodifiers::BoolDefault(false)}}},
              {"routing", sch::StringAttribute{.Description = "Routing value for indexing and search operations.",
                                               .Optional = true,
                                               .Computed = true,
                                               .PlanModifiers = {framework::stringplanmodifier::UseStateForUnknown(),
                                                                 planmodifiers::StringDefault("")}}},
              {"search_routing", sch::StringAttribute{.Description = "Routing value for search operations; overrides `routing` for them.",
                                                      .Optional = true,
                                                      .Computed = true,
                                                      .PlanModifiers = {framework::stringplanmodifier::UseStateForUnknown(),
                                                                        planmodifiers::StringDefault("")}}},
          }}};

  sch::ListNestedBlock settings{
      .Description = "DEPRECATED: use the dedicated setting attributes instead. Settings of the index, see "
                     "https://docs.ferrisk.dev/index-modules#index-modules-settings. Static settings can only be set "
                     "when the index is created; changing or removing them later makes apply fail.",
      .DeprecationMessage = "Using settings makes it easier to misconfigure.  Use dedicated field for the each setting instead.",
      .NestedObject = sch::NestedBlockObject{
          .Blocks = {{"setting", sch::SetNestedBlock{
                                     .Description = "The settings of the index.",
                                     .NestedObject = sch::NestedBlockObject{.Attributes = {
                                         {"name", sch::StringAttribute{.Description = "The name of the setting to set and track.", .Required = true}},
                                         {"value", sch::StringAttribute{.Description = "The value of the setting to set and track.", .Required = true}},
                                     }},
                                     .Validators = {framework::setvalidator::SizeAtLeast(1)}}}}},
      .Validators = {std::make_shared<ConfiguredListSize>(framework::listvalidator::SizeBetween(1, 1))}};

  return sch::Schema{
      .Description = "Creates Ferrisk indices. See https://docs.ferrisk.dev/api/indices-create-index",
      .Attributes = std::move(attrs),
      .Blocks = {{"ferrisk_connection", schema::GetFkFWConnectionBlock("ferrisk_connection", false)},
                 {"alias", alias},
                 {"settings", settings}},
      .Version = 0,
  };
}

fw::attr::Type aliasElementType() {
  // The schema is the same on every call; its alias element type is taken once.
  static const fw::attr::Type t = getSchema().Blocks.at("alias").Type().ElementType();
  return t;
}

}  // namespace index_::index
