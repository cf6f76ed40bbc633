/*
 * Checks one configured value against its siblings or against a size range and reports misfits as
 * diagnostics on that value's path. The two sibling checks get their candidates from MatchSiblings
 * and differ in how they treat null and unknown.
 */
#include "libs/framework/validator/validator.h"

namespace framework::validator {

namespace tft = tfplugin::tftypes;

// Each expression is merged onto `base`, resolved and matched against the whole configuration.
// Paths that cannot be read are skipped, and a path matched by two expressions is listed twice.
std::vector<Matched> MatchSiblings(const path::Expression& base, const path::Path& self, const path::Expressions& exprs,
                                   const tfsdk::Config& config) {
  std::vector<Matched> out;
  for (const auto& e : exprs) {
    for (const auto& mp : base.Merge(e).Resolve().MatchingPaths(config.Raw)) {
      // Without this, an expression that also covers the attribute itself would make it conflict
      // with itself.
      if (mp == self) continue;
      auto v = tft::ApplyPath(config.Raw, mp.Raw());
      if (v.ok()) out.push_back({mp, *v});
    }
  }
  return out;
}

namespace {
std::string Q(const std::string& s) { return "\"" + s + "\""; }
}  // namespace

// An unknown `value` counts as specified, but an unknown sibling is passed over because it may
// still turn out null.
void CheckConflictsWith(const path::Path& self, const tft::Value& value, const path::Expression& base,
                        const path::Expressions& exprs, const tfsdk::Config& config, diag::Diagnostics* d) {
  if (value.IsNull()) return;
  for (const auto& m : MatchSiblings(base, self, exprs, config)) {
    if (m.Value.IsNull() || m.Value.IsUnknown()) continue;
    d->AddAttributeError(
        self, "Invalid Attribute Combination",
        "Attribute " + Q(m.Path.String()) + " cannot be specified when " + Q(self.String()) + " is specified");
  }
}

// Only a null sibling is an error; an unknown one may yet get a value. An expression that matches
// no path reports nothing.
void CheckAlsoRequires(const path::Path& self, const tft::Value& value, const path::Expression& base,
                       const path::Expressions& exprs, const tfsdk::Config& config, diag::Diagnostics* d) {
  if (value.IsNull()) return;
  for (const auto& m : MatchSiblings(base, self, exprs, config)) {
    if (!m.Value.IsNull()) continue;
    d->AddAttributeError(
        self, "Invalid Attribute Combination",
        "Attribute " + Q(m.Path.String()) + " must be specified when " + Q(self.String()) + " is specified");
  }
}

// Both bounds are inclusive: with min 1 and max 3, lengths 1 and 3 pass, while 0 and 4 are
// reported.
void CheckSize(const path::Path& p, const tft::Value& value, int64_t min, int64_t max, const std::string& description,
               diag::Diagnostics* d) {
  if (value.IsNull() || value.IsUnknown()) return;
  auto n = static_cast<int64_t>(value.Length());
  if (n < min || n > max) d->Append(InvalidValue(p, description, std::to_string(n)));
}

// `description` continues the sentence after the path, as in "must be at least 1". The two
// builders below differ only in their summary.
diag::Diagnostic InvalidValueMatch(const path::Path& p, const std::string& description, const std::string& value) {
  return diag::NewAttributeErrorDiagnostic(p, "Invalid Attribute Value Match",
                                           "Attribute " + p.String() + " " + description + ", got: " + value);
}
diag::Diagnostic InvalidValueLength(const path::Path& p, const std::string& description, const std::string& value) {
  return diag::NewAttributeErrorDiagnostic(p, "Invalid Attribute Value Length",
                                           "Attribute " + p.String() + " " + description + ", got: " + value);
}
diag::Diagnostic InvalidValue(const path::Path& p, const std::string& description, const std::string& value) {
  return diag::NewAttributeErrorDiagnostic(p, "Invalid Attribute Value",
                                           "Attribute " + p.String() + " " + description + ", got: " + value);
}

}  // namespace framework::validator
