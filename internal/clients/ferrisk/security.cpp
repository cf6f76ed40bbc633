// User, role and role mapping operations.
#include "internal/clients/ferrisk/call.h"

#include "internal/models/security.h"

namespace clients::ferrisk {

namespace {

// What a read of a map keyed by object name looks for.
struct Keyed {
  std::string summary;  // the operation's
  std::string miss_summary, miss_detail;
  std::vector<std::string> required;  // members the entry cannot be without
};

// Decodes a map keyed by object name and takes the requested entry.
template <class T>
Found<T> Pick(const std::optional<std::string>& body, const Diagnostics& d, const std::string& name, const Keyed& k) {
  if (!body) return {std::nullopt, d};
  std::map<std::string, T> found;
  auto parsed = models::UnmarshalParsed(*body, found);
  if (!parsed.ok()) return {std::nullopt, utils::FromErr(parsed.error())};
  auto it = found.find(name);
  if (it == found.end()) {
    Diagnostics miss;
    miss.AddError(k.miss_summary, k.miss_detail);
    return {std::nullopt, miss};
  }
  if (auto m = detail::Lacking(parsed->at(name), k.required, name))
    return {std::nullopt, detail::HoldsNo(k.summary, *m)};
  return {std::move(it->second), Diagnostics{}};
}

}  // namespace

Diagnostics PutUser(const common::Context& ctx, clients::ApiClient& api, const models::User& user) {
  auto body = models::Marshal(user);
  if (!body.ok()) return utils::FromErr(body.error());
  return detail::Write(api, "Unable to create or update a user", [&](ferriskclient::Client& c) {
    return c.API.Security.PutUser(user.Username, *body, ferriskclient::fkapi::SecurityPutUser::WithContext(ctx));
  });
}

Found<models::User> GetUser(const common::Context& ctx, clients::ApiClient& api, const std::string& username) {
  const std::string summary = "Unable to get a user.";
  auto [body, d] = detail::Read(api, summary, true, [&](ferriskclient::Client& c) {
    return c.API.Security.GetUser(
        ferriskclient::fkapi::SecurityGetUser::WithUsername(std::vector<std::string>{username}),
        ferriskclient::fkapi::SecurityGetUser::WithContext(ctx));
  });
  // Without them a user would read as one with no roles, disabled.
  return Pick<models::User>(body, d, username,
                            {summary,
                             "Unable to find a user in the cluster",
                             "Unable to find \"" + username + "\" user in the cluster",
                             {"roles", "enabled"}});
}

Diagnostics DeleteUser(const common::Context& ctx, clients::ApiClient& api, const std::string& username) {
  return detail::Delete(api, "Unable to delete a user", [&](ferriskclient::Client& c) {
    return c.API.Security.DeleteUser(username, ferriskclient::fkapi::SecurityDeleteUser::WithContext(ctx));
  });
}

Diagnostics EnableUser(const common::Context& ctx, clients::ApiClient& api, const std::string& username) {
  return detail::Write(api, "Unable to enable system user", [&](ferriskclient::Client& c) {
    return c.API.Security.EnableUser(username, ferriskclient::fkapi::SecurityEnableUser::WithContext(ctx));
  });
}

Diagnostics DisableUser(const common::Context& ctx, clients::ApiClient& api, const std::string& username) {
  return detail::Write(api, "Unable to disable system user", [&](ferriskclient::Client& c) {
    return c.API.Security.DisableUser(username, ferriskclient::fkapi::SecurityDisableUser::WithContext(ctx));
  });
}

Diagnostics ChangeUserPassword(const common::Context& ctx, clients::ApiClient& api, const std::string& username,
                               const models::UserPassword& password) {
  auto body = models::Marshal(password);
  if (!body.ok()) return utils::FromErr(body.error());
  return detail::Write(api, "Unable to change user's password", [&](ferriskclient::Client& c) {
    return c.API.Security.ChangePassword(*body, ferriskclient::fkapi::SecurityChangePassword::WithUsername(username),
                                         ferriskclient::fkapi::SecurityChangePassword::WithContext(ctx));
  });
}

Diagnostics PutRole(const common::Context& ctx, clients::ApiClient& api, const models::Role& role) {
  auto body = models::Marshal(role);
  if (!body.ok()) return utils::FromErr(body.error());
  return detail::Write(api, "Unable to create role", [&](ferriskclient::Client& c) {
    return c.API.Security.PutRole(role.Name, *body, ferriskclient::fkapi::SecurityPutRole::WithContext(ctx));
  });
}

Found<models::Role> GetRole(const common::Context& ctx, clients::ApiClient& api, const std::string& name) {
  const std::string summary = "Unable to get a role.";
  auto [body, d] = detail::Read(api, summary, true, [&](ferriskclient::Client& c) {
    return c.API.Security.GetRole(ferriskclient::fkapi::SecurityGetRole::WithName(std::vector<std::string>{name}),
                                  ferriskclient::fkapi::SecurityGetRole::WithContext(ctx));
  });
  // The server lists both, if only as []: without them a role would read as one that grants nothing.
  return Pick<models::Role>(body, d, name,
                            {summary,
                             "Unable to find a role in the cluster",
                             "Unable to find \"" + name + "\" role in the cluster",
                             {"cluster", "indices"}});
}

Diagnostics DeleteRole(const common::Context& ctx, clients::ApiClient& api, const std::string& name) {
  return detail::Delete(api, "Unable to delete role", [&](ferriskclient::Client& c) {
    return c.API.Security.DeleteRole(name, ferriskclient::fkapi::SecurityDeleteRole::WithContext(ctx));
  });
}

Diagnostics PutRoleMapping(const common::Context& ctx, clients::ApiClient& api, const models::RoleMapping& mapping) {
  auto body = models::Marshal(mapping);
  if (!body.ok()) return utils::FromErr(body.error());
  return detail::Write(api, "Unable to put role mapping", [&](ferriskclient::Client& c) {
    return c.API.Security.PutRoleMapping(mapping.Name, *body,
                                         ferriskclient::fkapi::SecurityPutRoleMapping::WithContext(ctx));
  });
}

Found<models::RoleMapping> GetRoleMapping(const common::Context& ctx, clients::ApiClient& api,
                                          const std::string& name) {
  const std::string summary = "Unable to get a role mapping.";
  auto [body, d] = detail::Read(api, summary, true, [&](ferriskclient::Client& c) {
    return c.API.Security.GetRoleMapping(
        ferriskclient::fkapi::SecurityGetRoleMapping::WithName(std::vector<std::string>{name}),
        ferriskclient::fkapi::SecurityGetRoleMapping::WithContext(ctx));
  });
  // Without them a mapping would read as a disabled one that matches nothing.
  auto out = Pick<models::RoleMapping>(
      body, d, name, {summary, "unable to find role mapping '" + name + "' in the cluster", "", {"enabled", "rules"}});
  if (out.first) out.first->Name = name;
  return out;
}

Diagnostics DeleteRoleMapping(const common::Context& ctx, clients::ApiClient& api, const std::string& name) {
  return detail::Delete(api, "Unable to delete role mapping", [&](ferriskclient::Client& c) {
    return c.API.Security.DeleteRoleMapping(name, ferriskclient::fkapi::SecurityDeleteRoleMapping::WithContext(ctx));
  });
}

}  // namespace clients::ferrisk
