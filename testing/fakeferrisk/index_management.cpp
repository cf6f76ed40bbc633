// Index templates, component templates, index lifecycle policies, data streams and data stream
// lifecycles, as a real server keeps and answers them.
//
// Stored documents: kind "index_template" and "component_template" hold the template as answered
// (settings nested under "index" with string values, alias "routing" split into index and search
// routing); kind "ilm_policy" holds {"version", "modified_date", "policy"}; kind "data_stream" holds
// the answer's entry, with "lifecycle" when one is set. A data stream's backing indices are indices
// (kind "index") named ".ds-<name>-<date>-<generation>", hidden.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <set>

#include "testing/fakeferrisk/internal.h"

namespace fakeferrisk {

using namespace internal;

namespace {

// These strings are the Store kinds, so a caller outside this file that reads or seeds such
// documents through Object, PutObject or WithStore has to pass the same text. Renaming one here
// breaks that caller without a compile error.
constexpr const char* kIndexTemplate = "index_template";
constexpr const char* kComponentTemplate = "component_template";
constexpr const char* kIlmPolicy = "ilm_policy";
constexpr const char* kDataStream = "data_stream";

// Reads at most three dot-separated numbers from the front and pads with zeros, so the result has
// exactly three parts: "8.4" gives {8, 4, 0}, and "8.15.0-rc1" gives {8, 15, 0} because reading
// stops at the first character after a number that is not a dot. AtLeast relies on the equal
// length.
std::vector<int> VersionParts(const std::string& v) {
  std::vector<int> out;
  size_t i = 0;
  while (i < v.size() && out.size() < 3) {
    size_t j = i;
    while (j < v.size() && std::isdigit(static_cast<unsigned char>(v[j]))) ++j;
    // A part without digits counts as 0, so "8..1" gives {8, 0, 1} and an empty string ends up as
    // {0, 0, 0} through the padding below.
    out.push_back(j > i ? std::atoi(v.substr(i, j - i).c_str()) : 0);
    if (j >= v.size() || v[j] != '.') break;
    i = j + 1;
  }
  while (out.size() < 3) out.push_back(0);
  return out;
}

// Whether the fake's version is at least `min`.
bool AtLeast(Call& c, const std::string& min) {
  // The version is looked up on each call, so a test that calls SetVersion changes what the next
  // request is allowed to use. A version object without "number" counts as 8.15.0.
  std::string have = c.server.ClusterInfo()["version"].value("number", "8.15.0");
  // Vectors compare part by part as numbers. Compared as text, "8.15.0" would sort before "8.4.0";
  // here 15 >= 4 decides and the answer is true.
  return VersionParts(have) >= VersionParts(min);
}

// UTC time with whole seconds; the milliseconds are the fixed text ".000". Two puts within one
// second therefore get the same modified_date, and only the policy's version tells them apart.
std::string Now() {
  std::time_t t = std::time(nullptr);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S.000Z", std::gmtime(&t));
  return buf;
}

// The date part of a backing index name, in UTC. Near midnight it can differ from the local date,
// so a test that rebuilds the name has to use UTC too.
std::string Today() {
  std::time_t t = std::time(nullptr);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y.%m.%d", std::gmtime(&t));
  return buf;
}

// Despite its name this is a counter, not a random value: the first call gives "dsidx" and then 1
// padded with zeros to 17 digits, 22 characters in total. Values are unique within the process and
// repeat in the next run.
std::string RandomUuid() {
  // Shared by the servers of one process, whose handlers run under separate state locks, so the
  // counter has to be atomic by itself.
  static std::atomic<unsigned> n{0};
  unsigned v = ++n;
  char buf[32];
  std::snprintf(buf, sizeof buf, "dsidx%017u", v);
  return buf;
}

// Shorthand for the 404s of templates and policies. Data streams build their own in SelectStreams,
// because that error carries extra members about the index.
Reply NotFound(const std::string& type, const std::string& reason) { return ErrorReply(404, type, reason); }

// Decides whether a name is treated as a pattern. "_all" has no star, so callers that accept it
// test for it separately.
bool HasWildcard(const std::string& s) { return s.find('*') != std::string::npos; }

// Names of `kind` that a comma list of names and patterns selects; missing plain names are reported.
std::vector<std::string> Select(Store& store, const std::string& kind, const std::string& expr,
                                std::vector<std::string>* missing) {
  // A set, so overlapping parts yield a name once and the answer is sorted: "b,a*,b" with a1 and b
  // stored gives a1, b.
  std::set<std::string> picked;
  for (const auto& part : SplitComma(expr)) {
    // A pattern that matches nothing adds nothing to `missing`. Whether an empty result is an
    // error is left to the caller, and the GET handlers here decide it differently.
    if (part == "_all" || HasWildcard(part)) {
      for (const auto& n : store.Names(kind)) {
        if (part == "_all" || Glob(part, n)) picked.insert(n);
      }
    } else if (store.Find(kind, part)) {
      picked.insert(part);
    } else if (missing) {
      // With a null `missing`, unknown plain names are dropped without a trace.
      missing->push_back(part);
    }
  }
  return {picked.begin(), picked.end()};
}

// A time value as the server writes it back once parsed: trimmed, in lower case, "0" as "0ms".
std::optional<std::string> TimeValueOut(const Json& v) {
  // Returns nullopt for a non-string, JSON null included, and for text that is not a time value.
  // Callers choose what that means: the retention fields answer 400, while PutIlmPolicy leaves the
  // value as it was given.
  if (!v.is_string()) return std::nullopt;
  std::string t = v.get<std::string>();
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
  // For an empty string find_first_not_of returns npos, and min() turns that into the string's
  // size, so the erase count stays in range.
  t.erase(0, std::min(t.size(), t.find_first_not_of(" \t\n\r")));
  for (auto& ch : t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // Checked after trimming and lowering the case, so " 30D " is judged, and returned, as "30d".
  if (!IsTimeValue(t)) return std::nullopt;
  return t == "0" ? "0ms" : t;
}

// A byte size as the server writes it back once parsed: in lower case, without blanks.
Json ByteSizeOut(const Json& v) {
  // Values that are not strings pass through unchanged, and the text is not checked for being a
  // size; this function only rewrites its form.
  if (!v.is_string()) return v;
  std::string t;
  for (char ch : v.get<std::string>()) {
    // Blanks are dropped inside the text as well as at its ends, so "50 GB" becomes "50gb".
    if (!std::isspace(static_cast<unsigned char>(ch)))
      t.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  }
  return t;
}

// ---- template bodies ----------------------------------------------------------------------------

// The "template" member: settings nested under "index" with string values, aliases normalised.
std::optional<Reply> NormalizeTemplate(const Json& in, Json& out, bool lifecycle_ok) {
  // Shared by component and index templates. The result goes to `out`, and a returned Reply means
  // refusal, in which case `out` may be half filled. The callers pass a member of a local document
  // that they store only after success, so a refused body leaves the store as it was.
  if (!in.is_object()) return ErrorReply(400, "x_content_parse_exception", "[template] must be an object");
  out = Json::object();
  for (const auto& [k, v] : in.items()) {
    if (k == "settings") {
      if (!v.is_object()) return ErrorReply(400, "x_content_parse_exception", "[settings] must be an object");
      Json flat = Json::object();
      // Flattening first makes the two ways of writing a setting equal: {"index":
      // {"number_of_shards": ...}} and {"index.number_of_shards": ...} both end as one dotted key,
      // which the checks below can look up directly.
      FlattenInto(v, "", flat);
      Json prefixed = Json::object();
      // Settings may be given without the "index." prefix, and adding it makes "number_of_shards"
      // and "index.number_of_shards" the same key. If a body has both, the one visited later in
      // key order wins, here the one without the prefix.
      for (const auto& [fk, fv] : flat.items()) prefixed[fk.rfind("index.", 0) == 0 ? fk : "index." + fk] = fv;
      if (prefixed.contains("index.number_of_shards")) {
        const Json& n = prefixed["index.number_of_shards"];
        // A value that is not a string becomes empty text and is refused together with an empty
        // one. "-1" and "1.5" fail the digit test, and "0" is refused by name.
        const std::string t = n.is_string() ? n.get<std::string>() : "";
        if (t.empty() || !std::all_of(t.begin(), t.end(), ::isdigit) || t == "0")
          return ErrorReply(400, "illegal_argument_exception",
                            "Failed to parse value [" + SettingString(n).dump() +
                                "] for setting [index.number_of_shards] must be >= 1");
      }
      // Empty settings are left out, so a template put with "settings": {} reads back without the
      // member. Clients that compare what they sent with what they get see that difference.
      if (!prefixed.empty()) out["settings"] = Unflatten(prefixed);
    } else if (k == "mappings") {
      if (!v.is_object())
        return ErrorReply(400, "mapper_parsing_exception", "Failed to parse mapping: mappings must be an object");
      // Kept as put: the server parses a template's mappings only when it makes an index of them.
      out["mappings"] = v;
    } else if (k == "aliases") {
      if (!v.is_object()) return ErrorReply(400, "x_content_parse_exception", "[aliases] must be an object");
      Json aliases = Json::object();
      for (const auto& [a, def] : v.items()) {
        if (auto e = NormalizeAlias(a, def, aliases[a])) return e;
      }
      // Unlike settings, an empty aliases object is kept and answered as {}.
      out["aliases"] = aliases;
    } else if (k == "lifecycle" && lifecycle_ok) {
      if (!v.is_object()) return ErrorReply(400, "x_content_parse_exception", "[lifecycle] must be an object");
      // The stored lifecycle is built from "enabled" and "data_retention", with "enabled" written
      // out as true when the body leaves it off. A body of {} therefore reads back as {"enabled":
      // true}.
      Json lc = {{"enabled", v.value("enabled", true)}};
      if (v.contains("data_retention")) {
        // Retention is stored in the form the parser writes back, so "7D" is answered as "7d".
        auto retention = TimeValueOut(v["data_retention"]);
        if (!retention)
          return ErrorReply(400, "illegal_argument_exception",
                            "failed to parse setting [data_retention] with value [" +
                                SettingString(v["data_retention"]).dump() + "] as a time value");
        lc["data_retention"] = *retention;
      }
      out["lifecycle"] = lc;
    } else {
      // Also reached by "lifecycle" when the caller passes lifecycle_ok as false.
      return ErrorReply(400, "x_content_parse_exception", "[template] unknown field [" + k + "]");
    }
  }
  return std::nullopt;
}

// Serves PUT and POST alike. The new document is built completely in `doc` and stored last, so a
// refusal part of the way through changes nothing, and a successful put replaces the old template
// as a whole: members left out of the body are gone afterwards.
Reply PutComponentTemplate(Call& c) {
  const std::string& name = c.Var("name");
  std::optional<Reply> err;
  // An empty body is read as {}, so it is refused for the missing "template" and not as a parse
  // error.
  Json body = c.Body(err, Json::object());
  if (err) return *err;
  if (!body.is_object()) return ErrorReply(400, "x_content_parse_exception", "request body must be an object");
  if (!body.contains("template")) return ErrorReply(400, "x_content_parse_exception", "Required [template]");
  Json doc = Json::object();
  for (const auto& [k, v] : body.items()) {
    if (k == "template") {
      // doc["template"] creates the member and hands out a reference, so the helper fills the
      // document in place.
      if (auto e = NormalizeTemplate(v, doc["template"], true)) return *e;
    } else if (k == "version") {
      if (!v.is_number_integer()) return ErrorReply(400, "x_content_parse_exception", "[version] must be an integer");
      doc["version"] = v;
    } else if (k == "_meta") {
      if (!v.is_object()) return ErrorReply(400, "x_content_parse_exception", "[_meta] must be an object");
      doc["_meta"] = v;
    } else {
      return ErrorReply(400, "x_content_parse_exception", "[component_template] unknown field [" + k + "]");
    }
  }
  c.store.Put(kComponentTemplate, name, doc);
  return Reply::Of(200, {{"acknowledged", true}});
}

// Without a name in the path the pattern is "*", and an empty store answers 200 with an empty
// list. With a name, finding nothing is a 404.
Reply GetComponentTemplates(Call& c) {
  std::string expr = c.vars.count("name") ? c.Var("name") : "*";
  std::vector<std::string> missing;
  auto names = Select(c.store, kComponentTemplate, expr, &missing);
  // One unknown plain name fails the whole list, even if others were found. A pattern that selects
  // nothing is a 404 here too, which GetIndexTemplates does not do.
  if (!missing.empty() || (names.empty() && c.vars.count("name")))
    return NotFound("resource_not_found_exception", "component template matching [" + expr + "] not found");
  Json list = Json::array();
  for (const auto& n : names)
    list.push_back({{"name", n}, {"component_template", *c.store.Find(kComponentTemplate, n)}});
  return Reply::Of(200, {{"component_templates", list}});
}

// Takes one plain name; lists and patterns are not expanded. The template may be removed only
// while no index template names it in "composed_of", which keeps the references checked by
// PutIndexTemplate intact.
Reply DeleteComponentTemplate(Call& c) {
  const std::string& name = c.Var("name");
  if (!c.store.Find(kComponentTemplate, name)) return NotFound("resource_not_found_exception", name);
  std::vector<std::string> users;
  for (const auto& t : c.store.Names(kIndexTemplate)) {
    for (const auto& used : (*c.store.Find(kIndexTemplate, t)).value("composed_of", Json::array())) {
      if (used == name) users.push_back(t);
    }
  }
  if (!users.empty()) {
    std::string list;
    for (const auto& u : users) list += (list.empty() ? "" : ", ") + u;
    return ErrorReply(400, "illegal_argument_exception",
                      "component templates [" + name +
                          "] cannot be removed as they are still in use by index templates [" + list + "]");
  }
  c.store.Erase(kComponentTemplate, name);
  return Reply::Of(200, {{"acknowledged", true}});
}

// Whether two index patterns can match one name (as the server checks it: by automaton overlap;
// here: either glob matches the other's literal text).
bool PatternsOverlap(const std::string& a, const std::string& b) {
  // Globs are first compared with each other's raw text, where a star in the other pattern is an
  // ordinary character: "logs-*" matches the text "logs-app-*", so the two overlap. The text
  // without stars covers the case where a star stands for nothing.
  auto literal = [](std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '*'), s.end());
    return s;
  };
  return Glob(a, b) || Glob(b, a) || Glob(a, literal(b)) || Glob(b, literal(a));
}

// Checks run in three stages: the members of the body, then the existence of the component
// templates, then clashes with other index templates. Component templates must therefore be put
// before the index templates that use them.
Reply PutIndexTemplate(Call& c) {
  const std::string& name = c.Var("name");
  std::optional<Reply> err;
  Json body = c.Body(err, Json::object());
  if (err) return *err;
  if (!body.is_object()) return ErrorReply(400, "x_content_parse_exception", "request body must be an object");
  // These two lists are present in the stored document even when the body leaves them out, so a
  // client reads back "composed_of": [] without having sent it. Other members appear only when
  // given.
  Json doc = {{"index_patterns", Json::array()}, {"composed_of", Json::array()}};
  for (const auto& [k, v] : body.items()) {
    if (v.is_null()) continue;  // null members count as absent
    if (k == "index_patterns") {
      // A single string is accepted and stored as a list of one, so "logs-*" reads back as
      // ["logs-*"].
      Json list = v.is_string() ? Json::array({v}) : v;
      if (!list.is_array()) return ErrorReply(400, "x_content_parse_exception", "[index_patterns] must be a list");
      doc["index_patterns"] = list;
    } else if (k == "composed_of") {
      if (!v.is_array()) return ErrorReply(400, "x_content_parse_exception", "[composed_of] must be a list");
      doc["composed_of"] = v;
    } else if (k == "priority" || k == "version") {
      if (!v.is_number_integer()) return ErrorReply(400, "x_content_parse_exception", "[" + k + "] must be an integer");
      // Zero is allowed, and it is also what a missing priority counts as in the comparisons
      // below. MatchingTemplate starts from -1 and depends on priorities not going below zero.
      if (k == "priority" && v.get<long long>() < 0) return Validation("index template priority must be >= 0");
      doc[k] = v;
    } else if (k == "_meta") {
      if (!v.is_object()) return ErrorReply(400, "x_content_parse_exception", "[_meta] must be an object");
      doc["_meta"] = v;
    } else if (k == "data_stream") {
      if (!v.is_object()) return ErrorReply(400, "x_content_parse_exception", "[data_stream] must be an object");
      // Both flags are filled in, so "data_stream": {} is stored with two false values. The
      // presence of the member is what later lets CreateDataStream use this template.
      Json ds = {{"hidden", false}, {"allow_custom_routing", false}};
      for (const auto& [dk, dv] : v.items()) {
        if (dk != "hidden" && dk != "allow_custom_routing")
          return ErrorReply(400, "x_content_parse_exception", "[data_stream_template] unknown field [" + dk + "]");
        if (!dv.is_boolean()) return ErrorReply(400, "x_content_parse_exception", "[" + dk + "] must be a boolean");
        ds[dk] = dv;
      }
      doc["data_stream"] = ds;
    } else if (k == "template") {
      if (auto e = NormalizeTemplate(v, doc["template"], true)) return *e;
    } else if (k == "allow_auto_create" || k == "deprecated" || k == "ignore_missing_component_templates") {
      // Kept exactly as put, with no check of their type.
      doc[k] = v;
    } else {
      return ErrorReply(400, "x_content_parse_exception", "[index_template] unknown field [" + k + "]");
    }
  }
  // Covers a missing member as well as an empty list, since `doc` starts with an empty one.
  if (doc["index_patterns"].empty()) return Validation("index patterns are missing");
  std::vector<std::string> absent;
  for (const auto& ct : doc["composed_of"]) {
    // The missing names are gathered so that one answer reports them together; an entry that is
    // not a string is shown as its JSON text.
    if (!ct.is_string() || !c.store.Find(kComponentTemplate, ct.get<std::string>()))
      absent.push_back(ct.is_string() ? ct.get<std::string>() : ct.dump());
  }
  if (!absent.empty()) {
    std::string list;
    for (const auto& a : absent) list += (list.empty() ? "" : ", ") + a;
    return ErrorReply(400, "invalid_index_template_exception",
                      "index_template [" + name + "] invalid, cause [index template [" + name +
                          "] specifies component templates [" + list + "] that do not exist]");
  }
  // A missing priority is 0, so a template without one clashes with an overlapping template whose
  // priority is explicitly 0.
  long long priority = doc.value("priority", 0LL);
  for (const auto& other : c.store.Names(kIndexTemplate)) {
    // The template's own earlier form is skipped; otherwise updating a template would clash with
    // itself.
    if (other == name) continue;
    // A const reference into the store, so reading "index_patterns" below requires the key to
    // exist. Templates put through this handler have it; one seeded through PutObject has to
    // include it.
    const Json& o = *c.store.Find(kIndexTemplate, other);
    // Overlap is allowed between different priorities: "logs-*" at 100 and "logs-app-*" at 200 can
    // live together, and the higher one wins for "logs-app-1".
    if (o.value("priority", 0LL) != priority) continue;
    for (const auto& p : doc["index_patterns"]) {
      for (const auto& q : o["index_patterns"]) {
        if (PatternsOverlap(p.get<std::string>(), q.get<std::string>())) {
          return ErrorReply(
              400, "illegal_argument_exception",
              "index template [" + name + "] has index patterns " + doc["index_patterns"].dump() +
                  " matching patterns from existing templates [" + other + "] with patterns (" + other + " => " +
                  o["index_patterns"].dump() + ") that have the same priority [" + std::to_string(priority) +
                  "], multiple index templates may not match during index creation, please use a different priority");
        }
      }
    }
  }
  c.store.Put(kIndexTemplate, name, doc);
  return Reply::Of(200, {{"acknowledged", true}});
}

Reply GetIndexTemplates(Call& c) {
  std::string expr = c.vars.count("name") ? c.Var("name") : "*";
  std::vector<std::string> missing;
  auto names = Select(c.store, kIndexTemplate, expr, &missing);
  // A pattern without matches answers 200 with an empty list, while a plain name is a 404. "_all"
  // contains no star, so on an empty store it is a 404 as well.
  if (!missing.empty() || (names.empty() && c.vars.count("name") && !HasWildcard(expr)))
    return NotFound("resource_not_found_exception", "index template matching [" + expr + "] not found");
  Json list = Json::array();
  for (const auto& n : names) list.push_back({{"name", n}, {"index_template", *c.store.Find(kIndexTemplate, n)}});
  return Reply::Of(200, {{"index_templates", list}});
}

Reply DeleteIndexTemplate(Call& c) {
  const std::string& name = c.Var("name");
  if (!c.store.Find(kIndexTemplate, name))
    return NotFound("resource_not_found_exception", "index_template [" + name + "] missing");
  std::vector<std::string> users;
  for (const auto& ds : c.store.Names(kDataStream)) {
    // A data stream records the name of its template when it is created, and that record is
    // compared here. The template stays in use even if another one with a higher priority would
    // match the stream's name by now.
    if ((*c.store.Find(kDataStream, ds)).value("template", "") == name) users.push_back(ds);
  }
  if (!users.empty()) {
    std::string list;
    for (const auto& u : users) list += (list.empty() ? "" : ", ") + u;
    return ErrorReply(
        400, "illegal_argument_exception",
        "unable to remove composable templates [" + name + "] as they are in use by a data streams [" + list + "]");
  }
  c.store.Erase(kIndexTemplate, name);
  return Reply::Of(200, {{"acknowledged", true}});
}

// ---- lifecycle policies -------------------------------------------------------------------------

const std::map<std::string, std::set<std::string>>& PhaseActions() {
  // Which actions a phase accepts. An action added here also needs an entry in ActionSettings,
  // even an empty one, because PutIlmPolicy looks it up there with at(), which throws when the key
  // is missing.
  static const std::map<std::string, std::set<std::string>> m = {
      {"hot",
       {"set_priority", "unfollow", "rollover", "readonly", "shrink", "forcemerge", "searchable_snapshot",
        "downsample"}},
      {"warm", {"set_priority", "unfollow", "readonly", "allocate", "migrate", "shrink", "forcemerge", "downsample"}},
      {"cold",
       {"set_priority", "unfollow", "readonly", "searchable_snapshot", "allocate", "migrate", "freeze", "downsample"}},
      {"frozen", {"unfollow", "searchable_snapshot"}},
      {"delete", {"wait_for_snapshot", "delete"}},
  };
  return m;
}

// Settings of each action; a version beside a setting is the first one that knows it.
const std::map<std::string, std::map<std::string, std::string>>& ActionSettings() {
  // clang-format off
  static const std::map<std::string, std::map<std::string, std::string>> m = {
      {"allocate", {{"number_of_replicas", ""}, {"total_shards_per_node", "7.16.0"}, {"include", ""}, {"exclude", ""}, {"require", ""}}},
      {"delete", {{"delete_searchable_snapshot", ""}}},
      {"forcemerge", {{"max_num_segments", ""}, {"index_codec", ""}}},
      {"freeze", {}},
      {"migrate", {{"enabled", ""}}},
      {"readonly", {}},
      {"rollover", {{"max_age", ""}, {"max_docs", ""}, {"max_size", ""}, {"max_primary_shard_docs", "8.2.0"},
                    {"max_primary_shard_size", ""}, {"min_age", "8.4.0"}, {"min_docs", "8.4.0"}, {"min_size", "8.4.0"},
                    {"min_primary_shard_docs", "8.4.0"}, {"min_primary_shard_size", "8.4.0"}}},
      {"searchable_snapshot", {{"snapshot_repository", ""}, {"force_merge_index", ""}}},
      {"set_priority", {{"priority", ""}}},
      {"shrink", {{"number_of_shards", ""}, {"max_primary_shard_size", ""}, {"allow_write_after_shrink", "8.14.0"}}},
      {"unfollow", {}},
      {"wait_for_snapshot", {{"policy", ""}}},
      {"downsample", {{"fixed_interval", ""}, {"wait_timeout", ""}}},
  };
  // clang-format on
  return m;
}

// Validates the policy and fills in defaults on a copy, then stores it with a new version. The
// defaults are stored, so a GET answers more than was put: a phase given as {} comes back with
// "min_age": "0ms" and "actions": {}.
Reply PutIlmPolicy(Call& c) {
  const std::string& name = c.Var("policy");
  std::optional<Reply> err;
  Json body = c.Body(err, Json::object());
  if (err) return *err;
  if (!body.is_object() || !body.contains("policy") || !body["policy"].is_object())
    return ErrorReply(400, "x_content_parse_exception", "Required [policy]");
  // A copy, of which only "phases" is rewritten. Other members of the policy are stored as they
  // were put.
  Json policy = body["policy"];
  Json phases = policy.value("phases", Json::object());
  if (!phases.is_object()) return ErrorReply(400, "x_content_parse_exception", "[phases] must be an object");
  // `def` refers into the local `phases`, so the edits in this loop land there and reach the
  // policy only through the assignment after it.
  for (auto& [phase, def] : phases.items()) {
    auto allowed = PhaseActions().find(phase);
    if (allowed == PhaseActions().end())
      return ErrorReply(400, "illegal_argument_exception", "Lifecycle does not support phase [" + phase + "]");
    if (!def.is_object()) return ErrorReply(400, "x_content_parse_exception", "[phase] must be an object");
    if (!def.contains("min_age")) def["min_age"] = "0ms";
    // Text that does not parse as a time stays as given and raises no error.
    if (auto t = TimeValueOut(def["min_age"])) def["min_age"] = *t;
    if (!def.contains("actions")) def["actions"] = Json::object();
    for (auto& [action, settings] : def["actions"].items()) {
      // The same action can be allowed in one phase and refused in another: "rollover" passes in
      // "hot" but is an invalid action in "warm".
      if (!allowed->second.count(action))
        return ErrorReply(400, "illegal_argument_exception",
                          "invalid action [" + action + "] defined in phase [" + phase + "]");
      if (!settings.is_object())
        return ErrorReply(400, "x_content_parse_exception", "[" + action + "] must be an object");
      const auto& known = ActionSettings().at(action);
      for (const auto& [k, v] : settings.items()) {
        auto it = known.find(k);
        // A setting newer than the fake's version is refused like an unknown one. With version
        // 8.3.2, "min_docs" needs 8.4.0, and {8, 3, 2} is below {8, 4, 0}, so the answer is 400.
        // An empty version means no minimum.
        if (it == known.end() || (!it->second.empty() && !AtLeast(c, it->second)))
          return ErrorReply(400, "x_content_parse_exception", "[" + action + "] unknown field [" + k + "]");
      }
      // Times and sizes are parsed, and written back in the server's form.
      for (auto& [k, v] : settings.items()) {
        if (k == "max_age" || k == "min_age" || k == "wait_timeout") {
          if (auto t = TimeValueOut(v)) v = *t;
        } else if (k.find("_size") != std::string::npos) {
          // The name test catches the four size conditions of rollover and shrink's
          // "max_primary_shard_size", so "50GB" is answered as "50gb".
          v = ByteSizeOut(v);
        }
      }
      if (action == "delete" && !settings.contains("delete_searchable_snapshot"))
        settings["delete_searchable_snapshot"] = true;
      // Tested after the loop over unknown fields, so a misspelt setting is reported as unknown
      // and not as a missing "max_num_segments".
      if (action == "forcemerge" && !settings.contains("max_num_segments"))
        return ErrorReply(400, "x_content_parse_exception", "Required [max_num_segments]");
      if (action == "rollover" && settings.empty())
        return ErrorReply(400, "x_content_parse_exception", "At least one max_* rollover condition must be set.");
      if (action == "allocate") {
        // Node attributes are kept as texts, whatever kind of value they were given as.
        for (const char* k : {"include", "exclude", "require"}) {
          // The three filters are answered as {} when they were not given, so a client that put
          // only "number_of_replicas" reads back three extra members.
          if (!settings.contains(k)) settings[k] = Json::object();
          if (!settings[k].is_object())
            return ErrorReply(400, "x_content_parse_exception", std::string("[") + k + "] must be an object");
          for (auto& [ak, av] : settings[k].items()) av = SettingString(av);
        }
        // The default follows the same 7.16.0 minimum as the setting itself in ActionSettings; an
        // older version would otherwise answer a field that it refuses on a put.
        if (AtLeast(c, "7.16.0") && !settings.contains("total_shards_per_node")) settings["total_shards_per_node"] = -1;
      }
    }
  }
  policy["phases"] = phases;
  // Points at the stored document, so the old version has to be read before Put replaces it.
  const Json* have = c.store.Find(kIlmPolicy, name);
  // The first put gives 1 and each later one adds 1, even when the body is the same. Deleting the
  // policy drops the count, so the next put starts at 1 again.
  long long version = have ? (*have).value("version", 0LL) + 1 : 1;
  c.store.Put(kIlmPolicy, name, {{"version", version}, {"modified_date", Now()}, {"policy", policy}});
  return Reply::Of(200, {{"acknowledged", true}});
}

Reply GetIlmPolicies(Call& c) {
  std::string expr = c.vars.count("policy") ? c.Var("policy") : "*";
  std::vector<std::string> missing;
  auto names = Select(c.store, kIlmPolicy, expr, &missing);
  // Only unknown plain names are an error, and the first of them is reported. A pattern without
  // matches, or an empty store, answers 200 with {}.
  if (!missing.empty())
    return NotFound("resource_not_found_exception", "Lifecycle policy not found: " + missing.front());
  Json out = Json::object();
  for (const auto& n : names) {
    // A copy, so "in_use_by" goes into the answer without becoming part of the stored policy. Its
    // lists are empty whatever the other stored objects refer to.
    Json entry = *c.store.Find(kIlmPolicy, n);
    entry["in_use_by"] = {
        {"indices", Json::array()}, {"data_streams", Json::array()}, {"composable_templates", Json::array()}};
    out[n] = entry;
  }
  return Reply::Of(200, out);
}

Reply DeleteIlmPolicy(Call& c) {
  const std::string& name = c.Var("policy");
  // Erase reports whether the policy existed, so no separate lookup is needed.
  if (!c.store.Erase(kIlmPolicy, name))
    return NotFound("resource_not_found_exception", "Lifecycle policy not found: " + name);
  return Reply::Of(200, {{"acknowledged", true}});
}

// ---- data streams -------------------------------------------------------------------------------

// The highest-priority index template whose patterns match `name`.
const Json* MatchingTemplate(Store& store, const std::string& name, std::string* template_name) {
  // The result points into the store and is null when nothing matches, in which case
  // `template_name` is left alone. It stays usable while documents of other kinds are added, since
  // map nodes do not move, but not after that template is erased.
  const Json* best = nullptr;
  // Below the lowest priority a put accepts, so a template with priority 0, or with none, can
  // still be chosen.
  long long best_priority = -1;
  for (const auto& t : store.Names(kIndexTemplate)) {
    const Json& doc = *store.Find(kIndexTemplate, t);
    bool match = false;
    for (const auto& p : doc.value("index_patterns", Json::array())) match = match || Glob(p.get<std::string>(), name);
    // The comparison is strict and the names come sorted, so on equal priorities the first name
    // wins.
    if (match && doc.value("priority", 0LL) > best_priority) {
      best = &doc;
      best_priority = doc.value("priority", 0LL);
      *template_name = t;
    }
  }
  return best;
}

// The flat index settings a template and its component templates give a new index.
Json ComposedSettings(Store& store, const Json& tmpl) {
  // Component templates are added in the order of "composed_of" and the template's own settings
  // last, so that order decides which value stands when a key is given more than once.
  Json flat = Json::object();
  auto add = [&](const Json& t) {
    if (t.contains("template") && t["template"].contains("settings")) FlattenInto(t["template"]["settings"], "", flat);
  };
  for (const auto& ct : tmpl.value("composed_of", Json::array())) {
    // A component that is no longer stored is skipped. DeleteComponentTemplate refuses to remove
    // one in use, so this concerns documents changed directly in the store.
    if (const Json* doc = store.Find(kComponentTemplate, ct.get<std::string>())) add(*doc);
  }
  add(tmpl);
  return flat;
}

std::optional<Reply> CheckExpandWildcards(Call& c, std::set<std::string>* kinds) {
  // Without the parameter, wildcards select open streams only.
  kinds->insert("open");
  auto v = c.Param("expand_wildcards");
  if (!v) return std::nullopt;
  // A given value replaces the default and does not add to it: "hidden" alone selects hidden
  // streams and leaves out the visible ones, while "open,hidden" or "all" selects both. "none" and
  // "closed" select no stream by wildcard.
  kinds->clear();
  for (const auto& k : SplitComma(*v)) {
    if (k != "all" && k != "open" && k != "closed" && k != "hidden" && k != "none")
      return ErrorReply(400, "illegal_argument_exception",
                        "No enum constant org.ferrisk.action.support.IndicesOptions.WildcardStates." + k);
    kinds->insert(k);
  }
  return std::nullopt;
}

// Data streams that an expression selects, hidden ones by wildcard only when asked for.
std::pair<std::vector<std::string>, std::optional<Reply>> SelectStreams(Call& c, const std::string& expr) {
  // Returns the names or an error, and callers must test the error first because the names are
  // empty then. The names are sorted and free of duplicates.
  std::set<std::string> kinds;
  if (auto e = CheckExpandWildcards(c, &kinds)) return {{}, e};
  bool hidden_ok = kinds.count("hidden") || kinds.count("all");
  bool open_ok = kinds.count("open") || kinds.count("all");
  std::set<std::string> picked;
  for (const auto& part : SplitComma(expr.empty() ? "*" : expr)) {
    if (part == "_all" || HasWildcard(part)) {
      for (const auto& n : c.store.Names(kDataStream)) {
        bool hidden = (*c.store.Find(kDataStream, n)).value("hidden", false);
        // A hidden stream is tested against `hidden_ok` and a visible one against `open_ok`.
        // "_all" follows the same rule as a pattern.
        if ((part == "_all" || Glob(part, n)) && (hidden ? hidden_ok : open_ok)) picked.insert(n);
      }
    } else if (c.store.Find(kDataStream, part)) {
      // A stream named in full is selected even if it is hidden, whatever expand_wildcards says.
      picked.insert(part);
    } else {
      // The first unknown plain name ends the selection with no names at all. DeleteDataStream and
      // the lifecycle handlers therefore change either the whole selection or nothing.
      return {
          {},
          ErrorReply(
              404, "index_not_found_exception", "no such index [" + part + "]",
              {{"resource.type", "index_or_alias"}, {"resource.id", part}, {"index_uuid", "_na_"}, {"index", part}})};
    }
  }
  return {{picked.begin(), picked.end()}, std::nullopt};
}

// Creates two documents that belong together: the first backing index and the stream that lists
// it. All refusals come before the first Put, so a failed request leaves neither behind.
Reply CreateDataStream(Call& c) {
  const std::string& name = c.Var("name");
  if (c.store.Find(kDataStream, name))
    return ErrorReply(400, "resource_already_exists_exception", "data_stream [" + name + "] already exists");
  // Data streams and indices share one set of names, so an index of the same name blocks the
  // stream.
  if (c.store.Find(kIndex, name))
    return ErrorReply(400, "invalid_index_name_exception", "Invalid index name [" + name + "], already exists as index",
                      {{"index_uuid", "_na_"}, {"index", name}});
  for (char ch : name) {
    if (ch >= 'A' && ch <= 'Z')
      return ErrorReply(400, "invalid_index_name_exception", "Invalid index name [" + name + "], must be lowercase",
                        {{"index_uuid", "_na_"}, {"index", name}});
  }
  std::string tname;
  const Json* tmpl = MatchingTemplate(c.store, name, &tname);
  if (!tmpl)
    return ErrorReply(400, "illegal_argument_exception",
                      "no matching index template found for data stream [" + name + "]");
  // Only the best match counts. If a template without "data_stream" has the highest priority, the
  // request fails even when a lower one could make a stream.
  if (!tmpl->contains("data_stream"))
    return ErrorReply(
        400, "illegal_argument_exception",
        "matching index template [" + tname + "] for data stream [" + name + "] has no data stream template");
  Json flat = ComposedSettings(c.store, *tmpl);
  // For "logs-app" this gives ".ds-logs-app-YYYY.MM.DD-000001"; the last part is the generation in
  // six digits and matches "generation": 1 in the stream.
  std::string backing = ".ds-" + name + "-" + Today() + "-000001";
  // Used in the index settings and again in the stream's "indices" entry, because both must name
  // the same index.
  std::string uuid = RandomUuid();
  // Defaults, written before the template's settings so that those can replace them: a template
  // with "index.number_of_shards": "3" gives a backing index with three shards.
  Json settings = {{"index.uuid", uuid},
                   {"index.hidden", "true"},
                   {"index.number_of_shards", "1"},
                   {"index.number_of_replicas", "1"},
                   {"index.provided_name", backing}};
  // The prefix is added for keys that lack it, since the index is stored with flat "index.*" keys.
  // Templates put through the handlers already have it.
  for (const auto& [k, v] : flat.items()) settings[k.rfind("index.", 0) == 0 ? k : "index." + k] = v;
  Json mappings = Json::object();
  if (tmpl->contains("template") && (*tmpl)["template"].contains("mappings"))
    mappings = (*tmpl)["template"]["mappings"];
  // Set after the template's mappings are copied, so these two entries hold whatever the template
  // says about them. Its other properties stay, and "properties" is created if it is absent.
  mappings["_data_stream_timestamp"] = {{"enabled", true}};
  mappings["properties"]["@timestamp"] = {{"type", "date"}};
  // Stored as an ordinary index, so whatever reads the kind "index" finds it. DeleteDataStream
  // removes it again.
  c.store.Put(kIndex, backing, {{"settings", settings}, {"mappings", mappings}, {"aliases", Json::object()}});

  // Stored in the form it is answered in, so GetDataStreams can return it unchanged. Later
  // template updates do not reach it: the flags, the policy name and the lifecycle are copies
  // taken now.
  Json ds = {{"name", name},
             {"timestamp_field", {{"name", "@timestamp"}}},
             {"indices", Json::array({{{"index_name", backing}, {"index_uuid", uuid}}})},
             {"generation", 1},
             {"status", "GREEN"},
             {"template", tname},
             {"hidden", (*tmpl)["data_stream"].value("hidden", false)},
             {"system", false},
             {"replicated", false},
             {"allow_custom_routing", (*tmpl)["data_stream"].value("allow_custom_routing", false)}};
  if (tmpl->contains("_meta")) ds["_meta"] = (*tmpl)["_meta"];
  // Read from the merged settings, so the policy name may come from a component template as well
  // as from the index template.
  if (settings.contains("index.lifecycle.name")) ds["ilm_policy"] = settings["index.lifecycle.name"];
  if (tmpl->contains("template") && (*tmpl)["template"].contains("lifecycle"))
    ds["lifecycle"] = (*tmpl)["template"]["lifecycle"];
  c.store.Put(kDataStream, name, ds);
  return Reply::Of(200, {{"acknowledged", true}});
}

Reply GetDataStreams(Call& c) {
  auto [names, err] = SelectStreams(c, c.vars.count("name") ? c.Var("name") : "*");
  if (err) return *err;
  Json list = Json::array();
  for (const auto& n : names) list.push_back(*c.store.Find(kDataStream, n));
  return Reply::Of(200, {{"data_streams", list}});
}

Reply DeleteDataStream(Call& c) {
  auto [names, err] = SelectStreams(c, c.Var("name"));
  if (err) return *err;
  for (const auto& n : names) {
    // The list of backing indices lives inside the stream's document, so they have to be erased
    // before the stream is.
    for (const auto& idx : (*c.store.Find(kDataStream, n))["indices"])
      c.store.Erase(kIndex, idx["index_name"].get<std::string>());
    c.store.Erase(kDataStream, n);
  }
  return Reply::Of(200, {{"acknowledged", true}});
}

// Replaces the lifecycle of each selected stream as a whole: a body without "data_retention"
// removes an earlier retention, and an empty body leaves {"enabled": true}.
Reply PutLifecycle(Call& c) {
  std::optional<Reply> err;
  Json body = c.Body(err, Json::object());
  if (err) return *err;
  if (!body.is_object()) return ErrorReply(400, "x_content_parse_exception", "request body must be an object");
  Json lc = {{"enabled", true}};
  for (const auto& [k, v] : body.items()) {
    if (k == "data_retention") {
      auto retention = TimeValueOut(v);
      if (!retention)
        return ErrorReply(
            400, "illegal_argument_exception",
            "failed to parse setting [data_retention] with value [" + SettingString(v).dump() + "] as a time value");
      lc[k] = *retention;
    } else if (k == "enabled") {
      if (!v.is_boolean()) return ErrorReply(400, "x_content_parse_exception", "[enabled] must be a boolean");
      lc[k] = v;
    } else if (k == "downsampling") {
      if (!v.is_array()) return ErrorReply(400, "x_content_parse_exception", "[downsampling] must be a list");
      // Ten rounds pass and eleven are refused.
      if (v.size() > 10)
        return ErrorReply(
            400, "illegal_argument_exception",
            "Downsampling configuration supports maximum 10 configured rounds. Found: " + std::to_string(v.size()));
      for (const auto& round : v) {
        if (!round.is_object() || !round.contains("after") || !round.contains("fixed_interval"))
          return ErrorReply(400, "x_content_parse_exception", "Required [after, fixed_interval]");
      }
      // An empty list is left out of the stored lifecycle, so "downsampling": [] reads back as
      // absent.
      if (!v.empty()) lc[k] = v;
    } else {
      return ErrorReply(400, "x_content_parse_exception", "[data_stream_lifecycle] unknown field [" + k + "]");
    }
  }
  // The body is checked first, so a bad body answers 400 even when the stream does not exist.
  auto [names, serr] = SelectStreams(c, c.Var("name"));
  if (serr) return *serr;
  for (const auto& n : names) (*c.store.Find(kDataStream, n))["lifecycle"] = lc;
  return Reply::Of(200, {{"acknowledged", true}});
}

Reply GetLifecycle(Call& c) {
  auto [names, err] = SelectStreams(c, c.Var("name"));
  if (err) return *err;
  Json list = Json::array();
  for (const auto& n : names) {
    const Json& ds = *c.store.Find(kDataStream, n);
    Json entry = {{"name", n}};
    // A stream without a lifecycle is still listed, with its name alone. Clients tell "no
    // lifecycle" from "no stream" by this, since an unknown name is a 404.
    if (ds.contains("lifecycle")) entry["lifecycle"] = ds["lifecycle"];
    list.push_back(entry);
  }
  return Reply::Of(200, {{"data_streams", list}});
}

Reply DeleteLifecycle(Call& c) {
  auto [names, err] = SelectStreams(c, c.Var("name"));
  if (err) return *err;
  // Erasing an absent key does nothing, so deleting a lifecycle twice answers 200 both times.
  for (const auto& n : names) (*c.store.Find(kDataStream, n)).erase("lifecycle");
  return Reply::Of(200, {{"acknowledged", true}});
}

}  // namespace

