// The transform resource. Before each write it asks, setting by setting, whether the connected
// server is new enough. A dropped setting keeps its configured value in state (the server cannot
// report it back), so the warning is the only trace and no plan shows a difference.
#include <chrono>

#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/clients/lookup.h"
#include "internal/clients/version.h"
#include "internal/ferrisk/jsonattr.h"
#include "internal/ferrisk/transform/transform.h"
#include "internal/models/objects.h"
#include "internal/utils/answerform.h"
#include "internal/utils/clearing.h"
#include "internal/utils/diags.h"
#include "internal/utils/jsontext.h"
#include "internal/utils/sdk_state.h"
#include "internal/utils/utils.h"
#include "libs/sdk/validation/validation.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace ferrisk::transform {

namespace sch = sdk::schema;
namespace val = sdk::validation;
using utils::Diagnostics;

namespace {

// Lowest server version for each gated setting, built once on first use. A nested setting is keyed
// by its dotted path without the list index, so the attribute read at source.0.runtime_mappings is
// looked up as "source.runtime_mappings". The callers spell the same keys by hand, and a misspelt
// one finds no row and so counts as allowed.
const std::map<std::string, clients::Version>& MinVersions() {
  static const std::map<std::string, clients::Version> table = [] {
    std::map<std::string, clients::Version> t;
    for (const auto& [k, v] : std::vector<std::pair<const char*, const char*>>{{"destination.pipeline", "7.3.0"},
                                                                               {"destination.aliases", "8.8.0"},
                                                                               {"frequency", "7.3.0"},
                                                                               {"latest", "7.11.0"},
                                                                               {"retention_policy", "7.12.0"},
                                                                               {"source.runtime_mappings", "7.12.0"},
                                                                               {"metadata", "7.16.0"},
                                                                               {"docs_per_second", "7.8.0"},
                                                                               {"max_page_search_size", "7.8.0"},
                                                                               {"dates_as_epoch_millis", "7.11.0"},
                                                                               {"align_checkpoints", "7.15.0"},
                                                                               {"deduce_mappings", "8.1.0"},
                                                                               {"num_failure_retries", "8.4.0"},
                                                                               {"unattended", "8.5.0"}}) {
      // The parsed version is dereferenced without a check, so each version text in the table has
      // to be one that Version::Parse accepts.
      t.emplace(k, *clients::Version::Parse(v));
    }
    return t;
  }();
  return table;
}

// Whether the server takes the setting; `warn` logs the refusal (writes do, reads do not).
bool IsSettingAllowed(const common::Context& ctx, const std::string& key, const clients::Version& server,
                      bool warn = true) {
  // A key with no row is not gated, and the minimum itself is enough. With server 7.11.0, "latest"
  // (7.11.0) passes, "retention_policy" (7.12.0) is refused, and "description", which has no row,
  // passes on each version.
  auto it = MinVersions().find(key);
  if (it == MinVersions().end() || server >= it->second) return true;
  if (warn) {
    tfplugin::tflog::Warn(ctx, "Setting [" + key + "] not allowed for Ferrisk server version " + server.String() +
                                   "; min required is " + it->second.String());
  }
  return false;
}

// The engine takes a pivot's aggregations under either name and answers them as "aggregations";
// the two are one member, whichever the configuration or a stored state holds. It fills nothing in
// a pivot or a latest: a group or an aggregation only the answer holds is someone's change.
constexpr utils::AnswerRewrite kPivotForms[] = {
    {"aggs", "aggregations", nullptr},
    {"aggregations", "aggs", nullptr},
};

// Settings the engine applies as true when they are not given, and then leaves out of its answer.
// They default to true here too, so that a written false is a value of its own.
bool OnByDefault(std::string_view key) { return key == "align_checkpoints" || key == "deduce_mappings"; }

// The settings the model builder walks. A name added here also needs a branch in that builder, a
// call in UpdateResourceDataFromModel and a schema attribute of the same name, plus rows in
// MinVersions and kClearings if it is gated or can be cleared. Without its branch, the loop would
// count the setting as given and store its value nowhere.
const char* const kSettings[] = {"align_checkpoints",    "dates_as_epoch_millis", "deduce_mappings", "docs_per_second",
                                 "max_page_search_size", "num_failure_retries",   "unattended"};

// How an update clears what the configuration stopped writing: the engine's update keeps what it is
// not given. Its parser takes null only for a setting, which goes back to its default, and for the
// retention policy, which is removed; a text or an object it takes only as one, so those are cleared
// empty. `held` is where the state keeps the member.
constexpr utils::Clearing kClearings[] = {
    {.member = "description", .form = utils::kClearEmptyText},
    {.member = "_meta", .form = utils::kClearEmptyObject, .held = "metadata"},
    {.member = "retention_policy", .form = utils::kClearNull, .held = "retention_policy/0"},
    // Reset, these two are true: a state holding true has nothing to clear.
    {.member = "settings/align_checkpoints",
     .form = utils::kClearNull,
     .held = "align_checkpoints",
     .resets_to = "true"},
    {.member = "settings/dates_as_epoch_millis", .form = utils::kClearNull, .held = "dates_as_epoch_millis"},
    {.member = "settings/deduce_mappings", .form = utils::kClearNull, .held = "deduce_mappings", .resets_to = "true"},
    {.member = "settings/docs_per_second", .form = utils::kClearNull, .held = "docs_per_second"},
    {.member = "settings/max_page_search_size", .form = utils::kClearNull, .held = "max_page_search_size"},
    {.member = "settings/num_failure_retries", .form = utils::kClearNull, .held = "num_failure_retries"},
    {.member = "settings/unattended", .form = utils::kClearNull, .held = "unattended"},
};

// The clearings the server version takes: what it cannot hold is neither sent nor cleared.
std::vector<utils::Clearing> ClearingsFor(const common::Context& ctx, const clients::Version& version) {
  // Called by the update only. It asks without warning, because building the model has by then
  // logged each refused setting that the configuration does write.
  std::vector<utils::Clearing> out;
  for (const auto& c : kClearings) {
    // The version table knows attributes, not request members, so the state path is preferred and
    // cut at its first slash: "retention_policy/0" becomes "retention_policy", and "_meta" is
    // looked up as "metadata". "description" has neither a held path nor a slash, so find returns
    // npos and substr keeps the whole text.
    const std::string_view attribute = c.held.empty() ? c.member : c.held;
    if (IsSettingAllowed(ctx, std::string(attribute.substr(0, attribute.find('/'))), version, false)) out.push_back(c);
  }
  return out;
}

common::Result<nlohmann::json> Parse(const std::string& text) { return utils::DecodeExactValue(text); }

// Turns the configuration into the model sent to the server, for create and update alike. A
// setting the server version refuses is logged and its member left unset; it is not an error. The
// errors come from JSON texts that do not decode, and they end the operation before anything is
// written to the server.
common::Result<models::Transform> GetTransformFromResourceData(const common::Context& ctx, const sch::ResourceData& d,
                                                               const std::string& name,
                                                               const clients::Version& version) {
  models::Transform t;
  t.Name = name;
  // Written empty, it is sent so: an update then empties what the engine holds.
  if (utils::WrittenInConfig(d, "description")) t.Description = d.Get("description").AsString();

  models::TransformSource src;
  // A block is a list of at most one element, hence the 0 in this and the paths below.
  src.Indices = d.Get("source.0.indices").AsStrings();
  // An empty text is not handed to the parser, since it is no JSON value; the member then stays
  // null. The schema gives the query a default, so a source that does not mention one still
  // arrives here with a match_all text.
  if (auto q = d.Get("source.0.query").AsString(); !q.empty()) {
    auto v = Parse(q);
    if (!v.ok()) return v.error();
    src.Query = std::move(*v);
  }
  // The text is tested before the version, so that an old server brings a warning only where the
  // setting is really given. The same order is kept for the aliases, latest, frequency, metadata,
  // the retention policy and the settings.
  if (auto rm = d.Get("source.0.runtime_mappings").AsString();
      !rm.empty() && IsSettingAllowed(ctx, "source.runtime_mappings", version)) {
    auto v = Parse(rm);
    if (!v.ok()) return v.error();
    src.RuntimeMappings = std::move(*v);
  }
  t.Source = std::move(src);

  models::TransformDestination dst;
  dst.Index = d.Get("destination.0.index").AsString();
  // With no aliases configured the model's list stays absent; it is not sent as an empty one.
  const auto aliases = d.Get("destination.0.aliases").AsList();
  if (!aliases.empty() && IsSettingAllowed(ctx, "destination.aliases", version)) {
    std::vector<models::TransformAlias> list;
    for (const auto& a : aliases) {
      const auto& m = a.AsMap();
      models::TransformAlias ta;
      // A key the map lacks leaves the alias member at its own default.
      if (auto it = m.find("alias"); it != m.end()) ta.Alias = it->second.AsString();
      if (auto it = m.find("move_on_creation"); it != m.end()) ta.MoveOnCreation = it->second.AsBool();
      list.push_back(std::move(ta));
    }
    dst.Aliases = std::move(list);
  }
  if (IsSettingAllowed(ctx, "destination.pipeline", version)) dst.Pipeline = d.Get("destination.0.pipeline").AsString();
  t.Destination = std::move(dst);

  // Pivot has no minimum version, while latest does. The schema demands exactly one of the two, so
  // at most one of these blocks fills its member.
  if (auto [v, ok] = d.GetOk("pivot"); ok) {
    auto p = Parse(v.AsString());
    if (!p.ok()) return p.error();
    t.Pivot = std::move(*p);
  }
  if (auto [v, ok] = d.GetOk("latest"); ok && IsSettingAllowed(ctx, "latest", version)) {
    auto p = Parse(v.AsString());
    if (!p.ok()) return p.error();
    t.Latest = std::move(*p);
  }
  if (auto [v, ok] = d.GetOk("frequency"); ok && IsSettingAllowed(ctx, "frequency", version))
    t.Frequency = v.AsString();
  // An empty text is no metadata: sent as the empty object, which is how the engine takes none.
  if (utils::WrittenInConfig(d, "metadata") && IsSettingAllowed(ctx, "metadata", version)) {
    const std::string text = d.Get("metadata").AsString();
    if (text.empty()) {
      t.Meta = nlohmann::json::object();
    } else {
      // A text that does not decode stops the operation here, with no request sent for the
      // transform.
      auto m = ferrisk::DecodeObject(text);
      if (!m.ok()) return m.error();
      t.Meta = std::move(*m);
    }
  }
  // Both members are required by the schema, so they are read without asking whether they are
  // there.
  if (auto [v, ok] = d.GetOk("retention_policy"); ok && IsSettingAllowed(ctx, "retention_policy", version)) {
    models::TransformRetentionPolicy rp;
    rp.Time.Field = d.Get("retention_policy.0.time.0.field").AsString();
    rp.Time.MaxAge = d.Get("retention_policy.0.time.0.max_age").AsString();
    t.RetentionPolicy = std::move(rp);
  }
  // Having this block is what makes a transform continuous: the read passes the presence of Sync
  // on to UpdateResourceDataFromStats, which judges a stopped transform by it.
  if (auto [v, ok] = d.GetOk("sync"); ok) {
    models::TransformSync sync;
    sync.Time.Field = d.Get("sync.0.time.0.field").AsString();
    sync.Time.Delay = d.Get("sync.0.time.0.delay").AsString();
    t.Sync = std::move(sync);
  }

  // A setting written false or 0 is sent: the engine's defaults differ (align_checkpoints and
  // deduce_mappings default to true).
  models::TransformSettings s;
  // Stays false until one setting is both written and allowed, so that a configuration without
  // settings sends no settings object at all, rather than an empty one.
  bool any = false;
  for (const char* key : kSettings) {
    // Asks whether the configuration writes the setting, not whether its value is non-zero. A
    // docs_per_second of 0 therefore goes through, while an align_checkpoints that is true only by
    // its schema default is left to the engine.
    if (!utils::WrittenInConfig(d, key) || !IsSettingAllowed(ctx, key, version)) continue;
    const sch::Dyn v = d.Get(key);
    any = true;
    // As a std::string, so that the comparisons below compare text; == between the char pointer
    // and a literal would compare addresses.
    const std::string k = key;
    // Each branch reads the value as the type its schema attribute declares: a float for
    // docs_per_second, integers for max_page_search_size and num_failure_retries, booleans for the
    // rest.
    if (k == "align_checkpoints")
      s.AlignCheckpoints = v.AsBool();
    else if (k == "dates_as_epoch_millis")
      s.DatesAsEpochMillis = v.AsBool();
    else if (k == "deduce_mappings")
      s.DeduceMappings = v.AsBool();
    else if (k == "docs_per_second")
      s.DocsPerSecond = v.AsFloat();
    else if (k == "max_page_search_size")
      s.MaxPageSearchSize = v.AsInt();
    else if (k == "num_failure_retries")
      s.NumFailureRetries = v.AsInt();
    else if (k == "unattended")
      s.Unattended = v.AsBool();
  }
  if (any) t.Settings = s;
  return t;
}

// Absent texts as null, so that an unset attribute and the server's silence agree.
sch::Dyn TextOrNull(const std::string& s) { return s.empty() ? sch::Dyn() : sch::Dyn(s); }

// Carries the server's answer into the state. The writes are collected first and applied together
// at the end, so a JSON value that fails to encode returns its error before any attribute is set.
// An attribute that gets no entry in the list keeps what the state holds, and this is how a
// setting the server version refuses survives a read.
Diagnostics UpdateResourceDataFromModel(const common::Context& ctx, sch::ResourceData& d, const models::Transform& t,
                                        const clients::Version& version) {
  utils::StateWrites writes;
  writes.emplace_back("description", utils::AnsweredText(d, "description", t.Description));

  // What the server version cannot hold keeps the value in state.
  auto kept = [&](const char* key) { return !IsSettingAllowed(ctx, key, version, false); };
  // Without a source in the answer the attribute is not written, and the state's block stands.
  if (t.Source) {
    sch::Map m;
    if (t.Source->Indices) m["indices"] = *t.Source->Indices;
    if (!t.Source->Query.is_null()) {
      auto q = ferrisk::Encode(t.Source->Query);
      if (!q.ok()) return utils::FromErr(q.error());
      m["query"] = *q;
    }
    // The block is written whole, so leaving the member out would lose it. The old value has to be
    // copied over from the state, unlike a top-level attribute, which is kept by not writing it.
    if (kept("source.runtime_mappings")) {
      m["runtime_mappings"] = d.Get("source.0.runtime_mappings");
    } else if (!t.Source->RuntimeMappings.is_null()) {
      auto r = ferrisk::Encode(t.Source->RuntimeMappings);
      if (!r.ok()) return utils::FromErr(r.error());
      m["runtime_mappings"] = *r;
    }
    // Wrapped in a list of one, the shape the schema gives a block.
    writes.emplace_back("source", sch::List{m});
  }
  if (t.Destination) {
    sch::Map m{{"index", t.Destination->Index}};
    // Copied from the state for the same reason as runtime_mappings above. An answer with no
    // aliases, or with an empty list, leaves the member out.
    if (kept("destination.aliases")) {
      m["aliases"] = d.Get("destination.0.aliases");
    } else if (t.Destination->Aliases && !t.Destination->Aliases->empty()) {
      sch::List aliases;
      for (const auto& a : *t.Destination->Aliases) {
        aliases.push_back(sch::Map{{"alias", a.Alias}, {"move_on_creation", a.MoveOnCreation}});
      }
      m["aliases"] = aliases;
    }
    // Four outcomes: the state's value where the server version has no pipelines, the answer's
    // text where there is one, an empty text where the state holds an empty text and the answer
    // has none, and otherwise no member. The third keeps a pipeline written as "" from showing as
    // a difference on each plan.
    if (kept("destination.pipeline")) {
      m["pipeline"] = d.Get("destination.0.pipeline");
    } else if (!t.Destination->Pipeline.empty()) {
      m["pipeline"] = t.Destination->Pipeline;
    } else if (utils::HoldsEmptyText(d, "destination.0.pipeline")) {
      m["pipeline"] = "";
    }
    writes.emplace_back("destination", sch::List{m});
  }
  // The two methods differ only in their key and in the renamed members they accept. The rows hold
  // references into t, which outlives the loop.
  const struct {
    const char* key;
    const nlohmann::json& value;
    utils::AnswerRewrites forms;
  } methods[] = {{"pivot", t.Pivot, kPivotForms}, {"latest", t.Latest, {}}};
  for (const auto& m : methods) {
    // The method the transform does not use is null in the answer and is passed over, leaving its
    // attribute untouched.
    if (m.value.is_null()) continue;
    // Compared under the same kPivotForms that the schema's diff suppression uses. The two have to
    // agree on which spellings are one, or a read and a plan would judge the same pivot
    // differently.
    auto v = ferrisk::KeptText(d, m.key, m.value, m.forms);
    if (!v.ok()) return utils::FromErr(v.error());
    writes.emplace_back(m.key, *v);
  }
  // An empty frequency is written as null; where the server version is too old for it, the state's
  // value stays.
  if (!kept("frequency")) writes.emplace_back("frequency", TextOrNull(t.Frequency));
  // No version check here, as sync has no minimum in the table. An answer without it writes an
  // empty list, so a sync block held in state does disappear, and the next plan sees the
  // difference.
  if (t.Sync) {
    sch::Map time;
    // Empty texts are left out of the map, so that a member the answer lacks is not recorded as an
    // empty string.
    if (!t.Sync->Time.Delay.empty()) time["delay"] = t.Sync->Time.Delay;
    if (!t.Sync->Time.Field.empty()) time["field"] = t.Sync->Time.Field;
    writes.emplace_back("sync", sch::List{sch::Map{{"time", sch::List{time}}}});
  } else {
    writes.emplace_back("sync", sch::List{});
  }
  // As with sync, an answer without the policy empties the block, but only on a server version
  // that can hold one. On 7.11.0, below the 7.12.0 minimum, the silence says nothing and the
  // configured block stays.
  if (!kept("retention_policy")) {
    if (t.RetentionPolicy) {
      sch::Map time;
      if (!t.RetentionPolicy->Time.MaxAge.empty()) time["max_age"] = t.RetentionPolicy->Time.MaxAge;
      if (!t.RetentionPolicy->Time.Field.empty()) time["field"] = t.RetentionPolicy->Time.Field;
      writes.emplace_back("retention_policy", sch::List{sch::Map{{"time", sch::List{time}}}});
    } else {
      writes.emplace_back("retention_policy", sch::List{});
    }
  }
  // A setting the answer lacks is at the engine's default: null in state, so a configuration that
  // sets it plans it back, or true where that is the default. One the server cannot take keeps its
  // value, or that default.
  {
    // An answer with no settings object is treated as one with each setting unset, so the steps
    // below need no separate case.
    const models::TransformSettings s = t.Settings.value_or(models::TransformSettings{});
    // Generic in v because the settings are optionals of different types. On server 8.0.0,
    // deduce_mappings (8.1.0) is kept: a false in state stays false, and a state with no value, as
    // after an import, gets true. On 8.2.0 the answer decides: a given value is written, and
    // silence becomes true. For docs_per_second, silence becomes null.
    auto setting = [&](const char* key, const auto& v) {
      const sch::Dyn unset = OnByDefault(key) ? sch::Dyn(true) : sch::Dyn();
      if (!kept(key))
        writes.emplace_back(key, v ? sch::Dyn(*v) : unset);
      else if (d.Get(key).IsNil())
        writes.emplace_back(key, unset);
    };
    setting("align_checkpoints", s.AlignCheckpoints);
    setting("dates_as_epoch_millis", s.DatesAsEpochMillis);
    setting("deduce_mappings", s.DeduceMappings);
    setting("docs_per_second", s.DocsPerSecond);
    setting("max_page_search_size", s.MaxPageSearchSize);
    setting("num_failure_retries", s.NumFailureRetries);
    setting("unattended", s.Unattended);
  }
  if (!kept("metadata")) {
    // The engine answers a metadata cleared to {} as {}: none, where the configuration writes none.
    auto m = t.Meta.is_null() ? ferrisk::EncodeOrKept(d, "metadata", t.Meta)
                              : ferrisk::ObjectTextOrUnset(d, "metadata", t.Meta);
    if (!m.ok()) return utils::FromErr(m.error());
    writes.emplace_back("metadata", *m);
  }
  return utils::SetAttributes(d, writes);
}

// Works out `enabled` from the running state. A one-time transform configured with enabled = true
// that has finished its run is no longer started, yet stays true here, so no plan tries to start
// it again. A continuous transform found stopped is written as false, and the plan then shows the
// change. A one-time transform that stopped without completing its run is false as well.
common::Status UpdateResourceDataFromStats(sch::ResourceData& d, const models::TransformStats& stats, bool continuous) {
  bool enabled = stats.IsStarted();
  // A transform without sync stops by itself after its run: that is not a stop by anyone, so the
  // prior `enabled` stands (true when there is none, as after an import: it was started).
  if (!enabled && !continuous && stats.CompletedRun()) {
    auto [prior, exists] = d.GetOkExists("enabled");
    enabled = exists ? prior.AsBool() : true;
  }
  return d.Set("enabled", enabled);
}

// Refreshes the state from the server; create and update also end with it, so that the state holds
// what the server answers and not just what was sent. The definition and the stats are two
// requests: the first fills the configured attributes, the second only `enabled`.
Diagnostics ResourceTransformRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  const std::string& name = id.ResourceId;
  // The name comes from the stored id, not from the configuration: after an import the id is what
  // there is to go by.
  if (auto st = d.Set("name", name); !st.ok()) return utils::FromErr(st.error());

