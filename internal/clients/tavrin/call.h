#pragma once
// The steps every Tavrin operation shares: the call's error, the statuses it takes, the item.
#include <cstdio>
#include <type_traits>

#include "internal/clients/tavrin/tavrin.h"
#include "internal/utils/diags.h"

namespace tavrin::detail {

inline Diagnostics Unexpected(const openapi::ResponseBase& r) {
  char summary[80];
  std::snprintf(summary, sizeof summary, "Unexpected status code from server: got HTTP %lld",
                static_cast<long long>(r.StatusCode()));
  Diagnostics d;
  d.AddError(summary, r.Body);
  return d;
}

// A 200 whose body was not decoded (no JSON content type) carries no object to use.
inline Diagnostics Undecoded(const openapi::ResponseBase& r) {
  Diagnostics d;
  d.AddError("Unexpected response from server: HTTP 200 without a JSON body", r.Body);
  return d;
}

// A read or write: the picked part of the 200 answer; absence on 404 when `absent_on_404`.
template <class Resp, class Pick>
auto Item(const common::Result<Resp>& r, bool absent_on_404, Pick pick)
    -> Found<std::decay_t<decltype(pick(*r.value().JSON200))>> {
  if (!r.ok()) return {std::nullopt, utils::FromErr(r.error())};
  const int64_t status = r->StatusCode();
  if (status == 200) {
    if (!r->JSON200) return {std::nullopt, Undecoded(*r)};
    return {pick(*r->JSON200), {}};
  }
  if (status == 404 && absent_on_404) return {std::nullopt, {}};
  return {std::nullopt, Unexpected(*r)};
}

// The `item` member of the 200 answer.
template <class Resp>
auto Item(const common::Result<Resp>& r, bool absent_on_404) {
  return Item(r, absent_on_404, [](const auto& body) { return body.Item; });
}

// The `items` member of the 200 answer; an answer without it is an empty list.
template <class Resp>
auto Items(const common::Result<Resp>& r) {
  return Item(r, false, [](const auto& body) { using List = typename std::decay_t<decltype(body.Items)>::value_type;
    return body.Items.value_or(List{}); });
}

// A delete, install or uninstall: 200 (and 404 when `ok_on_404`) is success.
template <class Resp>
Diagnostics Done(const common::Result<Resp>& r, bool ok_on_404) {
  if (!r.ok()) return utils::FromErr(r.error());
  const int64_t status = r->StatusCode();
  if (status == 200 || (status == 404 && ok_on_404)) return {};
  return Unexpected(*r);
}

}  // namespace tavrin::detail
