// The watch resource. Always through the provider's holder: it has no connection block.
#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/clients/lookup.h"
#include "internal/ferrisk/jsonattr.h"
#include "internal/ferrisk/watcher/watcher.h"
#include "internal/models/objects.h"
#include "internal/utils/answerform.h"
#include "internal/utils/diags.h"
#include "internal/utils/sdk_state.h"
#include "libs/sdk/validation/validation.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace ferrisk::watcher {

namespace sch = sdk::schema;
namespace val = sdk::validation;
using utils::Diagnostics;

namespace {

// How the engine writes back a watch it parsed: an action's "throttle_period" as its milliseconds,
// a script given as its text as an object holding it.
constexpr utils::AnswerRewrite kThrottleAsMillis = {"throttle_period", "throttle_period_in_millis",
                                                    utils::DurationAsMillis};
constexpr utils::AnswerRewrite kScriptAsObject = {"script", {}, utils::ScriptTextAsObject};

// What it fills in, per attribute; the trigger and the metadata it answers as written, and what only a
// user names (an action, a chained input, a query clause) is a change wherever it appears.
constexpr std::string_view kRequestDefaults = "search_type rest_total_hits_as_int";
constexpr utils::AnswerRewrite kInputForms[] = {
    // A search request gets its search type and how it counts hits, in a chain too.
    utils::FillsIn("search/request", kRequestDefaults),
    utils::FillsIn("chain/**/search/request", kRequestDefaults),
};
constexpr utils::AnswerRewrite kConditionForms[] = {
    kScriptAsObject,
    utils::FillsIn("script", "lang"),
};
constexpr utils::AnswerRewrite kTransformForms[] = {
    kScriptAsObject,
    // A script gets its language, a search request its defaults, in a chain too.
    utils::FillsIn("script", "lang"),
    utils::FillsIn("search/request", kRequestDefaults),
    utils::FillsIn("chain/**/script", "lang"),
    utils::FillsIn("chain/**/search/request", kRequestDefaults),
};
constexpr utils::AnswerRewrite kActionsForms[] = {
    kThrottleAsMillis,
    kScriptAsObject,
    utils::FillsIn("*/logging", "level"),
    // An action's own condition and transform, as the watch's.
    utils::FillsIn("*/condition/script", "lang"),
    utils::FillsIn("*/transform/script", "lang"),
    utils::FillsIn("*/transform/search/request", kRequestDefaults),
    utils::FillsIn("*/transform/chain/**/script", "lang"),
    utils::FillsIn("*/transform/chain/**/search/request", kRequestDefaults),
};

// The period the engine throttles actions by when the watch names none.
constexpr int64_t kEngineThrottleMillis = 5000;

struct Member {
  const char* attribute;
  nlohmann::json models::WatchBody::*field;
  utils::AnswerRewrites forms;
};
// In the order they are parsed and written.
const Member kMembers[] = {
    {"trigger", &models::WatchBody::Trigger, {}},
    {"input", &models::WatchBody::Input, kInputForms},
    {"condition", &models::WatchBody::Condition, kConditionForms},
    {"actions", &models::WatchBody::Actions, kActionsForms},
    {"metadata", &models::WatchBody::Metadata, {}},
};

Diagnostics ResourceWatchRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  const std::string& watch_id = id.ResourceId;

  auto [w, gd] = clients::ferrisk::GetWatch(ctx, *api, watch_id);
  if (gd.HasError()) return gd;
  if (!w) {
    tfplugin::tflog::Warn(ctx, "Watch \"" + watch_id + "\" not found, removing from state");
    d.SetId("");
    return {};
  }
  utils::StateWrites writes = {{"watch_id", watch_id}, {"active", w->Status.State.Active}};
  for (const auto& m : kMembers) {
    auto t = ferrisk::KeptText(d, m.attribute, w->Body.*m.field, m.forms);
    if (!t.ok()) return utils::FromErr(t.error());
    writes.emplace_back(m.attribute, *t);
  }
  std::string transform;  // none on the server, whatever the state held
  if (!w->Body.Transform.is_null()) {
    auto t = ferrisk::KeptText(d, "transform", w->Body.Transform, kTransformForms);
    if (!t.ok()) return utils::FromErr(t.error());
    transform = std::move(*t);
  }
  writes.emplace_back("transform", transform.empty() ? sch::Dyn() : sch::Dyn(transform));
  // A watch stored without a period is throttled by the engine's default.
  writes.emplace_back("throttle_period_in_millis", w->Body.Throttle_period_in_millis.value_or(kEngineThrottleMillis));
  return utils::SetAttributes(d, writes);
}

