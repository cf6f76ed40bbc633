#pragma once
// The stored script resource of the older-style provider.
#include <memory>

#include "libs/sdk/schema/schema.h"

namespace ferrisk::cluster {

// `orvalis_ferrisk_script`: a stored script or search template.
std::shared_ptr<sdk::schema::Resource> ResourceScript();

}  // namespace ferrisk::cluster
