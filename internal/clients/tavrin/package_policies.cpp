// Package (integration) policies, exchanged in the simplified format: inputs and streams keyed by
// their ids, variables as plain maps.
#include "internal/clients/tavrin/call.h"

namespace clients::tavrin {

namespace {

// Exchanges package policies with the server, asking for the simplified format on reads, creates
// and updates alike. This template sets that format on whichever parameter type a call takes, so
// the type needs a Format member. The delete builds its own parameters, as it returns no policy to
// be formatted.
template <class P>
P Simplified() {
  P p;
  p.Format = pvapi::kFormatSimplified;
  return p;
}

}  // namespace

Found<pvapi::PackagePolicy> GetPackagePolicy(const common::Context& ctx, const Client& c, const std::string& id) {
  auto params = Simplified<pvapi::GetTavrinPackagePoliciesPackagepolicyidParams>();
  // The parameters are passed by address, so they are kept in a local that outlives the call. Here
  // a 404 means the policy is gone: no object and no diagnostics.
  return detail::Item(c.API->GetTavrinPackagePoliciesPackagepolicyidWithResponse(ctx, id, &params), true,
                      "the integration policy read");
}

Found<pvapi::PackagePolicy> CreatePackagePolicy(const common::Context& ctx, const Client& c,
                                                const pvapi::PackagePolicyRequest& body) {
  auto params = Simplified<pvapi::PostTavrinPackagePoliciesParams>();
  return detail::Item(c.API->PostTavrinPackagePoliciesWithResponse(ctx, &params, body), false,
                      "the integration policy create");
}

Found<pvapi::PackagePolicy> UpdatePackagePolicy(const common::Context& ctx, const Client& c, const std::string& id,
                                                const pvapi::PackagePolicyRequest& body) {
  auto params = Simplified<pvapi::PutTavrinPackagePoliciesPackagepolicyidParams>();
  // A 404 is an error here, unlike in the read: a policy that vanished before the update is
  // reported.
  return detail::Item(c.API->PutTavrinPackagePoliciesPackagepolicyidWithResponse(ctx, id, &params, body), false,
                      "the integration policy update");
}

Diagnostics DeletePackagePolicy(const common::Context& ctx, const Client& c, const std::string& id, bool force) {
  pvapi::DeleteTavrinPackagePoliciesPackagepolicyidParams params;
  // Set even when false, so the caller's choice is handed on either way.
  params.Force = force;
  return detail::Done(c.API->DeleteTavrinPackagePoliciesPackagepolicyidWithResponse(ctx, id, &params), true);
}

}  // namespace clients::tavrin
