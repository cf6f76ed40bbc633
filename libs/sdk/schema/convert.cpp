/*
 * Converts between typed wire values and the dynamic values used with a schema, in both
 * directions, and looks values up by dotted key. CoreType derives the wire type from a schema;
 * ValueToDyn and DynToValue walk value and schema together, recursing through lists, sets, maps
 * and nested resources. Nested blocks follow a rule of their own: an absent block is an empty
 * collection, not null, and NormalizeBlocks restores that after a conversion. SchemaAt, Navigate
 * and ValueAt follow the parts of a key through a schema, a dynamic value or a wire value.
 */
#include <cctype>
#include <cmath>

#include "libs/common/strings.h"
#include "libs/sdk/schema/core.h"

namespace sdk::schema {

namespace tft = tfplugin::tftypes;

namespace {

bool IsIndex(const std::string& s) {
  // At most 18 digits, so that stoull and stoll on an accepted part cannot overflow; the largest
  // int64 has 19. A sign is refused, so "-1" is not an index.
  if (s.empty() || s.size() > 18) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

const Schema& StringSchema() {
  // One shared static instance, so references and pointers to it, such as those Step hands out,
  // stay valid.
  static const Schema s{.Type = TypeString};
  return s;
}

// The schema of a list/set/map element that is not a nested resource.
const Schema& ElemSchema(const Schema& s) {
  if (const Schema* e = s.Elem.schema()) return *e;
  return StringSchema();
}

common::Error ConvertError(const std::string& key, const std::string& want, const Dyn& got) {
  return common::Error(key + ": '' expected type '" + want + "', got unconvertible type '" + got.GoTypeName() +
                       "', value: '" + got.GoString() + "'");
}

common::Result<tft::Value> ObjectWithType(const Dyn& d, const SchemaMap& m, const tft::Type& type,
                                          const std::string& key);

common::Result<tft::Value> ElementToValue(const Dyn& e, const Schema& s, const tft::Type& elem_type,
                                          const std::string& key) {
  if (const Resource* r = s.Elem.resource()) {
    // CoreType gives a map with a nested resource string elements, so its values are converted as
    // strings here to match.
    if (s.Type == TypeMap) {
      return DynToValue(e, StringSchema(), key);
    }
    // A nil element stands for an empty block and becomes an object with empty content.
    // ObjectWithType would make it a null object instead. ValueToDyn does the reverse, reading an
    // empty element as nil.
    if (e.IsNil()) return EmptyObject(r->Schema);
    return ObjectWithType(e, r->Schema, elem_type, key);
  }
  return DynToValue(e, ElemSchema(s), key);
}

common::Result<tft::Value> ObjectWithType(const Dyn& d, const SchemaMap& m, const tft::Type& type,
                                          const std::string& key) {
  if (d.IsNil()) return tft::Value::Null(type);
  if (d.kind() != Dyn::Kind::Map) return ConvertError(key, "map[string]interface {}", d);
  std::map<std::string, tft::Value> attrs;
  const Map& in = d.AsMap();
  // Walks the schema, not the input: each schema attribute gets a value, and input keys the schema
  // does not know are dropped.
  for (const auto& [name, s] : m) {
    auto it = in.find(name);
    // Builds the key for error messages: "name" inside "rule.0" becomes "rule.0.name", and at the
    // top level there is no leading dot.
    std::string sub = key.empty() ? name : key + "." + name;
    if (it == in.end() || it->second.IsNil()) {
      attrs[name] = tft::Value::Null(CoreType(s));  // blocks become empty below
      continue;
    }
    auto v = DynToValue(it->second, s, sub);
    if (!v.ok()) return v.error();
    attrs[name] = std::move(v.value());
  }
  return NormalizeBlocks(tft::Value::Object(type, std::move(attrs)), m);
}

// Empty means each nested block has length 0 and each other attribute is null. An attribute set to
// false or 0 is content, and so is an unknown one, since its value may still turn out to be
// something.
bool IsEmptyElement(const tft::Value& e, const SchemaMap& m) {
  if (e.IsNull()) return true;
  if (e.IsUnknown()) return false;
  for (const auto& [k, s] : m) {
    auto a = e.GetAttr(k);
    if (!a) continue;
    if (a->IsUnknown()) return false;
    if (IsBlock(s) ? a->Length() > 0 : !a->IsNull()) return false;
  }
  return true;
}

}  // namespace

bool IsBlock(const Schema& s) {
  // A nested resource that is computed and not optional is a plain attribute, so it may be null;
  // one that is both computed and optional is still a block.
  return (s.Type == TypeList || s.Type == TypeSet) && s.Elem.resource() != nullptr && !(s.Computed && !s.Optional);
}

tft::Type CoreType(const Schema& s) {
  switch (s.Type) {
    case TypeBool:
      return tft::Type::Bool();
    case TypeInt:
    case TypeFloat:
      return tft::Type::Number();
    case TypeString:
      return tft::Type::String();
    case TypeList:
    case TypeSet: {
      tft::Type elem = tft::Type::String();
      if (const Resource* r = s.Elem.resource())
        elem = CoreObjectType(r->Schema);
      else if (const Schema* e = s.Elem.schema())
        elem = CoreType(*e);
      return s.Type == TypeList ? tft::Type::List(elem) : tft::Type::Set(elem);
    }
    case TypeMap: {
      // Only an element schema is looked at; a map whose element is a nested resource falls
      // through to a map of strings.
      if (const Schema* e = s.Elem.schema()) return tft::Type::Map(CoreType(*e));
      return tft::Type::Map(tft::Type::String());
    }
    default:
      return tft::Type::Dynamic();
  }
}

tft::Type CoreObjectType(const SchemaMap& m) {
  std::map<std::string, tft::Type> attrs;
  for (const auto& [k, s] : m) attrs[k] = CoreType(s);
  return tft::Type::Object(std::move(attrs));
}

Dyn ValueToDyn(const tft::Value& v, const Schema& s) {
  // Null and unknown both read as the zero value, so callers that must tell them apart have to
  // look at the wire value.
  if (v.IsNull() || v.IsUnknown()) return s.ZeroValue();
  switch (s.Type) {
    case TypeBool:
      return Dyn(v.AsBool());
    case TypeInt: {
      const auto& n = v.AsNumber();
      if (n.IsInt64()) return Dyn(n.ToInt64());
      // A number that is no int64 loses its fraction toward zero: 2.7 gives 2 and -2.7 gives -2.
      return Dyn(static_cast<int64_t>(std::trunc(n.ToDouble())));
    }
    case TypeFloat:
      return Dyn(v.AsNumber().ToDouble());
    case TypeString:
      return Dyn(v.AsString());
    case TypeList:
    case TypeSet: {
      List out;
      out.reserve(v.Elements().size());
      const Resource* r = s.Elem.resource();
      for (const auto& e : v.Elements()) {
        // Unknown elements are left out, so later ones move up: in [a, unknown, b] the b ends at
        // index 1.
        if (e.IsUnknown()) continue;
        if (r) {
          // An element with nothing in it (an empty block) reads as nil, not as a map.
          out.push_back(IsEmptyElement(e, r->Schema) ? Dyn() : ObjectToDyn(e, r->Schema));
        } else {
          out.push_back(ValueToDyn(e, ElemSchema(s)));
        }
      }
      if (s.Type == TypeList) return Dyn(std::move(out));
      return Dyn(schema::Set(s.SetHash(), out));
    }
    case TypeMap: {
      Map out;
      for (const auto& [k, e] : v.MapElements()) out[k] = ValueToDyn(e, ElemSchema(s));
      return Dyn(std::move(out));
    }
    default:
      return Dyn();
  }
}

// The result has a key for each schema entry, with zero values where the object is null or unknown
// or lacks the attribute.
Dyn ObjectToDyn(const tft::Value& obj, const SchemaMap& m) {
  Map out;
  for (const auto& [k, s] : m) {
    std::optional<tft::Value> a;
    if (!obj.IsNull() && !obj.IsUnknown()) a = obj.GetAttr(k);
    out[k] = a ? ValueToDyn(*a, s) : s.ZeroValue();
  }
  return Dyn(std::move(out));
}

// The strict direction: text is not parsed into numbers or booleans, as WeakConvert does, and a
// wrong kind is an error carrying the key. Nil becomes a null of the schema's type.
common::Result<tft::Value> DynToValue(const Dyn& d, const Schema& s, const std::string& key) {
  tft::Type type = CoreType(s);
  if (d.IsNil()) return tft::Value::Null(type);
  using K = Dyn::Kind;
  switch (s.Type) {
    case TypeString:
      if (d.kind() != K::String) return ConvertError(key, "string", d);
      return tft::Value::String(d.AsString());
    case TypeInt:
      if (d.kind() == K::Int) return tft::Value::Number(tft::Number(d.AsInt()));
      if (d.kind() == K::Float) {
        double f = d.AsFloat();
        // NaN and the infinities have no integer form, and casting them would be undefined. Finite
        // values are cut toward zero, so 3.9 becomes 3.
        if (!std::isfinite(f)) return ConvertError(key, "int", d);
        return tft::Value::Number(tft::Number(static_cast<int64_t>(std::trunc(f))));
      }
      return ConvertError(key, "int", d);
    case TypeFloat: {
      if (d.kind() != K::Int && d.kind() != K::Float) return ConvertError(key, "float64", d);
      // Integers skip the double, which cannot hold each integer above 2^53 exactly.
      if (d.kind() == K::Int) return tft::Value::Number(tft::Number(d.AsInt()));
      auto n = tft::Number::FromDouble(d.AsFloat());
      if (!n.ok()) return common::Error(key + ": " + n.error().message());
      return tft::Value::Number(n.value());
    }
    case TypeBool:
      if (d.kind() != K::Bool) return ConvertError(key, "bool", d);
      return tft::Value::Bool(d.AsBool());
    case TypeList:
    case TypeSet: {
      if (d.kind() != K::List && d.kind() != K::Set) return ConvertError(key, "[]interface {}", d);
      const tft::Type& elem_type = type.ElementType();
      const List* items = &d.AsList();
      // Declared outside the if because items may point into it until the loop below is done.
      schema::Set deduped;
      if (s.Type == TypeSet && d.kind() == K::List) {
        // A plain list given for a set goes through the schema's hash first, so elements it treats
        // as the same are merged before conversion and the indexes in error keys refer to the
        // merged list.
        deduped = schema::Set(s.SetHash(), d.AsList());
        items = &deduped.List();
      }
      std::vector<tft::Value> out;
      out.reserve(items->size());
      for (size_t i = 0; i < items->size(); ++i) {
        auto v = ElementToValue((*items)[i], s, elem_type, key + "." + std::to_string(i));
        if (!v.ok()) return v.error();
        out.push_back(std::move(v.value()));
      }
      if (s.Type == TypeList) return tft::Value::List(elem_type, std::move(out));
      return tft::Value::Set(elem_type, std::move(out));
    }
    case TypeMap: {
      if (d.kind() != K::Map) return ConvertError(key, "map[string]interface {}", d);
      std::map<std::string, tft::Value> out;
      for (const auto& [k, e] : d.AsMap()) {
        auto v = DynToValue(e, ElemSchema(s), key + "." + k);
        if (!v.ok()) return v.error();
        out[k] = std::move(v.value());
      }
      return tft::Value::Map(type.ElementType(), std::move(out));
    }
    default:
      return common::Error(key + ": unsupported attribute type");
  }
}

// The lenient counterpart of DynToValue, for single values. Kinds with no rule here, nil, lists
// and maps among them, come back unchanged rather than as an error.
common::Result<Dyn> WeakConvert(const Dyn& d, const Schema& s, const std::string& key) {
  using K = Dyn::Kind;
  auto fail = [&](const char* want) { return common::Error(key + ": cannot parse '" + d.GoString() + "' as " + want); };
  switch (s.Type) {
    case TypeBool:
      if (d.kind() == K::String) {
        const std::string& t = d.AsString();
        if (auto b = common::ParseBool(t)) return Dyn(*b);
        if (t.empty()) return Dyn(false);
        return fail("bool");
      }
      if (d.kind() == K::Int || d.kind() == K::Float) return Dyn(d.AsFloat() != 0);
      return d;
    case TypeInt:
    case TypeFloat:
      if (d.kind() == K::String) {
        auto n = tft::Number::Parse(d.AsString());
        if (!n.ok()) return fail(s.Type == TypeInt ? "int" : "float");
        if (s.Type == TypeInt) {
          // Text with a fraction such as "1.5" is refused for an int, whereas DynToValue cuts a
          // float down to one.
          if (!n->IsInt64()) return fail("int");
          return Dyn(n->ToInt64());
        }
        return Dyn(n->ToDouble());
      }
      if (d.kind() == K::Bool) return s.Type == TypeInt ? Dyn(d.AsBool() ? 1 : 0) : Dyn(d.AsBool() ? 1.0 : 0.0);
      return d;
    case TypeString:
      // Booleans become "1" and "0" here, but "true" and "false" in FlatString.
      if (d.kind() == K::Bool) return Dyn(d.AsBool() ? "1" : "0");
      if (d.kind() == K::Int) return Dyn(std::to_string(d.AsInt()));
      if (d.kind() == K::Float) return Dyn(GoFormatFloat(d.AsFloat(), 1000));
      return d;
    default:
      return d;
  }
}

common::Result<tft::Value> DynToObject(const Dyn& d, const SchemaMap& m, const std::string& key) {
  return ObjectWithType(d, m, CoreObjectType(m), key);
}

// An object that exists but has nothing in it: blocks are empty collections and other attributes
// typed nulls. That differs from a null object.
tft::Value EmptyObject(const SchemaMap& m) {
  std::map<std::string, tft::Value> attrs;
  for (const auto& [k, s] : m) {
    tft::Type t = CoreType(s);
    if (IsBlock(s)) {
      attrs[k] = s.Type == TypeList ? tft::Value::List(t.ElementType(), {}) : tft::Value::Set(t.ElementType(), {});
    } else {
      attrs[k] = tft::Value::Null(t);
    }
  }
  return tft::Value::Object(CoreObjectType(m), std::move(attrs));
}

// Replaces null blocks by empty ones and null block elements by empty objects, at each depth.
// Attributes that are not blocks or not in the schema pass through, and an object with nothing to
// change is returned as it came.
tft::Value NormalizeBlocks(const tft::Value& obj, const SchemaMap& m) {
  if (obj.IsNull() || obj.IsUnknown()) return obj;
  bool changed = false;
  std::map<std::string, tft::Value> attrs = obj.Attributes();
  for (auto& [k, v] : attrs) {
    auto it = m.find(k);
    if (it == m.end() || !IsBlock(it->second)) continue;
    const Schema& s = it->second;
    const SchemaMap& inner = s.Elem.resource()->Schema;
    // An unknown block must stay unknown; making it empty would claim a content not yet decided.
    if (v.IsUnknown()) continue;
    // The element type comes from the value itself, so the rebuilt collection still fits the type
    // of the object around it.
    tft::Type et = v.Type().ElementType();
    if (v.IsNull()) {
      v = s.Type == TypeList ? tft::Value::List(et, {}) : tft::Value::Set(et, {});
      changed = true;
      continue;
    }
    std::vector<tft::Value> elems;
    elems.reserve(v.Elements().size());
    bool inner_changed = false;
    for (const auto& e : v.Elements()) {
      if (e.IsNull()) {
        elems.push_back(EmptyObject(inner));
        inner_changed = true;
        continue;
      }
      auto ne = NormalizeBlocks(e, inner);
      if (!(ne == e)) inner_changed = true;
      elems.push_back(std::move(ne));
    }
    if (inner_changed) {
      v = s.Type == TypeList ? tft::Value::List(et, std::move(elems)) : tft::Value::Set(et, std::move(elems));
      changed = true;
    }
  }
  if (!changed) return obj;
  return tft::Value::Object(obj.Type(), std::move(attrs));
}

tft::Value UnknownsToNull(const tft::Value& obj, const SchemaMap& m) {
  if (obj.IsUnknown()) return tft::Value::Null(obj.Type());
  // With nothing unknown inside, the walk over the whole value can be skipped.
  if (obj.IsWhollyKnown()) return NormalizeBlocks(obj, m);
  auto r = tft::Transform(obj, [](const tft::AttributePath&, const tft::Value& v) -> common::Result<tft::Value> {
    // The null keeps the type of the unknown it replaces. An unknown block becomes null here and
    // then empty in NormalizeBlocks, so the two steps must run in this order.
    if (v.IsUnknown()) return tft::Value::Null(v.Type());
    return v;
  });
  if (!r.ok()) return NormalizeBlocks(obj, m);
  return NormalizeBlocks(r.value(), m);
}

std::vector<std::string> SplitKey(const std::string& key) { return common::Split(key, '.'); }

namespace {
// A step target during navigation: a schema, or the attribute map of a nested resource.
struct Place {
  const Schema* schema = nullptr;
  const SchemaMap* object = nullptr;
};

Place Step(const Place& p, const std::string& part) {
  if (p.object) {
    auto it = p.object->find(part);
    if (it == p.object->end()) return {};
    return {&it->second, nullptr};
  }
  if (!p.schema) return {};
  const Schema& s = *p.schema;
  // The part itself is not checked for lists and sets, since their elements share one schema;
  // whether the element exists is for Navigate to find out.
  if (s.Type == TypeList || s.Type == TypeSet) {
    if (const Resource* r = s.Elem.resource()) return {nullptr, &r->Schema};
    return {&ElemSchema(s), nullptr};
  }
  if (s.Type == TypeMap) return {&ElemSchema(s), nullptr};
  return {};
}
}  // namespace

// Returns null when the path ends on an element that is a nested resource, because such a place
// has attributes but no schema: "rule.0" gives null, while "rule.0.port" gives the schema of port.
// A "#" count has no schema either.
const Schema* SchemaAt(const SchemaMap& m, const std::vector<std::string>& parts) {
  if (parts.empty()) return nullptr;
  auto it = m.find(parts[0]);
  if (it == m.end()) return nullptr;
  Place p{&it->second, nullptr};
  for (size_t i = 1; i < parts.size(); ++i) {
    if (parts[i] == "#") return nullptr;
    p = Step(p, parts[i]);
  }
  return p.schema;
}

// parts[0] names the attribute that s and top already stand for, so the walk starts at 1. With a
// list of one string and parts {"tags", "3"}, index 3 is out of range, so the result is the string
// zero value and exists is false.
Dyn Navigate(const Dyn& top, const Schema& s, const std::vector<std::string>& parts, bool* exists) {
  Place p{&s, nullptr};
  Dyn cur = top;
  bool ok = true;
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    // "#" asks for the number of elements and ends the walk; parts after it are ignored.
    if (part == "#") {
      if (exists) *exists = ok;
      if (cur.kind() == Dyn::Kind::Map) return Dyn(static_cast<int64_t>(cur.AsMap().size()));
      return Dyn(static_cast<int64_t>(cur.AsList().size()));
    }
    Place next = Step(p, part);
    Dyn nv;
    bool found = false;
    if (p.object || (p.schema && p.schema->Type == TypeMap)) {
      auto it = cur.AsMap().find(part);
      if (it != cur.AsMap().end()) {
        nv = it->second;
        found = true;
      }
    } else if (p.schema && p.schema->Type == TypeSet) {
      // A set element is looked up by the set's own key first; only if that fails is a number
      // taken as a position.
      if (const Dyn* e = cur.AsSet().Get(part)) {
        nv = *e;
        found = true;
      } else if (IsIndex(part) && std::stoull(part) < cur.AsList().size()) {
        nv = cur.AsList()[std::stoull(part)];
        found = true;
      }
    } else if (p.schema && p.schema->Type == TypeList) {
      if (IsIndex(part) && std::stoull(part) < cur.AsList().size()) {
        nv = cur.AsList()[std::stoull(part)];
        found = true;
      }
    }
    // Here the schema has no such place, so the result is nil. A place that is in the schema but
    // missing from the value goes on below with a zero value.
    if (!next.schema && !next.object) {
      if (exists) *exists = false;
      return Dyn();
    }
    if (!found) {
      // Stays false for the rest of the walk, even though later steps succeed on the zero values
      // put in here.
      ok = false;
      nv = next.schema ? next.schema->ZeroValue() : Dyn(Map{});
      // Fills each attribute of the missing object with its zero value, so a further step to one
      // of its fields still finds something of the right kind.
      if (next.object) nv = ObjectToDyn(tft::Value(), *next.object);
    }
    cur = std::move(nv);
    p = next;
  }
  if (exists) *exists = ok;
  return cur;
}

tft::Value ValueAt(const tft::Value& obj, const SchemaMap& m, const std::vector<std::string>& parts) {
  tft::Value cur = obj;
  for (const auto& part : parts) {
    // A null or unknown parent is returned as it is, so a field under an unknown block reads as
    // unknown. The value then has the parent's type, not the field's.
    if (cur.IsNull() || cur.IsUnknown()) return cur;
    const tft::Type& t = cur.Type();
    if (t.IsObject()) {
      auto a = cur.GetAttr(part);
      if (!a) return tft::Value();
      cur = *a;
    } else if (t.IsList() || t.IsSet()) {
      // Positions count through the wire value's elements, for sets too, unlike the set keys
      // Navigate tries first. A missing element is a null of the element type.
      if (!IsIndex(part) || std::stoull(part) >= cur.Elements().size()) return tft::Value::Null(t.ElementType());
      cur = cur.Elements()[std::stoull(part)];
    } else if (t.IsMap()) {
      auto it = cur.MapElements().find(part);
      if (it == cur.MapElements().end()) return tft::Value::Null(t.ElementType());
      cur = it->second;
    } else {
      return tft::Value();
    }
  }
  return cur;
}

// Null, unknown and collection values all give empty text, so the result alone does not tell them
// apart.
std::string FlatString(const tft::Value& v) {
  if (v.IsNull() || v.IsUnknown()) return "";
  switch (v.Type().kind()) {
    case tft::Type::Kind::String:
      return v.AsString();
    case tft::Type::Kind::Number:
      return v.AsNumber().ToString();
    case tft::Type::Kind::Bool:
      return v.AsBool() ? "true" : "false";
    default:
      return "";
  }
}

tft::AttributePath KeyToPath(const std::string& key) {
  tft::AttributePath p;
  for (const auto& part : SplitKey(key)) {
    // Decided by the text alone, without a schema: "rule.0.port" becomes attribute rule, element
    // 0, attribute port. The first part is always an attribute name, even if it is all digits.
    if (IsIndex(part) && !p.Empty())
      p = p.WithElementKeyInt(static_cast<int64_t>(std::stoll(part)));
    else
      p = p.WithAttributeName(part);
  }
  return p;
}

}  // namespace sdk::schema
