#pragma once
// An in-process fake of the search engine's REST API for tests: a real HTTP(S) server on 127.0.0.1,
// stateful for the objects the resources manage, answering as a real server does (product header,
// statuses, error documents), with fault injection (before the handler runs, or after it: the server
// acted, its answer was lost) and a record of every request.
//
// Built in: GET / (cluster identity, configurable); indices (create, get, delete, mappings, settings,
// aliases: indices.cpp); native users, roles and role mappings (security.cpp); cluster settings, stored
// scripts, snapshot repositories and snapshot lifecycle policies (cluster.cpp); index and component
// templates, index lifecycle policies, data streams with their backing indices and lifecycles
// (index_management.cpp); API keys (api_keys.cpp); ingest and Pipewick pipelines, enrich policies,
// transforms and watches (dataproc.cpp).
//
// Growing it: object kinds are JSON documents in a Store keyed by kind and name; routes are rows of a
// table (method, path pattern, accepted query keys, handler). A new object kind is usually a call of
// AddNamedObjectRoutes or a few AddRoute rows in a new route group file.
//
// Stored forms worth knowing (as a real server keeps them): index settings are flat "index.*" keys with
// string values (arrays of strings for lists); object fields that have sub-fields are answered without
// "type": "object"; a mapping's "dynamic" is answered as text; an alias's "routing" is answered as
// "index_routing" and "search_routing"; users are answered without password or hash, with
// "full_name"/"email" null when unset and "metadata" {} when unset. Data processing: "ingest_pipeline"
// and "pipewick_pipeline" documents are the bodies as put; "enrich_policy" is {"type", "config"};
// "transform" is the definition with "id", and "transform_state" {"state", "checkpoint"} beside it (a
// start without "sync" runs one checkpoint and stops by itself); "watch" is {"watch", "active", "version"}.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fakeferrisk {

using Json = nlohmann::json;

// Object kinds of the built-in routes.
inline constexpr const char* kIndex = "index";
inline constexpr const char* kUser = "user";  // metadata "_reserved": true makes a built-in user
inline constexpr const char* kRole = "role";
inline constexpr const char* kRoleMapping = "role_mapping";
inline constexpr const char* kApiKey = "api_key";  // by key id; "invalidated": true once invalidated

// One answer.
struct Reply {
  int status = 200;
  std::string body;
  std::string content_type = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;

  static Reply Of(int status, const Json& body);
};

// The error document of a real server:
// {"error":{"root_cause":[{"type":T,"reason":R,...extra}],"type":T,"reason":R,...extra},"status":N}
Reply ErrorReply(int status, const std::string& type, const std::string& reason, const Json& extra = Json::object());
// The plain error form some endpoints use: {"error":"...","status":N}.
Reply PlainErrorReply(int status, const std::string& message);

// A request as received (and as recorded).
struct Request {
  std::string method;
  std::string path;      // decoded
  std::string raw_path;  // as sent; routes split it before decoding
  std::string query;     // raw, without "?"
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::pair<std::string, std::string>> params;  // decoded query, in order
  std::string body;
  int status = -1;       // status answered; 0 when the connection was dropped; -1 while pending
  bool faulted = false;  // answered (or dropped, or delayed) by an injected fault

  // First value of a header, case-insensitive; empty when absent.
  std::string Header(std::string_view name) const;
  bool HasHeader(std::string_view name) const;
  std::optional<std::string> Param(std::string_view name) const;
  // The body parsed as JSON; null when empty or not JSON.
  Json JsonBody() const;
};

// Generic JSON documents by kind and name. Not locked itself: the server hands it out under its lock.
class Store {
 public:
  Json* Find(const std::string& kind, const std::string& name);
  const Json* Find(const std::string& kind, const std::string& name) const;
  void Put(const std::string& kind, const std::string& name, Json doc);
  bool Erase(const std::string& kind, const std::string& name);
  std::vector<std::string> Names(const std::string& kind) const;  // sorted
  std::map<std::string, Json>& Kind(const std::string& kind) { return kinds_[kind]; }

 private:
  std::map<std::string, std::map<std::string, Json>> kinds_;
};

