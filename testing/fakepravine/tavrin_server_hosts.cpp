/*
 * Answers the listing, creation, reading, updating and deletion of server hosts kept in the shared
 * State. TavrinServerHostRoutes lets through only paths of this resource and hands them to Host,
 * which routes by path length and method. A body passes BadHost before anything is read from it,
 * and a new or changed document is stored only after KeepOneDefault has run with it, so a refused
 * body leaves the stored hosts as they were.
 */
#include "testing/fakepravine/tavrin.h"

namespace fakepravine {
namespace {

// Server hosts are not space-scoped: kept under the space "".
auto HostKey(const std::string& id) { return std::make_tuple(std::string(kTavrinServerHost), std::string(), id); }

// The members of a create or update body as Tavrin types them: none takes null.
constexpr Typed kHostTypes[] = {
    {"name", "string"},        {"id", "string"},           {"proxy_id", "string"},
    {"is_default", "boolean"}, {"is_internal", "boolean"}, {"is_preconfigured", "boolean"},
};

// `create` makes name and host_urls compulsory; an update is checked only for the members it
// carries, since Host keeps the stored value of the rest.
std::optional<Answer> BadHost(const Json& body, bool create) {
  if (!body.is_object())
    return Answer{400, ErrorBody(400, "[request body]: expected a plain object value, but found [null] instead.")};
  if (auto bad = CheckTypes(body, kHostTypes)) return bad;
  if ((create || body.contains("name")) && (!body.contains("name") || !body["name"].is_string()))
    return Answer{400, ErrorBody(400, "[request body.name]: expected value of type [string] but got [undefined]")};
  if (create || body.contains("host_urls")) {
    const Json urls = body.value("host_urls", Json());
    // A missing, null or non-array value already makes ok false, and so does an empty list; the
    // loop then adds that each entry is text.
    bool ok = urls.is_array() && !urls.empty();
    for (const auto& u : urls) ok = ok && u.is_string();
    if (!ok)
      return Answer{400, ErrorBody(400, "[request body.host_urls]: array size is [0], but cannot be smaller than [1]")};
  }
  return std::nullopt;
}

Answer Host(State& st, const Call& c) {
  auto missing = [](const std::string& id) {
    return Answer{404, ErrorBody(404, "Tavrin server host " + id + " not found")};
  };
  if (c.seg.size() == 3) {
    if (c.method == "GET") return {200, tavrin::ListPage(st, kTavrinServerHost)};
    if (c.method != "POST") return NotFound();
    if (auto bad = BadHost(c.body, true)) return *bad;
    const std::string id = tavrin::GivenOrNewId(st, c.body);
    if (st.objects.count(HostKey(id))) return {409, ErrorBody(409, "Tavrin server host " + id + " already exists")};
    // is_preconfigured is false whatever the body says, and a proxy_id not given is answered as
    // null.
    Json doc = {{"id", id},
                {"name", c.body["name"]},
                {"host_urls", tavrin::UrlsInServerForm(c.body["host_urls"])},
                {"is_default", c.body.value("is_default", false)},
                {"is_internal", c.body.value("is_internal", false)},
                {"is_preconfigured", false},
                {"proxy_id", c.body.value("proxy_id", Json())}};
    tavrin::KeepOneDefault(st, kTavrinServerHost, id, doc, {"is_default"});
    st.objects[HostKey(id)] = doc;
    return {200, {{"item", doc}}};
  }
  if (c.seg.size() != 4) return NotFound();
  const std::string& id = c.seg[3];
  auto it = st.objects.find(HostKey(id));
  if (it == st.objects.end()) return missing(id);
  if (c.method == "GET") return {200, {{"item", it->second}}};
  if (c.method == "DELETE") {
    st.objects.erase(it);
    return {200, {{"id", id}}};
  }
  if (c.method != "PUT") return NotFound();
  if (auto bad = BadHost(c.body, false)) return *bad;
  Json doc = it->second;
  for (const char* k : {"name", "host_urls", "is_default", "is_internal", "proxy_id"})
    if (c.body.contains(k)) doc[k] = c.body[k];
  // Must follow the loop, which has just copied the URLs as sent; this puts them in the form a
  // create stores.
  if (c.body.contains("host_urls")) doc["host_urls"] = tavrin::UrlsInServerForm(c.body["host_urls"]);
  tavrin::KeepOneDefault(st, kTavrinServerHost, id, doc, {"is_default"});
  it->second = doc;
  return {200, {{"item", doc}}};
}

}  // namespace

// nullopt leaves other paths to the caller; a matching one gets an answer in every case.
std::optional<Answer> TavrinServerHostRoutes(State& st, const Call& c) {
  if (!(c.seg.size() >= 3 && c.seg[0] == "api" && c.seg[1] == "tavrin" && c.seg[2] == "tavrin_server_hosts"))
    return std::nullopt;
  return Host(st, c);
}

}  // namespace fakepravine
