/*
 * Implements immutable typed values: each value is a handle on a shared const representation that
 * holds its type, its null/unknown/known state, a payload, and a hash and wholly-known flag worked
 * out once at construction. The builders check the type, fit each child into its place, then
 * derive hash and flag from the fitted children, so children must be complete before their
 * container. The static factories wrap those builders and throw where the builders return an
 * error. Comparison, equality and the set operations rest on one total order, which also keeps set
 * elements sorted. Conversion walks a value recursively and rebuilds it through the same builders.
 */
#include <algorithm>
#include <stdexcept>
#include <variant>

#include "libs/tfplugin/tftypes/internal.h"
#include "libs/tfplugin/tftypes/tftypes.h"

namespace tfplugin::tftypes {

// The order of the states matters: Compare sorts null before unknown before known, and BaseHash
// mixes in the state's number.
enum class State : uint8_t { Null, Unknown, Known };

using ElemVec = std::vector<Value>;             // list, set, tuple
using EntryMap = std::map<std::string, Value>;  // map elements
// Object attributes in the type's attribute order: the names stay in the shared type.
struct AttrVec {
  // Runs parallel to the type's attributes: values[i] belongs to AttributeName(i) and
  // AttributeTypeAt(i). It is empty when the object is null or unknown.
  std::vector<Value> values;
};

// The type decides which alternative of `data` is in use, and only a known value has one; null and
// unknown leave it at monostate. Handles share a representation as const, so hash and flag have to
// be final before it is wrapped in a Value.
struct Value::Rep {
  tftypes::Type type;
  State state = State::Null;
  // False for an unknown value and for a container with an unknown at any depth. Null counts as
  // known.
  bool wholly_known = true;
  std::size_t hash = 0;
  std::variant<std::monostate, std::string, tftypes::Number, bool, ElemVec, EntryMap, AttrVec> data;
};

namespace {

using Rep = Value::Rep;
using K = Type::Kind;

// The payload of kind T, or an empty T.
template <class T>
const T& Get(const Rep& r) {
  // Never freed, so a reference handed out for a missing payload stays valid for the whole run,
  // even while other statics are being destroyed.
  static const T* empty = new T();
  const T* p = std::get_if<T>(&r.data);
  return p ? *p : *empty;
}

// The common start of every hash. The state adds 1, 2 or 3, so that a null and an unknown of one
// type start from different inputs. Type and state must be set before this is called.
std::size_t BaseHash(const Rep& r) {
  return internal::HashCombine(r.type.Hash(), static_cast<std::size_t>(r.state) + 1);
}

// A handle without a reference count, for a representation that is never freed.
std::shared_ptr<const Rep> Unowned(const Rep* r) { return std::shared_ptr<const Rep>(std::shared_ptr<const Rep>(), r); }

// The hash covers type and state only. A caller that adds a payload has to mix it into the hash
// itself, as NewBoolRep does.
Rep* NewRep(const Type& type, State state) {
  auto* r = new Rep();
  r->type = type;
  r->state = state;
  r->wholly_known = state != State::Unknown;
  r->hash = BaseHash(*r);
  return r;
}

// Every default-constructed value shares one, so that threads making values do not contend on one
// counter; null and unknown values of the primitive types and the two bools are shared the same way
// (a plan decodes a null for every attribute the configuration leaves out).
const std::shared_ptr<const Rep>& NullDynamicRep() {
  static const std::shared_ptr<const Rep> rep = Unowned(NewRep(Type(), State::Null));
  return rep;
}

// Indexed by Type::Kind: Dynamic, String, Number, Bool.
struct PrimitiveRepTable {
  // The casts in SharedRep index these arrays, so the four kinds must keep the enum values 0 to 3
  // in this order.
  std::shared_ptr<const Rep> null[4], unknown[4];
};

const PrimitiveRepTable& PrimitiveReps() {
  // The function-local static makes the first call build the table exactly once, even with several
  // threads. It is never freed, like the representations it points to.
  static const PrimitiveRepTable* table = [] {
    auto* t = new PrimitiveRepTable();
    const Type types[] = {Type::Dynamic(), Type::String(), Type::Number(), Type::Bool()};
    for (int i = 0; i < 4; ++i) {
      // Slot 0 reuses the representation of default-constructed values, so Value() and
      // Value::Null(Dynamic) share a pointer and compare equal without looking further.
      t->null[i] = i == 0 ? NullDynamicRep() : Unowned(NewRep(types[i], State::Null));
      t->unknown[i] = Unowned(NewRep(types[i], State::Unknown));
    }
    return t;
  }();
  return *table;
}

// Returns a pointer into the table, or nullptr for a kind that is not shared, in which case the
// caller allocates. Pass only Null or Unknown: any state other than Null selects the unknown
// table.
const std::shared_ptr<const Rep>* SharedRep(const Type& type, State state) {
  const K k = type.kind();
  if (k != K::Dynamic && k != K::String && k != K::Number && k != K::Bool) return nullptr;
  const PrimitiveRepTable& t = PrimitiveReps();
  return &(state == State::Null ? t.null : t.unknown)[static_cast<int>(k)];
}

std::shared_ptr<const Rep> NewBoolRep(bool b) {
  Rep* r = NewRep(Type::Bool(), State::Known);
  r->data = b;
  // NewRep hashed type and state only, so the payload is added here; 2 and 1 keep true and false
  // apart.
  r->hash = internal::HashCombine(r->hash, b ? 2 : 1);
  return Unowned(r);
}

const std::shared_ptr<const Rep>& BoolRep(bool b) {
  static const std::shared_ptr<const Rep> reps[2] = {NewBoolRep(false), NewBoolRep(true)};
  return reps[b ? 1 : 0];
}

// Fits a value into a place of type `place`: kept when its type is usable there; a null/unknown
// Dynamic value takes the place's type. Done in place, so that the usual case (a value built for
// its very place) neither moves nor wraps it.
// `where` names the place for the error message; it is only called on failure.
template <class Where>
common::Status Fit(Value& v, const Type& place, const Where& where) {
  // Tested first so that a value already usable here keeps its own type. Only then is a Dynamic
  // one retyped: a default-constructed value put into a string attribute becomes a null string.
  if (v.Type().UsableAs(place)) return common::Status::Ok();
  if (v.Type().IsDynamic()) {
    // No factory here makes a known value of type Dynamic, so one that is not null is unknown.
    v = v.IsNull() ? Value::Null(place) : Value::Unknown(place);
    return common::Status::Ok();
  }
  return common::Error(where() + ": a value of type " + v.Type().FriendlyName() + " does not fit type " +
                       place.FriendlyName());
}

// Turns a builder's error into std::invalid_argument, for callers that treat a bad type or element
// as a programming mistake.
template <class T>
T OrThrow(common::Result<T> r) {
  if (!r.ok()) throw std::invalid_argument(r.error().message());
  return std::move(r).value();
}

}  // namespace

Value::Value() : rep_(NullDynamicRep()) {}

Value Value::Null(tftypes::Type type) {
  if (const auto* shared = SharedRep(type, State::Null)) return Value(*shared);
  auto r = std::make_shared<Rep>();
  r->type = std::move(type);
  r->state = State::Null;
  // Must follow the two assignments above, since BaseHash reads both fields.
  r->hash = BaseHash(*r);
  return Value(std::move(r));
}

Value Value::Unknown(tftypes::Type type) {
  if (const auto* shared = SharedRep(type, State::Unknown)) return Value(*shared);
  auto r = std::make_shared<Rep>();
  r->type = std::move(type);
  r->state = State::Unknown;
  r->wholly_known = false;
  r->hash = BaseHash(*r);
  return Value(std::move(r));
}

Value Value::String(std::string s) {
  auto r = std::make_shared<Rep>();
  r->type = Type::String();
  r->state = State::Known;
  // The string is hashed before the next line moves it away.
  r->hash = internal::HashCombine(BaseHash(*r), std::hash<std::string>()(s));
  r->data = std::move(s);
  return Value(std::move(r));
}

Value Value::Number(tftypes::Number n) {
  auto r = std::make_shared<Rep>();
  r->type = Type::Number();
  r->state = State::Known;
  r->hash = internal::HashCombine(BaseHash(*r), n.Hash());
  r->data = std::move(n);
  return Value(std::move(r));
}

Value Value::Bool(bool b) { return Value(BoolRep(b)); }

// Fails on the first element that does not fit. Position counts in the hash, so reordered elements
// normally hash differently.
common::Result<Value> ValueBuilder::List(Type type, std::vector<Value> elements) {
  if (!type.IsList()) return common::Error("a list value needs a list type, not " + type.FriendlyName());
  const Type& element = type.ElementType();
  auto r = std::make_shared<Rep>();
  // Copied, not moved, because `element` may refer into `type` and is still needed in the loop.
  r->type = type;
  r->state = State::Known;
  std::size_t h = BaseHash(*r);
  for (std::size_t i = 0; i < elements.size(); ++i) {
    // Fit may replace the element, so the flag and the hash are read only afterwards, from the
    // value that is really stored.
    auto fit = Fit(elements[i], element, [&] { return "list element " + std::to_string(i); });
    if (!fit.ok()) return fit.error();
    r->wholly_known = r->wholly_known && elements[i].IsWhollyKnown();
    h = internal::HashCombine(h, elements[i].Hash());
  }
  r->hash = h;
  r->data = std::move(elements);
  return Value(std::move(r));
}

// Elements are stored sorted by Compare and without duplicates; SetContains and SetDifference
// depend on that. Strings given as b, a, b end up as a, b.
common::Result<Value> ValueBuilder::Set(Type type, std::vector<Value> elements) {
  if (!type.IsSet()) return common::Error("a set value needs a set type, not " + type.FriendlyName());
  const Type& element = type.ElementType();
  auto r = std::make_shared<Rep>();
  r->type = type;
  r->state = State::Known;
  // All elements are fitted before sorting, because Compare looks at the type first and fitting
  // can change it. Sorting earlier could leave the stored order wrong.
  for (auto& e : elements) {
    auto fit = Fit(e, element, [] { return std::string("set element"); });
    if (!fit.ok()) return fit.error();
  }
  std::sort(elements.begin(), elements.end(), [](const Value& a, const Value& b) { return Compare(a, b) < 0; });
  // std::unique drops only neighbouring equals, so it needs the sort just before it.
  elements.erase(std::unique(elements.begin(), elements.end()), elements.end());
  // Hashed after sorting and removing duplicates, so that the same elements give the same hash
  // whatever their input order or repetition.
  std::size_t h = BaseHash(*r);
  for (const auto& e : elements) {
    r->wholly_known = r->wholly_known && e.IsWhollyKnown();
    h = internal::HashCombine(h, e.Hash());
  }
  r->hash = h;
  r->data = std::move(elements);
  return Value(std::move(r));
}

common::Result<Value> ValueBuilder::Map(Type type, std::map<std::string, Value> elements) {
  if (!type.IsMap()) return common::Error("a map value needs a map type, not " + type.FriendlyName());
  const Type& element = type.ElementType();
  auto r = std::make_shared<Rep>();
  r->type = type;
  r->state = State::Known;
  std::size_t h = BaseHash(*r);
  for (auto& [key, e] : elements) {
    // The init-capture is there because C++17 does not let a lambda capture a structured binding
    // directly.
    auto fit = Fit(e, element, [&, &key = key] { return "map element \"" + key + "\""; });
    if (!fit.ok()) return fit.error();
    r->wholly_known = r->wholly_known && e.IsWhollyKnown();
    // Key and element both enter the hash, in key order, so it does not depend on the order of
    // insertion.
    h = internal::HashCombine(internal::HashCombine(h, std::hash<std::string>()(key)), e.Hash());
  }
  r->hash = h;
  r->data = std::move(elements);
  return Value(std::move(r));
}

common::Result<Value> ValueBuilder::Object(Type type, std::map<std::string, Value> attributes, bool known_names) {
  if (!type.IsObject()) return common::Error("an object value needs an object type, not " + type.FriendlyName());
  // Both are in name order: one walk takes the given attributes in the type's order, adds the
  // missing ones as null and finds any the type lacks. Known names, as many as the type has, are
  // the type's very names: nothing to compare then.
  const std::size_t n = type.AttributeCount();
  // With known_names the names are not checked, only their number. A caller that passes true must
  // be sure they are the type's own; otherwise values would be stored under the wrong attributes.
  const bool same = known_names && attributes.size() == n;
  std::vector<Value> values;
  values.reserve(n);
  auto it = attributes.begin();
  // For a type with a, b, c and given a, c: a matches; c sorts after b, so b becomes null and the
  // iterator stays; then c matches. Given a, bb for a type with a, c: bb sorts before c, so the
  // walk stops with the iterator on bb.
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& name = type.AttributeName(i);
    const int c = same ? 0 : it == attributes.end() ? 1 : it->first.compare(name);
    if (c < 0) break;  // a name the type lacks
    if (c > 0) {
      values.push_back(Value::Null(type.AttributeTypeAt(i)));
    } else {
      values.push_back(std::move(it->second));
      ++it;
    }
  }
  // Covers both ways of having a name too many: the walk stopped at it, or it sorts after the
  // type's last attribute and was never reached.
  if (it != attributes.end()) return common::Error("unsupported attribute \"" + it->first + "\"");
  return ObjectInOrder(std::move(type), std::move(values));
}

