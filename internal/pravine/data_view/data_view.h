#pragma once
// `orvalis_pravine_data_view`: one Pravine data view in one space, through the data-view calls of the
// generated-client holder.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "generated/pvapi/client.h"
#include "internal/clients/api_client.h"
#include "libs/framework/resource/resource.h"
#include "libs/framework/schema/schema.h"

namespace data_view {

namespace fw = framework;
namespace types = framework::types;
using Diagnostics = fw::diag::Diagnostics;

fw::schema::Schema getSchema();

// The object and element types of the schema's places.
types::AttrTypes getDataViewAttrTypes();
fw::attr::Type getFieldAttrElemType();
fw::attr::Type getRuntimeFieldMapElemType();
fw::attr::Type getFieldFormatElemType();
types::AttrTypes getFieldFormatAttrTypes();
types::AttrTypes getFieldFormatParamsAttrTypes();
fw::attr::Type getFieldFormatParamsColorsElemType();
fw::attr::Type getFieldFormatParamsLookupEntryElemType();

struct colorConfigModel {
  types::String Range, Regex, Text, Background;
  TFSDK_MODEL(colorConfigModel, TFSDK_FIELD(Range, "range"), TFSDK_FIELD(Regex, "regex"), TFSDK_FIELD(Text, "text"),
              TFSDK_FIELD(Background, "background"));
};

struct lookupEntryModel {
  types::String Key, Value;
  TFSDK_MODEL(lookupEntryModel, TFSDK_FIELD(Key, "key"), TFSDK_FIELD(Value, "value"));
};

struct fieldFormatParamsModel {
  types::String Pattern, UrlTemplate, LabelTemplate, InputFormat, OutputFormat;
  types::Int64 OutputPrecision;
  types::Bool IncludeSpaceWithSuffix, UseShortSuffix;
  types::String Timezone, FieldType;
  types::List Colors;
  types::Int64 FieldLength;
  types::String Transform;
  types::List LookupEntries;
  types::String UnknownKeyValue, Type;
  types::Int64 Width, Height;
  TFSDK_MODEL(fieldFormatParamsModel, TFSDK_FIELD(Pattern, "pattern"), TFSDK_FIELD(UrlTemplate, "urltemplate"),
              TFSDK_FIELD(LabelTemplate, "labeltemplate"), TFSDK_FIELD(InputFormat, "input_format"),
              TFSDK_FIELD(OutputFormat, "output_format"), TFSDK_FIELD(OutputPrecision, "output_precision"),
              TFSDK_FIELD(IncludeSpaceWithSuffix, "include_space_with_suffix"),
              TFSDK_FIELD(UseShortSuffix, "use_short_suffix"), TFSDK_FIELD(Timezone, "timezone"),
              TFSDK_FIELD(FieldType, "field_type"), TFSDK_FIELD(Colors, "colors"),
              TFSDK_FIELD(FieldLength, "field_length"), TFSDK_FIELD(Transform, "transform"),
              TFSDK_FIELD(LookupEntries, "lookup_entries"), TFSDK_FIELD(UnknownKeyValue, "unknown_key_value"),
              TFSDK_FIELD(Type, "type"), TFSDK_FIELD(Width, "width"), TFSDK_FIELD(Height, "height"));
};

struct fieldFormatModel {
  types::String ID;
  types::Object Params;
  TFSDK_MODEL(fieldFormatModel, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(Params, "params"));
};

struct runtimeFieldModel {
  types::String Type, ScriptSource;
  TFSDK_MODEL(runtimeFieldModel, TFSDK_FIELD(Type, "type"), TFSDK_FIELD(ScriptSource, "script_source"));
};

struct fieldAttrModel {
  types::String CustomLabel;
  types::Int64 Count;
  TFSDK_MODEL(fieldAttrModel, TFSDK_FIELD(CustomLabel, "custom_label"), TFSDK_FIELD(Count, "count"));
};

struct innerModel {
  types::String Title, Name, ID, TimeFieldName;
  types::List SourceFilters;
  types::Map FieldAttributes, RuntimeFieldMap, FieldFormats;
  types::Bool AllowNoIndex;
  types::List Namespaces;
  TFSDK_MODEL(innerModel, TFSDK_FIELD(Title, "title"), TFSDK_FIELD(Name, "name"), TFSDK_FIELD(ID, "id"),
              TFSDK_FIELD(TimeFieldName, "time_field_name"), TFSDK_FIELD(SourceFilters, "source_filters"),
              TFSDK_FIELD(FieldAttributes, "field_attrs"), TFSDK_FIELD(RuntimeFieldMap, "runtime_field_map"),
              TFSDK_FIELD(FieldFormats, "field_formats"), TFSDK_FIELD(AllowNoIndex, "allow_no_index"),
              TFSDK_FIELD(Namespaces, "namespaces"));
};

struct dataViewModel {
  types::String ID, SpaceID;
  types::Bool Override;
  types::Object DataView;
  TFSDK_MODEL(dataViewModel, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(SpaceID, "space_id"),
              TFSDK_FIELD(Override, "override"), TFSDK_FIELD(DataView, "data_view"));

