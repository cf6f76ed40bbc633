#pragma once
// The steps every Tavrin operation shares: the call's error, the statuses it takes, the item.
#include <cstdio>
#include <set>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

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
inline bool Identified(const pvapi::OutputUnion& output) { return !OutputId(output).empty(); }

// The keys of the required members of a record that reading leaves blank when the answer lacks
// them (the empty text, false, zero: what a blank record writes as a value) and so looks like a
// value. The required members held in std::optional read as not set, which the models tell apart
// (the nullable ids of an agent policy), so an answer may leave them out.
template <class T>
const std::set<std::string>& BlankWhenAbsent() {
  static const std::set<std::string> keys = [] {
    // Null when the blank record does not encode: then every required member counts.
    nlohmann::json blank;
    if (auto text = openapi::Marshal(T{}); text.ok())
      if (auto j = openapi::ParseJSON(*text); j.ok()) blank = std::move(*j);
    std::set<std::string> out;
    for (const auto& m : T::Describe().members) {
      if (m.presence != openapi::Presence::Required) continue;
      const bool unset = blank.is_object() && blank.contains(m.key) && blank.at(m.key).is_null();
      if (!unset) out.insert(m.key);
    }
    return out;
  }();
  return keys;
}

// The required members that the item's JSON lacks or gives as null (openapi::MissingRequired),
// of those reading would leave blank; none for what is no record.
template <class T>
std::vector<std::string> MissingMembers(const T&, const nlohmann::json& item) {
  if constexpr (openapi::detail::IsRecord<T>::value) {
    auto missing = openapi::MissingRequired(T::Describe(), item);
    std::erase_if(missing, [](const std::string& k) { return !BlankWhenAbsent<T>().contains(k); });
    return missing;
  } else {
    return {};
  }
}
// An output: those of the variant its "type" names (an unknown type is the models' to refuse).
inline std::vector<std::string> MissingMembers(const pvapi::OutputUnion& output, const nlohmann::json& item) {
  auto value = output.ValueByDiscriminator();
  if (!value.ok()) return {};
  return std::visit([&](const auto& v) { return MissingMembers(v, item); }, *value);
}

// A 200 answer whose item lacks required members: an error naming them, with the body as detail.
inline Diagnostics Incomplete(const openapi::ResponseBase& r, const std::string& operation,
                              const std::vector<std::string>& missing) {
  std::string keys;
  for (const auto& k : missing) keys += (keys.empty() ? "\"" : ", \"") + k + "\"";
  Diagnostics d;
  d.AddError(
      "Unexpected response from server to " + operation + ": HTTP 200 with the object lacking its required " + keys,
      r.Body);
  return d;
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

// The `item` member of the 200 answer, holding every required member that reading would otherwise
// leave blank. An item without some is an error naming them, given beside the item: the caller keeps
// nothing of it but its id, which a create needs to record the object the server made.
template <class Resp>
auto Item(const common::Result<Resp>& r, bool absent_on_404, const std::string& operation) {
  auto found = Item(r, absent_on_404, operation, [](const auto& body) { return body.Item; });
  if (!found.first) return found;
  auto body = openapi::ParseJSON(r->Body);
  const nlohmann::json item = body.ok() && body->is_object() ? body->value("item", nlohmann::json()) : nlohmann::json();
  if (auto missing = MissingMembers(*found.first, item); !missing.empty())
    found.second = Incomplete(*r, operation, missing);
  return found;
}

// The `items` member of the 200 answer; an answer without it is an empty list.
template <class Resp>
auto Items(const common::Result<Resp>& r, const std::string& operation) {
  return Item(r, false, operation, [](const auto& body) {
    using List = typename std::decay_t<decltype(body.Items)>::value_type;
    return body.Items.value_or(List{});
  });
}

// A delete, install or uninstall: 200 is success, and so is 404 when `ok_on_404` (every delete and
// uninstall: the object is gone already, utils::AlreadyDeleted).
template <class Resp>
Diagnostics Done(const common::Result<Resp>& r, bool ok_on_404) {
  if (!r.ok()) return utils::FromErr(r.error());
  const int64_t status = r->StatusCode();
  if (status == 200 || (ok_on_404 && utils::AlreadyDeleted(static_cast<int>(status)))) return {};
  return Unexpected(*r);
}

}  // namespace clients::tavrin::detail
