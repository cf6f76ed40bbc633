#pragma once
// Terraform's type system and values: types, full-precision numbers, values that are known, null or
// unknown at any depth, attribute paths, and the msgpack / JSON encodings Terraform uses on the wire
// and in state.
//
// All classes are immutable values with cheap copies (shared, immutable representations).
//
// A Value carries the type of the place it was built for, which may contain Dynamic where the value
// itself has a concrete type: Value::Object(Type::Object({{"a", Type::Dynamic()}}), {{"a",
// Value::String("x")}}) is an object whose attribute "a" is a dynamic place holding a string. The
// encoders use the place type, so dynamic places get Terraform's dynamic wrapping.
//
// Factories throw std::invalid_argument when given values that do not fit the declared type (a
// programming error); decoders never throw and report bad input as errors. Accessors such as AsString
// return an empty/zero value when the value is not a known value of that kind.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "libs/common/result.h"

namespace tfplugin::tftypes {

// ---------------------------------------------------------------------------------------------- Type

class Type {
 public:
  enum class Kind { Dynamic, String, Number, Bool, List, Set, Map, Object, Tuple };

  Type();  // Dynamic

  static Type Dynamic();
  static Type String();
  static Type Number();
  static Type Bool();
  static Type List(Type element);
  static Type Set(Type element);
  static Type Map(Type element);
  // `optional` names attributes that may be omitted (type constraints only); each must be in `attributes`.
  static Type Object(std::map<std::string, Type> attributes, std::set<std::string> optional = {});
  static Type Tuple(std::vector<Type> elements);

  Kind kind() const;
  bool IsDynamic() const { return kind() == Kind::Dynamic; }
  bool IsPrimitive() const;   // string, number, bool
  bool IsCollection() const;  // list, set, map
  bool IsList() const { return kind() == Kind::List; }
  bool IsSet() const { return kind() == Kind::Set; }
  bool IsMap() const { return kind() == Kind::Map; }
  bool IsObject() const { return kind() == Kind::Object; }
  bool IsTuple() const { return kind() == Kind::Tuple; }
  // True when Dynamic appears anywhere in the type.
  bool HasDynamic() const;

  // List/set/map element type (Dynamic for other kinds).
  const Type& ElementType() const;
  // Object attributes (empty for other kinds).
  const std::map<std::string, Type>& AttributeTypes() const;
  const std::set<std::string>& OptionalAttributes() const;
  // Type of one attribute, nullptr when this is not an object or has no such attribute.
  const Type* AttributeType(std::string_view name) const;
  // An object's attributes by position in name order (the order object values keep theirs in).
  std::size_t AttributeCount() const;
  const std::string& AttributeName(std::size_t i) const;
  const Type& AttributeTypeAt(std::size_t i) const;
  // Position of attribute `name`, or npos.
  std::size_t AttributeIndex(std::string_view name) const;
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  // Tuple element types (empty for other kinds).
  const std::vector<Type>& TupleElementTypes() const;

  // True when a value of this type may be used where `place` is expected: equal, or `place` has
  // Dynamic where this type has anything.
  bool UsableAs(const Type& place) const;

  // Terraform's type JSON: "string", ["list","string"], ["object",{"a":"number"},["a"]], "dynamic".
  std::string ToJSON() const;
  static common::Result<Type> FromJSON(std::string_view json);

  // Short human form: "string", "list of string", "object", "map of number", "dynamic", ...
  std::string FriendlyName() const;

  friend bool operator==(const Type& a, const Type& b);
  friend bool operator!=(const Type& a, const Type& b) { return !(a == b); }
  // Total order (for sorting sets of dynamic values and as a map key).
  friend int Compare(const Type& a, const Type& b);
  friend bool operator<(const Type& a, const Type& b) { return Compare(a, b) < 0; }
  std::size_t Hash() const;

  struct Rep;

