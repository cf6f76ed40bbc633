#pragma once
// Conversions between the newer-style framework's typed values and plain data: sequences
// (std::optional<std::vector<T>>), string-keyed maps (std::optional<std::map<std::string, T>>) and
// records (std::optional<T>). Absent (nullopt) stands for a null value, present-and-empty for a
// known empty one.
//
// Every function reports problems by adding to the caller's diagnostics and never fails by itself.
// Problems found by the framework's own conversion are reported at the path of the whole value;
// element functions get each element's own path in their meta record.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "internal/utils/answerform.h"
#include "internal/utils/diags.h"
#include "internal/utils/jsontext.h"
#include "libs/common/context.h"
#include "libs/framework/jsontypes/jsontypes.h"
#include "libs/framework/types/types.h"

namespace utils {

template <class T>
using Slice = std::optional<std::vector<T>>;
template <class T>
using StringMap = std::optional<std::map<std::string, T>>;

// What an element function learns about the element it converts.
struct ListMeta {
  const common::Context& Context;
  int64_t Index;
  framework::path::Path Path;  // the given path with this index appended
  framework::diag::Diagnostics& Diags;
};
struct MapMeta {
  const common::Context& Context;
  std::string Key;
  framework::path::Path Path;  // the given path with this key appended
  framework::diag::Diagnostics& Diags;
};
struct ObjectMeta {
  const common::Context& Context;
  framework::path::Path Path;  // the given path unchanged
  framework::diag::Diagnostics& Diags;
};

// Neither null nor unknown.
template <class V>
bool IsKnown(const V& v) {
  return !v.IsNull() && !v.IsUnknown();
}

namespace detail {
inline void AddAt(framework::diag::Diagnostics& diags, const framework::diag::Diagnostics& found,
                  const framework::path::Path& p) {
  diags.Append(ConvertToAttrDiags(found, p));
}
template <class F, class In, class Meta>
using Out = std::decay_t<std::invoke_result_t<F, const In&, Meta>>;
}  // namespace detail

// ---- reading framework values -----------------------------------------------------------------

// The list's elements as T (a framework value, a plain type or a model); absent when the list is
// null or unknown. Present even when the conversion reported errors.
template <class T>
Slice<T> ListTypeAs(const common::Context& ctx, const framework::types::List& value, const framework::path::Path& p,
                    framework::diag::Diagnostics& diags) {
  if (!IsKnown(value)) return std::nullopt;
  std::vector<T> out;
  detail::AddAt(diags, value.ElementsAs(ctx, &out, false), p);
  return out;
}

template <class T>
StringMap<T> MapTypeAs(const common::Context& ctx, const framework::types::Map& value, const framework::path::Path& p,
                       framework::diag::Diagnostics& diags) {
  if (!IsKnown(value)) return std::nullopt;
  std::map<std::string, T> out;
  detail::AddAt(diags, value.ElementsAs(ctx, &out, false), p);
  return out;
}

template <class T>
std::optional<T> ObjectTypeAs(const common::Context& ctx, const framework::types::Object& value,
                              const framework::path::Path& p, framework::diag::Diagnostics& diags) {
  if (!IsKnown(value)) return std::nullopt;
  T out{};
  detail::AddAt(diags, value.As(ctx, &out, {}), p);
  return out;
}

// The JSON object held by a normalized text as a map of T (decoded with nlohmann's from_json, or
// kept as nlohmann::json); absent for null, unknown, the literal null and undecodable text.
template <class T>
StringMap<T> NormalizedTypeToMap(const framework::jsontypes::Normalized& value, const framework::path::Path& p,
                                 framework::diag::Diagnostics& diags) {
  if (!IsKnown(value)) return std::nullopt;
  nlohmann::json j;
  framework::diag::Diagnostics found = value.Unmarshal(&j);
  if (found.HasError() || j.is_null()) {
    detail::AddAt(diags, found, p);
    return std::nullopt;
  }
  std::map<std::string, T> out;
  if (!j.is_object()) {
    found.AddError("Normalized JSON Unmarshal Error",
                   std::string("cannot decode a JSON ") + j.type_name() + " into a map of values");
    detail::AddAt(diags, found, p);
    return std::nullopt;
  }
  try {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if constexpr (std::is_same_v<T, nlohmann::json>)
        out.emplace(it.key(), it.value());
      else
        out.emplace(it.key(), it.value().template get<T>());
    }
  } catch (const std::exception& e) {
    found.AddError("Normalized JSON Unmarshal Error", e.what());
    detail::AddAt(diags, found, p);
    return std::nullopt;
  }
  detail::AddAt(diags, found, p);
  return out;
}

