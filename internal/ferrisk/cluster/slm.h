#pragma once
// The snapshot lifecycle policy resource of the older-style provider.
#include <memory>

#include "libs/sdk/schema/schema.h"

namespace ferrisk::cluster {

// `orvalis_ferrisk_snapshot_lifecycle`: a schedule on which the server takes snapshots into a
// repository, what each snapshot holds and how long snapshots are kept.
std::shared_ptr<sdk::schema::Resource> ResourceSlm();

// The check of `expand_wildcards`: every comma-separated piece, trimmed, is one of all, open,
// closed, hidden, none.
sdk::diag::Diagnostics ValidateExpandWildcards(const sdk::schema::Dyn& value,
                                               const tfplugin::tftypes::AttributePath& path);

}  // namespace ferrisk::cluster
