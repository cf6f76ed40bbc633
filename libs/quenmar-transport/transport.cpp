/*
 * Builds a search-engine client from a Config and sends requests through it to a pool of nodes.
 * New prepares the transport, pool, compressor and timers; after that Perform decorates a request,
 * compresses its body if asked, and loops over attempts, taking a connection from the pool for
 * each and reporting back how it went. Discovery asks one node for the node list and refills or
 * replaces the pool, on demand or on a repeating timer. The mutex mu_ guards the pool pointer and
 * is let go during network calls, while metrics have a lock of their own that also covers the
 * counters Perform updates.
 */
#include "libs/quenmar-transport/transport.h"

#include <openssl/evp.h>

#include <algorithm>
#include <ctime>
#include <thread>

#include <nlohmann/json.hpp>

#include "libs/common/jsonstring.h"

namespace quenmartransport {
namespace {

std::string Base64(std::string_view in) {
  // Base64 turns each started group of 3 bytes into 4 characters, so 5 bytes need 4 * ((5 + 2) /
  // 3) = 8.
  std::string out(4 * ((in.size() + 2) / 3), '\0');
  // EVP_EncodeBlock also writes a closing NUL after the text, which falls on the string's own
  // terminator. The length it returns leaves that NUL out.
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string BasicAuthValue(const std::string& user, const std::string& pass) {
  return "Basic " + Base64(user + ":" + pass);
}

}  // namespace

// Sets the header without looking for an earlier one; SetReqAuth makes that check before it calls
// this.
void SetBasicAuth(Request& req, const std::string& user, const std::string& pass) {
  req.header.Set("Authorization", BasicAuthValue(user, pass));
}

// ---- construction ----

Client::Client(const Config& cfg)
    : user_agent_(cfg.UserAgent),
      urls_(cfg.URLs),
      username_(cfg.Username),
      password_(cfg.Password),
      apikey_(cfg.APIKey),
      servicetoken_(cfg.ServiceToken),
      header_(cfg.Header),
      retry_on_status_(cfg.RetryOnStatus),
      disable_retry_(cfg.DisableRetry),
      max_retries_(cfg.MaxRetries),
      retry_on_error_(cfg.RetryOnError),
      retry_backoff_(cfg.RetryBackoff),
      discover_nodes_interval_(cfg.DiscoverNodesInterval),
      compress_request_body_(cfg.CompressRequestBody),
      compress_request_body_level_(cfg.CompressRequestBodyLevel),
      instrumentation_(cfg.Instrumentation),
      transport_(cfg.Transport),
      logger_(cfg.Logger),
      selector_(cfg.Selector),
      pool_func_(cfg.ConnectionPoolFunc),
      timers_(cfg.Timers ? cfg.Timers : DefaultTimers()) {
  // What every request gets unless it brings its own, worked out once.
  if (const std::string* ua = header_.First("User-Agent"); ua && !ua->empty()) {
    // A non-empty User-Agent among the global headers beats the configured UserAgent.
    user_agent_value_ = *ua;
  } else {
    user_agent_value_ = user_agent_;
  }
  // The first credential present wins: API key, then service token, then user name with password.
  // A user name without a password, or the reverse, leaves auth_value_ empty, and SetReqAuth then
  // adds nothing from the configuration.
  if (!apikey_.empty()) {
    auth_value_ = "APIKey " + apikey_;
  } else if (!servicetoken_.empty()) {
    auth_value_ = "Bearer " + servicetoken_;
  } else if (!username_.empty() && !password_.empty()) {
    auth_value_ = BasicAuthValue(username_, password_);
  }
}

// Takes the Config by value because the steps below fill in defaults and may swap the transport;
// the caller's own Config object keeps its fields.
common::Result<std::shared_ptr<Client>> New(Config cfg) {
  // 1-2: a transport of our own unless the caller brought one.
  if (!cfg.Transport) cfg.Transport = DefaultTransport();
  // Null when the caller brought some other RoundTripper, whose TLS settings cannot be reached
  // from here.
  auto* standard = dynamic_cast<HTTPTransport*>(cfg.Transport.get());
  bool copied = false;
  auto own_copy = [&]() -> HTTPTransport* {
    // The caller's transport is never changed: the client changes its own copy.
    if (!copied) {
      // The clone is made at most once, so a fingerprint and a CA certificate given together end
      // up on the same copy. The raw pointer is taken before the move and stays valid because
      // cfg.Transport then owns the object.
      auto c = standard->Clone();
      standard = c.get();
      cfg.Transport = std::move(c);
      copied = true;
    }
    return standard;
  };
  // 3: fingerprint pinning.
  if (standard && !cfg.CertificateFingerprint.empty()) {
    own_copy()->CertificateFingerprint = cfg.CertificateFingerprint;
  }
  // 4: certificate authorities replacing the trusted ones.
  if (cfg.CACert) {
    if (!standard) {
      return common::Error("unable to set CA certificate for transport of type " + cfg.Transport->TypeName());
    }
    // Parsed before own_copy runs, so bad PEM text ends New without a clone being made for it.
    auto parsed = ParseCertificatesPEM(*cfg.CACert);
    if (!parsed.ok()) return common::Error("unable to add CA certificate");
    HTTPTransport* t = own_copy();
    // The transport may have no TLS settings yet, and RootCAs needs them to exist.
    if (!t->TLS) t->TLS = TLSConfig{};
    t->TLS->RootCAs = parsed.value();
  }
  // 5: defaults.
  if (cfg.RetryOnStatus.empty()) cfg.RetryOnStatus = {502, 503, 504};
  // Zero counts as unset, so it cannot be used to turn retries off; DisableRetry does that. With 3
  // retries Perform makes up to 4 attempts.
  if (cfg.MaxRetries == 0) cfg.MaxRetries = 3;
  // 6: connections.
  std::vector<ConnectionPtr> conns;
  for (const auto& u : cfg.URLs) conns.push_back(std::make_shared<Connection>(u));
  // 12: compression level (before the client copies it).
  if (cfg.CompressRequestBodyLevel == 0) cfg.CompressRequestBodyLevel = -1;
  // 7: fill the client.
  auto client = std::make_shared<Client>(cfg);
  // 8: pool.
  if (cfg.ConnectionPoolFunc) {
    client->pool_ = cfg.ConnectionPoolFunc(conns, cfg.Selector);
  } else {
    // Uses the client's timers_ rather than cfg.Timers, which may be null; the constructor has
    // already put the default in its place.
    client->pool_ = NewConnectionPool(conns, cfg.Selector, client->timers_);
  }
  // 9: the process-wide debugging logger; nothing clears it.
  if (cfg.EnableDebugLogger) SetDebugLogger(std::make_shared<StreamDebuggingLogger>(stdout));
  // 10: metrics.
  if (cfg.EnableMetrics) client->metrics_ = std::make_unique<Client::MetricsState>();
  // 11: discovery schedule.
  if (cfg.DiscoverNodesInterval.count() > 0) {
    // The timer holds only a weak reference, so a waiting discovery does not keep a dropped client
    // alive. Once the client is gone the callback does nothing and sets no further timer.
    std::weak_ptr<Client> weak = client;
    auto interval = cfg.DiscoverNodesInterval;
    client->timers_->AfterFunc(interval, [weak, interval] {
      if (auto c = weak.lock()) c->ScheduleDiscoverNodes(interval);
    });
  }
  // 13: compressor.
  client->gzip_compressor_ = cfg.PoolCompressor ? NewPooledGzipCompressor(cfg.CompressRequestBodyLevel)
                                                : NewSimpleGzipCompressor(cfg.CompressRequestBodyLevel);
  return client;
}

// Returns shared ownership, so the pool stays valid for the caller even if discovery replaces it
// meanwhile. The lock covers the copying of the pointer, not what the caller does with the pool
// afterwards.
std::shared_ptr<ConnectionPool> Client::pool() {
  std::lock_guard<std::mutex> lock(mu_);
  return pool_;
}

// ---- decoration ----

Request& Client::SetReqURL(const URL& u, Request& req) const {
  req.url.scheme = u.scheme;
  req.url.host = u.host;
  // The node's path goes in front of the request's: node path "/es" and request path "/_search"
  // give "/es/_search". Calling this twice on one request would add the prefix twice, which is why
  // Perform restores the path between attempts.
  if (!u.path.empty()) {
    // The escaped form is extended only if the request has one, and with the node's escaped path,
    // so that it keeps matching the plain path.
    if (!req.url.raw_path.empty()) req.url.raw_path = u.EscapedPath() + req.url.raw_path;
    req.url.path = u.path + req.url.path;
  }
  return req;
}

Request& Client::SetReqAuth(const URL& u, Request& req) const {
  // An Authorization header already on the request wins. Next come credentials in the node's URL,
  // and last the value worked out in the constructor.
  if (req.header.FindRaw("Authorization")) return req;
  if (u.has_user) {
    SetBasicAuth(req, u.username, u.password);
  } else if (!auth_value_.empty()) {
    req.header.Set("Authorization", auth_value_);
  }
  return req;
}

Request& Client::SetReqUserAgent(Request& req) const {
  req.header.Set("User-Agent", user_agent_value_);
  return req;
}

Request& Client::SetReqGlobalHeader(Request& req) const {
  for (const auto& [key, values] : header_.Entries()) {
    // A key with a non-empty first value on the request is left alone; otherwise each global value
    // is added, so a header with several values keeps them all.
    if (const std::string* v = req.header.First(key); v && !v->empty()) continue;
    for (const auto& v : values) req.header.Add(key, v);
  }
  return req;
}

// Needs logger_ to be set, which callers check first. The logger gets a copy of the response, or
// an empty Response when the attempt produced none.
void Client::LogRoundTripOf(const Request& req, const Response* resp, const common::Error* err,
                            std::chrono::system_clock::time_point start, std::chrono::nanoseconds dur) const {
  Response copy = resp ? *resp : Response{};
  (void)logger_->LogRoundTrip(req, copy, err, start, dur);
}

// ---- performing ----

common::Result<Response> Client::Perform(Request& req) {
  // Counted once per call, while failures are counted once per failed attempt. One call whose 4
  // attempts all fail adds 1 to requests and 4 to failures.
  if (metrics_) {
    std::unique_lock<std::shared_mutex> lock(metrics_->mu);
    ++metrics_->requests;
  }
  // The user agent is set before the global headers, so a non-empty one is already there when they
  // are merged and User-Agent is not added a second time. These changes stay on the caller's
  // request after the return.
  SetReqUserAgent(req);
  SetReqGlobalHeader(req);

  // Bodies are held in memory, so every attempt sends the same bytes. A compressed body replaces the
  // caller's for the attempts; the caller gets its own bytes back on return.
  Buffer compressed;
  std::optional<std::string> original;
  if (req.body && compress_request_body_) {
    auto buf = gzip_compressor_->Compress(*req.body);
    // Nothing has been moved out of the request yet, so a failed compression leaves the caller's
    // body as it was.
    if (!buf.ok()) return buf.error();
    compressed = buf.value();
    // The caller's bytes move into original, then the swap puts the compressed bytes in the
    // request and the emptied string in the buffer.
    original = std::move(*req.body);
    req.body->swap(*compressed);
    req.header.Set("Content-Encoding", "gzip");
  }
  // Undoes the body swap on each way out of the function, early returns included. It must be
  // declared after compressed and original, because locals are destroyed in reverse order and the
  // destructor still uses both.
  struct Restore {
    Request& req;
    Buffer& compressed;
    std::optional<std::string>& original;
    std::shared_ptr<GzipCompressor>& comp;
    ~Restore() {
      if (!compressed) return;
      // Swapping first gives the buffer its own storage back, and only then is it handed to the
      // compressor for collection. Without compression the buffer is null and the destructor has
      // already returned.
      req.body->swap(*compressed);
      if (original) *req.body = std::move(*original);
      comp->CollectBuffer(std::move(compressed));
    }
  } restore{req, compressed, original, gzip_compressor_};

  // The request's own path, kept for the next attempt only when a node's path is put in front of it.
  std::optional<std::pair<std::string, std::string>> incoming;

  std::optional<Response> last_resp;
  std::optional<common::Error> last_err;
  // The first attempt is i = 0, so max_retries_ = 3 allows i = 0 to 3, four attempts. A negative
  // value skips the loop and ends in "no attempt made".
  for (int i = 0; i <= max_retries_; ++i) {
    ConnectionPtr conn;
    {
      // Held only while a connection is picked. The round trip below runs unlocked, so a slow node
      // does not hold up other callers.
      std::lock_guard<std::mutex> lock(mu_);
      auto next = pool_->Next();
      if (!next.ok()) {
        if (logger_) LogRoundTripOf(req, nullptr, &next.error(), {}, std::chrono::nanoseconds(0));
        return common::Error("cannot get connection: " + next.error().message(), next.error());
      }
      conn = next.value();
    }
    // Saved before SetReqURL changes the path, and only once. If the first node has no path and
    // the second has one, the request's path is still untouched when it is saved on the second
    // attempt.
    if (!conn->URL.path.empty() && !incoming) incoming.emplace(req.url.path, req.url.raw_path);
    SetReqURL(conn->URL, req);
    SetReqAuth(conn->URL, req);

    auto start = std::chrono::system_clock::now();
    auto result = transport_->RoundTrip(req);
    auto dur = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now() - start);
    if (logger_) {
      LogRoundTripOf(req, result.ok() ? &result.value() : nullptr, result.ok() ? nullptr : &result.error(), start, dur);
    }

    bool retry = false;
    // Only the latest attempt counts: a 503 followed by a connection error returns the error, not
    // the earlier response.
    last_resp.reset();
    last_err.reset();
    if (!result.ok()) {
      last_err = result.error();
      if (metrics_) {
        std::unique_lock<std::shared_mutex> lock(metrics_->mu);
        ++metrics_->failures;
      }
      // An attempt that the caller cancelled, or that was refused before sending (a header the wire
      // cannot carry), says nothing about the node and is not retried.
      if (req.ctx.Done() || result.error().Is(kInvalidHeaderKind)) break;
      {
        std::lock_guard<std::mutex> lock(mu_);
        (void)pool_->OnFailure(conn);
      }
      // With no retry_on_error_ callback any error that gets this far is retried; a callback can
      // turn down single ones.
      if (!disable_retry_ && (!retry_on_error_ || retry_on_error_(req, result.error()))) retry = true;
    } else {
      {
        // A node that answers is reported as a success whatever the status code, even one that is
        // retried below. Only a failed round trip goes to OnFailure.
        std::lock_guard<std::mutex> lock(mu_);
        (void)pool_->OnSuccess(conn);
      }
      last_resp = std::move(result.value());
      if (metrics_) {
        std::unique_lock<std::shared_mutex> lock(metrics_->mu);
        ++metrics_->responses[last_resp->status_code];
      }
      if (instrumentation_) instrumentation_->AfterResponse(req.ctx, *last_resp);
      if (!disable_retry_ && std::find(retry_on_status_.begin(), retry_on_status_.end(), last_resp->status_code) !=
                                 retry_on_status_.end()) {
        retry = true;
      }
    }
    if (!retry) break;
    if (retry_backoff_) {
      // The backoff function gets 1 after the first attempt, 2 after the second. If the context
      // ends during the wait, the call returns the context's error in place of the last outcome.
      if (req.ctx.WaitFor(retry_backoff_(i + 1))) {
        return common::Error(req.ctx.Err()).WithKind("context");
      }
    }
    // Puts the request's own path back for the next attempt. Without this a second node with path
    // "/es" would be asked for "/es/es/_search".
    if (i < max_retries_ && incoming) {
      req.url.path = incoming->first;
      req.url.raw_path = incoming->second;
    }
  }
  // A response with a retryable status such as 503 is returned as a normal response once the
  // attempts run out, so callers must still look at the status code.
  if (last_resp) return std::move(*last_resp);
  if (last_err) return *last_err;
  return common::Error("no attempt made");
}

std::vector<URL> Client::URLs() {
  std::lock_guard<std::mutex> lock(mu_);
  return pool_->URLs();
}

// ---- metrics ----

common::Result<Metrics> Client::Metrics() {
  ::quenmartransport::Metrics m;
  if (!metrics_) return common::Error("transport metrics not enabled");
  // Held to the end, so the counters cannot change while the snapshot is made. Perform never holds
  // this lock together with mu_, so taking mu_ inside it cannot deadlock with a request.
  std::shared_lock<std::shared_mutex> rlock(metrics_->mu);
  std::shared_ptr<ConnectionPool> pool;
  {
    std::lock_guard<std::mutex> lock(mu_);
    // The copied pointer keeps the pool alive after mu_ is released, even if discovery swaps it
    // out. From here the pool's own lock, where it has one, keeps DiscoverNodes from updating it.
    pool = pool_;
  }
  auto* lk = dynamic_cast<Lockable*>(pool.get());
  if (lk) lk->Lock();
  m.Requests = metrics_->requests;
  m.Failures = metrics_->failures;
  m.Responses = metrics_->responses;
  if (auto* lister = dynamic_cast<Connectionable*>(pool.get())) {
    for (const auto& c : lister->Connections()) {
      // Each connection is locked just long enough to copy its fields, so its dead flag, failure
      // count and time belong together.
      c->Lock();
      ConnectionMetric cm;
      cm.URL = c->URL.Redacted();
      cm.IsDead = c->IsDead;
      cm.Failures = c->Failures;
      cm.DeadSince = c->DeadSince;
      cm.Meta.ID = c->ID;
      cm.Meta.Name = c->Name;
      // Roles stay absent when the node has none, which ToJSON writes as null rather than as an
      // empty array.
      if (!c->Roles.empty()) cm.Meta.Roles = c->Roles;
      c->Unlock();
      m.Connections.push_back(std::move(cm));
    }
  }
  if (lk) lk->Unlock();
  return m;
}

// Zero or unset fields are left out: a live connection without failures prints as its URL in
// braces, and a dead one with 2 failures adds " dead=true failures=2". The time is local here, but
// UTC in ToJSON.
std::string ConnectionMetric::String() const {
  std::string out = "{" + URL;
  if (IsDead) out += " dead=true";
  if (Failures > 0) out += " failures=" + std::to_string(Failures);
  if (DeadSince) {
    std::time_t t = std::chrono::system_clock::to_time_t(*DeadSince);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof(buf), "%b %e %H:%M:%S", &tm);
    out += std::string(" dead_since=") + buf;
  }
  return out + "}";
}