  auto [t, gd] = clients::ferrisk::GetTransform(ctx, *api, name);
  if (gd.HasError()) return gd;
  // No transform and no error means the server does not have it. Emptying the id drops the
  // resource from the state, and returning without an error lets the next plan offer to create it
  // again.
  if (!t) {
    tfplugin::tflog::Warn(ctx, "Transform \"" + name + "\" not found, removing from state");
    d.SetId("");
    return {};
  }
  // Needed before the state is written: the version tells a setting the engine left out from one
  // it cannot hold.
  auto [version, vd] = api->ServerVersion(ctx);
  if (vd.HasError()) return vd;
  if (auto wd = UpdateResourceDataFromModel(ctx, d, *t, *version); wd.HasError()) return wd;

  auto [stats, sd] = clients::ferrisk::GetTransformStats(ctx, *api, name);
  if (sd.HasError()) return sd;
  // The presence of sync in the definition just read, not in the state, tells whether the
  // transform is continuous.
  if (auto st = UpdateResourceDataFromStats(d, *stats, t->Sync.has_value()); !st.ok())
    return utils::FromErr(st.error());
  return {};
}

// What create and update both need before their request: the model already filtered for the server
// version, that version, the parsed timeout and the id to store.
struct Prepared {
  models::Transform model;
  clients::Version version;
  std::chrono::nanoseconds timeout{0};
  clients::CompositeId id;
};

