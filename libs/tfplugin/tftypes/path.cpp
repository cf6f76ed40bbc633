/*
 * Builds, compares and prints paths into nested values, and follows or rebuilds values along them.
 * Every extension of a path returns a longer copy, so a path that a caller holds does not change.
 * Walk goes from parent to children, while Transform goes from children to parent and has each
 * container built anew from its replaced parts. TypeAtPath and ApplyPath both ask StepType whether
 * a step fits, so they report a misfit in the same words. Both put the part of the path already
 * covered in front of an error.
 */
#include "libs/tfplugin/tftypes/internal.h"
#include "libs/tfplugin/tftypes/tftypes.h"

namespace tfplugin::tftypes {

using K = Type::Kind;

PathStep PathStep::AttributeName(std::string name) {
  PathStep s;
  s.kind_ = Kind::AttributeName;
  s.text_ = std::move(name);
  return s;
}
PathStep PathStep::ElementKeyString(std::string key) {
  PathStep s;
  s.kind_ = Kind::ElementKeyString;
  s.text_ = std::move(key);
  return s;
}
PathStep PathStep::ElementKeyInt(int64_t index) {
  PathStep s;
  s.kind_ = Kind::ElementKeyInt;
  s.index_ = index;
  return s;
}
// The element sits behind a shared pointer to const, so copies of the step and of paths holding it
// share one value.
PathStep PathStep::ElementKeyValue(Value element) {
  PathStep s;
  s.kind_ = Kind::ElementKeyValue;
  s.value_ = std::make_shared<const Value>(std::move(element));
  return s;
}

// A step of another kind has no value_, so it yields a default Value. That fallback is allocated
// once and never freed, which keeps the returned reference valid even during static destruction.
const Value& PathStep::ElementValue() const {
  static const Value* null = new Value();
  return value_ ? *value_ : *null;
}

// Compares just the field that the kind uses. An attribute "a" and a string key "a" share text_
// but differ, because the kind is tested first.
bool operator==(const PathStep& a, const PathStep& b) {
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case PathStep::Kind::AttributeName:
    case PathStep::Kind::ElementKeyString:
      return a.text_ == b.text_;
    case PathStep::Kind::ElementKeyInt:
      return a.index_ == b.index_;
    case PathStep::Kind::ElementKeyValue:
      return a.ElementValue() == b.ElementValue();
  }
  return false;
}

// Orders by kind first, so payloads are compared only between steps that store them in the same
// field.
bool operator<(const PathStep& a, const PathStep& b) {
  if (a.kind_ != b.kind_) return a.kind_ < b.kind_;
  switch (a.kind_) {
    case PathStep::Kind::AttributeName:
    case PathStep::Kind::ElementKeyString:
      return a.text_ < b.text_;
    case PathStep::Kind::ElementKeyInt:
      return a.index_ < b.index_;
    case PathStep::Kind::ElementKeyValue:
      return Compare(a.ElementValue(), b.ElementValue()) < 0;
  }
  return false;
}

// Copies the whole path for each added step, so building a path of n steps this way copies on the
// order of n squared steps.
AttributePath AttributePath::WithStep(PathStep step) const {
  AttributePath p = *this;
  p.steps_.push_back(std::move(step));
  return p;
}
AttributePath AttributePath::WithAttributeName(std::string name) const {
  return WithStep(PathStep::AttributeName(std::move(name)));
}
AttributePath AttributePath::WithElementKeyString(std::string key) const {
  return WithStep(PathStep::ElementKeyString(std::move(key)));
}
AttributePath AttributePath::WithElementKeyInt(int64_t index) const { return WithStep(PathStep::ElementKeyInt(index)); }
AttributePath AttributePath::WithElementKeyValue(Value element) const {
  return WithStep(PathStep::ElementKeyValue(std::move(element)));
}
// The parent of the empty path is the empty path.
AttributePath AttributePath::Parent() const {
  AttributePath p = *this;
  if (!p.steps_.empty()) p.steps_.pop_back();
  return p;
}
// The empty path is a prefix of every path, and a path is a prefix of itself. The size test must
// come first, since std::equal reads as many steps here as the prefix has.
bool AttributePath::HasPrefix(const AttributePath& prefix) const {
  if (prefix.steps_.size() > steps_.size()) return false;
  return std::equal(prefix.steps_.begin(), prefix.steps_.end(), steps_.begin());
}