// Values are matched to attributes by position alone, so the caller must supply one for each
// attribute, in the type's order; nothing is filled in here.
common::Result<Value> ValueBuilder::ObjectInOrder(Type type, std::vector<Value> values) {
  if (!type.IsObject()) return common::Error("an object value needs an object type, not " + type.FriendlyName());
  const std::size_t n = type.AttributeCount();
  if (values.size() != n) {
    return common::Error("an object of " + std::to_string(n) + " attributes got " + std::to_string(values.size()) +
                         " values");
  }
  auto r = std::make_shared<Rep>();
  r->type = std::move(type);
  r->state = State::Known;
  std::size_t h = BaseHash(*r);
  for (std::size_t i = 0; i < n; ++i) {
    // Read from r->type, since `type` itself has been moved from.
    const Type& at = r->type.AttributeTypeAt(i);
    auto fit = Fit(values[i], at, [&] { return "attribute \"" + r->type.AttributeName(i) + "\""; });
    if (!fit.ok()) return fit.error();
    r->wholly_known = r->wholly_known && values[i].IsWhollyKnown();
    h = internal::HashCombine(h, values[i].Hash());
  }
  r->hash = h;
  r->data = AttrVec{std::move(values)};
  return Value(std::move(r));
}

common::Result<Value> ValueBuilder::Tuple(Type type, std::vector<Value> elements) {
  if (!type.IsTuple()) return common::Error("a tuple value needs a tuple type, not " + type.FriendlyName());
  const auto& types = type.TupleElementTypes();
  // Checked before the loop, which uses the element's position as an index into `types`.
  if (types.size() != elements.size()) {
    return common::Error("a tuple of " + std::to_string(types.size()) + " elements got " +
                         std::to_string(elements.size()));
  }
  auto r = std::make_shared<Rep>();
  r->type = std::move(type);
  r->state = State::Known;
  std::size_t h = BaseHash(*r);
  for (std::size_t i = 0; i < elements.size(); ++i) {
    auto fit = Fit(elements[i], types[i], [&] { return "tuple element " + std::to_string(i); });
    if (!fit.ok()) return fit.error();
    r->wholly_known = r->wholly_known && elements[i].IsWhollyKnown();
    h = internal::HashCombine(h, elements[i].Hash());
  }
  r->hash = h;
  r->data = std::move(elements);
  return Value(std::move(r));
}

