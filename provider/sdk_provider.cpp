// The older-style provider.
#include "internal/clients/api_client.h"
#include "internal/connection/connection.h"
#include "internal/ferrisk/cluster/cluster.h"
#include "internal/ferrisk/cluster/script.h"
#include "internal/ferrisk/cluster/settings.h"
#include "internal/ferrisk/cluster/slm.h"
#include "internal/ferrisk/cluster/snapshot_repository.h"
#include "internal/ferrisk/enrich/enrich.h"
#include "internal/ferrisk/index/index_management.h"
#include "internal/ferrisk/ingest/ingest.h"
#include "internal/ferrisk/pipewick/pipewick.h"
#include "internal/ferrisk/security/roles.h"
#include "internal/ferrisk/security/security.h"
#include "internal/ferrisk/security/system_user.h"
#include "internal/ferrisk/transform/transform.h"
#include "internal/ferrisk/watcher/watcher.h"
#include "internal/pravine/pravine.h"
#include "provider/provider.h"

namespace provider {
namespace {

// Every non-empty description of the older-style schemas (the provider's and those of its
// resources and data sources) is declared as Markdown; set at start-up, before any schema is served.
const bool kMarkdownDescriptions = [] {
  // The initialiser runs for its effect on the sdk's global setting. The bool exists only to give
  // it something to initialise, so it must stay even though nothing reads it.
  sdk::schema::SetDescriptionKind(sdk::schema::StringKind::StringMarkdown);
  return true;
}();

}  // namespace

// Fills in the tables and stores the configure function; the user's settings arrive later, through
// that function. ProtoV6ProviderServerFactory calls this once and puts a single protocol-5 server
// around the result, so the object made here serves the whole run.
std::shared_ptr<sdk::schema::Provider> New(const std::string& version) {
  auto p = std::make_shared<sdk::schema::Provider>();
  // Must stay equal to the blocks in Provider::Schema. The "tavrin" block is needed for that
  // reason although ResourcesMap below has no tavrin entry: the joined server compares whole
  // provider schemas, not just the parts that each side uses.
  p->Schema = {
      {"ferrisk", connection::GetFkConnectionSchema("ferrisk", true)},
      {"pravine", connection::GetPravineConnectionSchema()},
      {"tavrin", connection::GetTavrinConnectionSchema()},
  };
  // Data sources and resources enter these maps with the types that implement them.
  p->DataSourcesMap = {
      {"orvalis_ferrisk_security_user", ferrisk::security::DataSourceUser()},
      {"orvalis_ferrisk_info", ferrisk::cluster::DataSourceClusterInfo()},
      {"orvalis_ferrisk_security_role", ferrisk::security::DataSourceRole()},
      {"orvalis_ferrisk_security_role_mapping", ferrisk::security::DataSourceRoleMapping()},
      {"orvalis_ferrisk_index_template", ferrisk::index::DataSourceTemplate()},
      {"orvalis_ferrisk_snapshot_repository", ferrisk::cluster::DataSourceSnapshotRespository()},
      {"orvalis_ferrisk_enrich_policy", ferrisk::enrich::DataSourceEnrichPolicy()},
      {"orvalis_pravine_action_connector", pravine::DataSourceConnector()},
      {"orvalis_pravine_security_role", pravine::DataSourceRole()},
  };
  // Adds the ingest processor data sources to the fixed ones. It has to follow the assignment
  // above, which replaces the whole map. emplace leaves an existing key alone, so a processor
  // named like a fixed entry would be dropped without an error. Moving out of d is fine because
  // the returned collection lives only for this loop.
  for (auto& [name, d] : ferrisk::ingest::DataSourceProcessors()) p->DataSourcesMap.emplace(name, std::move(d));
  // The key is the full type name that users write, so renaming one breaks their configurations
  // and state. Names served by Provider::Resources must stay out of this map. The same key may
  // appear in DataSourcesMap, as orvalis_ferrisk_security_user does, because resources and data
  // sources are looked up separately.
  p->ResourcesMap = {
      {"orvalis_ferrisk_security_user", ferrisk::security::ResourceUser()},
      {"orvalis_ferrisk_security_role", ferrisk::security::ResourceRole()},
      {"orvalis_ferrisk_security_role_mapping", ferrisk::security::ResourceRoleMapping()},
      {"orvalis_ferrisk_script", ferrisk::cluster::ResourceScript()},
      {"orvalis_ferrisk_cluster_settings", ferrisk::cluster::ResourceSettings()},
      {"orvalis_ferrisk_security_system_user", ferrisk::security::ResourceSystemUser()},
      {"orvalis_ferrisk_index_lifecycle", ferrisk::index::ResourceIlm()},
      {"orvalis_ferrisk_component_template", ferrisk::index::ResourceComponentTemplate()},
      {"orvalis_ferrisk_index_template", ferrisk::index::ResourceTemplate()},
      {"orvalis_ferrisk_data_stream", ferrisk::index::ResourceDataStream()},
      {"orvalis_ferrisk_snapshot_repository", ferrisk::cluster::ResourceSnapshotRepository()},
      {"orvalis_ferrisk_snapshot_lifecycle", ferrisk::cluster::ResourceSlm()},
      {"orvalis_ferrisk_ingest_pipeline", ferrisk::ingest::ResourceIngestPipeline()},
      {"orvalis_ferrisk_enrich_policy", ferrisk::enrich::ResourceEnrichPolicy()},
      {"orvalis_ferrisk_transform", ferrisk::transform::ResourceTransform()},
      {"orvalis_ferrisk_watch", ferrisk::watcher::ResourceWatch()},
      {"orvalis_ferrisk_pipewick_pipeline", ferrisk::pipewick::ResourcePipewickPipeline()},
      {"orvalis_pravine_space", pravine::ResourceSpace()},
      {"orvalis_pravine_alerting_rule", pravine::ResourceAlertingRule()},
      {"orvalis_pravine_action_connector", pravine::ResourceActionConnector()},
      {"orvalis_pravine_security_role", pravine::ResourceRole()},
      {"orvalis_pravine_slo", pravine::ResourceSlo()},
  };
  // The newer provider builds its clients separately, in Provider::Configure, from the same user
  // configuration. A change to how settings are read therefore has to be made on both paths, or
  // resources of the two styles would connect differently.
  p->ConfigureContextFunc = clients::NewApiClientFuncFromSDK(version);
  return p;
}

}  // namespace provider
