// Runs one acceptance case: the real Terraform CLI against the provider from a filesystem mirror and
// the fake search engine in a process of its own. The case file format is described in README.md.
//
// usage: acceptance_driver CASE_FILE
// Environment (set by CMake): ACC_MIRROR (the filesystem mirror holding the built provider),
// ACC_FAKE_SERVER (the fake's executable), ACC_WORK (where case directories go).
// Exit status: 0 passed, 1 failed, 77 skipped (no terraform binary).
#include <netdb.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <httplib.h>

#include "libs/common/testsupport/certs.h"
#include "testing/testutil/process.h"
#include "testing/testutil/url.h"

extern char** environ;

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr int kSkipped = 77;

// Texts by which Terraform reports that a provider broke its rules; any of them fails the step.
const std::vector<std::string> kForbidden = {
    "Provider produced inconsistent final plan", "Provider produced inconsistent result after apply",
    "Provider produced invalid plan", "Provider produced invalid object", "invalid new value"};
// Terraform tolerates broken answers of older-style providers and only logs them: reported, not failed.
const std::string kTolerated = "but we are tolerating it because it is using the legacy plugin SDK";
// Terraform's own line printing the stored values of dynamic-typed attributes (terraform_data's
// `input` and `output`) whenever it reads their state: what a configuration hands to terraform_data
// shows there whatever a provider does, so it does not count against the secret texts.
const std::string kDynamicStateEcho = "UpgradeResourceState: ignoring dynamic block: ";

struct Failure {
  std::string message;
};

[[noreturn]] void Fail(const std::string& message) { throw Failure{message}; }

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << text;
  if (!out) Fail("cannot write " + p.string());
}

std::string Trim(std::string s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// "a b  c" -> {"a", "b  c"} for the first `n` words; the last part keeps its spaces.
std::vector<std::string> Words(const std::string& line, size_t n) {
  std::vector<std::string> out;
  size_t i = 0;
  while (out.size() + 1 < n) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) return out;
    size_t j = line.find(' ', i);
    if (j == std::string::npos) j = line.size();
    out.push_back(line.substr(i, j - i));
    i = j;
  }
  std::string rest = Trim(line.substr(std::min(i, line.size())));
  if (!rest.empty()) out.push_back(rest);
  return out;
}

std::optional<std::string> FindTerraform() {
  if (const char* p = std::getenv("TF_ACC_TERRAFORM_PATH"); p && *p) {
    if (access(p, X_OK) == 0) return std::string(p);
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  std::stringstream ss(path ? path : "");
  std::string dir;
  while (std::getline(ss, dir, ':')) {
    if (dir.empty()) continue;
    fs::path cand = fs::path(dir) / "terraform";
    if (access(cand.c_str(), X_OK) == 0) return cand.string();
  }
  return std::nullopt;
}

struct Exit {
  int code = -1;
  std::string output;
};

// A count written in a case.
long Number(const std::string& text) {
  if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), ::isdigit))
    Fail("not a count: " + text);
  return std::stol(text);
}

// Whether the child has ended, leaving it to be waited for.
bool Ended(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Runs argv in `cwd` with `env`, stdout and stderr together into `out_file`. With `meanwhile` the
// command leads a process group of its own, and `meanwhile(pid)` runs while it does; when that
// fails, the group is killed and the failure carries the command's output.
Exit Run(const std::vector<std::string>& argv, const fs::path& cwd, const std::vector<std::string>& env,
         const fs::path& out_file, const std::function<void(pid_t)>& meanwhile = nullptr) {
  pid_t pid;
  if (int rc = testutil::Spawn(
          {.argv = argv, .out = out_file, .cwd = cwd, .env = env, .own_group = static_cast<bool>(meanwhile)}, &pid);
      rc != 0) {
    Fail("cannot start " + argv[0] + ": " + std::strerror(rc));
  }
  if (meanwhile) {
    try {
      meanwhile(pid);
    } catch (const Failure& f) {
      kill(-pid, SIGKILL);
      testutil::Wait(pid);
      Fail(f.message + ":\n" + ReadFile(out_file));
    }
  }
  Exit e;
  e.code = testutil::Wait(pid);
  e.output = ReadFile(out_file);
  return e;
}

// The fake search engine in its own process.
class FakeProcess {
 public:
  // `name` names its port and log files in the case directory ("fake", "pravine"); `extra` are further
  // arguments for the fake; with `tls` (certificate and key files) it serves HTTPS.
  FakeProcess(const std::string& exe, const fs::path& dir, const std::string& name = "fake",
              std::vector<std::string> extra = {}, const std::vector<std::string>& tls = {})
      : scheme_(tls.empty() ? "http" : "https") {
    extra.insert(extra.end(), tls.begin(), tls.end());
    fs::path port_file = dir / (name + ".port");
    fs::path log = dir / (name + ".log");
    std::vector<std::string> argv = {exe, "--port-file", port_file.string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    if (int rc = testutil::Spawn({.argv = std::move(argv), .out = log}, &pid_); rc != 0) {
      Fail("cannot start the fake search engine " + exe + ": " + std::strerror(rc));
    }
    for (int i = 0; i < 1000 && !fs::exists(port_file); ++i) {
      int status;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        Fail("the fake search engine ended at start: " + ReadFile(log));
      }
      usleep(10000);
    }
    port_ = std::atoi(ReadFile(port_file).c_str());
    if (port_ <= 0) Fail("the fake search engine wrote no port: " + ReadFile(log));
  }
  ~FakeProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status;
    waitpid(pid_, &status, 0);
  }
  int Port() const { return port_; }
  std::string Url() const { return scheme_ + "://127.0.0.1:" + std::to_string(port_); }

 private:
  std::string scheme_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// A loopback port held bound without listening for the case's life: a connection to it is refused, and
// no server started meanwhile gets it.
class DeadPort {
 public:
  DeadPort() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      Fail("cannot hold a loopback port");
    }
    port = ntohs(addr.sin_port);
  }
  ~DeadPort() { close(fd_); }
  DeadPort(const DeadPort&) = delete;
  DeadPort& operator=(const DeadPort&) = delete;
  int port = 0;

 private:
  int fd_ = -1;
};

