// The data stream resource: asks for a data stream by name (the server builds it from its matching
// index template) and reads everything else back.
#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/clients/lookup.h"
#include "internal/connection/connection.h"
#include "internal/ferrisk/index/index_management.h"
#include "internal/ferrisk/jsonattr.h"
#include "internal/models/index.h"
#include "internal/utils/diags.h"
#include "internal/utils/sdk_state.h"
#include "libs/sdk/validation/validation.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace ferrisk::index {

namespace sch = sdk::schema;
namespace val = sdk::validation;
using utils::Diagnostics;

namespace {

// Looks the stream up by the name held in the stored identifier, so it also works right after an
// import, when nothing but the id is known. A stream the server no longer has is not an error: the
// id is cleared, which drops the resource from state and lets the next plan create it again.
// Create and update end here too.
Diagnostics ResourceDataStreamRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  // Both names are references into target, which therefore has to outlive the last use of either.
  auto& [api, id] = *target;
  auto [ds, gd] = clients::ferrisk::GetDataStream(ctx, *api, id.ResourceId);
  if (gd.HasError()) return gd;
  // Checked only after the lookup's own errors, so that a failed request returns above and cannot
  // clear the id of a stream that still exists.
  if (!ds) {
    tfplugin::tflog::Warn(ctx, "Data stream \"" + id.ResourceId + "\" not found, removing from state");
    d.SetId("");
    return {};
  }
  // Collected first and applied in one call at the end, so a metadata encoding failure returns
  // before any attribute has been written. The keys have to match the attribute names in the
  // schema that ResourceDataStream builds.
  utils::StateWrites writes = {
      {"name", ds->Name},
      {"timestamp_field", ds->TimestampField.Name},
      {"generation", static_cast<int64_t>(ds->Generation)},
      {"status", ds->Status},
      {"template", ds->Template},
      {"ilm_policy", ds->IlmPolicy},
      {"hidden", ds->Hidden},
      {"system", ds->System},
      {"replicated", ds->Replicated},
  };
  // Metadata the data stream no longer has is none.
  auto metadata = ferrisk::EncodeOrUnset(ds->Meta);
  if (!metadata.ok()) return utils::FromErr(metadata.error());
  writes.emplace_back("metadata", *metadata);
  sch::List indices;
  // An answer without indices gives an empty list. The server's order is kept, since the schema
  // promises that the last item describes the current write index; sorting here would break that.
  for (const auto& i : ds->Indices.value_or(std::vector<models::DataStreamIndex>{}))
    indices.push_back(sch::Map{{"index_name", i.IndexName}, {"index_uuid", i.IndexUUID}});
  writes.emplace_back("indices", indices);
  return utils::SetAttributes(d, writes);
}

// Serves both create and update. The name is the whole request: the other attributes are results
// and are filled in by the read at the end.
Diagnostics ResourceDataStreamPut(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  const std::string name = d.Get("name").AsString();
  // The id already in state is passed along with the name; on a create it is still empty.
  auto [id, id_diags] = clients::IdToStore(ctx, *api, d.Id(), name);
  if (id_diags.HasError()) return id_diags;
  if (auto pd = clients::ferrisk::PutDataStream(ctx, *api, name); pd.HasError()) return pd;
  // Set only after the PUT succeeded, because the SDK takes a create that ends without an id as
  // nothing created. It also has to come before the read, which finds its stream through this id.
  d.SetId(id->String());
  return ResourceDataStreamRead(ctx, d, meta);
}

// Goes by the stored identifier, not by the name attribute. The id need not be cleared here: the
// SDK drops the resource from state when a delete returns without an error.
Diagnostics ResourceDataStreamDelete(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  return clients::ferrisk::DeleteDataStream(ctx, *api, id.ResourceId);
}

// Builds an attribute that only the provider fills: with Computed set and neither Optional nor
// Required, Terraform rejects a configuration that gives it a value.
sch::Schema Computed(sch::ValueType t, std::string desc) {
  return sch::Schema{.Type = t, .Computed = true, .Description = std::move(desc)};
}

}  // namespace

std::shared_ptr<sch::Resource> ResourceDataStream() {
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Managing Ferrisk data streams, see: https://docs.ferrisk.dev/api/data-stream-apis";
  // A name has to pass all four checks. "logs+app" and ".logs" do, since a plus sign is refused
  // only in first place and only the exact names "." and ".." are excluded. "+logs" fails the
  // first pattern and "Logs" the second, which has no upper case letters. A changed name forces a
  // new resource, so the update path keeps the name the stream was created with.
  r->Schema = {
      {"id", Computed(sch::TypeString, "Internal identifier of the resource")},
      {"name",
       sch::Schema{.Type = sch::TypeString,
                   .Required = true,
                   .ForceNew = true,
                   .Description = "Name of the data stream to create.",
                   .ValidateFunc = val::All({
                       val::StringLenBetween(1, 255),
                       val::StringNotInSlice({".", ".."}, true),
                       val::StringMatch("^[^-_+]", "cannot start with -, _, +"),
                       val::StringMatch("^[a-z0-9!$%&'()+.;=@[\\]^{}~_-]+$",
                                        "must contain lower case alphanumeric characters and selected punctuation, "
                                        "see: https://docs.ferrisk.dev/api/indices-create-data-stream#path-parameters"),
                   })}},
      {"timestamp_field", Computed(sch::TypeString, "Contains information about the data stream's @timestamp field.")},
      {"indices", sch::Schema{.Type = sch::TypeList,
                              .Computed = true,
                              .Description = "Array of objects containing information about the data stream's backing "
                                             "indices. The last item in this array contains information about the "
                                             "stream's current write index.",
                              .Elem =
                                  sch::Resource{
                                      .Schema =
                                          {
                                              {"index_name", Computed(sch::TypeString, "Name of the backing index.")},
                                              {"index_uuid", Computed(sch::TypeString,
                                                                      "Universally unique identifier (UUID) for "
                                                                      "the index.")},
                                          }}}},
      {"generation", Computed(sch::TypeInt, "Current generation for the data stream.")},
      {"metadata", Computed(sch::TypeString,
                            "Custom metadata for the stream, copied from the _meta object of the "
                            "stream's matching index template.")},
      {"status", Computed(sch::TypeString, "Health status of the data stream.")},
      {"template", Computed(sch::TypeString,
                            "Name of the index template used to create the data stream's backing "
                            "indices.")},
      {"ilm_policy", Computed(sch::TypeString,
                              "Name of the current ILM lifecycle policy in the stream's matching "
                              "index template.")},
      {"hidden", Computed(sch::TypeBool, "If `true`, the data stream is hidden.")},
      {"system", Computed(sch::TypeBool,
                          "If `true`, the data stream is created and managed by a product of the "
                          "family and cannot be modified through normal user interaction.")},
      {"replicated", Computed(sch::TypeBool,
                              "If `true`, the data stream is created and managed by cross-cluster "
                              "replication and the local cluster can not write into this data stream "
                              "or change its mappings.")},
      {"ferrisk_connection", connection::GetFkConnectionSchema("ferrisk_connection", false)},
  };
  r->CreateContext = utils::SdkCrud(ResourceDataStreamPut);
  r->UpdateContext = utils::SdkCrud(ResourceDataStreamPut);
  r->ReadContext = utils::SdkCrud(ResourceDataStreamRead);
  r->DeleteContext = utils::SdkCrud(ResourceDataStreamDelete);
  // Stores the id given on import unchanged. The read that follows takes the stream's name from it
  // and fills in the rest.
  r->Importer = sch::ImportStatePassthroughContext();
  return r;
}

}  // namespace ferrisk::index
