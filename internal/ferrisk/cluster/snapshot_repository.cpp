// The snapshot repository resource and data source. Settings go out with their attribute types and
// come back from the server as text, converted by the attribute types again. `verify` travels as
// the query parameter of the put, where the server reads it, and is never read back.
#include "internal/ferrisk/cluster/snapshot_repository.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/clients/lookup.h"
#include "internal/connection/connection.h"
#include "internal/models/objects.h"
#include "internal/utils/diags.h"
#include "internal/utils/jsontext.h"
#include "internal/utils/utils.h"
#include "libs/common/result.h"
#include "libs/sdk/validation/validation.h"
#include "libs/tfplugin/tflog/tflog.h"

namespace ferrisk::cluster {

namespace sch = sdk::schema;
namespace val = sdk::validation;
using utils::Diagnostics;

namespace {

// Defined below, after the schema builders and operations that use them.
const std::vector<std::string>& SnapshotRepositoryTypes();
// One list element always comes back on success, even when no setting was usable, so callers may
// index `[0]` without a length check.
common::Result<sch::List> FlattenRepoSettings(const models::SnapshotRepository& repo, const sch::SchemaMap& block);

// One block attribute: the types it belongs to ("" = every type) and its resource form.
struct RepoAttr {
  // Doubles as the server's setting key: `ResourceSnapRepoPut` sends it unchanged and
  // `FlattenRepoSettings` looks it up in the answer, so renaming one changes the request too.
  std::string name;
  std::vector<std::string> types;
  // Holds defaults and validators for the resource; `BlockAttrs` copies just the type and
  // description out of it for the data source.
  sch::Schema schema;
};

// Without `def` the default stays nil, and `ResourceSnapRepoRead` then has nothing to fill in when
// the server omits the setting: `chunk_size` stays unset, while `max_snapshot_bytes_per_sec`
// becomes "40mb".
sch::Schema Str(std::string description, sch::Dyn def = {}) {
  return sch::Schema{
      .Type = sch::TypeString, .Optional = true, .Default = std::move(def), .Description = std::move(description)};
}
sch::Schema Required(std::string description) {
  return sch::Schema{.Type = sch::TypeString, .Required = true, .Description = std::move(description)};
}
// The default is a mandatory argument, so the plan holds a value and a false can be sent as a real
// choice rather than taken for an unset attribute.
sch::Schema Bool(std::string description, bool def) {
  return sch::Schema{.Type = sch::TypeBool, .Optional = true, .Default = def, .Description = std::move(description)};
}
// `at_least` is inclusive: `http_max_retries` passes 0, so zero retries is a valid setting, while
// `max_number_of_snapshots` passes 1 and rejects 0.
sch::Schema Int(std::string description, int64_t def, int64_t at_least) {
  return sch::Schema{.Type = sch::TypeInt,
                     .Optional = true,
                     .Default = def,
                     .Description = std::move(description),
                     .ValidateFunc = val::IntAtLeast(at_least)};
}
// `def` is not checked against `values` here, so whoever adds an entry must pick a default that is
// in its own list.
sch::Schema OneOf(std::string description, std::string def, std::vector<std::string> values) {
  sch::Schema s = Str(std::move(description), std::move(def));
  s.ValidateFunc = val::StringInSlice(std::move(values), false);
  return s;
}

// The single table behind both schemas, the put and both reads. A new row reaches them through
// `BlockAttrs`, with no other code to change unless it needs a new value type. The static is built
// on the first call and shared afterwards.
const std::vector<RepoAttr>& RepoAttrs() {
  // clang-format off
  static const std::vector<RepoAttr> attrs = {
      // Common to every type.
      {"chunk_size", {}, Str("Maximum size of files in snapshots.")},
      {"compress", {}, Bool("If true, metadata files, such as index mappings and settings, are compressed in snapshots.", true)},
      {"max_snapshot_bytes_per_sec", {}, Str("Maximum snapshot creation rate per node.", "40mb")},
      {"max_restore_bytes_per_sec", {}, Str("Maximum snapshot restore rate per node.")},
      {"readonly", {}, Bool("If true, the repository is read-only.", false)},
      {"max_number_of_snapshots", {"fs", "url"}, Int("Maximum number of snapshots the repository can contain.", 500, 1)},
      // Own attributes.
      {"location", {"fs"}, Required("Location of the shared filesystem used to store and retrieve snapshots.")},
      {"url",
       {"url"},
       [] {
         // The lambda is called on the spot because `Required` takes no validator, and this entry
         // needs one added before it goes into the table.
         sch::Schema s = Required("URL location of the root of the shared filesystem repository.");
         s.ValidateFunc = val::StringMatch("^(file:|ftp:|http:|https:|jar:)",
                                           "Url following protocols supported: file, ftp, http, https, jar");
         return s;
       }()},
      {"http_max_retries", {"url"}, Int("Maximum number of retries for http and https URLs.", 5, 0)},
      {"http_socket_timeout", {"url"}, Str("Maximum wait time for data transfers over a connection.", "50s")},
      {"bucket", {"gcs", "s3"}, Required("The name of the bucket to be used for snapshots.")},
      {"container", {"azure"}, Required("Container name. You must create the container before creating the repository.")},
      {"client", {"gcs", "azure", "s3"}, Str("The name of the client to use to connect to the storage service.", "default")},
      {"base_path", {"gcs", "azure", "s3"}, Str("Specifies the path within the bucket or container to the repository data.")},
      {"location_mode", {"azure"}, OneOf("Location mode: primary_only or secondary_only.", "primary_only", {"primary_only", "secondary_only"})},
      {"server_side_encryption", {"s3"}, Bool("When true, files are encrypted server-side using AES-256 algorithm.", false)},
      {"buffer_size", {"s3"}, Str("Minimum threshold below which the chunk is uploaded using a single request.")},
      {"canned_acl",
       {"s3"},
       OneOf("The S3 repository supports all S3 canned ACLs.", "private",
             {"private", "public-read", "public-read-write", "authenticated-read", "log-delivery-write", "bucket-owner-read",
              "bucket-owner-full-control"})},
      {"storage_class",
       {"s3"},
       OneOf("Sets the S3 storage class for objects stored in the snapshot repository.", "standard",
             {"standard", "reduced_redundancy", "standard_ia", "onezone_ia", "intelligent_tiering"})},
      {"path_style_access", {"s3"}, Bool("If true, path style access pattern will be used.", false)},
      {"uri", {"hdfs"}, Required("The uri address for hdfs. ex: \"hdfs://<host>:<port>/\".")},
      {"path", {"hdfs"}, Required("The file path within the filesystem where data is stored/loaded.")},
      {"load_defaults", {"hdfs"}, Bool("Whether to load the default Hadoop configuration or not.", true)},
  };
  // clang-format on
  return attrs;
}

// Needs a key for each entry of `SnapshotRepositoryTypes`: the schema builders look descriptions
// up with `at`, which throws on a missing one.
const std::map<std::string, std::string>& TypeDescriptions() {
  static const std::map<std::string, std::string> d = {
      {"fs", "Shared filesystem repository. Repositories of this type use a shared filesystem to store snapshots."},
      {"url", "URL repository. Read-only repositories that point to another repository's location."},
      {"gcs", "Support for using the Google Cloud Storage service as a repository for Snapshot/Restore."},
      {"azure", "Support for using Azure Blob storage as a repository for Snapshot/Restore."},
      {"s3", "Support for using AWS S3 as a repository for Snapshot/Restore."},
      {"hdfs", "Support for using HDFS File System as a repository for Snapshot/Restore."},
  };
  return d;
}

// The attributes of one type's block; `computed` gives the data source's form.
sch::SchemaMap BlockAttrs(const std::string& type, bool computed) {
  sch::SchemaMap out;
  for (const auto& a : RepoAttrs()) {
    // An empty type list passes for each block. For "s3", `compress` (no types) and `bucket` (gcs,
    // s3) are kept, while `location` (fs) is skipped.
    if (!a.types.empty() && std::find(a.types.begin(), a.types.end(), type) == a.types.end()) continue;
    if (computed) {
      // Defaults, validators and the required flag are dropped, since a data source's block is
      // filled from the server and not from configuration.
      out[a.name] = sch::Schema{.Type = a.schema.Type, .Computed = true, .Description = a.schema.Description};
    } else {
      out[a.name] = a.schema;
    }
  }
  return out;
}

// `at` throws for an unlisted type, so a type that came from the server must pass `KnownType`
// first. The reference points into a static map and stays valid for callers to keep.
const sch::SchemaMap& ResourceBlock(const std::string& type) {
  static const std::map<std::string, sch::SchemaMap> blocks = [] {
    std::map<std::string, sch::SchemaMap> m;
    for (const auto& t : SnapshotRepositoryTypes()) m[t] = BlockAttrs(t, false);
    return m;
  }();
  return blocks.at(type);
}

// Kept apart from `ResourceBlock` because these schemas are computed and carry no defaults. The
// same precondition holds: the type must be a listed one.
const sch::SchemaMap& DataSourceBlock(const std::string& type) {
  static const std::map<std::string, sch::SchemaMap> blocks = [] {
    std::map<std::string, sch::SchemaMap> m;
    for (const auto& t : SnapshotRepositoryTypes()) m[t] = BlockAttrs(t, true);
    return m;
  }();
  return blocks.at(type);
}

// The gate in front of `ResourceBlock` and `DataSourceBlock`, turning an unlisted server type into
// a diagnostic instead of an exception.
bool KnownType(const std::string& type) {
  const auto& t = SnapshotRepositoryTypes();
  return std::find(t.begin(), t.end(), type) != t.end();
}

// Takes the same spellings as Go's `strconv.ParseBool`. Anything else, such as "yes" or "tRUE",
// gives no value, which `FlattenRepoSettings` reports as a parse failure.
std::optional<bool> ParseBool(const std::string& s) {
  if (s == "1" || s == "t" || s == "T" || s == "TRUE" || s == "true" || s == "True") return true;
  if (s == "0" || s == "f" || s == "F" || s == "FALSE" || s == "false" || s == "False") return false;
  return std::nullopt;
}

std::optional<int64_t> ParseInt(const std::string& s) {
  size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  // Catches the empty text and a lone sign, neither of which has a digit to convert.
  if (i == s.size()) return std::nullopt;
  // Digits are checked by hand because `strtoll` skips leading blanks and stops quietly at the
  // first foreign character: "500mb" would otherwise be read as 500.
  for (size_t j = i; j < s.size(); ++j) {
    if (s[j] < '0' || s[j] > '9') return std::nullopt;
  }
  // `strtoll` sets `errno` on overflow but does not clear it on success, so a leftover ERANGE from
  // an earlier call would reject a good number.
  errno = 0;
  long long v = std::strtoll(s.c_str(), nullptr, 10);
  // On overflow `strtoll` returns the nearest limit, so "9223372036854775808" would pass as a
  // value one smaller without this test.
  if (errno == ERANGE) return std::nullopt;
  return static_cast<int64_t>(v);
}

// The value as the message shows it: a text as it is, anything else in its plain form.
std::string Shown(const nlohmann::json& v) {
  return v.is_string() ? v.get<std::string>() : sch::Dyn::FromJSON(v).GoString();
}

Diagnostics UnsupportedType() {
  Diagnostics d;
  d.AddError("API responded with unsupported type of the snapshot repository.",
             "The type of the snapshot repository is not supported.");
  return d;
}

Diagnostics ParseFailed(const common::Error& e) {
  Diagnostics d;
  d.AddError("Unable to parse snapshot repository settings.",
             "Unable to parse settings returned by FK API: " + e.message());
  return d;
}

// Refreshes the state and also ends `ResourceSnapRepoPut`. The name comes from the stored id, so
// an import, which brings nothing else, can be read too.
Diagnostics ResourceSnapRepoRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  const std::string& name = id.ResourceId;

