// The newer-style provider.
#include "internal/clients/api_client.h"
#include "internal/clients/config/config.h"
#include "internal/connection/connection.h"
#include "internal/ferrisk/index/data_stream_lifecycle/data_stream_lifecycle.h"
#include "internal/ferrisk/index/index/index.h"
#include "internal/ferrisk/index/indices/indices.h"
#include "internal/ferrisk/security/api_key/api_key.h"
#include "internal/pravine/data_view/data_view.h"
#include "internal/pravine/import_saved_objects/import_saved_objects.h"
#include "internal/pravine/spaces/spaces.h"
#include "internal/pravine/synthetics/private_location/private_location.h"
#include "internal/pravine/synthetics/synthetics.h"
#include "internal/tavrin/agent_policy/agent_policy.h"
#include "internal/tavrin/enrollment_tokens/enrollment_tokens.h"
#include "internal/tavrin/integration/integration.h"
#include "internal/tavrin/integration_ds/integration_ds.h"
#include "internal/tavrin/integration_policy/integration_policy.h"
#include "internal/tavrin/output/output.h"
#include "internal/tavrin/server_host/server_host.h"
#include "provider/provider.h"

namespace provider {

// TypeName is the prefix that the type names share, as in "orvalis" and "orvalis_ferrisk_index".
// The version is the one main passes in through the factory.
void Provider::Metadata(const common::Context&, const framework::provider::MetadataRequest&,
                        framework::provider::MetadataResponse* resp) {
  resp->TypeName = kTypeName;
  resp->Version = version_;
}

// These three blocks must describe the same configuration as the Schema map filled by New in
// sdk_provider.cpp, because one server joins both providers and reports a difference as a
// diagnostic. An attribute added to one side's "ferrisk" block, say, has to be added to the
// other's as well.
void Provider::Schema(const common::Context&, const framework::provider::SchemaRequest&,
                      framework::provider::SchemaResponse* resp) {
  resp->Schema = framework::schema::Schema{.Blocks = {
                                               {"ferrisk", connection::GetFkFWConnectionBlock("ferrisk", true)},
                                               {"pravine", connection::GetPvFWConnectionBlock()},
                                               {"tavrin", connection::GetTavrinFWConnectionBlock()},
                                           }};
}

// Works in two stages, each of which can stop it: the configuration is decoded into cfg, then the
// API clients are built from it. Resources and data sources receive the holder only when neither
// stage reported an error.
void Provider::Configure(const common::Context& ctx, const framework::provider::ConfigureRequest& req,
                         framework::provider::ConfigureResponse* resp) {
  clients::config::ProviderConfiguration cfg;
  resp->Diagnostics.Append(req.Config.Get(ctx, &cfg));
  // Only errors stop here; warnings stay in the response and the work goes on. Without this return
  // a partly decoded cfg would reach the client builder.
  if (resp->Diagnostics.HasError()) return;
  auto [holder, diags] = clients::NewApiClientFromFramework(ctx, cfg.Ferrisk, cfg.Pravine, cfg.Tavrin, version_);
  // Appended before the check, so that warnings from building the clients reach the user even when
  // it succeeds.
  resp->Diagnostics.Append(diags);
  if (resp->Diagnostics.HasError()) return;
  // Data sources and resources get the same holder, so both work with the same clients.
  resp->DataSourceData = holder;
  resp->ResourceData = holder;
}

// Each entry makes a new data source whenever it is called. The list itself holds no type names:
// the trailing comments are for readers only, whereas in the older provider's maps the name is the
// key.
std::vector<framework::datasource::Factory> Provider::DataSources(const common::Context&) {
  // Entries join with the data sources that implement them.
  return {
      [] { return ferrisk::index::indices::NewDataSource(); },    // orvalis_ferrisk_indices
      [] { return pravine::spaces::NewDataSource(); },            // orvalis_pravine_spaces
      [] { return tavrin::enrollment_tokens::NewDataSource(); },  // orvalis_tavrin_enrollment_tokens
      [] { return tavrin::integration_ds::NewDataSource(); },     // orvalis_tavrin_integration
  };
}

// A type name belongs either here or in the older provider's ResourcesMap, since the joined schema
// has one entry for each name. Data sources are counted apart, so orvalis_tavrin_integration can
// stand in both lists of this provider.
std::vector<framework::resource::Factory> Provider::Resources(const common::Context&) {
  // Entries join with the resources that implement them.
  return {
      [] { return pravine::import_saved_objects::NewResource(); },  // orvalis_pravine_import_saved_objects
      [] { return pravine::data_view::NewResource(); },             // orvalis_pravine_data_view
      [] {
        return pravine::synthetics::private_location::NewResource();
      },                                                         // orvalis_pravine_synthetics_private_location
      [] { return ferrisk::index::index::NewResource(); },       // orvalis_ferrisk_index
      [] { return pravine::synthetics::NewResource(); },         // orvalis_pravine_synthetics_monitor
      [] { return ferrisk::security::api_key::NewResource(); },  // orvalis_ferrisk_security_api_key
      [] { return ferrisk::index::data_stream_lifecycle::NewResource(); },  // orvalis_ferrisk_data_stream_lifecycle
      [] { return tavrin::agent_policy::NewResource(); },                   // orvalis_tavrin_agent_policy
      [] { return tavrin::integration::NewResource(); },                    // orvalis_tavrin_integration
      [] { return tavrin::integration_policy::NewResource(); },             // orvalis_tavrin_integration_policy
      [] { return tavrin::output::NewResource(); },                         // orvalis_tavrin_output
      [] { return tavrin::server_host::NewResource(); },                    // orvalis_tavrin_server_host
  };
}

}  // namespace provider
