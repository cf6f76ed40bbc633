// The two provider implementations in process: metadata, the provider schema, and the registry
// checked entry by entry against the types each implementation is meant to serve.
#include "provider/provider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "internal/clients/api_client.h"

namespace {

const std::vector<std::string> kNewerResources = {
    "orvalis_pravine_import_saved_objects", "orvalis_pravine_data_view", "orvalis_pravine_synthetics_private_location",
    "orvalis_ferrisk_index", "orvalis_pravine_synthetics_monitor", "orvalis_ferrisk_security_api_key",
    "orvalis_ferrisk_data_stream_lifecycle", "orvalis_tavrin_agent_policy", "orvalis_tavrin_integration",
    "orvalis_tavrin_integration_policy", "orvalis_tavrin_output", "orvalis_tavrin_server_host"};
const std::vector<std::string> kNewerDataSources = {"orvalis_ferrisk_indices", "orvalis_pravine_spaces",
                                                    "orvalis_tavrin_enrollment_tokens", "orvalis_tavrin_integration"};
const std::vector<std::string> kOlderResources = {
    "orvalis_ferrisk_cluster_settings", "orvalis_ferrisk_component_template", "orvalis_ferrisk_data_stream",
    "orvalis_ferrisk_index_lifecycle", "orvalis_ferrisk_index_template", "orvalis_ferrisk_ingest_pipeline",
    "orvalis_ferrisk_pipewick_pipeline", "orvalis_ferrisk_security_role", "orvalis_ferrisk_security_role_mapping",
    "orvalis_ferrisk_security_user", "orvalis_ferrisk_security_system_user", "orvalis_ferrisk_snapshot_lifecycle",
    "orvalis_ferrisk_snapshot_repository", "orvalis_ferrisk_script", "orvalis_ferrisk_enrich_policy",
    "orvalis_ferrisk_transform", "orvalis_ferrisk_watch", "orvalis_pravine_alerting_rule", "orvalis_pravine_space",
    "orvalis_pravine_action_connector", "orvalis_pravine_security_role", "orvalis_pravine_slo"};

std::vector<std::string> OlderDataSources() {
  std::vector<std::string> out = {"orvalis_ferrisk_index_template"};
  for (const char* key :
       {"append", "bytes", "circle", "community_id", "convert", "csv", "date", "date_index_name", "dissect",
        "dot_expander", "drop", "enrich", "fail", "fingerprint", "foreach", "geoip", "grok", "gsub", "html_strip",
        "join", "json", "kv", "lowercase", "network_direction", "pipeline", "registered_domain", "remove", "rename",
        "script", "set", "set_security_user", "sort", "split", "trim", "uppercase", "urldecode", "uri_parts",
        "user_agent"}) {
    out.push_back(std::string("orvalis_ferrisk_ingest_processor_") + key);
  }
  for (const char* name : {"orvalis_ferrisk_security_role", "orvalis_ferrisk_security_role_mapping",
                           "orvalis_ferrisk_security_user", "orvalis_ferrisk_snapshot_repository",
                           "orvalis_ferrisk_info", "orvalis_ferrisk_enrich_policy", "orvalis_pravine_action_connector",
                           "orvalis_pravine_security_role"}) {
    out.push_back(name);
  }
  return out;
}

// Every name is expected, none twice, and they come in the expected order.
void ExpectSubsequence(const std::vector<std::string>& got, const std::vector<std::string>& table) {
  size_t at = 0;
  for (const auto& name : got) {
    auto it = std::find(table.begin() + static_cast<long>(at), table.end(), name);
    ASSERT_NE(it, table.end()) << name << " is unexpected, repeated or out of order";
    at = static_cast<size_t>(it - table.begin()) + 1;
  }
}

TEST(ProviderTest, MetadataAndSchema) {
  provider::Provider p("0.11.14");
  auto ctx = common::Context::Background();
  framework::provider::MetadataResponse md;
  p.Metadata(ctx, {}, &md);
  EXPECT_EQ(md.TypeName, "orvalis");
  EXPECT_EQ(md.Version, "0.11.14");
  framework::provider::SchemaResponse sr;
  p.Schema(ctx, {}, &sr);
  EXPECT_TRUE(sr.Schema.Attributes.empty());
  EXPECT_EQ(sr.Schema.Description, "");
  std::vector<std::string> blocks;
  for (const auto& [name, _] : sr.Schema.Blocks) blocks.push_back(name);
  EXPECT_EQ(blocks, (std::vector<std::string>{"ferrisk", "pravine", "tavrin"}));

  auto older = provider::New("0.11.14");
  std::vector<std::string> keys;
  for (const auto& [name, _] : older->Schema) keys.push_back(name);
  EXPECT_EQ(keys, blocks);
  EXPECT_TRUE(older->InternalValidate().ok()) << older->InternalValidate().error().message();
  EXPECT_EQ(sdk::schema::DescriptionKind(), sdk::schema::StringKind::StringMarkdown);
}

TEST(ProviderTest, RegistryServesEachTypeOnce) {
  auto ctx = common::Context::Background();
  provider::Provider p("0.11.14");
  std::vector<std::string> newer_resources, newer_data_sources;
  for (const auto& f : p.Resources(ctx)) {
    auto r = f();
    framework::resource::MetadataResponse md;
    r->Metadata(ctx, {.ProviderTypeName = "orvalis"}, &md);
    newer_resources.push_back(md.TypeName);
  }
  for (const auto& f : p.DataSources(ctx)) {
    auto d = f();
    framework::datasource::MetadataResponse md;
    d->Metadata(ctx, {.ProviderTypeName = "orvalis"}, &md);
    newer_data_sources.push_back(md.TypeName);
  }
  ExpectSubsequence(newer_resources, kNewerResources);
  ExpectSubsequence(newer_data_sources, kNewerDataSources);

  auto older = provider::New("0.11.14");
  std::set<std::string> older_resources, older_data_sources;
  for (const auto& [name, r] : older->ResourcesMap) {
    EXPECT_NE(r, nullptr) << name;
    EXPECT_NE(std::find(kOlderResources.begin(), kOlderResources.end(), name), kOlderResources.end()) << name;
    older_resources.insert(name);
  }
  const auto expected_older_ds = OlderDataSources();
  for (const auto& [name, d] : older->DataSourcesMap) {
    EXPECT_NE(d, nullptr) << name;
    EXPECT_NE(std::find(expected_older_ds.begin(), expected_older_ds.end(), name), expected_older_ds.end()) << name;
    older_data_sources.insert(name);
  }
  for (const auto& n : newer_resources) EXPECT_EQ(older_resources.count(n), 0u) << n << " served twice";
  for (const auto& n : newer_data_sources) EXPECT_EQ(older_data_sources.count(n), 0u) << n << " served twice";
  EXPECT_LE(older->ResourcesMap.size(), 22u);
  EXPECT_LE(older->DataSourcesMap.size(), 47u);
}

TEST(ProviderTest, ConfigureHandsTheHolderToResourcesAndDataSources) {
  provider::Provider p("0.11.14");
  auto ctx = common::Context::Background();
  framework::provider::SchemaResponse sr;
  p.Schema(ctx, {}, &sr);
  namespace tft = tfplugin::tftypes;
  tft::Type type = sr.Schema.Type().TerraformType();
  std::map<std::string, tft::Value> attrs;
  for (const auto& [name, t] : type.AttributeTypes()) attrs.emplace(name, tft::Value::List(t.ElementType(), {}));
  framework::provider::ConfigureRequest req;
  req.Config = framework::tfsdk::Config(sr.Schema.Type(), tft::Value::Object(type, attrs));
  framework::provider::ConfigureResponse resp;
  p.Configure(ctx, req, &resp);
  ASSERT_FALSE(resp.Diagnostics.HasError());
  auto [holder, diags] = clients::ConvertProviderData(resp.ResourceData);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(clients::ConvertProviderData(resp.DataSourceData).first, holder);
  EXPECT_EQ(holder->GetFKClient().error().message(), "ferrisk client not found");
  EXPECT_EQ(holder->version(), "0.11.14");
}

}  // namespace
