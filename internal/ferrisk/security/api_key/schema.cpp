// The API key resource's schema and the server versions it depends on.
#include <regex>

#include "internal/connection/connection.h"
#include "internal/ferrisk/security/api_key/api_key.h"
#include "internal/utils/diags.h"
#include "internal/utils/jsontext.h"
#include "libs/framework/int64planmodifier/int64planmodifier.h"
#include "libs/framework/stringplanmodifier/stringplanmodifier.h"
#include "libs/framework/stringvalidator/stringvalidator.h"

namespace ferrisk::security::api_key {

namespace types = framework::types;

namespace fw = framework;
namespace spm = framework::stringplanmodifier;
using fw::diag::Diagnostics;

// Describes the API key resource to Terraform and decides what a changed attribute does to an
// existing key. A new name or expiration replaces the key. Role descriptors and metadata pass
// through the modifiers of UpdatableJson, which first settle the planned value of an unconfigured
// attribute and then ask for replacement if the server version saved by the last read is too old
// to update keys. The version thresholds are also used by the code that builds requests and reads
// answers.
const clients::Version& MinVersionWithUpdate() {
  static const clients::Version v = *clients::Version::Parse("8.4.0");
  return v;
}
// PopulateFromAPI overwrites the descriptors from the answer only at this version or above; below
// it the planned or stored ones stand. The static is built once, on the first call, and the
// literal must parse because the result is dereferenced directly.
const clients::Version& MinVersionReturningRoleDescriptors() {
  static const clients::Version v = *clients::Version::Parse("8.5.0");
  return v;
}
// BuildApiModel compares against this only when some descriptor carries a restriction, so other
// keys are built without asking for the server version.
const clients::Version& MinVersionWithRestriction() {
  static const clients::Version v = *clients::Version::Parse("8.9.0");
  return v;
}

namespace {

// Replacement of a changed descriptor or metadata text when the last read saw a server that
// cannot update keys in place; with no version recorded the change goes in place.
void RequiresReplaceIfUpdateNotSupported(const common::Context& ctx, const fw::planmodifier::StringRequest& req,
                                         fw::planmodifier::RequiresReplaceIfFuncResponse* resp) {
  // A recorded 8.3.2 leads to replacement, while 8.4.0 is updated in place. The version comes from
  // private state because this function is given no client to ask the server with.
  auto version = ClusterVersionOfLastRead(ctx, req.Private);
  resp->RequiresReplace = version && *version < MinVersionWithUpdate();
}

// What the configuration does not write the key does not hold: planned null (the update clears
// it), or the state's value where that names none either (an empty object, as states hold the
// server's answer for a key made without).
class NoneUnlessConfigured : public fw::planmodifier::String {
 public:
  std::string Description(const common::Context&) const override {
    return "Unset in the configuration, the key holds none.";
  }
  void PlanModifyString(const common::Context&, const fw::planmodifier::StringRequest& req,
                        fw::planmodifier::StringResponse* resp) const override {
    // A configured value is left as planned, and so is one still unknown, since unknown is not
    // null. A null plan means the resource is being destroyed, and nothing may be planned for it.
    if (!req.ConfigValue.IsNull() || req.Plan.Raw.IsNull()) return;
    // With {} in state the plan keeps {} and shows no change. With {"a":1} in state it becomes
    // null, which is a change, and the update then clears the member on the server.
    resp->PlanValue = NamesNone(req.StateValue) ? req.StateValue : types::StringNull();
  }
  // States the same two conditions as the guard in PlanModifyString, on the raw values. The two
  // must change together, or the modifier could be skipped where it has work to do.
  bool Skips(const fw::planmodifier::RawValues& v) const override { return !v.Config.IsNull() || v.WholePlan.IsNull(); }

 private:
  // Null, the JSON text null and {} all name none. An unknown value or text that does not parse
  // does not, so the plan becomes null for those.
  static bool NamesNone(const types::String& v) {
    if (v.IsNull()) return true;
    if (v.IsUnknown()) return false;
    auto parsed = utils::DecodeFreeValue(v.ValueString());
    return parsed.ok() && (parsed->is_null() || (parsed->is_object() && parsed->empty()));
  }
};

// The order matters. NoneUnlessConfigured has to replace the unknown planned value first, so that
// the replacement check compares the state with the final value. The other way round, an attribute
// nobody configured could look changed and replace the key on an old server.
std::vector<std::shared_ptr<const fw::planmodifier::String>> UpdatableJson() {
  const char* d = "Requires replacement if the server does not support updating API keys in place.";
  return {std::make_shared<NoneUnlessConfigured>(), spm::RequiresReplaceIf(RequiresReplaceIfUpdateNotSupported, d, d)};
}

}  // namespace

// The version number only labels the result: the attributes are the same for each version. The
// state upgrader relies on this when it reads version 0 state with GetSchema(0) into the same
// model.
fw::schema::Schema GetSchema(int64_t version) {
  // Shown when a name fails the pattern below. In that pattern each run of spaces must be followed
  // by a visible character, so "my key" and "a" pass while "key " and " key" fail.
  const char* name_message =
      "must contain alphanumeric characters (a-z, A-Z, 0-9), spaces, punctuation, and printable symbols in the Basic "
      "Latin (ASCII) block. Leading or trailing whitespace is not allowed";
  // The computed identifiers and secrets use UseStateForUnknown so that an update plans their
  // stored values. The secret above all depends on this, because the read never fills it in again.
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

}  // namespace ferrisk::security::api_key
