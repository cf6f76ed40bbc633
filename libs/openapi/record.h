#pragma once
// The table-driven record codec of the generated clients.
//
// A record is a plain struct with public members; its table (`Describe`) names each member with
// its JSON key and presence, and one generic reader and writer serve every record:
//
//   struct Schedule { std::optional<std::string> Interval; static const openapi::RecordDesc& Describe(); };
//   const openapi::RecordDesc& Schedule::Describe() {
//     static const auto d = openapi::Record<Schedule>("Schedule", openapi::KeyOrder::Sorted)
//                               .Opt(&Schedule::Interval, "interval").Build();
//     return d;
//   }
//
// Presences and how a member holds them:
//   required           T (a list, JSON object or map: std::optional<...>, written as null when absent)
//   optional           std::optional<T>                written only when present
//   nullable           Nullable<T>                     written only when set, null or value
//   required nullable  Nullable<T>                     always written, null unless set to a value
//                      or T held by value              always written; null reads as T{} (not set)
// Member types: std::string, bool, int32_t, int64_t, float (32-bit, shortest form), double, Time,
// nlohmann::json (JSON object or any JSON value), enums (StringEnum), nested records, std::vector,
// std::map<std::string, X>, std::optional<X> as a list element (null elements), and union wrappers
// (types with their own ReadJSON/WriteJSON).
//
// Reading is lenient: keys match exactly, else ignoring ASCII letter case; undeclared keys are
// dropped (or kept, for a record with additional properties, which matches exactly only); missing
// keys leave members as they were; a value of the wrong JSON kind fails the whole body.
// JSON null leaves an optional or nullable member without a value; a required member hands it to
// its type, and where the type refuses it (an enum, a one-of union) the error names the member.
#include <algorithm>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "libs/common/result.h"
#include "libs/openapi/json.h"

namespace openapi {

enum class Presence { Required, Optional, Nullable, RequiredNullable };
enum class KeyOrder { Sorted, Declared };

// Unset, set to null, or set to a value.
template <class T>
class Nullable {
 public:
  Nullable() = default;
  const T* Get() const { return value_ ? &*value_ : nullptr; }
  void Set(T v) {
    value_ = std::move(v);
    set_ = true;
  }
  void SetNull() {
    value_.reset();
    set_ = true;
  }
  void Unset() {
    value_.reset();
    set_ = false;
  }
  bool IsSet() const { return set_; }
  bool IsNull() const { return set_ && !value_; }
  bool operator==(const Nullable&) const = default;

 private:
  std::optional<T> value_;
  bool set_ = false;
};

// A named string type with allowed values, tested when read:
//   struct NotifyWhen : openapi::StringEnum<NotifyWhen> {
//     using StringEnum::StringEnum;
//     static constexpr const char* kName = "NotifyWhen";
//     static constexpr std::array<const char*, 3> kValues = {...};
//   };
template <class Derived>
struct StringEnum {
  std::string value;
  StringEnum() = default;
  StringEnum(std::string v) : value(std::move(v)) {}  // NOLINT: a text converts
  StringEnum(const char* v) : value(v) {}             // NOLINT
  bool IsValid() const {
    for (const char* a : Derived::kValues)
      if (value == a) return true;
    return false;
  }
  std::shared_ptr<Derived> Ptr() const { return std::make_shared<Derived>(static_cast<const Derived&>(*this)); }
  bool operator==(const StringEnum&) const = default;
  bool operator==(std::string_view s) const { return value == s; }
};

class RecordDesc;

// A member that a record of a family does not have (see Record::Auto).
struct NoField {
  bool operator==(const NoField&) const = default;
};

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsNullable : std::false_type {};
template <class T>
struct IsNullable<Nullable<T>> : std::true_type {};
template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<decltype(T::Describe())>> : std::true_type {};
template <class T, class = void>
struct IsCustom : std::false_type {};
template <class T>
struct IsCustom<T, std::void_t<decltype(std::declval<T&>().ReadJSON(std::declval<const nlohmann::json&>())),
                               decltype(std::declval<const T&>().WriteJSON(std::declval<Writer&>()))>>
    : std::true_type {};
template <class T, class = void>
struct IsEnum : std::false_type {};
template <class T>
struct IsEnum<T, std::void_t<decltype(T::kValues), decltype(T::kName)>> : std::true_type {};

common::Error TypeError(const nlohmann::json& v, std::string_view type);
}  // namespace detail

