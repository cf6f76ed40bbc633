// Native users, roles and role mappings, and the generic named-object rows.
// A user whose metadata holds "_reserved": true behaves as a built-in one: only its password and its
// enablement can change, and it cannot be deleted.
#include <set>

#include "testing/fakeferrisk/internal.h"

namespace fakeferrisk {

using namespace internal;

namespace {

// Serves users, roles and role mappings from the shared object store. A handler parses the body
// through Call::Body, runs its checks in a fixed order, returns the first failure as the reply,
// and writes to the store after its last check, so a refused request changes nothing. Reads go
// through GetNamed, which can pass a stored document through a shape function: defaults are added
// and password fields left out at read time, while role-mapping rules and templates are normalised
// before they are stored. Handlers take no lock themselves, because the dispatcher calls them with
// the server's state lock held, so a Find followed by a Put sees one consistent store.
void FillCreated(Json& j, bool created) {
  if (!j.is_object()) return;
  for (auto& [k, v] : j.items()) {
    // A null under "created" is the slot to fill: {"role": {"created": null}} becomes {"role":
    // {"created": true}}. Other values are searched in turn, but only objects are entered, so a
    // slot inside an array stays null.
    if (k == "created" && v.is_null()) {
      v = created;
    } else {
      FillCreated(v, created);
    }
  }
}

// GET of a kind keyed by name: {name: doc} for every name found; 404 {} when none is.
Reply GetNamed(Call& c, const std::string& kind, const std::string& names, Json (*shape)(const Json&)) {
  // Starts as an object, so that an answer without hits prints as {} and not as null.
  Json out = Json::object();
  std::vector<std::string> wanted = SplitComma(names);
  if (wanted.empty()) {
    // Find is dereferenced unchecked here: the name has just come from Names, and the state lock
    // keeps it stored. Listing an empty kind is a 200 with {}, unlike asking for names that are
    // missing.
    for (const auto& n : c.store.Names(kind)) out[n] = shape ? shape(*c.store.Find(kind, n)) : *c.store.Find(kind, n);
    return Reply::Of(200, out);
  }
  for (const auto& n : wanted) {
    // Names are exact keys. One that is not stored is skipped silently, so asking for a and b with
    // only a stored gives 200 with a alone.
    if (const Json* d = c.store.Find(kind, n)) out[n] = shape ? shape(*d) : *d;
  }
  return Reply::Of(out.empty() ? 404 : 200, out);
}

// Takes the object's name from the route variable "name", so it suits only patterns that contain
// {name}. User routes name theirs {username} and need DeleteUser.
Reply DeleteNamed(Call& c, const std::string& kind) {
  bool found = c.store.Erase(kind, c.Var("name"));
  return Reply::Of(found ? 200 : 404, {{"found", found}});
}

// PutUser refuses metadata keys that begin with "_", so this mark has to reach the store another
// way, such as Server::PutObject. Missing metadata, or metadata that is no object, means not
// reserved.
bool IsReserved(const Json& user) {
  return user.contains("metadata") && user["metadata"].is_object() && user["metadata"].value("_reserved", false);
}

// Compares the start of the text alone: rfind with position 0 can match nowhere but at the front.
// "$2a$10$abc" passes, "x$2a$" does not, and what follows the prefix is not examined.
bool LooksLikeHash(const std::string& h) {
  for (const char* p : {"$2a$", "$2b$", "$2y$", "{PBKDF2}", "{PBKDF2_STRETCH}"}) {
    if (h.rfind(p, 0) == 0) return true;
  }
  return false;
}

// Returns the error to send, or nothing when the body may go on. A body with neither secret also
// passes, so callers decide for themselves whether one is required. A null member counts as not
// given.
std::optional<Reply> CheckPassword(const Json& body) {
  bool has_pw = body.contains("password") && !body["password"].is_null();
  bool has_hash = body.contains("password_hash") && !body["password_hash"].is_null();
  if (has_pw && has_hash) return Validation("only one of [password, passwordHash] can be provided");
  // The length is counted in bytes: "abcde" (5) is refused and "abcdef" (6) accepted. The type
  // test comes first because get<std::string> throws on anything but a string.
  if (has_pw && (!body["password"].is_string() || body["password"].get<std::string>().size() < 6))
    return Validation("passwords must be at least [6] characters long");
  if (has_hash && (!body["password_hash"].is_string() || !LooksLikeHash(body["password_hash"].get<std::string>())))
    return ErrorReply(
        400, "illegal_argument_exception",
        "The provided password hash is not a hash or it could not be resolved to a supported hash algorithm. "
        "The supported password hash algorithms are [bcrypt, pbkdf2]");
  return std::nullopt;
}

// Keeps a user on one kind of secret: storing a password erases the hash, and the reverse. A body
// with neither leaves the stored secret alone. CheckPassword must have passed before, since
// nothing is validated here.
void SetPassword(Json& user, const Json& body) {
  if (body.contains("password") && body["password"].is_string()) {
    user["password"] = body["password"];
    user.erase("password_hash");
  } else if (body.contains("password_hash") && body["password_hash"].is_string()) {
    user["password_hash"] = body["password_hash"];
    user.erase("password");
  }
}

// Builds the answer field by field instead of copying the document, which is what keeps password
// and password_hash out of it. An unset full_name or email is shown as null.
Json UserOut(const Json& u) {
  Json out = {{"username", u.value("username", "")},
              {"roles", u.value("roles", Json::array())},
              {"full_name", u.contains("full_name") ? u["full_name"] : Json(nullptr)},
              {"email", u.contains("email") ? u["email"] : Json(nullptr)},
              {"metadata", u.contains("metadata") && u["metadata"].is_object() ? u["metadata"] : Json::object()},
              {"enabled", u.value("enabled", true)}};
  return out;
}

std::optional<Reply> CheckUsername(const std::string& n) {
  // The emptiness test has to come first, because front() and back() are undefined on an empty
  // string.
  bool ok = !n.empty() && n.size() <= 1024 && n.front() != ' ' && n.back() != ' ';
  // Accepts 0x20 to 0x7e. Bytes of non-ASCII characters fail whether char is signed (they are
  // negative) or unsigned (they are above 0x7e).
  for (char ch : n) ok = ok && ch >= 0x20 && ch < 0x7f;
  if (!ok)
    return Validation(
        "Invalid username [" + n +
        "]... Valid usernames must be at least 1 and no more than 1024 characters. They can contain "
        "alphanumeric characters (a-z, A-Z, 0-9), spaces, punctuation, and printable symbols in the Basic "
        "Latin (ASCII) block. Leading or trailing whitespace is not allowed.");
  return std::nullopt;
}

// Creates a user or replaces the whole of an existing one. The new document is built from the
// body; only the stored password or hash is carried over. An update without "email" therefore
// clears the email.
Reply PutUser(Call& c) {
  const std::string& name = c.Var("username");
  if (auto e = CheckUsername(name)) return *e;
  std::optional<Reply> err;
  // A malformed body sets err and yields null, so err is tested before the body is touched. An
  // empty request body reads as {} and fails further down on the missing roles.
  Json body = c.Body(err, Json::object());
  if (err) return *err;
  if (!body.is_object())
    return ErrorReply(400, "parse_exception", "failed to parse add user request. expected an object");
  // A field outside this set fails the request, so a mistyped name is reported instead of being
  // dropped. A new user field has to be added here as well as to the document built below.
  static const std::set<std::string> known = {"password", "password_hash", "roles",  "full_name",
                                              "email",    "metadata",      "enabled"};
  for (const auto& [k, v] : body.items()) {
    if (!known.count(k))
      return ErrorReply(400, "parse_exception", "failed to parse add user request. unexpected field [" + k + "]");
  }
  // Points into the store, and is null for a new user. It is read for the reserved check, for the
  // carried-over secret and for the "created" answer.
  Json* have = c.store.Find(kUser, name);
  if (have && IsReserved(*have))
    return ErrorReply(400, "illegal_argument_exception",
                      "user [" + name + "] is reserved and only the password can be changed");
  if (!body.contains("roles") || body["roles"].is_null()) return Validation("roles are missing");
  if (!body["roles"].is_array())
    return ErrorReply(400, "parse_exception", "failed to parse add user request. [roles] must be an array");
  for (const auto& r : body["roles"]) {
    if (!r.is_string())
      return ErrorReply(400, "parse_exception", "failed to parse add user request. [roles] must hold strings");
  }
  if (auto e = CheckPassword(body)) return *e;
  // Null counts as no secret, as in CheckPassword. Only a new user must bring one.
  bool has_secret = (body.contains("password") && !body["password"].is_null()) ||
                    (body.contains("password_hash") && !body["password_hash"].is_null());
  if (!have && !has_secret) return Validation("password must be specified unless you are updating an existing user");
  if (body.contains("metadata") && !body["metadata"].is_null()) {
    if (!body["metadata"].is_object())
      return ErrorReply(400, "parse_exception", "failed to parse add user request. [metadata] must be an object");
    for (const auto& [k, v] : body["metadata"].items()) {
      // Keeps "_reserved" from being set through this route. The emptiness test guards k[0], as ""
      // is a legal JSON key.
      if (!k.empty() && k[0] == '_') return Validation("metadata keys may not start with [_]");
    }
  }
  if (body.contains("enabled") && !body["enabled"].is_boolean())
    return ErrorReply(400, "parse_exception", "failed to parse add user request. [enabled] must be a boolean");

  // "enabled" is a boolean or absent by now, a null having been refused above. When absent it
  // becomes true, so an update that leaves it out enables a disabled user again.
  Json user = {{"username", name}, {"roles", body["roles"]}, {"enabled", body.value("enabled", true)}};
  for (const char* k : {"full_name", "email"}) {
    // Null is treated as unset and not stored; UserOut turns the missing member back into null.
    if (body.contains(k) && !body[k].is_null()) user[k] = body[k];
  }
  user["metadata"] = body.contains("metadata") && body["metadata"].is_object() ? body["metadata"] : Json::object();
  if (have) {
    // The old secret is copied before SetPassword runs, so that the new one wins. With a stored
    // hash and a new password, the hash is copied, then SetPassword adds the password and erases
    // the hash.
    for (const char* k : {"password", "password_hash"}) {
      if (have->contains(k)) user[k] = (*have)[k];
    }
  }
  SetPassword(user, body);
  c.store.Put(kUser, name, user);
  // The pointer is only compared here, not followed, since Put has just replaced the document
  // under that name.
  return Reply::Of(200, {{"created", have == nullptr}});
}

// Serves both GET routes: on the one without {username}, Var gives an empty string, which makes
// GetNamed list all users.
Reply GetUsers(Call& c) { return GetNamed(c, kUser, c.Var("username"), UserOut); }

Reply DeleteUser(Call& c) {
  const std::string& name = c.Var("username");
  const Json* have = c.store.Find(kUser, name);
  // Has to run before the erase. An unknown user passes this test and ends as a 404 with "found":
  // false.
  if (have && IsReserved(*have))
    return ErrorReply(400, "illegal_argument_exception", "user [" + name + "] is reserved and cannot be deleted");
  bool found = c.store.Erase(kUser, name);
  return Reply::Of(found ? 200 : 404, {{"found", found}});
}

Reply UserNotFound(const std::string& name) {
  return ErrorReply(404, "resource_not_found_exception", "user [" + name + "] does not exist");
}

Reply SetEnabled(Call& c, bool enabled) {
  const std::string& name = c.Var("username");
  // Changes the stored document in place and makes no reserved check, so built-in users can be
  // switched on and off too.
  Json* have = c.store.Find(kUser, name);
  if (!have) return UserNotFound(name);
  (*have)["enabled"] = enabled;
  return Reply::Of(200, Json::object());
}

// Works on reserved users as well. The body is checked before the user is looked up, so an
// unacceptable password for an unknown user reports the password, not a 404.
Reply ChangePassword(Call& c) {
  const std::string& name = c.Var("username");
  // Reached through the route without {username}, for which Var returns an empty string.
  if (name.empty())
    return ErrorReply(400, "illegal_argument_exception", "the fake server has no authenticated user to change");
  std::optional<Reply> err;
  Json body = c.Body(err, Json::object());
  if (err) return *err;
  if (!body.is_object()) return ErrorReply(400, "parse_exception", "failed to parse change password request");
  bool has_pw = body.contains("password") || body.contains("password_hash");
  if (!has_pw) return Validation("password is missing");
  if (auto e = CheckPassword(body)) return *e;
  Json* have = c.store.Find(kUser, name);
  if (!have) return UserNotFound(name);
  SetPassword(*have, body);
  return Reply::Of(200, Json::object());
}

// ---- roles ----

Json RoleOut(const Json& r) {
  // A copy, so the defaults added below appear in the answer while the store keeps what was put.
  Json out = r;
  for (const char* k : {"cluster", "indices", "applications", "run_as"}) {
    if (!out.contains(k)) out[k] = Json::array();
  }
  if (!out.contains("metadata")) out["metadata"] = Json::object();
  if (!out.contains("transient_metadata")) out["transient_metadata"] = {{"enabled", true}};
  for (auto& i : out["indices"]) {
    // Set on each index entry that lacks it; an explicit true is kept.
    if (i.is_object() && !i.contains("allow_restricted_indices")) i["allow_restricted_indices"] = false;
  }
  return out;
}

// Stores the body as the whole role: members missing from it are gone after an update. Their
// values are not checked here, only the names of the top-level fields.
Reply PutRole(Call& c) {
  std::optional<Reply> err;
  Json body = c.Body(err, Json::object());
  if (err) return *err;
  if (!body.is_object())
    return ErrorReply(400, "parse_exception", "failed to parse role [" + c.Var("name") + "]. expected an object");
  static const std::set<std::string> known = {
      "cluster", "indices",        "applications",   "run_as",     "metadata", "transient_metadata",
      "global",  "remote_indices", "remote_cluster", "description"};
  for (const auto& [k, v] : body.items()) {
    if (!known.count(k))
      return ErrorReply(400, "parse_exception",
                        "failed to parse role [" + c.Var("name") + "]. unexpected field [" + k + "]");
  }
  // Accepted from the client but not kept, so a document read with GET can be sent back unchanged.
  // RoleOut supplies the member again on reading.
  body.erase("transient_metadata");
  // Must be looked up before Put, after which the role would be found in either case.
  bool created = !c.store.Find(kRole, c.Var("name"));
  c.store.Put(kRole, c.Var("name"), body);
  return Reply::Of(200, {{"role", {{"created", created}}}});
}

// ---- role mappings ----

Json RoleMappingOut(const Json& m) {
  Json out = m;
  if (!out.contains("metadata")) out["metadata"] = Json::object();
  // PutRoleMapping insists on "enabled", so this default matters for mappings stored another way,
  // such as Server::PutObject.
  if (!out.contains("enabled")) out["enabled"] = true;
  return out;
}

// A rule as the server writes it back: a field matched against one value names that value, not a
// list of it.
Json RuleOut(const Json& rule) {
  // Ends the recursion: anything that is not an object goes back as it came.
  if (!rule.is_object()) return rule;
  Json out = Json::object();
  for (const auto& [k, v] : rule.items()) {
    // {"field": {"username": ["a"]}} becomes {"field": {"username": "a"}}, while ["a", "b"] stays
    // a list and a bare value stays bare.
    if (k == "field" && v.is_object()) {
      Json fields = Json::object();
      for (const auto& [f, values] : v.items())
        fields[f] = values.is_array() && values.size() == 1 ? values[0] : values;
      out[k] = fields;
    } else if ((k == "all" || k == "any") && v.is_array()) {
      Json list = Json::array();
      // Nested rules are rewritten, but the list itself stays a list even when it holds one rule.
      for (const auto& e : v) list.push_back(RuleOut(e));
      out[k] = list;
    } else if (k == "except") {
      out[k] = RuleOut(v);
    } else {
      out[k] = v;
    }
  }
  return out;
}

// A role template as the server keeps it: the script as its JSON text, the format named.
std::optional<Reply> TemplateOut(const Json& in, Json& out) {
  if (!in.is_object() || !in.contains("template"))
    return ErrorReply(400, "parse_exception", "failed to parse role-mapping. missing field [template]");
  out = Json::object();
  // An object such as {"source": "x"} is stored as the string of its own JSON text; a string is
  // taken as it is. The text is therefore the same kind of value whichever form was sent.
  out["template"] = in["template"].is_string() ? in["template"] : Json(in["template"].dump());
  out["format"] = in.value("format", Json("string"));
  if (out["format"] != "string" && out["format"] != "json")
    return ErrorReply(400, "illegal_argument_exception", "Unknown format [" + out["format"].dump() + "]");
  return std::nullopt;
}

// Normalises rules and templates before storing them, so a later GET returns the rewritten form
// and not the text that was sent. The mapping is replaced as a whole.
Reply PutRoleMapping(Call& c) {
  std::optional<Reply> err;
  Json body = c.Body(err, Json::object());
  if (err) return *err;
  if (!body.is_object()) return ErrorReply(400, "parse_exception", "failed to parse role-mapping");
  if (!body.contains("enabled") || !body["enabled"].is_boolean())
    return ErrorReply(400, "parse_exception",
                      "failed to parse role-mapping [" + c.Var("name") + "]. missing field [enabled]");
  if (!body.contains("rules")) return Validation("role-mapping rules are missing");
  if (!body.contains("roles") && !body.contains("role_templates"))
    return Validation("role-mapping roles or role-templates are missing");
  // Both members may be present as long as one is empty. The test above asks only that one of the
  // keys exists, so an empty roles list is enough.
  if (body.contains("roles") && body.contains("role_templates") && !body["roles"].empty() &&
      !body["role_templates"].empty())
    return Validation("role-mapping cannot have both roles and role-templates");
  body["rules"] = RuleOut(body["rules"]);
  if (body.contains("role_templates") && body["role_templates"].is_array()) {
    Json templates = Json::array();
    for (const auto& t : body["role_templates"]) {
      // emplace_back returns the new element, which TemplateOut fills in place. An error leaves
      // the store untouched, as Put comes later.
      if (auto e = TemplateOut(t, templates.emplace_back())) return *e;
    }
    body["role_templates"] = templates;
  }
  bool created = !c.store.Find(kRoleMapping, c.Var("name"));
  c.store.Put(kRoleMapping, c.Var("name"), body);
  return Reply::Of(200, {{"role_mapping", {{"created", created}}}});
}

}  // namespace

// Registers create, read, list and delete for a kind whose documents are stored without checks.
// put_reply is the answer to a PUT, with null wherever "created" has to be filled in. The lambdas
// capture by value because the routes outlive this call.
void Server::AddNamedObjectRoutes(const std::string& base, const std::string& kind, Json put_reply) {
  auto put = [kind, put_reply](Call& c) {
    std::optional<Reply> err;
    Json body = c.Body(err, Json::object());
    if (err) return *err;
    bool created = !c.store.Find(kind, c.Var("name"));
    c.store.Put(kind, c.Var("name"), body);
    // Copied for each request: the captured template has to keep its null slots for the next one.
    Json reply = put_reply;
    FillCreated(reply, created);
    return Reply::Of(200, reply);
  };
  // Also serves the bare path, where Var gives an empty name and all objects are listed. The null
  // shape sends documents as stored.
  auto get = [kind](Call& c) { return GetNamed(c, kind, c.Var("name"), nullptr); };
  auto del = [kind](Call& c) { return DeleteNamed(c, kind); };
  AddRoute(Row("PUT", base + "/{name}", {"refresh"}, put));
  AddRoute(Row("POST", base + "/{name}", {"refresh"}, put));
  AddRoute(Row("GET", base + "/{name}", {}, get));
  AddRoute(Row("GET", base, {}, get));
  AddRoute(Row("DELETE", base + "/{name}", {"refresh"}, del));
}

// The third argument of Row lists the query parameters a route accepts; Run refuses others apart
// from a few common ones. {username} and {name} must match the names the handlers pass to Var.
void AddSecurityRoutes(Server& s) {
  const std::vector<std::string> refresh = {"refresh"};
  s.AddRoute(Row("PUT", "/_security/user/{username}", refresh, PutUser));
  s.AddRoute(Row("POST", "/_security/user/{username}", refresh, PutUser));
  s.AddRoute(Row("GET", "/_security/user", {"with_profile_uid"}, GetUsers));
  s.AddRoute(Row("GET", "/_security/user/{username}", {"with_profile_uid"}, GetUsers));
  s.AddRoute(Row("DELETE", "/_security/user/{username}", refresh, DeleteUser));
  for (const char* m : {"PUT", "POST"}) {
    s.AddRoute(Row(m, "/_security/user/{username}/_enable", refresh, [](Call& c) { return SetEnabled(c, true); }));
    s.AddRoute(Row(m, "/_security/user/{username}/_disable", refresh, [](Call& c) { return SetEnabled(c, false); }));
    s.AddRoute(Row(m, "/_security/user/{username}/_password", refresh, ChangePassword));
    // Does not collide with /_security/user/{username}, because a route variable refuses segments
    // that begin with "_" (other than "_all").
    s.AddRoute(Row(m, "/_security/user/_password", refresh, ChangePassword));
  }

  for (const char* m : {"PUT", "POST"}) s.AddRoute(Row(m, "/_security/role/{name}", refresh, PutRole));
  s.AddRoute(Row("GET", "/_security/role", {}, [](Call& c) { return GetNamed(c, kRole, "", RoleOut); }));
  s.AddRoute(
      Row("GET", "/_security/role/{name}", {}, [](Call& c) { return GetNamed(c, kRole, c.Var("name"), RoleOut); }));
  s.AddRoute(Row("DELETE", "/_security/role/{name}", refresh, [](Call& c) { return DeleteNamed(c, kRole); }));

  for (const char* m : {"PUT", "POST"}) s.AddRoute(Row(m, "/_security/role_mapping/{name}", refresh, PutRoleMapping));
  s.AddRoute(
      Row("GET", "/_security/role_mapping", {}, [](Call& c) { return GetNamed(c, kRoleMapping, "", RoleMappingOut); }));
  s.AddRoute(Row("GET", "/_security/role_mapping/{name}", {},
                 [](Call& c) { return GetNamed(c, kRoleMapping, c.Var("name"), RoleMappingOut); }));
  s.AddRoute(
      Row("DELETE", "/_security/role_mapping/{name}", refresh, [](Call& c) { return DeleteNamed(c, kRoleMapping); }));
}

}  // namespace fakeferrisk
