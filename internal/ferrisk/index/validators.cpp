/*
 * Checks that an attribute's text decodes to a JSON object or to null, for two styles of provider
 * code. Both entry points hand the text to one shared helper, which answers with a problem text:
 * an empty answer means the value is accepted, any other answer closes the error message. The
 * older function first turns away values that are not strings, while the newer method passes over
 * null and unknown ones.
 */
#include "internal/ferrisk/index/validators.h"

#include <nlohmann/json.hpp>

#include "internal/utils/jsontext.h"

namespace ferrisk::index {
namespace {

// The decoder's complaint when `text` is not a JSON object; empty when it is one (or null).
std::string JSONObjectProblem(const std::string& text) {
  auto parsed = utils::DecodeFreeValue(text);
  if (!parsed.ok()) return parsed.error().message();
  if (parsed->is_object() || parsed->is_null()) return "";
  // Objects and null have already returned, so what falls through to the last branch is a number:
  // `[1]` gives "array", `3.5` gives "number".
  std::string kind = parsed->is_array()     ? "array"
                     : parsed->is_string()  ? "string"
                     : parsed->is_boolean() ? "bool"
                                            : "number";
  return "cannot decode a JSON " + kind + " into an object";
}

}  // namespace

std::pair<sdk::schema::Warnings, sdk::schema::Errors> ValidateStringIsJSONObject(const sdk::schema::Dyn& value,
                                                                                 const std::string& key) {
  if (value.kind() != sdk::schema::Dyn::Kind::String) return {{}, {"expected type of " + key + " to be string"}};
  std::string problem = JSONObjectProblem(value.AsString());
  if (problem.empty()) return {{}, {}};
  return {{},
          {"expected " + key + " to be a JSON object. Check the documentation for the expected format. " + problem}};
}

std::string StringIsJSONObject::Description(const common::Context&) const {
  return "Ensure that the attribute contains a valid JSON object, and not a simple value";
}

void StringIsJSONObject::ValidateString(const common::Context&, const framework::validator::StringRequest& req,
                                        framework::validator::StringResponse* resp) const {
  // An unknown value has no text to check yet, and a null one was not set at all.
  if (req.ConfigValue.IsNull() || req.ConfigValue.IsUnknown()) return;
  std::string problem = JSONObjectProblem(req.ConfigValue.ValueString());
  if (problem.empty()) return;
  resp->Diagnostics.AddAttributeError(req.Path, "expected value to be a JSON object",
                                      "This value must be an object, not a simple type or array. Check the "
                                      "documentation for the expected format. " +
                                          problem);
}

}  // namespace ferrisk::index
