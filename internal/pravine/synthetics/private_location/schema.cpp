// The private location's schema.
#include "internal/pravine/synthetics/private_location/private_location.h"
#include "libs/framework/listplanmodifier/listplanmodifier.h"
#include "libs/framework/stringplanmodifier/stringplanmodifier.h"

namespace pravine::synthetics::private_location {

namespace types = framework::types;

namespace fw = framework;

// Describes the private location's attributes to Terraform, under the same names the model's field
// mapping uses, so a renamed attribute must change in both places. The three string attributes
// share one helper and, like tags, force a new resource when they change. The geo block has no
// plan modifier, so a change to it is planned as an update in place.
fw::schema::Schema GetSchema() {
  auto replaced = [](const std::string& description, bool required) {
    // Required and computed are opposites here: label is required and not computed, id is computed
    // and not required. Modifiers run in the listed order, so an unknown planned id first takes
    // its value from state and then compares equal; with the order reversed, the unknown id would
    // count as a change and force a replacement.
    return fw::schema::StringAttribute{
        .Description = description,
        .Required = required,
        .Computed = !required,
        .PlanModifiers = {fw::stringplanmodifier::UseStateForUnknown(), fw::stringplanmodifier::RequiresReplace()}};
  };
  // Within geo both coordinates are required, so a configuration either leaves out the whole block
  // or gives lat and lon together.
  return fw::schema::Schema{
      .Description =
          "Synthetics private location config, see the create-private-location API of Pravine's synthetics "
          "documentation for more details.",
      .Attributes =
          {
              {"id",
               replaced("Generated id for the private location. For monitor setup please use private location label.",
                        false)},
              {"label", replaced("A label for the private location, used as unique identifier", true)},
              {"agent_policy_id",
               replaced("The ID of the agent policy associated with the private location. To create a "
                        "private location for a Tavrin policy, the policy must exist first.",
                        true)},
              {"tags", fw::schema::ListAttribute{.Description = "An array of tags to categorize the private location.",
                                                 .Optional = true,
                                                 .ElementType = types::StringType,
                                                 .PlanModifiers = {fw::listplanmodifier::UseStateForUnknown(),
                                                                   fw::listplanmodifier::RequiresReplace()}}},
              {"geo",
               fw::schema::SingleNestedAttribute{
                   .Description = "Geographic coordinates (WGS84) for the location",
                   .Optional = true,
                   .Attributes = {{"lat", fw::schema::Float64Attribute{.Description = "The latitude of the location.",
                                                                       .Required = true}},
                                  {"lon", fw::schema::Float64Attribute{.Description = "The longitude of the location.",
                                                                       .Required = true}}}}},
          },
  };
}

}  // namespace pravine::synthetics::private_location
