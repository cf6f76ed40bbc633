// The index resource's schema and its table of setting attributes.
#include <optional>
#include <set>

#include "internal/connection/connection.h"
#include "internal/ferrisk/index/index/index.h"
#include "internal/ferrisk/index/validators.h"
#include "internal/utils/jsontext.h"
#include "internal/utils/planmodifiers/defaults.h"
#include "libs/framework/int64planmodifier/int64planmodifier.h"
#include "libs/framework/listplanmodifier/listplanmodifier.h"
#include "libs/framework/listvalidator/listvalidator.h"
#include "libs/framework/setplanmodifier/setplanmodifier.h"
#include "libs/framework/setvalidator/setvalidator.h"
#include "libs/framework/stringplanmodifier/stringplanmodifier.h"
#include "libs/framework/stringvalidator/stringvalidator.h"

namespace ferrisk::index::index {

namespace types = framework::types;

namespace fw = framework;

// Each dot becomes an underscore and nothing else changes, so `search.idle.after` gives
// `search_idle_after`. The step can't be undone from the name alone, because keys hold underscores
// of their own: `blocks.read_only` gives `blocks_read_only`. Two keys that differ only in a dot
// against an underscore would end up with the same attribute name, so the table must not hold such
// a pair.
std::string AttributeName(const std::string& key) {
  std::string out = key;
  for (char& c : out) {
    if (c == '.') c = '_';
  }
  return out;
}

// Every setting attribute, static ones first; the order is the order settings are sent in.
const std::vector<SettingDef>& SettingDefinitions() {
  // clang-format off
  static const std::vector<SettingDef> defs = {
      {"number_of_shards", true, Kind::Int, "Number of shards for the index.", {}},
      {"number_of_routing_shards", true, Kind::Int, "Value used with number_of_shards to route documents to a primary shard.", {}},
      {"codec", true, Kind::Str, "The compression of stored data: the default uses LZ4, `best_compression` uses DEFLATE; leave unset for the default.", {"best_compression"}},
      {"routing_partition_size", true, Kind::Int, "The number of shards a custom routing value can go to.", {}},
      {"load_fixed_bitset_filters_eagerly", true, Kind::Bool, "Whether cached filters are pre-loaded for nested queries.", {}},
      {"shard.check_on_startup", true, Kind::Str, "Whether shards are checked for corruption before opening.", {"false", "true", "checksum"}},
      {"sort.field", true, Kind::StrSet, "The fields to sort the shards by.", {}},
      {"sort.order", true, Kind::StrList, "The sort direction per field, `asc` or `desc`.", {}},
      {"mapping.coerce", true, Kind::Bool, "Index-level coercion for all mapping types.", {}},
      {"number_of_replicas", false, Kind::Int, "Number of shard replicas.", {}},
      {"auto_expand_replicas", false, Kind::Str, "Replicas follow the node count: a dash-delimited lower and upper bound, or `all` as upper bound.", {}},
      {"refresh_interval", false, Kind::Str, "How often the index is refreshed; `-1` disables refresh.", {}},
      {"search.idle.after", false, Kind::Str, "Time without search or get requests after which a shard is search idle.", {}},
      {"max_result_window", false, Kind::Int, "The maximum of `from + size` for searches.", {}},
      {"max_inner_result_window", false, Kind::Int, "The maximum of `from + size` for inner hits and top-hits aggregations.", {}},
      {"max_rescore_window", false, Kind::Int, "The maximum `window_size` of rescore requests.", {}},
      {"max_docvalue_fields_search", false, Kind::Int, "The maximum number of docvalue fields in a query.", {}},
      {"max_script_fields", false, Kind::Int, "The maximum number of script fields in a query.", {}},
      {"max_ngram_diff", false, Kind::Int, "The maximum difference between min_gram and max_gram of n-gram tokenizers and filters.", {}},
      {"max_shingle_diff", false, Kind::Int, "The maximum difference between max_shingle_size and min_shingle_size of the shingle filter.", {}},
      {"blocks.read_only", false, Kind::Bool, "True makes the index and its metadata read only.", {}},
      {"blocks.read_only_allow_delete", false, Kind::Bool, "Read only, but deleting the index is allowed.", {}},
      {"blocks.read", false, Kind::Bool, "True disables reads.", {}},
      {"blocks.write", false, Kind::Bool, "True disables data writes (metadata unaffected).", {}},
      {"blocks.metadata", false, Kind::Bool, "True disables metadata reads and writes.", {}},
      {"max_refresh_listeners", false, Kind::Int, "The maximum refresh listeners per shard.", {}},
      {"analyze.max_token_count", false, Kind::Int, "The maximum tokens produced by the analyze API.", {}},
      {"highlight.max_analyzed_offset", false, Kind::Int, "The maximum characters analysed for a highlight request.", {}},
      {"max_terms_count", false, Kind::Int, "The maximum terms in a terms query.", {}},
      {"max_regex_length", false, Kind::Int, "The maximum regular-expression length in a regexp query.", {}},
      {"query.default_field", false, Kind::StrSet, "Wildcard patterns of the fields searched by default.", {}},
      {"routing.allocation.enable", false, Kind::Str, "Shard allocation for the index.", {"all", "primaries", "new_primaries", "none"}},
      {"routing.rebalance.enable", false, Kind::Str, "Shard rebalancing for the index.", {"all", "primaries", "replicas", "none"}},
      {"gc_deletes", false, Kind::Str, "How long a deleted document's version number stays available.", {}},
      {"default_pipeline", false, Kind::Str, "The default ingest pipeline; indexing fails if it does not exist.", {}},
      {"final_pipeline", false, Kind::Str, "The ingest pipeline run after all others; `_none` runs none.", {}},
      {"unassigned.node_left.delayed_timeout", false, Kind::Str, "Delay before replicas of a departed node are reallocated.", {}},
      {"search.slowlog.threshold.query.warn", false, Kind::Str, "Query-phase cutoff of the search slow log at level warn (example `10s`).", {}},
      {"search.slowlog.threshold.query.info", false, Kind::Str, "Query-phase cutoff at level info (example `5s`).", {}},
      {"search.slowlog.threshold.query.debug", false, Kind::Str, "Query-phase cutoff at level debug (example `2s`).", {}},
      {"search.slowlog.threshold.query.trace", false, Kind::Str, "Query-phase cutoff at level trace (example `500ms`).", {}},
      {"search.slowlog.threshold.fetch.warn", false, Kind::Str, "Fetch-phase cutoff at level warn.", {}},
      {"search.slowlog.threshold.fetch.info", false, Kind::Str, "Fetch-phase cutoff at level info.", {}},
      {"search.slowlog.threshold.fetch.debug", false, Kind::Str, "Fetch-phase cutoff at level debug.", {}},
      {"search.slowlog.threshold.fetch.trace", false, Kind::Str, "Fetch-phase cutoff at level trace.", {}},
      {"search.slowlog.level", false, Kind::Str, "The level of the search slow log.", {"warn", "info", "debug", "trace"}},
      {"indexing.slowlog.threshold.index.warn", false, Kind::Str, "Indexing slow-log cutoff at level warn.", {}},
      {"indexing.slowlog.threshold.index.info", false, Kind::Str, "Indexing slow-log cutoff at level info.", {}},
      {"indexing.slowlog.threshold.index.debug", false, Kind::Str, "Indexing slow-log cutoff at level debug.", {}},
      {"indexing.slowlog.threshold.index.trace", false, Kind::Str, "Indexing slow-log cutoff at level trace.", {}},
      {"indexing.slowlog.level", false, Kind::Str, "The level of the indexing slow log.", {"warn", "info", "debug", "trace"}},
      {"indexing.slowlog.source", false, Kind::Str, "Characters of `_source` written to slow-log lines; `false` or `0` writes none, `true` all.", {}},
  };
  // clang-format on
  return defs;
}

namespace {

// Returns a reference to one of two lists that live as long as the program, so callers may keep it
// without copying. Within each list the keys stand in table order.
const std::vector<std::string>& KeysWhere(bool is_static) {
  static const auto make = [](bool st) {
    std::vector<std::string> keys;
    for (const auto& def : SettingDefinitions()) {
      // The bare key is stored, without the `index.` prefix that SettingFromServer adds for its
      // lookup. Code that searches a document with these lists therefore needs a document with
      // bare keys.
      if (def.is_static == st) keys.push_back(def.key);
    }
    return keys;
  };
  // Both lists are filled on the first call, whichever one was asked for, and later calls only
  // pick between them. The language makes this first fill happen once even when several threads
  // arrive together.
  static const std::vector<std::string> statics = make(true), dynamics = make(false);
  return is_static ? statics : dynamics;
}

}  // namespace

const std::vector<std::string>& StaticSettingsKeys() { return KeysWhere(true); }
// DynamicOnly in the resource's update filters both the planned and the prior settings through
// this list, so only keys marked non-static in the table can reach a settings update. Turning a
// row's flag to static takes its key out of updates and gives its attribute the replacement rule
// instead.
const std::vector<std::string>& DynamicSettingsKeys() { return KeysWhere(false); }
// Built from the table itself and not by joining the two filtered lists, so it follows the table
// order even if static and dynamic rows were ever mixed.
const std::vector<std::string>& AllSettingsKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> all;
    for (const auto& def : SettingDefinitions()) all.push_back(def.key);
    return all;
  }();
  return keys;
}

