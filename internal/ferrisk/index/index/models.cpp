// Conversions between the index model and the API model.
#include "internal/ferrisk/index/index/index.h"
#include "internal/models/index.h"
#include "internal/utils/diags.h"
#include "internal/utils/jsontext.h"

namespace ferrisk::index::index {

namespace types = framework::types;

namespace fw = framework;

namespace tft = tfplugin::tftypes;
using fw::diag::Diagnostics;

namespace {

std::string TypeNameOf(const tft::Type& t) { return t.FriendlyName(); }

}  // namespace

// Reflection fills the named fields and puts each attribute that is not a field into
// `SettingAttributes`; the check below then holds those names to the settings table. The model is
// returned even with errors, possibly half filled, so look at the diagnostics first.
std::pair<TfModel, Diagnostics> TfModel::FromObject(const common::Context& ctx, const fw::attr::Type& type,
                                                    const tft::Value& raw) {
  TfModel m;
  Diagnostics d;
  fw::reflect::Into(ctx, type, raw, &m, fw::path::Path(), {}, &d);
  if (d.HasError()) return {std::move(m), d};
  // What is not a field must be a setting of the table. The names are those of the object's type:
  // the last type found sound (one representation, one attribute map) needs no second look.
  thread_local tft::Type sound;
  // This compares the addresses of the two attribute maps, not their contents, so it costs the
  // same however many attributes there are. An equal type built separately just misses here and
  // goes through the loop. `sound` is per thread, so no lock is needed.
  if (sound.IsObject() && &sound.AttributeTypes() == &raw.Type().AttributeTypes()) return {std::move(m), d};
  for (const auto& [name, _] : m.SettingAttributes) {
    if (!IsSettingAttribute(name))
      d.AddError("Value Conversion Error", "unexpected attribute " + name + " in the index model");
  }
  // Only a type that passed is remembered; one with an unexpected attribute is checked, and
  // reported, on every call.
  if (!d.HasError()) sound = raw.Type();
  return {std::move(m), d};
}

tft::Value TfModel::ToObject(const common::Context& ctx, const fw::attr::Type& type, Diagnostics* d) const {
  return fw::reflect::From(ctx, *this, type, fw::path::Path(), d);
}

// Looks in the settings map first, then compares the name with each field's attribute name, so
// "mappings" is found by the second step. The bool is false when neither has it; the value is then
// an empty placeholder.
std::pair<fw::attr::Value, bool> TfModel::GetFieldValueByTagValue(const std::string& attribute) const {
  auto it = SettingAttributes.find(attribute);
  if (it != SettingAttributes.end()) return {it->second, true};
  std::optional<fw::attr::Value> found;
  std::apply(
      [&](const auto&... f) {
        ((attribute == f.name ? (void)(found = (this->*(f.member)).ToAttrValue()) : (void)0), ...);
      },
      TfsdkFields());
  if (found) return {*found, true};
  return {fw::attr::Value{}, false};
}

// Builds the settings body in three steps: the table's attributes, the analysis components, then
// the raw `settings` block. The block must come last, because its duplicate check looks at what
// the earlier steps wrote. Every error return carries an empty object, never a partial one.
std::pair<nlohmann::json, Diagnostics> TfModel::ToIndexSettings(const common::Context& ctx) const {
  nlohmann::json settings = nlohmann::json::object();
  Diagnostics d;
  auto fail = [&](const std::string& summary, const std::string& detail) {
    d.AddError(summary, detail);
    return std::pair<nlohmann::json, Diagnostics>{nlohmann::json::object(), d};
  };
  const auto& keys = AllSettingsKeys();
  // The two lists run in the same order, so one index gives both the engine's key and its
  // attribute: a key "x.y" is read from attribute "x_y" and written under "x.y".
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string& key = keys[i];
    const std::string& name = AllSettingsAttributes()[i];
    auto [v, ok] = GetFieldValueByTagValue(name);
    if (!ok) return fail("failed to find setting value", "expected setting with key " + name);
    // An unset or not yet known setting is left out of the body, not sent as null.
    if (v.IsNull() || v.IsUnknown()) continue;
    const tft::Type& t = v.Raw.Type();
    // The attribute's own type picks the JSON form: a number goes out as an integer, a bool as a
    // JSON boolean, a string as it stands, and a list or set of strings as an array.
    if (t.kind() == tft::Type::Kind::Number) {
      settings[key] = v.Raw.AsNumber().ToInt64();
    } else if (t.kind() == tft::Type::Kind::Bool) {
      settings[key] = v.Raw.AsBool();
    } else if (t.kind() == tft::Type::Kind::String) {
      settings[key] = v.Raw.AsString();
    } else if (t.IsList() || t.IsSet()) {
      if (t.ElementType().kind() != tft::Type::Kind::String) {
        return t.IsList() ? fail("expected list of string",
                                 "expected list element type to be string but got " + TypeNameOf(t.ElementType()))
                          : fail("expected set of string",
                                 "expected set element type to be string but got " + TypeNameOf(t.ElementType()));
      }
      // An empty list that is not null still reaches this point and is sent as [], unlike a null
      // one, which was skipped above.
      nlohmann::json list = nlohmann::json::array();
      // A null or unknown element becomes "", so the array keeps the length of the list.
      for (const auto& e : v.Raw.Elements()) list.push_back(e.IsNull() || e.IsUnknown() ? std::string() : e.AsString());
      settings[key] = std::move(list);
    } else {
      return fail("unknown value type", "unknown index setting value type " + TypeNameOf(t));
    }
  }

