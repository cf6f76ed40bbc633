/*
 * Gives protocol 5 code its path conversions and diagnostic helpers. Each function fixes the
 * tfplugin5 message types and leaves the work to the templates in tftypes, so behaviour changes
 * belong there. The Add functions build on the two diagnostic constructors here.
 */
#include "libs/tfplugin/tfprotov5/convert.h"

#include "libs/tfplugin/tftypes/protopath.h"

namespace tfplugin::tfprotov5 {

using Diagnostic = ::tfplugin5::Diagnostic;
using Diagnostics = google::protobuf::RepeatedPtrField<Diagnostic>;

::tfplugin5::AttributePath ToProto(const tftypes::AttributePath& path) {
  // The target type is named explicitly because it cannot be deduced from the argument;
  // PathFromProto below can deduce its own.
  return tftypes::PathToProto<::tfplugin5::AttributePath>(path);
}

common::Result<tftypes::AttributePath> FromProto(const ::tfplugin5::AttributePath& path) {
  return tftypes::PathFromProto(path);
}

// Differs from WarningDiagnostic only in severity. Both take the strings by value and move them
// on.
Diagnostic ErrorDiagnostic(std::string summary, std::string detail, const std::optional<tftypes::AttributePath>& path) {
  return tftypes::MakeProtoDiagnostic<Diagnostic>(Diagnostic::ERROR, std::move(summary), std::move(detail), path);
}

Diagnostic WarningDiagnostic(std::string summary, std::string detail,
                             const std::optional<tftypes::AttributePath>& path) {
  return tftypes::MakeProtoDiagnostic<Diagnostic>(Diagnostic::WARNING, std::move(summary), std::move(detail), path);
}

// Appends to the caller's list, which must not be null; the list owns the new element.
void AddError(Diagnostics* diags, std::string summary, std::string detail,
              const std::optional<tftypes::AttributePath>& path) {
  *diags->Add() = ErrorDiagnostic(std::move(summary), std::move(detail), path);
}

void AddWarning(Diagnostics* diags, std::string summary, std::string detail,
                const std::optional<tftypes::AttributePath>& path) {
  *diags->Add() = WarningDiagnostic(std::move(summary), std::move(detail), path);
}

bool HasError(const Diagnostics& diags) { return tftypes::HasProtoError(diags); }

void RepairDiagnostics(Diagnostics* diags) { tftypes::RepairProtoDiagnostics(diags); }

}  // namespace tfplugin::tfprotov5
