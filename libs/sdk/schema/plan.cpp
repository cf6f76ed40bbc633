#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "libs/sdk/schema/core.h"

namespace sdk::schema {

namespace tft = tfplugin::tftypes;

namespace {

bool IsPrimitive(const Schema& s) {
  return s.Type == TypeString || s.Type == TypeInt || s.Type == TypeFloat || s.Type == TypeBool;
}

bool IsZeroOrNull(const tft::Value& v) {
  if (v.IsNull()) return true;
  if (v.IsUnknown()) return false;
  const tft::Type& t = v.Type();
  switch (t.kind()) {
    case tft::Type::Kind::String:
      return v.AsString().empty();
    case tft::Type::Kind::Number:
      return v.AsNumber().IsZero();
    case tft::Type::Kind::Bool:
      return !v.AsBool();
    case tft::Type::Kind::List:
    case tft::Type::Kind::Set:
    case tft::Type::Kind::Map:
      return v.Length() == 0;
    default:
      return false;
  }
}

struct Planner {
  const ResourceData& d;
  diag::Diagnostics& diags;

  tft::Value Object(const SchemaMap& m, const tft::Value& c, const tft::Value& p, bool pexists,
                    const std::string& prefix, const tft::AttributePath& path) {
    std::map<std::string, tft::Value> out;
    for (const auto& [k, s] : m) {
      tft::Value cv = Attr(c, k);
      tft::Value pv = pexists ? Attr(p, k) : tft::Value();
      std::string key = prefix.empty() ? k : prefix + "." + k;
      auto kpath = path.WithAttributeName(k);
      out[k] = IsBlock(s) ? Block(s, cv, pv, pexists, key, kpath) : Attribute(s, cv, pv, pexists, key, kpath);
    }
    return tft::Value::Object(CoreObjectType(m), std::move(out));
  }

  bool Suppress(const Schema& s, const std::string& key, const tft::Value& pv, const tft::Value& v) {
    if (!s.DiffSuppressFunc || pv.IsNull() || pv.IsUnknown() || v.IsUnknown()) return false;
    return s.DiffSuppressFunc(key, FlatString(pv), FlatString(v), d);
  }

  tft::Value Attribute(const Schema& s, const tft::Value& cv, const tft::Value& pv, bool pexists,
                       const std::string& key, const tft::AttributePath& path) {
    tft::Type type = CoreType(s);
    if (cv.IsUnknown()) return tft::Value::Unknown(type);
    if (!cv.IsNull()) {
      if (IsPrimitive(s)) {
        // A forcing attribute keeps the classic rule, null and zero alike: a zero written over null
        // would replace the object for what the server holds as nothing.
        if (s.ForceNew && pexists && pv.IsNull() && IsZeroOrNull(cv)) return pv;
        if (!(pv == cv) && Suppress(s, key, pv, cv)) return pv;
        return cv;
      }
      if (pexists && !pv.IsNull() && !pv.IsUnknown() && !(pv == cv) && AllSuppressed(s, key, pv, cv)) return pv;
      return cv;
    }
    if (s.HasDefault()) {
      auto dv = s.DefaultValue();
      if (!dv.ok()) {
        diags.push_back(diag::Error("Failed to determine default value", dv.error().message(), path));
        return tft::Value::Null(type);
      }
      if (!dv->IsNil()) {
        auto wv = WeakConvert(dv.value(), s, key);
        auto v = wv.ok() ? DynToValue(wv.value(), s, key) : common::Result<tft::Value>(wv.error());
        if (!v.ok()) {
          diags.push_back(diag::Error("Invalid default value", v.error().message(), path));
          return tft::Value::Null(type);
        }
        if (pexists && !(pv == v.value()) && Suppress(s, key, pv, v.value())) return pv;
        return v.value();
      }
    }
    if (s.Computed) return pexists ? pv : tft::Value::Unknown(type);
    return tft::Value::Null(type);
  }

