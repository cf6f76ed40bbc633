/*
 * Serves the output endpoints of the fake: list, create, read, update and delete over the shared
 * State. BadOutput vets a create or update body before anything is stored; then hosts are brought
 * to server form, KeepOneDefault takes the default flags off the other outputs, and the document
 * is written. A create stores the body plus defaults, while an update lays the sent members over a
 * copy of the stored document.
 */
#include <algorithm>

#include "testing/fakepravine/tavrin.h"

namespace fakepravine {
namespace {

// Outputs are not space-scoped: kept under the space "".
auto OutputKey(const std::string& id) { return std::make_tuple(std::string(kTavrinOutput), std::string(), id); }

// The members of a create or update body as Tavrin types them (those of the search-engine and
// Pipewick kinds): the YAML and the TLS settings take null, no other text or switch does.
constexpr Typed kOutputTypes[] = {
    {"name", "string"},
    {"id", "string"},
    {"ca_sha256", "string"},
    {"ca_trusted_fingerprint", "string"},
    {"config_yaml", "string", true},
    {"proxy_id", "string"},
    {"preset", "string"},
    {"is_default", "boolean"},
    {"is_default_monitoring", "boolean"},
    {"is_internal", "boolean"},
    {"is_preconfigured", "boolean"},
    {"ssl", "object", true},
    {"ssl/certificate", "string"},
    {"ssl/key", "string"},
    {"ssl/verification_mode", "string"},
    {"ssl/certificate_authorities", "array"},
};

// A create must bring type, name and hosts; an update is checked only for those it sends. Since
// null fails all three checks, an update can't erase them.
std::optional<Answer> BadOutput(const Json& body, bool create) {
  if (!body.is_object())
    return Answer{400, ErrorBody(400, "[request body]: expected a plain object value, but found [null] instead.")};
  if (auto bad = CheckTypes(body, kOutputTypes)) return bad;
  if (create || body.contains("type")) {
    static const std::vector<std::string> kinds = {"ferrisk", "remote_ferrisk", "pipewick", "kafka"};
    if (!body.contains("type") || !body["type"].is_string() ||
        std::find(kinds.begin(), kinds.end(), body["type"].get<std::string>()) == kinds.end())
      return Answer{400,
                    ErrorBody(400, "[request body.type]: expected one of [ferrisk, remote_ferrisk, pipewick, kafka]")};
  }
  if ((create || body.contains("name")) && (!body.contains("name") || !body["name"].is_string()))
    return Answer{400, ErrorBody(400, "[request body.name]: expected value of type [string] but got [undefined]")};
  if (create || body.contains("hosts")) {
    const Json hosts = body.value("hosts", Json());
    // The array test is needed because looping over a single JSON string visits that string
    // itself, which would pass.
    bool ok = hosts.is_array() && !hosts.empty();
    for (const auto& h : hosts) ok = ok && h.is_string();
    if (!ok) return Answer{400, ErrorBody(400, "[request body.hosts]: expected a non-empty array of strings")};
  }
  return std::nullopt;
}

// A member sent as null is not kept.
Json WithoutNulls(Json doc) {
  // erase hands back the next position, so the loop can go on. Only top-level members go; a null
  // inside ssl stays.
  for (auto it = doc.begin(); it != doc.end();) it = it->is_null() ? doc.erase(it) : std::next(it);
  return doc;
}

Answer Output(State& st, const Call& c) {
  auto missing = [](const std::string& id) { return Answer{404, ErrorBody(404, "Output " + id + " not found")}; };
  if (c.seg.size() == 3) {
    if (c.method == "GET") return {200, tavrin::ListPage(st, kTavrinOutput)};
    if (c.method != "POST") return NotFound();
    if (auto bad = BadOutput(c.body, true)) return *bad;
    const std::string id = tavrin::GivenOrNewId(st, c.body);
    if (st.objects.count(OutputKey(id))) return {409, ErrorBody(409, "Output with id " + id + " already exists")};
    Json doc = WithoutNulls(c.body);
    doc["id"] = id;
    if (doc.contains("hosts")) doc["hosts"] = tavrin::UrlsInServerForm(doc["hosts"]);
    if (!doc.contains("is_default")) doc["is_default"] = false;
    if (!doc.contains("is_default_monitoring")) doc["is_default_monitoring"] = false;
    // Overwrites whatever the create body sent for this member.
    doc["is_preconfigured"] = false;
    // If output a is the default and b is created with is_default true, a drops to false. A false
    // flag clears nothing, so there may be no default.
    tavrin::KeepOneDefault(st, kTavrinOutput, id, doc, {"is_default", "is_default_monitoring"});
    st.objects[OutputKey(id)] = doc;
    return {200, {{"item", doc}}};
  }
  if (c.seg.size() != 4) return NotFound();
  const std::string& id = c.seg[3];
  auto it = st.objects.find(OutputKey(id));
  if (it == st.objects.end()) return missing(id);
  if (c.method == "GET") return {200, {{"item", it->second}}};
  if (c.method == "DELETE") {
    st.objects.erase(it);
    return {200, {{"id", id}}};
  }
  if (c.method != "PUT") return NotFound();
  if (auto bad = BadOutput(c.body, false)) return *bad;
  // The path alone names the output, so the stored id and its key can't drift apart.
  if (c.body.contains("id")) return {400, ErrorBody(400, "[request body.id]: definition for this key is missing")};
  Json doc = it->second;
  for (const auto& [k, v] : c.body.items()) {
    // null removes a member and anything else replaces it whole: sending ssl with one setting
    // drops the others stored there.
    if (v.is_null())
      doc.erase(k);
    else
      doc[k] = k == "hosts" ? tavrin::UrlsInServerForm(v) : v;
  }
  tavrin::KeepOneDefault(st, kTavrinOutput, id, doc, {"is_default", "is_default_monitoring"});
  // The iterator is still valid because KeepOneDefault changes values and neither adds nor removes
  // objects.
  it->second = doc;
  return {200, {{"item", doc}}};
}

}  // namespace

std::optional<Answer> TavrinOutputRoutes(State& st, const Call& c) {
  if (!(c.seg.size() >= 3 && c.seg[0] == "api" && c.seg[1] == "tavrin" && c.seg[2] == "outputs")) return std::nullopt;
  return Output(st, c);
}

}  // namespace fakepravine
