#pragma once
// Query parameter records, the package install body and the bodies inside responses.
#include "generated/pvapi/models_common.h"
#include "generated/pvapi/models_hosts_views.h"
#include "generated/pvapi/models_outputs.h"
#include "generated/pvapi/models_packages.h"
#include "generated/pvapi/models_policies.h"

namespace pvapi {

using GetTavrinAgentPoliciesParamsSortOrder = std::string;
using GetTavrinAgentPoliciesParamsFormat = std::string;
using GetTavrinAgentPoliciesAgentpolicyidParamsFormat = std::string;
using PutTavrinAgentPoliciesAgentpolicyidParamsFormat = std::string;
using GetTavrinPackagePoliciesParamsSortOrder = std::string;
using GetTavrinPackagePoliciesParamsFormat = std::string;
using PostTavrinPackagePoliciesParamsFormat = std::string;
using GetTavrinPackagePoliciesPackagepolicyidParamsFormat = std::string;
using PutTavrinPackagePoliciesPackagepolicyidParamsFormat = std::string;
// The package-policy format in which package policies are written and read.
inline constexpr const char* kFormatSimplified = "simplified";

// Each member set is one query parameter under its key.
struct GetTavrinAgentPoliciesParams {
  std::optional<float> Page, PerPage;
  std::optional<std::string> SortField;
  std::optional<GetTavrinAgentPoliciesParamsSortOrder> SortOrder;
  std::optional<bool> ShowUpgradeable;
  std::optional<std::string> Pvquery;
  std::optional<bool> NoAgentCount, WithAgentCount, Full;
  std::optional<GetTavrinAgentPoliciesParamsFormat> Format;
  using R = GetTavrinAgentPoliciesParams;
  PVAPI_RECORD;
};
struct PostTavrinAgentPoliciesParams {
  std::optional<bool> SysMonitoring;
  PVAPI_RECORD;
};
// A parameter record with only "format".
template <int N>
struct FormatParams {
  std::optional<std::string> Format;
  PVAPI_TABLE(Plain<FormatParams>("FormatParams").Opt(&FormatParams::Format, "format"))
};
using GetTavrinAgentPoliciesAgentpolicyidParams = FormatParams<0>;
using PutTavrinAgentPoliciesAgentpolicyidParams = FormatParams<1>;
using PostTavrinPackagePoliciesParams = FormatParams<2>;
using GetTavrinPackagePoliciesPackagepolicyidParams = FormatParams<3>;
using PutTavrinPackagePoliciesPackagepolicyidParams = FormatParams<4>;
// A parameter record with only "force".
template <int N>
struct ForceParams {
  std::optional<bool> Force;
  PVAPI_TABLE(Plain<ForceParams>("ForceParams").Opt(&ForceParams::Force, "force"))
};
using DeleteTavrinZulPackagesPkgnamePkgversionParams = ForceParams<0>;
using DeleteTavrinPackagePoliciesPackagepolicyidParams = ForceParams<1>;

struct GetTavrinEnrollmentApiKeysParams {
  std::optional<float> Page, PerPage;
  std::optional<std::string> Pvquery;
  using R = GetTavrinEnrollmentApiKeysParams;
  PVAPI_RECORD;
};
struct GetTavrinZulPackagesParams {
  std::optional<std::string> Category;
  std::optional<bool> Prerelease, ExcludeInstallStatus;
  using R = GetTavrinZulPackagesParams;
  PVAPI_RECORD;
};
struct PostTavrinZulPackagesParams {
  std::optional<bool> IgnoreMappingUpdateErrors, SkipDataStreamRollover;
  using R = PostTavrinZulPackagesParams;
  PVAPI_RECORD;
};
struct GetTavrinZulPackagesPkgnamePkgversionParams {
  std::optional<bool> IgnoreUnverified, Prerelease, Full, WithMetadata;
  using R = GetTavrinZulPackagesPkgnamePkgversionParams;
  PVAPI_RECORD;
};
struct PostTavrinZulPackagesPkgnamePkgversionParams {
  std::optional<bool> Prerelease, IgnoreMappingUpdateErrors, SkipDataStreamRollover;
  using R = PostTavrinZulPackagesPkgnamePkgversionParams;
  PVAPI_RECORD;
};
struct GetTavrinPackagePoliciesParams {
  std::optional<float> Page, PerPage;
  std::optional<std::string> SortField;
  std::optional<GetTavrinPackagePoliciesParamsSortOrder> SortOrder;
  std::optional<bool> ShowUpgradeable;
  std::optional<std::string> Pvquery;
  std::optional<GetTavrinPackagePoliciesParamsFormat> Format;
  std::optional<bool> WithAgentCount;
  using R = GetTavrinPackagePoliciesParams;
  PVAPI_RECORD;
};

struct PostTavrinZulPackagesPkgnamePkgversionJSONRequestBody {
  std::optional<bool> Force, IgnoreConstraints;
  using R = PostTavrinZulPackagesPkgnamePkgversionJSONRequestBody;
  PVAPI_RECORD;
};

// ----------------------------------------------------------------------------- bodies inside responses

// The error body of the Tavrin operations.
struct ErrorBody {
  std::optional<std::string> Error;
  std::string Message;
  std::optional<float> StatusCode;
  using R = ErrorBody;
  PVAPI_RECORD;
};
struct MessageBody {
  std::string Message;
  PVAPI_RECORD;
};
template <class T>
struct ItemOf {
  T Item;
  PVAPI_TABLE(Plain<ItemOf>("ItemOf").Req(&ItemOf::Item, "item"))
};
template <class T>
struct PageOf {
  std::optional<std::vector<T>> Items;
  float Page = 0, PerPage = 0, Total = 0;
  using R = PageOf;
  PVAPI_TABLE(Plain<R>("PageOf").Req(&R::Items, "items").Req(&R::Page, "page").Req(&R::PerPage, "perPage").Req(&R::Total, "total"))
};
template <class T>
struct ItemsOf {
  std::optional<std::vector<T>> Items;
  PVAPI_TABLE(Plain<ItemsOf>("ItemsOf").Req(&ItemsOf::Items, "items"))
};
struct EnrollmentApiKeysPage {
  std::optional<std::vector<EnrollmentApiKey>> Items, List;
  float Page = 0, PerPage = 0, Total = 0;
  using R = EnrollmentApiKeysPage;
  PVAPI_RECORD;
};
struct PackageVersionMetadata {
  bool HasPolicies = false;
  PVAPI_RECORD;
};
struct PackageVersionBody {
  PackageInfo Item;
  std::optional<PackageVersionMetadata> Metadata;
  using R = PackageVersionBody;
  PVAPI_RECORD;
};
// The items of the install and uninstall answers keep the JSON they hold.
struct PostTavrinZulPackagesPkgnamePkgversion_200_Items_Item : openapi::RawUnion {};
struct DeleteTavrinZulPackagesPkgnamePkgversion_200_Items_Item : openapi::RawUnion {};
struct PackageInstallMeta {
  std::string InstallSource;
  PVAPI_RECORD;
};
struct PackageInstallBody {
  PackageInstallMeta Meta;
  std::optional<std::vector<PostTavrinZulPackagesPkgnamePkgversion_200_Items_Item>> Items;
  using R = PackageInstallBody;
  PVAPI_RECORD;
};
struct RemovedId {
  std::string Id;
  PVAPI_RECORD;
};
struct RemovedAgentPolicy {
  std::string Id, Name;
  PVAPI_RECORD;
};
struct DataViewList {
  std::optional<std::vector<GetDataViewsResponseItem>> DataView;
  PVAPI_RECORD;
};

}  // namespace pvapi
