// The Tavrin operations against a recording server: what each sends, and which answers are an
// object, absence, success or an error.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "internal/clients/tavrin/tavrin.h"
#include "libs/openapi/testsupport/recorder.h"

namespace {

using nlohmann::json;
using openapi::testsupport::Recorder;

// Runs Tavrin operations through a client against a local recording server and checks both sides
// of the exchange: the request that went out and the result that came back. A test scripts an
// answer on the recorder, runs calls held in a table, and compares the diagnostics with the
// expected texts. Some operations return an object with diagnostics and others diagnostics alone,
// so the Of overloads fold both shapes into one Outcome and a single table can mix reads, writes
// and deletes. A scripted answer stays in force until the next one replaces it, which lets a test
// set it once for a whole table. The last test stands apart from the shared fixture, because there
// no server answers.
struct Outcome {
  // Stays false for operations that return diagnostics alone, so a successful delete is expected
  // to show false here as well.
  bool object = false;
  // Can be filled while object is true: an answer lacking required members gives both the object
  // and an error.
  clients::tavrin::Diagnostics diags;
};
// Keeps only whether the optional holds something, not its content, so the tables need not know T.
template <class T>
Outcome Of(const clients::tavrin::Found<T>& f) {
  return {f.first.has_value(), f.second};
}
// Chosen by overload resolution for operations without an object, which is why the lambdas in the
// tables can all write Of(...) around their call.
Outcome Of(const clients::tavrin::Diagnostics& d) { return {false, d}; }

using Call = std::function<Outcome(const common::Context&, const clients::tavrin::Client&)>;

// gtest makes a new fixture for each test, so recorded requests and scripted answers do not pass
// from one test to the next. The server is declared before the client and is therefore destroyed
// after it.
struct Ops : ::testing::Test {
  Recorder server;
  std::shared_ptr<clients::tavrin::Client> client;
  common::Context bg = common::Context::Background();
  // Only the address is set; no credentials are needed against the recorder. A failed ASSERT here
  // makes gtest skip the test body, so no test goes on to dereference an empty client.
  void SetUp() override {
    clients::tavrin::Config cfg;
    cfg.URL = server.URL();
    auto c = clients::tavrin::NewClient(cfg);
    ASSERT_TRUE(c.ok()) << c.error().message();
    // The result c ends with this function; the member takes its own share, which keeps the client
    // alive for the test body.
    client = *c;
  }
};

// Fills in just the name and the package. The expected bodies of the package policy rows show what
// else goes out for it: "policy_id" as an explicit null. Returning by value gives each call a
// fresh request.
pvapi::PackagePolicyRequest PolicyRequest() {
  pvapi::PackagePolicyRequest r;
  r.Name = "nginx-1";
  r.Package.Name = "nginx";
  r.Package.Version = "1.2.0";
  return r;
}

// One row holds the call, the answer it is given, and then the request and the result expected
// from it. The strings are literals, so plain pointers stay valid for as long as the table is
// used.
struct Sent {
  const char* name;
  Call call;
  const char* answer;  // the 200 body
  const char* method;
  const char* target;  // path and query
  const char* body;    // "" for none
  // The expected Outcome::object. It is false in the delete, install and uninstall rows although
  // their answers do hold a body.
  bool object;
};

// The request bodies are built ahead of the table because the lambdas capture them by reference;
// they have to outlive the loop that runs the calls. Every row is answered with status 200 and
// must send exactly one request.
TEST_F(Ops, RequestsAndTheirResults) {
  // The ids left unset here are not dropped from the request: the expected body lists
  // data_output_id, download_source_id, tavrin_server_host_id and monitoring_output_id as explicit
  // nulls.
  pvapi::PostTavrinAgentPoliciesJSONRequestBody agent;
  agent.Name = "p";
  agent.Namespace = "default";
  pvapi::PutTavrinAgentPoliciesAgentpolicyidJSONRequestBody agent_update;
  agent_update.Name = "p";
  agent_update.Namespace = "default";
  // Filled from JSON instead of member by member. The ASSERT stops the test if that fails, since
  // the output rows would otherwise send something other than what they claim to check.
  pvapi::NewOutputUnion out_body;
  ASSERT_TRUE(out_body.ReadJSON(json{{"type", "ferrisk"}, {"name", "o"}}).ok());
  // Holds a name without a type; the row expects exactly {"name":"o2"}, so nothing may be added on
  // the way out.
  pvapi::UpdateOutputUnion out_update;
  ASSERT_TRUE(out_update.ReadJSON(json{{"name", "o2"}}).ok());
  pvapi::PostTavrinTavrinServerHostsJSONRequestBody host;
  host.Name = "h";
  host.HostUrls = std::vector<std::string>{"https://a:8220"};
  // HostUrls stays unset, and the expected body is {"name":"h2"}: an unset list is left out, which
  // differs from sending null or an empty list.
  pvapi::PutTavrinTavrinServerHostsItemidJSONRequestBody host_update;
  host_update.Name = "h2";
  // clang-format off
  const std::vector<Sent> rows = {
      {"all tokens", [](auto& ctx, auto& c) { return Of(clients::tavrin::GetEnrollmentTokens(ctx, c)); },
       R"({"items":[{"id":"t1","api_key":"k","api_key_id":"i","active":true,"created_at":"x"}],"list":[],"page":1,"perPage":20,"total":1})",
       "GET", "/api/tavrin/enrollment_api_keys", "", true},
      {"tokens of a policy with a colon, a blank and a quote",
       [](auto& ctx, auto& c) { return Of(clients::tavrin::GetEnrollmentTokensByPolicy(ctx, c, "a:b or \"c\\")); },
       R"({"items":[],"list":[],"page":1,"perPage":20,"total":0})", "GET",
       "/api/tavrin/enrollment_api_keys?pvquery=policy_id%3A%22a%3Ab+or+%5C%22c%5C%5C%22", "", true},
      {"agent policy read", [](auto& ctx, auto& c) { return Of(clients::tavrin::GetAgentPolicy(ctx, c, "p 1")); },
       R"({"item":{"id":"p 1","name":"p","namespace":"default","status":"active","is_managed":false,"is_protected":false,"revision":1,"updated_at":"t","updated_by":"u"}})", "GET", "/api/tavrin/agent_policies/p%201", "", true},
      {"agent policy create without system monitoring",
       [&](auto& ctx, auto& c) { return Of(clients::tavrin::CreateAgentPolicy(ctx, c, false, agent)); },
       R"({"item":{"id":"p1","name":"p","namespace":"default","status":"active","is_managed":false,"is_protected":false,"revision":1,"updated_at":"t","updated_by":"u"}})", "POST", "/api/tavrin/agent_policies?sys_monitoring=false",
       R"({"data_output_id":null,"download_source_id":null,"tavrin_server_host_id":null,"monitoring_output_id":null,"name":"p","namespace":"default"})", true},
      {"agent policy update", [&](auto& ctx, auto& c) { return Of(clients::tavrin::UpdateAgentPolicy(ctx, c, "p1", agent_update)); },
       R"({"item":{"id":"p1","name":"p","namespace":"default","status":"active","is_managed":false,"is_protected":false,"revision":1,"updated_at":"t","updated_by":"u"}})", "PUT", "/api/tavrin/agent_policies/p1",
       R"({"data_output_id":null,"download_source_id":null,"tavrin_server_host_id":null,"monitoring_output_id":null,"name":"p","namespace":"default"})", true},
      {"agent policy delete", [](auto& ctx, auto& c) { return Of(clients::tavrin::DeleteAgentPolicy(ctx, c, "p1")); },
       R"({"id":"p1","name":"p"})", "POST", "/api/tavrin/agent_policies/delete", R"({"agentPolicyId":"p1"})", false},
      {"output read", [](auto& ctx, auto& c) { return Of(clients::tavrin::GetOutput(ctx, c, "o1")); },
       R"({"item":{"id":"o1","type":"ferrisk","name":"o"}})", "GET", "/api/tavrin/outputs/o1", "", true},
      {"output create", [&](auto& ctx, auto& c) { return Of(clients::tavrin::CreateOutput(ctx, c, out_body)); },
       R"({"item":{"id":"o1","type":"ferrisk","name":"o"}})", "POST", "/api/tavrin/outputs",
       R"({"type":"ferrisk","name":"o"})", true},
      {"output update", [&](auto& ctx, auto& c) { return Of(clients::tavrin::UpdateOutput(ctx, c, "o1", out_update)); },
       R"({"item":{"id":"o1","type":"ferrisk","name":"o2"}})", "PUT", "/api/tavrin/outputs/o1", R"({"name":"o2"})", true},
      {"output delete", [](auto& ctx, auto& c) { return Of(clients::tavrin::DeleteOutput(ctx, c, "o1")); }, R"({"id":"o1"})",
       "DELETE", "/api/tavrin/outputs/o1", "", false},
      {"server host read", [](auto& ctx, auto& c) { return Of(clients::tavrin::GetTavrinServerHost(ctx, c, "h1")); },
       R"({"item":{"id":"h1","name":"h","host_urls":["https://a:8220"]}})", "GET", "/api/tavrin/tavrin_server_hosts/h1",
       "", true},
      {"server host create", [&](auto& ctx, auto& c) { return Of(clients::tavrin::CreateTavrinServerHost(ctx, c, host)); },
       R"({"item":{"id":"h1","name":"h","host_urls":["https://a:8220"]}})", "POST", "/api/tavrin/tavrin_server_hosts",
       R"({"host_urls":["https://a:8220"],"name":"h"})", true},
      {"server host update",
       [&](auto& ctx, auto& c) { return Of(clients::tavrin::UpdateTavrinServerHost(ctx, c, "h1", host_update)); },
       R"({"item":{"id":"h1","name":"h2","host_urls":[]}})", "PUT", "/api/tavrin/tavrin_server_hosts/h1",
       R"({"name":"h2"})", true},
      {"server host delete", [](auto& ctx, auto& c) { return Of(clients::tavrin::DeleteTavrinServerHost(ctx, c, "h1")); },
       R"({"id":"h1"})", "DELETE", "/api/tavrin/tavrin_server_hosts/h1", "", false},
      {"package policy read", [](auto& ctx, auto& c) { return Of(clients::tavrin::GetPackagePolicy(ctx, c, "pp1")); },
       R"({"item":{"id":"pp1","name":"nginx-1","enabled":true,"revision":1,"created_at":"t","created_by":"u","updated_at":"t","updated_by":"u"}})", "GET",
       "/api/tavrin/package_policies/pp1?format=simplified", "", true},
      {"package policy create",
       [](auto& ctx, auto& c) { return Of(clients::tavrin::CreatePackagePolicy(ctx, c, PolicyRequest())); },
       R"({"item":{"id":"pp1","name":"nginx-1","enabled":true,"revision":1,"created_at":"t","created_by":"u","updated_at":"t","updated_by":"u"}})", "POST", "/api/tavrin/package_policies?format=simplified",
       R"({"name":"nginx-1","package":{"name":"nginx","version":"1.2.0"},"policy_id":null})", true},
      {"package policy update",
       [](auto& ctx, auto& c) { return Of(clients::tavrin::UpdatePackagePolicy(ctx, c, "pp1", PolicyRequest())); },
       R"({"item":{"id":"pp1","name":"nginx-1","enabled":true,"revision":1,"created_at":"t","created_by":"u","updated_at":"t","updated_by":"u"}})", "PUT",
       "/api/tavrin/package_policies/pp1?format=simplified",
       R"({"name":"nginx-1","package":{"name":"nginx","version":"1.2.0"},"policy_id":null})", true},
      {"package policy delete without force",
       [](auto& ctx, auto& c) { return Of(clients::tavrin::DeletePackagePolicy(ctx, c, "pp1", false)); }, R"({"id":"pp1"})",
       "DELETE", "/api/tavrin/package_policies/pp1?force=false", "", false},
      {"package read", [](auto& ctx, auto& c) { return Of(clients::tavrin::GetPackage(ctx, c, "nginx", "1.2.0")); },
       R"({"item":{"name":"nginx","title":"Nginx","version":"1.2.0","status":"installed"}})", "GET",
       "/api/tavrin/zul/packages/nginx/1.2.0", "", true},
      {"package install without force",
       [](auto& ctx, auto& c) { return Of(clients::tavrin::InstallPackage(ctx, c, "nginx", "1.2.0", false)); },
       R"({"_meta":{"install_source":"registry"},"items":[]})", "POST", "/api/tavrin/zul/packages/nginx/1.2.0",
       R"({"force":false})", false},
      {"package uninstall without force",
       [](auto& ctx, auto& c) { return Of(clients::tavrin::Uninstall(ctx, c, "nginx", "1.2.0", false)); }, R"({"items":[]})",
       "DELETE", "/api/tavrin/zul/packages/nginx/1.2.0?force=false", "", false},
      {"package list", [](auto& ctx, auto& c) { return Of(clients::tavrin::GetPackages(ctx, c, true)); },
       R"({"items":[{"id":"nginx","name":"nginx","title":"Nginx","version":"1.2.0"}]})", "GET",
       "/api/tavrin/zul/packages?prerelease=true", "", true},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Forgets the requests of the rows before; without this the count below would grow with every
    // row.
    server.Clear();
    server.Answer(200, "OK", row.answer);
    Outcome got = row.call(bg, *client);
    EXPECT_FALSE(got.diags.HasError()) << (got.diags.HasError() ? got.diags[0].Summary : "");
    EXPECT_EQ(got.object, row.object);
    // An ASSERT, because Last() needs a recorded request. Exactly one also means that the
    // operation sent no extra lookup and no retry.
    ASSERT_EQ(server.Count(), 1u);
    auto req = server.Last();
    EXPECT_EQ(req.method, row.method);
    EXPECT_EQ(req.target, row.target);
    // An empty literal starts with its terminating zero, so this is false for rows that expect no
    // body.
    if (*row.body) {
      // Both sides are parsed first, so the order of members and the spacing do not matter, but a
      // missing, added or null member does.
      EXPECT_EQ(json::parse(req.body), json::parse(row.body));
    } else {
      // A request without a body must send nothing at all; even null or {} would fail here.
      EXPECT_TRUE(req.body.empty()) << req.body;
    }
  }
}

// For the first table a 404 is not an error: a read reports absence, and a delete or an uninstall
// takes the object as already gone. Both come out as no object and no diagnostics. The second
// table holds calls for which the same answer must fail.
TEST_F(Ops, ReadsAndDeletesOnMissingObjects) {
  // Set once for both tables; no later line of this test replaces it.
  server.Answer(404, "Not Found", R"({"statusCode":404,"error":"Not Found","message":"not found"})");
  const std::vector<std::pair<const char*, Call>> gone = {
      {"agent policy read", [](auto& ctx, auto& c) { return Of(clients::tavrin::GetAgentPolicy(ctx, c, "x")); }},
      {"output read", [](auto& ctx, auto& c) { return Of(clients::tavrin::GetOutput(ctx, c, "x")); }},
      {"server host read", [](auto& ctx, auto& c) { return Of(clients::tavrin::GetTavrinServerHost(ctx, c, "x")); }},
      {"package policy read", [](auto& ctx, auto& c) { return Of(clients::tavrin::GetPackagePolicy(ctx, c, "x")); }},
      {"agent policy delete", [](auto& ctx, auto& c) { return Of(clients::tavrin::DeleteAgentPolicy(ctx, c, "x")); }},
      {"output delete", [](auto& ctx, auto& c) { return Of(clients::tavrin::DeleteOutput(ctx, c, "x")); }},
      {"server host delete",
       [](auto& ctx, auto& c) { return Of(clients::tavrin::DeleteTavrinServerHost(ctx, c, "x")); }},
      {"package policy delete",
       [](auto& ctx, auto& c) { return Of(clients::tavrin::DeletePackagePolicy(ctx, c, "x", true)); }},
      {"uninstall", [](auto& ctx, auto& c) { return Of(clients::tavrin::Uninstall(ctx, c, "nginx", "1.0.0", true)); }},
  };
  for (const auto& [name, call] : gone) {
    SCOPED_TRACE(name);
    Outcome got = call(bg, *client);
    EXPECT_FALSE(got.object);
    // gtest evaluates the streamed text only when the expectation fails, that is when the list is
    // not empty, so indexing it here is in order.
    EXPECT_TRUE(got.diags.empty()) << got.diags[0].Summary;
  }
  // The package read is the one read for which 404 is an error; writes never take 404.
  const std::vector<std::pair<const char*, std::pair<Call, const char*>>> failing = {
      {"package read",
       {[](auto& ctx, auto& c) { return Of(clients::tavrin::GetPackage(ctx, c, "nginx", "9.9.9")); },
        "package not found"}},
      {"agent policy update",
       {[](auto& ctx, auto& c) { return Of(clients::tavrin::UpdateAgentPolicy(ctx, c, "x", {})); },
        "Unexpected status code from server: got HTTP 404"}},
      {"install",
       {[](auto& ctx, auto& c) { return Of(clients::tavrin::InstallPackage(ctx, c, "nginx", "9.9.9", false)); },
        "Unexpected status code from server: got HTTP 404"}},
  };
  // Each entry pairs a call with the summary it must give. The package read has words of its own
  // for a 404, while the update and the install fall back to the general text with the status
  // number.
  for (const auto& [name, row] : failing) {
    SCOPED_TRACE(name);
    Outcome got = row.first(bg, *client);
    // Has to be an ASSERT: the next line reads the first element, which an empty list does not
    // have.
    ASSERT_EQ(got.diags.size(), 1u);
    EXPECT_EQ(got.diags[0].Summary, row.second);
  }
}

// A status that an operation does not handle becomes exactly one diagnostic, with the number in
// the summary and the answer's body in the detail. Two reads by id, a delete and the token list
// stand for the different shapes of operation.
TEST_F(Ops, ErrorStatusesCarryTheBody) {
  const std::string body = R"({"statusCode":500,"error":"Internal Server Error","message":"boom"})";
  server.Answer(500, "Internal Server Error", body);
  const std::vector<Call> calls = {
      [](auto& ctx, auto& c) { return Of(clients::tavrin::GetAgentPolicy(ctx, c, "x")); },
      [](auto& ctx, auto& c) { return Of(clients::tavrin::GetPackagePolicy(ctx, c, "x")); },
      [](auto& ctx, auto& c) { return Of(clients::tavrin::DeleteOutput(ctx, c, "x")); },
      [](auto& ctx, auto& c) { return Of(clients::tavrin::GetEnrollmentTokens(ctx, c)); },
  };
  for (const auto& call : calls) {
    Outcome got = call(bg, *client);
    ASSERT_EQ(got.diags.size(), 1u);
    EXPECT_EQ(got.diags[0].Summary, "Unexpected status code from server: got HTTP 500");
    // Compared as text, not as JSON: the body reaches the detail unchanged, so the server's "boom"
    // stays readable there.
    EXPECT_EQ(got.diags[0].Detail, body);
  }
}

// Status 400 passes as a finished uninstall when the JSON message is the package's own name
// followed by "is not installed". The call removes nginx at 1.0.0, so "nginx is not installed"
// gives no diagnostics. The same sentence with "apache" or "nginx-1.0.0", or sent as plain text,
// stays an HTTP 400 error.
TEST_F(Ops, UninstallOfAPackageThatIsNotInstalled) {
  struct Row {
    const char* name;
    const char* body;
    // Handed to the recorder with the body. The plain text row differs from the first row in form
    // only, since its sentence is the same.
    const char* content_type;
    // True where the 400 is to count as success, false where it must stay an error.
    bool ok;
  };
  const Row rows[] = {
      {"its own name", R"({"statusCode":400,"error":"Bad Request","message":"nginx is not installed"})",
       "application/json", true},
      {"another package's name", R"({"statusCode":400,"error":"Bad Request","message":"apache is not installed"})",
       "application/json", false},
      {"with the version", R"({"statusCode":400,"error":"Bad Request","message":"nginx-1.0.0 is not installed"})",
       "application/json", false},
      {"not JSON", "nginx is not installed", "text/plain", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Replaces the answer of the previous row. The recorder is not cleared, as this test looks at
    // results and not at requests.
    server.Answer(400, "Bad Request", row.body, row.content_type);
    auto d = clients::tavrin::Uninstall(bg, *client, "nginx", "1.0.0", false);
    if (row.ok) {
      EXPECT_TRUE(d.empty()) << d[0].Summary;
    } else {
      ASSERT_EQ(d.size(), 1u);
      EXPECT_EQ(d[0].Summary, "Unexpected status code from server: got HTTP 400");
      // The detail keeps the body even where it is not JSON, as in the last row.
      EXPECT_EQ(d[0].Detail, row.body);
    }
  }
}

// Status 200 alone does not make a result. The answers get closer to a usable one step by step: a
// body that is not JSON, JSON that breaks off, and valid JSON without an object in it. In all
// three stages the caller gets no object and exactly one diagnostic.
TEST_F(Ops, AnswersThatCannotBeUsed) {
  // Not JSON on a success: an error rather than an empty object.
  server.Answer(200, "OK", "<html>", "text/html");
  auto [policy, d] = clients::tavrin::GetAgentPolicy(bg, *client, "p1");
  EXPECT_FALSE(policy);
  ASSERT_EQ(d.size(), 1u);
  // The text that arrived is kept as it is, so whoever reads the error can see what answered
  // instead of the API.
  EXPECT_EQ(d[0].Detail, "<html>");
  // Broken JSON under a JSON content type: the decoder's error.
  server.Answer(200, "OK", "{\"item\":");
  auto [host, hd] = clients::tavrin::GetTavrinServerHost(bg, *client, "h1");
  EXPECT_FALSE(host);
  ASSERT_EQ(hd.size(), 1u);
  // Checks only that there is some text, because the wording comes from the JSON decoder and may
  // change with it.
  EXPECT_FALSE(hd[0].Summary.empty());

  // A success that holds no object: JSON null, no item, a null item, an item without its id (a
  // package: without its name). Read as blank objects these once emptied the state.
  struct Read {
    // More than a label: the text is built into the expected summary, so it must be the
    // operation's own wording. A package policy, for example, is called "the integration policy"
    // there.
    const char* operation;
    Call call;
  };
  // clang-format off
  const std::vector<Read> reads = {
      {"the agent policy read", [](auto& ctx, auto& c) { return Of(clients::tavrin::GetAgentPolicy(ctx, c, "p1")); }},
      {"the agent policy update", [](auto& ctx, auto& c) { return Of(clients::tavrin::UpdateAgentPolicy(ctx, c, "p1", {})); }},
      {"the output read", [](auto& ctx, auto& c) { return Of(clients::tavrin::GetOutput(ctx, c, "o1")); }},
      {"the server host read", [](auto& ctx, auto& c) { return Of(clients::tavrin::GetTavrinServerHost(ctx, c, "h1")); }},
      {"the integration policy read", [](auto& ctx, auto& c) { return Of(clients::tavrin::GetPackagePolicy(ctx, c, "pp1")); }},
      {"the package read", [](auto& ctx, auto& c) { return Of(clients::tavrin::GetPackage(ctx, c, "nginx", "1.2.0")); }},
  };
  // clang-format on
  for (const auto& read : reads) {
    // Four bodies for each of the six calls, 24 cases in all. The last body has an item with a
    // type and a version but neither id nor name, so it counts as no object both for kinds known
    // by their id and for the package, known by its name.
    for (const char* body : {"null", "{}", R"({"item":null})", R"({"item":{"type":"ferrisk","version":"1"}})"}) {
      // Operation and body together identify the case, as the same body comes up once for every
      // operation.
      SCOPED_TRACE(std::string(read.operation) + ": " + body);
      server.Answer(200, "OK", body);
      Outcome got = read.call(bg, *client);
      EXPECT_FALSE(got.object);
      // Guards the two reads of element 0 below; a failure leaves the whole test, so the remaining
      // cases are not run.
      ASSERT_EQ(got.diags.size(), 1u);
      EXPECT_EQ(got.diags[0].Summary,
                "Unexpected response from server to " + std::string(read.operation) + ": HTTP 200 without the object");
      EXPECT_EQ(got.diags[0].Detail, body);
    }
  }
}

// A success whose object lacks members it requires: an error naming those that reading would leave
// blank (the empty text, false, zero), with the object beside it for its id. The nullable members
// (an agent policy's output ids) and the optional ones (its description) may be left out.
TEST_F(Ops, AnswersLackingRequiredMembers) {
  // The text in lacking goes into the expected summary as it stands, so quotes, commas and order
  // must match the message. The agent policy read shows the order: "is_managed", "is_protected",
  // "namespace" and so on, alphabetically.
  struct Row {
    const char* operation;
    Call call;
    const char* body;
    const char* lacking;  // "" when the object is whole enough
  };
  // clang-format off
  const std::vector<Row> rows = {
      {"the agent policy read", [](auto& ctx, auto& c) { return Of(clients::tavrin::GetAgentPolicy(ctx, c, "x")); },
       R"({"item":{"id":"x","name":"p"}})",
       R"("is_managed", "is_protected", "namespace", "revision", "status", "updated_at", "updated_by")"},
      {"the agent policy create", [](auto& ctx, auto& c) { return Of(clients::tavrin::CreateAgentPolicy(ctx, c, false, {})); },
       R"({"item":{"id":"x","name":"p","namespace":null,"status":"active","is_managed":false,"is_protected":false,"revision":1,"updated_at":"t","updated_by":"u"}})",
       R"("namespace")"},
      {"the agent policy update", [](auto& ctx, auto& c) { return Of(clients::tavrin::UpdateAgentPolicy(ctx, c, "x", {})); },
       R"({"item":{"id":"x","name":"p","namespace":"default","status":"active","is_managed":false,"is_protected":false,"revision":1,"updated_at":"t","updated_by":"u","data_output_id":null}})",
       ""},
      {"the output read", [](auto& ctx, auto& c) { return Of(clients::tavrin::GetOutput(ctx, c, "o1")); },
       R"({"item":{"id":"o1","type":"kafka","name":"k"}})", R"("auth_type")"},
      {"the output create", [](auto& ctx, auto& c) { return Of(clients::tavrin::CreateOutput(ctx, c, {})); },
       R"({"item":{"id":"o1","type":"ferrisk"}})", R"("name")"},
      {"the server host create",
       [](auto& ctx, auto& c) { return Of(clients::tavrin::CreateTavrinServerHost(ctx, c, {})); },
       R"({"item":{"id":"h1","host_urls":["https://a:8220"]}})", R"("name")"},
      {"the integration policy create",
       [](auto& ctx, auto& c) { return Of(clients::tavrin::CreatePackagePolicy(ctx, c, PolicyRequest())); },
       R"({"item":{"id":"pp1","name":"nginx-1","enabled":true,"created_at":"t","created_by":"u","updated_at":"t","updated_by":"u"}})",
       R"("revision")"},
      {"the package read", [](auto& ctx, auto& c) { return Of(clients::tavrin::GetPackage(ctx, c, "nginx", "1.2.0")); },
       R"({"item":{"name":"nginx","version":"1.2.0"}})", R"("title")"},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.operation);
    server.Answer(200, "OK", row.body);
    Outcome got = row.call(bg, *client);
    // Expected in every row, with or without an error. In the test before, the item had no id or
    // name and was dropped; here that key is present and the object is kept.
    EXPECT_TRUE(got.object);
    // A row with nothing lacking ends here. Null is judged by member: the update's
    // "data_output_id":null is accepted, while the create's "namespace":null counts as lacking.
    // Requirements also depend on the type, as a kafka output needs "auth_type" and a ferrisk one
    // does not.
    if (!*row.lacking) {
      EXPECT_FALSE(got.diags.HasError()) << (got.diags.HasError() ? got.diags[0].Summary : "");
      continue;
    }
    ASSERT_EQ(got.diags.size(), 1u);
    EXPECT_EQ(got.diags[0].Summary, "Unexpected response from server to " + std::string(row.operation) +
                                        ": HTTP 200 with the object lacking its required " + row.lacking);
    EXPECT_EQ(got.diags[0].Detail, row.body);
  }
}

// Without an answer there is no body to show, so the detail stays empty and the summary has to say
// what went wrong. It is a plain TEST because it builds clients for its own addresses and needs no
// recorder.
TEST(OpsTransport, FailureIsOneDiagnosticWithoutDetail) {
  // Both addresses get through NewClient and fail only when a call is made. The second relies on
  // nothing listening on port 1 of the loopback interface.
  for (const char* url : {"", "http://127.0.0.1:1"}) {
    SCOPED_TRACE(url);
    clients::tavrin::Config cfg;
    cfg.URL = url;
    auto c = clients::tavrin::NewClient(cfg);
    ASSERT_TRUE(c.ok()) << c.error().message();
    // The first star opens the result, the second the pointer to the client inside it.
    auto [policy, d] = clients::tavrin::GetAgentPolicy(common::Context::Background(), **c, "p1");
    EXPECT_FALSE(policy);
    ASSERT_EQ(d.size(), 1u);
    // The wording is left open, since a missing address and a refused connection need not fail
    // with the same text.
    EXPECT_FALSE(d[0].Summary.empty());
    EXPECT_EQ(d[0].Detail, "");
  }
}

}  // namespace
