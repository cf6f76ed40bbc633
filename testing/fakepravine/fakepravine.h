#pragma once
// An in-process fake of Pravine's REST APIs for tests: a real HTTP server on 127.0.0.1 that answers
// as the dashboard application does for the objects the provider manages.
//
// - Space-scoped paths: "/s/<space>/api/..." and, for the default space, "/api/...".
// - Credentials checked on every request: basic authentication of the configured user, or
//   "ApiKey <key>"; anything else is 401 with Pravine's error body.
// - "pvn-xsrf" required on changing requests (POST, PUT, DELETE): 400 when missing.
// - GET /api/status reports the configured version.
// - Objects kept as JSON by kind, space and id: alerting rules ("/api/alerting/rule"; the params
//   of the rule types it knows completed with their defaults), action
//   connectors ("/api/actions/connector", list at "/api/actions/connectors"; secrets are kept but
//   never answered; the configuration gets the defaults each type's server fills), SLOs
//   ("/api/observability/slos"), spaces ("/api/spaces/space", with the reserved default space),
//   security roles ("/api/security/role", "createOnly" honoured), synthetic monitors and private
//   locations ("/api/synthetics/...") and, not space-scoped, Tavrin outputs, server hosts and
//   enrollment tokens ("/api/tavrin/outputs", "/api/tavrin/tavrin_server_hosts",
//   "/api/tavrin/enrollment_api_keys" with its "pvquery" filter, 20 tokens a page by default);
//   404 bodies for missing objects, 400 for bodies that are not JSON objects or lack required keys,
//   409 for an id that exists.
// - Saved objects by space ("/api/saved_objects", with _find, _import of a multipart
//   "file.ndjson", _export), the copy between spaces ("/api/spaces/_copy_saved_objects"),
//   dashboards ("/api/pravine/dashboards/export|import"), Pipewick pipelines
//   ("/api/pipewick/pipeline", list at ".../pipelines") and short URLs ("/api/short_url").
// - Served under a base path when one is given (Options::base_path, "/dashboards"): every API path
//   lies under it, and a request outside it (the bare "/api/status" included) is 404, as Pravine
//   behind a base path answers. The control endpoints stay at the root.
// - Fault injection (status, delay, a hang, a gather of requests sent together, dropped connection,
//   members left out of an answer; before the request is carried out, or after it) and a record of
//   every request.
// - Control endpoints, without credentials, faults or record: PUT /_fake/faults adds a fault
//   ({"method", "path" (a pattern, default "*"), "status", "times", "after", "body", "delay_ms",
//   "hang", "gather", "gather_ms"}: all but "status" optional, and "status" too with "delay_ms" or
//   "gather"; with "after" Pravine acts first, then waits), GET /_fake/faults answers
//   {"held": N, "gathering": G}, the requests a hang holds and those waiting in a gather,
//   DELETE /_fake/faults clears them, releasing the held and failing the gathered; GET /_fake/objects/{kind}/{id}
//   (?space=S, default "default") answers a stored object as kept, secrets included, and
//   GET /_fake/objects/{kind} (?space=S) the ids of that kind there; GET /_fake/requests (?method=M&path=P,
//   a pattern) answers the record, each request's method, path, query, status and body, and DELETE clears it.
//
// The routes live in one file per group of objects (routes.h).
//
// Error bodies: {"statusCode":N,"error":"<reason phrase>","message":"..."}.
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

namespace fakepravine {

using Json = nlohmann::json;

inline constexpr const char* kRule = "alerting_rule";
inline constexpr const char* kConnector = "connector";
inline constexpr const char* kSlo = "slo";
// Spaces are not space-scoped: kept under the space "" ("/api/spaces/space").
inline constexpr const char* kSpace = "space";
// Pravine security roles, by name, also under the space "" ("/api/security/role").
inline constexpr const char* kRole = "pravine_role";
// Saved objects by space, with the id "<type>/<id>".
inline constexpr const char* kSavedObject = "saved_object";
// Centrally managed Pipewick pipelines and short URLs, by id, under the space "".
inline constexpr const char* kPipewickPipeline = "pravine_pipewick_pipeline";
inline constexpr const char* kShortUrl = "short_url";
// Synthetic monitors, by space and id, in the flat form Pravine answers; private locations are
// global (space "").
inline constexpr const char* kMonitor = "synthetics_monitor";
inline constexpr const char* kPrivateLocation = "synthetics_private_location";
// Tavrin objects, not space-scoped either (kept under the space ""): agent policies, integration
// policies (simplified format), installed packages by name, and the secrets of policy variables.
inline constexpr const char* kTavrinAgentPolicy = "tavrin_agent_policy";
inline constexpr const char* kTavrinPackagePolicy = "tavrin_package_policy";
inline constexpr const char* kTavrinPackage = "tavrin_package";
inline constexpr const char* kTavrinSecret = "tavrin_secret";
// Tavrin outputs, server hosts and enrollment tokens: not space-scoped, kept under the space "".
inline constexpr const char* kTavrinOutput = "tavrin_output";
inline constexpr const char* kTavrinServerHost = "tavrin_server_host";
inline constexpr const char* kTavrinEnrollmentToken = "tavrin_enrollment_token";
// Data views, under their own space ("/api/data_views/data_view").
inline constexpr const char* kDataView = "data_view";

struct Request {
  std::string method;
  std::string path;  // as sent, without the query
  std::string query;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;  // of a multipart form: each part's disposition line and contents
  int status = 0;    // 0 when the connection was dropped; -1 while pending

