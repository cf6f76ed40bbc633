// The cluster information data source.
#include <chrono>
#include <cstdio>

#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/ferrisk/cluster/cluster.h"
#include "internal/models/index.h"
#include "internal/utils/diags.h"
#include "internal/utils/sdk_state.h"

namespace ferrisk::cluster {

namespace sch = sdk::schema;

// Fetches the cluster's root document and lays it out as a read-only data source.
// DataSourceClusterInfo builds the schema and hooks in DataSourceClusterInfoRead, which gets a
// client from the resource data, asks the cluster for its information and writes the answer to the
// state under the schema's keys. Those keys and value types are listed twice, once in the schema
// and once in the read, and have to stay in step. TimeText turns the build date into text on the
// way, since the state keeps it as a string.
std::string TimeText(const models::BuildDate& t) {
  using namespace std::chrono;
  const int64_t local = t.unix_seconds + t.offset_seconds;
  // Rounds down, where plain division would round towards zero and put times before 1970 on the
  // wrong day. With local = -1 this gives -(86400 / 86400) = -1, so secs becomes 86399 and the
  // text reads 1969-12-31 23:59:59.
  const int64_t days = local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
  const int64_t secs = local - days * 86400;
  const year_month_day ymd{sys_days{std::chrono::days{days}}};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02lld:%02lld:%02lld", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<long long>(secs / 3600), static_cast<long long>(secs / 60 % 60),
                static_cast<long long>(secs % 60));
  std::string out = buf;
  if (t.nanos != 0) {
    // Nine padded digits keep the leading zeros that carry the scale: 1000 nanoseconds print as
    // "000001000" and are trimmed to "000001". The value is non-zero here, so the trimming leaves
    // at least one digit.
    std::snprintf(buf, sizeof buf, "%09d", t.nanos);
    std::string frac = buf;
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    out += "." + frac;
  }
  const int off = t.offset_seconds;
  const int abs_off = off < 0 ? -off : off;
  // The sign is printed apart from the absolute value, so hours and minutes both divide a
  // non-negative number: 19800 gives "+0530", -12600 gives "-0330".
  std::snprintf(buf, sizeof buf, "%c%02d%02d", off < 0 ? '-' : '+', abs_off / 3600, abs_off / 60 % 60);
  out += " ";
  out += buf;
  out += " ";
  // buf still holds the offset text, so a zone other than UTC shows it twice, as in "+0530 +0530".
  out += off == 0 ? std::string("UTC") : std::string(buf);
  return out;
}

namespace {

utils::Diagnostics DataSourceClusterInfoRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  auto [info, d2] = clients::ferrisk::GetClusterInfo(ctx, *api);
  if (d2.HasError()) return d2;
  // A call without an error can still bring no document, and the lines below dereference it.
  if (!info) return utils::Errorf("Unable to connect to the Ferrisk cluster");

  d.SetId(info->ClusterUUID);
  const auto& v = info->Version;
  // The nested version object is written as a list of one map, the shape that the TypeList
  // attribute with a resource as its element expects.
  const utils::StateWrites writes = {
      {"cluster_uuid", info->ClusterUUID},
      {"cluster_name", info->ClusterName},
      {"name", info->Name},
      {"tagline", info->Tagline},
      {"version", sch::List{sch::Map{
                      {"build_date", TimeText(v.BuildDate)},
                      {"build_flavor", v.BuildFlavor},
                      {"build_hash", v.BuildHash},
                      {"build_snapshot", v.BuildSnapshot},
                      {"build_type", v.BuildType},
                      {"lucene_version", v.LuceneVersion},
                      {"minimum_index_compatibility_version", v.MinimumIndexCompatibilityVersion},
                      {"minimum_wire_compatibility_version", v.MinimumWireCompatibilityVersion},
                      {"number", v.Number},
                  }}},
  };
  return utils::SetAttributes(d, writes);
}

// Computed without Optional or Required makes the attribute output only: a configuration cannot
// set it.
sch::Schema ComputedString(std::string description) {
  return sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = std::move(description)};
}

}  // namespace

std::shared_ptr<sch::Resource> DataSourceClusterInfo() {
  sch::Resource version;
  version.Schema = {
      {"build_date", ComputedString("Build date.")},
      {"build_flavor", ComputedString("Build flavor.")},
      {"build_hash", ComputedString("Short hash of the last commit of the release.")},
      {"build_snapshot",
       sch::Schema{.Type = sch::TypeBool, .Computed = true, .Description = "Whether the build is a snapshot."}},
      {"build_type", ComputedString("Build type.")},
      {"lucene_version", ComputedString("Version of the search library.")},
      {"minimum_index_compatibility_version", ComputedString("Oldest index version the cluster can read.")},
      {"minimum_wire_compatibility_version", ComputedString("Oldest node version the cluster can talk to.")},
      {"number", ComputedString("The search engine's version number.")},
  };
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Gets information about the Ferrisk cluster.";
  r->Schema = {
      {"cluster_uuid", ComputedString("Unique identifier of the cluster.")},
      {"cluster_name", ComputedString("Name of the cluster.")},
      {"name", ComputedString("Name of the node that answered.")},
      {"tagline", ComputedString("The cluster's tag line.")},
      {"version",
       sch::Schema{
           .Type = sch::TypeList, .Computed = true, .Description = "Version details of the cluster.", .Elem = version}},
  };
  r->ReadContext = utils::SdkCrud(DataSourceClusterInfoRead);
  return r;
}

}  // namespace ferrisk::cluster
