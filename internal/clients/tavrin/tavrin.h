#pragma once
// The Tavrin operations: one function per object and verb over the generated client of a Tavrin
// `Client`. Each returns diagnostics beside its result: a transport failure is one error whose
// summary is the error's text, a status the operation does not take is "Unexpected status code
// from server: got HTTP <n>" with the answer's body as detail. Reads that find nothing return no
// object and no diagnostics; deletes of what is already gone succeed. A 200 answer whose object lacks
// a required member that reading would leave blank is an error naming the members, given beside the
// object: a create that gets one has made the object, and keeps nothing of the answer but its id.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "generated/pvapi/client.h"
#include "internal/clients/tavrin/client.h"
#include "libs/common/context.h"
#include "libs/framework/diag/diag.h"

namespace clients::tavrin {

using Diagnostics = framework::diag::Diagnostics;
template <class T>
using Found = std::pair<std::optional<T>, Diagnostics>;

// The summary of a package read answered 404.
inline constexpr const char* kPackageNotFound = "package not found";

// ---- enrollment tokens (enrollment_tokens.cpp) -----------------------------------------------------

Found<std::vector<pvapi::EnrollmentApiKey>> GetEnrollmentTokens(const common::Context& ctx, const Client& c);
// Only the tokens of that policy: the id goes into the filter as a quoted string of the query
// language, so no id can widen it.
Found<std::vector<pvapi::EnrollmentApiKey>> GetEnrollmentTokensByPolicy(const common::Context& ctx, const Client& c,
                                                                        const std::string& policy_id);
// `policy_id:"<id>"` with quotes and backslashes of the id escaped.
std::string EnrollmentTokenPolicyFilter(const std::string& policy_id);

// ---- agent policies (agent_policies.cpp) -----------------------------------------------------------

Found<pvapi::AgentPolicy> GetAgentPolicy(const common::Context& ctx, const Client& c, const std::string& id);
Found<pvapi::AgentPolicy> CreateAgentPolicy(const common::Context& ctx, const Client& c, bool sys_monitoring,
                                            const pvapi::PostTavrinAgentPoliciesJSONRequestBody& body);
Found<pvapi::AgentPolicy> UpdateAgentPolicy(const common::Context& ctx, const Client& c, const std::string& id,
                                            const pvapi::PutTavrinAgentPoliciesAgentpolicyidJSONRequestBody& body);
Diagnostics DeleteAgentPolicy(const common::Context& ctx, const Client& c, const std::string& id);

// ---- outputs (outputs.cpp) -------------------------------------------------------------------------

Found<pvapi::OutputUnion> GetOutput(const common::Context& ctx, const Client& c, const std::string& id);
Found<pvapi::OutputUnion> CreateOutput(const common::Context& ctx, const Client& c, const pvapi::NewOutputUnion& body);
Found<pvapi::OutputUnion> UpdateOutput(const common::Context& ctx, const Client& c, const std::string& id,
                                       const pvapi::UpdateOutputUnion& body);
Diagnostics DeleteOutput(const common::Context& ctx, const Client& c, const std::string& id);
// The "id" of an answered output; "" when it holds none.
std::string OutputId(const pvapi::OutputUnion& output);

// ---- server hosts (server_hosts.cpp) ---------------------------------------------------------------

Found<pvapi::ServerHost> GetTavrinServerHost(const common::Context& ctx, const Client& c, const std::string& id);
Found<pvapi::ServerHost> CreateTavrinServerHost(const common::Context& ctx, const Client& c,
                                                const pvapi::PostTavrinTavrinServerHostsJSONRequestBody& body);
Found<pvapi::ServerHost> UpdateTavrinServerHost(const common::Context& ctx, const Client& c, const std::string& id,
                                                const pvapi::PutTavrinTavrinServerHostsItemidJSONRequestBody& body);
Diagnostics DeleteTavrinServerHost(const common::Context& ctx, const Client& c, const std::string& id);

// ---- package policies (package_policies.cpp), always in the "simplified" format ----------------------

Found<pvapi::PackagePolicy> GetPackagePolicy(const common::Context& ctx, const Client& c, const std::string& id);
Found<pvapi::PackagePolicy> CreatePackagePolicy(const common::Context& ctx, const Client& c,
                                                const pvapi::PackagePolicyRequest& body);
Found<pvapi::PackagePolicy> UpdatePackagePolicy(const common::Context& ctx, const Client& c, const std::string& id,
                                                const pvapi::PackagePolicyRequest& body);
Diagnostics DeletePackagePolicy(const common::Context& ctx, const Client& c, const std::string& id, bool force);

// ---- packages (packages.cpp) -----------------------------------------------------------------------

// 404 is the error kPackageNotFound.
Found<pvapi::PackageInfo> GetPackage(const common::Context& ctx, const Client& c, const std::string& name,
                                     const std::string& version);
Diagnostics InstallPackage(const common::Context& ctx, const Client& c, const std::string& name,
                           const std::string& version, bool force);
// A package that is not installed (400 "<name> is not installed") counts as uninstalled.
Diagnostics Uninstall(const common::Context& ctx, const Client& c, const std::string& name, const std::string& version,
                      bool force);
Found<std::vector<pvapi::PackageListItem>> GetPackages(const common::Context& ctx, const Client& c, bool prerelease);

}  // namespace clients::tavrin
