// The space resource. Its identifier is the space identifier; "<cluster_uuid>/<space>" is accepted
// too on read and delete.
#include "internal/clients/api_client.h"
#include "internal/clients/lookup.h"
#include "internal/clients/pravine/rest.h"
#include "internal/pravine/pravine.h"
#include "internal/utils/diags.h"
#include "internal/utils/sdk_state.h"
#include "libs/sdk/validation/validation.h"

namespace pravine {

namespace sch = sdk::schema;
namespace val = sdk::validation;
using utils::Diagnostics;

namespace {

// Gives the bare space id that the REST calls need. An id that splits as a composite yields its
// resource part, so "<cluster_uuid>/ops" becomes "ops"; one that doesn't, such as "ops", is used
// whole. The split's diagnostics are not passed on, because a failed split only means the id is in
// the plain form.
std::string SpaceIdOf(const std::string& id) {
  auto [parts, diags] = clients::CompositeIdFromStr(id);
  return parts ? parts->ResourceId : id;
}

// Refreshes state from the space Pravine holds, and also finishes each create and update. It never
// sets a new id on success, so a resource imported as "<cluster_uuid>/ops" keeps that text as its
// id while `space_id` becomes the id Pravine answers.
Diagnostics ResourceSpaceRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [rest, diags] = clients::PravineClientOf(d, meta);
  if (!rest) return diags;
  auto [space, gd] = clients::pravine::GetSpace(ctx, *rest, SpaceIdOf(d.Id()));
  // Must come before the test for a missing space: otherwise a failed request could pass for a
  // deleted space and drop the resource from state.
  if (gd.HasError()) return gd;
  if (!space) {
    // An empty id tells Terraform the resource is gone, so the next plan creates it again instead
    // of failing.
    d.SetId("");
    return {};
  }
  const pravinerest::pvapi::PravineSpace& s = *space;
  // The keys must match the schema in ResourceSpace. Writing every attribute is what fills the
  // state after an import, and what brings in the initials and color when the configuration leaves
  // them out.
  const utils::StateWrites writes = {
      {"space_id", s.ID},
      {"name", s.Name},
      {"description", s.Description},
      {"disabled_features", s.DisabledFeatures},
      {"initials", s.Initials},
      {"color", s.Color},
      {"image_url", s.ImageURL},
  };
  return utils::SetAttributes(d, writes);
}

// Serves both create and update: it builds the whole space from the resource data, sends it, then
// reads it back so that state holds Pravine's values and not the planned ones.
Diagnostics ResourceSpaceUpsert(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [rest, diags] = clients::PravineClientOf(d, meta);
  if (!rest) return diags;
  pravinerest::pvapi::PravineSpace space;
  space.ID = d.Get("space_id").AsString();
  space.Name = d.Get("name").AsString();
  // Pairs each optional text attribute with the member it fills. The pointers lead into `space`,
  // so it has to stay in place until the loop is done.
  const std::vector<std::pair<const char*, std::string*>> optional = {{"description", &space.Description},
                                                                      {"initials", &space.Initials},
                                                                      {"color", &space.Color},
                                                                      {"image_url", &space.ImageURL}};
  for (const auto& [key, field] : optional) {
    if (auto [v, ok] = d.GetOk(key); ok) *field = v.AsString();
  }
  // The schema declares a set, so the features arrive without duplicates and not necessarily in
  // the order they were written.
  if (auto [features, ok] = d.GetOk("disabled_features"); ok) {
    for (const auto& f : features.AsList()) space.DisabledFeatures.push_back(f.AsString());
  }
  // IsNewResource() is the only thing here that tells a create from an update; the body is built
  // the same way for both.
  auto [saved, sd] = clients::pravine::PutSpace(ctx, *rest, space, d.IsNewResource());
  if (sd.HasError()) return sd;
  // Set before the read because ResourceSpaceRead looks the space up by d.Id(), which is still
  // empty on create. It also keeps the saved space tracked if that read fails.
  d.SetId(saved->ID);
  return ResourceSpaceRead(ctx, d, meta);
}

// The id is cleared only once the delete has succeeded; after an error the resource stays in state
// and can be destroyed again.
Diagnostics ResourceSpaceDelete(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [rest, diags] = clients::PravineClientOf(d, meta);
  if (!rest) return diags;
  if (auto dd = clients::pravine::DeleteSpace(ctx, *rest, SpaceIdOf(d.Id())); dd.HasError()) return dd;
  d.SetId("");
  return {};
}

}  // namespace

std::shared_ptr<sch::Resource> ResourceSpace() {
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Creates a Pravine space.";
  // `space_id` is ForceNew, so changing it replaces the space. `initials` and `color` are Optional
  // and Computed: left out, they take the value Pravine answers without showing a change. Initials
  // of "AB" pass validation, "ABC" or an empty text do not.
  r->Schema = {
      {"id",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "Internal identifier of the resource"}},
      {"space_id", sch::Schema{.Type = sch::TypeString,
                               .Required = true,
                               .ForceNew = true,
                               .Description = "The space ID that is part of the Pravine URL when inside the space."}},
      {"name",
       sch::Schema{.Type = sch::TypeString, .Required = true, .Description = "The display name for the space."}},
      {"description",
       sch::Schema{.Type = sch::TypeString, .Optional = true, .Description = "The description for the space."}},
      {"disabled_features", sch::Schema{.Type = sch::TypeSet,
                                        .Optional = true,
                                        .Description = "The list of disabled features for the space.",
                                        .Elem = sch::Schema{.Type = sch::TypeString}}},
      {"initials", sch::Schema{.Type = sch::TypeString,
                               .Optional = true,
                               .Computed = true,
                               .Description = "The initials shown in the space avatar. By default, the initials are "
                                              "automatically generated from the space name. Initials must be 1 or 2 "
                                              "characters.",
                               .ValidateFunc = val::StringLenBetween(1, 2)}},
      {"color", sch::Schema{.Type = sch::TypeString,
                            .Optional = true,
                            .Computed = true,
                            .Description = "The hexadecimal color code used in the space avatar. By default, the color "
                                           "is automatically generated from the space name."}},
      {"image_url",
       sch::Schema{.Type = sch::TypeString,
                   .Optional = true,
                   .Description = "The data-URL encoded image to display in the space avatar.",
                   .ValidateFunc = val::StringMatch("^data:image/", "must be a valid data-URL encoded image")}},
  };
  r->CreateContext = utils::SdkCrud(ResourceSpaceUpsert);
  r->UpdateContext = utils::SdkCrud(ResourceSpaceUpsert);
  r->ReadContext = utils::SdkCrud(ResourceSpaceRead);
  r->DeleteContext = utils::SdkCrud(ResourceSpaceDelete);
  // Import stores the given text as the id and nothing else; the read that follows fills in the
  // attributes, which is why it must accept both id forms.
  r->Importer = sch::ImportStatePassthroughContext();
  return r;
}

}  // namespace pravine
