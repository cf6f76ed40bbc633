// API keys: kind "api_key", doc {"id", "name", "api_key", "creation", "expiration"?, "invalidated",
// "metadata", "role_descriptors"}. Like a real server, the key's secret is answered only by the
// creation; reads list invalidated keys too; role descriptors come back with the members the server
// fills in, and only from 8.5.0 on; in-place updates exist from 8.4.0 on.
#include <openssl/evp.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <set>

#include "testing/fakeferrisk/internal.h"

namespace fakeferrisk {

using namespace internal;

namespace {

// EVP_EncodeBlock writes 4 characters for each started group of 3 bytes and then a terminating
// NUL, which is what the extra 1 in the size is for. With 4 bytes in, the buffer is 4 * ((4 + 2) /
// 3) + 1 = 9 long, the call returns 8, and the resize cuts the NUL off again.
std::string Base64(const std::string& in) {
  std::string out(4 * ((in.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

// The server's version as (major, minor, patch).
std::tuple<int, int, int> VersionOf(Call& c) {
  // The zeros stay for whatever sscanf cannot read: "8.5" gives (8, 5, 0), and text after the
  // third number is ignored.
  int a = 0, b = 0, p = 0;
  Json info = c.server.ClusterInfo();
  std::string number = info["version"].value("number", "0.0.0");
  std::sscanf(number.c_str(), "%d.%d.%d", &a, &b, &p);
  return {a, b, p};
}

// Compares numbers, not text, so 8.10 is at least 8.9. The patch level plays no part: a limit
// described as 8.5.0 is tested as 8.5.
bool AtLeast(Call& c, int major, int minor) {
  auto [a, b, p] = VersionOf(c);
  (void)p;
  return a > major || (a == major && b >= minor);
}

int64_t NowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

Reply BadDescriptor(const std::string& role, const std::string& problem) {
  return ErrorReply(400, "parse_exception", "failed to parse role [" + role + "]. " + problem);
}

// Checks the descriptors and returns them as the server keeps them: every list member present,
// "allow_restricted_indices" filled, "transient_metadata" added. Like the metadata, they are an
// object, never null: {} is none. A server before 8.9 knows no "restriction".
std::optional<Reply> StoredDescriptors(Call& c, const Json& in, Json& out) {
  // On an error `out` may already hold the roles that came before the bad one. Callers therefore
  // pass a local value and return the error before they store anything.
  out = Json::object();
  if (!in.is_object())
    return ErrorReply(400, "parse_exception", "failed to parse api key request. [role_descriptors] must be an object");
  static const std::set<std::string> known = {
      "cluster",        "indices",     "applications",       "run_as",     "metadata", "global",
      "remote_indices", "restriction", "transient_metadata", "description"};
  for (const auto& [role, d] : in.items()) {
    if (!d.is_object()) return BadDescriptor(role, "expected an object");
    // Unknown members are refused before any are filled in. "restriction" is known from 8.9 on, so
    // an 8.8 server answers it with the same "unexpected field" error as a misspelt name.
    for (const auto& [k, v] : d.items()) {
      if (!known.count(k) || (k == "restriction" && !AtLeast(c, 8, 9)))
        return BadDescriptor(role, "unexpected field [" + k + "]");
    }
    // The copy starts from what the client sent, so optional members that get no default here,
    // such as "global" or "description", are kept as they came.
    Json s = d;
    // A null list counts as an absent one and becomes []. Another value that is not an array, such
    // as "cluster": "all", is an error.
    for (const char* k : {"cluster", "indices", "applications", "run_as"}) {
      if (!s.contains(k) || s[k].is_null()) s[k] = Json::array();
      if (!s[k].is_array()) return BadDescriptor(role, std::string("[") + k + "] must be an array");
    }
    // The entries are changed in place inside `s`. This needs the loop above, which has made sure
    // that "indices" exists and is an array.
    for (auto& i : s["indices"]) {
      if (!i.is_object() || !i.contains("names") || !i.contains("privileges"))
        return BadDescriptor(role, "missing required [names] or [privileges] field");
      if (!i.contains("allow_restricted_indices")) i["allow_restricted_indices"] = false;
    }
    // This is reached only when the version check above let the member through, so an older server
    // reports the field as unexpected whatever its content.
    if (s.contains("restriction")) {
      const Json& r = s["restriction"];
      if (!r.is_object() || !r.contains("workflows") || !r["workflows"].is_array() || r["workflows"].empty())
        return BadDescriptor(role, "failed to parse restriction. [workflows] must be a non-empty array");
    }
    if (!s.contains("metadata")) s["metadata"] = Json::object();
    // Assigned without a test, so a "transient_metadata" sent by the client is accepted as a field
    // but its value is replaced.
    s["transient_metadata"] = {{"enabled", true}};
    out[role] = s;
  }
  return std::nullopt;
}

// Looks at the top level alone: {"_a": 1} is refused, while {"a": {"_b": 1}} passes.
std::optional<Reply> CheckMetadata(const Json& m) {
  if (!m.is_object())
    return ErrorReply(400, "parse_exception", "failed to parse api key request. [metadata] must be an object");
  for (const auto& [k, v] : m.items()) {
    if (!k.empty() && k[0] == '_') return Validation("API key metadata keys may not start with [_]");
  }
  return std::nullopt;
}

// Builds the answer member by member instead of copying the stored document, which also holds
// "api_key". Copying it whole would give the secret away on reads.
Json KeyOut(Call& c, const Json& k) {
  Json out = {{"id", k["id"]},
              {"name", k["name"]},
              {"type", "rest"},
              {"creation", k["creation"]},
              {"invalidated", k["invalidated"]},
              {"username", "cluster-admin"},
              {"realm", "reserved"},
              {"metadata", k["metadata"]}};
  if (k.contains("expiration")) out["expiration"] = k["expiration"];
  // InvalidateKeys sets the flag and the time together; the creation time stands in if a stored
  // key has the flag without a time.
  if (k.value("invalidated", false)) out["invalidation"] = k.value("invalidation", k["creation"]);
  // The descriptors are stored whatever the version, and an older server just leaves them out of
  // its answer.
  if (AtLeast(c, 8, 5)) out["role_descriptors"] = k["role_descriptors"];
  return out;
}

// All checks come before the counter is raised and the key is stored, so a refused request leaves
// no key behind and uses up no number. The order of the checks also decides which error a request
// with several mistakes gets.
Reply CreateKey(Call& c) {
  // One counter for the whole process, shared by all servers in it, so two of them never hand out
  // the same id. It is atomic so that simultaneous calls get different numbers.
  static std::atomic<int> counter{0};
  std::optional<Reply> err;
  Json body = c.Body(err, Json::object());
  if (err) return *err;
  if (!body.is_object())
    return ErrorReply(400, "parse_exception", "failed to parse api key request. expected an object");
  static const std::set<std::string> known = {"name", "role_descriptors", "expiration", "metadata"};
  for (const auto& [k, v] : body.items()) {
    if (!known.count(k))
      return ErrorReply(400, "x_content_parse_exception", "[api_key_request] unknown field [" + k + "]");
  }
  if (!body.contains("name") || !body["name"].is_string() || body["name"].get<std::string>().empty())
    return Validation("api key name is required");
  std::string name = body["name"];
  // front() and back() need a string that is not empty, which the check above has ensured.
  if (name.front() == ' ' || name.back() == ' ') return Validation("api key name may not begin or end with whitespace");
  Json stored;
  // An absent member is checked as {}, so the key is stored with an empty object and never without
  // the member.
  if (auto e = StoredDescriptors(c, body.value("role_descriptors", Json::object()), stored)) return *e;
  if (auto e = CheckMetadata(body.value("metadata", Json::object()))) return *e;
  int64_t now = NowMillis();
  Json key = {{"name", name},
              {"creation", now},
              {"invalidated", false},
              {"metadata", body.value("metadata", Json::object())},
              {"role_descriptors", stored}};
  // A null expiration means the same as none. A value that is not a string is turned into its JSON
  // text, so 5 is parsed as "5" and goes through the same unit check as a string.
  if (body.contains("expiration") && !body["expiration"].is_null()) {
    std::string text =
        body["expiration"].is_string() ? body["expiration"].get<std::string>() : body["expiration"].dump();
    auto ms = TimeMillis(text);
    if (!ms)
      return ErrorReply(400, "parse_exception",
                        "failed to parse setting [expiration] with value [" + text +
                            "] as a time value: unit is missing or unrecognized");
    // The request gives a duration but the key keeps a point in time: created at 1000 with 500 ms
    // to live, it expires at 1500.
    key["expiration"] = now + *ms;
  }
  const int n = ++counter;
  // The number is padded to at least four digits, so the first key ends in 0001. The id and the
  // secret made below carry the same number.
  char id[32];
  std::snprintf(id, sizeof id, "VuaCfGcBCdbkQm-e5a%04d", n);
  char secret[32];
  std::snprintf(secret, sizeof secret, "ui2lp2axTNmsyakw9tvNnw%04d", n);
  key["id"] = id;
  key["api_key"] = secret;
  // The id is also the document's name in the store, which is why UpdateKey and InvalidateKeys can
  // look a key up by it directly.
  c.store.Put(kApiKey, id, key);
  // "encoded" is the Base64 form of id:secret, the value clients send in an "Authorization:
  // ApiKey" header.
  Json out = {{"id", id}, {"name", name}, {"api_key", secret}, {"encoded", Base64(std::string(id) + ":" + secret)}};
  if (key.contains("expiration")) out["expiration"] = key["expiration"];
  return Reply::Of(200, out);
}

// The two filters combine: with both given, a key must match both. The id must be equal, while the
// name may be a pattern.
Reply GetKeys(Call& c) {
  Json list = Json::array();
  auto id = c.Param("id");
  auto name = c.Param("name");
  for (const auto& n : c.store.Names(kApiKey)) {
    const Json& k = *c.store.Find(kApiKey, n);
    if (id && k["id"] != *id) continue;
    if (name && !Glob(*name, k["name"].get<std::string>())) continue;
    list.push_back(KeyOut(c, k));
  }
  // Finding nothing is an error just when something was asked for; a plain listing of an empty
  // store answers 200 with an empty list.
  if (list.empty() && (id || name)) return ErrorReply(404, "resource_not_found_exception", "api key not found");
  return Reply::Of(200, {{"api_keys", list}});
}

Reply UpdateKey(Call& c) {
  const std::string& id = c.Var("id");
  // Before 8.4 the answer is that of a server without this route, so it comes before the body is
  // read or the key looked up.
  if (!AtLeast(c, 8, 4))
    return PlainErrorReply(405, "Incorrect HTTP method for uri [/_security/api_key/" + id +
                                    "] and method [PUT], allowed: [DELETE, POST, GET]");
  std::optional<Reply> err;
  Json body = c.Body(err, Json::object());
  if (err) return *err;
  if (!body.is_object()) return ErrorReply(400, "parse_exception", "failed to parse update api key request");
  for (const auto& [k, v] : body.items()) {
    if (k != "role_descriptors" && k != "metadata")
      return ErrorReply(400, "x_content_parse_exception", "[update_api_key_request] unknown field [" + k + "]");
  }
  Json* key = c.store.Find(kApiKey, id);
  if (!key)
    return ErrorReply(404, "resource_not_found_exception",
                      "no API key owned by requesting user found for ID [" + id + "]");
  if ((*key).value("invalidated", false))
    return ErrorReply(400, "illegal_argument_exception", "cannot update invalidated API key [" + id + "]");
  // The copy is what "updated" is measured against. Members are replaced whole, not merged, and
  // one absent from the body keeps its value. As descriptors are compared after their defaults are
  // filled in, sending {"r": {"cluster": ["all"]}} again reports updated: false.
  Json before = *key;
  if (body.contains("role_descriptors")) {
    Json stored;
    if (auto e = StoredDescriptors(c, body["role_descriptors"], stored)) return *e;
    (*key)["role_descriptors"] = stored;
  }
  if (body.contains("metadata")) {
    if (auto e = CheckMetadata(body["metadata"])) return *e;
    (*key)["metadata"] = body["metadata"];
  }
  return Reply::Of(200, {{"updated", before != *key}});
}

Reply InvalidateKeys(Call& c) {
  std::optional<Reply> err;
  Json body = c.Body(err, Json::object());
  if (err) return *err;
  if (!body.is_object()) return ErrorReply(400, "parse_exception", "failed to parse invalidate api key request");
  Json ids = body.value("ids", Json::array());
  if (body.contains("id")) ids.push_back(body["id"]);
  if (!ids.is_array() || ids.empty())
    return Validation("One of [api key id, api key name, username, realm name] must be specified");
  Json done = Json::array(), before = Json::array();
  // Unknown ids are passed over. An id listed twice lands in both results: the first pass
  // invalidates the key, the second finds it already invalidated and leaves its time alone.
  for (const auto& id : ids) {
    if (!id.is_string()) return ErrorReply(400, "parse_exception", "[ids] must hold strings");
    Json* key = c.store.Find(kApiKey, id);
    if (!key) continue;
    if ((*key).value("invalidated", false)) {
      before.push_back(id);
    } else {
      (*key)["invalidated"] = true;
      (*key)["invalidation"] = NowMillis();
      done.push_back(id);
    }
  }
  // A key that was invalidated earlier still counts as found, so repeating a request answers 200.
  if (done.empty() && before.empty()) return ErrorReply(404, "resource_not_found_exception", "no API keys found");
  return Reply::Of(200,
                   {{"invalidated_api_keys", done}, {"previously_invalidated_api_keys", before}, {"error_count", 0}});
}

}  // namespace

void AddApiKeyRoutes(Server& s) {
  const std::vector<std::string> refresh = {"refresh"};
  // Both methods run the same handler, and neither is idempotent: a second PUT with the same name
  // makes a second key with its own id.
  for (const char* m : {"PUT", "POST"}) s.AddRoute(Row(m, "/_security/api_key", refresh, CreateKey));
  s.AddRoute(
      Row("GET", "/_security/api_key",
          {"id", "name", "owner", "realm_name", "username", "with_limited_by", "active_only", "with_profile_uid"},
          GetKeys));
  // The name in braces must be the one UpdateKey passes to c.Var. The DELETE route has no such
  // variable, as its ids come in the body.
  s.AddRoute(Row("PUT", "/_security/api_key/{id}", {}, UpdateKey));
  s.AddRoute(Row("DELETE", "/_security/api_key", {}, InvalidateKeys));
}

}  // namespace fakeferrisk
