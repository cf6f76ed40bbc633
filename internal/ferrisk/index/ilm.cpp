// The index lifecycle policy resource: phases of action blocks turned into the policy document,
// with the settings the connected server is too old for refused or left out.
#include <functional>

#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/clients/lookup.h"
#include "internal/connection/connection.h"
#include "internal/ferrisk/index/index_management.h"
#include "internal/ferrisk/jsonattr.h"
#include "internal/models/index.h"
#include "internal/utils/answerform.h"
#include "internal/utils/diags.h"
#include "internal/utils/jsontext.h"
#include "internal/utils/sdk_state.h"
#include "internal/utils/utils.h"
#include "libs/sdk/validation/validation.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace ferrisk::index {

namespace sch = sdk::schema;
namespace val = sdk::validation;
using utils::Diagnostics;

namespace {

// The five phase blocks, shared by ExpandIlmPolicy, ResourceIlmRead and PhaseSchema. Each name
// serves both as the attribute in the state and as the key in the policy document, so a name added
// here also needs its block in ResourceIlm.
const std::vector<std::string>& PhaseNames() {
  static const std::vector<std::string> p = {"hot", "warm", "cold", "frozen", "delete"};
  return p;
}

// Used for metadata, where the state holds JSON as text: two texts that mean the same document are
// no change. The resource data is not consulted, the two texts alone decide.
bool JsonSuppress(const std::string& key, const std::string& o, const std::string& n, const sch::ResourceData&) {
  return utils::DiffJsonSuppress(key, o, n);
}

// The server keeps the node attributes of an allocation as texts.
constexpr utils::AnswerRewrite kNodeAttributeRewrites[] = {{{}, {}, utils::NumberAsText},
                                                           {{}, {}, utils::BooleanAsText}};

// The default means an omitted attribute still reaches ExpandAction or ExpandPhase with a value,
// so a block written as `readonly {}` counts as enabled.
sch::Schema Bool(bool def, std::string desc) {
  return sch::Schema{.Type = sch::TypeBool, .Optional = true, .Default = def, .Description = std::move(desc)};
}
// No default here: an unset number reads as 0 in the block, and ExpandAction leaves a 0 out unless
// its rule says skipEmptyCheck. For max_docs, 0 and unset therefore send the same policy.
sch::Schema OptInt(std::string desc) {
  return sch::Schema{.Type = sch::TypeInt, .Optional = true, .Description = std::move(desc)};
}
sch::Schema OptStr(std::string desc) {
  return sch::Schema{.Type = sch::TypeString, .Optional = true, .Description = std::move(desc)};
}

// Times and sizes: the server's form of the configured value is no change.
bool SameUnits(const nlohmann::json& a, const nlohmann::json& b) {
  // Neither caller says whether its value is a time or a size, so both readings are tried and one
  // match is enough. FlattenPhase uses the same test as the plan, so state and diff agree on what
  // counts as equal.
  return utils::SameDuration(a, b) || utils::SameByteSize(a, b);
}
// Attached to single attributes as their diff suppressor; only the old and new texts matter, not
// the key or the rest of the resource.
bool SameTimeOrSize(const std::string&, const std::string& o, const std::string& n, const sch::ResourceData&) {
  return SameUnits(o, n);
}
sch::Schema OptUnits(std::string desc) {
  auto s = OptStr(std::move(desc));
  s.DiffSuppressFunc = SameTimeOrSize;
  return s;
}
// Node filters are objects in the policy but JSON text in the state. ExpandAction decodes the
// text, FlattenPhase encodes the answer again, and the suppressor accepts the server's text form
// of numbers and booleans. An omitted filter defaults to an empty object rather than to an empty
// text, which would not be valid JSON.
sch::Schema JsonObj(std::string desc) {
  return sch::Schema{.Type = sch::TypeString,
                     .Optional = true,
                     .DiffSuppressFunc = ferrisk::SuppressAnswerForms(kNodeAttributeRewrites),
                     .Default = "{}",
                     .Description = std::move(desc),
                     .ValidateFunc = val::StringIsJSON};
}
// An action is a list of at most one block. That limit is why the expand and flatten code looks at
// element 0 and no further; an empty list means the action is not configured.
sch::Schema Action(std::string desc, sch::SchemaMap attrs) {
  return sch::Schema{.Type = sch::TypeList,
                     .Optional = true,
                     .Description = std::move(desc),
                     .Elem = sch::Resource{.Schema = std::move(attrs)},
                     .MaxItems = 1};
}

// One definition per action, copied by PhaseSchema into each phase that offers it. A change to
// set_priority, for example, shows up in hot, warm and cold alike. An action added here also needs
// an entry in ActionSettingNames, or a place in IsToggle, before ExpandPhase accepts it.
const std::map<std::string, sch::Schema>& IlmActionSchemas() {
  static const std::map<std::string, sch::Schema> m = {
      {"allocate",
       Action("It updates the index settings to change which nodes are allowed to host the index shards and "
              "change the number of replicas.",
              {{"number_of_replicas", sch::Schema{.Type = sch::TypeInt,
                                                  .Optional = true,
                                                  .Default = 0,
                                                  .Description = "Number of replicas to assign to the index."}},
               {"total_shards_per_node",
                sch::Schema{.Type = sch::TypeInt,
                            .Optional = true,
                            .Default = -1,
                            .Description = "The maximum number of shards for the index on a single node, "
                                           "defaults to `-1`. Supported from Ferrisk version **7.16**"}},
               {"include", JsonObj("Assigns an index to nodes that have at least one of the specified "
                                   "custom attributes. Must be valid JSON document.")},
               {"exclude", JsonObj("Assigns an index to nodes that have none of the specified custom "
                                   "attributes. Must be valid JSON document.")},
               {"require", JsonObj("Assigns an index to nodes that have all of the specified custom "
                                   "attributes. Must be valid JSON document.")}})},
      {"delete", Action("Permanently removes the index.",
                        {{"delete_searchable_snapshot", Bool(true,
                                                             "Deletes the searchable snapshot created in the "
                                                             "previous phase.")}})},
      {"forcemerge", Action("Force merges the index into the specified maximum number of segments. This action makes "
                            "the index read-only.",
                            {{"max_num_segments", sch::Schema{.Type = sch::TypeInt,
                                                              .Required = true,
                                                              .Description = "Number of segments to merge to. To fully "
                                                                             "merge the index, set to 1.",
                                                              .ValidateFunc = val::IntAtLeast(1)}},
                             {"index_codec", OptStr("Codec used to compress the document store.")}})},
      {"freeze", Action("Freeze the index to minimize its memory footprint.",
                        {{"enabled", Bool(true, "Controls whether the index is frozen.")}})},
      {"migrate", Action("Moves the index to the data tier that corresponds to the current phase by updating the "
                         "\"index.routing.allocation.include._tier_preference\" index setting.",
                         {{"enabled", Bool(true, "Controls whether the index is migrated automatically.")}})},
      {"readonly", Action("Makes the index read-only.",
                          {{"enabled", Bool(true, "Controls whether the index is made read-only.")}})},
      {"rollover",
       Action("Rolls over a target to a new index when the existing index meets one of the rollover "
              "conditions.",
              {{"max_age", OptUnits("Triggers rollover after the maximum elapsed time from index creation "
                                    "is reached.")},
               {"max_docs", OptInt("Triggers rollover after the specified maximum number of documents is "
                                   "reached.")},
               {"max_size", OptUnits("Triggers rollover when the index reaches a certain size.")},
               {"max_primary_shard_docs", OptInt("Triggers rollover when the largest primary shard in the "
                                                 "index reaches a certain number of documents. Supported "
                                                 "from Ferrisk version **8.2**")},
               {"max_primary_shard_size", OptUnits("Triggers rollover when the largest primary shard in the "
                                                   "index reaches a certain size.")},
               {"min_age", OptUnits("Prevents rollover until after the minimum elapsed time from index "
                                    "creation is reached. Supported from Ferrisk version **8.4**")},
               {"min_docs", OptInt("Prevents rollover until after the specified minimum number of "
                                   "documents is reached. Supported from Ferrisk version **8.4**")},
               {"min_size", OptUnits("Prevents rollover until the index reaches a certain size.")},
               {"min_primary_shard_docs", OptInt("Prevents rollover until the largest primary shard in the "
                                                 "index reaches a certain number of documents. Supported "
                                                 "from Ferrisk version **8.4**")},
               {"min_primary_shard_size", OptUnits("Prevents rollover until the largest primary shard in the "
                                                   "index reaches a certain size. Supported from Ferrisk "
                                                   "version **8.4**")}})},
      {"searchable_snapshot",
       Action("Takes a snapshot of the managed index in the configured repository and mounts it as a searchable "
              "snapshot.",
              {{"snapshot_repository", sch::Schema{.Type = sch::TypeString,
                                                   .Required = true,
                                                   .Description = "Repository used to store the snapshot."}},
               {"force_merge_index", Bool(true, "Force merges the managed index to one segment.")}})},
      {"set_priority", Action("Sets the priority of the index as soon as the policy enters the hot, warm, or cold "
                              "phase. Higher priority indices are recovered before indices with lower priorities "
                              "following a node restart. Default priority is 1.",
                              {{"priority", sch::Schema{.Type = sch::TypeInt,
                                                        .Required = true,
                                                        .Description = "The priority for the index. Must be 0 or "
                                                                       "greater.",
                                                        .ValidateFunc = val::IntAtLeast(0)}}})},
      {"shrink", Action("Sets a source index to read-only and shrinks it into a new index with fewer primary shards.",
                        {{"number_of_shards", OptInt("Number of shards to shrink to.")},
                         {"max_primary_shard_size", OptUnits("The max primary shard size for the target index.")},
                         {"allow_write_after_shrink", sch::Schema{.Type = sch::TypeBool,
                                                                  .Optional = true,
                                                                  .Description = "If true, the shrunken index is made "
                                                                                 "writable by removing the write "
                                                                                 "block."}}})},
      {"unfollow", Action("Convert a follower index to a regular index. Performed automatically before a rollover, "
                          "shrink, and searchable snapshot action.",
                          {{"enabled", Bool(true, "Controls whether ILM makes the follower index a regular one.")}})},
      {"wait_for_snapshot", Action("Waits for the specified SLM policy to be executed before removing the index. This "
                                   "ensures that a snapshot of the deleted index is available.",
                                   {{"policy", sch::Schema{.Type = sch::TypeString,
                                                           .Required = true,
                                                           .Description = "Name of the SLM policy that the delete "
                                                                          "action should wait for."}}})},
      {"downsample",
       Action("Roll up documents within a fixed interval to a single summary document. Reduces the "
              "index footprint by storing time series data at reduced granularity.",
              {{"fixed_interval",
                sch::Schema{.Type = sch::TypeString, .Required = true, .Description = "Downsampling interval"}},
               {"wait_timeout", sch::Schema{.Type = sch::TypeString,
                                            .Optional = true,
                                            .Computed = true,
                                            .DiffSuppressFunc = SameTimeOrSize,
                                            .Description = "Downsampling interval"}}})},
  };
  return m;
}

// How ExpandAction treats one setting. A setting with no entry in IlmSettingRules gets these
// initial values: it is dropped when empty and accepted for every server version.
struct SettingRule {
  // True sends the value even when it is empty, for settings where zero is a real choice.
  // NotSentZeros reads the same flag, so the write and read sides have to change together.
  bool skipEmptyCheck = false;
  // The one value that is tolerated on a server older than minVersion. It has to equal what an
  // unset attribute reads as, otherwise a configuration that never mentions the setting would be
  // refused.
  sch::Dyn def;  // nil: none
  // The first version that takes the setting, inclusive: a server at exactly this version gets it.
  std::optional<clients::Version> minVersion;
};

// The parse result is dereferenced without a check, so the argument has to be a well-formed
// version literal, as in the table below.
clients::Version V(const char* s) { return *clients::Version::Parse(s); }

// A priority of 0 and zero replicas are sent because their rules skip the empty check. The -1 of
// total_shards_per_node matches its schema default, and the other defaults are the zero of each
// attribute's type, which is what an unset one reads as.
const std::map<std::string, SettingRule>& IlmSettingRules() {
  static const std::map<std::string, SettingRule> m = {
      {"number_of_replicas", {true, {}, std::nullopt}},
      {"priority", {true, {}, std::nullopt}},
      {"total_shards_per_node", {true, sch::Dyn(-1), V("7.16.0")}},
      {"allow_write_after_shrink", {false, sch::Dyn(false), V("8.14.0")}},
      {"max_primary_shard_docs", {false, sch::Dyn(0), V("8.2.0")}},
      {"min_age", {false, sch::Dyn(""), V("8.4.0")}},
      {"min_docs", {false, sch::Dyn(0), V("8.4.0")}},
      {"min_size", {false, sch::Dyn(""), V("8.4.0")}},
      {"min_primary_shard_docs", {false, sch::Dyn(0), V("8.4.0")}},
      {"min_primary_shard_size", {false, sch::Dyn(""), V("8.4.0")}},
  };
  return m;
}

// The plain text of a default: -1, 0, false, nothing for the empty text.
std::string DefaultText(const sch::Dyn& v) {
  // The text ends up in the error of ExpandAction: -1 gives "set it to the default [-1] value",
  // while an empty text gives empty brackets.
  switch (v.kind()) {
    case sch::Dyn::Kind::Bool:
      return v.AsBool() ? "true" : "false";
    case sch::Dyn::Kind::Int:
      return std::to_string(v.AsInt());
    case sch::Dyn::Kind::String:
      return v.AsString();
    // Each rule in IlmSettingRules that has a minimum version also has a boolean, integer or text
    // default, so the refusal message does not come through here for the present table.
    default:
      return v.GoString();
  }
}

// Builds the JSON object of one action from its block, looking only at the names in settings.
// Attributes outside that list are silently not sent. On failure the JSON is null and the
// diagnostics carry the error, so callers must check these before using the object.
std::pair<nlohmann::json, Diagnostics> ExpandAction(const sch::List& list, const clients::Version& server,
                                                    const std::vector<std::string>& settings) {
  nlohmann::json action = nlohmann::json::object();
  // A missing or empty block is still a valid action: it gives an empty object, which ExpandPhase
  // stores under the action's name.
  if (list.empty() || list[0].kind() != sch::Dyn::Kind::Map) return {action, {}};
  const sch::Map& item = list[0].AsMap();
  for (const auto& name : settings) {
    auto it = item.find(name);
    if (it == item.end() || it->second.IsNil()) continue;
    const sch::Dyn& value = it->second;
    SettingRule rule;
    if (auto r = IlmSettingRules().find(name); r != IlmSettingRules().end()) rule = r->second;
    // The version check comes before the empty check, so an unsupported setting is settled here.
    // With min_docs on server 8.3.0, 8.4.0 is greater: a value of 5 differs from the default 0 and
    // is refused, while 0 is left out and the remaining settings go on.
    if (rule.minVersion && *rule.minVersion > server) {
      if (value != rule.def) {
        return {nullptr, utils::Errorf("[" + name +
                                       "] is not supported in the target Ferrisk server. Remove the setting from "
                                       "your module definition or set it to the default [" +
                                       DefaultText(rule.def) + "] value")};
      }
      continue;
    }
    nlohmann::json j = value.ToJSON();
    // Unset attributes read as the zero of their type, so this keeps them out of the document. For
    // max_age = "7d" and max_docs unset, the rollover object holds max_age alone. What is dropped
    // here is put back on reading by NotSentZeros.
    if (!rule.skipEmptyCheck && utils::IsEmpty(j)) continue;
    // These three hold JSON text in the state. Without decoding, the policy would carry a quoted
    // string where an object belongs.
    if (name == "include" || name == "exclude" || name == "require") {
      auto parsed = utils::DecodeFreeValue(value.AsString());
      if (!parsed.ok()) return {nullptr, utils::FromErr(parsed.error())};
      action[name] = std::move(*parsed);
    } else {
      action[name] = std::move(j);
    }
  }
  return {action, {}};
}

// The settings each action may send, read by ExpandPhase when writing and by NotSentZeros when
// reading. The on/off actions of IsToggle are absent because they have no settings of their own.
// The enabled of migrate is different: it is a setting, and goes through ExpandAction like the
// others.
const std::map<std::string, std::vector<std::string>>& ActionSettingNames() {
  static const std::map<std::string, std::vector<std::string>> m = {
      {"allocate", {"number_of_replicas", "total_shards_per_node", "include", "exclude", "require"}},
      {"delete", {"delete_searchable_snapshot"}},
      {"forcemerge", {"max_num_segments", "index_codec"}},
      {"migrate", {"enabled"}},
      {"rollover",
       {"max_age", "max_docs", "max_size", "max_primary_shard_docs", "max_primary_shard_size", "min_age", "min_docs",
        "min_size", "min_primary_shard_docs", "min_primary_shard_size"}},
      {"searchable_snapshot", {"snapshot_repository", "force_merge_index"}},
      {"set_priority", {"priority"}},
      {"shrink", {"number_of_shards", "max_primary_shard_size", "allow_write_after_shrink"}},
      {"wait_for_snapshot", {"policy"}},
      {"downsample", {"fixed_interval", "wait_timeout"}},
  };
  return m;
}

// Actions whose enabled attribute exists only in the state: in the policy they are on by being
// present, with an empty object, and off by being absent.
bool IsToggle(const std::string& action) { return action == "freeze" || action == "readonly" || action == "unfollow"; }

// Takes the phase by value because min_age is removed from it before the actions are walked. The
// first action that fails gives up the whole phase, so no partly built one is returned.
std::pair<models::Phase, Diagnostics> ExpandPhase(sch::Map phase, const clients::Version& server) {
  models::Phase out;
  if (auto it = phase.find("min_age"); it != phase.end()) {
    out.MinAge = it->second.AsString();
    // The loop below reads each remaining entry as a list of action blocks; min_age is plain text
    // and must be gone by then.
    phase.erase(it);
  }
  std::map<std::string, models::Action> actions;
  for (const auto& [name, value] : phase) {
    const sch::List& list = value.AsList();
    // An action without a block in the configuration is still a key of the phase, with an empty
    // list. Skipping it keeps it out of the policy.
    if (list.empty()) continue;
    if (IsToggle(name)) {
      if (list[0].kind() == sch::Dyn::Kind::Map) {
        auto e = list[0].AsMap().find("enabled");
        // Only enabled = true writes the action. With enabled = false nothing is sent, and
        // FlattenPhase later restores the false from the prior state.
        if (e != list[0].AsMap().end() && e->second.AsBool()) actions[name] = nlohmann::json::object();
      }
      continue;
    }
    auto names = ActionSettingNames().find(name);
    // Reached when an action has a schema but is neither a toggle nor listed in
    // ActionSettingNames.
    if (names == ActionSettingNames().end()) {
      Diagnostics d;
      d.AddError("Unknown action defined.", "Configured action \"" + name + "\" is not supported");
      return {models::Phase{}, d};
    }
    auto [action, d] = ExpandAction(list, server, names->second);
    if (d.HasError()) return {models::Phase{}, d};
    actions[name] = std::move(action);
  }
  out.Actions = std::move(actions);
  return {std::move(out), Diagnostics{}};
}

// Turns the whole configuration into a policy, not just what changed, so an update sends a
// complete document. The server version is needed because ExpandAction decides by it which
// settings may go out.
std::pair<models::Policy, Diagnostics> ExpandIlmPolicy(const sch::ResourceData& d, const clients::Version& server) {
  models::Policy p;
  p.Name = d.Get("name").AsString();
  if (auto [m, ok] = d.GetOk("metadata"); ok) {
    auto parsed = utils::DecodeExactValue(m.AsString());
    if (!parsed.ok()) return {models::Policy{}, utils::FromErr(parsed.error())};
    // The schema only checks that metadata is valid JSON, so a text such as [1, 2] gets this far.
    // It is refused here with "cannot decode a JSON array into an object".
    if (!parsed->is_object()) {
      return {models::Policy{},
              utils::Errorf("cannot decode a JSON " + std::string(parsed->type_name()) + " into an object")};
    }
    p.Metadata = std::move(*parsed);
  }
  std::map<std::string, models::Phase> phases;
  for (const auto& name : PhaseNames()) {
    auto [v, ok] = d.GetOk(name);
    if (!ok) continue;
    const sch::List& items = v.AsList();
    // A phase block with nothing in it may hold no map. It is taken as an empty one, so the phase
    // still enters the policy, with no minimum age and no actions.
    sch::Map item = !items.empty() && items[0].kind() == sch::Dyn::Kind::Map ? items[0].AsMap() : sch::Map{};
    auto [phase, pd] = ExpandPhase(std::move(item), server);
    if (pd.HasError()) return {models::Policy{}, pd};
    phases[name] = std::move(phase);
  }
  p.Phases = std::move(phases);
  return {std::move(p), Diagnostics{}};
}

// A setting whose zero value is not sent is absent from the answer while it holds that zero: it
// reads back as the zero the prior state holds, or as the zero of its kind where there is no prior
// action (an import), so that a configuration writing the zero plans nothing.
void NotSentZeros(const sch::ResourceData& d, const std::string& phase, const std::string& action,
                  const sch::Map* before, nlohmann::json& answered) {
  auto names = ActionSettingNames().find(action);
  if (names == ActionSettingNames().end()) return;
  // The attribute types of the action, found through the phase's nested resource. They matter only
  // when there is no prior action; if a level is missing, inner stays null and nothing is filled
  // in for that case.
  const sch::SchemaMap* inner = nullptr;
  if (auto p = d.schema().find(phase); p != d.schema().end() && p->second.Elem.resource()) {
    const sch::SchemaMap& pm = p->second.Elem.resource()->Schema;
    if (auto a = pm.find(action); a != pm.end() && a->second.Elem.resource())
      inner = &a->second.Elem.resource()->Schema;
  }
  for (const auto& k : names->second) {
    if (answered.contains(k)) continue;
    // These settings are sent even at zero, so their absence from the answer is a real absence and
    // must not be hidden.
    if (auto r = IlmSettingRules().find(k); r != IlmSettingRules().end() && r->second.skipEmptyCheck) continue;
    // Only a prior zero is carried over. If the state had max_docs = 0, the answer gets 0; if it
    // had 1000 and the server no longer reports it, the key stays absent and the difference shows
    // in the next plan.
    if (before) {
      auto it = before->find(k);
      if (it != before->end() && !it->second.IsNil() && utils::IsEmpty(it->second.ToJSON()))
        answered[k] = it->second.ToJSON();
      continue;
    }
    // Without a prior action the zero comes from the schema: 0 for a number, an empty text for a
    // string. An attribute of another type, such as a boolean, stays absent.
    if (!inner || !inner->count(k)) continue;
    sch::ValueType type = inner->at(k).Type;
    if (type == sch::TypeInt)
      answered[k] = 0;
    else if (type == sch::TypeString)
      answered[k] = "";
  }
}

// Turns one phase of the answer into its state block. It compares with what d holds for that
// phase, so it must run before the caller overwrites the phase in d.
std::pair<sch::List, Diagnostics> FlattenPhase(const std::string& name, const models::Phase& phase,
                                               const sch::ResourceData& d) {
  sch::Map prior;
  const sch::List& was = d.Get(name).AsList();
  if (!was.empty() && was[0].kind() == sch::Dyn::Kind::Map) prior = was[0].AsMap();
  sch::Map out;
  for (const char* toggle : {"readonly", "freeze", "unfollow"}) {
    // Each toggle that the prior state has a block for starts as disabled; the loop over the
    // answered actions then replaces those the server reports. A configured `readonly { enabled =
    // false }`, which is never sent, thus reads back as false instead of vanishing and being
    // planned again.
    if (auto it = prior.find(toggle); it != prior.end() && !it->second.AsList().empty())
      out[toggle] = sch::List{sch::Map{{"enabled", false}}};
  }
  // The server writes times and sizes in its own form ("7D" as "7d", "50GB" as "50gb"): a value that
  // means the last applied one stays as written.
  auto kept = [](const sch::Map& was, const std::string& key, const nlohmann::json& answered) {
    auto it = was.find(key);
    if (it == was.end() || it->second.kind() != sch::Dyn::Kind::String) return answered;
    const nlohmann::json before = it->second.AsString();
    // If the prior text is "7d" and the server now reports "10d", the answer wins, so a change
    // made on the server is seen. A key with no prior text also takes the answer.
    return SameUnits(before, answered) ? before : answered;
  };
  // An answer without a minimum age leaves the attribute out of the block rather than writing an
  // empty text.
  if (!phase.MinAge.empty()) out["min_age"] = kept(prior, "min_age", phase.MinAge).get<std::string>();
  if (phase.Actions) {
    for (const auto& [action, settings] : *phase.Actions) {
      if (IsToggle(action)) {
        // Presence alone means enabled; the settings under the name are not read. This overwrites
        // the false put in above.
        out[action] = sch::List{sch::Map{{"enabled", true}}};
      } else if (action == "allocate") {
        sch::Map a;
        if (settings.is_object() && settings.contains("number_of_replicas"))
          a["number_of_replicas"] = sch::Dyn::FromJSON(settings["number_of_replicas"]);
        // ExpandAction leaves the default out for servers before 7.16, so the answer may lack this
        // setting. Filling in -1, the schema default, keeps that from showing as a change.
        a["total_shards_per_node"] = settings.is_object() && settings.contains("total_shards_per_node")
                                         ? sch::Dyn::FromJSON(settings["total_shards_per_node"])
                                         : sch::Dyn(-1);
        // The prior allocate block, or null on import or when the action is new. It points into
        // prior, which outlives this loop.
        const sch::Map* was = nullptr;
        if (auto it = prior.find("allocate");
            it != prior.end() && !it->second.AsList().empty() && it->second.AsList()[0].kind() == sch::Dyn::Kind::Map)
          was = &it->second.AsList()[0].AsMap();
        for (const char* k : {"include", "require", "exclude"}) {
          // A filter the server does not report is left out of the block, not written as an empty
          // object.
          if (!settings.is_object() || !settings.contains(k)) continue;
          // The text last applied, kept while the answer is it but for the texts.
          std::optional<std::string> kept;
          if (was && was->count(k)) kept = was->at(k).AsString();
          // Without the rewrites, a configured {"rack": 1} answered as {"rack": "1"} would replace
          // the written text. With no prior text there is nothing to keep, and the answer supplies
          // the text.
          auto text = utils::KeepSameText(kept, settings[k], kNodeAttributeRewrites);
          if (!text.ok()) return {{}, utils::FromErr(text.error())};
          a[k] = *text;
        }
        out[action] = sch::List{a};
      } else {
        // Settings that are not an object, such as null, count as an empty object, so the action
        // still appears in the state.
        nlohmann::json answered = settings.is_object() ? settings : nlohmann::json::object();
        const sch::List* was = prior.count(action) ? &prior.at(action).AsList() : nullptr;
        const sch::Map* before =
            was && !was->empty() && (*was)[0].kind() == sch::Dyn::Kind::Map ? &(*was)[0].AsMap() : nullptr;
        if (before) {
          // Runs over every setting, but kept changes only those whose prior value is text, so
          // numbers and booleans pass through as answered.
          for (auto& [k, v] : answered.items()) v = kept(*before, k, v);
        }
        // Comes after the loop because it adds keys to the object that the loop iterates over.
        NotSentZeros(d, name, action, before, answered);
        out[action] = sch::List{sch::Dyn::FromJSON(answered)};
      }
    }
  }
  return {sch::List{out}, {}};
}

// Refreshes the state from the server; ResourceIlmPut also ends with it. In that case d holds the
// values just applied, which is why times, filters and metadata can be compared with what the
// configuration wrote.
Diagnostics ResourceIlmRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  const std::string& name = id.ResourceId;
  auto [def, gd] = clients::ferrisk::GetIlm(ctx, *api, name);
  if (gd.HasError()) return gd;
  // No policy and no error means it was deleted elsewhere. Clearing the id takes the resource out
  // of the state, so the next plan creates it again instead of the refresh failing.
  if (!def) {
    tfplugin::tflog::Warn(ctx, "ILM policy \"" + name + "\" not found, removing from state");
    d.SetId("");
    return {};
  }
  if (auto st = d.Set("modified_date", def->Modified); !st.ok()) return utils::FromErr(st.error());
  // What the answer lacks was removed (or never set): the state holds it unset, so that a
  // configuration that has it plans it back.
  if (def->Policy.Metadata.is_null()) {
    if (auto st = d.Set("metadata", utils::AnsweredText(d, "metadata", std::nullopt)); !st.ok())
      return utils::FromErr(st.error());
  } else {
    auto text = utils::EncodeFreeValue(def->Policy.Metadata);
    if (!text.ok()) return utils::FromErr(text.error());
    // Empty on import, or when metadata appeared on the server without being configured; the
    // stored text is then taken as it is.
    std::string have = d.Get("metadata").AsString();
    // Configured text that means the stored metadata stays as written.
    if (have.empty() || !utils::DiffJsonSuppress("metadata", have, *text)) {
      if (auto st = d.Set("metadata", *text); !st.ok()) return utils::FromErr(st.error());
    }
  }
  if (auto st = d.Set("name", name); !st.ok()) return utils::FromErr(st.error());
  // Walks all the phases, not only the answered ones: a phase the policy lacks is set to an empty
  // list, so one removed on the server does not linger in the state.
  for (const auto& phase : PhaseNames()) {
    sch::List list;
    if (def->Policy.Phases) {
      if (auto it = def->Policy.Phases->find(phase); it != def->Policy.Phases->end()) {
        auto [flat, fd] = FlattenPhase(phase, it->second, d);
        if (fd.HasError()) return fd;
        list = std::move(flat);
      }
    }
    if (auto st = d.Set(phase, list); !st.ok()) return utils::FromErr(st.error());
  }
  return {};
}

