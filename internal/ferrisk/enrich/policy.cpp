// The enrich policy resource and data source. Every attribute but the connection block forces
// replacement, so a read that made any of them drift would replace the policy on every plan: a
// stored policy without a query reads as an unset query, and import fills `execute` with its
// default.
#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/clients/lookup.h"
#include "internal/connection/connection.h"
#include "internal/ferrisk/enrich/enrich.h"
#include "internal/ferrisk/jsonattr.h"
#include "internal/models/objects.h"
#include "internal/utils/diags.h"
#include "internal/utils/sdk_state.h"
#include "libs/sdk/validation/validation.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace ferrisk::enrich {

namespace sch = sdk::schema;
namespace val = sdk::validation;
using utils::Diagnostics;

namespace {

// `null_query_as_text`: the data source shows a policy without query as the text null.
Diagnostics ReadPolicy(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta,
                       bool null_query_as_text) {
  // Works from the id in `d`, not from `name`, so the id must be set before this function is
  // called; both the put and the data source's read do that.
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  const std::string& name = id.ResourceId;

  auto [p, gd] = clients::ferrisk::GetEnrichPolicy(ctx, *api, name);
  // Errors are handled before the missing case, so a failed request is not mistaken for a deleted
  // policy and does not clear the id.
  if (gd.HasError()) return gd;
  if (!p) {
    tfplugin::tflog::Warn(ctx, "Enrich policy \"" + name + "\" not found, removing from state");
    // The empty id makes the SDK forget the resource, and the next plan creates the policy again.
    d.SetId("");
    return {};
  }
  sch::Dyn query = p->Query;
  // The text "null" stands for a policy without a query. With `query` left out of the
  // configuration, the state gets a nil value and no drift. If the state already holds the text
  // "null", which is valid JSON and so can be configured, it is kept, because unsetting it would
  // force a replacement.
  if (p->Query == "null" && !null_query_as_text && d.Get("query").AsString() != "null") query = sch::Dyn();

  // `execute` is missing on purpose from these writes: the policy read back does not supply it, so
  // the state keeps what the configuration or the import put there. Absent index or field lists
  // are written as empty ones.
  const utils::StateWrites writes = {
      {"name", p->Name},
      {"policy_type", p->Type},
      {"indices", p->Indices.value_or(std::vector<std::string>{})},
      {"match_field", p->MatchField},
      {"enrich_fields", p->EnrichFields.value_or(std::vector<std::string>{})},
      {"query", query},
  };
  return utils::SetAttributes(d, writes);
}

Diagnostics ResourceEnrichPolicyRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  return ReadPolicy(ctx, d, meta, false);
}

// Puts the policy, stores the id, executes the policy if asked and finishes with a read, so the
// state shows what the server holds.
Diagnostics ResourceEnrichPolicyPut(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  const std::string name = d.Get("name").AsString();
  // Comes before the put, so a failure here returns with no policy sent.
  auto [id, id_diags] = clients::IdToStore(ctx, *api, d.Id(), name);
  if (id_diags.HasError()) return id_diags;

  models::EnrichPolicy p;
  p.Type = d.Get("policy_type").AsString();
  p.Name = name;
  p.Indices = d.Get("indices").AsStrings();
  p.MatchField = d.Get("match_field").AsString();
  p.EnrichFields = d.Get("enrich_fields").AsStrings();
  // An unset query leaves the model's field untouched, so a missing query is not sent as one the
  // user wrote.
  if (auto [q, ok] = d.GetOk("query"); ok) p.Query = q.AsString();

  if (auto pd = clients::ferrisk::PutEnrichPolicy(ctx, *api, p); pd.HasError()) return pd;
  // Set ahead of the execution: if that fails, the policy already exists on the server and must
  // remain known under its id. The closing read needs the id as well.
  d.SetId(id->String());
  if (d.Get("execute").AsBool()) {
    // Runs only after a successful put, since the server can execute just a policy it has stored.
    // An error skips the read.
    if (auto ed = clients::ferrisk::ExecuteEnrichPolicy(ctx, *api, name); ed.HasError()) return ed;
  }
  return ResourceEnrichPolicyRead(ctx, d, meta);
}

// The policy's name comes from the stored id, as in the read.
Diagnostics ResourceEnrichPolicyDelete(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  return clients::ferrisk::DeleteEnrichPolicy(ctx, *api, id.ResourceId);
}

Diagnostics DataSourceEnrichPolicyRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  auto [id, id_diags] = api->ID(ctx, d.Get("name").AsString());
  if (id_diags.HasError()) return id_diags;
  // `ReadPolicy` looks the policy up by this id, and a data source starts without one, so it is
  // built from `name` first.
  d.SetId(id->String());
  // Passing true keeps the text "null" visible for a policy without a query; nothing here can be
  // replaced, so drift is no concern.
  return ReadPolicy(ctx, d, meta, true);
}

