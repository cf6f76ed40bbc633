// The dashboard-app client's records: JSON forms written by hand, per record family.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "generated/pvapi/client.h"

namespace pvapi {
namespace {

// Turns a failed write into text with the prefix "error: ", so a test can compare one string in
// either case.
template <class T>
std::string Out(const T& v) {
  auto s = openapi::Marshal(v);
  return s.ok() ? *s : "error: " + s.error().message();
}
// Reads the text into a fresh record and writes it again. What the record drops, keeps or fills in
// shows up as the difference between input and output.
template <class T>
std::string RoundTrip(std::string_view in) {
  // The braces value-initialize the record, so members the input does not mention have defined
  // values when they are written.
  T v{};
  auto st = openapi::Unmarshal(in, v);
  if (!st.ok()) return "error: " + st.error().message();
  return Out(v);
}

// The row holds a function and not a finished string, so the record is built and written when its
// row is run.
struct WriteCase {
  const char* name;
  std::function<std::string()> write;
  std::string want;
};

void RunWrites(const std::vector<WriteCase>& cases) {
  // EXPECT lets the loop go on after a mismatch, so one run reports each row that fails, by its
  // name.
  for (const auto& c : cases) EXPECT_EQ(c.write(), c.want) << c.name;
}

// Keys follow the declaration and are not sorted: "tavrin_server_host_id" comes before
// "monitoring_output_id". The expected strings are compared exactly, so moving a member in the
// record changes the result.
TEST(PvapiRecords, AgentPolicyBodiesInDeclarationOrder) {
  RunWrites({
      {"create with name and namespace",
       [] {
         // Two kinds of unset member appear in this row: the four ids are written as null, while
         // others, such as monitoring_enabled, are left out.
         PostTavrinAgentPoliciesJSONRequestBody b;
         b.Name = "n";
         b.Namespace = "default";
         return Out(b);
       },
       R"({"data_output_id":null,"download_source_id":null,"tavrin_server_host_id":null,"monitoring_output_id":null,"name":"n","namespace":"default"})"},
      {"empty monitoring list is sent",
       [] {
         PutTavrinAgentPoliciesAgentpolicyidJSONRequestBody b;
         b.Name = "n";
         b.Namespace = "d";
         // A list that is set but empty is written as [], whereas an unset one leaves no key, so
         // the two say different things to the server.
         b.MonitoringEnabled = Strings{};
         b.DataOutputId = "o1";
         return Out(b);
       },
       R"({"data_output_id":"o1","download_source_id":null,"tavrin_server_host_id":null,"monitoring_enabled":[],"monitoring_output_id":null,"name":"n","namespace":"d"})"},
      {"advanced settings write all five",
       [] {
         PostTavrinAgentPoliciesJSONRequestBody b;
         // Once the settings object exists, its five keys are all written, with null for those not
         // set. The object for monitoring over HTTP likewise writes "enabled":false without having
         // been given a value.
         b.AdvancedSettings = AgentPolicy_AdvancedSettings{};
         b.AdvancedSettings->AgentLoggingLevel = "debug";
         b.MonitoringHttp = AgentPolicy_MonitoringHttp{};
         return Out(b);
       },
       R"({"advanced_settings":{"agent_download_target_directory":null,"agent_download_timeout":null,"agent_limits_go_max_procs":null,"agent_logging_level":"debug","agent_logging_metrics_period":null},"data_output_id":null,"download_source_id":null,"tavrin_server_host_id":null,"monitoring_http":{"enabled":false},"monitoring_output_id":null,"name":"","namespace":""})"},
      {"delete without force",
       [] {
         // Force is not set and leaves no key behind, so the body holds the id alone.
         PostTavrinAgentPoliciesDeleteJSONRequestBody b;
         b.AgentPolicyId = "p1";
         return Out(b);
       },
       R"({"agentPolicyId":"p1"})"},
  });
}

TEST(PvapiRecords, AgentPolicyRead) {
  AgentPolicy p;
  // The unknown key is ignored and the status text is taken as it comes, without a check against a
  // list of known values.
  ASSERT_TRUE(
      openapi::Unmarshal(
          R"({"id":"p1","NAME":"n","status":"whatever","package_policies":["a","b"],"monitoring_enabled":["logs"],"unknown":1})",
          p)
          .ok());
  EXPECT_EQ(p.Id, "p1");
  EXPECT_EQ(p.Name, "n");  // matched without regard to case
  EXPECT_EQ(p.Status, "whatever");
  ASSERT_TRUE(p.PackagePolicies.has_value());
  // The same key may hold a list of names or a list of full records. The union does not decide on
  // reading; the As method picks the form and fails when the JSON does not fit it.
  auto names = p.PackagePolicies->AsAgentPolicyPackagePolicies0();
  ASSERT_TRUE(names.ok());
  EXPECT_EQ(*names, (Strings{"a", "b"}));
  // Asking for records fails here because the elements are strings.
  EXPECT_FALSE(p.PackagePolicies->AsAgentPolicyPackagePolicies1().ok());
  EXPECT_EQ(*p.MonitoringEnabled, (Strings{"logs"}));

  // A new record is used so that nothing from the first read remains, which the check for an
  // absent monitoring_enabled relies on.
  AgentPolicy q;
  ASSERT_TRUE(
      openapi::Unmarshal(
          R"({"package_policies":[{"id":"pp","ferrisk":{"privileges":{"cluster":["monitor"]},"extra":true},"inputs":[]}]})",
          q)
          .ok());
  EXPECT_FALSE(q.MonitoringEnabled.has_value());
  auto full = q.PackagePolicies->AsAgentPolicyPackagePolicies1();
  ASSERT_TRUE(full.ok()) << full.error().message();
  ASSERT_EQ(full->size(), 1u);
  EXPECT_EQ((*full)[0].Id, "pp");
  EXPECT_EQ(*(*full)[0].Ferrisk->Privileges->Cluster, (Strings{"monitor"}));
  // This nested record keeps keys it does not know and writes them in sorted order with its own,
  // so "extra" comes before "privileges".
  EXPECT_EQ(Out(*(*full)[0].Ferrisk), R"({"extra":true,"privileges":{"cluster":["monitor"]}})");
}

TEST(PvapiRecords, PackagePolicies) {
  PackagePolicyRequest r;
  r.Name = "n";
  r.Package.Name = "tcp";
  r.Package.Version = "1.0.0";
  // An unset inputs map is left out, but an unset policy id is written as null.
  EXPECT_EQ(Out(r), R"({"name":"n","package":{"name":"tcp","version":"1.0.0"},"policy_id":null})");
  // Giving inputs a value without entries changes the output from no key to {}.
  r.Inputs.emplace();
  EXPECT_EQ(Out(r), R"({"inputs":{},"name":"n","package":{"name":"tcp","version":"1.0.0"},"policy_id":null})");
  (*r.Inputs)["b-tcp"].Enabled = true;
  auto& in = (*r.Inputs)["a-tcp"];
  // Keys come out sorted whatever the order of insertion: "z" is given before "m", "s2" before
  // "s1" and "b-tcp" before "a-tcp", and each pair is swapped in the output.
  in.Vars = AnyMap{{"z", 1}, {"m", "x"}};
  in.Streams.emplace();
  (*in.Streams)["s2"].Enabled = false;
  (*in.Streams)["s1"].Vars = AnyMap{};
  r.PolicyId = "ap";
  EXPECT_EQ(
      Out(r),
      R"({"inputs":{"a-tcp":{"streams":{"s1":{"vars":{}},"s2":{"enabled":false}},"vars":{"m":"x","z":1}},"b-tcp":{"enabled":true}},"name":"n","package":{"name":"tcp","version":"1.0.0"},"policy_id":"ap"})");

  EXPECT_EQ(
      RoundTrip<PackagePolicy>(R"({"id":"x","dropped":1})"),
      R"({"created_at":"","created_by":"","enabled":false,"id":"x","inputs":null,"name":"","output_id":null,"overrides":null,"policy_id":null,"revision":0,"updated_at":"","updated_by":""})");
  // inputs has to be an object, so an array is an error. Searching backwards from position 0 can
  // match at the start alone, so anything but npos means that the text begins with "error: ".
  EXPECT_NE(RoundTrip<PackagePolicy>(R"({"inputs":[]})").rfind("error: ", 0), std::string::npos);
  // Unknown keys are kept at both levels, "y" in the outer record and "x" inside privileges.
  EXPECT_EQ(RoundTrip<PackagePolicy_Ferrisk>(R"({"y":true,"privileges":{"x":1,"cluster":["all"]}})"),
            R"({"privileges":{"cluster":["all"],"x":1},"y":true})");
}

TEST(PvapiRecords, AdditionalProperties) {
  // Case-sensitive keys: "Name" is kept, "name" is the member.
  OutputFerrisk o;
  ASSERT_TRUE(o.UnmarshalJSON(R"({"name":"a","Name":"b"})").ok());
  EXPECT_EQ(o.Name, "a");
  // Get returns the value and a flag telling whether the key was found.
  EXPECT_EQ(o.Get("Name"), (std::pair<nlohmann::json, bool>{"b", true}));
  // Members that were not in the input are still written, here hosts as null and type as "".
  // Sorting is by byte, so "Name" comes before "hosts".
  EXPECT_EQ(*o.MarshalJSON(), R"({"Name":"b","hosts":null,"name":"a","type":""})");

  // A read without unknown keys keeps them; one with an unknown key replaces them all.
  ASSERT_TRUE(o.UnmarshalJSON(R"({"name":null,"id":null})").ok());
  // A null for a declared member leaves the value it had, so name is still "a" after this second
  // read.
  EXPECT_EQ(o.Name, "a");
  EXPECT_TRUE(o.Get("Name").second);
  ASSERT_TRUE(o.UnmarshalJSON(R"({"other":[1]})").ok());
  // The kept keys are replaced as a set and not merged: reading "other" removes "Name".
  EXPECT_FALSE(o.Get("Name").second);
  EXPECT_TRUE(o.Get("other").second);

  // An additional property under a declared key is written in place of the member.
  OutputFerrisk s;
  s.Name = "member";
  s.Set("name", "extra");
  EXPECT_EQ(*s.MarshalJSON(), R"({"hosts":null,"name":"extra","type":""})");
  // Looking up a key in a record that has no additional properties is allowed and gives false.
  EXPECT_FALSE(OutputFerrisk{}.Get("x").second);

  // Unknown numbers come back with the digits they were read with, beyond 2^53 too.
  EXPECT_EQ(RoundTrip<OutputSsl>(R"({"big":9007199254740993,"f":1.5})"), R"({"big":9007199254740993,"f":1.5})");

  OutputKafka_Headers_Item h;
  h.Key = "k";
  h.Value = "v";
  // An added key is sorted in with the declared ones, so "a" is written before "key".
  h.Set("a", 1);
  EXPECT_EQ(Out(h), R"({"a":1,"key":"k","value":"v"})");

  // Values with no JSON form name their key.
  OutputKafka bad;
  // JSON has no form for NaN, so the write fails as a whole. Only the beginning of the message is
  // compared, since the rest is the underlying cause.
  bad.Timeout = std::numeric_limits<float>::quiet_NaN();
  auto e1 = bad.MarshalJSON();
  ASSERT_FALSE(e1.ok());
  EXPECT_EQ(e1.error().message().rfind("error marshaling 'timeout': ", 0), 0u) << e1.error().message();
  OutputSsl extra;
  // Infinity has no JSON form either; additional properties go through the same check and have
  // their key named in the same way.
  extra.Set("x", std::numeric_limits<double>::infinity());
  auto e2 = extra.MarshalJSON();
  ASSERT_FALSE(e2.ok());
  EXPECT_EQ(e2.error().message().rfind("error marshaling 'x': ", 0), 0u) << e2.error().message();

  // A null list element reads as a record with nothing set.
  OutputKafka k;
  ASSERT_TRUE(
      k.UnmarshalJSON(R"({"headers":[null],"required_acks":-3,"timeout":0.1,"password":{"id":"p"},"username":"u"})")
          .ok());
  ASSERT_EQ(k.Headers->size(), 1u);
  // The list keeps its one element, and that element's required strings are written as empty text.
  EXPECT_EQ(Out((*k.Headers)[0]), R"({"key":"","value":""})");
  EXPECT_EQ(
      *k.MarshalJSON(),
      R"({"auth_type":"","compression_level":null,"connection_type":null,"headers":[{"key":"","value":""}],"hosts":null,"name":"","password":{"id":"p"},"required_acks":-3,"timeout":0.1,"type":"","username":"u"})");
}

TEST(PvapiRecords, ReadFailures) {
  struct Case {
    const char* name;
    std::function<std::string()> read;
    std::string want;  // the error text, or its beginning when it ends with "*"
  };
  // Takes the record by value, so each row passes a fresh temporary and the generic lambda works
  // out its type. Success is turned into the text "no error".
  auto fail = [](auto rec, const char* in) {
    auto st = openapi::Unmarshal(in, rec);
    return st.ok() ? std::string("no error") : st.error().message();
  };
  // Each level puts its own key in front of the error from below, so the message reads from the
  // outermost key inwards. The list step adds "headers" but no element number, as the header row
  // shows.
  std::vector<Case> cases = {
      {"fraction for a 64-bit integer", [&] { return fail(OutputKafka{}, R"({"required_acks":1.5})"); },
       "error reading 'required_acks': *"},
      {"string where a list is", [&] { return fail(PackagePolicy_Ferrisk_Privileges{}, R"({"cluster":"all"})"); },
       "error reading 'cluster': *"},
      {"nested key path",
       [&] { return fail(PackageInfo{}, R"({"installationInfo":{"latest_executed_state":{"name":5}}})"); },
       "error reading 'installationInfo': error reading 'latest_executed_state': error reading 'name': *"},
      {"header key not a string", [&] { return fail(OutputKafka{}, R"({"headers":[{"key":1}]})"); },
       "error reading 'headers': error reading 'key': *"},
      {"array for a kept record is the reader's own error",
       [&] {
         // The JSON reader's own wording is not fixed by this test. The text is reduced to "plain"
         // unless it begins with "error reading", in which case the message itself is returned and
         // the row fails.
         auto m = fail(OutputFerrisk{}, "[1]");
         return m.rfind("error reading", 0) == 0 ? m : std::string("plain");
       },
       "plain"},
      {"404 status code with a fraction", [&] { return fail(DataViews404Response{}, R"({"statusCode":404.5})"); }, "*"},
      {"404 status code whole", [&] { return fail(DataViews404Response{}, R"({"statusCode":404})"); }, "no error"},
  };
  for (const auto& c : cases) {
    std::string got = c.read();
    if (!c.want.empty() && c.want.back() == '*') {
      // The star is cut off and that many characters are compared: for a want of "abc*" the first
      // three. A want of "*" compares two empty strings, so the check below is what makes such a
      // row fail when the read succeeds.
      EXPECT_EQ(got.substr(0, c.want.size() - 1), c.want.substr(0, c.want.size() - 1)) << c.name;
      EXPECT_NE(got, "no error") << c.name;
    } else {
      EXPECT_EQ(got, c.want) << c.name;
    }
  }
}

TEST(PvapiRecords, Outputs) {
  // One kind of output has separate records for reading, creating and updating, and they differ in
  // which unset members they write. The Ferrisk record as read leaves config_yaml out, for
  // instance, while its create body sends it as null.
  RunWrites({
      {"search-engine as read, nothing set", [] { return Out(OutputFerrisk{}); },
       R"({"hosts":null,"name":"","type":""})"},
      {"search-engine create body, nothing set", [] { return Out(NewOutputFerrisk{}); },
       R"({"config_yaml":null,"hosts":null,"name":"","type":""})"},
      {"Kafka update body, nothing set", [] { return Out(UpdateOutputKafka{}); },
       R"({"compression_level":null,"config_yaml":null,"connection_type":null,"name":"","password":null,"sasl":null,"username":null})"},
      {"shipper as read, nothing set", [] { return Out(OutputShipper{}); },
       R"({"compression_level":null,"disk_queue_compression_enabled":null,"disk_queue_encryption_enabled":null,"disk_queue_max_size":null,"disk_queue_path":null,"loadbalance":null,"max_batch_bytes":null,"mem_queue_events":null,"queue_flush_timeout":null})"},
      {"shipper as read, disk queue off",
       [] {
         // In the record as read, disk_queue_enabled leaves no key when unset, as in the row
         // before; set to false it is written. The body's record in the next row writes null for
         // it when unset.
         OutputShipper s;
         s.DiskQueueEnabled = false;
         return Out(s);
       },
       R"({"compression_level":null,"disk_queue_compression_enabled":null,"disk_queue_enabled":false,"disk_queue_encryption_enabled":null,"disk_queue_max_size":null,"disk_queue_path":null,"loadbalance":null,"max_batch_bytes":null,"mem_queue_events":null,"queue_flush_timeout":null})"},
      {"shipper of a body", [] { return Out(NewOutputShipper{}); },
       R"({"compression_level":null,"disk_queue_compression_enabled":null,"disk_queue_enabled":null,"disk_queue_encryption_enabled":null,"disk_queue_max_size":null,"disk_queue_path":null,"loadbalance":null,"max_batch_bytes":null,"mem_queue_events":null,"queue_flush_timeout":null})"},
      {"Pipewick create body",
       [] {
         NewOutputPipewick p;
         p.Name = "a";
         p.Hosts = Strings{"h:5044"};
         p.Type = "pipewick";
         // The ssl object writes the members that are set, so it holds just the key.
         p.Ssl = NewOutputSsl{};
         p.Ssl->Key = "k";
         return Out(p);
       },
       R"({"config_yaml":null,"hosts":["h:5044"],"name":"a","ssl":{"key":"k"},"type":"pipewick"})"},
      {"Pipewick update body, nothing set", [] { return Out(UpdateOutputPipewick{}); }, R"({"config_yaml":null})"},
      {"remote update body, nothing set", [] { return Out(UpdateOutputRemoteFerrisk{}); },
       R"({"config_yaml":null,"service_token":null})"},
      {"remote create body with a secret",
       [] {
         NewOutputRemoteFerrisk r;
         r.Type = "remote_ferrisk";
         // Each optional level has to be filled before the next one can be reached: the secrets
         // first, then the token inside them.
         r.Secrets.emplace();
         r.Secrets->ServiceToken.emplace();
         (void)r.Secrets->ServiceToken->FromNewOutputRemoteFerriskSecretsServiceToken1("t<1>");
         // The token under secrets is separate from the record's own service_token, which stays
         // null. The angle brackets are escaped inside the union's value too.
         return Out(r);
       },
       R"({"config_yaml":null,"hosts":null,"name":"","secrets":{"service_token":"t\u003c1\u003e"},"service_token":null,"type":"remote_ferrisk"})"},
  });
  // The null config_yaml read here is not written back, while unknown keys survive at depth: "x"
  // inside the secret and "q" inside the shipper. "q" takes its sorted place, between
  // mem_queue_events and queue_flush_timeout, among members the shipper fills in with null.
  EXPECT_EQ(
      RoundTrip<OutputPipewick>(
          R"({"id":"b","name":"a","type":"pipewick","hosts":["h"],"revision":3,"config_yaml":null,"secrets":{"ssl":{"key":{"id":"s1","x":2}}},"shipper":{"q":1},"ssl":{"v":true}})"),
      R"({"hosts":["h"],"id":"b","name":"a","revision":3,"secrets":{"ssl":{"key":{"id":"s1","x":2}}},"shipper":{"compression_level":null,"disk_queue_compression_enabled":null,"disk_queue_encryption_enabled":null,"disk_queue_max_size":null,"disk_queue_path":null,"loadbalance":null,"max_batch_bytes":null,"mem_queue_events":null,"q":1,"queue_flush_timeout":null},"ssl":{"v":true},"type":"pipewick"})");
  OutputRemoteFerrisk r;
  ASSERT_TRUE(r.UnmarshalJSON(R"({"secrets":{"service_token":{"id":"s1"}}})").ok());
  // The secret was given as an object with an id, which is the first form of this union, so that
  // accessor is the one that succeeds.
  auto ref = r.Secrets->ServiceToken->AsOutputRemoteFerriskSecretsServiceToken0();
  ASSERT_TRUE(ref.ok());
  EXPECT_EQ(ref->Id, "s1");
}

TEST(PvapiRecords, Unions) {
  NewOutputPipewick_Secrets_Ssl_Key key;
  // A union that was never given a value writes null and does not fail.
  EXPECT_EQ(*key.MarshalJSON(), "null");
  ASSERT_TRUE(key.UnmarshalJSON(R"({"id":"s1","extra":1})").ok());
  // The union holds the JSON as it was read, so the unknown key stays and "id" remains ahead of
  // "extra" without sorting.
  EXPECT_EQ(*key.MarshalJSON(), R"({"id":"s1","extra":1})");
  ASSERT_TRUE(key.AsNewOutputPipewickSecretsSslKey0().ok());
  EXPECT_EQ(key.AsNewOutputPipewickSecretsSslKey0()->Id, "s1");
  EXPECT_FALSE(key.AsNewOutputPipewickSecretsSslKey1().ok());
  // A second read replaces what the union held; the object form, which worked before, now fails
  // and the string form succeeds.
  ASSERT_TRUE(key.UnmarshalJSON(R"("secret")").ok());
  EXPECT_FALSE(key.AsNewOutputPipewickSecretsSslKey0().ok());
  EXPECT_EQ(*key.AsNewOutputPipewickSecretsSslKey1(), "secret");
  ASSERT_TRUE(key.UnmarshalJSON("null").ok());
  EXPECT_EQ(*key.MarshalJSON(), "null");

  AgentPolicy_GlobalDataTags_Value tag;
  // The value has to be written as a float. Widened to double first, 0.1f would come out as
  // 0.10000000149011612.
  ASSERT_TRUE(tag.FromAgentPolicyGlobalDataTagsValue1(0.1f).ok());
  EXPECT_EQ(*tag.MarshalJSON(), "0.1");

  // Merging into an empty union has to give the same value as building it directly. Both sides are
  // parsed before the comparison, so key order and spacing do not count.
  NewOutputUnion merged, built;
  NewOutputPipewick p;
  p.Name = "a";
  p.Type = "pipewick";
  ASSERT_TRUE(merged.MergeNewOutputPipewick(p).ok());
  ASSERT_TRUE(built.FromNewOutputPipewick(p).ok());
  EXPECT_EQ(*openapi::ParseJSON(*merged.MarshalJSON()), *openapi::ParseJSON(*built.MarshalJSON()));
  NewOutputPipewick q;
  q.Name = "b";
  q.Id = "new";
  ASSERT_TRUE(merged.MergeNewOutputPipewick(q).ok());
  // Merging overwrites with whatever the second record writes, empty values included: q has no
  // type, so its "" replaces "pipewick". Set the type again on a record that is merged in.
  EXPECT_EQ(*merged.MarshalJSON(), R"({"config_yaml":null,"hosts":null,"id":"new","name":"b","type":""})");

  // Raw text goes out through the writer: escapes applied, white space dropped.
  PackagePolicyRequest body;
  NewOutputUnion raw;
  ASSERT_TRUE(raw.UnmarshalJSON(R"({ "name" : "<a&b>" })").ok());
  // Out goes through openapi::Marshal, which rewrites the held text, whereas the union's own
  // MarshalJSON is seen above to return it in its original key order.
  EXPECT_EQ(Out(raw), R"({"name":"\u003ca\u0026b\u003e"})");
}

TEST(PvapiRecords, OutputDiscriminator) {
  OutputUnion u;
  ASSERT_TRUE(u.UnmarshalJSON(R"({"type":"pipewick","name":"a","id":"b"})").ok());
  EXPECT_EQ(*u.MarshalJSON(), R"({"type":"pipewick","name":"a","id":"b"})");
  EXPECT_EQ(*u.Discriminator(), "pipewick");
  auto v = u.ValueByDiscriminator();
  ASSERT_TRUE(v.ok());
  // The index is the position in the variant: ferrisk is 0, remote_ferrisk 1, pipewick 2 and kafka
  // 3, as the table below shows for the others. Reordering the alternatives breaks these numbers.
  ASSERT_EQ(v->index(), 2u);
  EXPECT_EQ(std::get<OutputPipewick>(*v).Id, "b");

  struct Case {
    const char* text;
    int index;  // of the record, or -1 for an error
    std::string error;
  };
  // The type is matched with regard to case, so "Kafka" is unknown. A null and an object without a
  // type both report an empty value. For the array the star means that an error is expected but
  // its text is not checked.
  for (const auto& c : std::vector<Case>{{R"({"type":"ferrisk"})", 0, ""},
                                         {R"({"type":"remote_ferrisk"})", 1, ""},
                                         {R"({"type":"kafka"})", 3, ""},
                                         {R"({"type":"Kafka"})", -1, "unknown discriminator value: Kafka"},
                                         {"null", -1, "unknown discriminator value: "},
                                         {R"({"name":"x"})", -1, "unknown discriminator value: "},
                                         {"[1]", -1, "*"}}) {
    OutputUnion w;
    // Reading succeeds for each of these texts, even the array; a bad or absent type shows up
    // later, when the value is asked for.
    ASSERT_TRUE(w.UnmarshalJSON(c.text).ok());
    auto got = w.ValueByDiscriminator();
    if (c.index >= 0) {
      // ASSERT is needed since the next line dereferences the result.
      ASSERT_TRUE(got.ok()) << c.text;
      EXPECT_EQ(static_cast<int>(got->index()), c.index) << c.text;
    } else {
      ASSERT_FALSE(got.ok()) << c.text;
      if (c.error != "*") {
        EXPECT_EQ(got.error().message(), c.error) << c.text;
      }
    }
  }
  OutputUnion n;
  ASSERT_TRUE(n.UnmarshalJSON("null").ok());
  // A held null converts to a record without an error, although the same null gives no usable
  // discriminator.
  EXPECT_TRUE(n.AsOutputPipewick().ok());

  OutputPipewick wrong;
  wrong.Type = "ferrisk";
  ASSERT_TRUE(n.FromOutputPipewick(wrong).ok());
  // From on this union writes the type that belongs to the record, so the wrong "ferrisk" comes
  // out as "pipewick".
  EXPECT_EQ(*n.MarshalJSON(), R"({"hosts":null,"name":"","type":"pipewick"})");
  NewOutputUnion nu;
  ASSERT_TRUE(nu.FromNewOutputPipewick(NewOutputPipewick{}).ok());
  // The union for create bodies does not fill in the type: an unset one goes out as "", so the
  // caller has to set it.
  EXPECT_EQ(*nu.MarshalJSON(), R"({"config_yaml":null,"hosts":null,"name":"","type":""})");
  UpdateOutputUnion uu;
  ASSERT_TRUE(uu.FromUpdateOutputPipewick(UpdateOutputPipewick{}).ok());
  // The update record writes no type at all when none is set.
  EXPECT_EQ(*uu.MarshalJSON(), R"({"config_yaml":null})");
}

TEST(PvapiRecords, PackageInformationAndList) {
  // Reading {} succeeds, and the members that are written regardless then appear with empty text
  // or null. The list entry does so for its id, name, title and version, and leaves assets out,
  // where package info writes null.
  RunWrites({
      {"package info from {}", [] { return RoundTrip<PackageInfo>("{}"); },
       R"({"assets":null,"name":"","title":"","version":""})"},
      {"installation info from {}", [] { return RoundTrip<PackageInfo>(R"({"installationInfo":{}})"); },
       R"({"assets":null,"installationInfo":{"install_source":"","install_status":"","installed_fk":null,"installed_pravine":null,"name":"","type":"","verification_status":"","version":""},"name":"","title":"","version":""})"},
      {"list entry from {}", [] { return RoundTrip<PackageListItem>("{}"); },
       R"({"id":"","name":"","title":"","version":""})"},
      {"list entry keeps what only package info names",
       [] { return RoundTrip<PackageListItem>(R"({"integration":"i","assets":{"a":1},"screenshots":[]})"); },
       R"({"assets":{"a":1},"id":"","integration":"i","name":"","screenshots":[],"title":"","version":""})"},
      {"nested items, null key id, kept and dropped keys",
       [] {
         // Keeping unknown keys is decided per record: "zz" in the installation info is kept,
         // while "x" beside the agent's privileges is dropped. The null verification key id is not
         // written back. The empty failed attempt is filled out with its own empty members, and
         // the status "odd" passes unchecked.
         return RoundTrip<PackageInfo>(
             R"({"agent":{"privileges":{"root":true},"x":1},"installationInfo":{"verification_key_id":null,"zz":1,"latest_install_failed_attempts":[{}],"experimental_data_stream_features":[{"data_stream":"d"}],"install_status":"odd"}})");
       },
       R"({"agent":{"privileges":{"root":true}},"assets":null,"installationInfo":{"experimental_data_stream_features":[{"data_stream":"d","features":{}}],"install_source":"","install_status":"odd","installed_fk":null,"installed_pravine":null,"latest_install_failed_attempts":[{"created_at":"","error":{"message":"","name":""},"target_version":""}],"name":"","type":"","verification_status":"","version":"","zz":1},"name":"","title":"","version":""})"},
  });
}

TEST(PvapiRecords, HostsKeysAndDataViews) {
  // Create and update bodies treat gaps differently. An empty server host create body still sends
  // host_urls and name, whereas the update sends {}, so it names nothing that was not set. The
  // data views follow the same pattern with title.
  RunWrites({
      {"server host create body",
       [] {
         PostTavrinTavrinServerHostsJSONRequestBody b;
         b.Name = "n";
         return Out(b);
       },
       R"({"host_urls":null,"name":"n"})"},
      {"server host update body", [] { return Out(PutTavrinTavrinServerHostsItemidJSONRequestBody{}); }, "{}"},
      {"server host as read", [] { return RoundTrip<ServerHost>(R"({"id":"h"})"); },
       R"({"host_urls":null,"id":"h","name":"","proxy_id":null})"},
      {"data view create", [] { return Out(DataViewsCreateDataViewRequestObject{}); }, R"({"data_view":{"title":""}})"},
      {"data view update", [] { return Out(DataViewsUpdateDataViewRequestObject{}); }, R"({"data_view":{}})"},
      {"type meta set empty", [] { return Out(DataViewsTypemeta{}); }, R"({"aggs":null,"params":null})"},
      {"runtime field without source", [] { return Out(DataViewsRuntimefieldmap{}); }, R"({"script":{},"type":""})"},
      {"maps by field name",
       [] {
         DataViewsCreateDataViewRequestObjectInner in;
         in.FieldAttrs = std::map<std::string, DataViewsFieldattrs>{{"b", {}}, {"a", {}}};
         // at() throws std::out_of_range for a key that is absent, so the entry "a" has to be in
         // the map made on the line above.
         in.FieldAttrs->at("a").Count = 3;
         // The map is written in key order, and "b", which has nothing set, is still sent as {}.
         return Out(in);
       },
       R"({"fieldAttrs":{"a":{"count":3},"b":{}},"title":""})"},
  });
}

}  // namespace
}  // namespace pvapi
