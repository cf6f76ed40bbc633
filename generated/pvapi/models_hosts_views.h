#pragma once
// Server host, enrollment key and data view records.
#include "generated/pvapi/models_common.h"

namespace pvapi {

struct ServerHost {
  std::optional<Strings> HostUrls;
  std::string Id;
  std::optional<bool> IsDefault, IsInternal, IsPreconfigured;
  std::string Name;
  std::optional<std::string> ProxyId;  // written as null when not set
  using R = ServerHost;
  PVAPI_TABLE(Plain<R>("ServerHost")
                  .Req(&R::HostUrls, "host_urls")
                  .Req(&R::Id, "id")
                  .Opt(&R::IsDefault, "is_default")
                  .Opt(&R::IsInternal, "is_internal")
                  .Opt(&R::IsPreconfigured, "is_preconfigured")
                  .Req(&R::Name, "name")
                  .Req(&R::ProxyId, "proxy_id"))
};
struct PostTavrinTavrinServerHostsJSONRequestBody {
  std::optional<Strings> HostUrls;
  std::optional<std::string> Id;
  std::optional<bool> IsDefault, IsInternal, IsPreconfigured;
  std::string Name;
  std::optional<std::string> ProxyId;
  using R = PostTavrinTavrinServerHostsJSONRequestBody;
  PVAPI_TABLE(Plain<R>("PostTavrinTavrinServerHostsJSONRequestBody")
                  .Req(&R::HostUrls, "host_urls")
                  .Opt(&R::Id, "id")
                  .Opt(&R::IsDefault, "is_default")
                  .Opt(&R::IsInternal, "is_internal")
                  .Opt(&R::IsPreconfigured, "is_preconfigured")
                  .Req(&R::Name, "name")
                  .Opt(&R::ProxyId, "proxy_id"))
};
struct PutTavrinTavrinServerHostsItemidJSONRequestBody {
  std::optional<Strings> HostUrls;
  std::optional<bool> IsDefault, IsInternal;
  std::optional<std::string> Name, ProxyId;
  using R = PutTavrinTavrinServerHostsItemidJSONRequestBody;
  PVAPI_TABLE(Plain<R>("PutTavrinTavrinServerHostsItemidJSONRequestBody")
                  .Opt(&R::HostUrls, "host_urls")
                  .Opt(&R::IsDefault, "is_default")
                  .Opt(&R::IsInternal, "is_internal")
                  .Opt(&R::Name, "name")
                  .Opt(&R::ProxyId, "proxy_id"))
};

struct EnrollmentApiKey {
  bool Active = false;
  std::string ApiKey, ApiKeyId, CreatedAt, Id;
  std::optional<std::string> Name, PolicyId;
  using R = EnrollmentApiKey;
  PVAPI_TABLE(Plain<R>("EnrollmentApiKey")
                  .Req(&R::Active, "active")
                  .Req(&R::ApiKey, "api_key")
                  .Req(&R::ApiKeyId, "api_key_id")
                  .Req(&R::CreatedAt, "created_at")
                  .Req(&R::Id, "id")
                  .Opt(&R::Name, "name")
                  .Opt(&R::PolicyId, "policy_id"))
};

// ----------------------------------------------------------------------------- data views

struct DataViewsFieldattrs {
  std::optional<int64_t> Count;
  std::optional<std::string> CustomDescription, CustomLabel;
  using R = DataViewsFieldattrs;
  PVAPI_TABLE(Plain<R>("DataViewsFieldattrs")
                  .Opt(&R::Count, "count")
                  .Opt(&R::CustomDescription, "customDescription")
                  .Opt(&R::CustomLabel, "customLabel"))
};
struct DataViewsFieldformatParamsColor {
  std::optional<std::string> Background, Range, Regex, Text;
  using R = DataViewsFieldformatParamsColor;
  PVAPI_TABLE(Plain<R>("DataViewsFieldformatParamsColor")
                  .Opt(&R::Background, "background")
                  .Opt(&R::Range, "range")
                  .Opt(&R::Regex, "regex")
                  .Opt(&R::Text, "text"))
};
struct DataViewsFieldformatParamsLookup {
  std::optional<std::string> Key, Value;
  using R = DataViewsFieldformatParamsLookup;
  PVAPI_TABLE(Plain<R>("DataViewsFieldformatParamsLookup").Opt(&R::Key, "key").Opt(&R::Value, "value"))
};
struct DataViewsFieldformatParams {
  std::optional<std::vector<DataViewsFieldformatParamsColor>> Colors;
  std::optional<int64_t> FieldLength;
  std::optional<std::string> FieldType;
  std::optional<int64_t> Height;
  std::optional<bool> IncludeSpaceWithSuffix;
  std::optional<std::string> InputFormat, LabelTemplate;
  std::optional<std::vector<DataViewsFieldformatParamsLookup>> LookupEntries;
  std::optional<std::string> OutputFormat;
  std::optional<int64_t> OutputPrecision;
  std::optional<std::string> Pattern, Timezone, Transform, Type, UnknownKeyValue, UrlTemplate;
  std::optional<bool> UseShortSuffix;
  std::optional<int64_t> Width;
  using R = DataViewsFieldformatParams;
  PVAPI_TABLE(Plain<R>("DataViewsFieldformatParams")
                  .Opt(&R::Colors, "colors")
                  .Opt(&R::FieldLength, "fieldLength")
                  .Opt(&R::FieldType, "fieldType")
                  .Opt(&R::Height, "height")
                  .Opt(&R::IncludeSpaceWithSuffix, "includeSpaceWithSuffix")
                  .Opt(&R::InputFormat, "inputFormat")
                  .Opt(&R::LabelTemplate, "labelTemplate")
                  .Opt(&R::LookupEntries, "lookupEntries")
                  .Opt(&R::OutputFormat, "outputFormat")
                  .Opt(&R::OutputPrecision, "outputPrecision")
                  .Opt(&R::Pattern, "pattern")
                  .Opt(&R::Timezone, "timezone")
                  .Opt(&R::Transform, "transform")
                  .Opt(&R::Type, "type")
                  .Opt(&R::UnknownKeyValue, "unknownKeyValue")
                  .Opt(&R::UrlTemplate, "urlTemplate")
                  .Opt(&R::UseShortSuffix, "useShortSuffix")
                  .Opt(&R::Width, "width"))
};
struct DataViewsFieldformat {
  std::optional<std::string> Id;
  std::optional<DataViewsFieldformatParams> Params;
  using R = DataViewsFieldformat;
  PVAPI_TABLE(Plain<R>("DataViewsFieldformat").Opt(&R::Id, "id").Opt(&R::Params, "params"))
};
using DataViewsFieldformats = std::map<std::string, DataViewsFieldformat>;
struct DataViewsRuntimefieldmapScript {
  std::optional<std::string> Source;
  PVAPI_TABLE(Plain<DataViewsRuntimefieldmapScript>("DataViewsRuntimefieldmapScript").Opt(&DataViewsRuntimefieldmapScript::Source, "source"))
};
struct DataViewsRuntimefieldmap {
  DataViewsRuntimefieldmapScript Script;
  std::string Type;
  using R = DataViewsRuntimefieldmap;
  PVAPI_TABLE(Plain<R>("DataViewsRuntimefieldmap").Req(&R::Script, "script").Req(&R::Type, "type"))
};
struct DataViewsSourcefilterItem {
  std::string Value;
  PVAPI_TABLE(Plain<DataViewsSourcefilterItem>("DataViewsSourcefilterItem").Req(&DataViewsSourcefilterItem::Value, "value"))
};
struct DataViewsTypemeta {
  std::optional<AnyMap> Aggs, Params;
  using R = DataViewsTypemeta;
  PVAPI_TABLE(Plain<R>("DataViewsTypemeta").Req(&R::Aggs, "aggs").Req(&R::Params, "params"))
};
struct DataViewsTypemetaResponse {
  std::optional<AnyMap> Aggs, Params;
  using R = DataViewsTypemetaResponse;
  PVAPI_TABLE(Plain<R>("DataViewsTypemetaResponse").Opt(&R::Aggs, "aggs").Opt(&R::Params, "params"))
};

struct DataViewsCreateDataViewRequestObjectInner {
  std::optional<bool> AllowNoIndex;
  std::optional<std::map<std::string, DataViewsFieldattrs>> FieldAttrs;
  std::optional<DataViewsFieldformats> FieldFormats;
  std::optional<AnyMap> Fields;
  std::optional<std::string> Id, Name;
  std::optional<Strings> Namespaces;
  std::optional<std::map<std::string, DataViewsRuntimefieldmap>> RuntimeFieldMap;
  std::optional<std::vector<DataViewsSourcefilterItem>> SourceFilters;
  std::optional<std::string> TimeFieldName;
  std::string Title;
  std::optional<std::string> Type;
  std::optional<DataViewsTypemeta> TypeMeta;
  std::optional<std::string> Version;
  using R = DataViewsCreateDataViewRequestObjectInner;
  PVAPI_TABLE(Plain<R>("DataViewsCreateDataViewRequestObjectInner")
                  .Opt(&R::AllowNoIndex, "allowNoIndex")
                  .Opt(&R::FieldAttrs, "fieldAttrs")
                  .Opt(&R::FieldFormats, "fieldFormats")
                  .Opt(&R::Fields, "fields")
                  .Opt(&R::Id, "id")
                  .Opt(&R::Name, "name")
                  .Opt(&R::Namespaces, "namespaces")
                  .Opt(&R::RuntimeFieldMap, "runtimeFieldMap")
                  .Opt(&R::SourceFilters, "sourceFilters")
                  .Opt(&R::TimeFieldName, "timeFieldName")
                  .Req(&R::Title, "title")
                  .Opt(&R::Type, "type")
                  .Opt(&R::TypeMeta, "typeMeta")
                  .Opt(&R::Version, "version"))
};
struct DataViewsCreateDataViewRequestObject {
  DataViewsCreateDataViewRequestObjectInner DataView;
  std::optional<bool> Override;
  using R = DataViewsCreateDataViewRequestObject;
  PVAPI_TABLE(Plain<R>("DataViewsCreateDataViewRequestObject").Req(&R::DataView, "data_view").Opt(&R::Override, "override"))
};
struct DataViewsUpdateDataViewRequestObjectInner {
  std::optional<bool> AllowNoIndex;
  std::optional<DataViewsFieldformats> FieldFormats;
  std::optional<AnyMap> Fields;
  std::optional<std::string> Name;
  std::optional<std::map<std::string, DataViewsRuntimefieldmap>> RuntimeFieldMap;
  std::optional<std::vector<DataViewsSourcefilterItem>> SourceFilters;
  std::optional<std::string> TimeFieldName, Title, Type;
  std::optional<DataViewsTypemeta> TypeMeta;
  using R = DataViewsUpdateDataViewRequestObjectInner;
  PVAPI_TABLE(Plain<R>("DataViewsUpdateDataViewRequestObjectInner")
                  .Opt(&R::AllowNoIndex, "allowNoIndex")
                  .Opt(&R::FieldFormats, "fieldFormats")
                  .Opt(&R::Fields, "fields")
                  .Opt(&R::Name, "name")
                  .Opt(&R::RuntimeFieldMap, "runtimeFieldMap")
                  .Opt(&R::SourceFilters, "sourceFilters")
                  .Opt(&R::TimeFieldName, "timeFieldName")
                  .Opt(&R::Title, "title")
                  .Opt(&R::Type, "type")
                  .Opt(&R::TypeMeta, "typeMeta"))
};
struct DataViewsUpdateDataViewRequestObject {
  DataViewsUpdateDataViewRequestObjectInner DataView;
  std::optional<bool> RefreshFields;
  using R = DataViewsUpdateDataViewRequestObject;
  PVAPI_TABLE(Plain<R>("DataViewsUpdateDataViewRequestObject").Req(&R::DataView, "data_view").Opt(&R::RefreshFields, "refresh_fields"))
};
struct DataViewsDataViewResponseObjectInner {
  std::optional<bool> AllowNoIndex;
  std::optional<std::map<std::string, DataViewsFieldattrs>> FieldAttrs;
  std::optional<DataViewsFieldformats> FieldFormats;
  std::optional<AnyMap> Fields;
  std::optional<std::string> Id, Name;
  std::optional<Strings> Namespaces;
  std::optional<std::map<std::string, DataViewsRuntimefieldmap>> RuntimeFieldMap;
  std::optional<std::vector<DataViewsSourcefilterItem>> SourceFilters;
  std::optional<std::string> TimeFieldName, Title;
  std::optional<DataViewsTypemetaResponse> TypeMeta;  // written as null when not set
  std::optional<std::string> Version;
  using R = DataViewsDataViewResponseObjectInner;
  PVAPI_TABLE(Plain<R>("DataViewsDataViewResponseObjectInner")
                  .Opt(&R::AllowNoIndex, "allowNoIndex")
                  .Opt(&R::FieldAttrs, "fieldAttrs")
                  .Opt(&R::FieldFormats, "fieldFormats")
                  .Opt(&R::Fields, "fields")
                  .Opt(&R::Id, "id")
                  .Opt(&R::Name, "name")
                  .Opt(&R::Namespaces, "namespaces")
                  .Opt(&R::RuntimeFieldMap, "runtimeFieldMap")
                  .Opt(&R::SourceFilters, "sourceFilters")
                  .Opt(&R::TimeFieldName, "timeFieldName")
                  .Opt(&R::Title, "title")
                  .Req(&R::TypeMeta, "typeMeta")
                  .Opt(&R::Version, "version"))
};
struct DataViewsDataViewResponseObject {
  std::optional<DataViewsDataViewResponseObjectInner> DataView;
  PVAPI_TABLE(Plain<DataViewsDataViewResponseObject>("DataViewsDataViewResponseObject")
                  .Opt(&DataViewsDataViewResponseObject::DataView, "data_view"))
};
struct DataViews400Response {
  std::string Error, Message;
  float StatusCode = 0;
  using R = DataViews400Response;
  PVAPI_TABLE(Plain<R>("DataViews400Response").Req(&R::Error, "error").Req(&R::Message, "message").Req(&R::StatusCode, "statusCode"))
};
using DataViews404ResponseError = std::string;
using DataViews404ResponseStatusCode = int64_t;
struct DataViews404Response {
  std::optional<DataViews404ResponseError> Error;
  std::optional<std::string> Message;
  std::optional<DataViews404ResponseStatusCode> StatusCode;
  using R = DataViews404Response;
  PVAPI_TABLE(Plain<R>("DataViews404Response").Opt(&R::Error, "error").Opt(&R::Message, "message").Opt(&R::StatusCode, "statusCode"))
};
struct GetDataViewsResponseItem {
  std::optional<std::string> Id, Name;
  std::optional<Strings> Namespaces;
  std::optional<std::string> Title;
  std::optional<AnyMap> TypeMeta;
  using R = GetDataViewsResponseItem;
  PVAPI_TABLE(Plain<R>("GetDataViewsResponseItem")
                  .Opt(&R::Id, "id")
                  .Opt(&R::Name, "name")
                  .Opt(&R::Namespaces, "namespaces")
                  .Opt(&R::Title, "title")
                  .Opt(&R::TypeMeta, "typeMeta"))
};

}  // namespace pvapi
