/*
 * Maps ingest pipelines and their processors to JSON, one table per processor kind. What
 * processors have in common is written once and pulled in with MODELS_EMBED: CommonProcessor
 * brings the description, condition and failure handling, ProcessortFields the source field,
 * target field and ignore_missing. An edit to either therefore changes each processor embedding
 * it. ProcessorGeoip and ProcessorUserAgent embed only ProcessortFields, so they carry no "if",
 * "tag" or "on_failure". Processors whose set of fields differs, such as ProcessorUriParts, which
 * has no ignore_missing, list theirs directly, and ProcessorDrop adds nothing to the common part.
 */
#include "internal/models/ingest.h"

namespace models {

// A pipeline with no processors still has its "processors" member, since that entry is kAlways,
// while an empty description or "on_failure" is left out. "_meta" goes without
// kEmptyObjectIsValue, the flag by which the template and lifecycle policy tables get an empty
// object sent. The same choice runs through the processor tables below: switches such as
// ignore_failure, ignore_missing and override are kAlways, so a false is written out and does not
// depend on the server's default, whereas optional texts such as target_field disappear when
// empty. Moving an entry from one flag to the other changes what is sent for an unset value.
MODELS_FIELDS(IngestPipeline, MODELS_FIELD("description", Description, kOmitEmpty),
              MODELS_FIELD("on_failure", OnFailure, kOmitEmpty | kObject | kExact),
              MODELS_FIELD("processors", Processors, kAlways | kObject | kExact),
              MODELS_FIELD("_meta", Metadata, kOmitEmpty | kExact))

MODELS_FIELDS(CommonProcessor, MODELS_FIELD("description", Description, kOmitEmpty), MODELS_FIELD("if", If, kOmitEmpty),
              MODELS_FIELD("ignore_failure", IgnoreFailure, kAlways),
              MODELS_FIELD("on_failure", OnFailure, kOmitEmpty | kObject), MODELS_FIELD("tag", Tag, kOmitEmpty))

MODELS_FIELDS(ProcessortFields, MODELS_FIELD("field", Field, kAlways),
              MODELS_FIELD("target_field", TargetField, kOmitEmpty),
              MODELS_FIELD("ignore_missing", IgnoreMissing, kAlways))

MODELS_FIELDS(ProcessorAppend, MODELS_EMBED(CommonProcessor), MODELS_FIELD("field", Field, kAlways),
              MODELS_FIELD("value", Value, kAlways), MODELS_FIELD("allow_duplicates", AllowDuplicates, kAlways),
              MODELS_FIELD("media_type", MediaType, kOmitEmpty))

MODELS_FIELDS(ProcessorBytes, MODELS_EMBED(CommonProcessor), MODELS_EMBED(ProcessortFields))

MODELS_FIELDS(ProcessorCircle, MODELS_EMBED(CommonProcessor), MODELS_EMBED(ProcessortFields),
              MODELS_FIELD("error_distance", ErrorDistance, kAlways), MODELS_FIELD("shape_type", ShapeType, kAlways))

MODELS_FIELDS(ProcessorCommunityId, MODELS_EMBED(CommonProcessor), MODELS_FIELD("source_ip", SourceIp, kOmitEmpty),
              MODELS_FIELD("source_port", SourcePort, kOmitEmpty),
              MODELS_FIELD("destination_ip", DestinationIp, kOmitEmpty),
              MODELS_FIELD("destination_port", DestinationPort, kOmitEmpty),
              MODELS_FIELD("iana_number", IanaNumber, kOmitEmpty), MODELS_FIELD("icmp_type", IcmpType, kOmitEmpty),
              MODELS_FIELD("icmp_code", IcmpCode, kOmitEmpty), MODELS_FIELD("transport", Transport, kOmitEmpty),
              MODELS_FIELD("target_field", TargetField, kOmitEmpty), MODELS_FIELD("seed", Seed, kAlways),
              MODELS_FIELD("ignore_missing", IgnoreMissing, kAlways))

MODELS_FIELDS(ProcessorConvert, MODELS_EMBED(CommonProcessor), MODELS_EMBED(ProcessortFields),
              MODELS_FIELD("type", Type, kAlways))

MODELS_FIELDS(ProcessorCSV, MODELS_EMBED(CommonProcessor), MODELS_FIELD("field", Field, kAlways),
              MODELS_FIELD("target_fields", TargetFields, kAlways),
              MODELS_FIELD("ignore_missing", IgnoreMissing, kAlways), MODELS_FIELD("separator", Separator, kAlways),
              MODELS_FIELD("quote", Quote, kAlways), MODELS_FIELD("trim", Trim, kAlways),
              MODELS_FIELD("empty_value", EmptyValue, kOmitEmpty))

MODELS_FIELDS(ProcessorDate, MODELS_EMBED(CommonProcessor), MODELS_FIELD("field", Field, kAlways),
              MODELS_FIELD("target_field", TargetField, kOmitEmpty), MODELS_FIELD("formats", Formats, kAlways),
              MODELS_FIELD("timezone", Timezone, kOmitEmpty), MODELS_FIELD("locale", Locale, kOmitEmpty),
              MODELS_FIELD("output_format", OutputFormat, kOmitEmpty))

MODELS_FIELDS(ProcessorDateIndexName, MODELS_EMBED(CommonProcessor), MODELS_FIELD("field", Field, kAlways),
              MODELS_FIELD("index_name_prefix", IndexNamePrefix, kOmitEmpty),
              MODELS_FIELD("date_rounding", DateRounding, kAlways),
              MODELS_FIELD("date_formats", DateFormats, kOmitEmpty), MODELS_FIELD("timezone", Timezone, kOmitEmpty),
              MODELS_FIELD("locale", Locale, kOmitEmpty),
              MODELS_FIELD("index_name_format", IndexNameFormat, kOmitEmpty))

MODELS_FIELDS(ProcessorDissect, MODELS_EMBED(CommonProcessor), MODELS_FIELD("field", Field, kAlways),
              MODELS_FIELD("pattern", Pattern, kAlways), MODELS_FIELD("append_separator", AppendSeparator, kAlways),
              MODELS_FIELD("ignore_missing", IgnoreMissing, kAlways))

MODELS_FIELDS(ProcessorDotExpander, MODELS_EMBED(CommonProcessor), MODELS_FIELD("field", Field, kAlways),
              MODELS_FIELD("path", Path, kOmitEmpty), MODELS_FIELD("override", Override, kAlways))

MODELS_FIELDS(ProcessorDrop, MODELS_EMBED(CommonProcessor))

MODELS_FIELDS(ProcessorEnrich, MODELS_EMBED(CommonProcessor), MODELS_EMBED(ProcessortFields),
              MODELS_FIELD("policy_name", PolicyName, kAlways), MODELS_FIELD("override", Override, kAlways),
              MODELS_FIELD("max_matches", MaxMatches, kAlways),
              MODELS_FIELD("shape_relation", ShapeRelation, kOmitEmpty))

MODELS_FIELDS(ProcessorFail, MODELS_EMBED(CommonProcessor), MODELS_FIELD("message", Message, kAlways))

MODELS_FIELDS(ProcessorFingerprint, MODELS_EMBED(CommonProcessor), MODELS_FIELD("fields", Fields, kAlways),
              MODELS_FIELD("target_field", TargetField, kOmitEmpty),
              MODELS_FIELD("ignore_missing", IgnoreMissing, kAlways), MODELS_FIELD("salt", Salt, kOmitEmpty),
              MODELS_FIELD("method", Method, kOmitEmpty))

MODELS_FIELDS(ProcessorForeach, MODELS_EMBED(CommonProcessor), MODELS_FIELD("field", Field, kAlways),
              MODELS_FIELD("ignore_missing", IgnoreMissing, kAlways),
              MODELS_FIELD("processor", Processor, kAlways | kObject))

MODELS_FIELDS(ProcessorGeoip, MODELS_EMBED(ProcessortFields), MODELS_FIELD("database_file", DatabaseFile, kOmitEmpty),
              MODELS_FIELD("properties", Properties, kOmitEmpty), MODELS_FIELD("first_only", FirstOnly, kAlways))

MODELS_FIELDS(ProcessorGrok, MODELS_EMBED(CommonProcessor), MODELS_FIELD("field", Field, kAlways),
              MODELS_FIELD("patterns", Patterns, kAlways),
              MODELS_FIELD("pattern_definitions", PatternDefinitions, kOmitEmpty),
              MODELS_FIELD("qms_compatibility", QmsCompatibility, kOmitEmpty),
              MODELS_FIELD("trace_match", TraceMatch, kAlways), MODELS_FIELD("ignore_missing", IgnoreMissing, kAlways))

MODELS_FIELDS(ProcessorGsub, MODELS_EMBED(CommonProcessor), MODELS_EMBED(ProcessortFields),
              MODELS_FIELD("pattern", Pattern, kAlways), MODELS_FIELD("replacement", Replacement, kAlways))

MODELS_FIELDS(ProcessorHtmlStrip, MODELS_EMBED(CommonProcessor), MODELS_EMBED(ProcessortFields))

MODELS_FIELDS(ProcessorJoin, MODELS_EMBED(CommonProcessor), MODELS_FIELD("field", Field, kAlways),
              MODELS_FIELD("separator", Separator, kAlways), MODELS_FIELD("target_field", TargetField, kOmitEmpty))

MODELS_FIELDS(ProcessorJson, MODELS_EMBED(CommonProcessor), MODELS_FIELD("field", Field, kAlways),
              MODELS_FIELD("target_field", TargetField, kOmitEmpty), MODELS_FIELD("add_to_root", AddToRoot, kOmitEmpty),
              MODELS_FIELD("add_to_root_conflict_strategy", AddToRootConflictStrategy, kOmitEmpty),
              MODELS_FIELD("allow_duplicate_keys", AllowDuplicateKeys, kOmitEmpty))

MODELS_FIELDS(ProcessorKV, MODELS_EMBED(CommonProcessor), MODELS_EMBED(ProcessortFields),
              MODELS_FIELD("field_split", FieldSplit, kAlways), MODELS_FIELD("value_split", ValueSplit, kAlways),
              MODELS_FIELD("include_keys", IncludeKeys, kOmitEmpty),
              MODELS_FIELD("exclude_keys", ExcludeKeys, kOmitEmpty), MODELS_FIELD("prefix", Prefix, kOmitEmpty),
              MODELS_FIELD("trim_key", TrimKey, kOmitEmpty), MODELS_FIELD("trim_value", TrimValue, kOmitEmpty),
              MODELS_FIELD("strip_brackets", StripBrackets, kAlways))

MODELS_FIELDS(ProcessorLowercase, MODELS_EMBED(CommonProcessor), MODELS_EMBED(ProcessortFields))

MODELS_FIELDS(ProcessorNetworkDirection, MODELS_EMBED(CommonProcessor), MODELS_FIELD("source_ip", SourceIp, kOmitEmpty),
              MODELS_FIELD("destination_ip", DestinationIp, kOmitEmpty),
              MODELS_FIELD("target_field", TargetField, kOmitEmpty),
              MODELS_FIELD("internal_networks", InternalNetworks, kOmitEmpty),
              MODELS_FIELD("internal_networks_field", InternalNetworksField, kOmitEmpty),
              MODELS_FIELD("ignore_missing", IgnoreMissing, kAlways))

MODELS_FIELDS(ProcessorPipeline, MODELS_EMBED(CommonProcessor), MODELS_FIELD("name", Name, kAlways))

MODELS_FIELDS(ProcessorRegisteredDomain, MODELS_EMBED(CommonProcessor), MODELS_EMBED(ProcessortFields))

MODELS_FIELDS(ProcessorRemove, MODELS_EMBED(CommonProcessor), MODELS_FIELD("field", Field, kAlways),
              MODELS_FIELD("ignore_missing", IgnoreMissing, kAlways))

MODELS_FIELDS(ProcessorRename, MODELS_EMBED(CommonProcessor), MODELS_EMBED(ProcessortFields))

MODELS_FIELDS(ProcessorScript, MODELS_EMBED(CommonProcessor), MODELS_FIELD("lang", Lang, kOmitEmpty),
              MODELS_FIELD("id", ScriptId, kOmitEmpty), MODELS_FIELD("source", Source, kOmitEmpty),
              MODELS_FIELD("params", Params, kOmitEmpty | kObject))

MODELS_FIELDS(ProcessorSet, MODELS_EMBED(CommonProcessor), MODELS_FIELD("field", Field, kAlways),
              MODELS_FIELD("value", Value, kOmitEmpty), MODELS_FIELD("copy_from", CopyFrom, kOmitEmpty),
              MODELS_FIELD("override", Override, kAlways),
              MODELS_FIELD("ignore_empty_value", IgnoreEmptyValue, kAlways),
              MODELS_FIELD("media_type", MediaType, kOmitEmpty))

MODELS_FIELDS(ProcessorSetSecurityUser, MODELS_EMBED(CommonProcessor), MODELS_FIELD("field", Field, kAlways),
              MODELS_FIELD("properties", Properties, kOmitEmpty))

MODELS_FIELDS(ProcessorSort, MODELS_EMBED(CommonProcessor), MODELS_FIELD("field", Field, kAlways),
              MODELS_FIELD("order", Order, kOmitEmpty), MODELS_FIELD("target_field", TargetField, kOmitEmpty))

MODELS_FIELDS(ProcessorSplit, MODELS_EMBED(CommonProcessor), MODELS_EMBED(ProcessortFields),
              MODELS_FIELD("separator", Separator, kAlways),
              MODELS_FIELD("preserve_trailing", PreserveTrailing, kAlways))

MODELS_FIELDS(ProcessorTrim, MODELS_EMBED(CommonProcessor), MODELS_EMBED(ProcessortFields))

MODELS_FIELDS(ProcessorUppercase, MODELS_EMBED(CommonProcessor), MODELS_EMBED(ProcessortFields))

MODELS_FIELDS(ProcessorUriParts, MODELS_EMBED(CommonProcessor), MODELS_FIELD("field", Field, kAlways),
              MODELS_FIELD("target_field", TargetField, kOmitEmpty),
              MODELS_FIELD("keep_original", KeepOriginal, kAlways),
              MODELS_FIELD("remove_if_successful", RemoveIfSuccessful, kAlways))

MODELS_FIELDS(ProcessorUrldecode, MODELS_EMBED(CommonProcessor), MODELS_EMBED(ProcessortFields))

MODELS_FIELDS(ProcessorUserAgent, MODELS_EMBED(ProcessortFields), MODELS_FIELD("regex_file", RegexFile, kOmitEmpty),
              MODELS_FIELD("properties", Properties, kOmitEmpty),
              MODELS_FIELD("extract_device_type", ExtractDeviceType, kOmitEmpty))
}  // namespace models
