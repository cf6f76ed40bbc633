/*
 * Describes how transform, watch, snapshot, enrich, Pipewick and script records map to JSON, one
 * table per record. Each row pairs a JSON name with a struct member and flags, and Marshal and
 * Unmarshal both work from these tables. Row order is the order of the output text. A struct
 * member without a row, such as Transform's Name or Watch's WatchID, stays out of the JSON, so its
 * value has to travel another way. Nested records go through their own tables: a Transform reaches
 * TransformSource, TransformDestination and the rest from its rows.
 */
#include "internal/models/objects.h"

namespace models {

// The flags decide what an unset member does. Under kAlways it is still written, as null for an
// absent list, optional or free value: an empty Transform gives {"source":null,"dest":null}. Under
// kOmitEmpty it is dropped, but an optional counts as set once it holds a value, so
// "unattended":false is sent. A free value without kObject takes any JSON kind and goes out unless
// null, hence "pivot":{} and "_meta":false survive a read and write. With kObject a read accepts
// just an object or null. kExact keeps integers as integers instead of turning them into doubles.
MODELS_FIELDS(TransformSource, MODELS_FIELD("index", Indices, kAlways),
              MODELS_FIELD("query", Query, kOmitEmpty | kExact),
              MODELS_FIELD("runtime_mappings", RuntimeMappings, kOmitEmpty | kExact))

MODELS_FIELDS(TransformAlias, MODELS_FIELD("alias", Alias, kAlways),
              MODELS_FIELD("move_on_creation", MoveOnCreation, kOmitEmpty))

MODELS_FIELDS(TransformDestination, MODELS_FIELD("index", Index, kAlways), MODELS_FIELD("aliases", Aliases, kOmitEmpty),
              MODELS_FIELD("pipeline", Pipeline, kOmitEmpty))

MODELS_FIELDS(TransformRetentionPolicyTime, MODELS_FIELD("field", Field, kAlways),
              MODELS_FIELD("max_age", MaxAge, kAlways))

MODELS_FIELDS(TransformRetentionPolicy, MODELS_FIELD("time", Time, kAlways))

MODELS_FIELDS(TransformSyncTime, MODELS_FIELD("field", Field, kAlways), MODELS_FIELD("delay", Delay, kOmitEmpty))

MODELS_FIELDS(TransformSync, MODELS_FIELD("time", Time, kAlways))

MODELS_FIELDS(TransformSettings, MODELS_FIELD("align_checkpoints", AlignCheckpoints, kOmitEmpty),
              MODELS_FIELD("dates_as_epoch_millis", DatesAsEpochMillis, kOmitEmpty),
              MODELS_FIELD("deduce_mappings", DeduceMappings, kOmitEmpty),
              MODELS_FIELD("docs_per_second", DocsPerSecond, kOmitEmpty),
              MODELS_FIELD("max_page_search_size", MaxPageSearchSize, kOmitEmpty),
              MODELS_FIELD("num_failure_retries", NumFailureRetries, kOmitEmpty),
              MODELS_FIELD("unattended", Unattended, kOmitEmpty))

MODELS_FIELDS(Transform, MODELS_FIELD("id", Id, kOmitEmpty), MODELS_FIELD("description", Description, kOmitEmpty),
              MODELS_FIELD("source", Source, kAlways), MODELS_FIELD("dest", Destination, kAlways),
              MODELS_FIELD("pivot", Pivot, kOmitEmpty | kExact), MODELS_FIELD("latest", Latest, kOmitEmpty | kExact),
              MODELS_FIELD("frequency", Frequency, kOmitEmpty),
              MODELS_FIELD("retention_policy", RetentionPolicy, kOmitEmpty), MODELS_FIELD("sync", Sync, kOmitEmpty),
              MODELS_FIELD("_meta", Meta, kOmitEmpty | kExact), MODELS_FIELD("settings", Settings, kOmitEmpty))

MODELS_FIELDS(GetTransformResponse, MODELS_FIELD("count", Count, kAlways),
              MODELS_FIELD("transforms", Transforms, kAlways))

MODELS_FIELDS(TransformCheckpoint, MODELS_FIELD("checkpoint", Checkpoint, kAlways))
MODELS_FIELDS(TransformCheckpointing, MODELS_FIELD("last", Last, kAlways))

MODELS_FIELDS(TransformStats, MODELS_FIELD("id", Id, kAlways), MODELS_FIELD("state", State, kAlways),
              MODELS_FIELD("checkpointing", Checkpointing, kOmitEmpty))

MODELS_FIELDS(GetTransformStatsResponse, MODELS_FIELD("count", Count, kAlways),
              MODELS_FIELD("transforms", TransformStats, kAlways))

MODELS_FIELDS(WatchStatusState, MODELS_FIELD("active", Active, kAlways))

MODELS_FIELDS(WatchStatus, MODELS_FIELD("state", State, kAlways))

MODELS_FIELDS(WatchBody, MODELS_FIELD("trigger", Trigger, kAlways | kObject | kExact),
              MODELS_FIELD("input", Input, kAlways | kObject | kExact),
              MODELS_FIELD("condition", Condition, kAlways | kObject | kExact),
              MODELS_FIELD("actions", Actions, kAlways | kObject | kExact),
              MODELS_FIELD("metadata", Metadata, kAlways | kObject | kExact),
              MODELS_FIELD("transform", Transform, kOmitEmpty | kObject | kExact),
              MODELS_FIELD("throttle_period_in_millis", Throttle_period_in_millis, kOmitEmpty))

MODELS_FIELDS(Watch, MODELS_FIELD("status", Status, kAlways), MODELS_FIELD("watch", Body, kAlways))

MODELS_FIELDS(SnapshotRepository, MODELS_FIELD("type", Type, kAlways),
              MODELS_FIELD("settings", Settings, kAlways | kObject), MODELS_FIELD("verify", Verify, kAlways))

MODELS_FIELDS(SnapshotPolicyConfig, MODELS_FIELD("expand_wildcards", ExpandWildcards, kOmitEmpty),
              MODELS_FIELD("ignore_unavailable", IgnoreUnavailable, kOmitEmpty),
              MODELS_FIELD("include_global_state", IncludeGlobalState, kOmitEmpty),
              MODELS_FIELD("indices", Indices, kOmitEmpty), MODELS_FIELD("feature_states", FeatureStates, kOmitEmpty),
              // Not kObject, under which an empty object counts as empty: a written {} goes out.
              MODELS_FIELD("metadata", Metadata, kOmitEmpty | kExact), MODELS_FIELD("partial", Partial, kOmitEmpty))

MODELS_FIELDS(SnapshortRetention, MODELS_FIELD("expire_after", ExpireAfter, kOmitEmpty),
              MODELS_FIELD("max_count", MaxCount, kOmitEmpty), MODELS_FIELD("min_count", MinCount, kOmitEmpty))

MODELS_FIELDS(SnapshotPolicy, MODELS_FIELD("config", Config, kOmitEmpty), MODELS_FIELD("name", Name, kAlways),
              MODELS_FIELD("repository", Repository, kAlways), MODELS_FIELD("retention", Retention, kOmitEmpty),
              MODELS_FIELD("schedule", Schedule, kAlways))

MODELS_FIELDS(EnrichPolicy, MODELS_FIELD("policy_type", Type, kAlways), MODELS_FIELD("name", Name, kAlways),
              MODELS_FIELD("indices", Indices, kAlways), MODELS_FIELD("match_field", MatchField, kAlways),
              MODELS_FIELD("enrich_fields", EnrichFields, kAlways), MODELS_FIELD("query", Query, kOmitEmpty))

MODELS_FIELDS(PipewickPipeline, MODELS_FIELD("description", Description, kOmitEmpty),
              MODELS_FIELD("last_modified", LastModified, kAlways), MODELS_FIELD("pipeline", Pipeline, kAlways),
              MODELS_FIELD("pipeline_metadata", PipelineMetadata, kAlways | kObject | kExact),
              MODELS_FIELD("pipeline_settings", PipelineSettings, kAlways | kObject),
              MODELS_FIELD("username", Username, kAlways))

MODELS_FIELDS(Script, MODELS_FIELD("lang", Language, kAlways), MODELS_FIELD("source", Source, kAlways),
              MODELS_FIELD("params", Params, kAlways | kObject | kExact))

}  // namespace models