nlohmann::json ConnectionMetric::ToJSON() const {
  nlohmann::json j;
  j["url"] = URL;
  // failures, dead and dead_since appear only when they say something, so readers must take a
  // missing key as zero, false or unset.
  if (Failures != 0) j["failures"] = Failures;
  if (IsDead) j["dead"] = true;
  if (DeadSince) {
    std::time_t t = std::chrono::system_clock::to_time_t(*DeadSince);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof(buf), "%Y-%m-%dT%H:%M:%SZ", &tm);
    j["dead_since"] = buf;
  }
  nlohmann::json meta;
  meta["id"] = Meta.ID;
  meta["name"] = Meta.Name;
  meta["roles"] = Meta.Roles ? nlohmann::json(*Meta.Roles) : nlohmann::json(nullptr);
  j["meta"] = meta;
  return j;
}

// For 3 requests, 1 failure, two 200 responses and no connections this gives "{Requests:3
// Failures:1 Responses: [200:2] Connections: []}".
std::string Metrics::String() const {
  std::string out = "{Requests:" + std::to_string(Requests) + " Failures:" + std::to_string(Failures);
  if (!Responses.empty()) {
    out += " Responses: [";
    bool first = true;
    for (const auto& [code, n] : Responses) {
      if (!first) out += ", ";
      first = false;
      out += std::to_string(code) + ":" + std::to_string(n);
    }
    out += "]";
  }
  out += " Connections: [";
  for (size_t i = 0; i < Connections.size(); ++i) {
    if (i) out += ", ";
    out += Connections[i].String();
  }
  return out + "]}";
}

