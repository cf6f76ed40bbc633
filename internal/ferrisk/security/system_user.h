#pragma once
// The built-in user resource of the older-style provider.
#include <memory>

#include "libs/sdk/schema/schema.h"

namespace ferrisk::security {

// `orvalis_ferrisk_security_system_user`: the password and enablement of a reserved user that the
// server already has. It is never created or deleted on the server.
std::shared_ptr<sdk::schema::Resource> ResourceSystemUser();

}  // namespace ferrisk::security
