/*
 * Answers create, read, update and delete calls for SLOs out of the shared State, where objects
 * are keyed by kind, space and id. SloRoutes picks the calls out by path and hands them to Slo,
 * which checks a body before it changes the State. Refused does the type checks in two passes,
 * first against the table common to all indicators, then against that of the indicator type the
 * body names. A create fills in defaults and stores a new object; an update merges into the stored
 * one in place.
 */
#include "testing/fakepravine/routes.h"

#include <map>

namespace fakepravine {
namespace {

// The members of a create or update body as the SLO route's validation types them, those of every
// indicator and then each indicator type's own; none takes null.
constexpr Typed kSloMembers[] = {
    {"id", "string"},
    {"name", "string"},
    {"description", "string"},
    {"indicator", "object"},
    {"indicator/type", "string"},
    {"indicator/params", "object"},
    {"indicator/params/index", "string"},
    {"indicator/params/filter", "string"},
    {"indicator/params/timestampField", "string"},
    {"timeWindow", "object"},
    {"timeWindow/duration", "string"},
    {"timeWindow/type", "string"},
    {"budgetingMethod", "string"},
    {"objective", "object"},
    {"objective/target", "number"},
    {"objective/timesliceTarget", "number"},
    {"objective/timesliceWindow", "string"},
    {"settings", "object"},
    {"settings/syncDelay", "string"},
    {"settings/frequency", "string"},
    {"settings/preventInitialBackfill", "boolean"},
    {"tags", "array"},
    {"tags/*", "string"},
};
// Refused uses this for both sli.apm types, so a threshold given with sli.apm.transactionErrorRate
// is type checked as well.
constexpr Typed kApm[] = {
    {"indicator/params/service", "string"},         {"indicator/params/environment", "string"},
    {"indicator/params/transactionType", "string"}, {"indicator/params/transactionName", "string"},
    {"indicator/params/threshold", "number"},
};
// Here good and total are texts, while the metric and histogram tables type them as objects; that
// is why they cannot stand in the common table.
constexpr Typed kPql[] = {{"indicator/params/good", "string"}, {"indicator/params/total", "string"}};
constexpr Typed kMetric[] = {
    {"indicator/params/good", "object"},
    {"indicator/params/good/equation", "string"},
    {"indicator/params/good/metrics", "array"},
    {"indicator/params/good/metrics/*/name", "string"},
    {"indicator/params/good/metrics/*/aggregation", "string"},
    {"indicator/params/good/metrics/*/field", "string"},
    {"indicator/params/good/metrics/*/filter", "string"},
    {"indicator/params/total", "object"},
    {"indicator/params/total/equation", "string"},
    {"indicator/params/total/metrics", "array"},
    {"indicator/params/total/metrics/*/name", "string"},
    {"indicator/params/total/metrics/*/aggregation", "string"},
    {"indicator/params/total/metrics/*/field", "string"},
    {"indicator/params/total/metrics/*/filter", "string"},
};
constexpr Typed kHistogram[] = {
    {"indicator/params/good", "object"},
    {"indicator/params/good/field", "string"},
    {"indicator/params/good/aggregation", "string"},
    {"indicator/params/good/filter", "string"},
    {"indicator/params/good/from", "number"},
    {"indicator/params/good/to", "number"},
    {"indicator/params/total", "object"},
    {"indicator/params/total/field", "string"},
    {"indicator/params/total/aggregation", "string"},
    {"indicator/params/total/filter", "string"},
    {"indicator/params/total/from", "number"},
    {"indicator/params/total/to", "number"},
};

// Gives the refusal for a wrongly typed member, or nullopt when the types are fine. For
// sli.pql.custom with a good of 5, the first pass finds nothing, as kSloMembers does not list
// good, and the second refuses it through kPql.
std::optional<Answer> Refused(const Json& body) {
  // The spans point into the constexpr arrays above, which last as long as the program, so the map
  // can be built once and kept.
  static const std::map<std::string, std::span<const Typed>> kinds = {
      {"sli.apm.transactionDuration", kApm}, {"sli.apm.transactionErrorRate", kApm}, {"sli.pql.custom", kPql},
      {"sli.metric.custom", kMetric},        {"sli.histogram.custom", kHistogram},
  };
  // This pass has to come first: value() below throws if the indicator is not an object or its
  // type is not a string.
  if (auto a = CheckTypes(body, kSloMembers)) return a;
  // Past the check the indicator and its type are absent or of their types.
  auto it = kinds.find(body.value("indicator", Json::object()).value("type", ""));
  // An absent or unlisted indicator type gets no second pass and is let through.
  return it == kinds.end() ? std::nullopt : CheckTypes(body, it->second);
}

Answer Slo(State& st, const Call& c) {
  const std::string& method = c.method;
  const std::string& space = c.space;
  const std::vector<std::string>& seg = c.seg;
  const Json& body = c.body;
  auto key = [&](const std::string& id) { return std::make_tuple(std::string(kSlo), space, id); };
  auto missing = [&](const std::string& id) { return Answer{404, ErrorBody(404, "SLO [" + id + "] not found")}; };
  if (method == "POST" && seg.size() == 3) {
    if (!body.is_object()) return {400, ErrorBody(400, "Invalid value undefined supplied to : Props<body>")};
    // The order decides the message: a body lacking both name and objective is answered for name.
    for (const char* k : {"name", "indicator", "timeWindow", "budgetingMethod", "objective"})
      if (!body.contains(k)) return {400, ErrorBody(400, std::string("Invalid value undefined supplied to : ") + k)};
    if (auto bad = Refused(body)) return *bad;
    // Refused has already made sure that a given id is a string; value() would throw on another
    // type.
    std::string id = body.value("id", st.NewId());
    if (st.objects.count(key(id))) return {409, ErrorBody(409, "SLO [" + id + "] already exists")};
    Json s = body;
    std::string now = Now();
    s["id"] = id;
    if (!s.contains("description")) s["description"] = "";
    if (!s.contains("settings")) s["settings"] = Json::object();
    // Each setting is defaulted on its own: {"frequency":"5m"} is stored with syncDelay 1m,
    // frequency 5m and preventInitialBackfill false.
    if (!s["settings"].contains("syncDelay")) s["settings"]["syncDelay"] = "1m";
    if (!s["settings"].contains("frequency")) s["settings"]["frequency"] = "1m";
    if (!s["settings"].contains("preventInitialBackfill")) s["settings"]["preventInitialBackfill"] = false;
    if (!s.contains("groupBy")) s["groupBy"] = "*";
    if (!s.contains("tags")) s["tags"] = Json::array();
    // update() overwrites, so a revision or enabled flag sent by the caller gives way to these
    // starting values.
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
    if (auto bad = Refused(body)) return *bad;
    // The merge is at the top level only: a given member replaces the stored one whole, and
    // members not given stay as they were.
    for (const auto& [k, v] : body.items()) it->second[k] = v;
    it->second["updatedAt"] = Now();
    it->second["revision"] = it->second["revision"].get<int>() + 1;
    return {200, it->second};
  }
  return {404, ErrorBody(404, "Not Found")};
}

}  // namespace

// The size is tested first because the segments are then indexed; nullopt says that the path is
// not an SLO one.
std::optional<Answer> SloRoutes(State& st, const Call& c) {
  if (!(c.seg.size() >= 3 && c.seg[0] == "api" && c.seg[1] == "observability" && c.seg[2] == "slos"))
    return std::nullopt;
  return Slo(st, c);
}

}  // namespace fakepravine
