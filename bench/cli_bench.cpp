// What the provider costs Terraform per resource: the real Terraform CLI plans and applies N index
// resources against the fake search engine (a process of its own), and the provider's own CPU time
// and peak RSS are read from its rusage when it ends. Beside it, the wall time of the same count of
// Terraform's built-in `terraform_data` (no provider process at all).
//
//   cli_bench [--counts 200,1000] [--terraform PATH] [--binary PATH] [--fake PATH] [--keep]
//
// --keep leaves the objects and the working directory in place (no destroy) for a closer look.
//
// Terraform starts the provider from a filesystem mirror; the mirror holds this program, which, when
// Terraform starts it, runs the real provider as its child and appends the child's rusage to a file
// (one line per provider process: user seconds, system seconds, max RSS in KiB).
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/testutil/process.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kRealEnv = "ORVALIS_BENCH_REAL";
constexpr const char* kUsageEnv = "ORVALIS_BENCH_RUSAGE";

[[noreturn]] void Die(const std::string& msg) {
  std::cerr << "cli_bench: " << msg << "\n";
  std::exit(1);
}

// Started by Terraform in place of the provider: run the provider, then record what it used.
int Wrap(int argc, char** argv) {
  const char* real = std::getenv(kRealEnv);
  const char* usage = std::getenv(kUsageEnv);
  std::vector<char*> args = {const_cast<char*>(real)};
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  pid_t pid;
  if (int rc = posix_spawn(&pid, real, nullptr, nullptr, args.data(), environ); rc != 0) return 127;
  // Terraform stops its plugins with signals too; they are the provider's to handle.
  signal(SIGINT, SIG_IGN);
  int status = 0;
  rusage ru{};
  while (wait4(pid, &status, 0, &ru) < 0 && errno == EINTR) {
  }
  if (usage && *usage) {
    auto secs = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    std::ofstream(usage, std::ios::app) << secs(ru.ru_utime) << " " << secs(ru.ru_stime) << " " << ru.ru_maxrss << "\n";
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

pid_t Spawn(const std::vector<std::string>& argv, const fs::path& cwd, const std::vector<std::string>& env,
            const fs::path& out) {
  pid_t pid;
  if (int rc = testutil::Spawn({.argv = argv, .out = out, .cwd = cwd, .env = env}, &pid); rc != 0) {
    Die("cannot start " + argv[0] + ": " + std::strerror(rc));
  }
  return pid;
}

struct Usage {
  double cpu = 0;    // seconds, all provider processes of one command
  long max_rss = 0;  // KiB, the largest
  int processes = 0;
};

Usage ReadUsage(const fs::path& file) {
  Usage u;
  std::istringstream in(ReadFile(file));
  double user, sys;
  long rss;
  while (in >> user >> sys >> rss) {
    u.cpu += user + sys;
    u.max_rss = std::max(u.max_rss, rss);
    ++u.processes;
  }
  return u;
}

class Bench {
 public:
  Bench(fs::path dir, std::string terraform, std::string binary, std::string self)
      : dir_(std::move(dir)), terraform_(std::move(terraform)), binary_(std::move(binary)), self_(std::move(self)) {}

  void Setup(const std::string& fake_url, int count) {
    fs::remove_all(dir_);
    fs::path plugin = dir_ / "mirror/registry.terraform.io/quenmar/orvalis/0.11.14/linux_amd64";
#if defined(__aarch64__)
    plugin = dir_ / "mirror/registry.terraform.io/quenmar/orvalis/0.11.14/linux_arm64";
#endif
    fs::create_directories(plugin);
    fs::copy_file(self_, plugin / "terraform-provider-orvalis_v0.11.14");
    for (const char* d : {"orvalis", "data"}) fs::create_directories(dir_ / d);
    WriteFile(dir_ / "terraformrc",
              "provider_installation {\n  filesystem_mirror {\n    path    = \"" + (dir_ / "mirror").string() +
                  "\"\n    include = [\"registry.terraform.io/quenmar/orvalis\"]\n  }\n"
                  "  direct {\n    exclude = [\"registry.terraform.io/quenmar/orvalis\"]\n  }\n}\n");
    WriteFile(dir_ / "orvalis/main.tf",
              "terraform {\n  required_providers {\n    orvalis = { source = \"quenmar/orvalis\", version = "
              "\"0.11.14\" }\n  }\n}\n"
              "provider \"orvalis\" {\n  ferrisk {\n    endpoints = [\"" +
                  fake_url +
                  "\"]\n  }\n}\n"
                  "resource \"orvalis_ferrisk_index\" \"i\" {\n  count               = " +
                  std::to_string(count) +
                  "\n  name                = \"bench-${count.index}\"\n  deletion_protection = false\n}\n");
    WriteFile(dir_ / "data/main.tf", "resource \"terraform_data\" \"d\" {\n  count = " + std::to_string(count) +
                                         "\n  input = \"bench-${count.index}\"\n}\n");
  }

  struct Result {
    double wall = 0;
    Usage usage;
  };

  Result Run(const std::string& sub, std::vector<std::string> args) {
    fs::path usage = dir_ / "rusage";
    fs::remove(usage);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string v = *e;
      if (v.rfind("TF_", 0) != 0 && v.rfind("FERRISK_", 0) != 0) env.push_back(v);
    }
    env.push_back("TF_CLI_CONFIG_FILE=" + (dir_ / "terraformrc").string());
    env.push_back("TF_IN_AUTOMATION=1");
    env.push_back("TF_INPUT=0");
    env.push_back("CHECKPOINT_DISABLE=1");
    env.push_back(std::string(kRealEnv) + "=" + binary_);
    env.push_back(std::string(kUsageEnv) + "=" + usage.string());
    args.insert(args.begin(), terraform_);
    args.push_back("-no-color");
    auto start = Clock::now();
    int rc = testutil::Wait(Spawn(args, dir_ / sub, env, dir_ / "out.txt"));
    Result r;
    r.wall = std::chrono::duration<double>(Clock::now() - start).count();
    if (rc != 0 && !(args[1] == "plan" && rc == 2))
      Die("terraform " + args[1] + " failed:\n" + ReadFile(dir_ / "out.txt"));
    r.usage = ReadUsage(usage);
    return r;
  }

 private:
  fs::path dir_;
  std::string terraform_, binary_, self_;
};

class Fake {
 public:
  Fake(const std::string& exe, const fs::path& dir) {
    fs::path port_file = dir / "fake.port";
    fs::remove(port_file);
    pid_ = Spawn({exe, "--port-file", port_file.string()}, dir, {}, dir / "fake.log");
    for (int i = 0; i < 1000 && !fs::exists(port_file); ++i) usleep(10000);
    int port = std::atoi(ReadFile(port_file).c_str());
    if (port <= 0) Die("the fake search engine wrote no port: " + ReadFile(dir / "fake.log"));
    url_ = "http://127.0.0.1:" + std::to_string(port);
  }
  ~Fake() {
    kill(pid_, SIGTERM);
    testutil::Wait(pid_);
  }
  const std::string& Url() const { return url_; }

 private:
  pid_t pid_;
  std::string url_;
};

std::string Sibling(const std::string& self, const std::string& rel) {
  return (fs::absolute(self).parent_path() / rel).lexically_normal().string();
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv(kRealEnv)) return Wrap(argc, argv);

  std::vector<int> counts = {200, 1000};
  std::string terraform = "/usr/local/bin/terraform";
  if (const char* t = std::getenv("TF_ACC_TERRAFORM_PATH")) terraform = t;
  std::string self = fs::canonical("/proc/self/exe").string();
  std::string binary = Sibling(self, "../terraform-provider-orvalis");
  std::string fake_exe = Sibling(self, "../testing/fakeferrisk/fakeferrisk_server");
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) Die("missing value after " + a);
      return argv[++i];
    };
    if (a == "--counts") {
      counts.clear();
      std::stringstream ss(next());
      for (std::string c; std::getline(ss, c, ',');) counts.push_back(std::stoi(c));
    } else if (a == "--terraform") {
      terraform = next();
    } else if (a == "--binary") {
      binary = next();
    } else if (a == "--fake") {
      fake_exe = next();
    } else if (a == "--keep") {
      keep = true;
    } else {
      std::cerr << "usage: cli_bench [--counts 200,1000] [--terraform PATH] [--binary PATH] [--fake PATH] [--keep]\n";
      return 2;
    }
  }
  if (access(terraform.c_str(), X_OK) != 0) Die("no terraform at " + terraform + " (set --terraform)");
  binary = fs::absolute(binary).string();

  std::printf("%6s  %-22s %9s %12s %10s %9s\n", "count", "command", "wall s", "cpu ms/res", "max RSS", "procs");
  for (int count : counts) {
    fs::path dir =
        fs::temp_directory_path() / ("orvalis-cli-bench-" + std::to_string(getpid()) + "-" + std::to_string(count));
    fs::create_directories(dir);
    Fake fake(fake_exe, dir);
    Bench bench(dir / "run", terraform, binary, self);
    bench.Setup(fake.Url(), count);
    auto report = [&](const char* what, const Bench::Result& r) {
      std::printf("%6d  %-22s %9.2f %12.3f %7.1f MiB %9d\n", count, what, r.wall, 1000.0 * r.usage.cpu / count,
                  static_cast<double>(r.usage.max_rss) / 1024.0, r.usage.processes);
    };
    bench.Run("orvalis", {"init"});
    bench.Run("data", {"init"});
    report("apply (create)", bench.Run("orvalis", {"apply", "-auto-approve", "-parallelism=10"}));
    report("plan -refresh=false", bench.Run("orvalis", {"plan", "-refresh=false", "-detailed-exitcode"}));
    report("plan (refresh)", bench.Run("orvalis", {"plan", "-detailed-exitcode"}));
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
