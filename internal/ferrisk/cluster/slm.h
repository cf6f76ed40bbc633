#pragma once
// The snapshot lifecycle policy resource of the older-style provider.
#include <memory>

#include "libs/sdk/schema/schema.h"

namespace ferrisk::cluster {

// `orvalis_ferrisk_snapshot_lifecycle`: a schedule on which the server takes snapshots into a
// repository, what each snapshot holds and how long snapshots are kept.
std::shared_ptr<sdk::schema::Resource> ResourceSlm();

}  // namespace ferrisk::cluster
