/*
 * Answers the requests under /api/alerting/rule: creating, reading, replacing, deleting, enabling
 * and disabling rules. RuleRoutes claims the paths by their first three segments and Rule does the
 * work on State::objects, where a rule is one JSON object under its kind, space and id. A create
 * or update body passes the checks for its members, then CheckTypes, then CompleteParams, and is
 * stored only after the last one, so a refused body leaves the stored rules as they were.
 */
#include "testing/fakepravine/routes.h"

#include <map>
#include <optional>
#include <string>

namespace fakepravine {
namespace {

// What the rule types' parameter schemas fill in when a rule leaves them out; Pravine keeps and
// answers a rule's params so completed. Types the fake does not know keep their params as sent.
const std::map<std::string, Json>& ParamDefaults() {
  // Built once and returned by reference, so the iterators CompleteParams takes from separate
  // calls belong to the same map and can be compared.
  static const std::map<std::string, Json> defaults = {
      {".index-threshold", {{"aggType", "count"}, {"groupBy", "all"}}},
      {".fk-query",
       {{"aggType", "count"}, {"groupBy", "all"}, {"searchType", "fkQuery"}, {"excludeHitsFromPreviousRun", true}}},
  };
  return defaults;
}

// Gives the kind named in a params error. CompleteParams also compares these names to decide
// whether two values are alike, so an integer and a fraction are both "number".
std::string KindOf(const Json& v) {
  if (v.is_string()) return "string";
  if (v.is_boolean()) return "boolean";
  if (v.is_number()) return "number";
  if (v.is_array()) return "Array";
  if (v.is_null()) return "null";
  return "Object";
}

// The params checked against the type's schema and completed with its defaults; an error text when
// a member with a default holds another kind of value.
std::optional<std::string> CompleteParams(const Json& type, Json& params) {
  // Nothing to complete here is not an error: the caller goes on with the params as they are.
  if (!type.is_string() || !params.is_object()) return std::nullopt;
  auto it = ParamDefaults().find(type.get<std::string>());
  if (it == ParamDefaults().end()) return std::nullopt;
  for (const auto& [k, v] : it->second.items()) {
    // Only members that have a default are looked at; any other member of the params passes
    // unchecked.
    auto have = params.find(k);
    if (have == params.end()) {
      // For ".index-threshold", params {"groupBy":"top"} gain "aggType":"count" and keep "top",
      // while {"groupBy":5} is refused with "expected value of type [string] but got [number]".
      params[k] = v;
    } else if (KindOf(*have) != KindOf(v)) {
      // Defaults may already have been written into params by now. Both callers pass a working
      // copy and drop it on an error.
      return "params invalid: [" + k + "]: expected value of type [" + KindOf(v) + "] but got [" + KindOf(*have) + "]";
    }
  }
  return std::nullopt;
}

// The members of a create or update body as the rule route's validation types them; null only where
// the schema takes it (the throttles, the params and an action frequency's notify_when).
constexpr Typed kRuleMembers[] = {
    {"name", "string"},
    {"consumer", "string"},
    {"rule_type_id", "string"},
    {"enabled", "boolean"},
    {"schedule", "object"},
    {"schedule/interval", "string"},
    {"params", "object", true},
    {"notify_when", "string"},
    {"throttle", "string", true},
    {"tags", "array"},
    {"tags/*", "string"},
    {"alert_delay", "object"},
    {"alert_delay/active", "number"},
    {"actions", "array"},
    {"actions/*/group", "string"},
    {"actions/*/id", "string"},
    {"actions/*/params", "object", true},
    {"actions/*/uuid", "string"},
    {"actions/*/connector_type_id", "string"},
    {"actions/*/frequency", "object"},
    {"actions/*/frequency/summary", "boolean"},
    {"actions/*/frequency/notify_when", "string", true},
    {"actions/*/frequency/throttle", "string", true},
    {"actions/*/alerts_filter", "object"},
    {"actions/*/alerts_filter/query", "object"},
    {"actions/*/alerts_filter/query/pql", "string"},
    {"actions/*/alerts_filter/query/filters", "array"},
    {"actions/*/alerts_filter/timeframe", "object"},
    {"actions/*/alerts_filter/timeframe/days", "array"},
    {"actions/*/alerts_filter/timeframe/days/*", "number"},
    {"actions/*/alerts_filter/timeframe/timezone", "string"},
    {"actions/*/alerts_filter/timeframe/hours", "object"},
    {"actions/*/alerts_filter/timeframe/hours/start", "string"},
    {"actions/*/alerts_filter/timeframe/hours/end", "string"},
};

Answer Rule(State& st, const Call& c) {
  const std::string& method = c.method;
  const std::string& space = c.space;
  const std::vector<std::string>& seg = c.seg;
  const Json& body = c.body;
  auto key = [&](const std::string& id) { return std::make_tuple(std::string(kRule), space, id); };
  auto missing = [&](const std::string& id) {
    return Answer{404, ErrorBody(404, "Saved object [alert/" + id + "] not found")};
  };
  // Takes both the path without an id and the one with it; a POST with a fifth segment goes on to
  // _enable and _disable below.
  if (method == "POST" && seg.size() <= 4) {
    // A path ending in "/" has an empty fourth segment, so it gets a generated id as well.
    std::string id = seg.size() == 4 && !seg[3].empty() ? seg[3] : st.NewId();
    if (!body.is_object())
      return {400, ErrorBody(400, "[request body]: expected a plain object value, but found [null] instead.")};
    // A member sent as null counts as present here and is left for CheckTypes to refuse.
    for (const char* k : {"name", "rule_type_id", "consumer", "schedule"})
      if (!body.contains(k))
        return {400, ErrorBody(400, std::string("[request body.") + k +
                                        "]: expected value of type [string] but got [undefined]")};
    // Comes before the conflict check, so a badly typed body for an id already taken gets 400 and
    // not 409.
    if (auto bad = CheckTypes(body, kRuleMembers)) return *bad;
    if (st.objects.count(key(id))) return {409, ErrorBody(409, "Saved object [alert/" + id + "] conflict")};
    Json rule = body;
    std::string now = Now();
    rule["id"] = id;
    if (!rule.contains("enabled")) rule["enabled"] = true;
    if (!rule.contains("actions")) rule["actions"] = Json::array();
    if (!rule.contains("tags")) rule["tags"] = Json::array();
    // A rule's params are always an object: sent as null they come back empty.
    if (!rule.contains("params") || rule["params"].is_null()) rule["params"] = Json::object();
    // Needs the params made an object just above, since CompleteParams passes over anything else.
    if (auto bad = CompleteParams(rule["rule_type_id"], rule["params"])) return {400, ErrorBody(400, *bad)};
    if (!rule.contains("throttle")) rule["throttle"] = nullptr;
    if (!rule.contains("notify_when")) rule["notify_when"] = nullptr;
    // Runs after the body was copied, so these values win: a body with "mute_all":true is still
    // stored with false.
    rule.update({{"created_at", now},
                 {"updated_at", now},
                 {"created_by", st.opts.username},
                 {"updated_by", st.opts.username},
                 {"api_key_owner", st.opts.username},
                 {"api_key_created_by_user", false},
                 {"mute_all", false},
                 {"muted_alert_ids", Json::array()},
                 {"revision", 0},
                 {"scheduled_task_id", id},
                 {"execution_status", {{"status", "pending"}, {"last_execution_date", now}}}});
    st.objects[key(id)] = rule;
    return {200, rule};
  }
  if (seg.size() < 4) return {404, ErrorBody(404, "Not Found")};
  const std::string& id = seg[3];
  auto it = st.objects.find(key(id));
  if (seg.size() == 5 && method == "POST" && (seg[4] == "_enable" || seg[4] == "_disable")) {
    if (it == st.objects.end()) return missing(id);
    // Changes this one member; the revision and updated_at stay as they are.
    it->second["enabled"] = seg[4] == "_enable";
    return {204, nullptr};
  }
  if (seg.size() != 4) return {404, ErrorBody(404, "Not Found")};
  if (method == "GET") return it == st.objects.end() ? missing(id) : Answer{200, it->second};
  if (method == "DELETE") {
    if (it == st.objects.end()) return missing(id);
    st.objects.erase(it);
    return {204, nullptr};
  }
  if (method == "PUT") {
    if (it == st.objects.end()) return missing(id);
    if (!body.is_object())
      return {400, ErrorBody(400, "[request body]: expected a plain object value, but found [null] instead.")};
    // The type and consumer are set at creation, and enabled changes through _enable and _disable,
    // so an update naming one of them is refused.
    for (const char* k : {"consumer", "rule_type_id", "enabled"})
      if (body.contains(k))
        return {400, ErrorBody(400, std::string("[request body.") + k + "]: definition for this key is missing")};
    for (const char* k : {"name", "schedule", "params"})
      if (!body.contains(k))
        return {400, ErrorBody(400, std::string("[request body.") + k +
                                        "]: expected value of type [object] but got [undefined]")};
    if (auto bad = CheckTypes(body, kRuleMembers)) return *bad;
    // An update replaces what the rule's owner writes: what the body leaves out goes back to
    // Pravine's default. What Pravine keeps of the rule itself (its type, owner, state) stays.
    Json rule = it->second;
    // The resets must come before the body is copied in: a rule with tags ["a"] updated by a body
    // without tags ends with [].
    rule["actions"] = Json::array();
    rule["tags"] = Json::array();
    rule["throttle"] = nullptr;
    rule["notify_when"] = nullptr;
    rule.erase("alert_delay");
    for (const auto& [k, v] : body.items()) rule[k] = v;
    if (rule["params"].is_null()) rule["params"] = Json::object();
    // The type comes from the stored rule, as the body may not carry it.
    if (auto bad = CompleteParams(rule["rule_type_id"], rule["params"])) return {400, ErrorBody(400, *bad)};
    it->second = std::move(rule);
    it->second["updated_at"] = Now();
    // A created rule has revision 0, so its first update answers 1.
    it->second["revision"] = it->second["revision"].get<int>() + 1;
    return {200, it->second};
  }
  return {404, ErrorBody(404, "Not Found")};
}

}  // namespace

// The size test guards the indexing. Once claimed, a path gets an answer from Rule, a 404 for an
// unknown method included, and no later group sees it.
std::optional<Answer> RuleRoutes(State& st, const Call& c) {
  if (!(c.seg.size() >= 3 && c.seg[0] == "api" && c.seg[1] == "alerting" && c.seg[2] == "rule")) return std::nullopt;
  return Rule(st, c);
}

}  // namespace fakepravine
