// The processor data sources through the older framework's protocol server: the rendered text of
// each processor, minimal and with every attribute, its identifier, and what is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "internal/ferrisk/ingest/ingest.h"
#include "libs/sdk/schema/grpc_provider.h"
#include "libs/tfplugin/tf5to6/tf5to6.h"
#include "testing/tfharness/harness.h"

namespace {

using nlohmann::json;
using tfharness::Terraform;

// Only data sources are registered: there is no connection schema, no resource and no configure
// function, because a processor is rendered from its configuration alone. No fake cluster is
// needed, unlike in the suites built on ProviderCase.
std::shared_ptr<tfplugin::tfprotov6::ProviderServer> NewServer() {
  auto p = std::make_shared<sdk::schema::Provider>();
  for (auto& [name, d] : ferrisk::ingest::DataSourceProcessors()) p->DataSourcesMap.emplace(name, std::move(d));
  return tfplugin::tf5to6::UpgradeServer(sdk::schema::NewGRPCProviderServer(p));
}

// GoogleTest creates a new fixture object for each test, so each test gets its own provider and no
// state passes between them.
class Processors : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server is created and configured before any read. A failed ASSERT in SetUp makes
    // GoogleTest skip the test body, so the tests can use tf without checking it.
    tf = std::make_unique<Terraform>(NewServer());
    auto d = tf->Configure(json::object());
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  }
  // The json and id of a read, or the diagnostics' text.
  std::pair<json, std::string> Read(const std::string& key, const json& config) {
    // Keys are the part of the type name after the common prefix: "append" reads
    // orvalis_ferrisk_ingest_processor_append.
    auto [state, d] = tf->ReadData("orvalis_ferrisk_ingest_processor_" + key, config);
    // On failure the first half is JSON null and the second holds the text, so callers check that
    // the text is empty before they look at the result.
    if (tfharness::HasError(d)) return {json(), tfharness::Text(d)};
    return {json{{"json", Terraform::Attr(state, "json")}, {"id", Terraform::Attr(state, "id")}}, ""};
  }
  // The errors of a read, each "summary" or "summary: detail", sorted.
  std::vector<std::string> Errors(const std::string& key, const json& config) {
    auto [state, d] = tf->ReadData("orvalis_ferrisk_ingest_processor_" + key, config);
    std::vector<std::string> out;
    for (const auto& e : d) {
      // Warnings are skipped. The separator is added only when there is a detail, so a message
      // made of a summary alone is compared without a trailing colon.
      if (e.error) out.push_back(e.detail.empty() ? e.summary : e.summary + ": " + e.detail);
    }
    // Sorting makes the result independent of the order in which attributes are validated. The
    // expected lists have to be written in sorted order too.
    std::sort(out.begin(), out.end());
    return out;
  }
  std::unique_ptr<Terraform> tf;
};

// Adds the outer lines around member lines that are already indented by two spaces. Indentation is
// one space per level, so the key sits at one and its members at two. There is no newline after
// the last brace, and adding one would change the text as well as the SHA-1 taken from it.
std::string Wrap(const std::string& key, const std::string& members) {
  return "{\n \"" + key + "\": {\n" + members + "\n }\n}";
}

// Every common attribute set; the on_failure element's members are sorted and re-indented.
const json kCommonConfig = {{"description", "d"},
                            {"if", "ctx.a < 1 && ctx.b > 2"},
                            {"ignore_failure", true},
                            {"on_failure", json::array({R"({"set": {"value": 1, "field": "x"}})"})},
                            {"tag", "t"}};
const std::string kCommonText = R"(  "description": "d",
  "if": "ctx.a \u003c 1 \u0026\u0026 ctx.b \u003e 2",
  "ignore_failure": true,
  "on_failure": [
   {
    "set": {
     "field": "x",
     "value": 1
    }
   }
  ],
  "tag": "t")";
// Of the five common attributes, ignore_failure is the one printed even when it is not configured.
// The other four are left out.
const std::string kNoFailure = "  \"ignore_failure\": false";

// Works on its own copy and overwrites keys of the same name, so a case should not set common
// attributes itself when it asks for the full form.
json WithCommon(json config) {
  for (const auto& [k, v] : kCommonConfig.items()) config[k] = v;
  return config;
}

// One configuration and the text it must render to. The position of a case matters as well,
// because its identifier is looked up in kIds by index.
struct Case {
  std::string key;
  json config;
  std::string members;  // the processor object's lines, without the common members
  // Drives both sides of the comparison: the test adds the common attributes to the configuration,
  // and Expected puts kCommonText in front of the members.
  bool full = false;    // the common attributes set as well
  // False for geoip and user_agent, whose schemas lack the common attributes. Keep full false in
  // that case, since the test would otherwise add attributes the schema doesn't know, while
  // Expected would ignore the flag.
  bool common = true;
};

