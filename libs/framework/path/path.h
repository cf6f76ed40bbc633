#pragma once
// Attribute paths (exact locations) and path expressions (patterns relative to an attribute, used by
// validators such as ConflictsWith).
#include <string>
#include <vector>

#include "libs/tfplugin/tftypes/tftypes.h"

namespace framework::path {

class Expression;

class Path {
 public:
  Path() = default;
  explicit Path(tfplugin::tftypes::AttributePath raw) : raw_(std::move(raw)) {}

  Path AtName(std::string name) const { return Path(raw_.WithAttributeName(std::move(name))); }
  Path AtListIndex(int64_t i) const { return Path(raw_.WithElementKeyInt(i)); }
  Path AtMapKey(std::string key) const { return Path(raw_.WithElementKeyString(std::move(key))); }
  Path AtSetValue(tfplugin::tftypes::Value v) const { return Path(raw_.WithElementKeyValue(std::move(v))); }
  Path ParentPath() const { return Path(raw_.Parent()); }

  bool Empty() const { return raw_.Empty(); }
  const tfplugin::tftypes::AttributePath& Raw() const { return raw_; }
  const std::vector<tfplugin::tftypes::PathStep>& Steps() const { return raw_.Steps(); }
  // As Terraform shows paths: a.b[0]["k"].
  std::string String() const { return raw_.String(); }
  bool Equal(const Path& o) const { return raw_ == o.raw_; }
  // The expression that matches exactly this path.
  Expression AsExpression() const;

  friend bool operator==(const Path& a, const Path& b) { return a.raw_ == b.raw_; }
  friend bool operator!=(const Path& a, const Path& b) { return !(a == b); }
  friend bool operator<(const Path& a, const Path& b) { return a.raw_ < b.raw_; }

 private:
  tfplugin::tftypes::AttributePath raw_;
};

using Paths = std::vector<Path>;

// The path of a top-level attribute or block.
Path Root(std::string name);
inline Path Empty() { return Path(); }

class Expression {
 public:
  struct Step {
    enum class Kind { Name, ListIndex, AnyListIndex, MapKey, AnyMapKey, AnySetValue, Parent };
    Kind kind;
    std::string name;
    int64_t index = 0;
  };

  Expression AtName(std::string name) const { return With({Step::Kind::Name, std::move(name), 0}); }
  Expression AtListIndex(int64_t i) const { return With({Step::Kind::ListIndex, std::string(), i}); }
  Expression AtAnyListIndex() const { return With({Step::Kind::AnyListIndex, std::string(), 0}); }
  Expression AtMapKey(std::string key) const { return With({Step::Kind::MapKey, std::move(key), 0}); }
  Expression AtAnyMapKey() const { return With({Step::Kind::AnyMapKey, std::string(), 0}); }
  Expression AtAnySetValue() const { return With({Step::Kind::AnySetValue, std::string(), 0}); }
  Expression AtParent() const { return With({Step::Kind::Parent, std::string(), 0}); }

  bool IsRelative() const { return relative_; }
  const std::vector<Step>& Steps() const { return steps_; }
  // A relative `other` continues this expression; a root one replaces it.
  Expression Merge(const Expression& other) const;
  // Parent steps applied (a root expression results).
  Expression Resolve() const;
  std::string String() const;

  // Every existing path of `root` (a whole configuration object) that this resolved expression matches.
  Paths MatchingPaths(const tfplugin::tftypes::Value& root) const;

  static Expression Root(bool relative) {
    Expression e;
    e.relative_ = relative;
    return e;
  }

 private:
  Expression With(Step s) const {
    Expression e = *this;
    e.steps_.push_back(std::move(s));
    return e;
  }
  bool relative_ = false;
  std::vector<Step> steps_;
};

using Expressions = std::vector<Expression>;

// An expression starting at the schema root with the named attribute.
Expression MatchRoot(std::string name);
// An expression relative to the attribute it is given to (first step usually AtParent()).
Expression MatchRelative();

// "[a,b]"
std::string ExpressionsString(const Expressions& exprs);

}  // namespace framework::path
