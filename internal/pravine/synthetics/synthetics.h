#pragma once
// `orvalis_pravine_synthetics_monitor`: one synthetic monitor (http, tcp, icmp or browser) in one
// space, and what the private location resource shares with it: the REST client lookup, the
// identifier parser and the coordinates model.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "internal/clients/api_client.h"
#include "internal/clients/composite_id.h"
#include "libs/framework/jsontypes/jsontypes.h"
#include "libs/framework/resource/resource.h"
#include "libs/pravine-rest/pvapi/api.h"

namespace synthetics {

namespace fw = framework;
namespace types = framework::types;
using fw::diag::Diagnostics;

class FKApiClient {
 public:
  virtual ~FKApiClient() = default;
  virtual clients::ApiClientPtr GetClient() const = 0;
};

// The holder's REST client, or none with one error added to `diags`.
std::shared_ptr<pravinerest::Client> GetPravineClient(const FKApiClient& api, Diagnostics& diags);
// "<space>/<object id>", split at the first "/" (a space id never holds one).
std::pair<std::optional<clients::CompositeId>, Diagnostics> GetCompositeId(const std::string& id);

struct TFGeoConfigV0 {
  types::Float64 Lat;
  types::Float64 Lon;
  TFSDK_MODEL(TFGeoConfigV0, TFSDK_FIELD(Lat, "lat"), TFSDK_FIELD(Lon, "lon"));

  pvapi::SyntheticGeoConfig ToSyntheticGeoConfig() const;
};
std::optional<TFGeoConfigV0> FromSyntheticGeoConfig(const std::optional<pvapi::SyntheticGeoConfig>& geo);

// ---- the monitor's model -----------------------------------------------------------------------

struct tfStatusConfigV0 {
  types::Bool Enabled;
  TFSDK_MODEL(tfStatusConfigV0, TFSDK_FIELD(Enabled, "enabled"));
};
struct tfAlertConfigV0 {
  std::optional<tfStatusConfigV0> Status;
  std::optional<tfStatusConfigV0> TLS;
  TFSDK_MODEL(tfAlertConfigV0, TFSDK_FIELD(Status, "status"), TFSDK_FIELD(TLS, "tls"));
};
// The attribute types of `alert`, from the same definition as the schema's.
types::AttrTypes alertAttrTypes();

// The TLS attributes that `http` and `tcp` both hold at their own level.
struct tfSSLConfig {
  types::String SslVerificationMode;
  types::List SslSupportedProtocols;
  types::List SslCertificateAuthorities;
  types::String SslCertificate;
  types::String SslKey;
  types::String SslKeyPassphrase;
};
#define SYNTHETICS_SSL_FIELDS                                                                               \
  TFSDK_FIELD(SslVerificationMode, "ssl_verification_mode"),                                                \
      TFSDK_FIELD(SslSupportedProtocols, "ssl_supported_protocols"),                                        \
      TFSDK_FIELD(SslCertificateAuthorities, "ssl_certificate_authorities"),                                \
      TFSDK_FIELD(SslCertificate, "ssl_certificate"), TFSDK_FIELD(SslKey, "ssl_key"),                       \
      TFSDK_FIELD(SslKeyPassphrase, "ssl_key_passphrase")

struct tfHTTPMonitorFieldsV0 : tfSSLConfig {
  types::String URL;
  types::Int64 MaxRedirects;
  types::String Mode;
  types::Bool IPv4, IPv6;
  types::String ProxyURL;
  fw::jsontypes::Normalized ProxyHeader;
  types::String Username, Password;
  fw::jsontypes::Normalized Response, Check;
  TFSDK_MODEL(tfHTTPMonitorFieldsV0, TFSDK_FIELD(URL, "url"), TFSDK_FIELD(MaxRedirects, "max_redirects"),
              TFSDK_FIELD(Mode, "mode"), TFSDK_FIELD(IPv4, "ipv4"), TFSDK_FIELD(IPv6, "ipv6"),
              TFSDK_FIELD(ProxyURL, "proxy_url"), TFSDK_FIELD(ProxyHeader, "proxy_header"),
              TFSDK_FIELD(Username, "username"), TFSDK_FIELD(Password, "password"),
              TFSDK_FIELD(Response, "response"), TFSDK_FIELD(Check, "check"), SYNTHETICS_SSL_FIELDS);
};

struct tfTCPMonitorFieldsV0 : tfSSLConfig {
  types::String Host;
  types::String CheckSend, CheckReceive;
  types::String ProxyURL;
  types::Bool ProxyUseLocalResolver;
  TFSDK_MODEL(tfTCPMonitorFieldsV0, TFSDK_FIELD(Host, "host"), TFSDK_FIELD(CheckSend, "check_send"),
              TFSDK_FIELD(CheckReceive, "check_receive"), TFSDK_FIELD(ProxyURL, "proxy_url"),
              TFSDK_FIELD(ProxyUseLocalResolver, "proxy_use_local_resolver"), SYNTHETICS_SSL_FIELDS);
};

struct tfICMPMonitorFieldsV0 {
  types::String Host;
  types::Int64 Wait;
  TFSDK_MODEL(tfICMPMonitorFieldsV0, TFSDK_FIELD(Host, "host"), TFSDK_FIELD(Wait, "wait"));
};

struct tfBrowserMonitorFieldsV0 {
  types::String InlineScript;
  types::String Screenshots;
  types::List SyntheticsArgs;
  types::Bool IgnoreHttpsErrors;
  fw::jsontypes::Normalized PlaywrightOptions;
  TFSDK_MODEL(tfBrowserMonitorFieldsV0, TFSDK_FIELD(InlineScript, "inline_script"),
              TFSDK_FIELD(Screenshots, "screenshots"), TFSDK_FIELD(SyntheticsArgs, "synthetics_args"),
              TFSDK_FIELD(IgnoreHttpsErrors, "ignore_https_errors"),
              TFSDK_FIELD(PlaywrightOptions, "playwright_options"));
};

struct pravineAPIRequest {
  std::shared_ptr<pvapi::MonitorFields> fields;
  pvapi::SyntheticsMonitorConfig config;
};

struct tfModelV0 {
  types::String ID;
  types::String Name;
  types::String SpaceID;
  types::Int64 Schedule;
  types::List Locations;
  types::List PrivateLocations;
  types::Bool Enabled;
  types::List Tags;
  types::Object Alert;
  types::String APMServiceName;
  types::Int64 TimeoutSeconds;
  std::optional<tfHTTPMonitorFieldsV0> HTTP;
  std::optional<tfTCPMonitorFieldsV0> TCP;
  std::optional<tfICMPMonitorFieldsV0> ICMP;
  std::optional<tfBrowserMonitorFieldsV0> Browser;
  fw::jsontypes::Normalized Params;
  types::Bool RetestOnFailure;
  TFSDK_MODEL(tfModelV0, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(Name, "name"), TFSDK_FIELD(SpaceID, "space_id"),
              TFSDK_FIELD(Schedule, "schedule"), TFSDK_FIELD(Locations, "locations"),
              TFSDK_FIELD(PrivateLocations, "private_locations"), TFSDK_FIELD(Enabled, "enabled"),
              TFSDK_FIELD(Tags, "tags"), TFSDK_FIELD(Alert, "alert"), TFSDK_FIELD(APMServiceName, "service_name"),
              TFSDK_FIELD(TimeoutSeconds, "timeout"), TFSDK_FIELD(HTTP, "http"), TFSDK_FIELD(TCP, "tcp"),
              TFSDK_FIELD(ICMP, "icmp"), TFSDK_FIELD(Browser, "browser"), TFSDK_FIELD(Params, "params"),
              TFSDK_FIELD(RetestOnFailure, "retest_on_failure"));

