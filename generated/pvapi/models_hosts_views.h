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
  PVAPI_RECORD;
};
struct PostTavrinTavrinServerHostsJSONRequestBody {
  std::optional<Strings> HostUrls;
  std::optional<std::string> Id;
  std::optional<bool> IsDefault, IsInternal, IsPreconfigured;
  std::string Name;
  std::optional<std::string> ProxyId;
  using R = PostTavrinTavrinServerHostsJSONRequestBody;
  PVAPI_RECORD;
};
struct PutTavrinTavrinServerHostsItemidJSONRequestBody {
  std::optional<Strings> HostUrls;
  std::optional<bool> IsDefault, IsInternal;
  std::optional<std::string> Name, ProxyId;
  using R = PutTavrinTavrinServerHostsItemidJSONRequestBody;
  PVAPI_RECORD;
};

struct EnrollmentApiKey {
  bool Active = false;
  std::string ApiKey, ApiKeyId, CreatedAt, Id;
  std::optional<std::string> Name, PolicyId;
  using R = EnrollmentApiKey;
  PVAPI_RECORD;
};

// ----------------------------------------------------------------------------- data views

struct DataViewsFieldattrs {
  std::optional<int64_t> Count;
  std::optional<std::string> CustomDescription, CustomLabel;
  using R = DataViewsFieldattrs;
  PVAPI_RECORD;
};
struct DataViewsFieldformatParamsColor {
  std::optional<std::string> Background, Range, Regex, Text;
  using R = DataViewsFieldformatParamsColor;
  PVAPI_RECORD;
};
struct DataViewsFieldformatParamsLookup {
  std::optional<std::string> Key, Value;
  using R = DataViewsFieldformatParamsLookup;
  PVAPI_RECORD;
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
  PVAPI_RECORD;
};
struct DataViewsFieldformat {
  std::optional<std::string> Id;
  std::optional<DataViewsFieldformatParams> Params;
  using R = DataViewsFieldformat;
  PVAPI_RECORD;
};
using DataViewsFieldformats = std::map<std::string, DataViewsFieldformat>;
struct DataViewsRuntimefieldmapScript {
  std::optional<std::string> Source;
  PVAPI_RECORD;
};
struct DataViewsRuntimefieldmap {
  DataViewsRuntimefieldmapScript Script;
  std::string Type;
  using R = DataViewsRuntimefieldmap;
  PVAPI_RECORD;
};
struct DataViewsSourcefilterItem {
  std::string Value;
  PVAPI_RECORD;
};
struct DataViewsTypemeta {
  std::optional<AnyMap> Aggs, Params;
  using R = DataViewsTypemeta;
  PVAPI_RECORD;
};
struct DataViewsTypemetaResponse {
  std::optional<AnyMap> Aggs, Params;
  using R = DataViewsTypemetaResponse;
  PVAPI_RECORD;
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
  PVAPI_RECORD;
};
struct DataViewsCreateDataViewRequestObject {
  DataViewsCreateDataViewRequestObjectInner DataView;
  std::optional<bool> Override;
  using R = DataViewsCreateDataViewRequestObject;
  PVAPI_RECORD;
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
  PVAPI_RECORD;
};
struct DataViewsUpdateDataViewRequestObject {
  DataViewsUpdateDataViewRequestObjectInner DataView;
  std::optional<bool> RefreshFields;
  using R = DataViewsUpdateDataViewRequestObject;
  PVAPI_RECORD;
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
  PVAPI_RECORD;
};
struct DataViewsDataViewResponseObject {
  std::optional<DataViewsDataViewResponseObjectInner> DataView;
  PVAPI_RECORD;
};
struct DataViews400Response {
  std::string Error, Message;
  float StatusCode = 0;
  using R = DataViews400Response;
  PVAPI_RECORD;
};
using DataViews404ResponseError = std::string;
using DataViews404ResponseStatusCode = int64_t;
struct DataViews404Response {
  std::optional<DataViews404ResponseError> Error;
  std::optional<std::string> Message;
  std::optional<DataViews404ResponseStatusCode> StatusCode;
  using R = DataViews404Response;
  PVAPI_RECORD;
};
struct GetDataViewsResponseItem {
  std::optional<std::string> Id, Name;
  std::optional<Strings> Namespaces;
  std::optional<std::string> Title;
  std::optional<AnyMap> TypeMeta;
  using R = GetDataViewsResponseItem;
  PVAPI_RECORD;
};

}  // namespace pvapi