// This and the next five factories build or pass on the type and defer to ValueBuilder, throwing
// where it returns an error.
Value Value::List(tftypes::Type element, std::vector<Value> elements) {
  return OrThrow(ValueBuilder::List(Type::List(std::move(element)), std::move(elements)));
}
Value Value::Set(tftypes::Type element, std::vector<Value> elements) {
  return OrThrow(ValueBuilder::Set(Type::Set(std::move(element)), std::move(elements)));
}
Value Value::Map(tftypes::Type element, std::map<std::string, Value> elements) {
  return OrThrow(ValueBuilder::Map(Type::Map(std::move(element)), std::move(elements)));
}
Value Value::Object(tftypes::Type type, std::map<std::string, Value> attributes) {
  return OrThrow(ValueBuilder::Object(std::move(type), std::move(attributes)));
}
Value Value::ObjectInOrder(tftypes::Type type, std::vector<Value> values) {
  return OrThrow(ValueBuilder::ObjectInOrder(std::move(type), std::move(values)));
}
Value Value::Tuple(tftypes::Type type, std::vector<Value> elements) {
  return OrThrow(ValueBuilder::Tuple(std::move(type), std::move(elements)));
}

const tftypes::Type& Value::Type() const { return rep_->type; }
bool Value::IsNull() const { return rep_->state == State::Null; }
bool Value::IsUnknown() const { return rep_->state == State::Unknown; }
bool Value::IsWhollyKnown() const { return rep_->wholly_known; }

