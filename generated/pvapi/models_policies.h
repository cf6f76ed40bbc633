#pragma once
// Agent policy and package policy records.
#include "generated/pvapi/models_common.h"

namespace pvapi {

// ----------------------------------------------------------------------------- package policies

struct PackagePolicy_Ferrisk_Privileges : openapi::Extensible<PackagePolicy_Ferrisk_Privileges> {
  std::optional<Strings> Cluster;
  PVAPI_RECORD;
};
struct PackagePolicy_Ferrisk : openapi::Extensible<PackagePolicy_Ferrisk> {
  std::optional<PackagePolicy_Ferrisk_Privileges> Privileges;
  PVAPI_RECORD;
};

struct PackagePolicyRequestPackage_ExperimentalDataStreamFeatures_Features {
  std::optional<bool> DocValueOnlyNumeric, DocValueOnlyOther, SyntheticSource, Tsdb;
  using R = PackagePolicyRequestPackage_ExperimentalDataStreamFeatures_Features;
  PVAPI_RECORD;
};
struct PackagePolicyRequestPackage_ExperimentalDataStreamFeatures_Item {
  std::string DataStream;
  PackagePolicyRequestPackage_ExperimentalDataStreamFeatures_Features Features;
  using R = PackagePolicyRequestPackage_ExperimentalDataStreamFeatures_Item;
  PVAPI_RECORD;
};
struct PackagePolicyRequestPackage {
  std::optional<std::vector<PackagePolicyRequestPackage_ExperimentalDataStreamFeatures_Item>> ExperimentalDataStreamFeatures;
  std::string Name;
  std::optional<bool> RequiresRoot;
  std::optional<std::string> Title;
  std::string Version;
  using R = PackagePolicyRequestPackage;
  PVAPI_RECORD;
};

struct PackagePolicyInputStream {
  std::optional<bool> Enabled;
  std::optional<AnyMap> Vars;
  using R = PackagePolicyInputStream;
  PVAPI_RECORD;
};
struct PackagePolicyInput {
  std::optional<bool> Enabled;
  std::optional<std::map<std::string, PackagePolicyInputStream>> Streams;
  std::optional<AnyMap> Vars;
  using R = PackagePolicyInput;
  PVAPI_RECORD;
};
// Inputs and streams as sent have the members of those as read.
using PackagePolicyRequestInputStream = PackagePolicyInputStream;
using PackagePolicyRequestInput = PackagePolicyInput;

struct PackagePolicySecretRef {
  std::string Id;
  PVAPI_RECORD;
};

struct PackagePolicy_Overrides {
  std::optional<AnyMap> Inputs;
  PVAPI_RECORD;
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
  PVAPI_RECORD;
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
  PVAPI_RECORD;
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
  PVAPI_RECORD;
};
struct AgentPolicy_AgentFeatures_Item {
  bool Enabled = false;
  std::string Name;
  using R = AgentPolicy_AgentFeatures_Item;
  PVAPI_RECORD;
};
struct AgentPolicy_MonitoringDiagnostics_Limit {
  std::optional<float> Burst;
  std::optional<std::string> Interval;
  using R = AgentPolicy_MonitoringDiagnostics_Limit;
  PVAPI_RECORD;
};
struct AgentPolicy_MonitoringDiagnostics_Uploader {
  std::optional<std::string> InitDur, MaxDur;
  std::optional<float> MaxRetries;
  using R = AgentPolicy_MonitoringDiagnostics_Uploader;
  PVAPI_RECORD;
};
struct AgentPolicy_MonitoringDiagnostics {
  std::optional<AgentPolicy_MonitoringDiagnostics_Limit> Limit;
  std::optional<AgentPolicy_MonitoringDiagnostics_Uploader> Uploader;
  using R = AgentPolicy_MonitoringDiagnostics;
  PVAPI_RECORD;
};
struct AgentPolicy_MonitoringHttp_Buffer {
  std::optional<bool> Enabled;
  PVAPI_RECORD;
};
struct AgentPolicy_MonitoringHttp {
  std::optional<AgentPolicy_MonitoringHttp_Buffer> Buffer;
  bool Enabled = false;
  std::optional<std::string> Host;
  std::optional<float> Port;
  using R = AgentPolicy_MonitoringHttp;
  PVAPI_RECORD;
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
  PVAPI_RECORD;
};

// A variable of a summarised package policy, its inputs or streams.
struct AgentPolicyPackagePolicies1Var {
  std::optional<bool> Frozen;
  std::optional<std::string> Type;
  nlohmann::json Value;
  using R = AgentPolicyPackagePolicies1Var;
  PVAPI_RECORD;
};
using AgentPolicyPackagePolicies1Vars = std::map<std::string, AgentPolicyPackagePolicies1Var>;
struct AgentPolicyPackagePolicies1DataStreamFerriskPrivileges {
  std::optional<Strings> Indices;
  PVAPI_RECORD;
};
struct AgentPolicyPackagePolicies1DataStreamFerrisk {
  std::optional<bool> DynamicDataset, DynamicNamespace;
  std::optional<AgentPolicyPackagePolicies1DataStreamFerriskPrivileges> Privileges;
  using R = AgentPolicyPackagePolicies1DataStreamFerrisk;
  PVAPI_RECORD;
};
struct AgentPolicyPackagePolicies1DataStream {
  std::string Dataset;
  std::optional<AgentPolicyPackagePolicies1DataStreamFerrisk> Ferrisk;
  std::string Type;
  using R = AgentPolicyPackagePolicies1DataStream;
  PVAPI_RECORD;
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
  PVAPI_RECORD;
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
  PVAPI_RECORD;
};
struct AgentPolicyPackagePolicies1Overrides {
  std::optional<AnyMap> Inputs;
  PVAPI_RECORD;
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
  PVAPI_RECORD;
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
  PVAPI_RECORD;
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
  PVAPI_RECORD;  // built for both bodies in the source file
};
using PostTavrinAgentPoliciesJSONRequestBody = AgentPolicyBody<PostTavrinAgentPoliciesJSONBody_GlobalDataTags_Value>;
using PutTavrinAgentPoliciesAgentpolicyidJSONRequestBody =
    AgentPolicyBody<PutTavrinAgentPoliciesAgentpolicyidJSONBody_GlobalDataTags_Value>;

struct PostTavrinAgentPoliciesDeleteJSONRequestBody {
  std::string AgentPolicyId;
  std::optional<bool> Force;
  using R = PostTavrinAgentPoliciesDeleteJSONRequestBody;
  PVAPI_RECORD;
};

}  // namespace pvapi
