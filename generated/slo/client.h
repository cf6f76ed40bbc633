/*
 * Declares the entry points for calling the SLO service. NewAPIClient takes a configuration and
 * yields an APIClient, whose SloAPI member makes a request builder per operation from a context, a
 * space id and, where one SLO is meant, its id. Credentials are not arguments of these methods:
 * they travel in the context under the keys declared here, which SetSloAuthContext in
 * internal/clients/api_client.cpp fills.
 */
#pragma once
// The client of Pravine's SLO API: its own configuration, context keys and credential types (never
// the alerting client's), and the nine operations as rows of the table in api_slo.cpp.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "generated/slo/models.h"
#include "libs/openapi/client.h"

namespace slo {

// Carries no data. As a template argument it makes the context keys and credentials below types of
// their own, so a key made with another tag does not compile in their place. Configuration is a
// plain alias and has no such separation.
struct Tag {};
using Configuration = openapi::Configuration;
using ServerConfiguration = openapi::ServerConfiguration;
using ServerConfigurations = openapi::ServerConfigurations;
using ServerVariable = openapi::ServerVariable;
using ContextKey = openapi::ContextKey<Tag>;
using BasicAuth = openapi::BasicAuthT<Tag>;
using APIKey = openapi::APIKeyT<Tag>;
using GenericOpenAPIError = openapi::Error;
using openapi::IsNil;

inline const ContextKey ContextBasicAuth{"basic"};
inline const ContextKey ContextAPIKeys{"apiKeys"};
inline const ContextKey ContextServerIndex{"serverIndex"};
inline const ContextKey ContextOperationServerIndices{"serverOperationIndices"};
inline const ContextKey ContextServerVariables{"serverVariables"};
inline const ContextKey ContextOperationServerVariables{"serverOperationVariables"};

template <class T>
using Call = openapi::Call<T>;
using None = openapi::None;

// Request builders: PvnXsrf, Body and Query ("pqlQuery", "page", "perPage", "sortBy",
// "sortDirection"; "instanceId" for GetSloOp) return changed copies.
using ApiCreateSloOpRequest = Call<CreateSloResponse>;
using ApiDeleteSloInstancesOpRequest = Call<None>;
using ApiDeleteSloOpRequest = Call<None>;
using ApiDisableSloOpRequest = Call<None>;
using ApiEnableSloOpRequest = Call<None>;
using ApiFindSlosOpRequest = Call<FindSloResponse>;
using ApiGetSloOpRequest = Call<SloResponse>;
using ApiHistoricalSummaryOpRequest = Call<std::map<std::string, std::vector<HistoricalSummaryResponseInner>>>;
using ApiUpdateSloOpRequest = Call<SloResponse>;

class SloAPI {
 public:
  // Shares ownership of the core, which must not be null: GetConfig dereferences it unchecked.
  explicit SloAPI(std::shared_ptr<const openapi::ClientCore> core) : core_(std::move(core)) {}
  using Ctx = const common::Context&;
  using S = const std::string&;

  ApiCreateSloOpRequest CreateSloOp(Ctx ctx, S spaceId) const;
  ApiDeleteSloInstancesOpRequest DeleteSloInstancesOp(Ctx ctx, S spaceId) const;
  ApiDeleteSloOpRequest DeleteSloOp(Ctx ctx, S spaceId, S sloId) const;
  ApiDisableSloOpRequest DisableSloOp(Ctx ctx, S spaceId, S sloId) const;
  ApiEnableSloOpRequest EnableSloOp(Ctx ctx, S spaceId, S sloId) const;
  ApiFindSlosOpRequest FindSlosOp(Ctx ctx, S spaceId) const;
  ApiGetSloOpRequest GetSloOp(Ctx ctx, S spaceId, S sloId) const;
  ApiHistoricalSummaryOpRequest HistoricalSummaryOp(Ctx ctx, S spaceId) const;
  ApiUpdateSloOpRequest UpdateSloOp(Ctx ctx, S spaceId, S sloId) const;

  const openapi::Configuration& GetConfig() const { return *core_->cfg; }

 private:
  std::shared_ptr<const openapi::ClientCore> core_;
};

struct APIClient {
  std::shared_ptr<const Configuration> cfg;
  // The type is written slo::SloAPI because the member has the same name and hides the class
  // inside this struct.
  std::shared_ptr<slo::SloAPI> SloAPI;
  const Configuration& GetConfig() const { return *cfg; }
};

// BuildGeneratedClient receives this function as a pointer and deduces its template arguments from
// the signature, so an overload or a second parameter would break that call.
APIClient NewAPIClient(Configuration cfg);

}  // namespace slo
