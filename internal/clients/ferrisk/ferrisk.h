#pragma once
// The search-engine operations: one stateless function per object and verb. Each calls one endpoint
// of the holder's search-engine client, treats 404 on reads as absence (no object, no diagnostics)
// and on deletes as success (the object is gone, as asked), turns error statuses into diagnostics
// ("Failed with: " and the body) and decodes the models. A success that lacks a member the object
// cannot be without (JSON null, {}) is an error naming that member ("The answer holds no
// 'processors'."), never a blank object nor absence.
//
// Writing operations build their body before looking up the client, so a body that cannot be
// serialised is reported even by a holder without a search-engine client.
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "libs/common/context.h"
#include "libs/framework/diag/diag.h"

namespace models {
// The records are only named here: a caller that builds or reads one includes its header.
struct ApiKey;
struct ApiKeyCreateResponse;
struct ApiKeyResponse;
struct ClusterInfo;
struct ComponentTemplate;
struct ComponentTemplateResponse;
struct DataStream;
struct DataStreamLifecycle;
struct EnrichPolicy;
struct Index;
struct IndexAlias;
struct IndexTemplate;
struct IndexTemplateResponse;
struct IngestPipeline;
struct LifecycleSettings;
struct PipewickPipeline;
struct Policy;
struct PolicyDefinition;
struct Role;
struct RoleMapping;
struct Script;
struct SnapshotPolicy;
struct SnapshotRepository;
struct Transform;
struct TransformStats;
struct User;
struct UserPassword;
struct Watch;
}  // namespace models

namespace clients {
class ApiClient;
class Version;
}  // namespace clients

