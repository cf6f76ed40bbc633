#include <httplib.h>
#include <openssl/evp.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <stdexcept>
#include <thread>

#include "testing/fakepravine/routes.h"
#include "testing/testutil/backlog.h"
#include "testing/testutil/fault.h"
#include "testing/testutil/gathering.h"
#include "testing/testutil/held_requests.h"
#include "testing/testutil/url.h"

namespace fakepravine {
namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values.
std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Four characters for each three bytes begun, plus one for the zero byte EVP_EncodeBlock writes at
// the end. Five bytes need 8 + 1 = 9; the call returns 8, and the resize drops the zero.
std::string Base64(const std::string& in) {
  std::string out(4 * ((in.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

// Path segments split before decoding, so that an escaped "/" stays inside its segment.
std::vector<std::string> Segments(const std::string& raw) {
  std::vector<std::string> out;
  // Skips the leading "/", so "/api/status" gives "api" and "status" with no empty segment in
  // front.
  size_t i = raw.empty() || raw[0] != '/' ? 0 : 1;
  // The "<=" lets the loop run once more after a final "/": "/api/" gives "api" and an empty
  // segment, which route groups can take as a missing id.
  while (i <= raw.size()) {
    size_t j = raw.find('/', i);
    out.push_back(testutil::PercentDecode(raw.substr(i, j == std::string::npos ? std::string::npos : j - i)));
    if (j == std::string::npos) break;
    i = j + 1;
  }
  return out;
}

// Ends the server side of the connection from `peer_port` without an answer. The fake and its
// clients share the process, so the socket is the one whose local port is the fake's.
void DropConnection(int local_port, int peer_port) {
  // Linux lists the process's open descriptors here, one entry for each, named by its number.
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return;
  while (dirent* e = readdir(dir)) {
    char* end = nullptr;
    long fd = std::strtol(e->d_name, &end, 10);
    // Passes over "." and "..", which are not numbers.
    if (end == e->d_name || *end != '\0') continue;
    struct stat info {};
    if (fstat(static_cast<int>(fd), &info) != 0 || !S_ISSOCK(info.st_mode)) continue;
    sockaddr_in local{}, peer{};
    socklen_t ll = sizeof(local), pl = sizeof(peer);
    // Only IPv4 sockets are considered, which is enough because the server binds 127.0.0.1.
    if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &ll) != 0 || local.sin_family != AF_INET)
      continue;
    if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &pl) != 0) continue;
    // Both ports must fit: the client's socket in this process has the same two the other way
    // round. The socket is shut down and not closed, because httplib still owns the descriptor and
    // closes it itself.
    if (ntohs(local.sin_port) == local_port && ntohs(peer.sin_port) == peer_port)
      shutdown(static_cast<int>(fd), SHUT_RDWR);
  }
  closedir(dir);
}

// Leaves the members the pointers name out of an answer; pointers to nothing change nothing.
void OmitMembers(Json& body, const std::vector<std::string>& pointers) {
  for (const auto& p : pointers) {
    Json::json_pointer ptr(p);
    // The empty pointer names the whole document, which has no parent to remove it from.
    if (ptr.empty() || !body.contains(ptr)) continue;
    Json& parent = body.at(ptr.parent_pointer());
    // Only members of objects are removed; a pointer to a list element leaves the list as it is.
    if (parent.is_object()) parent.erase(ptr.back());
  }
}

}  // namespace

// Header names compare without regard to case. The first match wins, and a header that was not
// sent gives an empty string.
std::string Request::Header(const std::string& name) const {
  for (const auto& [k, v] : headers)
    if (Lower(k) == Lower(name)) return v;
  return "";
}

