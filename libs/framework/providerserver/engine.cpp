/*
 * Walks a schema definition and the matching Terraform values side by side, with one recursive
 * pass for each job: validation, defaults, semantic equality, unknown marking and plan
 * modification. The functions outside the anonymous namespaces start a pass at the root and hand
 * over to its walker. Walkers read attributes through AttrCursor, change them through ObjectEdit
 * and pair the elements of nested collections through EachElement. RestoreMarkedUnknowns needs the
 * plans from just before and just after the marking, so a caller has to keep both. Plan
 * modification leaves its side results in the PlanPass it is given.
 */
#include "libs/framework/providerserver/engine.h"

#include <unordered_map>

#include "libs/common/jsonstring.h"

namespace framework::providerserver::detail {

namespace tft = tfplugin::tftypes;

namespace {

using schema::detail::AttributeDef;
using schema::detail::BlockDef;
using schema::detail::Nesting;
using schema::detail::PathAt;

// A null or unknown value has no attributes or elements to read, so the walkers ask this before
// they descend.
bool Usable(const tft::Value& v) { return !v.IsNull() && !v.IsUnknown(); }

// Attributes of one object read in name order, as the passes walk a schema: each is found where the
// last one was, without a lookup. A null or unknown object (or none) gives null or unknown attributes.
class AttrCursor {
 public:
  explicit AttrCursor(const tft::Value& obj) : obj_(obj) {
    // For a null, unknown or non-object value values_ stays null, and IndexOf then answers npos
    // for every name.
    if (Usable(obj) && obj.Type().IsObject()) values_ = &obj.AttributeValues();
  }
  tft::Value At(const std::string& name, const tft::Type& t) {
    if (const tft::Value* v = Find(name)) return *v;
    return obj_.IsUnknown() ? tft::Value::Unknown(t) : tft::Value::Null(t);
  }
  // The same, with the type of a missing attribute taken from its schema only when needed: copying
  // a schema's type in every call costs a contended reference count.
  tft::Value At(const std::string& name, const attr::Type& t) {
    if (const tft::Value* v = Find(name)) return *v;
    return At(name, t.TerraformType());
  }
  // Position of `name` in the object's type, or npos.
  std::size_t IndexOf(const std::string& name) {
    if (!values_) return tft::Type::npos;
    // The object holds the schema's names: scanning on by equality (lengths first) finds the next
    // one without an ordering compare for every name passed. The scan starts at the last one found,
    // which an edit asks for again.
    const tft::Type& t = obj_.Type();
    // With attributes a, b, c and at_ at 1, asking for c compares b, then c, and leaves at_ at 2.
    // Asking for c again takes one compare.
    for (std::size_t i = at_; i < values_->size(); ++i) {
      if (t.AttributeName(i) == name) {
        at_ = i;
        return i;
      }
    }
    // Also reached for a name the type lacks, once the scan has run to the end. at_ is not moved,
    // so later names in order still go on from the old place.
    return t.AttributeIndex(name);  // asked out of order
  }

 private:
  const tft::Value* Find(const std::string& name) {
    const std::size_t i = IndexOf(name);
    // The pointer leads into the object's own values and is good for as long as the object is.
    return i == tft::Type::npos ? nullptr : &(*values_)[i];
  }

  // A reference, not a copy: the object must outlive the cursor, so do not build one on a
  // temporary.
  const tft::Value& obj_;
  const std::vector<tft::Value>* values_ = nullptr;
  std::size_t at_ = 0;
};

// An object a pass may change attribute by attribute: copied and rebuilt only when an attribute
// really changes, so a pass that changes nothing gives back the very same value.
class ObjectEdit {
 public:
  explicit ObjectEdit(const tft::Value& obj) : obj_(obj), cursor_(obj) {}
  // Returns what an earlier Set stored, if there was one. A name the type lacks gives a
  // default-made value, and so does every name when the object is null or unknown.
  tft::Value Get(const std::string& name) {
    const std::size_t i = cursor_.IndexOf(name);
    if (i == tft::Type::npos) return tft::Value();
    return edited_ ? (*edited_)[i] : obj_.AttributeValues()[i];
  }
  void Set(const std::string& name, tft::Value v) {
    const std::size_t i = cursor_.IndexOf(name);
    // A null or unknown object ends here too, since no name has a position in it. The walkers
    // therefore return early for such objects before they call Set.
    if (i == tft::Type::npos) throw std::invalid_argument("unsupported attribute \"" + name + "\"");
    if (!edited_) {
      // Comparison guards only the first change. Once a copy exists, a value is written without
      // comparing, as the object has to be rebuilt anyway.
      if (v == obj_.AttributeValues()[i]) return;
      edited_ = obj_.AttributeValues();
    }
    (*edited_)[i] = std::move(v);
  }
  // Moves the edited values out, so call it last and once. They are still in the order of the
  // type's attributes, because Set replaces by position.
  tft::Value Result() { return edited_ ? tft::Value::ObjectInOrder(obj_.Type(), std::move(*edited_)) : obj_; }