  // A list or map whose every differing element (and count) is suppressed keeps its prior value.
  // The attribute's own function sees every sub-key; otherwise the element schema's function.
  bool AllSuppressed(const Schema& s, const std::string& key, const tft::Value& pv, const tft::Value& cv) {
    const Schema* elem = s.Elem.schema();
    const SchemaDiffSuppressFunc* f = s.DiffSuppressFunc                 ? &s.DiffSuppressFunc
                                      : (elem && elem->DiffSuppressFunc) ? &elem->DiffSuppressFunc
                                                                         : nullptr;
    if (!f || !cv.IsWhollyKnown()) return false;
    if (s.Type == TypeList) {
      size_t np = pv.Elements().size(), nc = cv.Elements().size();
      if (np != nc && !(*f)(key + ".#", std::to_string(np), std::to_string(nc), d)) return false;
      for (size_t i = 0; i < std::max(np, nc); ++i) {
        std::string o = i < np ? FlatString(pv.Elements()[i]) : "";
        std::string n = i < nc ? FlatString(cv.Elements()[i]) : "";
        if (o != n && !(*f)(key + "." + std::to_string(i), o, n, d)) return false;
      }
      return true;
    }
    if (s.Type == TypeMap) {
      std::map<std::string, std::pair<std::string, std::string>> all;
      for (const auto& [k, v] : pv.MapElements()) all[k].first = FlatString(v);
      for (const auto& [k, v] : cv.MapElements()) all[k].second = FlatString(v);
      if (pv.Length() != cv.Length() &&
          !(*f)(key + ".%", std::to_string(pv.Length()), std::to_string(cv.Length()), d)) {
        return false;
      }
      for (const auto& [k, on] : all) {
        if (on.first != on.second && !(*f)(key + "." + k, on.first, on.second, d)) return false;
      }
      return true;
    }
    return false;
  }

  tft::Value Block(const Schema& s, const tft::Value& cv, const tft::Value& pv, bool pexists, const std::string& key,
                   const tft::AttributePath& path) {
    const SchemaMap& inner = s.Elem.resource()->Schema;
    tft::Type type = CoreType(s);
    if (cv.IsUnknown()) return cv;
    bool have_prior = pexists && !pv.IsNull() && !pv.IsUnknown();
    if ((cv.IsNull() || cv.Elements().empty()) && s.Optional && s.Computed && have_prior) return pv;
    std::vector<tft::Value> out;
    if (cv.IsNull())
      return s.Type == TypeList ? tft::Value::List(type.ElementType(), {}) : tft::Value::Set(type.ElementType(), {});
    const auto& celems = cv.Elements();
    out.reserve(celems.size());
    if (s.Type == TypeList) {
      for (size_t i = 0; i < celems.size(); ++i) {
        bool pe = have_prior && i < pv.Elements().size();
        tft::Value pelem = pe ? pv.Elements()[i] : tft::Value();
        out.push_back(ElementOf(inner, celems[i], pelem, pe, key + "." + std::to_string(i),
                                path.WithElementKeyInt(static_cast<int64_t>(i))));
      }
      return tft::Value::List(type.ElementType(), std::move(out));
    }
    // Sets: a configured element takes the computed values of the prior element with its hash.
    SchemaSetFunc hash = s.SetHash();
    std::map<std::string, tft::Value> prior_by_code;
    if (have_prior) {
      for (const auto& e : pv.Elements()) prior_by_code.emplace(std::to_string(hash(ObjectToDyn(e, inner))), e);
    }
    for (const auto& ce : celems) {
      std::string code = std::to_string(hash(ObjectToDyn(ce, inner)));
      auto it = prior_by_code.find(code);
      bool pe = it != prior_by_code.end();
      out.push_back(ElementOf(inner, ce, pe ? it->second : tft::Value(), pe, key + "." + code, path));
    }
    return tft::Value::Set(type.ElementType(), std::move(out));
  }

