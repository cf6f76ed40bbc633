// Control endpoints under "/_fake/": a test changes or inspects the fake's state behind the client's
// back. They skip authorization, faults and the request record, so they never disturb what a test checks.
#include "testing/fakeferrisk/internal.h"
#include "testing/testutil/fault.h"

namespace fakeferrisk {

using namespace internal;

bool IsControlPath(std::string_view path) { return path.rfind("/_fake/", 0) == 0 || path == "/_fake"; }

void AddControlRoutes(Server& s) {
  s.AddRoute(
      Row("GET", "/_fake/objects/{kind}", {}, [](Call& c) { return Reply::Of(200, c.store.Names(c.Var("kind"))); }));
  s.AddRoute(Row("GET", "/_fake/objects/{kind}/{name}", {}, [](Call& c) {
    const Json* d = c.store.Find(c.Var("kind"), c.Var("name"));
    return d ? Reply::Of(200, *d) : Reply::Of(404, {{"found", false}});
  }));
  s.AddRoute(Row("PUT", "/_fake/objects/{kind}/{name}", {}, [](Call& c) {
    std::optional<Reply> err;
    Json body = c.Body(err, Json::object());
    if (err) return *err;
    bool created = !c.store.Find(c.Var("kind"), c.Var("name"));
    c.store.Put(c.Var("kind"), c.Var("name"), std::move(body));
    return Reply::Of(created ? 201 : 200, {{"created", created}});
  }));
  s.AddRoute(Row("DELETE", "/_fake/objects/{kind}/{name}", {}, [](Call& c) {
    bool found = c.store.Erase(c.Var("kind"), c.Var("name"));
    return Reply::Of(found ? 200 : 404, {{"found", found}});
  }));
  // {"authorization": "<header value>"} or {"username": U, "password": P}, each with an optional
  // "also": ["<header value>", ...] accepted as well; null or {} accepts everything.
  s.AddRoute(Row("PUT", "/_fake/authorization", {}, [](Call& c) {
    std::optional<Reply> err;
    Json body = c.Body(err, Json::object());
    if (err) return *err;
    if (body.is_object() && body.contains("username")) {
      c.server.RequireBasicAuth(body.value("username", ""), body.value("password", ""));
    } else if (body.is_object() && body.contains("authorization") && body["authorization"].is_string()) {
      c.server.RequireAuthorization(body["authorization"].get<std::string>());
    } else {
      c.server.RequireAuthorization(std::nullopt);
    }
    if (body.is_object() && body.contains("also") && body["also"].is_array()) {
      for (const auto& v : body["also"]) {
        if (v.is_string()) c.server.AlsoAcceptAuthorization(v.get<std::string>());
      }
    }
    return Reply::Of(200, {{"acknowledged", true}});
  }));
  // The recorded requests, optionally only those of ?method= and ?path= (a PathMatches pattern), each
  // with its body (as JSON where it is JSON).
  s.AddRoute(Row("GET", "/_fake/requests", {"method", "path"}, [](Call& c) {
    Json out = Json::array();
    for (const auto& r : c.server.Requests(c.Param("method").value_or(""), c.Param("path").value_or("*"))) {
      Json entry = {{"method", r.method}, {"path", r.path}, {"query", r.query}, {"status", r.status}};
      if (!r.body.empty()) {
        Json body = r.JsonBody();
        entry["body"] = body.is_null() ? Json(r.body) : body;
      }
      out.push_back(std::move(entry));
    }
    return Reply::Of(200, out);
  }));
  // {"method", "path", "status", "times", "after", "body", "delay_ms", "hang", "gather", "gather_ms"}: a
  // Fault (testutil/fault.h).
  s.AddRoute(Row("PUT", "/_fake/faults", {}, [](Call& c) {
    std::optional<Reply> err;
    Json body = c.Body(err, Json::object());
    if (err) return *err;
    Fault f;
    if (std::string problem = testutil::FaultFromJson(body, f); !problem.empty())
      return Reply::Of(400, {{"error", problem}});
    c.server.AddFault(std::move(f));
    return Reply::Of(200, {{"acknowledged", true}});
  }));
  s.AddRoute(Row("GET", "/_fake/faults", {}, [](Call& c) {
    return Reply::Of(200, {{"held", c.server.Held()}, {"gathering", c.server.Gathering()}});
  }));
  s.AddRoute(Row("DELETE", "/_fake/faults", {}, [](Call& c) {
    c.server.ClearFaults();
    return Reply::Of(200, {{"acknowledged", true}});
  }));
  s.AddRoute(Row("DELETE", "/_fake/requests", {}, [](Call& c) {
    c.server.ClearRequests();
    return Reply::Of(200, {{"acknowledged", true}});
  }));
}

}  // namespace fakeferrisk
