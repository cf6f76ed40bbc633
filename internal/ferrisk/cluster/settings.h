#pragma once
// The cluster settings resource of the older-style provider.
#include <memory>

#include "libs/sdk/schema/schema.h"

namespace ferrisk::cluster {

// `orvalis_ferrisk_cluster_settings`: the persistent and transient cluster settings the
// configuration names; settings it does not name are never read or touched.
std::shared_ptr<sdk::schema::Resource> ResourceSettings();

}  // namespace ferrisk::cluster
