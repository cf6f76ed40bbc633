// The API key's conversions to and from the key records, and its private-state entry.
#include "internal/ferrisk/security/api_key/api_key.h"
#include "internal/utils/jsontext.h"

namespace ferrisk::security::api_key {

namespace types = framework::types;

namespace fw = framework;
using fw::diag::Diagnostics;

// Converts between the Terraform values of an API key and the records exchanged with the server.
// ToAPIModel decodes the two JSON texts into the record to send; PopulateFromAPI encodes the
// answer again and, through Keep, retains a text already held when it means the same, so a
// difference in spelling alone changes no state. The last two functions are a pair: one writes the
// server version as private state, the other parses it back and reports no version on any failure.
std::pair<std::optional<clients::CompositeId>, Diagnostics> TfModel::GetID() const {
  return clients::CompositeIdFromStr(ID.ValueString());
}

std::pair<models::ApiKey, Diagnostics> TfModel::ToAPIModel() const {
  models::ApiKey key;
  key.ID = KeyID.ValueString();
  key.Name = Name.ValueString();
  key.Expiration = Expiration.ValueString();
  Diagnostics d;
  if (!Metadata.IsNull() && !Metadata.IsUnknown()) {
    nlohmann::json m;
    d.Append(Metadata.Unmarshal(&m));
    if (d.HasError()) return {key, d};
    // Text such as [1] is valid JSON and gets this far, so the kind of value has to be checked
    // separately. Only an object or null may pass.
    if (!m.is_object() && !m.is_null()) {
      d.AddError("Normalized JSON Unmarshal Error",
                 "cannot decode a JSON " + std::string(m.type_name()) + " into an object");
      return {key, d};
    }
    // The text null is sent as an empty object, the same as {}.
    key.Metadata = m.is_null() ? nlohmann::json::object() : m;
  }
  if (!RoleDescriptors.IsNull() && !RoleDescriptors.IsUnknown()) {
    std::map<std::string, models::ApiKeyRoleDescriptor> descriptors;
    if (auto st = models::Unmarshal(RoleDescriptors.ValueString(), descriptors); !st.ok()) {
      d.AddError("Normalized JSON Unmarshal Error", st.error().message());
      return {key, d};
    }
    key.RolesDescriptors = std::move(descriptors);
  }
  return {key, d};
}

namespace {

// Drops what the server fills in on its own: empty members and "allow_restricted_indices": false.
nlohmann::json WithoutDefaults(const nlohmann::json& v) {
  // Array elements are cleaned but never removed, so their count and order still take part in the
  // comparison.
  if (v.is_array()) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& e : v) out.push_back(WithoutDefaults(e));
    return out;
  }
  if (!v.is_object()) return v;
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [k, e] : v.items()) {
    // Children are cleaned before they are tested, so emptiness travels upwards: in {"a":{"b":[]}}
    // b goes first, which leaves a empty, and a goes too.
    nlohmann::json c = WithoutDefaults(e);
    if (c.is_null() || ((c.is_array() || c.is_object()) && c.empty())) continue;
    if (k == "allow_restricted_indices" && c == false) continue;
    out[k] = std::move(c);
  }
  return out;
}

// Passing the text through the typed record and back gives both sides of a comparison the
// encoder's form before the defaults are dropped. Text that cannot be decoded or encoded gives
// nothing.
std::optional<nlohmann::json> CanonicalDescriptors(const std::string& text) {
  std::map<std::string, models::ApiKeyRoleDescriptor> m;
  if (!models::Unmarshal(text, m).ok()) return std::nullopt;
  auto encoded = models::Marshal(m);
  if (!encoded.ok()) return std::nullopt;
  auto parsed = utils::DecodeFreeValue(*encoded);
  if (!parsed.ok()) return std::nullopt;
  nlohmann::json out = nlohmann::json::object();
  // A descriptor left with no member at all still names a role.
  for (const auto& [name, d] : parsed->items()) out[name] = WithoutDefaults(d);
  return out;
}

