#pragma once
// The client of Pravine's action-connectors API: plain methods with request editors over an HTTP
// doer, the records of nineteen connector types (written in declaration order), and the union that
// keeps one connector answer as raw JSON and reads it by its "connector_type_id".
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "libs/common/context.h"
#include "libs/common/result.h"
#include "libs/openapi/client.h"
#include "libs/openapi/plain.h"
#include "libs/openapi/record.h"

#define ORVALIS_RECORD static const ::openapi::RecordDesc& Describe()

namespace connectors {

using Json = nlohmann::json;
using openapi::NoField;
using NullableString = openapi::Nullable<std::string>;

// ---------------------------------------------------------------------------- configurations

struct ConfigPropertiesCasesWebhook {
  std::optional<std::string> CreateCommentJson;
  std::optional<std::string> CreateCommentMethod;
  std::optional<std::string> CreateCommentUrl;
  std::string CreateIncidentJson;
  std::optional<std::string> CreateIncidentMethod;
  std::string CreateIncidentResponseKey;
  std::string CreateIncidentUrl;
  std::string GetIncidentResponseExternalTitleKey;
  std::string GetIncidentUrl;
  std::optional<bool> HasAuth;
  std::optional<std::string> Headers;
  std::string UpdateIncidentJson;
  std::optional<std::string> UpdateIncidentMethod;
  std::string UpdateIncidentUrl;
  std::string ViewIncidentUrl;
  ORVALIS_RECORD;
};
struct ConfigPropertiesEmail {
  NullableString ClientId;
  std::optional<std::string> From;
  std::optional<bool> HasAuth;
  std::optional<std::string> Host;
  NullableString OauthTokenUrl;
  std::optional<int64_t> Port;
  openapi::Nullable<bool> Secure;
  std::optional<std::string> Service;
  NullableString TenantId;
  ORVALIS_RECORD;
};
struct ConfigPropertiesGemini {
  std::string ApiUrl;
  std::optional<std::string> DefaultModel;
  std::string GcpProjectID;
  std::string GcpRegion;
  ORVALIS_RECORD;
};
struct ConfigPropertiesIndex {
  NullableString ExecutionTimeField;
  std::string Index;
  std::optional<bool> Refresh;
  ORVALIS_RECORD;
};
struct ConfigPropertiesJira {
  std::string ApiUrl;
  std::string ProjectKey;
  ORVALIS_RECORD;
};
struct ConfigPropertiesOpsgenie {
  std::string ApiUrl;
  ORVALIS_RECORD;
};
struct ConfigPropertiesPagerduty {
  NullableString ApiUrl;
  ORVALIS_RECORD;
};
struct ConfigPropertiesResilient {
  std::string ApiUrl;
  std::string OrgId;
  ORVALIS_RECORD;
};
struct ConfigPropertiesServicenow {
  std::string ApiUrl;
  std::optional<std::string> ClientId;
  std::optional<bool> IsOAuth;
  std::optional<std::string> JwtKeyId;
  std::optional<std::string> UserIdentifierValue;
  std::optional<bool> UsesTableApi;
  ORVALIS_RECORD;
};
struct ConfigPropertiesServicenowItom {
  std::string ApiUrl;
  std::optional<std::string> ClientId;
  std::optional<bool> IsOAuth;
  std::optional<std::string> JwtKeyId;
  std::optional<std::string> UserIdentifierValue;
  ORVALIS_RECORD;
};
struct SwimlaneFieldConfig {
  std::string FieldType;
  std::string Id;
  std::string Key;
  std::string Name;
  ORVALIS_RECORD;
};
struct ConfigPropertiesSwimlaneMappings {
  std::optional<SwimlaneFieldConfig> AlertIdConfig, CaseIdConfig, CaseNameConfig, CommentsConfig, DescriptionConfig,
      RuleNameConfig, SeverityConfig;
  ORVALIS_RECORD;
};
struct ConfigPropertiesSwimlane {
  std::string ApiUrl;
  std::string AppId;
  std::string ConnectorType;
  std::optional<ConfigPropertiesSwimlaneMappings> Mappings;
  ORVALIS_RECORD;
};
struct ConfigPropertiesTines {
  std::string Url;
  ORVALIS_RECORD;
};
struct ConfigPropertiesWebhook {
  std::optional<bool> HasAuth;
  std::optional<Json> Headers;
  std::optional<std::string> Method;
  std::string Url;
  ORVALIS_RECORD;
};
struct ConfigPropertiesXmatters {
  NullableString ConfigUrl;
  std::optional<bool> UsesBasic;
  ORVALIS_RECORD;
};

// ---------------------------------------------------------------------------- secrets

struct SecretsPropertiesCasesWebhook {
  std::optional<std::string> Password;
  std::optional<std::string> User;
  ORVALIS_RECORD;
};
struct SecretsPropertiesGemini {
  std::string CredentialsJson;
  ORVALIS_RECORD;
};
struct SecretsPropertiesJira {
  std::string ApiToken;
  std::string Email;
  ORVALIS_RECORD;
};
struct SecretsPropertiesOpsgenie {
  std::string ApiKey;
  ORVALIS_RECORD;
};
struct SecretsPropertiesResilient {
  std::string ApiKeyId;
  std::string ApiKeySecret;
  ORVALIS_RECORD;
};
struct SecretsPropertiesServicenow {
  std::optional<std::string> ClientSecret, Password, PrivateKey, PrivateKeyPassword, Username;
  ORVALIS_RECORD;
};
struct SecretsPropertiesSlackApi {
  std::string Token;
  ORVALIS_RECORD;
};
struct SecretsPropertiesSwimlane {
  std::optional<std::string> ApiToken;
  ORVALIS_RECORD;
};
// Free JSON objects, written as null when unset.
using SecretsPropertiesEmail = Json;
using SecretsPropertiesPagerduty = Json;
using SecretsPropertiesSlack = Json;
using SecretsPropertiesTeams = Json;
using SecretsPropertiesTines = Json;
using SecretsPropertiesWebhook = Json;
using SecretsPropertiesXmatters = Json;

// ---------------------------------------------------------------------------- connector records

// One connector type: its id, member name and the holder types of its configuration and secrets
// in each record (NoField where the record has no such member; std::optional<Json> for a free
// object written as null when unset; std::optional<Record> for an optional record).
template <class Type>
struct CreateConnectorRequest {
  typename Type::CreateConfig Config;
  std::string ConnectorTypeId;
  std::string Name;
  typename Type::CreateSecrets Secrets;
  ORVALIS_RECORD;
};
template <class Type>
struct UpdateConnectorRequest {
  typename Type::UpdateConfig Config;
  std::string Name;
  typename Type::UpdateSecrets Secrets;
  ORVALIS_RECORD;
};
template <class Type>
struct ConnectorResponsePropertiesT {
  static constexpr const char* kTypeId = Type::kId;
  typename Type::ResponseConfig Config;
  std::string ConnectorTypeId;
  std::string Id;
  std::optional<bool> IsDeprecated;
  std::optional<bool> IsMissingSecrets;
  bool IsPreconfigured = false;
  std::string Name;
  ORVALIS_RECORD;
};

#define ORVALIS_CONNECTOR_TYPE(Member, Id, CCfg, CSec, UCfg, USec, RCfg) \
  struct Member##Type {                                                  \
    static constexpr const char* kId = Id;                               \
    static constexpr const char* kMember = #Member;                      \
    using CreateConfig = CCfg;                                           \
    using CreateSecrets = CSec;                                          \
    using UpdateConfig = UCfg;                                           \
    using UpdateSecrets = USec;                                          \
    using ResponseConfig = RCfg;                                         \
  };                                                                     \
  using CreateConnectorRequest##Member = CreateConnectorRequest<Member##Type>; \
  using UpdateConnectorRequest##Member = UpdateConnectorRequest<Member##Type>; \
  using ConnectorResponseProperties##Member = ConnectorResponsePropertiesT<Member##Type>;