  // The plan as a monitor request (the first of http, tcp, icmp and browser that is set).
  std::pair<std::optional<pravineAPIRequest>, Diagnostics> toPravineAPIRequest(const common::Context& ctx) const;
  // Pravine's answer as the next state; what Pravine does not echo comes from this (prior) model.
  std::pair<std::optional<tfModelV0>, Diagnostics> toModelV0(const common::Context& ctx,
                                                              const pvapi::SyntheticsMonitor& api) const;
};

// Compact JSON with sorted keys and <, > and & escaped, as a normalized JSON value.
common::Result<fw::jsontypes::Normalized> toNormalizedValue(const pvapi::JsonObject& obj);

fw::schema::Schema monitorConfigSchema();

class Resource : public fw::resource::Resource,
                 public fw::resource::ResourceWithConfigure,
                 public fw::resource::ResourceWithImportState,
                 public fw::resource::ResourceWithConfigValidators,
                 public FKApiClient {
 public:
  void Metadata(const common::Context& ctx, const fw::resource::MetadataRequest& req,
                fw::resource::MetadataResponse* resp) override;
  void Schema(const common::Context& ctx, const fw::resource::SchemaRequest& req,
              fw::resource::SchemaResponse* resp) override;
  void Configure(const common::Context& ctx, const fw::resource::ConfigureRequest& req,
                 fw::resource::ConfigureResponse* resp) override;
  std::vector<std::shared_ptr<const fw::validator::ConfigValidator>> ConfigValidators(
      const common::Context& ctx) override;
  void Create(const common::Context& ctx, const fw::resource::CreateRequest& req,
              fw::resource::CreateResponse* resp) override;
  void Read(const common::Context& ctx, const fw::resource::ReadRequest& req, fw::resource::ReadResponse* resp) override;
  void Update(const common::Context& ctx, const fw::resource::UpdateRequest& req,
              fw::resource::UpdateResponse* resp) override;
  void Delete(const common::Context& ctx, const fw::resource::DeleteRequest& req,
              fw::resource::DeleteResponse* resp) override;
  void ImportState(const common::Context& ctx, const fw::resource::ImportStateRequest& req,
                   fw::resource::ImportStateResponse* resp) override;
  clients::ApiClientPtr GetClient() const override { return client_; }

 private:
  clients::ApiClientPtr client_;
};

std::shared_ptr<fw::resource::Resource> NewResource();

}  // namespace synthetics
