#pragma once
// The ingest pipeline resource and the processor data sources of the older-style provider.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "libs/sdk/schema/schema.h"

namespace ferrisk::ingest {

// `orvalis_ferrisk_ingest_pipeline`: processors and failure processors as JSON texts, one per element.
std::shared_ptr<sdk::schema::Resource> ResourceIngestPipeline();

// `orvalis_ferrisk_ingest_processor_<key>` for each of the 38 processors, with its data source:
// the processor's JSON text in `json`, its SHA-1 digest as identifier.
std::vector<std::pair<std::string, std::shared_ptr<sdk::schema::Resource>>> DataSourceProcessors();

}  // namespace ferrisk::ingest
