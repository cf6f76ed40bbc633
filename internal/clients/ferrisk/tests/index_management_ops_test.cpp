// Data stream, data stream lifecycle, lifecycle policy and template operations against the fake
// search engine: paths and bodies sent, absence on 404, the checks the reads make on the answer.
#include <gtest/gtest.h>

#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/models/index.h"
#include "testing/fakeferrisk/fakeferrisk.h"

namespace {

using fakeferrisk::Json;

// Each test works on its own fake server through api, a holder pointed at it, while no_client is a
// holder without a search engine configured. Tests store what they need by calling the operations
// themselves, or queue one answer with FailNext, and then check both the result and the request
// that the fake recorded.
class IndexManagementOps : public ::testing::Test {
 protected:
  void SetUp() override {
    clients::config::Client cfg;
    ferriskclient::Config fk;
    fk.Addresses = {fake.Url()};
    // Keeps a queued failure from being followed by a second attempt that would succeed.
    fk.DisableRetry = true;
    cfg.Ferrisk = fk;
    auto h = clients::NewApiClientFromConfig(cfg, "test");
    // A fatal failure in SetUp keeps the test body from running, so no test dereferences a holder
    // that was not made.
    ASSERT_TRUE(h.ok()) << h.error().message();
    api = *h;
    // Making a holder from an empty configuration succeeds; the missing client is reported only
    // when an operation needs it.
    auto none = clients::NewApiClientFromConfig(clients::config::Client{}, "test");
    ASSERT_TRUE(none.ok());
    no_client = *none;
  }

  // Stores the template for logs-*, which the fake requires before it creates a stream such as
  // logs-a. Tests must call it before PutDataStream; the data stream settings are present but
  // empty.
  void PutStreamTemplate() {
    models::IndexTemplate t;
    t.Name = "logs";
    t.IndexPatterns = std::vector<std::string>{"logs-*"};
    t.DataStream = models::DataStreamSettings{};
    auto d = clients::ferrisk::PutIndexTemplate(ctx, *api, t);
    ASSERT_FALSE(d.HasError()) << d[0].Summary << " " << d[0].Detail;
  }

  // Built before the holders and destroyed after them, as members go in reverse order.
  fakeferrisk::Server fake;
  clients::ApiClientPtr api;
  clients::ApiClientPtr no_client;
  common::Context ctx = common::Context::Background();
};

// Unlike a prefix check, this compares the whole detail, so passing an empty string demands that
// the detail is empty.
void ExpectOneError(const clients::ferrisk::Diagnostics& d, const std::string& summary, const std::string& detail) {
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].Summary, summary);
  EXPECT_EQ(d[0].Detail, detail);
}

