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

Answer NotFound() { return {404, ErrorBody(404, "Not Found")}; }

std::string Now() {
  auto t = std::time(nullptr);
  char buf[32];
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
