#pragma once
// The enrich policy resource and data source of the older-style provider.
#include <memory>

#include "libs/sdk/schema/schema.h"

namespace ferrisk::enrich {

// `orvalis_ferrisk_enrich_policy`: never changed in place; executed after the put unless told not to.
std::shared_ptr<sdk::schema::Resource> ResourceEnrichPolicy();
std::shared_ptr<sdk::schema::Resource> DataSourceEnrichPolicy();

}  // namespace ferrisk::enrich