class Server;

// What a handler gets.
struct Call {
  const Request& req;
  std::map<std::string, std::string> vars;  // path variables of the route pattern
  Store& store;
  Server& server;

  const std::string& Var(const std::string& name) const;
  std::optional<std::string> Param(std::string_view name) const { return req.Param(name); }
  // A boolean query flag as the real server reads it: absent -> def, "" or "true" -> true, "false" ->
  // false; anything else sets `error` to the server's 400.
  bool Flag(std::string_view name, bool def, std::optional<Reply>& error) const;
  // The body as JSON. Empty body: `empty` (null unless given). Broken JSON sets `error` to the
  // server's parse error (400).
  Json Body(std::optional<Reply>& error, Json empty = nullptr) const;
};

using Handler = std::function<Reply(Call&)>;

// One row of the route table. Pattern segments are literals or "{name}"; a "{name}" segment matches
// one non-empty segment that does not start with "_" (except "_all"). Among matching rows the one
// with more literal segments wins; later rows win ties (so a test replaces a built-in row by adding one
// of the same shape). `params` lists the accepted query keys (the
// common pretty, human, error_trace, filter_path are always accepted); any other key is refused with
// the server's "contains unrecognized parameter" error. `any_params` accepts everything.
struct Route {
  std::string method;
  std::string pattern;
  std::vector<std::string> params;
  Handler handler;
  bool any_params = false;
};

// An injected fault for requests that match `method` ("" = any) and `path`: a pattern where "*"
// matches any text and "{x}" one path segment. It applies to the next `times` matching requests
// (0 = every one until cleared), in the order faults were added.
struct Fault {
  std::string method;
  std::string path = "*";
  int times = 1;
  // Wait before going on (carrying out, answering, dropping); with `after`, once carried out.
  std::chrono::milliseconds delay{0};
  bool drop = false;           // close the connection without an answer
  int status = 0;              // answer with this status instead of the handler's answer
  std::string body;            // its body (empty: a server-like error document)
  bool product_header = true;  // false: this answer lacks the product header
  // With no status: the request is carried out, then these members (JSON pointers, "/api_key") are
  // left out of its answer: the server did its work, its answer is short.
  std::vector<std::string> omit = {};
  // With a status (or drop): the request is carried out first, then its answer is replaced: the
  // server acted, its answer was lost. With a delay: carried out at once, answered late.
  bool after = false;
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
  // HTTPS when both are set (PEM files).
  std::string cert_file;
  std::string key_file;
  // With HTTPS: client certificates signed by this CA are required.
  std::string client_ca_file;
  // One per open connection (httplib serves a connection on one thread): as many as parallel clients
  // keep open, gathered and late answers held.
  int threads = 256;
};

