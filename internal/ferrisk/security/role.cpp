// The security role resource and data source. The whole role is sent on every put; the read
// replaces the JSON attributes by the server's compact form, compared by meaning.
#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/clients/lookup.h"
#include "internal/clients/version.h"
#include "internal/connection/connection.h"
#include "internal/ferrisk/jsonattr.h"
#include "internal/ferrisk/security/role_schema.h"
#include "internal/ferrisk/security/roles.h"
#include "internal/models/security.h"
#include "internal/utils/diags.h"
#include "internal/utils/jsontext.h"
#include "internal/utils/sdk_state.h"
#include "internal/utils/utils.h"
#include "libs/sdk/validation/validation.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace ferrisk::security {

namespace sch = sdk::schema;
namespace val = sdk::validation;
using utils::Diagnostics;

namespace {

// Manages a security role as a Terraform resource and also offers it as a data source. Create and
// update share one put, which builds the role from the configuration, checks the features that
// need a newer server, stores the identifier and then reads the role back. ReadRole is the one
// path from the server's answer to state for both the resource and the data source, and it finds
// the role through the identifier, so that must be set before it runs. The expand helpers turn
// nested blocks into records and the flatten helpers turn them back, so each pair has to agree on
// its keys.
const clients::Version& MinSupportedRemoteIndicesVersion() {
  static const clients::Version v = *clients::Version::Parse("8.10.0");
  return v;
}
// Compared in the put only when the configuration writes a description. The static is built once,
// on the first call, and the literal must parse because the result is dereferenced directly.
const clients::Version& MinSupportedDescriptionVersion() {
  static const clients::Version v = *clients::Version::Parse("8.15.0");
  return v;
}

// Drops the resource argument, which the comparison has no use for, so that the shared JSON
// comparison fits the signature the schema expects of a DiffSuppressFunc.
bool JsonSuppress(const std::string& key, const std::string& o, const std::string& n, const sch::ResourceData&) {
  return utils::DiffJsonSuppress(key, o, n);
}

// A JSON text that must hold an object; null is taken as no value.
common::Result<nlohmann::json> DecodeObject(const std::string& text) {
  // The schema validator accepts any JSON, so text such as [1] passes the plan and is refused only
  // here, with "cannot decode a JSON array into an object".
  auto parsed = utils::DecodeExactValue(text);
  if (!parsed.ok()) return parsed.error();
  if (!parsed->is_object() && !parsed->is_null()) {
    return common::Error("cannot decode a JSON " + std::string(parsed->type_name()) + " into an object");
  }
  return *parsed;
}

// Both members are assigned even when the block lacks them: a missing key yields an empty list,
// not an absent optional.
models::FieldSecurity ExpandFieldSecurity(const sch::Map& block) {
  models::FieldSecurity fs;
  auto at = [&](const char* key) {
    auto it = block.find(key);
    return it == block.end() ? std::vector<std::string>{} : it->second.AsStrings();
  };
  fs.Grant = at("grant");
  fs.Except = at("except");
  return fs;
}

// The field_security list of a block: a record when it has one element (an empty block included).
std::optional<models::FieldSecurity> FieldSecurityOf(const sch::Map& entry) {
  // A missing key and an empty list both mean no field security. Only the first element is read.
  auto it = entry.find("field_security");
  if (it == entry.end()) return std::nullopt;
  const auto& list = it->second.AsList();
  if (list.empty()) return std::nullopt;
  // A block with neither member still counts: it sends an empty object.
  return ExpandFieldSecurity(list[0].AsMap());
}

// A missing key reads as "", so callers cannot tell it from an empty text. The put relies on this
// and treats both as no query.
std::string Text(const sch::Map& m, const char* key) {
  auto it = m.find(key);
  return it == m.end() ? std::string{} : it->second.AsString();
}

// A missing key gives an empty list. Assigned to an optional member, it makes that member present
// but empty.
std::vector<std::string> Strings(const sch::Map& m, const char* key) {
  auto it = m.find(key);
  return it == m.end() ? std::vector<std::string>{} : it->second.AsStrings();
}

// Returns a list with exactly one element, because the schema models the block as a list and
// FieldSecurityOf reads its first element. Absent members become empty lists.
sch::List FlattenFieldSecurity(const models::FieldSecurity& fs) {
  return sch::List{sch::Map{{"grant", fs.Grant.value_or(std::vector<std::string>{})},
                            {"except", fs.Except.value_or(std::vector<std::string>{})}}};
}

// The state forms of a role's index entries.
sch::List FlattenIndicesData(const std::vector<models::IndexPerms>& indices) {
  sch::List out;
  for (const auto& i : indices) {
    // Absent members take the zero value of their type. An absent query becomes "", which the put
    // reads as no query again, so an entry without one survives the round trip.
    sch::Map m{{"names", i.Names.value_or(std::vector<std::string>{})},
               {"privileges", i.Privileges.value_or(std::vector<std::string>{})},
               {"query", i.Query.value_or("")},
               {"allow_restricted_indices", i.AllowRestrictedIndices.value_or(false)}};
    // The key is added only when the server returned the record. An empty block here would show up
    // as a difference from a configuration that has none.
    if (i.FieldSecurity) m["field_security"] = FlattenFieldSecurity(*i.FieldSecurity);
    out.push_back(std::move(m));
  }
  return out;
}

// Differs from the local form in two keys: clusters is added, and allow_restricted_indices is left
// out because the remote_indices schema does not declare it and setting it would fail.
sch::List FlattenRemoteIndicesData(const std::vector<models::RemoteIndexPerms>& indices) {
  sch::List out;
  for (const auto& i : indices) {
    sch::Map m{{"names", i.Names.value_or(std::vector<std::string>{})},
               {"clusters", i.Clusters.value_or(std::vector<std::string>{})},
               {"privileges", i.Privileges.value_or(std::vector<std::string>{})},
               {"query", i.Query.value_or("")}};
    if (i.FieldSecurity) m["field_security"] = FlattenFieldSecurity(*i.FieldSecurity);
    out.push_back(std::move(m));
  }
  return out;
}

// The resource keeps metadata unset while the role holds none (the server answers {}); the data
// source shows what the server answers.
Diagnostics ReadRole(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta, bool resource) {
  // Without a target the diagnostics say why, and nothing in the state has been touched yet.
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  // The role's name comes from the stored identifier and not from the name attribute, which is
  // still empty right after an import.
  const std::string& name = id.ResourceId;

  auto [role, gd] = clients::ferrisk::GetRole(ctx, *api, name);
  // No role and no diagnostics means the server does not have it. Clearing the identifier tells
  // the SDK to drop the resource from state, so the next plan creates it again.
  if (!role && gd.empty()) {
    tfplugin::tflog::Warn(ctx, "Role \"" + name + "\" not found, removing from state");
    d.SetId("");
    return {};
  }
  if (gd.HasError()) return gd;

  // Returns a value only on failure, which lets each call below be a single test with an early
  // return. Attributes set before a failing one stay set.
  auto set = [&](const std::string& key, const sch::Dyn& value) -> std::optional<Diagnostics> {
    if (auto st = d.Set(key, value); !st.ok()) return utils::FromErr(st.error());
    return std::nullopt;
  };
  // What the answer lacks is unset on the server: the state holds it unset, so a configuration
  // that sets it plans it back.
  if (auto e = set("name", name)) return *e;
  // An empty Dyn unsets the attribute, whereas a description the server holds as "" is stored as
  // "".
  if (auto e = set("description", role->Description ? sch::Dyn(*role->Description) : sch::Dyn())) return *e;
  // When the server returns no applications the list stays empty and is still set, which clears
  // entries held from before.
  sch::List apps;
  for (const auto& a : role->Applications.value_or(std::vector<models::Application>{})) {
    apps.push_back(sch::Map{{"application", a.Name},
                            {"privileges", a.Privileges.value_or(std::vector<std::string>{})},
                            {"resources", a.Resources.value_or(std::vector<std::string>{})}});
  }
  if (auto e = set("applications", apps)) return *e;
  if (auto e = set("cluster", role->Cluster.value_or(std::vector<std::string>{}))) return *e;
  // Encoded into a local first, because the step below may replace the value before it is stored.
  auto global = ferrisk::EncodeOrUnset(role->Global);
  if (!global.ok()) return utils::FromErr(global.error());
  // An empty object is sent as none, which the server answers as none: a written {} stays.
  if (resource && role->Global.is_null()) {
    // Has to read the old text before the set below overwrites it. With {} in the configuration
    // and none from the server, storing unset would make each plan show global as a change.
    if (const std::string was = d.Get("global").AsString(); utils::IsEmptyObjectText(was)) global = sch::Dyn(was);
  }
  if (auto e = set("global", *global)) return *e;
  // An absent list is flattened as an empty one, so entries removed on the server also leave the
  // state.
  if (auto e = set("indices", FlattenIndicesData(role->Indices.value_or(std::vector<models::IndexPerms>{})))) return *e;
  if (auto e = set("remote_indices",
                   FlattenRemoteIndicesData(role->RemoteIndices.value_or(std::vector<models::RemoteIndexPerms>{})))) {
    return *e;
  }
  // The resource form is handed d along with the answer, so this must come before metadata is set.
  // The data source uses the plain encoding.
  auto metadata =
      resource ? ferrisk::ObjectTextOrUnset(d, "metadata", role->Metadata) : ferrisk::EncodeOrUnset(role->Metadata);
  if (!metadata.ok()) return utils::FromErr(metadata.error());
  if (auto e = set("metadata", *metadata)) return *e;
  if (auto e = set("run_as", role->RusAs.value_or(std::vector<std::string>{}))) return *e;
  return {};
}

// Serves as both create and update. Errors found while the role is being built return before
// anything is sent, so a refused configuration leaves the server unchanged.
Diagnostics ResourceSecurityRolePut(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  // Asked for on each put, even if no versioned feature is used, so a server that does not report
  // its version is refused here.
  auto [version, vd] = api->ServerVersion(ctx);
  if (vd.HasError()) return vd;
  if (!version) return utils::Errorf("the server version is unknown");
  const std::string name = d.Get("name").AsString();
  // Worked out before the role is written, so a failure to obtain it cannot leave a role on the
  // server that the state does not know. On create d.Id() is still empty.
  auto [id, id_diags] = clients::IdToStore(ctx, *api, d.Id(), name);
  if (id_diags.HasError()) return id_diags;

  models::Role role;
  role.Name = name;
  // A description written empty is sent too; an older server, which has none, is only refused a
  // text.
  if (utils::WrittenInConfig(d, "description")) {
    std::string text = d.Get("description").AsString();
    // On 8.14.0 the text "x" is an error, while "" passes and nothing is sent. On 8.15.0 both are
    // sent, so writing "" can clear an existing description.
    if (*version < MinSupportedDescriptionVersion()) {
      if (!text.empty()) {
        return utils::Errorf("'description' is supported only for Ferrisk v" +
                             MinSupportedDescriptionVersion().String() + " and above");
      }
    } else {
      role.Description = std::move(text);
    }
  }
  // GetOk reports false for an unset or empty value, here and below, so the member is left out of
  // the role. As the put carries the whole role, emptying a list in the configuration removes it
  // from the server.
  if (auto [v, ok] = d.GetOk("applications"); ok) {
    std::vector<models::Application> apps;
    for (const auto& e : v.AsList()) {
      const auto& m = e.AsMap();
      apps.push_back(models::Application{.Name = Text(m, "application"),
                                         .Privileges = Strings(m, "privileges"),
                                         .Resources = Strings(m, "resources")});
    }
    role.Applications = std::move(apps);
  }
  // The text {} is not empty, so GetOk reports it and it gets decoded. The JSON text null decodes
  // to a null value, the same as leaving global out.
  if (auto [v, ok] = d.GetOk("global"); ok) {
    auto global = DecodeObject(v.AsString());
    if (!global.ok()) return utils::FromErr(global.error());
    role.Global = *global;
  }
  if (auto [v, ok] = d.GetOk("cluster"); ok) role.Cluster = v.AsStrings();
  if (auto [v, ok] = d.GetOk("indices"); ok) {
    std::vector<models::IndexPerms> indices;
    // Each element of the set is one block, read as a map whose keys are those of the nested
    // schema.
    for (const auto& e : v.AsList()) {
      const auto& m = e.AsMap();
      models::IndexPerms p;
      p.Names = Strings(m, "names");
      p.Privileges = Strings(m, "privileges");
      // The query is passed on as text and not decoded. An empty one is left absent, because "" is
      // what an entry without a query reads as.
      if (std::string q = Text(m, "query"); !q.empty()) p.Query = q;
      p.FieldSecurity = FieldSecurityOf(m);
      auto ari = m.find("allow_restricted_indices");
      // Sent as false when unset, which matches the false that FlattenIndicesData stores for an
      // absent value.
      p.AllowRestrictedIndices = ari != m.end() && ari->second.AsBool();
      indices.push_back(std::move(p));
    }
    role.Indices = std::move(indices);
  }
  if (auto [v, ok] = d.GetOk("remote_indices"); ok) {
    // Tested only when there are entries, so a role without remote indices still works on a server
    // older than 8.10.0.
    if (*version < MinSupportedRemoteIndicesVersion()) {
      return utils::Errorf("'remote_indices' is supported only for Ferrisk v" +
                           MinSupportedRemoteIndicesVersion().String() + " and above");
    }
    std::vector<models::RemoteIndexPerms> indices;
    for (const auto& e : v.AsList()) {
      const auto& m = e.AsMap();
      models::RemoteIndexPerms p;
      p.Names = Strings(m, "names");
      p.Clusters = Strings(m, "clusters");
      p.Privileges = Strings(m, "privileges");
      if (std::string q = Text(m, "query"); !q.empty()) p.Query = q;
      p.FieldSecurity = FieldSecurityOf(m);
      indices.push_back(std::move(p));
    }
    role.RemoteIndices = std::move(indices);
  }
  // Decoded under the same rule as global: an object or null passes, and any other JSON ends the
  // put with an error before a request is made.
  if (auto [v, ok] = d.GetOk("metadata"); ok) {
    auto metadata = DecodeObject(v.AsString());
    if (!metadata.ok()) return utils::FromErr(metadata.error());
    role.Metadata = *metadata;
  }
  if (auto [v, ok] = d.GetOk("run_as"); ok) role.RusAs = v.AsStrings();

  // A failed put returns before the identifier is set, so a failed create leaves no resource in
  // state.
  if (auto pd = clients::ferrisk::PutRole(ctx, *api, role); pd.HasError()) return pd;
  // Set before the read for two reasons: ReadRole locates the role by it, and if that read fails
  // the role that now exists is still tracked in state.
  d.SetId(id->String());
  return ReadRole(ctx, d, meta, true);
}

// Passes true so that a written {} and unset metadata keep their form in state, as after a put.
Diagnostics ResourceSecurityRoleRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  return ReadRole(ctx, d, meta, true);
}