// The machine's host name; empty when it has none.
std::string HostName() {
  char name[256] = {};
  if (gethostname(name, sizeof(name) - 1) != 0) return "";
  return name;
}

// The machine's host name, which must lead to 127.0.0.1 (on these machines /etc/hosts says so): a name
// for the fakes that is neither `localhost` nor a loopback literal, reached without any proxy.
std::string LoopbackHostName() {
  const std::string name = HostName();
  if (name.empty()) Fail("the machine has no host name");
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  bool loopback = false;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &res) == 0) {
    for (addrinfo* a = res; a; a = a->ai_next) {
      loopback = loopback || reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr.s_addr == htonl(INADDR_LOOPBACK);
    }
    freeaddrinfo(res);
  }
  if (!loopback) Fail("the machine's host name \"" + name + "\" does not resolve to 127.0.0.1 (see /etc/hosts)");
  return name;
}

// One Terraform log entry per element: an entry starts with a timestamp line.
std::vector<std::string> LogEntries(const std::string& log) {
  std::vector<std::string> out;
  std::stringstream ss(log);
  std::string line;
  while (std::getline(ss, line)) {
    bool starts =
        line.size() > 20 && std::isdigit(static_cast<unsigned char>(line[0])) && line[4] == '-' && line[10] == 'T';
    if (starts || out.empty()) {
      out.push_back(line);
    } else {
      out.back() += "\n" + line;
    }
  }
  return out;
}

// Whether a TRACE log holds `text` outside the lines Terraform writes of terraform_data's values.
bool LogHolds(const std::string& log, const std::string& text) {
  if (log.find(text) == std::string::npos) return false;
  for (const auto& entry : LogEntries(log)) {
    if (entry.find(text) != std::string::npos && entry.find(kDynamicStateEcho) == std::string::npos) return true;
  }
  return false;
}

class Case {
 public:
  Case(fs::path file, std::string terraform) : file_(std::move(file)), terraform_(std::move(terraform)) {}

