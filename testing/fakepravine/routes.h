#pragma once
// The pieces the fake's route groups share. Each group of objects has its own source file with one
// function that answers the requests on its paths (and std::nullopt for any other path); routes.cpp
// lists the groups once. A group runs under the server's lock.
#include <httplib.h>

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "testing/fakepravine/fakepravine.h"

namespace fakepravine {

struct Answer {
  int status = 200;
  Json body;             // null: no JSON body
  std::string raw = {};  // sent as it is when not empty (content_type, default plain text)
  std::string content_type = {};
};

// Pravine's error body: {"statusCode":N,"error":"<reason phrase>","message":"..."}.
Json ErrorBody(int status, const std::string& message);
Answer NotFound();
// The time now as Pravine writes it ("2026-01-02T03:04:05.000Z").
std::string Now();

// One member of a request body as Pravine's route validation types it: `type` is "string",
// "boolean", "number", "object" or "array", or alternatives joined by "|" ("number|string"; the
// refusal names the first); `nullable` where the schema takes null. `member` is the
// names from the body's root joined by "/"; "*" stands for each element of a list or member of an
// object.
struct Typed {
  std::string_view member;
  std::string_view type;
  bool nullable = false;
};
// The 400 Pravine answers for the first member given with another type, null included where the
// schema takes none: "[request body.<member>]: expected value of type [<type>] but got [<got>]".
// Members the body leaves out are not checked (required ones are the route's own business).
std::optional<Answer> CheckTypes(const Json& body, std::span<const Typed> members);

// What the fake keeps between requests.
struct State {
  Options opts;
  std::map<std::tuple<std::string, std::string, std::string>, Json> objects;  // kind, space, id
  int next_id = 1;

  std::string NewId() { return "fake-" + std::to_string(next_id++); }
};

// The request being routed.
struct Call {
  const std::string& method;
  const std::string& space;             // "default" when the path has no "/s/<space>" prefix
  const std::vector<std::string>& seg;  // the decoded path segments after the space prefix
  const std::string& query;             // as sent, without "?"
  const Json& body;                     // the parsed JSON body; null when empty or multipart
  const httplib::Request& http;         // headers, the raw body and multipart parts
};

using RouteGroup = std::optional<Answer> (*)(State&, const Call&);
const std::vector<RouteGroup>& RouteGroups();

// The groups RouteGroups() lists, each defined in its own file.
std::optional<Answer> StatusRoutes(State& st, const Call& c);
std::optional<Answer> RuleRoutes(State& st, const Call& c);
std::optional<Answer> ConnectorRoutes(State& st, const Call& c);
std::optional<Answer> SloRoutes(State& st, const Call& c);
std::optional<Answer> SpaceRoutes(State& st, const Call& c);
std::optional<Answer> RoleRoutes(State& st, const Call& c);
std::optional<Answer> SavedObjectRoutes(State& st, const Call& c);
std::optional<Answer> SyntheticsRoutes(State& st, const Call& c);
std::optional<Answer> TavrinPolicyRoutes(State& st, const Call& c);
std::optional<Answer> TavrinPackageRoutes(State& st, const Call& c);
std::optional<Answer> TavrinOutputRoutes(State& st, const Call& c);
std::optional<Answer> TavrinServerHostRoutes(State& st, const Call& c);
std::optional<Answer> TavrinEnrollmentTokenRoutes(State& st, const Call& c);
std::optional<Answer> DataViewRoutes(State& st, const Call& c);

}  // namespace fakepravine
