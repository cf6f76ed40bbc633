// The private location's conversions to and from Pravine's private location records.
#include "internal/pravine/synthetics/private_location/private_location.h"
#include "internal/utils/typeutils.h"

namespace pravine::synthetics::private_location {

namespace types = framework::types;

namespace fw = framework;

// Carries a private location both ways: the planned model becomes the body of the create call, and
// the record Pravine returns becomes the model saved in state. Create and Read pass their plan or
// old state as the prior model, and Read and Delete reduce the stored id before calling.
pravinerest::pvapi::PrivateLocationConfig TfModelV0::ToPrivateLocationConfig(const common::Context& ctx) const {
  pravinerest::pvapi::PrivateLocationConfig c;
  c.Label = Label.ValueString();
  c.AgentPolicyId = AgentPolicyId.ValueString();
  Diagnostics d;
  c.Tags = utils::ListTypeToSlice_String(ctx, Tags, fw::path::Root("tags"), d).value_or(std::vector<std::string>{});
  if (Geo) c.Geo = Geo->ToSyntheticGeoConfig();
  return c;
}

TfModelV0 ToModelV0(const common::Context& ctx, const pravinerest::pvapi::PrivateLocation& l, const TfModelV0& prior) {
  TfModelV0 m;
  m.ID = types::StringValue(l.Id);
  m.Label = types::StringValue(l.Label);
  m.AgentPolicyId = types::StringValue(l.AgentPolicyId);
  utils::Slice<std::string> tags;
  if (!l.Tags.empty()) tags = l.Tags;
  Diagnostics d;
  m.Tags = utils::SliceToListType_String(ctx, tags, fw::path::Root("tags"), d);
  // With tags = [] in the plan, the record has no tags and the list comes out null; taking the
  // prior empty list avoids a difference between plan and state.
  if (m.Tags.IsNull() && utils::IsKnown(prior.Tags) && prior.Tags.Elements().empty()) m.Tags = prior.Tags;
  m.Geo = synthetics::FromSyntheticGeoConfig(l.Geo);
  return m;
}

std::pair<std::string, Diagnostics> TryReadCompositeId(const std::string& id) {
  if (id.find('/') == std::string::npos) return {id, {}};
  auto [parsed, d] = synthetics::GetCompositeId(id);
  // The empty id comes with diagnostics, so callers check those before using it.
  if (!parsed) return {std::string(), d};
  return {parsed->ResourceId, {}};
}

}  // namespace pravine::synthetics::private_location