// The identifier is not cleared here, since the SDK removes the resource from state itself when a
// delete returns no error.
Diagnostics ResourceSecurityRoleDelete(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  return clients::ferrisk::DeleteRole(ctx, *api, id.ResourceId);
}

// A data source starts without an identifier, so one is built from the configured name and stored
// before ReadRole, which depends on it, is called.
Diagnostics DataSourceSecurityRoleRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  auto [id, id_diags] = api->ID(ctx, d.Get("name").AsString());
  if (id_diags.HasError()) return id_diags;
  d.SetId(id->String());
  // With false, the server's answer for global and metadata is shown as it is, without regard to a
  // text held before.
  return ReadRole(ctx, d, meta, false);
}

// Read-only sets for the data source, which the user cannot write and only the read fills.
sch::Schema ComputedStringSet(std::string description) {
  return sch::Schema{.Type = sch::TypeSet,
                     .Computed = true,
                     .Description = std::move(description),
                     .Elem = sch::Schema{.Type = sch::TypeString}};
}

// Shared by the local and the remote index entries. The validator accepts any JSON, not just
// objects, and the suppression keeps the server's compact text in state from showing as a change
// against a differently spaced configuration.
sch::Schema QuerySchema() {
  return sch::Schema{.Type = sch::TypeString,
                     .Optional = true,
                     .DiffSuppressFunc = JsonSuppress,
                     .Description = "A search query that defines the documents the role grants access to.",
                     .ValidateFunc = val::StringIsJSON};
}

