#pragma once
// Helpers of the older-style resources: JSON comparison by meaning, index-setting normalisation,
// emptiness of values about to be sent, identifier digests, individually declared settings and
// text validators. Free values are nlohmann::json (see jsontext.h).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "libs/common/context.h"
#include "libs/common/result.h"

namespace utils {

// ---- JSON comparison ------------------------------------------------------------------------

// Whether two JSON texts hold deeply equal values (DeepEqual of their exact values: integers
// compare digit for digit); the error of the first text that fails to decode (then not equal).
common::Result<bool> JSONBytesEqual(std::string_view a, std::string_view b);

// Diff suppressors: true hides the change. Decoding failures count as "not equal".
bool DiffJsonSuppress(std::string_view key, std::string_view old_value, std::string_view new_value);
bool DiffIndexSettingSuppress(std::string_view key, std::string_view old_value, std::string_view new_value);

// Nested maps flattened into dotted keys; lists are not walked into, empty nested maps vanish.
nlohmann::json FlattenMap(const nlohmann::json& map);
// Every value rendered as text, keys given the "index." prefix when missing. Values render as
// RenderValue does, but numbers, and texts that are one JSON number, render one way per value
// (whole values in decimal), so that a number equals the server's text of it: 1000000, 1e6 and
// "1000000" are one setting, 9007199254740993 and 9007199254740992 are two.
std::map<std::string, std::string> NormalizeIndexSettings(const nlohmann::json& map);

// True for null, blank texts, empty lists and zero numbers; never for booleans or maps.
bool IsEmpty(const nlohmann::json& value);

// ---- digests ----------------------------------------------------------------------------------

// SHA-1 of the text's bytes as 40 lower-case hex digits. Never fails in practice.
common::Result<std::string> StringToHash(std::string_view text);

// ---- individually declared settings -----------------------------------------------------------

// Reads one attribute the way the older-style framework's get-if-set read does: a value only when
// it is set to something other than its type's zero value; set values already as lists.
using GetIfSetFunc = std::function<std::optional<nlohmann::json>(const std::string& attribute)>;
// Receives each trace line.
using TraceFunc = std::function<void(const std::string& line)>;

// For each dotted settings key, reads the attribute named by the key with "." replaced by "_"
// and collects the set ones under the dotted key.
nlohmann::json ExpandIndividuallyDefinedSettings(const common::Context& ctx, const GetIfSetFunc& get,
                                                 const std::vector<std::string>& settings_keys,
                                                 const TraceFunc& trace = nullptr);

// ---- durations and validators -----------------------------------------------------------------

// The platform duration syntax ("300ms", "-1.5h", "2h45m", "0") as signed nanoseconds.
common::Result<int64_t> ParseDuration(std::string_view text);

// The result of a validation function: warnings are always empty here, errors hold at most one.
struct ValidationResult {
  std::vector<std::string> warnings;
  std::vector<common::Error> errors;
};

ValidationResult StringIsDuration(const nlohmann::json& value, std::string_view key);
ValidationResult StringIsQuenmarDuration(const nlohmann::json& value, std::string_view key);
ValidationResult StringIsHours(const nlohmann::json& value, std::string_view key);

}  // namespace utils
