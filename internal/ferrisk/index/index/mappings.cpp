// The mappings as the engine answers them, and the mappings plan modifier: fields the state holds
// but the configuration lacks are kept (with a warning), and a field whose type changes plans a
// replacement. The walk works on the decoded trees in place, so its cost grows with the size of the
// mappings, not with their depth squared.
#include "internal/ferrisk/index/index/index.h"
#include "internal/utils/answerform.h"
#include "internal/utils/clearing.h"
#include "internal/utils/jsontext.h"

namespace ferrisk::index::index {

namespace fw = framework;

namespace {

// The forms the engine writes configured mappings back in, at any depth.
constexpr utils::AnswerRewrite kAnswerForms[] = {
    {"dynamic", {}, utils::BooleanAsText},
    {"copy_to", {}, utils::OneAsList},
    // Dynamic mapping adds the fields of indexed documents to the root's and the object fields'
    // lists. A field definition, the runtime fields and the root's other members hold what a user wrote.
    utils::FillsIn("properties"),
    utils::FillsIn("properties/**/properties"),
};

// What a mapping update clears: the root's "dynamic" goes back to the engine's default, true.
constexpr utils::Clearing kMappingsClearings[] = {
    {.member = "dynamic", .form = "true", .resets_to = "true"},
};

const std::string kProperties = "properties";

bool IsObjectKind(const nlohmann::json& type) { return type == "object" || type == "nested"; }

// Field definitions with "type": "object" wherever they name no type, which is what they mean (the
// engine leaves the type out of an object field with sub-fields), and a field list, empty if need
// be, wherever the root or an object field has none (the engine drops an empty list, and dynamic
// mapping fills one in where none was written).
void WriteObjectTypes(nlohmann::json& holder) {
  auto props = holder.find(kProperties);
  if (props == holder.end()) props = holder.emplace(kProperties, nlohmann::json::object()).first;
  if (!props->is_object()) return;
  for (auto& [_, def] : props->items()) {
    if (!def.is_object()) continue;
    if (!def.contains("type")) def["type"] = "object";
    if (IsObjectKind(def["type"]) || def.contains(kProperties)) WriteObjectTypes(def);
  }
}

// The root's "dynamic" is true unless written otherwise, so a true one means the same as none
// (an update that puts the default back leaves it written on the engine).
bool IsDefaultDynamic(const nlohmann::json& v) { return v == true || v == "true"; }

nlohmann::json WithObjectTypes(nlohmann::json mappings) {
  if (!mappings.is_object()) return mappings;
  if (auto dyn = mappings.find("dynamic"); dyn != mappings.end() && IsDefaultDynamic(*dyn)) mappings.erase(dyn);
  WriteObjectTypes(mappings);
  return mappings;
}

// The empty field lists WriteObjectTypes wrote dropped again, as the engine writes mappings.
void DropEmptyFieldLists(nlohmann::json& holder) {
  auto props = holder.find(kProperties);
  if (props == holder.end() || !props->is_object()) return;
  if (props->empty()) {
    holder.erase(props);
    return;
  }
  for (auto& [_, def] : props->items()) {
    if (def.is_object()) DropEmptyFieldLists(def);
  }
}

nlohmann::json ObjectOrEmpty(const std::string& text) {
  auto parsed = utils::DecodeExactValue(text);
  if (!parsed.ok() || !parsed->is_object()) return nlohmann::json::object();
  return std::move(*parsed);
}

// The keys from `mappings` down to a field; turned into a path only for a warning.
using KeyStack = std::vector<const std::string*>;

fw::path::Path PathOf(const KeyStack& keys) {
  namespace tft = tfplugin::tftypes;
  std::vector<tft::PathStep> steps;
  steps.reserve(keys.size() + 1);
  steps.push_back(tft::PathStep::AttributeName("mappings"));
  for (const std::string* k : keys) steps.push_back(tft::PathStep::ElementKeyString(*k));
  return fw::path::Path(tft::AttributePath(std::move(steps)));
}

void WarnRemoved(const KeyStack& keys, fw::diag::Diagnostics* diags) {
  diags->AddAttributeWarning(fw::path::Root("mappings"),
                             "removing field [" + PathOf(keys).String() + "] in mappings is ignored.",
                             "Ferrisk will maintain the current field in it's mapping. Re-index to remove the field "
                             "completely");
}

// A field definition's type; none means an object.
nlohmann::json KindOf(const nlohmann::json& def) {
  auto type = def.find("type");
  return type == def.end() ? nlohmann::json("object") : *type;
}

// Merges `state` (a properties object) into `config` in place; true when a replacement is needed.
bool Merge(KeyStack& keys, const nlohmann::json& state, nlohmann::json& config, fw::diag::Diagnostics* diags) {
  if (!state.is_object() || !config.is_object()) return false;
  for (auto it = state.begin(); it != state.end(); ++it) {
    const std::string& field = it.key();
    const nlohmann::json& stateDef = it.value();
    keys.push_back(&field);
    auto cfgIt = config.find(field);
    if (cfgIt == config.end()) {
      WarnRemoved(keys, diags);
      config[field] = stateDef;
      keys.pop_back();
      continue;
    }
    nlohmann::json& cfgDef = *cfgIt;
    if (stateDef.is_object() && cfgDef.is_object()) {  // else not a field definition: left alone
      if (KindOf(cfgDef) != KindOf(stateDef)) return true;
      if (auto sp = stateDef.find(kProperties); sp != stateDef.end() && sp->is_object() && !sp->empty()) {
        keys.push_back(&kProperties);
        if (auto cp = cfgDef.find(kProperties); cp != cfgDef.end()) {
          if (Merge(keys, *sp, *cp, diags)) return true;
        } else {
          WarnRemoved(keys, diags);
          cfgDef[kProperties] = *sp;
        }
        keys.pop_back();
      }
    }
    keys.pop_back();
  }
  return false;
}

}  // namespace

std::string MappingsPlanModifier::Description(const common::Context&) const {
  return "Preserves existing mappings which don't exist in config";
}

void MappingsPlanModifier::PlanModifyString(const common::Context&, const fw::planmodifier::StringRequest& req,
                                            fw::planmodifier::StringResponse* resp) const {
  if (req.StateValue.IsNull() || req.StateValue.IsUnknown() || req.ConfigValue.IsNull() ||
      req.ConfigValue.IsUnknown()) {
    return;
  }
  const nlohmann::json state = ObjectOrEmpty(req.StateValue.ValueString());
  nlohmann::json config = ObjectOrEmpty(req.ConfigValue.ValueString());
  // The state may hold the engine's form of the fields (a read before the configured form was kept).
  if (auto sp = state.find(kProperties); sp != state.end() && sp->is_object() && !sp->empty()) {
    auto cp = config.find(kProperties);
    if (cp == config.end()) {
      resp->RequiresReplace = true;
      return;
    }
    if (!cp->is_object()) return;
    KeyStack keys = {&kProperties};
    if (Merge(keys, *sp, *cp, &resp->Diagnostics)) {
      resp->RequiresReplace = true;
      return;
    }
  }
  // Terraform accepts only the configured or the prior text for a configured attribute. When the
  // merge means the prior mappings, the prior text is planned; otherwise the configured text stays
  // planned (the server's extra fields stay on the server, as the warnings say) and the apply keeps it.
  if (SameMappings(config, state)) resp->PlanValue = req.StateValue;
}

bool SameMappings(const nlohmann::json& a, const nlohmann::json& b) {
  return utils::SameButForRewrites(WithObjectTypes(a), WithObjectTypes(b), kAnswerForms);
}

common::Result<std::string> MappingsFromAnswer(std::optional<std::string_view> kept, const nlohmann::json& answered) {
  if (kept && !kept->empty()) {
    auto configured = utils::DecodeExactValue(*kept);
    if (configured.ok() && configured->is_object()) {
      const nlohmann::json answer = WithObjectTypes(answered);
      const nlohmann::json wanted = WithObjectTypes(*configured);
      if (utils::AnswerMeans(wanted, answer, kAnswerForms)) return std::string(*kept);
      nlohmann::json held = utils::KeepConfigured(wanted, answer, kAnswerForms);
      DropEmptyFieldLists(held);
      return utils::EncodeFreeValue(held);
    }
  }
  return utils::EncodeFreeValue(answered);
}

nlohmann::json MappingsUpdate(nlohmann::json planned, const nlohmann::json& prior) {
  if (!planned.is_object()) return planned;
  // The engine merges an update into what it holds: the root's "dynamic" left out would keep what
  // the engine holds, and a runtime field left out stays unless given as null (each is a member
  // only a user names, so the prior's own are walked below).
  utils::ClearDropped(planned, prior, kMappingsClearings);
  auto held = prior.is_object() ? prior.find("runtime") : prior.end();
  if (held != prior.end() && held->is_object()) {
    for (const auto& [field, _] : held->items()) {
      nlohmann::json& runtime = planned["runtime"];
      if (!runtime.is_object()) runtime = nlohmann::json::object();
      if (!runtime.contains(field)) runtime[field] = nullptr;
    }
  }
  return planned;
}

}  // namespace ferrisk::index::index
