#pragma once
// `orvalis_ferrisk_index`: one search-engine index with its settings (one attribute per setting),
// analysis components, aliases and field mappings.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/utils/customtypes/duration.h"
#include "libs/common/result.h"
#include "libs/framework/jsontypes/jsontypes.h"
#include "libs/framework/resource/resource.h"

namespace ferrisk::index::index {

// One setting attribute. Keys are written without the "index." prefix; the attribute of a key
// replaces every "." by "_". Static settings can only be given when the index is created.
enum class Kind { Int, Str, Bool, StrSet, StrList };
struct SettingDef {
  const char* key;
  bool is_static;
  Kind kind;
  const char* description;
  std::vector<std::string> one_of;
};
// The one table of settings; the key lists below are views of it.
const std::vector<SettingDef>& SettingDefinitions();
// The server's value of a setting from its flat settings ("index.<key>": text), in the attribute's
// kind; nullopt when the server reports none (or one the attribute cannot hold).
std::optional<tfplugin::tftypes::Value> SettingFromServer(const SettingDef& def, const nlohmann::json& flat);
// The analysis components the server reports in its settings (flat "index.analysis.<component>.
// <name>.<setting>" keys, nested objects, or a mix), by component ("analyzer", "tokenizer",
// "char_filter", "filter", "normalizer"): each the object a configuration writes, nested by name,
// with the texts the server stores numbers and booleans as ("3", "true") read as those.
std::map<std::string, nlohmann::json> AnalysisFromServer(const nlohmann::json& settings);
const std::vector<std::string>& StaticSettingsKeys();
const std::vector<std::string>& DynamicSettingsKeys();
const std::vector<std::string>& AllSettingsKeys();  // static first
std::string AttributeName(const std::string& key);
// The attribute names of AllSettingsKeys, in the same order, made once: models convert on every call.
const std::vector<std::string>& AllSettingsAttributes();
bool IsSettingAttribute(const std::string& name);

framework::schema::Schema GetSchema();
// The element type of the `alias` set.
framework::attr::Type AliasElementType();

struct AliasTfModel {
  framework::types::String Name;
  framework::jsontypes::Normalized Filter;
  framework::types::String IndexRouting;
  framework::types::Bool IsHidden;
  framework::types::Bool IsWriteIndex;
  framework::types::String Routing;
  framework::types::String SearchRouting;
  TFSDK_MODEL(AliasTfModel, TFSDK_FIELD(Name, "name"), TFSDK_FIELD(Filter, "filter"),
              TFSDK_FIELD(IndexRouting, "index_routing"), TFSDK_FIELD(IsHidden, "is_hidden"),
              TFSDK_FIELD(IsWriteIndex, "is_write_index"), TFSDK_FIELD(Routing, "routing"),
              TFSDK_FIELD(SearchRouting, "search_routing"));

  std::pair<models::IndexAlias, framework::diag::Diagnostics> ToAPIModel() const;
};

struct SettingTfModel {
  framework::types::String Name;
  framework::types::String Value;
  TFSDK_MODEL(SettingTfModel, TFSDK_FIELD(Name, "name"), TFSDK_FIELD(Value, "value"));
};

struct SettingsTfSet {
  framework::types::Set Setting;
  TFSDK_MODEL(SettingsTfSet, TFSDK_FIELD(Setting, "setting"));
};

// The model of one index. The 52 setting attributes come from the settings table and are held by
// attribute name; every other attribute is a field.
struct TfModel {
  framework::types::String ID;
  framework::types::List FerriskConnection;
  framework::types::String Name;
  std::map<std::string, framework::attr::Value> SettingAttributes;
  framework::jsontypes::Normalized AnalysisAnalyzer, AnalysisTokenizer, AnalysisCharFilter, AnalysisFilter,
      AnalysisNormalizer;
  framework::types::Set Alias;
  framework::jsontypes::Normalized Mappings;
  framework::jsontypes::Normalized SettingsRaw;
  framework::types::Bool DeletionProtection;
  framework::types::String WaitForActiveShards;
  utils::customtypes::Duration MasterTimeout;
  utils::customtypes::Duration Timeout;
  framework::types::List Settings;
  TFSDK_MODEL_WITH_REST(
      TfModel, SettingAttributes, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(FerriskConnection, "ferrisk_connection"),
      TFSDK_FIELD(Name, "name"), TFSDK_FIELD(AnalysisAnalyzer, "analysis_analyzer"),
      TFSDK_FIELD(AnalysisTokenizer, "analysis_tokenizer"), TFSDK_FIELD(AnalysisCharFilter, "analysis_char_filter"),
      TFSDK_FIELD(AnalysisFilter, "analysis_filter"), TFSDK_FIELD(AnalysisNormalizer, "analysis_normalizer"),
      TFSDK_FIELD(Alias, "alias"), TFSDK_FIELD(Mappings, "mappings"), TFSDK_FIELD(SettingsRaw, "settings_raw"),
      TFSDK_FIELD(DeletionProtection, "deletion_protection"),
      TFSDK_FIELD(WaitForActiveShards, "wait_for_active_shards"), TFSDK_FIELD(MasterTimeout, "master_timeout"),
      TFSDK_FIELD(Timeout, "timeout"), TFSDK_FIELD(Settings, "settings"));

