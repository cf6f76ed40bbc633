#pragma once
// Stock validators for schema attributes, with the messages Terraform users know.
#include <regex>
#include <string>
#include <vector>

#include "libs/sdk/schema/schema.h"

namespace sdk::validation {

using schema::Dyn;
using schema::Errors;
using schema::SchemaValidateDiagFunc;
using schema::SchemaValidateFunc;
using schema::Warnings;
using Result = std::pair<Warnings, Errors>;

// Plain validators (usable directly as ValidateFunc).
Result StringIsJSON(const Dyn& v, const std::string& k);
Result StringIsNotWhiteSpace(const Dyn& v, const std::string& k);
Result StringIsNotEmpty(const Dyn& v, const std::string& k);
Result StringIsValidRegExp(const Dyn& v, const std::string& k);

// Validator makers.
SchemaValidateFunc StringLenBetween(int min, int max);
SchemaValidateFunc StringInSlice(std::vector<std::string> valid, bool ignore_case);
SchemaValidateFunc StringNotInSlice(std::vector<std::string> invalid, bool ignore_case);
// `pattern` in ECMAScript syntax; with a message, failures say "invalid value for <key> (<message>)".
SchemaValidateFunc StringMatch(const std::string& pattern, std::string message);
SchemaValidateFunc StringDoesNotMatch(const std::string& pattern, std::string message);
SchemaValidateFunc IntAtLeast(int64_t min);
SchemaValidateFunc IntAtMost(int64_t max);
SchemaValidateFunc IntBetween(int64_t min, int64_t max);
SchemaValidateFunc IntInSlice(std::vector<int64_t> valid);
SchemaValidateFunc FloatAtLeast(double min);
SchemaValidateFunc FloatAtMost(double max);
SchemaValidateFunc FloatBetween(double min, double max);

// Every validator runs; all warnings and errors are gathered.
SchemaValidateFunc All(std::vector<SchemaValidateFunc> validators);
// Passes when any validator passes; otherwise gathers everything.
SchemaValidateFunc Any(std::vector<SchemaValidateFunc> validators);

// A ValidateFunc as a ValidateDiagFunc: warnings and errors become diagnostics at the path.
SchemaValidateDiagFunc ToDiagFunc(SchemaValidateFunc f);

}  // namespace sdk::validation
