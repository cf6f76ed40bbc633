#pragma once
// Schema blocks of a search-engine role that the dashboard's role resource embeds in its
// search-engine part, so that both spell them alike.
#include <string>

#include "libs/sdk/schema/schema.h"

namespace ferrisk::security {

// A set of strings, required or else optional.
sdk::schema::Schema StringSet(bool required, std::string description);
// The optional `field_security` block of an index entry: the fields granted and excepted.
sdk::schema::Schema FieldSecuritySchema();

}  // namespace ferrisk::security
