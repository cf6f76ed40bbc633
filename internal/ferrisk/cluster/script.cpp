// The stored script resource. The engine keeps a script's language and source only: the context
// and params, which are given where the script is used, keep their configured values.
#include "internal/ferrisk/cluster/script.h"

#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/clients/lookup.h"
#include "internal/connection/connection.h"
#include "internal/models/objects.h"
#include "internal/utils/answerform.h"
#include "internal/utils/diags.h"
#include "internal/utils/jsontext.h"
#include "internal/utils/sdk_state.h"
#include "internal/utils/utils.h"
#include "libs/sdk/validation/validation.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace ferrisk::cluster {

namespace sch = sdk::schema;
namespace val = sdk::validation;
using utils::Diagnostics;

namespace {

// Manages a stored script through one write path and one read path. ResourceScriptPut serves both
// create and update: it builds the script from the configuration, sends it, stores the identifier
// and ends by calling ResourceScriptRead, so the state after an apply comes from the server's
// answer. Read and delete find their script through the stored identifier, not the script_id
// attribute, which is why the identifier must be set before the read runs. ResourceScript ties
// these functions to the schema.
Diagnostics ResourceScriptRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  const std::string& script_id = id.ResourceId;

  auto [script, gd] = clients::ferrisk::GetScript(ctx, *api, script_id);
  // Errors are checked before the missing script, so that a failed request is not taken for a
  // deleted script and the resource stays in the state.
  if (gd.HasError()) return gd;
  if (!script) {
    tfplugin::tflog::Warn(ctx, "Script \"" + script_id + "\" not found, removing from state");
    // An empty identifier drops the resource from the state. No error is returned, so the next
    // plan can create the script again.
    d.SetId("");
    return {};
  }

  utils::StateWrites writes = {
      {"script_id", script_id},
      {"lang", script->Language},
      {"source", script->Source},
  };
  // An answer without params says nothing of them: the state keeps its own. One that holds some
  // is taken, in the configured text where it means the same.
  if (!script->Params.is_null() && !(script->Params.is_object() && script->Params.empty())) {
    // The text now in the state is the one to compare with, so this must run before the writes
    // below replace it.
    auto text = utils::KeepSameText(d.Get("params").AsString(), script->Params);
    if (!text.ok()) return utils::FromErr(text.error());
    writes.emplace_back("params", *text);
  }
  return utils::SetAttributes(d, writes);
}

Diagnostics ResourceScriptPut(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  const std::string script_id = d.Get("script_id").AsString();
  // The identifier is worked out before the put, so a failure here leaves the server untouched.
  auto [id, id_diags] = clients::IdToStore(ctx, *api, d.Id(), script_id);
  if (id_diags.HasError()) return id_diags;

  models::Script script;
  script.ID = script_id;
  script.Language = d.Get("lang").AsString();
  script.Source = d.Get("source").AsString();
  if (auto [p, ok] = d.GetOk("params"); ok) {
    auto parsed = utils::DecodeExactValue(p.AsString());
    if (!parsed.ok()) return utils::FromErr(parsed.error());
    // The schema's StringIsJSON accepts JSON of whatever type, so the object test has to be made
    // here. For params of "[1]" the error reads "cannot decode a JSON array into an object"; a
    // JSON null passes.
    if (!parsed->is_object() && !parsed->is_null()) {
      return utils::Errorf("cannot decode a JSON " + std::string(parsed->type_name()) + " into an object");
    }
    script.Params = *parsed;
  }
  if (auto [c, ok] = d.GetOk("context"); ok) script.Context = c.AsString();

  if (auto pd = clients::ferrisk::PutScript(ctx, *api, script); pd.HasError()) return pd;
  // Set after the put has succeeded, so a failed create leaves no identifier for a script that was
  // not stored.
  d.SetId(id->String());
  return ResourceScriptRead(ctx, d, meta);
}

Diagnostics ResourceScriptDelete(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  return clients::ferrisk::DeleteScript(ctx, *api, id.ResourceId);
}

// Drops the resource data argument, to give the shared JSON comparison the signature that
// DiffSuppressFunc needs.
bool JsonSuppress(const std::string& key, const std::string& o, const std::string& n, const sch::ResourceData&) {
  return utils::DiffJsonSuppress(key, o, n);
}

}  // namespace

std::shared_ptr<sch::Resource> ResourceScript() {
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Creates or updates a stored script or search template.";
  // script_id is part of the stored identifier, so a change of it replaces the resource; a change
  // of the other script attributes goes through the put in place.
  r->Schema = {
      {"script_id", sch::Schema{.Type = sch::TypeString,
                                .Required = true,
                                .ForceNew = true,
                                .Description = "Identifier for the stored script. Must be unique within the cluster."}},
      {"lang",
       sch::Schema{.Type = sch::TypeString,
                   .Required = true,
                   .Description = "Script language. For search templates, use `mustache`.",
                   .ValidateFunc = val::StringInSlice({"lullscript", "expression", "mustache", "java"}, false)}},
      {"source", sch::Schema{.Type = sch::TypeString,
                             .Required = true,
                             .Description = "For scripts, a string containing the script. For search templates, an "
                                            "object containing the search template."}},
      {"params", sch::Schema{.Type = sch::TypeString,
                             .Optional = true,
                             .DiffSuppressFunc = JsonSuppress,
                             .Description = "Parameters for the script or search template.",
                             .ValidateFunc = val::StringIsJSON}},
      {"context", sch::Schema{.Type = sch::TypeString,
                              .Optional = true,
                              .Description = "Context in which the script or search template should run."}},
      {"ferrisk_connection", connection::GetFkConnectionSchema("ferrisk_connection", false)},
  };
  r->CreateContext = utils::SdkCrud(ResourceScriptPut);
  r->UpdateContext = utils::SdkCrud(ResourceScriptPut);
  r->ReadContext = utils::SdkCrud(ResourceScriptRead);
  r->DeleteContext = utils::SdkCrud(ResourceScriptDelete);
  // Import takes the given identifier as it is. The read that follows fills script_id, lang and
  // source from it, but not context, which the read does not write.
  r->Importer = sch::ImportStatePassthroughContext();
  return r;
}

}  // namespace ferrisk::cluster