// Creates, reads and deletes the stream logs-a, with queued answers to show which ones mean that
// the stream is gone and which are errors.
TEST_F(IndexManagementOps, DataStreams) {
  // No matching template: the server's refusal.
  auto d = clients::ferrisk::PutDataStream(ctx, *api, "logs-a");
  // Fatal, since the next line reads the first diagnostic.
  ASSERT_TRUE(d.HasError());
  EXPECT_EQ(d[0].Summary, "Unable to create DataStream: logs-a");

  // The same put succeeds once the template is there, which shows that its absence caused the
  // refusal above.
  PutStreamTemplate();
  ASSERT_FALSE(clients::ferrisk::PutDataStream(ctx, *api, "logs-a").HasError());
  // The stream is named in the path alone, and the request has no body.
  auto put = fake.Last("PUT", "/_data_stream/logs-a");
  ASSERT_TRUE(put);
  EXPECT_TRUE(put->body.empty());

  auto [ds, gd] = clients::ferrisk::GetDataStream(ctx, *api, "logs-a");
  ASSERT_TRUE(gd.empty());
  ASSERT_TRUE(ds);
  EXPECT_EQ(ds->Name, "logs-a");
  EXPECT_EQ(ds->Template, "logs");
  EXPECT_EQ(ds->Generation, 1u);
  // Tests that the list is present before asking for its size.
  ASSERT_TRUE(ds->Indices && ds->Indices->size() == 1);

  // Absent (404) and an empty list are none without diagnostics; an answer without the list (or
  // JSON null) says nothing about the stream, and is an error rather than its removal from state.
  auto [none, nd] = clients::ferrisk::GetDataStream(ctx, *api, "logs-b");
  EXPECT_FALSE(none);
  EXPECT_TRUE(nd.empty());
  fake.FailNext("GET", "/_data_stream/logs-a", 200, R"({"data_streams":[]})");
  auto [empty, ed] = clients::ferrisk::GetDataStream(ctx, *api, "logs-a");
  EXPECT_FALSE(empty);
  EXPECT_TRUE(ed.empty());
  struct Bad {
    std::string body, detail;
  };
  // The rows go from the outside in: the list itself, then the name and the indices of its first
  // entry. A null list is reported just like a missing one.
  for (const auto& b : std::vector<Bad>{
           {"{}", "The answer holds no 'data_streams'."},
           {"null", "The answer holds no object: it is JSON null."},
           {R"({"data_streams":null})", "The answer holds no 'data_streams'."},
           {R"({"data_streams":[{}]})", "The answer holds no 'data_streams[0].name'."},
           {R"({"data_streams":[{"name":"logs-a","generation":1}]})", "The answer holds no 'data_streams[0].indices'."},
       }) {
    fake.FailNext("GET", "/_data_stream/logs-a", 200, b.body);
    auto [x, xd] = clients::ferrisk::GetDataStream(ctx, *api, "logs-a");
    EXPECT_FALSE(x) << b.body;
    ExpectOneError(xd, "Unable to get requested DataStream: logs-a", b.detail);
  }
  // Several: the first.
  fake.FailNext("GET", "/_data_stream/logs-a", 200,
                R"({"data_streams":[{"name":"one","indices":[]},{"name":"two","indices":[]}]})");
  auto [first, fd] = clients::ferrisk::GetDataStream(ctx, *api, "logs-a");
  // The entries hold only a name and indices, so the read does not insist on a generation or a
  // template.
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Name, "one");

  ASSERT_FALSE(clients::ferrisk::DeleteDataStream(ctx, *api, "logs-a").HasError());
  EXPECT_TRUE(clients::ferrisk::DeleteDataStream(ctx, *api, "logs-a").empty());  // gone already: done

  // Without a client the operation returns one error with no detail instead of dereferencing a
  // missing client.
  ExpectOneError(clients::ferrisk::PutDataStream(ctx, *no_client, "x"), "ferrisk client not found", "");
}

