// Tavrin server hosts.
#include "internal/clients/tavrin/call.h"

namespace clients::tavrin {

// Manages server hosts, passing ids and bodies unchanged to the generated client and leaving the
// judgement of the answers to detail::Item and detail::Done. A 404 means absence to the read and
// success to the delete.
Found<pvapi::ServerHost> GetTavrinServerHost(const common::Context& ctx, const Client& c, const std::string& id) {
  return detail::Item(c.API->GetTavrinTavrinServerHostsItemidWithResponse(ctx, id), true, "the server host read");
}

Found<pvapi::ServerHost> CreateTavrinServerHost(const common::Context& ctx, const Client& c,
                                                const pvapi::PostTavrinTavrinServerHostsJSONRequestBody& body) {
  // The answer must carry a non-empty id, or the create is reported as an error without an object.
  return detail::Item(c.API->PostTavrinTavrinServerHostsWithResponse(ctx, body), false, "the server host create");
}

Found<pvapi::ServerHost> UpdateTavrinServerHost(const common::Context& ctx, const Client& c, const std::string& id,
                                                const pvapi::PutTavrinTavrinServerHostsItemidJSONRequestBody& body) {
  // A host that no longer exists gives an error here, not an empty result.
  return detail::Item(c.API->PutTavrinTavrinServerHostsItemidWithResponse(ctx, id, body), false,
                      "the server host update");
}

Diagnostics DeleteTavrinServerHost(const common::Context& ctx, const Client& c, const std::string& id) {
  return detail::Done(c.API->DeleteTavrinTavrinServerHostsItemidWithResponse(ctx, id), true);
}

}  // namespace clients::tavrin
