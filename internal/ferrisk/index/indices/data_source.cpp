// The indices data source. The setting attributes take their kinds and descriptions from the index
// resource's schema; each is filled from the flat settings of the answer.
#include "internal/ferrisk/index/indices/indices.h"

#include <charconv>
#include <set>

#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/ferrisk/index/index/index.h"
#include "internal/ferrisk/index/validators.h"
#include "internal/utils/customtypes/duration.h"
#include "internal/utils/jsontext.h"
#include "libs/framework/jsontypes/jsontypes.h"
#include "libs/framework/stringvalidator/stringvalidator.h"

namespace index_::indices {

namespace fw = framework;
namespace tft = tfplugin::tftypes;
namespace types = framework::types;
using fw::diag::Diagnostics;

namespace {

const std::map<std::string, std::vector<std::string>>& OneOfs() {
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
  const tft::Type t = like.GetType().TerraformType();
  const bool computed = name == "number_of_replicas";
  if (t.kind() == tft::Type::Kind::Number)
    return fw::schema::Int64Attribute{.Description = desc, .Optional = true, .Computed = computed};
  if (t.kind() == tft::Type::Kind::Bool) return fw::schema::BoolAttribute{.Description = desc, .Optional = true};
  if (t.IsSet())
    return fw::schema::SetAttribute{.Description = desc, .Optional = true, .ElementType = types::StringType};
  if (t.IsList())
    return fw::schema::ListAttribute{.Description = desc, .Optional = true, .ElementType = types::StringType};
  fw::schema::StringAttribute a{.Description = desc, .Optional = true};
  if (auto it = OneOfs().find(name); it != OneOfs().end()) a.Validators = {framework::stringvalidator::OneOf(it->second)};
  return a;
}

fw::schema::Attribute JsonAttribute(const std::string& desc, bool computed) {
  fw::schema::StringAttribute a{.Description = desc,
                                .Optional = true,
                                .Computed = computed,
                                .CustomType = framework::jsontypes::NormalizedType{}};
  a.Validators = {std::make_shared<index_::StringIsJSONObject>()};
  return a;
}

// The first of the index resource's attributes or blocks' descriptions.
std::string DescriptionOf(const std::string& name) {
  static const fw::schema::Schema s = index_::index::GetSchema();
  if (auto it = s.Attributes.find(name); it != s.Attributes.end()) return it->second.GetDescription();
  if (auto it = s.Blocks.find(name); it != s.Blocks.end()) return it->second.GetDescription();
  return "";
}

std::string PlainText(const nlohmann::json& v) {
  if (v.is_string()) return v.get<std::string>();
  return v.dump();
}

std::string TypeName(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::string: return "string";
    case nlohmann::json::value_t::boolean: return "bool";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return "float64";
    case nlohmann::json::value_t::array: return "[]interface {}";
    case nlohmann::json::value_t::object: return "map[string]interface {}";
    default: return "<nil>";
  }
}

// A setting value by the kind of its attribute; the error's summary and detail otherwise.
std::pair<tft::Value, Diagnostics> Convert(const tft::Type& t, const nlohmann::json& v) {
  Diagnostics d;
  auto fail = [&](const std::string& s, const std::string& detail) {
    d.AddError(s, detail);
    return std::pair<tft::Value, Diagnostics>{tft::Value::Null(t), d};
  };
  if (t.kind() == tft::Type::Kind::String) {
    if (!v.is_string()) return fail("failed to convert setting to string", "expected setting to be a string but got " + PlainText(v));
    return {tft::Value::String(v.get<std::string>()), d};
  }
  if (t.kind() == tft::Type::Kind::Bool) {
    if (v.is_boolean()) return {tft::Value::Bool(v.get<bool>()), d};
    if (v.is_string()) {
      static const std::set<std::string> yes = {"1", "t", "T", "TRUE", "true", "True"};
      static const std::set<std::string> no = {"0", "f", "F", "FALSE", "false", "False"};
      const std::string s = v.get<std::string>();
      if (yes.count(s)) return {tft::Value::Bool(true), d};
      if (no.count(s)) return {tft::Value::Bool(false), d};
      return fail("failed to convert setting to bool", "expected setting to be a bool but it was a string. Attempted to parse it but got \"" + s + "\" is not a boolean");
    }
    return fail("failed to convert setting to bool", "expected setting to be a bool but got " + PlainText(v));
  }
  if (t.kind() == tft::Type::Kind::Number) {
    if (v.is_string()) {
      const std::string s = v.get<std::string>();
      int64_t n = 0;
      const char* b = s.data();
      const char* e = s.data() + s.size();
      if (b != e && *b == '+') ++b;
      auto [p, ec] = std::from_chars(b, e, n);
      if (b != e && ec == std::errc() && p == e) return {tft::Value::Number(tft::Number(n)), d};
      return fail("failed to convert setting to int", "expected setting to be an int but it was a string. Attempted to parse it but got \"" + s + "\" is " + (ec == std::errc::result_out_of_range ? "out of the 64-bit range" : "not a decimal integer"));
    }
    return fail("failed to convert setting to int", "expected setting to be a int but got " + PlainText(v));
  }
  if (t.IsList() || t.IsSet()) {
    if (t.ElementType().kind() != tft::Type::Kind::String) {
      return t.IsList() ? fail("expected list of string", "expected list element type to be string but got " + t.ElementType().FriendlyName())
                        : fail("expected set of string", "expected set element type to be string but got " + t.ElementType().FriendlyName());
    }
    if (!v.is_array()) {
      return fail("failed to convert setting to []string",
                  std::string(t.IsList() ? "expected setting to be a []string but got " : "expected setting to be a thing []string but got ") +
                      TypeName(v) + "(" + PlainText(v) + ")");
    }
    std::vector<tft::Value> items;
    for (const auto& e : v) {
      if (!e.is_string()) {
        d.AddError("Value Conversion Error", "An unexpected error was encountered trying to build a value. This is always "
                                             "an error in the provider. Please report the following to the provider "
                                             "developer:\n\nexpected a string element, got " + TypeName(e));
        return {tft::Value::Null(t), d};
      }
      items.push_back(tft::Value::String(e.get<std::string>()));
    }
    return {t.IsList() ? tft::Value::List(t.ElementType(), std::move(items)) : tft::Value::Set(t.ElementType(), std::move(items)), d};
  }
  return fail("unknown value type", "unknown index setting value type " + t.FriendlyName());
}

}  // namespace

