// The configuration builder: provider blocks and environment variables against the client settings,
// through both front doors.
#include "internal/clients/config/config.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "internal/connection/connection.h"
#include "libs/sdk/schema/core.h"
#include "libs/tfplugin/testclient/testclient.h"

namespace {

namespace tft = tfplugin::tftypes;
using nlohmann::json;

// clang-format off
const char* const kVariables[] = {
    "FERRISK_USERNAME", "FERRISK_PASSWORD", "FERRISK_API_KEY", "FERRISK_BEARER_TOKEN",
    "FERRISK_FK_CLIENT_AUTHENTICATION", "FERRISK_ENDPOINTS", "FERRISK_INSECURE", "PRAVINE_USERNAME",
    "PRAVINE_PASSWORD", "PRAVINE_API_KEY", "PRAVINE_ENDPOINT", "PRAVINE_CA_CERTS", "PRAVINE_INSECURE",
    "TAVRIN_ENDPOINT", "TAVRIN_USERNAME", "TAVRIN_PASSWORD", "TAVRIN_API_KEY", "TAVRIN_CA_CERTS", "TF_LOG",
    "FERRISK_URL"};
// clang-format on

// Stands for a value not yet known, at any place of a block.
const char* const kUnknown = "(known after apply)";

// A Terraform value of `type` from JSON; absent members are null, blocks absent are empty.
tft::Value FromJson(const tft::Type& type, const json& j) {
  // Null is settled before any typed read, because j.get on a JSON null would throw. A member the
  // block leaves out arrives here as null too, as does a null inside a list.
  if (j.is_null()) return tft::Value::Null(type);
  // The marker is tested before the type is looked at, so it can replace a string, a whole list or
  // a single element. A test can therefore not use this exact text as an ordinary string value.
  if (j.is_string() && j.get<std::string>() == kUnknown) return tft::Value::Unknown(type);
  switch (type.kind()) {
    case tft::Type::Kind::String:
      return tft::Value::String(j.get<std::string>());
    case tft::Type::Kind::Bool:
      return tft::Value::Bool(j.get<bool>());
    case tft::Type::Kind::Number:
      return tft::Value::Number(j.get<int64_t>());
    case tft::Type::Kind::List: {
      std::vector<tft::Value> elems;
      for (const auto& e : j) elems.push_back(FromJson(type.ElementType(), e));
      return tft::Value::List(type.ElementType(), elems);
    }
    case tft::Type::Kind::Object: {
      std::map<std::string, tft::Value> attrs;
      // The walk follows the attributes of the type, not the members of the JSON, so the object
      // comes out complete. The price is that a JSON key the type does not have is dropped without
      // a message: check the spelling when a new case seems to have no effect.
      for (const auto& [name, t] : type.AttributeTypes()) {
        json member = j.contains(name) ? j.at(name) : json();
        // A list of objects is taken to be a block, and Terraform hands over a missing block as an
        // empty list. A list of strings such as ca_certs stays null, which keeps "not set" apart
        // from "set to nothing".
        if (member.is_null() && t.IsList() && t.ElementType().IsObject()) member = json::array();
        attrs.emplace(name, FromJson(t, member));
      }
      return tft::Value::Object(type, attrs);
    }
    default:
      ADD_FAILURE() << "unexpected type";
      return tft::Value::Null(type);
  }
}

enum class Style { Newer, Older };
const char* Name(Style s) { return s == Style::Newer ? "newer" : "older"; }

// The outcome of one build: settings or the first error's summary and detail.
struct Outcome {
  // Engaged only when the builder reported no error, so has_value() is the test for success. Both
  // builders fill this one form, which lets the cases ignore that the two diagnostic types differ.
  std::optional<clients::config::Client> client;
  std::string summary, detail;
  size_t diagnostics = 0;  // of any severity
};

// Takes the path of the newer door: the JSON becomes a value of the schema's own type, the value
// is decoded into the ProviderConfiguration model, and its three block vectors go to
// NewFromFramework. Variables must be set before the call, since the builder reads them while it
// runs.
Outcome BuildNewer(const json& block) {
  // The block names here have to agree with the field names that ProviderConfiguration declares,
  // because decoding pairs the two by name.
  framework::schema::Schema s{.Blocks = {{"ferrisk", connection::GetFkFWConnectionBlock("ferrisk", true)},
                                         {"pravine", connection::GetPvFWConnectionBlock()},
                                         {"tavrin", connection::GetTavrinFWConnectionBlock()}}};
  framework::tfsdk::Config cfg(s.Type(), FromJson(s.Type().TerraformType(), block));
  clients::config::ProviderConfiguration model;
  auto ctx = common::Context::Background();
  auto read = cfg.Get(ctx, &model);
  // A decoding error is a mistake in the test's block, not a result under test, so it fails here
  // and does not reach the outcome's summary. The message is guarded because read[0] does not
  // exist when there are no diagnostics.
  EXPECT_FALSE(read.HasError()) << (read.empty() ? "" : read[0].Summary + ": " + read[0].Detail);
  auto [client, diags] = clients::config::NewFromFramework(ctx, model.Ferrisk, model.Pravine, model.Tavrin, "1.2.3");
  Outcome out;
  // Warnings from decoding count as well, so a test that expects 0 diagnostics covers both steps.
  out.diagnostics = read.size() + diags.size();
  if (diags.HasError()) {
    out.summary = diags[0].Summary;
    out.detail = diags[0].Detail;
  } else {
    out.client = std::move(client);
  }
  return out;
}

// Takes the path of the older door: schema map, JSON value, plan, ResourceData, then NewFromSDK.
// Variables have to be set before this call and not just before the last step, because the schema
// made at the top already turns some of them into defaults.
Outcome BuildOlder(const json& block) {
  auto m = std::make_shared<sdk::schema::SchemaMap>(
      sdk::schema::SchemaMap{{"ferrisk", connection::GetFkConnectionSchema("ferrisk", true)},
                             {"pravine", connection::GetPravineConnectionSchema()},
                             {"tavrin", connection::GetTavrinConnectionSchema()}});
  // The type comes from the same map that ResourceData receives below, so configuration, plan and
  // schema agree on their shape.
  tft::Type type = sdk::schema::CoreObjectType(*m);
  tft::Value config = FromJson(type, block);
  sdk::diag::Diagnostics pd;
  tft::Value planned = sdk::schema::PlanFromConfig(m, config, pd);
  EXPECT_FALSE(pd.HasError());
  // The prior state is null, which is how Terraform describes something that does not exist yet;
  // what the builder reads comes from the configuration and the plan.
  sdk::schema::ResourceData d(m, tft::Value::Null(type), config, planned);
  // The last argument has to equal the key of the search-engine block in the map above, as the
  // builder finds the block by that name.
  auto [client, diags] = clients::config::NewFromSDK(d, "1.2.3", "ferrisk");
  Outcome out;
  out.diagnostics = pd.size() + diags.size();
  if (diags.HasError()) {
    out.summary = diags[0].summary;
    out.detail = diags[0].detail;
  } else {
    out.client = std::move(client);
  }
  return out;
}

class ConfigTest : public ::testing::Test {
 protected:
  // Clearing before the test keeps variables of the calling shell out of the results; clearing
  // after it keeps this test's variables from the next. Earlier values are not restored.
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  static void Clear() {
    // The variables are removed, not set to empty text: a credential variable that is present but
    // empty still overrides the block.
    for (const char* v : kVariables) unsetenv(v);
  }
  std::string TempFile(const std::string& name, const std::string& content) {
    std::string path = ::testing::TempDir() + "coreconfig_" + name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when the path is returned. Binary mode keeps the bytes as given on
    // platforms that translate line ends.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
};

using Check = std::function<void(Style, const clients::config::Client&)>;
// One case describes one block and one environment, and is run through both doors; where they
// differ, the check asks for the style and picks the expected value.
struct Case {
  const char* name;
  // The whole provider block, in which each inner block is an array of objects. In {{{"insecure",
  // true}}} the innermost braces make a key and value, the next pair the object and the outer pair
  // the array, which gives [{"insecure": true}].
  json block;
  std::vector<std::pair<const char*, const char*>> env;
  // Called only after a successful build. An ASSERT inside it leaves the check alone, not the loop
  // over the cases.
  Check check;
  // The older-style provider schema turns FERRISK_* values into attribute defaults, so a variable
  // that is no boolean already fails there; such cases run the newer style only.
  bool older = true;
};

// Has three answers: none when there is no HTTP transport or it has no TLS settings, otherwise the
// flag itself. That separates "verification explicitly left on" (false) from "TLS never touched"
// (none). A null Transport is fine, since casting a null pointer gives null.
std::optional<bool> SkipVerify(const ferriskclient::Config& c) {
  auto t = std::dynamic_pointer_cast<quenmartransport::HTTPTransport>(c.Transport);
  if (!t || !t->TLS) return std::nullopt;
  return t->TLS->InsecureSkipVerify;
}

TEST_F(ConfigTest, BlocksAndEnvironmentGiveSettings) {
  // Built with explicit array and object calls, because nested empty braces would not say which of
  // the two is meant. A block that is present but empty is enough to engage Client::Ferrisk.
  const json kEmptyFk = {{"ferrisk", json::array({json::object()})}};
  std::vector<Case> cases = {
      {"no ferrisk block: variables reach Pravine and Tavrin only",
       json::object(),
       {{"FERRISK_USERNAME", "eu"}, {"FERRISK_PASSWORD", "ep"}, {"FERRISK_ENDPOINTS", "http://x:1"}},
       [](Style, const clients::config::Client& c) {
         EXPECT_FALSE(c.Ferrisk.has_value());
         EXPECT_EQ(c.Pravine.Username, "eu");
         EXPECT_EQ(c.Pravine.Password, "ep");
         EXPECT_EQ(c.PravineOapi.Username, "eu");
         EXPECT_EQ(c.Tavrin.Password, "ep");
         EXPECT_EQ(c.UserAgent, "orvalis-terraform-provider/1.2.3");
       }},
      {"empty ferrisk block: a configuration with the user agent only",
       kEmptyFk,
       {},
       [](Style, const clients::config::Client& c) {
         ASSERT_TRUE(c.Ferrisk.has_value());
         EXPECT_TRUE(c.Ferrisk->Addresses.empty());
         // The exact count shows that unset tokens add no header at all, not even one with an
         // empty value.
         ASSERT_EQ(c.Ferrisk->Header.size(), 1u);
         EXPECT_EQ(c.Ferrisk->Header.Get("User-Agent"), "orvalis-terraform-provider/1.2.3");
         // With no TLS setting given, no transport is made; a transport with default settings
         // would fail here.
         EXPECT_EQ(c.Ferrisk->Transport, nullptr);
         EXPECT_FALSE(c.Ferrisk->CACert.has_value());
         EXPECT_FALSE(c.Ferrisk->EnableDebugLogger);
       }},
      {"a present empty credential variable clears the block's",
       {{"ferrisk", {{{"username", "bu"}, {"password", "bp"}}}}},
       {{"FERRISK_USERNAME", ""}},
       [](Style, const clients::config::Client& c) {
         EXPECT_EQ(c.Ferrisk->Username, "");
         EXPECT_EQ(c.Ferrisk->Password, "bp");
         // Inheritance comes after the override: "bu" from the block becomes "" through the
         // variable, and it is that "" which Pravine receives, not the block's text.
         EXPECT_EQ(c.Pravine.Username, "");
         EXPECT_EQ(c.Pravine.Password, "bp");
       }},
      {"an empty token variable leaves the block's token; headers get their schemes",
       {{"ferrisk", {{{"bearer_token", "blk"}, {"fk_client_authentication", "shh"}}}}},
       {{"FERRISK_BEARER_TOKEN", ""}},
       [](Style, const clients::config::Client& c) {
         // Block and environment hold the bare token and the builder puts the scheme in front, so
         // "blk" becomes "Bearer blk". A token written with its scheme would not fit this rule.
         EXPECT_EQ(c.Ferrisk->Header.Get("Authorization"), "Bearer blk");
         EXPECT_EQ(c.Ferrisk->Header.Get("Fk-Client-Authentication"), "SharedSecret shh");
       }},
      {"token variables replace the block's",
       {{"ferrisk", {{{"bearer_token", "blk"}}}}},
       {{"FERRISK_BEARER_TOKEN", "env"}},
       [](Style, const clients::config::Client& c) {
         EXPECT_EQ(c.Ferrisk->Header.Get("Authorization"), "Bearer env");
       }},
      {"client authentication from the environment alone",
       kEmptyFk,
       {{"FERRISK_FK_CLIENT_AUTHENTICATION", "s3"}},
       [](Style, const clients::config::Client& c) {
         // Header lookup does not depend on letter case: the case above reads the same header as
         // Fk-Client-Authentication.
         EXPECT_EQ(c.Ferrisk->Header.Get("FK-Client-Authentication"), "SharedSecret s3");
         EXPECT_FALSE(c.Ferrisk->Header.Has("Authorization"));
       }},
      {"endpoint variable split and trimmed over the block's list",
       {{"ferrisk", {{{"endpoints", {"http://a:1", "http://b:2", "http://c:3"}}}}}},
       {{"FERRISK_ENDPOINTS", " http://x:1 ,\thttp://y:2 "}},
       [](Style, const clients::config::Client& c) {
         EXPECT_EQ(c.Ferrisk->Addresses, (std::vector<std::string>{"http://x:1", "http://y:2"}));
       }},
      {"an empty endpoint variable gives one empty address",
       {{"ferrisk", {{{"endpoints", {"http://a:1"}}}}}},
       {{"FERRISK_ENDPOINTS", ""}},
       [](Style, const clients::config::Client& c) {
         EXPECT_EQ(c.Ferrisk->Addresses, (std::vector<std::string>{""}));
       }},
      {"the block's endpoints in order",
       {{"ferrisk", {{{"endpoints", {"http://a:1", "http://b:2", "http://c:3"}}}}}},
       {},
       [](Style, const clients::config::Client& c) {
         EXPECT_EQ(c.Ferrisk->Addresses, (std::vector<std::string>{"http://a:1", "http://b:2", "http://c:3"}));
       }},
      {"insecure from the block",
       {{"ferrisk", {{{"insecure", true}}}}},
       {},
       [](Style, const clients::config::Client& c) { EXPECT_EQ(SkipVerify(*c.Ferrisk), std::optional<bool>(true)); }},
      {"a false boolean variable keeps verification on",
       {{"ferrisk", {{{"insecure", true}}}}},
       {{"FERRISK_INSECURE", "false"}},
       [](Style, const clients::config::Client& c) { EXPECT_EQ(SkipVerify(*c.Ferrisk), std::optional<bool>(false)); }},
      {"a non-boolean variable is ignored",
       kEmptyFk,
       {{"FERRISK_INSECURE", "yes"}},
       [](Style, const clients::config::Client& c) { EXPECT_EQ(SkipVerify(*c.Ferrisk), std::nullopt); },
       false},
      {"CA data becomes the CA certificate",
       {{"ferrisk", {{{"ca_data", "PEM TEXT"}}}}},
       {},
       [](Style, const clients::config::Client& c) {
         // The text is no valid certificate, and the build still succeeds: CA data is handed on as
         // it stands and not parsed by the builder.
         EXPECT_EQ(c.Ferrisk->CACert, std::optional<std::string>("PEM TEXT"));
       }},
      {"older style reads user and password only without an API key",
       {{"ferrisk", {{{"api_key", "k"}, {"username", "bu"}, {"password", "bp"}}}}},
       {{"FERRISK_PASSWORD", "ep"}},
       [](Style s, const clients::config::Client& c) {
         EXPECT_EQ(c.Ferrisk->APIKey, "k");
         // With an API key in the block the older door skips the block's user and password, so the
         // user stays empty, while the newer door copies "bu". The password is "ep" in both,
         // because the environment is applied after the block whether or not a key is there.
         EXPECT_EQ(c.Ferrisk->Username, s == Style::Older ? "" : "bu");
         EXPECT_EQ(c.Ferrisk->Password, "ep");
       }},
      {"Pravine address is the first endpoint; Pravine values replace inherited credentials",
       {{"ferrisk", {{{"username", "fu"}, {"password", "fp"}}}},
        {"pravine", {{{"endpoints", {"http://p1:5601", "http://p2:5601"}}, {"username", "pu"}}}}},
       {},
       [](Style, const clients::config::Client& c) {
         EXPECT_EQ(c.Pravine.Address, "http://p1:5601");
         EXPECT_EQ(c.PravineOapi.URL, "http://p1:5601");
         EXPECT_EQ(c.Pravine.Username, "pu");
         // Credentials are inherited field by field: the pravine block replaces "fu" by "pu" but
         // gives no password, so "fp" from the search engine remains.
         EXPECT_EQ(c.Pravine.Password, "fp");
         EXPECT_EQ(c.Tavrin.URL, "http://p1:5601");
         // Tavrin starts from the finished Pravine OpenAPI settings and hence gets "pu", not the
         // "fu" that Pravine itself started from.
         EXPECT_EQ(c.Tavrin.Username, "pu");
       }},
      {"older style applies Pravine variables only with a pravine block",
       json::object(),
       {{"PRAVINE_ENDPOINT", "http://env:5601"}, {"PRAVINE_INSECURE", "true"}},
       [](Style s, const clients::config::Client& c) {
         // Without a pravine block the older door skips the whole Pravine step, its environment
         // overrides included. The newer door applies the overrides regardless of the block.
         EXPECT_EQ(c.Pravine.Address, s == Style::Older ? "" : "http://env:5601");
         EXPECT_EQ(c.PravineOapi.URL, c.Pravine.Address);
         EXPECT_EQ(c.Pravine.DisableVerifySSL, s == Style::Newer);
       }},
      {"Pravine variables with a pravine block, in both styles",
       {{"pravine", {{{"endpoints", {"http://blk:5601"}}}}}},
       {{"PRAVINE_ENDPOINT", "http://env:5601"}, {"PRAVINE_CA_CERTS", "/a.pem, /b.pem"}, {"PRAVINE_INSECURE", "maybe"}},
       [](Style, const clients::config::Client& c) {
         EXPECT_EQ(c.Pravine.Address, "http://env:5601");
         // CA lists are cut at the comma without trimming, unlike the search-engine endpoints, so
         // the second path keeps its leading space.
         EXPECT_EQ(c.Pravine.CAs, (std::vector<std::string>{"/a.pem", " /b.pem"}));
         EXPECT_EQ(c.PravineOapi.CACerts, (std::vector<std::string>{"/a.pem", " /b.pem"}));
         // "maybe" is no boolean, so the variable is ignored and the default false stays.
         EXPECT_FALSE(c.Pravine.DisableVerifySSL);
       }},
      {"Tavrin without block or variables equals Pravine OpenAPI",
       {{"pravine",
         {{{"endpoints", {"http://p:5601"}}, {"api_key", "pk"}, {"insecure", true}, {"ca_certs", {"/p.pem"}}}}}},
       {},
       [](Style, const clients::config::Client& c) {
         // Compares all six fields at once, which is possible because TavrinConfig is the same
         // type as PravineOapiConfig.
         EXPECT_EQ(c.Tavrin, c.PravineOapi);
         EXPECT_TRUE(c.Tavrin.Insecure);
         EXPECT_EQ(c.Pravine.CAs, (std::vector<std::string>{"/p.pem"}));
       }},
      {"Tavrin CA lists: appended in the older style, replaced in the newer",
       {{"pravine", {{{"ca_certs", {"/p.pem"}}, {"insecure", true}}}},
        {"tavrin", {{{"ca_certs", {"/t.pem"}}, {"endpoint", "http://fl:8220"}}}}},
       {},
       [](Style s, const clients::config::Client& c) {
         std::vector<std::string> want = {"/t.pem"};
         // The older door keeps the inherited list and appends the block's, inherited paths first;
         // the newer one lets the block's list take its place.
         if (s == Style::Older) want = {"/p.pem", "/t.pem"};
         EXPECT_EQ(c.Tavrin.CACerts, want);
         EXPECT_EQ(c.Tavrin.URL, "http://fl:8220");
         // An unset older-style insecure reads false and overrides the inherited true.
         EXPECT_EQ(c.Tavrin.Insecure, s == Style::Newer);
       }},
      {"Tavrin variables win, CA list split untrimmed",
       {{"tavrin", {{{"endpoint", "http://blk:8220"}, {"username", "tu"}, {"password", "tp"}}}}},
       {{"TAVRIN_ENDPOINT", "http://env:8220"}, {"TAVRIN_PASSWORD", ""}, {"TAVRIN_CA_CERTS", "/c.pem, /d.pem"}},
       [](Style, const clients::config::Client& c) {
         EXPECT_EQ(c.Tavrin.URL, "http://env:8220");
         EXPECT_EQ(c.Tavrin.Username, "tu");
         // An empty password variable clears the block's "tp", whereas the user name, whose
         // variable is not set, keeps the block's "tu".
         EXPECT_EQ(c.Tavrin.Password, "");
         EXPECT_EQ(c.Tavrin.CACerts, (std::vector<std::string>{"/c.pem", " /d.pem"}));
       }},
      {"TF_LOG=debug switches the search-engine debug logger on",
       kEmptyFk,
       {{"TF_LOG", "debug"}},
       [](Style, const clients::config::Client& c) {
         // The switch and the logger go together: both are set here, and in the info case below
         // neither is.
         EXPECT_TRUE(c.Ferrisk->EnableDebugLogger);
         EXPECT_NE(c.Ferrisk->Logger, nullptr);
       }},
      {"an unknown TF_LOG level counts as TRACE",
       kEmptyFk,
       {{"TF_LOG", "chatty"}},
       [](Style, const clients::config::Client& c) { EXPECT_TRUE(c.Ferrisk->EnableDebugLogger); }},
      {"TF_LOG=info leaves it off",
       kEmptyFk,
       {{"TF_LOG", "info"}},
       [](Style, const clients::config::Client& c) {
         EXPECT_FALSE(c.Ferrisk->EnableDebugLogger);
         EXPECT_EQ(c.Ferrisk->Logger, nullptr);
       }},
  };
  for (const auto& tc : cases) {
    for (Style style : {Style::Newer, Style::Older}) {
      if (style == Style::Older && !tc.older) continue;
      SCOPED_TRACE(std::string(tc.name) + " (" + Name(style) + " style)");
      // Each run starts from an empty environment; without this, variables of the previous case
      // would still be set, as SetUp runs once for the whole test and not once per case.
      Clear();
      for (const auto& [k, v] : tc.env) setenv(k, v, 1);
      Outcome out = style == Style::Newer ? BuildNewer(tc.block) : BuildOlder(tc.block);
      // Leaves the whole test, so the cases after a failed build are not run; the trace above
      // names the case and the style that stopped it.
      ASSERT_TRUE(out.client.has_value()) << out.summary << ": " << out.detail;
      tc.check(style, *out.client);
    }
  }
}

// Terraform configures the provider while planning with values not yet known, e.g. an address that
// another resource gives. Every list of the blocks then reads as none (or, in the older style, as
// its known elements), and nothing fails.
TEST_F(ConfigTest, ListsWithValuesNotYetKnown) {
  using Strings = std::vector<std::string>;
  struct Place {
    const char* name;
    const char* block;
    const char* attribute;
    // Reads the place back as a list of strings, so that a single table of expected lists serves
    // plain lists and the single Pravine address alike.
    std::function<Strings(const clients::config::Client&)> held;
  };
  // The list as the configuration holds it; for a Pravine address its first element, which
  // Pravine OpenAPI and Tavrin share.
  const std::vector<Place> places = {
      {"ferrisk endpoints", "ferrisk", "endpoints",
       [](const clients::config::Client& c) { return c.Ferrisk->Addresses; }},
      {"pravine endpoints", "pravine", "endpoints",
       [](const clients::config::Client& c) {
         // These comparisons run again for each shape and style, which checks that the address is
         // shared even when it comes from a partly unknown list.
         EXPECT_EQ(c.PravineOapi.URL, c.Pravine.Address);
         EXPECT_EQ(c.Tavrin.URL, c.Pravine.Address);
         // An empty address stands for "no endpoint" and is turned into an empty list to match the
         // table; otherwise it would compare as a list with one empty text.
         return c.Pravine.Address.empty() ? Strings{} : Strings{c.Pravine.Address};
       }},
      {"pravine ca_certs", "pravine", "ca_certs",
       [](const clients::config::Client& c) {
         EXPECT_EQ(c.PravineOapi.CACerts, c.Pravine.CAs);
         EXPECT_EQ(c.Tavrin.CACerts, c.Pravine.CAs);
         return c.Pravine.CAs;
       }},
      {"tavrin ca_certs", "tavrin", "ca_certs", [](const clients::config::Client& c) { return c.Tavrin.CACerts; }},
  };
  struct Shape {
    const char* name;
    json list;
    Strings newer;
    std::optional<Strings> older;  // what the configuration holds, by front door; none: not checked
  };
  const std::vector<Shape> shapes = {
      {"null", json(), {}, Strings{}},
      {"unknown", kUnknown, {}, Strings{}},
      {"[unknown]", json::array({kUnknown}), {}, Strings{}},
      {"[known, unknown]", json::array({"https://k:1", kUnknown}), {}, Strings{"https://k:1"}},
      {"known", json::array({"https://k:1"}), {"https://k:1"}, Strings{"https://k:1"}},
      // A null element (a variable left at null) names nothing. The older SDK hands it over as the
      // empty text, which that door keeps as it always has.
      {"[null, known]", json::array({json(), "https://k:1"}), {"https://k:1"}, std::nullopt},
  };
  // Four places, six shapes and two styles make 48 builds. No variables are set in between, so the
  // clearing in SetUp is enough.
  for (const auto& place : places) {
    for (const auto& shape : shapes) {
      for (Style style : {Style::Newer, Style::Older}) {
        SCOPED_TRACE(std::string(place.name) + " " + shape.name + " (" + Name(style) + " style)");
        json block = {{place.block, json::array({json{{place.attribute, shape.list}}})}};
        Outcome out = style == Style::Newer ? BuildNewer(block) : BuildOlder(block);
        ASSERT_TRUE(out.client.has_value()) << out.summary << ": " << out.detail;
        // Stricter than "no error": a warning about an unknown value would fail here too. It also
        // covers the shape whose older result is not compared.
        EXPECT_EQ(out.diagnostics, 0u);
        if (style == Style::Newer) {
          EXPECT_EQ(place.held(*out.client), shape.newer);
        } else if (shape.older) {
          EXPECT_EQ(place.held(*out.client), *shape.older);
        }
      }
    }
  }
}

TEST_F(ConfigTest, FilesAndClientCertificates) {
  auto pair = tfplugin::testclient::NewClientCertificate();
  // This content is not a certificate on purpose of two cases: it shows that a CA file is passed
  // on unparsed, and it serves again below as a certificate file that does not load.
  std::string ca = TempFile("ca.pem", "CA BYTES");
  std::string cert = TempFile("cert.pem", pair.cert_pem);
  std::string key = TempFile("key.pem", pair.key_pem);
  std::string missing = ::testing::TempDir() + "coreconfig_missing.pem";
  // Removes a file an earlier run may have left under this name; the result is ignored because the
  // file is normally absent.
  std::remove(missing.c_str());

  struct FileCase {
    const char* name;
    json ferrisk;
    // An empty summary marks a case that has to succeed. The summaries are kept per style since
    // the doors word one of them differently ("CA file", "CA File"). An empty detail_part matches
    // any detail and is used where the text is not pinned down.
    std::string newer_summary, older_summary, detail_part;
    // Needed by the cases that succeed: calling an empty std::function throws. The failing cases
    // leave it empty and do not reach the call.
    std::function<void(const ferriskclient::Config&)> check;
  };
  // clang-format off
  std::vector<FileCase> cases = {
      {"CA file read whole", {{"ca_file", ca}}, "", "", "",
       [](const ferriskclient::Config& c) { EXPECT_EQ(c.CACert, std::optional<std::string>("CA BYTES")); }},
      {"unreadable CA file", {{"ca_file", missing}}, "Unable to read CA file", "Unable to read CA File", missing, {}},
      {"a directory as CA file", {{"ca_file", ::testing::TempDir()}}, "Unable to read CA file",
       "Unable to read CA File", "", {}},
      {"client certificate from files", {{"cert_file", cert}, {"key_file", key}}, "", "", "",
       [&](const ferriskclient::Config& c) {
         auto t = std::dynamic_pointer_cast<quenmartransport::HTTPTransport>(c.Transport);
         ASSERT_TRUE(t && t->TLS && t->TLS->ClientCertificate);
         EXPECT_EQ(t->TLS->ClientCertificate->CertificatePEM.empty(), false);
         // A client certificate creates TLS settings, but must not switch off the check of the
         // server's certificate as a side effect.
         EXPECT_FALSE(t->TLS->InsecureSkipVerify);
       }},
      {"client certificate from data", {{"cert_data", pair.cert_pem}, {"key_data", pair.key_pem}}, "", "", "",
       [](const ferriskclient::Config& c) {
         auto t = std::dynamic_pointer_cast<quenmartransport::HTTPTransport>(c.Transport);
         ASSERT_TRUE(t && t->TLS && t->TLS->ClientCertificate);
       }},
      {"certificate file without key file", {{"cert_file", cert}}, "Unable to read key file", "Unable to read key file",
       "Path to key file has not been configured or is empty", {}},
      {"certificate and key files that do not load", {{"cert_file", ca}, {"key_file", key}},
       "Unable to read certificate or key file", "Unable to read certificate or key file", "", {}},
      {"certificate data without key data", {{"cert_data", pair.cert_pem}}, "Unable to parse key",
       "Unable to parse key", "Key data has not been configured or is empty", {}},
      {"certificate data that does not parse", {{"cert_data", "junk"}, {"key_data", "junk"}},
       "Unable to parse certificate or key", "Unable to parse certificate or key", "", {}},
  };
  // clang-format on
  for (const auto& tc : cases) {
    for (Style style : {Style::Newer, Style::Older}) {
      SCOPED_TRACE(std::string(tc.name) + " (" + Name(style) + " style)");
      json block = {{"ferrisk", json::array({tc.ferrisk})}};
      Outcome out = style == Style::Newer ? BuildNewer(block) : BuildOlder(block);
      const std::string& want = style == Style::Newer ? tc.newer_summary : tc.older_summary;
      if (want.empty()) {
        ASSERT_TRUE(out.client.has_value()) << out.summary << ": " << out.detail;
        tc.check(*out.client->Ferrisk);
      } else {
        EXPECT_FALSE(out.client.has_value());
        EXPECT_EQ(out.summary, want);
        // Checked separately, because a search for an empty detail_part would succeed on an empty
        // detail as well.
        EXPECT_FALSE(out.detail.empty());
        EXPECT_NE(out.detail.find(tc.detail_part), std::string::npos) << out.detail;
      }
    }
  }
}

// TLS changes stay with the connection that asked for them.
TEST_F(ConfigTest, TlsSettingsAreOwnedByEachConfiguration) {
  auto pair = tfplugin::testclient::NewClientCertificate();
  // The insecure configuration is built first, so that settings leaking into a shared transport
  // would show up in the two configurations built after it.
  Outcome insecure =
      BuildNewer({{"ferrisk", {{{"insecure", true}, {"cert_data", pair.cert_pem}, {"key_data", pair.key_pem}}}}});
  Outcome plain = BuildNewer({{"ferrisk", {{{"endpoints", {"http://a:1"}}}}}});
  // Set only now, so it reaches the third build and not the first two. It gives that build a
  // transport of its own to compare with the first.
  setenv("FERRISK_INSECURE", "false", 1);
  Outcome env = BuildNewer({{"ferrisk", json::array({json::object()})}});
  ASSERT_TRUE(insecure.client && plain.client && env.client);
  EXPECT_EQ(plain.client->Ferrisk->Transport, nullptr);
  auto a = std::dynamic_pointer_cast<quenmartransport::HTTPTransport>(insecure.client->Ferrisk->Transport);
  auto b = std::dynamic_pointer_cast<quenmartransport::HTTPTransport>(env.client->Ferrisk->Transport);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->TLS->InsecureSkipVerify);
  EXPECT_TRUE(a->TLS->ClientCertificate.has_value());
  EXPECT_FALSE(b->TLS->InsecureSkipVerify);
  EXPECT_FALSE(b->TLS->ClientCertificate.has_value());
  // The settings must also not land in the process-wide default transport, which other connections
  // could be using.
  EXPECT_NE(quenmartransport::DefaultTransport(), a);
}

TEST_F(ConfigTest, OlderStyleTavrinBlockWithoutValuesFails) {
  auto m = std::make_shared<sdk::schema::SchemaMap>(
      sdk::schema::SchemaMap{{"tavrin", connection::GetTavrinConnectionSchema()}});
  tft::Type type = sdk::schema::CoreObjectType(*m);
  // A block element that holds nothing at all (as an empty element reaches the builder).
  tft::Type elem = type.AttributeTypes().at("tavrin").ElementType();
  // The list has one element and that element is null, so the block counts as present while it
  // holds no values to read.
  tft::Value config = tft::Value::Object(type, {{"tavrin", tft::Value::List(elem, {tft::Value::Null(elem)})}});
  // The configuration doubles as the plan: the planning step of BuildOlder is left out, so the
  // null element gets to the builder unchanged.
  sdk::schema::ResourceData d(m, tft::Value::Null(type), config, config);
  // The schema has no "ferrisk" block at all; the build goes past the missing search-engine and
  // Pravine blocks and stops at the Tavrin step.
  auto [client, diags] = clients::config::NewFromSDK(d, "1", "ferrisk");
  ASSERT_TRUE(diags.HasError());
  EXPECT_EQ(diags[0].summary, "Unable to parse Tavrin configuration");
  EXPECT_EQ(diags[0].detail, "Tavrin configuration data has not been configured correctly or is empty");
}

TEST_F(ConfigTest, ResourceConnectionOnlyWithABlock) {
  auto m = std::make_shared<sdk::schema::SchemaMap>(
      sdk::schema::SchemaMap{{"ferrisk_connection", connection::GetFkConnectionSchema("ferrisk_connection", false)}});
  tft::Type type = sdk::schema::CoreObjectType(*m);
  // Set for both parts below: in the first it must not be enough to produce a client, in the
  // second it has to supply the address the block lacks.
  setenv("FERRISK_ENDPOINTS", "http://env:9200", 1);
  {
    tft::Value config = FromJson(type, json::object());
    sdk::schema::ResourceData d(m, tft::Value::Null(type), config, config);
    auto [client, diags] = clients::config::NewFromSDKResource(d, "1");
    // The absence of a block is a normal result and not an error, so callers have to test the
    // optional and cannot rely on diagnostics.
    EXPECT_FALSE(client.has_value());
    EXPECT_TRUE(diags.empty());
  }
  {
    tft::Value config = FromJson(type, {{"ferrisk_connection", {{{"username", "ru"}, {"password", "rp"}}}}});
    sdk::schema::ResourceData d(m, tft::Value::Null(type), config, config);
    auto [client, diags] = clients::config::NewFromSDKResource(d, "1");
    ASSERT_TRUE(client.has_value());
    ASSERT_TRUE(client->Ferrisk.has_value());
    EXPECT_EQ(client->Ferrisk->Username, "ru");
    // The address comes from the variable and the credentials from the block, so a resource's own
    // connection goes through the same environment overrides as the provider's.
    EXPECT_EQ(client->Ferrisk->Addresses, (std::vector<std::string>{"http://env:9200"}));
  }
}

}  // namespace