// Runs parallel to AllSettingsKeys: the name at position i belongs to the key at position i. The
// first entries are `number_of_shards` for both, while `sort.field` stands here as `sort_field`.
const std::vector<std::string>& AllSettingsAttributes() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& key : AllSettingsKeys()) out.push_back(AttributeName(key));
    return out;
  }();
  return names;
}

// Matches the attribute spelling exactly, so `sort_field` is found and the engine's `sort.field`
// is not.
bool IsSettingAttribute(const std::string& name) {
  // The begin and end iterators come from two separate calls, which works only because
  // AllSettingsAttributes returns a reference to the same static vector each time. Returning it by
  // value would pair iterators of two different vectors.
  static const std::set<std::string, std::less<>> names(AllSettingsAttributes().begin(), AllSettingsAttributes().end());
  return names.count(name) > 0;
}

// Turns the server's answer for one setting into a value of the type its attribute has, so that it
// can be compared with a planned value. An empty result covers a missing key, a null and a value
// that does not fit the kind; the caller can't tell these apart and must read it as no known
// value, not as a default.
std::optional<tfplugin::tftypes::Value> SettingFromServer(const SettingDef& def, const nlohmann::json& flat) {
  namespace tft = tfplugin::tftypes;
  if (!flat.is_object()) return std::nullopt;
  // The lookup is for a single flat key such as `index.sort.field`. A nested document, with `sort`
  // as an object inside `index`, would not match and would give an empty result.
  auto it = flat.find(std::string("index.") + def.key);
  if (it == flat.end() || it->is_null()) return std::nullopt;
  const nlohmann::json& v = *it;
  // The server answers flat settings as strings (lists as arrays of strings); numbers and
  // booleans are read as well, in case a server answers them natively.
  auto text = [](const nlohmann::json& j) -> std::optional<std::string> {
    // Text passes unchanged, true and false become words, and a whole number becomes its decimal
    // digits, so a native 5 and the string `5` are treated alike from here on. Fractions, nulls,
    // objects and arrays give nothing.
    if (j.is_string()) return j.get<std::string>();
    if (j.is_boolean()) return std::string(j.get<bool>() ? "true" : "false");
    if (j.is_number_integer()) return j.dump();
    return std::nullopt;
  };
  switch (def.kind) {
    case Kind::Int: {
      auto t = text(v);
      if (!t) return std::nullopt;
      // The text must parse as a number and fit a signed 64-bit integer. `5` passes, while `all`,
      // `1.5` or a number beyond that range yields an empty result instead of a rounded or cut
      // value.
      auto n = tft::Number::Parse(*t);
      if (!n.ok() || !n->IsInt64()) return std::nullopt;
      return tft::Value::Number(*n);
    }
    case Kind::Bool: {
      auto t = text(v);
      // Only the exact lower-case words count. A native number 1 has become the text `1` by now
      // and is refused, as is `True`, so an unexpected spelling is never read as false.
      if (!t || (*t != "true" && *t != "false")) return std::nullopt;
      return tft::Value::Bool(*t == "true");
    }
    case Kind::Str: {
      auto t = text(v);
      if (!t) return std::nullopt;
      return tft::Value::String(*t);
    }
    case Kind::StrSet:
    case Kind::StrList: {
      // Sets and lists are collected the same way and differ only in the type chosen at the end.
      // An empty array gives an empty collection, which is not the same as the empty result for a
      // missing key.
      std::vector<tft::Value> elems;
      if (v.is_array()) {
        for (const auto& e : v) {
          auto t = text(e);
          // One element that can't be read as text discards the whole collection, because a
          // shortened list could wrongly compare equal to a planned one.
          if (!t) return std::nullopt;
          elems.push_back(tft::Value::String(*t));
        }
      } else if (auto t = text(v)) {
        // A list written as one comma-separated text.
        for (size_t start = 0;;) {
          // For `a,b` the first pass finds the comma at 1, stores `a` and moves start to 2; the
          // second finds no comma and stores `b`. Text without a comma gives one element. Spaces
          // are kept, and a comma at the end adds an empty last element.
          size_t comma = t->find(',', start);
          elems.push_back(
              tft::Value::String(t->substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
          // This exit has to come before start is advanced: npos plus one wraps to 0, and the loop
          // would begin again at the front of the text without end.
          if (comma == std::string::npos) break;
          start = comma + 1;
        }
      } else {
        return std::nullopt;
      }
      // The collection type has to agree with the one SettingAttribute declares for the same kind,
      // since the result is compared with a planned value of that attribute. `sort.order` is a
      // list because its directions go by position.
      return def.kind == Kind::StrSet ? tft::Value::Set(tft::Type::String(), std::move(elems))
                                      : tft::Value::List(tft::Type::String(), std::move(elems));
    }
  }
  // Each case above returns by itself, so this is reached only by a kind that has no case here. A
  // new kind needs its own case, or its settings will look as if the server did not report them.
  return std::nullopt;
}

namespace {

// The flat settings the index holds, from the state's `settings_raw`; none where it holds no text.
std::optional<nlohmann::json> HeldSettings(const common::Context& ctx, const framework::tfsdk::State& state,
                                           framework::diag::Diagnostics& diags) {
  fw::jsontypes::Normalized raw;
  // Read errors go into the caller's diagnostics while the return value is simply empty, so
  // callers check for errors before they take an empty result to mean that no settings are held.
  diags.Append(state.GetAttribute(ctx, fw::path::Root("settings_raw"), &raw));
  nlohmann::json flat;
  // The null and unknown tests come before the parse, which needs real text. A parse failure is
  // not reported: text that is not valid JSON counts as no settings, and the replacement rules
  // then decide as if nothing were known about the index.
  if (diags.HasError() || raw.IsNull() || raw.IsUnknown() || raw.Unmarshal(&flat).HasError()) return std::nullopt;
  return flat;
}

// A static setting forces a replacement only when it really changes what the index holds: never
// when the prior value is null (as after an import) and the server already holds the planned value,
// and never when the setting leaves the configuration (the index keeps its value; nothing is sent).
template <class I>
std::shared_ptr<const I> ReplaceOnRealChange(const SettingDef& def) {
  const char* d =
      "If the value of this setting changes from what the index holds, Terraform will destroy and "
      "recreate the index.";
  // The lambda keeps a reference to def and runs long after this function has returned, so def
  // must outlive the schema. GetSchema passes rows of the static table, which do; a temporary
  // SettingDef here would leave a dangling reference.
  return framework::planmodifier::MakeRequiresReplaceIf<I>(
      [&def](const common::Context& ctx, const typename I::RequestT& req,
             framework::planmodifier::RequiresReplaceIfFuncResponse* r) {
        if (req.PlanValue.IsNull()) return;
        // The server's settings are consulted only when the state has no value of its own. An
        // unknown planned value has nothing to compare yet, so it skips this block and is marked
        // for replacement.
        if (req.StateValue.IsNull() && !req.PlanValue.IsUnknown()) {
          auto flat = HeldSettings(ctx, req.State, r->Diagnostics);
          if (r->Diagnostics.HasError()) return;
          if (flat) {
            auto server = SettingFromServer(def, *flat);
            // Take a setting newly added to the configuration as `number_of_shards = 1` while
            // `settings_raw` reports the string `1`: both sides become the number 1 and the index
            // stays. With 2 planned they differ and the index is replaced. An absent or unreadable
            // server value also leads to replacement.
            if (server && *server == req.PlanValue.ToAttrValue().Raw) return;
          }
        }
        // A non-null state value arrives here without being compared with the plan, so this
        // function relies on being asked only when the two differ.
        r->RequiresReplace = true;
      },
      d, d);
}

// Builds the schema attribute for one table row. Attributes are optional and not computed, so one
// left out of the configuration is planned as null. Only static rows get a plan modifier; a
// dynamic change is sent to the live index by the resource's update.
fw::schema::Attribute SettingAttribute(const SettingDef& def) {
  const bool replace = def.is_static;
  std::string desc = def.description;
  switch (def.kind) {
    case Kind::Int: {
      fw::schema::Int64Attribute a{.Description = desc, .Optional = true};
      if (replace) a.PlanModifiers = {ReplaceOnRealChange<framework::planmodifier::Int64>(def)};
      return a;
    }
    case Kind::Bool: {
      fw::schema::BoolAttribute a{.Description = desc, .Optional = true};
      if (replace) a.PlanModifiers = {ReplaceOnRealChange<framework::planmodifier::Bool>(def)};
      return a;
    }
    case Kind::StrSet: {
      fw::schema::SetAttribute a{.Description = desc, .Optional = true, .ElementType = types::StringType};
      if (replace) a.PlanModifiers = {ReplaceOnRealChange<framework::planmodifier::Set>(def)};
      return a;
    }
    case Kind::StrList: {
      fw::schema::ListAttribute a{.Description = desc, .Optional = true, .ElementType = types::StringType};
      if (replace) a.PlanModifiers = {ReplaceOnRealChange<framework::planmodifier::List>(def)};
      return a;
    }
    case Kind::Str:
    default: {
      fw::schema::StringAttribute a{.Description = desc, .Optional = true};
      // An empty one_of means that there is no restriction, so the validator is added only for a
      // filled list. This is the only kind that reads one_of; values listed on a row of another
      // kind would have no effect.
      if (!def.one_of.empty()) a.Validators = {framework::stringvalidator::OneOf(def.one_of)};
      if (replace) a.PlanModifiers = {ReplaceOnRealChange<framework::planmodifier::String>(def)};
      return a;
    }
  }
}

// The analysis is static as well: the engine takes it only when the index is created, so a
// changed component replaces the index, under the rule of the static settings (one the index already
// holds, as after an import, or one that leaves the configuration replaces nothing).
std::shared_ptr<const framework::planmodifier::String> AnalysisReplacesOnRealChange(const char* component) {
  const char* d =
      "If this analysis component changes from what the index holds, Terraform will destroy and recreate the "
      "index.";
  // The lambda copies the pointer and not the text behind it, so component must stay valid as long
  // as the schema does. The callers pass string literals, which do.
  return framework::planmodifier::MakeRequiresReplaceIf<framework::planmodifier::String>(
      [component](const common::Context& ctx, const framework::planmodifier::StringRequest& req,
                  framework::planmodifier::RequiresReplaceIfFuncResponse* r) {
        if (req.PlanValue.IsNull() || req.PlanValue.IsUnknown()) return;
        // Both sides are decoded and compared as values, so a planned text that differs from the
        // prior one only in spacing or in the order of object keys does not replace the index.
        auto planned = utils::DecodeExactValue(req.PlanValue.ValueString());
        if (!planned.ok()) return;  // the validator says what is wrong
        // Without a prior text the comparison is made against the component rebuilt from
        // `settings_raw`. With a prior text only that text counts and the server's settings are
        // not looked at.
        if (req.StateValue.IsNull()) {
          auto flat = HeldSettings(ctx, req.State, r->Diagnostics);
          if (r->Diagnostics.HasError()) return;
          if (flat) {
            const auto held = AnalysisFromServer(*flat);
            // An index that reports no such component leaves the iterator at the end, and control
            // falls through to the replacement. Adding an analyzer to an index created without one
            // therefore recreates it.
            auto it = held.find(component);
            if (it != held.end() && utils::DeepEqual(it->second, *planned)) return;
          }
        } else if (auto prior = utils::DecodeExactValue(req.StateValue.ValueString());
                   prior.ok() && utils::DeepEqual(*prior, *planned)) {
          return;
        }
        // A prior text that can't be decoded also ends here: equality can't be shown, so the
        // change is treated as real.
        r->RequiresReplace = true;
      },
      d, d);
}

// The component is the key under which AnalysisFromServer files the held definition, without the
// attribute's `analysis_` prefix: `analysis_char_filter` passes `char_filter`. With a name that
// does not match, the held component would never be found and an index that already has it would
// be replaced.
fw::schema::Attribute JsonObjectAttribute(std::string desc, const char* component) {
  fw::schema::StringAttribute a{.Description = std::move(desc),
                                .Optional = true,
                                .CustomType = framework::jsontypes::NormalizedType{},
                                .Validators = {std::make_shared<ferrisk::index::StringIsJSONObject>()}};
  a.PlanModifiers = {AnalysisReplacesOnRealChange(component)};
  return a;
}

// An absent block arrives as an empty list; only configured blocks are held to the size rule.
class ConfiguredListSize : public framework::validator::List {
 public:
  // Wraps another list validator and passes the request on unchanged, so errors and the
  // description come from the inner one.
  explicit ConfiguredListSize(framework::listvalidator::Ptr inner) : inner_(std::move(inner)) {}
  std::string Description(const common::Context& ctx) const override { return inner_->Description(ctx); }
  void ValidateList(const common::Context& ctx, const framework::validator::ListRequest& req,
                    framework::validator::ListResponse* resp) const override {
    // Null and unknown are tested first, so that Elements is asked only of a known list. As empty
    // lists stop here too, the lower bound of an inner SizeBetween(1, 1) can't fail: no block
    // passes, one passes and two are refused.
    if (req.ConfigValue.IsNull() || req.ConfigValue.IsUnknown() || req.ConfigValue.Elements().empty()) return;
    inner_->Validate(ctx, req, resp);
  }

 private:
  framework::listvalidator::Ptr inner_;
};

}  // namespace

// Builds a new schema on every call from three sources: the fixed attributes, one attribute for
// each row of the settings table, and the nested blocks. A new index setting normally needs just a
// table row, not an edit here.
fw::schema::Schema GetSchema() {
  // The defaults for `deletion_protection`, `wait_for_active_shards` and the two timeouts are
  // repeated in ImportState; change both places together, or an imported index will plan a
  // difference. For `mappings` the modifiers run in order: the state's text first fills in an
  // unknown plan, and MappingsPlanModifier then works on that result. `settings_raw` must remain
  // in the state, because the replacement rules read what the index holds from it.
  fw::schema::Attributes attrs = {
      {"id",
       fw::schema::StringAttribute{
           .Description = "Internal identifier of the resource: the cluster UUID, a slash and the index name.",
           .Computed = true,
           .PlanModifiers = {framework::stringplanmodifier::UseStateForUnknown()}}},
      {"name",
       fw::schema::StringAttribute{
           .Description = "Name of the index to create.",
           .Required = true,
           .Validators = {framework::stringvalidator::LengthBetween(1, 255),
                          framework::stringvalidator::NoneOf({".", ".."}),
                          framework::stringvalidator::RegexMatches("^[^-_+]", "cannot start with -, _, +"),
                          framework::stringvalidator::RegexMatches(
                              "^[a-z0-9!$%&'()+.;=@[\\]^{}~_-]+$",
                              "must contain lower case alphanumeric characters and selected punctuation")},
           .PlanModifiers = {framework::stringplanmodifier::RequiresReplace()}}},
      {"analysis_analyzer", JsonObjectAttribute("A JSON object describing the analyzers of the index.", "analyzer")},
      {"analysis_tokenizer", JsonObjectAttribute("A JSON object describing the tokenizers of the index.", "tokenizer")},
      {"analysis_char_filter",
       JsonObjectAttribute("A JSON object describing the character filters of the index.", "char_filter")},
      {"analysis_filter", JsonObjectAttribute("A JSON object describing the token filters of the index.", "filter")},
      {"analysis_normalizer",
       JsonObjectAttribute("A JSON object describing the normalizers of the index.", "normalizer")},
      {"mappings",
       fw::schema::StringAttribute{
           .Description = "Mapping for fields in the index. Changing the data type of a field re-creates the "
                          "index; removing a field is ignored, as the search engine keeps it until the data "
                          "is re-indexed.",
           .Optional = true,
           .Computed = true,
           .CustomType = framework::jsontypes::NormalizedType{},
           .Validators = {std::make_shared<ferrisk::index::StringIsJSONObject>()},
           .PlanModifiers = {framework::stringplanmodifier::UseStateForUnknown(),
                             std::make_shared<MappingsPlanModifier>()}}},
      {"settings_raw",
       fw::schema::StringAttribute{.Description = "All settings of the index as the cluster reports them.",
                                   .Computed = true,
                                   .CustomType = framework::jsontypes::NormalizedType{}}},
      {"deletion_protection",
       fw::schema::BoolAttribute{.Description = "While true in state, destroying the index fails.",
                                 .Optional = true,
                                 .Computed = true,
                                 .PlanModifiers = {utils::planmodifiers::BoolDefault(true)}}},
      {"wait_for_active_shards",
       fw::schema::StringAttribute{.Description = "The number of shard copies that must be active before creation "
                                                  "proceeds: `all` or a positive number up to number_of_replicas+1. "
                                                  "Not sent to serverless projects.",
                                   .Optional = true,
                                   .Computed = true,
                                   .PlanModifiers = {utils::planmodifiers::StringDefault("1")}}},
      {"master_timeout", fw::schema::StringAttribute{.Description = "Time to wait for a connection to the master node. "
                                                                    "Serverless projects ignore it.",
                                                     .Optional = true,
                                                     .Computed = true,
                                                     .CustomType = utils::customtypes::DurationType{},
                                                     .PlanModifiers = {utils::planmodifiers::StringDefault("30s")}}},
      {"timeout", fw::schema::StringAttribute{.Description = "Time to wait for a response.",
                                              .Optional = true,
                                              .Computed = true,
                                              .CustomType = utils::customtypes::DurationType{},
                                              .PlanModifiers = {utils::planmodifiers::StringDefault("30s")}}},
  };
  // The loop variable is a reference to the row in the static table, which the replacement
  // modifiers keep; looping over copies would leave them dangling. A row's attribute name must not
  // equal one of the fixed names above, since emplace does not overwrite an entry that exists.
  for (const auto& def : SettingDefinitions()) attrs.emplace(AttributeName(def.key), SettingAttribute(def));

  // AliasElementType takes its type from this block, so adding, removing or retyping an attribute
  // here changes the element type its callers get. As a set, the block gives no meaning to the
  // order in which aliases are written.
  fw::schema::SetNestedBlock alias{
      .Description = "Aliases of the index.",
      .NestedObject = fw::schema::NestedBlockObject{
          .Attributes = {
              {"name", fw::schema::StringAttribute{.Description = "Alias name.", .Required = true}},
              {"filter",
               fw::schema::StringAttribute{.Description = "Query that limits the documents the alias can access.",
                                           .Optional = true,
                                           .CustomType = framework::jsontypes::NormalizedType{}}},
              {"index_routing",
               fw::schema::StringAttribute{
                   .Description = "Routing value for indexing operations; overrides `routing` for them.",
                   .Optional = true}},
              {"is_hidden", fw::schema::BoolAttribute{.Description = "Whether the alias is hidden.", .Optional = true}},
              {"is_write_index",
               fw::schema::BoolAttribute{.Description = "Whether the index is the alias's write index.",
                                         .Optional = true}},
              {"routing",
               fw::schema::StringAttribute{.Description = "Routing value for indexing and search operations.",
                                           .Optional = true}},
              {"search_routing",
               fw::schema::StringAttribute{
                   .Description = "Routing value for search operations; overrides `routing` for them.",
                   .Optional = true}},
          }}};

  // Two size rules apply. The outer list may be absent or hold one block, while a block that is
  // present must contain at least one `setting`. So leaving `settings` out is accepted, and
  // writing it empty is an error.
  fw::schema::ListNestedBlock settings{
      .Description =
          "DEPRECATED: use the dedicated setting attributes instead. Settings of the index. Static settings can only "
          "be set "
          "when the index is created; changing or removing them later makes apply fail.",
      .DeprecationMessage =
          "Using settings makes it easier to misconfigure.  Use dedicated field for the each setting instead.",
      .NestedObject =
          fw::schema::NestedBlockObject{
              .Blocks =
                  {{"setting",
                    fw::schema::SetNestedBlock{.Description = "The settings of the index.",
                                               .NestedObject = fw::schema::NestedBlockObject{.Attributes =
                                                                                                 {
                                                                                                     {"name", fw::schema::StringAttribute{.Description = "The name of the setting "
                                                                                                                                                         "to set and track.",
                                                                                                                                          .Required = true}},
                                                                                                     {"value", fw::schema::StringAttribute{.Description = "The value of the setting "
                                                                                                                                                          "to set and track.",
                                                                                                                                           .Required = true}},
                                                                                                 }},
                                               .Validators = {framework::setvalidator::SizeAtLeast(1)}}}}},
      .Validators = {std::make_shared<ConfiguredListSize>(framework::listvalidator::SizeBetween(1, 1))}};

  // The version is the one Terraform stores with the state. A change that makes stored states
  // unreadable under the new attributes needs a higher number and an upgrade step for the older
  // states.
  return fw::schema::Schema{
      .Description = "Creates Ferrisk indices.",
      .Attributes = std::move(attrs),
      .Blocks = {{"ferrisk_connection", connection::GetFkFWConnectionBlock("ferrisk_connection", false)},
                 {"alias", alias},
                 {"settings", settings}},
      .Version = 0,
  };
}

// Gives the object type of one alias, derived from the schema so that the two can't drift apart.
// The lookup throws if the block is no longer called `alias`. GetSchema must not call this
// function, directly or through a helper: it would re-enter the static's initialisation while that
// is still running, which the language leaves undefined.
fw::attr::Type AliasElementType() {
  // The schema is the same on every call; its alias element type is taken once.
  static const fw::attr::Type t = GetSchema().Blocks.at("alias").Type().ElementType();
  return t;
}

}  // namespace ferrisk::index::index
