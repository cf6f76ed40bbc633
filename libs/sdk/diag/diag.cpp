/*
 * Collects errors and warnings in a list that callers extend and then ask whether it holds an
 * error. The Add and Append methods return the list itself, so calls can be chained.
 */
#include "libs/sdk/diag/diag.h"

namespace sdk::diag {

// Warnings alone do not count, so a non-empty list can still mean success.
bool Diagnostics::HasError() const {
  for (const auto& d : *this) {
    if (d.severity == Severity::Error) return true;
  }
  return false;
}

// other must be a different list, because vector::insert does not accept a range taken from the
// vector itself.
Diagnostics& Diagnostics::Append(const Diagnostics& other) {
  insert(end(), other.begin(), other.end());
  return *this;
}

Diagnostics& Diagnostics::Append(Diagnostic d) {
  push_back(std::move(d));
  return *this;
}

Diagnostics& Diagnostics::AddError(std::string summary, std::string detail) {
  return Append(Error(std::move(summary), std::move(detail)));
}

Diagnostics& Diagnostics::AddWarning(std::string summary, std::string detail) {
  return Append(Warning(std::move(summary), std::move(detail)));
}

// Keeps only the message; the detail and attribute path stay empty.
Diagnostics FromErr(const common::Error& err) { return Diagnostics{Error(err.message())}; }

Diagnostics Errorf(std::string summary) { return Diagnostics{Error(std::move(summary))}; }

Diagnostic Error(std::string summary, std::string detail, tfplugin::tftypes::AttributePath path) {
  return Diagnostic{Severity::Error, std::move(summary), std::move(detail), std::move(path)};
}

Diagnostic Warning(std::string summary, std::string detail, tfplugin::tftypes::AttributePath path) {
  return Diagnostic{Severity::Warning, std::move(summary), std::move(detail), std::move(path)};
}

}  // namespace sdk::diag