nlohmann::json Metrics::ToJSON() const {
  nlohmann::json j;
  j["requests"] = Requests;
  j["failures"] = Failures;
  nlohmann::json r = nlohmann::json::object();
  // JSON keys must be strings, so status codes are written as text. With no responses the key
  // still holds an empty object.
  for (const auto& [code, n] : Responses) r[std::to_string(code)] = n;
  j["responses"] = r;
  nlohmann::json c = nlohmann::json::array();
  for (const auto& cm : Connections) c.push_back(cm.ToJSON());
  j["connections"] = c;
  return j;
}

// ---- discovery ----

common::Result<std::vector<NodeInfo>> Client::GetNodesInfo() {
  if (urls_.empty()) return common::Error("no configured address to take the scheme from");
  // A node's publish address carries no scheme, so that of the first configured URL is used for
  // each discovered node.
  const std::string scheme = urls_.front().scheme;
  Request req;
  req.method = "GET";
  req.url.path = "/_nodes/http";
  // Makes a single attempt on one pooled connection, outside Perform: no retries, no metrics, and
  // no report to the pool on how it went.
  ConnectionPtr conn;
  {
    std::lock_guard<std::mutex> lock(mu_);
    auto next = pool_->Next();
    if (!next.ok()) return next.error();
    conn = next.value();
  }
  SetReqURL(conn->URL, req);
  SetReqAuth(conn->URL, req);
  SetReqUserAgent(req);
  SetReqGlobalHeader(req);
  auto res = transport_->RoundTrip(req);
  if (!res.ok()) return res.error();
  const Response& resp = res.value();
  if (resp.status_code > 200) return common::Error("server error: " + resp.status + ": " + resp.body);

  if (auto deep = common::CheckJsonText(resp.body); !deep)
    return common::Error("cannot decode the nodes info: " + deep.error().message());
  // The false argument switches parse exceptions off; bad text comes back as a discarded value,
  // tested next.
  nlohmann::json doc = nlohmann::json::parse(resp.body, nullptr, false);
  if (doc.is_discarded() || !doc.is_object())
    return common::Error("invalid character in nodes info: not a JSON object");
  auto nodes = doc.find("nodes");
  if (nodes == doc.end() || !nodes->is_object()) {
    return common::Error("cannot decode \"nodes\" of the nodes info: not an object");
  }
  std::vector<NodeInfo> out;
  for (auto it = nodes->begin(); it != nodes->end(); ++it) {
    if (!it->is_object()) return common::Error("cannot decode node \"" + it.key() + "\": not an object");
    NodeInfo n;
    n.ID = it.key();
    const auto& v = it.value();
    // get throws when a field has another JSON type, such as a number for the name. The catch
    // turns that into an error naming the node, and one such node fails the whole listing.
    try {
      if (v.contains("name") && !v["name"].is_null()) n.Name = v["name"].get<std::string>();
      if (v.contains("roles") && !v["roles"].is_null()) n.Roles = v["roles"].get<std::vector<std::string>>();
      if (v.contains("attributes") && v["attributes"].is_object()) {
        for (auto a = v["attributes"].begin(); a != v["attributes"].end(); ++a) n.Attributes[a.key()] = a.value();
      }
      if (v.contains("http") && v["http"].is_object() && v["http"].contains("publish_address")) {
        n.HTTP.PublishAddress = v["http"]["publish_address"].get<std::string>();
      }
    } catch (const std::exception& e) {
      return common::Error("cannot decode node \"" + it.key() + "\": " + e.what());
    }
    n.URL = GetNodeURL(n, scheme);
    out.push_back(std::move(n));
  }
  return out;
}