 private:
  const tft::Value& obj_;
  AttrCursor cursor_;
  std::optional<std::vector<tft::Value>> edited_;
};

// The element value with every computed attribute nulled: what identifies a set element across
// configuration, plan and state.
tft::Value Project(const ObjectDef& def, const tft::Value& obj);

// Projects each element and rebuilds the same kind of collection; null and unknown pass through.
// Whatever is not Single, Map or List is built as a set, so None must not be passed in.
tft::Value ProjectNested(const ObjectDef& def, Nesting n, const tft::Value& v) {
  if (!Usable(v)) return v;
  if (n == Nesting::Single) return Project(def, v);
  if (n == Nesting::Map) {
    std::map<std::string, tft::Value> m;
    for (const auto& [k, e] : v.MapElements()) m.emplace(k, Project(def, e));
    return tft::Value::Map(v.Type().ElementType(), std::move(m));
  }
  std::vector<tft::Value> elems;
  elems.reserve(v.Elements().size());
  for (const auto& e : v.Elements()) elems.push_back(Project(def, e));
  return n == Nesting::List ? tft::Value::List(v.Type().ElementType(), std::move(elems))
                            : tft::Value::Set(v.Type().ElementType(), std::move(elems));
}

tft::Value Project(const ObjectDef& def, const tft::Value& obj) {
  if (!Usable(obj)) return obj;
  ObjectEdit attrs(obj);
  for (const auto& [name, a] : def.Attributes) {
    // Computed is tested before Nested, so a computed nested attribute is nulled whole. With id
    // computed, {name="a", id="1"} becomes {name="a", id=null}, the same as the configured element
    // that leaves id out. An attribute that is computed but also configured is nulled as well.
    if (a->Computed) {
      auto v = attrs.Get(name);
      // The null keeps the attribute's type, since the object is rebuilt under its old type.
      attrs.Set(name, tft::Value::Null(v.Type()));
    } else if (a->Nested) {
      attrs.Set(name, ProjectNested(*a->Nested, a->NestingMode, attrs.Get(name)));
    }
  }
  for (const auto& [name, b] : def.Blocks) attrs.Set(name, ProjectNested(*b->Nested, b->NestingMode, attrs.Get(name)));
  return attrs.Result();
}

// For each element of `plan` (a set of objects), the element of `other` it corresponds to, or null.
std::vector<tft::Value> MatchSet(const ObjectDef& def, const tft::Value& plan, const tft::Value& other) {
  const auto& pe = plan.Elements();
  // Starts with a typed null for each planned element, so one without a partner needs no further
  // step.
  std::vector<tft::Value> out(pe.size(), tft::Value::Null(plan.Type().ElementType()));
  if (!Usable(other)) return out;
  // Projections are made only once some element has no exact match.
  std::unordered_map<tft::Value, std::vector<size_t>, tft::ValueHash> index;
  const auto& oe = other.Elements();
  std::vector<bool> used(oe.size(), false);
  for (size_t i = 0; i < pe.size(); ++i) {
    // An exact match first, then one that differs only in computed attributes.
    if (tft::SetContains(other, pe[i])) {
      out[i] = pe[i];
      continue;
    }
    if (index.empty()) {
      index.reserve(oe.size());
      // Several elements can have the same projection, so each entry lists positions in `other`,
      // not a single one.
      for (size_t j = 0; j < oe.size(); ++j) index[Project(def, oe[j])].push_back(j);
    }
    auto it = index.find(Project(def, pe[i]));
    if (it == index.end()) continue;
    for (size_t j : it->second) {
      // An element found by projection is handed out once. If `other` holds {k=1, id=7} and {k=1,
      // id=8} with id computed, two planned elements with k=1 and other ids get different
      // partners, in the order of `other`.
      if (!used[j]) {
        used[j] = true;
        out[i] = oe[j];
        break;
      }
    }
  }
  return out;
}

// Applies `fn(elementDef, cfgElem, planElem, otherElem, path)` to every element of a nested value.
using ElemFn = std::function<tft::Value(const tft::Value& cfg, const tft::Value& plan, const tft::Value& other,
                                        const path::Path& p)>;

// The plan drives the walk: elements found only in `cfg` or `other` are not visited, and a planned
// element without a partner there is given a typed null. A null or unknown plan is returned
// without calling `fn`.
tft::Value EachElement(const ObjectDef& def, Nesting n, const tft::Value& cfg, const tft::Value& plan,
                       const tft::Value& other, const path::Path& p, const ElemFn& fn) {
  if (!Usable(plan)) return plan;
  // A Single value is the object itself, so its own type serves as the element type. Collections
  // are asked for theirs.
  const tft::Type& et = plan.Type().IsObject() ? plan.Type() : plan.Type().ElementType();
  auto nullElem = tft::Value::Null(et);
  switch (n) {
    case Nesting::None:
      return plan;
    case Nesting::Single:
      return fn(cfg, plan, other, p);
    // A collection whose elements all come back as they were is given back itself: passes that
    // change nothing neither rebuild nor re-sort it.
    case Nesting::List: {
      std::vector<tft::Value> out;
      const auto& pe = plan.Elements();
      out.reserve(pe.size());
      bool changed = false;
      for (size_t i = 0; i < pe.size(); ++i) {
        // Lists pair by position. With three planned elements and two configured, the third gets a
        // null configuration. Removing the first element of a list therefore shifts every later
        // pair by one.
        auto at = [&](const tft::Value& v) {
          return Usable(v) && i < v.Elements().size() ? v.Elements()[i] : nullElem;
        };
        out.push_back(fn(at(cfg), pe[i], at(other), p.AtListIndex(static_cast<int64_t>(i))));
        changed = changed || out.back() != pe[i];
      }
      return changed ? tft::Value::List(plan.Type().ElementType(), std::move(out)) : plan;
    }
    case Nesting::Map: {
      std::map<std::string, tft::Value> out;
      bool changed = false;
      for (const auto& [k, e] : plan.MapElements()) {
        // k is a structured binding, which a lambda could not capture by name before C++20, hence
        // the init-capture.
        auto at = [&, key = k](const tft::Value& v) {
          if (!Usable(v)) return nullElem;
          auto it = v.MapElements().find(key);
          return it == v.MapElements().end() ? nullElem : it->second;
        };
        auto r = fn(at(cfg), e, at(other), p.AtMapKey(k));
        changed = changed || r != e;
        // The source map runs in key order, so each entry belongs at the end and the hint saves
        // the search.
        out.emplace_hint(out.end(), k, std::move(r));
      }
      return changed ? tft::Value::Map(plan.Type().ElementType(), std::move(out)) : plan;
    }
    case Nesting::Set: {
      const auto& pe = plan.Elements();
      // Set elements have no index or key, so partners are searched by content, separately for the
      // configuration and the other value.
      auto cfgs = MatchSet(def, plan, cfg);
      auto others = MatchSet(def, plan, other);
      std::vector<tft::Value> out;
      out.reserve(pe.size());
      bool changed = false;
      for (size_t i = 0; i < pe.size(); ++i) {
        // The path carries the element as planned before `fn` runs. If `fn` changes the element,
        // paths recorded inside it still name the old value.
        out.push_back(fn(cfgs[i], pe[i], others[i], p.AtSetValue(pe[i])));
        changed = changed || out.back() != pe[i];
      }
      return changed ? tft::Value::Set(plan.Type().ElementType(), std::move(out)) : plan;
    }
  }
  return plan;
}

// ------------------------------------------------------------------------------------ validation

void ValidateObject(const common::Context& ctx, const ObjectDef& def, const tft::Value& obj, const path::Path& p,
                    const tfsdk::Config& config, diag::Diagnostics* d);

// True when every known value inside `v` fits its framework type; else a "Value Conversion Error" at
// the first misfit's path (an Int64 given 1.5 would otherwise read as 0).
// The check alone, without paths: CheckTyped builds them only for a value that does not fit.
bool Fits(const attr::Type& t, const tft::Value& v) {
  if (!Usable(v)) return true;
  // CheckValue gives a message when the value does not fit, so a filled result means a misfit. It
  // looks at this level, and the switch below descends.
  if (t.Impl().CheckValue(v)) return false;
  switch (t.Kind()) {
    case attr::TypeKind::List:
    case attr::TypeKind::Set: {
      const attr::Type et = t.ElementType();
      for (const auto& e : v.Elements()) {
        if (!Fits(et, e)) return false;
      }
      return true;
    }
    case attr::TypeKind::Map: {
      const attr::Type et = t.ElementType();
      for (const auto& [k, e] : v.MapElements()) {
        if (!Fits(et, e)) return false;
      }
      return true;
    }
    case attr::TypeKind::Object: {
      AttrCursor attrs(v);
      for (const auto& [name, at] : t.AttributeTypes()) {
        // A missing attribute becomes a null with an empty type. That is enough here, because Fits
        // accepts a null before it looks at any type.
        if (!Fits(at, attrs.At(name, tft::Type()))) return false;
      }
      return true;
    }
    default:
      return true;
  }
}

bool CheckTyped(const attr::Type& t, const tft::Value& v, const path::Path& p, const std::string& what,
                diag::Diagnostics* d) {
  // The cheap walk comes first, so a value that fits builds no path. It is repeated at each level
  // of the descent, a cost paid only when there is an error to report.
  if (Fits(t, v)) return true;
  if (!Usable(v)) return true;
  if (auto err = t.Impl().CheckValue(v)) {
    d->AddAttributeError(p, "Value Conversion Error",
                         "The " + what + " holds a value this attribute's type (" + t.String() +
                             ") cannot hold: " + common::Excerpt(*err));
    return false;
  }
  switch (t.Kind()) {
    case attr::TypeKind::List:
    case attr::TypeKind::Set: {
      const attr::Type et = t.ElementType();
      const auto& elems = v.Elements();
      for (size_t i = 0; i < elems.size(); ++i) {
        // A set element is addressed by its value, as it has no index.
        const path::Path ep =
            t.Kind() == attr::TypeKind::Set ? p.AtSetValue(elems[i]) : p.AtListIndex(static_cast<int64_t>(i));
        // A collection stops at its first misfit, while an object below goes on through its
        // attributes. For Int64 values, the list [1.5, 2.5] gives one error at index 0, but an
        // object with a=1.5 and b=2.5 gives two.
        if (!CheckTyped(et, elems[i], ep, what, d)) return false;
      }
      return true;
    }
    case attr::TypeKind::Map: {
      const attr::Type et = t.ElementType();
      for (const auto& [k, e] : v.MapElements()) {
        if (!CheckTyped(et, e, p.AtMapKey(k), what, d)) return false;
      }
      return true;
    }
    case attr::TypeKind::Object: {
      bool ok = true;
      for (const auto& [name, at] : t.AttributeTypes()) {
        auto child = v.GetAttr(name);
        if (child && !CheckTyped(at, *child, p.AtName(name), what, d)) ok = false;
      }
      return ok;
    }
    default:
      return true;
  }
}

void ValidateElements(const common::Context& ctx, const ObjectDef& def, Nesting n, const tft::Value& v,
                      const path::Path& p, const tfsdk::Config& config, diag::Diagnostics* d) {
  if (!Usable(v)) return;
  auto one = [&](const tft::Value& e, const path::Path& ep) {
    const PathAt at(ep);
    // The validators of the nested object run before those of its attributes, and also for a null
    // or unknown element. ValidateObject returns at once for such an element.
    for (const auto& val : def.Validators) val(ctx, at, e, config, d);
    ValidateObject(ctx, def, e, ep, config, d);
  };
  switch (n) {
    case Nesting::None:
      return;
    case Nesting::Single:
      return one(v, p);
    case Nesting::List:
      for (size_t i = 0; i < v.Elements().size(); ++i) one(v.Elements()[i], p.AtListIndex(static_cast<int64_t>(i)));
      return;
    case Nesting::Set:
      for (const auto& e : v.Elements()) one(e, p.AtSetValue(e));
      return;
    case Nesting::Map:
      for (const auto& [k, e] : v.MapElements()) one(e, p.AtMapKey(k));
      return;
  }
}

void ValidateObject(const common::Context& ctx, const ObjectDef& def, const tft::Value& obj, const path::Path& p,
                    const tfsdk::Config& config, diag::Diagnostics* d) {
  if (!Usable(obj)) return;
  AttrCursor attrs(obj);
  for (const auto& [name, a] : def.Attributes) {
    auto v = attrs.At(name, a->Type);
    const PathAt ap(p, name);
    // Terraform refuses an omitted required attribute itself, but lets one written as null through.
    // Only a present object is walked here, so a required member of an absent parent is no error.
    if (a->Required && v.IsNull()) {
      d->AddAttributeError(ap.Get(), "Missing Configuration for Required Attribute",
                           "Must set a configuration value for the " + ap.Get().String() +
                               " attribute as the provider has marked it as required.\n\nRefer to the provider "
                               "documentation or contact the provider developers for additional information "
                               "about configurable attributes that are required.");
      // The attribute's validators are skipped, so one omission does not bring further errors from
      // them.
      continue;
    }
    if (!a->DeprecationMessage.empty() && !v.IsNull())
      d->AddAttributeWarning(ap.Get(), "Attribute Deprecated", a->DeprecationMessage);
    // Nested attributes are checked element by element below; validators never see a misfit value.
    if (!a->Nested && !Fits(a->Type, v) && !CheckTyped(a->Type, v, ap.Get(), "configuration", d)) continue;
    if (a->ValidatesValue) a->Type.Impl().ValidateValue(ctx, v, ap.Get(), d);
    // Validators run for null and unknown values too, so each has to cope with both.
    for (const auto& val : a->Validators) val(ctx, ap, v, config, d);
    if (a->Nested) ValidateElements(ctx, *a->Nested, a->NestingMode, v, ap.Get(), config, d);
  }
  // Blocks are a second walk in name order. The first cursor may already be past their names, so
  // they get one that starts at the beginning again.
  AttrCursor blocks(obj);
  for (const auto& [name, b] : def.Blocks) {
    auto v = blocks.At(name, b->Type);
    const PathAt bp(p, name);
    // A list or set block that is not written may arrive as an empty collection and not as null,
    // so an empty one counts as absent and gives no deprecation warning. An unknown one counts as
    // present.
    bool present = b->NestingMode == Nesting::Single ? !v.IsNull() : (v.IsUnknown() || (!v.IsNull() && v.Length() > 0));
    if (!b->DeprecationMessage.empty() && present)
      d->AddAttributeWarning(bp.Get(), "Block Deprecated", b->DeprecationMessage);
    for (const auto& val : b->Validators) val(ctx, bp, v, config, d);
    ValidateElements(ctx, *b->Nested, b->NestingMode, v, bp.Get(), config, d);
  }
}

// ------------------------------------------------------------------------------------ defaults

tft::Value DefaultsObject(const common::Context& ctx, const ObjectDef& def, const tft::Value& cfg,
                          const tft::Value& plan, const path::Path& p, diag::Diagnostics* d) {
  if (!Usable(plan)) return plan;
  ObjectEdit attrs(plan);
  auto recurse = [&](const ObjectDef& nested, Nesting n, const tft::Value& c, const tft::Value& v,
                     const path::Path& ap) {
    // Defaults compare with no third value, so an empty one fills that place and the callback
    // ignores it.
    return EachElement(nested, n, c, v, tft::Value(), ap,
                       [&](const tft::Value& ce, const tft::Value& pe, const tft::Value&, const path::Path& ep) {
                         return DefaultsObject(ctx, nested, ce, pe, ep, d);
                       });
  };
  AttrCursor cfgs(cfg);
  for (const auto& [name, a] : def.Attributes) {
    if (!a->Default && !a->Nested) continue;
    auto v = attrs.Get(name);
    auto c = cfgs.At(name, v.Type());
    // The configuration alone decides, not the plan: with null configured, "old" in the plan and a
    // default of "x", the result is "x". An unknown configuration is not null and keeps the
    // planned value. A nested attribute that takes its own default is not walked for defaults
    // inside it.
    if (c.IsNull() && a->Default) {
      attrs.Set(name, a->Default(ctx, p.AtName(name), d));
    } else if (a->Nested && Usable(c)) {
      attrs.Set(name, recurse(*a->Nested, a->NestingMode, c, v, p.AtName(name)));
    }
  }
  AttrCursor blockCfgs(cfg);
  for (const auto& [name, b] : def.Blocks) {
    auto v = attrs.Get(name);
    // Blocks have no default of their own, so they are always descended into. A planned element
    // without a configured partner is walked with a null one, and each of its attributes that has
    // a default then takes it.
    attrs.Set(name, recurse(*b->Nested, b->NestingMode, blockCfgs.At(name, v.Type()), v, p.AtName(name)));
  }
  return attrs.Result();
}

// --------------------------------------------------------------------------- semantic equality

tft::Value SemanticValue(const common::Context& ctx, const attr::Type& t, const tft::Value& prior,
                         const tft::Value& next, diag::Diagnostics* d) {
  if (!Usable(prior) || !Usable(next) || prior == next) return next;
  // A type with its own comparison decides for the whole value, and its elements are not looked
  // at.
  if (t.Impl().HasSemanticEquals()) return t.Impl().SemanticEquals(ctx, prior, next, d) ? prior : next;
  attr::Type et = t.ElementType();
  // The element type itself must have the comparison. A list of lists of such values is returned
  // as `next`.
  if (!et.Impl().HasSemanticEquals()) return next;
  // Items are compared by position, so lists of different length keep `next` whole. With a type
  // that ignores case, prior ["A", "b"] and next ["a", "c"] give ["A", "c"].
  if (t.Kind() == attr::TypeKind::List && prior.Elements().size() == next.Elements().size()) {
    std::vector<tft::Value> out;
    for (size_t i = 0; i < next.Elements().size(); ++i)
      out.push_back(SemanticValue(ctx, et, prior.Elements()[i], next.Elements()[i], d));
    return tft::Value::List(next.Type().ElementType(), std::move(out));
  }
  if (t.Kind() == attr::TypeKind::Map) {
    std::map<std::string, tft::Value> out;
    // Keys come from `next`: a new key keeps its new value, and a key found only in `prior` is
    // dropped.
    for (const auto& [k, e] : next.MapElements()) {
      auto it = prior.MapElements().find(k);
      out.emplace(k, it == prior.MapElements().end() ? e : SemanticValue(ctx, et, it->second, e, d));
    }
    return tft::Value::Map(next.Type().ElementType(), std::move(out));
  }
  return next;
}

tft::Value SemanticObject(const common::Context& ctx, const ObjectDef& def, const tft::Value& prior,
                          const tft::Value& next, diag::Diagnostics* d) {
  if (!Usable(prior) || !Usable(next)) return next;
  ObjectEdit attrs(next);
  auto recurse = [&](const ObjectDef& nested, Nesting n, const tft::Value& pv, const tft::Value& nv) {
    if (n == Nesting::Set) return nv;  // elements have no stable identity to compare by
    // The new value takes the plan's place because it drives the walk, and the prior one takes the
    // place of `other`. The callback receives them in that order and swaps them back for
    // SemanticObject. No path is reported, so an empty one will do.
    return EachElement(nested, n, tft::Value(), nv, pv, path::Path(),
                       [&](const tft::Value&, const tft::Value& ne, const tft::Value& pe, const path::Path&) {
                         return SemanticObject(ctx, nested, pe, ne, d);
                       });
  };
  AttrCursor priors(prior);
  for (const auto& [name, a] : def.Attributes) {
    // Null for a type without elements, hence the check before it is used. Attributes that have no
    // such comparison at either level are skipped without being read.
    const attr::Type* et = a->Type.Impl().ElementType();
    if (!a->Nested && !a->Type.Impl().HasSemanticEquals() && !(et && et->Impl().HasSemanticEquals())) continue;
    auto v = attrs.Get(name);
    auto pv = priors.At(name, v.Type());
    if (a->Nested)
      attrs.Set(name, recurse(*a->Nested, a->NestingMode, pv, v));
    else
      attrs.Set(name, SemanticValue(ctx, a->Type, pv, v, d));
  }
  AttrCursor blockPriors(prior);
  for (const auto& [name, b] : def.Blocks) {
    auto v = attrs.Get(name);
    attrs.Set(name, recurse(*b->Nested, b->NestingMode, blockPriors.At(name, v.Type()), v));
  }
  return attrs.Result();
}

// ------------------------------------------------------------------------------- unknown marking

tft::Value MarkObject(const ObjectDef& def, const tft::Value& cfg, const tft::Value& plan) {
  if (!Usable(plan)) return plan;
  ObjectEdit attrs(plan);
  auto recurse = [&](const ObjectDef& nested, Nesting n, const tft::Value& c, const tft::Value& v) {
    return EachElement(nested, n, c, v, tft::Value(), path::Path(),
                       [&](const tft::Value& ce, const tft::Value& pe, const tft::Value&, const path::Path&) {
                         return MarkObject(nested, ce, pe);
                       });
  };
  AttrCursor cfgs(cfg);
  for (const auto& [name, a] : def.Attributes) {
    // A plain attribute that is neither computed nor nested has nothing to mark.
    if (!a->Computed && !a->Nested) continue;
    auto v = attrs.Get(name);
    auto c = cfgs.At(name, v.Type());
    if (c.IsNull()) {
      // With id computed and not configured, a planned "i-1" becomes unknown, while a configured
      // "i-1" is kept. An attribute with a default keeps what the plan holds, since the default
      // already settles it. One that is already unknown is left alone.
      if (a->Computed && !a->Default && !v.IsUnknown()) attrs.Set(name, tft::Value::Unknown(v.Type()));
    } else if (a->Nested && Usable(c)) {
      // A configured nested attribute is not marked as a whole, even when it is computed. Its
      // members are marked one by one against their own configuration.
      attrs.Set(name, recurse(*a->Nested, a->NestingMode, c, v));
    }
  }
  AttrCursor blockCfgs(cfg);
  for (const auto& [name, b] : def.Blocks) {
    auto v = attrs.Get(name);
    attrs.Set(name, recurse(*b->Nested, b->NestingMode, blockCfgs.At(name, v.Type()), v));
  }
  return attrs.Result();
}

// ------------------------------------------------------------------------------ plan modifiers

tft::Value RunModifiers(const common::Context& ctx, const std::vector<schema::detail::ErasedModifier>& mods,
                        const tft::Value& cfg, tft::Value plan, const tft::Value& state, const PathAt& p,
                        PlanPass* pass) {
  for (const auto& m : mods) {
    // `cfg` and `state` are the same for each modifier, while `plan` carries the result of the one
    // before. pass->Plan is the whole plan as it stood when the pass began, so a modifier does not
    // see there what was changed at other attributes.
    schema::detail::ModifyIn in{p, cfg, state, pass->Config, pass->Plan, pass->State, pass->PriorPrivate};
    // The replace flag starts false for each modifier, so one that leaves it alone cannot cancel
    // an earlier request. Private data is shared by all modifiers of the pass.
    schema::detail::ModifyOut out{std::move(plan), false, &pass->Private, pass->Diagnostics};
    m(ctx, in, &out);
    plan = std::move(out.Plan);
    // Pushed once for each modifier that asks. An error in the diagnostics does not stop the loop.
    if (out.RequiresReplace) pass->RequiresReplace.push_back(p.Get());
  }
  return plan;
}

tft::Value ModifyObject(const common::Context& ctx, const ObjectDef& def, const tft::Value& cfg, const tft::Value& plan,
                        const tft::Value& state, const path::Path& p, PlanPass* pass);

tft::Value ModifyElements(const common::Context& ctx, const ObjectDef& def, Nesting n, const tft::Value& cfg,
                          const tft::Value& plan, const tft::Value& state, const path::Path& p, PlanPass* pass) {
  return EachElement(def, n, cfg, plan, state, p,
                     [&](const tft::Value& ce, const tft::Value& pe, const tft::Value& se, const path::Path& ep) {
                       // The element's own modifiers run first, and its attributes are then walked
                       // in their result. If they make the element null or unknown, ModifyObject
                       // returns it as it is.
                       auto v = RunModifiers(ctx, def.Modifiers, ce, pe, se, PathAt(ep), pass);
                       return ModifyObject(ctx, def, ce, v, se, ep, pass);
                     });
}

tft::Value ModifyObject(const common::Context& ctx, const ObjectDef& def, const tft::Value& cfg, const tft::Value& plan,
                        const tft::Value& state, const path::Path& p, PlanPass* pass) {
  if (!Usable(plan)) return plan;
  ObjectEdit attrs(plan);
  // When the whole state is null, as for a resource being created, each attribute's state reads as
  // a typed null.
  AttrCursor cfgs(cfg), states(state);
  for (const auto& [name, a] : def.Attributes) {
    if (a->Modifiers.empty() && !a->Nested) continue;
    auto v = attrs.Get(name);
    const PathAt ap(p, name);
    auto c = cfgs.At(name, v.Type());
    auto s = states.At(name, v.Type());
    v = RunModifiers(ctx, a->Modifiers, c, std::move(v), s, ap, pass);
    // Runs on the value the attribute's modifiers returned, so elements are paired by the new
    // content. If that value is null or unknown, no modifier below it runs.
    if (a->Nested) v = ModifyElements(ctx, *a->Nested, a->NestingMode, c, v, s, ap.Get(), pass);
    attrs.Set(name, std::move(v));
  }
  AttrCursor blockCfgs(cfg), blockStates(state);
  for (const auto& [name, b] : def.Blocks) {
    auto v = attrs.Get(name);
    const PathAt bp(p, name);
    auto c = blockCfgs.At(name, v.Type());
    auto s = blockStates.At(name, v.Type());
    v = RunModifiers(ctx, b->Modifiers, c, std::move(v), s, bp, pass);
    v = ModifyElements(ctx, *b->Nested, b->NestingMode, c, v, s, bp.Get(), pass);
    attrs.Set(name, std::move(v));
  }
  return attrs.Result();
}

}  // namespace

void ValidateConfig(const common::Context& ctx, const ObjectDef& def, const tfsdk::Config& config,
                    diag::Diagnostics* d) {
  // The raw value is what gets walked; the whole configuration goes along so that validators can
  // look at other attributes.
  ValidateObject(ctx, def, config.Raw, path::Path(), config, d);
}

bool CheckValueTypes(const ObjectDef& def, const tft::Value& obj, const std::string& what, diag::Diagnostics* d) {
  return CheckTyped(def.Type, obj, path::Path(), what, d);
}

tft::Value EmptyNullBlocks(const ObjectDef& def, const tft::Value& obj) {
  if (!Usable(obj)) return obj;
  ObjectEdit attrs(obj);
  // Only blocks are visited: a nested attribute that is null stays null.
  for (const auto& [name, b] : def.Blocks) {
    auto v = attrs.Get(name);
    if (v.IsUnknown()) continue;
    if (b->NestingMode == Nesting::Single) {
      // A null single block stays null, because the call returns what it cannot descend into.
      attrs.Set(name, EmptyNullBlocks(*b->Nested, v));
      continue;
    }
    // Read from the value's type, which a null value has as well, so the empty collection gets the
    // right element type.
    const tft::Type et = v.Type().ElementType();
    std::vector<tft::Value> elems;
    if (!v.IsNull()) {
      for (const auto& e : v.Elements()) elems.push_back(EmptyNullBlocks(*b->Nested, e));
    }
    // A null list becomes [], and an element {rule=null} with a nested list block becomes
    // {rule=[]}. Every mode other than Single and Set is built as a list here.
    attrs.Set(name, b->NestingMode == Nesting::Set ? tft::Value::Set(et, std::move(elems))
                                                   : tft::Value::List(et, std::move(elems)));
  }
  return attrs.Result();
}

tft::Value ApplyDefaults(const common::Context& ctx, const ObjectDef& def, const tft::Value& config,
                         const tft::Value& plan, diag::Diagnostics* d) {
  return DefaultsObject(ctx, def, config, plan, path::Path(), d);
}

tft::Value KeepSemanticallyEqual(const common::Context& ctx, const ObjectDef& def, const tft::Value& prior,
                                 const tft::Value& next, diag::Diagnostics* d) {
  return SemanticObject(ctx, def, prior, next, d);
}

tft::Value MarkComputedUnknown(const ObjectDef& def, const tft::Value& config, const tft::Value& plan) {
  return MarkObject(def, config, plan);
}

namespace {

// Walks three versions of the plan together: `fin` after the modifiers, `marked` after the marking
// and `before` ahead of it. The result follows the shape of `fin`.
tft::Value Restore(const tft::Value& fin, const tft::Value& marked, const tft::Value& before) {
  if (fin.IsUnknown()) {
    // With "i-1" before, unknown once marked and still unknown at the end, the result is "i-1". A
    // known final value is kept, and so is an unknown where the marked plan had a known value,
    // since the marking did not make it.
    return marked.IsUnknown() && !before.IsUnknown() && fin.Type() == before.Type() ? before : fin;
  }
  // A wholly known value holds nothing to restore, and without a known, non-null counterpart on
  // both sides there is nothing to descend into.
  if (fin.IsNull() || fin.IsWhollyKnown() || !marked.IsKnown() || marked.IsNull() || !before.IsKnown() ||
      before.IsNull())
    return fin;
  const tft::Type& t = fin.Type();
  if (t.IsObject() && marked.Type().IsObject() && before.Type().IsObject()) {
    ObjectEdit attrs(fin);
    const auto& mt = marked.Type();
    const auto& bt = before.Type();
    AttrCursor ms(marked), bs(before);
    for (const auto& [name, v] : fin.Attributes()) {
      // Both names are checked first, so the empty types passed to At below are not used.
      if (!mt.AttributeType(name) || !bt.AttributeType(name)) continue;
      attrs.Set(name, Restore(v, ms.At(name, tft::Type()), bs.At(name, tft::Type())));
    }
    return attrs.Result();
  }
  // Pairing by position needs equal lengths in all three. If a modifier added a third element to a
  // list of two, the list is returned as it is.
  if ((t.IsList() || t.IsTuple()) && marked.Type().kind() == t.kind() && before.Type().kind() == t.kind() &&
      marked.Length() == fin.Length() && before.Length() == fin.Length()) {
    std::vector<tft::Value> elems;
    for (size_t i = 0; i < fin.Length(); ++i)
      elems.push_back(Restore(fin.Elements()[i], marked.Elements()[i], before.Elements()[i]));
    // A tuple is built from its whole type, because each of its elements may have a different one.
    return t.IsList() ? tft::Value::List(t.ElementType(), std::move(elems)) : tft::Value::Tuple(t, std::move(elems));
  }
  if (t.IsMap() && marked.Type().IsMap() && before.Type().IsMap()) {
    std::map<std::string, tft::Value> elems;
    for (const auto& [k, v] : fin.MapElements()) {
      auto m = marked.MapElements().find(k);
      auto b = before.MapElements().find(k);
      elems[k] =
          m != marked.MapElements().end() && b != before.MapElements().end() ? Restore(v, m->second, b->second) : v;
    }
    return tft::Value::Map(t.ElementType(), std::move(elems));
  }
  // Set elements have no place to correlate by: left as they are.
  return fin;
}

}  // namespace

tft::Value RestoreMarkedUnknowns(const tft::Value& final_plan, const tft::Value& marked, const tft::Value& unmarked) {
  return Restore(final_plan, marked, unmarked);
}

// Returns the modified plan and leaves pass->Plan untouched. Replacement paths, private data and
// diagnostics are gathered in `pass`. A null plan, as for a resource being destroyed, comes
// straight back and no modifier runs.
tft::Value ModifyPlan(const common::Context& ctx, const ObjectDef& def, PlanPass* pass) {
  return ModifyObject(ctx, def, pass->Config->Raw, pass->Plan->Raw, pass->State->Raw, path::Path(), pass);
}

}  // namespace framework::providerserver::detail
