#include "generated/pvapi/models_packages.h"

// The tables of the package information and package list records.

namespace pvapi {

PVAPI_DESCRIBE(PackageInfo_Conditions_Quenmar, Kept<R>("PackageInfo_Conditions_Quenmar")
                                                   .Opt(&R::Capabilities, "capabilities")
                                                   .Opt(&R::Subscription, "subscription"))
PVAPI_DESCRIBE(PackageInfo_Conditions_Pravine, Kept<R>("PackageInfo_Conditions_Pravine").Opt(&R::Version, "version"))
PVAPI_DESCRIBE(PackageInfo_Conditions,
               Kept<R>("PackageInfo_Conditions").Opt(&R::Quenmar, "quenmar").Opt(&R::Pravine, "pravine"))
PVAPI_DESCRIBE(PackageInfo_Discovery_Fields_Item, Kept<R>("PackageInfo_Discovery_Fields_Item").Req(&R::Name, "name"))
PVAPI_DESCRIBE(PackageInfo_Discovery, Kept<R>("PackageInfo_Discovery").Opt(&R::Fields, "fields"))
PVAPI_DESCRIBE(PackageInfo_Icons_Item, Kept<R>("PackageInfo_Icons_Item")
                                           .Opt(&R::DarkMode, "dark_mode")
                                           .Opt(&R::Path, "path")
                                           .Opt(&R::Size, "size")
                                           .Req(&R::Src, "src")
                                           .Opt(&R::Title, "title")
                                           .Opt(&R::Type, "type"))
PVAPI_DESCRIBE(PackageInfo_InstallationInfo_AdditionalSpacesInstalledPravine_Item,
               Kept<R>("PackageInfo_InstallationInfo_AdditionalSpacesInstalledPravine_Item")
                   .Req(&R::Id, "id")
                   .Opt(&R::OriginId, "originId")
                   .Req(&R::Type, "type"))
PVAPI_DESCRIBE(PackageInfo_InstallationInfo_ExperimentalDataStreamFeatures_Features,
               Kept<R>("PackageInfo_InstallationInfo_ExperimentalDataStreamFeatures_Features")
                   .Opt(&R::DocValueOnlyNumeric, "doc_value_only_numeric")
                   .Opt(&R::DocValueOnlyOther, "doc_value_only_other")
                   .Opt(&R::SyntheticSource, "synthetic_source")
                   .Opt(&R::Tsdb, "tsdb"))
PVAPI_DESCRIBE(PackageInfo_InstallationInfo_ExperimentalDataStreamFeatures_Item,
               Kept<R>("PackageInfo_InstallationInfo_ExperimentalDataStreamFeatures_Item")
                   .Req(&R::DataStream, "data_stream")
                   .Req(&R::Features, "features"))
PVAPI_DESCRIBE(PackageInfo_InstallationInfo_InstalledFk_Item, Kept<R>("PackageInfo_InstallationInfo_InstalledFk_Item")
                                                                  .Opt(&R::Deferred, "deferred")
                                                                  .Req(&R::Id, "id")
                                                                  .Req(&R::Type, "type")
                                                                  .Opt(&R::Version, "version"))
PVAPI_DESCRIBE(PackageInfo_InstallationInfo_InstalledPravine_Item,
               Kept<R>("PackageInfo_InstallationInfo_InstalledPravine_Item")
                   .Req(&R::Id, "id")
                   .Opt(&R::OriginId, "originId")
                   .Req(&R::Type, "type"))
PVAPI_DESCRIBE(PackageInfo_InstallationInfo_LatestExecutedState,
               Kept<R>("PackageInfo_InstallationInfo_LatestExecutedState")
                   .Opt(&R::Error, "error")
                   .Req(&R::Name, "name")
                   .Req(&R::StartedAt, "started_at"))
PVAPI_DESCRIBE(PackageInfo_InstallationInfo_LatestInstallFailedAttempts_Error,
               Kept<R>("PackageInfo_InstallationInfo_LatestInstallFailedAttempts_Error")
                   .Req(&R::Message, "message")
                   .Req(&R::Name, "name")
                   .Opt(&R::Stack, "stack"))
PVAPI_DESCRIBE(PackageInfo_InstallationInfo_LatestInstallFailedAttempts_Item,
               Kept<R>("PackageInfo_InstallationInfo_LatestInstallFailedAttempts_Item")
                   .Req(&R::CreatedAt, "created_at")
                   .Req(&R::Error, "error")
                   .Req(&R::TargetVersion, "target_version"))
PVAPI_DESCRIBE(PackageInfo_InstallationInfo,
               Kept<R>("PackageInfo_InstallationInfo")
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
                   .Req(&R::Version, "version"))
PVAPI_DESCRIBE(PackageInfo_Owner, Kept<R>("PackageInfo_Owner").Opt(&R::Github, "github").Opt(&R::Type, "type"))
PVAPI_DESCRIBE(PackageInfo_Source, Kept<R>("PackageInfo_Source").Req(&R::License, "license"))

PVAPI_DESCRIBE(PackageInfo_Agent_Privileges,
               Plain<PackageInfo_Agent_Privileges>("Privileges").Opt(&PackageInfo_Agent_Privileges::Root, "root"))
PVAPI_DESCRIBE(PackageInfo_Agent, Plain<PackageInfo_Agent>("Agent").Opt(&PackageInfo_Agent::Privileges, "privileges"))
PVAPI_DESCRIBE(
    PackageInfo_AssetTags_Item,
    Plain<R>("AssetTags").Opt(&R::AssetIds, "asset_ids").Opt(&R::AssetTypes, "asset_types").Req(&R::Text, "text"))
PVAPI_DESCRIBE(PackageInfo_Screenshots_Item, Plain<R>("Screenshots")
                                                 .Opt(&R::DarkMode, "dark_mode")
                                                 .Opt(&R::Path, "path")
                                                 .Opt(&R::Size, "size")
                                                 .Req(&R::Src, "src")
                                                 .Opt(&R::Title, "title")
                                                 .Opt(&R::Type, "type"))

namespace {

// The members both records share are declared once; each record adds its own.
template <class R>
void PackageCommonHead(openapi::Record<R>& t) {
  t.Opt(&R::Categories, "categories").Opt(&R::Conditions, "conditions").Opt(&R::DataStreams, "data_streams");
  t.Opt(&R::Description, "description").Opt(&R::Discovery, "discovery").Opt(&R::Download, "download");
}

}  // namespace

openapi::RecordDesc PackageInfo::Table() {
  auto t = Kept<R>("PackageInfo");
  t.Opt(&R::Agent, "agent").Opt(&R::AssetTags, "asset_tags").Req(&R::Assets, "assets");
  PackageCommonHead(t);
  t.Opt(&R::Ferrisk, "ferrisk").Opt(&R::FormatVersion, "format_version").Opt(&R::Icons, "icons");
  t.Opt(&R::InstallationInfo, "installationInfo").Opt(&R::Internal, "internal");
  t.Opt(&R::KeepPoliciesUpToDate, "keepPoliciesUpToDate").Opt(&R::LatestVersion, "latestVersion");
  t.Opt(&R::License, "license").Opt(&R::LicensePath, "licensePath").Req(&R::Name, "name").Opt(&R::Notice, "notice");
  t.Opt(&R::Owner, "owner")
      .Opt(&R::Path, "path")
      .Opt(&R::PolicyTemplates, "policy_templates")
      .Opt(&R::Readme, "readme");
  t.Opt(&R::Release, "release").Opt(&R::Screenshots, "screenshots").Opt(&R::SignaturePath, "signature_path");
  t.Opt(&R::Source, "source").Opt(&R::Status, "status").Req(&R::Title, "title").Opt(&R::Type, "type");
  t.Opt(&R::Vars, "vars").Req(&R::Version, "version");
  return t.Build();
}

const openapi::RecordDesc& PackageInfo::Describe() {
  static const openapi::RecordDesc d = Table();
  return d;
}

openapi::RecordDesc PackageListItem::Table() {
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

const openapi::RecordDesc& PackageListItem::Describe() {
  static const openapi::RecordDesc d = Table();
  return d;
}

}  // namespace pvapi