// Members follow a fixed order for each processor, not the alphabet or the configuration. Lists
// keep their order, so append gives "b", "a" as configured. Sets come out in an order that depends
// on their content alone: properties x, y, z and include_keys z, x, y both give y, x, z, and
// remove turns b, a, b into a, b. Maps and embedded JSON objects have their keys sorted, as in
// pattern_definitions, where A precedes Z. Numbers in embedded JSON keep large integers exact, as
// with 9007199254740993, while 2.50 becomes 2.5.
std::vector<Case> Cases() {
  // Whether an empty or zero value is printed depends on the attribute. The community_id
  // source_port 0 vanishes, but the enrich max_matches 0 stays. An explicitly empty timezone is
  // dropped although an unset one prints "UTC", while an empty gsub replacement is kept. False
  // values of add_to_root disappear, whereas ignore_missing is printed as false. Script params of
  // "{}", "null" or "" are all left out, yet a foreach processor of "null" is printed as null. The
  // script_id attribute is rendered as "id".
  std::vector<Case> cases = {
      {"append", {{"field", "tags"}, {"value", {"production"}}}, R"(  "field": "tags",
  "value": [
   "production"
  ],
  "allow_duplicates": true)"},
      {"append",
       {{"field", "tags"}, {"value", {"b", "a"}}, {"allow_duplicates", false}, {"media_type", "text/plain"}},
       R"(  "field": "tags",
  "value": [
   "b",
   "a"
  ],
  "allow_duplicates": false,
  "media_type": "text/plain")",
       true},
      {"circle", {{"field", "shape"}, {"error_distance", 10}, {"shape_type", "geo_shape"}}, R"(  "field": "shape",
  "ignore_missing": false,
  "error_distance": 10,
  "shape_type": "geo_shape")"},
      {"circle",
       {{"field", "shape"},
        {"target_field", "poly"},
        {"ignore_missing", true},
        {"error_distance", 0.5},
        {"shape_type", "shape"}},
       R"(  "field": "shape",
  "target_field": "poly",
  "ignore_missing": true,
  "error_distance": 0.5,
  "shape_type": "shape")",
       true},
      {"community_id", json::object(), R"(  "seed": 0,
  "ignore_missing": false)"},
      {"community_id", {{"source_port", 0}, {"source_ip", ""}}, R"(  "seed": 0,
  "ignore_missing": false)"},
      {"community_id",
       {{"source_ip", "s.ip"},
        {"source_port", 1},
        {"destination_ip", "d.ip"},
        {"destination_port", 2},
        {"iana_number", "6"},
        {"icmp_type", 3},
        {"icmp_code", 4},
        {"transport", "tcp"},
        {"target_field", "cid"},
        {"seed", 65535},
        {"ignore_missing", true}},
       R"(  "source_ip": "s.ip",
  "source_port": 1,
  "destination_ip": "d.ip",
  "destination_port": 2,
  "iana_number": "6",
  "icmp_type": 3,
  "icmp_code": 4,
  "transport": "tcp",
  "target_field": "cid",
  "seed": 65535,
  "ignore_missing": true)",
       true},
      {"convert", {{"field", "n"}, {"type", "Integer"}}, R"(  "field": "n",
  "ignore_missing": false,
  "type": "Integer")"},
      {"convert",
       {{"field", "n"}, {"target_field", "m"}, {"ignore_missing", true}, {"type", "auto"}},
       R"(  "field": "n",
  "target_field": "m",
  "ignore_missing": true,
  "type": "auto")",
       true},
      {"csv", {{"field", "line"}, {"target_fields", {"a", "b"}}}, R"(  "field": "line",
  "target_fields": [
   "a",
   "b"
  ],
  "ignore_missing": false,
  "separator": ",",
  "quote": "\"",
  "trim": false)"},
      {"csv",
       {{"field", "line"},
        {"target_fields", {"b"}},
        {"ignore_missing", true},
        {"separator", ";;"},
        {"quote", "'"},
        {"trim", true},
        {"empty_value", "-"}},
       R"(  "field": "line",
  "target_fields": [
   "b"
  ],
  "ignore_missing": true,
  "separator": ";;",
  "quote": "'",
  "trim": true,
  "empty_value": "-")",
       true},
      {"date", {{"field", "ts"}, {"formats", {"ISO8601"}}}, R"(  "field": "ts",
  "target_field": "@timestamp",
  "formats": [
   "ISO8601"
  ],
  "timezone": "UTC",
  "locale": "ENGLISH",
  "output_format": "yyyy-MM-dd'T'HH:mm:ss.SSSXXX")"},
      {"date",
       {{"field", "ts"},
        {"target_field", "when"},
        {"formats", {"UNIX", "ISO8601"}},
        {"timezone", ""},
        {"locale", "FRENCH"},
        {"output_format", "yyyy"}},
       R"(  "field": "ts",
  "target_field": "when",
  "formats": [
   "UNIX",
   "ISO8601"
  ],
  "locale": "FRENCH",
  "output_format": "yyyy")",
       true},
      {"date_index_name", {{"field", "ts"}, {"date_rounding", "M"}}, R"(  "field": "ts",
  "date_rounding": "M",
  "timezone": "UTC",
  "locale": "ENGLISH",
  "index_name_format": "yyyy-MM-dd")"},
      {"date_index_name",
       {{"field", "ts"},
        {"index_name_prefix", "logs-"},
        {"date_rounding", "m"},
        {"date_formats", {"b", "a"}},
        {"timezone", "Europe/Paris"},
        {"locale", ""},
        {"index_name_format", "yyyy"}},
       R"(  "field": "ts",
  "index_name_prefix": "logs-",
  "date_rounding": "m",
  "date_formats": [
   "b",
   "a"
  ],
  "timezone": "Europe/Paris",
  "index_name_format": "yyyy")",
       true},
      {"dissect", {{"field", "msg"}, {"pattern", "%{a} %{b}"}}, R"(  "field": "msg",
  "pattern": "%{a} %{b}",
  "append_separator": "",
  "ignore_missing": false)"},
      {"dissect",
       {{"field", "msg"}, {"pattern", "%{a}"}, {"append_separator", "-"}, {"ignore_missing", true}},
       R"(  "field": "msg",
  "pattern": "%{a}",
  "append_separator": "-",
  "ignore_missing": true)",
       true},
      {"dot_expander", {{"field", "a.b"}}, R"(  "field": "a.b",
  "override": false)"},
      {"dot_expander",
       {{"field", "*"}, {"path", "x"}, {"override", true}},
       R"(  "field": "*",
  "path": "x",
  "override": true)",
       true},
      {"drop", json::object(), ""},
      {"drop", json::object(), "", true},
      {"enrich", {{"field", "ip"}, {"target_field", "geo"}, {"policy_name", "p"}}, R"(  "field": "ip",
  "target_field": "geo",
  "ignore_missing": false,
  "policy_name": "p",
  "override": true,
  "max_matches": 1)"},
      {"enrich", {{"field", "ip"}, {"target_field", ""}, {"policy_name", "p"}}, R"(  "field": "ip",
  "ignore_missing": false,
  "policy_name": "p",
  "override": true,
  "max_matches": 1)"},
      {"enrich",
       {{"field", "ip"},
        {"target_field", "geo"},
        {"ignore_missing", true},
        {"policy_name", "p"},
        {"override", false},
        {"max_matches", 0},
        {"shape_relation", "INTERSECTS"}},
       R"(  "field": "ip",
  "target_field": "geo",
  "ignore_missing": true,
  "policy_name": "p",
  "override": false,
  "max_matches": 0,
  "shape_relation": "INTERSECTS")",
       true},
      {"fail", {{"message", "boom"}}, R"(  "message": "boom")"},
      {"fail", {{"message", "a \"q\"\n"}}, R"(  "message": "a \"q\"\n")", true},
      {"fingerprint", {{"fields", {"a"}}}, R"(  "fields": [
   "a"
  ],
  "target_field": "fingerprint",
  "ignore_missing": false,
  "method": "SHA-1")"},
      {"fingerprint",
       {{"fields", {"z", "a"}},
        {"target_field", "fp"},
        {"ignore_missing", true},
        {"salt", "s"},
        {"method", "MurmurHash3"}},
       R"(  "fields": [
   "z",
   "a"
  ],
  "target_field": "fp",
  "ignore_missing": true,
  "salt": "s",
  "method": "MurmurHash3")",
       true},
      {"foreach",
       {{"field", "items"}, {"processor", R"({"uppercase": {"field": "_ingest._value"}})"}},
       R"(  "field": "items",
  "ignore_missing": false,
  "processor": {
   "uppercase": {
    "field": "_ingest._value"
   }
  })"},
      {"foreach", {{"field", "items"}, {"processor", "null"}}, R"(  "field": "items",
  "ignore_missing": false,
  "processor": null)"},
      {"foreach",
       {{"field", "items"},
        {"ignore_missing", true},
        {"processor", R"({"b":2.50,"a":[1,{}],"c":null,"d":9007199254740993})"}},
       R"(  "field": "items",
  "ignore_missing": true,
  "processor": {
   "a": [
    1,
    {}
   ],
   "b": 2.5,
   "c": null,
   "d": 9007199254740993
  })",
       true},
      {"geoip",
       {{"field", "ip"}},
       R"(  "field": "ip",
  "target_field": "geoip",
  "ignore_missing": false,
  "first_only": true)",
       false,
       false},
      {"geoip",
       {{"field", "ip"},
        {"target_field", "loc"},
        {"ignore_missing", true},
        {"database_file", "GeoLite2-ASN.mmdb"},
        {"properties", {"x", "y", "z"}},
        {"first_only", false}},
       R"(  "field": "ip",
  "target_field": "loc",
  "ignore_missing": true,
  "database_file": "GeoLite2-ASN.mmdb",
  "properties": [
   "y",
   "x",
   "z"
  ],
  "first_only": false)",
       false,
       false},
      {"grok", {{"field", "message"}, {"patterns", {"%{WORD:w}"}}}, R"(  "field": "message",
  "patterns": [
   "%{WORD:w}"
  ],
  "trace_match": false,
  "ignore_missing": false)"},
      {"grok",
       {{"field", "message"},
        {"patterns", {"%{B:b}", "%{A:a}"}},
        {"pattern_definitions", {{"Z", "z+"}, {"A", "(?<n>a)"}}},
        {"qms_compatibility", "v1"},
        {"trace_match", true},
        {"ignore_missing", true}},
       R"~(  "field": "message",
  "patterns": [
   "%{B:b}",
   "%{A:a}"
  ],
  "pattern_definitions": {
   "A": "(?\u003cn\u003ea)",
   "Z": "z+"
  },
  "qms_compatibility": "v1",
  "trace_match": true,
  "ignore_missing": true)~",
       true},
      {"gsub", {{"field", "f"}, {"pattern", "\\."}, {"replacement", ""}}, R"(  "field": "f",
  "ignore_missing": false,
  "pattern": "\\.",
  "replacement": "")"},
      {"gsub",
       {{"field", "f"}, {"target_field", "g"}, {"ignore_missing", true}, {"pattern", "x"}, {"replacement", "y"}},
       R"(  "field": "f",
  "target_field": "g",
  "ignore_missing": true,
  "pattern": "x",
  "replacement": "y")",
       true},
      {"join", {{"field", "arr"}, {"separator", ""}}, R"(  "field": "arr",
  "separator": "")"},
      {"join",
       {{"field", "arr"}, {"separator", ","}, {"target_field", "joined"}},
       R"(  "field": "arr",
  "separator": ",",
  "target_field": "joined")",
       true},
      {"json", {{"field", "raw"}, {"add_to_root", false}, {"allow_duplicate_keys", false}}, R"(  "field": "raw")"},
      {"json",
       {{"field", "raw"},
        {"target_field", "parsed"},
        {"add_to_root", true},
        {"add_to_root_conflict_strategy", "merge"},
        {"allow_duplicate_keys", true}},
       R"(  "field": "raw",
  "target_field": "parsed",
  "add_to_root": true,
  "add_to_root_conflict_strategy": "merge",
  "allow_duplicate_keys": true)",
       true},
      {"kv", {{"field", "m"}, {"field_split", " "}, {"value_split", "="}}, R"(  "field": "m",
  "ignore_missing": false,
  "field_split": " ",
  "value_split": "=",
  "strip_brackets": false)"},
      {"kv",
       {{"field", "m"},
        {"target_field", "kv"},
        {"ignore_missing", true},
        {"field_split", "&"},
        {"value_split", ":"},
        {"include_keys", {"z", "x", "y"}},
        {"exclude_keys", {"abc", "a"}},
        {"prefix", "p_"},
        {"trim_key", "k"},
        {"trim_value", "v"},
        {"strip_brackets", true}},
       R"(  "field": "m",
  "target_field": "kv",
  "ignore_missing": true,
  "field_split": "\u0026",
  "value_split": ":",
  "include_keys": [
   "y",
   "x",
   "z"
  ],
  "exclude_keys": [
   "a",
   "abc"
  ],
  "prefix": "p_",
  "trim_key": "k",
  "trim_value": "v",
  "strip_brackets": true)",
       true},
      {"network_direction", {{"internal_networks_field", "nets"}}, R"(  "internal_networks_field": "nets",
  "ignore_missing": true)"},
      {"network_direction", {{"internal_networks_field", ""}}, R"(  "ignore_missing": true)"},
      {"network_direction",
       {{"source_ip", "s"},
        {"destination_ip", "d"},
        {"target_field", "dir"},
        {"internal_networks", {"private", "loopback"}},
        {"ignore_missing", false}},
       R"(  "source_ip": "s",
  "destination_ip": "d",
  "target_field": "dir",
  "internal_networks": [
   "loopback",
   "private"
  ],
  "ignore_missing": false)",
       true},
      {"pipeline", {{"name", "other"}}, R"(  "name": "other")"},
      {"pipeline", {{"name", "other"}}, R"(  "name": "other")", true},
      {"remove", {{"field", {"b", "a", "b"}}}, R"(  "field": [
   "a",
   "b"
  ],
  "ignore_missing": false)"},
      {"remove",
       {{"field", {"x"}}, {"ignore_missing", true}},
       R"(  "field": [
   "x"
  ],
  "ignore_missing": true)",
       true},
      {"rename", {{"field", "a"}, {"target_field", "b"}}, R"(  "field": "a",
  "target_field": "b",
  "ignore_missing": false)"},
      {"rename", {{"field", "a"}, {"target_field", ""}}, R"(  "field": "a",
  "ignore_missing": false)"},
      {"rename",
       {{"field", "a"}, {"target_field", "b"}, {"ignore_missing", true}},
       R"(  "field": "a",
  "target_field": "b",
  "ignore_missing": true)",
       true},
      {"script", {{"source", "ctx.x = 1"}}, R"(  "source": "ctx.x = 1")"},
      {"script", {{"script_id", "stored"}, {"params", "{}"}}, R"(  "id": "stored")"},
      {"script", {{"source", "s"}, {"params", "null"}}, R"(  "source": "s")"},
      {"script", {{"source", "s"}, {"params", ""}}, R"(  "source": "s")"},
      {"script",
       {{"lang", "lullscript"},
        {"source", "ctx.n = params.n"},
        {"params", R"({"n": 2, "a": "<", "m": {"y": [true], "x": 1e-7}})"}},
       R"(  "lang": "lullscript",
  "source": "ctx.n = params.n",
  "params": {
   "a": "\u003c",
   "m": {
    "x": 1e-7,
    "y": [
     true
    ]
   },
   "n": 2
  })",
       true},
      {"set", {{"field", "f"}, {"value", "v"}}, R"(  "field": "f",
  "value": "v",
  "override": true,
  "ignore_empty_value": false,
  "media_type": "application/json")"},
      {"set", {{"field", "f"}, {"value", ""}}, R"(  "field": "f",
  "override": true,
  "ignore_empty_value": false,
  "media_type": "application/json")"},
      {"set", {{"field", "f"}, {"copy_from", "g"}, {"media_type", ""}}, R"(  "field": "f",
  "copy_from": "g",
  "override": true,
  "ignore_empty_value": false)"},
      {"set",
       {{"field", "f"},
        {"copy_from", "g"},
        {"override", false},
        {"ignore_empty_value", true},
        {"media_type", "text/plain"}},
       R"(  "field": "f",
  "copy_from": "g",
  "override": false,
  "ignore_empty_value": true,
  "media_type": "text/plain")",
       true},
      {"set_security_user", {{"field", "user"}}, R"(  "field": "user")"},
      {"set_security_user",
       {{"field", "user"}, {"properties", {"username", "roles"}}},
       R"(  "field": "user",
  "properties": [
   "roles",
   "username"
  ])",
       true},
      {"sort", {{"field", "arr"}}, R"(  "field": "arr",
  "order": "asc")"},
      {"sort",
       {{"field", "arr"}, {"order", "desc"}, {"target_field", "sorted"}},
       R"(  "field": "arr",
  "order": "desc",
  "target_field": "sorted")",
       true},
      {"split", {{"field", "s"}, {"separator", ""}}, R"(  "field": "s",
  "ignore_missing": false,
  "separator": "",
  "preserve_trailing": false)"},
      {"split",
       {{"field", "s"},
        {"target_field", "parts"},
        {"ignore_missing", true},
        {"separator", "\\s+"},
        {"preserve_trailing", true}},
       R"(  "field": "s",
  "target_field": "parts",
  "ignore_missing": true,
  "separator": "\\s+",
  "preserve_trailing": true)",
       true},
      {"uri_parts", {{"field", "url"}}, R"(  "field": "url",
  "keep_original": true,
  "remove_if_successful": false)"},
      {"uri_parts",
       {{"field", "url"}, {"target_field", "u"}, {"keep_original", false}, {"remove_if_successful", true}},
       R"(  "field": "url",
  "target_field": "u",
  "keep_original": false,
  "remove_if_successful": true)",
       true},
      {"user_agent",
       {{"field", "agent"}, {"extract_device_type", false}},
       R"(  "field": "agent",
  "ignore_missing": false)",
       false,
       false},
      {"user_agent",
       {{"field", "agent"},
        {"target_field", "ua"},
        {"ignore_missing", true},
        {"regex_file", "r.yml"},
        {"properties", {"name", "os"}},
        {"extract_device_type", true}},
       R"(  "field": "agent",
  "target_field": "ua",
  "ignore_missing": true,
  "regex_file": "r.yml",
  "properties": [
   "os",
   "name"
  ],
  "extract_device_type": true)",
       false,
       false},
  };
  // Those made of field, target_field and ignore_missing alone.
  for (const char* key : {"bytes", "html_strip", "lowercase", "registered_domain", "trim", "uppercase", "urldecode"}) {
    // An empty target_field is left out of the text, while ignore_missing is printed as false
    // without being configured.
    cases.push_back({key, {{"field", "f"}, {"target_field", ""}}, "  \"field\": \"f\",\n  \"ignore_missing\": false"});
    // The full form sets all three attributes plus the common ones. Two cases for each of the
    // seven keys make up the last fourteen entries, so their identifiers are the last fourteen of
    // kIds.
    cases.push_back({key,
                     {{"field", "f"}, {"target_field", "g"}, {"ignore_missing", true}},
                     "  \"field\": \"f\",\n  \"target_field\": \"g\",\n  \"ignore_missing\": true",
                     true});
  }
  // The order is part of the contract with kIds: a case inserted in the middle needs its
  // identifier inserted at the same position, or the identifiers after it are compared with the
  // wrong texts.
  return cases;
}

