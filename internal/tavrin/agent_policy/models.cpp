// The agent policy's conversions to and from Tavrin's agent policy records.
#include <algorithm>

#include "internal/tavrin/agent_policy/agent_policy.h"
#include "internal/utils/clearing_record.h"
#include "internal/utils/typeutils.h"

namespace tavrin::agent_policy {

namespace types = framework::types;

namespace fw = framework;
using fw::diag::Diagnostics;

namespace {

// Null gives none; an unknown value (a policy_id not yet known) is sent as the empty string.
std::optional<std::string> Text(const types::String& s) {
  if (s.IsNull()) return std::nullopt;
  if (s.IsUnknown()) return std::string();
  return s.ValueString();
}

types::String FromOptional(const std::optional<std::string>& s) {
  return s ? types::StringValue(*s) : types::StringNull();
}

template <class Body>
Body ToBody(const AgentPolicyModel& m) {
  Body b;
  b.Name = m.Name.ValueString();
  b.Namespace = m.Namespace.ValueString();
  b.Description = Text(m.Description);
  b.DataOutputId = Text(m.DataOutputId);
  b.MonitoringOutputId = Text(m.MonitoringOutputId);
  b.TavrinServerHostId = Text(m.TavrinServerHostId);
  b.DownloadSourceId = Text(m.DownloadSourceId);
  std::vector<std::string> monitoring;
  if (IsTrue(m.MonitorLogs)) monitoring.push_back("logs");
  if (IsTrue(m.MonitorMetrics)) monitoring.push_back("metrics");
  b.MonitoringEnabled = std::move(monitoring);
  return b;
}

// What an update clears of what the configuration dropped: Tavrin merges an update into the stored
// policy, and takes no null for the description (an optional text). The four ids, nullable, go out
// as null whenever they are not set.
constexpr utils::Clearing kClearings[] = {
    {.member = "description", .form = utils::kClearEmptyText},
};

}  // namespace

bool IsTrue(const types::Bool& b) { return !b.IsNull() && !b.IsUnknown() && b.ValueBool(); }

pvapi::PostTavrinAgentPoliciesJSONRequestBody AgentPolicyModel::ToAPICreateModel() const {
  auto b = ToBody<pvapi::PostTavrinAgentPoliciesJSONRequestBody>(*this);
  b.Id = Text(PolicyID);
  return b;
}

pvapi::PutTavrinAgentPoliciesAgentpolicyidJSONRequestBody AgentPolicyModel::ToAPIUpdateModel(
    const AgentPolicyModel* prior) const {
  using Body = pvapi::PutTavrinAgentPoliciesAgentpolicyidJSONRequestBody;
  Body b = ToBody<Body>(*this);
  if (prior == nullptr) return b;
  (void)utils::ClearDroppedIn(b, ToBody<Body>(*prior), kClearings);
  return b;
}

void AgentPolicyModel::PopulateFromAPI(const pvapi::AgentPolicy* p) {
  if (p == nullptr) return;
  ID = types::StringValue(p->Id);
  PolicyID = types::StringValue(p->Id);
  DataOutputId = FromOptional(p->DataOutputId);
  Description = utils::AnsweredText(Description, p->Description);
  DownloadSourceId = FromOptional(p->DownloadSourceId);
  TavrinServerHostId = FromOptional(p->TavrinServerHostId);
  MonitoringOutputId = FromOptional(p->MonitoringOutputId);
  // Both flags as the server has them: one turned off there shows as drift and is put back.
  auto listed = [&](const char* what) {
    const auto& list = p->MonitoringEnabled;
    return list && std::find(list->begin(), list->end(), what) != list->end();
  };
  MonitorLogs = types::BoolValue(listed("logs"));
  MonitorMetrics = types::BoolValue(listed("metrics"));
  Name = types::StringValue(p->Name);
  Namespace = types::StringValue(p->Namespace);
}

}  // namespace tavrin::agent_policy
