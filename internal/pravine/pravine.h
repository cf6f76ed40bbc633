#pragma once
// The older-style Pravine resources and data sources.
#include <memory>
#include <string>

#include "libs/sdk/schema/schema.h"

namespace pravine {

std::shared_ptr<sdk::schema::Resource> ResourceSpace();
std::shared_ptr<sdk::schema::Resource> ResourceAlertingRule();
std::shared_ptr<sdk::schema::Resource> ResourceActionConnector();
std::shared_ptr<sdk::schema::Resource> DataSourceConnector();
std::shared_ptr<sdk::schema::Resource> ResourceRole();
std::shared_ptr<sdk::schema::Resource> DataSourceRole();
// Schema version 1, with the upgrader of version-0 state (one group-by text becomes a list).
std::shared_ptr<sdk::schema::Resource> ResourceSlo();

}  // namespace pravine
