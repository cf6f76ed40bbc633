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

namespace customtypes {

namespace fw = framework;

class Duration;

// The framework-side implementation of DurationType.
class DurationTypeImpl : public fw::attr::StringTypeImpl {
 public:
  std::string String() const override { return "customtypes.DurationType"; }
  bool Equal(const fw::attr::TypeImpl& other) const override {
    return dynamic_cast<const DurationTypeImpl*>(&other) != nullptr;
  }
  void ValidateValue(const common::Context& ctx, const tfplugin::tftypes::Value& value, const fw::path::Path& at,
                     fw::diag::Diagnostics* diags) const override;
  bool HasSemanticEquals() const override { return true; }
  bool SemanticEquals(const common::Context& ctx, const tfplugin::tftypes::Value& prior,
                      const tfplugin::tftypes::Value& proposed, fw::diag::Diagnostics* diags) const override;
};

// The attribute type, for `.CustomType = customtypes::DurationType{}`.
struct DurationType {
  operator fw::attr::Type() const;  // NOLINT: implicit by design
  std::string String() const { return "customtypes.DurationType"; }
  Duration ValueType(const common::Context& ctx) const;
  bool Equal(const fw::attr::Type& other) const;
  std::pair<Duration, fw::diag::Diagnostics> ValueFromString(const common::Context& ctx,
                                                             const fw::types::String& value) const;
  common::Result<Duration> ValueFromTerraform(const common::Context& ctx, const tfplugin::tftypes::Value& value) const;
};

struct ValidateAttributeRequest {
  fw::path::Path Path;
};
struct ValidateAttributeResponse {
  fw::diag::Diagnostics Diagnostics;
};

class Duration : public fw::types::String {
 public:
  Duration() = default;  // null
  explicit Duration(const fw::types::String& s) : fw::types::String(s) {}
  explicit Duration(const fw::attr::Value& v) : fw::types::String(v) {}

  fw::attr::Value ToAttrValue() const { return {DurationType{}, ToTerraformValue()}; }
  fw::attr::Type Type(const common::Context&) const { return DurationType{}; }
  fw::types::String ToStringValue() const { return fw::types::String(State(), ValueString()); }

  // Same state and, when known, the same text byte for byte (1h and 60m differ here).
  bool Equal(const Duration& other) const { return fw::types::String::Equal(other); }
  // False for a value of any other type.
  bool Equal(const fw::attr::Value& other) const;

  // A known text that does not parse gets "Invalid Duration string value" at the request's path.
  void ValidateAttribute(const common::Context& ctx, const ValidateAttributeRequest& req,
                         ValidateAttributeResponse* resp) const;

  // Whether `new_value` (any string-based value) names the same duration; this is the prior value.
  std::pair<bool, fw::diag::Diagnostics> StringSemanticEquals(const common::Context& ctx,
                                                              const fw::attr::Value& new_value) const;
  std::pair<bool, fw::diag::Diagnostics> StringSemanticEquals(const common::Context& ctx,
                                                              const Duration& new_value) const {
    return StringSemanticEquals(ctx, new_value.ToAttrValue());
  }

  // Signed nanoseconds; a null, unknown or malformed value gives 0 and an error.
  std::pair<int64_t, fw::diag::Diagnostics> Parse() const;
};

Duration NewDurationValue(std::string text);
Duration NewDurationNull();
Duration NewDurationUnknown();
Duration NewDurationPointerValue(const std::optional<std::string>& text);

}  // namespace customtypes
