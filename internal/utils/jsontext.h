#pragma once
// JSON text and value rendering that matches what the search engine's other clients and
// Terraform state already hold byte for byte: key order, escapes and number forms are fixed.
//
// Free values (decoded JSON of unknown shape) are nlohmann::json values. Numbers decoded into
// a free value are doubles; integers a caller puts in are written as integers. Exact values
// (DecodeExactValue) keep the integers of the text, so that JSON a user writes comes back with
// the same digits. Each number either reader gives, written by AppendFreeValue and read again by
// it, is the same value (DeepEqual).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "libs/common/jsonnumber.h"
#include "libs/common/jsonstring.h"
#include "libs/common/result.h"

namespace utils {

// Each byte of `text` that is not part of valid UTF-8 replaced by U+FFFD, as readers of JSON
// text do inside strings (outside strings such bytes stay syntax errors).
using common::IsValidUtf8;
using common::ReplaceInvalidUtf8;

// Readers refuse JSON nested deeper than common::kMaxJsonDepth (see libs/common/jsonstring.h).
using common::kMaxJsonDepth;

// Decodes exactly one JSON value (white space around it allowed) into a free value:
// objects become maps (a repeated key keeps its last value), numbers become doubles ("-0" stays
// negative zero).
common::Result<nlohmann::json> DecodeFreeValue(std::string_view text);
// As DecodeFreeValue, but integers that fit 64 bits stay integers ("-0" still reads as negative
// zero); larger ones and numbers with a fraction or exponent are doubles.
common::Result<nlohmann::json> DecodeExactValue(std::string_view text);
// Whether the text is JSON for an empty object: what servers keep as none when they are given it.
bool IsEmptyObjectText(std::string_view text);

// Deep equality by meaning (common::JsonDeepEqual): numbers compare by value without rounding
// (1, 1.0 and 1e0 are equal, the integer 1152921504606846976 and the double 2^60 are equal, the
// integers 9007199254740993 and 9007199254740992 are not), map key order plays no part, values
// of different kinds are never equal.
bool DeepEqual(const nlohmann::json& a, const nlohmann::json& b);

// Appends `s` as a JSON string: quote and backslash escaped, \b \f \n \r \t, other control
// characters as \u00xx, <, > and & as \u003c, \u003e, \u0026, U+2028/U+2029 escaped, and each
// byte that is not part of valid UTF-8 as \ufffd.
void AppendJsonString(std::string& out, std::string_view s);
void AppendJsonInt(std::string& out, int64_t v);
void AppendJsonUint(std::string& out, uint64_t v);
// Shortest round-trip form; exponent form below 1e-6 and from 2^53, so that the exact reader
// takes a large double back as that double and not as another integer. False for NaN and
// infinities.
using common::AppendJsonDouble;

// Appends a free value in compact form, object keys in ascending byte order.
common::Status AppendFreeValue(std::string& out, const nlohmann::json& v);
common::Result<std::string> EncodeFreeValue(const nlohmann::json& v);

// The text itself with the white space between tokens removed and nothing else changed: key
// order, repeated keys, escapes and number literals stay as written. Text that does not decode
// as one JSON value (the empty text included) is an error with the decoder's message.
common::Result<std::string> CompactJson(std::string_view text);

// Re-lays out compact JSON text: one member or element per line, `prefix` after every line
// break, `indent` once per nesting level, a blank after each colon; {} and [] stay as they are.
std::string IndentJson(std::string_view compact, std::string_view prefix, std::string_view indent);

// The default text form of a value: texts as they are, booleans, "<nil>" for null, numbers in
// the shortest form (exponent form below 1e-4 and from 1e6, e.g. 1e+06), lists as [a b], maps
// as map[k:v k2:v2] in key order.
std::string RenderValue(const nlohmann::json& v);
// The same walk, with `leaf` rendering first each value inside (at any depth) that is no list or
// map; where it answers none, the default form.
std::string RenderValueWith(const nlohmann::json& v, std::optional<std::string> (*leaf)(const nlohmann::json&));
std::string FormatFloatShortest(double v);  // the number rule of RenderValue

}  // namespace utils
