// The two provider implementations in process: metadata, the provider schema, and the registry
// checked entry by entry against the types each implementation is meant to serve.
#include "provider/provider.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "internal/clients/api_client.h"
#include "provider/unanswered_creates.h"

namespace {

// The registry, in the order the provider enters it. The newer-style lists are served in this order;
// the older-style maps keep their keys sorted, so those are compared as sorted lists.
const std::vector<std::string> kNewerResources = {
    "orvalis_pravine_import_saved_objects",
    "orvalis_pravine_data_view",
    "orvalis_pravine_synthetics_private_location",
    "orvalis_ferrisk_index",
    "orvalis_pravine_synthetics_monitor",
    "orvalis_ferrisk_security_api_key",
    "orvalis_ferrisk_data_stream_lifecycle",
    "orvalis_tavrin_agent_policy",
    "orvalis_tavrin_integration",
    "orvalis_tavrin_integration_policy",
    "orvalis_tavrin_output",
    "orvalis_tavrin_server_host",
};
// Compared without sorting, so this order is part of what the registry test checks. A name may
// also stand among the resources, as orvalis_tavrin_integration does: resources and data sources
// are looked up apart.
const std::vector<std::string> kNewerDataSources = {
    "orvalis_ferrisk_indices",
    "orvalis_pravine_spaces",
    "orvalis_tavrin_enrollment_tokens",
    "orvalis_tavrin_integration",
};
// The order here is free, since the test sorts a copy before comparing. No name may also be in
// kNewerResources, and the two sizes together (12 + 22 = 34) are the number of resource schemas
// the combined server must report, so a new resource type has to be entered in one of the two
// lists.
const std::vector<std::string> kOlderResources = {
    "orvalis_ferrisk_cluster_settings",
    "orvalis_ferrisk_component_template",
    "orvalis_ferrisk_data_stream",
    "orvalis_ferrisk_index_lifecycle",
    "orvalis_ferrisk_index_template",
    "orvalis_ferrisk_ingest_pipeline",
    "orvalis_ferrisk_pipewick_pipeline",
    "orvalis_ferrisk_security_role",
    "orvalis_ferrisk_security_role_mapping",
    "orvalis_ferrisk_security_user",
    "orvalis_ferrisk_security_system_user",
    "orvalis_ferrisk_snapshot_lifecycle",
    "orvalis_ferrisk_snapshot_repository",
    "orvalis_ferrisk_script",
    "orvalis_ferrisk_enrich_policy",
    "orvalis_ferrisk_transform",
    "orvalis_ferrisk_watch",
    "orvalis_pravine_alerting_rule",
    "orvalis_pravine_space",
    "orvalis_pravine_action_connector",
    "orvalis_pravine_security_role",
    "orvalis_pravine_slo",
};
// Sorted before the comparison like the older resources, so entries can stay grouped by kind. A
// name entered twice would fail the test, because a map yields each key once.
const std::vector<std::string> kOlderDataSources = {
    "orvalis_ferrisk_index_template",
    "orvalis_ferrisk_ingest_processor_append",
    "orvalis_ferrisk_ingest_processor_bytes",
    "orvalis_ferrisk_ingest_processor_circle",
    "orvalis_ferrisk_ingest_processor_community_id",
    "orvalis_ferrisk_ingest_processor_convert",
    "orvalis_ferrisk_ingest_processor_csv",
    "orvalis_ferrisk_ingest_processor_date",
    "orvalis_ferrisk_ingest_processor_date_index_name",
    "orvalis_ferrisk_ingest_processor_dissect",
    "orvalis_ferrisk_ingest_processor_dot_expander",
    "orvalis_ferrisk_ingest_processor_drop",
    "orvalis_ferrisk_ingest_processor_enrich",
    "orvalis_ferrisk_ingest_processor_fail",
    "orvalis_ferrisk_ingest_processor_fingerprint",
    "orvalis_ferrisk_ingest_processor_foreach",
    "orvalis_ferrisk_ingest_processor_geoip",
    "orvalis_ferrisk_ingest_processor_grok",
    "orvalis_ferrisk_ingest_processor_gsub",
    "orvalis_ferrisk_ingest_processor_html_strip",
    "orvalis_ferrisk_ingest_processor_join",
    "orvalis_ferrisk_ingest_processor_json",
    "orvalis_ferrisk_ingest_processor_kv",
    "orvalis_ferrisk_ingest_processor_lowercase",
    "orvalis_ferrisk_ingest_processor_network_direction",
    "orvalis_ferrisk_ingest_processor_pipeline",
    "orvalis_ferrisk_ingest_processor_registered_domain",
    "orvalis_ferrisk_ingest_processor_remove",
    "orvalis_ferrisk_ingest_processor_rename",
    "orvalis_ferrisk_ingest_processor_script",
    "orvalis_ferrisk_ingest_processor_set",
    "orvalis_ferrisk_ingest_processor_set_security_user",
    "orvalis_ferrisk_ingest_processor_sort",
    "orvalis_ferrisk_ingest_processor_split",
    "orvalis_ferrisk_ingest_processor_trim",
    "orvalis_ferrisk_ingest_processor_uppercase",
    "orvalis_ferrisk_ingest_processor_urldecode",
    "orvalis_ferrisk_ingest_processor_uri_parts",
    "orvalis_ferrisk_ingest_processor_user_agent",
    "orvalis_ferrisk_security_role",
    "orvalis_ferrisk_security_role_mapping",
    "orvalis_ferrisk_security_user",
    "orvalis_ferrisk_snapshot_repository",
    "orvalis_ferrisk_info",
    "orvalis_ferrisk_enrich_policy",
    "orvalis_pravine_action_connector",
    "orvalis_pravine_security_role",
};

// Takes the list by value: the sort works on a copy and the constant lists keep their written
// order.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Holds both implementations to one provider schema: the newer one's block names are checked
// against literals, then the older one's keys against those same names.
TEST(ProviderTest, MetadataAndSchema) {
  provider::Provider p("0.11.14");
  auto ctx = common::Context::Background();
  framework::provider::MetadataResponse md;
  p.Metadata(ctx, {}, &md);
  EXPECT_EQ(md.TypeName, "orvalis");
  EXPECT_EQ(md.Version, "0.11.14");
  framework::provider::SchemaResponse sr;
  p.Schema(ctx, {}, &sr);
  // Configuration goes through blocks alone. The Configure test below relies on this when it gives
  // each attribute of the schema's type an empty list.
  EXPECT_TRUE(sr.Schema.Attributes.empty());
  EXPECT_EQ(sr.Schema.Description, "");
  std::vector<std::string> blocks;
  for (const auto& [name, _] : sr.Schema.Blocks) blocks.push_back(name);
  EXPECT_EQ(blocks, (std::vector<std::string>{"ferrisk", "pravine", "tavrin"}));

  auto older = provider::New("0.11.14");
  std::vector<std::string> keys;
  for (const auto& [name, _] : older->Schema) keys.push_back(name);
  EXPECT_EQ(keys, blocks);
  // The text after << is evaluated only when the check fails, so error() is not asked of a result
  // that is ok.
  EXPECT_TRUE(older->InternalValidate().ok()) << older->InternalValidate().error().message();
  EXPECT_EQ(sdk::schema::DescriptionKind(), sdk::schema::StringKind::StringMarkdown);
}

// Compares whole lists rather than looking names up, so a type that is missing, extra or entered
// twice fails, as does a newer type out of its place.
TEST(ProviderTest, RegistryServesExactlyTheListedTypes) {
  auto ctx = common::Context::Background();
  provider::Provider p("0.11.14");
  std::vector<std::string> newer_resources, newer_data_sources;
  // The newer implementation hands out factories without names. A type's name is learned by making
  // the object and asking for its metadata, with the provider's own type name passed in the
  // request.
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
  // Vector equality includes the order: two swapped factories fail here even though the same types
  // are served.
  EXPECT_EQ(newer_resources, kNewerResources);
  EXPECT_EQ(newer_data_sources, kNewerDataSources);

  auto older = provider::New("0.11.14");
  std::vector<std::string> older_resources, older_data_sources;
  for (const auto& [name, r] : older->ResourcesMap) {
    // A key with a null entry would still pass the name comparison below, so the pointer is
    // checked here, with the name in the message.
    EXPECT_NE(r, nullptr) << name;
    older_resources.push_back(name);
  }
  for (const auto& [name, d] : older->DataSourcesMap) {
    EXPECT_NE(d, nullptr) << name;
    older_data_sources.push_back(name);
  }
  // Iterating the map already gives sorted keys, so only the expected list needs sorting.
  EXPECT_EQ(older_resources, Sorted(kOlderResources));
  EXPECT_EQ(older_data_sources, Sorted(kOlderDataSources));

  // Each type is served by one implementation only.
  for (const auto& n : newer_resources) {
    // Resources are checked against resources and data sources against data sources, so a name
    // used once in each kind is not counted as served twice.
    EXPECT_EQ(older->ResourcesMap.count(n), 0u) << n << " served twice";
  }
  for (const auto& n : newer_data_sources) {
    EXPECT_EQ(older->DataSourcesMap.count(n), 0u) << n << " served twice";
  }
}

// Configures the provider with no block set and follows the result to what resources and data
// sources receive.
TEST(ProviderTest, ConfigureHandsTheHolderToResourcesAndDataSources) {
  provider::Provider p("0.11.14");
  auto ctx = common::Context::Background();
  framework::provider::SchemaResponse sr;
  p.Schema(ctx, {}, &sr);
  namespace tft = tfplugin::tftypes;
  // The configuration is built from the schema's own type, so a block added to the provider is
  // included here without a change to the test.
  tft::Type type = sr.Schema.Type().TerraformType();
  std::map<std::string, tft::Value> attrs;
  // Each block is a list in this type, and an empty list stands for a block that was not written:
  // "ferrisk" becomes an empty list of the ferrisk block's element type.
  for (const auto& [name, t] : type.AttributeTypes()) attrs.emplace(name, tft::Value::List(t.ElementType(), {}));
  framework::provider::ConfigureRequest req;
  req.Config = framework::tfsdk::Config(sr.Schema.Type(), tft::Value::Object(type, attrs));
  framework::provider::ConfigureResponse resp;
  p.Configure(ctx, req, &resp);
  ASSERT_FALSE(resp.Diagnostics.HasError());
  auto [holder, diags] = clients::ConvertProviderData(resp.ResourceData);
  ASSERT_NE(holder, nullptr);
  // Compares the holders themselves, not their contents: both kinds must be given the same one.
  EXPECT_EQ(clients::ConvertProviderData(resp.DataSourceData).first, holder);
  // A missing ferrisk block is no error in Configure, as the check of the diagnostics above shows.
  // It comes up when the client is asked for.
  EXPECT_EQ(holder->GetFKClient().error().message(), "ferrisk client not found");
  EXPECT_EQ(holder->version(), "0.11.14");
}

// A planned value in Terraform's msgpack form (objects as maps, texts as texts).
std::string Planned(const nlohmann::json& value) {
  std::vector<uint8_t> bytes = nlohmann::json::to_msgpack(value);
  // Built from both iterators because the encoding is binary and may contain zero bytes, where a C
  // string would end.
  return std::string(bytes.begin(), bytes.end());
}

// Every text attribute of `block`, single nested objects included, holding "<name>-value".
nlohmann::json EveryText(const google::protobuf::RepeatedPtrField<tfplugin6::Schema::Attribute>& attributes) {
  // Starts as an object, not as null, so a schema without text attributes still encodes as an
  // empty map.
  nlohmann::json out = nlohmann::json::object();
  for (const auto& a : attributes) {
    // The schema carries an attribute's type as JSON, so the text type includes its own quotes. An
    // attribute "name" of that type gets "name-value"; other types are left out of the planned
    // value.
    if (a.type() == "\"string\"") out[a.name()] = a.name() + "-value";
    // Recurses into single nested objects, so a title within data_view is filled in too. Nested
    // lists, sets and maps are passed over, since they would need elements rather than one object.
    if (a.has_nested_type() && a.nested_type().nesting() == tfplugin6::Schema::Object::SINGLE)
      out[a.name()] = EveryText(a.nested_type().attributes());
  }
  return out;
}

// A create whose request went unanswered: every resource type gets advice that names its object
// from an attribute its schema has.
TEST(ProviderTest, EveryCreateCutOffNamesItsObject) {
  auto ctx = common::Context::Background();
  auto factory = provider::ProtoV6ProviderServerFactory(ctx, "0.11.14");
  ASSERT_TRUE(factory.ok()) << factory.error().message();
  auto server = (*factory)();
  tfplugin6::GetProviderSchema::Response schema;
  ASSERT_TRUE(server->GetProviderSchema(ctx, {}, &schema).ok());
  // The server built by the factory must offer the types of both lists together; otherwise the
  // loop below would miss some without failing.
  ASSERT_EQ(schema.resource_schemas_size(), static_cast<int>(kNewerResources.size() + kOlderResources.size()));
  for (const auto& [type, s] : schema.resource_schemas()) {
    // The planned value comes from the type's real schema, so advice that looked for an attribute
    // the schema lacks would find no "-value" text to name the object by. The request and the
    // reason are passed in as plain text.
    auto advice = provider::UnansweredCreateAdvice(type, Planned(EveryText(s.block().attributes())),
                                                   {"POST http://127.0.0.1:1/x"}, "context canceled");
    // An assertion, not an expectation, because the lines below dereference the advice.
    ASSERT_TRUE(advice) << type;
    EXPECT_NE(advice->detail.find("\"POST http://127.0.0.1:1/x\" was sent"), std::string::npos) << advice->detail;
    EXPECT_NE(advice->detail.find("(context canceled)"), std::string::npos) << advice->detail;
    if (type == "orvalis_pravine_import_saved_objects") continue;  // a file, not a named object
    // The cluster's settings are one object, always of that name.
    const std::string named = type == "orvalis_ferrisk_cluster_settings" ? "\"cluster-settings\"" : "-value\"";
    // The search starts at the end of the quoted name, so it does not matter which attribute
    // supplied it: both "name-value" and "label-value" end in the text looked for.
    EXPECT_NE(advice->summary.find(named + " was cut off"), std::string::npos) << type << ": " << advice->summary;
  }
  // A type outside the provider's names gets no advice, even with a name and a sent request.
  EXPECT_FALSE(provider::UnansweredCreateAdvice("other_index", Planned({{"name", "x"}}), {"PUT u"}, ""));
}

TEST(ProviderTest, CreateCutOffSaysHowToAdoptTheObject) {
  using nlohmann::json;
  // Pairs a planned value with phrases the advice must contain. With connector_id set to "hook-1"
  // and no space_id, the import identifier is "default/hook-1"; with connector_id null, the advice
  // must tell how to look the connector up by name instead.
  const struct {
    const char* type;
    json planned;
    // Each phrase is looked for on its own, so neither their order nor the wording between them is
    // checked.
    std::vector<std::string> says;
  } cases[] = {
      {"orvalis_ferrisk_index",
       {{"name", "app-logs"}},
       {"orvalis_ferrisk_index \"app-logs\" was cut off", "identifier \"<cluster_uuid>/app-logs\""}},
      // The identifier Pravine makes: found by its name, or the next apply makes another.
      {"orvalis_pravine_action_connector",
       {{"name", "oncall"}, {"space_id", "ops"}, {"connector_id", nullptr}},
       {"\"oncall\" was cut off", "among the connectors of the Pravine space \"ops\" by its name \"oncall\"",
        "\"ops/<connector id>\"", "the next apply makes another"}},
      {"orvalis_pravine_action_connector",
       {{"name", "oncall"}, {"connector_id", "hook-1"}},
       {"\"hook-1\" was cut off", "identifier \"default/hook-1\""}},
      {"orvalis_pravine_data_view",
       {{"data_view", {{"title", "logs-*"}}}},
       {"\"logs-*\" was cut off", "among the data views of the Pravine space \"default\""}},
      {"orvalis_pravine_synthetics_private_location",
       {{"label", "dc-1"}},
       {"among Pravine's synthetics private locations by its label \"dc-1\""}},
      {"orvalis_tavrin_agent_policy", {{"name", "hosts"}}, {"among Tavrin's agent policies by its name \"hosts\""}},
      {"orvalis_pravine_space", {{"space_id", "team-a"}, {"name", "Team A"}}, {"identifier \"team-a\""}},
      {"orvalis_ferrisk_security_api_key",
       {{"name", "ci key"}},
       {"\"ci key\" was cut off", "find it there by its name and invalidate it"}},
  };
  for (const auto& c : cases) {
    auto advice = provider::UnansweredCreateAdvice(c.type, Planned(c.planned), {"POST u"}, "context canceled");
    ASSERT_TRUE(advice) << c.type;
    // The summary and the detail are searched as one text, so a phrase may be in either. The line
    // break between them keeps a phrase from matching across the two.
    const std::string text = advice->summary + "\n" + advice->detail;
    for (const auto& s : c.says) EXPECT_NE(text.find(s), std::string::npos) << s << " in " << text;
  }
}

}  // namespace
