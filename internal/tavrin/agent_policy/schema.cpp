// The agent policy's schema.
#include "internal/tavrin/agent_policy/agent_policy.h"
#include "internal/utils/planmodifiers/answerform.h"
#include "libs/framework/booldefault/booldefault.h"
#include "libs/framework/boolplanmodifier/boolplanmodifier.h"
#include "libs/framework/stringplanmodifier/stringplanmodifier.h"

namespace tavrin::agent_policy {

namespace fw = framework;

fw::schema::Schema GetSchema() {
  auto optional = [](const char* description) {
    return fw::schema::StringAttribute{.Description = description, .Optional = true};
  };
  return fw::schema::Schema{
      .Description = "Creates a new Tavrin Agent Policy. See https://docs.pravine.dev/tavrin/agent-policies",
      .Attributes =
          {
              {"id", fw::schema::StringAttribute{.Description = "The ID of this resource.",
                                                 .Computed = true,
                                                 .PlanModifiers = {fw::stringplanmodifier::UseStateForUnknown()}}},
              {"policy_id", fw::schema::StringAttribute{.Description = "Unique identifier of the agent policy.",
                                                        .Optional = true,
                                                        .Computed = true,
                                                        .PlanModifiers = {fw::stringplanmodifier::UseStateForUnknown(),
                                                                          fw::stringplanmodifier::RequiresReplace()}}},
              {"name", fw::schema::StringAttribute{.Description = "The name of the agent policy.", .Required = true}},
              {"namespace",
               fw::schema::StringAttribute{.Description = "The namespace of the agent policy.", .Required = true}},
              {"description", optional("The description of the agent policy.")},
              {"data_output_id", optional("The identifier for the data output.")},
              {"monitoring_output_id", optional("The identifier for monitoring output.")},
              {"tavrin_server_host_id", optional("The identifier for the Tavrin server host.")},
              {"download_source_id", optional("The identifier for the Quenmar Agent binary download server.")},
              {"monitor_logs", fw::schema::BoolAttribute{.Description = "Enable collection of agent logs.",
                                                         .Optional = true,
                                                         .Computed = true,
                                                         .Default = fw::booldefault::StaticBool(false)}},
              {"monitor_metrics", fw::schema::BoolAttribute{.Description = "Enable collection of agent metrics.",
                                                            .Optional = true,
                                                            .Computed = true,
                                                            .Default = fw::booldefault::StaticBool(false)}},
              {"sys_monitoring",
               fw::schema::BoolAttribute{
                   .Description = "Enable collection of system logs and metrics.",
                   .Optional = true,
                   .PlanModifiers = {utils::planmodifiers::BoolRequiresReplaceUnlessUnanswered()}}},
              {"skip_destroy",
               fw::schema::BoolAttribute{.Description =
                                             "Set to true if you do not wish the agent policy to be deleted at destroy "
                                             "time, and instead just remove the agent policy from the Terraform state.",
                                         .Optional = true}},
          },
  };
}

}  // namespace tavrin::agent_policy