using OJ = std::optional<Json>;
template <class T>
using O = std::optional<T>;
// clang-format off
//                     member          id                   create config / secrets                                  update config / secrets                                  response config
ORVALIS_CONNECTOR_TYPE(CasesWebhook,   ".cases-webhook",   ConfigPropertiesCasesWebhook,   O<SecretsPropertiesCasesWebhook>, ConfigPropertiesCasesWebhook,   O<SecretsPropertiesCasesWebhook>, ConfigPropertiesCasesWebhook)
ORVALIS_CONNECTOR_TYPE(Email,          ".email",           ConfigPropertiesEmail,          OJ,                               ConfigPropertiesEmail,          OJ,                               ConfigPropertiesEmail)
ORVALIS_CONNECTOR_TYPE(Gemini,         ".gemini",          ConfigPropertiesGemini,         SecretsPropertiesGemini,          ConfigPropertiesGemini,         O<SecretsPropertiesGemini>,       ConfigPropertiesGemini)
ORVALIS_CONNECTOR_TYPE(Index,          ".index",           ConfigPropertiesIndex,          NoField,                          ConfigPropertiesIndex,          NoField,                          ConfigPropertiesIndex)
ORVALIS_CONNECTOR_TYPE(Jira,           ".jira",            ConfigPropertiesJira,           SecretsPropertiesJira,            ConfigPropertiesJira,           SecretsPropertiesJira,            ConfigPropertiesJira)
ORVALIS_CONNECTOR_TYPE(Opsgenie,       ".opsgenie",        ConfigPropertiesOpsgenie,       SecretsPropertiesOpsgenie,        ConfigPropertiesOpsgenie,       SecretsPropertiesOpsgenie,        ConfigPropertiesOpsgenie)
ORVALIS_CONNECTOR_TYPE(Pagerduty,      ".pagerduty",       ConfigPropertiesPagerduty,      OJ,                               ConfigPropertiesPagerduty,      OJ,                               ConfigPropertiesPagerduty)
ORVALIS_CONNECTOR_TYPE(Resilient,      ".resilient",       ConfigPropertiesResilient,      SecretsPropertiesResilient,       ConfigPropertiesResilient,      SecretsPropertiesResilient,       ConfigPropertiesResilient)
ORVALIS_CONNECTOR_TYPE(Serverlog,      ".server-log",      NoField,                        NoField,                          NoField,                        NoField,                          OJ)
ORVALIS_CONNECTOR_TYPE(Servicenow,     ".servicenow",      ConfigPropertiesServicenow,     SecretsPropertiesServicenow,      ConfigPropertiesServicenow,     SecretsPropertiesServicenow,      ConfigPropertiesServicenow)
ORVALIS_CONNECTOR_TYPE(ServicenowItom, ".servicenow-itom", ConfigPropertiesServicenowItom, SecretsPropertiesServicenow,      ConfigPropertiesServicenowItom, SecretsPropertiesServicenow,      ConfigPropertiesServicenowItom)
ORVALIS_CONNECTOR_TYPE(ServicenowSir,  ".servicenow-sir",  ConfigPropertiesServicenow,     SecretsPropertiesServicenow,      ConfigPropertiesServicenow,     SecretsPropertiesServicenow,      ConfigPropertiesServicenow)
ORVALIS_CONNECTOR_TYPE(Slack,          ".slack",           NoField,                        OJ,                               NoField,                        OJ,                               NoField)
ORVALIS_CONNECTOR_TYPE(SlackApi,       ".slack_api",       NoField,                        SecretsPropertiesSlackApi,        NoField,                        SecretsPropertiesSlackApi,        NoField)
ORVALIS_CONNECTOR_TYPE(Swimlane,       ".swimlane",        ConfigPropertiesSwimlane,       SecretsPropertiesSwimlane,        ConfigPropertiesSwimlane,       SecretsPropertiesSwimlane,        ConfigPropertiesSwimlane)
ORVALIS_CONNECTOR_TYPE(Teams,          ".teams",           NoField,                        OJ,                               NoField,                        OJ,                               NoField)
ORVALIS_CONNECTOR_TYPE(Tines,          ".tines",           ConfigPropertiesTines,          OJ,                               ConfigPropertiesTines,          OJ,                               ConfigPropertiesTines)
ORVALIS_CONNECTOR_TYPE(Webhook,        ".webhook",         ConfigPropertiesWebhook,        OJ,                               ConfigPropertiesWebhook,        OJ,                               ConfigPropertiesWebhook)
ORVALIS_CONNECTOR_TYPE(Xmatters,       ".xmatters",        ConfigPropertiesXmatters,       OJ,                               ConfigPropertiesXmatters,       OJ,                               ConfigPropertiesXmatters)
// clang-format on