  tft::Value ElementOf(const SchemaMap& inner, const tft::Value& ce, const tft::Value& pe, bool pexists,
                       const std::string& key, const tft::AttributePath& path) {
    if (ce.IsNull() || ce.IsUnknown()) return EmptyObject(inner);
    bool have_prior = pexists && !pe.IsNull() && !pe.IsUnknown();
    tft::Value planned = Object(inner, ce, pe, have_prior, key, path);
    if (!have_prior) return planned;
    // Inside an element, as for the whole resource, an unset member and its zero value are one
    // value: a member the configuration leaves unset keeps the zero value the prior element holds.
    std::map<std::string, tft::Value> attrs = planned.Attributes();
    bool kept = false;
    for (const auto& [k, s] : inner) {
      if (IsBlock(s) || s.Computed || s.HasDefault()) continue;
      tft::Value pv = Attr(pe, k);
      if (!Attr(ce, k).IsNull() || !attrs[k].IsNull() || pv.IsNull() || !IsZeroOrNull(pv)) continue;
      attrs[k] = pv;
      kept = true;
    }
    return kept ? tft::Value::Object(planned.Type(), std::move(attrs)) : planned;
  }
};

bool HasForceNew(const SchemaMap& m) {
  for (const auto& [k, s] : m) {
    if (s.ForceNew) return true;
    if (const Resource* r = s.Elem.resource(); r && HasForceNew(r->Schema)) return true;
  }
  return false;
}

bool AttrChanged(const Schema& s, const tft::Value& pv, const tft::Value& nv) {
  if (!nv.IsWhollyKnown()) return true;
  // Null and the zero value are one value in the classic state model.
  return ValueToDyn(pv, s) != ValueToDyn(nv, s);
}

bool IsBlockList(const Schema& s) { return s.Elem.resource() && (s.Type == TypeList || s.Type == TypeSet); }

size_t Count(const tft::Value& v) { return v.IsNull() ? 0 : v.Elements().size(); }

std::optional<nlohmann::json> ForcingElements(const Schema& s, const tft::Value& v);

// What of a block element can force a replacement: its forcing attributes (null and zero alike),
// the counts of its forcing blocks, and the same inside its blocks. Nothing while part of it is
// unknown.
std::optional<nlohmann::json> ForcingPart(const SchemaMap& m, const tft::Value& obj) {
  if (obj.IsUnknown()) return std::nullopt;
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [k, s] : m) {
    tft::Value v = Attr(obj, k);
    if (!IsBlockList(s)) {
      if (!s.ForceNew) continue;
      if (!v.IsWhollyKnown()) return std::nullopt;
      out[k] = ValueToDyn(v, s).ToJSON();
      continue;
    }
    if (!s.ForceNew && !HasForceNew(s.Elem.resource()->Schema)) continue;
    if (v.IsUnknown()) return std::nullopt;
    auto elems = ForcingElements(s, v);
    if (!elems) return std::nullopt;
    out[k] = {{"count", s.ForceNew ? Count(v) : 0}, {"elements", std::move(*elems)}};
  }
  return out;
}

// The forcing parts of a block's elements, leaving out elements that force nothing (at the end of
// a list, anywhere in a set, whose parts are compared regardless of order).
std::optional<nlohmann::json> ForcingElements(const Schema& s, const tft::Value& v) {
  const SchemaMap& inner = s.Elem.resource()->Schema;
  const nlohmann::json none = *ForcingPart(inner, tft::Value());
  std::vector<nlohmann::json> parts;
  if (!v.IsNull()) {
    for (const auto& e : v.Elements()) {
      auto part = ForcingPart(inner, e);
      if (!part) return std::nullopt;
      if (s.Type == TypeSet && *part == none) continue;
      parts.push_back(std::move(*part));
    }
  }
  if (s.Type == TypeSet) std::sort(parts.begin(), parts.end());
  while (!parts.empty() && parts.back() == none) parts.pop_back();
  return nlohmann::json(std::move(parts));
}

// The paths whose change forces a replacement, in the classic rules: a forcing attribute that
// changes; a forcing block whose number of elements changes (its elements may change in place);
// inside blocks, the forcing attributes again, an added or removed element counting as a change
// from or to nothing. Set elements have no paths of their own: there the path stops at the set.
void RequiresReplace(const SchemaMap& m, const tft::Value& p, const tft::Value& n, const tft::AttributePath& path,
                     std::vector<tft::AttributePath>& out) {
  for (const auto& [k, s] : m) {
    tft::Value pv = Attr(p, k);
    tft::Value nv = Attr(n, k);
    if (pv == nv) continue;
    auto kpath = path.WithAttributeName(k);
    if (!IsBlockList(s)) {
      if (s.ForceNew && AttrChanged(s, pv, nv)) out.push_back(kpath);
      continue;
    }
    const SchemaMap& inner = s.Elem.resource()->Schema;
    bool nested = HasForceNew(inner);
    if (!s.ForceNew && !nested) continue;
    // Not yet known: the count, or what is inside, may change.
    if (pv.IsUnknown() || nv.IsUnknown()) {
      out.push_back(kpath);
      continue;
    }
    if (s.ForceNew && Count(pv) != Count(nv)) {
      out.push_back(kpath);
      continue;
    }
    if (!nested) continue;
    if (s.Type == TypeSet) {
      auto before = ForcingElements(s, pv), after = ForcingElements(s, nv);
      if (!before || !after || *before != *after) out.push_back(kpath);
      continue;
    }
    size_t np = Count(pv), nn = Count(nv);
    for (size_t i = 0; i < std::max(np, nn); ++i) {
      tft::Value pe = i < np ? pv.Elements()[i] : tft::Value();
      tft::Value ne = i < nn ? nv.Elements()[i] : tft::Value();
      auto ipath = kpath.WithElementKeyInt(static_cast<int64_t>(i));
      if (pe.IsUnknown() || ne.IsUnknown()) {
        out.push_back(ipath);
        continue;
      }
      RequiresReplace(inner, pe, ne, ipath, out);
    }
  }
}

// The part of a configuration at an attribute, element or key of its parent; null where the
// configuration has none.
tft::Value ConfigAttr(const tft::Value& c, const std::string& k) {
  if (c.IsNull() || c.IsUnknown() || !c.Type().IsObject()) return tft::Value();
  auto v = c.GetAttr(k);
  return v ? *v : tft::Value();
}

tft::Value ConfigElement(const tft::Value& c, size_t i) {
  if (c.IsNull() || c.IsUnknown() || !c.Type().IsList() || i >= c.Elements().size()) return tft::Value();
  return c.Elements()[i];
}

tft::Value ConfigKey(const tft::Value& c, const std::string& k) {
  if (c.IsNull() || c.IsUnknown() || !c.Type().IsMap()) return tft::Value();
  auto it = c.MapElements().find(k);
  return it == c.MapElements().end() ? tft::Value() : it->second;
}

// Equal in the classic state model, where null and the zero value of a type are one value, except
// where the configuration c writes a false, 0 or "" that the prior state a holds as null: a value
// written on purpose is a change, so that it reaches the server.
bool SDKEquivalent(const tft::Value& a, const tft::Value& b, const tft::Value& c) {
  if (a.IsUnknown() || b.IsUnknown()) return a.IsUnknown() && b.IsUnknown();
  if (a.IsNull() || b.IsNull()) {
    if (a.Type().IsObject()) return a.IsNull() && b.IsNull();
    if (a.IsNull() && !b.IsNull() && b.Type().IsPrimitive() && !c.IsNull() && !c.IsUnknown()) return false;
    return IsZeroOrNull(a) && IsZeroOrNull(b);
  }
  const tft::Type& t = a.Type();
  switch (t.kind()) {
    case tft::Type::Kind::Object: {
      for (const auto& [k, av] : a.Attributes()) {
        auto bv = b.GetAttr(k);
        if (!bv || !SDKEquivalent(av, *bv, ConfigAttr(c, k))) return false;
      }
      return true;
    }
    case tft::Type::Kind::List: {
      if (a.Length() != b.Length()) return false;
      for (size_t i = 0; i < a.Elements().size(); ++i) {
        if (!SDKEquivalent(a.Elements()[i], b.Elements()[i], ConfigElement(c, i))) return false;
      }
      return true;
    }
    case tft::Type::Kind::Map: {
      if (a.Length() != b.Length()) return false;
      for (const auto& [k, av] : a.MapElements()) {
        auto it = b.MapElements().find(k);
        if (it == b.MapElements().end() || !SDKEquivalent(av, it->second, ConfigKey(c, k))) return false;
      }
      return true;
    }
    default:
      return a == b;
  }
}

}  // namespace