// The As accessors do not fail: on another kind, a null or an unknown they give an empty string, a
// default Number or false. Check the state first where that difference matters.
const std::string& Value::AsString() const { return Get<std::string>(*rep_); }
const tftypes::Number& Value::AsNumber() const { return Get<tftypes::Number>(*rep_); }
bool Value::AsBool() const { return Get<bool>(*rep_); }

// Filled for known lists, sets and tuples; any other value gives an empty vector. For a set the
// order is that of Compare.
const std::vector<Value>& Value::Elements() const { return Get<ElemVec>(*rep_); }
const std::map<std::string, Value>& Value::MapElements() const {
  static const std::map<std::string, Value>* empty = new std::map<std::string, Value>();
  return rep_->type.IsMap() ? Get<EntryMap>(*rep_) : *empty;
}
const std::vector<Value>& Value::AttributeValues() const { return Get<AttrVec>(*rep_).values; }
// The view borrows pointers to the type and the values, so a Value holding this representation
// must outlive it.
AttributeView Value::Attributes() const { return AttributeView(&rep_->type, &AttributeValues()); }
// At most one of the three payloads is present, so the sum is the size of that one. Null, unknown
// and primitive values give 0, strings included.
std::size_t Value::Length() const {
  return Get<ElemVec>(*rep_).size() + Get<EntryMap>(*rep_).size() + Get<AttrVec>(*rep_).values.size();
}

