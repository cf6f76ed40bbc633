/*
 * Implements path expressions: building them, joining them, printing them and finding what they
 * match in a value. A relative expression is first merged onto the expression of its attribute.
 * MatchingPaths then resolves parent steps and walks the value recursively, extending a concrete
 * path alongside each step, so the matcher sees only steps that go downwards.
 */
#include "libs/framework/path/path.h"

namespace framework::path {

namespace tft = tfplugin::tftypes;

Path Root(std::string name) { return Path().AtName(std::move(name)); }

Expression MatchRoot(std::string name) { return Expression::Root(false).AtName(std::move(name)); }
Expression MatchRelative() { return Expression::Root(true); }

Expression Path::AsExpression() const {
  Expression e = Expression::Root(false);
  for (const auto& s : raw_.Steps()) {
    switch (s.kind()) {
      case tft::PathStep::Kind::AttributeName:
        e = e.AtName(s.Name());
        break;
      case tft::PathStep::Kind::ElementKeyString:
        e = e.AtMapKey(s.Name());
        break;
      case tft::PathStep::Kind::ElementKeyInt:
        e = e.AtListIndex(s.Index());
        break;
      case tft::PathStep::Kind::ElementKeyValue:
        // The element's value is not carried over, because the only set step an expression has is
        // the any-element one.
        e = e.AtAnySetValue();
        break;
    }
  }
  return e;
}

Expression Expression::Merge(const Expression& other) const {
  if (!other.relative_) return other;
  // The result keeps this expression's own root or relative flag. Merging a relative `<.b` onto
  // `a` gives `a.<.b`, which Resolve turns into `b`.
  Expression e = *this;
  e.steps_.insert(e.steps_.end(), other.steps_.begin(), other.steps_.end());
  return e;
}

Expression Expression::Resolve() const {
  Expression e = Root(false);
  for (const auto& s : steps_) {
    if (s.kind == Step::Kind::Parent) {
      // An index or key counts as one step, so `a[0].<.b` resolves to `a.b`. A parent step with
      // nothing left to remove is dropped.
      if (!e.steps_.empty()) e.steps_.pop_back();
    } else {
      e.steps_.push_back(s);
    }
  }
  return e;
}

std::string Expression::String() const {
  std::string out;
  for (const auto& s : steps_) {
    switch (s.kind) {
      case Step::Kind::Name:
        if (!out.empty()) out += ".";
        out += s.name;
        break;
      case Step::Kind::ListIndex:
        out += "[" + std::to_string(s.index) + "]";
        break;
      case Step::Kind::AnyListIndex:
      case Step::Kind::AnyMapKey:
        out += "[*]";
        break;
      case Step::Kind::MapKey:
        out += "[\"" + s.name + "\"]";
        break;
      case Step::Kind::AnySetValue:
        out += "[Value(*)]";
        break;
      case Step::Kind::Parent:
        if (!out.empty()) out += ".";
        out += "<";
        break;
    }
  }
  return out;
}

namespace {

// Consumes one step per call and records `at` once the steps run out, whatever value is there,
// null and unknown included. A step that doesn't fit the value adds nothing, so a branch without a
// match just ends.
void Match(const std::vector<Expression::Step>& steps, size_t i, const tft::Value& v, const Path& at, Paths* out) {
  if (i == steps.size()) {
    out->push_back(at);
    return;
  }
  const auto& s = steps[i];
  using K = Expression::Step::Kind;
  switch (s.kind) {
    case K::Name: {
      auto child = v.GetAttr(s.name);
      if (child) Match(steps, i + 1, *child, at.AtName(s.name), out);
      return;
    }
    case K::ListIndex:
      // Type, null and known are tested before Elements() is read. An unknown list therefore
      // yields no element paths, though the list itself matches when the steps end at it.
      if (v.Type().IsList() && !v.IsNull() && v.IsKnown() && s.index >= 0 &&
          static_cast<size_t>(s.index) < v.Elements().size()) {
        Match(steps, i + 1, v.Elements()[s.index], at.AtListIndex(s.index), out);
      }
      return;
    case K::AnyListIndex:
      if (v.Type().IsList() && !v.IsNull() && v.IsKnown()) {
        for (size_t k = 0; k < v.Elements().size(); ++k) {
          Match(steps, i + 1, v.Elements()[k], at.AtListIndex(static_cast<int64_t>(k)), out);
        }
      }
      return;
    case K::MapKey:
      if (v.Type().IsMap() && !v.IsNull() && v.IsKnown()) {
        auto it = v.MapElements().find(s.name);
        if (it != v.MapElements().end()) Match(steps, i + 1, it->second, at.AtMapKey(s.name), out);
      }
      return;
    case K::AnyMapKey:
      if (v.Type().IsMap() && !v.IsNull() && v.IsKnown()) {
        for (const auto& [k, e] : v.MapElements()) Match(steps, i + 1, e, at.AtMapKey(k), out);
      }
      return;
    case K::AnySetValue:
      if (v.Type().IsSet() && !v.IsNull() && v.IsKnown()) {
        // The concrete path identifies a set element by its whole value, as sets have no index.
        for (const auto& e : v.Elements()) Match(steps, i + 1, e, at.AtSetValue(e), out);
      }
      return;
    case K::Parent:
      return;  // resolved expressions have none
  }
}

}  // namespace

Paths Expression::MatchingPaths(const tft::Value& root) const {
  Paths out;
  Expression r = Resolve();
  Match(r.steps_, 0, root, Path(), &out);
  return out;
}

std::string ExpressionsString(const Expressions& exprs) {
  std::string s = "[";
  for (size_t i = 0; i < exprs.size(); ++i) {
    if (i) s += ",";
    s += exprs[i].String();
  }
  return s + "]";
}

}  // namespace framework::path