  std::string Header(const std::string& name) const;  // case-insensitive; "" when absent
};

// For the next `times` requests (0: every one until cleared) that match `method` ("" = any) and
// whose path contains `path` (or, with `pattern`, is matched by it).
struct Fault {
  std::string method;
  std::string path;
  int times = 1;
  std::chrono::milliseconds delay{0};
  int status = 0;                 // 0: answer normally (after the delay)
  std::string body;               // empty: Pravine's error body for the status; else sent as it is
  bool drop = false;              // close the connection without an answer (after the delay)
  std::string content_type = {};  // of `body`; empty: JSON when it is JSON, else plain text
  // With no status: the request is carried out, then these members (JSON pointers into the answer,
  // "/item/namespace") are left out of what is sent: the server did its work, its answer is short.
  std::vector<std::string> omit = {};
  // With a status (or drop): the request is carried out first, then its answer is replaced: Pravine
  // acted, its answer was lost. With a delay: carried out at once, answered late.
  bool after = false;
  // `path` is a pattern of the whole path: "*" any text, "{x}" one segment.
  bool pattern = false;
  // Holds the request (after the delay, when not `after`) until the faults are cleared, then goes on
  // as the rest says; a server that stops meanwhile drops it. A server that never answers.
  bool hang = false;
  // Holds each request first until this many wait together, then that group goes on as the rest says
  // (with no status: carried out and answered): proof that a client sent that many at once. One still
  // waiting after `gather_deadline`, or when the faults are cleared or the server stops, is answered 503
  // and not carried out. 0: not gathered.
  size_t gather = 0;
  std::chrono::milliseconds gather_deadline{20000};
};

struct Options {
  std::string username = "admin";
  std::string password = "s3cret";
  std::string api_key;  // accepted as "ApiKey <api_key>" when not empty
  std::string version = "8.17.0";
  // HTTPS when both are set (PEM files).
  std::string cert_file = {};
  std::string key_file = {};
  // "" or a path ("/dashboards") in front of every API path; trailing "/" are dropped.
  std::string base_path = {};
};

class Server {
 public:
  Server();
  explicit Server(Options options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // The root, where the control endpoints are; the API is at Url() followed by the base path.
  std::string Url() const;
  std::string BasePath() const;
  int Port() const;
  void Stop();

  void SetVersion(const std::string& version);

  std::optional<Json> Object(const std::string& kind, const std::string& space, const std::string& id) const;
  void PutObject(const std::string& kind, const std::string& space, const std::string& id, Json doc);
  std::vector<std::string> Ids(const std::string& kind, const std::string& space) const;

  void AddFault(Fault fault);
  // A slow Pravine: the next `times` requests (0: until cleared) that match `method` ("" = any) and the
  // pattern `path` (of the whole path: "*" any text, "{x}" one segment) are carried out at once (the
  // state changes), their own answers sent `delay` later.
  void AnswerLate(const std::string& method, const std::string& path, std::chrono::milliseconds delay, int times = 1);
  // The next `times` such requests (0: until cleared) meet in groups of `n`: each is held until `n` wait
  // together, then carried out and answered; one still alone after `deadline` is answered 503.
  void GatherNext(const std::string& method, const std::string& path, size_t n, int times,
                  std::chrono::milliseconds deadline = std::chrono::seconds(20));
  // How many requests wait in a gather now.
  size_t Gathering() const;
  // Each request as it arrived, in order.
  std::vector<Request> Requests() const;
  void ClearRequests();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace fakepravine
