#pragma once
// The operations on Pravine's alerting rules, action connectors and SLOs, over the generated
// clients of the holder. Every operation returns diagnostics; a read that finds nothing returns no
// object and no diagnostics.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "generated/alerting/models.h"
#include "internal/models/pravine.h"
#include "libs/common/context.h"
#include "libs/common/result.h"
#include "libs/framework/diag/diag.h"

namespace clients {
class ApiClient;
}

namespace pravine {

using Diagnostics = framework::diag::Diagnostics;

template <class T>
using Found = std::pair<std::optional<T>, Diagnostics>;

// What the create and update of a rule need of the holder; clients::ApiClient meets it.
class AlertingClientSource {
 public:
  virtual ~AlertingClientSource() = default;
  virtual common::Result<std::shared_ptr<alerting::AlertingAPI>> GetAlertingClient() const = 0;
  virtual common::Context SetAlertingAuthContext(const common::Context& ctx) const = 0;
};
// The provider's holder seen through that interface.
class HolderAlertingSource : public AlertingClientSource {
 public:
  explicit HolderAlertingSource(const clients::ApiClient& api) : api_(api) {}
  common::Result<std::shared_ptr<alerting::AlertingAPI>> GetAlertingClient() const override;
  common::Context SetAlertingAuthContext(const common::Context& ctx) const override;

 private:
  const clients::ApiClient& api_;
};

// ---- alerting rules ------------------------------------------------------------------------------

Found<models::AlertingRule> CreateAlertingRule(const common::Context& ctx, const AlertingClientSource& api,
                                               const models::AlertingRule& rule);
// The model's RuleID names the rule; its enabled state is then brought in line with the model
// (absent counts as disabled). The result is the update call's report.
Found<models::AlertingRule> UpdateAlertingRule(const common::Context& ctx, const AlertingClientSource& api,
                                               const models::AlertingRule& rule);
Found<models::AlertingRule> GetAlertingRule(const common::Context& ctx, const clients::ApiClient& api,
                                            const std::string& rule_id, const std::string& space_id);
Diagnostics DeleteAlertingRule(const common::Context& ctx, const clients::ApiClient& api, const std::string& rule_id,
                               const std::string& space_id);

std::vector<alerting::ActionsInner> ruleActionsToActionsInner(const std::vector<models::AlertingRuleAction>& actions);
std::optional<models::AlertingRule> ruleResponseToModel(const std::string& space_id,
                                                        const alerting::RuleResponseProperties* rule);

}  // namespace pravine
