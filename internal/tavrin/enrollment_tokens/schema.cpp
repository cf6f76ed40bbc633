// The enrollment tokens' schema.
#include "internal/tavrin/enrollment_tokens/enrollment_tokens.h"

namespace tavrin::enrollment_tokens {

namespace fw = framework;

fw::schema::Schema GetSchema() {
  auto computed = [](const char* description) {
    return fw::schema::StringAttribute{.Description = description, .Computed = true};
  };
  return fw::schema::Schema{
      .Description =
          "Retrieves Ferrisk API keys used to enroll Quenmar Agents in Tavrin. See: "
          "https://docs.quenmar.dev/tavrin/enrollment-tokens",
      .Attributes =
          {
              {"id", computed("The ID of this resource.")},
              {"policy_id",
               fw::schema::StringAttribute{.Description =
                                               "The identifier of the target agent policy. When provided, only "
                                               "the enrollment tokens associated with this agent policy will be "
                                               "selected. Omit this value to select all enrollment tokens.",
                                           .Optional = true}},
              {"tokens",
               fw::schema::ListNestedAttribute{.Description = "A list of enrollment tokens.",
                                               .Computed = true,
                                               .NestedObject = fw::schema::NestedAttributeObject{.Attributes =
                                                                                                     {
                                                                                                         {"key_id", computed(
                                                                                                                        "The"
                                                                                                                        " un"
                                                                                                                        "iqu"
                                                                                                                        "e "
                                                                                                                        "ide"
                                                                                                                        "nti"
                                                                                                                        "fie"
                                                                                                                        "r "
                                                                                                                        "of "
                                                                                                                        "the"
                                                                                                                        " en"
                                                                                                                        "rol"
                                                                                                                        "lme"
                                                                                                                        "nt "
                                                                                                                        "tok"
                                                                                                                        "en"
                                                                                                                        ".")},
                                                                                                         {"api_key", fw::schema::StringAttribute{.Description =
                                                                                                                                                     "The API key.",
                                                                                                                                                 .Computed = true,
                                                                                                                                                 .Sensitive =
                                                                                                                                                     true}},
                                                                                                         {"api_key_id",
                                                                                                          computed(
                                                                                                              "The"
                                                                                                              " AP"
                                                                                                              "I "
                                                                                                              "key"
                                                                                                              " id"
                                                                                                              "ent"
                                                                                                              "ifi"
                                                                                                              "er"
                                                                                                              ".")},
                                                                                                         {"created_at",
                                                                                                          computed(
                                                                                                              "The"
                                                                                                              " ti"
                                                                                                              "me "
                                                                                                              "at "
                                                                                                              "whi"
                                                                                                              "ch "
                                                                                                              "the"
                                                                                                              " en"
                                                                                                              "rol"
                                                                                                              "lme"
                                                                                                              "nt "
                                                                                                              "tok"
                                                                                                              "en "
                                                                                                              "was"
                                                                                                              " cr"
                                                                                                              "eat"
                                                                                                              "ed"
                                                                                                              ".")},
                                                                                                         {"name",
                                                                                                          computed(
                                                                                                              "The"
                                                                                                              " na"
                                                                                                              "me "
                                                                                                              "of "
                                                                                                              "the"
                                                                                                              " en"
                                                                                                              "rol"
                                                                                                              "lme"
                                                                                                              "nt "
                                                                                                              "tok"
                                                                                                              "en"
                                                                                                              ".")},
                                                                                                         {"active", fw::schema::BoolAttribute{.Description =
                                                                                                                                                  "Indicates if the enrollment token is active.",
                                                                                                                                              .Computed = true}},
                                                                                                         {"policy_id",
                                                                                                          computed(
                                                                                                              "The"
                                                                                                              " id"
                                                                                                              "ent"
                                                                                                              "ifi"
                                                                                                              "er "
                                                                                                              "of "
                                                                                                              "the"
                                                                                                              " as"
                                                                                                              "soc"
                                                                                                              "iat"
                                                                                                              "ed "
                                                                                                              "age"
                                                                                                              "nt "
                                                                                                              "pol"
                                                                                                              "icy"
                                                                                                              ".")},
                                                                                                     }}}},
          },
  };
}

fw::attr::Type GetTokenType() { return GetSchema().Attributes.at("tokens").GetType().ElementType(); }

}  // namespace tavrin::enrollment_tokens
