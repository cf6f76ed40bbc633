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
#include <optional>
#include <string>
#include <string_view>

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
    if (raw_) w.RawJSON(*raw_);
    else w.Null();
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

  std::optional<std::string> raw_;
};

}  // namespace openapi
