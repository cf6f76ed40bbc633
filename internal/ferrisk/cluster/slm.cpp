// The snapshot lifecycle policy resource. Retention and config always go out (possibly empty);
// `partial` only when true. The put replaces the whole policy, so what the configuration leaves
// out is gone from the server; only a user sets indices, feature states and metadata, so they are
// not computed and their removal plans. The read writes every attribute: what the answer leaves
// out is unset.
#include "internal/ferrisk/cluster/slm.h"

#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/clients/lookup.h"
#include "internal/connection/connection.h"
#include "internal/ferrisk/jsonattr.h"
#include "internal/models/objects.h"
#include "internal/utils/answerform.h"
#include "internal/utils/diags.h"
#include "internal/utils/jsontext.h"
#include "internal/utils/sdk_state.h"
#include "internal/utils/utils.h"
#include "libs/sdk/validation/validation.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace ferrisk::cluster {

namespace sch = sdk::schema;
namespace val = sdk::validation;
using utils::Diagnostics;

namespace {

// Maps a snapshot lifecycle policy between the configuration and the server. ResourceSlmPut serves
// both create and update: it builds the policy with its retention and config parts, sends it,
// stores the identifier and finishes with ResourceSlmRead, so the state reflects what the server
// answers. The server may leave values out or write them in another form, so the read fills in
// defaults, and the suppress functions in the schema keep such differences out of the plan. This
// default name is used by the schema, the suppress function and the put, which must agree on it.
constexpr const char* kDefaultSnapshotName = "<snap-{now/d}>";

// Adapts the shared JSON comparison to the signature of DiffSuppressFunc; the resource data is not
// needed.
bool JsonSuppress(const std::string& key, const std::string& o, const std::string& n, const sch::ResourceData&) {
  return utils::DiffJsonSuppress(key, o, n);
}

// An empty snapshot name means the default one, which the state then holds.
bool SnapshotNameSuppress(const std::string&, const std::string& o, const std::string& n, const sch::ResourceData&) {
  // Other changes to an empty name still plan: going from "<nightly>" to "" is a real change,
  // since the put then sends the default name.
  return n.empty() && o == kDefaultSnapshotName;
}

// Strips white space at both ends and gives "" for a text that holds nothing else. For " open "
// the first kept position is 1 and the last is 4, so the length is 4 - 1 + 1 = 4.
std::string Trim(const std::string& s) {
  const char* ws = " \t\n\r\f\v";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// Refreshes the state from the server. It finds the policy by the stored identifier, so it also
// works right after an import, when the identifier is all there is.
Diagnostics ResourceSlmRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  const std::string& name = id.ResourceId;

  auto [policy, gd] = clients::ferrisk::GetSlm(ctx, *api, name);
  // No policy and no error means that the policy is gone. The error test is part of the condition
  // because a failed request may come without a policy too, and must not drop the resource from
  // the state.
  if (!policy && !gd.HasError()) {
    tfplugin::tflog::Warn(ctx, "SLM policy \"" + name + "\" not found, removing from state");
    d.SetId("");
    return {};
  }
  if (gd.HasError()) return gd;

  // What the answer leaves out is unset on the server: the state holds it unset (null, or the
  // attribute's default, which the server then applies), so a configuration that sets it plans it
  // back.
  const models::SnapshortRetention r = policy->Retention.value_or(models::SnapshortRetention{});
  // A missing config becomes an empty one, as with the retention above, so the code below handles
  // absent parts and absent fields in the same way.
  const models::SnapshotPolicyConfig c = policy->Config.value_or(models::SnapshotPolicyConfig{});
  // Gives a nil value for an absent count, so that the state shows it as unset and not as 0.
  auto optional = [](const auto& v) { return v ? sch::Dyn(*v) : sch::Dyn(); };
  // Takes the default from the schema itself, so the two cannot drift apart: an answer without
  // include_global_state reads as true, one without partial as false. The key must be an attribute
  // of the schema, as at() does not accept an unknown one.
  auto or_default = [&](const char* key, const auto& v) { return v ? sch::Dyn(*v) : d.schema().at(key).Default; };
  // Covers an absent or empty time; the branch below replaces the result when the server gives a
  // real one.
  sch::Dyn expire_after = utils::AnsweredText(d, "expire_after", r.ExpireAfter);
  if (r.ExpireAfter && !r.ExpireAfter->empty()) {
    // The server writes the time in its own form ("30D" as "30d"): one that means the last applied
    // one stays as written.
    const std::string was = d.Get("expire_after").AsString();
    expire_after = utils::SameDuration(was, *r.ExpireAfter) ? was : *r.ExpireAfter;
  }
  // Encoded ahead of the list of writes because it can fail, and then no attribute has been
  // written yet.
  auto metadata = ferrisk::EncodeOrKept(d, "metadata", c.Metadata);
  if (!metadata.ok()) return utils::FromErr(metadata.error());
  const utils::StateWrites writes = {
      {"name", name},
      {"snapshot_name", policy->Name},
      {"repository", policy->Repository},
      {"schedule", policy->Schedule},
      {"expire_after", expire_after},
      {"max_count", optional(r.MaxCount)},
      {"min_count", optional(r.MinCount)},
      {"expand_wildcards", or_default("expand_wildcards", c.ExpandWildcards)},
      {"include_global_state", or_default("include_global_state", c.IncludeGlobalState)},
      {"ignore_unavailable", or_default("ignore_unavailable", c.IgnoreUnavailable)},
      {"partial", or_default("partial", c.Partial)},
      {"metadata", *metadata},
      {"indices", std::vector<std::string>(c.Indices.begin(), c.Indices.end())},
      {"feature_states", c.FeatureStates.value_or(std::vector<std::string>{})},
  };
  return utils::SetAttributes(d, writes);
}

// Builds the whole policy from the configuration, not from the changed attributes alone, since the
// put leaves no older values on the server to fall back on.
Diagnostics ResourceSlmPut(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  const std::string name = d.Get("name").AsString();
  // Comes before the put, so that an identifier that cannot be formed stops the apply while the
  // server is still unchanged.
  auto [id, id_diags] = clients::IdToStore(ctx, *api, d.Id(), name);
  if (id_diags.HasError()) return id_diags;

  models::SnapshotPolicy policy;
  policy.Id = name;
  policy.Repository = d.Get("repository").AsString();
  policy.Schedule = d.Get("schedule").AsString();
  // An empty name is no name: the default one goes out, never "".
  auto [snapshot_name, has_name] = d.GetOk("snapshot_name");
  policy.Name = has_name ? snapshot_name.AsString() : kDefaultSnapshotName;

  models::SnapshortRetention retention;
  // These three are filled when configured and otherwise stay empty optionals, so an unset limit
  // is not sent as "" or 0.
  if (auto [v, ok] = d.GetOk("expire_after"); ok) retention.ExpireAfter = v.AsString();
  if (auto [v, ok] = d.GetOk("max_count"); ok) retention.MaxCount = v.AsInt();
  if (auto [v, ok] = d.GetOk("min_count"); ok) retention.MinCount = v.AsInt();
  // Assigned even if none of the three is set, so that limits from an earlier apply are cleared.
  policy.Retention = retention;

  models::SnapshotPolicyConfig config;
  if (auto [v, ok] = d.GetOk("expand_wildcards"); ok) config.ExpandWildcards = v.AsString();
  // Read with Get, not GetOk: GetOk reports false for a zero value, so an include_global_state of
  // false would look unset, although its default is true.
  config.IgnoreUnavailable = d.Get("ignore_unavailable").AsBool();
  config.IncludeGlobalState = d.Get("include_global_state").AsBool();
  if (auto [v, ok] = d.GetOk("indices"); ok) {
    for (const auto& s : v.AsStrings()) config.Indices.push_back(s);
  }
  // Stays an empty optional when no feature state is configured; the read turns that absence into
  // an empty list.
  if (auto [v, ok] = d.GetOk("feature_states"); ok) config.FeatureStates = v.AsStrings();
  if (auto [v, ok] = d.GetOk("metadata"); ok) {
    auto parsed = utils::DecodeExactValue(v.AsString());
    if (!parsed.ok()) return utils::FromErr(parsed.error());
    // StringIsJSON in the schema lets through JSON that is not an object. Metadata of "3" is
    // refused here with "cannot decode a JSON number into an object", while a JSON null is
    // accepted.
    if (!parsed->is_object() && !parsed->is_null()) {
      return utils::Errorf("cannot decode a JSON " + std::string(parsed->type_name()) + " into an object");
    }
    config.Metadata = *parsed;
  }
  // Leaving it out when false loses nothing, as the read gives an absent value the schema's
  // default, which is false.
  if (d.Get("partial").AsBool()) config.Partial = true;
  policy.Config = config;

  if (auto pd = clients::ferrisk::PutSlm(ctx, *api, policy); pd.HasError()) return pd;
  // The identifier has to be in place before the read, which looks the policy up by it, but not
  // before the put succeeds, or a failed create would leave a resource in the state.
  d.SetId(id->String());
  return ResourceSlmRead(ctx, d, meta);
}

// Works from the stored identifier alone; the other attributes play no part.
Diagnostics ResourceSlmDelete(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  return clients::ferrisk::DeleteSlm(ctx, *api, id.ResourceId);
}

// The check of `expand_wildcards`: every comma-separated piece, trimmed, is one of all, open,
// closed, hidden, none.
sdk::diag::Diagnostics ValidateExpandWildcards(const sch::Dyn& value, const tfplugin::tftypes::AttributePath&) {
  static const std::vector<std::string> valid = {"all", "open", "closed", "hidden", "none"};
  const std::string& text = value.AsString();
  // start marks the beginning of the current piece. For "open, hidden" the first comma is at 4,
  // giving "open"; start moves to 5 and the rest, " hidden", is trimmed before the comparison.
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // An empty piece is not in the list, so an empty text, "open,," and "open," are refused.
    if (std::find(valid.begin(), valid.end(), Trim(piece)) == valid.end()) {
      sdk::diag::Diagnostics d;
      // Quotes the piece as written, spaces included, and stops at the first wrong one.
      d.AddError("Invalid value was provided.", "\"" + piece + "\" is not valid value for this field.");
      return d;
    }
    // Tested after the piece has been checked, so the last piece, which has no comma behind it, is
    // validated too.
    if (comma == std::string::npos) return {};
    start = comma + 1;
  }
}

}  // namespace