// One flag switches between the two forms: required and forcing replacement for the resource,
// computed for the data source. A set ignores order, so the server may return the names in another
// order without causing a change.
sch::Schema StringSet(bool computed, std::string description) {
  return sch::Schema{.Type = sch::TypeSet,
                     .Required = !computed,
                     .Computed = computed,
                     .ForceNew = !computed,
                     .Description = std::move(description),
                     .Elem = sch::Schema{.Type = sch::TypeString}};
}

}  // namespace

std::shared_ptr<sch::Resource> ResourceEnrichPolicy() {
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Managing enrich policies.";
  r->Schema = {
      {"name", sch::Schema{.Type = sch::TypeString,
                           .Required = true,
                           .ForceNew = true,
                           .Description = "Name of the enrich policy to manage."}},
      {"policy_type", sch::Schema{.Type = sch::TypeString,
                                  .Required = true,
                                  .ForceNew = true,
                                  .Description = "The type of enrich policy, can be one of geo_match, match, range.",
                                  .ValidateFunc = val::StringInSlice({"geo_match", "match", "range"}, false)}},
      {"indices", StringSet(false, "Array of one or more source indices used to create the enrich index.")},
      {"match_field", sch::Schema{.Type = sch::TypeString,
                                  .Required = true,
                                  .ForceNew = true,
                                  .Description = "Field in source indices used to match incoming documents.",
                                  .ValidateFunc = val::StringLenBetween(1, 255)}},
      {"enrich_fields", StringSet(false,
                                  "Fields to add to matching incoming documents. These fields must be present in "
                                  "the source indices.")},
      {"query", sch::Schema{.Type = sch::TypeString,
                            .Optional = true,
                            .ForceNew = true,
                            .DiffSuppressFunc = ferrisk::Suppress,
                            .Description = "Query used to filter documents in the enrich index. The policy only uses "
                                           "documents matching this query to enrich incoming documents. Defaults to a "
                                           "match_all query.",
                            .ValidateFunc = val::StringIsJSON}},
      {"execute",
       sch::Schema{.Type = sch::TypeBool,
                   .Optional = true,
                   .ForceNew = true,
                   .Default = true,
                   .Description = "Whether to call the execute API function in order to create the enrich index."}},
      {"ferrisk_connection", connection::GetFkConnectionSchema("ferrisk_connection", false)},
  };
  r->CreateContext = utils::SdkCrud(ResourceEnrichPolicyPut);
  // With the other attributes forcing replacement, an update is left for changes to
  // `ferrisk_connection`. It runs the full put, including the execution when `execute` is true.
  r->UpdateContext = utils::SdkCrud(ResourceEnrichPolicyPut);
  r->ReadContext = utils::SdkCrud(ResourceEnrichPolicyRead);
  r->DeleteContext = utils::SdkCrud(ResourceEnrichPolicyDelete);
  // A custom importer is needed because `ReadPolicy` does not write `execute`. The id is left as
  // given, and the read that follows an import fills in the rest.
  r->Importer = std::make_shared<sch::ResourceImporter>(sch::ResourceImporter{
      .StateContext = [](const common::Context&, sch::ResourceData& d, const sch::Meta&) -> common::Status {
        // A configuration that leaves `execute` at its default then plans no replacement.
        return d.Set("execute", true);
      }});
  return r;
}

std::shared_ptr<sch::Resource> DataSourceEnrichPolicy() {
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Returns information about an enrich policy.";
  // Shortens the plain text attributes; `name` is spelled out because it is the one the user must
  // supply.
  auto computed = [](std::string description) {
    return sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = std::move(description)};
  };
  r->Schema = {
      {"id", computed("Internal identifier of the resource")},
      {"name", sch::Schema{.Type = sch::TypeString, .Required = true, .Description = "The name of the policy."}},
      {"policy_type", computed("The type of enrich policy, can be one of geo_match, match, range.")},
      {"indices", StringSet(true, "Array of one or more source indices used to create the enrich index.")},
      {"match_field", computed("Field in source indices used to match incoming documents.")},
      {"enrich_fields", StringSet(true, "Fields to add to matching incoming documents.")},
      {"query", computed("Query used to filter documents in the enrich index.")},
  };
  // A data source has no other operation, so the remaining callbacks stay unset.
  r->ReadContext = utils::SdkCrud(DataSourceEnrichPolicyRead);
  return r;
}

}  // namespace ferrisk::enrich
