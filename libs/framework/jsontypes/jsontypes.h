#pragma once
// Normalized JSON: a string holding JSON text, validated as JSON and compared by meaning, so that
// spacing and key order never plan a change.
#include <nlohmann/json.hpp>

#include "libs/framework/types/types.h"

namespace framework::jsontypes {

class NormalizedTypeImpl : public attr::StringTypeImpl {
 public:
  std::string String() const override { return "jsontypes.NormalizedType"; }
  bool Equal(const attr::TypeImpl& other) const override {
    return dynamic_cast<const NormalizedTypeImpl*>(&other) != nullptr;
  }
  void ValidateValue(const common::Context& ctx, const tfplugin::tftypes::Value& value, const path::Path& at,
                     diag::Diagnostics* diags) const override;
  bool HasSemanticEquals() const override { return true; }
  bool SemanticEquals(const common::Context& ctx, const tfplugin::tftypes::Value& prior,
                      const tfplugin::tftypes::Value& proposed, diag::Diagnostics* diags) const override;
};

// The type, for `.CustomType = jsontypes::NormalizedType{}`.
struct NormalizedType {
  operator attr::Type() const;  // NOLINT
};

class Normalized : public types::String {
 public:
  Normalized() = default;
  explicit Normalized(const types::String& s) : types::String(s) {}
  explicit Normalized(const attr::Value& v) : types::String(v) {}
  attr::Value ToAttrValue() const { return {NormalizedType{}, ToTerraformValue()}; }

  // Decodes the text. Null, unknown and invalid JSON give "Normalized JSON Unmarshal Error".
  diag::Diagnostics Unmarshal(nlohmann::json* target) const;
  template <class T>
  diag::Diagnostics Unmarshal(T* target) const {
    nlohmann::json j;
    auto d = Unmarshal(&j);
    if (d.HasError()) return d;
    try {
      j.get_to(*target);
    } catch (const std::exception& e) {
      d.AddError("Normalized JSON Unmarshal Error", e.what());
    }
    return d;
  }
  // Whether `other` holds the same JSON value.
  std::pair<bool, diag::Diagnostics> StringSemanticEquals(const common::Context& ctx, const Normalized& other) const;
  bool Equal(const Normalized& o) const { return types::String::Equal(o); }
};

Normalized NewNormalizedValue(std::string v);
Normalized NewNormalizedNull();
Normalized NewNormalizedUnknown();
Normalized NewNormalizedPointerValue(const std::optional<std::string>& v);

}  // namespace framework::jsontypes
