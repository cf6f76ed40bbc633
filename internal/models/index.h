#pragma once
// Cluster identity, indices, aliases, index and component templates, lifecycle policies and
// data streams.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "internal/models/json.h"
#include "internal/models/types.h"

namespace models {

// The "version" member of ClusterInfo.
struct ClusterVersion {
  std::string Number;
  std::string BuildType;
  std::string BuildHash;
  std::string BuildFlavor;
  models::BuildDate BuildDate;
  bool BuildSnapshot = false;
  std::string LuceneVersion;
  std::string MinimumWireCompatibilityVersion;
  std::string MinimumIndexCompatibilityVersion;
};
MODELS_RECORD(ClusterVersion);

// The answer of the root endpoint: the identity of the cluster.
struct ClusterInfo {
  std::string Name;
  std::string ClusterName;
  std::string ClusterUUID;
  ClusterVersion Version;
  std::string Tagline;
};
MODELS_RECORD(ClusterInfo);

struct IndexAlias {
  std::string Name;       // not written: the map key or the request path
  nlohmann::json Filter;  // free object
  std::string IndexRouting;
  // Unset is left out; a written false is sent: the engine holds it, and an explicit false says an
  // alias's only index is not its write index.
  std::optional<bool> IsHidden;
  std::optional<bool> IsWriteIndex;
  std::string Routing;
  std::string SearchRouting;
};
MODELS_RECORD(IndexAlias);

struct Index {
  std::string Name;  // not written: request path
  Map<IndexAlias> Aliases;
  nlohmann::json Mappings;  // free object
  nlohmann::json Settings;  // free object
};
MODELS_RECORD(Index);

struct DataStreamSettings {
  std::optional<bool> Hidden;
  std::optional<bool> AllowCustomRouting;
};
MODELS_RECORD(DataStreamSettings);

struct Downsampling {
  std::string After;
  std::string FixedInterval;
};
MODELS_RECORD(Downsampling);

struct LifecycleSettings {
  std::string DataRetention;
  // Unset is left out; the server reads a missing "enabled" as true, so a false is written out.
  std::optional<bool> Enabled;
  List<models::Downsampling> Downsampling;
};
MODELS_RECORD(LifecycleSettings);

struct Template {
  Map<IndexAlias> Aliases;
  nlohmann::json Mappings;  // free object
  nlohmann::json Settings;  // free object
  std::optional<LifecycleSettings> Lifecycle;
};
MODELS_RECORD(Template);

struct IndexTemplate {
  std::string Name;     // not written: request path
  bool Create = false;  // not written
  std::string Timeout;  // not written
  List<std::string> ComposedOf;
  std::optional<DataStreamSettings> DataStream;
  List<std::string> IndexPatterns;
  nlohmann::json Meta;  // free object
  std::optional<int64_t> Priority;
  std::optional<models::Template> Template;
  std::optional<int64_t> Version;
};
MODELS_RECORD(IndexTemplate);

struct IndexTemplateResponse {
  std::string Name;
  models::IndexTemplate IndexTemplate;
};
MODELS_RECORD(IndexTemplateResponse);

struct IndexTemplatesResponse {
  List<IndexTemplateResponse> IndexTemplates;
};
MODELS_RECORD(IndexTemplatesResponse);

struct ComponentTemplate {
  std::string Name;     // not written: request path
  nlohmann::json Meta;  // free object
  std::optional<models::Template> Template;
  std::optional<int64_t> Version;
};
MODELS_RECORD(ComponentTemplate);

struct ComponentTemplateResponse {
  std::string Name;
  models::ComponentTemplate ComponentTemplate;
};
MODELS_RECORD(ComponentTemplateResponse);

struct ComponentTemplatesResponse {
  List<ComponentTemplateResponse> ComponentTemplates;
};
MODELS_RECORD(ComponentTemplatesResponse);

// The settings of one lifecycle action: a JSON object (null when absent).
using Action = nlohmann::json;

struct Phase {
  std::string MinAge;
  Map<Action> Actions;
};
MODELS_RECORD(Phase);

// An index lifecycle policy; sent as the value of the member "policy" of the request body.
struct Policy {
  std::string Name;         // not written: request path
  nlohmann::json Metadata;  // free object
  Map<Phase> Phases;
};
MODELS_RECORD(Policy);

struct PolicyDefinition {
  models::Policy Policy;
  std::string Modified;
};
MODELS_RECORD(PolicyDefinition);

struct DataStreamIndex {
  std::string IndexName;
  std::string IndexUUID;
};
MODELS_RECORD(DataStreamIndex);

struct TimestampField {
  std::string Name;
};
MODELS_RECORD(TimestampField);

struct DataStream {
  std::string Name;
  models::TimestampField TimestampField;
  List<DataStreamIndex> Indices;  // the last one is the current write index
  uint64_t Generation = 0;
  nlohmann::json Meta;  // free object
  std::string Status;
  std::string Template;
  std::string IlmPolicy;
  bool Hidden = false;
  bool System = false;
  bool Replicated = false;
};
MODELS_RECORD(DataStream);

struct DataStreamLifecycle {
  std::string Name;
  LifecycleSettings Lifecycle;
};
MODELS_RECORD(DataStreamLifecycle);

}  // namespace models
