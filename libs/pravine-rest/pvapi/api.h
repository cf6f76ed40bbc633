#pragma once
// Pravine's REST API: the call groups, their records and the error of a refused or failed call.
// Every call runs on one shared RestClient (base address, credentials, "pvn-xsrf" and the JSON
// headers), takes the context of the Terraform call it serves, sends its requests under it and
// never retries: a cancelled call fails with the context's error ("context canceled").
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "libs/common/context.h"
#include "libs/common/result.h"
#include "libs/pravine-rest/pvapi/synthetics.h"
#include "libs/quenmar-transport/http.h"
#include "libs/quenmar-transport/roundtrip.h"

namespace pravinerest::pvapi {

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
  Json Metadata;                                 // object or null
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

// A copy of saved objects from one space into others; every key is always written.
struct PravineSpaceObjectParameter {
  std::string Type;
  std::string ID;
};
struct PravineSpaceCopySavedObjectParameter {
  std::vector<std::string> Spaces;
  bool IncludeReferences = false;
  bool Overwrite = false;
  bool CreateNewCopies = false;
  std::vector<PravineSpaceObjectParameter> Objects;
  Json ToJson() const;
};

struct ShortenURL {
  std::string LocatorId;
  Json Params = Json::object();
  std::string Slug;                // left out when empty
  bool HumanReadableSlug = false;  // left out when false
  Json ToJson() const;
  static common::Result<ShortenURL> FromJson(const Json& j);
  std::string String() const;
};
struct ShortenURLResponse {
  std::string ID;
  std::optional<ShortenURL> Locator;
  static common::Result<ShortenURLResponse> FromJson(const Json& j);
  std::string String() const;
};

struct PipewickPipeline {
  std::string ID;
  std::string Description;  // these four left out when empty
  std::string Pipeline;
  Json Settings;  // object or null
  std::string Username;
  Json ToJson() const;
  static common::Result<PipewickPipeline> FromJson(const Json& j);
  std::string String() const;
};
using PipewickPipelines = std::vector<PipewickPipeline>;

// Query of a saved-object search; zero numbers and empty texts are not sent, a present list is
// (joined with ","), even when empty.
struct OptionalFindParameters {
  int ObjectsPerPage = 0;
  int Page = 0;
  std::string Search;
  std::string DefaultSearchOperator;
  std::string SortField;
  std::string HasReference;
  std::optional<std::vector<std::string>> SearchFields;
  std::optional<std::vector<std::string>> Fields;
  std::string String() const;
};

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