// The identifiers of the cases, in their order: SHA-1 of each expected text, taken with a separate tool.
const std::vector<std::string> kIds = {
    "ac8bcd1255b68cd6cf40b9b573fc7fb02849298d", "0db2eb92dd7b5c2bad752607c1fe84c8d7cc52f9",
    "32ba6d4b40999ff589749589af05b9f4d976a70f", "283da48c489cbda47990ea1bbd8bfc997c264d0f",
    "3cc32d72f20764fb0b13afa6a91827382a393a09", "3cc32d72f20764fb0b13afa6a91827382a393a09",
    "c154dcb9c8f4a80c2a333081049f772797993e19", "1b12afb7139da10deb600463774e9d6d1487b836",
    "441f9cc5dc087c901aed551d5d3a54ba2df3f5f1", "a08f8a9c9525964b0e97088963bc42b3e6086951",
    "18e9e7301febc37097e83ab34abdd1a48ae24341", "d312261f5dd44cde05f7c87627efa671b63c89f8",
    "bdac6fe2b2dae8242056476d293e8aa18b645aa6", "4e7071ec46f2d9dd4850f635d61d5c823e7c9502",
    "e0436787eae0af8c23139c039f42ba07695e236b", "6d783fa7b77bd0959f2aaed703acfb2e810810e9",
    "37b3c24fab47d4f65a50a5930f9788641d16eaaf", "d20298ebf7a5223bfa5ce44287e6ea65853c33a0",
    "82b2425e0b7b141fbfeff60ec718276387e2f2a3", "c3dadede7204a9f9cbb9f9b19304f07a4fdc62d3",
    "ef1f0d151b6ccd0c2f8ef26c1b4a049268dc9427", "b67354dc070462274ef4e5f136ea348ed7852f9b",
    "5fa1c6f2d0c43ef0cbb28474f7a7453dd40e30a3", "bddcc9df95bc5b84b8ef43b8010fdbe022e97943",
    "d04b6e2de2e67fbbafcb6634880235d3cd51bd67", "cd03712ac28bc386f56195329f42547598618148",
    "9aed62673b94b6499caba1786dac2f8cc17da5b0", "067356d2054cc3d7bd4b339b83acbc32d091cf20",
    "d16026b1a96610311c590ff2b85a4c96c6f17915", "24c0d55119b4c4891231a82794c90b138831f18e",
    "5edd9ad97186e1c43773ddb58f9fd9b50a59bb66", "e45a4ca722fe3c739b22f3af3901bbfe9ebfe026",
    "e7b8c3043f7d486348abeef4b65b8748e0b93ffc", "10c07aac0476302235ed3b953ce02a3da2ba8a78",
    "5713239e6cf8b63b9f79a2d161a6b3f756c8bf87", "e1172de40765d6fea85c1b211de675379e0d9cf6",
    "d22fa568a631ea98a94274523f2d39ffe93be898", "a9879c5c6664b8ad6f19ae98ed6ea6293a5a8bd5",
    "afd312c1fc3e79fb5229988073c761342c3b296f", "74500ff746611c1d5706451b392270ce32a5ff46",
    "a4b38f8b74f537633211105cc792654dd5608f64", "b5e55b3e788ca6aeebdd6b2651a99bbb1de29336",
    "36a7084bb3e6a666ce39d01bea26a846c6bf15f0", "1b1f7048e293dfc09d3a9af63ad9e5720c686380",
    "9f4a562a3967c9f0ac2cbbc9838a18c9ea4550bd", "c1b6dd79c385e374168a1f0932ff29680d161413",
    "e13c7728be07d0833b8566439b3294b834289a4b", "3701430a3cbc57910855cefdc051a385c9ffa430",
    "66b9924ec5f343504f2e412ec88f257c101392ee", "00313e89606b43223ba1afcabff490bdca1d1615",
    "0bb54566123b5ca33dea07877284747fa0c384f9", "0db1462a90304ed233b54bcad231d49fd1549d83",
    "541dd076577d41282f4fc83b1035c8dc67f0a42f", "d6ae8a8439b08e74fd1eda96e545b672783227a7",
    "b67a839bf86d62f3f4393fd823c2a59fdfc2e543", "34badf4a2e2ad7bf6a8a056bfb4237d51941840f",
    "34badf4a2e2ad7bf6a8a056bfb4237d51941840f", "ef54aefc56a452a4136017b7b5c9cb9b6a6f3e45",
    "ec463a28461708a6ba11827d789d71462013750f", "711189743105082650f23456d86cabf5931687cf",
    "32e221e68d8d3e1f4adc9a9e576cba30eaf86231", "b10b189576d978c7d92233a61fded712b1b267ea",
    "7bad512857066bf242072a19b584e38475fc68ee", "b5178afc2671638cc88303d20bc8e119bef290ca",
    "9cfe1de345125cb62eb586858ea001bbe3e34e41", "5bc6846fbb4e0e99d3bb6c8c000534c618317796",
    "e642bd49d517a242616ba4c6dfd098c5cd6fb16b", "d326041bac9d394ffdb02af841bdc119e43ad64d",
    "b1f0b424416f3561e9106cdfb1b6afda6ed57241", "ada3f3caf1d4490991c216ab31c9347b48aff9e6",
    "052127a430762139af751f749c3660182f223d7c", "2887cf06314f465462ea677393603b9b75b4a06f",
    "e9fa96ad2322dfd601d539836ee7e609b77fed3a", "eea76a76644b2ed986f3050f75322f1b68a0cd93",
    "6a0fb15beb1c64aa808096980e8597e9e8710068", "121c34ba44b4c561283a2f2e15530c3c24e9e952",
    "60aa4e670242e1b39d4b659c86af2bce0c3ca963", "7667d0382c1e8a2cd157d14d38fcd361bd6bd583",
    "569cfd749d84671fe518d709ee4e3768494d56e5", "0f78e2190e65802cac93e77e3600cb46f069db8c",
    "0722495a3b3fa7610ee423003d5a268cd4511ff3", "28331d1b24a9bef79e89c5bfaf9c6138175a80df",
    "10119e2896b3b7b1b9d01cf1332d5ba67277153b", "886e96790ec0781343d1747fe10c121c6665e81c",
    "ee2bbb9c652e9a0b857a2c64df3d95c40f29d5d8", "6fb4981b39e26ccf6286be2d8e162d6e3ee52aff",
};

