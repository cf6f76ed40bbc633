/*
 * Checks, parses and compares strings that hold JSON. Text has to pass common::CheckJsonText
 * before nlohmann sees it, both in ValidateValue and in ParseText, which semantic equality and
 * Unmarshal share. Bad text ends up as diagnostics: attribute errors with a path while validating,
 * errors without one elsewhere. Normalized compares through NormalizedTypeImpl, so value and type
 * agree on what counts as equal.
 */
#include "libs/framework/jsontypes/jsontypes.h"

#include "libs/common/jsonnumber.h"
#include "libs/common/jsonstring.h"

namespace framework::jsontypes {

namespace tft = tfplugin::tftypes;

// The static is built once, on first use, and later conversions copy a handle to the same
// implementation.
NormalizedType::operator attr::Type() const {
  static const attr::Type t(std::make_shared<NormalizedTypeImpl>());
  return t;
}

void NormalizedTypeImpl::ValidateValue(const common::Context&, const tft::Value& value, const path::Path& at,
                                       diag::Diagnostics* diags) const {
  if (value.IsNull() || value.IsUnknown()) return;
  // The second check runs only when the first passes, so a value gets at most one error. The
  // message of the first is spliced in after "that is" and has to read on from there.
  if (auto deep = common::CheckJsonText(value.AsString()); !deep) {
    diags->AddAttributeError(at, "Invalid JSON String Value",
                             "A string value was provided that is " + deep.error().message() +
                                 ".\n\nGiven Value: " + common::Excerpt(value.AsString()) + "\n");
  } else if (!nlohmann::json::accept(value.AsString())) {
    diags->AddAttributeError(at, "Invalid JSON String Value",
                             "A string value was provided that is not valid JSON string format (RFC 7159).\n\nGiven "
                             "Value: " +
                                 common::Excerpt(value.AsString()) + "\n");
  }
}

namespace {
// Nesting is checked first: comparing and walking parsed values recurses.
common::Status ParseText(const std::string& s, nlohmann::json* out) {
  if (auto deep = common::CheckJsonText(s); !deep) return deep;
  // parse throws on malformed text, and catching it here lets callers work with a Status. *out is
  // assigned only once parsing has succeeded, so a failure leaves it as it was.
  try {
    *out = nlohmann::json::parse(s);
    return common::Status::Ok();
  } catch (const std::exception& e) {
    return common::Error(common::Excerpt(e.what()));
  }
}

// Reports a failure as an error without a path, because semantic equality is not told which
// attribute it compares.
bool Parse(const std::string& s, nlohmann::json* out, diag::Diagnostics* d) {
  auto st = ParseText(s, out);
  if (!st) {
    d->AddError("Semantic Equality Check Error",
                "An unexpected error occurred while performing semantic equality checks. Please report "
                "this to the provider developers.\n\nError: " +
                    st.error().message());
  }
  return st.ok();
}
}  // namespace

// The texts {"a":1,"b":2} and {"b": 2, "a": 1} count as equal. A false result can also mean that a
// text did not parse, which only the diagnostics reveal.
bool NormalizedTypeImpl::SemanticEquals(const common::Context&, const tft::Value& prior, const tft::Value& proposed,
                                        diag::Diagnostics* diags) const {
  // Without text there is nothing to parse, so the plain comparison decides and adds no
  // diagnostic. A null value is therefore not the same as the JSON text null.
  if (prior.IsNull() || prior.IsUnknown() || proposed.IsNull() || proposed.IsUnknown()) return prior == proposed;
  nlohmann::json a, b;
  // Stops at the first text that fails, so bad JSON on both sides gives one error, about prior.
  if (!Parse(prior.AsString(), &a, diags) || !Parse(proposed.AsString(), &b, diags)) return false;
  // By value without rounding, as the older-style JSON attributes compare: json's own == takes an
  // integer to the nearest double, which makes 9007199254740993 equal to 9007199254740992.0.
  return common::JsonDeepEqual(a, b);
}

// On an error *target keeps its old content, since null and unknown return early and ParseText
// writes only on success. The template overload in the header decodes through this one before
// converting to its own type.
diag::Diagnostics Normalized::Unmarshal(nlohmann::json* target) const {
  diag::Diagnostics d;
  if (IsNull()) {
    d.AddError("Normalized JSON Unmarshal Error", "json string value is null");
    return d;
  }
  if (IsUnknown()) {
    d.AddError("Normalized JSON Unmarshal Error", "json string value is unknown");
    return d;
  }
  if (auto st = ParseText(ValueString(), target); !st)
    d.AddError("Normalized JSON Unmarshal Error", st.error().message());
  return d;
}

// A temporary NormalizedTypeImpl will do because the class adds no state. This value takes the
// part of prior and other that of proposed, which decides whose parse error is reported first.
std::pair<bool, diag::Diagnostics> Normalized::StringSemanticEquals(const common::Context& ctx,
                                                                    const Normalized& other) const {
  diag::Diagnostics d;
  bool eq = NormalizedTypeImpl().SemanticEquals(ctx, ToTerraformValue(), other.ToTerraformValue(), &d);
  return {eq, d};
}

// Does not look at the text: invalid JSON is accepted here and shows up only when the value is
// validated, compared or unmarshalled.
Normalized NewNormalizedValue(std::string v) { return Normalized(types::StringValue(std::move(v))); }
Normalized NewNormalizedNull() { return Normalized(); }
Normalized NewNormalizedUnknown() { return Normalized(types::StringUnknown()); }
Normalized NewNormalizedPointerValue(const std::optional<std::string>& v) {
  return Normalized(types::StringPointerValue(v));
}

}  // namespace framework::jsontypes