  nlohmann::json analysis = nlohmann::json::object();
  const std::pair<const char*, const fw::jsontypes::Normalized*> parts[] = {{"analyzer", &AnalysisAnalyzer},
                                                                            {"tokenizer", &AnalysisTokenizer},
                                                                            {"char_filter", &AnalysisCharFilter},
                                                                            {"filter", &AnalysisFilter},
                                                                            {"normalizer", &AnalysisNormalizer}};
  // Each component is JSON text in the model; it is parsed and nested under its member name, so
  // the analyzer text ends up at "analysis" / "analyzer". Unset components add no member.
  for (const auto& [member, value] : parts) {
    if (value->IsNull() || value->IsUnknown()) continue;
    nlohmann::json j;
    Diagnostics ud = value->Unmarshal(&j);
    if (ud.HasError()) {
      d.Append(ud);
      return {nlohmann::json::object(), d};
    }
    analysis[member] = std::move(j);
  }
  // Without any component the body has no "analysis" member at all, rather than an empty object.
  if (!analysis.empty()) settings["analysis"] = std::move(analysis);

  if (!Settings.IsNull() && !Settings.IsUnknown()) {
    std::vector<SettingsTfSet> blocks;
    d.Append(Settings.ElementsAs(ctx, &blocks, false));
    if (d.HasError()) return {nlohmann::json::object(), d};
    // Entries are taken from the block only when there is exactly one.
    if (blocks.size() == 1) {
      std::vector<SettingTfModel> entries;
      d.Append(blocks[0].Setting.ElementsAs(ctx, &entries, false));
      if (d.HasError()) return {nlohmann::json::object(), d};
      for (const auto& e : entries) {
        std::string name = e.Name.ValueString();
        // Each accepted entry is added before the next is checked, so this catches both a name
        // already set by an attribute and a name given twice within the block, for instance "x"
        // with "1" and again with "2".
        if (settings.contains(name)) {
          return fail("duplicate setting definition",
                      "setting [" + name +
                          "] is both explicitly defined and included in the deprecated raw settings blocks. Please "
                          "remove it from `settings` to avoid unexpected settings");
        }
        // Raw values stay text: "3" is sent as the string "3", while a number attribute holding 3
        // is sent as the number 3.
        settings[name] = e.Value.ValueString();
      }
    }
  }
  return {std::move(settings), d};
}

