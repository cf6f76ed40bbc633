// How the plugin server schedules Terraform's calls, seen through the real Terraform CLI against the
// fake search engine (bench/terraform_cli.h has how the provider's CPU is recorded).
//
//   parallelism_bench [--scenario parallelism|plans] [--count N] [--terraform PATH] [--binary PATH] [--fake PATH]
//       parallelism: [--count 64] [--delay-ms 1000] [--parallelism 16,64]
//       plans:       [--count 300] [--mapped 20] [--fields 5000] [--plan-parallelism 10] [--rounds 5]
//
// parallelism: N indices on a busy cluster, every request to them answered late (the cluster
// identity, GET /, is not). Apply (create all) and plan (refresh all, no change) at two
// -parallelism values, each from its own empty state. A server that runs every call it is sent
// puts P requests on the wire at -parallelism=P, so the time at the higher value over the time at
// the lower should be about their inverse ratio; one that runs at most some fixed number at once
// keeps it near 1. "floor" is what P at once would take: ceil(N/P) waves of the delayed requests one
// resource makes in turn.
//
// plans: plan-time work with no delay, where the provider's CPU and Terraform's compete: a plan
// of N indices that exist, and of M indices whose mappings hold F fields each, unchanged and with
// one field more. Medians of the rounds; Terraform's CPU is the command's (wait4: Terraform and all
// it waited for) less the providers'.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/bench_util.h"
#include "bench/terraform_cli.h"