  auto [repo, gd] = clients::ferrisk::GetSnapshotRepository(ctx, *api, name);
  // Only a clean answer without a repository counts as gone. A failed request must not reach this
  // branch, or a passing error would drop the resource from the state.
  if (!repo && !gd.HasError()) {
    tfplugin::tflog::Warn(ctx, "Snapshot repository \"" + name + "\" not found, removing from state");
    // An empty id tells the SDK that the resource no longer exists, so the next plan creates it
    // again.
    d.SetId("");
    return {};
  }
  if (gd.HasError()) return gd;
  // Must come before `ResourceBlock`, whose `at` throws for a type outside the list.
  if (!KnownType(repo->Type)) {
    gd.Append(UnsupportedType());
    return gd;
  }
  const sch::SchemaMap& block = ResourceBlock(repo->Type);
  auto parsed = FlattenRepoSettings(*repo, block);
  if (!parsed.ok()) {
    gd.Append(ParseFailed(parsed.error()));
    return gd;
  }
  // A setting the server does not list was either never sent (blank texts: the state keeps them)
  // or holds the server's default, which the attribute's default names: an imported repository
  // then plans no change against a matching configuration, and a number the server no longer
  // holds shows as its default.
  sch::Map settings = (*parsed)[0].AsMap();
  // Tells a refresh from an import, where no block is in the state yet. It has to be read before
  // the `Set` below overwrites the block.
  const bool had_block = !d.Get(repo->Type).AsList().empty();
  for (const auto& [key, s] : block) {
    if (settings.count(key)) continue;
    // The path addresses the first block's attribute, for example "s3.0.base_path".
    sch::Dyn prior = d.Get(repo->Type + ".0." + key);
    // Take `client = ""`: the put leaves it out and the server does not list it. Keeping the blank
    // text matches the configuration, whereas writing "default" would show a change on each plan.
    // On import there is no block, so the default is taken.
    if (had_block && s.Type == sch::TypeString && utils::IsEmpty(prior.ToJSON())) {
      settings[key] = prior;
    } else if (!s.Default.IsNil()) {
      // For a url repository without `http_max_retries` in the answer, the state gets 5. An
      // attribute with a nil default, such as `base_path`, stays out of the map, so a value
      // removed on the server shows up as drift.
      settings[key] = s.Default;
    }
  }
  if (auto st = d.Set(repo->Type, sch::List{settings}); !st.ok()) return utils::FromErr(st.error());
  // Written from the id, which is how an import gets its name.
  if (auto st = d.Set("name", name); !st.ok()) return utils::FromErr(st.error());
  // An import brings no `verify`: it takes its default.
  if (auto [_, set] = d.GetOkExists("verify"); !set) {
    if (auto st = d.Set("verify", true); !st.ok()) return utils::FromErr(st.error());
  }
  return gd;
}

// Serves create and update alike. It finds the configured block, sends its settings, stores the id
// and lets the read fill the state from the server's answer.
Diagnostics ResourceSnapRepoPut(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  const std::string name = d.Get("name").AsString();
  // Worked out before the put, so an error here returns with no repository sent.
  auto [id, id_diags] = clients::IdToStore(ctx, *api, d.Id(), name);
  if (id_diags.HasError()) return id_diags;

  models::SnapshotRepository repo;
  repo.Name = name;
  // Starts as an object so that a block with only blank settings still goes out as `{}` and not as
  // null.
  repo.Settings = nlohmann::json::object();
  repo.Verify = d.Get("verify").AsBool();
  for (const auto& type : SnapshotRepositoryTypes()) {
    auto [v, ok] = d.GetOk(type);
    // The emptiness test guards the `[0]` below.
    if (!ok || v.AsList().empty()) continue;
    repo.Type = type;
    const sch::SchemaMap& block = ResourceBlock(type);
    for (const auto& [key, value] : v.AsList()[0].AsMap()) {
      auto s = block.find(key);
      if (s == block.end()) continue;
      nlohmann::json j = value.ToJSON();
      // A blank text is no setting. Every number has a default, so the plan holds one: a 0 there
      // is written on purpose and goes out like any other.
      if (s->second.Type == sch::TypeString && utils::IsEmpty(j)) continue;
      // The value keeps its JSON type: a number goes out as a number and false as false, although
      // the server answers with texts.
      repo.Settings[key] = j;
    }
    // The schema's `ExactlyOneOf` lets one block through, and a repository has a single type, so
    // the first block found settles it.
    break;
  }

  // Returning before `SetId` means that a failed create leaves no id behind.
  if (auto pd = clients::ferrisk::PutSnapshotRepository(ctx, *api, repo); pd.HasError()) return pd;
  // Has to precede the read, which takes the repository's name out of this id.
  d.SetId(id->String());
  return ResourceSnapRepoRead(ctx, d, meta);
}

Diagnostics ResourceSnapRepoDelete(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta);
  if (!target) return diags;
  auto& [api, id] = *target;
  return clients::ferrisk::DeleteSnapshotRepository(ctx, *api, id.ResourceId);
}

