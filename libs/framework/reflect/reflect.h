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
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "libs/framework/types/values.h"

#define TFSDK_FIELD(member, name) ::framework::reflect::MakeField(name, &TfsdkSelf::member)
#define TFSDK_MODEL(Type, ...) \
  using TfsdkSelf = Type;      \
  static auto TfsdkFields() { return std::make_tuple(__VA_ARGS__); }
#define TFSDK_MODEL_WITH_REST(Type, rest, ...) \
  TFSDK_MODEL(Type, __VA_ARGS__)               \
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
concept Model = requires {
  T::TfsdkFields();
};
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
  if constexpr (std::is_base_of_v<types::String, T>)
    return K::String;
  else if constexpr (std::is_base_of_v<types::Bool, T>)
    return K::Bool;
  else if constexpr (std::is_base_of_v<types::Int64, T> || std::is_base_of_v<types::Float64, T> ||
                     std::is_base_of_v<types::Number, T>)
    return K::Number;
  else if constexpr (std::is_base_of_v<types::List, T>)
    return K::List;
  else if constexpr (std::is_base_of_v<types::Set, T>)
    return K::Set;
  else if constexpr (std::is_base_of_v<types::Map, T>)
    return K::Map;
  else if constexpr (std::is_base_of_v<types::Object, T>)
    return K::Object;
  else
    return K::Dynamic;
}

// Demangled C++ type name for messages.
std::string TypeName(const std::type_info& t);
template <class T>
std::string TypeNameOf() {
  if constexpr (std::is_same_v<T, std::string>)
    return "std::string";
  else
    return TypeName(typeid(T));
}
void AddError(diag::Diagnostics* d, const path::Path& p, const std::string& msg);
void AddNullError(diag::Diagnostics* d, const path::Path& p, const std::string& target);
void AddUnknownError(diag::Diagnostics* d, const path::Path& p, const std::string& target);
// Names of the attributes missing on either side, as the mismatch message; empty when they agree.
std::string FieldMismatch(const std::set<std::string>& fields, const std::set<std::string>& attrs);
// The framework type of attribute `name` of `objType`; nullptr when it has none.
const attr::Type* AttrTypeIn(const attr::Type& objType, const std::string& name);

// Where a conversion is. Its path is built only for a diagnostic: most values never need theirs.
// Lives on the stack of the conversion of the value it names, so parents outlive children.
class At {
 public:
  explicit At(const path::Path& whole) : whole_(&whole) {}
  At(const At& parent, std::string_view name) : parent_(&parent), kind_(Kind::Name), text_(name) {}
  At(const At& parent, int64_t index) : parent_(&parent), kind_(Kind::ListIndex), index_(index) {}
  At(const At& parent, const tfplugin::tftypes::Value& element)
      : parent_(&parent), kind_(Kind::SetValue), element_(&element) {}
  static At MapKey(const At& parent, std::string_view key) {
    At a(parent, key);
    a.kind_ = Kind::MapKey;
    return a;
  }
  At(const At&) = delete;
  At& operator=(const At&) = delete;
  At(At&&) = default;

  path::Path Get() const;

 private:
  enum class Kind { Whole, Name, ListIndex, MapKey, SetValue };
  const path::Path* whole_ = nullptr;
  const At* parent_ = nullptr;
  Kind kind_ = Kind::Whole;
  std::string_view text_;
  int64_t index_ = 0;
  const tfplugin::tftypes::Value* element_ = nullptr;
};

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
    if (fields.count(k))
      ++matched;
    else
      ++others;
  }
  if (matched == fields.size() && (ModelWithRest<T> || others == 0)) return {};
  std::set<std::string> attrs;
  for (const auto& [k, _] : keys) {
    if (!ModelWithRest<T> || fields.count(k)) attrs.insert(k);
  }
  return FieldMismatch(fields, attrs);
}