std::pair<models::IndexAlias, Diagnostics> AliasTfModel::ToAPIModel() const {
  models::IndexAlias a;
  a.Name = Name.ValueString();
  a.IndexRouting = IndexRouting.ValueString();
  // A written false is sent: the engine takes an alias's only index as its write index unless told not to.
  auto flag = [](const types::Bool& v) {
    return v.IsNull() || v.IsUnknown() ? std::nullopt : std::optional(v.ValueBool());
  };
  // The flags are three-state: no value when null or unknown, otherwise the written true or false.
  a.IsHidden = flag(IsHidden);
  a.IsWriteIndex = flag(IsWriteIndex);
  a.Routing = Routing.ValueString();
  a.SearchRouting = SearchRouting.ValueString();
  if (!Filter.IsNull() && !Filter.IsUnknown()) {
    // The filter is parsed straight into the alias being built, so a failure returns a fresh,
    // empty alias instead of this one.
    Diagnostics d = Filter.Unmarshal(&a.Filter);
    if (d.HasError()) return {models::IndexAlias{}, d};
  }
  return {std::move(a), Diagnostics{}};
}

// Converts aliases, then settings, then mappings, and stops at the first error with an empty
// index, so a caller never gets a body with parts left out because of an error. Diagnostics
// without errors are gathered and returned with the result.
std::pair<models::Index, Diagnostics> TfModel::ToAPIModel(const common::Context& ctx) const {
  models::Index index;
  index.Name = Name.ValueString();
  index.Settings = nlohmann::json::object();
  Diagnostics d;
  // `Aliases` stays without a value when the set is null or unknown; an empty set gives an empty
  // map instead, so the two remain distinguishable.
  if (!Alias.IsNull() && !Alias.IsUnknown()) {
    std::vector<AliasTfModel> aliases;
    d.Append(Alias.ElementsAs(ctx, &aliases, false));
    if (d.HasError()) return {models::Index{}, d};
    std::map<std::string, models::IndexAlias> out;
    for (const auto& a : aliases) {
      auto [api, ad] = a.ToAPIModel();
      d.Append(ad);
      if (d.HasError()) return {models::Index{}, d};
      // The map is keyed by name, so among elements sharing a name the last one read is kept. The
      // key is looked up before the move assignment empties `api`, so using `api.Name` here is
      // fine.
      out[api.Name] = std::move(api);
    }
    index.Aliases = std::move(out);
  }
  auto [settings, sd] = ToIndexSettings(ctx);
  d.Append(sd);
  if (d.HasError()) return {models::Index{}, d};
  index.Settings = std::move(settings);
  if (!Mappings.IsNull() && !Mappings.IsUnknown()) {
    Diagnostics md = Mappings.Unmarshal(&index.Mappings);
    d.Append(md);
    if (d.HasError()) return {models::Index{}, d};
  }
  return {std::move(index), d};
}

clients::ferrisk::PutIndexParams TfModel::ToPutIndexParams(const std::string& flavor) const {
  clients::ferrisk::PutIndexParams p;
  // The serverless flavor gets an empty value whatever the model holds; other flavors get the
  // configured text.
  p.WaitForActiveShards = flavor == "serverless" ? std::string() : WaitForActiveShards.ValueString();
  p.MasterTimeout = std::chrono::nanoseconds(MasterTimeout.Parse().first);
  p.Timeout = std::chrono::nanoseconds(Timeout.Parse().first);
  return p;
}

// The optional holds an id exactly when the diagnostics have no error.
std::pair<std::optional<clients::CompositeId>, Diagnostics> TfModel::GetID() const {
  auto [id, diags] = clients::CompositeIdFromStr(ID.ValueString());
  if (diags.HasError()) return {std::nullopt, diags};
  return {id, {}};
}

std::pair<AliasTfModel, Diagnostics> NewAliasModelFromAPI(const std::string& name, const models::IndexAlias& alias) {
  AliasTfModel m;
  m.Name = types::StringValue(name);
  // The engine holds a routing or a flag only where someone set it; an alias without one has none.
  auto text = [](const std::string& v) { return v.empty() ? types::StringNull() : types::StringValue(v); };
  m.IndexRouting = text(alias.IndexRouting);
  // A false flag and a missing one both read as null here. Where the prior model had a written
  // false, `BlanksFromPrior` puts it back afterwards.
  m.IsHidden = alias.IsHidden.value_or(false) ? types::BoolValue(true) : types::BoolNull();
  m.IsWriteIndex = alias.IsWriteIndex.value_or(false) ? types::BoolValue(true) : types::BoolNull();
  m.Routing = text(alias.Routing);
  m.SearchRouting = text(alias.SearchRouting);
  if (alias.Filter.is_null()) {
    m.Filter = fw::jsontypes::NewNormalizedNull();
  } else {
    auto text = utils::EncodeFreeValue(alias.Filter);
    if (!text.ok()) {
      Diagnostics d;
      d.AddError("failed to marshal alias filter", text.error().message());
      return {AliasTfModel{}, d};
    }
    m.Filter = fw::jsontypes::NewNormalizedValue(*text);
  }
  return {std::move(m), Diagnostics{}};
}