 private:
  explicit Type(std::shared_ptr<const Rep> rep) : rep_(std::move(rep)) {}
  std::shared_ptr<const Rep> rep_;
};

std::ostream& operator<<(std::ostream& os, const Type& t);

// -------------------------------------------------------------------------------------------- Number

// Arbitrary-precision decimal number (plus the two infinities Terraform's numbers can hold). Keeps
// integers beyond 64 bits and decimals such as 0.1 exactly as given.
class Number {
 public:
  Number() = default;  // 0
  Number(int64_t v);   // NOLINT: implicit by design
  // Any other integer type (int, unsigned, size_t, long long, ...).
  template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, int64_t>,
                                      int> = 0>
  Number(T v) {  // NOLINT: implicit by design
    if constexpr (std::is_signed_v<T>) {
      *this = Number(static_cast<int64_t>(v));
    } else {
      *this = FromUint64(static_cast<uint64_t>(v));
    }
  }
  static Number FromInt64(int64_t v) { return Number(v); }
  static Number FromUint64(uint64_t v);
  // The shortest decimal that reads back as `v` (so 0.1 stays "0.1"); NaN is an error.
  static common::Result<Number> FromDouble(double v);
  // The exact value `v` holds (0.1 becomes 0.1000000000000000055511151231257827021181583404541015625):
  // for doubles read off the wire, where the sender meant exactly that binary value.
  static common::Result<Number> FromDoubleExact(double v);
  // Decimal text: [+-]digits[.digits][e[+-]digits], also ".5", "5.", and "Inf", "+Inf", "-Inf".
  static common::Result<Number> Parse(std::string_view text);
  static Number Infinity(bool negative = false);

  // Canonical decimal text: "0", "-12", "0.1", "18446744073709551616", "+Inf"/"-Inf". Plain digits
  // (no exponent) unless the exponent is absurdly large, then "1e+100000" style.
  std::string ToString() const;

  bool IsZero() const { return !inf_ && digits_.empty(); }
  bool IsNegative() const { return neg_; }
  bool IsInfinite() const { return inf_; }
  bool IsInteger() const;
  bool IsInt64() const;
  bool IsUint64() const;
  int64_t ToInt64() const;    // 0 unless IsInt64()
  uint64_t ToUint64() const;  // 0 unless IsUint64()
  // Nearest double (infinity when out of range).
  double ToDouble() const;
  // True when a double holds exactly this number.
  bool IsExactDouble() const;

  friend int Compare(const Number& a, const Number& b);
  friend bool operator==(const Number& a, const Number& b);
  friend bool operator!=(const Number& a, const Number& b) { return !(a == b); }
  friend bool operator<(const Number& a, const Number& b) { return Compare(a, b) < 0; }
  friend bool operator<=(const Number& a, const Number& b) { return Compare(a, b) <= 0; }
  friend bool operator>(const Number& a, const Number& b) { return Compare(a, b) > 0; }
  friend bool operator>=(const Number& a, const Number& b) { return Compare(a, b) >= 0; }
  std::size_t Hash() const;

 private:
  // value = (neg ? -1 : 1) * digits * 10^exp; digits has no leading or trailing zeros ("" is zero).
  bool neg_ = false;
  bool inf_ = false;
  std::string digits_;
  int64_t exp_ = 0;
};

std::ostream& operator<<(std::ostream& os, const Number& n);

// --------------------------------------------------------------------------------------------- Value

class Value;

// An object's attributes by name, in name order: a view of the values the object holds beside its
// type's names (no map is built). It and its iterators are valid while the object lives.
class AttributeView {
 public:
  using Entry = std::pair<const std::string&, const Value&>;
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using reference = Entry;
    struct pointer {
      Entry entry;
      const Entry* operator->() const { return &entry; }
    };
    iterator() = default;
    Entry operator*() const;
    pointer operator->() const { return pointer{**this}; }
    iterator& operator++() {
      ++i_;
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++i_;
      return old;
    }
    friend bool operator==(const iterator& a, const iterator& b) { return a.i_ == b.i_; }
    friend bool operator!=(const iterator& a, const iterator& b) { return a.i_ != b.i_; }
    // Position in the type's attributes.
    std::size_t index() const { return i_; }

   private:
    friend class AttributeView;
    iterator(const Type* type, const std::vector<Value>* values, std::size_t i) : type_(type), values_(values), i_(i) {}
    const Type* type_ = nullptr;
    const std::vector<Value>* values_ = nullptr;
    std::size_t i_ = 0;
  };
  using const_iterator = iterator;

  AttributeView(const Type* type, const std::vector<Value>* values) : type_(type), values_(values) {}

  std::size_t size() const;
  bool empty() const { return size() == 0; }
  iterator begin() const { return iterator(type_, values_, 0); }
  iterator end() const { return iterator(type_, values_, size()); }
  iterator find(std::string_view name) const;
  std::size_t count(std::string_view name) const { return find(name) != end() ? 1 : 0; }
  // Throws std::out_of_range for a name the object lacks.
  const Value& at(std::string_view name) const;
  // A copy as a map, for callers that edit attributes by name.
  std::map<std::string, Value> ToMap() const;
  operator std::map<std::string, Value>() const { return ToMap(); }  // NOLINT: implicit by design

