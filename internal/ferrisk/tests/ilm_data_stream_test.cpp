// The index lifecycle policy and data stream resources end to end, the policy against servers of
// several versions.
#include <functional>

#include "internal/ferrisk/tests/fixture.h"

namespace ferrisk_provider {
namespace {

// These constants serve twice: in the type list a fixture hands to ProviderCase, which the binary
// must serve, and as the type of each Instance.
constexpr const char* kIlm = "orvalis_ferrisk_index_lifecycle";
constexpr const char* kDataStream = "orvalis_ferrisk_data_stream";
constexpr const char* kIndexTemplate = "orvalis_ferrisk_index_template";

// Drives the policy resource alone. The parameter of the suite decides whether a test talks to the
// provider in process or to the binary, so the tests hold no setup of their own.
class Ilm : public ProviderCase {
 protected:
  Ilm() : ProviderCase({kIlm}) {}
  // Takes the phases from the body of the latest PUT for this policy, so it shows what the
  // provider sent, where fake.Object shows what the server stored. The result of Last is
  // dereferenced at once: call this only after an apply that has sent the policy.
  json SentPhases(const std::string& name) {
    return fake.Last("PUT", "/_ilm/policy/" + name)->JsonBody()["policy"]["phases"];
  }
};

// One policy is carried through create, update, import, drift, rename and removal. Each step
// starts from the state and the server contents left by the one before, so the blocks can't be
// reordered.
TEST_P(Ilm, PolicyLifecycle) {
  Instance p{kIlm, {}, ""};
  // The values are picked at the edge between unset and set: zeros, false toggles and an empty
  // allocate block. Each of them has its own rule for whether it reaches the server, checked
  // below.
  json cfg = {{"name", "logs"},
              {"metadata", R"({"a": 1})"},
              {"hot", json::array({{{"rollover", json::array({{{"max_age", "1d"}, {"max_docs", 0}}})},
                                    {"set_priority", json::array({{{"priority", 0}}})},
                                    {"readonly", json::array({{{"enabled", false}}})}}})},
              {"warm", json::array({{{"min_age", "7d"},
                                     {"allocate", json::array({json::object()})},
                                     {"migrate", json::array({{{"enabled", false}}})}}})},
              {"delete", json::array({{{"delete", json::array({{{"delete_searchable_snapshot", false}}})}}})}};
  ApplyClean(p, cfg);
  json phases = SentPhases("logs");
  // max_docs 0 is empty and left out; priority 0 is sent; a disabled readonly is no action at all.
  EXPECT_EQ(phases["hot"], json::parse(R"({"actions":{"rollover":{"max_age":"1d"},"set_priority":{"priority":0}}})"));
  // An empty allocate block is sent with its defaults spelled out, 0 replicas and -1 shards per
  // node, plus three empty maps. A disabled migrate is sent as enabled false, unlike a disabled
  // readonly, which is left out.
  EXPECT_EQ(phases["warm"], json::parse(R"({"min_age":"7d","actions":{
      "allocate":{"number_of_replicas":0,"total_shards_per_node":-1,"include":{},"exclude":{},"require":{}},
      "migrate":{"enabled":false}}})"));
  // This false is sent explicitly too.
  EXPECT_EQ(phases["delete"]["actions"]["delete"], json({{"delete_searchable_snapshot", false}}));
  // The name travels in the request path and must not appear in the body.
  EXPECT_FALSE(fake.Last("PUT", "/_ilm/policy/logs")->JsonBody()["policy"].contains("name"));
  // The server's defaults (min_age 0ms) and the disabled readonly read back without a difference.
  EXPECT_EQ(Terraform::Attr(p.state, "hot")[0]["min_age"], "0ms");
  EXPECT_EQ(Terraform::Attr(p.state, "hot")[0]["readonly"][0]["enabled"], false);
  // The date comes from the server, so the test asks only that it is there.
  EXPECT_FALSE(Terraform::Attr(p.state, "modified_date").get<std::string>().empty());

