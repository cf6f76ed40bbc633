// The Pipewick pipeline resource. Each put stamps a new `last_modified`; the settings travel as one
// object keyed by dotted setting names, one flat attribute per key.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/clients/lookup.h"
#include "internal/connection/connection.h"
#include "internal/ferrisk/jsonattr.h"
#include "internal/ferrisk/pipewick/pipewick.h"
#include "internal/models/objects.h"
#include "internal/utils/diags.h"
#include "internal/utils/sdk_state.h"
#include "internal/utils/utils.h"
#include "libs/sdk/validation/validation.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace ferrisk::pipewick {

namespace sch = sdk::schema;
namespace val = sdk::validation;
using utils::Diagnostics;

namespace {

// One row of the settings table. `key` is the dotted name used in the settings object, `type`
// picks both the schema type and the way a read converts the answer, and an empty `validate`
// leaves the attribute without a check of its own.
struct Setting {
  const char* key;
  sch::ValueType type;
  sch::SchemaValidateFunc validate;
  const char* description;
};

// The single source for the schema, the read, the put and the plan check: a new row reaches all
// four. The table is built once and never changes, so pointers to its rows stay valid.
const std::vector<Setting>& Settings() {
  // clang-format off
  static const std::vector<Setting> table = {
      {"pipeline.batch.delay", sch::TypeInt, {},
       "Time in milliseconds to wait for each event before sending an undersized batch to pipeline workers."},
      {"pipeline.batch.size", sch::TypeInt, {},
       "The maximum number of events an individual worker thread collects before executing filters and outputs."},
      {"pipeline.qms_compatibility", sch::TypeString, val::StringInSlice({"disabled", "v1", "v8"}, false),
       "Sets the pipeline default value for the QMS compatibility mode of plugins that offer one."},
      {"pipeline.ordered", sch::TypeString, val::StringInSlice({"auto", "true", "false"}, false),
       "Set the pipeline event ordering."},
      {"pipeline.plugin_classloaders", sch::TypeBool, {},
       "(Beta) Load Java plugins in independent classloaders to isolate their dependencies."},
      {"pipeline.unsafe_shutdown", sch::TypeBool, {},
       "Forces Pipewick to exit during shutdown even if there are still inflight events in memory."},
      {"pipeline.workers", sch::TypeInt, val::IntAtLeast(1),
       "The number of parallel workers used to run the filter and output stages of the pipeline."},
      {"queue.checkpoint.acks", sch::TypeInt, {},
       "The maximum number of ACKed events before forcing a checkpoint when persistent queues are enabled."},
      {"queue.checkpoint.retry", sch::TypeBool, {},
       "When enabled, Pipewick will retry four times per attempted checkpoint write for any checkpoint writes that fail."},
      {"queue.checkpoint.writes", sch::TypeInt, {},
       "The maximum number of written events before forcing a checkpoint when persistent queues are enabled."},
      {"queue.drain", sch::TypeBool, {},
       "When enabled, Pipewick waits until the persistent queue is drained before shutting down."},
      {"queue.max_bytes", sch::TypeString, val::StringMatch("^[0-9]+[kmgtp]?b$", "must be valid size unit"),
       "The total capacity of the queue when persistent queues are enabled."},
      {"queue.max_events", sch::TypeInt, {},
       "The maximum number of unread events in the queue when persistent queues are enabled."},
      {"queue.page_capacity", sch::TypeString, {},
       "The size of the page data files used when persistent queues are enabled."},
      {"queue.type", sch::TypeString, val::StringInSlice({"memory", "persisted"}, false),
       "The internal queueing model for event buffering. Options are memory for in-memory queueing, or persisted for "
       "disk-based acknowledged queueing."},
  };
  // clang-format on
  return table;
}

// "queue.max_bytes" becomes "queue_max_bytes". The mapping cannot be reversed, since an underscore
// may have been there from the start, so callers begin from the dotted key. Two keys that differ
// only in '.' and '_' would land on the same attribute.
std::string AttributeOf(const std::string& key) {
  std::string a = key;
  for (auto& c : a) {
    if (c == '.') c = '_';
  }
  return a;
}

// UTC with milliseconds: 2024-05-01T13:45:07.123Z.
std::string NowStamp() {
  auto now = std::chrono::system_clock::now();
  // The remainder is the part below one second: 1714571107123 ms since the epoch leaves 123. It is
  // taken from the same `now` as the seconds, so both describe one instant.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  // Fills the caller's own struct, where gmtime would share a static one between threads; UTC is
  // what the trailing Z promises.
  gmtime_r(&t, &tm);
  char buf[96];
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 4 print as 2024-05.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buf;
}

// Collects everything in `writes` and applies it in one call at the end, so an answer that cannot
// be converted returns its error before any attribute is touched. It also runs as the last step of
// a put.
Diagnostics ResourcePipewickPipelineRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  const std::string& pipeline_id = id.ResourceId;