tft::Value PlanFromConfig(const std::shared_ptr<const SchemaMap>& m, const tft::Value& config,
                          diag::Diagnostics& diags) {
  ResourceData d(m, tft::Value::Null(CoreObjectType(*m)), config, tft::Value::Null(CoreObjectType(*m)));
  Planner planner{d, diags};
  if (config.IsNull() || config.IsUnknown()) return EmptyObject(*m);
  return NormalizeBlocks(planner.Object(*m, config, tft::Value(), false, "", {}), *m);
}

PlanResult PlanResource(const common::Context& ctx, const Resource& res, const std::shared_ptr<const SchemaMap>& m,
                        const tft::Value& prior, const tft::Value& config, const Meta& meta) {
  PlanResult result;
  bool create = prior.IsNull();
  ResourceData d(m, prior, config, tft::Value::Null(CoreObjectType(*m)));
  Planner planner{d, result.diags};

  auto plan_once = [&](const tft::Value& p, bool pexists, std::vector<std::string>* forced) -> tft::Value {
    tft::Value planned = NormalizeBlocks(planner.Object(*m, config, p, pexists, "", {}), *m);
    if (res.CustomizeDiff) {
      ResourceDiff rd(m, pexists ? p : tft::Value::Null(CoreObjectType(*m)), config, planned);
      auto st = res.CustomizeDiff(ctx, rd, meta);
      if (!st.ok()) {
        result.diags.push_back(diag::Error(st.error().message()));
        return planned;
      }
      planned = rd.GetRawPlan();
      if (forced) *forced = rd.ForcedNew();
    }
    return planned;
  };

  std::vector<std::string> forced;
  result.planned = plan_once(prior, !create, &forced);
  if (result.diags.HasError() || create) return result;

  RequiresReplace(*m, prior, result.planned, {}, result.requires_replace);
  for (const auto& key : forced) {
    auto parts = SplitKey(key);
    const Schema* s = SchemaAt(*m, parts);
    tft::Value pv = ValueAt(prior, *m, parts), nv = ValueAt(result.planned, *m, parts);
    if (s && AttrChanged(*s, pv, nv)) result.requires_replace.push_back(KeyToPath(key));
  }
  if (result.requires_replace.empty() && SDKEquivalent(prior, result.planned, config)) {
    // Differences only between null and zero values that the configuration does not write are no
    // change: plan the prior state itself.
    result.planned = prior;
    return result;
  }
  if (!result.requires_replace.empty()) {
    // A replacement is a new object: plan it as a create, keeping the paths that force it.
    result.planned = plan_once(tft::Value::Null(CoreObjectType(*m)), false, nullptr);
  }
  return result;
}

}  // namespace sdk::schema
