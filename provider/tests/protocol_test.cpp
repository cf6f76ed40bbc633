// The real binary as Terraform drives it: the provider schema that both implementations agree on,
// and configuring with good and bad blocks.
#include <gtest/gtest.h>

#include <cstdio>

#include "libs/tfplugin/testclient/testclient.h"
#include "provider/provider.h"

namespace {

namespace tft = tfplugin::tftypes;
using tfplugin::testclient::ProviderProcess;

// A provider configuration: `blocks` maps a block name to the attributes of its one element.
std::string ProviderConfig(const std::map<std::string, std::map<std::string, tft::Value>>& blocks) {
  // The type comes from a Provider made inside the test, not from the running binary, so the
  // encoded value follows the schema in the source without a second list of attributes to
  // maintain.
  provider::Provider p("test");
  framework::provider::SchemaResponse sr;
  p.Schema(common::Context::Background(), {}, &sr);
  tft::Type type = sr.Schema.Type().TerraformType();
  std::map<std::string, tft::Value> top;
  // Walks the schema's names, not those in `blocks`, so a misspelt block or attribute name in a
  // test is silently left out instead of failing.
  for (const auto& [name, list] : type.AttributeTypes()) {
    const tft::Type& elem = list.ElementType();
    auto it = blocks.find(name);
    if (it == blocks.end()) {
      // A block the user did not write is an empty list in Terraform's encoding, not null.
      top.emplace(name, tft::Value::List(elem, {}));
      continue;
    }
    std::map<std::string, tft::Value> attrs;
    // An object value needs all the attributes of its type, so those not given become typed nulls.
    // With only "username" set in "ferrisk", the other twelve are null.
    for (const auto& [attr, t] : elem.AttributeTypes()) {
      auto set = it->second.find(attr);
      attrs.emplace(attr, set == it->second.end() ? tft::Value::Null(t) : set->second);
    }
    top.emplace(name, tft::Value::List(elem, {tft::Value::Object(elem, attrs)}));
  }
  return tft::EncodeMsgpack(tft::Value::Object(type, top));
}

// Starts the provider binary with the caller's environment entries, followed by the seven FERRISK_
// variables with no value, so that settings in the developer's shell do not decide the outcome of
// a test.
std::unique_ptr<ProviderProcess> Start(std::vector<std::pair<std::string, std::optional<std::string>>> env = {}) {
  tfplugin::testclient::StartOptions opts;
  opts.env = std::move(env);
  for (const char* v : {"FERRISK_USERNAME", "FERRISK_PASSWORD", "FERRISK_API_KEY", "FERRISK_ENDPOINTS",
                        "FERRISK_INSECURE", "FERRISK_BEARER_TOKEN", "FERRISK_FK_CLIENT_AUTHENTICATION"}) {
    opts.env.emplace_back(v, std::nullopt);
  }
  auto p = ProviderProcess::Start(opts);
  EXPECT_TRUE(p.ok()) << (p.ok() ? "" : p.error().message());
  // A failed start has already been recorded by the EXPECT above, but the test continues, so
  // callers must check for null before using the pointer.
  return p.ok() ? std::move(p.value()) : nullptr;
}

// Checks only that the call itself went through. Errors in the configuration come back as
// diagnostics inside the response, and the caller has to look at them.
tfplugin6::ConfigureProvider::Response Configure(const ProviderProcess& p, const std::string& msgpack) {
  tfplugin6::ConfigureProvider::Request req;
  req.set_terraform_version("1.9.0");
  req.mutable_config()->set_msgpack(msgpack);
  tfplugin6::ConfigureProvider::Response resp;
  grpc::Status st = p.Call(&tfplugin6::Provider::Stub::ConfigureProvider, req, &resp);
  EXPECT_TRUE(st.ok()) << st.error_message();
  return resp;
}

TEST(ProtocolTest, ProviderSchemaHasExactlyTheThreeBlocks) {
  auto p = Start();
  ASSERT_TRUE(p);
  auto schema = p->GetProviderSchema();
  ASSERT_TRUE(schema.ok()) << schema.error().message();
  // The multiplexing server reports differing provider schemas of the two implementations here.
  for (const auto& d : schema->diagnostics()) ADD_FAILURE() << d.summary() << ": " << d.detail();
  const auto& block = schema->provider().block();
  EXPECT_EQ(block.attributes_size(), 0);
  std::map<std::string, std::set<std::string>> blocks;
  for (const auto& nb : block.block_types()) {
    // ProviderConfig depends on this nesting: it asks each block type for its element type and
    // wraps the attributes in a list.
    EXPECT_EQ(nb.nesting(), tfplugin6::Schema::NestedBlock::LIST) << nb.type_name();
    for (const auto& a : nb.block().attributes()) blocks[nb.type_name()].insert(a.name());
  }
  // operator[] adds a missing key, so an absent block shows up here as an empty set that differs
  // from the expected names.
  EXPECT_EQ(blocks["ferrisk"], (std::set<std::string>{"api_key", "bearer_token", "ca_data", "ca_file", "cert_data",
                                                      "cert_file", "endpoints", "fk_client_authentication", "insecure",
                                                      "key_data", "key_file", "password", "username"}));
  EXPECT_EQ(blocks["pravine"],
            (std::set<std::string>{"api_key", "ca_certs", "endpoints", "insecure", "password", "username"}));
  EXPECT_EQ(blocks["tavrin"],
            (std::set<std::string>{"api_key", "ca_certs", "endpoint", "insecure", "password", "username"}));
  // After the lookups above the three expected keys exist in any case, so this catches an
  // additional block with attributes, not a missing one.
  EXPECT_EQ(blocks.size(), 3u);
  EXPECT_TRUE(p->Shutdown().ok());
}

TEST(ProtocolTest, ConfigureDiagnostics) {
  std::string not_a_cert = ::testing::TempDir() + "coreconfig_protocol_ca.pem";
  FILE* f = std::fopen(not_a_cert.c_str(), "w");
  // The file can be read but holds no PEM data, so it gets past opening and fails later, when the
  // client is made. Adding ".missing" to its path gives the case where opening fails.
  std::fputs("no certificate here\n", f);
  std::fclose(f);
  // A distinctive value, so that finding it in the output can only mean that a credential was
  // printed.
  const std::string kSecret = "pw-that-must-not-leak-7731";

  // Trace logging makes the provider write as much as it can, which gives the leak check at the
  // end the most output to search.
  auto p = Start({{"TF_LOG", "TRACE"}, {"TF_LOG_PROVIDER", "TRACE"}});
  ASSERT_TRUE(p);

  // Validation: the newer-style block wants a password with the user name.
  tfplugin6::ValidateProviderConfig::Request vreq;
  vreq.mutable_config()->set_msgpack(ProviderConfig({{"ferrisk", {{"username", tft::Value::String("u")}}}}));
  tfplugin6::ValidateProviderConfig::Response vresp;
  ASSERT_TRUE(p->Call(&tfplugin6::Provider::Stub::ValidateProviderConfig, vreq, &vresp).ok());
  // One error among the diagnostics is enough; its wording is not checked.
  bool refused = false;
  for (const auto& d : vresp.diagnostics()) refused = refused || d.severity() == tfplugin6::Diagnostic::ERROR;
  EXPECT_TRUE(refused);

  struct Case {
    const char* name;
    std::map<std::string, std::map<std::string, tft::Value>> blocks;
    std::string summary, detail_prefix;  // empty: no diagnostics
  };
  // The cases run in order against one process, so it is configured again after failures. No
  // engine is started, so the third case also shows that configuring needs no reply from one.
  std::vector<Case> cases = {
      {"unreadable CA file stops the newer style, the older one is not configured",
       {{"ferrisk", {{"ca_file", tft::Value::String(not_a_cert + ".missing")}}}},
       "Unable to read CA file",
       "open " + not_a_cert + ".missing"},
      {"a client that cannot be made",
       {{"ferrisk", {{"ca_file", tft::Value::String(not_a_cert)}}}},
       "Failed to create API client",
       "Unable to create Ferrisk client: "},
      {"credentials and endpoints configure both implementations",
       {{"ferrisk",
         {{"username", tft::Value::String("admin")},
          {"password", tft::Value::String(kSecret)},
          {"endpoints", tft::Value::List(tft::Type::String(), {tft::Value::String("http://127.0.0.1:1")})}}},
        {"pravine", {{"api_key", tft::Value::String(kSecret)}}}},
       "",
       ""},
      {"no blocks at all", {}, "", ""},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto resp = Configure(*p, ProviderConfig(tc.blocks));
    if (tc.summary.empty()) {
      for (const auto& d : resp.diagnostics()) ADD_FAILURE() << d.summary() << ": " << d.detail();
      continue;
    }
    // Exactly one: if the older provider were configured after the newer one had failed, it could
    // add a diagnostic of its own.
    ASSERT_EQ(resp.diagnostics_size(), 1);
    EXPECT_EQ(resp.diagnostics(0).severity(), tfplugin6::Diagnostic::ERROR);
    EXPECT_EQ(resp.diagnostics(0).summary(), tc.summary);
    // rfind with position 0 can match only at the start, so this is a "starts with" test. It
    // leaves the rest of the detail, which comes from the underlying error, open.
    EXPECT_EQ(resp.diagnostics(0).detail().rfind(tc.detail_prefix, 0), 0u) << resp.diagnostics(0).detail();
  }
  // Shutting down first lets the search below include what the provider writes while it stops. The
  // third case has sent the value both as a password and as an API key.
  EXPECT_TRUE(p->Shutdown().ok());
  EXPECT_EQ(p->Stderr().find(kSecret), std::string::npos);
  EXPECT_EQ(p->Stdout().find(kSecret), std::string::npos);
}

}  // namespace