// Writes several lifecycles to one stream, reads them by pattern and then deletes them. The stream
// has to exist first, so the template and logs-a are created at the start.
TEST_F(IndexManagementOps, DataStreamLifecycles) {
  PutStreamTemplate();
  ASSERT_FALSE(clients::ferrisk::PutDataStream(ctx, *api, "logs-a").HasError());

  struct Case {
    models::LifecycleSettings settings;
    std::string body;
  };
  // The settings are positional: retention, enabled, downsampling. An empty retention and unset
  // members are left out, so the default value sends just {}. The last row sets everything, and
  // the read after the loop expects its 7d.
  const std::vector<Case> cases = {
      {{}, "{}"},
      {{"", true, std::nullopt}, R"({"enabled":true})"},
      // A false is said: the server reads a missing "enabled" as true.
      {{"", false, std::nullopt}, R"({"enabled":false})"},
      {{"7d", true, std::vector<models::Downsampling>{{"1d", "1h"}}},
       R"({"data_retention":"7d","enabled":true,"downsampling":[{"after":"1d","fixed_interval":"1h"}]})"},
  };
  for (const auto& c : cases) {
    // All rows write to the same path, so without this Last could return the put of an earlier
    // row.
    fake.ClearRequests();
    ASSERT_FALSE(clients::ferrisk::PutDataStreamLifecycle(ctx, *api, "logs-a", "", c.settings).HasError()) << c.body;
    auto put = fake.Last("PUT", "/_data_stream/logs-a/_lifecycle");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->body, c.body);
    // An empty wildcard argument leaves the parameter out altogether; the read below passes a
    // value and finds it in the request.
    EXPECT_FALSE(put->Param("expand_wildcards"));
  }

  // The name may be a pattern, and so the result is a list. The star goes into the path as it
  // stands.
  auto [list, d] = clients::ferrisk::GetDataStreamLifecycle(ctx, *api, "logs-*", "open,hidden");
  ASSERT_TRUE(d.empty());
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0].Name, "logs-a");
  EXPECT_EQ((*list)[0].Lifecycle.DataRetention, "7d");
  EXPECT_EQ(fake.Last("GET", "/_data_stream/logs-*/_lifecycle")->Param("expand_wildcards"), "open,hidden");

  // 404 is none; an empty list stays a list.
  auto [gone, gd] = clients::ferrisk::GetDataStreamLifecycle(ctx, *api, "other", "");
  EXPECT_FALSE(gone);
  EXPECT_TRUE(gd.empty());
  fake.FailNext("GET", "/_data_stream/logs-a/_lifecycle", 200, R"({"data_streams":[]})");
  auto [empty, ed] = clients::ferrisk::GetDataStreamLifecycle(ctx, *api, "logs-a", "");
  // GetDataStream turns the same answer into no value, so the two reads must not be treated alike:
  // here the value is present and the list inside it is empty.
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  fake.FailNext("GET", "/_data_stream/logs-a/_lifecycle", 200, R"({"data_streams":"x"})");
  auto [bad, bd] = clients::ferrisk::GetDataStreamLifecycle(ctx, *api, "logs-a", "");
  ASSERT_TRUE(bd.HasError());
  // A list of the wrong type gives an error without detail, while the missing members below are
  // named in the detail.
  EXPECT_EQ(bd[0].Detail, "");
  // An answer without the list would read as a lifecycle that is gone: an error instead.
  struct Bad {
    std::string body, detail;
  };
  // In the last row the first entry has no lifecycle and is accepted, and the error names entry 1,
  // which has no name. So the name is required and the lifecycle is not.
  for (const auto& b : std::vector<Bad>{
           {"{}", "The answer holds no 'data_streams'."},
           {"null", "The answer holds no object: it is JSON null."},
           {R"({"data_streams":null})", "The answer holds no 'data_streams'."},
           {R"({"data_streams":[{"name":"logs-a"},{"lifecycle":{"enabled":true}}]})",
            "The answer holds no 'data_streams[1].name'."},
       }) {
    fake.FailNext("GET", "/_data_stream/logs-a/_lifecycle", 200, b.body);
    auto [x, xd] = clients::ferrisk::GetDataStreamLifecycle(ctx, *api, "logs-a", "");
    EXPECT_FALSE(x) << b.body;
    ExpectOneError(xd, "Unable to get requested DataStreamLifecycle: logs-a", b.detail);
  }

  ASSERT_FALSE(clients::ferrisk::DeleteDataStreamLifecycle(ctx, *api, "logs-a", "").HasError());
  // For a server error the detail carries the text of the answer after "Failed with: ".
  fake.FailNext("DELETE", "/_data_stream/logs-a/_lifecycle", 500, "boom");
  ExpectOneError(clients::ferrisk::DeleteDataStreamLifecycle(ctx, *api, "logs-a", ""),
                 "Unable to delete DataStreamLifecycle: logs-a", "Failed with: boom");
  ExpectOneError(clients::ferrisk::PutDataStreamLifecycle(ctx, *no_client, "x", "", {}), "ferrisk client not found",
                 "");
}

