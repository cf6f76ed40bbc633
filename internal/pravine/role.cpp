// The Pravine role resource: a search-engine part and Pravine feature privileges per set of spaces.
// Its identifier is the role name; roles are not space-scoped. Create writes with "createOnly", so
// an existing role of the same name is never taken over silently.
#include "internal/pravine/role.h"

#include "internal/clients/api_client.h"
#include "internal/clients/lookup.h"
#include "internal/clients/pravine/rest.h"
#include "internal/clients/version.h"
#include "internal/ferrisk/security/role_schema.h"
#include "internal/pravine/pravine.h"
#include "internal/utils/jsontext.h"
#include "internal/utils/sdk_state.h"
#include "internal/utils/utils.h"
#include "libs/common/jsonstring.h"
#include "libs/common/strings.h"
#include "libs/sdk/validation/validation.h"

namespace pravine {

namespace sch = sdk::schema;
namespace val = sdk::validation;
using ferrisk::security::FieldSecuritySchema;
using ferrisk::security::StringSet;
using utils::Diagnostics;

namespace {

// The text is parsed once, on the first call, and the result is dereferenced without a test, so
// the literal must stay a version that Parse accepts. The same value feeds both the comparison and
// the error text in ExpandPravineRoleFerrisk, which keeps the two in step.
const clients::Version& MinSupportedRemoteIndicesVersion() {
  static const clients::Version v = *clients::Version::Parse("8.10.0");
  return v;
}

// Fits the shared JSON comparison to the signature of DiffSuppressFunc, which also passes the
// resource data. A true result hides the difference, so reformatting a query or the metadata does
// not plan an update.
bool JsonSuppress(const std::string& key, const std::string& o, const std::string& n, const sch::ResourceData&) {
  return utils::DiffJsonSuppress(key, o, n);
}

// A missing key and an empty list both come back as an empty vector. Callers lean on that:
// ExpandPravineRolePravine takes an empty "base" to mean that no base privilege was given.
std::vector<std::string> Strings(const sch::Map& m, const char* key) {
  auto it = m.find(key);
  return it == m.end() ? std::vector<std::string>{} : it->second.AsStrings();
}

// Hands out a reference, so the missing-key case needs an object that outlives the call, which is
// the static empty list. Otherwise the result belongs to the map, and the map must outlive every
// use of it.
const sch::List& ListAt(const sch::Map& m, const char* key) {
  static const sch::List kEmpty;
  auto it = m.find(key);
  return it == m.end() ? kEmpty : it->second.AsList();
}

// Serves both kinds of index entry. The flag decides whether "clusters" is read, since only the
// remote_indices schema has that member. An empty query is left out of the entry instead of being
// sent as empty text.
pravinerest::pvapi::PravineRoleFerriskIndice ExpandIndice(const sch::Map& m, bool remote) {
  pravinerest::pvapi::PravineRoleFerriskIndice i;
  if (remote) i.Clusters = Strings(m, "clusters");
  i.Names = Strings(m, "names");
  i.Privileges = Strings(m, "privileges");
  // Sent as a JSON string holding the query text.
  if (auto q = m.find("query"); q != m.end() && !q->second.AsString().empty()) i.Query = q->second.AsString();
  // At most the first block counts. A block with nothing in it arrives as nil and is read as an
  // empty map, so both lists are still sent, empty. With grant = ["a"] and no except, the value
  // becomes {"grant":["a"],"except":[]}. Without any block the field keeps its default.
  if (const auto& fs = ListAt(m, "field_security"); !fs.empty()) {
    const sch::Map block = fs[0].IsNil() ? sch::Map{} : fs[0].AsMap();
    i.FieldSecurity = {{"grant", Strings(block, "grant")}, {"except", Strings(block, "except")}};
  }
  return i;
}

// Turns the single "ferrisk" block into the request's form. The server version is a parameter
// because one member, remote_indices, depends on it; the caller fetches the version before any
// expansion starts.
common::Result<pravinerest::pvapi::PravineRoleFerrisk> ExpandPravineRoleFerrisk(const sch::List& blocks,
                                                                                const clients::Version& version) {
  pravinerest::pvapi::PravineRoleFerrisk fk;
  // A block written with no members can arrive as nil, on which AsMap would have nothing to read.
  // It yields the same empty privileges as no block at all.
  if (blocks.empty() || blocks[0].IsNil()) return fk;
  const sch::Map& m = blocks[0].AsMap();
  fk.Cluster = Strings(m, "cluster");
  for (const auto& e : ListAt(m, "indices")) fk.Indices.push_back(ExpandIndice(e.AsMap(), false));
  const auto& remote = ListAt(m, "remote_indices");
  // The version matters only when remote entries are really present, so a role without them still
  // works on older servers. With one entry, 8.9.2 is refused and 8.10.0 passes, because the
  // comparison is strict.
  if (!remote.empty() && version < MinSupportedRemoteIndicesVersion()) {
    return common::Error("'remote_indices' is supported only for Pravine v" +
                         MinSupportedRemoteIndicesVersion().String() + " and above");
  }
  for (const auto& e : remote) fk.RemoteIndices.push_back(ExpandIndice(e.AsMap(), true));
  fk.RunAs = Strings(m, "run_as");
  return fk;
}

// Each block must hold either "base" or at least one "feature". Both together, or neither, ends
// the whole expansion with an error, and the entries built so far are dropped. The schema marks
// both as optional, so this is where the rule is enforced. No blocks at all gives an empty list
// and no error.
common::Result<std::vector<pravinerest::pvapi::PravineRolePravine>> ExpandPravineRolePravine(const sch::List& blocks) {
  std::vector<pravinerest::pvapi::PravineRolePravine> out;
  for (const auto& b : blocks) {
    const sch::Map& m = b.AsMap();
    pravinerest::pvapi::PravineRolePravine entry;
    auto base = Strings(m, "base");
    const auto& features = ListAt(m, "feature");
    if (!base.empty()) {
      if (!features.empty()) return common::Error("Only one of the `feature` or `base` privileges allowed!");
      entry.Base = std::move(base);
    } else if (!features.empty()) {
      // Features are a map keyed by name in the request and a list of blocks in the configuration.
      // If a name occurs twice, the block visited last supplies its privileges. The at() call
      // relies on the schema making "name" required.
      for (const auto& f : features) {
        const sch::Map& fm = f.AsMap();
        entry.Feature[fm.at("name").AsString()] = Strings(fm, "privileges");
      }
    } else {
      return common::Error("Either on of the `feature` or `base` privileges must be set for pravine role!");
    }
    entry.Spaces = Strings(m, "spaces");
    out.push_back(std::move(entry));
  }
  return out;
}

// The metadata text as one JSON object.
common::Result<nlohmann::json> ExpandPravineRoleMetadata(const std::string& text) {
  auto parsed = utils::DecodeExactValue(text);
  if (!parsed.ok()) return parsed.error();
  // Valid JSON is not enough, because metadata has to be an object. The text [1] parses but gives
  // "cannot decode a JSON array into an object", and the text null is refused in the same way.
  if (!parsed->is_object())
    return common::Error("cannot decode a JSON " + std::string(parsed->type_name()) + " into an object");
  return *parsed;
}

// A query as the role carries it: text stays text; any other JSON value (a role made elsewhere) is
// shown compact, which the JSON comparison then matches with an equal configured query.
std::string QueryText(const nlohmann::json& q) {
  // Null becomes empty text, which mirrors ExpandIndice: an empty query is not sent, and an absent
  // one reads back as empty, so an unset query shows no change.
  if (q.is_null()) return "";
  // The text is taken out directly because dump() on a JSON string would add quotes and escapes. A
  // string holding {"match_all":{}} comes back as exactly those characters, and an object of that
  // content is dumped to the same text.
  if (q.is_string()) return q.get<std::string>();
  return q.dump();
}

// The reverse of ExpandIndice, with the same flag. "clusters" may be written only for remote
// entries, since the schema of the plain ones has no such member. A member added to one of the two
// functions needs its counterpart in the other, or it shows as a change after every read.
sch::Map FlattenIndice(const pravinerest::pvapi::PravineRoleFerriskIndice& i, bool remote) {
  sch::Map m{{"names", i.Names}, {"privileges", i.Privileges}, {"query", QueryText(i.Query)}};
  if (remote) m["clusters"] = i.Clusters;
  // The block appears in state only if the server sent an object, so an entry without field
  // security does not gain an empty block that the configuration lacks.
  if (i.FieldSecurity.is_object()) {
    sch::Map fs;
    // Both members are always set, with an empty list for one that is missing or not an array, and
    // elements that are not strings are skipped. For example {"grant":["a",1]} becomes grant ["a"]
    // and except [].
    for (const char* k : {"grant", "except"}) {
      auto it = i.FieldSecurity.find(k);
      std::vector<std::string> v;
      if (it != i.FieldSecurity.end() && it->is_array())
        for (const auto& e : *it)
          if (e.is_string()) v.push_back(e.get<std::string>());
      fs[k] = v;
    }
    m["field_security"] = sch::List{fs};
  }
  return m;
}

// The schema allows one "ferrisk" block, so the result is a list of one map, or an empty list when
// the role has no such part. Empty cluster and run_as lists are left out of the map, while the two
// index lists are written even when empty.
sch::List FlattenPravineRoleFerriskData(const std::optional<pravinerest::pvapi::PravineRoleFerrisk>& fk) {
  if (!fk) return {};
  sch::Map m;
  if (!fk->Cluster.empty()) m["cluster"] = fk->Cluster;
  sch::List indices, remote;
  for (const auto& i : fk->Indices) indices.push_back(FlattenIndice(i, false));
  for (const auto& i : fk->RemoteIndices) remote.push_back(FlattenIndice(i, true));
  m["indices"] = indices;
  m["remote_indices"] = remote;
  if (!fk->RunAs.empty()) m["run_as"] = fk->RunAs;
  return sch::List{m};
}

// Undoes ExpandPravineRolePravine: the feature map becomes one block per name. All three members
// are written for each entry, so an entry made with "base" carries an empty feature list, and one
// made with features an empty base.
sch::List FlattenPravineRolePravineData(const std::vector<pravinerest::pvapi::PravineRolePravine>& entries) {
  sch::List out;
  for (const auto& e : entries) {
    sch::List features;
    for (const auto& [name, privileges] : e.Feature)
      features.push_back(sch::Map{{"name", name}, {"privileges", privileges}});
    out.push_back(sch::Map{{"base", e.Base}, {"feature", features}, {"spaces", e.Spaces}});
  }
  return out;
}

// Serves both create and update. Everything that can fail locally, meaning the clients, the
// version and the three expansions, comes before PutRole, so a configuration refused here leaves
// the server's role untouched. After the write the role is read back through ReadRole, and the
// state therefore holds what the server answered, not what was sent.
Diagnostics ResourceRoleUpsert(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  auto [version, vd] = api->ServerVersion(ctx);
  if (vd.HasError()) return vd;
  // The version can be missing without any error being reported, and it is dereferenced further
  // down for the remote_indices check, so the case must end here.
  if (!version) return utils::Errorf("the server version is unknown");
  auto [rest, rd] = clients::PravineClientOf(api.get());
  if (!rest) return rd;

  pravinerest::pvapi::PravineRole role;
  const std::string name = d.Get("name").AsString();
  role.Name = name;
  // True while creating and false while updating, which is the one difference in the request
  // between the two operations.
  role.CreateOnly = d.IsNewResource();
  // Gives the request an empty but present search-engine part. It is replaced below only if the
  // configuration has a "ferrisk" block with content that GetOk reports as set.
  role.Ferrisk = pravinerest::pvapi::PravineRoleFerrisk{};
  if (auto [v, ok] = d.GetOk("pravine"); ok) {
    auto entries = ExpandPravineRolePravine(v.AsList());
    if (!entries.ok()) return utils::FromErr(entries.error());
    role.Pravine = std::move(*entries);
  }
  if (auto [v, ok] = d.GetOk("ferrisk"); ok) {
    auto fk = ExpandPravineRoleFerrisk(v.AsList(), *version);
    if (!fk.ok()) return utils::FromErr(fk.error());
    role.Ferrisk = std::move(*fk);
  }
  // GetOk is false for empty text as well as for an unset attribute, so the decoder does not see
  // an empty document and role.Metadata keeps its default.
  if (auto [v, ok] = d.GetOk("metadata"); ok) {
    auto metadata = ExpandPravineRoleMetadata(v.AsString());
    if (!metadata.ok()) return utils::FromErr(metadata.error());
    role.Metadata = *metadata;
  }
  // The role is moved into the call and must not be read afterwards. The code below uses the
  // separate copy in name for that reason.
  if (auto sd = clients::pravine::PutRole(ctx, *rest, std::move(role)); sd.HasError()) return sd;
  // Recorded before the read-back, so that a failed read does not lose the role to Terraform.
  d.SetId(name);
  // ReadRole looks the role up by the resource's identifier, so the identifier must already be set
  // here. kUnset makes the read-back treat empty metadata the same way as an ordinary refresh.
  if (auto rd = ReadRole(ctx, d, meta, EmptyMetadata::kUnset); rd.HasError()) return rd;
  // ReadRole signals a missing role by clearing the identifier without an error. In a refresh that
  // means the role is gone, but straight after a successful write it is a failure. The identifier
  // is put back so that the state keeps track of the saved role, and the error is reported.
  if (d.Id().empty()) {
    d.SetId(name);
    return utils::Errorf("Pravine role \"" + name + "\" was saved but cannot be read back");
  }
  return {};
}

// The identifier is cleared only after the server call succeeded. On an error the role stays in
// the state, and the deletion can be tried again.
Diagnostics ResourceRoleDelete(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [rest, diags] = clients::PravineClientOf(d, meta);
  if (!rest) return diags;
  if (auto dd = clients::pravine::DeleteRole(ctx, *rest, d.Id()); dd.HasError()) return dd;
  d.SetId("");
  return {};
}

sch::Schema QuerySchema() {
  return RoleJsonSchema(true, false, "A search query that defines the documents the role grants access to.");
}

// Index entries are told apart by their query's meaning, not its spelling: a role read back with
// the compact form of a configured query keeps the same element (the attribute then compares by
// meaning too).
sch::Schema IndicesSet(std::string description, sch::Resource entry) {
  // The standard hash is built once from the entry's schema and captured by value, because the
  // lambda lives on in the returned schema after this function has ended.
  auto hash = sch::HashResource(entry);
  return sch::Schema{.Type = sch::TypeSet,
                     .Optional = true,
                     .Description = std::move(description),
                     .Elem = entry,
                     .Set = [hash](const sch::Dyn& v) {
                       // Anything but a map has no "query" member to normalise, so it goes to the
                       // standard hash unchanged.
                       if (v.kind() != sch::Dyn::Kind::Map) return hash(v);
                       // Works on a copy, so the normalised query affects only the hash and the
                       // stored element keeps its own spelling.
                       sch::Map m = v.AsMap();
                       // A query nested too deep (from a prior state, or a plan that was never
                       // validated) is hashed as written: nothing walks it before the depth check.
                       if (auto q = m.find("query"); q != m.end() && !q->second.AsString().empty() &&
                                                     common::CheckJsonText(q->second.AsString()).ok()) {
                         // Parsing runs with exceptions off, so malformed text yields a discarded
                         // value and is hashed as written. Otherwise dump() removes spacing and
                         // orders the keys: {"b":1, "a":2} and {"a":2,"b":1} both hash as
                         // {"a":2,"b":1} and count as one element.
                         auto parsed = nlohmann::json::parse(q->second.AsString(), nullptr, false);
                         if (!parsed.is_discarded()) q->second = parsed.dump();
                       }
                       return hash(sch::Dyn(std::move(m)));
                     }};
}

// A plan that never went through validation (a plan call made directly) still refuses JSON
// nested deeper than the readers' limit, with validation's message. Only what the plan changes is
// checked: a value kept from the state (written by an older release) is not sent again, and must
// not stop the plan that replaces it.
common::Status CheckJsonDepths(const common::Context&, sch::ResourceDiff& d, const sch::Meta&) {
  // Values that are not strings hold no text to examine and pass. The second argument is the
  // attribute's path, used only in the message.
  auto check = [](const sch::Dyn& v, const std::string& what) -> common::Status {
    if (v.kind() != sch::Dyn::Kind::String) return common::Status::Ok();
    if (auto st = common::CheckJsonText(v.AsString()); !st.ok()) {
      return common::Error(common::Quote(what) + " contains an invalid JSON: " + st.error().message());
    }
    return common::Status::Ok();
  };
  if (d.HasChange("metadata")) {
    if (auto st = check(d.Get("metadata"), "metadata"); !st.ok()) return st;
  }
  // The comparison covers the whole attribute. Changing just a cluster privilege is a change of
  // "ferrisk", and every query inside it is then checked, including those that stayed the same.
  if (!d.HasChange("ferrisk")) return common::Status::Ok();
  const sch::Dyn fk = d.Get("ferrisk");
  // A set and a list are both read through AsList. Any other kind has no blocks to walk, so there
  // is nothing to check.
  if (fk.kind() != sch::Dyn::Kind::List && fk.kind() != sch::Dyn::Kind::Set) return common::Status::Ok();
  for (const auto& block : fk.AsList()) {
    if (block.kind() != sch::Dyn::Kind::Map) continue;
    const sch::Map& m = block.AsMap();
    for (const char* key : {"indices", "remote_indices"}) {
      auto it = m.find(key);
      if (it == m.end() || (it->second.kind() != sch::Dyn::Kind::List && it->second.kind() != sch::Dyn::Kind::Set))
        continue;
      for (const auto& entry : it->second.AsList()) {
        if (entry.kind() != sch::Dyn::Kind::Map) continue;
        auto q = entry.AsMap().find("query");
        if (q == entry.AsMap().end()) continue;
        // The first query that fails ends the check and is the only one reported, under a path
        // such as ferrisk.remote_indices.query. The path names the list but not the position of
        // the entry.
        if (auto st = check(q->second, "ferrisk." + std::string(key) + ".query"); !st.ok()) return st;
      }
    }
  }
  return common::Status::Ok();
}

}  // namespace

// Loads the role named by the resource's identifier and copies it to the state. The values are
// first collected and then handed over together at the end, so metadata that cannot be encoded
// returns an error before any attribute is set. The last parameter lets the caller choose how
// empty metadata is stored.
Diagnostics ReadRole(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta, EmptyMetadata empty) {
  auto [rest, diags] = clients::PravineClientOf(d, meta);
  if (!rest) return diags;
  auto [role, gd] = clients::pravine::GetRole(ctx, *rest, d.Id());
  if (gd.HasError()) return gd;
  // A missing role is not an error here: clearing the identifier tells Terraform that the object
  // no longer exists, and the next plan creates it again. ResourceRoleUpsert tests for exactly
  // this outcome.
  if (!role) {
    d.SetId("");
    return {};
  }
  const pravinerest::pvapi::PravineRole& r = *role;
  utils::StateWrites writes = {
      {"name", r.Name},
      {"ferrisk", FlattenPravineRoleFerriskData(r.Ferrisk)},
      {"pravine", FlattenPravineRolePravineData(r.Pravine)},
  };
  // Pravine answers every role with metadata, {} when none was given: a resource that writes none
  // keeps it unset, so that metadata someone added shows as a change.
  const bool none = r.Metadata.is_object() && r.Metadata.empty() && d.Get("metadata").AsString().empty();
  // With {} from the server and no metadata in the state, kUnset stores null. If the state already
  // holds the text {}, the flag is false and the branch below stores the encoded object, so a
  // configuration that spells out {} keeps it. Null metadata matches neither branch and leaves the
  // attribute as it was.
  if (none && empty == EmptyMetadata::kUnset) {
    writes.emplace_back("metadata", sch::Dyn());
  } else if (!r.Metadata.is_null()) {
    auto metadata = utils::EncodeFreeValue(r.Metadata);
    if (!metadata.ok()) return utils::FromErr(metadata.error());
    writes.emplace_back("metadata", *metadata);
  }
  return utils::SetAttributes(d, writes);
}

namespace {
// Binds the fourth argument of ReadRole, giving the three-parameter form that the resource's read
// callback takes.
Diagnostics ResourceRoleRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  return ReadRole(ctx, d, meta, EmptyMetadata::kUnset);
}
}  // namespace

