#pragma once
// Writing an older-style resource's state from the values its read gathered.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "internal/utils/clearing.h"
#include "internal/utils/diags.h"
#include "libs/sdk/schema/schema.h"

namespace utils {

// Attribute names with the values to set, in the order they are set.
using StateWrites = std::vector<std::pair<std::string, sdk::schema::Dyn>>;

// Sets each attribute in order and stops at the first that fails: its error is the one diagnostic,
// and the attributes after it keep what they had.
inline Diagnostics SetAttributes(sdk::schema::ResourceData& d, const StateWrites& writes) {
  for (const auto& [key, value] : writes) {
    if (auto st = d.Set(key, value); !st.ok()) return FromErr(st.error());
  }
  return {};
}

// Whether the configuration writes the value at a flat key ("name", "block.0.attr", "tags.k"): a
// written `false`, `0` or `""` counts, an unset one does not. A value not yet known counts as
// written. Sets are indexed in the configuration's own order.
inline bool WrittenInConfig(const tfplugin::tftypes::Value& config, std::string_view key) {
  tfplugin::tftypes::Value v = config;
  while (true) {
    if (v.IsUnknown()) return true;
    if (v.IsNull()) return false;
    if (key.empty()) return true;
    auto dot = key.find('.');
    std::string step(key.substr(0, dot));
    key = dot == std::string_view::npos ? std::string_view{} : key.substr(dot + 1);
    const auto& t = v.Type();
    tfplugin::tftypes::Value next;
    if (t.IsObject()) {
      auto attr = v.GetAttr(step);
      if (!attr) return false;
      next = *attr;
    } else if (t.IsMap()) {
      auto it = v.MapElements().find(step);
      if (it == v.MapElements().end()) return false;
      next = it->second;
    } else if (t.IsList() || t.IsSet() || t.IsTuple()) {
      char* end = nullptr;
      unsigned long i = std::strtoul(step.c_str(), &end, 10);
      if (step.empty() || *end != '\0' || i >= v.Elements().size()) return false;
      next = v.Elements()[i];
    } else {
      return false;
    }
    v = std::move(next);
  }
}
inline bool WrittenInConfig(const sdk::schema::ResourceData& d, std::string_view key) {
  return WrittenInConfig(d.GetRawConfig(), key);
}

// Whether the resource holds "" at a flat key: its plan during an apply, its state otherwise.
inline bool HoldsEmptyText(const sdk::schema::ResourceData& d, std::string_view key) {
  const auto& now = d.GetRawPlan().IsNull() ? d.GetRawState() : d.GetRawPlan();
  if (!WrittenInConfig(now, key)) return false;
  sdk::schema::Dyn v = d.Get(std::string(key));
  return v.kind() == sdk::schema::Dyn::Kind::String && v.AsString().empty();
}

// A text that the answer may lack: null, or "" where the resource holds "". The server keeps no
// text for a written "", so the written "" stands; a text that the server dropped reads as null.
inline sdk::schema::Dyn AnsweredText(const sdk::schema::ResourceData& d, const std::string& key,
                                     const std::optional<std::string>& answered) {
  if (answered && !answered->empty()) return *answered;
  return HoldsEmptyText(d, key) ? sdk::schema::Dyn("") : sdk::schema::Dyn();
}

// ClearDropped for an older-style update: the prior document is the prior state, where each entry's
// `held` is the attribute's flat key joined by "/" ("retention_policy/0", "docs_per_second"); a
// member the configuration still writes is never cleared.
inline Diagnostics ClearDropped(nlohmann::json& body, const sdk::schema::ResourceData& d, Clearings table) {
  if (d.GetRawState().IsNull()) return {};
  auto text = tfplugin::tftypes::EncodeJSON(d.GetRawState());
  if (!text.ok()) return FromErr(text.error());
  auto prior = nlohmann::json::parse(*text, nullptr, false);
  if (prior.is_discarded()) return Errorf("the prior state does not decode");
  ClearDropped(body, prior, table, [&](const Clearing& c) {
    std::string key(c.held.empty() ? c.member : c.held);
    std::replace(key.begin(), key.end(), '/', '.');
    return WrittenInConfig(d, key);
  });
  return {};
}

}  // namespace utils