// Puts a policy with one phase, reads it back, and checks the lookup by name in an answer keyed by
// policy name.
TEST_F(IndexManagementOps, LifecyclePolicies) {
  models::Policy p;
  p.Name = "p1";
  // The empty string is the minimum age of the phase. It is left out of the body, as is the policy
  // name, which goes into the path.
  p.Phases = std::map<std::string, models::Phase>{
      {"hot", models::Phase{"", std::map<std::string, models::Action>{{"rollover", Json{{"max_age", "1d"}}}}}}};
  ASSERT_FALSE(clients::ferrisk::PutIlm(ctx, *api, p).HasError());
  EXPECT_EQ(fake.Last("PUT", "/_ilm/policy/p1")->body,
            R"({"policy":{"phases":{"hot":{"actions":{"rollover":{"max_age":"1d"}}}}}})");

  auto [def, d] = clients::ferrisk::GetIlm(ctx, *api, "p1");
  ASSERT_TRUE(d.empty());
  ASSERT_TRUE(def);
  // The read does not fill in the name inside the policy, so a caller that needs it has to keep
  // the one it asked for.
  EXPECT_TRUE(def->Policy.Name.empty());
  EXPECT_FALSE(def->Modified.empty());
  // No minimum age was sent, so this value comes from the server and differs from the empty one in
  // the model that was put.
  EXPECT_EQ(def->Policy.Phases->at("hot").MinAge, "0ms");

  auto [none, nd] = clients::ferrisk::GetIlm(ctx, *api, "p2");
  EXPECT_FALSE(none);
  EXPECT_TRUE(nd.empty());
  fake.FailNext("GET", "/_ilm/policy/p1", 200, R"({"other":{"policy":{"phases":{}}}})");
  // The answer has a whole policy, but under another key. That is an error with its own summary,
  // not absence.
  auto [miss, md] = clients::ferrisk::GetIlm(ctx, *api, "p1");
  ExpectOneError(md, "Unable to find a ILM policy in the cluster", "Unable to find \"p1\" ILM policy in the cluster");
  // The key is present in the last two rows, but what it holds is incomplete. Each row fails with
  // the general fetch error, and the detail tells them apart.
  for (const auto& [body, detail] : std::vector<std::pair<std::string, std::string>>{
           {"null", "The answer holds no object: it is JSON null."},
           {R"({"p1":{}})", "The answer holds no 'p1.policy'."},
           {R"({"p1":{"modified_date":"x","policy":{"_meta":{}}}})", "The answer holds no 'p1.policy.phases'."},
       }) {
    fake.FailNext("GET", "/_ilm/policy/p1", 200, body);
    auto [blank, bd] = clients::ferrisk::GetIlm(ctx, *api, "p1");
    EXPECT_FALSE(blank) << body;
    ExpectOneError(bd, "Unable to fetch ILM policy from the cluster.", detail);
  }

  ASSERT_FALSE(clients::ferrisk::DeleteIlm(ctx, *api, "p1").HasError());
  EXPECT_TRUE(clients::ferrisk::DeleteIlm(ctx, *api, "p1").empty());
}

