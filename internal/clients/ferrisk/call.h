#pragma once
// Shared steps of the operations: client lookup, the call, transport failures, status checks,
// decoding and the checks of what a success holds, in the order every operation runs them.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/clients/lookup.h"
#include "internal/utils/diags.h"
#include "libs/common/jsonstring.h"
#include "libs/ferrisk-client/client.h"

namespace clients::ferrisk::detail {

// A success that lacks what the object cannot be without. Read as it is, it would write a blank
// object over the state, or pass for absence and drop the resource from it; it is neither. Every
// read reports it alike: the operation's summary, and the member the answer lacks ("p1.processors").
Diagnostics HoldsNo(const std::string& summary, const std::string& member);
// The same for an answer that is JSON null.
Diagnostics HoldsNoObject(const std::string& summary);

// The member `key` of `obj`; none when `obj` is no object, lacks it or holds null there.
const nlohmann::json* MemberOf(const nlohmann::json& obj, const std::string& key);

// Element `i` of the list `key` of `obj`; JSON null when there is none.
const nlohmann::json& ElementOf(const nlohmann::json& obj, const std::string& key, size_t i);

// The first of `members` (dotted paths look into nested objects) that `obj` lacks or holds as
// null, named up to the step that is missing ("status" for "status.state.active" when there is no
// status) and below `at` when that is given; none when `obj` holds them all.
std::optional<std::string> Lacking(const nlohmann::json& obj, const std::vector<std::string>& members,
                                   const std::string& at = "");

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

// A write: the status check is the whole result.
template <class F>
Diagnostics Write(clients::ApiClient& api, const std::string& summary, F&& call) {
  Answer a = Send(api, std::forward<F>(call));
  if (!a.resp) return a.diags;
  return utils::CheckError(*a.resp, summary);
}

// A delete: the status check, where a 404 (the object is gone already) is success.
template <class F>
Diagnostics Delete(clients::ApiClient& api, const std::string& summary, F&& call) {
  Answer a = Send(api, std::forward<F>(call));
  if (!a.resp) return a.diags;
  return utils::CheckDeleteError(*a.resp, summary);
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
  if (common::IsJsonNull(a.resp->Body)) return {std::nullopt, HoldsNoObject(summary)};
  return {std::move(a.resp->Body), Diagnostics{}};
}

}  // namespace clients::ferrisk::detail