namespace {

// The server never answers `routing`: it stores it as index and search routing. The configured
// routing is read back when the answer holds exactly what it made of it (each specific routing the
// configuration left empty equals `routing`); the specific ones then keep their configured values.
void RoutingFromPrior(const AliasTfModel& prior, AliasTfModel* read) {
  const std::string routing = prior.Routing.ValueString();
  if (routing.empty()) return;
  const std::string index = prior.IndexRouting.ValueString(), search = prior.SearchRouting.ValueString();
  // With routing "r", no index routing and search routing "s", the answer must hold index "r" and
  // search "s"; then all three configured values are restored. If it holds index "q" instead, the
  // model keeps what was answered and the change shows up as a difference.
  if (read->IndexRouting.ValueString() != (index.empty() ? routing : index)) return;
  if (read->SearchRouting.ValueString() != (search.empty() ? routing : search)) return;
  read->Routing = prior.Routing;
  read->IndexRouting = prior.IndexRouting;
  read->SearchRouting = prior.SearchRouting;
}

// An empty routing is sent as none, which the engine answers as none; a false flag reads as none,
// whether the engine holds it or holds nothing. Either is the written "" or false, while what the
// engine holds otherwise is what it says.
void BlanksFromPrior(const AliasTfModel& prior, AliasTfModel* read) {
  for (auto [was, now] : {std::pair{&prior.IndexRouting, &read->IndexRouting},
                          {&prior.Routing, &read->Routing},
                          {&prior.SearchRouting, &read->SearchRouting}}) {
    // Only a null read value gives way, and only to a written "". If the prior held "a" and the
    // engine reports none, null stays, so the lost routing is noticed.
    if (now->IsNull() && !was->IsNull() && !was->IsUnknown() && was->ValueString().empty()) *now = *was;
  }
  for (auto [was, now] : {std::pair{&prior.IsHidden, &read->IsHidden}, {&prior.IsWriteIndex, &read->IsWriteIndex}}) {
    // Same rule for the flags: a prior false replaces null, but a prior true does not, so a flag
    // removed on the server still shows.
    if (now->IsNull() && !was->IsNull() && !was->IsUnknown() && !was->ValueBool()) *now = *was;
  }
  // An empty filter object is sent as none too.
  if (read->Filter.IsNull() && !prior.Filter.IsNull() && !prior.Filter.IsUnknown() &&
      utils::IsEmptyObjectText(prior.Filter.ValueString()))
    read->Filter = prior.Filter;
}

}  // namespace

// Indexes the prior aliases by name, builds a model for each answered alias, and adjusts it by the
// prior one of that name. The result holds only answered aliases: one found just in `prior` drops
// out, and one unknown to it is taken as the engine reports it.
std::pair<types::Set, Diagnostics> AliasesFromAPI(const common::Context& ctx, const models::Index& apiModel,
                                                  const types::Set& prior) {
  std::map<std::string, AliasTfModel> byName;
  Diagnostics d;
  // The prior set only matters for aliases the answer holds.
  const bool answered = apiModel.Aliases && !apiModel.Aliases->empty();
  if (answered && !prior.IsNull() && !prior.IsUnknown()) {
    std::vector<AliasTfModel> known;
    // An unreadable prior set only loses the routing hint.
    Diagnostics pd = prior.ElementsAs(ctx, &known, false);
    if (!pd.HasError()) {
      for (auto& a : known) byName[a.Name.ValueString()] = std::move(a);
    }
  }
  std::vector<AliasTfModel> aliases;
  if (apiModel.Aliases) {
    for (const auto& [name, alias] : *apiModel.Aliases) {
      auto [m, md] = NewAliasModelFromAPI(name, alias);
      d.Append(md);
      if (d.HasError()) return {types::Set(), d};
      if (auto it = byName.find(name); it != byName.end()) {
        RoutingFromPrior(it->second, &m);
        BlanksFromPrior(it->second, &m);
      }
      aliases.push_back(std::move(m));
    }
  }
  auto [set, sd] = types::SetValueFrom(ctx, AliasElementType(), aliases);
  d.Append(sd);
  return {set, d};
}

