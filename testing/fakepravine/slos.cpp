#include "testing/fakepravine/routes.h"

namespace fakepravine {
namespace {

Answer Slo(State& st, const Call& c) {
  const std::string& method = c.method;
  const std::string& space = c.space;
  const std::vector<std::string>& seg = c.seg;
  const Json& body = c.body;
  auto key = [&](const std::string& id) { return std::make_tuple(std::string(kSlo), space, id); };
  auto missing = [&](const std::string& id) { return Answer{404, ErrorBody(404, "SLO [" + id + "] not found")}; };
  if (method == "POST" && seg.size() == 3) {
    if (!body.is_object()) return {400, ErrorBody(400, "Invalid value undefined supplied to : Props<body>")};
    for (const char* k : {"name", "indicator", "timeWindow", "budgetingMethod", "objective"})
      if (!body.contains(k)) return {400, ErrorBody(400, std::string("Invalid value undefined supplied to : ") + k)};
    std::string id = body.value("id", st.NewId());
    if (st.objects.count(key(id))) return {409, ErrorBody(409, "SLO [" + id + "] already exists")};
    Json s = body;
    std::string now = Now();
    s["id"] = id;
    if (!s.contains("description")) s["description"] = "";
    if (!s.contains("settings")) s["settings"] = Json::object();
    if (!s["settings"].contains("syncDelay")) s["settings"]["syncDelay"] = "1m";
    if (!s["settings"].contains("frequency")) s["settings"]["frequency"] = "1m";
    if (!s["settings"].contains("preventInitialBackfill")) s["settings"]["preventInitialBackfill"] = false;
    if (!s.contains("groupBy")) s["groupBy"] = "*";
    if (!s.contains("tags")) s["tags"] = Json::array();
    s.update({{"enabled", true},
              {"revision", 1},
              {"version", 2},
              {"instanceId", "*"},
              {"createdAt", now},
              {"updatedAt", now},
              {"summary",
               {{"status", "NO_DATA"},
                {"sliValue", -1},
                {"errorBudget", {{"initial", 0}, {"consumed", 0}, {"remaining", 1}, {"isEstimated", false}}}}}});
    st.objects[key(id)] = s;
    return {200, {{"id", id}}};
  }
  if (seg.size() != 4) return {404, ErrorBody(404, "Not Found")};
  const std::string& id = seg[3];
  auto it = st.objects.find(key(id));
  if (it == st.objects.end()) return missing(id);
  if (method == "GET") return {200, it->second};
  if (method == "DELETE") {
    st.objects.erase(it);
    return {204, nullptr};
  }
  if (method == "PUT") {
    if (!body.is_object()) return {400, ErrorBody(400, "Invalid value undefined supplied to : Props<body>")};
    for (const auto& [k, v] : body.items()) it->second[k] = v;
    it->second["updatedAt"] = Now();
    it->second["revision"] = it->second["revision"].get<int>() + 1;
    return {200, it->second};
  }
  return {404, ErrorBody(404, "Not Found")};
}

}  // namespace

std::optional<Answer> SloRoutes(State& st, const Call& c) {
  if (!(c.seg.size() >= 3 && c.seg[0] == "api" && c.seg[1] == "observability" && c.seg[2] == "slos"))
    return std::nullopt;
  return Slo(st, c);
}

}  // namespace fakepravine
