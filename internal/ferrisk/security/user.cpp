// The native-realm user resource and data source. Passwords are written only when they change and
// are never read back: the state keeps what the configuration says.
#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/clients/lookup.h"
#include "internal/connection/connection.h"
#include "internal/ferrisk/jsonattr.h"
#include "internal/ferrisk/security/security.h"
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

// Adapts the shared three-argument helper to the four-argument signature that DiffSuppressFunc
// takes, leaving the resource data unused. It is attached to the resource's "metadata" only, where
// a true result hides the difference between the old and new text from the plan.
bool JsonSuppress(const std::string& key, const std::string& o, const std::string& n, const sch::ResourceData&) {
  return utils::DiffJsonSuppress(key, o, n);
}

// The resource keeps metadata unset while the user holds none (the server answers {}); the data
// source shows what the server answers.
Diagnostics ReadUser(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta, bool resource) {
  // The user name comes from the ID stored in d, not from the "username" attribute, so callers
  // must have set the ID before they get here. An import works for the same reason: it supplies an
  // ID and nothing else.
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  // A reference into target, which has to stay alive until the writes below are done.
  const std::string& name = id.ResourceId;

  auto [user, gd] = clients::ferrisk::GetUser(ctx, *api, name);
  // No user and no diagnostics means that the server has no such user, which is not a failure.
  // Clearing the ID makes the SDK drop the resource from state, so the next plan offers to create
  // it again. This has to come before user is dereferenced below.
  if (!user && gd.empty()) {
    tfplugin::tflog::Warn(ctx, "User \"" + name + "\" not found, removing from state");
    d.SetId("");
    return {};
  }
  if (gd.HasError()) return gd;

  // Starts as a successful null value. Both branches put either text or an error into it, so the
  // single check below covers them both, and nothing is written to d when the metadata cannot be
  // encoded.
  common::Result<sch::Dyn> metadata = sch::Dyn();
  if (resource) {
    metadata = ferrisk::ObjectTextOrUnset(d, "metadata", user->Metadata);
  } else if (auto text = utils::EncodeFreeValue(user->Metadata); text.ok()) {
    metadata = sch::Dyn(*text);
  } else {
    metadata = text.error();
  }
  if (!metadata.ok()) return utils::FromErr(metadata.error());
  // The username is written from the ID, which fills the attribute in after an import. Roles
  // missing from the answer become an empty set. The two password attributes are left out on
  // purpose: naming them here would overwrite the configured values.
  const utils::StateWrites writes = {
      {"username", name},
      {"email", user->Email},
      {"full_name", user->FullName},
      {"roles", user->Roles.value_or(std::vector<std::string>{})},
      {"metadata", *metadata},
      {"enabled", user->Enabled},
  };
  return utils::SetAttributes(d, writes);
}

// The new value of a secret when it is set and differs from the stored one.
std::optional<std::string> Changed(const sch::ResourceData& d, const std::string& key) {
  // On create the old value is empty, so a configured secret always counts as changed. Later,
  // "secret1" to "secret1" gives nullopt and "secret1" to "secret2" gives "secret2". Removing the
  // secret from the configuration also gives nullopt, so the put carries no password instead of an
  // empty one.
  auto [old_value, new_value] = d.GetChange(key);
  const std::string& n = new_value.AsString();
  if (n.empty() || n == old_value.AsString()) return std::nullopt;
  return n;
}

// Serves both create and update. It builds the whole user from the configuration, sends it, and
// then reads it back so that the state shows what the server holds.
Diagnostics ResourceSecurityUserPut(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  const std::string username = d.Get("username").AsString();
  // Worked out before anything is sent, so a failure here leaves the server untouched. On create
  // d.Id() is still empty.
  auto [id, id_diags] = clients::IdToStore(ctx, *api, d.Id(), username);
  if (id_diags.HasError()) return id_diags;

  models::User user;
  user.Username = username;
  user.Password = Changed(d, "password");
  user.PasswordHash = Changed(d, "password_hash");
  // Unlike the passwords, these are filled in on every put. Schema defaults stand in for what the
  // configuration omits: dropping "email" gives "" and dropping "enabled" gives true, not the
  // previous value.
  user.Email = d.Get("email").AsString();
  user.FullName = d.Get("full_name").AsString();
  user.Enabled = d.Get("enabled").AsBool();
  user.Roles = d.Get("roles").AsStrings();
  if (auto [m, ok] = d.GetOk("metadata"); ok) {
    auto parsed = utils::DecodeExactValue(m.AsString());
    if (!parsed.ok()) return utils::FromErr(parsed.error());
    // The schema only checks that the text is JSON, so other kinds have to be refused here: [1]
    // fails with "cannot decode a JSON array into an object". A literal null is let through. The
    // return comes before the put, so nothing has been written yet.
    if (!parsed->is_object() && !parsed->is_null()) {
      return utils::Errorf("cannot decode a JSON " + std::string(parsed->type_name()) + " into an object");
    }
    user.Metadata = *parsed;
  }
  if (auto pd = clients::ferrisk::PutUser(ctx, *api, user); pd.HasError()) return pd;
  // Set only once the put has succeeded, so a failed create leaves no ID behind, and before
  // ReadUser, which finds the user through it.
  d.SetId(id->String());
  return ReadUser(ctx, d, meta, true);
}

