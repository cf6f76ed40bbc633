#pragma once
// Synthetic monitors and private locations. Unlike the other groups, every status from 300 up is an
// APIError built from Pravine's error body (404 included).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "libs/common/context.h"
#include "libs/common/result.h"

namespace pravinerest::pvapi {

class RestClient;
using Json = nlohmann::json;

using MonitorID = std::string;
using MonitorType = std::string;  // "http", "tcp", "icmp" or "browser"
// A free-form JSON object; null or {} means "not set".
using JsonObject = Json;

struct SyntheticGeoConfig {
  double Lat = 0;
  double Lon = 0;
  bool operator==(const SyntheticGeoConfig&) const = default;
};

struct SyntheticsStatusConfig {
  std::optional<bool> Enabled;
  bool operator==(const SyntheticsStatusConfig&) const = default;
};
struct MonitorAlertConfig {
  std::optional<SyntheticsStatusConfig> Status;
  std::optional<SyntheticsStatusConfig> Tls;
  bool operator==(const MonitorAlertConfig&) const = default;
};

// The common part of a monitor request. Empty texts, lists, objects and zero numbers are not sent;
// an optional boolean is sent when present, false included.
struct SyntheticsMonitorConfig {
  std::string Name;
  int64_t Schedule = 0;  // minutes
  std::vector<std::string> Locations;
  std::vector<std::string> PrivateLocations;
  std::optional<bool> Enabled;
  std::vector<std::string> Tags;
  std::optional<MonitorAlertConfig> Alert;
  std::string APMServiceName;
  int64_t TimeoutSeconds = 0;
  std::string Namespace;
  JsonObject Params;
  std::optional<bool> RetestOnFailure;
  // Members laid over the body as they are (objects member by member; what the body already holds
  // stays): what the fields above leave out, such as a written 0 or empty list, or the null, empty
  // list, object or text with which an update clears a member (Pravine keeps what it is not given).
  JsonObject Given;
};

struct SSLConfig {
  std::string VerificationMode;
  std::vector<std::string> SupportedProtocols;
  std::vector<std::string> CertificateAuthorities;
  std::string Certificate;
  std::string Key;
  std::string KeyPassphrase;
  bool operator==(const SSLConfig&) const = default;
};

// The kind-specific part of a monitor request. APIRequest lays out the config's keys, then "type",
// then the kind's own keys, all at one level.
class MonitorFields {
 public:
  virtual ~MonitorFields() = default;
  virtual MonitorType Type() const = 0;
  nlohmann::ordered_json APIRequest(const SyntheticsMonitorConfig& config) const;

 protected:
  virtual void AddKeys(nlohmann::ordered_json& body) const = 0;
};

struct HTTPMonitorFields : MonitorFields {
  std::string Url;
  std::optional<SSLConfig> Ssl;
  std::string MaxRedirects;
  std::string Mode;
  std::optional<bool> Ipv4, Ipv6;
  std::string Username, Password;
  JsonObject ProxyHeader;
  std::string ProxyUrl;
  JsonObject Response;
  JsonObject Check;
  MonitorType Type() const override { return "http"; }

 protected:
  void AddKeys(nlohmann::ordered_json& body) const override;
};

struct TCPMonitorFields : MonitorFields {
  std::string Host;
  std::optional<SSLConfig> Ssl;
  std::string CheckSend, CheckReceive;
  std::string ProxyUrl;
  std::optional<bool> ProxyUseLocalResolver;
  MonitorType Type() const override { return "tcp"; }

 protected:
  void AddKeys(nlohmann::ordered_json& body) const override;
};

struct ICMPMonitorFields : MonitorFields {
  std::string Host;
  std::string Wait;
  MonitorType Type() const override { return "icmp"; }

 protected:
  void AddKeys(nlohmann::ordered_json& body) const override;
};

struct BrowserMonitorFields : MonitorFields {
  std::string InlineScript;
  std::string Screenshots;
  std::vector<std::string> SyntheticsArgs;
  std::optional<bool> IgnoreHttpsErrors;
  JsonObject PlaywrightOptions;
  MonitorType Type() const override { return "browser"; }