// nullopt means that the type has no such attribute. On a null or unknown object no values are
// stored, so a declared attribute comes back as a null or unknown of its own type.
std::optional<Value> Value::GetAttr(std::string_view name) const {
  const std::size_t i = rep_->type.AttributeIndex(name);
  if (i == tftypes::Type::npos) return std::nullopt;
  const auto& values = AttributeValues();
  if (i < values.size()) return values[i];
  const tftypes::Type& at = rep_->type.AttributeTypeAt(i);
  return IsUnknown() ? Value::Unknown(at) : Value::Null(at);
}

// ------------------------------------------------------------------------------------ AttributeView

AttributeView::Entry AttributeView::iterator::operator*() const {
  return Entry(type_->AttributeName(i_), (*values_)[i_]);
}
std::size_t AttributeView::size() const { return values_->size(); }
AttributeView::iterator AttributeView::find(std::string_view name) const {
  const std::size_t i = type_->AttributeIndex(name);
  // On a null or unknown object size() is 0, so even a declared name gives end().
  return i < size() ? iterator(type_, values_, i) : end();
}
const Value& AttributeView::at(std::string_view name) const {
  const std::size_t i = type_->AttributeIndex(name);
  // Also thrown for declared attributes of a null or unknown object, where GetAttr would return a
  // typed null or unknown instead.
  if (i >= size()) throw std::out_of_range("object has no attribute \"" + std::string(name) + "\"");
  return (*values_)[i];
}
std::map<std::string, Value> AttributeView::ToMap() const {
  std::map<std::string, Value> out;
  // Attributes come in name order, so each belongs at the end of the map and the hint spares the
  // search.
  for (std::size_t i = 0; i < size(); ++i) out.emplace_hint(out.end(), type_->AttributeName(i), (*values_)[i]);
  return out;
}

std::size_t Value::Hash() const { return rep_->hash; }

// Orders by type, then state, then payload, and returns -1, 0 or 1 from its own payload cases. Set
// storage relies on this being a consistent order, so a change here affects sorting, duplicate
// removal and lookup together.
int Compare(const Value& a, const Value& b) {
  if (a.rep_ == b.rep_) return 0;
  const Rep& x = *a.rep_;
  const Rep& y = *b.rep_;
  // Past this point both types are equal, so switching on x's kind is enough and both payloads
  // have the same form.
  if (int c = Compare(x.type, y.type)) return c;
  if (x.state != y.state) return x.state < y.state ? -1 : 1;
  // Two nulls, or two unknowns, of one type count as equal; there is no payload to tell them
  // apart.
  if (x.state != State::Known) return 0;
  switch (x.type.kind()) {
    case K::Dynamic:
      return 0;
    case K::String: {
      int c = Get<std::string>(x).compare(Get<std::string>(y));
      return c == 0 ? 0 : (c < 0 ? -1 : 1);
    }
    case K::Number:
      return Compare(Get<Number>(x), Get<Number>(y));
    case K::Bool:
      return Get<bool>(x) == Get<bool>(y) ? 0 : (Get<bool>(x) ? 1 : -1);
    case K::List:
    case K::Set:
    case K::Tuple: {
      const ElemVec& xe = Get<ElemVec>(x);
      const ElemVec& ye = Get<ElemVec>(y);
      std::size_t n = std::min(xe.size(), ye.size());
      // The first differing element decides, and length only breaks a tie: [1, 2] sorts before [1,
      // 2, 3], but [2] sorts after [1, 9].
      for (std::size_t i = 0; i < n; ++i) {
        if (int c = Compare(xe[i], ye[i])) return c;
      }
      if (xe.size() != ye.size()) return xe.size() < ye.size() ? -1 : 1;
      return 0;
    }
    case K::Object: {
      // Objects of equal types have the same attributes in the same order.
      const ElemVec& xa = Get<AttrVec>(x).values;
      const ElemVec& ya = Get<AttrVec>(y).values;
      for (std::size_t i = 0; i < xa.size() && i < ya.size(); ++i) {
        if (int c = Compare(xa[i], ya[i])) return c;
      }
      if (xa.size() != ya.size()) return xa.size() < ya.size() ? -1 : 1;
      return 0;
    }
    case K::Map: {
      const EntryMap& xa = Get<EntryMap>(x);
      const EntryMap& ya = Get<EntryMap>(y);
      auto i = xa.begin();
      auto j = ya.begin();
      // At each step the key is compared before the element: {a = 2} sorts before {b = 1} because
      // a precedes b. If one map runs out first, it is the smaller.
      for (; i != xa.end() && j != ya.end(); ++i, ++j) {
        if (int c = i->first.compare(j->first)) return c < 0 ? -1 : 1;
        if (int c = Compare(i->second, j->second)) return c;
      }
      if (i != xa.end()) return 1;
      if (j != ya.end()) return -1;
      return 0;
    }
  }
  return 0;
}

