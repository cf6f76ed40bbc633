/*
 * Answers the requests for saved objects, copies between spaces, dashboards, pipelines and short
 * URLs, all kept in the one State::objects map under different kinds. SavedObjectRoutes picks a
 * handler by the leading path segments, and the handler reads and writes the map directly. Direct
 * requests, imports, copies and dashboards share the key that ObjectKey builds, so an object
 * written through one is found through the others. Import, copy and the dashboard endpoints report
 * a failing object in their answer and go on with the rest, while an export stops at the first
 * object it cannot find.
 */
#include <sstream>

#include "testing/fakepravine/routes.h"

namespace fakepravine {

// Saved objects of a space, their import, export and copy between spaces, dashboards, Pipewick
// pipelines and short URLs, answered as Pravine does.
namespace {

using Key = std::tuple<std::string, std::string, std::string>;

// Serves two purposes: the icon Meta shows, and the list of types that an import, create or update
// accepts. Adding a type here therefore also makes it storable through those requests. Copies and
// dashboard imports do not consult it.
const std::map<std::string, std::string>& Icons() {
  // clang-format off
  static const std::map<std::string, std::string> icons = {
      {"index-pattern", "indexPatternApp"}, {"dashboard", "dashboardApp"}, {"visualization", "visualizeApp"},
      {"search", "discoverApp"},           {"lens", "lensApp"},           {"map", "gisApp"},
      {"tag", "tag"},                      {"config", "advancedSettingsApp"}};
  // clang-format on
  return icons;
}

// Type and id are joined into the last part of the key, so dashboard "a" is kept as "dashboard/a"
// and a lens "a" can exist beside it.
Key ObjectKey(const std::string& space, const std::string& type, const std::string& id) {
  return {kSavedObject, space, type + "/" + id};
}

Answer Missing(const std::string& type, const std::string& id) {
  return {404, ErrorBody(404, "Saved object [" + type + "/" + id + "] not found")};
}

bool Overwrite(const std::string& query) { return query.find("overwrite=true") != std::string::npos; }

// Describes an object in import results and copy conflicts. An unknown type gets an empty icon
// instead of failing, because the import builds its entry before it checks the type.
Json Meta(const Json& doc) {
  std::string type = doc.value("type", "");
  auto icon = Icons().find(type);
  // The is_object test must come first, since value() throws on anything but an object. A missing
  // title gives null, which the string test below leaves out.
  Json title =
      doc.contains("attributes") && doc["attributes"].is_object() ? doc["attributes"].value("title", Json()) : Json();
  Json meta = {{"icon", icon == Icons().end() ? "" : icon->second}};
  if (title.is_string()) meta["title"] = title;
  return meta;
}

// The stored form of a saved object.
Json Stored(const std::string& type, const std::string& id, const Json& attributes, const Json& references,
            const std::string& space) {
  // References that are not a list become an empty one. The version is the same constant for each
  // object and an update leaves it alone, so it cannot be used to tell whether an object changed.
  return {{"type", type},
          {"id", id},
          {"attributes", attributes},
          {"references", references.is_array() ? references : Json::array()},
          {"namespaces", {space}},
          {"updated_at", Now()},
          {"version", "WzEsMV0="}};
}

// The paths with three segments (_find, _export and _import) are tried first; what remains must
// name one object by type and id. The caller has checked that there are at least three segments.
std::optional<Answer> SavedObject(State& st, const Call& c) {
  const auto& seg = c.seg;
  const std::string& space = c.space;
  if (seg.size() == 3 && c.method == "GET" && seg[2] == "_find") {
    std::string type;
    std::istringstream q(c.query);
    // Cuts the raw query at "&"; from "page=1&type=lens" the type is "lens". When type is given
    // more than once, the last one counts.
    for (std::string part; std::getline(q, part, '&');)
      if (part.rfind("type=", 0) == 0) type = part.substr(5);
    if (type.empty())
      return Answer{400,
                    ErrorBody(400, "[request query.type]: expected at least one defined value but got [undefined]")};
    // Matches come in key order. The page numbers are constants: the whole result is in this one
    // answer, and total is its length.
    Json found = Json::array();
    // The kind is tested before the document is read, because other kinds need not have a type. A
    // saved object must have one: v is const here, and [] on a const object needs the member to
    // exist.
    for (const auto& [k, v] : st.objects)
      if (std::get<0>(k) == kSavedObject && std::get<1>(k) == space && v["type"] == type) found.push_back(v);
    return Answer{200, {{"page", 1}, {"per_page", 20}, {"total", found.size()}, {"saved_objects", found}}};
  }
  if (seg.size() == 3 && c.method == "POST" && seg[2] == "_export") {
    if (!c.body.is_object() || (!c.body.contains("type") && !c.body.contains("objects")))
      return Answer{400, ErrorBody(400, "Either `type` or `objects` are required.")};
    std::string lines;
    // Objects named one by one come first, in the order asked for, followed by those of the types.
    for (const auto& o : c.body.value("objects", Json::array())) {
      auto it = st.objects.find(ObjectKey(space, o.value("type", ""), o.value("id", "")));
      // One unknown object refuses the whole export, and the lines gathered so far are dropped.
      if (it == st.objects.end()) return Answer{400, ErrorBody(400, "Error fetching objects to export")};
      lines += it->second.dump() + "\n";
    }
    // A single string works as well as a list, because iterating over a JSON string visits the
    // string itself once.
    for (const auto& t : c.body.value("type", Json::array()))
      for (const auto& [k, v] : st.objects)
        if (std::get<0>(k) == kSavedObject && std::get<1>(k) == space && v["type"] == t) lines += v.dump() + "\n";
    // The body stays null so that the lines are sent as they are, one document to a line.
    return Answer{200, nullptr, lines, "application/ndjson"};
  }
  if (seg.size() == 3 && c.method == "POST" && seg[2] == "_import") {
    // The import reads the multipart part from the HTTP request, as the parsed body is null for
    // multipart requests.
    if (!c.http.is_multipart_form_data() || !c.http.has_file("file"))
      return Answer{400, ErrorBody(400, "[request body.file]: expected value of type [object] but got [undefined]")};
    const auto file = c.http.get_file_value("file");
    // ".ndjson" has 7 characters. The length is tested first because the subtraction would wrap
    // round for a shorter name.
    if (file.filename.size() < 7 || file.filename.substr(file.filename.size() - 7) != ".ndjson")
      return Answer{400, ErrorBody(400, "Invalid file extension " + file.filename)};
    // All lines are parsed before the first object is stored, so one unreadable line refuses the
    // file and leaves the stored objects unchanged.
    std::vector<Json> docs;
    std::istringstream in(file.content);
    for (std::string line; std::getline(in, line);) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      // With the last argument false, bad input gives a discarded value instead of an exception.
      Json doc = Json::parse(line, nullptr, false);
      if (doc.is_discarded() || !doc.is_object())
        return Answer{400, ErrorBody(400, "Unexpected token in JSON at line " + std::to_string(docs.size() + 1))};
      if (doc.contains("exportedCount")) continue;  // the export's summary line
      docs.push_back(std::move(doc));
    }
    Json errors = Json::array(), results = Json::array();
    // From here each document succeeds or fails by itself, and those that succeed stay stored
    // whatever happens to the others.
    for (const auto& doc : docs) {
      std::string type = doc.value("type", ""), id = doc.value("id", "");
      Json entry = {{"id", id}, {"type", type}, {"meta", Meta(doc)}};
      if (doc.contains("attributes") && doc["attributes"].is_object() && doc["attributes"].contains("title"))
        entry["title"] = doc["attributes"]["title"];
      // Tested before the conflict, so a document of an unknown type is reported as unsupported
      // even when overwriting.
      if (!Icons().count(type)) {
        entry["error"] = {{"type", "unsupported_type"}};
        errors.push_back(entry);
        continue;
      }
      auto key = ObjectKey(space, type, id);
      if (st.objects.count(key) && !Overwrite(c.query)) {
        entry["error"] = {{"type", "conflict"}};
        errors.push_back(entry);
        continue;
      }
      // Rebuilt from the attributes and references alone: the space is the request's, and the
      // namespaces and update time in the file are not taken over.
      st.objects[key] =
          Stored(type, id, doc.value("attributes", Json::object()), doc.value("references", Json::array()), space);
      Json ok = {{"id", id}, {"type", type}, {"meta", Meta(doc)}};
      // Set whenever the request asked for overwriting, also for an object that was not there
      // before.
      if (Overwrite(c.query)) ok["overwrite"] = true;
      results.push_back(ok);
    }
    // Three documents of which one conflicts give successCount 2 and success false, with both
    // successResults and errors present.
    Json answer = {{"successCount", results.size()}, {"success", errors.empty()}, {"warnings", Json::array()}};
    if (!results.empty()) answer["successResults"] = results;
    if (!errors.empty()) answer["errors"] = errors;
    return Answer{200, answer};
  }
  if (seg.size() != 4) return NotFound();
  const std::string &type = seg[2], &id = seg[3];
  auto key = ObjectKey(space, type, id);
  auto it = st.objects.find(key);
  if (c.method == "GET") return it == st.objects.end() ? Missing(type, id) : Answer{200, it->second};
  if (c.method == "DELETE") {
    if (it == st.objects.end()) return Missing(type, id);
    st.objects.erase(it);
    return Answer{200, Json::object()};
  }
  if (c.method == "POST" || c.method == "PUT") {
    if (!c.body.is_object() || !c.body.contains("attributes") || !c.body["attributes"].is_object())
      return Answer{400,
                    ErrorBody(400, "[request body.attributes]: expected value of type [object] but got [undefined]")};
    // Comes before the lookup, so a PUT for an unknown type gets 400 and not 404.
    if (!Icons().count(type))
      return Answer{400, ErrorBody(400, "Unsupported saved object type: '" + type + "': Bad Request")};
    if (c.method == "PUT") {
      if (it == st.objects.end()) return Missing(type, id);
      // Merges by top-level attribute: {"title":"a","hits":1} updated with {"title":"b"} becomes
      // {"title":"b","hits":1}. An attribute that is itself an object is replaced whole.
      for (const auto& [k, v] : c.body["attributes"].items()) it->second["attributes"][k] = v;
      if (c.body.contains("references")) it->second["references"] = c.body["references"];
      it->second["updated_at"] = Now();
      return Answer{200, it->second};
    }
    // A POST to a path ending in "/" has an empty id and gets a generated one.
    std::string new_id = id.empty() ? st.NewId() : id;
    // The key is built again because the id may just have been generated; the conflict check and
    // the store below must use the final one.
    key = ObjectKey(space, type, new_id);
    if (st.objects.count(key) && !Overwrite(c.query))
      return Answer{409, ErrorBody(409, "Saved object [" + type + "/" + new_id + "] conflict")};
    st.objects[key] = Stored(type, new_id, c.body["attributes"], c.body.value("references", Json::array()), space);
    return Answer{200, st.objects[key]};
  }
  return NotFound();
}

// Copies objects from the call's space to each space the body lists. The answer has one entry for
// each target, and a target or object that fails does not stop the others.
std::optional<Answer> CopySavedObjects(State& st, const Call& c) {
  if (c.method != "POST") return NotFound();
  if (!c.body.is_object() || !c.body.contains("spaces") || !c.body["spaces"].is_array() ||
      !c.body.contains("objects") || !c.body["objects"].is_array())
    return Answer{400, ErrorBody(400, "[request body.spaces]: expected value of type [array] but got [undefined]")};
  bool overwrite = c.body.value("overwrite", false);
  Json answer = Json::object();
  for (const auto& target_json : c.body["spaces"]) {
    std::string target = target_json.is_string() ? target_json.get<std::string>() : "";
    // Spaces are kept with an empty space part in their key, the form in which the server's
    // constructor stores "default".
    if (!st.objects.count({kSpace, "", target})) {
      // The extra pair of braces makes errors a list holding one object.
      answer[target] = {{"success", false},
                        {"successCount", 0},
                        {"errors",
                         {{{"statusCode", 404},
                           {"error", "Not Found"},
                           {"message", "Saved object [space/" + target + "] not found"}}}}};
      continue;
    }
    Json errors = Json::array();
    int count = 0;
    for (const auto& o : c.body["objects"]) {
      std::string type = o.value("type", ""), id = o.value("id", "");
      auto src = st.objects.find(ObjectKey(c.space, type, id));
      if (src == st.objects.end()) {
        errors.push_back({{"id", id}, {"type", type}, {"error", {{"type", "missing_references"}}}});
        continue;
      }
      auto dst = ObjectKey(target, type, id);
      // Copying into the source's own space finds the source itself here, so it is a conflict
      // unless overwrite is set.
      if (st.objects.count(dst) && !overwrite) {
        errors.push_back({{"id", id}, {"type", type}, {"error", {{"type", "conflict"}}}, {"meta", Meta(src->second)}});
        continue;
      }
      // Only the namespaces change; the copy keeps the attributes, references and update time of
      // the source.
      Json copy = src->second;
      copy["namespaces"] = {target};
      st.objects[dst] = copy;
      ++count;
    }
    // The count covers only what was stored: two objects with one conflict give successCount 1 and
    // success false.
    answer[target] = {{"success", errors.empty()}, {"successCount", count}};
    if (!errors.empty()) answer[target]["errors"] = errors;
  }
  return Answer{200, answer};
}

// "a,b" gives two parts and an empty text none. A comma at the end adds no part, but "a,,b" has an
// empty one in the middle.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, ',');) out.push_back(part);
  return out;
}

