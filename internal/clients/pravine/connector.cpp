// Action connectors. The connector type table: each type's records carry a connector's configuration and secrets
// between the model's JSON texts and the API. Members a record does not know are dropped both ways.
#include <string_view>

#include "internal/clients/api_client.h"
#include "internal/clients/lookup.h"
#include "internal/clients/pravine/pravine.h"
#include "internal/utils/diags.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace clients::pravine {

namespace {

// An empty tag that carries the types in its parameters; a value of it is passed only so that
// WithType can deduce them. A connector type has to be listed in ConnectorTypes for its requests
// to be built and its responses read; otherwise it is reported as unknown.
template <class... Ts>
struct TypeList {};
using ConnectorTypes =
    TypeList<connectors::CasesWebhookType, connectors::EmailType, connectors::GeminiType, connectors::IndexType,
             connectors::JiraType, connectors::OpsgenieType, connectors::PagerdutyType, connectors::ResilientType,
             connectors::ServerlogType, connectors::ServicenowType, connectors::ServicenowItomType,
             connectors::ServicenowSirType, connectors::SlackType, connectors::SlackApiType, connectors::SwimlaneType,
             connectors::TeamsType, connectors::TinesType, connectors::WebhookType, connectors::XmattersType>;

// Calls `f` with the type whose id equals `id` exactly; false when there is none.
template <class F, class... Ts>
bool WithType(std::string_view id, TypeList<Ts...>, F&& f) {
  // The fold tries the ids in list order and stops at the first match. The comma turns the call
  // into true whatever `f` returns. `f` is compiled for every listed type, so its body must be
  // valid for all of them, though at most one call runs.
  return ((id == Ts::kId ? (f(Ts{}), true) : false) || ...);
}

// True for a member that the connector type does not have. It is tested with `if constexpr`, so
// the code that would read or write such a member is not compiled for that type.
template <class T>
constexpr bool kNone = std::is_same_v<T, openapi::NoField>;

// Reads the configuration and secrets texts into the body and writes it.
template <class Body>
common::Result<std::string> MarshalConnectorRequest(const models::PravineActionConnector& c, Body& body) {
  if constexpr (!kNone<decltype(body.Config)>) {
    // An empty text means that nothing was configured. It is skipped because it is not valid JSON
    // and would fail to parse; the member then keeps its initial state.
    if (!c.ConfigJSON.empty()) {
      auto st = openapi::Unmarshal(c.ConfigJSON, body.Config);
      // The prefix names the attribute, so a user can tell whether the configuration or the
      // secrets text is malformed.
      if (!st.ok()) return common::Wrap("failed to unmarshal [config] attribute", st.error());
    }
  }
  if constexpr (!kNone<decltype(body.Secrets)>) {
    if (!c.SecretsJSON.empty()) {
      auto st = openapi::Unmarshal(c.SecretsJSON, body.Secrets);
      if (!st.ok()) return common::Wrap("failed to unmarshal [secrets] attribute", st.error());
    }
  }
  auto text = openapi::Marshal(body);
  if (!text.ok()) return common::Wrap("failed to marshal request", text.error());
  return *text;
}

// Shared by both request builders and the response reader, so an unlisted type is reported in the
// same words both ways.
common::Error UnknownType(const std::string& id) { return common::Error("unknown connector type [" + id + "]"); }

}  // namespace

common::Result<std::string> CreateConnectorRequestBody(const models::PravineActionConnector& c) {
  // Stays empty only if no type matched. That separates an unknown type from a known one whose
  // texts failed to parse, which leaves an error Result inside.
  std::optional<common::Result<std::string>> out;
  WithType(c.ConnectorTypeID, ConnectorTypes{}, [&](auto type) {
    connectors::CreateConnectorRequest<decltype(type)> body;
    // The type id is part of the create body only. Update uses it to choose the record but does
    // not send it.
    body.ConnectorTypeId = decltype(type)::kId;
    body.Name = c.Name;
    out = MarshalConnectorRequest(c, body);
  });
  if (!out) return UnknownType(c.ConnectorTypeID);
  return std::move(*out);
}

