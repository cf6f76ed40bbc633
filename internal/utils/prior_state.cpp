/*
 * Decodes a stored state against an older schema and repairs the text only after a first decode
 * has failed. ReadPriorState then parses the text into a document, BlanksToNull walks that
 * document and the schema type side by side, and the result is serialized and decoded once more.
 * Failures end in one error under a shared summary and an empty result.
 */
#include "internal/utils/prior_state.h"

#include <nlohmann/json.hpp>

#include "libs/common/jsonstring.h"

namespace utils {

namespace tft = tfplugin::tftypes;

void BlanksToNull(nlohmann::json& value, const tft::Type& type) {
  using K = tft::Type::Kind;
  // Strings are settled before the switch, since a "" can stand where the type wants a list or an
  // object, and the container cases below would pass over it.
  if (value.is_string()) {
    if (value.get_ref<const std::string&>().empty() && type.kind() != K::String && !type.IsDynamic()) value = nullptr;
    return;
  }
  switch (type.kind()) {
    case K::Object:
      if (!value.is_object()) return;
      for (auto it = value.begin(); it != value.end(); ++it) {
        // A key the type doesn't know is left untouched, for the second decode to judge.
        if (const tft::Type* at = type.AttributeType(it.key())) BlanksToNull(it.value(), *at);
      }
      return;
    case K::List:
    case K::Set:
      if (!value.is_array()) return;
      for (auto& e : value) BlanksToNull(e, type.ElementType());
      return;
    case K::Map:
      if (!value.is_object()) return;
      for (auto it = value.begin(); it != value.end(); ++it) BlanksToNull(it.value(), type.ElementType());
      return;
    default:
      return;
  }
}

std::optional<framework::tfsdk::State> ReadPriorState(const std::string& raw_json,
                                                      const framework::schema::Schema& prior,
                                                      framework::diag::Diagnostics* diags) {
  const auto def = prior.Def();
  const tft::Type type = def->Type.TerraformType();
  const std::string summary = "Unable to Read Previously Saved State for UpgradeResourceState";
  const std::string detail =
      "There was an error reading the saved resource state using the prior resource schema of "
      "version " +
      std::to_string(prior.Version) + ":\n\n";
  // A state that reads as stored is taken as it is: a round trip through nlohmann's numbers would
  // round long decimals.
  auto v = tft::DecodeJSON(raw_json, type);
  if (!v.ok()) {
    if (auto deep = common::CheckJsonText(raw_json); !deep.ok()) {
      diags->AddError(summary, detail + deep.error().message());
      return std::nullopt;
    }
    // With exceptions turned off, a failed parse yields a discarded value, which the next check
    // turns into a diagnostic.
    auto j = nlohmann::json::parse(raw_json, nullptr, false);
    // The object check has to precede BlanksToNull: a stored text of just "" would otherwise
    // become a null for the whole state.
    if (j.is_discarded() || !j.is_object()) {
      diags->AddError(summary, detail + "The stored state is not a JSON object.");
      return std::nullopt;
    }
    BlanksToNull(j, type);
    v = tft::DecodeJSON(j.dump(), type);
    if (!v.ok()) {
      diags->AddError(summary, detail + v.error().message());
      return std::nullopt;
    }
  }
  return framework::tfsdk::State(def->Type, *v);
}

}  // namespace utils
