#pragma once
// The ingest pipeline resource of the older-style provider.
#include <memory>

#include "libs/sdk/schema/schema.h"

namespace ingest {

// `orvalis_ferrisk_ingest_pipeline`: processors and failure processors as JSON texts, one per element.
std::shared_ptr<sdk::schema::Resource> ResourceIngestPipeline();

}  // namespace ingest