// The model must carry the connector type even though the body leaves it out: without it there is
// no record to read the configuration and secrets with.
common::Result<std::string> UpdateConnectorRequestBody(const models::PravineActionConnector& c) {
  std::optional<common::Result<std::string>> out;
  WithType(c.ConnectorTypeID, ConnectorTypes{}, [&](auto type) {
    connectors::UpdateConnectorRequest<decltype(type)> body;
    body.Name = c.Name;
    out = MarshalConnectorRequest(c, body);
  });
  if (!out) return UnknownType(c.ConnectorTypeID);
  return std::move(*out);
}

// Reads the response in two steps: the discriminator gives the type id, then the whole text is
// decoded again into the record of that type. Secrets are not copied from the response, so
// SecretsJSON keeps its initial value in the returned model.
common::Result<models::PravineActionConnector> ConnectorResponseToModel(
    const std::string& space_id, const connectors::ConnectorResponseProperties& response) {
  auto id = response.Discriminator();
  if (!id.ok()) return id.error();
  auto text = response.MarshalJSON();
  if (!text.ok()) return text.error();
  std::optional<common::Result<models::PravineActionConnector>> out;
  WithType(*id, ConnectorTypes{}, [&](auto type) -> void {
    connectors::ConnectorResponsePropertiesT<decltype(type)> r;
    auto st = openapi::Unmarshal(*text, r);
    if (!st.ok()) {
      // Storing the error also marks the type as found, so the check after WithType does not
      // report it as unknown.
      out = st.error();
      return;
    }
    models::PravineActionConnector m;
    // For a type without configuration, ConfigJSON is left at its initial value.
    if constexpr (!kNone<decltype(r.Config)>) {
      auto config = openapi::Marshal(r.Config);
      if (!config.ok()) {
        out = common::Wrap("unable to marshal config", config.error());
        return;
      }
      m.ConfigJSON = *config;
    }
    m.ConnectorID = r.Id;
    m.SpaceID = space_id;
    m.Name = r.Name;
    m.ConnectorTypeID = *id;
    // An absent flag reads as false, here and on the next line. IsPreconfigured is copied
    // directly.
    m.IsDeprecated = r.IsDeprecated.value_or(false);
    m.IsMissingSecrets = r.IsMissingSecrets.value_or(false);
    m.IsPreconfigured = r.IsPreconfigured;
    out = std::move(m);
  });
  // The response can name a type outside the table, for instance one that the server supports and
  // the list does not. That is an error and not a partly filled model.
  if (!out) return UnknownType(*id);
  return std::move(*out);
}

namespace {

// Reads the text into the record, lets `fill` complete it, writes it again.
template <class Record, class Fill>
common::Result<std::string> RecordWithDefaults(const std::string& planned, Fill fill) {
  // The planned text must parse as the record; if not, the error is returned and `fill` does not
  // run.
  Record r;
  auto st = openapi::Unmarshal(planned, r);
  if (!st.ok()) return st.error();
  fill(r);
  return openapi::Marshal(r);
}

// Fills only an unset member, so a planned false stays false. T is deduced from both arguments and
// must agree exactly, which is why callers write std::string("post") and not a bare literal.
template <class T>
void Default(std::optional<T>& member, T value) {
  if (!member) member = std::move(value);
}

}  // namespace

