// The model to the request body and the answer to the model.
#include <algorithm>

#include "internal/tavrin/integration_policy/integration_policy.h"
#include "internal/utils/answerform.h"
#include "internal/utils/typeutils.h"

namespace tavrin::integration_policy {

namespace types = framework::types;

namespace fw = framework;

namespace {

using nlohmann::json;

std::optional<std::string> Text(const types::String& s) {
  if (!utils::IsKnown(s)) return std::nullopt;
  return s.ValueString();
}
std::optional<bool> Flag(const types::Bool& b) {
  if (!utils::IsKnown(b)) return std::nullopt;
  return b.ValueBool();
}
types::String FromOptional(const std::optional<std::string>& s) {
  return s ? types::StringValue(*s) : types::StringNull();
}

// A stream object of `streams_json`: "enabled" and "vars", other members ignored.
std::optional<pvapi::PackagePolicyRequestInputStream> StreamFrom(const json& j, const fw::path::Path& at,
                                                                 Diagnostics& diags) {
  if (!j.is_object()) {
    diags.AddAttributeError(at, "Normalized JSON Unmarshal Error", "a stream must be a JSON object");
    return std::nullopt;
  }
  pvapi::PackagePolicyRequestInputStream s;
  if (auto e = j.find("enabled"); e != j.end() && !e->is_null()) {
    if (!e->is_boolean()) {
      diags.AddAttributeError(at, "Normalized JSON Unmarshal Error", "a stream's \"enabled\" must be a boolean");
      return std::nullopt;
    }
    s.Enabled = e->get<bool>();
  }
  if (auto v = j.find("vars"); v != j.end() && !v->is_null()) {
    if (!v->is_object()) {
      diags.AddAttributeError(at, "Normalized JSON Unmarshal Error", "a stream's \"vars\" must be a JSON object");
      return std::nullopt;
    }
    pvapi::AnyMap vars;
    for (const auto& [name, value] : v->items()) vars.emplace(name, value);
    s.Vars = std::move(vars);
  }
  return s;
}

json StreamJson(const pvapi::PackagePolicyInputStream& s) {
  json out = json::object();
  if (s.Enabled) out["enabled"] = *s.Enabled;
  if (s.Vars) out["vars"] = json(*s.Vars);
  return out;
}

// Where Tavrin fills in what a request leaves out: every variable the package defines, with its
// default (the policy's and an input's variables: the object itself, not a variable's value).
const utils::AnswerRewrite kVarsFilledIn[] = {utils::FillsIn("")};
// Every stream of a configured input, and each stream's variables the package defines.
const utils::AnswerRewrite kStreamsFilledIn[] = {utils::FillsIn(""), utils::FillsIn("*/vars")};

// Tavrin enables a stream that a request names without "enabled", and gives one named without
// "vars" the package's defaults: of a configured stream that leaves them out, neither is a change.
// A stream disabled on the server is one.
void DropStreamDefaults(const json& kept, json& answered) {
  if (!kept.is_object() || !answered.is_object()) return;
  for (auto& [id, stream] : answered.items()) {
    auto k = kept.find(id);
    if (k == kept.end() || !k->is_object() || !stream.is_object()) continue;
    if (k->value("enabled", json()).is_null() && stream.value("enabled", json()) == true) stream.erase("enabled");
    if (k->value("vars", json()).is_null()) stream.erase("vars");
  }
}

// A JSON attribute after a refresh: the answer kept to what the prior state holds (what was
// applied), so that what Tavrin fills in (`fills`) stays out while anything else it holds there
// shows: a configured member changed or lost, a member nobody configured where Tavrin adds none.
// Without a prior value (none configured, or an import) the whole answer.
Normalized KeepToPrior(const Normalized& prior, const Normalized& answered, utils::AnswerRewrites fills,
                       bool streams = false) {
  if (!utils::IsKnown(prior) || !utils::IsKnown(answered)) return answered;
  json whole;
  if (answered.Unmarshal(&whole).HasError()) return answered;
  if (json kept; streams && !prior.Unmarshal(&kept).HasError()) DropStreamDefaults(kept, whole);
  auto out = utils::KeepConfiguredText(prior.ValueString(), whole, fills);
  return out.ok() ? fw::jsontypes::NewNormalizedValue(*out) : answered;
}

// A listed input after a refresh: the answer's, its JSON kept to the prior state's.
IntegrationPolicyInputModel KeepListed(const IntegrationPolicyInputModel& prior,
                                       const IntegrationPolicyInputModel& answered) {
  IntegrationPolicyInputModel out = answered;
  out.StreamsJson = KeepToPrior(prior.StreamsJson, answered.StreamsJson, kStreamsFilledIn, true);
  out.VarsJson = KeepToPrior(prior.VarsJson, answered.VarsJson, kVarsFilledIn);
  return out;
}

// A planned input as the state after an apply holds it: Terraform takes back only the planned value
// where the plan knew one, so the answer fills in what the plan left unknown (null when the answer
// lacks the input). A value the answer disagrees with shows as drift at the next refresh.
IntegrationPolicyInputModel FillPlanned(const IntegrationPolicyInputModel& planned,
                                        const IntegrationPolicyInputModel* answered) {
  IntegrationPolicyInputModel out = planned;
  if (out.Enabled.IsUnknown()) out.Enabled = answered ? answered->Enabled : types::BoolNull();
  if (out.StreamsJson.IsUnknown())
    out.StreamsJson = answered ? answered->StreamsJson : fw::jsontypes::NewNormalizedNull();
  if (out.VarsJson.IsUnknown()) out.VarsJson = answered ? answered->VarsJson : fw::jsontypes::NewNormalizedNull();
  return out;
}

}  // namespace

std::pair<pvapi::PackagePolicyRequest, Diagnostics> IntegrationPolicyModel::ToAPIModel(const common::Context& ctx,
                                                                                       bool update) const {
  Diagnostics diags;
  pvapi::PackagePolicyRequest r;
  r.Name = Name.ValueString();
  r.Namespace = Text(Namespace);
  r.Description = Text(Description);
  r.Force = Flag(Force);
  // Sent so that a configured `false` takes effect (Tavrin defaults it to true).
  r.Enabled = Flag(Enabled);
  r.PolicyId = Text(AgentPolicyID);
  r.Package.Name = IntegrationName.ValueString();
  r.Package.Version = IntegrationVersion.ValueString();
  // On create a configured policy_id names the new policy, so that later plans find it unchanged.
  r.Id = update ? Text(ID) : Text(PolicyID);
  r.Vars = utils::NormalizedTypeToMap<json>(VarsJson, fw::path::Root("vars_json"), diags);
  r.Inputs = utils::ListTypeToMap<IntegrationPolicyInputModel>(
      ctx, Input, fw::path::Root("input"), diags, [](const IntegrationPolicyInputModel& in, const utils::ListMeta& m) {
        pvapi::PackagePolicyRequestInput out;
        out.Enabled = Flag(in.Enabled);
        out.Vars = utils::NormalizedTypeToMap<json>(in.VarsJson, m.Path.AtName("vars_json"), m.Diags);
        auto streams = utils::NormalizedTypeToMap<json>(in.StreamsJson, m.Path.AtName("streams_json"), m.Diags);
        if (streams) {
          std::map<std::string, pvapi::PackagePolicyRequestInputStream> decoded;
          for (const auto& [id, s] : *streams) {
            if (auto one = StreamFrom(s, m.Path.AtName("streams_json"), m.Diags)) decoded.emplace(id, *one);
          }
          out.Streams = std::move(decoded);
        }
        return std::make_pair(in.InputID.ValueString(), std::move(out));
      });
  return {std::move(r), diags};
}

std::vector<IntegrationPolicyInputModel> SelectInputs(
    std::vector<IntegrationPolicyInputModel> answered,
    const std::optional<std::vector<IntegrationPolicyInputModel>>& listed, InputSelection selection) {
  if (selection == InputSelection::kAll || !listed) {
    std::sort(answered.begin(), answered.end(),
              [](const auto& a, const auto& b) { return a.InputID.ValueString() < b.InputID.ValueString(); });
    return answered;
  }
  std::map<std::string, const IntegrationPolicyInputModel*> byId;
  for (const auto& r : answered) byId.emplace(r.InputID.ValueString(), &r);
  std::vector<IntegrationPolicyInputModel> out;
  for (const auto& want : *listed) {
    auto it = byId.find(want.InputID.ValueString());
    const IntegrationPolicyInputModel* got = it == byId.end() ? nullptr : it->second;
    if (selection == InputSelection::kPlanned) {
      out.push_back(FillPlanned(want, got));
    } else if (got != nullptr) {  // kListed: one the answer lost goes
      out.push_back(KeepListed(want, *got));
    }
  }
  return out;
}

Diagnostics IntegrationPolicyModel::PopulateFromAPI(const common::Context& ctx, const pvapi::PackagePolicy* p,
                                                    InputSelection selection) {
  Diagnostics diags;
  if (p == nullptr) return diags;
  ID = types::StringValue(p->Id);
  PolicyID = types::StringValue(p->Id);
  Name = types::StringValue(p->Name);
  Namespace = FromOptional(p->Namespace);
  AgentPolicyID = FromOptional(p->PolicyId);
  Description = FromOptional(p->Description);
  Enabled = types::BoolValue(p->Enabled);
  if (p->Package) {
    IntegrationName = types::StringValue(p->Package->Name);
    IntegrationVersion = types::StringValue(p->Package->Version);
  } else if (!utils::IsKnown(IntegrationName) || !utils::IsKnown(IntegrationVersion)) {
    diags.AddError("Invalid integration policy", "The answer for integration policy " + p->Id +
                                                     " names no package, and the state holds none to keep.");
    return diags;
  }
  // As for the inputs: after an apply a known planned value stands (a disagreeing answer shows at
  // the next refresh), a refresh keeps the answer to the prior state, an import takes it all.
  const Normalized vars = utils::MapToNormalizedType(p->Vars, fw::path::Root("vars_json"), diags);
  if (selection == InputSelection::kAll) {
    VarsJson = vars;
  } else if (selection == InputSelection::kListed) {
    VarsJson = KeepToPrior(VarsJson, vars, kVarsFilledIn);
  } else if (VarsJson.IsUnknown()) {
    VarsJson = vars;
  }

  auto listed = utils::ListTypeAs<IntegrationPolicyInputModel>(ctx, Input, fw::path::Root("input"), diags);
  if (!p->Inputs && (selection == InputSelection::kAll || !listed)) {
    Input = types::ListNull(GetInputTypeV1());
    return diags;
  }
  std::vector<IntegrationPolicyInputModel> records;
  for (const auto& [id, in] : p->Inputs.value_or(std::map<std::string, pvapi::PackagePolicyInput>{})) {
    IntegrationPolicyInputModel r;
    const fw::path::Path at = fw::path::Root("input");
    r.InputID = types::StringValue(id);
    r.Enabled = in.Enabled ? types::BoolValue(*in.Enabled) : types::BoolNull();
    std::optional<std::map<std::string, json>> streams;
    if (in.Streams) {
      streams.emplace();
      for (const auto& [sid, s] : *in.Streams) streams->emplace(sid, StreamJson(s));
    }
    r.StreamsJson = utils::MapToNormalizedType(streams, at, diags);
    r.VarsJson = utils::MapToNormalizedType(in.Vars, at, diags);
    records.push_back(std::move(r));
  }
  Input = utils::ListValueFrom(ctx, std::optional(SelectInputs(std::move(records), listed, selection)),
                               GetInputTypeV1(), fw::path::Root("input"), diags);
  return diags;
}

}  // namespace tavrin::integration_policy