namespace detail {

// How the attributes of one object type meet the fields of model T, by position: worked out once
// per pair of framework and Terraform object type instead of looking names up in every conversion.
struct Layout {
  attr::Type type;  // held so that the address of its implementation stays this type's
  tfplugin::tftypes::Type terraform;
  std::vector<const attr::Type*> attrTypes;  // per attribute of `terraform`; nullptr: `type` lacks it
  std::vector<size_t> fieldAt;               // per field, in declaration order: its attribute position
  std::vector<size_t> rest;                  // positions of the attributes that are not fields
  std::string mismatch;                      // empty when the names agree
};

template <Model T>
std::shared_ptr<const Layout> MakeLayout(const attr::Type& type, const tfplugin::tftypes::Type& tt) {
  auto l = std::make_shared<Layout>();
  l->type = type;
  l->terraform = tt;
  l->mismatch = ModelMismatch<T>(tt.AttributeTypes());
  const size_t n = tt.AttributeCount();
  l->attrTypes.resize(n);
  const auto& fields = FieldNames<T>();
  for (size_t i = 0; i < n; ++i) {
    l->attrTypes[i] = AttrTypeIn(l->type, tt.AttributeName(i));
    if (!fields.count(tt.AttributeName(i))) l->rest.push_back(i);
  }
  std::apply([&](const auto&... f) { (l->fieldAt.push_back(tt.AttributeIndex(f.name)), ...); }, T::TfsdkFields());
  return l;
}

// The layout of T in `type` (whose Terraform object type is `tt`). A few per thread and model type:
// a model is converted with the same one or two schema types over and over.
// Shared with the caller: a nested conversion of the same model may replace the cache entry.
template <Model T>
std::shared_ptr<const Layout> LayoutOf(const attr::Type& type, const tfplugin::tftypes::Type& tt) {
  thread_local std::shared_ptr<const Layout> cache[4];
  thread_local size_t next = 0;
  // One representation holds one attribute map: comparing their addresses finds the usual entry
  // without comparing the types themselves.
  for (const auto& l : cache) {
    if (l && &l->type.Impl() == &type.Impl() && &l->terraform.AttributeTypes() == &tt.AttributeTypes()) return l;
  }
  std::shared_ptr<const Layout> made;
  for (const auto& l : cache) {
    if (l && &l->type.Impl() == &type.Impl() && l->terraform == tt) {  // an equal type held apart
      auto copy = std::make_shared<Layout>(*l);
      copy->terraform = tt;
      made = std::move(copy);
      break;
    }
  }
  auto& slot = cache[next];
  next = (next + 1) % std::size(cache);
  slot = made ? std::move(made) : MakeLayout<T>(type, tt);
  return slot;
}

// Calls `f` with the framework type of attribute `i`: the object type's own, else the plain type
// of `fallback`.
template <class F>
decltype(auto) WithAttrType(const Layout& l, size_t i, const tfplugin::tftypes::Type& fallback, F&& f) {
  if (const attr::Type* t = l.attrTypes[i]) return f(*t);
  return f(attr::FromTerraformType(fallback));
}

}  // namespace detail

// ---------------------------------------------------------------------------------------- Into