// ---------------------------------------------------------------------------- the response union

// One connector of any type, kept as raw JSON text.
class ConnectorResponseProperties : public openapi::RawKeyed<ConnectorResponseProperties> {
 public:
  static constexpr const char* kKey = "connector_type_id";
  using Shapes = std::tuple<ConnectorResponsePropertiesCasesWebhook, ConnectorResponsePropertiesEmail, ConnectorResponsePropertiesGemini, ConnectorResponsePropertiesIndex, ConnectorResponsePropertiesJira, ConnectorResponsePropertiesOpsgenie, ConnectorResponsePropertiesPagerduty, ConnectorResponsePropertiesResilient, ConnectorResponsePropertiesServerlog, ConnectorResponsePropertiesServicenow, ConnectorResponsePropertiesServicenowItom, ConnectorResponsePropertiesServicenowSir, ConnectorResponsePropertiesSlack, ConnectorResponsePropertiesSlackApi, ConnectorResponsePropertiesSwimlane, ConnectorResponsePropertiesTeams, ConnectorResponsePropertiesTines, ConnectorResponsePropertiesWebhook, ConnectorResponsePropertiesXmatters>;
  template <class T>
  static void SetKey(T& v) { v.ConnectorTypeId = T::kTypeId; }
};

// ---------------------------------------------------------------------------- list, params, bodies, errors

