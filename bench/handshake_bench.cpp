// Start-up and schema figures of the provider binary, measured as Terraform drives it: exec to
// handshake line (median and p90) beside the spawn floor of this machine (/bin/true started the same
// way), exec to the first GetProviderSchema answer, peak RSS and threads after it, the number of
// types served and the stripped binary size. Run it on an idle machine against the installed binary.
//
//   handshake_bench [runs] [binary]     (runs defaults to 30, binary to $ORVALIS_PROVIDER_BINARY)
//
// BENCH_SMAPS=file keeps /proc/<pid>/smaps of the last run after its schema answers.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "libs/tfplugin/testclient/testclient.h"

namespace {

using Clock = std::chrono::steady_clock;
using tfplugin::testclient::ProviderProcess;
using tfplugin::testclient::StartOptions;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The nearest-rank percentile.
double Percentile(std::vector<double> v, double pct) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t rank = static_cast<size_t>(pct / 100.0 * static_cast<double>(v.size()) + 0.999999);
  return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

extern "C" char** environ;

// Exec to exit of /bin/true: what starting any program costs on this machine.
double SpawnFloorMs() {
  char prog[] = "/bin/true";
  char* args[] = {prog, nullptr};
  auto t0 = Clock::now();
  pid_t pid;
  if (posix_spawn(&pid, prog, nullptr, nullptr, args, environ) != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return Ms(Clock::now() - t0);
}

long StatusKb(pid_t pid, const char* key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
  }
  return -1;
}

long StrippedSize(const std::string& binary) {
  std::string tmp = "/tmp/orvalis-bench-strip-" + std::to_string(getpid());
  std::string cmd = "strip -o '" + tmp + "' '" + binary + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return -1;
  struct stat st;
  long size = ::stat(tmp.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
  ::unlink(tmp.c_str());
  return size;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 30;
  if (runs < 1) runs = 1;
  StartOptions base;
  if (argc > 2) base.binary = argv[2];
  if (base.binary.empty() && std::getenv("ORVALIS_PROVIDER_BINARY"))
    base.binary = std::getenv("ORVALIS_PROVIDER_BINARY");
  if (base.binary.empty()) {
    std::fprintf(stderr, "usage: %s [runs] [binary]  (or set ORVALIS_PROVIDER_BINARY)\n", argv[0]);
    return 2;
  }

  // Terraform makes its certificate before it starts the plugin; so does this measurement.
  base.client_certificate = tfplugin::testclient::NewClientCertificate();
  std::vector<double> handshake, connect, schema, first_schema, schema_again, shutdown, floor;
  long hwm = 0, rss = 0, anon = 0, threads = 0;
  size_t resources = 0, data_sources = 0, schema_bytes = 0;
  for (int i = 0; i < runs; ++i) {
    floor.push_back(SpawnFloorMs());
    StartOptions o = base;
    if (std::getenv("BENCH_NO_STREAMS")) o.open_streams = false;
    auto t0 = Clock::now();
    auto p = ProviderProcess::Spawn(o);
    if (!p) {
      std::fprintf(stderr, "spawn: %s\n", p.error().message().c_str());
      return 1;
    }
    auto& proc = *p;
    auto h = proc->ReadHandshake(std::chrono::seconds(10));
    auto t1 = Clock::now();
    if (!h) {
      std::fprintf(stderr, "handshake: %s\n%s", h.error().message().c_str(), proc->Stderr().c_str());
      return 1;
    }
    if (auto st = proc->Connect(std::chrono::seconds(10)); !st) {
      std::fprintf(stderr, "connect: %s\n%s", st.error().message().c_str(), proc->Stderr().c_str());
      return 1;
    }
    auto t2 = Clock::now();
    auto s = proc->GetProviderSchema();
    auto t3 = Clock::now();
    if (!s) {
      std::fprintf(stderr, "schema: %s\n%s", s.error().message().c_str(), proc->Stderr().c_str());
      return 1;
    }
    resources = static_cast<size_t>(s->resource_schemas_size());
    data_sources = static_cast<size_t>(s->data_source_schemas_size());
    schema_bytes = s->ByteSizeLong();
    auto t3b = Clock::now();
    if (!proc->GetProviderSchema()) return 1;
    schema_again.push_back(Ms(Clock::now() - t3b));
    hwm = std::max(hwm, StatusKb(proc->pid(), "VmHWM:"));
    rss = std::max(rss, StatusKb(proc->pid(), "VmRSS:"));
    anon = std::max(anon, StatusKb(proc->pid(), "RssAnon:"));
    threads = std::max(threads, StatusKb(proc->pid(), "Threads:"));
    if (const char* dump = std::getenv("BENCH_SMAPS")) {
      // Where the resident pages are, mapping by mapping, for the last run.
      std::ifstream in("/proc/" + std::to_string(proc->pid()) + "/smaps");
      std::ofstream(dump) << in.rdbuf();
    }
    auto t4 = Clock::now();
    if (auto st = proc->Shutdown(); !st) {
      std::fprintf(stderr, "shutdown: %s\n%s", st.error().message().c_str(), proc->Stderr().c_str());
      return 1;
    }
    auto t5 = Clock::now();
    handshake.push_back(Ms(t1 - t0));
    connect.push_back(Ms(t2 - t1));
    schema.push_back(Ms(t3 - t2));
    first_schema.push_back(Ms(t3 - t0));
    shutdown.push_back(Ms(t5 - t4));
  }
  std::printf("runs                          %d\n", runs);
  std::printf("exec to handshake line  (ms)  median %.2f  p90 %.2f  min %.2f\n", Median(handshake),
              Percentile(handshake, 90), *std::min_element(handshake.begin(), handshake.end()));
  std::printf("spawn floor /bin/true   (ms)  median %.2f  p90 %.2f\n", Median(floor), Percentile(floor, 90));
  std::printf("TLS connect + health    (ms)  median %.2f\n", Median(connect));
  std::printf("GetProviderSchema       (ms)  median %.2f\n", Median(schema));
  std::printf("exec to first schema    (ms)  median %.2f  p90 %.2f\n", Median(first_schema),
              Percentile(first_schema, 90));
  std::printf("GetProviderSchema again (ms)  median %.2f\n", Median(schema_again));
  std::printf("Shutdown to exit        (ms)  median %.2f\n", Median(shutdown));
  std::printf("peak RSS VmHWM          (KiB) %ld  (VmRSS %ld, of it anonymous %ld)\n", hwm, rss, anon);
  std::printf("threads                       %ld\n", threads);
  std::printf("types served                  %zu resources, %zu data sources\n", resources, data_sources);
  std::printf("schema answer size      (B)   %zu\n", schema_bytes);
  std::printf("stripped binary size    (B)   %ld\n", StrippedSize(base.binary));
  return 0;
}
