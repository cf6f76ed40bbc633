// The API key resource's schema, models and private-state entry.
#include <regex>

#include "internal/connection/connection.h"
#include "internal/ferrisk/security/api_key/api_key.h"
#include "internal/utils/diags.h"
#include "internal/utils/jsontext.h"
#include "libs/framework/int64planmodifier/int64planmodifier.h"
#include "libs/framework/stringplanmodifier/stringplanmodifier.h"
#include "libs/framework/stringvalidator/stringvalidator.h"

namespace api_key {

namespace types = framework::types;

namespace fw = framework;
namespace spm = framework::stringplanmodifier;
using fw::diag::Diagnostics;

const clients::Version& MinVersionWithUpdate() {
  static const clients::Version v = *clients::Version::Parse("8.4.0");
  return v;
}
const clients::Version& MinVersionReturningRoleDescriptors() {
  static const clients::Version v = *clients::Version::Parse("8.5.0");
  return v;
}
const clients::Version& MinVersionWithRestriction() {
  static const clients::Version v = *clients::Version::Parse("8.9.0");
  return v;
}

namespace {

// Replacement of a changed descriptor or metadata text when the last read saw a server that
// cannot update keys in place; with no version recorded the change goes in place.
void requiresReplaceIfUpdateNotSupported(const common::Context& ctx, const fw::planmodifier::StringRequest& req,
                                         fw::planmodifier::RequiresReplaceIfFuncResponse* resp) {
  auto version = ClusterVersionOfLastRead(ctx, req.Private);
  resp->RequiresReplace = version && *version < MinVersionWithUpdate();
}

std::vector<std::shared_ptr<const fw::planmodifier::String>> UpdatableJson() {
  const char* d = "Requires replacement if the server does not support updating API keys in place.";
  return {spm::UseStateForUnknown(), spm::RequiresReplaceIf(requiresReplaceIfUpdateNotSupported, d, d)};
}

}  // namespace

fw::schema::Schema GetSchema(int64_t version) {
  const char* name_message =
      "must contain alphanumeric characters (a-z, A-Z, 0-9), spaces, punctuation, and printable symbols in the Basic "
      "Latin (ASCII) block. Leading or trailing whitespace is not allowed";
  return fw::schema::Schema{
      .Description = "Creates an API key for access without requiring basic authentication.",
      .Attributes =
          {
              {"id", fw::schema::StringAttribute{.Description = "Internal identifier of the resource.",
                                                 .Computed = true,
                                                 .PlanModifiers = {spm::UseStateForUnknown()}}},
              {"key_id", fw::schema::StringAttribute{.Description = "Unique id for this API key.",
                                                     .Computed = true,
                                                     .PlanModifiers = {spm::UseStateForUnknown()}}},
              {"name", fw::schema::StringAttribute{.Description = "Specifies the name for this API key.",
                                                   .Required = true,
                                                   // Printable ASCII with inner blanks only, as the message says.
                                                   .Validators = {framework::stringvalidator::LengthBetween(1, 1024),
                                                                  framework::stringvalidator::RegexMatches(
                                                                      "^[[:graph:]]( *[[:graph:]])*$", name_message)},
                                                   .PlanModifiers = {spm::RequiresReplace()}}},
              {"role_descriptors", fw::schema::StringAttribute{.Description = "Role descriptors for this API key.",
                                                               .Optional = true,
                                                               .Computed = true,
                                                               .CustomType = framework::jsontypes::NormalizedType{},
                                                               .PlanModifiers = UpdatableJson()}},
              {"expiration",
               fw::schema::StringAttribute{.Description = "Expiration time for the API key. By default, API "
                                                          "keys never expire.",
                                           .Optional = true,
                                           .PlanModifiers = {spm::RequiresReplace()}}},
              {"expiration_timestamp",
               fw::schema::Int64Attribute{.Description =
                                              "Expiration time in milliseconds for the API key. By default, API "
                                              "keys never expire.",
                                          .Computed = true,
                                          .PlanModifiers = {framework::int64planmodifier::UseStateForUnknown()}}},
              {"metadata", fw::schema::StringAttribute{.Description =
                                                           "Arbitrary metadata that you want to associate with the "
                                                           "API key.",
                                                       .Optional = true,
                                                       .Computed = true,
                                                       .CustomType = framework::jsontypes::NormalizedType{},
                                                       .PlanModifiers = UpdatableJson()}},
              {"api_key", fw::schema::StringAttribute{.Description = "Generated API Key.",
                                                      .Computed = true,
                                                      .Sensitive = true,
                                                      .PlanModifiers = {spm::UseStateForUnknown()}}},
              {"encoded",
               fw::schema::StringAttribute{.Description = "API key credentials which is the Base64-encoding of the "
                                                          "UTF-8 representation of the id and api_key joined by a "
                                                          "colon.",
                                           .Computed = true,
                                           .Sensitive = true,
                                           .PlanModifiers = {spm::UseStateForUnknown()}}},
          },
      .Blocks = {{"ferrisk_connection", connection::GetFkFWConnectionBlock("ferrisk_connection", false)}},
      .Version = version,
  };
}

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
    if (!m.is_object() && !m.is_null()) {
      d.AddError("Normalized JSON Unmarshal Error", "cannot decode a JSON " + std::string(m.type_name()) + " into an object");
      return {key, d};
    }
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
  if (v.is_array()) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& e : v) out.push_back(WithoutDefaults(e));
    return out;
  }
  if (!v.is_object()) return v;
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [k, e] : v.items()) {
    nlohmann::json c = WithoutDefaults(e);
    if (c.is_null() || ((c.is_array() || c.is_object()) && c.empty())) continue;
    if (k == "allow_restricted_indices" && c == false) continue;
    out[k] = std::move(c);
  }
  return out;
}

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

// A known text held in the model that means what `fresh` means stays; otherwise `fresh`.
fw::jsontypes::Normalized Keep(const fw::jsontypes::Normalized& held, const std::string& fresh,
                               bool (*same)(const std::string&, const std::string&)) {
  if (!held.IsNull() && !held.IsUnknown() && same(held.ValueString(), fresh)) return held;
  return fw::jsontypes::NewNormalizedValue(fresh);
}

bool JsonEqual(const std::string& a, const std::string& b) {
  auto x = utils::DecodeFreeValue(a);
  auto y = utils::DecodeFreeValue(b);
  return x.ok() && y.ok() && utils::DeepEqual(*x, *y);
}

}  // namespace

bool RoleDescriptorsEquivalent(const std::string& a, const std::string& b) {
  auto x = CanonicalDescriptors(a);
  auto y = CanonicalDescriptors(b);
  return x && y && utils::DeepEqual(*x, *y);
}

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
    Metadata = Keep(Metadata, *text, JsonEqual);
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
      RoleDescriptors = Keep(RoleDescriptors, *text, RoleDescriptorsEquivalent);
    }
  }
  return d;
}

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

}  // namespace api_key
