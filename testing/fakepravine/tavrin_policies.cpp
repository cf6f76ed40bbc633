// Tavrin's agent policies and integration (package) policies. Package policies are kept and
// answered in the simplified format: inputs and streams keyed by id, variables as plain values,
// secret variables as references to secrets the fake keeps aside.
#include "testing/fakepravine/tavrin.h"

namespace fakepravine {
namespace {

// The middle slot of the key is the space. Policies leave it empty, so two of one kind can't share
// an id even across spaces.
auto Key(const char* kind, const std::string& id) { return std::make_tuple(std::string(kind), std::string(), id); }

Answer Missing(const std::string& what, const std::string& id) {
  return {404, ErrorBody(404, what + " " + id + " not found")};
}

// A linear scan of the objects of one kind, comparing names exactly. `except` is the id to pass
// over: an update gives the policy's own id so that it can keep its name, a create gives "", which
// excludes nothing because a stored policy has a non-empty id.
bool NameTaken(const State& st, const char* kind, const std::string& name, const std::string& except) {
  for (const auto& [k, v] : st.objects)
    if (std::get<0>(k) == kind && std::get<2>(k) != except && v.value("name", "") == name) return true;
  return false;
}

// ---- agent policies ------------------------------------------------------------------------------

// The members of a create or update body as Tavrin types them: only the four ids take null.
constexpr Typed kAgentPolicyTypes[] = {
    {"name", "string"},
    {"namespace", "string"},
    {"description", "string"},
    {"id", "string"},
    {"data_output_id", "string", true},
    {"monitoring_output_id", "string", true},
    {"tavrin_server_host_id", "string", true},
    {"download_source_id", "string", true},
    {"force", "boolean"},
    {"has_tavrin_server", "boolean"},
    {"is_default", "boolean"},
    {"is_default_tavrin_server", "boolean"},
    {"is_managed", "boolean"},
    {"is_protected", "boolean"},
    {"keep_monitoring_alive", "boolean"},
    {"monitoring_pprof_enabled", "boolean"},
    {"supports_agentless", "boolean"},
    {"inactivity_timeout", "number"},
    {"unenroll_timeout", "number"},
};

// Returns the first refusal, or nullopt for a body that may be applied. Create and update share
// it, so an update too must carry name and namespace even when it changes neither.
std::optional<Answer> CheckAgentPolicyBody(const Json& body) {
  if (!body.is_object()) return Answer{400, ErrorBody(400, "[request body]: expected value of type [object]")};
  if (auto bad = CheckTypes(body, kAgentPolicyTypes)) return bad;
  for (const char* k : {"name", "namespace"}) {
    if (!body.contains(k) || !body[k].is_string() || body[k].get<std::string>().empty()) {
      return Answer{400, ErrorBody(400, std::string("[request body.") + k +
                                            "]: expected value of type [string] but got [undefined]")};
    }
  }
  if (body.contains("monitoring_enabled")) {
    const Json& m = body["monitoring_enabled"];
    if (!m.is_array()) return Answer{400, ErrorBody(400, "[request body.monitoring_enabled]: expected an array")};
    for (const auto& v : m)
      if (v != "logs" && v != "metrics" && v != "traces") {
        return Answer{400, ErrorBody(400, "[request body.monitoring_enabled.0]: types that failed validation")};
      }
  }
  return std::nullopt;
}

// The members a request may set, applied over the stored policy: an update keeps what it is not
// given, and holds an empty description as given.
void ApplyAgentPolicy(Json& p, const Json& body) {
  for (const char* k : {"name", "namespace", "description", "data_output_id", "monitoring_output_id",
                        "tavrin_server_host_id", "download_source_id", "monitoring_enabled", "inactivity_timeout"}) {
    // Presence decides, not the value: "data_output_id": null overwrites a stored id with null,
    // while leaving the member out keeps it. Members outside the list, such as id and is_managed,
    // never reach the stored policy from here.
    if (body.contains(k)) p[k] = body[k];
  }
}

// Routes by the number of path segments: three is the collection, where only POST is answered;
// four is either the POST to "delete" or one policy's id for GET and PUT. Whatever fits none of
// these ends in a 404.
Answer AgentPolicies(State& st, const Call& c) {
  const auto& seg = c.seg;
  const Json& body = c.body;
  if (seg.size() == 3 && c.method == "POST") {
    // This check has to run first: the lines below call value() and read body["name"] as a string,
    // which throw on a body that is no object or a name that is no text.
    if (auto bad = CheckAgentPolicyBody(body)) return *bad;
    std::string id = body.value("id", "");
    if (id.empty()) id = st.NewId();
    if (st.objects.count(Key(kTavrinAgentPolicy, id))) {
      return {409, ErrorBody(409, "An agent policy with id '" + id + "' already exists")};
    }
    const std::string name = body["name"];
    if (NameTaken(st, kTavrinAgentPolicy, name, "")) {
      return {409, ErrorBody(409, "Agent Policy '" + name + "' already exists")};
    }
    // Defaults first, then ApplyAgentPolicy over them, so a given member wins and the rest still
    // appear in the answer. description has no default and is present only if sent.
    Json p{{"id", id},
           {"status", "active"},
           {"is_managed", false},
           {"is_protected", false},
           {"revision", 1},
           {"data_output_id", nullptr},
           {"monitoring_output_id", nullptr},
           {"tavrin_server_host_id", nullptr},
           {"download_source_id", nullptr},
           {"monitoring_enabled", Json::array()},
           {"inactivity_timeout", 1209600},
           {"updated_at", Now()},
           {"updated_by", st.opts.username}};
    ApplyAgentPolicy(p, body);
    p["has_system_monitoring"] = tavrin::QueryParam(c.query, "sys_monitoring") == "true";
    st.objects[Key(kTavrinAgentPolicy, id)] = p;
    return {200, {{"item", p}}};
  }
  // Must stand before the lookup by id, since the path has the same length and "delete" would
  // otherwise be looked up as a policy's id.
  if (seg.size() == 4 && seg[3] == "delete" && c.method == "POST") {
    if (!body.is_object() || !body.contains("agentPolicyId") || !body["agentPolicyId"].is_string()) {
      return {400, ErrorBody(400, "[request body.agentPolicyId]: expected value of type [string] but got [undefined]")};
    }
    const std::string id = body["agentPolicyId"];
    auto it = st.objects.find(Key(kTavrinAgentPolicy, id));
    if (it == st.objects.end()) return Missing("Agent policy", id);
    Json gone{{"id", id}, {"name", it->second["name"]}};
    st.objects.erase(it);
    return {200, gone};
  }
  if (seg.size() != 4) return NotFound();
  const std::string& id = seg[3];
  auto it = st.objects.find(Key(kTavrinAgentPolicy, id));
  if (it == st.objects.end()) return Missing("Agent policy", id);
  if (c.method == "GET") return {200, {{"item", it->second}}};
  if (c.method == "PUT") {
    if (auto bad = CheckAgentPolicyBody(body)) return *bad;
    // The policy's own id is passed so that an update keeping the name does not collide with
    // itself. The stored policy is changed only after this last check, so a refused update leaves
    // it whole.
    if (NameTaken(st, kTavrinAgentPolicy, body["name"], id)) {
      return {409, ErrorBody(409, "Agent Policy '" + body["name"].get<std::string>() + "' already exists")};
    }
    ApplyAgentPolicy(it->second, body);
    it->second["revision"] = it->second.value("revision", 1) + 1;
    it->second["updated_at"] = Now();
    return {200, {{"item", it->second}}};
  }
  return NotFound();
}

// ---- package policies ----------------------------------------------------------------------------

// Secret variables of a map become references; references passed in are kept.
void KeepSecrets(State& st, Json& vars, Json& refs) {
  if (!vars.is_object()) return;
  for (auto& [name, value] : vars.items()) {
    // A value that is already a reference is listed and left alone whatever its variable is
    // called. Without the continue, a reference under a secret's name would itself be stored as a
    // new secret and wrapped again.
    if (value.is_object() && value.value("isSecretRef", false) == true && value.contains("id")) {
      refs.push_back({{"id", value["id"]}});
      continue;
    }
    if (!tavrin::IsSecretVar(name)) continue;
    std::string id = "secret-" + std::to_string(st.next_id++);
    st.objects[Key(kTavrinSecret, id)] = {{"id", id}, {"value", value}};
    value = {{"id", id}, {"isSecretRef", true}};
    refs.push_back({{"id", id}});
  }
}

// The package's defaults with what the request sets over them: Tavrin answers every variable.
Json WithDefaults(const Json& defaults, const Json& given) {
  // Defaults that are no object count as none. The request wins even with null, and names the
  // package does not know are kept: {"a":1,"b":2} under {"b":null,"c":3} gives
  // {"a":1,"b":null,"c":3}. `given` must already be known to be an object.
  Json out = defaults.is_object() ? defaults : Json::object();
  for (const auto& [name, value] : given.items()) out[name] = value;
  return out;
}

// The members of a package policy request as Tavrin types them: only the agent policy's id takes
// null (a variable's value is any JSON).
constexpr Typed kPackagePolicyTypes[] = {
    {"name", "string"},
    {"namespace", "string"},
    {"description", "string"},
    {"id", "string"},
    {"output_id", "string"},
    {"policy_id", "string", true},
    {"enabled", "boolean"},
    {"force", "boolean"},
    {"inputs/*/enabled", "boolean"},
    {"inputs/*/streams/*/enabled", "boolean"},
};

// The simplified policy a request describes, or the 400 it deserves.
std::pair<Json, std::optional<Answer>> PackagePolicyFrom(State& st, const Json& body) {
  // A refusal pairs a null policy with its 400, so a caller must test the second member before it
  // reads the first.
  auto bad = [](const std::string& m) {
    return std::make_pair(Json(), std::optional<Answer>(Answer{400, ErrorBody(400, m)}));
  };
  if (!body.is_object()) return bad("[request body]: expected value of type [object]");
  if (auto refused = CheckTypes(body, kPackagePolicyTypes)) return {Json(), refused};
  if (!body.contains("name") || !body["name"].is_string() || body["name"].get<std::string>().empty()) {
    return bad("[request body.name]: expected value of type [string] but got [undefined]");
  }
  const Json pkg = body.value("package", Json());
  if (!pkg.is_object() || !pkg.contains("name") || !pkg.contains("version")) {
    return bad("[request body.package]: expected value of type [object] but got [undefined]");
  }
  const tavrin::RegistryPackage* p = tavrin::FindPackage(pkg.value("name", ""));
  if (p == nullptr || !tavrin::HasVersion(*p, pkg.value("version", ""))) {
    return bad("Package " + pkg.value("name", "") + "-" + pkg.value("version", "") + " not found");
  }
  // A policy_id that is absent and one that is null both give null here, meaning no agent policy;
  // policy_id is then null and policy_ids an empty array. Any other value must name a stored agent
  // policy.
  const Json agent = body.value("policy_id", Json());
  if (!agent.is_null() &&
      !st.objects.count(Key(kTavrinAgentPolicy, agent.is_string() ? agent.get<std::string>() : ""))) {
    return bad("Agent policy " + agent.dump() + " not found");
  }
  Json refs = Json::array();
  // The policy is built from the body alone, not from a stored one, so an update that leaves a
  // member out gets the default again. name and title come from the registry's package, the
  // version from the request.
  Json out{{"name", body["name"]},
           {"namespace", body.value("namespace", "default")},
           {"enabled", body.value("enabled", true)},
           {"policy_id", agent},
           {"policy_ids", agent.is_null() ? Json::array() : Json::array({agent})},
           {"package", {{"name", p->name}, {"version", pkg["version"]}, {"title", p->title}}},
           {"output_id", nullptr},
           {"overrides", nullptr}};
  if (body.contains("description") && body["description"].is_string()) out["description"] = body["description"];
  const Json given_vars = body.value("vars", Json::object());
  if (!given_vars.is_object()) return bad("[request body.vars]: expected value of type [object]");
  Json vars = WithDefaults(p->vars, given_vars);
  // Runs on the merged variables, so a package default satisfies a requirement the request does
  // not mention. It must come before KeepSecrets: afterwards an empty secret would be a reference
  // object and pass as filled in.
  for (const auto& name : p->required) {
    if (!vars.contains(name) || vars[name].is_null() || vars[name] == "") {
      return bad("Package policy is invalid: vars." + name + ": " + name + " is required");
    }
  }
  KeepSecrets(st, vars, refs);
  out["vars"] = vars;
  auto input_defaults = [p](const std::string& input_id) {
    auto it = p->input_vars.find(input_id);
    return it == p->input_vars.end() ? Json::object() : it->second;
  };
  Json inputs = Json::object();
  const Json given = body.value("inputs", Json::object());
  if (!given.is_object()) return bad("[request body.inputs]: expected value of type [object]");
  for (const auto& [input_id, in] : given.items()) {
    auto def = p->inputs.find(input_id);
    if (def == p->inputs.end()) return bad("Input not found: " + input_id);
    const std::string at = "[request body.inputs." + input_id;
    if (!in.is_object()) return bad(at + "]: expected value of type [object]");
    // An input the request names is enabled unless it says otherwise, the reverse of one it leaves
    // out, which the last loop adds disabled.
    Json input{{"enabled", in.value("enabled", true)}};
    const Json given_streams = in.value("streams", Json::object());
    if (!given_streams.is_object()) return bad(at + ".streams]: expected an object");
    Json streams = Json::object();
    for (const auto& [stream_id, s] : given_streams.items()) {
      auto sd = def->second.find(stream_id);
      if (sd == def->second.end()) return bad("Stream not found: " + stream_id);
      // A stream that is no object yields null here, so the one test below refuses both a bad
      // stream and bad vars, and s.value() after it is only reached with an object.
      const Json stream_vars = s.is_object() ? s.value("vars", Json::object()) : Json();
      if (!stream_vars.is_object()) return bad(at + ".streams." + stream_id + "]: expected an object with object vars");
      Json stream{{"enabled", s.value("enabled", true)}, {"vars", WithDefaults(sd->second, stream_vars)}};
      KeepSecrets(st, stream["vars"], refs);
      streams[stream_id] = stream;
    }
    // Every stream of the input: those the request leaves out as the package has them.
    for (const auto& [stream_id, defaults] : def->second) {
      // contains protects what the loop above built. With streams a and b in the package and only
      // a sent, as disabled, the input ends with a disabled and b enabled.
      if (!streams.contains(stream_id)) streams[stream_id] = {{"enabled", true}, {"vars", defaults}};
    }
    input["streams"] = streams;
    const Json input_vars = in.value("vars", Json::object());
    if (!input_vars.is_object()) return bad(at + ".vars]: expected value of type [object]");
    Json merged = WithDefaults(input_defaults(input_id), input_vars);
    // vars is left out when neither package nor request has any; an empty object the request sends
    // is still answered as {}.
    if (!merged.empty() || in.contains("vars")) {
      KeepSecrets(st, merged, refs);
      input["vars"] = merged;
    }
    inputs[input_id] = input;
  }
  // Tavrin answers every input of the package: those the request leaves out disabled, with their
  // streams disabled and holding the defaults.
  for (const auto& [input_id, stream_defaults] : p->inputs) {
    if (inputs.contains(input_id)) continue;
    Json streams = Json::object();
    for (const auto& [stream_id, defaults] : stream_defaults)
      streams[stream_id] = {{"enabled", false}, {"vars", defaults}};
    inputs[input_id] = {{"enabled", false}, {"streams", streams}};
    // Adds to the object the line above has just assigned, so the order matters; an input without
    // defaults gets no vars member.
    if (Json defaults = input_defaults(input_id); !defaults.empty()) inputs[input_id]["vars"] = defaults;
  }
  out["inputs"] = inputs;
  out["secret_references"] = refs;
  return {out, std::nullopt};
}

// Same routing as AgentPolicies, except that deletion is a DELETE on the id. An update replaces
// the whole policy with what PackagePolicyFrom builds from the body, plus the bookkeeping members
// added here.
Answer PackagePolicies(State& st, const Call& c) {
  const auto& seg = c.seg;
  if (seg.size() == 3 && c.method == "POST") {
    auto [policy, bad] = PackagePolicyFrom(st, c.body);
    if (bad) return *bad;
    std::string id = c.body.value("id", "");
    if (id.empty()) id = st.NewId();
    if (st.objects.count(Key(kTavrinPackagePolicy, id))) {
      return {409, ErrorBody(409, "An integration policy with id '" + id + "' already exists")};
    }
    if (NameTaken(st, kTavrinPackagePolicy, policy["name"], "")) {
      return {409, ErrorBody(409, "An integration policy with the name " + policy["name"].get<std::string>() +
                                      " already exists. Please rename it or choose a different name.")};
    }
    const std::string now = Now();
    policy.update({{"id", id},
                   {"revision", 1},
                   {"created_at", now},
                   {"created_by", st.opts.username},
                   {"updated_at", now},
                   {"updated_by", st.opts.username}});
    st.objects[Key(kTavrinPackagePolicy, id)] = policy;
    return {200, {{"item", policy}}};
  }
  if (seg.size() != 4) return NotFound();
  const std::string& id = seg[3];
  auto it = st.objects.find(Key(kTavrinPackagePolicy, id));
  if (it == st.objects.end()) return {404, ErrorBody(404, "Package policy " + id + " not found")};
  if (c.method == "GET") return {200, {{"item", it->second}}};
  if (c.method == "DELETE") {
    st.objects.erase(it);
    return {200, {{"id", id}}};
  }
  if (c.method == "PUT") {
    // PackagePolicyFrom may insert secrets into st.objects while `it` is held, so the container
    // must keep its iterators valid across insertion.
    auto [policy, bad] = PackagePolicyFrom(st, c.body);
    if (bad) return *bad;
    if (NameTaken(st, kTavrinPackagePolicy, policy["name"], id)) {
      return {409, ErrorBody(409, "An integration policy with the name " + policy["name"].get<std::string>() +
                                      " already exists. Please rename it or choose a different name.")};
    }
    // Read before it->second is overwritten: the old policy supplies the creation members and the
    // revision, 3 becoming 4.
    const Json& old = it->second;
    policy.update({{"id", id},
                   {"revision", old.value("revision", 1) + 1},
                   {"created_at", old["created_at"]},
                   {"created_by", old["created_by"]},
                   {"updated_at", Now()},
                   {"updated_by", st.opts.username}});
    it->second = policy;
    return {200, {{"item", policy}}};
  }
  return NotFound();
}

}  // namespace

// nullopt means the path is not one of these two families and is left to the caller; once a family
// matches, an Answer is returned even for an unknown method. The size test must come first, as it
// guards s[2].
std::optional<Answer> TavrinPolicyRoutes(State& st, const Call& c) {
  const auto& s = c.seg;
  if (s.size() < 3 || s[0] != "api" || s[1] != "tavrin") return std::nullopt;
  if (s[2] == "agent_policies") return AgentPolicies(st, c);
  if (s[2] == "package_policies") return PackagePolicies(st, c);
  return std::nullopt;
}

}  // namespace fakepravine
