#pragma once
// The client of Pravine's alerting API: configuration, credentials from the call context, and the
// operation interface. Every operation is one row of the table in api_alerting.cpp, run by the
// shared executor of libs/openapi.
#include <memory>
#include <string>
#include <vector>

#include "generated/alerting/models.h"
#include "libs/openapi/client.h"

namespace alerting {

struct Tag {};
using Configuration = openapi::Configuration;
using ServerConfiguration = openapi::ServerConfiguration;
using ServerConfigurations = openapi::ServerConfigurations;
using ServerVariable = openapi::ServerVariable;
using ContextKey = openapi::ContextKey<Tag>;
using BasicAuth = openapi::BasicAuthT<Tag>;
using APIKey = openapi::APIKeyT<Tag>;
using GenericOpenAPIError = openapi::Error;
using openapi::IsNil;

// The context keys this client reads.
inline const ContextKey ContextBasicAuth{"basic"};
inline const ContextKey ContextAPIKeys{"apiKeys"};
inline const ContextKey ContextServerIndex{"serverIndex"};
inline const ContextKey ContextOperationServerIndices{"serverOperationIndices"};
inline const ContextKey ContextServerVariables{"serverVariables"};
inline const ContextKey ContextOperationServerVariables{"serverOperationVariables"};

template <class T>
using Call = openapi::Call<T>;
using None = openapi::None;

// Request builders, one per operation: setters PvnXsrf, Body and Query return changed copies, and
// Execute sends. Query keys are the API's ("page", "per_page", "has_reference", ...).
using ApiCreateRuleRequest = Call<RuleResponseProperties>;
using ApiCreateRuleIdRequest = Call<RuleResponseProperties>;
using ApiDeleteRuleRequest = Call<None>;
using ApiDisableRuleRequest = Call<None>;
using ApiEnableRuleRequest = Call<None>;
using ApiFindRulesRequest = Call<FindRules200Response>;
using ApiGetAlertingHealthRequest = Call<GetAlertingHealth200Response>;
using ApiGetRuleRequest = Call<RuleResponseProperties>;
using ApiGetRuleTypesRequest = Call<std::vector<GetRuleTypes200ResponseInner>>;
using ApiLegacyCreateAlertRequest = Call<AlertResponseProperties>;
using ApiLegacyDisableAlertRequest = Call<None>;
using ApiLegacyEnableAlertRequest = Call<None>;
using ApiLegacyFindAlertsRequest = Call<LegacyFindAlerts200Response>;
using ApiLegacyGetAlertRequest = Call<AlertResponseProperties>;
using ApiLegacyGetAlertTypesRequest = Call<std::vector<LegacyGetAlertTypes200ResponseInner>>;
using ApiLegacyGetAlertingHealthRequest = Call<LegacyGetAlertingHealth200Response>;
using ApiLegacyMuteAlertInstanceRequest = Call<None>;
using ApiLegacyMuteAllAlertInstancesRequest = Call<None>;
using ApiLegacyUnmuteAlertInstanceRequest = Call<None>;
using ApiLegacyUnmuteAllAlertInstancesRequest = Call<None>;
using ApiLegacyUpdateAlertRequest = Call<AlertResponseProperties>;
using ApiLegaryDeleteAlertRequest = Call<None>;
using ApiMuteAlertRequest = Call<None>;
using ApiMuteAllAlertsRequest = Call<None>;
using ApiUnmuteAlertRequest = Call<None>;
using ApiUnmuteAllAlertsRequest = Call<None>;
using ApiUpdateRuleRequest = Call<RuleResponseProperties>;
using ApiUpdateRuleAPIKeyRequest = Call<None>;

// The operations of the alerting API. A constructor takes the call context and the path
// parameters and returns the request builder; its Execute returns the result, the HTTP response
// and the error.
class AlertingAPI {
 public:
  explicit AlertingAPI(std::shared_ptr<const openapi::ClientCore> core) : core_(std::move(core)) {}
  using Ctx = const common::Context&;
  using S = const std::string&;

