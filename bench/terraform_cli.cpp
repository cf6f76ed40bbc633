/*
 * Runs Terraform commands against a fake server and splits their CPU time between Terraform and
 * its providers. The program plays two parts: Cli copies it into a plugin mirror in place of the
 * provider, and Cli::Run sets two environment variables that the copy inherits through Terraform.
 * Started that way, it goes through WrapProvider, which spawns the real provider, waits for it and
 * appends a usage line to a file. Run deletes that file before each command and sums its lines
 * afterwards. Setup errors and unexpected exit codes end the process through Die.
 */
#include "bench/terraform_cli.h"

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include <httplib.h>

#include "testing/testutil/process.h"

extern char** environ;

namespace benchutil {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Serves as both switch and value: being set marks the process as a wrapper, and its text is the
// path of the provider to start.
constexpr const char* kRealEnv = "ORVALIS_BENCH_REAL";
constexpr const char* kUsageEnv = "ORVALIS_BENCH_RUSAGE";

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// Returns while the child is still running, so the caller must reap the pid: Run does so through
// WaitWithUsage, FakeProcess in its destructor.
pid_t Spawn(const std::vector<std::string>& argv, const fs::path& cwd,
            const std::optional<std::vector<std::string>>& env, const fs::path& out) {
  pid_t pid;
  if (int rc = testutil::Spawn({.argv = argv, .out = out, .cwd = cwd, .env = env}, &pid); rc != 0) {
    Die("cannot start " + argv[0] + ": " + std::strerror(rc));
  }
  return pid;
}

// The exit code (or 128 plus the signal), with the rusage of the child and all it waited for.
int WaitWithUsage(pid_t pid, rusage* ru) {
  int status = 0;
  // A signal handled during the wait makes wait4 fail with EINTR although the child is still
  // running, so the wait starts over.
  while (wait4(pid, &status, 0, ru) < 0 && errno == EINTR) {
  }
  // A child killed by SIGKILL (9) gives 137, the number a shell would report.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Reads the lines WrapProvider writes; the order of the four fields must stay the same in both.
// Lines "1.5 0.5 2000 0.01" and "1 0 3000 0.01" give cpu 3, wrapper_cpu 0.02, max_rss 3000 and
// processes 2. A file that was never written reads as empty and leaves everything at zero.
ProviderUsage ReadUsage(const fs::path& file) {
  ProviderUsage u;
  std::istringstream in(ReadFile(file));
  double user, sys, wrapper;
  long rss;
  while (in >> user >> sys >> rss >> wrapper) {
    u.cpu += user + sys;
    u.wrapper_cpu += wrapper;
    u.max_rss = std::max(u.max_rss, rss);
    ++u.processes;
  }
  return u;
}

// For /b/bench/x and "../t" this gives /b/t; the ".." is resolved in the text of the path, without
// looking at the disk.
std::string Sibling(const std::string& self, const std::string& rel) {
  return (fs::absolute(self).parent_path() / rel).lexically_normal().string();
}

}  // namespace

bool IsProviderWrapper() { return std::getenv(kRealEnv) != nullptr; }

// Call only when IsProviderWrapper() is true, as the path is used unchecked. The child inherits
// stdin, stdout and stderr, so Terraform talks to the real provider directly and this process only
// waits.
int WrapProvider(int argc, char** argv) {
  const char* real = std::getenv(kRealEnv);
  const char* usage = std::getenv(kUsageEnv);
  std::vector<char*> args = {const_cast<char*>(real)};
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  pid_t pid;
  // 127 is the shell's code for a command that cannot be run. SIGINT is ignored only after the
  // spawn, because an ignored signal stays ignored across exec and the provider would never see
  // it.
  if (int rc = posix_spawn(&pid, real, nullptr, nullptr, args.data(), environ); rc != 0) return 127;
  // Terraform stops its plugins with signals too; they are the provider's to handle.
  signal(SIGINT, SIG_IGN);
  rusage ru{};
  int rc = WaitWithUsage(pid, &ru);
  if (usage && *usage) {
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    // RUSAGE_SELF leaves out the child, so the wrapper's own cost stays separate. Append mode lets
    // several provider processes of one command add their lines to the same file.
    std::ofstream(usage, std::ios::app) << Seconds(ru.ru_utime) << " " << Seconds(ru.ru_stime) << " " << ru.ru_maxrss
                                        << " " << Seconds(self.ru_utime) + Seconds(self.ru_stime) << "\n";
  }
  return rc;
}

// std::exit does not unwind the stack, so destructors of the callers' local objects do not run.
void Die(const std::string& msg) {
  std::cerr << program_invocation_short_name << ": " << msg << "\n";
  std::exit(1);
}

// A missing file gives an empty string, which ReadUsage and the port check in FakeProcess both
// rely on.
std::string ReadFile(const fs::path& p) {
  std::ifstream f(p);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

CliPrograms CliPrograms::Defaults() {
  CliPrograms p;
  p.terraform = "/usr/local/bin/terraform";
  if (const char* t = std::getenv("TF_ACC_TERRAFORM_PATH")) p.terraform = t;
  // The link is resolved first because Sibling works from the parent directory, which for the link
  // itself would be /proc/self.
  p.self = fs::canonical("/proc/self/exe").string();
  p.binary = Sibling(p.self, "../terraform-provider-orvalis");
  p.fake = Sibling(p.self, "../testing/fakeferrisk/fakeferrisk_server");
  return p;
}

void CliPrograms::Check() {
  if (access(terraform.c_str(), X_OK) != 0) Die("no terraform at " + terraform + " (set --terraform)");
  // Run starts Terraform in another directory, where a relative provider path would no longer
  // resolve. Cli keeps its own copy of the programs, so call this before handing them over.
  binary = fs::absolute(binary).string();
}

FakeProcess::FakeProcess(const std::string& exe, const fs::path& dir, int threads) {
  fs::path port_file = dir / "fake.port";
  // A port file left by an earlier run would end the wait below at once, with an old port.
  fs::remove(port_file);
  std::vector<std::string> argv = {exe, "--port-file", port_file.string()};
  if (threads > 0) argv.insert(argv.end(), {"--threads", std::to_string(threads)});
  pid_ = Spawn(argv, dir, std::nullopt, dir / "fake.log");
  // Waits at most 1000 times 10 ms, about 10 seconds. Without a file by then, the port parses as 0
  // and the constructor dies with the server's log.
  for (int i = 0; i < 1000 && !fs::exists(port_file); ++i) usleep(10000);
  port_ = std::atoi(ReadFile(port_file).c_str());
  if (port_ <= 0) Die("the fake search engine wrote no port: " + ReadFile(dir / "fake.log"));
  url_ = "http://127.0.0.1:" + std::to_string(port_);
}

FakeProcess::~FakeProcess() {
  kill(pid_, SIGTERM);
  testutil::Wait(pid_);
}

// A method other than PUT or DELETE is sent as GET, and only PUT carries the body. The integer
// division accepts the whole 2xx class: 204 / 100 is 2, while 302 / 100 is 3 and dies.
std::string FakeProcess::Control(const std::string& method, const std::string& path, const std::string& body) const {
  httplib::Client cli("127.0.0.1", port_);
  httplib::Result res = method == "PUT"      ? cli.Put(path.c_str(), body, "application/json")
                        : method == "DELETE" ? cli.Delete(path.c_str())
                                             : cli.Get(path.c_str());
  if (!res || res->status / 100 != 2) {
    Die(method + " " + path +
        " to the fake failed: " + (res ? std::to_string(res->status) + " " + res->body : "no answer"));
  }
  return res->body;
}

// Source and version must match the mirror path that the Cli constructor builds, or Terraform will
// not find the provider there.
std::string ProviderConfig(const std::string& fake_url) {
  return "terraform {\n  required_providers {\n    orvalis = { source = \"quenmar/orvalis\", version = \"0.11.14\" }\n"
         "  }\n}\n"
         "provider \"orvalis\" {\n  ferrisk {\n    endpoints = [\"" +
         fake_url + "\"]\n  }\n}\n";
}

Cli::Cli(fs::path dir, CliPrograms programs) : dir_(std::move(dir)), programs_(std::move(programs)) {
  fs::remove_all(dir_);
#if defined(__aarch64__)
  fs::path plugin = dir_ / "mirror/registry.terraform.io/quenmar/orvalis/0.11.14/linux_arm64";
#else
  fs::path plugin = dir_ / "mirror/registry.terraform.io/quenmar/orvalis/0.11.14/linux_amd64";
#endif
  fs::create_directories(plugin);
  // The copied file is this program, not the provider binary; the name and directory follow the
  // layout Terraform expects of an unpacked mirror.
  fs::copy_file(programs_.self, plugin / "terraform-provider-orvalis_v0.11.14");
  // The provider is excluded from direct installation so that it can only come from the mirror;
  // other providers still install as usual.
  WriteFile(dir_ / "terraformrc",
            "provider_installation {\n  filesystem_mirror {\n    path    = \"" + (dir_ / "mirror").string() +
                "\"\n    include = [\"registry.terraform.io/quenmar/orvalis\"]\n  }\n"
                "  direct {\n    exclude = [\"registry.terraform.io/quenmar/orvalis\"]\n  }\n}\n");
}

void Cli::WriteConfig(const std::string& sub, const std::string& text) {
  fs::create_directories(dir_ / sub);
  WriteFile(dir_ / sub / "main.tf", text);
}

Cli::Result Cli::Run(const std::string& sub, std::vector<std::string> args, std::initializer_list<int> ok) {
  fs::path usage = dir_ / "rusage";
  fs::remove(usage);
  std::vector<std::string> env;
  // Drops inherited TF_ and FERRISK_ variables, so that settings from the caller's shell, such as
  // TF_LOG, do not alter the run. The command's own TF_ variables are added afterwards for that
  // reason.
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    if (v.rfind("TF_", 0) != 0 && v.rfind("FERRISK_", 0) != 0) env.push_back(v);
  }
  env.push_back("TF_CLI_CONFIG_FILE=" + (dir_ / "terraformrc").string());
  env.push_back("TF_IN_AUTOMATION=1");
  env.push_back("TF_INPUT=0");
  env.push_back("CHECKPOINT_DISABLE=1");
  env.push_back(std::string(kRealEnv) + "=" + programs_.binary);
  env.push_back(std::string(kUsageEnv) + "=" + usage.string());
  // {"plan"} becomes terraform plan -no-color. The error message below reads args[1], so the
  // caller must pass at least the subcommand.
  args.insert(args.begin(), programs_.terraform);
  args.push_back("-no-color");
  auto start = Clock::now();
  rusage ru{};
  Result r;
  r.rc = WaitWithUsage(Spawn(args, dir_ / sub, env, dir_ / "out.txt"), &ru);
  r.wall = std::chrono::duration<double>(Clock::now() - start).count();
  // Callers list other codes when they are expected, such as 2 from plan -detailed-exitcode when
  // there are changes.
  if (std::find(ok.begin(), ok.end(), r.rc) == ok.end()) {
    Die("terraform " + args[1] + " exited " + std::to_string(r.rc) + ":\n" + ReadFile(dir_ / "out.txt"));
  }
  r.cpu = Seconds(ru.ru_utime) + Seconds(ru.ru_stime);
  r.providers = ReadUsage(usage);
  return r;
}

}  // namespace benchutil