// Goes from the configured name to the id, the repository and then its block. Unlike the
// resource's read it fills in no defaults, so settings the server does not list stay unset.
Diagnostics DataSourceSnapRepoRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  const std::string name = d.Get("name").AsString();
  auto [id, id_diags] = api->ID(ctx, name);
  if (id_diags.HasError()) return id_diags;
  auto [repo, gd] = clients::ferrisk::GetSnapshotRepository(ctx, *api, name);
  if (gd.HasError()) return gd;
  // Set before the missing case is handled, so a repository that was not found gives a warning and
  // a data source that still has an id.
  d.SetId(id->String());
  if (!repo) {
    Diagnostics w;
    w.AddWarning("Could not find snapshot repository [" + name + "]", "");
    return w;
  }
  if (!KnownType(repo->Type)) {
    gd.Append(UnsupportedType());
    return gd;
  }
  auto parsed = FlattenRepoSettings(*repo, DataSourceBlock(repo->Type));
  if (!parsed.ok()) {
    gd.Append(ParseFailed(parsed.error()));
    return gd;
  }
  if (auto st = d.Set(repo->Type, *parsed); !st.ok()) return utils::FromErr(st.error());
  // Tells the configuration which of the six blocks holds the settings.
  if (auto st = d.Set("type", repo->Type); !st.ok()) return utils::FromErr(st.error());
  return gd;
}

