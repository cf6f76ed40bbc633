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

#define PVAPI_KEPT(Name, Members, Table)                 \
  struct Name : openapi::Extensible<Name> {              \
    Members;                                             \
    using R = Name;                                      \
    PVAPI_TABLE(Kept<R>(#Name) Table)                    \
  }

PVAPI_KEPT(PackageInfo_Conditions_Quenmar, std::optional<Strings> Capabilities; std::optional<std::string> Subscription,
           .Opt(&R::Capabilities, "capabilities").Opt(&R::Subscription, "subscription"));
PVAPI_KEPT(PackageInfo_Conditions_Pravine, std::optional<std::string> Version, .Opt(&R::Version, "version"));
PVAPI_KEPT(PackageInfo_Conditions, std::optional<PackageInfo_Conditions_Quenmar> Quenmar;
           std::optional<PackageInfo_Conditions_Pravine> Pravine,
           .Opt(&R::Quenmar, "quenmar").Opt(&R::Pravine, "pravine"));
PVAPI_KEPT(PackageInfo_Discovery_Fields_Item, std::string Name, .Req(&R::Name, "name"));
PVAPI_KEPT(PackageInfo_Discovery, std::optional<std::vector<PackageInfo_Discovery_Fields_Item>> Fields,
           .Opt(&R::Fields, "fields"));
PVAPI_KEPT(PackageInfo_Icons_Item, std::optional<bool> DarkMode; std::optional<std::string> Path; std::optional<std::string> Size;
           std::string Src; std::optional<std::string> Title; std::optional<std::string> Type,
           .Opt(&R::DarkMode, "dark_mode").Opt(&R::Path, "path").Opt(&R::Size, "size").Req(&R::Src, "src")
               .Opt(&R::Title, "title").Opt(&R::Type, "type"));
PVAPI_KEPT(PackageInfo_InstallationInfo_AdditionalSpacesInstalledPravine_Item, std::string Id;
           std::optional<std::string> OriginId; PackageInfoInstallationInfoAdditionalSpacesInstalledPravineType Type,
           .Req(&R::Id, "id").Opt(&R::OriginId, "originId").Req(&R::Type, "type"));
PVAPI_KEPT(PackageInfo_InstallationInfo_ExperimentalDataStreamFeatures_Features, std::optional<bool> DocValueOnlyNumeric;
           std::optional<bool> DocValueOnlyOther; std::optional<bool> SyntheticSource; std::optional<bool> Tsdb,
           .Opt(&R::DocValueOnlyNumeric, "doc_value_only_numeric").Opt(&R::DocValueOnlyOther, "doc_value_only_other")
               .Opt(&R::SyntheticSource, "synthetic_source").Opt(&R::Tsdb, "tsdb"));
PVAPI_KEPT(PackageInfo_InstallationInfo_ExperimentalDataStreamFeatures_Item, std::string DataStream;
           PackageInfo_InstallationInfo_ExperimentalDataStreamFeatures_Features Features,
           .Req(&R::DataStream, "data_stream").Req(&R::Features, "features"));
PVAPI_KEPT(PackageInfo_InstallationInfo_InstalledFk_Item, std::optional<bool> Deferred; std::string Id;
           PackageInfoInstallationInfoInstalledFkType Type; std::optional<std::string> Version,
           .Opt(&R::Deferred, "deferred").Req(&R::Id, "id").Req(&R::Type, "type").Opt(&R::Version, "version"));
PVAPI_KEPT(PackageInfo_InstallationInfo_InstalledPravine_Item, std::string Id; std::optional<std::string> OriginId;
           PackageInfoInstallationInfoInstalledPravineType Type,
           .Req(&R::Id, "id").Opt(&R::OriginId, "originId").Req(&R::Type, "type"));
PVAPI_KEPT(PackageInfo_InstallationInfo_LatestExecutedState, std::optional<std::string> Error; std::string Name;
           std::string StartedAt, .Opt(&R::Error, "error").Req(&R::Name, "name").Req(&R::StartedAt, "started_at"));
PVAPI_KEPT(PackageInfo_InstallationInfo_LatestInstallFailedAttempts_Error, std::string Message; std::string Name;
           std::optional<std::string> Stack, .Req(&R::Message, "message").Req(&R::Name, "name").Opt(&R::Stack, "stack"));
PVAPI_KEPT(PackageInfo_InstallationInfo_LatestInstallFailedAttempts_Item, std::string CreatedAt;
           PackageInfo_InstallationInfo_LatestInstallFailedAttempts_Error Error; std::string TargetVersion,
           .Req(&R::CreatedAt, "created_at").Req(&R::Error, "error").Req(&R::TargetVersion, "target_version"));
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
           std::string Version,
           .Opt(&R::AdditionalSpacesInstalledPravine, "additional_spaces_installed_pravine")
               .Opt(&R::CreatedAt, "created_at")
               .Opt(&R::ExperimentalDataStreamFeatures, "experimental_data_stream_features")
               .Opt(&R::InstallFormatSchemaVersion, "install_format_schema_version")
               .Req(&R::InstallSource, "install_source")
               .Req(&R::InstallStatus, "install_status")
               .Req(&R::InstalledFk, "installed_fk")
               .Req(&R::InstalledPravine, "installed_pravine")
               .Opt(&R::InstalledPravineSpaceId, "installed_pravine_space_id")
               .Opt(&R::LatestExecutedState, "latest_executed_state")
               .Opt(&R::LatestInstallFailedAttempts, "latest_install_failed_attempts")
               .Req(&R::Name, "name")
               .Opt(&R::Namespaces, "namespaces")
               .Req(&R::Type, "type")
               .Opt(&R::UpdatedAt, "updated_at")
               .Opt(&R::VerificationKeyId, "verification_key_id")
               .Req(&R::VerificationStatus, "verification_status")
               .Req(&R::Version, "version"));
PVAPI_KEPT(PackageInfo_Owner, std::optional<std::string> Github; std::optional<PackageInfoOwnerType> Type,
           .Opt(&R::Github, "github").Opt(&R::Type, "type"));
PVAPI_KEPT(PackageInfo_Source, std::string License, .Req(&R::License, "license"));
#undef PVAPI_KEPT

// The plain records inside a package's information (unknown keys dropped).
struct PackageInfo_Agent_Privileges {
  std::optional<bool> Root;
  PVAPI_TABLE(Plain<PackageInfo_Agent_Privileges>("Privileges").Opt(&PackageInfo_Agent_Privileges::Root, "root"))
};
struct PackageInfo_Agent {
  std::optional<PackageInfo_Agent_Privileges> Privileges;
  PVAPI_TABLE(Plain<PackageInfo_Agent>("Agent").Opt(&PackageInfo_Agent::Privileges, "privileges"))
};
struct PackageInfo_AssetTags_Item {
  std::optional<Strings> AssetIds, AssetTypes;
  std::string Text;
  using R = PackageInfo_AssetTags_Item;
  PVAPI_TABLE(Plain<R>("AssetTags").Opt(&R::AssetIds, "asset_ids").Opt(&R::AssetTypes, "asset_types").Req(&R::Text, "text"))
};
struct PackageInfo_Screenshots_Item {
  std::optional<bool> DarkMode;
  std::optional<std::string> Path, Size;
  std::string Src;
  std::optional<std::string> Title, Type;
  using R = PackageInfo_Screenshots_Item;
  PVAPI_TABLE(Plain<R>("Screenshots")
                  .Opt(&R::DarkMode, "dark_mode")
                  .Opt(&R::Path, "path")
                  .Opt(&R::Size, "size")
                  .Req(&R::Src, "src")
                  .Opt(&R::Title, "title")
                  .Opt(&R::Type, "type"))
};

// The members both records share are declared once; each record adds its own.
template <class R>
void PackageCommonHead(openapi::Record<R>& t) {
  t.Opt(&R::Categories, "categories").Opt(&R::Conditions, "conditions").Opt(&R::DataStreams, "data_streams");
  t.Opt(&R::Description, "description").Opt(&R::Discovery, "discovery").Opt(&R::Download, "download");
}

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
  static openapi::RecordDesc Table() {
    auto t = Kept<R>("PackageInfo");
    t.Opt(&R::Agent, "agent").Opt(&R::AssetTags, "asset_tags").Req(&R::Assets, "assets");
    PackageCommonHead(t);
    t.Opt(&R::Ferrisk, "ferrisk").Opt(&R::FormatVersion, "format_version").Opt(&R::Icons, "icons");
    t.Opt(&R::InstallationInfo, "installationInfo").Opt(&R::Internal, "internal");
    t.Opt(&R::KeepPoliciesUpToDate, "keepPoliciesUpToDate").Opt(&R::LatestVersion, "latestVersion");
    t.Opt(&R::License, "license").Opt(&R::LicensePath, "licensePath").Req(&R::Name, "name").Opt(&R::Notice, "notice");
    t.Opt(&R::Owner, "owner").Opt(&R::Path, "path").Opt(&R::PolicyTemplates, "policy_templates").Opt(&R::Readme, "readme");
    t.Opt(&R::Release, "release").Opt(&R::Screenshots, "screenshots").Opt(&R::SignaturePath, "signature_path");
    t.Opt(&R::Source, "source").Opt(&R::Status, "status").Req(&R::Title, "title").Opt(&R::Type, "type");
    t.Opt(&R::Vars, "vars").Req(&R::Version, "version");
    return t.Build();
  }
  static const openapi::RecordDesc& Describe() {
    static const openapi::RecordDesc d = Table();
    return d;
  }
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
  static openapi::RecordDesc Table() {
    auto t = Kept<R>("PackageListItem");
    PackageCommonHead(t);
    t.Opt(&R::FormatVersion, "format_version").Opt(&R::Icons, "icons").Req(&R::Id, "id");
    t.Opt(&R::InstallationInfo, "installationInfo").Opt(&R::Integration, "integration").Opt(&R::Internal, "internal");
    t.Opt(&R::LatestVersion, "latestVersion").Req(&R::Name, "name").Opt(&R::Owner, "owner").Opt(&R::Path, "path");
    t.Opt(&R::PolicyTemplates, "policy_templates").Opt(&R::Readme, "readme").Opt(&R::Release, "release");
    t.Opt(&R::SignaturePath, "signature_path").Opt(&R::Source, "source").Opt(&R::Status, "status");
    t.Req(&R::Title, "title").Opt(&R::Type, "type").Opt(&R::Vars, "vars").Req(&R::Version, "version");
    return t.Build();
  }
  static const openapi::RecordDesc& Describe() {
    static const openapi::RecordDesc d = Table();
    return d;
  }
};

}  // namespace pvapi
