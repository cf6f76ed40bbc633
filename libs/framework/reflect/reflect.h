#pragma once
// Conversion between framework values and plain C++ data by attribute name.
//
// Targets and sources: framework values (types::String, ..., custom value types), attr::Value,
// std::string, bool, integers, double, std::optional<T> (null <-> nullopt), std::vector<T> (list or
// set), std::map<std::string, T> (map), and models: structs that list their fields with
//
//   struct aliasModel {
//     types::String Name;
//     jsontypes::Normalized Filter;
//     TFSDK_MODEL(aliasModel, TFSDK_FIELD(Name, "name"), TFSDK_FIELD(Filter, "filter"));
//   };
//
// A model's fields must match the object's attributes exactly, unless it names a map that holds
// every other attribute by name (for attributes generated from a table rather than declared):
//
//     TFSDK_MODEL_WITH_REST(indexModel, Settings, TFSDK_FIELD(Name, "name"));
//     std::map<std::string, attr::Value> Settings;
//
// Problems become "Value Conversion Error" diagnostics at the path where they were found.
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>

#include "libs/framework/types/values.h"

#define TFSDK_FIELD(member, name) ::framework::reflect::MakeField(name, &TfsdkSelf::member)
#define TFSDK_MODEL(Type, ...) \
  using TfsdkSelf = Type;      \
  static auto TfsdkFields() { return std::make_tuple(__VA_ARGS__); }
#define TFSDK_MODEL_WITH_REST(Type, rest, ...)                     \
  TFSDK_MODEL(Type, __VA_ARGS__)                                   \
  static constexpr auto TfsdkRest() { return &TfsdkSelf::rest; }