// Does the work common to create and update ahead of the write. It stops at the first failure and
// returns no Prepared together with the diagnostics, so callers test the optional and then return
// the second member.
std::pair<std::optional<Prepared>, Diagnostics> Prepare(const common::Context& ctx, clients::ApiClient& api,
                                                        const sch::ResourceData& d) {
  const std::string name = d.Get("name").AsString();
  auto [id, id_diags] = clients::IdToStore(ctx, api, d.Id(), name);
  if (id_diags.HasError()) return {std::nullopt, id_diags};
  auto [version, vd] = api.ServerVersion(ctx);
  if (vd.HasError()) return {std::nullopt, vd};
  auto model = GetTransformFromResourceData(ctx, d, name, *version);
  if (!model.ok()) return {std::nullopt, utils::FromErr(model.error())};
  auto timeout = utils::ParseDuration(d.Get("timeout").AsString());
  if (!timeout.ok()) return {std::nullopt, utils::FromErr(timeout.error())};
  // Create stores this id; update leaves the one in state as it is.
  return {Prepared{std::move(*model), *version, std::chrono::nanoseconds(*timeout), *id}, {}};
}

// Put, record the id, start if asked, then read back. The id has to be set between the put and the
// start: set later, a failed start would leave a transform on the server that the state knows
// nothing of.
Diagnostics ResourceTransformCreate(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  auto [p, pd] = Prepare(ctx, *api, d);
  if (!p) return pd;
  clients::ferrisk::PutTransformParams params{d.Get("defer_validation").AsBool(), p->timeout};
  if (auto wd = clients::ferrisk::PutTransform(ctx, *api, p->model, params); wd.HasError()) return wd;
  // Recorded before the start: a failed start leaves it in state, to be replaced.
  d.SetId(p->id.String());
  // The read that follows may find a one-time transform already finished;
  // UpdateResourceDataFromStats then keeps the configured true.
  if (d.Get("enabled").AsBool()) {
    if (auto sd = clients::ferrisk::StartTransform(ctx, *api, p->model.Name, p->timeout); sd.HasError()) return sd;
  }
  return ResourceTransformRead(ctx, d, meta);
}

