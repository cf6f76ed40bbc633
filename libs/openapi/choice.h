#pragma once
// A value of one of several shapes, kept decoded: one std::optional member per shape, of which
// reading fills the one that fits and writing writes the first that is set. Three ways of reading:
//   ReadOneOf       every shape is tried; exactly one must fit
//   ReadAnyOf       the shapes are tried in order; the first that fits is kept
//   ReadByKey       a string member of the object (the discriminator) names the shape
// A shape fits when the data decodes into it and, written again, it is not an empty object; JSON
// null fits every shape and leaves it unset.
//
//   struct GroupBy {
//     std::optional<std::vector<std::string>> ArrayOfString;
//     std::optional<std::string> String;
//     common::Status ReadJSON(const nlohmann::json& j) {
//       return openapi::ReadOneOf(*this, j, "GroupBy", &GroupBy::ArrayOfString, &GroupBy::String);
//     }
//     common::Status WriteJSON(openapi::Writer& w) const {
//       return openapi::WriteFirst(*this, w, &GroupBy::ArrayOfString, &GroupBy::String);
//     }
//   };
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "libs/common/result.h"
#include "libs/openapi/json.h"
#include "libs/openapi/record.h"

namespace openapi {

namespace detail {

template <class T>
bool TryShape(const nlohmann::json& data, std::optional<T>& member) {
  member.reset();
  if (data.is_null()) return true;  // written again as null, which is no empty object
  T v{};
  if (!UnmarshalValue(data, v).ok()) return false;
  auto again = Marshal(v);
  if (again.ok() && *again == "{}") return false;
  member = std::move(v);
  return true;
}

template <class T>
bool WriteIfSet(Writer& w, const std::optional<T>& member) {
  if (!member) return false;
  Codec<T>::Write(w, *member);
  return true;
}

}  // namespace detail

template <class U, class... T>
common::Status ReadOneOf(U& u, const nlohmann::json& data, const std::string& name, std::optional<T> U::*... shapes) {
  const int fits = (0 + ... + static_cast<int>(detail::TryShape(data, u.*shapes)));
  if (fits == 1) return {};
  ((u.*shapes).reset(), ...);
  if (fits > 1) return common::Error("data matches more than one schema in oneOf(" + name + ")");
  return common::Error("data failed to match schemas in oneOf(" + name + ")");
}

template <class U, class... T>
common::Status ReadAnyOf(U& u, const nlohmann::json& data, const std::string& name, std::optional<T> U::*... shapes) {
  if ((detail::TryShape(data, u.*shapes) || ...)) return {};
  return common::Error("data failed to match schemas in anyOf(" + name + ")");
}

// One shape of a discriminated value: its member, its name in messages, and the discriminator
// values that choose it.
template <class U, class T>
struct KeyedShape {
  std::optional<T> U::*member;
  const char* name;
  std::vector<std::string> values;
};

// Reads the shape that the string under `key` names; data without that string, or naming no
// shape, leaves every shape unset.
template <class U, class... T>
common::Status ReadByKey(U& u, const nlohmann::json& data, const std::string& name, const char* key,
                         const KeyedShape<U, T>&... shapes) {
  if (!data.is_null() && !data.is_object()) {
    return common::Error("failed to unmarshal JSON into map for the discriminator lookup");
  }
  if (data.is_null() || !data.contains(key) || !data[key].is_string()) return {};
  const std::string chosen = data[key].template get<std::string>();
  std::optional<common::Status> out;
  auto one = [&](const auto& shape) {
    bool named = false;
    for (const auto& v : shape.values) named = named || v == chosen;
    if (!named) return false;
    auto& member = u.*shape.member;
    typename std::remove_reference_t<decltype(member)>::value_type v{};
    auto st = UnmarshalValue(data, v);
    if (!st.ok()) {
      member.reset();
      out = common::Error("failed to unmarshal " + name + " as " + shape.name + ": " + st.error().message());
    } else {
      member = std::move(v);
      out = common::Status{};
    }
    return true;
  };
  (one(shapes) || ...);
  return out ? *out : common::Status{};
}

// Writes the first shape that is set, or nothing.
template <class U, class... T>
common::Status WriteFirst(const U& u, Writer& w, std::optional<T> U::*... shapes) {
  (detail::WriteIfSet(w, u.*shapes) || ...);
  return {};
}

// The first shape that is set, or std::monostate.
template <class U, class... T>
std::variant<std::monostate, const T*...> FirstSet(const U& u, std::optional<T> U::*... shapes) {
  std::variant<std::monostate, const T*...> out;
  (void)((u.*shapes ? (out = &*(u.*shapes), true) : false) || ...);
  return out;
}

}  // namespace openapi
