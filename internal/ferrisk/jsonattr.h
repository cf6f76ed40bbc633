#pragma once
// JSON-text attributes of the older-style data-processing resources: comparison by meaning and
// decoding into objects before they are sent.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "libs/common/result.h"
#include "libs/sdk/schema/schema.h"

namespace ferrisk {

// Diff suppressor: no change when both texts decode to deeply equal values. For list elements it
// compares position by position; a changed element count ("<key>.#") is never hidden.
bool Suppress(const std::string& key, const std::string& old_value, const std::string& new_value,
              const sdk::schema::ResourceData& d);

// Decodes one JSON object; null gives null. Any other kind is an error.
common::Result<nlohmann::json> DecodeObject(std::string_view text);

// Compact text, object members sorted by name.
common::Result<std::string> Encode(const nlohmann::json& v);

}  // namespace ferrisk