Diagnostics ResourceWatchPut(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  const std::string watch_id = d.Get("watch_id").AsString();
  auto [id, id_diags] = clients::IdToStore(ctx, *api, d.Id(), watch_id);
  if (id_diags.HasError()) return id_diags;

  models::Watch w;
  w.WatchID = watch_id;
  w.Status.State.Active = d.Get("active").AsBool();
  for (const auto& m : kMembers) {
    auto v = ferrisk::DecodeObject(d.Get(m.attribute).AsString());
    if (!v.ok()) return utils::FromErr(v.error());
    w.Body.*m.field = std::move(*v);
  }
  if (auto [t, ok] = d.GetOk("transform"); ok) {
    auto v = ferrisk::DecodeObject(t.AsString());
    if (!v.ok()) return utils::FromErr(v.error());
    w.Body.Transform = std::move(*v);
  }
  // Always sent, 0 (no throttling) included: left out, the engine would apply its default.
  w.Body.Throttle_period_in_millis = d.Get("throttle_period_in_millis").AsInt();

  if (auto pd = clients::ferrisk::PutWatch(ctx, *api, w); pd.HasError()) return pd;
  d.SetId(id->String());
  return ResourceWatchRead(ctx, d, meta);
}

Diagnostics ResourceWatchDelete(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  const std::string& watch_id = id.ResourceId;
  return clients::ferrisk::DeleteWatch(ctx, *api, watch_id);
}

sch::Schema JsonText(bool required, const char* default_value, utils::AnswerRewrites forms, std::string description) {
  sch::Schema s{.Type = sch::TypeString,
                .Required = required,
                .Optional = !required,
                .DiffSuppressFunc = ferrisk::SuppressAnswerForms(forms),
                .Description = std::move(description),
                .ValidateFunc = val::StringIsJSON};
  if (default_value) s.Default = default_value;
  return s;
}

}  // namespace

std::shared_ptr<sch::Resource> ResourceWatch() {
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Manage Watches.";
  r->Schema = {
      {"id",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "Internal identifier of the resource"}},
      {"watch_id",
       sch::Schema{
           .Type = sch::TypeString, .Required = true, .ForceNew = true, .Description = "Identifier for the watch."}},
      {"active", sch::Schema{.Type = sch::TypeBool,
                             .Optional = true,
                             .Default = true,
                             .Description = "Defines whether the watch is active or inactive by default. The default "
                                            "value is true, which means the watch is active by default."}},
      {"trigger", JsonText(true, nullptr, {}, "The trigger that defines when the watch should run.")},
      {"input", JsonText(false, "{\"none\":{}}", kInputForms,
                         "The input that defines the input that loads the data for the watch.")},
      {"condition",
       JsonText(false, "{\"always\":{}}", kConditionForms, "The condition that defines if the actions should be run.")},
      {"actions",
       JsonText(false, "{}", kActionsForms, "The list of actions that will be run if the condition matches.")},
      {"metadata", JsonText(false, "{}", {}, "Metadata json that will be copied into the history entries.")},
      {"transform",
       JsonText(false, nullptr, kTransformForms, "Processes the watch payload to prepare it for the watch actions.")},
      {"throttle_period_in_millis",
       sch::Schema{.Type = sch::TypeInt,
                   .Optional = true,
                   .Default = kEngineThrottleMillis,
                   .Description = "Minimum time in milliseconds between actions being run. Defaults to 5000."}},
  };
  r->CreateContext = utils::SdkCrud(ResourceWatchPut);
  r->UpdateContext = utils::SdkCrud(ResourceWatchPut);
  r->ReadContext = utils::SdkCrud(ResourceWatchRead);
  r->DeleteContext = utils::SdkCrud(ResourceWatchDelete);
  r->Importer = sch::ImportStatePassthroughContext();
  return r;
}

}  // namespace ferrisk::watcher