  // In place: a freeze block the server lacks reads back disabled beside a stored readonly.
  cfg["hot"][0]["readonly"] = json::array({{{"enabled", true}}});
  // The two toggles are opposites: freeze is switched off explicitly, while an empty readonly
  // block counts as enabled.
  cfg["cold"] =
      json::array({{{"freeze", json::array({{{"enabled", false}}})}, {"readonly", json::array({json::object()})}}});
  tfharness::PlanResult plan;
  ApplyClean(p, cfg, &plan);
  // Changing hot and adding cold must update the same policy; of the changes in this test, only
  // the new name further down may force a replacement.
  EXPECT_TRUE(plan.requires_replace.empty());
  // The disabled freeze is dropped from the request, and the enabled readonly goes out as an empty
  // object.
  EXPECT_EQ(SentPhases("logs")["cold"]["actions"], json::parse(R"({"readonly":{}})"));
  EXPECT_EQ(Terraform::Attr(p.state, "cold")[0]["freeze"][0]["enabled"], false);
  EXPECT_EQ(Terraform::Attr(p.state, "cold")[0]["readonly"][0]["enabled"], true);

  // Import, then the matching configuration plans nothing.
  Instance imported;
  auto d = tf->Import(kIlm, "cluster-1/logs", &imported);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  // An import knows only the server's answer, which holds no trace of a disabled freeze, so that
  // block is taken out of the configuration. The hot readonly is written as an empty block to show
  // that the default equals the enabled value that was imported.
  json imp = cfg;
  imp["cold"][0].erase("freeze");
  imp["hot"][0].erase("readonly");
  imp["hot"][0]["readonly"] = json::array({json::object()});
  auto ip = tf->Plan(imported, &imp);
  EXPECT_FALSE(ip.changed) << imported.state.DebugString() << "\n" << ip.planned.DebugString();

  // Changed on the server: the next plan puts it back.
  fake.WithStore([](fakeferrisk::Store& s) {
    (*s.Find("ilm_policy", "logs"))["policy"]["phases"]["warm"]["min_age"] = "30d";
    return 0;
  });
  // The refresh brings 30d into the state, and the plan then differs because the configuration
  // still says 7d.
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(p)));
  EXPECT_TRUE(tf->Plan(p, &cfg).changed);

  // A new name replaces the policy; deleted on the server it leaves the state.
  cfg["name"] = "logs2";
  // The plan is captured again, this time to see that a replacement is asked for.
  d = tf->Apply(p, &cfg, &plan);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(plan.requires_replace.empty());
  // Replacing must also delete the policy under its old name, not just create the new one.
  EXPECT_FALSE(fake.Object("ilm_policy", "logs"));
  fake.DeleteObject("ilm_policy", "logs2");
  // A policy missing on the server is no error for a refresh: the state becomes null, so a later
  // plan could create it again.
  d = tf->Refresh(p);
  EXPECT_FALSE(tfharness::HasError(d));
  EXPECT_TRUE(p.state.IsNull());
  if (InProcess()) {
    EXPECT_TRUE(Warned("ILM policy \"logs2\" not found, removing from state"));
  }
}

