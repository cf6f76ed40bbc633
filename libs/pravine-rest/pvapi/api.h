#pragma once
// Pravine's REST API: the call groups, their records and the error of a refused or failed call.
// Every call runs on one shared RestClient (base address, credentials, "pvn-xsrf" and the JSON
// headers), sends exactly one request and never retries.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "libs/common/result.h"
#include "libs/pravine-rest/pvapi/synthetics.h"
#include "libs/quenmar-transport/http.h"
#include "libs/quenmar-transport/roundtrip.h"

namespace pvapi {

using Json = nlohmann::json;

// Code 600: an argument refused before any request; any other code is the HTTP status, with the
// status line ("404 Not Found") as message.
struct APIError {
  int Code = 0;
  std::string Message;
  common::Error ToError() const;
};
inline constexpr int kArgumentRefused = 600;
// The APIError behind an error, when it is one.
std::optional<APIError> AsAPIError(const common::Error& err);

struct PravineSpace {
  std::string ID;
  std::string Name;
  std::string Description;
  std::vector<std::string> DisabledFeatures;
  bool Reserved = false;
  std::string Initials;
  std::string Color;
  std::string ImageURL;
  // Whether the answer held "disabledFeatures" as an array (absent or null: false).
  bool HasDisabledFeatures = false;

  Json ToJson() const;  // empty optional members left out
  static common::Result<PravineSpace> FromJson(const Json& j);
  std::string String() const;
  bool operator==(const PravineSpace&) const = default;
};
using PravineSpaces = std::vector<PravineSpace>;

struct PravineRoleFerriskIndice {
  std::vector<std::string> Clusters;  // remote indices only
  std::vector<std::string> Names;
  std::vector<std::string> Privileges;
  Json FieldSecurity;  // object or null
  Json Query;          // any JSON value or null
  bool operator==(const PravineRoleFerriskIndice&) const = default;
};
struct PravineRoleFerrisk {
  std::vector<PravineRoleFerriskIndice> Indices;
  std::vector<PravineRoleFerriskIndice> RemoteIndices;
  std::vector<std::string> Cluster;
  std::vector<std::string> RunAs;
  bool operator==(const PravineRoleFerrisk&) const = default;
};
struct PravineRolePravine {
  std::vector<std::string> Base;
  std::map<std::string, std::vector<std::string>> Feature;
  std::vector<std::string> Spaces;
  bool operator==(const PravineRolePravine&) const = default;
};
struct PravineRole {
  std::string Name;
  Json Metadata;  // object or null
  std::optional<bool> TransientMetadataEnabled;  // absent: no "transient_metadata"
  std::optional<PravineRoleFerrisk> Ferrisk;
  std::vector<PravineRolePravine> Pravine;
  bool CreateOnly = false;  // never written; only CreateOrUpdate reads it

  Json ToJson() const;  // every empty member left out
  static common::Result<PravineRole> FromJson(const Json& j);
  std::string String() const;
  bool operator==(const PravineRole&) const = default;
};
using PravineRoles = std::vector<PravineRole>;

// Pravine's status document; the provider reads only "version"."number".
using PravineStatus = Json;

// The shared client of every call.
class RestClient {
 public:
  struct Settings {
    std::string Address;  // "" means http://localhost:5601; trailing slashes dropped
    std::string Username;
    std::string Password;
    std::string ApiKey;  // non-blank replaces basic authentication
  };
  RestClient(Settings settings, std::shared_ptr<quenmartransport::RoundTripper> http);

  // One request to the base address followed by `path` (already escaped).
  common::Result<quenmartransport::Response> Do(const std::string& method, const std::string& path,
                                                const std::string& raw_query = "",
                                                const std::optional<std::string>& body = std::nullopt) const;
  // The same, cancelled with `ctx`.
  common::Result<quenmartransport::Response> Do(const common::Context& ctx, const std::string& method,
                                                const std::string& path, const std::string& raw_query = "",
                                                const std::optional<std::string>& body = std::nullopt) const;
  const std::string& BaseURL() const { return base_; }
  const std::shared_ptr<quenmartransport::RoundTripper>& HTTP() const { return http_; }

 private:
  std::string base_;
  Settings settings_;
  std::shared_ptr<quenmartransport::RoundTripper> http_;
};

// One path value: letters, digits and "-._~" stay, every other byte is percent-encoded ("/" and
// "?" included), and a value of "." or ".." has its dots encoded, so no value moves the request.
std::string EscapePathValue(std::string_view value);
// "" for the empty space and "default"; otherwise "/s/" and the escaped space identifier.
std::string SpacePrefix(std::string_view space);

struct PravineSpacesAPI {
  std::function<common::Result<std::optional<PravineSpace>>(const std::string& id)> Get;  // 404: none
  std::function<common::Result<PravineSpaces>()> List;
  std::function<common::Result<PravineSpace>(const PravineSpace* space)> Create;
  std::function<common::Result<PravineSpace>(const PravineSpace* space)> Update;
  std::function<common::Status(const std::string& id)> Delete;
};

struct PravineRoleAPI {
  std::function<common::Result<std::optional<PravineRole>>(const std::string& name)> Get;  // 404: none
  std::function<common::Result<PravineRoles>()> List;
  // Saves the role, then reads it back (404 on the read: none). Clears the caller's `Name`.
  std::function<common::Result<std::optional<PravineRole>>(PravineRole* role)> CreateOrUpdate;
  std::function<common::Status(const std::string& name)> Delete;
};

struct PravineStatusAPI {
  std::function<common::Result<std::optional<PravineStatus>>()> Get;  // 404: none
};

struct API {
  std::shared_ptr<PravineSpacesAPI> PravineSpaces;
  std::shared_ptr<PravineRoleAPI> PravineRoles;
  std::shared_ptr<PravineStatusAPI> PravineStatus;
  std::shared_ptr<PravineSyntheticsAPI> PravineSynthetics;
};

std::shared_ptr<API> New(std::shared_ptr<RestClient> client);

}  // namespace pvapi
