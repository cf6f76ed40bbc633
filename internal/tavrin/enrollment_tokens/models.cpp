// The enrollment tokens' conversion from Tavrin's enrollment keys.
#include "internal/tavrin/enrollment_tokens/enrollment_tokens.h"
#include "internal/utils/typeutils.h"

namespace tavrin::enrollment_tokens {

namespace types = framework::types;

namespace fw = framework;
using fw::diag::Diagnostics;

EnrollmentTokenModel NewEnrollmentTokenModel(const pvapi::EnrollmentApiKey& key) {
  return EnrollmentTokenModel{
      .KeyID = types::StringValue(key.Id),
      .ApiKey = types::StringValue(key.ApiKey),
      .ApiKeyID = types::StringValue(key.ApiKeyId),
      .CreatedAt = types::StringValue(key.CreatedAt),
      .Name = types::StringPointerValue(key.Name),
      .Active = types::BoolValue(key.Active),
      .PolicyID = types::StringPointerValue(key.PolicyId),
  };
}

Diagnostics EnrollmentTokensModel::PopulateFromAPI(const common::Context& ctx,
                                                   const std::optional<std::vector<pvapi::EnrollmentApiKey>>& keys) {
  Diagnostics diags;
  Tokens = utils::SliceToListType<pvapi::EnrollmentApiKey>(
      ctx, keys, GetTokenType(), fw::path::Root("tokens"), diags,
      [](const pvapi::EnrollmentApiKey& k, const utils::ListMeta&) { return NewEnrollmentTokenModel(k); });
  return diags;
}

}  // namespace tavrin::enrollment_tokens