// The server keeps an allocation's node attributes as texts: the state keeps the configured numbers
// and booleans, an imported policy plans nothing against them, and another value is drift.
TEST_P(Ilm, NodeAttributesAnsweredAsTexts) {
  Instance p{kIlm, {}, ""};
  // The rack is a number and the zone already a text, so only the rack changes form on the server:
  // 2 is stored as "2".
  const std::string include = R"({"rack": 2, "zone": "a"})";
  json cfg = {
      {"name", "alloc"},
      {"warm", json::array({{{"allocate", json::array({{{"include", include}, {"require", R"({"ssd": true})"}}})}}})}};
  ApplyClean(p, cfg);
  auto stored = fake.Object("ilm_policy", "alloc");
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["policy"]["phases"]["warm"]["actions"]["allocate"]["include"],
            json({{"rack", "2"}, {"zone", "a"}}));
  // Compared as text, not as parsed JSON: the state must keep the configured string exactly,
  // including the space after each colon.
  EXPECT_EQ(Terraform::Attr(p.state, "warm")[0]["allocate"][0]["include"], include);
  // Apply has the configuration at hand, a refresh only the earlier state, so the configured form
  // has to survive this path as well.
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(p)));
  EXPECT_EQ(Terraform::Attr(p.state, "warm")[0]["allocate"][0]["require"], R"({"ssd": true})");

  Instance imported;
  ASSERT_FALSE(tfharness::HasError(tf->Import(kIlm, "cluster-1/alloc", &imported)));
  // With no configured text to keep, the import takes the server's form, "2" as a text and no
  // spaces. The plan must still see it as equal to the number 2.
  EXPECT_EQ(Terraform::Attr(imported.state, "warm")[0]["allocate"][0]["include"], R"({"rack":"2","zone":"a"})");
  EXPECT_FALSE(tf->Plan(imported, &cfg).changed);

  // Three ways to differ from the configured rack 2 and zone a: another value, a missing key and
  // an extra key. Treating texts and numbers alike must not hide any of them.
  for (const json& answered : {json({{"rack", "3"}, {"zone", "a"}}), json({{"rack", "2"}}),
                               json({{"rack", "2"}, {"zone", "a"}, {"row", "1"}})}) {
    SCOPED_TRACE(answered.dump());
    fake.WithStore([&](fakeferrisk::Store& s) {
      (*s.Find("ilm_policy", "alloc"))["policy"]["phases"]["warm"]["actions"]["allocate"]["include"] = answered;
      return 0;
    });
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(p)));
    EXPECT_TRUE(tf->Plan(p, &cfg).changed);
    // Puts the configured attributes back on the server and in the state, so that the next answer
    // is judged from the same start.
    ApplyClean(p, cfg);
  }
}

// The server writes times and sizes back in its own form: the configured texts stay while they mean
// the answered ones; another value is drift.
TEST_P(Ilm, TimesAndSizesInTheServersForm) {
  Instance p{kIlm, {}, ""};
  // The texts differ from the server's form in two ways: upper case units, as in 1D and 50GB, and
  // a space before the unit in 10 GB.
  json cfg = {
      {"name", "units"},
      {"hot", json::array({{{"rollover", json::array({{{"max_age", "1D"}, {"max_primary_shard_size", "50GB"}}})}}})},
      {"warm", json::array({{{"min_age", "7D"}, {"shrink", json::array({{{"max_primary_shard_size", "10 GB"}}})}}})}};
  ApplyClean(p, cfg);
  // Read from the fake's store, which shows that the server really did rewrite the texts. Without
  // that the state checks below would prove nothing.
  const json phases = (*fake.Object("ilm_policy", "units"))["policy"]["phases"];
  EXPECT_EQ(phases["hot"]["actions"]["rollover"], json({{"max_age", "1d"}, {"max_primary_shard_size", "50gb"}}));
  EXPECT_EQ(phases["warm"]["min_age"], "7d");
  EXPECT_EQ(phases["warm"]["actions"]["shrink"]["max_primary_shard_size"], "10gb");
  // The server answers 50gb and 7d, yet the state keeps 50GB and 7D because they mean the same.
  EXPECT_EQ(Terraform::Attr(p.state, "hot")[0]["rollover"][0]["max_primary_shard_size"], "50GB");
  EXPECT_EQ(Terraform::Attr(p.state, "warm")[0]["min_age"], "7D");
  // Imported, the state holds the server's forms: the configured ones plan nothing.
  Instance imported;
  ASSERT_FALSE(tfharness::HasError(tf->Import(kIlm, "cluster-1/units", &imported)));
  EXPECT_EQ(Terraform::Attr(imported.state, "warm")[0]["min_age"], "7d");
  EXPECT_FALSE(tf->Plan(imported, &cfg).changed);

  // 40gb differs from the configured 50GB in amount and not just in spelling, so it has to show up
  // as drift.
  fake.WithStore([](fakeferrisk::Store& s) {
    (*s.Find("ilm_policy", "units"))["policy"]["phases"]["hot"]["actions"]["rollover"]["max_primary_shard_size"] =
        "40gb";
    return 0;
  });
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(p)));
  // Once the meaning differs, the state takes the server's own text.
  EXPECT_EQ(Terraform::Attr(p.state, "hot")[0]["rollover"][0]["max_primary_shard_size"], "40gb");
  EXPECT_TRUE(tf->Plan(p, &cfg).changed);
  ApplyClean(p, cfg);
}

