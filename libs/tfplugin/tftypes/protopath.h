#pragma once
// Conversions shared by both protocol versions: their AttributePath and Diagnostic messages have
// the same shape, so one template serves tfplugin5 and tfplugin6 alike.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "libs/common/jsonstring.h"
#include "libs/common/result.h"
#include "libs/tfplugin/tftypes/tftypes.h"

namespace tfplugin::tftypes {

// Cuts the path before its first set-element step, which the protocol cannot address.
template <class ProtoPath>
ProtoPath PathToProto(const AttributePath& path) {
  ProtoPath out;
  for (const auto& step : path.Steps()) {
    switch (step.kind()) {
      case PathStep::Kind::AttributeName:
        out.add_steps()->set_attribute_name(step.Name());
        break;
      case PathStep::Kind::ElementKeyString:
        out.add_steps()->set_element_key_string(step.Name());
        break;
      case PathStep::Kind::ElementKeyInt:
        out.add_steps()->set_element_key_int(step.Index());
        break;
      case PathStep::Kind::ElementKeyValue:
        return out;
    }
  }
  return out;
}

template <class ProtoPath>
common::Result<AttributePath> PathFromProto(const ProtoPath& path) {
  using Step = typename std::decay_t<decltype(path.steps(0))>;
  std::vector<PathStep> steps;
  steps.reserve(path.steps_size());
  for (int i = 0; i < path.steps_size(); ++i) {
    const auto& step = path.steps(i);
    switch (step.selector_case()) {
      case Step::kAttributeName:
        steps.push_back(PathStep::AttributeName(step.attribute_name()));
        break;
      case Step::kElementKeyString:
        steps.push_back(PathStep::ElementKeyString(step.element_key_string()));
        break;
      case Step::kElementKeyInt:
        steps.push_back(PathStep::ElementKeyInt(step.element_key_int()));
        break;
      default:
        return common::Error("attribute path step " + std::to_string(i) + " has no selector");
    }
  }
  return AttributePath(std::move(steps));
}

template <class ProtoDiagnostic>
ProtoDiagnostic MakeProtoDiagnostic(typename ProtoDiagnostic::Severity severity, std::string summary,
                                    std::string detail, const std::optional<AttributePath>& path) {
  ProtoDiagnostic d;
  d.set_severity(severity);
  d.set_summary(std::move(summary));
  d.set_detail(std::move(detail));
  if (path && !path->Empty()) {
    *d.mutable_attribute() = PathToProto<std::decay_t<decltype(d.attribute())>>(*path);
  }
  return d;
}

// Replaces each byte that is not part of valid UTF-8 by U+FFFD in `text`.
inline void RepairUtf8(std::string* text) {
  if (!common::IsValidUtf8(*text)) *text = common::ReplaceInvalidUtf8(*text);
}

// Makes the texts and path names of a response's diagnostics valid UTF-8, whatever produced them
// (a server's answer quoted in a detail, a map key in a path): protobuf refuses to serialise a
// string that is not, and the caller would get an RPC error in place of the message.
template <class ProtoDiagnostics>
void RepairProtoDiagnostics(ProtoDiagnostics* diags) {
  for (auto& d : *diags) {
    RepairUtf8(d.mutable_summary());
    RepairUtf8(d.mutable_detail());
    if (!d.has_attribute()) continue;
    for (auto& step : *d.mutable_attribute()->mutable_steps()) {
      using Step = std::decay_t<decltype(step)>;
      if (step.selector_case() == Step::kAttributeName) RepairUtf8(step.mutable_attribute_name());
      if (step.selector_case() == Step::kElementKeyString) RepairUtf8(step.mutable_element_key_string());
    }
  }
}

// Appends one diagnostic to a response's repeated diagnostics field of either version.
template <class ProtoDiagnostics, class Severity>
void AddProtoDiagnostic(ProtoDiagnostics* out, Severity severity, std::string summary, std::string detail,
                        const std::optional<AttributePath>& path = std::nullopt) {
  using ProtoDiagnostic = std::decay_t<decltype(*out->Add())>;
  *out->Add() = MakeProtoDiagnostic<ProtoDiagnostic>(severity, std::move(summary), std::move(detail), path);
}

// The value a DynamicValue message of either version carries: null of `type` when neither encoding
// is set (Terraform sends nothing for an absent value), else the msgpack or JSON form decoded.
template <class ProtoDynamicValue>
common::Result<Value> DecodeProtoDynamicValue(const ProtoDynamicValue& dv, const Type& type) {
  if (dv.msgpack().empty() && dv.json().empty()) return Value::Null(type);
  return DecodeDynamicValue(dv.msgpack(), dv.json(), type);
}

// Values always go out as msgpack.
template <class ProtoDynamicValue>
void EncodeProtoDynamicValue(const Value& v, ProtoDynamicValue* out) {
  out->set_msgpack(EncodeMsgpack(v));
}

template <class ProtoDiagnostics>
bool HasProtoError(const ProtoDiagnostics& diags) {
  for (const auto& d : diags) {
    if (d.severity() == std::decay_t<decltype(d)>::ERROR) return true;
  }
  return false;
}

}  // namespace tfplugin::tftypes
