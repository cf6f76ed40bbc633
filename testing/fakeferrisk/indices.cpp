// Indices: create, get, delete, mappings, settings and aliases, as a real server stores and answers
// them. Stored document of kind "index":
//   {"settings": {flat "index.*" keys, values as strings or string arrays},
//    "mappings": {...normalized...}, "aliases": {name: {...}}}
// Mappings are kept in the form the server answers them (NormalizeField).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <set>

#include "testing/fakeferrisk/internal.h"

namespace fakeferrisk {

using namespace internal;

namespace {

// Draws 22 characters from a 64-character alphabet. The counter is added to the clock value so
// that two calls within the same clock tick still start from different seeds. The modulo adds no
// bias, since 64 divides the generator's 32-bit range evenly.
std::string RandomId() {
  static const char* chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  static std::atomic<unsigned> counter{0};
  std::mt19937 rng(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()) + counter++);
  std::string out;
  for (int i = 0; i < 22; ++i) out.push_back(chars[rng() % 64]);
  return out;
}

// The stored form's member, or null; never inserts.
const Json& Member(const Json& doc, const char* key) {
  // Static because the function returns a reference: a local null would be gone by the time the
  // caller reads it. As null is not an object, calls can be nested, and a gap at any level ends in
  // this same null.
  static const Json null;
  if (!doc.is_object()) return null;
  auto it = doc.find(key);
  return it == doc.end() ? null : *it;
}

// Falls back to "_na_", the text the error replies here also use for an index that has no uuid.
std::string Uuid(const Json& index) {
  const Json& v = Member(Member(index, "settings"), "index.uuid");
  return v.is_string() ? v.get<std::string>() : "_na_";
}

Reply IndexNotFound(const std::string& name) {
  return ErrorReply(
      404, "index_not_found_exception", "no such index [" + name + "]",
      {{"resource.type", "index_or_alias"}, {"resource.id", name}, {"index_uuid", "_na_"}, {"index", name}});
}

// Empty when valid; else the reason's tail.
std::string NameProblem(const std::string& n) {
  // Has to come first, since the checks below read n[0]. The order of the checks also decides
  // which reason is reported: "_Foo" is refused for its first character, not for its capital
  // letter.
  if (n.empty()) return "must not be empty";
  if (n == "." || n == "..") return "must not be '.' or '..'";
  if (n[0] == '_' || n[0] == '-' || n[0] == '+') return "must not start with '_', '-', or '+'";
  for (char c : n) {
    if (std::string(" \"*,/<>?\\|").find(c) != std::string::npos)
      return "must not contain the following characters [' ', '\"', '*', ',', '/', '<', '>', '?', '\\', '|']";
  }
  if (n.find('#') != std::string::npos) return "must not contain '#'";
  if (n.find(':') != std::string::npos) return "must not contain ':'";
  // Looks at ASCII capitals only; bytes of multi-byte characters pass.
  for (char c : n) {
    if (c >= 'A' && c <= 'Z') return "must be lowercase";
  }
  // The length is counted in bytes, so 255 is accepted and 256 gives "(256 > 255)".
  if (n.size() > 255) return "index name is too long, (" + std::to_string(n.size()) + " > 255)";
  return "";
}

// NormalizeField refuses a type that is not in this set. "object" has to stay in it, because Kind
// gives that answer for a definition without a type.
const std::set<std::string>& KnownTypes() {
  // clang-format off
  static const std::set<std::string> t = {
      "text", "keyword", "match_only_text", "wildcard", "constant_keyword", "long", "integer", "short", "byte",
      "double", "float", "half_float", "scaled_float", "unsigned_long", "date", "date_nanos", "boolean", "binary",
      "object", "nested", "flattened", "ip", "geo_point", "geo_shape", "point", "shape", "completion",
      "search_as_you_type", "token_count", "dense_vector", "sparse_vector", "rank_feature", "rank_features", "alias",
      "join", "percolator", "integer_range", "float_range", "long_range", "double_range", "date_range", "ip_range",
      "version", "histogram", "aggregate_metric_double", "semantic_text", "passthrough"};
  // clang-format on
  return t;
}

// The keys allowed at the top of a mapping; NormalizeMappings refuses a mapping that has any
// other.
const std::set<std::string>& RootMappingKeys() {
  static const std::set<std::string> k = {"properties",        "dynamic",
                                          "_source",           "_meta",
                                          "_routing",          "runtime",
                                          "dynamic_templates", "date_detection",
                                          "numeric_detection", "dynamic_date_formats",
                                          "enabled",           "subobjects",
                                          "_field_names",      "_data_stream_timestamp"};
  return k;
}

Reply MapperError(const std::string& reason) { return ErrorReply(400, "mapper_parsing_exception", reason); }

// A definition without "type" counts as an object field. If "type" is present it must be a string,
// because value() throws on another kind; NormalizeField checks this before it calls here.
std::string Kind(const Json& def) { return def.is_object() ? def.value("type", "object") : "object"; }
bool IsObjectKind(const std::string& k) { return k == "object" || k == "nested"; }

// Turns true into "true" and false into "false"; text such as "strict" is left as it is. It serves
// both the root mapping and object fields.
void NormalizeDynamic(Json& def) {
  auto it = def.find("dynamic");
  if (it != def.end() && it->is_boolean()) *it = it->get<bool>() ? "true" : "false";
}

// Declared ahead because NormalizeField and NormalizeProperties call each other, one level of the
// mapping at a time.
std::optional<Reply> NormalizeProperties(Json& props, const std::string& prefix);

// A field definition in the form the server answers with: object fields with sub-fields lose
// "type": "object", "dynamic" becomes text, a single copy_to target a list.
std::optional<Reply> NormalizeField(Json& def, const std::string& path) {
  if (!def.is_object())
    return MapperError("Expected map for property [type] on field [" + path + "] but got a class java.lang.String");
  // Checked before Kind is called, which needs a string here.
  auto type = def.find("type");
  if (type != def.end() && !type->is_string())
    return MapperError("No handler for type [" + type->dump() + "] declared on field [" + path + "]");
  std::string kind = Kind(def);
  if (!KnownTypes().count(kind))
    return MapperError("No handler for type [" + kind + "] declared on field [" + path + "]");
  // Object and nested fields end in this block. The checks after it are for leaf fields, which may
  // have "fields" but not "properties".
  if (IsObjectKind(kind)) {
    NormalizeDynamic(def);
    if (def.contains("properties")) {
      if (!def["properties"].is_object())
        return MapperError("Expected map for property [properties] on field [" + path + "]");
      // The recursion extends the path with a dot, so "name" inside "user" is reported as
      // "user.name".
      if (auto e = NormalizeProperties(def["properties"], path + ".")) return e;
      // An empty field list is dropped before the type is settled below, so {"properties": {}}
      // ends up as {"type": "object"}.
      if (def["properties"].empty()) def.erase("properties");
    }
    // An object field keeps exactly one of the two: {"type": "object", "properties": {"a": ...}}
    // loses its type, and {} gains "type": "object". A nested field keeps its type in both cases,
    // as nothing else would tell it from an object.
    if (kind == "object") {
      if (def.contains("properties")) {
        def.erase("type");
      } else {
        def["type"] = "object";
      }
    }
    return std::nullopt;
  }
  if (def.contains("properties"))
    return MapperError("unknown parameter [properties] on mapper [" + path + "] of type [" + kind + "]");
  // One copy_to target is kept as a list of one.
  if (auto to = def.find("copy_to"); to != def.end() && to->is_string()) *to = Json::array({*to});
  if (def.contains("fields")) {
    if (!def["fields"].is_object()) return MapperError("Expected map for property [fields] on field [" + path + "]");
    for (auto& [name, sub] : def["fields"].items()) {
      // A sub-field must name its type. Without this check NormalizeField would take a missing
      // type to mean "object".
      if (!sub.is_object() || !sub.contains("type"))
        return MapperError("No type specified for field [" + path + "." + name + "]");
      if (auto e = NormalizeField(sub, path + "." + name)) return e;
    }
  }
  return std::nullopt;
}

// Rewrites the definitions in place and stops at the first error, leaving earlier ones already
// changed, so a caller must drop the value on failure. The prefix is empty at the root and
// otherwise ends in a dot.
std::optional<Reply> NormalizeProperties(Json& props, const std::string& prefix) {
  for (auto& [name, def] : props.items()) {
    if (auto e = NormalizeField(def, prefix + name)) return e;
  }
  return std::nullopt;
}

std::optional<Reply> NormalizeMappings(Json& m) {
  // A null mapping is taken as an empty one, so callers can rely on an object after success.
  if (m.is_null()) {
    m = Json::object();
    return std::nullopt;
  }
  if (!m.is_object()) return MapperError("Failed to parse mapping: mapping must be an object");
  // Unknown keys are gathered before failing, so that one reply names them all; {"foo": 1} is
  // reported as "[foo : 1]".
  std::string unknown;
  for (auto& [k, v] : m.items()) {
    if (!RootMappingKeys().count(k))
      unknown += (unknown.empty() ? "" : ", ") + std::string("[") + k + " : " + v.dump() + "]";
  }
  if (!unknown.empty()) return MapperError("Root mapping definition has unsupported parameters:  " + unknown);
  // The root's members are of their kinds: null is taken only for a runtime field, which an update
  // removes so.
  if (auto it = m.find("dynamic"); it != m.end() && !it->is_boolean() && !it->is_string())
    return MapperError("Failed to parse mapping: [dynamic] must be a boolean or a string, found [" +
                       std::string(it->type_name()) + "]");
  // These members are optional, but a null is refused like any other value that is not an object.
  for (const char* k : {"runtime", "_meta", "_source", "_routing"}) {
    if (auto it = m.find(k); it != m.end() && !it->is_object())
      return MapperError(std::string("Failed to parse mapping: [") + k + "] must be an object, found [" +
                         it->type_name() + "]");
  }
  if (m.contains("runtime")) {
    // Null definitions are let through so that PutMapping can read them as removals.
    for (const auto& [field, def] : m["runtime"].items()) {
      if (!def.is_object() && !def.is_null())
        return MapperError("Failed to parse mapping: runtime field [" + field + "] must be an object");
    }
  }
  // Runs after the kind check above, so the value is a boolean or a string by now.
  NormalizeDynamic(m);
  if (m.contains("properties")) {
    if (!m["properties"].is_object()) return MapperError("Expected map for property [properties] on the root mapping");
    if (auto e = NormalizeProperties(m["properties"], "")) return e;
    // The root mapping is written without an empty field list.
    if (m["properties"].empty()) m.erase("properties");
  }
  return std::nullopt;
}

// Declared ahead for the mutual recursion with MergeField, which mirrors the pair of Normalize
// functions.
std::optional<Reply> MergeProperties(Json& have, const Json& add, const std::string& prefix);

// Merges one definition into an existing one in place. Both should be in normalized form, and
// after an error "have" may be partly merged, which is why PutMapping passes in copies.
std::optional<Reply> MergeField(Json& have, const Json& add, const std::string& path) {
  std::string a = Kind(have), b = Kind(add);
  // A type can't change. Going from "text" to "keyword" gets the second message; a change that
  // crosses between object and leaf, or that involves "nested", gets the first.
  if (a != b) {
    if (IsObjectKind(a) != IsObjectKind(b) || a == "nested" || b == "nested")
      return ErrorReply(400, "illegal_argument_exception",
                        "can't merge a non object mapping [" + path + "] with an object mapping");
    return ErrorReply(400, "illegal_argument_exception",
                      "mapper [" + path + "] cannot be changed from type [" + a + "] to [" + b + "]");
  }
  for (const auto& [k, v] : add.items()) {
    // Sub-fields are merged by name, so those the request leaves out are kept. Any other parameter
    // takes the new value whole, and so does a "properties" or "fields" that the existing
    // definition lacks.
    if ((k == "properties" || k == "fields") && have.contains(k) && have[k].is_object() && v.is_object()) {
      if (auto e = MergeProperties(have[k], v, path + ".")) return e;
    } else {
      have[k] = v;
    }
  }
  // Restores the rule of NormalizeField, which the loop above can break. Merging {"type":
  // "object"} into a field with sub-fields copies the type in, and adding sub-fields to an empty
  // object leaves the old type behind; both are put right here.
  if (a == "object") {
    if (have.contains("properties") && !have["properties"].empty()) {
      have.erase("type");
    } else {
      have["type"] = "object";
    }
  }
  return std::nullopt;
}

// A new name is copied in as given, so "add" must already be normalized; a name that exists goes
// through MergeField.
std::optional<Reply> MergeProperties(Json& have, const Json& add, const std::string& prefix) {
  for (const auto& [name, def] : add.items()) {
    if (!have.contains(name)) {
      have[name] = def;
    } else if (auto e = MergeField(have[name], def, prefix + name)) {
      return e;
    }
  }
  return std::nullopt;
}

// A setting key as stored: "index." in front.
std::string IndexKey(const std::string& k) { return k.rfind("index.", 0) == 0 ? k : "index." + k; }

// Flat, prefixed, stored form of a settings object as given in a request.
Json NormalizeSettings(const Json& in) {
  // Flattening comes first, because the prefix belongs on the full dotted key and not on each
  // level. "number_of_replicas" and "index.number_of_replicas" end as the same key, and the one
  // visited later wins.
  Json flat = Json::object();
  FlattenInto(in, "", flat);
  Json out = Json::object();
  for (auto& [k, v] : flat.items()) out[IndexKey(k)] = v;
  return out;
}

// Checks that a setting is a whole number of at least min. Absent and null both pass: on creation
// null gives way to the default, and on an update it removes the setting.
std::optional<Reply> CheckCountSetting(const Json& settings, const std::string& key, long min) {
  auto it = settings.find(key);
  if (it == settings.end() || it->is_null()) return std::nullopt;
  // Numbers and strings are checked as the same text, so 2 and "2" both pass, while true becomes
  // "true" and fails to parse.
  std::string v = it->is_string() ? it->get<std::string>() : it->dump();
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  // The empty test is needed because strtol stops at the terminator of an empty string, which
  // would look like a full parse. For "1x" it stops at the x, and the value is refused.
  if (v.empty() || *end != '\0')
    return ErrorReply(400, "illegal_argument_exception", "Failed to parse value [" + v + "] for setting [" + key + "]");
  if (n < min)
    return ErrorReply(400, "illegal_argument_exception",
                      "Failed to parse value [" + v + "] for setting [" + key + "] must be >= " + std::to_string(min));
  return std::nullopt;
}

// Tells which settings are fixed once the index exists. PutSettings refuses these, while
// CreateIndex accepts them.
bool IsStaticSetting(const std::string& key) {
  // clang-format off
  static const std::vector<std::string> exact = {
      "index.number_of_shards", "index.number_of_routing_shards", "index.codec", "index.routing_partition_size",
      "index.load_fixed_bitset_filters_eagerly", "index.shard.check_on_startup", "index.mapping.coerce",
      "index.store.type", "index.mode", "index.uuid", "index.creation_date", "index.version.created",
      "index.provided_name", "index.soft_deletes.enabled"};
  // clang-format on
  if (std::find(exact.begin(), exact.end(), key) != exact.end()) return true;
  // These two groups are fixed as a whole, whatever follows the prefix.
  return key.rfind("index.sort.", 0) == 0 || key.rfind("index.analysis.", 0) == 0;
}

// An alias follows the naming rules of an index and may not share a name with one, as both are
// looked up by the same expressions. CreateIndex makes the opposite check, against existing
// aliases.
std::optional<Reply> CheckAliasName(Store& store, const std::string& alias) {
  if (auto p = NameProblem(alias); !p.empty())
    return ErrorReply(400, "invalid_alias_name_exception", "Invalid alias name [" + alias + "]: " + p);
  if (store.Find(kIndex, alias))
    return ErrorReply(
        400, "invalid_alias_name_exception",
        "Invalid alias name [" + alias + "]: an index or data stream exists with the same name as the alias");
  return std::nullopt;
}

// Compares with the text "true", since settings are stored as strings.
bool IsHidden(const Json& index) { return Member(Member(index, "settings"), "index.hidden") == "true"; }

// Documents a test put in by hand may lack members; the handlers rely on all three objects.
void Complete(std::map<std::string, Json>& all) {
  // Changes the store itself. Handlers read members with [] on const documents, which, unlike on
  // mutable ones, must not be done for a missing key; this therefore has to run before such reads.
  // Members that are already objects are left alone.
  for (auto& [name, doc] : all) {
    if (!doc.is_object()) doc = Json::object();
    for (const char* k : {"settings", "mappings", "aliases"}) {
      if (!doc[k].is_object()) doc[k] = Json::object();
    }
  }
}

// When error is set, names is empty. Otherwise each name is the key of a stored index, so handlers
// dereference the result of Find without testing it.
struct Resolved {
  std::vector<std::string> names;
  std::optional<Reply> error;
};

// An index expression: names, aliases, "*" patterns, "_all", comma lists; "-x" removes.
Resolved Resolve(Call& c, const std::string& expr, bool aliases_ok = true) {
  Resolved out;
  bool ignore_unavailable = c.Flag("ignore_unavailable", false, out.error);
  bool allow_no_indices = c.Flag("allow_no_indices", true, out.error);
  if (out.error) return out;
  // A reference into the store, so that Complete repairs the stored documents and not a copy.
  auto& all = c.store.Kind(kIndex);
  Complete(all);
  std::set<std::string> picked;
  bool wildcard = false;
  std::vector<std::string> parts = SplitComma(expr);
  // An empty expression stands for every index, which is how the routes without an {index} part
  // reach them.
  if (parts.empty()) parts.push_back("_all");
  for (const auto& part : parts) {
    // An exclusion takes away what earlier parts have picked, so order counts: "a*,-ab*" drops
    // ab1, while "-ab*,a*" keeps it.
    if (part.size() > 1 && part[0] == '-' && part.find('*') != std::string::npos) {
      for (auto it = picked.begin(); it != picked.end();)
        it = Glob(part.substr(1), *it) ? picked.erase(it) : std::next(it);
      continue;
    }
    if (part == "_all" || part.find('*') != std::string::npos) {
      wildcard = true;
      std::string pat = part == "_all" ? "*" : part;
      for (const auto& [name, doc] : all) {
        // Hidden indices and those starting with a dot are skipped unless the pattern itself
        // starts with a dot.
        bool visible = !(IsHidden(doc) || name[0] == '.') || pat[0] == '.';
        if (visible && Glob(pat, name)) picked.insert(name);
        if (aliases_ok) {
          for (const auto& [alias, def] : doc["aliases"].items()) {
            // A matching alias picks its index even where the index's own name was skipped as
            // hidden. The bare "*", which also stands for "_all", passes over hidden aliases.
            if (Glob(pat, alias) && (pat != "*" || !def.value("is_hidden", false))) picked.insert(name);
          }
        }
      }
      continue;
    }
    // An exact name is taken before aliases are tried, and it finds hidden indices too.
    if (all.count(part)) {
      picked.insert(part);
      continue;
    }
    bool found = false;
    if (aliases_ok) {
      // There is no early exit, because one alias may point to several indices and all of them are
      // wanted.
      for (const auto& [name, doc] : all) {
        if (doc["aliases"].contains(part)) {
          picked.insert(name);
          found = true;
        }
      }
    }
    // One unknown name fails the whole expression, even if other parts matched, unless
    // ignore_unavailable is set.
    if (!found && !ignore_unavailable) {
      out.error = IndexNotFound(part);
      return out;
    }
  }
  // By default "log*" with no match gives an empty list and no error; allow_no_indices=false turns
  // that into a 404. Exclusions alone, such as "-a*", don't count as a wildcard, so they fail even
  // by default. With ignore_unavailable the empty list is accepted in each case.
  if (picked.empty() && (!allow_no_indices || !wildcard) && !ignore_unavailable) {
    out.error = IndexNotFound(expr.empty() ? "_all" : expr);
    return out;
  }
  // Coming from a set, the names are sorted and free of duplicates, even if a name and its alias
  // were both given.
  out.names.assign(picked.begin(), picked.end());
  return out;
}

// A bad flat_settings value is reported through err, so callers test it after their loop and
// before they reply.
Json SettingsOut(Call& c, const Json& flat, std::optional<Reply>& err) {
  bool f = c.Flag("flat_settings", false, err);
  return f ? flat : Unflatten(flat);
}

// ---- handlers ----

Reply CreateIndex(Call& c) {
  const std::string& name = c.Var("index");
  // Needed for the alias check below, which reads "aliases" from every stored index.
  Complete(c.store.Kind(kIndex));
  if (auto p = NameProblem(name); !p.empty())
    return ErrorReply(400, "invalid_index_name_exception", "Invalid index name [" + name + "], " + p,
                      {{"index_uuid", "_na_"}, {"index", name}});
  std::optional<Reply> err;
  CheckTimeParams(c, {"master_timeout", "timeout"}, err);
  if (err) return *err;
  if (auto w = c.Param("wait_for_active_shards")) {
    // On serverless the parameter is refused whatever its value, so this comes before the check of
    // its form.
    if (c.server.BuildFlavor() == "serverless")
      return ErrorReply(400, "illegal_argument_exception",
                        "Parameter validation failed for [/" + name +
                            "]: The http parameter [wait_for_active_shards] (with value [" + *w +
                            "]) is not permitted when running in serverless mode");
    // Accepts "all", "index-setting" or digits. The empty value is ruled out by hand because
    // all_of is true for an empty range. The value is only checked; nothing here waits.
    bool ok = *w == "all" || *w == "index-setting" || (!w->empty() && std::all_of(w->begin(), w->end(), ::isdigit));
    if (!ok) return ErrorReply(400, "illegal_argument_exception", "cannot parse ActiveShardCount[" + *w + "]");
  }
  // Tested before the body is read, so an existing index is reported even when the body is also
  // wrong.
  if (const Json* have = c.store.Find(kIndex, name)) {
    std::string id = name + "/" + Uuid(*have);
    return ErrorReply(400, "resource_already_exists_exception", "index [" + id + "] already exists",
                      {{"index_uuid", Uuid(*have)}, {"index", name}});
  }
  for (const auto& [other, doc] : c.store.Kind(kIndex)) {
    if (doc["aliases"].contains(name))
      return ErrorReply(400, "invalid_index_name_exception",
                        "Invalid index name [" + name + "], already exists as alias",
                        {{"index_uuid", "_na_"}, {"index", name}});
  }
  // A request without a body creates an index from the defaults.
  Json body = c.Body(err, Json::object());
  if (err) return *err;
  if (!body.is_object()) return ErrorReply(400, "parse_exception", "Failed to parse content to map");
  for (const auto& [k, v] : body.items()) {
    if (k != "settings" && k != "mappings" && k != "aliases")
      return ErrorReply(400, "parse_exception", "unknown key [" + k + "] for create index");
  }
  Json settings = NormalizeSettings(body.value("settings", Json::object()));
  if (auto e = CheckCountSetting(settings, "index.number_of_shards", 1)) return *e;
  if (auto e = CheckCountSetting(settings, "index.number_of_replicas", 0)) return *e;
  // Nulls are dropped before the defaults are added, so {"number_of_replicas": null} ends up as
  // "1" like a setting that was not given.
  for (auto it = settings.begin(); it != settings.end();) it = it->is_null() ? settings.erase(it) : std::next(it);
  // The defaults a real server writes into every new index.
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  Json defaults = {{"index.creation_date", std::to_string(now.count())},
                   {"index.number_of_shards", "1"},
                   {"index.number_of_replicas", "1"},
                   {"index.provided_name", name},
                   {"index.uuid", RandomId()},
                   {"index.version.created", "8521000"}};
  if (c.server.BuildFlavor() != "serverless")
    defaults["index.routing.allocation.include._tier_preference"] = "data_content";
  for (const auto& [k, v] : defaults.items()) {
    // The request's value wins over a default, except for the four keys named here, which are
    // written by the server and replace whatever was sent.
    if (!settings.contains(k) || k == "index.uuid" || k == "index.creation_date" || k == "index.provided_name" ||
        k == "index.version.created")
      settings[k] = v;
  }

  Json mappings = body.value("mappings", Json::object());
  if (auto e = NormalizeMappings(mappings)) return *e;

  Json aliases = Json::object();
  if (body.contains("aliases")) {
    if (!body["aliases"].is_object()) return ErrorReply(400, "parse_exception", "key [aliases] must be an object");
    for (const auto& [alias, def] : body["aliases"].items()) {
      // CheckAliasName can't catch this case, since the new index is not in the store yet.
      if (alias == name)
        return ErrorReply(
            400, "invalid_alias_name_exception",
            "Invalid alias name [" + alias + "]: an index or data stream exists with the same name as the alias");
      if (auto e = CheckAliasName(c.store, alias)) return *e;
      // The definition is written straight into the new entry through the last argument; on an
      // error the whole local object is discarded.
      if (auto e = NormalizeAlias(alias, def, aliases[alias])) return *e;
    }
  }
  // The only write of the new index, placed after all the checks, so a refused request doesn't
  // create it.
  c.store.Put(kIndex, name, {{"settings", settings}, {"mappings", mappings}, {"aliases", aliases}});
  return Reply::Of(200, {{"acknowledged", true}, {"shards_acknowledged", true}, {"index", name}});
}

Reply GetIndex(Call& c) {
  std::optional<Reply> err;
  auto res = Resolve(c, c.Var("index"));
  if (res.error) return *res.error;
  std::set<std::string> features = {"aliases", "mappings", "settings"};
  if (auto f = c.Param("features")) {
    features.clear();
    // Each feature may be given with or without the underscore. Another name is kept but matches
    // none of the tests below, so it adds nothing to the reply.
    for (const auto& x : SplitComma(*f))
      features.insert(x == "_aliases" ? "aliases" : x == "_mappings" ? "mappings" : x == "_settings" ? "settings" : x);
  }
  Json out = Json::object();
  for (const auto& name : res.names) {
    const Json& doc = *c.store.Find(kIndex, name);
    Json entry = Json::object();
    if (features.count("aliases")) entry["aliases"] = doc["aliases"];
    if (features.count("mappings")) entry["mappings"] = doc["mappings"];
    if (features.count("settings")) entry["settings"] = SettingsOut(c, doc["settings"], err);
    out[name] = entry;
  }
  if (err) return *err;
  return Reply::Of(200, out);
}

Reply DeleteIndex(Call& c) {
  Complete(c.store.Kind(kIndex));
  std::optional<Reply> err;
  CheckTimeParams(c, {"master_timeout", "timeout"}, err);
  if (err) return *err;
  std::vector<std::string> names;
  // Does not use Resolve, because a deletion must name concrete indices: patterns and aliases are
  // refused. Names are gathered first and erased after the loop, so "a,missing" deletes nothing
  // when it ends in a 404.
  for (const auto& part : SplitComma(c.Var("index"))) {
    if (part == "_all" || part.find('*') != std::string::npos)
      return ErrorReply(400, "illegal_argument_exception", "Wildcard expressions or all indices are not allowed");
    if (c.store.Find(kIndex, part)) {
      names.push_back(part);
      continue;
    }
    for (const auto& [n, doc] : c.store.Kind(kIndex)) {
      if (doc["aliases"].contains(part))
        return ErrorReply(400, "illegal_argument_exception",
                          "The provided expression [" + part +
                              "] matches an alias, specify the corresponding concrete indices instead.");
    }
    if (!c.Flag("ignore_unavailable", false, err)) return IndexNotFound(part);
  }
  for (const auto& n : names) c.store.Erase(kIndex, n);
  return Reply::Of(200, {{"acknowledged", true}});
}

Reply GetMapping(Call& c) {
  auto res = Resolve(c, c.Var("index"));
  if (res.error) return *res.error;
  Json out = Json::object();
  // An index without any mapping is still listed, with an empty object.
  for (const auto& n : res.names) out[n] = {{"mappings", (*c.store.Find(kIndex, n))["mappings"]}};
  return Reply::Of(200, out);
}

Reply PutMapping(Call& c) {
  std::optional<Reply> err;
  CheckTimeParams(c, {"master_timeout", "timeout"}, err);
  if (err) return *err;
  auto res = Resolve(c, c.Var("index"));
  if (res.error) return *res.error;
  if (c.req.body.empty())
    return ErrorReply(400, "action_request_validation_exception", "Validation Failed: 1: mapping source is missing;");
  Json body = c.Body(err);
  if (err) return *err;
  // Normalizing once up front gives MergeField the form it expects, and a bad mapping is refused
  // before any index is looked at.
  if (auto e = NormalizeMappings(body)) return *e;
  // All or nothing: merge into copies first.
  std::map<std::string, Json> merged;
  for (const auto& n : res.names) {
    // A copy, so a conflict in a later index leaves this one as it was.
    Json m = (*c.store.Find(kIndex, n))["mappings"];
    for (const auto& [k, v] : body.items()) {
      if (k == "properties") {
        // The stored form leaves out an empty field list, so it has to be created again before
        // merging.
        if (!m.contains("properties")) m["properties"] = Json::object();
        if (auto e = MergeProperties(m["properties"], v, "")) return *e;
      } else if (k == "runtime" && v.is_object()) {
        // Runtime fields merge one by one; a field given as null is removed.
        Json& runtime = m["runtime"];
        // The [] above adds a null when the mapping has no runtime fields yet; this turns it into
        // an object.
        if (!runtime.is_object()) runtime = Json::object();
        for (const auto& [field, def] : v.items()) {
          if (def.is_null()) {
            runtime.erase(field);
          } else {
            runtime[field] = def;
          }
        }
        if (runtime.empty()) m.erase("runtime");
      } else {
        // Other root keys are replaced whole: a new "_meta" doesn't keep entries of the old one.
        m[k] = v;
      }
    }
    // Undoes the empty list created above when the merge added nothing to it.
    if (m.contains("properties") && m["properties"].empty()) m.erase("properties");
    merged[n] = std::move(m);
  }
  // Reached once every merge has succeeded, so the indices change together or not at all.
  for (auto& [n, m] : merged) (*c.store.Find(kIndex, n))["mappings"] = std::move(m);
  return Reply::Of(200, {{"acknowledged", true}});
}

Reply GetSettings(Call& c) {
  std::optional<Reply> err;
  auto res = Resolve(c, c.Var("index"));
  if (res.error) return *res.error;
  std::vector<std::string> filters = SplitComma(c.Var("name"));
  Json out = Json::object();
  for (const auto& n : res.names) {
    Json flat = Json::object();
    for (const auto& [k, v] : (*c.store.Find(kIndex, n))["settings"].items()) {
      bool keep = filters.empty();
      // A filter is tried as written and with the prefix, so "number_of_*" finds
      // "index.number_of_shards".
      for (const auto& f : filters) keep = keep || Glob(f, k) || Glob(IndexKey(f), k);
      if (keep) flat[k] = v;
    }
    // With a filter, an index that has no matching setting is left out; without one it is listed
    // even if it has none.
    if (!filters.empty() && flat.empty()) continue;
    out[n] = {{"settings", SettingsOut(c, flat, err)}};
  }
  if (err) return *err;
  return Reply::Of(200, out);
}

Reply PutSettings(Call& c) {
  std::optional<Reply> err;
  CheckTimeParams(c, {"master_timeout", "timeout"}, err);
  bool preserve = c.Flag("preserve_existing", false, err);
  if (err) return *err;
  auto res = Resolve(c, c.Var("index"));
  if (res.error) return *res.error;
  Json body = c.Body(err);
  if (err) return *err;
  if (!body.is_object() || body.empty())
    return ErrorReply(400, "action_request_validation_exception", "Validation Failed: 1: no settings to update;");
  // The settings may come wrapped in a "settings" object. It is unwrapped only when it is the sole
  // key, so the other shape is read as plain settings.
  if (body.size() == 1 && body.contains("settings") && body["settings"].is_object()) body = body["settings"];
  Json changes = NormalizeSettings(body);
  // Every key is checked before anything is stored, so one fixed setting refuses the whole update.
  // The error lists each index as name/uuid.
  for (const auto& [k, v] : changes.items()) {
    if (IsStaticSetting(k)) {
      std::string list;
      for (const auto& n : res.names) list += (list.empty() ? "" : ", ") + n + "/" + Uuid(*c.store.Find(kIndex, n));
      return ErrorReply(400, "illegal_argument_exception",
                        "Can't update non dynamic settings [[" + k + "]] for open indices [[" + list + "]]");
    }
  }
  if (auto e = CheckCountSetting(changes, "index.number_of_replicas", 0)) return *e;
  for (const auto& n : res.names) {
    Json& s = (*c.store.Find(kIndex, n))["settings"];
    for (const auto& [k, v] : changes.items()) {
      // Null removes the setting, even with preserve_existing, which only protects existing values
      // from being overwritten.
      if (v.is_null()) {
        s.erase(k);
      } else if (!preserve || !s.contains(k)) {
        s[k] = v;
      }
    }
  }
  return Reply::Of(200, {{"acknowledged", true}});
}

Reply PutAlias(Call& c) {
  std::optional<Reply> err;
  CheckTimeParams(c, {"master_timeout", "timeout"}, err);
  if (err) return *err;
  // The false keeps aliases from being taken as the target, so an alias is attached by index name
  // or pattern.
  auto res = Resolve(c, c.Var("index"), false);
  if (res.error) return *res.error;
  const std::string& alias = c.Var("name");
  if (auto e = CheckAliasName(c.store, alias)) return *e;
  Json body = c.Body(err, Json::object());
  if (err) return *err;
  Json def;
  if (auto e = NormalizeAlias(alias, body, def)) return *e;
  // An alias the index already has is replaced whole, not merged.
  for (const auto& n : res.names) (*c.store.Find(kIndex, n))["aliases"][alias] = def;
  return Reply::Of(200, {{"acknowledged", true}});
}

Reply DeleteAlias(Call& c) {
  std::optional<Reply> err;
  CheckTimeParams(c, {"master_timeout", "timeout"}, err);
  if (err) return *err;
  auto res = Resolve(c, c.Var("index"), false);
  if (res.error) return *res.error;
  std::vector<std::string> patterns = SplitComma(c.Var("name"));
  std::vector<std::string> missing;
  bool any = false;
  // The first of two passes: every pattern must match an alias on at least one of the indices
  // before any is removed. With just a1 present, "a1,zz" answers 404 and a1 stays.
  for (const auto& p : patterns) {
    bool hit = false;
    for (const auto& n : res.names) {
      for (const auto& [a, d] : (*c.store.Find(kIndex, n))["aliases"].items()) hit = hit || p == "_all" || Glob(p, a);
    }
    if (!hit) missing.push_back(p);
    any = any || hit;
  }
  if (!missing.empty()) {
    std::string list;
    for (const auto& m : missing) list += (list.empty() ? "" : ",") + m;
    return ErrorReply(404, "aliases_not_found_exception", "aliases [" + list + "] missing",
                      {{"resource.type", "aliases"}, {"resource.id", list}});
  }
  for (const auto& n : res.names) {
    Json& aliases = (*c.store.Find(kIndex, n))["aliases"];
    for (auto it = aliases.begin(); it != aliases.end();) {
      bool del = false;
      for (const auto& p : patterns) del = del || p == "_all" || Glob(p, it.key());
      // erase returns the next position, so the iterator must not be advanced again after a
      // removal.
      it = del ? aliases.erase(it) : std::next(it);
    }
  }
  return Reply::Of(200, {{"acknowledged", true}});
}

Reply GetAlias(Call& c) {
  auto res = Resolve(c, c.Var("index"));
  if (res.error) return *res.error;
  std::vector<std::string> patterns = SplitComma(c.Var("name"));
  Json out = Json::object();
  std::set<std::string> seen;
  for (const auto& n : res.names) {
    Json picked = Json::object();
    for (const auto& [a, d] : (*c.store.Find(kIndex, n))["aliases"].items()) {
      bool keep = patterns.empty();
      for (const auto& p : patterns) keep = keep || p == "_all" || Glob(p, a);
      if (keep) {
        picked[a] = d;
        seen.insert(a);
      }
    }
    // Without patterns, an index that has no aliases is listed with an empty object; with patterns
    // it appears only if something matched.
    if (patterns.empty() || !picked.empty()) out[n] = {{"aliases", picked}};
  }
  std::vector<std::string> missing;
  for (const auto& p : patterns) {
    // Only plain names can be missing. A pattern that matches nothing is not an error.
    if (p.find('*') == std::string::npos && p != "_all" && !seen.count(p)) missing.push_back(p);
  }
  if (!missing.empty()) {
    std::string list;
    // Each name gets a comma in front, giving ",a,b"; substr(1) below cuts the first one off.
    for (const auto& m : missing) list += (list.empty() ? "," : ",") + m;
    // The aliases that were found stay in the body beside the error and status, so a 404 can still
    // carry results.
    out["error"] = "alias [" + list.substr(1) + "] missing";
    out["status"] = 404;
    return Reply::Of(404, out);
  }
  return Reply::Of(200, out);
}

}  // namespace

