#pragma once
// A value of one of several shapes, kept as its JSON text: it is read as one member, replaced by
// the encoding of a member, or has a member's encoding merged into it, and is written as the text
// it holds (through the writer, so escapes and the absence of white space hold for it too).
//
//   struct Secret : openapi::RawUnion {
//     common::Result<SecretRef> AsSecretRef() const { return As<SecretRef>(); }
//     common::Status FromSecretRef(const SecretRef& v) { return From(v); }
//     common::Status MergeSecretRef(const SecretRef& v) { return Merge(v); }
//   };
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "libs/common/result.h"
#include "libs/openapi/json.h"
#include "libs/openapi/record.h"

namespace openapi {

// Merges `patch` into `target` key by key: objects under the same key merge, anything else replaces.
void MergeObjects(nlohmann::json& target, const nlohmann::json& patch);

class RawUnion {
 public:
  // The held text; absent when the union holds nothing.
  const std::optional<std::string>& Raw() const { return raw_; }

  // The held text as it is ("null" when the union holds nothing).
  common::Result<std::string> MarshalJSON() const { return raw_ ? *raw_ : std::string("null"); }
  // Keeps the given text whole; checks nothing.
  common::Status UnmarshalJSON(std::string_view text) {
    raw_ = std::string(text);
    return {};
  }

  // The codec's hooks, for a union nested in a record or list.
  common::Status ReadJSON(const nlohmann::json& j) {
    Writer w;
    w.Json(j);
    raw_ = w.Take();
    return {};
  }
  common::Status WriteJSON(Writer& w) const {
    if (raw_)
      w.RawJSON(*raw_);
    else
      w.Null();
    return w.status();
  }
  bool operator==(const RawUnion&) const = default;

 protected:
  template <class T>
  common::Result<T> As() const {
    T v{};
    if (!raw_) return common::Error("unexpected end of JSON input");
    auto st = Unmarshal(*raw_, v);
    if (!st.ok()) return st.error();
    return v;
  }
  // Replaces the text by the member's encoding; a failed encoding leaves the union holding nothing.
  template <class T>
  common::Status From(const T& v) {
    auto text = Marshal(v);
    if (!text.ok()) {
      raw_.reset();
      return text.error();
    }
    raw_ = std::move(*text);
    return {};
  }
  template <class T>
  common::Status Merge(const T& v) {
    auto text = Marshal(v);
    if (!text.ok()) return text.error();
    auto patch = ParseJSON(*text);
    auto held = ParseJSON(raw_ ? *raw_ : std::string("{}"));
    if (!patch.ok() || !held.ok()) {
      raw_.reset();
      return patch.ok() ? held.error() : patch.error();
    }
    MergeObjects(*held, *patch);
    Writer w;
    w.Json(*held);
    raw_ = w.Take();
    return {};
  }

  // The string under `key` of the held object ("" when the union or the member is null or the
  // member is absent); `name` names the union when the held JSON is not an object.
  common::Result<std::string> StringMember(const char* key, const char* name) const;

  // The held value read as the alternative of Value whose entry in `kinds` is `kind`.
  template <class Value>
  common::Result<Value> ByDiscriminator(const common::Result<std::string>& kind,
                                        const std::array<const char*, std::variant_size_v<Value>>& kinds) const {
    if (!kind.ok()) return kind.error();
    return Pick<Value, 0>(*kind, kinds);
  }

  std::optional<std::string> raw_;

 private:
  template <class Value, size_t I>
  common::Result<Value> Pick(const std::string& kind,
                             [[maybe_unused]] const std::array<const char*, std::variant_size_v<Value>>& kinds) const {
    if constexpr (I == std::variant_size_v<Value>) {
      return common::Error("unknown discriminator value: " + kind);
    } else {
      if (kind != kinds[I]) return Pick<Value, I + 1>(kind, kinds);
      auto r = As<std::variant_alternative_t<I, Value>>();
      if (!r.ok()) return r.error();
      return Value(std::in_place_index<I>, std::move(*r));
    }
  }
};

}  // namespace openapi
