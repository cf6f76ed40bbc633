/*
 * Fills in a fixed default when the planned value of a bool or string attribute is still unknown.
 * The two factories at the end are the way in: they wrap the default in a modifier class local to
 * the anonymous namespace and return it as a shared pointer to const. The default is set at
 * construction and not changed afterwards, so one instance carries no state from one plan to the
 * next.
 */
#include "internal/utils/planmodifiers/defaults.h"

#include "libs/framework/types/types.h"

namespace utils::planmodifiers {
namespace {

namespace fw = framework;

class BoolDefaultModifier : public fw::planmodifier::Bool {
 public:
  explicit BoolDefaultModifier(bool default_value) : default_value_(default_value) {}
  std::string Description(const common::Context&) const override {
    return std::string("Sets the value to [") + (default_value_ ? "true" : "false") + "] if unknown";
  }
  std::string MarkdownDescription(const common::Context& ctx) const override { return Description(ctx); }
  void PlanModifyBool(const common::Context&, const fw::planmodifier::BoolRequest& req,
                      fw::planmodifier::BoolResponse* resp) const override {
    // Returning early leaves resp as the caller prepared it. An unknown configuration value must
    // stay unknown in the plan, because the value it resolves to later may differ from the
    // default.
    if (!req.PlanValue.IsUnknown() || req.ConfigValue.IsUnknown()) return;
    resp->PlanValue = fw::types::BoolValue(default_value_);
  }

 private:
  const bool default_value_;
};

class StringDefaultModifier : public fw::planmodifier::String {
 public:
  explicit StringDefaultModifier(std::string default_value) : default_value_(std::move(default_value)) {}
  std::string Description(const common::Context&) const override {
    return "Sets the value to [" + default_value_ + "] if unknown";
  }
  std::string MarkdownDescription(const common::Context& ctx) const override { return Description(ctx); }
  void PlanModifyString(const common::Context&, const fw::planmodifier::StringRequest& req,
                        fw::planmodifier::StringResponse* resp) const override {
    // The same two guards as for bools. A planned "" is a known value, so it stays "" and is not
    // replaced by the default.
    if (!req.PlanValue.IsUnknown() || req.ConfigValue.IsUnknown()) return;
    resp->PlanValue = fw::types::StringValue(default_value_);
  }

 private:
  const std::string default_value_;
};

}  // namespace

std::shared_ptr<const fw::planmodifier::Bool> BoolDefault(bool defaultValue) {
  return std::make_shared<BoolDefaultModifier>(defaultValue);
}
std::shared_ptr<const fw::planmodifier::String> StringDefault(std::string defaultValue) {
  return std::make_shared<StringDefaultModifier>(std::move(defaultValue));
}

}  // namespace utils::planmodifiers
