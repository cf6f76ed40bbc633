// Outputs: the bodies are the raw JSON of one output variant.
#include "internal/clients/tavrin/call.h"

namespace clients::tavrin {

// Reads and writes outputs as a union whose variant the raw JSON decides. The id therefore has to
// be dug out of that JSON by OutputId, which detail::Item relies on through Identified: a 200
// answer whose output yields an empty id becomes an error instead of an object.
Found<pvapi::OutputUnion> GetOutput(const common::Context& ctx, const Client& c, const std::string& id) {
  return detail::Item(c.API->GetTavrinOutputsOutputidWithResponse(ctx, id), true, "the output read");
}

Found<pvapi::OutputUnion> CreateOutput(const common::Context& ctx, const Client& c, const pvapi::NewOutputUnion& body) {
  return detail::Item(c.API->PostTavrinOutputsWithResponse(ctx, body), false, "the output create");
}

Found<pvapi::OutputUnion> UpdateOutput(const common::Context& ctx, const Client& c, const std::string& id,
                                       const pvapi::UpdateOutputUnion& body) {
  return detail::Item(c.API->PutTavrinOutputsOutputidWithResponse(ctx, id, body), false, "the output update");
}

std::string OutputId(const pvapi::OutputUnion& output) {
  if (!output.Raw()) return "";
  auto j = openapi::ParseJSON(*output.Raw());
  // Text that does not parse, or parses to an array or a scalar, has no id to give.
  if (!j.ok() || !j->is_object()) return "";
  auto id = j->find("id");
  // A numeric or null id counts as none, since get<std::string>() would throw on it.
  return id != j->end() && id->is_string() ? id->get<std::string>() : "";
}

Diagnostics DeleteOutput(const common::Context& ctx, const Client& c, const std::string& id) {
  return detail::Done(c.API->DeleteTavrinOutputsOutputidWithResponse(ctx, id), true);
}

}  // namespace clients::tavrin