 protected:
  void AddKeys(nlohmann::ordered_json& body) const override;
};

struct MonitorScheduleConfig {
  std::string Number;
  std::string Unit;
};
struct MonitorLocationConfig {
  std::string Id;
  std::string Label;
  std::optional<SyntheticGeoConfig> Geo;
  bool IsServiceManaged = false;
};

// A monitor as Pravine answers it: flat keys ("ssl.verification_mode", "check.send", ...). Members
// that are optional here keep whether the answer held the key at all.
struct SyntheticsMonitor {
  std::string Name;
  MonitorType Type;
  MonitorID ConfigId;
  MonitorID Id;
  std::string CreatedAt, UpdatedAt;
  std::string Namespace;
  std::optional<bool> Enabled;
  std::optional<MonitorAlertConfig> Alert;
  std::optional<MonitorScheduleConfig> Schedule;
  std::vector<std::string> Tags;
  std::string APMServiceName;
  std::string Timeout;  // number text: a JSON number or a string holding one
  std::vector<MonitorLocationConfig> Locations;
  std::string Origin;
  std::optional<JsonObject> Params;
  int64_t MaxAttempts = 0;
  int64_t Revision = 0;
  std::optional<JsonObject> Ui;
  std::string Url;
  std::string Mode;
  std::string MaxRedirects;  // plain text: a JSON number here fails the decoding
  std::optional<bool> Ipv4, Ipv6;
  std::string Username, Password;
  std::optional<JsonObject> ProxyHeaders;
  std::vector<std::string> CheckResponseBodyPositive;
  std::vector<std::string> CheckResponseStatus;
  std::string ResponseIncludeBody;
  bool ResponseIncludeHeaders = false;
  std::string ResponseIncludeBodyMaxBytes;
  std::optional<JsonObject> CheckRequestBody, CheckRequestHeaders;
  std::string CheckRequestMethod;
  std::string ProxyUrl;
  std::string SslVerificationMode;
  std::optional<std::vector<std::string>> SslSupportedProtocols;
  std::vector<std::string> SslCertificateAuthorities;
  std::string SslCertificate, SslKey, SslKeyPassphrase;
  std::string Host;
  std::optional<bool> ProxyUseLocalResolver;
  std::string CheckSend, CheckReceive;
  std::string Wait;  // number text
  std::string Screenshots;
  std::optional<bool> IgnoreHttpsErrors;
  std::string InlineScript;
  std::optional<std::vector<std::string>> SyntheticsArgs;
  std::optional<JsonObject> PlaywrightOptions;

  // Keys matched without regard to case; unknown keys dropped; the JSON null leaves a member as is.
  static common::Result<SyntheticsMonitor> FromJson(const Json& j);
};

struct MonitorDeleteStatus {
  MonitorID Id;
  bool Deleted = false;
};

struct PrivateLocationConfig {
  std::string Label;
  std::string AgentPolicyId;
  std::vector<std::string> Tags;
  std::optional<SyntheticGeoConfig> Geo;
};
struct PrivateLocation {
  std::string Id;
  std::string Namespace;
  std::string Label;
  std::string AgentPolicyId;
  std::vector<std::string> Tags;
  std::optional<SyntheticGeoConfig> Geo;

  static common::Result<PrivateLocation> FromJson(const Json& j);
};

// The exact bytes sent: members in declared order, free-form objects with sorted keys, <, > and &
// escaped.
std::string EncodeRequest(const nlohmann::ordered_json& body);
nlohmann::ordered_json PrivateLocationRequest(const PrivateLocationConfig& config);

struct PravineSyntheticsMonitorAPI {
  std::function<common::Result<SyntheticsMonitor>(const common::Context&, const SyntheticsMonitorConfig&,
                                                  const MonitorFields&, const std::string& space)>
      Add;
  std::function<common::Result<std::vector<MonitorDeleteStatus>>(const common::Context&, const std::string& space,
                                                                 const std::vector<MonitorID>& ids)>
      Delete;
  std::function<common::Result<SyntheticsMonitor>(const common::Context&, const MonitorID&, const std::string& space)>
      Get;
  std::function<common::Result<SyntheticsMonitor>(const common::Context&, const MonitorID&,
                                                  const SyntheticsMonitorConfig&, const MonitorFields&,
                                                  const std::string& space)>
      Update;
};

struct PravineSyntheticsPrivateLocationAPI {
  // Create and Delete hold one lock shared by every client in the process.
  std::function<common::Result<PrivateLocation>(const common::Context&, const PrivateLocationConfig&)> Create;
  std::function<common::Status(const common::Context&, const std::string& id)> Delete;
  // An empty identifier is APIError 404 "Private location id or label is empty" without a request.
  std::function<common::Result<PrivateLocation>(const common::Context&, const std::string& id_or_label)> Get;
};

struct PravineSyntheticsAPI {
  std::shared_ptr<PravineSyntheticsMonitorAPI> Monitor;
  std::shared_ptr<PravineSyntheticsPrivateLocationAPI> PrivateLocation;
};

std::shared_ptr<PravineSyntheticsAPI> NewSyntheticsAPI(std::shared_ptr<RestClient> client);

}  // namespace pravinerest::pvapi