// ---- element-wise transforms ------------------------------------------------------------------

// f(const T1&, ListMeta) -> T2, for every element in order, whatever f reports.
template <class T1, class F>
auto TransformSlice(const common::Context& ctx, const Slice<T1>& in, const framework::path::Path& p,
                    framework::diag::Diagnostics& diags, F&& f) -> Slice<detail::Out<F, T1, ListMeta>> {
  using T2 = detail::Out<F, T1, ListMeta>;
  if (!in) return std::nullopt;
  std::vector<T2> out;
  out.reserve(in->size());
  for (size_t i = 0; i < in->size(); ++i) {
    const auto index = static_cast<int64_t>(i);
    out.push_back(f((*in)[i], ListMeta{ctx, index, p.AtListIndex(index), diags}));
  }
  return out;
}

// f(const T1&, ListMeta) -> std::pair<std::string, T2>; a later element with the same key wins.
template <class T1, class F>
auto TransformSliceToMap(const common::Context& ctx, const Slice<T1>& in, const framework::path::Path& p,
                         framework::diag::Diagnostics& diags, F&& f)
    -> StringMap<typename detail::Out<F, T1, ListMeta>::second_type> {
  using T2 = typename detail::Out<F, T1, ListMeta>::second_type;
  if (!in) return std::nullopt;
  std::map<std::string, T2> out;
  for (size_t i = 0; i < in->size(); ++i) {
    const auto index = static_cast<int64_t>(i);
    auto [key, value] = f((*in)[i], ListMeta{ctx, index, p.AtListIndex(index), diags});
    out.insert_or_assign(std::move(key), std::move(value));
  }
  return out;
}

// f(const T1&, MapMeta) -> T2 for every entry, under the same key.
template <class T1, class F>
auto TransformMap(const common::Context& ctx, const StringMap<T1>& in, const framework::path::Path& p,
                  framework::diag::Diagnostics& diags, F&& f) -> StringMap<detail::Out<F, T1, MapMeta>> {
  using T2 = detail::Out<F, T1, MapMeta>;
  if (!in) return std::nullopt;
  std::map<std::string, T2> out;
  for (const auto& [key, value] : *in) out.emplace(key, f(value, MapMeta{ctx, key, p.AtMapKey(key), diags}));
  return out;
}

// f(const T1&, MapMeta) -> T2 for every entry, in the map's order (which callers must not rely on).
template <class T1, class F>
auto TransformMapToSlice(const common::Context& ctx, const StringMap<T1>& in, const framework::path::Path& p,
                         framework::diag::Diagnostics& diags, F&& f) -> Slice<detail::Out<F, T1, MapMeta>> {
  using T2 = detail::Out<F, T1, MapMeta>;
  if (!in) return std::nullopt;
  std::vector<T2> out;
  out.reserve(in->size());
  for (const auto& [key, value] : *in) out.push_back(f(value, MapMeta{ctx, key, p.AtMapKey(key), diags}));
  return out;
}

template <class T1, class F>
auto TransformObject(const common::Context& ctx, const std::optional<T1>& in, const framework::path::Path& p,
                     framework::diag::Diagnostics& diags, F&& f) -> std::optional<detail::Out<F, T1, ObjectMeta>> {
  if (!in) return std::nullopt;
  return f(*in, ObjectMeta{ctx, p, diags});
}

