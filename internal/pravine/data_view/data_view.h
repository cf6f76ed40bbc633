#pragma once
// `orvalis_pravine_data_view`: one Pravine data view in one space, through the data-view calls of the
// generated-client holder.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "generated/pvapi/client.h"
#include "internal/clients/api_client.h"
#include "internal/utils/answerform.h"
#include "libs/framework/resource/resource.h"
#include "libs/framework/schema/schema.h"

namespace pravine::data_view {

using Diagnostics = framework::diag::Diagnostics;

framework::schema::Schema GetSchema();

// Where Pravine adds entries to `field_attrs`: the popularity counts it keeps of any field, under
// the field's name. Runtime fields and field formats only a user makes: no place of theirs is
// filled in.
utils::AnswerRewrites FieldAttrsRewrites();

// The object and element types of the schema's places.
framework::types::AttrTypes GetDataViewAttrTypes();
framework::attr::Type GetFieldAttrElemType();
framework::attr::Type GetRuntimeFieldMapElemType();
framework::attr::Type GetFieldFormatElemType();
framework::types::AttrTypes GetFieldFormatAttrTypes();
framework::types::AttrTypes GetFieldFormatParamsAttrTypes();
framework::attr::Type GetFieldFormatParamsColorsElemType();
framework::attr::Type GetFieldFormatParamsLookupEntryElemType();

struct ColorConfigModel {
  framework::types::String Range, Regex, Text, Background;
  TFSDK_MODEL(ColorConfigModel, TFSDK_FIELD(Range, "range"), TFSDK_FIELD(Regex, "regex"), TFSDK_FIELD(Text, "text"),
              TFSDK_FIELD(Background, "background"));
};

struct LookupEntryModel {
  framework::types::String Key, Value;
  TFSDK_MODEL(LookupEntryModel, TFSDK_FIELD(Key, "key"), TFSDK_FIELD(Value, "value"));
};

struct FieldFormatParamsModel {
  framework::types::String Pattern, UrlTemplate, LabelTemplate, InputFormat, OutputFormat;
  framework::types::Int64 OutputPrecision;
  framework::types::Bool IncludeSpaceWithSuffix, UseShortSuffix;
  framework::types::String Timezone, FieldType;
  framework::types::List Colors;
  framework::types::Int64 FieldLength;
  framework::types::String Transform;
  framework::types::List LookupEntries;
  framework::types::String UnknownKeyValue, Type;
  framework::types::Int64 Width, Height;
  TFSDK_MODEL(FieldFormatParamsModel, TFSDK_FIELD(Pattern, "pattern"), TFSDK_FIELD(UrlTemplate, "urltemplate"),
              TFSDK_FIELD(LabelTemplate, "labeltemplate"), TFSDK_FIELD(InputFormat, "input_format"),
              TFSDK_FIELD(OutputFormat, "output_format"), TFSDK_FIELD(OutputPrecision, "output_precision"),
              TFSDK_FIELD(IncludeSpaceWithSuffix, "include_space_with_suffix"),
              TFSDK_FIELD(UseShortSuffix, "use_short_suffix"), TFSDK_FIELD(Timezone, "timezone"),
              TFSDK_FIELD(FieldType, "field_type"), TFSDK_FIELD(Colors, "colors"),
              TFSDK_FIELD(FieldLength, "field_length"), TFSDK_FIELD(Transform, "transform"),
              TFSDK_FIELD(LookupEntries, "lookup_entries"), TFSDK_FIELD(UnknownKeyValue, "unknown_key_value"),
              TFSDK_FIELD(Type, "type"), TFSDK_FIELD(Width, "width"), TFSDK_FIELD(Height, "height"));
};

struct FieldFormatModel {
  framework::types::String ID;
  framework::types::Object Params;
  TFSDK_MODEL(FieldFormatModel, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(Params, "params"));
};

struct RuntimeFieldModel {
  framework::types::String Type, ScriptSource;
  TFSDK_MODEL(RuntimeFieldModel, TFSDK_FIELD(Type, "type"), TFSDK_FIELD(ScriptSource, "script_source"));
};

struct FieldAttrModel {
  framework::types::String CustomLabel;
  framework::types::Int64 Count;
  TFSDK_MODEL(FieldAttrModel, TFSDK_FIELD(CustomLabel, "custom_label"), TFSDK_FIELD(Count, "count"));
};

struct InnerModel {
  framework::types::String Title, Name, ID, TimeFieldName;
  framework::types::List SourceFilters;
  framework::types::Map FieldAttributes, RuntimeFieldMap, FieldFormats;
  framework::types::Bool AllowNoIndex;
  framework::types::List Namespaces;
  TFSDK_MODEL(InnerModel, TFSDK_FIELD(Title, "title"), TFSDK_FIELD(Name, "name"), TFSDK_FIELD(ID, "id"),
              TFSDK_FIELD(TimeFieldName, "time_field_name"), TFSDK_FIELD(SourceFilters, "source_filters"),
              TFSDK_FIELD(FieldAttributes, "field_attrs"), TFSDK_FIELD(RuntimeFieldMap, "runtime_field_map"),
              TFSDK_FIELD(FieldFormats, "field_formats"), TFSDK_FIELD(AllowNoIndex, "allow_no_index"),
              TFSDK_FIELD(Namespaces, "namespaces"));
};

struct DataViewModel {
  framework::types::String ID, SpaceID;
  framework::types::Bool Override;
  framework::types::Object DataView;
  TFSDK_MODEL(DataViewModel, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(SpaceID, "space_id"), TFSDK_FIELD(Override, "override"),
              TFSDK_FIELD(DataView, "data_view"));

  std::pair<pvapi::DataViewsCreateDataViewRequestObject, Diagnostics> ToAPICreateModel(
      const common::Context& ctx) const;
  std::pair<pvapi::DataViewsUpdateDataViewRequestObject, Diagnostics> ToAPIUpdateModel(
      const common::Context& ctx) const;
  // Pravine keeps what an update leaves out: what the prior state's update body holds and this one
  // lacks is set to its clearing form (the table beside the conversions).
  Diagnostics ClearRemoved(const common::Context& ctx, const DataViewModel& prior,
                           pvapi::DataViewsUpdateDataViewRequestObject* body) const;
  // Rewrites `id` and `data_view` from the answer (nothing for no answer); `space_id` is the space
  // the operation used.
  Diagnostics PopulateFromAPI(const common::Context& ctx,
                              const std::optional<pvapi::DataViewsDataViewResponseObject>& answer,
                              const std::string& space_id);
};

// The namespaces to keep in state: `answer` (absent when Pravine sent none) against the prior list,
// where the view's own space counts as listed.
framework::types::List ReconcileNamespaces(const common::Context& ctx,
                                           const std::optional<std::vector<std::string>>& answer,
                                           const framework::types::List& prior, const std::string& model_space,
                                           const std::string& operation_space, Diagnostics* d);

// The space and the view an identifier names: "<space>/<view id>" split at the first "/"; an
// identifier without one is the view id itself, in `space_id`.
std::pair<std::string, std::string> GetViewIDAndSpaceID(const std::string& id, const std::string& space_id);

class DataViewResource : public framework::resource::Resource,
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

}  // namespace pravine::data_view