namespace framework::reflect {

using Options = types::ObjectAsOptions;

template <class C, class T>
struct Field {
  const char* name;
  T C::*member;
};
template <class C, class T>
constexpr Field<C, T> MakeField(const char* name, T C::*member) {
  return {name, member};
}

template <class T>
concept Model = requires { T::TfsdkFields(); };
template <class T>
concept ModelWithRest = Model<T> && requires(T t) {
  { t.*(T::TfsdkRest()) } -> std::convertible_to<std::map<std::string, attr::Value>&>;
};
template <class T>
concept FrameworkValue = requires(const T& t, const attr::Value& v) {
  { t.ToAttrValue() } -> std::convertible_to<attr::Value>;
  T(v);
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

// The Terraform kind a framework value class holds (Dynamic: any).
template <class T>
tfplugin::tftypes::Type::Kind ValueKind() {
  using K = tfplugin::tftypes::Type::Kind;
  if constexpr (std::is_base_of_v<types::String, T>) return K::String;
  else if constexpr (std::is_base_of_v<types::Bool, T>) return K::Bool;
  else if constexpr (std::is_base_of_v<types::Int64, T> || std::is_base_of_v<types::Float64, T> ||
                     std::is_base_of_v<types::Number, T>) return K::Number;
  else if constexpr (std::is_base_of_v<types::List, T>) return K::List;
  else if constexpr (std::is_base_of_v<types::Set, T>) return K::Set;
  else if constexpr (std::is_base_of_v<types::Map, T>) return K::Map;
  else if constexpr (std::is_base_of_v<types::Object, T>) return K::Object;
  else return K::Dynamic;
}

// Demangled C++ type name for messages.
std::string TypeName(const std::type_info& t);
template <class T>
std::string TypeNameOf() {
  if constexpr (std::is_same_v<T, std::string>) return "std::string";
  else return TypeName(typeid(T));
}
void AddError(diag::Diagnostics* d, const path::Path& p, const std::string& msg);
void AddNullError(diag::Diagnostics* d, const path::Path& p, const std::string& target);
void AddUnknownError(diag::Diagnostics* d, const path::Path& p, const std::string& target);
// Names of the attributes missing on either side, as the mismatch message; empty when they agree.
std::string FieldMismatch(const std::set<std::string>& fields, const std::set<std::string>& attrs);
attr::Type AttrTypeOf(const attr::Type& objType, const std::string& name, const tfplugin::tftypes::Type& fallback);

// Made once per model type: every conversion of a model consults them.
template <Model T>
const std::set<std::string>& FieldNames() {
  static const std::set<std::string> names = [] {
    std::set<std::string> out;
    std::apply([&](const auto&... f) { (out.insert(f.name), ...); }, T::TfsdkFields());
    return out;
  }();
  return names;
}

// The mismatch message of an object whose attribute names are `keys` against the fields of T (only
// those that are fields when T keeps the rest); empty when they agree. The sets of the message are
// built only when the names disagree.
template <Model T, class Keys>
std::string ModelMismatch(const Keys& keys) {
  const auto& fields = FieldNames<T>();
  size_t matched = 0, others = 0;
  for (const auto& [k, _] : keys) {
    if (fields.count(k)) ++matched;
    else ++others;
  }
  if (matched == fields.size() && (ModelWithRest<T> || others == 0)) return {};
  std::set<std::string> attrs;
  for (const auto& [k, _] : keys) {
    if (!ModelWithRest<T> || fields.count(k)) attrs.insert(k);
  }
  return FieldMismatch(fields, attrs);
}

// ---------------------------------------------------------------------------------------- Into

template <class T>
void Into(const common::Context& ctx, const attr::Type& type, const tfplugin::tftypes::Value& v, T* target,
          const path::Path& p, const Options& o, diag::Diagnostics* d) {
  if constexpr (std::is_same_v<T, attr::Value>) {
    *target = attr::Value{type, v};
  } else if constexpr (FrameworkValue<T>) {
    auto want = ValueKind<T>();
    if (want != tfplugin::tftypes::Type::Kind::Dynamic && v.Type().kind() != want) {
      AddError(d, p, "can't convert " + v.Type().FriendlyName() + " into " + TypeNameOf<T>());
      return;
    }
    if (auto err = type.Impl().CheckValue(v)) {
      AddError(d, p, *err);
      return;
    }
    *target = T(attr::Value{type, v});
  } else if constexpr (IsOptional<T>::value) {
    if (v.IsNull() || (v.IsUnknown() && o.UnhandledUnknownAsEmpty)) {
      target->reset();
      return;
    }
    if (v.IsUnknown()) {
      AddUnknownError(d, p, TypeNameOf<T>());
      return;
    }
    typename T::value_type inner{};
    Into(ctx, type, v, &inner, p, o, d);
    *target = std::move(inner);
  } else {
    if (v.IsUnknown()) {
      if (o.UnhandledUnknownAsEmpty) *target = T{};
      else AddUnknownError(d, p, TypeNameOf<T>());
      return;
    }
    if (v.IsNull()) {
      if constexpr (IsVector<T>::value || IsStringMap<T>::value) {
        *target = T{};
      } else {
        if (o.UnhandledNullAsEmpty) *target = T{};
        else AddNullError(d, p, TypeNameOf<T>());
      }
      return;
    }
    const auto& tt = v.Type();
    if constexpr (std::is_same_v<T, std::string>) {
      if (tt.kind() != tfplugin::tftypes::Type::Kind::String)
        return AddError(d, p, "can't convert " + tt.FriendlyName() + " into std::string");
      *target = v.AsString();
    } else if constexpr (std::is_same_v<T, bool>) {
      if (tt.kind() != tfplugin::tftypes::Type::Kind::Bool)
        return AddError(d, p, "can't convert " + tt.FriendlyName() + " into bool");
      *target = v.AsBool();
    } else if constexpr (std::is_integral_v<T>) {
      if (tt.kind() != tfplugin::tftypes::Type::Kind::Number)
        return AddError(d, p, "can't convert " + tt.FriendlyName() + " into an integer");
      const auto& n = v.AsNumber();
      if (!n.IsInt64() || n.ToInt64() < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
          (n.ToInt64() > 0 && static_cast<uint64_t>(n.ToInt64()) > static_cast<uint64_t>(std::numeric_limits<T>::max()))) {
        return AddError(d, p, "can't convert " + n.ToString() + " into " + TypeNameOf<T>() + ": not an integer in range");
      }
      *target = static_cast<T>(n.ToInt64());
    } else if constexpr (std::is_floating_point_v<T>) {
      if (tt.kind() != tfplugin::tftypes::Type::Kind::Number)
        return AddError(d, p, "can't convert " + tt.FriendlyName() + " into a floating point number");
      *target = static_cast<T>(v.AsNumber().ToDouble());
    } else if constexpr (IsVector<T>::value) {
      if (!tt.IsList() && !tt.IsSet() && !tt.IsTuple()) return AddError(d, p, "can't convert " + tt.FriendlyName() + " into a sequence");
      const auto& elems = v.Elements();
      T out(elems.size());
      attr::Type et = type.ElementType();
      for (size_t i = 0; i < elems.size(); ++i) {
        path::Path ep = tt.IsSet() ? p.AtSetValue(elems[i]) : p.AtListIndex(static_cast<int64_t>(i));
        attr::Type use = tt.IsTuple() ? attr::FromTerraformType(elems[i].Type()) : et;
        Into(ctx, use, elems[i], &out[i], ep, o, d);
      }
      *target = std::move(out);
    } else if constexpr (IsStringMap<T>::value) {
      if (!tt.IsMap()) return AddError(d, p, "can't convert " + tt.FriendlyName() + " into a map");
      T out;
      attr::Type et = type.ElementType();
      for (const auto& [k, e] : v.MapElements()) Into(ctx, et, e, &out[k], p.AtMapKey(k), o, d);
      *target = std::move(out);
    } else if constexpr (Model<T>) {
      if (!tt.IsObject()) return AddError(d, p, "can't convert " + tt.FriendlyName() + " into " + TypeNameOf<T>() + ", must be an object");
      std::string mismatch = ModelMismatch<T>(v.Attributes());
      if (!mismatch.empty()) return AddError(d, p, mismatch);
      const auto& values = v.Attributes();
      if constexpr (ModelWithRest<T>) {
        const auto& fields = FieldNames<T>();
        auto& rest = target->*(T::TfsdkRest());
        rest.clear();
        for (const auto& [k, e] : values) {
          if (!fields.count(k)) rest[k] = attr::Value{AttrTypeOf(type, k, e.Type()), e};
        }
      }
      std::apply(
          [&](const auto&... f) {
            ((Into(ctx, AttrTypeOf(type, f.name, values.at(f.name).Type()), values.at(f.name), &(target->*(f.member)),
                   p.AtName(f.name), o, d)),
             ...);
          },
          T::TfsdkFields());
    } else {
      static_assert(sizeof(T) == 0, "unsupported conversion target");
    }
  }
}

// ---------------------------------------------------------------------------------------- From

template <class T>
tfplugin::tftypes::Value From(const common::Context& ctx, const T& src, const attr::Type& type, const path::Path& p,
                              diag::Diagnostics* d) {
  const tfplugin::tftypes::Type tt = type.TerraformType();
  auto fail = [&](const std::string& msg) {
    AddError(d, p, msg);
    return tfplugin::tftypes::Value::Null(tt);
  };
  try {
    if constexpr (std::is_same_v<T, attr::Value> || FrameworkValue<T>) {
      attr::Value av;
      if constexpr (std::is_same_v<T, attr::Value>) av = src;
      else av = src.ToAttrValue();
      if (av.Raw.IsNull()) return tfplugin::tftypes::Value::Null(tt);
      if (av.Raw.IsUnknown()) return tfplugin::tftypes::Value::Unknown(tt);
      if (!av.Raw.Type().UsableAs(tt)) {
        return fail("expected a value of type " + tt.FriendlyName() + ", got " + av.Raw.Type().FriendlyName());
      }
      if (auto err = type.Impl().CheckValue(av.Raw)) return fail(*err);
      return av.Raw;
    } else if constexpr (std::is_array_v<T>) {
      return From(ctx, std::string(src), type, p, d);  // string literals
    } else if constexpr (IsOptional<T>::value) {
      if (!src) return tfplugin::tftypes::Value::Null(tt);
      return From(ctx, *src, type, p, d);
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, const char*>) {
      if (tt.kind() != tfplugin::tftypes::Type::Kind::String && !tt.IsDynamic())
        return fail("can't use a string for " + tt.FriendlyName());
      return tfplugin::tftypes::Value::String(std::string(src));
    } else if constexpr (std::is_same_v<T, bool>) {
      if (tt.kind() != tfplugin::tftypes::Type::Kind::Bool && !tt.IsDynamic())
        return fail("can't use a bool for " + tt.FriendlyName());
      return tfplugin::tftypes::Value::Bool(src);
    } else if constexpr (std::is_integral_v<T>) {
      if (tt.kind() != tfplugin::tftypes::Type::Kind::Number && !tt.IsDynamic())
        return fail("can't use a number for " + tt.FriendlyName());
      if constexpr (std::is_unsigned_v<T>)
        return tfplugin::tftypes::Value::Number(tfplugin::tftypes::Number::FromUint64(src));
      else
        return tfplugin::tftypes::Value::Number(tfplugin::tftypes::Number(static_cast<int64_t>(src)));
    } else if constexpr (std::is_floating_point_v<T>) {
      if (tt.kind() != tfplugin::tftypes::Type::Kind::Number && !tt.IsDynamic())
        return fail("can't use a number for " + tt.FriendlyName());
      auto n = tfplugin::tftypes::Number::FromDouble(static_cast<double>(src));
      if (!n.ok()) return fail(n.error().message());
      return tfplugin::tftypes::Value::Number(*n);
    } else if constexpr (IsVector<T>::value) {
      if (!tt.IsList() && !tt.IsSet()) return fail("can't use a sequence for " + tt.FriendlyName());
      attr::Type et = type.ElementType();
      std::vector<tfplugin::tftypes::Value> elems;
      elems.reserve(src.size());
      for (size_t i = 0; i < src.size(); ++i) elems.push_back(From(ctx, src[i], et, p.AtListIndex(static_cast<int64_t>(i)), d));
      return tt.IsList() ? tfplugin::tftypes::Value::List(tt.ElementType(), std::move(elems))
                         : tfplugin::tftypes::Value::Set(tt.ElementType(), std::move(elems));
    } else if constexpr (IsStringMap<T>::value) {
      if (!tt.IsMap()) return fail("can't use a map for " + tt.FriendlyName());
      attr::Type et = type.ElementType();
      std::map<std::string, tfplugin::tftypes::Value> elems;
      for (const auto& [k, e] : src) elems.emplace(k, From(ctx, e, et, p.AtMapKey(k), d));
      return tfplugin::tftypes::Value::Map(tt.ElementType(), std::move(elems));
    } else if constexpr (Model<T>) {
      if (!tt.IsObject()) return fail("can't use " + TypeNameOf<T>() + " for " + tt.FriendlyName() + ", must be an object");
      std::map<std::string, tfplugin::tftypes::Value> values;
      if constexpr (ModelWithRest<T>) {
        const auto& fields = FieldNames<T>();
        for (const auto& [k, at] : tt.AttributeTypes()) {
          if (fields.count(k)) continue;
          const auto& rest = src.*(T::TfsdkRest());
          auto it = rest.find(k);
          if (it == rest.end()) return fail("mismatch between struct and object: no value for " + k + ".");
          values.emplace(k, From(ctx, it->second, AttrTypeOf(type, k, at), p.AtName(k), d));
        }
      }
      std::string mismatch = ModelMismatch<T>(tt.AttributeTypes());
      if (!mismatch.empty()) return fail(mismatch);
      std::apply(
          [&](const auto&... f) {
            ((values.emplace(f.name, From(ctx, src.*(f.member), AttrTypeOf(type, f.name, *tt.AttributeType(f.name)),
                                          p.AtName(f.name), d))),
             ...);
          },
          T::TfsdkFields());
      return tfplugin::tftypes::Value::Object(tt, std::move(values));
    } else {
      static_assert(sizeof(T) == 0, "unsupported conversion source");
    }
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

}  // namespace framework::reflect