// The block names, one per repository type.
const std::vector<std::string>& SnapshotRepositoryTypes() {
  // A type added here also needs an entry in `TypeDescriptions`. Being a function-local static,
  // the list is built on first use and is ready whenever the block maps are built from it.
  static const std::vector<std::string> types = {"fs", "url", "gcs", "azure", "s3", "hdfs"};
  return types;
}

// The server's settings (every value text) converted by the types of the block's attributes: one
// map in a list. Unknown keys and blank values are skipped.
common::Result<sch::List> FlattenRepoSettings(const models::SnapshotRepository& repo, const sch::SchemaMap& block) {
  sch::Map out;
  // Settings that are null or otherwise no object give one empty map, not an error.
  if (repo.Settings.is_object()) {
    for (const auto& item : repo.Settings.items()) {
      // Named references, not a structured binding: the lambda below captures them.
      const std::string& key = item.key();
      const auto& v = item.value();
      auto s = block.find(key);
      // Skipping unknown keys lets the server report settings this schema does not model without
      // failing the read.
      if (s == block.end() || utils::IsEmpty(v)) continue;
      // Shared by the bool and number cases. One bad value fails the whole conversion, so no
      // half-filled block reaches the state.
      auto fail = [&] {
        return common::Error("Failed to parse value = \"" + Shown(v) + "\" for setting = \"" + key + "\"");
      };
      switch (s->second.Type) {
        case sch::TypeBool: {
          // Only text is accepted: a JSON true takes the same failure path as the text "yes".
          auto b = v.is_string() ? ParseBool(v.get<std::string>()) : std::nullopt;
          if (!b) return fail();
          out[key] = *b;
          break;
        }
        case sch::TypeInt:
        case sch::TypeFloat: {
          auto i = v.is_string() ? ParseInt(v.get<std::string>()) : std::nullopt;
          if (!i) return fail();
          out[key] = *i;
          break;
        }
        default:
          // A value that is not text is rendered as text here, where the bool and number cases
          // would fail.
          out[key] = v.is_string() ? v.get<std::string>() : utils::RenderValue(v);
      }
    }
  }
  return sch::List{out};
}

}  // namespace

