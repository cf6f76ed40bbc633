#pragma once
// Conversions between our value-layer types and the protocol 5 messages, and small diagnostic
// builders.
#include <optional>
#include <string>

#include "libs/common/result.h"
#include "libs/tfplugin/proto/tfplugin5.pb.h"
#include "libs/tfplugin/tftypes/tftypes.h"

namespace tfplugin::tfprotov5 {

// The protocol cannot address a set element, so a path is cut before its first set-element step
// (it then names the whole set, which is what Terraform can point at).
::tfplugin5::AttributePath ToProto(const tftypes::AttributePath& path);
// Fails on a step that has no selector set.
common::Result<tftypes::AttributePath> FromProto(const ::tfplugin5::AttributePath& path);

::tfplugin5::Diagnostic ErrorDiagnostic(std::string summary, std::string detail = {},
                                        const std::optional<tftypes::AttributePath>& path = std::nullopt);
::tfplugin5::Diagnostic WarningDiagnostic(std::string summary, std::string detail = {},
                                          const std::optional<tftypes::AttributePath>& path = std::nullopt);

// Appends an error/warning diagnostic to a response's diagnostics list.
void AddError(google::protobuf::RepeatedPtrField<::tfplugin5::Diagnostic>* diags, std::string summary,
              std::string detail = {}, const std::optional<tftypes::AttributePath>& path = std::nullopt);
void AddWarning(google::protobuf::RepeatedPtrField<::tfplugin5::Diagnostic>* diags, std::string summary,
                std::string detail = {}, const std::optional<tftypes::AttributePath>& path = std::nullopt);

bool HasError(const google::protobuf::RepeatedPtrField<::tfplugin5::Diagnostic>& diags);

// Each byte that is not part of valid UTF-8 in the diagnostics' summaries, details and path steps
// replaced by U+FFFD, so that the answer serialises whatever text it quotes.
void RepairDiagnostics(google::protobuf::RepeatedPtrField<::tfplugin5::Diagnostic>* diags);

}  // namespace tfplugin::tfprotov5
