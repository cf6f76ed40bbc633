// Every operation of the dashboard-app client against a recording server on 127.0.0.1: what goes
// on the wire, and what each status decodes into.
#include <gtest/gtest.h>

#include <functional>

#include "generated/pvapi/client.h"
#include "libs/openapi/testsupport/recorder.h"

namespace pvapi {
namespace {

using openapi::testsupport::Recorder;
using C = const common::Context&;

// The decoded members that are set, as "200 404".
template <class R>
std::string Decoded(const R& r) {
  std::string s;
  auto add = [&](bool set, const char* code) {
    if (set) s += s.empty() ? code : std::string(" ") + code;
  };
  if constexpr (requires { r.JSON200; }) add(r.JSON200.has_value(), "200");
  if constexpr (requires { r.JSON400; }) add(r.JSON400.has_value(), "400");
  if constexpr (requires { r.JSON403; }) add(r.JSON403.has_value(), "403");
  if constexpr (requires { r.JSON404; }) add(r.JSON404.has_value(), "404");
  if constexpr (requires { r.JSON409; }) add(r.JSON409.has_value(), "409");
  return s;
}

// The outcome of one typed call: an error text, or the decoded members, status code and body.
template <class R>
std::string Summary(const common::Result<R>& r) {
  if (!r.ok()) return "error: " + r.error().message();
  return "[" + Decoded(*r) + "] " + std::to_string(r->StatusCode()) + " " + r->Body;
}

struct PvapiOperations : ::testing::Test {
  Recorder rec;
  ClientWithResponses c = *NewClientWithResponses(rec.URL() + "/base");
  common::Context ctx = common::Context::Background();
};

TEST_F(PvapiOperations, EveryOperationOnTheWire) {
  const std::string P = "/base/api/tavrin";
  const std::string ID = "a/b c", IDe = "a%2Fb%20c";
  PostTavrinAgentPoliciesJSONRequestBody ap;
  ap.Name = "n";
  ap.Namespace = "d";
  const std::string apJSON =
      R"({"data_output_id":null,"download_source_id":null,"tavrin_server_host_id":null,"monitoring_output_id":null,"name":"n","namespace":"d"})";
  PutTavrinAgentPoliciesAgentpolicyidJSONRequestBody apu;
  apu.Name = "n";
  apu.Namespace = "d";
  PackagePolicyRequest pp;
  pp.Name = "p";
  pp.Package = {std::nullopt, "tcp", std::nullopt, std::nullopt, "1.0.0"};
  const std::string ppJSON = R"({"name":"p","package":{"name":"tcp","version":"1.0.0"},"policy_id":null})";
  NewOutputUnion no;
  NewOutputPipewick np;
  np.Name = "o";
  np.Type = "pipewick";
  (void)no.FromNewOutputPipewick(np);
  UpdateOutputUnion uo;
  UpdateOutputFerrisk uf;
  uf.Type = "ferrisk";
  (void)uo.FromUpdateOutputFerrisk(uf);
  GetTavrinAgentPoliciesParams allAp{2.5f,  20.0f, "name", "asc",       true, "policy_id:abc x",
                                     false, true,  true,   "simplified"};
  PostTavrinAgentPoliciesParams sys{true};
  GetTavrinAgentPoliciesAgentpolicyidParams fmtGet{"simplified"};
  PutTavrinAgentPoliciesAgentpolicyidParams fmtPut{"simplified"};
  GetTavrinEnrollmentApiKeysParams keys{1.0f, std::nullopt, "policy_id:abc"};
  GetTavrinZulPackagesParams pkgs{"x y", false, true};
  PostTavrinZulPackagesParams upload{true, true};
  DeleteTavrinZulPackagesPkgnamePkgversionParams force{false};
  GetTavrinZulPackagesPkgnamePkgversionParams pkgGet{true, true, true, true};
  PostTavrinZulPackagesPkgnamePkgversionParams install{true, std::nullopt, false};
  PostTavrinZulPackagesPkgnamePkgversionJSONRequestBody installBody{true, false};
  GetTavrinPackagePoliciesParams ppList{1.0f,         1e-7f,        std::nullopt, std::nullopt,
                                        std::nullopt, std::nullopt, "simplified", true};
  PostTavrinPackagePoliciesParams ppPost{"simplified"};
  DeleteTavrinPackagePoliciesPackagepolicyidParams ppDel{true};
  GetTavrinPackagePoliciesPackagepolicyidParams ppGet{"simplified"};
  PutTavrinPackagePoliciesPackagepolicyidParams ppPut{"simplified"};
  PostTavrinTavrinServerHostsJSONRequestBody sh;
  sh.Name = "h";
  PutTavrinTavrinServerHostsItemidJSONRequestBody shu;
  DataViewsCreateDataViewRequestObject dvc;
  DataViewsUpdateDataViewRequestObject dvu;
  struct Row {
    const char* name;
    std::function<std::string()> call;
    const char* method;
    std::string target;
    std::string content_type;  // "" for no header
    std::string body;
  };
  auto& w = c;
  // clang-format off
  std::vector<Row> rows = {
      {"agent policies", [&] { return Summary(w.GetTavrinAgentPoliciesWithResponse(ctx, nullptr)); }, "GET", P + "/agent_policies", "", ""},
      {"agent policies, empty params", [&] {
         GetTavrinAgentPoliciesParams none;
         return Summary(w.GetTavrinAgentPoliciesWithResponse(ctx, &none));
       }, "GET", P + "/agent_policies", "", ""},
      {"agent policies, all params", [&] { return Summary(w.GetTavrinAgentPoliciesWithResponse(ctx, &allAp)); }, "GET",
       P + "/agent_policies?format=simplified&full=true&noAgentCount=false&page=2.5&perPage=20&pvquery=policy_id%3Aabc+x&showUpgradeable=true&sortField=name&sortOrder=asc&withAgentCount=true",
       "", ""},
      {"create agent policy", [&] { return Summary(w.PostTavrinAgentPoliciesWithResponse(ctx, nullptr, ap)); }, "POST",
       P + "/agent_policies", "application/json", apJSON},
      {"create agent policy, monitoring param", [&] { return Summary(w.PostTavrinAgentPoliciesWithResponse(ctx, &sys, ap)); },
       "POST", P + "/agent_policies?sys_monitoring=true", "application/json", apJSON},
      {"create agent policy, raw body",
       [&] { return Summary(w.PostTavrinAgentPoliciesWithBodyWithResponse(ctx, nullptr, "text/plain", "raw")); }, "POST",
       P + "/agent_policies", "text/plain", "raw"},
      {"delete agent policy", [&] { return Summary(w.PostTavrinAgentPoliciesDeleteWithResponse(ctx, {"p1", std::nullopt})); },
       "POST", P + "/agent_policies/delete", "application/json", R"({"agentPolicyId":"p1"})"},
      {"delete agent policy, forced", [&] { return Summary(w.PostTavrinAgentPoliciesDeleteWithResponse(ctx, {"p1", true})); },
       "POST", P + "/agent_policies/delete", "application/json", R"({"agentPolicyId":"p1","force":true})"},
      {"delete agent policy, raw body",
       [&] { return Summary(w.PostTavrinAgentPoliciesDeleteWithBodyWithResponse(ctx, "application/json", "{}")); }, "POST",
       P + "/agent_policies/delete", "application/json", "{}"},
      {"read agent policy", [&] { return Summary(w.GetTavrinAgentPoliciesAgentpolicyidWithResponse(ctx, ID, nullptr)); }, "GET",
       P + "/agent_policies/" + IDe, "", ""},
      {"read agent policy, format", [&] { return Summary(w.GetTavrinAgentPoliciesAgentpolicyidWithResponse(ctx, ID, &fmtGet)); },
       "GET", P + "/agent_policies/" + IDe + "?format=simplified", "", ""},
      {"update agent policy", [&] { return Summary(w.PutTavrinAgentPoliciesAgentpolicyidWithResponse(ctx, "p1", nullptr, apu)); },
       "PUT", P + "/agent_policies/p1", "application/json", apJSON},
      {"update agent policy, format",
       [&] { return Summary(w.PutTavrinAgentPoliciesAgentpolicyidWithResponse(ctx, "p1", &fmtPut, apu)); }, "PUT",
       P + "/agent_policies/p1?format=simplified", "application/json", apJSON},
      {"update agent policy, raw body",
       [&] { return Summary(w.PutTavrinAgentPoliciesAgentpolicyidWithBodyWithResponse(ctx, "p1", nullptr, "a/b", "x")); }, "PUT",
       P + "/agent_policies/p1", "a/b", "x"},
      {"enrollment keys", [&] { return Summary(w.GetTavrinEnrollmentApiKeysWithResponse(ctx, nullptr)); }, "GET",
       P + "/enrollment_api_keys", "", ""},
      {"enrollment keys, policy", [&] { return Summary(w.GetTavrinEnrollmentApiKeysWithResponse(ctx, &keys)); }, "GET",
       P + "/enrollment_api_keys?page=1&pvquery=policy_id%3Aabc", "", ""},
      {"packages", [&] { return Summary(w.GetTavrinZulPackagesWithResponse(ctx, nullptr)); }, "GET", P + "/zul/packages", "", ""},
      {"packages, all params", [&] { return Summary(w.GetTavrinZulPackagesWithResponse(ctx, &pkgs)); }, "GET",
       P + "/zul/packages?category=x+y&excludeInstallStatus=true&prerelease=false", "", ""},
      {"upload package",
       [&] { return Summary(w.PostTavrinZulPackagesWithBodyWithResponse(ctx, nullptr, "application/zip", "PK")); }, "POST",
       P + "/zul/packages", "application/zip", "PK"},
      {"upload package, all params",
       [&] { return Summary(w.PostTavrinZulPackagesWithBodyWithResponse(ctx, &upload, "application/zip", "PK")); }, "POST",
       P + "/zul/packages?ignoreMappingUpdateErrors=true&skipDataStreamRollover=true", "application/zip", "PK"},
      {"uninstall package",
       [&] { return Summary(w.DeleteTavrinZulPackagesPkgnamePkgversionWithResponse(ctx, "tcp", "1.0.0", nullptr)); }, "DELETE",
       P + "/zul/packages/tcp/1.0.0", "", ""},
      {"uninstall package, not forced",
       [&] { return Summary(w.DeleteTavrinZulPackagesPkgnamePkgversionWithResponse(ctx, "tcp", "1.0.0", &force)); }, "DELETE",
       P + "/zul/packages/tcp/1.0.0?force=false", "", ""},
      {"package version, kept characters",
       [&] { return Summary(w.GetTavrinZulPackagesPkgnamePkgversionWithResponse(ctx, "a:b@c", "1+2=3", nullptr)); }, "GET",
       P + "/zul/packages/a:b@c/1+2=3", "", ""},
      {"package version, all params",
       [&] { return Summary(w.GetTavrinZulPackagesPkgnamePkgversionWithResponse(ctx, "tcp", "1", &pkgGet)); }, "GET",
       P + "/zul/packages/tcp/1?full=true&ignoreUnverified=true&prerelease=true&withMetadata=true", "", ""},
      {"install package",
       [&] { return Summary(w.PostTavrinZulPackagesPkgnamePkgversionWithResponse(ctx, "tcp", "1", nullptr, {})); }, "POST",
       P + "/zul/packages/tcp/1", "application/json", "{}"},
      {"install package, all params",
       [&] { return Summary(w.PostTavrinZulPackagesPkgnamePkgversionWithResponse(ctx, "tcp", "1", &install, installBody)); },
       "POST", P + "/zul/packages/tcp/1?prerelease=true&skipDataStreamRollover=false", "application/json",
       R"({"force":true,"ignore_constraints":false})"},
      {"install package, raw body",
       [&] { return Summary(w.PostTavrinZulPackagesPkgnamePkgversionWithBodyWithResponse(ctx, "tcp", "1", nullptr, "t/x", "b")); },
       "POST", P + "/zul/packages/tcp/1", "t/x", "b"},
      {"server hosts", [&] { return Summary(w.GetTavrinTavrinServerHostsWithResponse(ctx)); }, "GET", P + "/tavrin_server_hosts", "", ""},
      {"create server host", [&] { return Summary(w.PostTavrinTavrinServerHostsWithResponse(ctx, sh)); }, "POST",
       P + "/tavrin_server_hosts", "application/json", R"({"host_urls":null,"name":"h"})"},
      {"create server host, raw body", [&] { return Summary(w.PostTavrinTavrinServerHostsWithBodyWithResponse(ctx, "t/x", "b")); },
       "POST", P + "/tavrin_server_hosts", "t/x", "b"},
      {"delete server host", [&] { return Summary(w.DeleteTavrinTavrinServerHostsItemidWithResponse(ctx, ID)); }, "DELETE",
       P + "/tavrin_server_hosts/" + IDe, "", ""},
      {"read server host", [&] { return Summary(w.GetTavrinTavrinServerHostsItemidWithResponse(ctx, ID)); }, "GET",
       P + "/tavrin_server_hosts/" + IDe, "", ""},
      {"update server host", [&] { return Summary(w.PutTavrinTavrinServerHostsItemidWithResponse(ctx, ID, shu)); }, "PUT",
       P + "/tavrin_server_hosts/" + IDe, "application/json", "{}"},
      {"update server host, raw body",
       [&] { return Summary(w.PutTavrinTavrinServerHostsItemidWithBodyWithResponse(ctx, ID, "t/x", "b")); }, "PUT",
       P + "/tavrin_server_hosts/" + IDe, "t/x", "b"},
      {"outputs", [&] { return Summary(w.GetTavrinOutputsWithResponse(ctx)); }, "GET", P + "/outputs", "", ""},
      {"create output", [&] { return Summary(w.PostTavrinOutputsWithResponse(ctx, no)); }, "POST", P + "/outputs",
       "application/json", R"({"config_yaml":null,"hosts":null,"name":"o","type":"pipewick"})"},
      {"create output, raw body", [&] { return Summary(w.PostTavrinOutputsWithBodyWithResponse(ctx, "t/x", "b")); }, "POST",
       P + "/outputs", "t/x", "b"},
      {"delete output", [&] { return Summary(w.DeleteTavrinOutputsOutputidWithResponse(ctx, ID)); }, "DELETE", P + "/outputs/" + IDe,
       "", ""},
      {"read output", [&] { return Summary(w.GetTavrinOutputsOutputidWithResponse(ctx, "..")); }, "GET", P + "/outputs/%2E%2E", "", ""},
      {"update output", [&] { return Summary(w.PutTavrinOutputsOutputidWithResponse(ctx, "o1", uo)); }, "PUT", P + "/outputs/o1",
       "application/json", R"({"config_yaml":null,"type":"ferrisk"})"},
      {"update output, raw body", [&] { return Summary(w.PutTavrinOutputsOutputidWithBodyWithResponse(ctx, "o1", "t/x", "b")); },
       "PUT", P + "/outputs/o1", "t/x", "b"},
      {"package policies", [&] { return Summary(w.GetTavrinPackagePoliciesWithResponse(ctx, nullptr)); }, "GET",
       P + "/package_policies", "", ""},
      {"package policies, params", [&] { return Summary(w.GetTavrinPackagePoliciesWithResponse(ctx, &ppList)); }, "GET",
       P + "/package_policies?format=simplified&page=1&perPage=0.0000001&withAgentCount=true", "", ""},
      {"create package policy", [&] { return Summary(w.PostTavrinPackagePoliciesWithResponse(ctx, nullptr, pp)); }, "POST",
       P + "/package_policies", "application/json", ppJSON},
      {"create package policy, format", [&] { return Summary(w.PostTavrinPackagePoliciesWithResponse(ctx, &ppPost, pp)); },
       "POST", P + "/package_policies?format=simplified", "application/json", ppJSON},
      {"create package policy, raw body",
       [&] { return Summary(w.PostTavrinPackagePoliciesWithBodyWithResponse(ctx, &ppPost, "t/x", "b")); }, "POST",
       P + "/package_policies?format=simplified", "t/x", "b"},
      {"delete package policy", [&] { return Summary(w.DeleteTavrinPackagePoliciesPackagepolicyidWithResponse(ctx, ID, nullptr)); },
       "DELETE", P + "/package_policies/" + IDe, "", ""},
      {"delete package policy, forced",
       [&] { return Summary(w.DeleteTavrinPackagePoliciesPackagepolicyidWithResponse(ctx, ID, &ppDel)); }, "DELETE",
       P + "/package_policies/" + IDe + "?force=true", "", ""},
      {"read package policy", [&] { return Summary(w.GetTavrinPackagePoliciesPackagepolicyidWithResponse(ctx, "x", nullptr)); },
       "GET", P + "/package_policies/x", "", ""},
      {"read package policy, format",
       [&] { return Summary(w.GetTavrinPackagePoliciesPackagepolicyidWithResponse(ctx, "x", &ppGet)); }, "GET",
       P + "/package_policies/x?format=simplified", "", ""},
      {"update package policy", [&] { return Summary(w.PutTavrinPackagePoliciesPackagepolicyidWithResponse(ctx, "x", nullptr, pp)); },
       "PUT", P + "/package_policies/x", "application/json", ppJSON},
      {"update package policy, format",
       [&] { return Summary(w.PutTavrinPackagePoliciesPackagepolicyidWithResponse(ctx, "x", &ppPut, pp)); }, "PUT",
       P + "/package_policies/x?format=simplified", "application/json", ppJSON},
      {"update package policy, raw body",
       [&] { return Summary(w.PutTavrinPackagePoliciesPackagepolicyidWithBodyWithResponse(ctx, "x", nullptr, "t/x", "b")); }, "PUT",
       P + "/package_policies/x", "t/x", "b"},
      {"data views", [&] { return Summary(w.GetAllDataViewsDefaultWithResponse(ctx, "default")); }, "GET",
       "/base/s/default/api/data_views", "", ""},
      {"create data view", [&] { return Summary(w.CreateDataViewDefaultwWithResponse(ctx, "default", dvc)); }, "POST",
       "/base/s/default/api/data_views/data_view", "application/json", R"({"data_view":{"title":""}})"},
      {"create data view, raw body", [&] { return Summary(w.CreateDataViewDefaultwWithBodyWithResponse(ctx, "s", "t/x", "b")); },
       "POST", "/base/s/s/api/data_views/data_view", "t/x", "b"},
      {"delete data view", [&] { return Summary(w.DeleteDataViewDefaultWithResponse(ctx, "team a", "v/1")); }, "DELETE",
       "/base/s/team%20a/api/data_views/data_view/v%2F1", "", ""},
      {"read data view", [&] { return Summary(w.GetDataViewDefaultWithResponse(ctx, "default", "abc")); }, "GET",
       "/base/s/default/api/data_views/data_view/abc", "", ""},
      {"update data view", [&] { return Summary(w.UpdateDataViewDefaultWithResponse(ctx, "default", "abc", dvu)); }, "POST",
       "/base/s/default/api/data_views/data_view/abc", "application/json", R"({"data_view":{}})"},
      {"update data view, raw body",
       [&] { return Summary(w.UpdateDataViewDefaultWithBodyWithResponse(ctx, "default", "abc", "t/x", "b")); }, "POST",
       "/base/s/default/api/data_views/data_view/abc", "t/x", "b"},
  };
  // clang-format on
  rec.Answer(500, "Internal Server Error", "{}");
  for (const auto& r : rows) {
    rec.Clear();
    EXPECT_EQ(r.call(), "[] 500 {}") << r.name;
    ASSERT_EQ(rec.Count(), 1u) << r.name;
    auto got = rec.Last();
    EXPECT_EQ(got.method, r.method) << r.name;
    EXPECT_EQ(got.target, r.target) << r.name;
    EXPECT_EQ(got.HeaderFold("Content-Type"), r.content_type) << r.name;
    int types = 0;
    for (const auto& [k, v] : got.headers) types += strcasecmp(k.c_str(), "Content-Type") == 0;
    EXPECT_EQ(types, r.content_type.empty() ? 0 : 1) << r.name;
    EXPECT_EQ(got.body, r.body) << r.name;
  }
}

TEST_F(PvapiOperations, EachStatusDecodesIntoItsMember) {
  PackagePolicyRequest pp;
  struct Row {
    const char* name;
    std::function<std::string()> call;
    std::vector<int> declared;
  };
  auto& w = c;
  // clang-format off
  std::vector<Row> rows = {
      {"GetTavrinAgentPolicies", [&] { return Summary(w.GetTavrinAgentPoliciesWithResponse(ctx, nullptr)); }, {200, 400}},
      {"PostTavrinAgentPolicies", [&] { return Summary(w.PostTavrinAgentPoliciesWithResponse(ctx, nullptr, {})); }, {200, 400}},
      {"PostTavrinAgentPoliciesDelete", [&] { return Summary(w.PostTavrinAgentPoliciesDeleteWithResponse(ctx, {})); }, {200, 400}},
      {"GetTavrinAgentPoliciesAgentpolicyid", [&] { return Summary(w.GetTavrinAgentPoliciesAgentpolicyidWithResponse(ctx, "i", nullptr)); }, {200, 400}},
      {"PutTavrinAgentPoliciesAgentpolicyid", [&] { return Summary(w.PutTavrinAgentPoliciesAgentpolicyidWithResponse(ctx, "i", nullptr, {})); }, {200, 400}},
      {"GetTavrinEnrollmentApiKeys", [&] { return Summary(w.GetTavrinEnrollmentApiKeysWithResponse(ctx, nullptr)); }, {200, 400}},
      {"GetTavrinZulPackages", [&] { return Summary(w.GetTavrinZulPackagesWithResponse(ctx, nullptr)); }, {200, 400}},
      {"PostTavrinZulPackages", [&] { return Summary(w.PostTavrinZulPackagesWithBodyWithResponse(ctx, nullptr, "a/b", "")); }, {}},
      {"DeleteTavrinZulPackagesPkgnamePkgversion", [&] { return Summary(w.DeleteTavrinZulPackagesPkgnamePkgversionWithResponse(ctx, "a", "1", nullptr)); }, {200, 400}},
      {"GetTavrinZulPackagesPkgnamePkgversion", [&] { return Summary(w.GetTavrinZulPackagesPkgnamePkgversionWithResponse(ctx, "a", "1", nullptr)); }, {200, 400}},
      {"PostTavrinZulPackagesPkgnamePkgversion", [&] { return Summary(w.PostTavrinZulPackagesPkgnamePkgversionWithResponse(ctx, "a", "1", nullptr, {})); }, {200, 400}},
      {"GetTavrinTavrinServerHosts", [&] { return Summary(w.GetTavrinTavrinServerHostsWithResponse(ctx)); }, {200, 400}},
      {"PostTavrinTavrinServerHosts", [&] { return Summary(w.PostTavrinTavrinServerHostsWithResponse(ctx, {})); }, {200, 400}},
      {"DeleteTavrinTavrinServerHostsItemid", [&] { return Summary(w.DeleteTavrinTavrinServerHostsItemidWithResponse(ctx, "i")); }, {200, 400}},
      {"GetTavrinTavrinServerHostsItemid", [&] { return Summary(w.GetTavrinTavrinServerHostsItemidWithResponse(ctx, "i")); }, {200, 400}},
      {"PutTavrinTavrinServerHostsItemid", [&] { return Summary(w.PutTavrinTavrinServerHostsItemidWithResponse(ctx, "i", {})); }, {200, 400}},
      {"GetTavrinOutputs", [&] { return Summary(w.GetTavrinOutputsWithResponse(ctx)); }, {200, 400}},
      {"PostTavrinOutputs", [&] { return Summary(w.PostTavrinOutputsWithBodyWithResponse(ctx, "a/b", "")); }, {200, 400}},
      {"DeleteTavrinOutputsOutputid", [&] { return Summary(w.DeleteTavrinOutputsOutputidWithResponse(ctx, "i")); }, {200, 400, 404}},
      {"GetTavrinOutputsOutputid", [&] { return Summary(w.GetTavrinOutputsOutputidWithResponse(ctx, "i")); }, {200, 400}},
      {"PutTavrinOutputsOutputid", [&] { return Summary(w.PutTavrinOutputsOutputidWithBodyWithResponse(ctx, "i", "a/b", "")); }, {200, 400}},
      {"GetTavrinPackagePolicies", [&] { return Summary(w.GetTavrinPackagePoliciesWithResponse(ctx, nullptr)); }, {200, 400}},
      {"PostTavrinPackagePolicies", [&] { return Summary(w.PostTavrinPackagePoliciesWithResponse(ctx, nullptr, pp)); }, {200, 400, 409}},
      {"DeleteTavrinPackagePoliciesPackagepolicyid", [&] { return Summary(w.DeleteTavrinPackagePoliciesPackagepolicyidWithResponse(ctx, "i", nullptr)); }, {200, 400}},
      {"GetTavrinPackagePoliciesPackagepolicyid", [&] { return Summary(w.GetTavrinPackagePoliciesPackagepolicyidWithResponse(ctx, "i", nullptr)); }, {200, 400, 404}},
      {"PutTavrinPackagePoliciesPackagepolicyid", [&] { return Summary(w.PutTavrinPackagePoliciesPackagepolicyidWithResponse(ctx, "i", nullptr, pp)); }, {200, 400, 403}},
      {"GetAllDataViewsDefault", [&] { return Summary(w.GetAllDataViewsDefaultWithResponse(ctx, "s")); }, {200, 400}},
      {"CreateDataViewDefaultw", [&] { return Summary(w.CreateDataViewDefaultwWithResponse(ctx, "s", {})); }, {200, 400}},
      {"DeleteDataViewDefault", [&] { return Summary(w.DeleteDataViewDefaultWithResponse(ctx, "s", "v")); }, {404}},
      {"GetDataViewDefault", [&] { return Summary(w.GetDataViewDefaultWithResponse(ctx, "s", "v")); }, {200, 404}},
      {"UpdateDataViewDefault", [&] { return Summary(w.UpdateDataViewDefaultWithResponse(ctx, "s", "v", {})); }, {200, 400}},
  };
  // clang-format on
  for (const auto& r : rows) {
    for (int status : {200, 201, 204, 400, 401, 403, 404, 409, 500}) {
      rec.Answer(status, "Whatever", status == 204 ? "" : "{}");
      bool declared = std::find(r.declared.begin(), r.declared.end(), status) != r.declared.end();
      std::string want = "[" + (declared ? std::to_string(status) : std::string()) + "] " + std::to_string(status) +
                         (status == 204 ? " " : " {}");
      EXPECT_EQ(r.call(), want) << r.name << " " << status;
    }
  }
}

TEST_F(PvapiOperations, ParsingByContentTypeAndBody) {
  struct Case {
    const char* name;
    int status;
    std::string content_type, body, want;
  };
  const std::string item = R"({"item":{"id":"p1","name":"n"}})";
  for (const auto& k : std::vector<Case>{
           {"charset", 200, "application/json; charset=utf-8", item, "[200] 200 " + item},
           {"problem json", 400, "application/problem+json", R"({"message":"m"})", R"([400] 400 {"message":"m"})"},
           {"upper case", 200, "application/JSON", item, "[] 200 " + item},
           {"no content type", 200, "", item, "[] 200 " + item},
           {"text", 200, "text/plain", item, "[] 200 " + item},
           // JSON null holds no record: decoded, it would be a blank one.
           {"null body", 200, "application/json", "null", "[] 200 null"},
           {"empty body", 200, "application/json", "", "error: *"},
           {"wrong kind", 200, "application/json", R"({"item":{"id":5}})", "error: *"},
       }) {
    rec.Answer(k.status, "X", k.body, k.content_type);
    auto got = Summary(c.GetTavrinAgentPoliciesAgentpolicyidWithResponse(ctx, "p1", nullptr));
    if (k.want == "error: *")
      EXPECT_EQ(got.substr(0, 7), "error: ") << k.name;
    else
      EXPECT_EQ(got, k.want) << k.name;
  }

  rec.Answer(200, "OK", item);
  auto r = c.GetTavrinAgentPoliciesAgentpolicyidWithResponse(ctx, "p1", nullptr);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->JSON200->Item.Id, "p1");
  EXPECT_EQ(r->Status(), "200 OK");
  EXPECT_EQ(ResponseBase{}.StatusCode(), 0);
  EXPECT_EQ(ResponseBase{}.Status(), "");