// What the handler threads and the test's own thread share. Since mu is not recursive, Record,
// Finish, Carry, Control and ControlRequests must be called without it, while Route and AddLocked
// expect the caller to hold it.
struct Server::Impl {
  std::unique_ptr<httplib::Server> http;
  bool https = false;
  std::thread thread;
  int port = 0;
  mutable std::mutex mu;
  State st;
  struct ActiveFault {
    Fault fault;
    std::shared_ptr<testutil::Gathering> gathering;  // with `gather`: where its requests meet
  };
  // Tried in the order they were added; the first that matches a request is the only one applied
  // to it.
  std::vector<ActiveFault> faults;
  testutil::Gatherings gatherings;  // under `mu`
  // Finish finds a request by its index, so entries may be added at the end or cleared all
  // together, but not removed singly or reordered.
  std::vector<Request> requests;
  unsigned requests_cleared = 0;  // so that a request finishing after a clearing leaves the record alone
  testutil::HeldRequests held;    // Clearings() and Cleared() under `mu`

  // Recorded as it arrives, pending; Finish gives it the status answered.
  std::pair<size_t, unsigned> Record(Request rec) {
    std::lock_guard<std::mutex> lock(mu);
    rec.status = -1;
    requests.push_back(std::move(rec));
    return {requests.size() - 1, requests_cleared};
  }
  void Finish(std::pair<size_t, unsigned> at, int status) {
    std::lock_guard<std::mutex> lock(mu);
    // Without the count, a request recorded at index 0 before a clearing would, when it finishes,
    // write its status into the new request now at index 0.
    if (at.second == requests_cleared && at.first < requests.size()) requests[at.first].status = status;
  }

  bool Authorized(const httplib::Request& req) const {
    std::string auth = req.get_header_value("Authorization");
    if (auth == "Basic " + Base64(st.opts.username + ":" + st.opts.password)) return true;
    // With no api_key configured the ApiKey scheme is off, instead of accepting a header with an
    // empty key.
    return !st.opts.api_key.empty() && auth == "ApiKey " + st.opts.api_key;
  }

  // The path after the base path; none for a path outside it ("/dashboardsX/..." included).
  std::optional<std::string> WithinBasePath(const std::string& path) const {
    const std::string& base = st.opts.base_path;
    if (base.empty()) return path;
    // With base "/dash", the path "/dash/api" gives "/api" and "/dash" gives an empty path.
    // "/dashX" passes this test but fails the next, which wants a "/" after the base.
    if (path.compare(0, base.size(), base) != 0) return std::nullopt;
    if (path.size() > base.size() && path[base.size()] != '/') return std::nullopt;
    return path.substr(base.size());
  }

  // The request checked and carried out as Pravine does.
  Answer Carry(const httplib::Request& req, const Request& rec) {
    // The order of the checks decides the answer when several fail: 404 outside the base path,
    // then 401, then 400 for the missing header.
    auto within = WithinBasePath(rec.path);
    if (!within) return NotFound();
    if (!Authorized(req)) return {401, ErrorBody(401, "[security_exception]: unable to authenticate user")};
    if ((req.method == "POST" || req.method == "PUT" || req.method == "DELETE") && !req.has_header("pvn-xsrf"))
      return {400, ErrorBody(400, "Request must contain a pvn-xsrf header.")};
    auto seg = Segments(*within);
    std::string space = "default";
    // "/s/team/api/status" becomes space "team" with the segments "api" and "status"; a path
    // without the prefix keeps "default".
    if (seg.size() >= 2 && seg[0] == "s") {
      space = seg[1];
      seg.erase(seg.begin(), seg.begin() + 2);
    }
    // Taken for the whole of Route, so one request's reading and writing of the state is a single
    // step for the others.
    std::lock_guard<std::mutex> lock(mu);
    return Route(req, space, seg, rec.query);
  }

