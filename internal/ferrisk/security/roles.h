#pragma once
// Role and role mapping resources and data sources of the older-style provider.
#include <memory>
#include <vector>

#include "internal/models/security.h"

#include "libs/sdk/schema/schema.h"

namespace ferrisk::security {

// `orvalis_ferrisk_security_role`: one role of the native realm.
std::shared_ptr<sdk::schema::Resource> ResourceRole();
std::shared_ptr<sdk::schema::Resource> DataSourceRole();
// The state forms of a role's index entries.
sdk::schema::List FlattenIndicesData(const std::vector<models::IndexPerms>& indices);
sdk::schema::List FlattenRemoteIndicesData(const std::vector<models::RemoteIndexPerms>& indices);

// `orvalis_ferrisk_security_role_mapping`: which users get which roles.
std::shared_ptr<sdk::schema::Resource> ResourceRoleMapping();
std::shared_ptr<sdk::schema::Resource> DataSourceRoleMapping();

}  // namespace ferrisk::security
