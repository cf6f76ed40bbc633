/*
 * Pins the JSON behavior of the model records: the exact text Marshal writes, what Unmarshal
 * accepts or rejects, and which members a read leaves alone. The write tests compare whole
 * strings, so member order, escapes, number format and the choice between null and a missing key
 * are all part of the check. The read tests look at single members, error messages and success
 * flags, and the round-trip test joins both directions. Each test builds its own records and
 * shares no state with the others.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "internal/models/models.h"
#include "internal/utils/utils.h"

namespace models {
namespace {

using nlohmann::json;

// Marshals a record for the comparison tables. A failure is reported with its message and yields
// "", which then also fails the comparison for that case.
template <class T>
std::string Json(const T& v) {
  // EXPECT is used since the fatal ASSERT macros need a function returning void. It lets the
  // function run on, so the return below has to check the result again before dereferencing it.
  auto r = Marshal(v);
  EXPECT_TRUE(r.ok()) << r.error().message();
  return r.ok() ? *r : "";
}

// Fills one record per rule first, then compares them, together with untouched default records,
// against their full expected text.
TEST(ModelsWrite, FieldOrderOmitEmptyNullsAndKeyOrder) {
  // Name is set here but must not show up in the output, which starts with composed_of.
  IndexTemplate full;
  full.Name = "not written";
  // An engaged but empty list writes []; the untouched template in the table writes null for the
  // same member.
  full.ComposedOf.emplace();
  full.IndexPatterns = std::vector<std::string>{"logs-*"};
  // Zero in an engaged optional is a value, not an empty member, so "priority":0 is expected.
  full.Priority = 0;
  full.DataStream = DataStreamSettings{false, std::nullopt};
  // An empty object in this free value is still written, as "_meta":{}.
  full.Meta = json::object();
  full.Template.emplace();
  // The aliases go in as b, a, c and come out as a, b, c, since the map sorts its keys. Alias a
  // has just its Name set, which is the map key and not a member, so it writes {}.
  full.Template->Aliases.emplace();
  (*full.Template->Aliases)["b"].IsWriteIndex = true;
  (*full.Template->Aliases)["a"].Name = "a";
  (*full.Template->Aliases)["c"].IsHidden = false;
  (*full.Template->Aliases)["c"].IsWriteIndex = false;
  // A whole double is written without a fraction: 1.0 comes out as 1.
  full.Template->Settings = json{{"index", {{"number_of_shards", 1.0}}}};
  // Engaged with nothing set inside, the lifecycle writes {} rather than vanishing.
  full.Template->Lifecycle.emplace();

  // max_size is given before max_age but written after it, because nlohmann::json keeps object
  // keys sorted by default.
  Policy policy;
  policy.Phases.emplace();
  (*policy.Phases)["hot"].Actions =
      std::map<std::string, Action>{{"rollover", json{{"max_size", "50gb"}, {"max_age", "1d"}}}};

  User user;
  user.Roles = std::vector<std::string>{"a"};
  user.Password = "p<&>";
  user.Enabled = true;

  // An engaged but empty map under kOmitEmpty is dropped, so just the name remains.
  ApiKey key;
  key.Name = "k";
  key.RolesDescriptors.emplace();

  // Covers the shadowing: name and metadata come from the embedded ApiKey, the remaining members
  // from the response itself.
  ApiKeyResponse key_response;
  key_response.Name = "k";
  key_response.Metadata = json{{"a", 1}};
  // The qualified name reaches the embedded string, which the response's own integer Expiration
  // hides. The text "shadowed" must not appear in the output.
  key_response.ApiKey::Expiration = "shadowed";
  key_response.RolesDescriptors.emplace();
  (*key_response.RolesDescriptors)["r"].Cluster = std::vector<std::string>{"all"};
  key_response.Expiration = 1700000000000;
  key_response.Id = "id1";
  key_response.Invalidated = true;

  // Field holds two names here and is written as an array.
  ProcessorRemove remove;
  remove.Field = std::vector<std::string>{"a", "b"};
  ProcessorGrok grok;
  grok.Patterns = std::vector<std::string>{"%{X}"};
  // Given as b, a and written as a, b, again through the sorted map.
  grok.PatternDefinitions = std::map<std::string, std::string>{{"b", "2"}, {"a", "1"}};
  ProcessorCircle circle;
  // Pins the exponent form for large numbers: 1.5e21 is written as 1.5e+21, with the plus sign.
  circle.ErrorDistance = 1.5e21;
  TransformSettings settings;
  // Pins the form for small numbers: 1e-7, without the zero padding of printf's 1e-07.
  settings.DocsPerSecond = 1e-7;
  settings.MaxPageSearchSize = 500;

  // Config and Retention stay unset and must leave no key behind.
  SnapshotPolicy slm;
  slm.Name = "n";
  slm.Repository = "r";
  slm.Schedule = "s";
  // The role's name is not part of its JSON and the other members are empty and omitted, which
  // leaves {}.
  Role role;
  role.Name = "r";
  // Params is left null, and its kAlways row writes it as null instead of dropping it.
  Script script;
  script.Language = "lullscript";
  script.Source = "x";

  // The initializers call Json, so the records above must be complete before this table is built;
  // a later change to one of them would not reach got.
  struct Case {
    const char* what;
    std::string got, want;
  } cases[] = {
      {"empty index template", Json(IndexTemplate{}), R"({"composed_of":null,"index_patterns":null})"},
      {"full index template", Json(full),
       R"({"composed_of":[],"data_stream":{"hidden":false},"index_patterns":["logs-*"],"_meta":{},"priority":0,)"
       R"("template":{"aliases":{"a":{},"b":{"is_write_index":true},"c":{"is_hidden":false,"is_write_index":false}},)"
       R"("settings":{"index":{"number_of_shards":1}},)"
       R"("lifecycle":{}}})"},
      {"policy", Json(policy), R"({"phases":{"hot":{"actions":{"rollover":{"max_age":"1d","max_size":"50gb"}}}}})"},
      {"policy without phases", Json(Policy{}), R"({"phases":null})"},
      {"data stream lifecycle", Json(DataStreamLifecycle{"ds", {}}), R"({"name":"ds","lifecycle":{}})"},
      {"cluster info", Json(ClusterInfo{}),
       R"({"name":"","cluster_name":"","cluster_uuid":"","version":{"number":"","build_type":"","build_hash":"",)"
       R"("build_flavor":"","build_date":"0001-01-01T00:00:00Z","build_snapshot":false,"lucene_version":"",)"
       R"("minimum_wire_compatibility_version":"","minimum_index_compatibility_version":""},"tagline":""})"},
      {"empty user", Json(User{}), R"({"roles":null,"enabled":false})"},
      {"user", Json(user), R"({"roles":["a"],"password":"p\u003c\u0026\u003e","enabled":true})"},
      {"role with only a name", Json(role), "{}"},
      {"role mapping", Json(RoleMapping{}), R"({"enabled":false,"rules":null,"metadata":null})"},
      {"api key with empty descriptors", Json(key), R"({"name":"k"})"},
      {"api key response", Json(key_response),
       R"({"name":"k","metadata":{"a":1},"role_descriptors":{"r":{"cluster":["all"]}},"expiration":1700000000000,)"
       R"("id":"id1","invalidated":true})"},
      {"drop", Json(ProcessorDrop{}), R"({"ignore_failure":false})"},
      {"community id", Json(ProcessorCommunityId{}), R"({"ignore_failure":false,"seed":null,"ignore_missing":false})"},
      {"geoip", Json(ProcessorGeoip{}), R"({"field":"","ignore_missing":false,"first_only":false})"},
      {"append", Json(ProcessorAppend{}),
       R"({"ignore_failure":false,"field":"","value":null,"allow_duplicates":false})"},
      {"bytes", Json(ProcessorBytes{}), R"({"ignore_failure":false,"field":"","ignore_missing":false})"},
      {"remove", Json(remove), R"({"ignore_failure":false,"field":["a","b"],"ignore_missing":false})"},
      {"grok", Json(grok),
       R"({"ignore_failure":false,"field":"","patterns":["%{X}"],"pattern_definitions":{"a":"1","b":"2"},)"
       R"("trace_match":false,"ignore_missing":false})"},
      {"circle", Json(circle),
       R"({"ignore_failure":false,"field":"","ignore_missing":false,"error_distance":1.5e+21,"shape_type":""})"},
      {"pipeline", Json(IngestPipeline{}), R"({"processors":null})"},
      {"transform", Json(Transform{}), R"({"source":null,"dest":null})"},
      {"transform settings", Json(settings), R"({"docs_per_second":1e-7,"max_page_search_size":500})"},
      {"transforms answer", Json(GetTransformResponse{}), R"({"count":0,"transforms":null})"},
      {"watch body", Json(WatchBody{}),
       R"({"trigger":null,"input":null,"condition":null,"actions":null,"metadata":null})"},
      {"watch", Json(Watch{}),
       R"({"status":{"state":{"active":false}},"watch":{"trigger":null,"input":null,"condition":null,"actions":null,)"
       R"("metadata":null}})"},
      {"snapshot policy", Json(slm), R"({"name":"n","repository":"r","schedule":"s"})"},
      {"script", Json(script), R"({"lang":"lullscript","source":"x","params":null})"},
  };
  // EXPECT lets the loop go on after a mismatch, so one run shows each failing case, labeled by
  // what.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// MarshalProcessor wraps the record in an object keyed by the processor's type and indents by one
// space per level. The test pins both that text and the digest taken from it.
TEST(ModelsWrite, ProcessorTextAndDigest) {
  ProcessorSet set;
  set.If = "ctx.a && ctx.b";
  set.Field = "f";
  set.Value = "v";
  auto text = MarshalProcessor(set);
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(*text,
            "{\n \"set\": {\n  \"if\": \"ctx.a \\u0026\\u0026 ctx.b\",\n  \"ignore_failure\": false,\n"
            "  \"field\": \"f\",\n  \"value\": \"v\",\n  \"override\": false,\n  \"ignore_empty_value\": false\n }\n}");
  // The digest covers the text itself, so a change in indent, member order or escapes changes it,
  // even where the JSON means the same.
  EXPECT_EQ(*utils::StringToHash(*text), "3261e1331b4fba6f5bddf7b54bcdfaea55818c1f");
}

// JSON has no form for NaN or infinity, so Marshal has to fail. nlohmann's own dump would write
// null for them instead.
TEST(ModelsWrite, UnsupportedNumberFails) {
  ProcessorCircle circle;
  circle.ErrorDistance = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(Marshal(circle).ok());
  Index index;
  // The same rule holds for a number inside a free value, not just for a typed member.
  index.Settings = json{{"x", std::numeric_limits<double>::infinity()}};
  EXPECT_FALSE(Marshal(index).ok());
}

// Members are filled in before some of the reads, so the checks can tell a member that was left
// alone from one that was reset.
TEST(ModelsRead, UnknownMembersNullsAndFreeValues) {
  // The text carries unknown members at both levels, which are skipped, and spells cluster_uuid in
  // capitals, which still finds its member.
  ClusterInfo info;
  ASSERT_TRUE(Unmarshal(R"({"name":"n","unknown":{"x":[1,2]},"CLUSTER_UUID":"u",
      "version":{"number":"8.17.1","build_flavor":"default","build_date":"2024-01-11T10:05:27.953830042Z",
                 "build_snapshot":true,"extra":null}})",
                        info));
  EXPECT_EQ(info.Name, "n");
  EXPECT_EQ(info.ClusterUUID, "u");
  EXPECT_EQ(info.Version.Number, "8.17.1");
  EXPECT_EQ(info.Version.BuildFlavor, "default");
  EXPECT_TRUE(info.Version.BuildSnapshot);
  // Nine fractional digits are kept: .953830042 seconds is 953830042 nanoseconds.
  EXPECT_EQ(info.Version.BuildDate.nanos, 953830042);

  // null leaves plain fields as they were and makes lists, references and free values absent.
  IndexTemplate t;
  // The text has no member for Timeout, so a read into a used record keeps the old value.
  t.Timeout = "kept";
  t.ComposedOf = std::vector<std::string>{"x"};
  t.Priority = 3;
  t.Meta = json{{"a", 1}};
  t.Version = 1;
  ASSERT_TRUE(Unmarshal(R"({"composed_of":null,"priority":null,"_meta":null,"version":7,"index_patterns":[]})", t));
  EXPECT_EQ(t.Timeout, "kept");
  EXPECT_FALSE(t.ComposedOf.has_value());
  EXPECT_FALSE(t.Priority.has_value());
  EXPECT_TRUE(t.Meta.is_null());
  // A present value replaces the old one: 1 becomes 7.
  EXPECT_EQ(t.Version, 7);
  // [] gives an engaged, empty list, whereas the null for composed_of gives an absent one.
  ASSERT_TRUE(t.IndexPatterns.has_value());
  EXPECT_TRUE(t.IndexPatterns->empty());

  User u;
  u.FullName = "kept";
  ASSERT_TRUE(Unmarshal(R"({"full_name":null,"metadata":{"_reserved":true,"n":12345678901234567890}})", u));
  // FullName is a plain string, so null does not clear it.
  EXPECT_EQ(u.FullName, "kept");
  EXPECT_EQ(u.Metadata["n"], json(12345678901234567890u));  // user metadata keeps its integers (kExact)
  EXPECT_TRUE(u.IsSystemUser());

  // The same JSON names exist in the embedded ApiKey and in the response. The read must fill the
  // response's members, and the embedded ones must stay empty.
  ApiKeyResponse key;
  ASSERT_TRUE(
      Unmarshal(R"({"name":"k","expiration":1700000000000,"role_descriptors":{"r":{"cluster":["all"]}}})", key));
  EXPECT_EQ(key.Expiration, 1700000000000);
  EXPECT_EQ(key.ApiKey::Expiration, "");
  EXPECT_FALSE(key.ApiKey::RolesDescriptors.has_value());
  ASSERT_TRUE(key.RolesDescriptors.has_value());
  EXPECT_EQ(key.RolesDescriptors->at("r").Cluster->at(0), "all");

  GetTransformStatsResponse stats;
  ASSERT_TRUE(
      Unmarshal(R"({"count":2,"transforms":[{"id":"a","state":"indexing"},{"id":"b","state":"Started"}]})", stats));
  // JsonNumber keeps the number as text, hence the comparison with "2".
  EXPECT_EQ(stats.Count.text, "2");
  EXPECT_TRUE(stats.TransformStats->at(0).IsStarted());
  // IsStarted compares the state exactly, so "Started" with a capital does not count as running.
  EXPECT_FALSE(stats.TransformStats->at(1).IsStarted());
}

// Free objects: anything but an object or null fails with the member named; inside one, every
// integer at any depth becomes a double and everything else is kept as it came.
TEST(ModelsRead, FreeObjectKindsAndNumbersAtEveryDepth) {
  struct Case {
    std::string settings;
    std::string error;  // "" for success
  } cases[] = {
      {"5", "json: cannot unmarshal number 5 into field Index.settings of type object"},
      {"[1]", "json: cannot unmarshal array into field Index.settings of type object"},
      {R"("x")", "json: cannot unmarshal string into field Index.settings of type object"},
      {"true", "json: cannot unmarshal bool into field Index.settings of type object"},
      {"null", ""},
      {"{}", ""},
  };
  for (const auto& c : cases) {
    // A fresh record per case keeps a value from one case out of the next.
    Index idx;
    auto st = Unmarshal(R"({"settings":)" + c.settings + "}", idx);
    // The message names the record, the member and the JSON kind found. For a number it also
    // quotes the number, as in "number 5".
    EXPECT_EQ(st.ok() ? "" : st.error().message(), c.error) << c.settings;
  }
  Index idx;
  // Puts integers at the top, in an array, in an object within that array and in a further array,
  // so a conversion that stops at some depth is caught.
  ASSERT_TRUE(Unmarshal(R"({"settings":{"a":1,"b":[2,{"c":-0,"d":[3]}],"e":"4","f":1.5,"g":true,"h":null}})", idx));
  const json& s = idx.Settings;
  EXPECT_TRUE(s["a"].is_number_float());
  EXPECT_TRUE(s["b"][0].is_number_float());
  // -0.0 == 0.0 holds in C++, so a plain comparison could not see the lost sign.
  EXPECT_TRUE(std::signbit(s["b"][1]["c"].get<double>()));
  EXPECT_TRUE(s["b"][1]["d"][0].is_number_float());
  EXPECT_EQ(s["b"][1]["d"][0].get<double>(), 3.0);
  EXPECT_EQ(s["e"], "4");
  EXPECT_EQ(s["f"].get<double>(), 1.5);
  EXPECT_EQ(s["g"], true);
  EXPECT_TRUE(s["h"].is_null());
}

// Members marked kExact keep every integer that fits 64 bits at any depth, "-0" as negative zero,
// and write them back with the digits they came with.
TEST(ModelsRead, ExactFreeValuesKeepIntegers) {
  // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold, so a detour through
  // double would end in 992. 18446744073709551615 is the largest unsigned 64-bit value.
  const std::string text =
      R"({"metadata":{"a":9007199254740993,"b":[-9007199254740993,{"c":-0,"d":18446744073709551615}],)"
      R"("f":1.5,"g":2e3}})";
  Role r;
  ASSERT_TRUE(Unmarshal(text, r));
  // Non-negative integers are stored unsigned, which gives d its full range; the negative one is
  // read as signed below.
  EXPECT_TRUE(r.Metadata["a"].is_number_unsigned());
  EXPECT_EQ(r.Metadata["a"].get<uint64_t>(), 9007199254740993u);
  EXPECT_EQ(r.Metadata["b"][0].get<int64_t>(), -9007199254740993);
  EXPECT_TRUE(std::signbit(r.Metadata["b"][1]["c"].get<double>()));
  // c goes out as -0 again, while 2e3 was not written as an integer and comes back as 2000. Keys
  // and digits otherwise match the input.
  EXPECT_EQ(*Marshal(r),
            R"({"metadata":{"a":9007199254740993,"b":[-9007199254740993,{"c":-0,"d":18446744073709551615}],)"
            R"("f":1.5,"g":2000}})");
  // The same text in a member without the mark reads as doubles.
  Index idx;
  // Settings has no kExact mark, so this integer lands in a double.
  ASSERT_TRUE(Unmarshal(R"({"settings":{"a":9007199254740993}})", idx));
  EXPECT_TRUE(idx.Settings["a"].is_number_float());
}

TEST(ModelsRead, DeepOrBrokenTextsAndNegativeZero) {
  IndexTemplate t;
  // 513 arrays inside the two enclosing objects make 515 levels, past the limit of 512.
  std::string deep = std::string(513, '[') + std::string(513, ']');
  auto st = Unmarshal(R"({"_meta":{"a":)" + deep + "}}", t);
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().message(), "JSON nested deeper than 512 levels");
  ASSERT_TRUE(Unmarshal(R"({"_meta":{"z":-0,"p":0}})", t).ok());
  EXPECT_TRUE(std::signbit(t.Meta["z"].get<double>())) << t.Meta.dump();
  // A plain 0 must not pick up a sign from the handling of -0.
  EXPECT_FALSE(std::signbit(t.Meta["p"].get<double>()));
  // Integer members still read "-0" as 0.
  ASSERT_TRUE(Unmarshal(R"({"priority":-0})", t).ok());
  EXPECT_EQ(t.Priority, 0);
  // An unterminated string of 1048576 characters. The error must stay under 400 characters, so it
  // cannot repeat the input.
  auto broken = Unmarshal("{\"_meta\":\"" + std::string(1 << 20, 'x'), t);
  ASSERT_FALSE(broken.ok());
  EXPECT_LT(broken.error().message().size(), 400u);
}

TEST(ModelsRead, RoundTripOfFixtures) {
  // Written in the record's member order, so reading and writing gives the text back.
  struct Case {
    // Each function fixes its own record type behind a common signature, so different records fit
    // in one table. A read error is passed on as the result, which lets the loop print its
    // message.
    std::function<common::Result<std::string>(const std::string&)> round_trip;
    const char* text;
  } cases[] = {
      {[](const std::string& s) -> common::Result<std::string> {
         Role r;
         if (auto st = Unmarshal(s, r); !st) return st.error();
         return Marshal(r);
       },
       R"({"description":"d \u003cb\u003e","applications":[{"application":"app","privileges":["read"],"resources":["*"]}],)"
       R"("cluster":["monitor"],"indices":[{"field_security":{"grant":["*"],"except":["secret"]},"names":["logs-*"],)"
       R"("privileges":["read"],"query":"{\"match_all\":{}}","allow_restricted_indices":false}],)"
       R"("remote_indices":[{"names":["x"],"clusters":["c1"],"privileges":["read"]}],"metadata":{"big":1e+21,"n":1.5,"tiny":1e-7,"v":[1,2]},)"
       R"("run_as":["other"]})"},
      {[](const std::string& s) -> common::Result<std::string> {
         // generation carries the largest unsigned 64-bit value, which a signed or double member
         // would lose. The null in _meta is written back as null.
         DataStream d;
         if (auto st = Unmarshal(s, d); !st) return st.error();
         return Marshal(d);
       },
       R"({"name":"logs","timestamp_field":{"name":"@timestamp"},"indices":[{"index_name":".ds-1","index_uuid":"u1"}],)"
       R"("generation":18446744073709551615,"_meta":null,"status":"GREEN","template":"t","ilm_policy":"p",)"
       R"("hidden":false,"system":false,"replicated":true})"},
      {[](const std::string& s) -> common::Result<std::string> {
         // pivot as {} and _meta as false check that free values under kOmitEmpty are dropped just
         // when null. The sync time has no delay, and none may be added.
         Transform t;
         if (auto st = Unmarshal(s, t); !st) return st.error();
         return Marshal(t);
       },
       R"({"id":"t1","source":{"index":["a","b"],"query":{"term":{"x":1}}},"dest":{"index":"d",)"
       R"("aliases":[{"alias":"al","move_on_creation":true}]},"pivot":{},"frequency":"1m",)"
       R"("retention_policy":{"time":{"field":"@timestamp","max_age":"30d"}},"sync":{"time":{"field":"ts"}},)"
       R"("_meta":false,"settings":{"docs_per_second":0.5,"unattended":false}})"},
      {[](const std::string& s) -> common::Result<std::string> {
         // indices is given as an array and must come back as one. The < and > of the name appear
         // in their escaped form, as the writer emits them.
         SnapshotPolicy p;
         if (auto st = Unmarshal(s, p); !st) return st.error();
         return Marshal(p);
       },
       R"({"config":{"ignore_unavailable":false,"indices":["a","b"],"metadata":{"k":"v"}},"name":"\u003cdaily-{now/d}\u003e",)"
       R"("repository":"r","retention":{"expire_after":"30d","max_count":50,"min_count":5},"schedule":"0 30 1 * * ?"})"},
  };
  for (const auto& c : cases) {
    auto out = c.round_trip(c.text);
    // ASSERT guards the dereference of out below and ends the test at the first text that fails to
    // read or write.
    ASSERT_TRUE(out.ok()) << out.error().message();
    EXPECT_EQ(*out, c.text);
  }
}

// One member of the wrong kind makes Unmarshal as a whole report failure. The cases also list
// neighbors that are accepted, to mark where the limit lies.
TEST(ModelsRead, WrongKindFailsTheWholeRead) {
  // The lambdas reduce each record type to text in, success out, so the table can mix them. Each
  // call reads into a new record.
  auto index_template = [](const char* s) {
    IndexTemplate v;
    return Unmarshal(s, v).ok();
  };
  auto data_stream = [](const char* s) {
    DataStream v;
    return Unmarshal(s, v).ok();
  };
  auto index = [](const char* s) {
    Index v;
    return Unmarshal(s, v).ok();
  };
  auto user = [](const char* s) {
    User v;
    return Unmarshal(s, v).ok();
  };
  auto pipeline = [](const char* s) {
    IngestPipeline v;
    return Unmarshal(s, v).ok();
  };
  auto transform = [](const char* s) {
    Transform v;
    return Unmarshal(s, v).ok();
  };
  auto transforms = [](const char* s) {
    GetTransformResponse v;
    return Unmarshal(s, v).ok();
  };
  auto api_key = [](const char* s) {
    ApiKeyResponse v;
    return Unmarshal(s, v).ok();
  };
  // With 100000 nested arrays the read must end in an error instead of recursing until the stack
  // runs out. The string stays a named variable because the table keeps just its c_str() pointer.
  const std::string deep = R"({"pivot":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
  // An integer member takes neither fraction nor exponent, so 1.0 and 1e2 fail although they are
  // whole. The bounds are those of int64_t: -9223372036854775808 passes and 9223372036854775808,
  // one above the maximum, fails. null is accepted for a whole record and as a list element, and
  // count takes "12" but not "abc". expiration rejects "1d" because the response's integer member
  // takes the name, not the embedded string.
  struct Case {
    std::function<bool(const char*)> read;
    const char* text;
    bool ok;
  } cases[] = {
      {index_template, R"({"priority":"1"})", false},
      {index_template, R"({"priority":1.5})", false},
      {index_template, R"({"priority":1.0})", false},
      {index_template, R"({"priority":1e2})", false},
      {index_template, R"({"priority":9223372036854775808})", false},
      {index_template, R"({"priority":-9223372036854775808})", true},
      {index_template, R"({"index_patterns":"a"})", false},
      {index_template, R"({"composed_of":[1]})", false},
      {index_template, R"({"template":[]})", false},
      {index_template, R"({"_meta":[1]})", false},
      {index_template, R"({"name":"x","priority":1})", true},
      {index_template, "[]", false},
      {index_template, "null", true},
      {index_template, R"({"priority":)", false},
      {index_template, "", false},
      {transform, deep.c_str(), false},
      {data_stream, R"({"generation":-1})", false},
      {data_stream, R"({"hidden":"true"})", false},
      {data_stream, R"({"timestamp_field":"ts"})", false},
      {index, R"({"mappings":"x"})", false},
      {index, R"({"aliases":{"a":{"is_hidden":1}}})", false},
      {user, R"({"roles":{"a":1}})", false},
      {user, R"({"roles":["a",null]})", true},
      {pipeline, R"({"processors":[1]})", false},
      {pipeline, R"({"processors":[{"set":{}},null]})", true},
      {transform, R"({"pivot":"any value"})", true},
      {transform, R"({"source":{"index":"a"}})", false},
      {transforms, R"({"count":"abc"})", false},
      {transforms, R"({"count":"12"})", true},
      {api_key, R"({"expiration":"1d"})", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.read(c.text), c.ok) << c.text;

  // Here the kind is a string, and the message leaves out its value "high", unlike the number case
  // for settings.
  IndexTemplate v;
  auto st = Unmarshal(R"({"priority":"high"})", v);
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().message(), "json: cannot unmarshal string into field IndexTemplate.priority of type integer");
}

// Unmarshal also takes a plain std::map at the top level, with names chosen by the server as keys
// and a record as each value.
TEST(ModelsRead, MapsOfRecords) {
  std::map<std::string, PolicyDefinition> policies;
  ASSERT_TRUE(Unmarshal(R"({"p1":{"policy":{"phases":{"delete":{"min_age":"30d","actions":{"delete":{}}}}},
                             "modified_date":"2024-01-01"}})",
                        policies));
  // at() throws when a key is missing, so a read that dropped a phase fails the test instead of
  // quietly inserting an empty one.
  const auto& phase = policies.at("p1").Policy.Phases->at("delete");
  EXPECT_EQ(phase.MinAge, "30d");
  // An action without options must stay an empty object and not turn into null.
  EXPECT_TRUE(phase.Actions->at("delete").is_object());
  EXPECT_EQ(policies.at("p1").Modified, "2024-01-01");
  // The wrong kind sits deep inside the map: an action must be an object, so the array under
  // rollover fails the whole read.
  EXPECT_FALSE(Unmarshal(R"({"p1":{"policy":{"phases":{"hot":{"actions":{"rollover":[]}}}}}})", policies).ok());
}

}  // namespace
}  // namespace models