  // The test's own endpoints under "/_fake/".
  Answer Control(const httplib::Request& req) {
    std::string path = req.path;
    const std::string space = req.has_param("space") ? req.get_param_value("space") : "default";
    // The first segment is "_fake", so four segments are objects, a kind and an id; three, handled
    // next, list the ids of a kind.
    if (auto seg = Segments(path); seg.size() == 4 && seg[1] == "objects" && req.method == "GET") {
      // A stored object as kept, what Pravine never answers (a connector's secrets) included.
      std::lock_guard<std::mutex> lock(mu);
      auto it = st.objects.find({seg[2], space, seg[3]});
      if (it == st.objects.end()) return NotFound();
      return {200, it->second};
    }
    if (auto seg = Segments(path); seg.size() == 3 && seg[1] == "objects" && req.method == "GET") {
      Json ids = Json::array();
      std::lock_guard<std::mutex> lock(mu);
      for (const auto& [k, v] : st.objects)
        if (std::get<0>(k) == seg[2] && std::get<1>(k) == space) ids.push_back(std::get<2>(k));
      return {200, ids};
    }
    if (path == "/_fake/requests") return ControlRequests(req);
    if (path != "/_fake/faults") return NotFound();
    std::lock_guard<std::mutex> lock(mu);
    // Lets a test wait until its requests are held or gathering before it goes on.
    if (req.method == "GET") return {200, {{"held", held.Count()}, {"gathering", gatherings.Waiting()}}};
    if (req.method == "DELETE") {
      // Done under the same lock as the handler's choice of a fault, so a request sees the faults
      // from either before or after the clearing.
      faults.clear();
      held.Cleared();
      gatherings.Clear();
      return {200, {{"acknowledged", true}}};
    }
    if (req.method != "PUT") return NotFound();
    Json body = Json::parse(req.body, nullptr, false);
    Fault f;
    if (std::string problem = body.is_discarded() ? "Invalid JSON in request body" : testutil::FaultFromJson(body, f);
        !problem.empty())
      return {400, ErrorBody(400, problem)};
    // A fault added over HTTP has its path matched as a pattern and not as a part of the path.
    f.pattern = true;
    AddLocked(std::move(f));
    return {200, {{"acknowledged", true}}};
  }

  void AddLocked(Fault f) {
    // Made once when the fault is added, so the requests that match the fault meet in the same
    // gathering. The number is read before f is moved from.
    auto gathering = gatherings.Add(f.gather);
    faults.push_back({std::move(f), std::move(gathering)});
  }

  // GET: the record, optionally only ?method= and ?path= (a pattern of the whole path, as sent), each
  // with its body (as JSON where it is JSON); DELETE clears it.
  Answer ControlRequests(const httplib::Request& req) {
    std::lock_guard<std::mutex> lock(mu);
    if (req.method == "DELETE") {
      requests.clear();
      ++requests_cleared;
      return {200, {{"acknowledged", true}}};
    }
    if (req.method != "GET") return NotFound();
    const std::string method = req.get_param_value("method");
    const std::string pattern = req.has_param("path") ? req.get_param_value("path") : "*";
    Json out = Json::array();
    for (const auto& r : requests) {
      if ((!method.empty() && r.method != method) || !testutil::PathMatches(pattern, r.path)) continue;
      Json entry = {{"method", r.method}, {"path", r.path}, {"query", r.query}, {"status", r.status}};
      if (!r.body.empty()) {
        Json body = Json::parse(r.body, nullptr, false);
        // A body that does not parse is shown as a plain string, so the listing is valid JSON
        // either way.
        entry["body"] = body.is_discarded() ? Json(r.body) : body;
      }
      out.push_back(std::move(entry));
    }
    return {200, out};
  }

  // The path after the space prefix, through the route groups in turn.
  Answer Route(const httplib::Request& req, const std::string& space, const std::vector<std::string>& seg,
               const std::string& query) {
    Json body;
    if (!req.body.empty() && !req.is_multipart_form_data()) {
      body = Json::parse(req.body, nullptr, false);
      // Refused before a group sees it. An empty or multipart body is not parsed and reaches the
      // groups as null.
      if (body.is_discarded()) return {400, ErrorBody(400, "Invalid JSON in request body")};
    }
    // Holds references to locals of this function and its caller, so a group must not keep the
    // Call beyond its own return.
    Call call{req.method, space, seg, query, body, req};
    // The first group that answers ends the search, so the order matters only where two groups
    // claim the same path.
    for (RouteGroup group : RouteGroups())
      if (auto answer = group(st, call)) return *answer;
    return NotFound();
  }
};