template <class T>
void IntoAt(const common::Context& ctx, const attr::Type& type, const tfplugin::tftypes::Value& v, T* target,
            const At& at, const Options& o, diag::Diagnostics* d) {
  if constexpr (std::is_same_v<T, attr::Value>) {
    *target = attr::Value{type, v};
  } else if constexpr (FrameworkValue<T>) {
    auto want = ValueKind<T>();
    if (want != tfplugin::tftypes::Type::Kind::Dynamic && v.Type().kind() != want) {
      AddError(d, at.Get(), "can't convert " + v.Type().FriendlyName() + " into " + TypeNameOf<T>());
      return;
    }
    if (auto err = type.Impl().CheckValue(v)) {
      AddError(d, at.Get(), *err);
      return;
    }
    *target = T(attr::Value{type, v});
  } else if constexpr (IsOptional<T>::value) {
    if (v.IsNull() || (v.IsUnknown() && o.UnhandledUnknownAsEmpty)) {
      target->reset();
      return;
    }
    if (v.IsUnknown()) {
      AddUnknownError(d, at.Get(), TypeNameOf<T>());
      return;
    }
    typename T::value_type inner{};
    IntoAt(ctx, type, v, &inner, at, o, d);
    *target = std::move(inner);
  } else {
    if (v.IsUnknown()) {
      if (o.UnhandledUnknownAsEmpty)
        *target = T{};
      else
        AddUnknownError(d, at.Get(), TypeNameOf<T>());
      return;
    }
    if (v.IsNull()) {
      if constexpr (IsVector<T>::value || IsStringMap<T>::value) {
        *target = T{};
      } else {
        if (o.UnhandledNullAsEmpty)
          *target = T{};
        else
          AddNullError(d, at.Get(), TypeNameOf<T>());
      }
      return;
    }
    const auto& tt = v.Type();
    if constexpr (std::is_same_v<T, std::string>) {
      if (tt.kind() != tfplugin::tftypes::Type::Kind::String)
        return AddError(d, at.Get(), "can't convert " + tt.FriendlyName() + " into std::string");
      *target = v.AsString();
    } else if constexpr (std::is_same_v<T, bool>) {
      if (tt.kind() != tfplugin::tftypes::Type::Kind::Bool)
        return AddError(d, at.Get(), "can't convert " + tt.FriendlyName() + " into bool");
      *target = v.AsBool();
    } else if constexpr (std::is_integral_v<T>) {
      if (tt.kind() != tfplugin::tftypes::Type::Kind::Number)
        return AddError(d, at.Get(), "can't convert " + tt.FriendlyName() + " into an integer");
      const auto& n = v.AsNumber();
      if (!n.IsInt64() || n.ToInt64() < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
          (n.ToInt64() > 0 &&
           static_cast<uint64_t>(n.ToInt64()) > static_cast<uint64_t>(std::numeric_limits<T>::max()))) {
        return AddError(d, at.Get(),
                        "can't convert " + n.ToString() + " into " + TypeNameOf<T>() + ": not an integer in range");
      }
      *target = static_cast<T>(n.ToInt64());
    } else if constexpr (std::is_floating_point_v<T>) {
      if (tt.kind() != tfplugin::tftypes::Type::Kind::Number)
        return AddError(d, at.Get(), "can't convert " + tt.FriendlyName() + " into a floating point number");
      *target = static_cast<T>(v.AsNumber().ToDouble());
    } else if constexpr (IsVector<T>::value) {
      if (!tt.IsList() && !tt.IsSet() && !tt.IsTuple())
        return AddError(d, at.Get(), "can't convert " + tt.FriendlyName() + " into a sequence");
      const auto& elems = v.Elements();
      T out(elems.size());
      attr::Type et = type.ElementType();
      for (size_t i = 0; i < elems.size(); ++i) {
        const At ea = tt.IsSet() ? At(at, elems[i]) : At(at, static_cast<int64_t>(i));
        if (tt.IsTuple())
          IntoAt(ctx, attr::FromTerraformType(elems[i].Type()), elems[i], &out[i], ea, o, d);
        else
          IntoAt(ctx, et, elems[i], &out[i], ea, o, d);
      }
      *target = std::move(out);
    } else if constexpr (IsStringMap<T>::value) {
      if (!tt.IsMap()) return AddError(d, at.Get(), "can't convert " + tt.FriendlyName() + " into a map");
      T out;
      attr::Type et = type.ElementType();
      for (const auto& [k, e] : v.MapElements()) IntoAt(ctx, et, e, &out[k], At::MapKey(at, k), o, d);
      *target = std::move(out);
    } else if constexpr (Model<T>) {
      if (!tt.IsObject())
        return AddError(d, at.Get(),
                        "can't convert " + tt.FriendlyName() + " into " + TypeNameOf<T>() + ", must be an object");
      const auto layout = detail::LayoutOf<T>(type, tt);
      const detail::Layout& l = *layout;
      if (!l.mismatch.empty()) return AddError(d, at.Get(), l.mismatch);
      const auto& values = v.AttributeValues();
      if constexpr (ModelWithRest<T>) {
        auto& rest = target->*(T::TfsdkRest());
        rest.clear();
        // Positions are in name order: each entry goes at the end.
        for (size_t i : l.rest) {
          detail::WithAttrType(l, i, values[i].Type(), [&](const attr::Type& at_type) {
            rest.emplace_hint(rest.end(), tt.AttributeName(i), attr::Value{at_type, values[i]});
          });
        }
      }
      std::apply(
          [&](const auto&... f) {
            size_t j = 0;
            auto one = [&](const auto& field) {
              const size_t i = l.fieldAt[j++];
              detail::WithAttrType(l, i, values[i].Type(), [&](const attr::Type& ft) {
                IntoAt(ctx, ft, values[i], &(target->*(field.member)), At(at, field.name), o, d);
              });
            };
            (one(f), ...);
          },
          T::TfsdkFields());
    } else {
      static_assert(sizeof(T) == 0, "unsupported conversion target");
    }
  }
}

template <class T>
void Into(const common::Context& ctx, const attr::Type& type, const tfplugin::tftypes::Value& v, T* target,
          const path::Path& p, const Options& o, diag::Diagnostics* d) {
  IntoAt(ctx, type, v, target, At(p), o, d);
}

// ---------------------------------------------------------------------------------------- From