common::Status WriteRecord(const RecordDesc& d, const void* rec, Writer& w);
common::Status ReadRecord(const RecordDesc& d, void* rec, const nlohmann::json& v);
// The keys of the required members (not the required nullable ones) that `v` lacks or gives as
// null, in declared order; every one when `v` is no object. Reading leaves such a member blank
// (the empty text, false, no list), which looks like a value; whether an answer must hold them is
// its caller's judgement, so reading itself does not fail.
std::vector<std::string> MissingRequired(const RecordDesc& d, const nlohmann::json& v);

// Read and write one value of type T. Read is never given JSON null except where noted
// (`ReadNull`: what a member held by value does with null).
template <class T, class = void>
struct Codec;

template <>
struct Codec<std::string> {
  static void Write(Writer& w, const std::string& v) { w.String(v); }
  static common::Status Read(const nlohmann::json& j, std::string& v) {
    if (!j.is_string()) return detail::TypeError(j, "string");
    v = j.get<std::string>();
    return {};
  }
  static common::Status ReadNull(std::string&) { return {}; }
};
template <>
struct Codec<bool> {
  static void Write(Writer& w, bool v) { w.Bool(v); }
  static common::Status Read(const nlohmann::json& j, bool& v) {
    if (!j.is_boolean()) return detail::TypeError(j, "bool");
    v = j.get<bool>();
    return {};
  }
  static common::Status ReadNull(bool&) { return {}; }
};
common::Status ReadInteger(const nlohmann::json& j, int64_t lo, int64_t hi, std::string_view type, int64_t& out);
template <>
struct Codec<int32_t> {
  static void Write(Writer& w, int32_t v) { w.Int(v); }
  static common::Status Read(const nlohmann::json& j, int32_t& v) {
    int64_t x = 0;
    auto st = ReadInteger(j, INT32_MIN, INT32_MAX, "int32", x);
    if (st.ok()) v = static_cast<int32_t>(x);
    return st;
  }
  static common::Status ReadNull(int32_t&) { return {}; }
};
template <>
struct Codec<int64_t> {
  static void Write(Writer& w, int64_t v) { w.Int(v); }
  static common::Status Read(const nlohmann::json& j, int64_t& v) {
    return ReadInteger(j, INT64_MIN, INT64_MAX, "int64", v);
  }
  static common::Status ReadNull(int64_t&) { return {}; }
};
common::Status ReadFloat(const nlohmann::json& j, bool single, double& out);
template <>
struct Codec<float> {
  static void Write(Writer& w, float v) { w.Float32(v); }
  static common::Status Read(const nlohmann::json& j, float& v) {
    double x = 0;
    auto st = ReadFloat(j, true, x);
    if (st.ok()) v = static_cast<float>(x);
    return st;
  }
  static common::Status ReadNull(float&) { return {}; }
};
template <>
struct Codec<double> {
  static void Write(Writer& w, double v) { w.Float64(v); }
  static common::Status Read(const nlohmann::json& j, double& v) { return ReadFloat(j, false, v); }
  static common::Status ReadNull(double&) { return {}; }
};
template <>
struct Codec<Time> {
  static void Write(Writer& w, const Time& v) {
    auto s = v.Format();
    if (!s.ok()) {
      w.Fail(s.error());
      w.Null();
      return;
    }
    w.String(*s);
  }
  static common::Status Read(const nlohmann::json& j, Time& v);
  static common::Status ReadNull(Time&) { return {}; }
};
// JSON object or any JSON value, kept as generic JSON (numbers as read).
template <>
struct Codec<nlohmann::json> {
  static void Write(Writer& w, const nlohmann::json& v) { w.Json(v); }
  static common::Status Read(const nlohmann::json& j, nlohmann::json& v) {
    v = j;
    return {};
  }
  static common::Status ReadNull(nlohmann::json& v) {
    v = nullptr;
    return {};
  }
};

