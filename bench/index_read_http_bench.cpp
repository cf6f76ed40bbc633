// What one index read costs the caller in HTTP alone, against the fake search engine in this process:
// the same GET /<index>?flat_settings=true that a refresh sends, first as a plain libcurl loop (one
// reused easy handle, gzip asked for as the transport does), then with the JSON parse of the answer,
// then through the provider's whole client path (ferrisk::GetIndex: endpoint table, client root,
// transport, decode into the model), then as the provider's server answers the ReadResource of that
// index in this process (no gRPC: the framework, the resource, the client and the state). Last, a
// create and a delete of one index, as ApplyResourceChange answers them in this process. CPU time is
// the calling thread's own; the fake's threads are not counted. Rounds alternate; medians are reported.
//
//   index_read_http_bench [requests-per-round] [rounds]
#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/bench_util.h"
#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "internal/ferrisk/tests/testprovider.h"
#include "internal/models/index.h"
#include "testing/fakeferrisk/fakeferrisk.h"
#include "testing/tfharness/harness.h"

namespace {

namespace pb = ::tfplugin6;
namespace tft = tfplugin::tftypes;
using nlohmann::json;

pb::DynamicValue Dyn(const tft::Value& v) {
  pb::DynamicValue d;
  d.set_msgpack(tft::EncodeMsgpack(v));
  return d;
}

bool Failed(const google::protobuf::RepeatedPtrField<pb::Diagnostic>& d) {
  for (const auto& x : d) {
    if (x.severity() == pb::Diagnostic::ERROR) {
      std::fprintf(stderr, "%s: %s\n", x.summary().c_str(), x.detail().c_str());
      return true;
    }
  }
  return false;
}

using benchutil::ThreadCpuSeconds;

size_t Collect(char* data, size_t size, size_t n, void* userp) {
  static_cast<std::string*>(userp)->append(data, size * n);
  return size * n;
}

// CPU microseconds per call of `once` over `n` calls; `once` returns false on a failure.
double Measure(int n, const std::function<bool()>& once, long* failures) {
  double c0 = ThreadCpuSeconds();
  for (int i = 0; i < n; ++i) {
    if (!once()) ++*failures;
  }
  return (ThreadCpuSeconds() - c0) * 1e6 / n;
}

using benchutil::Median;

}  // namespace

