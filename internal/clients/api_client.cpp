/*
 * Builds and hands out the API clients that the provider's resources use. A configuration from the
 * framework or the SDK goes through NewApiClientFromConfig into one provider-wide holder; a
 * resource with its own connection gets a smaller holder from PerResourceHolder. Cluster
 * information is fetched on demand and kept in an Identity object, which holders with equal
 * connection settings share. Server version, flavor and composite ids are derived from that
 * information, the version from Pravine's status when there is no Ferrisk client.
 */
#include "internal/clients/api_client.h"

#include <cxxabi.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "generated/alerting/client.h"
#include "generated/connectors/connectors.gen.h"
#include "generated/slo/client.h"
#include "internal/clients/pravine_http.h"
#include "internal/clients/pravine_oapi/pravine_oapi.h"
#include "internal/clients/tavrin/client.h"
#include "internal/models/index.h"
#include "internal/models/json.h"
#include "internal/utils/debug_logging.h"
#include "internal/utils/diags.h"
#include "libs/ferrisk-client/client.h"
#include "libs/pravine-rest/client.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace clients {
namespace {

namespace fwdiag = framework::diag;

fwdiag::Diagnostics Error(std::string summary, std::string detail = {}) {
  fwdiag::Diagnostics d;
  d.AddError(std::move(summary), std::move(detail));
  return d;
}

// Turns a client that was not set up into an error at the moment it is asked for. The shared
// pointer is copied, so the client outlives the holder if the caller keeps it.
template <class T>
common::Result<std::shared_ptr<T>> Present(const std::shared_ptr<T>& p, const char* missing) {
  if (!p) return common::Error(missing);
  return p;
}

// The C++ name of the type an `any` holds, for the provider-data message.
std::string TypeName(const std::any& a) {
  // A nonzero status means the name could not be demangled; the raw type name is then used, so the
  // message still says something.
  int status = 0;
  char* demangled = abi::__cxa_demangle(a.type().name(), nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : a.type().name();
  // __cxa_demangle allocates with malloc, so free is the matching release, and it accepts null
  // after a failure. The text has been copied into out before this point.
  std::free(demangled);
  return out;
}

// No Ferrisk settings is a valid setup, not a failure: the result is then a successful null
// pointer, which GetFKClient later reports and ServerVersion takes as the sign to ask Pravine.
common::Result<std::shared_ptr<ferriskclient::Client>> BuildFkClient(const config::Client& cfg) {
  if (!cfg.Ferrisk) return std::shared_ptr<ferriskclient::Client>();
  // Every call serves a Terraform call and must end with it: one made without its context fails.
  ferriskclient::Config fk = *cfg.Ferrisk;
  fk.RequireContext = true;
  auto client = ferriskclient::NewClient(std::move(fk));
  if (!client.ok()) return common::Wrap("Unable to create Ferrisk client", client.error());
  return *client;
}

// The generated alerting and SLO configurations: the provider's user agent, debug when Terraform's
// log level is DEBUG or TRACE, one server at the Pravine address, the shared HTTP client. Their
// paths are appended to the server as it stands, so it loses its trailing "/" as the REST
// client's address does: "https://host/dashboards/" must not lead to "/dashboards//s/...".
template <class Client, class Configuration>
Client BuildGeneratedClient(const config::Client& cfg, std::shared_ptr<openapi::HttpDoer> http,
                            Client (*make)(Configuration)) {
  Configuration c;
  c.UserAgent = cfg.UserAgent;
  c.Debug = utils::DebugDumpsEnabled();
  c.Servers = {{pravinerest::pvapi::WithoutTrailingSlashes(cfg.Pravine.Address), "", {}}};
  // A null client is replaced by the default transport, so the configuration is not left with a
  // null pointer from the caller.
  c.HTTPClient = http ? std::move(http) : quenmartransport::DefaultTransport();
  return make(std::move(c));
}

common::Result<std::shared_ptr<connectors::Client>> BuildConnectorsClient(const config::Client& cfg,
                                                                          std::shared_ptr<openapi::HttpDoer> http) {
  // An API key goes out as "ApiKey <key>"; otherwise basic credentials, also when both are empty.
  connectors::RequestEditorFn credentials = [p = cfg.Pravine](const common::Context&, connectors::Request& req) {
    // p is a copy inside the lambda, because the editor runs on later requests, when cfg may no
    // longer exist. With both a key and a user name set, the key wins.
    if (!p.ApiKey.empty())
      req.header.Set("Authorization", "ApiKey " + p.ApiKey);
    else
      quenmartransport::SetBasicAuth(req, p.Username, p.Password);
    return common::Status();
  };
  auto client = connectors::NewClient(pravinerest::pvapi::WithoutTrailingSlashes(cfg.Pravine.Address),
                                      {connectors::WithRequestEditorFn(credentials), connectors::WithHTTPClient(http)});
  if (!client.ok()) return client.error();
  return std::make_shared<connectors::Client>(std::move(*client));
}

// What tells one search-engine connection from another: the addresses and everything that says who
// is asking (a user without the monitor privilege is answered "_na_" for the UUID).
std::string ConnectionKey(const ferriskclient::Config& c) {
  // Written as JSON, so that neighbouring values cannot run together: user "ab" with password "c"
  // and user "a" with password "bc" give different keys. The order of addresses counts, so the
  // same hosts listed differently are two connections. The text contains the credentials and must
  // stay out of logs and messages.
  nlohmann::json key = {{"addresses", c.Addresses},
                        {"cloud_id", c.CloudID},
                        {"username", c.Username},
                        {"password", c.Password},
                        {"api_key", c.APIKey},
                        {"service_token", c.ServiceToken},
                        {"headers", nlohmann::json::array()}};
  // Adds each header as a pair of name and values, since a header may change who is asking.
  for (const auto& [name, values] : c.Header.Entries()) key["headers"].push_back({name, values});
  return key.dump();
}

template <class Key, class APIKey, class Basic>
common::Context WithCredentials(const common::Context& ctx, const config::PravineRestConfig& p, const Key& api_keys,
                                const Key& basic) {
  // Stores one kind of credentials, not both; basic ones also when user name and password are
  // empty. The caller's context is not changed: the credentials are in the returned one, which has
  // to be used for the call.
  if (!p.ApiKey.empty())
    return ctx.WithValue(api_keys, std::map<std::string, APIKey>{{"apiKeyAuth", APIKey{p.ApiKey, "ApiKey"}}});
  return ctx.WithValue(basic, Basic{p.Username, p.Password});
}

}  // namespace

// Uses two locks for two purposes: fetching lets one caller at a time talk to the cluster, and mu
// protects the pointer for a moment. With mu alone, readers of the cached value would wait for a
// running request.
struct ApiClient::Identity {
  // Held across the fetch, so that one caller fetches; a waiter gives up with its own context.
  common::ContextMutex fetching;
  std::mutex mu;  // guards info, never held across a request
  // Null until a fetch succeeds. The pointed-to value is const and replaced as a whole, so a
  // reader that copied the pointer can go on without a lock.
  std::shared_ptr<const models::ClusterInfo> info;

