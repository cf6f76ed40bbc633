/*
 * Holds the settings of an ingest pipeline and its processors as plain value structs. Each struct
 * is followed by MODELS_RECORD, which declares a field table; the table, defined in a .cpp file,
 * decides the JSON keys, their order and which empty members are left out. MarshalProcessor takes
 * a filled record, has Marshal walk that table and wraps the text under the type's kProcessorName.
 * A member added here is neither read nor written until the table lists it, and a change of table
 * order, flags or names can change the text and so the digest taken from it.
 */
#pragma once
// The ingest pipeline and one record per ingest processor. A processor data source writes its
// record as the only member of an object keyed by the record's kProcessorName, indented by one
// blank (MarshalProcessor); the digest of that text is the data source's identifier.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "internal/models/json.h"

namespace models {

struct IngestPipeline {
  std::string Name;  // not written: request path
  // Unset and "" differ: a present string is never empty to the codec, so "" is written even under
  // kOmitEmpty.
  std::optional<std::string> Description;
  List<nlohmann::json> OnFailure;   // free objects, each keyed by processor name
  List<nlohmann::json> Processors;  // free objects, each keyed by processor name
  // Starts as null. For {} to be sent under kOmitEmpty, the table entry needs kEmptyObjectIsValue
  // if it also has kObject; otherwise {} counts as empty.
  nlohmann::json Metadata;          // free object; an empty one is sent, null is not
};
// Must come before any code that marshals or reads the type: the Record concept finds a record by
// its JsonRecord specialisation.
MODELS_RECORD(IngestPipeline);

// The members every processor but geoip and user_agent begins with.
struct CommonProcessor {
  std::string Description;
  std::string If;
  // A plain bool cannot tell false from unset; under kOmitEmpty false is left out.
  bool IgnoreFailure = false;
  List<nlohmann::json> OnFailure;  // free objects
  std::string Tag;
};
// Processor tables can take these fields in with MODELS_EMBED, which casts the processor to this
// base and places the fields at depth 1. A field of the same key in the processor's own table, at
// depth 0, would win.
MODELS_RECORD(CommonProcessor);

// Source and target fields shared by many processors.
struct ProcessortFields {
  std::string Field;
  std::string TargetField;
  bool IgnoreMissing = false;
};
MODELS_RECORD(ProcessortFields);

struct ProcessorAppend : CommonProcessor {
  // Static, so not part of the record's data. MarshalProcessor reads it from the type it is called
  // with; a bare CommonProcessor has none and would not compile there.
  static constexpr std::string_view kProcessorName = "append";
  std::string Field;
  List<std::string> Value;
  bool AllowDuplicates = false;
  std::string MediaType;
};
MODELS_RECORD(ProcessorAppend);

// The two bases share no member name. If their tables ever shared a key, both fields would tie at
// depth 1 and BuildFields would drop both without an error.
struct ProcessorBytes : CommonProcessor, ProcessortFields {
  static constexpr std::string_view kProcessorName = "bytes";
};
MODELS_RECORD(ProcessorBytes);

struct ProcessorCircle : CommonProcessor, ProcessortFields {
  static constexpr std::string_view kProcessorName = "circle";
  // Marshal fails with an error if AppendJsonDouble refuses the value.
  double ErrorDistance = 0;
  std::string ShapeType;
};
MODELS_RECORD(ProcessorCircle);

struct ProcessorCommunityId : CommonProcessor {
  static constexpr std::string_view kProcessorName = "community_id";
  std::string SourceIp;
  // Optional so that 0 can be sent: a present 0 is written even under kOmitEmpty, where a plain
  // int64_t of 0 would be left out.
  std::optional<int64_t> SourcePort;
  std::string DestinationIp;
  std::optional<int64_t> DestinationPort;
  // Text, not a number: 6 is held as "6" and written with quotes, and reading a bare JSON 6 into
  // it fails.
  std::string IanaNumber;
  std::optional<int64_t> IcmpType;
  std::optional<int64_t> IcmpCode;
  std::string Transport;
  std::string TargetField;
  std::optional<int64_t> Seed;
  bool IgnoreMissing = false;
};
MODELS_RECORD(ProcessorCommunityId);

struct ProcessorConvert : CommonProcessor, ProcessortFields {
  static constexpr std::string_view kProcessorName = "convert";
  std::string Type;
};
MODELS_RECORD(ProcessorConvert);

// Declares Field and IgnoreMissing itself, since ProcessortFields would bring a single TargetField
// beside the list.
struct ProcessorCSV : CommonProcessor {
  static constexpr std::string_view kProcessorName = "csv";
  std::string Field;
  List<std::string> TargetFields;
  bool IgnoreMissing = false;
  std::string Separator;
  std::string Quote;
  bool Trim = false;
  std::string EmptyValue;
};
MODELS_RECORD(ProcessorCSV);

struct ProcessorDate : CommonProcessor {
  static constexpr std::string_view kProcessorName = "date";
  std::string Field;
  std::string TargetField;
  // Written in vector order, so reordering the same formats gives another text and another digest.
  List<std::string> Formats;
  std::string Timezone;
  std::string Locale;
  std::string OutputFormat;
};
MODELS_RECORD(ProcessorDate);

struct ProcessorDateIndexName : CommonProcessor {
  static constexpr std::string_view kProcessorName = "date_index_name";
  std::string Field;
  std::string IndexNamePrefix;
  std::string DateRounding;
  List<std::string> DateFormats;
  std::string Timezone;
  std::string Locale;
  std::string IndexNameFormat;
};
MODELS_RECORD(ProcessorDateIndexName);

struct ProcessorDissect : CommonProcessor {
  static constexpr std::string_view kProcessorName = "dissect";
  std::string Field;
  std::string Pattern;
  std::string AppendSeparator;
  bool IgnoreMissing = false;
};
MODELS_RECORD(ProcessorDissect);

struct ProcessorDotExpander : CommonProcessor {
  static constexpr std::string_view kProcessorName = "dot_expander";
  std::string Field;
  std::string Path;
  bool Override = false;
};
MODELS_RECORD(ProcessorDotExpander);

// With no field to write, the body is {} and the result is still an object under the key:
// {"drop":{}} before indenting.
struct ProcessorDrop : CommonProcessor {
  static constexpr std::string_view kProcessorName = "drop";
};
MODELS_RECORD(ProcessorDrop);

struct ProcessorEnrich : CommonProcessor, ProcessortFields {
  static constexpr std::string_view kProcessorName = "enrich";
  std::string PolicyName;
  bool Override = false;
  // 0 doubles as unset. Reading takes integer literals only: 3 is accepted, 3.0 fails.
  int64_t MaxMatches = 0;
  std::string ShapeRelation;
};
MODELS_RECORD(ProcessorEnrich);

struct ProcessorFail : CommonProcessor {
  static constexpr std::string_view kProcessorName = "fail";
  std::string Message;
};
MODELS_RECORD(ProcessorFail);

struct ProcessorFingerprint : CommonProcessor {
  static constexpr std::string_view kProcessorName = "fingerprint";
  List<std::string> Fields;
  std::string TargetField;
  bool IgnoreMissing = false;
  std::string Salt;
  std::string Method;
};
MODELS_RECORD(ProcessorFingerprint);

struct ProcessorForeach : CommonProcessor {
  static constexpr std::string_view kProcessorName = "foreach";
  std::string Field;
  bool IgnoreMissing = false;
  // The nested processor is free JSON, not checked against the records here. kObject is enforced
  // on reading only, so code that fills this member must itself supply an object.
  nlohmann::json Processor;  // free object
};
MODELS_RECORD(ProcessorForeach);

// Has no CommonProcessor base, so there is no place for If, Tag, IgnoreFailure or OnFailure.
struct ProcessorGeoip : ProcessortFields {
  static constexpr std::string_view kProcessorName = "geoip";
  std::string DatabaseFile;
  List<std::string> Properties;
  bool FirstOnly = false;
};
MODELS_RECORD(ProcessorGeoip);

struct ProcessorGrok : CommonProcessor {
  static constexpr std::string_view kProcessorName = "grok";
  std::string Field;
  List<std::string> Patterns;
  // Keys are written in byte order whatever the order of insertion, so "Z" comes before "a";
  // Patterns keeps its own order.
  Map<std::string> PatternDefinitions;
  std::string QmsCompatibility;
  bool TraceMatch = false;
  bool IgnoreMissing = false;
};
MODELS_RECORD(ProcessorGrok);

struct ProcessorGsub : CommonProcessor, ProcessortFields {
  static constexpr std::string_view kProcessorName = "gsub";
  std::string Pattern;
  std::string Replacement;
};
MODELS_RECORD(ProcessorGsub);

struct ProcessorHtmlStrip : CommonProcessor, ProcessortFields {
  static constexpr std::string_view kProcessorName = "html_strip";
};
MODELS_RECORD(ProcessorHtmlStrip);

struct ProcessorJoin : CommonProcessor {
  static constexpr std::string_view kProcessorName = "join";
  std::string Field;
  std::string Separator;
  std::string TargetField;
};
MODELS_RECORD(ProcessorJoin);

struct ProcessorJson : CommonProcessor {
  static constexpr std::string_view kProcessorName = "json";
  std::string Field;
  std::string TargetField;
  // Three states: unset, false and true. A present false is written even under kOmitEmpty, unlike
  // the plain bools of other records.
  std::optional<bool> AddToRoot;
  std::string AddToRootConflictStrategy;
  std::optional<bool> AllowDuplicateKeys;
};
MODELS_RECORD(ProcessorJson);

struct ProcessorKV : CommonProcessor, ProcessortFields {
  static constexpr std::string_view kProcessorName = "kv";
  std::string FieldSplit;
  std::string ValueSplit;
  List<std::string> IncludeKeys;
  List<std::string> ExcludeKeys;
  std::string Prefix;
  std::string TrimKey;
  std::string TrimValue;
  bool StripBrackets = false;
};
MODELS_RECORD(ProcessorKV);

struct ProcessorLowercase : CommonProcessor, ProcessortFields {
  static constexpr std::string_view kProcessorName = "lowercase";
};
MODELS_RECORD(ProcessorLowercase);

struct ProcessorNetworkDirection : CommonProcessor {
  static constexpr std::string_view kProcessorName = "network_direction";
  std::string SourceIp;
  std::string DestinationIp;
  std::string TargetField;
  List<std::string> InternalNetworks;
  std::string InternalNetworksField;
  bool IgnoreMissing = false;
};
MODELS_RECORD(ProcessorNetworkDirection);

struct ProcessorPipeline : CommonProcessor {
  static constexpr std::string_view kProcessorName = "pipeline";
  std::string Name;
};
MODELS_RECORD(ProcessorPipeline);

struct ProcessorRegisteredDomain : CommonProcessor, ProcessortFields {
  static constexpr std::string_view kProcessorName = "registered_domain";
};
MODELS_RECORD(ProcessorRegisteredDomain);

struct ProcessorRemove : CommonProcessor {
  static constexpr std::string_view kProcessorName = "remove";
  // A list here, unlike the text Field of other processors: one name is still written as an array,
  // and reading a bare string fails.
  List<std::string> Field;
  bool IgnoreMissing = false;
};
MODELS_RECORD(ProcessorRemove);

struct ProcessorRename : CommonProcessor, ProcessortFields {
  static constexpr std::string_view kProcessorName = "rename";
};
MODELS_RECORD(ProcessorRename);

struct ProcessorScript : CommonProcessor {
  static constexpr std::string_view kProcessorName = "script";
  std::string Lang;
  std::string ScriptId;
  std::string Source;
  // Without kExact, integers read into this become doubles, and large ones lose digits:
  // 9007199254740993 is held as 9007199254740992.
  nlohmann::json Params;  // free object
};
MODELS_RECORD(ProcessorScript);

struct ProcessorSet : CommonProcessor {
  static constexpr std::string_view kProcessorName = "set";
  std::string Field;
  // Always a JSON string on output; the codec does not turn "5" into a number.
  std::string Value;
  std::string CopyFrom;
  bool Override = false;
  bool IgnoreEmptyValue = false;
  std::string MediaType;
};
MODELS_RECORD(ProcessorSet);

struct ProcessorSetSecurityUser : CommonProcessor {
  static constexpr std::string_view kProcessorName = "set_security_user";
  std::string Field;
  List<std::string> Properties;
};
MODELS_RECORD(ProcessorSetSecurityUser);

struct ProcessorSort : CommonProcessor {
  static constexpr std::string_view kProcessorName = "sort";
  std::string Field;
  std::string Order;
  std::string TargetField;
};
MODELS_RECORD(ProcessorSort);

struct ProcessorSplit : CommonProcessor, ProcessortFields {
  static constexpr std::string_view kProcessorName = "split";
  std::string Separator;
  bool PreserveTrailing = false;
};
MODELS_RECORD(ProcessorSplit);

struct ProcessorTrim : CommonProcessor, ProcessortFields {
  static constexpr std::string_view kProcessorName = "trim";
};
MODELS_RECORD(ProcessorTrim);

struct ProcessorUppercase : CommonProcessor, ProcessortFields {
  static constexpr std::string_view kProcessorName = "uppercase";
};
MODELS_RECORD(ProcessorUppercase);

// Has no IgnoreMissing, which embedding ProcessortFields would add, so Field and TargetField are
// its own.
struct ProcessorUriParts : CommonProcessor {
  static constexpr std::string_view kProcessorName = "uri_parts";
  std::string Field;
  std::string TargetField;
  bool KeepOriginal = false;
  bool RemoveIfSuccessful = false;
};
MODELS_RECORD(ProcessorUriParts);

struct ProcessorUrldecode : CommonProcessor, ProcessortFields {
  static constexpr std::string_view kProcessorName = "urldecode";
};
MODELS_RECORD(ProcessorUrldecode);

struct ProcessorUserAgent : ProcessortFields {
  static constexpr std::string_view kProcessorName = "user_agent";
  std::string RegexFile;
  List<std::string> Properties;
  std::optional<bool> ExtractDeviceType;
};
MODELS_RECORD(ProcessorUserAgent);

// {"<processor name>": record} in the indented form with one blank as the indent.
template <class P>
common::Result<std::string> MarshalProcessor(const P& processor) {
  // The record is marshalled first, so a failure returns before any wrapper is built. The body is
  // then pasted in as finished text rather than parsed again, which keeps its member order and
  // number forms. IndentJson works on the whole object, so the processor name is indented by one
  // blank and the record's members by two. The digest depends on these blanks as well.
  auto body = Marshal(processor);
  if (!body.ok()) return body.error();
  std::string compact = "{";
  utils::AppendJsonString(compact, P::kProcessorName);
  compact += ":" + *body + "}";
  return utils::IndentJson(compact, "", " ");
}

}  // namespace models
