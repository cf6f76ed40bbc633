// The integration data source's schema.
#include "internal/tavrin/integration_ds/integration_ds.h"

namespace tavrin::integration_ds {

namespace fw = framework;

fw::schema::Schema GetSchema() {
  return fw::schema::Schema{
      .Description = "Retrieves the latest version of an integration package in Tavrin.",
      .Attributes =
          {
              {"id", fw::schema::StringAttribute{.Description = "The ID of this resource.", .Computed = true}},
              {"name", fw::schema::StringAttribute{.Description = "The integration package name.", .Required = true}},
              {"prerelease",
               fw::schema::BoolAttribute{.Description = "Include prerelease packages.", .Optional = true}},
              {"version",
               fw::schema::StringAttribute{.Description = "The integration package version.", .Computed = true}},
          },
  };
}

}  // namespace tavrin::integration_ds
