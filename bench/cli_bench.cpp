// What the provider costs Terraform per resource: the real Terraform CLI plans and applies N index
// resources against the fake search engine (a process of its own), and the provider's own CPU time
// and peak RSS are read from its rusage when it ends. Beside it, the wall time of the same count of
// Terraform's built-in `terraform_data` (no provider process at all).
//
//   cli_bench [--counts 200,1000] [--terraform PATH] [--binary PATH] [--fake PATH] [--keep]
//
// --keep leaves the objects and the working directory in place (no destroy) for a closer look.
//
// Terraform starts the provider from a filesystem mirror that holds this program, which runs the real
// provider and records its rusage (bench/terraform_cli.h).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/terraform_cli.h"

namespace {

namespace fs = std::filesystem;
using benchutil::Cli;

// `count` indices in `orvalis/`, as many terraform_data in `data/`.
void Configure(Cli& cli, const std::string& fake_url, int count) {
  cli.WriteConfig("orvalis",
                  benchutil::ProviderConfig(fake_url) +
                      "resource \"orvalis_ferrisk_index\" \"i\" {\n  count               = " + std::to_string(count) +
                      "\n  name                = \"bench-${count.index}\"\n  deletion_protection = false\n}\n");
  cli.WriteConfig("data", "resource \"terraform_data\" \"d\" {\n  count = " + std::to_string(count) +
                              "\n  input = \"bench-${count.index}\"\n}\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (benchutil::IsProviderWrapper()) return benchutil::WrapProvider(argc, argv);

  std::vector<int> counts = {200, 1000};
  auto programs = benchutil::CliPrograms::Defaults();
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) benchutil::Die("missing value after " + a);
      return argv[++i];
    };
    if (programs.TakeFlag(a, next)) continue;
    if (a == "--counts") {
      counts.clear();
      std::stringstream ss(next());
      for (std::string c; std::getline(ss, c, ',');) counts.push_back(std::stoi(c));
    } else if (a == "--keep") {
      keep = true;
    } else {
      std::cerr << "usage: cli_bench [--counts 200,1000] [--terraform PATH] [--binary PATH] [--fake PATH] [--keep]\n";
      return 2;
    }
  }
  programs.Check();

  std::printf("%6s  %-22s %9s %12s %10s %9s\n", "count", "command", "wall s", "cpu ms/res", "max RSS", "procs");
  for (int count : counts) {
    fs::path dir =
        fs::temp_directory_path() / ("orvalis-cli-bench-" + std::to_string(getpid()) + "-" + std::to_string(count));
    fs::create_directories(dir);
    benchutil::FakeProcess fake(programs.fake, dir);
    Cli bench(dir / "run", programs);
    Configure(bench, fake.Url(), count);
    auto report = [&](const char* what, const Cli::Result& r) {
      std::printf("%6d  %-22s %9.2f %12.3f %7.1f MiB %9d\n", count, what, r.wall, 1000.0 * r.providers.cpu / count,
                  static_cast<double>(r.providers.max_rss) / 1024.0, r.providers.processes);
    };
    bench.Run("orvalis", {"init"});
    bench.Run("data", {"init"});
    report("apply (create)", bench.Run("orvalis", {"apply", "-auto-approve", "-parallelism=10"}));
    report("plan -refresh=false", bench.Run("orvalis", {"plan", "-refresh=false", "-detailed-exitcode"}, {0, 2}));
    report("plan (refresh)", bench.Run("orvalis", {"plan", "-detailed-exitcode"}, {0, 2}));
    bench.Run("data", {"apply", "-auto-approve"});
    auto data = bench.Run("data", {"plan", "-refresh=false"});
    std::printf("%6d  %-22s %9.2f %12s %10s %9s\n", count, "terraform_data plan", data.wall, "-", "-", "-");
    if (keep) {
      std::printf("kept, with its state: %s\n", (dir / "run").c_str());
      continue;
    }
    report("destroy", bench.Run("orvalis", {"destroy", "-auto-approve", "-parallelism=10"}));
    fs::remove_all(dir);
  }
  return 0;
}