std::shared_ptr<sch::Resource> ResourceSnapshotRepository() {
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Registers or updates a snapshot repository.";
  r->Schema = {
      {"id",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "Internal identifier of the resource."}},
      {"name", sch::Schema{.Type = sch::TypeString,
                           .Required = true,
                           .ForceNew = true,
                           .Description = "Name of the snapshot repository to register or update."}},
      {"verify",
       sch::Schema{.Type = sch::TypeBool,
                   .Optional = true,
                   .Default = true,
                   .Description = "If true, the request verifies the repository is functional on all master and "
                                  "data nodes in the cluster."}},
      {"ferrisk_connection", connection::GetFkConnectionSchema("ferrisk_connection", false)},
  };
  const auto& types = SnapshotRepositoryTypes();
  for (const auto& t : types) {
    // For "s3" this gives fs, url, gcs, azure and hdfs. The block's own name is left out, or it
    // would conflict with itself.
    std::vector<std::string> others;
    for (const auto& o : types) {
      if (o != t) others.push_back(o);
    }
    // `MaxItems` of 1 matches the put, which reads element 0 alone. Swapping one block for another
    // forces replacement, as it would change the repository's type.
    r->Schema[t] = sch::Schema{.Type = sch::TypeList,
                               .Optional = true,
                               .ForceNew = true,
                               .Description = TypeDescriptions().at(t),
                               .Elem = sch::Resource{.Schema = ResourceBlock(t)},
                               .MaxItems = 1,
                               .ConflictsWith = others,
                               .ExactlyOneOf = types};
  }
  // The same function is registered twice because the put either registers a new repository or
  // updates the existing one.
  r->CreateContext = utils::SdkCrud(ResourceSnapRepoPut);
  r->UpdateContext = utils::SdkCrud(ResourceSnapRepoPut);
  r->ReadContext = utils::SdkCrud(ResourceSnapRepoRead);
  r->DeleteContext = utils::SdkCrud(ResourceSnapRepoDelete);
  // The import id is taken over as it is; `ResourceSnapRepoRead` then derives the name, block and
  // `verify` from it.
  r->Importer = sch::ImportStatePassthroughContext();
  return r;
}

std::shared_ptr<sch::Resource> DataSourceSnapshotRespository() {
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Gets information about the registered snapshot repositories.";
  r->Schema = {
      {"id",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "Internal identifier of the resource."}},
      {"name",
       sch::Schema{.Type = sch::TypeString, .Required = true, .Description = "Name of the snapshot repository."}},
      {"type", sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "Repository type."}},
      {"ferrisk_connection", connection::GetFkConnectionSchema("ferrisk_connection", false)},
  };
  for (const auto& t : SnapshotRepositoryTypes()) {
    // The blocks carry no conflict rules, since users cannot set them; the read fills the one that
    // matches the repository's type.
    r->Schema[t] = sch::Schema{.Type = sch::TypeList,
                               .Computed = true,
                               .Description = TypeDescriptions().at(t),
                               .Elem = sch::Resource{.Schema = DataSourceBlock(t)}};
  }
  r->ReadContext = utils::SdkCrud(DataSourceSnapRepoRead);
  return r;
}

}  // namespace ferrisk::cluster