URL Client::GetNodeURL(const NodeInfo& node, const std::string& scheme) const {
  const std::string& p = node.HTTP.PublishAddress;
  std::string host, port;
  size_t slash = p.find('/');
  size_t last_colon = p.rfind(':');
  if (slash != std::string::npos) {
    host = p.substr(0, slash);
  } else if (!p.empty() && p[0] == '[') {
    // A bracketed IPv6 literal keeps its brackets.
    size_t end = p.find(']');
    host = end == std::string::npos ? p : p.substr(0, end + 1);
  } else {
    host = p.substr(0, p.find(':'));
  }
  // A colon counts as the port separator only after any closing bracket. In "[::1]:9200" the last
  // colon is at 5 and the bracket at 4, so the port is 9200; in "[::1]" the last colon is at 2 and
  // there is no port.
  if (last_colon != std::string::npos && (p.find(']') == std::string::npos || last_colon > p.find(']'))) {
    port = p.substr(last_colon + 1);
  }
  URL u;
  u.scheme = scheme;
  u.host = port.empty() ? host : host + ":" + port;
  return u;
}

common::Status Client::DiscoverNodes() {
  // Runs before mu_ is taken, as GetNodesInfo locks it itself and std::mutex cannot be locked
  // twice by one thread. On failure the present pool is left as it is.
  auto nodes = GetNodesInfo();
  if (!nodes.ok()) {
    DebugLogf("Error getting nodes info: %s\n", nodes.error().message().c_str());
    return common::Error("discovery: get nodes: " + nodes.error().message(), nodes.error());
  }
  std::vector<ConnectionPtr> conns;
  for (const auto& n : nodes.value()) {
    // Only a node whose single role is "master" is skipped; one with further roles, or with none
    // listed, is kept.
    bool master_only = n.Roles.size() == 1 && n.Roles[0] == "master";
    if (GetDebugLogger()) {
      std::string roles = "[";
      for (size_t i = 0; i < n.Roles.size(); ++i) roles += (i ? " " : "") + n.Roles[i];
      roles += "]";
      DebugLogf("Discovered node [%s]; %s; roles=%s%s\n", n.Name.c_str(), n.URL.Redacted().c_str(), roles.c_str(),
                master_only ? "; [SKIP]" : "");
    }
    if (master_only) continue;
    auto c = std::make_shared<Connection>(n.URL);
    c->ID = n.ID;
    c->Name = n.Name;
    c->Roles = n.Roles;
    c->Attributes = n.Attributes;
    conns.push_back(std::move(c));
  }
  std::lock_guard<std::mutex> lock(mu_);
  std::shared_ptr<ConnectionPool> held = pool_;  // its lock is released even if it is replaced
  auto* lk = dynamic_cast<Lockable*>(held.get());
  // Metrics reads the pool after releasing mu_, so mu_ alone does not keep it out; the pool's own
  // lock does.
  if (lk) lk->Lock();
  if (pool_func_) {
    // A caller's pool function has priority and builds a new pool on each discovery. Otherwise an
    // updatable pool is changed in place, and any other kind is replaced.
    pool_ = pool_func_(conns, selector_);
  } else if (auto* up = dynamic_cast<UpdatableConnectionPool*>(pool_.get())) {
    auto st = up->Update(conns);
    // A failed update is only logged; the function still returns Ok.
    if (!st.ok()) DebugLogf("Error updating pool: %s\n", st.error().message().c_str());
  } else {
    pool_ = NewConnectionPool(conns, selector_, timers_);
  }
  if (lk) lk->Unlock();
  return common::Status::Ok();
}

void Client::ScheduleDiscoverNodes(std::chrono::nanoseconds interval) {
  // Discovery does network work, so it gets its own thread and the timer callback returns at once.
  // The captured shared pointer keeps the client alive until that thread is done; errors are
  // dropped here because DiscoverNodes logs them.
  std::thread([self = shared_from_this()] { (void)self->DiscoverNodes(); }).detach();
  std::lock_guard<std::mutex> lock(mu_);
  std::weak_ptr<Client> weak = weak_from_this();
  // Sets the next round without waiting for the discovery just started, so the interval runs from
  // start to start.
  timers_->AfterFunc(interval, [weak, interval] {
    if (auto c = weak.lock()) c->ScheduleDiscoverNodes(interval);
  });
}

}  // namespace quenmartransport
