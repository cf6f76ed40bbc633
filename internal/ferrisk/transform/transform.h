#pragma once
// The transform resource of the older-style provider.
#include <memory>

#include "libs/sdk/schema/schema.h"

namespace ferrisk::transform {

// `orvalis_ferrisk_transform`: settings too new for the connected server are left out with a warning.
std::shared_ptr<sdk::schema::Resource> ResourceTransform();

}  // namespace ferrisk::transform
