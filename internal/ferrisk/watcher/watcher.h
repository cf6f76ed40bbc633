#pragma once
// The watch resource of the older-style provider.
#include <memory>

#include "libs/sdk/schema/schema.h"

namespace ferrisk::watcher {

// `orvalis_ferrisk_watch`: the definition as JSON texts; whether it is active goes beside it.
std::shared_ptr<sdk::schema::Resource> ResourceWatch();

}  // namespace ferrisk::watcher