// ---- reading and transforming -----------------------------------------------------------------
// Absent when the value is not known or when the diagnostics hold an error after reading (also one
// the caller added before); the element function is then never called.

template <class T1, class F>
auto ListTypeToSlice(const common::Context& ctx, const framework::types::List& value, const framework::path::Path& p,
                     framework::diag::Diagnostics& diags, F&& f) -> Slice<detail::Out<F, T1, ListMeta>> {
  if (!IsKnown(value)) return std::nullopt;
  auto read = ListTypeAs<T1>(ctx, value, p, diags);
  if (diags.HasError()) return std::nullopt;
  return TransformSlice<T1>(ctx, read, p, diags, std::forward<F>(f));
}

template <class T1, class F>
auto ListTypeToMap(const common::Context& ctx, const framework::types::List& value, const framework::path::Path& p,
                   framework::diag::Diagnostics& diags, F&& f)
    -> StringMap<typename detail::Out<F, T1, ListMeta>::second_type> {
  if (!IsKnown(value)) return std::nullopt;
  auto read = ListTypeAs<T1>(ctx, value, p, diags);
  if (diags.HasError()) return std::nullopt;
  return TransformSliceToMap<T1>(ctx, read, p, diags, std::forward<F>(f));
}

template <class T1, class F>
auto MapTypeToMap(const common::Context& ctx, const framework::types::Map& value, const framework::path::Path& p,
                  framework::diag::Diagnostics& diags, F&& f) -> StringMap<detail::Out<F, T1, MapMeta>> {
  if (!IsKnown(value)) return std::nullopt;
  auto read = MapTypeAs<T1>(ctx, value, p, diags);
  if (diags.HasError()) return std::nullopt;
  return TransformMap<T1>(ctx, read, p, diags, std::forward<F>(f));
}

template <class T1, class F>
auto ObjectTypeToStruct(const common::Context& ctx, const framework::types::Object& value,
                        const framework::path::Path& p, framework::diag::Diagnostics& diags, F&& f)
    -> std::optional<detail::Out<F, T1, ObjectMeta>> {
  if (!IsKnown(value)) return std::nullopt;
  auto read = ObjectTypeAs<T1>(ctx, value, p, diags);
  if (diags.HasError()) return std::nullopt;
  return TransformObject<T1>(ctx, read, p, diags, std::forward<F>(f));
}

// The texts of a list of strings; a null or unknown element gives "".
Slice<std::string> ListTypeToSlice_String(const common::Context& ctx, const framework::types::List& value,
                                          const framework::path::Path& p, framework::diag::Diagnostics& diags);

// ---- writing framework values -----------------------------------------------------------------

// Absent gives the null list of `element`; otherwise the transformed elements as a known list.
template <class T1, class F>
framework::types::List SliceToListType(const common::Context& ctx, const Slice<T1>& in,
                                       const framework::attr::Type& element, const framework::path::Path& p,
                                       framework::diag::Diagnostics& diags, F&& f) {
  if (!in) return framework::types::ListNull(element);
  auto elems = TransformSlice<T1>(ctx, in, p, diags, std::forward<F>(f));
  auto [list, found] = framework::types::ListValueFrom(ctx, element, *elems);
  detail::AddAt(diags, found, p);
  return list;
}

template <class T1, class F>
framework::types::Map MapToMapType(const common::Context& ctx, const StringMap<T1>& in,
                                   const framework::attr::Type& element, const framework::path::Path& p,
                                   framework::diag::Diagnostics& diags, F&& f) {
  if (!in) return framework::types::MapNull(element);
  auto elems = TransformMap<T1>(ctx, in, p, diags, std::forward<F>(f));
  auto [map, found] = framework::types::MapValueFrom(ctx, element, *elems);
  detail::AddAt(diags, found, p);
  return map;
}