bool operator==(const Value& a, const Value& b) {
  if (a.rep_ == b.rep_) return true;
  // Differing hashes settle most unequal cases without a walk. This holds only while values that
  // Compare calls equal also hash equally, so change the hashing and Compare together. Equal
  // hashes may be a collision, hence the full comparison below.
  if (a.rep_->hash != b.rep_->hash) return false;
  return Compare(a, b) == 0;
}

namespace {

// Appends to one shared string while recursing. Null and unknown are handled first, since the
// accessors would show them as empty or false.
void AppendDebug(std::string& out, const Value& v) {
  if (v.IsNull()) {
    out += "null";
    return;
  }
  if (v.IsUnknown()) {
    out += "(unknown)";
    return;
  }
  switch (v.Type().kind()) {
    case K::Dynamic:
      out += "null";
      return;
    case K::String:
      internal::AppendJSONString(out, v.AsString());
      return;
    case K::Number:
      out += v.AsNumber().ToString();
      return;
    case K::Bool:
      out += v.AsBool() ? "true" : "false";
      return;
    case K::List:
    case K::Set:
    case K::Tuple: {
      // The prefix tells a set from a list or tuple: set[true] against [true].
      if (v.Type().IsSet()) out += "set";
      out += '[';
      bool first = true;
      for (const auto& e : v.Elements()) {
        if (!first) out += ", ";
        first = false;
        AppendDebug(out, e);
      }
      out += ']';
      return;
    }
    case K::Map: {
      out += '{';
      bool first = true;
      for (const auto& [k, e] : v.MapElements()) {
        if (!first) out += ", ";
        first = false;
        internal::AppendJSONString(out, k);
        out += " = ";
        AppendDebug(out, e);
      }
      out += '}';
      return;
    }
    case K::Object: {
      out += '{';
      bool first = true;
      for (const auto& [k, e] : v.Attributes()) {
        if (!first) out += ", ";
        first = false;
        // Attribute names are written bare while map keys are quoted, so {a = true} is an object
        // and {"a" = true} a map.
        out += k;
        out += " = ";
        AppendDebug(out, e);
      }
      out += '}';
      return;
    }
  }
}

}  // namespace

std::string Value::DebugString() const {
  std::string out;
  AppendDebug(out, *this);
  return out;
}

std::ostream& operator<<(std::ostream& os, const Value& v) { return os << v.DebugString(); }

bool SetContains(const Value& set, const Value& element) {
  // A null or unknown set contains nothing as far as this function can tell.
  if (!set.Type().IsSet() || !set.IsKnown() || set.IsNull()) return false;
  const auto& elems = set.Elements();
  // Binary search with the same order that ValueBuilder::Set sorted by. Types are compared first,
  // so an element of a type other than the stored ones is not found; convert it beforehand.
  auto it = std::lower_bound(elems.begin(), elems.end(), element,
                             [](const Value& a, const Value& b) { return Compare(a, b) < 0; });
  return it != elems.end() && *it == element;
}