// The text each case must give, and its identifier (SHA-1 of the text).
std::string Expected(const Case& c) {
  // The geoip and user_agent cases have no common part, not even the ignore_failure line.
  if (!c.common) return Wrap(c.key, c.members);
  const std::string& common = c.full ? kCommonText : kNoFailure;
  // The common lines come before the processor's own. For the short fail case that is the
  // ignore_failure line, a comma, then the message line. A drop has no members, so the comma must
  // be left off or the expected text would not be valid JSON.
  return Wrap(c.key, c.members.empty() ? common : common + ",\n" + c.members);
}

// Renders each case and compares text and identifier separately. The identifiers were computed
// outside this program, so a change in the hashing shows up even when the text is still right.
TEST_F(Processors, EveryProcessorMinimalAndFull) {
  std::set<std::string> seen;
  const auto cases = Cases();
  // Guards the indexing of kIds below, and catches a case added without its identifier.
  ASSERT_EQ(cases.size(), kIds.size());
  for (size_t i = 0; i < cases.size(); i++) {
    const Case& c = cases[i];
    seen.insert(c.key);
    auto [got, err] = Read(c.key, c.full ? WithCommon(c.config) : c.config);
    // Stops at the first refused configuration, because there is no text to compare, and prints
    // the diagnostics as the mismatch.
    ASSERT_EQ(err, "") << c.key << " " << c.config.dump();
    // Compares the text exactly, including indentation, member order and escapes. Parsing both
    // sides would hide such differences, and each of them changes the identifier.
    EXPECT_EQ(got["json"], Expected(c)) << c.key << " " << c.config.dump();
    // If the text matches and only this fails, look at the hashing or at a shift between Cases and
    // kIds. Cases that render alike share an identifier: the two community_id cases without
    // effective values have the same one, as do the script cases with params "null" and "".
    EXPECT_EQ(got["id"], kIds[i]) << c.key << " " << c.config.dump();
  }
  // Counts distinct keys, not cases. A processor added to the table raises this number, and a key
  // whose cases are all removed by accident makes it fall short.
  EXPECT_EQ(seen.size(), 38u);
}