template <class T1, class F>
framework::types::Object StructToObjectType(const common::Context& ctx, const std::optional<T1>& in,
                                            const framework::types::AttrTypes& attrTypes,
                                            const framework::path::Path& p, framework::diag::Diagnostics& diags,
                                            F&& f) {
  if (!in) return framework::types::ObjectNull(attrTypes);
  auto record = TransformObject<T1>(ctx, in, p, diags, std::forward<F>(f));
  auto [object, found] = framework::types::ObjectValueFrom(ctx, attrTypes, *record);
  detail::AddAt(diags, found, p);
  return object;
}

// The framework's own conversion of a sequence (null list when absent).
template <class T>
framework::types::List ListValueFrom(const common::Context& ctx, const Slice<T>& in,
                                     const framework::attr::Type& element, const framework::path::Path& p,
                                     framework::diag::Diagnostics& diags) {
  auto [list, found] = framework::types::ListValueFrom(ctx, element, in);
  detail::AddAt(diags, found, p);
  return list;
}

framework::types::List SliceToListType_String(const common::Context& ctx, const Slice<std::string>& in,
                                              const framework::path::Path& p, framework::diag::Diagnostics& diags);

// Compact JSON of one element (nlohmann::json, or any type nlohmann can convert): keys in
// ascending byte order, <, > and & escaped.
struct DefaultJsonEncoder {
  template <class T>
  common::Result<std::string> operator()(const T& v) const {
    try {
      if constexpr (std::is_same_v<T, nlohmann::json>)
        return EncodeFreeValue(v);
      else
        return EncodeFreeValue(nlohmann::json(v));
    } catch (const std::exception& e) {
      return common::Error(e.what());
    }
  }
};

// The map as compact JSON object text (keys in ascending byte order); null when absent. `encode`
// writes one element (records keep their declared field order when their encoder does); a failure
// is reported as "marshal failure" and leaves the text empty.
template <class T, class Encode = DefaultJsonEncoder>
framework::jsontypes::Normalized MapToNormalizedType(const StringMap<T>& in, const framework::path::Path& p,
                                                     framework::diag::Diagnostics& diags, Encode encode = {}) {
  if (!in) return framework::jsontypes::NewNormalizedNull();
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : *in) {
    common::Result<std::string> text = encode(value);
    if (!text.ok()) {
      diags.AddAttributeError(p, "marshal failure", text.error().message());
      return framework::jsontypes::NewNormalizedValue("");
    }
    if (!first) out.push_back(',');
    first = false;
    AppendJsonString(out, key);
    out.push_back(':');
    out += text.value();
  }
  out.push_back('}');
  return framework::jsontypes::NewNormalizedValue(std::move(out));
}

// A text the server holds as "" once cleared: "" reads as none (null) unless `kept` (the plan's or
// the prior state's value) is "" too, so that a written "" stands and a cleared text is gone.
inline framework::types::String AnsweredText(const framework::types::String& kept,
                                             const std::optional<std::string>& answered) {
  const bool keptEmpty = IsKnown(kept) && kept.ValueString().empty();
  if (!answered || (answered->empty() && !keptEmpty)) return framework::types::StringNull();
  return framework::types::StringValue(*answered);
}

// ---- answers kept to what the configuration wrote (the typed side of answerform.h) ----------------

// `answered` kept to what `kept` (the plan's or the prior state's value of one attribute) sets: of
// objects and maps only the members and keys that `kept` holds non-null, recursively. A null member
// of `kept` stays null (the configuration left it to the server, so what the server fills in there
// is no change); a set member the answer changed or dropped takes the answer. `kept` itself when
// the answer means it; without a wholly known, non-null `kept` the whole answer.
// Keys of a map and members only the answer holds reach the state but where `rewrites` says the
// server fills them in (utils::FillsIn, by the JSON form's paths: a map's keys and an object's
// attributes are its members).
framework::attr::Value KeepConfiguredValue(const framework::attr::Value& kept, const framework::attr::Value& answered,
                                           AnswerRewrites rewrites = {});
// Whether `state` means `config` as KeepConfiguredValue reads it: `config` comes back from it.
bool ValueMeansConfigured(const framework::attr::Value& config, const framework::attr::Value& state,
                          AnswerRewrites rewrites = {});

}  // namespace utils