// The common form of a text attribute that holds JSON, used here for queries and for the metadata.
// Validation rejects text that is not JSON, and the suppression then compares what is left by
// meaning, so both belong together.
sch::Schema RoleJsonSchema(bool optional, bool computed, std::string description) {
  return sch::Schema{.Type = sch::TypeString,
                     .Optional = optional,
                     .Computed = computed,
                     .DiffSuppressFunc = JsonSuppress,
                     .Description = std::move(description),
                     .ValidateFunc = val::StringIsJSON};
}

// Describes the entries that ExpandIndice and FlattenIndice handle with their remote flag set; the
// member names here must match the keys those two use. "clusters" is required, and it is the only
// difference from the plain indices entries.
sch::Schema RoleRemoteIndicesSchema() {
  return IndicesSet(
      "A list of remote indices permissions entries. Remote indices are effective on remote clusters "
      "configured for cross-cluster search.",
      sch::Resource{.Schema = {
                        {"clusters", StringSet(true, "Remote cluster aliases.")},
                        {"field_security", FieldSecuritySchema()},
                        {"names", StringSet(true, "Indices or index name patterns.")},
                        {"privileges", StringSet(true, "Index privileges.")},
                        {"query", QuerySchema()},
                    }});
}

// Ties the schema to the functions above. "name" forces replacement because it is also the
// identifier: an update under a new name would write a second role and leave the first in place.
// "ferrisk" is limited to one block, which is what allows ExpandPravineRoleFerrisk to read only
// the first element.
std::shared_ptr<sch::Resource> ResourceRole() {
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Creates a Pravine role.";
  // The keys must match those used by the expand and flatten functions, which look members up by
  // text. StringInSlice gets true as its last argument and so ignores case, which means "All"
  // passes validation as well as "all".
  r->Schema = {
      {"id",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "Internal identifier of the resource."}},
      {"name",
       sch::Schema{
           .Type = sch::TypeString, .Required = true, .ForceNew = true, .Description = "The name of the role."}},
      {"ferrisk", sch::Schema{.Type = sch::TypeSet,
                              .Required = true,
                              .Description = "The search-engine privileges of the role.",
                              .Elem = sch::Resource{.Schema =
                                                        {
                                                            {"cluster",
                                                             StringSet(false, "A list of cluster privileges.")},
                                                            {"indices", IndicesSet(
                                                                            "A list of indices permissions entries.", sch::Resource{.Schema =
                                                                                                                                        {
                                                                                                                                            {"field_security",
                                                                                                                                             FieldSecuritySchema()},
                                                                                                                                            {"names", StringSet(true,
                                                                                                                                                                "Indices or index name patterns.")},
                                                                                                                                            {"privileges", StringSet(true,
                                                                                                                                                                     "Index privileges.")},
                                                                                                                                            {"query",
                                                                                                                                             QuerySchema()},
                                                                                                                                        }})},
                                                            {"remote_indices", RoleRemoteIndicesSchema()},
                                                            {"run_as", StringSet(false,
                                                                                 "A list of usernames the owners of "
                                                                                 "this role can impersonate.")},
                                                        }},
                              .MaxItems = 1,
                              // One element at most: the same identity whatever it holds, so that a change
                              // inside it is a change of its members (compared by meaning where they hold JSON).
                              .Set = [](const sch::Dyn&) -> int64_t { return 1; }}},
      {"pravine",
       sch::Schema{.Type = sch::TypeSet,
                   .Optional = true,
                   .Description = "The list of objects that specify the Pravine privileges for the role.",
                   .Elem = sch::Resource{.Schema =
                                             {
                                                 {"base", sch::Schema{.Type = sch::TypeSet,
                                                                      .Optional = true,
                                                                      .Description = "A base privilege. When "
                                                                                     "specified, the base must be "
                                                                                     "[\"all\"] or [\"read\"].",
                                                                      .Elem = sch::Schema{.Type = sch::TypeString,
                                                                                          .ValidateFunc = val::StringInSlice({"all",
                                                                                                                              "read"},
                                                                                                                             true)},
                                                                      .MaxItems = 1}},
                                                 {"feature", sch::Schema{.Type = sch::TypeSet,
                                                                         .Optional = true,
                                                                         .Description =
                                                                             "List of privileges for specific "
                                                                             "features.",
                                                                         .Elem = sch::Resource{.Schema =
                                                                                                   {
                                                                                                       {"name", sch::
                                                                                                                    Schema{.Type = sch::TypeString,
                                                                                                                           .Required = true,
                                                                                                                           .Description = "Feat"
                                                                                                                                          "ure "
                                                                                                                                          "name"
                                                                                                                                          "."}},
                                                                                                       {"privileges", StringSet(
                                                                                                                          true,
                                                                                                                          "Feature privileges.")},
                                                                                                   }}}},
                                                 {"spaces", StringSet(true, "The spaces to apply the privileges to.")},
                                             }}}},
      {"metadata", RoleJsonSchema(true, false, "Optional meta-data.")},
  };
  // Create and update share one function, which tells them apart through IsNewResource.
  r->CreateContext = utils::SdkCrud(ResourceRoleUpsert);
  r->UpdateContext = utils::SdkCrud(ResourceRoleUpsert);
  r->ReadContext = utils::SdkCrud(ResourceRoleRead);
  r->DeleteContext = utils::SdkCrud(ResourceRoleDelete);
  // Import takes the given text as the identifier unchanged. As the identifier is the role name,
  // the read that follows can find the role and fill in "name" and the other attributes.
  r->Importer = sch::ImportStatePassthroughContext();
  // Runs while a plan is computed, before any create or update call, so JSON that is nested too
  // deep stops the plan instead of failing during apply.
  r->CustomizeDiff = CheckJsonDepths;
  return r;
}

}  // namespace pravine
