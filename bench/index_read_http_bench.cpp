// What one index read costs the caller in HTTP alone, against the fake search engine in this process:
// the same GET /<index>?flat_settings=true that a refresh sends, first as a plain libcurl loop (one
// reused easy handle, gzip asked for as the transport does), then with the JSON parse of the answer,
// then through the provider's whole client path (ferrisk::GetIndex: endpoint table, client root,
// transport, decode into the model). CPU time is the calling thread's own; the server's threads are
// not counted. Rounds alternate; medians are reported.
//
//   index_read_http_bench [requests-per-round] [rounds]
#include <curl/curl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "internal/clients/api_client.h"
#include "internal/clients/ferrisk/ferrisk.h"
#include "testing/fakeferrisk/fakeferrisk.h"

namespace {

double ThreadCpuSeconds() {
  rusage r{};
  getrusage(RUSAGE_THREAD, &r);
  return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
         static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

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

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int per_round = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  fakeferrisk::Server fake;

  config::Client cfg;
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
  if (auto d = ferrisk::PutIndex(ctx, **api, index, {}); d.HasError()) {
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
    auto [found, d] = ferrisk::GetIndex(ctx, **api, "bench-read");
    return !d.HasError() && found.has_value();
  };

  long failures = 0;
  std::vector<double> a, b, c;
  for (int r = 0; r < rounds; ++r) {
    a.push_back(Measure(per_round, plain, &failures));
    b.push_back(Measure(per_round, parsed, &failures));
    c.push_back(Measure(per_round, ours, &failures));
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(h);
  std::printf("answer: %zu bytes (before gzip)\n", body.size());
  std::printf("%-44s %12s\n", "one index read", "cpu us/req");
  std::printf("%-44s %12.1f\n", "plain libcurl", Median(a));
  std::printf("%-44s %12.1f\n", "plain libcurl + JSON parse", Median(b));
  std::printf("%-44s %12.1f\n", "ferrisk::GetIndex (client path + decode)", Median(c));
  std::printf("failures: %ld\n", failures);
  return failures == 0 ? 0 : 1;
}