  // One request to the base address followed by `path` (already escaped), ended when `ctx` is: it
  // then fails with the context's error. `content_type` replaces the JSON type for this request (a
  // multipart upload).
  common::Result<quenmartransport::Response> Do(const common::Context& ctx, const std::string& method,
                                                const std::string& path, const std::string& raw_query = "",
                                                const std::optional<std::string>& body = std::nullopt,
                                                const std::string& content_type = "") const;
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
// The address with every trailing "/" removed: each client appends paths that begin with "/", so
// a base path stays in front of them however many slashes the user wrote after it.
std::string WithoutTrailingSlashes(std::string address);

struct PravineSpacesAPI {
  std::function<common::Result<std::optional<PravineSpace>>(const common::Context& ctx, const std::string& id)>
      Get;  // 404: none
  // An answer that is no array (JSON null too), or holds a space without its id, is an error.
  std::function<common::Result<PravineSpaces>(const common::Context& ctx)> List;
  std::function<common::Result<PravineSpace>(const common::Context& ctx, const PravineSpace* space)> Create;
  std::function<common::Result<PravineSpace>(const common::Context& ctx, const PravineSpace* space)> Update;
  std::function<common::Status(const common::Context& ctx, const std::string& id)> Delete;
  // Fails with code 500 naming each target space that reported no success.
  std::function<common::Status(const common::Context& ctx, const PravineSpaceCopySavedObjectParameter* params,
                               const std::string& source_space)>
      CopySavedObjects;
};

struct PravineRoleAPI {
  std::function<common::Result<std::optional<PravineRole>>(const common::Context& ctx, const std::string& name)>
      Get;  // 404: none
  // As the spaces' List, a role without its name being the error.
  std::function<common::Result<PravineRoles>(const common::Context& ctx)> List;
  // Saves the role. Clears the caller's `Name`.
  std::function<common::Status(const common::Context& ctx, PravineRole* role)> Put;
  // Put, then reads it back (404 on the read: none).
  std::function<common::Result<std::optional<PravineRole>>(const common::Context& ctx, PravineRole* role)>
      CreateOrUpdate;
  std::function<common::Status(const common::Context& ctx, const std::string& name)> Delete;
};

struct PravineStatusAPI {
  std::function<common::Result<std::optional<PravineStatus>>(const common::Context& ctx)> Get;  // 404: none
};

// Saved objects of a space ("" and "default": the default space). Get and Find answer none for 404.
struct PravineSavedObjectAPI {
  std::function<common::Result<std::optional<Json>>(const common::Context& ctx, const std::string& type,
                                                    const std::string& id, const std::string& space)>
      Get;
  std::function<common::Result<std::optional<Json>>(const common::Context& ctx, const std::string& type,
                                                    const std::string& space, const OptionalFindParameters* params)>
      Find;
  std::function<common::Result<Json>(const common::Context& ctx, const Json& data, const std::string& type,
                                     const std::string& id, bool overwrite, const std::string& space)>
      Create;
  std::function<common::Result<Json>(const common::Context& ctx, const Json& data, const std::string& type,
                                     const std::string& id, const std::string& space)>
      Update;
  std::function<common::Status(const common::Context& ctx, const std::string& type, const std::string& id,
                               const std::string& space)>
      Delete;
  // The export file (newline-delimited JSON) sent as the multipart file part "file.ndjson".
  std::function<common::Result<Json>(const common::Context& ctx, const std::string& contents, bool overwrite,
                                     const std::string& space)>
      Import;
  std::function<common::Result<std::string>(const common::Context& ctx, const std::vector<std::string>& types,
                                            const std::vector<std::map<std::string, std::string>>& objects,
                                            bool deep_references, const std::string& space)>
      Export;
};

struct PravineDashboardAPI {
  std::function<common::Result<std::optional<Json>>(const common::Context& ctx, const std::vector<std::string>& ids,
                                                    const std::string& space)>
      Export;  // 404: none
  std::function<common::Status(const common::Context& ctx, const Json& data, const std::vector<std::string>& exclude,
                               bool force, const std::string& space)>
      Import;
};

struct PravinePipewickPipelineAPI {
  std::function<common::Result<std::optional<PipewickPipeline>>(const common::Context& ctx, const std::string& id)>
      Get;  // 404: none
  std::function<common::Result<PipewickPipelines>(const common::Context& ctx)> List;
  // Saves, then reads back; a read-back that finds nothing is a 404 APIError.
  std::function<common::Result<PipewickPipeline>(const common::Context& ctx, const PipewickPipeline* pipeline)>
      CreateOrUpdate;
  std::function<common::Status(const common::Context& ctx, const std::string& id)> Delete;
};

struct PravineShortenURLAPI {
  std::function<common::Result<ShortenURLResponse>(const common::Context& ctx, const ShortenURL* url)> Create;
};

struct API {
  std::shared_ptr<PravineSpacesAPI> PravineSpaces;
  std::shared_ptr<PravineRoleAPI> PravineRoles;
  std::shared_ptr<PravineStatusAPI> PravineStatus;
  std::shared_ptr<PravineSavedObjectAPI> PravineSavedObject;
  std::shared_ptr<PravineDashboardAPI> PravineDashboard;
  std::shared_ptr<PravinePipewickPipelineAPI> PravinePipewickPipeline;
  std::shared_ptr<PravineShortenURLAPI> PravineShortenURL;
  std::shared_ptr<PravineSyntheticsAPI> PravineSynthetics;
};

std::shared_ptr<API> New(std::shared_ptr<RestClient> client);

}  // namespace pravinerest::pvapi