// Attribute a, attribute b, index 0 and string key k print as a.b[0]["k"]. Keys are JSON-quoted,
// so a dot or bracket inside a key cannot be taken for path syntax.
std::string AttributePath::String() const {
  std::string out;
  for (const auto& s : steps_) {
    switch (s.kind()) {
      case PathStep::Kind::AttributeName:
        if (!out.empty()) out += '.';
        out += s.Name();
        break;
      case PathStep::Kind::ElementKeyString:
        out += '[';
        internal::AppendJSONString(out, s.Name());
        out += ']';
        break;
      case PathStep::Kind::ElementKeyInt:
        out += '[' + std::to_string(s.Index()) + ']';
        break;
      case PathStep::Kind::ElementKeyValue: {
        const Value& v = s.ElementValue();
        out += '[';
        // Other elements, and null or unknown ones, print as [...], so different paths can give
        // the same text. Compare paths with ==, not by their strings.
        if (v.IsKnown() && !v.IsNull() && v.Type().kind() == K::String) {
          internal::AppendJSONString(out, v.AsString());
        } else if (v.IsKnown() && !v.IsNull() && v.Type().kind() == K::Number) {
          out += v.AsNumber().ToString();
        } else {
          out += "...";
        }
        out += ']';
        break;
      }
    }
  }
  return out;
}

std::ostream& operator<<(std::ostream& os, const AttributePath& p) { return os << p.String(); }

// Converts the decoder's own steps to PathSteps only once there is a fault to report, then lets
// String() format them. At the root the message stays without a prefix.
common::Error internal::DecodePath::Fail(const std::string& msg) const {
  if (steps_.empty()) return common::Error(msg);
  std::vector<PathStep> steps;
  steps.reserve(steps_.size());
  for (const auto& s : steps_) {
    switch (s.kind) {
      case PathStep::Kind::AttributeName:
        steps.push_back(PathStep::AttributeName(std::string(s.text)));
        break;
      case PathStep::Kind::ElementKeyString:
        steps.push_back(PathStep::ElementKeyString(std::string(s.text)));
        break;
      default:
        steps.push_back(PathStep::ElementKeyInt(s.index));
        break;
    }
  }
  return common::Error(AttributePath(std::move(steps)).String() + ": " + msg);
}

// ------------------------------------------------------------------------------------------ Walking

