#include "libs/framework/jsontypes/jsontypes.h"

namespace framework::jsontypes {

NormalizedType::operator attr::Type() const {
  static const attr::Type t(std::make_shared<NormalizedTypeImpl>());
  return t;
}

void NormalizedTypeImpl::ValidateValue(const common::Context&, const tftypes::Value& value, const path::Path& at,
                                       diag::Diagnostics* diags) const {
  if (value.IsNull() || value.IsUnknown()) return;
  if (!nlohmann::json::accept(value.AsString())) {
    diags->AddAttributeError(at, "Invalid JSON String Value",
                             "A string value was provided that is not valid JSON string format (RFC 7159).\n\nGiven "
                             "Value: " + value.AsString() + "\n");
  }
}

namespace {
bool Parse(const std::string& s, nlohmann::json* out, diag::Diagnostics* d) {
  try {
    *out = nlohmann::json::parse(s);
    return true;
  } catch (const std::exception& e) {
    d->AddError("Semantic Equality Check Error",
                std::string("An unexpected error occurred while performing semantic equality checks. Please report "
                            "this to the provider developers.\n\nError: ") + e.what());
    return false;
  }
}
}  // namespace

bool NormalizedTypeImpl::SemanticEquals(const common::Context&, const tftypes::Value& prior,
                                        const tftypes::Value& proposed, diag::Diagnostics* diags) const {
  if (prior.IsNull() || prior.IsUnknown() || proposed.IsNull() || proposed.IsUnknown()) return prior == proposed;
  nlohmann::json a, b;
  if (!Parse(prior.AsString(), &a, diags) || !Parse(proposed.AsString(), &b, diags)) return false;
  return a == b;
}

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
  try {
    *target = nlohmann::json::parse(ValueString());
  } catch (const std::exception& e) {
    d.AddError("Normalized JSON Unmarshal Error", e.what());
  }
  return d;
}

std::pair<bool, diag::Diagnostics> Normalized::StringSemanticEquals(const common::Context& ctx,
                                                                    const Normalized& other) const {
  diag::Diagnostics d;
  bool eq = NormalizedTypeImpl().SemanticEquals(ctx, ToTerraformValue(), other.ToTerraformValue(), &d);
  return {eq, d};
}

Normalized NewNormalizedValue(std::string v) { return Normalized(types::StringValue(std::move(v))); }
Normalized NewNormalizedNull() { return Normalized(); }
Normalized NewNormalizedUnknown() { return Normalized(types::StringUnknown()); }
Normalized NewNormalizedPointerValue(const std::optional<std::string>& v) {
  return Normalized(types::StringPointerValue(v));
}

}  // namespace framework::jsontypes