struct ConnectorSummary {
  std::optional<Json> Config;  // required, null when unset
  std::string ConnectorTypeId;
  std::string Id;
  std::optional<bool> IsDeprecated;
  std::optional<bool> IsMissingSecrets;
  bool IsPreconfigured = false;
  std::string Name;
  int64_t ReferencedByCount = 0;
  ORVALIS_RECORD;
};

struct CreateConnectorParams { std::string PvnXsrf; };
struct UpdateConnectorParams { std::string PvnXsrf; };
struct DeleteConnectorParams { std::string PvnXsrf; };
struct RunConnectorParams { std::string PvnXsrf; };
struct LegacyCreateConnectorParams { std::string PvnXsrf; };
struct LegacyUpdateConnectorParams { std::string PvnXsrf; };
struct LegacyDeleteConnectorParams { std::string PvnXsrf; };
struct LegacyRunConnectorParams { std::string PvnXsrf; };
struct GetConnectorTypesParams { std::optional<std::string> FeatureId; };

using RawJSON = openapi::RawJSON;
using CreateConnectorJSONRequestBody = RawJSON;
using UpdateConnectorJSONRequestBody = RawJSON;
using RunConnectorJSONBody_Params = RawJSON;
struct RunConnectorJSONRequestBody {
  RunConnectorJSONBody_Params Params;
  ORVALIS_RECORD;
};
struct LegacyCreateConnectorJSONRequestBody {
  std::optional<std::string> ActionTypeId;
  std::optional<Json> Config;
  std::optional<std::string> Name;
  std::optional<Json> Secrets;
  ORVALIS_RECORD;
};
struct LegacyUpdateConnectorJSONRequestBody {
  std::optional<Json> Config;
  std::optional<std::string> Name;
  std::optional<Json> Secrets;
  ORVALIS_RECORD;
};
struct LegacyRunConnectorJSONRequestBody {
  std::optional<Json> Params;  // required, null when unset
  ORVALIS_RECORD;
};