  auto [p, gd] = clients::ferrisk::GetPipewickPipeline(ctx, *api, pipeline_id);
  // Errors are checked before absence: otherwise a failed request could pass for a deleted
  // pipeline and drop the resource from state.
  if (gd.HasError()) return gd;
  if (!p) {
    tfplugin::tflog::Warn(ctx, "Pipewick pipeline \"" + pipeline_id + "\" not found, removing from state");
    // An empty ID tells the SDK that the resource is gone, so the next plan creates it again;
    // hence no error is returned.
    d.SetId("");
    return {};
  }
  auto metadata = ferrisk::Encode(p->PipelineMetadata);
  if (!metadata.ok()) return utils::FromErr(metadata.error());
  utils::StateWrites writes = {
      {"pipeline_id", p->PipelineID}, {"description", p->Description},  {"last_modified", p->LastModified},
      {"pipeline", p->Pipeline},      {"pipeline_metadata", *metadata},
  };
  // A setting the answer lacks is unset on the server: the state holds it unset, so a configuration
  // that sets it plans it back.
  for (const auto& s : Settings()) {
    // If the settings are no object at all, such as null, this holds for each row and all the
    // settings become unset.
    if (!p->PipelineSettings.is_object() || !p->PipelineSettings.contains(s.key))
      writes.emplace_back(AttributeOf(s.key), sch::Dyn());
  }
  if (p->PipelineSettings.is_object()) {
    for (const auto& [key, value] : p->PipelineSettings.items()) {
      const Setting* s = nullptr;
      for (const auto& e : Settings()) {
        // Compares a std::string with a C string, so by content. `s` stays null for a key outside
        // the table.
        if (key == e.key) s = &e;
      }
      if (!s) {
        tfplugin::tflog::Warn(
            ctx, "setting '" + key + "' is not currently managed by terraform provider and has been ignored");
        // Such a setting gets no place in state, and a put builds its settings from the table
        // alone, so it is not sent back either.
        continue;
      }
      if (s->type == sch::TypeInt) {
        // A null under an integer key fails here too: only a key missing from the answer counts as
        // unset.
        if (!value.is_number()) {
          return utils::Errorf("setting '" + key + "' is expected to be a number, got " + value.dump());
        }
        // Accepts integers and fractions alike: 125.0 gives 125, and halves round away from zero,
        // so 2.5 gives 3. Passing through double keeps whole numbers exact up to 2^53.
        writes.emplace_back(AttributeOf(key), static_cast<int64_t>(std::llround(value.get<double>())));
      } else {
        writes.emplace_back(AttributeOf(key), sch::Dyn::FromJSON(value));
      }
    }
  }
  writes.emplace_back("username", p->Username);
  return utils::SetAttributes(d, writes);
}

// Serves both create and update: the whole pipeline is built from the resource data and sent, then
// read back. Everything that can fail locally comes before the request, so a bad input leaves the
// server unchanged.
Diagnostics ResourcePipewickPipelinePut(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  const std::string pipeline_id = d.Get("pipeline_id").AsString();
  // On create d.Id() is still empty. The ID is worked out before the put but stored only after it
  // succeeds.
  auto [id, id_diags] = clients::IdToStore(ctx, *api, d.Id(), pipeline_id);
  if (id_diags.HasError()) return id_diags;

  models::PipewickPipeline p;
  p.PipelineID = pipeline_id;
  p.Description = d.Get("description").AsString();
  p.LastModified = NowStamp();
  p.Pipeline = d.Get("pipeline").AsString();
  // The schema's validator accepts any JSON, so a text like "[1]" is first refused here, before
  // anything is sent.
  auto metadata = ferrisk::DecodeObject(d.Get("pipeline_metadata").AsString());
  if (!metadata.ok()) return utils::FromErr(metadata.error());
  p.PipelineMetadata = std::move(*metadata);
  std::vector<std::string> keys;
  for (const auto& s : Settings()) keys.emplace_back(s.key);
  p.PipelineSettings = utils::ExpandIndividuallyDefinedSettings(
      ctx,
      // What the configuration writes, false, 0 and "" included (queue.checkpoint.writes 0 is
      // unlimited): the put replaces the pipeline, so what it leaves out is gone on the engine.
      [&](const std::string& attribute) -> std::optional<nlohmann::json> {
        // d.Get returns the zero value for an unwritten attribute as well, so the value alone
        // cannot decide: `queue_drain = false` is sent, while leaving the attribute out gives
        // nullopt.
        if (!utils::WrittenInConfig(d, attribute)) return std::nullopt;
        return d.Get(attribute).ToJSON();
      },
      keys);
  p.Username = d.Get("username").AsString();

  if (auto pd = clients::ferrisk::PutPipewickPipeline(ctx, *api, p); pd.HasError()) return pd;
  // Set after the put, so a failed create records no resource, and before the read, which takes
  // the pipeline's ID from it. If that read fails, the pipeline just created is still tracked.
  d.SetId(id->String());
  return ResourcePipewickPipelineRead(ctx, d, meta);
}

