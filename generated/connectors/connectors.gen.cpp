#include "generated/connectors/connectors.gen.h"


#define DESCRIBE(R, members)                                                                       \
  const ::openapi::RecordDesc& R::Describe() {                                                     \
    using Self = R;                                                                                \
    static const auto d = ::openapi::Record<R>(#R, ::openapi::KeyOrder::Declared) members.Build(); \
    return d;                                                                                      \
  }
#define REQ(m, k) .Req(&Self::m, k)
#define OPT(m, k) .Opt(&Self::m, k)
#define RNUL(m, k) .ReqNul(&Self::m, k)

namespace connectors {

DESCRIBE(ConfigPropertiesCasesWebhook,
         OPT(CreateCommentJson, "createCommentJson") OPT(CreateCommentMethod, "createCommentMethod")
             OPT(CreateCommentUrl, "createCommentUrl") REQ(CreateIncidentJson, "createIncidentJson")
                 OPT(CreateIncidentMethod, "createIncidentMethod") REQ(CreateIncidentResponseKey, "createIncidentResponseKey")
                     REQ(CreateIncidentUrl, "createIncidentUrl")
                         REQ(GetIncidentResponseExternalTitleKey, "getIncidentResponseExternalTitleKey")
                             REQ(GetIncidentUrl, "getIncidentUrl") OPT(HasAuth, "hasAuth") OPT(Headers, "headers")
                                 REQ(UpdateIncidentJson, "updateIncidentJson")
                                     OPT(UpdateIncidentMethod, "updateIncidentMethod")
                                         REQ(UpdateIncidentUrl, "updateIncidentUrl") REQ(ViewIncidentUrl, "viewIncidentUrl"))
DESCRIBE(ConfigPropertiesEmail, RNUL(ClientId, "clientId") OPT(From, "from") OPT(HasAuth, "hasAuth") OPT(Host, "host")
                                    RNUL(OauthTokenUrl, "oauthTokenUrl") OPT(Port, "port") RNUL(Secure, "secure")
                                        OPT(Service, "service") RNUL(TenantId, "tenantId"))
DESCRIBE(ConfigPropertiesGemini, REQ(ApiUrl, "apiUrl") OPT(DefaultModel, "defaultModel") REQ(GcpProjectID, "gcpProjectID")
                                     REQ(GcpRegion, "gcpRegion"))
DESCRIBE(ConfigPropertiesIndex, RNUL(ExecutionTimeField, "executionTimeField") REQ(Index, "index") OPT(Refresh, "refresh"))
DESCRIBE(ConfigPropertiesJira, REQ(ApiUrl, "apiUrl") REQ(ProjectKey, "projectKey"))
DESCRIBE(ConfigPropertiesOpsgenie, REQ(ApiUrl, "apiUrl"))
DESCRIBE(ConfigPropertiesPagerduty, RNUL(ApiUrl, "apiUrl"))
DESCRIBE(ConfigPropertiesResilient, REQ(ApiUrl, "apiUrl") REQ(OrgId, "orgId"))
#define SERVICENOW                                                                                    \
  REQ(ApiUrl, "apiUrl") OPT(ClientId, "clientId") OPT(IsOAuth, "isOAuth") OPT(JwtKeyId, "jwtKeyId") \
  OPT(UserIdentifierValue, "userIdentifierValue")
DESCRIBE(ConfigPropertiesServicenow, SERVICENOW OPT(UsesTableApi, "usesTableApi"))
DESCRIBE(ConfigPropertiesServicenowItom, SERVICENOW)
DESCRIBE(SwimlaneFieldConfig, REQ(FieldType, "fieldType") REQ(Id, "id") REQ(Key, "key") REQ(Name, "name"))
DESCRIBE(ConfigPropertiesSwimlaneMappings,
         OPT(AlertIdConfig, "alertIdConfig") OPT(CaseIdConfig, "caseIdConfig") OPT(CaseNameConfig, "caseNameConfig")
             OPT(CommentsConfig, "commentsConfig") OPT(DescriptionConfig, "descriptionConfig")
                 OPT(RuleNameConfig, "ruleNameConfig") OPT(SeverityConfig, "severityConfig"))
DESCRIBE(ConfigPropertiesSwimlane, REQ(ApiUrl, "apiUrl") REQ(AppId, "appId") REQ(ConnectorType, "connectorType")
                                       OPT(Mappings, "mappings"))
DESCRIBE(ConfigPropertiesTines, REQ(Url, "url"))
DESCRIBE(ConfigPropertiesWebhook, OPT(HasAuth, "hasAuth") OPT(Headers, "headers") OPT(Method, "method") REQ(Url, "url"))
DESCRIBE(ConfigPropertiesXmatters, RNUL(ConfigUrl, "configUrl") OPT(UsesBasic, "usesBasic"))

DESCRIBE(SecretsPropertiesCasesWebhook, OPT(Password, "password") OPT(User, "user"))
DESCRIBE(SecretsPropertiesGemini, REQ(CredentialsJson, "credentialsJson"))
DESCRIBE(SecretsPropertiesJira, REQ(ApiToken, "apiToken") REQ(Email, "email"))
DESCRIBE(SecretsPropertiesOpsgenie, REQ(ApiKey, "apiKey"))
DESCRIBE(SecretsPropertiesResilient, REQ(ApiKeyId, "apiKeyId") REQ(ApiKeySecret, "apiKeySecret"))
DESCRIBE(SecretsPropertiesServicenow, OPT(ClientSecret, "clientSecret") OPT(Password, "password")
                                          OPT(PrivateKey, "privateKey") OPT(PrivateKeyPassword, "privateKeyPassword")
                                              OPT(Username, "username"))
DESCRIBE(SecretsPropertiesSlackApi, REQ(Token, "token"))
DESCRIBE(SecretsPropertiesSwimlane, OPT(ApiToken, "apiToken"))

template <class Type>
const openapi::RecordDesc& CreateConnectorRequest<Type>::Describe() {
  using Self = CreateConnectorRequest<Type>;
  static const auto d = openapi::Record<Self>(std::string("CreateConnectorRequest") + Type::kMember, openapi::KeyOrder::Declared)
                            .Auto(&Self::Config, "config")
                            .Req(&Self::ConnectorTypeId, "connector_type_id")
                            .Req(&Self::Name, "name")
                            .Auto(&Self::Secrets, "secrets")
                            .Build();
  return d;
}
template <class Type>
const openapi::RecordDesc& UpdateConnectorRequest<Type>::Describe() {
  using Self = UpdateConnectorRequest<Type>;
  static const auto d = openapi::Record<Self>(std::string("UpdateConnectorRequest") + Type::kMember, openapi::KeyOrder::Declared)
                            .Auto(&Self::Config, "config")
                            .Req(&Self::Name, "name")
                            .Auto(&Self::Secrets, "secrets")
                            .Build();
  return d;
}
template <class Type>
const openapi::RecordDesc& ConnectorResponsePropertiesT<Type>::Describe() {
  using Self = ConnectorResponsePropertiesT<Type>;
  static const auto d =
      openapi::Record<Self>(std::string("ConnectorResponseProperties") + Type::kMember, openapi::KeyOrder::Declared)
          .Auto(&Self::Config, "config")
          .Req(&Self::ConnectorTypeId, "connector_type_id")
          .Req(&Self::Id, "id")
          .Opt(&Self::IsDeprecated, "is_deprecated")
          .Opt(&Self::IsMissingSecrets, "is_missing_secrets")
          .Req(&Self::IsPreconfigured, "is_preconfigured")
          .Req(&Self::Name, "name")
          .Build();
  return d;
}

// Each type's three records, and the union's table of ids.
#define ORVALIS_EACH_CONNECTOR(X)                                                                              \
  X(CasesWebhook) X(Email) X(Gemini) X(Index) X(Jira) X(Opsgenie) X(Pagerduty) X(Resilient) X(Serverlog)       \
      X(Servicenow) X(ServicenowItom) X(ServicenowSir) X(Slack) X(SlackApi) X(Swimlane) X(Teams) X(Tines)       \
          X(Webhook) X(Xmatters)
#define INSTANTIATE(M)                                      \
  template struct CreateConnectorRequest<M##Type>;          \
  template struct UpdateConnectorRequest<M##Type>;          \
  template struct ConnectorResponsePropertiesT<M##Type>;
ORVALIS_EACH_CONNECTOR(INSTANTIATE)

DESCRIBE(ConnectorSummary, REQ(Config, "config") REQ(ConnectorTypeId, "connector_type_id") REQ(Id, "id")
                               OPT(IsDeprecated, "is_deprecated") OPT(IsMissingSecrets, "is_missing_secrets")
                                   REQ(IsPreconfigured, "is_preconfigured") REQ(Name, "name")
                                       REQ(ReferencedByCount, "referenced_by_count"))
DESCRIBE(RunConnectorJSONRequestBody, REQ(Params, "params"))
DESCRIBE(LegacyCreateConnectorJSONRequestBody, OPT(ActionTypeId, "actionTypeId") OPT(Config, "config") OPT(Name, "name")
                                                   OPT(Secrets, "secrets"))
DESCRIBE(LegacyUpdateConnectorJSONRequestBody, OPT(Config, "config") OPT(Name, "name") OPT(Secrets, "secrets"))
DESCRIBE(LegacyRunConnectorJSONRequestBody, REQ(Params, "params"))
#define ERRS OPT(Error, "error") OPT(Message, "message") OPT(StatusCode, "statusCode")
DESCRIBE(BadRequestError, ERRS)
DESCRIBE(AuthorizationError, ERRS)
DESCRIBE(NotFoundError, ERRS)

// ---------------------------------------------------------------------------- parse functions

using openapi::FillJSON;

common::Result<CreateConnectorResponse> ParseCreateConnectorResponse(const Response& rsp) {
  CreateConnectorResponse r{rsp.body, rsp, {}, {}, {}};
  for (auto st : {FillJSON(rsp, 200, r.JSON200), FillJSON(rsp, 400, r.JSON400), FillJSON(rsp, 401, r.JSON401)})
    if (!st.ok()) return st.error();
  return r;
}
common::Result<GetConnectorResponse> ParseGetConnectorResponse(const Response& rsp) {
  GetConnectorResponse r{rsp.body, rsp, {}, {}, {}};
  for (auto st : {FillJSON(rsp, 200, r.JSON200), FillJSON(rsp, 401, r.JSON401), FillJSON(rsp, 404, r.JSON404)})
    if (!st.ok()) return st.error();
  return r;
}
common::Result<GetConnectorsResponse> ParseGetConnectorsResponse(const Response& rsp) {
  GetConnectorsResponse r{rsp.body, rsp, {}, {}};
  for (auto st : {FillJSON(rsp, 200, r.JSON200), FillJSON(rsp, 401, r.JSON401)})
    if (!st.ok()) return st.error();
  return r;
}
common::Result<DeleteConnectorResponse> ParseDeleteConnectorResponse(const Response& rsp) {
  DeleteConnectorResponse r{rsp.body, rsp, {}, {}};
  for (auto st : {FillJSON(rsp, 401, r.JSON401), FillJSON(rsp, 404, r.JSON404)})
    if (!st.ok()) return st.error();
  return r;
}

// ---------------------------------------------------------------------------- the client

ClientOption WithHTTPClient(std::shared_ptr<HttpRequestDoer> doer) {
  return [doer](Client& c) -> common::Status {
    c.Doer = doer;
    return {};
  };
}
ClientOption WithRequestEditorFn(RequestEditorFn editor) {
  return [editor](Client& c) -> common::Status {
    c.RequestEditors.push_back(editor);
    return {};
  };
}

common::Result<Client> NewClient(std::string server, std::vector<ClientOption> options) {
  Client c;
  c.Server = std::move(server);
  for (auto& opt : options) {
    auto st = opt(c);
    if (!st.ok()) return st.error();
  }
  openapi::FinishPlainClient(c.Server, c.Doer);
  return c;
}

common::Result<Request> BuildRequest(const std::string& server, const Builder& b) {
  std::optional<std::vector<std::pair<std::string, std::string>>> query;
  if (b.has_types_params) {
    query.emplace();
    if (b.types && b.types->FeatureId) query->emplace_back("feature_id", *b.types->FeatureId);
  }
  return openapi::BuildPlainRequest(server, {b.method, b.path, b.xsrf, b.body, std::move(query)});
}

common::Status Client::ApplyEditors(Ctx ctx, Request& req, const Editors& editors) const {
  return openapi::ApplyEditors(ctx, req, RequestEditors, editors);
}

common::Result<Response> Client::Send(Ctx ctx, common::Result<Request> req, const Editors& editors) const {
  return openapi::SendPlain(*Doer, ctx, std::move(req), RequestEditors, editors);
}

namespace {
std::string P(std::string_view s) { return openapi::EscapePathSegment(s); }
template <class Params>
std::optional<std::string> Xsrf(const Params* p) {
  return p ? std::optional<std::string>(p->PvnXsrf) : std::nullopt;
}
template <class B>
common::Result<std::string> Encode(const B& body) {
  return openapi::Marshal(body);
}
}  // namespace

#define WITH_BODY(method, path, params, ct, body) \
  Builder { method, path, Xsrf(params), std::make_pair(ct, std::move(body)), nullptr, false }

common::Result<Response> Client::CreateConnectorWithBody(Ctx ctx, S spaceId, const CreateConnectorParams* params,
                                                         S contentType, std::string body, const Editors& editors) const {
  return Send(ctx, BuildRequest(Server, WITH_BODY("POST", "/s/" + P(spaceId) + "/api/actions/connector", params, contentType, body)), editors);
}
common::Result<Response> Client::CreateConnector(Ctx ctx, S spaceId, const CreateConnectorParams* params,
                                                 const CreateConnectorJSONRequestBody& body, const Editors& editors) const {
  auto text = Encode(body);
  if (!text.ok()) return text.error();
  return CreateConnectorWithBody(ctx, spaceId, params, "application/json", *text, editors);
}
common::Result<Response> Client::CreateConnectorWithIDWithBody(Ctx ctx, S spaceId, S connectorId,
                                                               const CreateConnectorParams* params, S contentType,
                                                               std::string body, const Editors& editors) const {
  return Send(ctx, BuildRequest(Server, WITH_BODY("POST", "/s/" + P(spaceId) + "/api/actions/connector/" + P(connectorId), params, contentType, body)), editors);
}
common::Result<Response> Client::GetConnector(Ctx ctx, S spaceId, S connectorId, const Editors& editors) const {
  return Send(ctx, BuildRequest(Server, {"GET", "/s/" + P(spaceId) + "/api/actions/connector/" + P(connectorId)}), editors);
}
common::Result<Response> Client::UpdateConnectorWithBody(Ctx ctx, S spaceId, S connectorId,
                                                         const UpdateConnectorParams* params, S contentType,
                                                         std::string body, const Editors& editors) const {
  return Send(ctx, BuildRequest(Server, WITH_BODY("PUT", "/s/" + P(spaceId) + "/api/actions/connector/" + P(connectorId), params, contentType, body)), editors);
}
common::Result<Response> Client::UpdateConnector(Ctx ctx, S spaceId, S connectorId, const UpdateConnectorParams* params,
                                                 const UpdateConnectorJSONRequestBody& body, const Editors& editors) const {
  auto text = Encode(body);
  if (!text.ok()) return text.error();
  return UpdateConnectorWithBody(ctx, spaceId, connectorId, params, "application/json", *text, editors);
}
common::Result<Response> Client::DeleteConnector(Ctx ctx, S spaceId, S connectorId, const DeleteConnectorParams* params,
                                                 const Editors& editors) const {
  return Send(ctx, BuildRequest(Server, {"DELETE", "/s/" + P(spaceId) + "/api/actions/connector/" + P(connectorId), Xsrf(params)}), editors);
}
common::Result<Response> Client::RunConnectorWithBody(Ctx ctx, S spaceId, S connectorId, const RunConnectorParams* params,
                                                      S contentType, std::string body, const Editors& editors) const {
  return Send(ctx, BuildRequest(Server, WITH_BODY("POST", "/s/" + P(spaceId) + "/api/actions/connector/" + P(connectorId) + "/_execute", params, contentType, body)), editors);
}
common::Result<Response> Client::RunConnector(Ctx ctx, S spaceId, S connectorId, const RunConnectorParams* params,
                                              const RunConnectorJSONRequestBody& body, const Editors& editors) const {
  auto text = Encode(body);
  if (!text.ok()) return text.error();
  return RunConnectorWithBody(ctx, spaceId, connectorId, params, "application/json", *text, editors);
}
common::Result<Response> Client::GetConnectorTypes(Ctx ctx, S spaceId, const GetConnectorTypesParams* params,
                                                   const Editors& editors) const {
  return Send(ctx, BuildRequest(Server, {"GET", "/s/" + P(spaceId) + "/api/actions/connector_types", std::nullopt, std::nullopt, params, params != nullptr}), editors);
}
common::Result<Response> Client::GetConnectors(Ctx ctx, S spaceId, const Editors& editors) const {
  return Send(ctx, BuildRequest(Server, {"GET", "/s/" + P(spaceId) + "/api/actions/connectors"}), editors);
}
common::Result<Response> Client::LegacyGetConnectors(Ctx ctx, S spaceId, const Editors& editors) const {
  return Send(ctx, BuildRequest(Server, {"GET", "/s/" + P(spaceId) + "/api/actions"}), editors);
}
common::Result<Response> Client::LegacyCreateConnectorWithBody(Ctx ctx, S spaceId, const LegacyCreateConnectorParams* params,
                                                               S contentType, std::string body, const Editors& editors) const {
  return Send(ctx, BuildRequest(Server, WITH_BODY("POST", "/s/" + P(spaceId) + "/api/actions", params, contentType, body)), editors);
}
common::Result<Response> Client::LegacyCreateConnector(Ctx ctx, S spaceId, const LegacyCreateConnectorParams* params,
                                                       const LegacyCreateConnectorJSONRequestBody& body,
                                                       const Editors& editors) const {
  auto text = Encode(body);
  if (!text.ok()) return text.error();
  return LegacyCreateConnectorWithBody(ctx, spaceId, params, "application/json", *text, editors);
}
common::Result<Response> Client::LegacyGetConnector(Ctx ctx, S spaceId, S actionId, const Editors& editors) const {
  return Send(ctx, BuildRequest(Server, {"GET", "/s/" + P(spaceId) + "/api/actions/action/" + P(actionId)}), editors);
}
common::Result<Response> Client::LegacyUpdateConnectorWithBody(Ctx ctx, S spaceId, S actionId,
                                                               const LegacyUpdateConnectorParams* params, S contentType,
                                                               std::string body, const Editors& editors) const {
  return Send(ctx, BuildRequest(Server, WITH_BODY("PUT", "/s/" + P(spaceId) + "/api/actions/action/" + P(actionId), params, contentType, body)), editors);
}
common::Result<Response> Client::LegacyUpdateConnector(Ctx ctx, S spaceId, S actionId,
                                                       const LegacyUpdateConnectorParams* params,
                                                       const LegacyUpdateConnectorJSONRequestBody& body,
                                                       const Editors& editors) const {
  auto text = Encode(body);
  if (!text.ok()) return text.error();
  return LegacyUpdateConnectorWithBody(ctx, spaceId, actionId, params, "application/json", *text, editors);
}
common::Result<Response> Client::LegacyDeleteConnector(Ctx ctx, S spaceId, S actionId,
                                                       const LegacyDeleteConnectorParams* params,
                                                       const Editors& editors) const {
  return Send(ctx, BuildRequest(Server, {"DELETE", "/s/" + P(spaceId) + "/api/actions/action/" + P(actionId), Xsrf(params)}), editors);
}
common::Result<Response> Client::LegacyRunConnectorWithBody(Ctx ctx, S spaceId, S actionId,
                                                            const LegacyRunConnectorParams* params, S contentType,
                                                            std::string body, const Editors& editors) const {
  return Send(ctx, BuildRequest(Server, WITH_BODY("POST", "/s/" + P(spaceId) + "/api/actions/action/" + P(actionId) + "/_execute", params, contentType, body)), editors);
}
common::Result<Response> Client::LegacyRunConnector(Ctx ctx, S spaceId, S actionId, const LegacyRunConnectorParams* params,
                                                    const LegacyRunConnectorJSONRequestBody& body,
                                                    const Editors& editors) const {
  auto text = Encode(body);
  if (!text.ok()) return text.error();
  return LegacyRunConnectorWithBody(ctx, spaceId, actionId, params, "application/json", *text, editors);
}
common::Result<Response> Client::LegacyGetConnectorTypes(Ctx ctx, S spaceId, const Editors& editors) const {
  return Send(ctx, BuildRequest(Server, {"GET", "/s/" + P(spaceId) + "/api/actions/list_action_types"}), editors);
}

}  // namespace connectors
