// The connection blocks in both styles: what each refuses at provider and at resource level, the
// older style's environment defaults, and that both styles declare the same provider block.
#include "internal/connection/connection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "libs/framework/providerserver/providerserver.h"
#include "libs/sdk/schema/core.h"
#include "libs/sdk/schema/grpc_provider.h"
#include "libs/tfplugin/mux/mux.h"
#include "libs/tfplugin/tf5to6/tf5to6.h"

namespace {

namespace tft = tfplugin::tftypes;
namespace fw = framework;
using nlohmann::json;

// Builds a value of the given type from JSON, led by the type: null becomes a typed null, lists
// and objects recurse. A kind without a case here, such as a number, becomes null whatever the
// JSON holds.
tft::Value FromJson(const tft::Type& type, const json& j) {
  if (j.is_null()) return tft::Value::Null(type);
  switch (type.kind()) {
    case tft::Type::Kind::String:
      return tft::Value::String(j.get<std::string>());
    case tft::Type::Kind::Bool:
      return tft::Value::Bool(j.get<bool>());
    case tft::Type::Kind::List: {
      std::vector<tft::Value> elems;
      for (const auto& e : j) elems.push_back(FromJson(type.ElementType(), e));
      return tft::Value::List(type.ElementType(), elems);
    }
    case tft::Type::Kind::Object: {
      std::map<std::string, tft::Value> attrs;
      // The walk goes over the type's attributes, so absent ones end up in the object as null. A
      // name in the JSON that the type lacks is dropped without an error, so a misspelt attribute
      // in a test case would go unnoticed here.
      for (const auto& [name, t] : type.AttributeTypes()) {
        json member = j.contains(name) ? j.at(name) : json();
        // Terraform sends a block that was left out as an empty list, not as null. A list of
        // objects is such a block; a list of strings like endpoints is an attribute and keeps its
        // null.
        if (member.is_null() && t.IsList() && t.ElementType().IsObject()) member = json::array();
        attrs.emplace(name, FromJson(t, member));
      }
      return tft::Value::Object(type, attrs);
    }
    default:
      return tft::Value::Null(type);
  }
}

// ------------------------------------------------------------------ a minimal provider per style

fw::schema::Schema NewerProviderSchema() {
  // Used by NewerProvider and by ValidateNewer, which encodes its config with this schema's type;
  // sharing it keeps the bytes and the server's decoding in step.
  return fw::schema::Schema{.Blocks = {{"ferrisk", connection::GetFkFWConnectionBlock("ferrisk", true)},
                                       {"pravine", connection::GetPvFWConnectionBlock()},
                                       {"tavrin", connection::GetTavrinFWConnectionBlock()}}};
}

// Exists for its ferrisk_connection block: validation needs the type name and the schema, so the
// four operations stay empty.
class Thing : public fw::resource::Resource {
 public:
  void Metadata(const common::Context&, const fw::resource::MetadataRequest& req,
                fw::resource::MetadataResponse* resp) override {
    resp->TypeName = req.ProviderTypeName + "_thing";
  }
  void Schema(const common::Context&, const fw::resource::SchemaRequest&, fw::resource::SchemaResponse* resp) override {
    resp->Schema = fw::schema::Schema{
        .Blocks = {{"ferrisk_connection", connection::GetFkFWConnectionBlock("ferrisk_connection", false)}}};
  }
  void Create(const common::Context&, const fw::resource::CreateRequest&, fw::resource::CreateResponse*) override {}
  void Read(const common::Context&, const fw::resource::ReadRequest&, fw::resource::ReadResponse*) override {}
  void Update(const common::Context&, const fw::resource::UpdateRequest&, fw::resource::UpdateResponse*) override {}
  void Delete(const common::Context&, const fw::resource::DeleteRequest&, fw::resource::DeleteResponse*) override {}
};

class NewerProvider : public fw::provider::Provider {
 public:
  void Metadata(const common::Context&, const fw::provider::MetadataRequest&,
                fw::provider::MetadataResponse* resp) override {
    // With Thing's suffix this gives "orvalis_thing", the type name ValidateNewer asks for.
    resp->TypeName = "orvalis";
  }
  void Schema(const common::Context&, const fw::provider::SchemaRequest&, fw::provider::SchemaResponse* resp) override {
    resp->Schema = NewerProviderSchema();
  }
  void Configure(const common::Context&, const fw::provider::ConfigureRequest&,
                 fw::provider::ConfigureResponse*) override {}
  std::vector<fw::datasource::Factory> DataSources(const common::Context&) override { return {}; }
  std::vector<fw::resource::Factory> Resources(const common::Context&) override {
    return {[] { return std::make_shared<Thing>(); }};
  }
};

// The map keys have to equal the path prefixes in the rules, so "ferrisk" appears both as key and
// as argument.
sdk::schema::SchemaMap OlderProviderSchema() {
  return {{"ferrisk", connection::GetFkConnectionSchema("ferrisk", true)},
          {"pravine", connection::GetPravineConnectionSchema()},
          {"tavrin", connection::GetTavrinConnectionSchema()}};
}
sdk::schema::SchemaMap OlderResourceSchema() {
  return {{"ferrisk_connection", connection::GetFkConnectionSchema("ferrisk_connection", false)}};
}

// Error summaries and warning summaries of validating `config` at one level.
struct Found {
  std::vector<std::string> errors, warnings;
};

// Goes through the provider server: the JSON becomes a typed value, then msgpack in a protocol
// request, and the diagnostics come back in the response. The EXPECT_TRUE checks concern the call
// itself; a refused config is still a successful call that carries error diagnostics.
Found ValidateNewer(bool provider_level, const json& config) {
  fw::providerserver::Server server(std::make_shared<NewerProvider>());
  auto ctx = common::Context::Background();
  google::protobuf::RepeatedPtrField<tfplugin6::Diagnostic> diags;
  if (provider_level) {
    tfplugin6::ValidateProviderConfig::Request req;
    req.mutable_config()->set_msgpack(
        tft::EncodeMsgpack(FromJson(NewerProviderSchema().Type().TerraformType(), config)));
    tfplugin6::ValidateProviderConfig::Response resp;
    EXPECT_TRUE(server.ValidateProviderConfig(ctx, req, &resp).ok());
    diags = resp.diagnostics();
  } else {
    // Has to match what Thing::Schema declares: the config is encoded with this type, and the
    // server decodes it with Thing's.
    fw::schema::Schema s{
        .Blocks = {{"ferrisk_connection", connection::GetFkFWConnectionBlock("ferrisk_connection", false)}}};
    tfplugin6::ValidateResourceConfig::Request req;
    req.set_type_name("orvalis_thing");
    req.mutable_config()->set_msgpack(tft::EncodeMsgpack(FromJson(s.Type().TerraformType(), config)));
    tfplugin6::ValidateResourceConfig::Response resp;
    EXPECT_TRUE(server.ValidateResourceConfig(ctx, req, &resp).ok());
    diags = resp.diagnostics();
  }
  Found f;
  for (const auto& d : diags) {
    (d.severity() == tfplugin6::Diagnostic::ERROR ? f.errors : f.warnings).push_back(d.summary());
  }
  return f;
}

// Calls the library's validation directly, with no server between, on a value of the type the
// schema map itself yields. Both styles are thus fed the same JSON.
Found ValidateOlder(bool provider_level, const json& config) {
  sdk::schema::SchemaMap m = provider_level ? OlderProviderSchema() : OlderResourceSchema();
  auto diags = sdk::schema::ValidateConfig(m, FromJson(sdk::schema::CoreObjectType(m), config));
  Found f;
  for (const auto& d : diags) (d.severity == sdk::diag::Severity::Error ? f.errors : f.warnings).push_back(d.summary);
  return f;
}

// Wraps the attributes into a list of one element under the name used at that level: {"username":
// "u"} for a resource becomes {"ferrisk_connection": [{"username": "u"}]}.
json Fk(bool provider_level, json attrs) {
  return {{provider_level ? "ferrisk" : "ferrisk_connection", json::array({std::move(attrs)})}};
}

// Runs each case in both styles at both levels and checks whether it is refused, not with what
// message. The rows whose columns differ show where the styles part: a lone username passes just
// in the older style at provider level, and client authentication without a bearer token passes in
// the older style at both levels.
TEST(ConnectionSchemaTest, RulesOfBothStyles) {
  struct Case {
    const char* name;
    json block;   // attributes of the one search-engine element; null: a whole config below
    json config;  // used when block is null (other blocks)
    bool newer_provider, newer_resource, older_provider, older_resource;  // refused?
  };
  // The first case is a block without attributes, not a missing block, so the deprecation warning
  // is still expected for it at resource level.
  std::vector<Case> cases = {
      {"empty block", json::object(), {}, false, false, false, false},
      {"username without password", {{"username", "u"}}, {}, true, true, false, true},
      {"password without username", {{"password", "p"}}, {}, true, true, false, true},
      {"username with password", {{"username", "u"}, {"password", "p"}}, {}, false, false, false, false},
      {"api key with username", {{"api_key", "k"}, {"username", "u"}}, {}, true, true, true, true},
      {"api key with bearer token", {{"api_key", "k"}, {"bearer_token", "b"}}, {}, true, true, true, true},
      {"bearer token with password", {{"bearer_token", "b"}, {"password", "p"}}, {}, true, true, true, true},
      {"client authentication without bearer token", {{"fk_client_authentication", "s"}}, {}, true, true, false, false},
      {"client authentication with bearer token",
       {{"fk_client_authentication", "s"}, {"bearer_token", "b"}},
       {},
       false,
       false,
       false,
       false},
      {"ca file with ca data", {{"ca_file", "/a"}, {"ca_data", "x"}}, {}, true, true, true, true},
      {"cert file with ca data",
       {{"cert_file", "/c"}, {"key_file", "/k"}, {"ca_data", "x"}},
       {},
       false,
       false,
       false,
       false},
      {"cert file with cert data",
       {{"cert_file", "/c"}, {"key_file", "/k"}, {"cert_data", "x"}, {"key_data", "y"}},
       {},
       true,
       true,
       true,
       true},
      {"cert file without key file", {{"cert_file", "/c"}}, {}, true, true, true, true},
      {"key data without cert data", {{"key_data", "y"}}, {}, true, true, true, true},
  };
  for (const auto& tc : cases) {
    for (bool provider_level : {true, false}) {
      SCOPED_TRACE(std::string(tc.name) + (provider_level ? " (provider)" : " (resource)"));
      json config = Fk(provider_level, tc.block);
      Found newer = ValidateNewer(provider_level, config);
      Found older = ValidateOlder(provider_level, config);
      EXPECT_EQ(!newer.errors.empty(), provider_level ? tc.newer_provider : tc.newer_resource)
          << ::testing::PrintToString(newer.errors);
      EXPECT_EQ(!older.errors.empty(), provider_level ? tc.older_provider : tc.older_resource)
          << ::testing::PrintToString(older.errors);
      // Only a resource's block is deprecated.
      auto deprecated = [](const Found& f) {
        for (const auto& w : f.warnings) {
          // Leaving off the first letter matches both "Deprecated" and "deprecated", so the styles
          // may word the warning differently.
          if (w.find("eprecated") != std::string::npos) return true;
        }
        return false;
      };
      // This is checked for refused configs as well, so an error must not suppress the deprecation
      // warning.
      EXPECT_EQ(deprecated(newer), !provider_level) << ::testing::PrintToString(newer.warnings);
      EXPECT_EQ(deprecated(older), !provider_level) << ::testing::PrintToString(older.warnings);
    }
  }
}

TEST(ConnectionSchemaTest, ItemLimitsAndPravineTavrinRules) {
  // Two empty elements break no rule between attributes, so the errors come from the limit of one:
  // SizeAtMost in the newer style, MaxItems in the older.
  json two_fk = {{"ferrisk", json::array({json::object(), json::object()})}};
  EXPECT_FALSE(ValidateNewer(true, two_fk).errors.empty());
  EXPECT_FALSE(ValidateOlder(true, two_fk).errors.empty());
  // One pravine element with two endpoints: the newer style sets no limit on that list, the older
  // one allows a single entry.
  json two_endpoints = {{"pravine", {{{"endpoints", {"http://a:1", "http://b:2"}}}}}};
  EXPECT_TRUE(ValidateNewer(true, two_endpoints).errors.empty());
  EXPECT_FALSE(ValidateOlder(true, two_endpoints).errors.empty());
  for (const char* block : {"pravine", "tavrin"}) {
    SCOPED_TRACE(block);
    // Username and password are given together so that their pairing holds and an error has to
    // come from the rule on api_key.
    json key_and_user = {{block, {{{"api_key", "k"}, {"username", "u"}, {"password", "p"}}}}};
    EXPECT_FALSE(ValidateNewer(true, key_and_user).errors.empty());
    // The older-style Tavrin block has no rule on its API key.
    EXPECT_EQ(ValidateOlder(true, key_and_user).errors.empty(), std::string(block) == "tavrin");
    // The pairing applies in both styles here, unlike in the older Ferrisk provider block, because
    // these blocks have no environment defaults to supply the other half.
    json user_only = {{block, {{{"username", "u"}}}}};
    EXPECT_FALSE(ValidateNewer(true, user_only).errors.empty());
    EXPECT_FALSE(ValidateOlder(true, user_only).errors.empty());
  }
}

TEST(ConnectionSchemaTest, OlderStyleEnvironmentDefaultsAtProviderLevelOnly) {
  // Plans a new object, with a null prior state, from a block without attributes and reads one
  // attribute back, so a value seen here comes from a default. The schema is built anew on each
  // call, after the caller has changed the environment.
  auto read = [](bool provider_level, const char* attr) {
    auto m = std::make_shared<sdk::schema::SchemaMap>(provider_level ? OlderProviderSchema() : OlderResourceSchema());
    const char* key = provider_level ? "ferrisk" : "ferrisk_connection";
    tft::Value config = FromJson(sdk::schema::CoreObjectType(*m), Fk(provider_level, json::object()));
    sdk::diag::Diagnostics d;
    tft::Value planned = sdk::schema::PlanFromConfig(m, config, d);
    EXPECT_FALSE(d.HasError());
    sdk::schema::ResourceData data(m, tft::Value::Null(sdk::schema::CoreObjectType(*m)), config, planned);
    return data.GetOkExists(std::string(key) + ".0." + attr);
  };
  // The variable stays set for both reads below: the provider block picks it up, the resource
  // block does not.
  setenv("FERRISK_USERNAME", "env-user", 1);
  EXPECT_EQ(read(true, "username").first.AsString(), "env-user");
  EXPECT_EQ(read(false, "username").first.AsString(), "");
  // A text that is no boolean is ignored: the fallback applies and planning goes on.
  const std::vector<std::pair<const char*, bool>> insecure_cases = {
      {nullptr, false}, {"true", true}, {"1", true},   {"T", true}, {"False", false},
      {"0", false},     {"yes", false}, {"on", false}, {"", false},
  };
  // Rows that expect false get there in two ways: "False" and "0" are read as booleans, while
  // "yes", "on", the empty text and an unset variable end in the fallback. The value cannot tell
  // these apart, but the HasError check inside read fails if a bad text became an error.
  for (const auto& [text, want] : insecure_cases) {
    SCOPED_TRACE(text ? text : "unset");
    if (text) {
      setenv("FERRISK_INSECURE", text, 1);
    } else {
      unsetenv("FERRISK_INSECURE");
    }
    auto [insecure, present] = read(true, "insecure");
    // The kind is checked first, since a default handed on as raw text would be a string.
    EXPECT_EQ(insecure.kind(), sdk::schema::Dyn::Kind::Bool);
    EXPECT_EQ(insecure.AsBool(), want);
  }
  // The environment belongs to the process, so a variable left set would leak into later tests.
  unsetenv("FERRISK_INSECURE");
  setenv("FERRISK_USERNAME", "", 1);
  EXPECT_EQ(read(true, "username").first.AsString(), "");
  unsetenv("FERRISK_USERNAME");
  // Looks at the schema itself: a resource's attribute must have no default function, not merely
  // one that returns nothing.
  EXPECT_EQ(connection::GetFkConnectionSchema("ferrisk", false).Elem.resource()->Schema.at("username").DefaultFunc,
            nullptr);
}

TEST(ConnectionSchemaTest, DescriptionsAndBothStylesDeclareOneProviderBlock) {
  EXPECT_EQ(connection::GetFkConnectionSchema("ferrisk", true).Description, "Ferrisk connection configuration block. ");
  EXPECT_EQ(connection::GetFkConnectionSchema("ferrisk_connection", false).Description,
            std::string("Ferrisk connection configuration block. ") + connection::kFerriskConnectionDeprecation);
  // The newer style keeps the deprecation in a field of its own, where the older one also appends
  // it to the description.
  EXPECT_EQ(connection::GetFkFWConnectionBlock("ferrisk", true).DeprecationMessage, "");
  EXPECT_EQ(connection::GetFkFWConnectionBlock("x", false).DeprecationMessage,
            connection::kFerriskConnectionDeprecation);

  // The newer blocks fill MarkdownDescription, and the protocol sends a kind along with the
  // description, so the older style is switched to markdown before its schema is produced.
  sdk::schema::SetDescriptionKind(sdk::schema::StringKind::StringMarkdown);
  auto sdk_provider = std::make_shared<sdk::schema::Provider>();
  sdk_provider->Schema = OlderProviderSchema();
  // The older server speaks protocol 5; it is lifted to 6 so that both answers have the same
  // message type and can be compared.
  auto older = tfplugin::tf5to6::UpgradeServer(sdk::schema::NewGRPCProviderServer(sdk_provider));
  fw::providerserver::Server newer(std::make_shared<NewerProvider>());
  auto ctx = common::Context::Background();
  tfplugin6::GetProviderSchema::Response a, b;
  ASSERT_TRUE(newer.GetProviderSchema(ctx, {}, &a).ok());
  ASSERT_TRUE(older->GetProviderSchema(ctx, {}, &b).ok());
  EXPECT_EQ(tfplugin::mux::SchemaDifference(a.provider(), b.provider()), "");
  std::vector<std::string> blocks;
  for (const auto& nb : a.provider().block().block_types()) blocks.push_back(nb.type_name());
  EXPECT_EQ(blocks, (std::vector<std::string>{"ferrisk", "pravine", "tavrin"}));
  EXPECT_EQ(a.provider().block().attributes_size(), 0);
}

}  // namespace