int main(int argc, char** argv) {
  const int per_round = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  fakeferrisk::Server fake;

  clients::config::Client cfg;
  ferriskclient::Config fk;
  fk.Addresses = {fake.Url()};
  cfg.Ferrisk = fk;
  auto api = clients::NewApiClientFromConfig(cfg, "bench");
  if (!api.ok()) {
    std::fprintf(stderr, "client: %s\n", api.error().message().c_str());
    return 1;
  }
  common::Context ctx = common::Context::Background();
  models::Index index;
  index.Name = "bench-read";
  index.Settings = {{"number_of_shards", 1}, {"number_of_replicas", 1}};
  index.Mappings = {{"properties", {{"msg", {{"type", "text"}}}, {"at", {{"type", "date"}}}}}};
  models::IndexAlias alias;
  alias.Name = "bench-read-current";
  index.Aliases = std::map<std::string, models::IndexAlias>{{alias.Name, alias}};
  if (auto d = clients::ferrisk::PutIndex(ctx, **api, index, {}); d.HasError()) {
    std::fprintf(stderr, "create: %s\n", d[0].Summary.c_str());
    return 1;
  }

  curl_global_init(CURL_GLOBAL_DEFAULT);
  CURL* h = curl_easy_init();
  const std::string url = fake.Url() + "/bench-read?flat_settings=true";
  std::string body;
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "gzip");
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, "User-Agent: bench");
  headers = curl_slist_append(headers, "X-Quenmar-Client-Meta: fk=8.17.1,cpp=12.2.0,t=8.6.1,hc=12.2.0");
  headers = curl_slist_append(headers, "Accept:");
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
  auto plain = [&] {
    body.clear();
    long code = 0;
    return curl_easy_perform(h) == CURLE_OK && curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK &&
           code == 200;
  };
  auto parsed = [&] {
    if (!plain()) return false;
    auto doc = nlohmann::json::parse(body, nullptr, false);
    return doc.is_object() && doc.contains("bench-read");
  };
  auto ours = [&] {
    auto [found, d] = clients::ferrisk::GetIndex(ctx, **api, "bench-read");
    return !d.HasError() && found.has_value();
  };

  // The provider's server in this process, configured for the fake; one index made by plan and apply.
  auto server = ferrisk_e2e::NewServer();
  pb::GetProviderSchema::Response schema;
  server->GetProviderSchema(ctx, {}, &schema);
  pb::ConfigureProvider::Request creq;
  *creq.mutable_config() = Dyn(tfharness::ConfigFromJson(
      schema.provider().block(), json{{"ferrisk", json::array({json{{"endpoints", json::array({fake.Url()})}}})}}));
  pb::ConfigureProvider::Response cresp;
  server->ConfigureProvider(ctx, creq, &cresp);
  if (Failed(cresp.diagnostics())) return 1;
  const auto& block = schema.resource_schemas().at("orvalis_ferrisk_index").block();
  const tft::Value null_state = tft::Value::Null(tfharness::BlockType(block));
  const tft::Value config =
      tfharness::ConfigFromJson(block, json{{"name", "bench-served"}, {"deletion_protection", false}});
  pb::PlanResourceChange::Request preq;
  preq.set_type_name("orvalis_ferrisk_index");
  *preq.mutable_prior_state() = Dyn(null_state);
  *preq.mutable_proposed_new_state() = Dyn(tfharness::ProposedNew(block, null_state, config));
  *preq.mutable_config() = Dyn(config);
  pb::PlanResourceChange::Response presp;
  server->PlanResourceChange(ctx, preq, &presp);
  if (Failed(presp.diagnostics())) return 1;
  pb::ApplyResourceChange::Request create;
  create.set_type_name("orvalis_ferrisk_index");
  *create.mutable_prior_state() = Dyn(null_state);
  *create.mutable_planned_state() = presp.planned_state();
  *create.mutable_config() = Dyn(config);
  create.set_planned_private(presp.planned_private());
  pb::DynamicValue state;
  auto create_once = [&] {
    pb::ApplyResourceChange::Response resp;
    server->ApplyResourceChange(ctx, create, &resp);
    state = resp.new_state();
    return !Failed(resp.diagnostics());
  };
  pb::ApplyResourceChange::Request destroy;
  destroy.set_type_name("orvalis_ferrisk_index");
  *destroy.mutable_planned_state() = Dyn(null_state);
  *destroy.mutable_config() = Dyn(null_state);
  auto delete_once = [&] {
    *destroy.mutable_prior_state() = state;
    pb::ApplyResourceChange::Response resp;
    server->ApplyResourceChange(ctx, destroy, &resp);
    return !Failed(resp.diagnostics());
  };
  if (!create_once()) return 1;
  auto read_once = [&] {
    pb::ReadResource::Request req;
    req.set_type_name("orvalis_ferrisk_index");
    *req.mutable_current_state() = state;
    pb::ReadResource::Response resp;
    server->ReadResource(ctx, req, &resp);
    return !Failed(resp.diagnostics()) && resp.new_state().msgpack().size() > 1;
  };

  long failures = 0;
  std::vector<double> a, b, c, e, cd;
  for (int r = 0; r < rounds; ++r) {
    a.push_back(Measure(per_round, plain, &failures));
    b.push_back(Measure(per_round, parsed, &failures));
    c.push_back(Measure(per_round, ours, &failures));
    e.push_back(Measure(per_round, read_once, &failures));
    // A pair: the delete of the index the previous create made, then its create again.
    cd.push_back(Measure(
        per_round / 4, [&] { return delete_once() && create_once(); }, &failures));
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(h);
  std::printf("answer: %zu bytes (before gzip)\n", body.size());
  std::printf("%-44s %12s\n", "one index read", "cpu us/req");
  std::printf("%-44s %12.1f\n", "plain libcurl", Median(a));
  std::printf("%-44s %12.1f\n", "plain libcurl + JSON parse", Median(b));
  std::printf("%-44s %12.1f\n", "ferrisk::GetIndex (client path + decode)", Median(c));
  std::printf("%-44s %12.1f\n", "ReadResource in process (1 request)", Median(e));
  std::printf("%-44s %12.1f\n", "delete + create in process (3 requests)", Median(cd));
  std::printf("failures: %ld\n", failures);
  return failures == 0 ? 0 : 1;
}
