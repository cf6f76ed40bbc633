// The Tavrin types' conversions between their models and Tavrin's records, in process.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "internal/tavrin/enrollment_tokens/enrollment_tokens.h"
#include "internal/tavrin/host_urls.h"
#include "internal/tavrin/integration/integration.h"
#include "internal/tavrin/integration_ds/integration_ds.h"
#include "internal/tavrin/output/output.h"
#include "internal/tavrin/server_host/server_host.h"
#include "internal/utils/typeutils.h"

namespace {

using nlohmann::json;
namespace types = framework::types;

const common::Context ctx = common::Context::Background();

types::List Strings(std::vector<std::string> v) {
  framework::diag::Diagnostics d;
  return utils::SliceToListType_String(ctx, v, framework::path::Root("x"), d);
}
types::List NullStrings() { return types::ListNull(framework::attr::StringType()); }

// Works for both create and update bodies, since it needs only Raw(). A body without text fails
// the check but is then read as JSON null, so the test goes on to show the mismatch instead of
// reading an empty optional.
template <class U>
json Body(const U& u) {
  EXPECT_TRUE(u.Raw().has_value());
  return json::parse(u.Raw().value_or("null"));
}

// The TLS settings are a list of blocks. Ssl({}) has no element and leads to no ssl member in a
// body built without a prior state.
types::List Ssl(const std::vector<tavrin::output::OutputSslModel>& elems) {
  auto [l, d] = types::ListValueFrom(ctx, tavrin::output::GetSslAttrTypes(), elems);
  EXPECT_FALSE(d.HasError());
  return l;
}

// A plan before creation: identifiers are unknown, the optional members are null and both flags
// are known to be false. Tests then change only what they are about. The type is taken as it
// comes, which lets the refusal test pass one the model does not handle.
tavrin::output::OutputModel Planned(const std::string& type) {
  tavrin::output::OutputModel m;
  m.ID = types::StringUnknown();
  m.OutputID = types::StringUnknown();
  m.Name = types::StringValue("out");
  m.Type = types::StringValue(type);
  m.Hosts = NullStrings();
  m.CaSha256 = types::StringNull();
  m.CaTrustedFingerprint = types::StringNull();
  m.DefaultIntegrations = types::BoolValue(false);
  m.DefaultMonitoring = types::BoolValue(false);
  m.Ssl = Ssl({});
  m.ConfigYaml = types::StringNull();
  return m;
}

TEST(OutputBodies, CreateAndUpdate) {
  struct Case {
    std::string name;
    tavrin::output::OutputModel model;
    json create, update;
  };
  // The two flags differ, true for integrations and false for monitoring, so a body that swapped
  // them would not match.
  auto full = Planned("ferrisk");
  full.OutputID = types::StringValue("out-1");
  full.Hosts = Strings({"https://a:9200", "https://b:9200"});
  full.CaSha256 = types::StringValue("abc");
  full.CaTrustedFingerprint = types::StringValue("def");
  full.DefaultIntegrations = types::BoolValue(true);
  full.ConfigYaml = types::StringValue("bulk_max_size: 50");
  full.Ssl = Ssl({{Strings({"CA1", "CA2"}), types::StringValue("CERT"), types::StringValue("KEY")}});
  auto bare = Planned("pipewick");
  auto certOnly = Planned("pipewick");
  certOnly.Hosts = Strings({"ls:5044"});
  // Null authorities next to a set certificate and key check that the ssl object is built member
  // by member: certificate_authorities is left out, not sent as null or as an empty list.
  certOnly.Ssl = Ssl({{NullStrings(), types::StringValue("CERT"), types::StringValue("KEY")}});
  // clang-format off
  std::vector<Case> cases = {
      {"every member",
       full,
       {{"type", "ferrisk"}, {"id", "out-1"}, {"name", "out"}, {"hosts", {"https://a:9200", "https://b:9200"}},
        {"ca_sha256", "abc"}, {"ca_trusted_fingerprint", "def"}, {"config_yaml", "bulk_max_size: 50"},
        {"is_default", true}, {"is_default_monitoring", false},
        {"ssl", {{"certificate", "CERT"}, {"certificate_authorities", {"CA1", "CA2"}}, {"key", "KEY"}}}},
       {{"type", "ferrisk"}, {"name", "out"}, {"hosts", {"https://a:9200", "https://b:9200"}},
        {"ca_sha256", "abc"}, {"ca_trusted_fingerprint", "def"}, {"config_yaml", "bulk_max_size: 50"},
        {"is_default", true}, {"is_default_monitoring", false},
        {"ssl", {{"certificate", "CERT"}, {"certificate_authorities", {"CA1", "CA2"}}, {"key", "KEY"}}}}},
      // No hosts: null on create, left out of the update; an unknown output_id goes out empty; the
      // unset fingerprints and TLS settings stay out of both.
      {"nothing optional",
       bare,
       {{"type", "pipewick"}, {"id", ""}, {"name", "out"}, {"hosts", nullptr}, {"config_yaml", nullptr},
        {"is_default", false}, {"is_default_monitoring", false}},
       {{"type", "pipewick"}, {"name", "out"}, {"config_yaml", nullptr}, {"is_default", false},
        {"is_default_monitoring", false}}},
      {"TLS without authorities",
       certOnly,
       {{"type", "pipewick"}, {"id", ""}, {"name", "out"}, {"hosts", {"ls:5044"}}, {"config_yaml", nullptr},
        {"is_default", false}, {"is_default_monitoring", false}, {"ssl", {{"certificate", "CERT"}, {"key", "KEY"}}}},
       {{"type", "pipewick"}, {"name", "out"}, {"hosts", {"ls:5044"}}, {"config_yaml", nullptr},
        {"is_default", false}, {"is_default_monitoring", false}, {"ssl", {{"certificate", "CERT"}, {"key", "KEY"}}}}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto [create, cd] = c.model.ToAPICreateModel(ctx);
    ASSERT_FALSE(cd.HasError());
    // Bodies are compared as parsed JSON, so member order does not count, but null and absent do
    // differ: bare sends hosts as null on create and has no hosts in its update.
    EXPECT_EQ(Body(create), c.create);
    // No prior state is passed, so the update cannot know of dropped members and has nothing to
    // clear. The identifier is part of the create body alone; out-1 does not appear in the update.
    auto [update, ud] = c.model.ToAPIUpdateModel(ctx);
    ASSERT_FALSE(ud.HasError());
    EXPECT_EQ(Body(update), c.update);
  }
}

// Tavrin merges an update into the output: what the prior state holds and the plan dropped is
// cleared, each member in the form Tavrin takes there; what neither holds stays out.
TEST(OutputBodies, UpdateClearsWhatWasDropped) {
  auto full = Planned("ferrisk");
  full.Hosts = Strings({"https://a:9200"});
  full.CaSha256 = types::StringValue("abc");
  full.CaTrustedFingerprint = types::StringValue("def");
  full.ConfigYaml = types::StringValue("bulk_max_size: 50");
  full.Ssl = Ssl({{NullStrings(), types::StringValue("CERT"), types::StringValue("KEY")}});
  auto bare = Planned("ferrisk");
  // A prior state whose fingerprints are "" and whose TLS block has nothing set. It checks that
  // clearing looks at the content of a member, not just at whether it is null.
  auto blank = Planned("ferrisk");
  blank.CaSha256 = types::StringValue("");
  blank.Ssl = Ssl({{NullStrings(), types::StringNull(), types::StringNull()}});
  const json base = {{"type", "ferrisk"}, {"name", "out"}, {"is_default", false}, {"is_default_monitoring", false}};
  struct Case {
    const char* name;
    // References, so the models above must live as long as the table; full and bare appear in more
    // than one row.
    const tavrin::output::OutputModel& prior;
    const tavrin::output::OutputModel& plan;
    json added;  // the body's members beyond `base`
  } cases[] = {
      {"all dropped",
       full,
       bare,
       {{"hosts", nullptr},
        {"ca_sha256", ""},
        {"ca_trusted_fingerprint", ""},
        {"config_yaml", nullptr},
        {"ssl", nullptr}}},
      {"neither holds any", bare, bare, {{"config_yaml", nullptr}}},
      {"the prior holds them empty", blank, bare, {{"config_yaml", nullptr}}},
      {"all kept",
       full,
       full,
       {{"hosts", {"https://a:9200"}},
        {"ca_sha256", "abc"},
        {"ca_trusted_fingerprint", "def"},
        {"config_yaml", "bulk_max_size: 50"},
        {"ssl", {{"certificate", "CERT"}, {"key", "KEY"}}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The prior decides between clearing and leaving out. From full to bare, the fingerprint abc
    // becomes "", while hosts and ssl become null. From blank to bare the fingerprints and ssl
    // stay out, as an empty prior value leaves nothing to clear. config_yaml does not depend on
    // the prior here: without a planned value it goes out as null in these rows.
    auto [update, ud] = c.plan.ToAPIUpdateModel(ctx, &c.prior);
    ASSERT_FALSE(ud.HasError());
    json want = base;
    want.update(c.added);
    EXPECT_EQ(Body(update), want);
  }
}

TEST(OutputBodies, OtherKindsAreRefused) {
  for (std::string type : {"kafka", "remote_ferrisk", ""}) {
    auto m = Planned(type);
    auto [create, cd] = m.ToAPICreateModel(ctx);
    ASSERT_EQ(cd.Errors().size(), 1u);
    EXPECT_EQ(cd.Errors()[0].Summary, "unhandled output type: " + type);
    EXPECT_EQ(cd.Errors()[0].Detail, "");
    EXPECT_FALSE(create.Raw());
    auto [update, ud] = m.ToAPIUpdateModel(ctx);
    EXPECT_EQ(ud.Errors().size(), 1u);
  }
}

// Passes through text, as an answer from the server would, so the tests cover parsing as well as
// conversion.
pvapi::OutputUnion Answer(const json& j) {
  pvapi::OutputUnion u;
  EXPECT_TRUE(u.UnmarshalJSON(j.dump()).ok());
  return u;
}

TEST(OutputAnswers, FillTheModel) {
  // Planned as ferrisk but answered as pipewick: the kind comes from the answer, not from the
  // model. The shipper member checks that an extra setting in the answer causes no error.
  tavrin::output::OutputModel m = Planned("ferrisk");
  auto d = m.PopulateFromAPI(ctx, Answer({{"id", "o1"},
                                          {"name", "n"},
                                          {"type", "pipewick"},
                                          {"hosts", {"h:1", "h:2"}},
                                          {"is_default_monitoring", true},
                                          {"ca_sha256", "x"},
                                          {"ssl", json::object()},
                                          {"shipper", {{"loadbalance", true}}}}));
  ASSERT_FALSE(d.HasError());
  EXPECT_EQ(m.ID.ValueString(), "o1");
  EXPECT_EQ(m.OutputID.ValueString(), "o1");
  EXPECT_EQ(m.Type.ValueString(), "pipewick");
  EXPECT_EQ(m.Hosts.Elements().size(), 2u);
  EXPECT_EQ(m.CaSha256.ValueString(), "x");
  EXPECT_TRUE(m.CaTrustedFingerprint.IsNull());
  EXPECT_TRUE(m.ConfigYaml.IsNull());
  EXPECT_TRUE(m.DefaultIntegrations.IsNull());  // not in the answer
  EXPECT_TRUE(m.DefaultMonitoring.ValueBool());
  // An empty TLS object is still one element, with nothing set.
  auto ssl = utils::ListTypeAs<tavrin::output::OutputSslModel>(ctx, m.Ssl, framework::path::Root("ssl"), d);
  ASSERT_TRUE(ssl && ssl->size() == 1);
  EXPECT_TRUE((*ssl)[0].Certificate.IsNull());
  EXPECT_TRUE((*ssl)[0].Key.IsNull());
  EXPECT_TRUE((*ssl)[0].CertificateAuthorities.IsNull());

  // Fills the same model again. The first answer left a TLS block, hosts and a true monitoring
  // flag, so these checks show that absent or null members overwrite older values with null rather
  // than keep them.
  d = m.PopulateFromAPI(ctx, Answer({{"id", "o1"}, {"name", "n"}, {"type", "ferrisk"}, {"hosts", nullptr}}));
  ASSERT_FALSE(d.HasError());
  EXPECT_TRUE(m.Ssl.IsNull());
  EXPECT_TRUE(m.Hosts.IsNull());
  EXPECT_TRUE(m.DefaultMonitoring.IsNull());

  // No answer changes nothing.
  EXPECT_FALSE(m.PopulateFromAPI(ctx, std::nullopt).HasError());
  EXPECT_EQ(m.Type.ValueString(), "ferrisk");
}

// Tavrin holds a cleared fingerprint as "": none, unless the plan or state holds "" too.
TEST(OutputAnswers, AnEmptyFingerprintIsNoneUnlessWritten) {
  // The kept value decides how an answered "" is read: with null kept it becomes null, with ""
  // kept it stays "", so a configuration that writes "" sees no difference. An answered ab wins
  // over null, and an absent member gives null even where "" was kept.
  struct Case {
    const char* name;
    types::String kept;
    json answered;  // null: absent
    types::String want;
  } cases[] = {
      {"cleared", types::StringNull(), "", types::StringNull()},
      {"written empty", types::StringValue(""), "", types::StringValue("")},
      {"changed elsewhere", types::StringNull(), "ab", types::StringValue("ab")},
      {"absent", types::StringValue(""), nullptr, types::StringNull()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = Planned("ferrisk");
    m.CaSha256 = m.CaTrustedFingerprint = c.kept;
    json answer = {{"id", "o1"}, {"name", "n"}, {"type", "ferrisk"}, {"hosts", {"https://a:9200"}}};
    if (!c.answered.is_null()) answer["ca_sha256"] = answer["ca_trusted_fingerprint"] = c.answered;
    ASSERT_FALSE(m.PopulateFromAPI(ctx, Answer(answer)).HasError());
    EXPECT_EQ(m.CaSha256, c.want);
    EXPECT_EQ(m.CaTrustedFingerprint, c.want);
  }
}

TEST(OutputAnswers, FailuresLeaveTheModel) {
  struct Case {
    // An empty summary asks only for some error; the wording is checked just for the refused
    // kinds.
    std::string text, summary;
  };
  std::vector<Case> cases = {
      {R"({"id":"k","name":"n","type":"kafka","hosts":["k:9092"]})", "unhandled output type: kafka"},
      {R"({"id":"r","name":"n","type":"remote_ferrisk","hosts":["https://r"]})",
       "unhandled output type: remote_ferrisk"},
      {R"({"id":"x","name":"n","type":"ferrisk","hosts":"not a list"})", ""},
      {R"(["not", "an object"])", ""},
      {R"({"type":)", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    tavrin::output::OutputModel m = Planned("ferrisk");
    m.Name = types::StringValue("kept");
    pvapi::OutputUnion u;
    // Taking in the text succeeds even when it is cut off, as in {"type":. The error comes up only
    // when the model is filled, so that is where a caller must look for it.
    ASSERT_TRUE(u.UnmarshalJSON(c.text).ok());
    auto d = m.PopulateFromAPI(ctx, u);
    ASSERT_TRUE(d.HasError());
    if (!c.summary.empty()) {
      EXPECT_EQ(d.Errors()[0].Summary, c.summary);
    }
    // In the row with hosts as text, the id x and the name n are readable, yet the name is still
    // kept and the identifier still unknown. A failure must not leave a model filled halfway,
    // whichever member caused it.
    EXPECT_EQ(m.Name.ValueString(), "kept");
    EXPECT_TRUE(m.OutputID.IsUnknown());
  }
}

TEST(ServerHost, Conversions) {
  tavrin::server_host::ServerHostModel m;
  m.Id = types::StringUnknown();
  m.HostID = types::StringUnknown();
  m.Name = types::StringValue("main");
  m.Hosts = Strings({"https://t1:8220", "https://t2:8220"});
  m.Default = types::BoolUnknown();
  auto [create, cd] = m.ToAPICreateModel(ctx);
  ASSERT_FALSE(cd.HasError());
  // Neither an unconfigured identifier nor an unconfigured default is sent.
  EXPECT_EQ(json::parse(*openapi::Marshal(create)),
            (json{{"host_urls", {"https://t1:8220", "https://t2:8220"}}, {"name", "main"}}));
  // With both now set, the create body gains id and is_default, which shows they were missing
  // above only for being unknown.
  m.HostID = types::StringValue("h-1");
  m.Default = types::BoolValue(true);
  std::tie(create, cd) = m.ToAPICreateModel(ctx);
  EXPECT_EQ(json::parse(*openapi::Marshal(create)), (json{{"host_urls", {"https://t1:8220", "https://t2:8220"}},
                                                          {"id", "h-1"},
                                                          {"is_default", true},
                                                          {"name", "main"}}));
  // A null default is left out just like an unknown one. HostID is still h-1 here, yet the update
  // body has no id member.
  m.Default = types::BoolNull();
  auto [update, ud] = m.ToAPIUpdateModel(ctx);
  ASSERT_FALSE(ud.HasError());
  EXPECT_EQ(json::parse(*openapi::Marshal(update)),
            (json{{"host_urls", {"https://t1:8220", "https://t2:8220"}}, {"name", "main"}}));

  pvapi::ServerHost answer;
  ASSERT_TRUE(
      openapi::Unmarshal(R"({"id":"srv","name":"n","host_urls":["https://b","https://a"],"proxy_id":null})", answer)
          .ok());
  ASSERT_FALSE(m.PopulateFromAPI(ctx, answer).HasError());
  EXPECT_EQ(m.Id.ValueString(), "srv");
  EXPECT_EQ(m.HostID.ValueString(), "srv");
  EXPECT_TRUE(m.Default.IsNull());
  auto hosts = utils::ListTypeToSlice_String(ctx, m.Hosts, framework::path::Root("hosts"), ud);
  EXPECT_EQ(hosts, (std::vector<std::string>{"https://b", "https://a"}));  // the server's order
}

TEST(HostUrls, KeptWhereTheAnswerMeansThem) {
  using Urls = std::optional<std::vector<std::string>>;
  struct Case {
    const char* name;
    types::List kept;
    Urls answered, want;
  };
  const std::vector<Case> cases = {
      {"default ports and a lone slash", Strings({"https://a.test", "http://b.test/", "HTTPS://C.test"}),
       Urls{{"https://a.test:443", "http://b.test:80", "https://c.test:443"}},
       Urls{{"https://a.test", "http://b.test/", "HTTPS://C.test"}}},
      {"a changed one is the answer's", Strings({"https://a.test", "https://b.test"}),
       Urls{{"https://a.test:443", "https://b.test:9200"}}, Urls{{"https://a.test", "https://b.test:9200"}}},
      {"a path is no lone slash", Strings({"https://a.test/x"}), Urls{{"https://a.test:443/x/"}},
       Urls{{"https://a.test:443/x/"}}},
      {"another length is the whole answer", Strings({"https://a.test", "https://b.test"}),
       Urls{{"https://a.test:443"}}, Urls{{"https://a.test:443"}}},
      {"one added on the server is the whole answer", Strings({"https://a.test"}),
       Urls{{"https://a.test:443", "https://b.test:443"}}, Urls{{"https://a.test:443", "https://b.test:443"}}},
      {"the server's order", Strings({"https://a.test", "https://b.test"}),
       Urls{{"https://b.test:443", "https://a.test:443"}}, Urls{{"https://b.test:443", "https://a.test:443"}}},
      {"no scheme, no rewrite", Strings({"ls:5044"}), Urls{{"ls:5044"}}, Urls{{"ls:5044"}}},
      {"nothing kept (an import)", NullStrings(), Urls{{"https://a.test:443"}}, Urls{{"https://a.test:443"}}},
      {"unknown kept", types::ListUnknown(framework::attr::StringType()), Urls{{"https://a.test:443"}},
       Urls{{"https://a.test:443"}}},
      {"no answer", Strings({"https://a.test"}), std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    framework::diag::Diagnostics d;
    auto list = tavrin::KeptHostUrls(ctx, c.kept, c.answered, framework::path::Root("hosts"), d);
    ASSERT_FALSE(d.HasError());
    // The result is null when there is no answer at all, even if hosts were kept. A null or
    // unknown kept list must still give a known result once there is an answer.
    EXPECT_EQ(list.IsNull(), !c.want.has_value());
    EXPECT_EQ(utils::ListTypeToSlice_String(ctx, list, framework::path::Root("hosts"), d), c.want);
  }
}

TEST(EnrollmentTokens, Conversions) {
  pvapi::EnrollmentApiKey key;
  ASSERT_TRUE(
      openapi::Unmarshal(
          R"({"id":"k1","api_key":"secret","api_key_id":"a1","created_at":"2026-01-02T03:04:05.000Z","active":false})",
          key)
          .ok());
  auto t = tavrin::enrollment_tokens::NewEnrollmentTokenModel(key);
  EXPECT_EQ(t.KeyID.ValueString(), "k1");
  EXPECT_EQ(t.ApiKey.ValueString(), "secret");
  EXPECT_EQ(t.CreatedAt.ValueString(), "2026-01-02T03:04:05.000Z");
  // Null is ruled out first, so the false below is the server's and not the mark of a missing
  // value.
  EXPECT_FALSE(t.Active.IsNull());
  EXPECT_FALSE(t.Active.ValueBool());
  EXPECT_TRUE(t.Name.IsNull());
  EXPECT_TRUE(t.PolicyID.IsNull());

  tavrin::enrollment_tokens::EnrollmentTokensModel m;
  // The three calls tell the cases apart: no answer leaves the list null, an empty answer gives a
  // known list without elements, and the same key twice gives two elements, as tokens are not
  // merged by id.
  EXPECT_FALSE(m.PopulateFromAPI(ctx, std::nullopt).HasError());
  EXPECT_TRUE(m.Tokens.IsNull());
  EXPECT_FALSE(m.PopulateFromAPI(ctx, std::vector<pvapi::EnrollmentApiKey>{}).HasError());
  EXPECT_FALSE(m.Tokens.IsNull());
  EXPECT_TRUE(m.Tokens.Elements().empty());
  EXPECT_FALSE(m.PopulateFromAPI(ctx, std::vector<pvapi::EnrollmentApiKey>{key, key}).HasError());
  EXPECT_EQ(m.Tokens.Elements().size(), 2u);
  auto schema = tavrin::enrollment_tokens::GetSchema();
  // The tokens are credentials; the sensitive mark makes Terraform hide them in its plan output.
  EXPECT_TRUE(schema.Attributes.at("tokens").Def()->Nested->Attributes.at("api_key")->Sensitive);
}

TEST(Integration, IdentifierRunsNameAndVersionTogether) {
  // SHA-1 of "abc".
  EXPECT_EQ(*tavrin::integration::IntegrationID("ab", "c"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // No separator goes between the parts, so a with bc hashes the same text as ab with c. Adding
  // one would change the identifiers packages get.
  EXPECT_EQ(*tavrin::integration::IntegrationID("a", "bc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(IntegrationDataSource, FirstExactNameWins) {
  auto item = [](const std::string& name, const std::string& version) {
    pvapi::PackageListItem i;
    i.Name = name;
    i.Version = version;
    return i;
  };
  // The order and versions tell the possible rules apart: ignoring case would give 9.0.0, taking
  // the newest exact match would give 2.0.0, and only the first exact name gives 1.2.0.
  std::vector<pvapi::PackageListItem> list = {item("System", "9.0.0"), item("system", "1.2.0"),
                                              item("system", "2.0.0")};
  EXPECT_EQ(tavrin::integration_ds::VersionOf(list, "system").ValueString(), "1.2.0");
  EXPECT_TRUE(tavrin::integration_ds::VersionOf(list, "SYSTEM").IsNull());
  // A prefix is no match, and neither this nor a missing list is an error: the version is just
  // null.
  EXPECT_TRUE(tavrin::integration_ds::VersionOf(list, "sys").IsNull());
  EXPECT_TRUE(tavrin::integration_ds::VersionOf(std::nullopt, "system").IsNull());
}

}  // namespace