struct BadRequestError {
  std::optional<std::string> Error;
  std::optional<std::string> Message;
  std::optional<int64_t> StatusCode;
  ORVALIS_RECORD;
};
struct AuthorizationError {
  std::optional<std::string> Error;
  std::optional<std::string> Message;
  std::optional<int64_t> StatusCode;
  ORVALIS_RECORD;
};
struct NotFoundError {
  std::optional<std::string> Error;
  std::optional<std::string> Message;
  std::optional<int64_t> StatusCode;
  ORVALIS_RECORD;
};

// ---------------------------------------------------------------------------- responses

using Response = quenmartransport::Response;
struct CreateConnectorResponse {
  std::string Body;
  Response HTTPResponse;
  std::optional<ConnectorResponseProperties> JSON200;
  std::optional<BadRequestError> JSON400;
  std::optional<AuthorizationError> JSON401;
  int StatusCode() const { return HTTPResponse.status_code; }
};
struct GetConnectorResponse {
  std::string Body;
  Response HTTPResponse;
  std::optional<ConnectorResponseProperties> JSON200;
  std::optional<AuthorizationError> JSON401;
  std::optional<NotFoundError> JSON404;
  int StatusCode() const { return HTTPResponse.status_code; }
};
struct GetConnectorsResponse {
  std::string Body;
  Response HTTPResponse;
  std::optional<std::vector<ConnectorSummary>> JSON200;
  std::optional<AuthorizationError> JSON401;
  int StatusCode() const { return HTTPResponse.status_code; }
};
struct DeleteConnectorResponse {
  std::string Body;
  Response HTTPResponse;
  std::optional<AuthorizationError> JSON401;
  std::optional<NotFoundError> JSON404;
  int StatusCode() const { return HTTPResponse.status_code; }
};

common::Result<CreateConnectorResponse> ParseCreateConnectorResponse(const Response& rsp);
common::Result<GetConnectorResponse> ParseGetConnectorResponse(const Response& rsp);
common::Result<GetConnectorsResponse> ParseGetConnectorsResponse(const Response& rsp);
common::Result<DeleteConnectorResponse> ParseDeleteConnectorResponse(const Response& rsp);

// ---------------------------------------------------------------------------- the client

using HttpRequestDoer = openapi::HttpDoer;
using Request = quenmartransport::Request;
using RequestEditorFn = std::function<common::Status(const common::Context&, Request&)>;

class Client;
using ClientOption = std::function<common::Status(Client&)>;
ClientOption WithHTTPClient(std::shared_ptr<HttpRequestDoer> doer);
ClientOption WithRequestEditorFn(RequestEditorFn editor);

using Editors = std::vector<RequestEditorFn>;
using Ctx = const common::Context&;
using S = const std::string&;

class Client {
 public:
  std::string Server;  // ends with "/"
  std::shared_ptr<HttpRequestDoer> Doer;
  std::vector<RequestEditorFn> RequestEditors;