 private:
  const Type* type_;
  const std::vector<Value>* values_;
};

class Value {
 public:
  Value();  // null of Dynamic

  static Value Null(tftypes::Type type);
  static Value Unknown(tftypes::Type type);
  static Value String(std::string s);
  static Value Number(tftypes::Number n);
  static Value Bool(bool b);
  // Elements must be usable as `element` (see Type::UsableAs); null/unknown Dynamic values are
  // retyped to `element`.
  static Value List(tftypes::Type element, std::vector<Value> elements);
  // Sorted into the canonical order and de-duplicated.
  static Value Set(tftypes::Type element, std::vector<Value> elements);
  static Value Map(tftypes::Type element, std::map<std::string, Value> elements);
  // `type` must be an object type; attributes missing from `attributes` become null, extra ones throw.
  static Value Object(tftypes::Type type, std::map<std::string, Value> attributes);
  // The same with one value per attribute of `type`, in its attribute order (see Type::AttributeName).
  static Value ObjectInOrder(tftypes::Type type, std::vector<Value> values);
  // `type` must be a tuple type with as many elements.
  static Value Tuple(tftypes::Type type, std::vector<Value> elements);

  // The type of the place (may contain Dynamic where children are concrete).
  const tftypes::Type& Type() const;

  bool IsNull() const;
  bool IsUnknown() const;
  bool IsKnown() const { return !IsUnknown(); }
  // Known, and no unknown anywhere inside (null counts as known). O(1).
  bool IsWhollyKnown() const;

  const std::string& AsString() const;
  const tftypes::Number& AsNumber() const;
  bool AsBool() const;
  // List, set (canonical order) and tuple elements.
  const std::vector<Value>& Elements() const;
  // Map elements, sorted by key.
  const std::map<std::string, Value>& MapElements() const;
  // Object attributes, sorted by name (every attribute of the type is present).
  AttributeView Attributes() const;
  // A known object's attribute values in its type's attribute order (empty otherwise).
  const std::vector<Value>& AttributeValues() const;
  // Number of elements/attributes of a known collection, object or tuple (0 otherwise).
  std::size_t Length() const;

  // Attribute of an object: the attribute itself, or null/unknown of the attribute type when the
  // object is null/unknown. nullopt when this is not an object type or has no such attribute.
  std::optional<Value> GetAttr(std::string_view name) const;

  // Human-readable form for test failures and debugging: {a = "x", b = (unknown), c = null}. It shows
  // every value in the clear: never log it for values that may hold secrets.
  std::string DebugString() const;

  // Raw equality: same type, same state, same content (sets compare as sets; numbers by value).
  friend bool operator==(const Value& a, const Value& b);
  friend bool operator!=(const Value& a, const Value& b) { return !(a == b); }
  // Total order: type, then null < unknown < known, then content.
  friend int Compare(const Value& a, const Value& b);
  friend bool operator<(const Value& a, const Value& b) { return Compare(a, b) < 0; }
  std::size_t Hash() const;

  struct Rep;

 private:
  explicit Value(std::shared_ptr<const Rep> rep) : rep_(std::move(rep)) {}
  std::shared_ptr<const Rep> rep_;
  friend struct ValueBuilder;
};

std::ostream& operator<<(std::ostream& os, const Value& v);

struct ValueHash {
  std::size_t operator()(const Value& v) const { return v.Hash(); }
};

// Set helpers; the elements are kept sorted, so these are O(log n) / O(n + m).
bool SetContains(const Value& set, const Value& element);
// Elements of `a` not in `b` (canonical order).
std::vector<Value> SetDifference(const Value& a, const Value& b);

// ------------------------------------------------------------------------------------- AttributePath

class PathStep {
 public:
  enum class Kind { AttributeName, ElementKeyString, ElementKeyInt, ElementKeyValue };

  static PathStep AttributeName(std::string name);
  static PathStep ElementKeyString(std::string key);
  static PathStep ElementKeyInt(int64_t index);
  static PathStep ElementKeyValue(Value element);  // a set element

  Kind kind() const { return kind_; }
  const std::string& Name() const { return text_; }  // attribute name or string key
  int64_t Index() const { return index_; }
  const Value& ElementValue() const;

  friend bool operator==(const PathStep& a, const PathStep& b);
  friend bool operator!=(const PathStep& a, const PathStep& b) { return !(a == b); }
  friend bool operator<(const PathStep& a, const PathStep& b);

 private:
  Kind kind_ = Kind::AttributeName;
  std::string text_;
  int64_t index_ = 0;
  std::shared_ptr<const Value> value_;
};