// What was removed on the server reads back unset, and the next plan puts it back; what the server
// only fills in (a phase's min_age, an allocation's totals) plans nothing.
TEST_P(Ilm, RemovedOnTheServer) {
  // One removal on the server: remove edits the stored policy in place, and check looks at the
  // state after the refresh that follows.
  struct Case {
    std::string name;
    std::function<void(json& policy)> remove;  // from the stored policy
    std::function<void(const tfplugin::tftypes::Value& state)> check;
  };
  // The checks below capture this helper by reference, so it has to stay declared before the cases
  // and live as long as they do.
  auto phase = [](const tfplugin::tftypes::Value& state, const char* name) { return Terraform::Attr(state, name); };
  // What "unset" looks like depends on what was removed. A phase or an action block reads back as
  // an empty list, a single setting or the metadata as null, and a toggle such as readonly keeps
  // its block with enabled false.
  const std::vector<Case> cases = {
      {"delete phase", [](json& p) { p["phases"].erase("delete"); },
       [&](const auto& st) { EXPECT_EQ(phase(st, "delete"), json::array()); }},
      {"warm phase", [](json& p) { p["phases"].erase("warm"); },
       [&](const auto& st) { EXPECT_EQ(phase(st, "warm"), json::array()); }},
      {"every phase", [](json& p) { p["phases"] = json::object(); },
       [&](const auto& st) {
         for (const char* n : {"hot", "warm", "delete"}) EXPECT_EQ(phase(st, n), json::array()) << n;
       }},
      {"metadata", [](json& p) { p.erase("_meta"); },
       [](const auto& st) { EXPECT_TRUE(Terraform::Attr(st, "metadata").is_null()); }},
      {"an action", [](json& p) { p["phases"]["hot"]["actions"].erase("set_priority"); },
       [&](const auto& st) { EXPECT_EQ(phase(st, "hot")[0]["set_priority"], json::array()); }},
      {"an action's setting", [](json& p) { p["phases"]["warm"]["actions"]["allocate"].erase("number_of_replicas"); },
       [&](const auto& st) { EXPECT_TRUE(phase(st, "warm")[0]["allocate"][0]["number_of_replicas"].is_null()); }},
      {"a rollover condition", [](json& p) { p["phases"]["hot"]["actions"]["rollover"].erase("max_docs"); },
       [&](const auto& st) { EXPECT_TRUE(phase(st, "hot")[0]["rollover"][0]["max_docs"].is_null()); }},
      {"a toggle", [](json& p) { p["phases"]["hot"]["actions"].erase("readonly"); },
       [&](const auto& st) { EXPECT_EQ(phase(st, "hot")[0]["readonly"][0]["enabled"], false); }},
  };
  // Whatever a case removes must first be stored. That is why max_docs is 1000 here: a 0 would be
  // left out of the request and there would be nothing to erase.
  json cfg = {{"name", "removed"},
              {"metadata", R"({"owner": "ops"})"},
              {"hot", json::array({{{"rollover", json::array({{{"max_age", "1d"}, {"max_docs", 1000}}})},
                                    {"set_priority", json::array({{{"priority", 100}}})},
                                    {"readonly", json::array({json::object()})}}})},
              {"warm", json::array({{{"min_age", "7d"}, {"allocate", json::array({{{"number_of_replicas", 1}}})}}})},
              {"delete", json::array({{{"min_age", "30d"}, {"delete", json::array({json::object()})}}})}};
  Instance p{kIlm, {}, ""};
  ApplyClean(p, cfg);
  // Filled in by the server only: no change.
  EXPECT_EQ(phase(p.state, "hot")[0]["min_age"], "0ms");
  // The configuration sets only number_of_replicas; the -1 was filled in, and the plan must not
  // take it for a change.
  EXPECT_EQ(phase(p.state, "warm")[0]["allocate"][0]["total_shards_per_node"], -1);
  // The stored policy after the first apply is the reference that each case has to return to.
  const json applied = (*fake.Object("ilm_policy", "removed"))["policy"];
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.WithStore([&](fakeferrisk::Store& s) {
      c.remove((*s.Find("ilm_policy", "removed"))["policy"]);
      return 0;
    });
    ASSERT_FALSE(tfharness::HasError(tf->Refresh(p)));
    c.check(p.state);
    auto plan = tf->Plan(p, &cfg);
    EXPECT_TRUE(plan.changed);
    // Putting a removed part back is an update of the same policy, not a replacement.
    EXPECT_TRUE(plan.requires_replace.empty());
    ApplyClean(p, cfg);
    // The whole policy is compared, so a repair that restores the removed part but disturbs
    // another one fails too. It also gives the next case an untouched start.
    EXPECT_EQ((*fake.Object("ilm_policy", "removed"))["policy"], applied);
  }
}

