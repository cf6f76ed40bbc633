// User, role and role mapping operations.
#include "internal/clients/ferrisk/call.h"

#include "internal/models/security.h"

namespace clients::ferrisk {

namespace {

// Decodes a map keyed by object name and takes the requested entry.
template <class T>
Found<T> Pick(const std::optional<std::string>& body, const Diagnostics& d, const std::string& name,
              const std::string& miss_summary, const std::string& miss_detail) {
  if (!body) return {std::nullopt, d};
  std::map<std::string, T> found;
  if (auto st = models::Unmarshal(*body, found); !st.ok()) return {std::nullopt, utils::FromErr(st.error())};
  auto it = found.find(name);
  if (it == found.end()) {
    Diagnostics miss;
    miss.AddError(miss_summary, miss_detail);
    return {std::nullopt, miss};
  }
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
  auto [body, d] = detail::Read(api, "Unable to get a user.", true, [&](ferriskclient::Client& c) {
    return c.API.Security.GetUser(
        ferriskclient::fkapi::SecurityGetUser::WithUsername(std::vector<std::string>{username}),
        ferriskclient::fkapi::SecurityGetUser::WithContext(ctx));
  });
  return Pick<models::User>(body, d, username, "Unable to find a user in the cluster",
                            "Unable to find \"" + username + "\" user in the cluster");
}

Diagnostics DeleteUser(const common::Context& ctx, clients::ApiClient& api, const std::string& username) {
  return detail::Write(api, "Unable to delete a user", [&](ferriskclient::Client& c) {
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
  auto [body, d] = detail::Read(api, "Unable to get a role.", true, [&](ferriskclient::Client& c) {
    return c.API.Security.GetRole(ferriskclient::fkapi::SecurityGetRole::WithName(std::vector<std::string>{name}),
                                  ferriskclient::fkapi::SecurityGetRole::WithContext(ctx));
  });
  return Pick<models::Role>(body, d, name, "Unable to find a role in the cluster",
                            "Unable to find \"" + name + "\" role in the cluster");
}

Diagnostics DeleteRole(const common::Context& ctx, clients::ApiClient& api, const std::string& name) {
  return detail::Write(api, "Unable to delete role", [&](ferriskclient::Client& c) {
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
  auto [body, d] = detail::Read(api, "Unable to get a role mapping.", true, [&](ferriskclient::Client& c) {
    return c.API.Security.GetRoleMapping(
        ferriskclient::fkapi::SecurityGetRoleMapping::WithName(std::vector<std::string>{name}),
        ferriskclient::fkapi::SecurityGetRoleMapping::WithContext(ctx));
  });
  auto out = Pick<models::RoleMapping>(body, d, name, "unable to find role mapping '" + name + "' in the cluster", "");
  if (out.first) out.first->Name = name;
  return out;
}

Diagnostics DeleteRoleMapping(const common::Context& ctx, clients::ApiClient& api, const std::string& name) {
  return detail::Write(api, "Unable to delete role mapping", [&](ferriskclient::Client& c) {
    return c.API.Security.DeleteRoleMapping(name, ferriskclient::fkapi::SecurityDeleteRoleMapping::WithContext(ctx));
  });
}

}  // namespace clients::ferrisk
