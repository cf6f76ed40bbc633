#pragma once
// The connection blocks: the provider's `ferrisk`, `pravine` and `tavrin` blocks and the
// per-resource `ferrisk_connection` block, each in both framework styles. Both styles declare the
// same attribute names, types, flags and descriptions (the protocol server refuses differing
// provider schemas); validators, defaults and item limits differ by style.
//
// Every call builds a fresh block, so callers may change what they get.
#include <string>

#include "libs/framework/schema/schema.h"
#include "libs/sdk/schema/schema.h"

namespace connection {

inline constexpr const char* kFerriskConnectionDeprecation =
    "This property will be removed in a future provider version. Configure the Ferrisk connection via the "
    "provider configuration instead.";

// Newer style. `key` is unused (the validators' paths are relative); `provider_level` false adds
// the deprecation message for a resource's block.
framework::schema::ListNestedBlock GetFkFWConnectionBlock(const std::string& key, bool provider_level);
framework::schema::ListNestedBlock GetPvFWConnectionBlock();
framework::schema::ListNestedBlock GetTavrinFWConnectionBlock();

// Older style. `key` prefixes the sibling paths ("<key>.0.<attr>"); `provider_level` selects
// environment defaults and no username/password pairing (provider) or the pairing and the
// deprecation (resource).
sdk::schema::Schema GetFkConnectionSchema(const std::string& key, bool provider_level);
sdk::schema::Schema GetPravineConnectionSchema();
sdk::schema::Schema GetTavrinConnectionSchema();

}  // namespace connection
