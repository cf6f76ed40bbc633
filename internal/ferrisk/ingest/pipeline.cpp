// The ingest pipeline resource. The engine replaces the whole pipeline on every put, so create and
// update send the same document; what is read back is the compact key-sorted form, which the
// comparison by JSON meaning keeps from showing as a change.
#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/clients/lookup.h"
#include "internal/connection/connection.h"
#include "internal/ferrisk/ingest/ingest.h"
#include "internal/ferrisk/jsonattr.h"
#include "internal/models/ingest.h"
#include "internal/utils/diags.h"
#include "internal/utils/sdk_state.h"
#include "libs/sdk/validation/validation.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace ferrisk::ingest {

namespace sch = sdk::schema;
namespace val = sdk::validation;
using utils::Diagnostics;

namespace {

// Each element decoded as one JSON object (null stays null).
common::Result<std::vector<nlohmann::json>> Objects(const sch::Dyn& list) {
  std::vector<nlohmann::json> out;
  for (const auto& e : list.AsList()) {
    auto v = ferrisk::DecodeObject(e.AsString());
    // One element that fails to decode fails the whole list, so a caller never receives fewer
    // objects than were configured.
    if (!v.ok()) return v.error();
    out.push_back(std::move(*v));
  }
  return out;
}

// The reverse of Objects: each value becomes one text and the order is kept, so element n of the
// result belongs to element n of the input. The first failure ends the loop and drops what was
// encoded so far.
common::Result<std::vector<std::string>> Texts(const std::vector<nlohmann::json>& list) {
  std::vector<std::string> out;
  for (const auto& e : list) {
    auto t = ferrisk::Encode(e);
    if (!t.ok()) return t.error();
    out.push_back(std::move(*t));
  }
  return out;
}

// Looks the pipeline up by the resource part of the stored id and copies the answer into the
// state. All members are encoded before the single SetAttributes call, so an encoding failure
// returns with none of them written. Put also ends here, after it has stored the id.
Diagnostics ResourceIngestPipelineTemplateRead(const common::Context& ctx, sch::ResourceData& d,
                                               const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  const std::string& name = id.ResourceId;

  auto [p, gd] = clients::ferrisk::GetIngestPipeline(ctx, *api, name);
  // Errors are checked before absence: a failed request must not pass for a missing pipeline,
  // because the next branch clears the id.
  if (gd.HasError()) return gd;
  if (!p) {
    tfplugin::tflog::Warn(ctx, "Injest pipeline \"" + name + "\" not found, removing from state");
    // An empty id marks the resource as gone. No error goes with it, so the refresh carries on and
    // the next plan can create the pipeline again.
    d.SetId("");
    return {};
  }

  // What the answer lacks is unset on the server: the state holds it unset, so a configuration
  // that sets it plans it back.
  utils::StateWrites writes = {{"name", p->Name},
                               {"description", utils::AnsweredText(d, "description", p->Description)}};
  sch::Dyn on_failure;
  if (p->OnFailure) {
    auto t = Texts(*p->OnFailure);
    if (!t.ok()) return utils::FromErr(t.error());
    on_failure = *t;
  }
  writes.emplace_back("on_failure", on_failure);
  // Unlike on_failure, missing processors are written as an empty list: the attribute is required,
  // so there is no unset form to preserve.
  auto procs = Texts(p->Processors.value_or(std::vector<nlohmann::json>{}));
  if (!procs.ok()) return utils::FromErr(procs.error());
  writes.emplace_back("processors", *procs);
  auto metadata = ferrisk::EncodeOrKept(d, "metadata", p->Metadata);
  if (!metadata.ok()) return utils::FromErr(metadata.error());
  writes.emplace_back("metadata", *metadata);
  return utils::SetAttributes(d, writes);
}

// Fills the whole model from the configuration, sends it, then stores the id and reads the
// pipeline back. Every JSON text is decoded before the request, so a malformed one stops the call
// with no pipeline sent and the stored id untouched.
Diagnostics ResourceIngestPipelineTemplatePut(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  const std::string name = d.Get("name").AsString();
  // Worked out before the put, so a failure here leaves the pipeline on the server as it was.
  auto [id, id_diags] = clients::IdToStore(ctx, *api, d.Id(), name);
  if (id_diags.HasError()) return id_diags;

  models::IngestPipeline p;
  p.Name = name;
  // What the configuration writes, "" and "{}" included: the put replaces the whole pipeline.
  if (utils::WrittenInConfig(d, "description")) p.Description = d.Get("description").AsString();
  // GetOk reports ok only for a value that is set and not empty, so without on_failure the member
  // stays unset in the model instead of becoming an empty list.
  if (auto [v, ok] = d.GetOk("on_failure"); ok) {
    auto objs = Objects(v);
    if (!objs.ok()) return utils::FromErr(objs.error());
    p.OnFailure = std::move(*objs);
  }
  auto procs = Objects(d.Get("processors"));
  if (!procs.ok()) return utils::FromErr(procs.error());
  p.Processors = std::move(*procs);
  // An empty text is no metadata; "{}" is sent as written.
  if (const std::string text = d.Get("metadata").AsString(); !text.empty()) {
    // The text `null` decodes to a null value, so it sets the metadata to null, whereas an empty
    // text leaves it unset.
    auto m = ferrisk::DecodeObject(text);
    if (!m.ok()) return utils::FromErr(m.error());
    p.Metadata = std::move(*m);
  }

  if (auto pd = clients::ferrisk::PutIngestPipeline(ctx, *api, p); pd.HasError()) return pd;
  // Stored only once the put has succeeded, so a failed create leaves no id behind. If the read
  // that follows fails, the id is already in place and the new pipeline is still tracked.
  d.SetId(id->String());
  return ResourceIngestPipelineTemplateRead(ctx, d, meta);
}

Diagnostics ResourceIngestPipelineTemplateDelete(const common::Context& ctx, sch::ResourceData& d,
                                                 const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  return clients::ferrisk::DeleteIngestPipeline(ctx, *api, id.ResourceId);
}

// Schema for a list of JSON texts. Required and Optional come from one flag, so exactly one of
// them holds. A list that is written needs at least one element: `on_failure = []` is refused,
// while leaving on_failure out is fine. The validator looks at JSON syntax only; the elements are
// decoded as objects later, in Objects.
sch::Schema JsonList(bool required, std::string description) {
  return sch::Schema{.Type = sch::TypeList,
                     .Required = required,
                     .Optional = !required,
                     .Description = std::move(description),
                     .Elem = sch::Schema{.Type = sch::TypeString,
                                         .DiffSuppressFunc = ferrisk::Suppress,
                                         .ValidateFunc = val::StringIsJSON},
                     .MinItems = 1};
}

}  // namespace

