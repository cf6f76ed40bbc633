// The generated table against the published layout of the endpoint table: for every row present, its
// table field, endpoint type and positional arguments (field and kind, in call order).
#include <algorithm>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "libs/ferrisk-client/fkapi/api._.h"

namespace {

struct Row {
  std::string type;
  std::vector<std::pair<std::string, std::string>> args;
};

const std::string S = "string", L = "string list", B = "body stream", I = "optional integer";

const std::map<std::string, Row>& Layout() {
  static const std::map<std::string, Row> rows = {
      // Cluster
      {"Cluster.DeleteComponentTemplate", {"ClusterDeleteComponentTemplate", {{"Name", S}}}},
      {"Cluster.ExistsComponentTemplate", {"ClusterExistsComponentTemplate", {{"Name", S}}}},
      {"Cluster.GetComponentTemplate", {"ClusterGetComponentTemplate", {}}},
      {"Cluster.GetSettings", {"ClusterGetSettings", {}}},
      {"Cluster.PutComponentTemplate", {"ClusterPutComponentTemplate", {{"Name", S}, {"Body", B}}}},
      {"Cluster.PutSettings", {"ClusterPutSettings", {{"Body", B}}}},
      // Indices
      {"Indices.CreateDataStream", {"IndicesCreateDataStream", {{"Name", S}}}},
      {"Indices.Create", {"IndicesCreate", {{"Index", S}}}},
      {"Indices.DeleteAlias", {"IndicesDeleteAlias", {{"Index", L}, {"Name", L}}}},
      {"Indices.DeleteDataLifecycle", {"IndicesDeleteDataLifecycle", {{"Name", L}}}},
      {"Indices.DeleteDataStream", {"IndicesDeleteDataStream", {{"Name", L}}}},
      {"Indices.DeleteIndexTemplate", {"IndicesDeleteIndexTemplate", {{"Name", S}}}},
      {"Indices.Delete", {"IndicesDelete", {{"Index", L}}}},
      {"Indices.GetDataLifecycle", {"IndicesGetDataLifecycle", {{"Name", L}}}},
      {"Indices.GetDataStream", {"IndicesGetDataStream", {}}},
      {"Indices.GetIndexTemplate", {"IndicesGetIndexTemplate", {}}},
      {"Indices.Get", {"IndicesGet", {{"Index", L}}}},
      {"Indices.PutAlias", {"IndicesPutAlias", {{"Index", L}, {"Name", S}}}},
      {"Indices.PutDataLifecycle", {"IndicesPutDataLifecycle", {{"Name", L}}}},
      {"Indices.PutIndexTemplate", {"IndicesPutIndexTemplate", {{"Name", S}, {"Body", B}}}},
      {"Indices.PutMapping", {"IndicesPutMapping", {{"Index", L}, {"Body", B}}}},
      {"Indices.PutSettings", {"IndicesPutSettings", {{"Body", B}}}},
      {"Indices.Close", {"IndicesClose", {{"Index", L}}}},
      {"Indices.DataStreamsStats", {"IndicesDataStreamsStats", {}}},
      {"Indices.Exists", {"IndicesExists", {{"Index", L}}}},
      {"Indices.ExistsAlias", {"IndicesExistsAlias", {{"Name", L}}}},
      {"Indices.ExistsIndexTemplate", {"IndicesExistsIndexTemplate", {{"Name", S}}}},
      {"Indices.ExplainDataLifecycle", {"IndicesExplainDataLifecycle", {{"Index", S}}}},
      {"Indices.GetAlias", {"IndicesGetAlias", {}}},
      {"Indices.GetFieldMapping", {"IndicesGetFieldMapping", {{"Fields", L}}}},
      {"Indices.GetMapping", {"IndicesGetMapping", {}}},
      {"Indices.GetSettings", {"IndicesGetSettings", {}}},
      {"Indices.MigrateToDataStream", {"IndicesMigrateToDataStream", {{"Name", S}}}},
      {"Indices.ModifyDataStream", {"IndicesModifyDataStream", {{"Body", B}}}},
      {"Indices.Open", {"IndicesOpen", {{"Index", L}}}},
      {"Indices.PromoteDataStream", {"IndicesPromoteDataStream", {{"Name", S}}}},
      {"Indices.ReloadSearchAnalyzers", {"IndicesReloadSearchAnalyzers", {{"Index", L}}}},
      {"Indices.SimulateIndexTemplate", {"IndicesSimulateIndexTemplate", {{"Name", S}}}},
      {"Indices.SimulateTemplate", {"IndicesSimulateTemplate", {}}},
      {"Indices.Unfreeze", {"IndicesUnfreeze", {{"Index", S}}}},
      {"Indices.UpdateAliases", {"IndicesUpdateAliases", {{"Body", B}}}},
      // Ingest
      {"Ingest.DeletePipeline", {"IngestDeletePipeline", {{"PipelineID", S}}}},
      {"Ingest.GetPipeline", {"IngestGetPipeline", {}}},
      {"Ingest.PutPipeline", {"IngestPutPipeline", {{"PipelineID", S}, {"Body", B}}}},
      {"Ingest.ProcessorGrok", {"IngestProcessorGrok", {}}},
      {"Ingest.Simulate", {"IngestSimulate", {{"Body", B}}}},
      // Snapshot
      {"Snapshot.CreateRepository", {"SnapshotCreateRepository", {{"Repository", S}, {"Body", B}}}},
      {"Snapshot.DeleteRepository", {"SnapshotDeleteRepository", {{"Repository", L}}}},
      {"Snapshot.GetRepository", {"SnapshotGetRepository", {}}},
      {"Snapshot.CleanupRepository", {"SnapshotCleanupRepository", {{"Repository", S}}}},
      {"Snapshot.RepositoryAnalyze", {"SnapshotRepositoryAnalyze", {{"Repository", S}}}},
      {"Snapshot.RepositoryVerifyIntegrity", {"SnapshotRepositoryVerifyIntegrity", {{"Repository", S}}}},
      {"Snapshot.VerifyRepository", {"SnapshotVerifyRepository", {{"Repository", S}}}},
      // ILM
      {"ILM.DeleteLifecycle", {"ILMDeleteLifecycle", {{"Policy", S}}}},
      {"ILM.GetLifecycle", {"ILMGetLifecycle", {}}},
      {"ILM.PutLifecycle", {"ILMPutLifecycle", {{"Policy", S}}}},
      {"ILM.ExplainLifecycle", {"ILMExplainLifecycle", {{"Index", S}}}},
      {"ILM.GetStatus", {"ILMGetStatus", {}}},
      {"ILM.MigrateToDataTiers", {"ILMMigrateToDataTiers", {}}},
      {"ILM.MoveToStep", {"ILMMoveToStep", {{"Index", S}}}},
      {"ILM.RemovePolicy", {"ILMRemovePolicy", {{"Index", S}}}},
      {"ILM.Retry", {"ILMRetry", {{"Index", S}}}},
      {"ILM.Start", {"ILMStart", {}}},
      {"ILM.Stop", {"ILMStop", {}}},
      // Security
      {"Security.ChangePassword", {"SecurityChangePassword", {{"Body", B}}}},
      {"Security.CreateAPIKey", {"SecurityCreateAPIKey", {{"Body", B}}}},
      {"Security.DeleteRoleMapping", {"SecurityDeleteRoleMapping", {{"Name", S}}}},
      {"Security.DeleteRole", {"SecurityDeleteRole", {{"Name", S}}}},
      {"Security.DeleteUser", {"SecurityDeleteUser", {{"Username", S}}}},
      {"Security.DisableUser", {"SecurityDisableUser", {{"Username", S}}}},
      {"Security.EnableUser", {"SecurityEnableUser", {{"Username", S}}}},
      {"Security.GetAPIKey", {"SecurityGetAPIKey", {}}},
      {"Security.GetRoleMapping", {"SecurityGetRoleMapping", {}}},
      {"Security.GetRole", {"SecurityGetRole", {}}},
      {"Security.GetUser", {"SecurityGetUser", {}}},
      {"Security.InvalidateAPIKey", {"SecurityInvalidateAPIKey", {{"Body", B}}}},
      {"Security.PutRoleMapping", {"SecurityPutRoleMapping", {{"Name", S}, {"Body", B}}}},
      {"Security.PutRole", {"SecurityPutRole", {{"Name", S}, {"Body", B}}}},
      {"Security.PutUser", {"SecurityPutUser", {{"Username", S}, {"Body", B}}}},
      {"Security.UpdateAPIKey", {"SecurityUpdateAPIKey", {{"DocumentID", S}}}},
      {"Security.BulkDeleteRole", {"SecurityBulkDeleteRole", {{"Body", B}}}},
      {"Security.BulkPutRole", {"SecurityBulkPutRole", {{"Body", B}}}},
      {"Security.BulkUpdateAPIKeys", {"SecurityBulkUpdateAPIKeys", {{"Body", B}}}},
      {"Security.ClearAPIKeyCache", {"SecurityClearAPIKeyCache", {{"Ids", L}}}},
      {"Security.ClearCachedRoles", {"SecurityClearCachedRoles", {{"Name", L}}}},
      {"Security.CreateCrossClusterAPIKey", {"SecurityCreateCrossClusterAPIKey", {{"Body", B}}}},
      {"Security.GrantAPIKey", {"SecurityGrantAPIKey", {{"Body", B}}}},
      {"Security.QueryAPIKeys", {"SecurityQueryAPIKeys", {}}},
      {"Security.QueryRole", {"SecurityQueryRole", {}}},
      {"Security.QueryUser", {"SecurityQueryUser", {}}},
      {"Security.UpdateCrossClusterAPIKey", {"SecurityUpdateCrossClusterAPIKey", {{"DocumentID", S}, {"Body", B}}}},
      // Watcher
      {"Watcher.DeleteWatch", {"WatcherDeleteWatch", {{"WatchID", S}}}},
      {"Watcher.GetWatch", {"WatcherGetWatch", {{"WatchID", S}}}},
      {"Watcher.PutWatch", {"WatcherPutWatch", {{"WatchID", S}}}},
      {"Watcher.AckWatch", {"WatcherAckWatch", {{"WatchID", S}}}},
      {"Watcher.ActivateWatch", {"WatcherActivateWatch", {{"WatchID", S}}}},
      {"Watcher.DeactivateWatch", {"WatcherDeactivateWatch", {{"WatchID", S}}}},
      {"Watcher.ExecuteWatch", {"WatcherExecuteWatch", {}}},
      {"Watcher.QueryWatches", {"WatcherQueryWatches", {}}},
      // Top level
      {"DeleteByQuery", {"DeleteByQuery", {{"Index", L}, {"Body", B}}}},
      {"DeleteByQueryRethrottle", {"DeleteByQueryRethrottle", {{"TaskID", S}, {"RequestsPerSecond", I}}}},
      {"DeleteScript", {"DeleteScript", {{"ScriptID", S}}}},
      {"EnrichDeletePolicy", {"EnrichDeletePolicy", {{"Name", S}}}},
      {"EnrichExecutePolicy", {"EnrichExecutePolicy", {{"Name", S}}}},
      {"EnrichGetPolicy", {"EnrichGetPolicy", {}}},
      {"EnrichPutPolicy", {"EnrichPutPolicy", {{"Name", S}, {"Body", B}}}},
      {"EnrichStats", {"EnrichStats", {}}},
      {"GetScript", {"GetScript", {{"ScriptID", S}}}},
      {"GetScriptContext", {"GetScriptContext", {}}},
      {"GetScriptLanguages", {"GetScriptLanguages", {}}},
      {"Index", {"Index", {{"Index", S}, {"Body", B}}}},
      {"Info", {"Info", {}}},
      {"Ping", {"Ping", {}}},
      {"PipewickDeletePipeline", {"PipewickDeletePipeline", {{"DocumentID", S}}}},
      {"PipewickGetPipeline", {"PipewickGetPipeline", {}}},
      {"PipewickPutPipeline", {"PipewickPutPipeline", {{"DocumentID", S}, {"Body", B}}}},
      {"PutScript", {"PutScript", {{"ScriptID", S}, {"Body", B}}}},
      {"SearchMvt", {"SearchMvt", {{"Index", L}, {"Field", S}, {"X", I}, {"Y", I}, {"Zoom", I}}}},
      {"SlmDeleteLifecycle", {"SlmDeleteLifecycle", {{"PolicyID", S}}}},
      {"SlmGetLifecycle", {"SlmGetLifecycle", {}}},
      {"SlmPutLifecycle", {"SlmPutLifecycle", {{"PolicyID", S}}}},
      {"SlmExecuteLifecycle", {"SlmExecuteLifecycle", {{"PolicyID", S}}}},
      {"SlmExecuteRetention", {"SlmExecuteRetention", {}}},
      {"SlmGetStats", {"SlmGetStats", {}}},
      {"SlmGetStatus", {"SlmGetStatus", {}}},
      {"SlmStart", {"SlmStart", {}}},
      {"SlmStop", {"SlmStop", {}}},
      {"TransformDeleteTransform", {"TransformDeleteTransform", {{"TransformID", S}}}},
      {"TransformGetTransform", {"TransformGetTransform", {}}},
      {"TransformGetTransformStats", {"TransformGetTransformStats", {{"TransformID", S}}}},
      {"TransformPutTransform", {"TransformPutTransform", {{"Body", B}, {"TransformID", S}}}},
      {"TransformStartTransform", {"TransformStartTransform", {{"TransformID", S}}}},
      {"TransformStopTransform", {"TransformStopTransform", {{"TransformID", S}}}},
      {"TransformUpdateTransform", {"TransformUpdateTransform", {{"Body", B}, {"TransformID", S}}}},
      {"TransformGetNodeStats", {"TransformGetNodeStats", {}}},
      {"TransformPreviewTransform", {"TransformPreviewTransform", {}}},
      {"TransformResetTransform", {"TransformResetTransform", {{"TransformID", S}}}},
      {"TransformScheduleNowTransform", {"TransformScheduleNowTransform", {{"TransformID", S}}}},
      {"TransformUpgradeTransforms", {"TransformUpgradeTransforms", {}}},
  };
  return rows;
}

TEST(Table, RowsMatchTheLayout) {
  std::set<std::string> seen;
  for (const auto& e : ferriskclient::fkapi::Endpoints()) {
    std::string field(e.table_field);
    auto it = Layout().find(field);
    // Rows added with later groups are checked by their groups' own tests.
    if (it == Layout().end()) continue;
    EXPECT_EQ(e.type, it->second.type) << field;
    std::vector<std::pair<std::string, std::string>> args;
    for (const auto& a : e.args) args.emplace_back(a.field, a.kind);
    EXPECT_EQ(args, it->second.args) << field;
    seen.insert(field);
  }
  // Every endpoint expected here has a row.
  for (const auto& [field, row] : Layout()) EXPECT_TRUE(seen.count(field)) << field << " has no row";
}

TEST(Table, NamesAndFiles) {
  std::map<std::string, std::pair<std::string, std::string>> want = {
      {"Info", {"info", "api.info"}},
      {"Indices.PutMapping", {"indices.put_mapping", "api.indices.put_mapping"}},
      {"Security.GetUser", {"security.get_user", "api.norrin.security.get_user"}},
      {"ILM.PutLifecycle", {"ilm.put_lifecycle", "api.norrin.ilm.put_lifecycle"}},
      {"PipewickPutPipeline", {"pipewick.put_pipeline", "api.norrin.pipewick.put_pipeline"}},
      {"DeleteScript", {"delete_script", "api.delete_script"}},
      {"Snapshot.CreateRepository", {"snapshot.create_repository", "api.snapshot.create_repository"}},
  };
  for (const auto& e : ferriskclient::fkapi::Endpoints()) {
    auto it = want.find(std::string(e.table_field));
    if (it == want.end()) continue;
    EXPECT_EQ(e.name, it->second.first);
    EXPECT_EQ(e.file, it->second.second);
  }
}

// The table's order: top-level endpoints first (as New fills them), each group in field order.
TEST(Table, Order) {
  std::vector<std::string> got;
  for (const auto& e : ferriskclient::fkapi::Endpoints()) got.emplace_back(e.table_field);
  auto pos = [&](const std::string& f) { return std::find(got.begin(), got.end(), f) - got.begin(); };
  EXPECT_LT(pos("EnrichStats"), pos("Info"));
  EXPECT_LT(pos("TransformUpdateTransform"), pos("Cluster.GetSettings"));
  EXPECT_LT(pos("Indices.CreateDataStream"), pos("Indices.Create"));  // not alphabetical
  EXPECT_LT(pos("Indices.Create"), pos("Ingest.DeletePipeline"));
  EXPECT_LT(pos("ILM.Stop"), pos("Security.ChangePassword"));
  EXPECT_LT(pos("Security.UpdateCrossClusterAPIKey"), pos("Watcher.AckWatch"));
}

// Positional arguments are taken in the order of the table, not of the path.
static_assert(
    std::is_invocable_v<ferriskclient::fkapi::TransformPutTransform, ferriskclient::fkapi::Bytes, std::string>);
static_assert(
    std::is_invocable_v<ferriskclient::fkapi::IndicesDeleteAlias, std::vector<std::string>, std::vector<std::string>>);
static_assert(std::is_invocable_v<ferriskclient::fkapi::IndicesPutAlias, std::vector<std::string>, std::string>);
static_assert(std::is_invocable_v<ferriskclient::fkapi::Info>);

}  // namespace
