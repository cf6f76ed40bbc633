#include "internal/utils/typeutils.h"

#include "internal/utils/answerform.h"
#include "libs/tfplugin/tftypes/tftypes.h"

namespace utils {

namespace {

namespace tft = tfplugin::tftypes;

std::optional<nlohmann::json> AsJson(const framework::attr::Value& v) {
  if (!v.Raw.IsWhollyKnown()) return std::nullopt;
  auto text = tft::EncodeJSON(v.Raw, v.Type.TerraformType());
  if (!text.ok()) return std::nullopt;
  auto j = DecodeExactValue(*text);
  if (!j.ok()) return std::nullopt;
  return *j;
}

// A typed value's null members are those the configuration did not set.
void DropNullMembers(nlohmann::json& j) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end();) {
      if (it->is_null()) {
        it = j.erase(it);
      } else {
        DropNullMembers(*it);
        ++it;
      }
    }
  } else if (j.is_array()) {
    for (auto& e : j) DropNullMembers(e);
  }
}

// The answer's object attributes that `kept` leaves null are the server's to fill in and play no
// part: the schema names them, so none is anybody's addition. A map's keys are members like a JSON
// object's.
void DropUnkeptAttributes(nlohmann::json& answered, const nlohmann::json& kept, const tft::Type& type) {
  if (!answered.is_structured() || answered.type() != kept.type()) return;
  if (type.IsObject()) {
    const auto& types = type.AttributeTypes();
    for (auto it = answered.begin(); it != answered.end();) {
      auto k = kept.find(it.key());
      if (k == kept.end()) {
        it = answered.erase(it);
        continue;
      }
      if (auto t = types.find(it.key()); t != types.end()) DropUnkeptAttributes(*it, *k, t->second);
      ++it;
    }
  } else if (type.IsMap()) {
    for (auto& [key, value] : answered.items()) {
      if (auto k = kept.find(key); k != kept.end()) DropUnkeptAttributes(value, *k, type.ElementType());
    }
  } else if ((type.IsList() || type.IsSet()) && answered.size() == kept.size()) {
    for (size_t i = 0; i < answered.size(); i++) DropUnkeptAttributes(answered[i], kept[i], type.ElementType());
  }
}

// The configured JSON of `kept` and what it keeps of `answered`; none when either is not usable.
std::optional<std::pair<nlohmann::json, nlohmann::json>> Kept(const framework::attr::Value& kept,
                                                              const framework::attr::Value& answered,
                                                              AnswerRewrites rewrites) {
  if (kept.Raw.IsNull()) return std::nullopt;
  auto k = AsJson(kept), a = AsJson(answered);
  if (!k || !a) return std::nullopt;
  DropNullMembers(*k);
  DropUnkeptAttributes(*a, *k, kept.Type.TerraformType());
  nlohmann::json out = KeepConfigured(*k, *a, rewrites);
  return std::pair{std::move(*k), std::move(out)};
}

}  // namespace

Slice<std::string> ListTypeToSlice_String(const common::Context& ctx, const framework::types::List& value,
                                          const framework::path::Path& p, framework::diag::Diagnostics& diags) {
  return ListTypeToSlice<framework::types::String>(
      ctx, value, p, diags, [](const framework::types::String& s, const ListMeta&) { return s.ValueString(); });
}

framework::types::List SliceToListType_String(const common::Context& ctx, const Slice<std::string>& in,
                                              const framework::path::Path& p, framework::diag::Diagnostics& diags) {
  return SliceToListType<std::string>(
      ctx, in, framework::attr::StringType(), p, diags,
      [](const std::string& s, const ListMeta&) { return framework::types::StringValue(s); });
}

framework::attr::Value KeepConfiguredValue(const framework::attr::Value& kept, const framework::attr::Value& answered,
                                           AnswerRewrites rewrites) {
  auto k = Kept(kept, answered, rewrites);
  if (!k) return answered;
  if (DeepEqual(k->first, k->second)) return kept;
  auto text = EncodeFreeValue(k->second);
  if (!text.ok()) return answered;
  auto v = tft::DecodeJSON(*text, kept.Type.TerraformType());
  if (!v.ok()) return answered;
  return {kept.Type, *v};
}

bool ValueMeansConfigured(const framework::attr::Value& config, const framework::attr::Value& state,
                          AnswerRewrites rewrites) {
  auto k = Kept(config, state, rewrites);
  return k && DeepEqual(k->first, k->second);
}

}  // namespace utils