fw::schema::Schema GetSchema() {
  const fw::schema::Schema resource = index_::index::GetSchema();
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
                                                         .CustomType = customtypes::DurationType{}}},
          {"timeout", fw::schema::StringAttribute{.Description = DescriptionOf("timeout"),
                                                  .Optional = true,
                                                  .Computed = true,
                                                  .CustomType = customtypes::DurationType{}}},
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
  for (const char* a : {"analysis_analyzer", "analysis_tokenizer", "analysis_char_filter", "analysis_filter", "analysis_normalizer"})
    nested.emplace(a, JsonAttribute(DescriptionOf(a), false));
  for (const auto& key : index_::index::AllSettingsKeys()) {
    const std::string name = index_::index::AttributeName(key);
    nested.emplace(name, SettingAttribute(name, resource.Attributes.at(name)));
  }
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
  static const fw::attr::Type t = GetSchema().Attributes.at("indices").GetType().ElementType();
  return t;
}

std::pair<tft::Value, Diagnostics> PopulateFromAPI(const std::string& name, const models::Index& index) {
  const tft::Type type = IndicesElementType().TerraformType();
  const auto& attrTypes = type.AttributeTypes();
  std::map<std::string, tft::Value> out;
  for (const auto& [k, t] : attrTypes) out[k] = tft::Value::Null(t);
  Diagnostics d;
  out["name"] = tft::Value::String(name);
  out["sort_field"] = tft::Value::Set(tft::Type::String(), {});
  out["sort_order"] = tft::Value::List(tft::Type::String(), {});
  out["query_default_field"] = tft::Value::Set(tft::Type::String(), {});

  if (!index.Mappings.is_null()) {
    auto text = utils::EncodeFreeValue(index.Mappings);
    if (!text.ok()) {
      d.AddError("failed to marshal index mappings", text.error().message());
      return {tft::Value::Null(type), d};
    }
    out["mappings"] = tft::Value::String(*text);
  }

  const tft::Type aliasType = attrTypes.at("alias").ElementType();
  std::vector<tft::Value> aliases;
  if (index.Aliases) {
    for (const auto& [alias, a] : *index.Aliases) {
      tft::Value filter = tft::Value::Null(tft::Type::String());
      if (!a.Filter.is_null()) {
        auto text = utils::EncodeFreeValue(a.Filter);
        if (!text.ok()) {
          d.AddError("failed to marshal alias filter", text.error().message());
          return {tft::Value::Null(type), d};
        }
        filter = tft::Value::String(*text);
      }
      aliases.push_back(tft::Value::Object(aliasType, {{"name", tft::Value::String(alias)},
                                                       {"filter", filter},
                                                       {"index_routing", tft::Value::String(a.IndexRouting)},
                                                       {"is_hidden", tft::Value::Bool(a.IsHidden)},
                                                       {"is_write_index", tft::Value::Bool(a.IsWriteIndex)},
                                                       {"routing", tft::Value::String(a.Routing)},
                                                       {"search_routing", tft::Value::String(a.SearchRouting)}}));
    }
  }
  out["alias"] = tft::Value::Set(aliasType, std::move(aliases));

  const nlohmann::json& settings = index.Settings;
  for (const auto& key : index_::index::AllSettingsKeys()) {
    if (!settings.is_object()) break;
    auto it = settings.find("index." + key);
    if (it == settings.end()) continue;
    const std::string attr = index_::index::AttributeName(key);
    auto t = attrTypes.find(attr);
    if (t == attrTypes.end()) {
      d.AddError("failed to find setting value", "expected setting with key " + attr);
      return {tft::Value::Null(type), d};
    }
    auto [v, cd] = Convert(t->second, *it);
    if (cd.HasError()) return {tft::Value::Null(type), cd};
    out[attr] = std::move(v);
  }
  auto raw = utils::EncodeFreeValue(settings);
  if (!raw.ok()) {
    d.AddError("failed to marshal raw settings", raw.error().message());
    return {tft::Value::Null(type), d};
  }
  out["settings_raw"] = tft::Value::String(*raw);
  return {tft::Value::Object(type, std::move(out)), d};
}

