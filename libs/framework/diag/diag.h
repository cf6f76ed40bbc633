/*
 * Carries problems back to the caller as plain values. From outside, a list grows only through
 * Append, be it called directly, by the Add methods or by the initializer list constructor, and
 * reading gives const access; together these keep duplicates out. Warnings can pile up without
 * making HasError true.
 */
#pragma once
// Diagnostics of the framework: severity error (1) or warning (2), summary, detail and an optional
// attribute path. Lists drop diagnostics equal to one they already hold.
#include <optional>
#include <string>
#include <vector>

#include "libs/framework/path/path.h"

namespace framework::diag {

enum class Severity { Invalid = 0, Error = 1, Warning = 2 };

struct Diagnostic {
  // The type is qualified because the member has the same name. A diagnostic built without a
  // severity is an error.
  diag::Severity Severity = diag::Severity::Error;
  std::string Summary;
  std::string Detail;
  std::optional<path::Path> Path;  // set for attribute diagnostics

  // Append relies on this to spot duplicates, so a new field that tells diagnostics apart must be
  // compared here too. A missing path equals only another missing path.
  bool Equal(const Diagnostic& o) const {
    return Severity == o.Severity && Summary == o.Summary && Detail == o.Detail && Path == o.Path;
  }
  friend bool operator==(const Diagnostic& a, const Diagnostic& b) { return a.Equal(b); }
};

Diagnostic NewErrorDiagnostic(std::string summary, std::string detail);
Diagnostic NewWarningDiagnostic(std::string summary, std::string detail);
Diagnostic NewAttributeErrorDiagnostic(path::Path p, std::string summary, std::string detail);
Diagnostic NewAttributeWarningDiagnostic(path::Path p, std::string summary, std::string detail);
// The same diagnostic at another path.
Diagnostic WithPath(path::Path p, Diagnostic d);

class Diagnostics {
 public:
  Diagnostics() = default;
  // Goes through Append, so a list built from {d, d} has size 1.
  Diagnostics(std::initializer_list<Diagnostic> ds) {
    for (const auto& d : ds) Append(d);
  }

  void Append(const Diagnostic& d);
  void Append(const Diagnostics& ds);
  void AddError(std::string summary, std::string detail);
  void AddWarning(std::string summary, std::string detail);
  void AddAttributeError(path::Path p, std::string summary, std::string detail);
  void AddAttributeWarning(path::Path p, std::string summary, std::string detail);

  bool HasError() const;
  size_t ErrorsCount() const;
  size_t WarningsCount() const;
  Diagnostics Errors() const;
  Diagnostics Warnings() const;

  bool empty() const { return items_.empty(); }
  size_t size() const { return items_.size(); }
  // Not range checked, unlike at(), which throws std::out_of_range. The reference may dangle after
  // a later Append, since the vector can reallocate.
  const Diagnostic& operator[](size_t i) const { return items_[i]; }
  const Diagnostic& at(size_t i) const { return items_.at(i); }
  std::vector<Diagnostic>::const_iterator begin() const { return items_.begin(); }
  std::vector<Diagnostic>::const_iterator end() const { return items_.end(); }
  bool Contains(const Diagnostic& d) const;
  // Order matters: the same diagnostics added in another order make an unequal list.
  friend bool operator==(const Diagnostics& a, const Diagnostics& b) { return a.items_ == b.items_; }

 private:
  std::vector<Diagnostic> items_;
};

}  // namespace framework::diag
