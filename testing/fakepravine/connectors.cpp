#include "testing/fakepravine/routes.h"

#include <map>

namespace fakepravine {
namespace {

// The configuration as Pravine keeps it: the members a type's server fills when the request leaves
// them out (absent or null).
Json WithServerDefaults(const Json& type, Json config) {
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
  if (!config.is_object() || !type.is_string()) return config;
  auto it = defaults.find(type.get<std::string>());
  if (it == defaults.end()) return config;
  for (const auto& [k, v] : it->second.items())
    if (!config.contains(k) || config[k].is_null()) config[k] = v;
  return config;
}

Answer Connector(State& st, const Call& c) {
  const std::string& method = c.method;
  const std::string& space = c.space;
  const std::vector<std::string>& seg = c.seg;
  const Json& body = c.body;
  auto key = [&](const std::string& id) { return std::make_tuple(std::string(kConnector), space, id); };
  auto answer = [](Json c) {
    c.erase("secrets");
    return c;
  };
  auto missing = [&](const std::string& id) {
    return Answer{404, ErrorBody(404, "Saved object [action/" + id + "] not found")};
  };
  if (seg[2] == "connectors") {
    if (method != "GET" || seg.size() != 3) return {404, ErrorBody(404, "Not Found")};
    Json list = Json::array();
    for (const auto& [k, v] : st.objects) {
      if (std::get<0>(k) != kConnector || std::get<1>(k) != space) continue;
      Json c = answer(v);
      c["referenced_by_count"] = 0;
      list.push_back(c);
    }
    return {200, list};
  }
  if (method == "POST" && seg.size() <= 4) {
    std::string id = seg.size() == 4 && !seg[3].empty() ? seg[3] : st.NewId();
    if (!body.is_object() || !body.contains("name") || !body.contains("connector_type_id"))
      return {400, ErrorBody(400, "[request body.name]: expected value of type [string] but got [undefined]")};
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
    for (const char* k : {"name", "config", "secrets"})
      if (body.contains(k)) it->second[k] = body[k];
    it->second["config"] = WithServerDefaults(it->second["connector_type_id"], it->second["config"]);
    return {200, answer(it->second)};
  }
  return {404, ErrorBody(404, "Not Found")};
}

}  // namespace

std::optional<Answer> ConnectorRoutes(State& st, const Call& c) {
  if (!(c.seg.size() >= 3 && c.seg[0] == "api" && c.seg[1] == "actions" &&
        (c.seg[2] == "connector" || c.seg[2] == "connectors")))
    return std::nullopt;
  return Connector(st, c);
}

}  // namespace fakepravine
