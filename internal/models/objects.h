#pragma once
// Transforms, watches, snapshot repositories and lifecycle policies, enrich policies, Pipewick
// pipelines and stored scripts.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "internal/models/json.h"
#include "internal/models/types.h"

namespace models {

struct TransformSource {
  List<std::string> Indices;
  nlohmann::json Query;            // free value
  nlohmann::json RuntimeMappings;  // free value
};
MODELS_RECORD(TransformSource);

struct TransformAlias {
  std::string Alias;
  bool MoveOnCreation = false;
};
MODELS_RECORD(TransformAlias);

struct TransformDestination {
  std::string Index;
  List<TransformAlias> Aliases;
  std::string Pipeline;
};
MODELS_RECORD(TransformDestination);

struct TransformRetentionPolicyTime {
  std::string Field;
  std::string MaxAge;
};
MODELS_RECORD(TransformRetentionPolicyTime);

struct TransformRetentionPolicy {
  TransformRetentionPolicyTime Time;
};
MODELS_RECORD(TransformRetentionPolicy);

struct TransformSyncTime {
  std::string Field;
  std::string Delay;
};
MODELS_RECORD(TransformSyncTime);

struct TransformSync {
  TransformSyncTime Time;
};
MODELS_RECORD(TransformSync);

struct TransformSettings {
  std::optional<bool> AlignCheckpoints;
  std::optional<bool> DatesAsEpochMillis;
  std::optional<bool> DeduceMappings;
  std::optional<double> DocsPerSecond;
  std::optional<int64_t> MaxPageSearchSize;
  std::optional<int64_t> NumFailureRetries;
  std::optional<bool> Unattended;
};
MODELS_RECORD(TransformSettings);

struct Transform {
  std::string Id;
  std::string Name;                        // not written: request path
  std::optional<std::string> Description;  // "" written is sent: it empties the engine's
  std::optional<TransformSource> Source;
  std::optional<TransformDestination> Destination;
  nlohmann::json Pivot;   // free value
  nlohmann::json Latest;  // free value
  std::string Frequency;
  std::optional<TransformRetentionPolicy> RetentionPolicy;
  std::optional<TransformSync> Sync;
  nlohmann::json Meta;  // free value
  std::optional<TransformSettings> Settings;
};
MODELS_RECORD(Transform);

struct GetTransformResponse {
  JsonNumber Count;
  List<Transform> Transforms;
};
MODELS_RECORD(GetTransformResponse);

struct TransformCheckpoint {
  int64_t Checkpoint = 0;
};
MODELS_RECORD(TransformCheckpoint);

struct TransformCheckpointing {
  TransformCheckpoint Last;
};
MODELS_RECORD(TransformCheckpointing);

struct TransformStats {
  std::string Id;
  std::string State;
  TransformCheckpointing Checkpointing;  // read only: the last completed checkpoint

  // A transform without sync stops by itself once its one checkpoint is done.
  bool CompletedRun() const { return State == "stopped" && Checkpointing.Last.Checkpoint > 0; }

  // Running: "started" or "indexing" exactly.
  bool IsStarted() const { return State == "started" || State == "indexing"; }
};
MODELS_RECORD(TransformStats);

struct GetTransformStatsResponse {
  JsonNumber Count;
  List<models::TransformStats> TransformStats;
};
MODELS_RECORD(GetTransformStatsResponse);

struct WatchStatusState {
  bool Active = false;
};
MODELS_RECORD(WatchStatusState);

struct WatchStatus {
  WatchStatusState State;
};
MODELS_RECORD(WatchStatus);

// The watch definition, the body of the watch write.
struct WatchBody {
  nlohmann::json Trigger;    // free object
  nlohmann::json Input;      // free object
  nlohmann::json Condition;  // free object
  nlohmann::json Actions;    // free object
  nlohmann::json Metadata;   // free object
  nlohmann::json Transform;  // free object
  // Absent: the engine throttles by its default period.
  std::optional<int64_t> Throttle_period_in_millis;
};
MODELS_RECORD(WatchBody);

struct Watch {
  std::string WatchID;  // not written: request path
  WatchStatus Status;
  WatchBody Body;
};
MODELS_RECORD(Watch);

struct SnapshotRepository {
  std::string Name;  // not written: request path
  std::string Type;
  nlohmann::json Settings;  // free object
  bool Verify = false;
};
MODELS_RECORD(SnapshotRepository);

struct SnapshotPolicyConfig {
  std::optional<std::string> ExpandWildcards;
  std::optional<bool> IgnoreUnavailable;
  std::optional<bool> IncludeGlobalState;
  StringSliceOrCSV Indices;
  List<std::string> FeatureStates;
  nlohmann::json Metadata;  // free object
  std::optional<bool> Partial;
};
MODELS_RECORD(SnapshotPolicyConfig);

struct SnapshortRetention {
  std::optional<std::string> ExpireAfter;
  std::optional<int64_t> MaxCount;
  std::optional<int64_t> MinCount;
};
MODELS_RECORD(SnapshortRetention);

struct SnapshotPolicy {
  std::string Id;  // not written: request path
  std::optional<SnapshotPolicyConfig> Config;
  std::string Name;
  std::string Repository;
  std::optional<SnapshortRetention> Retention;
  std::string Schedule;
};
MODELS_RECORD(SnapshotPolicy);

// The operations layer builds the request body from these fields rather than writing the record.
struct EnrichPolicy {
  std::string Type;  // geo_match, match or range
  std::string Name;
  List<std::string> Indices;
  std::string MatchField;
  List<std::string> EnrichFields;
  std::string Query;  // JSON text
};
MODELS_RECORD(EnrichPolicy);

struct PipewickPipeline {
  std::string PipelineID;  // not written: request path
  std::string Description;
  std::string LastModified;
  std::string Pipeline;
  nlohmann::json PipelineMetadata;  // free object
  nlohmann::json PipelineSettings;  // free object, by dotted key
  std::string Username;
};
MODELS_RECORD(PipewickPipeline);

// A stored script; sent as the value of the member "script" of the request body.
struct Script {
  std::string ID;  // not written: request path
  std::string Language;
  std::string Source;
  nlohmann::json Params;  // free object
  std::string Context;    // not written: request parameter
};
MODELS_RECORD(Script);

}  // namespace models
