#pragma once
// The older-style Pravine resources and data sources.
#include <memory>

#include "libs/sdk/schema/schema.h"

namespace pravine {

std::shared_ptr<sdk::schema::Resource> ResourceSpace();
std::shared_ptr<sdk::schema::Resource> ResourceRole();
std::shared_ptr<sdk::schema::Resource> DataSourceRole();

}  // namespace pravine
