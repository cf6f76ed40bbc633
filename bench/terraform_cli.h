#pragma once
// The real Terraform CLI driven against the fake search engine, for the benchmarks that time whole
// commands. Terraform starts the provider from a filesystem mirror that holds the benchmark program
// itself: started so, it runs the real provider as its child and appends the child's rusage to a file,
// one line per provider process. A command's own rusage (wait4) counts Terraform and every process it
// waited for, so Terraform's share is that total less the providers' and the wrappers'.
#include <sys/types.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace benchutil {

// True when Terraform started this program in place of the provider: main then returns
// WrapProvider(argc, argv) before anything else.
bool IsProviderWrapper();
int WrapProvider(int argc, char** argv);

[[noreturn]] void Die(const std::string& msg);
std::string ReadFile(const std::filesystem::path& p);
void WriteFile(const std::filesystem::path& p, const std::string& text);

// The programs a CLI benchmark runs, by default the build tree's, found beside the benchmark.
struct CliPrograms {
  std::string terraform;
  std::string binary;  // the provider
  std::string fake;    // fakeferrisk_server
  std::string self;    // this program, put in the mirror

  static CliPrograms Defaults();
  // Takes `--terraform`, `--binary` or `--fake` with its value (`next()`); false for another flag.
  template <class Next>
  bool TakeFlag(const std::string& flag, Next&& next) {
    if (flag == "--terraform") {
      terraform = next();
    } else if (flag == "--binary") {
      binary = next();
    } else if (flag == "--fake") {
      fake = next();
    } else {
      return false;
    }
    return true;
  }
  void Check();  // dies when Terraform is missing; makes the provider's path absolute
};

// What the provider processes of one command used.
struct ProviderUsage {
  double cpu = 0;          // seconds (user and system), all of them
  double wrapper_cpu = 0;  // seconds, the wrappers themselves
  long max_rss = 0;        // KiB, the largest
  int processes = 0;
};

// The fake search engine as a process of its own; it ends with this object (or this process).
class FakeProcess {
 public:
  // `threads`: its HTTP worker count (0: its default); each open connection holds one.
  FakeProcess(const std::string& exe, const std::filesystem::path& dir, int threads = 0);
  ~FakeProcess();
  FakeProcess(const FakeProcess&) = delete;
  FakeProcess& operator=(const FakeProcess&) = delete;

  const std::string& Url() const { return url_; }
  // A request to its control endpoints (`/_fake/...`): the answer's body; dies unless it is 2xx.
  std::string Control(const std::string& method, const std::string& path, const std::string& body = "") const;

 private:
  pid_t pid_;
  int port_ = 0;
  std::string url_;
};

// `terraform` and `required_providers` for the provider from the mirror, and its block naming `fake_url`.
std::string ProviderConfig(const std::string& fake_url);

// A working directory: the mirror, the CLI configuration naming it, and configuration directories below.
class Cli {
 public:
  Cli(std::filesystem::path dir, CliPrograms programs);  // `dir` is emptied first

  const std::filesystem::path& Dir() const { return dir_; }
  // Writes `<dir>/<sub>/main.tf`.
  void WriteConfig(const std::string& sub, const std::string& text);

  struct Result {
    int rc = 0;
    double wall = 0;  // seconds
    double cpu = 0;   // seconds, Terraform and every process it waited for
    ProviderUsage providers;
    double TerraformCpu() const { return cpu - providers.cpu - providers.wrapper_cpu; }
  };
  // Runs `terraform ARGS -no-color` in `<dir>/<sub>`; dies with its output unless it exits with one of `ok`.
  Result Run(const std::string& sub, std::vector<std::string> args, std::initializer_list<int> ok = {0});

 private:
  std::filesystem::path dir_;
  CliPrograms programs_;
};

}  // namespace benchutil
