// Data processing: ingest pipelines, enrich policies, transforms (with stats and run state), watches
// and Pipewick pipelines.
#include <algorithm>
#include <iterator>
#include <set>

#include "testing/fakeferrisk/internal.h"

namespace fakeferrisk {

using namespace internal;

namespace {

// These strings name the kinds in the store, and the control endpoints take the same strings as
// {kind}, so "/_fake/objects/transform_state/t1" reads or replaces the run state of transform t1.
// Renaming one changes what a test has to ask for. Objects put that way skip the checks below,
// while the handlers still read them in the shapes noted here.
constexpr const char* kIngestPipeline = "ingest_pipeline";
constexpr const char* kEnrichPolicy = "enrich_policy";      // {"type": T, "config": {...}}
constexpr const char* kTransform = "transform";             // the definition as stored
// Kept apart from the definition, so run state never shows in what GetTransforms answers.
// PutTransform writes both records and DeleteTransform erases both; a definition put alone through
// the control endpoints has no state, and the start, stop, stats and delete handlers then answer
// 404 for it.
constexpr const char* kTransformState = "transform_state";  // {"state": S, "checkpoint": N}
constexpr const char* kWatch = "watch";                     // {"watch": body, "active": bool, "version": N}
constexpr const char* kPipewick = "pipewick_pipeline";

// ---- ingest pipelines ----

const std::set<std::string>& Processors() {
  // clang-format off
  static const std::set<std::string> names = {
      "append", "attachment", "bytes", "circle", "community_id", "convert", "csv", "date", "date_index_name",
      "dissect", "dot_expander", "drop", "enrich", "fail", "fingerprint", "foreach", "geo_grid", "geoip",
      "grok", "gsub", "html_strip", "inference", "ip_location", "join", "json", "kv", "lowercase",
      "network_direction", "pipeline", "redact", "registered_domain", "remove", "rename", "reroute", "script",
      "set", "set_security_user", "sort", "split", "terminate", "trim", "uppercase", "uri_parts", "urldecode",
      "user_agent"};
  // clang-format on
  return names;
}

// Returns the first problem as a ready reply, or nullopt when the list is accepted. An empty list
// passes. It calls itself for a processor's own "on_failure", so {"set": {"on_failure": [{"nope":
// {}}]}} is refused with processor_type "nope". The path to a nested list is not tracked: its
// errors say just [on_failure].
std::optional<Reply> CheckProcessors(const Json& list, const std::string& where) {
  if (!list.is_array())
    return ErrorReply(400, "parse_exception",
                      "[" + where + "] property isn't a list, but of type [" + list.type_name() + "]");
  for (const auto& p : list) {
    // The size test also guards the begin() calls below, which need an object with a member.
    if (!p.is_object() || p.size() != 1)
      return ErrorReply(400, "parse_exception", "[" + where + "] processor must be an object with a single key");
    const std::string& type = p.begin().key();
    if (!Processors().count(type))
      return ErrorReply(400, "parse_exception", "No processor type exists with name [" + type + "]",
                        {{"processor_type", type}});
    const Json& conf = p.begin().value();
    if (!conf.is_object())
      return ErrorReply(400, "parse_exception", "[" + type + "] processor config must be an object");
    // A null here is passed on and refused as not being a list, whereas PutIngestPipeline skips a
    // null "on_failure" at the top level.
    if (conf.contains("on_failure")) {
      if (auto e = CheckProcessors(conf["on_failure"], "on_failure")) return e;
    }
  }
  return std::nullopt;
}

// Checks run from the outside in: query parameters, member names, processors, failure handlers,
// _meta. The first problem is the answer, and nothing is stored until all of them pass. Creating
// and replacing a pipeline get the same 200 reply.
Reply PutIngestPipeline(Call& c) {
  std::optional<Reply> err;
  CheckTimeParams(c, {"master_timeout", "timeout"}, err);
  if (err) return *err;
  Json body = c.Body(err, Json::object());
  if (err) return *err;
  if (!body.is_object()) return ErrorReply(400, "parse_exception", "request body is required");
  for (const auto& [k, v] : body.items()) {
    if (k != "description" && k != "processors" && k != "on_failure" && k != "_meta" && k != "version" &&
        k != "deprecated")
      return ErrorReply(400, "parse_exception",
                        "pipeline [" + c.Var("id") +
                            "] doesn't support one or more provided configuration parameters " + "[" + k + "]");
  }
  // A null list counts as missing, so it gets this error and not the wrong-type one from
  // CheckProcessors.
  if (!body.contains("processors") || body["processors"].is_null())
    return ErrorReply(400, "parse_exception", "[processors] required property is missing",
                      {{"property_name", "processors"}});
  if (auto e = CheckProcessors(body["processors"], "processors")) return *e;
  // Null means not given and is dropped when the pipeline is stored. An empty list is an error, so
  // "on_failure": null is accepted and "on_failure": [] is a 400, although an empty "processors"
  // is fine.
  if (body.contains("on_failure") && !body["on_failure"].is_null()) {
    if (auto e = CheckProcessors(body["on_failure"], "on_failure")) return *e;
    // Tested after CheckProcessors, so the value is known to be a list by now and a wrong type
    // gets its own message.
    if (body["on_failure"].empty())
      return ErrorReply(400, "parse_exception",
                        "pipeline [" + c.Var("id") + "] cannot have an empty on-failure option defined");
  }
  if (body.contains("_meta") && !body["_meta"].is_object() && !body["_meta"].is_null())
    return ErrorReply(400, "parse_exception", "[_meta] property isn't a map");
  // Members given as null are left out of the stored copy, so a later GET does not list them. Only
  // the top level is filtered; nulls inside a processor stay.
  Json doc = Json::object();
  for (const auto& [k, v] : body.items()) {
    if (!v.is_null()) doc[k] = v;
  }
  c.store.Put(kIngestPipeline, c.Var("id"), doc);
  return Reply::Of(200, {{"acknowledged", true}});
}

// Serves the route with an id and the one without. The id may be a comma-separated list of
// patterns, and a pipeline is kept when at least one of them matches: with "a-logs" and "b"
// stored, "a*,x" answers only "a-logs".
Reply GetIngestPipelines(Call& c) {
  Json out = Json::object();
  std::vector<std::string> wanted = SplitComma(c.Var("id"));
  for (const auto& n : c.store.Names(kIngestPipeline)) {
    bool keep = wanted.empty();
    for (const auto& w : wanted) keep = keep || Glob(w, n);
    // Find is dereferenced without a test because the name has just come from the store's own
    // list.
    if (keep) out[n] = *c.store.Find(kIngestPipeline, n);
  }
  // Only a request that named something can miss. With no id an empty store is a 200 with {}, and
  // one match among several patterns is enough for a 200.
  if (!wanted.empty() && out.empty()) return Reply::Of(404, Json::object());
  return Reply::Of(200, out);
}

Reply DeleteIngestPipeline(Call& c) {
  if (!c.store.Erase(kIngestPipeline, c.Var("id")))
    return ErrorReply(404, "resource_not_found_exception", "pipeline [" + c.Var("id") + "] is missing");
  return Reply::Of(200, {{"acknowledged", true}});
}

// ---- enrich policies ----

Reply EnrichPolicyMissing(const std::string& name) {
  return ErrorReply(404, "resource_not_found_exception", "policy [" + name + "] was not found");
}

// Policies can be created but not replaced: a second PUT under the same name is a 400 until the
// policy is deleted. The body has one member whose key is the policy type, as in {"match":
// {"indices": ..., "match_field": ..., "enrich_fields": ...}}.
Reply PutEnrichPolicy(Call& c) {
  const std::string& name = c.Var("name");
  std::optional<Reply> err;
  Json body = c.Body(err, Json::object());
  if (err) return *err;
  // Exactly one member is required before begin() is used below to read the type and its
  // configuration.
  if (!body.is_object() || body.size() != 1)
    return ErrorReply(400, "x_content_parse_exception", "expected one policy type");
  const std::string type = body.begin().key();
  if (type != "match" && type != "geo_match" && type != "range")
    return ErrorReply(400, "x_content_parse_exception", "[policy] unknown field [" + type + "]");
  Json conf = body.begin().value();
  if (!conf.is_object()) return ErrorReply(400, "x_content_parse_exception", "[" + type + "] expected an object");
  // Only presence is checked, with null counting as absent; the types of these three members are
  // not looked at. This comes before the lookup of the name, so an incomplete body for an existing
  // policy is answered as incomplete.
  for (const char* k : {"indices", "match_field", "enrich_fields"}) {
    if (!conf.contains(k) || conf[k].is_null())
      return ErrorReply(400, "x_content_parse_exception", std::string("Required [") + k + "]");
  }
  if (c.store.Find(kEnrichPolicy, name))
    return ErrorReply(400, "resource_already_exists_exception", "policy [" + name + "] already exists");
  // A null query is the same as none. It has to be erased before the next test, which would refuse
  // it as not being an object.
  if (conf.contains("query") && conf["query"].is_null()) conf.erase("query");
  if (conf.contains("query") && !conf["query"].is_object())
    return ErrorReply(400, "x_content_parse_exception", "[query] expected an object");
  // The name goes inside the configuration because GetEnrichPolicies answers the configuration as
  // stored and adds no name of its own.
  conf["name"] = name;
  c.store.Put(kEnrichPolicy, name, {{"type", type}, {"config", conf}});
  return Reply::Of(200, {{"acknowledged", true}});
}

// Unlike the pipeline handlers, names are compared exactly, without patterns, and a name that
// matches nothing gives a 200 with an empty list and not a 404.
Reply GetEnrichPolicies(Call& c) {
  Json policies = Json::array();
  std::vector<std::string> wanted = SplitComma(c.Var("name"));
  for (const auto& n : c.store.Names(kEnrichPolicy)) {
    bool keep = wanted.empty();
    for (const auto& w : wanted) keep = keep || w == n;
    if (!keep) continue;
    const Json& d = *c.store.Find(kEnrichPolicy, n);
    // The inner braces hold one key and value pair, so the stored type becomes a key again:
    // {"type": "match", "config": C} is answered as {"config": {"match": C}}.
    policies.push_back({{"config", {{d["type"].get<std::string>(), d["config"]}}}});
  }
  return Reply::Of(200, {{"policies", policies}});
}

Reply DeleteEnrichPolicy(Call& c) {
  if (!c.store.Erase(kEnrichPolicy, c.Var("name"))) return EnrichPolicyMissing(c.Var("name"));
  return Reply::Of(200, {{"acknowledged", true}});
}

// Nothing is run and the store is not changed; the reply only depends on whether the policy exists
// and on the flag. Waiting is the default and reports phase COMPLETE at once, while
// wait_for_completion=false gets a fixed task id.
Reply ExecuteEnrichPolicy(Call& c) {
  std::optional<Reply> err;
  bool wait = c.Flag("wait_for_completion", true, err);
  if (err) return *err;
  if (!c.store.Find(kEnrichPolicy, c.Var("name"))) return EnrichPolicyMissing(c.Var("name"));
  if (!wait) return Reply::Of(200, {{"task", "node-1:1"}});
  return Reply::Of(200, {{"status", {{"phase", "COMPLETE"}}}});
}

// ---- transforms ----

Reply TransformMissing(const std::string& id) {
  return ErrorReply(404, "resource_not_found_exception", "Transform with id [" + id + "] could not be found");
}

// The members of a transform body as the engine's parser declares them. Null is taken only by a
// setting, which it resets, and by the retention policy, which it removes.
constexpr Typed kTransformMembers[] = {
    {"description", Takes::kText},
    {"source", Takes::kObject},
    {"source/index", Takes::kTextOrList},
    {"source/query", Takes::kObject},
    {"source/runtime_mappings", Takes::kObject},
    {"dest", Takes::kObject},
    {"dest/index", Takes::kText},
    {"dest/pipeline", Takes::kText},
    {"dest/aliases", Takes::kList},
    {"pivot", Takes::kObject},
    {"latest", Takes::kObject},
    {"frequency", Takes::kText},
    {"sync", Takes::kObject},
    {"sync/time", Takes::kObject},
    {"sync/time/field", Takes::kText},
    {"sync/time/delay", Takes::kText},
    {"retention_policy", Takes::kObject, true},
    {"retention_policy/time", Takes::kObject},
    {"retention_policy/time/field", Takes::kText},
    {"retention_policy/time/max_age", Takes::kText},
    {"_meta", Takes::kObject},
    {"settings", Takes::kObject},
    {"settings/align_checkpoints", Takes::kBoolean, true},
    {"settings/dates_as_epoch_millis", Takes::kBoolean, true},
    {"settings/deduce_mappings", Takes::kBoolean, true},
    {"settings/docs_per_second", Takes::kNumber, true},
    {"settings/max_page_search_size", Takes::kInteger, true},
    {"settings/num_failure_retries", Takes::kInteger, true},
    {"settings/unattended", Takes::kBoolean, true},
};

// Shared by create and update, which differ in one point: an update may not carry "pivot" or
// "latest". Unknown names are looked for at the top level first, then the types of known members
// are checked, then the names inside "settings". Whether required members are present is left to
// PutTransform, since an update may carry any subset.
std::optional<Reply> CheckTransformBody(const Json& body, bool update) {
  static const std::set<std::string> create = {"description", "source",           "dest", "pivot", "latest",
                                               "frequency",   "retention_policy", "sync", "_meta", "settings"};
  for (const auto& [k, v] : body.items()) {
    if (!create.count(k) || (update && (k == "pivot" || k == "latest")))
      return ErrorReply(400, "x_content_parse_exception", "[data_frame_transform_config] unknown field [" + k + "]");
  }
  if (auto e = CheckTyped(body, kTransformMembers)) return e;
  // This loop relies on CheckTyped having settled that "settings" is an object. The table doubles
  // as the list of known settings: "docs_per_second" becomes "settings/docs_per_second" and is
  // found, while "foo" becomes "settings/foo" and is a 400.
  if (body.contains("settings")) {
    for (const auto& item : body["settings"].items()) {
      const std::string path = "settings/" + item.key();
      if (!std::any_of(std::begin(kTransformMembers), std::end(kTransformMembers),
                       [&](const Typed& t) { return t.path == path; }))
        return ErrorReply(400, "x_content_parse_exception", "[settings] unknown field [" + item.key() + "]");
    }
  }
  return std::nullopt;
}

// Errors have an order a test can see: unknown or mistyped members come first, then the 409 for an
// id in use, then missing source, dest or function. So a body without "dest" sent to an existing
// id gets the 409.
Reply PutTransform(Call& c) {
  const std::string& id = c.Var("transform_id");
  std::optional<Reply> err;
  // The flag's value is not used; the call is made so that a malformed one ends up in err.
  c.Flag("defer_validation", false, err);
  CheckTimeParams(c, {"timeout"}, err);
  if (err) return *err;
  Json body = c.Body(err, Json::object());
  if (err) return *err;
  if (!body.is_object()) return ErrorReply(400, "x_content_parse_exception", "expected an object");
  if (auto e = CheckTransformBody(body, false)) return *e;
  if (c.store.Find(kTransform, id))
    return ErrorReply(409, "resource_already_exists_exception", "Transform with id [" + id + "] already exists");
  if (!body.contains("source") || !body["source"].is_object() || !body["source"].contains("index"))
    return Validation("source.index must not be empty");
  if (!body.contains("dest") || !body["dest"].is_object() || !body["dest"].contains("index"))
    return Validation("dest.index must not be empty");
  bool pivot = body.contains("pivot") && !body["pivot"].is_null();
  bool latest = body.contains("latest") && !body["latest"].is_null();
  // Equal means both are set or neither is, and both cases are refused. A member given as null
  // counts as not set.
  if (pivot == latest) return Validation("Exactly one of [pivot, latest] must be set");
  if (pivot) {
    // The pivot's aggregations are taken under the short name too and kept under the long one.
    Json& p = body["pivot"];
    if (!p.is_object()) return ErrorReply(400, "x_content_parse_exception", "[pivot] expected an object");
    if (p.contains("aggs")) {
      if (p.contains("aggregations"))
        return ErrorReply(400, "x_content_parse_exception", "[pivot] found both [aggregations] and [aggs]");
      // Renamed before storing, so a GET shows "aggregations" whichever name the client sent.
      p["aggregations"] = std::move(p["aggs"]);
      p.erase("aggs");
    }
  }
  // These three are added after the name check, which would refuse them from a client. Version and
  // creation time are constants, so replies are the same from run to run.
  body["id"] = id;
  body["version"] = "8.0.0";
  body["create_time"] = 1700000000000;
  // What null means on an update it means here too: no retention policy, a setting at its default.
  if (body.contains("retention_policy") && body["retention_policy"].is_null()) body.erase("retention_policy");
  // From here "settings" exists as an object, possibly empty, so it is present in what a GET
  // answers even when the client sent none.
  if (!body.contains("settings")) body["settings"] = Json::object();
  Json& settings = body["settings"];
  // Erasing invalidates the iterator, so the loop goes on from the one erase returns and steps
  // forward itself only when it keeps a setting.
  for (auto it = settings.begin(); it != settings.end();) it = it->is_null() ? settings.erase(it) : std::next(it);
  c.store.Put(kTransform, id, body);
  // The state record must be written along with the definition, or the new transform could not be
  // started, stopped or deleted.
  c.store.Put(kTransformState, id, {{"state", "stopped"}, {"checkpoint", 0}});
  return Reply::Of(200, {{"acknowledged", true}});
}

// Edits the stored object in place through the pointer from Find, so the body must be fully
// checked first: there is no undo once the loop has begun. The run state is not touched, and a
// running transform can be updated. The reply is the whole merged definition.
Reply UpdateTransform(Call& c) {
  const std::string& id = c.Var("transform_id");
  std::optional<Reply> err;
  c.Flag("defer_validation", false, err);
  CheckTimeParams(c, {"timeout"}, err);
  if (err) return *err;
  Json body = c.Body(err, Json::object());
  if (err) return *err;
  if (!body.is_object()) return ErrorReply(400, "x_content_parse_exception", "expected an object");
  if (auto e = CheckTransformBody(body, true)) return *e;
  Json* have = c.store.Find(kTransform, id);
  if (!have) return TransformMissing(id);
  // The update merges: a member it does not carry is kept, one it carries replaces the stored one
  // whole, and the retention policy given as null is removed. Settings merge one by one, and a
  // setting given as null goes back to its default, which the engine does not list.
  Json& settings = (*have)["settings"];
  // Indexing above adds a null member when there is none, as can happen with a definition put
  // through the control endpoints; it has to become an object before the merge.
  if (!settings.is_object()) settings = Json::object();
  // For example, stored settings {"docs_per_second": 500, "unattended": true} updated with
  // {"docs_per_second": null} become {"unattended": true}. A new "source", in contrast, replaces
  // the old one whole, so a "query" it leaves out is gone.
  for (const auto& [k, v] : body.items()) {
    if (k == "settings") {
      for (const auto& [sk, sv] : v.items()) {
        if (sv.is_null())
          settings.erase(sk);
        else
          settings[sk] = sv;
      }
    } else if (v.is_null()) {
      // Reached for "retention_policy", the one top-level member the table lets be null.
      have->erase(k);
    } else {
      (*have)[k] = v;
    }
  }
  return Reply::Of(200, *have);
}

// Takes a comma-separated list of patterns, with "_all" matching everything. If ids were given and
// none matches, the 404 quotes the whole expression and not a single part of it; one match is
// enough for a 200.
Reply GetTransforms(Call& c) {
  Json list = Json::array();
  std::vector<std::string> wanted = SplitComma(c.Var("transform_id"));
  for (const auto& n : c.store.Names(kTransform)) {
    bool keep = wanted.empty();
    for (const auto& w : wanted) keep = keep || w == "_all" || Glob(w, n);
    if (keep) list.push_back(*c.store.Find(kTransform, n));
  }
  if (!wanted.empty() && list.empty()) return TransformMissing(c.Var("transform_id"));
  return Reply::Of(200, {{"count", list.size()}, {"transforms", list}});
}

// The id is looked up as it stands, without patterns or lists, so a 200 holds exactly one entry.
// State and checkpoint are the stored ones; the page count is a constant.
Reply GetTransformStats(Call& c) {
  const std::string& id = c.Var("transform_id");
  const Json* st = c.store.Find(kTransformState, id);
  if (!st) return TransformMissing(id);
  Json entry = {{"id", id},
                {"state", (*st)["state"]},
                {"checkpointing", {{"last", {{"checkpoint", (*st)["checkpoint"]}}}}},
                {"stats", {{"pages_processed", 0}}}};
  return Reply::Of(200, {{"count", 1}, {"transforms", Json::array({entry})}});
}

// A new transform is stopped at checkpoint 0. Without "sync", a start moves it to checkpoint 1 and
// leaves it stopped, so it can be started again for checkpoint 2. With "sync" it becomes started,
// and another start is a 409 until StopTransform has run.
Reply StartTransform(Call& c) {
  const std::string& id = c.Var("transform_id");
  std::optional<Reply> err;
  CheckTimeParams(c, {"timeout"}, err);
  if (err) return *err;
  const Json* t = c.store.Find(kTransform, id);
  Json* st = c.store.Find(kTransformState, id);
  // The definition is needed as well as the state, because whether it has "sync" decides the state
  // after the start.
  if (!t || !st) return TransformMissing(id);
  if ((*st)["state"] != "stopped")
    return ErrorReply(409, "status_exception", "Cannot start transform [" + id + "] as it is already started.");
  // A transform without sync runs its one checkpoint and stops by itself.
  bool continuous = t->contains("sync") && !(*t)["sync"].is_null();
  (*st)["checkpoint"] = (*st)["checkpoint"].get<int>() + 1;
  (*st)["state"] = continuous ? "started" : "stopped";
  return Reply::Of(200, {{"acknowledged", true}});
}

// Stopping a transform that is already stopped succeeds as well. The checkpoint is kept, so the
// next start counts on from it.
Reply StopTransform(Call& c) {
  const std::string& id = c.Var("transform_id");
  std::optional<Reply> err;
  CheckTimeParams(c, {"timeout"}, err);
  if (err) return *err;
  Json* st = c.store.Find(kTransformState, id);
  if (!st) return TransformMissing(id);
  (*st)["state"] = "stopped";
  return Reply::Of(200, {{"acknowledged", true}});
}

// A running transform is refused with a 409 unless force is given. Existence is tested before the
// state, so an unknown id is a 404 with or without force.
Reply DeleteTransform(Call& c) {
  const std::string& id = c.Var("transform_id");
  std::optional<Reply> err;
  bool force = c.Flag("force", false, err);
  CheckTimeParams(c, {"timeout"}, err);
  if (err) return *err;
  Json* st = c.store.Find(kTransformState, id);
  if (!st || !c.store.Find(kTransform, id)) return TransformMissing(id);
  if ((*st)["state"] != "stopped" && !force)
    return ErrorReply(409, "status_exception",
                      "Cannot delete transform [" + id + "] as the task is running. Stop the task first");
  // Both records go together; a state left behind would still be answered by GetTransformStats. st
  // is not to be used after this point.
  c.store.Erase(kTransform, id);
  c.store.Erase(kTransformState, id);
  return Reply::Of(200, {{"acknowledged", true}});
}

// ---- watches ----
// The engine keeps a watch as it parsed it and answers it in that form: defaults filled in, a
// script text as an object, a throttle period as its milliseconds. A problem is the text after
// "could not parse watch [id]. ".

using Problem = std::optional<std::string>;

// Rewrites the script in place: "return true" becomes {"source": "return true", "lang":
// "lullscript"}. A language that was given is kept, and {"id": "s1"} stays as it is.
Problem ParsedScript(Json& script, const std::string& where) {
  if (script.is_string()) script = Json{{"source", script}};
  if (!script.is_object() || (!script.contains("source") && !script.contains("id")))
    return "[" + where + "] expected a script text or an object with [source] or [id]";
  // A stored script keeps the language it was stored with.
  if (script.contains("source") && !script.contains("lang")) script["lang"] = "lullscript";
  return std::nullopt;
}

// Used for a search input and a search transform alike. Only absent members are filled in; values
// the client gave are kept unchecked.
Problem ParsedSearchRequest(Json& search, const std::string& where) {
  if (!search.is_object() || !search.contains("request") || !search["request"].is_object())
    return "[" + where + "] missing required field [request]";
  Json& request = search["request"];
  if (!request.contains("search_type")) request["search_type"] = "query_then_fetch";
  if (!request.contains("rest_total_hits_as_int")) request["rest_total_hits_as_int"] = true;
  return std::nullopt;
}

// "throttle_period" (a time value) as "throttle_period_in_millis".
Problem ParsedThrottle(Json& owner, const std::string& where) {
  // Runs for the watch itself and for each action. A period of 5000 is taken as milliseconds
  // already and becomes "throttle_period_in_millis": 5000, while a text goes through TimeMillis.
  // Other types, fractions such as 1.5 included, leave ms empty and are refused.
  if (!owner.contains("throttle_period")) return std::nullopt;
  const Json& period = owner["throttle_period"];
  std::optional<int64_t> ms;
  if (period.is_string()) ms = TimeMillis(period.get<std::string>());
  if (period.is_number_integer()) ms = period.get<int64_t>();
  if (!ms) return "[" + where + "] failed to parse [throttle_period] as a time value";
  // This ends the life of what period refers to, so the value must have been copied into ms
  // before. The assignment below replaces a "throttle_period_in_millis" the client sent alongside.
  owner.erase("throttle_period");
  owner["throttle_period_in_millis"] = *ms;
  return std::nullopt;
}

// Search inputs get their defaults and chains are followed down; other input types are stored as
// they came. The path grows with the nesting, so a bad search under the name "first" is reported
// at [input.chain.first.search].
Problem ParsedInput(Json& input, const std::string& where) {
  if (!input.is_object() || input.size() != 1) return "[" + where + "] expected one input type";
  const std::string type = input.begin().key();
  Json& conf = input.begin().value();
  if (type == "search") return ParsedSearchRequest(conf, where + ".search");
  if (type == "chain") {
    if (!conf.is_object() || !conf.contains("inputs") || !conf["inputs"].is_array())
      return "[" + where + ".chain] missing required field [inputs]";
    // Each entry is an object with one name, as in {"first": {"search": {...}}}. Entries are taken
    // by reference so that the defaults filled in deeper down land in the watch being stored.
    for (auto& named : conf["inputs"]) {
      if (!named.is_object() || named.size() != 1) return "[" + where + ".chain] expected named inputs";
      if (auto p = ParsedInput(named.begin().value(), where + ".chain." + named.begin().key())) return p;
    }
  }
  return std::nullopt;
}

// With the size held to one, finding "script" means it is the condition's type. Other types are
// accepted unread.
Problem ParsedCondition(Json& condition, const std::string& where) {
  if (!condition.is_object() || condition.size() != 1) return "[" + where + "] expected one condition type";
  if (condition.contains("script")) return ParsedScript(condition["script"], where + ".script");
  return std::nullopt;
}

// A chain here is a plain list of transforms, not an object with "inputs" as for an input. The
// steps may be chains themselves, and their position is not part of the reported path.
Problem ParsedTransform(Json& transform, const std::string& where) {
  if (!transform.is_object() || transform.size() != 1) return "[" + where + "] expected one transform type";
  const std::string type = transform.begin().key();
  Json& conf = transform.begin().value();
  if (type == "script") return ParsedScript(conf, where + ".script");
  if (type == "search") return ParsedSearchRequest(conf, where + ".search");
  if (type == "chain") {
    if (!conf.is_array()) return "[" + where + ".chain] expected a list of transforms";
    for (auto& t : conf) {
      if (auto p = ParsedTransform(t, where + ".chain")) return p;
    }
  }
  return std::nullopt;
}

// An action carries its own throttle, condition and transform, parsed just as for the watch. Of
// the action types only "logging" is looked into: it needs a text and gets level "info" if none is
// given.
Problem ParsedAction(Json& action, const std::string& where) {
  if (!action.is_object()) return "[" + where + "] expected an object";
  if (auto p = ParsedThrottle(action, where)) return p;
  if (action.contains("condition")) {
    if (auto p = ParsedCondition(action["condition"], where + ".condition")) return p;
  }
  if (action.contains("transform")) {
    if (auto p = ParsedTransform(action["transform"], where + ".transform")) return p;
  }
  if (action.contains("logging")) {
    Json& logging = action["logging"];
    if (!logging.is_object() || !logging.contains("text"))
      return "[" + where + ".logging] missing required field [text]";
    if (!logging.contains("level")) logging["level"] = "info";
  }
  return std::nullopt;
}

// Turns the body into its stored form in place and stops at the first problem. By then earlier
// sections may have been rewritten, so after a problem the body must be dropped, as PutWatch does.
// Input, condition and transform given as null are skipped and stay null.
Problem ParsedWatch(Json& body) {
  if (auto p = ParsedThrottle(body, "watch")) return p;
  if (body.contains("input") && !body["input"].is_null()) {
    if (auto p = ParsedInput(body["input"], "input")) return p;
  }
  if (body.contains("condition") && !body["condition"].is_null()) {
    if (auto p = ParsedCondition(body["condition"], "condition")) return p;
  }
  if (body.contains("transform") && !body["transform"].is_null()) {
    if (auto p = ParsedTransform(body["transform"], "transform")) return p;
  }
  if (body.contains("actions") && body["actions"].is_object()) {
    for (auto& [name, action] : body["actions"].items()) {
      if (auto p = ParsedAction(action, "actions." + name)) return p;
    }
  }
  return std::nullopt;
}

// The stored watch is the rewritten body, so GetWatch answers with the defaults filled in and not
// with the client's own text. The active state comes from the flag on each PUT: leaving it out
// makes a watch active even if it was stored as inactive.
Reply PutWatch(Call& c) {
  const std::string& id = c.Var("id");
  std::optional<Reply> err;
  bool active = c.Flag("active", true, err);
  if (err) return *err;
  Json body = c.Body(err, Json::object());
  if (err) return *err;
  if (!body.is_object()) return ErrorReply(400, "parse_exception", "could not parse watch [" + id + "]");
  // Both throttle names are allowed, so a watch in the form GetWatch answers can be put back.
  static const std::set<std::string> keys = {"trigger",  "input",     "condition",       "actions",
                                             "metadata", "transform", "throttle_period", "throttle_period_in_millis"};
  for (const auto& [k, v] : body.items()) {
    if (!keys.count(k))
      return ErrorReply(400, "parse_exception", "could not parse watch [" + id + "]. unexpected field [" + k + "]");
  }
  if (!body.contains("trigger") || !body["trigger"].is_object() || body["trigger"].empty())
    return ErrorReply(400, "parse_exception", "could not parse watch [" + id + "]. missing required field [trigger]");
  if (auto p = ParsedWatch(body))
    return ErrorReply(400, "parse_exception", "could not parse watch [" + id + "]. " + *p);
  Json* have = c.store.Find(kWatch, id);
  // The first PUT gives version 1 with a 201, the next gives version 2 with a 200. The count lives
  // in the stored record, so it starts at 1 again after a delete. The old version has to be read
  // before Put replaces the record; after that, have is only tested for null.
  int version = have ? (*have)["version"].get<int>() + 1 : 1;
  c.store.Put(kWatch, id, {{"watch", body}, {"active", active}, {"version", version}});
  return Reply::Of(have ? 200 : 201, {{"_id", id}, {"_version", version}, {"created", !have}});
}

// A missing watch is a plain 404 body with "found": false, not an error object. Only the active
// flag, the version and the watch come from the store; the timestamp, sequence number and primary
// term are constants.
Reply GetWatch(Call& c) {
  const std::string& id = c.Var("id");
  const Json* d = c.store.Find(kWatch, id);
  if (!d) return Reply::Of(404, {{"_id", id}, {"found", false}});
  Json status = {{"state", {{"active", (*d)["active"]}, {"timestamp", "2026-01-01T00:00:00.000Z"}}},
                 {"actions", Json::object()},
                 {"version", (*d)["version"]}};
  return Reply::Of(200, {{"found", true},
                         {"_id", id},
                         {"_version", (*d)["version"]},
                         {"_seq_no", 0},
                         {"_primary_term", 1},
                         {"status", status},
                         {"watch", (*d)["watch"]}});
}

// The versions in both replies are fixed and do not follow the stored count.
Reply DeleteWatch(Call& c) {
  const std::string& id = c.Var("id");
  if (!c.store.Erase(kWatch, id)) return Reply::Of(404, {{"_id", id}, {"found", false}, {"_version", 1}});
  return Reply::Of(200, {{"_id", id}, {"found", true}, {"_version", 2}});
}

// ---- Pipewick pipelines ----

Reply PutPipewick(Call& c) {
  std::optional<Reply> err;
  Json body = c.Body(err, Json::object());
  if (err) return *err;
  if (!body.is_object()) return ErrorReply(400, "parse_exception", "request body is required");
  // Only these two members are required, with null counting as absent. Their types and any other
  // members are not checked, and the body is stored as it was sent.
  for (const char* k : {"pipeline", "last_modified"}) {
    if (!body.contains(k) || body[k].is_null())
      return ErrorReply(400, "x_content_parse_exception", std::string("Required [") + k + "]");
  }
  // Must be asked before Put, after which the pipeline would be found in either case and the reply
  // could not tell 201 from 200.
  bool existed = c.store.Find(kPipewick, c.Var("id")) != nullptr;
  c.store.Put(kPipewick, c.Var("id"), body);
  return Reply::Of(existed ? 200 : 201, Json::object());
}

// Selects by patterns as GetIngestPipelines does, including the 404 with {} when ids were given
// and none matches.
Reply GetPipewick(Call& c) {
  Json out = Json::object();
  std::vector<std::string> wanted = SplitComma(c.Var("id"));
  for (const auto& n : c.store.Names(kPipewick)) {
    bool keep = wanted.empty();
    for (const auto& w : wanted) keep = keep || Glob(w, n);
    if (keep) out[n] = *c.store.Find(kPipewick, n);
  }
  if (!wanted.empty() && out.empty()) return Reply::Of(404, Json::object());
  return Reply::Of(200, out);
}

Reply DeletePipewick(Call& c) {
  // The reply is built by hand because its body is empty text in both cases; Reply::Of is given a
  // JSON value, and even {} would put something in the body.
  if (!c.store.Erase(kPipewick, c.Var("id"))) return Reply{404, "", "application/json", {}};
  return Reply{200, "", "application/json", {}};
}

}  // namespace

// The list in each row names query parameters, and a name there does not mean the handler acts on
// it: "summary" is listed for the pipeline GETs, whose handler looks only at the id.
void AddDataProcessingRoutes(Server& s) {
  const std::vector<std::string> timeouts = {"master_timeout", "timeout"};
  s.AddRoute(Row("PUT", "/_ingest/pipeline/{id}", {"master_timeout", "timeout", "if_version"}, PutIngestPipeline));
  // The route without {id} shares its handler with the one below; no id there means no patterns,
  // which selects all pipelines. The enrich, transform and Pipewick GETs are paired in the same
  // way.
  s.AddRoute(Row("GET", "/_ingest/pipeline", {"master_timeout", "summary"}, GetIngestPipelines));
  s.AddRoute(Row("GET", "/_ingest/pipeline/{id}", {"master_timeout", "summary"}, GetIngestPipelines));
  s.AddRoute(Row("DELETE", "/_ingest/pipeline/{id}", timeouts, DeleteIngestPipeline));

  s.AddRoute(Row("PUT", "/_enrich/policy/{name}", {"master_timeout"}, PutEnrichPolicy));
  s.AddRoute(Row("GET", "/_enrich/policy", {"master_timeout"}, GetEnrichPolicies));
  s.AddRoute(Row("GET", "/_enrich/policy/{name}", {"master_timeout"}, GetEnrichPolicies));
  s.AddRoute(Row("DELETE", "/_enrich/policy/{name}", {"master_timeout"}, DeleteEnrichPolicy));
  // Both methods get the same handler, so a client may use either; the watch PUT below does
  // likewise.
  for (const char* m : {"PUT", "POST"})
    s.AddRoute(
        Row(m, "/_enrich/policy/{name}/_execute", {"master_timeout", "wait_for_completion"}, ExecuteEnrichPolicy));

  s.AddRoute(Row("PUT", "/_transform/{transform_id}", {"defer_validation", "timeout"}, PutTransform));
  s.AddRoute(Row("POST", "/_transform/{transform_id}/_update", {"defer_validation", "timeout"}, UpdateTransform));
  s.AddRoute(Row("GET", "/_transform", {"allow_no_match", "exclude_generated", "from", "size"}, GetTransforms));
  s.AddRoute(
      Row("GET", "/_transform/{transform_id}", {"allow_no_match", "exclude_generated", "from", "size"}, GetTransforms));
  s.AddRoute(Row("GET", "/_transform/{transform_id}/_stats", {"allow_no_match", "from", "size", "timeout"},
                 GetTransformStats));
  s.AddRoute(Row("POST", "/_transform/{transform_id}/_start", {"from", "timeout"}, StartTransform));
  s.AddRoute(Row("POST", "/_transform/{transform_id}/_stop",
                 {"allow_no_match", "force", "timeout", "wait_for_checkpoint", "wait_for_completion"}, StopTransform));
  s.AddRoute(Row("DELETE", "/_transform/{transform_id}", {"delete_dest_index", "force", "timeout"}, DeleteTransform));

  for (const char* m : {"PUT", "POST"})
    s.AddRoute(Row(m, "/_watcher/watch/{id}", {"active", "if_primary_term", "if_seq_no", "version"}, PutWatch));
  s.AddRoute(Row("GET", "/_watcher/watch/{id}", {}, GetWatch));
  s.AddRoute(Row("DELETE", "/_watcher/watch/{id}", {}, DeleteWatch));

  s.AddRoute(Row("PUT", "/_pipewick/pipeline/{id}", {}, PutPipewick));
  s.AddRoute(Row("GET", "/_pipewick/pipeline", {}, GetPipewick));
  s.AddRoute(Row("GET", "/_pipewick/pipeline/{id}", {}, GetPipewick));
  s.AddRoute(Row("DELETE", "/_pipewick/pipeline/{id}", {}, DeletePipewick));
}

}  // namespace fakeferrisk
