// The output's schema.
#include "internal/tavrin/host_urls.h"
#include "internal/tavrin/output/output.h"
#include "libs/framework/booldefault/booldefault.h"
#include "libs/framework/listvalidator/listvalidator.h"
#include "libs/framework/stringplanmodifier/stringplanmodifier.h"
#include "libs/framework/stringvalidator/stringvalidator.h"

namespace tavrin::output {

namespace types = framework::types;

namespace fw = framework;

fw::schema::Schema GetSchema() {
  return fw::schema::Schema{
      .Description = "Creates a new Tavrin Output.",
      .Attributes =
          {
              {"id", fw::schema::StringAttribute{.Description = "The ID of this resource.",
                                                 .Computed = true,
                                                 .PlanModifiers = {fw::stringplanmodifier::UseStateForUnknown()}}},
              {"output_id", fw::schema::StringAttribute{.Description = "Unique identifier of the output.",
                                                        .Optional = true,
                                                        .Computed = true,
                                                        // The prior value first: an unconfigured identifier
                                                        // planned unknown is no change of identifier.
                                                        .PlanModifiers = {fw::stringplanmodifier::UseStateForUnknown(),
                                                                          fw::stringplanmodifier::RequiresReplace()}}},
              {"name", fw::schema::StringAttribute{.Description = "The name of the output.", .Required = true}},
              {"type",
               fw::schema::StringAttribute{.Description = "The output type.",
                                           .Required = true,
                                           .Validators = {fw::stringvalidator::OneOf({"ferrisk", "pipewick"})}}},
              {"hosts",
               fw::schema::ListAttribute{.Description = "A list of hosts.",
                                         .Optional = true,
                                         .ElementType = types::StringType,
                                         .Validators = {fw::listvalidator::SizeAtLeast(1)},
                                         .PlanModifiers = {HostUrlsAsStated()}}},
              {"ca_sha256", fw::schema::StringAttribute{.Description = "Fingerprint of the Ferrisk CA certificate.",
                                                        .Optional = true}},
              {"ca_trusted_fingerprint",
               fw::schema::StringAttribute{.Description = "Fingerprint of trusted CA.", .Optional = true}},
              {"default_integrations",
               fw::schema::BoolAttribute{.Description = "Make this output the default for agent integrations.",
                                         .Optional = true,
                                         .Computed = true,
                                         .Default = fw::booldefault::StaticBool(false)}},
              {"default_monitoring",
               fw::schema::BoolAttribute{.Description = "Make this output the default for agent monitoring.",
                                         .Optional = true,
                                         .Computed = true,
                                         .Default = fw::booldefault::StaticBool(false)}},
              {"config_yaml",
               fw::schema::StringAttribute{.Description =
                                               "Advanced YAML configuration. YAML settings here will be added to "
                                               "the output section of each agent policy.",
                                           .Optional = true,
                                           .Sensitive = true}},
          },
      .Blocks =
          {
              {"ssl",
               fw::schema::ListNestedBlock{
                   .Description = "SSL configuration.",
                   .NestedObject =
                       fw::schema::NestedBlockObject{
                           .Attributes =
                               {
                                   {"certificate_authorities",
                                    fw::schema::ListAttribute{
                                        .Description = "Server SSL certificate authorities.",
                                        .Optional = true,
                                        .ElementType = types::StringType}},
                                   {"certificate", fw::schema::StringAttribute{.Description = "Client SSL certificate.",
                                                                               .Required = true}},
                                   {"key", fw::schema::StringAttribute{.Description = "Client SSL certificate key.",
                                                                       .Required = true,
                                                                       .Sensitive = true}},
                               }},
                   .Validators = {fw::listvalidator::SizeAtMost(1)}}},
          },
  };
}

fw::attr::Type GetSslAttrTypes() { return GetSchema().Blocks.at("ssl").Type().ElementType(); }

}  // namespace tavrin::output
