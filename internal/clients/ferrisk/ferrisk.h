#pragma once
// The search-engine operations: one stateless function per object and verb. Each calls one endpoint
// of the holder's search-engine client, treats 404 on reads as absence (no object, no diagnostics),
// turns error statuses into diagnostics ("Failed with: " and the body) and decodes the models.
//
// Writing operations build their body before looking up the client, so a body that cannot be
// serialised is reported even by a holder without a search-engine client.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "internal/models/models.h"
#include "libs/common/context.h"
#include "libs/framework/diag/diag.h"
#include "libs/sdk/diag/diag.h"

namespace clients {
class ApiClient;
class Version;
}

namespace ferrisk {

using SdkDiags = sdk::diag::Diagnostics;
using FwDiags = framework::diag::Diagnostics;

template <class T>
using SdkRead = std::pair<std::optional<T>, SdkDiags>;
template <class T>
using FwRead = std::pair<std::optional<T>, FwDiags>;

// Below this server version transforms are refused; from the second on, the transform calls send
// their timeout.
const clients::Version& minSupportedTransformVersion();
const clients::Version& minSupportedTimeoutVersion();

// ---- cluster level (older-style diagnostics) ----------------------------------------------------

// Always asks the server (GET /); the holder's cached identity is neither used nor filled.
SdkRead<models::ClusterInfo> GetClusterInfo(const common::Context& ctx, clients::ApiClient& api);

SdkDiags PutSnapshotRepository(const common::Context& ctx, clients::ApiClient& api, const models::SnapshotRepository& repo);
SdkRead<models::SnapshotRepository> GetSnapshotRepository(const common::Context& ctx, clients::ApiClient& api,
                                                          const std::string& name);
SdkDiags DeleteSnapshotRepository(const common::Context& ctx, clients::ApiClient& api, const std::string& name);

SdkDiags PutSlm(const common::Context& ctx, clients::ApiClient& api, const models::SnapshotPolicy& policy);
SdkRead<models::SnapshotPolicy> GetSlm(const common::Context& ctx, clients::ApiClient& api, const std::string& id);
SdkDiags DeleteSlm(const common::Context& ctx, clients::ApiClient& api, const std::string& id);

SdkDiags PutSettings(const common::Context& ctx, clients::ApiClient& api, const nlohmann::json& settings);
// The whole answer of GET /_cluster/settings?flat_settings=true.
SdkRead<nlohmann::json> GetSettings(const common::Context& ctx, clients::ApiClient& api);

SdkRead<models::Script> GetScript(const common::Context& ctx, clients::ApiClient& api, const std::string& id);
SdkDiags PutScript(const common::Context& ctx, clients::ApiClient& api, const models::Script& script);
SdkDiags DeleteScript(const common::Context& ctx, clients::ApiClient& api, const std::string& id);

// ---- indices (newer-style diagnostics) ----------------------------------------------------------

// The create parameters; empty or zero values are not sent.
struct PutIndexParams {
  std::string WaitForActiveShards;
  std::chrono::nanoseconds MasterTimeout{0};
  std::chrono::nanoseconds Timeout{0};
  bool operator==(const PutIndexParams&) const = default;
};

FwDiags PutIndex(const common::Context& ctx, clients::ApiClient& api, const models::Index& index,
                 const PutIndexParams& params);
FwDiags DeleteIndex(const common::Context& ctx, clients::ApiClient& api, const std::string& name);
// The index of exactly this name; none (and no diagnostics) when there is none.
FwRead<models::Index> GetIndex(const common::Context& ctx, clients::ApiClient& api, const std::string& name);
// Every index the target (a name, pattern or comma list) matches, keyed by name, settings flat.
FwRead<std::map<std::string, models::Index>> GetIndices(const common::Context& ctx, clients::ApiClient& api,
                                                        const std::string& target);
FwDiags DeleteIndexAlias(const common::Context& ctx, clients::ApiClient& api, const std::string& index,
                         const std::vector<std::string>& aliases);
FwDiags UpdateIndexAlias(const common::Context& ctx, clients::ApiClient& api, const std::string& index,
                         const models::IndexAlias& alias);
// A null value removes the setting.
FwDiags UpdateIndexSettings(const common::Context& ctx, clients::ApiClient& api, const std::string& index,
                            const nlohmann::json& settings);
// The text goes out byte for byte.
FwDiags UpdateIndexMappings(const common::Context& ctx, clients::ApiClient& api, const std::string& index,
                            const std::string& mappings);

// ---- users, roles, role mappings (older-style diagnostics) --------------------------------------

SdkDiags PutUser(const common::Context& ctx, clients::ApiClient& api, const models::User& user);
// The returned user's Username is empty: the caller knows it.
SdkRead<models::User> GetUser(const common::Context& ctx, clients::ApiClient& api, const std::string& username);
SdkDiags DeleteUser(const common::Context& ctx, clients::ApiClient& api, const std::string& username);
SdkDiags EnableUser(const common::Context& ctx, clients::ApiClient& api, const std::string& username);
SdkDiags DisableUser(const common::Context& ctx, clients::ApiClient& api, const std::string& username);
SdkDiags ChangeUserPassword(const common::Context& ctx, clients::ApiClient& api, const std::string& username,
                            const models::UserPassword& password);

SdkDiags PutRole(const common::Context& ctx, clients::ApiClient& api, const models::Role& role);
SdkRead<models::Role> GetRole(const common::Context& ctx, clients::ApiClient& api, const std::string& name);
SdkDiags DeleteRole(const common::Context& ctx, clients::ApiClient& api, const std::string& name);

SdkDiags PutRoleMapping(const common::Context& ctx, clients::ApiClient& api, const models::RoleMapping& mapping);
// The returned mapping carries the requested name.
SdkRead<models::RoleMapping> GetRoleMapping(const common::Context& ctx, clients::ApiClient& api,
                                            const std::string& name);
SdkDiags DeleteRoleMapping(const common::Context& ctx, clients::ApiClient& api, const std::string& name);

}  // namespace ferrisk
