/*
 * Ties the records of index.h to their JSON form: one table per record, where an entry names the
 * JSON key, the member holding the value and flags that say how it is treated. Tables nest through
 * member types, so a template listing goes from IndexTemplatesResponse through
 * IndexTemplateResponse and IndexTemplate down to Template, IndexAlias and LifecycleSettings.
 * Index and component templates share the Template table, so a change there reaches both. Members
 * that travel in the request path or as a map key, such as the Name of Index or Policy, have no
 * entry, and a new member stays out of the JSON until it gets one.
 */
#include "internal/models/index.h"

namespace models {

// The quoted key is the wire name and the second argument the C++ member, so renaming a member
// leaves the JSON as it is, while changing a key breaks the exchange with the server. kAlways,
// unlike kOmitEmpty, keeps an entry even when its value is empty: a BuildSnapshot of false is
// still written as "build_snapshot": false, where an IndexAlias with an empty Routing has no
// "routing" at all. All nine members of the record are listed. ClusterInfo holds this record under
// "version", and BuildDate has a type of its own, so how the date is converted is not settled in
// this table.
MODELS_FIELDS(ClusterVersion, MODELS_FIELD("number", Number, kAlways), MODELS_FIELD("build_type", BuildType, kAlways),
              MODELS_FIELD("build_hash", BuildHash, kAlways), MODELS_FIELD("build_flavor", BuildFlavor, kAlways),
              MODELS_FIELD("build_date", BuildDate, kAlways), MODELS_FIELD("build_snapshot", BuildSnapshot, kAlways),
              MODELS_FIELD("lucene_version", LuceneVersion, kAlways),
              MODELS_FIELD("minimum_wire_compatibility_version", MinimumWireCompatibilityVersion, kAlways),
              MODELS_FIELD("minimum_index_compatibility_version", MinimumIndexCompatibilityVersion, kAlways))

MODELS_FIELDS(ClusterInfo, MODELS_FIELD("name", Name, kAlways), MODELS_FIELD("cluster_name", ClusterName, kAlways),
              MODELS_FIELD("cluster_uuid", ClusterUUID, kAlways), MODELS_FIELD("version", Version, kAlways),
              MODELS_FIELD("tagline", Tagline, kAlways))

MODELS_FIELDS(IndexAlias, MODELS_FIELD("filter", Filter, kOmitEmpty | kObject | kExact),
              MODELS_FIELD("index_routing", IndexRouting, kOmitEmpty), MODELS_FIELD("is_hidden", IsHidden, kOmitEmpty),
              MODELS_FIELD("is_write_index", IsWriteIndex, kOmitEmpty), MODELS_FIELD("routing", Routing, kOmitEmpty),
              MODELS_FIELD("search_routing", SearchRouting, kOmitEmpty))

MODELS_FIELDS(Index, MODELS_FIELD("aliases", Aliases, kOmitEmpty),
              MODELS_FIELD("mappings", Mappings, kOmitEmpty | kObject | kExact),
              MODELS_FIELD("settings", Settings, kOmitEmpty | kObject))

MODELS_FIELDS(DataStreamSettings, MODELS_FIELD("hidden", Hidden, kOmitEmpty),
              MODELS_FIELD("allow_custom_routing", AllowCustomRouting, kOmitEmpty))

MODELS_FIELDS(Downsampling, MODELS_FIELD("after", After, kOmitEmpty),
              MODELS_FIELD("fixed_interval", FixedInterval, kOmitEmpty))

MODELS_FIELDS(LifecycleSettings, MODELS_FIELD("data_retention", DataRetention, kOmitEmpty),
              MODELS_FIELD("enabled", Enabled, kOmitEmpty), MODELS_FIELD("downsampling", Downsampling, kOmitEmpty))

MODELS_FIELDS(Template, MODELS_FIELD("aliases", Aliases, kOmitEmpty),
              MODELS_FIELD("mappings", Mappings, kOmitEmpty | kObject | kExact),
              MODELS_FIELD("settings", Settings, kOmitEmpty | kObject),
              MODELS_FIELD("lifecycle", Lifecycle, kOmitEmpty))

// An empty `_meta` a user writes is sent (here, for component templates and for lifecycle
// policies): the engine keeps it as given.
MODELS_FIELDS(IndexTemplate, MODELS_FIELD("composed_of", ComposedOf, kAlways),
              MODELS_FIELD("data_stream", DataStream, kOmitEmpty),
              MODELS_FIELD("index_patterns", IndexPatterns, kAlways),
              MODELS_FIELD("_meta", Meta, kOmitEmpty | kObject | kExact | kEmptyObjectIsValue),
              MODELS_FIELD("priority", Priority, kOmitEmpty), MODELS_FIELD("template", Template, kOmitEmpty),
              MODELS_FIELD("version", Version, kOmitEmpty))

MODELS_FIELDS(IndexTemplateResponse, MODELS_FIELD("name", Name, kAlways),
              MODELS_FIELD("index_template", IndexTemplate, kAlways))

MODELS_FIELDS(IndexTemplatesResponse, MODELS_FIELD("index_templates", IndexTemplates, kAlways))

MODELS_FIELDS(ComponentTemplate, MODELS_FIELD("_meta", Meta, kOmitEmpty | kObject | kExact | kEmptyObjectIsValue),
              MODELS_FIELD("template", Template, kOmitEmpty), MODELS_FIELD("version", Version, kOmitEmpty))

MODELS_FIELDS(ComponentTemplateResponse, MODELS_FIELD("name", Name, kAlways),
              MODELS_FIELD("component_template", ComponentTemplate, kAlways))

MODELS_FIELDS(ComponentTemplatesResponse, MODELS_FIELD("component_templates", ComponentTemplates, kAlways))

MODELS_FIELDS(Phase, MODELS_FIELD("min_age", MinAge, kOmitEmpty), MODELS_FIELD("actions", Actions, kAlways | kObject))

MODELS_FIELDS(Policy, MODELS_FIELD("_meta", Metadata, kOmitEmpty | kObject | kExact | kEmptyObjectIsValue),
              MODELS_FIELD("phases", Phases, kAlways))

MODELS_FIELDS(PolicyDefinition, MODELS_FIELD("policy", Policy, kAlways),
              MODELS_FIELD("modified_date", Modified, kAlways))

MODELS_FIELDS(DataStreamIndex, MODELS_FIELD("index_name", IndexName, kAlways),
              MODELS_FIELD("index_uuid", IndexUUID, kAlways))

MODELS_FIELDS(TimestampField, MODELS_FIELD("name", Name, kAlways))

MODELS_FIELDS(DataStream, MODELS_FIELD("name", Name, kAlways), MODELS_FIELD("timestamp_field", TimestampField, kAlways),
              MODELS_FIELD("indices", Indices, kAlways), MODELS_FIELD("generation", Generation, kAlways),
              MODELS_FIELD("_meta", Meta, kAlways | kObject), MODELS_FIELD("status", Status, kAlways),
              MODELS_FIELD("template", Template, kAlways), MODELS_FIELD("ilm_policy", IlmPolicy, kAlways),
              MODELS_FIELD("hidden", Hidden, kAlways), MODELS_FIELD("system", System, kAlways),
              MODELS_FIELD("replicated", Replicated, kAlways))

MODELS_FIELDS(DataStreamLifecycle, MODELS_FIELD("name", Name, kAlways), MODELS_FIELD("lifecycle", Lifecycle, kAlways))

}  // namespace models
