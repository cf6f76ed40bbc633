#pragma once
// `orvalis_pravine_synthetics_monitor`: one synthetic monitor (http, tcp, icmp or browser) in one
// space, and what the private location resource shares with it: how a missing REST client is reported, the
// identifier parser and the coordinates model.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "internal/clients/api_client.h"
#include "internal/clients/composite_id.h"
#include "internal/clients/lookup.h"
#include "internal/utils/answerform.h"
#include "libs/framework/jsontypes/jsontypes.h"
#include "libs/framework/resource/resource.h"
#include "libs/pravine-rest/pvapi/api.h"

namespace pravine::synthetics {

using framework::diag::Diagnostics;

// How the monitor and the private location report a missing REST client.
inline const clients::Missing kRestClientMissing{
    .summary = "unable to get pravine client",
    .detail = "pravine client not found",
    .unconfigured_summary = "Unconfigured Client",
    .unconfigured_detail = "Expected configured client. Please report this issue to the provider developers."};
// "<space>/<object id>", split at the first "/" (a space id never holds one).
std::pair<std::optional<clients::CompositeId>, Diagnostics> GetCompositeId(const std::string& id);

struct TFGeoConfigV0 {
  framework::types::Float64 Lat;
  framework::types::Float64 Lon;
  TFSDK_MODEL(TFGeoConfigV0, TFSDK_FIELD(Lat, "lat"), TFSDK_FIELD(Lon, "lon"));

  pravinerest::pvapi::SyntheticGeoConfig ToSyntheticGeoConfig() const;
};
std::optional<TFGeoConfigV0> FromSyntheticGeoConfig(const std::optional<pravinerest::pvapi::SyntheticGeoConfig>& geo);

// ---- the monitor's model -----------------------------------------------------------------------

struct TfStatusConfigV0 {
  framework::types::Bool Enabled;
  TFSDK_MODEL(TfStatusConfigV0, TFSDK_FIELD(Enabled, "enabled"));
};
struct TfAlertConfigV0 {
  std::optional<TfStatusConfigV0> Status;
  std::optional<TfStatusConfigV0> TLS;
  TFSDK_MODEL(TfAlertConfigV0, TFSDK_FIELD(Status, "status"), TFSDK_FIELD(TLS, "tls"));
};
// The attribute types of `alert`, from the same definition as the schema's.
framework::types::AttrTypes AlertAttrTypes();

// The TLS attributes that `http` and `tcp` both hold at their own level.
struct TfSSLConfig {
  framework::types::String SslVerificationMode;
  framework::types::List SslSupportedProtocols;
  framework::types::List SslCertificateAuthorities;
  framework::types::String SslCertificate;
  framework::types::String SslKey;
  framework::types::String SslKeyPassphrase;
};
#define SYNTHETICS_SSL_FIELDS                                                         \
  TFSDK_FIELD(SslVerificationMode, "ssl_verification_mode"),                          \
      TFSDK_FIELD(SslSupportedProtocols, "ssl_supported_protocols"),                  \
      TFSDK_FIELD(SslCertificateAuthorities, "ssl_certificate_authorities"),          \
      TFSDK_FIELD(SslCertificate, "ssl_certificate"), TFSDK_FIELD(SslKey, "ssl_key"), \
      TFSDK_FIELD(SslKeyPassphrase, "ssl_key_passphrase")

struct TfHTTPMonitorFieldsV0 : TfSSLConfig {
  framework::types::String URL;
  framework::types::Int64 MaxRedirects;
  framework::types::String Mode;
  framework::types::Bool IPv4, IPv6;
  framework::types::String ProxyURL;
  framework::jsontypes::Normalized ProxyHeader;
  framework::types::String Username, Password;
  framework::jsontypes::Normalized Response, Check;
  TFSDK_MODEL(TfHTTPMonitorFieldsV0, TFSDK_FIELD(URL, "url"), TFSDK_FIELD(MaxRedirects, "max_redirects"),
              TFSDK_FIELD(Mode, "mode"), TFSDK_FIELD(IPv4, "ipv4"), TFSDK_FIELD(IPv6, "ipv6"),
              TFSDK_FIELD(ProxyURL, "proxy_url"), TFSDK_FIELD(ProxyHeader, "proxy_header"),
              TFSDK_FIELD(Username, "username"), TFSDK_FIELD(Password, "password"), TFSDK_FIELD(Response, "response"),
              TFSDK_FIELD(Check, "check"), SYNTHETICS_SSL_FIELDS);
};

struct TfTCPMonitorFieldsV0 : TfSSLConfig {
  framework::types::String Host;
  framework::types::String CheckSend, CheckReceive;
  framework::types::String ProxyURL;
  framework::types::Bool ProxyUseLocalResolver;
  TFSDK_MODEL(TfTCPMonitorFieldsV0, TFSDK_FIELD(Host, "host"), TFSDK_FIELD(CheckSend, "check_send"),
              TFSDK_FIELD(CheckReceive, "check_receive"), TFSDK_FIELD(ProxyURL, "proxy_url"),
              TFSDK_FIELD(ProxyUseLocalResolver, "proxy_use_local_resolver"), SYNTHETICS_SSL_FIELDS);
};

struct TfICMPMonitorFieldsV0 {
  framework::types::String Host;
  framework::types::Int64 Wait;
  TFSDK_MODEL(TfICMPMonitorFieldsV0, TFSDK_FIELD(Host, "host"), TFSDK_FIELD(Wait, "wait"));
};

struct TfBrowserMonitorFieldsV0 {
  framework::types::String InlineScript;
  framework::types::String Screenshots;
  framework::types::List SyntheticsArgs;
  framework::types::Bool IgnoreHttpsErrors;
  framework::jsontypes::Normalized PlaywrightOptions;
  TFSDK_MODEL(TfBrowserMonitorFieldsV0, TFSDK_FIELD(InlineScript, "inline_script"),
              TFSDK_FIELD(Screenshots, "screenshots"), TFSDK_FIELD(SyntheticsArgs, "synthetics_args"),
              TFSDK_FIELD(IgnoreHttpsErrors, "ignore_https_errors"),
              TFSDK_FIELD(PlaywrightOptions, "playwright_options"));
};

struct PravineAPIRequest {
  std::shared_ptr<pravinerest::pvapi::MonitorFields> fields;
  pravinerest::pvapi::SyntheticsMonitorConfig config;
};

struct TfModelV0 {
  framework::types::String ID;
  framework::types::String Name;
  framework::types::String SpaceID;
  framework::types::Int64 Schedule;
  framework::types::List Locations;
  framework::types::List PrivateLocations;
  framework::types::Bool Enabled;
  framework::types::List Tags;
  framework::types::Object Alert;
  framework::types::String APMServiceName;
  framework::types::Int64 TimeoutSeconds;
  std::optional<TfHTTPMonitorFieldsV0> HTTP;
  std::optional<TfTCPMonitorFieldsV0> TCP;
  std::optional<TfICMPMonitorFieldsV0> ICMP;
  std::optional<TfBrowserMonitorFieldsV0> Browser;
  framework::jsontypes::Normalized Params;
  framework::types::Bool RetestOnFailure;
  TFSDK_MODEL(TfModelV0, TFSDK_FIELD(ID, "id"), TFSDK_FIELD(Name, "name"), TFSDK_FIELD(SpaceID, "space_id"),
              TFSDK_FIELD(Schedule, "schedule"), TFSDK_FIELD(Locations, "locations"),
              TFSDK_FIELD(PrivateLocations, "private_locations"), TFSDK_FIELD(Enabled, "enabled"),
              TFSDK_FIELD(Tags, "tags"), TFSDK_FIELD(Alert, "alert"), TFSDK_FIELD(APMServiceName, "service_name"),
              TFSDK_FIELD(TimeoutSeconds, "timeout"), TFSDK_FIELD(HTTP, "http"), TFSDK_FIELD(TCP, "tcp"),
              TFSDK_FIELD(ICMP, "icmp"), TFSDK_FIELD(Browser, "browser"), TFSDK_FIELD(Params, "params"),
              TFSDK_FIELD(RetestOnFailure, "retest_on_failure"));

