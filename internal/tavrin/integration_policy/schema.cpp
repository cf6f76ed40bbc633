// The schemas: version 1, and version 0 for the state upgrade (no descriptions, plain strings for
// the JSON attributes).
#include "internal/tavrin/integration_policy/integration_policy.h"
#include "libs/framework/booldefault/booldefault.h"
#include "libs/framework/stringplanmodifier/stringplanmodifier.h"

namespace tavrin::integration_policy {

namespace fw = framework;

namespace {

fw::schema::Schema BuildSchema(bool v1) {
  auto d = [v1](const char* text) { return v1 ? std::string(text) : std::string(); };
  auto json = [v1](const char* text, bool computed) {
    fw::schema::StringAttribute a{
        .Description = v1 ? text : "", .Optional = true, .Computed = computed, .Sensitive = true};
    if (v1) a.CustomType = fw::jsontypes::NormalizedType{};
    return a;
  };
  auto plain = [&](const char* text, bool required) {
    return fw::schema::StringAttribute{.Description = d(text), .Required = required, .Optional = !required};
  };
  return fw::schema::
      Schema{
          .Description = d("Creates a new Tavrin Integration Policy. See "
                           "https://docs.pravine.dev/tavrin/add-integration-to-policy"),
          .Attributes =
              {
                  {"id", fw::schema::StringAttribute{.Description = d("The ID of this resource."),
                                                     .Computed = true,
                                                     .PlanModifiers = {fw::stringplanmodifier::UseStateForUnknown()}}},
                  {"policy_id",
                   fw::schema::StringAttribute{.Description = d("Unique identifier of the integration policy."),
                                               .Optional = true,
                                               .Computed = true,
                                               // State first: otherwise every other change (which marks
                                               // the computed id unknown) would replace the policy.
                                               .PlanModifiers = {fw::stringplanmodifier::UseStateForUnknown(),
                                                                 fw::stringplanmodifier::RequiresReplace()}}},
                  {"name", plain("The name of the integration policy.", true)},
                  {"namespace", plain("The namespace of the integration policy.", true)},
                  {"agent_policy_id", plain("ID of the agent policy.", true)},
                  {"description", plain("The description of the integration policy.", false)},
                  {"enabled", fw::schema::BoolAttribute{.Description = d("Enable the integration policy."),
                                                        .Optional = true,
                                                        .Computed = true,
                                                        .Default = fw::booldefault::StaticBool(true)}},
                  {"force",
                   fw::schema::BoolAttribute{
                       .Description = d("Force operations, such as creation and deletion, to occur."),
                       .Optional = true}},
                  {"integration_name", plain("The name of the integration package.", true)},
                  {"integration_version", plain("The version of the integration package.", true)},
                  {"vars_json", json("Integration-level variables as JSON.", true)},
              },
          .Blocks = {{"input",
                      fw::schema::ListNestedBlock{.Description = d("Integration inputs."),
                                                  .NestedObject = fw::schema::NestedBlockObject{.Attributes =
                                                                                                    {
                                                                                                        {"input_id", plain("The identifier of the input.",
                                                                                                                           true)},
                                                                                                        {"enabled",
                                                                                                         fw::schema::BoolAttribute{.Description =
                                                                                                                                       d("Enable the input."),
                                                                                                                                   .Optional = true,
                                                                                                                                   .Computed = true,
                                                                                                                                   .Default = fw::booldefault::
                                                                                                                                       StaticBool(
                                                                                                                                           true)}},
                                                                                                        {"streams_json",
                                                                                                         json(
                                                                                                             "Input "
                                                                                                             "streams "
                                                                                                             "as JSON.",
                                                                                                             true)},
                                                                                                        {"vars_json",
                                                                                                         json("Input "
                                                                                                              "variable"
                                                                                                              "s as "
                                                                                                              "JSON.",
                                                                                                              true)},
                                                                                                    }}}}},
          .Version = v1 ? 1 : 0,
      };
}

}  // namespace

fw::schema::Schema GetSchema() { return BuildSchema(true); }
fw::schema::Schema GetSchemaV0() { return BuildSchema(false); }

fw::attr::Type GetInputTypeV1() {
  static const fw::attr::Type t = BuildSchema(true).Blocks.at("input").Type().ElementType();
  return t;
}
fw::attr::Type GetInputTypeV0() {
  static const fw::attr::Type t = BuildSchema(false).Blocks.at("input").Type().ElementType();
  return t;
}

}  // namespace tavrin::integration_policy
