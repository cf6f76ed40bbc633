#pragma once
// The snapshot repository resource and data source of the older-style provider.
#include <memory>

#include "libs/sdk/schema/schema.h"

namespace ferrisk::cluster {

// `orvalis_ferrisk_snapshot_repository`: one repository of type fs, url, gcs, azure, s3 or hdfs,
// one settings block per type.
std::shared_ptr<sdk::schema::Resource> ResourceSnapshotRepository();
std::shared_ptr<sdk::schema::Resource> DataSourceSnapshotRespository();

}  // namespace ferrisk::cluster
