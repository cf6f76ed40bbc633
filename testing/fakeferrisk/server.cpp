// HTTP plumbing of the fake: listening, dispatch through the route table, faults, recording.
#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <set>
#include <stdexcept>
#include <thread>

#include "testing/fakeferrisk/fakeferrisk.h"
#include "testing/testutil/backlog.h"
#include "testing/testutil/gathering.h"
#include "testing/testutil/held_requests.h"
#include "testing/testutil/url.h"

namespace fakeferrisk {

namespace {

// Accepts HTTP or HTTPS connections on loopback and answers them from a route table. Handle copies
// the httplib request, records it and lets a matching fault delay, hold, drop or replace the
// answer; otherwise Answer checks the headers, picks a route and runs its handler under the state
// lock. Control paths skip the record, the faults and the header checks. Configuration, routes,
// faults and records have a mutex each, and faults wait with none of these held, so one delayed
// request does not stall the rest. Stop wakes the waiters before it ends the connections and joins
// the listening thread.
bool IEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 0x7f can be where char is signed.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Empty segments are kept: "/a//b" gives "a", "", "b" and "/a/" gives "a", "". They count in
// MatchRoute, so "/a/" does not match a route for "/a". The root path has no segments.
std::vector<std::string> Segments(const std::string& path) {
  std::vector<std::string> out;
  if (path.empty() || path == "/") return out;
  size_t i = path[0] == '/' ? 1 : 0;
  for (;;) {
    size_t j = path.find('/', i);
    out.push_back(path.substr(i, j == std::string::npos ? std::string::npos : j - i));
    if (j == std::string::npos) break;
    i = j + 1;
  }
  return out;
}

// Segments of the raw path, each decoded after the split, so that an encoded "/" stays inside its
// segment as a real server reads it.
std::vector<std::string> RawSegments(const std::string& raw_path) {
  std::vector<std::string> out = Segments(raw_path);
  for (auto& s : out) s = testutil::PercentDecode(s);
  return out;
}

// The path with its "." and ".." segments removed, as a server or proxy that normalises paths
// reads it; escaped dots ("%2E") are names and stay.
std::string RemoveDotSegments(const std::string& raw_path) {
  std::vector<std::string> kept;
  for (const auto& s : Segments(raw_path)) {
    if (s == ".") continue;
    if (s == "..") {
      // A ".." with nothing left to remove is dropped: "/a/b/../c" becomes "/a/c", and "/../a"
      // becomes "/a".
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(s);
  }
  std::string out;
  for (const auto& s : kept) out += "/" + s;
  return out.empty() ? "/" : out;
}

// A route with its pattern split once, at registration. `literals` counts the fixed segments and
// ranks routes that match the same path.
struct CompiledRoute {
  Route route;
  std::vector<std::pair<bool, std::string>> segments;  // (is variable, literal text or variable name)
  int literals = 0;
};

// Needs the same number of segments on both sides; there is no wildcard for the rest of a path.
// `vars` is written only on a full match, so a failed attempt leaves it alone.
bool MatchRoute(const CompiledRoute& r, const std::vector<std::string>& segs,
                std::map<std::string, std::string>* vars) {
  if (r.segments.size() != segs.size()) return false;
  std::map<std::string, std::string> out;
  for (size_t i = 0; i < segs.size(); ++i) {
    const auto& [is_var, text] = r.segments[i];
    if (is_var) {
      // Names beginning with "_" are kept for fixed path parts, so "_password" is not read as a
      // user name. "_all" is the one exception. An empty segment is no name either.
      if (segs[i].empty() || (segs[i][0] == '_' && segs[i] != "_all")) return false;
      out[text] = segs[i];
    } else if (segs[i] != text) {
      return false;
    }
  }
  if (vars) *vars = std::move(out);
  return true;
}

std::string Base64(const std::string& in) {
  // EVP_EncodeBlock writes 4 characters for each 3 bytes begun, plus a terminating NUL. For 5
  // input bytes that is 4 * ((5 + 2) / 3) + 1 = 9; it returns 8, and the resize below cuts the NUL
  // off.
  std::string out(4 * ((in.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

// With TLS the connection loop is httplib's own: at stop, its accepted sockets are found by their
// local port (the fake and its clients share the process, so the peer must be connected too).
void ShutdownPortConnections(int local_port) {
  // Lists the process's open descriptors through Linux's /proc. When the directory cannot be
  // opened, no connection is shut down here.
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return;
  while (dirent* e = readdir(dir)) {
    char* end = nullptr;
    long fd = std::strtol(e->d_name, &end, 10);
    // Skips "." and "..", which are not numbers.
    if (end == e->d_name || *end != '\0') continue;
    struct stat st {};
    if (fstat(static_cast<int>(fd), &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
    sockaddr_in local{}, peer{};
    socklen_t ll = sizeof(local), pl = sizeof(peer);
    if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &ll) != 0 || local.sin_family != AF_INET)
      continue;
    // A client socket in this process has the port as its peer's, not as its own, and is passed
    // over here. The listening socket does have it, but no peer, so getpeername below fails on it.
    if (ntohs(local.sin_port) != local_port) continue;
    if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &pl) != 0) continue;
    // Shut down but not closed: the descriptor still belongs to the worker that serves it, which
    // sees the connection end and closes it.
    shutdown(static_cast<int>(fd), SHUT_RDWR);
  }
  closedir(dir);
}

// The connection the current worker thread serves (plain HTTP), so that a handler can drop it.
thread_local int tl_connection_fd = -1;

// A buffered stream over one accepted socket, with httplib's timeouts.
class FdStream : public httplib::Stream {
 public:
  // Borrows the descriptor; process_and_close_socket closes it after the stream is gone.
  explicit FdStream(int fd) : fd_(fd) {}

  bool is_readable() const override { return Wait(POLLIN, 5000); }
  bool is_writable() const override { return Wait(POLLOUT, 5000); }
  ssize_t read(char* ptr, size_t size) override {
    // Hands out what is left of the last recv before it touches the socket. One recv may bring
    // more than the caller asked for, even the start of the next request.
    if (off_ < len_) return Take(ptr, size);
    if (!is_readable()) return -1;
    ssize_t n;
    do {
      n = ::recv(fd_, buf_, sizeof(buf_), 0);
    } while (n < 0 && errno == EINTR);
    // 0 means the peer closed and -1 an error; both go to the caller, and the buffer stays
    // drained.
    if (n <= 0) return n;
    off_ = 0;
    len_ = static_cast<size_t>(n);
    return Take(ptr, size);
  }
  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t n;
    do {
      // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE. The
      // socket may take fewer bytes than asked, and the count taken is returned.
      n = ::send(fd_, ptr, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { Address(false, ip, port); }
  int socket() const override { return fd_; }
  // Bytes already taken from the socket are invisible to poll, so NextRequest asks this first.
  bool Buffered() const { return off_ < len_; }

 private:
  bool Wait(short events, int ms) const {
    // An interrupted poll starts again with the full timeout. A hang-up or socket error also makes
    // poll return a positive count, and the read or write that follows then reports it.
    pollfd p{fd_, events, 0};
    int r;
    do {
      r = ::poll(&p, 1, ms);
    } while (r < 0 && errno == EINTR);
    return r > 0;
  }
  ssize_t Take(char* ptr, size_t size) {
    // Called with at least one unread byte in the buffer; copies no more than the caller has room
    // for.
    size_t n = std::min(size, len_ - off_);
    std::memcpy(ptr, buf_ + off_, n);
    off_ += n;
    return static_cast<ssize_t>(n);
  }
  void Address(bool peer, std::string& ip, int& port) const {
    sockaddr_in a{};
    socklen_t l = sizeof(a);
    int r = peer ? getpeername(fd_, reinterpret_cast<sockaddr*>(&a), &l)
                 : getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &l);
    // On failure ip and port keep the values the caller gave them. Addresses are read as IPv4,
    // which fits a server bound to 127.0.0.1.
    if (r != 0) return;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a.sin_addr, text, sizeof(text));
    ip = text;
    port = ntohs(a.sin_port);
  }

  int fd_;
  char buf_[4096];
  size_t off_ = 0, len_ = 0;
};

// Plain HTTP with the fake's own connection loop: it knows each connection's socket (for drops) and
// ends idle keep-alive connections as soon as the fake stops.
class PlainServer : public testutil::Backlogged<httplib::Server> {
 public:
  // Shared between the server object and Impl. `open` is guarded by mu, while `stopping` is atomic
  // because workers poll it without the lock.
  struct Connections {
    std::mutex mu;
    std::set<int> open;
    std::atomic<bool> stopping{false};
  };
  explicit PlainServer(std::shared_ptr<Connections> conns) : conns_(std::move(conns)) {}

  // Shuts every open connection down; their workers then close them.
  void ShutdownConnections() {
    // Workers erase and close their socket under this same mutex, so a number in `open` cannot
    // have been closed and given to another descriptor while it is shut down here.
    std::lock_guard<std::mutex> lock(conns_->mu);
    for (int fd : conns_->open) shutdown(fd, SHUT_RDWR);
  }

 private:
  // Serves one connection from start to end on a pool thread, which is why each open connection
  // occupies a worker. It registers the socket, answers requests until one side is done, then
  // unregisters and closes.
  bool process_and_close_socket(int sock) override {
    {
      std::lock_guard<std::mutex> lock(conns_->mu);
      conns_->open.insert(sock);
    }
    tl_connection_fd = sock;
    // Headers and body go out in separate writes: without this, each answer waits for a delayed ACK.
    int one = 1;
    // Turns Nagle's algorithm off, which would hold back the second small write until the first is
    // acknowledged.
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    {
      FdStream strm(sock);
      // At most 100000 requests on a connection. `last` tells httplib that the connection ends
      // after this answer: on the final round, or once the server is stopping.
      for (size_t left = 100000; left > 0 && NextRequest(strm, sock); --left) {
        bool closed = false;
        bool last = left == 1 || conns_->stopping;
        if (!process_request(strm, last, closed, nullptr) || closed) break;
      }
    }
    // Pool threads go on to other connections, so an old number must not remain here for Drop to
    // shut down.
    tl_connection_fd = -1;
    // Held through close, the other half of the rule in ShutdownConnections: once closed, the
    // number may be reused at once, so it has to leave `open` under the same lock.
    std::lock_guard<std::mutex> lock(conns_->mu);
    conns_->open.erase(sock);
    shutdown(sock, SHUT_RDWR);
    close(sock);
    return true;
  }

  // Waits up to the keep-alive time for the next request (or the client's close).
  bool NextRequest(const FdStream& strm, int sock) {
    if (strm.Buffered()) return true;
    // Waits 30000 ms in slices of 20 ms, 1500 polls, so that a stop is noticed within about one
    // slice. This also ends a connection that registered itself just after ShutdownConnections had
    // run.
    for (int waited = 0; waited < 30000; waited += 20) {
      if (conns_->stopping) return false;
      pollfd p{sock, POLLIN, 0};
      int r = ::poll(&p, 1, 20);
      // A close by the client counts as readable too; process_request then finds no request and
      // the loop ends.
      if (r > 0) return true;
      if (r < 0 && errno != EINTR) return false;
    }
    return false;
  }

  std::shared_ptr<Connections> conns_;
};

using TlsServer = testutil::Backlogged<httplib::SSLServer>;

// What a new server reports about itself until a setter changes it. The version number also
// decides which compatibility media types CheckHeaders accepts.
Json DefaultClusterInfo() {
  return {
      {"name", "fake-node-0"},
      {"cluster_name", "fake-cluster"},
      {"cluster_uuid", "Fq3mDkZ8TqWc9b1n2v4FzA"},
      {"version",
       {{"number", "8.17.1"},
        {"build_flavor", "default"},
        {"build_type", "docker"},
        {"build_hash", "d4b391d925c31d262eb767b8b2db8f398103f909"},
        {"build_date", "2025-01-10T10:08:26.972230187Z"},
        {"build_snapshot", false},
        {"lucene_version", "9.12.0"},
        {"minimum_wire_compatibility_version", "7.17.0"},
        {"minimum_index_compatibility_version", "7.0.0"}}},
      {"tagline", "Found, in a moment"},
  };
}

// Compared with lower-cased header values, so it must be written in lower case itself.
const char* kCompatType = "application/vnd.ferrisk+json";

// Leaves the members the pointers name out of a JSON answer; pointers to nothing change nothing.
void OmitMembers(Reply& rep, const std::vector<std::string>& pointers) {
  // Parsed without exceptions: a body that is not JSON comes back as discarded and is sent
  // unchanged.
  Json body = Json::parse(rep.body, nullptr, false);
  if (body.is_discarded()) return;
  for (const auto& p : pointers) {
    Json::json_pointer ptr(p);
    // The empty pointer names the whole document, which has no parent to remove it from.
    if (ptr.empty() || !body.contains(ptr)) continue;
    Json& parent = body.at(ptr.parent_pointer());
    // "/version/number" removes "number" from the "version" object. A pointer to an array element
    // changes nothing, so the positions of the others stay.
    if (parent.is_object()) parent.erase(ptr.back());
  }
  rep.body = body.dump();
}

}  // namespace

// ---- small public helpers ----

Reply Reply::Of(int status, const Json& body) {
  Reply r;
  r.status = status;
  // Invalid UTF-8 is replaced instead of making dump throw. Error texts repeat names from decoded
  // paths, which can hold arbitrary bytes.
  r.body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
  return r;
}

// Gives the error twice, as "error" itself and as the one entry of its "root_cause" list. Members
// of `extra` are merged into the cause first and so appear in both places; one called "type" or
// "reason" replaces the argument.
Reply ErrorReply(int status, const std::string& type, const std::string& reason, const Json& extra) {
  Json cause = {{"type", type}, {"reason", reason}};
  for (auto& [k, v] : extra.items()) cause[k] = v;
  Json err = cause;
  err["root_cause"] = Json::array({cause});
  return Reply::Of(status, {{"error", err}, {"status", status}});
}

// The shorter error form, in which "error" is a plain string without type or root cause.
Reply PlainErrorReply(int status, const std::string& message) {
  return Reply::Of(status, {{"error", message}, {"status", status}});
}

// Returns the first header of that name, ignoring case. A missing header and an empty one both
// give ""; HasHeader tells them apart.
std::string Request::Header(std::string_view name) const {
  for (const auto& [k, v] : headers) {
    if (IEquals(k, name)) return v;
  }
  return "";
}

bool Request::HasHeader(std::string_view name) const {
  for (const auto& [k, v] : headers) {
    if (IEquals(k, name)) return true;
  }
  return false;
}

// Names are case-sensitive here, unlike headers, and the first of several wins. A parameter
// without a value gives an empty string, an absent one nothing.
std::optional<std::string> Request::Param(std::string_view name) const {
  for (const auto& [k, v] : params) {
    if (k == name) return v;
  }
  return std::nullopt;
}

// Gives null for an empty body, for invalid JSON and for a literal null alike. Handlers that must
// report a parse error use Call::Body instead.
Json Request::JsonBody() const {
  if (body.empty()) return nullptr;
  Json j = Json::parse(body, nullptr, false);
  return j.is_discarded() ? Json(nullptr) : j;
}

// The pointer leads into the store itself, so it is for use under the state lock. Looking up an
// unknown kind does not create it.
Json* Store::Find(const std::string& kind, const std::string& name) {
  auto k = kinds_.find(kind);
  if (k == kinds_.end()) return nullptr;
  auto it = k->second.find(name);
  return it == k->second.end() ? nullptr : &it->second;
}

const Json* Store::Find(const std::string& kind, const std::string& name) const {
  // Casting const away is sound because the other Find changes nothing, and the result becomes
  // const again on return.
  return const_cast<Store*>(this)->Find(kind, name);
}

void Store::Put(const std::string& kind, const std::string& name, Json doc) { kinds_[kind][name] = std::move(doc); }

bool Store::Erase(const std::string& kind, const std::string& name) {
  auto k = kinds_.find(kind);
  // True only when something was removed; an unknown kind is the same as an unknown name.
  return k != kinds_.end() && k->second.erase(name) > 0;
}

std::vector<std::string> Store::Names(const std::string& kind) const {
  std::vector<std::string> out;
  auto k = kinds_.find(kind);
  if (k == kinds_.end()) return out;
  for (const auto& [n, d] : k->second) out.push_back(n);
  return out;
}

const std::string& Call::Var(const std::string& name) const {
  // Static, so that the reference returned for a missing variable outlives the call.
  static const std::string empty;
  auto it = vars.find(name);
  return it == vars.end() ? empty : it->second;
}

// A bare "?flag" counts as true. For any other text `error` is set and the default returned, so
// the caller has to look at `error` before it uses the result.
bool Call::Flag(std::string_view name, bool def, std::optional<Reply>& error) const {
  auto v = req.Param(name);
  if (!v) return def;
  if (v->empty() || *v == "true") return true;
  if (*v == "false") return false;
  error = ErrorReply(400, "illegal_argument_exception",
                     "Failed to parse value [" + *v + "] as only [true] or [false] are allowed.");
  return def;
}

// The caller chooses what an empty body stands for. On invalid JSON `error` is set and null
// returned, so `error` has to be tested first.
Json Call::Body(std::optional<Reply>& error, Json empty) const {
  if (req.body.empty()) return empty;
  try {
    return Json::parse(req.body);
  } catch (const std::exception& e) {
    error = ErrorReply(400, "parse_exception", "Failed to parse content to map",
                       {{"caused_by", {{"type", "json_parse_exception"}, {"reason", e.what()}}}});
    return nullptr;
  }
}

bool PathMatches(std::string_view p, std::string_view s) { return testutil::PathMatches(p, s); }

// ---- the server ----

struct Server::Impl {
  explicit Impl(Server& s, Options o) : self(s), opts(std::move(o)) {}

  Server& self;
  Options opts;
  // Either a PlainServer or a TlsServer; `conns` is set exactly when it is the plain one, and the
  // casts below rely on that.
  std::unique_ptr<httplib::Server> http;
  std::shared_ptr<PlainServer::Connections> conns;  // plain HTTP only
  std::thread thread;
  int port = 0;
  bool https = false;
  // Makes Stop do its work once. The `stopping` flag further down is separate: it is what Wait
  // sleeps on.
  std::atomic<bool> stopped{false};

  // Guards the settings from cluster_info to also_accepted, which tests may change while requests
  // are being answered.
  mutable std::mutex config_mu;
  Json cluster_info = DefaultClusterInfo();
  // When empty, the product header is left out of the answers.
  std::optional<std::string> product_header = std::string("Ferrisk");
  // When empty, no credentials are asked for.
  std::optional<std::string> authorization;
  bool normalize_paths = false;
  std::vector<std::string> also_accepted;  // further Authorization values accepted beside `authorization`

  mutable std::mutex routes_mu;
  std::vector<CompiledRoute> routes;

  struct ActiveFault {
    Fault fault;
    int left;                                        // 0: unlimited
    std::shared_ptr<testutil::Gathering> gathering;  // with `gather`: where its requests meet
  };
  std::mutex faults_mu;
  std::vector<ActiveFault> faults;
  testutil::HeldRequests held;      // Clearings() and Cleared() under faults_mu
  testutil::Gatherings gatherings;  // under faults_mu

  mutable std::mutex records_mu;
  std::vector<Request> records;

  std::mutex stop_mu;
  std::condition_variable stop_cv;
  bool stopping = false;

  // Returns an index and not a reference, since the vector may move its elements as other requests
  // arrive.
  size_t Record(const Request& r) {
    std::lock_guard<std::mutex> lock(records_mu);
    records.push_back(r);
    return records.size() - 1;
  }
  void Finish(size_t i, int status, bool faulted) {
    std::lock_guard<std::mutex> lock(records_mu);
    // ClearRequests may have emptied the list since Record; an index past the end is ignored.
    if (i < records.size()) {
      records[i].status = status;
      records[i].faulted = faulted;
    }
  }

  // The fault for `r`, its gather, and the clearings up to it.
  std::optional<Fault> TakeFault(const Request& r, unsigned* cleared, std::shared_ptr<testutil::Gathering>* gathering) {
    std::lock_guard<std::mutex> lock(faults_mu);
    *cleared = held.Clearings();
    // Faults are tried in the order they were added and the first match is used. An empty method
    // matches any.
    for (auto it = faults.begin(); it != faults.end(); ++it) {
      if (!it->fault.method.empty() && !IEquals(it->fault.method, r.method)) continue;
      if (!PathMatches(it->fault.path, r.path)) continue;
      // Copied before the erase below ends the list entry, and so that the caller can wait on it
      // without holding the lock.
      Fault f = it->fault;
      *gathering = it->gathering;
      // With times = 2, `left` goes from 2 to 1 on the first request and to 0 on the second, which
      // removes the fault. One that started at 0 is not counted down and stays until ClearFaults.
      if (it->left > 0 && --it->left == 0) faults.erase(it);
      return f;
    }
    return std::nullopt;
  }

  // False when the server stops meanwhile.
  bool Wait(std::chrono::milliseconds d) {
    std::unique_lock<std::mutex> lock(stop_mu);
    // wait_for returns the predicate's value: false when the time simply passed, true when the
    // server began to stop. The negation makes true mean "carry on".
    return !stop_cv.wait_for(lock, d, [this] { return stopping; });
  }

  // Ends the connection below httplib, so the client sees it close without an answer. It is only
  // shut down; closing stays with the code that serves the connection.
  static void Drop(const httplib::Request& hreq) {
    int fd = hreq.ssl ? SSL_get_fd(hreq.ssl) : tl_connection_fd;
    if (fd >= 0) shutdown(fd, SHUT_RDWR);
  }

  // A reply with status 0 means the request may go on. The order fixes which error a request with
  // several faults gets: credentials, then the compatibility version, then the body's content
  // type.
  Reply CheckHeaders(const Request& r) {
    {
      std::lock_guard<std::mutex> lock(config_mu);
      const std::string given = r.Header("Authorization");
      // also_accepted counts only while `authorization` is set; without it any request passes.
      if (authorization && given != *authorization &&
          std::find(also_accepted.begin(), also_accepted.end(), given) == also_accepted.end()) {
        std::string reason = r.HasHeader("Authorization")
                                 ? "unable to authenticate with provided credentials for REST request [" + r.path + "]"
                                 : "missing authentication credentials for REST request [" + r.path + "]";
        Json hdr = {{"WWW-Authenticate",
                     {"Basic realm=\"security\", charset=\"UTF-8\"", "Bearer realm=\"security\"", "ApiKey"}}};
        Reply rep = ErrorReply(401, "security_exception", reason, {{"header", hdr}});
        rep.headers.push_back({"WWW-Authenticate", "Basic realm=\"security\", charset=\"UTF-8\""});
        return rep;
      }
    }
    // A compatibility media type must name this major version or the one before.
    for (const char* h : {"Accept", "Content-Type"}) {
      std::string v = Lower(r.Header(h));
      if (v.find(kCompatType) == std::string::npos) continue;
      size_t at = v.find("compatible-with=");
      // 16 is the length of "compatible-with=". A missing version leaves `want` empty, which
      // matches neither number and is refused.
      std::string want = at == std::string::npos ? "" : v.substr(at + 16);
      // atoi stops at the first dot, so "8.17.1" gives 8 and versions 8 and 7 pass.
      // ClusterInfoCopy takes config_mu, which is why the block above has to release it first: a
      // std::mutex cannot be locked twice by one thread.
      int major = std::atoi(ClusterInfoCopy()["version"].value("number", "8").c_str());
      if (want != std::to_string(major) && want != std::to_string(major - 1)) {
        return ErrorReply(
            400, "media_type_header_exception", std::string("Invalid media-type value on headers [") + h + "]",
            {{"caused_by",
              {{"type", "status_exception"},
               {"reason", std::string(h) + " version must be either version " + std::to_string(major) + " or " +
                              std::to_string(major - 1) + ", but found " + want + ". " + h + "=" + r.Header(h)}}}});
      }
    }
    if (!r.body.empty()) {
      std::string ct = Lower(r.Header("Content-Type"));
      if (!r.HasHeader("Content-Type")) return PlainErrorReply(406, "Content-Type header is missing");
      // Parameters are cut off: "application/json; charset=utf-8" is compared as
      // "application/json".
      std::string base = ct.substr(0, ct.find(';'));
      while (!base.empty() && base.back() == ' ') base.pop_back();
      if (base != "application/json" && base != "application/x-ndjson" && base != kCompatType &&
          base != "application/vnd.ferrisk+x-ndjson") {
        return PlainErrorReply(406, "Content-Type header [" + r.Header("Content-Type") + "] is not supported");
      }
    }
    return Reply{0, "", "", {}};
  }

  Json ClusterInfoCopy() {
    std::lock_guard<std::mutex> lock(config_mu);
    return cluster_info;
  }

  // Finds the route for a request and returns its reply. Control requests skip the header checks,
  // so they work whatever credentials a test has set.
  Reply Answer(const Request& r, bool control = false) {
    if (!control) {
      Reply pre = CheckHeaders(r);
      if (pre.status != 0) return pre;
    }
    bool normalize = false;
    {
      std::lock_guard<std::mutex> lock(config_mu);
      normalize = normalize_paths;
    }
    // Uses the raw path, not httplib's decoded one, so that an encoded "/" does not split a name.
    // Dot segments are removed before decoding, and only when the setting asks for it.
    auto segs = RawSegments(normalize ? RemoveDotSegments(r.raw_path) : r.raw_path);
    std::string method = r.method == "HEAD" ? "GET" : r.method;
    std::optional<CompiledRoute> chosen;
    std::map<std::string, std::string> vars;
    // Methods of routes that fit the path but not the method. They make the difference between a
    // 405 that lists them and a 400 for an unknown path.
    std::vector<std::string> allowed;
    {
      std::lock_guard<std::mutex> lock(routes_mu);
      const CompiledRoute* best = nullptr;
      for (const auto& cr : routes) {
        std::map<std::string, std::string> v;
        if (!MatchRoute(cr, segs, &v)) continue;
        if (cr.route.method != method) {
          if (std::find(allowed.begin(), allowed.end(), cr.route.method) == allowed.end())
            allowed.push_back(cr.route.method);
          continue;
        }
        // More fixed segments win: for "/a/b" the route "/a/b" (2) beats "/a/{x}" (1). On a tie
        // the later route wins, so one added with AddRoute can take over an earlier one.
        if (!best || cr.literals >= best->literals) {
          best = &cr;
          vars = std::move(v);
        }
      }
      // Copied out: the table may grow while the handler runs.
      if (best) chosen = *best;
    }
    // Called after routes_mu is released, so a handler may itself add routes without blocking on
    // that lock.
    if (chosen) return Run(*chosen, r, std::move(vars));
    if (!allowed.empty()) {
      std::sort(allowed.begin(), allowed.end());
      std::string list;
      for (const auto& m : allowed) list += (list.empty() ? "" : ", ") + m;
      Reply rep = PlainErrorReply(
          405, "Incorrect HTTP method for uri [" + r.path + "] and method [" + r.method + "], allowed: [" + list + "]");
      rep.headers.push_back({"Allow", list});
      return rep;
    }
    return Reply::Of(400, {{"error", "no handler found for uri [" + r.path + "] and method [" + r.method + "]"}});
  }

  Reply Run(const CompiledRoute& cr, const Request& r, std::map<std::string, std::string> vars) {
    // Unless the route takes any parameter, the first one that is neither common nor listed in the
    // route fails the request before the handler runs.
    if (!cr.route.any_params) {
      static const std::vector<std::string> common = {"pretty", "human", "error_trace", "filter_path"};
      for (const auto& [k, v] : r.params) {
        if (std::find(common.begin(), common.end(), k) != common.end()) continue;
        if (std::find(cr.route.params.begin(), cr.route.params.end(), k) != cr.route.params.end()) continue;
        return ErrorReply(400, "illegal_argument_exception",
                          "request [" + r.path + "] contains unrecognized parameter: [" + k + "]");
      }
    }
    // Held for the whole handler, so handlers run one at a time. They must use the store in the
    // Call: Server::Object, PutObject, DeleteObject and Names lock this same mutex and would block
    // for good.
    std::lock_guard<std::mutex> lock(self.state_mu_);
    Call call{r, std::move(vars), self.store_, self};
    try {
      // Handlers may let exceptions out, for instance from a JSON member of the wrong type; they
      // become a 500 and the worker goes on.
      return cr.route.handler(call);
    } catch (const std::exception& e) {
      return ErrorReply(500, "exception", std::string("fake server failure: ") + e.what());
    }
  }

  void Write(const httplib::Request& hreq, httplib::Response& hres, const Reply& rep, bool product) {
    hres.status = rep.status;
    std::string ct = rep.content_type;
    // A client that asks for the compatibility type gets it back, but only on JSON replies; other
    // content types stay as the handler set them.
    if (ct == "application/json" && Lower(hreq.get_header_value("Accept")).find(kCompatType) != std::string::npos) {
      ct = std::string(kCompatType) + ";compatible-with=8";
    }
    hres.set_content(rep.body, ct.c_str());
    for (const auto& [k, v] : rep.headers) hres.set_header(k.c_str(), v);
    // A real server hands the caller's request id back.
    if (hreq.has_header("X-Opaque-Id")) hres.set_header("X-Opaque-Id", hreq.get_header_value("X-Opaque-Id"));
    if (product) {
      std::lock_guard<std::mutex> lock(config_mu);
      if (product_header) hres.set_header("X-Quenmar-Product", *product_header);
    }
  }

  // Entry point for every request httplib hands over, run on that connection's worker. Nothing is
  // sent before it returns: Write only fills the response, so calling Finish after it still
  // completes the record before the client can read the answer.
  void Handle(const httplib::Request& hreq, httplib::Response& hres) {
    Request r;
    r.method = hreq.method;
    r.path = hreq.path;
    size_t q = hreq.target.find('?');
    // Without a "?", q is npos and substr returns the whole target.
    r.raw_path = hreq.target.substr(0, q);
    if (q != std::string::npos) r.query = hreq.target.substr(q + 1);
    for (const auto& [k, v] : hreq.headers) {
      // httplib adds these for its own bookkeeping.
      if (k == "REMOTE_ADDR" || k == "REMOTE_PORT" || k == "LOCAL_ADDR" || k == "LOCAL_PORT") continue;
      r.headers.emplace_back(k, v);
    }
    for (const auto& [k, v] : hreq.params) r.params.emplace_back(k, v);
    r.body = hreq.body;
    if (IsControlPath(r.path)) {
      Write(hreq, hres, Answer(r, true), true);
      return;
    }
    // Recorded before any fault acts, so a test can already see a request that is still being held
    // or delayed.
    size_t rec = Record(r);

    unsigned cleared = 0;
    std::shared_ptr<testutil::Gathering> gathering;
    if (auto f = TakeFault(r, &cleared, &gathering)) {
      // A group that never completes: the server gives up on the request, having done nothing.
      if (gathering && !gathering->Arrive(f->gather_deadline)) {
        Reply rep = ErrorReply(503, "fault_injected_exception", testutil::GatherFailure(f->gather));
        Write(hreq, hres, rep, f->product_header);
        Finish(rec, rep.status, true);
        return;
      }
      // The record is complete before the client can see the outcome.
      if ((!f->after && f->delay.count() > 0 && !Wait(f->delay)) || (f->hang && !held.Hold(cleared))) {
        Finish(rec, 0, true);
        Drop(hreq);
        return;
      }
      std::optional<Reply> done;
      // The server acts at once; its answer is lost, or comes late. A client gone meanwhile gets nothing.
      if (f->after) done = Answer(r);
      if (f->drop || (f->after && f->delay.count() > 0 && !Wait(f->delay))) {
        Finish(rec, 0, true);
        Drop(hreq);
        return;
      }
      // Combined with `after`, the handler has already run and its reply is thrown away for this
      // one: the change is made, yet the client is told of a failure.
      if (f->status != 0) {
        Reply rep;
        if (f->body.empty()) {
          rep = ErrorReply(f->status, "fault_injected_exception", "injected fault");
        } else {
          rep.status = f->status;
          rep.body = f->body;
        }
        Write(hreq, hres, rep, f->product_header);
        Finish(rec, rep.status, true);
        return;
      }
      // Uses the reply already made when the fault acts first and answers late, so that the
      // handler does not run twice for one request.
      Reply rep = done ? std::move(*done) : Answer(r);
      if (!f->omit.empty()) OmitMembers(rep, f->omit);
      Write(hreq, hres, rep, f->product_header);
      // Marked as faulted even if the fault merely delayed the request or omitted members.
      Finish(rec, rep.status, true);
      return;
    }
    Reply rep = Answer(r);
    Write(hreq, hres, rep, true);
    Finish(rec, rep.status, false);
  }
};

Server::Server() : Server(Options{}) {}

Server::Server(Options options) : impl_(std::make_unique<Impl>(*this, std::move(options))) {
  // Writing to a connection the client closed must fail, not end the test process.
  std::signal(SIGPIPE, SIG_IGN);
  auto& I = *impl_;
  // TLS needs both files; with only one of them the server speaks plain HTTP.
  if (!I.opts.cert_file.empty() && !I.opts.key_file.empty()) {
    const char* ca = I.opts.client_ca_file.empty() ? nullptr : I.opts.client_ca_file.c_str();
    I.http = std::make_unique<TlsServer>(I.opts.cert_file.c_str(), I.opts.key_file.c_str(), ca);
    I.https = true;
  } else {
    I.conns = std::make_shared<PlainServer::Connections>();
    I.http = std::make_unique<PlainServer>(I.conns);
  }
  if (!I.http->is_valid()) throw std::runtime_error("fakeferrisk: cannot set up the server (certificate or key)");
  // An open connection holds its worker even while idle, so the pool size limits how many clients
  // can be connected and served at once.
  int threads = I.opts.threads > 0 ? I.opts.threads : 256;
  // httplib takes ownership of the pool returned here and deletes it.
  I.http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  I.http->set_keep_alive_max_count(100000);
  I.http->set_keep_alive_timeout(30);
  I.http->set_tcp_nodelay(true);
  // 64 << 20 is 67,108,864 bytes, or 64 MiB.
  I.http->set_payload_max_length(64 << 20);
  auto handler = [this](const httplib::Request& req, httplib::Response& res) { impl_->Handle(req, res); };
  // Everything goes through the fake's own table; HEAD is served by the GET handler.
  I.http->Get(".*", handler);
  I.http->Post(".*", handler);
  I.http->Put(".*", handler);
  I.http->Delete(".*", handler);
  I.http->Patch(".*", handler);
  I.http->Options(".*", handler);

  // The table is filled before the listening thread starts, so no request meets a half-built one.
  // The order matters where two routes tie, as the later one wins.
  AddClusterRoutes(*this);
  AddIndexRoutes(*this);
  AddSecurityRoutes(*this);
  AddIndexManagementRoutes(*this);
  AddApiKeyRoutes(*this);
  AddDataProcessingRoutes(*this);

  // Binding here, before the thread exists, fixes the port for good: Port and Url can read it
  // without a lock.
  I.port = I.http->bind_to_any_port("127.0.0.1");
  if (I.port <= 0) throw std::runtime_error("fakeferrisk: cannot bind 127.0.0.1");
  if (I.conns) {
    static_cast<PlainServer*>(I.http.get())->RaiseBacklog();
  } else {
    static_cast<TlsServer*>(I.http.get())->RaiseBacklog();
  }
  // The loop below waits until httplib reports that it is running, so the constructor returns a
  // server that takes requests.
  I.thread = std::thread([this] { impl_->http->listen_after_bind(); });
  while (!I.http->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

Server::~Server() { Stop(); }

void Server::Stop() {
  auto& I = *impl_;
  // Makes a second call return at once, as when the destructor follows an explicit Stop.
  if (I.stopped.exchange(true)) return;
  {
    std::lock_guard<std::mutex> lock(I.stop_mu);
    // Set under stop_mu so that a thread which has just found it false, but does not sleep yet,
    // cannot miss the notification below.
    I.stopping = true;
  }
  I.stop_cv.notify_all();
  I.held.Stop();
  {
    std::lock_guard<std::mutex> lock(I.faults_mu);
    I.gatherings.Stop();
  }
  // Set before the connections are shut down, so that a worker that returns to NextRequest leaves
  // instead of waiting for another request.
  if (I.conns) I.conns->stopping = true;
  I.http->stop();
  // Idle keep-alive connections would hold the workers until their timeout: end them now.
  if (I.conns) {
    static_cast<PlainServer*>(I.http.get())->ShutdownConnections();
  } else {
    ShutdownPortConnections(I.port);
  }
  // Comes last: the listening thread ends only after the workers have, and they do so because
  // their waits and connections were ended above.
  if (I.thread.joinable()) I.thread.join();
}

std::string Server::Url() const {
  return std::string(impl_->https ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port);
}

int Server::Port() const { return impl_->port; }

// Sends a real request over loopback, so it is recorded and meets faults like any client's. The
// result is {0, ""} for HTTPS, for a method not listed, and when no answer arrives, for instance
// within the 10 second read timeout.
std::pair<int, std::string> Server::Send(const std::string& method, const std::string& path,
                                         const std::string& body) const {
  if (impl_->https || (method != "GET" && method != "DELETE" && method != "POST" && method != "PUT")) return {0, ""};
  httplib::Client cli("127.0.0.1", impl_->port);
  cli.set_read_timeout(10, 0);
  httplib::Result res = method == "GET"      ? cli.Get(path)
                        : method == "DELETE" ? cli.Delete(path)
                        : method == "POST"   ? cli.Post(path, body, "application/json")
                                             : cli.Put(path, body, "application/json");
  if (!res) return {0, ""};
  return {res->status, res->body};
}

Json Server::ClusterInfo() const { return impl_->ClusterInfoCopy(); }

void Server::SetClusterInfo(Json info) {
  std::lock_guard<std::mutex> lock(impl_->config_mu);
  impl_->cluster_info = std::move(info);
}

void Server::SetClusterUuid(const std::string& uuid) {
  std::lock_guard<std::mutex> lock(impl_->config_mu);
  impl_->cluster_info["cluster_uuid"] = uuid;
}

void Server::SetVersion(const std::string& number) {
  std::lock_guard<std::mutex> lock(impl_->config_mu);
  impl_->cluster_info["version"]["number"] = number;
}

void Server::SetBuildFlavor(const std::string& flavor) {
  std::lock_guard<std::mutex> lock(impl_->config_mu);
  impl_->cluster_info["version"]["build_flavor"] = flavor;
}

std::string Server::BuildFlavor() const {
  Json info = ClusterInfo();
  // SetClusterInfo accepts any document, so "version" may be missing or be something else; the
  // answer is then an empty string.
  if (!info.contains("version") || !info["version"].is_object()) return "";
  auto it = info["version"].find("build_flavor");
  return it != info["version"].end() && it->is_string() ? it->get<std::string>() : "";
}

void Server::AddRoute(Route route) {
  CompiledRoute cr;
  for (auto& s : Segments(route.pattern)) {
    // "{name}" becomes a variable called "name". The size test keeps a lone brace from counting as
    // both ends; such a segment is a literal.
    if (s.size() >= 2 && s.front() == '{' && s.back() == '}') {
      cr.segments.emplace_back(true, s.substr(1, s.size() - 2));
    } else {
      cr.segments.emplace_back(false, s);
      ++cr.literals;
    }
  }
  // Moved only after the pattern has been split. The lock below covers just the append, so
  // compiling does not hold up requests.
  cr.route = std::move(route);
  std::lock_guard<std::mutex> lock(impl_->routes_mu);
  impl_->routes.push_back(std::move(cr));
}

// Returns a copy, because a pointer into the store would not be protected once the lock is
// released.
std::optional<Json> Server::Object(const std::string& kind, const std::string& name) const {
  std::lock_guard<std::mutex> lock(state_mu_);
  const Json* d = store_.Find(kind, name);
  if (!d) return std::nullopt;
  return *d;
}

void Server::PutObject(const std::string& kind, const std::string& name, Json doc) {
  std::lock_guard<std::mutex> lock(state_mu_);
  store_.Put(kind, name, std::move(doc));
}

bool Server::DeleteObject(const std::string& kind, const std::string& name) {
  std::lock_guard<std::mutex> lock(state_mu_);
  return store_.Erase(kind, name);
}

std::vector<std::string> Server::Names(const std::string& kind) const {
  std::lock_guard<std::mutex> lock(state_mu_);
  return store_.Names(kind);
}

void Server::AddFault(Fault fault) {
  std::lock_guard<std::mutex> lock(impl_->faults_mu);
  // Read out before `fault` is moved into the list below, as is `gather`.
  int left = fault.times;
  auto gathering = impl_->gatherings.Add(fault.gather);
  impl_->faults.push_back({std::move(fault), left, std::move(gathering)});
}

// The matching requests get this status without reaching their handler. An empty body is replaced
// by a generated error; any other is sent as given.
void Server::FailNext(const std::string& method, const std::string& path, int status, std::string body, int times) {
  Fault f;
  f.method = method;
  f.path = path;
  f.status = status;
  f.body = std::move(body);
  f.times = times;
  AddFault(std::move(f));
}

// Waits first and acts afterwards: during the delay the store is unchanged. AnswerLate is the
// reverse.
void Server::DelayNext(const std::string& method, const std::string& path, std::chrono::milliseconds delay, int times) {
  Fault f;
  f.method = method;
  f.path = path;
  f.delay = delay;
  f.times = times;
  AddFault(std::move(f));
}

// Runs the handler at once and holds back only its answer, so a client that gives up early has
// still changed the store.
void Server::AnswerLate(const std::string& method, const std::string& path, std::chrono::milliseconds delay,
                        int times) {
  Fault f;
  f.method = method;
  f.path = path;
  f.delay = delay;
  f.after = true;
  f.times = times;
  AddFault(std::move(f));
}

// Closes the connection without running the handler, because `after` stays unset.
void Server::DropNext(const std::string& method, const std::string& path, int times) {
  Fault f;
  f.method = method;
  f.path = path;
  f.drop = true;
  f.times = times;
  AddFault(std::move(f));
}

// Holds matching requests until n of them have arrived, then lets them go on to their normal
// answers. A request whose group is not complete by the deadline gets a 503, and its handler does
// not run.
void Server::GatherNext(const std::string& method, const std::string& path, size_t n, int times,
                        std::chrono::milliseconds deadline) {
  Fault f;
  f.method = method;
  f.path = path;
  f.gather = n;
  f.gather_deadline = deadline;
  f.times = times;
  AddFault(std::move(f));
}

void Server::ClearFaults() {
  std::lock_guard<std::mutex> lock(impl_->faults_mu);
  impl_->faults.clear();
  // Done under faults_mu, where TakeFault also reads the count of clearings, so a request that
  // takes its fault knows which clearings came before it.
  impl_->held.Cleared();
  impl_->gatherings.Clear();
}

size_t Server::Held() const { return impl_->held.Count(); }

size_t Server::Gathering() const {
  std::lock_guard<std::mutex> lock(impl_->faults_mu);
  return impl_->gatherings.Waiting();
}

void Server::SetProductHeader(std::optional<std::string> value) {
  std::lock_guard<std::mutex> lock(impl_->config_mu);
  impl_->product_header = std::move(value);
}

void Server::NormalizePaths(bool on) {
  std::lock_guard<std::mutex> lock(impl_->config_mu);
  impl_->normalize_paths = on;
}

void Server::RequireAuthorization(std::optional<std::string> value) {
  std::lock_guard<std::mutex> lock(impl_->config_mu);
  impl_->authorization = std::move(value);
  // A new requirement starts without the extra values of the old one, so AlsoAcceptAuthorization
  // has to be called after this. An empty value turns the check off.
  impl_->also_accepted.clear();
}

void Server::AlsoAcceptAuthorization(std::string value) {
  std::lock_guard<std::mutex> lock(impl_->config_mu);
  impl_->also_accepted.push_back(std::move(value));
}

void Server::RequireBasicAuth(const std::string& user, const std::string& password) {
  // For user "u" and password "p" the header must be "Basic dTpw", compared exactly and with case.
  RequireAuthorization("Basic " + Base64(user + ":" + password));
}

std::vector<Request> Server::Requests() const {
  std::lock_guard<std::mutex> lock(impl_->records_mu);
  return impl_->records;
}

// An empty method matches any. The copies are in order of arrival and include requests still in
// progress, whose status is not final yet.
std::vector<Request> Server::Requests(const std::string& method, const std::string& path) const {
  std::lock_guard<std::mutex> lock(impl_->records_mu);
  std::vector<Request> out;
  for (const auto& r : impl_->records) {
    if ((method.empty() || IEquals(method, r.method)) && PathMatches(path, r.path)) out.push_back(r);
  }
  return out;
}

size_t Server::Count(const std::string& method, const std::string& path) const { return Requests(method, path).size(); }

// The latest by arrival, not by completion: a delayed request that came in first is not the last
// one even if it is answered last.
std::optional<Request> Server::Last(const std::string& method, const std::string& path) const {
  auto all = Requests(method, path);
  if (all.empty()) return std::nullopt;
  return all.back();
}

void Server::ClearRequests() {
  std::lock_guard<std::mutex> lock(impl_->records_mu);
  impl_->records.clear();
}

}  // namespace fakeferrisk
