#pragma once
// How resources, data sources and operations reach their clients: one lookup per client kind, and
// the opening of an older-style operation on an existing object.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "internal/clients/api_client.h"
#include "internal/clients/composite_id.h"
#include "libs/framework/diag/diag.h"
#include "libs/sdk/schema/schema.h"

namespace clients {

// What a caller reports when the client it needs is missing. An empty summary stands for the
// holder's own text ("tavrin client not found") with no detail; without a holder at all, the
// `unconfigured_` texts when given, else the same.
struct Missing {
  std::string summary{};
  std::string detail{};
  std::string unconfigured_summary{};
  std::string unconfigured_detail{};
};

// One client of the holder, or none with one error diagnostic as `missing` says. `holder` may be
// null (a resource used before the provider was configured).
std::pair<std::shared_ptr<ferriskclient::Client>, framework::diag::Diagnostics> FerriskClientOf(
    const ApiClient* holder, const Missing& missing = {});
std::pair<std::shared_ptr<PravineRestClient>, framework::diag::Diagnostics> PravineClientOf(
    const ApiClient* holder, const Missing& missing = {});
// The same for an older-style resource: its holder (NewApiClientFromSDKResource), then the client.
std::pair<std::shared_ptr<PravineRestClient>, framework::diag::Diagnostics> PravineClientOf(
    const sdk::schema::ResourceData& d, const sdk::schema::Meta& meta, const Missing& missing = {});
std::pair<std::shared_ptr<PravineOapiClient>, framework::diag::Diagnostics> PravineOapiClientOf(
    const ApiClient* holder, const Missing& missing = {});
std::pair<std::shared_ptr<AlertingAPI>, framework::diag::Diagnostics> AlertingClientOf(const ApiClient* holder,
                                                                                       const Missing& missing = {});
std::pair<std::shared_ptr<ConnectorsClient>, framework::diag::Diagnostics> ConnectorsClientOf(
    const common::Context& ctx, const ApiClient* holder, const Missing& missing = {});
std::pair<std::shared_ptr<SloAPI>, framework::diag::Diagnostics> SloClientOf(const ApiClient* holder,
                                                                             const Missing& missing = {});
std::pair<std::shared_ptr<TavrinClient>, framework::diag::Diagnostics> TavrinClientOf(const ApiClient* holder,
                                                                                      const Missing& missing = {});

// The holder an older-style operation calls through and the object it acts on.
struct SdkTarget {
  ApiClientPtr api;
  CompositeId id;
};

using IdParser = std::pair<std::optional<CompositeId>, framework::diag::Diagnostics> (*)(std::string_view);

// The holder (NewApiClientFromSDKResource) and the resource's identifier as `parse` reads it. When
// a step fails there is no target, and the diagnostics are that step's alone.
std::pair<std::optional<SdkTarget>, framework::diag::Diagnostics> ClientAndId(const sdk::schema::ResourceData& d,
                                                                              const sdk::schema::Meta& meta,
                                                                              IdParser parse = CompositeIdFromStr);

// The identifier a create or an update stores. An update keeps the one in state (`stored`) as it
// is: it may name another cluster than the one `api` reaches (an identifier formed with the
// provider's cluster for an object reached through its own connection), and Terraform refuses an
// identifier that changes in place. Only a create, with nothing stored, forms
// "<cluster_uuid>/<name>" with the cluster `api` reaches.
std::pair<std::optional<CompositeId>, framework::diag::Diagnostics> IdToStore(const common::Context& ctx,
                                                                              ApiClient& api, std::string_view stored,
                                                                              const std::string& name);

}  // namespace clients