// Must keep the list type and the two keys that FlattenFieldSecurity produces, since the data
// source is filled by the same code as the resource.
sch::Schema ComputedFieldSecuritySchema() {
  return sch::Schema{
      .Type = sch::TypeList,
      .Computed = true,
      .Description = "The document fields that the role grants access to.",
      .Elem = sch::Resource{.Schema = {{"grant", ComputedStringSet("Fields the owners of the role may read.")},
                                       {"except", ComputedStringSet("Fields the owners of the role may not read.")}}}};
}

}  // namespace

// The name forces replacement because it identifies the role: a put under a new name would create
// a second role and leave the old one in place. The JSON attributes share JsonSuppress, so a
// change in spacing alone plans nothing.
std::shared_ptr<sch::Resource> ResourceRole() {
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Adds and updates roles in the native realm.";
  r->Schema = {
      {"id",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "Internal identifier of the resource."}},
      {"name",
       sch::Schema{
           .Type = sch::TypeString, .Required = true, .ForceNew = true, .Description = "The name of the role."}},
      {"description",
       sch::Schema{.Type = sch::TypeString, .Optional = true, .Description = "The description of the role."}},
      {"applications", sch::Schema{.Type = sch::TypeSet,
                                   .Optional = true,
                                   .Description = "A list of application privilege entries.",
                                   .Elem =
                                       sch::Resource{
                                           .Schema =
                                               {
                                                   {"application",
                                                    sch::Schema{.Type = sch::TypeString,
                                                                .Required = true,
                                                                .Description = "The name of the application."}},
                                                   {"privileges",
                                                    StringSet(true, "Application privileges or action names.")},
                                                   {"resources",
                                                    StringSet(true, "The resources the privileges apply to.")},
                                               }}}},
      {"global", sch::Schema{.Type = sch::TypeString,
                             .Optional = true,
                             .DiffSuppressFunc = JsonSuppress,
                             .Description = "An object defining global privileges.",
                             .ValidateFunc = val::StringIsJSON}},
      {"cluster", StringSet(false, "A list of cluster privileges.")},
      {"indices",
       sch::Schema{.Type = sch::TypeSet,
                   .Optional = true,
                   .Description = "A list of indices permissions entries.",
                   .Elem =
                       sch::Resource{
                           .Schema =
                               {
                                   {"field_security", FieldSecuritySchema()},
                                   {"names", StringSet(true, "Indices or index name patterns.")},
                                   {"privileges", StringSet(true, "Index privileges.")},
                                   {"query", QuerySchema()},
                                   {"allow_restricted_indices",
                                    sch::Schema{.Type = sch::TypeBool,
                                                .Optional = true,
                                                .Description = "Whether the entry also covers restricted indices."}},
                               }}}},
      {"remote_indices", sch::Schema{.Type = sch::TypeSet,
                                     .Optional = true,
                                     .Description = "A list of remote indices permissions entries.",
                                     .Elem =
                                         sch::Resource{
                                             .Schema =
                                                 {
                                                     {"clusters", StringSet(true, "Remote cluster aliases.")},
                                                     {"field_security", FieldSecuritySchema()},
                                                     {"names", StringSet(true, "Indices or index name patterns.")},
                                                     {"privileges", StringSet(true, "Index privileges.")},
                                                     {"query", QuerySchema()},
                                                 }}}},
      // Only a user sets it: unset, the put sends none and the role holds none.
      {"metadata", sch::Schema{.Type = sch::TypeString,
                               .Optional = true,
                               .DiffSuppressFunc = JsonSuppress,
                               .Description = "Optional meta-data.",
                               .ValidateFunc = val::StringIsJSON}},
      {"run_as", StringSet(false, "A list of users that the owners of this role can impersonate.")},
      {"ferrisk_connection", connection::GetFkConnectionSchema("ferrisk_connection", false)},
  };
  // One function can serve both operations because the put sends the whole role and does not
  // depend on what was there before.
  r->CreateContext = utils::SdkCrud(ResourceSecurityRolePut);
  r->UpdateContext = utils::SdkCrud(ResourceSecurityRolePut);
  r->ReadContext = utils::SdkCrud(ResourceSecurityRoleRead);
  r->DeleteContext = utils::SdkCrud(ResourceSecurityRoleDelete);
  // The identifier given to the import is stored unchanged, so it has to be in the composite form
  // that ReadRole takes apart. The read then fills in the name and the other attributes.
  r->Importer = sch::ImportStatePassthroughContext();
  return r;
}