// These configurations break schema rules, so they are refused before any rendering. The first
// table pins the complete messages, and the second only the number of errors, since that wording
// belongs to a parser or the framework.
TEST_F(Processors, RefusedAtPlanTime) {
  // Errors joins summary and detail with ": ", so this prefix is the summary and that separator;
  // the attribute name in quotes starts the detail.
  const std::string kCombo = "Invalid combination of arguments: ";
  struct Refused {
    std::string key;
    json config;
    // Must be in the order std::sort gives, since Errors sorts what it returns: the "copy_from"
    // message comes before the one for "value".
    std::vector<std::string> want;  // sorted
  };
  // The seeds 65536 and -1 lie just outside the range at either end; 65535 is accepted among the
  // rendering cases. Choices here are matched by exact case, so "Desc" and "GEO_SHAPE" fail,
  // although convert takes "Integer" in the rendering cases. A violated exactly-one-of rule is
  // reported once for each attribute involved, hence the pairs. An empty source next to a
  // script_id still counts as specified.
  const std::vector<Refused> cases = {
      {"circle",
       {{"field", "f"}, {"error_distance", 1}, {"shape_type", "GEO_SHAPE"}},
       {R"(expected shape_type to be one of ["geo_shape" "shape"], got GEO_SHAPE)"}},
      {"community_id", {{"seed", 65536}}, {"expected seed to be in the range (0 - 65535), got 65536"}},
      {"community_id", {{"seed", -1}}, {"expected seed to be in the range (0 - 65535), got -1"}},
      {"sort", {{"field", "f"}, {"order", "Desc"}}, {R"(expected order to be one of ["asc" "desc"], got Desc)"}},
      {"fingerprint",
       {{"fields", {"a"}}, {"method", "sha-1"}},
       {R"(expected method to be one of ["MD5" "SHA-1" "SHA-256" "SHA-512" "MurmurHash3"], got sha-1)"}},
      {"date_index_name",
       {{"field", "f"}, {"date_rounding", "D"}},
       {R"(expected date_rounding to be one of ["y" "M" "w" "d" "h" "m" "s"], got D)"}},
      {"grok",
       {{"field", "f"}, {"patterns", {"p"}}, {"qms_compatibility", "V1"}},
       {R"(expected qms_compatibility to be one of ["disabled" "v1"], got V1)"}},
      {"grok",
       {{"field", "f"}, {"patterns", {"p"}}, {"qms_compatibility", ""}},
       {R"(expected qms_compatibility to be one of ["disabled" "v1"], got )"}},
      {"json",
       {{"field", "f"}, {"add_to_root_conflict_strategy", "Merge"}},
       {R"(expected add_to_root_conflict_strategy to be one of ["replace" "merge"], got Merge)"}},
      {"convert",
       {{"field", "f"}, {"type", "int"}},
       {R"(expected type to be one of ["integer" "long" "float" "double" "string" "boolean" "ip" "auto"], got int)"}},
      {"script",
       json::object(),
       {kCombo + "\"script_id\": one of `script_id,source` must be specified",
        kCombo + "\"source\": one of `script_id,source` must be specified"}},
      {"script",
       {{"script_id", "a"}, {"source", ""}},
       {kCombo +
            "\"script_id\": only one of `script_id,source` can be specified, but `script_id,source` were specified.",
        kCombo +
            "\"source\": only one of `script_id,source` can be specified, but `script_id,source` were specified."}},
      {"set",
       {{"field", "f"}},
       {kCombo + "\"copy_from\": one of `copy_from,value` must be specified",
        kCombo + "\"value\": one of `copy_from,value` must be specified"}},
      {"set",
       {{"field", "f"}, {"value", "v"}, {"copy_from", "g"}},
       {kCombo + "\"copy_from\": only one of `copy_from,value` can be specified, but `copy_from,value` were specified.",
        kCombo + "\"value\": only one of `copy_from,value` can be specified, but `copy_from,value` were specified."}},
      {"network_direction",
       json::object(),
       {kCombo + "\"internal_networks\": one of `internal_networks,internal_networks_field` must be specified",
        kCombo + "\"internal_networks_field\": one of `internal_networks,internal_networks_field` must be specified"}},
      {"network_direction",
       {{"internal_networks", {"private"}}, {"internal_networks_field", "n"}},
       {kCombo + "\"internal_networks\": only one of `internal_networks,internal_networks_field` can be specified, but "
                 "`internal_networks,internal_networks_field` were specified.",
        kCombo +
            "\"internal_networks_field\": only one of `internal_networks,internal_networks_field` can be specified, "
            "but `internal_networks,internal_networks_field` were specified."}},
  };
  // The whole list is compared, so an additional error fails the test just as a missing one does.
  for (const auto& c : cases) EXPECT_EQ(Errors(c.key, c.config), c.want) << c.key << " " << c.config.dump();

  // Checks whose text is the parser's or the framework's: refused, naming the attribute.
  const std::vector<std::pair<std::string, json>> refused = {
      {"script", {{"source", "s"}, {"params", "{broken"}}},
      {"foreach", {{"field", "f"}, {"processor", "{"}}},
      {"drop", {{"on_failure", {"{}", "nope"}}}},
      {"drop", {{"on_failure", json::array()}}},
      {"fingerprint", {{"fields", json::array()}}},
      {"remove", {{"field", json::array()}}},
      {"user_agent", {{"field", "f"}, {"properties", json::array()}}},
  };
  for (const auto& [key, config] : refused) {
    auto errs = Errors(key, config);
    // One error is required even where a list holds several elements: of "{}" and "nope" only the
    // second is malformed. Empty lists and sets are refused as well, so leaving the attribute out
    // is the way to give no elements.
    ASSERT_EQ(errs.size(), 1u) << key << " " << config.dump();
  }
  // The path in the message counts from zero, so "nope", the second element, is on_failure.1. The
  // loop above has already asserted one error for this same configuration, which makes the [0]
  // valid.
  EXPECT_NE(Errors("drop", {{"on_failure", {"{}", "nope"}}})[0].find("\"on_failure.1\" contains an invalid JSON: "),
            std::string::npos);
}