// Completes a planned configuration with the values that apply when the user leaves members out.
// `backend`, the configuration as the server has it, is read only for the two ServiceNow types
// that share a record.
common::Result<std::string> ConnectorConfigWithDefaults(const std::string& type_id, const std::string& planned,
                                                        const std::string& backend) {
  using namespace connectors;
  if (type_id == ".cases-webhook") {
    return RecordWithDefaults<ConfigPropertiesCasesWebhook>(planned, [](auto& r) {
      Default(r.CreateIncidentMethod, std::string("post"));
      Default(r.HasAuth, true);
      Default(r.UpdateIncidentMethod, std::string("put"));
    });
  }
  // A plan that sets HasAuth to false and leaves Service out keeps the false and gets "other".
  if (type_id == ".email") {
    return RecordWithDefaults<ConfigPropertiesEmail>(planned, [](auto& r) {
      Default(r.HasAuth, true);
      Default(r.Service, std::string("other"));
    });
  }
  if (type_id == ".index") {
    return RecordWithDefaults<ConfigPropertiesIndex>(planned, [](auto& r) { Default(r.Refresh, false); });
  }
  if (type_id == ".servicenow" || type_id == ".servicenow-sir") {
    // Only IsOAuth is used from the server's record. With the planned value unset, a recorded
    // false gives false, while a recorded true or nothing leaves it unset.
    ConfigPropertiesServicenow prior;
    auto st = openapi::Unmarshal(backend, prior);
    if (!st.ok()) return st.error();
    return RecordWithDefaults<ConfigPropertiesServicenow>(planned, [&](auto& r) {
      // OAuth stays unset unless the server recorded it as off.
      if (!r.IsOAuth && prior.IsOAuth && !*prior.IsOAuth) r.IsOAuth = false;
      Default(r.UsesTableApi, true);
    });
  }
  // Unlike the two types above, this one gets false for an unset IsOAuth whatever the server
  // recorded.
  if (type_id == ".servicenow-itom") {
    return RecordWithDefaults<ConfigPropertiesServicenowItom>(planned, [](auto& r) { Default(r.IsOAuth, false); });
  }
  if (type_id == ".swimlane") {
    // An absent mapping becomes an empty record, so the member is present in the written text.
    return RecordWithDefaults<ConfigPropertiesSwimlane>(
        planned, [](auto& r) { Default(r.Mappings, ConfigPropertiesSwimlaneMappings{}); });
  }
  if (type_id == ".webhook") {
    return RecordWithDefaults<ConfigPropertiesWebhook>(planned, [](auto& r) {
      Default(r.HasAuth, true);
      Default(r.Method, std::string("post"));
    });
  }
  if (type_id == ".xmatters") {
    return RecordWithDefaults<ConfigPropertiesXmatters>(planned, [](auto& r) { Default(r.UsesBasic, true); });
  }
  // Nothing is filled in for these two types, but the text still passes through the record, so
  // unknown members are dropped and it is written in the record's form.
  if (type_id == ".jira") return RecordWithDefaults<ConfigPropertiesJira>(planned, [](auto&) {});
  if (type_id == ".pagerduty") return RecordWithDefaults<ConfigPropertiesPagerduty>(planned, [](auto&) {});
  // Types without a branch above get their text back unchanged and unparsed, so malformed JSON is
  // not noticed here.
  return planned;
}

// ---- the operations --------------------------------------------------------------------------------

namespace {

// The whole message goes into the summary and the detail stays empty.
Diagnostics Fail(std::string summary) {
  Diagnostics d;
  d.AddError(std::move(summary), "");
  return d;
}

// "%s: %s" of an error body; a missing member reads as its HTTP reason.
template <class E>
Diagnostics FromErrorBody(const E& body, const quenmartransport::Response& resp) {
  // Each member falls back by itself. With Error "E" and no message, the text is "E: " followed by
  // the raw response body.
  return Fail(body.Error.value_or(resp.status) + ": " + body.Message.value_or(resp.body));
}

// The last resort for a status with no branch of its own, and for a known status whose body was
// not decoded.
Diagnostics Unexpected(const quenmartransport::Response& resp) { return Fail(resp.status + ": " + resp.body); }

// A connector answered without its id would be stored as "<space>/" and written blank.
constexpr const char* kNoId = "the answer holds no connector id";

// Create and update answer alike: 400 and 401 error bodies, a 200 connector, anything else.
std::pair<std::string, Diagnostics> JudgeWrite(const common::Result<quenmartransport::Response>& sent,
                                               const char* action, const std::string& space_id) {
  if (!sent.ok())
    return {"", Fail(std::string("unable to ") + action + " connector: [" + sent.error().message() + "]")};
  // The create parser also reads update answers, so this function depends on both having the same
  // shape.
  auto parsed = connectors::ParseCreateConnectorResponse(*sent);
  if (!parsed.ok()) {
    return {"",
            Fail(std::string("unable to parse connector ") + action + " response: [" + parsed.error().message() + "]")};
  }
  const auto& r = *parsed;
  // The status and the decoded body must both be there. A 400 whose body was not decoded falls
  // through to the last line, which reports the raw text.
  if (r.StatusCode() == 400 && r.JSON400) return {"", FromErrorBody(*r.JSON400, r.HTTPResponse)};
  if (r.StatusCode() == 401 && r.JSON401) return {"", FromErrorBody(*r.JSON401, r.HTTPResponse)};
  if (r.StatusCode() == 200 && r.JSON200) {
    auto m = ConnectorResponseToModel(space_id, *r.JSON200);
    if (!m.ok()) return {"", Fail(m.error().message())};
    if (m->ConnectorID.empty()) return {"", Fail(std::string("unable to ") + action + " connector: " + kNoId)};
    // Only the id goes back. The conversion still matters, because it rejects an answer whose type
    // or configuration cannot be read.
    return {m->ConnectorID, {}};
  }
  return {"", Unexpected(r.HTTPResponse)};
}

}  // namespace