namespace {

namespace fs = std::filesystem;
using benchutil::Cli;
using benchutil::FakeProcess;
using nlohmann::json;

constexpr double kGoalRatio = 0.5;

struct Flags {
  std::string scenario = "parallelism";
  std::optional<int> count;
  int delay_ms = 1000;
  std::vector<int> parallelism = {16, 64};
  int mapped = 20;
  int fields = 5000;
  int plan_parallelism = 10;
  int rounds = 5;
};

std::string IndexResources(const std::string& label, int count, const std::string& prefix,
                           const std::string& extra = "") {
  return "resource \"orvalis_ferrisk_index\" \"" + label + "\" {\n  count               = " + std::to_string(count) +
         "\n  name                = \"" + prefix + "${count.index}\"\n  deletion_protection = false\n" + extra + "}\n";
}

// Requests the fake received at paths matching `pattern` since its record was last cleared.
size_t Received(const FakeProcess& fake, const std::string& pattern) {
  return json::parse(fake.Control("GET", "/_fake/requests?path=" + pattern)).size();
}

void Parallelism(Cli& cli, const FakeProcess& fake, const Flags& f) {
  const int count = f.count.value_or(64);
  std::printf("%d indices, every request to them answered %d ms late\n", count, f.delay_ms);
  std::printf("%-6s %12s %9s %16s %9s\n", "", "parallelism", "wall s", "delayed req/res", "floor s");
  struct Timed {
    double apply = 0, plan = 0;
  };
  std::vector<Timed> times;
  for (int p : f.parallelism) {
    const std::string sub = "p" + std::to_string(p), prefix = "par" + std::to_string(p) + "-",
                      pattern = "/" + prefix + "*", par = "-parallelism=" + std::to_string(p);
    cli.WriteConfig(sub, benchutil::ProviderConfig(fake.Url()) + IndexResources("i", count, prefix));
    cli.Run(sub, {"init"});
    fake.Control("PUT", "/_fake/faults", json{{"path", pattern}, {"delay_ms", f.delay_ms}, {"times", 0}}.dump());
    auto report = [&](const char* what, const Cli::Result& r) {
      const double per_resource = static_cast<double>(Received(fake, pattern)) / count;
      const double floor = std::ceil(static_cast<double>(count) / p) * per_resource * f.delay_ms / 1000.0;
      std::printf("%-6s %12d %9.2f %16.1f %9.2f\n", what, p, r.wall, per_resource, floor);
      fake.Control("DELETE", "/_fake/requests");
      return r.wall;
    };
    fake.Control("DELETE", "/_fake/requests");
    Timed t;
    t.apply = report("apply", cli.Run(sub, {"apply", "-auto-approve", par}));
    t.plan = report("plan", cli.Run(sub, {"plan", "-detailed-exitcode", par}));
    times.push_back(t);
    fake.Control("DELETE", "/_fake/faults");
    cli.Run(sub, {"destroy", "-auto-approve", par});
  }
  auto ratio = [&](const char* what, double lo, double hi) {
    const double r = hi / lo;
    std::printf("%-6s %d/%d: %.2f  (goal <= %.2f: %s)\n", what, f.parallelism[1], f.parallelism[0], r, kGoalRatio,
                r <= kGoalRatio ? "met" : "not met");
  };
  ratio("apply", times[0].apply, times[1].apply);
  ratio("plan", times[0].plan, times[1].plan);
}

// `{"properties": {"f0": {"type": "keyword"}, ...}}` as JSON text.
std::string Mappings(int fields) {
  std::string out = "{\"properties\":{";
  for (int i = 0; i < fields; ++i) {
    if (i) out += ",";
    out += "\"f" + std::to_string(i) + "\":{\"type\":\"keyword\"}";
  }
  return out + "}}";
}

std::string MappedConfig(const std::string& fake_url, int count, int fields) {
  // A literal, evaluated once: Terraform's CPU is then its plan work, not building the text.
  return benchutil::ProviderConfig(fake_url) + "locals {\n  mappings = <<-EOT\n    " + Mappings(fields) +
         "\n  EOT\n}\n" + IndexResources("m", count, "mapped-", "  mappings            = local.mappings\n");
}

void Plans(Cli& cli, const FakeProcess& fake, const Flags& f) {
  const int count = f.count.value_or(300);
  const std::string par = "-parallelism=" + std::to_string(f.plan_parallelism);
  std::printf("plans at %s, no delay; medians of %d rounds\n", par.c_str(), f.rounds);
  std::printf("%-44s %7s %9s %14s %17s %15s %6s %9s\n", "", "rounds", "wall s", "provider cpu s", "terraform cpu s",
              "provider share", "procs", "max RSS");
  auto report = [&](const std::string& what, const std::vector<Cli::Result>& runs) {
    std::vector<double> wall, provider, terraform;
    long rss = 0;
    for (const auto& r : runs) {
      wall.push_back(r.wall);
      provider.push_back(r.providers.cpu);
      terraform.push_back(r.TerraformCpu());
      rss = std::max(rss, r.providers.max_rss);
    }
    const double p = benchutil::Median(provider), t = benchutil::Median(terraform);
    std::printf("%-44s %7zu %9.2f %14.2f %17.2f %14.0f%% %6d %5.0f MiB\n", what.c_str(), runs.size(),
                benchutil::Median(wall), p, t, 100.0 * p / (p + t), runs.front().providers.processes,
                static_cast<double>(rss) / 1024.0);
  };
  auto rounds = [&](const std::string& sub, int want) {
    std::vector<Cli::Result> runs;
    for (int i = 0; i < f.rounds; ++i) runs.push_back(cli.Run(sub, {"plan", "-detailed-exitcode", par}, {want}));
    return runs;
  };

  cli.WriteConfig("many", benchutil::ProviderConfig(fake.Url()) + IndexResources("i", count, "many-"));
  cli.Run("many", {"init"});
  const std::string many = std::to_string(count) + " indices";
  report("apply, " + many, {cli.Run("many", {"apply", "-auto-approve", par})});
  report("plan, " + many + ", no change", rounds("many", 0));

  const std::string mapped = std::to_string(f.mapped) + " indices x " + std::to_string(f.fields) + " fields";
  cli.WriteConfig("mapped", MappedConfig(fake.Url(), f.mapped, f.fields));
  cli.Run("mapped", {"init"});
  report("apply, " + mapped, {cli.Run("mapped", {"apply", "-auto-approve", par})});
  report("plan, " + mapped + ", no change", rounds("mapped", 0));
  cli.WriteConfig("mapped", MappedConfig(fake.Url(), f.mapped, f.fields + 1));
  report("plan, " + mapped + ", +1 field", rounds("mapped", 2));
}

int Usage() {
  std::cerr << "usage: parallelism_bench [--scenario parallelism|plans] [--count N] [--terraform PATH] "
               "[--binary PATH] [--fake PATH]\n"
               "    parallelism: [--delay-ms 1000] [--parallelism 16,64]   (--count 64)\n"
               "    plans:       [--mapped 20] [--fields 5000] [--plan-parallelism 10] [--rounds 5]   (--count 300)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (benchutil::IsProviderWrapper()) return benchutil::WrapProvider(argc, argv);

  Flags f;
  auto programs = benchutil::CliPrograms::Defaults();
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) benchutil::Die("missing value after " + a);
      return argv[++i];
    };
    auto number = [&]() {
      int v = std::atoi(next().c_str());
      if (v <= 0) benchutil::Die(a + " takes a positive number");
      return v;
    };
    if (programs.TakeFlag(a, next)) continue;
    if (a == "--scenario") {
      f.scenario = next();
    } else if (a == "--count") {
      f.count = number();
    } else if (a == "--delay-ms") {
      f.delay_ms = number();
    } else if (a == "--parallelism") {
      f.parallelism.clear();
      std::stringstream ss(next());
      for (std::string v; std::getline(ss, v, ',');) f.parallelism.push_back(std::max(1, std::atoi(v.c_str())));
      if (f.parallelism.size() != 2) benchutil::Die("--parallelism takes two values, LOW,HIGH");
    } else if (a == "--mapped") {
      f.mapped = number();
    } else if (a == "--fields") {
      f.fields = number();
    } else if (a == "--plan-parallelism") {
      f.plan_parallelism = number();
    } else if (a == "--rounds") {
      f.rounds = number();
    } else {
      return Usage();
    }
  }
  if (f.scenario != "parallelism" && f.scenario != "plans") return Usage();
  programs.Check();

  fs::path dir = fs::temp_directory_path() / ("orvalis-parallelism-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  {
    // Every call in flight holds a connection, and so a worker of the fake, for the whole delay.
    const int most = std::max({f.parallelism[0], f.parallelism[1], f.plan_parallelism});
    FakeProcess fake(programs.fake, dir, 2 * most + 16);
    Cli cli(dir / "run", programs);
    if (f.scenario == "parallelism") {
      Parallelism(cli, fake, f);
    } else {
      Plans(cli, fake, f);
    }
  }
  fs::remove_all(dir);
  return 0;
}