// Deletes by the name inside the stored ID. The ID is not cleared here: the SDK does that when no
// error is returned.
Diagnostics ResourceSecurityUserDelete(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  return clients::ferrisk::DeleteUser(ctx, *api, id.ResourceId);
}

// A data source starts without an ID, so one is built from the configured username and stored
// first, because ReadUser looks the user up by it.
Diagnostics DataSourceSecurityUserRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  auto [id, id_diags] = api->ID(ctx, d.Get("username").AsString());
  if (id_diags.HasError()) return id_diags;
  d.SetId(id->String());
  return ReadUser(ctx, d, meta, false);
}

Diagnostics ResourceSecurityUserRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  return ReadUser(ctx, d, meta, true);
}

}  // namespace

// Both checks must pass: 1 to 1024 characters, and a pattern anchored at both ends, so that it
// covers the whole name and not just a part of it.
sch::SchemaValidateFunc UsernameValidator() {
  return val::All(
      {val::StringLenBetween(1, 1024),
       val::StringMatch("^[[:graph:]]+$",
                        "must contain alphanumeric characters (a-z, A-Z, 0-9), spaces, punctuation, and "
                        "printable symbols in the Basic Latin (ASCII) block. Leading or trailing whitespace "
                        "is not allowed")});
}

std::shared_ptr<sch::Resource> ResourceUser() {
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Adds and updates users in the native realm.";
  // "username" forces replacement because the ID is built from it; an update therefore never has
  // to rename a user. "password" and "password_hash" exclude each other, so at most one of them
  // reaches a put.
  r->Schema = {
      {"id",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "Internal identifier of the resource."}},
      {"username", sch::Schema{.Type = sch::TypeString,
                               .Required = true,
                               .ForceNew = true,
                               .Description = "An identifier for the user.",
                               .ValidateFunc = UsernameValidator()}},
      {"password", sch::Schema{.Type = sch::TypeString,
                               .Optional = true,
                               .Description = "The user's password. Passwords must be at least 6 characters long.",
                               .ConflictsWith = {"password_hash"},
                               .ValidateFunc = val::StringLenBetween(6, 128),
                               .Sensitive = true}},
      {"password_hash", sch::Schema{.Type = sch::TypeString,
                                    .Optional = true,
                                    .Description = "A hash of the user's password, made with the hashing algorithm "
                                                   "the cluster uses for password storage.",
                                    .ConflictsWith = {"password"},
                                    .ValidateFunc = val::StringLenBetween(6, 128),
                                    .Sensitive = true}},
      {"full_name",
       sch::Schema{
           .Type = sch::TypeString, .Optional = true, .Default = "", .Description = "The full name of the user."}},
      {"email",
       sch::Schema{.Type = sch::TypeString, .Optional = true, .Default = "", .Description = "The email of the user."}},
      {"roles", sch::Schema{.Type = sch::TypeSet,
                            .Required = true,
                            .Description = "A set of roles the user has.",
                            .Elem = sch::Schema{.Type = sch::TypeString},
                            .MinItems = 1}},
      // Only a user sets it: unset, the put sends none and the user holds none.
      {"metadata", sch::Schema{.Type = sch::TypeString,
                               .Optional = true,
                               .DiffSuppressFunc = JsonSuppress,
                               .Description = "Arbitrary metadata that you want to associate with the user.",
                               .ValidateFunc = val::StringIsJSON}},
      {"enabled", sch::Schema{.Type = sch::TypeBool,
                              .Optional = true,
                              .Default = true,
                              .Description = "Specifies whether the user is enabled."}},
      {"ferrisk_connection", connection::GetFkConnectionSchema("ferrisk_connection", false)},
  };
  // Create and update can share one function because Changed compares old and new values itself,
  // and an empty old value covers the create case.
  r->CreateContext = utils::SdkCrud(ResourceSecurityUserPut);
  r->UpdateContext = utils::SdkCrud(ResourceSecurityUserPut);
  r->ReadContext = utils::SdkCrud(ResourceSecurityUserRead);
  r->DeleteContext = utils::SdkCrud(ResourceSecurityUserDelete);
  // The given ID is stored as it is and the read fills in the rest. Passwords stay empty in the
  // imported state, so the first put afterwards sends a configured one.
  r->Importer = sch::ImportStatePassthroughContext();
  return r;
}

std::shared_ptr<sch::Resource> DataSourceUser() {
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Gets information about a user of the native realm.";
  // Only the username and the connection are inputs. The rest is computed, so it needs no
  // defaults, validators or diff suppression.
  r->Schema = {
      {"id",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "Internal identifier of the resource."}},
      {"username",
       sch::Schema{.Type = sch::TypeString, .Required = true, .Description = "An identifier for the user."}},
      {"full_name",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "The full name of the user."}},
      {"email", sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "The email of the user."}},
      {"roles", sch::Schema{.Type = sch::TypeSet,
                            .Computed = true,
                            .Description = "A set of roles the user has.",
                            .Elem = sch::Schema{.Type = sch::TypeString}}},
      {"metadata",
       sch::Schema{
           .Type = sch::TypeString, .Computed = true, .Description = "Arbitrary metadata associated with the user."}},
      {"enabled",
       sch::Schema{.Type = sch::TypeBool, .Computed = true, .Description = "Specifies whether the user is enabled."}},
      {"ferrisk_connection", connection::GetFkConnectionSchema("ferrisk_connection", false)},
  };
  r->ReadContext = utils::SdkCrud(DataSourceSecurityUserRead);
  return r;
}

}  // namespace ferrisk::security
