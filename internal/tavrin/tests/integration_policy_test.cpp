// The integration policy resource through the provider against the fake Pravine: requests, which
// inputs the state holds and in what order, secret variables through private state, import, the
// version-0 upgrade.
#include "internal/tavrin/tests/fixture.h"
#include "libs/framework/privatestate/privatestate.h"

namespace {

using namespace tavrintest;

// The resource type under test. It goes into the instances, the imports and the schema lookup, so
// a rename of the resource is followed here in one place.
constexpr const char* kType = "orvalis_tavrin_integration_policy";

class IntegrationPolicy : public Fixture {
 protected:
  // The base class starts the provider first; the agent policy is then stored because the
  // configurations of Base() and Webhook() name "agent-1" as their agent_policy_id.
  void SetUp() override {
    Fixture::SetUp();
    fake.PutObject(fakepravine::kTavrinAgentPolicy, "", "agent-1",
                   {{"id", "agent-1"}, {"name", "A"}, {"namespace", "default"}});
  }
  // Reads the fake server's copy, not the Terraform state, so a test can hold the two against each
  // other. An absent policy gives nullopt, which is how the tests see a deletion; where the id
  // comes from a fresh apply the result is dereferenced directly.
  std::optional<json> Policy(const std::string& id) { return Stored(fakepravine::kTavrinPackagePolicy, id); }
  // Decodes the secret store from the instance's private state, a map from the server's reference
  // id to the plain value. An absent or empty key gives JSON null, while a store without entries
  // gives {}; the two compare unequal, and the import test relies on that difference.
  static json Secrets(const Instance& inst) {
    auto [data, d] = framework::privatestate::Data::FromBytes(inst.priv);
    EXPECT_FALSE(d.HasError());
    auto [bytes, gd] = data.Provider.GetKey(common::Context::Background(), "secrets");
    return bytes.empty() ? json() : json::parse(bytes);
  }
  // Builds one element of the "input" list. Attributes missing from `extra` stay unset in the
  // configuration, which is not the same as setting them to a default: several tests depend on the
  // provider telling the two apart.
  static json Input(const std::string& id, json extra = json::object()) {
    json in = {{"input_id", id}};
    in.update(extra);
    return in;
  }
  // The ids come out in list order, so comparing the result checks order as well as membership. A
  // null input list gives the same empty array as an empty one.
  static json Inputs(const Instance& inst) {
    json ids = json::array();
    for (const auto& in : Terraform::Attr(inst.state, "input")) ids.push_back(in["input_id"]);
    return ids;
  }
  // The webhook package's minimal configuration: the token (its one variable without a default),
  // one input variable and one of the input's two streams.
  static json Webhook() {
    // The spaces after the colons in these JSON texts matter: tests compare the state with them as
    // strings, so a provider that re-encoded the JSON would write {"secret_token":"tok-1"} and
    // fail.
    return {{"name", "hooks-1"},
            {"namespace", "default"},
            {"agent_policy_id", "agent-1"},
            {"integration_name", "webhook"},
            {"integration_version", "2.3.0"},
            {"vars_json", R"({"secret_token": "tok-1"})"},
            {"input", json::array({Input("webhook-http",
                                         {{"vars_json", R"({"max_body_bytes": 65536})"},
                                          {"streams_json", R"({"webhook.events": {"vars": {"path": "/hooks"}}})"}})})}};
  }
  // A JSON attribute of the state, decoded: "vars_json", or "input.<attribute>" of the first input.
  static json StateJson(const Instance& inst, const std::string& attr) {
    // The prefix test strips the six characters of "input.", so "input.streams_json" reads
    // streams_json of the first input and "vars_json" reads the policy's own attribute.
    const json text = attr.rfind("input.", 0) == 0 ? Terraform::Attr(inst.state, "input")[0][attr.substr(6)]
                                                   : Terraform::Attr(inst.state, attr);
    // A null attribute is passed through, since it has no text to parse. Decoding makes
    // comparisons blind to spacing and key order; tests that care about the exact text use
    // Terraform::Attr instead.
    return text.is_string() ? json::parse(text.get<std::string>()) : text;
  }
  // An nginx policy without policy_id, variables or inputs. Tests add what they need, so whatever
  // else appears in the state was filled in by the provider or the server.
  json Base() {
    return {{"name", "nginx-1"},
            {"namespace", "default"},
            {"agent_policy_id", "agent-1"},
            {"integration_name", "nginx"},
            {"integration_version", "1.20.0"}};
  }
};

// One instance goes through the whole life of a policy. `p` carries both the state and the private
// state from step to step, so each step works on what the one before it left.
TEST_F(IntegrationPolicy, CreateUpdateSecretsAndDestroy) {
  Instance p{kType, {}, ""};
  json cfg = Base();
  cfg["vars_json"] = R"({"password": "hunter2", "host": "db"})";
  // The configuration's order of inputs is kept, whatever order the answer has.
  cfg["input"] = json::array(
      {Input("nginx-nginx/metrics"),
       Input("nginx-logfile", {{"streams_json", R"({"nginx.access":{"enabled":true,"vars":{"paths":["/a.log"]}}})"}})});
  auto d = tf->Apply(p, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  auto post = Last("POST");
  ASSERT_TRUE(post);
  // In this format the inputs and streams are objects keyed by id, which is why the body below is
  // indexed by "nginx-nginx/metrics" and not searched as a list.
  EXPECT_EQ(post->query, "format=simplified");
  auto body = json::parse(post->body);
  // In the request "policy_id" is the agent policy, while the package policy's own id is "id". The
  // resource's policy_id attribute is the latter, so the two names must not be mixed up.
  EXPECT_EQ(body["policy_id"], "agent-1");
  EXPECT_EQ(body["enabled"], true);
  // Without a configured policy_id the body leaves the id out and the server picks one; the state
  // takes it from the answer.
  EXPECT_FALSE(body.contains("id"));
  // An input that names nothing but its id is sent as enabled, with no empty "vars" or "streams"
  // beside it.
  EXPECT_EQ(body["inputs"]["nginx-nginx/metrics"], json({{"enabled", true}}));
  EXPECT_EQ(body["inputs"]["nginx-logfile"]["streams"],
            json::parse(R"({"nginx.access":{"enabled":true,"vars":{"paths":["/a.log"]}}})"));
  // A JSON object of this library iterates by key, which would put nginx-logfile first. Expecting
  // metrics first shows that the order comes from the configuration.
  EXPECT_EQ(Inputs(p), json({"nginx-nginx/metrics", "nginx-logfile"}));
  const std::string id = Terraform::Attr(p.state, "id");
  EXPECT_EQ(Terraform::Attr(p.state, "policy_id"), id);

  // The server keeps the secret as a reference; the state and the store keep the value.
  auto stored = *Policy(id);
  // Checked fatally because the next line reads a string out of this object, which would throw if
  // the server had kept the plain value.
  ASSERT_TRUE(stored["vars"]["password"].is_object());
  const std::string ref = stored["vars"]["password"]["id"];
  // The private state ties the reference id to "hunter2". With that pair a read can turn the
  // server's reference back into the configured value, so the refresh below leaves no difference
  // to plan.
  EXPECT_EQ(Secrets(p), json({{ref, "hunter2"}}));
  EXPECT_EQ(json::parse(Terraform::Attr(p.state, "vars_json").get<std::string>()),
            json::parse(R"({"password":"hunter2","host":"db"})"));
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(p)));
  EXPECT_FALSE(tf->Plan(p, &cfg).changed);

