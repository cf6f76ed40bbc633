#pragma once
// A string attribute holding a duration text ("30s", "1h30m", "250ms"). The text stays as written;
// the framework validates it with the type and plans no change when a new text means the same
// duration as the prior one (30s and 30000ms).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "libs/common/result.h"
#include "libs/framework/types/types.h"

namespace utils::customtypes {

class Duration;

// The framework-side implementation of DurationType.
class DurationTypeImpl : public framework::attr::StringTypeImpl {
 public:
  std::string String() const override { return "customtypes.DurationType"; }
  bool Equal(const framework::attr::TypeImpl& other) const override {
    return dynamic_cast<const DurationTypeImpl*>(&other) != nullptr;
  }
  void ValidateValue(const common::Context& ctx, const tfplugin::tftypes::Value& value, const framework::path::Path& at,
                     framework::diag::Diagnostics* diags) const override;
  bool HasSemanticEquals() const override { return true; }
  bool SemanticEquals(const common::Context& ctx, const tfplugin::tftypes::Value& prior,
                      const tfplugin::tftypes::Value& proposed, framework::diag::Diagnostics* diags) const override;
};

// The attribute type, for `.CustomType = customtypes::DurationType{}`.
struct DurationType {
  operator framework::attr::Type() const;  // NOLINT: implicit by design
  std::string String() const { return "customtypes.DurationType"; }
  Duration ValueType(const common::Context& ctx) const;
  bool Equal(const framework::attr::Type& other) const;
  std::pair<Duration, framework::diag::Diagnostics> ValueFromString(const common::Context& ctx,
                                                                    const framework::types::String& value) const;
  common::Result<Duration> ValueFromTerraform(const common::Context& ctx, const tfplugin::tftypes::Value& value) const;
};

struct ValidateAttributeRequest {
  framework::path::Path Path;
};
struct ValidateAttributeResponse {
  framework::diag::Diagnostics Diagnostics;
};

class Duration : public framework::types::String {
 public:
  Duration() = default;  // null
  explicit Duration(const framework::types::String& s) : framework::types::String(s) {}
  explicit Duration(const framework::attr::Value& v) : framework::types::String(v) {}

  framework::attr::Value ToAttrValue() const { return {DurationType{}, ToTerraformValue()}; }
  framework::attr::Type Type(const common::Context&) const { return DurationType{}; }
  framework::types::String ToStringValue() const { return framework::types::String(State(), ValueString()); }

  // Same state and, when known, the same text byte for byte (1h and 60m differ here).
  bool Equal(const Duration& other) const { return framework::types::String::Equal(other); }
  // False for a value of any other type.
  bool Equal(const framework::attr::Value& other) const;

  // A known text that does not parse gets "Invalid Duration string value" at the request's path.
  void ValidateAttribute(const common::Context& ctx, const ValidateAttributeRequest& req,
                         ValidateAttributeResponse* resp) const;

  // Whether `new_value` (any string-based value) names the same duration; this is the prior value.
  std::pair<bool, framework::diag::Diagnostics> StringSemanticEquals(const common::Context& ctx,
                                                                     const framework::attr::Value& new_value) const;
  std::pair<bool, framework::diag::Diagnostics> StringSemanticEquals(const common::Context& ctx,
                                                                     const Duration& new_value) const {
    return StringSemanticEquals(ctx, new_value.ToAttrValue());
  }

  // Signed nanoseconds; a null, unknown or malformed value gives 0 and an error.
  std::pair<int64_t, framework::diag::Diagnostics> Parse() const;
};

Duration NewDurationValue(std::string text);
Duration NewDurationNull();
Duration NewDurationUnknown();
Duration NewDurationPointerValue(const std::optional<std::string>& text);

}  // namespace utils::customtypes