  // A params pointer that is null means no params record.
  common::Result<Response> CreateConnectorWithBody(Ctx ctx, S spaceId, const CreateConnectorParams* params, S contentType,
                                                   std::string body, const Editors& editors = {}) const;
  common::Result<Response> CreateConnector(Ctx ctx, S spaceId, const CreateConnectorParams* params,
                                           const CreateConnectorJSONRequestBody& body, const Editors& editors = {}) const;
  // POST to the connector's own path: Pravine creates it under the identifier given.
  common::Result<Response> CreateConnectorWithIDWithBody(Ctx ctx, S spaceId, S connectorId,
                                                         const CreateConnectorParams* params, S contentType,
                                                         std::string body, const Editors& editors = {}) const;
  common::Result<Response> GetConnector(Ctx ctx, S spaceId, S connectorId, const Editors& editors = {}) const;
  common::Result<Response> UpdateConnectorWithBody(Ctx ctx, S spaceId, S connectorId, const UpdateConnectorParams* params,
                                                   S contentType, std::string body, const Editors& editors = {}) const;
  common::Result<Response> UpdateConnector(Ctx ctx, S spaceId, S connectorId, const UpdateConnectorParams* params,
                                           const UpdateConnectorJSONRequestBody& body, const Editors& editors = {}) const;
  common::Result<Response> DeleteConnector(Ctx ctx, S spaceId, S connectorId, const DeleteConnectorParams* params,
                                           const Editors& editors = {}) const;
  common::Result<Response> RunConnectorWithBody(Ctx ctx, S spaceId, S connectorId, const RunConnectorParams* params,
                                                S contentType, std::string body, const Editors& editors = {}) const;
  common::Result<Response> RunConnector(Ctx ctx, S spaceId, S connectorId, const RunConnectorParams* params,
                                        const RunConnectorJSONRequestBody& body, const Editors& editors = {}) const;
  common::Result<Response> GetConnectorTypes(Ctx ctx, S spaceId, const GetConnectorTypesParams* params,
                                             const Editors& editors = {}) const;
  common::Result<Response> GetConnectors(Ctx ctx, S spaceId, const Editors& editors = {}) const;
  common::Result<Response> LegacyGetConnectors(Ctx ctx, S spaceId, const Editors& editors = {}) const;
  common::Result<Response> LegacyCreateConnectorWithBody(Ctx ctx, S spaceId, const LegacyCreateConnectorParams* params,
                                                         S contentType, std::string body, const Editors& editors = {}) const;
  common::Result<Response> LegacyCreateConnector(Ctx ctx, S spaceId, const LegacyCreateConnectorParams* params,
                                                 const LegacyCreateConnectorJSONRequestBody& body,
                                                 const Editors& editors = {}) const;
  common::Result<Response> LegacyGetConnector(Ctx ctx, S spaceId, S actionId, const Editors& editors = {}) const;
  common::Result<Response> LegacyUpdateConnectorWithBody(Ctx ctx, S spaceId, S actionId,
                                                         const LegacyUpdateConnectorParams* params, S contentType,
                                                         std::string body, const Editors& editors = {}) const;
  common::Result<Response> LegacyUpdateConnector(Ctx ctx, S spaceId, S actionId, const LegacyUpdateConnectorParams* params,
                                                 const LegacyUpdateConnectorJSONRequestBody& body,
                                                 const Editors& editors = {}) const;
  common::Result<Response> LegacyDeleteConnector(Ctx ctx, S spaceId, S actionId, const LegacyDeleteConnectorParams* params,
                                                 const Editors& editors = {}) const;
  common::Result<Response> LegacyRunConnectorWithBody(Ctx ctx, S spaceId, S actionId, const LegacyRunConnectorParams* params,
                                                      S contentType, std::string body, const Editors& editors = {}) const;
  common::Result<Response> LegacyRunConnector(Ctx ctx, S spaceId, S actionId, const LegacyRunConnectorParams* params,
                                              const LegacyRunConnectorJSONRequestBody& body,
                                              const Editors& editors = {}) const;
  common::Result<Response> LegacyGetConnectorTypes(Ctx ctx, S spaceId, const Editors& editors = {}) const;

  // Runs the client's editors, then the call's; the first error stops the run.
  common::Status ApplyEditors(Ctx ctx, Request& req, const Editors& editors) const;

 private:
  common::Result<Response> Send(Ctx ctx, common::Result<Request> req, const Editors& editors) const;
};

common::Result<Client> NewClient(std::string server, std::vector<ClientOption> options = {});

// The request builders.
struct Builder {
  std::string method;
  std::string path;  // "/s/%s/..." with the styled parameters already in place
  std::optional<std::string> xsrf = std::nullopt;
  std::optional<std::pair<std::string, std::string>> body = std::nullopt;  // content type, bytes
  const GetConnectorTypesParams* types = nullptr;
  bool has_types_params = false;
};
common::Result<Request> BuildRequest(const std::string& server, const Builder& b);

}  // namespace connectors