template <class T>
tfplugin::tftypes::Value FromAt(const common::Context& ctx, const T& src, const attr::Type& type, const At& at,
                                diag::Diagnostics* d) {
  const tfplugin::tftypes::Type tt = type.TerraformType();
  auto fail = [&](const std::string& msg) {
    AddError(d, at.Get(), msg);
    return tfplugin::tftypes::Value::Null(tt);
  };
  // A framework value's Terraform value once it is known to fit the place.
  auto checked = [&](const tfplugin::tftypes::Value& raw) -> std::optional<std::string> {
    if (!raw.Type().UsableAs(tt)) {
      return "expected a value of type " + tt.FriendlyName() + ", got " + raw.Type().FriendlyName();
    }
    return type.Impl().CheckValue(raw);
  };
  try {
    if constexpr (std::is_same_v<T, attr::Value>) {
      if (src.Raw.IsNull()) return tfplugin::tftypes::Value::Null(tt);
      if (src.Raw.IsUnknown()) return tfplugin::tftypes::Value::Unknown(tt);
      if (auto err = checked(src.Raw)) return fail(*err);
      return src.Raw;
    } else if constexpr (FrameworkValue<T>) {
      attr::Value av = src.ToAttrValue();
      if (av.Raw.IsNull()) return tfplugin::tftypes::Value::Null(tt);
      if (av.Raw.IsUnknown()) return tfplugin::tftypes::Value::Unknown(tt);
      if (auto err = checked(av.Raw)) return fail(*err);
      return std::move(av.Raw);
    } else if constexpr (std::is_array_v<T>) {
      return FromAt(ctx, std::string(src), type, at, d);  // string literals
    } else if constexpr (IsOptional<T>::value) {
      if (!src) return tfplugin::tftypes::Value::Null(tt);
      return FromAt(ctx, *src, type, at, d);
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
      for (size_t i = 0; i < src.size(); ++i)
        elems.push_back(FromAt(ctx, src[i], et, At(at, static_cast<int64_t>(i)), d));
      return tt.IsList() ? tfplugin::tftypes::Value::List(tt.ElementType(), std::move(elems))
                         : tfplugin::tftypes::Value::Set(tt.ElementType(), std::move(elems));
    } else if constexpr (IsStringMap<T>::value) {
      if (!tt.IsMap()) return fail("can't use a map for " + tt.FriendlyName());
      attr::Type et = type.ElementType();
      std::map<std::string, tfplugin::tftypes::Value> elems;
      for (const auto& [k, e] : src) elems.emplace_hint(elems.end(), k, FromAt(ctx, e, et, At::MapKey(at, k), d));
      return tfplugin::tftypes::Value::Map(tt.ElementType(), std::move(elems));
    } else if constexpr (Model<T>) {
      if (!tt.IsObject())
        return fail("can't use " + TypeNameOf<T>() + " for " + tt.FriendlyName() + ", must be an object");
      const auto layout = detail::LayoutOf<T>(type, tt);
      const detail::Layout& l = *layout;
      // Built in the type's attribute order, each value at its attribute's position.
      std::vector<tfplugin::tftypes::Value> values(tt.AttributeCount());
      if constexpr (ModelWithRest<T>) {
        // Both in name order: one walk finds each attribute's entry.
        const auto& rest = src.*(T::TfsdkRest());
        auto it = rest.begin();
        for (size_t i : l.rest) {
          const std::string& k = tt.AttributeName(i);
          while (it != rest.end() && it->first < k) ++it;
          if (it == rest.end() || it->first != k)
            return fail("mismatch between struct and object: no value for " + k + ".");
          values[i] = detail::WithAttrType(l, i, tt.AttributeTypeAt(i), [&](const attr::Type& rt) {
            return FromAt(ctx, it->second, rt, At(at, k), d);
          });
          ++it;
        }
      }
      if (!l.mismatch.empty()) return fail(l.mismatch);
      std::apply(
          [&](const auto&... f) {
            size_t j = 0;
            auto one = [&](const auto& field) {
              const size_t i = l.fieldAt[j++];
              values[i] = detail::WithAttrType(l, i, tt.AttributeTypeAt(i), [&](const attr::Type& ft) {
                return FromAt(ctx, src.*(field.member), ft, At(at, field.name), d);
              });
            };
            (one(f), ...);
          },
          T::TfsdkFields());
      return tfplugin::tftypes::Value::ObjectInOrder(tt, std::move(values));
    } else {
      static_assert(sizeof(T) == 0, "unsupported conversion source");
    }
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

template <class T>
tfplugin::tftypes::Value From(const common::Context& ctx, const T& src, const attr::Type& type, const path::Path& p,
                              diag::Diagnostics* d) {
  return FromAt(ctx, src, type, At(p), d);
}

}  // namespace framework::reflect