std::optional<Answer> Dashboards(State& st, const Call& c) {
  if (c.seg.size() != 4) return NotFound();
  if (c.method == "GET" && c.seg[3] == "export") {
    std::string ids;
    std::istringstream q(c.query);
    for (std::string part; std::getline(q, part, '&');)
      if (part.rfind("dashboard=", 0) == 0) ids = part.substr(10);
    // The query is as sent, so commas may still be escaped: "a%2Cb" becomes "a,b" before Split
    // sees it. Each pass removes one escape, which ends the loop.
    for (size_t p; (p = ids.find("%2C")) != std::string::npos;) ids.replace(p, 3, ",");
    if (ids.empty())
      return Answer{400,
                    ErrorBody(400, "[request query.dashboard]: expected value of type [string] but got [undefined]")};
    Json objects = Json::array();
    for (const auto& id : Split(ids)) {
      auto it = st.objects.find(ObjectKey(c.space, "dashboard", id));
      // A missing dashboard takes its place in the list as an error entry, and the answer as a
      // whole is still 200.
      if (it == st.objects.end()) {
        objects.push_back({{"id", id},
                           {"type", "dashboard"},
                           {"error", ErrorBody(404, "Saved object [dashboard/" + id + "] not found")}});
      } else {
        objects.push_back(it->second);
      }
    }
    return Answer{200, {{"version", st.opts.version}, {"objects", objects}}};
  }
  if (c.method == "POST" && c.seg[3] == "import") {
    if (!c.body.is_object() || !c.body.contains("objects") || !c.body["objects"].is_array())
      return Answer{400, ErrorBody(400, "[request body.objects]: expected value of type [array] but got [undefined]")};
    bool force = c.query.find("force=true") != std::string::npos;
    Json imported = Json::array();
    for (const auto& o : c.body["objects"]) {
      std::string type = o.value("type", ""), id = o.value("id", "");
      auto key = ObjectKey(c.space, type, id);
      // Without force an existing object is kept and reported as a 409 entry inside the 200
      // answer.
      if (st.objects.count(key) && !force) {
        imported.push_back(
            {{"id", id}, {"type", type}, {"error", ErrorBody(409, "Saved object [" + type + "/" + id + "] conflict")}});
        continue;
      }
      st.objects[key] =
          Stored(type, id, o.value("attributes", Json::object()), o.value("references", Json::array()), c.space);
      imported.push_back(st.objects[key]);
    }
    return Answer{200, {{"objects", imported}}};
  }
  return NotFound();
}

