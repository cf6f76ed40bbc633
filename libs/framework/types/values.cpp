/*
 * Moves values between three forms: the typed scalars and collections, the raw Terraform value,
 * and the attr::Value that pairs a raw value with its framework type. Reading a raw scalar splits
 * it into state and payload; writing goes through Raw, which turns the state back into a null,
 * unknown or known Terraform value. Collections keep the raw value whole and wrap its elements on
 * request. The ListValue, SetValue, MapValue and ObjectValue builders check what they are given
 * and return an unknown value with the errors when something does not fit; their Must forms throw
 * instead.
 */
#include "libs/framework/types/values.h"

#include <functional>
#include <stdexcept>

#include "libs/common/strings.h"

namespace framework::types {

namespace tft = tfplugin::tftypes;

namespace {

// Null is tested first, then unknown; whatever is neither counts as known.
ValueState StateOf(const tft::Value& v) {
  if (v.IsNull()) return ValueState::Null;
  if (v.IsUnknown()) return ValueState::Unknown;
  return ValueState::Known;
}

// Calls `render` for a known value only, so a renderer may read the payload without testing the
// state.
template <class T>
std::string Show(ValueState s, const T& render) {
  if (s == ValueState::Null) return "<null>";
  if (s == ValueState::Unknown) return "<unknown>";
  return render();
}

// Null and unknown results carry `t`, so the type survives when there is no payload. `known` is
// not run for them, so a conversion that can throw, as in Float64, does so for known values only.
tft::Value Raw(ValueState s, const tft::Type& t, const std::function<tft::Value()>& known) {
  if (s == ValueState::Null) return tft::Value::Null(t);
  if (s == ValueState::Unknown) return tft::Value::Unknown(t);
  return known();
}

}  // namespace

// AsString is called whatever the state is; for null and unknown its result lands in v_ but stays
// hidden behind the state tests in ValueString and SameAs. The other scalar constructors follow
// the same pattern.
String::String(const attr::Value& v) : ScalarBase(StateOf(v.Raw), v.Raw.AsString()) {}
// Only null maps to nullopt. An unknown string comes back as an engaged optional holding "", so
// callers that care must test IsUnknown first.
std::optional<std::string> String::ValueStringPointer() const {
  if (IsNull()) return std::nullopt;
  return ValueString();
}
std::string String::ToString() const {
  return Show(state_, [&] { return common::Quote(v_); });
}
tft::Value String::ToTerraformValue() const {
  return Raw(state_, tft::Type::String(), [&] { return tft::Value::String(v_); });
}
attr::Value String::ToAttrValue() const { return {attr::StringType(), ToTerraformValue()}; }

Bool::Bool(const attr::Value& v) : ScalarBase(StateOf(v.Raw), v.Raw.AsBool()) {}
// Unknown gives an engaged false here, just as the numeric versions give 0.
std::optional<bool> Bool::ValueBoolPointer() const {
  if (IsNull()) return std::nullopt;
  return ValueBool();
}
std::string Bool::ToString() const {
  return Show(state_, [&] { return std::string(v_ ? "true" : "false"); });
}
tft::Value Bool::ToTerraformValue() const {
  return Raw(state_, tft::Type::Bool(), [&] { return tft::Value::Bool(v_); });
}
attr::Value Bool::ToAttrValue() const { return {attr::BoolType(), ToTerraformValue()}; }

// The raw side has one Number type for all numerics, so the payload is converted to int64_t here
// and back to a Number in ToTerraformValue.
Int64::Int64(const attr::Value& v) : ScalarBase(StateOf(v.Raw), v.Raw.AsNumber().ToInt64()) {}
std::optional<int64_t> Int64::ValueInt64Pointer() const {
  if (IsNull()) return std::nullopt;
  return ValueInt64();
}
std::string Int64::ToString() const {
  return Show(state_, [&] { return std::to_string(v_); });
}
tft::Value Int64::ToTerraformValue() const {
  return Raw(state_, tft::Type::Number(), [&] { return tft::Value::Number(tft::Number(v_)); });
}
// Tags the value with Int64Type although the raw type is Number; the raw value alone would not
// tell it from a Float64.
attr::Value Int64::ToAttrValue() const { return {attr::Int64Type(), ToTerraformValue()}; }

Float64::Float64(const attr::Value& v) : ScalarBase(StateOf(v.Raw), v.Raw.AsNumber().ToDouble()) {}
std::optional<double> Float64::ValueFloat64Pointer() const {
  if (IsNull()) return std::nullopt;
  return ValueFloat64();
}
std::string Float64::ToString() const {
  return Show(state_, [&] {
    // FromDouble can fail. The failure becomes text here, so ToString still returns where
    // ToTerraformValue throws.
    auto n = tft::Number::FromDouble(v_);
    return n.ok() ? n->ToString() : std::string("NaN");
  });
}
tft::Value Float64::ToTerraformValue() const {
  return Raw(state_, tft::Type::Number(), [&] {
    auto n = tft::Number::FromDouble(v_);
    // Reached for a known value only. ToAttrValue calls this method, so it throws for NaN as well.
    if (!n.ok()) throw std::invalid_argument("NaN cannot be a Terraform number");
    return tft::Value::Number(*n);
  });
}
attr::Value Float64::ToAttrValue() const { return {attr::Float64Type(), ToTerraformValue()}; }

Number::Number(const attr::Value& v) : ScalarBase(StateOf(v.Raw), v.Raw.AsNumber()) {}
std::string Number::ToString() const {
  return Show(state_, [&] { return v_.ToString(); });
}
tft::Value Number::ToTerraformValue() const {
  // The number is passed on as it is, with no trip through int64_t or double that could cost
  // digits.
  return Raw(state_, tft::Type::Number(), [&] { return tft::Value::Number(v_); });
}
attr::Value Number::ToAttrValue() const { return {attr::NumberType(), ToTerraformValue()}; }

String StringValue(std::string v) { return String(ValueState::Known, std::move(v)); }
String StringNull() { return String(); }
// The payload given with Unknown is a filler that the getters and SameAs ignore.
String StringUnknown() { return String(ValueState::Unknown, {}); }
// Only nullopt becomes null; an engaged "" stays a known empty string. Unknown cannot be
// expressed, so sending an unknown string through ValueStringPointer and then this function yields
// a known "".
String StringPointerValue(const std::optional<std::string>& v) { return v ? StringValue(*v) : StringNull(); }
Bool BoolValue(bool v) { return Bool(ValueState::Known, v); }
Bool BoolNull() { return Bool(); }
Bool BoolUnknown() { return Bool(ValueState::Unknown, false); }
Bool BoolPointerValue(const std::optional<bool>& v) { return v ? BoolValue(*v) : BoolNull(); }
Int64 Int64Value(int64_t v) { return Int64(ValueState::Known, v); }
Int64 Int64Null() { return Int64(); }
Int64 Int64Unknown() { return Int64(ValueState::Unknown, 0); }
Int64 Int64PointerValue(const std::optional<int64_t>& v) { return v ? Int64Value(*v) : Int64Null(); }
Float64 Float64Value(double v) { return Float64(ValueState::Known, v); }
Float64 Float64Null() { return Float64(); }
Float64 Float64Unknown() { return Float64(ValueState::Unknown, 0); }
Float64 Float64PointerValue(const std::optional<double>& v) { return v ? Float64Value(*v) : Float64Null(); }
Number NumberValue(tft::Number v) { return Number(ValueState::Known, std::move(v)); }
Number NumberNull() { return Number(); }
Number NumberUnknown() { return Number(ValueState::Unknown, {}); }

// Both halves must name the same type, here a list of dynamic. Since equality compares types too,
// a default List differs from ListNull(attr::StringType()).
List::List()
    : CompositeBase(attr::ListOf(attr::DynamicType()), tft::Value::Null(tft::Type::List(tft::Type::Dynamic()))) {}
Set::Set() : CompositeBase(attr::SetOf(attr::DynamicType()), tft::Value::Null(tft::Type::Set(tft::Type::Dynamic()))) {}
Map::Map() : CompositeBase(attr::MapOf(attr::DynamicType()), tft::Value::Null(tft::Type::Map(tft::Type::Dynamic()))) {}
Object::Object() : CompositeBase(attr::ObjectOf({}), tft::Value::Null(tft::Type::Object({}))) {}

namespace {
// Gives each element the collection's element type rather than one derived from the element, which
// keeps distinctions the raw type lacks, such as Int64 against Float64.
std::vector<attr::Value> Wrap(const attr::Type& et, const std::vector<tft::Value>& elems) {
  std::vector<attr::Value> out;
  out.reserve(elems.size());
  for (const auto& e : elems) out.push_back({et, e});
  return out;
}

// Makes two tests on the raw value: its Terraform type must be usable as the one `et` maps to, and
// CheckValue of `et` must raise no objection. v.Type is not consulted, so the framework type a
// value is tagged with does not decide whether it fits.
bool ElementFits(const attr::Type& et, const attr::Value& v) {
  return v.Raw.Type().UsableAs(et.TerraformType()) && !et.Impl().CheckValue(v.Raw);
}
}  // namespace

std::vector<attr::Value> List::Elements() const { return Wrap(type_.ElementType(), raw_.Elements()); }
std::vector<attr::Value> Set::Elements() const { return Wrap(type_.ElementType(), raw_.Elements()); }
std::map<std::string, attr::Value> Map::Elements() const {
  std::map<std::string, attr::Value> out;
  attr::Type et = type_.ElementType();
  for (const auto& [k, v] : raw_.MapElements()) out.emplace(k, attr::Value{et, v});
  return out;
}
std::map<std::string, attr::Value> Object::Attributes() const {
  std::map<std::string, attr::Value> out;
  const auto& types = type_.AttributeTypes();
  for (const auto& [k, v] : raw_.Attributes()) {
    auto it = types.find(k);
    // The loop follows the raw attributes, so one that type_ does not declare is still returned,
    // with a type derived from its own Terraform type.
    out.emplace(k, attr::Value{it != types.end() ? it->second : attr::FromTerraformType(v.Type()), v});
  }
  return out;
}

// The type is built once and used for both halves, so the framework type and the type inside the
// raw null agree. The other Null and Unknown builders do the same.
List ListNull(attr::Type element) {
  attr::Type t = attr::ListOf(std::move(element));
  return List(attr::Value{t, tft::Value::Null(t.TerraformType())});
}
List ListUnknown(attr::Type element) {
  attr::Type t = attr::ListOf(std::move(element));
  return List(attr::Value{t, tft::Value::Unknown(t.TerraformType())});
}
Set SetNull(attr::Type element) {
  attr::Type t = attr::SetOf(std::move(element));
  return Set(attr::Value{t, tft::Value::Null(t.TerraformType())});
}
Set SetUnknown(attr::Type element) {
  attr::Type t = attr::SetOf(std::move(element));
  return Set(attr::Value{t, tft::Value::Unknown(t.TerraformType())});
}
Map MapNull(attr::Type element) {
  attr::Type t = attr::MapOf(std::move(element));
  return Map(attr::Value{t, tft::Value::Null(t.TerraformType())});
}
Map MapUnknown(attr::Type element) {
  attr::Type t = attr::MapOf(std::move(element));
  return Map(attr::Value{t, tft::Value::Unknown(t.TerraformType())});
}
Object ObjectNull(AttrTypes attrTypes) {
  attr::Type t = attr::ObjectOf(std::move(attrTypes));
  return Object(attr::Value{t, tft::Value::Null(t.TerraformType())});
}
Object ObjectUnknown(AttrTypes attrTypes) {
  attr::Type t = attr::ObjectOf(std::move(attrTypes));
  return Object(attr::Value{t, tft::Value::Unknown(t.TerraformType())});
}

namespace {
// Shared by ListValue and SetValue. `isList` picks the wording and the raw kind at run time and
// must agree with C. The loop does not stop at a misfit, so one call reports them all: with three
// elements and a bad one at index 1, `raws` ends with two entries, one error names Index (1), and
// the result is an unknown list, not a list of two.
template <class C>
std::pair<C, diag::Diagnostics> Sequence(bool isList, attr::Type element, std::vector<attr::Value> elements) {
  diag::Diagnostics d;
  const char* kind = isList ? "List" : "Set";
  std::vector<tft::Value> raws;
  raws.reserve(elements.size());
  for (size_t i = 0; i < elements.size(); ++i) {
    if (!ElementFits(element, elements[i])) {
      d.AddError(
          std::string("Invalid ") + kind + " Element Type",
          std::string("While creating a ") + kind + " value, an invalid element was detected. A " + kind +
              " must use the single, given element type. This is always an issue with the provider and should be "
              "reported to the provider developers.\n\n" +
              kind + " Element Type: " + element.String() + "\n" + kind + " Index (" + std::to_string(i) +
              ") Element Type: " + elements[i].Type.String());
    } else {
      raws.push_back(elements[i].Raw);
    }
  }
  // Both arms are compiled for each C, so the unknown value goes through attr::Value, from which
  // List and Set can both be built.
  if (d.HasError()) return {isList ? C(ListUnknown(element).ToAttrValue()) : C(SetUnknown(element).ToAttrValue()), d};
  // `element` is copied, not moved, because its Terraform type is still read below.
  attr::Type t = isList ? attr::ListOf(element) : attr::SetOf(element);
  auto et = element.TerraformType();
  // Repeated set elements are not looked for here; they go to Value::Set as given.
  auto raw = isList ? tft::Value::List(et, std::move(raws)) : tft::Value::Set(et, std::move(raws));
  return {C(attr::Value{t, raw}), d};
}
}  // namespace

std::pair<List, diag::Diagnostics> ListValue(attr::Type element, std::vector<attr::Value> elements) {
  return Sequence<List>(true, std::move(element), std::move(elements));
}
std::pair<Set, diag::Diagnostics> SetValue(attr::Type element, std::vector<attr::Value> elements) {
  return Sequence<Set>(false, std::move(element), std::move(elements));
}
// ListValue adds nothing but errors, so d[0] is the first misfit. The exception carries that one
// alone; call ListValue to see them all.
List ListValueMust(attr::Type element, std::vector<attr::Value> elements) {
  auto [v, d] = ListValue(std::move(element), std::move(elements));
  if (d.HasError()) throw std::invalid_argument(d[0].Detail);
  return v;
}
Set SetValueMust(attr::Type element, std::vector<attr::Value> elements) {
  auto [v, d] = SetValue(std::move(element), std::move(elements));
  if (d.HasError()) throw std::invalid_argument(d[0].Detail);
  return v;
}

// Follows the all-or-nothing rule of Sequence, with the key in place of the index and errors in
// key order. An empty `elements` gives a known empty map, not a null one.
std::pair<Map, diag::Diagnostics> MapValue(attr::Type element, std::map<std::string, attr::Value> elements) {
  diag::Diagnostics d;
  std::map<std::string, tft::Value> raws;
  for (const auto& [k, v] : elements) {
    if (!ElementFits(element, v)) {
      d.AddError(
          "Invalid Map Element Type",
          "While creating a Map value, an invalid element was detected. A Map must use the single, given element "
          "type. This is always an issue with the provider and should be reported to the provider developers.\n\n"
          "Map Element Type: " +
              element.String() + "\nMap Key (" + k + ") Element Type: " + v.Type.String());
    } else {
      raws.emplace(k, v.Raw);
    }
  }
  if (d.HasError()) return {MapUnknown(element), d};
  attr::Type t = attr::MapOf(element);
  return {Map(attr::Value{t, tft::Value::Map(element.TerraformType(), std::move(raws))}), d};
}
Map MapValueMust(attr::Type element, std::map<std::string, attr::Value> elements) {
  auto [v, d] = MapValue(std::move(element), std::move(elements));
  if (d.HasError()) throw std::invalid_argument(d[0].Detail);
  return v;
}

// Names must match exactly in both directions. With types {a, b} and values {b, c}, the first loop
// reports a as missing and accepts b if it fits, the second reports c as extra, and the result is
// an unknown object. An attribute without a value must still be passed, as a null.
std::pair<Object, diag::Diagnostics> ObjectValue(AttrTypes attrTypes, std::map<std::string, attr::Value> attributes) {
  diag::Diagnostics d;
  std::map<std::string, tft::Value> raws;
  for (const auto& [k, t] : attrTypes) {
    auto it = attributes.find(k);
    if (it == attributes.end()) {
      d.AddError("Missing Object Attribute Value",
                 "While creating an Object value, a missing attribute value was detected. An Object must contain "
                 "values for all attributes, even if null or unknown. This is always an issue with the provider and "
                 "should be reported to the provider developers.\n\nObject Attribute Name (" +
                     k + ") Expected Type: " + t.String());
    } else if (!ElementFits(t, it->second)) {
      d.AddError("Invalid Object Attribute Type",
                 "While creating an Object value, an invalid attribute value was detected. An Object must use a "
                 "matching attribute type for the value. This is always an issue with the provider and should be "
                 "reported to the provider developers.\n\nObject Attribute Name (" +
                     k + ") Expected Type: " + t.String() + "\nObject Attribute Name (" + k +
                     ") Given Type: " + it->second.Type.String());
    } else {
      raws.emplace(k, it->second.Raw);
    }
  }
  // A second pass is needed because the first walks the declared names and cannot see one that
  // only the caller supplied.
  for (const auto& [k, v] : attributes) {
    if (!attrTypes.count(k)) {
      d.AddError("Extra Object Attribute Value",
                 "While creating an Object value, an extra attribute value was detected. An Object must not contain "
                 "values beyond the expected attribute types. This is always an issue with the provider and should be "
                 "reported to the provider developers.\n\nExtra Object Attribute Name (" +
                     k + ") Type: " + v.Type.String());
    }
  }
  if (d.HasError()) return {ObjectUnknown(attrTypes), d};
  attr::Type t = attr::ObjectOf(attrTypes);
  // Takes the whole object type, where the other builders pass just an element type, since each
  // attribute has its own.
  return {Object(attr::Value{t, tft::Value::Object(t.TerraformType(), std::move(raws))}), d};
}
// The thrown text is the first diagnostic, so a missing or misfitting attribute is named before an
// extra one.
Object ObjectValueMust(AttrTypes attrTypes, std::map<std::string, attr::Value> attributes) {
  auto [v, d] = ObjectValue(std::move(attrTypes), std::move(attributes));
  if (d.HasError()) throw std::invalid_argument(d[0].Detail);
  return v;
}

}  // namespace framework::types
