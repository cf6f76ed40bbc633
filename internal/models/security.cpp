/*
 * Maps users, roles, role mappings and API keys to and from JSON through one table per record, and
 * tells built-in users apart by a flag in their metadata. Role and ApiKeyRoleDescriptor reach
 * index, remote index and application permissions through the tables of those records.
 * ApiKeyResponse embeds the ApiKey table and then lists role_descriptors and expiration again, so
 * its own members take those two names and the embedded ones are neither read nor written.
 */
#include "internal/models/security.h"

namespace models {

// Works on whatever metadata the last read or assignment left in the record, so it has to be
// called after the user has been read.
bool User::IsSystemUser() const {
  // A default-constructed json is null, so a user without metadata leaves here with false.
  if (!Metadata.is_object()) return false;
  // On a const json, operator[] requires the key to exist; find also copes with a missing one.
  auto it = Metadata.find("_reserved");
  // The order matters: the end check guards the dereference, and is_boolean guards get<bool>,
  // which throws on another type. {"_reserved":"true"} and {"_reserved":1} therefore give false.
  return it != Metadata.end() && it->is_boolean() && it->get<bool>();
}

// An empty User writes {"roles":null,"enabled":false}: the two kAlways rows stay and the rest drop
// out. The kExact mark on metadata matters for large integers, since 9007199254740993 read as a
// double becomes 9007199254740992. The user, role and role mapping rows for free objects carry
// that mark; the metadata and global rows of API keys and their role descriptors do not, so
// integers there are read as doubles.
MODELS_FIELDS(User, MODELS_FIELD("full_name", FullName, kOmitEmpty), MODELS_FIELD("email", Email, kOmitEmpty),
              MODELS_FIELD("roles", Roles, kAlways), MODELS_FIELD("password", Password, kOmitEmpty),
              MODELS_FIELD("password_hash", PasswordHash, kOmitEmpty),
              MODELS_FIELD("metadata", Metadata, kOmitEmpty | kObject | kExact),
              MODELS_FIELD("enabled", Enabled, kAlways))

MODELS_FIELDS(UserPassword, MODELS_FIELD("password", Password, kOmitEmpty),
              MODELS_FIELD("password_hash", PasswordHash, kOmitEmpty))

MODELS_FIELDS(Application, MODELS_FIELD("application", Name, kAlways),
              MODELS_FIELD("privileges", Privileges, kOmitEmpty), MODELS_FIELD("resources", Resources, kAlways))

MODELS_FIELDS(FieldSecurity, MODELS_FIELD("grant", Grant, kOmitEmpty), MODELS_FIELD("except", Except, kOmitEmpty))

MODELS_FIELDS(IndexPerms, MODELS_FIELD("field_security", FieldSecurity, kOmitEmpty),
              MODELS_FIELD("names", Names, kAlways), MODELS_FIELD("privileges", Privileges, kAlways),
              MODELS_FIELD("query", Query, kOmitEmpty),
              MODELS_FIELD("allow_restricted_indices", AllowRestrictedIndices, kOmitEmpty))

MODELS_FIELDS(RemoteIndexPerms, MODELS_FIELD("field_security", FieldSecurity, kOmitEmpty),
              MODELS_FIELD("names", Names, kAlways), MODELS_FIELD("clusters", Clusters, kAlways),
              MODELS_FIELD("privileges", Privileges, kAlways), MODELS_FIELD("query", Query, kOmitEmpty),
              MODELS_FIELD("allow_restricted_indices", AllowRestrictedIndices, kOmitEmpty))

MODELS_FIELDS(Role, MODELS_FIELD("description", Description, kOmitEmpty),
              MODELS_FIELD("applications", Applications, kOmitEmpty),
              MODELS_FIELD("global", Global, kOmitEmpty | kObject | kExact),
              MODELS_FIELD("cluster", Cluster, kOmitEmpty), MODELS_FIELD("indices", Indices, kOmitEmpty),
              MODELS_FIELD("remote_indices", RemoteIndices, kOmitEmpty),
              MODELS_FIELD("metadata", Metadata, kOmitEmpty | kObject | kExact),
              MODELS_FIELD("run_as", RusAs, kOmitEmpty))

MODELS_FIELDS(RoleMapping, MODELS_FIELD("enabled", Enabled, kAlways), MODELS_FIELD("roles", Roles, kOmitEmpty),
              MODELS_FIELD("role_templates", RoleTemplates, kOmitEmpty | kObject | kExact),
              MODELS_FIELD("rules", Rules, kAlways | kObject | kExact), MODELS_FIELD("metadata", Metadata, kAlways))

MODELS_FIELDS(Restriction, MODELS_FIELD("workflows", Workflows, kOmitEmpty))

MODELS_FIELDS(ApiKeyRoleDescriptor, MODELS_FIELD("applications", Applications, kOmitEmpty),
              MODELS_FIELD("global", Global, kOmitEmpty | kObject), MODELS_FIELD("cluster", Cluster, kOmitEmpty),
              MODELS_FIELD("indices", Indices, kOmitEmpty), MODELS_FIELD("remote_indices", RemoteIndices, kOmitEmpty),
              MODELS_FIELD("metadata", Metadata, kOmitEmpty | kObject), MODELS_FIELD("run_as", RusAs, kOmitEmpty),
              MODELS_FIELD("restriction", Restriction, kOmitEmpty))

MODELS_FIELDS(ApiKey, MODELS_FIELD("name", Name, kOmitEmpty),
              MODELS_FIELD("role_descriptors", RolesDescriptors, kOmitEmpty),
              MODELS_FIELD("expiration", Expiration, kOmitEmpty),
              MODELS_FIELD("metadata", Metadata, kOmitEmpty | kObject))

MODELS_FIELDS(ApiKeyCreateResponse, MODELS_FIELD("id", Id, kOmitEmpty), MODELS_FIELD("name", Name, kAlways),
              MODELS_FIELD("api_key", Key, kOmitEmpty), MODELS_FIELD("encoded", EncodedKey, kOmitEmpty))

MODELS_FIELDS(ApiKeyResponse, MODELS_EMBED(ApiKey), MODELS_FIELD("role_descriptors", RolesDescriptors, kOmitEmpty),
              MODELS_FIELD("expiration", Expiration, kOmitEmpty), MODELS_FIELD("id", Id, kOmitEmpty),
              MODELS_FIELD("api_key", Key, kOmitEmpty), MODELS_FIELD("encoded", EncodedKey, kOmitEmpty),
              MODELS_FIELD("invalidated", Invalidated, kOmitEmpty))

}  // namespace models