// Centrally managed pipelines are global: kept under the space "".
std::optional<Answer> Pipelines(State& st, const Call& c) {
  // The plural path only lists; the singular one reads, writes or deletes one pipeline by id.
  if (c.seg[2] == "pipelines") {
    if (c.method != "GET" || c.seg.size() != 3) return NotFound();
    Json list = Json::array();
    for (const auto& [k, v] : st.objects)
      if (std::get<0>(k) == kPipewickPipeline) {
        // A copy, so that leaving the definition and settings out of the listing does not remove
        // them from the stored pipeline.
        Json brief = v;
        brief.erase("pipeline");
        brief.erase("settings");
        list.push_back(brief);
      }
    return Answer{200, {{"pipelines", list}}};
  }
  if (c.seg.size() != 4) return NotFound();
  const std::string& id = c.seg[3];
  Key key{kPipewickPipeline, "", id};
  auto it = st.objects.find(key);
  auto missing = Answer{404, ErrorBody(404, "Pipeline [" + id + "] not found")};
  if (c.method == "GET") return it == st.objects.end() ? missing : Answer{200, it->second};
  if (c.method == "DELETE") {
    if (it == st.objects.end()) return missing;
    st.objects.erase(it);
    return Answer{204, nullptr};
  }
  if (c.method == "PUT") {
    if (!c.body.is_object() || !c.body.contains("pipeline") || !c.body["pipeline"].is_string())
      return Answer{400,
                    ErrorBody(400, "[request body.pipeline]: expected value of type [string] but got [undefined]")};
    // The id comes from the path and the username from the options, so a body that names either is
    // refused. With both present the message names id.
    if (c.body.contains("id") || c.body.contains("username"))
      return Answer{400, ErrorBody(400, "[request body." + std::string(c.body.contains("id") ? "id" : "username") +
                                            "]: definition for this key is missing")};
    // Creates or replaces the whole pipeline: settings or a description from an earlier PUT are
    // gone when this body leaves them out.
    Json doc = {{"id", id},
                {"description", c.body.value("description", "")},
                {"pipeline", c.body["pipeline"]},
                {"username", st.opts.username},
                {"last_modified", Now()}};
    if (c.body.contains("settings")) doc["settings"] = c.body["settings"];
    st.objects[key] = doc;
    return Answer{204, nullptr};
  }
  return NotFound();
}