// Looks a role up by name. Its attribute keys and nested shapes have to follow those of
// ResourceRole, because ReadRole sets the same keys for both and a key missing from this schema
// would make the read fail.
std::shared_ptr<sch::Resource> DataSourceRole() {
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Gets information about a role of the native realm.";
  // Shortens the declaration of the plain text attributes that the user cannot write and the read
  // fills in.
  auto computed_string = [](std::string description) {
    return sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = std::move(description)};
  };
  r->Schema = {
      {"id", computed_string("Internal identifier of the resource.")},
      {"name", sch::Schema{.Type = sch::TypeString, .Required = true, .Description = "The name of the role."}},
      {"description", computed_string("The description of the role.")},
      {"applications",
       sch::Schema{
           .Type = sch::TypeSet,
           .Computed = true,
           .Description = "A list of application privilege entries.",
           .Elem = sch::Resource{.Schema =
                                     {
                                         {"application", computed_string("The name of the application.")},
                                         {"privileges", ComputedStringSet("Application privileges or action names.")},
                                         {"resources", ComputedStringSet("The resources the privileges apply to.")},
                                     }}}},
      {"global", computed_string("An object defining global privileges.")},
      {"cluster", ComputedStringSet("A list of cluster privileges.")},
      {"indices",
       sch::Schema{.Type = sch::TypeSet,
                   .Computed = true,
                   .Description = "A list of indices permissions entries.",
                   .Elem =
                       sch::Resource{
                           .Schema =
                               {
                                   {"field_security", ComputedFieldSecuritySchema()},
                                   {"names", ComputedStringSet("Indices or index name patterns.")},
                                   {"privileges", ComputedStringSet("Index privileges.")},
                                   {"query",
                                    computed_string(
                                        "A search query that defines the documents the role grants access to.")},
                                   {"allow_restricted_indices",
                                    sch::Schema{.Type = sch::TypeBool,
                                                .Computed = true,
                                                .Description = "Whether the entry also covers restricted indices."}},
                               }}}},
      {"remote_indices",
       sch::Schema{.Type = sch::TypeSet,
                   .Computed = true,
                   .Description = "A list of remote indices permissions entries.",
                   .Elem =
                       sch::Resource{
                           .Schema =
                               {
                                   {"clusters", ComputedStringSet("Remote cluster aliases.")},
                                   {"field_security", ComputedFieldSecuritySchema()},
                                   {"names", ComputedStringSet("Indices or index name patterns.")},
                                   {"privileges", ComputedStringSet("Index privileges.")},
                                   {"query",
                                    computed_string(
                                        "A search query that defines the documents the role grants access to.")},
                               }}}},
      {"metadata", computed_string("Optional meta-data.")},
      {"run_as", StringSet(false, "A list of users that the owners of this role can impersonate.")},
      {"ferrisk_connection", connection::GetFkConnectionSchema("ferrisk_connection", false)},
  };
  // Reading is the only operation a data source has, so no create, update, delete or importer is
  // registered.
  r->ReadContext = utils::SdkCrud(DataSourceSecurityRoleRead);
  return r;
}

}  // namespace ferrisk::security
