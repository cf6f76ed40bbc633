// The installed executable in a root file system that holds nothing of this machine's: no C library,
// no program loader, no name-service modules, no CA certificates in Debian's places. Inside it (by
// chroot) the real Terraform CLI installs the provider from a filesystem mirror and reads
// `orvalis_ferrisk_info` over HTTPS from the fake search engine, which runs outside on loopback, by
// two names: one from the root's /etc/hosts, one from the DNS server its /etc/resolv.conf names.
//
// Needs root (chroot, and a mount namespace for /proc and the two device nodes), a `terraform` on
// PATH (or TF_ACC_TERRAFORM_PATH) and ORVALIS_INSTALLED_PROVIDER, the path of the executable as
// scripts/install.sh installs it into a mirror (scripts/test.sh sets it); skipped without them.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "libs/common/testsupport/certs.h"
#include "testing/fakeferrisk/fakeferrisk.h"

namespace fs = std::filesystem;
using common::testsupport::KeyCert;
using common::testsupport::MakeCert;
using common::testsupport::TempDir;

namespace {

constexpr const char* kHostsName = "ferrisk.test";
constexpr const char* kDnsName = "dns.ferrisk.test";
constexpr const char* kVersion = "0.11.14";
// Exit statuses of the child when the root cannot be set up; Terraform's own are 0 to 2.
constexpr int kNoNamespace = 97;
constexpr int kSetupFailed = 98;

std::optional<std::string> FindTerraform() {
  if (const char* p = std::getenv("TF_ACC_TERRAFORM_PATH"); p && *p) {
    return access(p, X_OK) == 0 ? std::optional<std::string>(p) : std::nullopt;
  }
  std::stringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
  std::string dir;
  while (std::getline(path, dir, ':')) {
    if (!dir.empty() && access((dir + "/terraform").c_str(), X_OK) == 0) return dir + "/terraform";
  }
  return std::nullopt;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const fs::path& p, const std::string& content) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

// A DNS server on UDP port 53 of a loopback address that answers A queries for one name with
// 127.0.0.1, AAAA queries for it with no address, and every other name with NXDOMAIN.
class FakeDns {
 public:
  explicit FakeDns(std::string name) : name_(std::move(name)) {
    // The IPv6 loopback first; when port 53 is taken there (another run of this test), addresses of
    // 127.0.0.0/8, which are all the loopback's.
    fd_ = socket(AF_INET6, SOCK_DGRAM, 0);
    sockaddr_in6 a6{};
    a6.sin6_family = AF_INET6;
    a6.sin6_port = htons(53);
    a6.sin6_addr = in6addr_loopback;
    if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&a6), sizeof a6) == 0) {
      server_ = "::1";
    } else {
      if (fd_ >= 0) close(fd_);
      fd_ = socket(AF_INET, SOCK_DGRAM, 0);
      for (unsigned i = 0; fd_ >= 0 && server_.empty() && i < 16; ++i) {
        const unsigned host = (static_cast<unsigned>(getpid()) + i) % 250 + 1;
        sockaddr_in a4{};
        a4.sin_family = AF_INET;
        a4.sin_port = htons(53);
        a4.sin_addr.s_addr = htonl((127u << 24) | (53u << 16) | host);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&a4), sizeof a4) == 0) server_ = "127.53.0." + std::to_string(host);
      }
    }
    if (!server_.empty()) thread_ = std::thread([this] { Serve(); });
  }
  ~FakeDns() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
  }
  // The address of the server for resolv.conf; empty when no loopback address had port 53 free.
  const std::string& server() const { return server_; }
  int answered() const { return answered_; }

 private:
  void Serve() {
    unsigned char q[512];
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      sockaddr_storage from{};
      socklen_t from_len = sizeof from;
      ssize_t n = recvfrom(fd_, q, sizeof q, 0, reinterpret_cast<sockaddr*>(&from), &from_len);
      if (n < 12) continue;
      // The question: labels up to the empty one, then type and class.
      std::string qname;
      size_t at = 12;
      while (at < static_cast<size_t>(n) && q[at] != 0 && at + 1 + q[at] <= static_cast<size_t>(n)) {
        if (!qname.empty()) qname += '.';
        for (size_t i = 0; i < q[at]; ++i) qname += static_cast<char>(std::tolower(q[at + 1 + i]));
        at += 1 + q[at];
      }
      if (at + 5 > static_cast<size_t>(n)) continue;
      const size_t question_end = at + 5;
      const int qtype = q[at + 1] << 8 | q[at + 2];
      const bool ours = qname == name_;
      std::vector<unsigned char> r(q, q + question_end);
      r[2] = 0x84 | (q[2] & 0x01);  // an authoritative answer; recursion desired as asked
      r[3] = ours ? 0x80 : 0x83;    // recursion available; NOERROR or NXDOMAIN
      r[6] = 0, r[7] = 0, r[8] = 0, r[9] = 0, r[10] = 0, r[11] = 0;
      if (ours && qtype == 1) {
        r[7] = 1;
        const unsigned char answer[] = {0xc0, 0x0c, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4, 127, 0, 0, 1};
        r.insert(r.end(), answer, answer + sizeof answer);
      }
      if (ours) ++answered_;
      sendto(fd_, r.data(), r.size(), 0, reinterpret_cast<sockaddr*>(&from), from_len);
    }
  }

  std::string name_;
  std::string server_;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<int> answered_{0};
  std::thread thread_;
};

