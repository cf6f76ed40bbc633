#include "generated/connectors/connectors.gen.h"

#include "libs/common/jsonstring.h"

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

// ---------------------------------------------------------------------------- raw JSON

common::Status RawJSON::ReadJSON(const nlohmann::json& data) {
  openapi::Writer w;
  w.Json(data);
  Text = w.Take();
  return {};
}
common::Status RawJSON::WriteJSON(openapi::Writer& w) const {
  if (!Text) {
    w.Null();
    return {};
  }
  w.RawJSON(*Text);
  return w.status();
}

common::Status ConnectorResponseProperties::ReadJSON(const nlohmann::json& data) {
  openapi::Writer w;
  w.Json(data);
  raw_ = w.Take();
  return {};
}
common::Status ConnectorResponseProperties::WriteJSON(openapi::Writer& w) const {
  if (!raw_) {
    w.Null();
    return {};
  }
  w.RawJSON(*raw_);
  return w.status();
}
common::Status ConnectorResponseProperties::UnmarshalJSON(std::string_view text) {
  if (auto deep = common::CheckJsonDepth(text); !deep.ok()) return deep.error();
  if (!nlohmann::json::accept(text.begin(), text.end())) return common::Error("invalid character in JSON text");
  raw_ = std::string(text);
  return {};
}
common::Result<std::string> ConnectorResponseProperties::MarshalJSON() const { return raw_ ? *raw_ : "null"; }

common::Result<std::string> ConnectorResponseProperties::Discriminator() const {
  if (!raw_) return common::Error("unexpected end of JSON input");
  auto v = openapi::ParseJSON(*raw_);
  if (!v.ok()) return v.error();
  if (v->is_null()) return std::string();
  if (!v->is_object()) return common::Error(std::string("json: cannot unmarshal ") + openapi::KindName(*v) + " into value of type struct");
  auto it = v->find("connector_type_id");
  if (it == v->end() || it->is_null()) return std::string();
  if (!it->is_string()) return common::Error("json: cannot unmarshal " + std::string(openapi::KindName(*it)) + " into field connector_type_id of type string");
  return it->get<std::string>();
}

common::Result<std::any> ConnectorResponseProperties::ValueByDiscriminator() const {
  auto id = Discriminator();
  if (!id.ok()) return id.error();
#define BY_ID(M)                                                 \
  if (*id == M##Type::kId) {                                     \
    auto [v, st] = As<ConnectorResponseProperties##M>();         \
    if (!st.ok()) return st.error();                             \
    return std::any(std::move(v));                               \
  }
  ORVALIS_EACH_CONNECTOR(BY_ID)
#undef BY_ID
  return common::Error("unknown discriminator value: " + *id);
}

namespace {
// Merges `patch` into `target` key by key: objects merge recursively, an object in the target is
// not replaced by a value that is no object, other values are replaced, missing keys added.
void MergeInto(nlohmann::ordered_json& target, const nlohmann::ordered_json& patch) {
  for (auto it = patch.begin(); it != patch.end(); ++it) {
    auto found = target.find(it.key());
    if (found == target.end()) {
      target[it.key()] = it.value();
    } else if (found->is_object()) {
      if (it.value().is_object()) MergeInto(*found, it.value());
    } else {
      *found = it.value();
    }
  }
}
}  // namespace

common::Status ConnectorResponseProperties::MergeText(const std::string& patch) {
  try {
    nlohmann::ordered_json target = raw_ ? nlohmann::ordered_json::parse(*raw_) : nlohmann::ordered_json::object();
    if (!target.is_object()) {
      raw_.reset();
      return common::Error("json: cannot merge into a value that is no object");
    }
    MergeInto(target, nlohmann::ordered_json::parse(patch));
    openapi::Writer w;
    w.Json(target);
    raw_ = w.Take();
    return {};
  } catch (const nlohmann::json::exception& e) {
    raw_.reset();
    return common::Error(e.what());
  }
}

// ---------------------------------------------------------------------------- parse functions