// Settings newer than the server are refused when set to a real value and silently left out at
// their default. For example total_shards_per_node 2 is an error on 7.15.0 and is sent on 7.16.0,
// while an empty allocate on 7.15.0 is accepted without the setting. Likewise
// allow_write_after_shrink false is sent to 8.14.0 but not to 8.13.0.
TEST_P(Ilm, VersionGates) {
  struct Case {
    std::string version;
    json phase;         // the hot or warm phase block
    std::string which;  // phase name
    std::string error;  // empty: accepted
    json sent;          // expected action, when accepted
    std::string action;
  };
  // The shared middle of the message: a case puts the setting in front and the accepted default
  // behind, as in "[min_docs]" and "[0] value".
  const std::string msg =
      " is not supported in the target Ferrisk server. Remove the setting from your module "
      "definition or set it to the default ";
  // clang-format off
  const std::vector<Case> cases = {
      {"7.15.0", {{"allocate", json::array({json::object()})}}, "warm", "",
       json::parse(R"({"number_of_replicas":0,"include":{},"exclude":{},"require":{}})"), "allocate"},
      {"7.15.0", {{"allocate", json::array({{{"total_shards_per_node", 2}}})}}, "warm",
       "[total_shards_per_node]" + msg + "[-1] value", nullptr, ""},
      {"7.16.0", {{"allocate", json::array({{{"total_shards_per_node", 2}}})}}, "warm", "",
       json::parse(R"({"number_of_replicas":0,"total_shards_per_node":2,"include":{},"exclude":{},"require":{}})"), "allocate"},
      {"8.3.0", {{"rollover", json::array({{{"max_age", "1d"}, {"min_docs", 5}}})}}, "hot",
       "[min_docs]" + msg + "[0] value", nullptr, ""},
      {"8.3.0", {{"rollover", json::array({{{"max_age", "1d"}, {"min_size", ""}}})}}, "hot", "",
       json::parse(R"({"max_age":"1d"})"), "rollover"},
      {"8.1.0", {{"rollover", json::array({{{"max_primary_shard_docs", 3}}})}}, "hot",
       "[max_primary_shard_docs]" + msg + "[0] value", nullptr, ""},
      {"8.13.0", {{"shrink", json::array({{{"number_of_shards", 1}, {"allow_write_after_shrink", true}}})}}, "hot",
       "[allow_write_after_shrink]" + msg + "[false] value", nullptr, ""},
      {"8.13.0", {{"shrink", json::array({{{"number_of_shards", 1}}})}}, "hot", "", json::parse(R"({"number_of_shards":1})"), "shrink"},
      {"8.14.0", {{"shrink", json::array({{{"number_of_shards", 1}}})}}, "hot", "",
       json::parse(R"({"number_of_shards":1,"allow_write_after_shrink":false})"), "shrink"},
  };
  // clang-format on
  int n = 0;
  for (const auto& c : cases) {
    // The version is set before Start, so that the provider begins against a server that already
    // reports it.
    fake.SetVersion(c.version);
    Start();
    // A name per case, gate0, gate1 and so on, keeps the request count below free of PUTs from
    // earlier cases.
    std::string name = "gate" + std::to_string(n++);
    Instance p{kIlm, {}, ""};
    json cfg = {{"name", name}, {c.which, json::array({c.phase})}};
    auto d = tf->Apply(p, &cfg);
    // A refusal has to come from the provider itself, before the policy is sent, hence the count
    // of zero.
    if (!c.error.empty()) {
      EXPECT_EQ(FirstError(d).summary, c.error) << c.version << " " << c.phase.dump();
      EXPECT_EQ(fake.Count("PUT", "/_ilm/policy/" + name), 0u);
      continue;
    }
    ASSERT_FALSE(tfharness::HasError(d)) << c.version << " " << c.phase.dump() << ": " << tfharness::Text(d);
    EXPECT_EQ(SentPhases(name)[c.which]["actions"][c.action], c.sent) << c.version << " " << c.phase.dump();
    // A setting left out for an older server must not come back as a difference on the next plan.
    EXPECT_FALSE(tf->Plan(p, &cfg).changed) << c.version << " " << c.phase.dump();
  }
}