// Sends the changed definition, with an edit of the body that clears what the configuration no
// longer writes, then reads the result back. It makes no start or stop call itself: the wanted
// `enabled` and whether it changed travel with the parameters.
Diagnostics ResourceTransformUpdate(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  auto [p, pd] = Prepare(ctx, *api, d);
  if (!p) return pd;
  // The server refuses both on update; a change of either replaces the transform.
  p->model.Pivot = nullptr;
  // A null value is also how the model marks a method that is not used, so after this neither is
  // set.
  p->model.Latest = nullptr;
  // A named local because the body callback below holds it by reference, so it has to live until
  // UpdateTransform returns. It depends on the version found by Prepare: on server 8.3.0
  // num_failure_retries (8.4.0) is not in the list, while docs_per_second (7.8.0) is.
  const std::vector<utils::Clearing> clearings = ClearingsFor(ctx, p->version);
  clients::ferrisk::UpdateTransformParams params{
      d.Get("defer_validation").AsBool(), p->timeout, d.Get("enabled").AsBool(), d.HasChange("enabled"),
      [&](nlohmann::json& body) { return utils::ClearDropped(body, d, clearings); }};
  if (auto wd = clients::ferrisk::UpdateTransform(ctx, *api, p->model, params); wd.HasError()) return wd;
  return ResourceTransformRead(ctx, d, meta);
}