// ForceNew on the name makes a rename replace the resource, so put never has to move a pipeline
// from one name to another. Import takes the given text as the id and leaves it to Read to fill in
// the other attributes.
std::shared_ptr<sch::Resource> ResourceIngestPipeline() {
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Manages tasks and resources related to ingest pipelines and processors.";
  r->Schema = {
      {"id",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "Internal identifier of the resource"}},
      {"name", sch::Schema{.Type = sch::TypeString,
                           .Required = true,
                           .ForceNew = true,
                           .Description = "The name of the ingest pipeline."}},
      {"description",
       sch::Schema{.Type = sch::TypeString, .Optional = true, .Description = "Description of the ingest pipeline."}},
      {"on_failure", JsonList(false,
                              "Processors to run immediately after a processor failure. Each processor supports a "
                              "processor-level `on_failure` value. Each record must be a valid JSON document")},
      {"processors", JsonList(true,
                              "Processors used to perform transformations on documents before indexing. Processors "
                              "run sequentially in the order specified. Each record must be a valid JSON document.")},
      {"metadata", sch::Schema{.Type = sch::TypeString,
                               .Optional = true,
                               .DiffSuppressFunc = ferrisk::Suppress,
                               .Description = "Optional user metadata about the index template.",
                               .ValidateFunc = val::StringIsJSON}},
      {"ferrisk_connection", connection::GetFkConnectionSchema("ferrisk_connection", false)},
  };
  r->CreateContext = utils::SdkCrud(ResourceIngestPipelineTemplatePut);
  r->UpdateContext = utils::SdkCrud(ResourceIngestPipelineTemplatePut);
  r->ReadContext = utils::SdkCrud(ResourceIngestPipelineTemplateRead);
  r->DeleteContext = utils::SdkCrud(ResourceIngestPipelineTemplateDelete);
  r->Importer = sch::ImportStatePassthroughContext();
  return r;
}

}  // namespace ferrisk::ingest