namespace {

// Null and unknown containers count as leaves, while an empty known list still counts as a
// container and is rebuilt by TransformAt.
bool HasChildren(const Value& v) {
  if (!v.IsKnown() || v.IsNull()) return false;
  switch (v.Type().kind()) {
    case K::List:
    case K::Set:
    case K::Tuple:
    case K::Map:
    case K::Object:
      return true;
    default:
      return false;
  }
}

// A false result from fn skips what lies below this value only; its siblings are still visited.
void WalkAt(const Value& v, AttributePath& path, const std::function<bool(const AttributePath&, const Value&)>& fn) {
  if (!fn(path, v) || !HasChildren(v)) return;
  auto visit = [&](PathStep step, const Value& child) {
    AttributePath p = path.WithStep(std::move(step));
    WalkAt(child, p, fn);
  };
  switch (v.Type().kind()) {
    case K::List:
    case K::Tuple:
      for (std::size_t i = 0; i < v.Elements().size(); ++i) {
        visit(PathStep::ElementKeyInt(static_cast<int64_t>(i)), v.Elements()[i]);
      }
      break;
    case K::Set:
      // Set elements have no index, so the step carries the element itself.
      for (const auto& e : v.Elements()) visit(PathStep::ElementKeyValue(e), e);
      break;
    case K::Map:
      for (const auto& [k, e] : v.MapElements()) visit(PathStep::ElementKeyString(k), e);
      break;
    case K::Object:
      for (const auto& [k, e] : v.Attributes()) visit(PathStep::AttributeName(k), e);
      break;
    default:
      break;
  }
}

// Calls fn after the children are done, so fn sees a container that already holds their
// replacements.
common::Result<Value> TransformAt(const Value& v, const AttributePath& path, const TransformFunc& fn) {
  Value rebuilt = v;
  if (HasChildren(v)) {
    const Type& t = v.Type();
    // A placeholder: HasChildren lets through just the kinds handled below, and each of them
    // assigns r.
    common::Result<Value> r = Value();
    switch (t.kind()) {
      case K::List:
      case K::Set:
      case K::Tuple: {
        std::vector<Value> out;
        out.reserve(v.Elements().size());
        for (std::size_t i = 0; i < v.Elements().size(); ++i) {
          const Value& e = v.Elements()[i];
          // For a set, the step names the element as it was before the transform, not its
          // replacement.
          auto c = TransformAt(e,
                               path.WithStep(t.IsSet() ? PathStep::ElementKeyValue(e)
                                                       : PathStep::ElementKeyInt(static_cast<int64_t>(i))),
                               fn);
          if (!c.ok()) return c.error();
          out.push_back(std::move(*c));
        }
        // The original type is passed on, so a replacement of an unfitting type fails here instead
        // of changing the container's type.
        if (t.IsList()) r = ValueBuilder::List(t, std::move(out));
        if (t.IsSet()) r = ValueBuilder::Set(t, std::move(out));
        if (t.IsTuple()) r = ValueBuilder::Tuple(t, std::move(out));
        break;
      }
      case K::Map: {
        std::map<std::string, Value> out;
        for (const auto& [k, e] : v.MapElements()) {
          auto c = TransformAt(e, path.WithStep(PathStep::ElementKeyString(k)), fn);
          if (!c.ok()) return c.error();
          // The hint makes insertion cheap when keys arrive in ascending order; the map would be
          // right without it.
          out.emplace_hint(out.end(), k, std::move(*c));
        }
        r = ValueBuilder::Map(t, std::move(out));
        break;
      }
      case K::Object: {
        std::vector<Value> out;
        out.reserve(v.AttributeValues().size());
        for (const auto& [k, e] : v.Attributes()) {
          auto c = TransformAt(e, path.WithStep(PathStep::AttributeName(k)), fn);
          if (!c.ok()) return c.error();
          out.push_back(std::move(*c));
        }
        // Values are matched to attributes by position, so out must follow the order of
        // Attributes() with no gap.
        r = ValueBuilder::ObjectInOrder(t, std::move(out));
        break;
      }
      default:
        break;
    }
    // Only a failed rebuild gets a path. Errors from fn and from deeper levels were returned above
    // as they came, so no prefix is added twice.
    if (!r.ok()) return common::Wrap(path.Empty() ? "transform" : path.String(), r.error());
    rebuilt = std::move(*r);
  }
  // The parent's builder checks what fn returns. The root has no parent, so its result may have
  // any type.
  return fn(path, rebuilt);
}

}  // namespace

void Walk(const Value& value, const std::function<bool(const AttributePath&, const Value&)>& fn) {
  AttributePath root;
  WalkAt(value, root, fn);
}

common::Result<Value> Transform(const Value& value, const TransformFunc& fn) {
  return TransformAt(value, AttributePath(), fn);
}

