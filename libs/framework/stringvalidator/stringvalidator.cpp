/*
 * Builds the stock string checks as shared, read-only validator objects. The length, list and
 * pattern checks are each a Func: a factory captures its parameters in a lambda and renders a
 * description, and Func calls the lambda with that description once the value is known and not
 * null. A check reports by appending a diagnostic to the response, so silence means the value
 * passed. The two path-based checks use shared templates instead.
 */
#include "libs/framework/stringvalidator/stringvalidator.h"

#include <functional>

#include "libs/common/pattern.h"
#include "libs/common/strings.h"

namespace framework::stringvalidator {

namespace {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "é", stored as C3 A9,
// counts as one. Nothing is decoded, so malformed text yields a number rather than an error.
int64_t RuneCount(const std::string& s) {
  int64_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

class Func : public validator::String {
 public:
  Func(std::string description,
       std::function<void(const validator::StringRequest&, validator::Response*, const std::string&)> fn)
      : description_(std::move(description)), fn_(std::move(fn)) {}
  std::string Description(const common::Context&) const override { return description_; }
  void ValidateString(const common::Context&, const validator::StringRequest& req,
                      validator::Response* resp) const override {
    // The lambdas can call ValueString directly because null and unknown stop here. Skips applies
    // the same test to the raw value, and the two must agree.
    if (req.ConfigValue.IsNull() || req.ConfigValue.IsUnknown()) return;
    fn_(req, resp, description_);
  }
  bool Skips(const tfplugin::tftypes::Value& v) const override { return v.IsNull() || v.IsUnknown(); }

 private:
  std::string description_;
  std::function<void(const validator::StringRequest&, validator::Response*, const std::string&)> fn_;
};

// Both bounds are inclusive; a one-sided check passes 0 or INT64_MAX for its open end.
Ptr Length(std::string description, int64_t min, int64_t max) {
  return std::make_shared<Func>(std::move(description), [min, max](const auto& req, auto* resp, const std::string& d) {
    int64_t n = RuneCount(req.ConfigValue.ValueString());
    if (n < min || n > max) resp->Diagnostics.Append(validator::InvalidValueLength(req.Path, d, std::to_string(n)));
  });
}

}  // namespace

Ptr LengthBetween(int64_t min, int64_t max) {
  return Length("string length must be between " + std::to_string(min) + " and " + std::to_string(max), min, max);
}
Ptr LengthAtLeast(int64_t min) {
  return Length("string length must be at least " + std::to_string(min), min, INT64_MAX);
}
Ptr LengthAtMost(int64_t max) { return Length("string length must be at most " + std::to_string(max), 0, max); }

Ptr OneOf(std::vector<std::string> values) {
  std::string d = "value must be one of: " + common::QuoteList(values);
  return std::make_shared<Func>(d, [values](const auto& req, auto* resp, const std::string& desc) {
    for (const auto& v : values)
      if (v == req.ConfigValue.ValueString()) return;
    resp->Diagnostics.Append(validator::InvalidValueMatch(req.Path, desc, req.ConfigValue.ToString()));
  });
}

Ptr NoneOf(std::vector<std::string> values) {
  std::string d = "value must be none of: " + common::QuoteList(values);
  return std::make_shared<Func>(d, [values](const auto& req, auto* resp, const std::string& desc) {
    for (const auto& v : values) {
      if (v == req.ConfigValue.ValueString()) {
        resp->Diagnostics.Append(validator::InvalidValueMatch(req.Path, desc, req.ConfigValue.ToString()));
        return;
      }
    }
  });
}

Ptr RegexMatches(const std::string& pattern, std::string message) {
  // One Pattern is built here and shared by copies of the lambda, so validating a value does not
  // construct it again.
  auto re = std::make_shared<const common::Pattern>(pattern);
  std::string d = !message.empty() ? message : "value must match regular expression '" + pattern + "'";
  return std::make_shared<Func>(d, [re](const auto& req, auto* resp, const std::string& desc) {
    if (!re->Search(req.ConfigValue.ValueString())) {
      resp->Diagnostics.Append(validator::InvalidValueMatch(req.Path, desc, req.ConfigValue.ToString()));
    }
  });
}

Ptr ConflictsWith(path::Expressions exprs) {
  return std::make_shared<validator::ConflictsWithImpl<validator::String>>(std::move(exprs));
}
Ptr AlsoRequires(path::Expressions exprs) {
  return std::make_shared<validator::AlsoRequiresImpl<validator::String>>(std::move(exprs));
}

}  // namespace framework::stringvalidator