std::pair<std::string, Diagnostics> CreateConnector(const common::Context& ctx, const clients::ApiClient& api,
                                                    const models::PravineActionConnector& c) {
  auto [client, cd] = clients::ConnectorsClientOf(ctx, &api);
  if (!client) return {"", cd};
  // Built before anything is sent, so an unknown type or malformed JSON fails without touching the
  // server.
  auto body = CreateConnectorRequestBody(c);
  if (!body.ok()) return {"", Fail(body.error().message())};
  connectors::CreateConnectorParams params{"true"};
  // A configured identifier is Pravine's to use: otherwise the next plan would replace the connector.
  auto sent =
      c.ConnectorID.empty()
          ? client->CreateConnectorWithBody(ctx, c.SpaceID, &params, "application/json", *body)
          : client->CreateConnectorWithIDWithBody(ctx, c.SpaceID, c.ConnectorID, &params, "application/json", *body);
  return JudgeWrite(sent, "create", c.SpaceID);
}

std::pair<std::string, Diagnostics> UpdateConnector(const common::Context& ctx, const clients::ApiClient& api,
                                                    const models::PravineActionConnector& c) {
  auto [client, cd] = clients::ConnectorsClientOf(ctx, &api);
  if (!client) return {"", cd};
  auto body = UpdateConnectorRequestBody(c);
  if (!body.ok()) return {"", Fail(body.error().message())};
  connectors::UpdateConnectorParams params{"true"};
  // The connector is addressed by space and id, and the id has no place in the body.
  auto sent = client->UpdateConnectorWithBody(ctx, c.SpaceID, c.ConnectorID, &params, "application/json", *body);
  return JudgeWrite(sent, "update", c.SpaceID);
}

// Gives a connector, an error, or neither when the server says that it does not exist. The
// parameters run connector id then space, while the client's call takes the space first.
Found<models::PravineActionConnector> GetConnector(const common::Context& ctx, const clients::ApiClient& api,
                                                   const std::string& connector_id, const std::string& space_id) {
  auto [client, cd] = clients::ConnectorsClientOf(ctx, &api);
  if (!client) return {std::nullopt, cd};
  auto sent = client->GetConnector(ctx, space_id, connector_id);
  if (!sent.ok()) return {std::nullopt, Fail("unable to get connector: [" + sent.error().message() + "]")};
  auto parsed = connectors::ParseGetConnectorResponse(*sent);
  if (!parsed.ok())
    return {std::nullopt, Fail("unable to parse connector get response: [" + parsed.error().message() + "]")};
  const auto& r = *parsed;
  if (r.StatusCode() == 401 && r.JSON401) return {std::nullopt, FromErrorBody(*r.JSON401, r.HTTPResponse)};
  // Absence needs the decoded 404 body as well as the status. A 404 without one ends up as an
  // unexpected answer, so it is not mistaken for a deleted connector.
  if (r.StatusCode() == 404 && r.JSON404) return {std::nullopt, {}};
  if (r.StatusCode() == 200 && r.JSON200) {
    auto m = ConnectorResponseToModel(space_id, *r.JSON200);
    if (!m.ok()) return {std::nullopt, Fail("unable to convert response to model: " + m.error().message())};
    if (m->ConnectorID.empty()) return {std::nullopt, Fail(std::string("unable to get connector: ") + kNoId)};
    return {std::move(*m), Diagnostics{}};
  }
  return {std::nullopt, Unexpected(r.HTTPResponse)};
}