// A known text held in the model that means what `fresh` means stays; otherwise `fresh`. The server
// answers {} for a key made without: that keeps an unset value unset.
fw::jsontypes::Normalized Keep(const fw::jsontypes::Normalized& held, const std::string& fresh, bool fresh_is_none,
                               bool (*same)(const std::string&, const std::string&)) {
  const bool known = !held.IsNull() && !held.IsUnknown();
  // Returning the held text rather than the fresh one preserves the user's own spacing and member
  // order.
  if (known && same(held.ValueString(), fresh)) return held;
  if (!known && fresh_is_none) return fw::jsontypes::NewNormalizedNull();
  return fw::jsontypes::NewNormalizedValue(fresh);
}

// Text that does not parse equals nothing, not even itself, so Keep then takes the server's text.
bool JsonEqual(const std::string& a, const std::string& b) {
  auto x = utils::DecodeFreeValue(a);
  auto y = utils::DecodeFreeValue(b);
  return x.ok() && y.ok() && utils::DeepEqual(*x, *y);
}

}  // namespace

// Two undecodable texts are not equivalent, even when they are identical.
bool RoleDescriptorsEquivalent(const std::string& a, const std::string& b) {
  auto x = CanonicalDescriptors(a);
  auto y = CanonicalDescriptors(b);
  return x && y && utils::DeepEqual(*x, *y);
}

// Changes the model in place, and an encoding error returns with the earlier fields already
// overwritten, so callers should work on a copy as ReadKey does. APIKey, Encoded and Expiration
// are left alone, which is how the secret received at creation survives later reads.
Diagnostics TfModel::PopulateFromAPI(const clients::Version& version, const models::ApiKeyResponse& key) {
  Diagnostics d;
  KeyID = types::StringValue(key.Id);
  Name = types::StringValue(key.Name);
  ExpirationTimestamp = types::Int64Value(key.Expiration);
  if (key.Metadata.is_null()) {
    Metadata = fw::jsontypes::NewNormalizedNull();
  } else {
    auto text = utils::EncodeFreeValue(key.Metadata);
    if (!text.ok()) {
      d.AddError(text.error().message(), "");
      return d;
    }
    Metadata = Keep(Metadata, *text, key.Metadata.is_object() && key.Metadata.empty(), JsonEqual);
  }
  if (version >= MinVersionReturningRoleDescriptors()) {
    if (!key.RolesDescriptors) {
      RoleDescriptors = fw::jsontypes::NewNormalizedNull();
    } else {
      auto text = models::Marshal(*key.RolesDescriptors);
      if (!text.ok()) {
        d.AddError(text.error().message(), "");
        return d;
      }
      RoleDescriptors = Keep(RoleDescriptors, *text, key.RolesDescriptors->empty(), RoleDescriptorsEquivalent);
    }
  } else if (RoleDescriptors.IsUnknown()) {
    // An older server lists none: what was planned stands, and nothing planned is none.
    RoleDescriptors = fw::jsontypes::NewNormalizedNull();
  }
  return d;
}

// Version 8.4.0, for example, is stored as {"Version":"8.4.0"}. The member name must stay the one
// ClusterVersionOfLastRead looks up.
std::string ClusterVersionPrivateData(const clients::Version& v) {
  std::string out = "{\"Version\":";
  utils::AppendJsonString(out, v.String());
  return out + "}";
}

std::optional<clients::Version> ClusterVersionOfLastRead(const common::Context& ctx,
                                                         const fw::privatestate::ProviderData& priv) {
  auto [bytes, d] = priv.GetKey(ctx, "cluster-version");
  if (d.HasError() || bytes.empty()) return std::nullopt;
  auto parsed = utils::DecodeFreeValue(bytes);
  if (!parsed.ok() || !parsed->is_object()) return std::nullopt;
  auto it = parsed->find("Version");
  if (it == parsed->end() || !it->is_string()) return std::nullopt;
  auto v = clients::Version::Parse(it->get<std::string>());
  if (!v.ok()) return std::nullopt;
  return *v;
}

}  // namespace ferrisk::security::api_key
