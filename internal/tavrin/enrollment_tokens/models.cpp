// The enrollment tokens' schema and their conversion from Tavrin's enrollment keys.
#include "internal/tavrin/enrollment_tokens/enrollment_tokens.h"
#include "internal/utils/typeutils.h"

namespace enrollment_tokens {

namespace sch = framework::schema;
using fw::diag::Diagnostics;

fw::schema::Schema getSchema() {
  auto computed = [](const char* description) {
    return sch::StringAttribute{.Description = description, .Computed = true};
  };
  return sch::Schema{
      .Description = "Retrieves Ferrisk API keys used to enroll Quenmar Agents in Tavrin. See: "
                     "https://docs.quenmar.dev/tavrin/enrollment-tokens",
      .Attributes =
          {
              {"id", computed("The ID of this resource.")},
              {"policy_id",
               sch::StringAttribute{.Description = "The identifier of the target agent policy. When provided, only "
                                                   "the enrollment tokens associated with this agent policy will be "
                                                   "selected. Omit this value to select all enrollment tokens.",
                                    .Optional = true}},
              {"tokens",
               sch::ListNestedAttribute{
                   .Description = "A list of enrollment tokens.",
                   .Computed = true,
                   .NestedObject = sch::NestedAttributeObject{
                       .Attributes = {
                           {"key_id", computed("The unique identifier of the enrollment token.")},
                           {"api_key", sch::StringAttribute{.Description = "The API key.",
                                                            .Computed = true,
                                                            .Sensitive = true}},
                           {"api_key_id", computed("The API key identifier.")},
                           {"created_at", computed("The time at which the enrollment token was created.")},
                           {"name", computed("The name of the enrollment token.")},
                           {"active", sch::BoolAttribute{.Description = "Indicates if the enrollment token is active.",
                                                         .Computed = true}},
                           {"policy_id", computed("The identifier of the associated agent policy.")},
                       }}}},
          },
  };
}

fw::attr::Type getTokenType() { return getSchema().Attributes.at("tokens").GetType().ElementType(); }

enrollmentTokenModel newEnrollmentTokenModel(const pvapi::EnrollmentApiKey& key) {
  return enrollmentTokenModel{
      .KeyID = types::StringValue(key.Id),
      .ApiKey = types::StringValue(key.ApiKey),
      .ApiKeyID = types::StringValue(key.ApiKeyId),
      .CreatedAt = types::StringValue(key.CreatedAt),
      .Name = types::StringPointerValue(key.Name),
      .Active = types::BoolValue(key.Active),
      .PolicyID = types::StringPointerValue(key.PolicyId),
  };
}

Diagnostics enrollmentTokensModel::populateFromAPI(const common::Context& ctx,
                                                   const std::optional<std::vector<pvapi::EnrollmentApiKey>>& keys) {
  Diagnostics diags;
  Tokens = utils::SliceToListType<pvapi::EnrollmentApiKey>(
      ctx, keys, getTokenType(), fw::path::Root("tokens"), diags,
      [](const pvapi::EnrollmentApiKey& k, const utils::ListMeta&) { return newEnrollmentTokenModel(k); });
  return diags;
}

}  // namespace enrollment_tokens
