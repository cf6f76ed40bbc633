/*
 * Lets code work with Terraform data without losing the difference between absent, not yet known
 * and set. Scalars share ScalarBase, which keeps a state beside a C++ payload, while List, Set,
 * Map and Object share CompositeBase, which asks the raw value for its state. Both families turn
 * into an attr::Value and are built back from one, which is how a scalar gets into a collection
 * and out again. Plain getters hide the state, so code that must tell null from zero asks IsNull
 * or IsUnknown first. The member templates are only declared here; types.h defines them.
 */
#pragma once
// Typed framework values: each is null, unknown or known. Scalars hold their payload; collections
// and objects hold the Terraform value with the framework type of their place.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "libs/common/context.h"
#include "libs/framework/attr/attr.h"
#include "libs/framework/diag/diag.h"

namespace framework::types {

// Unknown is Terraform's marker for a value not settled until apply; it is neither an error nor
// the same as Null.
enum class ValueState { Null, Unknown, Known };

// Options for Object::As and the reflection of whole objects.
struct ObjectAsOptions {
  // Both are off by default. ElementsAs sets the pair from its single allowUnhandled flag, while
  // Object::As lets them differ.
  bool UnhandledNullAsEmpty = false;
  bool UnhandledUnknownAsEmpty = false;
};

// Meant as a base only, hence the protected constructors. P needs a default value, a move or copy,
// and == for SameAs.
template <class P>
class ScalarBase {
 public:
  bool IsNull() const { return state_ == ValueState::Null; }
  bool IsUnknown() const { return state_ == ValueState::Unknown; }
  ValueState State() const { return state_; }

 protected:
  ScalarBase() = default;
  ScalarBase(ValueState s, P v) : state_(s), v_(std::move(v)) {}
  // Payloads count only when the shared state is Known: two unknown strings are equal whatever v_
  // holds. For doubles the usual == applies, so a known NaN does not equal itself.
  bool SameAs(const ScalarBase& o) const { return state_ == o.state_ && (state_ != ValueState::Known || v_ == o.v_); }
  ValueState state_ = ValueState::Null;
  // Has meaning only while state_ is Known. It may hold a filler otherwise, so a getter must test
  // the state before returning it.
  P v_{};
};

class String : public ScalarBase<std::string> {
 public:
  String() = default;  // null
  // Takes state and payload as they come: String(ValueState::Null, "x") is null, and its
  // ValueString is "".
  String(ValueState s, std::string v) : ScalarBase(s, std::move(v)) {}
  // Reads v.Raw alone; v.Type is dropped, and ToAttrValue later puts StringType in its place.
  explicit String(const attr::Value& v);
  // The text; empty when null or unknown.
  std::string ValueString() const { return state_ == ValueState::Known ? v_ : std::string(); }
  // nullopt when null.
  std::optional<std::string> ValueStringPointer() const;
  bool Equal(const String& o) const { return SameAs(o); }
  friend bool operator==(const String& a, const String& b) { return a.Equal(b); }
  // "\"text\"", "<null>" or "<unknown>".
  std::string ToString() const;
  attr::Value ToAttrValue() const;
  tfplugin::tftypes::Value ToTerraformValue() const;
};

class Bool : public ScalarBase<bool> {
 public:
  Bool() = default;
  Bool(ValueState s, bool v) : ScalarBase(s, v) {}
  explicit Bool(const attr::Value& v);
  // False for null and unknown as well as for a known false. ValueBoolPointer separates null from
  // false, but not unknown.
  bool ValueBool() const { return state_ == ValueState::Known && v_; }
  std::optional<bool> ValueBoolPointer() const;
  bool Equal(const Bool& o) const { return SameAs(o); }
  friend bool operator==(const Bool& a, const Bool& b) { return a.Equal(b); }
  std::string ToString() const;
  attr::Value ToAttrValue() const;
  tfplugin::tftypes::Value ToTerraformValue() const;
};

class Int64 : public ScalarBase<int64_t> {
 public:
  Int64() = default;
  Int64(ValueState s, int64_t v) : ScalarBase(s, v) {}
  explicit Int64(const attr::Value& v);
  // Gives 0 for null and unknown, so a 0 alone does not show that a value was set.
  int64_t ValueInt64() const { return state_ == ValueState::Known ? v_ : 0; }
  std::optional<int64_t> ValueInt64Pointer() const;
  bool Equal(const Int64& o) const { return SameAs(o); }
  friend bool operator==(const Int64& a, const Int64& b) { return a.Equal(b); }
  std::string ToString() const;
  attr::Value ToAttrValue() const;
  tfplugin::tftypes::Value ToTerraformValue() const;
};

class Float64 : public ScalarBase<double> {
 public:
  Float64() = default;
  Float64(ValueState s, double v) : ScalarBase(s, v) {}
  // Goes through a double, so digits beyond its precision are lost; Number keeps them.
  explicit Float64(const attr::Value& v);
  double ValueFloat64() const { return state_ == ValueState::Known ? v_ : 0; }
  std::optional<double> ValueFloat64Pointer() const;
  bool Equal(const Float64& o) const { return SameAs(o); }
  friend bool operator==(const Float64& a, const Float64& b) { return a.Equal(b); }
  std::string ToString() const;
  attr::Value ToAttrValue() const;
  // Throws std::invalid_argument for a known NaN, which the constructor and Float64Value accept
  // without complaint.
  tfplugin::tftypes::Value ToTerraformValue() const;
};

// Keeps Terraform's own number type as payload, for values that int64_t or double cannot hold
// exactly. Unlike the other scalars it has no optional-returning getter.
class Number : public ScalarBase<tfplugin::tftypes::Number> {
 public:
  Number() = default;
  Number(ValueState s, tfplugin::tftypes::Number v) : ScalarBase(s, std::move(v)) {}
  explicit Number(const attr::Value& v);
  tfplugin::tftypes::Number ValueBigFloat() const {
    return state_ == ValueState::Known ? v_ : tfplugin::tftypes::Number();
  }
  bool Equal(const Number& o) const { return SameAs(o); }
  friend bool operator==(const Number& a, const Number& b) { return a.Equal(b); }
  std::string ToString() const;
  attr::Value ToAttrValue() const;
  tfplugin::tftypes::Value ToTerraformValue() const;
};

// For each scalar, the Value, Null and Unknown builders fix the state. The PointerValue ones
// choose between null and known, and never give unknown.
String StringValue(std::string v);
String StringNull();
String StringUnknown();
String StringPointerValue(const std::optional<std::string>& v);
Bool BoolValue(bool v);
Bool BoolNull();
Bool BoolUnknown();
Bool BoolPointerValue(const std::optional<bool>& v);
Int64 Int64Value(int64_t v);
Int64 Int64Null();
Int64 Int64Unknown();
Int64 Int64PointerValue(const std::optional<int64_t>& v);
Float64 Float64Value(double v);
Float64 Float64Null();
Float64 Float64Unknown();
Float64 Float64PointerValue(const std::optional<double>& v);
Number NumberValue(tfplugin::tftypes::Number v);
Number NumberNull();
Number NumberUnknown();

// Shared part of List, Set, Map and Object: the Terraform value and the framework type of the place.
class CompositeBase {
 public:
  // The state is not stored apart from raw_, so there is no second flag to keep in step.
  bool IsNull() const { return raw_.IsNull(); }
  bool IsUnknown() const { return raw_.IsUnknown(); }
  attr::Value ToAttrValue() const { return {type_, raw_}; }
  // Returns a reference into this object, where the scalars build a new value on each call. Copy
  // it if it must outlive the collection.
  const tfplugin::tftypes::Value& ToTerraformValue() const { return raw_; }
  std::string ToString() const { return raw_.DebugString(); }
  attr::Type Type(const common::Context&) const { return type_; }

