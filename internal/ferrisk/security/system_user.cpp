// The built-in user resource. Such users exist from the start and cannot be deleted, so creation
// adopts one, deletion forgets it, and only the password and enablement are ever written.
#include "internal/ferrisk/security/system_user.h"

#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/clients/lookup.h"
#include "internal/connection/connection.h"
#include "internal/ferrisk/security/security.h"
#include "internal/models/security.h"
#include "internal/utils/diags.h"
#include "libs/sdk/validation/validation.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace ferrisk::security {

namespace sch = sdk::schema;
namespace val = sdk::validation;
using utils::Diagnostics;

namespace {

Diagnostics ResourceSecuritySystemUserRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  const std::string& name = id.ResourceId;

  auto [user, gd] = clients::ferrisk::GetUser(ctx, *api, name);
  if (gd.empty() && (!user || !user->IsSystemUser())) {
    tfplugin::tflog::Warn(ctx, "System user \"" + name + "\" not found, removing from state");
    d.SetId("");
    return {};
  }
  if (gd.HasError()) return gd;
  if (!user) return gd;

  if (auto st = d.Set("username", name); !st.ok()) return utils::FromErr(st.error());
  if (auto st = d.Set("enabled", user->Enabled); !st.ok()) return utils::FromErr(st.error());
  return {};
}

// The new value of a secret when it is set and differs from the stored one.
std::optional<std::string> Changed(const sch::ResourceData& d, const std::string& key) {
  auto [old_value, new_value] = d.GetChange(key);
  const std::string& n = new_value.AsString();
  if (n.empty() || n == old_value.AsString()) return std::nullopt;
  return n;
}

Diagnostics ResourceSecuritySystemUserPut(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  const std::string username = d.Get("username").AsString();
  auto [id, id_diags] = clients::IdToStore(ctx, *api, d.Id(), username);
  if (id_diags.HasError()) return id_diags;

  auto [user, gd] = clients::ferrisk::GetUser(ctx, *api, username);
  if (gd.HasError()) return gd;
  if (!user || !user->IsSystemUser()) {
    return utils::Errorf("System user \"" + username + "\" not found");
  }
  // Held from the start: recorded before the changes, so that a failed one leaves it in state.
  d.SetId(id->String());

  models::UserPassword change;
  change.Password = Changed(d, "password");
  change.PasswordHash = Changed(d, "password_hash");
  if (change.Password || change.PasswordHash) {
    if (auto pd = clients::ferrisk::ChangeUserPassword(ctx, *api, username, change); pd.HasError()) return pd;
  }

  // On creation the server's own state is the one to compare with: a new prior state has no
  // value, and taking it as false would leave an enabled user enabled while reporting success.
  auto [old_enabled, new_enabled] = d.GetChange("enabled");
  const bool current = d.IsNewResource() ? user->Enabled : old_enabled.AsBool();
  if (current != new_enabled.AsBool()) {
    auto ed = new_enabled.AsBool() ? clients::ferrisk::EnableUser(ctx, *api, username)
                                   : clients::ferrisk::DisableUser(ctx, *api, username);
    if (ed.HasError()) return ed;
  }

  return ResourceSecuritySystemUserRead(ctx, d, meta);
}

Diagnostics ResourceSecuritySystemUserDelete(const common::Context& ctx, sch::ResourceData& d, const sch::Meta&) {
  auto [id, id_diags] = clients::CompositeIdFromStr(d.Id());
  if (id_diags.HasError()) return id_diags;
  tfplugin::tflog::Warn(ctx, "System user '" + id->ResourceId + "' is not deletable, just removing from state");
  return {};
}

}  // namespace

std::shared_ptr<sch::Resource> ResourceSystemUser() {
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Updates the password and enablement of a built-in user.";
  r->Schema = {
      {"id",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "Internal identifier of the resource."}},
      {"username", sch::Schema{.Type = sch::TypeString,
                               .Required = true,
                               .ForceNew = true,
                               .Description = "An identifier for the system user.",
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
      {"enabled", sch::Schema{.Type = sch::TypeBool,
                              .Optional = true,
                              .Default = true,
                              .Description = "Specifies whether the user is enabled."}},
      {"ferrisk_connection", connection::GetFkConnectionSchema("ferrisk_connection", false)},
  };
  r->CreateContext = utils::SdkCrud(ResourceSecuritySystemUserPut);
  r->UpdateContext = utils::SdkCrud(ResourceSecuritySystemUserPut);
  r->ReadContext = utils::SdkCrud(ResourceSecuritySystemUserRead);
  r->DeleteContext = utils::SdkCrud(ResourceSecuritySystemUserDelete);
  return r;
}

}  // namespace ferrisk::security
