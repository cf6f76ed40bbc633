/*
 * Gives a string attribute the meaning of a length of time, so that two spellings of one duration
 * can count as equal. The framework-facing hooks of DurationTypeImpl wrap raw Terraform values in
 * a Duration and pass the work to it, appending what it reports to the caller's diagnostics.
 * Validation and semantic comparison both rest on utils::ParseDuration, so they accept the same
 * texts. Null and unknown are kept apart from text throughout and have to be ruled out before the
 * text is parsed.
 */
#include "internal/utils/customtypes/duration.h"

#include "internal/utils/utils.h"
#include "libs/common/jsonstring.h"

namespace utils::customtypes {

namespace fw = framework;

namespace tftypes = tfplugin::tftypes;

namespace {

// Goes by the implementation class behind the type, not by its printed name.
bool IsDurationType(const fw::attr::Type& t) { return t.As<DurationTypeImpl>() != nullptr; }

// The name of the value type behind a framework type, for messages.
std::string ValueTypeName(const fw::attr::Type& t) {
  if (IsDurationType(t)) return "customtypes.Duration";
  if (t.Kind() == fw::attr::TypeKind::String && t.String() == "types.StringType") return "types.String";
  std::string name = t.String();
  const std::string suffix = "Type";
  // Drops a trailing "Type", so "types.Int64Type" would read "types.Int64"; a name that is nothing
  // but the suffix stays whole.
  if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
    name.resize(name.size() - suffix.size());
  }
  return name;
}

}  // namespace

// ---- type ---------------------------------------------------------------------------------------

DurationType::operator fw::attr::Type() const {
  // Built once on first use and then shared, so each conversion hands out a copy of the same type
  // object.
  static const fw::attr::Type t(std::make_shared<DurationTypeImpl>());
  return t;
}

Duration DurationType::ValueType(const common::Context&) const { return Duration(); }

bool DurationType::Equal(const fw::attr::Type& other) const { return IsDurationType(other); }

std::pair<Duration, fw::diag::Diagnostics> DurationType::ValueFromString(const common::Context&,
                                                                         const fw::types::String& value) const {
  return {Duration(value), {}};
}

common::Result<Duration> DurationType::ValueFromTerraform(const common::Context&, const tftypes::Value& value) const {
  const auto& t = value.Type();
  // A null may arrive with the dynamic type instead of string, and is let through to become a null
  // Duration; a dynamic value that is not null is refused.
  if (t.kind() != tftypes::Type::Kind::String && !(t.IsDynamic() && value.IsNull())) {
    return common::Error("can't unmarshal " + t.FriendlyName() + " into a string value, expected string");
  }
  // Both states are settled before AsString, which is reached only with a known text.
  if (value.IsUnknown()) return NewDurationUnknown();
  if (value.IsNull()) return NewDurationNull();
  return NewDurationValue(value.AsString());
}

void DurationTypeImpl::ValidateValue(const common::Context& ctx, const tftypes::Value& value, const fw::path::Path& at,
                                     fw::diag::Diagnostics* diags) const {
  ValidateAttributeResponse resp;
  Duration(fw::attr::Value{DurationType{}, value}).ValidateAttribute(ctx, {at}, &resp);
  diags->Append(resp.Diagnostics);
}

bool DurationTypeImpl::SemanticEquals(const common::Context& ctx, const tftypes::Value& prior,
                                      const tftypes::Value& proposed, fw::diag::Diagnostics* diags) const {
  // The prior value is the receiver and the proposed one the argument, so the null and unknown
  // rules of StringSemanticEquals are applied from the prior side.
  auto [equal, found] = Duration(fw::attr::Value{DurationType{}, prior})
                            .StringSemanticEquals(ctx, fw::attr::Value{DurationType{}, proposed});
  diags->Append(found);
  return equal;
}

// ---- value --------------------------------------------------------------------------------------

bool Duration::Equal(const fw::attr::Value& other) const {
  // The type is checked first, so a plain string with the same text is not equal to a Duration.
  if (!IsDurationType(other.Type)) return false;
  return Equal(Duration(other));
}

void Duration::ValidateAttribute(const common::Context&, const ValidateAttributeRequest& req,
                                 ValidateAttributeResponse* resp) const {
  // Neither state has text to judge: null means nothing was written, and an unknown value can only
  // be checked once it is known.
  if (IsNull() || IsUnknown()) return;
  if (utils::ParseDuration(ValueString()).ok()) return;
  resp->Diagnostics.AddAttributeError(
      req.Path, "Invalid Duration string value",
      "A string value was provided that is not a valid duration string format.\n\nGiven value \"" +
          common::Excerpt(ValueString()) + "\"\n");
}

std::pair<bool, fw::diag::Diagnostics> Duration::StringSemanticEquals(const common::Context&,
                                                                      const fw::attr::Value& new_value) const {
  fw::diag::Diagnostics d;
  if (!IsDurationType(new_value.Type)) {
    d.AddError("Semantic Equality Check Error",
               "An unexpected value type was received while performing semantic equality checks. Please report "
               "this to the provider developers.\n\nExpected Value Type: customtypes.Duration\nGot Value Type: " +
                   ValueTypeName(new_value.Type));
    return {false, d};
  }
  Duration other(new_value);
  // Null matches only null and unknown only unknown, with no error in either case. Past these two
  // lines the receiver has text, so a null or unknown `other` fails in its Parse and yields false
  // together with an error.
  if (IsNull()) return {other.IsNull(), d};
  if (IsUnknown()) return {other.IsUnknown(), d};
  auto [mine, mine_diags] = Parse();
  if (mine_diags.HasError()) return {false, mine_diags};
  auto [theirs, their_diags] = other.Parse();
  if (their_diags.HasError()) return {false, their_diags};
  // Compares the parsed numbers, not the texts: "60m" and "1h" are equal when ParseDuration gives
  // the same number for both.
  return {mine == theirs, d};
}

// The number is 0 whenever an error is reported, so callers must look at the diagnostics before
// using it, as StringSemanticEquals does for both sides.
std::pair<int64_t, fw::diag::Diagnostics> Duration::Parse() const {
  fw::diag::Diagnostics d;
  if (IsNull()) {
    d.AddError("Duration Parse error", "duration string value is null");
    return {0, d};
  }
  if (IsUnknown()) {
    d.AddError("Duration Parse Error", "duration string value is unknown");
    return {0, d};
  }
  auto parsed = utils::ParseDuration(ValueString());
  if (!parsed.ok()) {
    d.AddError("Duration Parse Error", parsed.error().message());
    return {0, d};
  }
  return {parsed.value(), d};
}

Duration NewDurationValue(std::string text) { return Duration(fw::types::StringValue(std::move(text))); }
Duration NewDurationNull() { return Duration(); }
Duration NewDurationUnknown() { return Duration(fw::types::StringUnknown()); }
Duration NewDurationPointerValue(const std::optional<std::string>& text) {
  return Duration(fw::types::StringPointerValue(text));
}

}  // namespace utils::customtypes