  // In place: disabled (sent, so it takes effect) and a new description; the update names the policy.
  cfg["enabled"] = false;
  cfg["description"] = "web";
  tfharness::PlanResult plan;
  d = tf->Apply(p, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  // No attribute asks for replacement, so the same policy is updated and `id` stays valid for the
  // path, the body and the lookups below.
  EXPECT_TRUE(plan.requires_replace.empty());
  auto put = Last("PUT");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->path, "/api/tavrin/package_policies/" + id);
  EXPECT_EQ(put->query, "format=simplified");
  EXPECT_EQ(json::parse(put->body)["id"], id);
  EXPECT_EQ(json::parse(put->body)["enabled"], false);
  EXPECT_EQ((*Policy(id))["enabled"], false);
  EXPECT_EQ(Terraform::Attr(p.state, "enabled"), false);
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(p)));
  EXPECT_FALSE(tf->Plan(p, &cfg).changed);

  // Destroy without force sends force=false.
  d = tf->Apply(p, nullptr);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Last("DELETE")->query, "force=false");
  EXPECT_FALSE(Policy(id));
}

// Tavrin answers every input of the package, the unconfigured ones disabled; the state holds the
// configured ones, in the configuration's order, whatever the answer adds.
TEST_F(IntegrationPolicy, CreateAndUpdateKeepTheConfiguredInputs) {
  // By key, logfile sorts before metrics. The tables below use these names in both roles,
  // configured and unconfigured.
  const std::string metrics = "nginx-nginx/metrics", logfile = "nginx-logfile";
  struct Step {
    const char* name;
    json input;
    json want;  // the state's input ids
  };
  // The steps build on each other: the first creates the policy and the later ones update it, so
  // an input that was configured one step earlier can leave the state in the next. Reordering them
  // changes what is tested.
  const Step steps[] = {
      {"create with one of the two",
       json::array({Input(metrics, {{"vars_json", R"({"hosts":["http://127.0.0.1"]})"}})}),
       {metrics}},
      {"a var and the flag of the configured one",
       json::array({Input(metrics, {{"enabled", false}, {"vars_json", R"({"hosts":["http://127.0.0.2"]})"}})}),
       {metrics}},
      {"both, the second first", json::array({Input(logfile), Input(metrics)}), {logfile, metrics}},
      {"back to the other one alone", json::array({Input(logfile)}), {logfile}},
      {"none", json::array(), json::array()},
  };
  // Declared outside the loop so that the state carries over between steps.
  Instance p{kType, {}, ""};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    json cfg = Base();
    cfg["input"] = step.input;
    auto d = tf->Apply(p, &cfg);
    ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
    EXPECT_EQ(Inputs(p), step.want);
    // The server has them all, the unconfigured ones disabled.
    auto stored = *Policy(Terraform::Attr(p.state, "id"));
    // The package has two inputs, and the server stores both even in the step that configures
    // none.
    EXPECT_EQ(stored["inputs"].size(), 2u);
    for (const auto& [id, in] : stored["inputs"].items()) {
      bool configured = false;
      for (const auto& want : step.input) configured |= want["input_id"] == id;
      // Configured inputs are left out of this check because they may be either: the second step
      // turns metrics off itself, the first leaves it enabled.
      if (!configured) {
        EXPECT_EQ(in["enabled"], false) << id;
      }
    }
    // The apply and the read build the input list on separate occasions, so the ids are checked
    // again after a read. In the last step the read must leave the list empty although the server
    // answers two inputs.
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(p)));
    EXPECT_EQ(Inputs(p), step.want);
    EXPECT_FALSE(tf->Plan(p, &cfg).changed);
  }
}

// Within one kept input the attributes have different sources: vars_json is configured and keeps
// its text, enabled and streams_json are not and come from the answer.
TEST_F(IntegrationPolicy, KeptInputTakesUnconfiguredValuesFromTheAnswer) {
  Instance p{kType, {}, ""};
  json cfg = Base();
  cfg["input"] = json::array({Input("nginx-nginx/metrics", {{"vars_json", R"({"hosts": ["http://127.0.0.1"]})"}})});
  auto d = tf->Apply(p, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  const json in = Terraform::Attr(p.state, "input")[0];
  EXPECT_EQ(in["enabled"], true);
  // Unconfigured: Tavrin's defaults. Configured: the configuration's own text.
  EXPECT_EQ(json::parse(in["streams_json"].get<std::string>()),
            json::parse(R"({"nginx.stubstatus":{"enabled":true,"vars":{"period":"10s"}}})"));
  // Compared as text, including the space after the colon; the streams above are compared decoded,
  // since their text is the provider's own encoding.
  EXPECT_EQ(in["vars_json"], R"({"hosts": ["http://127.0.0.1"]})");
}

// Tavrin answers every variable of the package with its default and every stream of an input; the
// state keeps the configuration's own text, before and after a refresh, so nothing plans.
TEST_F(IntegrationPolicy, AnsweredDefaultsAreNoChange) {
  Instance p{kType, {}, ""};
  const json cfg = Webhook();
  ApplyClean(p, cfg);
  auto stored = *Policy(Terraform::Attr(p.state, "id"));
  // These checks establish that the server really adds defaults, a variable at each level and a
  // second stream. Without them the comparisons below could pass with nothing to filter out.
  EXPECT_EQ(stored["vars"]["listen_port"], 8383);
  EXPECT_EQ(stored["inputs"]["webhook-http"]["vars"]["preserve_original_event"], false);
  EXPECT_EQ(stored["inputs"]["webhook-http"]["streams"]["webhook.events"]["vars"]["content_type"], "application/json");
  EXPECT_TRUE(stored["inputs"]["webhook-http"]["streams"].contains("webhook.health"));
  // The first pass looks at the state as the apply returned it, the second at the state a read
  // produced from the same answer.
  for (bool refreshed : {false, true}) {
    SCOPED_TRACE(refreshed ? "after a refresh" : "after the apply");
    if (refreshed) {
      ASSERT_FALSE(tfharness::HasError(tf->Refresh(p)));
    }
    EXPECT_EQ(Terraform::Attr(p.state, "vars_json"), cfg["vars_json"]);
    const json in = Terraform::Attr(p.state, "input")[0];
    EXPECT_EQ(in["vars_json"], cfg["input"][0]["vars_json"]);
    EXPECT_EQ(in["streams_json"], cfg["input"][0]["streams_json"]);
  }
  EXPECT_FALSE(tf->Plan(p, &cfg).changed);
}

// Changed on the server: a configured member is drift (the state shows what the server holds there,
// an apply sends the configuration again); what only the server's defaults hold is no change.
TEST_F(IntegrationPolicy, ConfiguredMembersChangedOnTheServerAreDrift) {
  // One change made behind the provider's back. `change` is a plain function pointer, so the
  // lambdas in the table can't capture anything and work on the stored document they are given.
  struct Row {
    const char* name;
    void (*change)(json& stored);
    const char* attr;  // as StateJson reads it
    const char* want;  // its value after the refresh
    bool drift;
  };
  const Row rows[] = {
      {"a policy default", [](json& st) { st["vars"]["listen_port"] = 9000; }, "vars_json",
       R"({"secret_token":"tok-1"})", false},
      {"the unconfigured stream",
       [](json& st) { st["inputs"]["webhook-http"]["streams"]["webhook.health"]["enabled"] = false; },
       "input.streams_json", R"({"webhook.events":{"vars":{"path":"/hooks"}}})", false},
      {"a configured stream's default",
       [](json& st) {
         st["inputs"]["webhook-http"]["streams"]["webhook.events"]["vars"]["content_type"] = "text/plain";
       },
       "input.streams_json", R"({"webhook.events":{"vars":{"path":"/hooks"}}})", false},
      {"a configured stream variable",
       [](json& st) { st["inputs"]["webhook-http"]["streams"]["webhook.events"]["vars"]["path"] = "/elsewhere"; },
       "input.streams_json", R"({"webhook.events":{"vars":{"path":"/elsewhere"}}})", true},
      // Named without "enabled", the stream is enabled: disabled, it is changed.
      {"the configured stream disabled",
       [](json& st) { st["inputs"]["webhook-http"]["streams"]["webhook.events"]["enabled"] = false; },
       "input.streams_json", R"({"webhook.events":{"enabled":false,"vars":{"path":"/hooks"}}})", true},
      // What the server holds beside a lost member may be what replaced it.
      {"the configured stream dropped",
       [](json& st) { st["inputs"]["webhook-http"]["streams"].erase("webhook.events"); }, "input.streams_json",
       R"({"webhook.health":{"enabled":true,"vars":{"path":"/health","period":"30s"}}})", true},
      {"a configured input variable changed",
       [](json& st) { st["inputs"]["webhook-http"]["vars"]["max_body_bytes"] = 4096; }, "input.vars_json",
       R"({"max_body_bytes":4096})", true},
      {"a configured input variable dropped",
       [](json& st) { st["inputs"]["webhook-http"]["vars"].erase("max_body_bytes"); }, "input.vars_json",
       R"({"preserve_original_event":false})", true},
      {"the token set anew",
       [](json& st) {
         // The private state knows the old reference id, not "secret-new", so the read has no
         // value to put in its place. The state then shows the reference itself, which differs
         // from the configured token and plans a change.
         st["vars"]["secret_token"] = {{"id", "secret-new"}, {"isSecretRef", true}};
         st["secret_references"] = json::array({{{"id", "secret-new"}}});
       },
       "vars_json", R"({"secret_token":{"id":"secret-new","isSecretRef":true}})", true},
  };
  const json cfg = Webhook();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A new policy for each row, destroyed at the end of the loop, so that no change on the server
    // leaks into the next row.
    Instance p{kType, {}, ""};
    ApplyClean(p, cfg);
    const std::string id = Terraform::Attr(p.state, "id");
    // A copy of the server's document: the change takes effect when the copy is put back under the
    // same id.
    json stored = *Policy(id);
    row.change(stored);
    fake.PutObject(fakepravine::kTavrinPackagePolicy, "", id, stored);
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(p)));
    // Compared decoded, because after drift the text is no longer the configuration's own.
    EXPECT_EQ(StateJson(p, row.attr), json::parse(row.want));
    EXPECT_EQ(tf->Plan(p, &cfg).changed, row.drift);
    if (row.drift) {
      // The apply sends the configuration again.
      ApplyClean(p, cfg);
      const json sent = json::parse(Last("PUT")->body);
      // The plain token is sent even where the state held a new reference, and listen_port stays
      // out of the request although the server has a value for it.
      EXPECT_EQ(sent["vars"], json({{"secret_token", "tok-1"}}));
      // "enabled" is added for the input but not for the stream, which goes out just as
      // configured. Server defaults such as preserve_original_event are not sent back.
      EXPECT_EQ(sent["inputs"]["webhook-http"], json::parse(R"({"enabled":true,"vars":{"max_body_bytes":65536},
          "streams":{"webhook.events":{"vars":{"path":"/hooks"}}}})"));
    }
    ASSERT_FALSE(tfharness::HasError(tf->Apply(p, nullptr)));
  }
}

// A member the configuration no longer names is a change, sent; the server's default takes its place
// and the next plan is empty.
TEST_F(IntegrationPolicy, MembersNoLongerConfiguredAreSent) {
  // `sent` and `stored` are checked separately because they differ when a member is dropped: the
  // request no longer has it, while the server shows its default.
  struct Step {
    const char* name;
    const char* vars;
    const char* input_vars;
    const char* streams;
    const char* sent;    // a JSON pointer into the update's body
    json sent_want;      // its value
    const char* stored;  // a JSON pointer into what the server keeps
    json stored_want;
  };
  // Each step starts from the state of the one before. For example, listen_port is set to 9000,
  // then left out: the update sends vars with the token alone, and the server falls back to 8383.
  // Likewise max_body_bytes goes from 65536 to 1048576 once the input's vars are {}.
  const Step steps[] = {
      {"a policy variable over its default", R"({"secret_token":"tok-1","listen_port":9000})",
       R"({"max_body_bytes":65536})", R"({"webhook.events":{"vars":{"path":"/hooks"}}})", "/vars/listen_port", 9000,
       "/vars/listen_port", 9000},
      {"back to the token alone",
       R"({"secret_token":"tok-1"})",
       R"({"max_body_bytes":65536})",
       R"({"webhook.events":{"vars":{"path":"/hooks"}}})",
       "/vars",
       {{"secret_token", "tok-1"}},
       "/vars/listen_port",
       8383},
      {"no input variable", R"({"secret_token":"tok-1"})", "{}", R"({"webhook.events":{"vars":{"path":"/hooks"}}})",
       "/inputs/webhook-http/vars", json::object(), "/inputs/webhook-http/vars/max_body_bytes", 1048576},
      {"the other stream disabled, the first's variable dropped",
       R"({"secret_token":"tok-1"})",
       "{}",
       R"({"webhook.events":{},"webhook.health":{"enabled":false}})",
       "/inputs/webhook-http/streams",
       {{"webhook.events", json::object()}, {"webhook.health", {{"enabled", false}}}},
       "/inputs/webhook-http/streams/webhook.events/vars/path",
       "/events"},
  };
  Instance p{kType, {}, ""};
  // The starting point has the token, max_body_bytes and the path configured, which the later
  // steps take away one by one.
  ApplyClean(p, Webhook());
  const std::string id = Terraform::Attr(p.state, "id");
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    json cfg = Webhook();
    cfg["vars_json"] = step.vars;
    cfg["input"][0]["vars_json"] = step.input_vars;
    cfg["input"][0]["streams_json"] = step.streams;
    // The plan must notice a missing member by comparing with what was configured before. If it
    // took the old value for a server default, the member would stay on the server unseen.
    EXPECT_TRUE(tf->Plan(p, &cfg).changed);
    ApplyClean(p, cfg);
    // Indexing by pointer gives null where the last member is missing, so a lost member shows up
    // as a failed comparison with the wanted value.
    EXPECT_EQ(json::parse(Last("PUT")->body)[json::json_pointer(step.sent)], step.sent_want);
    EXPECT_EQ((*Policy(id))[json::json_pointer(step.stored)], step.stored_want);
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(p)));
    EXPECT_FALSE(tf->Plan(p, &cfg).changed);
  }
}

// An import knows no configuration and takes the whole answer, as does a state an earlier version
// wrote (both hold the server's completed form): the configuration then plans one in-place update,
// after which nothing plans.
TEST_F(IntegrationPolicy, ImportTakesTheWholeAnswerThenOneUpdateSettles) {
  json cfg = Webhook();
  cfg["policy_id"] = "hooks-imp";
  // `made` exists to put the policy on the server. The import goes into a separate instance, which
  // therefore starts without the configuration's text or the secret's value.
  Instance made{kType, {}, ""};
  ApplyClean(made, cfg);
  Instance p{kType, {}, ""};
  auto d = tf->Import(kType, "hooks-imp", &p);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  // These three were never configured, so their presence shows that the import did not filter the
  // answer.
  EXPECT_EQ(StateJson(p, "vars_json")["listen_port"], 8383);
  EXPECT_TRUE(StateJson(p, "input.streams_json").contains("webhook.health"));
  EXPECT_EQ(StateJson(p, "input.vars_json")["preserve_original_event"], false);
  auto plan = tf->Plan(p, &cfg);
  EXPECT_TRUE(plan.changed);
  EXPECT_TRUE(plan.requires_replace.empty());
  ApplyClean(p, cfg);
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(p)));
  EXPECT_FALSE(tf->Plan(p, &cfg).changed);
  // The update replaces the imported, completed form with the configuration's text, and the
  // refresh before this line did not bring the completed form back.
  EXPECT_EQ(Terraform::Attr(p.state, "input")[0]["streams_json"], cfg["input"][0]["streams_json"]);
}

// A refresh keeps the inputs the state lists: one gone from the answer goes (and the next plan
// adds it back), one the answer adds stays out.
TEST_F(IntegrationPolicy, RefreshKeepsTheListedInputs) {
  Instance p{kType, {}, ""};
  json cfg = Base();
  cfg["input"] = json::array({Input("nginx-nginx/metrics"), Input("nginx-logfile")});
  auto d = tf->Apply(p, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  const std::string id = Terraform::Attr(p.state, "id");
  auto stored = *Policy(id);
  // One listed input disappears and an unlisted one appears in the same answer, so neither a count
  // nor a position can stand in for matching by input_id.
  stored["inputs"].erase("nginx-logfile");
  stored["inputs"]["nginx-extra"] = {{"enabled", true}};
  fake.PutObject(fakepravine::kTavrinPackagePolicy, "", id, stored);
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(p)));
  EXPECT_EQ(Inputs(p), json({"nginx-nginx/metrics"}));
  // The configuration still names nginx-logfile, which the state has now lost.
  EXPECT_TRUE(tf->Plan(p, &cfg).changed);
  d = tf->Apply(p, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Inputs(p), json({"nginx-nginx/metrics", "nginx-logfile"}));
  EXPECT_FALSE(tf->Plan(p, &cfg).changed);
}

// An import has no inputs to go by and takes all, by input_id; the configuration then plans the
// unconfigured ones away.
TEST_F(IntegrationPolicy, ImportTakesEveryInputThenTheConfigurationsApply) {
  Instance made{kType, {}, ""};
  json cfg = Base();
  cfg["policy_id"] = "nginx-imp";
  cfg["input"] = json::array({Input("nginx-nginx/metrics")});
  ASSERT_FALSE(tfharness::HasError(tf->Apply(made, &cfg)));
  Instance p{kType, {}, ""};
  auto d = tf->Import(kType, "nginx-imp", &p);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  // The configuration's one input comes second here: with no list to follow, the ids are sorted.
  EXPECT_EQ(Inputs(p), json({"nginx-logfile", "nginx-nginx/metrics"}));
  // The first input is nginx-logfile, which the server holds disabled because the configuration
  // that made the policy didn't name it.
  EXPECT_EQ(Terraform::Attr(p.state, "input")[0]["enabled"], false);
  EXPECT_TRUE(tf->Plan(p, &cfg).changed);
  d = tf->Apply(p, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Inputs(p), json({"nginx-nginx/metrics"}));
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(p)));
  EXPECT_FALSE(tf->Plan(p, &cfg).changed);
}

// A configured policy_id is sent as the body's "id" and becomes the resource's id. It can't be
// changed in place, so a new value deletes the policy under the old id and creates another.
TEST_F(IntegrationPolicy, ConfiguredIdIsTheServersAndChangingItReplaces) {
  Instance p{kType, {}, ""};
  json cfg = Base();
  cfg["policy_id"] = "web-logs";
  auto d = tf->Apply(p, &cfg);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(json::parse(Last("POST")->body)["id"], "web-logs");
  EXPECT_EQ(Terraform::Attr(p.state, "id"), "web-logs");
  EXPECT_FALSE(tf->Plan(p, &cfg).changed);
  cfg["policy_id"] = "web-logs-2";
  tfharness::PlanResult plan;
  d = tf->Apply(p, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(plan.requires_replace.empty());
  EXPECT_FALSE(Policy("web-logs"));
  EXPECT_TRUE(Policy("web-logs-2"));
}

// The policy is stored directly, so no apply has ever seen its secret or its inputs. The import
// has just the server's document to work from.
TEST_F(IntegrationPolicy, ImportShowsReferencesAndSortsInputs) {
  json stored = {
      {"id", "imp"},
      {"name", "sql-1"},
      {"namespace", "default"},
      {"enabled", true},
      {"policy_id", "agent-1"},
      {"package", {{"name", "sql"}, {"version", "1.0.0"}}},
      {"vars", {{"hosts", {"h:3306"}}, {"password", {{"id", "s9"}, {"isSecretRef", true}}}}},
      {"secret_references", {{{"id", "s9"}}}},
      {"inputs", {{"z-input", {{"enabled", false}}}, {"a-input", {{"enabled", true}, {"vars", {{"x", 1}}}}}}},
      {"revision", 1},
      {"created_at", "2024-01-01T00:00:00.000Z"},
      {"created_by", "admin"},
      {"updated_at", "2024-01-01T00:00:00.000Z"},
      {"updated_by", "admin"}};
  fake.PutObject(fakepravine::kTavrinPackagePolicy, "", "imp", stored);
  Instance p{kType, {}, ""};
  auto d = tf->Import(kType, "imp", &p);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(p.state, "id"), "imp");
  EXPECT_EQ(Inputs(p), json({"a-input", "z-input"}));
  // The second input is z-input, which has no streams on the server. That reads as null, not as
  // the text "{}".
  EXPECT_EQ(Terraform::Attr(p.state, "input")[1]["streams_json"], nullptr);
  EXPECT_EQ(json::parse(Terraform::Attr(p.state, "vars_json").get<std::string>()),
            json::parse(R"({"hosts":["h:3306"],"password":{"id":"s9","isSecretRef":true}})"));
  // The store is present but empty: the server gives a reference for the password, and there is no
  // plain value to keep with it.
  EXPECT_EQ(Secrets(p), json::object());

  // The same content written differently: the password's keys are in another order and a-input
  // leaves "enabled" out. No change is planned, so the JSON is compared by content and the unset
  // flag accepts the server's value.
  json cfg = {{"name", "sql-1"},
              {"namespace", "default"},
              {"agent_policy_id", "agent-1"},
              {"integration_name", "sql"},
              {"integration_version", "1.0.0"},
              {"vars_json", R"({"password":{"isSecretRef":true,"id":"s9"},"hosts":["h:3306"]})"},
              {"input",
               json::array({Input("a-input", {{"vars_json", R"({"x":1})"}}), Input("z-input", {{"enabled", false}})})}};
  EXPECT_FALSE(tf->Plan(p, &cfg).changed);
}

// Failures must leave the last good state in place, since losing it would make Terraform forget a
// policy that still exists. The one answer that clears the state is the 404 at the end.
TEST_F(IntegrationPolicy, GoneFailingAndBadInput) {
  Instance p{kType, {}, ""};
  json cfg = Base();
  ASSERT_FALSE(tfharness::HasError(tf->Apply(p, &cfg)));
  const std::string id = Terraform::Attr(p.state, "id");

  fake.AddFault({"GET", "/api/tavrin/package_policies/" + id, 1, {}, 500, ""});
  const auto before = p.state;
  auto d = tf->Refresh(p);
  EXPECT_EQ(FirstError(d).summary, "Unexpected status code from server: got HTTP 500");
  EXPECT_EQ(p.state, before);

  // A broken store in private state fails the read and keeps the state.
  Instance broken = p;
  framework::privatestate::Data data;
  // Valid JSON of the wrong kind: the store has to be an object, so decoding fails although
  // parsing does not.
  ASSERT_FALSE(data.Provider.SetKey(common::Context::Background(), "secrets", "[1]").HasError());
  broken.priv = data.Bytes();
  d = tf->Refresh(broken);
  EXPECT_EQ(FirstError(d).summary, "could not unmarshal secret store");
  EXPECT_EQ(broken.state, before);

  // Vars that are not a JSON object, and an unknown package: diagnostics, nothing lost.
  json bad = cfg;
  // Again valid JSON that is not an object.
  bad["vars_json"] = "[1, 2]";
  d = tf->Apply(p, &bad);
  EXPECT_TRUE(tfharness::HasError(d));
  EXPECT_EQ(p.state, before);
  // Starts over from the good configuration, so that the version alone causes the next failure.
  bad = cfg;
  bad["integration_version"] = "9.9.9";
  d = tf->Apply(p, &bad);
  EXPECT_EQ(FirstError(d).summary, "Unexpected status code from server: got HTTP 400");
  // The rejected update leaves the old version in the state, so a later plan still sees the
  // difference.
  EXPECT_EQ(Terraform::Attr(p.state, "integration_version"), "1.20.0");

  // Unlike the 500 above, a 404 on a read means the policy is gone: the refresh succeeds and the
  // state becomes null, so the next apply would create it again.
  fake.AddFault({"GET", "/api/tavrin/package_policies/" + id, 1, {}, 404, ""});
  d = tf->Refresh(p);
  EXPECT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_TRUE(p.state.IsNull());
}

TEST_F(IntegrationPolicy, UpgradeFromVersionZero) {
  tfplugin6::GetProviderSchema::Response schema;
  ASSERT_TRUE(tf->server().GetProviderSchema(common::Context::Background(), {}, &schema).ok());
  // The current schema version is 1, so a state marked 0 has to pass through the upgrade.
  EXPECT_EQ(schema.resource_schemas().at(kType).version(), 1);
  // A fatal assertion in the lambda ends the lambda alone, so its callers wrap it in
  // ASSERT_NO_FATAL_FAILURE to stop the test as well. Any diagnostic fails it, even a warning.
  auto upgrade = [&](const json& v0, tfplugin::tftypes::Value* out) {
    auto d = tf->UpgradeState(kType, 0, v0, out);
    ASSERT_TRUE(d.empty()) << tfharness::Text(d);
  };
  struct Row {
    const char* name;
    json stored;  // attributes of the version-0 state below replaced
    json want;    // attributes of the upgraded state; the others are as stored
  };
  // Both parameters are JSON so that a row can pass a blank string, null or a real value for
  // either attribute; vars_json is fixed and must come through unchanged.
  auto input = [](json enabled, json streams) {
    return json::array(
        {{{"input_id", "in"}, {"enabled", enabled}, {"streams_json", streams}, {"vars_json", R"({"a":1})"}}});
  };
  // Blank text is treated by the attribute's type: for the JSON and bool attributes "" becomes
  // null, while a plain text such as description keeps it. "{}" is a real value and is not turned
  // into null.
  const Row rows[] = {
      {"empty vars become null", {{"vars_json", ""}}, {{"vars_json", nullptr}}},
      {"an empty object stays", {{"vars_json", "{}"}, {"input", nullptr}}, {{"vars_json", "{}"}, {"input", nullptr}}},
      {"null stays null", {{"vars_json", nullptr}}, {{"vars_json", nullptr}}},
      {"an input's empty streams become null, its vars stay",
       {{"input", input(true, "")}},
       {{"input", input(true, nullptr)}}},
      {"blank bools are unset", {{"enabled", ""}, {"force", ""}}, {{"enabled", nullptr}, {"force", nullptr}}},
      {"an input's blank bool is unset", {{"input", input("", "{}")}}, {{"input", input(nullptr, "{}")}}},
      {"a bool as text", {{"force", "false"}}, {{"force", false}}},
      {"a blank text stays", {{"description", ""}}, {{"description", ""}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A version-0 state as an older provider wrote it.
    json v0 = {{"id", "pp-1"},
               {"policy_id", "pp-1"},
               {"name", "legacy"},
               {"namespace", "default"},
               {"agent_policy_id", "agent-1"},
               {"description", nullptr},
               {"enabled", true},
               {"force", true},
               {"integration_name", "tcp"},
               {"integration_version", "1.16.0"},
               {"vars_json", R"({"b":2})"},
               {"input", json::array()}};
    v0.update(row.stored);
    tfplugin::tftypes::Value state;
    ASSERT_NO_FATAL_FAILURE(upgrade(v0, &state));
    // Goes through the whole stored state and not just the row's attributes, so an upgrade that
    // disturbs something else fails too. With {"force": "false"}, force must be false and the
    // other attributes as stored.
    for (const auto& [attr, stored] : v0.items()) {
      EXPECT_EQ(Terraform::Attr(state, attr), row.want.contains(attr) ? row.want[attr] : stored) << attr;
    }
  }

  // Unset by the upgrade, filled in by the next read.
  Instance made{kType, {}, ""};
  json cfg = Base();
  ASSERT_FALSE(tfharness::HasError(tf->Apply(made, &cfg)));
  // Takes a real current state and blanks two attributes, which gives an old state whose policy
  // exists on the server and can be read.
  auto stored = tfplugin::tftypes::EncodeJSON(made.state);
  ASSERT_TRUE(stored.ok());
  json old = json::parse(*stored);
  old["enabled"] = "";
  old["vars_json"] = "";
  // The private state is carried over, since the upgrade handles the state alone.
  Instance p{kType, {}, made.priv};
  ASSERT_NO_FATAL_FAILURE(upgrade(old, &p.state));
  auto d = tf->Refresh(p);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_EQ(Terraform::Attr(p.state, "enabled"), true);
  // Compared with what the create left in vars_json, so the read after the upgrade has to arrive
  // at the same value as a normal apply.
  EXPECT_EQ(Terraform::Attr(p.state, "vars_json"), Terraform::Attr(made.state, "vars_json"));
  EXPECT_FALSE(tf->Plan(p, &cfg).changed);
}

}  // namespace
