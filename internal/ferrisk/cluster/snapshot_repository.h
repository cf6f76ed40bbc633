#pragma once
// The snapshot repository resource and data source of the older-style provider.
#include <memory>
#include <string>
#include <vector>

#include "libs/common/result.h"
#include "libs/sdk/schema/schema.h"

namespace models {
struct SnapshotRepository;
}

namespace ferrisk::cluster {

// `orvalis_ferrisk_snapshot_repository`: one repository of type fs, url, gcs, azure, s3 or hdfs,
// one settings block per type.
std::shared_ptr<sdk::schema::Resource> ResourceSnapshotRepository();
std::shared_ptr<sdk::schema::Resource> DataSourceSnapshotRespository();

// The block names, one per repository type.
const std::vector<std::string>& SnapshotRepositoryTypes();

// The server's settings (every value text) converted by the types of the block's attributes: one
// map in a list. Unknown keys and blank values are skipped.
common::Result<sdk::schema::List> FlattenRepoSettings(const models::SnapshotRepository& repo,
                                                      const sdk::schema::SchemaMap& block);

}  // namespace ferrisk::cluster
