#pragma once
// Package information and package list records. The records nested in a package list entry are
// those nested in a package's information (the list's names are aliases of them).
#include "generated/pvapi/models_common.h"

namespace pvapi {

using PackageInfoType = std::string;
using PackageInfoRelease = std::string;
using PackageInfoOwnerType = std::string;
using PackageInfoInstallationInfoInstallSource = std::string;
using PackageInfoInstallationInfoInstallStatus = std::string;
using PackageInfoInstallationInfoVerificationStatus = std::string;
using PackageInfoInstallationInfoInstalledFkType = std::string;
using PackageInfoInstallationInfoInstalledPravineType = std::string;
using PackageInfoInstallationInfoAdditionalSpacesInstalledPravineType = std::string;

#define PVAPI_KEPT(Name, Members)                        \
  struct Name : openapi::Extensible<Name> {              \
    Members;                                             \
    using R = Name;                                      \
    PVAPI_RECORD;                                        \
  }

PVAPI_KEPT(PackageInfo_Conditions_Quenmar, std::optional<Strings> Capabilities; std::optional<std::string> Subscription);
PVAPI_KEPT(PackageInfo_Conditions_Pravine, std::optional<std::string> Version);
PVAPI_KEPT(PackageInfo_Conditions, std::optional<PackageInfo_Conditions_Quenmar> Quenmar;
           std::optional<PackageInfo_Conditions_Pravine> Pravine);
PVAPI_KEPT(PackageInfo_Discovery_Fields_Item, std::string Name);
PVAPI_KEPT(PackageInfo_Discovery, std::optional<std::vector<PackageInfo_Discovery_Fields_Item>> Fields);
PVAPI_KEPT(PackageInfo_Icons_Item, std::optional<bool> DarkMode; std::optional<std::string> Path; std::optional<std::string> Size;
           std::string Src; std::optional<std::string> Title; std::optional<std::string> Type);
PVAPI_KEPT(PackageInfo_InstallationInfo_AdditionalSpacesInstalledPravine_Item, std::string Id;
           std::optional<std::string> OriginId; PackageInfoInstallationInfoAdditionalSpacesInstalledPravineType Type);
PVAPI_KEPT(PackageInfo_InstallationInfo_ExperimentalDataStreamFeatures_Features, std::optional<bool> DocValueOnlyNumeric;
           std::optional<bool> DocValueOnlyOther; std::optional<bool> SyntheticSource; std::optional<bool> Tsdb);
PVAPI_KEPT(PackageInfo_InstallationInfo_ExperimentalDataStreamFeatures_Item, std::string DataStream;
           PackageInfo_InstallationInfo_ExperimentalDataStreamFeatures_Features Features);
PVAPI_KEPT(PackageInfo_InstallationInfo_InstalledFk_Item, std::optional<bool> Deferred; std::string Id;
           PackageInfoInstallationInfoInstalledFkType Type; std::optional<std::string> Version);
PVAPI_KEPT(PackageInfo_InstallationInfo_InstalledPravine_Item, std::string Id; std::optional<std::string> OriginId;
           PackageInfoInstallationInfoInstalledPravineType Type);
PVAPI_KEPT(PackageInfo_InstallationInfo_LatestExecutedState, std::optional<std::string> Error; std::string Name;
           std::string StartedAt);
PVAPI_KEPT(PackageInfo_InstallationInfo_LatestInstallFailedAttempts_Error, std::string Message; std::string Name;
           std::optional<std::string> Stack);
PVAPI_KEPT(PackageInfo_InstallationInfo_LatestInstallFailedAttempts_Item, std::string CreatedAt;
           PackageInfo_InstallationInfo_LatestInstallFailedAttempts_Error Error; std::string TargetVersion);
using PackageInfoInstalledPravineBySpace =
    std::map<std::string, std::vector<PackageInfo_InstallationInfo_AdditionalSpacesInstalledPravine_Item>>;
PVAPI_KEPT(PackageInfo_InstallationInfo, std::optional<PackageInfoInstalledPravineBySpace> AdditionalSpacesInstalledPravine;
           std::optional<std::string> CreatedAt;
           std::optional<std::vector<PackageInfo_InstallationInfo_ExperimentalDataStreamFeatures_Item>> ExperimentalDataStreamFeatures;
           std::optional<std::string> InstallFormatSchemaVersion; PackageInfoInstallationInfoInstallSource InstallSource;
           PackageInfoInstallationInfoInstallStatus InstallStatus;
           std::optional<std::vector<PackageInfo_InstallationInfo_InstalledFk_Item>> InstalledFk;
           std::optional<std::vector<PackageInfo_InstallationInfo_InstalledPravine_Item>> InstalledPravine;
           std::optional<std::string> InstalledPravineSpaceId;
           std::optional<PackageInfo_InstallationInfo_LatestExecutedState> LatestExecutedState;
           std::optional<std::vector<PackageInfo_InstallationInfo_LatestInstallFailedAttempts_Item>> LatestInstallFailedAttempts;
           std::string Name; std::optional<Strings> Namespaces; std::string Type; std::optional<std::string> UpdatedAt;
           std::optional<std::string> VerificationKeyId; PackageInfoInstallationInfoVerificationStatus VerificationStatus;
           std::string Version);
PVAPI_KEPT(PackageInfo_Owner, std::optional<std::string> Github; std::optional<PackageInfoOwnerType> Type);
PVAPI_KEPT(PackageInfo_Source, std::string License);
#undef PVAPI_KEPT

// The plain records inside a package's information (unknown keys dropped).
struct PackageInfo_Agent_Privileges {
  std::optional<bool> Root;
  PVAPI_RECORD;
};
struct PackageInfo_Agent {
  std::optional<PackageInfo_Agent_Privileges> Privileges;
  PVAPI_RECORD;
};
struct PackageInfo_AssetTags_Item {
  std::optional<Strings> AssetIds, AssetTypes;
  std::string Text;
  using R = PackageInfo_AssetTags_Item;
  PVAPI_RECORD;
};
struct PackageInfo_Screenshots_Item {
  std::optional<bool> DarkMode;
  std::optional<std::string> Path, Size;
  std::string Src;
  std::optional<std::string> Title, Type;
  using R = PackageInfo_Screenshots_Item;
  PVAPI_RECORD;
};

struct PackageInfo : openapi::Extensible<PackageInfo> {
  std::optional<PackageInfo_Agent> Agent;
  std::optional<std::vector<PackageInfo_AssetTags_Item>> AssetTags;
  std::optional<AnyMap> Assets;  // written as null when not set
  std::optional<Strings> Categories;
  std::optional<PackageInfo_Conditions> Conditions;
  std::optional<std::vector<AnyMap>> DataStreams;
  std::optional<std::string> Description;
  std::optional<PackageInfo_Discovery> Discovery;
  std::optional<std::string> Download;
  std::optional<AnyMap> Ferrisk;
  std::optional<std::string> FormatVersion;
  std::optional<std::vector<PackageInfo_Icons_Item>> Icons;
  std::optional<PackageInfo_InstallationInfo> InstallationInfo;
  std::optional<bool> Internal, KeepPoliciesUpToDate;
  std::optional<std::string> LatestVersion, License, LicensePath;
  std::string Name;
  std::optional<std::string> Notice;
  std::optional<PackageInfo_Owner> Owner;
  std::optional<std::string> Path;
  std::optional<std::vector<AnyMap>> PolicyTemplates;
  std::optional<std::string> Readme;
  std::optional<PackageInfoRelease> Release;
  std::optional<std::vector<PackageInfo_Screenshots_Item>> Screenshots;
  std::optional<std::string> SignaturePath;
  std::optional<PackageInfo_Source> Source;
  std::optional<std::string> Status;
  std::string Title;
  std::optional<PackageInfoType> Type;
  std::optional<std::vector<AnyMap>> Vars;
  std::string Version;
  using R = PackageInfo;
  static openapi::RecordDesc Table();
  PVAPI_RECORD;
};

using PackageListItemType = PackageInfoType;
using PackageListItemRelease = PackageInfoRelease;
using PackageListItemOwnerType = PackageInfoOwnerType;
using PackageListItemInstallationInfoInstallSource = PackageInfoInstallationInfoInstallSource;
using PackageListItemInstallationInfoInstallStatus = PackageInfoInstallationInfoInstallStatus;
using PackageListItemInstallationInfoVerificationStatus = PackageInfoInstallationInfoVerificationStatus;
using PackageListItemInstallationInfoInstalledFkType = PackageInfoInstallationInfoInstalledFkType;
using PackageListItemInstallationInfoInstalledPravineType = PackageInfoInstallationInfoInstalledPravineType;
using PackageListItemInstallationInfoAdditionalSpacesInstalledPravineType =
    PackageInfoInstallationInfoAdditionalSpacesInstalledPravineType;
using PackageListItem_Conditions = PackageInfo_Conditions;
using PackageListItem_Conditions_Quenmar = PackageInfo_Conditions_Quenmar;
using PackageListItem_Conditions_Pravine = PackageInfo_Conditions_Pravine;
using PackageListItem_Discovery = PackageInfo_Discovery;
using PackageListItem_Discovery_Fields_Item = PackageInfo_Discovery_Fields_Item;
using PackageListItem_Icons_Item = PackageInfo_Icons_Item;
using PackageListItem_InstallationInfo = PackageInfo_InstallationInfo;
using PackageListItem_InstallationInfo_AdditionalSpacesInstalledPravine_Item =
    PackageInfo_InstallationInfo_AdditionalSpacesInstalledPravine_Item;
using PackageListItem_InstallationInfo_ExperimentalDataStreamFeatures_Features =
    PackageInfo_InstallationInfo_ExperimentalDataStreamFeatures_Features;
using PackageListItem_InstallationInfo_ExperimentalDataStreamFeatures_Item =
    PackageInfo_InstallationInfo_ExperimentalDataStreamFeatures_Item;
using PackageListItem_InstallationInfo_InstalledFk_Item = PackageInfo_InstallationInfo_InstalledFk_Item;
using PackageListItem_InstallationInfo_InstalledPravine_Item = PackageInfo_InstallationInfo_InstalledPravine_Item;
using PackageListItem_InstallationInfo_LatestExecutedState = PackageInfo_InstallationInfo_LatestExecutedState;
using PackageListItem_InstallationInfo_LatestInstallFailedAttempts_Error =
    PackageInfo_InstallationInfo_LatestInstallFailedAttempts_Error;
using PackageListItem_InstallationInfo_LatestInstallFailedAttempts_Item =
    PackageInfo_InstallationInfo_LatestInstallFailedAttempts_Item;
using PackageListItem_Owner = PackageInfo_Owner;
using PackageListItem_Source = PackageInfo_Source;

struct PackageListItem : openapi::Extensible<PackageListItem> {
  std::optional<Strings> Categories;
  std::optional<PackageListItem_Conditions> Conditions;
  std::optional<std::vector<AnyMap>> DataStreams;
  std::optional<std::string> Description;
  std::optional<PackageListItem_Discovery> Discovery;
  std::optional<std::string> Download, FormatVersion;
  std::optional<std::vector<PackageListItem_Icons_Item>> Icons;
  std::string Id;
  std::optional<PackageListItem_InstallationInfo> InstallationInfo;
  std::optional<std::string> Integration;
  std::optional<bool> Internal;
  std::optional<std::string> LatestVersion;
  std::string Name;
  std::optional<PackageListItem_Owner> Owner;
  std::optional<std::string> Path;
  std::optional<std::vector<AnyMap>> PolicyTemplates;
  std::optional<std::string> Readme;
  std::optional<PackageListItemRelease> Release;
  std::optional<std::string> SignaturePath;
  std::optional<PackageListItem_Source> Source;
  std::optional<std::string> Status;
  std::string Title;
  std::optional<PackageListItemType> Type;
  std::optional<std::vector<AnyMap>> Vars;
  std::string Version;
  using R = PackageListItem;
  static openapi::RecordDesc Table();
  PVAPI_RECORD;
};

}  // namespace pvapi