struct Outcome {
  int status = -1;
  std::string output;
};

// Runs /bin/terraform ARGS in `root`, from /work, with only `env`. The child gets a mount namespace of
// its own for /proc and the device nodes: they vanish with it, so that nothing stays mounted under
// the root when the test removes it, however the test ends.
Outcome TerraformInRoot(const std::string& root, const std::vector<std::string>& args,
                        const std::vector<std::string>& env) {
  const std::string out_path = root + "/tmp/terraform.out";
  std::vector<std::string> argv_s = {"/bin/terraform"};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv, envp;
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_s = env;
  for (auto& e : env_s) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string dev_null = root + "/dev/null", dev_urandom = root + "/dev/urandom", proc = root + "/proc";
  int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) return {-1, "cannot open " + out_path + ": " + std::strerror(errno)};

  // Only system calls between fork and exec: the test process has threads.
  pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (unshare(CLONE_NEWNS) != 0) _exit(kNoNamespace);
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(kSetupFailed);
    if (mount("/dev/null", dev_null.c_str(), nullptr, MS_BIND, nullptr) != 0) _exit(kSetupFailed);
    if (mount("/dev/urandom", dev_urandom.c_str(), nullptr, MS_BIND, nullptr) != 0) _exit(kSetupFailed);
    if (mount("proc", proc.c_str(), "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0) _exit(kSetupFailed);
    if (chroot(root.c_str()) != 0 || chdir("/work") != 0) _exit(kSetupFailed);
    dup2(out, 1);
    dup2(out, 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(out);
  if (pid < 0) return {-1, std::string("fork: ") + std::strerror(errno)};
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  Outcome r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.output = ReadFile(out_path);
  return r;
}

TEST(InstalledInEmptyRoot, TerraformReadsInfoOverHttpsByNameWithoutAnyConfiguredCA) {
  const char* installed = std::getenv("ORVALIS_INSTALLED_PROVIDER");
  if (geteuid() != 0) GTEST_SKIP() << "needs root (chroot and mounts): skipped";
  auto terraform = FindTerraform();
  if (!terraform) GTEST_SKIP() << "terraform not found (PATH or TF_ACC_TERRAFORM_PATH): skipped";
  if (!installed || !*installed) {
    GTEST_SKIP()
        << "ORVALIS_INSTALLED_PROVIDER is not set (scripts/test.sh installs the provider and sets it): skipped";
  }
  ASSERT_TRUE(fs::is_regular_file(installed)) << installed;
  // The mirror's platform directory, linux_amd64 or linux_arm64, as the install named it.
  const std::string platform = fs::path(installed).parent_path().filename().string();

  // A test authority and the fake's certificate for both names, signed by it.
  const std::string san = std::string("DNS:") + kHostsName + ",DNS:" + kDnsName;
  KeyCert ca = MakeCert("chroot test ca", nullptr, true, 1);
  KeyCert leaf = MakeCert(kHostsName, &ca, false, 2, san.c_str());
  TempDir pki;
  fakeferrisk::Options opts;
  opts.cert_file = pki.Write("cert.pem", leaf.cert_pem);
  opts.key_file = pki.Write("key.pem", leaf.key_pem);
  fakeferrisk::Server fake(opts);
  const std::string port = std::to_string(fake.Port());
  const std::string uuid = fake.ClusterInfo()["cluster_uuid"].get<std::string>();
  FakeDns dns(kDnsName);
  ASSERT_FALSE(dns.server().empty()) << "port 53 is taken on ::1 and on the loopback addresses tried";
  SCOPED_TRACE("DNS server " + dns.server());

  TempDir root_dir;
  const std::string root = root_dir.path();
  fs::create_directories(root + "/bin");
  fs::copy_file(*terraform, root + "/bin/terraform");
  fs::permissions(root + "/bin/terraform", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  const std::string mirrored = root + "/mirror/registry.terraform.io/quenmar/orvalis/" + kVersion + "/" + platform +
                               "/terraform-provider-orvalis_v" + kVersion;
  fs::create_directories(fs::path(mirrored).parent_path());
  fs::copy_file(installed, mirrored);
  fs::permissions(mirrored, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  WriteFile(root + "/etc/terraformrc", R"(provider_installation {
  filesystem_mirror {
    path    = "/mirror"
    include = ["registry.terraform.io/quenmar/orvalis"]
  }
  direct {
    exclude = ["registry.terraform.io/quenmar/orvalis"]
  }
}
)");
  WriteFile(root + "/etc/hosts", std::string("127.0.0.1 localhost\n::1 localhost\n127.0.0.1 ") + kHostsName + "\n");
  WriteFile(root + "/etc/resolv.conf", "nameserver " + dns.server() + "\noptions timeout:2 attempts:2\n");
  // Where Fedora and RHEL keep the bundle; nothing is at Debian's places.
  WriteFile(root + "/etc/pki/tls/certs/ca-bundle.crt", ca.cert_pem);
  // A name-service module the root does not have, whose absence ends the search: the C library's
  // resolver finds no name here, while a resolver that reads the files itself takes "files" only.
  WriteFile(root + "/etc/nsswitch.conf", "hosts: mymachines [UNAVAIL=return] files dns\n");
  // An OpenSSL configuration at the place built into Debian's libcrypto that breaks every TLS 1.3
  // connection of a program that reads it: its one cipher suite is one that neither Terraform nor
  // the fake offers.
  WriteFile(root + "/usr/lib/ssl/openssl.cnf", R"(openssl_conf = openssl_init
[openssl_init]
ssl_conf = ssl_sect
[ssl_sect]
system_default = system_default_sect
[system_default_sect]
Ciphersuites = TLS_AES_128_CCM_8_SHA256
)");
  WriteFile(root + "/dev/null", "");
  WriteFile(root + "/dev/urandom", "");
  fs::create_directories(root + "/proc");
  fs::create_directories(root + "/tmp");
  fs::permissions(root + "/tmp", fs::perms::all | fs::perms::sticky_bit);
  WriteFile(root + "/work/main.tf", R"(terraform {
  required_providers {
    orvalis = { source = "quenmar/orvalis", version = ")" +
                                        std::string(kVersion) + R"(" }
  }
}
provider "orvalis" {
  ferrisk {
    endpoints = ["https://)" + kHostsName +
                                        ":" + port + R"("]
  }
}
provider "orvalis" {
  alias = "dns"
  ferrisk {
    endpoints = ["https://)" + kDnsName +
                                        ":" + port + R"("]
  }
}
data "orvalis_ferrisk_info" "hosts" {}
data "orvalis_ferrisk_info" "dns" {
  provider = orvalis.dns
}
output "by_hosts" {
  value = data.orvalis_ferrisk_info.hosts.cluster_uuid
}
output "by_dns" {
  value = data.orvalis_ferrisk_info.dns.cluster_uuid
}
)");

  const std::vector<std::string> env = {"PATH=/bin",
                                        "HOME=/tmp",
                                        "TMPDIR=/tmp",
                                        "TF_CLI_CONFIG_FILE=/etc/terraformrc",
                                        "CHECKPOINT_DISABLE=1",
                                        "TF_IN_AUTOMATION=1",
                                        "TF_LOG=TRACE",
                                        "TF_LOG_PATH=/tmp/terraform.log"};
  auto failed = [&](const char* step, const Outcome& r) {
    std::string log = ReadFile(root + "/tmp/terraform.log");
    if (log.size() > 20000) log = "...\n" + log.substr(log.size() - 20000);
    return std::string(step) + " exited " + std::to_string(r.status) + ":\n" + r.output + "\n--- log (tail) ---\n" +
           log;
  };

  Outcome init = TerraformInRoot(root, {"init", "-no-color", "-input=false"}, env);
  if (init.status == kNoNamespace) GTEST_SKIP() << "no mount namespace (needs CAP_SYS_ADMIN): skipped";
  ASSERT_NE(init.status, kSetupFailed) << "the root's mounts or chroot failed";
  ASSERT_EQ(init.status, 0) << failed("init", init);
  EXPECT_NE(init.output.find(std::string("Installed quenmar/orvalis v") + kVersion), std::string::npos) << init.output;

  Outcome apply = TerraformInRoot(root, {"apply", "-auto-approve", "-no-color", "-input=false"}, env);
  ASSERT_EQ(apply.status, 0) << failed("apply", apply);
  EXPECT_NE(apply.output.find("by_hosts = \"" + uuid + "\""), std::string::npos) << apply.output;
  EXPECT_NE(apply.output.find("by_dns = \"" + uuid + "\""), std::string::npos) << apply.output;

  // Both names reached the fake, the second one through the DNS server.
  bool by_hosts = false, by_dns = false;
  for (const auto& r : fake.Requests()) {
    by_hosts |= r.Header("Host") == std::string(kHostsName) + ":" + port;
    by_dns |= r.Header("Host") == std::string(kDnsName) + ":" + port;
  }
  EXPECT_TRUE(by_hosts);
  EXPECT_TRUE(by_dns);
  EXPECT_GT(dns.answered(), 0);
}

}  // namespace
