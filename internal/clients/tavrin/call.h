#pragma once
// The steps every Tavrin operation shares: the call's error, the statuses it takes, the item.
#include <cstdio>
#include <type_traits>

#include "internal/clients/tavrin/tavrin.h"
#include "internal/utils/diags.h"

namespace clients::tavrin::detail {

inline Diagnostics Unexpected(const openapi::ResponseBase& r) {
  char summary[80];
  std::snprintf(summary, sizeof summary, "Unexpected status code from server: got HTTP %lld",
                static_cast<long long>(r.StatusCode()));
  Diagnostics d;
  d.AddError(summary, r.Body);
  return d;
}

// A 200 answer that holds no object: a body that was not decoded (no JSON content type), JSON
// null, or an object without the item's identifier. Reading it as a blank object would write empty
// values over the state, so it is an error naming the operation, with the body as detail.
inline Diagnostics NoObject(const openapi::ResponseBase& r, const std::string& operation) {
  Diagnostics d;
  d.AddError("Unexpected response from server to " + operation + ": HTTP 200 without the object", r.Body);
  return d;
}

// Whether a decoded item names the object it is: its "id" (a package: its "name"). Lists pass.
template <class T>
bool Identified(const T& item) {
  if constexpr (requires { item.Id.empty(); }) {
    return !item.Id.empty();
  } else if constexpr (requires { item.Name.empty(); }) {
    return !item.Name.empty();
  } else {
    return true;
  }
}
inline bool Identified(const pvapi::OutputUnion& output) {
  if (!output.Raw()) return false;
  auto j = openapi::ParseJSON(*output.Raw());
  if (!j.ok() || !j->is_object()) return false;
  auto id = j->find("id");
  return id != j->end() && id->is_string() && !id->get_ref<const std::string&>().empty();
}

// A read or write: the picked part of the 200 answer; absence on 404 when `absent_on_404`.
// `operation` names the call in errors ("the agent policy read").
template <class Resp, class Pick>
auto Item(const common::Result<Resp>& r, bool absent_on_404, const std::string& operation, Pick pick)
    -> Found<std::decay_t<decltype(pick(*r.value().JSON200))>> {
  if (!r.ok()) return {std::nullopt, utils::FromErr(r.error())};
  const int64_t status = r->StatusCode();
  if (status == 200) {
    if (!r->JSON200) return {std::nullopt, NoObject(*r, operation)};
    auto item = pick(*r->JSON200);
    if (!Identified(item)) return {std::nullopt, NoObject(*r, operation)};
    return {std::move(item), {}};
  }
  if (status == 404 && absent_on_404) return {std::nullopt, {}};
  return {std::nullopt, Unexpected(*r)};
}

// The `item` member of the 200 answer.
template <class Resp>
auto Item(const common::Result<Resp>& r, bool absent_on_404, const std::string& operation) {
  return Item(r, absent_on_404, operation, [](const auto& body) { return body.Item; });
}

// The `items` member of the 200 answer; an answer without it is an empty list.
template <class Resp>
auto Items(const common::Result<Resp>& r, const std::string& operation) {
  return Item(r, false, operation, [](const auto& body) {
    using List = typename std::decay_t<decltype(body.Items)>::value_type;
    return body.Items.value_or(List{});
  });
}

// A delete, install or uninstall: 200 (and 404 when `ok_on_404`) is success.
template <class Resp>
Diagnostics Done(const common::Result<Resp>& r, bool ok_on_404) {
  if (!r.ok()) return utils::FromErr(r.error());
  const int64_t status = r->StatusCode();
  if (status == 200 || (status == 404 && ok_on_404)) return {};
  return Unexpected(*r);
}

}  // namespace clients::tavrin::detail