// Leaves the ID alone: the SDK drops the resource from state once a delete returns without errors.
Diagnostics ResourcePipewickPipelineDelete(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  const std::string& pipeline_id = id.ResourceId;
  return clients::ferrisk::DeletePipewickPipeline(ctx, *api, pipeline_id);
}

}  // namespace

std::shared_ptr<sch::Resource> ResourcePipewickPipeline() {
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Manage Pipewick Pipelines.";
  // An omitted `pipeline_metadata` takes its default text, and an omitted `username` takes
  // FERRISK_USERNAME or else "api_key", so the put sends these fallbacks. A new `pipeline_id`
  // replaces the resource, as it is the name the pipeline is stored under.
  r->Schema = {
      {"id",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "Internal identifier of the resource"}},
      {"pipeline_id",
       sch::Schema{
           .Type = sch::TypeString, .Required = true, .ForceNew = true, .Description = "Identifier for the pipeline."}},
      {"description",
       sch::Schema{.Type = sch::TypeString, .Optional = true, .Description = "Description of the pipeline."}},
      {"last_modified",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "Date the pipeline was last updated."}},
      {"pipeline",
       sch::Schema{.Type = sch::TypeString, .Required = true, .Description = "Configuration for the pipeline."}},
      {"pipeline_metadata", sch::Schema{.Type = sch::TypeString,
                                        .Optional = true,
                                        .DiffSuppressFunc = ferrisk::Suppress,
                                        .Default = "{\"type\":\"pipewick_pipeline\",\"version\":1}",
                                        .Description = "Optional JSON metadata for the pipeline.",
                                        .ValidateFunc = val::StringIsJSON}},
      {"username", sch::Schema{.Type = sch::TypeString,
                               .Optional = true,
                               .DefaultFunc = sch::EnvDefaultFunc("FERRISK_USERNAME", "api_key"),
                               .Description = "User who last updated the pipeline."}},
      {"ferrisk_connection", connection::GetFkConnectionSchema("ferrisk_connection", false)},
  };
  // The settings have neither a default nor Computed, which keeps an unwritten one distinct from
  // one written as 0 or false; the put and the plan check below rely on that.
  for (const auto& s : Settings()) {
    r->Schema[AttributeOf(s.key)] =
        sch::Schema{.Type = s.type, .Optional = true, .Description = s.description, .ValidateFunc = s.validate};
  }
  // Every put stamps a new date: a planned change leaves it unknown instead of promising the old one.
  r->CustomizeDiff = [](const common::Context&, sch::ResourceDiff& d, const sch::Meta&) -> common::Status {
    // On create there is no earlier date to invalidate, and the computed attribute is unknown
    // anyway.
    if (d.Id().empty()) return {};
    // Walks the attributes of the raw configuration, passing over the two computed ones; the first
    // change found is enough.
    for (const auto& [key, s] : d.GetRawConfig().Type().AttributeTypes()) {
      if (key != "last_modified" && key != "id" && d.HasChange(key)) return d.SetNewComputed("last_modified");
    }
    // A setting written false or 0 that the engine does not hold, or one the engine holds as false
    // or 0 that the configuration no longer writes, is a change too, although the older-style plan
    // takes unset and the zero value for one value.
    for (const auto& s : Settings()) {
      const std::string attribute = AttributeOf(s.key);
      // Compares presence, not value. With `queue_checkpoint_writes = 0` configured and the
      // setting unset in state, the sides are true and false, so the date turns unknown and the
      // plan becomes an update whose put sends the 0. This works because the read stores missing
      // settings as unset rather than 0. Where both sides are written, a differing value was
      // already caught by the loop above.
      if (utils::WrittenInConfig(d.GetRawConfig(), attribute) != utils::WrittenInConfig(d.GetRawState(), attribute))
        return d.SetNewComputed("last_modified");
    }
    // With nothing changed the old date stays, so the plan remains empty.
    return {};
  };
  r->CreateContext = utils::SdkCrud(ResourcePipewickPipelinePut);
  r->UpdateContext = utils::SdkCrud(ResourcePipewickPipelinePut);
  r->ReadContext = utils::SdkCrud(ResourcePipewickPipelineRead);
  r->DeleteContext = utils::SdkCrud(ResourcePipewickPipelineDelete);
  // The imported ID goes to the read as given, so it must have the composite form that a put
  // stores. The read then fills in `pipeline_id` and the other pipeline attributes from the
  // answer.
  r->Importer = sch::ImportStatePassthroughContext();
  return r;
}

}  // namespace ferrisk::pipewick
