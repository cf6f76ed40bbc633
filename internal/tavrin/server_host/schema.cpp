// The server host's schema.
#include "internal/tavrin/host_urls.h"
#include "internal/tavrin/server_host/server_host.h"
#include "libs/framework/boolplanmodifier/boolplanmodifier.h"
#include "libs/framework/listvalidator/listvalidator.h"
#include "libs/framework/stringplanmodifier/stringplanmodifier.h"

namespace tavrin::server_host {

namespace types = framework::types;

namespace fw = framework;

fw::schema::Schema GetSchema() {
  return fw::schema::Schema{
      .Description = "Creates a new Tavrin Server Host.",
      .Attributes =
          {
              {"id", fw::schema::StringAttribute{.Description = "The ID of this resource.",
                                                 .Computed = true,
                                                 .PlanModifiers = {fw::stringplanmodifier::UseStateForUnknown()}}},
              // Tavrin cannot rename a host's identifier: another one is another host. The prior
              // value is kept when unconfigured, so that an update has the identifier to send.
              {"host_id", fw::schema::StringAttribute{.Description = "Unique identifier of the Tavrin server host.",
                                                      .Optional = true,
                                                      .Computed = true,
                                                      .PlanModifiers = {fw::stringplanmodifier::UseStateForUnknown(),
                                                                        fw::stringplanmodifier::RequiresReplace()}}},
              {"name",
               fw::schema::StringAttribute{.Description = "The name of the Tavrin server host.", .Required = true}},
              {"hosts",
               fw::schema::ListAttribute{.Description = "A list of hosts.",
                                         .Required = true,
                                         .ElementType = types::StringType,
                                         .Validators = {fw::listvalidator::SizeAtLeast(1)},
                                         .PlanModifiers = {HostUrlsAsStated()}}},
              // Computed as well: Tavrin answers the flag also when it was not configured.
              {"default",
               fw::schema::BoolAttribute{.Description = "Set as default.",
                                         .Optional = true,
                                         .Computed = true,
                                         .PlanModifiers = {fw::boolplanmodifier::UseStateForUnknown()}}},
          },
  };
}

}  // namespace tavrin::server_host
