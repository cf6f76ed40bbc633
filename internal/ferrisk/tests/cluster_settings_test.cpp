// The cluster settings resource end to end.
#include "internal/ferrisk/tests/older_fixture.h"

namespace ferrisk_older {
namespace {

// Takes the cluster settings resource through plan, apply, refresh, import and destroy against a
// fake engine, with each test run once in process and once against the provider binary. A test
// builds a configuration from Setting and Block, applies it through tf, then compares the PUT body
// the fake recorded, the settings the fake holds and the Terraform state. Store changes the fake
// without the provider, so that a later refresh finds drift. Within a test the steps share one
// fake and often one Instance and cfg, so each step starts from what the previous one left and the
// order matters.
constexpr const char* kType = "orvalis_ferrisk_cluster_settings";

class ClusterSettings : public OlderCluster {
 protected:
  ClusterSettings() : OlderCluster(kType) {}

  // The JSON type picks the attribute: "50mb" goes into value, while json{"zone", "rack"} is an
  // array and goes into value_list. The other attribute is left out altogether, because the
  // resource refuses a setting that has both.
  static json Setting(const std::string& name, const json& value) {
    return value.is_array() ? json{{"name", name}, {"value_list", value}} : json{{"name", name}, {"value", value}};
  }
  // A block is a list holding one object, which is why the assertions read the settings back
  // through [0]["setting"].
  static json Block(std::vector<json> settings) { return json::array({json{{"setting", settings}}}); }