Server::Server() : Server(Options{}) {}

// The order matters: options and base path must be final before the first request, and the port
// must be bound before the thread listens on it. When the constructor returns, the server is
// running; it throws when the certificate or the port cannot be used.
Server::Server(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->st.opts = std::move(options);
  const Options& o = impl_->st.opts;
  // HTTPS needs both files; with only one of them given the server speaks plain HTTP.
  if (!o.cert_file.empty() && !o.key_file.empty()) {
    impl_->http = std::make_unique<testutil::Backlogged<httplib::SSLServer>>(o.cert_file.c_str(), o.key_file.c_str());
    impl_->https = true;
  } else {
    impl_->http = std::make_unique<testutil::Backlogged<httplib::Server>>();
  }
  if (!impl_->http->is_valid()) throw std::runtime_error("fakepravine: cannot set up the server (certificate or key)");
  // Writing to a connection the client closed (a late answer) must fail, not end the test process.
  std::signal(SIGPIPE, SIG_IGN);
  // httplib serves a connection on one thread: as many as parallel clients keep open, gathered and late
  // answers held.
  impl_->http->new_task_queue = [] { return new httplib::ThreadPool(256); };
  // After this the base is empty or begins with "/" and does not end with one, as WithinBasePath
  // needs: "dash/" becomes "/dash", and "/" becomes empty.
  std::string& base = impl_->st.opts.base_path;
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (!base.empty() && base.front() != '/') base.insert(base.begin(), '/');
  // Stored from the start, so that copying into "default" finds its target.
  impl_->st.objects[{kSpace, "", "default"}] = {
      {"id", "default"},    {"name", "Default"}, {"description", "This is your default space!"},
      {"color", "#00bfb3"}, {"initials", "D"},   {"disabledFeatures", Json::array()},
      {"_reserved", true}};
  // The handler keeps this plain pointer. It stays valid because the destructor stops the server
  // and joins its thread before Impl goes.
  Impl* impl = impl_.get();
  auto handler = [impl](const httplib::Request& req, httplib::Response& res) {
    Request rec;
    rec.method = req.method;
    // The target is the path as sent. Its escapes must survive until Segments has split it, which
    // the decoded req.path would not allow.
    std::string target = req.target.empty() ? req.path : req.target;
    size_t q = target.find('?');
    rec.path = target.substr(0, q);
    rec.query = q == std::string::npos ? "" : target.substr(q + 1);
    for (const auto& [k, v] : req.headers) rec.headers.emplace_back(k, v);
    rec.body = req.body;
    // httplib takes a multipart body apart: the record shows its parts' dispositions and contents.
    for (const auto& [name, part] : req.files) {
      rec.body += "Content-Disposition: form-data; name=\"" + name + "\"" +
                  (part.filename.empty() ? "" : "; filename=\"" + part.filename + "\"") + "\r\n\r\n" + part.content +
                  "\r\n";
    }

    // Leaves before Record and the search for a fault, so the test's own requests are neither
    // recorded nor disturbed.
    if (rec.path.rfind("/_fake/", 0) == 0) {
      Answer a = impl->Control(req);
      res.status = a.status;
      res.set_content(a.body.dump(), "application/json; charset=utf-8");
      return;
    }

    // Recorded before any waiting, so a test can see a held request while it is still pending.
    const auto at = impl->Record(rec);
    std::optional<Fault> fault;
    std::shared_ptr<testutil::Gathering> gathering;
    unsigned cleared = 0;
    {
      std::lock_guard<std::mutex> lock(impl->mu);
      // Read under the same lock as the fault is chosen, so that Hold can tell when the faults
      // were cleared between this moment and its own start.
      cleared = impl->held.Clearings();
      for (auto it = impl->faults.begin(); it != impl->faults.end(); ++it) {
        const Fault& f = it->fault;
        if (!f.method.empty() && f.method != req.method) continue;
        if (f.pattern ? !testutil::PathMatches(f.path, rec.path) : rec.path.find(f.path) == std::string::npos) continue;
        // Copied, because the entry may be erased just below or cleared by the test while this
        // request waits. The shared pointer keeps the gathering alive in the same way.
        fault = f;
        gathering = it->gathering;
        // With times 2, two requests get the fault and the second removes it. A fault whose times
        // is 0 from the start is not counted and stays until cleared.
        if (it->fault.times > 0 && --it->fault.times == 0) impl->faults.erase(it);
        break;
      }
    }
    // A group that never completes: Pravine gives up on the request, having done nothing.
    if (gathering && !gathering->Arrive(fault->gather_deadline)) {
      res.status = 503;
      res.set_content(ErrorBody(503, testutil::GatherFailure(fault->gather)).dump(), "application/json; charset=utf-8");
      impl->Finish(at, 503);
      return;
    }
    const bool late = fault && fault->after;
    // Without `after`, the wait comes before the request is carried out, and a wait that was cut
    // short leaves it undone.
    bool stopped = fault && !late && fault->delay.count() > 0 && !impl->held.Sleep(fault->delay);
    stopped = stopped || (fault && fault->hang && !impl->held.Hold(cleared));
    std::optional<Answer> done;
    // Pravine acts at once; its answer is lost, or comes late. A client gone meanwhile gets nothing.
    if (late && !stopped) {
      done = impl->Carry(req, rec);
      stopped = fault->delay.count() > 0 && !impl->held.Sleep(fault->delay);
    }
    // Only a fault with `after` has changed the state by now. A plain drop ends the connection
    // with nothing carried out.
    if (fault && (fault->drop || stopped)) {
      // Finished first: the client may look at the record as soon as it sees the connection end.
      impl->Finish(at, 0);
      DropConnection(impl->port, req.remote_port);
      return;
    }

    Answer answer;
    std::string raw;  // a fault's own body, sent as it is
    // An injected status takes the place of the real answer, and the request is not carried out,
    // unless `after` had it done above.
    if (fault && fault->status) {
      answer.status = fault->status;
      if (fault->body.empty()) {
        answer.body = ErrorBody(fault->status, "injected fault");
      } else {
        // Never parsed into a value: a hostile body (nested 100,000 levels, say) must reach the
        // client exactly as given. JSON when it is JSON, else plain text, unless the fault says.
        raw = fault->body;
        answer.content_type = !fault->content_type.empty() ? fault->content_type
                              : Json::accept(fault->body)  ? "application/json; charset=utf-8"
                                                           : "";
      }
    } else {
      // Reuses the answer of a request already carried out; carrying it out again would, for
      // example, create a second object.
      answer = done ? std::move(*done) : impl->Carry(req, rec);
      if (fault) OmitMembers(answer.body, fault->omit);
    }
    res.status = answer.status;
    // The raw text is set last, so it is what the client gets when an answer has both it and a
    // JSON body.
    if (!answer.raw.empty()) raw = answer.raw;
    if (!answer.body.is_null()) res.set_content(answer.body.dump(), "application/json; charset=utf-8");
    if (!raw.empty())
      res.set_content(raw, answer.content_type.empty() ? "text/plain; charset=utf-8" : answer.content_type.c_str());
    // Runs before httplib sends the response, so a client that has its answer already finds the
    // status in the record.
    impl->Finish(at, answer.status);
  };
  // One pattern takes each path, so the handler and the route groups decide what exists; only
  // these four methods are registered.
  for (const char* pattern : {R"(/.*)"}) {
    impl_->http->Get(pattern, handler);
    impl_->http->Post(pattern, handler);
    impl_->http->Put(pattern, handler);
    impl_->http->Delete(pattern, handler);
  }
  // Bound here and not in the thread, so that the port is known to Url() and a failure can be
  // thrown to the caller.
  impl_->port = impl_->http->bind_to_any_port("127.0.0.1");
  if (impl_->port <= 0) throw std::runtime_error("fakepravine: cannot bind 127.0.0.1");
  // The casts must name the types created above; https remembers which one it was.
  if (impl_->https) {
    static_cast<testutil::Backlogged<httplib::SSLServer>*>(impl_->http.get())->RaiseBacklog();
  } else {
    static_cast<testutil::Backlogged<httplib::Server>*>(impl_->http.get())->RaiseBacklog();
  }
  // Serves until Stop. The constructor then waits for the server to run, so a client may connect
  // as soon as it has the Url.
  impl_->thread = std::thread([impl] { impl->http->listen_after_bind(); });
  while (!impl_->http->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

Server::~Server() { Stop(); }

void Server::Stop() {
  // Waiting requests must be let go first: the listening thread ends only when its workers are
  // done, and the join would otherwise wait for them.
  impl_->held.Stop();
  {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->gatherings.Stop();
  }
  impl_->http->stop();
  // The test makes a second call, as from the destructor after an explicit Stop, skip the join.
  if (impl_->thread.joinable()) impl_->thread.join();
}

// Without the base path, which a client adds from BasePath().
std::string Server::Url() const {
  return std::string(impl_->https ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port);
}
int Server::Port() const { return impl_->port; }
std::string Server::BasePath() const { return impl_->st.opts.base_path; }

// Needs the lock because route groups read the version while they answer requests.
void Server::SetVersion(const std::string& version) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->st.opts.version = version;
}

// Reads the store directly, without authorization or an entry in the record. The result is a copy,
// so later requests do not change it.
std::optional<Json> Server::Object(const std::string& kind, const std::string& space, const std::string& id) const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  auto it = impl_->st.objects.find({kind, space, id});
  if (it == impl_->st.objects.end()) return std::nullopt;
  return it->second;
}
// Replaces an object already there and checks nothing, so the document must have the members the
// route groups read, such as the type of a saved object.
void Server::PutObject(const std::string& kind, const std::string& space, const std::string& id, Json doc) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->st.objects[{kind, space, id}] = std::move(doc);
}
std::vector<std::string> Server::Ids(const std::string& kind, const std::string& space) const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  std::vector<std::string> out;
  for (const auto& [k, v] : impl_->st.objects)
    if (std::get<0>(k) == kind && std::get<1>(k) == space) out.push_back(std::get<2>(k));
  return out;
}
// Keeps the fault's own choice of matching: without `pattern`, the path need only occur somewhere
// in the request's path.
void Server::AddFault(Fault fault) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->AddLocked(std::move(fault));
}
// A snapshot in order of arrival. Status -1 marks a request still being handled, and 0 one whose
// connection was ended without an answer.
std::vector<Request> Server::Requests() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->requests;
}
void Server::ClearRequests() {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->requests.clear();
  // Must go with the clearing under one lock, so that Finish can recognise requests from before
  // it.
  ++impl_->requests_cleared;
}
void Server::AnswerLate(const std::string& method, const std::string& path, std::chrono::milliseconds delay,
                        int times) {
  // With `after` set the request takes effect at once and only its answer waits, so the state can
  // be checked before the client hears back.
  Fault f;
  f.method = method;
  f.path = path;
  f.pattern = true;
  f.delay = delay;
  f.after = true;
  f.times = times;
  AddFault(std::move(f));
}

// Makes matching requests wait for each other until n have arrived; a request whose group is not
// complete by the deadline gets 503 and is not carried out. Each matching request uses up one of
// `times`.
void Server::GatherNext(const std::string& method, const std::string& path, size_t n, int times,
                        std::chrono::milliseconds deadline) {
  Fault f;
  f.method = method;
  f.path = path;
  f.pattern = true;
  f.gather = n;
  f.gather_deadline = deadline;
  f.times = times;
  AddFault(std::move(f));
}
size_t Server::Gathering() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->gatherings.Waiting();
}

}  // namespace fakepravine