void IndicesDataSource::Metadata(const common::Context&, const fw::datasource::MetadataRequest& req,
                          fw::datasource::MetadataResponse* resp) {
  resp->TypeName = req.ProviderTypeName + "_ferrisk_indices";
}

void IndicesDataSource::Schema(const common::Context&, const fw::datasource::SchemaRequest&,
                        fw::datasource::SchemaResponse* resp) {
  resp->Schema = GetSchema();
}

void IndicesDataSource::Configure(const common::Context&, const fw::datasource::ConfigureRequest& req,
                           fw::datasource::ConfigureResponse* resp) {
  if (!req.ProviderData.has_value()) return;
  auto [client, d] = clients::ConvertProviderData(req.ProviderData);
  resp->Diagnostics.Append(d);
  if (d.HasError()) return;
  client_ = client;
}

void IndicesDataSource::Read(const common::Context& ctx, const fw::datasource::ReadRequest& req,
                      fw::datasource::ReadResponse* resp) {
  auto& diags = resp->Diagnostics;
  const tft::Value& config = req.Config.Raw;
  const tft::Value& target = config.Attributes().at("target");
  // An omitted target reads every index, as the description promises.
  const std::string expr = target.IsNull() || target.IsUnknown() ? "_all" : target.AsString();
  if (!client_) {
    diags.AddError("ferrisk client not found", "ferrisk client not found");
    return;
  }
  auto [indices, gd] = ferrisk::GetIndices(ctx, *client_, expr);
  diags.Append(gd);
  if (diags.HasError()) return;
  std::vector<tft::Value> list;
  for (const auto& [name, index] : indices.value_or(std::map<std::string, models::Index>{})) {
    auto [v, pd] = PopulateFromAPI(name, index);
    diags.Append(pd);
    if (diags.HasError()) return;
    list.push_back(std::move(v));
  }
  const tft::Type& stateType = resp->State.Type.TerraformType();
  std::map<std::string, tft::Value> state = {
      {"id", tft::Value::String(expr)},
      {"target", target},
      {"indices", tft::Value::List(IndicesElementType().TerraformType(), std::move(list))},
  };
  resp->State.Raw = tft::Value::Object(stateType, std::move(state));
}

std::shared_ptr<fw::datasource::DataSource> NewDataSource() { return std::make_shared<IndicesDataSource>(); }

}  // namespace index_::indices
