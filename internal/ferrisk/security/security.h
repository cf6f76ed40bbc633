#pragma once
// Security resources and data sources of the older-style provider.
#include <memory>

#include "libs/sdk/schema/schema.h"

namespace ferrisk::security {

// `orvalis_ferrisk_security_user`: one user of the native realm.
std::shared_ptr<sdk::schema::Resource> ResourceUser();
std::shared_ptr<sdk::schema::Resource> DataSourceUser();

// The rule for user names, shared by the user and the system user.
sdk::schema::SchemaValidateFunc UsernameValidator();

}  // namespace ferrisk::security
