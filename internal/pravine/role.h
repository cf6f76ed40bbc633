#pragma once
// Shared by the Pravine role resource and its data source.
#include "internal/utils/diags.h"
#include "libs/sdk/schema/schema.h"

namespace pravine {

// What a read writes for the empty metadata Pravine answers when the state holds none: the
// resource leaves it unset, the data source shows "{}".
enum class EmptyMetadata { kUnset, kEmptyObject };
// Fills the state from the role named by the identifier; a missing role clears the identifier.
utils::Diagnostics ReadRole(const common::Context& ctx, sdk::schema::ResourceData& d, const sdk::schema::Meta& meta,
                            EmptyMetadata empty);
// The JSON-valued string attributes of roles: validated as JSON, compared by meaning.
sdk::schema::Schema RoleJsonSchema(bool optional, bool computed, std::string description);
// The remote_indices set, with the resource's flags (the data source has it too).
sdk::schema::Schema RoleRemoteIndicesSchema();

}  // namespace pravine
