#include "internal/utils/planmodifiers/defaults.h"

namespace planmodifiers {

std::string boolDefault::Description(const common::Context&) const {
  return std::string("Sets the value to [") + (defaultValue ? "true" : "false") + "] if unknown";
}

void boolDefault::PlanModifyBool(const common::Context&, const fw::planmodifier::BoolRequest& req,
                                 fw::planmodifier::BoolResponse* resp) const {
  if (!req.PlanValue.IsUnknown() || req.ConfigValue.IsUnknown()) return;
  resp->PlanValue = fw::types::BoolValue(defaultValue);
}

std::string stringDefault::Description(const common::Context&) const {
  return "Sets the value to [" + defaultValue + "] if unknown";
}

void stringDefault::PlanModifyString(const common::Context&, const fw::planmodifier::StringRequest& req,
                                     fw::planmodifier::StringResponse* resp) const {
  if (!req.PlanValue.IsUnknown() || req.ConfigValue.IsUnknown()) return;
  resp->PlanValue = fw::types::StringValue(defaultValue);
}

std::shared_ptr<const fw::planmodifier::Bool> BoolDefault(bool defaultValue) {
  return std::make_shared<boolDefault>(defaultValue);
}
std::shared_ptr<const fw::planmodifier::String> StringDefault(std::string defaultValue) {
  return std::make_shared<stringDefault>(std::move(defaultValue));
}

}  // namespace planmodifiers