// Serves both create and update. The steps depend on each other: the version has to be known
// before the policy can be built, and unsupported settings are refused before anything is sent.
Diagnostics ResourceIlmPut(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  const std::string name = d.Get("name").AsString();
  auto [id, id_diags] = clients::IdToStore(ctx, *api, d.Id(), name);
  if (id_diags.HasError()) return id_diags;
  auto [server, vd] = api->ServerVersion(ctx);
  if (vd.HasError()) return vd;
  auto [policy, pd] = ExpandIlmPolicy(d, *server);
  if (pd.HasError()) return pd;
  policy.Name = name;
  if (auto e = clients::ferrisk::PutIlm(ctx, *api, policy); e.HasError()) return e;
  // Set only after the put has succeeded, so a failed create leaves no resource in the state. The
  // read below needs the id to find the policy, and fills in modified_date.
  d.SetId(id->String());
  return ResourceIlmRead(ctx, d, meta);
}

// The id is not cleared here: the SDK drops the resource from the state itself when a delete
// returns without errors.
Diagnostics ResourceIlmDelete(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  return clients::ferrisk::DeleteIlm(ctx, *api, id.ResourceId);
}

// Builds the block of one phase from the action names it allows. An unlisted action is not an
// attribute of the block, so the schema rejects it before ExpandPhase runs.
sch::Schema PhaseSchema(const std::string& desc, const std::vector<std::string>& actions) {
  sch::Resource r;
  // Optional and computed together: when the configuration leaves min_age out, the value the
  // server answers stays in the state without being planned away.
  r.Schema["min_age"] = sch::Schema{.Type = sch::TypeString,
                                    .Optional = true,
                                    .Computed = true,
                                    .DiffSuppressFunc = SameTimeOrSize,
                                    .Description =
                                        "ILM moves indices through the lifecycle according to their age. "
                                        "To control the timing of these transitions, you set a minimum age "
                                        "for each phase."};
  // A name missing from IlmActionSchemas makes at() throw while the schema is being built, so a
  // mistyped action shows up at once.
  for (const auto& a : actions) r.Schema[a] = IlmActionSchemas().at(a);
  std::vector<std::string> all;
  // Each phase names all five in AtLeastOneOf, so a policy without any phase fails validation,
  // whichever ones are left out.
  for (const auto& p : PhaseNames()) all.push_back(p);
  return sch::Schema{
      .Type = sch::TypeList, .Optional = true, .Description = desc, .Elem = r, .MaxItems = 1, .AtLeastOneOf = all};
}

}  // namespace