  // The whole object of a plan, state or configuration.
  static std::pair<TfModel, framework::diag::Diagnostics> FromObject(const common::Context& ctx,
                                                                     const framework::attr::Type& type,
                                                                     const tfplugin::tftypes::Value& raw);
  tfplugin::tftypes::Value ToObject(const common::Context& ctx, const framework::attr::Type& type,
                                    framework::diag::Diagnostics* d) const;

  std::pair<models::Index, framework::diag::Diagnostics> ToAPIModel(const common::Context& ctx) const;
  std::pair<nlohmann::json, framework::diag::Diagnostics> ToIndexSettings(const common::Context& ctx) const;
  std::pair<framework::attr::Value, bool> GetFieldValueByTagValue(const std::string& attribute) const;
  clients::ferrisk::PutIndexParams ToPutIndexParams(const std::string& flavor) const;
  std::pair<std::optional<clients::CompositeId>, framework::diag::Diagnostics> GetID() const;
  // Sets every setting attribute the server reports in its flat settings (used after an import).
  void SetSettingsFromServer(const nlohmann::json& flat);
  // Each dynamic setting the model holds takes the server's value where the server holds another
  // or none (someone changed it behind Terraform's back); the others stay as they are.
  void TakeSettingsDrift(const nlohmann::json& flat);
  // Sets each analysis attribute the server reports components for (used after an import).
  void SetAnalysisFromServer(const nlohmann::json& settings);
  // Mappings are kept to the model's own text where the answer means it, unless `answerMappings`.
  framework::diag::Diagnostics PopulateFromAPI(const common::Context& ctx, const std::string& indexName,
                                               const models::Index& apiModel, bool answerMappings = false);
};

// `prior`: the aliases of the planned or prior model, whose `routing` the answer cannot carry.
std::pair<framework::types::Set, framework::diag::Diagnostics> AliasesFromAPI(const common::Context& ctx,
                                                                              const models::Index& apiModel,
                                                                              const framework::types::Set& prior);
std::pair<AliasTfModel, framework::diag::Diagnostics> NewAliasModelFromAPI(const std::string& name,
                                                                           const models::IndexAlias& alias);
framework::diag::Diagnostics SetSettingsFromAPI(const common::Context& ctx, TfModel* model,
                                                const models::Index& apiModel);

// Whether two mappings are one but for the forms the engine answers them in ("dynamic" as text, a
// single copy_to as a list, an object field without its type, no empty field list).
bool SameMappings(const nlohmann::json& a, const nlohmann::json& b);
// The mappings' text after a read: `kept` (the prior state's text) itself when the answer means it,
// else the answer kept to what `kept` names; without a text to keep, the whole answer.
common::Result<std::string> MappingsFromAnswer(std::optional<std::string_view> kept, const nlohmann::json& answered);

// The body of a mapping update from the planned mappings and the prior state's: the root's
// "dynamic" as planned (true, the default, when the plan drops one the prior holds) and each runtime
// field only the prior holds given as null, which is how the engine's merging update removes one.
nlohmann::json MappingsUpdate(nlohmann::json planned, const nlohmann::json& prior);

// Keeps mapping fields the server has but the configuration lacks (with a warning) and plans a
// replacement when a field's type changes (mappings.cpp).
class MappingsPlanModifier : public framework::planmodifier::String {
 public:
  std::string Description(const common::Context& ctx) const override;
  std::string MarkdownDescription(const common::Context& ctx) const override { return Description(ctx); }
  void PlanModifyString(const common::Context& ctx, const framework::planmodifier::StringRequest& req,
                        framework::planmodifier::StringResponse* resp) const override;
};

class IndexResource : public framework::resource::Resource,
                      public framework::resource::ResourceWithConfigure,
                      public framework::resource::ResourceWithImportState {
 public:
  void Metadata(const common::Context& ctx, const framework::resource::MetadataRequest& req,
                framework::resource::MetadataResponse* resp) override;
  void Schema(const common::Context& ctx, const framework::resource::SchemaRequest& req,
              framework::resource::SchemaResponse* resp) override;
  void Configure(const common::Context& ctx, const framework::resource::ConfigureRequest& req,
                 framework::resource::ConfigureResponse* resp) override;
  void Create(const common::Context& ctx, const framework::resource::CreateRequest& req,
              framework::resource::CreateResponse* resp) override;
  void Read(const common::Context& ctx, const framework::resource::ReadRequest& req,
            framework::resource::ReadResponse* resp) override;
  void Update(const common::Context& ctx, const framework::resource::UpdateRequest& req,
              framework::resource::UpdateResponse* resp) override;
  void Delete(const common::Context& ctx, const framework::resource::DeleteRequest& req,
              framework::resource::DeleteResponse* resp) override;
  void ImportState(const common::Context& ctx, const framework::resource::ImportStateRequest& req,
                   framework::resource::ImportStateResponse* resp) override;

 private:
  clients::ApiClientPtr client_;
};

std::shared_ptr<framework::resource::Resource> NewResource();

}  // namespace ferrisk::index::index