// These values get past the schema checks, being either empty or well-formed JSON, and fail when
// the read needs an object from them.
TEST_F(Processors, DecodingFailuresAtReadTime) {
  // An empty string fails here for processor and on_failure, whereas empty script params are
  // accepted and left out of the text. Arrays, booleans and strings are refused in place of an
  // object, but null is not among them: the rendering cases accept it for both processor and
  // params.
  const std::vector<std::pair<std::string, json>> cases = {
      {"foreach", {{"field", "f"}, {"processor", ""}}},
      {"foreach", {{"field", "f"}, {"processor", "[1]"}}},
      {"foreach", {{"field", "f"}, {"processor", "true"}}},
      {"script", {{"source", "s"}, {"params", "[]"}}},
      {"script", {{"source", "s"}, {"params", "\"x\""}}},
      {"drop", {{"on_failure", {"[]"}}}},
      {"drop", {{"on_failure", {""}}}},
  };
  for (const auto& [key, config] : cases) {
    auto [state, d] = tf->ReadData("orvalis_ferrisk_ingest_processor_" + key, config);
    // Counts all diagnostics and not just errors, so a warning next to the failure would be
    // noticed too.
    ASSERT_EQ(d.size(), 1u) << key << " " << config.dump() << tfharness::Text(d);
    EXPECT_TRUE(d[0].error);
    EXPECT_FALSE(d[0].summary.empty());
    // The whole message is in the summary. That is why the text compared below has nothing between
    // it and the closing newline.
    EXPECT_EQ(d[0].detail, "");
  }
  auto [got, err] = Read("foreach", {{"field", "f"}, {"processor", "[1]"}});
  // Shows the full printed form once: "Error: ", the summary and a newline. The message names the
  // JSON type that was found, here an array.
  EXPECT_EQ(err, "Error: cannot decode a JSON array into an object\n");
  // The nested processor is decoded first: its failure is the one reported.
  auto [state, d] = tf->ReadData("orvalis_ferrisk_ingest_processor_foreach",
                                 {{"field", "f"}, {"processor", "1"}, {"on_failure", {"[]"}}});
  ASSERT_EQ(d.size(), 1u);
  // Both values are wrong, and the type in the message tells which was reported: the processor is
  // a number and the on_failure element an array.
  EXPECT_EQ(d[0].summary, "cannot decode a JSON number into an object");
}