template <class T>
struct Codec<T, std::enable_if_t<detail::IsEnum<T>::value>> {
  static void Write(Writer& w, const T& v) { w.String(v.value); }
  static common::Status Read(const nlohmann::json& j, T& v) {
    if (!j.is_string()) return detail::TypeError(j, T::kName);
    return Check(j.get<std::string>(), v);
  }
  // Null reads as the empty text, which few enumerations allow.
  static common::Status ReadNull(T& v) {
    if (Check("", v).ok()) return {};
    return common::Error(std::string("null is not a valid ") + T::kName);
  }
  static common::Status Check(std::string s, T& v) {
    for (const char* a : T::kValues) {
      if (s == a) {
        v.value = std::move(s);
        return {};
      }
    }
    return common::Error(s + " is not a valid " + T::kName);
  }
};

template <class T>
struct Codec<T, std::enable_if_t<detail::IsRecord<T>::value>> {
  static void Write(Writer& w, const T& v) {
    auto st = WriteRecord(T::Describe(), &v, w);
    if (!st.ok()) w.Fail(st.error());
  }
  static common::Status Read(const nlohmann::json& j, T& v) { return ReadRecord(T::Describe(), &v, j); }
  static common::Status ReadNull(T&) { return {}; }
};

// Union wrappers and raw-JSON holders read and write themselves, null included.
template <class T>
struct Codec<T, std::enable_if_t<detail::IsCustom<T>::value && !detail::IsRecord<T>::value>> {
  static void Write(Writer& w, const T& v) {
    size_t before = w.out().size();
    auto st = v.WriteJSON(w);
    if (!st.ok()) w.Fail(st.error());
    // A wrapper that holds none of its choices writes nothing, which is no JSON value.
    if (w.out().size() == before)
      w.Fail(common::Error("json: error calling MarshalJSON: unexpected end of JSON input"));
  }
  static common::Status Read(const nlohmann::json& j, T& v) { return v.ReadJSON(j); }
  static common::Status ReadNull(T& v) { return v.ReadJSON(nlohmann::json()); }
};

template <class T>
struct Codec<std::vector<T>> {
  static void Write(Writer& w, const std::vector<T>& v) {
    w.Raw("[");
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) w.Raw(",");
      Codec<T>::Write(w, v[i]);
    }
    w.Raw("]");
  }
  static common::Status Read(const nlohmann::json& j, std::vector<T>& v) {
    if (!j.is_array()) return detail::TypeError(j, "array");
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      auto st = j[i].is_null() ? Codec<T>::ReadNull(out[i]) : Codec<T>::Read(j[i], out[i]);
      if (!st.ok()) return st;
    }
    v = std::move(out);
    return {};
  }
  static common::Status ReadNull(std::vector<T>& v) {
    v.clear();
    return {};
  }
};

template <class T>
struct Codec<std::map<std::string, T>> {
  static void Write(Writer& w, const std::map<std::string, T>& v) {
    w.Raw("{");
    bool first = true;
    for (const auto& [k, e] : v) {
      if (!first) w.Raw(",");
      first = false;
      w.String(k);
      w.Raw(":");
      Codec<T>::Write(w, e);
    }
    w.Raw("}");
  }
  static common::Status Read(const nlohmann::json& j, std::map<std::string, T>& v) {
    if (!j.is_object()) return detail::TypeError(j, "map");
    for (const auto& [k, e] : j.items()) {
      T item{};
      auto st = e.is_null() ? Codec<T>::ReadNull(item) : Codec<T>::Read(e, item);
      if (!st.ok()) return st;
      v[k] = std::move(item);
    }
    return {};
  }
  static common::Status ReadNull(std::map<std::string, T>& v) {
    v.clear();
    return {};
  }
};

