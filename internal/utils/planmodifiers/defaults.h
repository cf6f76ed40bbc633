#pragma once
// Plan modifiers that plan a fixed default for an optional, computed attribute whose planned value
// is still unknown. A configuration value that is itself unknown keeps the plan unknown, and a plan
// already made known (by the configuration or an earlier modifier) stays.
#include <memory>
#include <string>

#include "libs/framework/planmodifier/planmodifier.h"

namespace planmodifiers {

namespace fw = framework;

class boolDefault : public fw::planmodifier::Bool {
 public:
  explicit boolDefault(bool defaultValue) : defaultValue(defaultValue) {}
  std::string Description(const common::Context& ctx) const override;
  std::string MarkdownDescription(const common::Context& ctx) const override { return Description(ctx); }
  void PlanModifyBool(const common::Context& ctx, const fw::planmodifier::BoolRequest& req,
                      fw::planmodifier::BoolResponse* resp) const override;

  const bool defaultValue;
};

class stringDefault : public fw::planmodifier::String {
 public:
  explicit stringDefault(std::string defaultValue) : defaultValue(std::move(defaultValue)) {}
  std::string Description(const common::Context& ctx) const override;
  std::string MarkdownDescription(const common::Context& ctx) const override { return Description(ctx); }
  void PlanModifyString(const common::Context& ctx, const fw::planmodifier::StringRequest& req,
                        fw::planmodifier::StringResponse* resp) const override;

  const std::string defaultValue;
};

// For a schema's PlanModifiers list.
std::shared_ptr<const fw::planmodifier::Bool> BoolDefault(bool defaultValue);
std::shared_ptr<const fw::planmodifier::String> StringDefault(std::string defaultValue);

}  // namespace planmodifiers