// Stores the whole answered settings as text in `SettingsRaw` only. The single setting attributes
// are left alone; `SetSettingsFromServer` and `TakeSettingsDrift` change those.
Diagnostics SetSettingsFromAPI(const common::Context&, TfModel* model, const models::Index& apiModel) {
  auto text = utils::EncodeFreeValue(apiModel.Settings);
  Diagnostics d;
  if (!text.ok()) {
    d.AddError("failed to marshal raw settings", text.error().message());
    return d;
  }
  model->SettingsRaw = fw::jsontypes::NewNormalizedValue(*text);
  return d;
}

// Covers static and dynamic settings alike. A setting the server does not report keeps its present
// value, and an attribute absent from the map is not added.
void TfModel::SetSettingsFromServer(const nlohmann::json& flat) {
  for (const auto& def : SettingDefinitions()) {
    auto it = SettingAttributes.find(AttributeName(def.key));
    if (it == SettingAttributes.end()) continue;
    if (auto v = SettingFromServer(def, flat)) it->second.Raw = *v;
  }
}

void TfModel::TakeSettingsDrift(const nlohmann::json& flat) {
  for (const auto& def : SettingDefinitions()) {
    if (def.is_static) continue;  // fixed while the index lives
    auto it = SettingAttributes.find(AttributeName(def.key));
    // A setting the model does not hold is skipped even if the server reports one, so values
    // nobody configured do not enter the model as drift.
    if (it == SettingAttributes.end() || it->second.IsNull() || it->second.IsUnknown()) continue;
    auto server = SettingFromServer(def, flat);
    if (!server) {
      // A model value of 1 becomes 2 when the server reports 2, and a null when it reports none.
      // The null is made with the attribute's own type, so the value still fits the schema.
      it->second.Raw = tft::Value::Null(it->second.Raw.Type());  // back to the engine's default
    } else if (!(*server == it->second.Raw)) {
      it->second.Raw = *server;
    }
  }
}

// Updates the model in place, step by step. On an error the earlier steps remain applied, such as
// the new `Name`, so the model should not be stored then.
Diagnostics TfModel::PopulateFromAPI(const common::Context& ctx, const std::string& indexName,
                                     const models::Index& apiModel, bool answerMappings) {
  Diagnostics d;
  Name = types::StringValue(indexName);
  // The model's current `Alias` serves as the prior set, so it is replaced only after the
  // conversion has succeeded.
  auto [aliases, ad] = AliasesFromAPI(ctx, apiModel, Alias);
  d.Append(ad);
  if (d.HasError()) return d;
  Alias = aliases;
  // When the answer has no mappings, known ones stay as they are; only an unknown value is
  // settled, to null.
  if (!apiModel.Mappings.is_null()) {
    const bool keep = !answerMappings && !Mappings.IsNull() && !Mappings.IsUnknown();
    // This named copy must live through the call below, which receives only a view of it.
    const std::string prior = keep ? Mappings.ValueString() : std::string();
    auto text = MappingsFromAnswer(keep ? std::optional<std::string_view>(prior) : std::nullopt, apiModel.Mappings);
    if (!text.ok()) {
      d.AddError("failed to marshal index mappings", text.error().message());
      return d;
    }
    Mappings = fw::jsontypes::NewNormalizedValue(*text);
  } else if (Mappings.IsUnknown()) {
    // An answer without mappings leaves nothing to know.
    Mappings = fw::jsontypes::NewNormalizedNull();
  }
  d.Append(SetSettingsFromAPI(ctx, this, apiModel));
  return d;
}

}  // namespace ferrisk::index::index
