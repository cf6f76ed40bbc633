// The integration package's schema.
#include "internal/tavrin/integration/integration.h"
#include "libs/framework/stringplanmodifier/stringplanmodifier.h"

namespace tavrin::integration {

namespace fw = framework;

fw::schema::Schema GetSchema() {
  return fw::schema::Schema{
      .Description = "Manage installation of a Tavrin integration package.",
      .Attributes =
          {
              {"id", fw::schema::StringAttribute{.Description = "The ID of this resource.", .Computed = true}},
              {"name", fw::schema::StringAttribute{.Description = "The integration package name.",
                                                   .Required = true,
                                                   .PlanModifiers = {fw::stringplanmodifier::RequiresReplace()}}},
              {"version", fw::schema::StringAttribute{.Description = "The integration package version.",
                                                      .Required = true,
                                                      .PlanModifiers = {fw::stringplanmodifier::RequiresReplace()}}},
              {"force", fw::schema::BoolAttribute{.Description = "Set to true to force the requested action.",
                                                  .Optional = true}},
              {"skip_destroy",
               fw::schema::BoolAttribute{.Description = "Set to true if you do not wish the integration package to be "
                                                        "uninstalled at destroy time, and instead just remove the "
                                                        "integration package from the Terraform state.",
                                         .Optional = true}},
          },
  };
}

}  // namespace tavrin::integration
