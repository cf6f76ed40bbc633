// The data stream lifecycle's conversions to and from the lifecycle records.
#include "internal/ferrisk/index/data_stream_lifecycle/data_stream_lifecycle.h"
#include "internal/models/index.h"
#include "internal/utils/answerform.h"

namespace ferrisk::index::data_stream_lifecycle {

namespace types = framework::types;

namespace fw = framework;
using fw::diag::Diagnostics;

// Parses the ID field, which therefore has to be filled first: Put sets it before reading back,
// and an import supplies it directly. Callers look at the diagnostics before they dereference the
// optional.
std::pair<std::optional<clients::CompositeId>, Diagnostics> TfModel::GetID() const {
  auto [id, d] = clients::CompositeIdFromStr(ID.ValueString());
  if (d.HasError()) return {std::nullopt, d};
  return {id, {}};
}

namespace {

// A null or unknown list counts as no rounds, so callers need not tell it from an empty one.
std::pair<std::vector<DownsamplingTfModel>, Diagnostics> Rounds(const common::Context& ctx, const types::List& l) {
  std::vector<DownsamplingTfModel> out;
  if (l.IsNull() || l.IsUnknown()) return {out, {}};
  Diagnostics d = l.ElementsAs(ctx, &out, false);
  return {std::move(out), d};
}

}  // namespace

std::pair<models::LifecycleSettings, Diagnostics> TfModel::ToAPIModel(const common::Context& ctx) const {
  models::LifecycleSettings s;
  s.DataRetention = DataRetention.ValueString();
  // Sent as configured: the server reads a missing "enabled" as true.
  s.Enabled = Enabled.IsNull() || Enabled.IsUnknown() ? true : Enabled.ValueBool();
  auto [rounds, d] = Rounds(ctx, Downsampling);
  if (d.HasError()) return {models::LifecycleSettings{}, d};
  // An empty list is left out of the settings, just like one that was not configured.
  if (!rounds.empty()) {
    std::vector<models::Downsampling> list;
    for (const auto& r : rounds) list.push_back({r.After.ValueString(), r.FixedInterval.ValueString()});
    s.Downsampling = std::move(list);
  }
  return {std::move(s), Diagnostics{}};
}

std::pair<types::List, Diagnostics> ConvertDownsamplingToModel(const common::Context& ctx,
                                                               const std::vector<models::Downsampling>& rounds) {
  // No rounds become a null list, which still has to carry its element type to fit the schema.
  if (rounds.empty()) return {types::ListNull(DownsamplingElementType()), {}};
  std::vector<DownsamplingTfModel> out;
  for (const auto& r : rounds) out.push_back({types::StringValue(r.After), types::StringValue(r.FixedInterval)});
  return types::ListValueFrom(ctx, DownsamplingElementType(), out);
}

// Changes a field only where the server's answer differs in meaning from what the model held, so
// the user's own spelling survives and the next plan shows no false change.
Diagnostics TfModel::PopulateFromAPI(const common::Context& ctx, const std::vector<models::DataStreamLifecycle>& ds) {
  // The held values are captured before the loop, and each entry is compared with them, not with
  // the result of the entry before. With "7d" configured and two streams answering "30d" and then
  // "7d", the first sets "30d" and the second leaves it, so the deviating stream still shows up in
  // the plan.
  const std::string retention = DataRetention.ValueString();
  const bool had_enabled = !Enabled.IsNull() && !Enabled.IsUnknown();
  const bool was_enabled = had_enabled && Enabled.ValueBool();
  auto [remembered, d] = Rounds(ctx, Downsampling);
  if (d.HasError()) return d;
  for (const auto& entry : ds) {
    const auto& lc = entry.Lifecycle;
    // The server writes a retention in its own form (lower case, "0" as "0ms"): one that means the
    // configured length of time stays as configured.
    if (lc.DataRetention.empty()) {
      // Kept for ever: a written "" says so too.
      if (DataRetention.IsUnknown() || !retention.empty()) DataRetention = types::StringNull();
    } else if (lc.DataRetention != retention && !utils::SameDuration(retention, lc.DataRetention)) {
      DataRetention = types::StringValue(lc.DataRetention);
    }
    // The engine reads a lifecycle without "enabled" as on.
    const bool enabled = lc.Enabled.value_or(true);
    if (!had_enabled || was_enabled != enabled) Enabled = types::BoolValue(enabled);
    const std::vector<models::Downsampling> answered = lc.Downsampling.value_or(std::vector<models::Downsampling>{});
    // Rounds are compared by position, and a different count is enough to differ: one held round
    // against two answered gives 1 == 2, the loop is skipped and the answered list replaces the
    // held one. An empty configured list matches an answer without rounds and stays an empty list
    // instead of turning null.
    bool same = answered.size() == remembered.size();
    for (size_t i = 0; same && i < answered.size(); ++i) {
      same = answered[i].After == remembered[i].After.ValueString() &&
             answered[i].FixedInterval == remembered[i].FixedInterval.ValueString();
    }
    if (!same) {
      auto [list, ld] = ConvertDownsamplingToModel(ctx, answered);
      if (ld.HasError()) return ld;
      Downsampling = list;
    }
  }
  return {};
}

}  // namespace ferrisk::index::data_stream_lifecycle