// The variable names in the patterns are part of the contract with the handlers: the policy
// handlers read Var("policy") and the others Var("name"), so both sides have to change together.
void AddIndexManagementRoutes(Server& s) {
  const std::vector<std::string> mtt = {"master_timeout", "timeout"};
  s.AddRoute(Row("PUT", "/_component_template/{name}", {"create", "master_timeout", "timeout"}, PutComponentTemplate));
  s.AddRoute(Row("POST", "/_component_template/{name}", {"create", "master_timeout", "timeout"}, PutComponentTemplate));
  // The row without a name leaves "name" out of the call's vars, which is how the shared handler
  // knows to list everything.
  for (const char* p : {"/_component_template", "/_component_template/{name}"})
    s.AddRoute(Row("GET", p, {"include_defaults", "local", "master_timeout", "flat_settings"}, GetComponentTemplates));
  s.AddRoute(Row("DELETE", "/_component_template/{name}", mtt, DeleteComponentTemplate));

  s.AddRoute(Row("PUT", "/_index_template/{name}", {"cause", "create", "master_timeout"}, PutIndexTemplate));
  s.AddRoute(Row("POST", "/_index_template/{name}", {"cause", "create", "master_timeout"}, PutIndexTemplate));
  for (const char* p : {"/_index_template", "/_index_template/{name}"})
    s.AddRoute(Row("GET", p, {"flat_settings", "include_defaults", "local", "master_timeout"}, GetIndexTemplates));
  s.AddRoute(Row("DELETE", "/_index_template/{name}", mtt, DeleteIndexTemplate));

  s.AddRoute(Row("PUT", "/_ilm/policy/{policy}", mtt, PutIlmPolicy));
  for (const char* p : {"/_ilm/policy", "/_ilm/policy/{policy}"}) s.AddRoute(Row("GET", p, mtt, GetIlmPolicies));
  s.AddRoute(Row("DELETE", "/_ilm/policy/{policy}", mtt, DeleteIlmPolicy));

  s.AddRoute(Row("PUT", "/_data_stream/{name}", mtt, CreateDataStream));
  // Handlers that go through SelectStreams read "expand_wildcards", so their rows have to list it;
  // a key missing from the row is refused before the handler runs.
  for (const char* p : {"/_data_stream", "/_data_stream/{name}"})
    s.AddRoute(Row("GET", p, {"expand_wildcards", "include_defaults", "master_timeout", "verbose"}, GetDataStreams));
  s.AddRoute(Row("DELETE", "/_data_stream/{name}", {"expand_wildcards", "master_timeout"}, DeleteDataStream));

  s.AddRoute(
      Row("PUT", "/_data_stream/{name}/_lifecycle", {"expand_wildcards", "master_timeout", "timeout"}, PutLifecycle));
  s.AddRoute(Row("GET", "/_data_stream/{name}/_lifecycle", {"expand_wildcards", "include_defaults", "master_timeout"},
                 GetLifecycle));
  s.AddRoute(Row("DELETE", "/_data_stream/{name}/_lifecycle", {"expand_wildcards", "master_timeout", "timeout"},
                 DeleteLifecycle));
}

}  // namespace fakeferrisk
