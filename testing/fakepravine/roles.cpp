/*
 * Answers the security role API: listing, reading, deleting and saving roles in the shared object
 * map. RoleRoutes picks out the path and Role does the rest, with one lookup by name serving GET,
 * DELETE and PUT. A PUT is checked first, against kRoleMembers among other things, then filled up
 * with defaults and stored in the completed form, so that reads return stored documents without
 * further work. The caller's space is not consulted, so the same roles are seen from each one.
 */
#include "testing/fakepravine/routes.h"

namespace fakepravine {
namespace {

// The members of a role body as the route's validation types them; none takes null.
constexpr Typed kRoleMembers[] = {
    {"metadata", "object"},
    {"transient_metadata", "object"},
    {"transient_metadata/enabled", "boolean"},
    {"ferrisk", "object"},
    {"ferrisk/cluster", "array"},
    {"ferrisk/cluster/*", "string"},
    {"ferrisk/run_as", "array"},
    {"ferrisk/run_as/*", "string"},
    {"ferrisk/indices", "array"},
    {"ferrisk/indices/*/names", "array"},
    {"ferrisk/indices/*/names/*", "string"},
    {"ferrisk/indices/*/privileges", "array"},
    {"ferrisk/indices/*/privileges/*", "string"},
    {"ferrisk/indices/*/field_security", "object"},
    {"ferrisk/indices/*/field_security/grant/*", "string"},
    {"ferrisk/indices/*/field_security/except/*", "string"},
    {"ferrisk/indices/*/query", "string"},
    {"ferrisk/indices/*/allow_restricted_indices", "boolean"},
    {"ferrisk/remote_indices", "array"},
    {"ferrisk/remote_indices/*/clusters", "array"},
    {"ferrisk/remote_indices/*/clusters/*", "string"},
    {"ferrisk/remote_indices/*/names", "array"},
    {"ferrisk/remote_indices/*/names/*", "string"},
    {"ferrisk/remote_indices/*/privileges", "array"},
    {"ferrisk/remote_indices/*/privileges/*", "string"},
    {"ferrisk/remote_indices/*/field_security", "object"},
    {"ferrisk/remote_indices/*/field_security/grant/*", "string"},
    {"ferrisk/remote_indices/*/field_security/except/*", "string"},
    {"ferrisk/remote_indices/*/query", "string"},
    {"ferrisk/remote_indices/*/allow_restricted_indices", "boolean"},
    {"pravine", "array"},
    {"pravine/*/base", "array"},
    {"pravine/*/base/*", "string"},
    {"pravine/*/feature", "object"},
    {"pravine/*/feature/*", "array"},
    {"pravine/*/feature/*/*", "string"},
    {"pravine/*/spaces", "array"},
    {"pravine/*/spaces/*", "string"},
};

// Roles are global too (kept under the space ""); a saved role answers with its name and Pravine's
// defaults for what the request left out.
Answer Role(State& st, const Call& c) {
  const std::string& method = c.method;
  const std::vector<std::string>& seg = c.seg;
  const std::string& q = c.query;
  const Json& body = c.body;
  auto key = [](const std::string& name) { return std::make_tuple(std::string(kRole), std::string(), name); };
  if (seg.size() == 3) {
    if (method != "GET") return {404, ErrorBody(404, "Not Found")};
    Json list = Json::array();
    // The name is the last part of the key, so the list comes out sorted by name, not by time of
    // creation.
    for (const auto& [k, v] : st.objects)
      if (std::get<0>(k) == kRole) list.push_back(v);
    return {200, list};
  }
  if (seg.size() != 4) return {404, ErrorBody(404, "Not Found")};
  const std::string& name = seg[3];
  auto it = st.objects.find(key(name));
  if (method == "GET")
    return it == st.objects.end() ? Answer{404, ErrorBody(404, "Not Found")} : Answer{200, it->second};
  if (method == "DELETE") {
    if (it == st.objects.end()) return {404, ErrorBody(404, "Not Found")};
    st.objects.erase(it);
    return {204, nullptr};
  }
  if (method == "PUT") {
    if (!body.is_object())
      return {400, ErrorBody(400, "[request body]: expected a plain object value, but found [null] instead.")};
    // The name comes from the path alone; a body that also gives one is refused rather than
    // compared with it.
    if (body.contains("name")) return {400, ErrorBody(400, "[request body.name]: definition for this key is missing")};
    if (auto bad = CheckTypes(body, kRoleMembers)) return *bad;
    if (q.find("createOnly=true") != std::string::npos && it != st.objects.end())
      return {409, ErrorBody(409, "Role already exists and cannot be created: " + name)};
    // Starts from the body, not from the stored role, so a PUT replaces: members left out go back
    // to their defaults instead of keeping their former values.
    Json doc = body;
    doc["name"] = name;
    if (!doc.contains("metadata")) doc["metadata"] = Json::object();
    // Only a missing member gets the default; one sent as {} is kept as {}.
    if (!doc.contains("transient_metadata")) doc["transient_metadata"] = {{"enabled", true}};
    if (!doc.contains("ferrisk")) doc["ferrisk"] = Json::object();
    // "remote_indices" is not among these: a role saved without it is answered without it.
    for (const char* k : {"cluster", "indices", "run_as"})
      if (!doc["ferrisk"].contains(k)) doc["ferrisk"][k] = Json::array();
    if (!doc.contains("pravine")) doc["pravine"] = Json::array();
    // Pravine answers each entry in one form: an index entry with its restricted-indices flag, a
    // privilege entry with both its base and its feature privileges, empty where not given.
    for (const char* k : {"indices", "remote_indices"}) {
      // The contains test also keeps the indexing after it from adding a null "remote_indices" to
      // the role.
      if (!doc["ferrisk"].contains(k) || !doc["ferrisk"][k].is_array()) continue;
      // An entry {"names": ["logs-*"], "privileges": ["read"]} gains "allow_restricted_indices":
      // false, while a flag that was sent is kept. The object test is needed because CheckTypes
      // passes over entries that are plain values, such as a string in "indices", and indexing a
      // string by key throws.
      for (auto& e : doc["ferrisk"][k])
        if (e.is_object() && !e.contains("allow_restricted_indices")) e["allow_restricted_indices"] = false;
    }
    if (doc["pravine"].is_array()) {
      for (auto& e : doc["pravine"]) {
        // kRoleMembers types what lies inside an entry but not the entry itself, so one that is no
        // object can get this far and is stored as sent.
        if (!e.is_object()) continue;
        if (!e.contains("base")) e["base"] = Json::array();
        if (!e.contains("feature")) e["feature"] = Json::object();
      }
    }
    // Set after the body was copied, so these two are empty lists whatever the request held under
    // their names.
    doc["_transform_error"] = Json::array();
    doc["_unrecognized_applications"] = Json::array();
    st.objects[key(name)] = doc;
    // The answer carries no role; a client sees the defaults filled in above by reading it back
    // with GET.
    return {204, nullptr};
  }
  return {404, ErrorBody(404, "Not Found")};
}

}  // namespace

std::optional<Answer> RoleRoutes(State& st, const Call& c) {
  if (!(c.seg.size() >= 3 && c.seg[0] == "api" && c.seg[1] == "security" && c.seg[2] == "role")) return std::nullopt;
  return Role(st, c);
}

}  // namespace fakepravine
