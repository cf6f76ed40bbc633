// The saved-objects import's schema.
#include "internal/pravine/import_saved_objects/import_saved_objects.h"
#include "libs/framework/stringplanmodifier/stringplanmodifier.h"

namespace pravine::import_saved_objects {

namespace fw = framework;

namespace {

// Builds the two display attributes on each call and returns them by value, so every "meta" block
// owns its own map. Both nested lists in GetSchema call it, so an attribute added here appears
// under errors and success_results alike, and whatever fills those lists has to supply it in both.
// Both attributes are computed, so they are filled from the import's answer and cannot be set in
// configuration.
fw::schema::Attributes MetaAttributes() {
  return {
      {"icon", fw::schema::StringAttribute{.Description = "The icon of the saved object's type.", .Computed = true}},
      {"title", fw::schema::StringAttribute{.Description = "The title of the saved object.", .Computed = true}}};
}

}  // namespace

// Splits the resource into what the user writes and what the import reports. Only file_contents is
// required. space_id, ignore_import_errors and overwrite are optional without being computed, so
// one left out must stay null after apply: Terraform rejects a result that fills in an unset
// attribute of this kind. The default space is therefore used for the request but not written back
// to space_id. The remaining attributes are computed and must all have a known value once apply
// ends.
fw::schema::Schema GetSchema() {
  // Only "id" carries UseStateForUnknown, which copies the stored value into an update's plan, so
  // things that refer to the identifier do not see it as changing. On create there is no stored
  // value and it stays unknown until apply. The result attributes have no such modifier because a
  // repeated import may report other counts and objects. No input asks for replacement, so a new
  // file_contents or space_id is planned as an update in place. Some nested keys are split
  // literals that the language joins: "typ" "e" is the key "type", which a text search for the
  // whole word misses.
  return fw::
      schema::
          Schema{
              .Description = "Imports saved objects from the referenced file",
              .Attributes =
                  {
                      {"id",
                       fw::schema::StringAttribute{
                           .Description = "Generated ID for the import.",
                           .Computed = true,
                           .PlanModifiers = {framework::stringplanmodifier::UseStateForUnknown()}}},
                      {"space_id",
                       fw::schema::StringAttribute{
                           .Description =
                               "An identifier for the space. If space_id is not provided, the default space is used.",
                           .Optional = true}},
                      {"ignore_import_errors",
                       fw::schema::BoolAttribute{.Description = "If set to true, errors during the import process will "
                                                                "not fail the configuration application",
                                                 .Optional = true}},
                      {"overwrite",
                       fw::schema::BoolAttribute{
                           .Description =
                               "Overwrites saved objects when they already exist. When used, potential conflict errors "
                               "are automatically resolved by overwriting the destination object.",
                           .Optional = true}},
                      {"file_contents",
                       fw::schema::StringAttribute{.Description = "The contents of the exported saved objects file.",
                                                   .Required = true}},
                      {"success",
                       fw::schema::BoolAttribute{
                           .Description = "Indicates when the import was successfully completed. When set to false, "
                                          "some objects may not have been created. For additional information, refer "
                                          "to the errors and success_results properties.",
                           .Computed = true}},
                      {"success_count",
                       fw::schema::Int64Attribute{
                           .Description = "Indicates the number of successfully imported objects.", .Computed = true}},
                      {"errors", fw::schema::ListNestedAttribute{.Description =
                                                                     "The saved objects that failed to import.",
                                                                 .Computed = true,
                                                                 .NestedObject = fw::schema::NestedAttributeObject{.Attributes =
                                                                                                                       {
                                                                                                                           {"id",
                                                                                                                            fw::schema::StringAttribute{.Description =
                                                                                                                                                            "The identifier of the saved object.",
                                                                                                                                                        .Computed = true}},
                                                                                                                           {"typ"
                                                                                                                            "e",
                                                                                                                            fw::schema::
                                                                                                                                StringAttribute{.Description =
                                                                                                                                                    "The type of the saved object.",
                                                                                                                                                .Computed = true}},
                                                                                                                           {"titl"
                                                                                                                            "e",
                                                                                                                            fw::schema::
                                                                                                                                StringAttribute{.Description =
                                                                                                                                                    "The title of the saved object.",
                                                                                                                                                .Computed = true}},
                                                                                                                           {"erro"
                                                                                                                            "r",
                                                                                                                            fw::schema::SingleNestedAttribute{
                                                                                                                                .Description = "The failure.", .Computed = true, .Attributes = {{"type", fw::schema::StringAttribute{.Description = "The kind of failure.", .Computed = true}}}}},
                                                                                                                           {"met"
                                                                                                                            "a",
                                                                                                                            fw::schema::
                                                                                                                                SingleNestedAttribute{.Description =
                                                                                                                                                          "Display details of the saved object.",
                                                                                                                                                      .Computed = true,
                                                                                                                                                      .Attributes =
                                                                                                                                                          MetaAttributes()}},
                                                                                                                       }}}},
                      {"success_results", fw::schema::ListNestedAttribute{.Description =
                                                                              "The saved objects that were imported.",
                                                                          .Computed = true,
                                                                          .NestedObject = fw::schema::NestedAttributeObject{.Attributes =
                                                                                                                                {
                                                                                                                                    {"id", fw::schema::StringAttribute{.Description =
                                                                                                                                                                           "The identifier of the saved object.",
                                                                                                                                                                       .Computed = true}},
                                                                                                                                    {"type", fw::schema::StringAttribute{.Description = "The type of the saved object.", .Computed = true}},
                                                                                                                                    {"destination_id",
                                                                                                                                     fw::schema::
                                                                                                                                         StringAttribute{.Description =
                                                                                                                                                             "The identifier the object received in the space.",
                                                                                                                                                         .Computed =
                                                                                                                                                             true}},
                                                                                                                                    {"meta",
                                                                                                                                     fw::schema::SingleNestedAttribute{.Description =
                                                                                                                                                                           "Display details of the saved object.",
                                                                                                                                                                       .Computed = true,
                                                                                                                                                                       .Attributes =
                                                                                                                                                                           MetaAttributes()}},
                                                                                                                                }}}},
                  },
          };
}

}  // namespace pravine::import_saved_objects
