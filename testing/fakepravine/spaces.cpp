/*
 * Serves the list, create, read, replace and delete calls for spaces from the shared State.
 * SpaceRoutes matches the path and Space does the work, telling the collection from a single space
 * by the number of path segments. Both writes go through the same two steps: invalid() checks the
 * body, then stored() fills in the members the caller left out, and that order matters because
 * stored() reads the name as a string.
 */
#include "testing/fakepravine/routes.h"

namespace fakepravine {
namespace {

// The members of a space body as the route's validation types them; none takes null.
constexpr Typed kSpaceMembers[] = {
    {"id", "string"},         {"name", "string"},     {"description", "string"},     {"initials", "string"},
    {"color", "string"},      {"imageUrl", "string"}, {"disabledFeatures", "array"}, {"disabledFeatures/*", "string"},
    {"_reserved", "boolean"},
};

// Spaces are global (kept under the space ""); the default space exists from the start and is reserved.
Answer Space(State& st, const Call& c) {
  const std::string& method = c.method;
  const std::vector<std::string>& seg = c.seg;
  const Json& body = c.body;
  auto key = [](const std::string& id) { return std::make_tuple(std::string(kSpace), std::string(), id); };
  // Gives the 400 for a bad body, or nullopt. Callers read body["id"] without a test of their own,
  // so this has to run before they do.
  auto invalid = [&]() -> std::optional<Answer> {
    if (!body.is_object())
      return Answer{400, ErrorBody(400, "[request body]: expected a plain object value, but found [null] instead.")};
    for (const char* k : {"id", "name"})
      if (!body.contains(k) || !body[k].is_string())
        return Answer{400, ErrorBody(400, std::string("[request body.") + k +
                                              "]: expected value of type [string] but got [undefined]")};
    if (auto bad = CheckTypes(body, kSpaceMembers)) return bad;
    if (body.contains("initials") && (!body["initials"].is_string() || body["initials"].get<std::string>().size() > 2))
      return Answer{
          400,
          ErrorBody(400, "[request body.initials]: value has length [3] but it must have a maximum length of [2].")};
    return std::nullopt;
  };
  // Takes the document by value, so the defaults go into a copy and the request body stays as
  // sent.
  auto stored = [](Json doc) {
    // Pravine fills the avatar from the name when the caller gives none.
    if (!doc.contains("disabledFeatures")) doc["disabledFeatures"] = Json::array();
    if (!doc.contains("initials")) {
      // Takes the first character of up to two words, in upper case: "site ops team" gives "SO",
      // "alpha" gives "A", and a name of spaces gives an empty text.
      std::string initials;
      bool start = true;
      for (char c : doc["name"].get<std::string>()) {
        if (c == ' ')
          start = true;
        else if (start && initials.size() < 2)
          initials += static_cast<char>(std::toupper(static_cast<unsigned char>(c))), start = false;
        else
          start = false;
      }
      doc["initials"] = initials;
    }
    if (!doc.contains("color")) doc["color"] = "#54B399";
    return doc;
  };
  auto missing = [](const std::string& id) {
    return Answer{404, ErrorBody(404, "Saved object [space/" + id + "] not found")};
  };
  if (seg.size() == 3) {
    if (method == "GET") {
      Json list = Json::array();
      // The default space leads the list; the loop below skips it so that it is not listed twice.
      if (auto d = st.objects.find(key("default")); d != st.objects.end()) list.push_back(d->second);
      for (const auto& [k, v] : st.objects)
        if (std::get<0>(k) == kSpace && std::get<2>(k) != "default") list.push_back(v);
      return {200, list};
    }
    if (method != "POST") return {404, ErrorBody(404, "Not Found")};
    if (auto bad = invalid()) return *bad;
    std::string id = body["id"];
    if (st.objects.count(key(id)))
      return {409, ErrorBody(409, "A space with the identifier " + id + " already exists.")};
    Json doc = stored(body);
    st.objects[key(id)] = doc;
    return {200, doc};
  }
  if (seg.size() != 4) return {404, ErrorBody(404, "Not Found")};
  const std::string& id = seg[3];
  auto it = st.objects.find(key(id));
  if (method == "GET") return it == st.objects.end() ? missing(id) : Answer{200, it->second};
  if (method == "DELETE") {
    if (it == st.objects.end()) return missing(id);
    if (id == "default") return {400, ErrorBody(400, "The default space cannot be deleted because it is reserved.")};
    st.objects.erase(it);
    return {204, nullptr};
  }
  if (method == "PUT") {
    // The checks run in this order, so a bad body or an id mismatch is answered with 400 even when
    // the space does not exist.
    if (auto bad = invalid()) return *bad;
    if (body["id"] != id) return {400, ErrorBody(400, "Space ID in the path must match the ID in the body")};
    if (it == st.objects.end()) return missing(id);
    // A PUT replaces the space: a description left out is gone afterwards, and a colour left out
    // goes back to the default.
    Json doc = stored(body);
    // A stored _reserved flag outlives the replacement, whatever the body says about it.
    if (it->second.contains("_reserved")) doc["_reserved"] = it->second["_reserved"];
    it->second = doc;
    return {200, doc};
  }
  return {404, ErrorBody(404, "Not Found")};
}

}  // namespace

std::optional<Answer> SpaceRoutes(State& st, const Call& c) {
  if (!(c.seg.size() >= 3 && c.seg[0] == "api" && c.seg[1] == "spaces" && c.seg[2] == "space")) return std::nullopt;
  return Space(st, c);
}

}  // namespace fakepravine
