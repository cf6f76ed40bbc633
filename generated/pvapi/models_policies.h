#pragma once
// Agent policy and package policy records.
#include "generated/pvapi/models_common.h"

namespace pvapi {

// ----------------------------------------------------------------------------- package policies

struct PackagePolicy_Ferrisk_Privileges : openapi::Extensible<PackagePolicy_Ferrisk_Privileges> {
  std::optional<Strings> Cluster;
  PVAPI_TABLE(Kept<PackagePolicy_Ferrisk_Privileges>("PackagePolicy_Ferrisk_Privileges")
                  .Opt(&PackagePolicy_Ferrisk_Privileges::Cluster, "cluster"))
};
struct PackagePolicy_Ferrisk : openapi::Extensible<PackagePolicy_Ferrisk> {
  std::optional<PackagePolicy_Ferrisk_Privileges> Privileges;
  PVAPI_TABLE(Kept<PackagePolicy_Ferrisk>("PackagePolicy_Ferrisk").Opt(&PackagePolicy_Ferrisk::Privileges, "privileges"))
};

struct PackagePolicyRequestPackage_ExperimentalDataStreamFeatures_Features {
  std::optional<bool> DocValueOnlyNumeric, DocValueOnlyOther, SyntheticSource, Tsdb;
  using R = PackagePolicyRequestPackage_ExperimentalDataStreamFeatures_Features;
  PVAPI_TABLE(Plain<R>("Features")
                  .Opt(&R::DocValueOnlyNumeric, "doc_value_only_numeric")
                  .Opt(&R::DocValueOnlyOther, "doc_value_only_other")
                  .Opt(&R::SyntheticSource, "synthetic_source")
                  .Opt(&R::Tsdb, "tsdb"))
};
struct PackagePolicyRequestPackage_ExperimentalDataStreamFeatures_Item {
  std::string DataStream;
  PackagePolicyRequestPackage_ExperimentalDataStreamFeatures_Features Features;
  using R = PackagePolicyRequestPackage_ExperimentalDataStreamFeatures_Item;
  PVAPI_TABLE(Plain<R>("ExperimentalDataStreamFeatures").Req(&R::DataStream, "data_stream").Req(&R::Features, "features"))
};
struct PackagePolicyRequestPackage {
  std::optional<std::vector<PackagePolicyRequestPackage_ExperimentalDataStreamFeatures_Item>> ExperimentalDataStreamFeatures;
  std::string Name;
  std::optional<bool> RequiresRoot;
  std::optional<std::string> Title;
  std::string Version;
  using R = PackagePolicyRequestPackage;
  PVAPI_TABLE(Plain<R>("PackagePolicyRequestPackage")
                  .Opt(&R::ExperimentalDataStreamFeatures, "experimental_data_stream_features")
                  .Req(&R::Name, "name")
                  .Opt(&R::RequiresRoot, "requires_root")
                  .Opt(&R::Title, "title")
                  .Req(&R::Version, "version"))
};

struct PackagePolicyInputStream {
  std::optional<bool> Enabled;
  std::optional<AnyMap> Vars;
  using R = PackagePolicyInputStream;
  PVAPI_TABLE(Plain<R>("PackagePolicyInputStream").Opt(&R::Enabled, "enabled").Opt(&R::Vars, "vars"))
};
struct PackagePolicyInput {
  std::optional<bool> Enabled;
  std::optional<std::map<std::string, PackagePolicyInputStream>> Streams;
  std::optional<AnyMap> Vars;
  using R = PackagePolicyInput;
  PVAPI_TABLE(Plain<R>("PackagePolicyInput").Opt(&R::Enabled, "enabled").Opt(&R::Streams, "streams").Opt(&R::Vars, "vars"))
};
// Inputs and streams as sent have the members of those as read.
using PackagePolicyRequestInputStream = PackagePolicyInputStream;
using PackagePolicyRequestInput = PackagePolicyInput;

struct PackagePolicySecretRef {
  std::string Id;
  PVAPI_TABLE(Plain<PackagePolicySecretRef>("PackagePolicySecretRef").Req(&PackagePolicySecretRef::Id, "id"))
};

struct PackagePolicy_Overrides {
  std::optional<AnyMap> Inputs;
  PVAPI_TABLE(Plain<PackagePolicy_Overrides>("PackagePolicy_Overrides").Opt(&PackagePolicy_Overrides::Inputs, "inputs"))
};

struct PackagePolicy {
  std::optional<float> Agents;
  std::string CreatedAt, CreatedBy;
  std::optional<std::string> Description;
  std::optional<PackagePolicy_Ferrisk> Ferrisk;
  bool Enabled = false;
  std::string Id;
  std::optional<std::map<std::string, PackagePolicyInput>> Inputs;
  std::optional<bool> IsManaged;
  std::string Name;
  std::optional<std::string> Namespace;
  std::optional<std::string> OutputId;  // written as null when not set
  std::optional<PackagePolicy_Overrides> Overrides;  // written as null when not set
  std::optional<PackagePolicyRequestPackage> Package;
  std::optional<std::string> PolicyId;  // written as null when not set
  std::optional<Strings> PolicyIds;
  float Revision = 0;
  std::optional<std::vector<PackagePolicySecretRef>> SecretReferences;
  std::optional<Strings> SpaceIds;
  std::string UpdatedAt, UpdatedBy;
  std::optional<AnyMap> Vars;
  std::optional<std::string> Version;
  using R = PackagePolicy;
  PVAPI_TABLE(Plain<R>("PackagePolicy")
                  .Opt(&R::Agents, "agents")
                  .Req(&R::CreatedAt, "created_at")
                  .Req(&R::CreatedBy, "created_by")
                  .Opt(&R::Description, "description")
                  .Opt(&R::Ferrisk, "ferrisk")
                  .Req(&R::Enabled, "enabled")
                  .Req(&R::Id, "id")
                  .Req(&R::Inputs, "inputs")
                  .Opt(&R::IsManaged, "is_managed")
                  .Req(&R::Name, "name")
                  .Opt(&R::Namespace, "namespace")
                  .Req(&R::OutputId, "output_id")
                  .Req(&R::Overrides, "overrides")
                  .Opt(&R::Package, "package")
                  .Req(&R::PolicyId, "policy_id")
                  .Opt(&R::PolicyIds, "policy_ids")
                  .Req(&R::Revision, "revision")
                  .Opt(&R::SecretReferences, "secret_references")
                  .Opt(&R::SpaceIds, "spaceIds")
                  .Req(&R::UpdatedAt, "updated_at")
                  .Req(&R::UpdatedBy, "updated_by")
                  .Opt(&R::Vars, "vars")
                  .Opt(&R::Version, "version"))
};

struct PackagePolicyRequest {
  std::optional<std::string> Description;
  std::optional<bool> Enabled;
  std::optional<bool> Force;
  std::optional<std::string> Id;
  std::optional<std::map<std::string, PackagePolicyRequestInput>> Inputs;
  std::string Name;
  std::optional<std::string> Namespace;
  std::optional<std::string> OutputId;
  PackagePolicyRequestPackage Package;
  std::optional<std::string> PolicyId;  // written as null when not set
  std::optional<Strings> PolicyIds;
  std::optional<AnyMap> Vars;
  using R = PackagePolicyRequest;
  PVAPI_TABLE(Plain<R>("PackagePolicyRequest")
                  .Opt(&R::Description, "description")
                  .Opt(&R::Enabled, "enabled")
                  .Opt(&R::Force, "force")
                  .Opt(&R::Id, "id")
                  .Opt(&R::Inputs, "inputs")
                  .Req(&R::Name, "name")
                  .Opt(&R::Namespace, "namespace")
                  .Opt(&R::OutputId, "output_id")
                  .Req(&R::Package, "package")
                  .Req(&R::PolicyId, "policy_id")
                  .Opt(&R::PolicyIds, "policy_ids")
                  .Opt(&R::Vars, "vars"))
};

// ----------------------------------------------------------------------------- agent policies

using AgentPolicyMonitoringEnabled = std::string;
using PostTavrinAgentPoliciesJSONBodyMonitoringEnabled = std::string;
using PutTavrinAgentPoliciesAgentpolicyidJSONBodyMonitoringEnabled = std::string;
using AgentPolicyStatus = std::string;
using AgentPolicyPackagePolicies1InputsStreamsRelease = std::string;

// The search-engine settings of a summarised package policy are those of a package policy.
using AgentPolicy_PackagePolicies_1_Ferrisk_Privileges = PackagePolicy_Ferrisk_Privileges;
using AgentPolicy_PackagePolicies_1_Ferrisk = PackagePolicy_Ferrisk;

struct AgentPolicy_AdvancedSettings {
  nlohmann::json AgentDownloadTargetDirectory, AgentDownloadTimeout, AgentLimitsGoMaxProcs, AgentLoggingLevel,
      AgentLoggingMetricsPeriod;
  using R = AgentPolicy_AdvancedSettings;
  PVAPI_TABLE(Plain<R>("AdvancedSettings")
                  .Req(&R::AgentDownloadTargetDirectory, "agent_download_target_directory")
                  .Req(&R::AgentDownloadTimeout, "agent_download_timeout")
                  .Req(&R::AgentLimitsGoMaxProcs, "agent_limits_go_max_procs")
                  .Req(&R::AgentLoggingLevel, "agent_logging_level")
                  .Req(&R::AgentLoggingMetricsPeriod, "agent_logging_metrics_period"))
};
struct AgentPolicy_AgentFeatures_Item {
  bool Enabled = false;
  std::string Name;
  using R = AgentPolicy_AgentFeatures_Item;
  PVAPI_TABLE(Plain<R>("AgentFeatures").Req(&R::Enabled, "enabled").Req(&R::Name, "name"))
};
struct AgentPolicy_MonitoringDiagnostics_Limit {
  std::optional<float> Burst;
  std::optional<std::string> Interval;
  using R = AgentPolicy_MonitoringDiagnostics_Limit;
  PVAPI_TABLE(Plain<R>("Limit").Opt(&R::Burst, "burst").Opt(&R::Interval, "interval"))
};
struct AgentPolicy_MonitoringDiagnostics_Uploader {
  std::optional<std::string> InitDur, MaxDur;
  std::optional<float> MaxRetries;
  using R = AgentPolicy_MonitoringDiagnostics_Uploader;
  PVAPI_TABLE(Plain<R>("Uploader").Opt(&R::InitDur, "init_dur").Opt(&R::MaxDur, "max_dur").Opt(&R::MaxRetries, "max_retries"))
};
struct AgentPolicy_MonitoringDiagnostics {
  std::optional<AgentPolicy_MonitoringDiagnostics_Limit> Limit;
  std::optional<AgentPolicy_MonitoringDiagnostics_Uploader> Uploader;
  using R = AgentPolicy_MonitoringDiagnostics;
  PVAPI_TABLE(Plain<R>("MonitoringDiagnostics").Opt(&R::Limit, "limit").Opt(&R::Uploader, "uploader"))
};
struct AgentPolicy_MonitoringHttp_Buffer {
  std::optional<bool> Enabled;
  PVAPI_TABLE(Plain<AgentPolicy_MonitoringHttp_Buffer>("Buffer").Opt(&AgentPolicy_MonitoringHttp_Buffer::Enabled, "enabled"))
};
struct AgentPolicy_MonitoringHttp {
  std::optional<AgentPolicy_MonitoringHttp_Buffer> Buffer;
  bool Enabled = false;
  std::optional<std::string> Host;
  std::optional<float> Port;
  using R = AgentPolicy_MonitoringHttp;
  PVAPI_TABLE(Plain<R>("MonitoringHttp").Opt(&R::Buffer, "buffer").Req(&R::Enabled, "enabled").Opt(&R::Host, "host").Opt(&R::Port, "port"))
};

using AgentPolicyGlobalDataTagsValue0 = std::string;
using AgentPolicyGlobalDataTagsValue1 = float;
struct AgentPolicy_GlobalDataTags_Value : openapi::RawUnion {
  common::Result<std::string> AsAgentPolicyGlobalDataTagsValue0() const { return As<std::string>(); }
  common::Status FromAgentPolicyGlobalDataTagsValue0(const std::string& v) { return From(v); }
  common::Status MergeAgentPolicyGlobalDataTagsValue0(const std::string& v) { return Merge(v); }
  common::Result<float> AsAgentPolicyGlobalDataTagsValue1() const { return As<float>(); }
  common::Status FromAgentPolicyGlobalDataTagsValue1(float v) { return From(v); }
  common::Status MergeAgentPolicyGlobalDataTagsValue1(float v) { return Merge(v); }
};
struct AgentPolicy_GlobalDataTags_Item {
  std::string Name;
  AgentPolicy_GlobalDataTags_Value Value;
  using R = AgentPolicy_GlobalDataTags_Item;
  PVAPI_TABLE(Plain<R>("GlobalDataTags").Req(&R::Name, "name").Req(&R::Value, "value"))
};

// A variable of a summarised package policy, its inputs or streams.
struct AgentPolicyPackagePolicies1Var {
  std::optional<bool> Frozen;
  std::optional<std::string> Type;
  nlohmann::json Value;
  using R = AgentPolicyPackagePolicies1Var;
  PVAPI_TABLE(Plain<R>("Var").Opt(&R::Frozen, "frozen").Opt(&R::Type, "type").Req(&R::Value, "value"))
};
using AgentPolicyPackagePolicies1Vars = std::map<std::string, AgentPolicyPackagePolicies1Var>;
struct AgentPolicyPackagePolicies1DataStreamFerriskPrivileges {
  std::optional<Strings> Indices;
  PVAPI_TABLE(Plain<AgentPolicyPackagePolicies1DataStreamFerriskPrivileges>("Privileges")
                  .Opt(&AgentPolicyPackagePolicies1DataStreamFerriskPrivileges::Indices, "indices"))
};
struct AgentPolicyPackagePolicies1DataStreamFerrisk {
  std::optional<bool> DynamicDataset, DynamicNamespace;
  std::optional<AgentPolicyPackagePolicies1DataStreamFerriskPrivileges> Privileges;
  using R = AgentPolicyPackagePolicies1DataStreamFerrisk;
  PVAPI_TABLE(Plain<R>("Ferrisk")
                  .Opt(&R::DynamicDataset, "dynamic_dataset")
                  .Opt(&R::DynamicNamespace, "dynamic_namespace")
                  .Opt(&R::Privileges, "privileges"))
};
struct AgentPolicyPackagePolicies1DataStream {
  std::string Dataset;
  std::optional<AgentPolicyPackagePolicies1DataStreamFerrisk> Ferrisk;
  std::string Type;
  using R = AgentPolicyPackagePolicies1DataStream;
  PVAPI_TABLE(Plain<R>("DataStream").Req(&R::Dataset, "dataset").Opt(&R::Ferrisk, "ferrisk").Req(&R::Type, "type"))
};
struct AgentPolicyPackagePolicies1Stream {
  nlohmann::json CompiledStream;
  std::optional<AgentPolicyPackagePolicies1Vars> Config;
  AgentPolicyPackagePolicies1DataStream DataStream;
  bool Enabled = false;
  std::optional<std::string> Id;
  std::optional<bool> KeepEnabled;
  std::optional<AgentPolicyPackagePolicies1InputsStreamsRelease> Release;
  std::optional<AgentPolicyPackagePolicies1Vars> Vars;
  using R = AgentPolicyPackagePolicies1Stream;
  PVAPI_TABLE(Plain<R>("Stream")
                  .Req(&R::CompiledStream, "compiled_stream")
                  .Opt(&R::Config, "config")
                  .Req(&R::DataStream, "data_stream")
                  .Req(&R::Enabled, "enabled")
                  .Opt(&R::Id, "id")
                  .Opt(&R::KeepEnabled, "keep_enabled")
                  .Opt(&R::Release, "release")
                  .Opt(&R::Vars, "vars"))
};
struct AgentPolicyPackagePolicies1Input {
  nlohmann::json CompiledInput;
  std::optional<AgentPolicyPackagePolicies1Vars> Config;
  bool Enabled = false;
  std::optional<std::string> Id;
  std::optional<bool> KeepEnabled;
  std::optional<std::string> PolicyTemplate;
  std::optional<std::vector<AgentPolicyPackagePolicies1Stream>> Streams;
  std::string Type;
  std::optional<AgentPolicyPackagePolicies1Vars> Vars;
  using R = AgentPolicyPackagePolicies1Input;
  PVAPI_TABLE(Plain<R>("Input")
                  .Req(&R::CompiledInput, "compiled_input")
                  .Opt(&R::Config, "config")
                  .Req(&R::Enabled, "enabled")
                  .Opt(&R::Id, "id")
                  .Opt(&R::KeepEnabled, "keep_enabled")
                  .Opt(&R::PolicyTemplate, "policy_template")
                  .Req(&R::Streams, "streams")
                  .Req(&R::Type, "type")
                  .Opt(&R::Vars, "vars"))
};
struct AgentPolicyPackagePolicies1Overrides {
  std::optional<AnyMap> Inputs;
  PVAPI_TABLE(Plain<AgentPolicyPackagePolicies1Overrides>("Overrides").Opt(&AgentPolicyPackagePolicies1Overrides::Inputs, "inputs"))
};
// A package policy as an agent policy summarises it (member 1 of its package policies).
struct AgentPolicyPackagePolicies1 {
  std::string CreatedAt, CreatedBy;
  std::optional<std::string> Description;
  std::optional<AgentPolicy_PackagePolicies_1_Ferrisk> Ferrisk;
  bool Enabled = false;
  std::string Id;
  std::optional<std::vector<AgentPolicyPackagePolicies1Input>> Inputs;
  std::optional<bool> IsManaged;
  std::string Name;
  std::optional<std::string> Namespace;
  std::optional<std::string> OutputId;                         // written as null when not set
  std::optional<AgentPolicyPackagePolicies1Overrides> Overrides;  // written as null when not set
  std::optional<PackagePolicyRequestPackage> Package;
  std::optional<std::string> PolicyId;  // written as null when not set
  std::optional<Strings> PolicyIds;
  float Revision = 0;
  std::optional<std::vector<PackagePolicySecretRef>> SecretReferences;
  std::string UpdatedAt, UpdatedBy;
  std::optional<AgentPolicyPackagePolicies1Vars> Vars;
  std::optional<std::string> Version;
  using R = AgentPolicyPackagePolicies1;
  PVAPI_TABLE(Plain<R>("AgentPolicyPackagePolicies1")
                  .Req(&R::CreatedAt, "created_at")
                  .Req(&R::CreatedBy, "created_by")
                  .Opt(&R::Description, "description")
                  .Opt(&R::Ferrisk, "ferrisk")
                  .Req(&R::Enabled, "enabled")
                  .Req(&R::Id, "id")
                  .Req(&R::Inputs, "inputs")
                  .Opt(&R::IsManaged, "is_managed")
                  .Req(&R::Name, "name")
                  .Opt(&R::Namespace, "namespace")
                  .Req(&R::OutputId, "output_id")
                  .Req(&R::Overrides, "overrides")
                  .Opt(&R::Package, "package")
                  .Req(&R::PolicyId, "policy_id")
                  .Opt(&R::PolicyIds, "policy_ids")
                  .Req(&R::Revision, "revision")
                  .Opt(&R::SecretReferences, "secret_references")
                  .Req(&R::UpdatedAt, "updated_at")
                  .Req(&R::UpdatedBy, "updated_by")
                  .Opt(&R::Vars, "vars")
                  .Opt(&R::Version, "version"))
};
using AgentPolicyPackagePolicies0 = Strings;
struct AgentPolicy_PackagePolicies : openapi::RawUnion {
  common::Result<Strings> AsAgentPolicyPackagePolicies0() const { return As<Strings>(); }
  common::Status FromAgentPolicyPackagePolicies0(const Strings& v) { return From(v); }
  common::Status MergeAgentPolicyPackagePolicies0(const Strings& v) { return Merge(v); }
  common::Result<std::vector<AgentPolicyPackagePolicies1>> AsAgentPolicyPackagePolicies1() const {
    return As<std::vector<AgentPolicyPackagePolicies1>>();
  }
  common::Status FromAgentPolicyPackagePolicies1(const std::vector<AgentPolicyPackagePolicies1>& v) { return From(v); }
  common::Status MergeAgentPolicyPackagePolicies1(const std::vector<AgentPolicyPackagePolicies1>& v) { return Merge(v); }
};

struct AgentPolicy {
  std::optional<AgentPolicy_AdvancedSettings> AdvancedSettings;
  std::optional<std::vector<AgentPolicy_AgentFeatures_Item>> AgentFeatures;
  std::optional<float> Agents;
  std::optional<std::string> DataOutputId;  // written as null when not set
  std::optional<std::string> Description;
  std::optional<std::string> DownloadSourceId;    // written as null when not set
  std::optional<std::string> TavrinServerHostId;  // written as null when not set
  std::optional<std::vector<AgentPolicy_GlobalDataTags_Item>> GlobalDataTags;
  std::optional<bool> HasTavrinServer;
  std::string Id;
  std::optional<float> InactivityTimeout;
  std::optional<bool> IsDefault, IsDefaultTavrinServer;
  bool IsManaged = false;
  std::optional<bool> IsPreconfigured;
  bool IsProtected = false;
  std::optional<bool> KeepMonitoringAlive;  // written as null when not set
  std::optional<AgentPolicy_MonitoringDiagnostics> MonitoringDiagnostics;
  std::optional<std::vector<AgentPolicyMonitoringEnabled>> MonitoringEnabled;
  std::optional<AgentPolicy_MonitoringHttp> MonitoringHttp;
  std::optional<std::string> MonitoringOutputId;  // written as null when not set
  std::optional<bool> MonitoringPprofEnabled;
  std::string Name, Namespace;
  std::optional<AnyMap> Overrides;  // written as null when not set
  std::optional<AgentPolicy_PackagePolicies> PackagePolicies;
  float Revision = 0;
  std::optional<std::string> SchemaVersion;
  std::optional<Strings> SpaceIds;
  AgentPolicyStatus Status;
  std::optional<bool> SupportsAgentless;  // written as null when not set
  std::optional<float> UnenrollTimeout, UnprivilegedAgents;
  std::string UpdatedAt, UpdatedBy;
  std::optional<std::string> Version;
  using R = AgentPolicy;
  PVAPI_TABLE(Plain<R>("AgentPolicy")
                  .Opt(&R::AdvancedSettings, "advanced_settings")
                  .Opt(&R::AgentFeatures, "agent_features")
                  .Opt(&R::Agents, "agents")
                  .Req(&R::DataOutputId, "data_output_id")
                  .Opt(&R::Description, "description")
                  .Req(&R::DownloadSourceId, "download_source_id")
                  .Req(&R::TavrinServerHostId, "tavrin_server_host_id")
                  .Opt(&R::GlobalDataTags, "global_data_tags")
                  .Opt(&R::HasTavrinServer, "has_tavrin_server")
                  .Req(&R::Id, "id")
                  .Opt(&R::InactivityTimeout, "inactivity_timeout")
                  .Opt(&R::IsDefault, "is_default")
                  .Opt(&R::IsDefaultTavrinServer, "is_default_tavrin_server")
                  .Req(&R::IsManaged, "is_managed")
                  .Opt(&R::IsPreconfigured, "is_preconfigured")
                  .Req(&R::IsProtected, "is_protected")
                  .Req(&R::KeepMonitoringAlive, "keep_monitoring_alive")
                  .Opt(&R::MonitoringDiagnostics, "monitoring_diagnostics")
                  .Opt(&R::MonitoringEnabled, "monitoring_enabled")
                  .Opt(&R::MonitoringHttp, "monitoring_http")
                  .Req(&R::MonitoringOutputId, "monitoring_output_id")
                  .Opt(&R::MonitoringPprofEnabled, "monitoring_pprof_enabled")
                  .Req(&R::Name, "name")
                  .Req(&R::Namespace, "namespace")
                  .Req(&R::Overrides, "overrides")
                  .Opt(&R::PackagePolicies, "package_policies")
                  .Req(&R::Revision, "revision")
                  .Opt(&R::SchemaVersion, "schema_version")
                  .Opt(&R::SpaceIds, "space_ids")
                  .Req(&R::Status, "status")
                  .Req(&R::SupportsAgentless, "supports_agentless")
                  .Opt(&R::UnenrollTimeout, "unenroll_timeout")
                  .Opt(&R::UnprivilegedAgents, "unprivileged_agents")
                  .Req(&R::UpdatedAt, "updated_at")
                  .Req(&R::UpdatedBy, "updated_by")
                  .Opt(&R::Version, "version"))
};

// The tag values of the create and update bodies keep the JSON they are given.
struct PostTavrinAgentPoliciesJSONBody_GlobalDataTags_Value : openapi::RawUnion {};
struct PutTavrinAgentPoliciesAgentpolicyidJSONBody_GlobalDataTags_Value : openapi::RawUnion {};

template <class TagValue>
struct AgentPolicyBodyGlobalDataTag {
  std::string Name;
  TagValue Value;
  using R = AgentPolicyBodyGlobalDataTag;
  PVAPI_TABLE(Plain<R>("GlobalDataTags").Req(&R::Name, "name").Req(&R::Value, "value"))
};

// The create and update bodies of an agent policy: the same members, their own tag value type.
template <class TagValue>
struct AgentPolicyBody {
  std::optional<AgentPolicy_AdvancedSettings> AdvancedSettings;
  std::optional<std::vector<AgentPolicy_AgentFeatures_Item>> AgentFeatures;
  std::optional<std::string> DataOutputId;  // written as null when not set
  std::optional<std::string> Description;
  std::optional<std::string> DownloadSourceId;    // written as null when not set
  std::optional<std::string> TavrinServerHostId;  // written as null when not set
  std::optional<bool> Force;
  std::optional<std::vector<AgentPolicyBodyGlobalDataTag<TagValue>>> GlobalDataTags;
  std::optional<bool> HasTavrinServer;
  std::optional<std::string> Id;
  std::optional<float> InactivityTimeout;
  std::optional<bool> IsDefault, IsDefaultTavrinServer, IsManaged, IsProtected, KeepMonitoringAlive;
  std::optional<AgentPolicy_MonitoringDiagnostics> MonitoringDiagnostics;
  std::optional<Strings> MonitoringEnabled;
  std::optional<AgentPolicy_MonitoringHttp> MonitoringHttp;
  std::optional<std::string> MonitoringOutputId;  // written as null when not set
  std::optional<bool> MonitoringPprofEnabled;
  std::string Name, Namespace;
  std::optional<AnyMap> Overrides;
  std::optional<nlohmann::json> RequiredVersions;
  std::optional<Strings> SpaceIds;
  std::optional<bool> SupportsAgentless;
  std::optional<float> UnenrollTimeout;
  using R = AgentPolicyBody;
  PVAPI_TABLE(Plain<R>("AgentPolicyBody")
                  .Opt(&R::AdvancedSettings, "advanced_settings")
                  .Opt(&R::AgentFeatures, "agent_features")
                  .Req(&R::DataOutputId, "data_output_id")
                  .Opt(&R::Description, "description")
                  .Req(&R::DownloadSourceId, "download_source_id")
                  .Req(&R::TavrinServerHostId, "tavrin_server_host_id")
                  .Opt(&R::Force, "force")
                  .Opt(&R::GlobalDataTags, "global_data_tags")
                  .Opt(&R::HasTavrinServer, "has_tavrin_server")
                  .Opt(&R::Id, "id")
                  .Opt(&R::InactivityTimeout, "inactivity_timeout")
                  .Opt(&R::IsDefault, "is_default")
                  .Opt(&R::IsDefaultTavrinServer, "is_default_tavrin_server")
                  .Opt(&R::IsManaged, "is_managed")
                  .Opt(&R::IsProtected, "is_protected")
                  .Opt(&R::KeepMonitoringAlive, "keep_monitoring_alive")
                  .Opt(&R::MonitoringDiagnostics, "monitoring_diagnostics")
                  .Opt(&R::MonitoringEnabled, "monitoring_enabled")
                  .Opt(&R::MonitoringHttp, "monitoring_http")
                  .Req(&R::MonitoringOutputId, "monitoring_output_id")
                  .Opt(&R::MonitoringPprofEnabled, "monitoring_pprof_enabled")
                  .Req(&R::Name, "name")
                  .Req(&R::Namespace, "namespace")
                  .Opt(&R::Overrides, "overrides")
                  .Opt(&R::RequiredVersions, "required_versions")
                  .Opt(&R::SpaceIds, "space_ids")
                  .Opt(&R::SupportsAgentless, "supports_agentless")
                  .Opt(&R::UnenrollTimeout, "unenroll_timeout"))
};
using PostTavrinAgentPoliciesJSONRequestBody = AgentPolicyBody<PostTavrinAgentPoliciesJSONBody_GlobalDataTags_Value>;
using PutTavrinAgentPoliciesAgentpolicyidJSONRequestBody =
    AgentPolicyBody<PutTavrinAgentPoliciesAgentpolicyidJSONBody_GlobalDataTags_Value>;

struct PostTavrinAgentPoliciesDeleteJSONRequestBody {
  std::string AgentPolicyId;
  std::optional<bool> Force;
  using R = PostTavrinAgentPoliciesDeleteJSONRequestBody;
  PVAPI_TABLE(Plain<R>("PostTavrinAgentPoliciesDeleteJSONRequestBody").Req(&R::AgentPolicyId, "agentPolicyId").Opt(&R::Force, "force"))
};

}  // namespace pvapi