namespace {

const char* StepName(PathStep::Kind k) {
  switch (k) {
    case PathStep::Kind::AttributeName:
      return "an attribute name";
    case PathStep::Kind::ElementKeyString:
      return "a string key";
    case PathStep::Kind::ElementKeyInt:
      return "an index";
    case PathStep::Kind::ElementKeyValue:
      return "a set element";
  }
  return "a step";
}

// Type reached by `step` from `t`, or an error when the step does not fit.
common::Result<Type> StepType(const Type& t, const PathStep& step) {
  auto mismatch = [&]() {
    return common::Error(std::string("cannot apply ") + StepName(step.kind()) + " to " + t.FriendlyName());
  };
  switch (step.kind()) {
    case PathStep::Kind::AttributeName: {
      if (!t.IsObject()) return mismatch();
      const Type* at = t.AttributeType(step.Name());
      if (!at) return common::Error("object has no attribute \"" + step.Name() + "\"");
      return *at;
    }
    case PathStep::Kind::ElementKeyString:
      if (!t.IsMap()) return mismatch();
      return t.ElementType();
    case PathStep::Kind::ElementKeyInt:
      // A list type does not know its length, so every index passes here, even a negative one;
      // ApplyPath checks it against the value.
      if (t.IsList()) return t.ElementType();
      if (t.IsTuple()) {
        // A tuple type fixes its length, so for one element index 0 passes and index 1 fails
        // without a value at hand.
        if (step.Index() < 0 || static_cast<std::size_t>(step.Index()) >= t.TupleElementTypes().size()) {
          return common::Error("tuple has no element " + std::to_string(step.Index()));
        }
        return t.TupleElementTypes()[static_cast<std::size_t>(step.Index())];
      }
      return mismatch();
    case PathStep::Kind::ElementKeyValue:
      if (!t.IsSet()) return mismatch();
      return t.ElementType();
  }
  return mismatch();
}

}  // namespace

common::Result<Type> TypeAtPath(const Type& type, const AttributePath& path) {
  Type t = type;
  AttributePath done;
  for (const auto& step : path.Steps()) {
    // Nothing is known below a dynamic type, so the remaining steps are accepted unchecked.
    if (t.IsDynamic()) return Type::Dynamic();
    auto next = StepType(t, step);
    if (!next.ok()) return done.Empty() ? next.error() : common::Wrap(done.String(), next.error());
    t = std::move(*next);
    done = done.WithStep(step);
  }
  return t;
}

// A missing map key, list index or set element gives an error of kind not_found. A step that does
// not fit the type lacks that kind, so callers can tell the two apart.
common::Result<Value> ApplyPath(const Value& value, const AttributePath& path) {
  Value v = value;
  AttributePath done;
  for (const auto& step : path.Steps()) {
    auto fail = [&](common::Error e) -> common::Error {
      return done.Empty() ? e : common::Wrap(done.String(), std::move(e));
    };
    if (v.Type().IsDynamic()) {
      // A null or unknown dynamic value: whatever lies below is the same.
      done = done.WithStep(step);
      continue;
    }
    // The type is checked before the value, so a wrong attribute name fails even below a null or
    // unknown object.
    auto st = StepType(v.Type(), step);
    if (!st.ok()) return fail(st.error());
    if (v.IsNull()) {
      // Null passes down with the type of the place reached: attribute v of a null object u gives
      // a null string.
      v = Value::Null(*st);
    } else if (v.IsUnknown()) {
      v = Value::Unknown(*st);
    } else {
      switch (step.kind()) {
        case PathStep::Kind::AttributeName:
          // The optional can be dereferenced because StepType has found the attribute and v is a
          // known object.
          v = *v.GetAttr(step.Name());
          break;
        case PathStep::Kind::ElementKeyString: {
          auto it = v.MapElements().find(step.Name());
          if (it == v.MapElements().end())
            return fail(common::Error("map has no element \"" + step.Name() + "\"").WithKind("not_found"));
          v = it->second;
          break;
        }
        case PathStep::Kind::ElementKeyInt: {
          if (step.Index() < 0 || static_cast<std::size_t>(step.Index()) >= v.Elements().size()) {
            return fail(common::Error("no element at index " + std::to_string(step.Index())).WithKind("not_found"));
          }
          v = v.Elements()[static_cast<std::size_t>(step.Index())];
          break;
        }
        case PathStep::Kind::ElementKeyValue:
          if (!SetContains(v, step.ElementValue()))
            return fail(common::Error("set has no such element").WithKind("not_found"));
          v = step.ElementValue();
          break;
      }
    }
    done = done.WithStep(step);
  }
  return v;
}

}  // namespace tfplugin::tftypes