 protected:
  CompositeBase(attr::Type t, tfplugin::tftypes::Value raw) : type_(std::move(t)), raw_(std::move(raw)) {}
  // Types are compared as well as data, so a null list of strings and a null list of numbers
  // differ.
  bool SameAs(const CompositeBase& o) const { return type_ == o.type_ && raw_ == o.raw_; }
  // Must describe raw_: Elements takes the element type from here and the data from there. The
  // constructor stores the pair as given, so whoever builds it keeps the two in agreement.
  attr::Type type_;
  tfplugin::tftypes::Value raw_;
};

class List : public CompositeBase {
 public:
  List();  // null, no element type
  // v.Type must be a list type, because ElementType and Elements ask it for its element type.
  explicit List(const attr::Value& v) : CompositeBase(v.Type, v.Raw) {}
  attr::Type ElementType(const common::Context&) const { return type_.ElementType(); }
  std::vector<attr::Value> Elements() const;
  // Converts the elements into `target` (a std::vector of a framework value, plain type or model).
  template <class T>
  diag::Diagnostics ElementsAs(const common::Context& ctx, T* target, bool allowUnhandled) const;
  bool Equal(const List& o) const { return SameAs(o); }
  friend bool operator==(const List& a, const List& b) { return a.Equal(b); }
};

class Set : public CompositeBase {
 public:
  Set();
  explicit Set(const attr::Value& v) : CompositeBase(v.Type, v.Raw) {}
  attr::Type ElementType(const common::Context&) const { return type_.ElementType(); }
  std::vector<attr::Value> Elements() const;
  // A call needs types.h included, or there is no definition to instantiate. allowUnhandled fills
  // both reflection options, so true means {true, true}.
  template <class T>
  diag::Diagnostics ElementsAs(const common::Context& ctx, T* target, bool allowUnhandled) const;
  bool Equal(const Set& o) const { return SameAs(o); }
  friend bool operator==(const Set& a, const Set& b) { return a.Equal(b); }
};

class Map : public CompositeBase {
 public:
  Map();
  explicit Map(const attr::Value& v) : CompositeBase(v.Type, v.Raw) {}
  attr::Type ElementType(const common::Context&) const { return type_.ElementType(); }
  std::map<std::string, attr::Value> Elements() const;
  template <class T>
  diag::Diagnostics ElementsAs(const common::Context& ctx, T* target, bool allowUnhandled) const;
  bool Equal(const Map& o) const { return SameAs(o); }
  friend bool operator==(const Map& a, const Map& b) { return a.Equal(b); }
};

class Object : public CompositeBase {
 public:
  Object();
  explicit Object(const attr::Value& v) : CompositeBase(v.Type, v.Raw) {}
  // Returns a copy, so changing the map leaves type_ as it was.
  std::map<std::string, attr::Type> AttributeTypes(const common::Context&) const { return type_.AttributeTypes(); }
  std::map<std::string, attr::Value> Attributes() const;
  // Converts the object into a model (a struct declaring TFSDK_MODEL).
  template <class T>
  diag::Diagnostics As(const common::Context& ctx, T* target, ObjectAsOptions opts) const;
  bool Equal(const Object& o) const { return SameAs(o); }
  friend bool operator==(const Object& a, const Object& b) { return a.Equal(b); }
};

using AttrTypes = std::map<std::string, attr::Type>;

List ListNull(attr::Type element);
List ListUnknown(attr::Type element);
// Check the diagnostics before using the list: after an error it is unknown, not partly filled.
std::pair<List, diag::Diagnostics> ListValue(attr::Type element, std::vector<attr::Value> elements);
List ListValueMust(attr::Type element, std::vector<attr::Value> elements);  // throws on a bad element
Set SetNull(attr::Type element);
Set SetUnknown(attr::Type element);
std::pair<Set, diag::Diagnostics> SetValue(attr::Type element, std::vector<attr::Value> elements);
Set SetValueMust(attr::Type element, std::vector<attr::Value> elements);
Map MapNull(attr::Type element);
Map MapUnknown(attr::Type element);
std::pair<Map, diag::Diagnostics> MapValue(attr::Type element, std::map<std::string, attr::Value> elements);
Map MapValueMust(attr::Type element, std::map<std::string, attr::Value> elements);
Object ObjectNull(AttrTypes attrTypes);
Object ObjectUnknown(AttrTypes attrTypes);
// Each name in attrTypes needs an entry in attributes, even if its value is null, and no other
// names may appear.
std::pair<Object, diag::Diagnostics> ObjectValue(AttrTypes attrTypes, std::map<std::string, attr::Value> attributes);
Object ObjectValueMust(AttrTypes attrTypes, std::map<std::string, attr::Value> attributes);

// Type names as values, so schemas read `types::StringType` and `types::ListType{.ElemType = ...}`.
struct StringTypeT {
  // Being implicit, this lets the constant StringType stand wherever an attr::Type is expected.
  operator attr::Type() const { return attr::StringType(); }  // NOLINT
};
struct BoolTypeT {
  operator attr::Type() const { return attr::BoolType(); }  // NOLINT
};
struct Int64TypeT {
  operator attr::Type() const { return attr::Int64Type(); }  // NOLINT
};
struct Float64TypeT {
  operator attr::Type() const { return attr::Float64Type(); }  // NOLINT
};
struct NumberTypeT {
  operator attr::Type() const { return attr::NumberType(); }  // NOLINT
};
// These constants are empty tags built at compile time. The attr::Type is made at each conversion,
// so using one during static initialisation does not depend on the order in which files are
// initialised.
inline constexpr StringTypeT StringType{};
inline constexpr BoolTypeT BoolType{};
inline constexpr Int64TypeT Int64Type{};
inline constexpr Float64TypeT Float64Type{};
inline constexpr NumberTypeT NumberType{};

// Nesting works by one conversion per level: ListType{.ElemType = ListType{.ElemType =
// StringType}} becomes ListOf(ListOf(StringType())).
struct ListType {
  attr::Type ElemType{};
  operator attr::Type() const { return attr::ListOf(ElemType); }  // NOLINT
};
struct SetType {
  attr::Type ElemType{};
  operator attr::Type() const { return attr::SetOf(ElemType); }  // NOLINT
};
struct MapType {
  attr::Type ElemType{};
  operator attr::Type() const { return attr::MapOf(ElemType); }  // NOLINT
};
struct ObjectType {
  // Inside this struct the member hides the AttrTypes alias, hence the map type written in full.
  std::map<std::string, attr::Type> AttrTypes{};
  operator attr::Type() const { return attr::ObjectOf(AttrTypes); }  // NOLINT
};

}  // namespace framework::types
