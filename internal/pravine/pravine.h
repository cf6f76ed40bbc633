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

// What the state keeps of a connector's secrets: "sha256:<salt>:<digest>" over their meaning (key
// order and white space play no part), with a new random salt each time.
std::string SecretsDigest(const std::string& secrets);
// Whether the configured secrets are those the stored value stands for (a digest, or a text
// compared by meaning).
bool SecretsUnchanged(const std::string& stored, const std::string& configured);
std::shared_ptr<sdk::schema::Resource> ResourceRole();
std::shared_ptr<sdk::schema::Resource> DataSourceRole();
// Schema version 1, with the upgrader of version-0 state (one group-by text becomes a list).
std::shared_ptr<sdk::schema::Resource> ResourceSlo();

}  // namespace pravine