// A data stream can be created only when an index template matches its name, so the binary has to
// serve both types.
class DataStreams : public ProviderCase {
 protected:
  DataStreams() : ProviderCase({kDataStream, kIndexTemplate}) {}
};

TEST_P(DataStreams, Lifecycle) {
  Instance ds{kDataStream, {}, ""};
  json cfg = {{"name", "logs-app"}};
  // No matching template: the server's refusal, nothing in state.
  auto e = FirstError(tf->Apply(ds, &cfg));
  EXPECT_EQ(e.summary, "Unable to create DataStream: logs-app");
  EXPECT_NE(e.detail.find("no matching index template found for data stream [logs-app]"), std::string::npos)
      << e.detail;
  EXPECT_TRUE(ds.state.IsNull());

  // The pattern logs-* matches logs-app. The template's metadata and its lifecycle setting p1 are
  // what the data stream is expected to report as its own below.
  Instance t{kIndexTemplate, {}, ""};
  json tcfg = {{"name", "logs"},
               {"index_patterns", {"logs-*"}},
               {"metadata", R"({"team": "a"})"},
               {"data_stream", json::array({json::object()})},
               {"template", json::array({{{"settings", R"({"index.lifecycle.name": "p1"})"}}})}};
  // The template goes first, since the same data stream was refused above without it.
  ApplyClean(t, tcfg);
  ApplyClean(ds, cfg);
  EXPECT_EQ(Terraform::Attr(ds.state, "id"), "cluster-1/logs-app");
  EXPECT_EQ(Terraform::Attr(ds.state, "template"), "logs");
  EXPECT_EQ(Terraform::Attr(ds.state, "ilm_policy"), "p1");
  EXPECT_EQ(Terraform::Attr(ds.state, "generation"), 1);
  EXPECT_EQ(Terraform::Attr(ds.state, "timestamp_field"), "@timestamp");
  // Both sides are compared as parsed JSON, so spacing in the metadata text doesn't matter.
  EXPECT_EQ(json::parse(Terraform::Attr(ds.state, "metadata").get<std::string>()), json({{"team", "a"}}));
  json indices = Terraform::Attr(ds.state, "indices");
  ASSERT_EQ(indices.size(), 1u);
  // rfind with position 0 tests for a prefix; the rest of the backing index name is left open.
  EXPECT_EQ(indices[0]["index_name"].get<std::string>().rfind(".ds-logs-app-", 0), 0u);

  // A rollover on the server: the backing indices keep the server's order.
  fake.WithStore([](fakeferrisk::Store& s) {
    // Edits the stored stream in place: a second backing index is appended, the generation goes
    // from 1 to 2, and the metadata is dropped for the null check below.
    json& d = *s.Find("data_stream", "logs-app");
    d["indices"].push_back({{"index_name", ".ds-logs-app-2"}, {"index_uuid", "u2"}});
    d["generation"] = 2;
    d.erase("_meta");
    return 0;
  });
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(ds)));
  EXPECT_EQ(Terraform::Attr(ds.state, "indices")[1]["index_name"], ".ds-logs-app-2");
  EXPECT_EQ(Terraform::Attr(ds.state, "generation"), 2);
  // Metadata the server no longer returns is none; being computed, it plans nothing.
  EXPECT_TRUE(Terraform::Attr(ds.state, "metadata").is_null());
  EXPECT_FALSE(tf->Plan(ds, &cfg).changed);

  // The template removed behind the server's back: the data stream still reads.
  fake.DeleteObject("index_template", "logs");
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(ds)));
  // The template name is still there although the template is gone, so reading the stream must not
  // depend on looking the template up.
  EXPECT_EQ(Terraform::Attr(ds.state, "template"), "logs");

  Instance imported;
  auto d = tf->Import(kDataStream, "cluster-1/logs-app", &imported);
  ASSERT_FALSE(tfharness::HasError(d)) << tfharness::Text(d);
  EXPECT_FALSE(tf->Plan(imported, &cfg).changed);
  Instance bad;
  // An import ID needs the cluster part in front of the name, as in cluster-1/logs-app; the bare
  // name is refused.
  EXPECT_EQ(FirstError(tf->Import(kDataStream, "logs-app", &bad)).summary, "Wrong resource ID.");

  // Deleted on the server: leaves the state; then destroy of a live one removes it.
  fake.DeleteObject("data_stream", "logs-app");
  d = tf->Refresh(ds);
  EXPECT_FALSE(tfharness::HasError(d));
  EXPECT_TRUE(ds.state.IsNull());
  if (InProcess()) {
    EXPECT_TRUE(Warned("Data stream \"logs-app\" not found, removing from state"));
  }
  // The template was deleted on the server earlier, so its refresh clears the state as well. Both
  // are then created anew, template first, to have a live stream to destroy.
  ASSERT_FALSE(tfharness::HasError(tf->Refresh(t)));
  EXPECT_TRUE(t.state.IsNull());
  ApplyClean(t, tcfg);
  ApplyClean(ds, cfg);
  // Applying without a configuration is the destroy.
  ASSERT_FALSE(tfharness::HasError(tf->Apply(ds, nullptr)));
  EXPECT_FALSE(fake.Object("data_stream", "logs-app"));
}

