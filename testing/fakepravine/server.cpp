#include <httplib.h>
#include <openssl/evp.h>

#include <algorithm>
#include <thread>

#include "testing/fakepravine/fakepravine.h"

namespace fakepravine {
namespace {

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Base64(const std::string& in) {
  std::string out(4 * ((in.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), reinterpret_cast<const unsigned char*>(in.data()),
                          static_cast<int>(in.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string Reason(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Error";
  }
}

Json ErrorBody(int status, const std::string& message) {
  return {{"statusCode", status}, {"error", Reason(status)}, {"message", message}};
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Decode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Path segments split before decoding, so that an escaped "/" stays inside its segment.
std::vector<std::string> Segments(const std::string& raw) {
  std::vector<std::string> out;
  size_t i = raw.empty() || raw[0] != '/' ? 0 : 1;
  while (i <= raw.size()) {
    size_t j = raw.find('/', i);
    out.push_back(Decode(raw.substr(i, j == std::string::npos ? std::string::npos : j - i)));
    if (j == std::string::npos) break;
    i = j + 1;
  }
  return out;
}

std::string Now() {
  auto t = std::time(nullptr);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S.000Z", std::gmtime(&t));
  return buf;
}

struct Answer {
  int status = 200;
  Json body;  // null: no body
};

}  // namespace

std::string Request::Header(const std::string& name) const {
  for (const auto& [k, v] : headers)
    if (Lower(k) == Lower(name)) return v;
  return "";
}

struct Server::Impl {
  Options opts;
  httplib::Server http;
  std::thread thread;
  int port = 0;
  mutable std::mutex mu;
  std::map<std::tuple<std::string, std::string, std::string>, Json> objects;  // kind, space, id
  std::vector<Fault> faults;
  std::vector<Request> requests;
  int next_id = 1;

  std::string NewId() { return "fake-" + std::to_string(next_id++); }

  bool Authorized(const httplib::Request& req) const {
    std::string auth = req.get_header_value("Authorization");
    if (auth == "Basic " + Base64(opts.username + ":" + opts.password)) return true;
    return !opts.api_key.empty() && auth == "ApiKey " + opts.api_key;
  }

  // The routes, on the path after the space prefix.
  Answer Route(const std::string& method, const std::string& space, const std::vector<std::string>& seg, const std::string& body);
  Answer Rules(const std::string& method, const std::string& space, const std::vector<std::string>& seg, const Json& body);
  Answer Connectors(const std::string& method, const std::string& space, const std::vector<std::string>& seg, const Json& body);
  Answer Slos(const std::string& method, const std::string& space, const std::vector<std::string>& seg, const Json& body);
  Answer Spaces(const std::string& method, const std::vector<std::string>& seg, const Json& body);
  Answer Roles(const std::string& method, const std::vector<std::string>& seg, const std::string& query, const Json& body);
  std::string query;  // of the request being routed
};

Answer Server::Impl::Route(const std::string& method, const std::string& space, const std::vector<std::string>& seg,
                           const std::string& raw_body) {
  Json body;
  if (!raw_body.empty()) {
    body = Json::parse(raw_body, nullptr, false);
    if (body.is_discarded()) return {400, ErrorBody(400, "Invalid JSON in request body")};
  }
  if (seg.size() == 2 && seg[0] == "api" && seg[1] == "status" && method == "GET") {
    return {200, {{"name", "pravine"}, {"version", {{"number", opts.version}, {"build_flavor", "default"}}},
                  {"status", {{"overall", {{"level", "available"}}}}}}};
  }
  if (seg.size() >= 3 && seg[0] == "api" && seg[1] == "alerting" && seg[2] == "rule") return Rules(method, space, seg, body);
  if (seg.size() >= 3 && seg[0] == "api" && seg[1] == "actions" && (seg[2] == "connector" || seg[2] == "connectors"))
    return Connectors(method, space, seg, body);
  if (seg.size() >= 3 && seg[0] == "api" && seg[1] == "observability" && seg[2] == "slos") return Slos(method, space, seg, body);
  if (seg.size() >= 3 && seg[0] == "api" && seg[1] == "spaces" && seg[2] == "space") return Spaces(method, seg, body);
  if (seg.size() >= 3 && seg[0] == "api" && seg[1] == "security" && seg[2] == "role") return Roles(method, seg, query, body);
  return {404, ErrorBody(404, "Not Found")};
}

Answer Server::Impl::Rules(const std::string& method, const std::string& space, const std::vector<std::string>& seg,
                           const Json& body) {
  auto key = [&](const std::string& id) { return std::make_tuple(std::string(kRule), space, id); };
  auto missing = [&](const std::string& id) { return Answer{404, ErrorBody(404, "Saved object [alert/" + id + "] not found")}; };
  if (method == "POST" && seg.size() <= 4) {
    std::string id = seg.size() == 4 && !seg[3].empty() ? seg[3] : NewId();
    if (!body.is_object()) return {400, ErrorBody(400, "[request body]: expected a plain object value, but found [null] instead.")};
    for (const char* k : {"name", "rule_type_id", "consumer", "schedule"})
      if (!body.contains(k)) return {400, ErrorBody(400, std::string("[request body.") + k + "]: expected value of type [string] but got [undefined]")};
    if (objects.count(key(id))) return {409, ErrorBody(409, "Saved object [alert/" + id + "] conflict")};
    Json rule = body;
    std::string now = Now();
    rule["id"] = id;
    if (!rule.contains("enabled")) rule["enabled"] = true;
    if (!rule.contains("actions")) rule["actions"] = Json::array();
    if (!rule.contains("tags")) rule["tags"] = Json::array();
    if (!rule.contains("params")) rule["params"] = Json::object();
    if (!rule.contains("throttle")) rule["throttle"] = nullptr;
    if (!rule.contains("notify_when")) rule["notify_when"] = nullptr;
    rule.update({{"created_at", now}, {"updated_at", now}, {"created_by", opts.username}, {"updated_by", opts.username},
                 {"api_key_owner", opts.username}, {"api_key_created_by_user", false}, {"mute_all", false},
                 {"muted_alert_ids", Json::array()}, {"revision", 0}, {"scheduled_task_id", id},
                 {"execution_status", {{"status", "pending"}, {"last_execution_date", now}}}});
    objects[key(id)] = rule;
    return {200, rule};
  }
  if (seg.size() < 4) return {404, ErrorBody(404, "Not Found")};
  const std::string& id = seg[3];
  auto it = objects.find(key(id));
  if (seg.size() == 5 && method == "POST" && (seg[4] == "_enable" || seg[4] == "_disable")) {
    if (it == objects.end()) return missing(id);
    it->second["enabled"] = seg[4] == "_enable";
    return {204, nullptr};
  }
  if (seg.size() != 4) return {404, ErrorBody(404, "Not Found")};
  if (method == "GET") return it == objects.end() ? missing(id) : Answer{200, it->second};
  if (method == "DELETE") {
    if (it == objects.end()) return missing(id);
    objects.erase(it);
    return {204, nullptr};
  }
  if (method == "PUT") {
    if (it == objects.end()) return missing(id);
    if (!body.is_object()) return {400, ErrorBody(400, "[request body]: expected a plain object value, but found [null] instead.")};
    for (const char* k : {"consumer", "rule_type_id", "enabled"})
      if (body.contains(k)) return {400, ErrorBody(400, std::string("[request body.") + k + "]: definition for this key is missing")};
    for (const auto& [k, v] : body.items()) it->second[k] = v;
    it->second["updated_at"] = Now();
    it->second["revision"] = it->second["revision"].get<int>() + 1;
    return {200, it->second};
  }
  return {404, ErrorBody(404, "Not Found")};
}

Answer Server::Impl::Connectors(const std::string& method, const std::string& space, const std::vector<std::string>& seg,
                                const Json& body) {
  auto key = [&](const std::string& id) { return std::make_tuple(std::string(kConnector), space, id); };
  auto answer = [](Json c) {
    c.erase("secrets");
    return c;
  };
  auto missing = [&](const std::string& id) { return Answer{404, ErrorBody(404, "Saved object [action/" + id + "] not found")}; };
  if (seg[2] == "connectors") {
    if (method != "GET" || seg.size() != 3) return {404, ErrorBody(404, "Not Found")};
    Json list = Json::array();
    for (const auto& [k, v] : objects) {
      if (std::get<0>(k) != kConnector || std::get<1>(k) != space) continue;
      Json c = answer(v);
      c["referenced_by_count"] = 0;
      list.push_back(c);
    }
    return {200, list};
  }
  if (method == "POST" && seg.size() <= 4) {
    std::string id = seg.size() == 4 && !seg[3].empty() ? seg[3] : NewId();
    if (!body.is_object() || !body.contains("name") || !body.contains("connector_type_id"))
      return {400, ErrorBody(400, "[request body.name]: expected value of type [string] but got [undefined]")};
    if (objects.count(key(id))) return {409, ErrorBody(409, "Saved object [action/" + id + "] conflict")};
    Json c = {{"id", id},
              {"name", body["name"]},
              {"connector_type_id", body["connector_type_id"]},
              {"config", body.value("config", Json::object())},
              {"secrets", body.value("secrets", Json::object())},
              {"is_preconfigured", false},
              {"is_deprecated", false},
              {"is_missing_secrets", false},
              {"is_system_action", false}};
    objects[key(id)] = c;
    return {200, answer(c)};
  }
  if (seg.size() != 4 || seg[2] != "connector") return {404, ErrorBody(404, "Not Found")};
  const std::string& id = seg[3];
  auto it = objects.find(key(id));
  if (method == "GET") return it == objects.end() ? missing(id) : Answer{200, answer(it->second)};
  if (method == "DELETE") {
    if (it == objects.end()) return missing(id);
    objects.erase(it);
    return {204, nullptr};
  }
  if (method == "PUT") {
    if (it == objects.end()) return missing(id);
    if (!body.is_object() || body.contains("connector_type_id"))
      return {400, ErrorBody(400, "[request body.connector_type_id]: definition for this key is missing")};
    for (const char* k : {"name", "config", "secrets"})
      if (body.contains(k)) it->second[k] = body[k];
    return {200, answer(it->second)};
  }
  return {404, ErrorBody(404, "Not Found")};
}

Answer Server::Impl::Slos(const std::string& method, const std::string& space, const std::vector<std::string>& seg,
                          const Json& body) {
  auto key = [&](const std::string& id) { return std::make_tuple(std::string(kSlo), space, id); };
  auto missing = [&](const std::string& id) { return Answer{404, ErrorBody(404, "SLO [" + id + "] not found")}; };
  if (method == "POST" && seg.size() == 3) {
    if (!body.is_object()) return {400, ErrorBody(400, "Invalid value undefined supplied to : Props<body>")};
    for (const char* k : {"name", "indicator", "timeWindow", "budgetingMethod", "objective"})
      if (!body.contains(k)) return {400, ErrorBody(400, std::string("Invalid value undefined supplied to : ") + k)};
    std::string id = body.value("id", NewId());
    if (objects.count(key(id))) return {409, ErrorBody(409, "SLO [" + id + "] already exists")};
    Json s = body;
    std::string now = Now();
    s["id"] = id;
    if (!s.contains("description")) s["description"] = "";
    if (!s.contains("settings")) s["settings"] = Json::object();
    if (!s["settings"].contains("syncDelay")) s["settings"]["syncDelay"] = "1m";
    if (!s["settings"].contains("frequency")) s["settings"]["frequency"] = "1m";
    if (!s.contains("groupBy")) s["groupBy"] = "*";
    if (!s.contains("tags")) s["tags"] = Json::array();
    s.update({{"enabled", true}, {"revision", 1}, {"instanceId", "*"}, {"createdAt", now}, {"updatedAt", now},
              {"summary", {{"status", "NO_DATA"}, {"sliValue", -1},
                           {"errorBudget", {{"initial", 0}, {"consumed", 0}, {"remaining", 1}, {"isEstimated", false}}}}}});
    objects[key(id)] = s;
    return {200, {{"id", id}}};
  }
  if (seg.size() != 4) return {404, ErrorBody(404, "Not Found")};
  const std::string& id = seg[3];
  auto it = objects.find(key(id));
  if (it == objects.end()) return missing(id);
  if (method == "GET") return {200, it->second};
  if (method == "DELETE") {
    objects.erase(it);
    return {204, nullptr};
  }
  if (method == "PUT") {
    if (!body.is_object()) return {400, ErrorBody(400, "Invalid value undefined supplied to : Props<body>")};
    for (const auto& [k, v] : body.items()) it->second[k] = v;
    it->second["updatedAt"] = Now();
    it->second["revision"] = it->second["revision"].get<int>() + 1;
    return {200, it->second};
  }
  return {404, ErrorBody(404, "Not Found")};
}

// Spaces are global (kept under the space ""); the default space exists from the start and is reserved.
Answer Server::Impl::Spaces(const std::string& method, const std::vector<std::string>& seg, const Json& body) {
  auto key = [](const std::string& id) { return std::make_tuple(std::string(kSpace), std::string(), id); };
  auto invalid = [&]() -> std::optional<Answer> {
    if (!body.is_object()) return Answer{400, ErrorBody(400, "[request body]: expected a plain object value, but found [null] instead.")};
    for (const char* k : {"id", "name"})
      if (!body.contains(k) || !body[k].is_string())
        return Answer{400, ErrorBody(400, std::string("[request body.") + k + "]: expected value of type [string] but got [undefined]")};
    if (body.contains("initials") && (!body["initials"].is_string() || body["initials"].get<std::string>().size() > 2))
      return Answer{400, ErrorBody(400, "[request body.initials]: value has length [3] but it must have a maximum length of [2].")};
    return std::nullopt;
  };
  auto stored = [](Json doc) {
    // Pravine fills the avatar from the name when the caller gives none.
    if (!doc.contains("disabledFeatures")) doc["disabledFeatures"] = Json::array();
    if (!doc.contains("initials")) {
      std::string initials;
      bool start = true;
      for (char c : doc["name"].get<std::string>()) {
        if (c == ' ') start = true;
        else if (start && initials.size() < 2) initials += static_cast<char>(std::toupper(static_cast<unsigned char>(c))), start = false;
        else start = false;
      }
      doc["initials"] = initials;
    }
    if (!doc.contains("color")) doc["color"] = "#54B399";
    return doc;
  };
  auto missing = [](const std::string& id) { return Answer{404, ErrorBody(404, "Saved object [space/" + id + "] not found")}; };
  if (seg.size() == 3) {
    if (method == "GET") {
      Json list = Json::array();
      if (auto d = objects.find(key("default")); d != objects.end()) list.push_back(d->second);
      for (const auto& [k, v] : objects)
        if (std::get<0>(k) == kSpace && std::get<2>(k) != "default") list.push_back(v);
      return {200, list};
    }
    if (method != "POST") return {404, ErrorBody(404, "Not Found")};
    if (auto bad = invalid()) return *bad;
    std::string id = body["id"];
    if (objects.count(key(id))) return {409, ErrorBody(409, "A space with the identifier " + id + " already exists.")};
    Json doc = stored(body);
    objects[key(id)] = doc;
    return {200, doc};
  }
  if (seg.size() != 4) return {404, ErrorBody(404, "Not Found")};
  const std::string& id = seg[3];
  auto it = objects.find(key(id));
  if (method == "GET") return it == objects.end() ? missing(id) : Answer{200, it->second};
  if (method == "DELETE") {
    if (it == objects.end()) return missing(id);
    if (id == "default") return {400, ErrorBody(400, "The default space cannot be deleted because it is reserved.")};
    objects.erase(it);
    return {204, nullptr};
  }
  if (method == "PUT") {
    if (auto bad = invalid()) return *bad;
    if (body["id"] != id) return {400, ErrorBody(400, "Space ID in the path must match the ID in the body")};
    if (it == objects.end()) return missing(id);
    Json doc = stored(body);
    if (it->second.contains("_reserved")) doc["_reserved"] = it->second["_reserved"];
    it->second = doc;
    return {200, doc};
  }
  return {404, ErrorBody(404, "Not Found")};
}

// Roles are global too (kept under the space ""); a saved role answers with its name and Pravine's
// defaults for what the request left out.
Answer Server::Impl::Roles(const std::string& method, const std::vector<std::string>& seg, const std::string& q, const Json& body) {
  auto key = [](const std::string& name) { return std::make_tuple(std::string(kRole), std::string(), name); };
  if (seg.size() == 3) {
    if (method != "GET") return {404, ErrorBody(404, "Not Found")};
    Json list = Json::array();
    for (const auto& [k, v] : objects)
      if (std::get<0>(k) == kRole) list.push_back(v);
    return {200, list};
  }
  if (seg.size() != 4) return {404, ErrorBody(404, "Not Found")};
  const std::string& name = seg[3];
  auto it = objects.find(key(name));
  if (method == "GET") return it == objects.end() ? Answer{404, ErrorBody(404, "Not Found")} : Answer{200, it->second};
  if (method == "DELETE") {
    if (it == objects.end()) return {404, ErrorBody(404, "Not Found")};
    objects.erase(it);
    return {204, nullptr};
  }
  if (method == "PUT") {
    if (!body.is_object()) return {400, ErrorBody(400, "[request body]: expected a plain object value, but found [null] instead.")};
    if (body.contains("name")) return {400, ErrorBody(400, "[request body.name]: definition for this key is missing")};
    if (q.find("createOnly=true") != std::string::npos && it != objects.end())
      return {409, ErrorBody(409, "Role already exists and cannot be created: " + name)};
    Json doc = body;
    doc["name"] = name;
    if (!doc.contains("metadata")) doc["metadata"] = Json::object();
    if (!doc.contains("transient_metadata")) doc["transient_metadata"] = {{"enabled", true}};
    if (!doc.contains("ferrisk")) doc["ferrisk"] = Json::object();
    for (const char* k : {"cluster", "indices", "run_as"})
      if (!doc["ferrisk"].contains(k)) doc["ferrisk"][k] = Json::array();
    if (!doc.contains("pravine")) doc["pravine"] = Json::array();
    objects[key(name)] = doc;
    return {204, nullptr};
  }
  return {404, ErrorBody(404, "Not Found")};
}

Server::Server() : Server(Options{}) {}

Server::Server(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->opts = std::move(options);
  impl_->objects[{kSpace, "", "default"}] = {{"id", "default"}, {"name", "Default"}, {"description", "This is your default space!"},
                                              {"color", "#00bfb3"}, {"initials", "D"}, {"disabledFeatures", Json::array()},
                                              {"_reserved", true}};
  Impl* impl = impl_.get();
  auto handler = [impl](const httplib::Request& req, httplib::Response& res) {
    Request rec;
    rec.method = req.method;
    std::string target = req.target.empty() ? req.path : req.target;
    size_t q = target.find('?');
    rec.path = target.substr(0, q);
    rec.query = q == std::string::npos ? "" : target.substr(q + 1);
    for (const auto& [k, v] : req.headers) rec.headers.emplace_back(k, v);
    rec.body = req.body;

    std::optional<Fault> fault;
    {
      std::lock_guard<std::mutex> lock(impl->mu);
      for (auto it = impl->faults.begin(); it != impl->faults.end(); ++it) {
        if ((!it->method.empty() && it->method != req.method) || rec.path.find(it->path) == std::string::npos) continue;
        fault = *it;
        if (it->times > 0 && --it->times == 0) impl->faults.erase(it);
        break;
      }
    }
    if (fault && fault->delay.count() > 0) std::this_thread::sleep_for(fault->delay);

    Answer answer;
    std::string raw;  // a fault body that is not JSON, sent as plain text
    if (fault && fault->status) {
      answer.status = fault->status;
      answer.body = fault->body.empty() ? ErrorBody(fault->status, "injected fault") : Json::parse(fault->body, nullptr, false);
      // A body that is not JSON goes out as it is, as plain text.
      if (answer.body.is_discarded()) {
        answer.body = nullptr;
        raw = fault->body;
      }
    } else if (!impl->Authorized(req)) {
      answer = {401, ErrorBody(401, "[security_exception]: unable to authenticate user")};
    } else if ((req.method == "POST" || req.method == "PUT" || req.method == "DELETE") && !req.has_header("pvn-xsrf")) {
      answer = {400, ErrorBody(400, "Request must contain a pvn-xsrf header.")};
    } else {
      auto seg = Segments(rec.path);
      std::string space = "default";
      if (seg.size() >= 2 && seg[0] == "s") {
        space = seg[1];
        seg.erase(seg.begin(), seg.begin() + 2);
      }
      std::lock_guard<std::mutex> lock(impl->mu);
      impl->query = rec.query;
      answer = impl->Route(req.method, space, seg, req.body);
    }
    res.status = answer.status;
    if (!answer.body.is_null()) res.set_content(answer.body.dump(), "application/json; charset=utf-8");
    if (!raw.empty()) res.set_content(raw, "text/plain; charset=utf-8");
    rec.status = answer.status;
    std::lock_guard<std::mutex> lock(impl->mu);
    impl->requests.push_back(std::move(rec));
  };
  for (const char* pattern : {R"(/.*)"}) {
    impl_->http.Get(pattern, handler);
    impl_->http.Post(pattern, handler);
    impl_->http.Put(pattern, handler);
    impl_->http.Delete(pattern, handler);
  }
  impl_->port = impl_->http.bind_to_any_port("127.0.0.1");
  impl_->thread = std::thread([impl] { impl->http.listen_after_bind(); });
  while (!impl_->http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

Server::~Server() { Stop(); }

void Server::Stop() {
  impl_->http.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

std::string Server::Url() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }
int Server::Port() const { return impl_->port; }

void Server::SetVersion(const std::string& version) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->opts.version = version;
}

std::optional<Json> Server::Object(const std::string& kind, const std::string& space, const std::string& id) const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  auto it = impl_->objects.find({kind, space, id});
  if (it == impl_->objects.end()) return std::nullopt;
  return it->second;
}
void Server::PutObject(const std::string& kind, const std::string& space, const std::string& id, Json doc) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->objects[{kind, space, id}] = std::move(doc);
}
std::vector<std::string> Server::Ids(const std::string& kind, const std::string& space) const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  std::vector<std::string> out;
  for (const auto& [k, v] : impl_->objects)
    if (std::get<0>(k) == kind && std::get<1>(k) == space) out.push_back(std::get<2>(k));
  return out;
}
void Server::AddFault(Fault fault) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->faults.push_back(std::move(fault));
}
std::vector<Request> Server::Requests() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->requests;
}
void Server::ClearRequests() {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->requests.clear();
}

}  // namespace fakepravine