// Works from the stored id alone: no model is built and no version is asked for, so a
// configuration that would not decode does not stand in the way of a delete.
Diagnostics ResourceTransformDelete(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  return clients::ferrisk::DeleteTransform(ctx, *api, id.ResourceId);
}

// The text validators of utils in the framework's form.
sch::SchemaValidateFunc FromUtils(utils::ValidationResult (*f)(const nlohmann::json&, std::string_view)) {
  // The function pointer is captured by value, so the returned validator does not depend on this
  // call's frame. Warnings pass through unchanged, and errors are reduced to their message texts.
  return [f](const sch::Dyn& v, const std::string& k) -> std::pair<sch::Warnings, sch::Errors> {
    auto r = f(v.ToJSON(), k);
    sch::Errors errors;
    for (const auto& e : r.errors) errors.push_back(e.message());
    return {r.warnings, errors};
  };
}

// An optional attribute holding JSON as text, checked for syntax at validation. Pivot and latest
// pass force_new, since an update cannot change them; only the query passes a default.
sch::Schema JsonText(std::string description, bool force_new = false, const char* default_value = nullptr) {
  sch::Schema s{.Type = sch::TypeString,
                .Optional = true,
                .ForceNew = force_new,
                .DiffSuppressFunc = ferrisk::Suppress,
                .Description = std::move(description),
                .ValidateFunc = val::StringIsJSON};
  // With no default given the member stays unset, so an attribute left out has no value instead of
  // an empty one.
  if (default_value) s.Default = default_value;
  return s;
}