  std::pair<pvapi::DataViewsCreateDataViewRequestObject, Diagnostics> toAPICreateModel(const common::Context& ctx) const;
  std::pair<pvapi::DataViewsUpdateDataViewRequestObject, Diagnostics> toAPIUpdateModel(const common::Context& ctx) const;
  // Pravine keeps what an update leaves out: source filters, runtime fields and field formats that
  // the prior state held and the plan no longer does are sent empty, which clears them.
  Diagnostics clearRemovedCollections(const common::Context& ctx, const dataViewModel& prior,
                                      pvapi::DataViewsUpdateDataViewRequestObject* body) const;
  // Rewrites `id` and `data_view` from the answer (nothing for no answer); `space_id` is the space
  // the operation used.
  Diagnostics populateFromAPI(const common::Context& ctx, const std::optional<pvapi::DataViewsDataViewResponseObject>& answer,
                              const std::string& space_id);
};

// The namespaces to keep in state: `answer` (absent when Pravine sent none) against the prior list,
// where the view's own space counts as listed.
types::List reconcileNamespaces(const common::Context& ctx, const std::optional<std::vector<std::string>>& answer,
                                const types::List& prior, const std::string& model_space,
                                const std::string& operation_space, Diagnostics* d);

// The space and the view an identifier names: "<space>/<view id>" split at the first "/"; an
// identifier without one is the view id itself, in `space_id`.
std::pair<std::string, std::string> getViewIDAndSpaceID(const std::string& id, const std::string& space_id);

class DataViewResource : public fw::resource::Resource,
                         public fw::resource::ResourceWithConfigure,
                         public fw::resource::ResourceWithImportState {
 public:
  void Metadata(const common::Context& ctx, const fw::resource::MetadataRequest& req,
                fw::resource::MetadataResponse* resp) override;
  void Schema(const common::Context& ctx, const fw::resource::SchemaRequest& req,
              fw::resource::SchemaResponse* resp) override;
  void Configure(const common::Context& ctx, const fw::resource::ConfigureRequest& req,
                 fw::resource::ConfigureResponse* resp) override;
  void Create(const common::Context& ctx, const fw::resource::CreateRequest& req,
              fw::resource::CreateResponse* resp) override;
  void Read(const common::Context& ctx, const fw::resource::ReadRequest& req, fw::resource::ReadResponse* resp) override;
  void Update(const common::Context& ctx, const fw::resource::UpdateRequest& req,
              fw::resource::UpdateResponse* resp) override;
  void Delete(const common::Context& ctx, const fw::resource::DeleteRequest& req,
              fw::resource::DeleteResponse* resp) override;
  void ImportState(const common::Context& ctx, const fw::resource::ImportStateRequest& req,
                   fw::resource::ImportStateResponse* resp) override;

 private:
  clients::ApiClientPtr client;
};

std::shared_ptr<fw::resource::Resource> NewResource();

}  // namespace data_view