// Identifiers are derived from the text, so two configurations that mean the same must render
// identically, or a harmless rewrite would show up as a changed id.
TEST_F(Processors, SameTextForSameMeaning) {
  // The pairs cover different kinds of equivalence: defaults written out or left unset, key order
  // and spacing inside embedded JSON, 1 and 1.0 as the same number, and sets given in another
  // order or with a repeated element, such as the second "location".
  const std::vector<std::pair<std::string, std::pair<json, json>>> pairs = {
      {"drop", {json::object(), {{"ignore_failure", false}, {"description", ""}, {"if", ""}, {"tag", ""}}}},
      {"drop",
       {{{"on_failure", {R"({"a":{"y":1,"x":[2, 3]}})"}}},
        {{"on_failure", {"{ \"a\" : { \"x\" : [2,3],\n \"y\" : 1.0 } }"}}}}},
      {"geoip",
       {{{"field", "f"}, {"properties", {"city_name", "country_iso_code", "location"}}},
        {{"field", "f"}, {"properties", {"location", "city_name", "country_iso_code", "location"}}}}},
      {"kv",
       {{{"field", "f"}, {"field_split", " "}, {"value_split", "="}, {"include_keys", {"b", "a"}}},
        {{"field", "f"}, {"field_split", " "}, {"value_split", "="}, {"include_keys", {"a", "b"}}}}},
      {"network_direction", {{{"internal_networks", {"b", "a"}}}, {{"internal_networks", {"a", "b"}}}}},
      {"foreach",
       {{{"field", "f"}, {"processor", R"({"b":1,"a":2})"}}, {{"field", "f"}, {"processor", "{\"a\":2,\n\"b\":1}"}}}},
  };
  for (const auto& [key, p] : pairs) {
    auto [a, ea] = Read(key, p.first);
    auto [b, eb] = Read(key, p.second);
    // The joined text is empty only when both reads succeeded, so one check covers the pair and
    // shows whichever message there is.
    ASSERT_EQ(ea + eb, "") << key;
    // Each side holds json and id, so this compares the rendered text and the identifier together.
    EXPECT_EQ(a, b) << key;
    // No character outside the lowercase hexadecimal digits may occur; upper case would be found
    // and fail the check.
    EXPECT_EQ(a["id"].get<std::string>().find_first_not_of("0123456789abcdef"), std::string::npos);
    // A SHA-1 digest has 20 bytes, written as two hexadecimal digits each.
    EXPECT_EQ(a["id"].get<std::string>().size(), 40u);
  }
}

// Inspects the schemas directly without starting a server. It backs up the common flag of Case: if
// geoip or user_agent gained these attributes, the cases marked false would need to change as
// well.
TEST(ProcessorSchemas, GeoipAndUserAgentHaveNoCommonAttributes) {
  for (const auto& [name, d] : ferrisk::ingest::DataSourceProcessors()) {
    const bool bare =
        name == "orvalis_ferrisk_ingest_processor_geoip" || name == "orvalis_ferrisk_ingest_processor_user_agent";
    for (const char* common : {"description", "if", "ignore_failure", "on_failure", "tag"}) {
      // A schema is a map, so count gives 0 or 1. Checking for 1 on the other processors also
      // catches a common attribute that one of them fails to declare.
      EXPECT_EQ(d->Schema.count(common), bare ? 0u : 1u) << name << " " << common;
    }
    // Both results are computed by the provider; json is the rendered text and id its digest.
    EXPECT_TRUE(d->Schema.at("json").Computed) << name;
    EXPECT_TRUE(d->Schema.at("id").Computed) << name;
    // Data sources are only read, so none may carry a create, update or delete function.
    EXPECT_FALSE(d->CreateContext || d->UpdateContext || d->DeleteContext) << name;
  }
}

}  // namespace
