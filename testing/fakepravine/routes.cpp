/*
 * Holds what the route groups share: the list of groups, the standard error body, the type check
 * of request bodies and the time stamp, besides the status route. CheckTypes walks a body once for
 * each row of a table, CheckAt following the row's path one step at a time and building the dotted
 * place that the error message names. The first mismatch ends the check.
 */
#include "testing/fakepravine/routes.h"

#include <ctime>

namespace fakepravine {

const std::vector<RouteGroup>& RouteGroups() {
  static const std::vector<RouteGroup> groups = {
      StatusRoutes,
      RuleRoutes,
      ConnectorRoutes,
      SloRoutes,
      SpaceRoutes,
      RoleRoutes,
      SavedObjectRoutes,
      SyntheticsRoutes,
      TavrinPolicyRoutes,
      TavrinPackageRoutes,
      TavrinOutputRoutes,
      TavrinServerHostRoutes,
      TavrinEnrollmentTokenRoutes,
      DataViewRoutes,
  };
  return groups;
}

namespace {

std::string Reason(int status) {
  switch (status) {
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 409:
      return "Conflict";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Error";
  }
}

}  // namespace

Json ErrorBody(int status, const std::string& message) {
  return {{"statusCode", status}, {"error", Reason(status)}, {"message", message}};
}

namespace {

std::string KindName(const Json& v) {
  if (v.is_null()) return "null";
  if (v.is_string()) return "string";
  if (v.is_boolean()) return "boolean";
  if (v.is_number()) return "number";
  if (v.is_array()) return "Array";
  return "Object";
}

// "string|number" is split at the bar and accepts either. A type name not listed here accepts any
// value.
bool OfType(const Json& v, std::string_view type) {
  if (const auto bar = type.find('|'); bar != std::string_view::npos)
    return OfType(v, type.substr(0, bar)) || OfType(v, type.substr(bar + 1));
  if (type == "string") return v.is_string();
  if (type == "boolean") return v.is_boolean();
  if (type == "number") return v.is_number();
  if (type == "object") return v.is_object();
  if (type == "array") return v.is_array();
  return true;
}

std::optional<Answer> CheckAt(const Json& v, std::string_view rest, const Typed& t, const std::string& at) {
  const auto slash = rest.find('/');
  const std::string step(rest.substr(0, slash));
  const std::string_view below = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  auto check = [&](const Json& m, const std::string& place) -> std::optional<Answer> {
    // A plain value in mid-path passes, since nothing lies below it; its wrong type is reported
    // only if the table has a row for that shorter path.
    if (!below.empty()) return m.is_structured() ? CheckAt(m, below, t, place) : std::nullopt;
    if ((m.is_null() && t.nullable) || OfType(m, t.type)) return std::nullopt;
    return Answer{
        400, ErrorBody(400, "[request body." + place + "]: expected value of type [" +
                                std::string(t.type.substr(0, t.type.find('|'))) + "] but got [" + KindName(m) + "]")};
  };
  const std::string prefix = at.empty() ? "" : at + ".";
  if (step == "*") {
    // items() gives array indexes as text, so one loop serves arrays and objects.
    for (const auto& [k, m] : v.items()) {
      if (auto a = check(m, prefix + k)) return a;
    }
    return std::nullopt;
  }
  // An absent member passes: required ones must be checked by the caller.
  if (!v.is_object() || !v.contains(step)) return std::nullopt;
  return check(v[step], prefix + step);
}

}  // namespace

// A body that is no object passes too, so callers test for that themselves. Rows are tried in
// table order, which decides the error reported when several members are wrong.
std::optional<Answer> CheckTypes(const Json& body, std::span<const Typed> members) {
  if (!body.is_object()) return std::nullopt;
  for (const auto& t : members) {
    if (auto a = CheckAt(body, t.member, t, "")) return a;
  }
  return std::nullopt;
}

Answer NotFound() { return {404, ErrorBody(404, "Not Found")}; }

std::string Now() {
  auto t = std::time(nullptr);
  char buf[32];
  // UTC in whole seconds; the milliseconds are always written as 000.
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S.000Z", std::gmtime(&t));
  return buf;
}

std::optional<Answer> StatusRoutes(State& st, const Call& c) {
  if (!(c.seg.size() == 2 && c.seg[0] == "api" && c.seg[1] == "status" && c.method == "GET")) return std::nullopt;
  return Answer{200,
                {{"name", "pravine"},
                 {"version", {{"number", st.opts.version}, {"build_flavor", "default"}}},
                 {"status", {{"overall", {{"level", "available"}}}}}}};
}

}  // namespace fakepravine