std::shared_ptr<sch::Resource> ResourceIlm() {
  auto r = std::make_shared<sch::Resource>();
  r->Description =
      "Creates or updates lifecycle policy. See: https://docs.ferrisk.dev/api/ilm-put-lifecycle and "
      "https://docs.ferrisk.dev/index-lifecycle-management";
  // The name is ForceNew because a put writes only the policy it names: renaming in place would
  // leave the old policy behind on the server. The phase keys have to match PhaseNames.
  r->Schema = {
      {"id",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "Internal identifier of the resource"}},
      {"name",
       sch::Schema{
           .Type = sch::TypeString, .Required = true, .ForceNew = true, .Description = "Identifier for the policy."}},
      {"metadata", sch::Schema{.Type = sch::TypeString,
                               .Optional = true,
                               .DiffSuppressFunc = JsonSuppress,
                               .Description = "Optional user metadata about the ilm policy. Must be valid JSON "
                                              "document.",
                               .ValidateFunc = val::StringIsJSON}},
      {"hot", PhaseSchema("The index is actively being updated and queried.",
                          {"set_priority", "unfollow", "rollover", "readonly", "shrink", "forcemerge",
                           "searchable_snapshot", "downsample"})},
      {"warm", PhaseSchema("The index is no longer being updated but is still being queried.",
                           {"set_priority", "unfollow", "readonly", "allocate", "migrate", "shrink", "forcemerge",
                            "downsample"})},
      {"cold", PhaseSchema("The index is no longer being updated and is queried infrequently. The information still "
                           "needs to be searchable, but it's okay if those queries are slower.",
                           {"set_priority", "unfollow", "readonly", "searchable_snapshot", "allocate", "migrate",
                            "freeze", "downsample"})},
      {"frozen", PhaseSchema("The index is no longer being updated and is queried rarely. The information still needs "
                             "to be searchable, but it's okay if those queries are extremely slow.",
                             {"searchable_snapshot"})},
      {"delete",
       PhaseSchema("The index is no longer needed and can safely be removed.", {"wait_for_snapshot", "delete"})},
      {"modified_date",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "The DateTime of the last modification."}},
      {"ferrisk_connection", connection::GetFkConnectionSchema("ferrisk_connection", false)},
  };
  // Every put stamps a new date: a planned change leaves it unknown instead of promising the old one.
  r->CustomizeDiff = [](const common::Context&, sch::ResourceDiff& d, const sch::Meta&) -> common::Status {
    // A resource being created has no id yet, and its computed date is unknown anyway.
    if (d.Id().empty()) return {};
    // One changed attribute is enough, so the loop stops at the first. With no change nothing is
    // marked and the plan stays empty. The two computed attributes are passed over because they
    // are results of a put, not reasons for one.
    for (const auto& [key, s] : d.GetRawConfig().Type().AttributeTypes()) {
      if (key != "modified_date" && key != "id" && d.HasChange(key)) return d.SetNewComputed("modified_date");
    }
    return {};
  };
  // Create and update share a handler because ExpandIlmPolicy always builds the full policy.
  r->CreateContext = utils::SdkCrud(ResourceIlmPut);
  r->UpdateContext = utils::SdkCrud(ResourceIlmPut);
  r->ReadContext = utils::SdkCrud(ResourceIlmRead);
  r->DeleteContext = utils::SdkCrud(ResourceIlmDelete);
  // The given id is stored as it is and the read fills in the rest. There are no prior blocks
  // then, so NotSentZeros falls back on the schema types.
  r->Importer = sch::ImportStatePassthroughContext();
  return r;
}

}  // namespace ferrisk::index
