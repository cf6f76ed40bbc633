#pragma once
// The operations on Pravine's alerting rules, action connectors and SLOs, over the generated
// clients of the holder. Every operation returns diagnostics; a read that finds nothing returns no
// object and no diagnostics, and a delete of what is gone already (404) succeeds.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "generated/alerting/models.h"
#include "generated/connectors/connectors.gen.h"
#include "internal/models/pravine.h"
#include "libs/common/context.h"
#include "libs/common/result.h"
#include "libs/framework/diag/diag.h"

namespace clients {
class ApiClient;
}

namespace clients::pravine {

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

// An answer that names the new rule but is refused gives the rule beside the error: it was made,
// and the caller keeps its id.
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

std::vector<alerting::ActionsInner> RuleActionsToActionsInner(const std::vector<models::AlertingRuleAction>& actions);
std::optional<models::AlertingRule> RuleResponseToModel(const std::string& space_id,
                                                        const alerting::RuleResponseProperties* rule);

}  // namespace clients::pravine

// ---- SLOs ----------------------------------------------------------------------------------------

namespace clients::pravine {

Found<models::Slo> GetSlo(const common::Context& ctx, const clients::ApiClient& api, const std::string& slo_id,
                          const std::string& space_id);
Diagnostics DeleteSlo(const common::Context& ctx, const clients::ApiClient& api, const std::string& space_id,
                      const std::string& slo_id);
// `multi_group_by`: the server takes several group-by fields (8.14.0 on), so a list is always sent
// as a list; older servers get a single field as a plain string.
Found<models::Slo> CreateSlo(const common::Context& ctx, const clients::ApiClient& api, bool multi_group_by,
                             const models::Slo& s);
Found<models::Slo> UpdateSlo(const common::Context& ctx, const clients::ApiClient& api, bool multi_group_by,
                             const models::Slo& s);

common::Result<slo::CreateSloRequestIndicator> ResponseIndicatorToCreateSloRequestIndicator(
    const slo::SloResponseIndicator& indicator);
std::optional<slo::SloResponseGroupBy> TransformGroupBy(const std::optional<std::vector<std::string>>& group_by,
                                                        bool multi_group_by);
std::optional<std::vector<std::string>> TransformGroupByFromResponse(const slo::SloResponseGroupBy& group_by);
std::optional<models::Slo> SloResponseToModel(const std::string& space_id, const slo::SloResponse* s);

}  // namespace clients::pravine

// ---- action connectors ---------------------------------------------------------------------------

namespace clients::pravine {

// The identifier of the new connector; the model's ConnectorID is not sent.
std::pair<std::string, Diagnostics> CreateConnector(const common::Context& ctx, const clients::ApiClient& api,
                                                    const models::PravineActionConnector& c);
std::pair<std::string, Diagnostics> UpdateConnector(const common::Context& ctx, const clients::ApiClient& api,
                                                    const models::PravineActionConnector& c);
Found<models::PravineActionConnector> GetConnector(const common::Context& ctx, const clients::ApiClient& api,
                                                   const std::string& connector_id, const std::string& space_id);
// The connectors of the space named exactly `name` (and of `type_id` when it is not empty), in the
// server's order.
std::pair<std::vector<models::PravineActionConnector>, Diagnostics> SearchConnectors(const common::Context& ctx,
                                                                                     const clients::ApiClient& api,
                                                                                     const std::string& name,
                                                                                     const std::string& space_id,
                                                                                     const std::string& type_id);
Diagnostics DeleteConnector(const common::Context& ctx, const clients::ApiClient& api, const std::string& connector_id,
                            const std::string& space_id);

// The planned configuration as the server will report it back: passed through the type's record
// and, for the types the server fills, with its defaults. Types without such defaults come back
// unchanged, unread.
common::Result<std::string> ConnectorConfigWithDefaults(const std::string& type_id, const std::string& planned,
                                                        const std::string& backend);

// The connector type table: request bodies from the model and the model from one response.
common::Result<std::string> CreateConnectorRequestBody(const models::PravineActionConnector& c);
common::Result<std::string> UpdateConnectorRequestBody(const models::PravineActionConnector& c);
common::Result<models::PravineActionConnector> ConnectorResponseToModel(
    const std::string& space_id, const connectors::ConnectorResponseProperties& response);

}  // namespace clients::pravine