  ApiCreateRuleRequest CreateRule(Ctx ctx, S spaceId) const;
  ApiCreateRuleIdRequest CreateRuleId(Ctx ctx, S spaceId, S ruleId) const;
  ApiDeleteRuleRequest DeleteRule(Ctx ctx, S ruleId, S spaceId) const;
  ApiDisableRuleRequest DisableRule(Ctx ctx, S ruleId, S spaceId) const;
  ApiEnableRuleRequest EnableRule(Ctx ctx, S ruleId, S spaceId) const;
  ApiFindRulesRequest FindRules(Ctx ctx, S spaceId) const;
  ApiGetAlertingHealthRequest GetAlertingHealth(Ctx ctx, S spaceId) const;
  ApiGetRuleRequest GetRule(Ctx ctx, S ruleId, S spaceId) const;
  ApiGetRuleTypesRequest GetRuleTypes(Ctx ctx, S spaceId) const;
  ApiLegacyCreateAlertRequest LegacyCreateAlert(Ctx ctx, S alertId, S spaceId) const;
  ApiLegacyDisableAlertRequest LegacyDisableAlert(Ctx ctx, S spaceId, S alertId) const;
  ApiLegacyEnableAlertRequest LegacyEnableAlert(Ctx ctx, S spaceId, S alertId) const;
  ApiLegacyFindAlertsRequest LegacyFindAlerts(Ctx ctx, S spaceId) const;
  ApiLegacyGetAlertRequest LegacyGetAlert(Ctx ctx, S spaceId, S alertId) const;
  ApiLegacyGetAlertTypesRequest LegacyGetAlertTypes(Ctx ctx, S spaceId) const;
  ApiLegacyGetAlertingHealthRequest LegacyGetAlertingHealth(Ctx ctx, S spaceId) const;
  ApiLegacyMuteAlertInstanceRequest LegacyMuteAlertInstance(Ctx ctx, S spaceId, S alertId, S alertInstanceId) const;
  ApiLegacyMuteAllAlertInstancesRequest LegacyMuteAllAlertInstances(Ctx ctx, S spaceId, S alertId) const;
  ApiLegacyUnmuteAlertInstanceRequest LegacyUnmuteAlertInstance(Ctx ctx, S spaceId, S alertId, S alertInstanceId) const;
  ApiLegacyUnmuteAllAlertInstancesRequest LegacyUnmuteAllAlertInstances(Ctx ctx, S spaceId, S alertId) const;
  ApiLegacyUpdateAlertRequest LegacyUpdateAlert(Ctx ctx, S spaceId, S alertId) const;
  ApiLegaryDeleteAlertRequest LegaryDeleteAlert(Ctx ctx, S spaceId, S alertId) const;
  ApiMuteAlertRequest MuteAlert(Ctx ctx, S alertId, S ruleId, S spaceId) const;
  ApiMuteAllAlertsRequest MuteAllAlerts(Ctx ctx, S ruleId, S spaceId) const;
  ApiUnmuteAlertRequest UnmuteAlert(Ctx ctx, S alertId, S ruleId, S spaceId) const;
  ApiUnmuteAllAlertsRequest UnmuteAllAlerts(Ctx ctx, S ruleId, S spaceId) const;
  ApiUpdateRuleRequest UpdateRule(Ctx ctx, S ruleId, S spaceId) const;
  ApiUpdateRuleAPIKeyRequest UpdateRuleAPIKey(Ctx ctx, S ruleId, S spaceId) const;

  const openapi::Configuration& GetConfig() const { return *core_->cfg; }

 private:
  std::shared_ptr<const openapi::ClientCore> core_;
};

// The client: its configuration and its operations.
struct APIClient {
  std::shared_ptr<const Configuration> cfg;
  std::shared_ptr<alerting::AlertingAPI> AlertingAPI;
  const Configuration& GetConfig() const { return *cfg; }
};

// Makes the client as the generated constructor does; a configuration without an HTTP client gets
// the project's default transport.
APIClient NewAPIClient(Configuration cfg);

}  // namespace alerting