  // The plan as a monitor request (the first of http, tcp, icmp and browser that is set). With the
  // prior state (an update) it also clears what that state holds and the plan no longer writes:
  // Pravine keeps what an update does not give.
  std::pair<std::optional<PravineAPIRequest>, Diagnostics> ToPravineAPIRequest(const common::Context& ctx,
                                                                               const TfModelV0* prior = nullptr) const;
  // Pravine's answer as the next state; what Pravine does not echo comes from this (prior) model.
  std::pair<std::optional<TfModelV0>, Diagnostics> ToModelV0(const common::Context& ctx,
                                                             const pravinerest::pvapi::SyntheticsMonitor& api) const;
};

// How Pravine answers the members of `check`, and of the monitor's other JSON attributes: the
// forms its answer may write a configured member in (numbers as texts, ...).
utils::AnswerRewrites CheckAnswerForms();
utils::AnswerRewrites JsonAnswerForms();

// Compact JSON with sorted keys and <, > and & escaped, as a normalized JSON value.
common::Result<framework::jsontypes::Normalized> ToNormalizedValue(const pravinerest::pvapi::JsonObject& obj);

framework::schema::Schema GetSchema();

class MonitorResource : public framework::resource::Resource,
                        public framework::resource::ResourceWithConfigure,
                        public framework::resource::ResourceWithImportState,
                        public framework::resource::ResourceWithConfigValidators {
 public:
  void Metadata(const common::Context& ctx, const framework::resource::MetadataRequest& req,
                framework::resource::MetadataResponse* resp) override;
  void Schema(const common::Context& ctx, const framework::resource::SchemaRequest& req,
              framework::resource::SchemaResponse* resp) override;
  void Configure(const common::Context& ctx, const framework::resource::ConfigureRequest& req,
                 framework::resource::ConfigureResponse* resp) override;
  std::vector<std::shared_ptr<const framework::validator::ConfigValidator>> ConfigValidators(
      const common::Context& ctx) override;
  void Create(const common::Context& ctx, const framework::resource::CreateRequest& req,
              framework::resource::CreateResponse* resp) override;
  void Read(const common::Context& ctx, const framework::resource::ReadRequest& req,
            framework::resource::ReadResponse* resp) override;
  void Update(const common::Context& ctx, const framework::resource::UpdateRequest& req,
              framework::resource::UpdateResponse* resp) override;
  void Delete(const common::Context& ctx, const framework::resource::DeleteRequest& req,
              framework::resource::DeleteResponse* resp) override;
  void ImportState(const common::Context& ctx, const framework::resource::ImportStateRequest& req,
                   framework::resource::ImportStateResponse* resp) override;

 private:
  clients::ApiClientPtr client_;
};

std::shared_ptr<framework::resource::Resource> NewResource();

}  // namespace pravine::synthetics
