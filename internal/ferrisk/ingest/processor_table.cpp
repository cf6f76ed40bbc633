// The 38 processors as data: their attributes, in the order their JSON members are written.
#include "internal/ferrisk/ingest/processor.h"

namespace ferrisk::ingest::processor {

namespace {

// The base of the attribute builders below. What it does not set keeps the defaults of Attr:
// optional, left out of the JSON when empty, no default value, no checks, and a JSON key equal to
// the name. The methods chained onto the result change just those points, so an entry in the table
// states only where it differs from a plain optional attribute.
Attr Make(std::string name, Kind kind, std::string description) {
  Attr a;
  a.name = std::move(name);
  a.kind = kind;
  a.description = std::move(description);
  return a;
}
// An unset or empty text writes no member, so `salt` without a value does not appear in the JSON.
// Where the server has to receive the empty text, the entry chains Always: append_separator of
// `dissect` has no default and, when unset, gives `"append_separator":""`. A chained Default that
// is not empty is written as well, as with `"timezone":"UTC"` in `date`, because Render sees the
// value after defaults are applied.
Attr Text(std::string name, std::string description) {
  // OneOf chained onto a text limits what the configuration may hold but does not change what is
  // written. The convert processor asks for its type to be compared without regard to case, so
  // `LONG` passes the check and goes into the JSON as `LONG`. For a pair such as `value` and
  // `copy_from`, ExactlyOne has to be chained onto both attributes, since AttrSchema builds the
  // checks of each from its own entry alone.
  return Make(std::move(name), Kind::Text, std::move(description));
}
// A truth value with a default that is written in either state: `trim` of `csv` gives
// `"trim":false` when nothing is configured. Chaining OnlyTrue replaces the write mode and keeps
// the default, as allow_duplicate_keys and extract_device_type do. Their schema still declares
// false as the default, but the JSON holds the member only when it is true.
Attr Bool(std::string name, bool def, std::string description) {
  // The chained methods return a reference to the temporary that Make produced. That is sound here
  // because the return type is Attr, so the value is copied out before the temporary ends. Binding
  // the result of such a chain to a reference would leave it dangling.
  return Make(std::move(name), Kind::Bool, std::move(description)).Always().Default(def);
}
// A truth value with no default, written only as true.
Attr Flag(std::string name, std::string description) {
  // Compared with Bool followed by OnlyTrue, the rendered text is the same: true gives `true`,
  // while false and unset give no member. The difference lies in the schema, which declares no
  // default here.
  return Make(std::move(name), Kind::Bool, std::move(description)).OnlyTrue();
}
// A 0 counts as empty for an optional number and writes no member. The one user, error_distance of
// `circle`, chains Required, which also switches the write mode to Always, so a configured 0
// appears in the JSON. A value without a JSON form makes Render return an error.
Attr Number(std::string name, std::string description) {
  return Make(std::move(name), Kind::Number, std::move(description));
}
// Left optional, an integer of 0 looks the same as an unset one and writes no member. Entries that
// need the number in the JSON chain Always together with a default: with nothing configured,
// `seed` gives 0 and max_matches gives 1. Between adds a check on the configured value with both
// ends allowed, so `seed` accepts 0 and 65535 and refuses 65536.
Attr Integer(std::string name, std::string description) {
  return Make(std::move(name), Kind::Integer, std::move(description));
}
// Elements are written in the configured order, which matters for `patterns` of `grok`, where the
// first match wins. Required and AtLeastOne do different jobs: the first demands the attribute and
// writes it in every case, the second refuses `[]`. date_formats of `date_index_name` chains
// neither, so it may be missing or empty, and is then left out of the JSON.
Attr List(std::string name, std::string description) {
  return Make(std::move(name), Kind::TextList, std::move(description));
}
// Differs from List in the schema type: the framework compares sets without regard to order or
// repeats, so reordering `properties` in the configuration is no change. In the JSON a set is an
// array like any list. An optional set with AtLeastOne may be left out but not written as `[]`;
// `properties` of `geoip` lacks that check, and an empty set there simply writes no member.
Attr Set(std::string name, std::string description) {
  return Make(std::move(name), Kind::TextSet, std::move(description));
}
// Names and values are both texts, and the result is a JSON object with its members ordered by
// name. The order in which pattern_definitions are written in the configuration therefore affects
// neither the text nor the identifier. An empty map is left out, as the write mode stays
// OmitEmpty.
Attr Map(std::string name, std::string description) {
  return Make(std::move(name), Kind::TextMap, std::move(description));
}
// Emptiness is tested twice for an optional JSON attribute: an empty text is dropped before
// decoding, and a text that decodes to `{}` or `null` is dropped after it. So `params` of `script`
// set to `{}` writes no member. `processor` of `foreach` chains Required, which turns both tests
// off, so an empty object there is written as `{}`.
Attr Json(std::string name, std::string description) {
  return Make(std::move(name), Kind::JsonObject, std::move(description));
}

// Required sets the write mode to Always as well, so `field` is in the JSON even when the
// configured text is empty. Callers replace the description only. The `remove` processor declares
// `field` itself because it takes a set of names there, not a single text.
Attr Field(std::string description = "The field to get the value from.") {
  return Text("field", std::move(description)).Required();
}
// Optional and left out when empty, so without a value the server decides where the result goes.
// Entries with a fixed target chain a default, which is then written: `fingerprint` gives
// `"target_field":"fingerprint"` with nothing configured. For `enrich` and `rename` the order of
// the chain matters: Required sets Always, and OmitIfEmpty must come after it to win. The other
// way round, an empty text would be written as `"target_field":""`.
Attr TargetField(
    std::string description = "The field to assign the converted value to, by default `field` is updated in-place.") {
  return Text("target_field", std::move(description));
}
// Goes through Bool, so the member is written in either state and carries a default.
// `network_direction` is the entry that passes true; without configuration it gives
// `"ignore_missing":true`, where the others give false. The `fingerprint` processor declares the
// attribute itself, since its wording is about several fields.
Attr IgnoreMissing(bool def = false) {
  return Bool(
      "ignore_missing", def,
      "If `true` and `field` does not exist or is `null`, the processor quietly exits without modifying the document.");
}
// field, target_field and ignore_missing, as many processors begin.
std::vector<Attr> Fields(std::vector<Attr> own = {}, Attr target = TargetField()) {
  // This order becomes the order of the JSON members, and an entry's own attributes follow the
  // three shared ones. For `convert` with field `a` and type `long`, the part after the common
  // members is `"field":"a","ignore_missing":false,"type":"long"`; target_field is skipped because
  // it is empty. Entries that need another order, such as `csv` with its target_fields in second
  // place, list their attributes in full.
  std::vector<Attr> out = {Field(), std::move(target), IgnoreMissing()};
  // `own` was passed by value, so its elements can be moved out without touching anything the
  // caller holds.
  for (auto& a : own) out.push_back(std::move(a));
  return out;
}

// Each entry gives key, description, common flag and attributes by position, so it depends on the
// member order of Processor. The order of attributes is part of the output: moving one changes the
// JSON text, and with it the digest used as identifier. With false as the flag, `geoip` and
// `user_agent` have none of the common attributes in their schema or JSON. The key serves twice,
// as suffix of the data source name and as the wrapping JSON member, so renaming one changes both.
std::vector<Processor> Build() {
  // clang-format off
  return {
      {"append", "Appends one or more values to an existing array if the field already exists and it is an array.", true,
       {Field("The field to be appended to."),
        List("value", "The value to be appended.").Required().AtLeastOne(),
        Bool("allow_duplicates", true, "If `false`, the processor does not append values already present in the field."),
        Text("media_type", "The media type for encoding value. Applies only when value is a template snippet. Must be one of `application/json`, `text/plain`, or `application/x-www-form-urlencoded`. Only supported from version 7.15.")}},
      {"bytes", "Converts a human readable byte value (e.g. 1kb) to its value in bytes (e.g. 1024).", true, Fields()},
      {"circle", "Converts circle definitions of shapes to regular polygons which approximate them.", true,
       Fields({Number("error_distance", "The difference between the resulting inscribed distance from center to side and the circle's radius (measured in meters for `geo_shape`, unit-less for `shape`)").Required(),
               Text("shape_type", "Which field mapping type is to be used when processing the circle.").Required().OneOf({"geo_shape", "shape"})})},
      {"community_id", "Computes the Community ID for network flow data as defined in the Community ID Specification.", true,
       {Text("source_ip", "Field containing the source IP address."),
        Integer("source_port", "Field containing the source port."),
        Text("destination_ip", "Field containing the destination IP address."),
        Integer("destination_port", "Field containing the destination port."),
        Text("iana_number", "Field containing the IANA number."),
        Integer("icmp_type", "Field containing the ICMP type."),
        Integer("icmp_code", "Field containing the ICMP code."),
        Text("transport", "Field containing the transport protocol. Used only when the `iana_number` field is not present."),
        TargetField("Output field for the community ID."),
        Integer("seed", "Seed for the community ID hash. Must be between 0 and 65535 (inclusive).").Always().Default(0).Between(0, 65535),
        IgnoreMissing()}},
      {"convert", "Converts a field in the currently ingested document to a different type, such as converting a string to an integer.", true,
       Fields({Text("type", "The type to convert the existing value to").Required().OneOf({"integer", "long", "float", "double", "string", "boolean", "ip", "auto"}, true)})},
      {"csv", "Extracts fields from CSV line out of a single text field within a document.", true,
       {Field("The field to extract data from."),
        List("target_fields", "The array of fields to assign extracted values to.").Required().AtLeastOne(),
        IgnoreMissing(),
        Text("separator", "Separator used in CSV, has to be single character string.").Always().Default(","),
        Text("quote", "Quote used in CSV, has to be single character string").Always().Default("\""),
        Bool("trim", false, "Trim whitespaces in unquoted fields."),
        Text("empty_value", "Value used to fill empty fields, empty fields will be skipped if this is not provided.")}},
      {"date", "Parses dates from fields, and then uses the date or timestamp as the timestamp for the document.", true,
       {Field("The field to get the date from."),
        TargetField("The field that will hold the parsed date.").Default("@timestamp"),
        List("formats", "An array of the expected date formats.").Required().AtLeastOne(),
        Text("timezone", "The timezone to use when parsing the date.").Default("UTC"),
        Text("locale", "The locale to use when parsing the date, relevant when parsing month names or week days.").Default("ENGLISH"),
        Text("output_format", "The format to use when writing the date to `target_field`.").Default("yyyy-MM-dd'T'HH:mm:ss.SSSXXX")}},
      {"date_index_name", "The purpose of this processor is to point documents to the right time based index based on a date or timestamp field in a document by using the date math index name support.", true,
       {Field("The field to get the date or timestamp from."),
        Text("index_name_prefix", "A prefix of the index name to be prepended before the printed date."),
        Text("date_rounding", "How to round the date when formatting the date into the index name.").Required().OneOf({"y", "M", "w", "d", "h", "m", "s"}),
        List("date_formats", "An array of the expected date formats for parsing dates / timestamps in the document being preprocessed."),
        Text("timezone", "The timezone to use when parsing the date and when date math index supports resolves expressions into concrete index names.").Default("UTC"),
        Text("locale", "The locale to use when parsing the date from the document being preprocessed, relevant when parsing month names or week days.").Default("ENGLISH"),
        Text("index_name_format", "The format to be used when printing the parsed date into the index name.").Default("yyyy-MM-dd")}},
      {"dissect", "Extracts structured fields out of a single text field within a document.", true,
       {Field("The field to dissect."),
        Text("pattern", "The pattern to apply to the field.").Required(),
        Text("append_separator", "The character(s) that separate the appended fields.").Always(),
        IgnoreMissing()}},
      {"dot_expander", "Expands a field with dots into an object field.", true,
       {Field("The field to expand into an object field. If set to `*`, all top-level fields will be expanded."),
        Text("path", "The field that contains the field to expand."),
        Bool("override", false, "Controls the behavior when there is already an existing nested object that conflicts with the expanded field.")}},
      {"drop", "Drops the document without raising any errors.", true, {}},
      {"enrich", "The enrich processor can enrich documents with data from another index.", true,
       Fields({Text("policy_name", "The name of the enrich policy to use.").Required(),
               Bool("override", true, "If processor will update fields with pre-existing non-null-valued field."),
               Integer("max_matches", "The maximum number of matched documents to include under the configured target field.").Always().Default(1),
               Text("shape_relation", "A spatial relation operator used to match the geoshape of incoming documents to documents in the enrich index.")},
              // Required, but an empty text is still left out.
              Attr(TargetField("Field added to incoming documents to contain enrich data.")).Required().OmitIfEmpty())},
      {"fail", "Raises an exception.", true, {Text("message", "The error message thrown by the processor.").Required()}},
      {"fingerprint", "Computes a hash of the document's content.", true,
       {List("fields", "Array of fields to include in the fingerprint.").Required().AtLeastOne(),
        TargetField("Output field for the fingerprint.").Default("fingerprint"),
        Bool("ignore_missing", false, "If `true`, the processor ignores any missing `fields`. If all fields are missing, the processor silently exits without modifying the document."),
        Text("salt", "Salt value for the hash function."),
        Text("method", "The hash method used to compute the fingerprint.").Default("SHA-1").OneOf({"MD5", "SHA-1", "SHA-256", "SHA-512", "MurmurHash3"})}},
      {"foreach", "Runs an ingest processor on each element of an array or object.", true,
       {Field("Field containing array or object values."),
        IgnoreMissing(),
        Json("processor", "Ingest processor to run on each element.").Required()}},
      {"geoip", "The geoip processor adds information about the geographical location of an IPv4 or IPv6 address.", false,
       {Field("The field to get the ip address from for the geographical lookup."),
        TargetField("The field that will hold the geographical information looked up from the MaxMind database.").Default("geoip"),
        IgnoreMissing(),
        Text("database_file", "The database filename referring to a database the module ships with (GeoLite2-City.mmdb, GeoLite2-Country.mmdb, or GeoLite2-ASN.mmdb) or a custom database in the configuration directory of the geoip module."),
        Set("properties", "Controls what properties are added to the `target_field` based on the geoip lookup."),
        Bool("first_only", true, "If `true` only first found geoip data will be returned, even if field contains array.")}},
      {"grok", "Extracts structured fields out of a single text field within a document.", true,
       {Field("The field to use for grok expression parsing"),
        List("patterns", "An ordered list of grok expression to match and extract named captures with. Returns on the first expression in the list that matches.").Required().AtLeastOne(),
        Map("pattern_definitions", "A map of pattern-name and pattern tuples defining custom patterns to be used by the current processor. Patterns matching existing names will override the pre-existing definition."),
        Text("qms_compatibility", "Must be disabled or v1. If v1, the processor uses patterns with the field names of the common event schema (QMS). Supported from version 7.16.").OneOf({"disabled", "v1"}),
        Bool("trace_match", false, "when true, `_ingest._grok_match_index` will be inserted into your matched document's metadata with the index into the pattern found in `patterns` that matched."),
        IgnoreMissing()}},
      {"gsub", "Converts a string field by applying a regular expression and a replacement.", true,
       Fields({Text("pattern", "The pattern to be replaced.").Required(),
               Text("replacement", "The string to replace the matching patterns with.").Required()})},
      {"html_strip", "Removes HTML tags from the field.", true, Fields()},
      {"join", "Joins each element of an array into a single string using a separator character between each element.", true,
       {Field("Field containing array values to join."),
        Text("separator", "The separator character.").Required(),
        TargetField("The field to assign the joined value to, by default `field` is updated in-place.")}},
      {"json", "Converts a JSON string into a structured JSON object.", true,
       {Field("The field to be parsed."),
        TargetField("The field that the converted structured object will be written into. Any existing content in this field will be overwritten."),
        Flag("add_to_root", "Flag that forces the parsed JSON to be added at the top level of the document. `target_field` must not be set when this option is chosen."),
        Text("add_to_root_conflict_strategy", "When set to `replace`, root fields that conflict with fields from the parsed JSON will be overridden. When set to `merge`, conflicting fields will be merged. Only applicable if `add_to_root` is set to `true`.").OneOf({"replace", "merge"}),
        Bool("allow_duplicate_keys", false, "When set to `true`, the JSON parser will not fail if the JSON contains duplicate keys. Instead, the last encountered value for any duplicate key wins.").OnlyTrue()}},
      {"kv", "This processor helps automatically parse messages (or specific event fields) which are of the foo=bar variety.", true,
       Fields({Text("field_split", "Regex pattern to use for splitting key-value pairs.").Required(),
               Text("value_split", "Regex pattern to use for splitting the key from the value within a key-value pair.").Required(),
               Set("include_keys", "List of keys to filter and insert into document. Defaults to including all keys").AtLeastOne(),
               Set("exclude_keys", "List of keys to exclude from document").AtLeastOne(),
               Text("prefix", "Prefix to be added to extracted keys."),
               Text("trim_key", "String of characters to trim from extracted keys."),
               Text("trim_value", "String of characters to trim from extracted values."),
               Bool("strip_brackets", false, "If `true` strip brackets `()`, `<>`, `[]` as well as quotes `'` and `\"` from extracted values.")},
              TargetField("The field to insert the extracted keys into. Defaults to the root of the document."))},
      {"lowercase", "Converts a string to its lowercase equivalent. If the field is an array of strings, all members of the array will be converted.", true, Fields()},
      {"network_direction", "Calculates the network direction given a source IP address, destination IP address, and a list of internal networks.", true,
       {Text("source_ip", "Field containing the source IP address."),
        Text("destination_ip", "Field containing the destination IP address."),
        TargetField("Output field for the network direction."),
        Set("internal_networks", "List of internal networks.").AtLeastOne().ExactlyOne({"internal_networks", "internal_networks_field"}),
        Text("internal_networks_field", "A field on the given document to read the internal_networks configuration from.").ExactlyOne({"internal_networks", "internal_networks_field"}),
        IgnoreMissing(true)}},
      {"pipeline", "Executes another pipeline.", true, {Text("name", "The name of the pipeline to execute.").Required()}},
      {"registered_domain", "Extracts the registered domain (also known as the effective top-level domain or eTLD), sub-domain, and top-level domain from a fully qualified domain name (FQDN).", true,
       Fields({}, TargetField("Object field containing extracted domain components. If an `<empty string>`, the processor adds components to the document's root."))},
      {"remove", "Removes existing fields. If one field doesn't exist, an exception will be thrown.", true,
       {Set("field", "Fields to be removed.").Required().AtLeastOne(), IgnoreMissing()}},
      {"rename", "Renames an existing field.", true,
       Fields({}, TargetField("The new name of the field.").Required().OmitIfEmpty())},
      {"script", "Runs an inline or stored script on incoming documents.", true,
       {Text("lang", "Script language."),
        Text("script_id", "ID of a stored script. If no `source` is specified, this parameter is required.").Key("id").ExactlyOne({"script_id", "source"}),
        Text("source", "Inline script. If no id is specified, this parameter is required.").ExactlyOne({"script_id", "source"}),
        Json("params", "Object containing parameters for the script.")}},
      {"set", "Sets one field and associates it with the specified value.", true,
       {Field("The field to insert, upsert, or update."),
        Text("value", "The value to be set for the field. Supports template snippets. May specify only one of `value` or `copy_from`.").ExactlyOne({"copy_from", "value"}),
        Text("copy_from", "The origin field which will be copied to `field`, cannot set `value` simultaneously.").ExactlyOne({"copy_from", "value"}),
        Bool("override", true, "If processor will update fields with pre-existing non-null-valued field."),
        Bool("ignore_empty_value", false, "If `true` and `value` is a template snippet that evaluates to `null` or the empty string, the processor quietly exits without modifying the document"),
        Text("media_type", "The media type for encoding value.").Default("application/json")}},
      {"set_security_user", "Sets user-related details (such as username, roles, email, full_name, metadata, api_key, realm and authentication_type) from the current authenticated user to the current document by pre-processing the ingest.", true,
       {Field("The field to store the user information into."),
        Set("properties", "Controls what user related properties are added to the `field`.").AtLeastOne()}},
      {"sort", "Sorts the elements of an array ascending or descending.", true,
       {Field("The field to be sorted"),
        Text("order", "The sort order to use. Accepts `asc` or `desc`.").Default("asc").OneOf({"asc", "desc"}),
        TargetField("The field to assign the sorted value to, by default `field` is updated in-place")}},
      {"split", "Splits a field into an array using a separator character.", true,
       Fields({Text("separator", "A regex which matches the separator, eg `,` or `\\s+`").Required(),
               Bool("preserve_trailing", false, "Preserves empty trailing fields, if any.")})},
      {"trim", "Trims whitespace from field. If the field is an array of strings, all members of the array will be trimmed.", true, Fields()},
      {"uppercase", "Converts a string to its uppercase equivalent. If the field is an array of strings, all members of the array will be converted.", true, Fields()},
      {"uri_parts", "Parses a Uniform Resource Identifier (URI) string and extracts its components as an object.", true,
       {Field("Field containing the URI string."),
        TargetField("Output field for the URI object."),
        Bool("keep_original", true, "If true, the processor copies the unparsed URI to `<target_field>.original.`"),
        Bool("remove_if_successful", false, "If `true`, the processor removes the `field` after parsing the URI string. If parsing fails, the processor does not remove the `field`.")}},
      {"urldecode", "URL-decodes a string. If the field is an array of strings, all members of the array will be decoded.", true, Fields()},
      {"user_agent", "Extracts details from the user agent string a browser sends with its web requests.", false,
       {Field("The field containing the user agent string."),
        TargetField("The field that will be filled with the user agent details."),
        IgnoreMissing(),
        Text("regex_file", "The name of a file of regular expressions for parsing the user agent string, in the user-agent configuration directory."),
        Set("properties", "Controls what properties are added to `target_field`.").AtLeastOne(),
        Bool("extract_device_type", false, "Extracts device type from the user agent string on a best-effort basis. Supported only starting from version 8.0").OnlyTrue()}},
  };
  // clang-format on
}

}  // namespace

// Hands out the same vector on each call. Callers may keep references to its elements for the life
// of the program, and the data sources do so: their read handlers refer to a Processor in this
// table. Returning by value, or changing the vector after it is built, would break those
// references.
const std::vector<Processor>& Table() {
  // Build runs on the first call only, and the language makes that first initialisation safe when
  // several threads arrive at once. Because the table is built on use and not at load time, it
  // does not depend on the order in which globals of other source files are initialised. Being
  // const, the vector cannot grow, so its elements stay at their addresses.
  static const std::vector<Processor> table = Build();
  return table;
}

}  // namespace ferrisk::ingest::processor
