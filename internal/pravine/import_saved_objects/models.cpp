// The import answer read from its JSON, and the detail of a failed import.
#include "internal/pravine/import_saved_objects/import_saved_objects.h"

#include <nlohmann/json.hpp>

namespace pravine::import_saved_objects {

namespace {

// Decodes the answer of an import into ResponseModel and words its errors for the user. FromJson
// checks the top-level members and passes each list to List, which calls OneError or OneSuccess
// per element; those read their members through Text and Meta. Absent or null members take
// defaults, while the first member of a wrong kind ends the decoding. The place is handed down and
// extended on the way, so this function can report "cannot decode errors[2].meta.title: expected a
// string".
common::Error Wrong(const std::string& where, const char* kind) {
  return common::Error("cannot decode " + where + ": expected " + kind);
}

// A text member; absent or null is "".
common::Result<std::string> Text(const nlohmann::json& j, const char* key, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return std::string();
  if (!it->is_string()) return Wrong(where + "." + key, "a string");
  return it->get<std::string>();
}

common::Result<ImportMeta> Meta(const nlohmann::json& j, const std::string& where) {
  ImportMeta m;
  auto it = j.find("meta");
  if (it == j.end() || it->is_null()) return m;
  if (!it->is_object()) return Wrong(where + ".meta", "an object");
  auto icon = Text(*it, "icon", where + ".meta");
  if (!icon.ok()) return icon.error();
  auto title = Text(*it, "title", where + ".meta");
  if (!title.ok()) return title.error();
  return ImportMeta{*icon, *title};
}

// Keeps an absent list apart from an empty one: absent or null gives an empty optional, [] gives
// an optional holding an empty vector. The state later shows the first as null and the second as
// an empty list.
template <class T>
common::Result<std::optional<std::vector<T>>> List(const nlohmann::json& j, const char* key,
                                                   common::Result<T> (*one)(const nlohmann::json&,
                                                                            const std::string&)) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return std::optional<std::vector<T>>();
  if (!it->is_array()) return Wrong(key, "a list");
  std::vector<T> out;
  for (size_t i = 0; i < it->size(); ++i) {
    const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
    // Needed because find on a JSON value that is not an object just reports nothing found: a bare
    // string in the list would otherwise decode as an entry with all members empty.
    if (!(*it)[i].is_object()) return Wrong(where, "an object");
    auto e = one((*it)[i], where);
    if (!e.ok()) return e.error();
    out.push_back(std::move(*e));
  }
  return std::optional<std::vector<T>>(std::move(out));
}

common::Result<ImportError> OneError(const nlohmann::json& j, const std::string& where) {
  ImportError e;
  // Pairs each JSON key with a pointer to the field it fills, so that the three members share one
  // check.
  for (auto [key, field] : {std::pair{"id", &e.ID}, std::pair{"type", &e.Type}, std::pair{"title", &e.Title}}) {
    auto v = Text(j, key, where);
    if (!v.ok()) return v.error();
    *field = *v;
  }
  if (auto err = j.find("error"); err != j.end() && !err->is_null()) {
    if (!err->is_object()) return Wrong(where + ".error", "an object");
    auto t = Text(*err, "type", where + ".error");
    if (!t.ok()) return t.error();
    e.ErrorType = *t;
  }
  auto meta = Meta(j, where);
  if (!meta.ok()) return meta.error();
  e.Meta = *meta;
  return e;
}

common::Result<ImportSuccess> OneSuccess(const nlohmann::json& j, const std::string& where) {
  ImportSuccess s;
  for (auto [key, field] :
       {std::pair{"id", &s.ID}, std::pair{"type", &s.Type}, std::pair{"destinationId", &s.DestinationID}}) {
    auto v = Text(j, key, where);
    if (!v.ok()) return v.error();
    *field = *v;
  }
  auto meta = Meta(j, where);
  if (!meta.ok()) return meta.error();
  s.Meta = *meta;
  return s;
}

}  // namespace

std::string ImportError::String() const {
  // The entry's own title wins and the meta title stands in when it is empty, for example
  // "[conflict] error on [dashboard] with ID [d1] and title [Sales]".
  return "[" + ErrorType + "] error on [" + Type + "] with ID [" + ID + "] and title [" +
         (Title.empty() ? Meta.Title : Title) + "]";
}

common::Result<ResponseModel> ResponseModel::FromJson(const nlohmann::json& j) {
  if (!j.is_object()) return Wrong("the import response", "an object");
  ResponseModel r;
  if (auto s = j.find("success"); s != j.end() && !s->is_null()) {
    // An absent or null member leaves Success false, so such an answer is handled as an
    // unsuccessful import.
    if (!s->is_boolean()) return Wrong("success", "a boolean");
    r.Success = s->get<bool>();
  }
  if (auto c = j.find("successCount"); c != j.end() && !c->is_null()) {
    // Only integer JSON numbers pass; 3.0 is parsed as a floating-point number and is refused.
    if (!c->is_number_integer()) return Wrong("successCount", "an integer");
    r.SuccessCount = c->get<int64_t>();
  }
  auto errors = List<ImportError>(j, "errors", OneError);
  if (!errors.ok()) return errors.error();
  r.Errors = std::move(*errors);
  auto results = List<ImportSuccess>(j, "successResults", OneSuccess);
  if (!results.ok()) return results.error();
  r.SuccessResults = std::move(*results);
  return r;
}

// Numbers count from 0 and so match the positions in the `errors` attribute. With no errors the
// result is the closing sentence alone.
std::string ErrorsDetail(const std::vector<ImportError>& errors) {
  std::string out;
  for (size_t i = 0; i < errors.size(); ++i)
    out += "import error [" + std::to_string(i) + "]: " + errors[i].String() + "\n";
  return out + "see the `errors` attribute for the full resposne";
}

}  // namespace pravine::import_saved_objects