// A list element that may be null.
template <class T>
struct Codec<std::optional<T>> {
  static void Write(Writer& w, const std::optional<T>& v) {
    if (v)
      Codec<T>::Write(w, *v);
    else
      w.Null();
  }
  static common::Status Read(const nlohmann::json& j, std::optional<T>& v) {
    T item{};
    auto st = Codec<T>::Read(j, item);
    if (st.ok()) v = std::move(item);
    return st;
  }
  static common::Status ReadNull(std::optional<T>& v) {
    v.reset();
    return {};
  }
};

// ------------------------------------------------------------------------------ record tables

struct MemberDesc {
  std::string key;
  Presence presence;
  std::function<bool(const void*)> written;  // whether the member goes out
  std::function<void(const void*, Writer&)> write;
  std::function<common::Status(void*, const nlohmann::json&)> read;  // null included
};

class RecordDesc {
 public:
  std::string name;
  KeyOrder order = KeyOrder::Sorted;
  std::vector<MemberDesc> members;
  // Records with additional properties: the map of undeclared keys, read and written with the
  // members; such a record matches keys exactly only.
  std::function<std::map<std::string, nlohmann::json>*(void*)> additional;
  std::function<const std::map<std::string, nlohmann::json>*(const void*)> additional_const;
  // The dashboard-app form of additional properties: unknown keys of one read replace the map
  // (a read without unknown keys keeps it), an additional property written under a declared key
  // replaces that member, and failures name the member's key ("error reading 'hosts': ...").
  bool additional_replaces = false;

  // Built once: the written order and the key lookups.
  void Index();
  std::vector<size_t> sorted;
  std::unordered_map<std::string, size_t> exact;
  std::unordered_map<std::string, size_t> folded;
};

template <class R>
class Record {
 public:
  Record(std::string name, KeyOrder order) {
    d_.name = std::move(name);
    d_.order = order;
  }