// The field name inside a time block, for the retention policy and for sync alike. It has to be
// given, and a text of nothing but white space is refused.
sch::Schema DateField(std::string description) {
  return sch::Schema{.Type = sch::TypeString,
                     .Required = true,
                     .Description = std::move(description),
                     .ValidateFunc = val::StringIsNotWhiteSpace};
}

// A nested block, held as a list of at most one element. That is why the code above reads through
// index 0 and writes lists of one map. Required and Optional are set as opposites, so a block is
// exactly one of them.
sch::Schema Block(bool required, sch::Resource inner, std::string description) {
  return sch::Schema{.Type = sch::TypeList,
                     .Required = required,
                     .Optional = !required,
                     .Description = std::move(description),
                     .Elem = std::move(inner),
                     .MaxItems = 1};
}

}  // namespace

// Builds the resource: the schema, the plan-time rule for sync, the four operations and the
// importer. The attribute names are the contract with the functions above, which read and write
// them by text path, so renaming one here means changing it there as well.
std::shared_ptr<sch::Resource> ResourceTransform() {
  // Made once and copied into the three attributes that take an engine duration: max_age, delay
  // and frequency. The timeout uses a different validator, since this code parses that one itself
  // with ParseDuration.
  const auto quenmar_duration = FromUtils(utils::StringIsQuenmarDuration);
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Manages transforms. Transforms enable you to convert existing indices into summarized indices.";
  // Only the query has a default. Runtime mappings left out stay empty, and the model builder then
  // sends none.
  sch::Resource source{.Schema = {
                           {"indices", sch::Schema{.Type = sch::TypeList,
                                                   .Required = true,
                                                   .Description = "The source indices for the transform.",
                                                   .Elem = sch::Schema{.Type = sch::TypeString}}},
                           {"query", JsonText("A query clause that retrieves a subset of data from the source index.",
                                              false, "{\"match_all\":{}}")},
                           {"runtime_mappings",
                            JsonText("Definitions of search-time runtime fields that can be used by the transform.")},
                       }};
  sch::Resource alias{
      .Schema = {
          {"alias", sch::Schema{.Type = sch::TypeString, .Required = true, .Description = "The name of the alias."}},
          {"move_on_creation",
           sch::Schema{.Type = sch::TypeBool,
                       .Optional = true,
                       .Default = false,
                       .Description = "Whether the destination index should be the only index in this alias."}},
      }};
  // The index name has to pass all the checks, and they do not cover one another: "." fits the
  // permitted characters and is stopped only by the list of reserved names, "_logs" fits them too
  // and is stopped by its first character, and "Logs" fails on its capital letter.
  sch::Resource destination{
      .Schema = {
          {"index",
           sch::Schema{.Type = sch::TypeString,
                       .Required = true,
                       .Description = "The destination index for the transform.",
                       .ValidateFunc = val::All({
                           val::StringLenBetween(1, 255),
                           val::StringNotInSlice({".", ".."}, true),
                           val::StringMatch("^[^-_+]", "cannot start with -, _, +"),
                           val::StringMatch("^[a-z0-9!$%&'()+.;=@[\\]^{}~_-]+$",
                                            "must contain lower case alphanumeric characters and selected punctuation, "
                                            "see: https://docs.ferrisk.dev/api/indices-create-index#path-parameters"),
                       })}},
          {"aliases",
           sch::Schema{.Type = sch::TypeList,
                       .Optional = true,
                       .Description = "The aliases that the destination index for the transform should have.",
                       .Elem = alias}},
          {"pipeline", sch::Schema{.Type = sch::TypeString,
                                   .Optional = true,
                                   .Description = "The unique identifier for an ingest pipeline."}},
      }};
  // One block inside another, which gives paths such as retention_policy.0.time.0.max_age.
  sch::Resource retention{
      .Schema = {
          {"time",
           Block(true,
                 sch::Resource{
                     .Schema =
                         {
                             {"field", DateField("The date field that is used to calculate the age of the document.")},
                             {"max_age",
                              sch::Schema{
                                  .Type = sch::TypeString,
                                  .Required = true,
                                  .Description = "Specifies the maximum age of a document in the destination index.",
                                  .ValidateFunc = quenmar_duration}},
                         }},
                 "Specifies that the transform uses a time field to set the retention policy.")},
      }};
  // The delay has a default, so a sync block that names only its field is sent with a delay of
  // 60s.
  sch::
      Resource sync{.Schema =
                        {
                            {"time", Block(
                                         true,
                                         sch::Resource{.Schema =
                                                           {
                                                               {"field",
                                                                DateField("The date field that is used to identify new "
                                                                          "documents in the source.")},
                                                               {"delay", sch::
                                                                             Schema{.Type = sch::TypeString, .Optional = true, .Default = "60s", .Description = "The time delay between the current time and the latest input data time.", .ValidateFunc = quenmar_duration}},
                                                           }},
                                         "Specifies that the transform uses a time field to synchronize the source and "
                                         "destination indices.")},
                        }};
  // No default: left out, the attribute is null, which is also what a read writes when the answer
  // does not mention the setting.
  auto optional_bool = [](std::string description) {
    return sch::Schema{.Type = sch::TypeBool, .Optional = true, .Description = std::move(description)};
  };
  // For the attributes OnByDefault names, and no others. The default here, that function and the
  // resets_to entries in kClearings have to agree: a read writes true when the engine is silent,
  // and against an attribute without this default that would show as a difference.
  auto on_by_default = [&](std::string description) {
    auto b = optional_bool(std::move(description));
    b.Default = true;
    return b;
  };
  r->Schema = {
      {"id",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "Internal identifier of the resource"}},
      {"name",
       sch::Schema{
           .Type = sch::TypeString,
           .Required = true,
           .ForceNew = true,
           .Description = "Name of the transform you wish to create.",
           .ValidateFunc = val::All({
               val::StringLenBetween(1, 64),
               val::StringMatch("^[a-z0-9_-]+$",
                                "must contain only lower case alphanumeric characters, hyphens, and underscores"),
               val::StringMatch("^[a-z0-9].*[a-z0-9]$", "must start and end with a lowercase alphanumeric character"),
           })}},
      {"description",
       sch::Schema{
           .Type = sch::TypeString, .Optional = true, .Description = "Free text description of the transform."}},
      {"source", Block(true, source, "The source of the data for the transform.")},
      {"destination", Block(true, destination, "The destination for the transform.")},
      {"pivot",
       [] {
         auto s = JsonText("The pivot method transforms the data by aggregating and grouping it.", true);
         // Replaces the suppression JsonText sets, so that a pivot written with "aggs" shows no
         // difference from a state holding the same content under "aggregations". Latest has no
         // such renamed members and keeps the common one.
         s.DiffSuppressFunc = ferrisk::SuppressAnswerForms(kPivotForms);
         s.ExactlyOneOf = {"pivot", "latest"};
         return s;
       }()},
      {"latest",
       [] {
         auto s = JsonText("The latest method transforms the data by finding the latest document for each unique key.",
                           true);
         // The same pair as on pivot: giving both methods, or neither, is refused.
         s.ExactlyOneOf = {"pivot", "latest"};
         return s;
       }()},
      {"frequency", sch::Schema{.Type = sch::TypeString,
                                .Optional = true,
                                .Default = "1m",
                                .Description = "The interval between checks for changes in the source indices when the "
                                               "transform is running continuously.",
                                .ValidateFunc = quenmar_duration}},
      {"metadata", JsonText("Defines optional transform metadata.")},
      {"retention_policy", Block(false, retention, "Defines a retention policy for the transform.")},
      {"sync", Block(false, sync, "Defines the properties transforms require to run continuously.")},
      {"align_checkpoints",
       on_by_default("Specifies whether the transform checkpoint ranges should be optimized for performance.")},
      {"dates_as_epoch_millis", optional_bool("Defines if dates in the output should be written as ISO formatted "
                                              "string (default) or as millis since epoch.")},
      {"deduce_mappings",
       on_by_default(
           "Specifies whether the transform should deduce the destination index mappings from the transform config.")},
      {"docs_per_second", sch::Schema{.Type = sch::TypeFloat,
                                      .Optional = true,
                                      .Description = "Specifies a limit on the number of input documents per second. "
                                                     "Default value is null, which disables throttling.",
                                      .ValidateFunc = val::FloatAtLeast(0)}},
      {"max_page_search_size", sch::Schema{.Type = sch::TypeInt,
                                           .Optional = true,
                                           .Description = "Defines the initial page size to use for the composite "
                                                          "aggregation for each checkpoint. Default is 500.",
                                           .ValidateFunc = val::IntBetween(10, 65536)}},
      {"num_failure_retries",
       sch::Schema{.Type = sch::TypeInt,
                   .Optional = true,
                   .Description =
                       "Defines the number of retries on a recoverable failure before the transform task is marked "
                       "as failed. The default value is the cluster-level setting num_transform_failure_retries.",
                   .ValidateFunc = val::IntBetween(-1, 100)}},
      {"unattended", optional_bool("In unattended mode, the transform retries indefinitely in case of an error which "
                                   "means the transform never fails.")},
      {"defer_validation",
       sch::Schema{.Type = sch::TypeBool,
                   .Optional = true,
                   .Default = false,
                   .Description = "When true, deferrable validations are not run upon creation, but rather when the "
                                  "transform is started. This behavior may be desired if the source index does not "
                                  "exist until after the transform is created. Default is `false`"}},
      {"timeout",
       sch::Schema{
           .Type = sch::TypeString,
           .Optional = true,
           .Default = "30s",
           .Description =
               "Period to wait for a response from Ferrisk when performing any management operation. If no response is "
               "received before the timeout expires, the operation fails and returns an error. Defaults to `30s`.",
           .ValidateFunc = FromUtils(utils::StringIsDuration)}},
      {"enabled",
       sch::Schema{.Type = sch::TypeBool,
                   .Optional = true,
                   .Default = false,
                   .Description =
                       "Controls whether the transform should be started or stopped. Default is `false` (stopped)."}},
  };
  // A transform runs continuously or once from its creation, and the engine's update takes no null
  // for `sync`: adding or removing it replaces the transform, whatever the update would make of it.
  r->CustomizeDiff = [](const common::Context&, sch::ResourceDiff& d, const sch::Meta&) -> common::Status {
    // Without an id the resource is yet to be created and there is nothing to replace. A sync
    // block not known until apply cannot be compared, so no replacement is forced for it.
    if (d.Id().empty() || !d.NewValueKnown("sync")) return {};
    auto [before, after] = d.GetChange("sync");
    // Only presence counts. Going from no block to one, or back, replaces the transform; changing
    // the delay from 60s to 120s leaves one element on both sides and remains an update in place.
    if (before.AsList().empty() != after.AsList().empty()) return d.ForceNew("sync");
    return {};
  };
  r->CreateContext = utils::SdkCrud(ResourceTransformCreate);
  r->ReadContext = utils::SdkCrud(ResourceTransformRead);
  r->UpdateContext = utils::SdkCrud(ResourceTransformUpdate);
  r->DeleteContext = utils::SdkCrud(ResourceTransformDelete);
  r->Importer = std::make_shared<sch::ResourceImporter>(sch::ResourceImporter{
      .StateContext = [](const common::Context&, sch::ResourceData& d, const sch::Meta&) -> common::Status {
        // Never read back: an import takes their defaults, as a matching configuration does.
        if (auto st = d.Set("defer_validation", false); !st.ok()) return st;
        // Both values have to stay equal to the schema's defaults for these attributes. If one
        // were changed alone, the first plan after an import would show a difference for a
        // configuration that does not mention it.
        return d.Set("timeout", "30s");
      }});
  return r;
}

}  // namespace ferrisk::transform