// Covers component and index templates together, as their reads share the same rules: none on 404,
// exactly one entry in a successful answer, and an entry that is complete.
TEST_F(IndexManagementOps, Templates) {
  models::ComponentTemplate ct;
  ct.Name = "c1";
  // The template part is optional and must be set before its settings can be reached on the next
  // line.
  ct.Template = models::Template{};
  ct.Template->Settings = Json{{"number_of_shards", 1}};
  auto cd = clients::ferrisk::PutComponentTemplate(ctx, *api, ct);
  ASSERT_FALSE(cd.HasError()) << cd[0].Detail;

  models::IndexTemplate it;
  it.Name = "t1";
  it.IndexPatterns = std::vector<std::string>{"t1-*"};
  it.ComposedOf = std::vector<std::string>{};
  ASSERT_FALSE(clients::ferrisk::PutIndexTemplate(ctx, *api, it).HasError());
  // An empty list of component templates still goes out.
  EXPECT_EQ(fake.Last("PUT", "/_index_template/t1")->body, R"({"composed_of":[],"index_patterns":["t1-*"]})");

  auto [got, gd] = clients::ferrisk::GetIndexTemplate(ctx, *api, "t1");
  ASSERT_TRUE(gd.empty());
  ASSERT_TRUE(got);
  EXPECT_EQ(got->Name, "t1");
  auto [gotc, gcd] = clients::ferrisk::GetComponentTemplate(ctx, *api, "c1");
  ASSERT_TRUE(gotc);
  // Sent as the number 1 at the top level, the setting comes back as the string "1" under "index".
  // Comparing settings with what was put therefore needs both in the same form.
  EXPECT_EQ(gotc->ComponentTemplate.Template->Settings, Json::parse(R"({"index":{"number_of_shards":"1"}})"));

  // Absent: none. A single answer is taken whatever its name; other counts are errors.
  EXPECT_FALSE(clients::ferrisk::GetIndexTemplate(ctx, *api, "nope").first);
  EXPECT_TRUE(clients::ferrisk::GetIndexTemplate(ctx, *api, "nope").second.empty());
  EXPECT_FALSE(clients::ferrisk::GetComponentTemplate(ctx, *api, "nope").first);
  fake.FailNext("GET", "/_index_template/t1", 200, R"({"index_templates":[]})");
  // A success with an empty list is an error here, although GetDataStream takes the same kind of
  // answer as absence.
  ExpectOneError(clients::ferrisk::GetIndexTemplate(ctx, *api, "t1").second, "Wrong number of templates returned",
                 "Ferrisk API returned 0 when requested 't1' template.");
  fake.FailNext(
      "GET", "/_component_template/c1", 200,
      R"({"component_templates":[{"name":"a","component_template":{}},{"name":"b","component_template":{}}]})");
  ExpectOneError(clients::ferrisk::GetComponentTemplate(ctx, *api, "c1").second, "Wrong number of templates returned",
                 "Ferrisk API returned 2 when requested 'c1' component template.");
  fake.FailNext("GET", "/_index_template/t1", 200,
                R"({"index_templates":[{"name":"other","index_template":{"index_patterns":["o-*"]}}]})");
  // The name is taken from the entry and not from the request, so it can differ from the one asked
  // for.
  EXPECT_EQ(clients::ferrisk::GetIndexTemplate(ctx, *api, "t1").first->Name, "other");
  // One entry that is not a template is no blank template.
  struct Bad {
    std::string path, body, detail;
  };
  // An index template needs its name, the template object and the index patterns inside it; a
  // priority alone is not enough. A component template must hold "template". Both reads report
  // these errors under the same summary.
  for (const auto& b : std::vector<Bad>{
           {"/_index_template/t1", "null", "The answer holds no object: it is JSON null."},
           {"/_index_template/t1", R"({"index_templates":[{"name":"t1"}]})",
            "The answer holds no 'index_templates[0].index_template'."},
           {"/_index_template/t1", R"({"index_templates":[{"name":"t1","index_template":{"priority":1}}]})",
            "The answer holds no 'index_templates[0].index_template.index_patterns'."},
           {"/_index_template/t1", R"({"index_templates":[{"index_template":{"index_patterns":["t1-*"]}}]})",
            "The answer holds no 'index_templates[0].name'."},
           {"/_component_template/c1", R"({"component_templates":[{"name":"c1","component_template":{}}]})",
            "The answer holds no 'component_templates[0].component_template.template'."},
       }) {
    fake.FailNext("GET", b.path, 200, b.body);
    // The path of the row picks the read to call, so a row for any other path would end up with
    // the component template read.
    auto d = b.path == "/_index_template/t1" ? clients::ferrisk::GetIndexTemplate(ctx, *api, "t1").second
                                             : clients::ferrisk::GetComponentTemplate(ctx, *api, "c1").second;
    ExpectOneError(d, "Unable to request index template.", b.detail);
  }
  fake.FailNext("GET", "/_component_template/c1", 500, "down");
  ExpectOneError(clients::ferrisk::GetComponentTemplate(ctx, *api, "c1").second, "Unable to request index template.",
                 "Failed with: down");

  ASSERT_FALSE(clients::ferrisk::DeleteIndexTemplate(ctx, *api, "t1").HasError());
  ASSERT_FALSE(clients::ferrisk::DeleteComponentTemplate(ctx, *api, "c1").HasError());
  EXPECT_TRUE(clients::ferrisk::DeleteIndexTemplate(ctx, *api, "t1").empty());
  EXPECT_TRUE(clients::ferrisk::DeleteComponentTemplate(ctx, *api, "c1").empty());
}

}  // namespace
