// Data views ("/api/data_views/data_view"): kept whole under their own space; a view shared with
// other spaces (its "namespaces") is found from those too. Custom labels and popularity counts of
// single fields change through ".../{id}/fields".
#include <set>

#include "testing/fakepravine/routes.h"

namespace fakepravine {
namespace {

Answer BadRequest(const std::string& message) { return {400, ErrorBody(400, message)}; }
Answer Missing(const std::string& id) {
  return {404, ErrorBody(404, "Saved object [index-pattern/" + id + "] not found")};
}

// An update takes fewer keys than a create: "id", "namespaces", "version" and "fieldAttrs" are not
// in kUpdateKeys, so an update that names one of them gets a 400. Labels and counts of an existing
// view go through UpdateFields instead.
const std::set<std::string> kCreateKeys = {
    "allowNoIndex",    "fieldAttrs",    "fieldFormats",  "fields", "id",   "name",     "namespaces",
    "runtimeFieldMap", "sourceFilters", "timeFieldName", "title",  "type", "typeMeta", "version"};
const std::set<std::string> kUpdateKeys = {"allowNoIndex",  "fieldFormats",  "fields", "name", "runtimeFieldMap",
                                           "sourceFilters", "timeFieldName", "title",  "type", "typeMeta"};

// The first key of `view` that `allowed` does not hold, as Pravine's validation words it.
std::optional<Answer> UnknownKey(const Json& view, const std::set<std::string>& allowed) {
  // Json objects iterate in key order, so of several unknown keys the alphabetically first is
  // reported: "alpha" before "zeta", whatever their order in the body.
  for (const auto& [k, _] : view.items())
    if (!allowed.count(k)) return BadRequest("[request body.data_view." + k + "]: definition for this key is missing");
  return std::nullopt;
}

// The members of a create or update body as Pravine's route validation types them: none takes null.
constexpr Typed kViewMembers[] = {
    {"override", "boolean"},
    {"refresh_fields", "boolean"},
    {"data_view/title", "string"},
    {"data_view/name", "string"},
    {"data_view/id", "string"},
    {"data_view/timeFieldName", "string"},
    {"data_view/version", "string"},
    {"data_view/type", "string"},
    {"data_view/allowNoIndex", "boolean"},
    {"data_view/sourceFilters", "array"},
    {"data_view/sourceFilters/*/value", "string"},
    {"data_view/namespaces", "array"},
    {"data_view/namespaces/*", "string"},
    {"data_view/fieldAttrs", "object"},
    {"data_view/fieldAttrs/*/customLabel", "string"},
    {"data_view/fieldAttrs/*/customDescription", "string"},
    {"data_view/fieldAttrs/*/count", "number"},
    {"data_view/runtimeFieldMap", "object"},
    {"data_view/runtimeFieldMap/*/type", "string"},
    {"data_view/runtimeFieldMap/*/script", "object"},
    {"data_view/runtimeFieldMap/*/script/source", "string"},
    {"data_view/fieldFormats", "object"},
    {"data_view/fieldFormats/*/id", "string"},
    {"data_view/fieldFormats/*/params", "object"},
    {"data_view/fieldFormats/*/params/pattern", "string"},
    {"data_view/fieldFormats/*/params/urlTemplate", "string"},
    {"data_view/fieldFormats/*/params/labelTemplate", "string"},
    {"data_view/fieldFormats/*/params/inputFormat", "string"},
    {"data_view/fieldFormats/*/params/outputFormat", "string"},
    {"data_view/fieldFormats/*/params/outputPrecision", "number"},
    {"data_view/fieldFormats/*/params/includeSpaceWithSuffix", "boolean"},
    {"data_view/fieldFormats/*/params/useShortSuffix", "boolean"},
    {"data_view/fieldFormats/*/params/timezone", "string"},
    {"data_view/fieldFormats/*/params/fieldType", "string"},
    {"data_view/fieldFormats/*/params/colors", "array"},
    {"data_view/fieldFormats/*/params/colors/*/range", "string"},
    {"data_view/fieldFormats/*/params/colors/*/regex", "string"},
    {"data_view/fieldFormats/*/params/colors/*/text", "string"},
    {"data_view/fieldFormats/*/params/colors/*/background", "string"},
    {"data_view/fieldFormats/*/params/fieldLength", "number"},
    {"data_view/fieldFormats/*/params/transform", "string"},
    {"data_view/fieldFormats/*/params/lookupEntries", "array"},
    {"data_view/fieldFormats/*/params/lookupEntries/*/key", "string"},
    {"data_view/fieldFormats/*/params/lookupEntries/*/value", "string"},
    {"data_view/fieldFormats/*/params/unknownKeyValue", "string"},
    {"data_view/fieldFormats/*/params/type", "string"},
    {"data_view/fieldFormats/*/params/width", "number"},
    {"data_view/fieldFormats/*/params/height", "number"},
};

// Shared by create and update. The caller must already know that the body is an object holding a
// "data_view" object, since a const Json may not be indexed by a key it lacks.
std::optional<Answer> Refused(const Json& body) {
  if (auto a = CheckTypes(body, kViewMembers)) return a;
  const Json& view = body["data_view"];
  // CheckTypes has already proved the title a string; on another type get would throw. A missing
  // title passes here: Create demands one beforehand, Update keeps the stored one.
  if (view.contains("title") && view["title"].get<std::string>().empty())
    return BadRequest("[request body.data_view.title]: value has length [0] but it must have a minimum length of [1].");
  return std::nullopt;
}

using Objects = std::map<std::tuple<std::string, std::string, std::string>, Json>;

// The view `id` as seen from `space`: its own, or one of another space shared with this one.
Objects::iterator Find(State& st, const std::string& space, const std::string& id) {
  // The space's own view wins over a shared one with the same id, and is found even when its
  // "namespaces" does not list the space.
  auto own = st.objects.find({kDataView, space, id});
  if (own != st.objects.end()) return own;
  // The space is the middle part of the key, so an id alone cannot be looked up and the map is
  // scanned. A view "v1" kept under "a" with "namespaces" ["a", "b"] is found from "b" here; if
  // several match, the first space in key order wins.
  for (auto it = st.objects.begin(); it != st.objects.end(); ++it) {
    if (std::get<0>(it->first) != kDataView || std::get<2>(it->first) != id) continue;
    for (const auto& ns : it->second.value("namespaces", Json::array()))
      if (ns == space || ns == "*") return it;
  }
  return st.objects.end();
}

Answer Create(State& st, const Call& c) {
  if (!c.body.is_object() || !c.body.contains("data_view") || !c.body["data_view"].is_object())
    return BadRequest("[request body.data_view]: expected a plain object value, but found [undefined] instead.");
  const Json& in = c.body["data_view"];
  if (!in.contains("title"))
    return BadRequest("[request body.data_view.title]: expected value of type [string] but got [undefined]");
  if (auto a = UnknownKey(in, kCreateKeys)) return *a;
  // Has to come before the reads below: value() throws when "override" or "id" is present with a
  // type other than its default's.
  if (auto a = Refused(c.body)) return *a;
  const bool override = c.body.value("override", false);
  // A view of the same title is refused, or replaced when asked.
  for (auto it = st.objects.begin(); it != st.objects.end(); ++it) {
    // Titles compete only among views kept under this space; one shared from another space may
    // bear the same title.
    if (std::get<0>(it->first) != kDataView || std::get<1>(it->first) != c.space) continue;
    if (it->second.value("title", "") != in["title"]) continue;
    if (!override) return BadRequest("Duplicate data view: " + in["title"].get<std::string>());
    // Erasing invalidates the iterator, so the loop must end here rather than step on.
    st.objects.erase(it);
    break;
  }
  // With "override" the new view takes the body's id or a new one, not the id of the view it
  // replaced.
  const std::string id = in.value("id", st.NewId());
  if (st.objects.count({kDataView, c.space, id}))
    return {409, ErrorBody(409, "Saved object [index-pattern/" + id + "] conflict")};
  // Defaults come first and the body's members then replace them whole. A body with "namespaces"
  // ["b"] thus drops the creating space from the list, though the view is still kept under that
  // space's key.
  Json view = {{"id", id},
               {"version", "WzEsMV0="},
               {"sourceFilters", Json::array()},
               {"fieldAttrs", Json::object()},
               {"runtimeFieldMap", Json::object()},
               {"fieldFormats", Json::object()},
               {"fields", Json::object()},
               {"typeMeta", Json::object()},
               {"allowNoIndex", false},
               {"namespaces", Json::array({c.space})}};
  for (const auto& [k, v] : in.items()) view[k] = v;
  st.objects[{kDataView, c.space, id}] = view;
  return {200, {{"data_view", view}}};
}

// `view` is the stored object itself, so changes last without being written back. The checks all
// come before the first change, which leaves the view as it was when the body is refused.
Answer Update(Json& view, const Call& c) {
  if (!c.body.is_object() || !c.body.contains("data_view") || !c.body["data_view"].is_object())
    return BadRequest("[request body.data_view]: expected a plain object value, but found [undefined] instead.");
  const Json& in = c.body["data_view"];
  if (auto a = UnknownKey(in, kUpdateKeys)) return *a;
  if (auto a = Refused(c.body)) return *a;
  // Members are replaced, not merged: with "a" and "b" in the stored "runtimeFieldMap", a body
  // whose map holds only "a" removes "b". Members the body leaves out stay.
  for (const auto& [k, v] : in.items()) view[k] = v;
  view["version"] = "WzIsMV0=";
  return {200, {{"data_view", view}}};
}

// ".../{id}/fields": what Pravine keeps of single fields, custom labels and popularity counts,
// merged into the view's "fieldAttrs" (a null member removes it).
Answer UpdateFields(Json& view, const Call& c) {
  if (!c.body.is_object() || !c.body.contains("fields") || !c.body["fields"].is_object())
    return BadRequest("[request body.fields]: expected value of type [object] but got [undefined]");
  Json& attrs = view["fieldAttrs"];
  // Indexing adds a null when the view has no "fieldAttrs", which must become an object before
  // names are looked up in it.
  if (!attrs.is_object()) attrs = Json::object();
  for (const auto& [name, f] : c.body["fields"].items()) {
    if (!f.is_object()) return BadRequest("[request body.fields." + name + "]: expected value of type [object]");
    for (const auto& [k, v] : f.items()) {
      if (k != "customLabel" && k != "count")
        return BadRequest("[request body.fields." + name + "." + k + "]: definition for this key is missing");
      if (v.is_null()) {
        // Indexing without this test would add an entry for the name, so taking away a label that
        // was never set changes nothing.
        if (attrs.contains(name)) attrs[name].erase(k);
      } else {
        attrs[name][k] = v;
      }
    }
    // A field whose last attribute went loses its entry as well: "price" with {"customLabel":
    // "Cost"} becomes {} when the label is set to null, and is then dropped.
    if (attrs.contains(name) && attrs[name].empty()) attrs.erase(name);
  }
  view["version"] = "WzMsMV0=";
  return {200, {{"data_view", view}}};
}

}  // namespace

// nullopt means only that the path is not under data views; past the first test each outcome is an
// answer, 404 for unsupported methods and longer paths included.
std::optional<Answer> DataViewRoutes(State& st, const Call& c) {
  const auto& seg = c.seg;
  if (!(seg.size() >= 3 && seg[0] == "api" && seg[1] == "data_views" && seg[2] == "data_view")) return std::nullopt;
  if (seg.size() == 3) {
    if (c.method == "POST") return Create(st, c);
    return NotFound();
  }
  if (seg.size() != 4 && !(seg.size() == 5 && seg[4] == "fields" && c.method == "POST")) return NotFound();
  const std::string& id = seg[3];
  auto it = Find(st, c.space, id);
  // The lookup precedes the choice by method, so an unknown id gets the saved-object message even
  // for a method that is not supported.
  if (it == st.objects.end()) return Missing(id);
  // Five segments are always a POST to "fields" by now; this must stay ahead of the plain POST
  // below, which would take it for an update of the view.
  if (seg.size() == 5) return UpdateFields(it->second, c);
  if (c.method == "GET") return Answer{200, {{"data_view", it->second}}};
  if (c.method == "POST") return Update(it->second, c);
  if (c.method == "DELETE") {
    // `it` may point to a view kept under another space, in which case the delete removes it for
    // all the spaces that share it.
    st.objects.erase(it);
    return Answer{200, nullptr};
  }
  return NotFound();
}

}  // namespace fakepravine
