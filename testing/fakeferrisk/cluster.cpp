// The root document and cluster-wide settings.
#include <algorithm>

#include "testing/fakeferrisk/internal.h"

namespace fakeferrisk {

using namespace internal;

namespace {

// Cluster settings live in one document of kind "cluster_settings" named "cluster":
// {"persistent": {flat}, "transient": {flat}}.
constexpr const char* kClusterSettings = "cluster_settings";

// Returns a reference into the store, so a change made through it is a change of the stored
// settings. The document is created on first use, even by a read, and looked up again after Put to
// get at the stored one.
Json& ClusterSettingsDoc(Store& store) {
  Json* d = store.Find(kClusterSettings, "cluster");
  if (!d) {
    store.Put(kClusterSettings, "cluster", {{"persistent", Json::object()}, {"transient", Json::object()}});
    d = store.Find(kClusterSettings, "cluster");
  }
  return *d;
}

// The settings are kept flat, so flat_settings=true returns them as stored, and the nested form is
// built anew for each answer.
Reply GetClusterSettings(Call& c) {
  std::optional<Reply> err;
  bool flat = c.Flag("flat_settings", false, err);
  if (err) return *err;
  const Json& doc = ClusterSettingsDoc(c.store);
  Json out = Json::object();
  for (const char* scope : {"persistent", "transient"}) out[scope] = flat ? doc[scope] : Unflatten(doc[scope]);
  return Reply::Of(200, out);
}

// Works in two passes over the scopes: the first checks, the second writes. A malformed
// "transient" is thus refused before anything in "persistent" has been changed.
Reply PutClusterSettings(Call& c) {
  std::optional<Reply> err;
  CheckTimeParams(c, {"master_timeout", "timeout"}, err);
  if (err) return *err;
  Json body = c.Body(err, Json::object());
  if (err) return *err;
  if (!body.is_object()) return Validation("no settings to update");
  // The engine refuses an update that names no setting, empty scope objects included.
  bool any = false;
  for (const char* scope : {"persistent", "transient"}) {
    if (!body.contains(scope)) continue;
    if (!body[scope].is_object())
      return ErrorReply(400, "illegal_argument_exception", std::string("[") + scope + "] must be an object");
    // A null value counts as naming a setting: {"persistent": {"a": null}} goes through as a
    // removal, while {"persistent": {}} does not.
    any = any || !body[scope].empty();
  }
  if (!any) return Validation("no settings to update");
  Json& doc = ClusterSettingsDoc(c.store);
  Json ack = {{"acknowledged", true}, {"persistent", Json::object()}, {"transient", Json::object()}};
  for (const char* scope : {"persistent", "transient"}) {
    if (!body.contains(scope)) continue;
    if (!body[scope].is_object())
      return ErrorReply(400, "illegal_argument_exception", std::string("[") + scope + "] must be an object");
    // Flattening gives the request the form of the stored document, so the keys below can be used
    // on it directly.
    Json flat = Json::object();
    FlattenInto(body[scope], "", flat);
    for (const auto& [k, v] : flat.items()) {
      // A null removes the setting and is not acknowledged. With {"a": "1"} stored, {"a": null,
      // "b": "2"} leaves {"b": "2"}, and the answer shows just "b". Removing a setting that is not
      // there changes nothing.
      if (v.is_null()) {
        doc[scope].erase(k);
      } else {
        doc[scope][k] = v;
        ack[scope][k] = v;
      }
    }
    // The acknowledgement is collected flat and nested at the end. A scope that the body leaves
    // out stays {} in it.
    ack[scope] = Unflatten(ack[scope]);
  }
  return Reply::Of(200, ack);
}

// ---- stored scripts: kind "script", doc {"lang", "source", "context"?} ----
// The engine keeps a stored script's language and source only; params given with it are dropped,
// as they are given where the script is used.

Reply PutScript(Call& c) {
  const std::string& id = c.Var("id");
  std::optional<Reply> err;
  CheckTimeParams(c, {"master_timeout", "timeout"}, err);
  if (err) return *err;
  Json body = c.Body(err, Json::object());
  if (err) return *err;
  if (!body.is_object() || !body.contains("script") || !body["script"].is_object())
    return ErrorReply(400, "illegal_argument_exception",
                      "unable to parse stored script [" + id + "]: expected [script]");
  const Json& sc = body["script"];
  // "params" and "options" are accepted here but not copied into the document below, so a later
  // read does not show them.
  for (const auto& [k, v] : sc.items()) {
    if (k != "lang" && k != "source" && k != "params" && k != "options")
      return ErrorReply(400, "x_content_parse_exception", "[script] unknown field [" + k + "]");
  }
  if (!sc.contains("lang") || !sc["lang"].is_string())
    return ErrorReply(400, "illegal_argument_exception", "must specify lang for stored script");
  std::string lang = sc["lang"];
  if (lang != "lullscript" && lang != "mustache" && lang != "expression")
    return ErrorReply(400, "illegal_argument_exception", "script_lang not supported [" + lang + "]");
  // The source may be an object instead of a string, which is why the test for emptiness applies
  // to strings alone.
  if (!sc.contains("source") || (sc["source"].is_string() && sc["source"].get<std::string>().empty()))
    return ErrorReply(400, "illegal_argument_exception", "must specify source for stored script");
  // The path's context is the starting value, and a query parameter of the same name takes its
  // place.
  std::string context = c.Var("context");
  if (auto q = c.Param("context")) context = *q;
  // A source that is not a string is stored as its JSON text: {"query": {}} becomes the string
  // {"query":{}}. Reads therefore return a string whichever form was put.
  Json doc = {{"lang", lang}, {"source", sc["source"].is_string() ? sc["source"] : Json(sc["source"].dump())}};
  if (!context.empty()) doc["context"] = context;
  c.store.Put("script", id, doc);
  return Reply::Of(200, {{"acknowledged", true}});
}

Reply GetScript(Call& c) {
  const std::string& id = c.Var("id");
  const Json* d = c.store.Find("script", id);
  // A missing script is reported with "found": false and not with an error document, unlike in
  // DeleteScript.
  if (!d) return Reply::Of(404, {{"_id", id}, {"found", false}});
  // The copy lets the context be taken out of the answer while the stored script keeps it.
  Json script = *d;
  script.erase("context");
  return Reply::Of(200, {{"_id", id}, {"found", true}, {"script", script}});
}

Reply DeleteScript(Call& c) {
  const std::string& id = c.Var("id");
  // Erase does the lookup as well: its result tells whether there was a script to remove.
  if (!c.store.Erase("script", id))
    return ErrorReply(404, "resource_not_found_exception", "stored script [" + id + "] does not exist");
  return Reply::Of(200, {{"acknowledged", true}});
}

// ---- snapshot repositories: kind "snapshot_repository", doc {"type", "settings": {flat strings}} ----

Reply RepositoryMissing(const std::string& name) {
  return ErrorReply(404, "repository_missing_exception", "[" + name + "] missing");
}

// The repository is stored as the last step, after its type, required settings and verification
// have passed, so a refused request leaves an earlier repository of that name as it was.
Reply PutRepository(Call& c) {
  const std::string& name = c.Var("repository");
  std::optional<Reply> err;
  CheckTimeParams(c, {"master_timeout", "timeout"}, err);
  // Verification is on unless the request turns it off: an "fs" repository at /unreachable/a is
  // refused by default and stored with verify=false.
  const bool verify = c.Flag("verify", true, err);
  if (err) return *err;
  Json body = c.Body(err, Json::object());
  if (err) return *err;
  if (!body.is_object() || !body.contains("type") || !body["type"].is_string()) return Validation("type is missing");
  std::string type = body["type"];
  static const std::vector<std::string> types = {"fs", "url", "s3", "gcs", "azure", "hdfs", "source"};
  if (std::find(types.begin(), types.end(), type) == types.end())
    return ErrorReply(500, "repository_exception", "[" + name + "] repository type [" + type + "] does not exist");
  Json settings = Json::object();
  if (body.contains("settings")) {
    if (!body["settings"].is_object())
      return ErrorReply(400, "illegal_argument_exception", "[settings] must be an object");
    // The required settings are looked up after this, in the flat result, and a body without
    // "settings" is checked against an empty object. An "fs" repository without settings therefore
    // fails for its missing location.
    FlattenInto(body["settings"], "", settings);
  }
  if (type == "fs" && !settings.contains("location"))
    return ErrorReply(500, "repository_exception", "[" + name + "] missing location");
  if (type == "url" && !settings.contains("url"))
    return ErrorReply(500, "repository_exception", "[" + name + "] missing url");
  // Verification reaches the storage from every node: a location under /unreachable fails it.
  if (verify && type == "fs" && settings["location"].is_string() &&
      settings["location"].get<std::string>().rfind("/unreachable", 0) == 0)
    return ErrorReply(
        500, "repository_verification_exception",
        "[" + name + "] [" + settings["location"].get<std::string>() + "] is not accessible on master node");
  c.store.Put("snapshot_repository", name, {{"type", type}, {"settings", settings}});
  return Reply::Of(200, {{"acknowledged", true}});
}

Reply GetRepository(Call& c) {
  Json out = Json::object();
  std::vector<std::string> wanted = SplitComma(c.Var("repository"));
  // The route without a name ends up here with an empty list, which means the same as asking for
  // _all.
  if (wanted.empty()) wanted.push_back("_all");
  for (const auto& w : wanted) {
    // The distinction decides what happens when nothing matches: a pattern adds nothing to the
    // answer, while a plain name that is not stored fails the whole request. With no repositories,
    // "a*" gives 200 and {}, but "a" gives 404.
    bool pattern = w == "_all" || w.find('*') != std::string::npos;
    if (!pattern && !c.store.Find("snapshot_repository", w)) return RepositoryMissing(w);
    for (const auto& n : c.store.Names("snapshot_repository")) {
      // The answer is keyed by name, so a repository matched twice, as ab is by "a*,ab", appears
      // once.
      if (pattern ? (w == "_all" || Glob(w, n)) : n == w) out[n] = *c.store.Find("snapshot_repository", n);
    }
  }
  return Reply::Of(200, out);
}

Reply DeleteRepository(Call& c) {
  std::optional<Reply> err;
  CheckTimeParams(c, {"master_timeout", "timeout"}, err);
  if (err) return *err;
  std::vector<std::string> names = SplitComma(c.Var("repository"));
  // The names are all checked before the first is erased. For "a,b" with b missing, the request
  // fails and a is still there. Names are looked up as written, without expanding patterns.
  for (const auto& n : names) {
    if (!c.store.Find("snapshot_repository", n)) return RepositoryMissing(n);
  }
  for (const auto& n : names) c.store.Erase("snapshot_repository", n);
  return Reply::Of(200, {{"acknowledged", true}});
}

// ---- snapshot lifecycle policies: kind "slm_policy", doc = the policy as put ----

Reply PutSlm(Call& c) {
  // The body is both checked and adjusted in place, and the adjusted body is what gets stored,
  // with the version added.
  const std::string& id = c.Var("policy_id");
  std::optional<Reply> err;
  CheckTimeParams(c, {"master_timeout", "timeout"}, err);
  if (err) return *err;
  Json body = c.Body(err, Json::object());
  if (err) return *err;
  if (!body.is_object()) return ErrorReply(400, "parse_exception", "expected an object");
  if (!body.contains("schedule") || !body["schedule"].is_string() || body["schedule"].get<std::string>().empty())
    return Validation("invalid schedule: must not be empty");
  if (!body.contains("name") || !body["name"].is_string() || body["name"].get<std::string>().empty())
    return Validation("invalid snapshot name [" + body.value("name", Json("")).dump() + "]: cannot be empty");
  if (!body.contains("repository") || !body["repository"].is_string() || body["repository"].get<std::string>().empty())
    return Validation("invalid repository name [" + body.value("repository", Json("")).dump() + "]: cannot be empty");
  // The repository has to be there before the policy, so a client must create the two in that
  // order.
  if (!c.store.Find("snapshot_repository", body["repository"]))
    return ErrorReply(400, "illegal_argument_exception",
                      "no such repository [" + body["repository"].get<std::string>() + "]");
  // The retention's time is parsed and written back in the server's form.
  if (body.contains("retention") && body["retention"].is_object() && body["retention"].contains("expire_after")) {
    // A reference into the body, so the assignment at the end of this block changes the policy
    // that is stored.
    Json& t = body["retention"]["expire_after"];
    std::string v = t.is_string() ? t.get<std::string>() : "";
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold.
    for (auto& ch : v) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (!IsTimeValue(v))
      return ErrorReply(
          400, "illegal_argument_exception",
          "failed to parse setting [expire_after] with value [" + SettingString(t).dump() + "] as a time value");
    // "30D" is stored as "30d", and a bare "0" gets a unit and becomes "0ms". A client that
    // compares what it sent with what it reads back will see the difference.
    t = v == "0" ? "0ms" : v;
  }
  // The engine keeps no count of snapshots below 1.
  if (body.contains("retention") && body["retention"].is_object()) {
    // A count of 0 or -1 is refused and 1 is accepted. An absent count passes, as the null that
    // stands in for it is not an integer.
    for (const char* count : {"max_count", "min_count"}) {
      const Json& n = body["retention"].value(count, Json());
      if (n.is_number_integer() && n.get<int64_t>() < 1)
        return ErrorReply(400, "illegal_argument_exception",
                          std::string("[") + count + "] must be at least 1, got " + n.dump());
    }
  }
  // The old policy must be read before Put replaces it, since the version counts on from there: 1
  // for a new policy, 2 after the second put. A "_version" sent by the client is overwritten.
  // Deleting the policy removes its count too, so the next put starts again at 1.
  Json* have = c.store.Find("slm_policy", id);
  int version = have ? (*have).value("_version", 0) + 1 : 1;
  body["_version"] = version;
  c.store.Put("slm_policy", id, body);
  return Reply::Of(200, {{"acknowledged", true}});
}

Reply GetSlm(Call& c) {
  Json out = Json::object();
  std::vector<std::string> wanted = SplitComma(c.Var("policy_id"));
  std::string missing;
  for (const auto& n : c.store.Names("slm_policy")) {
    // Without names in the path, every policy is kept; otherwise one matching name or pattern is
    // enough.
    bool keep = wanted.empty();
    for (const auto& w : wanted) keep = keep || Glob(w, n);
    if (!keep) continue;
    Json policy = *c.store.Find("slm_policy", n);
    // The version is stored inside the policy but reported beside it, so it is taken out of this
    // copy before the copy goes into the answer.
    int version = policy.value("_version", 1);
    policy.erase("_version");
    // The two times are constants: they neither move when a policy is put again nor follow its
    // schedule.
    out[n] = {{"version", version},
              {"modified_date_millis", 1734800000000LL},
              {"policy", policy},
              {"next_execution_millis", 1734886400000LL},
              {"stats",
               {{"policy", n},
                {"snapshots_taken", 0},
                {"snapshots_failed", 0},
                {"snapshots_deleted", 0},
                {"snapshot_deletion_failures", 0}}}};
  }
  // One missing plain name fails the request even when others were found. With just a stored,
  // "a,b,c*" answers 404 naming b; c* is left out because a pattern may match nothing. Several
  // missing names are joined with commas.
  for (const auto& w : wanted) {
    if (w.find('*') == std::string::npos && !out.contains(w)) missing += (missing.empty() ? "" : ",") + w;
  }
  if (!missing.empty())
    return ErrorReply(404, "resource_not_found_exception",
                      "snapshot lifecycle policy or policies [" + missing + "] not found");
  return Reply::Of(200, out);
}

Reply DeleteSlm(Call& c) {
  const std::string& id = c.Var("policy_id");
  if (!c.store.Erase("slm_policy", id))
    return ErrorReply(404, "resource_not_found_exception", "snapshot lifecycle policy not found: " + id);
  return Reply::Of(200, {{"acknowledged", true}});
}

}  // namespace

// Names in braces must agree with those the handlers pass to c.Var, such as "policy_id". Where one
// handler serves a path with and without a variable, it has to cope with the variable being
// absent.
void AddClusterRoutes(Server& s) {
  s.AddRoute(Row("GET", "/", {}, [](Call& c) { return Reply::Of(200, c.server.ClusterInfo()); }));
  s.AddRoute(Row("GET", "/_cluster/settings", {"flat_settings", "include_defaults", "master_timeout", "timeout"},
                 GetClusterSettings));
  s.AddRoute(Row("PUT", "/_cluster/settings", {"flat_settings", "master_timeout", "timeout"}, PutClusterSettings));

  for (const char* m : {"PUT", "POST"}) {
    s.AddRoute(Row(m, "/_scripts/{id}", {"context", "master_timeout", "timeout"}, PutScript));
    // The context can come in the path or in the query; PutScript sorts out which one counts.
    s.AddRoute(Row(m, "/_scripts/{id}/{context}", {"context", "master_timeout", "timeout"}, PutScript));
  }
  s.AddRoute(Row("GET", "/_scripts/{id}", {"master_timeout"}, GetScript));
  s.AddRoute(Row("DELETE", "/_scripts/{id}", {"master_timeout", "timeout"}, DeleteScript));

  for (const char* m : {"PUT", "POST"}) {
    s.AddRoute(Row(m, "/_snapshot/{repository}", {"master_timeout", "timeout", "verify"}, PutRepository));
  }
  // Without a name in the path, GetRepository lists all repositories; GetSlm does the same for
  // policies below.
  s.AddRoute(Row("GET", "/_snapshot", {"local", "master_timeout"}, GetRepository));
  s.AddRoute(Row("GET", "/_snapshot/{repository}", {"local", "master_timeout"}, GetRepository));
  s.AddRoute(Row("DELETE", "/_snapshot/{repository}", {"master_timeout", "timeout"}, DeleteRepository));

  s.AddRoute(Row("PUT", "/_slm/policy/{policy_id}", {"master_timeout", "timeout"}, PutSlm));
  s.AddRoute(Row("GET", "/_slm/policy", {"master_timeout", "timeout"}, GetSlm));
  s.AddRoute(Row("GET", "/_slm/policy/{policy_id}", {"master_timeout", "timeout"}, GetSlm));
  s.AddRoute(Row("DELETE", "/_slm/policy/{policy_id}", {"master_timeout", "timeout"}, DeleteSlm));
}

}  // namespace fakeferrisk