void AddIndexRoutes(Server& s) {
  const std::vector<std::string> expand = {"allow_no_indices", "expand_wildcards", "ignore_unavailable"};
  // Takes its list by value, so it can append the shared index expression parameters and return
  // the result without touching the caller's list.
  auto with = [&](std::vector<std::string> more) {
    more.insert(more.end(), expand.begin(), expand.end());
    return more;
  };
  s.AddRoute(Row("PUT", "/{index}", {"wait_for_active_shards", "master_timeout", "timeout"}, CreateIndex));
  s.AddRoute(Row("GET", "/{index}", with({"features", "flat_settings", "include_defaults", "local", "master_timeout"}),
                 GetIndex));
  s.AddRoute(Row("DELETE", "/{index}", with({"master_timeout", "timeout"}), DeleteIndex));

  // Both paths share a handler; the one without {index} leaves the expression empty, which Resolve
  // reads as all indices.
  for (const char* p : {"/_mapping", "/{index}/_mapping"}) {
    s.AddRoute(Row("GET", p, with({"local", "master_timeout"}), GetMapping));
    s.AddRoute(Row("PUT", p, with({"master_timeout", "timeout", "write_index_only"}), PutMapping));
    s.AddRoute(Row("POST", p, with({"master_timeout", "timeout", "write_index_only"}), PutMapping));
  }
  // The {name} part becomes the filter list in GetSettings. Updates are routed separately below,
  // as they take no name.
  for (const char* p : {"/_settings", "/{index}/_settings", "/_settings/{name}", "/{index}/_settings/{name}"}) {
    s.AddRoute(Row("GET", p, with({"flat_settings", "include_defaults", "local", "master_timeout"}), GetSettings));
  }
  for (const char* p : {"/_settings", "/{index}/_settings"}) {
    s.AddRoute(Row("PUT", p, with({"flat_settings", "master_timeout", "preserve_existing", "reopen", "timeout"}),
                   PutSettings));
  }
  // Both spellings lead to the same handlers, and PUT and POST do the same here.
  for (const char* p : {"/{index}/_alias/{name}", "/{index}/_aliases/{name}"}) {
    s.AddRoute(Row("PUT", p, {"master_timeout", "timeout"}, PutAlias));
    s.AddRoute(Row("POST", p, {"master_timeout", "timeout"}, PutAlias));
    s.AddRoute(Row("DELETE", p, {"master_timeout", "timeout"}, DeleteAlias));
  }
  for (const char* p : {"/_alias", "/_alias/{name}", "/{index}/_alias", "/{index}/_alias/{name}"}) {
    s.AddRoute(Row("GET", p, with({"local"}), GetAlias));
  }
}

}  // namespace fakeferrisk
