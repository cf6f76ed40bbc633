/*
 * Defines a diagnostic, with a severity, texts and the attribute it concerns, and a list type that
 * gathers them, plus helpers that build either.
 */
#pragma once
// Diagnostics of the classic-style framework: severity error is 0, warning is 1.
#include <string>
#include <vector>

#include "libs/common/result.h"
#include "libs/tfplugin/tftypes/tftypes.h"

namespace sdk::diag {

enum class Severity { Error = 0, Warning = 1 };

struct Diagnostic {
  Severity severity = Severity::Error;
  std::string summary;
  std::string detail;
  tfplugin::tftypes::AttributePath attribute_path;

  // All four fields must match, so the same text on two different attributes is not equal.
  friend bool operator==(const Diagnostic& a, const Diagnostic& b) {
    return a.severity == b.severity && a.summary == b.summary && a.detail == b.detail &&
           a.attribute_path == b.attribute_path;
  }
};

// A vector with helpers on top. std::vector has no virtual destructor, so never delete one through
// a pointer to the base.
class Diagnostics : public std::vector<Diagnostic> {
 public:
  using std::vector<Diagnostic>::vector;

  bool HasError() const;
  Diagnostics& Append(const Diagnostics& other);
  Diagnostics& Append(Diagnostic d);
  Diagnostics& AddError(std::string summary, std::string detail = {});
  Diagnostics& AddWarning(std::string summary, std::string detail = {});
};

// One error diagnostic whose summary is the error's text.
Diagnostics FromErr(const common::Error& err);
// Despite its name it formats nothing: the text becomes the summary as given.
Diagnostics Errorf(std::string summary);
Diagnostic Error(std::string summary, std::string detail = {}, tfplugin::tftypes::AttributePath path = {});
Diagnostic Warning(std::string summary, std::string detail = {}, tfplugin::tftypes::AttributePath path = {});

}  // namespace sdk::diag
