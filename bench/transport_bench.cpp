// Requests per second through the transport's Perform against a local keep-alive server, beside a
// plain libcurl loop (one reused easy handle per caller) against the same kind of server, with the TCP
// connections each server accepted. Both ask for gzip answers. The two alternate over several rounds;
// medians are reported.
// Usage: transport_bench [seconds-per-round] [rounds]
#include <curl/curl.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_util.h"
#include "libs/quenmar-transport/transport.h"

namespace qt = quenmartransport;
using Clock = std::chrono::steady_clock;

namespace {

class Server {
 public:
  Server() {
    srv_.set_keep_alive_max_count(1000000);
    srv_.set_keep_alive_timeout(60);
    srv_.set_tcp_nodelay(true);
    // One worker per keep-alive connection and to spare, so that the server is not the limit.
    srv_.new_task_queue = [] { return new httplib::ThreadPool(32); };
    srv_.Get("/", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard<std::mutex> lock(mu_);
        peers_.insert(req.remote_port);
      }
      res.set_header("X-Quenmar-Product", "Ferrisk");
      res.set_content(R"({"name":"node-1","cluster_name":"bench","version":{"number":"8.17.1"}})", "application/json");
    });
    port_ = srv_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { srv_.listen_after_bind(); });
    while (!srv_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Server() {
    srv_.stop();
    thread_.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  size_t Connections() {
    std::lock_guard<std::mutex> lock(mu_);
    return peers_.size();
  }

 private:
  httplib::Server srv_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mu_;
  std::set<int> peers_;
};

using Once = std::function<bool()>;

using benchutil::ThreadCpuSeconds;

struct Round {
  double rps;
  double cpu_us;  // client-side CPU time per request
};

// Runs `callers` threads, each with its own worker, for `seconds`.
Round Run(int callers, double seconds, const std::vector<Once>& workers, long* errors) {
  std::atomic<long> done{0}, failed{0};
  std::mutex cpu_mu;
  double cpu = 0;
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  auto start = Clock::now();
  for (int i = 0; i < callers; ++i) {
    threads.emplace_back([&, i] {
      double c0 = ThreadCpuSeconds();
      while (!stop.load(std::memory_order_relaxed)) {
        if (workers[static_cast<size_t>(i)]()) {
          ++done;
        } else {
          ++failed;
        }
      }
      std::lock_guard<std::mutex> lock(cpu_mu);
      cpu += ThreadCpuSeconds() - c0;
    });
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  for (auto& t : threads) t.join();
  *errors += failed.load();
  double n = static_cast<double>(std::max(1L, done.load()));
  return {n / std::chrono::duration<double>(Clock::now() - start).count(), cpu * 1e6 / n};
}

size_t Discard(char*, size_t size, size_t n, void*) { return size * n; }

Round Median(std::vector<Round> v) {
  std::vector<double> rps, cpu;
  for (const auto& r : v) {
    rps.push_back(r.rps);
    cpu.push_back(r.cpu_us);
  }
  std::sort(rps.begin(), rps.end());
  std::sort(cpu.begin(), cpu.end());
  return {rps[rps.size() / 2], cpu[cpu.size() / 2]};
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  curl_global_init(CURL_GLOBAL_DEFAULT);
  std::printf("%-8s %-20s %10s %14s %12s %7s\n", "callers", "client", "req/s", "cpu us/req", "connections", "errors");
  for (int callers : {1, 10}) {
    Server plain_srv, ours_srv;
    std::string url = plain_srv.Base() + "/";
    std::vector<CURL*> handles;
    std::vector<Once> plain_workers, ours_workers;
    for (int i = 0; i < callers; ++i) {
      CURL* h = curl_easy_init();
      curl_easy_setopt(h, CURLOPT_URL, url.c_str());
      curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Discard);
      // The transport asks for gzip answers as a standard client does; so does the plain loop, so that
      // both exchange the same bytes with the server.
      curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "gzip");
      handles.push_back(h);
      plain_workers.push_back([h] {
        long code = 0;
        return curl_easy_perform(h) == CURLE_OK && curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK &&
               code == 200;
      });
    }
    qt::Config cfg;
    cfg.URLs = {qt::URL::Parse(ours_srv.Base()).value()};
    cfg.UserAgent = "transport-bench";
    auto client = qt::New(cfg).value();
    for (int i = 0; i < callers; ++i) {
      ours_workers.push_back([client] {
        qt::Request req;
        req.url.path = "/";
        auto res = client->Perform(req);
        return res.ok() && res->status_code == 200;
      });
    }
    std::vector<Round> plain, ours;
    long plain_err = 0, ours_err = 0;
    for (int r = 0; r < rounds; ++r) {
      plain.push_back(Run(callers, seconds, plain_workers, &plain_err));
      ours.push_back(Run(callers, seconds, ours_workers, &ours_err));
    }
    for (CURL* h : handles) curl_easy_cleanup(h);
    Round p = Median(plain), o = Median(ours);
    std::printf("%-8d %-20s %10.0f %14.1f %12zu %7ld\n", callers, "plain libcurl loop", p.rps, p.cpu_us,
                plain_srv.Connections(), plain_err);
    std::printf("%-8d %-20s %10.0f %14.1f %12zu %7ld   (%.0f%% of plain's rate)\n", callers, "transport Perform", o.rps,
                o.cpu_us, ours_srv.Connections(), ours_err, 100.0 * o.rps / p.rps);
  }
  return 0;
}
