// Enrollment tokens: all of them, or those of one agent policy.
#include "internal/clients/tavrin/call.h"

namespace clients::tavrin {

// Lists enrollment tokens, either unfiltered or narrowed on the server by a query built from a
// policy id. Both lists go through detail::Items, so a 200 answer without items is an empty list,
// while a 404 is an error.
std::string EnrollmentTokenPolicyFilter(const std::string& policy_id) {
  std::string out = "policy_id:\"";
  for (char ch : policy_id) {
    // The backslash goes in before the character it escapes: the id a"b gives policy_id:"a\"b", so
    // a quote cannot end the string early.
    if (ch == '"' || ch == '\\') out.push_back('\\');
    out.push_back(ch);
  }
  out.push_back('"');
  return out;
}

Found<std::vector<pvapi::EnrollmentApiKey>> GetEnrollmentTokens(const common::Context& ctx, const Client& c) {
  return detail::Items(c.API->GetTavrinEnrollmentApiKeysWithResponse(ctx, nullptr), "the enrollment token list");
}

Found<std::vector<pvapi::EnrollmentApiKey>> GetEnrollmentTokensByPolicy(const common::Context& ctx, const Client& c,
                                                                        const std::string& policy_id) {
  pvapi::GetTavrinEnrollmentApiKeysParams params;
  params.Pvquery = EnrollmentTokenPolicyFilter(policy_id);
  return detail::Items(c.API->GetTavrinEnrollmentApiKeysWithResponse(ctx, &params), "the enrollment token list");
}

}  // namespace clients::tavrin
