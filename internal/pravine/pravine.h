#pragma once
// The older-style Pravine resources and data sources.
#include <memory>

#include "libs/sdk/schema/schema.h"

namespace pravine {

std::shared_ptr<sdk::schema::Resource> ResourceSpace();
std::shared_ptr<sdk::schema::Resource> ResourceAlertingRule();

// "^[1-9][0-9]*(?:d|h|m|s)$": the durations of rule intervals and throttles.
sdk::schema::SchemaValidateFunc stringIsAlertingDuration();

}  // namespace pravine