// Names are checked while planning, so a bad one shows up in the plan's diagnostics. The name of
// 256 letters is one past the limit of 255.
TEST_P(DataStreams, NameRules) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {".", "expected name to not be any of"},
      {"..", "expected name to not be any of"},
      {std::string(256, 'a'), "expected length of name to be in the range (1 - 255)"},
      {"-logs", "cannot start with -, _, +"},
      {"Logs", "must contain lower case alphanumeric characters and selected punctuation"},
  };
  for (const auto& [name, message] : cases) {
    // A fresh instance for each name makes each plan a create, with no state carried over.
    Instance fresh{kDataStream, {}, ""};
    json cfg = {{"name", name}};
    auto d = tf->Plan(fresh, &cfg).diags;
    EXPECT_NE(tfharness::Text(d).find(message), std::string::npos) << name << ": " << tfharness::Text(d);
  }
  // The badly cased name must not have reached the server.
  EXPECT_EQ(fake.Count("PUT", "/_data_stream/Logs"), 0u);
}

// Bool runs each test with false and with true, and the lambda turns these into the suffixes
// InProcess and Binary in the test names.
INSTANTIATE_TEST_SUITE_P(Ferrisk, Ilm, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Binary" : "InProcess"; });
INSTANTIATE_TEST_SUITE_P(Ferrisk, DataStreams, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Binary" : "InProcess"; });

}  // namespace
}  // namespace ferrisk_provider
