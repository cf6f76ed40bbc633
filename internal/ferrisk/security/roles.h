#pragma once
// Role and role mapping resources and data sources of the older-style provider.
#include <memory>

#include "libs/sdk/schema/schema.h"

namespace ferrisk::security {

// `orvalis_ferrisk_security_role`: one role of the native realm.
std::shared_ptr<sdk::schema::Resource> ResourceRole();
std::shared_ptr<sdk::schema::Resource> DataSourceRole();

// `orvalis_ferrisk_security_role_mapping`: which users get which roles.
std::shared_ptr<sdk::schema::Resource> ResourceRoleMapping();
std::shared_ptr<sdk::schema::Resource> DataSourceRoleMapping();

}  // namespace ferrisk::security