  int Run() {
    const char* work = std::getenv("ACC_WORK");
    const char* mirror = std::getenv("ACC_MIRROR");
    const char* fake = std::getenv("ACC_FAKE_SERVER");
    if (!work || !mirror || !fake) {
      std::cerr << "ACC_WORK, ACC_MIRROR and ACC_FAKE_SERVER must be set (ctest sets them)\n";
      return 1;
    }
    name_ = file_.parent_path().filename().string() + "." + file_.stem().string();
    dir_ = fs::path(work) / name_;
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "tf");
    fs::create_directories(dir_ / "out");
    mirror_ = mirror;
    auto started = std::chrono::steady_clock::now();
    try {
      // `tls`: every fake serves HTTPS with a certificate of a CA made for this case.
      std::vector<std::string> tls;
      if (DirectiveLine("tls")) tls = MakeCertificates();
      FakeProcess server(fake, dir_, "fake", {}, tls);
      fake_ = &server;
      vars_ = {{"@FAKE_URL@", server.Url()}, {"@CLUSTER_UUID@", kClusterUuid}};
      if (!tls.empty()) vars_["@CA_FILE@"] = ca_file_.string();
      // A case that names the directive `pravine` also runs the fake Pravine; `pravine --base-path /P`
      // serves its API under /P, which @PRAVINE_URL@ and pravine_http then include.
      std::unique_ptr<FakeProcess> pravine;
      if (auto line = DirectiveLine("pravine")) {
        const char* exe = std::getenv("ACC_FAKE_PRAVINE");
        if (!exe) Fail("ACC_FAKE_PRAVINE must be set (ctest sets it)");
        std::vector<std::string> args = {"--api-key", kPravineApiKey};
        auto words = Words(*line, 100);
        if (words.size() != 1 && (words.size() != 3 || words[1] != "--base-path" || words[2].front() != '/'))
          Fail("pravine takes nothing or --base-path /PATH: " + *line);
        if (words.size() == 3) {
          pravine_base_path_ = words[2];
          while (!pravine_base_path_.empty() && pravine_base_path_.back() == '/') pravine_base_path_.pop_back();
          if (pravine_base_path_.empty()) Fail("pravine --base-path needs a path below the root: " + *line);
          args.insert(args.end(), {"--base-path", pravine_base_path_});
        }
        pravine = std::make_unique<FakeProcess>(exe, dir_, "pravine", std::move(args), tls);
        pravine_ = pravine.get();
        vars_["@PRAVINE_URL@"] = pravine->Url() + pravine_base_path_;
      }
      // `ferrisk2 [--version X.Y.Z]` runs a second search engine, another cluster, for resources whose
      // own connection leads there.
      std::unique_ptr<FakeProcess> second;
      if (auto line = DirectiveLine("ferrisk2")) {
        std::vector<std::string> args = {"--cluster-uuid", kCluster2Uuid};
        auto words = Words(*line, 100);
        for (size_t i = 1; i < words.size(); ++i) args.push_back(words[i]);
        second = std::make_unique<FakeProcess>(fake, dir_, "fake2", std::move(args), tls);
        fake2_ = second.get();
        vars_["@FAKE2_URL@"] = second->Url();
        vars_["@CLUSTER2_UUID@"] = kCluster2Uuid;
      }
      // `proxy [--username U --password P] NAME=fake|fake2|pravine ...` runs the test proxy, which
      // resolves only those names, each to that fake.
      std::unique_ptr<FakeProcess> proxy;
      if (auto line = DirectiveLine("proxy")) proxy = StartProxy(*line);
      DeadPort dead;
      vars_["@DEAD_PROXY_URL@"] = "http://127.0.0.1:" + std::to_string(dead.port);
      vars_["@FAKE_PORT@"] = std::to_string(server.Port());
      if (pravine_) vars_["@PRAVINE_PORT@"] = std::to_string(pravine_->Port());
      if (fake2_) vars_["@FAKE2_PORT@"] = std::to_string(fake2_->Port());
      if (ReadFile(file_).find("@HOSTNAME@") != std::string::npos) vars_["@HOSTNAME@"] = LoopbackHostName();
      Setup();
      Execute();
      proxy_ = nullptr;
      fake_ = nullptr;
      fake2_ = nullptr;
      pravine_ = nullptr;
    } catch (const Failure& f) {
      proxy_ = nullptr;
      fake_ = nullptr;
      fake2_ = nullptr;
      pravine_ = nullptr;
      std::cerr << "FAILED " << name_ << " at step \"" << step_ << "\": " << f.message << "\n"
                << "(case directory kept: " << dir_.string() << ")\n";
      return 1;
    }
    for (const auto& w : tolerated_) std::cout << "TRACE warning: " << w << "\n";
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "PASSED " << name_ << " (" << commands_ << " terraform commands, " << secs << " s)\n";
    fs::remove_all(dir_);
    return 0;
  }

 private:
  static constexpr const char* kClusterUuid = "Fq3mDkZ8TqWc9b1n2v4FzA";
  static constexpr const char* kCluster2Uuid = "Wc5tHn2LqRb7Xk0pVd3YsE";
  // Accepted by the fake Pravine beside its user, for cases that configure an API key.
  static constexpr const char* kPravineApiKey = "acc-pravine-key";

  // A CA and a server certificate it signs, for the loopback, this machine's name and the names under
  // acc.test (which cases may route through a proxy); gives the fakes' arguments.
  std::vector<std::string> MakeCertificates() {
    namespace ts = common::testsupport;
    std::string san = "IP:127.0.0.1,DNS:localhost,DNS:*.acc.test";
    if (const std::string host = HostName(); !host.empty() && host != "localhost") san += ",DNS:" + host;
    ts::KeyCert ca = ts::MakeCert("orvalis acceptance CA", nullptr, true, 1);
    ts::KeyCert server = ts::MakeCert("127.0.0.1", &ca, false, 2, san.c_str());
    const ts::CertsFreed freed{&ca, &server};
    fs::path dir = dir_ / "tls";
    ca_file_ = dir / "ca.pem";
    WriteFile(ca_file_, ca.cert_pem);
    WriteFile(dir / "server.pem", server.cert_pem);
    WriteFile(dir / "server-key.pem", server.key_pem);
    return {"--tls-cert", (dir / "server.pem").string(), "--tls-key", (dir / "server-key.pem").string()};
  }

  void Setup() {
    std::string arch_dir;
    WriteFile(dir_ / "terraformrc",
              "provider_installation {\n"
              "  filesystem_mirror {\n"
              "    path    = \"" +
                  mirror_.string() +
                  "\"\n"
                  "    include = [\"registry.terraform.io/quenmar/orvalis\"]\n"
                  "  }\n"
                  "  direct {\n"
                  "    exclude = [\"registry.terraform.io/quenmar/orvalis\"]\n"
                  "  }\n"
                  "}\n");
    WriteFile(
        dir_ / "tf" / "versions.tf",
        "terraform {\n  required_providers {\n    orvalis = { source = \"quenmar/orvalis\", version = \"0.11.14\" }\n"
        "  }\n}\n");
    std::string provider = "provider \"orvalis\" {\n  ferrisk {\n    endpoints = [\"@FAKE_URL@\"]\n  }\n";
    if (pravine_) {
      provider +=
          "  pravine {\n    endpoints = [\"@PRAVINE_URL@\"]\n    username  = \"admin\"\n    password  = \"s3cret\"\n  "
          "}\n";
    }
    WriteFile(dir_ / "tf" / "provider.tf", Expand(provider + "}\n"));
  }

  std::unique_ptr<FakeProcess> StartProxy(const std::string& line) {
    const char* exe = std::getenv("ACC_FAKE_PROXY");
    if (!exe) Fail("ACC_FAKE_PROXY must be set (ctest sets it)");
    const std::string scheme = DirectiveLine("tls") ? "https" : "http";
    std::vector<std::string> args;
    auto words = Words(line, 100);
    for (size_t i = 1; i < words.size(); ++i) {
      const std::string& w = words[i];
      if ((w == "--username" || w == "--password") && i + 1 < words.size()) {
        args.push_back(w);
        args.push_back(words[++i]);
        continue;
      }
      const size_t eq = w.find('=');
      const std::string target = eq == std::string::npos ? "" : w.substr(eq + 1);
      const FakeProcess* to = target == "fake"      ? fake_
                              : target == "fake2"   ? fake2_
                              : target == "pravine" ? pravine_
                                                    : nullptr;
      if (!to) Fail("proxy: " + w + " is not NAME=fake, NAME=fake2 or NAME=pravine (with that fake running)");
      args.push_back("--map");
      args.push_back(w.substr(0, eq) + "=127.0.0.1:" + std::to_string(to->Port()));
      std::string upper = target;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      vars_["@" + upper + "_PROXIED_URL@"] = scheme + "://" + w.substr(0, eq);
    }
    auto p = std::make_unique<FakeProcess>(exe, dir_, "proxy", std::move(args));
    proxy_ = p.get();
    vars_["@PROXY_URL@"] = "http://127.0.0.1:" + std::to_string(p->Port());
    vars_["@PROXY_HOSTPORT@"] = "127.0.0.1:" + std::to_string(p->Port());
    return p;
  }

  // What the test proxy served, one "METHOD TARGET STATUS" line each.
  std::vector<std::string> ProxyRecord() {
    if (!proxy_) Fail("proxied needs the directive proxy");
    httplib::Client cli("127.0.0.1", proxy_->Port());
    cli.set_read_timeout(30, 0);
    auto r = cli.Get("/_fake/requests");
    Json list = r ? Json::parse(r->body, nullptr, false) : Json();
    if (!r || r->status != 200 || !list.is_array()) Fail("cannot read the proxy's record");
    std::vector<std::string> out;
    for (const auto& e : list) {
      out.push_back(e.value("method", "") + " " + e.value("target", "") + " " + std::to_string(e.value("status", 0)));
    }
    return out;
  }

  // The first line of the case that is the directive `op` (with its arguments), read before the
  // case starts.
  std::optional<std::string> DirectiveLine(const std::string& op) const {
    std::ifstream in(file_);
    for (std::string l; std::getline(in, l);) {
      std::string t = Trim(l);
      if (t == op || t.rfind(op + " ", 0) == 0) return t;
    }
    return std::nullopt;
  }

  std::string Expand(std::string s) const {
    for (const auto& [k, v] : vars_) {
      for (size_t at = s.find(k); at != std::string::npos; at = s.find(k, at + v.size())) s.replace(at, k.size(), v);
    }
    return s;
  }

  std::vector<std::string> Env() const {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string v = *e;
      // The user's Terraform settings and product settings must not reach the case.
      if (v.rfind("TF_", 0) == 0 || v.rfind("FERRISK_", 0) == 0 || v.rfind("PRAVINE_", 0) == 0 ||
          v.rfind("TAVRIN_", 0) == 0 || v.rfind("CHECKPOINT_", 0) == 0)
        continue;
      // Nor the caller's proxies: a case names its own.
      const std::string var = v.substr(0, v.find('='));
      static const std::set<std::string> kProxyVars = {"HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy",
                                                       "NO_PROXY",   "no_proxy",   "ALL_PROXY",   "all_proxy"};
      if (kProxyVars.count(var)) continue;
      env.push_back(v);
    }
    env.push_back("TF_CLI_CONFIG_FILE=" + (dir_ / "terraformrc").string());
    env.push_back("TF_IN_AUTOMATION=1");
    env.push_back("TF_INPUT=0");
    env.push_back("CHECKPOINT_DISABLE=1");
    env.push_back("TF_LOG=TRACE");
    for (const auto& [k, v] : case_env_) env.push_back(k + "=" + v);
    return env;
  }

  // One terraform command; checks Terraform's output and TRACE log for broken provider answers.
  // `dumps_state`: the output is the state itself, sensitive values included, which the secret
  // texts are not checked against (its log still is). `meanwhile` as ::Run's.
  Exit Terraform(const std::vector<std::string>& args, bool dumps_state = false,
                 const std::function<void(pid_t)>& meanwhile = nullptr) {
    if (!initialized_) {
      initialized_ = true;
      Exit e = Terraform({"init", "-no-color"});
      if (e.code != 0) Fail("terraform init failed:\n" + e.output);
    }
    ++commands_;
    std::string tag = std::to_string(commands_) + "-" + args[0];
    std::vector<std::string> argv = {terraform_};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = Env();
    fs::path log = dir_ / "out" / (tag + ".log");
    env.push_back("TF_LOG_PATH=" + log.string());
    Exit e = ::Run(argv, dir_ / "tf", env, dir_ / "out" / (tag + ".out"), meanwhile);
    std::string trace = ReadFile(log);
    last_output_ = e.output;
    std::string cmd;
    for (const auto& a : args) cmd += " " + a;
    for (const auto& f : kForbidden) {
      if (e.output.find(f) != std::string::npos)
        Fail("terraform" + cmd + ": the output says \"" + f + "\":\n" + e.output);
    }
    for (const auto& entry : LogEntries(trace)) {
      if (entry.find(kTolerated) != std::string::npos) {
        size_t at = entry.find("] ");
        tolerated_.insert(entry.substr(at == std::string::npos ? 0 : at + 2));
        continue;
      }
      for (const auto& f : kForbidden) {
        if (entry.find(f) != std::string::npos)
          Fail("terraform" + cmd + ": the TRACE log says:\n" + entry + "\n\noutput:\n" + e.output);
      }
    }
    for (const auto& s : secrets_) {
      if (LogHolds(trace, s) || (!dumps_state && e.output.find(s) != std::string::npos))
        Fail("terraform" + cmd + ": a secret text appears in its output or TRACE log (" + log.string() + ")");
    }
    logs_.push_back(log);
    return e;
  }

  void Must(const std::vector<std::string>& args, int want) {
    Exit e = Terraform(args);
    if (e.code != want) {
      std::string cmd;
      for (const auto& a : args) cmd += " " + a;
      Fail("terraform" + cmd + " exited " + std::to_string(e.code) + ", want " + std::to_string(want) + ":\n" +
           e.output);
    }
  }

  // The command must fail with `text` in its output.
  void MustFail(const std::vector<std::string>& args, const std::string& text,
                const std::function<void(pid_t)>& meanwhile = nullptr) {
    Exit e = Terraform(args, false, meanwhile);
    if (e.code == 0) Fail(args[0] + " succeeded, want a failure with \"" + text + "\":\n" + e.output);
    if (e.output.find(text) == std::string::npos) Fail(args[0] + " failed without \"" + text + "\":\n" + e.output);
  }

  void EmptyPlan() {
    Exit e = Terraform({"plan", "-no-color", "-detailed-exitcode"});
    if (e.code != 0) Fail("the plan after apply is not empty (exit " + std::to_string(e.code) + "):\n" + e.output);
  }

  Json ShowState() {
    Exit e = Terraform({"show", "-json", "-no-color"}, true);
    if (e.code != 0) Fail("terraform show failed:\n" + e.output);
    Json j = Json::parse(e.output, nullptr, false);
    if (j.is_discarded()) Fail("terraform show -json printed no JSON:\n" + e.output);
    return j;
  }

  static const Json* FindResource(const Json& module, const std::string& address) {
    if (module.contains("resources")) {
      for (const auto& r : module["resources"]) {
        if (r.value("address", "") == address) return &r;
      }
    }
    if (module.contains("child_modules")) {
      for (const auto& m : module["child_modules"]) {
        if (const Json* r = FindResource(m, address)) return r;
      }
    }
    return nullptr;
  }

  // "a.b.0.c" inside a resource's values.
  static const Json* At(const Json& values, const std::string& path) {
    const Json* at = &values;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '.')) {
      if (at->is_object()) {
        auto it = at->find(part);
        if (it == at->end()) return nullptr;
        at = &*it;
      } else if (at->is_array() && !part.empty() && std::all_of(part.begin(), part.end(), ::isdigit)) {
        size_t i = std::stoul(part);
        if (i >= at->size()) return nullptr;
        at = &(*at)[i];
      } else {
        return nullptr;
      }
    }
    return at;
  }

  enum class Target { kFake, kFake2, kPravine };

  // To the fake search engine (or the second one), or to the fake Pravine as its default user, with
  // the header Pravine demands on changing requests.
  std::pair<int, std::string> Http(const std::string& method, std::string path, const std::string& body,
                                   Target target = Target::kFake) {
    const bool pravine = target == Target::kPravine;
    if (pravine && !pravine_) Fail("pravine_http needs the directive pravine");
    if (target == Target::kFake2 && !fake2_) Fail("http2 needs the directive ferrisk2");
    const FakeProcess* to = pravine ? pravine_ : target == Target::kFake2 ? fake2_ : fake_;
    // The fake Pravine's API lies under its base path, its control endpoints at the root.
    if (pravine && path.rfind("/_fake/", 0) != 0) path = pravine_base_path_ + path;
    httplib::Client cli(to->Url());
    if (!ca_file_.empty()) cli.set_ca_cert_path(ca_file_.c_str());
    cli.set_read_timeout(30, 0);
    httplib::Headers headers;
    if (pravine) {
      cli.set_basic_auth("admin", "s3cret");
      headers.emplace("pvn-xsrf", "true");
    }
    auto send = [&]() -> httplib::Result {
      if (method == "GET") return cli.Get(path, headers);
      if (method == "DELETE")
        return body.empty() ? cli.Delete(path, headers) : cli.Delete(path, headers, body, "application/json");
      if (method == "PUT") return cli.Put(path, headers, body, "application/json");
      if (method == "POST") return cli.Post(path, headers, body, "application/json");
      Fail("unknown HTTP method " + method);
    };
    httplib::Result r = send();
    if (!r) Fail(method + " " + path + ": no answer from the fake " + (pravine ? "Pravine" : "search engine"));
    return {r->status, r->body};
  }

  // The sum over the case's fakes of what `count` reads in each one's answer to GET `path`.
  long SumOverFakes(const std::string& path, const std::function<std::optional<long>(const Json&)>& count) {
    long sum = 0;
    for (auto [fake, target] :
         {std::pair{fake_, Target::kFake}, {fake2_, Target::kFake2}, {pravine_, Target::kPravine}}) {
      if (!fake) continue;
      auto [status, body] = Http("GET", path, "", target);
      std::optional<long> n = status == 200 ? count(Json::parse(body, nullptr, false)) : std::nullopt;
      if (!n) Fail("cannot read the fake's " + path + ": " + body);
      sum += *n;
    }
    return sum;
  }

  // The requests the case's fakes hold now (faults with "hang").
  long HeldRequests() {
    return SumOverFakes("/_fake/faults", [](const Json& j) -> std::optional<long> {
      if (!j.is_object() || !j["held"].is_number_integer()) return std::nullopt;
      return j["held"].get<long>();
    });
  }

  // How many requests METHOD PATTERN (a pattern of the whole path) the case's fakes received so far.
  long ReceivedRequests(const std::string& method, const std::string& pattern) {
    const std::string query = "/_fake/requests?method=" + httplib::detail::encode_query_param(method) +
                              "&path=" + httplib::detail::encode_query_param(pattern);
    return SumOverFakes(query, [](const Json& list) -> std::optional<long> {
      if (!list.is_array()) return std::nullopt;
      return static_cast<long>(list.size());
    });
  }

  // Ctrl-C at a terminal once `so_far()` reaches `want`, which it must within `within` of the
  // command's start: SIGINT to the process group Terraform leads (it and the providers it started).
  // Terraform must end within 50 s: the changes in flight may finish first, and one a fake never
  // answers is cut off 30 s after the signal.
  void InterruptWhen(pid_t terraform, const std::function<long()>& so_far, long want, const std::string& awaited,
                     std::chrono::seconds within) {
    using Clock = std::chrono::steady_clock;
    for (auto until = Clock::now() + within;; usleep(50000)) {
      const long seen = so_far();
      if (seen >= want) break;
      if (Ended(terraform)) Fail("terraform ended before " + awaited + " (" + std::to_string(seen) + " so far)");
      if (Clock::now() >= until)
        Fail("not within " + std::to_string(within.count()) + " s: " + awaited + " (" + std::to_string(seen) +
             " so far)");
    }
    kill(-terraform, SIGINT);
    const auto sent = Clock::now();
    for (auto until = sent + std::chrono::seconds(50); !Ended(terraform); usleep(50000)) {
      if (Clock::now() >= until) Fail("terraform still ran 50 s after the interrupt");
    }
    // Told, not checked: how long the changes in flight took to end.
    std::cout << "interrupt: terraform ended " << std::chrono::duration<double>(Clock::now() - sent).count()
              << " s after the signal" << std::endl;
  }

  // The objects of `kind` the fake `name` ("fake", "fake2" or "pravine") holds, in Pravine's space `space`.
  std::vector<std::string> FakeObjects(const std::string& name, const std::string& kind,
                                       const std::optional<std::string>& space) {
    if (name != "fake" && name != "fake2" && name != "pravine")
      Fail("not a fake: " + name + " (fake, fake2 or pravine)");
    const Target target = name == "fake" ? Target::kFake : name == "fake2" ? Target::kFake2 : Target::kPravine;
    std::string path = "/_fake/objects/" + kind;
    if (space) path += "?space=" + httplib::detail::encode_query_param(*space);
    auto [status, body] = Http("GET", path, "", target);
    Json list = Json::parse(body, nullptr, false);
    if (status != 200 || !list.is_array()) Fail("cannot list the fake's " + kind + " objects: " + body);
    std::vector<std::string> out;
    for (const auto& v : list) out.push_back(v.is_string() ? v.get<std::string>() : v.dump());
    return out;
  }

  // FAKE KIND X [--space S] [--except ID]...: the fake's objects but those named, and the words FAKE KIND X.
  // `--space ""` names the fake Pravine's objects outside any space (spaces, roles, Tavrin's objects).
  std::pair<std::vector<std::string>, std::vector<std::string>> FakeObjectsOf(const std::string& op,
                                                                              const std::string& arg) {
    auto a = Words(arg, 100);
    std::optional<std::string> space;
    std::set<std::string> except;
    for (size_t i = 0; i < a.size();) {
      if (a[i] != "--space" && a[i] != "--except") {
        ++i;
        continue;
      }
      if (i + 1 >= a.size()) Fail(op + ": " + a[i] + " needs a value");
      if (a[i] == "--space") {
        space = a[i + 1] == "\"\"" ? "" : a[i + 1];
      } else {
        except.insert(a[i + 1]);
      }
      a.erase(a.begin() + static_cast<long>(i), a.begin() + static_cast<long>(i) + 2);
    }
    if (a.size() != 3)
      Fail(op + " needs FAKE KIND " + (op == "fake_count" ? "N" : "TYPE") + " [--space S] [--except ID]: " + arg);
    if (!space && a[0] == "pravine") space = "default";
    if (space && a[0] != "pravine") Fail("--space is for the fake Pravine only");
    std::vector<std::string> objects;
    for (auto& o : FakeObjects(a[0], a[1], space)) {
      if (!except.count(o)) objects.push_back(std::move(o));
    }
    return {objects, a};
  }

  void Execute() {
    std::ifstream in(file_);
    if (!in) Fail("cannot read " + file_.string());
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string line = Trim(lines[i]);
      if (line.empty() || line[0] == '#') continue;
      auto w = Words(line, 2);
      const std::string& op = w[0];
      std::string arg = w.size() > 1 ? Expand(w[1]) : "";
      if (op == "step") {
        step_ = arg;
        std::cout << "step: " << step_ << std::endl;
      } else if (op == "file") {
        std::string text;
        for (++i; i < lines.size() && Trim(lines[i]) != "end"; ++i) text += lines[i] + "\n";
        if (i >= lines.size()) Fail("file " + arg + " has no \"end\" line");
        WriteFile(dir_ / "tf" / arg, Expand(text));
      } else if (op == "remove") {
        fs::remove(dir_ / "tf" / arg);
      } else if (op == "apply") {
        std::vector<std::string> args = {"apply", "-no-color", "-auto-approve"};
        for (const auto& a : Words(arg, 100)) args.push_back(a);
        Must(args, 0);
        EmptyPlan();
      } else if (op == "apply_fails") {
        MustFail({"apply", "-no-color", "-auto-approve"}, arg);
      } else if (op == "plan") {
        // plan CODE [ARGS]: 0 no changes, 2 changes, 1 error; ARGS such as -refresh-only.
        auto a = Words(arg, 100);
        if (a.empty()) Fail("plan needs CODE");
        std::vector<std::string> args = {"plan", "-no-color", "-detailed-exitcode"};
        args.insert(args.end(), a.begin() + 1, a.end());
        Must(args, std::atoi(a[0].c_str()));
      } else if (op == "refresh") {
        Must({"apply", "-no-color", "-refresh-only", "-auto-approve"}, 0);
      } else if (op == "expect" || op == "expect_not") {
        bool has = last_output_.find(arg) != std::string::npos;
        if (has != (op == "expect"))
          Fail(std::string(has ? "unexpected" : "missing") + " text \"" + arg + "\" in:\n" + last_output_);
      } else if (op == "import") {
        auto a = Words(arg, 2);
        if (a.size() != 2) Fail("import needs ADDRESS ID");
        Must({"import", "-no-color", a[0], a[1]}, 0);
      } else if (op == "import_fails") {
        // import_fails ADDRESS ID TEXT
        auto a = Words(arg, 3);
        if (a.size() != 3) Fail("import_fails needs ADDRESS ID TEXT");
        MustFail({"import", "-no-color", a[0], a[1]}, a[2]);
      } else if (op == "destroy") {
        std::vector<std::string> args = {"destroy", "-no-color", "-auto-approve"};
        for (const auto& a : Words(arg, 100)) args.push_back(a);
        Must(args, 0);
        Exit e = Terraform({"state", "list"});
        if (!Trim(e.output).empty()) Fail("state after destroy is not empty:\n" + e.output);
      } else if (op == "destroy_fails") {
        MustFail({"destroy", "-no-color", "-auto-approve"}, arg);
      } else if (op == "interrupt") {
        // interrupt [--when METHOD PATTERN COUNT] [--within SECONDS] apply|destroy|plan [ARGS]: Ctrl-C while a
        // fake holds one of the command's requests, or once the fakes received COUNT requests METHOD PATTERN
        // from it; either within SECONDS (default 60) of the command's start, else the step fails.
        auto a = Words(arg, 100);
        std::vector<std::string> when;
        std::chrono::seconds within(60);
        while (!a.empty() && (a[0] == "--when" || a[0] == "--within")) {
          if (a[0] == "--when") {
            if (a.size() < 4) Fail("interrupt --when needs METHOD PATTERN COUNT: " + line);
            when.assign(a.begin() + 1, a.begin() + 4);
            a.erase(a.begin(), a.begin() + 4);
          } else {
            if (a.size() < 2) Fail("interrupt --within needs SECONDS: " + line);
            within = std::chrono::seconds(Number(a[1]));
            a.erase(a.begin(), a.begin() + 2);
          }
        }
        if (a.empty() || (a[0] != "apply" && a[0] != "destroy" && a[0] != "plan"))
          Fail("interrupt needs apply, destroy or plan: " + line);
        std::vector<std::string> args = {a[0], "-no-color"};
        if (a[0] != "plan") args.push_back("-auto-approve");
        args.insert(args.end(), a.begin() + 1, a.end());
        std::function<long()> so_far;
        long want = 1;
        std::string awaited;
        if (when.empty()) {
          so_far = [this, before = HeldRequests()] { return HeldRequests() - before; };
          awaited = "a fake held a request";
        } else {
          so_far = [this, when, before = ReceivedRequests(when[0], when[1])] {
            return ReceivedRequests(when[0], when[1]) - before;
          };
          want = Number(when[2]);
          awaited = "the fakes received " + when[2] + " requests " + when[0] + " " + when[1];
        }
        MustFail(args, "Interrupt received", [&](pid_t pid) { InterruptWhen(pid, so_far, want, awaited, within); });
      } else if (op == "state_matches_fake") {
        // state_matches_fake FAKE KIND TYPE [--space S] [--except ID]: as many KIND objects on the fake (but
        // those named) as TYPE instances in state.
        auto [objects, words] = FakeObjectsOf(op, arg);
        const std::string& type = words[2];
        Json show = ShowState();
        std::vector<std::string> ids, instances;
        if (show.contains("values") && show["values"]["root_module"].contains("resources")) {
          for (const auto& r : show["values"]["root_module"]["resources"]) {
            if (r.value("type", "") != type || r.value("mode", "") != "managed") continue;
            const Json id = r.contains("values") ? r["values"].value("id", Json()) : Json();
            ids.push_back(id.is_string() ? id.get<std::string>() : id.dump());
            instances.push_back(r.value("address", "") + " (" + ids.back() + ")");
          }
        }
        if (objects.size() != instances.size()) {
          // An object no state id names (equal, or its last part after "/").
          std::string unclaimed;
          for (const auto& o : objects) {
            bool claimed = std::any_of(ids.begin(), ids.end(),
                                       [&](const std::string& id) { return id == o || id.ends_with("/" + o); });
            if (!claimed) unclaimed += " " + o;
          }
          std::string in_state, on_fake;
          for (const auto& i : instances) in_state += "\n  " + i;
          for (const auto& o : objects) on_fake += " " + o;
          Fail("the state holds " + std::to_string(instances.size()) + " " + type + ", the fake " +
               std::to_string(objects.size()) + " " + words[1] + "\nin state:" + in_state + "\non the fake:" + on_fake +
               "\nin no state id:" + (unclaimed.empty() ? " none" : unclaimed));
        }
      } else if (op == "fake_count") {
        // fake_count FAKE KIND N [--space S] [--except ID]: the fake holds exactly N objects of KIND (but those
        // named).
        auto [objects, words] = FakeObjectsOf(op, arg);
        if (static_cast<long>(objects.size()) != Number(words[2])) {
          std::string names;
          for (const auto& o : objects) names += " " + o;
          Fail("the fake holds " + std::to_string(objects.size()) + " " + words[1] + ", want " + words[2] + ":" +
               names);
        }
      } else if (op == "state" || op == "state_absent") {
        // state ADDRESS PATH JSON | state_absent ADDRESS
        auto a = Words(arg, 3);
        Json show = ShowState();
        const Json* res = show.contains("values") ? FindResource(show["values"]["root_module"], a[0]) : nullptr;
        if (op == "state_absent") {
          if (res) Fail(a[0] + " is still in state");
          continue;
        }
        if (a.size() != 3) Fail("state needs ADDRESS PATH JSON");
        if (!res) Fail(a[0] + " is not in state:\n" + show.dump(2));
        const Json* v = At((*res)["values"], a[1]);
        Json want = Json::parse(a[2], nullptr, false);
        if (want.is_discarded()) Fail("state: not JSON: " + a[2]);
        if (!v || *v != want)
          Fail(a[0] + " " + a[1] + " is " + (v ? v->dump() : "absent") + ", want " + want.dump() + "\n" +
               (*res)["values"].dump(2));
      } else if (op == "state_lacks") {
        // state_lacks TEXT: no value in state holds TEXT, sensitive ones included.
        if (ShowState().dump().find(arg) != std::string::npos) Fail("the state holds \"" + arg + "\"");
      } else if (op == "proxied" || op == "proxied_none") {
        // proxied PATTERN: the proxy served a request "METHOD TARGET STATUS" that matches; proxied_none: none.
        std::vector<std::string> record = ProxyRecord();
        bool found = std::any_of(record.begin(), record.end(),
                                 [&](const std::string& r) { return testutil::PathMatches(arg, r); });
        if (found != (op == "proxied")) {
          std::string all;
          for (const auto& r : record) all += "\n  " + r;
          Fail(std::string(found ? "the proxy served" : "the proxy did not serve") + " \"" + arg +
               "\"; it served:" + (all.empty() ? " nothing" : all));
        }
      } else if (op == "pravine" || op == "ferrisk2" || op == "tls" || op == "proxy") {
        // Read before the case starts (DirectiveLine).
      } else if (op == "http" || op == "http_status" || op == "pravine_http" || op == "pravine_http_status" ||
                 op == "http2" || op == "http2_status") {
        // http METHOD PATH [BODY] (a 2xx answer) | http_status CODE METHOD PATH [BODY]; pravine_ to the fake
        // Pravine, http2 to the second search engine
        std::string rest = arg;
        int want = 0;
        const Target target = op.rfind("pravine_", 0) == 0 ? Target::kPravine
                              : op.rfind("http2", 0) == 0  ? Target::kFake2
                                                           : Target::kFake;
        if (op.size() > 7 && op.compare(op.size() - 7, 7, "_status") == 0) {
          auto a = Words(rest, 2);
          want = std::atoi(a[0].c_str());
          rest = a.size() > 1 ? a[1] : "";
        }
        auto a = Words(rest, 3);
        if (a.size() < 2) Fail(op + " needs METHOD PATH");
        auto [status, body] = Http(a[0], a[1], a.size() > 2 ? a[2] : "", target);
        last_output_ = body;
        bool ok = want ? status == want : status >= 200 && status < 300;
        if (!ok) Fail(a[0] + " " + a[1] + " answered " + std::to_string(status) + ": " + body);
      } else if (op == "requests") {
        // requests METHOD PATH-PATTERN COUNT: how many such requests the fake received so far.
        auto a = Words(arg, 3);
        if (a.size() != 3) Fail("requests needs METHOD PATH COUNT");
        auto [status, body] =
            Http("GET", "/_fake/requests?method=" + a[0] + "&path=" + httplib::detail::encode_query_param(a[1]), "");
        Json list = Json::parse(body, nullptr, false);
        if (status != 200 || !list.is_array()) Fail("cannot read the fake's requests: " + body);
        if (list.size() != std::stoul(a[2]))
          Fail(std::to_string(list.size()) + " requests " + a[0] + " " + a[1] + ", want " + a[2] + ": " + list.dump());
      } else if (op == "env") {
        size_t eq = arg.find('=');
        if (eq == std::string::npos) Fail("env needs NAME=VALUE");
        case_env_[arg.substr(0, eq)] = arg.substr(eq + 1);
      } else if (op == "secret") {
        // A text that must appear in no output or TRACE log from here on (and in none so far).
        secrets_.push_back(arg);
        for (const auto& l : logs_) {
          if (LogHolds(ReadFile(l), arg)) Fail("a secret text appears in " + l.string());
        }
      } else {
        Fail("line " + std::to_string(i + 1) + ": unknown directive \"" + op + "\"");
      }
    }
  }

  fs::path file_;
  std::string terraform_;
  std::string name_;
  fs::path dir_;
  fs::path mirror_;
  fs::path ca_file_;  // with `tls`
  FakeProcess* fake_ = nullptr;
  FakeProcess* fake2_ = nullptr;
  FakeProcess* pravine_ = nullptr;
  FakeProcess* proxy_ = nullptr;
  std::string pravine_base_path_;  // "" or "/P": where the fake Pravine's API lies
  std::map<std::string, std::string> vars_;
  std::map<std::string, std::string> case_env_;
  std::vector<std::string> secrets_;
  std::vector<fs::path> logs_;
  std::set<std::string> tolerated_;
  std::string step_ = "(start)";
  std::string last_output_;
  bool initialized_ = false;
  int commands_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: acceptance_driver CASE_FILE\n";
    return 2;
  }
  auto terraform = FindTerraform();
  if (!terraform) {
    std::cout << "terraform not found (PATH or TF_ACC_TERRAFORM_PATH): acceptance case skipped\n";
    return kSkipped;
  }
  signal(SIGPIPE, SIG_IGN);
  return Case(argv[1], *terraform).Run();
}
