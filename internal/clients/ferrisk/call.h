#pragma once
// Shared steps of the operations: client lookup, the call, transport failures, status checks and
// decoding, in the order every operation runs them.
#include <optional>
#include <string>
#include <utility>

#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/clients/lookup.h"
#include "internal/utils/diags.h"
#include "libs/common/jsonstring.h"
#include "libs/ferrisk-client/client.h"

namespace clients::ferrisk::detail {

// The answer of one call, or the diagnostics that ended it before one came.
struct Answer {
  std::optional<ferriskclient::fkapi::Response> resp;
  Diagnostics diags;
};

template <class F>
Answer Send(clients::ApiClient& api, F&& call) {
  auto [c, cd] = clients::FerriskClientOf(&api);
  if (!c) return {std::nullopt, cd};
  common::Result<ferriskclient::fkapi::Response> r = call(*c);
  if (!r.ok()) return {std::nullopt, utils::FromErr(r.error())};
  return {std::move(*r), {}};
}

// A write or delete: the status check is the whole result.
template <class F>
Diagnostics Write(clients::ApiClient& api, const std::string& summary, F&& call) {
  Answer a = Send(api, std::forward<F>(call));
  if (!a.resp) return a.diags;
  return utils::CheckError(*a.resp, summary);
}

// A read with the absence rule: the body of a success, none for 404, or the diagnostics.
template <class F>
std::pair<std::optional<std::string>, Diagnostics> Read(clients::ApiClient& api, const std::string& summary,
                                                        bool absent_on_404, F&& call) {
  Answer a = Send(api, std::forward<F>(call));
  if (!a.resp) return {std::nullopt, a.diags};
  if (absent_on_404 && a.resp->StatusCode == 404) return {std::nullopt, {}};
  Diagnostics d = utils::CheckError(*a.resp, summary);
  if (d.HasError()) return {std::nullopt, d};
  // Every read answers an object: null holds none, and decoded it would be a blank one written
  // over the state.
  if (common::IsJsonNull(a.resp->Body)) {
    Diagnostics none;
    none.AddError(summary, "The server answered HTTP " + std::to_string(a.resp->StatusCode) +
                               " with JSON null instead of the object.");
    return {std::nullopt, none};
  }
  return {std::move(a.resp->Body), Diagnostics{}};
}

}  // namespace clients::ferrisk::detail
