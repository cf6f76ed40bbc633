// Agent policies.
#include "internal/clients/tavrin/call.h"

namespace clients::tavrin {

// Carries agent policy reads and writes to the generated client, then hands each answer to
// detail::Item, which yields the object, or to detail::Done, which yields diagnostics alone. Only
// the read takes a 404 as plain absence; a 404 to a create or update is an unexpected status
// error.
Found<pvapi::AgentPolicy> GetAgentPolicy(const common::Context& ctx, const Client& c, const std::string& id) {
  return detail::Item(c.API->GetTavrinAgentPoliciesAgentpolicyidWithResponse(ctx, id, nullptr), true,
                      "the agent policy read");
}

Found<pvapi::AgentPolicy> CreateAgentPolicy(const common::Context& ctx, const Client& c, bool sys_monitoring,
                                            const pvapi::PostTavrinAgentPoliciesJSONRequestBody& body) {
  // The monitoring switch travels in the call's parameters, apart from the policy body.
  pvapi::PostTavrinAgentPoliciesParams params;
  params.SysMonitoring = sys_monitoring;
  return detail::Item(c.API->PostTavrinAgentPoliciesWithResponse(ctx, &params, body), false, "the agent policy create");
}

Found<pvapi::AgentPolicy> UpdateAgentPolicy(const common::Context& ctx, const Client& c, const std::string& id,
                                            const pvapi::PutTavrinAgentPoliciesAgentpolicyidJSONRequestBody& body) {
  return detail::Item(c.API->PutTavrinAgentPoliciesAgentpolicyidWithResponse(ctx, id, nullptr, body), false,
                      "the agent policy update");
}

Diagnostics DeleteAgentPolicy(const common::Context& ctx, const Client& c, const std::string& id) {
  // The id goes in the body of a POST, not in the path.
  pvapi::PostTavrinAgentPoliciesDeleteJSONRequestBody body;
  body.AgentPolicyId = id;
  // A 404 counts as success, so deleting twice gives no error.
  return detail::Done(c.API->PostTavrinAgentPoliciesDeleteWithResponse(ctx, body), true);
}

}  // namespace clients::tavrin