  rec.Answer(400, "Bad Request", R"({"statusCode":400,"error":"Bad Request","message":"m"})");
  auto plain = c.GetTavrinOutputsOutputid(ctx, "o");  // forwarded, unparsed
  ASSERT_TRUE(plain.ok());
  EXPECT_EQ(plain->status_code, 400);
  auto bad = c.GetTavrinOutputsOutputidWithResponse(ctx, "o");
  ASSERT_TRUE(bad.ok());
  EXPECT_EQ(*bad->JSON400->StatusCode, 400.0f);
  EXPECT_EQ(*bad->JSON400->Error, "Bad Request");
  rec.Answer(400, "Bad Request", R"({"message":"m"})");
  bad = c.GetTavrinOutputsOutputidWithResponse(ctx, "o");
  EXPECT_FALSE(bad->JSON400->StatusCode.has_value());
  EXPECT_FALSE(bad->JSON400->Error.has_value());

  rec.Answer(404, "Not Found", R"({"message":"gone","error":"Not Found","statusCode":404})");
  auto nf = c.GetTavrinPackagePoliciesPackagepolicyidWithResponse(ctx, "x", nullptr);
  ASSERT_TRUE(nf.ok());
  EXPECT_EQ(nf->JSON404->Message, "gone");

  rec.Answer(200, "OK", R"({"_meta":{"install_source":"registry"},"items":[{"id":"a","type":"index"},{"id":"b"}]})");
  auto inst = c.PostTavrinZulPackagesPkgnamePkgversionWithResponse(ctx, "tcp", "1", nullptr, {});
  ASSERT_TRUE(inst.ok());
  EXPECT_EQ(inst->JSON200->Meta.InstallSource, "registry");
  EXPECT_EQ(inst->JSON200->Items->size(), 2u);