// Elements of a that are not in b, in a's order. Both must be sorted sets. For a = {"a", "c"} and
// b = {"b", "c"}: "a" is kept as "b" is larger, then j moves on to "c", which matches and is
// skipped, leaving {"a"}.
std::vector<Value> SetDifference(const Value& a, const Value& b) {
  std::vector<Value> out;
  const auto& x = a.Elements();
  const auto& y = b.Elements();
  // Never moves back, because the elements of a only grow; both sets are walked once.
  std::size_t j = 0;
  for (const auto& e : x) {
    while (j < y.size() && Compare(y[j], e) < 0) ++j;
    if (j < y.size() && y[j] == e) continue;
    out.push_back(e);
  }
  return out;
}

// ------------------------------------------------------------------------------------------ Convert

namespace {

common::Result<Value> ConvertAt(const Value& v, const Type& want, const std::string& path, int depth);

std::string At(const std::string& path) { return path.empty() ? "" : path + ": "; }

// Whether values of `from` can convert to `want` at all (used for null and unknown values).
bool Convertible(const Type& from, const Type& want) {
  if (want.IsDynamic() || from.IsDynamic() || from == want) return true;
  if (from.IsPrimitive() && want.IsPrimitive()) {
    // Between different primitives one side must be a string; number and bool do not convert into
    // each other.
    return from.kind() == K::String || want.kind() == K::String;
  }
  switch (want.kind()) {
    case K::List:
    case K::Set:
      if (from.IsList() || from.IsSet()) return Convertible(from.ElementType(), want.ElementType());
      if (from.IsTuple()) {
        for (const auto& t : from.TupleElementTypes()) {
          if (!Convertible(t, want.ElementType())) return false;
        }
        return true;
      }
      return false;
    case K::Map:
      if (from.IsMap()) return Convertible(from.ElementType(), want.ElementType());
      if (from.IsObject()) {
        for (const auto& [n, t] : from.AttributeTypes()) {
          if (!Convertible(t, want.ElementType())) return false;
        }
        return true;
      }
      return false;
    case K::Object:
      // A map's keys are not part of its type, so nothing can be ruled out from the types alone.
      if (from.IsMap()) return true;
      if (from.IsObject()) {
        for (const auto& [n, t] : from.AttributeTypes()) {
          const Type* wt = want.AttributeType(n);
          if (!wt || !Convertible(t, *wt)) return false;
        }
        // Each attribute wanted but absent from the source must be optional. The loop before
        // checks the other direction: the source may not bring an attribute that the target lacks.
        for (const auto& [n, t] : want.AttributeTypes()) {
          if (!from.AttributeType(n) && !want.OptionalAttributes().count(n)) return false;
        }
        return true;
      }
      return false;
    case K::Tuple:
      if (from.IsTuple() && from.TupleElementTypes().size() == want.TupleElementTypes().size()) {
        for (std::size_t i = 0; i < want.TupleElementTypes().size(); ++i) {
          if (!Convertible(from.TupleElementTypes()[i], want.TupleElementTypes()[i])) return false;
        }
        return true;
      }
      // A list type does not tell its length, so it may still match the tuple.
      return from.IsList();
    default:
      return false;
  }
}

common::Result<Value> ConvertAt(const Value& v, const Type& want, const std::string& path, int depth) {
  // Bounds the recursion; the top value has depth 0 and each level of nesting adds one.
  if (depth > internal::kMaxDepth) return common::Error(At(path) + "value nesting too deep");
  const Type& from = v.Type();
  // No rebuilding when the type already serves: the result shares the representation.
  if (from.UsableAs(want)) return v;
  // There is no payload to convert, so the types alone decide, and the result is a null or unknown
  // of the wanted type.
  if (!v.IsKnown() || v.IsNull()) {
    if (!Convertible(from, want)) {
      return common::Error(At(path) + from.FriendlyName() + " cannot be converted to " + want.FriendlyName());
    }
    return v.IsNull() ? Value::Null(want) : Value::Unknown(want);
  }
  auto mismatch = [&]() {
    return common::Error(At(path) + want.FriendlyName() + " required, got " + from.FriendlyName());
  };
  switch (want.kind()) {
    case K::Dynamic:
      return v;
    case K::String:
      if (from.kind() == K::Number) return Value::String(v.AsNumber().ToString());
      if (from.kind() == K::Bool) return Value::String(v.AsBool() ? "true" : "false");
      return mismatch();
    case K::Number:
      if (from.kind() == K::String) {
        auto n = Number::Parse(v.AsString());
        if (!n.ok()) return common::Error(At(path) + "a number is required");
        return Value::Number(std::move(*n));
      }
      return mismatch();
    case K::Bool:
      if (from.kind() == K::String) {
        // Only these exact spellings are accepted; "True" or "1" is an error.
        if (v.AsString() == "true") return Value::Bool(true);
        if (v.AsString() == "false") return Value::Bool(false);
        return common::Error(At(path) + "a bool is required");
      }
      return mismatch();
    case K::List:
    case K::Set: {
      if (!from.IsList() && !from.IsSet() && !from.IsTuple()) return mismatch();
      std::vector<Value> out;
      out.reserve(v.Elements().size());
      for (std::size_t i = 0; i < v.Elements().size(); ++i) {
        auto c = ConvertAt(v.Elements()[i], want.ElementType(), path + "[" + std::to_string(i) + "]", depth + 1);
        if (!c.ok()) return c.error();
        out.push_back(std::move(*c));
      }
      // Converting to a set can shrink the result: the tuple ["true", true] as a set of strings
      // yields "true" twice, and the builder keeps one.
      return want.IsList() ? ValueBuilder::List(want, std::move(out)) : ValueBuilder::Set(want, std::move(out));
    }
    case K::Map: {
      if (!from.IsMap() && !from.IsObject()) return mismatch();
      std::map<std::string, Value> out;
      // Converts one entry, shared by the map and object sources. Keys in either source are
      // unique, so emplace drops nothing.
      auto one = [&](const std::string& k, const Value& e) -> common::Status {
        auto c = ConvertAt(e, want.ElementType(), path + "[\"" + k + "\"]", depth + 1);
        if (!c.ok()) return c.error();
        out.emplace(k, std::move(*c));
        return common::Status::Ok();
      };
      if (from.IsMap()) {
        for (const auto& [k, e] : v.MapElements()) {
          if (auto s = one(k, e); !s.ok()) return s.error();
        }
      } else {
        for (const auto& [k, e] : v.Attributes()) {
          if (auto s = one(k, e); !s.ok()) return s.error();
        }
      }
      return ValueBuilder::Map(want, std::move(out));
    }
    case K::Object: {
      if (!from.IsMap() && !from.IsObject()) return mismatch();
      const std::map<std::string, Value> in = from.IsMap() ? v.MapElements() : v.Attributes().ToMap();
      std::map<std::string, Value> out;
      for (const auto& [k, e] : in) {
        const Type* at = want.AttributeType(k);
        if (!at) return common::Error(At(path) + "unsupported attribute \"" + k + "\"");
        // The path names the place for nested errors: attributes are joined by dots and indexes go
        // in brackets, as in a.b[0].
        auto c = ConvertAt(e, *at, path.empty() ? k : path + "." + k, depth + 1);
        if (!c.ok()) return c.error();
        out.emplace(k, std::move(*c));
      }
      // Needed because ValueBuilder::Object fills any missing attribute with null without
      // complaint. Required ones are therefore rejected here, and only optional ones are left for
      // it to fill.
      for (const auto& [k, t] : want.AttributeTypes()) {
        if (!in.count(k) && !want.OptionalAttributes().count(k)) {
          return common::Error(At(path) + "attribute \"" + k + "\" is required");
        }
      }
      return ValueBuilder::Object(want, std::move(out));
    }
    case K::Tuple: {
      if (!from.IsTuple() && !from.IsList()) return mismatch();
      const auto& types = want.TupleElementTypes();
      // For a list source this is the first point where the length is known, as Convertible could
      // not judge it.
      if (v.Elements().size() != types.size()) {
        return common::Error(At(path) + "a tuple of " + std::to_string(types.size()) + " elements is required");
      }
      std::vector<Value> out;
      for (std::size_t i = 0; i < types.size(); ++i) {
        auto c = ConvertAt(v.Elements()[i], types[i], path + "[" + std::to_string(i) + "]", depth + 1);
        if (!c.ok()) return c.error();
        out.push_back(std::move(*c));
      }
      return ValueBuilder::Tuple(want, std::move(out));
    }
  }
  return mismatch();
}

}  // namespace

// Starts with an empty path, so an error about the top value itself has no place prefix.
common::Result<Value> Convert(const Value& value, const Type& want) { return ConvertAt(value, want, "", 0); }

}  // namespace tfplugin::tftypes
