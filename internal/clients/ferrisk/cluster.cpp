// Cluster-level operations: the cluster identity, snapshot repositories, snapshot lifecycle
// policies, cluster settings and stored scripts.
#include "internal/clients/ferrisk/call.h"

#include "internal/models/index.h"
#include "internal/models/objects.h"

namespace clients::ferrisk {

namespace {

// The stored-script document: {"script": {...}}.
struct ScriptWrapper {
  std::optional<models::Script> Script;
};

// One entry of the snapshot-lifecycle answer.
struct SnapshotPolicyWrapper {
  models::SnapshotPolicy Policy;
};

}  // namespace
}  // namespace clients::ferrisk

namespace models {
namespace ferrisk = ::clients::ferrisk;  // the records keep their names in messages
MODELS_RECORD(ferrisk::ScriptWrapper);
MODELS_RECORD(ferrisk::SnapshotPolicyWrapper);
MODELS_FIELDS(ferrisk::ScriptWrapper, MODELS_FIELD("script", Script, kOmitEmpty));
MODELS_FIELDS(ferrisk::SnapshotPolicyWrapper, MODELS_FIELD("policy", Policy, kAlways));
}  // namespace models

namespace clients::ferrisk {

Found<models::ClusterInfo> GetClusterInfo(const common::Context& ctx, clients::ApiClient& api) {
  const std::string summary = "Unable to connect to the Ferrisk cluster";
  auto [body, d] = detail::Read(api, summary, false, [&](ferriskclient::Client& c) {
    return c.API.Info(ferriskclient::fkapi::Info::WithContext(ctx));
  });
  if (!body) return {std::nullopt, d};
  models::ClusterInfo info;
  auto parsed = models::UnmarshalParsed(*body, info);
  if (!parsed.ok()) return {std::nullopt, utils::FromErr(parsed.error())};
  // A node always names itself, its cluster and its version: without them it is a blank cluster.
  if (auto m = detail::Lacking(*parsed, {"name", "cluster_name", "cluster_uuid", "version.number"})) {
    return {std::nullopt, detail::HoldsNo(summary, *m)};
  }
  return {std::move(info), Diagnostics{}};
}

Diagnostics PutSnapshotRepository(const common::Context& ctx, clients::ApiClient& api,
                                  const models::SnapshotRepository& repo) {
  auto body = models::Marshal(repo);
  if (!body.ok()) return utils::FromErr(body.error());
  return detail::Write(api, "Unable to create or update the snapshot repository", [&](ferriskclient::Client& c) {
    // The server reads `verify` from the query string only.
    return c.API.Snapshot.CreateRepository(repo.Name, *body,
                                           ferriskclient::fkapi::SnapshotCreateRepository::WithContext(ctx),
                                           ferriskclient::fkapi::SnapshotCreateRepository::WithVerify(repo.Verify));
  });
}

Found<models::SnapshotRepository> GetSnapshotRepository(const common::Context& ctx, clients::ApiClient& api,
                                                        const std::string& name) {
  const std::string summary = "Unable to get the information about snapshot repository: " + name;
  auto [body, d] = detail::Read(api, summary, true, [&](ferriskclient::Client& c) {
    return c.API.Snapshot.GetRepository(ferriskclient::fkapi::SnapshotGetRepository::WithRepository({name}),
                                        ferriskclient::fkapi::SnapshotGetRepository::WithContext(ctx));
  });
  if (!body) return {std::nullopt, d};
  std::map<std::string, models::SnapshotRepository> repos;
  auto parsed = models::UnmarshalParsed(*body, repos);
  if (!parsed.ok()) return {std::nullopt, utils::FromErr(parsed.error())};
  auto it = repos.find(name);
  if (it == repos.end()) {
    Diagnostics miss;
    miss.AddError("Unable to find requested repository",
                  "Repository \"" + name + "\" is missing in the FK API response");
    return {std::nullopt, miss};
  }
  // A repository is of a type; without one it would read as a repository of none.
  if (auto m = detail::Lacking(parsed->at(name), {"type"}, name)) return {std::nullopt, detail::HoldsNo(summary, *m)};
  if (it->second.Name.empty()) it->second.Name = name;
  return {std::move(it->second), Diagnostics{}};
}

Diagnostics DeleteSnapshotRepository(const common::Context& ctx, clients::ApiClient& api, const std::string& name) {
  return detail::Delete(api, "Unable to delete snapshot repository: " + name, [&](ferriskclient::Client& c) {
    return c.API.Snapshot.DeleteRepository({name}, ferriskclient::fkapi::SnapshotDeleteRepository::WithContext(ctx));
  });
}

Diagnostics PutSlm(const common::Context& ctx, clients::ApiClient& api, const models::SnapshotPolicy& policy) {
  auto body = models::Marshal(policy);
  if (!body.ok()) return utils::FromErr(body.error());
  return detail::Write(api, "Unable to create or update the SLM", [&](ferriskclient::Client& c) {
    return c.API.SlmPutLifecycle(policy.Id, ferriskclient::fkapi::SlmPutLifecycle::WithBody(*body),
                                 ferriskclient::fkapi::SlmPutLifecycle::WithContext(ctx));
  });
}

Found<models::SnapshotPolicy> GetSlm(const common::Context& ctx, clients::ApiClient& api, const std::string& id) {
  const std::string summary = "Unable to get SLM policy from FK API";
  auto [body, d] = detail::Read(api, summary, true, [&](ferriskclient::Client& c) {
    return c.API.SlmGetLifecycle(ferriskclient::fkapi::SlmGetLifecycle::WithPolicyID({id}),
                                 ferriskclient::fkapi::SlmGetLifecycle::WithContext(ctx));
  });
  if (!body) return {std::nullopt, d};
  std::map<std::string, SnapshotPolicyWrapper> policies;
  auto parsed = models::UnmarshalParsed(*body, policies);
  if (!parsed.ok()) return {std::nullopt, utils::FromErr(parsed.error())};
  auto it = policies.find(id);
  if (it == policies.end()) {
    Diagnostics miss;
    miss.AddError("Unable to find the SLM policy in the response",
                  "Unable to find \"" + id + "\" policy in the FK API response.");
    return {std::nullopt, miss};
  }
  // What every policy is made of: when, into which repository, under which snapshot name.
  if (auto m = detail::Lacking(parsed->at(id), {"policy.schedule", "policy.repository", "policy.name"}, id)) {
    return {std::nullopt, detail::HoldsNo(summary, *m)};
  }
  return {std::move(it->second.Policy), Diagnostics{}};
}

Diagnostics DeleteSlm(const common::Context& ctx, clients::ApiClient& api, const std::string& id) {
  return detail::Delete(api, "Unable to delete SLM policy: " + id, [&](ferriskclient::Client& c) {
    return c.API.SlmDeleteLifecycle(id, ferriskclient::fkapi::SlmDeleteLifecycle::WithContext(ctx));
  });
}

Diagnostics PutSettings(const common::Context& ctx, clients::ApiClient& api, const nlohmann::json& settings) {
  auto body = models::Marshal(settings);
  if (!body.ok()) return utils::FromErr(body.error());
  return detail::Write(api, "Unable to update cluster settings.", [&](ferriskclient::Client& c) {
    return c.API.Cluster.PutSettings(*body, ferriskclient::fkapi::ClusterPutSettings::WithContext(ctx));
  });
}

Found<nlohmann::json> GetSettings(const common::Context& ctx, clients::ApiClient& api) {
  const std::string summary = "Unable to read cluster settings.";
  auto [body, d] = detail::Read(api, summary, false, [&](ferriskclient::Client& c) {
    return c.API.Cluster.GetSettings(ferriskclient::fkapi::ClusterGetSettings::WithFlatSettings(true),
                                     ferriskclient::fkapi::ClusterGetSettings::WithContext(ctx));
  });
  if (!body) return {std::nullopt, d};
  auto parsed = models::ParseJson(*body);
  if (!parsed.ok()) return {std::nullopt, utils::FromErr(parsed.error())};
  // The server answers both scopes, if only as {}: without one, every setting there would read as
  // removed.
  if (auto m = detail::Lacking(*parsed, {"persistent", "transient"})) {
    return {std::nullopt, detail::HoldsNo(summary, *m)};
  }
  return {std::move(*parsed), Diagnostics{}};
}

Found<models::Script> GetScript(const common::Context& ctx, clients::ApiClient& api, const std::string& id) {
  const std::string summary = "Unable to get stored script: " + id;
  auto [body, d] = detail::Read(api, summary, true, [&](ferriskclient::Client& c) {
    return c.API.GetScript(id, ferriskclient::fkapi::GetScript::WithContext(ctx));
  });
  if (!body) return {std::nullopt, d};
  ScriptWrapper w;
  auto parsed = models::UnmarshalParsed(*body, w);
  if (!parsed.ok()) return {std::nullopt, utils::FromErr(parsed.error())};
  // A script that is gone is a 404: a success without the script (or without its language and
  // source) holds none, and is no proof that it is gone.
  if (auto m = detail::Lacking(*parsed, {"script.lang", "script.source"})) {
    return {std::nullopt, detail::HoldsNo(summary, *m)};
  }
  return {std::move(w.Script), Diagnostics{}};
}

Diagnostics PutScript(const common::Context& ctx, clients::ApiClient& api, const models::Script& script) {
  ScriptWrapper w{script};
  auto body = models::Marshal(w);
  if (!body.ok()) return utils::FromErr(body.error());
  return detail::Write(api, "Unable to put stored script", [&](ferriskclient::Client& c) {
    return c.API.PutScript(script.ID, *body, ferriskclient::fkapi::PutScript::WithContext(ctx),
                           ferriskclient::fkapi::PutScript::WithScriptContext(script.Context));
  });
}

Diagnostics DeleteScript(const common::Context& ctx, clients::ApiClient& api, const std::string& id) {
  return detail::Delete(api, "Unable to delete script: " + id, [&](ferriskclient::Client& c) {
    return c.API.DeleteScript(id, ferriskclient::fkapi::DeleteScript::WithContext(ctx));
  });
}

}  // namespace clients::ferrisk

namespace clients::ferrisk {

const clients::Version& MinSupportedTransformVersion() {
  static const clients::Version v = *clients::Version::Parse("7.2.0");
  return v;
}
const clients::Version& MinSupportedTimeoutVersion() {
  static const clients::Version v = *clients::Version::Parse("7.17.0");
  return v;
}

}  // namespace clients::ferrisk
