/*
 * Describes attribute types and checks values against them. A Type is a handle on a shared
 * TypeImpl, which can name itself, compare itself with another, give its Terraform type and check
 * a value. The factory functions build these handles, and FromTerraformType builds them from a
 * Terraform type, recursing into elements and attributes. Value checks return an error text, or
 * nothing when the value is acceptable.
 */
#include "libs/framework/attr/attr.h"

#include <typeinfo>

namespace framework::attr {

namespace tft = tfplugin::tftypes;

// Default comparison by kind and printed form, which is enough for types without parts;
// collections and objects override it to compare their parts.
bool TypeImpl::Equal(const TypeImpl& other) const { return Kind() == other.Kind() && String() == other.String(); }

// Compares types only and does not look at the value's content, so nulls and unknowns of a usable
// type pass.
std::optional<std::string> TypeImpl::CheckValue(const tft::Value& v) const {
  if (!v.Type().UsableAs(TerraformType())) {
    return "expected a value of type " + TerraformType().FriendlyName() + ", got " + v.Type().FriendlyName();
  }
  return std::nullopt;
}

// A default-built Type is the dynamic type, so impl_ is set here too. DynamicType() must therefore
// never use this constructor, or it would re-enter the initialisation of its own static.
Type::Type() : impl_(DynamicType().impl_) {}

// Types without an element type answer with the dynamic type, so callers need no null check.
Type Type::ElementType() const {
  const Type* e = impl_->ElementType();
  return e ? *e : DynamicType();
}

const std::map<std::string, Type>& Type::AttributeTypes() const {
  // The function returns a reference, so the empty result needs an object that outlives the call.
  static const std::map<std::string, Type> kEmpty;
  const auto* a = impl_->AttributeTypes();
  return a ? *a : kEmpty;
}

tft::Type PrimitiveTypeImpl::TerraformType() const {
  switch (kind_) {
    case TypeKind::String:
      return tft::Type::String();
    case TypeKind::Bool:
      return tft::Type::Bool();
    // All three numeric kinds share one Terraform type. Their differences are enforced in
    // CheckValue, and FromTerraformType cannot recover them.
    case TypeKind::Int64:
    case TypeKind::Float64:
    case TypeKind::Number:
      return tft::Type::Number();
    default:
      return tft::Type::Dynamic();
  }
}

std::string PrimitiveTypeImpl::String() const {
  switch (kind_) {
    case TypeKind::String:
      return "types.StringType";
    case TypeKind::Bool:
      return "types.BoolType";
    case TypeKind::Int64:
      return "types.Int64Type";
    case TypeKind::Float64:
      return "types.Float64Type";
    case TypeKind::Number:
      return "types.NumberType";
    default:
      return "types.DynamicType";
  }
}

// The order matters: dynamic accepts everything, the type check must pass before the value is read
// as a number, and null or unknown values have no number to read.
std::optional<std::string> PrimitiveTypeImpl::CheckValue(const tft::Value& v) const {
  if (kind_ == TypeKind::Dynamic) return std::nullopt;
  if (auto err = TypeImpl::CheckValue(v)) return err;
  if (v.IsNull() || v.IsUnknown()) return std::nullopt;
  if (kind_ == TypeKind::Int64) {
    const auto& n = v.AsNumber();
    // Tested first so that each failure gets its own message: 1.5 is not an integer, while
    // 9223372036854775808 is one but exceeds the 64-bit range by one.
    if (!n.IsInteger()) return "Value " + n.ToString() + " is not an integer.";
    if (!n.IsInt64()) return "Value " + n.ToString() + " cannot be represented as a 64-bit integer.";
  }
  // Only infinity is refused; a finite number passes even if a double would have to round it.
  if (kind_ == TypeKind::Float64 && v.AsNumber().IsInfinite()) {
    return "Value " + v.AsNumber().ToString() + " cannot be represented as a 64-bit floating point.";
  }
  return std::nullopt;
}

namespace {

tft::Type CollectionTerraformType(TypeKind kind, const Type& element) {
  auto e = element.TerraformType();
  if (kind == TypeKind::List) return tft::Type::List(e);
  if (kind == TypeKind::Set) return tft::Type::Set(e);
  // Any kind other than List or Set ends up as a map, so callers pass collection kinds only.
  return tft::Type::Map(e);
}

tft::Type ObjectTerraformType(const std::map<std::string, Type>& attrs) {
  std::map<std::string, tft::Type> m;
  for (const auto& [k, t] : attrs) m.emplace(k, t.TerraformType());
  return tft::Type::Object(std::move(m));
}

}  // namespace

// The Terraform type is computed once, from element_ because the parameter has been moved from.
// This needs kind_ and element_ to be declared before terraform_, since members are initialised in
// declaration order.
CollectionTypeImpl::CollectionTypeImpl(TypeKind kind, Type element)
    : kind_(kind), element_(std::move(element)), terraform_(CollectionTerraformType(kind_, element_)) {}

std::string CollectionTypeImpl::String() const {
  const char* k = kind_ == TypeKind::List  ? "types.ListType["
                  : kind_ == TypeKind::Set ? "types.SetType["
                                           : "types.MapType[";
  return k + element_.String() + "]";
}

bool CollectionTypeImpl::Equal(const TypeImpl& other) const {
  if (other.Kind() != kind_) return false;
  // Guards against an implementation that reports this kind but has no element type.
  const Type* e = other.ElementType();
  return e && element_.Equal(*e);
}

ObjectTypeImpl::ObjectTypeImpl(std::map<std::string, Type> attrs)
    : attrs_(std::move(attrs)), terraform_(ObjectTerraformType(attrs_)) {}

std::string ObjectTypeImpl::String() const {
  std::string s = "types.ObjectType[";
  bool first = true;
  // The map iterates in key order, so equal attribute sets print alike however they were built,
  // for example types.ObjectType["a":types.BoolType, "b":types.StringType].
  for (const auto& [k, t] : attrs_) {
    if (!first) s += ", ";
    first = false;
    s += "\"" + k + "\":" + t.String();
  }
  return s + "]";
}

// With equal sizes, finding each own name in the other map proves that the name sets match, so no
// reverse pass is needed: {a, b} against {a, c} fails at b.
bool ObjectTypeImpl::Equal(const TypeImpl& other) const {
  const auto* o = other.AttributeTypes();
  if (other.Kind() != TypeKind::Object || !o || o->size() != attrs_.size()) return false;
  for (const auto& [k, t] : attrs_) {
    auto it = o->find(k);
    if (it == o->end() || !t.Equal(it->second)) return false;
  }
  return true;
}

namespace {
Type Primitive(TypeKind k) { return Type(std::make_shared<PrimitiveTypeImpl>(k)); }
}  // namespace

// Each basic type has one shared implementation, built on first use. C++ makes that initialisation
// thread-safe, and callers get a cheap handle on it.
Type StringType() {
  static const Type t = Primitive(TypeKind::String);
  return t;
}
Type BoolType() {
  static const Type t = Primitive(TypeKind::Bool);
  return t;
}
Type Int64Type() {
  static const Type t = Primitive(TypeKind::Int64);
  return t;
}
Type Float64Type() {
  static const Type t = Primitive(TypeKind::Float64);
  return t;
}
Type NumberType() {
  static const Type t = Primitive(TypeKind::Number);
  return t;
}
Type DynamicType() {
  static const Type t = Type(std::make_shared<PrimitiveTypeImpl>(TypeKind::Dynamic));
  return t;
}
Type ListOf(Type element) { return Type(std::make_shared<CollectionTypeImpl>(TypeKind::List, std::move(element))); }
Type SetOf(Type element) { return Type(std::make_shared<CollectionTypeImpl>(TypeKind::Set, std::move(element))); }
Type MapOf(Type element) { return Type(std::make_shared<CollectionTypeImpl>(TypeKind::Map, std::move(element))); }
Type ObjectOf(std::map<std::string, Type> attributes) {
  return Type(std::make_shared<ObjectTypeImpl>(std::move(attributes)));
}

// Not an exact inverse of TerraformType(): a list of Int64Type becomes a list of numbers and comes
// back as a list of NumberType. Kinds without a case become dynamic.
Type FromTerraformType(const tft::Type& t) {
  using K = tft::Type::Kind;
  switch (t.kind()) {
    case K::String:
      return StringType();
    case K::Bool:
      return BoolType();
    case K::Number:
      return NumberType();
    case K::List:
      return ListOf(FromTerraformType(t.ElementType()));
    case K::Set:
      return SetOf(FromTerraformType(t.ElementType()));
    case K::Map:
      return MapOf(FromTerraformType(t.ElementType()));
    case K::Object: {
      std::map<std::string, Type> m;
      for (const auto& [k, at] : t.AttributeTypes()) m.emplace(k, FromTerraformType(at));
      return ObjectOf(std::move(m));
    }
    default:
      return DynamicType();
  }
}

// Tells whether the type has an implementation class other than the four named here. The match is
// on the exact class of the object, so a class derived from one of them also answers true.
bool ValidatesValues(const Type& t) {
  const TypeImpl& impl = t.Impl();
  const std::type_info& k = typeid(impl);
  return k != typeid(PrimitiveTypeImpl) && k != typeid(StringTypeImpl) && k != typeid(CollectionTypeImpl) &&
         k != typeid(ObjectTypeImpl);
}

}  // namespace framework::attr