  template <class T>
  Record& Req(T R::*m, std::string key) {
    d_.members.push_back(MemberDesc{std::move(key), Presence::Required, [](const void*) { return true; },
                                    [m](const void* r, Writer& w) { Codec<T>::Write(w, static_cast<const R*>(r)->*m); },
                                    [m](void* r, const nlohmann::json& j) {
                                      T& f = static_cast<R*>(r)->*m;
                                      return j.is_null() ? Codec<T>::ReadNull(f) : Codec<T>::Read(j, f);
                                    }});
    return *this;
  }
  // A required list, JSON object or map: absent is written as null.
  template <class T>
  Record& Req(std::optional<T> R::*m, std::string key) {
    AddOptional(m, std::move(key), Presence::Required);
    return *this;
  }
  template <class T>
  Record& Opt(std::optional<T> R::*m, std::string key) {
    AddOptional(m, std::move(key), Presence::Optional);
    return *this;
  }
  template <class T>
  Record& Nul(Nullable<T> R::*m, std::string key) {
    AddNullable(m, std::move(key), Presence::Nullable);
    return *this;
  }
  template <class T>
  Record& ReqNul(Nullable<T> R::*m, std::string key) {
    AddNullable(m, std::move(key), Presence::RequiredNullable);
    return *this;
  }
  // A member held by value (an enum, a union, a record) that answers may give as null: always
  // written; null reads as not set (the type's empty value) and never reaches the member's own
  // reading, which may refuse it.
  template <class T>
  Record& ReqNul(T R::*m, std::string key) {
    static_assert(!detail::IsOptional<T>::value, "an optional member is read as absent by null already");
    d_.members.push_back(MemberDesc{std::move(key), Presence::RequiredNullable, [](const void*) { return true; },
                                    [m](const void* r, Writer& w) { Codec<T>::Write(w, static_cast<const R*>(r)->*m); },
                                    [m](void* r, const nlohmann::json& j) {
                                      T& f = static_cast<R*>(r)->*m;
                                      if (!j.is_null()) return Codec<T>::Read(j, f);
                                      f = T{};
                                      return common::Status{};
                                    }});
    return *this;
  }
  Record& Additional(std::map<std::string, nlohmann::json> R::*m) {
    d_.additional = [m](void* r) { return &(static_cast<R*>(r)->*m); };
    d_.additional_const = [m](const void* r) { return &(static_cast<const R*>(r)->*m); };
    return *this;
  }
  // Additional properties in the dashboard-app form (see RecordDesc::additional_replaces).
  Record& AdditionalProperties(std::map<std::string, nlohmann::json> R::*m) {
    Additional(m);
    d_.additional_replaces = true;
    return *this;
  }
  RecordDesc Build() {
    d_.Index();
    return std::move(d_);
  }
  // A member whose presence follows from its holder type: a plain value or std::optional<JSON>
  // is required (absent JSON written as null), another std::optional is optional, Nullable is
  // required nullable, NoField is no member at all.
  template <class T>
  Record& Auto(T R::*m, std::string key) {
    if constexpr (std::is_same_v<T, NoField>) {
    } else if constexpr (detail::IsOptional<T>::value && !std::is_same_v<T, std::optional<nlohmann::json>>) {
      Opt(m, std::move(key));
    } else if constexpr (detail::IsNullable<T>::value) {
      ReqNul(m, std::move(key));
    } else {
      Req(m, std::move(key));
    }
    return *this;
  }

 private:
  template <class T>
  void AddOptional(std::optional<T> R::*m, std::string key, Presence p) {
    const bool required = p == Presence::Required;
    d_.members.push_back(
        MemberDesc{std::move(key), p,
                   [m, required](const void* r) { return required || (static_cast<const R*>(r)->*m).has_value(); },
                   [m](const void* r, Writer& w) {
                     const auto& f = static_cast<const R*>(r)->*m;
                     if (f)
                       Codec<T>::Write(w, *f);
                     else
                       w.Null();
                   },
                   [m](void* r, const nlohmann::json& j) -> common::Status {
                     auto& f = static_cast<R*>(r)->*m;
                     if (j.is_null()) {
                       f.reset();
                       return {};
                     }
                     T v = f ? std::move(*f) : T{};
                     auto st = Codec<T>::Read(j, v);
                     f = std::move(v);
                     return st;
                   }});
  }
  template <class T>
  void AddNullable(Nullable<T> R::*m, std::string key, Presence p) {
    const bool always = p == Presence::RequiredNullable;
    d_.members.push_back(MemberDesc{
        std::move(key), p, [m, always](const void* r) { return always || (static_cast<const R*>(r)->*m).IsSet(); },
        [m](const void* r, Writer& w) {
          const auto& f = static_cast<const R*>(r)->*m;
          if (f.Get())
            Codec<T>::Write(w, *f.Get());
          else
            w.Null();
        },
        [m](void* r, const nlohmann::json& j) -> common::Status {
          auto& f = static_cast<R*>(r)->*m;
          f.SetNull();  // marked set whatever the input
          if (j.is_null()) return {};
          T v{};
          auto st = Codec<T>::Read(j, v);
          if (st.ok()) f.Set(std::move(v));
          return st;
        }});
  }
  RecordDesc d_;
};

// ------------------------------------------------------------------------------ whole values

template <class T>
common::Result<std::string> Marshal(const T& v) {
  Writer w;
  Codec<T>::Write(w, v);
  if (!w.status().ok()) return w.status().error();
  return w.Take();
}

