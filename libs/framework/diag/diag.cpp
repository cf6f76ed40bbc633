/*
 * Builds diagnostics and keeps lists of them free of duplicates. The Add methods make a diagnostic
 * with the matching New function and pass it to Append, which ignores one already held, so the
 * list stays in order of first appearance. Counts and filtered lists are worked out by a walk over
 * the items on each call.
 */
#include "libs/framework/diag/diag.h"

#include <algorithm>

namespace framework::diag {

// The braces fill the fields by position. Summary and detail are both strings, so swapping those
// fields in Diagnostic would still compile but mix up the texts.
Diagnostic NewErrorDiagnostic(std::string summary, std::string detail) {
  return {Severity::Error, std::move(summary), std::move(detail), std::nullopt};
}
Diagnostic NewWarningDiagnostic(std::string summary, std::string detail) {
  return {Severity::Warning, std::move(summary), std::move(detail), std::nullopt};
}
Diagnostic NewAttributeErrorDiagnostic(path::Path p, std::string summary, std::string detail) {
  return {Severity::Error, std::move(summary), std::move(detail), std::move(p)};
}
Diagnostic NewAttributeWarningDiagnostic(path::Path p, std::string summary, std::string detail) {
  return {Severity::Warning, std::move(summary), std::move(detail), std::move(p)};
}
// Works on its own copy of the diagnostic and replaces a path it already had.
Diagnostic WithPath(path::Path p, Diagnostic d) {
  d.Path = std::move(p);
  return d;
}

bool Diagnostics::Contains(const Diagnostic& d) const {
  return std::any_of(items_.begin(), items_.end(), [&](const Diagnostic& x) { return x.Equal(d); });
}

// The path counts in the comparison: the same error added twice at one path is held once, but
// added at two paths it is held twice. Each call scans the whole list.
void Diagnostics::Append(const Diagnostic& d) {
  if (!Contains(d)) items_.push_back(d);
}
// Appending a list to itself changes nothing: its items are already held, so no push disturbs the
// loop.
void Diagnostics::Append(const Diagnostics& ds) {
  for (const auto& d : ds) Append(d);
}
void Diagnostics::AddError(std::string summary, std::string detail) {
  Append(NewErrorDiagnostic(std::move(summary), std::move(detail)));
}
void Diagnostics::AddWarning(std::string summary, std::string detail) {
  Append(NewWarningDiagnostic(std::move(summary), std::move(detail)));
}
void Diagnostics::AddAttributeError(path::Path p, std::string summary, std::string detail) {
  Append(NewAttributeErrorDiagnostic(std::move(p), std::move(summary), std::move(detail)));
}
void Diagnostics::AddAttributeWarning(path::Path p, std::string summary, std::string detail) {
  Append(NewAttributeWarningDiagnostic(std::move(p), std::move(summary), std::move(detail)));
}
bool Diagnostics::HasError() const { return ErrorsCount() > 0; }
// An item with Severity::Invalid is counted neither here nor in WarningsCount, so the two counts
// can add up to less than size().
size_t Diagnostics::ErrorsCount() const {
  return std::count_if(items_.begin(), items_.end(), [](const Diagnostic& d) { return d.Severity == Severity::Error; });
}
size_t Diagnostics::WarningsCount() const {
  return std::count_if(items_.begin(), items_.end(),
                       [](const Diagnostic& d) { return d.Severity == Severity::Warning; });
}
// Pushes straight into the new list without Append, as items taken from a list without duplicates
// cannot repeat.
Diagnostics Diagnostics::Errors() const {
  Diagnostics out;
  for (const auto& d : items_)
    if (d.Severity == Severity::Error) out.items_.push_back(d);
  return out;
}
Diagnostics Diagnostics::Warnings() const {
  Diagnostics out;
  for (const auto& d : items_)
    if (d.Severity == Severity::Warning) out.items_.push_back(d);
  return out;
}

}  // namespace framework::diag