  rec.Answer(200, "OK", R"({"item":{"type":"ferrisk","name":"o","hosts":["h"],"x":1}})");
  auto out = c.GetTavrinOutputsOutputidWithResponse(ctx, "o");
  ASSERT_TRUE(out.ok());
  auto fk = out->JSON200->Item.AsOutputFerrisk();
  ASSERT_TRUE(fk.ok());
  EXPECT_EQ(*fk->Hosts, (Strings{"h"}));
  EXPECT_TRUE(fk->Get("x").second);
}

// A doer that records what reached it.
struct CountingDoer : HttpRequestDoer {
  int calls = 0;
  std::string seen;
  common::Result<HTTPResponse> RoundTrip(Request& req) override {
    ++calls;
    seen = req.header.Get("X-Edit");
    HTTPResponse r;
    r.status_code = 404;
    r.status = "404 Not Found";
    return r;
  }
  std::string TypeName() const override { return "CountingDoer"; }
};

TEST(PvapiClient, ConstructionEditorsAndDoer) {
  for (const auto& [in, want] : std::vector<std::pair<std::string, std::string>>{
           {"http://h/base", "http://h/base/"}, {"http://h/base/", "http://h/base/"}, {"", "/"}}) {
    auto cl = NewClient(in);
    ASSERT_TRUE(cl.ok());
    EXPECT_EQ((*cl)->Server, want);
    EXPECT_NE((*cl)->Doer, nullptr);
  }
  int later = 0;
  std::vector<ClientOption> failing = {[](Client&) -> common::Status { return common::Error("bad option"); },
                                       [&](Client&) -> common::Status {
                                         ++later;
                                         return {};
                                       }};
  auto f = NewClientWithResponses("http://h", failing);
  ASSERT_FALSE(f.ok());
  EXPECT_EQ(f.error().message(), "bad option");
  EXPECT_EQ(later, 0);

  auto doer = std::make_shared<CountingDoer>();
  auto cl = *NewClient("http://127.0.0.1:1/", {WithHTTPClient(doer)});
  std::vector<std::string> order;
  cl->RequestEditors.push_back([&](const common::Context&, Request& r) -> common::Status {
    order.push_back("client");
    r.header.Set("X-Edit", "client");
    return {};
  });
  RequestEditorFn perCall = [&](const common::Context&, Request& r) -> common::Status {
    order.push_back("call");
    r.header.Set("X-Edit", r.header.Get("X-Edit") + "+call");
    return {};
  };
  auto ctx = common::Context::Background();
  auto rsp = cl->GetTavrinOutputsOutputid(ctx, "o", {perCall});
  ASSERT_TRUE(rsp.ok());
  EXPECT_EQ(rsp->status_code, 404);  // an error status is a response
  EXPECT_EQ(order, (std::vector<std::string>{"client", "call"}));
  EXPECT_EQ(doer->seen, "client+call");

  order.clear();
  cl->RequestEditors[0] = [&](const common::Context&, Request&) -> common::Status {
    order.push_back("client");
    return common::Error("editor failed");
  };
  auto stopped = cl->GetTavrinOutputsOutputid(ctx, "o", {perCall});
  ASSERT_FALSE(stopped.ok());
  EXPECT_EQ(stopped.error().message(), "editor failed");
  EXPECT_EQ(order, (std::vector<std::string>{"client"}));
  EXPECT_EQ(doer->calls, 1);

  // A server URL that cannot be parsed fails the builder: no editor runs, nothing is sent.
  cl->Server = "http://[::1/";
  order.clear();
  EXPECT_FALSE(cl->GetTavrinOutputsOutputid(ctx, "o", {perCall}).ok());
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(doer->calls, 1);
}

TEST(PvapiClient, BuildersResolveBeneathTheServer) {
  struct Case {
    std::string server, want;
  };
  for (const auto& k : std::vector<Case>{{"http://h:9/base/", "http://h:9/base/api/tavrin/outputs/o1"},
                                         {"http://h:9/base", "http://h:9/api/tavrin/outputs/o1"},
                                         {"http://h:9/base/?q=1#f", "http://h:9/base/api/tavrin/outputs/o1"},
                                         {"http://u:p@h:9", "http://u:p@h:9/api/tavrin/outputs/o1"}}) {
    auto r = NewGetTavrinOutputsOutputidRequest(k.server, "o1");
    ASSERT_TRUE(r.ok()) << k.server;
    EXPECT_EQ(r->url.String(), k.want) << k.server;
    EXPECT_FALSE(r->HasBody());
  }
  auto typed = NewPutTavrinTavrinServerHostsItemidRequest("http://h/", "i", {});
  ASSERT_TRUE(typed.ok());
  EXPECT_EQ(typed->header.Get("Content-Type"), "application/json");
  EXPECT_EQ(typed->ContentLength(), 2);
}

}  // namespace
}  // namespace pvapi