namespace {
// Decodes the body into the field of its status when the content type says JSON.
template <class T>
common::Status Fill(const Response& rsp, int status, std::optional<T>& field) {
  if (rsp.status_code != status) return {};
  if (rsp.header.Get("Content-Type").find("json") == std::string::npos) return {};
  T v{};
  common::Status st;
  if constexpr (std::is_same_v<T, ConnectorResponseProperties>) st = v.UnmarshalJSON(rsp.body);
  else st = openapi::Unmarshal(rsp.body, v);
  if (!st.ok()) return st;
  field = std::move(v);
  return {};
}
}  // namespace

common::Result<CreateConnectorResponse> ParseCreateConnectorResponse(const Response& rsp) {
  CreateConnectorResponse r{rsp.body, rsp, {}, {}, {}};
  for (auto st : {Fill(rsp, 200, r.JSON200), Fill(rsp, 400, r.JSON400), Fill(rsp, 401, r.JSON401)})
    if (!st.ok()) return st.error();
  return r;
}
common::Result<GetConnectorResponse> ParseGetConnectorResponse(const Response& rsp) {
  GetConnectorResponse r{rsp.body, rsp, {}, {}, {}};
  for (auto st : {Fill(rsp, 200, r.JSON200), Fill(rsp, 401, r.JSON401), Fill(rsp, 404, r.JSON404)})
    if (!st.ok()) return st.error();
  return r;
}
common::Result<GetConnectorsResponse> ParseGetConnectorsResponse(const Response& rsp) {
  GetConnectorsResponse r{rsp.body, rsp, {}, {}};
  for (auto st : {Fill(rsp, 200, r.JSON200), Fill(rsp, 401, r.JSON401)})
    if (!st.ok()) return st.error();
  return r;
}
common::Result<DeleteConnectorResponse> ParseDeleteConnectorResponse(const Response& rsp) {
  DeleteConnectorResponse r{rsp.body, rsp, {}, {}};
  for (auto st : {Fill(rsp, 401, r.JSON401), Fill(rsp, 404, r.JSON404)})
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
  if (c.Server.empty() || c.Server.back() != '/') c.Server += '/';
  if (!c.Doer) c.Doer = quenmartransport::DefaultTransport();
  return c;
}

common::Result<Request> BuildRequest(const std::string& server, const Builder& b) {
  auto base = quenmartransport::URL::Parse(server);
  if (!base.ok()) return base.error();
  // The path is resolved as "./" + path against the server URL, which ends with "/": the server's
  // own path stays in front; its query and fragment are dropped.
  std::string text = server.substr(0, server.find_first_of("?#"));
  if (text.empty() || text.back() != '/') text += '/';
  auto url = quenmartransport::URL::Parse(text + b.path.substr(1));
  if (!url.ok()) return url.error();
  Request req;
  req.method = b.method;
  req.url = *url;
  if (b.has_types_params) {
    std::vector<std::pair<std::string, std::string>> q;
    if (b.types && b.types->FeatureId) q.emplace_back("feature_id", *b.types->FeatureId);
    std::string encoded;
    for (const auto& [k, v] : q) encoded += (encoded.empty() ? "" : "&") + quenmartransport::QueryEscape(k) + "=" + quenmartransport::QueryEscape(v);
    req.url.raw_query = encoded;
  }
  if (b.body) {
    req.body = b.body->second;
    req.header.Set("Content-Type", b.body->first);
  }
  if (b.xsrf) req.header.Set("pvn-xsrf", *b.xsrf);
  return req;
}

common::Status Client::ApplyEditors(Ctx ctx, Request& req, const Editors& editors) const {
  for (const auto& e : RequestEditors) {
    auto st = e(ctx, req);
    if (!st.ok()) return st;
  }
  for (const auto& e : editors) {
    auto st = e(ctx, req);
    if (!st.ok()) return st;
  }
  return {};
}

common::Result<Response> Client::Send(Ctx ctx, common::Result<Request> req, const Editors& editors) const {
  if (!req.ok()) return req.error();
  req->ctx = ctx;
  auto st = ApplyEditors(ctx, *req, editors);
  if (!st.ok()) return st.error();
  return Doer->RoundTrip(*req);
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
