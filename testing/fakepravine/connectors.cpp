/*
 * Answers the connector endpoints under api/actions for a fake server that keeps its objects in
 * the State passed in. ConnectorRoutes decides by path whether a call belongs here, and Connector
 * then lists, creates, reads, updates or deletes. A create or update body goes through the type
 * tables in Refused before the store changes, and its configuration is completed by
 * WithServerDefaults. Secrets are stored with the connector but removed from the copies sent back.
 */
#include "testing/fakepravine/routes.h"

#include <map>

namespace fakepravine {
namespace {

// The configuration as Pravine keeps it: the members a type's server fills when the request leaves
// them out (absent or null).
Json WithServerDefaults(const Json& type, Json config) {
  // Types without an entry keep their configuration as sent. The null default for headers still
  // matters: a .webhook configuration sent without headers is stored with that member present and
  // null.
  static const std::map<std::string, Json> defaults = {
      {".cases-webhook", {{"createIncidentMethod", "post"}, {"hasAuth", true}, {"updateIncidentMethod", "put"}}},
      {".email", {{"hasAuth", true}, {"service", "other"}}},
      {".index", {{"refresh", false}}},
      {".servicenow", {{"isOAuth", false}, {"usesTableApi", true}}},
      {".servicenow-sir", {{"isOAuth", false}, {"usesTableApi", true}}},
      {".servicenow-itom", {{"isOAuth", false}}},
      {".swimlane", {{"mappings", Json::object()}}},
      {".xmatters", {{"usesBasic", true}}},
      {".webhook", {{"method", "post"}, {"hasAuth", true}, {"headers", nullptr}}},
  };
  // The type must be a string before get is called, since get<std::string> throws on other JSON
  // kinds. A configuration that isn't an object is returned unchanged.
  if (!config.is_object() || !type.is_string()) return config;
  auto it = defaults.find(type.get<std::string>());
  if (it == defaults.end()) return config;
  // Only gaps are filled, so a value the caller sent wins, even false. For .email, {"hasAuth":
  // false} becomes {"hasAuth": false, "service": "other"}.
  for (const auto& [k, v] : it->second.items())
    if (!config.contains(k) || config[k].is_null()) config[k] = v;
  return config;
}

// The members of a create or update body as the connector route's validation types them: those
// of every type, then each type's own configuration and secrets. Null only where the schema takes
// it (the secrets of the types that keep a free object, and the members marked nullable).
constexpr Typed kConnectorMembers[] = {
    {"name", "string"},
    {"connector_type_id", "string"},
    {"config", "object"},
    {"secrets", "object", true},
};
constexpr Typed kCasesWebhook[] = {
    {"config/createCommentJson", "string"},
    {"config/createCommentMethod", "string"},
    {"config/createCommentUrl", "string"},
    {"config/createIncidentJson", "string"},
    {"config/createIncidentMethod", "string"},
    {"config/createIncidentResponseKey", "string"},
    {"config/createIncidentUrl", "string"},
    {"config/getIncidentResponseExternalTitleKey", "string"},
    {"config/getIncidentUrl", "string"},
    {"config/hasAuth", "boolean"},
    {"config/headers", "string"},
    {"config/updateIncidentJson", "string"},
    {"config/updateIncidentMethod", "string"},
    {"config/updateIncidentUrl", "string"},
    {"config/viewIncidentUrl", "string"},
    {"secrets/password", "string"},
    {"secrets/user", "string"},
};
// No secrets are listed for this type, so they are covered only by the general secrets entry in
// kConnectorMembers.
constexpr Typed kEmail[] = {
    {"config/clientId", "string", true},
    {"config/from", "string"},
    {"config/hasAuth", "boolean"},
    {"config/host", "string"},
    {"config/oauthTokenUrl", "string", true},
    {"config/port", "number"},
    {"config/secure", "boolean", true},
    {"config/service", "string"},
    {"config/tenantId", "string", true},
};
constexpr Typed kGemini[] = {
    {"config/apiUrl", "string"},    {"config/defaultModel", "string"},     {"config/gcpProjectID", "string"},
    {"config/gcpRegion", "string"}, {"secrets/credentialsJson", "string"},
};
constexpr Typed kIndex[] = {
    {"config/executionTimeField", "string", true},
    {"config/index", "string"},
    {"config/refresh", "boolean"},
};
constexpr Typed kJira[] = {
    {"config/apiUrl", "string"},
    {"config/projectKey", "string"},
    {"secrets/apiToken", "string"},
    {"secrets/email", "string"},
};
constexpr Typed kOpsgenie[] = {{"config/apiUrl", "string"}, {"secrets/apiKey", "string"}};
constexpr Typed kPagerduty[] = {{"config/apiUrl", "string", true}};
constexpr Typed kResilient[] = {
    {"config/apiUrl", "string"},
    {"config/orgId", "string"},
    {"secrets/apiKeyId", "string"},
    {"secrets/apiKeySecret", "string"},
};
// Three types share this table, so a change here affects .servicenow, .servicenow-itom and
// .servicenow-sir alike. Their defaults differ: usesTableApi is typed for all three but not filled
// in for .servicenow-itom.
constexpr Typed kServicenow[] = {
    {"config/apiUrl", "string"},
    {"config/clientId", "string"},
    {"config/isOAuth", "boolean"},
    {"config/jwtKeyId", "string"},
    {"config/userIdentifierValue", "string"},
    {"config/usesTableApi", "boolean"},
    {"secrets/clientSecret", "string"},
    {"secrets/password", "string"},
    {"secrets/privateKey", "string"},
    {"secrets/privateKeyPassword", "string"},
    {"secrets/username", "string"},
};
constexpr Typed kSlackApi[] = {{"secrets/token", "string"}};
// The mapping entries have * where a mapping's own name would stand, as those names are chosen by
// the caller.
constexpr Typed kSwimlane[] = {
    {"config/apiUrl", "string"},
    {"config/appId", "string"},
    {"config/connectorType", "string"},
    {"config/mappings", "object"},
    {"config/mappings/*/fieldType", "string"},
    {"config/mappings/*/id", "string"},
    {"config/mappings/*/key", "string"},
    {"config/mappings/*/name", "string"},
    {"secrets/apiToken", "string"},
};
constexpr Typed kTines[] = {{"config/url", "string"}};
constexpr Typed kWebhook[] = {{"config/hasAuth", "boolean"}, {"config/method", "string"}, {"config/url", "string"}};
constexpr Typed kXmatters[] = {{"config/configUrl", "string", true}, {"config/usesBasic", "boolean"}};

// Returns a view of the type's table without copying it; the tables have static storage, so the
// span stays valid after the return. A type that is unknown or not a string gives an empty span,
// which leaves only the common members to be checked.
std::span<const Typed> TypeMembers(const Json& type) {
  static const std::map<std::string, std::span<const Typed>> members = {
      {".cases-webhook", kCasesWebhook},
      {".email", kEmail},
      {".gemini", kGemini},
      {".index", kIndex},
      {".jira", kJira},
      {".opsgenie", kOpsgenie},
      {".pagerduty", kPagerduty},
      {".resilient", kResilient},
      {".servicenow", kServicenow},
      {".servicenow-itom", kServicenow},
      {".servicenow-sir", kServicenow},
      {".slack_api", kSlackApi},
      {".swimlane", kSwimlane},
      {".tines", kTines},
      {".webhook", kWebhook},
      {".xmatters", kXmatters},
  };
  if (!type.is_string()) return {};
  auto it = members.find(type.get<std::string>());
  return it == members.end() ? std::span<const Typed>{} : it->second;
}

// The common members go first, so a fault there is answered before one in the type's own members.
// An empty result means that neither table objected.
std::optional<Answer> Refused(const Json& body, const Json& type) {
  if (auto a = CheckTypes(body, kConnectorMembers)) return a;
  return CheckTypes(body, TypeMembers(type));
}

Answer Connector(State& st, const Call& c) {
  const std::string& method = c.method;
  const std::string& space = c.space;
  const std::vector<std::string>& seg = c.seg;
  const Json& body = c.body;
  // The space is part of the key, so the same id can exist in two spaces as separate connectors.
  auto key = [&](const std::string& id) { return std::make_tuple(std::string(kConnector), space, id); };
  // Takes the connector by value, so erasing the secrets leaves the stored one whole.
  auto answer = [](Json c) {
    c.erase("secrets");
    return c;
  };
  auto missing = [&](const std::string& id) {
    return Answer{404, ErrorBody(404, "Saved object [action/" + id + "] not found")};
  };
  // Every request for the plural path ends in this block, so the code below deals only with the
  // singular one.
  if (seg[2] == "connectors") {
    if (method != "GET" || seg.size() != 3) return {404, ErrorBody(404, "Not Found")};
    Json list = Json::array();
    for (const auto& [k, v] : st.objects) {
      // The store is shared with other kinds of object and other spaces, so both parts of the key
      // are compared.
      if (std::get<0>(k) != kConnector || std::get<1>(k) != space) continue;
      Json c = answer(v);
      c["referenced_by_count"] = 0;
      list.push_back(c);
    }
    return {200, list};
  }
  if (method == "POST" && seg.size() <= 4) {
    // With three segments, or an empty fourth, the id comes from NewId; api/actions/connector/abc
    // uses abc. This runs before the body is checked, so a refused create may call NewId too.
    std::string id = seg.size() == 4 && !seg[3].empty() ? seg[3] : st.NewId();
    if (!body.is_object() || !body.contains("name") || !body.contains("connector_type_id"))
      return {400, ErrorBody(400, "[request body.name]: expected value of type [string] but got [undefined]")};
    // The presence check above must come first, because reading a missing key from a const Json is
    // undefined. A body with wrong types is refused before the id is looked up, so it never
    // reaches the 409.
    if (auto bad = Refused(body, body["connector_type_id"])) return *bad;
    if (st.objects.count(key(id))) return {409, ErrorBody(409, "Saved object [action/" + id + "] conflict")};
    Json c = {{"id", id},
              {"name", body["name"]},
              {"connector_type_id", body["connector_type_id"]},
              {"config", WithServerDefaults(body["connector_type_id"], body.value("config", Json::object()))},
              {"secrets", body.value("secrets", Json::object())},
              {"is_preconfigured", false},
              {"is_deprecated", false},
              {"is_missing_secrets", false},
              {"is_system_action", false}};
    st.objects[key(id)] = c;
    return {200, answer(c)};
  }
  if (seg.size() != 4 || seg[2] != "connector") return {404, ErrorBody(404, "Not Found")};
  const std::string& id = seg[3];
  // One lookup serves GET, DELETE and PUT; each branch must rule out end() before using the
  // iterator.
  auto it = st.objects.find(key(id));
  if (method == "GET") return it == st.objects.end() ? missing(id) : Answer{200, answer(it->second)};
  if (method == "DELETE") {
    if (it == st.objects.end()) return missing(id);
    st.objects.erase(it);
    return {204, nullptr};
  }
  if (method == "PUT") {
    if (it == st.objects.end()) return missing(id);
    if (!body.is_object() || body.contains("connector_type_id"))
      return {400, ErrorBody(400, "[request body.connector_type_id]: definition for this key is missing")};
    // The type comes from the stored connector, since an update body may not carry one.
    if (auto bad = Refused(body, it->second["connector_type_id"])) return *bad;
    // Members left out keep their stored value, but one that is sent replaces the old value whole,
    // without merging.
    for (const char* k : {"name", "config", "secrets"})
      if (body.contains(k)) it->second[k] = body[k];
    // The defaults are applied again because a new configuration may have dropped them. An .index
    // connector updated with {"index": "b"} ends up with refresh false, and any earlier
    // executionTimeField is gone.
    it->second["config"] = WithServerDefaults(it->second["connector_type_id"], it->second["config"]);
    return {200, answer(it->second)};
  }
  return {404, ErrorBody(404, "Not Found")};
}

}  // namespace

// An empty result means the path isn't a connector path. The size test must stay first, as it
// guards the indexing. Longer paths, such as api/actions/connector/abc/x, are still claimed here
// and get a 404 from Connector.
std::optional<Answer> ConnectorRoutes(State& st, const Call& c) {
  if (!(c.seg.size() >= 3 && c.seg[0] == "api" && c.seg[1] == "actions" &&
        (c.seg[2] == "connector" || c.seg[2] == "connectors")))
    return std::nullopt;
  return Connector(st, c);
}

}  // namespace fakepravine
