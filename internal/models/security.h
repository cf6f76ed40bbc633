#pragma once
// Users, roles, role mappings and API keys.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "internal/models/json.h"
#include "internal/models/types.h"

namespace models {

struct User {
  std::string Username;  // not written: request path
  std::string FullName;
  std::string Email;
  List<std::string> Roles;
  std::optional<std::string> Password;
  std::optional<std::string> PasswordHash;
  nlohmann::json Metadata;  // free object; built-in users carry "_reserved": true
  bool Enabled = false;

  // The boolean "_reserved" member of the metadata; false when missing or not a boolean.
  bool IsSystemUser() const;
};
MODELS_RECORD(User);

struct UserPassword {
  std::optional<std::string> Password;
  std::optional<std::string> PasswordHash;
};
MODELS_RECORD(UserPassword);

struct Application {
  std::string Name;
  List<std::string> Privileges;
  List<std::string> Resources;
};
MODELS_RECORD(Application);

struct FieldSecurity {
  List<std::string> Grant;
  List<std::string> Except;
};
MODELS_RECORD(FieldSecurity);

struct IndexPerms {
  std::optional<models::FieldSecurity> FieldSecurity;
  List<std::string> Names;
  List<std::string> Privileges;
  std::optional<std::string> Query;  // JSON text
  std::optional<bool> AllowRestrictedIndices;
};
MODELS_RECORD(IndexPerms);

struct RemoteIndexPerms {
  std::optional<models::FieldSecurity> FieldSecurity;
  List<std::string> Names;
  List<std::string> Clusters;
  List<std::string> Privileges;
  std::optional<std::string> Query;  // JSON text
  std::optional<bool> AllowRestrictedIndices;
};
MODELS_RECORD(RemoteIndexPerms);

struct Role {
  std::string Name;  // not written: request path
  std::optional<std::string> Description;
  List<Application> Applications;
  nlohmann::json Global;  // free object
  List<std::string> Cluster;
  List<IndexPerms> Indices;
  List<RemoteIndexPerms> RemoteIndices;
  nlohmann::json Metadata;  // free object
  List<std::string> RusAs;
};
MODELS_RECORD(Role);

struct RoleMapping {
  std::string Name;  // not written: request path
  bool Enabled = false;
  List<std::string> Roles;
  List<nlohmann::json> RoleTemplates;  // free objects
  nlohmann::json Rules;                // free object
  std::optional<RawJson> Metadata;     // the configured text, sent as written; absent: null
};
MODELS_RECORD(RoleMapping);

struct Restriction {
  List<std::string> Workflows;
};
MODELS_RECORD(Restriction);

struct ApiKeyRoleDescriptor {
  std::string Name;  // not written: the map key
  List<Application> Applications;
  nlohmann::json Global;  // free object
  List<std::string> Cluster;
  List<IndexPerms> Indices;
  List<RemoteIndexPerms> RemoteIndices;
  nlohmann::json Metadata;  // free object
  List<std::string> RusAs;
  std::optional<models::Restriction> Restriction;
};
MODELS_RECORD(ApiKeyRoleDescriptor);

struct ApiKey {
  std::string ID;  // not written: request path of the update
  std::string Name;
  Map<ApiKeyRoleDescriptor> RolesDescriptors;
  std::string Expiration;   // time units, e.g. 1d
  nlohmann::json Metadata;  // free object
};
MODELS_RECORD(ApiKey);

struct ApiKeyCreateResponse {
  std::string Id;
  std::string Name;
  std::string Key;
  std::string EncodedKey;
};
MODELS_RECORD(ApiKeyCreateResponse);

// One key of the API-key read. The embedded ApiKey contributes "name" and "metadata"; its
// RolesDescriptors and Expiration are shadowed by the fields below and stay empty when read.
struct ApiKeyResponse : ApiKey {
  Map<ApiKeyRoleDescriptor> RolesDescriptors;
  int64_t Expiration = 0;  // expiry time in milliseconds
  std::string Id;
  std::string Key;
  std::string EncodedKey;
  bool Invalidated = false;
};
MODELS_RECORD(ApiKeyResponse);

}  // namespace models