std::pair<std::vector<models::PravineActionConnector>, Diagnostics> SearchConnectors(const common::Context& ctx,
                                                                                     const clients::ApiClient& api,
                                                                                     const std::string& name,
                                                                                     const std::string& space_id,
                                                                                     const std::string& type_id) {
  auto [client, cd] = clients::ConnectorsClientOf(ctx, &api);
  if (!client) return {{}, cd};
  // The request carries neither name nor type: all connectors of the space are fetched and the
  // selection happens below.
  auto sent = client->GetConnectors(ctx, space_id);
  if (!sent.ok()) return {{}, Fail("unable to get connectors: [" + sent.error().message() + "]")};
  auto parsed = connectors::ParseGetConnectorsResponse(*sent);
  if (!parsed.ok()) return {{}, Fail("unable to parse connectors get response: [" + parsed.error().message() + "]")};
  const auto& r = *parsed;
  if (r.StatusCode() == 401 && r.JSON401) return {{}, FromErrorBody(*r.JSON401, r.HTTPResponse)};
  if (r.StatusCode() != 200 || !r.JSON200) return {{}, Unexpected(r.HTTPResponse)};

  std::vector<models::PravineActionConnector> found;
  for (const auto& summary : *r.JSON200) {
    // The name must match exactly, and an empty type_id accepts any type. Filtering before the
    // conversion also means that a connector of an unknown type cannot fail the search unless it
    // matches.
    if (summary.Name != name || (!type_id.empty() && summary.ConnectorTypeId != type_id)) continue;
    // Through the same per-type records as a single read.
    auto text = openapi::Marshal(summary);
    if (!text.ok()) return {{}, Fail("cannot marshal connector: " + text.error().message())};
    connectors::ConnectorResponseProperties one;
    auto st = one.UnmarshalJSON(*text);
    if (!st.ok()) return {{}, Fail("cannot unmarshal connector: " + st.error().message())};
    auto m = ConnectorResponseToModel(space_id, one);
    // One match that cannot be converted fails the whole search, and those already collected are
    // dropped, so the caller does not get a partial list.
    if (!m.ok()) return {{}, Fail("unable to convert response to model: " + m.error().message())};
    found.push_back(std::move(*m));
  }
  // No match is not an error: the caller gets an empty list without diagnostics, and only the
  // debug log mentions it.
  if (found.empty()) {
    tfplugin::tflog::Debug(ctx,
                           "no connectors found with name [" + space_id + "/" + name + "] and type [" + type_id + "]");
  }
  return {std::move(found), Diagnostics{}};
}

Diagnostics DeleteConnector(const common::Context& ctx, const clients::ApiClient& api, const std::string& connector_id,
                            const std::string& space_id) {
  auto [client, cd] = clients::ConnectorsClientOf(ctx, &api);
  if (!client) return cd;
  connectors::DeleteConnectorParams params{"true"};
  auto sent = client->DeleteConnector(ctx, space_id, connector_id, &params);
  if (!sent.ok()) return Fail("unable to delete connector: [" + sent.error().message() + "]");
  auto parsed = connectors::ParseDeleteConnectorResponse(*sent);
  if (!parsed.ok()) return Fail("unable to parse connector delete response: [" + parsed.error().message() + "]");
  const auto& r = *parsed;
  // Tested first so that a connector which is already gone counts as deleted and its status does
  // not reach the error branches below.
  if (utils::AlreadyDeleted(r.StatusCode())) return {};
  if (r.StatusCode() == 401 && r.JSON401) return FromErrorBody(*r.JSON401, r.HTTPResponse);
  // Both codes mean success; anything else is reported with its number and its status text.
  if (r.StatusCode() != 200 && r.StatusCode() != 204) {
    return Fail("failed to delete connector: got status [" + std::to_string(r.StatusCode()) + "] [" +
                r.HTTPResponse.status + "]");
  }
  return {};
}

}  // namespace clients::pravine
