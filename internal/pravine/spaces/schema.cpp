// The spaces data source's schema.
#include "internal/pravine/spaces/spaces.h"

namespace pravine::spaces {

namespace fw = framework;
namespace types = framework::types;

// Declares the shape that SpacesDataSource::Read fills. Read derives its value types from this
// schema and then sets the attributes by name, so adding, renaming or retyping one here needs the
// same change there. Both top-level attributes are Computed, which leaves nothing for a
// configuration to set: the data source has no filter. `disabled_features` is a list here but a
// set in the space resource, so here the order Pravine answers is kept and shows in state.
fw::schema::Schema GetSchema() {
  // The Required and Optional flags inside the nested object ask nothing of the user: the
  // enclosing `spaces` is only Computed, so its elements come from Read alone. `disabled_features`
  // may be null as well as empty, and an expression that loops over it has to allow for both. Its
  // element type must stay a string to agree with the list of strings Read builds. `id` at the top
  // is the fixed text "spaces", while the nested `id` is each space's own identifier.
  return fw::schema::
      Schema{
          .Description = "Manages Pravine spaces",
          .Attributes =
              {
                  {"id", fw::schema::StringAttribute{.Description = "Generated ID for the spaces.", .Computed = true}},
                  {"spaces", fw::schema::ListNestedAttribute{.Description = "The list of spaces.",
                                                             .Computed = true,
                                                             .NestedObject = fw::schema::NestedAttributeObject{.Attributes =
                                                                                                                   {
                                                                                                                       {"id", fw::
                                                                                                                                  schema::
                                                                                                                                      StringAttribute{.Description =
                                                                                                                                                          "Internal identifier of the resource.",
                                                                                                                                                      .Computed = true}},
                                                                                                                       {"name", fw::
                                                                                                                                    schema::
                                                                                                                                        StringAttribute{.Description =
                                                                                                                                                            "The display name for the space.",
                                                                                                                                                        .Required = true}},
                                                                                                                       {"description",
                                                                                                                        fw::schema::StringAttribute{.Description =
                                                                                                                                                        "The description for the space.",
                                                                                                                                                    .Optional = true}},
                                                                                                                       {"disabled_features",
                                                                                                                        fw::schema::ListAttribute{.Description =
                                                                                                                                                      "The list of disabled features for the space.",
                                                                                                                                                  .Optional = true,
                                                                                                                                                  .ElementType = types::StringType}},
                                                                                                                       {"initials",
                                                                                                                        fw::schema::StringAttribute{.Description =
                                                                                                                                                        "The initials shown in the space avatar.",
                                                                                                                                                    .Computed = true}},
                                                                                                                       {"color", fw::schema::StringAttribute{.Description = "The hexadecimal color code used in the space avatar.", .Computed = true}},
                                                                                                                       {"image_url",
                                                                                                                        fw::schema::
                                                                                                                            StringAttribute{.Description =
                                                                                                                                                "The data-URL encoded image to display in the space avatar.",
                                                                                                                                            .Optional =
                                                                                                                                                true}},
                                                                                                                   }}}},
              },
      };
}

}  // namespace pravine::spaces
