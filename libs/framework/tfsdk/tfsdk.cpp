/*
 * Resolves attribute paths against a Terraform object and its framework type, for reading and for
 * writing. Reads go through Locate, which first walks the type and then the raw value. Writes go
 * through Replace, where Rebuild descends along the path and assembles new containers on the way
 * back up, so Raw changes only once the whole rebuild has succeeded. Failures come back as
 * diagnostics on the path concerned.
 */
#include "libs/framework/tfsdk/tfsdk.h"

namespace framework::tfsdk {

namespace tft = tfplugin::tftypes;

namespace {

constexpr const char* kPathError = "Invalid Attribute Path";

// Gives the type one path step further down, or false if the step does not fit, in which case
// `out` is left untouched. Each kind of step fits exactly one kind of container: an integer index
// works on a list but not on a set, whose elements are addressed by value.
bool StepType(const attr::Type& t, const tft::PathStep& s, attr::Type* out) {
  using K = tft::PathStep::Kind;
  if (s.kind() == K::AttributeName) {
    const auto& m = t.AttributeTypes();
    auto it = m.find(s.Name());
    if (t.Kind() != attr::TypeKind::Object || it == m.end()) return false;
    *out = it->second;
    return true;
  }
  auto k = t.Kind();
  if ((s.kind() == K::ElementKeyInt && k == attr::TypeKind::List) ||
      (s.kind() == K::ElementKeyString && k == attr::TypeKind::Map) ||
      (s.kind() == K::ElementKeyValue && k == attr::TypeKind::Set)) {
    *out = t.ElementType();
    return true;
  }
  return false;
}

// Returns a copy of `cur` in which the value at steps[i] and beyond is replaced by `v`. For
// conn[0].kind the calls run with i = 0, 1, 2, and i = 3 returns `v`; then the object, the list
// and the outer object are rebuilt in turn. An empty path replaces the whole value.
common::Result<tft::Value> Rebuild(const tft::Value& cur, const attr::Type& t, const std::vector<tft::PathStep>& steps,
                                   size_t i, const tft::Value& v) {
  if (i == steps.size()) return v;
  const auto& s = steps[i];
  attr::Type ct;
  if (!StepType(t, s, &ct)) return common::Error("step " + std::to_string(i) + " does not fit " + t.String());
  tft::Type tt = t.TerraformType();
  // Comes after the end-of-path check, so an unknown value can be replaced as a whole but not
  // written into.
  if (cur.IsUnknown()) return common::Error("cannot set a value inside an unknown value");
  using K = tft::PathStep::Kind;
  switch (s.kind()) {
    case K::AttributeName: {
      std::map<std::string, tft::Value> attrs;
      if (!cur.IsNull()) attrs = cur.Attributes();
      // A null parent gets a typed null child, so deeper steps can go on creating. For a parent
      // that is not null, at() throws if the attribute is missing, and Replace turns that into a
      // diagnostic.
      tft::Value child = cur.IsNull() ? tft::Value::Null(ct.TerraformType()) : attrs.at(s.Name());
      auto nv = Rebuild(child, ct, steps, i + 1, v);
      if (!nv.ok()) return nv;
      attrs[s.Name()] = *nv;
      return tft::Value::Object(tt, std::move(attrs));
    }
    case K::ElementKeyInt: {
      std::vector<tft::Value> elems;
      if (!cur.IsNull()) elems = cur.Elements();
      size_t idx = static_cast<size_t>(s.Index());
      // An index equal to the size is allowed and appends: a list of two accepts 0, 1 and 2, while
      // 3 is an error. The sign is tested first because a negative index wraps to a huge size_t.
      if (s.Index() < 0 || idx > elems.size())
        return common::Error("list index " + std::to_string(s.Index()) + " out of range");
      tft::Value child = idx < elems.size() ? elems[idx] : tft::Value::Null(ct.TerraformType());
      auto nv = Rebuild(child, ct, steps, i + 1, v);
      if (!nv.ok()) return nv;
      if (idx == elems.size())
        elems.push_back(*nv);
      else
        elems[idx] = *nv;
      return tft::Value::List(tt.ElementType(), std::move(elems));
    }
    case K::ElementKeyString: {
      std::map<std::string, tft::Value> elems;
      if (!cur.IsNull()) elems = cur.MapElements();
      // A missing key is not an error; it adds a new entry built from null.
      auto it = elems.find(s.Name());
      tft::Value child = it != elems.end() ? it->second : tft::Value::Null(ct.TerraformType());
      auto nv = Rebuild(child, ct, steps, i + 1, v);
      if (!nv.ok()) return nv;
      elems[s.Name()] = *nv;
      return tft::Value::Map(tt.ElementType(), std::move(elems));
    }
    case K::ElementKeyValue: {
      std::vector<tft::Value> elems;
      if (!cur.IsNull()) elems = cur.Elements();
      bool found = false;
      for (auto& e : elems) {
        // Set elements have no position, so the path carries the old element itself. The changed
        // element takes its place.
        if (e == s.ElementValue()) {
          auto nv = Rebuild(e, ct, steps, i + 1, v);
          if (!nv.ok()) return nv;
          e = *nv;
          found = true;
        }
      }
      if (!found) {
        // With no match, the element named in the path serves as the starting point and the result
        // is added to the set.
        auto nv = Rebuild(s.ElementValue(), ct, steps, i + 1, v);
        if (!nv.ok()) return nv;
        elems.push_back(*nv);
      }
      return tft::Value::Set(tt.ElementType(), std::move(elems));
    }
  }
  return common::Error("unsupported path step");
}

}  // namespace

// On a misfit it returns the root type along with the error, so callers must check the diagnostics
// before using the result. An empty path also gives the root type, without an error.
attr::Type Data::TypeAtPath(const path::Path& p, diag::Diagnostics* d) const {
  attr::Type t = Type;
  for (const auto& s : p.Steps()) {
    attr::Type next;
    if (!StepType(t, s, &next)) {
      d->AddAttributeError(p, kPathError,
                           "The attribute path does not exist in the schema. This is always an issue with the provider "
                           "and should be reported to the provider developers.\n\nPath: " +
                               p.String());
      return Type;
    }
    t = next;
  }
  return t;
}

bool Data::Locate(const path::Path& p, attr::Type* t, tft::Value* v, diag::Diagnostics* d) const {
  *t = TypeAtPath(p, d);
  // Looks at everything collected in `d`, so callers pass in an empty list; an earlier error would
  // stop the lookup.
  if (d->HasError()) return false;
  auto r = tft::ApplyPath(Raw, p.Raw());
  if (!r.ok()) {
    d->AddAttributeError(p, kPathError,
                         "The value at the attribute path could not be read. This is always an issue with the provider "
                         "and should be reported to the provider developers.\n\nPath: " +
                             p.String() + "\nError: " + r.error().message());
    return false;
  }
  *v = *r;
  return true;
}

std::pair<attr::Value, diag::Diagnostics> Data::ValueAtPath(const path::Path& p) const {
  diag::Diagnostics d;
  attr::Type t;
  tft::Value v;
  // On failure the value is a default one, and only the diagnostics tell it apart.
  if (!Locate(p, &t, &v, &d)) return {attr::Value{}, d};
  return {attr::Value{t, v}, d};
}

void Data::Replace(const path::Path& p, const tft::Value& v, diag::Diagnostics* d) {
  // Building values may throw as well as return an error; both end as a diagnostic, and Raw keeps
  // its old content.
  try {
    auto r = Rebuild(Raw, Type, p.Steps(), 0, v);
    if (!r.ok()) {
      d->AddAttributeError(p, kPathError,
                           "The value could not be written at the attribute path. This is always an issue with the "
                           "provider and should be reported to the provider developers.\n\nPath: " +
                               p.String() + "\nError: " + r.error().message());
      return;
    }
    Raw = *r;
  } catch (const std::exception& e) {
    d->AddAttributeError(p, kPathError,
                         std::string("The value could not be written at the attribute path: ") + e.what());
  }
}

}  // namespace framework::tfsdk
