/*
 * Translates attribute paths between the value layer and the protocol 6 messages, and builds
 * diagnostics that can point at such a path. The error and warning builders share one helper,
 * which uses ToProto for the path, and the Add functions append a builder's result to a response's
 * list. The two directions are not exact inverses: a path through a set element loses its tail on
 * the way out.
 */
#include "libs/tfplugin/tfprotov6/convert.h"

namespace tfplugin::tfprotov6 {

::tfplugin6::AttributePath ToProto(const tftypes::AttributePath& path) {
  ::tfplugin6::AttributePath out;
  // There is no default case, so a new step kind would be skipped and the path would silently name
  // something else. Add a case here for each new kind.
  for (const auto& step : path.Steps()) {
    switch (step.kind()) {
      case tftypes::PathStep::Kind::AttributeName:
        out.add_steps()->set_attribute_name(step.Name());
        break;
      case tftypes::PathStep::Kind::ElementKeyString:
        out.add_steps()->set_element_key_string(step.Name());
        break;
      case tftypes::PathStep::Kind::ElementKeyInt:
        out.add_steps()->set_element_key_int(step.Index());
        break;
      // The message has no selector for a set element, so the path ends here with the steps
      // gathered so far. For example, attribute "rules", a set element, attribute "port" gives
      // just "rules". Skipping only this step would give "rules" then "port", a path that does not
      // exist.
      case tftypes::PathStep::Kind::ElementKeyValue:
        return out;
    }
  }
  return out;
}

// An empty message gives an empty path, not an error.
common::Result<tftypes::AttributePath> FromProto(const ::tfplugin6::AttributePath& path) {
  std::vector<tftypes::PathStep> steps;
  steps.reserve(path.steps_size());
  for (int i = 0; i < path.steps_size(); ++i) {
    const auto& step = path.steps(i);
    switch (step.selector_case()) {
      case ::tfplugin6::AttributePath::Step::kAttributeName:
        steps.push_back(tftypes::PathStep::AttributeName(step.attribute_name()));
        break;
      case ::tfplugin6::AttributePath::Step::kElementKeyString:
        steps.push_back(tftypes::PathStep::ElementKeyString(step.element_key_string()));
        break;
      case ::tfplugin6::AttributePath::Step::kElementKeyInt:
        steps.push_back(tftypes::PathStep::ElementKeyInt(step.element_key_int()));
        break;
      // Reached when a step has no selector set. The index counts from zero, so a bad second step
      // is reported as step 1, and the steps read before it are dropped.
      default:
        return common::Error("attribute path step " + std::to_string(i) + " has no selector");
    }
  }
  return tftypes::AttributePath(std::move(steps));
}

namespace {

::tfplugin6::Diagnostic MakeDiagnostic(::tfplugin6::Diagnostic::Severity severity, std::string summary,
                                       std::string detail, const std::optional<tftypes::AttributePath>& path) {
  ::tfplugin6::Diagnostic d;
  d.set_severity(severity);
  d.set_summary(std::move(summary));
  d.set_detail(std::move(detail));
  // The attribute is set only for a non-empty path. Merely calling mutable_attribute would mark
  // the field as present, so the test has to come first.
  if (path && !path->Empty()) *d.mutable_attribute() = ToProto(*path);
  return d;
}

}  // namespace

::tfplugin6::Diagnostic ErrorDiagnostic(std::string summary, std::string detail,
                                        const std::optional<tftypes::AttributePath>& path) {
  return MakeDiagnostic(::tfplugin6::Diagnostic::ERROR, std::move(summary), std::move(detail), path);
}

::tfplugin6::Diagnostic WarningDiagnostic(std::string summary, std::string detail,
                                          const std::optional<tftypes::AttributePath>& path) {
  return MakeDiagnostic(::tfplugin6::Diagnostic::WARNING, std::move(summary), std::move(detail), path);
}

// The list must not be null. The entry goes after those already there, so diagnostics keep the
// order in which they were added.
void AddError(google::protobuf::RepeatedPtrField<::tfplugin6::Diagnostic>* diags, std::string summary,
              std::string detail, const std::optional<tftypes::AttributePath>& path) {
  *diags->Add() = ErrorDiagnostic(std::move(summary), std::move(detail), path);
}

void AddWarning(google::protobuf::RepeatedPtrField<::tfplugin6::Diagnostic>* diags, std::string summary,
                std::string detail, const std::optional<tftypes::AttributePath>& path) {
  *diags->Add() = WarningDiagnostic(std::move(summary), std::move(detail), path);
}

// Warnings do not count: an empty list or one with only warnings gives false.
bool HasError(const google::protobuf::RepeatedPtrField<::tfplugin6::Diagnostic>& diags) {
  for (const auto& d : diags) {
    if (d.severity() == ::tfplugin6::Diagnostic::ERROR) return true;
  }
  return false;
}

}  // namespace tfplugin::tfprotov6
