// The mappings plan modifier: fields the server holds but the configuration lacks are kept (with a
// warning), and a field whose type changes plans a replacement. The walk works on the decoded
// trees in place, so its cost grows with the size of the mappings, not with their depth squared.
#include "internal/ferrisk/index/index/index.h"
#include "internal/utils/jsontext.h"

namespace ferrisk::index::index {

namespace fw = framework;

namespace {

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

const std::string kProperties = "properties";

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
      if (stateDef.contains("type")) {
        if (!cfgDef.contains("type") || cfgDef["type"] != stateDef["type"]) return true;
      } else if (auto sp = stateDef.find(kProperties); sp != stateDef.end()) {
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
  auto sp = state.find(kProperties);
  if (sp == state.end()) return;
  auto cp = config.find(kProperties);
  if (cp == config.end()) {
    resp->RequiresReplace = true;
    return;
  }
  if (!sp->is_object() || !cp->is_object()) return;
  KeyStack keys = {&kProperties};
  resp->RequiresReplace = Merge(keys, *sp, *cp, &resp->Diagnostics);
  // Terraform accepts only the configured or the prior text for a configured attribute. When the
  // merge means the prior mappings, the prior text is planned; otherwise the configured text stays
  // planned (the server's extra fields stay on the server, as the warnings say) and the apply keeps it.
  if (config == state) resp->PlanValue = req.StateValue;
}

}  // namespace ferrisk::index::index
