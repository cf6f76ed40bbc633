// Synthetic monitors ("/api/synthetics/monitors", space-scoped) and private locations
// ("/api/synthetics/private_locations", global). A monitor is kept in the flat form Pravine answers
// ("ssl.verification_mode", "check.request.method", ...), with Pravine's defaults filled in; a PUT
// merges what it gives into the stored monitor and keeps what it does not give.
#include <set>
#include <variant>

#include "testing/fakepravine/routes.h"

namespace fakepravine {
namespace {

using Key = std::tuple<std::string, std::string, std::string>;

Answer BadRequest(const std::string& message) { return {400, ErrorBody(400, message)}; }
// Also used for members that are present but of the wrong type or empty, so the text says
// undefined in those cases too.
Answer Undefined(const std::string& key, const std::string& type = "string") {
  return BadRequest("[request body." + key + "]: expected value of type [" + type + "] but got [undefined]");
}

// Maps a location id to its label and its coordinates, latitude first: Locations reads the inner
// pair as lat and then lon, so japan is at lat 35.6762, lon 139.6503.
const std::map<std::string, std::pair<std::string, std::pair<double, double>>>& ServiceLocations() {
  static const std::map<std::string, std::pair<std::string, std::pair<double, double>>> m = {
      {"japan", {"Japan", {35.6762, 139.6503}}},
      {"india", {"India", {19.076, 72.8777}}},
      {"singapore", {"Singapore", {1.3521, 103.8198}}},
      {"australia_east", {"Australia East", {-33.8688, 151.2093}}},
      {"united_kingdom", {"United Kingdom", {51.5072, -0.1276}}},
      {"germany", {"Germany", {50.1109, 8.6821}}},
      {"canada_east", {"Canada East", {45.5019, -73.5674}}},
      {"brazil", {"Brazil", {-23.5558, -46.6396}}},
      {"us_east", {"US East", {38.9072, -77.0369}}},
      {"us_west", {"US West", {37.7749, -122.4194}}},
  };
  return m;
}

// Matches the id or the label of a private location and returns a copy, so changing the result
// does not change the State. PrivateLocations refuses a second location with the same label, which
// keeps a lookup by label unambiguous among those it creates.
std::optional<Json> FindLocation(State& st, const std::string& idOrLabel) {
  for (const auto& [k, v] : st.objects) {
    if (std::get<0>(k) != kPrivateLocation) continue;
    if (v.value("id", "") == idOrLabel || v.value("label", "") == idOrLabel) return v;
  }
  return std::nullopt;
}

// Numbers Pravine keeps as texts.
Json AsText(const Json& v) { return v.is_string() ? v : Json(v.dump()); }

// A request body as Pravine keeps it: its text and the editor mode that text is in. JSON given as
// such is kept as its text, in mode "json"; a text as it is, in mode "text"; a body given in that
// form (as Pravine answers it) as it is.
Json RequestBody(const Json& v) {
  // The size test makes this form exact: an object with type, value and a third member counts as
  // plain JSON and is kept as its text.
  const bool kept = v.is_object() && v.size() == 2 &&
                    (v.value("type", "") == "text" || v.value("type", "") == "json") && v.contains("value") &&
                    v["value"].is_string();
  if (kept) return v;
  // {"a":1} becomes type json with the value {"a":1} as text, while the number 5 falls to the next
  // line and becomes type text with the value "5".
  if (v.is_structured()) return {{"type", "json"}, {"value", v.dump()}};
  return {{"type", "text"}, {"value", v.is_string() ? v.get<std::string>() : v.dump()}};
}

// {"request":{"method":"GET"}} as {"check.request.method":"GET"}; header objects stay whole. A
// null member (a list or object) stays null: an update resets that key to its default.
void Flatten(const std::string& prefix, const Json& obj, Json& out) {
  // Writes into out, which the recursion shares, so nested groups end up side by side under dotted
  // keys. An empty object adds no key at all, which leaves the stored values of that group alone.
  for (const auto& [k, v] : obj.items()) {
    std::string key = prefix + "." + k;
    if (v.is_null()) {
      out[key] = nullptr;
    } else if (key == "check.request.body") {
      // This has to be tested before the object case, or a JSON body would be split up into keys
      // of its own.
      out[key] = RequestBody(v);
    } else if (v.is_object() && key != "check.request.headers" && key != "check.response.headers") {
      Flatten(key, v, out);
    } else if (key == "check.response.status" && v.is_array()) {
      // A status list of [200, "404"] is kept as ["200", "404"].
      Json s = Json::array();
      for (const auto& e : v) s.push_back(AsText(e));
      out[key] = s;
    } else if (key == "response.include_body_max_bytes") {
      out[key] = AsText(v);
    } else {
      out[key] = v;
    }
  }
}

// What Pravine holds for a monitor of `type` that was given nothing but its name and target.
Json Defaults(const std::string& type) {
  // The numbers in schedule and timeout are texts because Given turns what the caller sends into
  // the same form; stored and default values therefore look alike.
  Json m = {
      {"enabled", true},       {"schedule", {{"number", "3"}, {"unit", "m"}}},
      {"tags", Json::array()}, {"alert", {{"status", {{"enabled", true}}}, {"tls", {{"enabled", true}}}}},
      {"service.name", ""},    {"timeout", "16"},
      {"max_attempts", 2},
  };
  // Shared by the http and tcp monitors, the two types for which Given also reads an ssl group.
  auto ssl = [&] {
    m["ssl.verification_mode"] = "full";
    m["ssl.supported_protocols"] = Json::array({"TLSv1.1", "TLSv1.2", "TLSv1.3"});
    m["ssl.certificate_authorities"] = Json::array();
    for (const char* k : {"certificate", "key", "key_passphrase"}) m[std::string("ssl.") + k] = "";
  };
  if (type == "http") {
    m["mode"] = "any";
    m["max_redirects"] = "0";
    m["ipv4"] = true;
    m["ipv6"] = true;
    m["username"] = "";
    m["password"] = "";  // never answered
    m["proxy_url"] = "";
    m["check.request.method"] = "GET";
    m["check.request.headers"] = Json::object();
    m["check.request.body"] = RequestBody("");
    m["check.response.status"] = Json::array();
    m["check.response.headers"] = Json::object();
    m["check.response.body.positive"] = Json::array();
    m["check.response.body.negative"] = Json::array();
    m["check.response.json"] = Json::array();
    m["response.include_body"] = "on_error";
    m["response.include_headers"] = true;
    m["response.include_body_max_bytes"] = "1024";
    ssl();
  } else if (type == "tcp") {
    m["check.send"] = "";
    m["check.receive"] = "";
    m["proxy_url"] = "";
    m["proxy_use_local_resolver"] = false;
    ssl();
  } else if (type == "icmp") {
    m["wait"] = "1";
  } else {
    // What remains is the browser type: MonitorFrom refuses unknown types before it asks for
    // defaults.
    m["screenshots"] = "on";
    m["ignore_https_errors"] = false;
  }
  return m;
}

// The monitor members Pravine's schema types as a switch, a text or a number: it refuses null there
// (a list or object given as null goes back to its default).
constexpr Typed kScalars[] = {
    {"namespace", "string"},
    {"enabled", "boolean"},
    {"schedule", "number"},
    {"timeout", "number"},
    {"service.name", "string"},
    {"retest_on_failure", "boolean"},
    {"alert/status/enabled", "boolean"},
    {"alert/tls/enabled", "boolean"},
    {"url", "string"},
    {"mode", "string"},
    {"max_redirects", "string"},
    {"ipv4", "boolean"},
    {"ipv6", "boolean"},
    {"username", "string"},
    {"password", "string"},
    {"proxy_url", "string"},
    {"check/request/method", "string"},
    {"response/include_body", "string"},
    {"response/include_headers", "boolean"},
    // A byte count Pravine takes as a number or as its text (which it answers).
    {"response/include_body_max_bytes", "number|string"},
    {"ssl/verification_mode", "string"},
    {"ssl/certificate", "string"},
    {"ssl/key", "string"},
    {"ssl/key_passphrase", "string"},
    {"host", "string"},
    {"check.send", "string"},
    {"check.receive", "string"},
    {"proxy_use_local_resolver", "boolean"},
    {"wait", "string"},
    {"inline_script", "string"},
    {"screenshots", "string"},
    {"ignore_https_errors", "boolean"},
};

// The flat keys a request body gives, in the form Pravine keeps them; a list or object given as
// null is null here. Or the 400 that Pravine gives for the body.
std::variant<Json, Answer> Given(const Json& body, const std::string& type) {
  // Runs first because later lines convert without a test, such as get<bool>() on
  // retest_on_failure. The lists and groups that may be null are checked by the loops below
  // instead.
  if (auto refused = CheckTypes(body, kScalars)) return *refused;
  for (const char* k : {"tags", "locations", "private_locations", "synthetics_args"}) {
    if (!body.contains(k) || body[k].is_null()) continue;
    if (!body[k].is_array()) return Undefined(k, "array");
    // Locations calls get<std::string>() on these elements, which would throw on anything but a
    // text, so other elements have to be refused here.
    for (const auto& e : body[k])
      if (!e.is_string()) return Undefined(std::string(k) + ".0");
  }
  for (const char* k : {"params", "proxy_headers", "check", "response", "ssl", "alert", "playwright_options"})
    if (body.contains(k) && !body[k].is_null() && !body[k].is_object()) return Undefined(k, "object");
  if (body.contains("schedule")) {
    static const std::set<int64_t> allowed = {1, 3, 5, 10, 15, 30, 60, 120, 240};
    // The integer test comes before the conversion: 5 passes, 4 is refused as not in the set, and
    // 5.5 is refused without being cut down to 5.
    if (!body["schedule"].is_number_integer() || !allowed.count(body["schedule"].get<int64_t>()))
      return BadRequest("Invalid schedule " + body["schedule"].dump() + " supplied to monitor " +
                        body.value("name", Json("")).dump());
  }

  // Holds only what the body gives. MonitorFrom relies on this to tell a key that was left out,
  // which keeps its value, from one given as null, which is reset.
  Json g = Json::object();
  auto copy = [&](const char* from, const char* to = nullptr) {
    if (body.contains(from)) g[to ? to : from] = body[from];
  };
  auto text = [&](const char* from) {
    if (body.contains(from)) g[from] = AsText(body[from]);
  };
  for (const char* k : {"name", "enabled", "tags", "alert", "service.name", "params"}) copy(k);
  text("timeout");
  // The caller sends plain minutes: 10 is kept as number "10" with unit "m".
  if (body.contains("schedule"))
    g["schedule"] = Json{{"number", std::to_string(body["schedule"].get<int64_t>())}, {"unit", "m"}};
  // The switch is kept as a count of attempts, 2 for true and 1 for false; the default of 2 in
  // Defaults thus equals true.
  if (body.contains("retest_on_failure")) g["max_attempts"] = body["retest_on_failure"].get<bool>() ? 2 : 1;
  auto ssl = [&] {
    if (!body.contains("ssl")) return;
    // A null group is passed on under its bare name, and MonitorFrom resets the keys below it. A
    // single null member goes on under its dotted key and resets just that one.
    if (body["ssl"].is_null()) {
      g["ssl"] = nullptr;
      return;
    }
    for (const auto& [k, v] : body["ssl"].items()) g["ssl." + k] = v;
  };
  // The type decides which keys are read. Members of another type, such as a wait sent for an http
  // monitor, still go through the checks above but are then dropped.
  if (type == "http") {
    // The password is left out of this list: its type is checked, but the value is not kept.
    for (const char* k : {"url", "mode", "ipv4", "ipv6", "username", "proxy_url", "proxy_headers"}) copy(k);
    text("max_redirects");
    for (const char* k : {"check", "response"}) {
      if (!body.contains(k)) continue;
      if (body[k].is_null())
        g[k] = nullptr;
      else
        Flatten(k, body[k], g);
    }
    ssl();
  } else if (type == "tcp") {
    // For tcp the caller already writes check.send and check.receive with the dot, so they are
    // copied as they are and do not go through Flatten.
    for (const char* k : {"host", "check.send", "check.receive", "proxy_url", "proxy_use_local_resolver"}) copy(k);
    ssl();
  } else if (type == "icmp") {
    copy("host");
    text("wait");
  } else {
    for (const char* k :
         {"inline_script", "screenshots", "ignore_https_errors", "synthetics_args", "playwright_options"})
      copy(k);
  }
  return g;
}

// The locations entries of a monitor: the service-managed ones named by `service`, the private
// ones by `labels` (ids or labels); none where either is null.
std::variant<Json, Answer> Locations(State& st, const Json& service, const Json& labels) {
  Json locations = Json::array();
  // Anything but an array counts as an empty list, which is how a null clears one kind of
  // location.
  for (const auto& l : service.is_array() ? service : Json::array()) {
    auto it = ServiceLocations().find(l.get<std::string>());
    if (it == ServiceLocations().end()) return BadRequest("Invalid location: '" + l.get<std::string>() + "'.");
    locations.push_back({{"id", it->first},
                         {"label", it->second.first},
                         {"geo", {{"lat", it->second.second.first}, {"lon", it->second.second.second}}},
                         {"isServiceManaged", true}});
  }
  for (const auto& l : labels.is_array() ? labels : Json::array()) {
    // The caller may use an id or a label, but the entry below takes both from the location found.
    // The use count in PrivateLocations compares ids, so it also finds monitors that named the
    // location by label.
    auto loc = FindLocation(st, l.get<std::string>());
    if (!loc)
      return BadRequest("Invalid private location: '" + l.get<std::string>() +
                        "'. Remove it or replace it with a valid private location.");
    Json entry = {{"id", (*loc)["id"]},
                  {"label", (*loc)["label"]},
                  {"isServiceManaged", false},
                  {"agentPolicyId", (*loc)["agentPolicyId"]}};
    if (loc->contains("geo")) entry["geo"] = (*loc)["geo"];
    locations.push_back(entry);
  }
  return locations;
}

// The stored (answered) monitor from a request body, or the 400 that Pravine gives for it. A create
// starts from Pravine's defaults; an update starts from the stored monitor and changes only what the
// body gives (Pravine merges): a list or object given as null goes back to its default, and a null
// group ("check", "response", "ssl") resets every key in it. A switch, text or number given as null
// is refused.
std::variant<Json, Answer> MonitorFrom(State& st, const Json& body, const std::string& id, const std::string& space,
                                       const Json* stored = nullptr) {
  if (!body.is_object()) return BadRequest("[request body]: expected a plain object value, but found [null] instead.");
  // A create has to give a name and a type. An update may leave them out, but a name it does give
  // must still be a non-empty text.
  if (stored == nullptr) {
    if (!body.contains("name") || !body["name"].is_string() || body["name"].get<std::string>().empty())
      return Undefined("name");
    if (!body.contains("type") || !body["type"].is_string()) return Undefined("type");
  } else if (body.contains("name") && (!body["name"].is_string() || body["name"].get<std::string>().empty())) {
    return Undefined("name");
  }
  // The fallback to the stored type is reached on updates only, since a create without a text type
  // has been answered above; stored is therefore not null here.
  const std::string type = body.contains("type") && body["type"].is_string() ? body["type"].get<std::string>()
                                                                             : (*stored)["type"].get<std::string>();
  static const std::map<std::string, std::string> required = {
      {"http", "url"}, {"tcp", "host"}, {"icmp", "host"}, {"browser", "inline_script"}};
  auto req = required.find(type);
  if (req == required.end()) return BadRequest("Invalid value \"" + type + "\" supplied to \"type\"");
  // The flat keys a monitor holds depend on its type, and the merge below starts from the stored
  // keys, so the type has to stay the same.
  if (stored && type != (*stored)["type"])
    return BadRequest("Monitor type cannot be changed from " + (*stored)["type"].get<std::string>() + " to " + type +
                      ".");
  const bool hasTarget = body.contains(req->second) && body[req->second].is_string();
  // A create needs its target, for example the url of an http monitor. An update may leave it out
  // and keep the stored one, but a target given as null or as a number is refused.
  if (!hasTarget && (stored == nullptr || body.contains(req->second))) return Undefined(req->second);

  auto given = Given(body, type);
  if (auto* a = std::get_if<Answer>(&given)) return *a;
  const Json defaults = Defaults(type);
  // Works on a copy, so a body refused further down leaves the stored monitor as it was.
  Json m = stored ? *stored : defaults;
  for (const auto& [k, v] : std::get<Json>(given).items()) {
    if (!v.is_null()) {
      // The value under a flat key is replaced whole: an alert that gives only status does not
      // keep the stored tls part.
      m[k] = v;
      continue;
    }
    // A null is handled in two steps. This loop removes the keys that have no default, such as
    // proxy_headers; the loop after it puts the defaults back. With ssl null,
    // ssl.verification_mode returns to "full" and an ssl key that Defaults does not know
    // disappears.
    for (auto it = m.begin(); it != m.end();) {
      const std::string& key = it.key();
      // Matches the key itself or keys below it. The dot is part of the comparison, so that
      // "check" takes in "check.request.method" but not a key that merely begins with the same
      // letters.
      const bool inGroup = key == k || (key.size() > k.size() && key.compare(0, k.size() + 1, k + ".") == 0);
      if (inGroup && !defaults.contains(key))
        it = m.erase(it);
      else
        ++it;
    }
    for (const auto& [dk, dv] : defaults.items())
      if (dk == k || dk.compare(0, k.size() + 1, k + ".") == 0) m[dk] = dv;
  }

  // Locations and private locations are given apart and answered as one list.
  auto kept = [&](bool managed) {
    // Turns the stored entries back into the form a caller sends, ids for managed locations and
    // labels for private ones, so Locations can rebuild them. On a create it gives an empty list.
    Json out = Json::array();
    if (stored)
      for (const auto& l : (*stored)["locations"])
        if (l.value("isServiceManaged", false) == managed) out.push_back(managed ? l["id"] : l["label"]);
    return out;
  };
  // Each kind is replaced on its own: an update that gives only locations keeps the stored private
  // ones. A null counts as given and empties its kind.
  auto locations = Locations(st, body.contains("locations") ? body["locations"] : kept(true),
                             body.contains("private_locations") ? body["private_locations"] : kept(false));
  if (auto* a = std::get_if<Answer>(&locations)) return *a;
  // Tested on the combined list, so clearing one kind is fine as long as the other still has an
  // entry.
  if (std::get<Json>(locations).empty())
    return BadRequest("At least one location is required, either a managed or a private one.");
  m["locations"] = std::get<Json>(locations);

  // These are set after the merge, so they hold whatever the body said; a namespace in the body is
  // type checked but the space of the call wins.
  m["id"] = id;
  m["config_id"] = id;
  m["namespace"] = space;
  m["type"] = type;
  m["origin"] = "ui";
  m["password"] = "";  // never answered
  // Applies to a create. An update carries the stored revision along, and Monitors raises it.
  if (!m.contains("revision")) m["revision"] = 1;
  return m;
}

std::optional<Answer> Monitors(State& st, const Call& c) {
  auto key = [&](const std::string& id) { return Key{kMonitor, c.space, id}; };
  auto missing = [](const std::string& id) { return Answer{404, ErrorBody(404, "Monitor id " + id + " not found!")}; };
  // Names are unique within a space only. The monitor's own id is passed over, or an update that
  // keeps its name would clash with itself.
  auto nameTaken = [&](const Json& m, const std::string& self) {
    for (const auto& [k, v] : st.objects)
      if (std::get<0>(k) == kMonitor && std::get<1>(k) == c.space && std::get<2>(k) != self && v["name"] == m["name"])
        return true;
    return false;
  };
  if (c.seg.size() == 3) {
    if (c.method == "POST") {
      // The id is drawn before the body is checked because MonitorFrom writes it into the
      // document.
      const std::string id = st.NewId();
      auto m = MonitorFrom(st, c.body, id, c.space);
      if (auto* a = std::get_if<Answer>(&m)) return *a;
      Json& doc = std::get<Json>(m);
      if (nameTaken(doc, id))
        return BadRequest("Monitor name must be unique, \"" + doc["name"].get<std::string>() + "\" already exists.");
      doc["created_at"] = doc["updated_at"] = Now();
      st.objects[key(id)] = doc;
      return Answer{200, doc};
    }
    if (c.method == "DELETE") {
      if (!c.body.is_object() || !c.body.contains("ids") || !c.body["ids"].is_array()) return Undefined("ids", "array");
      Json out = Json::array();
      for (const auto& e : c.body["ids"]) {
        if (!e.is_string()) return Undefined("ids.0");
        // An unknown id is reported and does not fail the call: with only "a" stored, ids ["a",
        // "b"] answer deleted true for "a" and false for "b". An id given twice is false the
        // second time.
        const bool found = st.objects.erase(key(e.get<std::string>())) > 0;
        out.push_back({{"id", e}, {"deleted", found}});
      }
      return Answer{200, out};
    }
    if (c.method == "GET") {
      Json list = Json::array();
      for (const auto& [k, v] : st.objects)
        if (std::get<0>(k) == kMonitor && std::get<1>(k) == c.space) list.push_back(v);
      return Answer{200, {{"total", list.size()}, {"monitors", list}}};
    }
    return NotFound();
  }
  if (c.seg.size() != 4) return NotFound();
  const std::string& id = c.seg[3];
  auto it = st.objects.find(key(id));
  // Comes before the body is looked at, so an update of an unknown monitor is answered with 404
  // even if its body is bad.
  if (it == st.objects.end()) return missing(id);
  if (c.method == "GET") return Answer{200, it->second};
  if (c.method == "PUT") {
    auto m = MonitorFrom(st, c.body, id, c.space, &it->second);
    if (auto* a = std::get_if<Answer>(&m)) return *a;
    Json& doc = std::get<Json>(m);
    if (nameTaken(doc, id))
      return BadRequest("Monitor name must be unique, \"" + doc["name"].get<std::string>() + "\" already exists.");
    doc["created_at"] = it->second["created_at"];
    doc["updated_at"] = Now();
    // Counts on from the stored revision, so the first update of a new monitor answers 2. The
    // stored document is overwritten only afterwards, as it is still read here.
    doc["revision"] = it->second.value("revision", 1) + 1;
    it->second = doc;
    return Answer{200, doc};
  }
  return NotFound();
}

std::optional<Answer> PrivateLocations(State& st, const Call& c) {
  // The space part is empty whatever space the call names, so each space sees the same private
  // locations.
  auto key = [](const std::string& id) { return Key{kPrivateLocation, "", id}; };
  if (c.seg.size() == 3) {
    if (c.method == "GET") {
      Json list = Json::array();
      for (const auto& [k, v] : st.objects)
        if (std::get<0>(k) == kPrivateLocation) list.push_back(v);
      return Answer{200, list};
    }
    if (c.method != "POST") return NotFound();
    const Json& b = c.body;
    if (!b.is_object()) return BadRequest("[request body]: expected a plain object value, but found [null] instead.");
    for (const char* k : {"label", "agentPolicyId"})
      if (!b.contains(k) || !b[k].is_string() || b[k].get<std::string>().empty()) return Undefined(k);
    if (b.contains("tags")) {
      if (!b["tags"].is_array()) return Undefined("tags", "array");
      for (const auto& t : b["tags"])
        if (!t.is_string()) return Undefined("tags.0");
    }
    // geo may be left out, but if given it needs both lat and lon as numbers; half a position is
    // refused.
    if (b.contains("geo") && !(b["geo"].is_object() && b["geo"].contains("lat") && b["geo"]["lat"].is_number() &&
                               b["geo"].contains("lon") && b["geo"]["lon"].is_number()))
      return Undefined("geo.lat", "number");
    // Both the label and the agent policy have to be unused, since a policy serves one location
    // here.
    for (const auto& [k, v] : st.objects) {
      if (std::get<0>(k) != kPrivateLocation) continue;
      if (v["label"] == b["label"])
        return BadRequest("Private location with label " + b["label"].get<std::string>() + " already exists.");
      if (v["agentPolicyId"] == b["agentPolicyId"])
        return BadRequest("Private location with agentPolicyId " + b["agentPolicyId"].get<std::string>() +
                          " already exists.");
    }
    const std::string id = st.NewId();
    Json loc = {{"id", id},
                {"label", b["label"]},
                {"agentPolicyId", b["agentPolicyId"]},
                {"isServiceManaged", false},
                {"isInvalid", false},
                {"namespace", "default"}};
    if (b.contains("tags")) loc["tags"] = b["tags"];
    // Rebuilt from the two numbers, so other members of the caller's geo are not stored.
    if (b.contains("geo")) loc["geo"] = {{"lat", b["geo"]["lat"]}, {"lon", b["geo"]["lon"]}};
    st.objects[key(id)] = loc;
    return Answer{200, loc};
  }
  if (c.seg.size() != 4) return NotFound();
  const std::string& id = c.seg[3];
  if (c.method == "GET") {
    // Reading accepts an id or a label, while the delete below looks the key up directly and so
    // takes an id only.
    auto loc = id.empty() ? std::nullopt : FindLocation(st, id);
    if (!loc) return Answer{404, ErrorBody(404, "Private location with id or label " + id + " not found")};
    return Answer{200, *loc};
  }
  if (c.method == "DELETE") {
    auto it = st.objects.find(key(id));
    if (id.empty() || it == st.objects.end())
      return Answer{404, ErrorBody(404, "Private location with id " + id + " does not exist.")};
    // Private locations are shared by the spaces, so monitors of all spaces are counted, not just
    // those in the space of the call. Deleting a location in use would leave monitors whose next
    // update could no longer find it.
    int users = 0;
    for (const auto& [k, v] : st.objects) {
      if (std::get<0>(k) != kMonitor) continue;
      for (const auto& l : v["locations"])
        if (l.value("id", "") == id) ++users;
    }
    if (users > 0)
      return BadRequest("Private location with id " + id + " cannot be deleted because it is used by " +
                        std::to_string(users) + " monitor(s).");
    st.objects.erase(it);
    return Answer{200, nullptr};
  }
  return NotFound();
}

}  // namespace

// The length is tested first because the segments are then indexed. Other synthetics paths give
// nullopt, just like paths outside this API.
std::optional<Answer> SyntheticsRoutes(State& st, const Call& c) {
  if (c.seg.size() < 3 || c.seg[0] != "api" || c.seg[1] != "synthetics") return std::nullopt;
  if (c.seg[2] == "monitors") return Monitors(st, c);
  if (c.seg[2] == "private_locations") return PrivateLocations(st, c);
  return std::nullopt;
}

}  // namespace fakepravine
