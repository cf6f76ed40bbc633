#pragma once
// The API client holder: everything a resource or data source needs to talk to the products, and
// the search-engine cluster's identity, fetched once and cached.
//
// Each provider implementation builds one holder when it is configured and hands it to all its
// resources and data sources; a search-engine resource with its own `ferrisk_connection` block gets
// a per-resource holder for its calls, which reports the identity of the cluster that connection
// reaches.
#include <any>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "internal/clients/composite_id.h"
#include "internal/clients/config/config.h"
#include "internal/clients/version.h"
#include "libs/common/context.h"
#include "libs/framework/diag/diag.h"
#include "libs/framework/types/types.h"
#include "libs/sdk/diag/diag.h"
#include "libs/sdk/schema/schema.h"

// The clients are only named here: a file that calls one includes its library (the search-engine
// client's endpoint table and the generated clients' records are most of what a unit would parse).
namespace models {
struct ClusterInfo;
}
namespace alerting {
class AlertingAPI;
}
namespace connectors {
class Client;
}
namespace ferriskclient {
class Client;
}
namespace clients::pravine_oapi {
struct Client;
}
namespace pravinerest {
struct Client;
}
namespace slo {
class SloAPI;
}
namespace clients::tavrin {
struct Client;
}

namespace clients {

// The holder's clients, each built from its own library.
using PravineRestClient = pravinerest::Client;
using PravineOapiClient = pravine_oapi::Client;
using AlertingAPI = alerting::AlertingAPI;
using ConnectorsClient = connectors::Client;
using SloAPI = slo::SloAPI;
using TavrinClient = tavrin::Client;

class ApiClient {
 public:
  ApiClient();

  common::Result<std::shared_ptr<ferriskclient::Client>> GetFKClient() const;
  common::Result<std::shared_ptr<PravineRestClient>> GetPravineClient() const;
  common::Result<std::shared_ptr<PravineOapiClient>> GetPravineOapiClient() const;
  common::Result<std::shared_ptr<AlertingAPI>> GetAlertingClient() const;
  common::Result<std::shared_ptr<ConnectorsClient>> GetPravineConnectorsClient(const common::Context& ctx) const;
  common::Result<std::shared_ptr<SloAPI>> GetSloClient() const;
  common::Result<std::shared_ptr<TavrinClient>> GetTavrinClient() const;

  // "<cluster_uuid>/<id>".
  std::pair<std::optional<CompositeId>, framework::diag::Diagnostics> ID(const common::Context& ctx,
                                                                         const std::string& resource_id);
  // The cluster UUID; "" and "_na_" are refused.
  std::pair<std::optional<std::string>, framework::diag::Diagnostics> ClusterID(const common::Context& ctx);
  // From the search engine when there is a search-engine client, else from Pravine's status.
  std::pair<std::optional<Version>, framework::diag::Diagnostics> ServerVersion(const common::Context& ctx);
  // The build flavor ("" when the cluster reports none).
  std::pair<std::string, framework::diag::Diagnostics> ServerFlavor(const common::Context& ctx);

  // A context carrying the credentials of the generated alerting (or SLO) client: the API key under
  // "apiKeys" with the prefix "ApiKey" when one is configured, else the user name and password
  // under "basic" (also when both are empty).
  common::Context SetAlertingAuthContext(const common::Context& ctx) const;
  common::Context SetSloAuthContext(const common::Context& ctx) const;

  const std::string& version() const { return version_; }
  const config::PravineRestConfig& PravineConfig() const { return pravine_config_; }

  // The cached identity of the cluster this holder's connection reaches (none before the first
  // successful fetch).
  std::optional<models::ClusterInfo> CachedClusterInfo() const;

 private:
  friend common::Result<std::shared_ptr<ApiClient>> NewApiClientFromConfig(const config::Client& cfg,
                                                                           const std::string& version);
  friend std::shared_ptr<ApiClient> PerResourceHolder(std::shared_ptr<ferriskclient::Client> fk,
                                                      const ferriskclient::Config& connection,
                                                      const ApiClient& provider);

  // One cluster's identity (none before the first successful fetch) under its own lock.
  struct Identity;

  // Fetched by one caller at a time: concurrent callers wait and find the value, or give up with
  // their own context's error when it ends first. A failure (a cancelled fetch among them) stores
  // nothing, and the next caller fetches.
  std::pair<std::optional<models::ClusterInfo>, framework::diag::Diagnostics> ServerInfo(const common::Context& ctx);
  std::pair<std::optional<Version>, framework::diag::Diagnostics> VersionFromFerrisk(const common::Context& ctx);
  std::pair<std::optional<Version>, framework::diag::Diagnostics> VersionFromPravine(const common::Context& ctx);

  std::shared_ptr<ferriskclient::Client> ferrisk_;
  // The identity of the cluster ferrisk_ reaches, shared with every holder of the same connection.
  std::shared_ptr<Identity> identity_;
  std::shared_ptr<PravineRestClient> pravine_;
  std::shared_ptr<PravineOapiClient> pravine_oapi_;
  std::shared_ptr<AlertingAPI> alerting_;
  std::shared_ptr<ConnectorsClient> connectors_;
  std::shared_ptr<SloAPI> slo_;
  config::PravineRestConfig pravine_config_;
  std::shared_ptr<TavrinClient> tavrin_;
  std::string version_;
  // A provider holder's identities by connection settings, its own among them: the per-resource
  // holders of one connection fetch once.
  mutable std::mutex connections_mu_;
  mutable std::map<std::string, std::shared_ptr<Identity>> connections_;
};

using ApiClientPtr = std::shared_ptr<ApiClient>;

// Provider-level holders.
std::pair<ApiClientPtr, framework::diag::Diagnostics> NewApiClientFromFramework(
    const common::Context& ctx, const std::vector<config::FerriskConnection>& ferrisk,
    const std::vector<config::PravineConnection>& pravine, const std::vector<config::TavrinConnection>& tavrin,
    const std::string& version);
// The older-style provider's configure function; its provider data is an ApiClientPtr.
sdk::schema::ConfigureFunc NewApiClientFuncFromSDK(const std::string& version);
std::pair<ApiClientPtr, sdk::diag::Diagnostics> NewApiClientFromSDK(const sdk::schema::ResourceData& d,
                                                                    const std::string& version);
common::Result<ApiClientPtr> NewApiClientFromConfig(const config::Client& cfg, const std::string& version);

// The holder of a newer-style search-engine resource's calls: its own `ferrisk_connection` block
// when it has a non-empty one, else the provider's; the error "ferrisk client not found" when there
// is neither. Older-style resources call NewApiClientFromSDKResource.
std::pair<ApiClientPtr, framework::diag::Diagnostics> ClientForResource(const common::Context& ctx,
                                                                        const framework::types::List& connection,
                                                                        const ApiClientPtr& provider);

// Per-resource holders: the provider holder itself when the resource has no (non-empty) block.
std::pair<ApiClientPtr, framework::diag::Diagnostics> MaybeNewApiClientFromFrameworkResource(
    const common::Context& ctx, const framework::types::List& connection, const ApiClientPtr& provider);
std::pair<ApiClientPtr, framework::diag::Diagnostics> NewApiClientFromSDKResource(const sdk::schema::ResourceData& d,
                                                                                  const sdk::schema::Meta& meta);

// The provider data a newer-style resource or data source receives; none before configuration.
std::pair<ApiClientPtr, framework::diag::Diagnostics> ConvertProviderData(const std::any& data);

}  // namespace clients