std::shared_ptr<sch::Resource> ResourceSlm() {
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Creates or updates a snapshot lifecycle policy.";
  auto str = [](std::string description) {
    return sch::Schema{.Type = sch::TypeString, .Optional = true, .Description = std::move(description)};
  };
  // Each flag carries a default, which the read needs for answers that leave the flag out.
  auto flag = [](std::string description, bool def) {
    return sch::Schema{.Type = sch::TypeBool, .Optional = true, .Default = def, .Description = std::move(description)};
  };
  // name is part of the stored identifier, so a change of it replaces the resource; changes to the
  // other policy attributes update the policy in place.
  r->Schema = {
      {"id",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "Internal identifier of the resource."}},
      {"name", sch::Schema{.Type = sch::TypeString,
                           .Required = true,
                           .ForceNew = true,
                           .Description = "ID for the snapshot lifecycle policy you want to create or update."}},
      {"schedule", sch::Schema{.Type = sch::TypeString,
                               .Required = true,
                               .Description = "Periodic or absolute schedule at which the policy creates snapshots."}},
      {"repository", sch::Schema{.Type = sch::TypeString,
                                 .Required = true,
                                 .Description = "Repository used to store snapshots created by this policy."}},
      {"snapshot_name",
       sch::Schema{.Type = sch::TypeString,
                   .Optional = true,
                   .DiffSuppressFunc = SnapshotNameSuppress,
                   .Default = kDefaultSnapshotName,
                   .Description = "Name automatically assigned to each snapshot created by the policy."}},
      {"expand_wildcards",
       sch::Schema{.Type = sch::TypeString,
                   .Optional = true,
                   .Default = "open,hidden",
                   .Description = "Determines how wildcard patterns in the `indices` parameter match data streams and "
                                  "indices. Supports comma-separated values, such as `closed,hidden`.",
                   .ValidateDiagFunc = ValidateExpandWildcards}},
      {"ignore_unavailable",
       flag("If false, the snapshot fails if any data stream or index in indices is missing or closed.", false)},
      {"include_global_state", flag("If true, include the cluster state in the snapshot.", true)},
      {"indices",
       sch::Schema{.Type = sch::TypeList,
                   .Optional = true,
                   .Description = "Comma-separated list of data streams and indices to include in the snapshot.",
                   .Elem = sch::Schema{.Type = sch::TypeString}}},
      {"feature_states", sch::Schema{.Type = sch::TypeSet,
                                     .Optional = true,
                                     .Description = "Feature states to include in the snapshot.",
                                     .Elem = sch::Schema{.Type = sch::TypeString}}},
      {"metadata", sch::Schema{.Type = sch::TypeString,
                               .Optional = true,
                               .DiffSuppressFunc = JsonSuppress,
                               .Description = "Attaches arbitrary metadata to the snapshot.",
                               .ValidateFunc = val::StringIsJSON}},
      {"partial", flag("If false, the entire snapshot will fail if one or more indices included in the snapshot do not "
                       "have all primary shards available.",
                       false)},
      {"expire_after",
       [&] {
         // An immediately called lambda, because the shared string schema needs one more field set
         // before it goes into the initializer list.
         auto s = str("Time period after which a snapshot is considered expired and eligible for deletion.");
         // The server's form of the configured time is no change.
         s.DiffSuppressFunc = [](const std::string&, const std::string& o, const std::string& n,
                                 const sch::ResourceData&) { return utils::SameDuration(o, n); };
         return s;
       }()},
      // The engine keeps no count below 1: a 0 is refused with the plan, not left unsent.
      {"max_count",
       sch::Schema{.Type = sch::TypeInt,
                   .Optional = true,
                   .Description = "Maximum number of snapshots to retain, even if the snapshots have not yet "
                                  "expired.",
                   .ValidateFunc = val::IntAtLeast(1)}},
      {"min_count",
       sch::Schema{.Type = sch::TypeInt,
                   .Optional = true,
                   .Description = "Minimum number of snapshots to retain, even if the snapshots have expired.",
                   .ValidateFunc = val::IntAtLeast(1)}},
      {"ferrisk_connection", connection::GetFkConnectionSchema("ferrisk_connection", false)},
  };
  // Create and update can share one function because the put replaces the policy as a whole and
  // does not depend on whether it existed.
  r->CreateContext = utils::SdkCrud(ResourceSlmPut);
  r->UpdateContext = utils::SdkCrud(ResourceSlmPut);
  r->ReadContext = utils::SdkCrud(ResourceSlmRead);
  r->DeleteContext = utils::SdkCrud(ResourceSlmDelete);
  // The imported identifier is kept as given, and the read takes the policy's name from its second
  // part.
  r->Importer = sch::ImportStatePassthroughContext();
  return r;
}

}  // namespace ferrisk::cluster
