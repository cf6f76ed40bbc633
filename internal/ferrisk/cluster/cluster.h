#pragma once
// Cluster-level data sources and resources of the older-style provider.
#include <memory>
#include <string>

#include "internal/models/types.h"
#include "libs/sdk/schema/schema.h"

namespace ferrisk::cluster {

// `orvalis_ferrisk_info`: the cluster's root information document.
std::shared_ptr<sdk::schema::Resource> DataSourceClusterInfo();

// A point in time in its standard text form: "2006-01-02 15:04:05.5 +0000 UTC" (the fraction only
// when non-zero, trailing zeros dropped; the zone name is "UTC" at offset zero, else the offset).
std::string TimeText(const models::BuildDate& t);

}  // namespace ferrisk::cluster