  // Gives JSON null when no PUT was recorded, so a comparison with an expected body fails instead
  // of dereferencing nothing.
  json LastPutBody() {
    auto put = fake.Last("PUT", "/_cluster/settings");
    return put ? put->JsonBody() : json();
  }
  // The fake's stored settings: {"persistent": {flat}, "transient": {flat}}.
  json Stored() {
    // The callback returns a copy, so the result stays valid and unchanged when later steps alter
    // the store. It is JSON null until something has been stored.
    return fake.WithStore([](fakeferrisk::Store& st) {
      const json* d = st.Find("cluster_settings", "cluster");
      return d ? *d : json();
    });
  }
  // Passing JSON null removes the setting from the scope; any other value adds or overwrites it.
  void Store(const std::string& scope, const std::string& name, const json& value) {
    fake.WithStore([&](fakeferrisk::Store& st) {
      // Both scopes are created as empty objects first: Find is dereferenced below, and erasing a
      // key from a scope that is JSON null would throw.
      if (!st.Find("cluster_settings", "cluster")) {
        st.Put("cluster_settings", "cluster", {{"persistent", json::object()}, {"transient", json::object()}});
      }
      json& d = *st.Find("cluster_settings", "cluster");
      if (value.is_null()) {
        d[scope].erase(name);
      } else {
        d[scope][name] = value;
      }
      return 0;
    });
  }
};

TEST_P(ClusterSettings, Lifecycle) {
  Instance s{kType, {}, ""};
  json cfg = {{"persistent", Block({Setting("indices.recovery.max_bytes_per_sec", "50mb"),
                                    Setting("action.auto_create_index", "true"),
                                    Setting("cluster.routing.allocation.awareness.attributes", json{"zone", "rack"})})},
              {"transient", Block({Setting("indices.breaker.total.limit", "70%")})}};
  // It must also outlive the resource: the last check of this test expects it to be the one
  // persistent setting left after destroy.
  Store("persistent", "search.default_search_timeout", "30s");  // not managed: never in state

  auto d = tf->Apply(s, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(s.state, "id"), "cluster-1/cluster-settings");
  // The body maps each name straight to its value, unlike the name/value objects of the
  // configuration, and a list setting travels as a JSON array.
  EXPECT_EQ(LastPutBody(), json::parse(R"({
    "persistent": {"indices.recovery.max_bytes_per_sec": "50mb", "action.auto_create_index": "true",
                   "cluster.routing.allocation.awareness.attributes": ["zone", "rack"]},
    "transient": {"indices.breaker.total.limit": "70%"}})"));
  // The fake holds four persistent settings by now, the three configured ones and the search
  // timeout; the state must count three.
  EXPECT_EQ(Terraform::Attr(s.state, "persistent")[0]["setting"].size(), 3u) << Terraform::Attr(s.state, "persistent");

  ASSERT_FALSE(tfharness::HasError(tf->Refresh(s)));
  EXPECT_FALSE(tf->Plan(s, &cfg).changed);
  EXPECT_EQ(Terraform::Attr(s.state, "persistent").dump().find("search.default_search_timeout"), std::string::npos);

  // Removing one of three persistent settings sends it as null beside the two kept ones.
  cfg["persistent"] = Block({Setting("indices.recovery.max_bytes_per_sec", "50mb"),
                             Setting("cluster.routing.allocation.awareness.attributes", json{"zone", "rack"})});
  // The null can only come from comparing the new configuration with the state in s, where the
  // previous apply recorded three settings.
  d = tf->Apply(s, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(LastPutBody()["persistent"], json::parse(R"({"indices.recovery.max_bytes_per_sec": "50mb",
    "action.auto_create_index": null, "cluster.routing.allocation.awareness.attributes": ["zone", "rack"]})"));
  EXPECT_FALSE(Stored()["persistent"].contains("action.auto_create_index"));

  // Changing only a value sends no null entries.
  cfg["persistent"] = Block({Setting("indices.recovery.max_bytes_per_sec", "60mb"),
                             Setting("cluster.routing.allocation.awareness.attributes", json{"zone", "rack"})});
  d = tf->Apply(s, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  // Searching the text covers both scopes at once. It would also fail if no PUT had been recorded,
  // since the body would then print as null.
  EXPECT_EQ(LastPutBody().dump().find("null"), std::string::npos) << LastPutBody();
  EXPECT_EQ(Stored()["persistent"]["indices.recovery.max_bytes_per_sec"], "60mb");

  // Removing the transient block sends its settings as null; the persistent ones go as configured.
  cfg.erase("transient");
  d = tf->Apply(s, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(LastPutBody(), json::parse(R"({
    "persistent": {"indices.recovery.max_bytes_per_sec": "60mb",
                   "cluster.routing.allocation.awareness.attributes": ["zone", "rack"]},
    "transient": {"indices.breaker.total.limit": null}})"));
  EXPECT_FALSE(tf->Plan(s, &cfg).changed);

  // The server's JSON type decides between value and value_list; a setting the server no longer
  // reports leaves the state, so the next plan shows it again.
  Store("persistent", "indices.recovery.max_bytes_per_sec", json{"60mb"});
  // JSON null makes Store erase the setting, as if someone had reset it on the server.
  Store("persistent", "cluster.routing.allocation.awareness.attributes", nullptr);
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(s)));
  json settings = Terraform::Attr(s.state, "persistent")[0]["setting"];
  // Two persistent settings were managed and one was just erased, so one remains. Its value is now
  // a one-element array, hence value_list instead of value.
  ASSERT_EQ(settings.size(), 1u) << settings;
  EXPECT_EQ(settings[0]["name"], "indices.recovery.max_bytes_per_sec");
  EXPECT_EQ(settings[0]["value_list"], json{"60mb"});
  EXPECT_TRUE(tf->Plan(s, &cfg).changed);
  // Only the list form is undone here. The erased awareness setting stays missing until the apply
  // before destroy writes it again, which is why destroy has two names to reset.
  Store("persistent", "indices.recovery.max_bytes_per_sec", "60mb");

  // Import names no setting yet: both blocks read back empty.
  Instance imported;
  d = tf->Import(kType, "cluster-1/cluster-settings", &imported);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(imported.state, "persistent"), json::array());
  EXPECT_EQ(Terraform::Attr(imported.state, "transient"), json::array());

  // Destroy resets every managed setting and sends both block keys.
  ASSERT_FALSE(tfharness::HasError(tf->Apply(s, &cfg)));
  // A null configuration stands for destroy.
  d = tf->Apply(s, nullptr);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  // The transient block was dropped earlier, so its scope has nothing to reset, yet the key must
  // be there as an empty object.
  EXPECT_EQ(LastPutBody(), json::parse(R"({
    "persistent": {"indices.recovery.max_bytes_per_sec": null, "cluster.routing.allocation.awareness.attributes": null},
    "transient": {}})"));
  EXPECT_EQ(Stored()["persistent"], json::parse(R"({"search.default_search_timeout": "30s"})"));
}

TEST_P(ClusterSettings, NothingManagedSendsNothing) {
  // The engine refuses an update naming no setting; with nothing managed, apply and destroy send
  // no request and succeed: right after an import, and for a configuration without blocks.
  Store("persistent", "search.default_search_timeout", "30s");
  Instance imported;
  auto d = tf->Import(kType, "cluster-1/cluster-settings", &imported);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  // Forgetting the import's traffic makes the PUT counts below cover only the destroy, apply and
  // second destroy that follow.
  fake.ClearRequests();
  d = tf->Apply(imported, nullptr);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(imported.state.IsNull());
  EXPECT_EQ(fake.Count("PUT", "/_cluster/settings"), 0u);

  Instance s{kType, {}, ""};
  json cfg = json::object();
  d = tf->Apply(s, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  // The identifier is filled in even though no update was sent.
  EXPECT_EQ(Terraform::Attr(s.state, "id"), "cluster-1/cluster-settings");
  EXPECT_FALSE(tf->Plan(s, &cfg).changed);
  d = tf->Apply(s, nullptr);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(fake.Count("PUT", "/_cluster/settings"), 0u);
  EXPECT_EQ(Stored()["persistent"], json::parse(R"({"search.default_search_timeout": "30s"})"));
}

// Only the form the resource stores imports, and another is refused before any request: kept as the
// identifier, it would fail every later apply.
TEST_P(ClusterSettings, ImportTakesOnlyTheStoredForm) {
  Instance imported;
  auto d = tf->Import(kType, "cluster-1/cluster-settings", &imported);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(imported.state, "id"), "cluster-1/cluster-settings");

  // These cover a missing half, a wrong suffix, an extra segment, an empty cluster part and empty
  // input.
  for (const char* bad : {"cluster-1", "cluster-settings", "cluster-1/settings", "cluster-1/cluster-settings/x",
                          "/cluster-settings", "/", ""}) {
    // Cleared on each pass so that the check for no requests, reads included, speaks of this
    // identifier alone.
    fake.ClearRequests();
    Instance x;
    auto e = FirstError(tf->Import(kType, bad, &x));
    EXPECT_EQ(e.summary, "Wrong resource ID.") << bad;
    EXPECT_NE(e.detail.find("<cluster_uuid>/cluster-settings"), std::string::npos) << e.detail;
    EXPECT_TRUE(fake.Requests().empty()) << bad;
  }
}

TEST_P(ClusterSettings, ErrorsAndValidation) {
  struct Case {
    json cfg;
    std::string summary, detail;
  };
  const std::string both = "Only one of \"value\" or \"value_list\" can be set.";
  const std::string neither = "At least one of \"value\" or \"value_list\" must be set to not empty value.";
  // An empty string counts as not set, so a value of "" gets the same error as a setting with
  // neither attribute. The last case repeats a name within one block.
  const std::vector<Case> cases = {
      {{{"persistent", Block({json{{"name", "a.b"}, {"value", "1"}, {"value_list", {"1"}}}})}}, both, both},
      {{{"transient", Block({json{{"name", "a.b"}}})}}, neither, neither},
      {{{"persistent", Block({json{{"name", "a.b"}, {"value", ""}}})}}, neither, neither},
      {{{"persistent", Block({Setting("a.b", "1"), Setting("a.b", "2")})}},
       "Unable to set \"a.b\".",
       "Found setting \"a.b\" have been already configured."},
  };
  for (const auto& c : cases) {
    fake.ClearRequests();
    Instance s{kType, {}, ""};
    auto e = FirstError(tf->Apply(s, &c.cfg));
    EXPECT_EQ(e.summary, c.summary) << c.cfg.dump();
    EXPECT_EQ(e.detail, c.detail) << c.cfg.dump();
    // The refusal has to come before the write: a PUT sent first could leave the cluster changed
    // by an invalid configuration.
    EXPECT_EQ(fake.Count("PUT", "/_cluster/settings"), 0u) << c.cfg.dump();
  }

  // One name in both blocks is allowed.
  Instance s{kType, {}, ""};
  json cfg = {{"persistent", Block({Setting("a.b", "1")})}, {"transient", Block({Setting("a.b", "2")})}};
  auto d = tf->Apply(s, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  // Each scope keeps its own value for a.b, so the duplicate check must work per block and not
  // across both.
  EXPECT_EQ(LastPutBody(), json::parse(R"({"persistent": {"a.b": "1"}, "transient": {"a.b": "2"}})"));

  fake.FailNext("PUT", "/_cluster/settings", 400, R"({"error":"bad setting"})");
  cfg["persistent"] = Block({Setting("a.b", "3")});
  auto e = FirstError(tf->Apply(s, &cfg));
  EXPECT_EQ(e.summary, "Unable to update cluster settings.");
  EXPECT_EQ(e.detail, R"(Failed with: {"error":"bad setting"})");

  // Even a 404 is a read failure here, not a sign that the resource is gone.
  fake.FailNext("GET", "/_cluster/settings", 404, "gone");
  e = FirstError(tf->Refresh(s));
  EXPECT_EQ(e.summary, "Unable to read cluster settings.");
  EXPECT_EQ(e.detail, "Failed with: gone");
  EXPECT_FALSE(s.state.IsNull());  // a failed read never removes the resource

  // A success without a scope would read as every setting there removed: an error, the state kept.
  const auto before = s.state;
  // The second answer lacks both scopes and the error names persistent, so that scope is checked
  // first; the third has it and gets as far as transient.
  const std::vector<std::pair<std::string, std::string>> answers = {
      {"null", "The answer holds no object: it is JSON null."},
      {"{}", "The answer holds no 'persistent'."},
      {R"({"persistent":{"a.b":"1"}})", "The answer holds no 'transient'."},
  };
  for (const auto& [body, detail] : answers) {
    // The status is 200, so the error can only come from examining the body.
    fake.FailNext("GET", "/_cluster/settings", 200, body);
    e = FirstError(tf->Refresh(s));
    EXPECT_EQ(e.summary, "Unable to read cluster settings.") << body;
    EXPECT_EQ(e.detail, detail) << body;
    EXPECT_EQ(s.state, before) << body;
  }
}

INSTANTIATE_TEST_SUITE_P(Ferrisk, ClusterSettings, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Binary" : "InProcess"; });

}  // namespace
}  // namespace ferrisk_older
