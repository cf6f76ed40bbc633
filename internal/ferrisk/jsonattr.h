#pragma once
// JSON-text attributes of the older-style data-processing resources: comparison by meaning and
// decoding into objects before they are sent.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "internal/utils/answerform.h"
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
// Encode's text for a read to write, unset for null: what the server does not hold reads back
// unset, so that a configuration that sets it plans it back.
common::Result<sdk::schema::Dyn> EncodeOrUnset(const nlohmann::json& v);

// As EncodeOrUnset, for an attribute of the resource: where the server holds none, "" if the
// resource holds "" (no text is sent for it), else unset.
common::Result<sdk::schema::Dyn> EncodeOrKept(const sdk::schema::ResourceData& d, const std::string& key,
                                              const nlohmann::json& v);

// The text a read writes into a JSON object attribute that only a user sets and that the server
// answers as {} when it holds none (metadata): unset where the server holds none and the attribute
// held none (the prior state on refresh, the plan after a write), else the answer's compact text.
common::Result<sdk::schema::Dyn> ObjectTextOrUnset(const sdk::schema::ResourceData& d, const std::string& key,
                                                   const nlohmann::json& answered);

// Diff suppressor of a JSON text that the server answers in its own form: no change when the
// configured and the stored text mean the same but for `rewrites` (utils::SameButForRewrites; texts
// of the same meaning among them); a changed element count is never hidden. `rewrites` must outlive
// the schema (a table of static storage).
sdk::schema::SchemaDiffSuppressFunc SuppressAnswerForms(utils::AnswerRewrites rewrites);

// The text a read writes into the JSON attribute `key`: the answer kept to the text the attribute
// holds (the prior state on refresh, the planned value after a write), that text itself where the
// answer means it; with none, as after an import, the whole answer.
common::Result<std::string> KeptText(const sdk::schema::ResourceData& d, const std::string& key,
                                     const nlohmann::json& answered, utils::AnswerRewrites rewrites);

}  // namespace ferrisk
