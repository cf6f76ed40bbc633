/*
 * Compares, decodes and encodes JSON that resource attributes hold as text, leaving the parsing
 * and the judgement of equal meaning to utils. The suppressors serve the plan, DecodeObject
 * prepares text for a write, and the encoders turn an answer back into text for a read. On that
 * way back, a null or empty answer is weighed against what the attribute already holds to choose
 * between text and unset. Decode and encode failures are handed to the caller as error results.
 */
#include "internal/ferrisk/jsonattr.h"

#include <nlohmann/json.hpp>

#include "internal/utils/jsontext.h"
#include "internal/utils/sdk_state.h"
#include "internal/utils/utils.h"

namespace ferrisk {

bool Suppress(const std::string& key, const std::string& old_value, const std::string& new_value,
              const sdk::schema::ResourceData&) {
  // The size test comes first because size() - 2 would wrap around for a shorter key, and compare
  // would then throw out_of_range.
  if (key.size() >= 2 && key.compare(key.size() - 2, 2, ".#") == 0) return false;
  return utils::DiffJsonSuppress(key, old_value, new_value);
}

common::Result<nlohmann::json> DecodeObject(std::string_view text) {
  auto v = utils::DecodeExactValue(text);
  if (!v.ok()) return v.error();
  // Null passes, so callers must be ready for a value that is not an object; "[1]" ends in an
  // error that names "array".
  if (!v->is_object() && !v->is_null()) {
    return common::Error("cannot decode a JSON " + std::string(v->type_name()) + " into an object");
  }
  return std::move(*v);
}

common::Result<std::string> Encode(const nlohmann::json& v) { return utils::EncodeFreeValue(v); }

common::Result<sdk::schema::Dyn> EncodeOrUnset(const nlohmann::json& v) {
  if (v.is_null()) return sdk::schema::Dyn();
  auto text = Encode(v);
  if (!text.ok()) return text.error();
  return sdk::schema::Dyn(*text);
}

common::Result<sdk::schema::Dyn> EncodeOrKept(const sdk::schema::ResourceData& d, const std::string& key,
                                              const nlohmann::json& v) {
  if (v.is_null()) return utils::AnsweredText(d, key, std::nullopt);
  return EncodeOrUnset(v);
}

common::Result<sdk::schema::Dyn> ObjectTextOrUnset(const sdk::schema::ResourceData& d, const std::string& key,
                                                   const nlohmann::json& answered) {
  // Both sides must be empty: with "{}" held and {} answered, the text "{}" is written, so an
  // empty object spelled out in the configuration does not vanish from state.
  if ((answered.is_null() || (answered.is_object() && answered.empty())) && d.Get(key).AsString().empty()) {
    return utils::AnsweredText(d, key, std::nullopt);
  }
  auto text = Encode(answered);
  if (!text.ok()) return text.error();
  return sdk::schema::Dyn(*text);
}

sdk::schema::SchemaDiffSuppressFunc SuppressAnswerForms(utils::AnswerRewrites rewrites) {
  return [rewrites](const std::string& key, const std::string& old_value, const std::string& new_value,
                    const sdk::schema::ResourceData&) {
    // The configured text first: the rewrites name its members as the configuration writes them.
    return !key.ends_with(".#") && utils::SameTextButForRewrites(new_value, old_value, rewrites);
  };
}

common::Result<std::string> KeptText(const sdk::schema::ResourceData& d, const std::string& key,
                                     const nlohmann::json& answered, utils::AnswerRewrites rewrites) {
  const std::string kept = d.Get(key).AsString();
  return utils::KeepConfiguredText(kept, answered, rewrites);
}

}  // namespace ferrisk