template <class T>
common::Status UnmarshalValue(const nlohmann::json& j, T& v) {
  return j.is_null() ? Codec<T>::ReadNull(v) : Codec<T>::Read(j, v);
}

// Reads a whole body into `v`; the target may be partly filled on failure.
template <class T>
common::Status Unmarshal(std::string_view text, T& v) {
  auto j = ParseJSON(text);
  if (!j.ok()) return j.error();
  return UnmarshalValue(*j, v);
}

// The map form of a record: the members that are written, under their keys.
template <class T>
common::Result<nlohmann::json> ToMap(const T& v) {
  auto text = Marshal(v);
  if (!text.ok()) return text.error();
  return ParseJSON(*text);
}

// ------------------------------------------------------------------------------ accessors
// One generic set serves every record and member: Get, GetOk, Has, Set, SetNil and Unset, each
// taking the record (or a pointer that may be null, for an absent record) and the member.

template <class R, class T>
T Get(const R* r, T R::*m) {
  return r ? r->*m : T{};
}
template <class R, class T>
T Get(const R* r, std::optional<T> R::*m) {
  return r && (r->*m) ? *(r->*m) : T{};
}
template <class R, class T>
T Get(const R* r, Nullable<T> R::*m) {
  return r && (r->*m).Get() ? *(r->*m).Get() : T{};
}
template <class R, class M>
auto Get(const R& r, M R::*m) {
  return Get(&r, m);
}

// A pointer to the stored value and whether the member holds one (a required member always does;
// a nullable one answers whether it is set, with no pointer when null).
template <class R, class T>
std::pair<const T*, bool> GetOk(const R* r, T R::*m) {
  return r ? std::pair<const T*, bool>{&(r->*m), true} : std::pair<const T*, bool>{nullptr, false};
}
template <class R, class T>
std::pair<const T*, bool> GetOk(const R* r, std::optional<T> R::*m) {
  if (!r || !(r->*m)) return {nullptr, false};
  return {&*(r->*m), true};
}
template <class R, class T>
std::pair<const T*, bool> GetOk(const R* r, Nullable<T> R::*m) {
  if (!r) return {nullptr, false};
  return {(r->*m).Get(), (r->*m).IsSet()};
}
template <class R, class M>
auto GetOk(const R& r, M R::*m) {
  return GetOk(&r, m);
}

template <class R, class T>
bool Has(const R* r, std::optional<T> R::*m) {
  return r && (r->*m).has_value();
}
template <class R, class T>
bool Has(const R* r, Nullable<T> R::*m) {
  return r && (r->*m).IsSet();
}
template <class R, class M>
bool Has(const R& r, M R::*m) {
  return Has(&r, m);
}

template <class R, class T, class V>
void Set(R& r, T R::*m, V&& v) {
  r.*m = std::forward<V>(v);
}
template <class R, class T, class V>
void Set(R& r, std::optional<T> R::*m, V&& v) {
  r.*m = T(std::forward<V>(v));
}
template <class R, class T, class V>
void Set(R& r, Nullable<T> R::*m, V&& v) {
  (r.*m).Set(T(std::forward<V>(v)));
}
template <class R, class T>
void SetNil(R& r, Nullable<T> R::*m) {
  (r.*m).SetNull();
}
template <class R, class T>
void Unset(R& r, Nullable<T> R::*m) {
  (r.*m).Unset();
}

// True when there is no value: an absent optional, a null pointer, or an unset nullable.
template <class T>
bool IsNil(const std::optional<T>& v) {
  return !v.has_value();
}
template <class T>
bool IsNil(const std::shared_ptr<T>& v) {
  return !v;
}
template <class T>
bool IsNil(const T* v) {
  return v == nullptr;
}
template <class T>
bool IsNil(const Nullable<T>& v) {
  return !v.Get();
}
inline bool IsNil(std::nullptr_t) { return true; }
inline bool IsNil(const std::any& v) { return !v.has_value(); }

}  // namespace openapi