class Server {
 public:
  Server();
  explicit Server(Options options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  std::string Url() const;  // "http://127.0.0.1:PORT" (https with a certificate)
  int Port() const;
  void Stop();  // idempotent; the destructor calls it

  // ---- cluster identity (GET /) ----
  Json ClusterInfo() const;
  void SetClusterInfo(Json info);
  void SetClusterUuid(const std::string& uuid);
  void SetVersion(const std::string& number);
  void SetBuildFlavor(const std::string& flavor);
  std::string BuildFlavor() const;

  // ---- routes ----
  void AddRoute(Route route);
  // PUT/GET/DELETE rows for a kind of named JSON documents under `base` ("/_example" gives
  // "/_example/{name}"): PUT stores the body (answering `put_reply` with "created" set true/false),
  // GET answers {name: doc} (404 {} when none is found; a comma list and no name are accepted),
  // DELETE answers {"found": true} (404 {"found": false}).
  void AddNamedObjectRoutes(const std::string& base, const std::string& kind, Json put_reply = {{"created", nullptr}});

  // ---- state ----
  // Runs f(Store&) under the state lock (the lock handlers run under: never call back into the
  // server's locked accessors from inside f or a handler).
  template <class F>
  auto WithStore(F&& f) {
    std::lock_guard<std::mutex> lock(state_mu_);
    return f(store_);
  }
  std::optional<Json> Object(const std::string& kind, const std::string& name) const;
  void PutObject(const std::string& kind, const std::string& name, Json doc);
  bool DeleteObject(const std::string& kind, const std::string& name);
  std::vector<std::string> Names(const std::string& kind) const;

  // ---- faults ----
  void AddFault(Fault fault);
  void FailNext(const std::string& method, const std::string& path, int status, std::string body = "", int times = 1);
  void DelayNext(const std::string& method, const std::string& path, std::chrono::milliseconds delay, int times = 1);
  // A slow server: the request is carried out at once (the state changes), its own answer sent
  // `delay` later.
  void AnswerLate(const std::string& method, const std::string& path, std::chrono::milliseconds delay, int times = 1);
  void DropNext(const std::string& method, const std::string& path, int times = 1);
  // The next `times` matching requests (0: until cleared) meet in groups of `n`: each is held until `n`
  // wait together, then carried out and answered; one still alone after `deadline` is answered 503.
  void GatherNext(const std::string& method, const std::string& path, size_t n, int times,
                  std::chrono::milliseconds deadline = std::chrono::seconds(20));
  // Also releases the requests a hang holds, and fails those a gather holds.
  void ClearFaults();
  // How many requests a hang holds now, and how many wait in a gather.
  size_t Held() const;
  size_t Gathering() const;
  // The product header's value on every answer; nullopt leaves the header out.
  void SetProductHeader(std::optional<std::string> value);
  // Requests whose Authorization header is not exactly this value are refused with 401, as a secured
  // server does; nullopt (the default) accepts every request.
  void RequireAuthorization(std::optional<std::string> value);
  void RequireBasicAuth(const std::string& user, const std::string& password);
  // On: "." and ".." path segments are removed before routing, as by a proxy or server that
  // normalises paths (escaped dots, "%2E", stay names). Off by default.
  void NormalizePaths(bool on);
  // One more Authorization value accepted while one is required (RequireAuthorization resets them).
  void AlsoAcceptAuthorization(std::string value);

  // ---- the server's own API ----
  // A request over loopback as any client sends it (a change made outside Terraform): the answer's
  // status (0 when none came) and body. Plain HTTP only.
  std::pair<int, std::string> Send(const std::string& method, const std::string& path,
                                   const std::string& body = "") const;

  // ---- recording ----
  std::vector<Request> Requests() const;
  std::vector<Request> Requests(const std::string& method, const std::string& path) const;
  size_t Count(const std::string& method, const std::string& path) const;
  std::optional<Request> Last(const std::string& method, const std::string& path) const;
  void ClearRequests();

  struct Impl;

 private:
  friend struct Impl;
  mutable std::mutex state_mu_;
  Store store_;
  std::unique_ptr<Impl> impl_;
};

// "*" any text, "{x}" one segment; the whole text must match.
bool PathMatches(std::string_view pattern, std::string_view path);

// The built-in route groups; the constructor adds them.
void AddClusterRoutes(Server& server);
void AddIndexRoutes(Server& server);
void AddSecurityRoutes(Server& server);
void AddApiKeyRoutes(Server& server);
void AddDataProcessingRoutes(Server& server);
// Control endpoints under "/_fake/" (the standalone process adds them): GET/PUT/DELETE
// /_fake/objects/{kind}/{name} on stored documents, GET /_fake/objects/{kind} lists names,
// PUT /_fake/authorization sets the required credentials, GET/DELETE /_fake/requests reads or
// clears the record, PUT /_fake/faults adds a fault ({"method", "path", "status", "times", "after",
// "body", "delay_ms", "hang", "gather", "gather_ms"}: all but "status" optional, and "status" too with
// "delay_ms" or "gather", which answer as the server does, late; with "after" the server acts first,
// then waits), GET /_fake/faults answers {"held": N, "gathering": G}, the requests a hang holds and
// those waiting in a gather, and DELETE /_fake/faults clears them.
void AddControlRoutes(Server& server);
bool IsControlPath(std::string_view path);
// Index and component templates, lifecycle policies, data streams and their lifecycles.
void AddIndexManagementRoutes(Server& server);

}  // namespace fakeferrisk