namespace clients::ferrisk {

// The one diagnostics type of the holder, the operations and the resources (see internal/utils/diags.h).
using Diagnostics = framework::diag::Diagnostics;

// What a read finds: the object, or none (absent, or ended by the diagnostics).
template <class T>
using Found = std::pair<std::optional<T>, Diagnostics>;

// Below this server version transforms are refused; from the second on, the transform calls send
// their timeout.
const clients::Version& MinSupportedTransformVersion();
const clients::Version& MinSupportedTimeoutVersion();

// ---- cluster level -----------------------------------------------------------------------------

// Always asks the server (GET /); the holder's cached identity is neither used nor filled.
Found<models::ClusterInfo> GetClusterInfo(const common::Context& ctx, clients::ApiClient& api);

Diagnostics PutSnapshotRepository(const common::Context& ctx, clients::ApiClient& api,
                                  const models::SnapshotRepository& repo);
Found<models::SnapshotRepository> GetSnapshotRepository(const common::Context& ctx, clients::ApiClient& api,
                                                        const std::string& name);
Diagnostics DeleteSnapshotRepository(const common::Context& ctx, clients::ApiClient& api, const std::string& name);

Diagnostics PutSlm(const common::Context& ctx, clients::ApiClient& api, const models::SnapshotPolicy& policy);
Found<models::SnapshotPolicy> GetSlm(const common::Context& ctx, clients::ApiClient& api, const std::string& id);
Diagnostics DeleteSlm(const common::Context& ctx, clients::ApiClient& api, const std::string& id);

Diagnostics PutSettings(const common::Context& ctx, clients::ApiClient& api, const nlohmann::json& settings);
// The whole answer of GET /_cluster/settings?flat_settings=true.
Found<nlohmann::json> GetSettings(const common::Context& ctx, clients::ApiClient& api);

Found<models::Script> GetScript(const common::Context& ctx, clients::ApiClient& api, const std::string& id);
Diagnostics PutScript(const common::Context& ctx, clients::ApiClient& api, const models::Script& script);
Diagnostics DeleteScript(const common::Context& ctx, clients::ApiClient& api, const std::string& id);

// ---- indices --------------------------------------------------------------------------------------
// Errors that are not status checks carry their text as summary and detail.

// The create parameters; empty or zero values are not sent.
struct PutIndexParams {
  std::string WaitForActiveShards;
  std::chrono::nanoseconds MasterTimeout{0};
  std::chrono::nanoseconds Timeout{0};
  bool operator==(const PutIndexParams&) const = default;
};

Diagnostics PutIndex(const common::Context& ctx, clients::ApiClient& api, const models::Index& index,
                     const PutIndexParams& params);
Diagnostics DeleteIndex(const common::Context& ctx, clients::ApiClient& api, const std::string& name);
// The index of exactly this name; none (and no diagnostics) when there is none.
Found<models::Index> GetIndex(const common::Context& ctx, clients::ApiClient& api, const std::string& name);
// Every index the target (a name, pattern or comma list) matches, keyed by name, settings flat.
Found<std::map<std::string, models::Index>> GetIndices(const common::Context& ctx, clients::ApiClient& api,
                                                       const std::string& target);
Diagnostics DeleteIndexAlias(const common::Context& ctx, clients::ApiClient& api, const std::string& index,
                             const std::vector<std::string>& aliases);
Diagnostics UpdateIndexAlias(const common::Context& ctx, clients::ApiClient& api, const std::string& index,
                             const models::IndexAlias& alias);
// A null value removes the setting.
Diagnostics UpdateIndexSettings(const common::Context& ctx, clients::ApiClient& api, const std::string& index,
                                const nlohmann::json& settings);
// The text goes out byte for byte.
Diagnostics UpdateIndexMappings(const common::Context& ctx, clients::ApiClient& api, const std::string& index,
                                const std::string& mappings);

// ---- data streams and their lifecycles -------------------------------------------------------

// PUT /_data_stream/{name} without a body: the server builds it from a matching index template.
Diagnostics PutDataStream(const common::Context& ctx, clients::ApiClient& api, const std::string& name);
// The first data stream of the answer; none when there is none.
Found<models::DataStream> GetDataStream(const common::Context& ctx, clients::ApiClient& api, const std::string& name);
Diagnostics DeleteDataStream(const common::Context& ctx, clients::ApiClient& api, const std::string& name);

// `name` goes into the path unchanged (a pattern or comma list will do); an empty expand-wildcards
// value is not sent. The client is looked up before the body is built.
Diagnostics PutDataStreamLifecycle(const common::Context& ctx, clients::ApiClient& api, const std::string& name,
                                   const std::string& expandWildcards, models::LifecycleSettings settings);
// One entry per matching data stream (possibly none: the lifecycle is gone); none on 404. An answer
// without "data_streams" is an error.
Found<std::vector<models::DataStreamLifecycle>> GetDataStreamLifecycle(const common::Context& ctx,
                                                                       clients::ApiClient& api, const std::string& name,
                                                                       const std::string& expandWildcards);
Diagnostics DeleteDataStreamLifecycle(const common::Context& ctx, clients::ApiClient& api, const std::string& name,
                                      const std::string& expandWildcards);

// ---- lifecycle policies and templates ----------------------------------------------------------

// The body is {"policy": <policy>}; the name goes into the path only.
Diagnostics PutIlm(const common::Context& ctx, clients::ApiClient& api, const models::Policy& policy);
// The policy's Name is left empty; a successful answer without the name is an error.
Found<models::PolicyDefinition> GetIlm(const common::Context& ctx, clients::ApiClient& api, const std::string& name);
Diagnostics DeleteIlm(const common::Context& ctx, clients::ApiClient& api, const std::string& name);

Diagnostics PutComponentTemplate(const common::Context& ctx, clients::ApiClient& api,
                                 const models::ComponentTemplate& tmpl);
// Exactly one template must come back; its name is the answer's.
Found<models::ComponentTemplateResponse> GetComponentTemplate(const common::Context& ctx, clients::ApiClient& api,
                                                              const std::string& name);
Diagnostics DeleteComponentTemplate(const common::Context& ctx, clients::ApiClient& api, const std::string& name);

Diagnostics PutIndexTemplate(const common::Context& ctx, clients::ApiClient& api, const models::IndexTemplate& tmpl);
Found<models::IndexTemplateResponse> GetIndexTemplate(const common::Context& ctx, clients::ApiClient& api,
                                                      const std::string& name);
Diagnostics DeleteIndexTemplate(const common::Context& ctx, clients::ApiClient& api, const std::string& name);

// ---- users, roles, role mappings ----------------------------------------------------------------

Diagnostics PutUser(const common::Context& ctx, clients::ApiClient& api, const models::User& user);
// The returned user's Username is empty: the caller knows it.
Found<models::User> GetUser(const common::Context& ctx, clients::ApiClient& api, const std::string& username);
Diagnostics DeleteUser(const common::Context& ctx, clients::ApiClient& api, const std::string& username);
Diagnostics EnableUser(const common::Context& ctx, clients::ApiClient& api, const std::string& username);
Diagnostics DisableUser(const common::Context& ctx, clients::ApiClient& api, const std::string& username);
Diagnostics ChangeUserPassword(const common::Context& ctx, clients::ApiClient& api, const std::string& username,
                               const models::UserPassword& password);

Diagnostics PutRole(const common::Context& ctx, clients::ApiClient& api, const models::Role& role);
Found<models::Role> GetRole(const common::Context& ctx, clients::ApiClient& api, const std::string& name);
Diagnostics DeleteRole(const common::Context& ctx, clients::ApiClient& api, const std::string& name);

Diagnostics PutRoleMapping(const common::Context& ctx, clients::ApiClient& api, const models::RoleMapping& mapping);
// The returned mapping carries the requested name.
Found<models::RoleMapping> GetRoleMapping(const common::Context& ctx, clients::ApiClient& api, const std::string& name);
Diagnostics DeleteRoleMapping(const common::Context& ctx, clients::ApiClient& api, const std::string& name);

// ---- API keys ------------------------------------------------------------------------------------

// An answer with the key's id but without its secret is an error given beside the key: it was made,
// and the caller keeps its id. Nothing is sent once `ctx` is done.
Found<models::ApiKeyCreateResponse> CreateApiKey(const common::Context& ctx, clients::ApiClient& api,
                                                 const models::ApiKey& key);
// Sends only the role descriptors and the metadata to the key's ID: each left out when absent, sent as
// {} when given empty (which clears it). `clear_dropped` adds what the configuration stopped writing:
// the server keeps what an update does not name.
Diagnostics UpdateApiKey(const common::Context& ctx, clients::ApiClient& api, models::ApiKey key,
                         const std::function<Diagnostics(nlohmann::json& body)>& clear_dropped = {});
// Exactly one key is expected in the answer.
Found<models::ApiKeyResponse> GetApiKey(const common::Context& ctx, clients::ApiClient& api, const std::string& id);
// Invalidates the key; the server keeps listing it as invalidated.
Diagnostics DeleteApiKey(const common::Context& ctx, clients::ApiClient& api, const std::string& id);

// ---- data processing ----------------------------------------------------------------------------

Diagnostics PutIngestPipeline(const common::Context& ctx, clients::ApiClient& api,
                              const models::IngestPipeline& pipeline);
// An answer that lacks the pipeline, or its processors, is an error.
Found<models::IngestPipeline> GetIngestPipeline(const common::Context& ctx, clients::ApiClient& api,
                                                const std::string& name);
Diagnostics DeleteIngestPipeline(const common::Context& ctx, clients::ApiClient& api, const std::string& name);

Diagnostics PutPipewickPipeline(const common::Context& ctx, clients::ApiClient& api,
                                const models::PipewickPipeline& pipeline);
Found<models::PipewickPipeline> GetPipewickPipeline(const common::Context& ctx, clients::ApiClient& api,
                                                    const std::string& id);
Diagnostics DeletePipewickPipeline(const common::Context& ctx, clients::ApiClient& api, const std::string& id);

// The policy type is detected from the answer ("range", then "match", then "geo_match"); the query
// comes back as compact JSON text, "null" when the policy has none. An empty policy list is absence;
// an answer without the list is an error.
Found<models::EnrichPolicy> GetEnrichPolicy(const common::Context& ctx, clients::ApiClient& api,
                                            const std::string& name);
// A query text that is not JSON is logged and left out of the body.
Diagnostics PutEnrichPolicy(const common::Context& ctx, clients::ApiClient& api, const models::EnrichPolicy& policy);
Diagnostics DeleteEnrichPolicy(const common::Context& ctx, clients::ApiClient& api, const std::string& name);
// Runs the policy and waits for the run; anything but status 200 with phase "COMPLETE" is an error.
Diagnostics ExecuteEnrichPolicy(const common::Context& ctx, clients::ApiClient& api, const std::string& name);

struct PutTransformParams {
  bool DeferValidation = false;
  std::chrono::nanoseconds Timeout{0};
};
struct UpdateTransformParams {
  bool DeferValidation = false;
  std::chrono::nanoseconds Timeout{0};
  bool Enabled = false;
  bool ApplyEnabled = false;  // start or stop after the update at all
  // The engine's update keeps what it is not given: this adds to the body, in the forms its parser
  // takes, what the configuration stopped writing (none: nothing is added).
  std::function<Diagnostics(nlohmann::json& body)> ClearDropped;
};

// Put and update refuse servers below MinSupportedTransformVersion and send the timeout only from
// MinSupportedTimeoutVersion on. The put leaves the transform stopped, so that its creator can record
// it before it is started; the update then starts or stops it as asked.
Diagnostics PutTransform(const common::Context& ctx, clients::ApiClient& api, const models::Transform& t,
                         const PutTransformParams& params);
// The timeout is sent as the put sends it.
Diagnostics StartTransform(const common::Context& ctx, clients::ApiClient& api, const std::string& name,
                           std::chrono::nanoseconds timeout);
Diagnostics UpdateTransform(const common::Context& ctx, clients::ApiClient& api, const models::Transform& t,
                            const UpdateTransformParams& params);
Found<models::Transform> GetTransform(const common::Context& ctx, clients::ApiClient& api, const std::string& name);
// A 404 here is an error, not absence.
Found<models::TransformStats> GetTransformStats(const common::Context& ctx, clients::ApiClient& api,
                                                const std::string& name);
// Always with force, also for a running transform.
Diagnostics DeleteTransform(const common::Context& ctx, clients::ApiClient& api, const std::string& name);

// The body is the definition alone; the active flag goes as the query value "active".
Diagnostics PutWatch(const common::Context& ctx, clients::ApiClient& api, const models::Watch& watch);
Found<models::Watch> GetWatch(const common::Context& ctx, clients::ApiClient& api, const std::string& id);
Diagnostics DeleteWatch(const common::Context& ctx, clients::ApiClient& api, const std::string& id);

}  // namespace clients::ferrisk