  std::shared_ptr<const models::ClusterInfo> Cached() {
    std::lock_guard<std::mutex> lock(mu);
    return info;
  }
};

// Starts with an identity of its own; PerResourceHolder may exchange it for one that is already
// registered.
ApiClient::ApiClient() : identity_(std::make_shared<Identity>()) {}

// Uses the alerting client's key types, so its credentials and those from SetSloAuthContext can
// sit in one context without replacing each other.
common::Context ApiClient::SetAlertingAuthContext(const common::Context& ctx) const {
  return WithCredentials<alerting::ContextKey, alerting::APIKey, alerting::BasicAuth>(
      ctx, pravine_config_, alerting::ContextAPIKeys, alerting::ContextBasicAuth);
}
common::Context ApiClient::SetSloAuthContext(const common::Context& ctx) const {
  return WithCredentials<slo::ContextKey, slo::APIKey, slo::BasicAuth>(ctx, pravine_config_, slo::ContextAPIKeys,
                                                                       slo::ContextBasicAuth);
}

// ------------------------------------------------------------------------------- getters

common::Result<std::shared_ptr<ferriskclient::Client>> ApiClient::GetFKClient() const {
  return Present(ferrisk_, "ferrisk client not found");
}
common::Result<std::shared_ptr<PravineRestClient>> ApiClient::GetPravineClient() const {
  return Present(pravine_, "pravine client not found");
}
// Only the provider-wide holder gets this client. A holder made by PerResourceHolder answers with
// the error, and the same is true of the alerting, connectors and SLO getters.
common::Result<std::shared_ptr<PravineOapiClient>> ApiClient::GetPravineOapiClient() const {
  return Present(pravine_oapi_, "pravine_oapi client not found");
}
common::Result<std::shared_ptr<AlertingAPI>> ApiClient::GetAlertingClient() const {
  return Present(alerting_, "alerting client not found");
}
common::Result<std::shared_ptr<ConnectorsClient>> ApiClient::GetPravineConnectorsClient(const common::Context&) const {
  return Present(connectors_, "pravine action connector client not found");
}
common::Result<std::shared_ptr<SloAPI>> ApiClient::GetSloClient() const {
  return Present(slo_, "slo client not found");
}
common::Result<std::shared_ptr<TavrinClient>> ApiClient::GetTavrinClient() const {
  return Present(tavrin_, "tavrin client not found");
}

// Sends no request: an empty result means that nothing has been fetched yet for this connection,
// not that the cluster is unreachable.
std::optional<models::ClusterInfo> ApiClient::CachedClusterInfo() const {
  auto info = identity_->Cached();
  if (!info) return std::nullopt;
  return *info;
}

// ------------------------------------------------------------------------------- cluster identity

std::pair<std::optional<models::ClusterInfo>, fwdiag::Diagnostics> ApiClient::ServerInfo(const common::Context& ctx) {
  // The common path after the first success. It comes before the client check and takes no fetch
  // lock.
  if (auto info = identity_->Cached()) return {*info, {}};
  if (!ferrisk_) return {std::nullopt, Error("ferrisk client not found")};
  common::ContextLock fetching(identity_->fetching, ctx);
  // The lock is not held when the context ended during the wait, so nothing below may run.
  if (!fetching) return {std::nullopt, Error(ctx.Err())};
  // Fetched by the caller this one waited for, unless that fetch failed or was cancelled.
  if (auto info = identity_->Cached()) return {*info, {}};
  // The request runs under fetching but not under mu, so CachedClusterInfo stays quick meanwhile.
  // It carries the caller's context, since BuildFkClient makes calls without one fail.
  auto res = ferrisk_->API.Info(ferriskclient::fkapi::Info::WithContext(ctx));
  if (!res.ok()) return {std::nullopt, Error(res.error().message())};
  // A request can succeed as a transfer and still bring an error status; that case is caught here,
  // before the body is read as cluster information.
  auto diags = utils::CheckError(*res, "Unable to connect to the Ferrisk cluster");
  if (diags.HasError()) return {std::nullopt, diags};
  models::ClusterInfo info;
  if (auto st = models::Unmarshal(res->Body, info); !st.ok()) return {std::nullopt, Error(st.error().message())};
  {
    // Stored while the fetch lock is still held. If it were released first, a waiter could find
    // the cache empty and send a second request.
    std::lock_guard<std::mutex> lock(identity_->mu);
    identity_->info = std::make_shared<const models::ClusterInfo>(info);
  }
  return {std::move(info), fwdiag::Diagnostics{}};
}

std::pair<std::optional<std::string>, fwdiag::Diagnostics> ApiClient::ClusterID(const common::Context& ctx) {
  auto [info, diags] = ServerInfo(ctx);
  if (diags.HasError()) return {std::nullopt, diags};
  // Reading through info is allowed because ServerInfo returns a value whenever it reports no
  // error.
  const std::string& uuid = info->ClusterUUID;
  if (uuid.empty() || uuid == "_na_") {
    return {std::nullopt,
            Error("Unable to get cluster UUID",
                  "Unable to get cluster UUID.\n\t\tThere might be a problem with permissions or cluster is still "
                  "starting up and UUID has not been populated yet.")};
  }
  // The level is tested first so that the text is not put together when tracing is off.
  if (tfplugin::tflog::Enabled(tfplugin::tflog::Level::Trace)) tfplugin::tflog::Trace(ctx, "cluster UUID: " + uuid);
  return {uuid, {}};
}

// Joins the cluster UUID and the resource's own id, so that equal names in two clusters give
// different ids. Fails when the UUID cannot be had.
std::pair<std::optional<CompositeId>, fwdiag::Diagnostics> ApiClient::ID(const common::Context& ctx,
                                                                         const std::string& resource_id) {
  auto [uuid, diags] = ClusterID(ctx);
  if (diags.HasError()) return {std::nullopt, diags};
  return {CompositeId{*uuid, resource_id}, diags};
}

std::pair<std::optional<Version>, fwdiag::Diagnostics> ApiClient::ServerVersion(const common::Context& ctx) {
  // Ferrisk has priority when both clients exist. If its request fails, the error is returned and
  // Pravine is not asked instead.
  if (ferrisk_) return VersionFromFerrisk(ctx);
  return VersionFromPravine(ctx);
}

std::pair<std::optional<Version>, fwdiag::Diagnostics> ApiClient::VersionFromFerrisk(const common::Context& ctx) {
  auto [info, diags] = ServerInfo(ctx);
  if (diags.HasError()) return {std::nullopt, diags};
  // Parsed anew on each call; only the cluster information behind it is cached.
  auto v = Version::Parse(info->Version.Number);
  if (!v.ok()) return {std::nullopt, Error(v.error().message())};
  return {*v, {}};
}

// Nothing is cached on this path, so each call sends a status request.
std::pair<std::optional<Version>, fwdiag::Diagnostics> ApiClient::VersionFromPravine(const common::Context& ctx) {
  if (!pravine_) return {std::nullopt, Error("pravine client not found")};
  auto status = pravine_->API->PravineStatus->Get(ctx);
  if (!status.ok()) return {std::nullopt, Error(status.error().message())};
  // A 404 is no document: as a document without a version.
  const pravinerest::pvapi::Json doc = status->value_or(pravinerest::pvapi::Json::object());
  // find gives end() for JSON that is not an object as well, so an array or a plain value ends in
  // the same error as a 404.
  auto version = doc.find("version");
  if (version == doc.end() || !version->is_object())
    return {std::nullopt, Error("failed to get version from Pravine API")};
  auto number = version->find("number");
  // The type is tested because get<std::string> throws on anything but a string. A document
  // {"version": {}} passes the check above and is turned down here.
  if (number == version->end() || !number->is_string()) {
    return {std::nullopt, Error("failed to get version number from Pravine status")};
  }
  auto v = Version::Parse(number->get<std::string>());
  if (!v.ok()) return {std::nullopt, Error(v.error().message())};
  return {*v, {}};
}

// Known only from the Ferrisk cluster: without that client it returns the error from ServerInfo,
// with no fallback to Pravine.
std::pair<std::string, fwdiag::Diagnostics> ApiClient::ServerFlavor(const common::Context& ctx) {
  auto [info, diags] = ServerInfo(ctx);
  if (diags.HasError()) return {std::string(), diags};
  return {info->Version.BuildFlavor, {}};
}

// ------------------------------------------------------------------------------- construction

common::Result<ApiClientPtr> NewApiClientFromConfig(const config::Client& cfg, const std::string& version) {
  auto holder = std::make_shared<ApiClient>();
  // Kept because SetAlertingAuthContext and SetSloAuthContext read the credentials from it for
  // later calls.
  holder->pravine_config_ = cfg.Pravine;
  holder->version_ = version;
  auto fk = BuildFkClient(cfg);
  if (!fk.ok()) return fk.error();
  // May be null when no Ferrisk connection is configured; construction goes on regardless.
  holder->ferrisk_ = *fk;
  // Registers the provider's own connection, so that a resource repeating the same settings shares
  // its cluster information. No lock is needed, as no other thread knows the holder yet.
  if (cfg.Ferrisk) holder->connections_.emplace(ConnectionKey(*cfg.Ferrisk), holder->identity_);
  // The Pravine REST client and the generated Pravine clients share one HTTP client: one pool, one
  // set of TLS settings, one debug dump. Tavrin, with settings of its own, builds its stack last.
  // The data-view holder sends through this client too, and its CA files are the Pravine ones:
  // a file that cannot be read fails as the holder's construction.
  auto http = NewPravineHTTPClient(cfg.Pravine);
  if (!http.ok()) return common::Wrap("Unable to create PravineOapi client", http.error());
  holder->pravine_ = pravinerest::NewClient(
      {cfg.Pravine.Address, cfg.Pravine.Username, cfg.Pravine.Password, cfg.Pravine.ApiKey}, *http);
  auto conn = BuildConnectorsClient(cfg, *http);
  if (!conn.ok()) {
    return common::Error("cannot create Pravine connectors client: [" + conn.error().message() + "]", conn.error());
  }
  // The client object around the API is temporary and only its API member is kept; the SLO one
  // shares ownership of its core and so does not depend on that temporary.
  holder->alerting_ = BuildGeneratedClient(cfg, *http, alerting::NewAPIClient).AlertingAPI;
  holder->slo_ = BuildGeneratedClient(cfg, *http, slo::NewAPIClient).SloAPI;
  holder->connectors_ = *conn;
  auto tavrin = tavrin::NewClient(cfg.Tavrin);
  if (!tavrin.ok()) return common::Error("Unable to create Tavrin client: " + tavrin.error().message(), tavrin.error());
  holder->tavrin_ = *tavrin;
  auto oapi = pravine_oapi::NewClient(cfg.PravineOapi, *http);
  if (!oapi.ok()) return common::Wrap("Unable to create PravineOapi client", oapi.error());
  holder->pravine_oapi_ = *oapi;
  return holder;
}

std::pair<ApiClientPtr, fwdiag::Diagnostics> NewApiClientFromFramework(
    const common::Context& ctx, const std::vector<config::FerriskConnection>& ferrisk,
    const std::vector<config::PravineConnection>& pravine, const std::vector<config::TavrinConnection>& tavrin,
    const std::string& version) {
  // The errors are checked before cfg is used, as it need not be complete after a failed
  // conversion.
  auto [cfg, diags] = config::NewFromFramework(ctx, ferrisk, pravine, tavrin, version);
  if (diags.HasError()) return {nullptr, diags};
  auto holder = NewApiClientFromConfig(cfg, version);
  if (!holder.ok()) {
    fwdiag::Diagnostics d;
    d.AddError("Failed to create API client", holder.error().message());
    return {nullptr, d};
  }
  return {*holder, {}};
}

std::pair<ApiClientPtr, sdk::diag::Diagnostics> NewApiClientFromSDK(const sdk::schema::ResourceData& d,
                                                                    const std::string& version) {
  auto [cfg, diags] = config::NewFromSDK(d, version, "ferrisk");
  if (diags.HasError()) return {nullptr, diags};
  auto holder = NewApiClientFromConfig(cfg, version);
  if (!holder.ok()) return {nullptr, sdk::diag::Errorf(holder.error().message())};
  return {*holder, {}};
}

sdk::schema::ConfigureFunc NewApiClientFuncFromSDK(const std::string& version) {
  // Captures version by value: the framework calls the function later, when the argument may be
  // gone.
  return [version](const common::Context&,
                   sdk::schema::ResourceData& d) -> std::pair<sdk::schema::Meta, sdk::diag::Diagnostics> {
    auto [holder, diags] = NewApiClientFromSDK(d, version);
    if (!holder) return {sdk::schema::Meta(), diags};
    // Must store exactly an ApiClientPtr. NewApiClientFromSDKResource asks for that type, and
    // std::any_cast does not convert: another pointer type would count as unconfigured.
    return {sdk::schema::Meta(holder), diags};
  };
}

// A holder for one resource's own connection: its own search-engine client, the identity of the
// cluster that connection reaches (kept by the provider holder for every holder of the same
// settings, so that one process fetches it once), and the provider holder's Pravine REST and
// Tavrin clients.
std::shared_ptr<ApiClient> PerResourceHolder(std::shared_ptr<ferriskclient::Client> fk,
                                             const ferriskclient::Config& connection, const ApiClient& provider) {
  auto holder = std::make_shared<ApiClient>();
  holder->ferrisk_ = std::move(fk);
  {
    // The provider's map is shared by its resources, which Terraform handles in parallel, so
    // lookup and insertion happen in one step under the lock.
    std::lock_guard<std::mutex> lock(provider.connections_mu_);
    auto [at, added] = provider.connections_.try_emplace(ConnectionKey(connection), holder->identity_);
    // The first resource with given settings registers its new identity and keeps it. A second one
    // with equal settings finds that entry and drops its own, so both use one cache and one fetch
    // lock.
    if (!added) holder->identity_ = at->second;
  }
  holder->pravine_ = provider.pravine_;
  holder->tavrin_ = provider.tavrin_;
  holder->version_ = provider.version_;
  return holder;
}

std::pair<ApiClientPtr, fwdiag::Diagnostics> MaybeNewApiClientFromFrameworkResource(
    const common::Context& ctx, const framework::types::List& connection, const ApiClientPtr& provider) {
  // Stays empty for a null or unknown list, which is then treated like a resource without its own
  // connection.
  std::vector<config::FerriskConnection> conns;
  if (!connection.IsNull() && !connection.IsUnknown()) {
    auto d = connection.ElementsAs(ctx, &conns, false);
    if (d.HasError()) return {nullptr, d};
  }
  // Returns the provider's holder as it is, possibly null; ClientForResource turns that case into
  // an error.
  if (conns.empty()) return {provider, {}};
  // Needed here because the version and the shared clients are taken from the provider below.
  if (!provider) {
    fwdiag::Diagnostics d;
    d.AddError("Unconfigured Client",
               "Expected configured client. Please report this issue to the provider developers.");
    return {nullptr, d};
  }
  // Pravine and Tavrin settings are passed as empty, since those clients come from the provider's
  // holder.
  auto [cfg, diags] = config::NewFromFramework(ctx, conns, {}, {}, provider->version());
  if (diags.HasError()) return {nullptr, diags};
  auto fk = BuildFkClient(cfg);
  if (!fk.ok()) {
    fwdiag::Diagnostics d;
    d.AddError(fk.error().message(), fk.error().message());
    return {nullptr, d};
  }
  return {PerResourceHolder(*fk, *cfg.Ferrisk, *provider), diags};
}

// The stricter form of the function above: a result without errors always has a client.
std::pair<ApiClientPtr, fwdiag::Diagnostics> ClientForResource(const common::Context& ctx,
                                                               const framework::types::List& connection,
                                                               const ApiClientPtr& provider) {
  auto [api, diags] = MaybeNewApiClientFromFrameworkResource(ctx, connection, provider);
  if (diags.HasError()) return {nullptr, diags};
  if (!api) diags.Append(utils::ErrorText("ferrisk client not found"));
  return {api, diags};
}

std::pair<ApiClientPtr, fwdiag::Diagnostics> NewApiClientFromSDKResource(const sdk::schema::ResourceData& d,
                                                                         const sdk::schema::Meta& meta) {
  // The pointer form of any_cast gives null for a wrong type instead of throwing, so wrong and
  // missing data both end in the message below.
  const ApiClientPtr* provider = std::any_cast<ApiClientPtr>(&meta);
  if (provider == nullptr || !*provider) {
    // The framework hands every resource what the configure function returned; anything else is
    // a call before configuration.
    return {nullptr, Error("Unconfigured Client",
                           "Expected configured client. Please report this issue to the provider developers.")};
  }
  auto [cfg, sdk_diags] = config::NewFromSDKResource(d, (*provider)->version());
  // The SDK reports in its own diagnostic type, while callers expect the framework's, so the
  // messages are converted before they are checked.
  fwdiag::Diagnostics diags = utils::ConvertSDKDiagnosticsToFramework(sdk_diags);
  if (diags.HasError()) return {nullptr, diags};
  // No settings means that the resource has no connection of its own and shares the provider's
  // holder.
  if (!cfg) return {*provider, {}};
  auto fk = BuildFkClient(*cfg);
  if (!fk.ok()) return {nullptr, Error(fk.error().message())};
  return {PerResourceHolder(*fk, *cfg->Ferrisk, **provider), diags};
}

std::pair<ApiClientPtr, fwdiag::Diagnostics> ConvertProviderData(const std::any& data) {
  // Not an error: Terraform's framework also configures resources before the provider, with no
  // data yet. Callers must therefore accept a null client without diagnostics.
  if (!data.has_value()) return {nullptr, {}};
  const ApiClientPtr* holder = std::any_cast<ApiClientPtr>(&data);
  fwdiag::Diagnostics d;
  if (holder == nullptr) {
    d.AddError("Unexpected Provider Data", "Expected *ApiClient, got: " + TypeName(data) +
                                               ". Please report this issue to the provider developers.");
    return {nullptr, d};
  }
  // The type is right but the pointer is empty, which gets its own message because the type name
  // would explain nothing here.
  if (!*holder) {
    d.AddError("Unconfigured Client",
               "Expected configured client. Please report this issue to the provider developers.");
    return {nullptr, d};
  }
  return {*holder, {}};
}

}  // namespace clients