std::optional<Answer> ShortUrls(State& st, const Call& c) {
  if (c.method != "POST" || c.seg.size() != 2) return NotFound();
  if (!c.body.is_object() || !c.body.contains("locatorId") || !c.body["locatorId"].is_string())
    return Answer{400, ErrorBody(400, "[request body.locatorId]: expected value of type [string] but got [undefined]")};
  std::string slug = c.body.value("slug", "");
  if (slug.empty()) slug = st.NewId();
  // Short URLs are keyed by id, so a slug already in use can only be found by going through them.
  // They have no space in their key, which makes a slug unique across spaces.
  for (const auto& [k, v] : st.objects)
    if (std::get<0>(k) == kShortUrl && v["slug"] == slug)
      return Answer{409, ErrorBody(409, "Slug \"" + slug + "\" already exists.")};
  // Drawn after the slug: on a fresh fake, a request without a slug gets slug "fake-1" and id
  // "fake-2".
  std::string id = st.NewId();
  Json doc = {
      {"id", id},
      {"slug", slug},
      {"accessCount", 0},
      {"accessDate", 0},
      {"createDate", 0},
      {"locator",
       {{"id", c.body["locatorId"]}, {"version", st.opts.version}, {"state", c.body.value("params", Json::object())}}}};
  st.objects[{kShortUrl, "", id}] = doc;
  return Answer{200, doc};
}

}  // namespace

// The size tests guard the indexing. Other paths under /api/spaces return nullopt here so that
// another group can answer them, whereas a claimed path gets a 404 from its handler when nothing
// fits.
std::optional<Answer> SavedObjectRoutes(State& st, const Call& c) {
  const auto& seg = c.seg;
  if (seg.size() >= 3 && seg[0] == "api" && seg[1] == "saved_objects") return SavedObject(st, c);
  if (seg.size() == 3 && seg[0] == "api" && seg[1] == "spaces" && seg[2] == "_copy_saved_objects")
    return CopySavedObjects(st, c);
  if (seg.size() >= 3 && seg[0] == "api" && seg[1] == "pravine" && seg[2] == "dashboards") return Dashboards(st, c);
  if (seg.size() >= 3 && seg[0] == "api" && seg[1] == "pipewick" && (seg[2] == "pipeline" || seg[2] == "pipelines"))
    return Pipelines(st, c);
  if (seg.size() >= 2 && seg[0] == "api" && seg[1] == "short_url") return ShortUrls(st, c);
  return std::nullopt;
}

}  // namespace fakepravine