class AttributePath {
 public:
  AttributePath() = default;
  explicit AttributePath(std::vector<PathStep> steps) : steps_(std::move(steps)) {}

  const std::vector<PathStep>& Steps() const { return steps_; }
  bool Empty() const { return steps_.empty(); }
  std::size_t Size() const { return steps_.size(); }
  const PathStep& LastStep() const { return steps_.back(); }  // requires !Empty()

  AttributePath WithAttributeName(std::string name) const;
  AttributePath WithElementKeyString(std::string key) const;
  AttributePath WithElementKeyInt(int64_t index) const;
  AttributePath WithElementKeyValue(Value element) const;
  AttributePath WithStep(PathStep step) const;
  AttributePath Parent() const;  // without the last step (empty stays empty)
  // True when `prefix`'s steps begin this path.
  bool HasPrefix(const AttributePath& prefix) const;

  // As Terraform shows paths: a.b[0]["k"]; set elements as [...] (strings and numbers as keys).
  std::string String() const;

  friend bool operator==(const AttributePath& a, const AttributePath& b) { return a.steps_ == b.steps_; }
  friend bool operator!=(const AttributePath& a, const AttributePath& b) { return !(a == b); }
  friend bool operator<(const AttributePath& a, const AttributePath& b) { return a.steps_ < b.steps_; }

 private:
  std::vector<PathStep> steps_;
};

std::ostream& operator<<(std::ostream& os, const AttributePath& p);

// ---------------------------------------------------------------------------- Walking and transforming

// Top-down visit of every value (the root has the empty path); return false to skip a value's children.
void Walk(const Value& value, const std::function<bool(const AttributePath&, const Value&)>& fn);

// Bottom-up rewrite: children first, then `fn` gets the value rebuilt from its rewritten children and
// returns its replacement. Replacements must stay usable as their place's type; sets are re-sorted.
using TransformFunc = std::function<common::Result<Value>(const AttributePath&, const Value&)>;
common::Result<Value> Transform(const Value& value, const TransformFunc& fn);

// The value at `path`. Stepping into a null/unknown object, collection or tuple gives null/unknown of
// the element type; a step that does not fit the type, a missing key or index, or a set element not
// in the set is an error.
common::Result<Value> ApplyPath(const Value& value, const AttributePath& path);
inline common::Result<Value> WalkAttributePath(const Value& value, const AttributePath& path) {
  return ApplyPath(value, path);
}
// The type at `path` within `type` (element key steps go to the element type).
common::Result<Type> TypeAtPath(const Type& type, const AttributePath& path);

// Conversion to another type where Terraform converts implicitly: to/from Dynamic, between primitive
// types (number/bool to string, "true"/"false" and decimal strings back), list/set/tuple to list or set,
// object/map to map or object (missing optional attributes become null).
common::Result<Value> Convert(const Value& value, const Type& want);

// -------------------------------------------------------------------------------------------- Codecs

// Terraform's msgpack encoding (DynamicValue.msgpack). Numbers are written as int64 when exact, else
// float64 when exact, else decimal text; any msgpack integer, float or string decodes as a number, a
// float as its exact binary value (the encoder only writes floats it holds exactly). Every extension decodes
// as unknown (refinements are checked for form, then ignored).
common::Result<Value> DecodeMsgpack(std::string_view data, const Type& type);
// Encodes with the value's own (place) type.
std::string EncodeMsgpack(const Value& value);
// Encodes `value` for a place of type `place` (e.g. a concrete value for a Dynamic place).
std::string EncodeMsgpack(const Value& value, const Type& place);

struct JSONDecodeOptions {
  // Drop object attributes not in the type instead of failing (state of an unchanged schema version).
  bool ignore_unknown_attributes = false;
};

// Terraform's JSON encoding (state, DynamicValue.json). Object attributes missing from the JSON decode
// as null; dynamic places are {"value": ..., "type": ...}.
common::Result<Value> DecodeJSON(std::string_view data, const Type& type, const JSONDecodeOptions& opts = {});
// Unknown values cannot be written as JSON: error.
common::Result<std::string> EncodeJSON(const Value& value);
common::Result<std::string> EncodeJSON(const Value& value, const Type& place);

// A DynamicValue as sent by Terraform: msgpack when non-empty, otherwise JSON; both empty is an error.
common::Result<Value> DecodeDynamicValue(std::string_view msgpack, std::string_view json, const Type& type,
                                         const JSONDecodeOptions& opts = {});

}  // namespace tfplugin::tftypes
